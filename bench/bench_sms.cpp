// The SMS export of 100,000 received messages into an HTML page and a CSV file, in the old and in
// the new messages schema, against the sqlite3 command-line tool running the same query into a
// file with its own -html and -csv output. After the runs the ratio of each export's time to the
// tool's is printed.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <utility>

#include "ExportBench.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/sms/SmsExport.h"
#include "support/FakeExportHost.h"
#include "support/SqlFixture.h"

namespace {

// Both SQL scripts write the row limit 100000 as a literal and do not read this constant, so a
// change here has to be made in them too. The same number is given to the export run and, as text,
// to the host's count of received SMS.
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

// The correspondent's number sits in the message row itself, so this schema needs no handle table.
// Row 10, for example, gets address +49301000010, date 1300000600 and the text with "&", "<" and
// quotes, because 10 % 10 is 0; row 11 gets the plain text.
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
// Every row made above has flags 2 and a text, so all 100,000 are selected. The star makes the
// tool write all 17 columns of the table, while the query for the new schema names three.
const QString kOldQuery = QStringLiteral("select * from message where text != \"\" and flags = 2");

// Owns the temporary folder that the three paths lie in. QTemporaryDir deletes the folder when it
// is destroyed, so the paths are good only as long as this object lives.
struct Fixture
{
    QTemporaryDir objTemp{ExportBench::TempTemplate(QStringLiteral("bench_sms"))};
    QString strOldProfile;
    QString strNewProfile;
    QString strOutput;  // the folder the exports write into
};

// Gives the databases shared by the four benchmarks. They are built on the first call, and later
// calls give the same object.
const Fixture& Profiles()
{
    static Fixture objFixture;
    // The initialiser of a static local runs once, so the two inserts of 100,000 rows are not
    // repeated for the next benchmark. The value itself has no use beyond that.
    static const bool blnMade = [] {
        // The profile paths end in a slash because the database name is appended to them directly.
        // The output path has none, so names joined to it bring their own. All three must be set
        // before the loop, which copies the profile paths into its pairs.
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
                // Without its database no export could be measured, so the process ends here with
                // the reason.
                qFatal("cannot create the messages database: %s", qPrintable(status.message()));
            }
        }
        return true;
    }();
    Q_UNUSED(blnMade);
    return objFixture;
}

// One benchmark: the export into strFormat, timed against sqlite3 (ExportBench::TimePairs).
void Pair(benchmark::State& state, qint32 intOSMajor, const QString& strFormat)
{
    // Fetched before TimePairs is called, so that building the databases is not part of a timed
    // run.
    const Fixture& objFixture = Profiles();
    // Versions below 6 select the old schema. The same test picks the query in the tool's
    // arguments, and the two must agree, since the old query needs a flags column that the new
    // table lacks.
    const QString strProfile = intOSMajor < 6 ? objFixture.strOldProfile : objFixture.strNewProfile;
    // The "Phone" in the name matches the device name given to the host below. For HTML the path
    // ends in /SMS_Received_Phone.html.
    const QString strFile =
        objFixture.strOutput + QStringLiteral("/SMS_Received_Phone.") + strFormat.toLower();
    // A name of its own in the same folder keeps the tool's result from overwriting the export's.
    const QString strCliFile =
        objFixture.strOutput + QStringLiteral("/sqlite3.") + strFormat.toLower();
    const QStringList clsArguments = {
        QStringLiteral("-readonly"), QStringLiteral("-batch"),
        strFormat == QStringLiteral("HTML") ? QStringLiteral("-html") : QStringLiteral("-csv"),
        ExportBench::ImmutableUri(strProfile + BackupDatabases::kMessages),
        intOSMajor < 6 ? kOldQuery : kNewQuery};
    // These two outlive the call, so each benchmark sets them again; otherwise a run on the new
    // schema could start with the version left by one on the old.
    intOSVersionMajor = intOSMajor;
    blnBackupEncrypted = false;
    FakeExportHost objHost;
    objHost.objProfile.emplace(QStringLiteral("Phone"), strProfile);
    objHost.strDeviceName = QStringLiteral("Phone");
    objHost.dtnCounts.insert(CountKind::SMSReceived, QString::number(kMessages));

    // The lambda holds the host and the fixture by reference, which suits a callback that is run
    // while this call lasts.
    ExportBench::TimePairs(
        state,
        [&] {
            return ExportBench::RunExport(objHost, Export::fncSaveSMSReceived, strFormat,
                                          objFixture.strOutput, kMessages);
        },
        strFile, clsArguments, strCliFile);
}

void BM_SmsHtmlOldSchema(benchmark::State& state)
{
    Pair(state, 5, QStringLiteral("HTML"));
}

void BM_SmsCsvOldSchema(benchmark::State& state)
{
    Pair(state, 5, QStringLiteral("CSV"));
}

void BM_SmsHtmlNewSchema(benchmark::State& state)
{
    Pair(state, 6, QStringLiteral("HTML"));
}

void BM_SmsCsvNewSchema(benchmark::State& state)
{
    Pair(state, 6, QStringLiteral("CSV"));
}

}  // namespace

// With manual time the library counts only the durations reported through the state, not the whole
// loop. Five repetitions are run, and only their aggregates, such as mean and median, are
// reported.
BENCHMARK(BM_SmsHtmlOldSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsCsvOldSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsHtmlNewSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SmsCsvNewSchema)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    return ExportBench::Main(argc, argv);
}
