#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QtGlobal>
#include <optional>

#include "app/Controls.h"
#include "backup/ClsBackupProfile.h"
#include "export/ExportHost.h"
#include "manifest/ClsMbdb.h"
#include "platform/FileItem.h"

class QAction;
class QEvent;
class QMenu;
class QObject;
class QProgressBar;
class QPushButton;
class QRect;
class QShowEvent;
class QTimer;

// The application's one main window and the owner of its shared state: the backup folder, the
// profiles found in it, the manifest of the profile parsed last and the target of the message
// banner.
//
// Its content area (the central widget, below the menu bar) is 766 by 548 pixels and cannot be
// resized. The controls are made by the constructor, in a fixed order, each under a name unique in
// the window; every control has an accessor of the same name that gives it as its kind. The window
// owns its controls, its two timers and the menu bar for its whole life.
class WdwMain : public QMainWindow, public ExportHost
{
    Q_OBJECT

  public:
    // Builds the menu bar, the window settings and every control. The window is not shown yet.
    explicit WdwMain(QWidget* objParent = nullptr);
    ~WdwMain() override;

    WdwMain(const WdwMain&) = delete;
    WdwMain& operator=(const WdwMain&) = delete;

    // The profiles of the last folder scan, one per row of cbbBackupProfile, in the same order.
    // The list is emptied and refilled in place; it is never replaced.
    QList<ClsBackupProfile> clsBackupProfile;

    // The manifest database of the profile parsed last; an empty manifest until the first parse.
    ClsMbdb clsMbdb;

    // The profile of the selected row of cbbBackupProfile; nullptr when no row is selected or the
    // row has no profile in clsBackupProfile. Valid until clsBackupProfile changes.
    const ClsBackupProfile* SelectedProfile() const override;

    // What the exports use of the window (see ExportHost).
    const ClsMbdb& Manifest() const override { return clsMbdb; }

    QString DeviceName() const override;
    QString CountText(CountKind kind) const override;
    void SetProgress(int intValue) override;
    void HideProgress() override;
    void ShowBanner(const QString& strText, const QString& strAction,
                    const FileItem& target) override;
    void Yield() override;

    // The item the message banner's action opens; nothing until an export showed the banner.
    const std::optional<FileItem>& AppMessageFileFolder() const { return fdiAppMessageFileFolder; }

    // Every control of the window, in the order in which they were made.
    const QList<QObject*>& Controls() const { return clsControlList; }

    // The controls, in the order in which they are made.
    Label* lblBackupProfile() const;
    QPushButton* pbtBackupFolder() const;
    ComboBox* cbbBackupProfile() const;
    Line* lneBackupProfile() const;
    Label* lblBackupProfileTotal() const;
    Label* lblBackupProfileNotes() const;
    Label* lblBackupInfo() const;
    Label* lblDeviceLabel() const;
    Label* lblPhoneNoLabel() const;
    Label* lblOSVersionLabel() const;
    Label* lblSerialNoLabel() const;
    Label* lblIMEILabel() const;
    Label* lblICCIDLabel() const;
    Label* lblGUIDLabel() const;
    Label* lblITunesVersionLabel() const;
    Label* lblBackupDateTimeLabel() const;
    Label* lblBackupStatusLabel() const;
    Label* lblUUIDLabel() const;
    TextField* txfBackupStatus() const;
    TextField* txfBackupDateTime() const;
    TextField* txfPhoneNo() const;
    TextField* txfOSVersion() const;
    TextField* txfItunesVersion() const;
    TextField* txfUUID() const;
    TextField* txfGUID() const;
    TextField* txfICCID() const;
    TextField* txfIMEI() const;
    TextField* txfSerialNo() const;
    TextField* txfDevice() const;
    TextField* txfBackupProfileTotal() const;
    Line* lneBackupProfile1() const;
    Label* lblBackupData() const;
    Label* lblBookmarksMapLabel() const;
    TextField* txfBookmarksMap() const;
    Label* lblBookmarksSafariLabel() const;
    Label* lblCalendarLabel() const;
    Label* lblCallHistoryLabel() const;
    Label* lblContactsLabel() const;
    Label* lblNotesLabel() const;
    Label* lblRecordingsLabel() const;
    Label* lblPhotosLabel() const;
    Label* lblVideosLabel() const;
    Label* lblSMSReceivedLabel() const;
    Label* lblMMSReceivedLabel() const;
    QProgressBar* pgbProgress() const;
    QTimer* tmrParseBackupFolder() const;
    TextField* txfDeviceName() const;
    Label* lblDeviceNameLabel() const;
    Label* lblItunesVersionIssue() const;
    Label* lblSMSSentLabel() const;
    Label* lblMMSSentLabel() const;
    Label* lblVideos() const;
    Label* lblPhotos() const;
    Label* lblMMSSent() const;
    Label* lblMMSReceived() const;
    Label* lblSMSSent() const;
    Label* lblSMSReceived() const;
    Label* lblRecordings() const;
    Label* lblNotes() const;
    Label* lblContacts() const;
    Label* lblCallHistory() const;
    Label* lblCalendar() const;
    Label* lblBookmarksSafari() const;
    Rectangle* rtgAppMessage() const;
    Label* lblAppMessage() const;
    Label* lblAppMessageAction() const;
    QTimer* tmrHideAppMessage() const;
    Canvas* cvsPhotos() const;
    Canvas* cvsVideos() const;
    Canvas* cvsSMSReceived() const;
    Canvas* cvsSMSSent() const;
    Canvas* cvsMMSReceived() const;
    Canvas* cvsMMSSent() const;
    Canvas* cvsBookmarksSafari() const;
    Canvas* cvsCalendar() const;
    Canvas* cvsCallHistory() const;
    Canvas* cvsContacts() const;
    Canvas* cvsNotes() const;
    Canvas* cvsRecordings() const;
    Label* lblIMessageReceivedLabel() const;
    Label* lblIMessageSentLabel() const;
    Label* lblIMessageSent() const;
    Label* lblIMessageReceived() const;
    Canvas* cvsIMessageReceived() const;
    Canvas* cvsIMessageSent() const;

