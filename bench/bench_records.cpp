// The call-history export of 100,000 calls into a CSV file, against the sqlite3 command-line tool
// writing "select * from call" into a file in its -csv mode; and the notes export of 10,000 notes
// of 2 KiB into a folder on disk, against "cp -r" of a folder of 10,000 files of the same sizes.
// The calls run on disk and, where the system has one, in a folder in memory. Each iteration runs
// both sides of a pair, so that both meet the same load of the machine; the notes pair takes turns
// at going first, after the file system has written out what the last one left (not timed). After
// the runs the ratio of each export's time to the tool's is printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <utility>

#include "ExportBench.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/records/CallHistoryExport.h"
#include "export/records/NotesExport.h"
#include "platform/ScriptedDialogs.h"
#include "support/FakeExportHost.h"
#include "support/SqlFixture.h"

namespace {

constexpr int kCalls = 100000;
constexpr int kNotes = 10000;
constexpr int kNoteBytes = 2048;

// Calls as a device keeps them: 300 correspondents, most received or made, some missed (flags 0 or
// 8), one call every ten minutes, durations from none to about an hour.
const char* const kCallsSql =
    "CREATE TABLE call (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER,"
    "  duration INTEGER, flags INTEGER, id INTEGER, name TEXT, country_code TEXT,"
    "  network_code TEXT, read INTEGER, assisted INTEGER, face_time_data BLOB,"
    "  originalAddress TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO call (address, date, duration, flags, id, country_code, network_code, read,"
    "  assisted, originalAddress)"
    "  SELECT '+4930' || (1000000 + i % 300), 1300000000 + i * 600, (i * 37) % 3700,"
    "  CASE i % 10 WHEN 0 THEN 0 WHEN 1 THEN 8 WHEN 2 THEN 5 WHEN 3 THEN 5 ELSE 4 END,"
    "  -1, '262', '01', 1, 0, '+4930' || (1000000 + i % 300) FROM n;";

// Notes in the notes database's layout: a title, a body of 2 KiB of HTML, two times.
const char* const kNotesSql =
    "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER,"
    "  ZBODY INTEGER, ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP, ZAUTHOR VARCHAR,"
    "  ZTITLE VARCHAR, ZSUMMARY VARCHAR, ZGUID VARCHAR);"
    "CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER,"
    "  ZOWNER INTEGER, ZCONTENT VARCHAR);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
    "INSERT INTO ZNOTEBODY (Z_PK, ZOWNER, ZCONTENT)"
    "  SELECT i, i, substr('<div>Note ' || i || '</div>' || printf('%.*c', 2048, 'x'), 1, 2048)"
    "  FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
    "INSERT INTO ZNOTE (Z_PK, ZBODY, ZCREATIONDATE, ZMODIFICATIONDATE, ZTITLE)"
    "  SELECT i, i, 300000000 + i * 3600, 300000000 + i * 3600 + 60, 'Note ' || i FROM n;";

using ExportBench::Place;

// Both databases.
std::vector<std::pair<QString, QString>> Databases()
{
    return {{BackupDatabases::kCallHistory, QString::fromUtf8(kCallsSql)},
            {BackupDatabases::kNotes, QString::fromUtf8(kNotesSql)}};
}

const Place& OnDisk()
{
    static const Place objPlace(ExportBench::TempTemplate(QStringLiteral("bench_records"), true),
                                Databases());
    return objPlace;
}

const Place& InMemory()
{
    static const Place objPlace(ExportBench::TempTemplate(QStringLiteral("bench_records")),
                                Databases());
    return objPlace;
}

FakeExportHost Host(const Place& place)
{
    blnBackupEncrypted = false;
    FakeExportHost objHost;
    objHost.objProfile.emplace(QStringLiteral("Phone"), place.strProfile);
    objHost.strDeviceName = QStringLiteral("Phone");
    objHost.dtnCounts.insert(CountKind::CallHistory, QString::number(kCalls));
    objHost.dtnCounts.insert(CountKind::Notes, QString::number(kNotes));
    return objHost;
}

// Runs fncSave with the folder strFolder chosen; the seconds it took, or -1 when it showed no
// banner or asked more than the folder.
double ExportSeconds(FakeExportHost& objHost, void (*fncSave)(ExportHost&),
                     const QString& strFolder)
{
    objHost.objBanner.reset();
    objHost.clsProgressValues.clear();
    ScriptedDialogs objDialogs;
    objDialogs.AnswerFolder(strFolder);
    QElapsedTimer objTimer;
    objTimer.start();
    fncSave(objHost);
    const double dblSeconds = static_cast<double>(objTimer.nsecsElapsed()) / 1e9;
    return objHost.objBanner.has_value() && objDialogs.intUnanswered == 0 &&
                   objDialogs.Questions().size() == 1
               ? dblSeconds
               : -1.0;
}

// cp -r of strSource into strDestination; the seconds it took, or -1 when it failed.
double CpSeconds(const QString& strSource, const QString& strDestination)
{
    QProcess process;
    QElapsedTimer objTimer;
    objTimer.start();
    process.start(QStringLiteral("cp"), {QStringLiteral("-r"), strSource, strDestination});
    process.waitForFinished(-1);
    const double dblSeconds = static_cast<double>(objTimer.nsecsElapsed()) / 1e9;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? dblSeconds
                                                                                   : -1.0;
}

void CallsAgainstSqlite3(benchmark::State& state, const Place& place)
{
    FakeExportHost objHost = Host(place);
    const QString strFile = place.strOutput + QStringLiteral("/CallHistory_Phone.csv");
    ExportBench::TimePairs(
        state,
        [&objHost, &place] {
            return ExportSeconds(objHost, Export::fncSaveCallHistory, place.strOutput) >= 0 &&
                   objHost.clsProgressValues.size() == kCalls + 1;
        },
        strFile,
        {QStringLiteral("-readonly"), QStringLiteral("-batch"), QStringLiteral("-csv"),
         ExportBench::ImmutableUri(place.strProfile + BackupDatabases::kCallHistory),
         QStringLiteral("select * from call")},
        place.strOutput + QStringLiteral("/sqlite3.csv"));
}

void BM_CallHistoryOnDisk(benchmark::State& state)
{
    CallsAgainstSqlite3(state, OnDisk());
}

void BM_CallHistoryInMemory(benchmark::State& state)
{
    CallsAgainstSqlite3(state, InMemory());
}

int FileCount(const QString& strFolder)
{
    return static_cast<int>(QDir(strFolder).entryList(QDir::Files | QDir::Hidden).size());
}

void BM_NotesOnDisk(benchmark::State& state)
{
    const Place& place = OnDisk();
    FakeExportHost objHost = Host(place);
    // The folder that cp copies: the pages as the export writes them, so the sizes are the same.
    const QString strPages = place.strOutput + QStringLiteral("/pages");
    const QString strExport = place.strOutput + QStringLiteral("/export");
    const QString strCp = place.strOutput + QStringLiteral("/cp");
    QDir(strPages).removeRecursively();
    QDir().mkpath(strPages);
    if (ExportSeconds(objHost, Export::fncSaveNotes, strPages) < 0 ||
        FileCount(strPages) != kNotes) {
        state.SkipWithError("the export failed");
        return;
    }
    double dblExport = 0;
    double dblTool = 0;
    bool blnExportFirst = true;
    for (auto _ : state) {
        QDir(strExport).removeRecursively();
        QDir(strCp).removeRecursively();
        QDir().mkpath(strExport);
        ::sync();
        double dblExportThis = 0;
        double dblToolThis = 0;
        const auto RunCp = [&] { dblToolThis = CpSeconds(strPages, strCp); };
        if (blnExportFirst) {
            dblExportThis = ExportSeconds(objHost, Export::fncSaveNotes, strExport);
            ::sync();
            RunCp();
        } else {
            RunCp();
            ::sync();
            dblExportThis = ExportSeconds(objHost, Export::fncSaveNotes, strExport);
        }
        blnExportFirst = !blnExportFirst;
        if (dblExportThis < 0 || dblToolThis < 0 || FileCount(strExport) != kNotes ||
            FileCount(strCp) != kNotes) {
            state.SkipWithError(dblExportThis < 0 ? "the export failed" : "cp failed");
            break;
        }
        state.SetIterationTime(dblExportThis);
        dblExport += dblExportThis;
        dblTool += dblToolThis;
    }
    const double dblIterations = static_cast<double>(state.iterations());
    if (dblIterations > 0 && dblTool > 0) {
        state.counters["export_ms"] = dblExport / dblIterations * 1000;
        state.counters["cp_ms"] = dblTool / dblIterations * 1000;
        state.counters["ratio"] = dblExport / dblTool;
    }
    QDir(strExport).removeRecursively();
    QDir(strCp).removeRecursively();
}

}  // namespace

BENCHMARK(BM_CallHistoryOnDisk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CallHistoryInMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_NotesOnDisk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return ExportBench::Main(
        argc, argv,
        "Medians: time of the export / of the tool doing the same work\n"
        "  (calls: sqlite3 -csv \"select * from call\" into a file, target at most 2;\n"
        "   notes: cp -r of a folder of 10,000 files of the pages' sizes, target at most 3)");
}
