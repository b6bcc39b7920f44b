// What an export made under new names goes again only while it is what the export made: a file or
// folder that another program put under the name stays. Hidden part files are held while they are
// written, and those nobody holds (left by an export killed outright) are taken away by the next
// export into their folder. While an export runs, the ending signals clean up first.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/FileCopy.h"
#include "platform/NewFiles.h"
#include "platform/OutputFolder.h"
#include "platform/TextWriter.h"
#include "support/TestFiles.h"

namespace {

using TestFiles::Entries;
using TestFiles::Read;
using TestFiles::Write;

class NewFilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(objTemp.isValid());
        strChosen = objTemp.path() + QStringLiteral("/chosen");
        ASSERT_TRUE(QDir().mkpath(strChosen));
        Status status;
        objFolder = OutputFolder::Open(*FileItem::FromPath(strChosen), &status);
        ASSERT_TRUE(objFolder.has_value()) << status.ToString().toStdString();
    }

    // Writes strName into objInto with the text strText, noted in pNew.
    static void WriteNoted(const OutputFolder& objInto, const QString& strName,
                           const QString& strText, NewFiles* pNew)
    {
        TextWriter objWriter;
        ASSERT_TRUE(objWriter.Create(objInto, strName, pNew).ok());
        objWriter.Write(strText);
        ASSERT_TRUE(objWriter.Close().ok());
    }

    // Puts a file of another program under strPath in one step, as a sync tool or an editor does.
    void ReplaceByOther(const QString& strPath, const QByteArray& bytContent)
    {
        const QString strOther = objTemp.path() + QStringLiteral("/other.tmp");
        Write(strOther, bytContent);
        ASSERT_EQ(std::rename(QFile::encodeName(strOther).constData(),
                              QFile::encodeName(strPath).constData()),
                  0);
    }

    QTemporaryDir objTemp;
    QString strChosen;
    std::optional<OutputFolder> objFolder;
};

// Files written, copied and a folder made under new names go again, newest first; the folder
// only once it is empty. What another program put under a name since, and what was there before,
// stay.
TEST_F(NewFilesTest, RemoveAllTakesOnlyWhatIsStillItsOwn)
{
    Write(strChosen + QStringLiteral("/before.txt"), "there before");
    const QString strSource = objTemp.path() + QStringLiteral("/source");
    Write(strSource, "copied bytes");

    const struct
    {
        const char* pCase;
        bool blnReplaceCard;    // another program's file takes the name of a.txt
        bool blnFillFolder;     // another program puts a file into the folder made
        QStringList clsChosen;  // what the chosen folder holds after RemoveAll
    } kCases[] = {
        {"all its own", false, false, {QStringLiteral("before.txt")}},
        {"a file replaced by another's",
         true,
         false,
         {QStringLiteral("a.txt"), QStringLiteral("before.txt")}},
        {"a file of another's in the folder made",
         false,
         true,
         {QStringLiteral("before.txt"), QStringLiteral("made")}},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        NewFiles objNew;
        WriteNoted(*objFolder, QStringLiteral("a.txt"), QStringLiteral("mine"), &objNew);
        Status status;
        const std::optional<OutputFolder> objMade =
            objFolder->OpenSubfolder(QStringLiteral("made"), true, &status, &objNew);
        ASSERT_TRUE(objMade.has_value());
        WriteNoted(*objMade, QStringLiteral("b.txt"), QStringLiteral("mine too"), &objNew);
        ASSERT_TRUE(fncCopyFileInto(*FileItem::FromPath(strSource), *objMade,
                                    QStringLiteral("c.bin"), &objNew)
                        .ok());
        if (test.blnReplaceCard) {
            ReplaceByOther(strChosen + QStringLiteral("/a.txt"), "theirs");
        }
        if (test.blnFillFolder) {
            Write(strChosen + QStringLiteral("/made/theirs.txt"), "theirs");
        }

        objNew.RemoveAll();

        EXPECT_EQ(Entries(strChosen), test.clsChosen);
        if (test.blnReplaceCard) {
            EXPECT_EQ(Read(strChosen + QStringLiteral("/a.txt")), QByteArray("theirs"));
        }
        if (test.blnFillFolder) {
            EXPECT_EQ(Entries(strChosen + QStringLiteral("/made")),
                      QStringList{QStringLiteral("theirs.txt")});
            ASSERT_TRUE(QDir(strChosen + QStringLiteral("/made")).removeRecursively());
        }
        QFile::remove(strChosen + QStringLiteral("/a.txt"));
    }
}

