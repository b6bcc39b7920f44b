// The iCalendar files read back by a real iCalendar parser (libical): the golden file whole and
// without errors, every event of the test calendar once, at its moment, wall time or dates, with
// its text as the database holds it; the repeating events expanded over two years; and the
// VTIMEZONE of a zone giving the offsets of the system's zone data.
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QTimeZone>
#include <ctime>
#include <memory>

#include "backup/DataCounts.h"
#include "export/calendar/CalendarExport.h"
#include "export/calendar/CalendarFixtures.h"
#include "export/calendar/CalendarGolden.h"
#include "export/calendar/CalendarZones.h"
#include "export/sms/SmsFixtures.h"

namespace {

constexpr qint64 kEpoch2001 = 978307200;
constexpr qint64 kDay = 86400;

// One event as the database holds it.
struct StoredEvent
{
    QString strSummary;
    QString strUid;
    QString strDescription;
    QString strLocation;
    qint64 intStart = 0;
    qint64 intEnd = 0;
    QString strZone;
    bool blnAllDay = false;
};

QString Column(sqlite3_stmt* pStatement, int intColumn)
{
    const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, intColumn));
    return pText != nullptr ? QString::fromUtf8(pText, sqlite3_column_bytes(pStatement, intColumn))
                            : QString();
}

// The events of the test calendar, read with SQLite alone: the end is the start when "end_date"
// is NULL or empty, a stored fraction is dropped, the place is the title of the Location row.
QList<StoredEvent> StoredEvents()
{
    QList<StoredEvent> clsEvents;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, CalendarFixtures::kCalendar, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* pStatement = nullptr;
    EXPECT_EQ(
        sqlite3_prepare_v2(db,
                           "SELECT summary, unique_identifier, description, (SELECT title FROM "
                           "Location WHERE Location.ROWID = CalendarItem.location_id), "
                           "CAST(start_date AS INTEGER), CAST(CASE WHEN end_date IS NULL OR "
                           "end_date = '' THEN start_date ELSE end_date END AS INTEGER), "
                           "start_tz, all_day FROM CalendarItem ORDER BY ROWID",
                           -1, &pStatement, nullptr),
        SQLITE_OK);
    while (sqlite3_step(pStatement) == SQLITE_ROW) {
        clsEvents.append(StoredEvent{Column(pStatement, 0), Column(pStatement, 1),
                                     Column(pStatement, 2), Column(pStatement, 3),
                                     sqlite3_column_int64(pStatement, 4),
                                     sqlite3_column_int64(pStatement, 5), Column(pStatement, 6),
                                     sqlite3_column_int64(pStatement, 7) != 0});
    }
    sqlite3_finalize(pStatement);
    sqlite3_close(db);
    return clsEvents;
}

// A text as an iCalendar reader gives it back: every line break one LF, the control characters
// other than tab and line breaks gone.
QString AsReadBack(QString strText)
{
    strText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    QString strOut;
    for (const QChar ch : strText) {
        if (ch.unicode() >= 0x20 && ch.unicode() != 0x7F ? true : ch == u'\t' || ch == u'\n') {
            strOut += ch;
        }
    }
    return strOut;
}

QString Text(const char* pText)
{
    return pText != nullptr ? QString::fromUtf8(pText) : QString();
}

bool NamesZone(const QString& strZone)
{
    return !strZone.isEmpty() && strZone.compare(QLatin1String("_float"), Qt::CaseInsensitive) != 0;
}

// Whether the system's zone data has a zone of that name (a file of it).
bool ZoneDataKnows(const QString& strZone)
{
    return QFileInfo(QStringLiteral("/usr/share/zoneinfo/") + strZone).isFile() &&
           !strZone.contains(u' ');
}

// The date of a time_t on a clock of the zone (the C library's data), or in UTC for no zone.
QDate DateIn(qint64 intUnix, const QString& strZone)
{
    const std::time_t intTime = static_cast<std::time_t>(intUnix);
    std::tm objParts = {};
    if (strZone.isEmpty()) {
        gmtime_r(&intTime, &objParts);
    } else {
        const ScopedTimeZone objZone(strZone.toLatin1().constData());
        localtime_r(&intTime, &objParts);
    }
    return {objParts.tm_year + 1900, objParts.tm_mon + 1, objParts.tm_mday};
}

// The moment of the wall time on a clock of the zone (the C library's data).
qint64 MomentOf(const QDate& objDate, int intHour, int intMinute, const char* pZone)
{
    const ScopedTimeZone objZone(pZone);
    std::tm objParts = {};
    objParts.tm_year = objDate.year() - 1900;
    objParts.tm_mon = objDate.month() - 1;
    objParts.tm_mday = objDate.day();
    objParts.tm_hour = intHour;
    objParts.tm_min = intMinute;
    objParts.tm_isdst = -1;
    return std::mktime(&objParts);
}

