// What the call-history, notes and bookmarks exports share: every way they end before or instead
// of writing, the question before an output in the way, and the device name in the file name. One
// table runs each case on all three.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "backup/DataCounts.h"
#include "export/records/BookmarksExport.h"
#include "export/records/CallHistoryExport.h"
#include "export/records/NotesExport.h"
#include "export/records/RecordsFixtures.h"

namespace {

using RecordsFixtures::Box;
using RecordsFixtures::OutputNames;
using SmsFixtures::ReadFile;
using SmsFixtures::World;
using SmsFixtures::WriteFile;

// One row for each export, holding all that differs between the three, so that a test body can
// loop over kKinds and run unchanged. The texts are plain char pointers that the tests turn into
// QString with fromLatin1, so they must stay within Latin-1.
struct Kind
{
    const char* pName;
    void (*fncSave)(ExportHost& objHost);
    // The key of this export's count in dtnCounts. The overwrite test also uses it to single out
    // notes, the one kind that writes several files.
    CountKind enuCount;
    QLatin1String strDatabase;
    const char* pSql;
    const char* pOutput;  // the file written for device "Phone" (notes: the first page)
    // Expected on two paths: a count that is not above zero, and a query that returns no rows.
    const char* pNoneFound;
    // Compared as the start of the box text only, since a reason may follow it.
    const char* pUnreadable;
};

const Kind kKinds[] = {
    {"call history", Export::fncSaveCallHistory, CountKind::CallHistory,
     BackupDatabases::kCallHistory, RecordsFixtures::kCalls, "CallHistory_Phone.csv",
     "No call history found in this Backup Profile!",
     "The call history database of this Backup Profile cannot be read."},
    {"notes", Export::fncSaveNotes, CountKind::Notes, BackupDatabases::kNotes,
     RecordsFixtures::kNotes, "Note_3.html", "No note found in this Backup Profile!",
     "The notes database of this Backup Profile cannot be read."},
    {"bookmarks", Export::fncSaveBookmarksSafari, CountKind::BookmarksSafari,
     BackupDatabases::kBookmarksSafari, RecordsFixtures::kBookmarks, "Bookmarks_Safari_Phone.html",
     "No bookmark found in this Backup Profile!",
     "The Safari bookmarks database of this Backup Profile cannot be read."},
};

QString Encrypted()
{
    return Box(16,
               QStringLiteral("Encrypted backup profile cannot be recovered at this version yet!"));
}

// The database, the count and a folder answer are all in place, so the missing profile is the only
// thing that can stop the export. Had it gone on, the folder question would show up in the script.
TEST(RecordsExport, WithoutSelectedProfileDoesNothing)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.pName);
        World world;
        RecordsFixtures::UseDatabase(world, kind.strDatabase, kind.pSql);
        world.objHost.objProfile.reset();
        world.objDialogs.AnswerFolder(world.objOutput.path());

        kind.fncSave(world.objHost);

        EXPECT_TRUE(world.Script().isEmpty());
        // Not even the 0 that starts the bar: the export ends before it touches the progress
        // display.
        EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
        EXPECT_EQ(world.objHost.intBanners, 0);
        EXPECT_TRUE(OutputNames(world).isEmpty());
    }
}

TEST(RecordsExport, EncryptedProfileGetsOnlyTheStopBox)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.pName);
        World world;
        RecordsFixtures::UseDatabase(world, kind.strDatabase, kind.pSql);
        // This is a global, not a field of the world, so it has to be set in each pass, after the
        // world is built and before the export runs.
        blnBackupEncrypted = true;
        world.objDialogs.AnswerFolder(world.objOutput.path());

        kind.fncSave(world.objHost);

        EXPECT_EQ(world.Script(), QStringList{Encrypted()});
        EXPECT_TRUE(world.objHost.clsProgressValues.isEmpty());
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

// The fixture database still has rows here, so the box shows that the count text decides and not
// the database. "0", "-" and an empty text all have to be taken as nothing to export.
TEST(RecordsExport, CountNotAboveZeroGivesTheNoteAndAsksNoFolder)
{
    for (const Kind& kind : kKinds) {
        for (const char* pCount : {"0", "-", ""}) {
            SCOPED_TRACE(std::string(kind.pName) + " count '" + pCount + "'");
            World world;
            RecordsFixtures::UseDatabase(world, kind.strDatabase, kind.pSql);
            // Has to come after UseDatabase, which puts "100" under the same key; this insert
            // replaces it.
            world.objHost.dtnCounts.insert(kind.enuCount, QString::fromLatin1(pCount));
            world.objDialogs.AnswerFolder(world.objOutput.path());

            kind.fncSave(world.objHost);

            EXPECT_EQ(world.Script(), QStringList{Box(64, QString::fromLatin1(kind.pNoneFound))});
            // The bar was already started at 0 when the count was looked at, so this path has to
            // hide it again, exactly once.
            EXPECT_EQ(world.objHost.clsProgressValues, QList<int>{0});
            EXPECT_EQ(world.objHost.intProgressHides, 1);
            EXPECT_EQ(world.objHost.intBanners, 0);
        }
    }
}

