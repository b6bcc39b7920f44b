// A folder-of-vCards export that is abandoned part-way, because its address book cannot be read
// further, leaves nothing of its own behind: the cards it wrote go again, and only a card that
// replaced an earlier one after the user's Yes stays (replaced), as does a file that another
// program put under a card's name.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

#include "export/contacts/ContactsExport.h"
#include "export/contacts/ContactsFixtures.h"
#include "support/FolderListing.h"
#include "support/ScopedWorkBudget.h"
#include "support/TestFiles.h"

namespace {

using ContactsFixtures::World;

// 150 contacts "First<n> Last" with a mobile number each, whose values are a view that turns
// endless at the 100th contact: its number takes a query without end to make.
const char* const kEndlessAtTheHundredth = R"sql(
CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT, Last TEXT);
CREATE TABLE ABMultiValueLabel (value TEXT);
CREATE TABLE numbers (record_id INTEGER, property INTEGER, label INTEGER, value TEXT);
INSERT INTO ABMultiValueLabel (ROWID, value) VALUES (3, '_$!<Mobile>!$_');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
  INSERT INTO ABPerson SELECT i, 'First' || i, 'Last' FROM n;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150)
  INSERT INTO numbers SELECT i, 3, 3, '+1 555 ' || (1000000 + i) FROM n;
CREATE VIEW ABMultiValue AS SELECT record_id, property, label,
  CASE WHEN record_id = 100 THEN (WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r)
  SELECT count(*) FROM r) ELSE value END AS value FROM numbers;
)sql";

// The listing of a folder (fncFolderListing) without the line of the entry strLeftOut.
QString ListingWithout(const QString& strFolder, const QString& strLeftOut)
{
    QStringList clsLines = fncFolderListing(strFolder).split(u'\n');
    clsLines.removeIf(
        [&strLeftOut](const QString& strLine) { return strLine.startsWith(strLeftOut + u' '); });
    return clsLines.join(u'\n');
}

// The folder of vCards is there with a card of another name and one of a name the export writes
// (answered Yes), or is made by the export. The export writes 99 cards, then the 100th contact's
// lookup is given up for want of work: the stop box of an address book that cannot be read ends
// it, without the banner, and the folder is as it was before but for the replaced card, which
// holds the contact's new card; a folder the export made is gone.
TEST(ContactsAbandoned, AnAbandonedFolderExportLeavesNoCardOfItsOwn)
{
    // A step may take a million steps of work: the 100th contact's lookup is given up in moments.
    const ScopedWorkBudget objBudget(1000000);

    for (const bool blnFolderThere : {true, false}) {
        SCOPED_TRACE(blnFolderThere ? "the folder was there" : "the export makes the folder");
        World world;
        world.objHost.dtnCounts.insert(CountKind::Contacts, QStringLiteral("150"));
        world.AddressBook(QString::fromUtf8(kEndlessAtTheHundredth));
        const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
        const QString strReplaced = QStringLiteral("First5 Last.vcf");
        if (blnFolderThere) {
            ASSERT_TRUE(QDir().mkpath(strFolder));
            TestFiles::Write(strFolder + QStringLiteral("/Other Person.vcf"), "BEGIN:VCARD\r\n");
            TestFiles::Write(strFolder + u'/' + strReplaced, "an earlier card");
        }
        const QString strBefore = ListingWithout(strFolder, strReplaced);
        world.AnswerFormatAndFolder(QStringLiteral("VCards"));
        if (blnFolderThere) {
            world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);
        }

        Export::fncSaveContacts(world.objHost);

        const QStringList clsScript = world.Script();
        ASSERT_FALSE(clsScript.isEmpty());
        EXPECT_EQ(clsScript.last(),
                  QStringLiteral("box 16 The contacts database of this Backup Profile cannot be "
                                 "read.\n\nReading the database was abandoned: it took far more "
                                 "work than the database of a backup needs."));
        EXPECT_EQ(world.objHost.intBanners, 0);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
        // 99 cards were written before the export was given up.
        EXPECT_EQ(world.objHost.clsProgressValues.size(), 100);
        if (!blnFolderThere) {
            EXPECT_TRUE(TestFiles::Entries(world.objOutput.path()).isEmpty());
            continue;
        }
        EXPECT_EQ(ListingWithout(strFolder, strReplaced), strBefore);
        const QByteArray bytReplaced = TestFiles::Read(strFolder + u'/' + strReplaced);
        EXPECT_TRUE(bytReplaced.startsWith("BEGIN:VCARD\r\n")) << bytReplaced.toStdString();
        EXPECT_TRUE(bytReplaced.contains("\r\nTEL;TYPE=CELL:+1 555 1000005\r\n"));
        EXPECT_EQ(TestFiles::Entries(strFolder),
                  QStringList({strReplaced, QStringLiteral("Other Person.vcf")}));
    }
}

