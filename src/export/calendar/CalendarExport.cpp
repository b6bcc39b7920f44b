#include "export/calendar/CalendarExport.h"

#include <QDateTime>
#include <QHash>
#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "backup/BackupDatabase.h"
#include "backup/FormatMenus.h"
#include "database/SqlDatabase.h"
#include "export/SingleFileExport.h"
#include "export/calendar/CalendarFiles.h"
#include "export/calendar/CalendarLookups.h"
#include "export/calendar/CalendarTimes.h"
#include "export/calendar/CalendarZones.h"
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

// Loads every zone that the events name, each for the span of its events' starts and ends, in a
// pass over "CalendarItem" of its own that reads these as the events are read (the end that SQL
// picks is the value read as the end); the events that cannot be written in a zone (a start or
// end outside the zones' years) are left out. A zone is named when one of its events is not
// all-day. An event that this pass places outside its zone's span is written in UTC.
Status LoadZones(SqlDatabase& objDatabase, const CalendarColumns& columns, CalendarZones* objZones)
{
    std::optional<RecordCursor> objCursor = objDatabase.SQLSelect(
        QStringLiteral("select start_tz, start_date, case when end_date is null or end_date = ''"
                       " then start_date else end_date end, ") +
        (columns.intAllDay >= 0 ? QStringLiteral("all_day") : QStringLiteral("0")) +
        QStringLiteral(" from CalendarItem"));
    if (!objCursor.has_value()) {
        return objDatabase.status();
    }

    struct Span
    {
        qint64 intFirst = std::numeric_limits<qint64>::max();
        qint64 intLast = std::numeric_limits<qint64>::min();
        bool blnNamed = false;
    };

    QHash<QString, Span> clsSpans;
    // Events of one zone tend to follow each other: the last zone's span is kept at hand.
    QString strLastName;
    Span* pLastSpan = nullptr;
    for (; !objCursor->EndOfFile(); objCursor->MoveNext()) {
        const QString strName = objCursor->StringAt(0);
        if (pLastSpan == nullptr || strName != strLastName) {
            if (!fncCalendarNamesZone(strName)) {
                continue;
            }
            pLastSpan = &clsSpans[strName];
            strLastName = strName;
        }
        const qint64 intStart = objCursor->IntegerAt(1);
        const qint64 intEnd = objCursor->IntegerAt(2);
        if (std::min(intStart, intEnd) < kFirstZonedSecond ||
            std::max(intStart, intEnd) >= kZonedSecondsEnd) {
            continue;
        }
        pLastSpan->intFirst = std::min({pLastSpan->intFirst, intStart, intEnd});
        pLastSpan->intLast = std::max({pLastSpan->intLast, intStart, intEnd});
        pLastSpan->blnNamed = pLastSpan->blnNamed || objCursor->IntegerAt(3) == 0;
    }
    if (!objCursor->status().ok()) {
        return objCursor->status();
    }
    for (auto it = clsSpans.cbegin(); it != clsSpans.cend(); ++it) {
        if (it->intFirst > it->intLast) {
            continue;
        }
        if (std::optional<CalendarZone> objZone =
                CalendarZone::Load(it.key(), it->intFirst, it->intLast)) {
            objZones->Add(std::move(*objZone), it->blnNamed);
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
    // An end whose text is empty (NULL or "") is the start; any other counts, 0 included (an end
    // that reads as another number has a text).
    objEvent.intEnd = objCursor.IntegerAt(columns.intEnd);
    if (objEvent.intEnd == 0 && objCursor.StringAt(columns.intEnd).isEmpty()) {
        objEvent.intEnd = objEvent.intStart;
    }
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
