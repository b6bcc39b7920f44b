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

TEST(CalendarReadBack, LibicalReadsTheGoldenFileWholeAndWithoutErrors)
{
    const Calendar objCalendar = GoldenCalendar();
    ASSERT_NE(objCalendar, nullptr);
    EXPECT_EQ(icalcomponent_isa(objCalendar.get()), ICAL_VCALENDAR_COMPONENT);
    EXPECT_EQ(Errors(objCalendar.get()), QStringList());
    EXPECT_EQ(Components(objCalendar.get(), ICAL_VEVENT_COMPONENT).size(), 16);
    QStringList clsZones;
    for (icalcomponent* pZone : Components(objCalendar.get(), ICAL_VTIMEZONE_COMPONENT)) {
        clsZones.append(Text(
            icalproperty_get_tzid(icalcomponent_get_first_property(pZone, ICAL_TZID_PROPERTY))));
    }
    clsZones.sort();
    EXPECT_EQ(clsZones,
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
        // A timed event whose end comes before its start has none: it ends as it starts.
        const bool blnNoEnd = !stored.blnAllDay && intEndUnix < intStartUnix;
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

// The starts of an event's occurrences from 2012 to 2013 as libical expands them (as time_t).
QList<qint64> Occurrences(icalcomponent* pEvent)
{
    QList<qint64> clsStarts;
    icaltimetype from = icaltime_null_time();
    from.year = 2012;
    from.month = 1;
    from.day = 1;
    from.zone = icaltimezone_get_utc_timezone();
    icaltimetype to = from;
    to.year = 2014;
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
    QList<qint64> clsWeekly;
    for (QDate objDay(2012, 1, 9); objDay < QDate(2014, 1, 1); objDay = objDay.addDays(7)) {
        clsWeekly.append(MomentOf(objDay, 9, 0, "Europe/Berlin"));
    }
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
