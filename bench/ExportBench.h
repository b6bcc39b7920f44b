#pragma once

// What the export benchmarks share: a folder for their databases and outputs, the sqlite3
// command-line tool run on the same rows, and a reporter that prints, after all runs, the ratio
// of each export's time to the tool's.
#include <benchmark/benchmark.h>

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
#include <string>
#include <utility>
#include <vector>

#include "platform/ScriptedDialogs.h"
#include "platform/Status.h"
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

// A temporary folder (made from a TempTemplate) holding a profile folder with the databases
// given (stored name, SQL text) and an empty output folder. Made once per place: building the
// databases takes longer than a run.
struct Place
{
    Place(const QString& strTemplate, const std::vector<std::pair<QString, QString>>& clsDatabases)
        : objTemp(strTemplate),
          strProfile(objTemp.path() + QStringLiteral("/profile/")),
          strOutput(objTemp.path() + QStringLiteral("/out"))
    {
        QDir().mkpath(strProfile);
        QDir().mkpath(strOutput);
        for (const auto& [strName, strSql] : clsDatabases) {
            const Status status = fncCreateDatabase(strProfile + strName, strSql);
            if (!status.ok()) {
                qFatal("cannot create a database: %s", qPrintable(status.message()));
            }
        }
    }

    QTemporaryDir objTemp;
    QString strProfile;  // ends with "/"
    QString strOutput;
};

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

// Sets the counters of a benchmark whose iterations each ran the export and then sqlite3: the
// mean times of both (export_ms, sqlite3_ms) and their ratio.
inline void SetRatioCounters(benchmark::State& state, qint64 intExportNs, qint64 intCliNs)
{
    const double dblIterations = static_cast<double>(state.iterations());
    if (dblIterations > 0 && intCliNs > 0) {
        state.counters["export_ms"] = static_cast<double>(intExportNs) / 1e6 / dblIterations;
        state.counters["sqlite3_ms"] = static_cast<double>(intCliNs) / 1e6 / dblIterations;
        state.counters["ratio"] = static_cast<double>(intExportNs) / static_cast<double>(intCliNs);
    }
}

// One export run as the user starts it: the format picked from the menu, strFolder chosen. True
// when it wrote all intRows rows (the bar moved once per row) and showed its banner.
inline bool RunExport(FakeExportHost& objHost, const std::function<void(ExportHost&)>& fncSave,
                      const QString& strFormat, const QString& strFolder, qint64 intRows)
{
    objHost.clsProgressValues.clear();
    ScriptedDialogs objDialogs;
    objDialogs.AnswerMenu(strFormat);
    objDialogs.AnswerFolder(strFolder);
    fncSave(objHost);
    return objHost.clsProgressValues.size() == intRows + 1 && objDialogs.intUnanswered == 0 &&
           objHost.intBanners > 0;
}

// Each iteration removes strFile, runs fncExport (which writes it) and then sqlite3 with
// clsArguments into strCliFile, so that both meet the same load of the machine. The iteration's
// time is the export's; the counters give both means, their ratio and the sizes of both outputs.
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
    SetRatioCounters(state, intExportNs, intCliNs);
    state.counters["bytes"] = static_cast<double>(QFileInfo(strFile).size());
    state.counters["sqlite3_bytes"] = static_cast<double>(QFileInfo(strCliFile).size());
}

// What the export benchmarks print over their ratios unless they say otherwise.
inline constexpr const char* kSqlite3Heading =
    "Medians: time of the export / of sqlite3 writing the same 100,000 rows (target: at most 2)";

// Keeps the median counters of every benchmark for the summary printed at the end: export_ms, the
// tool's time (sqlite3_ms, or cp_ms for a benchmark against cp) and ratio.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& clsRuns) override
    {
        ConsoleReporter::ReportRuns(clsRuns);
        for (const Run& run : clsRuns) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" ||
                run.error_occurred || run.counters.count("ratio") == 0) {
                continue;
            }
            const char* pTool = run.counters.count("sqlite3_ms") > 0 ? "sqlite3_ms" : "cp_ms";
            clsLines.push_back(Line{run.run_name.function_name, run.counters.at("export_ms").value,
                                    run.counters.at(pTool).value, run.counters.at("ratio").value});
        }
    }

    void PrintRatios(const char* pHeading) const
    {
        std::printf("\n%s\n", pHeading);
        for (const Line& line : clsLines) {
            std::printf("  %-28s %8.1f ms / %8.1f ms = %.2f\n", line.strName.c_str() + 3,
                        line.dblExport, line.dblCli, line.dblRatio);
        }
    }

  private:
    struct Line
    {
        std::string strName;
        double dblExport;
        double dblCli;
        double dblRatio;
    };

    std::vector<Line> clsLines;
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
