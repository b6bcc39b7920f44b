#pragma once

#include <QString>

class ClsBackupProfile;
class ClsMbdb;
class FileItem;

// The count labels of the main window, one per kind of data.
enum class CountKind {
    Photos,
    Videos,
    Recordings,
    SMSReceived,
    SMSSent,
    MMSReceived,
    MMSSent,
    IMessageReceived,
    IMessageSent,
    Contacts,
    Calendar,
    CallHistory,
    Notes,
    BookmarksSafari,
};

// What an export needs of the main window: the selected profile and its manifest, the texts it
// reads back (device name, counts), the progress bar and the message banner. The main window
// implements it; tests implement it without widgets. Questions to the user go through the dialog
// seam (Dialogs()), not through the host.
class ExportHost
{
  public:
    virtual ~ExportHost() = default;

    // The selected profile; nullptr when no row of the profile list is selected or the row has no
    // profile. The profile lives as long as the host.
    virtual const ClsBackupProfile* SelectedProfile() const = 0;

    // The manifest of the profile parsed last.
    virtual const ClsMbdb& Manifest() const = 0;

    // The text of the device-name field, read anew at each call.
    virtual QString DeviceName() const = 0;

    // The text of a count label as it shows now ("-" or empty when there is no count).
    virtual QString CountText(CountKind kind) const = 0;

    // Shows the progress bar at a value from 0 to 100, redrawn at once when the value changed.
    virtual void SetProgress(int intValue) = 0;

    virtual void HideProgress() = 0;

    // Shows the message banner with its text and action ("Goto Folder" or "Goto File"), keeps
    // target as the item the action opens, and starts the timer that hides the banner.
    virtual void ShowBanner(const QString& strText, const QString& strAction,
                            const FileItem& target) = 0;

    // Lets the application handle pending work other than user input (repaints, timers). Cheap to
    // call on every row: it does the work at most every 50 ms.
    virtual void Yield() = 0;
};