TEST(RecordsExport, CancelledFolderEndsWithoutOutput)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.pName);
        World world;
        RecordsFixtures::UseDatabase(world, kind.strDatabase, kind.pSql);
        // An answer without a path plays the cancelled folder dialog.
        world.objDialogs.AnswerFolder(std::nullopt);

        kind.fncSave(world.objHost);

        EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
        EXPECT_EQ(world.objHost.intProgressHides, 1);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

// The question names the file alone; Yes replaces it, No leaves it and shows no banner.
TEST(RecordsExport, OverwriteQuestionNamesTheFileAndDecides)
{
    // Only one output is in the way. For notes that is Note_3.html, so the other two pages raise
    // no question and the script has the same two lines for all three kinds.
    for (const Kind& kind : kKinds) {
        for (const int intAnswer : {MessageCodes::kAnswerYes, MessageCodes::kAnswerNo}) {
            SCOPED_TRACE(std::string(kind.pName) + " answer " + std::to_string(intAnswer));
            World world;
            RecordsFixtures::UseDatabase(world, kind.strDatabase, kind.pSql);
            const QString strOutput = world.OutputPath(QString::fromLatin1(kind.pOutput));
            WriteFile(strOutput, "earlier");
            world.objDialogs.AnswerFolder(world.objOutput.path());
            world.objDialogs.AnswerBox(intAnswer);

            kind.fncSave(world.objHost);

            EXPECT_EQ(world.Script(),
                      QStringList(
                          {QStringLiteral("folder"),
                           Box(36, QString::fromLatin1(kind.pOutput) +
                                       QStringLiteral(" exists, do you want to overwrite it?"))}));
            const QByteArray bytNow = ReadFile(strOutput);
            if (intAnswer == MessageCodes::kAnswerYes) {
                // The UTF-8 byte order mark at the start of an output is enough to tell a new file
                // from the text "earlier".
                EXPECT_TRUE(bytNow.startsWith("\xEF\xBB\xBF")) << bytNow.left(40).toStdString();
                EXPECT_GE(world.objHost.intBanners, 1);
            } else {
                EXPECT_EQ(bytNow, QByteArray("earlier"));
            }
            // Notes are left out because No keeps only Note_3.html: Note_12.html and Note_7.html
            // are still written, so a banner is right there.
            if (intAnswer == MessageCodes::kAnswerNo && kind.enuCount != CountKind::Notes) {
                EXPECT_EQ(world.objHost.intBanners, 0);
            }
            EXPECT_FALSE(world.objHost.blnProgressVisible);
        }
    }
}

// A database that cannot be read gives a stop box that says so; nothing is written, an earlier
// output stays, no banner.
TEST(RecordsExport, UnreadableDatabaseGivesStopBoxAndNoBanner)
{
    // bytFile wins over pSql, and with neither set no database file is made. The last case has
    // tables with the right names but without the columns, so opening the file and finding the
    // table succeed and the query itself has to fail.
    const struct
    {
        const char* pCase;
        std::optional<QByteArray> bytFile;  // nothing: the fixture's SQL, or no file at all
        const char* pSql;
    } kCases[] = {
        {"missing", std::nullopt, nullptr},
        {"not a database", QByteArray("This is not an SQLite database, just some text.\n"),
         nullptr},
        {"no table", std::nullopt, "CREATE TABLE other (x INTEGER); INSERT INTO other VALUES (1);"},
        {"no columns the export reads", std::nullopt,
         "CREATE TABLE call (x); CREATE TABLE bookmarks (url); CREATE TABLE ZNOTE (x);"
         "CREATE TABLE ZNOTEBODY (y); INSERT INTO call VALUES (1);"
         "INSERT INTO bookmarks VALUES ('u'); INSERT INTO ZNOTE VALUES (1);"},
    };

    for (const Kind& kind : kKinds) {
        for (const auto& test : kCases) {
            SCOPED_TRACE(std::string(kind.pName) + ": " + test.pCase);
            World world;
            // UseDatabase would put a readable database in place, so the counts are set by hand.
            // They must be above zero, or the export would end with the none-found note before it
            // came to the database.
            for (const CountKind count :
                 {CountKind::CallHistory, CountKind::Notes, CountKind::BookmarksSafari}) {
                world.objHost.dtnCounts.insert(count, QStringLiteral("3"));
            }
            if (test.bytFile.has_value()) {
                world.objProfile->WriteFile(kind.strDatabase, *test.bytFile);
            } else if (test.pSql != nullptr) {
                world.objProfile->AddDatabase(kind.strDatabase, QString::fromUtf8(test.pSql));
            }
            const QString strOutput = world.OutputPath(QString::fromLatin1(kind.pOutput));
            WriteFile(strOutput, "earlier");
            world.objDialogs.AnswerFolder(world.objOutput.path());
            // With Yes waiting for any overwrite question, the earlier file can only survive
            // because the export itself leaves it alone, not because it was declined.
            world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);

            kind.fncSave(world.objHost);

            // Once the overwrite question is taken out, each kind must leave the same two lines:
            // the folder question and then the stop box.
            QStringList clsScript = world.Script();
            // The notes export asks about a page only once it has the database's rows.
            clsScript.removeIf(
                [](const QString& strLine) { return strLine.startsWith(u"box 36"); });
            ASSERT_EQ(clsScript.size(), 2) << clsScript.join(u'\n').toStdString();
            EXPECT_TRUE(clsScript.at(1).startsWith(Box(16, QString::fromLatin1(kind.pUnreadable))))
                << clsScript.at(1).toStdString();
            EXPECT_EQ(ReadFile(strOutput), QByteArray("earlier"));
            // The listing includes hidden names, so a temporary or partial file left beside the
            // earlier output would fail here.
            EXPECT_EQ(OutputNames(world), QStringList{QString::fromLatin1(kind.pOutput)});
            EXPECT_EQ(world.objHost.intBanners, 0);
            EXPECT_FALSE(world.objHost.blnProgressVisible);
        }
    }
}