    // The items of the File menu, looked up by name in the window's menu bar.
    QMenu* FileMenu() const;
    QAction* mniAbout() const;
    QAction* UntitledSeparator() const;
    QAction* FileQuit() const;

    // File > About: shows the product name, the version and the maker's address in a message box
    // (through the dialog seam). Gives true: the command was handled.
    bool _mniAbout_Action();

    // The exports, one per kind of data. Each ends at once, without output or message, when no
    // profile is selected (see SelectedProfile()).
    void fncSavePhotos();
    void fncSaveVideos();
    void fncSaveRecordings();
    void fncSaveSMSReceived();
    void fncSaveSMSSent();
    void fncSaveMMSReceived();
    void fncSaveMMSSent();
    void fncSaveIMessageReceived();
    void fncSaveIMessageSent();
    void fncSaveContacts();
    void fncSaveCalendar();
    void fncSaveCallHistory();
    void fncSaveNotes();
    void fncSaveBookmarksSafari();

    // The window's own events: Event_Open runs once, when the window is first shown;
    // Event_Activate each time the window becomes the active window.
    //
    // Event_Open switches both timers off and looks for the default backup folder, the home
    // folder ($HOME) followed by "Library/Application Support/MobileSync/Backup/". When that is an
    // existing folder it becomes the backup folder and the folder-scan timer is switched on, so
    // the scan runs from the event loop after the window is drawn. Otherwise the profile total
    // tells the user: "[No Backup Folder found, ...]" when the home folder gives no absolute path,
    // "[No Backup Profile found, ...]" when the path names no folder.
    void Event_Open();
    void Event_Activate();

    // Scans a backup folder (absolute path) for profiles: every sub-folder that
    // fncReadBackupProfile accepts, in name order, becomes an entry of clsBackupProfile and a row
    // of cbbBackupProfile. The progress bar moves with the entries. When profiles were found, the
    // profile total shows their number, row 0 is selected and profile 0 is parsed (once; the
    // selection made here does not reach cbbBackupProfile_Change). When none were found, the list
    // is empty and the total shows "0". A path that names no folder finds none. Shows no message.
    void fncParseBackupFolder(const QString& strPath);

    // Makes profile intIndex of clsBackupProfile the current one: reads its device information
    // (fncReadProfileInfo) into the twelve device fields ("-" for what is missing), sets
    // blnBackupEncrypted and intOSVersionMajor, shows or hides the iTunes-version warning, counts
    // every kind of data into its label, keeps the profile's manifest in clsMbdb and counts its
    // photos and videos. For an encrypted profile, the ten counts of the device databases show "-".
    // The progress bar shows how far it has come and is hidden at the end. An index that names no
    // profile does nothing. Shows no message; damaged or missing files show "-" or count 0.
    void fncParseBackupProfile(quint32 intIndex);

    // The busy state of a scan (intMode 0) or a parse (intMode 1): the bar at 0 and shown, the
    // folder button disabled, the twelve device fields and the twelve count labels other than the
    // two iMessage counts emptied, and, for a scan, the profile total emptied.
    void fncProgressStart(quint8 intMode);

