/*
 * Copies files into an output folder on the real file system and checks both the copied bytes and
 * what else the folder holds afterwards. The fixture makes a source file and an empty folder in a
 * temporary directory; CopyInto opens that folder anew and copies by path, while one test copies
 * from a QFile that is already open. Failures must leave the folder untouched, so the tests
 * compare its full listing, in which a leftover part file would show up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/FileCopy.h"
#include "support/TestFiles.h"

namespace {

using TestFiles::Entries;
using TestFiles::Read;
using TestFiles::Write;

class FileCopyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on paths
        // that were never made.
        ASSERT_TRUE(objTemp.isValid());
        strSource = objTemp.path() + QStringLiteral("/source.bin");
        strFolder = objTemp.path() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(strFolder));
        // Larger than one buffer of any copy loop, and not a multiple of a page.
        bytContent.resize(3 * 1024 * 1024 + 17);
        for (qsizetype i = 0; i < bytContent.size(); ++i) {
            // The i / 4096 term shifts the pattern by one per page: byte 0 gives 0, byte 4096
            // gives 28672 + 1, which is 1 after the mask. Pages less than 1 MiB apart therefore
            // differ, and a page lost, repeated or swapped within that distance shows in the
            // comparison.
            bytContent[i] = static_cast<char>((i * 7 + i / 4096) & 0xFF);
        }
        Write(strSource, bytContent);
    }

    // The path must be absolute: FromPath gives no value for others, and the result is
    // dereferenced unchecked.
    FileItem Item(const QString& strPath) const { return *FileItem::FromPath(strPath); }

    // Copies the file strFrom into the folder of the test as strName.
    Status CopyInto(const QString& strFrom, const QString& strName) const
    {
        Status status;
        const std::optional<OutputFolder> objFolder = OutputFolder::Open(Item(strFolder), &status);
        EXPECT_TRUE(objFolder.has_value()) << status.ToString().toStdString();
        // When the folder cannot be opened, the status that Open filled in is returned in place of
        // a copy's.
        return objFolder.has_value() ? fncCopyFileInto(Item(strFrom), *objFolder, strName) : status;
    }

    QTemporaryDir objTemp;
    QString strSource;
    QString strFolder;
    QByteArray bytContent;
};

TEST_F(FileCopyTest, CopiesANewFileAndLeavesNothingElse)
{
    const QString strTarget = strFolder + QStringLiteral("/Ünï ß.bin");
    const Status status = CopyInto(strSource, QStringLiteral("Ünï ß.bin"));
    ASSERT_TRUE(status.ok()) << status.ToString().toStdString();
    EXPECT_EQ(Read(strTarget), bytContent);
    // The listing is compared as a whole, so the copy must have cleaned up whatever it wrote under
    // another name.
    EXPECT_EQ(Entries(strFolder), QStringList{QStringLiteral("Ünï ß.bin")});
}

// Whatever holds the name is replaced: a file (even one its owner may not write), or a link,
// which is replaced itself and not written through.
TEST_F(FileCopyTest, ReplacesWhatHoldsTheName)
{
    const QString strOutside = objTemp.path() + QStringLiteral("/outside");
    Write(strOutside, "keep");
    const QString strNowhere = objTemp.path() + QStringLiteral("/nowhere");

    const struct
    {
        const char* name;
        // Each case puts its own kind of entry at strTarget; the lambdas capture nothing, so they
        // convert to this plain function pointer and get the paths as arguments.
        void (*fncPrepare)(const QString& strTarget, const QString& strOutside,
                           const QString& strNowhere);
    } cases[] = {
        {"a file", [](const QString& t, const QString&, const QString&) { Write(t, "old"); }},
        {"a read-only file",
         [](const QString& t, const QString&, const QString&) {
             Write(t, "old");
             QFile::setPermissions(t, QFileDevice::ReadOwner);
         }},
        {"a link to a file outside",
         [](const QString& t, const QString& o, const QString&) { QFile::link(o, t); }},
        {"a link to nothing",
         [](const QString& t, const QString&, const QString& n) { QFile::link(n, t); }},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString strTarget = strFolder + QStringLiteral("/target.bin");
        c.fncPrepare(strTarget, strOutside, strNowhere);
        // Confirms that the preparation worked; for the link to nothing it also needs the link
        // itself to count as an entry.
        EXPECT_TRUE(fncEntryExists(Item(strTarget)));

        const Status status = CopyInto(strSource, QStringLiteral("target.bin"));

        ASSERT_TRUE(status.ok()) << status.ToString().toStdString();
        EXPECT_FALSE(QFileInfo(strTarget).isSymLink());
        EXPECT_EQ(Read(strTarget), bytContent);
        EXPECT_EQ(Read(strOutside), "keep");
        // Writing through the dangling link would have created this file.
        EXPECT_FALSE(QFileInfo::exists(strNowhere));
        EXPECT_EQ(Entries(strFolder), QStringList{QStringLiteral("target.bin")});
        // Frees the name for the next case, since QFile::link does not replace an existing entry.
        ASSERT_TRUE(QFile::remove(strTarget));
    }
}

// A copy that cannot be made leaves the destination as it was, and no partial file. A source that
// is no regular file (a FIFO, a device) is refused at once: nothing waits for a writer or reads
// for ever.
TEST_F(FileCopyTest, AFailedCopyChangesNothing)
{
    const QString strFifo = objTemp.path() + QStringLiteral("/fifo");
    ASSERT_EQ(mkfifo(QFile::encodeName(strFifo).constData(), 0600), 0);
    Write(strFolder + QStringLiteral("/plain"), "x");
    QDir().mkpath(strFolder + QStringLiteral("/a folder"));
    Write(strFolder + QStringLiteral("/old.bin"), "old");

    const struct
    {
        const char* name;
        // In the table below, a bare strSource is still the fixture's regular file; this member is
        // reached through c only.
        QString strSource;
        QString strTarget;
    } cases[] = {
        {"a folder at the destination", strSource, strFolder + QStringLiteral("/a folder")},
        {"a missing source", objTemp.path() + QStringLiteral("/missing"),
         strFolder + QStringLiteral("/old.bin")},
        {"a folder as the source", strFolder + QStringLiteral("/a folder"),
         strFolder + QStringLiteral("/old.bin")},
        {"a FIFO as the source", strFifo, strFolder + QStringLiteral("/old.bin")},
        {"a device as the source", QStringLiteral("/dev/zero"),
         strFolder + QStringLiteral("/old.bin")},
    };

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // CopyInto takes a name within strFolder, so only the last part of the target path is
        // passed on.
        const Status status = CopyInto(c.strSource, QFileInfo(c.strTarget).fileName());
        EXPECT_EQ(status.code(), Status::Code::IoError);
        // The message names the destination even when the source is at fault.
        EXPECT_TRUE(status.message().startsWith(c.strTarget + QStringLiteral(": ")))
            << status.message().toStdString();
        EXPECT_EQ(Entries(strFolder),
                  (QStringList{QStringLiteral("a folder"), QStringLiteral("old.bin"),
                               QStringLiteral("plain")}));
        EXPECT_EQ(Read(strFolder + QStringLiteral("/old.bin")), "old");
        // A folder holding the name is an error; the source is not put inside it.
        EXPECT_TRUE(Entries(strFolder + QStringLiteral("/a folder")).isEmpty());
    }
}

// An open source is copied whole, from its start, wherever it was read to before (a comparison
// with a file already there reads it first), and is left where it was.
TEST_F(FileCopyTest, AnOpenSourceIsCopiedWholeWhereverItWasRead)
{
    Status status;
    const std::optional<OutputFolder> objFolder = OutputFolder::Open(Item(strFolder), &status);
    ASSERT_TRUE(objFolder.has_value()) << status.ToString().toStdString();
    QFile objSource(strSource);
    ASSERT_TRUE(objSource.open(QIODevice::ReadOnly));
    // Nothing read, partly read and read to the end: 0, 1000 and 3 * 1024 * 1024 + 17 bytes.
    for (const qint64 intReadTo : {qint64{0}, qint64{1000}, qint64{bytContent.size()}}) {
        SCOPED_TRACE(intReadTo);
        ASSERT_TRUE(objSource.seek(0));
        ASSERT_EQ(objSource.read(intReadTo).size(), intReadTo);
        // The descriptor's own offset is taken, not QFile's pos(): QFile buffers its reads, so
        // after 1000 bytes the descriptor may already stand further on. If the copy moved it,
        // later reads through objSource would continue from the wrong place.
        const off_t intBefore = ::lseek(objSource.handle(), 0, SEEK_CUR);

        status = fncCopyOpenFileInto(objSource, *objFolder, QStringLiteral("copy.bin"));

        ASSERT_TRUE(status.ok()) << status.ToString().toStdString();
        EXPECT_EQ(Read(strFolder + QStringLiteral("/copy.bin")), bytContent);
        EXPECT_EQ(::lseek(objSource.handle(), 0, SEEK_CUR), intBefore);
    }
    // The second and third rounds replaced the copy of the round before, so one entry remains.
    EXPECT_EQ(Entries(strFolder), QStringList{QStringLiteral("copy.bin")});
}

TEST_F(FileCopyTest, EntryExistsForAnyKindOfEntry)
{
    // The link's target does not exist; the link alone has to count as an entry.
    QFile::link(objTemp.path() + QStringLiteral("/nowhere"), strFolder + QStringLiteral("/link"));
    EXPECT_TRUE(fncEntryExists(Item(strSource)));
    EXPECT_TRUE(fncEntryExists(Item(strFolder)));
    EXPECT_TRUE(fncEntryExists(Item(strFolder + QStringLiteral("/link"))));
    EXPECT_FALSE(fncEntryExists(Item(strFolder + QStringLiteral("/missing"))));
    // Looking below a regular file fails with ENOTDIR, not ENOENT, and must also mean that nothing
    // is there.
    EXPECT_FALSE(fncEntryExists(Item(strSource + QStringLiteral("/below-a-file"))));
}

}  // namespace
