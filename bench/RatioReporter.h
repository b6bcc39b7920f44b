#pragma once

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

// A console reporter that keeps, of every benchmark that compares an export with a tool doing the
// same work, the medians of its counters "export_ms", the tool's time (the other counter ending
// in "_ms") and "ratio", and prints them together once the runs are over.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& clsRuns) override
    {
        ConsoleReporter::ReportRuns(clsRuns);
        for (const Run& run : clsRuns) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" ||
                run.error_occurred || run.counters.count("ratio") == 0 ||
                run.counters.count("export_ms") == 0) {
                continue;
            }
            double dblTool = 0;
            for (const auto& [strName, counter] : run.counters) {
                if (strName != "export_ms" && strName.size() > 3 &&
                    strName.compare(strName.size() - 3, 3, "_ms") == 0) {
                    dblTool = counter.value;
                }
            }
            clsLines.push_back(Line{run.run_name.function_name, run.counters.at("export_ms").value,
                                    dblTool, run.counters.at("ratio").value});
        }
    }

    // Prints pHeading on a line of its own, then one line per benchmark: export ms / tool ms =
    // ratio.
    void PrintRatios(const char* pHeading) const
    {
        std::printf("\n%s\n", pHeading);
        for (const Line& line : clsLines) {
            std::printf("  %-22s %8.1f ms / %8.1f ms = %.2f\n", line.strName.c_str() + 3,
                        line.dblExport, line.dblTool, line.dblRatio);
        }
    }

  private:
    struct Line
    {
        std::string strName;
        double dblExport;
        double dblTool;
        double dblRatio;
    };

    std::vector<Line> clsLines;
};

// The main() of a benchmark program that compares exports with tools: local times in a zone with
// summer time, as on a user's machine; the benchmarks asked for on the command line; then the
// ratios under pHeading.
inline int fncRunBenchmarksWithRatios(int argc, char** argv, const char* pHeading)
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
