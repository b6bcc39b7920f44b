#include "database/DatabaseBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <utility>

#include "database/DatabaseFormat.h"
#include "database/PositionalRead.h"
#include "database/RollbackJournal.h"

namespace {

// What a database file begins with.
constexpr char kDatabaseMagic[] = "SQLite format 3";
constexpr qint64 kDatabaseHeaderBytes = 100;

// A write-ahead log: its header, the header of each of its frames, and the two values of its magic
// number (the last bit tells the byte order of its checksums).
constexpr qint64 kLogHeaderBytes = 32;
constexpr qint64 kFrameHeaderBytes = 24;
constexpr quint32 kLogMagic = 0x377f0682;
constexpr quint32 kLogVersion = 3007000;

// The running checksum of a log, over a whole number of 8-byte pieces, each two 32-bit words in
// the byte order the log's magic number gives.
struct LogChecksum
{
    bool blnBigEndian = false;
    quint32 intFirst = 0;
    quint32 intSecond = 0;

    void Add(const char* pBytes, qint64 intBytes)
    {
        quint32 s1 = intFirst;
        quint32 s2 = intSecond;
        const char* pEnd = pBytes + intBytes;
        if (blnBigEndian) {
            for (; pBytes < pEnd; pBytes += 8) {
                s1 += qFromBigEndian<quint32>(pBytes) + s2;
                s2 += qFromBigEndian<quint32>(pBytes + 4) + s1;
            }
        } else {
            for (; pBytes < pEnd; pBytes += 8) {
                s1 += qFromLittleEndian<quint32>(pBytes) + s2;
                s2 += qFromLittleEndian<quint32>(pBytes + 4) + s1;
            }
        }
        intFirst = s1;
        intSecond = s2;
    }

