// The data folder beside a page of messages never loses a file: the backups of two phones whose
// messages carry other files under the same names go into one folder, a folder already holds
// files, folders and links under the copies' names, thousands of attachments have one name. In
// every case each page is read and each of its links followed to the bytes of its own message's
// file, and nothing that was in the folder changes unless its question was answered Yes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <string>
#include <utility>

#include "backup/DataCounts.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MessagePages.h"
#include "export/mms/MmsExport.h"
#include "support/FolderListing.h"
#include "support/TestFiles.h"

namespace {

using MessageFiles::World;
using MessagePages::FollowLinks;
using MessagePages::KeptEverything;
using MessagePages::Links;

// The messages database of one phone and the files its messages carry: stored files (domain
// "MediaDomain", path, bytes) and, per message marker, the bytes of its files in page order.
struct PhoneBackup
{
    QString strSql;
    QList<std::pair<QByteArray, QByteArray>> clsFiles;  // path, bytes
    Links dtnLinks;
};

// Both phones got this sticker: the same bytes under the same name.
const QByteArray kSticker = "the same sticker on both phones";

// New schema: four messages of the service (their texts are their markers), five attachments;
// attachments 1 and 3 are both named IMG_0001.JPG, attachment 4 belongs to two messages. Every
// file holds bytes of its phone but the sticker.
PhoneBackup NewSchemaPhone(const QByteArray& bytPhone, const char* pService)
{
    PhoneBackup phone;
    phone.strSql =
        QString::fromLatin1(MessagePages::kNewSchemaTables) +
        QStringLiteral(
            "INSERT INTO message VALUES (1, 'msg#1#', 1, NULL, '%1', 0, 0),"
            "  (2, 'msg#2#', 1, NULL, '%1', 60, 0), (3, 'msg#3#', 1, NULL, '%1', 120, 0),"
            "  (4, 'msg#4#', 1, NULL, '%1', 180, 0);"
            "INSERT INTO attachment VALUES (1, '~/Library/SMS/Attachments/01/01/IMG_0001.JPG'),"
            "  (2, '~/Library/SMS/Attachments/02/02/clip.mov'),"
            "  (3, '~/Library/SMS/Attachments/03/03/IMG_0001.JPG'),"
            "  (4, '~/Library/SMS/Attachments/04/04/IMG_0002.JPG'),"
            "  (5, '~/Library/SMS/Attachments/05/05/sticker.png');"
            "INSERT INTO message_attachment_join VALUES (1, 1), (1, 2), (2, 3), (2, 4), (3, 4),"
            "  (4, 5);")
            .arg(QString::fromLatin1(pService));
    const char* const kPaths[] = {
        "Library/SMS/Attachments/01/01/IMG_0001.JPG", "Library/SMS/Attachments/02/02/clip.mov",
        "Library/SMS/Attachments/03/03/IMG_0001.JPG", "Library/SMS/Attachments/04/04/IMG_0002.JPG"};
    QList<QByteArray> clsBytes;
    for (const char* pPath : kPaths) {
        clsBytes.append(bytPhone + " attachment " + QByteArray::number(clsBytes.size() + 1));
        phone.clsFiles.append({pPath, clsBytes.last()});
    }
    phone.clsFiles.append({"Library/SMS/Attachments/05/05/sticker.png", kSticker});
    phone.dtnLinks = {{QStringLiteral("msg#1#"), {clsBytes.at(0), clsBytes.at(1)}},
                      {QStringLiteral("msg#2#"), {clsBytes.at(2), clsBytes.at(3)}},
                      {QStringLiteral("msg#3#"), {clsBytes.at(3)}},
                      {QStringLiteral("msg#4#"), {kSticker}}};
    return phone;
}

// Old schema: three MMS (their parties are their markers) with a SMIL part, a text part, pictures
// and a clip named by message and part.
PhoneBackup OldSchemaPhone(const QByteArray& bytPhone)
{
    PhoneBackup phone;
    phone.strSql = QStringLiteral(
        "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, text TEXT,"
        "  flags INTEGER);"
        "CREATE TABLE msg_pieces (ROWID INTEGER PRIMARY KEY, message_id INTEGER, data BLOB,"
        "  part_id INTEGER, content_type TEXT, content_loc TEXT);"
        "INSERT INTO message VALUES (34, 'msg#34#', 0, NULL, 2), (35, 'msg#35#', 60, NULL, 2),"
        "  (36, 'msg#36#', 120, NULL, 2);"
        "INSERT INTO msg_pieces (message_id, part_id, data, content_type, content_loc) VALUES"
        "  (34, 0, '<smil/>', 'application/smil', 'mms.smil'),"
        "  (34, 1, NULL, 'image/jpeg', 'IMG_0001.jpg'), (34, 2, 'hello', 'text/plain', 't.txt'),"
        "  (35, 1, NULL, 'video/3gpp', 'clip.3gp'), (35, 2, NULL, 'image/jpeg', 'IMG_0001.jpg'),"
        "  (36, 1, NULL, 'image/png', 'sticker.png');");
    const QByteArray bytPart34 = bytPhone + " part 34-1";
    const QByteArray bytPart351 = bytPhone + " part 35-1";
    const QByteArray bytPart352 = bytPhone + " part 35-2";
    phone.clsFiles = {{"Library/SMS/Parts/01/34-1.jpg", bytPart34},
                      {"Library/SMS/Parts/02/35-1.3gp", bytPart351},
                      {"Library/SMS/Parts/03/35-2.jpg", bytPart352},
                      {"Library/SMS/Parts/04/36-1.png", kSticker}};
    phone.dtnLinks = {{QStringLiteral("msg#34#"), {bytPart34}},
                      {QStringLiteral("msg#35#"), {bytPart351, bytPart352}},
                      {QStringLiteral("msg#36#"), {kSticker}}};
    return phone;
}

// One export of a page of messages with its data folder.
struct PageKind
{
    const char* pCase;
    void (*fncSave)(ExportHost&);
    qint32 intOSMajor;
    const char* pPagePrefix;
    const char* pDataFolder;
    PhoneBackup (*fncPhone)(const QByteArray& bytPhone);
};

const PageKind kPageKinds[] = {
    {"MMS, new schema", Export::fncSaveMMSReceived, 6, "MMS_Received_", "MMS_Received_Data",
     [](const QByteArray& bytPhone) { return NewSchemaPhone(bytPhone, "SMS"); }},
    {"MMS, old schema", Export::fncSaveMMSReceived, 5, "MMS_Received_", "MMS_Received_Data",
     OldSchemaPhone},
    {"iMessage", Export::fncSaveIMessageReceived, 6, "IMESSAGE_Received_", "iMessage_Received_Data",
     [](const QByteArray& bytPhone) { return NewSchemaPhone(bytPhone, "iMessage"); }},
};

// Stores the phone's database and files in the profile and gives the host its manifest, as a
// profile parse would.
void Install(ProfileBuilder& profile, FakeExportHost& host, const PhoneBackup& phone)
{
    profile.AddDatabase(BackupDatabases::kMessages, phone.strSql);
    for (const auto& [bytPath, bytContent] : phone.clsFiles) {
        profile.AddFile("MediaDomain", bytPath, bytContent);
    }
    const FileItem objManifest =
        *FileItem::FromPath(profile.Path() + QStringLiteral("Manifest.mbdb"));
    host.objManifest = ClsMbdb(&objManifest);
}

// The questions asked since the first intFrom.
QStringList ScriptFrom(const World& world, qsizetype intFrom)
{
    return world.Script().mid(intFrom);
}

QString Exists(const QString& strPath)
{
    return QStringLiteral("box 36 ") + strPath +
           QStringLiteral(" exists, do you want to overwrite it?");
}

// The pages of two phones, Ana's and Ben's, go into one folder: the same message keys and file
// names, other bytes (but for one file both have). Ben's export adds his files beside Ana's,
// those of other bytes under the next free names, and each page links its own phone's bytes.
// Each export again, answered Yes, writes the same page and adds nothing to the data folder.
TEST(MessageDataFolder, TwoPhonesIntoOneFolderThenEachAgain)
{
    for (const PageKind& kind : kPageKinds) {
        SCOPED_TRACE(kind.pCase);
        World world;
        intOSVersionMajor = kind.intOSMajor;
        world.objHost.strDeviceName = QStringLiteral("Ana");
        const PhoneBackup ana = kind.fncPhone("Ana's");
        Install(*world.objProfile, world.objHost, ana);
        FakeExportHost ben;
        ProfileBuilder& benProfile = world.objBackup.AddProfile(QStringLiteral("fedcba9876543210"));
        ben.objProfile.emplace(QStringLiteral("Ben"), benProfile.Path());
        ben.strDeviceName = QStringLiteral("Ben");
        ben.dtnCounts = world.objHost.dtnCounts;
        const PhoneBackup benPhone = kind.fncPhone("Ben's");
        Install(benProfile, ben, benPhone);

        const QString strOutput = world.objOutput.path();
        const QString strDataFolder = QString::fromLatin1(kind.pDataFolder);
        const QString strAnaPage =
            QString::fromLatin1(kind.pPagePrefix) + QStringLiteral("Ana.html");
        const QString strBenPage =
            QString::fromLatin1(kind.pPagePrefix) + QStringLiteral("Ben.html");
        const QStringList clsMarkers = ana.dtnLinks.keys();

        world.objDialogs.AnswerFolder(strOutput);
        kind.fncSave(world.objHost);
        EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
        const QString strAfterAna = fncFolderListing(strOutput);

        world.objDialogs.AnswerFolder(strOutput);
        kind.fncSave(ben);
        EXPECT_EQ(ScriptFrom(world, 1), QStringList{QStringLiteral("folder")});
        EXPECT_TRUE(KeptEverything(strAfterAna, fncFolderListing(strOutput)));
        EXPECT_EQ(FollowLinks(strOutput, strAnaPage, strDataFolder, clsMarkers), ana.dtnLinks);
        EXPECT_EQ(FollowLinks(strOutput, strBenPage, strDataFolder, clsMarkers), benPhone.dtnLinks);
        // Every file of both phones is there once, the one they share too.
        QList<QByteArray> clsExpected;
        for (const PhoneBackup* phone : {&ana, &benPhone}) {
            for (const auto& file : phone->clsFiles) {
                if (!clsExpected.contains(file.second)) {
                    clsExpected.append(file.second);
                }
            }
        }
        std::sort(clsExpected.begin(), clsExpected.end());
        EXPECT_EQ(MessagePages::FileBytes(strOutput + u'/' + strDataFolder), clsExpected);

        // Each phone again, answered Yes: only its page is written again, with the same bytes,
        // and every copy finds its own bytes there, under its first name or under its " (2)".
        const struct
        {
            FakeExportHost* host;
            const QString& strPage;
            const PhoneBackup& phone;
        } kAgain[] = {{&world.objHost, strAnaPage, ana}, {&ben, strBenPage, benPhone}};

        for (const auto& again : kAgain) {
            SCOPED_TRACE(again.strPage.toStdString());
            const QByteArray bytPage = TestFiles::Read(strOutput + u'/' + again.strPage);
            const QString strBeforeAgain = fncFolderListing(strOutput);
            const qsizetype intAsked = world.Script().size();
            world.objDialogs.AnswerFolder(strOutput);
            world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);
            kind.fncSave(*again.host);
            EXPECT_EQ(
                ScriptFrom(world, intAsked),
                QStringList({QStringLiteral("folder"), Exists(strOutput + u'/' + again.strPage)}));
            QStringList clsBefore = strBeforeAgain.split(u'\n');
            QStringList clsAfter = fncFolderListing(strOutput).split(u'\n');
            for (QStringList* clsLines : {&clsBefore, &clsAfter}) {
                clsLines->removeIf([&](const QString& strLine) {
                    return strLine.startsWith(again.strPage + u' ');
                });
            }
            EXPECT_EQ(clsAfter, clsBefore);
            EXPECT_EQ(TestFiles::Read(strOutput + u'/' + again.strPage), bytPage);
            EXPECT_EQ(FollowLinks(strOutput, again.strPage, strDataFolder, clsMarkers),
                      again.phone.dtnLinks);
        }
        EXPECT_EQ(world.objHost.intBanners, 2);
        EXPECT_EQ(ben.intBanners, 2);
        EXPECT_EQ(world.objDialogs.intUnanswered, 0);
    }
}

