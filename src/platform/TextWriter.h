#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/FileItem.h"
#include "platform/OutputFolder.h"
#include "platform/Status.h"

class QIODevice;

// Writes text as UTF-8, buffered. A file made with Create is written into a new hidden file in
// its folder, which takes the file's name when Close succeeds: then it appears, replacing the
// entry of that name itself (a symbolic link is replaced, never written through). A writer dropped
// without Close, or whose Close fails, removes the hidden file and leaves the file system as it
// was. Errors are sticky: after the first one, writes do nothing and Flush and Close report it,
// naming the file and the system's reason ("No space left on device", "File too large", ...).
class TextWriter
{
  public:
    TextWriter();

    // Writes into a device that the caller opened and owns (it must outlive the writer).
    explicit TextWriter(QIODevice* device);

    ~TextWriter();
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // Starts a new file named strName (one path component) in the open folder. IoError when it
    // cannot be written there. When pNewName is given, the file is noted there once it has its
    // name (a file under a name that nothing held before the export, which takes it away again
    // when it ends without its output).
    Status Create(const OutputFolder& objFolder, const QString& strName,
                  NewFiles* pNewName = nullptr);

    // Starts a new file at the item's path: its folder is opened (the path to it may lead through
    // symbolic links), then as above.
    Status Create(const FileItem& file);

    // The UTF-8 byte-order mark, the bytes EF BB BF.
    static QByteArray ByteOrderMark();

    void Write(const QString& strText);

    // Bytes written as they stand (for example the byte-order mark).
    void WriteBytes(const QByteArray& bytData);

    // The text followed by the line feed (LF).
    void WriteLine(const QString& strText);

    // Hands the buffered bytes to the file or device.
    Status Flush();

    // Flushes and, for a file made with Create, puts it in place under its name (a folder of that
    // name is never replaced: IoError). The writer is then closed.
    Status Close();

    // Ends the writer without its file: the hidden file of Create goes, and the file system is as
    // it was. Harmless when nothing is being written.
    void Drop();

    const Status& status() const { return objStatus; }

  private:
    void FlushIfFull();

    // Writes the buffered bytes to the hidden file; false, with the sticky status set, on failure.
    bool WriteToFile();

    // The hidden file of Create and where it goes.
    std::optional<OutputFolder> objFolder;
    OutputFolder::PartFile objPart;
    QString strTargetName;
    NewFiles* pNewName = nullptr;

    QIODevice* objDevice = nullptr;
    QByteArray bytBuffer;
    Status objStatus;
};
