// The frame that every message export runs in: the date-time text, the progress value, and what
// the MMS and iMessage exports take from it (the data folder, the row writer's view of the row).
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "database/SqlDatabase.h"
#include "export/MessageExport.h"
#include "export/MessagePage.h"
#include "export/sms/SmsFixtures.h"
#include "platform/TextWriter.h"
#include "support/ScopedTimeZone.h"

namespace {

using SmsFixtures::ReadFile;
using SmsFixtures::World;
using SmsFixtures::WriteFile;

// The local wall clock of the stored moment, with the offset that the zone had at that moment.
// Expected values follow from the zones' published rules (Berlin: CET +1, CEST +2 from the last
// Sunday of March 01:00 UTC to the last Sunday of October 01:00 UTC; New York: EST -5; Apia: -11
// until it crossed the date line at the end of 2011, +13 since, with no summer time today). Apia's
// present offset differs from the one it had at either epoch, so a text built from today's offset
// would be a day off there.
TEST(MessageExport, DateTimeTextIsTheLocalTimeOfTheStoredMoment)
{
    const struct
    {
        const char* pZone;
        qint64 intDate;
        qint32 intOSMajor;
        const char* pText;
    } kCases[] = {
        {"Europe/Berlin", 0, 5, "1970-01-01 01:00:00"},
        {"Europe/Berlin", 0, 6, "2001-01-01 01:00:00"},
        {"Europe/Berlin", 0, 255, "2001-01-01 01:00:00"},
        {"Europe/Berlin", -1, 6, "2001-01-01 00:59:59"},
        {"Europe/Berlin", 1332637199, 5, "2012-03-25 01:59:59"},  // a second before summer time
        {"Europe/Berlin", 1332637200, 5, "2012-03-25 03:00:00"},  // its first second
        {"Europe/Berlin", 373078799, 6, "2012-10-28 02:59:59"},   // a second before winter time
        {"Europe/Berlin", 373078800, 6, "2012-10-28 02:00:00"},   // its first second
        {"Europe/Berlin", 202003200, 6, "2007-05-28 02:00:00"},   // summer, leading zeros
        {"Europe/Berlin", -1, 5, "1970-01-01 00:59:59"},
        {"Europe/Berlin", 4102444799, 5, "2100-01-01 00:59:59"},
        // Beyond 32 bits: 2100-01-01 00:00:00 UTC, and a summer moment of that year.
        {"Europe/Berlin", 4102444800, 5, "2100-01-01 01:00:00"},
        {"Europe/Berlin", 4118083200, 5, "2100-07-01 02:00:00"},
        {"America/New_York", 86400, 6, "2001-01-01 19:00:00"},
        {"America/New_York", 0, 5, "1969-12-31 19:00:00"},
        {"UTC", 347166245, 6, "2012-01-02 03:04:05"},
        {"Pacific/Apia", 0, 6, "2000-12-31 13:00:00"},
        {"Pacific/Apia", 0, 5, "1969-12-31 13:00:00"},
        {"Pacific/Apia", 1338508800, 5, "2012-06-01 13:00:00"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(std::string(test.pZone) + " " + std::to_string(test.intDate));
        const ScopedTimeZone objZone(test.pZone);
        EXPECT_EQ(Export::fncMessageDateTimeText(test.intDate, test.intOSMajor),
                  QString::fromLatin1(test.pText));
    }
}

TEST(MessageExport, DateTimeTextOfAnImpossibleDateStaysATextOfTheCalendar)
{
    const ScopedTimeZone objZone("UTC");
    for (const qint64 intDate :
         {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        const QString strText = Export::fncMessageDateTimeText(intDate, 6);
        EXPECT_FALSE(strText.isEmpty());
        EXPECT_TRUE(strText.contains(u':')) << strText.toStdString();
    }
}

TEST(MessageExport, ProgressIsTheShareOfRowsBeforeTheOneWritten)
{
    const struct
    {
        qint64 intIndex;
        qint64 intCount;
        int intValue;
    } kCases[] = {
        {0, 1, 0},  {0, 4, 0},     {1, 4, 25},          {3, 4, 75}, {1, 3, 33},
        {2, 3, 66}, {99, 100, 99}, {99999, 100000, 99}, {5, 0, 0},  {0, -1, 0},
    };

    for (const auto& test : kCases) {
        EXPECT_EQ(Export::fncExportProgress(test.intIndex, test.intCount), test.intValue)
            << test.intIndex << "/" << test.intCount;
    }
}

// A plan as the MMS export makes one: a data folder beside the page, and a row writer that reads
// "ROWID" from the row and runs its own query on the same database while the message cursor
// keeps its row.
Export::MessageExportPlan MmsLikePlan()
{
    Export::MessageExportPlan objPlan;
    objPlan.enuCount = CountKind::MMSReceived;
    objPlan.strNoneFoundText = QStringLiteral("No MMS received found in this Backup Profile!");
    objPlan.strNamePrefix = QStringLiteral("MMS_Received_");
    objPlan.strExtension = QStringLiteral("html");
    objPlan.strDataFolderName = QStringLiteral("MMS_Received_Data");
    objPlan.intOSMajor = 5;
    objPlan.strQuery = QStringLiteral("select * from message where text is null and flags = 2");
    objPlan.bytBeginning = Export::fncMessagePageHeader(
        QStringLiteral("MMS Received"),
        QStringLiteral("border=1 cellpadding=3 cellspacing=1 rules=ROWS frame=BOX"));
    objPlan.bytEnd = Export::fncMessagePageEnd();
    objPlan.fncWriteRow = [](const Export::MessageRowContext& ctx) {
        ctx.objWriter.WriteBytes(
            Export::fncMessageRowStart(Export::MessageDirection::Received, ctx.objRow.strDateTime,
                                       ctx.objRow.strParty, ctx.objRow.strText));
        const QString strRowId = ctx.objCursor.Field(QStringLiteral("ROWID")).StringValue();
        std::optional<RecordCursor> objParts = ctx.objDatabase.SQLSelect(
            QStringLiteral("select data from msg_pieces where message_id = ?"),
            {strRowId.toLongLong()});
        ASSERT_TRUE(objParts.has_value());
        for (; !objParts->EndOfFile(); objParts->MoveNext()) {
            ctx.objWriter.Write(objParts->Field(QStringLiteral("data")).StringValue() +
                                QStringLiteral("</br>"));
        }
        ASSERT_NE(ctx.objDataFolder, nullptr);
        ctx.objWriter.Write(
            ctx.strDataFolderName + u'|' +
            (ctx.objDataFolder->Item().Directory() ? QStringLiteral("dir") : QString()));
        ctx.objWriter.WriteBytes(Export::fncMessageRowEnd());
    };
    objPlan.strBannerText = QStringLiteral("MMS Received extraction is completed successfully.");
    return objPlan;
}

const char* const kMmsDatabase =
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, text TEXT,"
    "  flags INTEGER);"
    "CREATE TABLE msg_pieces (ROWID INTEGER PRIMARY KEY, message_id INTEGER, data TEXT);"
    "INSERT INTO message VALUES (7, '+1', 0, NULL, 2), (8, 'a<b', 60, NULL, 2),"
    "  (9, '+3', 0, 'an SMS', 2);"
    "INSERT INTO msg_pieces (message_id, data) VALUES (7, 'one'), (7, 'two'), (8, 'three');";

TEST(MessageExport, RowWriterSeesItsRowDatabaseAndDataFolder)
{
    World world;
    world.Messages(kMmsDatabase);
    world.objHost.dtnCounts.insert(CountKind::MMSReceived, QStringLiteral("2"));
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncRunMessageExport(world.objHost, MmsLikePlan());

    EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
    EXPECT_EQ(
        ReadFile(world.OutputPath(QStringLiteral("MMS_Received_Phone.html"))),
        QByteArrayLiteral(
            "\xEF\xBB\xBF<html><head><meta http-equiv=\"Content-Security-Policy\" "
            "content=\"script-src 'none'; object-src 'none'\"><title>MMS "
            "Received</title></head><body><table border=1 "
            "cellpadding=3 cellspacing=1 rules=ROWS frame=BOX><tr><th align=left>Date "
            "Time</th><th align=left>From</th><th align=left>To</th><th "
            "align=left>Message</th></tr>\r\n"
            "<tr><td align=left valign=top>1970-01-01 01:00:00</td><td align=left "
            "valign=top>+1&nbsp;&nbsp;</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td "
            "align=left valign=top>one</br>two</br>MMS_Received_Data|dir</td></tr>\r\n"
            "<tr><td align=left valign=top>1970-01-01 01:01:00</td><td align=left "
            "valign=top>a&lt;b&nbsp;&nbsp;</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td "
            "align=left valign=top>three</br>MMS_Received_Data|dir</td></tr>\r\n"
            "</table></body></html>\r\n"));
    EXPECT_TRUE(QFileInfo(world.OutputPath(QStringLiteral("MMS_Received_Data"))).isDir());
    ASSERT_TRUE(world.objHost.objBanner.has_value());
    EXPECT_EQ(world.objHost.objBanner->strText,
              QStringLiteral("MMS Received extraction is completed successfully."));
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 50}));
}

