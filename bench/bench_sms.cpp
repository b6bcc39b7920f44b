// The SMS export of 100,000 received messages into an HTML page and a CSV file, in the old and in
// the new messages schema, against the sqlite3 command-line tool running the same query into a
// file with its own -html and -csv output. After the runs the ratio of each export's time to the
// tool's is printed.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>

#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/sms/SmsExport.h"
#include "platform/ScriptedDialogs.h"
#include "support/FakeExportHost.h"
#include "support/SqlFixture.h"

namespace {

constexpr int kMessages = 100000;

// Received SMS as a device keeps them: 200 correspondents, a text of a few words (now and then
// with "&", "<" or a quote), one message a minute.
const char* const kNewMessages =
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
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID),"
    "  attachment_id INTEGER, UNIQUE(message_id, attachment_id));"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
    "INSERT INTO handle (ROWID, id, service) SELECT i, '+4930' || (1000000 + i), 'SMS' FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO message (guid, text, service, is_from_me, handle_id, date, account)"
    "  SELECT printf('%08X-0000-4000-8000-%012d', i, i),"
    "  CASE WHEN i % 10 = 0 THEN 'Fish & chips at <8>, \"ok\"? ' || i"
    "  ELSE 'Message number ' || i || ', a few words of text as people write them' END,"
    "  'SMS', 0, 1 + i % 200, 340000000 + i * 60, 'p:+4930' || (1000000 + i % 200) FROM n;";

const char* const kOldMessages =
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER,"
    "  text TEXT, flags INTEGER, replace INTEGER, svc_center TEXT, group_id INTEGER,"
    "  association_id INTEGER, height INTEGER, UIFlags INTEGER, version INTEGER,"
    "  subject TEXT, country TEXT, headers BLOB, recipients BLOB, read INTEGER);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO message (address, date, text, flags, group_id, read)"
    "  SELECT '+4930' || (1000000 + i % 200), 1300000000 + i * 60,"
    "  CASE WHEN i % 10 = 0 THEN 'Fish & chips at <8>, \"ok\"? ' || i"
    "  ELSE 'Message number ' || i || ', a few words of text as people write them' END,"
    "  2, i % 200, 1 FROM n;";

// The export's queries for received SMS.
const QString kNewQuery = QStringLiteral(
    "select message.date, message.text, handle.id from message, handle where message.service = "
    "'SMS' and is_from_me = 0 and (subject is null and message.ROWID not in (select message_id "
    "from message_attachment_join)) and message.handle_id = handle.ROWID");
const QString kOldQuery = QStringLiteral("select * from message where text != \"\" and flags = 2");

struct Fixture
{
    QTemporaryDir objTemp;
    QString strOldProfile;
    QString strNewProfile;
    QString strOutput;  // the folder the exports write into
};

const Fixture& Profiles()
{
    static Fixture objFixture;
    static const bool blnMade = [] {
        objFixture.strOldProfile = objFixture.objTemp.path() + QStringLiteral("/old/");
        objFixture.strNewProfile = objFixture.objTemp.path() + QStringLiteral("/new/");
        objFixture.strOutput = objFixture.objTemp.path() + QStringLiteral("/out");
        QDir().mkpath(objFixture.strOutput);
        for (const auto& [strProfile, pSql] : {std::pair{objFixture.strOldProfile, kOldMessages},
                                               std::pair{objFixture.strNewProfile, kNewMessages}}) {
            QDir().mkpath(strProfile);
            const Status status =
                fncCreateDatabase(strProfile + BackupDatabases::kMessages, QString::fromUtf8(pSql));
            if (!status.ok()) {
                qFatal("cannot create the messages database: %s", qPrintable(status.message()));
            }
        }
        return true;
    }();
    Q_UNUSED(blnMade);
    return objFixture;
}

void Export(benchmark::State& state, qint32 intOSMajor, const QString& strFormat)
{
    const Fixture& objFixture = Profiles();
    const QString strProfile = intOSMajor < 6 ? objFixture.strOldProfile : objFixture.strNewProfile;
    const QString strFile =
        objFixture.strOutput + QStringLiteral("/SMS_Received_Phone.") + strFormat.toLower();
    intOSVersionMajor = intOSMajor;
    blnBackupEncrypted = false;
    FakeExportHost objHost;
    objHost.objProfile.emplace(QStringLiteral("Phone"), strProfile);
    objHost.strDeviceName = QStringLiteral("Phone");
    objHost.dtnCounts.insert(CountKind::SMSReceived, QString::number(kMessages));
    qint64 intBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(strFile);
        objHost.clsProgressValues.clear();
        state.ResumeTiming();
        ScriptedDialogs objDialogs;
        objDialogs.AnswerMenu(strFormat);
        objDialogs.AnswerFolder(objFixture.strOutput);
        Export::fncSaveSMSReceived(objHost);
        if (objHost.clsProgressValues.size() != kMessages + 1 || objDialogs.intUnanswered != 0) {
            state.SkipWithError("the export did not write every message");
            break;
        }
        intBytes = QFileInfo(strFile).size();
    }
    state.counters["bytes"] = static_cast<double>(intBytes);
}

