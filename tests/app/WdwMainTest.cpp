/*
 * Checks the main window and its menu bar by building a real WdwMain and comparing it with
 * expectations written out here. The table kControls is the reference for the layout test, which
 * walks it in step with Controls(); StyleOf and PointerEventsOf turn a row's role into the
 * colours, fonts and handlers to expect. The other tests cover start values, overlaps, tab order,
 * window size, profile selection, exports without a profile, and the File menu. Each test makes
 * its own window, and those that could open a dialog create a ScriptedDialogs first and then read
 * its Questions().
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <array>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "app/GeometryPrinters.h"
#include "app/MnbMain.h"
#include "app/WdwMain.h"
#include "platform/ScriptedDialogs.h"

namespace {

// How a control looks and which pointer events it reports, by role.
enum class Look {
    Heading,       // label: black, bold, left, opaque
    Caption,       // label: black, plain, left, opaque
    Notes,         // label: black, plain, left, opaque, several lines
    Count,         // label: blue, bold, underlined, right, opaque; enter, exit, down
    Warning,       // label: red, bold, right, opaque
    BannerText,    // label: dark green, bold, left, transparent
    BannerAction,  // label: blue, bold, underlined, right, transparent; enter, exit, down
    Field,         // text field: bold black on white, left, takes the focus
    MapField,      // text field: bold underlined dark blue, right, no focus; enter, exit
    Icon,          // canvas showing the save icon; enter, exit, down
    // Marks controls without a role-based style. The push button has checks of its own in the
    // layout test; the combo box, lines, bar and rectangle get just the checks common to all
    // widgets.
    Other,
};

// One expected control. The text has three cases, tried in this order: strText is compared
// exactly, otherwise strPattern must match the whole text, otherwise the text must be empty. A
// row's position matters too, since it is paired with the control at the same index of Controls().
struct ControlRow
{
    const char* strName;
    // Compared with the class name in Qt's meta-object, so the window's own classes appear as
    // "ComboBox" or "Label" and plain Qt ones with their Q prefix.
    const char* strKind;
    // Given as x, y, width, height. A QRect's right() and bottom() are inclusive, so {20, 134,
    // 726, 1} reaches from x 20 to x 745.
    QRect objFrame;  // content-area coordinates; none for timers
    const char* strText;
    const char* strPattern;  // a field's sample text, as a pattern (when strText is nullptr)
    // The control's own flag, not whether it can be seen. lblAppMessage has true here although
    // rtgAppMessage, its parent, starts hidden. The value is not read for timers.
    bool blnVisible;
    Look look;
};

// Every control of the main window, in the order in which the window makes them.
const ControlRow kControls[] = {
    {"lblBackupProfile",
     "Label",
     {20, 14, 256, 20},
     "Select Backup Profile :",
     nullptr,
     true,
     Look::Heading},
    {"pbtBackupFolder",
     "QPushButton",
     {599, 14, 147, 20},
     "Backup Folder...",
     nullptr,
     true,
     Look::Other},
    {"cbbBackupProfile", "ComboBox", {20, 46, 726, 20}, nullptr, nullptr, true, Look::Other},
    {"lneBackupProfile", "Line", {20, 134, 726, 1}, nullptr, nullptr, true, Look::Other},
    {"lblBackupProfileTotal",
     "Label",
     {20, 78, 139, 20},
     "Total Backup Found :",
     nullptr,
     true,
     Look::Caption},
    {"lblBackupProfileNotes",
     "Label",
     {20, 102, 726, 20},
     "(If your backups do not found, please click on \"Backup Folder...\" button above to select "
     "correct backup folder.)",
     nullptr,
     true,
     Look::Notes},
    {"lblBackupInfo",
     "Label",
     {20, 146, 256, 20},
     "Backup Information :",
     nullptr,
     true,
     Look::Heading},
    {"lblDeviceLabel", "Label", {20, 178, 85, 20}, "Device :", nullptr, true, Look::Caption},
    {"lblPhoneNoLabel", "Label", {451, 243, 104, 20}, "Phone No. :", nullptr, true, Look::Caption},
    {"lblOSVersionLabel",
     "Label",
     {451, 221, 104, 20},
     "OS Version :",
     nullptr,
     true,
     Look::Caption},
    {"lblSerialNoLabel", "Label", {20, 200, 85, 20}, "Serial No. :", nullptr, true, Look::Caption},
    {"lblIMEILabel", "Label", {20, 222, 85, 20}, "IMEI :", nullptr, true, Look::Caption},
    {"lblICCIDLabel", "Label", {20, 244, 85, 20}, "ICCID :", nullptr, true, Look::Caption},
    {"lblGUIDLabel", "Label", {20, 266, 85, 20}, "GUID :", nullptr, true, Look::Caption},
    {"lblITunesVersionLabel",
     "Label",
     {451, 199, 104, 20},
     "iTunes Version :",
     nullptr,
     true,
     Look::Caption},
    {"lblBackupDateTimeLabel",
     "Label",
     {451, 265, 104, 20},
     "Backup Time :",
     nullptr,
     true,
     Look::Caption},
    {"lblBackupStatusLabel",
     "Label",
     {451, 287, 104, 20},
     "Backup Status :",
     nullptr,
     true,
     Look::Caption},
    {"lblUUIDLabel", "Label", {20, 288, 85, 20}, "UUID :", nullptr, true, Look::Caption},
    {"txfBackupStatus",
     "TextField",
     {559, 289, 187, 18},
     nullptr,
     "(Full|Partial), (encrypted|unencrypted)",
     true,
     Look::Field},
    {"txfBackupDateTime",
     "TextField",
     {559, 267, 187, 18},
     nullptr,
     R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)",
     true,
     Look::Field},
    {"txfPhoneNo", "TextField", {559, 245, 187, 18}, nullptr, R"(\+\d{7,15})", true, Look::Field},
    {"txfOSVersion",
     "TextField",
     {559, 223, 187, 18},
     nullptr,
     R"(\d+\.\d+\.\d+)",
     true,
     Look::Field},
    {"txfItunesVersion",
     "TextField",
     {559, 201, 187, 18},
     nullptr,
     R"(\d+\.\d+\.\d+)",
     true,
     Look::Field},
    {"txfUUID",
     "TextField",
     {121, 289, 320, 18},
     nullptr,
     "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}",
     true,
     Look::Field},
    {"txfGUID", "TextField", {121, 267, 320, 18}, nullptr, "[0-9A-Fa-f]{32}", true, Look::Field},
    {"txfICCID", "TextField", {121, 245, 320, 18}, nullptr, R"(\d{19})", true, Look::Field},
    {"txfIMEI", "TextField", {121, 223, 320, 18}, nullptr, R"(\d{15})", true, Look::Field},
    {"txfSerialNo", "TextField", {121, 201, 320, 18}, nullptr, "[0-9A-Z]{11}", true, Look::Field},
    {"txfDevice", "TextField", {121, 179, 320, 18}, nullptr, ".+", true, Look::Field},
    {"txfBackupProfileTotal", "TextField", {171, 80, 575, 18}, "10", nullptr, true, Look::Field},
    {"lneBackupProfile1", "Line", {20, 320, 726, 1}, nullptr, nullptr, true, Look::Other},
    {"lblBackupData", "Label", {20, 332, 109, 20}, "Backup Data :", nullptr, true, Look::Heading},
    {"lblBookmarksMapLabel",
     "Label",
     {538, 407, 129, 20},
     "Bookmarks (Map) :",
     nullptr,
     false,
     Look::Caption},
    {"txfBookmarksMap", "TextField", {679, 409, 50, 18}, "100", nullptr, false, Look::MapField},
    {"lblBookmarksSafariLabel",
     "Label",
     {20, 364, 129, 20},
     "Bookmarks (Safari) :",
     nullptr,
     true,
     Look::Caption},
    {"lblCalendarLabel", "Label", {20, 386, 129, 20}, "Calendar :", nullptr, true, Look::Caption},
    {"lblCallHistoryLabel",
     "Label",
     {20, 408, 129, 20},
     "Call History :",
     nullptr,
     true,
     Look::Caption},
    {"lblContactsLabel", "Label", {20, 430, 129, 20}, "Contacts :", nullptr, true, Look::Caption},
    {"lblNotesLabel", "Label", {20, 452, 129, 20}, "Notes :", nullptr, true, Look::Caption},
    {"lblRecordingsLabel",
     "Label",
     {20, 474, 129, 20},
     "Recordings :",
     nullptr,
     true,
     Look::Caption},
    {"lblPhotosLabel", "Label", {538, 364, 129, 20}, "Photos :", nullptr, true, Look::Caption},
    {"lblVideosLabel", "Label", {538, 386, 129, 20}, "Videos :", nullptr, true, Look::Caption},
    {"lblSMSReceivedLabel",
     "Label",
     {280, 364, 129, 20},
     "SMS (received) :",
     nullptr,
     true,
     Look::Caption},
    {"lblMMSReceivedLabel",
     "Label",
     {280, 407, 129, 20},
     "MMS (received) :",
     nullptr,
     true,
     Look::Caption},
    {"pgbProgress", "QProgressBar", {20, 124, 726, 20}, nullptr, nullptr, false, Look::Other},
    {"tmrParseBackupFolder", "QTimer", {}, nullptr, nullptr, true, Look::Other},
    {"txfDeviceName", "TextField", {559, 179, 187, 18}, nullptr, ".+", true, Look::Field},
    {"lblDeviceNameLabel",
     "Label",
     {451, 177, 104, 20},
     "Device Name :",
     nullptr,
     true,
     Look::Caption},
    {"lblItunesVersionIssue",
     "Label",
     {167, 332, 579, 20},
     "Photos & Videos required Backup Profile backed up by iTunes Version >= 10.5.3",
     nullptr,
     false,
     Look::Warning},
    {"lblSMSSentLabel", "Label", {280, 385, 129, 20}, "SMS (sent) :", nullptr, true, Look::Caption},
    {"lblMMSSentLabel", "Label", {280, 429, 129, 20}, "MMS (sent) :", nullptr, true, Look::Caption},
    {"lblVideos", "Label", {679, 386, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblPhotos", "Label", {679, 364, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblMMSSent", "Label", {420, 429, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblMMSReceived", "Label", {420, 407, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblSMSSent", "Label", {420, 385, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblSMSReceived", "Label", {420, 364, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblRecordings", "Label", {161, 474, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblNotes", "Label", {161, 452, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblContacts", "Label", {161, 429, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblCallHistory", "Label", {161, 408, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblCalendar", "Label", {161, 386, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblBookmarksSafari", "Label", {161, 364, 50, 20}, "100", nullptr, true, Look::Count},
    {"rtgAppMessage", "Rectangle", {50, 524, 601, 24}, nullptr, nullptr, false, Look::Other},
    {"lblAppMessage",
     "Label",
     {61, 526, 426, 20},
     "Photos extraction completed successfully.",
     nullptr,
     true,
     Look::BannerText},
    {"lblAppMessageAction",
     "Label",
     {493, 526, 144, 20},
     "Goto Folder",
     nullptr,
     true,
     Look::BannerAction},
    {"tmrHideAppMessage", "QTimer", {}, nullptr, nullptr, true, Look::Other},
    {"cvsPhotos", "Canvas", {732, 365, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsVideos", "Canvas", {732, 387, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsSMSReceived", "Canvas", {473, 365, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsSMSSent", "Canvas", {473, 386, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsMMSReceived", "Canvas", {473, 409, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsMMSSent", "Canvas", {473, 430, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsBookmarksSafari", "Canvas", {214, 365, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsCalendar", "Canvas", {214, 387, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsCallHistory", "Canvas", {214, 409, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsContacts", "Canvas", {214, 431, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsNotes", "Canvas", {214, 453, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsRecordings", "Canvas", {214, 475, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"lblIMessageReceivedLabel",
     "Label",
     {280, 452, 129, 20},
     "iMessage (received) :",
     nullptr,
     true,
     Look::Caption},
    {"lblIMessageSentLabel",
     "Label",
     {280, 474, 129, 20},
     "iMessage (sent) :",
     nullptr,
     true,
     Look::Caption},
    {"lblIMessageSent", "Label", {420, 474, 50, 20}, "100", nullptr, true, Look::Count},
    {"lblIMessageReceived", "Label", {420, 452, 50, 20}, "100", nullptr, true, Look::Count},
    {"cvsIMessageReceived", "Canvas", {473, 454, 14, 16}, nullptr, nullptr, true, Look::Icon},
    {"cvsIMessageSent", "Canvas", {473, 476, 14, 16}, nullptr, nullptr, true, Look::Icon},
};

// Control names are plain ASCII, so Latin-1 converts them without loss.
QString Name(const ControlRow& row)
{
    return QString::fromLatin1(row.strName);
}

// The frame of a control in the coordinates of the window's content area.
QRect FrameInContent(const WdwMain& window, const QWidget* objWidget)
{
    // mapTo adds up the offsets of the parents in between, which geometry() would not.
    // lblAppMessage sits at (11, 2) inside the banner, the banner at (50, 524), and the result is
    // (61, 526), as its row says. The content area must be an ancestor of the widget.
    return QRect(objWidget->mapTo(window.centralWidget(), QPoint(0, 0)), objWidget->size());
}

// The appearance StyleOf expects for a role. Labels are checked against each member; for text
// fields the last two are not read.
struct LabelStyle
{
    // Looked up under WindowText for a label but under Text for a field, because Qt paints the two
    // from different palette roles.
    QColor objColor;
    bool blnBold;
    bool blnUnderline;
    // Holds the horizontal part alone; the test masks out the vertical flags before comparing.
    Qt::Alignment intAlignment;
    // Stands for autoFillBackground on a label. The two banner roles have false, so that the grey
    // of the strip shows through behind their text.
    bool blnOpaque;
    // Stands for word wrap, which just the Notes role turns on.
    bool blnMultiline;
};

// Translates a role into its expected style. Caption has no case of its own and is served by the
// default. Icon and Other land there too, but their result goes unused because no row with those
// roles is a label or a field. A new role without a case would therefore be checked as a caption.
LabelStyle StyleOf(Look look)
{
    const QColor black(0x00, 0x00, 0x00);
    const QColor blue(0x00, 0x00, 0xFF);
    switch (look) {
        case Look::Heading:
            return {black, true, false, Qt::AlignLeft, true, false};
        case Look::Notes:
            return {black, false, false, Qt::AlignLeft, true, true};
        case Look::Count:
            return {blue, true, true, Qt::AlignRight, true, false};
        case Look::Warning:
            return {QColor(0xFF, 0x00, 0x00), true, false, Qt::AlignRight, true, false};
        case Look::BannerText:
            return {QColor(0x00, 0x40, 0x00), true, false, Qt::AlignLeft, false, false};
        case Look::BannerAction:
            return {blue, true, true, Qt::AlignRight, false, false};
        case Look::MapField:
            return {QColor(0x00, 0x00, 0xA0), true, true, Qt::AlignRight, false, false};
        case Look::Field:
            return {black, true, false, Qt::AlignLeft, false, false};
        default:
            return {black, false, false, Qt::AlignLeft, true, false};
    }
}

// Which pointer handlers a look binds: enter, exit, down.
std::array<bool, 3> PointerEventsOf(Look look)
{
    // The three values keep the order of BoundEvents and BoundEnterExit, as the arrays are
    // compared element by element. Swapping two of them in one function alone would report the
    // wrong handler.
    switch (look) {
        case Look::Count:
        case Look::BannerAction:
        case Look::Icon:
            return {true, true, true};
        case Look::MapField:
            return {true, true, false};
        default:
            return {false, false, false};
    }
}

// Works for both Label and Canvas, whose Handlers() offer the same three members. Each cast
// reduces a handler to whether one is set, so the test learns that something is bound but not what
// it does.
template <class T>
std::array<bool, 3> BoundEvents(const T* objControl)
{
    const auto& handlers = objControl->Handlers();
    return {static_cast<bool>(handlers.fncMouseEnter), static_cast<bool>(handlers.fncMouseExit),
            static_cast<bool>(handlers.fncMouseDown)};
}

// Variant for text fields that looks at enter and exit alone. The third value is fixed at false to
// give the same array shape as PointerEventsOf, which expects false there for both field roles.
template <class T>
std::array<bool, 3> BoundEnterExit(const T* objControl)
{
    const auto& handlers = objControl->Handlers();
    return {static_cast<bool>(handlers.fncMouseEnter), static_cast<bool>(handlers.fncMouseExit),
            false};
}

// Pairs control i with row i, so the order of creation is part of what is tested. A control added
// in the middle needs its row at the same place, or the names from there on no longer agree.
TEST(WdwMain, MakesEveryControlInOrderWithItsNameKindFrameTextAndVisibility)
{
    WdwMain window;
    const QList<QObject*>& clsControls = window.Controls();
    // Has to stop the test on failure: the loop below runs over the controls and indexes kControls
    // with the same counter, which would leave the table if there were more controls than rows.
    ASSERT_EQ(clsControls.size(), static_cast<qsizetype>(std::size(kControls)));
    // Pins the number itself, so removing a control together with its row is still noticed.
    ASSERT_EQ(clsControls.size(), 85);

    // Family and size are compared with the application's font rather than with fixed values,
    // since they differ between platforms. Bold and underline come from the role instead.
    const QFont objSystemFont = QApplication::font();
    for (qsizetype i = 0; i < clsControls.size(); ++i) {
        const ControlRow& row = kControls[i];
        // Adds the control's name to each failure message inside this pass, which otherwise would
        // show just values.
        SCOPED_TRACE(row.strName);
        QObject* objControl = clsControls.at(i);
        EXPECT_EQ(objControl->objectName(), Name(row)) << "position " << i + 1;
        EXPECT_STREQ(objControl->metaObject()->className(), row.strKind);
        // The search goes down through nested children, so the two labels inside the banner are
        // found as well. A second object of the same name would give 2.
        EXPECT_EQ(window.findChildren<QObject*>(Name(row)).size(), 1) << "names are unique";

        // A QTimer is no widget and has no frame, font or text. The pass ends here because the
        // cast to QWidget below would yield null and abort the test.
        if (auto* objTimer = qobject_cast<QTimer*>(objControl)) {
            EXPECT_EQ(objTimer->parent(), &window);
            EXPECT_FALSE(objTimer->isActive()) << "timers are off until the window starts them";
            EXPECT_FALSE(objTimer->isSingleShot());
            continue;
        }
        auto* objWidget = qobject_cast<QWidget*>(objControl);
        // Aborts before the pointer is used in the checks that follow.
        ASSERT_NE(objWidget, nullptr);
        EXPECT_EQ(FrameInContent(window, objWidget), row.objFrame);
        EXPECT_EQ(!objWidget->isHidden(), row.blnVisible);
        EXPECT_TRUE(objWidget->isEnabled());
        EXPECT_FALSE(objWidget->font().italic());
        EXPECT_EQ(objWidget->font().family(), objSystemFont.family());
        EXPECT_EQ(objWidget->font().pointSizeF(), objSystemFont.pointSizeF());

        // Stays empty for kinds that none of the branches below read a text from, such as Line or
        // Canvas. Their rows have neither text nor pattern, so they end in the isEmpty check.
        QString strText;
        const LabelStyle style = StyleOf(row.look);
        // qobject_cast returns null for a foreign class, so the chain picks the branch by the real
        // type and not by strKind. The combo box, lines, progress bar and rectangle pass through
        // without entering one.
        if (auto* objLabel = qobject_cast<Label*>(objControl)) {
            strText = objLabel->text();
            // With plain text, Qt shows the characters of a label literally and does not try to
            // detect markup in them.
            EXPECT_EQ(objLabel->textFormat(), Qt::PlainText);
            EXPECT_EQ(objLabel->palette().color(QPalette::WindowText), style.objColor);
            EXPECT_EQ(objLabel->font().bold(), style.blnBold);
            EXPECT_EQ(objLabel->font().underline(), style.blnUnderline);
            // Without the mask, a label aligned left and centred vertically would differ from a
            // bare AlignLeft.
            EXPECT_EQ(objLabel->alignment() & Qt::AlignHorizontal_Mask, style.intAlignment);
            EXPECT_EQ(objLabel->autoFillBackground(), style.blnOpaque);
            EXPECT_EQ(objLabel->wordWrap(), style.blnMultiline);
            EXPECT_EQ(objLabel->focusPolicy(), Qt::NoFocus);
            EXPECT_EQ(BoundEvents(objLabel), PointerEventsOf(row.look));
        } else if (auto* objField = qobject_cast<TextField*>(objControl)) {
            strText = objField->text();
            EXPECT_TRUE(objField->isReadOnly());
            EXPECT_FALSE(objField->hasFrame());
            EXPECT_EQ(objField->palette().color(QPalette::Text), style.objColor);
            EXPECT_EQ(objField->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xFF));
            EXPECT_EQ(objField->font().bold(), style.blnBold);
            EXPECT_EQ(objField->font().underline(), style.blnUnderline);
            EXPECT_EQ(objField->alignment() & Qt::AlignHorizontal_Mask, style.intAlignment);
            // StrongFocus takes the focus by Tab and by click. MapField rows must refuse it, which
            // is one reason why txfBookmarksMap does not appear in the tab order test.
            EXPECT_EQ(objField->focusPolicy(),
                      row.look == Look::Field ? Qt::StrongFocus : Qt::NoFocus);
            EXPECT_EQ(BoundEnterExit(objField), PointerEventsOf(row.look));
        } else if (auto* objButton = qobject_cast<QPushButton*>(objControl)) {
            strText = objButton->text();
            EXPECT_FALSE(objButton->font().bold());
            EXPECT_FALSE(objButton->isDefault());
            EXPECT_FALSE(objButton->autoDefault());
        } else if (auto* objCanvas = qobject_cast<Canvas*>(objControl)) {
            EXPECT_EQ(objCanvas->focusPolicy(), Qt::NoFocus);
            EXPECT_FALSE(objCanvas->autoFillBackground()) << "a canvas is transparent";
            EXPECT_EQ(BoundEvents(objCanvas), PointerEventsOf(row.look));
        }
        // A row with both a text and a pattern would be judged by its text alone.
        if (row.strText != nullptr) {
            EXPECT_EQ(strText, QString::fromUtf8(row.strText));
        } else if (row.strPattern != nullptr) {
            // Anchoring makes the pattern cover the whole text; unanchored, sixteen digits would
            // satisfy \d{15}, as fifteen of them match. It also groups the pattern, so
            // alternatives at its top level would be anchored as a unit.
            const QRegularExpression pattern(
                QRegularExpression::anchoredPattern(QString::fromLatin1(row.strPattern)));
            EXPECT_TRUE(pattern.match(strText).hasMatch()) << strText.toStdString();
        } else {
            EXPECT_TRUE(strText.isEmpty());
        }
    }
}

// Tallies the controls by class without reading kControls. An edit that changes a control's class
// and its row alike passes the layout test but is caught here.
TEST(WdwMain, MakesEightyFiveControlsOfNineKinds)
{
    WdwMain window;
    std::map<std::string, int> clsKinds;
    for (const QObject* objControl : window.Controls()) {
        // A class met for the first time starts at zero, because operator[] creates the entry.
        ++clsKinds[objControl->metaObject()->className()];
    }
    // The sum is 49 + 14 + 14 + 2 + 2 + 1 + 1 + 1 + 1 = 85. Comparing whole maps also fails on a
    // tenth class or on one that is gone.
    const std::map<std::string, int> clsExpected = {
        {"Label", 49},      {"TextField", 14}, {"Canvas", 14},      {"Line", 2},      {"QTimer", 2},
        {"QPushButton", 1}, {"ComboBox", 1},   {"QProgressBar", 1}, {"Rectangle", 1},
    };
    EXPECT_EQ(clsKinds, clsExpected);
}

// Guards against accessors that return a neighbour. lblPhotos and lblPhotosLabel are both Labels,
// so mixing them up would compile and show just in the object name.
TEST(WdwMain, AccessorsGiveTheControlOfTheirName)
{
    WdwMain window;
    const std::pair<QObject*, const char*> cases[] = {
        {window.lblBackupProfile(), "lblBackupProfile"},
        {window.pbtBackupFolder(), "pbtBackupFolder"},
        {window.cbbBackupProfile(), "cbbBackupProfile"},
        {window.lneBackupProfile(), "lneBackupProfile"},
        {window.lneBackupProfile1(), "lneBackupProfile1"},
        {window.txfBackupProfileTotal(), "txfBackupProfileTotal"},
        {window.txfDeviceName(), "txfDeviceName"},
        {window.txfBackupStatus(), "txfBackupStatus"},
        {window.pgbProgress(), "pgbProgress"},
        {window.tmrParseBackupFolder(), "tmrParseBackupFolder"},
        {window.lblItunesVersionIssue(), "lblItunesVersionIssue"},
        {window.lblBookmarksMapLabel(), "lblBookmarksMapLabel"},
        {window.txfBookmarksMap(), "txfBookmarksMap"},
        {window.lblPhotos(), "lblPhotos"},
        {window.lblPhotosLabel(), "lblPhotosLabel"},
        {window.cvsPhotos(), "cvsPhotos"},
        {window.lblIMessageSent(), "lblIMessageSent"},
        {window.cvsIMessageSent(), "cvsIMessageSent"},
        {window.rtgAppMessage(), "rtgAppMessage"},
        {window.lblAppMessage(), "lblAppMessage"},
        {window.lblAppMessageAction(), "lblAppMessageAction"},
        {window.tmrHideAppMessage(), "tmrHideAppMessage"},
    };
    for (const auto& [objControl, strName] : cases) {
        SCOPED_TRACE(strName);
        // Stops at a null accessor, since the next line reads the name through the pointer.
        ASSERT_NE(objControl, nullptr);
        EXPECT_EQ(objControl->objectName(), QString::fromLatin1(strName));
    }
}

// Covers what the control table has no column for: ranges, intervals, end points and parents. The
// window is not shown here, which decides how visibility has to be asked for.
TEST(WdwMain, ControlsStartInTheirDesignState)
{
    WdwMain window;
    EXPECT_EQ(window.cbbBackupProfile()->count(), 0);
    // Minus one is Qt's index for no selection, and SelectedProfile() gives null in that state.
    EXPECT_EQ(window.cbbBackupProfile()->currentIndex(), -1) << "no row is selected";
    EXPECT_FALSE(window.cbbBackupProfile()->isEditable());
    EXPECT_EQ(window.pgbProgress()->minimum(), 0);
    EXPECT_EQ(window.pgbProgress()->maximum(), 100);
    EXPECT_EQ(window.pgbProgress()->value(), 0);
    // Intervals are in milliseconds, so these are a tenth of a second and eight seconds. The
    // layout test has the companion check that neither timer is running yet.
    EXPECT_EQ(window.tmrParseBackupFolder()->interval(), 100);
    EXPECT_EQ(window.tmrHideAppMessage()->interval(), 8000);

    // End points are not QRect edges: a line with x 20 and width 726 ends at 20 + 726 = 746,
    // whereas its right() is 745.
    EXPECT_EQ(window.lneBackupProfile()->StartPoint(), QPoint(20, 134));
    EXPECT_EQ(window.lneBackupProfile()->EndPoint(), QPoint(746, 134));
    EXPECT_EQ(window.lneBackupProfile1()->StartPoint(), QPoint(20, 320));
    EXPECT_EQ(window.lneBackupProfile1()->EndPoint(), QPoint(746, 320));

    // The banner: a grey strip holding its two labels, hidden with them.
    EXPECT_EQ(window.rtgAppMessage()->FillColor(), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(window.lblAppMessage()->parentWidget(), window.rtgAppMessage());
    EXPECT_EQ(window.lblAppMessageAction()->parentWidget(), window.rtgAppMessage());
    // isVisible() would be false for everything in an unshown window. isVisibleTo asks whether the
    // label would appear if the window did, and so takes the hidden banner in between into
    // account.
    EXPECT_FALSE(window.lblAppMessage()->isVisibleTo(&window));
    EXPECT_FALSE(window.lblAppMessageAction()->isVisibleTo(&window));
    // Showing the banner is enough to bring both labels up, as they have no hidden flag of their
    // own. Code that reveals the banner need not touch them.
    window.rtgAppMessage()->setVisible(true);
    EXPECT_TRUE(window.lblAppMessage()->isVisibleTo(&window));
    EXPECT_TRUE(window.lblAppMessageAction()->isVisibleTo(&window));

    EXPECT_TRUE(window.cbbBackupProfile()->KeyDownBound());
}

// Tells one shared picture from equal copies by the cache key. Qt's implicitly shared images keep
// their key when copied, while loading the same picture again gives a new one.
TEST(WdwMain, SaveIconsShareOnePicture)
{
    WdwMain window;
    std::set<qint64> clsPictures;
    for (QObject* objControl : window.Controls()) {
        if (auto* objCanvas = qobject_cast<Canvas*>(objControl)) {
            SCOPED_TRACE(objCanvas->objectName().toStdString());
            // A null picture must be ruled out first, or canvases without an icon could also agree
            // on a single key.
            ASSERT_FALSE(objCanvas->Backdrop().isNull());
            // Equals the size of the icon frames in kControls, so the picture fits without
            // scaling.
            EXPECT_EQ(objCanvas->Backdrop().size(), QSize(14, 16));
            clsPictures.insert(objCanvas->Backdrop().cacheKey());
        }
    }
    // A count of one also fails if the loop met no canvas at all, when the set would be empty.
    EXPECT_EQ(clsPictures.size(), 1U);
}

// Two controls of the content area overlap only where the layout means them to: the progress bar
// covers the upper line, and lies in front of it. The banner's labels lie inside the banner.
TEST(WdwMain, ControlsOverlapOnlyWhereMeant)
{
    WdwMain window;
    QList<QWidget*> clsWidgets;
    for (QObject* objControl : window.Controls()) {
        auto* objWidget = qobject_cast<QWidget*>(objControl);
        // Keeps direct children of the content area, as geometry() is relative to the parent and
        // comparable among siblings alone. The banner's labels drop out here and are checked at
        // the end; timers drop out because the cast gives null.
        if (objWidget != nullptr && objWidget->parentWidget() == window.centralWidget()) {
            clsWidgets.append(objWidget);
        }
    }
    std::set<std::pair<QString, QString>> clsOverlaps;
    for (qsizetype i = 0; i < clsWidgets.size(); ++i) {
        // Starting at i + 1 visits each pair once and skips a widget paired with itself. It also
        // fixes the order in a pair: the control made earlier comes first, hence line before bar
        // in the expected set.
        for (qsizetype k = i + 1; k < clsWidgets.size(); ++k) {
            // Hidden controls count as well. The progress bar starts hidden, covers y 124 to 143
            // and so meets the line at y 134.
            if (clsWidgets[i]->geometry().intersects(clsWidgets[k]->geometry())) {
                clsOverlaps.insert({clsWidgets[i]->objectName(), clsWidgets[k]->objectName()});
            }
        }
    }
    const std::set<std::pair<QString, QString>> clsExpected = {
        {QStringLiteral("lneBackupProfile"), QStringLiteral("pgbProgress")}};
    EXPECT_EQ(clsOverlaps, clsExpected);

    // Qt keeps sibling widgets in stacking order in children(), with later ones drawn on top, so
    // the greater index is the one in front.
    const QObjectList& clsStack = window.centralWidget()->children();
    EXPECT_LT(clsStack.indexOf(window.lneBackupProfile()), clsStack.indexOf(window.pgbProgress()))
        << "the bar is drawn in front of the line";
    EXPECT_TRUE(window.pgbProgress()->geometry().contains(window.lneBackupProfile()->geometry()))
        << "and covers it wholly";
    // Both lines end where the profile list, the total and the right-hand fields end.
    for (const Line* objLine : {window.lneBackupProfile(), window.lneBackupProfile1()}) {
        // The inclusive edges meet at 745: 20 + 726 - 1 for the line and the list, 559 + 187 - 1
        // for the field.
        EXPECT_EQ(objLine->geometry().right(), window.cbbBackupProfile()->geometry().right());
        EXPECT_EQ(objLine->geometry().right(), window.txfBackupStatus()->geometry().right());
    }

    const QRect objBanner = window.rtgAppMessage()->geometry();
    // Uses FrameInContent because the labels' own geometry is relative to the banner, while
    // objBanner is in content coordinates.
    EXPECT_TRUE(objBanner.contains(FrameInContent(window, window.lblAppMessage())));
    EXPECT_TRUE(objBanner.contains(FrameInContent(window, window.lblAppMessageAction())));
    // The banner ends at 524 + 24 - 1 = 547, the last pixel row of a content area 548 high.
    EXPECT_EQ(objBanner.bottom(), window.centralWidget()->height() - 1)
        << "the banner sits on the bottom edge";
}

// Follows the focus through one full round. The expected order is that of the rows on screen, left
// before right, and differs from the order of creation: txfBackupStatus is made before the other
// device fields but is visited last.
TEST(WdwMain, TabVisitsButtonListTotalAndDeviceFieldsRowByRow)
{
    WdwMain window;
    // Focus belongs to the active window, so the window is shown and activated and pending events
    // are handled before setFocus. Otherwise focusWidget() might still be null.
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    window.pbtBackupFolder()->setFocus(Qt::OtherFocusReason);
    // Gives the round a known start and makes sure there is a focus widget to send the first key
    // to.
    ASSERT_EQ(QApplication::focusWidget(), window.pbtBackupFolder());

    QStringList clsVisited;
    // Fourteen presses reach the other stops, and the fifteenth shows that the order wraps round
    // to the button.
    for (int i = 0; i < 15; ++i) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The receiver is looked up anew in each pass, since the previous Tab has moved the focus.
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        clsVisited.append(QApplication::focusWidget()->objectName());
    }
    const QStringList clsExpected = {
        QStringLiteral("cbbBackupProfile"), QStringLiteral("txfBackupProfileTotal"),
        QStringLiteral("txfDevice"),        QStringLiteral("txfDeviceName"),
        QStringLiteral("txfSerialNo"),      QStringLiteral("txfItunesVersion"),
        QStringLiteral("txfIMEI"),          QStringLiteral("txfOSVersion"),
        QStringLiteral("txfICCID"),         QStringLiteral("txfPhoneNo"),
        QStringLiteral("txfGUID"),          QStringLiteral("txfBackupDateTime"),
        QStringLiteral("txfUUID"),          QStringLiteral("txfBackupStatus"),
        QStringLiteral("pbtBackupFolder"),
    };
    EXPECT_EQ(clsVisited, clsExpected);

    // The fields take the focus but no typing.
    const QString strBefore = window.txfDevice()->text();
    // The round above left the focus on the button. The field gets it back so that the key arrives
    // as real typing would.
    window.txfDevice()->setFocus(Qt::OtherFocusReason);
    // Carries the text "x" because a line edit inserts an event's text, not its key code. A field
    // that was not read-only would change here.
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(window.txfDevice(), &key);
    EXPECT_EQ(window.txfDevice()->text(), strBefore);
}

// Checks the fixed size in two ways, by the limits and by trying to resize in both directions.
TEST(WdwMain, IsAFixedSizeWindowTitledCalvenorWithoutMaximiseButton)
{
    WdwMain window;
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Calvenor"));
    // The width of 766 leaves 20 pixels beyond the right end of the lines at 746, the same margin
    // as on the left.
    EXPECT_EQ(window.centralWidget()->size(), QSize(766, 548));
    // The height check below depends on this: a native menu bar would lie outside the window and
    // add nothing to its height.
    EXPECT_FALSE(window.menuBar()->isNativeMenuBar()) << "the menu bar sits inside the window";
    EXPECT_EQ(window.height(), window.menuBar()->height() + 548);
    // Equal limits are what fixes the size. A minimum alone would still let the window grow, and a
    // maximum alone would let it shrink.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    const QSize objSize = window.size();
    // One attempt above the size and one below it, each followed by event handling so that a late
    // layout pass could not go unnoticed.
    window.resize(1200, 900);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), objSize);
    window.resize(300, 200);
    QApplication::processEvents();
    EXPECT_EQ(window.size(), objSize);
    EXPECT_EQ(window.centralWidget()->size(), QSize(766, 548));

    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    // This hint concerns the full-screen button that macOS puts on title bars, which is separate
    // from maximising.
    EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
    EXPECT_FALSE(window.isFullScreen());
}

// Sets the baseline for the tests below: the lists are filled from outside, so a new window has to
// start with nothing in them and nothing selected.
TEST(WdwMain, StartsWithoutProfilesManifestOrBannerTarget)
{
    WdwMain window;
    EXPECT_TRUE(window.clsBackupProfile.isEmpty());
    EXPECT_TRUE(window.clsMbdb.clsData.isEmpty());
    EXPECT_EQ(window.SelectedProfile(), nullptr);
}

// SelectedProfile() links two lists that can differ in length, the rows of the combo box and
// clsBackupProfile, by the same index. The cases vary both lengths and the selection separately.
TEST(WdwMain, SelectedProfileFollowsTheSelectedRowWhileItHasAProfile)
{
    struct Case
    {
        const char* strWhat;
        int intProfiles;
        int intRows;
        int intSelect;
        int intExpected;  // index of the profile, -1 for none
    };

    // In "a row without a profile", row 1 is selected but one profile exists, so index 1 lies past
    // the end and null is expected. With two profiles the same selection gives the second.
    const Case cases[] = {
        {"nothing listed", 0, 0, -1, -1},
        {"first of two", 2, 2, 0, 0},
        {"second of two", 2, 2, 1, 1},
        {"rows but none selected", 2, 2, -1, -1},
        {"a row without a profile", 1, 2, 1, -1},
        {"a row but no profiles", 0, 1, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strWhat);
        // A new window for each case, so rows and profiles do not pile up from one to the next.
        WdwMain window;
        for (int i = 0; i < c.intProfiles; ++i) {
            // The index goes into the path, which lets the check below tell from strPath() alone
            // which profile came back.
            window.clsBackupProfile.append(ClsBackupProfile(QStringLiteral("Profile %1").arg(i),
                                                            QStringLiteral("/backups/%1/").arg(i)));
        }
        for (int i = 0; i < c.intRows; ++i) {
            window.cbbBackupProfile()->addItem(QStringLiteral("Profile %1").arg(i));
        }
        // Needed even for -1: a Qt combo box selects its first row by itself once one is added, so
        // "rows but none selected" has to be set up explicitly.
        window.cbbBackupProfile()->setCurrentIndex(c.intSelect);
        const ClsBackupProfile* objProfile = window.SelectedProfile();
        if (c.intExpected < 0) {
            EXPECT_EQ(objProfile, nullptr);
        } else {
            // Must abort on null, because the next line reads through the pointer.
            ASSERT_NE(objProfile, nullptr);
            EXPECT_EQ(objProfile->strPath(), QStringLiteral("/backups/%1/").arg(c.intExpected));
        }
    }
}

// An export started while no profile is selected ends at once: no question, no progress bar, no
// banner.
TEST(WdwMain, ExportsWithoutASelectedProfileDoNothingAndShowNothing)
{
    using Export = void (WdwMain::*)();
    // Pointers to member functions let one loop run the exports. lblVideos_MouseDown takes a
    // control and two numbers and returns a bool, so it does not fit the type; its null entry
    // makes the loop call it by name.
    const std::pair<const char*, Export> clsExports[] = {
        {"fncSavePhotos", &WdwMain::fncSavePhotos},
        {"fncSaveVideos", &WdwMain::fncSaveVideos},
        {"fncSaveRecordings", &WdwMain::fncSaveRecordings},
        {"fncSaveSMSReceived", &WdwMain::fncSaveSMSReceived},
        {"fncSaveSMSSent", &WdwMain::fncSaveSMSSent},
        {"fncSaveMMSReceived", &WdwMain::fncSaveMMSReceived},
        {"fncSaveMMSSent", &WdwMain::fncSaveMMSSent},
        {"fncSaveIMessageReceived", &WdwMain::fncSaveIMessageReceived},
        {"fncSaveIMessageSent", &WdwMain::fncSaveIMessageSent},
        {"fncSaveContacts", &WdwMain::fncSaveContacts},
        {"fncSaveCalendar", &WdwMain::fncSaveCalendar},
        {"fncSaveCallHistory", &WdwMain::fncSaveCallHistory},
        {"fncSaveNotes", &WdwMain::fncSaveNotes},
        {"fncSaveBookmarksSafari", &WdwMain::fncSaveBookmarksSafari},
        {"lblVideos_MouseDown", nullptr},
    };
    // No rows at all, and a selected row that has no profile behind it.
    for (const bool blnStrayRow : {false, true}) {
        for (const auto& [strName, fncExport] : clsExports) {
            SCOPED_TRACE(strName);
            SCOPED_TRACE(blnStrayRow ? "stray row" : "no rows");
            // Created before the window and therefore destroyed after it, so it outlasts the code
            // that might ask. Both are new in each pass, which keeps the list of questions from
            // carrying over.
            ScriptedDialogs dialogs;
            // Answers are lined up for a folder and a menu question although none should be used.
            // What counts is that Questions() is still empty afterwards.
            dialogs.AnswerFolder(QStringLiteral("/tmp"));
            dialogs.AnswerMenu(QStringLiteral("CSV"));
            WdwMain window;
            // The row is selected while clsBackupProfile stays empty, so SelectedProfile() gives
            // null here just as it does without rows.
            if (blnStrayRow) {
                window.cbbBackupProfile()->addItem(QStringLiteral("gone"));
                window.cbbBackupProfile()->setCurrentIndex(0);
            }
            if (fncExport != nullptr) {
                (window.*fncExport)();
            } else {
                EXPECT_FALSE(window.lblVideos_MouseDown(window.lblVideos(), 3, 4));
            }
            EXPECT_TRUE(dialogs.Questions().isEmpty());
            // isHidden() reads the control's own flag. The window is not shown, so isVisible()
            // would be false whatever the export did.
            EXPECT_TRUE(window.pgbProgress()->isHidden());
            EXPECT_TRUE(window.rtgAppMessage()->isHidden());
            EXPECT_FALSE(window.tmrHideAppMessage()->isActive());
            // This is the starting text from kControls, so an export that wrote a different
            // message would be noticed even with the banner hidden.
            EXPECT_EQ(window.lblAppMessage()->text(),
                      QStringLiteral("Photos extraction completed successfully."));
        }
    }
}

// Checks entries by identity as well as by text, so the accessors are known to return the very
// actions that sit in the menu.
TEST(MnbMain, FileMenuHoldsAboutASeparatorAndQuit)
{
    WdwMain window;
    EXPECT_EQ(window.menuBar(), MnbMain::Instance()) << "one menu bar for application and window";

    const QList<QAction*> clsMenus = window.menuBar()->actions();
    // Sizes are asserted before indexing, here and for the items below, because a short list would
    // be read past its end.
    ASSERT_EQ(clsMenus.size(), 1);
    EXPECT_EQ(clsMenus[0]->text(), QStringLiteral("&File"));
    ASSERT_NE(window.FileMenu(), nullptr);
    // A menu is represented in the menu bar by its menuAction(), which is what actions() lists.
    EXPECT_EQ(clsMenus[0], window.FileMenu()->menuAction());

    const QList<QAction*> clsItems = window.FileMenu()->actions();
    ASSERT_EQ(clsItems.size(), 3);
    EXPECT_EQ(clsItems[0], window.mniAbout());
    EXPECT_EQ(clsItems[0]->text(), QStringLiteral("About"));
    EXPECT_TRUE(clsItems[0]->shortcut().isEmpty());
    EXPECT_EQ(clsItems[1], window.UntitledSeparator());
    EXPECT_TRUE(clsItems[1]->isSeparator());
    EXPECT_EQ(clsItems[2], window.FileQuit());
    EXPECT_EQ(clsItems[2]->text(), QStringLiteral("&Quit"));
    // Compared with Qt's own list for the platform instead of a fixed key, as the usual keys for
    // Quit differ between systems and there may be several or none.
    EXPECT_EQ(clsItems[2]->shortcuts(), QKeySequence::keyBindings(QKeySequence::Quit));
    // On macOS, Qt uses the role to move the entry into the application menu.
    EXPECT_EQ(clsItems[2]->menuRole(), QAction::QuitRole);
    for (const QAction* objItem : clsItems) {
        EXPECT_TRUE(objItem->isEnabled());
        EXPECT_TRUE(objItem->isVisible());
    }
}

// Reaches the About message twice, through the menu item and by calling its handler directly.
// Questions() holds plain messages too, not just things that need an answer.
TEST(MnbMain, AboutShowsNameVersionAndMaker)
{
    ScriptedDialogs dialogs;
    WdwMain window;
    window.mniAbout()->trigger();
    // Aborts unless exactly one entry exists, since the lines below read element 0.
    ASSERT_EQ(dialogs.Questions().size(), 1);
    EXPECT_EQ(dialogs.Questions()[0].kind, ScriptedDialogs::Question::Kind::Message);
    // The version of the build, every number written, joined by "."; a carriage return between
    // the two lines.
    EXPECT_EQ(dialogs.Questions()[0].strText,
              QStringLiteral("Calvenor ver" CALVENOR_TEST_PROJECT_VERSION
                             "\rVornelle, https://www.example.com/calvenor"));
    // The direct call returns true and adds a second entry, so the size goes from 1 to 2.
    EXPECT_TRUE(window._mniAbout_Action());
    EXPECT_EQ(dialogs.Questions().size(), 2);
}

// Runs the real event loop and judges Quit by the exit code: 0 if the action ended it, 2 if the
// fallback timer did.
TEST(MnbMain, QuitEndsTheEventLoopWithoutAQuestion)
{
    ScriptedDialogs dialogs;
    WdwMain window;
    window.show();
    // Delivered once exec() is running. Triggering the action directly here would come too early,
    // as there would be no loop yet to end.
    QTimer::singleShot(0, window.FileQuit(), &QAction::trigger);
    // Should Quit fail to end the loop, this ends it with another code instead of hanging.
    QTimer::singleShot(10000, []() { QCoreApplication::exit(2); });
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(dialogs.Questions().isEmpty());
}

}  // namespace
