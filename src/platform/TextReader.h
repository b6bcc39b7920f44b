#pragma once

#include <QByteArray>
#include <QString>

#include "platform/Status.h"

class FileItem;

// Reads a UTF-8 text file line by line. A line ends at LF, CR LF or a lone CR; ReadLine gives it
// without its ending. The file is read whole when it is opened and is not held open.
class TextReader
{
  public:
    TextReader() = default;

    // A reader over text held in memory (UTF-8).
    explicit TextReader(QByteArray bytes) : bytText(std::move(bytes)) {}

    // Reads the file (as FileItem::ReadAll does) when it holds at most intMaxBytes bytes. On
    // failure (NotFound, IoError, Damaged for a larger file) the reader is empty and at its end.
    Status Open(const FileItem& file, qint64 intMaxBytes);

    // The next line without its ending; empty at the end of the text.
    QString ReadLine();

    // True when every line has been read.
    bool EndOfFile() const { return intPos >= bytText.size(); }

    void Close();

  private:
    QByteArray bytText;
    qsizetype intPos = 0;
};
