#include "platform/TextWriter.h"

#include <QFile>

#include "platform/FileCopy.h"
#include "platform/FileItem.h"

namespace {

constexpr qsizetype kFlushAt = qsizetype{256} * 1024;

// How many names of the hidden file are tried before giving up.
constexpr int kNameAttempts = 8;

}  // namespace

TextWriter::TextWriter() = default;

TextWriter::TextWriter(QIODevice* device) : objDevice(device) {}

TextWriter::~TextWriter()
{
    Discard();
}

void TextWriter::Discard()
{
    if (objPartFile) {
        objPartFile->close();
        objPartFile->remove();
        objPartFile.reset();
    }
    objTarget.reset();
}

Status TextWriter::Create(const FileItem& file)
{
    Discard();
    objDevice = nullptr;
    bytBuffer.clear();
    objStatus = Status::OK();
    const std::optional<FileItem> objFolder = file.Parent();
    if (!objFolder.has_value()) {
        objStatus = Status::IoError(file.NativePath() + QStringLiteral(" is no file name"));
        return objStatus;
    }
    QString strReason;
    for (int intAttempt = 0; intAttempt < kNameAttempts; ++intAttempt) {
        auto objPart = std::make_unique<QFile>(fncHiddenPartFile(*objFolder).NativePath());
        // NewOnly creates the file exclusively, so no entry that happens to have the name is
        // touched. Unbuffered, so that every write reports what reached the file.
        if (objPart->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            objPartFile = std::move(objPart);
            objTarget = file;
            objDevice = objPartFile.get();
            return objStatus;
        }
        strReason = objPart->errorString();
        if (objPart->error() != QFileDevice::OpenError || !objPart->exists()) {
            break;
        }
    }
    objStatus =
        Status::IoError(file.NativePath() + QStringLiteral(" cannot be written: ") + strReason);
    return objStatus;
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

Status TextWriter::Flush()
{
    if (!objStatus.ok()) {
        return objStatus;
    }
    if (objDevice == nullptr) {
        objStatus = Status::IoError(QStringLiteral("Nothing is open for writing"));
        return objStatus;
    }
    if (!bytBuffer.isEmpty()) {
        const qint64 intWritten = objDevice->write(bytBuffer);
        if (intWritten != bytBuffer.size()) {
            // The message names the file, when there is one, for the box that shows it.
            const QString strFile =
                objTarget.has_value() ? objTarget->NativePath() + QStringLiteral(": ") : QString();
            objStatus = Status::IoError(strFile + QStringLiteral("Writing failed: ") +
                                        objDevice->errorString());
            return objStatus;
        }
        bytBuffer.clear();
    }
    return objStatus;
}

Status TextWriter::Close()
{
    Flush();
    if (objPartFile) {
        objPartFile->close();
        if (objStatus.ok() && objPartFile->error() != QFileDevice::NoError) {
            objStatus =
                Status::IoError(objTarget->NativePath() + QStringLiteral(" could not be saved: ") +
                                objPartFile->errorString());
        }
        if (objStatus.ok()) {
            // Renamed onto the target, or removed when that fails: nothing is left to discard.
            objStatus =
                fncRenameReplacing(*FileItem::FromPath(objPartFile->fileName()), *objTarget);
            objPartFile.reset();
        }
        Discard();
    }
    objDevice = nullptr;
    return objStatus;
}
