// The contacts export of 10,000 contacts (three phones, two e-mails, one address and one social
// profile each, in an address book with its usual indexes) into one vCard file and into a CSV
// file, against the sqlite3 command-line tool writing the same values with one query of joins
// into a file with its -csv output. The folder of vCards (10,000 files) is timed too, on its own.
// Each runs once in a folder in memory and once on disk. After the runs the ratio of each
// export's time to the tool's is printed.
#include <benchmark/benchmark.h>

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
#include <ctime>
#include <string>
#include <vector>

#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/contacts/ContactsExport.h"
#include "platform/ScriptedDialogs.h"
#include "support/FakeExportHost.h"
#include "support/SqlFixture.h"

namespace {

constexpr int kContacts = 10000;

// An address book as a device keeps it. Each contact: mobile, home and work phones, home and work
// e-mails, a home address with six entries, a Twitter profile with service, user name and URL;
// a birthday, a company and now and then a note with a line break, ";" or ",".
const char* const kAddressBook = R"sql(
CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT,
  Middle TEXT, FirstPhonetic TEXT, MiddlePhonetic TEXT, LastPhonetic TEXT, Organization TEXT,
  Department TEXT, Note TEXT, Kind INTEGER, Birthday TEXT, JobTitle TEXT, Nickname TEXT,
  Prefix TEXT, Suffix TEXT, FirstSort TEXT, LastSort TEXT, CreationDate INTEGER,
  ModificationDate INTEGER, CompositeNameFallback TEXT);
CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER, property INTEGER,
  identifier INTEGER, label INTEGER, value TEXT);
CREATE TABLE ABMultiValueLabel (value TEXT, UNIQUE(value));
CREATE TABLE ABMultiValueEntry (parent_id INTEGER, key INTEGER, value TEXT,
  UNIQUE(parent_id, key));
CREATE TABLE ABMultiValueEntryKey (value TEXT, UNIQUE(value));
CREATE INDEX ABMultiValueRecordIDIndex ON ABMultiValue(record_id, property);
CREATE INDEX ABMultiValueLabelIndex ON ABMultiValue(label);
CREATE INDEX ABPersonLastIndex ON ABPerson(Last, First);
INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (1, '_$!<Home>!$_'), (2, '_$!<Work>!$_'),
  (3, '_$!<Mobile>!$_'), (4, '_$!<HomeFAX>!$_'), (5, '_$!<WorkFAX>!$_'), (6, '_$!<OtherFAX>!$_'),
  (7, 'iPhone'), (8, '_$!<Main>!$_'), (9, '_$!<Pager>!$_'), (10, '_$!<Other>!$_');
INSERT INTO ABMultiValueEntryKey (ROWID, value) VALUES (1, 'Street'), (2, 'City'), (3, 'State'),
  (4, 'ZIP'), (5, 'Country'), (6, 'CountryCode'), (7, 'url'), (8, 'service'), (9, 'username');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)
INSERT INTO ABPerson (ROWID, First, Last, Organization, JobTitle, Birthday, Note)
  SELECT i, 'First' || i, 'Last' || (i % 997), 'Company ' || (i % 50), 'Title',
  CAST(-900000000 + i * 86400 AS TEXT) || '.000000',
  CASE WHEN i % 10 = 0 THEN 'Met at the fair;' || char(10) || 'call back, soon' ELSE NULL END
  FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000),
  k(j, property, label) AS (VALUES (0, 3, 3), (1, 3, 1), (2, 3, 2), (3, 4, 1), (4, 4, 2),
  (5, 5, 1), (6, 46, NULL))
INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, value)
  SELECT i * 10 + j, i, property, j, label,
  CASE property WHEN 3 THEN '+1 555 ' || (1000000 + i * 3 + j)
  WHEN 4 THEN 'person' || i || '.' || j || '@example.com' ELSE NULL END
  FROM n, k;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000),
  k(key, value) AS (VALUES (1, ' Main Street'), (2, 'Springfield'), (3, 'IL'), (4, '62701'),
  (5, 'United States'), (6, 'us'))
