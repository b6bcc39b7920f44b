#include "export/calendar/CalendarExport.h"

#include <QDateTime>
#include <optional>
#include <utility>

#include "backup/DataCounts.h"
#include "backup/FormatMenus.h"
#include "export/SingleFileExport.h"
#include "export/calendar/CalendarFiles.h"
#include "export/calendar/CalendarLookups.h"
#include "export/calendar/CalendarTimes.h"
#include "export/calendar/CalendarZones.h"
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
    int intLastModified = -1;
    int intHasRecurrences = -1;
    int intLocationId = -1;
    int intRowId = -1;
};

// Looks the columns up; a NotFound status names the first one that the format needs and the table
// lacks. A missing "all_day" makes no event all-day in the iCalendar file; a missing
// "last_modified" stamps every event with the moment of the export.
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
        {"last_modified", &objColumns->intLastModified, false},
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

// Loads every zone that the events name, each for the span of its events' starts and ends (one
// pass over "CalendarItem" in SQL, reading the values as the rows are read: a NULL start is 0, an
// empty end is the start), leaving out the events that cannot be written in a zone (a start or
// end outside the zones' years). A zone is named when one of those events is not all-day.
Status LoadZones(SqlDatabase& objDatabase, const CalendarColumns& columns, CalendarZones* objZones)
{
    const QString strNamed = columns.intAllDay >= 0
                                 ? QStringLiteral("ifnull(cast(all_day as integer), 0) = 0")
                                 : QStringLiteral("1");
    std::optional<RecordCursor> objCursor = objDatabase.SQLSelect(
        QStringLiteral("select start_tz, min(s), max(s), min(e), max(e), max(named) from"
                       " (select start_tz, cast(ifnull(start_date, 0) as integer) as s,"
                       " case when end_date is null or end_date = '' then"
                       " cast(ifnull(start_date, 0) as integer) else cast(end_date as integer)"
                       " end as e, ") +
            strNamed +
            QStringLiteral(" as named from CalendarItem) where s >= ?1 and s < ?2 and e >= ?1"
                           " and e < ?2 group by start_tz"),
        {kFirstZonedSecond, kZonedSecondsEnd});
    if (!objCursor.has_value()) {
        return objDatabase.status();
    }
    for (; !objCursor->EndOfFile(); objCursor->MoveNext()) {
        const QString strName = objCursor->StringAt(0);
        if (!fncCalendarNamesZone(strName)) {
            continue;
        }
        std::optional<CalendarZone> objZone =
            CalendarZone::Load(strName, std::min(objCursor->IntegerAt(1), objCursor->IntegerAt(3)),
                               std::max(objCursor->IntegerAt(2), objCursor->IntegerAt(4)));
        if (objZone.has_value()) {
            objZones->Add(std::move(*objZone), objCursor->IntegerAt(5) != 0);
        }
    }
    return objCursor->status();
}

// What one export keeps from its first row to its last.
struct CalendarRun
{
    CalendarFormat enuFormat = CalendarFormat::ICalendar;
    CalendarColumns objColumns;
    std::optional<CalendarLookups> objLookups;
    std::optional<CalendarCsvTimes> objCsvTimes;
    CalendarZones objZones;
    qint64 intExportMoment = 0;  // seconds from 2001-01-01 UTC
    bool blnZonesWritten = false;
};

// The event on which the cursor stands, with its lookups; a lookup that fails is reported to
// objFailures, and the event has the empty value instead.
CalendarEvent ReadEvent(CalendarRun& run, const RecordCursor& objCursor,
                        LookupFailures& objFailures)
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

    const bool blnICalendar = run.enuFormat == CalendarFormat::ICalendar;
    if (blnICalendar) {
        objEvent.intLastModified = fncCalendarNumber(objCursor, columns.intLastModified);
    }
    // The iCalendar file looks a repetition up only for a count above 0, the CSV file for every
    // count but 0.
    const bool blnLookUpRule =
        blnICalendar ? objEvent.intHasRecurrences > 0 : objEvent.intHasRecurrences != 0;
    if (blnLookUpRule) {
        Status status;
        objEvent.objRule = run.objLookups->EventRule(objCursor.StringAt(columns.intRowId), &status);
        objFailures.Add(status);
    }
    if (objCursor.IntegerAt(columns.intLocationId) > 0) {
        Status status;
        objEvent.strLocation =
            run.objLookups->LocationTitle(objCursor.StringAt(columns.intLocationId), &status);
        objFailures.Add(status);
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
    // iCalendar is UTF-8 by definition; importers fail on a byte-order mark.
    objPlan.blnByteOrderMark = !blnICalendar;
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
        } else {
            if (status = LoadZones(rows.objDatabase, run.objColumns, &run.objZones); !status.ok()) {
                return status;
            }
            run.intExportMoment = QDateTime::currentSecsSinceEpoch() - kCalendarEpoch;
        }
        *fncWriteRow = [&run, &rows](TextWriter& objWriter) {
            const CalendarEvent objEvent = ReadEvent(run, rows.objCursor, rows.objLookupFailures);
            if (run.enuFormat == CalendarFormat::Csv) {
                objWriter.Write(fncCalendarCsvLine(objEvent, *run.objCsvTimes));
                return;
            }
            // The zones go before the first event, so that an importer knows them when it
            // reads a TZID.
            if (!run.blnZonesWritten) {
                objWriter.Write(run.objZones.VTimezones());
                run.blnZonesWritten = true;
            }
            objWriter.Write(fncICalendarEvent(objEvent, run.objZones, run.intExportMoment));
        };
        return Status::OK();
    };
    fncRunSingleFileExport(objHost, objPlan);
}

}  // namespace Export
