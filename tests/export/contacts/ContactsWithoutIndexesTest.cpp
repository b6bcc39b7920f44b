// An address book that lost its indexes (rebuilt or repaired by another tool) exports as the
// device's own does: every value, in the same order, with work that grows with the address book,
// so that the export's work budget never stops an honest one.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "database/SqlDatabase.h"
#include "export/contacts/ContactsExport.h"
#include "export/contacts/ContactsFixtures.h"
#include "support/TestFiles.h"

namespace {

using ContactsFixtures::World;

// The indexes of the address book that the contacts' lookups use.
enum Indexes : unsigned {
    kNone = 0,
    kRecordId = 1,  // ABMultiValue(record_id, property)
    kParentId = 2,  // ABMultiValueEntry(parent_id, key), made by the table's UNIQUE constraint
    kBoth = kRecordId | kParentId,
};

// The tables of the address book with the indexes of uIndexes only.
QString Tables(unsigned uIndexes)
{
    QString strTables = QString::fromUtf8(kAddressBookTables);
    if ((uIndexes & kRecordId) == 0) {
        strTables.remove(
            QStringLiteral("CREATE INDEX ABMultiValueRecordIDIndex ON ABMultiValue(record_id, "
                           "property);"));
    }
    if ((uIndexes & kParentId) == 0) {
        strTables.remove(QStringLiteral(",\n  UNIQUE(parent_id, key)"));
    }
    return strTables + QString::fromUtf8(kAddressBookLabelsAndKeys);
}

// The file of the export in strFormat ("VCard" or "CSV") of the address book made of strSql.
QByteArray Export(const QString& strSql, const QString& strFormat)
{
    World world;
    world.AddressBook(strSql);
    world.AnswerFormatAndFolder(strFormat);
    Export::fncSaveContacts(world.objHost);
    EXPECT_EQ(world.objHost.intBanners, 1) << world.Script().join(u'\n').toStdString();
    return TestFiles::Read(world.OutputPath(strFormat == QStringLiteral("CSV")
                                                ? QStringLiteral("Contacts_Phone.csv")
                                                : QStringLiteral("Contacts_Phone.vcf")));
}

// The awkward address book of the other tests, a contact whose second address's entries were
// stored before its first's, and two mobile numbers of his: without indexes the address book
// gives them in the order stored, with them (and in every export) in the order of their
// addresses, and the first mobile number stored is the one written. Indexes that run downward
// (as a rebuilt address book may have), which SQLite reads backwards when a query orders by
// record_id alone, change nothing.
TEST(ContactsWithoutIndexes, GiveEveryValueInTheOrderOfTheDevicesAddressBook)
{
    const QString kLateFirstAddress = QStringLiteral(
        "INSERT INTO ABPerson (ROWID, First, Last) VALUES (9, 'Cy', 'Late');"
        "INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, value) VALUES"
        "  (30, 9, 5, 0, 1, NULL), (31, 9, 5, 1, 2, NULL), (32, 9, 3, 2, 3, '+1 555 0001'),"
        "  (33, 9, 3, 3, 3, '+1 555 0002');"
        "INSERT INTO ABMultiValueEntry (parent_id, key, value) VALUES"
        "  (31, 2, 'Second Town'), (30, 1, '1 First Street');");
    const QString kDownward = QStringLiteral(
        "CREATE INDEX RecordDown ON ABMultiValue(record_id DESC);"
        "CREATE INDEX ParentDown ON ABMultiValueEntry(parent_id DESC);");

    for (const QString& strFormat : {QStringLiteral("VCard"), QStringLiteral("CSV")}) {
        const QByteArray bytDevice = Export(
            Tables(kBoth) + QString::fromUtf8(ContactsFixtures::kAddressBook) + kLateFirstAddress,
            strFormat);
        ASSERT_TRUE(bytDevice.contains("1 First Street")) << bytDevice.toStdString();
        ASSERT_FALSE(bytDevice.contains("Second Town"));
        ASSERT_TRUE(bytDevice.contains("+1 555 0001"));
        ASSERT_FALSE(bytDevice.contains("+1 555 0002"));
        for (const unsigned uIndexes : {kNone, kRecordId, kParentId}) {
            SCOPED_TRACE(strFormat.toStdString() + " with indexes " + std::to_string(uIndexes));
            EXPECT_EQ(Export(Tables(uIndexes) + QString::fromUtf8(ContactsFixtures::kAddressBook) +
                                 kLateFirstAddress,
                             strFormat),
                      bytDevice);
        }
        SCOPED_TRACE(strFormat.toStdString() + " with indexes that run downward");
        EXPECT_EQ(Export(Tables(kNone) + kDownward +
                             QString::fromUtf8(ContactsFixtures::kAddressBook) + kLateFirstAddress,
                         strFormat),
                  bytDevice);
    }
}

// 10,000 contacts with a mobile number and an address each, without one index or the other or
// both: the CSV file holds every contact with both values, the export ends with its banner, and
// its work on the database is a small share of its budget.
TEST(ContactsWithoutIndexes, TenThousandContactsExportEveryValue)
{
    constexpr int kContacts = 10000;
    const QString kRows = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
        "INSERT INTO ABPerson (ROWID, First, Last) SELECT i, 'First' || i, 'Last' FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
        "INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, value)"
        "  SELECT i * 2, i, 3, 0, 3, '+1 555 ' || (1000000 + i) FROM n"
        "  UNION ALL SELECT i * 2 + 1, i, 5, 1, 1, NULL FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
        "INSERT INTO ABMultiValueEntry (parent_id, key, value)"
        "  SELECT i * 2 + 1, 1, i || ' Main Street' FROM n;");

    for (const unsigned uIndexes : {kNone, kRecordId, kParentId}) {
        SCOPED_TRACE(uIndexes);
        const QByteArray bytCsv = Export(Tables(uIndexes) + kRows, QStringLiteral("CSV"));
        const QList<QByteArray> clsLines = bytCsv.split('\n');
        ASSERT_EQ(clsLines.size(), kContacts + 2);  // the header, the contacts, the end
        for (int i = 1; i <= kContacts; ++i) {
            const QByteArray& bytLine = clsLines.at(i);
            const QByteArray bytNumber = QByteArray::number(i);
            const QByteArray bytName = "\"\",\"First" + bytNumber + "\",";
            const QByteArray bytMobile = ",\"+1 555 " + QByteArray::number(1000000 + i) + "\",";
            const QByteArray bytStreet = ",\"" + bytNumber + " Main Street\",";
            if (!bytLine.startsWith(bytName) || !bytLine.contains(bytMobile) ||
                !bytLine.contains(bytStreet)) {
                ADD_FAILURE() << "contact " << i << ": " << bytLine.toStdString();
                break;
            }
        }
        const SqlDatabase::WorkUse objWork = SqlDatabase::LastWork();
        EXPECT_LT(objWork.intSpent * 20, objWork.intBudget)
            << objWork.intSpent << " of " << objWork.intBudget;
    }
}

}  // namespace
