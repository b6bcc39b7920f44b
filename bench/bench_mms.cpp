// The message pages with files, on disk:
//  - the received MMS export of 2,000 messages with one picture of 100 KiB each, once against a
//    manifest of 10,000 records and once against one of 100,000, and "cp -r" of the same profile
//    folder (the 2,000 stored files and the messages database), in one run. The counters give the
//    mean times, the ratio of the two exports (the manifest index at work: the cost of a lookup
//    does not grow with the manifest) and the ratio of each export to cp;
//  - the received iMessage export of 100,000 messages without attachments against the sqlite3
//    command-line tool running the same query into a file with its own -html output, in the
//    system's temporary folder and in memory (/dev/shm) when there is one.
// After the runs the medians and their ratios are printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MmsExport.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"
#include "support/FakeExportHost.h"
#include "support/MbdbWriter.h"
#include "support/SqlFixture.h"

namespace {

constexpr int kMms = 2000;
constexpr qsizetype kPictureBytes = 100 * 1024;
constexpr int kSmallManifest = 10000;
constexpr int kLargeManifest = 100000;
constexpr int kIMessages = 100000;

const char* const kTables =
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
        profile.AddDatabase(BackupDatabases::kMessages,
                            QString::fromUtf8(kTables) + QString::fromUtf8(kMmsMessages));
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

// One export into strFolder; its time, or -1 when it did not copy every picture.
double MmsExportSeconds(FakeExportHost& host, const QString& strFolder)
{
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(strFolder);
    host.objBanner.reset();
    QElapsedTimer timer;
    timer.start();
    Export::fncSaveMMSReceived(host);
    const double dblSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const bool blnAll =
        QDir(strFolder + QStringLiteral("/MMS_Received_Data")).entryList(QDir::Files).size() ==
            kMms &&
        host.objBanner.has_value();
    return blnAll ? dblSeconds : -1.0;
}

double CpSeconds(const QString& strFrom, const QString& strTo)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("cp"), {QStringLiteral("-r"), strFrom, strTo});
    process.waitForFinished(-1);
    const double dblSeconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? dblSeconds
                                                                                   : -1.0;
}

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
        // Each of the three goes first, second and third in turn.
        double dblTimes[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            ::sync();
            const int intWhich = (intTurn + k) % 3;
            if (intWhich == 0) {
                dblTimes[0] = MmsExportSeconds(hostSmall, strSmall);
            } else if (intWhich == 1) {
                dblTimes[1] = MmsExportSeconds(hostLarge, strLarge);
            } else {
                dblTimes[2] = CpSeconds(fixture.strProfile, strCp);
            }
        }
        ++intTurn;
        if (dblTimes[0] < 0 || dblTimes[1] < 0 || dblTimes[2] < 0) {
            state.SkipWithError(dblTimes[2] < 0 ? "cp failed" : "an export did not copy all");
            break;
        }
        dblSmall += dblTimes[0];
        dblLarge += dblTimes[1];
        dblCp += dblTimes[2];
        state.SetIterationTime(dblTimes[1]);
    }
    const double dblIterations = static_cast<double>(state.iterations());
    if (dblIterations > 0 && dblCp > 0 && dblSmall > 0) {
        state.counters["export_10k_ms"] = dblSmall / dblIterations * 1000;
        state.counters["export_100k_ms"] = dblLarge / dblIterations * 1000;
        state.counters["cp_ms"] = dblCp / dblIterations * 1000;
        state.counters["ratio_100k_10k"] = dblLarge / dblSmall;
        state.counters["ratio_100k_cp"] = dblLarge / dblCp;
        state.counters["ratio_10k_cp"] = dblSmall / dblCp;
    }
    for (const QString& strFolder : {strSmall, strLarge, strCp}) {
        QDir(strFolder).removeRecursively();
    }
}

// The iMessage profile in a folder made from strTemplate.
struct IMessageFixture
{
    explicit IMessageFixture(const QString& strTemplate) : objTemp(strTemplate)
    {
        strProfile = objTemp.path() + QStringLiteral("/profile/");
        strOutput = objTemp.path() + QStringLiteral("/out");
        QDir().mkpath(strProfile);
        QDir().mkpath(strOutput);
        const Status status =
            fncCreateDatabase(strProfile + BackupDatabases::kMessages,
                              QString::fromUtf8(kTables) + QString::fromUtf8(kIMessageMessages));
        if (!status.ok()) {
            qFatal("cannot create the messages database: %s", qPrintable(status.message()));
        }
    }