// The moments of a wall time on every seventh day from objFirst to before objBefore, on a clock
// of the zone.
QList<qint64> WeeklyMoments(QDate objFirst, const QDate& objBefore, int intHour, const char* pZone)
{
    QList<qint64> clsMoments;
    for (; objFirst < objBefore; objFirst = objFirst.addDays(7)) {
        clsMoments.append(MomentOf(objFirst, intHour, 0, pZone));
    }
    return clsMoments;
}

QDate DateOf(const icaltimetype& time)
{
    return {time.year, time.month, time.day};
}

struct CalendarFree
{
    void operator()(icalcomponent* pComponent) const { icalcomponent_free(pComponent); }
};

using Calendar = std::unique_ptr<icalcomponent, CalendarFree>;

// The golden file parsed, its export moment a stamp of 2026.
Calendar GoldenCalendar()
{
    const QByteArray bytFile = QByteArray(CalendarGolden::kICalendar)
                                   .replace(CalendarGolden::kExportMoment, "20260101T000000Z");
    return Calendar(icalparser_parse_string(bytFile.constData()));
}

QList<icalcomponent*> Components(icalcomponent* pCalendar, icalcomponent_kind enuKind)
{
    QList<icalcomponent*> clsComponents;
    for (icalcomponent* pComponent = icalcomponent_get_first_component(pCalendar, enuKind);
         pComponent != nullptr; pComponent = icalcomponent_get_next_component(pCalendar, enuKind)) {
        clsComponents.append(pComponent);
    }
    return clsComponents;
}

// The errors libical found in a calendar, but for the text properties written without a value
// (an empty summary, UID, description or place): iCalendar allows an empty text, libical notes
// it and reads on.
QStringList Errors(icalcomponent* pCalendar)
{
    QStringList clsErrors;
    const QString strAll = Text(icalcomponent_as_ical_string(pCalendar));
    for (const QString& strLine : strAll.split(QStringLiteral("\r\n"))) {
        static const QRegularExpression kEmptyText(QStringLiteral(
            "VALUE-PARSE-ERROR:No value for (SUMMARY|UID property\\.|DESCRIPTION|LOCATION) $"));
        if (strLine.startsWith(QStringLiteral("X-LIC-ERROR")) &&
            !kEmptyText.match(strLine).hasMatch()) {
            clsErrors.append(strLine);
        }
    }
    return clsErrors;
}

// The TZIDs of the file's VTIMEZONEs, sorted.
QStringList ZonesOf(icalcomponent* pCalendar)
{
    QStringList clsZones;
    for (icalcomponent* pZone : Components(pCalendar, ICAL_VTIMEZONE_COMPONENT)) {
        clsZones.append(Text(
            icalproperty_get_tzid(icalcomponent_get_first_property(pZone, ICAL_TZID_PROPERTY))));
    }
    clsZones.sort();
    return clsZones;
}

