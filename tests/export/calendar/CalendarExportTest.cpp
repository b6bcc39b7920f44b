// The calendar export as the user meets it: whole .ics and .csv files compared byte for byte in a
// zone east and a zone west of UTC, and every way the export can end.
#include <gtest/gtest.h>

#include <QDir>
#include <ctime>
#include <limits>
#include <optional>

#include "backup/DataCounts.h"
#include "export/calendar/CalendarExport.h"
#include "export/calendar/CalendarFixtures.h"
#include "export/calendar/CalendarGolden.h"
#include "export/calendar/CalendarTimes.h"
#include "export/sms/SmsFixtures.h"
#include "platform/UtcParts.h"
#include "support/SqlFixture.h"

namespace {

using SmsFixtures::ReadFile;
using SmsFixtures::World;
using SmsFixtures::WriteFile;

// The test calendar's CSV file in one zone: the start and end texts of the ten events. Zoned
// events show the local time of their moment (summer and winter offsets); floating ones (3, 4, 7)
// show their wall time in every zone.
QByteArray CsvFile(const char* const (&pTimes)[10][2])
{
    const char* const kLines[10][2] = {
        {"\"Dentist; Dr. \"\"Who\"\", room 2\\3\",\"Line one\\nLine two\\nLine three\\nEnd\\\",",
         ",\"Europe/Paris\",\"" CALENDAR_CAFE
         " \"\"Zentral\"\", Room 2; Floor 3\nBack door\",\"false\",\"Bi-weekly\""},
        {"\"Party\r\nEND:VEVENT\r\nBEGIN:VALARM\",\"Emoji " CALENDAR_EMOJI
         ", \"\"quoted\"\"; done\",",
         ",\"America/New_York\",\"Home\",\"false\",\"Yearly\""},
        {"\"Holiday\",\"\",", ",\"\",\"\",\"true\",\"One Time\""},
        {"\"\",\"\",", ",\"\",\"\",\"true\",\"Yearly\""},
        {"\"Old\",\"x\",", ",\" \",\"\",\"false\",\"\""},
        {"\"Future\",\"y\",",
         ",\"Mars/Olympus_Mons\",\"Lab\r\nEND:VEVENT\r\nBEGIN:VEVENT\",\"false\",\"\""},
        {"\"Gap\",\"\",", ",\"\",\"\",\"false\",\"Daily\""},
        {"\"Rent\",\"pay\",",
         ",\"Europe/Berlin\",\"" CALENDAR_CAFE
         " \"\"Zentral\"\", Room 2; Floor 3\nBack door\",\"false\",\"Monthly\""},
        {"\"Gym\",\"\",", ",\"Europe/Paris\",\"Home\",\"false\",\"Weekly\""},
        {"\"No start\",\"z\",", ",\"Europe/Paris\",\"\",\"true\",\"One Time\""},
    };
    QByteArray bytFile = QByteArrayLiteral(
        CALENDAR_BOM
        "\"Summary\",\"Description\",\"Start Date\",\"End Date\",\"Time Zone\",\"Location\","
        "\"All Day\",\"Frequency\"\r\n");
    for (int i = 0; i < 10; ++i) {
        bytFile += QByteArray(kLines[i][0]) + '"' + pTimes[i][0] + "\",\"" + pTimes[i][1] + '"' +
                   kLines[i][1] + "\r\n";
    }
    return bytFile;
}

const char* const kBerlinTimes[10][2] = {
    {"2012-01-15 10:30:00", "2012-01-15"}, {"2012-07-15 20:45:00", "2012-07-15"},
    {"2012-07-14 00:00:00", "2012-07-15"}, {"2001-01-01 00:00:00", "2001-01-01"},
    {"1928-02-13 16:06:40", "1928-02-13"}, {"2159-06-12 10:53:20", "2159-06-12"},
    {"2012-03-25 02:30:00", "2012-03-25"}, {"2012-01-15 10:30:00", "2001-01-01"},
    {"2012-07-15 20:45:00", "2012-07-15"}, {"2001-01-01 01:00:00", "2000-12-31"},
};

const char* const kNewYorkTimes[10][2] = {
    {"2012-01-15 04:30:00", "2012-01-15"}, {"2012-07-15 14:45:00", "2012-07-15"},
    {"2012-07-14 00:00:00", "2012-07-15"}, {"2001-01-01 00:00:00", "2001-01-01"},
    {"1928-02-13 10:06:40", "1928-02-13"}, {"2159-06-12 04:53:20", "2159-06-12"},
    {"2012-03-25 02:30:00", "2012-03-25"}, {"2012-01-15 04:30:00", "2000-12-31"},
    {"2012-07-15 14:45:00", "2012-07-15"}, {"2000-12-31 19:00:00", "2000-12-30"},
};

QString Menu()
{
    return QStringLiteral("menu iCalendar|CSV");
}

QString Box(int intCode, const QString& strText)
{
    return QStringLiteral("box %1 %2").arg(intCode).arg(strText);
}

const QString kUnreadable =
    QStringLiteral("The calendar database of this Backup Profile cannot be read.");

// The SMS tests' world with the calendar's count and database.
void AddCalendar(World& world, const char* pSql = CalendarFixtures::kCalendar)
{
    world.objHost.dtnCounts.insert(CountKind::Calendar, QStringLiteral("10"));
    world.objProfile->AddDatabase(BackupDatabases::kCalendar, QString::fromUtf8(pSql));
}

QStringList OutputFolder(const World& world)
{
    return QDir(world.objOutput.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
}

TEST(CalendarExport, WritesBothFormatsByteForByteEastAndWestOfUtc)
{
    const struct
    {
        const char* pZone;
        const char* pFormat;
        const char* pFile;
        QByteArray bytExpected;
    } kCases[] = {
        {"Europe/Berlin", "iCalendar", "Calendar_Phone.ics", CalendarGolden::kICalendar},
        {"America/New_York", "iCalendar", "Calendar_Phone.ics", CalendarGolden::kICalendar},
        {"Europe/Berlin", "CSV", "Calendar_Phone.csv", CsvFile(kBerlinTimes)},
        {"America/New_York", "CSV", "Calendar_Phone.csv", CsvFile(kNewYorkTimes)},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(std::string(test.pZone) + " " + test.pFormat);
        World world;
        const ScopedTimeZone objZone(test.pZone);
        AddCalendar(world);
        world.AnswerFormatAndFolder(QString::fromLatin1(test.pFormat));

        Export::fncSaveCalendar(world.objHost);

        const QString strOutput = world.OutputPath(QString::fromLatin1(test.pFile));
        EXPECT_EQ(ReadFile(strOutput), test.bytExpected);
        EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
        EXPECT_EQ(OutputFolder(world), QStringList{QString::fromLatin1(test.pFile)});
        ASSERT_TRUE(world.objHost.objBanner.has_value());
        EXPECT_EQ(world.objHost.objBanner->strText,
                  QStringLiteral("Calendar extraction is completed successfully."));
        EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
        EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strOutput);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
        EXPECT_EQ(world.objHost.clsProgressValues,
                  QList<int>({0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90}));
    }
}

TEST(CalendarExport, CsvHeaderIsNinetyFourBytes)
{
    World world;
    AddCalendar(world);
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));

    Export::fncSaveCalendar(world.objHost);

    const QByteArray bytFile = ReadFile(world.OutputPath(QStringLiteral("Calendar_Phone.csv")));
    ASSERT_TRUE(bytFile.startsWith(CALENDAR_BOM "\"Summary\","));
    EXPECT_EQ(bytFile.indexOf("\r\n") + 2 - 3, 94);
    EXPECT_TRUE(bytFile.mid(3, 94).endsWith("\"Frequency\"\r\n"));
}

