#include "platform/OutputFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/EntryRegistry.h"
#include "platform/NewFiles.h"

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

// Whether closing a file of the file system of the open folder intFolder may report a write that
// failed. A file server's (NFS, SMB) or a user-space file system's (FUSE) may: it sends what it
// kept back when a descriptor is closed. Those of a disk or of memory that the system runs itself
// and that do nothing more on a close than let the descriptor go (ext2, ext3 and ext4; XFS; tmpfs)
// never do: their failed writes are told by the write itself, or by fsync.
bool CloseMayFail(int intFolder)
{
    // EXT2_SUPER_MAGIC and EXT3_SUPER_MAGIC are the same number.
    constexpr std::array<unsigned long, 3> kNothingOnClose = {
        EXT4_SUPER_MAGIC,
        XFS_SUPER_MAGIC,
        TMPFS_MAGIC,
    };
    struct statfs info = {};
    return ::fstatfs(intFolder, &info) != 0 ||
           std::find(kNothingOnClose.begin(), kNothingOnClose.end(),
                     static_cast<unsigned long>(info.f_type)) == kNothingOnClose.end();
}

// What LookAt asks of an entry: its kind, its identity, its number of names and its owner.
constexpr unsigned kLookAtMask = STATX_TYPE | STATX_INO | STATX_NLINK | STATX_UID | STATX_BTIME;

// Looks at the entry pName of the open folder intFolder (with AT_SYMLINK_NOFOLLOW, a link itself),
// or at the open file intFolder itself for an empty pName with AT_EMPTY_PATH, in one call. False,
// with errno, when it cannot be looked at.
bool LookAt(int intFolder, const char* pName, int intFlags, struct statx* pInfo)
{
    return ::statx(intFolder, pName, intFlags, kLookAtMask, pInfo) == 0;
}

// The identity of the entry that info describes (LookAt), with its birth time when the file system
// gave one, without a handle. Enough to tell whether a name holds a file that is held open: the
// inode of an open file is given to no other.
EntryIdentity IdentityOf(const struct statx& info)
{
    EntryIdentity objIdentity{makedev(info.stx_dev_major, info.stx_dev_minor), info.stx_ino};
    if ((info.stx_mask & STATX_BTIME) != 0) {
        objIdentity.intBornSeconds = info.stx_btime.tv_sec;
        objIdentity.intBornNanoseconds = info.stx_btime.tv_nsec;
    }
    return objIdentity;
}

static_assert(EntryIdentity::kHandleBytes == MAX_HANDLE_SZ);

// Puts into *pIdentity the handle that the file system gives the entry pName of the open folder
// intFolder (a symbolic link itself), or the open file intFolder itself for an empty pName, in one
// call. *pIdentity is left without one where the file system gives none (EOPNOTSUPP), where it
// gives a longer one or none for this entry (EOVERFLOW), and when the call fails otherwise.
void TakeHandle(int intFolder, const char* pName, EntryIdentity* pIdentity)
{
    union {
        file_handle objHandle;
        std::array<unsigned char, sizeof(file_handle) + EntryIdentity::kHandleBytes> bytRoom;
    } handle = {};

    handle.objHandle.handle_bytes = EntryIdentity::kHandleBytes;
    int intMount = 0;
    if (::name_to_handle_at(intFolder, pName, &handle.objHandle, &intMount,
                            *pName == '\0' ? AT_EMPTY_PATH : 0) != 0 ||
        handle.objHandle.handle_bytes == 0 ||
        handle.objHandle.handle_bytes > EntryIdentity::kHandleBytes) {
        return;
    }
    pIdentity->intHandleType = handle.objHandle.handle_type;
    pIdentity->intHandleBytes = handle.objHandle.handle_bytes;
    std::memcpy(pIdentity->bytHandle.data(), handle.objHandle.f_handle,
                handle.objHandle.handle_bytes);
}

// The identity of the entry pName of intFolder (or of the open file intFolder itself for an empty
// pName) that info describes (LookAt), with its handle where the file system gives one.
EntryIdentity FullIdentityOf(int intFolder, const char* pName, const struct statx& info)
{
    EntryIdentity objIdentity = IdentityOf(info);
    TakeHandle(intFolder, pName, &objIdentity);
    return objIdentity;
}