// Exports the contacts of kEndlessAtTheHundredth from world as a folder of vCards, which is
// abandoned at the 100th contact in the stop box, after 99 cards; fncAfterFirstCard runs once the
// first card, whose path it is given, is written. Gives the path of the folder.
QString AbandonFolderExport(World& world,
                            const std::function<void(const QString&)>& fncAfterFirstCard)
{
    const ScopedWorkBudget objBudget(1000000);
    world.objHost.dtnCounts.insert(CountKind::Contacts, QStringLiteral("150"));
    world.AddressBook(QString::fromUtf8(kEndlessAtTheHundredth));
    const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
    world.objHost.fncDuringYield = [&](int intYield) {
        if (intYield == 1) {
            fncAfterFirstCard(strFolder + QStringLiteral("/First1 Last.vcf"));
        }
    };
    world.AnswerFormatAndFolder(QStringLiteral("VCards"));

    Export::fncSaveContacts(world.objHost);

    EXPECT_FALSE(world.Script().isEmpty());
    EXPECT_TRUE(world.Script()
                    .value(world.Script().size() - 1)
                    .startsWith(QStringLiteral(
                        "box 16 The contacts database of this Backup Profile cannot be read.")));
    EXPECT_EQ(world.objHost.clsProgressValues.size(), 100);
    return strFolder;
}

// Another program puts a file of its own under the first card's name once the card is written (a
// sync tool, an editor saving over it): the abandoned export takes away the cards it wrote, but
// not that file, which is no longer its card.
TEST(ContactsAbandoned, AFileRenamedOntoACardStays)
{
    World world;
    const QString strOther = world.OutputPath(QStringLiteral("theirs.tmp"));
    const QString strFolder = AbandonFolderExport(world, [&](const QString& strFirst) {
        // The first card is written; the other program's file takes its name in one step.
        ASSERT_TRUE(QFileInfo::exists(strFirst));
        TestFiles::Write(strOther, "the other program's card");
        ASSERT_EQ(std::rename(QFile::encodeName(strOther).constData(),
                              QFile::encodeName(strFirst).constData()),
                  0);
    });

    EXPECT_EQ(TestFiles::Entries(world.objOutput.path()),
              QStringList{QStringLiteral("Contacts_Phone")});
    EXPECT_EQ(TestFiles::Entries(strFolder), QStringList{QStringLiteral("First1 Last.vcf")});
    EXPECT_EQ(TestFiles::Read(strFolder + QStringLiteral("/First1 Last.vcf")),
              QByteArray("the other program's card"));
}

// Another program deletes the first card once it is written and writes a file of its own under
// its name, which the file system gives the card's freed inode number (ext4 does at once): the
// abandoned export takes away the cards it wrote, but not that file, born after the card.
TEST(ContactsAbandoned, AFileWrittenAgainUnderACardsNameStays)
{
    // Files made meanwhile by other programs (tests run side by side) may take the freed number
    // first: the export is tried again a few times before the test gives up.
    for (int intAttempt = 0; intAttempt < 8; ++intAttempt) {
        World world;
        struct stat card = {};
        struct stat theirs = {};
        bool blnBirthKept = false;
        const QString strFolder = AbandonFolderExport(world, [&](const QString& strFirst) {
            ASSERT_EQ(::stat(QFile::encodeName(strFirst).constData(), &card), 0);
            ASSERT_TRUE(QFile::remove(strFirst));
            TestFiles::Write(strFirst, "the other program's card");
            ASSERT_EQ(::stat(QFile::encodeName(strFirst).constData(), &theirs), 0);
            blnBirthKept = QFileInfo(strFirst).birthTime().isValid();
        });

        ASSERT_NE(theirs.st_ino, 0U) << "the first card was never written";
        if (!blnBirthKept) {
            GTEST_SKIP() << "this file system keeps no birth time";
        }
        if (theirs.st_ino != card.st_ino) {
            continue;
        }
        EXPECT_EQ(TestFiles::Entries(strFolder), QStringList{QStringLiteral("First1 Last.vcf")});
        EXPECT_EQ(TestFiles::Read(strFolder + QStringLiteral("/First1 Last.vcf")),
                  QByteArray("the other program's card"));
        return;
    }
    GTEST_SKIP() << "this file system gave the new file another inode number every time";
}

