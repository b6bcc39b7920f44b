// The calendar export as the user meets it: whole .ics and .csv files compared byte for byte in a
// zone east and a zone west of UTC, and every way the export can end.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <ctime>
#include <limits>
#include <optional>

#include "backup/DataCounts.h"
#include "database/SqlDatabase.h"
#include "export/calendar/CalendarExport.h"
#include "export/calendar/CalendarFixtures.h"
#include "export/calendar/CalendarGolden.h"
#include "export/calendar/CalendarLookups.h"
#include "export/calendar/CalendarTimes.h"
#include "export/calendar/CalendarZones.h"
#include "export/sms/SmsFixtures.h"
#include "platform/UtcParts.h"
#include "support/SqlFixture.h"

namespace {

using SmsFixtures::ReadFile;
using SmsFixtures::World;
using SmsFixtures::WriteFile;

// The size of the test calendar. It sets the length of the tables of lines and times below, and
// the expected progress steps are sixteenths of 100.
constexpr int kEvents = 16;

// The test calendar's CSV file in one zone: the start and end texts of the events. Zoned events
// show the local time of their moment (summer and winter offsets); floating ones (3, 4, 7, 14 to
// 16) show their wall time in every zone. Values are as stored, quotes doubled.
QByteArray CsvFile(const char* const (&pTimes)[kEvents][2])
{
    // The place as the CSV file holds it, with its inner quotes already doubled and a bare line
    // feed inside the field. The table after it splits each row in two: the text before the start
    // time and the text after the end date.
    const QByteArray kCafe = CALENDAR_CAFE " \"\"Zentral\"\", Room 2; Floor 3\nBack door";
    const QByteArray kLines[kEvents][2] = {
        {"\"Team; \"\"weekly\"\", room 2\\3\",\"Line one\\nLine two\\nLine three\\nEnd\\\",",
         ",\"Europe/Berlin\",\"" + kCafe + "\",\"false\",\"Weekly\""},
        {"\"Party\r\nEND:VEVENT\r\nBEGIN:VALARM\",\"Emoji " CALENDAR_EMOJI
         ", \"\"quoted\"\"; done\",",
         ",\"America/New_York\",\"Home\",\"false\",\"Daily\""},
        {"\"Holiday\",\"\",", ",\"\",\"\",\"true\",\"Yearly\""},
        {"\"\",\"\",", ",\"\",\"\",\"true\",\"Yearly\""},
        {"\"Old\",\"x\",", ",\" \",\"\",\"false\",\"\""},
        {"\"Future\",\"y\",",
         ",\"Mars/Base\",\"Lab\r\nEND:VEVENT\r\nBEGIN:VEVENT\",\"false\",\"\""},
        {"\"Gap\",\"\",", ",\"\",\"\",\"false\",\"Daily\""},
        {"\"Rent\",\"pay\",", ",\"Europe/Berlin\",\"" + kCafe + "\",\"false\",\"One Time\""},
        {"\"Gym\",\"\",", ",\"Europe/Paris\",\"Home\",\"false\",\"Monthly\""},
        {"\"No start\",\"z\",", ",\"Europe/Paris\",\"\",\"true\",\"One Time\""},
        {"\"Fall back\",\"\",", ",\"Europe/Berlin\",\"\",\"false\",\"\""},
        {"\"Fall back end\",\"\",", ",\"Europe/Berlin\",\"\",\"false\",\"\""},
        {"\"Blank after zone\",\"\",", ",\"Europe/Berlin \",\"\",\"false\",\"\""},
        {"\"Conference\",\"\",", ",\"\",\"\",\"true\",\"One Time\""},
        {"\"Birthday\",\"\",", ",\"\",\"\",\"true\",\"One Time\""},
        {'"' + QByteArray(CALENDAR_EMOJI).repeated(2000) + "\",\"\",",
         ",\"\",\"\",\"false\",\"One Time\""},
    };
    // The byte order mark and the header row stand once at the top. Header and rows end in CR LF,
    // while line feeds inside a field stay as they were stored.
    QByteArray bytFile = QByteArrayLiteral(
        CALENDAR_BOM
        "\"Summary\",\"Description\",\"Start Date\",\"End Date\",\"Time Zone\",\"Location\","
        "\"All Day\",\"Frequency\"\r\n");
    for (int i = 0; i < kEvents; ++i) {
        // The times go between the two halves, each in quotes. For the third event this gives
        // "Holiday","","2012-07-14 00:00:00","2012-07-15","","","true","Yearly". The halves bring
        // the commas next to the times, so a new row in the table must keep them.
        bytFile += kLines[i][0] + '"' + pTimes[i][0] + "\",\"" + pTimes[i][1] + '"' + kLines[i][1] +
                   "\r\n";
    }
    return bytFile;
}

// Start text and end date of each event with Berlin as the local zone. The first event's 09:00 is
// 08:00 UTC in winter, the second's 20:45 is 18:45 UTC in summer. The seventh is floating: its
// 02:30 lies in the hour that Berlin's clocks skip that day, and must come out unchanged.
const char* const kBerlinTimes[kEvents][2] = {
    {"2012-01-09 09:00:00", "2012-01-09"}, {"2012-07-15 20:45:00", "2012-07-15"},
    {"2012-07-14 00:00:00", "2012-07-15"}, {"2001-01-01 00:00:00", "2001-01-01"},
    {"1928-02-13 16:06:40", "1928-02-13"}, {"2159-06-12 10:53:20", "2159-06-12"},
    {"2012-03-25 02:30:00", "2012-03-25"}, {"2012-01-15 10:30:00", "2001-01-01"},
    {"2012-07-15 20:45:00", "2012-07-15"}, {"2001-01-01 01:00:00", "2000-12-31"},
    {"2012-10-28 02:30:00", "2012-10-28"}, {"2012-10-28 01:00:00", "2012-10-28"},
    {"2001-01-01 01:00:00", "2001-01-01"}, {"2012-05-01 00:00:00", "2012-05-03"},
    {"2012-06-01 00:00:00", "2012-06-01"}, {"2001-01-01 00:00:00", "2001-01-01"},
};

// The same events seen from New York. The first moves from 09:00 to 03:00, and the tenth, whose
// start is the moment 2001-01-01 00:00 UTC, falls on the evening before, at 19:00. The floating
// events have the same texts as in the Berlin table.
const char* const kNewYorkTimes[kEvents][2] = {
    {"2012-01-09 03:00:00", "2012-01-09"}, {"2012-07-15 14:45:00", "2012-07-15"},
    {"2012-07-14 00:00:00", "2012-07-15"}, {"2001-01-01 00:00:00", "2001-01-01"},
    {"1928-02-13 10:06:40", "1928-02-13"}, {"2159-06-12 04:53:20", "2159-06-12"},
    {"2012-03-25 02:30:00", "2012-03-25"}, {"2012-01-15 04:30:00", "2000-12-31"},
    {"2012-07-15 14:45:00", "2012-07-15"}, {"2000-12-31 19:00:00", "2000-12-30"},
    {"2012-10-27 20:30:00", "2012-10-27"}, {"2012-10-27 19:00:00", "2012-10-27"},
    {"2000-12-31 19:00:00", "2000-12-31"}, {"2012-05-01 00:00:00", "2012-05-03"},
    {"2012-06-01 00:00:00", "2012-06-01"}, {"2001-01-01 00:00:00", "2001-01-01"},
};

// The iCalendar file as written: the golden file with the stamp of the moment of the export that
// the file holds, once that stamp was checked to lie between intBefore and intAfter (seconds
// since 1970, UTC).
QByteArray ICalendarFile(const QByteArray& bytWritten, qint64 intBefore, qint64 intAfter)
{
    // The event with this identifier carries the moment of the export as its stamp, so the stamp
    // is picked up from there. If the order of the lines in an event changes, this search text has
    // to change too.
    const QByteArray kStampAfter = "UID:uid-3\r\nDTSTAMP:";
    const qsizetype intAt = bytWritten.indexOf(kStampAfter);
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns one. After a failure here the code runs on and the later checks fail as well.
    EXPECT_GE(intAt, 0);
    // A stamp has 16 characters: eight for the date, the T, six for the time and the Z.
    const QByteArray bytStamp = bytWritten.mid(intAt + kStampAfter.size(), 16);
    // The final Z is cut off before parsing, since the format does not contain it. The result is
    // at first a local time in whatever zone the test has set.
    QDateTime objStamp = QDateTime::fromString(QString::fromLatin1(bytStamp.chopped(1)),
                                               QStringLiteral("yyyyMMdd'T'HHmmss"));
    // This keeps the digits of the date and time and declares them to be UTC. A conversion with
    // toTimeZone() would shift them by the offset of the zone under test, and the comparison with
    // the clock would fail.
    objStamp.setTimeZone(QTimeZone::utc());
    EXPECT_TRUE(bytStamp.endsWith('Z')) << bytStamp.toStdString();
    // Both bounds are inclusive because the stamp holds whole seconds: an export that starts and
    // ends within one second gives three equal values.
    EXPECT_GE(objStamp.toSecsSinceEpoch(), intBefore) << bytStamp.toStdString();
    EXPECT_LE(objStamp.toSecsSinceEpoch(), intAfter) << bytStamp.toStdString();
    // Every place in the golden text that stands for the moment of the export gets this one stamp.
    // An export that read the clock anew for an event and got another second would therefore not
    // match.
    return QByteArray(CalendarGolden::kICalendar).replace(CalendarGolden::kExportMoment, bytStamp);
}

QString Menu()
{
    // The script entry of the format menu, with the choices in the order offered. Renaming or
    // reordering a format changes this text.
    return QStringLiteral("menu iCalendar|CSV");
}

QString Box(int intCode, const QString& strText)
{
    // The script entry of a message box: its code, then its text. The text goes in with the last
    // arg() call, so a percent sign in a path is not taken for a place marker.
    return QStringLiteral("box %1 %2").arg(intCode).arg(strText);
}

const QString kUnreadable =
    QStringLiteral("The calendar database of this Backup Profile cannot be read.");

// The SMS tests' world with the calendar's count and database.
void AddCalendar(World& world, const char* pSql = CalendarFixtures::kCalendar)
{
    // The count is a text, and the export looks at it before the database. Tests that pass their
    // own SQL keep the 16 although they hold fewer events; it only has to be above zero for the
    // export to go on.
    world.objHost.dtnCounts.insert(CountKind::Calendar, QStringLiteral("16"));
    // The database belongs to the profile, so this has to run while the world still has one.
    world.objProfile->AddDatabase(BackupDatabases::kCalendar, QString::fromUtf8(pSql));
}

QStringList OutputFolder(const World& world)
{
    // Hidden entries are not listed, since QDir::Hidden is not given. The list shows what a user
    // would see in the folder.
    return QDir(world.objOutput.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
}

TEST(CalendarExport, WritesBothFormatsByteForByteEastAndWestOfUtc)
{
    // The two iCalendar cases expect the same golden file in Tokyo and in Los Angeles, so that
    // format must not depend on the local zone. The CSV cases expect different times, because that
    // format shows local time.
    const struct
    {
        const char* pZone;
        const char* pFormat;
        const char* pFile;
        QByteArray bytCsv;  // empty for the iCalendar file
    } kCases[] = {
        {"Asia/Tokyo", "iCalendar", "Calendar_Phone.ics", {}},
        {"America/Los_Angeles", "iCalendar", "Calendar_Phone.ics", {}},
        {"Europe/Berlin", "CSV", "Calendar_Phone.csv", CsvFile(kBerlinTimes)},
        {"America/New_York", "CSV", "Calendar_Phone.csv", CsvFile(kNewYorkTimes)},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(std::string(test.pZone) + " " + test.pFormat);
        World world;
        // The object needs a name: a temporary would be destroyed at the end of the statement, and
        // the export below would run in the zone from before.
        const ScopedTimeZone objZone(test.pZone);
        AddCalendar(world);
        world.AnswerFormatAndFolder(QString::fromLatin1(test.pFormat));

        // The clock is read on both sides of the export, since the stamp it writes cannot be known
        // in advance, only enclosed.
        const qint64 intBefore = QDateTime::currentSecsSinceEpoch();
        Export::fncSaveCalendar(world.objHost);
        const qint64 intAfter = QDateTime::currentSecsSinceEpoch();

        const QString strOutput = world.OutputPath(QString::fromLatin1(test.pFile));
        const QByteArray bytWritten = ReadFile(strOutput);
        // For the iCalendar file the expected bytes are partly taken from the written file, but
        // only the stamp, which is checked first. Everything else comes from the golden text.
        EXPECT_EQ(bytWritten, test.bytCsv.isEmpty() ? ICalendarFile(bytWritten, intBefore, intAfter)
                                                    : test.bytCsv);
        // The whole script is compared, so an extra question or message box fails the test as
        // well.
        EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
        EXPECT_EQ(OutputFolder(world), QStringList{QString::fromLatin1(test.pFile)});
        ASSERT_TRUE(world.objHost.objBanner.has_value());
        EXPECT_EQ(world.objHost.objBanner->strText,
                  QStringLiteral("Calendar extraction is completed successfully."));
        EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
        // The target of the banner's action is the full path of the written file, not the folder.
        EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strOutput);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
        // One 0 comes when the progress starts, then i * 100 / 16, rounded down, for the events 0
        // to 15: event 1 gives 6, event 4 gives 25, event 15 gives 93. A 100 is not reported.
        EXPECT_EQ(world.objHost.clsProgressValues,
                  QList<int>({0, 0, 6, 12, 18, 25, 31, 37, 43, 50, 56, 62, 68, 75, 81, 87, 93}));
    }
}

// Pins the length of the header row without the byte order mark. Another test cuts the file at
// byte 97, which is these 94 bytes and the 3 of the mark.
TEST(CalendarExport, CsvHeaderIsNinetyFourBytes)
{
    World world;
    AddCalendar(world);
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));

    Export::fncSaveCalendar(world.objHost);

    const QByteArray bytFile = ReadFile(world.OutputPath(QStringLiteral("Calendar_Phone.csv")));
    ASSERT_TRUE(bytFile.startsWith(CALENDAR_BOM "\"Summary\","));
    // indexOf() gives the place of the CR; adding 2 includes the line end, and taking off 3 leaves
    // out the byte order mark.
    EXPECT_EQ(bytFile.indexOf("\r\n") + 2 - 3, 94);
    EXPECT_TRUE(bytFile.mid(3, 94).endsWith("\"Frequency\"\r\n"));
}

