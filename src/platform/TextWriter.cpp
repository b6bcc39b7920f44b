/*
 * Collects output bytes in bytBuffer and passes them on in large pieces, either to a part file
 * made by OutputFolder or to the caller's QIODevice. The write methods append and flush at a
 * threshold; Close flushes the remainder and has the folder put the part in place. They share
 * objStatus: once it holds an error, no more bytes are taken until a new Create resets it.
 */
#include "platform/TextWriter.h"

#include <unistd.h>

#include <QIODevice>
#include <cerrno>
#include <cstring>

namespace {

// A threshold, not a cap: with 262,143 bytes waiting, a write of 10 more makes 262,153, and all of
// them go out in one flush.
constexpr qsizetype kFlushAt = qsizetype{256} * 1024;

}  // namespace

TextWriter::TextWriter() = default;

TextWriter::TextWriter(QIODevice* device) : objDevice(device) {}

TextWriter::~TextWriter()
{
    Drop();
}

void TextWriter::Drop()
{
    // A descriptor of 0 or more means that a part is open, and Create sets objFolder along with
    // it, so the folder is there to be used. The buffer and the status stay as they are.
    if (objPart.intDescriptor >= 0) {
        objFolder->DropPart(objPart);
    }
    objPart = OutputFolder::PartFile();
    objFolder.reset();
    pNewName = nullptr;
}

Status TextWriter::Create(const OutputFolder& objInFolder, const QString& strName,
                          NewFiles* pNoteNew)
{
    Drop();
    objDevice = nullptr;
    bytBuffer.clear();
    objStatus = Status::OK();
    std::optional<OutputFolder::PartFile> part = objInFolder.CreatePart(strName, &objStatus);
    if (part.has_value()) {
        objFolder = objInFolder;
        objPart = *part;
        strTargetName = strName;
        pNewName = pNoteNew;
    }
    return objStatus;
}

Status TextWriter::Create(const FileItem& file)
{
    // The reset is needed here as well, since the early returns below never reach the other
    // Create.
    Drop();
    objDevice = nullptr;
    bytBuffer.clear();
    const std::optional<FileItem> objParent = file.Parent();
    if (!objParent.has_value()) {
        objStatus = Status::IoError(file.NativePath() + QStringLiteral(" is no file name"));
        return objStatus;
    }
    objStatus = Status::OK();
    const std::optional<OutputFolder> objOpened = OutputFolder::Open(*objParent, &objStatus);
    if (!objOpened.has_value()) {
        objStatus = Status::IoError(file.NativePath() + QStringLiteral(" cannot be written: ") +
                                    objStatus.message());
        return objStatus;
    }
    return Create(*objOpened, file.Name());
}

QByteArray TextWriter::ByteOrderMark()
{
    return QByteArrayLiteral("\xEF\xBB\xBF");
}

void TextWriter::Write(const QString& strText)
{
    if (!objStatus.ok()) {
        return;
    }
    // Each call is encoded on its own, so both halves of a surrogate pair must arrive in the same
    // strText.
    bytBuffer.append(strText.toUtf8());
    FlushIfFull();
}

void TextWriter::WriteBytes(const QByteArray& bytData)
{
    if (!objStatus.ok()) {
        return;
    }
    bytBuffer.append(bytData);
    FlushIfFull();
}

void TextWriter::WriteLine(const QString& strText)
{
    Write(strText);
    WriteBytes(QByteArrayLiteral("\n"));
}

void TextWriter::FlushIfFull()
{
    if (bytBuffer.size() >= kFlushAt) {
        Flush();
    }
}

bool TextWriter::WriteToFile()
{
    const char* pData = bytBuffer.constData();
    qsizetype intLeft = bytBuffer.size();
    // One call may take only some of the bytes: of 300,000 with 200,000 taken, the next round
    // sends the last 100,000. An interrupted call is repeated.
    while (intLeft > 0) {
        const ssize_t intWritten =
            ::write(objPart.intDescriptor, pData, static_cast<size_t>(intLeft));
        if (intWritten < 0 && errno == EINTR) {
            continue;
        }
        if (intWritten <= 0) {
            // A write that takes nothing without an error leaves no reason: the disk is full.
            const int intError = intWritten < 0 ? errno : ENOSPC;
            objStatus = Status::IoError(objFolder->Child(strTargetName).NativePath() +
                                        QStringLiteral(": Writing failed: ") +
                                        QString::fromLocal8Bit(std::strerror(intError)));
            return false;
        }
        pData += intWritten;
        intLeft -= intWritten;
    }
    return true;
}

Status TextWriter::Flush()
{
    if (!objStatus.ok()) {
        return objStatus;
    }
    // Tested before the empty buffer, so a Flush or Close without a target reports an error even
    // when nothing was written.
    if (objPart.intDescriptor < 0 && objDevice == nullptr) {
        objStatus = Status::IoError(QStringLiteral("Nothing is open for writing"));
        return objStatus;
    }
    if (bytBuffer.isEmpty()) {
        return objStatus;
    }
    if (objPart.intDescriptor >= 0) {
        if (!WriteToFile()) {
            return objStatus;
        }
    } else if (objDevice->write(bytBuffer) != bytBuffer.size()) {
        objStatus = Status::IoError(QStringLiteral("Writing failed: ") + objDevice->errorString());
        return objStatus;
    }
    bytBuffer.clear();
    return objStatus;
}

Status TextWriter::Close()
{
    Flush();
    if (objPart.intDescriptor >= 0) {
        if (objStatus.ok()) {
            // Closed and renamed onto the target, or removed when either fails.
            objStatus = objFolder->PutPartInPlace(objPart, strTargetName, pNewName);
        } else {
            objFolder->DropPart(objPart);
        }
        // The part is finished either way; forgetting it keeps a later Drop, such as the
        // destructor's, from acting on it again.
        objPart = OutputFolder::PartFile();
        objFolder.reset();
        pNewName = nullptr;
    }
    objDevice = nullptr;
    return objStatus;
}