    // True when the two words at pStored (big-endian, as the log keeps them) are the sum.
    bool Matches(const char* pStored) const
    {
        return fncBigEndian32(pStored) == intFirst && fncBigEndian32(pStored + 4) == intSecond;
    }
};

// What SQLite applies of a log: the end of its last commit frame (0 when it applies none), and the
// size of the pages its frames hold.
struct AppliedLog
{
    qint64 intEnd = 0;
    qint64 intPageSize = 0;
};

AppliedLog AppliedLogEnd(int intDescriptor, qint64 intLength)
{
    std::array<char, static_cast<size_t>(kLogHeaderBytes)> bytHeader = {};
    if (intLength < kLogHeaderBytes ||
        fncReadAt(intDescriptor, bytHeader.data(), kLogHeaderBytes, 0) != kLogHeaderBytes) {
        return {};
    }
    const char* pHeader = bytHeader.data();
    const quint32 intMagic = fncBigEndian32(pHeader);
    const quint32 intPageSize = fncBigEndian32(pHeader + 8);
    if ((intMagic & ~quint32{1}) != kLogMagic || fncBigEndian32(pHeader + 4) != kLogVersion ||
        !fncValidPageSize(intPageSize)) {
        return {};
    }
    LogChecksum sum;
    sum.blnBigEndian = (intMagic & 1) != 0;
    sum.Add(pHeader, 24);
    if (!sum.Matches(pHeader + 24)) {
        return {};
    }
    const qint64 intFrameBytes = kFrameHeaderBytes + intPageSize;
    const qint64 intFrames = (intLength - kLogHeaderBytes) / intFrameBytes;
    const qint64 intFramesPerChunk = std::max<qint64>(1, kReadChunkBytes / intFrameBytes);
    QByteArray bytChunk(intFramesPerChunk * intFrameBytes, '\0');
    qint64 intLastCommit = 0;
    for (qint64 intFirst = 0; intFirst < intFrames; intFirst += intFramesPerChunk) {
        const qint64 intWanted = std::min(intFramesPerChunk, intFrames - intFirst) * intFrameBytes;
        const qint64 intRead = fncReadAt(intDescriptor, bytChunk.data(), intWanted,
                                         kLogHeaderBytes + intFirst * intFrameBytes);
        for (qint64 intAt = 0; intAt + intFrameBytes <= intRead; intAt += intFrameBytes) {
            const char* pFrame = bytChunk.constData() + intAt;
            // A frame belongs to the log when it has a page number, the header's salts and the
            // running checksum of everything before it and its own first 8 bytes and page.
            if (fncBigEndian32(pFrame) == 0 || std::memcmp(pFrame + 8, pHeader + 16, 8) != 0) {
                return {intLastCommit, intPageSize};
            }
            sum.Add(pFrame, 8);
            sum.Add(pFrame + kFrameHeaderBytes, intPageSize);
            if (!sum.Matches(pFrame + 16)) {
                return {intLastCommit, intPageSize};
            }
            // A frame that gives the size of the database after it ends a transaction.
            if (fncBigEndian32(pFrame + 4) != 0) {
                intLastCommit =
                    kLogHeaderBytes + (intFirst + intAt / intFrameBytes + 1) * intFrameBytes;
            }
        }
        if (intRead < intWanted) {
            break;
        }
    }
    return {intLastCommit, intPageSize};
}

// What SQLite reads of a database file of intLength bytes whose first bytes are bytHeader: as
// far as the pages its header counts when the count is valid (SQLite takes it only when the file's
// change counter is the one the count was written with), else the whole file; and the size of its
// pages, 0 when the header gives no valid one (the file is then no database).
struct HeaderPages
{
    qint64 intEnd = 0;
    qint64 intPageSize = 0;
};

HeaderPages PagesOfHeader(
    const std::array<char, static_cast<size_t>(kDatabaseHeaderBytes)>& bytHeader, qint64 intLength)
{
    HeaderPages pages{intLength, 0};
    if (std::memcmp(bytHeader.data(), kDatabaseMagic, sizeof kDatabaseMagic) != 0) {
        return pages;
    }
    const char* pHeader = bytHeader.data();
    const quint32 intSize = fncStoredPageSize(pHeader);
    const quint32 intPages = fncBigEndian32(pHeader + 28);
    const bool blnCountValid = intPages != 0 && std::memcmp(pHeader + 24, pHeader + 92, 4) == 0;
    if (intSize != 0) {
        pages.intPageSize = intSize;
        if (blnCountValid) {
            pages.intEnd = std::min<qint64>(intLength, qint64{intPages} * intSize);
        }
    }
    return pages;
}

// A log file as it stands: which file, and its length and times.
struct LogState
{
    quint64 intDevice = 0;
    quint64 intInode = 0;
    qint64 intLength = 0;
    qint64 intModified = 0;
    qint64 intModifiedNs = 0;
    qint64 intChanged = 0;
    qint64 intChangedNs = 0;

