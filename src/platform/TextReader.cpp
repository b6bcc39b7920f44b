/*
 * Splits a byte buffer into lines with one offset, intPos, which between calls marks where the
 * next line starts.
 */
#include "platform/TextReader.h"

#include "platform/FileItem.h"

Status TextReader::Open(const FileItem& file, qint64 intMaxBytes)
{
    Status status;
    bytText = file.ReadAll(&status, intMaxBytes);
    intPos = 0;
    return status;
}

QString TextReader::ReadLine()
{
    const qsizetype intStart = intPos;
    qsizetype intEnd = intStart;
    const qsizetype intSize = bytText.size();
    const char* pText = bytText.constData();
    // Bytes can be compared singly because UTF-8 never uses CR or LF inside a multi-byte
    // character.
    while (intEnd < intSize && pText[intEnd] != '\n' && pText[intEnd] != '\r') {
        ++intEnd;
    }
    intPos = intEnd;
    if (intPos < intSize) {
        // CR LF counts as one ending: in "a\r\nb" intPos goes from 1 to 3, so no empty line
        // follows "a".
        if (pText[intPos] == '\r' && intPos + 1 < intSize && pText[intPos + 1] == '\n') {
            ++intPos;
        }
        ++intPos;
    }
    return QString::fromUtf8(pText + intStart, intEnd - intStart);
}

void TextReader::Close()
{
    bytText.clear();
    intPos = 0;
}
