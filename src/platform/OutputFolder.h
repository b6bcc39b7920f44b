#pragma once

#include <QString>
#include <array>
#include <memory>
#include <optional>

#include "platform/FileItem.h"
#include "platform/Status.h"

class NewFiles;
class QFile;

// The identity of an entry of the file system. The entry keeps it when it is renamed; another
// entry put under its name since has another, even one that the file system gave the entry's freed
// inode number (ext4 gives it to the next file made in the folder at once, and stamps both with the
// same birth time when they are made within one tick of its clock, a few milliseconds).
//
// It holds the file handle that the file system gives the entry (name_to_handle_at), where it gives
// one: those that can be shared over NFS do (ext2, ext3 and ext4, XFS, btrfs, tmpfs, F2FS, ...).
// A handle names one file for as long as the file system lives and is never given to another:
// ext4, XFS, btrfs and tmpfs put in it the inode's generation, which changes whenever the inode
// number goes to a new file. There, equal identities are the same file. Where the file system gives
// no handle (overlayfs as containers mount it, many FUSE file systems, most SMB mounts) or one
// longer than kHandleBytes, the identity is the device, the inode and, where the file system keeps
// one, the birth time: a file made again under the name within the same tick of the clock that
// stamps birth times may share it. An identity with a handle never equals one without.
struct EntryIdentity
{
    // The most bytes of a handle kept (the most that name_to_handle_at gives, MAX_HANDLE_SZ).
    static constexpr quint32 kHandleBytes = 128;

    quint64 intDevice = 0;
    quint64 intInode = 0;
    // Seconds and nanoseconds since 1970-01-01 00:00 UTC; both 0 where no birth time is kept.
    qint64 intBornSeconds = 0;
    quint32 intBornNanoseconds = 0;
    // The file handle: its type and its first intHandleBytes bytes; intHandleBytes is 0, and the
    // rest zeros, when the file system gave none.
    qint32 intHandleType = 0;
    quint32 intHandleBytes = 0;
    std::array<unsigned char, kHandleBytes> bytHandle{};

    friend bool operator==(const EntryIdentity&, const EntryIdentity&) = default;
};

// A folder that an export writes into, held open from the moment it is opened: every entry that
// is made, replaced or looked at in it is named relative to the open folder, so that nothing put
// on its path afterwards (a symbolic link to somewhere else, say) changes where the files go.
// Copies of an OutputFolder share the open folder, which is closed when the last copy goes.
//
// Messages of failures name the entry by its full path and give the system's reason (strerror of
// the call that failed: "No space left on device", "Permission denied", ...).
//
// The hidden part files of the folder are held (an advisory lock, flock) by whoever writes them:
// the first part file made in a folder opened here first takes away the part files of its name
// form that nobody holds, those of an export that was killed outright (SIGKILL, a power loss)
// while it wrote into the folder: regular files only, and only those of the user the process runs
// as (its effective user: a folder that all may write into may hold another user's), each opened
// for reading; nothing else of such a name is opened. The part files of a running export, in this
// process or another, are never touched.
class OutputFolder
{
  public:
    // What the entry under a name inside the folder is, taken itself: a symbolic link is not
    // followed.
    enum class Entry { None, File, Folder, Link, Other };

    // A new hidden file made by CreatePart: its open descriptor, which holds the file's lock (the
    // caller ends it with PutPartInPlace or DropPart), its name inside the folder and its identity
    // (with the file system's handle where it gives one), and the key under which EntryRegistry
    // knows it.
    struct PartFile
    {
        int intDescriptor = -1;
        QString strName;
        EntryIdentity objIdentity;
        quint64 intKey = 0;
    };

    // Opens the folder that the user chose. Its path may lead through symbolic links (the user
    // picked it), but must end at a folder. Nothing, with *status IoError saying why, when it
    // cannot be opened.
    static std::optional<OutputFolder> Open(const FileItem& objFolder, Status* status);

    // Opens the folder strName (one path component) directly inside this one, never through a
    // symbolic link; with blnCreate it is made first when nothing has the name, and then noted in
    // pMadeBy when given (an export that ends without its output takes it away again when it is
    // empty). Nothing, with *status IoError saying why, when the name holds anything but a folder
    // (a link, even one to a folder; a file) or the folder cannot be made or opened.
    std::optional<OutputFolder> OpenSubfolder(const QString& strName, bool blnCreate,
                                              Status* status, NewFiles* pMadeBy = nullptr) const;

    // What is under strName (one path component) in the folder; None when nothing is.
    Entry EntryAt(const QString& strName) const;

    // The folder as a file-system item, for messages and for the banner.
    const FileItem& Item() const { return objItem; }

    // The item of the entry strName inside the folder.
    FileItem Child(const QString& strName) const { return objItem.Child(strName); }

    // Creates a new hidden file in the folder (".calvenor-" and 16 random hexadecimal digits,
    // ending ".part"), exclusively (an entry that happens to have the name is never touched), open
    // for writing and locked, with the usual mode (0666 less the umask), and notes it in
    // EntryRegistry. strFor names the file it will become, for the message of a failure. Nothing,
    // with *status IoError giving the system's reason, when it cannot be made; a file it made but
    // cannot use (another holds it, its identity cannot be taken) is removed again while its name
    // holds it. Another name is tried when the one taken is there already, held by another, or
    // taken away before it was locked; the reason is then the last of these.
    std::optional<PartFile> CreatePart(const QString& strFor, Status* status) const;

    // Closes the part file (a failure that the file system reports only then fails the whole) and
    // gives it the name strName in one step: an entry of that name is replaced itself (a symbolic
    // link by the file, nothing is written where it pointed); a folder there is not replaced. When
    // pNewName is given, the file under its name is noted there, in the same step. On failure the
    // part file is removed and IoError names strName and the reason. The part is over either way.
    Status PutPartInPlace(PartFile& part, const QString& strName,
                          NewFiles* pNewName = nullptr) const;

    // Removes the part file, while its name still holds it, and closes it. Harmless for a part
    // that is over.
    void DropPart(PartFile& part) const;

    // Removes the entry bytName (its name as the file system takes it), a folder when blnFolder,
    // only while it is the entry of objIdentity (its handle taken again when objIdentity has one,
    // which costs a call more) and not reached through a link; a folder only when it is empty.
    // True when it was removed.
    bool RemoveEntry(const QByteArray& bytName, const EntryIdentity& objIdentity,
                     bool blnFolder) const;

    // True when strName is a regular file of the folder (not reached through a link) that holds
    // exactly the bytes of objSource, read from its start; false otherwise and when either cannot
    // be read. objSource is read to its end.
    bool HoldsSameBytes(const QString& strName, QFile& objSource) const;

  private:
    struct Held;

    OutputFolder(std::shared_ptr<Held> objHeld, FileItem objItem);

    // Takes away the hidden part files that nobody holds, once per opened folder.
    void SweepPartsOnce() const;

    // The open folder, closed with the last copy.
    std::shared_ptr<Held> objHeld;
    FileItem objItem;
};

// strStem + strSuffix (an extension with its dot, say), cut at whole characters (never inside a
// surrogate pair, so never inside a UTF-8 sequence) so that the whole takes at most intMaxBytes
// bytes of UTF-8 (255 by default: the longest file name common file systems take). The stem is cut
// from its end; a suffix of more than half of intMaxBytes is first cut to what the stem leaves of
// intMaxBytes, but never below half of it.
QString fncFitFileName(const QString& strStem, const QString& strSuffix,
                       qsizetype intMaxBytes = 255);