    friend bool operator==(const LogState&, const LogState&) = default;
};

// What the file holds of its bytes from intStart to intEnd, which are cut into pieces as SQLite
// reads them: intOrigin bytes first (none when 0), then pieces of intPiece bytes each, the last one
// as far as intEnd.
struct Held
{
    qint64 intData = 0;    // the bytes of the file's data
    qint64 intPieces = 0;  // the bytes of the pieces that hold at least one byte of data
};

// Walks the file's data from intStart to intEnd once, from one stretch of data to the next
// (lseek's SEEK_DATA and SEEK_HOLE): a piece that a stretch touches counts whole, once, as far as
// intEnd. intStart is where a piece begins, intEnd at most the file's length, intPiece at least 1.
Held ScanHeld(int intDescriptor, qint64 intStart, qint64 intEnd, qint64 intOrigin, qint64 intPiece)
{
    // The piece that holds the byte at intAt (-1 for the first intOrigin bytes), where it begins,
    // and where it ends.
    const auto fncPiece = [intOrigin, intPiece](qint64 intAt) {
        return intAt < intOrigin ? qint64{-1} : (intAt - intOrigin) / intPiece;
    };
    const auto fncStart = [intOrigin, intPiece](qint64 intIndex) {
        return intIndex < 0 ? 0 : intOrigin + intIndex * intPiece;
    };
    const auto fncEnd = [intOrigin, intPiece, intEnd](qint64 intIndex) {
        return std::min(intIndex < 0 ? intOrigin : intOrigin + (intIndex + 1) * intPiece, intEnd);
    };
    Held held;
    // The last piece counted: the next stretch may begin in it.
    qint64 intCounted = -2;
    const auto fncAddData = [&](qint64 intFrom, qint64 intTo) {
        held.intData += intTo - intFrom;
        const qint64 intFirst = std::max(fncPiece(intFrom), intCounted + 1);
        const qint64 intLast = fncPiece(intTo - 1);
        if (intFirst <= intLast) {
            // Pieces follow each other without a gap: together they run from the start of the
            // first to the end of the last.
            held.intPieces += fncEnd(intLast) - fncStart(intFirst);
            intCounted = intLast;
        }
    };
    qint64 intFrom = intStart;
    while (intFrom < intEnd) {
        const off_t intDataAt = ::lseek(intDescriptor, static_cast<off_t>(intFrom), SEEK_DATA);
        if (intDataAt < 0) {
            // ENXIO: no data after intFrom. Any other error: the file system cannot tell, and
            // all the rest counts as data.
            if (errno != ENXIO) {
                fncAddData(intFrom, intEnd);
            }
            break;
        }
        if (intDataAt >= intEnd) {
            break;
        }
        off_t intHoleAt = ::lseek(intDescriptor, intDataAt, SEEK_HOLE);
        if (intHoleAt < 0 || intHoleAt <= intDataAt) {
            intHoleAt = static_cast<off_t>(intEnd);
        }
        const qint64 intDataEnd = std::min<qint64>(intHoleAt, intEnd);
        fncAddData(intDataAt, intDataEnd);
        intFrom = intDataEnd;
    }
    return held;
}

// The length of the file, or -1 when it cannot be told.
qint64 FileLength(int intDescriptor)
{
    struct stat info = {};
    return ::fstat(intDescriptor, &info) == 0 ? static_cast<qint64>(info.st_size) : -1;
}

}  // namespace

qint64 fncHeldBytes(int intDescriptor, qint64 intEnd)
{
    if (intEnd <= 0) {
        return 0;
    }
    const qint64 intLength = FileLength(intDescriptor);
    return intLength > 0 ? ScanHeld(intDescriptor, 0, std::min(intEnd, intLength), 0, 1).intData
                         : 0;
}

ReadBytes fncDatabaseFileBytes(int intDescriptor)
{
    const qint64 intLength = FileLength(intDescriptor);
    if (intLength < 0) {
        return {};
    }
    std::array<char, static_cast<size_t>(kDatabaseHeaderBytes)> bytHeader = {};
    const HeaderPages pages =
        fncReadAt(intDescriptor, bytHeader.data(), kDatabaseHeaderBytes, 0) == kDatabaseHeaderBytes
            ? PagesOfHeader(bytHeader, intLength)
            : HeaderPages{intLength, 0};
    // A file of no valid page size is no database: its bytes count one by one.
    const Held held =
        ScanHeld(intDescriptor, 0, pages.intEnd, 0, std::max<qint64>(pages.intPageSize, 1));
    return {pages.intEnd, held.intData, held.intPieces, pages.intPageSize};
}

