// The contacts export of 10,000 contacts (three phones, two e-mails, one address and one social
// profile each, in an address book with its usual indexes) into one vCard file and into a CSV
// file, against the sqlite3 command-line tool writing the same values with one query of joins
// into a file with its -csv output. The folder of vCards (10,000 files) is timed too, on its own.
// Each runs once in a folder in memory and once on disk. The same address book without the
// indexes of its value tables (a copy rebuilt by another tool) is exported on disk into both
// files too, against the book with them. After the runs the ratio of each export's time to the
// tool's, or to the book with its indexes, is printed, and the share of its work budget that each
// export used.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <iterator>
#include <vector>

#include "ExportBench.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/contacts/ContactsExport.h"
#include "platform/ScriptedDialogs.h"
#include "support/AddressBookSchema.h"
#include "support/FakeExportHost.h"
#include "support/SqlFixture.h"

namespace {

constexpr int kContacts = 10000;

// An address book as a device keeps it. Each contact: mobile, home and work phones, home and work
// e-mails, a home address with six entries, a Twitter profile with service, user name and URL;
// a birthday, a company and now and then a note with a line break, ";" or ",".
const char* const kContactRows = R"sql(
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

// The pieces of the queries of joins below: the first value of a label, an entry of an
// address or of a social profile.
QString MultiValueJoin(const QString& strAlias, int intProperty, const QString& strLabel)
{
    return QStringLiteral(
               "left join ABMultiValue %1 on %1.record_id = p.ROWID and %1.property = %2 and "
               "+%1.label = (select id from label where name = '%3')\n")
        .arg(strAlias)
        .arg(intProperty)
        .arg(strLabel);
}

QString EntryJoin(const QString& strAlias, const QString& strParent, const QString& strKey,
                  const QString& strCondition = QString())
{
    return QStringLiteral(
               "left join ABMultiValueEntry %1 on %4%1.parent_id = %2.UID and %1.key = (select id "
               "from k where name = '%3')\n")
        .arg(strAlias, strParent, strKey, strCondition);
}

// One query of joins reading what the CSV file (blnCsv) or a card shows: the contact's columns,
// the first value of each label, the parts of the address, the URL and the user name of each
// social service.
QString JoinQuery(bool blnCsv)
{
    struct Multi
    {
        const char* pAlias;
        int intProperty;
        const char* pLabel;
    };

    const Multi kCsvValues[] = {
        {"mobile", 3, "_$!<Mobile>!$_"},   {"iphone", 3, "iPhone"},
        {"home", 3, "_$!<Home>!$_"},       {"work", 3, "_$!<Work>!$_"},
        {"main", 3, "_$!<Main>!$_"},       {"homefax", 3, "_$!<HomeFAX>!$_"},
        {"workfax", 3, "_$!<WorkFAX>!$_"}, {"pager", 3, "_$!<Pager>!$_"},
        {"other", 3, "_$!<Other>!$_"},     {"ehome", 4, "_$!<Home>!$_"},
        {"ework", 4, "_$!<Work>!$_"},      {"eother", 4, "_$!<Other>!$_"},
    };
    const Multi kCardValues[] = {
        {"home", 3, "_$!<Home>!$_"},  {"work", 3, "_$!<Work>!$_"},  {"mobile", 3, "_$!<Mobile>!$_"},
        {"ehome", 4, "_$!<Home>!$_"}, {"ework", 4, "_$!<Work>!$_"}, {"eother", 4, "_$!<Other>!$_"},
    };
    QStringList clsAddress = {QStringLiteral("street"), QStringLiteral("city"),
                              QStringLiteral("state"), QStringLiteral("zip"),
                              QStringLiteral("country")};
    if (blnCsv) {
        clsAddress.append(QStringLiteral("countrycode"));
    }
    const QStringList clsServices = {QStringLiteral("twitter"), QStringLiteral("facebook"),
                                     QStringLiteral("flickr"), QStringLiteral("linkedin"),
                                     QStringLiteral("myspace")};

    QStringList clsColumns =
        blnCsv ? QStringList{QStringLiteral("p.Prefix"),     QStringLiteral("p.First"),
                             QStringLiteral("p.Middle"),     QStringLiteral("p.Last"),
                             QStringLiteral("p.Suffix"),     QStringLiteral("p.Organization"),
                             QStringLiteral("p.Department"), QStringLiteral("p.JobTitle"),
                             QStringLiteral("p.Birthday"),   QStringLiteral("p.Note")}
               : QStringList{QStringLiteral("p.First"),        QStringLiteral("p.Last"),
                             QStringLiteral("p.Middle"),       QStringLiteral("p.Prefix"),
                             QStringLiteral("p.Suffix"),       QStringLiteral("p.Nickname"),
                             QStringLiteral("p.Organization"), QStringLiteral("p.JobTitle"),
                             QStringLiteral("p.Birthday"),     QStringLiteral("p.Note")};
    QString strJoins;
    for (const Multi& multi :
         blnCsv ? std::vector<Multi>(std::begin(kCsvValues), std::end(kCsvValues))
                : std::vector<Multi>(std::begin(kCardValues), std::end(kCardValues))) {
        const QString strAlias = QString::fromLatin1(multi.pAlias);
        clsColumns.append(strAlias + QStringLiteral(".value"));
        strJoins += MultiValueJoin(strAlias, multi.intProperty, QString::fromUtf8(multi.pLabel));
    }
    if (!blnCsv) {
        // One fax line of any of three labels.
        clsColumns.append(QStringLiteral("fax.value"));
        strJoins += QStringLiteral(
            "left join ABMultiValue fax on fax.record_id = p.ROWID and fax.property = 3 and "
            "+fax.label in (select id from label where name in ('_$!<HomeFAX>!$_', "
            "'_$!<WorkFAX>!$_', '_$!<OtherFAX>!$_'))\n");
    }
    strJoins += QStringLiteral(
        "left join ABMultiValue adr on adr.record_id = p.ROWID and adr.property = 5\n");
    for (const QString& strKey : clsAddress) {
        clsColumns.append(strKey + QStringLiteral(".value"));
        strJoins += EntryJoin(strKey, QStringLiteral("adr"), strKey);
    }
    strJoins += QStringLiteral(
        "left join ABMultiValue soc on soc.record_id = p.ROWID and soc.property = 46\n");
    clsColumns.append(QStringLiteral("url.value"));
    strJoins += EntryJoin(QStringLiteral("url"), QStringLiteral("soc"), QStringLiteral("url"));
    if (blnCsv) {
        strJoins +=
            EntryJoin(QStringLiteral("service"), QStringLiteral("soc"), QStringLiteral("service"));
        for (const QString& strService : clsServices) {
            clsColumns.append(strService + QStringLiteral(".value"));
            strJoins += EntryJoin(
                strService, QStringLiteral("soc"), QStringLiteral("username"),
                QStringLiteral("lower(service.value) = '") + strService + QStringLiteral("' and "));
        }
    }
    return QStringLiteral(
               "with label(name, id) as (select value, ROWID from ABMultiValueLabel),\n"
               "  k(name, id) as (select lower(value), ROWID from ABMultiValueEntryKey)\n"
               "select ") +
           clsColumns.join(QStringLiteral(", ")) + QStringLiteral("\nfrom ABPerson p\n") + strJoins;
}

using ExportBench::Place;

// The address book.
std::vector<std::pair<QString, QString>> Databases()
{
    return {{BackupDatabases::kContacts, QString::fromUtf8(kAddressBookTables) +
                                             QString::fromUtf8(kAddressBookLabelsAndKeys) +
                                             QString::fromUtf8(kContactRows)}};
}

const Place& InMemory()
{
    return ExportBench::SharedPlace(QStringLiteral("bench_contacts"), false, Databases());
}

const Place& OnDisk()
{
    return ExportBench::SharedPlace(QStringLiteral("bench_contacts"), true, Databases());
}

// The address book without the indexes on ABMultiValue(record_id) and ABMultiValueEntry(parent_id)
// that its value lookups would use, on disk.
const Place& OnDiskWithoutIndexes()
{
    QString strTables = QString::fromUtf8(kAddressBookTables);
    strTables.remove(
        QStringLiteral("CREATE INDEX ABMultiValueRecordIDIndex ON ABMultiValue(record_id, "
                       "property);"));
    strTables.remove(QStringLiteral(",\n  UNIQUE(parent_id, key)"));
    return ExportBench::SharedPlace(
        QStringLiteral("bench_contacts_without_indexes"), true,
        {{BackupDatabases::kContacts, strTables + QString::fromUtf8(kAddressBookLabelsAndKeys) +
                                          QString::fromUtf8(kContactRows)}});
}

// One export in the format; false when it did not write every contact.
bool RunExport(FakeExportHost& objHost, const QString& strFormat, const QString& strFolder)
{
    objHost.intBanners = 0;
    return ExportBench::RunExport(objHost, Export::fncSaveContacts, strFormat, strFolder,
                                  kContacts);
}

FakeExportHost Host(const Place& objPlace)
{
    return ExportBench::PlaceHost(objPlace, CountKind::Contacts, kContacts);
}

// One benchmark: the export into strFormat, timed against sqlite3 (ExportBench::TimePairs).
void Pair(benchmark::State& state, const Place& objPlace, const QString& strFormat)
{
    const bool blnCsv = strFormat == QStringLiteral("CSV");
    const QString strFile = objPlace.strOutput + QStringLiteral("/Contacts_Phone.") +
                            (blnCsv ? QStringLiteral("csv") : QStringLiteral("vcf"));
    const QString strCliFile = objPlace.strOutput + QStringLiteral("/sqlite3.csv");
    const QStringList clsArguments = {
        QStringLiteral("-readonly"), QStringLiteral("-batch"), QStringLiteral("-csv"),
        ExportBench::ImmutableUri(objPlace.strProfile + BackupDatabases::kContacts),
        JoinQuery(blnCsv)};
    FakeExportHost objHost = Host(objPlace);

    ExportBench::TimePairs(
        state, [&] { return RunExport(objHost, strFormat, objPlace.strOutput); }, strFile,
        clsArguments, strCliFile);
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

// The seconds of one export into strFormat ("VCard" or "CSV") in strFolder, where its file is
// removed first; -1 when it did not write every contact.
double TimedExport(FakeExportHost& objHost, const QString& strFormat, const QString& strFolder)
{
    QFile::remove(
        strFolder + QStringLiteral("/Contacts_Phone.") +
        (strFormat == QStringLiteral("CSV") ? QStringLiteral("csv") : QStringLiteral("vcf")));
    QElapsedTimer objTimer;
    objTimer.start();
    const bool blnExported = RunExport(objHost, strFormat, strFolder);
    return blnExported ? static_cast<double>(objTimer.nsecsElapsed()) / 1e9 : -1.0;
}

// One benchmark on disk: the export into strFormat of the address book without its indexes, and
// of the same book with them, in turns (ExportBench::RunInTurns). The iteration's time is the
// first's; the counters give both means (export_ms, indexed_ms), their ratio (target: at most
// 1.5) and the database work of the export without the indexes.
void WithoutIndexes(benchmark::State& state, const QString& strFormat)
{
    const Place& objWithout = OnDiskWithoutIndexes();
    const Place& objWith = OnDisk();
    FakeExportHost objHostWithout = Host(objWithout);
    FakeExportHost objHostWith = Host(objWith);
    SqlDatabase::WorkUse objWork;
    ExportBench::TimeTwoInTurns(
        state,
        [&] {
            const double dblSeconds = TimedExport(objHostWithout, strFormat, objWithout.strOutput);
            objWork = SqlDatabase::LastWork();
            return dblSeconds;
        },
        [&] { return TimedExport(objHostWith, strFormat, objWith.strOutput); }, "indexed_ms",
        "the export failed");
    ExportBench::SetWorkCounters(state, objWork);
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

void BM_VCardOnDiskWithoutIndexes(benchmark::State& state)
{
    WithoutIndexes(state, QStringLiteral("VCard"));
}

void BM_CsvOnDiskWithoutIndexes(benchmark::State& state)
{
    WithoutIndexes(state, QStringLiteral("CSV"));
}

void BM_VCardsFolderInMemory(benchmark::State& state)
{
    Folder(state, InMemory());
}

void BM_VCardsFolderOnDisk(benchmark::State& state)
{
    Folder(state, OnDisk());
}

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
BENCHMARK(BM_VCardOnDiskWithoutIndexes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_CsvOnDiskWithoutIndexes)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3)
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
    return ExportBench::Main(
        argc, argv,
        "Medians: time of the export / of sqlite3 -csv reading the same values of 10,000 contacts "
        "with joins (target: at most 3); for the address book without its indexes, / the export "
        "of the book with them (target: at most 1.5)");
}
