#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <memory>

#include "platform/Status.h"

class FileItem;
class QFile;

// Reads bytes and integers from a file (buffered) or from bytes in memory, big-endian unless told
// otherwise. Every read checks its bounds: a read past the end, or a failing file, returns false,
// leaves the position where it was and sets status(), which stays set until the reader is opened
// anew. Nothing is read after the first failure.
class ByteReader
{
  public:
    // A reader with nothing to read: Length() 0, EndOfFile() true.
    ByteReader();

    // A reader over bytes held in memory (the bytes are shared, not copied).
    explicit ByteReader(QByteArray bytes);

    ~ByteReader();
    ByteReader(const ByteReader&) = delete;
    ByteReader& operator=(const ByteReader&) = delete;

    // Opens a file for reading only, as FileItem::OpenForReading does (a regular file, never
    // waiting). On failure the reader is empty and the Status says why (NotFound for a missing
    // file, IoError otherwise, a folder or FIFO included); status() gives the same.
    Status Open(const FileItem& file);

    // Releases the file. The reader is then empty.
    void Close();

    bool LittleEndian() const { return blnLittleEndian; }

    void SetLittleEndian(bool blnValue) { blnLittleEndian = blnValue; }

    // Total number of bytes of the stream.
    qint64 Length() const { return intLength; }

    // Offset of the next byte to be read, from 0.
    qint64 Position() const { return intBufferStart + intBufferPos; }

    // True when no byte is left (or after a failure).
    bool EndOfFile() const { return !objStatus.ok() || Position() >= intLength; }

    // Moves to an absolute offset, from 0 to Length(). False (and status set) outside that range.
    bool Seek(qint64 intOffset);

    // Each reads one unsigned integer of its width in the reader's byte order.
    bool ReadUInt8(quint8& intValue);
    bool ReadUInt16(quint16& intValue);
    bool ReadUInt32(quint32& intValue);
    bool ReadUInt64(quint64& intValue);

    // Reads exactly intCount bytes into bytes.
    bool Read(qint64 intCount, QByteArray& bytes);

    // Skips intCount bytes.
    bool Skip(qint64 intCount);

    // Reads up to intCount bytes into dst, fewer only at the end; returns how many were read
    // (-1 after a failure). Made for bulk consumers such as digests.
    qint64 ReadInto(char* dst, qint64 intCount);

    // Ok, or the first failure: Damaged for a read past the end (with its offset), IoError for a
    // file that failed.
    const Status& status() const { return objStatus; }

  private:
    template <typename T>
    bool ReadInteger(T& intValue);

    // Makes at least intCount bytes available from the current position; false when the stream has
    // fewer, with status set.
    bool Ensure(qint64 intCount);
    bool Fail(const Status& status);

    std::unique_ptr<QFile> objFile;
    QString strFileName;        // the path of objFile, for messages
    QByteArray bytBuffer;       // the bytes from intBufferStart on
    qint64 intBufferStart = 0;  // stream offset of bytBuffer[0]
    qint64 intBufferPos = 0;    // read position inside bytBuffer
    qint64 intLength = 0;
    bool blnLittleEndian = false;
    Status objStatus;
};
