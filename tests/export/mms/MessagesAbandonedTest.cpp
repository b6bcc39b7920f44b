// A page of messages whose export is abandoned part-way, because the database cannot be read
// further, or whose page cannot be written, leaves nothing of its own behind: no page, none of
// the copies it made in the data folder, and no data folder that it made; what the data folder
// held before stays as it was.
#include <gtest/gtest.h>

#include <QDir>

#include "export/imessage/IMessageExport.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MessagePages.h"
#include "support/FolderListing.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedWorkBudget.h"
#include "support/TestFiles.h"

namespace {

using MessageFiles::World;

// Five iMessages with an attachment each, whose joins are a view that turns endless at the third
// message: its attachment takes a query without end to find.
const char* const kEndlessAtTheThird = R"sql(
CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);
CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER, subject TEXT,
  service TEXT, date INTEGER, is_from_me INTEGER);
CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, filename TEXT);
CREATE TABLE joins (message_id INTEGER, attachment_id INTEGER);
INSERT INTO handle VALUES (1, 'ana');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)
  INSERT INTO message SELECT i, 'message ' || i, 1, NULL, 'iMessage', i, 0 FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5)
  INSERT INTO attachment SELECT i, '~/Library/SMS/Attachments/0' || i || '/1.JPG' FROM n;
INSERT INTO joins SELECT ROWID, ROWID FROM attachment;
CREATE VIEW message_attachment_join AS SELECT message_id,
  CASE WHEN message_id = 3 THEN (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r)
  SELECT count(*) FROM r) ELSE attachment_id END AS attachment_id FROM joins;
)sql";

// The data folder is made by the export, or is there with a file of a copy's name (other bytes)
// and one of the user's. The export copies the first two messages' files, then the third's lookup
// is given up for want of work: the stop box of a database that cannot be read ends it, without
// the banner; no page is left, the copies go again, and the folder is as it was before (or gone
// when the export made it).
TEST(MessagesAbandoned, AnAbandonedPageLeavesNoCopyOfItsOwn)
{
    // A step may take a million steps of work: the third message's lookup is given up in moments.
    const ScopedWorkBudget objBudget(1000000);

    for (const bool blnFolderThere : {true, false}) {
        SCOPED_TRACE(blnFolderThere ? "the data folder was there" : "the export makes it");
        World world;
        intOSVersionMajor = 7;
        world.Messages(kEndlessAtTheThird);
        for (int i = 1; i <= 5; ++i) {
            world.AddFile("MediaDomain",
                          "Library/SMS/Attachments/0" + QByteArray::number(i) + "/1.JPG",
                          "picture " + QByteArray::number(i));
        }
        const QString strDataFolder = world.OutputPath(QStringLiteral("iMessage_Received_Data"));
        if (blnFolderThere) {
            ASSERT_TRUE(QDir().mkpath(strDataFolder));
            TestFiles::Write(strDataFolder + QStringLiteral("/1.JPG"), "another phone's picture");
            TestFiles::Write(strDataFolder + QStringLiteral("/mine.txt"), "mine");
        }
        const QString strBefore = fncFolderListing(strDataFolder);
        world.objDialogs.AnswerFolder(world.objOutput.path());

        Export::fncSaveIMessageReceived(world.objHost);

        EXPECT_EQ(world.Script(),
                  QStringList({QStringLiteral("folder"),
                               QStringLiteral("box 16 The messages database of this Backup Profile "
                                              "cannot be read.\n\nReading the database was "
                                              "abandoned: it took far more work than the database "
                                              "of a backup needs.")}));
        EXPECT_EQ(world.objHost.intBanners, 0);
        // The first two messages were written, and their files copied, before the third's row
        // (the bar moves after each of the three).
        EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 20, 40}));
        EXPECT_EQ(fncFolderListing(strDataFolder), strBefore);
        EXPECT_EQ(
            TestFiles::Entries(world.objOutput.path()),
            blnFolderThere ? QStringList{QStringLiteral("iMessage_Received_Data")} : QStringList());
    }
}

// A page that grows past the file-size limit (its 300 small files do not): the stop box says the
// file could not be written, and the copies, which no page links, go again with their folder.
TEST(MessagesAbandoned, APageThatCannotBeWrittenLeavesNoCopy)
{
    constexpr int kMessages = 300;
    World world;
    intOSVersionMajor = 7;
    world.Messages((MessagePages::kNewSchemaTables +
                    MessagePages::NumberedMessagesSql(kMessages, 1, "iMessage"))
                       .c_str());
    MessagePages::AddNumberedAttachmentFiles(world, kMessages, 1);
    world.objDialogs.AnswerFolder(world.objOutput.path());

    {
        const ScopedFileSizeLimit objLimit(16 * 1024);
        Export::fncSaveIMessageReceived(world.objHost);
    }

    const QStringList clsScript = world.Script();
    ASSERT_EQ(clsScript.size(), 2) << clsScript.join(u'\n').toStdString();
    EXPECT_TRUE(clsScript.at(1).startsWith(QStringLiteral("box 16 The file could not be written.")))
        << clsScript.at(1).toStdString();
    EXPECT_TRUE(clsScript.at(1).endsWith(QStringLiteral("File too large")))
        << clsScript.at(1).toStdString();
    EXPECT_TRUE(TestFiles::Entries(world.objOutput.path()).isEmpty())
        << TestFiles::Entries(world.objOutput.path()).join(u' ').toStdString();
    EXPECT_EQ(world.objHost.intBanners, 0);
    // Messages were written, and their files copied, before the page failed.
    EXPECT_GE(world.objHost.clsProgressValues.size(), 3);
}

}  // namespace
