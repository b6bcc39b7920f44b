// The MMS exports as the user meets them: whole pages and the copied files compared byte for byte,
// for both schemas and both directions, and the ways an export ends.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <csignal>

#include "backup/DataCounts.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MmsExport.h"
#include "support/ScopedFileSizeLimit.h"

namespace {

using MessageFiles::World;
using SmsFixtures::ReadFile;
using SmsFixtures::WriteFile;

using Files = QMap<QString, QByteArray>;

// A copy in the old schema is named after the message, the part and the extension of the part's
// content_loc. Here .jpg and .JPG become pictures and the other extensions links. The href is
// percent-encoded while the name shown stays plain UTF-8: "гп" is %D0%B3%D0%BF in the href. The
// macros must expand to string literals, because QByteArrayLiteral takes a literal.
const QByteArray kOldReceived =
    QByteArrayLiteral(HEAD("MMS Received")                                                        //
                      RECEIVED("2012-01-02 04:04:05", "+4930123456")                              //
                      "<img src='MMS_Received_Data/34-1.jpg' /></br>"                             //
                      "Hi &lt;b&gt;you&lt;/b&gt;\r\nthere</br>"                                   //
                      "<a href='MMS_Received_Data/34-4.3%D0%B3%D0%BF'>34-4.3гп</a></br>" END_ROW  //
                          RECEIVED("2012-03-25 01:59:59", "Tom &amp; &lt;Jerry&gt;")              //
                      "<a href='MMS_Received_Data/35-1.'>35-1.</a></br>"                          //
                      "<a href='MMS_Received_Data/35-2.y_z'>35-2.y_z</a></br>"                    //
                      "<img src='MMS_Received_Data/35-3.JPG' /></br>" END_ROW END_PAGE);

// The times are local. On 28 October 2012 Central European clocks went back from 3:00 to 2:00, so
// 02:00:00 can follow 02:59:59 by one second; the rows are not in the order of the times shown.
// The second row has an empty party.
const QByteArray kOldSent =
    QByteArrayLiteral(HEAD("MMS Sent")                                      //
                      SENT("2012-10-28 02:59:59", "+15551234")              //
                      "<img src='MMS_Sent_Data/234-1.jpg' /></br>" END_ROW  //
                          SENT("2012-10-28 02:00:00", "") "For all of you</br>" END_ROW END_PAGE);

// The text stands directly before the first file, without a break between them. The second row has
// neither party nor content and is still written. The rows step from 01:59:59 to 03:00:00 because
// Central European clocks skipped an hour on 25 March 2012. In an href the apostrophe has to be
// encoded, as it would end the attribute, and so has #, which would start a fragment.
const QByteArray kNewReceived = QByteArrayLiteral(
    HEAD("MMS Received")                                                  //
    RECEIVED("2012-01-02 04:04:05", "+4930123456")                        //
    "Look &lt;here&gt;\r\ntwo<img src='MMS_Received_Data/1.JPG' /></br>"  //
    "<a href='MMS_Received_Data/2.mov'>2.mov</a></br>" END_ROW            //
        RECEIVED("2012-03-25 01:59:59", "") END_ROW                       //
            RECEIVED("2012-03-25 03:00:00", "Tom &amp; &lt;Jerry&gt;")    //
    "Grüße<img src='MMS_Received_Data/3.png' /></br>"                     //
    "<a href='MMS_Received_Data/5.v%27c%23f%25'>5.v'c#f%</a></br>" END_ROW END_PAGE);

// Two tests below derive their expected pages from this one by replacing the path or the whole
// line of a picture, so a change of spelling here has to be made there too.
const QByteArray kNewSent =
    QByteArrayLiteral(HEAD("MMS Sent")                                            //
                      SENT("2012-10-28 02:59:59", "+4930123456")                  //
                      "Sent with pictures<img src='MMS_Sent_Data/1.JPG' /></br>"  //
                      "<img src='MMS_Sent_Data/6.jpeg' /></br>" END_ROW           //
                          SENT("2012-10-28 02:00:00", "") "To the group" END_ROW END_PAGE);

enum class Direction { Received, Sent };

void RunExport(World& world, Direction direction)
{
    if (direction == Direction::Received) {
        Export::fncSaveMMSReceived(world.objHost);
    } else {
        Export::fncSaveMMSSent(world.objHost);
    }
}

// strText goes in with the last arg, so a % followed by a digit inside it, as in an encoded path,
// is not taken for a place marker.
QString Box(int intCode, const QString& strText)
{
    return QStringLiteral("box %1 %2").arg(intCode).arg(strText);
}

// Each case runs a full export and compares what it leaves behind: page, copies, list of entries,
// dialogs and banner. The same fixture serves both directions, so a message of the wrong direction
// would show as an extra row.
TEST(MmsExport, WritesEachSchemaAndDirectionWithItsFilesByteForByte)
{
    const struct
    {
        const char* pCase;
        // Below 6 the case gets the old schema and its files, otherwise the new ones; both 6 and 7
        // are run against the new schema.
        qint32 intOSMajor;
        Direction direction;
        const char* pPage;
        const char* pFolder;
        const char* pBanner;
        // Refers to one of the constants above, which outlive the table.
        const QByteArray& bytPage;
        // The whole content of the data folder; the names are those on disk, not percent-encoded.
        Files dtnFiles;
    } kCases[] = {
        {"old received", 5, Direction::Received, "MMS_Received_Phone.html", "MMS_Received_Data",
         "MMS Received extraction is completed successfully.", kOldReceived,
         Files{{QStringLiteral("34-1.jpg"), "photo 34"},
               {QStringLiteral("34-4.3гп"), "clip 34"},
               {QStringLiteral("35-1."), "pic 35"},
               {QStringLiteral("35-2.y_z"), "odd 35"},
               {QStringLiteral("35-3.JPG"), "photo 35-3"}}},
        {"old sent", 5, Direction::Sent, "MMS_Sent_Phone.html", "MMS_Sent_Data",
         "MMS Sent extraction is completed successfully.", kOldSent,
         Files{{QStringLiteral("234-1.jpg"), "photo 234"}}},
        {"new received", 6, Direction::Received, "MMS_Received_Phone.html", "MMS_Received_Data",
         "MMS Received extraction is completed successfully.", kNewReceived,
         Files{{QStringLiteral("1.JPG"), "jpeg 1"},
               {QStringLiteral("2.mov"), "movie 2"},
               {QStringLiteral("3.png"), "png 3"},
               {QStringLiteral("5.v'c#f%"), "vcard 5"}}},
        {"new sent", 7, Direction::Sent, "MMS_Sent_Phone.html", "MMS_Sent_Data",
         "MMS Sent extraction is completed successfully.", kNewSent,
         Files{{QStringLiteral("1.JPG"), "jpeg 1"}, {QStringLiteral("6.jpeg"), "jpeg 6"}}},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        // A fresh world for each case, so that nothing written by one case shows in the next one's
        // list of entries.
        World world;
        // A global, so each case must set it before its export, and the schema loaded below must
        // agree with it.
        intOSVersionMajor = test.intOSMajor;
        if (test.intOSMajor < 6) {
            world.Messages(MessageFiles::kOldSchema);
            world.OldSchemaFiles();
        } else {
            world.Messages(MessageFiles::kNewSchema);
            world.NewSchemaFiles();
        }
        // The export asks for its folder while it runs, so the answer must be waiting beforehand.
        world.objDialogs.AnswerFolder(world.objOutput.path());

        RunExport(world, test.direction);

        const QString strPage = world.OutputPath(QString::fromLatin1(test.pPage));
        const QString strFolder = QString::fromLatin1(test.pFolder);
        EXPECT_EQ(ReadFile(strPage), test.bytPage);
        EXPECT_EQ(world.FolderFiles(strFolder), test.dtnFiles);
        // The exact list in name order, MMS_Received_Data before MMS_Received_Phone.html, so a
        // leftover temporary file would fail here.
        EXPECT_EQ(world.OutputEntries(), QStringList({strFolder, QString::fromLatin1(test.pPage)}));
        // The folder question is the one dialog expected; a warning or stop box would add an
        // entry.
        EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
        // Ends the test when there is no banner, because the next lines read its members.
        ASSERT_TRUE(world.objHost.objBanner.has_value());
        EXPECT_EQ(world.objHost.objBanner->strText, QString::fromLatin1(test.pBanner));
        EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
        // The banner's action leads to the page, not to the data folder.
        EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strPage);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// An export into a folder that holds an earlier export's data folder keeps every file there: a
// copy whose name holds other bytes takes the next free name, which the page links.
TEST(MmsExport, EarlierDataFolderKeepsItsOtherFiles)
{
    World world;
    world.Messages(MessageFiles::kNewSchema);
    world.NewSchemaFiles();
    ASSERT_TRUE(QDir().mkpath(world.OutputPath(QStringLiteral("MMS_Sent_Data"))));
    // The name that the copy of the first picture would take, with other bytes, so the export can
    // neither reuse this file nor replace it.
    WriteFile(world.OutputPath(QStringLiteral("MMS_Sent_Data/1.JPG")), "earlier copy");
    WriteFile(world.OutputPath(QStringLiteral("MMS_Sent_Data/other.txt")), "other");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveMMSSent(world.objHost);

    // The number goes before the extension: 1.JPG is taken, so the copy becomes 1 (2).JPG. Nothing
    // is in the way of 6.jpeg, which keeps its name.
    EXPECT_EQ(world.FolderFiles(QStringLiteral("MMS_Sent_Data")),
              Files({{QStringLiteral("1.JPG"), "earlier copy"},
                     {QStringLiteral("1 (2).JPG"), "jpeg 1"},
                     {QStringLiteral("6.jpeg"), "jpeg 6"},
                     {QStringLiteral("other.txt"), "other"}}));
    // Changes a copy, so that kNewSent stays whole for the other tests. One link differs: the
    // space and the brackets of 1 (2).JPG are written %20, %28 and %29.
    QByteArray bytExpected = kNewSent;
    bytExpected.replace("MMS_Sent_Data/1.JPG", "MMS_Sent_Data/1%20%282%29.JPG");
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("MMS_Sent_Phone.html"))), bytExpected);
}