// Another program that watches a folder (inotify, as a sync tool does) and answers a file's arrival
// under a name (renamed into place) by removing it and making its own file under the name at once
// (TestFiles::MakeAgain), on a thread of its own, once.
class MakesAgainOnArrival
{
  public:
    MakesAgainOnArrival(const QString& strFolder, const QString& strName)
        : intWatch(::inotify_init1(IN_CLOEXEC)), intStop(::eventfd(0, EFD_CLOEXEC))
    {
        EXPECT_GE(
            ::inotify_add_watch(intWatch, QFile::encodeName(strFolder).constData(), IN_MOVED_TO),
            0);
        objThread =
            std::thread([this, strPath = QString(strFolder + u'/' + strName),
                         bytName = QFile::encodeName(strName)] { Watch(strPath, bytName); });
    }

    ~MakesAgainOnArrival()
    {
        Stop();
        ::close(intWatch);
        ::close(intStop);
    }

    MakesAgainOnArrival(const MakesAgainOnArrival&) = delete;
    MakesAgainOnArrival& operator=(const MakesAgainOnArrival&) = delete;

    // Stops watching; what the file system gave the file made, if it was made.
    std::optional<TestFiles::MadeAgain> Stop()
    {
        if (objThread.joinable()) {
            const quint64 intOne = 1;
            EXPECT_EQ(::write(intStop, &intOne, sizeof intOne),
                      static_cast<ssize_t>(sizeof intOne));
            objThread.join();
        }
        return enuMade;
    }

  private:
    void Watch(const QString& strPath, const QByteArray& bytName)
    {
        alignas(inotify_event) char chrEvents[4096];
        for (;;) {
            pollfd objPoll[2] = {{intWatch, POLLIN, 0}, {intStop, POLLIN, 0}};
            if (::poll(objPoll, 2, -1) < 0 || objPoll[1].revents != 0) {
                return;
            }
            const ssize_t intRead = ::read(intWatch, chrEvents, sizeof chrEvents);
            for (ssize_t i = 0; i < intRead;) {
                const auto* pEvent = reinterpret_cast<const inotify_event*>(chrEvents + i);
                if (pEvent->len > 0 && bytName == pEvent->name) {
                    enuMade = TestFiles::MakeAgain(strPath, "the other program's card");
                    return;
                }
                i += static_cast<ssize_t>(sizeof(inotify_event) + pEvent->len);
            }
        }
    }

    int intWatch;
    int intStop;
    std::optional<TestFiles::MadeAgain> enuMade;
    std::thread objThread;
};

// The same the moment a card arrives, as a sync tool does that answers it with its own copy: ext4
// gives that file the card's inode number and, within the tick of the clock that stamped the
// card's birth (a few milliseconds), its birth time too. It is still not the card, and stays.
TEST(ContactsAbandoned, AFileMadeAgainTheMomentACardArrivesStays)
{
    // The 50th card: the first takes the export longer than a tick, as its statements are made.
    const QString strCard = QStringLiteral("First50 Last.vcf");
    // The export's next card may take the freed inode number first, or a tick may end between
    // the card's birth and its arrival: tried again a few times.
    for (int intAttempt = 0; intAttempt < 20; ++intAttempt) {
        World world;
        const QString strFolder = world.OutputPath(QStringLiteral("Contacts_Phone"));
        // The folder is there to be watched: the export asks whether to write into it.
        ASSERT_TRUE(QDir().mkpath(strFolder));
        world.objDialogs.AnswerBox(MessageCodes::kAnswerYes);
        MakesAgainOnArrival objOther(strFolder, strCard);
        AbandonFolderExport(world, [](const QString&) {});

        const std::optional<TestFiles::MadeAgain> enuMade = objOther.Stop();
        ASSERT_TRUE(enuMade.has_value()) << "the card never arrived";
        if (*enuMade == TestFiles::MadeAgain::NoBirthTime) {
            GTEST_SKIP() << "this file system keeps no birth time";
        }
        if (*enuMade != TestFiles::MadeAgain::SameInodeAndBirth) {
            continue;
        }
        EXPECT_EQ(TestFiles::Entries(strFolder), QStringList{strCard});
        EXPECT_EQ(TestFiles::Read(strFolder + u'/' + strCard),
                  QByteArray("the other program's card"));
        return;
    }
    GTEST_SKIP() << "this file system never gave the new file the card's inode number and birth "
                    "time";
}

}  // namespace
