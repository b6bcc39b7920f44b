/*
 * Works on a path held as text: Name, Parent and Child only cut or join that text, while the other
 * queries ask the file system anew. FromPath cleans the path once, and the cutting relies on that
 * form: a leading "/" and none at the end except for the root. Reading goes through
 * OpenForReading, which ReadAll builds on and which settles what kind of entry it has before any
 * byte is read. Failures come back as a Status that starts with the path.
 */
#include "platform/FileItem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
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

QString ErrnoMessage(const QString& strWhat, int intError)
{
    return strWhat + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(intError));
}

// The first bytes a read of a file of unknown size asks room for.
constexpr qint64 kFirstChunk = qint64{64} * 1024;

}  // namespace

// cleanPath works on the text alone and drops a trailing "/": "/a//b/../c/" becomes "/a/c",
// whether or not "/a/b" is a symbolic link.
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

// A stat that fails for whatever reason, a missing entry or a folder that may not be searched,
// gives false.
bool FileItem::RegularFile() const
{
    struct stat info = {};
    return ::stat(QFile::encodeName(strPath).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

bool FileItem::Directory() const
{
    return QFileInfo(strPath).isDir();
}

// The answer depends on the disk at the time of the call: the same item gains its "/" once its
// folder is made.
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
    // For "/a/b" the last slash is at 2 and "/a" is left; for "/a" it is at 0, where left(0) would
    // give an empty path, so the root is named outright.
    return FileItem(intSlash <= 0 ? QStringLiteral("/") : strPath.left(intSlash));
}

FileItem FileItem::Child(const QString& strName) const
{
    // The root already ends with "/"; joining as below would give "//name".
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
    // UTF-8 bytes order some names differently from QString's own UTF-16 comparison: U+FF01 comes
    // before U+1F600 here, but after it there.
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
    // An error counts only when no folder is there afterwards, so losing a race against another
    // maker of the same folder is still success.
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
    // A missing path is no error here, and a symbolic link is removed itself, not what it points
    // to. A failure midway can leave a folder partly emptied.
    std::filesystem::remove_all(FsPath(strPath), error);
    if (error) {
        return Status::IoError(FsMessage(strPath, error));
    }
    return Status::OK();
}

std::unique_ptr<QFile> FileItem::OpenForReading(Status* status, bool* pNoFile) const
{
    Status objIgnored;
    Status& objResult = status != nullptr ? *status : objIgnored;
    bool blnIgnored = false;
    bool& blnNoFile = pNoFile != nullptr ? *pNoFile : blnIgnored;
    // Set before the first look and cleared only once stat has shown a regular file, so a later
    // failure to open leaves it false: a file was there but could not be had.
    blnNoFile = true;
    const QByteArray bytPath = QFile::encodeName(strPath);
    const QString strNoFile = strPath + QStringLiteral(" is not a regular file");
    // The kind is checked before the open, so that no device is ever opened, and again on what
    // was opened, in case the entry was replaced in between.
    struct stat info = {};
    if (::stat(bytPath.constData(), &info) != 0) {
        const int intError = errno;
        // ENOTDIR means that a part before the last is no folder, as in "/a/file/x", so nothing
        // can exist there either.
        objResult = intError == ENOENT || intError == ENOTDIR
                        ? Status::NotFound(strPath + QStringLiteral(" does not exist"))
                        : Status::IoError(ErrnoMessage(strPath, intError));
        return nullptr;
    }
    if (!S_ISREG(info.st_mode)) {
        objResult = Status::IoError(strNoFile);
        return nullptr;
    }
    blnNoFile = false;
    // O_NONBLOCK: should a FIFO have taken the file's place, opening it returns at once instead
    // of waiting for a writer. Reads of a regular file do not heed the flag.
    const int intHandle = ::open(bytPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (intHandle < 0) {
        objResult = Status::IoError(ErrnoMessage(strPath, errno));
        return nullptr;
    }
    // No QFile owns the descriptor yet, so it is closed by hand.
    if (::fstat(intHandle, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(intHandle);
        objResult = Status::IoError(strNoFile);
        return nullptr;
    }
    auto objFile = std::make_unique<QFile>(strPath);
    // Once opened this way, the QFile closes the descriptor when the caller drops it.
    if (!objFile->open(intHandle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        objResult = Status::IoError(strPath + QStringLiteral(": ") + objFile->errorString());
        return nullptr;
    }
    objResult = Status::OK();
    return objFile;
}

// The limit is checked twice: on the reported size, to refuse early, and on the bytes read, since
// that size may be 0 or out of date. intMaxBytes must be below the largest qint64, as one is added
// to it.
QByteArray FileItem::ReadAll(Status* status, qint64 intMaxBytes) const
{
    Status objIgnored;
    Status& objResult = status != nullptr ? *status : objIgnored;
    const std::unique_ptr<QFile> objFile = OpenForReading(&objResult);
    if (objFile == nullptr) {
        return {};
    }
    const QString strTooLarge =
        strPath + QStringLiteral(
                      " is damaged: it is larger than %1 bytes, more than a file of "
                      "its kind ever holds")
                      .arg(intMaxBytes);
    const qint64 intSize = objFile->size();
    if (intSize > intMaxBytes) {
        objResult = Status::Damaged(strTooLarge);
        return {};
    }
    try {
        // Room for the size the file has, and one byte more, which tells a file that grew while
        // it was read; a file whose size says nothing (0) is read in growing chunks. Never more
        // than one byte past the limit is read.
        const qint64 intCeiling = intMaxBytes + 1;
        // With a high enough limit, a size of 1000 gives a buffer of 65536 bytes and a size of
        // 200000 one of 200001.
        QByteArray bytContent(std::min(intCeiling, std::max(intSize + 1, kFirstChunk)),
                              Qt::Uninitialized);
        qint64 intDone = 0;
        for (;;) {
            if (intDone == bytContent.size()) {
                // A buffer full at the ceiling already holds one byte too many, which is proof
                // enough. With a limit of 100000, 65536 bytes grow to 100001, not to 131072.
                if (bytContent.size() >= intCeiling) {
                    break;
                }
                bytContent.resize(std::min(intCeiling, bytContent.size() * 2));
            }
            const qint64 intRead =
                objFile->read(bytContent.data() + intDone, bytContent.size() - intDone);
            if (intRead < 0) {
                objResult =
                    Status::IoError(strPath + QStringLiteral(": ") + objFile->errorString());
                return {};
            }
            // The buffer has room at this point, so a read of 0 bytes means the end of the file,
            // not an empty request.
            if (intRead == 0) {
                break;
            }
            intDone += intRead;
        }
        if (intDone > intMaxBytes) {
            objResult = Status::Damaged(strTooLarge);
            return {};
        }
        // Cuts off the tail that was never filled, whose bytes are uninitialized.
        bytContent.truncate(intDone);
        objResult = Status::OK();
        return bytContent;
    } catch (const std::bad_alloc&) {
        objResult = Status::IoError(strPath + QStringLiteral(" is too large to be held in memory"));
        return {};
    }
}
