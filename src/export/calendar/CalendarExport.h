#pragma once

class ExportHost;

namespace Export {

// Writes the calendar events of the selected profile into one file of a folder that the user
// chooses: "Calendar_" + device name + ".ics" (an iCalendar file, UTF-8 without a byte-order
// mark) or ".csv" (with one), as picked from the format menu ("iCalendar", "CSV"). Reads every row
// of "CalendarItem" of the calendar database, with each event's repetition ("Recurrence") and
// place ("Location"), and for the iCalendar file the time zones the events name.
//
// Nothing happens without a selected profile; an encrypted profile is refused with a stop box; a
// dismissed menu ends the export silently. The rest is the frame of every single-file export
// (fncRunSingleFileExport): the count, the folder, the overwrite question, then the file written
// whole or not at all. A database that is missing or cannot be read, or a CalendarItem table
// without a column the file needs, gives the stop box "The calendar database of this Backup
// Profile cannot be read." with the reason, and nothing is written; a calendar without events
// gives "No calendar item found in this Backup Profile!". A repetition or place that cannot be
// looked up (its table missing, malformed or damaged) leaves that value out of its event: every
// event is written, and a stop box says how many lack values and why instead of the banner
// "Calendar extraction is completed successfully.", which shows once the file is written whole.
void fncSaveCalendar(ExportHost& objHost);

}  // namespace Export
