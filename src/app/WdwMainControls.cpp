// The controls of the main window, made in a fixed order: a control made later lies in front of
// an earlier one where they overlap (the progress bar over the upper line).
#include <QProgressBar>
#include <QPushButton>
#include <QRect>
#include <QScopeGuard>
#include <QTimer>

#include "app/WdwMain.h"

namespace {

// Colours of the texts and of the message banner.
const QColor kBlue(0x00, 0x00, 0xFF);
// Used only by the iTunes-version warning lblItunesVersionIssue.
const QColor kRed(0xFF, 0x00, 0x00);
const QColor kDarkBlue(0x00, 0x00, 0xA0);
// Text colour of the banner's message; its action label is blue like the other links.
const QColor kDarkGreen(0x00, 0x40, 0x00);
const QColor kBannerGrey(0xE0, 0xE0, 0xE0);

}  // namespace

// T is deduced from the control and from all three handlers, so they must agree: a Label given a
// Canvas handler does not compile. The template is defined in this source file, not in the header,
// so a call from another source file would need an explicit instantiation here to link. The
// lambdas capture the window and the member pointers by value, so the window must live as long as
// the control can raise pointer events.
template <class T>
void WdwMain::BindPointer(T* objControl, void (WdwMain::*fncEnter)(T*),
                          void (WdwMain::*fncExit)(T*),
                          bool (WdwMain::*fncDown)(T*, qint32, qint32))
{
    // The brackets around this->*fncEnter are required, because a call binds tighter than ->*. The
    // handler gets the sender that the control passes in, not a captured pointer.
    objControl->BindMouseEnter([this, fncEnter](T* objSender) { (this->*fncEnter)(objSender); });
    objControl->BindMouseExit([this, fncExit](T* objSender) { (this->*fncExit)(objSender); });
    // A click's export runs inside its handler; the count of running handlers holds back the
    // folder scan meanwhile (tmrParseBackupFolder_Action).
    objControl->BindMouseDown([this, fncDown](T* objSender, qint32 intX, qint32 intY) {
        // This is a count and not a flag because handlers can nest: an export that lets events run
        // may let a second click start inside the first. The count then goes 0, 1, 2, 1, 0, and a
        // flag would already be cleared when the inner handler returned.
        ++intClicksRunning;
        // The guard lowers the count on every way out, an exception included, and only after the
        // return expression below has been evaluated. It needs its name: an unnamed guard would be
        // destroyed at the end of this statement, before the handler ran.
        const auto objDone = qScopeGuard([this]() { --intClicksRunning; });
        // The handler's answer, whether it claims the press, goes back to the control unchanged.
        return (this->*fncDown)(objSender, intX, intY);
    });
}

