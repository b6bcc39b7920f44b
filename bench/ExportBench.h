#pragma once

// What the export benchmarks share: a folder for their databases and outputs, the sqlite3
// command-line tool run on the same rows or cp on the same files, and a reporter that prints,
// after all runs, the ratio of each export's time to the tool's.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backup/BackupGlobals.h"
#include "database/SqlDatabase.h"
#include "platform/ScriptedDialogs.h"
#include "support/FakeExportHost.h"
#include "support/SqlFixture.h"

namespace ExportBench {

// A template for QTemporaryDir: a folder in memory when the system has one, so that the runs
// compare the work of the export and of sqlite3 and not the disk; with blnOnDisk, the system's
// temporary folder (on a disk, as a user's export is; there the export also waits once for its
// file to reach the disk before it replaces the earlier one, sqlite3 does not). strName names the
// benchmark.
inline QString TempTemplate(const QString& strName, bool blnOnDisk = false)
{
    const QFileInfo objShm(QStringLiteral("/dev/shm"));
    if (!blnOnDisk && objShm.isDir() && objShm.isWritable()) {
        return QStringLiteral("/dev/shm/") + strName + QStringLiteral("-XXXXXX");
    }
    return QDir::tempPath() + u'/' + strName + QStringLiteral("-XXXXXX");
}

// A folder made from strTemplate (see TempTemplate) with a profile folder holding the databases
// clsDatabases (file name and the SQL that fills it) and an empty folder for the outputs.
struct Place
{
    Place(const QString& strTemplate, const std::vector<std::pair<QString, QString>>& clsDatabases)
        : objTemp(strTemplate)
    {
        strProfile = objTemp.path() + QStringLiteral("/profile/");
        strOutput = objTemp.path() + QStringLiteral("/out");
        QDir().mkpath(strProfile);
        QDir().mkpath(strOutput);
        for (const auto& [strName, strSql] : clsDatabases) {
            const Status status = fncCreateDatabase(strProfile + strName, strSql);
            if (!status.ok()) {
                qFatal("cannot create the database %s: %s", qPrintable(strName),
                       qPrintable(status.message()));
            }
        }
    }

    QTemporaryDir objTemp;
    QString strProfile;
    QString strOutput;  // the folder the exports write into
};

// The place of the benchmark program strName on disk or in memory (see TempTemplate), made with
// clsDatabases on first use and kept until the program ends.
inline const Place& SharedPlace(const QString& strName, bool blnOnDisk,
                                const std::vector<std::pair<QString, QString>>& clsDatabases)
{
    static std::map<std::pair<QString, bool>, std::unique_ptr<Place>> clsPlaces;
    std::unique_ptr<Place>& objPlace = clsPlaces[{strName, blnOnDisk}];
    if (!objPlace) {
        objPlace = std::make_unique<Place>(TempTemplate(strName, blnOnDisk), clsDatabases);
    }
    return *objPlace;
}

// The window of an export of the place's profile: the profile, not encrypted, selected, the device
// named "Phone", and the count label of enuCount showing intCount.
inline FakeExportHost PlaceHost(const Place& objPlace, CountKind enuCount, qint64 intCount)
{
    blnBackupEncrypted = false;
    FakeExportHost objHost;
    objHost.objProfile.emplace(QStringLiteral("Phone"), objPlace.strProfile);
    objHost.strDeviceName = QStringLiteral("Phone");
    objHost.dtnCounts.insert(enuCount, QString::number(intCount));
    return objHost;
}

// The tables of the messages database in the newer layout, with 200 correspondents (handles 1 to
// 200) and no messages yet.
inline constexpr const char* kMessageTables =
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL,"
    "  country TEXT, service TEXT NOT NULL, uncanonicalized_id TEXT);"
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL,"
    "  text TEXT, replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0,"
    "  subject TEXT, country TEXT, attributedBody BLOB, version INTEGER DEFAULT 0,"
    "  type INTEGER DEFAULT 0, service TEXT, account TEXT, account_guid TEXT,"
    "  error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER,"
    "  is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0,"
    "  is_emote INTEGER DEFAULT 0, is_from_me INTEGER DEFAULT 0, is_empty INTEGER DEFAULT 0,"
    "  is_read INTEGER DEFAULT 0);"
    "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL,"
    "  created_date INTEGER DEFAULT 0, start_date INTEGER DEFAULT 0, filename TEXT, uti TEXT,"
    "  mime_type TEXT, transfer_state INTEGER DEFAULT 0, is_outgoing INTEGER DEFAULT 0);"
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID),"
    "  attachment_id INTEGER REFERENCES attachment (ROWID), UNIQUE(message_id, attachment_id));"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
    "INSERT INTO handle (ROWID, id, service) SELECT i, '+4930' || (1000000 + i), 'SMS' FROM n;";

