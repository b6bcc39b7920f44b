// The photo export of a profile holding 2,000 photos of 1 MiB each, against "cp -r" of the same
// profile folder in the same run. Each iteration copies both ways into fresh folders, taking turns
// at going first, after the file system has written out what the last one left (neither is timed).
// The counters give the mean time of each and their ratio (export ÷ cp).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "ExportBench.h"
#include "export/media/MediaExport.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"
#include "support/FakeExportHost.h"

namespace {

constexpr int kPhotos = 2000;
constexpr qsizetype kPhotoBytes = 1024 * 1024;

struct Fixture
{
    BackupBuilder objBackup;
    QString strProfile;
};

// The profile, made once: records and stored files of kPhotos photos, each of its own bytes.
const Fixture& Profile()
{
    static Fixture objFixture;
    static const bool blnMade = [] {
        ProfileBuilder& profile =
            objFixture.objBackup.AddStandardProfile(QStringLiteral("profile"), QStringLiteral("x"));
        QByteArray bytPhoto(kPhotoBytes, '\0');
        for (qsizetype i = 0; i < bytPhoto.size(); ++i) {
            bytPhoto[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
        }
        for (int i = 0; i < kPhotos; ++i) {
            const QByteArray bytNumber = QByteArray::number(i).rightJustified(4, '0');
            bytPhoto.replace(0, bytNumber.size(), bytNumber);
            profile.AddFile(
                "CameraRollDomain",
                QByteArray("Media/DCIM/1" + bytNumber.left(2) + "APPLE/IMG_" + bytNumber + ".JPG"),
                bytPhoto);
        }
        objFixture.strProfile = profile.Path();
        return true;
    }();
    Q_UNUSED(blnMade);
    return objFixture;
}

double ExportSeconds(FakeExportHost& host, const QString& strFolder)
{
    host.objBanner.reset();
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(strFolder);
    QElapsedTimer timer;
    timer.start();
    Export::fncSavePhotos(host);
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

void BM_PhotoExportAgainstCp(benchmark::State& state)
{
    const Fixture& fixture = Profile();
    FakeExportHost host;
    host.objProfile = ClsBackupProfile(QStringLiteral("x"), fixture.strProfile);
    const FileItem manifest =
        *FileItem::FromPath(fixture.strProfile + QStringLiteral("Manifest.mbdb"));
    host.objManifest = ClsMbdb(&manifest);
    host.dtnCounts.insert(CountKind::Photos, QString::number(kPhotos));
    QTemporaryDir objOut(fixture.objBackup.TempPath() + QStringLiteral("out-XXXXXX"));
    const QString strExport = objOut.path() + QStringLiteral("/export");
    const QString strCp = objOut.path() + QStringLiteral("/cp");

    ExportBench::TimeAgainstCp(
        state, [&] { return ExportSeconds(host, strExport); }, strExport, fixture.strProfile, strCp,
        [&]() -> const char* {
            return QDir(strExport).entryList(QDir::Files | QDir::Hidden).size() != kPhotos ||
                           host.objBanner == std::nullopt
                       ? "the export did not copy every photo"
                       : nullptr;
        });
    state.SetBytesProcessed(state.iterations() * kPhotos * kPhotoBytes);
}

}  // namespace

BENCHMARK(BM_PhotoExportAgainstCp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK_MAIN();
