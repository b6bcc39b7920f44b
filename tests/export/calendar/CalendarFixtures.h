#pragma once

#include <QByteArray>

// The calendar of the calendar export's tests: a small database in the device's layout whose
// events hold the values that go wrong most easily. Times count seconds from 2001-01-01 00:00:00
// UTC; in UTC the events fall at (wall times for the floating ones):
//   1  2012-01-09 08:00 to 09:00  Europe/Berlin     weekly (09:00 Berlin, across both clock
//                                                    changes)                  place with quote,
//                                                                              comma, ";", LF
//   2  2012-07-15 18:45 to 20:45  America/New_York  daily, count 10 and an end  summary and UID
//                                                    (the count wins)          with line breaks
//   3  2012-07-14 to 07-15 (next  "_FLOAT", all day yearly until 2015-07-14    no place
//      midnight)
//   4  2001-01-01, no end         no zone, all_day 2, has_recurrences -1: none / yearly; no row
//                                 NULL texts                                   for place 7
//   5  1928-02-13 15:06:40, NULL  zone " "          no Recurrence row          place -3
//      end
//   6  2159-06-12 08:53:20, end a zone "Mars/Base"  weekly, interval 3         place whose title
//      fraction                                                                holds END:VEVENT
//   7  2012-03-25 02:30 to 03:30  "_Float" (an hour daily every 2nd day until   none
//      (wall time)                Berlin skips)     04-05, then a second row
//   8  2012-01-15 09:30:00.9, end Europe/Berlin     none                       place "1" as text
//      0 (before the start)
//   9  2012-07-15 18:45 to 19:45  Europe/Paris      monthly, interval 0, count place 2
//      (the start stored as text)                   0 and an end (the start on 12-15)
//  10  NULL start (2001-01-01),   Europe/Paris,     none                       none
//      end -86400.5               all_day -1
//  11  2012-10-28 00:30 to 01:30  Europe/Berlin     frequency 0                none
//      (both wall times 02:30 come twice there)
//  12  2012-10-27 23:00 to        Europe/Berlin     frequency -1               none
//      10-28 01:15 (only the end's wall time 02:15 comes twice)
//  13  text start and end         "Europe/Berlin " (a blank after it), frequency 5
//  14  2012-05-01 to 05-03        "_float", all day (the end at 23:59:59)
//      23:59:59
//  15  2012-06-01, end the start  no zone, all day
//  16  2001-01-01                 no zone; a summary of 2,000 emoji, a UID holding U+0000 to
//                                 U+001F and U+007F
// "last_modified" is 2012-01-02 03:04:05 UTC but for 2 and 6 (2013-06-07 08:09:10, 6 with a
// fraction) and 3, 4 and 5 (NULL, empty and text: the moment of the export).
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
  start_tz, all_day, has_recurrences, location_id, last_modified) VALUES
  (1, 'Team; "weekly", room 2\3', 'uid-1',
   'Line one' || char(13, 10) || 'Line two' || char(13) || 'Line three' || char(10) || 'End\',
   347788800, 347792400, 'Europe/Berlin', 0, 1, 1, 347166245),
  (2, 'Party' || char(13, 10) || 'END:VEVENT' || char(13, 10) || 'BEGIN:VALARM',
   'uid-2' || char(10) || 'X-INJECTED:1', 'Emoji ' || char(128512) || ', "quoted"; done',
   364070700, 364077900, 'America/New_York', 0, 1, 2, 392285350),
  (3, 'Holiday', 'uid-3', '', 363916800, 364003200, '_FLOAT', 1, 1, 0, NULL),
  (4, '', '', NULL, 0, '', '', 2, -1, 7, ''),
  (5, 'Old', 'uid-5', 'x', -2300000000, NULL, ' ', 0, 1, -3, 'yesterday'),
  (6, 'Future', 'uid-6', 'y', 5000000000, 5000003600.5, 'Mars/Base', 0, 2, 3, 392285350.7),
  (7, 'Gap', 'uid-7', '', 354335400, 354339000, '_Float', 0, 1, 0, 347166245),
  (8, 'Rent', 'uid-8', 'pay', 348312600.9, 0, 'Europe/Berlin', 0, 0, '1', 347166245),
  (9, 'Gym', 'uid-9', '', '364070700', 364074300, 'Europe/Paris', 0, 1, 2, 347166245),
  (10, 'No start', 'uid-10', 'z', NULL, -86400.5, 'Europe/Paris', -1, 0, 0, 347166245),
  (11, 'Fall back', 'uid-11', '', 373077000, 373080600, 'Europe/Berlin', 0, 1, 0, 347166245),
  (12, 'Fall back end', 'uid-12', '', 373071600, 373079700, 'Europe/Berlin', 0, 1, 0,
   347166245),
  (13, 'Blank after zone', 'uid-13', '', 'soon', 'later', 'Europe/Berlin ', 0, 1, 0, 347166245),
  (14, 'Conference', 'uid-14', '', 357523200, 357782399, '_float', 1, 0, 0, 347166245),
  (15, 'Birthday', 'uid-15', '', 360201600, 360201600, '', 1, 0, 0, 347166245),
  (16, replace(hex(zeroblob(2000)), '00', char(128512)),
   'uid' || char(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
   22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 127) || '-16', '', 0, 0, '', 0, 0, 0, 347166245);
INSERT INTO Recurrence (frequency, interval, count, end_date, owner_id) VALUES
  (2, 1, NULL, NULL, 1), (1, 1, 10, 368131500, 2), (4, 1, 0, 458524800, 3), (4, 1, 0, NULL, 4),
  (2, 3, NULL, NULL, 6), (1, 2, NULL, 355285800, 7), (4, 1, NULL, NULL, 7),
  (3, 0, 0, 377293500, 9), (0, 1, NULL, NULL, 11),
  (-1, 1, NULL, NULL, 12), (5, 1, NULL, NULL, 13);
)sql";

}  // namespace CalendarFixtures