// The URI under which sqlite3 opens a database as the exports do: read-only and immutable.
inline QString ImmutableUri(const QString& strPath)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")) +
           QStringLiteral("?immutable=1");
}

// One sqlite3 process writing its output into strFile; true when it ended well and wrote
// something.
inline bool RunCli(const QStringList& clsArguments, const QString& strFile)
{
    QProcess process;
    process.setStandardOutputFile(strFile, QIODevice::Truncate);
    process.start(QStringLiteral("sqlite3"), clsArguments);
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           QFileInfo(strFile).size() > 0;
}

// "cp -r strSource strDestination"; the seconds it took, or -1 when it failed.
inline double CpSeconds(const QString& strSource, const QString& strDestination)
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

// Runs the steps of one iteration of a benchmark on disk, starting with step intTurn (modulo their
// number), so that over the iterations each goes first in turn; before each step the file system
// writes out what the last one left (not timed).
inline void RunInTurns(int intTurn, const std::vector<std::function<void()>>& clsSteps)
{
    const int intSteps = static_cast<int>(clsSteps.size());
    for (int k = 0; k < intSteps; ++k) {
        ::sync();
        clsSteps[static_cast<std::size_t>((intTurn + k) % intSteps)]();
    }
}

// Sets the counters of a benchmark whose iterations each ran the export and a tool (or another
// export it is compared with), from the total seconds of both: their means (export_ms and pTool,
// "sqlite3_ms", "cp_ms" or another name ending in "_ms") and their ratio.
inline void SetRatioCounters(benchmark::State& state, double dblExport, double dblTool,
                             const char* pTool = "sqlite3_ms")
{
    const double dblIterations = static_cast<double>(state.iterations());
    if (dblIterations > 0 && dblTool > 0) {
        state.counters["export_ms"] = dblExport / dblIterations * 1000;
        state.counters[pTool] = dblTool / dblIterations * 1000;
        state.counters["ratio"] = dblExport / dblTool;
    }
}

// Each iteration runs fncExport and fncOther (each gives the seconds it took, or -1 when it
// failed) in turns (RunInTurns); the iteration's time is fncExport's. The counters give both
// means (export_ms and pOther, a name ending in "_ms") and their ratio. A run that failed ends the
// benchmark with pFault.
inline void TimeTwoInTurns(benchmark::State& state, const std::function<double()>& fncExport,
                           const std::function<double()>& fncOther, const char* pOther,
                           const char* pFault)
{
    double dblExport = 0;
    double dblOther = 0;
    int intTurn = 0;
    for (auto _ : state) {
        double dblExportThis = -1;
        double dblOtherThis = -1;
        RunInTurns(intTurn++,
                   {[&] { dblExportThis = fncExport(); }, [&] { dblOtherThis = fncOther(); }});
        if (dblExportThis < 0 || dblOtherThis < 0) {
            state.SkipWithError(pFault);
            break;
        }
        state.SetIterationTime(dblExportThis);
        dblExport += dblExportThis;
        dblOther += dblOtherThis;
    }
    SetRatioCounters(state, dblExport, dblOther, pOther);
}

