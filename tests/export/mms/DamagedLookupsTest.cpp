// A damaged page of a table that the message pages look their parts or attachments up in (a leaf
// of the table, a leaf of its index) costs the messages whose rows lie on it those rows, and
// nothing else: every message is written with what could be read, and the export ends with a stop
// box that counts the messages that lost files (after a damaged index page, perhaps with the one
// whose keys end just before it). A damaged page that no exported message needs costs nothing.
// Each page is checked against the export of the intact database.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>

#include "backup/DataCounts.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MessagePages.h"
#include "export/mms/MmsExport.h"
#include "support/LostValuesBox.h"
#include "support/SqlFixture.h"
#include "support/TestFiles.h"

namespace {

using MessageFiles::World;
using MessagePages::FollowLinks;
using MessagePages::Links;

constexpr int kOldMessages = 100;
constexpr int kNewMessages = 150;

// Old schema, in pages of 1 KiB, with the index on msg_pieces(message_id) that a device has:
// kOldMessages MMS (their parties are their markers), each with a SMIL part, a text part and a
// picture, rows 1 to 150 and 211 to 360 of msg_pieces; rows 151 to 210 between them, of long
// texts, belong to messages that are not exported (SMS with parts of their own).
const std::string kOldSchema =
    "PRAGMA page_size = 1024;"
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, text TEXT,"
    "  flags INTEGER);"
    "CREATE TABLE msg_pieces (ROWID INTEGER PRIMARY KEY, message_id INTEGER, data BLOB,"
    "  part_id INTEGER, content_type TEXT, content_loc TEXT);"
    "CREATE INDEX pieces_message_index ON msg_pieces(message_id);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100)"
    "  INSERT INTO message SELECT i, 'msg#' || i || '#', i, NULL, 2 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
    "  INSERT INTO message SELECT 1000 + i, '+1', i, 'an SMS', 2 FROM n;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100),"
    "  p(part, type, loc) AS (VALUES (0, 'application/smil', 'mms.smil'),"
    "  (1, 'text/plain', 'text.txt'), (2, 'image/jpeg', 'IMG_0001.jpg'))"
    "  INSERT INTO msg_pieces SELECT (i - 1) * 3 + part + 1 + 60 * (i > 50), i,"
    "  CASE part WHEN 1 THEN printf('text of message %d, long enough to fill the pages', i)"
    "  END, part, type, loc FROM n, p;"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60)"
    "  INSERT INTO msg_pieces SELECT 150 + i, 1000 + i, printf('%.200c', 'x'), 1, 'text/plain',"
    "  'text.txt' FROM n;";

// New schema, in pages of 512 bytes: kNewMessages messages of the service (their texts are
// their markers) with two attachments each, all named IMG_0001.JPG. The join table is a
// device's (unique pairs) or one with an index on message_id alone.
std::string NewSchema(const char* pService, bool blnUniquePairs)
{
    std::string strTables = MessagePages::kNewSchemaTables;
    if (!blnUniquePairs) {
        strTables.replace(strTables.find(",  UNIQUE(message_id, attachment_id)"),
                          std::string(",  UNIQUE(message_id, attachment_id)").size(), "");
        strTables += "CREATE INDEX join_message_index ON message_attachment_join(message_id);";
    }
    return "PRAGMA page_size = 512;" + strTables +
           MessagePages::NumberedMessagesSql(kNewMessages, 2, pService);
}

// Which page of the tree is damaged.
enum class Pick {
    Middle,        // the middle page of its kind, in key order
    ExportedRows,  // a leaf that holds only rows 211 to 360 of the old schema's msg_pieces
    OtherRows,     // a leaf that holds only rows 151 to 210 of the old schema's msg_pieces
};

// How the export ends.
enum class Outcome {
    // The page is written, some messages lack files, and a stop box counts exactly those.
    SomeLose,
    // The same, but the count may hold one message more: the one whose keys in the index end
    // just before the damaged page. Its walk breaks off on that page after its last row, and
    // nothing tells it from a message whose rows go on there, so it counts as one that lost rows.
    SomeLoseOrTheKeyBefore,
    // The page is that of the intact database, with the banner.
    NoneLose,
    // The main query fails: the stop box of a database that cannot be read, nothing written.
    Unreadable,
};

