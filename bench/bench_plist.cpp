// Reading an XML property list whose entries all stand on one line, of 1M, 2M and 4M tags (a
// "<key>", "</key>", "<string>" or "</string>" each), from a file on disk as the profile parse
// reads "Info.plist". The reader's work grows with the size of the line: the 4M read takes about
// four times the 1M read, and the program prints that ratio at the end.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <map>
#include <string>

#include "platform/FileItem.h"
#include "plist/plistDocument.h"

namespace {

constexpr int kTagsPerEntry = 4;
constexpr qint64 kMillion = qint64{1} << 20;

// The file of intTags tags on one line: entries "<key>kN</key><string>vN</string>".
QString PlistFile(const QTemporaryDir& objTemp, qint64 intTags)
{
    const QString strPath = objTemp.path() + QStringLiteral("/one-line-%1.plist").arg(intTags);
    if (QFile::exists(strPath)) {
        return strPath;
    }
    QByteArray bytText =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (qint64 i = 0; i < intTags / kTagsPerEntry; ++i) {
        const QByteArray bytNumber = QByteArray::number(i);
        bytText += "<key>k" + bytNumber + "</key><string>v" + bytNumber + "</string>";
    }
    bytText += "\n</dict>\n</plist>\n";
    QFile objFile(strPath);
    if (!objFile.open(QIODevice::WriteOnly) || objFile.write(bytText) != bytText.size()) {
        qFatal("cannot write %s", qPrintable(strPath));
    }
    return strPath;
}

const QTemporaryDir& Temp()
{
    static const QTemporaryDir objTemp;
    return objTemp;
}

void BM_XmlPlistOneLine(benchmark::State& state)
{
    const qint64 intTags = state.range(0);
    const FileItem objFile = *FileItem::FromPath(PlistFile(Temp(), intTags));
    for (auto _ : state) {
        const plist objDocument(objFile);
        if (objDocument.error || objDocument.root->values.Count() != intTags / kTagsPerEntry) {
            state.SkipWithError("the property list was not read whole");
        }
    }
    state.counters["tags"] = static_cast<double>(intTags);
    state.SetBytesProcessed(state.iterations() * QFile(objFile.NativePath()).size());
}

BENCHMARK(BM_XmlPlistOneLine)
    ->Arg(kMillion)
    ->Arg(2 * kMillion)
    ->Arg(4 * kMillion)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The console's report, keeping the real time of each run by name.
class TimesReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& clsRuns) override
    {
        for (const Run& run : clsRuns) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                dtnTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(clsRuns);
    }

    std::map<std::string, double> dtnTimes;
};

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    TimesReporter objReporter;
    benchmark::RunSpecifiedBenchmarks(&objReporter);
    benchmark::Shutdown();
    const std::string strOne = "BM_XmlPlistOneLine/" + std::to_string(kMillion) + "/real_time";
    const std::string strFour = "BM_XmlPlistOneLine/" + std::to_string(4 * kMillion) + "/real_time";
    if (objReporter.dtnTimes.count(strOne) != 0 && objReporter.dtnTimes.count(strFour) != 0) {
        std::printf("ratio of the 4M-tag time to the 1M-tag time: %.2f (at most 5 is linear)\n",
                    objReporter.dtnTimes[strFour] / objReporter.dtnTimes[strOne]);
    }
    return 0;
}
