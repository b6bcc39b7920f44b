// The notes export: whole pages compared byte for byte in a pinned locale and zone, one question
// per page that is in the way, and the notes that get no page.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <csignal>

#include "backup/DataCounts.h"
#include "export/records/NotesExport.h"
#include "export/records/RecordsFixtures.h"
#include "support/ScopedFileSizeLimit.h"

namespace {

using RecordsFixtures::Box;
using RecordsFixtures::OutputNames;
using SmsFixtures::ReadFile;
using SmsFixtures::World;
using SmsFixtures::WriteFile;

// The long date and time texts of the tests' C locale, "dddd, d MMMM yyyy" and "HH:mm:ss t".
bool HasPinnedLocale()
{
    const QLocale locale = QLocale::system();
    return locale.dateFormat(QLocale::LongFormat) == QStringLiteral("dddd, d MMMM yyyy") &&
           locale.timeFormat(QLocale::LongFormat) == QStringLiteral("HH:mm:ss t");
}

// Written out by hand from the fixture's notes 3 (in summer) and 12 (in winter), Europe/Berlin:
// the title escaped in both places, the content as stored, line breaks of the content kept.
const QByteArray kSummerPage = QByteArrayLiteral(
    "\xEF\xBB\xBF"
    "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
    "object-src 'none'\"><title>Shopping "
    "&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;</title>"
    "</head><body>\r\n"
    "<h1>Shopping &lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;</h1>\r\n"
    "<br /><div>Milk &amp; eggs</div>\n<div>Bread</div>\r\n"
    "<br /><br /><h6>Date Created: Saturday, 6 July 2013 02:00:00 CEST<br />\r\n"
    "Date Modified: Saturday, 6 July 2013 03:01:01 CEST</h6><br />\r\n"
    "</body></html>\r\n");

const QByteArray kWinterPage = QByteArrayLiteral(
    "\xEF\xBB\xBF"
    "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
    "object-src 'none'\"><title>Tom &amp; Jerry</title></head><body>\r\n"
    "<h1>Tom &amp; Jerry</h1>\r\n"
    "<br />\r\n"
    "<br /><br /><h6>Date Created: Monday, 1 January 2001 01:00:00 CET<br />\r\n"
    "Date Modified: Sunday, 31 December 2000 01:00:00 CET</h6><br />\r\n"
    "</body></html>\r\n");

const QByteArray kUntitledPage = QByteArrayLiteral(
    "\xEF\xBB\xBF"
    "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; "
    "object-src 'none'\"><title></title></head><body>\r\n"
    "<h1></h1>\r\n"
    "<br />Gr\xC3\xBC\xC3\x9F"
    "e\r\n"
    "<br /><br /><h6>Date Created: Monday, 1 January 2001 01:00:00 CET<br />\r\n"
    "Date Modified: Monday, 1 January 2001 01:00:00 CET</h6><br />\r\n"
    "</body></html>\r\n");

QString Question(const char* pName)
{
    return Box(
        36, QString::fromLatin1(pName) + QStringLiteral(" exists, do you want to overwrite it?"));
}

TEST(NotesExport, WritesOnePagePerNoteWithABody)
{
    if (!HasPinnedLocale()) {
        GTEST_SKIP() << "needs the C locale the tests pin";
    }
    World world;
    RecordsFixtures::UseDatabase(world, BackupDatabases::kNotes, RecordsFixtures::kNotes);
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveNotes(world.objHost);

    EXPECT_EQ(world.Script(), QStringList{QStringLiteral("folder")});
    EXPECT_EQ(OutputNames(world),
              QStringList({QStringLiteral("Note_12.html"), QStringLiteral("Note_3.html"),
                           QStringLiteral("Note_7.html")}));
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Note_3.html"))), kSummerPage);
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Note_12.html"))), kWinterPage);
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Note_7.html"))), kUntitledPage);
    // Five notes have a body, two of them no usable number: the bar moves for all five.
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 20, 40, 60, 80}));
    EXPECT_FALSE(world.objHost.blnProgressVisible);
    ASSERT_TRUE(world.objHost.objBanner.has_value());
    EXPECT_EQ(world.objHost.objBanner->strText,
              QStringLiteral("Notes extraction is completed successfully."));
    EXPECT_EQ(world.objHost.objBanner->strAction, QStringLiteral("Goto File"));
    EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(),
              world.OutputPath(QStringLiteral("Note_7.html")));
    // Nothing was written outside the chosen folder.
    EXPECT_EQ(QDir(world.objBackup.TempPath())
                  .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
              QStringList{QStringLiteral("Backup")});
}

