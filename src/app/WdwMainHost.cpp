// The main window as the exports see it: the texts they read back, the progress bar, the message
// banner and the yield point of their loops.
#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressBar>
#include <QTimer>

#include "app/WdwMain.h"

namespace {

// How often an export's loop lets the application repaint and run its timers.
constexpr qint64 kYieldEveryMs = 50;

}  // namespace

// Gives a running export its view of the window: it reads the device name and counts from the
// controls, moves the bar, shows the banner at the end and calls Yield from its loops. The
// controls are the only store for these texts, so an export gets what is on screen.
QString WdwMain::DeviceName() const
{
    return txfDeviceName()->text();
}

// Returns the text and not a number: it can be "-" for a count that could not be made.
QString WdwMain::CountText(CountKind kind) const
{
    switch (kind) {
        case CountKind::Photos:
            return lblPhotos()->text();
        case CountKind::Videos:
            return lblVideos()->text();
        case CountKind::Recordings:
            return lblRecordings()->text();
        case CountKind::SMSReceived:
            return lblSMSReceived()->text();
        case CountKind::SMSSent:
            return lblSMSSent()->text();
        case CountKind::MMSReceived:
            return lblMMSReceived()->text();
        case CountKind::MMSSent:
            return lblMMSSent()->text();
        case CountKind::IMessageReceived:
            return lblIMessageReceived()->text();
        case CountKind::IMessageSent:
            return lblIMessageSent()->text();
        case CountKind::Contacts:
            return lblContacts()->text();
        case CountKind::Calendar:
            return lblCalendar()->text();
        case CountKind::CallHistory:
            return lblCallHistory()->text();
        case CountKind::Notes:
            return lblNotes()->text();
        case CountKind::BookmarksSafari:
            return lblBookmarksSafari()->text();
    }
    // Reached only by a value outside the listed kinds, which gives an empty text.
    return {};
}

void WdwMain::SetProgress(int intValue)
{
    QProgressBar* objBar = pgbProgress();
    // Repainting is slow, so repeated values are skipped: 1000 items mapped to 0 to 100 repaint
    // about 100 times. A hidden bar counts as changed, so it is drawn even at its old value.
    const bool blnChanged = objBar->isHidden() || objBar->value() != intValue;
    objBar->setVisible(true);
    if (blnChanged) {
        objBar->setValue(intValue);
        objBar->repaint();
    }
}

void WdwMain::HideProgress()
{
    pgbProgress()->setVisible(false);
}

void WdwMain::ShowBanner(const QString& strText, const QString& strAction, const FileItem& target)
{
    lblAppMessage()->setText(strText);
    lblAppMessageAction()->setText(strAction);
    fdiAppMessageFileFolder = target;
    rtgAppMessage()->setVisible(true);
    // Restarts a running timer, so a new banner gets its full time.
    tmrHideAppMessage()->start();
}

void WdwMain::Yield()
{
    // The timer is invalid until its first start, so the first call goes through at once; later,
    // 30 ms after the last yield returns and 60 ms does not.
    if (objLastYield.isValid() && objLastYield.elapsed() < kYieldEveryMs) {
        return;
    }
    // Clicks and keys stay queued, so none can start a second export inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    objLastYield.start();
}