// Removes the entry pName of the open folder intFolder while it is the file open as intDescriptor:
// a part file made but not used. One that cannot be looked at stays.
void RemoveWhileNamed(int intFolder, const char* pName, int intDescriptor)
{
    struct stat made = {};
    struct stat there = {};
    if (::fstat(intDescriptor, &made) == 0 &&
        ::fstatat(intFolder, pName, &there, AT_SYMLINK_NOFOLLOW) == 0 &&
        made.st_dev == there.st_dev && made.st_ino == there.st_ino) {
        ::unlinkat(intFolder, pName, 0);
    }
}

// The name form of the hidden part files: kPartStart, kPartDigits lowercase hexadecimal digits,
// kPartEnd.
constexpr std::string_view kPartStart = ".calvenor-";
constexpr std::string_view kPartEnd = ".part";
constexpr int kPartDigits = 16;

// A new name of that form, of random digits.
QString NewPartName()
{
    return QLatin1String(kPartStart.data(), kPartStart.size()) +
           QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), kPartDigits, 16,
                                    QLatin1Char('0')) +
           QLatin1String(kPartEnd.data(), kPartEnd.size());
}

// Whether a name is of that form.
bool IsPartName(std::string_view strName)
{
    if (strName.size() != kPartStart.size() + kPartDigits + kPartEnd.size() ||
        !strName.starts_with(kPartStart) || !strName.ends_with(kPartEnd)) {
        return false;
    }
    const std::string_view strDigits = strName.substr(kPartStart.size(), kPartDigits);
    return std::all_of(strDigits.begin(), strDigits.end(), [](char chr) {
        return (chr >= '0' && chr <= '9') || (chr >= 'a' && chr <= 'f');
    });
}

