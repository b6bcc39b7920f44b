// The contacts export as the user meets it: the vCard file, the folder of vCards and the CSV file
// compared byte for byte on a small address book of awkward contacts, and every way the export
// ends.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <QStringDecoder>
#include <functional>

#include "backup/DataCounts.h"
#include "export/contacts/ContactsExport.h"
#include "export/contacts/ContactsFixtures.h"
#include "support/FolderListing.h"
#include "support/ScopedFileSizeLimit.h"

namespace {

using ContactsFixtures::World;
using SmsFixtures::ReadFile;
using SmsFixtures::WriteFile;

#define BOM "\xEF\xBB\xBF"

// 150 times "é": 300 bytes of UTF-8.
const QString kLongName = QString(150, QChar(0xE9));

// A card written out from the documented form: the twenty lines of a contact without any value,
// with the lines given (numbered from 1) replaced; UTF-8, each line ending in CR LF. Line 19, its
// UID, is always given.
QByteArray Card(std::initializer_list<std::pair<int, QString>> clsChanges)
{
    QStringList clsLines = {
        QStringLiteral("BEGIN:VCARD"),
        QStringLiteral("VERSION:3.0"),
        QStringLiteral("FN;CHARSET=utf-8: "),
        QStringLiteral("N;CHARSET=utf-8:;;;;"),
        QStringLiteral("NICKNAME;CHARSET=utf-8:"),
        QStringLiteral("ORG;CHARSET=utf-8:"),
        QStringLiteral("TITLE;CHARSET=utf-8:"),
        QStringLiteral("BDAY:"),
        QStringLiteral("ADR;CHARSET=utf-8;TYPE=HOME:;;;;;;"),
        QStringLiteral("TEL;TYPE=HOME:"),
        QStringLiteral("TEL;TYPE=WORK:"),
        QStringLiteral("TEL;TYPE=CELL:"),
        QStringLiteral("TEL;TYPE=FAX:"),
        QStringLiteral("EMAIL;TYPE=HOME:"),
        QStringLiteral("EMAIL;TYPE=WORK:"),
        QStringLiteral("EMAIL;TYPE=INTERNET:"),
        QStringLiteral("URL:"),
        QStringLiteral("NOTE;CHARSET=utf-8:"),
        QStringLiteral("UID:"),
        QStringLiteral("END:VCARD"),
    };
    for (const auto& [intLine, strLine] : clsChanges) {
        clsLines[intLine - 1] = strLine;
    }
    return (clsLines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

// The UID line of the contact of a ROWID from 1 to 8 in an address book that keeps no identifiers
// of its own, exported from the profile folder "0123456789abcdef": the UUID of version 5 (RFC
// 4122, worked out with Python's uuid module) in the namespace
// 89ce3a93-0b9f-4ad3-9c48-9e58fa858746 of the folder's name, "/" and the ROWID.
QString UidLine(int intRowId)
{
    static const char* const kUids[] = {
        "adf1ac7c-5957-5703-9211-837192277c31", "2e00ab54-352f-5109-9914-1f9a224cecc0",
        "bce2ee21-5e47-5356-998f-03fa5679d078", "99a5fd65-ab43-5957-8b1d-3e96b44157b1",
        "bd71aeef-f7af-5df1-a741-732361871898", "68db8479-0915-5c88-b8e4-1a27352061c0",
        "da1dc0dd-1cb7-556f-8b08-d318bef21e35", "743b65e3-1757-54bb-8a98-98ac7fb7a190"};
    return QStringLiteral("UID:") + QString::fromLatin1(kUids[intRowId - 1]);
}

// The cards of the eight contacts of ContactsFixtures::kAddressBook. Values are escaped by hand:
// "\;", "\,", "\\" and "\n" for a line break; the street is one line; the UIDs are those of
// UidLine.
const QByteArray kAnnCard = Card({
    {3, QStringLiteral("FN;CHARSET=utf-8:Ann Lee")},
    {4, QStringLiteral("N;CHARSET=utf-8:Lee;Ann;Q;Dr.;Jr.")},
    {5, QStringLiteral("NICKNAME;CHARSET=utf-8:Annie")},
    {6, QStringLiteral("ORG;CHARSET=utf-8:Acme\\; Inc.")},
    {7, QStringLiteral("TITLE;CHARSET=utf-8:Engineer\\, Senior")},
    {8, QStringLiteral("BDAY:1900-06-15")},
    {9, QStringLiteral("ADR;CHARSET=utf-8;TYPE=HOME:;;1 Main St  Apt 2;Springfield;;12345;USA")},
    {10, QStringLiteral("TEL;TYPE=HOME:+1 555 0103")},
    {11, QStringLiteral("TEL;TYPE=WORK:+1 555 0104\\;ext=7")},
    {12, QStringLiteral("TEL;TYPE=CELL:+1 555 0101")},
    {13, QStringLiteral("TEL;TYPE=FAX:+1 555 0105")},
    {14, QStringLiteral("EMAIL;TYPE=HOME:ann@home.example")},
    {15, QStringLiteral("EMAIL;TYPE=WORK:ann@work.example")},
    {16, QStringLiteral("EMAIL;TYPE=INTERNET:ann@other.example")},
    {17, QStringLiteral("URL:http://twitter.com/ann")},
    {18, QStringLiteral("NOTE;CHARSET=utf-8:Line one\\nEND:VCARD\\nTEL:555-0199")},
    {19, UidLine(1)},
});
const QByteArray kCompanyCard =
    Card({{6, QStringLiteral("ORG;CHARSET=utf-8:Acme Corp")}, {19, UidLine(2)}});
const QByteArray kFirstBobCard = Card({
    {3, QStringLiteral("FN;CHARSET=utf-8:Bob Smith")},
    {4, QStringLiteral("N;CHARSET=utf-8:Smith;Bob;;;")},
    {8, QStringLiteral("BDAY:2001-01-01")},
    {9, QStringLiteral("ADR;CHARSET=utf-8;TYPE=HOME:;;a b c;Town\\, \"Old\";;;")},
    {12, QStringLiteral("TEL;TYPE=CELL:555\\,0300")},
    {15, QStringLiteral("EMAIL;TYPE=WORK:bob@work.example")},
    {18, QStringLiteral("NOTE;CHARSET=utf-8:He said \"hi\"\\, twice")},
    {19, UidLine(3)},
});
const QByteArray kSecondBobCard = Card({
    {3, QStringLiteral("FN;CHARSET=utf-8:Bob Smith")},
    {4, QStringLiteral("N;CHARSET=utf-8:Smith;Bob;;;")},
    {5, QStringLiteral("NICKNAME;CHARSET=utf-8:=3D\U0001F600")},
    {7, QStringLiteral("TITLE;CHARSET=utf-8:a\\\\b")},
    {8, QStringLiteral("BDAY:2001-06-30")},
    {19, UidLine(4)},
});
const QByteArray kSlashCard = Card({
    {3, QStringLiteral("FN;CHARSET=utf-8:a/b ..")},
    {4, QStringLiteral("N;CHARSET=utf-8:..;a/b;;;")},
    {19, UidLine(5)},
});
// Its long lines folded at 75 octets: "é" is two of them, a continuation starts with a blank.
const QByteArray kLongCard = Card({
    {3, QStringLiteral("FN;CHARSET=utf-8:") + kLongName.left(29) +  // 17 + 58 octets
            QStringLiteral("\r\n ") + kLongName.mid(29, 37) +       // 1 + 74 octets
            QStringLiteral("\r\n ") + kLongName.mid(66, 37) + QStringLiteral("\r\n ") +
            kLongName.mid(103, 37) + QStringLiteral("\r\n ") + kLongName.mid(140) +
            QStringLiteral(" X")},
    {4, QStringLiteral("N;CHARSET=utf-8:X;") + kLongName.left(28) +  // 18 + 56 octets
            QStringLiteral("\r\n ") + kLongName.mid(28, 37) + QStringLiteral("\r\n ") +
            kLongName.mid(65, 37) + QStringLiteral("\r\n ") + kLongName.mid(102, 37) +
            QStringLiteral("\r\n ") + kLongName.mid(139) + QStringLiteral(";;;")},
    {8, QStringLiteral("BDAY:2001-01-01")},
    {19, UidLine(6)},
});
const QByteArray kSpacesCard = Card({
    {3, QStringLiteral("FN;CHARSET=utf-8:    ")},
    {4, QStringLiteral("N;CHARSET=utf-8: ;  ;;;")},
    {8, QStringLiteral("BDAY:1970-01-01")},
    {19, UidLine(7)},
});
const QByteArray kThirdBobCard = Card({
    {3, QStringLiteral("FN;CHARSET=utf-8:bob SMITH")},
    {4, QStringLiteral("N;CHARSET=utf-8:SMITH;bob;;;")},
    {8, QStringLiteral("BDAY:2000-12-31")},
    {19, UidLine(8)},
});

// The files of the folder export, in the contacts' order, with the card each holds.
const std::pair<QString, QByteArray> kCardFiles[] = {
    {QStringLiteral("Ann Lee.vcf"), kAnnCard},
    {QStringLiteral(" .vcf"), kCompanyCard},
    {QStringLiteral("Bob Smith.vcf"), kFirstBobCard},
    {QStringLiteral("Bob Smith (2).vcf"), kSecondBobCard},
    {QStringLiteral("a_b ...vcf"), kSlashCard},
    {kLongName.left(125) + QStringLiteral(".vcf"), kLongCard},  // 254 bytes
    {QStringLiteral("    .vcf"), kSpacesCard},
    {QStringLiteral("bob SMITH (3).vcf"), kThirdBobCard},
};

// A CSV line written out from the documented form: 34 fields in double quotes, all empty but
// those given (numbered from 1, values with their quotes already doubled), then CR LF.
QByteArray CsvLine(std::initializer_list<std::pair<int, QString>> clsValues)
{
    QStringList clsFields(34);
    for (const auto& [intColumn, strValue] : clsValues) {
        clsFields[intColumn - 1] = strValue;
    }
    return (u'"' + clsFields.join(QStringLiteral("\",\"")) + QStringLiteral("\"\r\n")).toUtf8();
}

const QByteArray kCsv =
    QByteArrayLiteral(
        BOM
        "\"Title\",\"FirstName\",\"MiddleName\",\"LastName\",\"Suffix\",\"Company\","
        "\"Department\",\"JobTitle\",\"Birthday\",\"Note\",\"MobilePhone\",\"iPhone\","
        "\"HomePhone\",\"WorkPhone\",\"MainPhone\",\"HomeFax\",\"WorkFax\",\"Pager\","
        "\"OtherPhone\",\"HomeEmail\",\"WorkEmail\",\"OtherEmail\",\"URL\",\"Street\",\"City\","
        "\"State\",\"Zip\",\"Country\",\"CountryCode\",\"Twitter\",\"Facebook\",\"Flickr\","
        "\"LinkedIn\",\"MySpace\"\r\n") +
    CsvLine({{1, QStringLiteral("Dr.")},
             {2, QStringLiteral("Ann")},
             {3, QStringLiteral("Q")},
             {4, QStringLiteral("Lee")},
             {5, QStringLiteral("Jr.")},
             {6, QStringLiteral("Acme; Inc.")},
             {7, QStringLiteral("R&D")},
             {8, QStringLiteral("Engineer, Senior")},
             {9, QStringLiteral("1900-06-15")},
             {10, QStringLiteral("Line one\r\nEND:VCARD\r\nTEL:555-0199")},
             {11, QStringLiteral("+1 555 0101")},
             {12, QStringLiteral("+1 555 0107")},
             {13, QStringLiteral("+1 555 0103")},
             {14, QStringLiteral("+1 555 0104;ext=7")},
             {15, QStringLiteral("+1 555 0108")},
             {16, QStringLiteral("+1 555 0106")},
             {17, QStringLiteral("+1 555 0105")},
             {18, QStringLiteral("+1 555 0109")},
             {19, QStringLiteral("+1 555 0110")},
             {20, QStringLiteral("ann@home.example")},
             {21, QStringLiteral("ann@work.example")},
             {22, QStringLiteral("ann@other.example")},
             {23, QStringLiteral("http://twitter.com/ann")},
             {24, QStringLiteral("1 Main St  Apt 2")},
             {25, QStringLiteral("Springfield")},
             {27, QStringLiteral("12345")},
             {28, QStringLiteral("USA")},
             {29, QStringLiteral("us")},
             {30, QStringLiteral("@ann")},
             {33, QStringLiteral("ann-lee")}}) +
    CsvLine({{6, QStringLiteral("Acme Corp")}}) +
    CsvLine({{2, QStringLiteral("Bob")},
             {4, QStringLiteral("Smith")},
             {9, QStringLiteral("2001-01-01")},
             {10, QStringLiteral("He said \"\"hi\"\", twice")},
             {11, QStringLiteral("555,0300")},
             {21, QStringLiteral("bob@work.example")},
             {24, QStringLiteral("a b c")},
             {25, QStringLiteral("Town, \"\"Old\"\"")},
             {34, QStringLiteral("bob;\\")}}) +
    CsvLine({{2, QStringLiteral("Bob")},
             {4, QStringLiteral("Smith")},
             {8, QStringLiteral("a\\b")},
             {9, QStringLiteral("2001-06-30")}}) +
    CsvLine({{2, QStringLiteral("a/b")}, {4, QStringLiteral("..")}}) +
    CsvLine({{2, kLongName}, {4, QStringLiteral("X")}, {9, QStringLiteral("2001-01-01")}}) +
    CsvLine(
        {{2, QStringLiteral("  ")}, {4, QStringLiteral(" ")}, {9, QStringLiteral("1970-01-01")}}) +
    CsvLine({{2, QStringLiteral("bob")},
             {4, QStringLiteral("SMITH")},
             {9, QStringLiteral("2000-12-31")}});

QString Menu()
{
    return QStringLiteral("menu VCards|VCard|CSV");
}

QString Box(int intCode, const QString& strText)
{
    return QStringLiteral("box %1 %2").arg(intCode).arg(strText);
}

QStringList Entries(const QString& strFolder)
{
    return QDir(strFolder).entryList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// ---------------------------------------------------------------------------------------------
// Whole outputs.

TEST(ContactsExport, WritesTheVCardFileAndTheCsvFileByteForByte)
{
    // vCard files have no byte-order mark; the CSV file has one.
    QByteArray bytCards;
    for (const auto& [strName, bytCard] : kCardFiles) {
        bytCards += bytCard;
    }

    const struct
    {
        const char* pFormat;
        const char* pFile;
        const QByteArray& bytExpected;
    } kCases[] = {
        {"VCard", "Contacts_Phone.vcf", bytCards},
        {"CSV", "Contacts_Phone.csv", kCsv},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pFormat);
        World world;
        world.StandardAddressBook();
        world.AnswerFormatAndFolder(QString::fromLatin1(test.pFormat));

        Export::fncSaveContacts(world.objHost);

        const QString strOutput = world.OutputPath(QString::fromLatin1(test.pFile));
        EXPECT_EQ(ReadFile(strOutput), test.bytExpected);
        EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
        EXPECT_EQ(Entries(world.objOutput.path()), QStringList{QString::fromLatin1(test.pFile)});
        ASSERT_TRUE(world.objHost.objBanner.has_value());
        EXPECT_EQ(world.objHost.objBanner->strText,
                  QStringLiteral("Contacts extraction is completed successfully."));
        EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
        EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strOutput);
        // 0 at the start, then after each of the eight contacts the share written before it.
        EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 12, 25, 37, 50, 62, 75, 87}));
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// The vCard outputs as an importer meets them: the single file and a card of the folder start
// with "BEGIN" (no byte-order mark), no physical line holds more than 75 octets or splits a UTF-8
// character, and the lines unfolded (each CR LF and blank taken out) give the card's values, with
// the control characters other than tab gone.
TEST(ContactsExport, VCardsReadBackWithShortLinesAndNoByteOrderMark)
{
    const QString strEmoji = QStringLiteral("\U0001F600");
    const QString strCafes = QStringLiteral("Caf\u00E9 ").repeated(100);
    for (const char* pFormat : {"VCard", "VCards"}) {
        SCOPED_TRACE(pFormat);
        World world;
        world.AddressBook(ContactsFixtures::kSchema +
                          QStringLiteral("INSERT INTO ABPerson (First, Last, Organization, Note)"
                                         "  VALUES ('Zo' || char(235, 0, 1, 27) || 'x',"
                                         "  'Tab' || char(9, 127) || 'bed',"
                                         "  replace(hex(zeroblob(100)), '00', 'Caf' || char(233) ||"
                                         "  ' '), replace(hex(zeroblob(2000)), '00',"
                                         "  char(128512)));"));
        world.AnswerFormatAndFolder(QString::fromLatin1(pFormat));

        Export::fncSaveContacts(world.objHost);

        QString strFile = world.OutputPath(QStringLiteral("Contacts_Phone.vcf"));
        if (QByteArray(pFormat) == "VCards") {
            const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
            ASSERT_EQ(Entries(strFolder).size(), 1);
            strFile = strFolder + u'/' + Entries(strFolder).first();
        }
        const QByteArray bytFile = ReadFile(strFile);
        EXPECT_TRUE(bytFile.startsWith("BEGIN:VCARD\r\n")) << bytFile.left(16).toStdString();
        EXPECT_TRUE(bytFile.endsWith("END:VCARD\r\n"));
        for (const QByteArray& bytLine : bytFile.split('\n')) {
            EXPECT_LE(bytLine.size(), 76) << bytLine.toStdString();  // 75 and the CR
            QStringDecoder objDecoder(QStringDecoder::Utf8);
            const QString strLine = objDecoder(bytLine);
            EXPECT_FALSE(objDecoder.hasError()) << bytLine.toStdString();
        }
        const QStringList clsLines = QString::fromUtf8(bytFile)
                                         .replace(QStringLiteral("\r\n "), QString())
                                         .split(QStringLiteral("\r\n"));
        EXPECT_TRUE(clsLines.contains(QStringLiteral("FN;CHARSET=utf-8:Zo\u00EBx Tab\tbed")));
        EXPECT_TRUE(clsLines.contains(QStringLiteral("N;CHARSET=utf-8:Tab\tbed;Zo\u00EBx;;;")));
        EXPECT_TRUE(clsLines.contains(QStringLiteral("ORG;CHARSET=utf-8:") + strCafes));
        EXPECT_TRUE(
            clsLines.contains(QStringLiteral("NOTE;CHARSET=utf-8:") + strEmoji.repeated(2000)));
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

// One file per contact, named first name, blank, last name: never outside the folder, never
// longer than a file name can be, and never the name of an earlier contact (letter case
// ignored). Each holds the contact's card alone, as in the one-file export.
TEST(ContactsExport, WritesOneCardFilePerContact)
{
    World world;
    world.StandardAddressBook();
    world.AnswerFormatAndFolder(QStringLiteral("VCards"));

    Export::fncSaveContacts(world.objHost);

    const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
    EXPECT_EQ(Entries(world.objOutput.path()), QStringList{QStringLiteral("Contacts_Phone")});
    QStringList clsExpectedNames;
    for (const auto& [strName, bytCard] : kCardFiles) {
        SCOPED_TRACE(strName.toStdString());
        clsExpectedNames.append(strName);
        EXPECT_EQ(ReadFile(strFolder + u'/' + strName), bytCard);
    }
    clsExpectedNames.sort();
    EXPECT_EQ(Entries(strFolder), clsExpectedNames);
    EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
    ASSERT_TRUE(world.objHost.objBanner.has_value());
    EXPECT_EQ(world.objHost.objBanner->strText,
              QStringLiteral("Contacts extraction is completed successfully."));
    EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
    EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strFolder);
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 12, 25, 37, 50, 62, 75, 87}));
    EXPECT_FALSE(world.objHost.blnProgressVisible);
}

