#pragma once

#include <QString>
#include <QStringList>

#include "export/sms/SmsFixtures.h"

// The databases of the call-history, notes and bookmarks tests, as a device keeps them, with the
// values that an export must survive. The test world (SmsFixtures::World) runs in the zone
// Europe/Berlin; the times below are given there.
namespace RecordsFixtures {

// Eleven calls: the two kinds written (flags 4 received, 5 made) and three that are not (0, 8,
// 16); empty, NULL and quoting addresses; durations 0, 59, 3600, 3661, 65535, 65536, 70000 and -1;
// dates before 1970, after 2038 and around both changes of summer time.
inline const char* const kCalls = R"sql(
CREATE TABLE call (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER,
  duration INTEGER, flags INTEGER, id INTEGER, name TEXT, country_code TEXT, network_code TEXT,
  read INTEGER, assisted INTEGER, face_time_data BLOB, originalAddress TEXT);
INSERT INTO call (address, date, duration, flags) VALUES
  ('+4930123456', 1325473445, 0, 4),
  ('+15551234', 1341144000, 3661, 5),
  ('', -86400, 65535, 4),
  (NULL, 2147483648, 65536, 5),
  ('Say "hi", Tom', 4102444800, 70000, 4),
  ('+1', 0, -1, 5),
  ('+2', 1000, 60, 0),
  ('+3', 1000, 60, 8),
  ('+4', 1000, 60, 16),
  ('Grüße ☎', 1351385999, 59, 4),
  ('+15551234', 1351386000, 3600, 5);
)sql";

// Notes in the layout of the notes database, except that ZNOTE.Z_PK has no type, so that a
// damaged database can hold a text there. Rows, in ZNOTE's order:
//   3   summer note: a title with markup, HTML content over two lines
//   "../x", "a/b"   numbers that are no numbers: no page
//   5   its body row is missing: no page
//   12  winter note: "&" in the title, empty content, times 0 and -86400
//   7   NULL title and times
inline const char* const kNotes = R"sql(
CREATE TABLE ZNOTE (Z_PK, Z_ENT INTEGER, Z_OPT INTEGER, ZCONTAINSCJK INTEGER,
  ZCONTENTTYPE INTEGER, ZDELETEDFLAG INTEGER, ZEXTERNALFLAGS INTEGER,
  ZEXTERNALSERVERINTID INTEGER, ZINTEGERID INTEGER, ZISBOOKKEEPINGENTRY INTEGER, ZBODY INTEGER,
  ZSTORE INTEGER, ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, ZAUTHOR VARCHAR,
  ZTITLE VARCHAR, ZSUMMARY VARCHAR, ZEXTERNALCONTENTREF VARCHAR, ZEXTERNALREPRESENTATION BLOB,
  ZGUID VARCHAR, ZSERVERID VARCHAR);
CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER, ZOWNER INTEGER,
  ZCONTENT VARCHAR, ZEXTERNALCONTENTREF VARCHAR, ZEXTERNALREPRESENTATION BLOB);
INSERT INTO ZNOTEBODY (Z_PK, ZOWNER, ZCONTENT) VALUES
  (1, 3, '<div>Milk &amp; eggs</div>' || char(10) || '<div>Bread</div>'),
  (2, 0, 'never shown'),
  (3, 0, 'never shown'),
  (4, 12, ''),
  (6, 7, 'Grüße'),
  (7, 0, 'never shown');
INSERT INTO ZNOTE (Z_PK, ZBODY, ZCREATIONDATE, ZMODIFICATIONDATE, ZTITLE) VALUES
  (3, 1, 394761600, 394765261.75, 'Shopping </title><script>alert(1)</script>'),
  ('../x', 2, 0, 0, 'Dots'),
  ('a/b', 3, 0, 0, 'Slash'),
  (5, 99, 0, 0, 'No body'),
  (12, 4, 0, -86400, 'Tom & Jerry'),
  (7, 6, NULL, NULL, NULL);
)sql";

// Bookmarks of the Safari bookmarks database: a folder and an empty url (not exported), and urls
// and titles holding quotes, markup, "javascript:", blanks, non-ASCII text and a line break.
inline const char* const kBookmarks = R"sql(
CREATE TABLE bookmarks (id INTEGER PRIMARY KEY AUTOINCREMENT, special_id INTEGER DEFAULT 0,
  parent INTEGER, type INTEGER, title TEXT, url TEXT COLLATE NOCASE,
  num_children INTEGER DEFAULT 0, editable INTEGER DEFAULT 1, deletable INTEGER DEFAULT 1,
  hidden INTEGER DEFAULT 0, hidden_ancestor_count INTEGER DEFAULT 0, order_index INTEGER NOT NULL,
  external_uuid TEXT, read INTEGER DEFAULT NULL, last_modified REAL DEFAULT NULL);
INSERT INTO bookmarks (parent, type, title, url, order_index) VALUES
  (0, 1, 'BookmarksBar', NULL, 0),
  (1, 0, 'Example', 'https://example.com/', 0),
  (1, 0, NULL, 'https://example.com/a?x=1&y="2"', 1),
  (1, 0, '<b>Bold</b> & co', 'https://example.com/it''s <here>', 2),
  (1, 0, 'Empty', '', 3),
  (1, 0, 'Script', 'javascript:alert("x")', 4),
  (1, 0, 'Spaces', 'https://example.com/a b c', 5),
  (1, 0, 'Grüße Привет', 'https://bücher.example/straße', 6),
  (1, 0, 'Line one' || char(13, 10) || 'Line two', 'https://example.com/lines', 7);
)sql";

// Puts a database of the profile in place and sets the count labels of all three kinds.
void UseDatabase(SmsFixtures::World& world, const QString& strStoredName, const char* pSql);

// The line of a message box as World::Script gives it.
QString Box(int intCode, const QString& strText);

// The names in the output folder, hidden ones included.
QStringList OutputNames(const SmsFixtures::World& world);

}  // namespace RecordsFixtures
