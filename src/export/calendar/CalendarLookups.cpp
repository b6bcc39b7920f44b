#include "export/calendar/CalendarLookups.h"

#include <QVariant>
#include <utility>

namespace Export {

namespace {

// Runs a compiled lookup for one key; false, with *status set, when its table cannot be read.
bool Run(RecordCursor& objLookup, const QString& strKey, Status* status)
{
    if (!objLookup.Requery({strKey})) {
        *status = objLookup.status();
        return false;
    }
    return true;
}

}  // namespace

QString fncICalendarFrequency(Repetition enuRepetition)
{
    switch (enuRepetition) {
        case Repetition::Yearly:
            return QStringLiteral("YEARLY");
        case Repetition::Monthly:
            return QStringLiteral("MONTHLY");
        case Repetition::BiWeekly:
            return QStringLiteral("WEEKLY;INTERVAL=2");
        case Repetition::Weekly:
            return QStringLiteral("WEEKLY");
        case Repetition::Daily:
            return QStringLiteral("DAILY");
        case Repetition::None:
            break;
    }
    return QString();
}

QString fncCsvFrequency(Repetition enuRepetition)
{
    switch (enuRepetition) {
        case Repetition::Yearly:
            return QStringLiteral("Yearly");
        case Repetition::Monthly:
            return QStringLiteral("Monthly");
        case Repetition::BiWeekly:
            return QStringLiteral("Bi-weekly");
        case Repetition::Weekly:
            return QStringLiteral("Weekly");
        case Repetition::Daily:
            return QStringLiteral("Daily");
        case Repetition::None:
            break;
    }
    return QString();
}

CalendarLookups::CalendarLookups(RecordCursor objRecurrenceCursor, RecordCursor objLocationCursor)
    : objRecurrence(std::move(objRecurrenceCursor)), objLocation(std::move(objLocationCursor))
{
    intFrequencyColumn = objRecurrence.ColumnIndex(QStringLiteral("frequency"));
    intIntervalColumn = objRecurrence.ColumnIndex(QStringLiteral("interval"));
    intTitleColumn = objLocation.ColumnIndex(QStringLiteral("title"));
}

std::optional<CalendarLookups> CalendarLookups::Prepare(SqlDatabase& objDatabase, Status* status)
{
    // Compiled with a NULL key, which finds no row; each event binds its own.
    std::optional<RecordCursor> objRecurrence = objDatabase.SQLSelect(
        QStringLiteral("select * from Recurrence where owner_id = ?"), {QVariant()});
    if (!objRecurrence.has_value()) {
        *status = objDatabase.status();
        return std::nullopt;
    }
    std::optional<RecordCursor> objLocation = objDatabase.SQLSelect(
        QStringLiteral("select * from Location where ROWID = ?"), {QVariant()});
    if (!objLocation.has_value()) {
        *status = objDatabase.status();
        return std::nullopt;
    }
    CalendarLookups objLookups(std::move(*objRecurrence), std::move(*objLocation));
    for (const auto& [intColumn, pName] :
         {std::pair{objLookups.intFrequencyColumn, "Recurrence has no column \"frequency\"."},
          std::pair{objLookups.intIntervalColumn, "Recurrence has no column \"interval\"."},
          std::pair{objLookups.intTitleColumn, "Location has no column \"title\"."}}) {
        if (intColumn < 0) {
            *status = Status::NotFound(QString::fromLatin1(pName));
            return std::nullopt;
        }
    }
    return objLookups;
}

Repetition CalendarLookups::EventRepetition(const QString& strEventRowId, Status* status)
{
    if (!Run(objRecurrence, strEventRowId, status) || objRecurrence.EndOfFile()) {
        return Repetition::None;
    }
    switch (objRecurrence.IntegerAt(intFrequencyColumn)) {
        case 4:
            return Repetition::Yearly;
        case 3:
            return Repetition::Monthly;
        case 2:
            switch (objRecurrence.IntegerAt(intIntervalColumn)) {
                case 2:
                    return Repetition::BiWeekly;
                case 1:
                    return Repetition::Weekly;
                default:
                    return Repetition::None;
            }
        case 1:
            return Repetition::Daily;
        default:
            return Repetition::None;
    }
}

QString CalendarLookups::LocationTitle(const QString& strLocationId, Status* status)
{
    if (!Run(objLocation, strLocationId, status) || objLocation.EndOfFile()) {
        return QString();
    }
    return objLocation.StringAt(intTitleColumn);
}

}  // namespace Export
