/*
 * Checks that exports read a database together with the write-ahead log stored beside it.
 * StoreLogged puts the database, log and shared-memory file into a profile and hands the host a
 * manifest recording them, and through that manifest an export learns of the log. The message test
 * therefore exports twice, first with an empty manifest and then with the full one, and compares
 * the two CSV files line by line. The other tests cover a contact held in the log and a log too
 * large to read.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "backup/BackupGlobals.h"
#include "export/contacts/ContactsExport.h"
#include "export/contacts/ContactsFixtures.h"
#include "export/sms/SmsExport.h"
#include "export/sms/SmsFixtures.h"
#include "platform/ReadLimits.h"
#include "support/FolderListing.h"
#include "support/ScopedEnvironment.h"
#include "support/SqlFixture.h"

namespace {

using SmsFixtures::ReadFile;

// Stores a database a device keeps with its log (and shared-memory file) in the world's profile,
// and gives the host the manifest that records them, as a profile parse would.
void StoreLogged(SmsFixtures::World& world, const QByteArray& bytPath, const LoggedDatabase& files)
{
    // The suffixes are SQLite's own: it looks for the log and the shared-memory file under the
    // database's name plus "-wal" and "-shm".
    world.objProfile->AddFile("HomeDomain", bytPath, files.bytDatabase)
        .AddFile("HomeDomain", bytPath + "-wal", files.bytLog)
        .AddFile("HomeDomain", bytPath + "-shm", files.bytShm);
    const FileItem objManifest =
        *FileItem::FromPath(world.objProfile->Path() + QStringLiteral("Manifest.mbdb"));
    world.objHost.objManifest = ClsMbdb(&objManifest);
}

// The lines of a CSV file, each without its CR LF.
QList<QByteArray> CsvLines(const QByteArray& bytCsv)
{
    QList<QByteArray> clsLines;
    // For "a\r\nb\r\n" the start moves 0, 3, 6 and the loop ends with "a" and "b", so a closing CR
    // LF adds no empty line. For "a\r\nb" the second search finds nothing, the end becomes the
    // size, 4, and "b" is still kept. A CR LF inside a quoted field would split the row as well.
    for (qsizetype intStart = 0; intStart < bytCsv.size();) {
        qsizetype intEnd = bytCsv.indexOf("\r\n", intStart);
        if (intEnd < 0) {
            intEnd = bytCsv.size();
        }
        clsLines.append(bytCsv.mid(intStart, intEnd - intStart));
        intStart = intEnd + 2;
    }
    return clsLines;
}

struct Schema
{
    const char* pName;
    qint32 intOSMajor;
    const char* pFile;
    // Statements whose rows the test expects from the log and not from the database file.
    QStringList clsLogged;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter; without it the
// struct would be printed as raw bytes.
void PrintTo(const Schema& schema, std::ostream* os)
{
    *os << schema.pName << " schema";
}

class DatabaseLogSmsTest : public ::testing::TestWithParam<Schema>
{};

// The two newest received messages live only in the log: the export writes them, after the
// others, and leaves the backup and the temporary folder as they were.
TEST_P(DatabaseLogSmsTest, ExportHoldsTheMessagesOfTheLog)
{
    const Schema& schema = GetParam();
    SmsFixtures::World world;
    intOSVersionMajor = schema.intOSMajor;
    StoreLogged(world, "Library/SMS/sms.db",
                fncLoggedDatabase(QString::fromUtf8(schema.pFile), schema.clsLogged));
    const QString strBefore = fncFolderListing(world.objBackup.Path());
    QTemporaryDir objTempFolder;
    // Qt takes its temporary folder from TMPDIR on Unix, so working files go to an empty folder
    // where the last check can see leftovers.
    const ScopedEnvironment objTmp("TMPDIR", QFile::encodeName(objTempFolder.path()));
    const QString strOutput = world.OutputPath(QStringLiteral("SMS_Received_Phone.csv"));

    // The database file alone, as the export read it before it read logs.
    const ClsMbdb objManifest = world.objHost.objManifest;
    // With no records in the manifest the export does not learn of the log, which gives the
    // baseline for the second run.
    world.objHost.objManifest = ClsMbdb();
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));
    Export::fncSaveSMSReceived(world.objHost);
    const QList<QByteArray> clsFileLines = CsvLines(ReadFile(strOutput));
    // Guards the comparison below: an empty baseline would equal the first zero lines of anything.
    ASSERT_GT(clsFileLines.size(), 3);
    // Removed so that the lines read next can come only from the second run.
    ASSERT_TRUE(QFile::remove(strOutput));

    world.objHost.objManifest = objManifest;
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));
    Export::fncSaveSMSReceived(world.objHost);

    const QList<QByteArray> clsLines = CsvLines(ReadFile(strOutput));
    // A fatal check, because first(), at() and last() below need at least this many lines.
    ASSERT_EQ(clsLines.size(), clsFileLines.size() + 2);
    EXPECT_EQ(clsLines.first(clsFileLines.size()), clsFileLines);
    EXPECT_TRUE(clsLines.at(clsLines.size() - 2).endsWith(",\"Me\",\"Newest but one\""));
    EXPECT_TRUE(clsLines.last().endsWith(",\"Me\",\"Newest\""));
    // Both runs use the same host, so its count covers the two exports.
    EXPECT_EQ(world.objHost.intBanners, 2);
    EXPECT_EQ(fncFolderListing(world.objBackup.Path()), strBefore);
    EXPECT_TRUE(QDir(objTempFolder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// Each schema is paired with an OS version, 5 for the old tables and 6 for the new. The two logged
// rows are dated one second apart, so "Newest" has a definite place after "Newest but one".
INSTANTIATE_TEST_SUITE_P(
    Schemas, DatabaseLogSmsTest,
    ::testing::Values(
        Schema{"Old",
               5,
               SmsFixtures::kOldSchema,
               {QStringLiteral("INSERT INTO message (address, date, text, flags) VALUES "
                               "('+1', 1400000000, 'Newest but one', 2);"),
                QStringLiteral("INSERT INTO message (address, date, text, flags) VALUES "
                               "('+1', 1400000001, 'Newest', 2);")}},
        Schema{"New",
               6,
               SmsFixtures::kNewSchema,
               {QStringLiteral("INSERT INTO message (ROWID, guid, text, handle_id, service, date, "
                               "is_from_me) VALUES (13, 'g13', 'Newest but one', 1, 'SMS', "
                               "421692800, 0);"),
                QStringLiteral("INSERT INTO message (ROWID, guid, text, handle_id, service, date, "
                               "is_from_me) VALUES (14, 'g14', 'Newest', 1, 'SMS', 421692801, "
                               "0);")}}));

// A contact added the day before the backup, which only the address book's log holds.
TEST(DatabaseLog, ContactOfTheLogIsExported)
{
    ContactsFixtures::World world;
    StoreLogged(world, "Library/AddressBook/AddressBook.sqlitedb",
                fncLoggedDatabase(ContactsFixtures::kSchema +
                                      QStringLiteral("INSERT INTO ABPerson (ROWID, First, Last) "
                                                     "VALUES (1, 'Ann', 'Lee');"),
                                  {QStringLiteral("INSERT INTO ABPerson (ROWID, First, Last) "
                                                  "VALUES (2, 'Cy', 'New');"
                                                  "INSERT INTO ABMultiValue (UID, record_id, "
                                                  "property, identifier, label, value) VALUES "
                                                  "(1, 2, 3, 0, 3, '+1 555 0199');")}));
    world.AnswerFormatAndFolder(QStringLiteral("VCard"));

    Export::fncSaveContacts(world.objHost);

    const QByteArray bytCards = ReadFile(world.OutputPath(QStringLiteral("Contacts_Phone.vcf")));
    // Ann Lee is in the database file and Cy New in the log, so a count of 1 would mean the log
    // was passed over. The phone number belongs to record_id 2, which is Cy.
    EXPECT_EQ(bytCards.count("BEGIN:VCARD"), 2);
    EXPECT_TRUE(bytCards.contains("N;CHARSET=utf-8:New;Cy;;;\r\n")) << bytCards.constData();
    EXPECT_TRUE(bytCards.contains("+1 555 0199")) << bytCards.constData();
    EXPECT_EQ(world.objHost.intBanners, 1);
}

// A log the export cannot put to use leaves no output and says why, never the banner.
TEST(DatabaseLog, LogThatCannotBeReadEndsInTheStopBox)
{
    SmsFixtures::World world;
    StoreLogged(world, "Library/SMS/sms.db",
                fncLoggedDatabase(QString::fromUtf8(SmsFixtures::kNewSchema),
                                  {QStringLiteral("DELETE FROM message WHERE ROWID = 1;")}));
    const QString strLog = world.objProfile->Path() +
                           ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db-wal");
    QFile log(strLog);
    // One byte past the limit is enough to be refused, whatever the DELETE left in the log.
    ASSERT_TRUE(log.resize(ReadLimits::kDatabaseLog + 1));
    world.AnswerFormatAndFolder(QStringLiteral("HTML"));

    Export::fncSaveSMSReceived(world.objHost);

    const QStringList clsScript = world.Script();
    ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
    EXPECT_EQ(clsScript.at(2),
              QStringLiteral("box 16 The messages database of this Backup Profile cannot be "
                             "read.\n\nThe write-ahead log ") +
                  strLog +
                  QStringLiteral(" is larger than 1 GiB, far more than a device keeps: reading "
                                 "the database was abandoned."));
    EXPECT_TRUE(QDir(world.objOutput.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_EQ(world.objHost.intBanners, 0);
}

}  // namespace
