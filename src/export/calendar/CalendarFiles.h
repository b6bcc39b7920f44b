#pragma once

#include <QString>

#include "export/calendar/CalendarLookups.h"

// The texts of the two files of the calendar export: an iCalendar file (one VCALENDAR holding one
// VEVENT per event) and a CSV file of eight columns. Every line ends with CR LF. The byte-order
// mark that starts each file is written apart from these texts.

namespace Export {

class CalendarCsvTimes;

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
    // "has_recurrences": the iCalendar file has a recurrence line when it is above 0, the CSV
    // file shows "One Time" when it is 0 and the repetition for every other value.
    qint64 intHasRecurrences = 0;
    Repetition enuRepetition = Repetition::None;
    QString strLocation;  // the title of the event's place, as stored, or empty
};

// The five lines that open the calendar: "BEGIN:VCALENDAR", "VERSION:2.0",
// "PRODID:-//Vornelle//Calvenor//EN", "CALSCALE:GREGORIAN", "METHOD:PUBLISH".
QString fncICalendarHead();

// The VEVENT of one event: BEGIN, SUMMARY, UID, DESCRIPTION, the RRULE line ("RRULE:FREQ=" and
// the frequency, also when that is empty) when intHasRecurrences is above 0, DTSTART and DTEND,
// LOCATION and END, in that order, each line present also when its value is empty. The text values
// are escaped as iCalendar asks (backslash, comma, semicolon; every line break, CR LF, CR or LF,
// becomes "\n"), so that no value can end its line or start another. Times are written in UTC
// with "Z" for an event that names a zone, and as floating wall times without "Z" for one that
// does not (fncICalendarDateTime); no TZID is written.
QString fncICalendarEvent(const CalendarEvent& objEvent);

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
