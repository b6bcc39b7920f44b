// The event handlers of the main window: start-up, the backup folder and the profile list, the
// clicks on the counts and save icons, the pointer over them, and the message banner.
#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

#include "app/WdwMain.h"
#include "backup/Reveal.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"

namespace {

// Where the backup folder lies inside the user's home folder.
const char kDefaultBackupFolder[] = "Library/Application Support/MobileSync/Backup/";

}  // namespace

// Drives the main window from its events. The first show runs the start-up, which either arms the
// scan timer for the default backup folder or puts a message in the total field. Picking a folder
// takes the same path: it stores strBackupFolderPath and arms the timer, whose tick does the scan
// and so fills the profile list. Choosing a profile parses that one alone. Clicks on the counts
// and icons lead to the fncSave methods, mostly through RunExport, while the enter and exit
// handlers only change the cursor.
void WdwMain::showEvent(QShowEvent* objEvent)
{
    QMainWindow::showEvent(objEvent);
    // Qt sends a show event each time the window is shown again, for instance after it was
    // minimised, so the flag keeps the start-up to the first one. It is set before the call, so a
    // show event arriving during Event_Open would not start it again.
    if (!blnOpened) {
        blnOpened = true;
        Event_Open();
    }
}

// ActivationChange comes both when the window gains and when it loses the focus; isActiveWindow()
// lets only the gain through.
void WdwMain::changeEvent(QEvent* objEvent)
{
    QMainWindow::changeEvent(objEvent);
    if (objEvent->type() == QEvent::ActivationChange && isActiveWindow()) {
        Event_Activate();
    }
}

void WdwMain::Event_Open()
{
    // Neither timer may tick before something has armed it: the banner timer waits for ShowBanner,
    // the scan timer for a folder to be known.
    tmrHideAppMessage()->stop();
    tmrParseBackupFolder()->stop();

    // homePath() ends without a slash, so one is put between the parts: "/Users/me" gives
    // "/Users/me/Library/Application Support/MobileSync/Backup/".
    const std::optional<FileItem> fdiFolder = FileItem::FromPath(
        QDir::homePath() + QLatin1Char('/') + QLatin1String(kDefaultBackupFolder));
    // The empty case must be tested first, as the next branch dereferences the item. Both message
    // branches leave the scan timer stopped, so no scan runs until the user picks a folder.
    if (!fdiFolder.has_value()) {
        SetFieldText(txfBackupProfileTotal(),
                     QStringLiteral("[No Backup Folder found, please ensure iTunes is installed "
                                    "or choose correct folder]"));
    } else if (fdiFolder->Exists() && fdiFolder->Directory()) {
        strBackupFolderPath = fdiFolder->AbsolutePath();
        // The scan is left to the timer instead of being called here: the tick comes through the
        // event loop, so the show event is finished before the long work starts.
        tmrParseBackupFolder()->start();
    } else {
        // Reached when the path names nothing on disk, or names a file rather than a folder.
        SetFieldText(txfBackupProfileTotal(),
                     QStringLiteral("[No Backup Profile found, please choose correct folder]"));
    }
}

void WdwMain::Event_Activate()
{
    setWindowTitle(QStringLiteral("Calvenor"));
}

// The choice is not checked here. A folder without any profile goes through the scan like any
// other and ends with an empty list and a total of "0".
void WdwMain::pbtBackupFolder_Action(QPushButton*)
{
    const std::optional<FileItem> fdiFolder = Dialogs().FolderPicker();
    // No folder was picked: the path, the list and the parsed profile stay as they are.
    if (!fdiFolder.has_value()) {
        return;
    }
    strBackupFolderPath = fdiFolder->AbsolutePath();
    // Starting a timer that is already running only restarts it. Two picks before the tick
    // therefore give one scan, of the folder picked last.
    tmrParseBackupFolder()->start();
}

