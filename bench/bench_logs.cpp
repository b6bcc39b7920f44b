// A messages database of about 100 MB whose newest messages, about 4 MB of pages, live only in its
// write-ahead log, as a backup holds it: its received-SMS count and its HTML export, against the
// same database with the log folded into the file (no log at all), both on disk. After the runs
// the ratio of the time with the log to the time without is printed. Also what naming a
// database costs a backup without logs: one look for the log's stored file.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "ExportBench.h"
#include "backup/BackupDatabase.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/sms/SmsExport.h"
#include "manifest/ClsMbdb.h"
#include "support/BackupBuilder.h"
#include "support/FakeExportHost.h"
#include "support/MbdbWriter.h"
#include "support/SqlFixture.h"

namespace {

constexpr int kFileMessages = 420000;
constexpr int kLogMessages = 16000;
constexpr int kMessages = kFileMessages + kLogMessages;

// Received SMS of 200 correspondents, a text of a sentence or two, one a minute from message
// intFirst on.
QString Messages(int intFirst, int intCount)
{
    return QStringLiteral(
               "WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)"
               "INSERT INTO message (guid, text, service, is_from_me, handle_id, date, account)"
               "  SELECT printf('%08X-0000-4000-8000-%012d', i, i),"
               "  'Message number ' || i || ', a sentence or two of text as people write them, "
               "now and then with a question at the end?',"
               "  'SMS', 0, 1 + i % 200, 340000000 + i * 60, 'p:+4930' || (1000000 + i % 200)"
               "  FROM n;")
        .arg(intFirst)
        .arg(intFirst + intCount - 1);
}

void Write(const QString& strPath, const QByteArray& bytContent)
{
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytContent) != bytContent.size()) {
        qFatal("cannot write %s", qPrintable(strPath));
    }
}

// The database file with its log folded in, as SQLite folds it.
QByteArray Checkpointed(const QString& strFolder, const LoggedDatabase& files)
{
    const QString strPath = strFolder + QStringLiteral("/checkpoint.db");
    Write(strPath, files.bytDatabase);
    Write(strPath + QStringLiteral("-wal"), files.bytLog);
    sqlite3* db = nullptr;
    sqlite3_open(strPath.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA journal_mode = DELETE;", nullptr,
                 nullptr, nullptr);
    sqlite3_close(db);
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot fold the log");
    }
    const QByteArray bytFolded = file.readAll();
    QFile::remove(strPath);
    QFile::remove(strPath + QStringLiteral("-wal"));
    return bytFolded;
}

// Two profiles on disk: "logged" holds the database, its log and its shared-memory file, each
// recorded in the manifest; "folded" holds the database with the log folded in.
struct Fixture
{
    QTemporaryDir objTemp{ExportBench::TempTemplate(QStringLiteral("bench_logs"), true)};
    QString strLogged;
    QString strFolded;
    QString strOutput;
    ClsMbdb objLoggedManifest;
    qint64 intDatabaseBytes = 0;
    qint64 intLogBytes = 0;
};

const Fixture& Profiles()
{
    static Fixture objFixture;
    static const bool blnMade = [] {
        const QString strRoot = objFixture.objTemp.path();
        objFixture.strLogged = strRoot + QStringLiteral("/logged/");
        objFixture.strFolded = strRoot + QStringLiteral("/folded/");
        objFixture.strOutput = strRoot + QStringLiteral("/out");
        for (const QString& strFolder :
             {objFixture.strLogged, objFixture.strFolded, objFixture.strOutput}) {
            QDir().mkpath(strFolder);
        }
        const LoggedDatabase files = fncLoggedDatabase(
            QString::fromUtf8(ExportBench::kMessageTables) + Messages(1, kFileMessages),
            {QStringLiteral("BEGIN;") + Messages(kFileMessages + 1, kLogMessages) +
             QStringLiteral("COMMIT;")});
        objFixture.intDatabaseBytes = files.bytDatabase.size();
        objFixture.intLogBytes = files.bytLog.size();

        MbdbWriter objManifest;
        for (const char* pPath :
             {"Library/SMS/sms.db", "Library/SMS/sms.db-wal", "Library/SMS/sms.db-shm"}) {
            MbdbRecord record = MbdbRecord::File("HomeDomain", pPath);
            record.size = 1;
            objManifest.Add(record);
        }
        Write(objFixture.strLogged + QStringLiteral("Manifest.mbdb"), objManifest.Bytes());
        Write(objFixture.strLogged + BackupDatabases::kMessages, files.bytDatabase);
        Write(objFixture.strLogged +
                  ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db-wal"),
              files.bytLog);
        Write(objFixture.strFolded + BackupDatabases::kMessages,
              Checkpointed(objFixture.strOutput, files));
        objFixture.objLoggedManifest = ClsMbdb(objManifest.Bytes());
        return true;
    }();
    Q_UNUSED(blnMade);
    return objFixture;
}

