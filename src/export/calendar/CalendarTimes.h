#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// The times of calendar events. The calendar database counts an event's start and end in seconds
// from 2001-01-01 00:00:00 UTC (64-bit; a stored fraction is dropped when the value is read). An
// event that names a time zone is a moment: the iCalendar file writes it as the wall time of its
// zone (CalendarZones) or in UTC, the CSV file in the local time of this computer. An event
// without a zone (no zone name, or "_float" in any letter case, as all-day events are stored) is
// a wall-clock time: the stored seconds read in UTC parts, shown as they are in every zone, so
// that it stays on its day wherever it is opened.

namespace Export {

// 2001-01-01 00:00:00 UTC in seconds since 1970-01-01 00:00:00 UTC.
inline constexpr qint64 kCalendarEpoch = 978307200;

// True when the event's "start_tz" names a zone: it is not empty and is not "_float" (letter case
// ignored). A blank or a name no zone database knows still names a zone.
bool fncCalendarNamesZone(const QString& strStartZone);

// The first and the last second that an iCalendar date-time can name (0001-01-01 00:00:00 and
// 9999-12-31 23:59:59), and the days they fall on, counted from 2001-01-01.
inline constexpr qint64 kFirstCalendarSecond = -63113904000;
inline constexpr qint64 kLastCalendarSecond = 252423993599;
inline constexpr qint64 kFirstCalendarDay = -730485;
inline constexpr qint64 kLastCalendarDay = 2921573;

// The day (from 2001-01-01, which is 0) that holds the second intSeconds of a clock.
qint64 fncCalendarDay(qint64 intSeconds);

// An iCalendar date-time or date, kept in place so that an event's lines take it without a text
// of its own being made.
class ICalendarTime
{
  public:
    // "YYYYMMDDTHHMMSS" of the UTC parts of intSeconds (a wall time), then "Z" with blnUtc (a
    // moment in UTC). A value before year 1 or after year 9999, which no calendar can hold, gives
    // the first or the last second that one can (kFirstCalendarSecond, kLastCalendarSecond).
    static ICalendarTime DateTime(qint64 intSeconds, bool blnUtc = false);

    // "YYYYMMDD" of the day intDay (from 2001-01-01), held to the days from kFirstCalendarDay to
    // kLastCalendarDay in the same way.
    static ICalendarTime Date(qint64 intDay);

    // The text; valid while the object lives.
    QStringView View() const { return QStringView(chrText, intLength); }

  private:
    char16_t chrText[16] = {};
    qsizetype intLength = 0;
};

// ICalendarTime::DateTime(intSeconds) as a text (a wall time, or a moment without its "Z").
QString fncICalendarDateTime(qint64 intSeconds);

// ICalendarTime::Date(intDay) as a text.
QString fncICalendarDate(qint64 intDay);

// The date and time texts of the calendar's CSV file. Made once per export: it reads the user's
// locale and short time format then.
class CalendarCsvTimes
{
  public:
    CalendarCsvTimes();

    // "YYYY-MM-DD", a blank and the locale's short time text of the event time intSeconds: the
    // local date and time of the moment (this computer's zone, the offset in force at that
    // moment) for a zoned event, the wall time (the UTC parts) for one without a zone.
    QString StartText(qint64 intSeconds, bool blnZoned) const;

    // "YYYY-MM-DD" alone, chosen in the same way.
    QString EndText(qint64 intSeconds, bool blnZoned) const;

  private:
    QString ShortTime(int intHour, int intMinute, int intSecond) const;

    QLocale objLocale;
    QString strShortTimeFormat;
    // The short time format names the zone: a zoned time is then formatted as a whole moment.
    bool blnFormatNamesZone = false;
    // The format is "HH:mm:ss" (as in the C locale), whose digits are written directly.
    bool blnTwentyFourHourSeconds = false;
};

}  // namespace Export