// ---------------------------------------------------------------------------------------------
// The ways the export ends before or instead of writing.

TEST(CalendarExport, WithoutSelectedProfileDoesNothing)
{
    World world;
    AddCalendar(world);
    world.objHost.objProfile.reset();
    world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));

    Export::fncSaveCalendar(world.objHost);

    EXPECT_TRUE(world.Script().isEmpty());
    EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
    EXPECT_EQ(world.objHost.intBanners, 0);
}

TEST(CalendarExport, EncryptedProfileGetsOnlyTheStopBox)
{
    World world;
    AddCalendar(world);
    blnBackupEncrypted = true;
    world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));

    Export::fncSaveCalendar(world.objHost);

    EXPECT_EQ(
        world.Script(),
        QStringList{Box(16, QStringLiteral("Encrypted backup profile cannot be recovered at this "
                                           "version yet!"))});
    EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
    EXPECT_EQ(world.objHost.intBanners, 0);
}

TEST(CalendarExport, DismissedMenuEndsAtOnce)
{
    World world;
    AddCalendar(world);
    world.objDialogs.AnswerMenu(QString());

    Export::fncSaveCalendar(world.objHost);

    EXPECT_EQ(world.Script(), QStringList{Menu()});
    EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
    EXPECT_EQ(world.objHost.intBanners, 0);
}

