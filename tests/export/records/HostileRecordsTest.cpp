// Call-history and notes databases made hostile with views: rows that each take millions of steps,
// values far longer than the file, and many notes of long bodies. Each export ends in the stop box
// of a database that cannot be read once its connection's work or value length runs out, with no
// banner, and leaves nothing it did not finish in the chosen folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include "backup/DataCounts.h"
#include "database/SqlDatabase.h"
#include "export/records/CallHistoryExport.h"
#include "export/records/NotesExport.h"
#include "export/records/RecordsFixtures.h"
#include "support/FolderListing.h"
#include "support/ScopedWorkBudget.h"

namespace {

using RecordsFixtures::Box;
using RecordsFixtures::OutputNames;
using SmsFixtures::World;
using SmsFixtures::WriteFile;

const QString kCallsUnreadable =
    QStringLiteral("The call history database of this Backup Profile cannot be read.");
const QString kNotesUnreadable =
    QStringLiteral("The notes database of this Backup Profile cannot be read.");
const QString kAbandoned = QStringLiteral(
    "Reading the database was abandoned: it took far more work than the database of a backup "
    "needs.");
const QString kTooLong = QStringLiteral(
    "The database gives a value longer than the whole database file, which no value it keeps "
    "can be.");

// The file sizes of the entries of the output folder, by name.
QMap<QString, qint64> OutputSizes(const World& world)
{
    QMap<QString, qint64> dtnSizes;
    for (const QString& strName : OutputNames(world)) {
        dtnSizes.insert(strName, QFileInfo(world.OutputPath(strName)).size());
    }
    return dtnSizes;
}

// A million calls, each of whose address takes some 19 million steps to make, in a file of one
// page; counting them takes far fewer. With the limits the application uses, the rows run the
// connection's work out after a few of them; each row alone is well within the work of one step.
TEST(HostileRecords, CallsOfMillionsOfStepsEachEndInTheStopBox)
{
    World world;
    RecordsFixtures::UseDatabase(
        world, BackupDatabases::kCallHistory,
        "CREATE VIEW call AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
        "  WHERE i < 1000000)"
        "  SELECT i AS ROWID, (WITH RECURSIVE m(j) AS (SELECT i UNION ALL SELECT j + 1 FROM m"
        "  WHERE j < i + 1000000) SELECT count(*) FROM m) AS address, 0 AS date, 60 AS duration,"
        "  4 AS flags FROM n;");
    ASSERT_LE(QFileInfo(world.objProfile->Path() + BackupDatabases::kCallHistory).size(), 4096);
    WriteFile(world.OutputPath(QStringLiteral("CallHistory_Phone.csv")), "earlier export");
    WriteFile(world.OutputPath(QStringLiteral("other.txt")), "left alone");
    const QString strBefore = fncFolderListing(world.objOutput.path());
    const QString strProfileBefore = fncFolderListing(world.objProfile->Path());
    world.objDialogs.AnswerFolder(world.objOutput.path());
    world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);

    Export::fncSaveCallHistory(world.objHost);

    EXPECT_EQ(world.Script(),
              QStringList({QStringLiteral("folder"),
                           Box(36, QStringLiteral("CallHistory_Phone.csv exists, do you want to "
                                                  "overwrite it?")),
                           Box(16, kCallsUnreadable + QStringLiteral("\n\n") + kAbandoned)}));
    EXPECT_EQ(fncFolderListing(world.objOutput.path()), strBefore)
        << "no hidden file left, the earlier export kept";
    EXPECT_EQ(fncFolderListing(world.objProfile->Path()), strProfileBefore);
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
    // The connection's work ran out, not the work of one step: a few rows were read.
    const SqlDatabase::WorkUse objWork = SqlDatabase::LastWork();
    EXPECT_EQ(objWork.intBudget, SqlDatabase::kWorkPerByte * SqlDatabase::kFloorBytes);
    EXPECT_GE(objWork.intSpent, objWork.intBudget);
    EXPECT_GE(world.objHost.clsProgressValues.size(), 2);
    EXPECT_LE(world.objHost.clsProgressValues.size(), 10);
}