// Answering No to the overwrite question writes nothing: the page stays, no data folder is made
// and nothing is copied.
TEST(MmsExport, NoKeepsThePageAndWritesNothing)
{
    World world;
    world.Messages(MessageFiles::kNewSchema);
    world.NewSchemaFiles();
    const QString strPage = world.OutputPath(QStringLiteral("MMS_Received_Phone.html"));
    // The page's own name is taken, which brings up the overwrite question.
    WriteFile(strPage, "earlier");
    world.objDialogs.AnswerFolder(world.objOutput.path());
    // Meant for the box that follows the folder question; the script below checks that order.
    world.objDialogs.AnswerBox(MessageCodes::kAnswerNo);

    Export::fncSaveMMSReceived(world.objHost);

    EXPECT_EQ(
        world.Script(),
        QStringList({QStringLiteral("folder"),
                     Box(36, strPage + QStringLiteral(" exists, do you want to overwrite it?"))}));
    EXPECT_EQ(ReadFile(strPage), QByteArray("earlier"));
    // An export that made its data folder before asking, and left it, would add MMS_Received_Data
    // to this list.
    EXPECT_EQ(world.OutputEntries(), QStringList{QStringLiteral("MMS_Received_Phone.html")});
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
}

// A file in the way of the data folder: a stop box, no page, nothing copied, no banner.
TEST(MmsExport, FileInTheWayOfTheDataFolderGivesStopBox)
{
    World world;
    world.Messages(MessageFiles::kNewSchema);
    world.NewSchemaFiles();
    // A plain file under the data folder's name, so that the folder cannot be made.
    WriteFile(world.OutputPath(QStringLiteral("MMS_Received_Data")), "a file");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveMMSReceived(world.objHost);

    const QStringList clsScript = world.Script();
    // Asserted rather than expected, because at(1) needs a list of at least two entries.
    ASSERT_EQ(clsScript.size(), 2) << clsScript.join(u'\n').toStdString();
    // Compares the kind of box and leaves the wording after it open.
    EXPECT_TRUE(clsScript.at(1).startsWith(QStringLiteral("box 16 ")))
        << clsScript.at(1).toStdString();
    // The one entry is the file put there above, and the next line checks that its bytes are
    // unchanged.
    EXPECT_EQ(world.OutputEntries(), QStringList{QStringLiteral("MMS_Received_Data")});
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("MMS_Received_Data"))), "a file");
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
}

