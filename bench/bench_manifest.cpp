// Reading a manifest database of 100,000 records from a file, with the heap it keeps.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QFile>
#include <QTemporaryDir>

#include "manifest/ClsMbdb.h"
#include "platform/FileItem.h"
#include "support/MbdbWriter.h"

namespace {

constexpr int kRecords = 100000;

// Records shaped like those of a real backup: a few domains, camera-roll paths, a 20-byte digest
// for files, an absent encryption key, now and then properties.
QByteArray RealisticManifest()
{
    const QByteArray domains[] = {"CameraRollDomain", "MediaDomain", "HomeDomain",
                                  "AppDomain-com.example.app", "KeychainDomain"};
    MbdbWriter writer;
    for (int i = 0; i < kRecords; ++i) {
        MbdbRecord record =
            MbdbRecord::File(domains[i % 5], "Media/DCIM/" + QByteArray::number(100 + i / 1000) +
                                                 "APPLE/IMG_" + QByteArray::number(i) + ".JPG");
        record.digest = QByteArray(20, static_cast<char>(i));
        record.size = static_cast<quint64>(i) * 1000;
        if (i % 10 == 0) {
            record.properties = {{QByteArray("com.apple.assetsd.UUID"), QByteArray(16, 'u')}};
        }
        writer.Add(record);
    }
    return writer.Bytes();
}

size_t HeapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_ReadManifest100k(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Manifest.mbdb");
    const QByteArray bytes = RealisticManifest();
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    const FileItem item = *FileItem::FromPath(path);
    size_t intExtra = 0;
    for (auto _ : state) {
        const size_t intBefore = HeapInUse();
        ClsMbdb mbdb(&item);
        intExtra = HeapInUse() - intBefore;
        if (mbdb.clsData.size() != kRecords) {
            state.SkipWithError("wrong record count");
        }
        benchmark::DoNotOptimize(mbdb.clsData.data());
    }
    state.counters["file_MiB"] = static_cast<double>(bytes.size()) / (1024 * 1024);
    state.counters["extra_heap_x_file"] =
        static_cast<double>(intExtra) / static_cast<double>(bytes.size());
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Walking every record's domain and path, as the counts and exports do.
void BM_WalkDomainAndPath100k(benchmark::State& state)
{
    const ClsMbdb mbdb(RealisticManifest());
    for (auto _ : state) {
        qsizetype intTotal = 0;
        for (const ClsData& record : mbdb.clsData) {
            intTotal += record.strDomain().size() + record.strPath().size();
        }
        benchmark::DoNotOptimize(intTotal);
    }
}

}  // namespace

BENCHMARK(BM_ReadManifest100k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkDomainAndPath100k)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
