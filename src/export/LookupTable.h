#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "database/SqlDatabase.h"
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

// The limits of one read of a whole table of objDatabase, and the status of a read that failed.
// What LookupTable shares whatever its rows.
class WholeTableRead
{
  public:
    // The most rows kept: a million, more than a device's address book, calendar or messages
    // keep in the tables that are looked up.
    static constexpr qint64 kMostRows = qint64{1} << 20;

    // The most characters of text kept, in all: 128 Mi (256 MiB of memory).
    static constexpr qint64 kMostCharacters = qint64{1} << 27;

    // Borrows objDatabase, connected, for the life of the object.
    explicit WholeTableRead(SqlDatabase& objDatabase);

    // True while intRows rows holding intCharacters characters of text are what a real table of
    // the file can give: at most one row for every 8 bytes of the file and kMostRows, at most
    // four characters for every byte of the file and kMostCharacters.
    bool Holds(qint64 intRows, qint64 intCharacters) const
    {
        return intRows <= intMostRows && intCharacters <= intMostCharacters;
    }

    // The status of a read that failed with status: Cancelled only when the connection's work is
    // spent; a step that was too much for one step (Cancelled too) gives Unsupported, as the
    // lookups per row may still run.
    Status Failure(const Status& status) const;

    // The status of a table that gives more than Holds allows.
    static Status TooLarge();

  private:
    SqlDatabase& objDatabase;
    qint64 intMostRows;
    qint64 intMostCharacters;
};

// The rows of one lookup table, read whole and kept by key, each made into a Row (a copyable
// value) as it is read. Holds its rows only; it needs the database no longer once read.
template <typename Row>
class LookupTable
{
  public:
    // Makes the row of the cursor's current row. clsColumns holds the index in the result of each
    // column asked for, in their order (-1 for one the result lacks). Adds the characters of the
    // texts the row keeps to *pCharacters.
    using RowMaker = std::function<Row(const RecordCursor& objCursor, const QList<int>& clsColumns,
                                       qint64* pCharacters)>;

    // Runs strSql on objDatabase and keeps every row under its key, made by fncRow, in the order
    // in which the query gives the rows. The first column of strSql is the key (fncLookupKeySql);
    // rows whose key is NULL are passed over. clsColumns names the columns the rows are made of
    // (looked up in the result by name, letter case ignored, the first of equal names).
    //
    // Nothing, with *status saying why, when:
    //  - the statement cannot run on this database (Unsupported: a table or column missing);
    //  - the walk breaks off (Damaged: a damaged page);
    //  - the work of the connection ran out (Cancelled; see SqlDatabase::Work): the export can
    //    read nothing more;
    //  - one step of the walk (the sort of a table without an index, say) takes more than a step
    //    may (Unsupported), or the table gives more rows or text than a real table of the file
    //    can hold (Unsupported; WholeTableRead::Holds), so that the memory a read takes stays
    //    within what the file could give.
    static std::optional<LookupTable> Read(SqlDatabase& objDatabase, const QString& strSql,
                                           const QStringList& clsColumns, const RowMaker& fncRow,
                                           Status* status)
    {
        const WholeTableRead objRead(objDatabase);
        std::optional<RecordCursor> objCursor = objDatabase.SQLSelect(strSql);
        if (!objCursor.has_value()) {
            *status = objRead.Failure(objDatabase.status());
            return std::nullopt;
        }
        LookupTable objTable;
        for (const QString& strColumn : clsColumns) {
            objTable.clsColumns.append(objCursor->ColumnIndex(strColumn));
        }
        qint64 intRows = 0;
        qint64 intCharacters = 0;
        for (; !objCursor->EndOfFile(); objCursor->MoveNext()) {
            // The key is an integer, or NULL, which reads as 0 and has no text.
            const qint64 intKey = objCursor->IntegerAt(0);
            if (intKey == 0 && objCursor->StringAt(0).isEmpty()) {
                continue;
            }
            Row row = fncRow(*objCursor, objTable.clsColumns, &intCharacters);
            if (!objRead.Holds(++intRows, intCharacters)) {
                *status = WholeTableRead::TooLarge();
                return std::nullopt;
            }
            objTable.dtnRows[intKey].append(std::move(row));
        }
        if (!objCursor->status().ok()) {
            *status = objRead.Failure(objCursor->status());
            return std::nullopt;
        }
        return objTable;
    }

    // The rows kept under intKey, in the order read; empty when there are none. The reference is
    // valid while the table lives.
    const QList<Row>& Rows(qint64 intKey) const
    {
        static const QList<Row> clsNone;
        const auto it = dtnRows.constFind(intKey);
        return it == dtnRows.constEnd() ? clsNone : it.value();
    }

    // False when the query did not give the column with index intColumn of the columns asked for.
    bool HasColumn(int intColumn) const { return clsColumns.value(intColumn, -1) >= 0; }

  private:
    QHash<qint64, QList<Row>> dtnRows;
    QList<int> clsColumns;
};

// A row of the columns asked for, each as a field (CursorField: text and integer), for lookups
// whose rows are read as the rows of their queries per row are.
using LookupFields = QList<CursorField>;

// The LookupTable::RowMaker of LookupFields: the field of each column asked for (a missing column
// reads as missing: empty text and 0, CursorField::Exists false).
LookupFields fncLookupFields(const RecordCursor& objCursor, const QList<int>& clsColumns,
                             qint64* pCharacters);

}  // namespace Export