// A copy that cannot land (here the file-size limit of the process is below the attachment's
// size) leaves its line out of the page; the page is written, and a stop box says so, and what
// was not copied, in the system's words, instead of the banner. The copies that landed stay; no
// partial copy is left.
TEST(MmsExport, CopyThatFailsLeavesNoLineAndNoBanner)
{
    World world;
    world.Messages(MessageFiles::kNewSchema);
    world.NewSchemaFiles();
    // This is the file whose copy is called 6.jpeg. Its 64 * 1024 = 65536 bytes exceed the limit
    // of 8 * 1024 = 8192, while the 6 bytes of 1.JPG and the page itself stay below it. The limit
    // holds for the page too, so the page must remain small for this test to work.
    world.AddFile("MediaDomain", "Library/SMS/Attachments/22/06/Straße.jpeg",
                  QByteArray(64 * 1024, 'j'));
    world.objDialogs.AnswerFolder(world.objOutput.path());

    {
        // The block lifts the limit before the results are read, so that it covers the export
        // alone.
        const ScopedFileSizeLimit objLimit(8 * 1024);
        Export::fncSaveMMSSent(world.objHost);
    }

    QByteArray bytExpected = kNewSent;
    // The picture's whole line goes, so the page does not link to a file that is not there.
    bytExpected.replace("<img src='MMS_Sent_Data/6.jpeg' /></br>", "");
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("MMS_Sent_Phone.html"))), bytExpected);
    const QStringList clsScript = world.Script();
    ASSERT_EQ(clsScript.size(), 2) << clsScript.join(u'\n').toStdString();
    // Both numbers count files, not messages. The failed copy is named by its full path, with the
    // reason after the colon.
    EXPECT_EQ(
        clsScript.at(1),
        Box(16, world.OutputPath(QStringLiteral("MMS_Sent_Phone.html")) +
                    QStringLiteral(" was written, but 1 of the 2 files of its messages could "
                                   "not be copied into ") +
                    world.OutputPath(QStringLiteral("MMS_Sent_Data")) + QStringLiteral(".\n") +
                    world.OutputPath(QStringLiteral("MMS_Sent_Data/6.jpeg")) +
                    QStringLiteral(": File too large")));
    // A copy cut off at the limit and left in place would show here as a second file.
    EXPECT_EQ(world.FolderFiles(QStringLiteral("MMS_Sent_Data")),
              Files({{QStringLiteral("1.JPG"), "jpeg 1"}}));
    EXPECT_EQ(world.objHost.intBanners, 0);
}