// A data folder that holds, under the names of the copies, files of other bytes, files of the
// same bytes, a folder, a link to a file of the same bytes outside and a link to nothing: none of
// them is replaced or followed. A copy whose name holds other bytes, a folder or a link takes the
// next free name; a file of the same bytes is kept and linked. Each link of the page leads to the
// bytes of its message's own file. Answering No to the page's question writes nothing at all.
TEST(MessageDataFolder, EntriesUnderTheCopiesNamesAreNeverReplacedNorFollowed)
{
    const struct
    {
        const char* pCase;
        bool blnPageThere;
        int intAnswer;
    } kCases[] = {
        {"a new page", false, 0},
        {"the page there, answered Yes", true, MessageCodes::kAnswerYes},
        {"the page there, answered No", true, MessageCodes::kAnswerNo},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        const PhoneBackup phone = NewSchemaPhone("Ana's", "SMS");
        Install(*world.objProfile, world.objHost, phone);
        const QString strOutput = world.objOutput.path();
        const QString strData = strOutput + QStringLiteral("/MMS_Received_Data/");
        const QString strPage = strOutput + QStringLiteral("/MMS_Received_Phone.html");
        QTemporaryDir objOutside;
        const QString strOutside = objOutside.path() + u'/';
        ASSERT_TRUE(QDir().mkpath(strData + QStringLiteral("3.JPG")));
        TestFiles::Write(strData + QStringLiteral("3.JPG/inside.txt"), "inside");
        TestFiles::Write(strData + QStringLiteral("1.JPG"), "my own photo");
        TestFiles::Write(strData + QStringLiteral("1 (2).JPG"), "my other photo");
        TestFiles::Write(strData + QStringLiteral("2.mov"), "Ana's attachment 2");
        TestFiles::Write(strOutside + QStringLiteral("four"), "Ana's attachment 4");
        ASSERT_TRUE(
            QFile::link(strOutside + QStringLiteral("four"), strData + QStringLiteral("4.JPG")));
        ASSERT_TRUE(
            QFile::link(strOutside + QStringLiteral("none"), strData + QStringLiteral("5.png")));
        TestFiles::Write(strData + QStringLiteral("5 (2).png"), kSticker);
        TestFiles::Write(strData + QStringLiteral("notes.txt"), "mine");
        if (test.blnPageThere) {
            TestFiles::Write(strPage, "an earlier page");
        }
        const QString strBefore = fncFolderListing(strOutput);
        const QString strDataBefore = fncFolderListing(strData);
        const QString strOutsideBefore = fncFolderListing(strOutside);
        const QStringList clsEntriesBefore = TestFiles::Entries(strData);
        world.objDialogs.AnswerFolder(strOutput);
        if (test.blnPageThere) {
            world.objDialogs.AnswerBox(test.intAnswer);
        }

        Export::fncSaveMMSReceived(world.objHost);

        QStringList clsScript = {QStringLiteral("folder")};
        if (test.blnPageThere) {
            clsScript.append(Exists(strPage));
        }
        EXPECT_EQ(world.Script(), clsScript);
        EXPECT_EQ(fncFolderListing(strOutside), strOutsideBefore);
        if (test.intAnswer == MessageCodes::kAnswerNo) {
            EXPECT_EQ(fncFolderListing(strOutput), strBefore);
            EXPECT_EQ(world.objHost.intBanners, 0);
            continue;
        }
        EXPECT_TRUE(KeptEverything(strDataBefore, fncFolderListing(strData)));
        QStringList clsAdded = TestFiles::Entries(strData);
        clsAdded.removeIf(
            [&](const QString& strName) { return clsEntriesBefore.contains(strName); });
        EXPECT_EQ(clsAdded, QStringList({QStringLiteral("1 (3).JPG"), QStringLiteral("3 (2).JPG"),
                                         QStringLiteral("4 (2).JPG")}));
        EXPECT_EQ(FollowLinks(strOutput, QStringLiteral("MMS_Received_Phone.html"),
                              QStringLiteral("MMS_Received_Data"), phone.dtnLinks.keys()),
                  phone.dtnLinks);
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

// 3,000 attachments of one name (IMG_0001.JPG, each in a folder of its own, each of its own
// bytes), three to a message: every one arrives once, as its own "<ROWID>.JPG", and each row
// links its own three.
TEST(MessageDataFolder, ThreeThousandAttachmentsOfOneName)
{
    World world;
    world.Messages((std::string(MessagePages::kNewSchemaTables) +
                    MessagePages::NumberedMessagesSql(1000, 3, "SMS"))
                       .c_str());
    const Links dtnExpected = MessagePages::AddNumberedAttachmentFiles(world, 1000, 3);
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveMMSReceived(world.objHost);

    EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
    QStringList clsExpectedNames;
    for (int i = 1; i <= 3000; ++i) {
        clsExpectedNames.append(QString::number(i) + QStringLiteral(".JPG"));
    }
    clsExpectedNames.sort();
    EXPECT_EQ(TestFiles::Entries(world.OutputPath(QStringLiteral("MMS_Received_Data"))),
              clsExpectedNames);
    EXPECT_TRUE(FollowLinks(world.objOutput.path(), QStringLiteral("MMS_Received_Phone.html"),
                            QStringLiteral("MMS_Received_Data"),
                            dtnExpected.keys()) == dtnExpected);
    EXPECT_EQ(world.objHost.intBanners, 1);
}

}  // namespace
