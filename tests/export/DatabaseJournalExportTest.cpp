/*
 * Runs the received-messages export over a profile whose messages database has a rollback journal
 * one byte past the read limit. The export has to end in a stop box naming the journal, write
 * nothing to the chosen folder and leave the backup's listing unchanged.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "export/sms/SmsExport.h"
#include "export/sms/SmsFixtures.h"
#include "platform/ReadLimits.h"
#include "support/FolderListing.h"

namespace {

// A journal the export cannot put to use leaves no output and says why, never the banner: the
// file may hold pages of a transaction that never ended.
TEST(DatabaseJournal, JournalThatCannotBeReadEndsInTheStopBox)
{
    SmsFixtures::World world;
    world.Messages(SmsFixtures::kNewSchema);
    world.objProfile->AddFile("HomeDomain", "Library/SMS/sms.db-journal", "journal");
    // Parsed after the journal has been added, so that the manifest handed to the host records it.
    const FileItem objManifest =
        *FileItem::FromPath(world.objProfile->Path() + QStringLiteral("Manifest.mbdb"));
    world.objHost.objManifest = ClsMbdb(&objManifest);
    const QString strJournal =
        world.objProfile->Path() +
        ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db-journal");
    QFile journal(strJournal);
    // The listing is taken after this resize, so that the final comparison covers the export's
    // changes and not the test's own.
    ASSERT_TRUE(journal.resize(ReadLimits::kDatabaseJournal + 1));
    const QString strBefore = fncFolderListing(world.objBackup.Path());
    world.AnswerFormatAndFolder(QStringLiteral("HTML"));

    Export::fncSaveSMSReceived(world.objHost);

    const QStringList clsScript = world.Script();
    // The answers for format and folder come first, which puts the box at index 2; a shorter list
    // would make at(2) invalid.
    ASSERT_EQ(clsScript.size(), 3) << clsScript.join(u'\n').toStdString();
    EXPECT_EQ(clsScript.at(2),
              QStringLiteral("box 16 The messages database of this Backup Profile cannot be "
                             "read.\n\nThe rollback journal ") +
                  strJournal +
                  QStringLiteral(" is larger than 1 GiB, far more than a device keeps: reading "
                                 "the database was abandoned."));
    EXPECT_TRUE(QDir(world.objOutput.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
    EXPECT_EQ(world.objHost.intBanners, 0);
    EXPECT_EQ(fncFolderListing(world.objBackup.Path()), strBefore);
}

}  // namespace