// Damaged or unexpected input never stops the export: the rows are written, without the parts
// that cannot be read.
TEST(MmsExport, BadPartsGiveNoPartsAndTheExportGoesOn)
{
    // 1 << 20 is 1048576, the number of characters that the SQL of the last case makes with
    // printf; the two must change together.
    const QByteArray bytLongText(1 << 20, 'x');

    const struct
    {
        const char* pCase;
        qint32 intOSMajor;
        // In the new-schema cases the message has a join row or a subject, without which an SMS
        // row would not be exported as an MMS and no row would be there to check.
        std::string strSql;
        // The old-schema cases have no text in the message table, so a part that cannot be read
        // leaves the cell empty, even when it is a text part. In the new schema the text lies in
        // the message's own row and outlasts the loss of its attachments.
        QByteArray bytCell;  // the message cell of the one row
    } kCases[] = {
        {"no msg_pieces table", 5,
         "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, text TEXT,"
         "  flags INTEGER);"
         "INSERT INTO message VALUES (34, '+1', 0, NULL, 2);",
         ""},
        {"msg_pieces without content_loc", 5,
         "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, text TEXT,"
         "  flags INTEGER);"
         "CREATE TABLE msg_pieces (message_id INTEGER, part_id INTEGER, data TEXT,"
         "  content_type TEXT);"
         "INSERT INTO message VALUES (34, '+1', 0, NULL, 2);"
         "INSERT INTO msg_pieces VALUES (34, 2, 'text', 'text/plain');",
         ""},
        {"a ROWID that is no number", 5,
         "CREATE TABLE message (ROWID TEXT, address TEXT, date INTEGER, text TEXT, flags INTEGER);"
         "CREATE TABLE msg_pieces (message_id, part_id INTEGER, data TEXT, content_type TEXT,"
         "  content_loc TEXT);"
         "INSERT INTO message VALUES ('34 or 1=1', '+1', 0, NULL, 2);"
         "INSERT INTO msg_pieces VALUES ('34 or 1=1', 2, 'text', 'text/plain', 't.txt');",
         ""},
        {"no attachment table", 6,
         "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
         "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
         "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
         "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
         "INSERT INTO handle VALUES (1, '+1');"
         "INSERT INTO message VALUES (1, 'hi', 1, NULL, 'SMS', -978307200, 0);"
         "INSERT INTO message_attachment_join VALUES (1, 1);",
         "hi"},
        {"attachment without filename", 6,
         "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
         "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
         "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
         "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
         "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, name TEXT);"
         "INSERT INTO handle VALUES (1, '+1');"
         "INSERT INTO message VALUES (1, 'hi', 1, NULL, 'SMS', -978307200, 0);"
         "INSERT INTO attachment VALUES (1, 'IMG_0001.JPG');"
         "INSERT INTO message_attachment_join VALUES (1, 1);",
         "hi"},
        {"a message text of 1 MB", 6,
         "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
         "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
         "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
         "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
         "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, filename TEXT);"
         "INSERT INTO handle VALUES (1, '+1');"
         "INSERT INTO message VALUES (1, printf('%.*c', 1048576, 'x'), 1, 'S', 'SMS',"
         "  -978307200, 0);",
         bytLongText},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        intOSVersionMajor = test.intOSMajor;
        world.Messages(test.strSql.c_str());
        // Stored for the new-schema cases as well. In the old ones the profile thus holds files of
        // message 34, so that the empty data folder is due to the tables and not to a lack of
        // files.
        world.OldSchemaFiles();
        world.objDialogs.AnswerFolder(world.objOutput.path());

        Export::fncSaveMMSReceived(world.objHost);

        // One row with the same time is expected in each case. The old schema counts seconds from
        // 1970, so 0 is that epoch; the new one counts from 2001, and -978307200 seconds (11323
        // days) lead back to the same moment. Local time is an hour ahead of UTC there, hence
        // 01:00:00.
        EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("MMS_Received_Phone.html"))),
                  QByteArrayLiteral(HEAD("MMS Received") RECEIVED("1970-01-01 01:00:00", "+1")) +
                      test.bytCell + QByteArrayLiteral(END_ROW END_PAGE));
        EXPECT_TRUE(world.FolderFiles(QStringLiteral("MMS_Received_Data")).isEmpty());
        // The user is not told about the unread parts: no box appears, and the banner is shown as
        // after a complete export.
        EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

