#pragma once

#include "export/sms/SmsFixtures.h"
#include "support/AddressBookSchema.h"

// The address books of the contacts tests, and the world they run in.
namespace ContactsFixtures {

// An address book without contacts: the tables, with the labels and keys of
// kAddressBookLabelsAndKeys.
inline const QString kSchema =
    QString::fromUtf8(kAddressBookTables) + QString::fromUtf8(kAddressBookLabelsAndKeys);

// The small address book of the whole-file tests (kSchema comes first). In the order of
// the table:
//  1 Ann Lee: every name, a birthday before 1932 (1900-06-15 02:00 UTC, the evening before in
//    New York), a note holding "END:VCARD" and "TEL:" lines, two mobile numbers, a work fax
//    stored before the home fax, a number of the user's own label, two home e-mails, two
//    addresses (the second alone has a state), social profiles (Twitter stored with capitals,
//    Facebook without a user name, LinkedIn), values holding ";" and ",";
//  2 a company without names and without a birthday;
//  3 and 4 Bob Smith twice: birthdays 0 (2001-01-01 00:00 UTC, the evening before in New York)
//    and 2001-06-30 00:00 UTC (summer time there); a street of three lines, quotes and commas,
//    "=3D", an emoji and a backslash;
//  5 "a/b" "..", with a birthday of text;
//  6 a first name of 300 bytes, with a birthday of 12.75 seconds;
//  7 names of spaces only, born 1970-01-01;
//  8 bob SMITH (the name of 3 and 4 in other letter case), born -1.5 seconds from 2001.
inline const char* const kAddressBook = R"sql(
INSERT INTO ABPerson (ROWID, First, Last, Middle, Prefix, Suffix, Nickname, Organization,
  Department, JobTitle, Birthday, Note) VALUES
  (1, 'Ann', 'Lee', 'Q', 'Dr.', 'Jr.', 'Annie', 'Acme; Inc.', 'R&D', 'Engineer, Senior',
   '-3173032800.000000', 'Line one' || char(13, 10) || 'END:VCARD' || char(13, 10) ||
   'TEL:555-0199'),
  (2, NULL, NULL, NULL, NULL, NULL, NULL, 'Acme Corp', NULL, NULL, NULL, NULL),
  (3, 'Bob', 'Smith', NULL, NULL, NULL, NULL, NULL, NULL, NULL, '0', 'He said "hi", twice'),
  (4, 'Bob', 'Smith', NULL, NULL, NULL, '=3D' || char(128512), NULL, NULL, 'a\b', '15552000',
   NULL),
  (5, 'a/b', '..', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'abc', NULL),
  (6, replace(hex(zeroblob(150)), '00', char(233)), 'X', NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, '12.75', NULL),
  (7, '  ', ' ', NULL, NULL, NULL, NULL, NULL, NULL, NULL, '-978307200', NULL),
  (8, 'bob', 'SMITH', NULL, NULL, NULL, NULL, NULL, NULL, NULL, '-1.5', NULL);
INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, value) VALUES
  (1, 1, 3, 0, 3, '+1 555 0101'), (2, 1, 3, 1, 3, '+1 555 0102'), (3, 1, 3, 2, 1, '+1 555 0103'),
  (4, 1, 3, 3, 2, '+1 555 0104;ext=7'), (5, 1, 3, 4, 5, '+1 555 0105'),
  (6, 1, 3, 5, 4, '+1 555 0106'), (7, 1, 3, 6, 7, '+1 555 0107'), (8, 1, 3, 7, 8, '+1 555 0108'),
  (9, 1, 3, 8, 9, '+1 555 0109'), (10, 1, 3, 9, 10, '+1 555 0110'),
  (11, 1, 3, 10, 11, '+1 555 0111'),
  (12, 1, 4, 0, 1, 'ann@home.example'), (13, 1, 4, 1, 1, 'ann2@home.example'),
  (14, 1, 4, 2, 2, 'ann@work.example'), (15, 1, 4, 3, 10, 'ann@other.example'),
  (16, 1, 5, 0, 1, NULL), (17, 1, 5, 1, 2, NULL),
  (18, 1, 46, 0, NULL, NULL), (19, 1, 46, 1, NULL, NULL), (20, 1, 46, 2, NULL, NULL),
  (22, 3, 3, 0, 3, '555,0300'), (23, 3, 4, 0, 2, 'bob@work.example'), (24, 3, 5, 0, 1, NULL),
  (25, 3, 46, 0, NULL, NULL);
INSERT INTO ABMultiValueEntry (parent_id, key, value) VALUES
  (16, 1, '1 Main St' || char(13, 10) || 'Apt 2'), (16, 2, 'Springfield'), (16, 4, '12345'),
  (16, 5, 'USA'), (16, 6, 'us'),
  (17, 1, '9 Work Rd'), (17, 2, 'Chicago'), (17, 3, 'IL'),
  (18, 8, 'Twitter'), (18, 9, '@ann'), (18, 7, 'http://twitter.com/ann'),
  (19, 8, 'facebook'),
  (20, 8, 'LinkedIn'), (20, 9, 'ann-lee'),
  (24, 1, 'a' || char(10) || 'b' || char(10) || 'c'), (24, 2, 'Town, "Old"'),
  (25, 8, 'MySpace'), (25, 9, 'bob;\');
)sql";

// The contacts export's world: the SMS tests' world (a profile, the window with device "Phone",
// scripted dialogs, an empty output folder) with the contacts count "100", in the zone
// America/New_York (west of UTC, with summer time).
struct World : SmsFixtures::World
{
    World();

    // Stores the address book (replacing one stored before) from SQL text.
    void AddressBook(const QString& strSql);

    // The schema and kAddressBook.
    void StandardAddressBook();

    ScopedTimeZone objWestZone{"America/New_York"};
};

}  // namespace ContactsFixtures
