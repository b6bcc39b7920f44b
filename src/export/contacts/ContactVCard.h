#pragma once

#include <QString>

class RecordCursor;
class TextWriter;

namespace Export {

class ContactLookups;
struct ContactColumns;

// Writes the vCard (version 3.0) of the contact on which objCursor stands to objWriter: twenty
// lines, each ending in CR LF, from "BEGIN:VCARD" to "END:VCARD", in this order: FN (first name,
// a blank, last name), N, NICKNAME, ORG, TITLE, BDAY (the UTC date of the birthday, or nothing),
// ADR (TYPE=HOME; street, city, state, zip and country of one address, the street on one line),
// TEL (TYPE=HOME, WORK, CELL, and FAX for any of the home, work and other fax labels), EMAIL
// (TYPE=HOME, WORK, and INTERNET for the other label), URL, NOTE and UID (strUid, a vCard text
// value already escaped: ContactUids). Every line is written, an empty value leaving nothing
// after the colon or between the semicolons.
//
// Text from the address book is escaped as a vCard text value (backslash, comma, semicolon,
// line breaks; other control characters dropped), so no value can start a property or a card of
// its own; it is written as UTF-8, each line longer than 75 octets folded. The card neither moves
// the cursor nor closes the writer.
void fncWriteVCard(const RecordCursor& objCursor, const ContactColumns& objColumns,
                   ContactLookups& objLookups, const QString& strUid, TextWriter& objWriter);

}  // namespace Export