// The row number doubles as the index into clsBackupProfile, because the scan adds the rows in the
// order of that list. Sorting the rows, or adding one of another kind, would make this parse the
// wrong profile.
void WdwMain::cbbBackupProfile_Change(ComboBox* objControl)
{
    const int intIndex = objControl->currentIndex();
    // A combo box without a selection reports -1, which the cast would turn into 4294967295.
    if (intIndex >= 0) {
        fncParseBackupProfile(static_cast<quint32>(intIndex));
    }
}

// A profile is chosen from the list only: no key changes the text or the selection. Tab still
// moves the focus on, since it never reaches the list's key handling.
bool WdwMain::cbbBackupProfile_KeyDown(ComboBox*, const QString&)
{
    return true;
}

// One scan per arming of the timer. While a click's export runs (it may let timers run while it
// waits for the user), the scan waits: the timer stays on and the scan runs at a later tick.
void WdwMain::tmrParseBackupFolder_Action(QTimer* objControl)
{
    // A scan empties clsBackupProfile and, through the parse of profile 0, replaces clsMbdb.
    // Letting it run now would change both under the export that is still working.
    if (intClicksRunning > 0) {
        return;
    }
    fncParseBackupFolder(strBackupFolderPath);
    // Stopping after the scan is enough because the scan runs no event loop, so no second tick can
    // enter while it works. If it ever did, the stop would have to come first.
    objControl->stop();
}

// Hides the banner once per ShowBanner, which starts the timer again. The target in
// fdiAppMessageFileFolder is kept.
void WdwMain::tmrHideAppMessage_Action(QTimer* objControl)
{
    rtgAppMessage()->setVisible(false);
    objControl->stop();
}

// Takes the export as a pointer to member, so that the click handlers differ only in the method
// they name. The call is direct: a click handler returns only after its export has ended.
void WdwMain::RunExport(ExportMethod fncExport)
{
    (this->*fncExport)();
}

// Sets the cursor of the whole window, not of one control. Each enter handler therefore needs its
// exit handler, or the hand would stay over the rest of the window.
void WdwMain::PointToLink(bool blnOverLink)
{
    setCursor(blnOverLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void WdwMain::lblPhotos_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblPhotos_MouseExit(Label*)
{
    PointToLink(false);
}

// The position of the click is ignored, and the result is false whatever the export did. The other
// count and icon handlers follow the same pattern.
bool WdwMain::lblPhotos_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSavePhotos);
    return false;
}

void WdwMain::cvsPhotos_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsPhotos_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsPhotos_MouseDown(Canvas*, qint32, qint32)
{
    // The icon names the same method as its label. Whether a profile is selected is checked inside
    // that method, not here.
    RunExport(&WdwMain::fncSavePhotos);
    return false;
}

void WdwMain::lblVideos_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblVideos_MouseExit(Label*)
{
    PointToLink(false);
}

void WdwMain::cvsVideos_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsVideos_MouseExit(Canvas*)
{
    PointToLink(false);
}

// The icon and the label of the videos do not start the same export: this one runs fncSaveVideos,
// while lblVideos_MouseDown calls Export::fncSaveCameraRollVideos. Keep this in mind before
// merging the two handlers.
bool WdwMain::cvsVideos_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveVideos);
    return false;
}

void WdwMain::lblRecordings_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblRecordings_MouseExit(Label*)
{
    PointToLink(false);
}

// The text of the label plays no part: a count shown as "-", as for an encrypted backup, still
// starts its export when clicked.
bool WdwMain::lblRecordings_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveRecordings);
    return false;
}

void WdwMain::cvsRecordings_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsRecordings_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsRecordings_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveRecordings);
    return false;
}

void WdwMain::lblSMSReceived_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblSMSReceived_MouseExit(Label*)
{
    PointToLink(false);
}

// Received and sent messages are separate exports, for SMS, MMS and iMessage alike, so one click
// covers one direction of one kind.
bool WdwMain::lblSMSReceived_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveSMSReceived);
    return false;
}

void WdwMain::cvsSMSReceived_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsSMSReceived_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsSMSReceived_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveSMSReceived);
    return false;
}

void WdwMain::lblSMSSent_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblSMSSent_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblSMSSent_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveSMSSent);
    return false;
}

