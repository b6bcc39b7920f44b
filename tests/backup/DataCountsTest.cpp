#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <array>

#include "backup/DataCounts.h"
#include "support/AllCounts.h"
#include "support/BackupBuilder.h"
#include "support/FolderListing.h"
#include "support/ScopedWorkBudget.h"

namespace {

// The stored names of the device databases, computed from their domains and paths.
const QString kMessages = ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db");
const QString kBookmarks = ProfileBuilder::StoredName("HomeDomain", "Library/Safari/Bookmarks.db");
const QString kCalendar =
    ProfileBuilder::StoredName("HomeDomain", "Library/Calendar/Calendar.sqlitedb");
const QString kCallHistory =
    ProfileBuilder::StoredName("WirelessDomain", "Library/CallHistory/call_history.db");
const QString kContacts =
    ProfileBuilder::StoredName("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb");
const QString kNotes = ProfileBuilder::StoredName("HomeDomain", "Library/Notes/notes.sqlite");
const QString kRecordings =
    ProfileBuilder::StoredName("MediaDomain", "Media/Recordings/Recordings.db");

// A messages table with the columns of both schemas, so that one database answers the queries of
// either. Rows 1-9 are received (flags 2, is_from_me 0), 10-27 sent (flags 3, is_from_me 1).
//
//   old schema: SMS received 1 4 5 6 9 = 5, MMS received 3 7 = 2,
//               SMS sent 10 11 12 17 18 20 21 22 25 26 27 = 11, MMS sent 14 15 16 23 = 4
//   new schema: SMS received 1 2 = 2, MMS received 3 4 5 = 3, iMessage received 6-9 = 4,
//               SMS sent 10-14 = 5, MMS sent 15-20 = 6, iMessage sent 21-27 = 7
const char* const kBothSchemas = R"sql(
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT, text TEXT,
    flags INTEGER, service TEXT, is_from_me INTEGER, subject TEXT, date INTEGER);
CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);
INSERT INTO message (ROWID, text, flags, service, is_from_me, subject) VALUES
    (1, 'hi', 2, 'SMS', 0, NULL),
    (2, '', 2, 'SMS', 0, NULL),
    (3, NULL, 2, 'SMS', 0, NULL),
    (4, 'pic', 2, 'SMS', 0, 'Subject'),
    (5, 'att', 2, 'SMS', 0, NULL),
    (6, 'a', 2, 'iMessage', 0, NULL),
    (7, NULL, 2, 'iMessage', 0, NULL),
    (8, '', 2, 'iMessage', 0, NULL),
    (9, 'b', 2, 'iMessage', 0, 'S'),
    (10, 'c', 3, 'SMS', 1, NULL),
    (11, 'd', 3, 'SMS', 1, NULL),
    (12, 'e', 3, 'SMS', 1, NULL),
    (13, '', 3, 'SMS', 1, NULL),
    (14, NULL, 3, 'SMS', 1, NULL),
    (15, NULL, 3, 'SMS', 1, NULL),
    (16, NULL, 3, 'SMS', 1, 'S'),
    (17, 'f', 3, 'SMS', 1, 'S'),
    (18, 'g', 3, 'SMS', 1, NULL),
    (19, '', 3, 'SMS', 1, 'S'),
    (20, 'h', 3, 'SMS', 1, NULL),
    (21, 'i', 3, 'iMessage', 1, NULL),
    (22, 'j', 3, 'iMessage', 1, NULL),
    (23, NULL, 3, 'iMessage', 1, NULL),
    (24, '', 3, 'iMessage', 1, NULL),
    (25, 'k', 3, 'iMessage', 1, NULL),
    (26, 'l', 3, 'iMessage', 1, NULL),
    (27, 'm', 3, 'iMessage', 1, NULL),
    (28, 'z', 5, 'RCS', 0, NULL);
INSERT INTO message_attachment_join VALUES (3, 1), (5, 2), (15, 3), (17, 4), (18, 5), (20, 6),
    (99, 7);
)sql";

// The old schema alone: two received texts, one empty text, one MMS (NULL text).
const char* const kOldSchemaOnly = R"sql(
CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, text TEXT,
    flags INTEGER);
INSERT INTO message (text, flags) VALUES ('one', 2), ('two', 2), ('', 2), (NULL, 2);
)sql";

// The other six databases of a complete profile: 2 bookmarks that count (of an empty url, a NULL
// one and two addresses), 3 calendar items, 4 calls, 5 contacts, 6 notes, 7 recordings.
struct Database
{
    const QString& strName;
    const char* pSql;
};