TEST(CalendarReadBack, LibicalReadsTheGoldenFileWholeAndWithoutErrors)
{
    const Calendar objCalendar = GoldenCalendar();
    ASSERT_NE(objCalendar, nullptr);
    EXPECT_EQ(icalcomponent_isa(objCalendar.get()), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(Errors(objCalendar.get()), QStringList());
    EXPECT_EQ(Components(objCalendar.get(), ICAL_VEVENT_COMPONENT).size(), 16);
    EXPECT_EQ(ZonesOf(objCalendar.get()),
              QStringList({QStringLiteral("America/New_York"), QStringLiteral("Europe/Berlin"),
                           QStringLiteral("Europe/Paris")}));
}

// Zoned events are their moment, in the file's VTIMEZONE of their zone where the data knows it
// and in UTC otherwise; floating ones the UTC parts of the stored count; all-day events dates:
// the day of the start on the zone's clock (UTC's without one), to the day after the one that
// holds the last second before the end, or the day after the start when the end is not after it.
TEST(CalendarReadBack, EveryEventIsThereAsStored)
{
    const QList<StoredEvent> clsStored = StoredEvents();
    ASSERT_EQ(clsStored.size(), 16);
    const Calendar objCalendar = GoldenCalendar();
    ASSERT_NE(objCalendar, nullptr);
    const QList<icalcomponent*> clsEvents = Components(objCalendar.get(), ICAL_VEVENT_COMPONENT);
    ASSERT_EQ(clsEvents.size(), clsStored.size());

    for (qsizetype i = 0; i < clsEvents.size(); ++i) {
        SCOPED_TRACE(i + 1);
        icalcomponent* pEvent = clsEvents.at(i);
        const StoredEvent& stored = clsStored.at(i);
        EXPECT_EQ(icalcomponent_count_components(pEvent, ICAL_ANY_COMPONENT), 0);
        EXPECT_EQ(Text(icalcomponent_get_summary(pEvent)), AsReadBack(stored.strSummary));
        EXPECT_EQ(Text(icalcomponent_get_uid(pEvent)), AsReadBack(stored.strUid));
        EXPECT_EQ(Text(icalcomponent_get_description(pEvent)), AsReadBack(stored.strDescription));
        EXPECT_EQ(Text(icalcomponent_get_location(pEvent)), AsReadBack(stored.strLocation));
        EXPECT_FALSE(icaltime_is_null_time(icalcomponent_get_dtstamp(pEvent)));

        const icaltimetype start = icalcomponent_get_dtstart(pEvent);
        const icaltimetype end = icalcomponent_get_dtend(pEvent);
        const qint64 intStartUnix = stored.intStart + kEpoch2001;
        const qint64 intEndUnix = stored.intEnd + kEpoch2001;
        // A timed event whose end is not after its start has none: it ends as it starts.
        const bool blnNoEnd = !stored.blnAllDay && intEndUnix <= intStartUnix;
        EXPECT_EQ(icalcomponent_get_first_property(pEvent, ICAL_DTEND_PROPERTY) == nullptr,
                  blnNoEnd);
        const qint64 intTimedEndUnix = blnNoEnd ? intStartUnix : intEndUnix;
        const QString strKnownZone =
            NamesZone(stored.strZone) && ZoneDataKnows(stored.strZone) ? stored.strZone : QString();
        if (stored.blnAllDay) {
            EXPECT_TRUE(icaltime_is_date(start));
            EXPECT_TRUE(icaltime_is_date(end));
            const QDate objStartDay = DateIn(intStartUnix, strKnownZone);
            EXPECT_EQ(DateOf(start), objStartDay);
            EXPECT_EQ(DateOf(end), intEndUnix > intStartUnix
                                       ? DateIn(intEndUnix - 1, strKnownZone).addDays(1)
                                       : objStartDay.addDays(1));
        } else if (NamesZone(stored.strZone)) {
            for (const auto& [time, intUnix] :
                 {std::pair{start, intStartUnix}, std::pair{end, intTimedEndUnix}}) {
                EXPECT_FALSE(icaltime_is_date(time));
                if (!icaltime_is_utc(time)) {
                    // A TZID of the file's own VTIMEZONE.
                    EXPECT_EQ(time.zone, icalcomponent_get_timezone(objCalendar.get(),
                                                                    qPrintable(strKnownZone)));
                    EXPECT_NE(time.zone, nullptr);
                }
                EXPECT_EQ(static_cast<qint64>(icaltime_as_timet_with_zone(time, time.zone)),
                          intUnix);
            }
        } else {
            for (const auto& [time, intUnix] :
                 {std::pair{start, intStartUnix}, std::pair{end, intTimedEndUnix}}) {
                EXPECT_FALSE(icaltime_is_utc(time));
                EXPECT_EQ(time.zone, nullptr);
                const QDateTime objWall = QDateTime::fromSecsSinceEpoch(intUnix, Qt::UTC);
                EXPECT_EQ(DateOf(time), objWall.date());
                EXPECT_EQ(QTime(time.hour, time.minute, time.second), objWall.time());
            }
        }
    }
}

// The starts of an event's occurrences from the start of intFromYear to the start of intToYear
// (2012 to 2013 unless told) as libical expands them (as time_t).
QList<qint64> Occurrences(icalcomponent* pEvent, int intFromYear = 2012, int intToYear = 2014)
{
    QList<qint64> clsStarts;
    icaltimetype from = icaltime_null_time();
    from.year = intFromYear;
    from.month = 1;
    from.day = 1;
    from.zone = icaltimezone_get_utc_timezone();
    icaltimetype to = from;
    to.year = intToYear;
    icalcomponent_foreach_recurrence(
        pEvent, from, to,
        [](icalcomponent*, icaltime_span* pSpan, void* pData) {
            static_cast<QList<qint64>*>(pData)->append(pSpan->start);
        },
        &clsStarts);
    return clsStarts;
}

// The repeating events over two years: the weekly 09:00 meeting in Berlin stays at 09:00 Berlin
// time on both sides of every clock change, the daily series of ten has ten, a series with an
// end ends on its day, every second day is every second day, an all-day series falls on its
// dates.
TEST(CalendarReadBack, RepeatingEventsExpandAsTheirRulesSay)
{
    const Calendar objCalendar = GoldenCalendar();
    ASSERT_NE(objCalendar, nullptr);
    const QList<icalcomponent*> clsEvents = Components(objCalendar.get(), ICAL_VEVENT_COMPONENT);
    ASSERT_EQ(clsEvents.size(), 16);

    // 1: Mondays from 2012-01-09, 09:00 in Berlin (08:00 UTC in winter, 07:00 in summer).
    const QList<qint64> clsWeekly =
        WeeklyMoments(QDate(2012, 1, 9), QDate(2014, 1, 1), 9, "Europe/Berlin");
    EXPECT_EQ(Occurrences(clsEvents.at(0)), clsWeekly);
    EXPECT_EQ(clsWeekly.at(11) - clsWeekly.at(10), 7 * kDay - 3600);  // 2012-03-25 in between
    EXPECT_EQ(clsWeekly.at(42) - clsWeekly.at(41), 7 * kDay + 3600);  // 2012-10-28

    // 2: ten days from 2012-07-15, 14:45 in New York.
    QList<qint64> clsTenDays;
    for (int i = 0; i < 10; ++i) {
        clsTenDays.append(MomentOf(QDate(2012, 7, 15).addDays(i), 14, 45, "America/New_York"));
    }
    EXPECT_EQ(Occurrences(clsEvents.at(1)), clsTenDays);

    // 3: the dates 2012-07-14 and 2013-07-14 (until 2015).
    QList<QDate> clsDays;
    for (const qint64 intStart : Occurrences(clsEvents.at(2))) {
        clsDays.append(QDateTime::fromSecsSinceEpoch(intStart, Qt::UTC).date());
    }
    EXPECT_EQ(clsDays, QList<QDate>({QDate(2012, 7, 14), QDate(2013, 7, 14)}));

    // 7: every second day from 2012-03-25 02:30 (floating) until 04-05 02:30.
    QList<qint64> clsEverySecondDay;
    for (QDate objDay(2012, 3, 25); objDay <= QDate(2012, 4, 5); objDay = objDay.addDays(2)) {
        clsEverySecondDay.append(MomentOf(objDay, 2, 30, "UTC"));
    }
    EXPECT_EQ(Occurrences(clsEvents.at(6)), clsEverySecondDay);

    // 9: the 15th of each month, 20:45 in Paris, until 2012-12-15 19:45 UTC, its last.
    QList<qint64> clsMonthly;
    for (int intMonth = 7; intMonth <= 12; ++intMonth) {
        clsMonthly.append(MomentOf(QDate(2012, intMonth, 15), 20, 45, "Europe/Paris"));
    }
    EXPECT_EQ(Occurrences(clsEvents.at(8)), clsMonthly);
}

// The VTIMEZONE of a zone, read by libical, gives the offset of the zone data at every change from
// 1970 to 2037 and on every tenth day between, and takes every wall time that comes once back to
// its moment: zones east and west, south of the equator, with half-hour and 45-minute offsets,
// with changes that follow no yearly rule, and without any change.
TEST(CalendarZones, VTimezoneGivesTheOffsetsOfTheZoneData)
{
    const qint64 intFrom = QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 intTo = QDateTime(QDate(2037, 12, 31), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    for (const char* pZone :
         {"Europe/Berlin", "America/New_York", "Australia/Sydney", "Australia/Lord_Howe",
          "Asia/Kolkata", "Asia/Kathmandu", "Africa/Casablanca", "Europe/Dublin",
          "America/Santiago", "Pacific/Chatham", "Europe/Moscow", "America/Sao_Paulo",
          "Asia/Tehran", "UTC", "Asia/Calcutta"}) {
        SCOPED_TRACE(pZone);
        const QTimeZone objData{QByteArray(pZone)};
        ASSERT_TRUE(objData.isValid());
        const std::optional<Export::CalendarZone> objZone = Export::CalendarZone::Load(
            QString::fromLatin1(pZone), intFrom - kEpoch2001, intTo - kEpoch2001);
        ASSERT_TRUE(objZone.has_value());
        const QByteArray bytCalendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\n" +
                                       objZone->VTimezone().toUtf8() + "END:VCALENDAR\r\n";
        const Calendar objCalendar(icalparser_parse_string(bytCalendar.constData()));
        ASSERT_NE(objCalendar, nullptr);
        EXPECT_EQ(icalcomponent_count_errors(objCalendar.get()), 0);
        icaltimezone* pZoneRead = icalcomponent_get_timezone(objCalendar.get(), pZone);
        ASSERT_NE(pZoneRead, nullptr);

        QList<qint64> clsMoments;
        for (const QTimeZone::OffsetData& change :
             objData.transitions(QDateTime::fromSecsSinceEpoch(intFrom, Qt::UTC),
                                 QDateTime::fromSecsSinceEpoch(intTo, Qt::UTC))) {
            const qint64 intAt = change.atUtc.toSecsSinceEpoch();
            clsMoments.append({intAt - 1, intAt, intAt + 1});
        }
        for (qint64 intMoment = intFrom; intMoment < intTo; intMoment += 10 * kDay + 3607) {
            clsMoments.append(intMoment);
        }
        int intFailures = 0;
        for (const qint64 intMoment : clsMoments) {
            const QDateTime objMoment = QDateTime::fromSecsSinceEpoch(intMoment, Qt::UTC);
            const int intExpected = objData.offsetFromUtc(objMoment);
            icaltimetype utc = icaltime_from_timet_with_zone(static_cast<time_t>(intMoment), 0,
                                                             icaltimezone_get_utc_timezone());
            const int intRead = icaltimezone_get_utc_offset_of_utc_time(pZoneRead, &utc, nullptr);
            const qint64 intSeconds = intMoment - kEpoch2001;
            bool blnFails = intRead != intExpected;
            if (!objZone->WallTimeTwice(intSeconds)) {
                // The wall time alone, as an event's TZID time gives it.
                icaltimetype wall = icaltime_from_timet_with_zone(
                    static_cast<time_t>(intMoment + intExpected), 0, nullptr);
                blnFails = blnFails ||
                           icaltimezone_get_utc_offset(pZoneRead, &wall, nullptr) != intExpected;
            }
            if (blnFails && ++intFailures <= 5) {
                ADD_FAILURE() << objMoment.toString(Qt::ISODate).toStdString() << " reads "
                              << intRead << ", the data says " << intExpected;
            }
        }
        EXPECT_EQ(intFailures, 0);
    }
}

// The iCalendar file of a calendar of the given CalendarItem rows (ROWID, summary, start_date,
// end_date, start_tz, all_day, has_recurrences) and Recurrence rows (frequency, owner_id), after
// a check that libical reads it without errors.
QByteArray ExportedICalendar(const QString& strEvents, const QString& strRecurrences)
{
    SmsFixtures::World world;
    world.objHost.dtnCounts.insert(CountKind::Calendar, QStringLiteral("1"));
    world.objProfile->AddDatabase(
        BackupDatabases::kCalendar,
        QStringLiteral(
            "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT,"
            "  start_date INTEGER, end_date INTEGER, start_tz TEXT, all_day INTEGER,"
            "  has_recurrences INTEGER, unique_identifier TEXT DEFAULT 'u', description TEXT,"
            "  location_id INTEGER DEFAULT 0, last_modified INTEGER DEFAULT 0);"
            "CREATE TABLE Recurrence (frequency INTEGER, interval INTEGER DEFAULT 1,"
            "  count INTEGER, end_date INTEGER, owner_id INTEGER);"
            "CREATE TABLE Location (title TEXT);"
            "INSERT INTO CalendarItem (ROWID, summary, start_date, end_date, start_tz, all_day,"
            "  has_recurrences) VALUES ") +
            strEvents +
            (strRecurrences.isEmpty()
                 ? QStringLiteral(";")
                 : QStringLiteral(";INSERT INTO Recurrence (frequency, owner_id) VALUES ") +
                       strRecurrences + u';'));
    world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));

    Export::fncSaveCalendar(world.objHost);

    EXPECT_EQ(world.objHost.intBanners, 1);
    const QByteArray bytFile =
        SmsFixtures::ReadFile(world.OutputPath(QStringLiteral("Calendar_Phone.ics")));
    const Calendar objCalendar(icalparser_parse_string(bytFile.constData()));
    EXPECT_NE(objCalendar, nullptr);
    if (objCalendar != nullptr) {
        EXPECT_EQ(Errors(objCalendar.get()), QStringList());
    }
    return bytFile;
}

