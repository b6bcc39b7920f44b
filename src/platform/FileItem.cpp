#include "platform/FileItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

std::filesystem::path FsPath(const QString& strPath)
{
    return std::filesystem::path(strPath.toStdU16String());
}

QString FsMessage(const QString& strWhat, const std::error_code& error)
{
    return strWhat + QStringLiteral(": ") + QString::fromLocal8Bit(error.message());
}

}  // namespace

std::optional<FileItem> FileItem::FromPath(const QString& strPath)
{
    if (strPath.isEmpty() || !strPath.startsWith(u'/')) {
        return std::nullopt;
    }
    return FileItem(QDir::cleanPath(strPath));
}

bool FileItem::Exists() const
{
    return QFileInfo::exists(strPath);
}

bool FileItem::Directory() const
{
    return QFileInfo(strPath).isDir();
}

QString FileItem::AbsolutePath() const
{
    if (strPath != QStringLiteral("/") && Directory()) {
        return strPath + u'/';
    }
    return strPath;
}

QString FileItem::Name() const
{
    if (strPath == QStringLiteral("/")) {
        return {};
    }
    return strPath.mid(strPath.lastIndexOf(u'/') + 1);
}

std::optional<FileItem> FileItem::Parent() const
{
    if (strPath == QStringLiteral("/")) {
        return std::nullopt;
    }
    const qsizetype intSlash = strPath.lastIndexOf(u'/');
    return FileItem(intSlash <= 0 ? QStringLiteral("/") : strPath.left(intSlash));
}

FileItem FileItem::Child(const QString& strName) const
{
    if (strPath == QStringLiteral("/")) {
        return FileItem(u'/' + strName);
    }
    return FileItem(strPath + u'/' + strName);
}

QList<FileItem> FileItem::Children() const
{
    QList<FileItem> clsChildren;
    QDir dir(strPath);
    if (!dir.exists()) {
        return clsChildren;
    }
    QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
    clsChildren.reserve(names.size());
    for (const QString& name : names) {
        clsChildren.append(Child(name));
    }
    return clsChildren;
}

Status FileItem::CreateAsFolder() const
{
    std::error_code error;
    std::filesystem::create_directory(FsPath(strPath), error);
    if (error && !Directory()) {
        return Status::IoError(FsMessage(strPath, error));
    }
    if (!Directory()) {
        return Status::IoError(strPath + QStringLiteral(" exists and is not a folder"));
    }
    return Status::OK();
}

Status FileItem::Delete() const
{
    std::error_code error;
    std::filesystem::remove_all(FsPath(strPath), error);
    if (error) {
        return Status::IoError(FsMessage(strPath, error));
    }
    return Status::OK();
}

Status FileItem::CopyFileTo(const FileItem& destination) const
{
    std::error_code error;
    std::filesystem::copy_file(FsPath(strPath), FsPath(destination.strPath),
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        return Status::IoError(FsMessage(destination.strPath, error));
    }
    return Status::OK();
}

QByteArray FileItem::ReadAll(Status* status) const
{
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        if (status != nullptr) {
            *status = file.exists()
                          ? Status::IoError(strPath + QStringLiteral(": ") + file.errorString())
                          : Status::NotFound(strPath + QStringLiteral(" does not exist"));
        }
        return {};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        if (status != nullptr) {
            *status = Status::IoError(strPath + QStringLiteral(": ") + file.errorString());
        }
        return {};
    }
    if (status != nullptr) {
        *status = Status::OK();
    }
    return bytes;
}
