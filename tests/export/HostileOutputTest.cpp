// Exports against hostile backups and odd output folders: whatever the backup or the folder holds,
// nothing outside the chosen folder changes, every export ends (within its work budget) in a stop
// box or its banner, no hidden file is left, and names made from backup data fit the file system.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>

#include "backup/DataCounts.h"
#include "export/calendar/CalendarExport.h"
#include "export/contacts/ContactsExport.h"
#include "export/contacts/ContactsFixtures.h"
#include "export/imessage/IMessageExport.h"
#include "export/mms/MessageFilesFixture.h"
#include "export/mms/MmsExport.h"
#include "export/records/BookmarksExport.h"
#include "export/records/CallHistoryExport.h"
#include "export/records/RecordsFixtures.h"
#include "export/sms/SmsExport.h"
#include "platform/FileSizeLimit.h"
#include "support/FolderListing.h"
#include "support/ScopedFileSizeLimit.h"
#include "support/ScopedWorkBudget.h"

namespace {

using MessageFiles::World;
using RecordsFixtures::Box;
using SmsFixtures::ReadFile;
using SmsFixtures::WriteFile;

// The hidden files of unfinished writes anywhere under strFolder.
QStringList HiddenPartFiles(const QString& strFolder)
{
    // The names begin with a dot, so QDir::Hidden is needed for them to be listed at all.
    // Subfolders are searched too, but symbolic links to folders are not followed, as
    // FollowSymlinks is not given.
    QStringList clsFound;
    QDirIterator it(strFolder, {QStringLiteral(".calvenor-*")},
                    QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        clsFound.append(it.next());
    }
    return clsFound;
}

// A view without end of the columns given: every row the same, counting up in the first.
QString EndlessView(const char* pName, const char* pColumns)
{
    // The recursive part has no condition that ends it, so r yields 1, 2, 3 and so on for as long
    // as rows are asked for. Creating the view costs nothing, as SQLite runs the query when the
    // view is read. The columns text may use i, the running number. Both arguments go into one
    // arg() call, so a percent sign in the second is not taken for a place marker.
    return QStringLiteral(
               "CREATE VIEW %1 AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r) "
               "SELECT %2 FROM r;")
        .arg(QString::fromLatin1(pName), QString::fromLatin1(pColumns));
}

// The old-schema MMS whose parts are a view without end.
void EndlessParts(World& world, const QString&)
{
    // Every row of the view gives message_id 1, so the parts of the first message never run out.
    world.objProfile->AddDatabase(
        BackupDatabases::kMessages,
        QStringLiteral(
            "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER, "
            "text TEXT, flags INTEGER);"
            "INSERT INTO message VALUES (1, '+1', 0, NULL, 2), (2, '+2', 0, NULL, 2);") +
            EndlessView("msg_pieces",
                        "i AS ROWID, 1 AS message_id, 'text/plain' AS content_type, 'x.txt' AS "
                        "content_loc, 'part' AS data, i AS part_id"));
    intOSVersionMajor = 5;
}

// The new-schema iMessages whose attachment joins are a view without end.
void EndlessAttachments(World& world, const QString&)
{
    intOSVersionMajor = 7;
    // Rows 1 and 2 of the view match the two messages, and i then runs on through ids that have no
    // message. A reader looking for the joins of message 1 finds one at once but cannot learn that
    // no other follows, because the view has no last row.
    world.objProfile->AddDatabase(
        BackupDatabases::kMessages,
        QStringLiteral(
            "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
            "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
            "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
            "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, filename TEXT);"
            "INSERT INTO handle VALUES (1, 'ana');"
            "INSERT INTO attachment VALUES (1, '~/Library/SMS/Attachments/a.jpg');"
            "INSERT INTO message VALUES (1, 'one', 1, NULL, 'iMessage', 0, 0),"
            "  (2, 'two', 1, NULL, 'iMessage', 0, 0);") +
            EndlessView("message_attachment_join", "i AS message_id, 1 AS attachment_id"));
}

// An address book whose multi-values are a view without end, in which a contact's lookup never
// finds its last row.
void EndlessMultiValues(World& world, const QString&)
{
    // Agrees with the two ABPerson rows inserted below.
    world.objHost.dtnCounts.insert(CountKind::Contacts, QStringLiteral("2"));
    // The record ids start at 101 (i = 1, plus 100), while the contacts have ids 1 and 2. No row
    // matches either contact, so a search for their values goes on without a single hit, unlike
    // the endless parts, where every row is a match.
    world.objProfile->AddDatabase(
        BackupDatabases::kContacts,
        QStringLiteral(
            "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY, First TEXT, Last TEXT);"
            "INSERT INTO ABPerson VALUES (1, 'Ann', 'Lee'), (2, 'Bob', 'Day');"
            "CREATE TABLE ABMultiValueLabel (value TEXT);"
            "CREATE TABLE ABMultiValueEntry (parent_id INTEGER, key INTEGER, value TEXT);"
            "CREATE TABLE ABMultiValueEntryKey (value TEXT);") +
            EndlessView("ABMultiValue",
                        "i AS ROWID, i + 100 AS record_id, 3 AS property, 0 AS identifier, "
                        "1 AS label, '555' AS value"));
}

// A link in the chosen folder where an export's own folder goes.
std::function<void(World&, const QString&)> LinkAt(const char* pName, bool blnToProfile)
{
    // Returns a set-up step instead of making the link, because the folders exist only once the
    // test loop has built them. The name is captured as a bare pointer, so it has to outlive the
    // returned function; the callers pass string literals.
    return [pName, blnToProfile](World& world, const QString& strOutside) {
        // The loop creates the "target" folder before it runs the set-up, so this link leads to a
        // real folder with files in it.
        const QString strTarget =
            blnToProfile ? world.objProfile->Path() : strOutside + QStringLiteral("/target");
        // A failed ASSERT leaves only this lambda and not the test, which is why the loop asks
        // HasFatalFailure after the set-up. The first argument is what the link points to, the
        // second the link itself.
        ASSERT_TRUE(QFile::link(strTarget, world.OutputPath(QString::fromLatin1(pName))));
    };
}

// Gives the link cases a backup with attachments to copy, so that the export has a reason to use
// its data folder. The second parameter is unused and keeps the signature of the other set-ups.
void NewSchemaAttachments(World& world, const QString&)
{
    intOSVersionMajor = 7;
    world.Messages(MessageFiles::kNewSchema);
    world.NewSchemaFiles();
}

const QString kMessagesUnreadable =
    QStringLiteral("The messages database of this Backup Profile cannot be read.");
// Follows the first sentence of the box after an empty line when an endless view has used up the
// work allowed.
const QString kAbandoned = QStringLiteral(
    "Reading the database was abandoned: it took far more work than the database "
    "of a backup needs.");

// Each hostile input, run through its export: nothing outside the chosen folder changes (the
// folder beside it that links point into, and the profile), the export ends in the stop box
// expected and no banner, and no hidden file of an unfinished write is left anywhere.
TEST(HostileOutput, NothingOutsideTheChosenFolderChangesAndEveryExportEnds)
{
    const struct
    {
        const char* pName;
        std::function<void(World&, const QString&)> fncSetUp;
        void (*fncExport)(ExportHost&);
        // Null for exports that go straight to the folder question; the loop then queues no menu
        // answer.
        const char* pFormat;     // the format menu's answer, when the export asks
        // May hold %1 for the chosen folder, whose path is not known until the loop makes a new
        // one for the case.
        QString strStop;         // the start of the stop box
        // In the link cases this is the link itself, which must still be there and have gained no
        // neighbour; in the endless cases the folder must stay empty.
        QStringList clsEntries;  // the chosen folder's entries afterwards
    } kCases[] = {
        {"a message data folder that is a link to a folder outside",
         [](World& world, const QString& strOutside) {
             NewSchemaAttachments(world, strOutside);
             LinkAt("iMessage_Received_Data", false)(world, strOutside);
         },
         Export::fncSaveIMessageReceived,
         nullptr,
         QStringLiteral("%1/iMessage_Received_Data is a symbolic link, not a folder. Nothing was "
                        "written."),
         {QStringLiteral("iMessage_Received_Data")}},
        {"a message data folder that is a link into the backup",
         [](World& world, const QString& strOutside) {
             NewSchemaAttachments(world, strOutside);
             // Writing through this link would put files into the profile, which the comparison of
             // the profile's listing is there to catch.
             LinkAt("MMS_Sent_Data", true)(world, strOutside);
         },
         Export::fncSaveMMSSent,
         nullptr,
         QStringLiteral("%1/MMS_Sent_Data is a symbolic link, not a folder. Nothing was written."),
         {QStringLiteral("MMS_Sent_Data")}},
        {"a message data folder that is a link pointing nowhere",
         [](World& world, const QString& strOutside) {
             NewSchemaAttachments(world, strOutside);
             // Qt's exists() follows links and answers false for one whose target is missing. A
             // plain test for existence would therefore take the name as free, so this case needs
             // the link itself to be noticed.
             ASSERT_TRUE(QFile::link(strOutside + QStringLiteral("/none"),
                                     world.OutputPath(QStringLiteral("MMS_Received_Data"))));
         },
         Export::fncSaveMMSReceived,
         nullptr,
         QStringLiteral("%1/MMS_Received_Data is a symbolic link, not a folder. Nothing was "
                        "written."),
         {QStringLiteral("MMS_Received_Data")}},
        {"the folder of vCards is a link to a folder outside",
         [](World& world, const QString& strOutside) {
             world.objHost.dtnCounts.insert(CountKind::Contacts, QStringLiteral("8"));
             world.objProfile->AddDatabase(
                 BackupDatabases::kContacts,
                 ContactsFixtures::kSchema + QString::fromUtf8(ContactsFixtures::kAddressBook));
             // Made after the database, so the address book is in place and the link is what stops
             // the export. The box differs from that of the message folders: it says the name
             // exists and is not a folder.
             LinkAt("Contacts_Phone", false)(world, strOutside);
         },
         Export::fncSaveContacts,
         "VCards",
         QStringLiteral("%1/Contacts_Phone exists and is not a folder. Nothing was written."),
         {QStringLiteral("Contacts_Phone")}},
        {"MMS parts that are a view without end",
         EndlessParts,
         Export::fncSaveMMSReceived,
         nullptr,
         kMessagesUnreadable + QStringLiteral("\n\n") + kAbandoned,
         {}},
        {"attachment joins that are a view without end",
         EndlessAttachments,
         Export::fncSaveIMessageReceived,
         nullptr,
         kMessagesUnreadable + QStringLiteral("\n\n") + kAbandoned,
         {}},
        {"contact values that are a view without end",
         EndlessMultiValues,
         Export::fncSaveContacts,
         "VCard",
         QStringLiteral("The contacts database of this Backup Profile cannot be read.\n\n") +
             kAbandoned,
         {}},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        // A new world and a new outside folder for each case, so that no link, file or banner
        // count carries over to the next.
        World world;
        QTemporaryDir objOutside;
        ASSERT_TRUE(QDir().mkpath(objOutside.path() + QStringLiteral("/target")));
        // Attachment copies are named by a number and an extension, so 1.JPG gives a copy that
        // went through the link something to overwrite.
        WriteFile(objOutside.path() + QStringLiteral("/target/1.JPG"), "mine");
        WriteFile(objOutside.path() + QStringLiteral("/target/.bashrc"), "mine");
        test.fncSetUp(world, objOutside.path());
        // Without its set-up the case would check nothing, so a failed ASSERT in there ends the
        // whole test.
        if (testing::Test::HasFatalFailure()) {
            return;
        }
        // Both listings are taken after the set-up, which itself adds files to the profile, so a
        // difference later comes from the export.
        const QString strOutsideBefore = fncFolderListing(objOutside.path());
        const QString strProfileBefore = fncFolderListing(world.objProfile->Path());
        if (test.pFormat != nullptr) {
            world.objDialogs.AnswerMenu(QString::fromLatin1(test.pFormat));
        }
        world.objDialogs.AnswerFolder(world.objOutput.path());

        test.fncExport(world.objHost);

        EXPECT_EQ(fncFolderListing(objOutside.path()), strOutsideBefore);
        EXPECT_EQ(fncFolderListing(world.objProfile->Path()), strProfileBefore);
        const QStringList clsScript = world.Script();
        ASSERT_FALSE(clsScript.isEmpty());
        // The last entry is used because the script's length depends on whether the format was
        // asked. Texts without %1 skip arg(), which would print a warning about a missing place
        // marker.
        EXPECT_TRUE(
            clsScript.last().startsWith(Box(16, test.strStop.contains(QStringLiteral("%1"))
                                                    ? test.strStop.arg(world.objOutput.path())
                                                    : test.strStop)))
            << clsScript.last().toStdString();
        EXPECT_EQ(world.objHost.intBanners, 0);
        EXPECT_FALSE(world.objHost.blnProgressVisible);
        // QDir::System is needed here because Qt lists a link with a missing target only under
        // that filter; without it the case of the link pointing nowhere would seem to leave an
        // empty folder. QDir::Hidden brings in names that begin with a dot.
        EXPECT_EQ(
            QDir(world.objOutput.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            test.clsEntries);
        EXPECT_TRUE(HiddenPartFiles(world.objOutput.path()).isEmpty());
    }
}

// A device name of 300 characters (each of two bytes in UTF-8) still names every output: its name
// is cut at a whole character so that it fits 255 bytes, extension included.
TEST(HostileOutput, AVeryLongDeviceNameIsCutToFit)
{
    // 600 bytes in UTF-8, more than twice what a file name may take.
    const QString strDevice = QString(300, QChar(0x00E9));

    const struct
    {
        const char* pName;
        void (*fncExport)(ExportHost&);
        const char* pFormat;
        QString strPrefix;
        // Empty for the folder of vCards, whose name then has to end in a whole character of the
        // device name.
        QString strExtension;
    } kCases[] = {
        {"SMS CSV", Export::fncSaveSMSReceived, "CSV", QStringLiteral("SMS_Received_"),
         QStringLiteral(".csv")},
        {"call history", Export::fncSaveCallHistory, nullptr, QStringLiteral("CallHistory_"),
         QStringLiteral(".csv")},
        {"bookmarks", Export::fncSaveBookmarksSafari, nullptr, QStringLiteral("Bookmarks_Safari_"),
         QStringLiteral(".html")},
        {"one vCard file", Export::fncSaveContacts, "VCard", QStringLiteral("Contacts_"),
         QStringLiteral(".vcf")},
        {"a folder of vCards", Export::fncSaveContacts, "VCards", QStringLiteral("Contacts_"),
         QString()},
        {"calendar", Export::fncSaveCalendar, "CSV", QStringLiteral("Calendar_"),
         QStringLiteral(".csv")},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        World world;
        // Every database is set up for every case, so a case differs only in the export it runs,
        // and the single entry expected below also shows that the export wrote nothing else.
        world.Messages(SmsFixtures::kNewSchema);
        intOSVersionMajor = 7;
        RecordsFixtures::UseDatabase(world, BackupDatabases::kCallHistory, RecordsFixtures::kCalls);
        RecordsFixtures::UseDatabase(world, BackupDatabases::kBookmarksSafari,
                                     RecordsFixtures::kBookmarks);
        world.objProfile->AddDatabase(
            BackupDatabases::kContacts,
            ContactsFixtures::kSchema + QString::fromUtf8(ContactsFixtures::kAddressBook));
        world.objProfile->AddDatabase(
            BackupDatabases::kCalendar,
            QStringLiteral("CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY, summary TEXT, "
                           "unique_identifier TEXT, description TEXT, start_date INTEGER, "
                           "end_date INTEGER, start_tz TEXT, all_day INTEGER, "
                           "has_recurrences INTEGER, location_id INTEGER);"
                           "CREATE TABLE Recurrence (owner_id INTEGER, frequency INTEGER, "
                           "interval INTEGER);"
                           "CREATE TABLE Location (ROWID INTEGER PRIMARY KEY, title TEXT);"
                           "INSERT INTO CalendarItem VALUES (1, 'Lunch', 'u1', '', 0, 3600, "
                           "'Europe/Berlin', 0, 0, 0);"));
        // The calendar holds one item and still gets a 9, so the figure is not meant to match the
        // rows.
        for (const CountKind kind : {CountKind::CallHistory, CountKind::BookmarksSafari,
                                     CountKind::Contacts, CountKind::Calendar}) {
            world.objHost.dtnCounts.insert(kind, QStringLiteral("9"));
        }
        world.objHost.strDeviceName = strDevice;
        if (test.pFormat != nullptr) {
            world.objDialogs.AnswerMenu(QString::fromLatin1(test.pFormat));
        }
        world.objDialogs.AnswerFolder(world.objOutput.path());

        test.fncExport(world.objHost);

        const QStringList clsEntries =
            QDir(world.objOutput.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        // Fatal, because first() needs an entry; on failure the script shows which box ended the
        // export.
        ASSERT_EQ(clsEntries.size(), 1) << world.Script().join(u'\n').toStdString();
        const QString strName = clsEntries.first();
        // Twenty characters of the device name must survive, so a cut that dropped nearly all of
        // it would fail.
        EXPECT_TRUE(strName.startsWith(test.strPrefix + QString(20, QChar(0x00E9))));
        EXPECT_TRUE(strName.endsWith(test.strExtension.isEmpty() ? QString(QChar(0x00E9))
                                                                 : test.strExtension));
        EXPECT_LE(strName.toUtf8().size(), 255);
        // Characters of two bytes can leave one byte unused. "SMS_Received_" and ".csv" take 17
        // bytes, which leaves 238, or 119 characters, and the name comes to 255. "CallHistory_"
        // and ".csv" take 16, leaving 239: again 119 characters fit, and the name is 254 bytes
        // long. Anything shorter means more was cut than necessary.
        EXPECT_GE(strName.toUtf8().size(), 254);
        EXPECT_EQ(world.objHost.intBanners, 1);
    }
}

// An attachment whose extension takes 300 characters is copied under a name cut to fit, which
// the page links.
TEST(HostileOutput, AVeryLongAttachmentExtensionIsCutToFit)
{
    World world;
    intOSVersionMajor = 7;
    const QByteArray bytExtension(300, 'e');
    const QByteArray bytSql =
        QByteArray(
            "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
            "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
            "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
            "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, filename TEXT);"
            "CREATE TABLE message_attachment_join (message_id INTEGER, "
            "attachment_id INTEGER);"
            "INSERT INTO handle VALUES (1, 'ana');"
            "INSERT INTO message VALUES (1, 'one', 1, NULL, 'iMessage', 0, 0);"
            "INSERT INTO attachment VALUES (1, '~/Library/SMS/Attachments/a.") +
        bytExtension +
        "');"
        "INSERT INTO message_attachment_join VALUES (1, 1);";
    // The pointer stays valid because bytSql is a named variable that lives to the end of the
    // test.
    world.Messages(bytSql.constData());
    // The database gives the path with a leading "~/" and the profile without it; the export has
    // to match the two to find the file.
    world.AddFile("MediaDomain", "Library/SMS/Attachments/a." + bytExtension, "bytes");
    world.objDialogs.AnswerFolder(world.objOutput.path());

    Export::fncSaveIMessageReceived(world.objHost);

    // The number and the dot take 2 bytes, which leaves 253 of the 255 for the extension, so 47 of
    // its 300 characters are dropped.
    const QString strCopy = QStringLiteral("1.") + QString(253, u'e');
    // Comparing the whole map shows that the copy has its content and that no second file lies
    // beside it.
    EXPECT_EQ(world.FolderFiles(QStringLiteral("iMessage_Received_Data")),
              (QMap<QString, QByteArray>{{strCopy, "bytes"}}));
    // The page must use the shortened name: a link with the full extension would lead to no file.
    EXPECT_TRUE(
        ReadFile(world.OutputPath(QStringLiteral("IMESSAGE_Received_Phone.html")))
            .contains(QByteArray(QByteArray("iMessage_Received_Data/") + strCopy.toUtf8())));
    EXPECT_EQ(world.objHost.intBanners, 1);
}

// A file-size limit (ulimit -f) makes the page's write fail: the application, which ignores
// SIGXFSZ as it starts, ends the export with a stop box in the system's words and leaves no hidden
// file; without that, the signal would end the process. Run in a child process, as the limit
// holds for the whole process.
TEST(HostileOutputDeathTest, AFileSizeLimitEndsTheExportInAStopBoxNotTheApplication)
{
    // In this style the child runs the test program anew instead of going on from a fork, so it
    // does not depend on threads the parent may have started.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto fncExportUnderLimit = [](bool blnIgnoreSignal) {
        World world;
        world.Messages(SmsFixtures::kNewSchema);
        intOSVersionMajor = 7;
        world.AnswerFormatAndFolder(QStringLiteral("HTML"));
        // Has to come before the export writes: by default SIGXFSZ ends the process, while with
        // the signal ignored the write fails with an error the export can report.
        if (blnIgnoreSignal) {
            fncFailWritesPastFileSizeLimit();
        }
        // The present limits are read first so that the hard limit is passed back unchanged and
        // only the soft one is lowered. This is done after the world has written its database,
        // which would otherwise run into the 512 bytes itself.
        rlimit objLimit{};
        getrlimit(RLIMIT_FSIZE, &objLimit);
        objLimit.rlim_cur = 512;
        setrlimit(RLIMIT_FSIZE, &objLimit);
        Export::fncSaveSMSReceived(world.objHost);
        const QStringList clsScript = world.Script();
        // The size is tested first, so at(2) is not reached on a shorter script.
        const bool blnStopBox =
            clsScript.size() == 3 &&
            clsScript.at(2).startsWith(Box(16, QStringLiteral("The file could not be written."))) &&
            clsScript.at(2).endsWith(QStringLiteral(": Writing failed: File too large"));
        // Two checks are needed, as the entry list leaves out hidden files and the other looks for
        // nothing else.
        const bool blnClean = HiddenPartFiles(world.objOutput.path()).isEmpty() &&
                              QDir(world.objOutput.path())
                                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot)
                                  .isEmpty();
        // Failed expectations in the child would not reach the parent, so the result is passed as
        // the exit code: 0 if all three conditions hold, otherwise 1.
        std::exit(blnStopBox && blnClean && world.objHost.intBanners == 0 ? 0 : 1);
    };
    EXPECT_EXIT(fncExportUnderLimit(true), testing::ExitedWithCode(0), "");
    // The counterpart to the line above: it proves that the page really exceeds the limit and that
    // the stop box depends on the signal being ignored.
    EXPECT_EXIT(fncExportUnderLimit(false), testing::KilledBySignal(SIGXFSZ), "");
}

}  // namespace
