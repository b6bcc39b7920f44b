/*
 * Checks how rows that SQLite has not settled into a database file affect the counts of a backup
 * profile. A backup keeps a log or journal under a name computed from its own path, not beside its
 * database, so the manifest is the link between them. The first two tests look up these companion
 * files alone, by domain, path, mode and size. The last two build real logged and interrupted
 * databases and compare the counts with and without the companion. Folder listings taken before
 * and after show that counting leaves the profile unchanged.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "backup/BackupDatabase.h"
#include "backup/DataCounts.h"
#include "manifest/ClsMbdb.h"
#include "platform/ReadLimits.h"
#include "support/AllCounts.h"
#include "support/BackupBuilder.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/SqlFixture.h"

namespace {

// Parses the manifest as it is on disk at the time of the call, so call it after adding the
// records a check relies on. The profile must have a Manifest.mbdb, since the optional is
// dereferenced unchecked.
ClsMbdb ReadManifest(const ProfileBuilder& profile)
{
    const std::optional<FileItem> file =
        FileItem::FromPath(profile.Path() + QStringLiteral("Manifest.mbdb"));
    return ClsMbdb(&*file);
}

// Every database of a profile finds its log and its journal under the stored name of its domain and
// its path followed by "-wal" and "-journal".
TEST(BackupDatabase, EachDatabaseFindsTheLogAndTheJournalOfItsDomainAndPath)
{
    struct Database
    {
        QLatin1String strStoredName;
        QByteArray bytDomain;
        QByteArray bytPath;
    };

    // Not all entries are in HomeDomain: call history is in WirelessDomain and recordings are in
    // MediaDomain, so a lookup that assumed one domain would fail here.
    const Database clsDatabases[] = {
        {BackupDatabases::kMessages, "HomeDomain", "Library/SMS/sms.db"},
        {BackupDatabases::kBookmarksSafari, "HomeDomain", "Library/Safari/Bookmarks.db"},
        {BackupDatabases::kCalendar, "HomeDomain", "Library/Calendar/Calendar.sqlitedb"},
        {BackupDatabases::kCallHistory, "WirelessDomain", "Library/CallHistory/call_history.db"},
        {BackupDatabases::kContacts, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb"},
        {BackupDatabases::kNotes, "HomeDomain", "Library/Notes/notes.sqlite"},
        {BackupDatabases::kRecordings, "MediaDomain", "Media/Recordings/Recordings.db"},
    };
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddProfile(QStringLiteral("p"));
    for (const Database& database : clsDatabases) {
        // Ties the constant to the domain and path it stands for; otherwise the lookups below
        // could be checked against the wrong companion files.
        ASSERT_EQ(database.strStoredName,
                  ProfileBuilder::StoredName(database.bytDomain, database.bytPath));
        // Only the companions are stored, never the databases, so the lookup has to work from the
        // stored name and the manifest. All fourteen go into one profile, so each lookup must also
        // pick the right one.
        profile.AddFile(database.bytDomain, database.bytPath + "-wal", "log")
            .AddFile(database.bytDomain, database.bytPath + "-journal", "journal");
    }
    const ClsMbdb objManifest = ReadManifest(profile);
    for (const Database& database : clsDatabases) {
        SCOPED_TRACE(database.bytPath.constData());
        const std::optional<FileItem> objLog =
            fncBackupDatabaseLog(profile.Path(), database.strStoredName, objManifest);
        ASSERT_TRUE(objLog.has_value());
        EXPECT_EQ(objLog->NativePath(),
                  profile.Path() +
                      ProfileBuilder::StoredName(database.bytDomain, database.bytPath + "-wal"));
        const std::optional<FileItem> objJournal =
            fncBackupDatabaseJournal(profile.Path(), database.strStoredName, objManifest);
        ASSERT_TRUE(objJournal.has_value());
        EXPECT_EQ(objJournal->NativePath(),
                  profile.Path() + ProfileBuilder::StoredName(database.bytDomain,
                                                              database.bytPath + "-journal"));
    }
    // A name that belongs to none of the databases in the table gives no result, even though a
    // file of that name exists in the profile.
    EXPECT_FALSE(fncBackupDatabaseLog(profile.Path(), QStringLiteral("Manifest.mbdb"), objManifest)
                     .has_value());
    EXPECT_FALSE(
        fncBackupDatabaseJournal(profile.Path(), QStringLiteral("Manifest.mbdb"), objManifest)
            .has_value());
}

// The manifest must hold the log, or the journal, as a regular file of some bytes, in the
// database's domain, and its stored file must be there.
TEST(BackupDatabase, LogOrJournalTheManifestDoesNotHoldAsAFileIsNotRead)
{
    const QByteArray kDomain = "HomeDomain";
    for (const QByteArray& bytSuffix : {QByteArray("-wal"), QByteArray("-journal")}) {
        SCOPED_TRACE(bytSuffix.constData());
        const QByteArray kPath = "Library/SMS/sms.db" + bytSuffix;
        const QString strStored = ProfileBuilder::StoredName(kDomain, kPath);
        // Builds a record with a chosen mode and size for the path under test. The modes are Unix
        // ones: 0x81A4 is a regular file with permissions 0644, 0x41ED a folder with 0755 and
        // 0xA1ED a symbolic link with 0755.
        const auto Record = [&kDomain, &kPath](quint16 intMode, quint64 intSize) {
            MbdbRecord record = MbdbRecord::File(kDomain, kPath);
            record.mode = intMode;
            record.size = intSize;
            return record;
        };

        struct Case
        {
            const char* pWhat;
            std::function<void(ProfileBuilder&)> fncMake;
            bool blnFound;
        };

        // Each refused case breaks one condition and, where it can, keeps the others. The record
        // of 0 bytes, for example, still has a stored file of 3 bytes, so the refusal must come
        // from the record.
        const Case clsCases[] = {
            {"a regular file of 3 bytes",
             [&](ProfileBuilder& p) { p.AddFile(kDomain, kPath, "log"); }, true},
            {"no record, only the stored file",
             [&](ProfileBuilder& p) { p.WriteFile(strStored, "log"); }, false},
            {"a record without its stored file",
             [&](ProfileBuilder& p) { p.AddRecord(Record(0x81A4, 3)); }, false},
            {"a record of 0 bytes",
             [&](ProfileBuilder& p) { p.AddRecord(Record(0x81A4, 0)).WriteFile(strStored, "log"); },
             false},
            {"a folder record",
             [&](ProfileBuilder& p) { p.AddRecord(Record(0x41ED, 3)).WriteFile(strStored, "log"); },
             false},
            {"a link record",
             [&](ProfileBuilder& p) { p.AddRecord(Record(0xA1ED, 3)).WriteFile(strStored, "log"); },
             false},
            {"the record of another domain",
             [&](ProfileBuilder& p) {
                 // The stored name depends on the domain, so AddFile writes this file under
                 // another name. WriteFile then puts one where the lookup expects it, leaving the
                 // domain of the record as the only mismatch.
                 p.AddFile("MediaDomain", kPath, "log").WriteFile(strStored, "log");
             },
             false},
            {"the path in other letter case",
             [&](ProfileBuilder& p) {
                 p.AddFile(kDomain, "Library/SMS/SMS.db" + bytSuffix, "log")
                     .WriteFile(strStored, "log");
             },
             false},
            {"only a shared-memory file",
             [&](ProfileBuilder& p) { p.AddFile(kDomain, "Library/SMS/sms.db-shm", "shm"); },
             false},
        };
        for (const Case& entry : clsCases) {
            SCOPED_TRACE(entry.pWhat);
            // A new backup for each case keeps the records and files of one case from satisfying
            // the next.
            BackupBuilder backup;
            ProfileBuilder& profile = backup.AddProfile(QStringLiteral("p"));
            entry.fncMake(profile);
            const auto fncFind =
                bytSuffix == "-wal" ? fncBackupDatabaseLog : fncBackupDatabaseJournal;
            EXPECT_EQ(fncFind(profile.Path(), BackupDatabases::kMessages, ReadManifest(profile))
                          .has_value(),
                      entry.blnFound);
        }
    }
}

// Stores a database a device keeps with its log (and shared-memory file) in the profile.
void AddLogged(ProfileBuilder& profile, const QByteArray& bytDomain, const QByteArray& bytPath,
               const LoggedDatabase& files)
{
    profile.AddFile(bytDomain, bytPath, files.bytDatabase)
        .AddFile(bytDomain, bytPath + "-wal", files.bytLog)
        .AddFile(bytDomain, bytPath + "-shm", files.bytShm);
}

// Has the columns of both message schemas: flags for the old one, service and is_from_me for the
// new. Its three rows are two received SMS and one sent, which is what the database file gives
// without its log.
const char* const kMessagesTable = R"sql(
CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, flags INTEGER, service TEXT,
    is_from_me INTEGER, subject TEXT);
CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);
INSERT INTO message (text, flags, service, is_from_me) VALUES
    ('a', 2, 'SMS', 0), ('b', 2, 'SMS', 0), ('c', 3, 'SMS', 1);
)sql";

// The newest messages and contacts, which only the logs hold, are counted; the profile folder
// stays as it was.
TEST(BackupDatabase, CountsHoldTheRowsOfTheLogs)
{
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddProfile(QStringLiteral("p"));
    AddLogged(profile, "HomeDomain", "Library/SMS/sms.db",
              fncLoggedDatabase(
                  QString::fromUtf8(kMessagesTable),
                  {QStringLiteral("INSERT INTO message (text, flags, service, is_from_me) VALUES "
                                  "('d', 2, 'SMS', 0);"),
                   QStringLiteral("INSERT INTO message (text, flags, service, is_from_me) VALUES "
                                  "('e', 2, 'SMS', 0), ('f', 3, 'iMessage', 1);")}));
    AddLogged(profile, "HomeDomain", "Library/AddressBook/AddressBook.sqlitedb",
              fncLoggedDatabase(
                  QStringLiteral("CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT);"
                                 "INSERT INTO ABPerson (First) VALUES ('Ann'), ('Bob');"),
                  {QStringLiteral("INSERT INTO ABPerson (First) VALUES ('Cy');")}));
    const ClsMbdb objManifest = ReadManifest(profile);
    // Taken before the first count, because SQLite can change or remove files when it opens a
    // database with a log.
    const QString strBefore = fncFolderListing(profile.Path());

    using Counts = AllCounts;
    // SMS received and sent, MMS, iMessage, bookmarks, calendar, calls, contacts, notes,
    // recordings.
    EXPECT_EQ(fncAllCounts(profile.Path(), 6, ClsMbdb()),
              (Counts{2, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}))
        << "the files alone";
    // The log adds two received SMS to the two in the file, making 4, one sent iMessage, and a
    // third contact.
    EXPECT_EQ(fncAllCounts(profile.Path(), 6, objManifest),
              (Counts{4, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0}));
    // The old schema goes by flags and ignores the service, so the iMessage 'f' counts as a second
    // sent SMS.
    EXPECT_EQ(fncAllCounts(profile.Path(), 5, objManifest),
              (Counts{4, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0}))
        << "old schema";
    EXPECT_EQ(fncFolderListing(profile.Path()), strBefore);

    // A log that cannot be read leaves its database's count unknown, and only that one.
    QFile log(profile.Path() + ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db-wal"));
    // One byte above the limit is enough for the log to be refused. All six message counts come
    // from this one database and become unknown together, while contacts stay at 3.
    ASSERT_TRUE(log.resize(ReadLimits::kDatabaseLog + 1));
    const std::optional<quint32> kUnknown;
    EXPECT_EQ(
        fncAllCounts(profile.Path(), 6, objManifest),
        (Counts{kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, 0, 0, 0, 3, 0, 0}));
}

// Contacts that an unfinished transaction was adding when the backup was taken, some of which it
// had already written into the file, are not counted: the address book's journal gives the file
// back as it was. A journal that names a super-journal is played back only while the backup holds
// that file beside the database; one that cannot be read leaves the count unknown.
TEST(BackupDatabase, CountsLeaveOutATransactionUnderWay)
{
    const QByteArray kPath = "Library/AddressBook/AddressBook.sqlitedb";
    const QString kCount = QStringLiteral("SELECT count(*) FROM ABPerson");
    // The two inserts double the table twice, from 300 to 600 to 1200 rows. The 900 new rows hold
    // about 180,000 bytes of text against a cache of 10 pages of 1024 bytes, so SQLite must write
    // changed pages to the file before the transaction ends.
    const JournaledDatabase files = fncUnfinishedTransaction(
        QStringLiteral("PRAGMA page_size = 1024; PRAGMA journal_mode = DELETE;"
                       "PRAGMA cache_size = 10;"),
        QStringLiteral("CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT);"
                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                       "  WHERE i < 300) INSERT INTO ABPerson (First) SELECT 'Ann' FROM n;"),
        QStringLiteral("INSERT INTO ABPerson (First) SELECT printf('%.200c', 'x') FROM ABPerson;"
                       "INSERT INTO ABPerson (First) SELECT printf('%.200c', 'y') FROM ABPerson;"));
    ASSERT_EQ(fncSqliteRows(files, kCount), QStringList{QStringLiteral("300")});
    // The file alone holds some of the contacts added.
    const QStringList clsAlone = fncSqliteRows({files.bytDatabase, QByteArray()}, kCount);
    ASSERT_EQ(clsAlone.size(), 1);
    const quint32 intAlone = clsAlone.first().toUInt();
    // Without this the test would prove nothing: if the file alone also held 300 rows, playing
    // back the journal and ignoring it would look the same.
    ASSERT_GT(intAlone, 300u);
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddProfile(QStringLiteral("p"));
    profile.AddFile("HomeDomain", kPath, files.bytDatabase)
        .AddFile("HomeDomain", kPath + "-journal", files.bytJournal);
    const QString strBefore = fncFolderListing(profile.Path());
    // Reads the manifest anew on each call, so files added between the checks are seen. Index 9 is
    // the contacts count.
    const auto Contacts = [&profile]() {
        return fncAllCounts(profile.Path(), 6, ReadManifest(profile)).at(9);
    };

    EXPECT_EQ(Contacts(), 300u);
    EXPECT_EQ(fncFolderListing(profile.Path()), strBefore);

    // The same transaction over the address book and another database.
    const QByteArray kSuperJournal = kPath + "-mj1A2B3C4D5";
    // Replaces the journal's bytes in place; its manifest record from above remains. SQLite
    // deletes a super-journal to commit a transaction over several databases, so a journal naming
    // a missing one is stale and must not be played back.
    profile.WriteFile(
        ProfileBuilder::StoredName("HomeDomain", kPath + "-journal"),
        fncWithSuperJournal(files.bytJournal, "/private/var/mobile/" + kSuperJournal));
    EXPECT_EQ(Contacts(), intAlone) << "the super-journal is gone: the transaction ended";
    profile.AddFile("MediaDomain", kSuperJournal, "journal");
    EXPECT_EQ(Contacts(), intAlone) << "a file of another domain is no super-journal";
    // Dropping the 8 characters of "Library/" leaves
    // "AddressBook/AddressBook.sqlitedb-mj1A2B3C4D5", which the name in the journal also ends in.
    // A comparison of endings alone would wrongly accept it.
    profile.AddFile("HomeDomain", kSuperJournal.mid(8), "journal");
    EXPECT_EQ(Contacts(), intAlone) << "nor a file of another folder whose path the name ends in";
    // The right file comes last: the two wrong ones are still there, so only this one can explain
    // the return to 300.
    profile.AddFile("HomeDomain", kSuperJournal, "journal");
    EXPECT_EQ(Contacts(), 300u);

    QFile journal(profile.Path() + ProfileBuilder::StoredName("HomeDomain", kPath + "-journal"));
    ASSERT_TRUE(journal.resize(ReadLimits::kDatabaseJournal + 1));
    // Neither 300 nor the file's own count would be right here: with the journal over its limit,
    // nothing tells which rows belong to the unfinished transaction.
    EXPECT_EQ(Contacts(), std::nullopt);
}

}  // namespace
