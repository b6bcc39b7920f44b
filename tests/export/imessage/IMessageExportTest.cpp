// The iMessage exports as the user meets them: whole pages and the copied attachments compared
// byte for byte in both directions, and what sets them apart from the MMS exports.
#include <gtest/gtest.h>

#include <QDir>

#include "backup/DataCounts.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MessageFilesFixture.h"

namespace {

using MessageFiles::World;
using SmsFixtures::ReadFile;

using Files = QMap<QString, QByteArray>;

const QByteArray kReceived = QByteArrayLiteral(
    HEAD("iMessage Received")                                                           //
    RECEIVED("2012-01-02 04:04:05", "ana@example.com")                                  //
    "Hello &amp; welcome<a href='iMessage_Received_Data/8.amr'>8.amr</a></br>" END_ROW  //
        RECEIVED("2012-03-25 01:59:59", "ana@example.com") END_ROW END_PAGE);

const QByteArray kSent =
    QByteArrayLiteral(HEAD("iMessage Sent")                                               //
                      SENT("2012-10-28 02:59:59", "ana@example.com")                      //
                      "Sent iMessage<a href='iMessage_Sent_Data/9.'>9.</a></br>" END_ROW  //
                          SENT("2012-10-28 02:00:00", "") "iMessage to a group" END_ROW END_PAGE);

TEST(IMessageExport, WritesEachDirectionWithItsAttachmentsByteForByte)
{
    const struct
    {
        void (*fncSave)(ExportHost&);
        const char* pPage;
        const char* pFolder;
        const char* pBanner;
        const QByteArray& bytPage;
        Files dtnFiles;
    } kCases[] = {
        {Export::fncSaveIMessageReceived, "IMESSAGE_Received_Phone.html", "iMessage_Received_Data",
         "iMessage Received extraction is completed successfully.", kReceived,
         Files{{QStringLiteral("8.amr"), "audio 8"}}},
        {Export::fncSaveIMessageSent, "IMESSAGE_Sent_Phone.html", "iMessage_Sent_Data",
         "iMessage Sent extraction is completed successfully.", kSent,
         Files{{QStringLiteral("9."), "text 9"}}},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pPage);
        World world;
        intOSVersionMajor = 7;
        world.Messages(MessageFiles::kNewSchema);
        world.NewSchemaFiles();
        world.objDialogs.AnswerFolder(world.objOutput.path());

        test.fncSave(world.objHost);

        const QString strPage = world.OutputPath(QString::fromLatin1(test.pPage));
        const QString strFolder = QString::fromLatin1(test.pFolder);
        EXPECT_EQ(ReadFile(strPage), test.bytPage);
        EXPECT_EQ(world.FolderFiles(strFolder), test.dtnFiles);
        EXPECT_EQ(world.OutputEntries(), QStringList({QString::fromLatin1(test.pPage), strFolder}));
        EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
        ASSERT_TRUE(world.objHost.objBanner.has_value());
        EXPECT_EQ(world.objHost.objBanner->strText, QString::fromLatin1(test.pBanner));
        EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strPage);
        EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 50}));
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// Each direction reads its own count label and names its own note.
TEST(IMessageExport, CountNotAboveZeroGivesTheNoteOfTheDirection)
{
    const struct
    {
        void (*fncSave)(ExportHost&);
        CountKind kind;
        const char* pNote;
    } kCases[] = {
        {Export::fncSaveIMessageReceived, CountKind::IMessageReceived,
         "No iMessage received found in this Backup Profile!"},
        {Export::fncSaveIMessageSent, CountKind::IMessageSent,
         "No iMessage sent found in this Backup Profile!"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pNote);
        World world;
        world.Messages(MessageFiles::kNewSchema);
        world.objHost.dtnCounts.insert(test.kind, QStringLiteral("-"));
        world.objDialogs.AnswerFolder(world.objOutput.path());

        test.fncSave(world.objHost);

        EXPECT_EQ(world.Script(),
                  QStringList{QStringLiteral("box 64 ") + QString::fromLatin1(test.pNote)});
        EXPECT_TRUE(world.OutputEntries().isEmpty());
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

// The iMessage query is the new schema's on every device; below OS 6 the dates count from 1970.
TEST(IMessageExport, DatesBelowOsSixCountFrom1970)
{
    World world;
    intOSVersionMajor = 5;
    world.Messages(MessageFiles::kNewSchema);
    world.NewSchemaFiles();
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveIMessageSent(world.objHost);

    QByteArray bytExpected = kSent;
    bytExpected.replace("2012-10-28 02:59:59", "1981-10-28 01:59:59");
    bytExpected.replace("2012-10-28 02:00:00", "1981-10-28 02:00:00");
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("IMESSAGE_Sent_Phone.html"))), bytExpected);
}

}  // namespace