    QTemporaryDir objTemp;
    QString strProfile;
    QString strOutput;
};

QString ImmutableUri(const QString& strPath)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")) +
           QStringLiteral("?immutable=1");
}

void IMessagePair(benchmark::State& state, const QString& strTemplate)
{
    const IMessageFixture fixture(strTemplate);
    const QString strFile = fixture.strOutput + QStringLiteral("/IMESSAGE_Received_Phone.html");
    const QString strCliFile = fixture.strOutput + QStringLiteral("/sqlite3.html");
    intOSVersionMajor = 7;
    blnBackupEncrypted = false;
    FakeExportHost host;
    host.objProfile.emplace(QStringLiteral("Phone"), fixture.strProfile);
    host.strDeviceName = QStringLiteral("Phone");
    host.dtnCounts.insert(CountKind::IMessageReceived, QString::number(kIMessages));

    qint64 intExportNs = 0;
    qint64 intCliNs = 0;
    for (auto _ : state) {
        QFile::remove(strFile);
        host.clsProgressValues.clear();
        host.objBanner.reset();
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(fixture.strOutput);
        QElapsedTimer timer;
        timer.start();
        Export::fncSaveIMessageReceived(host);
        const qint64 intExport = timer.nsecsElapsed();
        timer.restart();
        QProcess process;
        process.setStandardOutputFile(strCliFile, QIODevice::Truncate);
        process.start(
            QStringLiteral("sqlite3"),
            {QStringLiteral("-readonly"), QStringLiteral("-batch"), QStringLiteral("-html"),
             ImmutableUri(fixture.strProfile + BackupDatabases::kMessages), kIMessageQuery});
        process.waitForFinished(-1);
        const qint64 intCli = timer.nsecsElapsed();
        if (host.clsProgressValues.size() != kIMessages + 1 || !host.objBanner.has_value() ||
            process.exitCode() != 0) {
            state.SkipWithError("the export or sqlite3 failed");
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
}

void BM_IMessageHtmlOnDisk(benchmark::State& state)
{
    IMessagePair(state, QDir::tempPath() + QStringLiteral("/bench_mms-XXXXXX"));
}

void BM_IMessageHtmlInMemory(benchmark::State& state)
{
    const QFileInfo objShm(QStringLiteral("/dev/shm"));
    if (!objShm.isDir() || !objShm.isWritable()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    IMessagePair(state, QStringLiteral("/dev/shm/bench_mms-XXXXXX"));
}

// Keeps the median counters of every benchmark for the summary printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& clsRuns) override
    {
        ConsoleReporter::ReportRuns(clsRuns);
        for (const Run& run : clsRuns) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median" ||
                run.error_occurred) {
                continue;
            }
            std::string strLine = run.run_name.function_name.substr(3) + ":";
            for (const auto& [strName, counter] : run.counters) {
                char chrValue[64];
                std::snprintf(chrValue, sizeof chrValue, " %s=%.2f", strName.c_str(),
                              counter.value);
                strLine += chrValue;
            }
            clsLines.push_back(strLine);
        }
    }

    void PrintRatios() const
    {
        std::printf(
            "\nMedians (targets: ratio_100k_10k at most 1.3, export / cp at most 2, iMessage "
            "export / sqlite3 at most 2)\n");
        for (const std::string& strLine : clsLines) {
            std::printf("  %s\n", strLine.c_str());
        }
    }

  private:
    std::vector<std::string> clsLines;
};

}  // namespace

BENCHMARK(BM_MmsExportManifestSizesAndCp)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_IMessageHtmlOnDisk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_IMessageHtmlInMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // Local times in a zone with summer time, as on a user's machine.
    setenv("TZ", "Europe/Berlin", 1);
    tzset();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter objReporter;
    benchmark::RunSpecifiedBenchmarks(&objReporter);
    objReporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