// Names made of database text never lead out of the data folder: "/" and NUL become "_" (the
// extension of "a.b/../../c" is "/c"), and the page links to each copy by its percent-encoded
// name.
TEST(MmsExport, HostileNamesStayInsideTheDataFolder)
{
    World world;
    intOSVersionMajor = 5;
    // The extension runs from the last dot of content_loc, and part_id enters the name as text, so
    // slashes can come in through both columns. For part 1, "34-1" and "./c" give 34-1./c in the
    // backup; its copy turns the slash into "_" and is called 34-1._c.
    world.Messages(
        "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, text TEXT,"
        "  flags INTEGER);"
        "CREATE TABLE msg_pieces (message_id INTEGER, part_id TEXT, data TEXT,"
        "  content_type TEXT, content_loc TEXT);"
        "INSERT INTO message VALUES (34, '+1', 0, NULL, 2);"
        "INSERT INTO msg_pieces VALUES (34, '1', NULL, 'image/jpeg', 'a.b/../../c'),"
        "  (34, '../2', NULL, 'image/jpeg', 'x.jpg'),"
        "  (34, '3', NULL, 'image/jpeg', 'x.a' || char(0) || 'b'),"
        "  (34, '4', NULL, 'text/vcard', 'it''s #1 100%.v''c#f%');");
    world.AddFile("MediaDomain", "Library/SMS/Parts/p/34-1./c", "one");
    // Part "../2" gives 34-../2.jpg, which in the backup is a file inside a folder named "34-..".
    // Its copy has the single name 34-.._2.jpg.
    world.AddFile("MediaDomain", "Library/SMS/Parts/34-../2.jpg", "two");
    // The length is given because the name holds a NUL, at which a constructor without a length
    // would stop. The 20 bytes up to "p/", the 6 of "34-3.a", the NUL and the "b" make 28.
    world.AddFile("MediaDomain", QByteArray("Library/SMS/Parts/p/34-3.a\0b", 28), "three");
    // Two apostrophes in SQL stand for one, so the extension is .v'c#f%. What comes before the
    // last dot of content_loc does not enter the name.
    world.AddFile("MediaDomain", "Library/SMS/Parts/p/34-4.v'c#f%", "four");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveMMSReceived(world.objHost);

    // The extension, not the content type, decides between picture and link: of the three
    // image/jpeg parts, 34-1._c and 34-3.a_b become links and 34-.._2.jpg a picture.
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("MMS_Received_Phone.html"))),
              QByteArrayLiteral(HEAD("MMS Received") RECEIVED(
                  "1970-01-01 01:00:00",
                  "+1") "<a href='MMS_Received_Data/34-1._c'>34-1._c</a></br>"
                        "<img src='MMS_Received_Data/34-.._2.jpg' /></br>"
                        "<a href='MMS_Received_Data/34-3.a_b'>34-3.a_b</a></br>"
                        "<a href='MMS_Received_Data/34-4.v%27c%23f%25'>34-4.v'c#f%</a></br>" END_ROW
                                    END_PAGE));
    // Bytes are compared as well as names, so each changed name must still hold the file of its
    // own part.
    EXPECT_EQ(world.FolderFiles(QStringLiteral("MMS_Received_Data")),
              Files({{QStringLiteral("34-1._c"), "one"},
                     {QStringLiteral("34-.._2.jpg"), "two"},
                     {QStringLiteral("34-3.a_b"), "three"},
                     {QStringLiteral("34-4.v'c#f%"), "four"}}));
    // A copy that landed beside the data folder instead of inside it would be a third entry here.
    EXPECT_EQ(world.OutputEntries(), QStringList({QStringLiteral("MMS_Received_Data"),
                                                  QStringLiteral("MMS_Received_Phone.html")}));
    EXPECT_EQ(world.objHost.intBanners, 1);
}

