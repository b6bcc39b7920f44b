// The call-history, notes and bookmarks exports as the main window runs them: a click on the
// count label writes the output into the chosen folder and shows the banner aimed at it.
#include <gtest/gtest.h>

#include <QDir>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/WdwMain.h"
#include "backup/BackupGlobals.h"
#include "backup/DataCounts.h"
#include "export/records/RecordsFixtures.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"

namespace {

// One window goes through all three exports in turn, so each pass has to clear what the one before
// left on it.
TEST(RecordsExportWindow, EachCountLabelWritesItsOutputAndShowsTheBanner)
{
    // The flag is global and an encrypted profile would end every export at the stop box, so the
    // test does not rely on what ran before it.
    blnBackupEncrypted = false;
    BackupBuilder objBackup;
    ProfileBuilder& objProfile = objBackup.AddProfile(QStringLiteral("0123"));
    objProfile
        .AddDatabase(BackupDatabases::kCallHistory, QString::fromUtf8(RecordsFixtures::kCalls))
        .AddDatabase(BackupDatabases::kNotes, QString::fromUtf8(RecordsFixtures::kNotes))
        .AddDatabase(BackupDatabases::kBookmarksSafari,
                     QString::fromUtf8(RecordsFixtures::kBookmarks));
    WdwMain window;
    // The profile goes into the list and the combo box at the same index, 0, and is then selected;
    // without a selected profile the exports do nothing.
    window.clsBackupProfile.append(ClsBackupProfile(QStringLiteral("Ana"), objProfile.Path()));
    window.cbbBackupProfile()->addItem(QStringLiteral("Ana"));
    window.cbbBackupProfile()->setCurrentIndex(0);
    window.txfDeviceName()->setText(QStringLiteral("Ana"));
    // The label texts serve as the counts and must be above zero. They match the fixtures: 11
    // calls, 6 notes, and 7 of the 9 bookmark rows, leaving out the folder and the empty url.
    // Three of the 6 notes get a page.
    window.lblCallHistory()->setText(QStringLiteral("11"));
    window.lblNotes()->setText(QStringLiteral("6"));
    window.lblBookmarksSafari()->setText(QStringLiteral("7"));

    // clsFiles is in name order, so Note_12 stands before Note_3, while pTarget is the page
    // written last, Note_7, from the last row of ZNOTE.
    const struct
    {
        const char* pName;
        std::function<bool(WdwMain&)> fncClick;
        QStringList clsFiles;
        const char* pBanner;
        const char* pTarget;
    } kCases[] = {
        {"call history",
         [](WdwMain& w) { return w.lblCallHistory_MouseDown(w.lblCallHistory(), 1, 1); },
         {QStringLiteral("CallHistory_Ana.csv")},
         "Call History extraction is completed successfully.",
         "CallHistory_Ana.csv"},
        {"notes",
         [](WdwMain& w) { return w.cvsNotes_MouseDown(w.cvsNotes(), 1, 1); },
         {QStringLiteral("Note_12.html"), QStringLiteral("Note_3.html"),
          QStringLiteral("Note_7.html")},
         "Notes extraction is completed successfully.",
         "Note_7.html"},
        {"bookmarks",
         [](WdwMain& w) { return w.lblBookmarksSafari_MouseDown(w.lblBookmarksSafari(), 1, 1); },
         {QStringLiteral("Bookmarks_Safari_Ana.html")},
         "Bookmarks (Safari) extraction is completed successfully.",
         "Bookmarks_Safari_Ana.html"},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        QTemporaryDir objOutput;
        // Without this reset, the banner and running timer of the previous pass could satisfy the
        // checks below.
        window.rtgAppMessage()->setVisible(false);
        window.tmrHideAppMessage()->stop();
        ScriptedDialogs objDialogs;
        objDialogs.AnswerFolder(objOutput.path());

        EXPECT_FALSE(test.fncClick(window));

        // The folder is new and empty, so the folder question is the only one.
        EXPECT_EQ(objDialogs.Questions().size(), 1);
        EXPECT_EQ(QDir(objOutput.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  test.clsFiles);
        // isHidden tells whether the widget itself was hidden. isVisible would also depend on the
        // window, which this test does not show.
        EXPECT_TRUE(window.pgbProgress()->isHidden());
        EXPECT_FALSE(window.rtgAppMessage()->isHidden());
        EXPECT_EQ(window.lblAppMessage()->text(), QString::fromLatin1(test.pBanner));
        EXPECT_EQ(window.lblAppMessageAction()->text(), QStringLiteral("Goto File"));
        EXPECT_TRUE(window.tmrHideAppMessage()->isActive());
        ASSERT_TRUE(window.AppMessageFileFolder().has_value());
        EXPECT_EQ(window.AppMessageFileFolder()->NativePath(),
                  objOutput.path() + u'/' + QString::fromLatin1(test.pTarget));
    }
}

}  // namespace
