#pragma once

#include <QByteArray>

// The iCalendar file of the test calendar (CalendarFixtures::kCalendar), written out by hand from
// the format: the same bytes in every local zone, since zoned times are UTC and the others wall
// times. Text values escape "\", ",", ";" and line breaks; UTF-8 is spelled out byte by byte
// ("Café" and the emoji U+1F600).
namespace CalendarGolden {

#define CALENDAR_BOM "\xEF\xBB\xBF"
#define CALENDAR_CAFE "Caf\xC3\xA9"
#define CALENDAR_EMOJI "\xF0\x9F\x98\x80"

inline const QByteArray kICalendar =
    QByteArrayLiteral(CALENDAR_BOM
                      "BEGIN:VCALENDAR\r\n"
                      "VERSION:2.0\r\n"
                      "PRODID:-//Vornelle//Calvenor//EN\r\n"
                      "CALSCALE:GREGORIAN\r\n"
                      "METHOD:PUBLISH\r\n"
                      // 1
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:Dentist\\; Dr. \"Who\"\\, room 2\\\\3\r\n"
                      "UID:uid-1\r\n"
                      "DESCRIPTION:Line one\\nLine two\\nLine three\\nEnd\\\\\r\n"
                      "RRULE:FREQ=WEEKLY;INTERVAL=2\r\n"
                      "DTSTART:20120115T093000Z\r\n"
                      "DTEND:20120115T103000Z\r\n"
                      "LOCATION:" CALENDAR_CAFE
                      " \"Zentral\"\\, Room 2\\; Floor 3\\nBack door\r\n"
                      "END:VEVENT\r\n"
                      // 2
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:Party\\nEND:VEVENT\\nBEGIN:VALARM\r\n"
                      "UID:uid-2\\nX-INJECTED:1\r\n"
                      "DESCRIPTION:Emoji " CALENDAR_EMOJI
                      "\\, \"quoted\"\\; done\r\n"
                      "RRULE:FREQ=YEARLY\r\n"
                      "DTSTART:20120715T184500Z\r\n"
                      "DTEND:20120715T204500Z\r\n"
                      "LOCATION:Home\r\n"
                      "END:VEVENT\r\n"
                      // 3
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:Holiday\r\n"
                      "UID:uid-3\r\n"
                      "DESCRIPTION:\r\n"
                      "DTSTART:20120714T000000\r\n"
                      "DTEND:20120715T000000\r\n"
                      "LOCATION:\r\n"
                      "END:VEVENT\r\n"
                      // 4
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:\r\n"
                      "UID:\r\n"
                      "DESCRIPTION:\r\n"
                      "DTSTART:20010101T000000\r\n"
                      "DTEND:20010101T000000\r\n"
                      "LOCATION:\r\n"
                      "END:VEVENT\r\n"
                      // 5
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:Old\r\n"
                      "UID:uid-5\r\n"
                      "DESCRIPTION:x\r\n"
                      "RRULE:FREQ=\r\n"
                      "DTSTART:19280213T150640Z\r\n"
                      "DTEND:19280213T150640Z\r\n"
                      "LOCATION:\r\n"
                      "END:VEVENT\r\n"
                      // 6
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:Future\r\n"
                      "UID:uid-6\r\n"
                      "DESCRIPTION:y\r\n"
                      "RRULE:FREQ=\r\n"
                      "DTSTART:21590612T085320Z\r\n"
                      "DTEND:21590612T095320Z\r\n"
                      "LOCATION:Lab\\nEND:VEVENT\\nBEGIN:VEVENT\r\n"
                      "END:VEVENT\r\n"
                      // 7
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:Gap\r\n"
                      "UID:uid-7\r\n"
                      "DESCRIPTION:\r\n"
                      "RRULE:FREQ=DAILY\r\n"
                      "DTSTART:20120325T023000\r\n"
                      "DTEND:20120325T033000\r\n"
                      "LOCATION:\r\n"
                      "END:VEVENT\r\n"
                      // 8
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:Rent\r\n"
                      "UID:uid-8\r\n"
                      "DESCRIPTION:pay\r\n"
                      "RRULE:FREQ=MONTHLY\r\n"
                      "DTSTART:20120115T093000Z\r\n"
                      "DTEND:20010101T000000Z\r\n"
                      "LOCATION:" CALENDAR_CAFE
                      " \"Zentral\"\\, Room 2\\; Floor 3\\nBack door\r\n"
                      "END:VEVENT\r\n"
                      // 9
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:Gym\r\n"
                      "UID:uid-9\r\n"
                      "DESCRIPTION:\r\n"
                      "RRULE:FREQ=WEEKLY\r\n"
                      "DTSTART:20120715T184500Z\r\n"
                      "DTEND:20120715T194500Z\r\n"
                      "LOCATION:Home\r\n"
                      "END:VEVENT\r\n"
                      // 10
                      "BEGIN:VEVENT\r\n"
                      "SUMMARY:No start\r\n"
                      "UID:uid-10\r\n"
                      "DESCRIPTION:z\r\n"
                      "DTSTART:20010101T000000Z\r\n"
                      "DTEND:20001231T000000Z\r\n"
                      "LOCATION:\r\n"
                      "END:VEVENT\r\n"
                      "END:VCALENDAR\r\n");

}  // namespace CalendarGolden