// ---------------------------------------------------------------------------------------------
// The ways the export ends before or instead of writing.

TEST(CalendarExport, WithoutSelectedProfileDoesNothing)
{
    World world;
    AddCalendar(world);
    // The profile is taken from the host only after the calendar was added to it. The answers are
    // queued all the same, and the empty script shows that the export ends before it asks for a
    // format.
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
    // This flag is global and not a field of the host, so the export sees it without an argument.
    // The script must hold the stop box alone: the encrypted state is checked before the menu
    // opens.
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
    // The menu is closed without a choice. No progress value is reported afterwards, so the export
    // has to leave before it starts the progress display.
    world.objDialogs.AnswerMenu(QString());

    Export::fncSaveCalendar(world.objHost);

    EXPECT_EQ(world.Script(), QStringList{Menu()});
    EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
    EXPECT_EQ(world.objHost.intBanners, 0);
}

TEST(CalendarExport, CountNotAboveZeroGivesTheNoteAndAsksNoFolder)
{
    // The count is the text shown to the user, so it need not be a number. "100x" counts as 100
    // because its leading digits are read, and the export goes on; the other texts give nothing
    // above zero.
    for (const char* pCount : {"0", "-", "", "100x"}) {
        SCOPED_TRACE(pCount);
        World world;
        AddCalendar(world);
        world.objHost.dtnCounts.insert(CountKind::Calendar, QString::fromLatin1(pCount));
        world.AnswerFormatAndFolder(QStringLiteral("CSV"));

        Export::fncSaveCalendar(world.objHost);

        const bool blnGoesOn = QByteArray(pCount) == "100x";
        // The entry after the menu tells the two ways apart. value() gives an empty string when
        // the script is shorter, so a missing entry fails the comparison instead of reading past
        // the list.
        EXPECT_EQ(world.Script().value(1),
                  blnGoesOn
                      ? QStringLiteral("folder")
                      : Box(64, QStringLiteral("No calendar item found in this Backup Profile!")));
        // With "100x" the export succeeds although the database holds 16 events. The count decides
        // whether to start, not how many events are written.
        EXPECT_EQ(world.objHost.intBanners, blnGoesOn ? 1 : 0);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

TEST(CalendarExport, CancelledFolderEndsWithoutOutput)
{
    World world;
    AddCalendar(world);
    world.objDialogs.AnswerMenu(QStringLiteral("iCalendar"));
    // An empty optional stands for a folder dialog that the user cancelled.
    world.objDialogs.AnswerFolder(std::nullopt);

    Export::fncSaveCalendar(world.objHost);

    EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
    // The progress display is hidden once on this way out too. A return that skips the hiding
    // would leave it on the screen.
    EXPECT_EQ(world.objHost.intProgressHides, 1);
    EXPECT_EQ(world.objHost.intBanners, 0);
}

// An existing output is replaced whole after Yes and left alone after No; the question names it
// by its full path.
TEST(CalendarExport, OverwriteQuestionDecides)
{
    // One repeated byte makes leftovers easy to find: after Yes the file must equal the calendar
    // exactly, so no tail of the earlier content may remain.
    const QByteArray bytEarlier = QByteArray(50000, 'x');
    for (const int intAnswer : {MessageCodes::kAnswerYes, MessageCodes::kAnswerNo}) {
        SCOPED_TRACE(intAnswer);
        World world;
        AddCalendar(world);
        const QString strOutput = world.OutputPath(QStringLiteral("Calendar_Phone.ics"));
        WriteFile(strOutput, bytEarlier);
        world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));
        world.objDialogs.AnswerBox(intAnswer);

        const qint64 intBefore = QDateTime::currentSecsSinceEpoch();
        Export::fncSaveCalendar(world.objHost);
        const qint64 intAfter = QDateTime::currentSecsSinceEpoch();

        EXPECT_EQ(
            world.Script(),
            QStringList(
                {Menu(), QStringLiteral("folder"),
                 Box(36, strOutput + QStringLiteral(" exists, do you want to overwrite it?"))}));
        const bool blnYes = intAnswer == MessageCodes::kAnswerYes;
        const QByteArray bytWritten = ReadFile(strOutput);
        // ICalendarFile() is called only after Yes. After No the file has no stamp, and the checks
        // inside that function would fail on the untouched content.
        EXPECT_EQ(bytWritten, blnYes ? ICalendarFile(bytWritten, intBefore, intAfter) : bytEarlier);
        EXPECT_EQ(world.objHost.intBanners, blnYes ? 1 : 0);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// A calendar whose events cannot be read (no database, no table, a column of CalendarItem that
// the file needs is missing) gives a stop box that says so: nothing is written, an earlier output
// stays, and no banner claims success. A calendar without events gives the note instead. The
// columns that the iCalendar file can do without ("all_day", "last_modified") are no reason.
TEST(CalendarExport, UnreadableCalendarEndsInOrder)
{
    // Despite its name this is the SQL of the two lookup tables. They are complete, so what goes
    // wrong in a case comes from CalendarItem alone.
    const char* const kItem =
        "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
        "  interval INTEGER, owner_id INTEGER);"
        "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);";
    // Builds the SQL of one case: the lookup tables, CalendarItem with the given columns, and one
    // row that has only its key. Changes to the finished text, such as replace(), are left to the
    // cases.
    const auto Calendar = [kItem](const char* pColumns,
                                  const char* pLookups = nullptr) -> QByteArray {
        return QByteArray(pLookups != nullptr ? pLookups : kItem) + "CREATE TABLE CalendarItem (" +
               pColumns +
               ");"
               "INSERT INTO CalendarItem (ROWID) VALUES (1);";
    };
    // The columns of CalendarItem with none of the required ones missing. "last_modified" is left
    // out here, and that alone must not stop an export.
    const char* const kAll =
        "ROWID INTEGER PRIMARY KEY, summary TEXT, unique_identifier TEXT, description TEXT,"
        " start_date INTEGER, end_date INTEGER, start_tz TEXT, all_day INTEGER,"
        " has_recurrences INTEGER, location_id INTEGER";

    // Replacing "CalendarItem" renames the table in both statements, so the SQL still runs. In the
    // case without events the INSERT turns into a harmless SELECT and a comment. The case without
    // ROWID has an "id" key instead: SQLite would still answer to the name ROWID, but the export
    // asks for a column of that name.
    const struct
    {
        const char* pCase;
        // The format is part of the case: a missing "all_day" stops the CSV file, while the
        // iCalendar file can be written without it.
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
        {"no events", "iCalendar", Calendar(kAll).replace("INSERT", "SELECT 1; --"), nullptr},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        // The count says 1 even when the table is empty, so the export gets past the check of the
        // count and has to notice in the database that there is nothing to write.
        world.objHost.dtnCounts.insert(CountKind::Calendar, QStringLiteral("1"));
        if (test.bytSql.has_value()) {
            world.objProfile->AddDatabase(BackupDatabases::kCalendar,
                                          QString::fromUtf8(*test.bytSql));
        }
        const QString strFile =
            QStringLiteral("Calendar_Phone.") +
            (QByteArray(test.pFormat) == "CSV" ? QStringLiteral("csv") : QStringLiteral("ics"));
        const QString strOutput = world.OutputPath(strFile);
        // An earlier file is there in every case, so the overwrite question comes each time and is
        // answered with Yes.
        WriteFile(strOutput, "earlier export");
        world.AnswerFormatAndFolder(QString::fromLatin1(test.pFormat));
        world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);

        Export::fncSaveCalendar(world.objHost);

        const QStringList clsScript = world.Script();
        // The four entries are the menu, the folder, the overwrite question and the final box. The
        // assertion guards the accesses by index that follow.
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
        // The user agreed to overwrite, and still the old bytes must be there. The export may
        // therefore not touch the existing file before the events were read.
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
    // Each event tries one kind of key. The first has a place of '2 OR 1=1' and finds no room; the
    // repetition meant for it has the owner '1 OR 1=1' and is not found either. The second has a
    // DROP statement as its place but still gets "Daily". The third gets "Room 2", so the table is
    // still there. The owner column is TEXT so that it can hold such values.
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

    // The first 97 bytes are the byte order mark and the header row; the comparison starts with
    // the first event.
    EXPECT_EQ(
        ReadFile(world.OutputPath(QStringLiteral("Calendar_Phone.csv"))).mid(97),
        QByteArrayLiteral(
            "\"a\",\"\",\"2001-01-01 00:00:00\",\"2001-01-01\",\"\",\"\",\"false\",\"\"\r\n"
            "\"b\",\"\",\"2001-01-01 00:00:00\",\"2001-01-01\",\"\",\"\",\"false\",\"Daily\"\r\n"
            "\"c\",\"\",\"2001-01-01 00:00:00\",\"2001-01-01\",\"\",\"Room 2\",\"false\","
            "\"\"\r\n"));
}

// The iCalendar file needs neither "all_day" nor "last_modified": without them no event is all
// day, and every event is stamped with the moment of the export.
TEST(CalendarExport, ICalendarFileNeedsNoAllDayOrLastChange)
{
    // The one event runs from second 0 to second 86400 and floats. It lasts exactly one day, yet
    // without "all_day" it has to be written with times and not as a date.
    World world;
    AddCalendar(world,
                "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
                "  interval INTEGER, owner_id INTEGER);"
                "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);"
                "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT,"
                "  unique_identifier TEXT, description TEXT, start_date INTEGER,"
                "  end_date INTEGER, start_tz TEXT, has_recurrences INTEGER,"
                "  location_id INTEGER);"
                "INSERT INTO CalendarItem VALUES (1, 'a', 'u1', '', 0, 86400, '_float', 0, 0);");
    world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));

    // The clock counts from 1970 and the calendar functions from 2001, so the difference is taken
    // off before the value goes into fncICalendarDateTime().
    const qint64 intBefore = QDateTime::currentSecsSinceEpoch() - Export::kCalendarEpoch;
    Export::fncSaveCalendar(world.objHost);
    const qint64 intAfter = QDateTime::currentSecsSinceEpoch() - Export::kCalendarEpoch;

    const QByteArray bytFile = ReadFile(world.OutputPath(QStringLiteral("Calendar_Phone.ics")));
    // Second 86400 is one day after the start of 2001, which gives the 2nd of January at midnight.
    // The times end without a Z because the event floats.
    EXPECT_TRUE(bytFile.contains("\r\nDTSTART:20010101T000000\r\nDTEND:20010102T000000\r\n"))
        << bytFile.toStdString();
    // The search text is 10 characters long: CR, LF and the 8 of "DTSTAMP:". The value starts
    // right after it and runs to the next CR.
    const qsizetype intStamp = bytFile.indexOf("\r\nDTSTAMP:") + 10;
    const QByteArray bytStamp = bytFile.mid(intStamp, bytFile.indexOf('\r', intStamp) - intStamp);
    // The second can change while the export runs, so the stamp may match the clock from before or
    // from after it.
    EXPECT_TRUE(bytStamp == Export::fncICalendarDateTime(intBefore).toLatin1() + 'Z' ||
                bytStamp == Export::fncICalendarDateTime(intAfter).toLatin1() + 'Z')
        << bytStamp.toStdString();
    EXPECT_EQ(world.objHost.intBanners, 1);
}

