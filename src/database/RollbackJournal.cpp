#include "database/RollbackJournal.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "database/DatabaseFormat.h"
#include "database/PositionalRead.h"

namespace {

// What every journal header and the end of a journal that names a super-journal hold.
constexpr std::array<unsigned char, 8> kJournalMagic = {0xd9, 0xd5, 0x05, 0xf9,
                                                        0x20, 0xa1, 0x63, 0xd7};

// The bytes of a header that SQLite reads: magic, record count, checksum start, page count,
// sector size, page size.
constexpr qint64 kHeaderBytes = 28;

// The sector size SQLite itself takes for a file on a system that writes sectors whole: the
// first header must fit in it.
constexpr qint64 kOwnSectorSize = 512;
constexpr quint32 kLeastSectorSize = 32;
constexpr quint32 kMostSectorSize = 65536;

// A record count that stands for as many records as the journal's length holds.
constexpr quint32 kCountFromLength = 0xFFFFFFFF;

// The page size SQLite takes for a file whose header keeps none.
constexpr quint32 kDefaultPageSize = 4096;

// The byte at which SQLite takes its locks: the page that holds it is never a page of data.
constexpr qint64 kLockByte = 0x40000000;

// The longest super-journal name SQLite reads (its longest path).
constexpr quint32 kLongestSuperJournal = 512;

bool ValidSectorSize(quint32 intSize)
{
    return intSize >= kLeastSectorSize && intSize <= kMostSectorSize &&
           (intSize & (intSize - 1)) == 0;
}

bool IsMagic(const char* pBytes)
{
    return std::memcmp(pBytes, kJournalMagic.data(), kJournalMagic.size()) == 0;
}

// The bytes of a journal, read a chunk at a time.
class JournalBytes
{
  public:
    JournalBytes(int intDescriptor, qint64 intLength) : intFile(intDescriptor), intSize(intLength)
    {}

    // The intBytes bytes at intOffset, or nullptr when the journal does not hold them all (Failed()
    // tells a read that failed). Valid until the next call.
    const char* At(qint64 intOffset, qint64 intBytes)
    {
        if (intOffset < 0 || intBytes > intSize - intOffset) {
            return nullptr;
        }
        if (intOffset < intStart || intOffset + intBytes > intStart + intHeld) {
            const qint64 intWanted =
                std::max(intBytes, std::min(kReadChunkBytes, intSize - intOffset));
            bytChunk.resize(static_cast<size_t>(intWanted));
            intStart = intOffset;
            intHeld = fncReadAt(intFile, bytChunk.data(), intWanted, intOffset);
            if (intHeld < 0) {
                blnFailed = true;
                intHeld = 0;
            }
            if (intHeld < intBytes) {
                return nullptr;
            }
        }
        return bytChunk.data() + (intOffset - intStart);
    }

    bool Failed() const { return blnFailed; }

  private:
    int intFile;
    qint64 intSize;
    std::vector<char> bytChunk;
    qint64 intStart = 0;
    qint64 intHeld = 0;
    bool blnFailed = false;
};

// The offset of the first sector boundary at or after intOffset.
qint64 SectorAfter(qint64 intOffset, qint64 intSectorSize)
{
    return intOffset == 0 ? 0 : ((intOffset - 1) / intSectorSize + 1) * intSectorSize;
}

// The checksum of a record's page: the start the header gives, plus every 200th byte counted back
// from the end of the page (the first byte never counts).
quint32 PageChecksum(quint32 intStart, const char* pPage, qint64 intPageSize)
{
    quint32 intSum = intStart;
    for (qint64 i = intPageSize - 200; i > 0; i -= 200) {
        intSum += static_cast<unsigned char>(pPage[i]);
    }
    return intSum;
}

// The page size SQLite takes from the header of the database file (the bytes it holds at 16 and
// 17, 1 standing for 65536), before any journal is read: kDefaultPageSize when it keeps none.
bool FilePageSize(int intDatabase, quint32* intPageSize)
{
    std::array<char, 100> bytHeader = {};
    if (fncReadAt(intDatabase, bytHeader.data(), static_cast<qint64>(bytHeader.size()), 0) < 0) {
        return false;
    }
    const quint32 intStored = fncStoredPageSize(bytHeader.data());
    *intPageSize = intStored != 0 ? intStored : kDefaultPageSize;
    return true;
}

}  // namespace