// The export's own notes: a count not above 0, and a query without rows, each without banner.
TEST(MmsExport, NothingToExportGivesTheNoteOfTheDirection)
{
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        const QString strNote =
            direction == Direction::Received
                ? QStringLiteral("No MMS received found in this Backup Profile!")
                : QStringLiteral("No MMS sent found in this Backup Profile!");
        {
            // The count alone ends this run. Its note comes before the folder question, so the
            // folder answer prepared below stays unused and the script holds just the box.
            World world;
            world.Messages(MessageFiles::kNewSchema);
            world.objHost.dtnCounts.insert(
                direction == Direction::Received ? CountKind::MMSReceived : CountKind::MMSSent,
                QStringLiteral("0"));
            world.objDialogs.AnswerFolder(world.objOutput.path());
            RunExport(world, direction);
            EXPECT_EQ(world.Script(), QStringList{Box(64, strNote)});
            EXPECT_EQ(world.objHost.intBanners, 0);
        }
        {
            // Here the count is left as the world has it, so the export gets as far as asking for
            // the folder and then finds no row. Rows 3 and 4 have a subject and a join row, so
            // their service alone rules them out. Each pair has one message per direction, which
            // makes the same data serve both.
            World world;
            world.Messages(  // an SMS without subject or attachment, and an iMessage
                "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
                "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
                "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
                "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
                "INSERT INTO handle VALUES (1, '+1');"
                "INSERT INTO message VALUES (1, 'an SMS', 1, NULL, 'SMS', 0, 0),"
                "  (2, 'an SMS', 1, NULL, 'SMS', 0, 1), (3, 'an iMessage', 1, 'S', 'iMessage', 0, "
                "0),"
                "  (4, 'an iMessage', 1, 'S', 'iMessage', 0, 1);"
                "INSERT INTO message_attachment_join VALUES (3, 1), (4, 1);");
            world.objDialogs.AnswerFolder(world.objOutput.path());
            RunExport(world, direction);
            EXPECT_EQ(world.Script(), QStringList({QStringLiteral("folder"), Box(64, strNote)}));
            // Neither a page with an empty table nor a data folder may be left behind.
            EXPECT_TRUE(world.OutputEntries().isEmpty());
            EXPECT_EQ(world.objHost.intBanners, 0);
        }
    }
}

