#include "platform/TextWriter.h"

#include <QSaveFile>

#include "platform/FileItem.h"

namespace {

constexpr qsizetype kFlushAt = qsizetype{256} * 1024;

}  // namespace

TextWriter::TextWriter() = default;

TextWriter::TextWriter(QIODevice* device) : objDevice(device) {}

TextWriter::~TextWriter() = default;

Status TextWriter::Create(const FileItem& file)
{
    objSaveFile = std::make_unique<QSaveFile>(file.NativePath());
    objDevice = nullptr;
    bytBuffer.clear();
    objStatus = Status::OK();
    // Unbuffered, so that every write reports what reached the file: a buffered save file can
    // lose a failed flush and still commit.
    if (!objSaveFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        objStatus = Status::IoError(file.NativePath() + QStringLiteral(" cannot be written: ") +
                                    objSaveFile->errorString());
        objSaveFile.reset();
        return objStatus;
    }
    objDevice = objSaveFile.get();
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
            objStatus =
                Status::IoError(QStringLiteral("Writing failed: ") + objDevice->errorString());
            return objStatus;
        }
        bytBuffer.clear();
    }
    return objStatus;
}

Status TextWriter::Close()
{
    Flush();
    if (objSaveFile) {
        if (objStatus.ok()) {
            if (!objSaveFile->commit()) {
                objStatus = Status::IoError(objSaveFile->fileName() +
                                            QStringLiteral(" could not be saved: ") +
                                            objSaveFile->errorString());
            }
        } else {
            objSaveFile->cancelWriting();
        }
        objSaveFile.reset();
    }
    objDevice = nullptr;
    return objStatus;
}
