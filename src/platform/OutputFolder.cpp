#include "platform/OutputFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/FileCopy.h"

namespace {

// How many names of a hidden file are tried before giving up; one is taken only when another file
// has the same 64 random bits.
constexpr int kNameAttempts = 8;

// The bytes compared at a time by HoldsSameBytes.
constexpr qint64 kCompareChunk = qint64{256} * 1024;

QByteArray Encoded(const QString& strName)
{
    return QFile::encodeName(strName);
}

QString SystemReason(int intError)
{
    return QString::fromLocal8Bit(std::strerror(intError));
}

Status Failure(const FileItem& objItem, int intError)
{
    return Status::IoError(objItem.NativePath() + QStringLiteral(": ") + SystemReason(intError));
}

std::shared_ptr<const int> Holding(int intDescriptor)
{
    return std::shared_ptr<const int>(new int(intDescriptor), [](const int* pDescriptor) {
        ::close(*pDescriptor);
        delete pDescriptor;
    });
}

// The bytes of a UTF-16 text cut at a whole character (a surrogate pair kept together) so that its
// UTF-8 takes at most intMaxBytes bytes; the number of UTF-16 units kept.
qsizetype UnitsFitting(const QString& strText, qsizetype intMaxBytes)
{
    qsizetype intBytes = 0;
    qsizetype intKeep = 0;
    while (intKeep < strText.size()) {
        const char16_t chr = strText.at(intKeep).unicode();
        const bool blnPair = QChar::isHighSurrogate(chr) && intKeep + 1 < strText.size() &&
                             strText.at(intKeep + 1).isLowSurrogate();
        qsizetype intCharBytes = blnPair ? 4 : chr < 0x80 ? 1 : chr < 0x800 ? 2 : 3;
        if (!blnPair && QChar::isSurrogate(chr)) {
            // A lone half of a pair: as many bytes as the encoder writes in its place.
            intCharBytes = QString(QChar(chr)).toUtf8().size();
        }
        if (intBytes + intCharBytes > intMaxBytes) {
            break;
        }
        intBytes += intCharBytes;
        intKeep += blnPair ? 2 : 1;
    }
    return intKeep;
}

qsizetype Utf8Bytes(const QString& strText)
{
    return strText.toUtf8().size();
}

}  // namespace

OutputFolder::OutputFolder(std::shared_ptr<const int> objOpen, FileItem objFolderItem)
    : objDescriptor(std::move(objOpen)), objItem(std::move(objFolderItem))
{}

