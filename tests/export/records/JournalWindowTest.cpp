// The call history of a backup taken while a transaction was changing it, as the main window lists
// and exports it: the calls as they were before the transaction, though the file already holds
// part of its changes, and the backup untouched.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/WdwMain.h"
#include "platform/ReadLimits.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"

namespace {

// Checks the export of a database whose rollback journal must be applied first. The fixture's
// bytes are read through SQLite with and without the journal, to show that the two readings
// differ. Both files then go into one profile, which the window parses, counts and exports to a
// temporary folder. The backup's listing is compared before the journal is lengthened for a second
// parse, since that step changes the backup itself.
const QByteArray kDatabasePath = "Library/CallHistory/call_history.db";

TEST(JournalWindow, CallHistoryIsListedAndExportedAsBeforeTheTransactionUnderWay)
{
    // 3,000 calls, and a transaction that was giving every call another address.
    const JournaledDatabase files = fncUnfinishedTransaction(
        QStringLiteral("PRAGMA journal_mode = DELETE; PRAGMA cache_size = 10;"),
        QStringLiteral(
            "CREATE TABLE call (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT,"
            "  date INTEGER, duration INTEGER, flags INTEGER);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            "  INSERT INTO call (address, date, duration, flags)"
            "  SELECT printf('+1555%07d', i), 1325473445 + 60 * i, i, 4 + i % 2 FROM n;"),
        QStringLiteral("UPDATE call SET address = printf('+1999%07d', ROWID);"));
    const QString kAddresses = QStringLiteral("SELECT address FROM call");
    ASSERT_EQ(fncSqliteRows(files, kAddresses).filter(QStringLiteral("+1555")).size(), 3000);
    // An empty journal leaves nothing to roll back, so this reads the pages as the transaction
    // left them.
    const qsizetype intWritten = fncSqliteRows({files.bytDatabase, QByteArray()}, kAddresses)
                                     .filter(QStringLiteral("+1999"))
                                     .size();
    // The cache of 10 pages makes SQLite write changed pages out before the commit. With none
    // written, the export would pass even if the journal were ignored.
    ASSERT_GT(intWritten, 0) << "the file holds some of the new addresses";
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddStandardProfile(QStringLiteral("p"), QStringLiteral("Ana"));
    profile.AddFile("WirelessDomain", kDatabasePath, files.bytDatabase)
        .AddFile("WirelessDomain", kDatabasePath + "-journal", files.bytJournal);
    const QString strBackupBefore = fncFolderListing(backup.Path());
    WdwMain window;
    window.fncParseBackupFolder(backup.Path());
    // The update changes addresses and not the number of rows, so this count cannot show which
    // state was read; the addresses in the CSV do.
    ASSERT_EQ(window.lblCallHistory()->text(), QStringLiteral("3000"));
    QTemporaryDir objOutput;
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(objOutput.path());

    // False is no sign of failure here: the file, the banner and the absence of boxes show the
    // outcome.
    EXPECT_FALSE(window.lblCallHistory_MouseDown(window.lblCallHistory(), 1, 1));

    QFile csv(objOutput.path() + QStringLiteral("/CallHistory_Ana.csv"));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QList<QByteArray> clsLines = csv.readAll().split('\n');
    EXPECT_EQ(clsLines.size(), 3002) << "a header, 3,000 calls and the end of the last line";
    qsizetype intBefore = 0;
    qsizetype intAfter = 0;
    for (const QByteArray& bytLine : clsLines) {
        // The opening quote ties the match to the start of a quoted field.
        intBefore += bytLine.count("\"+1555");
        intAfter += bytLine.count("\"+1999");
    }
    EXPECT_EQ(intBefore, 3000);
    EXPECT_EQ(intAfter, 0);
    EXPECT_TRUE(dialogs.MessageTexts().isEmpty());
    EXPECT_FALSE(window.rtgAppMessage()->isHidden());
    EXPECT_EQ(window.lblAppMessage()->text(),
              QStringLiteral("Call History extraction is completed successfully."));
    EXPECT_EQ(fncFolderListing(backup.Path()), strBackupBefore);

    // A journal that cannot be read leaves the calls unknown.
    QFile journal(profile.Path() +
                  ProfileBuilder::StoredName("WirelessDomain", kDatabasePath + "-journal"));
    // One byte past the limit is enough, and the database file stays as it was.
    ASSERT_TRUE(journal.resize(ReadLimits::kDatabaseJournal + 1));
    window.fncParseBackupFolder(backup.Path());
    EXPECT_EQ(window.lblCallHistory()->text(), QStringLiteral("-"));
}

}  // namespace
