// The event handlers of the main window's controls. Until the window's behaviour is added, they
// do nothing: a press is left unclaimed and a key goes on to the profile list.
#include <QPushButton>
#include <QTimer>

#include "app/WdwMain.h"

void WdwMain::pbtBackupFolder_Action(QPushButton*) {}

void WdwMain::cbbBackupProfile_Change(ComboBox*) {}

bool WdwMain::cbbBackupProfile_KeyDown(ComboBox*, const QString&)
{
    return false;
}

void WdwMain::tmrParseBackupFolder_Action(QTimer*) {}

void WdwMain::tmrHideAppMessage_Action(QTimer*) {}

void WdwMain::lblPhotos_MouseEnter(Label*) {}

void WdwMain::lblPhotos_MouseExit(Label*) {}

bool WdwMain::lblPhotos_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsPhotos_MouseEnter(Canvas*) {}

void WdwMain::cvsPhotos_MouseExit(Canvas*) {}

bool WdwMain::cvsPhotos_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblVideos_MouseEnter(Label*) {}

void WdwMain::lblVideos_MouseExit(Label*) {}

void WdwMain::cvsVideos_MouseEnter(Canvas*) {}

void WdwMain::cvsVideos_MouseExit(Canvas*) {}

bool WdwMain::cvsVideos_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblRecordings_MouseEnter(Label*) {}

void WdwMain::lblRecordings_MouseExit(Label*) {}

bool WdwMain::lblRecordings_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsRecordings_MouseEnter(Canvas*) {}

void WdwMain::cvsRecordings_MouseExit(Canvas*) {}

bool WdwMain::cvsRecordings_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblSMSReceived_MouseEnter(Label*) {}

void WdwMain::lblSMSReceived_MouseExit(Label*) {}

bool WdwMain::lblSMSReceived_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsSMSReceived_MouseEnter(Canvas*) {}

void WdwMain::cvsSMSReceived_MouseExit(Canvas*) {}

bool WdwMain::cvsSMSReceived_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblSMSSent_MouseEnter(Label*) {}

void WdwMain::lblSMSSent_MouseExit(Label*) {}

bool WdwMain::lblSMSSent_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsSMSSent_MouseEnter(Canvas*) {}

void WdwMain::cvsSMSSent_MouseExit(Canvas*) {}

bool WdwMain::cvsSMSSent_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblMMSReceived_MouseEnter(Label*) {}

void WdwMain::lblMMSReceived_MouseExit(Label*) {}

bool WdwMain::lblMMSReceived_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsMMSReceived_MouseEnter(Canvas*) {}

void WdwMain::cvsMMSReceived_MouseExit(Canvas*) {}

bool WdwMain::cvsMMSReceived_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblMMSSent_MouseEnter(Label*) {}

void WdwMain::lblMMSSent_MouseExit(Label*) {}

bool WdwMain::lblMMSSent_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsMMSSent_MouseEnter(Canvas*) {}

void WdwMain::cvsMMSSent_MouseExit(Canvas*) {}

bool WdwMain::cvsMMSSent_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblIMessageReceived_MouseEnter(Label*) {}

void WdwMain::lblIMessageReceived_MouseExit(Label*) {}

bool WdwMain::lblIMessageReceived_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsIMessageReceived_MouseEnter(Canvas*) {}

void WdwMain::cvsIMessageReceived_MouseExit(Canvas*) {}

bool WdwMain::cvsIMessageReceived_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblIMessageSent_MouseEnter(Label*) {}

void WdwMain::lblIMessageSent_MouseExit(Label*) {}

bool WdwMain::lblIMessageSent_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsIMessageSent_MouseEnter(Canvas*) {}

void WdwMain::cvsIMessageSent_MouseExit(Canvas*) {}

bool WdwMain::cvsIMessageSent_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblContacts_MouseEnter(Label*) {}

void WdwMain::lblContacts_MouseExit(Label*) {}

bool WdwMain::lblContacts_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsContacts_MouseEnter(Canvas*) {}

void WdwMain::cvsContacts_MouseExit(Canvas*) {}

bool WdwMain::cvsContacts_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblCalendar_MouseEnter(Label*) {}

void WdwMain::lblCalendar_MouseExit(Label*) {}

bool WdwMain::lblCalendar_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsCalendar_MouseEnter(Canvas*) {}

void WdwMain::cvsCalendar_MouseExit(Canvas*) {}

bool WdwMain::cvsCalendar_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblCallHistory_MouseEnter(Label*) {}

void WdwMain::lblCallHistory_MouseExit(Label*) {}

bool WdwMain::lblCallHistory_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsCallHistory_MouseEnter(Canvas*) {}

void WdwMain::cvsCallHistory_MouseExit(Canvas*) {}

bool WdwMain::cvsCallHistory_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblNotes_MouseEnter(Label*) {}

void WdwMain::lblNotes_MouseExit(Label*) {}

bool WdwMain::lblNotes_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsNotes_MouseEnter(Canvas*) {}

void WdwMain::cvsNotes_MouseExit(Canvas*) {}

bool WdwMain::cvsNotes_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblBookmarksSafari_MouseEnter(Label*) {}

void WdwMain::lblBookmarksSafari_MouseExit(Label*) {}

bool WdwMain::lblBookmarksSafari_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::cvsBookmarksSafari_MouseEnter(Canvas*) {}

void WdwMain::cvsBookmarksSafari_MouseExit(Canvas*) {}

bool WdwMain::cvsBookmarksSafari_MouseDown(Canvas*, qint32, qint32)
{
    return false;
}

void WdwMain::lblAppMessageAction_MouseEnter(Label*) {}

void WdwMain::lblAppMessageAction_MouseExit(Label*) {}

bool WdwMain::lblAppMessageAction_MouseDown(Label*, qint32, qint32)
{
    return false;
}

void WdwMain::txfBookmarksMap_MouseEnter(TextField*) {}

void WdwMain::txfBookmarksMap_MouseExit(TextField*) {}
