#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEnterEvent>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/ProfileFixtures.h"
#include "app/WdwMain.h"
#include "platform/ScriptedDialogs.h"
#include "support/FolderListing.h"
#include "support/RecordingDesktop.h"
#include "support/ScopedEnvironment.h"

namespace {

using ExportMethod = void (WdwMain::*)();

// Where the window looks for the backup folder inside the home folder.
const QString kBackupInHome = QStringLiteral("Library/Application Support/MobileSync/Backup/");

// A main window that records the exports its clicks run instead of running them, and can do
// something while "an export" runs.
class RoutingWindow : public WdwMain
{
  public:
    QList<ExportMethod> clsRun;
    std::function<void()> fncDuringExport;

  protected:
    void RunExport(ExportMethod fncExport) override
    {
        clsRun.append(fncExport);
        if (fncDuringExport) {
            fncDuringExport();
        }
    }
};

// Lets the event loop run until blnDone() holds or five seconds have passed; gives blnDone().
bool WaitFor(const std::function<bool()>& blnDone)
{
    const QDeadlineTimer deadline(5000);
    while (!blnDone() && !deadline.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return blnDone();
}

// Lets the event loop run for intMs milliseconds.
void RunEventLoop(int intMs)
{
    QEventLoop loop;
    QTimer::singleShot(intMs, &loop, &QEventLoop::quit);
    loop.exec();
}

// A press of the primary mouse button inside a control, as the platform delivers it.
void Press(QWidget* objControl)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, 4),
                      objControl->mapToGlobal(QPointF(3, 4)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(objControl, &press);
}

struct Route
{
    const char* strControl;
    ExportMethod fncExport;  // nullptr: the Videos count label's own export
};

// Every count label and save icon, with the export a press on it runs.
const Route kRoutes[] = {
    {"lblPhotos", &WdwMain::fncSavePhotos},
    {"cvsPhotos", &WdwMain::fncSavePhotos},
    {"lblVideos", nullptr},
    {"cvsVideos", &WdwMain::fncSaveVideos},
    {"lblRecordings", &WdwMain::fncSaveRecordings},
    {"cvsRecordings", &WdwMain::fncSaveRecordings},
    {"lblSMSReceived", &WdwMain::fncSaveSMSReceived},
    {"cvsSMSReceived", &WdwMain::fncSaveSMSReceived},
    {"lblSMSSent", &WdwMain::fncSaveSMSSent},
    {"cvsSMSSent", &WdwMain::fncSaveSMSSent},
    {"lblMMSReceived", &WdwMain::fncSaveMMSReceived},
    {"cvsMMSReceived", &WdwMain::fncSaveMMSReceived},
    {"lblMMSSent", &WdwMain::fncSaveMMSSent},
    {"cvsMMSSent", &WdwMain::fncSaveMMSSent},
    {"lblIMessageReceived", &WdwMain::fncSaveIMessageReceived},
    {"cvsIMessageReceived", &WdwMain::fncSaveIMessageReceived},
    {"lblIMessageSent", &WdwMain::fncSaveIMessageSent},
    {"cvsIMessageSent", &WdwMain::fncSaveIMessageSent},
    {"lblContacts", &WdwMain::fncSaveContacts},
    {"cvsContacts", &WdwMain::fncSaveContacts},
    {"lblCalendar", &WdwMain::fncSaveCalendar},
    {"cvsCalendar", &WdwMain::fncSaveCalendar},
    {"lblCallHistory", &WdwMain::fncSaveCallHistory},
    {"cvsCallHistory", &WdwMain::fncSaveCallHistory},
    {"lblNotes", &WdwMain::fncSaveNotes},
    {"cvsNotes", &WdwMain::fncSaveNotes},
    {"lblBookmarksSafari", &WdwMain::fncSaveBookmarksSafari},
    {"cvsBookmarksSafari", &WdwMain::fncSaveBookmarksSafari},
};

QWidget* ControlNamed(const WdwMain& window, const char* strName)
{
    auto* objControl = window.findChild<QWidget*>(QString::fromUtf8(strName));
    if (objControl == nullptr) {
        ADD_FAILURE() << "no control " << strName;
    }
    return objControl;
}

// Opening the window with a home folder that holds the default backup folder scans it from the
// event loop, lists the profiles and shows the first; choosing the second shows that one.
TEST(WdwMainStartUp, FindsTheDefaultBackupFolderListsItsProfilesAndShowsTheFirst)
{
    BackupBuilder backup(kBackupInHome);
    AddCountedProfile(backup, QStringLiteral("00a1"), QStringLiteral("Ana\u2019s iPhone"));
    AddCountedProfile(backup, QStringLiteral("00b2"), QStringLiteral("Bo"))
        .InfoPlist({{QStringLiteral("Device Name"), QStringLiteral("Bo")},
                    {QStringLiteral("Product Type"), QStringLiteral("iPad2,1")},
                    {QStringLiteral("Product Version"), QStringLiteral("5.1.1")}});
    const ScopedEnvironment home("HOME", backup.TempPath().toUtf8());
    WdwMain window;
    window.show();

    EXPECT_TRUE(window.tmrParseBackupFolder()->isActive()) << "the scan waits for the event loop";
    EXPECT_EQ(window.cbbBackupProfile()->count(), 0);
    ASSERT_TRUE(WaitFor([&window]() { return window.cbbBackupProfile()->count() > 0; }));
    EXPECT_FALSE(window.tmrParseBackupFolder()->isActive());

    EXPECT_EQ(window.cbbBackupProfile()->itemText(0), QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(window.cbbBackupProfile()->itemText(1), QStringLiteral("Bo - [nil]"));
    EXPECT_EQ(window.cbbBackupProfile()->currentIndex(), 0);
    EXPECT_EQ(window.txfBackupProfileTotal()->text(), QStringLiteral("2"));
    EXPECT_EQ(window.txfDeviceName()->text(), QStringLiteral("Ana\u2019s iPhone"));
    EXPECT_EQ(window.txfDevice()->text(), QStringLiteral("iPhone 4"));
    EXPECT_EQ(window.txfOSVersion()->text(), QStringLiteral("6.1.3"));
    EXPECT_EQ(window.txfBackupStatus()->text(), QStringLiteral("Partial, unencrypted"));
    EXPECT_EQ(window.lblSMSReceived()->text(), QStringLiteral("2"));
    EXPECT_EQ(window.lblIMessageSent()->text(), QStringLiteral("5"));
    EXPECT_EQ(window.lblPhotos()->text(), QStringLiteral("3"));
    EXPECT_EQ(window.lblVideos()->text(), QStringLiteral("2"));
    EXPECT_TRUE(window.pgbProgress()->isHidden());

    window.cbbBackupProfile()->setCurrentIndex(1);
    EXPECT_EQ(window.txfDeviceName()->text(), QStringLiteral("Bo"));
    EXPECT_EQ(window.txfDevice()->text(), QStringLiteral("iPad 2"));
    EXPECT_EQ(window.txfOSVersion()->text(), QStringLiteral("5.1.1"));
    EXPECT_EQ(window.lblSMSReceived()->text(), QStringLiteral("6")) << "old messages schema";
    EXPECT_EQ(window.lblIMessageSent()->text(), QStringLiteral("0"));
    EXPECT_EQ(window.txfBackupProfileTotal()->text(), QStringLiteral("2"));
}

// Without a usable default backup folder the profile total says why, nothing is scanned and the
// other controls keep their starting texts.
TEST(WdwMainStartUp, TellsWhenThereIsNoDefaultBackupFolder)
{
    const QString strNoProfile =
        QStringLiteral("[No Backup Profile found, please choose correct folder]");

    struct Case
    {
        const char* strWhat;
        std::function<QByteArray(const QString&)> fncHome;  // from a fresh temporary folder
        QString strTotal;
    };

    const Case cases[] = {
        {"no backup folder", [](const QString& strTemp) { return strTemp.toUtf8(); }, strNoProfile},
        {"a file where the folder should be",
         [](const QString& strTemp) {
             QDir().mkpath(strTemp + QStringLiteral("/Library/Application Support/MobileSync"));
             QFile objFile(strTemp + QStringLiteral("/") + kBackupInHome.chopped(1));
             if (!objFile.open(QIODevice::WriteOnly)) {
                 ADD_FAILURE() << "cannot write the file";
             }
             return strTemp.toUtf8();
         },
         strNoProfile},
        {"a home folder that is no absolute path",
         [](const QString&) { return QByteArray("relative/home"); },
         QStringLiteral("[No Backup Folder found, please ensure iTunes is installed or choose "
                        "correct folder]")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        QTemporaryDir objTemp;
        const ScopedEnvironment home("HOME", c.fncHome(objTemp.path()));
        WdwMain window;
        window.tmrHideAppMessage()->start();
        window.show();
        EXPECT_EQ(window.txfBackupProfileTotal()->text(), c.strTotal);
        EXPECT_EQ(window.txfBackupProfileTotal()->cursorPosition(), 0);
        EXPECT_FALSE(window.tmrParseBackupFolder()->isActive());
        EXPECT_FALSE(window.tmrHideAppMessage()->isActive());
        RunEventLoop(250);
        EXPECT_EQ(window.cbbBackupProfile()->count(), 0);
        EXPECT_EQ(window.txfDevice()->text(), QStringLiteral("iPhone 4S"));
        EXPECT_EQ(window.lblPhotos()->text(), QStringLiteral("100"));
    }
}

TEST(WdwMainStartUp, AnEmptyBackupFolderShowsZeroProfiles)
{
    BackupBuilder backup(kBackupInHome);
    const ScopedEnvironment home("HOME", backup.TempPath().toUtf8());
    WdwMain window;
    window.show();
    ASSERT_TRUE(WaitFor([&window]() { return !window.tmrParseBackupFolder()->isActive(); }));
    EXPECT_EQ(window.txfBackupProfileTotal()->text(), QStringLiteral("0"));
    EXPECT_EQ(window.cbbBackupProfile()->count(), 0);
    EXPECT_EQ(window.txfDevice()->text(), QString());
}

TEST(WdwMainStartUp, OpensOnceAndSetsTheTitleWheneverItBecomesActive)
{
    QTemporaryDir objHome;
    const ScopedEnvironment home("HOME", objHome.path().toUtf8());
    WdwMain window;
    window.show();
    window.txfBackupProfileTotal()->setText(QStringLiteral("kept"));
    window.hide();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.txfBackupProfileTotal()->text(), QStringLiteral("kept"));

    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    window.setWindowTitle(QStringLiteral("Something else"));
    window.activateWindow();
    ASSERT_TRUE(WaitFor([&window]() { return window.isActiveWindow(); }));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calvenor"));
}

// The folder button stores the chosen folder and arms the timer, whose first tick scans it once.
TEST(WdwMainFolder, AChosenFolderIsScannedOnceFromTheEventLoop)
{
    BackupBuilder first;
    first.AddStandardProfile(QStringLiteral("a"), QStringLiteral("Ana"));
    BackupBuilder second;
    second.AddStandardProfile(QStringLiteral("b"), QStringLiteral("Bo"));
    ScriptedDialogs dialogs;
    dialogs.AnswerFolder(std::nullopt);
    dialogs.AnswerFolder(first.Path());
    dialogs.AnswerFolder(second.Path());
    WdwMain window;

    window.pbtBackupFolder()->click();  // cancelled
    EXPECT_FALSE(window.tmrParseBackupFolder()->isActive());
    RunEventLoop(150);
    EXPECT_EQ(window.cbbBackupProfile()->count(), 0);

    // A second choice before the tick replaces the first: the last folder chosen is scanned.
    window.pbtBackupFolder()->click();
    window.pbtBackupFolder()->click();
    EXPECT_TRUE(window.tmrParseBackupFolder()->isActive());
    EXPECT_EQ(window.cbbBackupProfile()->count(), 0) << "nothing is scanned inside the handler";
    ASSERT_TRUE(WaitFor([&window]() { return window.cbbBackupProfile()->count() > 0; }));
    EXPECT_EQ(window.cbbBackupProfile()->itemText(0), QStringLiteral("Bo"));
    EXPECT_FALSE(window.tmrParseBackupFolder()->isActive());

    // One scan per arming: a profile added later is not seen until the folder is chosen again.
    second.AddStandardProfile(QStringLiteral("c"), QStringLiteral("Cy"));
    RunEventLoop(250);
    EXPECT_EQ(window.cbbBackupProfile()->count(), 1);
    EXPECT_EQ(dialogs.Questions().size(), 3);
    EXPECT_EQ(dialogs.intUnanswered, 0);
}

// A scan that comes due while an export runs (and lets the event loop run, waiting for the user
// or yielding between rows) waits until the export has returned.
TEST(WdwMainFolder, AScanDueWhileAnExportRunsWaitsForIt)
{
    BackupBuilder backup;
    backup.AddStandardProfile(QStringLiteral("a"), QStringLiteral("Ana"));

    struct Case
    {
        const char* strWhat;
        std::function<void(WdwMain&)> fncWait;
    };

    const Case cases[] = {
        {"a dialog's event loop", [](WdwMain&) { RunEventLoop(400); }},
        {"the export's yield",
         [](WdwMain& window) {
             QElapsedTimer objClock;
             objClock.start();
             while (objClock.elapsed() < 400) {
                 window.Yield();
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(backup.Path());
        RoutingWindow window;
        window.pbtBackupFolder()->click();
        int intRowsDuring = -1;
        window.fncDuringExport = [&]() {
            c.fncWait(window);
            intRowsDuring = window.cbbBackupProfile()->count();
        };
        Press(window.lblSMSSent());
        ASSERT_EQ(window.clsRun.size(), 1);
        EXPECT_EQ(intRowsDuring, 0);
        EXPECT_TRUE(window.tmrParseBackupFolder()->isActive());
        ASSERT_TRUE(WaitFor([&window]() { return window.cbbBackupProfile()->count() > 0; }));
        EXPECT_FALSE(window.tmrParseBackupFolder()->isActive());
    }
}

// Keys never change the chosen profile; Tab still moves the focus on.
TEST(WdwMainProfileList, KeysDoNotChangeTheSelectionAndTabMovesOn)
{
    BackupBuilder backup;
    backup.AddStandardProfile(QStringLiteral("a"), QStringLiteral("Ana"));
    backup.AddStandardProfile(QStringLiteral("b"), QStringLiteral("Bo"));
    backup.AddStandardProfile(QStringLiteral("c"), QStringLiteral("Cy"));
    QTemporaryDir objHome;
    const ScopedEnvironment home("HOME", objHome.path().toUtf8());
    WdwMain window;
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    window.fncParseBackupFolder(backup.Path());
    ComboBox* objList = window.cbbBackupProfile();
    objList->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), objList);

    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_Down, ""}, {Qt::Key_End, ""},    {Qt::Key_PageDown, ""}, {Qt::Key_C, "c"},
        {Qt::Key_B, "B"},   {Qt::Key_Space, " "}, {Qt::Key_F4, ""}};
    for (const auto& [intKey, strText] : keys) {
        SCOPED_TRACE(strText);
        QKeyEvent key(QEvent::KeyPress, intKey, Qt::NoModifier, QString::fromUtf8(strText));
        QApplication::sendEvent(objList, &key);
        EXPECT_EQ(objList->currentIndex(), 0);
        EXPECT_EQ(objList->currentText(), QStringLiteral("Ana"));
    }
    EXPECT_EQ(window.txfDeviceName()->text(), QStringLiteral("Ana"));

    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(objList, &tab);
    EXPECT_EQ(QApplication::focusWidget(), window.txfBackupProfileTotal());
}

// A press on a count label or a save icon runs the export of its kind and nothing else, and
// leaves the press unclaimed; the Videos count label runs its own export.
TEST(WdwMainClicks, EachCountAndSaveIconRunsOnlyItsOwnExport)
{
    RoutingWindow window;
    for (const Route& route : kRoutes) {
        SCOPED_TRACE(route.strControl);
        window.clsRun.clear();
        QWidget* objControl = ControlNamed(window, route.strControl);
        ASSERT_NE(objControl, nullptr);
        Press(objControl);
        if (route.fncExport == nullptr) {
            EXPECT_TRUE(window.clsRun.isEmpty());
        } else {
            ASSERT_EQ(window.clsRun.size(), 1);
            EXPECT_TRUE(window.clsRun[0] == route.fncExport);
        }
    }
    EXPECT_EQ(std::size(kRoutes), 28U);

    // The handlers themselves leave the press unclaimed.
    EXPECT_FALSE(window.lblNotes_MouseDown(window.lblNotes(), 1, 1));
    EXPECT_FALSE(window.cvsNotes_MouseDown(window.cvsNotes(), 1, 1));
    // Only the primary button presses.
    window.clsRun.clear();
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(3, 4), QPointF(3, 4), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(window.lblPhotos(), &right);
    EXPECT_TRUE(window.clsRun.isEmpty());
}

// With no profile selected a press anywhere ends without a question, a file or a crash: before
// the first scan, after a scan that found nothing, and after one that found nothing where a
// profile was before (its manifest is still held).
TEST(WdwMainClicks, WithoutASelectedProfileNoPressAsksOrWritesAnything)
{
    BackupBuilder backup;
    AddCountedProfile(backup, QStringLiteral("p"), QStringLiteral("Ana"));
    BackupBuilder empty;
    QTemporaryDir objOut;
    const QString strBackupBefore = fncFolderListing(backup.Path());
    for (const int intState : {0, 1, 2}) {
        SCOPED_TRACE(intState);
        ScriptedDialogs dialogs;
        for (int i = 0; i < 40; ++i) {
            dialogs.AnswerFolder(objOut.path());
            dialogs.AnswerMenu(QStringLiteral("CSV"));
            dialogs.AnswerBox(MessageCodes::kAnswerYes);
        }
        RecordingDesktop desktop;
        WdwMain window;
        if (intState == 2) {
            window.fncParseBackupFolder(backup.Path());
        }
        if (intState >= 1) {
            window.fncParseBackupFolder(empty.Path());
        }
        for (const Route& route : kRoutes) {
            SCOPED_TRACE(route.strControl);
            Press(ControlNamed(window, route.strControl));
        }
        Press(window.lblAppMessageAction());
        EXPECT_TRUE(dialogs.Questions().isEmpty());
        EXPECT_TRUE(desktop.Requests().isEmpty());
        EXPECT_TRUE(window.rtgAppMessage()->isHidden());
        EXPECT_TRUE(window.pgbProgress()->isHidden());
        EXPECT_TRUE(QDir(objOut.path()).isEmpty());
        EXPECT_EQ(fncFolderListing(backup.Path()), strBackupBefore);
    }
}

// The pointing hand over every link of the window, the standard arrow when the pointer leaves it;
// other controls leave the pointer alone.
TEST(WdwMainPointer, LinksShowTheHandAndLeavingThemTheArrow)
{
    WdwMain window;
    QStringList clsLinks;
    for (const Route& route : kRoutes) {
        clsLinks.append(QString::fromUtf8(route.strControl));
    }
    clsLinks << QStringLiteral("lblAppMessageAction") << QStringLiteral("txfBookmarksMap");
    for (const QString& strName : clsLinks) {
        SCOPED_TRACE(strName.toStdString());
        auto* objControl = window.findChild<QWidget*>(strName);
        ASSERT_NE(objControl, nullptr);
        window.setCursor(Qt::WaitCursor);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(objControl, &enter);
        EXPECT_EQ(window.cursor().shape(), Qt::PointingHandCursor);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(objControl, &leave);
        EXPECT_EQ(window.cursor().shape(), Qt::ArrowCursor);
    }
    for (QWidget* objOther :
         {static_cast<QWidget*>(window.lblPhotosLabel()),
          static_cast<QWidget*>(window.lblAppMessage()), static_cast<QWidget*>(window.txfDevice()),
          static_cast<QWidget*>(window.pbtBackupFolder())}) {
        SCOPED_TRACE(objOther->objectName().toStdString());
        window.setCursor(Qt::WaitCursor);
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(objOther, &enter);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(objOther, &leave);
        EXPECT_EQ(window.cursor().shape(), Qt::WaitCursor);
    }
}

// The banner's action opens a kept folder and shows a kept file in its folder; it changes nothing
// else. The banner's timer hides it at its first tick and keeps the target.
TEST(WdwMainBanner, ActionOpensTheFolderOrShowsTheFileAndTheTimerHidesTheBanner)
{
    QTemporaryDir objOut;
    const QString strFile = objOut.path() + QStringLiteral("/SMS_Received_Ana.html");
    QFile objFile(strFile);
    ASSERT_TRUE(objFile.open(QIODevice::WriteOnly));
    objFile.close();

    struct Case
    {
        const char* strWhat;
        QString strTarget;
        QList<RecordingDesktop::Request> clsRequests;
    };

    using Kind = RecordingDesktop::Request::Kind;
    const Case cases[] = {
        {"a folder, even when the action says file",
         objOut.path(),
         {{Kind::Launch, objOut.path()}}},
        {"a file", strFile, {{Kind::ShowItem, strFile}}},
        {"an item that is gone", objOut.path() + QStringLiteral("/gone.csv"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        RecordingDesktop desktop;
        WdwMain window;
        Press(window.lblAppMessageAction());
        EXPECT_TRUE(desktop.Requests().isEmpty()) << "no target before the first banner";

        window.ShowBanner(QStringLiteral("Done."), QStringLiteral("Goto File"),
                          *FileItem::FromPath(c.strTarget));
        Press(window.lblAppMessageAction());
        ASSERT_EQ(desktop.Requests().size(), c.clsRequests.size());
        for (qsizetype i = 0; i < c.clsRequests.size(); ++i) {
            EXPECT_EQ(desktop.Requests()[i].kind, c.clsRequests[i].kind);
            EXPECT_EQ(desktop.Requests()[i].strPath, c.clsRequests[i].strPath);
        }
        EXPECT_FALSE(window.rtgAppMessage()->isHidden());
        EXPECT_TRUE(window.tmrHideAppMessage()->isActive());

        window.tmrHideAppMessage_Action(window.tmrHideAppMessage());
        EXPECT_TRUE(window.rtgAppMessage()->isHidden());
        EXPECT_FALSE(window.tmrHideAppMessage()->isActive());
        EXPECT_EQ(window.lblAppMessage()->text(), QStringLiteral("Done."));
        ASSERT_TRUE(window.AppMessageFileFolder().has_value());
        EXPECT_EQ(window.AppMessageFileFolder()->NativePath(), c.strTarget);
    }

    // The timer itself runs the action.
    WdwMain window;
    window.tmrHideAppMessage()->setInterval(10);
    window.ShowBanner(QStringLiteral("Done."), QStringLiteral("Goto Folder"),
                      *FileItem::FromPath(objOut.path()));
    ASSERT_TRUE(WaitFor([&window]() { return window.rtgAppMessage()->isHidden(); }));
    EXPECT_FALSE(window.tmrHideAppMessage()->isActive());
}

}  // namespace