// A query without rows writes nothing and says that nothing was found.
TEST(RecordsExport, QueryWithoutRowsWritesNothing)
{
    // One script serves all three kinds. Every table and column is there, so nothing is
    // unreadable, yet no row qualifies: call is empty, the bookmarks have a NULL and an empty url,
    // and the note points at body 9, which does not exist.
    const char* const pSql =
        "CREATE TABLE call (address TEXT, date INTEGER, duration INTEGER, flags INTEGER);"
        "CREATE TABLE bookmarks (title TEXT, url TEXT);"
        "INSERT INTO bookmarks VALUES ('folder', NULL), ('empty', '');"
        "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZBODY INTEGER, ZTITLE VARCHAR,"
        "  ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP);"
        "CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, ZCONTENT VARCHAR);"
        "INSERT INTO ZNOTE VALUES (1, 9, 'no body', 0, 0);";
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.pName);
        World world;
        RecordsFixtures::UseDatabase(world, kind.strDatabase, pSql);
        world.objDialogs.AnswerFolder(world.objOutput.path());

        kind.fncSave(world.objHost);

        // Unlike a zero count, this comes after the folder question: the count says 100, and only
        // the query shows that there is nothing to write.
        EXPECT_EQ(world.Script(), QStringList({QStringLiteral("folder"),
                                               Box(64, QString::fromLatin1(kind.pNoneFound))}));
        EXPECT_TRUE(OutputNames(world).isEmpty());
        EXPECT_EQ(world.objHost.intBanners, 0);
    }
}

// The device name goes into the file name, but never leads out of the chosen folder.
TEST(RecordsExport, DeviceNameBecomesOneFileName)
{
    // Each slash becomes an underscore while dots stay, so "../../Phone" gives ".._.._Phone", a
    // single name with no path in it. An empty device name still gives a file, with nothing after
    // the last underscore. Notes are not in the table because their pages are named by note
    // number.
    const struct
    {
        const char* pDevice;
        const char* pCallHistory;
        const char* pBookmarks;
    } kCases[] = {
        {"a/b", "CallHistory_a_b.csv", "Bookmarks_Safari_a_b.html"},
        {"../../Phone", "CallHistory_.._.._Phone.csv", "Bookmarks_Safari_.._.._Phone.html"},
        {"", "CallHistory_.csv", "Bookmarks_Safari_.html"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pDevice);
        World world;
        RecordsFixtures::UseDatabase(world, BackupDatabases::kCallHistory, RecordsFixtures::kCalls);
        RecordsFixtures::UseDatabase(world, BackupDatabases::kBookmarksSafari,
                                     RecordsFixtures::kBookmarks);
        world.objHost.strDeviceName = QString::fromUtf8(test.pDevice);
        world.objDialogs.AnswerFolder(world.objOutput.path());
        // The second answer is for the bookmarks export, as each of the two calls below asks for
        // its own folder.
        world.objDialogs.AnswerFolder(world.objOutput.path());

        Export::fncSaveCallHistory(world.objHost);
        Export::fncSaveBookmarksSafari(world.objHost);

        // OutputNames sorts by name, so the bookmarks file comes first although it is written
        // second.
        EXPECT_EQ(OutputNames(world), QStringList({QString::fromUtf8(test.pBookmarks),
                                                   QString::fromUtf8(test.pCallHistory)}));
        // Both exports share one host, so the counter adds up to one banner each.
        EXPECT_EQ(world.objHost.intBanners, 2);
    }
}

}  // namespace