// Each iteration empties strExportFolder and strCpFolder, then runs fncExport into strExportFolder
// (its seconds, or -1 when it failed) and "cp -r strSource strCpFolder" in turns (RunInTurns);
// fncFault then names what they left wrong, or gives nullptr. The iteration's time is the
// export's; the counters give both means and their ratio (cp_ms). Both folders go at the end.
inline void TimeAgainstCp(benchmark::State& state, const std::function<double()>& fncExport,
                          const QString& strExportFolder, const QString& strSource,
                          const QString& strCpFolder, const std::function<const char*()>& fncFault)
{
    double dblExport = 0;
    double dblCp = 0;
    int intTurn = 0;
    for (auto _ : state) {
        QDir(strExportFolder).removeRecursively();
        QDir(strCpFolder).removeRecursively();
        QDir().mkpath(strExportFolder);
        double dblExportThis = 0;
        double dblCpThis = 0;
        RunInTurns(intTurn++, {[&] { dblExportThis = fncExport(); },
                               [&] { dblCpThis = CpSeconds(strSource, strCpFolder); }});
        const char* pFault = dblExportThis < 0 ? "the export failed"
                             : dblCpThis < 0   ? "cp failed"
                                               : fncFault();
        if (pFault != nullptr) {
            state.SkipWithError(pFault);
            break;
        }
        state.SetIterationTime(dblExportThis);
        dblExport += dblExportThis;
        dblCp += dblCpThis;
    }
    SetRatioCounters(state, dblExport, dblCp, "cp_ms");
    QDir(strExportFolder).removeRecursively();
    QDir(strCpFolder).removeRecursively();
}

// One export run as the user starts it: the format picked from the menu (none when strFormat is
// empty: the export asks none), strFolder chosen. True when it wrote all intRows rows (the bar
// moved once per row) and showed its banner.
inline bool RunExport(FakeExportHost& objHost, const std::function<void(ExportHost&)>& fncSave,
                      const QString& strFormat, const QString& strFolder, qint64 intRows)
{
    objHost.clsProgressValues.clear();
    const int intBanners = objHost.intBanners;
    ScriptedDialogs objDialogs;
    if (!strFormat.isEmpty()) {
        objDialogs.AnswerMenu(strFormat);
    }
    objDialogs.AnswerFolder(strFolder);
    fncSave(objHost);
    return objHost.clsProgressValues.size() == intRows + 1 && objDialogs.intUnanswered == 0 &&
           objHost.intBanners > intBanners;
}

// Sets the counters of the database work objWork of an export (by default that of the export
// run last, whose connection was released last): the steps it took (work_steps), its
// connection's budget (work_budget) and the share of the budget it used, in percent
// (work_share_pct).
inline void SetWorkCounters(benchmark::State& state,
                            const SqlDatabase::WorkUse& objWork = SqlDatabase::LastWork())
{
    if (objWork.intBudget == 0) {
        return;
    }
    state.counters["work_steps"] = static_cast<double>(objWork.intSpent);
    state.counters["work_budget"] = static_cast<double>(objWork.intBudget);
    state.counters["work_share_pct"] =
        100.0 * static_cast<double>(objWork.intSpent) / static_cast<double>(objWork.intBudget);
}