TEST(CalendarExport, CountNotAboveZeroGivesTheNoteAndAsksNoFolder)
{
    for (const char* pCount : {"0", "-", "", "100x"}) {
        SCOPED_TRACE(pCount);
        World world;
        AddCalendar(world);
        world.objHost.dtnCounts.insert(CountKind::Calendar, QString::fromLatin1(pCount));
        world.AnswerFormatAndFolder(QStringLiteral("CSV"));

        Export::fncSaveCalendar(world.objHost);

        const bool blnGoesOn = QByteArray(pCount) == "100x";
        EXPECT_EQ(world.Script().value(1),
                  blnGoesOn
                      ? QStringLiteral("folder")
                      : Box(64, QStringLiteral("No calendar item found in this Backup Profile!")));
        EXPECT_EQ(world.objHost.intBanners, blnGoesOn ? 1 : 0);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

TEST(CalendarExport, CancelledFolderEndsWithoutOutput)
{
    World world;
    AddCalendar(world);
    world.objDialogs.AnswerMenu(QStringLiteral("iCalendar"));
    world.objDialogs.AnswerFolder(std::nullopt);

    Export::fncSaveCalendar(world.objHost);

    EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
    EXPECT_EQ(world.objHost.intProgressHides, 1);
    EXPECT_EQ(world.objHost.intBanners, 0);
}

// An existing output is replaced whole after Yes and left alone after No; the question names it
// by its full path.
TEST(CalendarExport, OverwriteQuestionDecides)
{
    const QByteArray bytEarlier = QByteArray(50000, 'x');
    for (const int intAnswer : {MessageCodes::kAnswerYes, MessageCodes::kAnswerNo}) {
        SCOPED_TRACE(intAnswer);
        World world;
        AddCalendar(world);
        const QString strOutput = world.OutputPath(QStringLiteral("Calendar_Phone.ics"));
        WriteFile(strOutput, bytEarlier);
        world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));
        world.objDialogs.AnswerBox(intAnswer);

        Export::fncSaveCalendar(world.objHost);

        EXPECT_EQ(
            world.Script(),
            QStringList(
                {Menu(), QStringLiteral("folder"),
                 Box(36, strOutput + QStringLiteral(" exists, do you want to overwrite it?"))}));
        const bool blnYes = intAnswer == MessageCodes::kAnswerYes;
        EXPECT_EQ(ReadFile(strOutput), blnYes ? CalendarGolden::kICalendar : bytEarlier);
        EXPECT_EQ(world.objHost.intBanners, blnYes ? 1 : 0);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// A calendar that cannot be read whole (no database, no table, a column or a lookup table that
// the file needs is missing) gives a stop box that says so: nothing is written, an earlier output
// stays, and no banner claims success. A calendar without events gives the note instead.
TEST(CalendarExport, UnreadableCalendarEndsInOrder)
{
    const char* const kItem =
        "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
        "  interval INTEGER, owner_id INTEGER);"
        "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);";
    const auto Calendar = [kItem](const char* pColumns,
                                  const char* pLookups = nullptr) -> QByteArray {
        return QByteArray(pLookups != nullptr ? pLookups : kItem) + "CREATE TABLE CalendarItem (" +
               pColumns +
               ");"
               "INSERT INTO CalendarItem (ROWID) VALUES (1);";
    };
    const char* const kAll =
        "ROWID INTEGER PRIMARY KEY, summary TEXT, unique_identifier TEXT, description TEXT,"
        " start_date INTEGER, end_date INTEGER, start_tz TEXT, all_day INTEGER,"
        " has_recurrences INTEGER, location_id INTEGER";

    const struct
    {
        const char* pCase;
        const char* pFormat;
        std::optional<QByteArray> bytSql;  // nothing: no database file
        const char* pReason;               // the stop box's reason; nullptr: the note
    } kCases[] = {
        {"no database file", "iCalendar", std::nullopt, ""},
        {"no CalendarItem table", "CSV", Calendar(kAll).replace("CalendarItem", "Other"), ""},
        {"no start_tz", "iCalendar",
         Calendar(
             "ROWID INTEGER PRIMARY KEY, summary TEXT, unique_identifier TEXT, description TEXT,"
             " start_date INTEGER, end_date INTEGER, all_day INTEGER, has_recurrences INTEGER,"
             " location_id INTEGER"),
         "CalendarItem has no column \"start_tz\"."},
        {"no unique_identifier", "iCalendar",
         Calendar("ROWID INTEGER PRIMARY KEY, summary TEXT, description TEXT, start_date INTEGER,"
                  " end_date INTEGER, start_tz TEXT, all_day INTEGER, has_recurrences INTEGER,"
                  " location_id INTEGER"),
         "CalendarItem has no column \"unique_identifier\"."},
        {"no all_day", "CSV",
         Calendar(
             "ROWID INTEGER PRIMARY KEY, summary TEXT, unique_identifier TEXT, description TEXT,"
             " start_date INTEGER, end_date INTEGER, start_tz TEXT, has_recurrences INTEGER,"
             " location_id INTEGER"),
         "CalendarItem has no column \"all_day\"."},
        {"no ROWID column", "CSV",
         Calendar("id INTEGER PRIMARY KEY, summary TEXT, unique_identifier TEXT, description TEXT,"
                  " start_date INTEGER, end_date INTEGER, start_tz TEXT, all_day INTEGER,"
                  " has_recurrences INTEGER, location_id INTEGER")
             .replace("(ROWID)", "(id)"),
         "CalendarItem has no column \"ROWID\"."},
        {"no Recurrence table", "iCalendar",
         Calendar(kAll, "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);"),
         "Recurrence"},
        {"no Location table", "CSV",
         Calendar(kAll,
                  "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
                  "  interval INTEGER, owner_id INTEGER);"),
         "Location"},
        {"no interval column", "iCalendar",
         Calendar(kAll,
                  "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
                  "  owner_id INTEGER);"
                  "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);"),
         "Recurrence has no column \"interval\"."},
        {"no events", "iCalendar", Calendar(kAll).replace("INSERT", "SELECT 1; --"), nullptr},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        world.objHost.dtnCounts.insert(CountKind::Calendar, QStringLiteral("1"));
        if (test.bytSql.has_value()) {
            world.objProfile->AddDatabase(BackupDatabases::kCalendar,
                                          QString::fromUtf8(*test.bytSql));
        }
        const QString strFile =
            QStringLiteral("Calendar_Phone.") +
            (QByteArray(test.pFormat) == "CSV" ? QStringLiteral("csv") : QStringLiteral("ics"));
        const QString strOutput = world.OutputPath(strFile);
        WriteFile(strOutput, "earlier export");
        world.AnswerFormatAndFolder(QString::fromLatin1(test.pFormat));
        world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);

        Export::fncSaveCalendar(world.objHost);

        const QStringList clsScript = world.Script();
        ASSERT_EQ(clsScript.size(), 4) << clsScript.join(u'\n').toStdString();
        if (test.pReason == nullptr) {
            EXPECT_EQ(clsScript.at(3),
                      Box(64, QStringLiteral("No calendar item found in this Backup Profile!")));
        } else {
            EXPECT_TRUE(clsScript.at(3).startsWith(Box(16, kUnreadable)))
                << clsScript.at(3).toStdString();
            EXPECT_TRUE(clsScript.at(3).contains(QString::fromUtf8(test.pReason)))
                << clsScript.at(3).toStdString();
        }
        EXPECT_EQ(ReadFile(strOutput), QByteArray("earlier export"));
        EXPECT_EQ(OutputFolder(world), QStringList{strFile});
        EXPECT_EQ(world.objHost.intBanners, 0);
        EXPECT_EQ(world.objHost.intProgressHides, 1);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// The lookup keys are values bound to the compiled lookups, never SQL: a location_id or ROWID
// that holds SQL finds no row, and every event is still written.
TEST(CalendarExport, LookupKeysAreValuesNeverSql)
{
    World world;
    AddCalendar(world,
                "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT,"
                "  unique_identifier TEXT, description TEXT, start_date INTEGER,"
                "  end_date INTEGER, start_tz TEXT, all_day INTEGER, has_recurrences INTEGER,"
                "  location_id INTEGER);"
                "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
                "  interval INTEGER, owner_id TEXT);"
                "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);"
                "INSERT INTO Location VALUES (1, 'Room 1'), (2, 'Room 2');"
                "INSERT INTO Recurrence VALUES (1, 4, 1, '1 OR 1=1'), (2, 1, 1, '2');"
                "INSERT INTO CalendarItem VALUES"
                "  (1, 'a', 'u1', '', 0, 0, '', 0, 1, '2 OR 1=1'),"
                "  (2, 'b', 'u2', '', 0, 0, '', 0, 1, '1; DROP TABLE Location'),"
                "  (3, 'c', 'u3', '', 0, 0, '', 0, 1, '2');");
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));

    Export::fncSaveCalendar(world.objHost);

    EXPECT_EQ(
        ReadFile(world.OutputPath(QStringLiteral("Calendar_Phone.csv"))).mid(97),
        QByteArrayLiteral(
            "\"a\",\"\",\"2001-01-01 00:00:00\",\"2001-01-01\",\"\",\"\",\"false\",\"\"\r\n"
            "\"b\",\"\",\"2001-01-01 00:00:00\",\"2001-01-01\",\"\",\"\",\"false\",\"Daily\"\r\n"
            "\"c\",\"\",\"2001-01-01 00:00:00\",\"2001-01-01\",\"\",\"Room 2\",\"false\","
            "\"\"\r\n"));
}

// A lookup table damaged where only a later event's lookup reaches: the events before it were
// already written, yet the partial file never replaces the earlier output.
TEST(CalendarExport, LookupTableDamagedBehindTheFirstEventsKeepsTheEarlierOutput)
{
    World world;
    AddCalendar(world,
                "PRAGMA page_size = 1024;"
                "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT,"
                "  unique_identifier TEXT, description TEXT, start_date INTEGER,"
                "  end_date INTEGER, start_tz TEXT, all_day INTEGER, has_recurrences INTEGER,"
                "  location_id INTEGER);"
                "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
                "  interval INTEGER, owner_id INTEGER);"
                "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                "INSERT INTO Location SELECT i, printf('Room %d with a longer name', i) FROM n;"
                "INSERT INTO CalendarItem VALUES"
                "  (1, 'a', 'u1', '', 0, 0, '', 0, 0, 1),"
                "  (2, 'b', 'u2', '', 0, 0, '', 0, 0, 200);");
    const QString strDatabase = world.objProfile->Path() + BackupDatabases::kCalendar;
    const QList<qint64> clsLeaves = fncTablePages(strDatabase, "Location", "leaf");
    ASSERT_GE(clsLeaves.size(), 3);
    QByteArray bytDatabase = ReadFile(strDatabase);
    // The last leaf holds the highest ROWIDs.
    bytDatabase.replace((clsLeaves.last() - 1) * 1024, 1024, QByteArray(1024, '\xFF'));
    WriteFile(strDatabase, bytDatabase);
    const QString strOutput = world.OutputPath(QStringLiteral("Calendar_Phone.ics"));
    WriteFile(strOutput, "earlier export");
    world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));
    world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);

    Export::fncSaveCalendar(world.objHost);

    const QStringList clsScript = world.Script();
    ASSERT_EQ(clsScript.size(), 4) << clsScript.join(u'\n').toStdString();
    EXPECT_TRUE(clsScript.at(3).startsWith(Box(16, kUnreadable))) << clsScript.at(3).toStdString();
    // Both events were handled: the first written, the second's lookup failed.
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 50}));
    EXPECT_EQ(ReadFile(strOutput), QByteArray("earlier export"));
    EXPECT_EQ(OutputFolder(world), QStringList{QStringLiteral("Calendar_Phone.ics")});
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
}

