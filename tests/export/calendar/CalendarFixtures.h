#pragma once

#include <QByteArray>

// The calendar of the calendar export's tests: a small database in the device's layout whose
// events hold the values that go wrong most easily. Times count seconds from 2001-01-01 00:00:00
// UTC; in UTC the events fall at:
//   1  2012-01-15 09:30 to 10:30   zone Europe/Paris        every second week   place with quote,
//                                                                               comma, ";", LF
//   2  2012-07-15 18:45 to 20:45   zone America/New_York    yearly              summary and UID
//                                                                               with line breaks
//   3  2012-07-14 00:00 to 07-15   "_FLOAT", all day        none                no place
//   4  2001-01-01 00:00, no end    no zone, NULL text       -1: none / yearly   no row for place 7
//   5  1928-02-13 15:06:40, NULL   zone " "                 no Recurrence row   place -3
//      end
//   6  2159-06-12 08:53:20 (beyond zone unknown to any       weekly, interval 3  place whose title
//      32 bits), end a real        database                                     holds END:VEVENT
//   7  2012-03-25 02:30 to 03:30   "_Float" (an hour that    two rows: daily     none
//      (wall time)                 Berlin skips)             first
//   8  2012-01-15 09:30:00.9, end  zone Europe/Berlin        monthly             place "1" as text
//      0 (before the start)
//   9  2012-07-15 18:45 to 19:45   zone Europe/Paris         weekly              place 2
//  10  NULL start (2001-01-01),    zone Europe/Paris         none                none
//      end -86400.5 (a day before)
namespace CalendarFixtures {

inline const char* const kCalendar = R"sql(
CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, summary TEXT,
  location_id INTEGER, description TEXT, start_date INTEGER, start_tz TEXT, end_date INTEGER,
  all_day INTEGER, calendar_id INTEGER, orig_item_id INTEGER, orig_date INTEGER,
  organizer_id INTEGER, self_attendee_id INTEGER, status INTEGER, availability INTEGER,
  privacy_level INTEGER, url TEXT, last_modified INTEGER, sequence_num INTEGER,
  birthday_id INTEGER, unique_identifier TEXT, hidden INTEGER, has_recurrences INTEGER,
  has_attendees INTEGER, UUID TEXT);
CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, frequency INTEGER,
  interval INTEGER, week_start INTEGER, count INTEGER, cached_end_date INTEGER,
  end_date INTEGER, specifier TEXT, owner_id INTEGER, UUID TEXT);
CREATE TABLE Location (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, address TEXT,
  latitude REAL, longitude REAL);
INSERT INTO Location (ROWID, title) VALUES
  (1, 'Caf' || char(233) || ' "Zentral", Room 2; Floor 3' || char(10) || 'Back door'),
  (2, 'Home'),
  (3, 'Lab' || char(13, 10) || 'END:VEVENT' || char(13, 10) || 'BEGIN:VEVENT');
INSERT INTO CalendarItem (ROWID, summary, unique_identifier, description, start_date, end_date,
  start_tz, all_day, has_recurrences, location_id) VALUES
  (1, 'Dentist; Dr. "Who", room 2\3', 'uid-1',
   'Line one' || char(13, 10) || 'Line two' || char(13) || 'Line three' || char(10) || 'End\',
   348312600, 348316200, 'Europe/Paris', 0, 1, 1),
  (2, 'Party' || char(13, 10) || 'END:VEVENT' || char(13, 10) || 'BEGIN:VALARM',
   'uid-2' || char(10) || 'X-INJECTED:1', 'Emoji ' || char(128512) || ', "quoted"; done',
   364070700, 364077900, 'America/New_York', 0, 1, 2),
  (3, 'Holiday', 'uid-3', '', 363916800, 364003200, '_FLOAT', 1, 0, 0),
  (4, '', '', NULL, 0, '', '', 2, -1, 7),
  (5, 'Old', 'uid-5', 'x', -2300000000, NULL, ' ', 0, 1, -3),
  (6, 'Future', 'uid-6', 'y', 5000000000, 5000003600.5, 'Mars/Olympus_Mons', 0, 2, 3),
  (7, 'Gap', 'uid-7', '', 354335400, 354339000, '_Float', 0, 1, 0),
  (8, 'Rent', 'uid-8', 'pay', 348312600.9, 0, 'Europe/Berlin', 0, 1, '1'),
  (9, 'Gym', 'uid-9', '', 364070700, 364074300, 'Europe/Paris', 0, 1, 2),
  (10, 'No start', 'uid-10', 'z', NULL, -86400.5, 'Europe/Paris', -1, 0, 0);
INSERT INTO Recurrence (frequency, interval, owner_id) VALUES
  (2, 2, 1), (4, 1, 2), (4, 1, 4), (2, 3, 6), (1, 1, 7), (4, 1, 7), (3, 1, 8), (2, 1, 9);
)sql";

}  // namespace CalendarFixtures
