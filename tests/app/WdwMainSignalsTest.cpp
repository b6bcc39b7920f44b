// An export ended from outside, as the main window runs it: a child process of this test program
// opens the window on a backup, starts the iMessage page export of 60,000 messages with 40
// attachments and stops in the middle of it, its page's hidden file and the 40 copies written;
// then this process sends it a signal. SIGTERM, SIGHUP and SIGINT leave what an abandoned export
// leaves (no hidden file, no copy, no data folder it made; what was there before untouched) and
// end the child by that signal; a further signal while the clean-up moves on (a double Ctrl+C, the
// SIGTERM and SIGHUP of a logout) waits for it, however slowly it goes. SIGKILL leaves the hidden
// file, which the next export into the folder takes away, while it never touches the hidden file of
// an export still running.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <optional>

#include "app/WdwMain.h"
#include "backup/BackupGlobals.h"
#include "export/mms/MessagePages.h"
#include "platform/EntryRegistry.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"
#include "support/ChildProcess.h"
#include "support/TestFiles.h"

namespace {

using TestFiles::Entries;

constexpr int kMessages = 60000;
constexpr int kAttachments = 40;

// What the child reads from its environment: the backup folder, the folder it exports into, the
// file it makes once it stands in the middle of its export, and whether the clean-up of a signal
// takes its time over each entry.
const char* const kBackupVariable = "CALVENOR_SIGNAL_BACKUP";
const char* const kOutputVariable = "CALVENOR_SIGNAL_OUTPUT";
const char* const kReadyVariable = "CALVENOR_SIGNAL_READY";
const char* const kSlowCleanUpVariable = "CALVENOR_SIGNAL_SLOW_CLEAN_UP";

// How long the slow clean-up takes over each entry: with the page's hidden file, the data folder
// and the 40 copies, more than three seconds in all.
constexpr unsigned long kSlowRemovalMilliseconds = 80;

const QString kPageName = QStringLiteral("IMESSAGE_Received_Ana.html");
const QString kDataFolder = QStringLiteral("iMessage_Received_Data");

// The entries of strFolder whose names are those of hidden part files.
QStringList PartFiles(const QString& strFolder)
{
    return QDir(strFolder).entryList({QStringLiteral(".calvenor-*.part")},
                                     QDir::Files | QDir::Hidden | QDir::System);
}

// A backup of one profile (device version 6.1.3, so the new messages schema) whose messages
// database holds kMessages received iMessages, the first kAttachments of them with an attachment
// each, stored in the backup (64 KiB each).
void BuildBackup(BackupBuilder& backup)
{
    ProfileBuilder& profile = backup.AddStandardProfile(QStringLiteral("p"), QStringLiteral("Ana"));
    profile.AddDatabase(
        ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db"),
        QString::fromLatin1(MessagePages::kNewSchemaTables) +
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                "  INSERT INTO message SELECT i, 'message ' || i, 1, NULL, 'iMessage', i, 0 FROM n;"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2)"
                "  INSERT INTO attachment"
                "  SELECT i, '~/Library/SMS/Attachments/00/' || i || '/IMG_' || i || '.JPG' FROM n;"
                "INSERT INTO message_attachment_join SELECT ROWID, ROWID FROM attachment;")
                .arg(kMessages)
                .arg(kAttachments));
    for (int i = 1; i <= kAttachments; ++i) {
        const QByteArray bytNumber = QByteArray::number(i);
        profile.AddFile("MediaDomain",
                        "Library/SMS/Attachments/00/" + bytNumber + "/IMG_" + bytNumber + ".JPG",
                        QByteArray(65536, static_cast<char>('a' + i % 26)));
    }
}

// Runs before each entry that the clean-up of a signal removes, when the child is asked to clean
// up slowly.
void RemoveSlowly()
{
    QThread::msleep(kSlowRemovalMilliseconds);
}