// A repetition or place that cannot be looked up (its table missing or without a column that is
// read, or a page of the table or of its index damaged where the event's row lies) is left out of
// that event alone: every event is in the file with everything else, and a stop box says how
// many events lack values and why; no banner claims success. The four events (ROWID and place 1,
// 2, 199 and 200) look up those keys; a damaged last page holds the highest keys.
TEST(CalendarExport, LookupsThatFailLeaveTheirValueOutAndSaySo)
{
    // This local name hides the number of events from the top of the file; here it is the SQL of
    // four events. The page size must be set before the first table is created, and it has to
    // match the 1024 used below to find a page in the file.
    const QByteArray kEvents =
        "PRAGMA page_size = 1024;"
        "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT,"
        "  unique_identifier TEXT, description TEXT, start_date INTEGER, end_date INTEGER,"
        "  start_tz TEXT, all_day INTEGER, has_recurrences INTEGER, location_id INTEGER);"
        "INSERT INTO CalendarItem VALUES"
        "  (1, 'a', 'u1', '', 0, 0, '', 0, 1, 1), (2, 'b', 'u2', '', 0, 0, '', 0, 1, 2),"
        "  (199, 'c', 'u3', '', 0, 0, '', 0, 1, 199), (200, 'd', 'u4', '', 0, 0, '', 0, 1, 200);";
    // Counts from 1 to 200 and goes in front of an INSERT, which then writes one row for each
    // number.
    const QByteArray kKeys =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) ";
    // Owner i gets a daily rule, for 1 to 200, so each of the four events has one. The index on
    // the owner is a b-tree of its own and can be damaged while the table stays whole.
    const QByteArray kRecurrence =
        "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
        "  interval INTEGER, owner_id INTEGER);"
        "CREATE INDEX RecurrenceOwner ON Recurrence (owner_id);" +
        kKeys + "INSERT INTO Recurrence SELECT i, 1, 1, i FROM n;";
    // Same rows without the "interval" column, which a rule cannot do without. Losing it costs the
    // events their whole repetition, not just the interval.
    const QByteArray kRecurrenceWithoutInterval =
        "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY, frequency INTEGER,"
        "  owner_id INTEGER);" +
        kKeys + "INSERT INTO Recurrence SELECT i, 1, i FROM n;";
    // The long titles spread the 200 rows over several pages of 1024 bytes. The table then has an
    // interior page above its leaves, which one of the cases needs.
    const QByteArray kLocation = "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);" +
                                 kKeys +
                                 "INSERT INTO Location SELECT i, printf('Room %d with a longer "
                                 "name', i) FROM n;";
    // A copy is changed, because replace() works in place. The INSERT names no columns, so it
    // still fits after the column was renamed.
    const QByteArray kLocationWithoutTitle = QByteArray(kLocation).replace("title", "name");

    // A damaged last leaf takes away the keys 199 and 200, so two events lack a value and the
    // events 1 and 2 keep theirs. The damaged interior page cuts off the way to every row, and so
    // do a missing table or column: then all four events are affected.
    const struct
    {
        const char* pCase;
        QByteArray bytSql;
        const char* pDamaged;   // a page of this b-tree (a table or an index) is overwritten
        const char* pPageKind;  // "leaf" (the last one) or "internal" (the first)
        // The number counts events, not values; the box must show it together with the total of 4.
        int intLacking;         // events without a value
        const char* pReason;    // part of the reason the box gives
        bool blnRulesLost;      // whether the events 1 and 2 lack theirs too
        bool blnPlacesLost;
    } kCases[] = {
        {"Recurrence leaf page", kEvents + kRecurrence + kLocation, "Recurrence", "leaf", 2,
         "malformed", false, false},
        {"Recurrence index page", kEvents + kRecurrence + kLocation, "RecurrenceOwner", "leaf", 2,
         "malformed", false, false},
        {"Location leaf page", kEvents + kRecurrence + kLocation, "Location", "leaf", 2,
         "malformed", false, false},
        {"Location interior page", kEvents + kRecurrence + kLocation, "Location", "internal", 4,
         "malformed", false, true},
        {"no Recurrence table", kEvents + kLocation, nullptr, nullptr, 4, "Recurrence", true,
         false},
        {"Recurrence without interval", kEvents + kRecurrenceWithoutInterval + kLocation, nullptr,
         nullptr, 4, "Recurrence has no column \"interval\".", true, false},
        {"Location without title", kEvents + kRecurrence + kLocationWithoutTitle, nullptr, nullptr,
         4, "Location has no column \"title\".", false, true},
    };

    for (const auto& test : kCases) {
        for (const char* pFormat : {"iCalendar", "CSV"}) {
            SCOPED_TRACE(std::string(test.pCase) + " " + pFormat);
            World world;
            world.objHost.dtnCounts.insert(CountKind::Calendar, QStringLiteral("4"));
            world.objProfile->AddDatabase(BackupDatabases::kCalendar,
                                          QString::fromUtf8(test.bytSql));
            // The path of the file inside the profile, needed to damage the database after it was
            // created.
            const QString strDatabase = world.objProfile->Path() + BackupDatabases::kCalendar;
            if (test.pDamaged != nullptr) {
                const QList<qint64> clsPages =
                    fncTablePages(strDatabase, test.pDamaged, test.pPageKind);
                // Without a page of the asked kind the case would test nothing, and first() and
                // last() need a list that is not empty.
                ASSERT_FALSE(clsPages.isEmpty());
                // The rows were inserted in rising order, so the last leaf holds the highest keys.
                // The first interior page is taken because the search for a key has to pass
                // through it.
                const qint64 intPage =
                    QByteArray(test.pPageKind) == "leaf" ? clsPages.last() : clsPages.first();
                QByteArray bytDatabase = ReadFile(strDatabase);
                // SQLite numbers its pages from 1, so page 3 starts at byte 2048. A page full of
                // 0xFF has no valid page type in its first byte, and SQLite reports the database
                // as malformed when it reads it.
                bytDatabase.replace((intPage - 1) * 1024, 1024, QByteArray(1024, '\xFF'));
                WriteFile(strDatabase, bytDatabase);
            }
            const bool blnCsv = QByteArray(pFormat) == "CSV";
            const QString strOutput =
                world.OutputPath(blnCsv ? QStringLiteral("Calendar_Phone.csv")
                                        : QStringLiteral("Calendar_Phone.ics"));
            world.AnswerFormatAndFolder(QString::fromLatin1(pFormat));

            Export::fncSaveCalendar(world.objHost);

            const QStringList clsScript = world.Script();
            // Menu, folder and one closing box. The output did not exist before, so there is no
            // overwrite question.
            ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
            // arg() applies to the literal alone, not to the path in front of it, so a percent
            // sign in the path does no harm.
            EXPECT_TRUE(clsScript.at(2).startsWith(
                Box(16, strOutput + QStringLiteral(" was written, but not every value of %1 of "
                                                   "its 4 rows could be read from the database.")
                                        .arg(test.intLacking))))
                << clsScript.at(2).toStdString();
            EXPECT_TRUE(clsScript.at(2).contains(QString::fromUtf8(test.pReason)))
                << clsScript.at(2).toStdString();
            // The file was written, but the box takes the place of the banner: an incomplete
            // export must not look like a full success.
            EXPECT_EQ(world.objHost.intBanners, 0);
            EXPECT_FALSE(world.objHost.blnProgressVisible);

            // Every event is there, the first two with what could be read.
            const QByteArray bytFile = ReadFile(strOutput);
            const QByteArray bytRule = blnCsv ? "\"Daily\"" : "RRULE:FREQ=DAILY";
            // The text goes on to "with" so that the places 199 and 200, which also begin with
            // "Room 1" or a similar text, are not mistaken for place 1.
            const QByteArray bytPlace = blnCsv ? "\"Room 1 with" : "LOCATION:Room 1 with";
            // In the CSV file "false" is the all-day value and comes once in a row; in the
            // iCalendar file each event opens with BEGIN:VEVENT. Both counts give the number of
            // events, with or without their looked-up values.
            EXPECT_EQ(bytFile.count(blnCsv ? "\"false\"" : "BEGIN:VEVENT"), 4);
            // The expected text must be missing when the case says the rules are lost, so a value
            // made up for a failed lookup is caught too.
            EXPECT_EQ(bytFile.contains(bytRule), !test.blnRulesLost) << bytFile.toStdString();
            EXPECT_EQ(bytFile.contains(bytPlace), !test.blnPlacesLost) << bytFile.toStdString();
        }
    }
}

