// The call-history export: the whole CSV file compared byte for byte, and what the file's lines
// are made of.
#include <gtest/gtest.h>

#include "backup/DataCounts.h"
#include "export/records/CallHistoryExport.h"
#include "export/records/RecordsFixtures.h"
#include "manifest/ClsMbdb.h"

namespace {

using RecordsFixtures::OutputNames;
using SmsFixtures::ReadFile;
using SmsFixtures::World;

// Written out by hand from the calls of the fixture, in Europe/Berlin: a quote in an address is
// doubled, an empty or NULL address is an empty field, durations are whole (65536 is not 0) and a
// negative one is 0; rows of flags 0, 8 and 16 have no line.
const QByteArray kCallsCsv = QByteArrayLiteral(
    "\xEF\xBB\xBF"
    "\"From\",\"To\",\"Start Date Time\",\"Duration\"\r\n"
    "\"+4930123456\",\"Me\",\"2012-01-02 04:04:05\",\"0h 0m 0s\"\r\n"
    "\"Me\",\"+15551234\",\"2012-07-01 14:00:00\",\"1h 1m 1s\"\r\n"
    "\"\",\"Me\",\"1969-12-31 01:00:00\",\"18h 12m 15s\"\r\n"
    "\"Me\",\"\",\"2038-01-19 04:14:08\",\"18h 12m 16s\"\r\n"
    "\"Say \"\"hi\"\", Tom\",\"Me\",\"2100-01-01 01:00:00\",\"19h 26m 40s\"\r\n"
    "\"Me\",\"+1\",\"1970-01-01 01:00:00\",\"0h 0m 0s\"\r\n"
    "\"Gr\xC3\xBC\xC3\x9F"
    "e \xE2\x98\x8E\",\"Me\",\"2012-10-28 02:59:59\",\"0h 0m 59s\"\r\n"
    "\"Me\",\"+15551234\",\"2012-10-28 02:00:00\",\"1h 0m 0s\"\r\n");

TEST(CallHistoryExport, WritesTheWholeFileAndMovesTheBarForEveryCall)
{
    World world;
    RecordsFixtures::UseDatabase(world, BackupDatabases::kCallHistory, RecordsFixtures::kCalls);
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveCallHistory(world.objHost);

    const QString strOutput = world.OutputPath(QStringLiteral("CallHistory_Phone.csv"));
    EXPECT_EQ(ReadFile(strOutput), kCallsCsv);
    EXPECT_EQ(OutputNames(world), QStringList{QStringLiteral("CallHistory_Phone.csv")});
    EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
    // Eleven calls, three of them without a line: the bar moves after each.
    EXPECT_EQ(world.objHost.clsProgressValues,
              QList<int>({0, 0, 9, 18, 27, 36, 45, 54, 63, 72, 81, 90}));
    EXPECT_FALSE(world.objHost.blnProgressVisible);
    ASSERT_TRUE(world.objHost.objBanner.has_value());
    EXPECT_EQ(world.objHost.objBanner->strText,
              QStringLiteral("Call History extraction is completed successfully."));
    EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
    EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strOutput);
    // The window counts every call, written or not.
    EXPECT_EQ(fncDataCallHistoryTotal(world.objProfile->Path(), ClsMbdb()), 11u);
}

// Calls that are neither received nor made leave the header alone in the file, and it is written.
TEST(CallHistoryExport, OnlyOtherCallsGiveTheHeaderAlone)
{
    World world;
    RecordsFixtures::UseDatabase(
        world, BackupDatabases::kCallHistory,
        "CREATE TABLE call (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER,"
        "  duration INTEGER, flags INTEGER);"
        "INSERT INTO call VALUES (1, '+1', 0, 5, 0), (2, '+2', 0, 5, 1);");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveCallHistory(world.objHost);

    EXPECT_EQ(
        ReadFile(world.OutputPath(QStringLiteral("CallHistory_Phone.csv"))),
        QByteArrayLiteral("\xEF\xBB\xBF\"From\",\"To\",\"Start Date Time\",\"Duration\"\r\n"));
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 50}));
    EXPECT_EQ(world.objHost.intBanners, 1);
}

TEST(CallHistoryExport, DurationIsWholeHoursMinutesAndSeconds)
{
    const struct
    {
        qint64 intSeconds;
        const char* pText;
    } kCases[] = {
        {0, "0h 0m 0s"},
        {59, "0h 0m 59s"},
        {60, "0h 1m 0s"},
        {3600, "1h 0m 0s"},
        {3661, "1h 1m 1s"},
        {65535, "18h 12m 15s"},
        {65536, "18h 12m 16s"},
        {70000, "19h 26m 40s"},
        {4294967296, "1193046h 28m 16s"},
        {-1, "0h 0m 0s"},
        {std::numeric_limits<qint64>::min(), "0h 0m 0s"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.intSeconds);
        EXPECT_EQ(Export::fncCallDurationText(test.intSeconds), QString::fromLatin1(test.pText));
    }
}

// The start time is the local time of the moment, in 64 bits: a date beyond 32 bits is no earlier
// date, and a summer date keeps its summer offset whatever today's is.
TEST(CallHistoryExport, StartTimeIsTheLocalTimeOfTheMoment)
{
    World world;  // Europe/Berlin
    EXPECT_EQ(Export::fncCallHistoryCsvRow(true, QStringLiteral("+1"), 4294967296, 1),
              QByteArrayLiteral("\"+1\",\"Me\",\"2106-02-07 07:28:16\",\"0h 0m 1s\"\r\n"));
    EXPECT_EQ(Export::fncCallHistoryCsvRow(false, QStringLiteral("+1"), 1341144000, 1),
              QByteArrayLiteral("\"Me\",\"+1\",\"2012-07-01 14:00:00\",\"0h 0m 1s\"\r\n"));
}

}  // namespace
