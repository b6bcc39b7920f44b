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

Status TooLarge()
{
    return Status::Unsupported(
        QStringLiteral("The table gives more than its database file can hold, so it is not read "
                       "whole."));
}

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

std::optional<LookupTable> LookupTable::Read(SqlDatabase& objDatabase, const QString& strSql,
                                             const QStringList& clsColumns, Status* status)
{
    std::optional<RecordCursor> objCursor = objDatabase.SQLSelect(strSql);
    const auto Failed = [&objDatabase, status](const Status& failure) {
        const SqlDatabase::WorkUse objWork = objDatabase.Work();
        // Only a connection whose work is spent ends the export; a step that was too much for
        // one step leaves the lookups per row to run.
        *status = failure.code() == Status::Code::Cancelled && objWork.intSpent < objWork.intBudget
                      ? Status::Unsupported(failure.message())
                      : failure;
        return std::nullopt;
    };
    if (!objCursor.has_value()) {
        return Failed(objDatabase.status());
    }
    LookupTable objTable;
    QList<int> clsIndexes;
    for (const QString& strColumn : clsColumns) {
        clsIndexes.append(objCursor->ColumnIndex(strColumn));
        objTable.clsPresent.append(clsIndexes.last() >= 0);
    }
    const qint64 intFileBytes = std::max<qint64>(objDatabase.LengthLimit(), 0);
    const qint64 intMostRows = std::min<qint64>(kMostRows, intFileBytes / kLeastBytesPerRow);
    const qint64 intMostCharacters =
        std::min(kMostCharacters, intFileBytes * kMostCharactersPerByte);
    qint64 intRows = 0;
    qint64 intCharacters = 0;
    for (; !objCursor->EndOfFile(); objCursor->MoveNext()) {
        const CursorField objKey = objCursor->FieldAt(0);
        // The key is an integer, whose text is never empty, or NULL.
        if (objKey.StringValue().isEmpty()) {
            continue;
        }
        if (++intRows > intMostRows) {
            return Failed(TooLarge());
        }
        Row row;
        row.reserve(clsIndexes.size());
        for (const int intColumn : std::as_const(clsIndexes)) {
            row.append(objCursor->FieldAt(intColumn));
            intCharacters += row.last().StringValue().size();
        }
        if (intCharacters > intMostCharacters) {
            return Failed(TooLarge());
        }
        objTable.dtnRows[objKey.IntegerValue()].append(std::move(row));
    }
    if (!objCursor->status().ok()) {
        return Failed(objCursor->status());
    }
    return objTable;
}

const QList<LookupTable::Row>& LookupTable::Rows(qint64 intKey) const
{
    static const QList<Row> clsNone;
    const auto it = dtnRows.constFind(intKey);
    return it == dtnRows.constEnd() ? clsNone : it.value();
}

}  // namespace Export