INSERT INTO ABMultiValueEntry (parent_id, key, value)
  SELECT i * 10 + 5, key, CASE key WHEN 1 THEN i || value ELSE value END FROM n, k;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000),
  k(key, value) AS (VALUES (8, 'twitter'), (9, '@person'), (7, 'http://twitter.com/person'))
INSERT INTO ABMultiValueEntry (parent_id, key, value)
  SELECT i * 10 + 6, key, CASE key WHEN 8 THEN value ELSE value || i END FROM n, k;
)sql";

// One query of joins reading what the CSV file shows: the contact's columns, the first value of
// each label, the parts of the address, the URL and the user name of each social service.
const QString kCsvQuery = QStringLiteral(R"sql(
with label(name, id) as (select value, ROWID from ABMultiValueLabel),
  k(name, id) as (select lower(value), ROWID from ABMultiValueEntryKey)
select p.Prefix, p.First, p.Middle, p.Last, p.Suffix, p.Organization, p.Department, p.JobTitle,
  p.Birthday, p.Note, mobile.value, iphone.value, home.value, work.value, main.value,
  homefax.value, workfax.value, pager.value, other.value, ehome.value, ework.value, eother.value,
  url.value, street.value, city.value, state.value, zip.value, country.value, cc.value,
  twitter.value, facebook.value, flickr.value, linkedin.value, myspace.value
from ABPerson p
left join ABMultiValue mobile on mobile.record_id = p.ROWID and mobile.property = 3
  and mobile.label = (select id from label where name = '_$!<Mobile>!$_')
left join ABMultiValue iphone on iphone.record_id = p.ROWID and iphone.property = 3
  and iphone.label = (select id from label where name = 'iPhone')
left join ABMultiValue home on home.record_id = p.ROWID and home.property = 3
  and home.label = (select id from label where name = '_$!<Home>!$_')
left join ABMultiValue work on work.record_id = p.ROWID and work.property = 3
  and work.label = (select id from label where name = '_$!<Work>!$_')
left join ABMultiValue main on main.record_id = p.ROWID and main.property = 3
  and main.label = (select id from label where name = '_$!<Main>!$_')
left join ABMultiValue homefax on homefax.record_id = p.ROWID and homefax.property = 3
  and homefax.label = (select id from label where name = '_$!<HomeFAX>!$_')
left join ABMultiValue workfax on workfax.record_id = p.ROWID and workfax.property = 3
  and workfax.label = (select id from label where name = '_$!<WorkFAX>!$_')
left join ABMultiValue pager on pager.record_id = p.ROWID and pager.property = 3
  and pager.label = (select id from label where name = '_$!<Pager>!$_')
left join ABMultiValue other on other.record_id = p.ROWID and other.property = 3
  and other.label = (select id from label where name = '_$!<Other>!$_')
left join ABMultiValue ehome on ehome.record_id = p.ROWID and ehome.property = 4
  and ehome.label = (select id from label where name = '_$!<Home>!$_')
left join ABMultiValue ework on ework.record_id = p.ROWID and ework.property = 4
  and ework.label = (select id from label where name = '_$!<Work>!$_')
left join ABMultiValue eother on eother.record_id = p.ROWID and eother.property = 4
  and eother.label = (select id from label where name = '_$!<Other>!$_')
left join ABMultiValue adr on adr.record_id = p.ROWID and adr.property = 5
left join ABMultiValueEntry street on street.parent_id = adr.UID
  and street.key = (select id from k where name = 'street')
left join ABMultiValueEntry city on city.parent_id = adr.UID
  and city.key = (select id from k where name = 'city')
left join ABMultiValueEntry state on state.parent_id = adr.UID
  and state.key = (select id from k where name = 'state')
left join ABMultiValueEntry zip on zip.parent_id = adr.UID
  and zip.key = (select id from k where name = 'zip')
left join ABMultiValueEntry country on country.parent_id = adr.UID
  and country.key = (select id from k where name = 'country')
left join ABMultiValueEntry cc on cc.parent_id = adr.UID
  and cc.key = (select id from k where name = 'countrycode')
left join ABMultiValue soc on soc.record_id = p.ROWID and soc.property = 46
left join ABMultiValueEntry url on url.parent_id = soc.UID
  and url.key = (select id from k where name = 'url')
left join ABMultiValueEntry service on service.parent_id = soc.UID
  and service.key = (select id from k where name = 'service')
left join ABMultiValueEntry twitter on lower(service.value) = 'twitter'
  and twitter.parent_id = soc.UID and twitter.key = (select id from k where name = 'username')
left join ABMultiValueEntry facebook on lower(service.value) = 'facebook'
  and facebook.parent_id = soc.UID and facebook.key = (select id from k where name = 'username')
left join ABMultiValueEntry flickr on lower(service.value) = 'flickr'
  and flickr.parent_id = soc.UID and flickr.key = (select id from k where name = 'username')
left join ABMultiValueEntry linkedin on lower(service.value) = 'linkedin'
  and linkedin.parent_id = soc.UID and linkedin.key = (select id from k where name = 'username')
left join ABMultiValueEntry myspace on lower(service.value) = 'myspace'
  and myspace.parent_id = soc.UID and myspace.key = (select id from k where name = 'username')
)sql");

