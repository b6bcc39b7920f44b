#pragma once

#include <QByteArray>

// The iCalendar file of the test calendar (CalendarFixtures::kCalendar), written out by hand from
// the format: the same bytes in every local zone, since zoned times are wall times of their zone
// (or UTC) and the others wall times. No byte-order mark. Text values escape "\", ",", ";" and
// line breaks and lose other control characters; lines are folded at 75 octets; UTF-8 is spelled
// out byte by byte ("Café" and the emoji U+1F600).
//
// The VTIMEZONEs are those of the system's zone data (2025b) over the span their events need:
// Berlin and Paris from the change before 2001 (their earliest events), New York from the change
// before 2010 (28 years before 2038), each rule going on without an end.
namespace CalendarGolden {

#define CALENDAR_BOM "\xEF\xBB\xBF"
#define CALENDAR_CAFE "Caf\xC3\xA9"
#define CALENDAR_EMOJI "\xF0\x9F\x98\x80"

// Stands for the DTSTAMP of an event without a last change: the moment of the export, which the
// tests read from the file and check.
inline const QByteArray kExportMoment = QByteArrayLiteral("@EXPORT@");

// The SUMMARY of event 16: 2,000 emoji of four octets, "SUMMARY:" and 16 of them on the first
// line (72 octets; a 17th would pass 75), then lines of a blank and 18 (73 octets), the last
// holding the 4 left.
inline QByteArray EmojiSummary()
{
    QByteArray bytLines = "SUMMARY:" + QByteArray(CALENDAR_EMOJI).repeated(16);
    for (int i = 0; i < 110; ++i) {
        bytLines += "\r\n " + QByteArray(CALENDAR_EMOJI).repeated(18);
    }
    return bytLines + "\r\n " + QByteArray(CALENDAR_EMOJI).repeated(4) + "\r\n";
}

// The rules of Central European time from the change of October 2000 on.
#define CALENDAR_CENTRAL_EUROPE(ZONE)             \
    "BEGIN:VTIMEZONE\r\n"                         \
    "TZID:" ZONE                                  \
    "\r\n"                                        \
    "BEGIN:STANDARD\r\n"                          \
    "TZOFFSETFROM:+0200\r\n"                      \
    "TZOFFSETTO:+0100\r\n"                        \
    "TZNAME:CET\r\n"                              \
    "DTSTART:20001029T030000\r\n"                 \
    "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\n" \
    "END:STANDARD\r\n"                            \
    "BEGIN:DAYLIGHT\r\n"                          \
    "TZOFFSETFROM:+0100\r\n"                      \
    "TZOFFSETTO:+0200\r\n"                        \
    "TZNAME:CEST\r\n"                             \
    "DTSTART:20010325T020000\r\n"                 \
    "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\n"  \
    "END:DAYLIGHT\r\n"                            \
    "END:VTIMEZONE\r\n"

// An event without a rule, place or description, last changed 2012-01-02 03:04:05 UTC; TIMES
// are its DTSTART and DTEND lines, each ending with CR LF.
#define CALENDAR_PLAIN_EVENT(SUMMARY, UID, TIMES) \
    "BEGIN:VEVENT\r\n"                            \
    "SUMMARY:" SUMMARY                            \
    "\r\n"                                        \
    "UID:" UID                                    \
    "\r\n"                                        \
    "DTSTAMP:20120102T030405Z\r\n"                \
    "DESCRIPTION:\r\n" TIMES                      \
    "LOCATION:\r\n"                               \
    "END:VEVENT\r\n"

inline const QByteArray kICalendar =
    QByteArrayLiteral(
        "BEGIN:VCALENDAR\r\n"
        "VERSION:2.0\r\n"
        "PRODID:-//Vornelle//Calvenor//EN\r\n"
        "CALSCALE:GREGORIAN\r\n"
        "METHOD:PUBLISH\r\n"
        // The zones, in the order of their names.
        "BEGIN:VTIMEZONE\r\n"
        "TZID:America/New_York\r\n"
        "BEGIN:STANDARD\r\n"
        "TZOFFSETFROM:-0400\r\n"
        "TZOFFSETTO:-0500\r\n"
        "TZNAME:EST\r\n"
        "DTSTART:20091101T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\n"
        "END:STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\n"
        "TZOFFSETFROM:-0500\r\n"
        "TZOFFSETTO:-0400\r\n"
        "TZNAME:EDT\r\n"
        "DTSTART:20100314T020000\r\n"
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\n"
        "END:DAYLIGHT\r\n"
        "END:VTIMEZONE\r\n" CALENDAR_CENTRAL_EUROPE("Europe/Berlin")
            CALENDAR_CENTRAL_EUROPE("Europe/Paris")
        // 1: 09:00 in Berlin, every week.
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Team\\; \"weekly\"\\, room 2\\\\3\r\n"
        "UID:uid-1\r\n"
        "DTSTAMP:20120102T030405Z\r\n"
        "DESCRIPTION:Line one\\nLine two\\nLine three\\nEnd\\\\\r\n"
        "RRULE:FREQ=WEEKLY\r\n"
        "DTSTART;TZID=Europe/Berlin:20120109T090000\r\n"
        "DTEND;TZID=Europe/Berlin:20120109T100000\r\n"
        "LOCATION:" CALENDAR_CAFE
        " \"Zentral\"\\, Room 2\\; Floor 3\\nBack door\r\n"
        "END:VEVENT\r\n"
        // 2: 14:45 in New York (summer time), ten days.
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Party\\nEND:VEVENT\\nBEGIN:VALARM\r\n"
        "UID:uid-2\\nX-INJECTED:1\r\n"
        "DTSTAMP:20130607T080910Z\r\n"
        "DESCRIPTION:Emoji " CALENDAR_EMOJI
        "\\, \"quoted\"\\; done\r\n"
        "RRULE:FREQ=DAILY;COUNT=10\r\n"
        "DTSTART;TZID=America/New_York:20120715T144500\r\n"
        "DTEND;TZID=America/New_York:20120715T164500\r\n"
        "LOCATION:Home\r\n"
        "END:VEVENT\r\n"
        // 3: all day, every year until 2015.
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Holiday\r\n"
        "UID:uid-3\r\n"
        "DTSTAMP:@EXPORT@\r\n"
        "DESCRIPTION:\r\n"
        "RRULE:FREQ=YEARLY;UNTIL=20150714\r\n"
        "DTSTART;VALUE=DATE:20120714\r\n"
        "DTEND;VALUE=DATE:20120715\r\n"
        "LOCATION:\r\n"
        "END:VEVENT\r\n"
        // 4: all day (all_day 2), ending with its start; has_recurrences -1 writes no rule.
        "BEGIN:VEVENT\r\n"
        "SUMMARY:\r\n"
        "UID:\r\n"
        "DTSTAMP:@EXPORT@\r\n"
        "DESCRIPTION:\r\n"
        "DTSTART;VALUE=DATE:20010101\r\n"
        "DTEND;VALUE=DATE:20010102\r\n"
        "LOCATION:\r\n"
        "END:VEVENT\r\n"
        // 5: a zone no data knows: UTC; no Recurrence row, no rule; no end stored, so none.
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Old\r\n"
        "UID:uid-5\r\n"
        "DTSTAMP:@EXPORT@\r\n"
        "DESCRIPTION:x\r\n"
        "DTSTART:19280213T150640Z\r\n"
        "LOCATION:\r\n"
        "END:VEVENT\r\n"
        // 6
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Future\r\n"
        "UID:uid-6\r\n"
        "DTSTAMP:20130607T080910Z\r\n"
        "DESCRIPTION:y\r\n"
        "RRULE:FREQ=WEEKLY;INTERVAL=3\r\n"
        "DTSTART:21590612T085320Z\r\n"
        "DTEND:21590612T095320Z\r\n"
        "LOCATION:Lab\\nEND:VEVENT\\nBEGIN:VEVENT\r\n"
        "END:VEVENT\r\n"
        // 7: floating, every second day until the wall time of 5 April.
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Gap\r\n"
        "UID:uid-7\r\n"
        "DTSTAMP:20120102T030405Z\r\n"
        "DESCRIPTION:\r\n"
        "RRULE:FREQ=DAILY;INTERVAL=2;UNTIL=20120405T023000\r\n"
        "DTSTART:20120325T023000\r\n"
        "DTEND:20120325T033000\r\n"
        "LOCATION:\r\n"
        "END:VEVENT\r\n"
        // 8: the end (0) comes before the start: no end, the event lasts no time.
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Rent\r\n"
        "UID:uid-8\r\n"
        "DTSTAMP:20120102T030405Z\r\n"
        "DESCRIPTION:pay\r\n"
        "DTSTART;TZID=Europe/Berlin:20120115T103000\r\n"
        "LOCATION:" CALENDAR_CAFE
        " \"Zentral\"\\, Room 2\\; Floor 3\\nBack door\r\n"
        "END:VEVENT\r\n"
        // 9: count 0, so the end of the rule, in UTC (19:45 in winter is 20:45 in Paris).
        "BEGIN:VEVENT\r\n"
        "SUMMARY:Gym\r\n"
        "UID:uid-9\r\n"
        "DTSTAMP:20120102T030405Z\r\n"
        "DESCRIPTION:\r\n"
        "RRULE:FREQ=MONTHLY;UNTIL=20121215T194500Z\r\n"
        "DTSTART;TZID=Europe/Paris:20120715T204500\r\n"
        "DTEND;TZID=Europe/Paris:20120715T214500\r\n"
        "LOCATION:Home\r\n"
        "END:VEVENT\r\n"
        // 10: all day on the Paris day of its start (01:00 there); the end before it.
        "BEGIN:VEVENT\r\n"
        "SUMMARY:No start\r\n"
        "UID:uid-10\r\n"
        "DTSTAMP:20120102T030405Z\r\n"
        "DESCRIPTION:z\r\n"
        "DTSTART;VALUE=DATE:20010101\r\n"
        "DTEND;VALUE=DATE:20010102\r\n"
        "LOCATION:\r\n"
        "END:VEVENT\r\n"
        // 11 to 13: wall times that come twice, a zone with a blank after it: UTC. 13 ends at
        // its start (both texts read as 0), so it has no end.
        CALENDAR_PLAIN_EVENT("Fall back", "uid-11",
                             "DTSTART:20121028T003000Z\r\nDTEND:20121028T013000Z\r\n")
            CALENDAR_PLAIN_EVENT("Fall back end", "uid-12",
                                 "DTSTART:20121027T230000Z\r\nDTEND:20121028T011500Z\r\n")
                CALENDAR_PLAIN_EVENT("Blank after zone", "uid-13", "DTSTART:20010101T000000Z\r\n")
        // 14 and 15: all day, ending at 23:59:59 of the third day, and with its start.
        CALENDAR_PLAIN_EVENT("Conference", "uid-14",
                             "DTSTART;VALUE=DATE:20120501\r\nDTEND;VALUE=DATE:20120504\r\n")
            CALENDAR_PLAIN_EVENT("Birthday", "uid-15",
                                 "DTSTART;VALUE=DATE:20120601\r\nDTEND;VALUE=DATE:20120602\r\n")
        // 16: the UID keeps its tab; CR and LF become "\n"; the other control characters go.
        "BEGIN:VEVENT\r\n") +
    EmojiSummary() +
    QByteArrayLiteral(
        "UID:uid\t\\n\\n-16\r\n"
        "DTSTAMP:20120102T030405Z\r\n"
        "DESCRIPTION:\r\n"
        "DTSTART:20010101T000000\r\n"
        "LOCATION:\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n");

}  // namespace CalendarGolden