// The lines of the event of the summary strSummary that start with strStart ("DTSTART",
// "DTEND"), each without its CR LF.
QStringList EventLines(const QByteArray& bytFile, const QString& strSummary, QStringView strStart)
{
    const QString strFile = QString::fromUtf8(bytFile);
    const qsizetype intAt = strFile.indexOf(QStringLiteral("\r\nSUMMARY:") + strSummary + u'\r');
    EXPECT_GE(intAt, 0) << strSummary.toStdString();
    const qsizetype intEnd = strFile.indexOf(QStringLiteral("END:VEVENT"), intAt);
    QStringList clsLines;
    for (const QString& strLine :
         strFile.mid(intAt, intEnd - intAt).split(QStringLiteral("\r\n"))) {
        if (strLine.startsWith(strStart)) {
            clsLines.append(strLine);
        }
    }
    return clsLines;
}

// Events in zones that the zone data holds as links keep their wall time, read through the
// file's own VTIMEZONEs: a weekly 09:00 meeting in US/Eastern across both clock changes of two
// years, a yearly 10:00 in CET once in summer time and once not, a weekly 09:00 in Asia/Istanbul
// across the change of 2016 after which the clocks no longer went back; an all-day event in GB
// falls on the day of GB, not the day before in UTC. The C library, with TZ set to each name,
// says when each wall time is.
TEST(CalendarReadBack, EventsInLinkedZonesKeepTheirWallTimes)
{
    const QByteArray bytFile = ExportedICalendar(
        QStringLiteral("(1, 'Weekly', 347205600, 347209200, 'US/Eastern', 0, 1),"
                       "(2, 'Holiday', 363913200, 363999600, 'GB', 1, 0),"
                       "(3, 'Yearly', 354528000, 354531600, 'CET', 0, 1),"
                       "(4, 'Istanbul', 473583600, 473587200, 'Asia/Istanbul', 0, 1)"),
        QStringLiteral("(2, 1), (4, 3), (2, 4)"));
    EXPECT_EQ(EventLines(bytFile, QStringLiteral("Weekly"), u"DT"),
              QStringList({QStringLiteral("DTSTAMP:20010101T000000Z"),
                           QStringLiteral("DTSTART;TZID=US/Eastern:20120102T090000"),
                           QStringLiteral("DTEND;TZID=US/Eastern:20120102T100000")}));
    EXPECT_EQ(EventLines(bytFile, QStringLiteral("Holiday"), u"DTSTART"),
              QStringList{QStringLiteral("DTSTART;VALUE=DATE:20120714")});
    EXPECT_EQ(EventLines(bytFile, QStringLiteral("Holiday"), u"DTEND"),
              QStringList{QStringLiteral("DTEND;VALUE=DATE:20120715")});
    EXPECT_EQ(EventLines(bytFile, QStringLiteral("Yearly"), u"DTSTART"),
              QStringList{QStringLiteral("DTSTART;TZID=CET:20120327T100000")});
    EXPECT_EQ(EventLines(bytFile, QStringLiteral("Istanbul"), u"DTSTART"),
              QStringList{QStringLiteral("DTSTART;TZID=Asia/Istanbul:20160104T090000")});

    const Calendar objCalendar(icalparser_parse_string(bytFile.constData()));
    ASSERT_NE(objCalendar, nullptr);
    // The all-day event names no zone of the file.
    EXPECT_EQ(ZonesOf(objCalendar.get()),
              QStringList({QStringLiteral("Asia/Istanbul"), QStringLiteral("CET"),
                           QStringLiteral("US/Eastern")}));
    const QList<icalcomponent*> clsEvents = Components(objCalendar.get(), ICAL_VEVENT_COMPONENT);
    ASSERT_EQ(clsEvents.size(), 4);

    const QList<qint64> clsWeekly =
        WeeklyMoments(QDate(2012, 1, 2), QDate(2014, 1, 1), 9, "US/Eastern");
    EXPECT_EQ(Occurrences(clsEvents.at(0)), clsWeekly);
    EXPECT_EQ(clsWeekly.at(10) - clsWeekly.at(9), 7 * kDay - 3600);   // 2012-03-11 in between
    EXPECT_EQ(clsWeekly.at(44) - clsWeekly.at(43), 7 * kDay + 3600);  // 2012-11-04

    const icaltimetype holiday = icalcomponent_get_dtstart(clsEvents.at(1));
    EXPECT_TRUE(icaltime_is_date(holiday));
    EXPECT_EQ(DateOf(holiday), DateIn(363913200 + kEpoch2001, QStringLiteral("GB")));
    EXPECT_EQ(DateOf(icalcomponent_get_dtend(clsEvents.at(1))), QDate(2012, 7, 15));

    const QList<qint64> clsYearly = {MomentOf(QDate(2012, 3, 27), 10, 0, "CET"),
                                     MomentOf(QDate(2013, 3, 27), 10, 0, "CET")};
    EXPECT_EQ(clsYearly.at(1) - clsYearly.at(0), 365 * kDay + 3600);
    EXPECT_EQ(Occurrences(clsEvents.at(2)), clsYearly);

    EXPECT_EQ(Occurrences(clsEvents.at(3), 2016, 2018),
              WeeklyMoments(QDate(2016, 1, 4), QDate(2018, 1, 1), 9, "Asia/Istanbul"));
}

