// The message pages with files, on disk:
//  - the received MMS export of 2,000 messages with one picture of 100 KiB each, once against a
//    manifest of 10,000 records and once against one of 100,000, and "cp -r" of the same profile
//    folder (the 2,000 stored files and the messages database), in one run. The counters give the
//    mean times, the ratio of the two exports (the manifest index at work: the cost of a lookup
//    does not grow with the manifest) and the ratio of each export to cp;
//  - the received iMessage export of 100,000 messages without attachments against the sqlite3
//    command-line tool running the same query into a file with its own -html output, in the
//    system's temporary folder and in memory (/dev/shm) when there is one;
//  - the received iMessage export of 100,000 messages each with an attachment, whose lookup runs
//    once per message: the most work on a database that any export of a real backup does. It
//    gives the share of its connection's work budget that the export used.
// After the runs the medians and their ratios, and the shares of the work budgets, are printed.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "ExportBench.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MmsExport.h"
#include "support/BackupBuilder.h"
#include "support/FakeExportHost.h"
#include "support/MbdbWriter.h"

namespace {

constexpr int kMms = 2000;
constexpr qsizetype kPictureBytes = 100 * 1024;
constexpr int kSmallManifest = 10000;
constexpr int kLargeManifest = 100000;
constexpr int kIMessages = 100000;

// 2,000 received MMS, each with one picture.
const char* const kMmsMessages =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
    "INSERT INTO message (ROWID, guid, text, service, is_from_me, handle_id, date)"
    "  SELECT i, 'g' || i, 'Picture number ' || i, 'SMS', 0, 1 + i % 200, 340000000 + i * 60"
    "  FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
    "INSERT INTO attachment (ROWID, guid, filename, mime_type)"
    "  SELECT i, 'a' || i, printf('~/Library/SMS/Attachments/%02x/%02d/IMG_%04d.JPG', i % 256,"
    "  i % 100, i), 'image/jpeg' FROM n;"
    "INSERT INTO message_attachment_join SELECT ROWID, ROWID FROM message;";

// 100,000 received iMessages without attachments, a text of a few words (now and then with "&",
// "<" or a quote), one a minute.
const char* const kIMessageMessages =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO message (guid, text, service, is_from_me, handle_id, date)"
    "  SELECT printf('%08X-0000-4000-8000-%012d', i, i),"
    "  CASE WHEN i % 10 = 0 THEN 'Fish & chips at <8>, \"ok\"? ' || i"
    "  ELSE 'Message number ' || i || ', a few words of text as people write them' END,"
    "  'iMessage', 0, 1 + i % 200, 340000000 + i * 60 FROM n;";

// An attachment for each of the messages of kIMessageMessages.
const char* const kIMessageAttachments =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO attachment (ROWID, guid, filename, mime_type)"
    "  SELECT i, 'a' || i, printf('~/Library/SMS/Attachments/%02x/%02d/IMG_%06d.JPG', i % 256,"
    "  i % 100, i), 'image/jpeg' FROM n;"
    "INSERT INTO message_attachment_join SELECT ROWID, ROWID FROM message;";

const QString kIMessageQuery = QStringLiteral(
    "select message.ROWID, message.date, message.text, handle.id from message left join handle "
    "on message.handle_id = handle.ROWID where message.service = 'iMessage' and is_from_me = 0");

QByteArray PicturePath(int i)
{
    return QString::asprintf("Library/SMS/Attachments/%02x/%02d/IMG_%04d.JPG", i % 256, i % 100, i)
        .toUtf8();
}

// A manifest of intRecords records: the kMms pictures spread among records of the same domain
// and area and of other domains, none of which the export looks for.
ClsMbdb MmsManifest(int intRecords)
{
    MbdbWriter writer;
    const int intEvery = intRecords / kMms;
    int intPicture = 1;
    for (int r = 0; r < intRecords; ++r) {
        if (r % intEvery == intEvery - 1 && intPicture <= kMms) {
            writer.Add(MbdbRecord::File("MediaDomain", PicturePath(intPicture++)));
        } else if (r % 2 == 0) {
            writer.Add(MbdbRecord::File(
                "MediaDomain", QString::asprintf("Library/SMS/Attachments/%02x/%02d/other_%06d.jpg",
                                                 r % 256, r % 100, r)
                                   .toUtf8()));
        } else {
            writer.Add(MbdbRecord::File(
                "HomeDomain", QString::asprintf("Library/Caches/file_%06d.plist", r).toUtf8()));
        }
    }
    return ClsMbdb(writer.Bytes());
}

struct MmsFixture
{
    BackupBuilder objBackup;
    QString strProfile;
    ClsMbdb objSmall;
    ClsMbdb objLarge;
};

// The profile, made once: the messages database and the kMms stored pictures.
const MmsFixture& MmsProfile()
{
    static MmsFixture objFixture;
    static const bool blnMade = [] {
        ProfileBuilder& profile = objFixture.objBackup.AddProfile(QStringLiteral("profile"));
        profile.AddDatabase(
            BackupDatabases::kMessages,
            QString::fromUtf8(ExportBench::kMessageTables) + QString::fromUtf8(kMmsMessages));
        QByteArray bytPicture(kPictureBytes, '\0');
        for (qsizetype i = 0; i < bytPicture.size(); ++i) {
            bytPicture[i] = static_cast<char>((i * 131 + i / 977) & 0xFF);
        }
        for (int i = 1; i <= kMms; ++i) {
            const QByteArray bytNumber = QByteArray::number(i);
            bytPicture.replace(0, bytNumber.size(), bytNumber);
            profile.WriteFile(ProfileBuilder::StoredName("MediaDomain", PicturePath(i)),
                              bytPicture);
        }
        objFixture.strProfile = profile.Path();
        objFixture.objSmall = MmsManifest(kSmallManifest);
        objFixture.objLarge = MmsManifest(kLargeManifest);
        return true;
    }();
    Q_UNUSED(blnMade);
    return objFixture;
}

// One export into strFolder; its time, or -1 when it failed or did not copy every picture.
double MmsExportSeconds(FakeExportHost& host, const QString& strFolder)
{
    QElapsedTimer timer;
    timer.start();
    const bool blnExported =
        ExportBench::RunExport(host, Export::fncSaveMMSReceived, {}, strFolder, kMms);
    const double dblSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const bool blnAll =
        blnExported &&
        QDir(strFolder + QStringLiteral("/MMS_Received_Data")).entryList(QDir::Files).size() ==
            kMms;
    return blnAll ? dblSeconds : -1.0;
}

// The export with the large manifest is the one against cp (export_ms, cp_ms, ratio); the one
// with the small manifest gives export_10k_ms and the further ratios.
void BM_MmsExportManifestSizesAndCp(benchmark::State& state)
{
    const MmsFixture& fixture = MmsProfile();
    intOSVersionMajor = 6;
    blnBackupEncrypted = false;
    FakeExportHost hostSmall;
    hostSmall.objProfile = ClsBackupProfile(QStringLiteral("x"), fixture.strProfile);
    hostSmall.strDeviceName = QStringLiteral("Phone");
    hostSmall.dtnCounts.insert(CountKind::MMSReceived, QString::number(kMms));
    FakeExportHost hostLarge = hostSmall;
    hostSmall.objManifest = fixture.objSmall;
    hostLarge.objManifest = fixture.objLarge;
    QTemporaryDir objOut(fixture.objBackup.TempPath() + QStringLiteral("out-XXXXXX"));
    const QString strSmall = objOut.path() + QStringLiteral("/small");
    const QString strLarge = objOut.path() + QStringLiteral("/large");
    const QString strCp = objOut.path() + QStringLiteral("/cp");

    double dblSmall = 0;
    double dblLarge = 0;
    double dblCp = 0;
    int intTurn = 0;
    for (auto _ : state) {
        for (const QString& strFolder : {strSmall, strLarge, strCp}) {
            QDir(strFolder).removeRecursively();
        }
        QDir().mkpath(strSmall);
        QDir().mkpath(strLarge);
        double dblSmallThis = 0;
        double dblLargeThis = 0;
        double dblCpThis = 0;
        ExportBench::RunInTurns(
            intTurn++, {[&] { dblSmallThis = MmsExportSeconds(hostSmall, strSmall); },
                        [&] { dblLargeThis = MmsExportSeconds(hostLarge, strLarge); },
                        [&] { dblCpThis = ExportBench::CpSeconds(fixture.strProfile, strCp); }});
        if (dblSmallThis < 0 || dblLargeThis < 0 || dblCpThis < 0) {
            state.SkipWithError(dblCpThis < 0 ? "cp failed" : "an export did not copy all");
            break;
        }
        dblSmall += dblSmallThis;
        dblLarge += dblLargeThis;
        dblCp += dblCpThis;
        state.SetIterationTime(dblLargeThis);
    }
    ExportBench::SetRatioCounters(state, dblLarge, dblCp, "cp_ms");
    const double dblIterations = static_cast<double>(state.iterations());
    if (dblIterations > 0 && dblCp > 0 && dblSmall > 0) {
        state.counters["export_10k_ms"] = dblSmall / dblIterations * 1000;
        state.counters["ratio_100k_10k"] = dblLarge / dblSmall;
        state.counters["ratio_10k_cp"] = dblSmall / dblCp;
    }
    for (const QString& strFolder : {strSmall, strLarge, strCp}) {
        QDir(strFolder).removeRecursively();
    }
}

// The window of the iMessage exports: a device of iOS 7 whose profile is in place, with
// kIMessages received iMessages.
FakeExportHost IMessageHost(const ExportBench::Place& place)
{
    intOSVersionMajor = 7;
    blnBackupEncrypted = false;
    FakeExportHost host;
    host.objProfile.emplace(QStringLiteral("Phone"), place.strProfile);
    host.strDeviceName = QStringLiteral("Phone");
    host.dtnCounts.insert(CountKind::IMessageReceived, QString::number(kIMessages));
    return host;
}

// One benchmark: the export timed against sqlite3 -html (ExportBench::TimePairs).
void IMessagePair(benchmark::State& state, bool blnOnDisk)
{
    const ExportBench::Place& place = ExportBench::SharedPlace(
        QStringLiteral("bench_mms"), blnOnDisk,
        {{QString(BackupDatabases::kMessages),
          QString::fromUtf8(ExportBench::kMessageTables) + QString::fromUtf8(kIMessageMessages)}});
    FakeExportHost host = IMessageHost(place);

    ExportBench::TimePairs(
        state,
        [&] {
            return ExportBench::RunExport(host, Export::fncSaveIMessageReceived, {},
                                          place.strOutput, kIMessages);
        },
        place.strOutput + QStringLiteral("/IMESSAGE_Received_Phone.html"),
        {QStringLiteral("-readonly"), QStringLiteral("-batch"), QStringLiteral("-html"),
         ExportBench::ImmutableUri(place.strProfile + BackupDatabases::kMessages), kIMessageQuery},
        place.strOutput + QStringLiteral("/sqlite3.html"));
}

void BM_IMessageHtmlOnDisk(benchmark::State& state)
{
    IMessagePair(state, true);
}

void BM_IMessageHtmlInMemory(benchmark::State& state)
{
    IMessagePair(state, false);
}

// The export of 100,000 iMessages with their attachments' lookups, in memory; the manifest holds
// none of the files, so nothing is copied. Its counters give the share of the work budget used.
void BM_IMessageAttachmentsWork(benchmark::State& state)
{
    const ExportBench::Place& place = ExportBench::SharedPlace(
        QStringLiteral("bench_mms_attachments"), false,
        {{QString(BackupDatabases::kMessages), QString::fromUtf8(ExportBench::kMessageTables) +
                                                   QString::fromUtf8(kIMessageMessages) +
                                                   QString::fromUtf8(kIMessageAttachments)}});
    FakeExportHost host = IMessageHost(place);
    for (auto _ : state) {
        QDir(place.strOutput).removeRecursively();
        QDir().mkpath(place.strOutput);
        QElapsedTimer timer;
        timer.start();
        const bool blnExported = ExportBench::RunExport(host, Export::fncSaveIMessageReceived, {},
                                                        place.strOutput, kIMessages);
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
        if (!blnExported) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    ExportBench::SetWorkCounters(state);
    state.counters["database_bytes"] =
        static_cast<double>(QFileInfo(place.strProfile + BackupDatabases::kMessages).size());
}

}  // namespace

BENCHMARK(BM_MmsExportManifestSizesAndCp)->Apply(ExportBench::Settings)->Iterations(2);
BENCHMARK(BM_IMessageHtmlOnDisk)->Apply(ExportBench::Settings)->Iterations(1);
BENCHMARK(BM_IMessageHtmlInMemory)->Apply(ExportBench::Settings)->Iterations(1);
BENCHMARK(BM_IMessageAttachmentsWork)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

int main(int argc, char** argv)
{
    return ExportBench::Main(
        argc, argv,
        "Medians: time of the export / of the tool doing the same work\n"
        "  (MMS: the export with a manifest of 100,000 records / cp -r of the profile folder,\n"
        "   target at most 2; ratio_100k_10k: the export with 100,000 records / with 10,000,\n"
        "   target at most 1.3; ratio_10k_cp: the export with 10,000 records / cp -r;\n"
        "   iMessage: sqlite3 -html of the same 100,000 rows into a file, target at most 2)");
}