// The same for what a card shows.
const QString kCardQuery = QStringLiteral(R"sql(
with label(name, id) as (select value, ROWID from ABMultiValueLabel),
  k(name, id) as (select lower(value), ROWID from ABMultiValueEntryKey)
select p.First, p.Last, p.Middle, p.Prefix, p.Suffix, p.Nickname, p.Organization, p.JobTitle,
  p.Birthday, street.value, city.value, state.value, zip.value, country.value, home.value,
  work.value, mobile.value, fax.value, ehome.value, ework.value, eother.value, url.value, p.Note
from ABPerson p
left join ABMultiValue home on home.record_id = p.ROWID and home.property = 3
  and home.label = (select id from label where name = '_$!<Home>!$_')
left join ABMultiValue work on work.record_id = p.ROWID and work.property = 3
  and work.label = (select id from label where name = '_$!<Work>!$_')
left join ABMultiValue mobile on mobile.record_id = p.ROWID and mobile.property = 3
  and mobile.label = (select id from label where name = '_$!<Mobile>!$_')
left join ABMultiValue fax on fax.record_id = p.ROWID and fax.property = 3
  and fax.label in (select id from label where name in ('_$!<HomeFAX>!$_', '_$!<WorkFAX>!$_',
  '_$!<OtherFAX>!$_'))
left join ABMultiValue ehome on ehome.record_id = p.ROWID and ehome.property = 4
  and ehome.label = (select id from label where name = '_$!<Home>!$_')
left join ABMultiValue ework on ework.record_id = p.ROWID and ework.property = 4
  and ework.label = (select id from label where name = '_$!<Work>!$_')
left join ABMultiValue eother on eother.record_id = p.ROWID and eother.property = 4
  and eother.label = (select id from label where name = '_$!<Other>!$_')
left join ABMultiValue adr on adr.record_id = p.ROWID and adr.property = 5
left join ABMultiValueEntry street on street.parent_id = adr.UID
  and street.key = (select id from k where name = 'street')
left join ABMultiValueEntry city on city.parent_id = adr.UID
  and city.key = (select id from k where name = 'city')
left join ABMultiValueEntry state on state.parent_id = adr.UID
  and state.key = (select id from k where name = 'state')
left join ABMultiValueEntry zip on zip.parent_id = adr.UID
  and zip.key = (select id from k where name = 'zip')
left join ABMultiValueEntry country on country.parent_id = adr.UID
  and country.key = (select id from k where name = 'country')
left join ABMultiValue soc on soc.record_id = p.ROWID and soc.property = 46
left join ABMultiValueEntry url on url.parent_id = soc.UID
  and url.key = (select id from k where name = 'url')
)sql");