// Names that the zone data does not list as they stand are written in UTC, without a VTIMEZONE:
// other letter case, files of the data's folder that are no zone, paths and a name of 300
// characters. "Factory", a zone of the data, is written in it.
TEST(CalendarReadBack, ZoneNamesTheDataDoesNotListAreWrittenInUtc)
{
    const QString strLong = QString(1, u'A').repeated(150) + u'/' + QString(1, u'B').repeated(149);
    const QStringList clsUnknown = {QStringLiteral("us/eastern"),
                                    QStringLiteral("gb"),
                                    QStringLiteral("localtime"),
                                    QStringLiteral("posixrules"),
                                    QStringLiteral("right/Europe/Berlin"),
                                    QStringLiteral("posix/Europe/Berlin"),
                                    QStringLiteral("../../../usr/share/zoneinfo/GB"),
                                    strLong};
    QString strEvents;
    for (qsizetype i = 0; i < clsUnknown.size(); ++i) {
        strEvents += QStringLiteral("(%1, 'Unknown %1', 364046400, 364050000, '%2', 0, 0), ")
                         .arg(i)
                         .arg(clsUnknown.at(i));
    }
    const QByteArray bytFile = ExportedICalendar(
        strEvents + QStringLiteral("(100, 'Factory', 364046400, 364050000, 'Factory', 0, 0)"),
        QString());

    for (qsizetype i = 0; i < clsUnknown.size(); ++i) {
        SCOPED_TRACE(clsUnknown.at(i).toStdString());
        const QString strSummary = QStringLiteral("Unknown %1").arg(i);
        EXPECT_EQ(EventLines(bytFile, strSummary, u"DTSTART"),
                  QStringList{QStringLiteral("DTSTART:20120715T120000Z")});
        EXPECT_EQ(EventLines(bytFile, strSummary, u"DTEND"),
                  QStringList{QStringLiteral("DTEND:20120715T130000Z")});
    }
    EXPECT_EQ(EventLines(bytFile, QStringLiteral("Factory"), u"DTSTART"),
              QStringList{QStringLiteral("DTSTART;TZID=Factory:20120715T120000")});
    const Calendar objCalendar(icalparser_parse_string(bytFile.constData()));
    ASSERT_NE(objCalendar, nullptr);
    EXPECT_EQ(ZonesOf(objCalendar.get()), QStringList{QStringLiteral("Factory")});
    EXPECT_EQ(Components(objCalendar.get(), ICAL_VEVENT_COMPONENT).size(), clsUnknown.size() + 1);
}

