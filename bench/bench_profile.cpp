// Opening a backup folder as the main window does at start-up: the folder scan, the parse of its
// one profile (property lists, the twelve counts, the manifest) and the photo and video counts.
// The profile holds a manifest of 100,000 records and a messages database of 100,000 messages.
// Also the same with a hostile messages database, whose "message" is a view over a query without
// end: how long the window is busy before every count has given up, with the budget of work the
// application uses.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QProgressBar>
#include <QTemporaryDir>

#include "app/WdwMain.h"
#include "support/BackupBuilder.h"
#include "support/MbdbWriter.h"

namespace {

constexpr int kRecords = 100000;

// Records shaped like those of a real backup: a few domains, camera-roll photos and videos among
// application files.
QByteArray Manifest()
{
    const QByteArray domains[] = {"CameraRollDomain", "MediaDomain", "HomeDomain",
                                  "AppDomain-com.example.app", "KeychainDomain"};
    const QByteArray extensions[] = {".JPG", ".MOV", ".png", ".plist", ".sqlite"};
    MbdbWriter writer;
    for (int i = 0; i < kRecords; ++i) {
        MbdbRecord record = MbdbRecord::File(
            domains[i % 5], "Media/DCIM/" + QByteArray::number(100 + i / 1000) + "APPLE/IMG_" +
                                QByteArray::number(i) + extensions[(i / 5) % 5]);
        record.digest = QByteArray(20, static_cast<char>(i));
        record.size = static_cast<quint64>(i) * 1000;
        writer.Add(record);
    }
    return writer.Bytes();
}

const char* const kMessages =
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL,"
    "  text TEXT, service TEXT, handle_id INTEGER DEFAULT 0, subject TEXT,"
    "  date INTEGER, is_from_me INTEGER DEFAULT 0, account TEXT);"
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID),"
    "  attachment_id INTEGER, UNIQUE(message_id, attachment_id));"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO message (guid, text, service, is_from_me, subject, handle_id, date, account)"
    "  SELECT printf('%08X-0000-4000-8000-%012d', i, i),"
    "  'Message number ' || i || ', a few words of text as people write them',"
    "  CASE WHEN i % 3 = 0 THEN 'iMessage' ELSE 'SMS' END, i % 2,"
    "  CASE WHEN i % 50 = 7 THEN 'Subject' END, i % 200, 380000000 + i * 60,"
    "  'e:someone@example.com' FROM n;"
    "INSERT INTO message_attachment_join SELECT ROWID, ROWID FROM message WHERE ROWID % 20 < 2;";

// The backup folder, made once: one profile as a device of version 6 writes it.
BackupBuilder& Backup()
{
    static BackupBuilder objBackup;
    static const bool blnMade = [] {
        ProfileBuilder& profile =
            objBackup.AddStandardProfile(QStringLiteral("0123456789abcdef"), QStringLiteral("Ana"));
        profile.WriteFile(QStringLiteral("Manifest.mbdb"), Manifest());
        profile.AddDatabase(ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db"),
                            QString::fromUtf8(kMessages));
        return true;
    }();
    Q_UNUSED(blnMade);
    return objBackup;
}

// A backup folder whose one profile has a messages database of a few KiB that never ends.
BackupBuilder& HostileBackup()
{
    static BackupBuilder objBackup;
    static const bool blnMade = [] {
        objBackup.AddStandardProfile(QStringLiteral("0123456789abcdef"), QStringLiteral("Ana"))
            .AddDatabase(
                ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db"),
                QStringLiteral("CREATE TABLE message_attachment_join (message_id INTEGER,"
                               "  attachment_id INTEGER);"
                               "CREATE VIEW message AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
                               "  SELECT i + 1 FROM n WHERE i < 1000000000000) SELECT i AS ROWID,"
                               "  'x' AS text, 2 + i % 2 AS flags, CASE WHEN i % 3 = 0 THEN"
                               "  'iMessage' ELSE 'SMS' END AS service, i % 2 AS is_from_me,"
                               "  NULL AS subject FROM n;"));
        return true;
    }();
    Q_UNUSED(blnMade);
    return objBackup;
}

void BM_OpenHostileBackupFolder(benchmark::State& state)
{
    const QString strPath = HostileBackup().Path();
    WdwMain window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.fncParseBackupFolder(strPath);
        if (window.lblSMSReceived()->text() != QStringLiteral("-") ||
            window.lblIMessageSent()->text() != QStringLiteral("-")) {
            state.SkipWithError("a message count was not given up");
        }
    }
}

void BM_OpenBackupFolder(benchmark::State& state)
{
    const QString strPath = Backup().Path();
    WdwMain window;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.fncParseBackupFolder(strPath);
        if (window.clsMbdb.clsData.size() != kRecords ||
            window.lblSMSReceived()->text() == QStringLiteral("0")) {
            state.SkipWithError("the profile was not read");
        }
    }
    state.counters["photos"] = window.lblPhotos()->text().toDouble();
    state.counters["videos"] = window.lblVideos()->text().toDouble();
    state.counters["sms_received"] = window.lblSMSReceived()->text().toDouble();
}

BENCHMARK(BM_OpenBackupFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenHostileBackupFolder)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir objHome;  // no backup folder in it: showing the window schedules no scan
    qputenv("HOME", objHome.path().toUtf8());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