// Each page in the way gets its own question, naming the page alone; No keeps that page and the
// others are still written. The banner points at the last page written.
TEST(NotesExport, AsksForEachPageInTheWay)
{
    if (!HasPinnedLocale()) {
        GTEST_SKIP() << "needs the C locale the tests pin";
    }
    World world;
    RecordsFixtures::UseDatabase(world, BackupDatabases::kNotes, RecordsFixtures::kNotes);
    WriteFile(world.OutputPath(QStringLiteral("Note_3.html")), "earlier 3");
    WriteFile(world.OutputPath(QStringLiteral("Note_7.html")), "earlier 7");
    world.objDialogs.AnswerFolder(world.objOutput.path());
    world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);
    world.objDialogs.AnswerBox(MessageCodes::kAnswerNo);

    Export::fncSaveNotes(world.objHost);

    EXPECT_EQ(world.Script(), QStringList({QStringLiteral("folder"), Question("Note_3.html"),
                                           Question("Note_7.html")}));
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Note_3.html"))), kSummerPage);
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Note_12.html"))), kWinterPage);
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Note_7.html"))), QByteArray("earlier 7"));
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 20, 40, 60, 80}));
    ASSERT_TRUE(world.objHost.objBanner.has_value());
    EXPECT_EQ(world.objHost.objBanner->objTarget.NativePath(),
              world.OutputPath(QStringLiteral("Note_12.html")));
}

// Every page declined: nothing was written, so no banner claims it was.
TEST(NotesExport, EveryPageDeclinedShowsNoBanner)
{
    World world;
    RecordsFixtures::UseDatabase(
        world, BackupDatabases::kNotes,
        "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZBODY INTEGER, ZTITLE VARCHAR,"
        "  ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP);"
        "CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, ZCONTENT VARCHAR);"
        "INSERT INTO ZNOTEBODY VALUES (1, 'a'), (2, 'b');"
        "INSERT INTO ZNOTE VALUES (1, 1, 'One', 0, 0), (2, 2, 'Two', 0, 0);");
    WriteFile(world.OutputPath(QStringLiteral("Note_1.html")), "earlier 1");
    WriteFile(world.OutputPath(QStringLiteral("Note_2.html")), "earlier 2");
    world.objDialogs.AnswerFolder(world.objOutput.path());
    world.objDialogs.AnswerBox(MessageCodes::kAnswerNo);
    world.objDialogs.AnswerBox(MessageCodes::kAnswerNo);

    Export::fncSaveNotes(world.objHost);

    EXPECT_EQ(world.Script(), QStringList({QStringLiteral("folder"), Question("Note_1.html"),
                                           Question("Note_2.html")}));
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Note_1.html"))), QByteArray("earlier 1"));
    EXPECT_EQ(ReadFile(world.OutputPath(QStringLiteral("Note_2.html"))), QByteArray("earlier 2"));
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>({0, 0, 50}));
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
}

// A page that cannot be written does not stop the others: a folder in the way of one (which is
// not asked about), or a page longer than the file-size limit (the system's reason is given). The
// others are written, and a stop box says how many failed and why, and how many were written
// where, instead of the banner.
TEST(NotesExport, APageThatFailsLeavesTheOthersAndEndsInAStopBox)
{
    const QString strFolderText = QStringLiteral(" is a folder and cannot be overwritten.");

    const struct
    {
        const char* pName;
        bool blnFolder;
        QString strReason;
    } kCases[] = {
        {"a folder in the way", true, strFolderText},
        {"too large for the file-size limit", false,
         QStringLiteral(": Writing failed: File too large")},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        World world;
        // The page of note 12 takes 20 KB, the others far less.
        const QByteArray bytSql =
            QByteArray(RecordsFixtures::kNotes) +
            "UPDATE ZNOTEBODY SET ZCONTENT = printf('%.*c', 20000, 'x') WHERE Z_PK = 4;";
        RecordsFixtures::UseDatabase(world, BackupDatabases::kNotes, bytSql.constData());
        const QString strBlocked = world.OutputPath(QStringLiteral("Note_12.html"));
        if (test.blnFolder) {
            ASSERT_TRUE(QDir().mkdir(strBlocked));
        }
        world.objDialogs.AnswerFolder(world.objOutput.path());

        {
            const ScopedFileSizeLimit objLimit(test.blnFolder ? RLIM_INFINITY : 8 * 1024);
            Export::fncSaveNotes(world.objHost);
        }

        EXPECT_EQ(
            world.Script(),
            QStringList({QStringLiteral("folder"),
                         Box(16, QStringLiteral("1 of 3 note pages could not be written; 2 were "
                                                "written into ") +
                                     world.objOutput.path() + QStringLiteral(".\n\n") + strBlocked +
                                     test.strReason)}));
        EXPECT_EQ(QFileInfo(strBlocked).isDir(), test.blnFolder);
        EXPECT_EQ(QFileInfo::exists(strBlocked), test.blnFolder) << "no partial page";
        EXPECT_TRUE(QFileInfo::exists(world.OutputPath(QStringLiteral("Note_3.html"))));
        EXPECT_TRUE(QFileInfo::exists(world.OutputPath(QStringLiteral("Note_7.html"))));
        EXPECT_EQ(QDir(world.objOutput.path()).entryList(QDir::Hidden | QDir::Files).size(), 2);
        EXPECT_EQ(world.objHost.intBanners, 0);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
    }
}

