#pragma once

#include <QString>
#include <optional>

#include "export/calendar/CalendarLookups.h"

// The texts of the two files of the calendar export: an iCalendar file (one VCALENDAR holding the
// VTIMEZONE of each zone its events name and one VEVENT per event) and a CSV file of eight
// columns. Every line ends with CR LF; the iCalendar lines are folded at 75 octets. The CSV file's
// byte-order mark is written apart from these texts.

namespace Export {

class CalendarCsvTimes;
class CalendarZones;

// One event as the files show it, read from one row of "CalendarItem" and its lookups.
struct CalendarEvent
{
    QString strSummary;      // "summary", as stored
    QString strUid;          // "unique_identifier", as stored
    QString strDescription;  // "description", as stored
    qint64 intStart = 0;     // "start_date": seconds from 2001-01-01 00:00:00 UTC
    qint64 intEnd = 0;       // "end_date", or the start when "end_date" is empty
    QString strStartZone;    // "start_tz", as stored
    bool blnAllDay = false;  // "all_day" not 0
    // "last_modified" (seconds from 2001-01-01 UTC) when it holds a number.
    std::optional<qint64> intLastModified;
    // "has_recurrences": the iCalendar file has a recurrence rule only when it is above 0, the
    // CSV file shows "One Time" when it is 0 and the repetition for every other value.
    qint64 intHasRecurrences = 0;
    RecurrenceRule objRule;
    QString strLocation;  // the title of the event's place, as stored, or empty
};

// The five lines that open the calendar: "BEGIN:VCALENDAR", "VERSION:2.0",
// "PRODID:-//Vornelle//Calvenor//EN", "CALSCALE:GREGORIAN", "METHOD:PUBLISH".
QString fncICalendarHead();

// The VEVENT of one event: BEGIN, SUMMARY, UID, DTSTAMP, DESCRIPTION, RRULE (when there is one),
// DTSTART, DTEND (when there is one), LOCATION and END, in that order; the text lines are present
// also when their value is empty. The text values are escaped as iCalendar asks (backslash, comma,
// semicolon; every line break, CR LF, CR or LF, becomes "\n"; other control characters are
// dropped), so that no value can end its line or start another.
//
// DTSTAMP is the event's last change (intLastModified) in UTC, else intExportMoment.
//
// Times:
//  - an all-day event is a date: "DTSTART;VALUE=DATE:" the day of its start's wall time,
//    "DTEND;VALUE=DATE:" the day after the day that holds the last second before its end (the
//    day after the start when the end is not after the start). The wall time is that of its
//    zone when objZones has it, else the UTC parts;
//  - an event whose zone objZones names (a VTIMEZONE of the file) gives "DTSTART;TZID=<zone>:"
//    and "DTEND;TZID=<zone>:" followed by the wall times in that zone, without "Z";
//  - any other event that names a zone (one the system's data does not know, or whose start or
//    end wall time comes twice there, or lies outside the zone's span) is written in UTC:
//    "DTSTART:" and "DTEND:" with "Z";
//  - an event without a zone gets its floating wall time: the UTC parts, without "Z";
//  - a timed event whose end (as its line would show it) is not after its start, because the
//    end is missing, equals the start or comes before it, has no DTEND: it ends at its start.
// A time before year 1 or after year 9999 is written as the first or last second (or day) that a
// calendar can hold.
//
// RRULE, only when intHasRecurrences is above 0 and the frequency maps to one
// (fncICalendarFrequency): "RRULE:FREQ=" and the frequency; ";INTERVAL=" when the interval is
// above 1; ";COUNT=" when the count is above 0, else ";UNTIL=" when the rule has an end: a UTC
// time with "Z" for a zoned or UTC event, the wall time for a floating one, the date for an
// all-day one.
QString fncICalendarEvent(const CalendarEvent& objEvent, const CalendarZones& objZones,
                          qint64 intExportMoment);

// "END:VCALENDAR".
QString fncICalendarTail();

// The header line of the CSV file, 94 bytes: "Summary","Description","Start Date","End Date",
// "Time Zone","Location","All Day","Frequency".
QString fncCalendarCsvHeader();

// The CSV line of one event: each field between double quotes, a double quote inside doubled,
// fields joined by commas. The description's line breaks (CR LF, CR or LF) become the two
// characters "\n"; line breaks in other fields stay inside their quotes. The start shows date and
// short time, the end its date (objTimes); the zone field is "start_tz" when the event names a
// zone and empty otherwise; All Day "true" or "false".
QString fncCalendarCsvLine(const CalendarEvent& objEvent, const CalendarCsvTimes& objTimes);

}  // namespace Export