// A vCard text value as a reader gives it back: "\n" (or "\N") a line break, "\x" the character
// x.
QString Unescaped(const QString& strValue)
{
    QString strOut;
    for (qsizetype i = 0; i < strValue.size(); ++i) {
        if (strValue.at(i) == u'\\' && i + 1 < strValue.size()) {
            const QChar chrNext = strValue.at(++i);
            strOut += chrNext == u'n' || chrNext == u'N' ? QChar(u'\n') : chrNext;
        } else {
            strOut += strValue.at(i);
        }
    }
    return strOut;
}

// The UID of each card of a vCard text, unfolded and read back, by the card's note; each card
// must hold exactly one UID line.
QMap<QString, QString> UidsByNote(const QByteArray& bytCards)
{
    QMap<QString, QString> dtnUids;
    const QString strCards =
        QString::fromUtf8(bytCards).replace(QStringLiteral("\r\n "), QString());
    for (const QString& strCard :
         strCards.split(QStringLiteral("END:VCARD\r\n"), Qt::SkipEmptyParts)) {
        QStringList clsUids;
        QString strNote;
        for (const QString& strLine : strCard.split(QStringLiteral("\r\n"))) {
            if (strLine.startsWith(QStringLiteral("UID:"))) {
                clsUids.append(Unescaped(strLine.mid(4)));
            } else if (strLine.startsWith(QStringLiteral("NOTE;CHARSET=utf-8:"))) {
                strNote = strLine.mid(19);
            }
        }
        EXPECT_EQ(clsUids.size(), 1) << strCard.toStdString();
        EXPECT_FALSE(dtnUids.contains(strNote)) << strNote.toStdString();
        dtnUids.insert(strNote, clsUids.value(0));
    }
    return dtnUids;
}

