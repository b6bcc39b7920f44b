#include "platform/DatabaseBytes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>

#include "platform/RollbackJournal.h"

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

// The frames of a log read at a time.
constexpr qint64 kChunkBytes = qint64{1} << 20;

// Reads up to intBytes bytes at intOffset into pBuffer; the bytes read (fewer at the end of the
// file or on an error).
qint64 ReadAt(int intDescriptor, char* pBuffer, qint64 intBytes, qint64 intOffset)
{
    qint64 intDone = 0;
    while (intDone < intBytes) {
        const ssize_t intRead =
            ::pread(intDescriptor, pBuffer + intDone, static_cast<size_t>(intBytes - intDone),
                    static_cast<off_t>(intOffset + intDone));
        if (intRead < 0 && errno == EINTR) {
            continue;
        }
        if (intRead <= 0) {
            break;
        }
        intDone += intRead;
    }
    return intDone;
}

quint32 BigEndian32(const char* pBytes)
{
    return qFromBigEndian<quint32>(pBytes);
}

bool ValidPageSize(quint32 intPageSize)
{
    return intPageSize >= 512 && intPageSize <= 65536 && (intPageSize & (intPageSize - 1)) == 0;
}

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
        return BigEndian32(pStored) == intFirst && BigEndian32(pStored + 4) == intSecond;
    }
};

// The end of the last commit frame that SQLite applies of the log, or 0 when it applies none.
qint64 AppliedLogEnd(int intDescriptor, qint64 intLength)
{
    std::array<char, static_cast<size_t>(kLogHeaderBytes)> bytHeader = {};
    if (intLength < kLogHeaderBytes ||
        ReadAt(intDescriptor, bytHeader.data(), kLogHeaderBytes, 0) != kLogHeaderBytes) {
        return 0;
    }
    const char* pHeader = bytHeader.data();
    const quint32 intMagic = BigEndian32(pHeader);
    const quint32 intPageSize = BigEndian32(pHeader + 8);
    if ((intMagic & ~quint32{1}) != kLogMagic || BigEndian32(pHeader + 4) != kLogVersion ||
        !ValidPageSize(intPageSize)) {
        return 0;
    }
    LogChecksum sum;
    sum.blnBigEndian = (intMagic & 1) != 0;
    sum.Add(pHeader, 24);
    if (!sum.Matches(pHeader + 24)) {
        return 0;
    }
    const qint64 intFrameBytes = kFrameHeaderBytes + intPageSize;
    const qint64 intFrames = (intLength - kLogHeaderBytes) / intFrameBytes;
    const qint64 intFramesPerChunk = std::max<qint64>(1, kChunkBytes / intFrameBytes);
    QByteArray bytChunk(intFramesPerChunk * intFrameBytes, '\0');
    qint64 intLastCommit = 0;
    for (qint64 intFirst = 0; intFirst < intFrames; intFirst += intFramesPerChunk) {
        const qint64 intWanted = std::min(intFramesPerChunk, intFrames - intFirst) * intFrameBytes;
        const qint64 intRead = ReadAt(intDescriptor, bytChunk.data(), intWanted,
                                      kLogHeaderBytes + intFirst * intFrameBytes);
        for (qint64 intAt = 0; intAt + intFrameBytes <= intRead; intAt += intFrameBytes) {
            const char* pFrame = bytChunk.constData() + intAt;
            // A frame belongs to the log when it has a page number, the header's salts and the
            // running checksum of everything before it and its own first 8 bytes and page.
            if (BigEndian32(pFrame) == 0 || std::memcmp(pFrame + 8, pHeader + 16, 8) != 0) {
                return intLastCommit;
            }
            sum.Add(pFrame, 8);
            sum.Add(pFrame + kFrameHeaderBytes, intPageSize);
            if (!sum.Matches(pFrame + 16)) {
                return intLastCommit;
            }
            // A frame that gives the size of the database after it ends a transaction.
            if (BigEndian32(pFrame + 4) != 0) {
                intLastCommit =
                    kLogHeaderBytes + (intFirst + intAt / intFrameBytes + 1) * intFrameBytes;
            }
        }
        if (intRead < intWanted) {
            break;
        }
    }
    return intLastCommit;
}

// The end of the pages that a database header counts, as fncDatabaseFileBytes takes it, for a file
// of intLength bytes whose first bytes are bytHeader.
qint64 CountedEnd(const std::array<char, static_cast<size_t>(kDatabaseHeaderBytes)>& bytHeader,
                  qint64 intLength)
{
    if (std::memcmp(bytHeader.data(), kDatabaseMagic, sizeof kDatabaseMagic) != 0) {
        return intLength;
    }
    const char* pHeader = bytHeader.data();
    const quint32 intStoredSize = qFromBigEndian<quint16>(pHeader + 16);
    const quint32 intPageSize = intStoredSize == 1 ? 65536 : intStoredSize;
    const quint32 intPages = BigEndian32(pHeader + 28);
    const bool blnCountValid = intPages != 0 && std::memcmp(pHeader + 24, pHeader + 92, 4) == 0;
    return ValidPageSize(intPageSize) && blnCountValid
               ? std::min<qint64>(intLength, qint64{intPages} * intPageSize)
               : intLength;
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

}  // namespace