ReadBytes fncLogFileBytes(int intDescriptor)
{
    struct stat info = {};
    if (::fstat(intDescriptor, &info) != 0) {
        return {};
    }
    // The counts of a profile read one log several times (every message count opens the
    // messages database with it), and a log of hundreds of MB takes a fraction of a second to
    // check: a log that has not changed since (its size and times the same) is checked once.
    const LogState state{
        static_cast<quint64>(info.st_dev),         static_cast<quint64>(info.st_ino),
        static_cast<qint64>(info.st_size),         static_cast<qint64>(info.st_mtim.tv_sec),
        static_cast<qint64>(info.st_mtim.tv_nsec), static_cast<qint64>(info.st_ctim.tv_sec),
        static_cast<qint64>(info.st_ctim.tv_nsec)};
    static std::mutex mtxChecked;
    static std::array<std::pair<LogState, AppliedLog>, 8> clsChecked = {};
    static size_t intNext = 0;
    std::optional<AppliedLog> objApplied;
    {
        const std::lock_guard<std::mutex> objLock(mtxChecked);
        for (const auto& [objState, objChecked] : clsChecked) {
            if (objState == state && objState.intLength > 0) {
                objApplied = objChecked;
            }
        }
    }
    if (!objApplied.has_value()) {
        objApplied = AppliedLogEnd(intDescriptor, info.st_size);
        const std::lock_guard<std::mutex> objLock(mtxChecked);
        clsChecked.at(intNext) = {state, *objApplied};
        intNext = (intNext + 1) % clsChecked.size();
    }
    if (objApplied->intEnd <= 0) {
        return {};
    }
    // The log's header, then its frames: each a frame header and a page.
    const Held held = ScanHeld(intDescriptor, 0, objApplied->intEnd, kLogHeaderBytes,
                               kFrameHeaderBytes + objApplied->intPageSize);
    return {objApplied->intEnd, held.intData, held.intPieces, objApplied->intPageSize};
}

qint64 fncLongestValue(const ReadBytes& objFile, const ReadBytes& objLog)
{
    const qint64 intPaged =
        objFile.intPaged + objLog.intPaged + std::max(objFile.intPageSize, objLog.intPageSize);
    return std::min(objFile.intRead + objLog.intRead, intPaged);
}

ReadBytes fncRolledBackFileBytes(const RolledBackFile& file)
{
    std::array<char, static_cast<size_t>(kDatabaseHeaderBytes)> bytHeader = {};
    const HeaderPages pages =
        file.ReadAt(bytHeader.data(), kDatabaseHeaderBytes, 0) == kDatabaseHeaderBytes
            ? PagesOfHeader(bytHeader, file.Size())
            : HeaderPages{file.Size(), 0};
    const qint64 intPageSize = file.PageSize();
    ReadBytes objBytes{pages.intEnd, 0, 0, pages.intPageSize};
    // The file's own bytes from intFrom to intTo (which the journal does not replace), as far as
    // the file reaches.
    const int intDescriptor = file.DatabaseDescriptor();
    const qint64 intFileEnd =
        std::min(pages.intEnd, std::max<qint64>(FileLength(intDescriptor), 0));
    const auto fncAddFile = [&](qint64 intFrom, qint64 intTo) {
        intTo = std::min(intTo, intFileEnd);
        if (intFrom < intTo) {
            const Held held = ScanHeld(intDescriptor, intFrom, intTo, 0, intPageSize);
            objBytes.intHeld += held.intData;
            objBytes.intPaged += held.intPieces;
        }
    };
    // The pages of the journal hold their data whole (each record begins with its page number),
    // as far as SQLite reads; the file's bytes between them count as the file holds them.
    qint64 intFrom = 0;
    for (const RolledBackFile::JournalPage& page : file.JournalPages()) {
        const qint64 intStart = (qint64{page.intPage} - 1) * intPageSize;
        if (intStart >= pages.intEnd) {
            break;
        }
        const qint64 intEnd = std::min(intStart + intPageSize, pages.intEnd);
        fncAddFile(intFrom, intStart);
        objBytes.intHeld += intEnd - intStart;
        objBytes.intPaged += intEnd - intStart;
        intFrom = intEnd;
    }
    fncAddFile(intFrom, pages.intEnd);
    return objBytes;
}