// Every card carries one UID, no two alike: the identifier the address book keeps for the
// contact, or, where it keeps none, an empty one or one an earlier contact has (after escaping),
// a UUID of the profile folder's name and the ROWID (UidLine; numbered on where that UUID is
// taken already). Contacts without names and two of one name are told apart. The single file,
// the folder of cards and a second export give each contact the same UID.
TEST(ContactsExport, EveryCardHasOneUidOfItsOwnInEveryExport)
{
    World world;
    world.AddressBook(
        ContactsFixtures::kSchema +
        QStringLiteral("ALTER TABLE ABPerson ADD COLUMN guid TEXT;"
                       "INSERT INTO ABPerson (ROWID, First, Last, Note, guid) VALUES"
                       "  (1, 'Ann', 'Lee', 'row 1', 'A1B2C3D4-0001'),"
                       "  (2, NULL, NULL, 'row 2', ''),"
                       "  (3, 'Bob', 'Smith', 'row 3', NULL),"
                       "  (4, 'Bob', 'Smith', 'row 4', 'SHARED'),"
                       "  (5, NULL, NULL, 'row 5', 'SHARED'),"
                       "  (6, 'Cy', NULL, 'row 6', 'da1dc0dd-1cb7-556f-8b08-d318bef21e35'),"
                       "  (7, 'Di', NULL, 'row 7', NULL),"
                       "  (8, 'Ed', NULL, 'row 8', 'semi;colon,back\\slash'),"
                       "  (9, 'Flo', NULL, 'row 9', 'ctl' || char(1)),"
                       "  (10, 'Gus', NULL, 'row 10', 'ctl'),"
                       "  (11, 'Hal', NULL, 'row 11', 'line' || char(10) || 'break');"));
    // Worked out with Python's uuid module as UidLine's are; "/7/2" and "/10" for the UUID of
    // row 7 and the "ctl" that row 9 took before them.
    const QMap<QString, QString> dtnExpected = {
        {QStringLiteral("row 1"), QStringLiteral("A1B2C3D4-0001")},
        {QStringLiteral("row 2"), UidLine(2).mid(4)},
        {QStringLiteral("row 3"), UidLine(3).mid(4)},
        {QStringLiteral("row 4"), QStringLiteral("SHARED")},
        {QStringLiteral("row 5"), UidLine(5).mid(4)},
        {QStringLiteral("row 6"), UidLine(7).mid(4)},
        {QStringLiteral("row 7"), QStringLiteral("9f8d7504-09ad-5736-9e14-71d4b18e9e40")},
        {QStringLiteral("row 8"), QStringLiteral("semi;colon,back\\slash")},
        {QStringLiteral("row 9"), QStringLiteral("ctl")},
        {QStringLiteral("row 10"), QStringLiteral("9a3dfcce-1206-554e-9e3b-96f444ec90dd")},
        {QStringLiteral("row 11"), QStringLiteral("line\nbreak")},
    };

    const QList<QString> clsUids = dtnExpected.values();
    EXPECT_EQ(QSet<QString>(clsUids.cbegin(), clsUids.cend()).size(), dtnExpected.size());

    world.AnswerFormatAndFolder(QStringLiteral("VCard"));
    Export::fncSaveContacts(world.objHost);
    const QString strFile = world.OutputPath(QStringLiteral("Contacts_Phone.vcf"));
    const QByteArray bytFile = ReadFile(strFile);
    EXPECT_EQ(UidsByNote(bytFile), dtnExpected);
    EXPECT_TRUE(bytFile.contains("\r\nUID:semi\\;colon\\,back\\\\slash\r\n"));

    world.AnswerFormatAndFolder(QStringLiteral("VCards"));
    Export::fncSaveContacts(world.objHost);
    const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
    QByteArray bytFolder;
    for (const QString& strName : Entries(strFolder)) {
        bytFolder += ReadFile(strFolder + u'/' + strName);
    }
    EXPECT_EQ(Entries(strFolder).size(), 11);
    EXPECT_EQ(UidsByNote(bytFolder), dtnExpected);

    world.AnswerFormatAndFolder(QStringLiteral("VCard"));
    world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);
    Export::fncSaveContacts(world.objHost);
    EXPECT_EQ(ReadFile(strFile), bytFile);
    EXPECT_EQ(world.objHost.intBanners, 3);
}

