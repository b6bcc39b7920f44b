// The SMS export as the user meets it: whole output files compared byte for byte, for both
// schemas, both directions and both formats, and every way the export can end.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "backup/DataCounts.h"
#include "export/sms/SmsExport.h"
#include "export/sms/SmsFixtures.h"
#include "support/ScopedWorkBudget.h"
#include "support/SqlFixture.h"

namespace {

using SmsFixtures::ReadFile;
using SmsFixtures::World;
using SmsFixtures::WriteFile;

// The expected files, written out from the documented format. In the page, "&", "<" and ">" of
// the backup's texts become character references; in the CSV file a double quote is doubled.
// UTF-8 is spelled out byte by byte: "Grüße 😀 Привет" and "Straße".
#define BOM "\xEF\xBB\xBF"
// The literal breaks off after \x9F because a hex escape takes in every hex digit that follows;
// written together with the "e" it would be read as the one escape \x9Fe, which does not fit a
// char.
#define GREETING         \
    "Gr\xC3\xBC\xC3\x9F" \
    "e \xF0\x9F\x98\x80 \xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"
// Split for the same reason as GREETING: the final "e" must not join the escape before it.
#define STRASSE    \
    "Stra\xC3\x9F" \
    "e"

// The From and To cells end in two &nbsp;, the message cell does not. Double quotes stay as they
// are in the page, and the CR LF inside "Line one / Line two" is written raw, without a <br>. The
// last row's sender is an empty handle, so its cell holds nothing but the two spaces.
const QByteArray kReceivedHtml = QByteArrayLiteral(
    BOM
    "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
    "object-src 'none'\"><title>SMS Received</title></head><body><table border=0><tr><th "
    "align=left>Date Time</th><th align=left>From</th><th align=left>To</th><th "
    "align=left>Message</th></tr>\r\n"
    "<tr><td align=left valign=top>2012-01-02 04:04:05</td><td align=left "
    "valign=top>+4930123456&nbsp;&nbsp;</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td "
    "align=left valign=top>Say \"hi\", please</td></tr>\r\n"
    "<tr><td align=left valign=top>2012-03-25 01:59:59</td><td align=left "
    "valign=top>+4930123456&nbsp;&nbsp;</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td "
    "align=left valign=top>Line one\r\nLine two</td></tr>\r\n"
    "<tr><td align=left valign=top>2012-03-25 03:00:00</td><td align=left valign=top>Tom &amp; "
    "&lt;Jerry&gt;&nbsp;&nbsp;</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td align=left "
    "valign=top>&lt;b&gt;bold&lt;/b&gt; &amp; more</td></tr>\r\n"
    "<tr><td align=left valign=top>2012-10-28 02:00:00</td><td align=left "
    "valign=top>&nbsp;&nbsp;</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td align=left "
    "valign=top>" GREETING
    "</td></tr>\r\n"
    "</table></body></html>\r\n");

// The rows follow the moment, not the printed clock: 02:59:59 is still summer time, and one second
// later the clock goes back to 02:00:00, so the later message shows the earlier time. A sort by
// the printed text would swap the last two rows.
const QByteArray kSentHtml = QByteArrayLiteral(
    BOM
    "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
    "object-src 'none'\"><title>SMS Sent</title></head><body><table border=0><tr><th "
    "align=left>Date "
    "Time</th><th align=left>From</th><th align=left>To</th><th "
    "align=left>Message</th></tr>\r\n"
    "<tr><td align=left valign=top>2012-03-25 03:00:00</td><td align=left "
    "valign=top>Me&nbsp;&nbsp;</td><td align=left valign=top>&nbsp;&nbsp;</td><td "
    "align=left valign=top>To the group</td></tr>\r\n"
    "<tr><td align=left valign=top>2012-10-28 02:59:59</td><td align=left "
    "valign=top>Me&nbsp;&nbsp;</td><td align=left valign=top>+15551234&nbsp;&nbsp;</td><td "
    "align=left valign=top>Reply \"ok\", 100%</td></tr>\r\n"
    "<tr><td align=left valign=top>2012-10-28 02:00:00</td><td align=left "
    "valign=top>Me&nbsp;&nbsp;</td><td align=left valign=top>+15551234&nbsp;&nbsp;</td><td "
    "align=left valign=top>" STRASSE
    "\nLF only</td></tr>\r\n"
    "</table></body></html>\r\n");

// Each field is quoted, the header's too, so the comma and the CR LF inside a message stay part of
// their field and the second record runs over two lines. "&", "<" and ">" are left alone here,
// unlike in the page.
const QByteArray kReceivedCsv = QByteArrayLiteral(
    BOM
    "\"Date Time\",\"From\",\"To\",\"Message\"\r\n"
    "\"2012-01-02 04:04:05\",\"+4930123456\",\"Me\",\"Say \"\"hi\"\", please\"\r\n"
    "\"2012-03-25 01:59:59\",\"+4930123456\",\"Me\",\"Line one\r\nLine two\"\r\n"
    "\"2012-03-25 03:00:00\",\"Tom & <Jerry>\",\"Me\",\"<b>bold</b> & more\"\r\n"
    "\"2012-10-28 02:00:00\",\"\",\"Me\",\"" GREETING "\"\r\n");

// The group message has no other party and gives an empty quoted field, which keeps the column
// count at four. The lone LF in the last text must stay a lone LF, although the records end in CR
// LF.
const QByteArray kSentCsv =
    QByteArrayLiteral(BOM
                      "\"Date Time\",\"From\",\"To\",\"Message\"\r\n"
                      "\"2012-03-25 03:00:00\",\"Me\",\"\",\"To the group\"\r\n"
                      "\"2012-10-28 02:59:59\",\"Me\",\"+15551234\",\"Reply \"\"ok\"\", 100%\"\r\n"
                      "\"2012-10-28 02:00:00\",\"Me\",\"+15551234\",\"" STRASSE "\nLF only\"\r\n");

// Lets one test body cover both exports; RunExport turns the value into the matching call.
enum class Direction { Received, Sent };

void RunExport(World& world, Direction direction)
{
    if (direction == Direction::Received) {
        Export::fncSaveSMSReceived(world.objHost);
    } else {
        Export::fncSaveSMSSent(world.objHost);
    }
}

// The line World::Script() gives for the format question. It joins the items with "|", so
// comparing against it also checks which formats are offered and in which order.
QString Menu()
{
    return QStringLiteral("menu CSV|HTML");
}

// Must keep the pattern World::Script() uses for boxes, or no box would ever match. The text is
// filled in last, so a percent sign in it is not taken for a placeholder.
QString Box(int intCode, const QString& strText)
{
    return QStringLiteral("box %1 %2").arg(intCode).arg(strText);
}

// One parameter of SmsSchemaTest: a messages database and the OS version under which the export is
// to query it. The two must fit together, since a query for the wrong schema fails.
struct Schema
{
    const char* pName;
    // Goes into the global intOSVersionMajor, by which the export picks its query: 5 is paired
    // with the old schema, 6 with the new one.
    qint32 intOSMajor;
    const char* pSql;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Schema. Without it a failure would print the parameter as raw bytes, pointers included.
void PrintTo(const Schema& schema, std::ostream* os)
{
    *os << schema.pName << " schema";
}

// Holds no state of its own. Each test builds a World itself, so that a test with several cases
// can start each one from a fresh profile and an empty output folder.
class SmsSchemaTest : public ::testing::TestWithParam<Schema>
{};

// Two schemas times four cases make eight exports. Both schemas are held against the same expected
// bytes, so a difference between the two queries shows up as a failure of one parameter.
TEST_P(SmsSchemaTest, WritesEachDirectionAndFormatByteForByte)
{
    const struct
    {
        Direction direction;
        const char* pFormat;
        const char* pFile;
        const char* pBanner;
        // A reference is enough because the expected files are constants at namespace scope and
        // outlive the table.
        const QByteArray& bytExpected;
    } kCases[] = {
        {Direction::Received, "HTML", "SMS_Received_Phone.html",
         "SMS Received extraction is completed successfully.", kReceivedHtml},
        {Direction::Sent, "HTML", "SMS_Sent_Phone.html",
         "SMS Sent extraction is completed successfully.", kSentHtml},
        {Direction::Received, "CSV", "SMS_Received_Phone.csv",
         "SMS Received extraction is completed successfully.", kReceivedCsv},
        {Direction::Sent, "CSV", "SMS_Sent_Phone.csv",
         "SMS Sent extraction is completed successfully.", kSentCsv},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pFile);
        World world;
        // Has to come after the World is built, since its constructor sets the version to 6 and
        // would undo an earlier assignment.
        intOSVersionMajor = GetParam().intOSMajor;
        world.Messages(GetParam().pSql);
        world.AnswerFormatAndFolder(QString::fromLatin1(test.pFormat));

        RunExport(world, test.direction);

        const QString strOutput = world.OutputPath(QString::fromLatin1(test.pFile));
        EXPECT_EQ(ReadFile(strOutput), test.bytExpected);
        // The output folder starts empty, so no overwrite question may appear between the folder
        // and the end.
        EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
        // Compares the whole folder listing, so a working file left beside the output would fail
        // the test as well.
        EXPECT_EQ(QDir(world.objOutput.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{QString::fromLatin1(test.pFile)});
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(world.objHost.objBanner.has_value());
        EXPECT_EQ(world.objHost.objBanner->strText, QString::fromLatin1(test.pBanner));
        EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
        EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(), strOutput);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// A message whose text is NULL (only the new schema's query keeps one) leaves its cell and its
// field empty; the other party's cells keep their two spaces.
TEST(SmsExport, NullTextLeavesTheMessageCellEmpty)
{
    World world;
    intOSVersionMajor = 6;
    // The date 0 is 2001-01-01 00:00:00 UTC in this schema, which Berlin's winter time shows as
    // 01:00:00. The row thus also checks that a zero date is printed like any other.
    world.Messages(
        "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
        "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
        "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
        "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
        "INSERT INTO handle VALUES (1, '+1');"
        "INSERT INTO message VALUES (1, NULL, 1, NULL, 'SMS', 0, 0);");
    // Both runs are answered in advance, and the answers are used up in this order. The files
    // differ in their extension, so the second run meets no existing output and needs no answer to
    // an overwrite question.
    world.AnswerFormatAndFolder(QStringLiteral("HTML"));
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));

