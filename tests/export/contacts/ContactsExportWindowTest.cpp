// The contacts export run from the main window: the window's count, device name, progress bar and
// banner.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTimer>

#include "app/WdwMain.h"
#include "backup/DataCounts.h"
#include "export/contacts/ContactsFixtures.h"

namespace {

TEST(ContactsExportWindow, WritesTheCsvFileAndShowsTheBanner)
{
    ContactsFixtures::World world;
    world.StandardAddressBook();
    WdwMain window;
    window.clsBackupProfile.append(
        ClsBackupProfile(QStringLiteral("Ana"), world.objProfile->Path()));
    // Both lists now hold one entry, so index 0 stands for Ana's profile in either.
    window.cbbBackupProfile()->addItem(QStringLiteral("Ana"));
    window.cbbBackupProfile()->setCurrentIndex(0);
    window.lblContacts()->setText(QStringLiteral("8"));
    window.txfDeviceName()->setText(QStringLiteral("Ana's Phone"));
    // Scripted before the call, because the export asks for the format and the folder while it
    // runs.
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));

    window.fncSaveContacts();

    const QString strFile = world.OutputPath(QStringLiteral("Contacts_Ana's Phone.csv"));
    // The file opens with the UTF-8 byte order mark. The escaped quote after \xBF also ends that
    // hex escape, which would otherwise take in any hex digits that follow.
    EXPECT_TRUE(SmsFixtures::ReadFile(strFile).startsWith("\xEF\xBB\xBF\"Title\",\"FirstName\""));
    EXPECT_EQ(world.objDialogs.intUnanswered, 0);
    // isHidden() reads the widget's own flag; isVisible() would be false for any child of a window
    // that is not shown.
    EXPECT_TRUE(window.pgbProgress()->isHidden());
    EXPECT_FALSE(window.rtgAppMessage()->isHidden());
    EXPECT_EQ(window.lblAppMessage()->text(),
              QStringLiteral("Contacts extraction is completed successfully."));
    EXPECT_EQ(window.lblAppMessageAction()->text(), QStringLiteral("Goto File"));
    EXPECT_TRUE(window.tmrHideAppMessage()->isActive());
    // ASSERT leaves the test here when no file is set, since the next line dereferences the
    // optional.
    ASSERT_TRUE(window.AppMessageFileFolder().has_value());
    EXPECT_EQ(window.AppMessageFileFolder()->NativePath(), strFile);
}

// Without a selected profile nothing is asked and nothing shows.
TEST(ContactsExportWindow, WithoutProfileDoesNothing)
{
    ContactsFixtures::World world;
    world.StandardAddressBook();
    WdwMain window;
    // With answers ready, the empty question list below cannot come from a missing script.
    world.AnswerFormatAndFolder(QStringLiteral("CSV"));

    window.fncSaveContacts();

    EXPECT_TRUE(world.objDialogs.Questions().isEmpty());
    EXPECT_TRUE(window.pgbProgress()->isHidden());
    EXPECT_TRUE(window.rtgAppMessage()->isHidden());
}

}  // namespace
