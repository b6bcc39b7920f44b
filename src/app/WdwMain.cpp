/*
 * Builds the main window in a fixed order: frame and menu bar, then the controls, then the menu
 * action. The Add functions create a control, enter it under its name through Register, and apply
 * its look. The accessors at the end find controls again by that same name, so the registered name
 * and the accessor's name must match exactly. Menu entries are not registered; they are found by
 * object name in the installed menu bar.
 */
#include "app/WdwMain.h"

#include <QAction>
#include <QFont>
#include <QLayout>
#include <QMenu>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QTimer>

#include "app/App.h"
#include "app/MnbMain.h"
#include "platform/Dialogs.h"

namespace {

// The maker's web address, the last line of the About box.
const char kMakerAddress[] = "https://www.example.com/calvenor";

// Size in pixels of the area that control frames are measured in. The menu bar lies outside it and
// adds its own height to the window.
constexpr int kContentWidth = 766;
constexpr int kContentHeight = 548;

}  // namespace

WdwMain::WdwMain(QWidget* objParent) : QMainWindow(objParent)
{
    // The order matters: Layout makes the content area that becomes the controls' parent, and
    // installs the menu bar in which AddMenuHandlers looks up About.
    Layout();
    CreateControls();
    AddMenuHandlers();
}

WdwMain::~WdwMain() = default;