// Three calls of addresses of 600 million characters each, in a file of one page, whose manifest
// records a write-ahead log that is 1 GiB of zeros made by a seek (no log SQLite takes): the log
// lends the connection nothing, so the first address is longer than the export may read, and
// nothing is written, as without the log.
TEST(HostileRecords, LongCallsBesideASparseLogWriteNothing)
{
    World world;
    RecordsFixtures::UseDatabase(
        world, BackupDatabases::kCallHistory,
        "CREATE TABLE calls (n INTEGER);"
        "INSERT INTO calls VALUES (300000000), (300000000), (300000000);"
        "CREATE VIEW call AS SELECT ROWID, hex(zeroblob(n)) AS address, 0 AS date,"
        "  60 AS duration, 4 AS flags FROM calls;");
    const QByteArray bytLog = "Library/CallHistory/call_history.db-wal";
    world.objProfile->AddFile("WirelessDomain", bytLog, QByteArray(1, '\0'));
    const QString strLog =
        world.objProfile->Path() + ProfileBuilder::StoredName("WirelessDomain", bytLog);
    ASSERT_EQ(::truncate(QFile::encodeName(strLog).constData(), qint64{1} << 30), 0);
    const FileItem objManifest =
        *FileItem::FromPath(world.objProfile->Path() + QStringLiteral("Manifest.mbdb"));
    world.objHost.objManifest = ClsMbdb(&objManifest);
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveCallHistory(world.objHost);

    EXPECT_EQ(world.Script(),
              QStringList({QStringLiteral("folder"),
                           Box(16, kCallsUnreadable + QStringLiteral("\n\n") + kTooLong)}));
    EXPECT_TRUE(OutputNames(world).isEmpty()) << OutputNames(world).join(u' ').toStdString();
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_EQ(SqlDatabase::LastWork().intBudget,
              SqlDatabase::kWorkPerByte * SqlDatabase::kFloorBytes);
}

// A call-history database whose header counts half the pages its calls take, which SQLite reads as
// a database that is malformed after the calls of those pages: the count gives nothing (the window
// shows "-"), not the calls read before the damage, and the export, asked with a count all the
// same, stops at the damage with the stop box and writes nothing.
TEST(HostileRecords, CallsPastThePagesTheHeaderCountsEndInTheStopBox)
{
    World world;
    RecordsFixtures::UseDatabase(
        world, BackupDatabases::kCallHistory,
        "CREATE TABLE call (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER,"
        "  duration INTEGER, flags INTEGER);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
        "  INSERT INTO call SELECT i, printf('+49301234%05d', i), i, 60, 4 FROM n;");
    const QString strPath = world.objProfile->Path() + BackupDatabases::kCallHistory;
    QByteArray bytFile = SmsFixtures::ReadFile(strPath);
    const quint32 intPages = qFromBigEndian<quint32>(bytFile.constData() + 28);
    ASSERT_GT(intPages, 20u);
    qToBigEndian<quint32>(intPages / 2, bytFile.data() + 28);
    WriteFile(strPath, bytFile);
    world.objDialogs.AnswerFolder(world.objOutput.path());

    EXPECT_EQ(fncDataCallHistoryTotal(world.objProfile->Path(), ClsMbdb()), std::nullopt);

    Export::fncSaveCallHistory(world.objHost);

    EXPECT_EQ(world.Script(),
              QStringList({QStringLiteral("folder"),
                           Box(16, kCallsUnreadable +
                                       QStringLiteral("\n\ndatabase disk image is malformed"))}));
    EXPECT_TRUE(OutputNames(world).isEmpty()) << OutputNames(world).join(u' ').toStdString();
    EXPECT_EQ(world.objHost.intBanners, 0);
}

