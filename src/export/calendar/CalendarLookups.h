#pragma once

#include <QString>
#include <optional>

#include "platform/SqlDatabase.h"
#include "platform/Status.h"

// The repetition and the place of a calendar event, looked up in the tables "Recurrence" and
// "Location" of the calendar database while the export writes the event.

namespace Export {

// How an event repeats, from the first "Recurrence" row of the event: "frequency" 4 yearly,
// 3 monthly, 2 with "interval" 2 every second week, 2 with "interval" 1 weekly, 1 daily. None
// stands for every other row and for no row at all.
enum class Repetition { None, Yearly, Monthly, BiWeekly, Weekly, Daily };

// The repetition as iCalendar's "FREQ=" value: "YEARLY", "MONTHLY", "WEEKLY;INTERVAL=2",
// "WEEKLY", "DAILY", or empty for None.
QString fncICalendarFrequency(Repetition enuRepetition);

// The repetition as the CSV file's word: "Yearly", "Monthly", "Bi-weekly", "Weekly", "Daily", or
// empty for None.
QString fncCsvFrequency(Repetition enuRepetition);

// The two lookups of one export, each compiled once on the open calendar database and run again
// for every event with the event's value bound to its one parameter (never put into the SQL).
// Only the first row of a result is read. Lives no longer than the database's export.
class CalendarLookups
{
  public:
    // Compiles "select * from Recurrence where owner_id = ?" and "select * from Location where
    // ROWID = ?". Nothing, with *status saying why, when a table or one of the columns read
    // ("frequency", "interval"; "title") is missing or the database cannot be read.
    static std::optional<CalendarLookups> Prepare(SqlDatabase& objDatabase, Status* status);

    // The repetition of the event whose "ROWID" reads as strEventRowId; the text is compared with
    // "owner_id" as SQLite compares a text with an integer column (as a number when it is one, so
    // a text that is no number finds nothing). Sets *status and gives None when the table cannot
    // be read.
    Repetition EventRepetition(const QString& strEventRowId, Status* status);

    // The "title" of the "Location" row whose ROWID strLocationId names, as stored; empty when
    // there is none. Sets *status and gives empty text when the table cannot be read.
    QString LocationTitle(const QString& strLocationId, Status* status);

  private:
    CalendarLookups(RecordCursor objRecurrence, RecordCursor objLocation);

    RecordCursor objRecurrence;
    RecordCursor objLocation;
    int intFrequencyColumn = -1;
    int intIntervalColumn = -1;
    int intTitleColumn = -1;
};

}  // namespace Export