// A NewFiles dropped without Keep takes its entries away; kept, they stay, and so does what is
// noted after Keep. A file that replaced an earlier one (not noted) stays either way.
TEST_F(NewFilesTest, DroppedWithoutKeepRemovesKeptStays)
{
    Write(strChosen + QStringLiteral("/replaced.txt"), "earlier");
    {
        NewFiles objNew;
        WriteNoted(*objFolder, QStringLiteral("dropped.txt"), QStringLiteral("x"), &objNew);
        WriteNoted(*objFolder, QStringLiteral("replaced.txt"), QStringLiteral("new"), nullptr);
    }
    EXPECT_EQ(Entries(strChosen), QStringList{QStringLiteral("replaced.txt")});
    EXPECT_EQ(Read(strChosen + QStringLiteral("/replaced.txt")), QByteArray("new"));
    {
        NewFiles objNew;
        WriteNoted(*objFolder, QStringLiteral("kept.txt"), QStringLiteral("x"), &objNew);
        objNew.Keep();
        WriteNoted(*objFolder, QStringLiteral("after.txt"), QStringLiteral("x"), &objNew);
    }
    EXPECT_EQ(Entries(strChosen),
              QStringList({QStringLiteral("after.txt"), QStringLiteral("kept.txt"),
                           QStringLiteral("replaced.txt")}));
}

