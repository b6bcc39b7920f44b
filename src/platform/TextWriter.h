#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

#include "platform/Status.h"

class FileItem;
class QIODevice;
class QSaveFile;

// Writes text as UTF-8, buffered. A file made with Create appears (or replaces the one there) only
// when Close succeeds; a writer dropped without Close leaves the file system as it was. Errors are
// sticky: after the first one, writes do nothing and Flush and Close report it.
class TextWriter
{
  public:
    TextWriter();

    // Writes into a device that the caller opened and owns (it must outlive the writer).
    explicit TextWriter(QIODevice* device);

    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Starts a new file at the item's path. IoError when it cannot be written there.
    Status Create(const FileItem& file);

    // The UTF-8 byte-order mark, the bytes EF BB BF.
    static QByteArray ByteOrderMark();

    void Write(const QString& strText);

    // Bytes written as they stand (for example the byte-order mark).
    void WriteBytes(const QByteArray& bytData);

    // The text followed by the line feed (LF).
    void WriteLine(const QString& strText);

    // Hands the buffered bytes to the device.
    Status Flush();

    // Flushes and, for a file made with Create, puts it in place. The writer is then closed.
    Status Close();

    const Status& status() const { return objStatus; }

  private:
    void FlushIfFull();

    std::unique_ptr<QSaveFile> objSaveFile;
    QIODevice* objDevice = nullptr;
    QByteArray bytBuffer;
    Status objStatus;
};
