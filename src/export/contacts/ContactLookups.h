#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <optional>

#include "platform/SqlDatabase.h"

class CursorField;

namespace Export {

// The properties of ABMultiValue rows that hold telephone numbers and e-mail addresses.
inline constexpr int kContactPhoneProperty = 3;
inline constexpr int kContactEmailProperty = 4;

// The postal address of a contact: every part taken from one and the same of its addresses.
struct ContactAddress
{
    QString strStreet;  // as stored; the card and the CSV line clean it up
    QString strCity;
    QString strState;
    QString strZip;
    QString strCountry;
    QString strCountryCode;
};

// The values of a contact that the address book keeps outside the contact's own row (telephone
// numbers, e-mail addresses, the postal address, the web address, social profiles), looked up in
// the multi-value tables (ABMultiValue, ABMultiValueLabel, ABMultiValueEntry,
// ABMultiValueEntryKey) of the open address book.
//
// Each kind of lookup is one statement, compiled once, on first use, and run again for every
// contact with the contact's ROWID bound as an integer (and the label, key or service bound as
// text): no value ever becomes part of the SQL text. A lookup gives the value of the first
// matching row in SQLite's order, or empty text when nothing matches, when the contact has no
// ROWID (nullopt), or when the statement cannot run on this address book (a table or column
// missing): such a statement is not tried again.
//
// Borrows objDatabase, which must stay connected while the object lives; the statements are
// released with it. Not for use by two threads.
class ContactLookups
{
  public:
    explicit ContactLookups(SqlDatabase& objDatabase) : objDatabase(objDatabase) {}

    // The "value" of the contact's first ABMultiValueEntry whose key name, in lower case, is
    // strKey ("url", for instance), whatever the multi-value it belongs to.
    QString fncContactEntryValue(std::optional<qint64> intContact, const QString& strKey);

    // The "value" of the contact's first ABMultiValue of the property (3 telephone, 4 e-mail)
    // whose label text is one of clsLabels, compared exactly ("_$!<Home>!$_", "iPhone"). With
    // several labels no label is preferred: the first matching row counts.
    QString fncContactMultiValue(std::optional<qint64> intContact, int intProperty,
                                 const QStringList& clsLabels);

    // The user name of the contact's first social profile of the service (an entry keyed
    // "service" whose value, in lower case, is strService): that profile's entry keyed
    // "username", or empty text when it has none.
    QString fncContactSocialUsername(std::optional<qint64> intContact, const QString& strService);

    // The parts of the contact's first address (the multi-value of lowest ROWID) that has any
    // of street, city, state, zip or country; all empty when it has none. Keys are compared in
    // lower case.
    ContactAddress fncContactAddress(std::optional<qint64> intContact);

  private:
    // One statement of a kind of lookup: compiled on first use, then run again per contact.
    struct Lookup
    {
        bool blnTried = false;
        std::optional<RecordCursor> objCursor;
        int intValueColumn = -1;
    };

    // Runs the statement with the values and gives the cursor on its first row, or nullptr when
    // the statement cannot run or gives no row.
    RecordCursor* Run(Lookup& objLookup, const QString& strSql, const QString& strColumn,
                      const QVariantList& clsValues);

    // The text of the column of objLookup in the first row of its result, or empty text.
    QString FirstValue(Lookup& objLookup, const QString& strSql, const QVariantList& clsValues);

    SqlDatabase& objDatabase;
    Lookup objEntry;
    std::map<qsizetype, Lookup> clsMultiByLabelCount;
    Lookup objServiceProfile;
    Lookup objUsername;
    Lookup objAddressParts;
};

// The birthday of a contact as year-month-day text: the UTC date of the moment that the
// "Birthday" column holds as seconds counted from 2001-01-01 00:00:00 UTC (an integer, or a
// number whose fraction is dropped; 64 bits, so a birthday before 1932 is right too). Empty text
// when the column is empty or NULL, holds no number, or gives a year outside 1 to 9999. The
// local time zone plays no part.
QString fncContactBirthdayText(const CursorField& objBirthday);

// The street as one line: every carriage return and every line feed becomes one blank (a CR LF
// pair two blanks).
QString fncContactStreetLine(const QString& strStreet);

}  // namespace Export