// Removes the part file pName of the open folder intFolder when it is intUser's and nobody holds
// it: its writer ended without taking it away (killed outright, or by a power loss). One that a
// running writer holds, or whose lock cannot be tried, stays, and so does another user's.
void RemoveUnheldPart(int intFolder, const char* pName, uid_t intUser)
{
    // Nothing but a regular file is opened: a FIFO of such a name is not (its waiting reader would
    // wake), nor a device node. Nor is another user's file: a folder that all may write into (no
    // sticky bit) lets anyone remove it, but its part files are their writers' own.
    struct stat kind = {};
    if (::fstatat(intFolder, pName, &kind, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(kind.st_mode) ||
        kind.st_uid != intUser) {
        return;
    }
    // Opened for reading, so that file watchers see no file closed after writing. A shared lock
    // is refused as long as a writer holds its exclusive one, and it is had through a descriptor
    // for reading also where the lock is kept by the file server (NFS), which gives an exclusive
    // one only to a descriptor for writing.
    const int intDescriptor =
        ::openat(intFolder, pName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (intDescriptor < 0) {
        return;
    }
    struct statx info = {};
    struct statx there = {};
    // The user's own, and held by nobody once the lock is had; then the name must still hold that
    // very file.
    if (LookAt(intDescriptor, "", AT_EMPTY_PATH, &info) && S_ISREG(info.stx_mode) &&
        (info.stx_mask & STATX_UID) != 0 && info.stx_uid == intUser &&
        ::flock(intDescriptor, LOCK_SH | LOCK_NB) == 0 &&
        LookAt(intFolder, pName, AT_SYMLINK_NOFOLLOW, &there) &&
        IdentityOf(there) == IdentityOf(info)) {
        ::unlinkat(intFolder, pName, 0);
    }
    ::close(intDescriptor);
}

}  // namespace

// The open folder that copies of an OutputFolder share.
struct OutputFolder::Held
{
    int intDescriptor = -1;
    bool blnSwept = false;
    // Whether closing a file of the folder may report a write that failed.
    bool blnCloseMayFail = true;

    explicit Held(int intOpen) : intDescriptor(intOpen), blnCloseMayFail(CloseMayFail(intOpen)) {}

    ~Held() { ::close(intDescriptor); }

    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
};

namespace {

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

OutputFolder::OutputFolder(std::shared_ptr<Held> objOpen, FileItem objFolderItem)
    : objHeld(std::move(objOpen)), objItem(std::move(objFolderItem))
{}

std::optional<OutputFolder> OutputFolder::Open(const FileItem& objFolder, Status* status)
{
    const int intDescriptor =
        ::open(Encoded(objFolder.NativePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (intDescriptor < 0) {
        *status = Failure(objFolder, errno);
        return std::nullopt;
    }
    return OutputFolder(std::make_shared<Held>(intDescriptor), objFolder);
}

std::optional<OutputFolder> OutputFolder::OpenSubfolder(const QString& strName, bool blnCreate,
                                                        Status* status, NewFiles* pMadeBy) const
{
    const FileItem objChild = Child(strName);
    const QByteArray bytName = Encoded(strName);
    if (blnCreate) {
        // Made and noted in one step, so that a signal that ends the export finds it noted.
        const std::unique_lock<std::mutex> objLock = EntryRegistry::Hold();
        if (::mkdirat(objHeld->intDescriptor, bytName.constData(), 0777) == 0) {
            struct statx info = {};
            if (pMadeBy != nullptr &&
                LookAt(objHeld->intDescriptor, bytName.constData(), AT_SYMLINK_NOFOLLOW, &info)) {
                EntryRegistry::Note(
                    pMadeBy->Owner(), *this, bytName,
                    FullIdentityOf(objHeld->intDescriptor, bytName.constData(), info), true);
            }
        } else if (errno != EEXIST) {
            *status = Failure(objChild, errno);
            return std::nullopt;
        }
    }
    const int intDescriptor = ::openat(objHeld->intDescriptor, bytName.constData(),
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
    return OutputFolder(std::make_shared<Held>(intDescriptor), objChild);
}

OutputFolder::Entry OutputFolder::EntryAt(const QString& strName) const
{
    struct stat info = {};
    if (::fstatat(objHeld->intDescriptor, Encoded(strName).constData(), &info,
                  AT_SYMLINK_NOFOLLOW) != 0) {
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

void OutputFolder::SweepPartsOnce() const
{
    if (objHeld->blnSwept) {
        return;
    }
    objHeld->blnSwept = true;
    const int intListing =
        ::openat(objHeld->intDescriptor, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (intListing < 0) {
        return;
    }
    DIR* pListing = ::fdopendir(intListing);
    if (pListing == nullptr) {
        ::close(intListing);
        return;
    }
    const uid_t intUser = ::geteuid();
    while (const dirent* pEntry = ::readdir(pListing)) {
        if (IsPartName(pEntry->d_name)) {
            RemoveUnheldPart(objHeld->intDescriptor, pEntry->d_name, intUser);
        }
    }
    ::closedir(pListing);
}

std::optional<OutputFolder::PartFile> OutputFolder::CreatePart(const QString& strFor,
                                                               Status* status) const
{
    SweepPartsOnce();
    int intError = 0;
    for (int intAttempt = 0; intAttempt < kNameAttempts; ++intAttempt) {
        const QString strPart = NewPartName();
        const QByteArray bytPart = Encoded(strPart);
        // Made, locked and noted in one step, so that a signal that ends the export finds it
        // noted.
        const std::unique_lock<std::mutex> objLock = EntryRegistry::Hold();
        const int intDescriptor =
            ::openat(objHeld->intDescriptor, bytPart.constData(),
                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (intDescriptor < 0) {
            intError = errno;
            if (intError == EEXIST) {
                continue;
            }
            break;
        }
        // Another export's sweep that opened the file between its making and its lock may hold
        // it, or have removed it already (it has no name left then): another name is taken. A
        // file system without locks leaves the file unlocked; nobody can take it away then.
        if (::flock(intDescriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            intError = EWOULDBLOCK;
            RemoveWhileNamed(objHeld->intDescriptor, bytPart.constData(), intDescriptor);
            ::close(intDescriptor);
            continue;
        }
        struct statx info = {};
        if (!LookAt(intDescriptor, "", AT_EMPTY_PATH, &info)) {
            intError = errno;
            RemoveWhileNamed(objHeld->intDescriptor, bytPart.constData(), intDescriptor);
            ::close(intDescriptor);
            break;
        }
        if (info.stx_nlink == 0) {
            intError = ENOENT;
            ::close(intDescriptor);
            continue;
        }
        PartFile part{intDescriptor, strPart, FullIdentityOf(intDescriptor, "", info), 0};
        part.intKey = EntryRegistry::Note(0, *this, bytPart, part.objIdentity, false);
        return part;
    }
    *status = Status::IoError(Child(strFor).NativePath() + QStringLiteral(" cannot be written: ") +
                              SystemReason(intError));
    return std::nullopt;
}

Status OutputFolder::PutPartInPlace(PartFile& part, const QString& strName,
                                    NewFiles* pNewName) const
{
    if (part.intDescriptor < 0) {
        return Status::IoError(Child(strName).NativePath() +
                               QStringLiteral(": nothing was written for it."));
    }
    // Some file systems report a failed write only when a descriptor of the file is closed:
    // closing a copy of it tells, while the file stays open and locked until it has its name.
    int intError = 0;
    if (objHeld->blnCloseMayFail) {
        const int intCopy = ::fcntl(part.intDescriptor, F_DUPFD_CLOEXEC, 0);
        if (intCopy < 0 || ::close(intCopy) != 0) {
            intError = errno;
        }
    }
    {
        const QByteArray bytPart = Encoded(part.strName);
        const QByteArray bytName = Encoded(strName);
        // Renamed, noted and forgotten in one step, so that a signal that ends the export finds
        // the file under the one name or the other.
        const std::unique_lock<std::mutex> objLock = EntryRegistry::Hold();
        if (intError == 0 && ::renameat(objHeld->intDescriptor, bytPart.constData(),
                                        objHeld->intDescriptor, bytName.constData()) != 0) {
            intError = errno;
        }
        if (intError == 0) {
            if (pNewName != nullptr) {
                EntryRegistry::Note(pNewName->Owner(), *this, bytName, part.objIdentity, false);
            }
            EntryRegistry::Forget(part.intKey);
        } else {
            EntryRegistry::Remove(part.intKey);
        }
    }
    ::close(part.intDescriptor);
    part.intDescriptor = -1;
    return intError == 0 ? Status::OK() : Failure(Child(strName), intError);
}

void OutputFolder::DropPart(PartFile& part) const
{
    if (part.intDescriptor < 0) {
        return;
    }
    {
        const std::unique_lock<std::mutex> objLock = EntryRegistry::Hold();
        EntryRegistry::Remove(part.intKey);
    }
    ::close(part.intDescriptor);
    part.intDescriptor = -1;
}

bool OutputFolder::RemoveEntry(const QByteArray& bytName, const EntryIdentity& objIdentity,
                               bool blnFolder) const
{
    struct statx info = {};
    if (!LookAt(objHeld->intDescriptor, bytName.constData(), AT_SYMLINK_NOFOLLOW, &info) ||
        (blnFolder ? !S_ISDIR(info.stx_mode) : S_ISDIR(info.stx_mode))) {
        return false;
    }
    // Taken as the entry's was: with the handle only when it has one, so that an identity taken
    // without one (its file system gave none) is never compared with one that has it.
    EntryIdentity objThere = IdentityOf(info);
    if (objIdentity.intHandleBytes != 0) {
        TakeHandle(objHeld->intDescriptor, bytName.constData(), &objThere);
    }
    if (objThere != objIdentity) {
        return false;
    }
    // The system removes a folder only when it is empty, and never follows a link to do it.
    return ::unlinkat(objHeld->intDescriptor, bytName.constData(), blnFolder ? AT_REMOVEDIR : 0) ==
           0;
}

bool OutputFolder::HoldsSameBytes(const QString& strName, QFile& objSource) const
{
    const int intDescriptor = ::openat(objHeld->intDescriptor, Encoded(strName).constData(),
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