// A folder in memory when the system has one, or a folder on disk: the databases and outputs of
// one place.
struct Place
{
    explicit Place(const QString& strTemplate) : objTemp(strTemplate)
    {
        strProfile = objTemp.path() + QStringLiteral("/profile/");
        strOutput = objTemp.path() + QStringLiteral("/out");
        QDir().mkpath(strProfile);
        QDir().mkpath(strOutput);
        const Status status = fncCreateDatabase(strProfile + BackupDatabases::kContacts,
                                                QString::fromUtf8(kAddressBook));
        if (!status.ok()) {
            qFatal("cannot create the address book: %s", qPrintable(status.message()));
        }
    }

    QTemporaryDir objTemp;
    QString strProfile;
    QString strOutput;
};

const Place& InMemory()
{
    const QFileInfo objShm(QStringLiteral("/dev/shm"));
    static const Place objPlace(objShm.isDir() && objShm.isWritable()
                                    ? QStringLiteral("/dev/shm/bench_contacts-XXXXXX")
                                    : QDir::tempPath() + QStringLiteral("/bench_contacts-XXXXXX"));
    return objPlace;
}

const Place& OnDisk()
{
    // The build folder lies on the project's disk; /tmp may be in memory.
    static const Place objPlace(QDir::currentPath() + QStringLiteral("/bench_contacts-XXXXXX"));
    return objPlace;
}

QString ImmutableUri(const QString& strPath)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")) +
           QStringLiteral("?immutable=1");
}

// One export in the format; false when it did not write every contact.
bool RunExport(FakeExportHost& objHost, const QString& strFormat, const QString& strFolder)
{
    objHost.clsProgressValues.clear();
    objHost.intBanners = 0;
    ScriptedDialogs objDialogs;
    objDialogs.AnswerMenu(strFormat);
    objDialogs.AnswerFolder(strFolder);
    objDialogs.AnswerBox(6);  // Yes, when the folder of vCards is there from the run before
    Export::fncSaveContacts(objHost);
    return objHost.clsProgressValues.size() == kContacts + 1 && objHost.intBanners == 1;
}

bool RunCli(const QStringList& clsArguments, const QString& strFile)
{
    QProcess process;
    process.setStandardOutputFile(strFile, QIODevice::Truncate);
    process.start(QStringLiteral("sqlite3"), clsArguments);
    process.waitForFinished(-1);
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 &&
           QFileInfo(strFile).size() > 0;
}

FakeExportHost Host(const Place& objPlace)
{
    blnBackupEncrypted = false;
    FakeExportHost objHost;
    objHost.objProfile.emplace(QStringLiteral("Phone"), objPlace.strProfile);
    objHost.strDeviceName = QStringLiteral("Phone");
    objHost.dtnCounts.insert(CountKind::Contacts, QString::number(kContacts));
    return objHost;
}