// A Recurrence table without "count" and "end_date" is read without them: the rule has its
// frequency and interval, and nothing is reported lost.
TEST(CalendarExport, RecurrenceWithoutCountOrEndIsReadWithoutThem)
{
    for (const char* pFormat : {"iCalendar", "CSV"}) {
        SCOPED_TRACE(pFormat);
        World world;
        // The first event repeats every 3 days, the second every 2 weeks. Neither lookup table
        // declares a ROWID column here, and that is not a reason to report a loss.
        AddCalendar(world,
                    "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT,"
                    "  unique_identifier TEXT, description TEXT, start_date INTEGER,"
                    "  end_date INTEGER, start_tz TEXT, all_day INTEGER, has_recurrences INTEGER,"
                    "  location_id INTEGER, last_modified INTEGER);"
                    "CREATE TABLE Recurrence (frequency INTEGER, interval INTEGER,"
                    "  owner_id INTEGER);"
                    "CREATE TABLE Location (title TEXT);"
                    "INSERT INTO CalendarItem VALUES"
                    "  (1, 'a', 'u1', '', 0, 3600, '', 0, 1, 0, 0),"
                    "  (2, 'b', 'u2', '', 0, 3600, '', 0, 1, 0, 0);"
                    "INSERT INTO Recurrence VALUES (1, 3, 1), (2, 2, 2);");
        world.AnswerFormatAndFolder(QString::fromLatin1(pFormat));

        Export::fncSaveCalendar(world.objHost);

        const bool blnCsv = QByteArray(pFormat) == "CSV";
        const QByteArray bytFile = ReadFile(world.OutputPath(
            blnCsv ? QStringLiteral("Calendar_Phone.csv") : QStringLiteral("Calendar_Phone.ics")));
        // The line ends on both sides of the rule show that nothing follows the interval, such as
        // an end or a number of repetitions. The CSV file has only a word for the rule: every 3
        // days is still "Daily", while every 2 weeks has a word of its own.
        const QList<QByteArray> clsExpected =
            blnCsv ? QList<QByteArray>{"\"false\",\"Daily\"\r\n", "\"false\",\"Bi-weekly\"\r\n"}
                   : QList<QByteArray>{"\r\nRRULE:FREQ=DAILY;INTERVAL=3\r\n",
                                       "\r\nRRULE:FREQ=WEEKLY;INTERVAL=2\r\n"};
        for (const QByteArray& bytExpected : clsExpected) {
            EXPECT_TRUE(bytFile.contains(bytExpected)) << bytFile.toStdString();
        }
        // No third entry: an optional column that is missing must not lead to the box about values
        // that could not be read.
        EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

// The device name goes into the file name, but never leads out of the chosen folder.
TEST(CalendarExport, DeviceNameBecomesOneFileName)
{
    // In "../../Phone" each slash becomes an underscore and the dots stay, which gives one name
    // without a path in it. The curly apostrophe, written here as its UTF-8 bytes, is kept.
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

        // The listing has to show exactly one file directly in the chosen folder. A name that led
        // out of it would leave the list empty.
        EXPECT_EQ(OutputFolder(world), QStringList{QString::fromUtf8(test.pFile)});
    }
}

// ---------------------------------------------------------------------------------------------
// Event times.

// The UTC parts of any 64-bit count agree with the C library's gmtime_r wherever that can tell.
TEST(CalendarTimes, UtcPartsAgreeWithTheCLibrary)
{
    // The counts are seconds since 2001. They cover both sides of 2001 and of 1970, the leap day
    // 2000-02-29, the last second of the year 9999, the first of the year 1, and moments about
    // 34,800 years away in both directions.
    for (const qint64 intSeconds :
         {qint64{0}, qint64{-1}, qint64{86399}, qint64{-86400}, qint64{-978307200},
          qint64{-978307201}, qint64{951782400 - 978307200}, qint64{348312600}, qint64{-2300000000},
          qint64{5000000000}, qint64{253402300799 - 978307200}, qint64{-62135596800 - 978307200},
          qint64{1} << 40, -(qint64{1} << 40)}) {
        SCOPED_TRACE(intSeconds);
        // gmtime_r() counts from 1970, so the distance between the two starting points is added: 0
        // becomes 978307200, which is 2001-01-01 00:00 UTC.
        const std::time_t intUnix = static_cast<std::time_t>(intSeconds + Export::kCalendarEpoch);
        std::tm objUtc = {};
        ASSERT_NE(gmtime_r(&intUnix, &objUtc), nullptr);
        const UtcParts parts = fncUtcPartsSince2001(intSeconds);
        // The C library counts years from 1900 and, in the next line, months from 0. The year is
        // widened first so that the addition is done in 64 bits.
        EXPECT_EQ(parts.intYear, qint64{objUtc.tm_year} + 1900);
        EXPECT_EQ(parts.intMonth, objUtc.tm_mon + 1);
        EXPECT_EQ(parts.intDay, objUtc.tm_mday);
        EXPECT_EQ(parts.intHour, objUtc.tm_hour);
        EXPECT_EQ(parts.intMinute, objUtc.tm_min);
        EXPECT_EQ(parts.intSecond, objUtc.tm_sec);
    }
}

// A time that no calendar can hold (a year before 1 or after 9999, up to the ends of 64 bits)
// gives the first or last second, or day, that one can; the CSV texts of such times are still
// made.
TEST(CalendarTimes, TimesBeyondWhatCalendarsHoldAreHeldToTheirEnds)
{
    // The table has both limits, the second next to each of them on the outside, and the two ends
    // of 64 bits. Inside the limits a value converts as usual: -86400 is the day before 2001
    // began.
    const struct
    {
        qint64 intSeconds;
        const char* pDateTime;
        const char* pDate;  // of the day intSeconds / 86400
    } kCases[] = {
        {0, "20010101T000000", "20010101"},
        {-86400, "20001231T000000", "20001231"},
        {Export::kFirstCalendarSecond, "00010101T000000", "00010101"},
        {Export::kFirstCalendarSecond - 1, "00010101T000000", "00010101"},
        {Export::kLastCalendarSecond, "99991231T235959", "99991231"},
        {Export::kLastCalendarSecond + 1, "99991231T235959", "99991231"},
        {std::numeric_limits<qint64>::max(), "99991231T235959", "99991231"},
        {std::numeric_limits<qint64>::min(), "00010101T000000", "00010101"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.intSeconds);
        EXPECT_EQ(Export::fncICalendarDateTime(test.intSeconds),
                  QString::fromLatin1(test.pDateTime));
        // The days are passed on their own because the date function has limits of its own. The
        // division cuts toward zero, so one second before the first limit still gives the first
        // day.
        EXPECT_EQ(Export::fncICalendarDate(test.intSeconds / 86400),
                  QString::fromLatin1(test.pDate));
        const Export::CalendarCsvTimes objTimes;
        // Only that a text is made is checked, since its content depends on the local zone. The
        // extreme values must not overflow when the zone's offset is applied.
        EXPECT_FALSE(objTimes.StartText(test.intSeconds, true).isEmpty());
        EXPECT_FALSE(objTimes.EndText(test.intSeconds, false).isEmpty());
    }
    EXPECT_EQ(Export::fncICalendarDate(Export::kFirstCalendarDay), QStringLiteral("00010101"));
    EXPECT_EQ(Export::fncICalendarDate(Export::kLastCalendarDay), QStringLiteral("99991231"));
    // The day is rounded down: the second before 2001 belongs to day -1, where a plain division by
    // 86400 would give 0 and merge two days into one.
    EXPECT_EQ(Export::fncCalendarDay(-1), -1);
    EXPECT_EQ(Export::fncCalendarDay(86399), 0);
}

// A value holds a number when it is one or a text that starts with one; it is read as SQLite
// reads it (a fraction dropped, a text up to the end of its number).
TEST(CalendarTimes, NumbersOfStoredValues)
{
    QTemporaryDir objFolder;
    const QString strPath = objFolder.path() + QStringLiteral("/numbers.db");
    // The column has no type, so SQLite stores each value as it is given: '0' stays a text and 1.9
    // a fraction. A column declared INTEGER would convert some of them before they could be
    // tested.
    ASSERT_TRUE(fncCreateDatabase(
                    strPath, QStringLiteral("CREATE TABLE t (v);"
                                            "INSERT INTO t VALUES (0), ('0'), (' -0.5'), ('.5'),"
                                            "  ('12abc'), (1.9), (-1.9), (468000000),"
                                            "  ('abc'), (''), (NULL), ('-x'), ('.');"))
                    .ok());
    SqlDatabase objDatabase;
    objDatabase.SetDatabaseFile(*FileItem::FromPath(strPath));
    ASSERT_TRUE(objDatabase.Connect());
    std::optional<RecordCursor> objCursor =
        objDatabase.SQLSelect(QStringLiteral("select v from t"));
    ASSERT_TRUE(objCursor.has_value());
    // In the order of the INSERT. ' -0.5' and '.5' give 0 and -1.9 gives -1, because the fraction
    // is cut off toward zero. '12abc' stops after 12. '-x' and '.' have a sign or a point but no
    // digit, so they hold no number, which is different from holding 0.
    const QList<std::optional<qint64>> clsExpected = {0,
                                                      0,
                                                      0,
                                                      0,
                                                      12,
                                                      1,
                                                      -1,
                                                      468000000,
                                                      std::nullopt,
                                                      std::nullopt,
                                                      std::nullopt,
                                                      std::nullopt,
                                                      std::nullopt};
    QList<std::optional<qint64>> clsRead;
    for (; !objCursor->EndOfFile(); objCursor->MoveNext()) {
        clsRead.append(Export::fncCalendarNumber(*objCursor, 0));
    }
    EXPECT_EQ(clsRead, clsExpected);
    // A column index of -1 gives no number even though the cursor already stands behind the last
    // row.
    EXPECT_EQ(Export::fncCalendarNumber(*objCursor, -1), std::nullopt);
}

// The float mark is compared without regard to letter case, but as a whole: a blank after it or a
// missing underscore makes it a zone name. Naming a zone does not mean that the zone exists, as
// "Nowhere/Else" shows; fncKnownZoneName() decides that.
TEST(CalendarTimes, OnlyEmptyAndFloatNameNoZone)
{
    for (const char* pZone : {"", "_float", "_FLOAT", "_Float", "_fLoAt"}) {
        EXPECT_FALSE(Export::fncCalendarNamesZone(QString::fromLatin1(pZone))) << pZone;
    }
    for (const char* pZone : {" ", "Europe/Paris", "float", "_float ", "Nowhere/Else"}) {
        EXPECT_TRUE(Export::fncCalendarNamesZone(QString::fromLatin1(pZone))) << pZone;
    }
}

// ---------------------------------------------------------------------------------------------
// Time zones.

// The names of the zones and links of the system's "tzdata.zi", read line by line.
QStringList ZonesAndLinksOfTheData()
{
    QStringList clsNames;
    QFile objList(QStringLiteral("/usr/share/zoneinfo/tzdata.zi"));
    // A file that cannot be opened is reported here and leaves the list empty; the caller's check
    // of the number of names then fails as well.
    EXPECT_TRUE(objList.open(QIODevice::ReadOnly));
    // A zone line has its name in the second field, a link line in the third, after the target. "L
    // Europe/Berlin Arctic/Longyearbyen" therefore gives Arctic/Longyearbyen.
    static const QRegularExpression kZoneOrLink(QStringLiteral("^(?:Z (\\S+)|L \\S+ (\\S+))"));
    for (const QByteArray& bytLine : objList.readAll().split('\n')) {
        const QRegularExpressionMatch objMatch = kZoneOrLink.match(QString::fromUtf8(bytLine));
        if (objMatch.hasMatch()) {
            // Just one of the two groups takes part in a match and the other is empty, so joining
            // them gives the name without asking which kind of line it was.
            clsNames.append(objMatch.captured(1) + objMatch.captured(2));
        }
    }
    return clsNames;
}

// A zone is known when the system's data lists it under that very name, as a zone or as a link
// (the older names that Qt's own list lacks included), and every such name loads; anything else
// (blanks, letter case, a path, Qt's own offset names, the files of the data's folder that are no
// zone) is not, and loads nothing.
TEST(CalendarZones, EveryZoneAndLinkOfTheDataIsKnownAndNothingElse)
{
    // Without the system's data the list would come from Qt, and the comparison with the file
    // would mean nothing.
    ASSERT_TRUE(Export::ZoneNameList::System().FromZoneData());
    const QStringList clsData = ZonesAndLinksOfTheData();
    // Guards the loop below: if the lines were no longer understood, it would run over few names
    // or none and pass without testing anything.
    EXPECT_GT(clsData.size(), 550);
    for (const QString& strZone : clsData) {
        EXPECT_TRUE(Export::fncKnownZoneName(strZone)) << strZone.toStdString();
        EXPECT_TRUE(Export::CalendarZone::Load(strZone, 0, 0).has_value()) << strZone.toStdString();
    }
    // Names that have to be in the data itself. The loop above has then shown that each of them is
    // known and loads.
    for (const char* pZone :
         {"Europe/Berlin", "America/New_York", "Asia/Calcutta", "UTC", "Etc/GMT+5",
          "Asia/Kathmandu", "America/Argentina/Buenos_Aires", "US/Eastern", "US/Pacific", "GB",
          "CET", "Asia/Istanbul", "Europe/Nicosia", "Canada/Eastern", "Australia/NSW", "Japan",
          "NZ", "Eire", "Factory"}) {
        EXPECT_TRUE(clsData.contains(QString::fromLatin1(pZone))) << pZone;
    }

    // A zone file outside the data's folder, reached from it by a relative path.
    QTemporaryDir objFolder;
    ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/share/zoneinfo/Europe/Berlin"),
                            objFolder.filePath(QStringLiteral("Zone"))));
    // Three steps up lead from /usr/share/zoneinfo to the root, and the full path of the temporary
    // folder follows from there.
    const QString strOutside =
        QStringLiteral("../../..") + objFolder.path() + QStringLiteral("/Zone");
    // This shows that the file is a valid zone for Qt. The refusal below must then come from the
    // check of the name, not from a file that could not be read.
    ASSERT_TRUE(QTimeZone(strOutside.toLatin1()).isValid()) << "Qt itself would open it";

    // A name of 300 characters, and the copied zone file by its relative and by its absolute path.
    QStringList clsUnknown = {QString(1, u'A').repeated(300), strOutside,
                              objFolder.filePath(QStringLiteral("Zone"))};
    for (const char* pZone : {"",
                              " ",
                              "Mars/Base",
                              "Europe/Berlin ",
                              " Europe/Berlin",
                              "europe/berlin",
                              "us/eastern",
                              "gb",
                              "Us/Eastern",
                              "_float",
                              "UTC+05:00",
                              "Europe/../Europe/Berlin",
                              "Europe//Berlin",
                              "/Europe/Berlin",
                              "Europe/Berlin/",
                              "../../etc/passwd",
                              "/usr/share/zoneinfo/UTC",
                              "right/Europe/Berlin",
                              "posix/Europe/Berlin",
                              "localtime",
                              "posixrules",
                              "Europe",
                              "zone.tab",
                              "tzdata.zi",
                              "leapseconds",
                              "Europe/Berlin\nX"}) {
        clsUnknown.append(QString::fromLatin1(pZone));
    }
    for (const QString& strZone : clsUnknown) {
        // Checks the table of the test itself: a name that the system's data did list would make
        // the two refusals below wrong.
        EXPECT_FALSE(clsData.contains(strZone)) << strZone.toStdString();
        // The name check and the loading are tested apart, so that Load() also refuses when it is
        // called without asking first.
        EXPECT_FALSE(Export::fncKnownZoneName(strZone)) << strZone.toStdString();
        EXPECT_FALSE(Export::CalendarZone::Load(strZone, 0, 0).has_value())
            << strZone.toStdString();
    }
}