    // Ends the busy state: the bar hidden, the folder button enabled.
    void fncProgressEnd();

    // Event handlers, bound to their controls when the controls are made. Each receives the
    // control that raised the event. A mouse-down handler also receives the position of the press
    // inside the control and gives back whether it claims the press.
    void pbtBackupFolder_Action(QPushButton* objControl);
    void cbbBackupProfile_Change(ComboBox* objControl);
    bool cbbBackupProfile_KeyDown(ComboBox* objControl, const QString& strKey);
    void tmrParseBackupFolder_Action(QTimer* objControl);
    void tmrHideAppMessage_Action(QTimer* objControl);

    // The Videos count label's own export of the camera-roll videos.
    bool lblVideos_MouseDown(Label* objControl, qint32 intX, qint32 intY);

    // The pointer entering, leaving and pressing a count label or a save icon, the banner's action
    // or the map-bookmarks count.
    void lblBookmarksSafari_MouseEnter(Label* objControl);
    void lblBookmarksSafari_MouseExit(Label* objControl);
    bool lblBookmarksSafari_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsBookmarksSafari_MouseEnter(Canvas* objControl);
    void cvsBookmarksSafari_MouseExit(Canvas* objControl);
    bool cvsBookmarksSafari_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblCalendar_MouseEnter(Label* objControl);
    void lblCalendar_MouseExit(Label* objControl);
    bool lblCalendar_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsCalendar_MouseEnter(Canvas* objControl);
    void cvsCalendar_MouseExit(Canvas* objControl);
    bool cvsCalendar_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblCallHistory_MouseEnter(Label* objControl);
    void lblCallHistory_MouseExit(Label* objControl);
    bool lblCallHistory_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsCallHistory_MouseEnter(Canvas* objControl);
    void cvsCallHistory_MouseExit(Canvas* objControl);
    bool cvsCallHistory_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblContacts_MouseEnter(Label* objControl);
    void lblContacts_MouseExit(Label* objControl);
    bool lblContacts_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsContacts_MouseEnter(Canvas* objControl);
    void cvsContacts_MouseExit(Canvas* objControl);
    bool cvsContacts_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblNotes_MouseEnter(Label* objControl);
    void lblNotes_MouseExit(Label* objControl);
    bool lblNotes_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsNotes_MouseEnter(Canvas* objControl);
    void cvsNotes_MouseExit(Canvas* objControl);
    bool cvsNotes_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblRecordings_MouseEnter(Label* objControl);
    void lblRecordings_MouseExit(Label* objControl);
    bool lblRecordings_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsRecordings_MouseEnter(Canvas* objControl);
    void cvsRecordings_MouseExit(Canvas* objControl);
    bool cvsRecordings_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblSMSReceived_MouseEnter(Label* objControl);
    void lblSMSReceived_MouseExit(Label* objControl);
    bool lblSMSReceived_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsSMSReceived_MouseEnter(Canvas* objControl);
    void cvsSMSReceived_MouseExit(Canvas* objControl);
    bool cvsSMSReceived_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblSMSSent_MouseEnter(Label* objControl);
    void lblSMSSent_MouseExit(Label* objControl);
    bool lblSMSSent_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsSMSSent_MouseEnter(Canvas* objControl);
    void cvsSMSSent_MouseExit(Canvas* objControl);
    bool cvsSMSSent_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblMMSReceived_MouseEnter(Label* objControl);
    void lblMMSReceived_MouseExit(Label* objControl);
    bool lblMMSReceived_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsMMSReceived_MouseEnter(Canvas* objControl);
    void cvsMMSReceived_MouseExit(Canvas* objControl);
    bool cvsMMSReceived_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblMMSSent_MouseEnter(Label* objControl);
    void lblMMSSent_MouseExit(Label* objControl);
    bool lblMMSSent_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsMMSSent_MouseEnter(Canvas* objControl);
    void cvsMMSSent_MouseExit(Canvas* objControl);
    bool cvsMMSSent_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblIMessageReceived_MouseEnter(Label* objControl);
    void lblIMessageReceived_MouseExit(Label* objControl);
    bool lblIMessageReceived_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsIMessageReceived_MouseEnter(Canvas* objControl);
    void cvsIMessageReceived_MouseExit(Canvas* objControl);
    bool cvsIMessageReceived_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblIMessageSent_MouseEnter(Label* objControl);
    void lblIMessageSent_MouseExit(Label* objControl);
    bool lblIMessageSent_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsIMessageSent_MouseEnter(Canvas* objControl);
    void cvsIMessageSent_MouseExit(Canvas* objControl);
    bool cvsIMessageSent_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblPhotos_MouseEnter(Label* objControl);
    void lblPhotos_MouseExit(Label* objControl);
    bool lblPhotos_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void cvsPhotos_MouseEnter(Canvas* objControl);
    void cvsPhotos_MouseExit(Canvas* objControl);
    bool cvsPhotos_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblVideos_MouseEnter(Label* objControl);
    void lblVideos_MouseExit(Label* objControl);
    void cvsVideos_MouseEnter(Canvas* objControl);
    void cvsVideos_MouseExit(Canvas* objControl);
    bool cvsVideos_MouseDown(Canvas* objControl, qint32 intX, qint32 intY);
    void lblAppMessageAction_MouseEnter(Label* objControl);
    void lblAppMessageAction_MouseExit(Label* objControl);
    bool lblAppMessageAction_MouseDown(Label* objControl, qint32 intX, qint32 intY);
    void txfBookmarksMap_MouseEnter(TextField* objControl);
    void txfBookmarksMap_MouseExit(TextField* objControl);