RolledBackFile::Playback RolledBackFile::Read(int intDatabase, int intJournal,
                                              std::unique_ptr<RolledBackFile>* pFile)
{
    struct stat objDatabase = {};
    struct stat objJournal = {};
    if (::fstat(intDatabase, &objDatabase) != 0 || ::fstat(intJournal, &objJournal) != 0) {
        return Playback::Failed;
    }
    const qint64 intFileSize = objDatabase.st_size;
    const qint64 intJournalSize = objJournal.st_size;
    // A journal beside an empty database, or one whose first byte is 0 (a header zeroed at the
    // end of a transaction), is no hot journal.
    char chrFirst = 0;
    const qint64 intFirst = fncReadAt(intJournal, &chrFirst, 1, 0);
    if (intFirst < 0) {
        return Playback::Failed;
    }
    if (intFileSize <= 0 || intFirst == 0 || chrFirst == 0) {
        return Playback::None;
    }
    quint32 intPageSize = 0;
    if (!FilePageSize(intDatabase, &intPageSize)) {
        return Playback::Failed;
    }

    std::unique_ptr<RolledBackFile> objFile(new RolledBackFile(intDatabase, intJournal));
    objFile->intSize = intFileSize;
    JournalBytes journal(intJournal, intJournalSize);
    std::vector<JournalPage> clsRecords;
    qint64 intSectorSize = kOwnSectorSize;
    qint64 intLockPage = kLockByte / intPageSize + 1;
    quint32 intOriginalPages = 0;
    qint64 intOffset = 0;
    bool blnEnded = false;
    while (!blnEnded) {
        // The next header, at the first sector boundary after the records before it.
        const qint64 intHeader = SectorAfter(intOffset, intSectorSize);
        if (intHeader + intSectorSize > intJournalSize) {
            break;
        }
        const char* pHeader = journal.At(intHeader, kHeaderBytes);
        if (pHeader == nullptr || !IsMagic(pHeader)) {
            break;
        }
        quint32 intRecords = fncBigEndian32(pHeader + 8);
        const quint32 intChecksumStart = fncBigEndian32(pHeader + 12);
        if (intHeader == 0) {
            intOriginalPages = fncBigEndian32(pHeader + 16);
            const quint32 intHeaderSectorSize = fncBigEndian32(pHeader + 20);
            quint32 intHeaderPageSize = fncBigEndian32(pHeader + 24);
            if (intHeaderPageSize == 0) {
                intHeaderPageSize = intPageSize;
            }
            if (!fncValidPageSize(intHeaderPageSize) || !ValidSectorSize(intHeaderSectorSize)) {
                break;
            }
            intPageSize = intHeaderPageSize;
            intLockPage = kLockByte / intPageSize + 1;
            intSectorSize = intHeaderSectorSize;
        }
        intOffset = intHeader + intSectorSize;
        const qint64 intRecordBytes = qint64{intPageSize} + 8;
        if (intRecords == kCountFromLength) {
            // Counted from the end of the first header, cut toward zero, as SQLite counts.
            intRecords = static_cast<quint32>(
                static_cast<qint32>((intJournalSize - intSectorSize) / intRecordBytes));
        }
        if (intHeader == 0) {
            // The file takes its size before the transaction: cut, or extended by a page of zeros
            // written at its new end when it is short by a page or more.
            const qint64 intOriginalSize = qint64{intOriginalPages} * intPageSize;
            if (objFile->intSize > intOriginalSize ||
                objFile->intSize + intPageSize <= intOriginalSize) {
                objFile->intSize = intOriginalSize;
            }
        }
        for (quint32 intRecord = 0; intRecord < intRecords; ++intRecord) {
            // A record the journal does not hold whole ends the playback: nothing of it, nor of
            // anything after it, is there to be played back.
            const char* pRecord = journal.At(intOffset, intRecordBytes);
            if (pRecord == nullptr) {
                blnEnded = true;
                break;
            }
            const quint32 intPage = fncBigEndian32(pRecord);
            const qint64 intPageOffset = intOffset + 4;
            intOffset += intRecordBytes;
            if (intPage == 0 || intPage == intLockPage) {
                blnEnded = true;
                break;
            }
            if (intPage > intOriginalPages) {
                continue;
            }
            if (PageChecksum(intChecksumStart, pRecord + 4, intPageSize) !=
                fncBigEndian32(pRecord + 4 + intPageSize)) {
                blnEnded = true;
                break;
            }
            clsRecords.push_back({intPage, intPageOffset});
            objFile->intSize = std::max(objFile->intSize, qint64{intPage} * intPageSize);
        }
    }
    if (journal.Failed()) {
        return Playback::Failed;
    }
    if (clsRecords.empty() && objFile->intSize == intFileSize) {
        return Playback::None;
    }
    // The last record of a page is the one the file keeps.
    std::stable_sort(
        clsRecords.begin(), clsRecords.end(),
        [](const JournalPage& a, const JournalPage& b) { return a.intPage < b.intPage; });
    for (size_t i = 0; i < clsRecords.size(); ++i) {
        if (i + 1 < clsRecords.size() && clsRecords[i + 1].intPage == clsRecords[i].intPage) {
            continue;
        }
        objFile->clsPages.push_back(clsRecords[i]);
    }
    objFile->intPageSize = intPageSize;
    *pFile = std::move(objFile);
    return Playback::RolledBack;
}

