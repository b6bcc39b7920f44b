// The contacts export never loses a contact or a value in silence: damaged pages of the address
// book's value tables cost only the values they hold, and the export says how many contacts lost
// values; contacts whose names are alike as far as a file name reaches still get a card file each.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "backup/DataCounts.h"
#include "export/contacts/ContactsExport.h"
#include "export/contacts/ContactsFixtures.h"
#include "support/LostValuesBox.h"
#include "support/SqlFixture.h"
#include "support/TestFiles.h"

namespace {

using ContactsFixtures::World;

constexpr int kContacts = 300;

// An address book of small pages, so that its value tables span many: kContacts contacts, each
// with one mobile number, one home e-mail and one home address of two entries, every one of them
// shown in the contact's card.
const QString kValuesBook =
    QStringLiteral("PRAGMA page_size = 1024;") + ContactsFixtures::kSchema +
    QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        "INSERT INTO ABPerson (ROWID, First, Last) SELECT i, 'First' || i, 'Last' || i FROM n;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        "INSERT INTO ABMultiValue (UID, record_id, property, identifier, label, value)"
        "  SELECT i * 10, i, 3, 0, 3, '+1 555 ' || (1000000 + i) FROM n"
        "  UNION ALL SELECT i * 10 + 1, i, 4, 1, 1, 'person' || i || '@example.com' FROM n"
        "  UNION ALL SELECT i * 10 + 2, i, 5, 2, 1, NULL FROM n ORDER BY 1;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
        "INSERT INTO ABMultiValueEntry (parent_id, key, value)"
        "  SELECT i * 10 + 2, 1, i || ' Main Street' FROM n"
        "  UNION ALL SELECT i * 10 + 2, 2, 'Springfield' FROM n;")
        .arg(kContacts);

// The cards of a vCard file, each from its "BEGIN:VCARD" line to the next.
QList<QByteArray> Cards(const QByteArray& bytFile)
{
    QList<QByteArray> clsCards;
    const QByteArray bytBegin = QByteArrayLiteral("BEGIN:VCARD\r\n");
    for (qsizetype intAt = bytFile.indexOf(bytBegin); intAt >= 0;) {
        const qsizetype intNext = bytFile.indexOf(bytBegin, intAt + 1);
        clsCards.append(bytFile.mid(intAt, intNext < 0 ? -1 : intNext - intAt));
        intAt = intNext;
    }
    return clsCards;
}

// True when every line of bytDamaged is the line of bytIntact, or that line with its value lost
// (nothing after the ":" but the ";" between the parts).
bool LostValuesOnly(const QByteArray& bytDamaged, const QByteArray& bytIntact)
{
    const QList<QByteArray> clsDamaged = bytDamaged.split('\n');
    const QList<QByteArray> clsIntact = bytIntact.split('\n');
    if (clsDamaged.size() != clsIntact.size()) {
        return false;
    }
    for (qsizetype i = 0; i < clsDamaged.size(); ++i) {
        const QByteArray& bytLine = clsDamaged.at(i);
        const qsizetype intColon = bytLine.indexOf(':');
        if (bytLine != clsIntact.at(i) &&
            (intColon < 0 || !clsIntact.at(i).startsWith(bytLine.left(intColon + 1)) ||
             !bytLine.mid(intColon + 1).replace(';', "").trimmed().isEmpty())) {
            return false;
        }
    }
    return true;
}

// Runs the export of one vCard file into strFolder with dialogs of its own.
void ExportVCardFile(World& world, const QString& strFolder)
{
    ScriptedDialogs objDialogs;
    objDialogs.AnswerMenu(QStringLiteral("VCard"));
    objDialogs.AnswerFolder(strFolder);
    Export::fncSaveContacts(world.objHost);
}

