#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "database/SqlDatabase.h"
#include "export/LookupTable.h"
#include "export/SingleFileExport.h"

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
// When a contact is first asked about, all it has there is read: its multi-values (with their
// property and label text) and the entries of those multi-values (with their key name in lower
// case). The first time, each of the two tables is read whole, every contact's rows kept by the
// contact's ROWID (LookupTable), the multi-values in the order of the contacts' ROWIDs, their
// properties and then their own (through the address book's index on ABMultiValue(record_id,
// property) when it has one, which keeps the rows of one key by ROWID whichever way it runs): the
// work then grows with the address book whatever indexes it lacks. A table that cannot be read
// whole is looked up per contact instead, by one statement compiled once per object and run again
// for every contact with the contact's ROWID bound as an integer. No value ever becomes part of the
// SQL text. Either way a contact's rows are those its own query finds, in the order its query gives
// them with the device's indexes: the multi-values in the order they were stored, the entries in
// the order of their multi-values. They are kept until another contact is asked about. A lookup
// gives the value of the first matching row, or empty text when nothing matches, when the contact
// has no ROWID (nullopt), or when a query cannot run on this address book (a table or column
// missing): such a query is not tried again.
//
// A query that fails for a contact (a damaged page of a table or of its index, a walk that breaks
// off part-way, more values for one contact than kMostValuesPerContact) leaves the contact with
// what was read before the failure, and is reported to the export's failures, once per failure.
// A read of a whole table that fails is not reported, as the queries per contact take its place,
// unless the export's work on the database ran out.
//
// Borrows objDatabase, which must stay connected while the object lives, and objFailures (when
// given); the statements are released with the object. Not for use by two threads.
class ContactLookups
{
  public:
    // The most multi-values, and the most entries, read for one contact: a real contact has some
    // dozens, and a table that gives more (a view without end, say) would otherwise fill memory.
    static constexpr qsizetype kMostValuesPerContact = 10000;

    explicit ContactLookups(SqlDatabase& objDatabase, LookupFailures* objFailures = nullptr);

    // Its queries make their rows through the object itself: it stays where it was made.
    ContactLookups(const ContactLookups&) = delete;
    ContactLookups& operator=(const ContactLookups&) = delete;

    // The value of the contact's first entry whose key name, in lower case, is strKey ("url", for
    // instance), whatever the multi-value it belongs to.
    QString fncContactEntryValue(std::optional<qint64> intContact, const QString& strKey);

    // The value of the contact's first multi-value of the property (3 telephone, 4 e-mail) whose
    // label text is one of clsLabels, compared exactly ("_$!<Home>!$_", "iPhone"). With several
    // labels no label is preferred: the first matching row counts.
    QString fncContactMultiValue(std::optional<qint64> intContact, int intProperty,
                                 const QStringList& clsLabels);

    // The user name of the contact's first social profile of the service (an entry keyed
    // "service" whose value, in lower case, is strService): that profile's entry keyed
    // "username", or empty text when it has none.
    QString fncContactSocialUsername(std::optional<qint64> intContact, const QString& strService);

    // The parts of the contact's first address (the first multi-value with an entry keyed street,
    // city, state, zip or country); all empty when it has none.
    ContactAddress fncContactAddress(std::optional<qint64> intContact);

  private:
    struct MultiValue
    {
        qint64 intProperty;
        QString strLabel;
        QString strValue;
    };

    struct Entry
    {
        qint64 intParent;  // the ROWID of its multi-value
        QString strKey;    // lower case
        QString strValue;
        QString strLowerValue;
    };

    // The rows of one table for a contact: read whole on first use (strWholeSql, whose key is
    // the contact's ROWID and whose other columns are clsColumns), or else by one statement
    // (strSql, giving clsColumns in its order), compiled on first use, then run again per
    // contact. fncRow makes a Row of either.
    template <typename Row>
    struct Query
    {
        Query(QString strQuery, QString strWholeQuery, QStringList clsNames,
              typename LookupTable<Row>::RowMaker fncMaker)
            : strSql(std::move(strQuery)),
              strWholeSql(std::move(strWholeQuery)),
              clsColumns(std::move(clsNames)),
              fncRow(std::move(fncMaker))
        {}

        QString strSql;
        QString strWholeSql;
        QStringList clsColumns;
        typename LookupTable<Row>::RowMaker fncRow;
        bool blnWholeTried = false;
        std::optional<LookupTable<Row>> objWhole;
        bool blnTried = false;
        std::optional<RecordCursor> objCursor;
    };

    // Runs the query for the contact and gives the cursor on its first row, or nullptr when the
    // query cannot run or gives no row (a failure reported).
    template <typename Row>
    RecordCursor* Run(Query<Row>& objQuery, qint64 intContact);

    // Reads every row of the table for the contact into clsRows, from the whole table when it
    // could be read, reporting a walk that breaks off or gives too many rows.
    template <typename Row>
    void ReadRows(Query<Row>& objQuery, qint64 intContact, QList<Row>& clsRows);

    // The text kept of a label or key name: the same text shares one copy.
    QString Shared(const QString& strText);

    // Reports that the contact has more than kMostValuesPerContact values in one table.
    void ReportTooMany() const;

    // Reports a failed lookup, when the export listens.
    void Report(const Status& status) const;

    // Reads the multi-values and entries of the contact, unless they are those read last.
    void LoadContact(std::optional<qint64> intContact);

    // The value of the first entry of the multi-value intParent keyed strKey.
    QString EntryOf(qint64 intParent, const QString& strKey) const;

    SqlDatabase& objDatabase;
    LookupFailures* objFailures;
    QSet<QString> clsSharedTexts;
    Query<MultiValue> objMultiValues;
    Query<Entry> objEntries;

    bool blnLoaded = false;
    std::optional<qint64> intLoadedContact;
    QList<MultiValue> clsMultiValues;
    QList<Entry> clsEntries;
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