// First of the three steps. objContent must exist before it runs, as the button and the box are
// parented to it here. The order of the calls is the order of Controls() and of the accessors in
// the header, and it also decides what lies in front, so a new control should not be slotted in
// just to tidy the list.
void WdwMain::CreateControls0()
{
    const LabelLook objPlain;
    // Only blnBold differs from the defaults of LabelLook: black, left-aligned, opaque, visible,
    // on a single line.
    const LabelLook objBold{.blnBold = true};

    AddLabel(QStringLiteral("lblBackupProfile"), QRect(20, 14, 256, 20),
             QStringLiteral("Select Backup Profile :"), objBold);

    auto* objButton = new QPushButton(objContent);
    Register(objButton, QStringLiteral("pbtBackupFolder"));
    // The right edge is 599 + 147 = 746, which leaves the same 20 pixels at the right of the 766
    // wide content area as the controls at x 20 leave at the left. The profile box and both lines
    // end at 746 too.
    objButton->setGeometry(599, 14, 147, 20);
    objButton->setText(QStringLiteral("Backup Folder..."));
    objButton->setAutoDefault(false);
    objButton->setDefault(false);
    // The window is the context object, so the connection ends when either the button or the
    // window is destroyed. The checked state that clicked() carries is dropped.
    connect(objButton, &QPushButton::clicked, this,
            [this, objButton]() { pbtBackupFolder_Action(objButton); });

    auto* objProfiles = new ComboBox(objContent);
    Register(objProfiles, QStringLiteral("cbbBackupProfile"));
    objProfiles->setGeometry(20, 46, 726, 20);
    objProfiles->setEditable(false);
    // This signal fires for changes made by code as well as by the user: the first row added to an
    // empty box moves the index from -1 to 0, and clearing the box moves it back to -1. Code that
    // fills the box must hold the signal back when the handler is not meant to run, as the header
    // promises for the folder scan.
    connect(objProfiles, &QComboBox::currentIndexChanged, this,
            [this, objProfiles]() { cbbBackupProfile_Change(objProfiles); });
    objProfiles->BindKeyDown([this](ComboBox* objSender, const QString& strKey) {
        return cbbBackupProfile_KeyDown(objSender, strKey);
    });

    AddLine(QStringLiteral("lneBackupProfile"), QPoint(20, 134), QPoint(746, 134));
    AddLabel(QStringLiteral("lblBackupProfileTotal"), QRect(20, 78, 139, 20),
             QStringLiteral("Total Backup Found :"), objPlain);
    AddLabel(QStringLiteral("lblBackupProfileNotes"), QRect(20, 102, 726, 20),
             QStringLiteral("(If your backups do not found, please click on \"Backup Folder...\" "
                            "button above to select correct backup folder.)"),
             {.blnMultiline = true});
    AddLabel(QStringLiteral("lblBackupInfo"), QRect(20, 146, 256, 20),
             QStringLiteral("Backup Information :"), objBold);

    // Captions of the device fields: the left column at x 20, the right one at x 451, a pixel
    // higher.
    AddLabel(QStringLiteral("lblDeviceLabel"), QRect(20, 178, 85, 20), QStringLiteral("Device :"),
             objPlain);
    // The captions are not made from top to bottom, so read the rows from the frames. The right
    // column has its rows at y 199, 221, 243, 265 and 287; its top row, y 177, is filled by
    // lblDeviceNameLabel in CreateControls1.
    AddLabel(QStringLiteral("lblPhoneNoLabel"), QRect(451, 243, 104, 20),
             QStringLiteral("Phone No. :"), objPlain);
    AddLabel(QStringLiteral("lblOSVersionLabel"), QRect(451, 221, 104, 20),
             QStringLiteral("OS Version :"), objPlain);
    AddLabel(QStringLiteral("lblSerialNoLabel"), QRect(20, 200, 85, 20),
             QStringLiteral("Serial No. :"), objPlain);
    AddLabel(QStringLiteral("lblIMEILabel"), QRect(20, 222, 85, 20), QStringLiteral("IMEI :"),
             objPlain);
    AddLabel(QStringLiteral("lblICCIDLabel"), QRect(20, 244, 85, 20), QStringLiteral("ICCID :"),
             objPlain);
    AddLabel(QStringLiteral("lblGUIDLabel"), QRect(20, 266, 85, 20), QStringLiteral("GUID :"),
             objPlain);
    AddLabel(QStringLiteral("lblITunesVersionLabel"), QRect(451, 199, 104, 20),
             QStringLiteral("iTunes Version :"), objPlain);
    AddLabel(QStringLiteral("lblBackupDateTimeLabel"), QRect(451, 265, 104, 20),
             QStringLiteral("Backup Time :"), objPlain);
    AddLabel(QStringLiteral("lblBackupStatusLabel"), QRect(451, 287, 104, 20),
             QStringLiteral("Backup Status :"), objPlain);
    AddLabel(QStringLiteral("lblUUIDLabel"), QRect(20, 288, 85, 20), QStringLiteral("UUID :"),
             objPlain);

    // The device fields show sample values until the first folder scan.
    AddTextField(QStringLiteral("txfBackupStatus"), QRect(559, 289, 187, 18),
                 QStringLiteral("Full, unencrypted"), {});
    // The fields of both columns share their rows, 22 pixels apart from y 179 to 289, while the
    // captions start a little higher: for the last row 288 at the left and 287 at the right. Move
    // a caption and its field together. The empty braces give the default TextFieldLook: black,
    // left-aligned, visible, taking the focus.
    AddTextField(QStringLiteral("txfBackupDateTime"), QRect(559, 267, 187, 18),
                 QStringLiteral("2012-01-15 10:30:00"), {});
    AddTextField(QStringLiteral("txfPhoneNo"), QRect(559, 245, 187, 18),
                 QStringLiteral("+15555550123"), {});
    AddTextField(QStringLiteral("txfOSVersion"), QRect(559, 223, 187, 18), QStringLiteral("5.1.1"),
                 {});
    AddTextField(QStringLiteral("txfItunesVersion"), QRect(559, 201, 187, 18),
                 QStringLiteral("10.5.3"), {});
    // The left fields run from x 121 to 441, which leaves 10 pixels before the right captions at
    // 451.
    AddTextField(QStringLiteral("txfUUID"), QRect(121, 289, 320, 18),
                 QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"), {});
    AddTextField(QStringLiteral("txfGUID"), QRect(121, 267, 320, 18),
                 QStringLiteral("3F2504E04F8911D39A0C0305E82C3301"), {});
    AddTextField(QStringLiteral("txfICCID"), QRect(121, 245, 320, 18),
                 QStringLiteral("8901260123456789012"), {});
    AddTextField(QStringLiteral("txfIMEI"), QRect(121, 223, 320, 18),
                 QStringLiteral("013412008765432"), {});
    AddTextField(QStringLiteral("txfSerialNo"), QRect(121, 201, 320, 18),
                 QStringLiteral("DX4K2Q7RFH1"), {});
}

// Second step, to be run after CreateControls0 and before CreateControls2. It completes the twelve
// device fields with txfDevice and txfDeviceName, then makes the data captions, the progress bar,
// the scan timer and half of the fourteen count labels.
void WdwMain::CreateControls1()
{
    const LabelLook objCaption;
    // The look of a link. Right alignment keeps the last digit beside the save icon however long
    // the number is: the label at x 679 ends at 679 + 50 = 729 and its icon starts at 732. The
    // other two columns keep the same gap of 3, from 470 to 473 and from 211 to 214. Designated
    // initialisers must follow the order in which LabelLook declares its fields.
    const LabelLook objCount{
        .objColor = kBlue, .blnBold = true, .blnUnderline = true, .intAlignment = Qt::AlignRight};

    AddTextField(QStringLiteral("txfDevice"), QRect(121, 179, 320, 18), QStringLiteral("iPhone 4S"),
                 {});
    // The field reaches from x 171 to 746, far wider than a number needs, because Event_Open also
    // puts its "not found" messages here.
    AddTextField(QStringLiteral("txfBackupProfileTotal"), QRect(171, 80, 575, 18),
                 QStringLiteral("10"), {});
    // Separates the device rows, whose lowest caption ends at y 308, from the data heading at 332,
    // with 12 pixels on either side.
    AddLine(QStringLiteral("lneBackupProfile1"), QPoint(20, 320), QPoint(746, 320));
    AddLabel(QStringLiteral("lblBackupData"), QRect(20, 332, 109, 20),
             QStringLiteral("Backup Data :"), {.blnBold = true});

    // The map-bookmarks row is never shown.
    AddLabel(QStringLiteral("lblBookmarksMapLabel"), QRect(538, 407, 129, 20),
             QStringLiteral("Bookmarks (Map) :"), {.blnVisible = false});
    // The pointer is kept because the handlers are bound by hand below: this field has an enter
    // and an exit handler but none for a press, and BindPointer demands all three.
    TextField* objMap = AddTextField(QStringLiteral("txfBookmarksMap"), QRect(679, 409, 50, 18),
                                     QStringLiteral("100"),
                                     {.objColor = kDarkBlue,
                                      .blnUnderline = true,
                                      .intAlignment = Qt::AlignRight,
                                      .blnVisible = false,
                                      .blnTakesFocus = false});
    objMap->BindMouseEnter([this](TextField* objSender) { txfBookmarksMap_MouseEnter(objSender); });
    objMap->BindMouseExit([this](TextField* objSender) { txfBookmarksMap_MouseExit(objSender); });

    // The data captions stand in three columns at x 20, 280 and 538. The left column steps evenly
    // by 22, but the middle one has its rows at y 364, 385, 407, 429, 452 and 474, so its
    // positions cannot be worked out from a fixed step.
    AddLabel(QStringLiteral("lblBookmarksSafariLabel"), QRect(20, 364, 129, 20),
             QStringLiteral("Bookmarks (Safari) :"), objCaption);
    AddLabel(QStringLiteral("lblCalendarLabel"), QRect(20, 386, 129, 20),
             QStringLiteral("Calendar :"), objCaption);
    AddLabel(QStringLiteral("lblCallHistoryLabel"), QRect(20, 408, 129, 20),
             QStringLiteral("Call History :"), objCaption);
    AddLabel(QStringLiteral("lblContactsLabel"), QRect(20, 430, 129, 20),
             QStringLiteral("Contacts :"), objCaption);
    AddLabel(QStringLiteral("lblNotesLabel"), QRect(20, 452, 129, 20), QStringLiteral("Notes :"),
             objCaption);
    AddLabel(QStringLiteral("lblRecordingsLabel"), QRect(20, 474, 129, 20),
             QStringLiteral("Recordings :"), objCaption);
    AddLabel(QStringLiteral("lblPhotosLabel"), QRect(538, 364, 129, 20), QStringLiteral("Photos :"),
             objCaption);
    AddLabel(QStringLiteral("lblVideosLabel"), QRect(538, 386, 129, 20), QStringLiteral("Videos :"),
             objCaption);
    AddLabel(QStringLiteral("lblSMSReceivedLabel"), QRect(280, 364, 129, 20),
             QStringLiteral("SMS (received) :"), objCaption);
    AddLabel(QStringLiteral("lblMMSReceivedLabel"), QRect(280, 407, 129, 20),
             QStringLiteral("MMS (received) :"), objCaption);

    // Made after lneBackupProfile, and so in front of it. The bar covers y 124 to 143 and hides
    // the line at 134 while it is shown; it fits between the notes, which end at 122, and the
    // heading at 146.
    auto* objProgress = new QProgressBar(objContent);
    Register(objProgress, QStringLiteral("pgbProgress"));
    objProgress->setGeometry(20, 124, 726, 20);
    // Progress is given on a scale of 0 to 100. QProgressBar ignores a value outside its range, so
    // a caller that passes 101 leaves the bar where it was.
    objProgress->setRange(0, 100);
    objProgress->setValue(0);
    objProgress->setTextVisible(false);
    // Without an explicit hide the bar would appear together with the window; fncProgressStart
    // shows it when work begins.
    objProgress->setVisible(false);

    // The timeout can arrive while a click's export lets events run. That is why its handler
    // depends on intClicksRunning, which BindPointer maintains.
    QTimer* objParseTimer = AddTimer(QStringLiteral("tmrParseBackupFolder"), 100);
    connect(objParseTimer, &QTimer::timeout, this,
            [this, objParseTimer]() { tmrParseBackupFolder_Action(objParseTimer); });

    // Top row of the right column, level with txfDevice. Being made this late does not settle its
    // place in the keyboard order, which CreateControls sets after the three steps.
    AddTextField(QStringLiteral("txfDeviceName"), QRect(559, 179, 187, 18),
                 QStringLiteral("Ana's iPhone"), {});
    AddLabel(QStringLiteral("lblDeviceNameLabel"), QRect(451, 177, 104, 20),
             QStringLiteral("Device Name :"), objCaption);
    // Hidden until fncParseBackupProfile decides whether the profile needs the warning. It shares
    // its row with lblBackupData, which ends at x 129, and is aligned to the right edge at 746.
    AddLabel(
        QStringLiteral("lblItunesVersionIssue"), QRect(167, 332, 579, 20),
        QStringLiteral("Photos & Videos required Backup Profile backed up by iTunes Version "
                       ">= 10.5.3"),
        {.objColor = kRed, .blnBold = true, .intAlignment = Qt::AlignRight, .blnVisible = false});
    AddLabel(QStringLiteral("lblSMSSentLabel"), QRect(280, 385, 129, 20),
             QStringLiteral("SMS (sent) :"), objCaption);
    AddLabel(QStringLiteral("lblMMSSentLabel"), QRect(280, 429, 129, 20),
             QStringLiteral("MMS (sent) :"), objCaption);

    const QString strDesignCount = QStringLiteral("100");
    // The control and its three handlers are matched by hand. The compiler rejects a handler for
    // another kind of control, but it would accept the handlers of lblPhotos on lblVideos, as both
    // are Labels. Check all four names when copying such a block.
    BindPointer(
        AddLabel(QStringLiteral("lblVideos"), QRect(679, 386, 50, 20), strDesignCount, objCount),
        &WdwMain::lblVideos_MouseEnter, &WdwMain::lblVideos_MouseExit,
        &WdwMain::lblVideos_MouseDown);
    BindPointer(
        AddLabel(QStringLiteral("lblPhotos"), QRect(679, 364, 50, 20), strDesignCount, objCount),
        &WdwMain::lblPhotos_MouseEnter, &WdwMain::lblPhotos_MouseExit,
        &WdwMain::lblPhotos_MouseDown);
    BindPointer(
        AddLabel(QStringLiteral("lblMMSSent"), QRect(420, 429, 50, 20), strDesignCount, objCount),
        &WdwMain::lblMMSSent_MouseEnter, &WdwMain::lblMMSSent_MouseExit,
        &WdwMain::lblMMSSent_MouseDown);
    BindPointer(AddLabel(QStringLiteral("lblMMSReceived"), QRect(420, 407, 50, 20), strDesignCount,
                         objCount),
                &WdwMain::lblMMSReceived_MouseEnter, &WdwMain::lblMMSReceived_MouseExit,
                &WdwMain::lblMMSReceived_MouseDown);
    BindPointer(
        AddLabel(QStringLiteral("lblSMSSent"), QRect(420, 385, 50, 20), strDesignCount, objCount),
        &WdwMain::lblSMSSent_MouseEnter, &WdwMain::lblSMSSent_MouseExit,
        &WdwMain::lblSMSSent_MouseDown);
    BindPointer(AddLabel(QStringLiteral("lblSMSReceived"), QRect(420, 364, 50, 20), strDesignCount,
                         objCount),
                &WdwMain::lblSMSReceived_MouseEnter, &WdwMain::lblSMSReceived_MouseExit,
                &WdwMain::lblSMSReceived_MouseDown);
    // The left column's counts go on in CreateControls2. The split between the two methods affects
    // nothing but the order, which runs on across it.
    BindPointer(AddLabel(QStringLiteral("lblRecordings"), QRect(161, 474, 50, 20), strDesignCount,
                         objCount),
                &WdwMain::lblRecordings_MouseEnter, &WdwMain::lblRecordings_MouseExit,
                &WdwMain::lblRecordings_MouseDown);
}

// Last step, so its controls lie in front of earlier ones where they overlap. It makes the other
// seven count labels, the message banner with its timer, and the save icons.
void WdwMain::CreateControls2()
{
    const LabelLook objCaption;
    // Must stay equal to objCount in CreateControls1, or the fourteen counts would no longer look
    // alike.
    const LabelLook objCount{
        .objColor = kBlue, .blnBold = true, .blnUnderline = true, .intAlignment = Qt::AlignRight};
    const QString strDesignCount = QStringLiteral("100");

    BindPointer(
        AddLabel(QStringLiteral("lblNotes"), QRect(161, 452, 50, 20), strDesignCount, objCount),
        &WdwMain::lblNotes_MouseEnter, &WdwMain::lblNotes_MouseExit, &WdwMain::lblNotes_MouseDown);
    BindPointer(
        AddLabel(QStringLiteral("lblContacts"), QRect(161, 429, 50, 20), strDesignCount, objCount),
        &WdwMain::lblContacts_MouseEnter, &WdwMain::lblContacts_MouseExit,
        &WdwMain::lblContacts_MouseDown);
    BindPointer(AddLabel(QStringLiteral("lblCallHistory"), QRect(161, 408, 50, 20), strDesignCount,
                         objCount),
                &WdwMain::lblCallHistory_MouseEnter, &WdwMain::lblCallHistory_MouseExit,
                &WdwMain::lblCallHistory_MouseDown);
    BindPointer(
        AddLabel(QStringLiteral("lblCalendar"), QRect(161, 386, 50, 20), strDesignCount, objCount),
        &WdwMain::lblCalendar_MouseEnter, &WdwMain::lblCalendar_MouseExit,
        &WdwMain::lblCalendar_MouseDown);
    BindPointer(AddLabel(QStringLiteral("lblBookmarksSafari"), QRect(161, 364, 50, 20),
                         strDesignCount, objCount),
                &WdwMain::lblBookmarksSafari_MouseEnter, &WdwMain::lblBookmarksSafari_MouseExit,
                &WdwMain::lblBookmarksSafari_MouseDown);

    // The message banner: a grey strip on the bottom edge; its two labels lie inside it and are
    // shown and hidden with it.
    auto* objBanner = new Rectangle(objContent);
    Register(objBanner, QStringLiteral("rtgAppMessage"));
    // The strip ends at 524 + 24 = 548, the full height of the content area.
    objBanner->setGeometry(50, 524, 601, 24);
    objBanner->SetFillColor(kBannerGrey);
    // Hiding the strip is enough. Its labels keep their default visible look, so they appear as
    // soon as the strip is shown and need no switching of their own.
    objBanner->setVisible(false);
    // The frame is in content-area coordinates although the parent is the banner: (61, 526) lies
    // at (11, 2) inside the strip, whose corner is (50, 524). The label is not opaque, so that the
    // grey shows behind the text.
    AddLabel(QStringLiteral("lblAppMessage"), QRect(61, 526, 426, 20),
             QStringLiteral("Photos extraction completed successfully."),
             {.objColor = kDarkGreen, .blnBold = true, .blnOpaque = false}, objBanner);
    // Bound through BindPointer like the counts, so a press here also raises intClicksRunning, and
    // a folder scan that comes due waits until the handler has returned.
    BindPointer(AddLabel(QStringLiteral("lblAppMessageAction"), QRect(493, 526, 144, 20),
                         QStringLiteral("Goto Folder"),
                         {.objColor = kBlue,
                          .blnBold = true,
                          .blnUnderline = true,
                          .intAlignment = Qt::AlignRight,
                          .blnOpaque = false},
                         objBanner),
                &WdwMain::lblAppMessageAction_MouseEnter, &WdwMain::lblAppMessageAction_MouseExit,
                &WdwMain::lblAppMessageAction_MouseDown);
    // A timer takes no place on the screen but does take one in Controls(), here between the
    // banner's action label and the first icon.
    QTimer* objHideTimer = AddTimer(QStringLiteral("tmrHideAppMessage"), 8000);
    connect(objHideTimer, &QTimer::timeout, this,
            [this, objHideTimer]() { tmrHideAppMessage_Action(objHideTimer); });

    // Each icon has handlers of its own, taking a Canvas, beside those of its count label. A
    // change in how a count reacts to the pointer must therefore be made for its icon as well.
    BindPointer(AddSaveIcon(QStringLiteral("cvsPhotos"), QPoint(732, 365)),
                &WdwMain::cvsPhotos_MouseEnter, &WdwMain::cvsPhotos_MouseExit,
                &WdwMain::cvsPhotos_MouseDown);
    // The press handlers of the Videos label and of this icon are not interchangeable: the header
    // describes lblVideos_MouseDown as the label's own export of the camera-roll videos.
    BindPointer(AddSaveIcon(QStringLiteral("cvsVideos"), QPoint(732, 387)),
                &WdwMain::cvsVideos_MouseEnter, &WdwMain::cvsVideos_MouseExit,
                &WdwMain::cvsVideos_MouseDown);
    // The middle column's icons follow its uneven rows, at y 365, 386, 409, 430, 454 and 476, so
    // each position is written out.
    BindPointer(AddSaveIcon(QStringLiteral("cvsSMSReceived"), QPoint(473, 365)),
                &WdwMain::cvsSMSReceived_MouseEnter, &WdwMain::cvsSMSReceived_MouseExit,
                &WdwMain::cvsSMSReceived_MouseDown);
    BindPointer(AddSaveIcon(QStringLiteral("cvsSMSSent"), QPoint(473, 386)),
                &WdwMain::cvsSMSSent_MouseEnter, &WdwMain::cvsSMSSent_MouseExit,
                &WdwMain::cvsSMSSent_MouseDown);
    BindPointer(AddSaveIcon(QStringLiteral("cvsMMSReceived"), QPoint(473, 409)),
                &WdwMain::cvsMMSReceived_MouseEnter, &WdwMain::cvsMMSReceived_MouseExit,
                &WdwMain::cvsMMSReceived_MouseDown);
    BindPointer(AddSaveIcon(QStringLiteral("cvsMMSSent"), QPoint(473, 430)),
                &WdwMain::cvsMMSSent_MouseEnter, &WdwMain::cvsMMSSent_MouseExit,
                &WdwMain::cvsMMSSent_MouseDown);
    // In the left column each icon lies one pixel below the top of its caption, from 365 beside
    // 364 down to 475 beside 474.
    BindPointer(AddSaveIcon(QStringLiteral("cvsBookmarksSafari"), QPoint(214, 365)),
                &WdwMain::cvsBookmarksSafari_MouseEnter, &WdwMain::cvsBookmarksSafari_MouseExit,
                &WdwMain::cvsBookmarksSafari_MouseDown);
    BindPointer(AddSaveIcon(QStringLiteral("cvsCalendar"), QPoint(214, 387)),
                &WdwMain::cvsCalendar_MouseEnter, &WdwMain::cvsCalendar_MouseExit,
                &WdwMain::cvsCalendar_MouseDown);
    BindPointer(AddSaveIcon(QStringLiteral("cvsCallHistory"), QPoint(214, 409)),
                &WdwMain::cvsCallHistory_MouseEnter, &WdwMain::cvsCallHistory_MouseExit,
                &WdwMain::cvsCallHistory_MouseDown);
    BindPointer(AddSaveIcon(QStringLiteral("cvsContacts"), QPoint(214, 431)),
                &WdwMain::cvsContacts_MouseEnter, &WdwMain::cvsContacts_MouseExit,
                &WdwMain::cvsContacts_MouseDown);
    BindPointer(AddSaveIcon(QStringLiteral("cvsNotes"), QPoint(214, 453)),
                &WdwMain::cvsNotes_MouseEnter, &WdwMain::cvsNotes_MouseExit,
                &WdwMain::cvsNotes_MouseDown);
    BindPointer(AddSaveIcon(QStringLiteral("cvsRecordings"), QPoint(214, 475)),
                &WdwMain::cvsRecordings_MouseEnter, &WdwMain::cvsRecordings_MouseExit,
                &WdwMain::cvsRecordings_MouseDown);

    // The iMessage rows are made last and stand at the end of Controls(), although on the screen
    // they are the two lowest rows of the middle column.
    AddLabel(QStringLiteral("lblIMessageReceivedLabel"), QRect(280, 452, 129, 20),
             QStringLiteral("iMessage (received) :"), objCaption);
    AddLabel(QStringLiteral("lblIMessageSentLabel"), QRect(280, 474, 129, 20),
             QStringLiteral("iMessage (sent) :"), objCaption);
    // fncProgressStart does not empty the two iMessage counts, so they keep their text during a
    // scan or a parse until fncParseBackupProfile writes the new numbers.
    BindPointer(AddLabel(QStringLiteral("lblIMessageSent"), QRect(420, 474, 50, 20), strDesignCount,
                         objCount),
                &WdwMain::lblIMessageSent_MouseEnter, &WdwMain::lblIMessageSent_MouseExit,
                &WdwMain::lblIMessageSent_MouseDown);
    BindPointer(AddLabel(QStringLiteral("lblIMessageReceived"), QRect(420, 452, 50, 20),
                         strDesignCount, objCount),
                &WdwMain::lblIMessageReceived_MouseEnter, &WdwMain::lblIMessageReceived_MouseExit,
                &WdwMain::lblIMessageReceived_MouseDown);
    // The icons are made received first, the labels above sent first. The accessors in the header
    // follow the same order, so swap neither pair alone.
    BindPointer(AddSaveIcon(QStringLiteral("cvsIMessageReceived"), QPoint(473, 454)),
                &WdwMain::cvsIMessageReceived_MouseEnter, &WdwMain::cvsIMessageReceived_MouseExit,
                &WdwMain::cvsIMessageReceived_MouseDown);
    // The last entry of Controls() and the fourteenth save icon, one for each count label.
    BindPointer(AddSaveIcon(QStringLiteral("cvsIMessageSent"), QPoint(473, 476)),
                &WdwMain::cvsIMessageSent_MouseEnter, &WdwMain::cvsIMessageSent_MouseExit,
                &WdwMain::cvsIMessageSent_MouseDown);
}
