/*
 * Checks, on real files in a temporary directory, that an open OutputFolder makes, inspects,
 * compares and keeps entries without being led astray by symbolic links, and that file names are
 * cut to a limit in bytes. The fixture makes two sibling folders: one is opened as the output
 * folder, the other is what links point at, so a followed link shows as an entry there. Tests
 * plant files, links or a fifo by path, act through the open folder, then look at the disk by path
 * again. The name-cutting test needs no folder and calls fncFitFileName directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FileCopy.h"
#include "platform/OutputFolder.h"
#include "platform/TextWriter.h"
#include "support/TestFiles.h"

namespace {

using TestFiles::Entries;
using TestFiles::Read;
using TestFiles::Write;

// GoogleTest builds a new fixture for each test, so the folders start out empty. Members are
// destroyed in reverse order, which lets go of objFolder before objTemp deletes the directory
// under it.
class OutputFolderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(objTemp.isValid());
        strChosen = objTemp.path() + QStringLiteral("/chosen");
        strElsewhere = objTemp.path() + QStringLiteral("/elsewhere");
        ASSERT_TRUE(QDir().mkpath(strChosen));
        ASSERT_TRUE(QDir().mkpath(strElsewhere));
        Status status;
        objFolder = OutputFolder::Open(*FileItem::FromPath(strChosen), &status);
        // A fatal failure in SetUp keeps the test body from running, so tests dereference
        // objFolder without checking it.
        ASSERT_TRUE(objFolder.has_value()) << status.ToString().toStdString();
    }

    QTemporaryDir objTemp;
    QString strChosen;
    // No test writes here by this path, so an entry found here came through a link.
    QString strElsewhere;
    std::optional<OutputFolder> objFolder;
};

// A folder an export writes into is made or opened inside the chosen one, never reached through
// a link, whatever the link points at; anything else under its name is refused too.
TEST_F(OutputFolderTest, ASubfolderIsNeverReachedThroughALink)
{
    ASSERT_TRUE(QFile::link(strElsewhere, strChosen + QStringLiteral("/link to folder")));
    // The target does not exist, so making a folder through this link would show as "none" in
    // strElsewhere.
    ASSERT_TRUE(QFile::link(strElsewhere + QStringLiteral("/none"),
                            strChosen + QStringLiteral("/dangling")));
    Write(strChosen + QStringLiteral("/file"), "x");

    // strMessage is only the end of the expected message; the loop puts the full path of the entry
    // before it.
    const struct
    {
        const char* pName;
        QString strName;
        QString strMessage;
    } kRefused[] = {
        {"link to a folder", QStringLiteral("link to folder"),
         QStringLiteral(" is a symbolic link, not a folder.")},
        {"link pointing nowhere", QStringLiteral("dangling"),
         QStringLiteral(" is a symbolic link, not a folder.")},
        {"a file", QStringLiteral("file"), QStringLiteral(" is not a folder.")},
    };

    for (const auto& test : kRefused) {
        SCOPED_TRACE(test.pName);
        // Leave to create changes nothing when the name is taken by the wrong kind of entry: it is
        // refused, with the same code and message.
        for (const bool blnCreate : {false, true}) {
            Status status;
            EXPECT_FALSE(objFolder->OpenSubfolder(test.strName, blnCreate, &status).has_value());
            EXPECT_EQ(status.code(), Status::Code::IoError);
            EXPECT_EQ(status.message(),
                      strChosen + QLatin1Char('/') + test.strName + test.strMessage);
        }
    }
    EXPECT_TRUE(Entries(strElsewhere).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(strElsewhere + QStringLiteral("/none")));

    Status status;
    // The same name goes through three states: missing and not to be made, which fails; missing
    // and made; and already there, where leave to create opens the existing folder.
    EXPECT_FALSE(objFolder->OpenSubfolder(QStringLiteral("new"), false, &status).has_value());
    const std::optional<OutputFolder> objNew =
        objFolder->OpenSubfolder(QStringLiteral("new"), true, &status);
    ASSERT_TRUE(objNew.has_value()) << status.ToString().toStdString();
    EXPECT_EQ(objNew->Item().NativePath(), strChosen + QStringLiteral("/new"));
    EXPECT_TRUE(objFolder->OpenSubfolder(QStringLiteral("new"), true, &status).has_value());
}

// Once open, the folder is where the files go: a link put in its place afterwards is not followed.
TEST_F(OutputFolderTest, ALinkSwappedInLaterIsNotFollowed)
{
    Status status;
    const std::optional<OutputFolder> objData =
        objFolder->OpenSubfolder(QStringLiteral("data"), true, &status);
    ASSERT_TRUE(objData.has_value());
    const QString strData = strChosen + QStringLiteral("/data");
    // The folder objData was opened on now has another name, and its old path leads to
    // strElsewhere. A write that looked the path up again would land there; one bound to the open
    // folder lands in "moved".
    ASSERT_TRUE(QDir().rename(strData, strChosen + QStringLiteral("/moved")));
    ASSERT_TRUE(QFile::link(strElsewhere, strData));

    TextWriter objWriter;
    ASSERT_TRUE(objWriter.Create(*objData, QStringLiteral("page.html")).ok());
    objWriter.Write(QStringLiteral("page"));
    ASSERT_TRUE(objWriter.Close().ok());
    Write(objTemp.path() + QStringLiteral("/source"), "bytes");
    // Copying is a second way of writing into the folder, so it is held to the same rule as
    // TextWriter.
    ASSERT_TRUE(fncCopyFileInto(*FileItem::FromPath(objTemp.path() + QStringLiteral("/source")),
                                *objData, QStringLiteral("1.JPG"))
                    .ok());

    EXPECT_TRUE(Entries(strElsewhere).isEmpty());
    // The whole list must match, so a hidden part file left behind by either write would fail here
    // too.
    EXPECT_EQ(Entries(strChosen + QStringLiteral("/moved")),
              (QStringList{QStringLiteral("1.JPG"), QStringLiteral("page.html")}));
    EXPECT_EQ(Read(strChosen + QStringLiteral("/moved/1.JPG")), "bytes");
}

TEST_F(OutputFolderTest, TellsEachKindOfEntryWithoutFollowingLinks)
{
    Write(strChosen + QStringLiteral("/file"), "x");
    ASSERT_TRUE(QDir().mkpath(strChosen + QStringLiteral("/folder")));
    ASSERT_TRUE(QFile::link(strChosen + QStringLiteral("/file"), strChosen + QStringLiteral("/l")));
    // mkfifo takes a path in bytes, hence encodeName. A fifo is neither file, folder nor link, and
    // a plain open for reading would wait for a writer.
    ASSERT_EQ(mkfifo(QFile::encodeName(strChosen + QStringLiteral("/fifo")).constData(), 0600), 0);

    EXPECT_EQ(objFolder->EntryAt(QStringLiteral("file")), OutputFolder::Entry::File);
    EXPECT_EQ(objFolder->EntryAt(QStringLiteral("folder")), OutputFolder::Entry::Folder);
    // The link points at a regular file, so following it would give File instead.
    EXPECT_EQ(objFolder->EntryAt(QStringLiteral("l")), OutputFolder::Entry::Link);
    EXPECT_EQ(objFolder->EntryAt(QStringLiteral("fifo")), OutputFolder::Entry::Other);
    EXPECT_EQ(objFolder->EntryAt(QStringLiteral("none")), OutputFolder::Entry::None);
}

TEST_F(OutputFolderTest, HoldsSameBytesComparesWholeRegularFilesOnly)
{
    // The one byte that will differ lies at offset 512000 of 614400, so comparing only the sizes
    // or the start of the files would wrongly find "other" equal.
    QByteArray bytBig(600 * 1024, 'a');
    bytBig[500 * 1024] = 'b';
    const QString strSource = objTemp.path() + QStringLiteral("/source");
    Write(strSource, bytBig);
    // The two arrays share their data until the next line writes to bytOther, which then gets its
    // own copy; bytBig keeps its 'b'.
    QByteArray bytOther = bytBig;
    bytOther[500 * 1024] = 'c';
    Write(strChosen + QStringLiteral("/same"), bytBig);
    Write(strChosen + QStringLiteral("/other"), bytOther);
    // Each byte of this file matches the source, so only the missing last one tells them apart.
    Write(strChosen + QStringLiteral("/shorter"), bytBig.left(bytBig.size() - 1));
    // Points at the source itself: followed, it would compare equal, so the expected false shows
    // that a link does not count as a file.
    ASSERT_TRUE(QFile::link(strSource, strChosen + QStringLiteral("/link")));

    const struct
    {
        const char* pName;
        bool blnSame;
    } kCases[] = {
        {"same", true}, {"other", false}, {"shorter", false}, {"link", false}, {"none", false}};

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        QFile objSource(strSource);
        ASSERT_TRUE(objSource.open(QIODevice::ReadOnly));
        // Moves the read position off the start. "same" must still be found equal, so the
        // comparison may not begin at wherever the caller left the source.
        objSource.read(10);
        EXPECT_EQ(objFolder->HoldsSameBytes(QString::fromLatin1(test.pName), objSource),
                  test.blnSame);
    }
}

// Another program removes a file the export put in place and at once makes its own under the name:
// ext4 gives it the freed inode number and, within the tick of the clock that stamped the file's
// birth (a few milliseconds), its birth time too. It is still not the entry the export wrote, and
// RemoveEntry keeps it.
TEST_F(OutputFolderTest, AFileMadeAgainWithinTheSameTickIsNotTheEntry)
{
    const QString strName = QStringLiteral("card.vcf");
    const QString strPath = strChosen + u'/' + strName;
    // Tries until the new file gets the inode number and birth time, which ext4 gives it almost
    // every time; a file system that gives neither skips.
    for (int intAttempt = 0; intAttempt < 50; ++intAttempt) {
        Status status;
        std::optional<OutputFolder::PartFile> part = objFolder->CreatePart(strName, &status);
        ASSERT_TRUE(part.has_value()) << status.ToString().toStdString();
        // Taken from the part file before it gets its final name; RemoveEntry must later judge the
        // file under that name by it.
        const EntryIdentity objCard = part->objIdentity;
        ASSERT_TRUE(objFolder->PutPartInPlace(*part, strName).ok());

        const TestFiles::MadeAgain enuMade = TestFiles::MakeAgain(strPath, "theirs");
        if (enuMade == TestFiles::MadeAgain::NoBirthTime) {
            GTEST_SKIP() << "this file system keeps no birth time";
        }
        if (enuMade != TestFiles::MadeAgain::SameInodeAndBirth) {
            // The new file still holds the name, so it goes before the next attempt puts its own
            // card there.
            ASSERT_TRUE(QFile::remove(strPath));
            continue;
        }
        // Inode number and birth time both match here, so those two alone cannot make RemoveEntry
        // refuse; the content read next shows the other file was left untouched.
        EXPECT_FALSE(objFolder->RemoveEntry(QFile::encodeName(strName), objCard, false));
        EXPECT_EQ(Read(strPath), "theirs");
        return;
    }
    // Reached when all 50 attempts missed. The check never ran, so the test counts as skipped, not
    // passed.
    GTEST_SKIP() << "this file system never gave the new file the inode number and birth time of "
                    "the one removed";
}

// Names are cut to fit at whole characters; a long suffix is cut too but keeps its start.
TEST(FitFileName, CutsAtWholeCharactersToTheLimit)
{
    const QString strEmoji = QStringLiteral("\U0001F600");  // four bytes of UTF-8

    // intMax counts bytes of UTF-8, not characters. In "emoji not split", 9 less 2 for ".x" leaves
    // 7 for the stem: "ab" and one emoji take 6, a second would make 10, so the result has 8
    // bytes. With the stem "12", 8 bytes remain for the suffix: the dot and seven letters. When
    // both are long, each gets 5 of the 10.
    const struct
    {
        const char* pName;
        QString strStem;
        QString strSuffix;
        qsizetype intMax;
        QString strExpected;
    } kCases[] = {
        {"fits", QStringLiteral("abc"), QStringLiteral(".vcf"), 10, QStringLiteral("abc.vcf")},
        {"exactly fits", QStringLiteral("abcdef"), QStringLiteral(".vcf"), 10,
         QStringLiteral("abcdef.vcf")},
        {"stem cut", QStringLiteral("abcdefgh"), QStringLiteral(".vcf"), 10,
         QStringLiteral("abcdef.vcf")},
        {"emoji not split", QStringLiteral("ab") + strEmoji + strEmoji, QStringLiteral(".x"), 9,
         QStringLiteral("ab") + strEmoji + QStringLiteral(".x")},
        {"two-byte letters not split", QStringLiteral("\u00e9\u00e9\u00e9"), QStringLiteral(".x"),
         7, QStringLiteral("\u00e9\u00e9.x")},
        {"long suffix cut to what the stem leaves", QStringLiteral("12"),
         QStringLiteral(".") + QString(20, u'e'), 10, QStringLiteral("12.eeeeeee")},
        {"long suffix keeps half when the stem is long", QString(20, u's'),
         QStringLiteral(".") + QString(20, u'e'), 10, QStringLiteral("sssss.eeee")},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        const QString strFit = fncFitFileName(test.strStem, test.strSuffix, test.intMax);
        EXPECT_EQ(strFit, test.strExpected);
        // Measured apart from the expected text, so a table row whose expected name is itself too
        // long fails as well.
        EXPECT_LE(strFit.toUtf8().size(), test.intMax);
    }
    // No limit is given, so the default applies; the stem alone is 600 bytes.
    const QString strLong = fncFitFileName(QString(300, u'\u00e9'), QStringLiteral(".vcf"));
    // 125 letters of two bytes and ".vcf": a 126th letter would not fit whole.
    EXPECT_EQ(strLong.toUtf8().size(), 254);
    EXPECT_TRUE(strLong.endsWith(QStringLiteral(".vcf")));
}

}  // namespace
