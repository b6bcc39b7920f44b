// The folder of vCards of 10,000 contacts whose names are 300 characters long and alike in their
// first 130 (260 bytes of UTF-8, more than a file name holds, so that every name is cut to the
// same one and numbered " (2)" to " (10000)"), against the folder of 10,000 contacts of short
// distinct names, each with one telephone number, in the same run. Each iteration writes both,
// taking turns at going first; the counters give the mean time of each and their ratio (long
// names / short names). Once in a folder in memory, once on disk.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>

#include "ExportBench.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/contacts/ContactsExport.h"
#include "support/AddressBookSchema.h"
#include "support/FakeExportHost.h"

namespace {

constexpr int kContacts = 10000;

// The address book of kContacts contacts, named by pFirstName and pLastName (SQL of the row
// number i), each with a mobile number.
std::vector<std::pair<QString, QString>> AddressBook(const char* pFirstName, const char* pLastName)
{
    return {{BackupDatabases::kContacts,
             QString::fromUtf8(kAddressBookTables) + QString::fromUtf8(kAddressBookLabelsAndKeys) +
                 QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "10000) INSERT INTO ABPerson (ROWID, First, Last) SELECT i, ") +
                 QString::fromLatin1(pFirstName) + QStringLiteral(", ") +
                 QString::fromLatin1(pLastName) +
                 QStringLiteral(
                     " FROM n;"
                     "INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, "
                     "value) SELECT ROWID, ROWID, 3, 0, 3, '+1 555 ' || (1000000 + ROWID) FROM "
                     "ABPerson;")}};
}

const ExportBench::Place& LongNames(bool blnOnDisk)
{
    return ExportBench::SharedPlace(
        QStringLiteral("bench_card_names_long"), blnOnDisk,
        AddressBook("replace(hex(zeroblob(130)), '00', char(233)) || printf('%0166d', i)",
                    "'Lee'"));
}

const ExportBench::Place& ShortNames(bool blnOnDisk)
{
    return ExportBench::SharedPlace(QStringLiteral("bench_card_names_short"), blnOnDisk,
                                    AddressBook("'First' || i", "'Last' || i"));
}

FakeExportHost Host(const ExportBench::Place& objPlace)
{
    return ExportBench::PlaceHost(objPlace, CountKind::Contacts, kContacts);
}

// Writes the folder of vCards of the place into its output folder, emptied first (not timed);
// the seconds it took, or -1 when it did not write every contact.
double FolderSeconds(FakeExportHost& objHost, const ExportBench::Place& objPlace)
{
    QDir(objPlace.strOutput + QStringLiteral("/Contacts_Phone")).removeRecursively();
    QElapsedTimer objTimer;
    objTimer.start();
    const bool blnExported = ExportBench::RunExport(
        objHost, Export::fncSaveContacts, QStringLiteral("VCards"), objPlace.strOutput, kContacts);
    const double dblSeconds = static_cast<double>(objTimer.nsecsElapsed()) / 1e9;
    return blnExported && QDir(objPlace.strOutput + QStringLiteral("/Contacts_Phone"))
                                  .entryList(QDir::Files)
                                  .size() == kContacts
               ? dblSeconds
               : -1.0;
}

void LongAgainstShort(benchmark::State& state, bool blnOnDisk)
{
    const ExportBench::Place& objLong = LongNames(blnOnDisk);
    const ExportBench::Place& objShort = ShortNames(blnOnDisk);
    FakeExportHost objLongHost = Host(objLong);
    FakeExportHost objShortHost = Host(objShort);
    ExportBench::TimeTwoInTurns(
        state, [&] { return FolderSeconds(objLongHost, objLong); },
        [&] { return FolderSeconds(objShortHost, objShort); }, "short_names_ms",
        "an export did not write every card");
}

void BM_LongNamesInMemory(benchmark::State& state)
{
    LongAgainstShort(state, false);
}

void BM_LongNamesOnDisk(benchmark::State& state)
{
    LongAgainstShort(state, true);
}

}  // namespace

BENCHMARK(BM_LongNamesInMemory)->Apply(ExportBench::Settings);
BENCHMARK(BM_LongNamesOnDisk)->Apply(ExportBench::Settings);

int main(int argc, char** argv)
{
    return ExportBench::Main(argc, argv,
                             "Medians: time of the folder of vCards of 10,000 contacts of long "
                             "names alike in their start / of short distinct names (target: at "
                             "most 2)");
}
