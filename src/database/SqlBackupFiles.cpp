#include "database/SqlBackupFiles.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include "database/RollbackJournal.h"

namespace {

// One open file of the layer: a database or its log, read-only. A database whose hot journal is
// played back keeps the journal's descriptor and the file as rolled back (owned; nullptr when
// there is none).
struct StoredFile
{
    sqlite3_file base;
    int intDescriptor;
    int intJournal;
    RolledBackFile* pRolledBack;
};

StoredFile* AsStored(sqlite3_file* pFile)
{
    return reinterpret_cast<StoredFile*>(pFile);
}

// SQLite's default layer as it was when this layer was registered: the files this layer gives
// SQLite room for are of its size, and it makes SQLite's temporary files and gives randomness,
// sleep and time, whatever layer is made the default later.
sqlite3_vfs* pDefaultLayer = nullptr;

sqlite3_vfs* Default()
{
    return pDefaultLayer;
}

int FileClose(sqlite3_file* pFile)
{
    StoredFile* pStored = AsStored(pFile);
    delete pStored->pRolledBack;
    if (pStored->intJournal >= 0) {
        ::close(pStored->intJournal);
    }
    ::close(pStored->intDescriptor);
    return SQLITE_OK;
}

int FileRead(sqlite3_file* pFile, void* pBuffer, int intAmount, sqlite3_int64 intOffset)
{
    auto* pBytes = static_cast<char*>(pBuffer);
    if (const RolledBackFile* pRolledBack = AsStored(pFile)->pRolledBack; pRolledBack != nullptr) {
        const qint64 intGot = pRolledBack->ReadAt(pBytes, intAmount, intOffset);
        return intGot < 0           ? SQLITE_IOERR_READ
               : intGot < intAmount ? SQLITE_IOERR_SHORT_READ
                                    : SQLITE_OK;
    }
    const auto intWanted = static_cast<size_t>(intAmount);
    size_t intGot = 0;
    while (intGot < intWanted) {
        const ssize_t intRead =
            ::pread(AsStored(pFile)->intDescriptor, pBytes + intGot, intWanted - intGot,
                    static_cast<off_t>(intOffset + static_cast<off_t>(intGot)));
        if (intRead < 0) {
            if (errno == EINTR) {
                continue;
            }
            return SQLITE_IOERR_READ;
        }
        if (intRead == 0) {
            break;
        }
        intGot += static_cast<size_t>(intRead);
    }
    if (intGot < intWanted) {
        // SQLite asks the bytes it misses to be zeros.
        std::memset(pBytes + intGot, 0, intWanted - intGot);
        return SQLITE_IOERR_SHORT_READ;
    }
    return SQLITE_OK;
}

int FileWrite(sqlite3_file*, const void*, int, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int FileTruncate(sqlite3_file*, sqlite3_int64)
{
    return SQLITE_READONLY;
}

int FileSync(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int FileSize(sqlite3_file* pFile, sqlite3_int64* pSize)
{
    if (const RolledBackFile* pRolledBack = AsStored(pFile)->pRolledBack; pRolledBack != nullptr) {
        *pSize = pRolledBack->Size();
        return SQLITE_OK;
    }
    struct stat info = {};
    if (::fstat(AsStored(pFile)->intDescriptor, &info) != 0) {
        return SQLITE_IOERR_FSTAT;
    }
    *pSize = info.st_size;
    return SQLITE_OK;
}

int FileLock(sqlite3_file*, int)
{
    return SQLITE_OK;
}

int FileCheckReservedLock(sqlite3_file*, int* pResult)
{
    *pResult = 0;
    return SQLITE_OK;
}

int FileControl(sqlite3_file*, int, void*)
{
    return SQLITE_NOTFOUND;
}

int FileSectorSize(sqlite3_file*)
{
    return 4096;
}

int FileDeviceCharacteristics(sqlite3_file*)
{
    return 0;
}

// Version 1: no shared memory and no memory mapping, so SQLite reads the log only in exclusive
// locking mode, with the log's index in its own memory.
const sqlite3_io_methods kStoredFileMethods = {
    .iVersion = 1,
    .xClose = FileClose,
    .xRead = FileRead,
    .xWrite = FileWrite,
    .xTruncate = FileTruncate,
    .xSync = FileSync,
    .xFileSize = FileSize,
    .xLock = FileLock,
    .xUnlock = FileLock,
    .xCheckReservedLock = FileCheckReservedLock,
    .xFileControl = FileControl,
    .xSectorSize = FileSectorSize,
    .xDeviceCharacteristics = FileDeviceCharacteristics,
    .xShmMap = nullptr,
    .xShmLock = nullptr,
    .xShmBarrier = nullptr,
    .xShmUnmap = nullptr,
    .xFetch = nullptr,
    .xUnfetch = nullptr,
};

bool EndsWith(const char* pText, const char* pEnd)
{
    const size_t intText = std::strlen(pText);
    const size_t intEnd = std::strlen(pEnd);
    return intText >= intEnd && std::strcmp(pText + intText - intEnd, pEnd) == 0;
}

// Opens the regular file at pPath for reading, never blocking on a FIFO and, with blnNoFollow,
// never through a link: its descriptor, or -1.
int OpenRegular(const char* pPath, bool blnNoFollow)
{
    int intDescriptor = -1;
    do {
        intDescriptor =
            ::open(pPath, O_RDONLY | O_CLOEXEC | O_NONBLOCK | (blnNoFollow ? O_NOFOLLOW : 0));
    } while (intDescriptor < 0 && errno == EINTR);
    if (intDescriptor < 0) {
        return -1;
    }
    struct stat info = {};
    if (::fstat(intDescriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(intDescriptor);
        return -1;
    }
    return intDescriptor;
}

// Plays back the journal that the database's URI names (kJournalParameter), if any, over the
// database file pStored has open: pStored then reads the file as rolled back. SQLITE_OK also when
// the journal is not played back; SQLITE_IOERR_READ when the journal cannot be opened or read, as
// SQLite then reads nothing of the database.
int PlayBackJournal(const char* pName, StoredFile* pStored)
{
    const char* pJournal = sqlite3_uri_parameter(pName, SqlBackupFiles::kJournalParameter);
    if (pJournal == nullptr) {
        return SQLITE_OK;
    }
    const int intJournal = pJournal[0] == '/' ? OpenRegular(pJournal, true) : -1;
    if (intJournal < 0) {
        return SQLITE_IOERR_READ;
    }
    std::unique_ptr<RolledBackFile> objRolledBack;
    switch (RolledBackFile::Read(pStored->intDescriptor, intJournal, &objRolledBack)) {
        case RolledBackFile::Playback::RolledBack:
            pStored->intJournal = intJournal;
            pStored->pRolledBack = objRolledBack.release();
            return SQLITE_OK;
        case RolledBackFile::Playback::None:
            ::close(intJournal);
            return SQLITE_OK;
        case RolledBackFile::Playback::Failed:
            break;
    }
    ::close(intJournal);
    return SQLITE_IOERR_READ;
}

int LayerOpen(sqlite3_vfs*, const char* pName, sqlite3_file* pFile, int intFlags, int* pOutFlags)
{
    pFile->pMethods = nullptr;
    if (pName == nullptr) {
        // A temporary file of SQLite's own, deleted when closed.
        sqlite3_vfs* pDefault = Default();
        return pDefault->xOpen(pDefault, pName, pFile, intFlags, pOutFlags);
    }
    const char* pPath = nullptr;
    if ((intFlags & SQLITE_OPEN_MAIN_DB) != 0) {
        pPath = pName;
    } else if ((intFlags & SQLITE_OPEN_WAL) != 0) {
        pPath =
            sqlite3_uri_parameter(sqlite3_filename_database(pName), SqlBackupFiles::kLogParameter);
    }
    if (pPath == nullptr || pPath[0] != '/') {
        return SQLITE_CANTOPEN;
    }
    // Never blocks on a FIFO; the log is never reached through a link.
    const int intDescriptor = OpenRegular(pPath, (intFlags & SQLITE_OPEN_WAL) != 0);
    if (intDescriptor < 0) {
        return SQLITE_CANTOPEN;
    }
    StoredFile* pStored = AsStored(pFile);
    pStored->intDescriptor = intDescriptor;
    pStored->intJournal = -1;
    pStored->pRolledBack = nullptr;
    if ((intFlags & SQLITE_OPEN_MAIN_DB) != 0) {
        if (const int intPlayback = PlayBackJournal(pName, pStored); intPlayback != SQLITE_OK) {
            ::close(intDescriptor);
            return intPlayback;
        }
    }
    pFile->pMethods = &kStoredFileMethods;
    if (pOutFlags != nullptr) {
        // A log opened read-only is never checkpointed nor reset.
        *pOutFlags =
            (intFlags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    return SQLITE_OK;
}

int LayerDelete(sqlite3_vfs*, const char*, int)
{
    // Nothing of a backup is ever deleted.
    return SQLITE_OK;
}

int LayerAccess(sqlite3_vfs*, const char* pName, int intFlags, int* pResult)
{
    // The log is there; no journal and no shared-memory file are.
    *pResult = intFlags == SQLITE_ACCESS_EXISTS && EndsWith(pName, "-wal") ? 1 : 0;
    return SQLITE_OK;
}

int LayerFullPathname(sqlite3_vfs*, const char* pName, int intOut, char* pOut)
{
    if (pName[0] != '/' || std::strlen(pName) >= static_cast<size_t>(intOut)) {
        return SQLITE_CANTOPEN;
    }
    sqlite3_snprintf(intOut, pOut, "%s", pName);
    return SQLITE_OK;
}

int LayerRandomness(sqlite3_vfs*, int intBytes, char* pOut)
{
    sqlite3_vfs* pDefault = Default();
    return pDefault->xRandomness(pDefault, intBytes, pOut);
}

int LayerSleep(sqlite3_vfs*, int intMicroseconds)
{
    sqlite3_vfs* pDefault = Default();
    return pDefault->xSleep(pDefault, intMicroseconds);
}

int LayerCurrentTime(sqlite3_vfs*, double* pNow)
{
    sqlite3_vfs* pDefault = Default();
    return pDefault->xCurrentTime(pDefault, pNow);
}

int LayerGetLastError(sqlite3_vfs*, int intBytes, char* pOut)
{
    sqlite3_vfs* pDefault = Default();
    return pDefault->xGetLastError != nullptr ? pDefault->xGetLastError(pDefault, intBytes, pOut)
                                              : 0;
}

int LayerCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* pNow)
{
    sqlite3_vfs* pDefault = Default();
    if (pDefault->iVersion >= 2 && pDefault->xCurrentTimeInt64 != nullptr) {
        return pDefault->xCurrentTimeInt64(pDefault, pNow);
    }
    double dblNow = 0;
    const int intResult = pDefault->xCurrentTime(pDefault, &dblNow);
    *pNow = static_cast<sqlite3_int64>(dblNow * 86400000.0);
    return intResult;
}

constexpr int kLongestPath = 4096;

sqlite3_vfs* Register()
{
    sqlite3_vfs* pDefault = sqlite3_vfs_find(nullptr);
    if (pDefault == nullptr) {
        return nullptr;
    }
    pDefaultLayer = pDefault;
    static sqlite3_vfs objLayer = {};
    objLayer.iVersion = 2;
    objLayer.szOsFile = std::max(pDefault->szOsFile, static_cast<int>(sizeof(StoredFile)));
    objLayer.mxPathname = kLongestPath;
    objLayer.zName = "calvenor-backup-files";
    objLayer.xOpen = LayerOpen;
    objLayer.xDelete = LayerDelete;
    objLayer.xAccess = LayerAccess;
    objLayer.xFullPathname = LayerFullPathname;
    objLayer.xRandomness = LayerRandomness;
    objLayer.xSleep = LayerSleep;
    objLayer.xCurrentTime = LayerCurrentTime;
    objLayer.xGetLastError = LayerGetLastError;
    objLayer.xCurrentTimeInt64 = LayerCurrentTimeInt64;
    if (sqlite3_vfs_register(&objLayer, 0) != SQLITE_OK) {
        return nullptr;
    }
    return &objLayer;
}

// The file of the layer that db reads as its main database file (or, with blnLog, as its log);
// nullptr when it reads no such file through the layer.
const StoredFile* Stored(sqlite3* db, bool blnLog)
{
    sqlite3_file* pFile = nullptr;
    if (sqlite3_file_control(db, "main",
                             blnLog ? SQLITE_FCNTL_JOURNAL_POINTER : SQLITE_FCNTL_FILE_POINTER,
                             &pFile) != SQLITE_OK ||
        pFile == nullptr || pFile->pMethods != &kStoredFileMethods) {
        return nullptr;
    }
    return AsStored(pFile);
}

}  // namespace

const char* SqlBackupFiles::VfsName()
{
    static sqlite3_vfs* pLayer = Register();
    return pLayer != nullptr ? pLayer->zName : nullptr;
}

int SqlBackupFiles::OpenDescriptor(sqlite3* db, bool blnLog)
{
    const StoredFile* pStored = Stored(db, blnLog);
    return pStored != nullptr ? pStored->intDescriptor : -1;
}

const RolledBackFile* SqlBackupFiles::RolledBack(sqlite3* db)
{
    const StoredFile* pStored = Stored(db, false);
    return pStored != nullptr ? pStored->pRolledBack : nullptr;
}
