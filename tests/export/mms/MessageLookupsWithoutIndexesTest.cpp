// A messages database that lost the indexes its parts and attachments are looked up by (rebuilt
// or repaired by another tool) gives every message its files, as the device's own does, with
// work that grows with the database.
#include <gtest/gtest.h>

#include <string>

#include "backup/DataCounts.h"
#include "database/SqlDatabase.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MessagePages.h"
#include "export/mms/MmsExport.h"

namespace {

using MessageFiles::World;
using MessagePages::FollowLinks;
using MessagePages::Links;

// Old schema, without an index on msg_pieces: intMessages MMS (their parties are their markers),
// each with a SMIL part, a text part and a picture; the parts of the later messages were stored
// first.
std::string OldSchema(int intMessages)
{
    const std::string strMessages = std::to_string(intMessages);
    return "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER,"
           "  text TEXT, flags INTEGER);"
           "CREATE TABLE msg_pieces (ROWID INTEGER PRIMARY KEY, message_id INTEGER, data BLOB,"
           "  part_id INTEGER, content_type TEXT, content_loc TEXT);"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           strMessages +
           ")  INSERT INTO message SELECT i, 'msg#' || i || '#', i, NULL, 2 FROM n;"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           strMessages +
           "),  p(part, type, loc) AS (VALUES (0, 'application/smil', 'mms.smil'),"
           "  (1, 'text/plain', 'text.txt'), (2, 'image/jpeg', 'IMG_0001.jpg'))"
           "  INSERT INTO msg_pieces (message_id, data, part_id, content_type, content_loc)"
           "  SELECT i, CASE part WHEN 1 THEN 'text ' || i END, part, type, loc FROM n, p"
           "  ORDER BY i DESC, part;";
}

// Thousands of messages whose files lie in a table without an index on message_id: the page
// links every message's files, in order, and the export's work on the database is a small share
// of its budget (a lookup per message reading the whole table would take a fifth of it).
TEST(MessageLookupsWithoutIndexes, EveryMessageLinksItsFiles)
{
    constexpr int kMms = 1000;
    constexpr int kIMessages = 1500;
    constexpr int kPerIMessage = 2;

    for (const bool blnIMessage : {false, true}) {
        SCOPED_TRACE(blnIMessage ? "iMessages, no index on message_attachment_join"
                                 : "MMS, no index on msg_pieces");
        World world;
        Links dtnAll;
        if (blnIMessage) {
            intOSVersionMajor = 7;
            std::string strTables = MessagePages::kNewSchemaTables;
            const std::string strUnique = ",  UNIQUE(message_id, attachment_id)";
            strTables.replace(strTables.find(strUnique), strUnique.size(), "");
            world.Messages((strTables +
                            MessagePages::NumberedMessagesSql(kIMessages, kPerIMessage, "iMessage"))
                               .c_str());
            dtnAll = MessagePages::AddNumberedAttachmentFiles(world, kIMessages, kPerIMessage);
        } else {
            intOSVersionMajor = 5;
            world.Messages(OldSchema(kMms).c_str());
            dtnAll = MessagePages::AddNumberedPartFiles(world, kMms);
        }
        world.objDialogs.AnswerFolder(world.objOutput.path());

        if (blnIMessage) {
            Export::fncSaveIMessageReceived(world.objHost);
        } else {
            Export::fncSaveMMSReceived(world.objHost);
        }

        EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
        EXPECT_EQ(world.objHost.intBanners, 1);
        EXPECT_EQ(FollowLinks(world.objOutput.path(),
                              blnIMessage ? QStringLiteral("IMESSAGE_Received_Phone.html")
                                          : QStringLiteral("MMS_Received_Phone.html"),
                              blnIMessage ? QStringLiteral("iMessage_Received_Data")
                                          : QStringLiteral("MMS_Received_Data"),
                              dtnAll.keys()),
                  dtnAll);
        const SqlDatabase::WorkUse objWork = SqlDatabase::LastWork();
        EXPECT_LT(objWork.intSpent * 20, objWork.intBudget)
            << objWork.intSpent << " of " << objWork.intBudget;
    }
}

}  // namespace
