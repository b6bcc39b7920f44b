// A click on the calendar count or its save icon in the main window runs the calendar export.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include "app/WdwMain.h"
#include "backup/DataCounts.h"
#include "export/calendar/CalendarFixtures.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"

namespace {

// Builds a backup with one profile that holds the fixture calendar, enters it in a window that is
// never shown, then clicks the count and the icon in turn, with scripted menu and folder answers,
// and checks the written file and the reported message.
TEST(CalendarExportWindow, CountAndIconWriteTheChosenFormat)
{
    BackupBuilder backup;
    ProfileBuilder& profile = backup.AddProfile(QStringLiteral("0123"));
    profile.AddDatabase(BackupDatabases::kCalendar, QString::fromUtf8(CalendarFixtures::kCalendar));
    WdwMain window;
    window.clsBackupProfile.append(ClsBackupProfile(QStringLiteral("Ana"), profile.Path()));
    window.cbbBackupProfile()->addItem(QStringLiteral("Ana"));
    window.cbbBackupProfile()->setCurrentIndex(0);
    window.txfDeviceName()->setText(QStringLiteral("Ana"));
    window.lblCalendar()->setText(QStringLiteral("10"));

    const struct
    {
        const char* pFormat;
        const char* pFile;
        bool blnIcon;
    } kCases[] = {{"iCalendar", "Calendar_Ana.ics", false}, {"CSV", "Calendar_Ana.csv", true}};

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pFile);
        // A fresh folder per case keeps one run's output from satisfying the next.
        QTemporaryDir objOut;
        ScriptedDialogs dialogs;
        dialogs.AnswerMenu(QString::fromLatin1(test.pFormat));
        dialogs.AnswerFolder(objOut.path());

        if (test.blnIcon) {
            EXPECT_FALSE(window.cvsCalendar_MouseDown(window.cvsCalendar(), 3, 4));
        } else {
            EXPECT_FALSE(window.lblCalendar_MouseDown(window.lblCalendar(), 3, 4));
        }

        const QString strFile = objOut.path() + u'/' + QString::fromLatin1(test.pFile);
        // QFileInfo gives size 0 for a missing file, so this also fails when nothing was written.
        EXPECT_GT(QFileInfo(strFile).size(), 100);
        EXPECT_EQ(dialogs.intUnanswered, 0);
        // isVisible() would be false here because the window itself is never shown.
        EXPECT_FALSE(window.rtgAppMessage()->isHidden());
        EXPECT_EQ(window.lblAppMessage()->text(),
                  QStringLiteral("Calendar extraction is completed successfully."));
        // ASSERT leaves the test before an empty optional is dereferenced below.
        ASSERT_TRUE(window.AppMessageFileFolder().has_value());
        // Both cases share the window and message text; only the path ties the message to this
        // run.
        EXPECT_EQ(window.AppMessageFileFolder()->NativePath(), strFile);
    }
}

}  // namespace
