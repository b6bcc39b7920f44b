#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

#include "platform/FileItem.h"
#include "platform/Status.h"

class QIODevice;
class QFile;

// Writes text as UTF-8, buffered. A file made with Create is written into a new hidden file in the
// same folder, which takes the file's name when Close succeeds: then it appears, replacing the
// entry of that name itself (a symbolic link is replaced, never written through). A writer
// dropped without Close removes the hidden file and leaves the file system as it was. Errors are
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

    // Starts a new file at the item's path. IoError when it cannot be written in that folder.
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

    // Flushes and, for a file made with Create, puts it in place under its name (a folder of that
    // name is never replaced: IoError). The writer is then closed.
    Status Close();

    const Status& status() const { return objStatus; }

  private:
    void FlushIfFull();

    // Drops the hidden file of Create, when there is one.
    void Discard();

    std::unique_ptr<QFile> objPartFile;
    std::optional<FileItem> objTarget;
    QIODevice* objDevice = nullptr;
    QByteArray bytBuffer;
    Status objStatus;
};