// Each iteration runs fncLogged, on the profile with the log, and fncFolded, on the profile with
// the log folded in, in turns (each gives its seconds, or -1 when it failed); the counters give
// both means, their ratio and the sizes of the database and its log.
void TimeLoggedAgainstFolded(benchmark::State& state, const std::function<double()>& fncLogged,
                             const std::function<double()>& fncFolded)
{
    ExportBench::TimeTwoInTurns(state, fncLogged, fncFolded, "folded_ms",
                                "a count or an export failed");
    state.counters["database_mb"] = static_cast<double>(Profiles().intDatabaseBytes) / 1e6;
    state.counters["log_mb"] = static_cast<double>(Profiles().intLogBytes) / 1e6;
}

// The seconds fncRun took, or -1 when it failed.
double Seconds(const std::function<bool()>& fncRun)
{
    QElapsedTimer objTimer;
    objTimer.start();
    return fncRun() ? static_cast<double>(objTimer.nsecsElapsed()) / 1e9 : -1.0;
}

void BM_CountWithLog(benchmark::State& state)
{
    const Fixture& objFixture = Profiles();
    const auto Count = [](const QString& strProfile, const ClsMbdb& objManifest) {
        return Seconds([&] {
            return fncDataSMSReceivedTotal(strProfile, objManifest, 6) == quint32{kMessages};
        });
    };
    TimeLoggedAgainstFolded(
        state, [&] { return Count(objFixture.strLogged, objFixture.objLoggedManifest); },
        [&] { return Count(objFixture.strFolded, ClsMbdb()); });
}

void BM_SmsHtmlWithLog(benchmark::State& state)
{
    const Fixture& objFixture = Profiles();
    intOSVersionMajor = 6;
    blnBackupEncrypted = false;
    FakeExportHost objLogged;
    objLogged.objProfile.emplace(QStringLiteral("Phone"), objFixture.strLogged);
    objLogged.objManifest = objFixture.objLoggedManifest;
    objLogged.strDeviceName = QStringLiteral("Phone");
    objLogged.dtnCounts.insert(CountKind::SMSReceived, QString::number(kMessages));
    FakeExportHost objFolded = objLogged;
    objFolded.objProfile.emplace(QStringLiteral("Phone"), objFixture.strFolded);
    objFolded.objManifest = ClsMbdb();
    const QString strFile = objFixture.strOutput + QStringLiteral("/SMS_Received_Phone.html");
    const auto RunHtml = [&strFile, &objFixture](FakeExportHost& objHost) {
        QFile::remove(strFile);
        return Seconds([&] {
            return ExportBench::RunExport(objHost, Export::fncSaveSMSReceived,
                                          QStringLiteral("HTML"), objFixture.strOutput, kMessages);
        });
    };
    TimeLoggedAgainstFolded(
        state, [&] { return RunHtml(objLogged); }, [&] { return RunHtml(objFolded); });
    QFile::remove(strFile);
}

// What a database of a backup without logs costs to name, the manifest of 100,000 records aside:
// it is never searched, as the log's stored file is not there.
void BM_NamingWithoutLog(benchmark::State& state)
{
    const Fixture& objFixture = Profiles();
    MbdbWriter objWriter;
    for (int i = 0; i < 100000; ++i) {
        objWriter.Add(MbdbRecord::File(
            "CameraRollDomain", "Media/DCIM/100APPLE/IMG_" + QByteArray::number(i) + ".JPG"));
    }
    const ClsMbdb objManifest(objWriter.Bytes());
    for (auto _ : state) {
        SqlDatabase objDatabase;
        fncSetBackupDatabase(objDatabase, objFixture.strFolded, BackupDatabases::kMessages,
                             objManifest);
        if (objDatabase.LogFile().has_value()) {
            state.SkipWithError("a log was found");
            return;
        }
    }
}

void Settings(benchmark::internal::Benchmark* pBenchmark)
{
    pBenchmark->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true);
}

}  // namespace

BENCHMARK(BM_CountWithLog)->Apply(Settings);
BENCHMARK(BM_SmsHtmlWithLog)->Apply(Settings);
BENCHMARK(BM_NamingWithoutLog)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    return ExportBench::Main(
        argc, argv,
        "Medians: time with the log / with the log folded into the file (target: at most 1.5)");
}
