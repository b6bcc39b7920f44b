#pragma once

#include <QString>
#include <optional>

#include "database/SqlDatabase.h"
#include "export/LookupTable.h"
#include "platform/Status.h"

// The repetition and the place of a calendar event, looked up in the tables "Recurrence" and
// "Location" of the calendar database while the export writes the event.

namespace Export {

// How an event repeats: the values of the first "Recurrence" row of the event.
struct RecurrenceRule
{
    bool blnFound = false;  // the event has a Recurrence row; all below is 0 or empty otherwise
    qint64 intFrequency = 0;
    qint64 intInterval = 0;
    qint64 intCount = 0;  // 0 also when the table has no "count" column
    // "end_date" (seconds from 2001-01-01 UTC, a fraction dropped) when it holds a number
    // (fncCalendarNumber); empty when it does not or the table has no such column.
    std::optional<qint64> intUntil;
};

// The repetition's iCalendar frequency: "DAILY", "WEEKLY", "MONTHLY" or "YEARLY" for the
// frequencies 1 to 4; empty for any other frequency and when the event has no Recurrence row.
QString fncICalendarFrequency(const RecurrenceRule& objRule);

// The repetition as the CSV file's word: frequency 4 "Yearly", 3 "Monthly", 2 with interval 2
// "Bi-weekly", 2 with interval 1 "Weekly", 1 "Daily"; empty for every other row and for none.
QString fncCsvFrequency(const RecurrenceRule& objRule);

// The number that the value of column intColumn of objCursor's row holds, read as an integer as
// SQLite reads one (a fraction dropped, a text read up to the end of the number it starts with):
// the value when it is a number or a text that starts with one (after blanks, a sign, a point);
// nothing for NULL, empty text, any other text and a column index that names no column.
std::optional<qint64> fncCalendarNumber(const RecordCursor& objCursor, int intColumn);

// The same for a field read before (a missing column gives nothing).
std::optional<qint64> fncCalendarNumber(const CursorField& objField);

// The two lookups of one export, each compiled once on the open calendar database and run again
// for every event with the event's value bound to its one parameter (never put into the SQL).
// Only the first row of a result is read. Lives no longer than the database's export.
//
// "Recurrence" is also read whole once (LookupTable), in the order of "owner_id" and then of
// ROWID, the order in which an event's own lookup finds its rows whichever way an index on
// "owner_id" runs (through that index when the calendar has one, ascending; a descending one costs
// a sort), and an event's repetition is taken from there: without
// that index each lookup would read the whole table, and the work of the export would grow with
// the square of its events. The first row kept for an event is the one its lookup finds first.
// When the table cannot be read whole, and for an event whose ROWID is no whole number in its
// plain decimal form, the lookup runs per event. "Location" is looked up by ROWID, which the
// table's own key serves whatever indexes the database has.
//
// A lookup that fails (its table missing, without a column that is read, or damaged where the
// event's row lies) gives the empty value and says why in *status, so that the event is still
// written with everything else.
class CalendarLookups
{
  public:
    // Compiles "select * from Recurrence where owner_id = ?" and "select * from Location where
    // ROWID = ?", and reads "Recurrence" whole. A table that cannot be compiled, or lacks a column
    // read ("frequency" and "interval"; "title"; "count" and "end_date" may be missing), is kept
    // as the reason why each lookup in it fails. Nothing, with *status Cancelled, only when the
    // export's work on the database ran out.
    static std::optional<CalendarLookups> Prepare(SqlDatabase& objDatabase, Status* status);

    // The repetition of the event whose "ROWID" reads as strEventRowId; the text is compared with
    // "owner_id" as SQLite compares a text with an integer column (as a number when it is one, so
    // a text that is no number finds nothing). Sets *status and gives no rule when the table
    // cannot be read.
    RecurrenceRule EventRule(const QString& strEventRowId, Status* status);

    // The "title" of the "Location" row whose ROWID strLocationId names, as stored; empty when
    // there is none. Sets *status and gives empty text when the table cannot be read.
    QString LocationTitle(const QString& strLocationId, Status* status);

  private:
    CalendarLookups() = default;

    std::optional<RecordCursor> objRecurrence;
    Status objRecurrenceFailure;  // why objRecurrence is missing
    // The table read whole, when it could be: the rule of each of its rows.
    std::optional<LookupTable<RecurrenceRule>> objRecurrenceRules;
    std::optional<RecordCursor> objLocation;
    Status objLocationFailure;
    int intFrequencyColumn = -1;
    int intIntervalColumn = -1;
    int intCountColumn = -1;
    int intUntilColumn = -1;
    int intTitleColumn = -1;
};

}  // namespace Export