qint64 fncHeldBytes(int intDescriptor, qint64 intEnd)
{
    struct stat info = {};
    if (intEnd <= 0 || ::fstat(intDescriptor, &info) != 0) {
        return 0;
    }
    const qint64 intUpTo = std::min<qint64>(intEnd, info.st_size);
    qint64 intData = 0;
    qint64 intFrom = 0;
    while (intFrom < intUpTo) {
        const off_t intDataAt = ::lseek(intDescriptor, static_cast<off_t>(intFrom), SEEK_DATA);
        if (intDataAt < 0) {
            // ENXIO: no data after intFrom. Any other error: the file system cannot tell, and
            // all the rest counts as data.
            if (errno != ENXIO) {
                intData += intUpTo - intFrom;
            }
            break;
        }
        if (intDataAt >= intUpTo) {
            break;
        }
        off_t intHoleAt = ::lseek(intDescriptor, intDataAt, SEEK_HOLE);
        if (intHoleAt < 0 || intHoleAt <= intDataAt) {
            intHoleAt = static_cast<off_t>(intUpTo);
        }
        const qint64 intDataEnd = std::min<qint64>(intHoleAt, intUpTo);
        intData += intDataEnd - intDataAt;
        intFrom = intDataEnd;
    }
    return intData;
}

ReadBytes fncDatabaseFileBytes(int intDescriptor)
{
    struct stat info = {};
    if (::fstat(intDescriptor, &info) != 0) {
        return {};
    }
    qint64 intEnd = info.st_size;
    std::array<char, static_cast<size_t>(kDatabaseHeaderBytes)> bytHeader = {};
    if (ReadAt(intDescriptor, bytHeader.data(), kDatabaseHeaderBytes, 0) == kDatabaseHeaderBytes &&
        std::memcmp(bytHeader.data(), kDatabaseMagic, sizeof kDatabaseMagic) == 0) {
        const char* pHeader = bytHeader.data();
        const quint32 intStoredSize = qFromBigEndian<quint16>(pHeader + 16);
        // The page size 65536 is kept as 1.
        const quint32 intPageSize = intStoredSize == 1 ? 65536 : intStoredSize;
        const quint32 intPages = BigEndian32(pHeader + 28);
        // SQLite takes the count only when the file's change counter is the one the count was
        // written with.
        const bool blnCountValid = intPages != 0 && std::memcmp(pHeader + 24, pHeader + 92, 4) == 0;
        if (ValidPageSize(intPageSize) && blnCountValid) {
            intEnd = std::min<qint64>(intEnd, qint64{intPages} * intPageSize);
        }
    }
    return {intEnd, fncHeldBytes(intDescriptor, intEnd)};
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
    static std::array<std::pair<LogState, qint64>, 8> clsChecked = {};
    static size_t intNext = 0;
    qint64 intEnd = -1;
    {
        const std::lock_guard<std::mutex> objLock(mtxChecked);
        for (const auto& [objState, intChecked] : clsChecked) {
            if (objState == state && objState.intLength > 0) {
                intEnd = intChecked;
            }
        }
    }
    if (intEnd < 0) {
        intEnd = AppliedLogEnd(intDescriptor, info.st_size);
        const std::lock_guard<std::mutex> objLock(mtxChecked);
        clsChecked.at(intNext) = {state, intEnd};
        intNext = (intNext + 1) % clsChecked.size();
    }
    return {intEnd, fncHeldBytes(intDescriptor, intEnd)};
}

ReadBytes fncRolledBackFileBytes(const RolledBackFile& file)
{
    std::array<char, static_cast<size_t>(kDatabaseHeaderBytes)> bytHeader = {};
    const qint64 intEnd =
        file.ReadAt(bytHeader.data(), kDatabaseHeaderBytes, 0) == kDatabaseHeaderBytes
            ? CountedEnd(bytHeader, file.Size())
            : file.Size();
    // The pages of the journal, each whole as far as SQLite reads.
    const qint64 intPageSize = file.PageSize();
    const std::vector<RolledBackFile::JournalPage>& clsPages = file.JournalPages();
    qint64 intHeld = 0;
    for (const RolledBackFile::JournalPage& page : clsPages) {
        const qint64 intStart = (qint64{page.intPage} - 1) * intPageSize;
        intHeld += std::clamp<qint64>(intEnd - intStart, 0, intPageSize);
    }
    // The data of the database file before intEnd, but for the pages the journal replaces: each
    // stretch of data, less the pages of the journal it meets (both in the order of the file).
    struct stat info = {};
    const int intDescriptor = file.DatabaseDescriptor();
    if (::fstat(intDescriptor, &info) != 0) {
        return {intEnd, intHeld};
    }
    const qint64 intUpTo = std::min<qint64>(intEnd, info.st_size);
    auto itPage = clsPages.cbegin();
    qint64 intFrom = 0;
    while (intFrom < intUpTo) {
        const off_t intDataAt = ::lseek(intDescriptor, static_cast<off_t>(intFrom), SEEK_DATA);
        qint64 intDataStart = intDataAt;
        qint64 intDataEnd = intUpTo;
        if (intDataAt < 0) {
            // ENXIO: no data after intFrom. Any other error: the file system cannot tell, and
            // all the rest counts as data.
            if (errno == ENXIO) {
                break;
            }
            intDataStart = intFrom;
        } else {
            if (intDataAt >= intUpTo) {
                break;
            }
            const off_t intHoleAt = ::lseek(intDescriptor, intDataAt, SEEK_HOLE);
            if (intHoleAt > intDataAt) {
                intDataEnd = std::min<qint64>(intHoleAt, intUpTo);
            }
        }
        qint64 intData = intDataEnd - intDataStart;
        while (itPage != clsPages.cend() && qint64{itPage->intPage} * intPageSize <= intDataStart) {
            ++itPage;
        }
        for (auto it = itPage; it != clsPages.cend(); ++it) {
            const qint64 intPageStart = (qint64{it->intPage} - 1) * intPageSize;
            if (intPageStart >= intDataEnd) {
                break;
            }
            intData -= std::min(intPageStart + intPageSize, intDataEnd) -
                       std::max(intPageStart, intDataStart);
        }
        intHeld += intData;
        intFrom = intDataEnd;
    }
    return {intEnd, intHeld};
}