// The device name goes into the file name, but never leads out of the chosen folder.
TEST(CalendarExport, DeviceNameBecomesOneFileName)
{
    const struct
    {
        const char* pDevice;
        const char* pFile;
    } kCases[] = {
        {"Ana\xE2\x80\x99s iPhone", "Calendar_Ana\xE2\x80\x99s iPhone.ics"},
        {"../../Phone", "Calendar_.._.._Phone.ics"},
        {"", "Calendar_.ics"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pDevice);
        World world;
        AddCalendar(world);
        world.objHost.strDeviceName = QString::fromUtf8(test.pDevice);
        world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));

        Export::fncSaveCalendar(world.objHost);

        EXPECT_EQ(OutputFolder(world), QStringList{QString::fromUtf8(test.pFile)});
    }
}

// ---------------------------------------------------------------------------------------------
// Event times.

// The UTC parts of any 64-bit count agree with the C library's gmtime_r wherever that can tell.
TEST(CalendarTimes, UtcPartsAgreeWithTheCLibrary)
{
    for (const qint64 intSeconds :
         {qint64{0}, qint64{-1}, qint64{86399}, qint64{-86400}, qint64{-978307200},
          qint64{-978307201}, qint64{951782400 - 978307200}, qint64{348312600}, qint64{-2300000000},
          qint64{5000000000}, qint64{253402300799 - 978307200}, qint64{-62135596800 - 978307200},
          qint64{1} << 40, -(qint64{1} << 40)}) {
        SCOPED_TRACE(intSeconds);
        const std::time_t intUnix = static_cast<std::time_t>(intSeconds + Export::kCalendarEpoch);
        std::tm objUtc = {};
        ASSERT_NE(gmtime_r(&intUnix, &objUtc), nullptr);
        const UtcParts parts = fncUtcPartsSince2001(intSeconds);
        EXPECT_EQ(parts.intYear, qint64{objUtc.tm_year} + 1900);
        EXPECT_EQ(parts.intMonth, objUtc.tm_mon + 1);
        EXPECT_EQ(parts.intDay, objUtc.tm_mday);
        EXPECT_EQ(parts.intHour, objUtc.tm_hour);
        EXPECT_EQ(parts.intMinute, objUtc.tm_min);
        EXPECT_EQ(parts.intSecond, objUtc.tm_sec);
    }
}

