#include "export/calendar/CalendarExport.h"

#include <optional>

#include "backup/DataCounts.h"
#include "backup/FormatMenus.h"
#include "export/SingleFileExport.h"
#include "export/calendar/CalendarFiles.h"
#include "export/calendar/CalendarLookups.h"
#include "export/calendar/CalendarTimes.h"
#include "platform/SqlDatabase.h"
#include "platform/TextWriter.h"

namespace Export {

namespace {

enum class CalendarFormat { ICalendar, Csv };

// The columns of "CalendarItem" that the files read, by index in the query's result.
struct CalendarColumns
{
    int intSummary = -1;
    int intUid = -1;
    int intDescription = -1;
    int intStart = -1;
    int intEnd = -1;
    int intStartZone = -1;
    int intAllDay = -1;
    int intHasRecurrences = -1;
    int intLocationId = -1;
    int intRowId = -1;
};

// Looks the columns up; a NotFound status names the first one that the format needs and the table
// lacks.
Status FindColumns(const RecordCursor& objCursor, CalendarFormat enuFormat,
                   CalendarColumns* objColumns)
{
    const bool blnICalendar = enuFormat == CalendarFormat::ICalendar;

    const struct
    {
        const char* pName;
        int* pIndex;
        bool blnNeeded;
    } kColumns[] = {
        {"summary", &objColumns->intSummary, true},
        {"unique_identifier", &objColumns->intUid, blnICalendar},
        {"description", &objColumns->intDescription, true},
        {"start_date", &objColumns->intStart, true},
        {"end_date", &objColumns->intEnd, true},
        {"start_tz", &objColumns->intStartZone, true},
        {"all_day", &objColumns->intAllDay, !blnICalendar},
        {"has_recurrences", &objColumns->intHasRecurrences, true},
        {"location_id", &objColumns->intLocationId, true},
        {"ROWID", &objColumns->intRowId, true},
    };

    for (const auto& column : kColumns) {
        const QString strName = QString::fromLatin1(column.pName);
        *column.pIndex = objCursor.ColumnIndex(strName);
        if (column.blnNeeded && *column.pIndex < 0) {
            return Status::NotFound(QStringLiteral("CalendarItem has no column \"") + strName +
                                    QStringLiteral("\"."));
        }
    }
    return Status::OK();
}

// What one export keeps from its first row to its last.
struct CalendarRun
{
    CalendarFormat enuFormat = CalendarFormat::ICalendar;
    CalendarColumns objColumns;
    std::optional<CalendarLookups> objLookups;
    std::optional<CalendarCsvTimes> objCsvTimes;
};

// The event on which the cursor stands, with its lookups; *status is set when a lookup table
// cannot be read.
CalendarEvent ReadEvent(CalendarRun& run, const RecordCursor& objCursor, Status* status)
{
    const CalendarColumns& columns = run.objColumns;
    CalendarEvent objEvent;
    objEvent.strSummary = objCursor.StringAt(columns.intSummary);
    objEvent.strUid = objCursor.StringAt(columns.intUid);
    objEvent.strDescription = objCursor.StringAt(columns.intDescription);
    objEvent.intStart = objCursor.IntegerAt(columns.intStart);
    // An end whose text is empty (NULL or "") is the start; any other counts, 0 included.
    objEvent.intEnd = objCursor.StringAt(columns.intEnd).isEmpty()
                          ? objEvent.intStart
                          : objCursor.IntegerAt(columns.intEnd);
    objEvent.strStartZone = objCursor.StringAt(columns.intStartZone);
    objEvent.blnAllDay = objCursor.IntegerAt(columns.intAllDay) != 0;
    objEvent.intHasRecurrences = objCursor.IntegerAt(columns.intHasRecurrences);

    // The iCalendar file looks a repetition up only for a count above 0, the CSV file for every
    // count but 0.
    const bool blnLookUpRepetition = run.enuFormat == CalendarFormat::ICalendar
                                         ? objEvent.intHasRecurrences > 0
                                         : objEvent.intHasRecurrences != 0;
    if (blnLookUpRepetition) {
        objEvent.enuRepetition =
            run.objLookups->EventRepetition(objCursor.StringAt(columns.intRowId), status);
    }
    if (objCursor.IntegerAt(columns.intLocationId) > 0) {
        objEvent.strLocation =
            run.objLookups->LocationTitle(objCursor.StringAt(columns.intLocationId), status);
    }
    return objEvent;
}

}  // namespace

void fncSaveCalendar(ExportHost& objHost)
{
    if (!fncExportMayStart(objHost)) {
        return;
    }
    const QString strFormat = fncMenuCalendar();
    CalendarFormat enuFormat = CalendarFormat::ICalendar;
    if (strFormat.compare(QStringLiteral("iCalendar"), Qt::CaseInsensitive) == 0) {
        enuFormat = CalendarFormat::ICalendar;
    } else if (strFormat.compare(QStringLiteral("CSV"), Qt::CaseInsensitive) == 0) {
        enuFormat = CalendarFormat::Csv;
    } else {
        return;
    }
    const bool blnICalendar = enuFormat == CalendarFormat::ICalendar;

    SingleFileExportPlan objPlan;
    objPlan.enuCount = CountKind::Calendar;
    objPlan.strNoneFoundText = QStringLiteral("No calendar item found in this Backup Profile!");
    objPlan.strNamePrefix = QStringLiteral("Calendar_");
    objPlan.strExtension = blnICalendar ? QStringLiteral("ics") : QStringLiteral("csv");
    objPlan.strDatabase = BackupDatabases::kCalendar;
    objPlan.strUnreadableText =
        QStringLiteral("The calendar database of this Backup Profile cannot be read.");
    objPlan.strQuery = QStringLiteral("select * from CalendarItem");
    objPlan.bytBeginning = (blnICalendar ? fncICalendarHead() : fncCalendarCsvHeader()).toUtf8();
    if (blnICalendar) {
        objPlan.bytEnd = fncICalendarTail().toUtf8();
    }
    objPlan.strBannerText = QStringLiteral("Calendar extraction is completed successfully.");

    // Lives until the export has written its last row; the lookups go with it, before the
    // database connection is released.
    CalendarRun run;
    run.enuFormat = enuFormat;
    objPlan.fncBeginRows = [&run](const ExportRows& rows, ExportRowWriter* fncWriteRow) {
        if (Status status = FindColumns(rows.objCursor, run.enuFormat, &run.objColumns);
            !status.ok()) {
            return status;
        }
        Status status;
        run.objLookups = CalendarLookups::Prepare(rows.objDatabase, &status);
        if (!run.objLookups.has_value()) {
            return status;
        }
        if (run.enuFormat == CalendarFormat::Csv) {
            run.objCsvTimes.emplace();
        }
        *fncWriteRow = [&run, &rows](TextWriter& objWriter) {
            const CalendarEvent objEvent = ReadEvent(run, rows.objCursor, &rows.objRowStatus);
            if (!rows.objRowStatus.ok()) {
                return;
            }
            objWriter.Write(run.enuFormat == CalendarFormat::ICalendar
                                ? fncICalendarEvent(objEvent)
                                : fncCalendarCsvLine(objEvent, *run.objCsvTimes));
        };
        return Status::OK();
    };
    fncRunSingleFileExport(objHost, objPlan);
}

}  // namespace Export
