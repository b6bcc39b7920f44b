#pragma once

// What the benchmarks that pair an export with the sqlite3 command-line tool share: the tool's
// run and the summary of ratios printed after the runs.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The URI under which sqlite3 opens a database file read-only without touching it.
inline QString fncImmutableUri(const QString& strPath)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")) +
           QStringLiteral("?immutable=1");
}

// One sqlite3 process writing its output into strFile; true when it ended well and wrote
// something.
inline bool fncRunSqlite3(const QStringList& clsArguments, const QString& strFile)
{
    QProcess process;
    process.setStandardOutputFile(strFile, QIODevice::Truncate);
    process.start(QStringLiteral("sqlite3"), clsArguments);
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           QFileInfo(strFile).size() > 0;
}

// Each iteration removes strFile, runs the export (fncExport, true when it wrote everything) and
// then sqlite3 with clsArguments into strCliFile, so that both meet the same load of the machine.
// The iteration's time is the export's; the counters give both means, their ratio and the sizes
// of both outputs.
inline void fncTimePair(benchmark::State& state, const std::function<bool()>& fncExport,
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
        const bool blnCli = fncRunSqlite3(clsArguments, strCliFile);
        const qint64 intCli = objTimer.nsecsElapsed();
        if (!blnExported || !blnCli) {
            state.SkipWithError(blnExported ? "sqlite3 failed" : "the export failed");
            break;
        }
        state.SetIterationTime(static_cast<double>(intExport) / 1e9);
        intExportNs += intExport;
        intCliNs += intCli;
    }
    const double dblIterations = static_cast<double>(state.iterations());
    if (dblIterations > 0 && intCliNs > 0) {
        state.counters["export_ms"] = static_cast<double>(intExportNs) / 1e6 / dblIterations;
        state.counters["sqlite3_ms"] = static_cast<double>(intCliNs) / 1e6 / dblIterations;
        state.counters["ratio"] = static_cast<double>(intExportNs) / static_cast<double>(intCliNs);
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(strFile).size());
    state.counters["sqlite3_bytes"] = static_cast<double>(QFileInfo(strCliFile).size());
}

// Keeps the median counters export_ms, sqlite3_ms and ratio of every benchmark that has them,
// for the summary printed at the end under strHeading.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    explicit RatioReporter(std::string strHeading) : strHeading(std::move(strHeading)) {}

    void ReportRuns(const std::vector<Run>& clsRuns) override
    {
        ConsoleReporter::ReportRuns(clsRuns);
        for (const Run& run : clsRuns) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred && run.counters.count("ratio") > 0) {
                clsLines.push_back(
                    Line{run.run_name.function_name, run.counters.at("export_ms").value,
                         run.counters.at("sqlite3_ms").value, run.counters.at("ratio").value});
            }
        }
    }

    void PrintRatios() const
    {
        std::printf("\n%s\n", strHeading.c_str());
        for (const Line& line : clsLines) {
            // The names are printed without their "BM_".
            std::printf("  %-22s %8.1f ms / %8.1f ms = %.2f\n", line.strName.c_str() + 3,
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

    std::string strHeading;
    std::vector<Line> clsLines;
};

// The main() of a paired benchmark: runs the benchmarks in the time zone pZone (a zone with summer
// time, as on a user's machine) and prints the ratios under strHeading at the end.
inline int fncRunPairedBenchmarks(int argc, char** argv, const char* pZone,
                                  const std::string& strHeading)
{
    setenv("TZ", pZone, 1);
    tzset();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter objReporter(strHeading);
    benchmark::RunSpecifiedBenchmarks(&objReporter);
    objReporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