// The list is the first "tzdata.zi" of the folders that names a zone or a link, in any of the
// keywords' spellings that zic takes; names that could leave the folder are not taken from it.
// Without such a file, Qt's lists stand in, and still know no name of another form.
TEST(CalendarZones, TheListComesFromTheDataElseFromQt)
{
    QTemporaryDir objEmpty;
    QTemporaryDir objData;
    // The file exists but names no zone, so the search has to go on to the next folder instead of
    // ending with an empty list.
    WriteFile(objEmpty.filePath(QStringLiteral("tzdata.zi")), "# version 2099a\n");
    // Besides zones and links in short, long and lower-case keywords, the file has lines that
    // define no name: a comment, a rule, a continuation line that starts with "1", and a leap
    // second whose keyword also begins with L. The last three lines hold names that would lead out
    // of the folder.
    WriteFile(objData.filePath(QStringLiteral("tzdata.zi")),
              "# version 2099a\n"
              "R d 1916 o - Jun 14 23s 1 S\n"
              "Z Europe/Berlin 0:53:28 - LMT 1893 Ap\n"
              "1 c CE%sT 1945 May 24 2\n"
              "Zone\tMars/Base  0 -  MST\n"
              "zo   Moon/Base 0 - -00\n"
              "L Europe/Berlin Arctic/Longyearbyen\n"
              "Link Europe/Berlin Mars/Link\n"
              "li   Europe/Berlin  Moon/Link # a comment\n"
              "Le 2016 Dec 31 23:59:60 + S\n"
              "Z ../../etc/passwd 0 - X\n"
              "L Europe/Berlin /etc/passwd\n"
              "Z Europe/../Evil 0 - X\n");
    // The folders are tried in this order, one without a name, one that does not exist, one with
    // data. The paths end in a slash.
    const Export::ZoneNameList objList = Export::ZoneNameList::FromFolders(
        {objEmpty.path() + u'/', QStringLiteral("/nonexistent/"), objData.path() + u'/'});
    EXPECT_TRUE(objList.FromZoneData());
    for (const char* pZone : {"Europe/Berlin", "Mars/Base", "Moon/Base", "Arctic/Longyearbyen",
                              "Mars/Link", "Moon/Link"}) {
        EXPECT_TRUE(objList.Knows(QString::fromLatin1(pZone))) << pZone;
    }
    // "America/New_York" is a real zone but not in this file, so Qt's list must not be mixed in
    // once the data was found. "1", "2016", "d" and "Jun" are fields of lines that are neither
    // zones nor links.
    for (const char* pZone : {"America/New_York", "UTC", "1", "Europe/berlin", "2016",
                              "../../etc/passwd", "/etc/passwd", "Europe/../Evil", "d", "Jun"}) {
        EXPECT_FALSE(objList.Knows(QString::fromLatin1(pZone))) << pZone;
    }

    // None of these folders yields a name, which is the case where Qt's own lists are used.
    const Export::ZoneNameList objQt = Export::ZoneNameList::FromFolders(
        {objEmpty.path() + u'/', QStringLiteral("/nonexistent/")});
    EXPECT_FALSE(objQt.FromZoneData());
    for (const char* pZone : {"America/New_York", "Europe/Berlin", "Asia/Calcutta", "UTC"}) {
        EXPECT_TRUE(objQt.Knows(QString::fromLatin1(pZone))) << pZone;
    }
    // Qt's lists must be as strict as the data: blanks, letter case and paths are refused here
    // too, and so is a zone that Qt does not have.
    for (const char* pZone : {"", "localtime", "Mars/Base", "europe/berlin", "../../etc/passwd",
                              "/usr/share/zoneinfo/UTC", "Europe/Berlin "}) {
        EXPECT_FALSE(objQt.Knows(QString::fromLatin1(pZone))) << pZone;
    }
}