// A body of 5 MB goes into its page whole.
TEST(NotesExport, LargeBodyIsWrittenWhole)
{
    World world;
    RecordsFixtures::UseDatabase(
        world, BackupDatabases::kNotes,
        "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, ZBODY INTEGER, ZTITLE VARCHAR,"
        "  ZCREATIONDATE TIMESTAMP, ZMODIFICATIONDATE TIMESTAMP);"
        "CREATE TABLE ZNOTEBODY (Z_PK INTEGER PRIMARY KEY, ZCONTENT VARCHAR);"
        "INSERT INTO ZNOTEBODY VALUES (1, printf('%.*c', 5242880, 'x'));"
        "INSERT INTO ZNOTE VALUES (1, 1, 'Big', 0, 0);");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveNotes(world.objHost);

    const QByteArray bytPage = ReadFile(world.OutputPath(QStringLiteral("Note_1.html")));
    const QByteArray bytBody = QByteArrayLiteral("<br />") + QByteArray(5242880, 'x') +
                               QByteArrayLiteral("\r\n<br /><br /><h6>");
    EXPECT_TRUE(bytPage.contains(bytBody));
    EXPECT_EQ(world.objHost.intBanners, 1);
}

TEST(NotesExport, OnlyAWholeNumberNamesAPage)
{
    const struct
    {
        const char* pNumber;
        const char* pName;  // nullptr: no page
    } kCases[] = {
        {"12", "Note_12.html"},
        {"0", "Note_0.html"},
        {"-3", "Note_-3.html"},
        {"0012", "Note_12.html"},
        {"9223372036854775807", "Note_9223372036854775807.html"},
        {"9223372036854775808", nullptr},
        {"../x", nullptr},
        {"a/b", nullptr},
        {"", nullptr},
        {"-", nullptr},
        {"12.5", nullptr},
        {" 12", nullptr},
        {"12 ", nullptr},
        {"+12", nullptr},
        {"1e3", nullptr},
        {"\xD9\xA1\xD9\xA2", nullptr},  // Arabic-Indic digits
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pNumber);
        const std::optional<QString> strName =
            Export::fncNoteFileName(QString::fromUtf8(test.pNumber));
        if (test.pName == nullptr) {
            EXPECT_FALSE(strName.has_value()) << strName->toStdString();
        } else {
            EXPECT_EQ(strName, std::optional<QString>(QString::fromLatin1(test.pName)));
        }
    }
}

// Note times count signed seconds from 2001-01-01 00:00:00 UTC and show in local time, far from
// 2001 too.
TEST(NotesExport, TimesCountSignedSecondsFrom2001)
{
    if (!HasPinnedLocale()) {
        GTEST_SKIP() << "needs the C locale the tests pin";
    }
    World world;  // Europe/Berlin
    EXPECT_EQ(Export::fncNoteTimeText(-31622400),
              QStringLiteral("Saturday, 1 January 2000 01:00:00 CET"));
    EXPECT_EQ(Export::fncNoteTimeText(3124137600),
              QStringLiteral("Friday, 1 January 2100 01:00:00 CET"));
}

// A chosen folder that cannot be opened (here it has gone) ends the export with a stop box that
// says why, before anything is read; no banner.
TEST(NotesExport, AChosenFolderThatIsGoneEndsWithStopBox)
{
    World world;
    RecordsFixtures::UseDatabase(world, BackupDatabases::kNotes, RecordsFixtures::kNotes);
    const QString strGone = world.OutputPath(QStringLiteral("gone"));
    world.objDialogs.AnswerFolder(strGone);

    Export::fncSaveNotes(world.objHost);

    EXPECT_EQ(world.Script(),
              QStringList({QStringLiteral("folder"),
                           Box(16, QStringLiteral("The file could not be written.\n\n") + strGone +
                                       QStringLiteral(": No such file or directory"))}));
    EXPECT_FALSE(QFileInfo::exists(strGone));
    EXPECT_EQ(world.objHost.clsProgressValues, QList<int>{0});
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_FALSE(world.objHost.blnProgressVisible);
}

}  // namespace