void WdwMain::cvsSMSSent_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsSMSSent_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsSMSSent_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveSMSSent);
    return false;
}

void WdwMain::lblMMSReceived_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblMMSReceived_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblMMSReceived_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveMMSReceived);
    return false;
}

void WdwMain::cvsMMSReceived_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsMMSReceived_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsMMSReceived_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveMMSReceived);
    return false;
}

void WdwMain::lblMMSSent_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblMMSSent_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblMMSSent_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveMMSSent);
    return false;
}

void WdwMain::cvsMMSSent_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsMMSSent_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsMMSSent_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveMMSSent);
    return false;
}

void WdwMain::lblIMessageReceived_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblIMessageReceived_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblIMessageReceived_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveIMessageReceived);
    return false;
}

void WdwMain::cvsIMessageReceived_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsIMessageReceived_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsIMessageReceived_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveIMessageReceived);
    return false;
}

void WdwMain::lblIMessageSent_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblIMessageSent_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblIMessageSent_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveIMessageSent);
    return false;
}

void WdwMain::cvsIMessageSent_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsIMessageSent_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsIMessageSent_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveIMessageSent);
    return false;
}

void WdwMain::lblContacts_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblContacts_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblContacts_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveContacts);
    return false;
}

void WdwMain::cvsContacts_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsContacts_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsContacts_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveContacts);
    return false;
}

void WdwMain::lblCalendar_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblCalendar_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblCalendar_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveCalendar);
    return false;
}

void WdwMain::cvsCalendar_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsCalendar_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsCalendar_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveCalendar);
    return false;
}

void WdwMain::lblCallHistory_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblCallHistory_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblCallHistory_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveCallHistory);
    return false;
}

void WdwMain::cvsCallHistory_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsCallHistory_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsCallHistory_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveCallHistory);
    return false;
}

void WdwMain::lblNotes_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblNotes_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblNotes_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveNotes);
    return false;
}

void WdwMain::cvsNotes_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsNotes_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsNotes_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveNotes);
    return false;
}

void WdwMain::lblBookmarksSafari_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblBookmarksSafari_MouseExit(Label*)
{
    PointToLink(false);
}

bool WdwMain::lblBookmarksSafari_MouseDown(Label*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveBookmarksSafari);
    return false;
}

void WdwMain::cvsBookmarksSafari_MouseEnter(Canvas*)
{
    PointToLink(true);
}

void WdwMain::cvsBookmarksSafari_MouseExit(Canvas*)
{
    PointToLink(false);
}

bool WdwMain::cvsBookmarksSafari_MouseDown(Canvas*, qint32, qint32)
{
    RunExport(&WdwMain::fncSaveBookmarksSafari);
    return false;
}

void WdwMain::lblAppMessageAction_MouseEnter(Label*)
{
    PointToLink(true);
}

void WdwMain::lblAppMessageAction_MouseExit(Label*)
{
    PointToLink(false);
}

// Opens what the last export wrote: a folder in the file manager, a file shown selected in its
// folder. The banner stays as it is.
bool WdwMain::lblAppMessageAction_MouseDown(Label*, qint32, qint32)
{
    // There is no target until the first ShowBanner has stored one, and both branches below need
    // it.
    if (!fdiAppMessageFileFolder.has_value()) {
        return false;
    }
    // Launch takes the item itself, hence the dereference, which the test above makes valid;
    // Reveal is handed the optional as it is. The hide timer is not touched, so the banner still
    // goes at its own time.
    if (fdiAppMessageFileFolder->Directory()) {
        Desktop().Launch(*fdiAppMessageFileFolder);
    } else {
        Reveal(fdiAppMessageFileFolder);
    }
    return false;
}

void WdwMain::txfBookmarksMap_MouseEnter(TextField*)
{
    PointToLink(true);
}

// The field shares the window's cursor with the labels, so leaving it has to put the arrow back as
// well.
void WdwMain::txfBookmarksMap_MouseExit(TextField*)
{
    PointToLink(false);
}
