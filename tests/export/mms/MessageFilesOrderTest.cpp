// An MMS's parts and attachments come in one order, the order its own lookup gives them,
// whatever the direction of the index on message_id: a database rebuilt with a descending index
// (which SQLite reads backwards when a query orders by message_id alone) writes the same page, byte
// for byte, as the device's. A message's attachments come in the order of their keys, as the
// device's unique index on the join table gives them, however the join rows were stored.
#include <gtest/gtest.h>

#include <string>

#include "backup/DataCounts.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MessagePages.h"
#include "export/mms/MmsExport.h"
#include "support/LostValuesBox.h"
#include "support/SqlFixture.h"

namespace {

using MessageFiles::World;
using SmsFixtures::ReadFile;

// The page and data folder of the received MMS of the database strSchema, of the old schema (below
// iOS 6) or the new, with the files of the fixture's schema stored.
struct Written
{
    QByteArray bytPage;
    QMap<QString, QByteArray> dtnFiles;
};

Written Export(const std::string& strSchema, bool blnOldSchema)
{
    World world;
    world.Messages(strSchema.c_str());
    intOSVersionMajor = blnOldSchema ? 5 : 7;
    if (blnOldSchema) {
        world.OldSchemaFiles();
    } else {
        world.NewSchemaFiles();
    }
    world.objDialogs.AnswerFolder(world.objOutput.path());
    Export::fncSaveMMSReceived(world.objHost);
    EXPECT_EQ(world.objHost.intBanners, 1) << world.Script().join(u'\n').toStdString();
    return {ReadFile(world.OutputPath(QStringLiteral("MMS_Received_Phone.html"))),
            world.FolderFiles(QStringLiteral("MMS_Received_Data"))};
}

// Gives strSchema with strFrom replaced by strTo (which must be there).
std::string Replaced(std::string strSchema, const std::string& strFrom, const std::string& strTo)
{
    const size_t intAt = strSchema.find(strFrom);
    EXPECT_NE(intAt, std::string::npos) << strFrom;
    return intAt == std::string::npos ? strSchema : strSchema.replace(intAt, strFrom.size(), strTo);
}

TEST(MessageFilesOrder, PartsAndAttachmentsComeInTheOrderOfTheirLookup)
{
    // Message 34 of the old schema has seven parts; the received MMS 1 and 3 of the new schema
    // have two and three attachments.
    const std::string strOld = MessageFiles::kOldSchema;
    const std::string strPieces = "CREATE INDEX pieces ON msg_pieces(message_id";
    // The new schema's join table without its unique pairs, so that only the index made here
    // serves message_id.
    const std::string strNew =
        Replaced(MessageFiles::kNewSchema, ", UNIQUE(message_id, attachment_id)", "");
    const std::string strJoin = "CREATE INDEX joined ON message_attachment_join(message_id";

    const struct
    {
        const char* pCase;
        bool blnOld;
        std::string strDevice;
        std::string strUpward;
        std::string strDownward;
    } kCases[] = {
        {"MMS parts", true, strOld + strPieces + ");", strOld + strPieces + " ASC);",
         strOld + strPieces + " DESC);"},
        {"attachments", false, MessageFiles::kNewSchema, strNew + strJoin + ");",
         strNew + strJoin + " DESC);"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        const Written device = Export(test.strDevice, test.blnOld);
        ASSERT_FALSE(device.bytPage.isEmpty());
        for (const std::string& strSchema : {test.strUpward, test.strDownward}) {
            const Written written = Export(strSchema, test.blnOld);
            EXPECT_EQ(written.bytPage, device.bytPage);
            EXPECT_EQ(written.dtnFiles, device.dtnFiles);
        }
    }
    // The parts of message 34 in the order stored: the picture (part 1) before the text (part 2).
    const QByteArray bytPage = Export(strOld + strPieces + " DESC);", true).bytPage;
    EXPECT_GE(bytPage.indexOf("34-1.jpg"), 0);
    EXPECT_LT(bytPage.indexOf("34-1.jpg"), bytPage.indexOf("Hi &lt;b&gt;you"));
}

TEST(MessageFilesOrder, AttachmentsComeInTheOrderOfTheirKeysHoweverTheJoinRowsWereStored)
{
    // 100 received iMessages with three attachments each, in pages of 512 bytes, on the device's
    // join table (unique pairs), with or without an index on message_id as well. The join rows of
    // message k are stored as (k, 3k), (k, 3k - 2), (k, 3k - 1): out of the order of their keys.
    constexpr int kMessages = 100;
    const std::string strTables = std::string("PRAGMA page_size = 512;") +
                                  MessagePages::kNewSchemaTables +
                                  MessagePages::NumberedMessagesSql(kMessages, 3, "iMessage") +
                                  "DELETE FROM message_attachment_join;"
                                  "INSERT INTO message_attachment_join SELECT (ROWID + 2) / 3, "
                                  "ROWID FROM attachment ORDER BY ROWID % 3 != 0, ROWID;";
    const std::string strIndexed =
        strTables + "CREATE INDEX join_message_index ON message_attachment_join(message_id);";

    // The lookup reads the join table whole, or, once that read fails (as it does past the most
    // rows it keeps), runs the query of each message: a damaged last leaf of "attachment" stops
    // the whole read and costs only the messages whose attachments lie on it.
    const struct
    {
        const char* pCase;
        const std::string& strSql;
        bool blnPerMessage;
    } kCases[] = {
        {"read whole", strTables, false},
        {"read whole, an index on message_id too", strIndexed, false},
        {"looked up per message", strTables, true},
        {"looked up per message, an index on message_id too", strIndexed, true},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        intOSVersionMajor = 7;
        world.Messages(test.strSql.c_str());
        // Per message, the files in the order of their attachments' keys.
        const MessagePages::Links dtnAll =
            MessagePages::AddNumberedAttachmentFiles(world, kMessages, 3);
        if (test.blnPerMessage) {
            const QList<TablePage> clsLeaves = fncTablePagesInOrder(
                world.objProfile->Path() + BackupDatabases::kMessages, "attachment", "leaf");
            ASSERT_GE(clsLeaves.size(), 3);
            fncDamagePage(world.objProfile->Path() + BackupDatabases::kMessages,
                          clsLeaves.last().intPage);
        }
        world.objDialogs.AnswerFolder(world.objOutput.path());

        Export::fncSaveIMessageReceived(world.objHost);

        const QString strPage = QStringLiteral("IMESSAGE_Received_Phone.html");
        const MessagePages::Links dtnLinks =
            MessagePages::FollowLinks(world.objOutput.path(), strPage,
                                      QStringLiteral("iMessage_Received_Data"), dtnAll.keys());
        const QStringList clsScript = world.Script();
        if (!test.blnPerMessage) {
            EXPECT_EQ(dtnLinks, dtnAll);
            EXPECT_EQ(clsScript, QStringList{QStringLiteral("folder")});
            EXPECT_EQ(world.objHost.intBanners, 1);
            continue;
        }
        // Each message shows its files in the order of their keys, up to the damaged page.
        qint64 intLost = 0;
        for (auto it = dtnAll.cbegin(); it != dtnAll.cend(); ++it) {
            const QList<QByteArray> clsShown = dtnLinks.value(it.key());
            EXPECT_EQ(clsShown, it.value().mid(0, clsShown.size())) << it.key().toStdString();
            intLost += clsShown.size() < it.value().size() ? 1 : 0;
        }
        EXPECT_EQ(dtnLinks.value(QStringLiteral("msg#1#")), dtnAll.value(QStringLiteral("msg#1#")));
        EXPECT_GT(intLost, 0);
        EXPECT_LT(intLost, kMessages);
        ASSERT_EQ(clsScript.size(), 2) << clsScript.join(u'\n').toStdString();
        ExpectLostValuesBox(clsScript.at(1), world.OutputPath(strPage), intLost, kMessages);
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

}  // namespace
