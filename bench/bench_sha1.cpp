// SHA-1 of many short names and of one large buffer, with sha1sum of the same bytes for comparison.
#include <benchmark/benchmark.h>

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "manifest/BackupFileName.h"
#include "manifest/SHA1.h"

namespace {

// 268,435,456 bytes; the throughput benchmarks multiply their iterations by it.
constexpr qsizetype kLarge = 256 * 1024 * 1024;

// Filled once, on the first call, and kept until the program ends. Callers fetch it before their
// timed loop, or the first run would also measure the fill.
const QByteArray& LargeBuffer()
{
    static const QByteArray bytes = [] {
        QByteArray data(kLarge, Qt::Uninitialized);
        quint32 state = 1;
        for (qsizetype i = 0; i < kLarge; ++i) {
            // Unsigned arithmetic wraps modulo 2^32, so the bytes are the same in every run. The
            // top byte is taken because the low bits of such a generator repeat quickly. From
            // state 1 the first step gives 1015568748, whose top byte is 60.
            state = state * 1664525u + 1013904223u;
            data[i] = static_cast<char>(state >> 24);
        }
        return data;
    }();
    return bytes;
}

void BM_Sha1ShortNames(benchmark::State& state)
{
    // 60 bytes: a domain, "-" and a camera-roll path.
    QList<QByteArray> names;
    for (int i = 0; i < 1000; ++i) {
        QByteArray name =
            "CameraRollDomain-Media/DCIM/100APPLE/IMG_" + QByteArray::number(100000 + i);
        // The prefix of 41 bytes and six digits make 47, so 13 "x" are added. With SHA-1's
        // padding, 60 bytes take two 64-byte blocks.
        name = name.leftJustified(60, 'x');
        names.append(name);
    }
    for (auto _ : state) {
        for (const QByteArray& name : names) {
            // Keeps the compiler from dropping a digest that nobody reads.
            benchmark::DoNotOptimize(SHA1::Hash(name));
        }
    }
    state.SetItemsProcessed(state.iterations() * names.size());
}

void BM_BackupFileNames(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            benchmark::DoNotOptimize(
                fncBackupFileName(QByteArrayView("CameraRollDomain"),
                                  QByteArrayView("Media/DCIM/100APPLE/IMG_0001.JPG")));
        }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

void BM_Sha1Large(benchmark::State& state)
{
    const QByteArray& bytes = LargeBuffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(SHA1::Hash(bytes));
    }
    state.SetBytesProcessed(state.iterations() * kLarge);
}

void BM_QtSha1Large(benchmark::State& state)
{
    // The same buffer as in BM_Sha1Large, so the two rates compare directly.
    const QByteArray& bytes = LargeBuffer();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
    }
    state.SetBytesProcessed(state.iterations() * kLarge);
}

// sha1sum reading the same bytes from a file in the page cache; the time is the whole process.
void BM_Sha1sumLarge(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/large");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(LargeBuffer());
    // Closing flushes QFile's buffer, so sha1sum finds the whole file.
    file.close();
    const QByteArray expected =
        QCryptographicHash::hash(LargeBuffer(), QCryptographicHash::Sha1).toHex();
    for (auto _ : state) {
        QProcess process;
        process.start(QStringLiteral("sha1sum"), {path});
        process.waitForFinished(-1);
        // sha1sum prints the lower-case hex digest before the path, hence the prefix test; empty
        // output fails it too.
        if (!process.readAllStandardOutput().startsWith(expected)) {
            state.SkipWithError("sha1sum failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * kLarge);
}

}  // namespace

BENCHMARK(BM_Sha1ShortNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BackupFileNames)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sha1Large)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_QtSha1Large)->Unit(benchmark::kMillisecond)->MinTime(2);
// The hashing runs in a child process, which this process's CPU time would miss, so wall-clock
// time is used.
BENCHMARK(BM_Sha1sumLarge)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_MAIN();
