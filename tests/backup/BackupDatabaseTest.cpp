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
#include "support/SqlFixture.h"

namespace {

ClsMbdb ReadManifest(const ProfileBuilder& profile)
{
    const std::optional<FileItem> file =
        FileItem::FromPath(profile.Path() + QStringLiteral("Manifest.mbdb"));
    return ClsMbdb(&*file);
}

// Every database of a profile finds its log under the stored name of its domain and its path
// followed by "-wal".
TEST(BackupDatabase, EachDatabaseFindsTheLogOfItsDomainAndPath)
{
    struct Database
    {
        QLatin1String strStoredName;
        QByteArray bytDomain;
        QByteArray bytPath;
    };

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
        ASSERT_EQ(database.strStoredName,
                  ProfileBuilder::StoredName(database.bytDomain, database.bytPath));
        profile.AddFile(database.bytDomain, database.bytPath + "-wal", "log");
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
    }
    EXPECT_FALSE(fncBackupDatabaseLog(profile.Path(), QStringLiteral("Manifest.mbdb"), objManifest)
                     .has_value());
}

// The manifest must hold the log as a regular file of some bytes, in the database's domain, and
// its stored file must be there.
TEST(BackupDatabase, LogTheManifestDoesNotHoldAsAFileIsNotRead)
{
    const QByteArray kDomain = "HomeDomain";
    const QByteArray kLogPath = "Library/SMS/sms.db-wal";
    const QString strStored = ProfileBuilder::StoredName(kDomain, kLogPath);
    const auto Record = [&kDomain, &kLogPath](quint16 intMode, quint64 intSize) {
        MbdbRecord record = MbdbRecord::File(kDomain, kLogPath);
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

    const Case clsCases[] = {
        {"a regular file of 3 bytes",
         [&](ProfileBuilder& p) { p.AddFile(kDomain, kLogPath, "log"); }, true},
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
             p.AddFile("MediaDomain", kLogPath, "log").WriteFile(strStored, "log");
         },
         false},
        {"the path in other letter case",
         [&](ProfileBuilder& p) {
             p.AddFile(kDomain, "Library/SMS/SMS.db-wal", "log").WriteFile(strStored, "log");
         },
         false},
        {"only a shared-memory file",
         [&](ProfileBuilder& p) { p.AddFile(kDomain, "Library/SMS/sms.db-shm", "shm"); }, false},
    };
    for (const Case& entry : clsCases) {
        SCOPED_TRACE(entry.pWhat);
        BackupBuilder backup;
        ProfileBuilder& profile = backup.AddProfile(QStringLiteral("p"));
        entry.fncMake(profile);
        EXPECT_EQ(
            fncBackupDatabaseLog(profile.Path(), BackupDatabases::kMessages, ReadManifest(profile))
                .has_value(),
            entry.blnFound);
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
    const QString strBefore = fncFolderListing(profile.Path());

    using Counts = AllCounts;
    // SMS received and sent, MMS, iMessage, bookmarks, calendar, calls, contacts, notes,
    // recordings.
    EXPECT_EQ(fncAllCounts(profile.Path(), 6, ClsMbdb()),
              (Counts{2, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}))
        << "the files alone";
    EXPECT_EQ(fncAllCounts(profile.Path(), 6, objManifest),
              (Counts{4, 1, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0}));
    EXPECT_EQ(fncAllCounts(profile.Path(), 5, objManifest),
              (Counts{4, 2, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0}))
        << "old schema";
    EXPECT_EQ(fncFolderListing(profile.Path()), strBefore);

    // A log that cannot be read leaves its database's count unknown, and only that one.
    QFile log(profile.Path() + ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db-wal"));
    ASSERT_TRUE(log.resize(ReadLimits::kDatabaseLog + 1));
    const std::optional<quint32> kUnknown;
    EXPECT_EQ(
        fncAllCounts(profile.Path(), 6, objManifest),
        (Counts{kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, kUnknown, 0, 0, 0, 3, 0, 0}));
}

}  // namespace