// Answering No to the overwrite question writes nothing at all: not even the data folder.
TEST(MessageExport, AnsweringNoMakesNoDataFolder)
{
    World world;
    world.Messages(kMmsDatabase);
    world.objHost.dtnCounts.insert(CountKind::MMSReceived, QStringLiteral("2"));
    const QString strOutput = world.OutputPath(QStringLiteral("MMS_Received_Phone.html"));
    WriteFile(strOutput, "earlier");
    world.objDialogs.AnswerFolder(world.objOutput.path());
    world.objDialogs.AnswerBox(MessageCodes::kAnswerNo);

    Export::fncRunMessageExport(world.objHost, MmsLikePlan());

    EXPECT_FALSE(QFileInfo::exists(world.OutputPath(QStringLiteral("MMS_Received_Data"))));
    EXPECT_EQ(ReadFile(strOutput), QByteArray("earlier"));
    EXPECT_EQ(world.objHost.intBanners, 0);
}

// A cancelled folder choice makes no data folder.
TEST(MessageExport, CancelledFolderMakesNoDataFolder)
{
    World world;
    world.Messages(kMmsDatabase);
    world.objHost.dtnCounts.insert(CountKind::MMSReceived, QStringLiteral("2"));
    world.objDialogs.AnswerFolder(std::nullopt);

    Export::fncRunMessageExport(world.objHost, MmsLikePlan());

    EXPECT_TRUE(
        QDir(world.objOutput.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    EXPECT_EQ(world.objHost.intProgressHides, 1);
}

}  // namespace