QString ImmutableUri(const QString& strPath)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")) +
           QStringLiteral("?immutable=1");
}

// One sqlite3 process writing the query's rows into a file in its own HTML or CSV mode.
void Cli(benchmark::State& state, qint32 intOSMajor, const QString& strMode)
{
    const Fixture& objFixture = Profiles();
    const QString strProfile = intOSMajor < 6 ? objFixture.strOldProfile : objFixture.strNewProfile;
    const QString strFile = objFixture.strOutput + QStringLiteral("/cli") + strMode;
    const QStringList clsArguments = {QStringLiteral("-readonly"), QStringLiteral("-batch"),
                                      strMode,
                                      ImmutableUri(strProfile + BackupDatabases::kMessages),
                                      intOSMajor < 6 ? kOldQuery : kNewQuery};
    qint64 intBytes = 0;
    for (auto _ : state) {
        QProcess process;
        process.setStandardOutputFile(strFile, QIODevice::Truncate);
        process.start(QStringLiteral("sqlite3"), clsArguments);
        process.waitForFinished(-1);
        intBytes = QFileInfo(strFile).size();
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 ||
            intBytes == 0) {
            state.SkipWithError("sqlite3 failed");
            break;
        }
    }
    state.counters["bytes"] = static_cast<double>(intBytes);
}

void BM_SmsExportHtmlOldSchema(benchmark::State& state)
{
    Export(state, 5, QStringLiteral("HTML"));
}

void BM_SmsExportCsvOldSchema(benchmark::State& state)
{
    Export(state, 5, QStringLiteral("CSV"));
}

void BM_SmsExportHtmlNewSchema(benchmark::State& state)
{
    Export(state, 6, QStringLiteral("HTML"));
}

void BM_SmsExportCsvNewSchema(benchmark::State& state)
{
    Export(state, 6, QStringLiteral("CSV"));
}

void BM_Sqlite3HtmlOldSchema(benchmark::State& state)
{
    Cli(state, 5, QStringLiteral("-html"));
}

void BM_Sqlite3CsvOldSchema(benchmark::State& state)
{
    Cli(state, 5, QStringLiteral("-csv"));
}

void BM_Sqlite3HtmlNewSchema(benchmark::State& state)
{
    Cli(state, 6, QStringLiteral("-html"));
}

void BM_Sqlite3CsvNewSchema(benchmark::State& state)
{
    Cli(state, 6, QStringLiteral("-csv"));
}

// Keeps the real time of every run for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& clsRuns) override
    {
        ConsoleReporter::ReportRuns(clsRuns);
        // The median of the repetitions: other work on the machine slows single runs down.
        for (const Run& run : clsRuns) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred) {
                dtnRealTime[run.run_name.function_name] = run.GetAdjustedRealTime();
            }
        }
    }

    void PrintRatios() const
    {
        std::printf(
            "\nTime of the export / time of sqlite3 writing the same rows (target: at "
            "most 2)\n");
        for (const char* pSchema : {"OldSchema", "NewSchema"}) {
            for (const char* pFormat : {"Html", "Csv"}) {
                const std::string strExport = std::string("BM_SmsExport") + pFormat + pSchema;
                const std::string strCli = std::string("BM_Sqlite3") + pFormat + pSchema;
                const auto itExport = dtnRealTime.find(strExport);
                const auto itCli = dtnRealTime.find(strCli);
                if (itExport == dtnRealTime.end() || itCli == dtnRealTime.end()) {
                    continue;
                }
                std::printf("  %-26s %8.1f ms / %8.1f ms = %.2f\n", strExport.c_str() + 3,
                            itExport->second, itCli->second, itExport->second / itCli->second);
            }
        }
    }

  private:
    std::map<std::string, double> dtnRealTime;
};

}  // namespace

BENCHMARK(BM_SmsExportHtmlOldSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Sqlite3HtmlOldSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsExportCsvOldSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Sqlite3CsvOldSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsExportHtmlNewSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Sqlite3HtmlNewSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsExportCsvNewSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Sqlite3CsvNewSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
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
