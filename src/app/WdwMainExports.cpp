// The exports of the main window, one per kind of data. Each starts from the selected profile and
// ends at once, showing nothing, when there is none.
#include <QtGlobal>

#include "app/WdwMain.h"
#include "export/calendar/CalendarExport.h"
#include "export/contacts/ContactsExport.h"
#include "export/imessage/IMessageExport.h"
#include "export/media/MediaExport.h"
#include "export/mms/MmsExport.h"
#include "export/records/BookmarksExport.h"
#include "export/records/CallHistoryExport.h"
#include "export/records/NotesExport.h"
#include "export/sms/SmsExport.h"

// Stands between the clicks and the exporters: each method checks that a profile is selected, then
// hands the window itself to a function in the Export namespace. The exporter works through that
// reference, reading texts back and reporting progress and results on the window. RunExport
// reaches the fncSave methods by pointer to member, so they must all keep the same signature,
// without arguments or result.
void WdwMain::fncSavePhotos()
{
    // There is no profile before the first scan, for example, or after one that found none.
    // Leaving here keeps the exporter from being started without one.
    if (SelectedProfile() == nullptr) {
        return;
    }
    // The Export:: prefix is needed: inside the class the bare name would find this method itself,
    // which takes no argument.
    Export::fncSavePhotos(*this);
}

void WdwMain::fncSaveVideos()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveVideos(*this);
}

void WdwMain::fncSaveRecordings()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveRecordings(*this);
}

void WdwMain::fncSaveSMSReceived()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveSMSReceived(*this);
}

void WdwMain::fncSaveSMSSent()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveSMSSent(*this);
}

void WdwMain::fncSaveMMSReceived()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveMMSReceived(*this);
}

void WdwMain::fncSaveMMSSent()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveMMSSent(*this);
}

void WdwMain::fncSaveIMessageReceived()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveIMessageReceived(*this);
}

void WdwMain::fncSaveIMessageSent()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveIMessageSent(*this);
}

void WdwMain::fncSaveContacts()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveContacts(*this);
}

void WdwMain::fncSaveCalendar()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveCalendar(*this);
}

void WdwMain::fncSaveCallHistory()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveCallHistory(*this);
}

void WdwMain::fncSaveNotes()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveNotes(*this);
}

void WdwMain::fncSaveBookmarksSafari()
{
    if (SelectedProfile() == nullptr) {
        return;
    }
    Export::fncSaveBookmarksSafari(*this);
}

// Handles the click on the count directly, without RunExport or a fncSave method, so it has to
// make the profile check itself. A change made in RunExport does not reach this click.
bool WdwMain::lblVideos_MouseDown(Label*, qint32, qint32)
{
    if (SelectedProfile() == nullptr) {
        return false;
    }
    Export::fncSaveCameraRollVideos(*this);
    return false;
}