// The page of the first leaf whose rows all lie between intFirst and intLast (numbered from 1 in
// key order), or 0.
qint64 LeafWithin(const QList<TablePage>& clsLeaves, qint64 intFirst, qint64 intLast)
{
    qint64 intBefore = 0;
    for (const TablePage& page : clsLeaves) {
        if (intBefore + 1 >= intFirst && intBefore + page.intCells <= intLast) {
            return page.intPage;
        }
        intBefore += page.intCells;
    }
    return 0;
}

// The rows of a page of messages, one line each.
QList<QByteArray> Rows(const QByteArray& bytPage)
{
    QList<QByteArray> clsRows;
    for (const QByteArray& bytLine : bytPage.split('\n')) {
        if (bytLine.startsWith("<tr><td")) {
            clsRows.append(bytLine);
        }
    }
    return clsRows;
}

// True when each list of clsLinks begins the list of the same message in clsFull.
bool LinksBegin(const Links& clsLinks, const Links& clsFull)
{
    for (auto it = clsLinks.cbegin(); it != clsLinks.cend(); ++it) {
        if (clsFull.value(it.key()).mid(0, it.value().size()) != it.value()) {
            return false;
        }
    }
    return true;
}

TEST(MessageLookups, ADamagedPageCostsOnlyTheFilesItHolds)
{
    const std::string kMms = NewSchema("SMS", true);
    const std::string kMmsIndexed = NewSchema("SMS", false);
    const std::string kIMessage = NewSchema("iMessage", true);
    const std::string kIMessageIndexed = NewSchema("iMessage", false);

    const struct
    {
        const char* pCase;
        void (*fncSave)(ExportHost&);
        qint32 intOSMajor;
        const std::string& strSql;
        const char* pTree;
        const char* pKind;
        Pick enuPick;
        Outcome enuOutcome;
    } kCases[] = {
        {"MMS, a leaf of msg_pieces", Export::fncSaveMMSReceived, 5, kOldSchema, "msg_pieces",
         "leaf", Pick::ExportedRows, Outcome::SomeLose},
        {"MMS, a leaf of the index of msg_pieces", Export::fncSaveMMSReceived, 5, kOldSchema,
         "pieces_message_index", "leaf", Pick::Middle, Outcome::SomeLoseOrTheKeyBefore},
        {"MMS, a leaf of msg_pieces holding no exported message's part", Export::fncSaveMMSReceived,
         5, kOldSchema, "msg_pieces", "leaf", Pick::OtherRows, Outcome::NoneLose},
        {"iMessage, a leaf of message_attachment_join", Export::fncSaveIMessageReceived, 6,
         kIMessage, "message_attachment_join", "leaf", Pick::Middle, Outcome::NoneLose},
        {"iMessage, a leaf of the index of message_attachment_join",
         Export::fncSaveIMessageReceived, 6, kIMessage,
         "sqlite_autoindex_message_attachment_join_1", "leaf", Pick::Middle,
         Outcome::SomeLoseOrTheKeyBefore},
        {"iMessage, a leaf of message_attachment_join indexed on message_id",
         Export::fncSaveIMessageReceived, 6, kIMessageIndexed, "message_attachment_join", "leaf",
         Pick::Middle, Outcome::SomeLose},
        {"iMessage, a leaf of the index on message_id", Export::fncSaveIMessageReceived, 6,
         kIMessageIndexed, "join_message_index", "leaf", Pick::Middle,
         Outcome::SomeLoseOrTheKeyBefore},
        {"MMS, a leaf of message_attachment_join", Export::fncSaveMMSReceived, 6, kMms,
         "message_attachment_join", "leaf", Pick::Middle, Outcome::NoneLose},
        {"MMS, a leaf of the index of message_attachment_join", Export::fncSaveMMSReceived, 6, kMms,
         "sqlite_autoindex_message_attachment_join_1", "leaf", Pick::Middle, Outcome::Unreadable},
        {"MMS, a leaf of message_attachment_join indexed on message_id", Export::fncSaveMMSReceived,
         6, kMmsIndexed, "message_attachment_join", "leaf", Pick::Middle, Outcome::SomeLose},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        intOSVersionMajor = test.intOSMajor;
        world.Messages(test.strSql.c_str());
        const Links dtnAll = test.intOSMajor < 6
                                 ? MessagePages::AddNumberedPartFiles(world, kOldMessages)
                                 : MessagePages::AddNumberedAttachmentFiles(world, kNewMessages, 2);
        const bool blnMms = test.fncSave == Export::fncSaveMMSReceived;
        const QString strPage = blnMms ? QStringLiteral("MMS_Received_Phone.html")
                                       : QStringLiteral("IMESSAGE_Received_Phone.html");
        const QString strDataFolder =
            blnMms ? QStringLiteral("MMS_Received_Data") : QStringLiteral("iMessage_Received_Data");
        const QStringList clsMarkers = dtnAll.keys();

        // The export of the intact database shows every file of every message.
        QTemporaryDir objIntact;
        {
            ScriptedDialogs objDialogs;
            objDialogs.AnswerFolder(objIntact.path());
            test.fncSave(world.objHost);
        }
        ASSERT_EQ(world.objHost.intBanners, 1);
        ASSERT_EQ(FollowLinks(objIntact.path(), strPage, strDataFolder, clsMarkers), dtnAll);
        const QList<QByteArray> clsIntactRows =
            Rows(TestFiles::Read(objIntact.path() + u'/' + strPage));

        const QString strDatabase = world.objProfile->Path() + BackupDatabases::kMessages;
        const QList<TablePage> clsPages = fncTablePagesInOrder(strDatabase, test.pTree, test.pKind);
        ASSERT_GE(clsPages.size(), 3);
        const qint64 intPage =
            test.enuPick == Pick::Middle         ? clsPages.at(clsPages.size() / 2).intPage
            : test.enuPick == Pick::ExportedRows ? LeafWithin(clsPages, 211, 360)
                                                 : LeafWithin(clsPages, 151, 210);
        ASSERT_GT(intPage, 0);
        fncDamagePage(strDatabase, intPage);
        world.objDialogs.AnswerFolder(world.objOutput.path());

        test.fncSave(world.objHost);

        const QStringList clsScript = world.Script();
        const QString strOutput = world.OutputPath(strPage);
        if (test.enuOutcome == Outcome::Unreadable) {
            ASSERT_EQ(clsScript.size(), 2) << clsScript.join(u'\n').toStdString();
            EXPECT_TRUE(clsScript.at(1).startsWith(QStringLiteral(
                "box 16 The messages database of this Backup Profile cannot be read.\n\n")))
                << clsScript.at(1).toStdString();
            EXPECT_TRUE(TestFiles::Entries(world.objOutput.path()).isEmpty());
            EXPECT_EQ(world.objHost.intBanners, 1);
            continue;
        }
        const QList<QByteArray> clsRows = Rows(TestFiles::Read(strOutput));
        ASSERT_EQ(clsRows.size(), clsIntactRows.size());
        int intDiffering = 0;
        for (qsizetype i = 0; i < clsRows.size(); ++i) {
            if (clsRows.at(i) == clsIntactRows.at(i)) {
                continue;
            }
            // What could be read before the damage is kept.
            ++intDiffering;
            const QByteArray bytRowEnd = QByteArrayLiteral("</td></tr>\r");
            EXPECT_TRUE(clsIntactRows.at(i).startsWith(clsRows.at(i).chopped(bytRowEnd.size())))
                << clsRows.at(i).toStdString();
        }
        EXPECT_TRUE(LinksBegin(
            FollowLinks(world.objOutput.path(), strPage, strDataFolder, clsMarkers), dtnAll));
        if (test.enuOutcome == Outcome::NoneLose) {
            EXPECT_EQ(intDiffering, 0);
            EXPECT_EQ(clsScript, QStringList{QStringLiteral("folder")});
            EXPECT_EQ(world.objHost.intBanners, 2);
            continue;
        }
        EXPECT_GT(intDiffering, 0);
        EXPECT_LT(intDiffering, clsRows.size());
        ASSERT_EQ(clsScript.size(), 2) << clsScript.join(u'\n').toStdString();
        ExpectLostValuesBox(clsScript.at(1), strOutput, intDiffering, clsRows.size(),
                            test.enuOutcome == Outcome::SomeLoseOrTheKeyBefore);
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

}  // namespace