// The child: exports the iMessages into the folder it was given and, once its page's hidden file
// and all the copies are there, stops for good (the test ends it with a signal). Ends with 1,
// saying why, when it does not get there.
int StopInTheMiddleOfAnExport()
{
    const QString strBackup = qEnvironmentVariable(kBackupVariable);
    const QString strOutput = qEnvironmentVariable(kOutputVariable);
    const QString strReady = qEnvironmentVariable(kReadyVariable);
    if (qEnvironmentVariableIntValue(kSlowCleanUpVariable) != 0) {
        EntryRegistry::SetBeforeEachRemovalForGood(&RemoveSlowly);
    }
    WdwMain window;
    window.fncParseBackupFolder(strBackup);
    if (window.lblIMessageReceived()->text() != QString::number(kMessages)) {
        std::fprintf(stderr, "the backup shows %s iMessages\n",
                     qPrintable(window.lblIMessageReceived()->text()));
        return 1;
    }
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(strOutput);
    const qsizetype intFilesBefore =
        QDir(strOutput + u'/' + kDataFolder).entryList(QDir::Files).size();
    // Runs whenever the export lets the application work.
    QTimer objWatch;
    objWatch.setInterval(0);
    QObject::connect(&objWatch, &QTimer::timeout, [&]() {
        if (PartFiles(strOutput).size() == 1 &&
            QDir(strOutput + u'/' + kDataFolder).entryList(QDir::Files).size() ==
                intFilesBefore + kAttachments) {
            TestFiles::Write(strReady, "in the middle of the export");
            for (;;) {
                ::pause();
            }
        }
    });
    objWatch.start();

    window.lblIMessageReceived_MouseDown(window.lblIMessageReceived(), 1, 1);

    std::fputs("the export ended before it was seen in the middle\n", stderr);
    return 1;
}

const char* const kExportingChild = "WdwMainSignals.StopInTheMiddleOfAnExport";
const bool blnExportingChild = fncRegisterChild(kExportingChild, &StopInTheMiddleOfAnExport);

// The bound of every wait for the child: far more than it needs.
constexpr int kPatience = 120000;

// A child process of this program running StopInTheMiddleOfAnExport, which stands in the middle
// of its export once Ready() holds; with blnSlowCleanUp, the clean-up of a signal takes its time.
class ExportingChild
{
  public:
    ExportingChild(const QString& strBackup, const QString& strOutput, const QString& strTemp,
                   bool blnSlowCleanUp = false)
        : strReady(strTemp + QStringLiteral("/ready")),
          objChild(
              kExportingChild,
              {QString::fromLatin1(kBackupVariable) + u'=' + strBackup,
               QString::fromLatin1(kOutputVariable) + u'=' + strOutput,
               QString::fromLatin1(kReadyVariable) + u'=' + strReady,
               // No backup folder of the home folder is scanned.
               QStringLiteral("HOME=") + strTemp,
               QString::fromLatin1(kSlowCleanUpVariable) + u'=' + (blnSlowCleanUp ? u'1' : u'0')},
              strTemp + QStringLiteral("/log"))
    {}

    // True once the child stands in the middle of its export; false when it ended or did not get
    // there.
    bool Ready() { return objChild.AwaitFile(strReady, kPatience); }

    // Sends intSignal and gives the signal that ended the child, or -1 when it ended otherwise or
    // did not end (it is killed then).
    int EndWith(int intSignal)
    {
        objChild.Send(intSignal);
        const std::optional<int> intStatus = objChild.AwaitEnd(kPatience);
        return intStatus && WIFSIGNALED(*intStatus) ? WTERMSIG(*intStatus) : -1;
    }

    // Sends intFirst, then intThen intMilliseconds later, and gives the signal that ended the
    // child as EndWith does.
    int EndWith(int intFirst, unsigned long intMilliseconds, int intThen)
    {
        objChild.Send(intFirst);
        QThread::msleep(intMilliseconds);
        return EndWith(intThen);
    }

    QByteArray Log() const { return objChild.Log(); }

  private:
    QString strReady;
    ChildProcess objChild;
};

// Runs the iMessage export of the backup into strOutput in this process, to its end (a page there
// before is replaced after the user's Yes).
void ExportHere(const QString& strBackup, const QString& strOutput)
{
    WdwMain window;
    window.fncParseBackupFolder(strBackup);
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(strOutput);
    dialogs.AnswerBox(MessageCodes::kAnswerYes);
    window.lblIMessageReceived_MouseDown(window.lblIMessageReceived(), 1, 1);
    EXPECT_EQ(dialogs.intUnanswered, 0);
    EXPECT_EQ(window.lblAppMessage()->text(),
              QStringLiteral("iMessage Received extraction is completed successfully."));
}

