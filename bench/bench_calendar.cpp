// The calendar export of 100,000 events (a tenth repeating, half with a place, the timed ones in
// five zones) into an iCalendar file and a CSV file, against the sqlite3 command-line tool writing
// the same values with one query that joins the repetitions and places (-csv). Measured in memory
// and on disk; after the runs the ratio of each export's time to the tool's is printed.
#include <benchmark/benchmark.h>

#include "ExportBench.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/calendar/CalendarExport.h"
#include "support/FakeExportHost.h"

namespace {

constexpr int kEvents = 100000;

// Events as a device keeps them: one an hour, a fifth of them all-day (floating), the others in
// five zones east and west, north and south; every tenth repeating (some a number of times, some
// to an end), every second at one of 500 places; the indexes the device's database has on the
// lookup keys.
const char* const kCalendar =
    "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, summary TEXT,"
    "  location_id INTEGER, description TEXT, start_date INTEGER, start_tz TEXT,"
    "  end_date INTEGER, all_day INTEGER, calendar_id INTEGER, orig_item_id INTEGER,"
    "  orig_date INTEGER, organizer_id INTEGER, status INTEGER, url TEXT,"
    "  last_modified INTEGER, unique_identifier TEXT, hidden INTEGER,"
    "  has_recurrences INTEGER, has_attendees INTEGER, UUID TEXT);"
    "CREATE TABLE Recurrence (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, frequency INTEGER,"
    "  interval INTEGER, week_start INTEGER, count INTEGER, cached_end_date INTEGER,"
    "  end_date INTEGER, specifier TEXT, owner_id INTEGER, UUID TEXT);"
    "CREATE INDEX RecurrenceOwner ON Recurrence (owner_id);"
    "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, address TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
    "INSERT INTO Location (ROWID, title) SELECT i, 'Room ' || i || ', Building ' || (i % 7) FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO CalendarItem (ROWID, summary, location_id, description, start_date, start_tz,"
    "  end_date, all_day, calendar_id, unique_identifier, has_recurrences)"
    "  SELECT i, 'Meeting number ' || i, CASE WHEN i % 2 = 0 THEN 1 + i % 500 ELSE 0 END,"
    "  CASE WHEN i % 10 = 0 THEN 'Agenda:' || char(10) || 'one; two, three' ELSE"
    "  'Talk about the plan for week ' || (i % 52) END,"
    "  340000000 + i * 3600, CASE WHEN i % 5 = 0 THEN '_float' ELSE"
    "  (SELECT z FROM (SELECT 0 AS k, 'Europe/Berlin' AS z UNION ALL SELECT 1, 'America/New_York'"
    "  UNION ALL SELECT 2, 'Asia/Tokyo' UNION ALL SELECT 3, 'Australia/Sydney'"
    "  UNION ALL SELECT 4, 'America/Sao_Paulo') WHERE k = i % 7 % 5) END,"
    "  340003600 + i * 3600, CASE WHEN i % 5 = 0 THEN 1 ELSE 0 END, 1,"
    "  printf('%08X-0000-4000-8000-%012d', i, i), CASE WHEN i % 10 = 0 THEN 1 ELSE 0 END"
    "  FROM n;"
    "UPDATE CalendarItem SET last_modified = start_date - 86400;"
    "INSERT INTO Recurrence (frequency, interval, count, end_date, owner_id)"
    "  SELECT 1 + ROWID % 4, 1 + ROWID % 2, CASE WHEN ROWID % 3 = 0 THEN 10 ELSE 0 END,"
    "  CASE WHEN ROWID % 3 = 1 THEN start_date + 86400 * 365 END, ROWID FROM CalendarItem"
    "  WHERE has_recurrences = 1;";

// The same values in one query: each event with its repetition and its place.
const QString kJoinQuery = QStringLiteral(
    "select c.summary, c.unique_identifier, c.description, c.start_date, c.end_date, c.start_tz,"
    " c.all_day, c.last_modified, r.frequency, r.interval, r.count, r.end_date, l.title"
    " from CalendarItem c"
    " left join Recurrence r on r.owner_id = c.ROWID"
    " left join Location l on l.ROWID = c.location_id");

// One benchmark: the export into strFormat, timed against sqlite3 (ExportBench::TimePairs).
void Pair(benchmark::State& state, const QString& strFormat, bool blnOnDisk)
{
    const ExportBench::Place& objPlace = ExportBench::SharedPlace(
        QStringLiteral("bench_calendar"), blnOnDisk,
        {{QString(BackupDatabases::kCalendar), QString::fromUtf8(kCalendar)}});
    const QString strExtension =
        strFormat == QStringLiteral("CSV") ? QStringLiteral("csv") : QStringLiteral("ics");
    const QString strFile = objPlace.strOutput + QStringLiteral("/Calendar_Phone.") + strExtension;
    const QString strCliFile = objPlace.strOutput + QStringLiteral("/sqlite3.csv");
    const QStringList clsArguments = {
        QStringLiteral("-readonly"), QStringLiteral("-batch"), QStringLiteral("-csv"),
        ExportBench::ImmutableUri(objPlace.strProfile + BackupDatabases::kCalendar), kJoinQuery};
    blnBackupEncrypted = false;
    FakeExportHost objHost;
    objHost.objProfile.emplace(QStringLiteral("Phone"), objPlace.strProfile);
    objHost.strDeviceName = QStringLiteral("Phone");
    objHost.dtnCounts.insert(CountKind::Calendar, QString::number(kEvents));

    ExportBench::TimePairs(
        state,
        [&] {
            return ExportBench::RunExport(objHost, Export::fncSaveCalendar, strFormat,
                                          objPlace.strOutput, kEvents);
        },
        strFile, clsArguments, strCliFile);
}

void BM_CalendarICalendarMemory(benchmark::State& state)
{
    Pair(state, QStringLiteral("iCalendar"), false);
}

void BM_CalendarCsvMemory(benchmark::State& state)
{
    Pair(state, QStringLiteral("CSV"), false);
}

void BM_CalendarICalendarDisk(benchmark::State& state)
{
    Pair(state, QStringLiteral("iCalendar"), true);
}

void BM_CalendarCsvDisk(benchmark::State& state)
{
    Pair(state, QStringLiteral("CSV"), true);
}

}  // namespace

BENCHMARK(BM_CalendarICalendarMemory)->Apply(ExportBench::Settings);
BENCHMARK(BM_CalendarCsvMemory)->Apply(ExportBench::Settings);
BENCHMARK(BM_CalendarICalendarDisk)->Apply(ExportBench::Settings);
BENCHMARK(BM_CalendarCsvDisk)->Apply(ExportBench::Settings);

int main(int argc, char** argv)
{
    return ExportBench::Main(argc, argv);
}