// The wall times that come twice are those of the hour (or half hour) after the clocks go back,
// and the same hour before; none comes twice when the clocks go forward. Outside the span a zone
// was loaded for, it gives no wall time.
TEST(CalendarZones, WallTimesThatComeTwice)
{
    // Seconds from 2001 of the moments the clocks changed.
    const qint64 kBerlinBack = 373078800;     // 2012-10-28 01:00 UTC, 03:00 CEST to 02:00 CET
    const qint64 kBerlinForward = 354330000;  // 2012-03-25 01:00 UTC, 02:00 CET to 03:00 CEST
    const qint64 kLordHoweBack = 354898800;   // 2012-03-31 15:00 UTC, 02:00 back to 01:30

    // In Berlin the second 3600 before the change is 02:00 summer time and the change itself is
    // 02:00 winter time, so 02:00 to 02:59:59 comes twice. One second earlier, 01:59:59 comes
    // once, and 3600 after the change it is 03:00, which also comes once. Lord Howe goes back by
    // half an hour, so its limits lie at 1800 seconds.
    const struct
    {
        const char* pZone;
        qint64 intSeconds;
        bool blnTwice;
        qint64 intOffset;  // of the wall time, from the moment
    } kCases[] = {
        {"Europe/Berlin", kBerlinBack - 3601, false, 7200},
        {"Europe/Berlin", kBerlinBack - 3600, true, 7200},
        {"Europe/Berlin", kBerlinBack - 1, true, 7200},
        {"Europe/Berlin", kBerlinBack, true, 3600},
        {"Europe/Berlin", kBerlinBack + 3599, true, 3600},
        {"Europe/Berlin", kBerlinBack + 3600, false, 3600},
        {"Europe/Berlin", kBerlinForward - 1, false, 3600},
        {"Europe/Berlin", kBerlinForward, false, 7200},
        {"Australia/Lord_Howe", kLordHoweBack - 1801, false, 39600},
        {"Australia/Lord_Howe", kLordHoweBack - 1800, true, 39600},
        {"Australia/Lord_Howe", kLordHoweBack + 1799, true, 37800},
        {"Australia/Lord_Howe", kLordHoweBack + 1800, false, 37800},
        {"UTC", kBerlinBack, false, 0},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(std::string(test.pZone) + " " + std::to_string(test.intSeconds));
        // The zone is loaded for this one moment as both first and last. The loaded span still has
        // to reach far enough around it to include the clock change nearby.
        const std::optional<Export::CalendarZone> objZone = Export::CalendarZone::Load(
            QString::fromLatin1(test.pZone), test.intSeconds, test.intSeconds);
        ASSERT_TRUE(objZone.has_value());
        EXPECT_EQ(objZone->WallTimeTwice(test.intSeconds), test.blnTwice);
        // A wall time is given as seconds in the same count, moved by the zone's offset: at the
        // change in Berlin the result is the moment plus 3600.
        EXPECT_EQ(objZone->WallTime(test.intSeconds), test.intSeconds + test.intOffset);
    }

    // Loaded for 2012: the span is 2010 to 2037 (28 years up to 2038).
    const std::optional<Export::CalendarZone> objBerlin =
        Export::CalendarZone::Load(QStringLiteral("Europe/Berlin"), kBerlinBack, kBerlinBack);
    ASSERT_TRUE(objBerlin.has_value());
    EXPECT_TRUE(objBerlin->WallTime(283996800).has_value());    // 2010-01-01 00:00 UTC
    EXPECT_FALSE(objBerlin->WallTime(283996799).has_value());   // a second before
    EXPECT_TRUE(objBerlin->WallTime(1167609599).has_value());   // 2037-12-31 23:59:59 UTC
    EXPECT_FALSE(objBerlin->WallTime(1167609600).has_value());  // 2038-01-01
    // Thirty years earlier lies outside the loaded span. There the answer is simply no, while
    // WallTime() gives no value at all.
    EXPECT_FALSE(objBerlin->WallTimeTwice(kBerlinBack - 30 * 365 * 86400));
}

}  // namespace
