/*
 * Finds the repetition and the place of each calendar event and turns a repetition into the
 * wording of either output file. Preparation compiles one query per table and then tries to read
 * all repetitions at once; the event lookups afterwards use that set where the key allows it and
 * the compiled query elsewhere. A table that cannot be used does not stop preparation: its reason
 * is kept and handed out at every lookup that needed it. Only a cancelled read ends preparation as
 * a whole.
 */
#include "export/calendar/CalendarLookups.h"

#include <QVariant>
#include <utility>

namespace Export {

namespace {

// Runs a compiled lookup for one key; false, with *status set, when its table cannot be read.
bool Run(RecordCursor& objLookup, const QString& strKey, Status* status)
{
    // A key without a row is no failure here: the cursor then stands at its end, which the callers
    // test themselves.
    if (!objLookup.Requery({strKey}) || !objLookup.status().ok()) {
        *status = objLookup.status();
        return false;
    }
    // *status is left as it was, so a caller that tells failures by it has to pass it in without
    // one.
    return true;
}

// Compiles strQuery with a NULL key, which finds no row (each event binds its own). Nothing, with
// *status saying why, when the table cannot be read or lacks one of clsColumns; *pIndexes gets
// the index of each column named in clsColumns and of each in clsOptional (-1 when missing).
std::optional<RecordCursor> Compile(SqlDatabase& objDatabase, const QString& strTable,
                                    const QString& strQuery,
                                    std::initializer_list<std::pair<const char*, int*>> clsColumns,
                                    std::initializer_list<std::pair<const char*, int*>> clsOptional,
                                    Status* status)
{
    std::optional<RecordCursor> objCursor = objDatabase.SQLSelect(strQuery, {QVariant()});
    if (!objCursor.has_value()) {
        *status = objDatabase.status();
        return std::nullopt;
    }
    // A missing optional column is no failure; its index stays -1 and the rule is read without
    // that value.
    for (const auto& [pName, pIndex] : clsOptional) {
        *pIndex = objCursor->ColumnIndex(QString::fromLatin1(pName));
    }
    for (const auto& [pName, pIndex] : clsColumns) {
        *pIndex = objCursor->ColumnIndex(QString::fromLatin1(pName));
        // The queries select *, so they compile whatever columns the table has, and a missing one
        // shows only here.
        if (*pIndex < 0) {
            *status = Status::NotFound(strTable + QStringLiteral(" has no column \"") +
                                       QString::fromLatin1(pName) + QStringLiteral("\"."));
            return std::nullopt;
        }
    }
    return objCursor;
}

// The columns of "Recurrence" that a rule is made of.
const QStringList kRuleColumns = {QStringLiteral("frequency"), QStringLiteral("interval"),
                                  QStringLiteral("count"), QStringLiteral("end_date")};

// The whole number that strText is in its plain decimal form ("12", "-3"; not "012", "+3", " 3"
// or "3.0"), which a lookup of the text finds as it finds the number.
std::optional<qint64> PlainWholeNumber(const QString& strText)
{
    bool blnNumber = false;
    const qint64 intNumber = strText.toLongLong(&blnNumber);
    // Writing the number back and comparing refuses every other spelling: "012" gives 12, which is
    // written "12" and differs, and "-0" comes back as "0". A number too large for 64 bits already
    // fails the conversion.
    if (!blnNumber || QString::number(intNumber) != strText) {
        return std::nullopt;
    }
    return intNumber;
}

// The rule of a "Recurrence" row, from the fields of kRuleColumns (a missing "count" or "end_date"
// reads as none).
RecurrenceRule RuleOf(const CursorField& objFrequency, const CursorField& objInterval,
                      const CursorField& objCount, const CursorField& objUntil)
{
    RecurrenceRule objRule;
    // Tells a row that was read from the default rule, which stands for "no repetition found";
    // both frequency texts are empty without it.
    objRule.blnFound = true;
    objRule.intFrequency = objFrequency.IntegerValue();
    objRule.intInterval = objInterval.IntegerValue();
    objRule.intCount = objCount.IntegerValue();
    objRule.intUntil = fncCalendarNumber(objUntil);
    return objRule;
}

}  // namespace

// Empty for a missing rule and for a frequency outside 1 to 4, and RuleText then leaves out the
// whole RRULE line. The interval plays no part here, as it gets its own part of that line.
QString fncICalendarFrequency(const RecurrenceRule& objRule)
{
    if (!objRule.blnFound) {
        return QString();
    }
    switch (objRule.intFrequency) {
        case 1:
            return QStringLiteral("DAILY");
        case 2:
            return QStringLiteral("WEEKLY");
        case 3:
            return QStringLiteral("MONTHLY");
        case 4:
            return QStringLiteral("YEARLY");
        default:
            return QString();
    }
}

// Only a weekly rule looks at its interval: 1 gives "Weekly", 2 gives "Bi-weekly" and 3 an empty
// text, while a daily rule with interval 3 still reads "Daily".
QString fncCsvFrequency(const RecurrenceRule& objRule)
{
    if (!objRule.blnFound) {
        return QString();
    }
    switch (objRule.intFrequency) {
        case 4:
            return QStringLiteral("Yearly");
        case 3:
            return QStringLiteral("Monthly");
        case 2:
            switch (objRule.intInterval) {
                case 2:
                    return QStringLiteral("Bi-weekly");
                case 1:
                    return QStringLiteral("Weekly");
                default:
                    return QString();
            }
        case 1:
            return QStringLiteral("Daily");
        default:
            return QString();
    }
}

std::optional<qint64> fncCalendarNumber(const RecordCursor& objCursor, int intColumn)
{
    // A column that the table lacks has index -1 and counts as holding no number.
    if (intColumn < 0) {
        return std::nullopt;
    }
    return fncCalendarNumber(objCursor.FieldAt(intColumn));
}

// Keeps a stored 0 apart from a value that is no number, since both read as the integer 0. An end
// date of 0 is a real moment, the start of 2001-01-01 UTC, and must not turn into "no end".
std::optional<qint64> fncCalendarNumber(const CursorField& objField)
{
    if (!objField.Exists()) {
        return std::nullopt;
    }
    const qint64 intValue = objField.IntegerValue();
    if (intValue != 0) {
        return intValue;
    }
    // 0 is a zero, or no number at all (NULL, empty or other text): the text tells.
    const QString& strText = objField.StringValue();
    // Skips what may stand before the first digit of a number: spaces, one sign, one decimal
    // point. So "0", " -0" and ".5" count as numbers and give 0, while "", "abc" and "-" give
    // nothing.
    qsizetype i = 0;
    while (i < strText.size() && strText.at(i).isSpace()) {
        ++i;
    }
    if (i < strText.size() && (strText.at(i) == u'+' || strText.at(i) == u'-')) {
        ++i;
    }
    if (i < strText.size() && strText.at(i) == u'.') {
        ++i;
    }
    if (i < strText.size() && strText.at(i) >= u'0' && strText.at(i) <= u'9') {
        return intValue;
    }
    return std::nullopt;
}

// Returns nothing, with *status set, only when a read was cancelled; with any other failure the
// lookups are still returned and can be used.
std::optional<CalendarLookups> CalendarLookups::Prepare(SqlDatabase& objDatabase, Status* status)
{
    CalendarLookups objLookups;
    objLookups.objRecurrence =
        Compile(objDatabase, QStringLiteral("Recurrence"),
                QStringLiteral("select * from Recurrence where owner_id = ?"),
                {{"frequency", &objLookups.intFrequencyColumn},
                 {"interval", &objLookups.intIntervalColumn}},
                {{"count", &objLookups.intCountColumn}, {"end_date", &objLookups.intUntilColumn}},
                &objLookups.objRecurrenceFailure);
    objLookups.objLocation =
        Compile(objDatabase, QStringLiteral("Location"),
                QStringLiteral("select * from Location where ROWID = ?"),
                {{"title", &objLookups.intTitleColumn}}, {}, &objLookups.objLocationFailure);
    // Kept apart from the two stored reasons: when only the read of the whole table fails,
    // EventRule still has its compiled query, so this failure matters only if it is a
    // cancellation.
    Status objWholeFailure;
    // Without the compiled query the table is unreadable or lacks a required column, so reading it
    // whole is not tried.
    if (objLookups.objRecurrence.has_value()) {
        objLookups.objRecurrenceRules = LookupTable<RecurrenceRule>::Read(
            objDatabase,
            QStringLiteral("select ") +
                fncLookupKeySql(QStringLiteral("owner_id"), LookupKey::Text) +
                QStringLiteral(", * from Recurrence order by owner_id, ROWID"),
            kRuleColumns,
            [](const RecordCursor& objCursor, const QList<int>& clsColumns, qint64*) {
                // The fields of kRuleColumns, in its order.
                return RuleOf(
                    objCursor.FieldAt(clsColumns.at(0)), objCursor.FieldAt(clsColumns.at(1)),
                    objCursor.FieldAt(clsColumns.at(2)), objCursor.FieldAt(clsColumns.at(3)));
            },
            &objWholeFailure);
    }
    // Looks at all three results, because a cancellation would otherwise be stored like a damaged
    // table and the export would carry on with values left out.
    for (const Status& failure :
         {objLookups.objRecurrenceFailure, objLookups.objLocationFailure, objWholeFailure}) {
        if (failure.code() == Status::Code::Cancelled) {
            *status = failure;
            return std::nullopt;
        }
    }
    return objLookups;
}

// Gives a rule with blnFound false both when the event has no repetition and when the lookup
// failed; only *status tells the two apart.
RecurrenceRule CalendarLookups::EventRule(const QString& strEventRowId, Status* status)
{
    RecurrenceRule objRule;
    if (!objRecurrence.has_value()) {
        *status = objRecurrenceFailure;
        return objRule;
    }
    // The set read in advance is keyed by whole numbers, so only a key in plain decimal form can
    // use it. Any other key, such as "012", or a set that could not be read, goes to the compiled
    // query.
    if (const std::optional<qint64> intKey = PlainWholeNumber(strEventRowId);
        intKey.has_value() && objRecurrenceRules.has_value()) {
        const QList<RecurrenceRule>& clsRules = objRecurrenceRules->Rows(*intKey);
        // No rows for the key means the event has no repetition, so the table is not queried
        // again. Of several rows with the same owner only the first counts.
        return clsRules.isEmpty() ? objRule : clsRules.first();
    }
    // Run must come first, as the end test is about the key just bound; a failed run skips that
    // test.
    if (!Run(*objRecurrence, strEventRowId, status) || objRecurrence->EndOfFile()) {
        return objRule;
    }
    return RuleOf(objRecurrence->FieldAt(intFrequencyColumn),
                  objRecurrence->FieldAt(intIntervalColumn), objRecurrence->FieldAt(intCountColumn),
                  objRecurrence->FieldAt(intUntilColumn));
}

// An empty text can mean a failed lookup, a place that does not exist or an empty title; only the
// first sets *status.
QString CalendarLookups::LocationTitle(const QString& strLocationId, Status* status)
{
    if (!objLocation.has_value()) {
        *status = objLocationFailure;
        return QString();
    }
    if (!Run(*objLocation, strLocationId, status) || objLocation->EndOfFile()) {
        return QString();
    }
    return objLocation->StringAt(intTitleColumn);
}

}  // namespace Export