// Each iteration runs the export and then sqlite3 on the same address book, so that both meet the
// same load of the machine. The iteration's time is the export's; the counters give both means
// and their ratio.
void Pair(benchmark::State& state, const Place& objPlace, const QString& strFormat)
{
    const bool blnCsv = strFormat == QStringLiteral("CSV");
    const QString strFile = objPlace.strOutput + QStringLiteral("/Contacts_Phone.") +
                            (blnCsv ? QStringLiteral("csv") : QStringLiteral("vcf"));
    const QString strCliFile = objPlace.strOutput + QStringLiteral("/sqlite3.csv");
    const QStringList clsArguments = {
        QStringLiteral("-readonly"), QStringLiteral("-batch"), QStringLiteral("-csv"),
        ImmutableUri(objPlace.strProfile + BackupDatabases::kContacts),
        blnCsv ? kCsvQuery : kCardQuery};
    FakeExportHost objHost = Host(objPlace);

    qint64 intExportNs = 0;
    qint64 intCliNs = 0;
    for (auto _ : state) {
        QFile::remove(strFile);
        QElapsedTimer objTimer;
        objTimer.start();
        const bool blnExported = RunExport(objHost, strFormat, objPlace.strOutput);
        const qint64 intExport = objTimer.nsecsElapsed();
        objTimer.restart();
        const bool blnCli = RunCli(clsArguments, strCliFile);
        const qint64 intCli = objTimer.nsecsElapsed();
        if (!blnExported || !blnCli) {
            state.SkipWithError(blnExported ? "sqlite3 failed" : "the export failed");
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
    state.counters["bytes"] = static_cast<double>(QFileInfo(strFile).size());
    state.counters["sqlite3_bytes"] = static_cast<double>(QFileInfo(strCliFile).size());
}

// The folder of vCards: 10,000 files, timed alone.
void Folder(benchmark::State& state, const Place& objPlace)
{
    FakeExportHost objHost = Host(objPlace);
    for (auto _ : state) {
        QDir(objPlace.strOutput + QStringLiteral("/Contacts_Phone")).removeRecursively();
        QElapsedTimer objTimer;
        objTimer.start();
        const bool blnExported = RunExport(objHost, QStringLiteral("VCards"), objPlace.strOutput);
        state.SetIterationTime(static_cast<double>(objTimer.nsecsElapsed()) / 1e9);
        if (!blnExported) {
            state.SkipWithError("the export failed");
            break;
        }
    }
}

void BM_VCardInMemory(benchmark::State& state)
{
    Pair(state, InMemory(), QStringLiteral("VCard"));
}

void BM_CsvInMemory(benchmark::State& state)
{
    Pair(state, InMemory(), QStringLiteral("CSV"));
}

void BM_VCardOnDisk(benchmark::State& state)
{
    Pair(state, OnDisk(), QStringLiteral("VCard"));
}

void BM_CsvOnDisk(benchmark::State& state)
{
    Pair(state, OnDisk(), QStringLiteral("CSV"));
}

void BM_VCardsFolderInMemory(benchmark::State& state)
{
    Folder(state, InMemory());
}

void BM_VCardsFolderOnDisk(benchmark::State& state)
{
    Folder(state, OnDisk());
}

// Keeps the median counters of every paired benchmark for the summary printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
  public:
    void ReportRuns(const std::vector<Run>& clsRuns) override
    {
        ConsoleReporter::ReportRuns(clsRuns);
        for (const Run& run : clsRuns) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                !run.error_occurred && run.counters.count("ratio") > 0) {
                clsLines.push_back(
                    Line{run.run_name.function_name, run.counters.at("export_ms").value,
                         run.counters.at("sqlite3_ms").value, run.counters.at("ratio").value});
            }
        }
    }

    void PrintRatios() const
    {
        std::printf(
            "\nMedians: time of the export / of sqlite3 -csv reading the same values of 10,000 "
            "contacts with joins (target: at most 3)\n");
        for (const Line& line : clsLines) {
            std::printf("  %-18s %8.1f ms / %8.1f ms = %.2f\n", line.strName.c_str() + 3,
                        line.dblExport, line.dblCli, line.dblRatio);
        }
    }

  private:
    struct Line
    {
        std::string strName;
        double dblExport;
        double dblCli;
        double dblRatio;
    };

    std::vector<Line> clsLines;
};

}  // namespace

BENCHMARK(BM_VCardInMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CsvInMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VCardOnDisk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CsvOnDisk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VCardsFolderInMemory)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_VCardsFolderOnDisk)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv)
{
    // A zone west of UTC with summer time, as on a user's machine.
    setenv("TZ", "America/New_York", 1);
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