// The first part file made in a folder takes away the part files that nobody holds (left by an
// export killed outright); one held by a running writer, and entries that only look like part
// files, stay. A writer's own part file is held while it is written.
TEST_F(NewFilesTest, PartFilesNobodyHoldsAreTakenAwayByTheNextWriter)
{
    const QString strStale = QStringLiteral(".calvenor-0123456789abcdef.part");
    const QString strHeld = QStringLiteral(".calvenor-fedcba9876543210.part");
    const QString strFolderLike = QStringLiteral(".calvenor-00000000000000aa.part");
    const QString strLinkLike = QStringLiteral(".calvenor-00000000000000bb.part");
    const QStringList clsLookAlikes = {QStringLiteral(".calvenor-0123.part"),
                                       QStringLiteral(".calvenor-0123456789ABCDEF.part"),
                                       QStringLiteral("calvenor-0123456789abcdef.part"),
                                       QStringLiteral(".calvenor-0123456789abcdef.part.txt")};
    Write(strChosen + u'/' + strStale, "left by a killed export");
    Write(strChosen + u'/' + strHeld, "being written");
    for (const QString& strName : clsLookAlikes) {
        Write(strChosen + u'/' + strName, "not a part file");
    }
    ASSERT_TRUE(QDir().mkdir(strChosen + u'/' + strFolderLike));
    ASSERT_TRUE(QFile::link(strChosen + u'/' + strHeld, strChosen + u'/' + strLinkLike));
    // Another export, in this process or another, holds its part file.
    const int intHolder =
        ::open(QFile::encodeName(strChosen + u'/' + strHeld).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(intHolder, 0);
    ASSERT_EQ(::flock(intHolder, LOCK_EX | LOCK_NB), 0);

    Status status;
    std::optional<OutputFolder::PartFile> part =
        objFolder->CreatePart(QStringLiteral("x"), &status);
    ASSERT_TRUE(part.has_value());

    QStringList clsExpected = clsLookAlikes;
    clsExpected << strHeld << strFolderLike << strLinkLike << part->strName;
    clsExpected.sort();
    QStringList clsThere = QDir(strChosen).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(clsThere, clsExpected);
    // The writer's own part file is held: nobody else can lock it.
    const int intOther = ::open(QFile::encodeName(strChosen + u'/' + part->strName).constData(),
                                O_WRONLY | O_CLOEXEC);
    ASSERT_GE(intOther, 0);
    EXPECT_NE(::flock(intOther, LOCK_EX | LOCK_NB), 0);
    ::close(intOther);
    objFolder->DropPart(*part);
    ::close(intHolder);

    // The folder was swept once: the part file its holder let go stays until another export
    // opens the folder.
    std::optional<OutputFolder::PartFile> second =
        objFolder->CreatePart(QStringLiteral("y"), &status);
    ASSERT_TRUE(second.has_value());
    EXPECT_TRUE(QFile::exists(strChosen + u'/' + strHeld));
    objFolder->DropPart(*second);
    const std::optional<OutputFolder> objAgain = OutputFolder::Open(objFolder->Item(), &status);
    ASSERT_TRUE(objAgain.has_value());
    std::optional<OutputFolder::PartFile> third =
        objAgain->CreatePart(QStringLiteral("z"), &status);
    ASSERT_TRUE(third.has_value());
    EXPECT_FALSE(QFile::exists(strChosen + u'/' + strHeld));
    objAgain->DropPart(*third);
}

// The sweep opens nothing but regular files, and those only for reading: a FIFO named like a part
// file is never opened (its reader sees no writer come and go), and a held part file looked at
// gives file watchers no "closed after writing". A stale part file still goes.
TEST_F(NewFilesTest, TheSweepOpensOnlyRegularFilesForReading)
{
    const QString strStale = strChosen + QStringLiteral("/.calvenor-0123456789abcdef.part");
    const QString strHeld = strChosen + QStringLiteral("/.calvenor-fedcba9876543210.part");
    const QString strFifo = strChosen + QStringLiteral("/.calvenor-00000000000000cc.part");
    Write(strStale, "left by a killed export");
    Write(strHeld, "being written");
    ASSERT_EQ(::mkfifo(QFile::encodeName(strFifo).constData(), 0600), 0);
    const int intHolder = ::open(QFile::encodeName(strHeld).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(intHolder, 0);
    ASSERT_EQ(::flock(intHolder, LOCK_EX | LOCK_NB), 0);
    // A reader waiting on the FIFO, which a writer opening it would wake: the FIFO reports a
    // hang-up once a writer came and went.
    const int intReader =
        ::open(QFile::encodeName(strFifo).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(intReader, 0);
    const int intWatch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(intWatch, 0);
    ASSERT_GE(::inotify_add_watch(intWatch, QFile::encodeName(strChosen).constData(),
                                  IN_CLOSE_WRITE | IN_OPEN),
              0);

    Status status;
    std::optional<OutputFolder::PartFile> part =
        objFolder->CreatePart(QStringLiteral("x"), &status);
    ASSERT_TRUE(part.has_value());

    pollfd objPoll{intReader, POLLIN, 0};
    EXPECT_EQ(::poll(&objPoll, 1, 0), 0) << "a writer opened the FIFO";
    QStringList clsOpened;
    QStringList clsClosedAfterWriting;
    alignas(inotify_event) char chrEvents[4096];
    ssize_t intRead = 0;
    while ((intRead = ::read(intWatch, chrEvents, sizeof chrEvents)) > 0) {
        for (ssize_t i = 0; i < intRead;) {
            const auto* pEvent = reinterpret_cast<const inotify_event*>(chrEvents + i);
            const QString strName = QFile::decodeName(pEvent->len > 0 ? pEvent->name : "");
            ((pEvent->mask & IN_OPEN) != 0 ? clsOpened : clsClosedAfterWriting).append(strName);
            i += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
        }
    }
    EXPECT_TRUE(clsOpened.contains(QFileInfo(strHeld).fileName())) << "the held part was looked at";
    EXPECT_EQ(clsClosedAfterWriting, QStringList());
    EXPECT_FALSE(QFile::exists(strStale));
    EXPECT_TRUE(QFile::exists(strHeld));
    EXPECT_TRUE(QFileInfo(strFifo).exists());
    objFolder->DropPart(*part);
    ::close(intWatch);
    ::close(intReader);
    ::close(intHolder);
}

// In a folder that all may write into (0777, no sticky bit), where anyone may remove any file,
// another user's stale part file stays, whatever its mode lets this user do with it: the sweep
// takes away only the user's own.
TEST_F(NewFilesTest, TheSweepTakesOnlyTheUsersOwnPartFiles)
{
    ASSERT_EQ(::chmod(QFile::encodeName(strChosen).constData(), 0777), 0);
    const QString strOwn = QStringLiteral(".calvenor-0123456789abcdef.part");
    Write(strChosen + u'/' + strOwn, "left by the user's killed export");

    const struct
    {
        QString strName;
        mode_t intMode;
    } kOthers[] = {
        {QStringLiteral(".calvenor-00000000000000a1.part"), 0644},
        {QStringLiteral(".calvenor-00000000000000a2.part"), 0444},
        {QStringLiteral(".calvenor-00000000000000a3.part"), 0600},
    };

    const uid_t intOther = ::geteuid() == 65534 ? 65533 : 65534;
    QStringList clsExpected;
    for (const auto& other : kOthers) {
        const QString strPath = strChosen + u'/' + other.strName;
        const QByteArray bytPath = QFile::encodeName(strPath);
        Write(strPath, "left by another user's killed export");
        ASSERT_EQ(::chmod(bytPath.constData(), other.intMode), 0);
        if (::chown(bytPath.constData(), intOther, static_cast<gid_t>(-1)) != 0) {
            GTEST_SKIP() << "files cannot be given to another user here: " << std::strerror(errno);
        }
        clsExpected << other.strName;
    }

    Status status;
    std::optional<OutputFolder::PartFile> part =
        objFolder->CreatePart(QStringLiteral("x"), &status);
    ASSERT_TRUE(part.has_value()) << status.ToString().toStdString();

    clsExpected << part->strName;
    clsExpected.sort();
    EXPECT_EQ(Entries(strChosen), clsExpected);
    objFolder->DropPart(*part);
}

// The ending signals clean up first only while an export's NewFiles lives; a signal ignored
// before (the application started under nohup, say) stays ignored.
TEST(NewFilesSignals, SignalsCleanUpOnlyWhileAnExportRuns)
{
    const auto Handler = [](int intSignal) {
        struct sigaction objNow = {};
        ::sigaction(intSignal, nullptr, &objNow);
        return objNow.sa_handler;
    };
    const struct sigaction objHupBefore = [] {
        struct sigaction objBefore = {};
        struct sigaction objIgnore = {};
        objIgnore.sa_handler = SIG_IGN;
        ::sigaction(SIGHUP, &objIgnore, &objBefore);
        return objBefore;
    }();
    EXPECT_EQ(Handler(SIGTERM), SIG_DFL);
    {
        NewFiles objExport;
        {
            NewFiles objSecond;
            EXPECT_NE(Handler(SIGTERM), SIG_DFL);
        }
        EXPECT_NE(Handler(SIGTERM), SIG_DFL);
        EXPECT_NE(Handler(SIGINT), SIG_DFL);
        EXPECT_EQ(Handler(SIGHUP), SIG_IGN);
    }
    EXPECT_EQ(Handler(SIGTERM), SIG_DFL);
    EXPECT_EQ(Handler(SIGINT), SIG_DFL);
    EXPECT_EQ(Handler(SIGHUP), SIG_IGN);
    ::sigaction(SIGHUP, &objHupBefore, nullptr);
}

}  // namespace