const Database kCompleteDatabases[] = {
    {kBookmarks,
     "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY, title TEXT, url TEXT);"
     "INSERT INTO bookmarks (title, url) VALUES ('folder', ''), ('none', NULL),"
     "  ('a', 'http://a.example/'), ('b', 'https://b.example/?q=\"\"');"},
    {kCalendar,
     "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT);"
     "INSERT INTO CalendarItem (summary) VALUES ('x'), ('y'), (NULL);"},
    {kCallHistory,
     "CREATE TABLE call (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, flags INTEGER);"
     "INSERT INTO call (address) VALUES ('1'), ('2'), ('3'), (NULL);"},
    {kContacts,
     "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT, Last TEXT);"
     "INSERT INTO ABPerson (First) VALUES ('a'), ('b'), ('c'), ('d'), (NULL);"},
    {kNotes,
     "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZTITLE TEXT);"
     "INSERT INTO ZNOTE (ZTITLE) VALUES ('1'), ('2'), ('3'), ('4'), ('5'), ('6');"},
    {kRecordings,
     "CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY, ZPATH TEXT);"
     "INSERT INTO ZRECORDING (ZPATH) VALUES ('1'), ('2'), ('3'), ('4'), ('5'), ('6'), ('7');"},
};

// A count abandoned for its work shows as nothing.
using Counts = AllCounts;

std::string Describe(const Counts& counts)
{
    std::string strOut;
    for (const std::optional<quint32>& intCount : counts) {
        strOut += (intCount ? std::to_string(*intCount) : std::string("-")) + ' ';
    }
    return strOut;
}

QStringList JournalFiles(const QString& strFolder)
{
    QStringList clsFound;
    QDirIterator it(strFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strPath = it.next();
        if (strPath.endsWith(QStringLiteral("-journal")) ||
            strPath.endsWith(QStringLiteral("-wal")) || strPath.endsWith(QStringLiteral("-shm"))) {
            clsFound.append(strPath);
        }
    }
    return clsFound;
}

// A backup with a complete profile (both message schemas in one table), a broken one (missing
// databases, a missing table, files that are no databases, the old message schema only) and an
// empty one.
class DataCountsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ProfileBuilder& complete = backup.AddProfile(QStringLiteral("complete"));
        complete.AddDatabase(kMessages, QString::fromUtf8(kBothSchemas));
        for (const Database& database : kCompleteDatabases) {
            complete.AddDatabase(database.strName, QString::fromUtf8(database.pSql));
        }
        strComplete = complete.Path();

        ProfileBuilder& broken = backup.AddProfile(QStringLiteral("broken"));
        broken.AddDatabase(kMessages, QString::fromUtf8(kOldSchemaOnly));
        broken.AddDatabase(kCalendar, QStringLiteral("CREATE TABLE Calendar (title TEXT);"
                                                     "INSERT INTO Calendar VALUES ('x');"));
        broken.WriteFile(kCallHistory, "this is a text file, not a database\n");
        broken.WriteFile(kContacts, QByteArray("SQLite format 3\0", 16) + QByteArray(2000, '\x7f'));
        broken.WriteFile(kNotes, QByteArray());
        QDir().mkdir(broken.Path() + kRecordings);
        strBroken = broken.Path();

        strEmpty = backup.AddProfile(QStringLiteral("empty")).Path();
    }

    BackupBuilder backup;
    QString strComplete;
    QString strBroken;
    QString strEmpty;
};

TEST_F(DataCountsTest, CountsEveryKindInBothSchemasAndNothingIsWritten)
{
    const QString strBefore = fncFolderListing(backup.TempPath());
    ASSERT_TRUE(JournalFiles(backup.TempPath()).isEmpty());

    //                        SMS in/out  MMS in/out  iMsg in/out  Bm Cal Call Con Notes Rec
    const Counts kOld = {5, 11, 2, 4, 0, 0, 2, 3, 4, 5, 6, 7};
    const Counts kNew = {2, 5, 3, 6, 4, 7, 2, 3, 4, 5, 6, 7};
    const Counts kBrokenOld = {2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const Counts kNone = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

    struct Case
    {
        const char* pName;
        QString strProfile;
        qint32 intOSMajor;
        Counts expected;
    };

    const Case cases[] = {
        {"version without a dot", strComplete, 0, kOld},
        {"old schema", strComplete, 5, kOld},
        {"new schema", strComplete, 6, kNew},
        {"newest version", strComplete, 255, kNew},
        {"broken, old schema", strBroken, 5, kBrokenOld},
        {"broken, new schema on an old table", strBroken, 6, kNone},
        {"no databases", strEmpty, 6, kNone},
        {"missing folder", backup.Path() + QStringLiteral("gone/"), 6, kNone},
        {"relative path", QStringLiteral("complete/"), 6, kNone},
        {"empty path", QString(), 5, kNone},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.pName);
        const Counts counts = fncAllCounts(entry.strProfile, entry.intOSMajor);
        EXPECT_EQ(counts, entry.expected) << Describe(counts);
    }

    EXPECT_EQ(fncFolderListing(backup.TempPath()), strBefore);
    EXPECT_TRUE(JournalFiles(backup.TempPath()).isEmpty());
    EXPECT_FALSE(QFile::exists(strEmpty + kNotes)) << "a missing database is never created";
}