std::optional<OutputFolder> OutputFolder::Open(const FileItem& objFolder, Status* status)
{
    const int intDescriptor =
        ::open(Encoded(objFolder.NativePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (intDescriptor < 0) {
        *status = Failure(objFolder, errno);
        return std::nullopt;
    }
    return OutputFolder(Holding(intDescriptor), objFolder);
}

std::optional<OutputFolder> OutputFolder::OpenSubfolder(const QString& strName, bool blnCreate,
                                                        Status* status, bool* pCreated) const
{
    const FileItem objChild = Child(strName);
    const QByteArray bytName = Encoded(strName);
    const bool blnMade = blnCreate && ::mkdirat(*objDescriptor, bytName.constData(), 0777) == 0;
    if (pCreated != nullptr) {
        *pCreated = blnMade;
    }
    if (blnCreate && !blnMade && errno != EEXIST) {
        *status = Failure(objChild, errno);
        return std::nullopt;
    }
    const int intDescriptor = ::openat(*objDescriptor, bytName.constData(),
                                       O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (intDescriptor < 0) {
        const int intError = errno;
        const Entry enuEntry = EntryAt(strName);
        if (enuEntry == Entry::Link) {
            *status = Status::IoError(objChild.NativePath() +
                                      QStringLiteral(" is a symbolic link, not a folder."));
        } else if (enuEntry != Entry::None && enuEntry != Entry::Folder) {
            *status = Status::IoError(objChild.NativePath() + QStringLiteral(" is not a folder."));
        } else {
            *status = Failure(objChild, intError);
        }
        return std::nullopt;
    }
    return OutputFolder(Holding(intDescriptor), objChild);
}

OutputFolder::Entry OutputFolder::EntryAt(const QString& strName) const
{
    struct stat info = {};
    if (::fstatat(*objDescriptor, Encoded(strName).constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return Entry::None;
    }
    if (S_ISREG(info.st_mode)) {
        return Entry::File;
    }
    if (S_ISDIR(info.st_mode)) {
        return Entry::Folder;
    }
    if (S_ISLNK(info.st_mode)) {
        return Entry::Link;
    }
    return Entry::Other;
}

std::optional<OutputFolder::PartFile> OutputFolder::CreatePart(const QString& strFor,
                                                               Status* status) const
{
    int intError = EEXIST;
    for (int intAttempt = 0; intAttempt < kNameAttempts && intError == EEXIST; ++intAttempt) {
        const QString strPart = fncHiddenPartName();
        const int intDescriptor =
            ::openat(*objDescriptor, Encoded(strPart).constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (intDescriptor >= 0) {
            return PartFile{intDescriptor, strPart};
        }
        intError = errno;
    }
    *status = Status::IoError(Child(strFor).NativePath() + QStringLiteral(" cannot be written: ") +
                              SystemReason(intError));
    return std::nullopt;
}

Status OutputFolder::RenameReplacing(const QString& strPart, const QString& strName) const
{
    if (::renameat(*objDescriptor, Encoded(strPart).constData(), *objDescriptor,
                   Encoded(strName).constData()) == 0) {
        return Status::OK();
    }
    const int intError = errno;
    Remove(strPart);
    return Failure(Child(strName), intError);
}

void OutputFolder::Remove(const QString& strName) const
{
    ::unlinkat(*objDescriptor, Encoded(strName).constData(), 0);
}

void OutputFolder::RemoveEmptyFolder(const QString& strName) const
{
    // The system removes a folder only when it is empty, and never follows a link to do it.
    ::unlinkat(*objDescriptor, Encoded(strName).constData(), AT_REMOVEDIR);
}

bool OutputFolder::HoldsSameBytes(const QString& strName, QFile& objSource) const
{
    const int intDescriptor = ::openat(*objDescriptor, Encoded(strName).constData(),
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (intDescriptor < 0) {
        return false;
    }
    QFile objExisting;
    struct stat info = {};
    const bool blnRegular =
        ::fstat(intDescriptor, &info) == 0 && S_ISREG(info.st_mode) &&
        objExisting.open(intDescriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
    if (!blnRegular) {
        ::close(intDescriptor);
        return false;
    }
    if (info.st_size != objSource.size() || !objSource.seek(0)) {
        return false;
    }
    for (;;) {
        const QByteArray bytSource = objSource.read(kCompareChunk);
        const QByteArray bytExisting = objExisting.read(kCompareChunk);
        if (bytSource != bytExisting) {
            return false;
        }
        if (bytSource.isEmpty()) {
            return objSource.error() == QFileDevice::NoError &&
                   objExisting.error() == QFileDevice::NoError;
        }
    }
}

QString fncFitFileName(const QString& strStem, const QString& strSuffix, qsizetype intMaxBytes)
{
    const qsizetype intStemBytes = Utf8Bytes(strStem);
    qsizetype intSuffixBytes = Utf8Bytes(strSuffix);
    if (intStemBytes + intSuffixBytes <= intMaxBytes) {
        return strStem + strSuffix;
    }
    QString strFitSuffix = strSuffix;
    if (intSuffixBytes > intMaxBytes / 2) {
        const qsizetype intRoom = std::max(intMaxBytes / 2, intMaxBytes - intStemBytes);
        strFitSuffix.truncate(UnitsFitting(strSuffix, intRoom));
        intSuffixBytes = Utf8Bytes(strFitSuffix);
    }
    return strStem.left(UnitsFitting(strStem, intMaxBytes - intSuffixBytes)) + strFitSuffix;
}
