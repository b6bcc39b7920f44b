/*
 * Turns the cursor's current row into contact values. Column positions are resolved by name once,
 * when ContactColumns is built, and every later read goes by position. The positions therefore
 * belong to the query of the cursor they were looked up on, and a cursor of another query needs
 * its own ContactColumns.
 */
#include "export/contacts/ContactRow.h"

#include "database/SqlDatabase.h"

namespace Export {

ContactColumns::ContactColumns(const RecordCursor& objCursor)
    : intRowId(objCursor.ColumnIndex(QStringLiteral("ROWID"))),
      intFirst(objCursor.ColumnIndex(QStringLiteral("First"))),
      intLast(objCursor.ColumnIndex(QStringLiteral("Last"))),
      intMiddle(objCursor.ColumnIndex(QStringLiteral("Middle"))),
      intPrefix(objCursor.ColumnIndex(QStringLiteral("Prefix"))),
      intSuffix(objCursor.ColumnIndex(QStringLiteral("Suffix"))),
      intNickname(objCursor.ColumnIndex(QStringLiteral("Nickname"))),
      intOrganization(objCursor.ColumnIndex(QStringLiteral("Organization"))),
      intDepartment(objCursor.ColumnIndex(QStringLiteral("Department"))),
      intJobTitle(objCursor.ColumnIndex(QStringLiteral("JobTitle"))),
      intBirthday(objCursor.ColumnIndex(QStringLiteral("Birthday"))),
      intNote(objCursor.ColumnIndex(QStringLiteral("Note"))),
      intGuid(objCursor.ColumnIndex(QStringLiteral("guid")))
{}

QString fncContactText(const RecordCursor& objCursor, int intColumn)
{
    return objCursor.FieldAt(intColumn).StringValue();
}

std::optional<qint64> fncContactRowId(const RecordCursor& objCursor,
                                      const ContactColumns& objColumns)
{
    // Only a whole number counts: a text that merely starts with digits names no row.
    bool blnNumber = false;
    // "12" gives 12, while "12a", an empty text (a NULL or a missing column) and a number too
    // large for 64 bits all leave blnNumber false.
    const qint64 intRowId =
        objCursor.FieldAt(objColumns.intRowId).StringValue().toLongLong(&blnNumber);
    // The flag has to be tested, not the number: a failed conversion returns 0, which would
    // otherwise pass for a real ROWID 0.
    if (!blnNumber) {
        return std::nullopt;
    }
    return intRowId;
}

}  // namespace Export