TEST_F(DataCountsTest, MessageCountsReadTheOSVersionByDefault)
{
    const qint32 intSaved = intOSVersionMajor;
    intOSVersionMajor = 6;
    EXPECT_EQ(fncDataIMessageSentTotal(strComplete, ClsMbdb()), 7u);
    EXPECT_EQ(fncDataSMSSentTotal(strComplete, ClsMbdb()), 5u);
    intOSVersionMajor = 5;
    EXPECT_EQ(fncDataIMessageSentTotal(strComplete, ClsMbdb()), 0u);
    EXPECT_EQ(fncDataSMSSentTotal(strComplete, ClsMbdb()), 11u);
    intOSVersionMajor = intSaved;
}

// The counts open their databases read-only: a profile whose files and folder cannot be written
// is counted all the same.
TEST_F(DataCountsTest, ReadOnlyProfileIsCounted)
{
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    const QFile::Permissions readOnlyFolder =
        readOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    for (const QString& strName : QDir(strComplete).entryList(QDir::Files)) {
        QFile::setPermissions(strComplete + strName, readOnly);
    }
    QFile::setPermissions(strComplete, readOnlyFolder);
    const QString strBefore = fncFolderListing(strComplete);

    EXPECT_EQ(fncAllCounts(strComplete, 6), (Counts{2, 5, 3, 6, 4, 7, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(fncFolderListing(strComplete), strBefore);
    QFile::setPermissions(strComplete, readOnlyFolder | QFile::WriteOwner);
}

// Databases that are no regular files count 0, as missing ones do; a database whose query takes
// work without end (every table a view of 10^12 rows) gives up each count, in both schemas, and
// gives nothing, which the window shows as "-". The budget is small here, so that the test is
// quick.
TEST_F(DataCountsTest, HostileDatabasesCountZeroOrGiveUp)
{
    const ScopedWorkBudget objBudget(1000000);
    ProfileBuilder& endless = backup.AddProfile(QStringLiteral("endless"));
    const QString strRows = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000000000)"
        " SELECT i AS ROWID, 'x' AS text, 'x' AS url, 2 + i % 2 AS flags, i % 2 AS is_from_me,"
        " CASE WHEN i % 3 = 0 THEN 'iMessage' ELSE 'SMS' END AS service, NULL AS subject FROM n");
    endless.AddDatabase(kMessages,
                        QStringLiteral("CREATE TABLE message_attachment_join (message_id INTEGER);"
                                       "CREATE VIEW message AS ") +
                            strRows);
    for (const auto& [strName, pTable] :
         {std::pair{kBookmarks, "bookmarks"}, std::pair{kCalendar, "CalendarItem"},
          std::pair{kCallHistory, "call"}, std::pair{kContacts, "ABPerson"},
          std::pair{kNotes, "ZNote"}, std::pair{kRecordings, "ZRECORDING"}}) {
        endless.AddDatabase(
            strName, QStringLiteral("CREATE VIEW %1 AS ").arg(QLatin1String(pTable)) + strRows);
    }
    ProfileBuilder& fifos = backup.AddProfile(QStringLiteral("fifos"));
    for (const QString& strName :
         {kMessages, kBookmarks, kCalendar, kCallHistory, kContacts, kNotes, kRecordings}) {
        ASSERT_EQ(mkfifo(QFile::encodeName(fifos.Path() + strName).constData(), 0600), 0);
    }
    const QString strBefore = fncFolderListing(backup.TempPath());

    // The old MMS queries ask for rows without text, which SQLite knows from the view's text
    // alone: they count 0 without running it.
    EXPECT_EQ(fncAllCounts(endless.Path(), 5),
              (Counts{std::nullopt, std::nullopt, 0, 0, 0, 0, std::nullopt, std::nullopt,
                      std::nullopt, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(fncAllCounts(endless.Path(), 6), Counts{});
    EXPECT_EQ(fncAllCounts(fifos.Path(), 6), (Counts{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(fncFolderListing(backup.TempPath()), strBefore);
}

}  // namespace