// A damaged page of ABMultiValue (a leaf of the table, a leaf of the index the lookups take, the
// root of that index) costs the contacts whose values lie on it those values, and nothing else:
// against the export of the intact address book, every other card is the same, a damaged card
// differs only by values left empty, and the stop box counts the cards that differ (after a
// damaged index leaf, perhaps with the contact whose keys end just before it) and gives SQLite's
// reason, instead of the banner.
TEST(ContactsLosses, DamagedPagesOfTheValuesCostOnlyTheirValuesAndSaySo)
{
    const struct
    {
        const char* pCase;
        const char* pTree;  // the table or index
        const char* pKind;  // "leaf" or "internal"
        bool blnMiddle;     // the middle page of the kind in key order, or the first
        bool blnAllLose;    // every contact loses values
        // The count may hold one contact more: the one whose keys in the index end just before
        // the damaged page. Its walk breaks off on that page after its last row, and nothing
        // tells it from a contact whose rows go on there.
        bool blnKeyBefore;
    } kCases[] = {
        {"a leaf of the table", "ABMultiValue", "leaf", true, false, false},
        {"a leaf of its index", "ABMultiValueRecordIDIndex", "leaf", true, false, true},
        {"the root of its index", "ABMultiValueRecordIDIndex", "internal", false, true, false},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        world.AddressBook(kValuesBook);
        QTemporaryDir objIntact;
        ExportVCardFile(world, objIntact.path());
        const QList<QByteArray> clsIntact =
            Cards(TestFiles::Read(objIntact.path() + QStringLiteral("/Contacts_Phone.vcf")));
        ASSERT_EQ(clsIntact.size(), kContacts);
        ASSERT_EQ(world.objHost.intBanners, 1);

        const QString strBook = world.objProfile->Path() + BackupDatabases::kContacts;
        const QList<TablePage> clsPages = fncTablePagesInOrder(strBook, test.pTree, test.pKind);
        ASSERT_GE(clsPages.size(), test.blnMiddle ? 3 : 1);
        fncDamagePage(strBook, clsPages.at(test.blnMiddle ? clsPages.size() / 2 : 0).intPage);
        world.AnswerFormatAndFolder(QStringLiteral("VCard"));

        Export::fncSaveContacts(world.objHost);

        const QString strOutput = world.OutputPath(QStringLiteral("Contacts_Phone.vcf"));
        const QList<QByteArray> clsCards = Cards(TestFiles::Read(strOutput));
        ASSERT_EQ(clsCards.size(), kContacts);
        int intDiffering = 0;
        for (int i = 0; i < kContacts; ++i) {
            if (clsCards.at(i) != clsIntact.at(i)) {
                ++intDiffering;
                EXPECT_TRUE(LostValuesOnly(clsCards.at(i), clsIntact.at(i)))
                    << clsCards.at(i).toStdString();
            }
        }
        EXPECT_EQ(intDiffering == kContacts, test.blnAllLose) << intDiffering;
        EXPECT_GT(intDiffering, 0);

        const QStringList clsScript = world.Script();
        ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
        ExpectLostValuesBox(clsScript.at(2), strOutput, intDiffering, kContacts, test.blnKeyBefore);
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

// An address book that gives one contact more values than any real one has (here a view of
// 20,000 numbers): the contact keeps the first 10,000 it read (its mobile number is the first),
// the other contact is whole, and the stop box counts the one contact and says why.
TEST(ContactsLosses, AContactWithMoreValuesThanAnyRealOneIsCounted)
{
    World world;
    world.AddressBook(
        QStringLiteral("CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT, Last TEXT);"
                       "CREATE TABLE ABMultiValueLabel (value TEXT);"
                       "INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (3, '_$!<Mobile>!$_');"
                       "CREATE VIEW ABMultiValue AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                       "  SELECT i + 1 FROM n WHERE i < 20000)"
                       "  SELECT 1 AS record_id, 3 AS property, 3 AS label, '+1 555 0001' AS value"
                       "  UNION ALL SELECT 2, 3, 3, '+1 555 ' || (1000000 + i) FROM n;"
                       "INSERT INTO ABPerson VALUES (1, 'Ann', 'Lee'), (2, 'Bob', 'Many');"));
    world.AnswerFormatAndFolder(QStringLiteral("VCard"));

    Export::fncSaveContacts(world.objHost);

    const QString strOutput = world.OutputPath(QStringLiteral("Contacts_Phone.vcf"));
    const QList<QByteArray> clsCards = Cards(TestFiles::Read(strOutput));
    ASSERT_EQ(clsCards.size(), 2);
    EXPECT_TRUE(clsCards.at(0).contains("\r\nTEL;TYPE=CELL:+1 555 0001\r\n"));
    EXPECT_TRUE(clsCards.at(1).contains("\r\nTEL;TYPE=CELL:+1 555 1000001\r\n"));
    EXPECT_EQ(world.Script(),
              QStringList({QStringLiteral("menu VCards|VCard|CSV"), QStringLiteral("folder"),
                           QStringLiteral("box 16 ") + strOutput +
                               QStringLiteral(" was written, but not every value of 1 of its 2 "
                                              "rows could be read from the database.\n\nThe "
                                              "address book gives more than 10000 values for "
                                              "one contact.")}));
    EXPECT_EQ(world.objHost.intBanners, 0);
}

// The name of the card file of the contact with the index k (from 0) when every contact's name
// begins with more "é" than a file name holds: "é" as many as fit 255 bytes of UTF-8 with the
// suffix, then the suffix ".vcf", " (2).vcf", " (3).vcf"... in the contacts' order.
QString LongCardName(int k)
{
    const QString strSuffix =
        k == 0 ? QStringLiteral(".vcf") : QStringLiteral(" (%1).vcf").arg(k + 1);
    return QString((255 - strSuffix.size()) / 2, QChar(0xE9)) + strSuffix;
}

// A card's lines unfolded (a line break followed by a blank continues the line before).
QByteArray Unfolded(QByteArray bytCard)
{
    return bytCard.replace("\r\n ", "");
}

// 3,000 contacts whose names (first name, blank, last name) are 300 characters long and alike in
// their first 130 characters (260 bytes of UTF-8), more than a file name holds: every contact
// gets a card file of its own, under a distinct name cut at whole characters, and each file holds
// the card of its own contact. No question is asked; the banner shows.
TEST(ContactsNames, ThreeThousandLongNamesAlikeInTheirStartGetACardEach)
{
    constexpr int kLongNames = 3000;  // as many as the SQL below adds
    World world;
    world.AddressBook(ContactsFixtures::kSchema +
                      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
                                     "FROM n WHERE i < 2999)"
                                     "INSERT INTO ABPerson (First, Last) SELECT replace(hex("
                                     "zeroblob(130)), '00', char(233)) || printf('%0166d', i), "
                                     "'Lee' FROM n;"));
    world.AnswerFormatAndFolder(QStringLiteral("VCards"));

    Export::fncSaveContacts(world.objHost);

    const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
    QStringList clsExpected;
    for (int k = 0; k < kLongNames; ++k) {
        clsExpected.append(LongCardName(k));
    }
    clsExpected.sort();
    ASSERT_EQ(TestFiles::Entries(strFolder), clsExpected);
    for (int k = 0; k < kLongNames; ++k) {
        const QString strName = QString(130, QChar(0xE9)) +
                                QStringLiteral("%1").arg(k, 166, 10, QLatin1Char('0')) +
                                QStringLiteral(" Lee");
        ASSERT_EQ(strName.size(), 300);
        const QByteArray bytCard = Unfolded(TestFiles::Read(strFolder + u'/' + LongCardName(k)));
        if (!bytCard.contains(QByteArray("\r\nFN;CHARSET=utf-8:" + strName.toUtf8() + "\r\n"))) {
            ADD_FAILURE() << LongCardName(k).toStdString() << " holds " << bytCard.toStdString();
            break;
        }
    }
    EXPECT_EQ(world.Script(),
              QStringList({QStringLiteral("menu VCards|VCard|CSV"), QStringLiteral("folder")}));
    EXPECT_EQ(world.objHost.intBanners, 1);
}

}  // namespace