    Export::fncSaveSMSReceived(world.objHost);
    Export::fncSaveSMSReceived(world.objHost);

    EXPECT_EQ(
        ReadFile(world.OutputPath(QStringLiteral("SMS_Received_Phone.html"))),
        QByteArrayLiteral(
            BOM
            "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
            "object-src 'none'\"><title>SMS Received</title></head><body><table border=0><tr><th "
            "align=left>Date Time</th><th align=left>From</th><th align=left>To</th><th "
            "align=left>Message</th></tr>\r\n"
            "<tr><td align=left valign=top>2001-01-01 01:00:00</td><td align=left "
            "valign=top>+1&nbsp;&nbsp;</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td "
            "align=left valign=top></td></tr>\r\n"
            "</table></body></html>\r\n"));
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("SMS_Received_Phone.csv"))),
              QByteArrayLiteral(BOM "\"Date Time\",\"From\",\"To\",\"Message\"\r\n"
                                    "\"2001-01-01 01:00:00\",\"+1\",\"Me\",\"\"\r\n"));
}

// The bar shows 0 before the first row and after it, then the share of rows written before each
// later row; it never reaches 100 and is hidden at the end. The export yields once per row.
TEST_P(SmsSchemaTest, ProgressMovesOncePerRow)
{
    World world;
    intOSVersionMajor = GetParam().intOSMajor;
    world.Messages(GetParam().pSql);
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));

    Export::fncSaveSMSReceived(world.objHost);  // four received messages

    // With four rows the shares are 0/4, 1/4, 2/4 and 3/4, after the 0 set at the start. The
    // window's count is "100" in this World, so steps of 25 also show that the bar is measured
    // against the rows of the query and not against that count.
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 25, 50, 75}));
    EXPECT_EQ(world.objHost.intProgressHides, 1);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
    EXPECT_EQ(world.objHost.intYields, 4);
}

