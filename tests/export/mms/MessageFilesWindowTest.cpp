// A click on the count or the save icon of the received or sent MMS or iMessages in the main
// window runs that export: the page, its data folder with the copies, and the banner.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProgressBar>
#include <QTemporaryDir>

#include "app/WdwMain.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/mms/MessageFilesFixture.h"
#include "platform/FileItem.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"

namespace {

// Drives the four exports through the window's own mouse handlers, one click per case on one
// shared window, and checks the files on disk as well as the progress bar and banner left behind.
TEST(MessageFilesWindow, CountsAndIconsWriteTheirPagesAndCopies)
{
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddProfile(QStringLiteral("0123"));
    profile.AddDatabase(BackupDatabases::kMessages, QString::fromUtf8(MessageFiles::kNewSchema));
    // Only attachments 1, 8 and 9 get a stored file. That is enough for one copy in each export: 1
    // hangs on a received and a sent MMS, 8 on a received iMessage, 9 on a sent one.
    profile.AddFile("MediaDomain", "Library/SMS/Attachments/ab/01/IMG_0001.JPG", "jpeg 1");
    profile.AddFile("MediaDomain", "Library/SMS/Attachments/44/08/voice.amr", "audio 8");
    profile.AddFile("MediaDomain", "Library/SMS/Attachments/55/09/README", "text 9");
    WdwMain window;
    // Read only after the files were added, so that their records are in the manifest the window
    // gets.
    const FileItem objManifest =
        *FileItem::FromPath(profile.Path() + QStringLiteral("Manifest.mbdb"));
    window.clsMbdb = ClsMbdb(&objManifest);
    window.clsBackupProfile.append(ClsBackupProfile(QStringLiteral("Ana"), profile.Path()));
    window.cbbBackupProfile()->addItem(QStringLiteral("Ana"));
    window.cbbBackupProfile()->setCurrentIndex(0);
    // This name returns as the ending of the page names expected below, such as
    // "MMS_Received_Ana.html".
    window.txfDeviceName()->setText(QStringLiteral("Ana"));
    for (Label* objCount : {window.lblMMSReceived(), window.lblMMSSent(),
                            window.lblIMessageReceived(), window.lblIMessageSent()}) {
        objCount->setText(QStringLiteral("2"));
    }
    const qint32 intSavedOSMajor = intOSVersionMajor;
    const bool blnSavedEncrypted = blnBackupEncrypted;
    // The database above has the new schema, which goes with version 6 and up; a lower number
    // would stand for the old tables.
    intOSVersionMajor = 6;
    blnBackupEncrypted = false;

    using Click = bool (*)(WdwMain&);

    const struct
    {
        // A plain function pointer is enough because the lambdas capture nothing; the window is
        // passed in. Two cases click a count label and two an icon, so both kinds of handler are
        // covered.
        Click fncClick;
        const char* pPage;
        // A copy is named after the attachment's ROWID and its extension: IMG_0001.JPG of row 1
        // becomes "1.JPG", while README of row 9 has no extension and becomes "9." with the dot
        // kept.
        const char* pCopy;
        const char* pBanner;
    } kCases[] = {
        {[](WdwMain& w) { return w.lblMMSReceived_MouseDown(w.lblMMSReceived(), 3, 4); },
         "MMS_Received_Ana.html", "MMS_Received_Data/1.JPG",
         "MMS Received extraction is completed successfully."},
        {[](WdwMain& w) { return w.cvsMMSSent_MouseDown(w.cvsMMSSent(), 3, 4); },
         "MMS_Sent_Ana.html", "MMS_Sent_Data/1.JPG",
         "MMS Sent extraction is completed successfully."},
        {[](WdwMain& w) { return w.cvsIMessageReceived_MouseDown(w.cvsIMessageReceived(), 3, 4); },
         "IMESSAGE_Received_Ana.html", "iMessage_Received_Data/8.amr",
         "iMessage Received extraction is completed successfully."},
        {[](WdwMain& w) { return w.lblIMessageSent_MouseDown(w.lblIMessageSent(), 3, 4); },
         "IMESSAGE_Sent_Ana.html", "iMessage_Sent_Data/9.",
         "iMessage Sent extraction is completed successfully."},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pPage);
        // A fresh folder for each case, so a page or copy found in it can only come from this
        // click.
        QTemporaryDir objOut;
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(objOut.path());

        EXPECT_FALSE(test.fncClick(window));

        const QString strPage = objOut.path() + u'/' + QString::fromLatin1(test.pPage);
        // QFileInfo gives size 0 for a missing file, so this also checks that the page exists.
        EXPECT_GT(QFileInfo(strPage).size(), 300);
        EXPECT_TRUE(QFileInfo(objOut.path() + u'/' + QString::fromLatin1(test.pCopy)).isFile());
        EXPECT_EQ(dialogs.intUnanswered, 0);
        // The window is never shown here, so isVisible would be false for every widget; isHidden
        // tells whether the widget itself was hidden.
        EXPECT_TRUE(window.pgbProgress()->isHidden());
        EXPECT_FALSE(window.rtgAppMessage()->isHidden());
        // The window is reused, so the text and the path below must be replaced by each export; a
        // banner left from the previous case would fail here.
        EXPECT_EQ(window.lblAppMessage()->text(), QString::fromLatin1(test.pBanner));
        // Stops the test before the next line dereferences an empty value.
        ASSERT_TRUE(window.AppMessageFileFolder().has_value());
        EXPECT_EQ(window.AppMessageFileFolder()->NativePath(), strPage);
    }
    intOSVersionMajor = intSavedOSMajor;
    blnBackupEncrypted = blnSavedEncrypted;
}

}  // namespace
