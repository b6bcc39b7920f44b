#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/SqlDatabase.h"
#include "platform/Status.h"

// A table that an export looks values up in for each of its rows (a contact's telephone numbers,
// an event's repetition, a message's parts), read whole once per export. A lookup per row,
// "... where <column> = ?", reads the whole table each time when the database has no index on
// that column (a database rebuilt or repaired by another tool may have lost it), so the work of
// an export would grow with the square of its rows; one read of the whole table, kept by key in
// memory, keeps it growing with the rows. The lookups of an export use such a read while it could
// be made, and run their queries per row when it could not.

namespace Export {

// How a lookup run per row binds the key it looks for.
enum class LookupKey {
    Integer,  // as a 64-bit integer
    Text      // as the decimal text of the integer
};

// The SQL expression, over the column strColumn, of the key under which a row read whole is kept:
// the whole number k for which the condition "strColumn = ?" of the lookup per row holds when k
// is bound as enuKey says, with SQLite's own rules of affinity and collation, and NULL when no
// whole number makes it hold. So a row read whole is kept under a key exactly when the lookup of
// that key finds it: a text "5" in a column declared INTEGER is kept under 5, a text "05" in a
// column declared TEXT under none. strColumn is SQL text of the caller's, never text from a
// database.
QString fncLookupKeySql(const QString& strColumn, LookupKey enuKey);

// The rows of one lookup table, read whole and kept by key. Holds copies of the values only; it
// needs the database no longer once read.
class LookupTable
{
  public:
    // One row: the fields of the columns asked for, in their order. A column that the query does
    // not give reads as a missing column (empty text and 0; CursorField::Exists false).
    using Row = QList<CursorField>;

    // The most rows kept: a million, more than a device's address book, calendar or messages
    // keep in the tables that are looked up.
    static constexpr qsizetype kMostRows = qsizetype{1} << 20;

    // The most characters of text kept, in all: 128 Mi (256 MiB of memory).
    static constexpr qint64 kMostCharacters = qint64{1} << 27;

    // Runs strSql on objDatabase and keeps every row under its key, in the order in which the
    // query gives the rows. The first column of strSql is the key (fncLookupKeySql); rows whose
    // key is NULL are passed over. clsColumns names the columns kept of each row (looked up in the
    // result by name, letter case ignored, the first of equal names).
    //
    // Nothing, with *status saying why, when:
    //  - the statement cannot run on this database (Unsupported: a table or column missing);
    //  - the walk breaks off (Damaged: a damaged page);
    //  - the work of the connection ran out (Cancelled; see SqlDatabase::Work): the export can
    //    read nothing more;
    //  - one step of the walk (the sort of a table without an index, say) takes more than a step
    //    may (Unsupported), or the table gives more than a real table of the file can hold: more
    //    rows than one for every 8 bytes of the file or than kMostRows, or more characters of text
    //    than four for every byte of the file or than kMostCharacters (Unsupported), so that the
    //    memory a read takes stays within what the lookups per row would read.
    static std::optional<LookupTable> Read(SqlDatabase& objDatabase, const QString& strSql,
                                           const QStringList& clsColumns, Status* status);

    // The rows kept under intKey, in the order read; empty when there are none. The reference is
    // valid while the table lives.
    const QList<Row>& Rows(qint64 intKey) const;

    // False when the query did not give the column with index intColumn of the columns asked for.
    bool HasColumn(int intColumn) const { return clsPresent.value(intColumn, false); }

  private:
    QHash<qint64, QList<Row>> dtnRows;
    QList<bool> clsPresent;
};

}  // namespace Export