// Runs each TEST_P of the suite once per schema, with the schema's name at the end of the test
// name, as in Schemas/SmsSchemaTest.ProgressMovesOncePerRow/Old.
INSTANTIATE_TEST_SUITE_P(Schemas, SmsSchemaTest,
                         ::testing::Values(Schema{"Old", 5, SmsFixtures::kOldSchema},
                                           Schema{"New", 6, SmsFixtures::kNewSchema}),
                         [](const ::testing::TestParamInfo<Schema>& param) {
                             // GoogleTest accepts only letters, digits and underscores here and
                             // wants each name to be unique, which limits what pName may hold.
                             return std::string(param.param.pName);
                         });

// ---------------------------------------------------------------------------------------------
// The ways an export ends before or instead of writing.

TEST(SmsExport, WithoutSelectedProfileDoesNothing)
{
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        World world;
        world.Messages(SmsFixtures::kNewSchema);
        // Only the selection goes; the database and the answers stay in place. If the export went
        // on regardless, questions or progress values would turn up below.
        world.objHost.objProfile.reset();
        world.AnswerFormatAndFolder(QStringLiteral("HTML"));

        RunExport(world, direction);

        EXPECT_TRUE(world.Script().isEmpty());
        EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
        // No hide either: the export returns before it has touched the bar, unlike the endings
        // after the menu, which hide it once.
        EXPECT_EQ(world.objHost.intProgressHides, 0);
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

TEST(SmsExport, EncryptedProfileGetsOnlyTheStopBox)
{
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        World world;
        world.Messages(SmsFixtures::kNewSchema);
        // Set after the World is built, because the constructor clears the flag; the destructor
        // restores the value from before the test.
        blnBackupEncrypted = true;
        world.AnswerFormatAndFolder(QStringLiteral("HTML"));

        RunExport(world, direction);

        // The box is the whole script, so the encryption check comes before the format menu and
        // none of the queued answers is used.
        EXPECT_EQ(world.Script(),
                  QStringList{Box(16, QStringLiteral("Encrypted backup profile cannot be "
                                                     "recovered at this version yet!"))});
        EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

TEST(SmsExport, DismissedMenuEndsAtOnce)
{
    World world;
    world.Messages(SmsFixtures::kNewSchema);
    // An empty answer stands for a menu closed without a choice. No folder answer is queued, as
    // the export must not get that far.
    world.objDialogs.AnswerMenu(QString());

    Export::fncSaveSMSReceived(world.objHost);

    EXPECT_EQ(world.Script(), QStringList{Menu()});
    // The bar is first set after a format has been chosen, so a dismissed menu leaves no progress
    // value at all.
    EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
    EXPECT_EQ(world.objHost.intBanners, 0);
}

// The count shown in the window decides; text that does not start with a number reads as 0.
TEST(SmsExport, CountNotAboveZeroGivesTheNoteAndAsksNoFolder)
{
    const struct
    {
        Direction direction;
        // Has to name the count that belongs to the direction; the other one keeps the "100" from
        // the World and would let the export go on.
        CountKind kind;
        const char* pCount;
        const char* pMessage;
    } kCases[] = {
        {Direction::Received, CountKind::SMSReceived, "0",
         "No SMS received found in this Backup Profile!"},
        {Direction::Received, CountKind::SMSReceived, "-",
         "No SMS received found in this Backup Profile!"},
        {Direction::Sent, CountKind::SMSSent, "", "No SMS sent found in this Backup Profile!"},
        {Direction::Sent, CountKind::SMSSent, "-3", "No SMS sent found in this Backup Profile!"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCount);
        World world;
        world.Messages(SmsFixtures::kNewSchema);
        // Replaces the World's "100" for this kind. The texts "-" and "" read as 0 and "-3" as a
        // negative number, and all of them must stop the export.
        world.objHost.dtnCounts.insert(test.kind, QString::fromLatin1(test.pCount));
        world.AnswerFormatAndFolder(QStringLiteral("HTML"));

        RunExport(world, test.direction);

        EXPECT_EQ(world.Script(),
                  QStringList({Menu(), Box(64, QString::fromLatin1(test.pMessage))}));
        // The bar has already been set to 0 when the count is checked, so this ending has to hide
        // it again.
        EXPECT_EQ(world.objHost.clsProgressValues, QList<int>{0});
        EXPECT_EQ(world.objHost.intProgressHides, 1);
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

TEST(SmsExport, CancelledFolderEndsWithoutOutput)
{
    World world;
    world.Messages(SmsFixtures::kNewSchema);
    world.objDialogs.AnswerMenu(QStringLiteral("CSV"));
    // No value means the folder dialog was cancelled, as opposed to a folder with an empty path.
    world.objDialogs.AnswerFolder(std::nullopt);

    Export::fncSaveSMSSent(world.objHost);

    EXPECT_EQ(world.Script(), QStringList({Menu(), QStringLiteral("folder")}));
    // By now the bar has been started, so leaving at the folder dialog must still hide it, and
    // exactly once.
    EXPECT_EQ(world.objHost.intProgressHides, 1);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_EQ(world.objDialogs.intUnanswered, 0);
}

// An existing output is replaced whole after Yes and left alone after No.
TEST(SmsExport, OverwriteQuestionDecides)
{
    // Far longer than the exported CSV file, so writing over it without cutting it off would leave
    // a tail of "x" and fail the comparison after Yes.
    const QByteArray bytEarlier = QByteArray(100000, 'x');
    for (const int intAnswer : {MessageCodes::kAnswerYes, MessageCodes::kAnswerNo}) {
        SCOPED_TRACE(intAnswer);
        World world;
        world.Messages(SmsFixtures::kNewSchema);
        const QString strOutput = world.OutputPath(QStringLiteral("SMS_Received_Phone.csv"));
        WriteFile(strOutput, bytEarlier);
        world.AnswerFormatAndFolder(QStringLiteral("CSV"));
        world.objDialogs.AnswerBox(intAnswer);

        Export::fncSaveSMSReceived(world.objHost);

        // The question names the full path, and it is the last one: neither answer leads to a
        // further box.
        EXPECT_EQ(
            world.Script(),
            QStringList(
                {Menu(), QStringLiteral("folder"),
                 Box(36, strOutput + QStringLiteral(" exists, do you want to overwrite it?"))}));
        const bool blnYes = intAnswer == MessageCodes::kAnswerYes;
        EXPECT_EQ(ReadFile(strOutput), blnYes ? kReceivedCsv : bytEarlier);
        EXPECT_EQ(world.objHost.intBanners, blnYes ? 1 : 0);
        EXPECT_EQ(world.objHost.intProgressHides, 1);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// A messages database that cannot be read gives a stop box that says so; nothing is written, an
// earlier output stays as it was, and no banner claims success. So does one whose rows take more
// work to count than the budget allows (a view over a query without end, here with a small budget
// so that the test is over in moments): the count before the first row is abandoned.
TEST(SmsExport, UnreadableDatabaseGivesStopBoxAndNoBanner)
{
    // Declared outside the loop so that it covers each case. Only "rows without end" is meant to
    // use it up; the others fail for reasons of their own.
    const ScopedWorkBudget objBudget(1000000);

    const struct
    {
        const char* pCase;
        // Also left without a value where the branches below build the database themselves.
        std::optional<QByteArray> bytDatabase;  // nothing: no file at all
        qint32 intOSMajor;
    } kCases[] = {
        {"missing", std::nullopt, 6},
        {"not a database", QByteArray("This is not an SQLite database, just some text.\n"), 6},
        {"empty file", QByteArray(), 6},
        {"no message table", std::nullopt, 6},
        {"new-schema query on an old-schema database", std::nullopt, 6},
        {"a FIFO", std::nullopt, 6},
        {"rows without end", std::nullopt, 5},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        World world;
        intOSVersionMajor = test.intOSMajor;
        const QString strCase = QString::fromLatin1(test.pCase);
        // The setup is chosen by the case's text, so renaming a case means changing its branch
        // too. "missing" matches no branch and carries no bytes, and therefore leaves the profile
        // without a messages database.
        if (strCase == QStringLiteral("no message table")) {
            world.Messages("CREATE TABLE other (x INTEGER); INSERT INTO other VALUES (1);");
        } else if (strCase.startsWith(QStringLiteral("new-schema"))) {
            // A sound database under the wrong version: the World has the old tables while
            // intOSVersionMajor is 6, so the new query asks for tables and columns that are not
            // there.
            world.Messages(SmsFixtures::kOldSchema);
        } else if (strCase == QStringLiteral("a FIFO")) {
            // Reading a FIFO that nobody writes to can block for good, so an export that treated
            // it as a plain file might hang here instead of reporting an error.
            ASSERT_EQ(
                mkfifo(QFile::encodeName(world.objProfile->Path() + BackupDatabases::kMessages)
                           .constData(),
                       0600),
                0);
        } else if (strCase == QStringLiteral("rows without end")) {
            // Offers the columns the old-schema query reads, with flags 2 for received messages,
            // hence version 5 for this case. Its rows are made up while they are read, up to 10^12
            // of them, so counting them cannot finish within the budget.
            world.Messages(
                "CREATE VIEW message AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                "FROM n WHERE i < 1000000000000) SELECT i AS ROWID, '+1' AS address, i AS date, "
                "'text' AS text, 2 AS flags FROM n;");
        } else if (test.bytDatabase.has_value()) {
            world.objProfile->WriteFile(BackupDatabases::kMessages, *test.bytDatabase);
        }
        const QString strOutput = world.OutputPath(QStringLiteral("SMS_Received_Phone.html"));
        // The earlier file serves as the witness that nothing was written. It also brings up the
        // overwrite question, which is why a Yes is queued below.
        WriteFile(strOutput, "earlier export");
        world.AnswerFormatAndFolder(QStringLiteral("HTML"));
        world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);

        Export::fncSaveSMSReceived(world.objHost);

        const QStringList clsScript = world.Script();
        // Menu, folder, overwrite question and stop box make four. It is an ASSERT because at(3)
        // needs the fourth line to exist.
        ASSERT_EQ(clsScript.size(), 4) << clsScript.join(u'\n').toStdString();
        // Compares only the beginning, so the box may go on with details that differ from case to
        // case.
        EXPECT_TRUE(clsScript.at(3).startsWith(Box(
            16, QStringLiteral("The messages database of this Backup Profile cannot be read."))))
            << clsScript.at(3).toStdString();
        EXPECT_EQ(ReadFile(strOutput), QByteArray("earlier export"));
        EXPECT_EQ(world.objHost.intBanners, 0);
        EXPECT_EQ(world.objHost.intProgressHides, 1);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// A database whose damage shows only once the rows are read (here the overflow pages of the last
// message's long text, which counting the rows never reads): the rows before it were already
// written, yet the partial file never replaces the earlier output.
TEST(SmsExport, DatabaseDamagedBehindTheFirstRowsKeepsTheEarlierOutput)
{
    World world;
    // The page size has to be set before the first table is created to take effect. The text is
    // the last column, so the start of row 21, with its date and flags, stays on the table's own
    // page, while the 5000 characters do not fit in 1024 bytes and run on into overflow pages.
    world.Messages(
        "PRAGMA page_size = 1024;"
        "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
        "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, handle_id INTEGER, subject TEXT,"
        "  service TEXT, date INTEGER, is_from_me INTEGER, text TEXT);"
        "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
        "INSERT INTO handle VALUES (1, '+1');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)"
        "INSERT INTO message SELECT i, 1, NULL, 'SMS', i, 0, 'Message ' || i FROM n;"
        "INSERT INTO message VALUES (21, 1, NULL, 'SMS', 21, 0, printf('%.*c', 5000, 'x'));");
    const QString strDatabase = world.objProfile->Path() + BackupDatabases::kMessages;
    const QList<qint64> clsPages = fncTablePages(strDatabase, "message", "overflow");
    // Guards the setup. With no overflow page nothing would be damaged, and with a single one
    // there would be no link to follow, so the 0xFF bytes could pass as text and the export would
    // succeed.
    ASSERT_GE(clsPages.size(), 2);
    QByteArray bytDatabase = ReadFile(strDatabase);
    for (const qint64 intPage : clsPages) {
        // Page numbers start at 1, so page 3 lies at offset 2048. An overflow page begins with the
        // number of the next one; filled with 0xFF it points far beyond the end of the file, which
        // SQLite reports as damage. Replacing 1024 bytes by 1024 keeps all other pages in place.
        bytDatabase.replace((intPage - 1) * 1024, 1024, QByteArray(1024, '\xFF'));
    }
    WriteFile(strDatabase, bytDatabase);
    const QString strOutput = world.OutputPath(QStringLiteral("SMS_Received_Phone.html"));
    WriteFile(strOutput, "earlier export");
    world.AnswerFormatAndFolder(QStringLiteral("HTML"));
    world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);

    Export::fncSaveSMSReceived(world.objHost);

    const QStringList clsScript = world.Script();
    ASSERT_EQ(clsScript.size(), 4) << clsScript.join(u'\n').toStdString();
    EXPECT_TRUE(clsScript.at(3).startsWith(
        Box(16, QStringLiteral("The messages database of this Backup Profile cannot be read."))))
        << clsScript.at(3).toStdString();
    // The rows before the damaged one were written and the bar moved over them.
    EXPECT_EQ(world.objHost.clsProgressValues.size(), 21);
    EXPECT_EQ(ReadFile(strOutput), QByteArray("earlier export"));
    // Only the earlier file may be left; the rows already written must not stay behind under
    // another name.
    EXPECT_EQ(QDir(world.objOutput.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("SMS_Received_Phone.html")});
    EXPECT_EQ(world.objHost.intBanners, 0);
}

// A query without rows writes nothing: no file, the note that no such SMS was found, no banner.
TEST(SmsExport, QueryWithoutRowsWritesNothing)
{
    for (const Direction direction : {Direction::Received, Direction::Sent}) {
        World world;
        // One iMessage for each direction, which the SMS queries leave out. The window's count is
        // still "100", so the export passes the count check and finds out only from the query that
        // there is nothing to write.
        world.Messages(
            "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
            "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
            "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
            "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);"
            "INSERT INTO handle VALUES (1, '+1');"
            "INSERT INTO message VALUES (1, 'an iMessage', 1, NULL, 'iMessage', 0, 0);"
            "INSERT INTO message VALUES (2, 'an iMessage', 1, NULL, 'iMessage', 0, 1);");
        world.AnswerFormatAndFolder(QStringLiteral("HTML"));

        RunExport(world, direction);

        // The same note as for a count of zero, but after the folder question, since here the rows
        // are looked for later.
        EXPECT_EQ(
            world.Script(),
            QStringList(
                {Menu(), QStringLiteral("folder"),
                 Box(64, direction == Direction::Received
                             ? QStringLiteral("No SMS received found in this Backup Profile!")
                             : QStringLiteral("No SMS sent found in this Backup Profile!"))}));
        EXPECT_TRUE(QDir(world.objOutput.path())
                        .entryList(QDir::NoDotAndDotDot | QDir::AllEntries)
                        .isEmpty());
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

// The device name goes into the file name, but never leads out of the chosen folder.
TEST(SmsExport, DeviceNameBecomesOneFileName)
{
    // Each "/" becomes "_" while dots stay, so "../../Phone" turns into ".._.._Phone", a plain
    // name without a separator. The typographic apostrophe is kept, and an empty device name still
    // gives a usable file name.
    const struct
    {
        const char* pDevice;
        const char* pFile;
    } kCases[] = {
        {"Ana\xE2\x80\x99s iPhone", "SMS_Received_Ana\xE2\x80\x99s iPhone.csv"},
        {"../../Phone", "SMS_Received_.._.._Phone.csv"},
        {"a/b", "SMS_Received_a_b.csv"},
        {"", "SMS_Received_.csv"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pDevice);
        World world;
        world.Messages(SmsFixtures::kNewSchema);
        // Only the window's device name changes; the selected profile is still called "Phone", so
        // the expected names also show which of the two is used.
        world.objHost.strDeviceName = QString::fromUtf8(test.pDevice);
        world.AnswerFormatAndFolder(QStringLiteral("CSV"));

        Export::fncSaveSMSReceived(world.objHost);

        // Asks for exactly one entry directly in the chosen folder, so a subfolder made from the
        // "/" would fail as well.
        EXPECT_EQ(QDir(world.objOutput.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                  QStringList{QString::fromUtf8(test.pFile)});
        EXPECT_EQ(ReadFile(world.OutputPath(QString::fromUtf8(test.pFile))), kReceivedCsv);
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

// An output that cannot be written (here a folder stands under its name) gives a stop box and no
// banner.
TEST(SmsExport, FolderInTheWayOfTheOutputGivesStopBoxAndNoBanner)
{
    World world;
    world.Messages(SmsFixtures::kNewSchema);
    const QString strOutput = world.OutputPath(QStringLiteral("SMS_Sent_Phone.html"));
    // Creates an empty folder at the very path the export wants for its file.
    ASSERT_TRUE(QDir().mkpath(strOutput));
    world.AnswerFormatAndFolder(QStringLiteral("HTML"));

    Export::fncSaveSMSSent(world.objHost);

    const QStringList clsScript = world.Script();
    // Three lines, not four: a folder cannot be replaced, so the stop box comes in place of the
    // overwrite question.
    ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
    EXPECT_EQ(
        clsScript.at(2),
        Box(16, strOutput + QStringLiteral(
                                " is a folder and cannot be overwritten. Nothing was written.")));
    // The folder must survive, even though it is empty and could have been removed to make room.
    EXPECT_TRUE(QFileInfo(strOutput).isDir());
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
}

}  // namespace
