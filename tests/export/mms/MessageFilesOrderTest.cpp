// An MMS's parts and attachments come in one order, the order its own lookup gives them,
// whatever the direction of the index on message_id: a database rebuilt with a descending index
// (which SQLite reads backwards when a query orders by message_id alone) writes the same page, byte
// for byte, as the device's.
#include <gtest/gtest.h>

#include <string>

#include "backup/DataCounts.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MmsExport.h"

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

}  // namespace
