#pragma once

#include <QByteArray>

class RecordCursor;
class TextWriter;

namespace Export {

class ContactLookups;
struct ContactColumns;

// The header line of the contacts CSV file, as UTF-8: the 34 column names, each in double
// quotes, separated by commas, then CR LF. "Title", "FirstName", "MiddleName", "LastName",
// "Suffix", "Company", "Department", "JobTitle", "Birthday", "Note", then the telephones
// (mobile, iPhone, home, work, main, home fax, work fax, pager, other), the e-mails (home, work,
// other), "URL", the address ("Street" to "CountryCode") and the social profiles ("Twitter" to
// "MySpace").
QByteArray fncContactsCsvHeader();

// Writes the CSV line of the contact on which objCursor stands: its 34 values in the order of the
// header, each in double quotes with a double quote inside doubled, separated by commas, then
// CR LF. Line breaks inside a value stay as stored, except in the street, which becomes one line;
// every address part comes from one address. Empty values give "". Written as UTF-8; the cursor
// is not moved.
void fncWriteContactCsvLine(const RecordCursor& objCursor, const ContactColumns& objColumns,
                            ContactLookups& objLookups, TextWriter& objWriter);

}  // namespace Export