qint64 RolledBackFile::ReadAt(char* pBuffer, qint64 intBytes, qint64 intOffset) const
{
    const qint64 intAvailable = std::clamp<qint64>(intSize - intOffset, 0, intBytes);
    qint64 intAt = intOffset;
    const qint64 intEnd = intOffset + intAvailable;
    while (intAt < intEnd) {
        const qint64 intPageStart = intAt - intAt % intPageSize;
        const qint64 intPiece = std::min(intPageStart + intPageSize, intEnd) - intAt;
        const auto intPage = static_cast<quint64>(intAt / intPageSize + 1);
        const auto it = std::lower_bound(
            clsPages.begin(), clsPages.end(), intPage,
            [](const JournalPage& page, quint64 intNumber) { return page.intPage < intNumber; });
        const bool blnFromJournal = it != clsPages.end() && it->intPage == intPage;
        const qint64 intRead =
            blnFromJournal ? fncReadAt(intJournal, pBuffer + (intAt - intOffset), intPiece,
                                       it->intOffset + (intAt - intPageStart))
                           : fncReadAt(intDatabase, pBuffer + (intAt - intOffset), intPiece, intAt);
        if (intRead < 0) {
            return -1;
        }
        // Bytes past the end of the file (of an extended file) read as zeros.
        std::memset(pBuffer + (intAt - intOffset) + intRead, 0,
                    static_cast<size_t>(intPiece - intRead));
        intAt += intPiece;
    }
    std::memset(pBuffer + intAvailable, 0, static_cast<size_t>(intBytes - intAvailable));
    return intAvailable;
}

bool fncSuperJournalName(int intJournal, QByteArray* bytName)
{
    bytName->clear();
    struct stat info = {};
    if (::fstat(intJournal, &info) != 0) {
        return false;
    }
    const qint64 intJournalSize = info.st_size;
    std::array<char, 16> bytEnd = {};
    if (intJournalSize < 16) {
        return true;
    }
    const qint64 intRead = fncReadAt(intJournal, bytEnd.data(), 16, intJournalSize - 16);
    if (intRead < 0) {
        return false;
    }
    if (intRead < 16) {
        return true;
    }
    const quint32 intLength = fncBigEndian32(bytEnd.data());
    if (intLength > kLongestSuperJournal || intLength > intJournalSize - 16 || intLength == 0 ||
        !IsMagic(bytEnd.data() + 8)) {
        return true;
    }
    QByteArray bytRead(static_cast<qsizetype>(intLength), '\0');
    const qint64 intNameRead =
        fncReadAt(intJournal, bytRead.data(), intLength, intJournalSize - 16 - intLength);
    if (intNameRead < 0) {
        return false;
    }
    if (intNameRead < intLength) {
        return true;
    }
    // The checksum adds the name's bytes each as a signed 8-bit number.
    quint32 intSum = fncBigEndian32(bytEnd.data() + 4);
    for (const char chrByte : bytRead) {
        intSum -= static_cast<quint32>(static_cast<qint32>(static_cast<qint8>(chrByte)));
    }
    if (intSum != 0) {
        return true;
    }
    const qsizetype intNull = bytRead.indexOf('\0');
    *bytName = intNull < 0 ? bytRead : bytRead.left(intNull);
    return true;
}
