// The golden iCalendar file read back by a real iCalendar parser (libical): every event of the
// test calendar is there once, at its moment or wall time, with its text as the database holds it.
#include <gtest/gtest.h>
#include <libical/ical.h>
#include <sqlite3.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <ctime>

#include "export/calendar/CalendarFixtures.h"
#include "export/calendar/CalendarGolden.h"

namespace {

constexpr qint64 kEpoch2001 = 978307200;

// One event as the database holds it.
struct StoredEvent
{
    QString strSummary;
    QString strDescription;
    QString strLocation;
    qint64 intStart = 0;
    qint64 intEnd = 0;
    QString strZone;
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
                           "SELECT summary, description, (SELECT title FROM Location WHERE "
                           "Location.ROWID = CalendarItem.location_id), CAST(start_date AS "
                           "INTEGER), CAST(CASE WHEN end_date IS NULL OR end_date = '' THEN "
                           "start_date ELSE end_date END AS INTEGER), start_tz FROM CalendarItem "
                           "ORDER BY ROWID",
                           -1, &pStatement, nullptr),
        SQLITE_OK);
    while (sqlite3_step(pStatement) == SQLITE_ROW) {
        clsEvents.append(StoredEvent{Column(pStatement, 0), Column(pStatement, 1),
                                     Column(pStatement, 2), sqlite3_column_int64(pStatement, 3),
                                     sqlite3_column_int64(pStatement, 4), Column(pStatement, 5)});
    }
    sqlite3_finalize(pStatement);
    sqlite3_close(db);
    return clsEvents;
}

// A text as an iCalendar reader gives it back: every line break one LF.
QString WithLineFeeds(QString strText)
{
    return strText.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QString Text(const char* pText)
{
    return pText != nullptr ? QString::fromUtf8(pText) : QString();
}

bool NamesZone(const QString& strZone)
{
    return !strZone.isEmpty() && strZone.compare(QLatin1String("_float"), Qt::CaseInsensitive) != 0;
}

// A zoned time is the UTC moment; a floating one shows the UTC parts of the stored count.
void ExpectTime(const icaltimetype& time, qint64 intStored, bool blnZoned)
{
    const std::time_t intUnix = static_cast<std::time_t>(kEpoch2001 + intStored);
    EXPECT_EQ(icaltime_is_utc(time), blnZoned ? 1 : 0);
    if (blnZoned) {
        EXPECT_EQ(static_cast<qint64>(icaltime_as_timet(time)), qint64{intUnix});
        return;
    }
    std::tm objUtc = {};
    ASSERT_NE(gmtime_r(&intUnix, &objUtc), nullptr);
    EXPECT_EQ(time.year, objUtc.tm_year + 1900);
    EXPECT_EQ(time.month, objUtc.tm_mon + 1);
    EXPECT_EQ(time.day, objUtc.tm_mday);
    EXPECT_EQ(time.hour, objUtc.tm_hour);
    EXPECT_EQ(time.minute, objUtc.tm_min);
    EXPECT_EQ(time.second, objUtc.tm_sec);
}

TEST(CalendarReadBack, LibicalFindsEveryEventAsStored)
{
    const QList<StoredEvent> clsStored = StoredEvents();
    ASSERT_EQ(clsStored.size(), 10);

    // libical reads the file without its byte-order mark.
    const QByteArray bytFile = CalendarGolden::kICalendar.mid(3);
    icalcomponent* pCalendar = icalparser_parse_string(bytFile.constData());
    ASSERT_NE(pCalendar, nullptr);
    EXPECT_EQ(icalcomponent_count_components(pCalendar, ICAL_ANY_COMPONENT), 10);

    qsizetype i = 0;
    for (icalcomponent* pEvent =
             icalcomponent_get_first_component(pCalendar, ICAL_VEVENT_COMPONENT);
         pEvent != nullptr;
         pEvent = icalcomponent_get_next_component(pCalendar, ICAL_VEVENT_COMPONENT), ++i) {
        SCOPED_TRACE(i + 1);
        ASSERT_LT(i, clsStored.size());
        const StoredEvent& stored = clsStored.at(i);
        EXPECT_EQ(icalcomponent_count_components(pEvent, ICAL_ANY_COMPONENT), 0);
        EXPECT_EQ(Text(icalcomponent_get_summary(pEvent)), WithLineFeeds(stored.strSummary));
        EXPECT_EQ(Text(icalcomponent_get_description(pEvent)),
                  WithLineFeeds(stored.strDescription));
        EXPECT_EQ(Text(icalcomponent_get_location(pEvent)), WithLineFeeds(stored.strLocation));
        const bool blnZoned = NamesZone(stored.strZone);
        ExpectTime(icalcomponent_get_dtstart(pEvent), stored.intStart, blnZoned);
        ExpectTime(icalcomponent_get_dtend(pEvent), stored.intEnd, blnZoned);
    }
    EXPECT_EQ(i, clsStored.size());
    icalcomponent_free(pCalendar);
}

}  // namespace
