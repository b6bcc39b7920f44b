#include "export/LookupTable.h"

#include <algorithm>

namespace Export {

namespace {

// A table gives no more rows than one for this many bytes of its file: a row of a table takes its
// cell and the cell's place in the page, an entry in every index of the table, and the values of
// the rows looked up are more than a byte each.
constexpr qint64 kLeastBytesPerRow = 8;

// Nor more characters of text than this many for every byte of the file: UTF-8 and UTF-16 take at
// least a byte for every character, and a query may give a value twice (as stored and in lower
// case).
constexpr qint64 kMostCharactersPerByte = 4;

}  // namespace

QString fncLookupKeySql(const QString& strColumn, LookupKey enuKey)
{
    // A bound value has no affinity; neither has an expression under the unary "+", whereas a
    // CAST alone has that of its type. So "column = +CAST(...)" compares as "column = ?" does.
    const QString strInteger = QStringLiteral("CAST(") + strColumn + QStringLiteral(" AS INTEGER)");
    const QString strBound = enuKey == LookupKey::Integer ? strInteger
                                                          : QStringLiteral("CAST(") + strInteger +
                                                                QStringLiteral(" AS TEXT)");
    return QStringLiteral("CASE WHEN ") + strColumn + QStringLiteral(" = +") + strBound +
           QStringLiteral(" THEN ") + strInteger + QStringLiteral(" END");
}

WholeTableRead::WholeTableRead(SqlDatabase& objDatabase) : objDatabase(objDatabase)
{
    const qint64 intFileBytes = std::max<qint64>(objDatabase.LengthLimit(), 0);
    intMostRows = std::min(kMostRows, intFileBytes / kLeastBytesPerRow);
    intMostCharacters = std::min(kMostCharacters, intFileBytes * kMostCharactersPerByte);
}

Status WholeTableRead::Failure(const Status& status) const
{
    const SqlDatabase::WorkUse objWork = objDatabase.Work();
    // Only a connection whose work is spent ends the export; a step that was too much for one
    // step leaves the lookups per row to run.
    return status.code() == Status::Code::Cancelled && objWork.intSpent < objWork.intBudget
               ? Status::Unsupported(status.message())
               : status;
}

Status WholeTableRead::TooLarge()
{
    return Status::Unsupported(
        QStringLiteral("The table gives more than its database file can hold, so it is not read "
                       "whole."));
}

LookupFields fncLookupFields(const RecordCursor& objCursor, const QList<int>& clsColumns,
                             qint64* pCharacters)
{
    LookupFields row;
    row.reserve(clsColumns.size());
    for (const int intColumn : clsColumns) {
        row.append(objCursor.FieldAt(intColumn));
        *pCharacters += row.last().StringValue().size();
    }
    return row;
}

}  // namespace Export
