#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <vector>

// A database file as SQLite reads it once the hot rollback journal beside it is played back. A
// transaction under way in rollback mode keeps the original of every page it changes in the
// journal ("<database>-journal"), and may write changed pages into the file before it commits
// (when its changes no longer fit in memory). SQLite, before it reads such a file, writes the
// originals back and cuts or extends the file to its size before the transaction; this class
// gives the same bytes without writing anything: each page the journal gives back is read from the
// journal, every other byte from the file, and the file's size is the one after the rollback.
//
// The journal is played back as SQLite plays back a hot journal:
//  - it is hot only when the database file is not empty and the journal's first byte is not 0;
//  - it is read in segments, each after a header at a multiple of the sector size (the first at
//    0): the magic number, the number of records (0xFFFFFFFF: as many as the journal's length
//    holds; 0: none), the checksum's start, the size of the database before the transaction in
//    pages, and, read from the first header only, the sector size (a power of two from 32 to
//    65536) and the page size (a power of two from 512 to 65536; 0 for the page size the database
//    file's own header gives, or 4096 when it gives none). A first header with another magic
//    number, or one of those sizes out of range, or a journal shorter than 512 bytes, means
//    nothing is played back;
//  - after the first header, the file takes the size it had before the transaction: cut when
//    longer, extended with zeros when shorter by a page or more;
//  - each record is a page number, the page's original bytes and a checksum (its start plus every
//    200th byte of the page, counted back from its end). A record whose page number is 0 or that
//    of the page holding SQLite's locks, or whose checksum fails, ends the playback; so does a
//    record the journal does not hold whole, or a segment header that is not there. A record of a
//    page past the size before the transaction is passed over unchecked. A later record of a page
//    replaces an earlier one.
// A journal may also name a super-journal at its end (fncSuperJournalName); SQLite plays it back
// only when that file is there, which the caller judges before it reads the journal here.
//
// The object reads the two descriptors it was made from with pread only, and never closes them:
// they must stay open while it is used.
class RolledBackFile
{
  public:
    // One page the journal gives back: its number (from 1) and where its original bytes begin in
    // the journal.
    struct JournalPage
    {
        quint32 intPage = 0;
        qint64 intOffset = 0;
    };

    enum class Playback {
        None,        // the journal is not played back: the file is read as it is
        RolledBack,  // the file is read as rolled back (*pFile)
        Failed,      // the file or the journal could not be read
    };

    // Plays back the journal open at intJournal over the database file open at intDatabase (both
    // regular files), without writing either. RolledBack sets *pFile; None when SQLite would not
    // play the journal back or when playing it back changes nothing; Failed when a read of either
    // file fails (the database's rows are then unknown, as SQLite would not read it either).
    static Playback Read(int intDatabase, int intJournal, std::unique_ptr<RolledBackFile>* pFile);

    // The length of the file as rolled back.
    qint64 Size() const { return intSize; }

    // The size of the pages the journal gives back.
    qint64 PageSize() const { return intPageSize; }

    // The pages the journal gives back, in the order of their numbers, each once.
    const std::vector<JournalPage>& JournalPages() const { return clsPages; }

    // The descriptor of the database file.
    int DatabaseDescriptor() const { return intDatabase; }

    // Reads intBytes bytes of the file as rolled back, from intOffset, into pBuffer. Gives the
    // bytes that lie before Size() (the rest of the buffer is set to zeros), or -1 when a read
    // fails.
    qint64 ReadAt(char* pBuffer, qint64 intBytes, qint64 intOffset) const;

  private:
    RolledBackFile(int intDatabaseDescriptor, int intJournalDescriptor)
        : intDatabase(intDatabaseDescriptor), intJournal(intJournalDescriptor)
    {}

    int intDatabase;
    int intJournal;
    qint64 intSize = 0;
    qint64 intPageSize = 0;
    std::vector<JournalPage> clsPages;
};

// The super-journal that the journal open at intJournal names at its end, as SQLite reads it (the
// name, its length, a checksum of its bytes and the journal's magic number, the last 16 bytes of
// the journal), into *bytName: empty when the journal names none, as when the length is 0 or more
// than 512 (the longest path SQLite takes), the magic number is missing, or the checksum fails. A
// name is an absolute path on the device that wrote the journal, up to its first 0 byte. False
// when the journal cannot be read.
bool fncSuperJournalName(int intJournal, QByteArray* bytName);