  protected:
    // An export of the window, as the click handlers name it.
    using ExportMethod = void (WdwMain::*)();

    // Runs an export for a click on its count label or save icon. Tests override it to see which
    // export a click reaches without running it.
    virtual void RunExport(ExportMethod fncExport);

    void showEvent(QShowEvent* objEvent) override;
    void changeEvent(QEvent* objEvent) override;

  private:
    // Installs the menu bar and applies the window settings (title, fixed content size, buttons).
    void Layout();

    // Makes every control, in three steps, then sets the keyboard focus order.
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void CreateControls2();

    // Binds the About item to _mniAbout_Action.
    void AddMenuHandlers();

    // Building blocks of the controls. Frames are in content-area coordinates, also for a control
    // placed inside another (objParent; the content area when nullptr).
    struct LabelLook
    {
        QColor objColor = Qt::black;
        bool blnBold = false;
        bool blnUnderline = false;
        Qt::Alignment intAlignment = Qt::AlignLeft;
        bool blnOpaque = true;
        bool blnVisible = true;
        bool blnMultiline = false;
    };

    struct TextFieldLook
    {
        QColor objColor = Qt::black;
        bool blnUnderline = false;
        Qt::Alignment intAlignment = Qt::AlignLeft;
        bool blnVisible = true;
        bool blnTakesFocus = true;
    };

    Label* AddLabel(const QString& strName, const QRect& objFrame, const QString& strText,
                    const LabelLook& objLook, QWidget* objParent = nullptr);
    TextField* AddTextField(const QString& strName, const QRect& objFrame, const QString& strText,
                            const TextFieldLook& objLook);
    Line* AddLine(const QString& strName, const QPoint& objStart, const QPoint& objEnd);
    Canvas* AddSaveIcon(const QString& strName, const QPoint& objAt);
    QTimer* AddTimer(const QString& strName, int intPeriod);

    // Adds a control to the window's controls under its name.
    void Register(QObject* objControl, const QString& strName);

    // Binds the pointer handlers of a count label or a save icon.
    template <class T>
    void BindPointer(T* objControl, void (WdwMain::*fncEnter)(T*), void (WdwMain::*fncExit)(T*),
                     bool (WdwMain::*fncDown)(T*, qint32, qint32));

    // The control of that name, as kind T. Every name asked for is made with the window.
    template <class T>
    T* Control(const QString& strName) const;

    // The folder whose sub-folders are scanned for profiles; empty until one is found or picked.
    QString strBackupFolderPath;

    // What the message banner's action opens; nothing until an export shows the banner.
    std::optional<FileItem> fdiAppMessageFileFolder;

    // When Yield last let the application work.
    QElapsedTimer objLastYield;

    // Sets the progress bar to a value and redraws it at once.
    void StepProgress(int intValue);

    // Shows a text in a field from its first character on.
    static void SetFieldText(TextField* objField, const QString& strText);

    // Sets the window's pointer: the pointing hand over a link, else the standard arrow.
    void PointToLink(bool blnOverLink);

    // True once Event_Open has run.
    bool blnOpened = false;

    // How many mouse-down handlers are running. An export runs inside one, and may let timers run
    // while it waits for the user or yields; a folder scan that comes due meanwhile waits until
    // the last of them has returned.
    int intClicksRunning = 0;

    QWidget* objContent = nullptr;
    QList<QObject*> clsControlList;
    QHash<QString, QObject*> clsControlsByName;
};