// A name cut to fit a file name keeps whole characters (here of four bytes each), also when
// " (2)" follows.
TEST(ContactsExport, LongNamesAreCutAtWholeCharacters)
{
    World world;
    world.AddressBook(ContactsFixtures::kSchema +
                      QStringLiteral("INSERT INTO ABPerson (First) VALUES"
                                     "  (replace(hex(zeroblob(70)), '00', char(128512))),"
                                     "  (replace(hex(zeroblob(70)), '00', char(128512)));"));
    world.AnswerFormatAndFolder(QStringLiteral("VCards"));

    Export::fncSaveContacts(world.objHost);

    const QString strEmoji = QStringLiteral("\U0001F600");
    QStringList clsExpected = {strEmoji.repeated(62) + QStringLiteral(".vcf"),  // 252 bytes
                               strEmoji.repeated(61) + QStringLiteral(" (2).vcf")};
    clsExpected.sort();
    EXPECT_EQ(Entries(world.OutputPath(QStringLiteral("Contacts_Phone"))), clsExpected);
    EXPECT_EQ(world.objHost.intBanners, 1);
}

// ---------------------------------------------------------------------------------------------
// What is already there.

// An existing folder is asked about. No leaves it as it was. Yes never deletes it or anything in
// it: the cards replace files of their names, a folder under a card's name is left alone and the
// card takes the next free name.
TEST(ContactsExport, AnExistingFolderIsAskedAboutAndNeverEmptied)
{
    for (const int intAnswer : {MessageCodes::kAnswerNo, MessageCodes::kAnswerYes}) {
        SCOPED_TRACE(intAnswer);
        World world;
        world.StandardAddressBook();
        const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
        ASSERT_TRUE(QDir().mkpath(strFolder + QStringLiteral("/Bob Smith.vcf")));
        WriteFile(strFolder + QStringLiteral("/Bob Smith.vcf/inside.txt"), "mine");
        WriteFile(strFolder + QStringLiteral("/Ann Lee.vcf"), "an earlier card");
        WriteFile(strFolder + QStringLiteral("/notes.txt"), "mine too");
        const QString strBefore = fncFolderListing(strFolder);
        world.AnswerFormatAndFolder(QStringLiteral("VCards"));
        world.objDialogs.AnswerBox(intAnswer);

        Export::fncSaveContacts(world.objHost);

        EXPECT_EQ(world.Script(),
                  QStringList({Menu(), QStringLiteral("folder"),
                               Box(36, strFolder + QStringLiteral(" folder exists, do you want to "
                                                                  "overwrite it?"))}));
        if (intAnswer == MessageCodes::kAnswerNo) {
            EXPECT_EQ(fncFolderListing(strFolder), strBefore);
            EXPECT_EQ(world.objHost.intBanners, 0);
            continue;
        }
        EXPECT_EQ(ReadFile(strFolder + QStringLiteral("/Ann Lee.vcf")), kAnnCard);
        EXPECT_EQ(ReadFile(strFolder + QStringLiteral("/notes.txt")), QByteArray("mine too"));
        EXPECT_EQ(ReadFile(strFolder + QStringLiteral("/Bob Smith.vcf/inside.txt")),
                  QByteArray("mine"));
        EXPECT_EQ(ReadFile(strFolder + QStringLiteral("/Bob Smith (2).vcf")), kFirstBobCard);
        EXPECT_EQ(ReadFile(strFolder + QStringLiteral("/Bob Smith (3).vcf")), kSecondBobCard);
        EXPECT_EQ(ReadFile(strFolder + QStringLiteral("/bob SMITH (4).vcf")), kThirdBobCard);
        EXPECT_EQ(Entries(strFolder).size(), 10);
        EXPECT_EQ(world.objHost.intBanners, 1);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// Anything but a folder under the folder's name (a file, a link of any kind) is left as it is,
// with a stop box and no banner; nothing is written through a link.
TEST(ContactsExport, SomethingElseInTheWayOfTheFolderGivesStopBox)
{
    enum class InTheWay { File, LinkToFolder, DanglingLink };
    for (const InTheWay enuInTheWay :
         {InTheWay::File, InTheWay::LinkToFolder, InTheWay::DanglingLink}) {
        SCOPED_TRACE(static_cast<int>(enuInTheWay));
        World world;
        world.StandardAddressBook();
        QTemporaryDir objElsewhere;
        const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
        switch (enuInTheWay) {
            case InTheWay::File:
                WriteFile(strFolder, "a file");
                break;
            case InTheWay::LinkToFolder:
                ASSERT_TRUE(QFile::link(objElsewhere.path(), strFolder));
                break;
            case InTheWay::DanglingLink:
                ASSERT_TRUE(QFile::link(objElsewhere.path() + QStringLiteral("/none"), strFolder));
                break;
        }
        const QString strBefore = fncFolderListing(world.objOutput.path());
        world.AnswerFormatAndFolder(QStringLiteral("VCards"));

        Export::fncSaveContacts(world.objHost);

        EXPECT_EQ(world.Script(),
                  QStringList({Menu(), QStringLiteral("folder"),
                               Box(16, strFolder + QStringLiteral(" exists and is not a folder. "
                                                                  "Nothing was written."))}));
        EXPECT_EQ(fncFolderListing(world.objOutput.path()), strBefore);
        EXPECT_TRUE(Entries(objElsewhere.path()).isEmpty());
        EXPECT_EQ(world.objHost.intBanners, 0);
        EXPECT_EQ(world.objDialogs.intUnanswered, 0);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// The one-file outputs ask before replacing a file; No keeps it, Yes replaces it whole.
TEST(ContactsExport, AnExistingFileIsAskedAbout)
{
    for (const char* pFormat : {"VCard", "CSV"}) {
        for (const int intAnswer : {MessageCodes::kAnswerNo, MessageCodes::kAnswerYes}) {
            SCOPED_TRACE(std::string(pFormat) + " " + std::to_string(intAnswer));
            World world;
            world.StandardAddressBook();
            const QString strFormat = QString::fromLatin1(pFormat);
            const QString strOutput =
                world.OutputPath(QStringLiteral("Contacts_Phone.") +
                                 (strFormat == QStringLiteral("CSV") ? QStringLiteral("csv")
                                                                     : QStringLiteral("vcf")));
            WriteFile(strOutput, "earlier");
            world.AnswerFormatAndFolder(strFormat);
            world.objDialogs.AnswerBox(intAnswer);

            Export::fncSaveContacts(world.objHost);

            EXPECT_EQ(
                world.Script(),
                QStringList({Menu(), QStringLiteral("folder"),
                             Box(36, strOutput + QStringLiteral(" exists, do you want to overwrite "
                                                                "it?"))}));
            const bool blnYes = intAnswer == MessageCodes::kAnswerYes;
            EXPECT_EQ(ReadFile(strOutput) == "earlier", !blnYes);
            EXPECT_EQ(world.objHost.intBanners, blnYes ? 1 : 0);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Address books that are not as expected.

// An address book without the multi-value tables (or without some of them) still gives every
// contact, with the values that cannot be looked up empty.
TEST(ContactsExport, MissingValueTablesGiveEmptyValues)
{
    const struct
    {
        const char* pCase;
        const char* pTables;
    } kCases[] = {
        {"ABPerson alone", ""},
        {"no ABMultiValueEntryKey",
         "CREATE TABLE ABMultiValue (UID INTEGER PRIMARY KEY, record_id INTEGER,"
         "  property INTEGER, identifier INTEGER, label INTEGER, value TEXT);"
         "CREATE TABLE ABMultiValueLabel (value TEXT);"
         "CREATE TABLE ABMultiValueEntry (parent_id INTEGER, key INTEGER, value TEXT);"
         "INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (1, '_$!<Mobile>!$_');"
         "INSERT INTO ABMultiValue VALUES (1, 1, 3, 0, 1, '+1 555 0101');"},
    };

    const QByteArray bytBob = Card({{3, QStringLiteral("FN;CHARSET=utf-8:Bob ")},
                                    {4, QStringLiteral("N;CHARSET=utf-8:;Bob;;;")},
                                    {19, UidLine(2)}});

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        world.AddressBook(
            QStringLiteral("CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT,"
                           "  Last TEXT);"
                           "INSERT INTO ABPerson VALUES (1, 'Ann', 'Lee'), (2, 'Bob', NULL);") +
            QString::fromLatin1(test.pTables));
        world.AnswerFormatAndFolder(QStringLiteral("VCard"));

        Export::fncSaveContacts(world.objHost);

        // Only Ann (ROWID 1) has a mobile number, found where the table is there.
        const QString strMobile =
            std::string(test.pCase) == "ABPerson alone" ? QString() : QStringLiteral("+1 555 0101");
        const QByteArray bytExpected = Card({{3, QStringLiteral("FN;CHARSET=utf-8:Ann Lee")},
                                             {4, QStringLiteral("N;CHARSET=utf-8:Lee;Ann;;;")},
                                             {12, QStringLiteral("TEL;TYPE=CELL:") + strMobile},
                                             {19, UidLine(1)}}) +
                                       bytBob;
        EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Contacts_Phone.vcf"))), bytExpected);
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

// The contact's ROWID reaches the lookups only as a bound whole number: a ROWID column of text
// (here one that would widen the lookup's condition if it were put into the SQL text) finds
// nothing, and the contact is still written.
TEST(ContactsExport, RowIdIsOnlyEverABoundNumber)
{
    World world;
    world.AddressBook(
        QString(ContactsFixtures::kSchema)
            .replace(QStringLiteral("ROWID INTEGER PRIMARY KEY AUTOINCREMENT"),
                     QStringLiteral("ROWID TEXT")) +
        QStringLiteral("INSERT INTO ABPerson (ROWID, First) VALUES ('1', 'One'),"
                       "  ('0 or record_id = 1', 'Two'), ('1abc', 'Three');"
                       "INSERT INTO ABMultiValue (UID, record_id, property, label, value) VALUES"
                       "  (1, 1, 3, 3, '+1 555 0101');"));
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));

    Export::fncSaveContacts(world.objHost);

    const QByteArray bytCsv = ReadFile(world.OutputPath(QStringLiteral("Contacts_Phone.csv")));
    const QByteArray bytLines =
        CsvLine({{2, QStringLiteral("One")}, {11, QStringLiteral("+1 555 0101")}}) +
        CsvLine({{2, QStringLiteral("Two")}}) + CsvLine({{2, QStringLiteral("Three")}});
    EXPECT_TRUE(bytCsv.endsWith(bytLines)) << bytCsv.toStdString();
}

// An address book that cannot be read gives a stop box that says so; nothing is written (not
// even the folder of the folder export) and no banner claims success. One without contacts gives
// the note that none was found.
TEST(ContactsExport, UnreadableOrEmptyAddressBookWritesNothing)
{
    const QString kUnreadable =
        QStringLiteral("The contacts database of this Backup Profile cannot be read.");

    const struct
    {
        const char* pCase;
        std::optional<QByteArray> bytFile;  // raw bytes of the address book file
        QString strSql;                     // or the SQL to build it from (when not empty)
        int intCode;
        QString strMessage;
    } kCases[] = {
        {"missing", std::nullopt, {}, 16, kUnreadable},
        {"not SQLite", QByteArray("BEGIN:VCARD\r\nnot a database\r\n"), {}, 16, kUnreadable},
        {"no ABPerson", std::nullopt, QStringLiteral("CREATE TABLE other (x);"), 16, kUnreadable},
        {"no contacts", std::nullopt, ContactsFixtures::kSchema, 64,
         QStringLiteral("No contact found in this Backup Profile!")},
    };

    for (const auto& test : kCases) {
        for (const char* pFormat : {"VCards", "VCard", "CSV"}) {
            SCOPED_TRACE(std::string(test.pCase) + " " + pFormat);
            World world;
            if (test.bytFile.has_value()) {
                world.objProfile->WriteFile(BackupDatabases::kContacts, *test.bytFile);
            } else if (!test.strSql.isEmpty()) {
                world.AddressBook(test.strSql);
            }
            world.AnswerFormatAndFolder(QString::fromLatin1(pFormat));

            Export::fncSaveContacts(world.objHost);

            const QStringList clsScript = world.Script();
            ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
            EXPECT_TRUE(clsScript.at(2).startsWith(Box(test.intCode, test.strMessage)))
                << clsScript.at(2).toStdString();
            EXPECT_TRUE(Entries(world.objOutput.path()).isEmpty());
            EXPECT_EQ(world.objHost.intBanners, 0);
            EXPECT_FALSE(world.objHost.blnProgressVisible);
        }
    }
}

// A card that cannot be written (here the file system refuses more than 4 KB in one file) ends
// the export with a stop box that names the file and says how many cards were written before it;
// those cards stay, and no banner shows.
TEST(ContactsExport, ACardThatCannotBeWrittenEndsWithStopBox)
{
    World world;
    world.AddressBook(ContactsFixtures::kSchema +
                      QStringLiteral("INSERT INTO ABPerson (First, Last, Note) VALUES"
                                     "  ('Ann', 'Lee', NULL), ('Big', 'One', printf('%.*c', "
                                     "10000, 'x')), ('Cy', 'Three', NULL);"));
    world.AnswerFormatAndFolder(QStringLiteral("VCards"));
    const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));

    {
        const ScopedFileSizeLimit objLimit(4096);
        Export::fncSaveContacts(world.objHost);
    }

    const QStringList clsScript = world.Script();
    ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
    EXPECT_TRUE(
        clsScript.at(2).startsWith(Box(16, QStringLiteral("The file could not be written.\n\n") +
                                               strFolder + QStringLiteral("/Big One.vcf"))))
        << clsScript.at(2).toStdString();
    EXPECT_TRUE(clsScript.at(2).endsWith(QStringLiteral("\n\n1 of the 3 files were written into ") +
                                         strFolder + QStringLiteral(" before it.")))
        << clsScript.at(2).toStdString();
    EXPECT_EQ(Entries(strFolder), QStringList{QStringLiteral("Ann Lee.vcf")});
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
}

// ---------------------------------------------------------------------------------------------
// The ways an export ends before it writes.

TEST(ContactsExport, EndsBeforeWritingAsTheUserOrTheProfileSays)
{
    const QString kEncrypted =
        QStringLiteral("Encrypted backup profile cannot be recovered at this version yet!");

    const struct
    {
        const char* pCase;
        std::function<void(World&)> fncSetUp;
        QStringList clsScript;
        QList<int> clsProgress;
    } kCases[] = {
        {"no profile selected",
         [](World& world) {
             world.objHost.objProfile.reset();
             world.AnswerFormatAndFolder(QStringLiteral("CSV"));
         },
         {},
         {}},
        {"encrypted profile",
         [](World& world) {
             blnBackupEncrypted = true;
             world.AnswerFormatAndFolder(QStringLiteral("CSV"));
         },
         {Box(16, kEncrypted)},
         {}},
        {"menu dismissed",
         [](World& world) { world.objDialogs.AnswerMenu(QString()); },
         {Menu()},
         {}},
        {"count 0",
         [](World& world) {
             world.objHost.dtnCounts.insert(CountKind::Contacts, QStringLiteral("0"));
             world.AnswerFormatAndFolder(QStringLiteral("VCards"));
         },
         {Menu(), Box(64, QStringLiteral("No contact found in this Backup Profile!"))},
         {0}},
        {"folder chooser cancelled",
         [](World& world) {
             world.objDialogs.AnswerMenu(QStringLiteral("VCards"));
             world.objDialogs.AnswerFolder(std::nullopt);
         },
         {Menu(), QStringLiteral("folder")},
         {0}},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        world.StandardAddressBook();
        test.fncSetUp(world);

        Export::fncSaveContacts(world.objHost);

        EXPECT_EQ(world.Script(), test.clsScript);
        EXPECT_EQ(world.objHost.clsProgressValues, test.clsProgress);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
        EXPECT_EQ(world.objHost.intBanners, 0);
        EXPECT_TRUE(Entries(world.objOutput.path()).isEmpty());
    }
}

// The device name goes into the folder's or file's name, but never leads out of the chosen
// folder.
TEST(ContactsExport, DeviceNameBecomesOneName)
{
    for (const char* pFormat : {"VCards", "CSV"}) {
        SCOPED_TRACE(pFormat);
        World world;
        world.StandardAddressBook();
        world.objHost.strDeviceName = QStringLiteral("../x/Phone");
        world.AnswerFormatAndFolder(QString::fromLatin1(pFormat));

        Export::fncSaveContacts(world.objHost);

        const QString strName =
            QStringLiteral("Contacts_.._x_Phone") +
            (std::string(pFormat) == "CSV" ? QStringLiteral(".csv") : QString());
        EXPECT_EQ(Entries(world.objOutput.path()), QStringList{strName});
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

}  // namespace