// No folder answer is prepared in this test, since neither run may get as far as asking for one.
TEST(MmsExport, EncryptedOrNoProfileAsksNothing)
{
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        World world;
        world.Messages(MessageFiles::kNewSchema);
        blnBackupEncrypted = true;
        RunExport(world, direction);
        EXPECT_EQ(world.Script(),
                  QStringList{Box(16, QStringLiteral("Encrypted backup profile cannot be "
                                                     "recovered at this version yet!"))});
        // Cleared so that the second run depends on the absent profile alone.
        blnBackupEncrypted = false;
        world.objHost.objProfile.reset();
        RunExport(world, direction);
        EXPECT_EQ(world.Script().size(), 1);
        // Checked after both runs, so neither of them may have moved the progress bar.
        EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

// An unreadable messages database gives the stop box of the message exports and no banner.
TEST(MmsExport, UnreadableDatabaseGivesStopBox)
{
    World world;
    // The file is there but holds no SQLite database, so it is the reading that fails and not the
    // search for the file.
    world.objProfile->WriteFile(BackupDatabases::kMessages, "not a database");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveMMSSent(world.objHost);

    const QStringList clsScript = world.Script();
    // The folder question still comes first; the box about the database is the second entry.
    ASSERT_EQ(clsScript.size(), 2);
    // Compares the start of the box, because a reason can follow the first sentence.
    EXPECT_TRUE(clsScript.at(1).startsWith(
        Box(16, QStringLiteral("The messages database of this Backup Profile cannot be read."))));
    EXPECT_EQ(world.objHost.intBanners, 0);
}

}  // namespace