// A timed event has an end only when it comes after its start, as its lines show them: an end
// that is missing, equal to the start or before it gives none (the event ends at its start), one
// second after gives it, in every form of time. An all-day event ends at least on the day after
// its start. Read back, no event ends at or before its start, and every event is there.
TEST(CalendarReadBack, NoEventEndsAtOrBeforeItsStart)
{
    // 2012-07-15 12:00:00 UTC, 14:00 in Berlin.
    const struct
    {
        const char* pSummary;
        const char* pEnd;  // SQL
        const char* pZone;
        int intAllDay;
        const char* pStart;    // the DTSTART line
        const char* pEndLine;  // the DTEND line, or nullptr
    } kCases[] = {
        {"floating: no end", "NULL", "", 0, "DTSTART:20120715T120000", nullptr},
        {"floating: empty end", "''", "_float", 0, "DTSTART:20120715T120000", nullptr},
        {"floating: end equal", "364046400", "", 0, "DTSTART:20120715T120000", nullptr},
        {"floating: a second", "364046401", "", 0, "DTSTART:20120715T120000",
         "DTEND:20120715T120001"},
        {"floating: end before", "364046399", "", 0, "DTSTART:20120715T120000", nullptr},
        {"UTC: no end", "NULL", "Mars/Base", 0, "DTSTART:20120715T120000Z", nullptr},
        {"UTC: end equal", "364046400", "Mars/Base", 0, "DTSTART:20120715T120000Z", nullptr},
        {"UTC: a second", "364046401", "Mars/Base", 0, "DTSTART:20120715T120000Z",
         "DTEND:20120715T120001Z"},
        {"UTC: end before", "0", "Mars/Base", 0, "DTSTART:20120715T120000Z", nullptr},
        {"zoned: no end", "NULL", "Europe/Berlin", 0, "DTSTART;TZID=Europe/Berlin:20120715T140000",
         nullptr},
        {"zoned: end equal", "364046400", "Europe/Berlin", 0,
         "DTSTART;TZID=Europe/Berlin:20120715T140000", nullptr},
        {"zoned: a second", "364046401", "Europe/Berlin", 0,
         "DTSTART;TZID=Europe/Berlin:20120715T140000", "DTEND;TZID=Europe/Berlin:20120715T140001"},
        {"zoned: end before", "364042800", "Europe/Berlin", 0,
         "DTSTART;TZID=Europe/Berlin:20120715T140000", nullptr},
        {"all day: end equal", "364046400", "_float", 1, "DTSTART;VALUE=DATE:20120715",
         "DTEND;VALUE=DATE:20120716"},
        {"all day: no end", "NULL", "", 1, "DTSTART;VALUE=DATE:20120715",
         "DTEND;VALUE=DATE:20120716"},
        {"all day: end before", "0", "GB", 1, "DTSTART;VALUE=DATE:20120715",
         "DTEND;VALUE=DATE:20120716"},
    };

    QStringList clsRows;
    for (const auto& test : kCases) {
        clsRows.append(QStringLiteral("(NULL, '%1', 364046400, %2, '%3', %4, 0)")
                           .arg(QString::fromLatin1(test.pSummary), QString::fromLatin1(test.pEnd),
                                QString::fromLatin1(test.pZone))
                           .arg(test.intAllDay));
    }
    // Both past year 9999: their lines show the same last second.
    clsRows.append(QStringLiteral("(NULL, 'far', 9000000000000, 9000000000005, '', 0, 0)"));
    const QByteArray bytFile = ExportedICalendar(clsRows.join(u','), QString());

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pSummary);
        const QString strSummary = QString::fromLatin1(test.pSummary);
        EXPECT_EQ(EventLines(bytFile, strSummary, u"DTSTART"),
                  QStringList{QString::fromLatin1(test.pStart)});
        EXPECT_EQ(EventLines(bytFile, strSummary, u"DTEND"),
                  test.pEndLine != nullptr ? QStringList{QString::fromLatin1(test.pEndLine)}
                                           : QStringList());
    }
    EXPECT_EQ(EventLines(bytFile, QStringLiteral("far"), u"DTEND"), QStringList());

    const Calendar objCalendar(icalparser_parse_string(bytFile.constData()));
    ASSERT_NE(objCalendar, nullptr);
    const QList<icalcomponent*> clsEvents = Components(objCalendar.get(), ICAL_VEVENT_COMPONENT);
    EXPECT_EQ(clsEvents.size(), std::size(kCases) + 1);
    for (icalcomponent* pEvent : clsEvents) {
        SCOPED_TRACE(Text(icalcomponent_get_summary(pEvent)).toStdString());
        if (icalcomponent_get_first_property(pEvent, ICAL_DTEND_PROPERTY) == nullptr) {
            continue;
        }
        const icaltimetype start = icalcomponent_get_dtstart(pEvent);
        const icaltimetype end = icalcomponent_get_dtend(pEvent);
        EXPECT_GT(icaltime_as_timet_with_zone(end, end.zone),
                  icaltime_as_timet_with_zone(start, start.zone));
    }
}