// Each iteration removes strFile, runs fncExport (which writes it) and then sqlite3 with
// clsArguments into strCliFile, so that both meet the same load of the machine. The iteration's
// time is the export's; the counters give both means, their ratio, the sizes of both outputs and
// the export's database work (SetWorkCounters).
inline void TimePairs(benchmark::State& state, const std::function<bool()>& fncExport,
                      const QString& strFile, const QStringList& clsArguments,
                      const QString& strCliFile)
{
    qint64 intExportNs = 0;
    qint64 intCliNs = 0;
    for (auto _ : state) {
        QFile::remove(strFile);
        QElapsedTimer objTimer;
        objTimer.start();
        const bool blnExported = fncExport();
        const qint64 intExport = objTimer.nsecsElapsed();
        objTimer.restart();
        const bool blnCli = RunCli(clsArguments, strCliFile);
        const qint64 intCli = objTimer.nsecsElapsed();
        if (!blnExported || !blnCli) {
            state.SkipWithError(blnExported ? "sqlite3 failed" : "the export failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(intExport) / 1e9);
        intExportNs += intExport;
        intCliNs += intCli;
    }
    SetRatioCounters(state, static_cast<double>(intExportNs) / 1e9,
                     static_cast<double>(intCliNs) / 1e9);
    state.counters["bytes"] = static_cast<double>(QFileInfo(strFile).size());
    state.counters["sqlite3_bytes"] = static_cast<double>(QFileInfo(strCliFile).size());
    SetWorkCounters(state);
}

// How the export benchmarks run, as BENCHMARK(BM_...)->Apply(ExportBench::Settings): in
// milliseconds of the time they measure themselves, five times, showing only the mean, median and
// spread of the five.
inline void Settings(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

// What the export benchmarks print over their ratios unless they say otherwise.
inline constexpr const char* kSqlite3Heading =
    "Medians: time of the export / of sqlite3 writing the same 100,000 rows (target: at most 2)";

// Keeps the median counters of every benchmark for the summary printed at the end: export_ms, the
// time it is compared with (sqlite3_ms, cp_ms for a benchmark against cp, or any other counter
// ending in "_ms") and ratio, then any further ratios a benchmark gives (counters named
// "ratio_..."); and the share of its database work budget that each export used
// (work_share_pct, of a median or of a benchmark run once).
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    // The counter of the time the export is compared with: sqlite3_ms, cp_ms, or else the first
    // counter ending in "_ms" that is not one of the export's own.
    static std::string ToolCounter(const Run& run)
    {
        for (const char* pTool : {"sqlite3_ms", "cp_ms"}) {
            if (run.counters.count(pTool) > 0) {
                return pTool;
            }
        }
        for (const auto& [strName, counter] : run.counters) {
            if (strName.rfind("export", 0) != 0 && strName.size() > 3 &&
                strName.compare(strName.size() - 3, 3, "_ms") == 0) {
                return strName;
            }
        }
        return "sqlite3_ms";
    }

    void ReportRuns(const std::vector<Run>& clsRuns) override
    {
        ConsoleReporter::ReportRuns(clsRuns);
        for (const Run& run : clsRuns) {
            const bool blnMedian =
                run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !blnMedian)) {
                continue;
            }
            if (run.counters.count("work_share_pct") > 0) {
                clsWork.push_back({run.run_name.function_name, run.counters.at("work_steps").value,
                                   run.counters.at("work_budget").value,
                                   run.counters.at("work_share_pct").value});
            }
            if (!blnMedian || run.counters.count("ratio") == 0) {
                continue;
            }
            Line line{run.run_name.function_name,
                      run.counters.at("export_ms").value,
                      run.counters.at(ToolCounter(run)).value,
                      run.counters.at("ratio").value,
                      {}};
            for (const auto& [strName, counter] : run.counters) {
                if (strName.rfind("ratio_", 0) == 0) {
                    char chrValue[64];
                    std::snprintf(chrValue, sizeof chrValue, "; %s = %.2f", strName.c_str(),
                                  counter.value);
                    line.strFurther += chrValue;
                }
            }
            clsLines.push_back(line);
        }
    }

    void PrintRatios(const char* pHeading) const
    {
        std::printf("\n%s\n", pHeading);
        for (const Line& line : clsLines) {
            std::printf("  %-28s %8.1f ms / %8.1f ms = %.2f%s\n", line.strName.c_str() + 3,
                        line.dblExport, line.dblCli, line.dblRatio, line.strFurther.c_str());
        }
        if (clsWork.empty()) {
            return;
        }
        std::printf("\nDatabase work of each export: steps / its budget (target: at most 1%%)\n");
        for (const WorkLine& line : clsWork) {
            std::printf("  %-28s %12.0f / %14.0f = %.3f%%\n", line.strName.c_str() + 3,
                        line.dblSteps, line.dblBudget, line.dblShare);
        }
    }

  private:
    struct Line
    {
        std::string strName;
        double dblExport;
        double dblCli;
        double dblRatio;
        std::string strFurther;  // the further ratios, each after "; "
    };

    struct WorkLine
    {
        std::string strName;
        double dblSteps;
        double dblBudget;
        double dblShare;
    };

    std::vector<Line> clsLines;
    std::vector<WorkLine> clsWork;
};

// The main() of an export benchmark: local times in a zone with summer time, as on a user's
// machine, every benchmark run, then the ratios printed under pHeading.
inline int Main(int argc, char** argv, const char* pHeading = kSqlite3Heading)
{
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter objReporter;
    benchmark::RunSpecifiedBenchmarks(&objReporter);
    objReporter.PrintRatios(pHeading);
    benchmark::Shutdown();
    return 0;
}

}  // namespace ExportBench
