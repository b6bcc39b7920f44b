#pragma once

// The tables of an address book as a device keeps them (contacts in ABPerson, their phones,
// e-mails, addresses and profiles in the multi-value tables), with its usual indexes.
inline const char* const kAddressBookTables = R"sql(
CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT,
  Middle TEXT, FirstPhonetic TEXT, MiddlePhonetic TEXT, LastPhonetic TEXT, Organization TEXT,
  Department TEXT, Note TEXT, Kind INTEGER, Birthday TEXT, JobTitle TEXT, Nickname TEXT,
  Prefix TEXT, Suffix TEXT, FirstSort TEXT, LastSort TEXT, CreationDate INTEGER,
  ModificationDate INTEGER, CompositeNameFallback TEXT);
CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER,
  identifier INTEGER, label INTEGER, value TEXT);
CREATE TABLE ABMultiValueLabel (value TEXT, UNIQUE(value));
CREATE TABLE ABMultiValueEntry (parent_id INTEGER, key INTEGER, value TEXT,
  UNIQUE(parent_id, key));
CREATE TABLE ABMultiValueEntryKey (value TEXT, UNIQUE(value));
CREATE INDEX ABMultiValueRecordIDIndex ON ABMultiValue(record_id, property);
CREATE INDEX ABMultiValueLabelIndex ON ABMultiValue(label);
CREATE INDEX ABPersonLastIndex ON ABPerson(Last, First);
)sql";

// The labels and entry keys that the contacts export looks for, some keys stored with capitals
// as devices do:
//   labels: 1 Home, 2 Work, 3 Mobile, 4 HomeFAX, 5 WorkFAX, 6 OtherFAX, 7 iPhone, 8 Main,
//           9 Pager, 10 Other, 11 a label of the user's own ("Boat")
//   keys:   1 Street, 2 City, 3 State, 4 ZIP, 5 Country, 6 CountryCode, 7 url, 8 service,
//           9 username
inline const char* const kAddressBookLabelsAndKeys = R"sql(
INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (1, '_$!<Home>!$_'), (2, '_$!<Work>!$_'),
  (3, '_$!<Mobile>!$_'), (4, '_$!<HomeFAX>!$_'), (5, '_$!<WorkFAX>!$_'), (6, '_$!<OtherFAX>!$_'),
  (7, 'iPhone'), (8, '_$!<Main>!$_'), (9, '_$!<Pager>!$_'), (10, '_$!<Other>!$_'), (11, 'Boat');
INSERT INTO ABMultiValueEntryKey (ROWID, value) VALUES (1, 'Street'), (2, 'City'), (3, 'State'),
  (4, 'ZIP'), (5, 'Country'), (6, 'CountryCode'), (7, 'url'), (8, 'service'), (9, 'username');
)sql";