// Times that no calendar can hold are written as the first or last that one can (an end that then
// comes before its start is left out), and the file is read whole.
TEST(CalendarReadBack, TimesNoCalendarCanHoldGiveAFileThatIsRead)
{
    SmsFixtures::World world;
    world.objHost.dtnCounts.insert(CountKind::Calendar, QStringLiteral("3"));
    world.objProfile->AddDatabase(
        BackupDatabases::kCalendar,
        QStringLiteral(
            "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT,"
            "  unique_identifier TEXT, description TEXT, start_date INTEGER, end_date INTEGER,"
            "  start_tz TEXT, all_day INTEGER, has_recurrences INTEGER, location_id INTEGER,"
            "  last_modified INTEGER);"
            "CREATE TABLE Recurrence (frequency INTEGER, interval INTEGER, count INTEGER,"
            "  end_date INTEGER, owner_id INTEGER);"
            "CREATE TABLE Location (title TEXT);"
            "INSERT INTO CalendarItem VALUES"
            "  (1, 'far', 'u1', '', 9000000000000, -9000000000000, '', 0, 1, 0, 9000000000000),"
            "  (2, 'far zoned', 'u2', '', -9223372036854775808, 9223372036854775807,"
            "   'Europe/Berlin', 0, 1, 0, -9000000000000),"
            "  (3, 'far days', 'u3', '', -9000000000000, 9000000000000, '_float', 1, 1, 0, 0);"
            "INSERT INTO Recurrence VALUES (1, 1, 0, -9000000000000, 1),"
            "  (2, 1, 0, 9000000000000, 2), (4, 1, 0, 9000000000000, 3);"));
    world.AnswerFormatAndFolder(QStringLiteral("iCalendar"));

    Export::fncSaveCalendar(world.objHost);

    const QByteArray bytFile =
        SmsFixtures::ReadFile(world.OutputPath(QStringLiteral("Calendar_Phone.ics")));
    for (const char* pLines :
         {"DTSTAMP:99991231T235959Z\r\nDESCRIPTION:\r\n"
          "RRULE:FREQ=DAILY;UNTIL=00010101T000000\r\n"
          "DTSTART:99991231T235959\r\nLOCATION:",
          "DTSTAMP:00010101T000000Z\r\nDESCRIPTION:\r\n"
          "RRULE:FREQ=WEEKLY;UNTIL=99991231T235959Z\r\n"
          "DTSTART:00010101T000000Z\r\nDTEND:99991231T235959Z\r\n",
          "DTSTAMP:20010101T000000Z\r\nDESCRIPTION:\r\nRRULE:FREQ=YEARLY;UNTIL=99991231\r\n"
          "DTSTART;VALUE=DATE:00010101\r\nDTEND;VALUE=DATE:99991231\r\n"}) {
        EXPECT_TRUE(bytFile.contains(pLines)) << pLines << "\nin\n" << bytFile.toStdString();
    }
    // Berlin is named by no event that could be written in it.
    const Calendar objCalendar(icalparser_parse_string(bytFile.constData()));
    ASSERT_NE(objCalendar, nullptr);
    EXPECT_EQ(Errors(objCalendar.get()), QStringList());
    EXPECT_EQ(Components(objCalendar.get(), ICAL_VEVENT_COMPONENT).size(), 3);
    EXPECT_EQ(Components(objCalendar.get(), ICAL_VTIMEZONE_COMPONENT).size(), 0);
    EXPECT_EQ(world.objHost.intBanners, 1);
}

}  // namespace