// Puts in place a notes database of intNotes notes (numbers 1, 2, ...) whose bodies are all made
// by the SQL expression pBody, in a view.
void UseNotes(World& world, int intNotes, const char* pBody)
{
    RecordsFixtures::UseDatabase(
        world, BackupDatabases::kNotes,
        QStringLiteral(
            "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZBODY INTEGER, ZTITLE VARCHAR,"
            "  ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
            "  INSERT INTO ZNOTE SELECT i, i, 'Long', 0, 0 FROM n;"
            "CREATE VIEW ZNOTEBODY AS SELECT Z_PK, %2 AS ZCONTENT FROM ZNOTE;")
            .arg(intNotes)
            .arg(QString::fromLatin1(pBody))
            .toUtf8()
            .constData());
}

// A note whose body is computed to tens of megabytes in a file of a few KiB: no page is written.
TEST(HostileRecords, NoteBodyLongerThanTheFileWritesNothing)
{
    const struct
    {
        const char* pCase;
        const char* pBody;
    } kCases[] = {
        {"replace", "replace(printf('%.*c', 20000, 'x'), 'x', printf('%.*c', 1000, 'x'))"},
        {"zeroblob", "zeroblob(20000000)"},
        {"joined", "printf('%.*c', 200000, 'x') || printf('%.*c', 200000, 'x')"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        UseNotes(world, 1, test.pBody);
        ASSERT_LE(QFileInfo(world.objProfile->Path() + BackupDatabases::kNotes).size(), 8192);
        world.objDialogs.AnswerFolder(world.objOutput.path());

        Export::fncSaveNotes(world.objHost);

        EXPECT_EQ(world.Script(),
                  QStringList({QStringLiteral("folder"),
                               Box(16, kNotesUnreadable + QStringLiteral("\n\n") + kTooLong)}));
        EXPECT_TRUE(OutputNames(world).isEmpty()) << OutputNames(world).join(u' ').toStdString();
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

// printf() past the longest value gives no value at all (or fails, in other SQLite versions): the
// note's page, if any, holds no such body.
TEST(HostileRecords, NoteBodyOfATwentyMegabytePrintfIsNotWritten)
{
    World world;
    UseNotes(world, 1, "printf('%.*c', 20000000, 'x')");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveNotes(world.objHost);

    const QMap<QString, qint64> dtnSizes = OutputSizes(world);
    for (auto it = dtnSizes.cbegin(); it != dtnSizes.cend(); ++it) {
        EXPECT_FALSE(it.key().startsWith(u'.')) << it.key().toStdString();
        EXPECT_LT(it.value(), 4096) << it.key().toStdString();
    }
}

// A thousand notes of long bodies, each made in a few steps: their bytes spend the connection's
// work after a few pages; the export ends in the stop box, and the pages it wrote go again. The
// page of note 1, there before and replaced after the user's Yes, stays replaced; the folder's
// other entries stay as they were. (Small limits keep the test short: a floor of 64 KiB at 16
// steps a byte.)
TEST(HostileRecords, ManyLongNotesEndAfterAFewPagesAndLeaveNoneOfThem)
{
    const ScopedFileLimits objLimits(16, 65536);
    World world;
    UseNotes(world, 1000, "printf('%.*c', 60000, 'x')");
    ASSERT_LT(QFileInfo(world.objProfile->Path() + BackupDatabases::kNotes).size(), 65536);
    WriteFile(world.OutputPath(QStringLiteral("Note_1.html")), "earlier page");
    WriteFile(world.OutputPath(QStringLiteral("other.txt")), "left alone");
    world.objDialogs.AnswerFolder(world.objOutput.path());
    world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);

    Export::fncSaveNotes(world.objHost);

    const QStringList clsScript = world.Script();
    ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
    EXPECT_EQ(clsScript.at(2), Box(16, kNotesUnreadable + QStringLiteral("\n\n") + kAbandoned));
    EXPECT_EQ(OutputNames(world),
              QStringList({QStringLiteral("Note_1.html"), QStringLiteral("other.txt")}));
    EXPECT_GT(QFileInfo(world.OutputPath(QStringLiteral("Note_1.html"))).size(), 60000);
    EXPECT_EQ(world.objHost.intBanners, 0);
    // Pages were written before the work ran out.
    EXPECT_GE(world.objHost.clsProgressValues.size(), 3);
}

}  // namespace