// Stored values at the ends of 64 bits give a stamp, not a crash or an overflow.
TEST(CalendarTimes, ExtremeValuesStillGiveAStamp)
{
    EXPECT_EQ(Export::fncICalendarDateTime(0, true), QStringLiteral("20010101T000000Z"));
    EXPECT_EQ(Export::fncICalendarDateTime(0, false), QStringLiteral("20010101T000000"));
    for (const qint64 intSeconds :
         {std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min()}) {
        const QString strStamp = Export::fncICalendarDateTime(intSeconds, true);
        EXPECT_TRUE(strStamp.endsWith(QStringLiteral("Z"))) << strStamp.toStdString();
        EXPECT_TRUE(strStamp.contains(u'T')) << strStamp.toStdString();
        const Export::CalendarCsvTimes objTimes;
        EXPECT_FALSE(objTimes.StartText(intSeconds, true).isEmpty());
        EXPECT_FALSE(objTimes.EndText(intSeconds, false).isEmpty());
    }
}

TEST(CalendarTimes, OnlyEmptyAndFloatNameNoZone)
{
    for (const char* pZone : {"", "_float", "_FLOAT", "_Float", "_fLoAt"}) {
        EXPECT_FALSE(Export::fncCalendarNamesZone(QString::fromLatin1(pZone))) << pZone;
    }
    for (const char* pZone : {" ", "Europe/Paris", "float", "_float ", "Nowhere/Else"}) {
        EXPECT_TRUE(Export::fncCalendarNamesZone(QString::fromLatin1(pZone))) << pZone;
    }
}

}  // namespace