void WdwMain::Layout()
{
    // Has to come before any menu lookup. Without an installed bar, menuBar() would create an
    // empty one and the entries would not be found.
    setMenuBar(MnbMain::Instance());

    // A document window with a close and a minimise button, no maximise button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Calvenor"));

    // The content area has a fixed size, and the window is as large as menu bar and content area
    // need: it cannot be resized.
    objContent = new QWidget(this);
    objContent->setObjectName(QStringLiteral("WdwMainContent"));
    objContent->setFixedSize(kContentWidth, kContentHeight);
    setCentralWidget(objContent);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void WdwMain::CreateControls()
{
    CreateControls0();
    CreateControls1();
    CreateControls2();

    // The keyboard focus moves through the button, the profile list, the profile total and the
    // device fields row by row, left before right.
    const QList<QWidget*> clsFocusOrder = {
        pbtBackupFolder(),   cbbBackupProfile(), txfBackupProfileTotal(),
        txfDevice(),         txfDeviceName(),    txfSerialNo(),
        txfItunesVersion(),  txfIMEI(),          txfOSVersion(),
        txfICCID(),          txfPhoneNo(),       txfGUID(),
        txfBackupDateTime(), txfUUID(),          txfBackupStatus(),
    };
    // Each call puts one control directly after its predecessor, so the pairs must be linked from
    // first to last. The 15 controls take 14 calls, which is why the loop starts at 1.
    for (qsizetype i = 1; i < clsFocusOrder.size(); ++i) {
        setTabOrder(clsFocusOrder.at(i - 1), clsFocusOrder.at(i));
    }
}

void WdwMain::AddMenuHandlers()
{
    // Naming the window as the context ends the connection when the window is destroyed, so the
    // lambda cannot run on a dead object.
    connect(mniAbout(), &QAction::triggered, this, [this]() { _mniAbout_Action(); });
}

bool WdwMain::_mniAbout_Action()
{
    // The % operator joins the pieces into one string. Version numbers 1, 2 and 3 give "ver1.2.3"
    // with no space before the 1, and a carriage return starts the last line.
    const QString strText = QStringLiteral("Calvenor ver") % QString::number(App::MajorVersion()) %
                            QLatin1Char('.') % QString::number(App::MinorVersion()) %
                            QLatin1Char('.') % QString::number(App::BugVersion()) % QChar(13) %
                            QStringLiteral("Vornelle, ") % QLatin1String(kMakerAddress);
    Dialogs().ShowMessage(strText);
    return true;
}

// Uses the row of the drop-down list directly as an index into clsBackupProfile, so both must hold
// the profiles in the same order. The pointer leads into that list and must not be kept past a
// change to it.
const ClsBackupProfile* WdwMain::SelectedProfile() const
{
    const int intIndex = cbbBackupProfile()->currentIndex();
    // The index is -1 when nothing is selected. The upper check covers a drop-down list that has
    // more rows than there are profiles.
    if (intIndex < 0 || intIndex >= clsBackupProfile.size()) {
        return nullptr;
    }
    return &clsBackupProfile.at(intIndex);
}

QMenu* WdwMain::FileMenu() const
{
    return menuBar()->findChild<QMenu*>(QStringLiteral("FileMenu"));
}

QAction* WdwMain::mniAbout() const
{
    return menuBar()->findChild<QAction*>(QStringLiteral("mniAbout"));
}

QAction* WdwMain::UntitledSeparator() const
{
    return menuBar()->findChild<QAction*>(QStringLiteral("UntitledSeparator"));
}

QAction* WdwMain::FileQuit() const
{
    return menuBar()->findChild<QAction*>(QStringLiteral("FileQuit"));
}

// Enters a control under its name, which also becomes its Qt object name. The list keeps the order
// of creation, and the map serves the accessors.
void WdwMain::Register(QObject* objControl, const QString& strName)
{
    // A name can lead to one control only, so a repeated name stops a debug build here.
    Q_ASSERT(!clsControlsByName.contains(strName));
    objControl->setObjectName(strName);
    clsControlList.append(objControl);
    clsControlsByName.insert(strName, objControl);
}

template <class T>
T* WdwMain::Control(const QString& strName) const
{
    // Null results both from an unknown name and from a control of another kind. Debug builds stop
    // at the assertion; in a release build the caller receives the null pointer.
    T* objControl = qobject_cast<T*>(clsControlsByName.value(strName));
    Q_ASSERT(objControl != nullptr);
    return objControl;
}

// The frame is given in coordinates of the content area even when the label is placed inside
// another control, so positions can be read off one common grid.
Label* WdwMain::AddLabel(const QString& strName, const QRect& objFrame, const QString& strText,
                         const LabelLook& objLook, QWidget* objParent)
{
    QWidget* objHolder = objParent != nullptr ? objParent : objContent;
    auto* objLabel = new Label(objHolder);
    Register(objLabel, strName);

    // Shifts the frame into the holder's own coordinates. With a holder at (100, 50), a frame at
    // (110, 60) becomes (10, 10); for the content area itself the shift is zero. mapTo requires
    // the holder to be the content area or to lie within it.
    objLabel->setGeometry(objFrame.translated(-objHolder->mapTo(objContent, QPoint(0, 0))));
    // Font and palette are changed on copies of the current ones, so family, size and the other
    // colours stay as the style set them.
    QFont objFont = objLabel->font();
    objFont.setBold(objLook.blnBold);
    objFont.setUnderline(objLook.blnUnderline);
    objLabel->setFont(objFont);
    QPalette objPalette = objLabel->palette();
    objPalette.setColor(QPalette::WindowText, objLook.objColor);
    objLabel->setPalette(objPalette);
    objLabel->setAutoFillBackground(objLook.blnOpaque);
    // The look supplies the horizontal part. Wrapped text starts at the top edge, and a single
    // line is centred in its height.
    objLabel->setAlignment(objLook.intAlignment |
                           (objLook.blnMultiline ? Qt::AlignTop : Qt::AlignVCenter));
    objLabel->setWordWrap(objLook.blnMultiline);
    objLabel->setText(strText);
    // A child hidden explicitly stays hidden when the window is later shown.
    objLabel->setVisible(objLook.blnVisible);
    return objLabel;
}

TextField* WdwMain::AddTextField(const QString& strName, const QRect& objFrame,
                                 const QString& strText, const TextFieldLook& objLook)
{
    auto* objField = new TextField(objContent);
    Register(objField, strName);

    objField->setGeometry(objFrame);
    objField->setReadOnly(true);
    objField->setFrame(false);
    QFont objFont = objField->font();
    objFont.setBold(true);
    objFont.setUnderline(objLook.blnUnderline);
    objField->setFont(objFont);
    QPalette objPalette = objField->palette();
    objPalette.setColor(QPalette::Base, Qt::white);
    objPalette.setColor(QPalette::Text, objLook.objColor);
    objField->setPalette(objPalette);
    objField->setAlignment(objLook.intAlignment | Qt::AlignVCenter);
    // Strong focus admits both Tab and a click. A field without focus is passed over by Tab even
    // if it has a place in the focus order.
    objField->setFocusPolicy(objLook.blnTakesFocus ? Qt::StrongFocus : Qt::NoFocus);
    objField->setText(strText);
    // setText leaves the cursor at the end, which would scroll a long value so that its beginning
    // is out of sight.
    objField->setCursorPosition(0);
    objField->setVisible(objLook.blnVisible);
    return objField;
}

Line* WdwMain::AddLine(const QString& strName, const QPoint& objStart, const QPoint& objEnd)
{
    auto* objLine = new Line(objContent);
    Register(objLine, strName);
    // Also sets the widget's frame, so no separate geometry is needed.
    objLine->SetEndPoints(objStart, objEnd);
    objLine->SetLineColor(Qt::black);
    return objLine;
}

Canvas* WdwMain::AddSaveIcon(const QString& strName, const QPoint& objAt)
{
    auto* objCanvas = new Canvas(objContent);
    Register(objCanvas, strName);
    objCanvas->SetBackdrop(SaveIconPicture());
    // The canvas draws its picture unscaled from the top-left corner, so a smaller frame would cut
    // the 14 by 16 icon off.
    objCanvas->setGeometry(QRect(objAt, QSize(14, 16)));
    return objCanvas;
}

// The timer is a child of the window and not of the content area, and is deleted with it. It is
// only set up here: it does not run until started, and then fires every intPeriod milliseconds
// until stopped.
QTimer* WdwMain::AddTimer(const QString& strName, int intPeriod)
{
    auto* objTimer = new QTimer(this);
    Register(objTimer, strName);
    objTimer->setSingleShot(false);
    objTimer->setInterval(intPeriod);
    return objTimer;
}

// Accessors: each gives the window's control of its name as its kind.
#define CALVENOR_CONTROL(Kind, name)                 \
    Kind* WdwMain::name() const                      \
    {                                                \
        return Control<Kind>(QStringLiteral(#name)); \
    }

// The macro uses the name twice, as method and as lookup text: this line defines
// lblBackupProfile(), which returns Control<Label>("lblBackupProfile"). A new entry also needs its
// declaration in the class and a control registered under the same spelling and kind.
CALVENOR_CONTROL(Label, lblBackupProfile)
CALVENOR_CONTROL(QPushButton, pbtBackupFolder)
CALVENOR_CONTROL(ComboBox, cbbBackupProfile)
CALVENOR_CONTROL(Line, lneBackupProfile)
CALVENOR_CONTROL(Label, lblBackupProfileTotal)
CALVENOR_CONTROL(Label, lblBackupProfileNotes)
CALVENOR_CONTROL(Label, lblBackupInfo)
CALVENOR_CONTROL(Label, lblDeviceLabel)
CALVENOR_CONTROL(Label, lblPhoneNoLabel)
CALVENOR_CONTROL(Label, lblOSVersionLabel)
CALVENOR_CONTROL(Label, lblSerialNoLabel)
CALVENOR_CONTROL(Label, lblIMEILabel)
CALVENOR_CONTROL(Label, lblICCIDLabel)
CALVENOR_CONTROL(Label, lblGUIDLabel)
CALVENOR_CONTROL(Label, lblITunesVersionLabel)
CALVENOR_CONTROL(Label, lblBackupDateTimeLabel)
CALVENOR_CONTROL(Label, lblBackupStatusLabel)
CALVENOR_CONTROL(Label, lblUUIDLabel)
CALVENOR_CONTROL(TextField, txfBackupStatus)
CALVENOR_CONTROL(TextField, txfBackupDateTime)
CALVENOR_CONTROL(TextField, txfPhoneNo)
CALVENOR_CONTROL(TextField, txfOSVersion)
CALVENOR_CONTROL(TextField, txfItunesVersion)
CALVENOR_CONTROL(TextField, txfUUID)
CALVENOR_CONTROL(TextField, txfGUID)
CALVENOR_CONTROL(TextField, txfICCID)
CALVENOR_CONTROL(TextField, txfIMEI)
CALVENOR_CONTROL(TextField, txfSerialNo)
CALVENOR_CONTROL(TextField, txfDevice)
CALVENOR_CONTROL(TextField, txfBackupProfileTotal)
CALVENOR_CONTROL(Line, lneBackupProfile1)
CALVENOR_CONTROL(Label, lblBackupData)
CALVENOR_CONTROL(Label, lblBookmarksMapLabel)
CALVENOR_CONTROL(TextField, txfBookmarksMap)
CALVENOR_CONTROL(Label, lblBookmarksSafariLabel)
CALVENOR_CONTROL(Label, lblCalendarLabel)
CALVENOR_CONTROL(Label, lblCallHistoryLabel)
CALVENOR_CONTROL(Label, lblContactsLabel)
CALVENOR_CONTROL(Label, lblNotesLabel)
CALVENOR_CONTROL(Label, lblRecordingsLabel)
CALVENOR_CONTROL(Label, lblPhotosLabel)
CALVENOR_CONTROL(Label, lblVideosLabel)
CALVENOR_CONTROL(Label, lblSMSReceivedLabel)
CALVENOR_CONTROL(Label, lblMMSReceivedLabel)
CALVENOR_CONTROL(QProgressBar, pgbProgress)
CALVENOR_CONTROL(QTimer, tmrParseBackupFolder)
CALVENOR_CONTROL(TextField, txfDeviceName)
CALVENOR_CONTROL(Label, lblDeviceNameLabel)
CALVENOR_CONTROL(Label, lblItunesVersionIssue)
CALVENOR_CONTROL(Label, lblSMSSentLabel)
CALVENOR_CONTROL(Label, lblMMSSentLabel)
CALVENOR_CONTROL(Label, lblVideos)
CALVENOR_CONTROL(Label, lblPhotos)
CALVENOR_CONTROL(Label, lblMMSSent)
CALVENOR_CONTROL(Label, lblMMSReceived)
CALVENOR_CONTROL(Label, lblSMSSent)
CALVENOR_CONTROL(Label, lblSMSReceived)
CALVENOR_CONTROL(Label, lblRecordings)
CALVENOR_CONTROL(Label, lblNotes)
CALVENOR_CONTROL(Label, lblContacts)
CALVENOR_CONTROL(Label, lblCallHistory)
CALVENOR_CONTROL(Label, lblCalendar)
CALVENOR_CONTROL(Label, lblBookmarksSafari)
CALVENOR_CONTROL(Rectangle, rtgAppMessage)
CALVENOR_CONTROL(Label, lblAppMessage)
CALVENOR_CONTROL(Label, lblAppMessageAction)
CALVENOR_CONTROL(QTimer, tmrHideAppMessage)
CALVENOR_CONTROL(Canvas, cvsPhotos)
CALVENOR_CONTROL(Canvas, cvsVideos)
CALVENOR_CONTROL(Canvas, cvsSMSReceived)
CALVENOR_CONTROL(Canvas, cvsSMSSent)
CALVENOR_CONTROL(Canvas, cvsMMSReceived)
CALVENOR_CONTROL(Canvas, cvsMMSSent)
CALVENOR_CONTROL(Canvas, cvsBookmarksSafari)
CALVENOR_CONTROL(Canvas, cvsCalendar)
CALVENOR_CONTROL(Canvas, cvsCallHistory)
CALVENOR_CONTROL(Canvas, cvsContacts)
CALVENOR_CONTROL(Canvas, cvsNotes)
CALVENOR_CONTROL(Canvas, cvsRecordings)
CALVENOR_CONTROL(Label, lblIMessageReceivedLabel)
CALVENOR_CONTROL(Label, lblIMessageSentLabel)
CALVENOR_CONTROL(Label, lblIMessageSent)
CALVENOR_CONTROL(Label, lblIMessageReceived)
CALVENOR_CONTROL(Canvas, cvsIMessageReceived)
CALVENOR_CONTROL(Canvas, cvsIMessageSent)

#undef CALVENOR_CONTROL