TEST(WdwMainSignals, AnExportEndedFromOutsideLeavesNothing)
{
    BackupBuilder backup;
    BuildBackup(backup);

    const struct
    {
        const char* pCase;
        int intSignal;
        bool blnDataFolderThere;  // with a file of the user's in it
    } kCases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGHUP, the data folder there before", SIGHUP, true},
        {"SIGINT", SIGINT, false},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        QTemporaryDir objTemp;
        const QString strOutput = objTemp.path() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(strOutput));
        TestFiles::Write(strOutput + QStringLiteral("/before.txt"), "there before");
        QStringList clsBefore = {QStringLiteral("before.txt")};
        if (test.blnDataFolderThere) {
            ASSERT_TRUE(QDir().mkpath(strOutput + u'/' + kDataFolder));
            TestFiles::Write(strOutput + u'/' + kDataFolder + QStringLiteral("/mine.jpg"), "mine");
            clsBefore.append(kDataFolder);
        }
        ExportingChild child(backup.Path(), strOutput, objTemp.path());
        ASSERT_TRUE(child.Ready()) << child.Log().toStdString();
        ASSERT_EQ(PartFiles(strOutput).size(), 1);
        ASSERT_EQ(Entries(strOutput + u'/' + kDataFolder).size(),
                  kAttachments + (test.blnDataFolderThere ? 1 : 0));

        EXPECT_EQ(child.EndWith(test.intSignal), test.intSignal) << child.Log().toStdString();

        EXPECT_EQ(Entries(strOutput), clsBefore);
        EXPECT_EQ(TestFiles::Read(strOutput + QStringLiteral("/before.txt")),
                  QByteArray("there before"));
        if (test.blnDataFolderThere) {
            EXPECT_EQ(Entries(strOutput + u'/' + kDataFolder),
                      QStringList{QStringLiteral("mine.jpg")});
        }
    }
}

// Two signals, the clean-up of the first slow enough that the second comes while it runs: the
// second is the same request, even more than a second after the first while each removal comes
// within one, and the folder is left as it was before the export.
TEST(WdwMainSignals, AFurtherSignalWaitsForTheCleanUp)
{
    BackupBuilder backup;
    BuildBackup(backup);

    const struct
    {
        const char* pCase;
        int intFirst;
        int intThen;
        unsigned long intMilliseconds;  // between the two
    } kCases[] = {
        {"SIGINT, then SIGINT 0.3 s later", SIGINT, SIGINT, 300},
        {"SIGTERM, then SIGHUP 0.1 s later", SIGTERM, SIGHUP, 100},
        {"SIGINT, then SIGTERM at once", SIGINT, SIGTERM, 0},
        {"SIGTERM, then SIGHUP 1.5 s later, the clean-up still moving on", SIGTERM, SIGHUP, 1500},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        QTemporaryDir objTemp;
        const QString strOutput = objTemp.path() + QStringLiteral("/out");
        ASSERT_TRUE(QDir().mkpath(strOutput));
        TestFiles::Write(strOutput + QStringLiteral("/before.txt"), "there before");
        ExportingChild child(backup.Path(), strOutput, objTemp.path(), true);
        ASSERT_TRUE(child.Ready()) << child.Log().toStdString();
        ASSERT_EQ(PartFiles(strOutput).size(), 1);
        ASSERT_EQ(Entries(strOutput + u'/' + kDataFolder).size(), kAttachments);

        EXPECT_EQ(child.EndWith(test.intFirst, test.intMilliseconds, test.intThen), test.intFirst)
            << child.Log().toStdString();

        EXPECT_EQ(Entries(strOutput), QStringList{QStringLiteral("before.txt")});
        EXPECT_EQ(TestFiles::Read(strOutput + QStringLiteral("/before.txt")),
                  QByteArray("there before"));
    }
}

// An export killed outright leaves its hidden file; an export into the folder while another runs
// there leaves the running one's hidden file alone, and the next export once it was killed takes
// it away.
TEST(WdwMainSignals, AKilledExportsHiddenFileGoesWithTheNextExport)
{
    blnBackupEncrypted = false;
    BackupBuilder backup;
    BuildBackup(backup);
    QTemporaryDir objTemp;
    const QString strOutput = objTemp.path() + QStringLiteral("/out");
    ASSERT_TRUE(QDir().mkpath(strOutput));
    ExportingChild child(backup.Path(), strOutput, objTemp.path());
    ASSERT_TRUE(child.Ready()) << child.Log().toStdString();
    const QStringList clsChildsPart = PartFiles(strOutput);
    ASSERT_EQ(clsChildsPart.size(), 1);

    // Another window exports into the same folder while the child's export runs.
    ExportHere(backup.Path(), strOutput);
    EXPECT_EQ(PartFiles(strOutput), clsChildsPart);

    EXPECT_EQ(child.EndWith(SIGKILL), SIGKILL);
    EXPECT_EQ(PartFiles(strOutput), clsChildsPart) << "nothing can clean up after SIGKILL";

    ExportHere(backup.Path(), strOutput);
    EXPECT_EQ(Entries(strOutput), QStringList({kPageName, kDataFolder}));
    EXPECT_EQ(Entries(strOutput + u'/' + kDataFolder).size(), kAttachments);
}

}  // namespace
