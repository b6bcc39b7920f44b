#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "platform/FileItem.h"

// The codes of a message box: one choice of buttons plus one icon, as one number.
namespace MessageCodes {
constexpr int kButtonsOK = 0;
constexpr int kButtonsOKCancel = 1;
constexpr int kButtonsAbortRetryIgnore = 2;
constexpr int kButtonsYesNoCancel = 3;
constexpr int kButtonsYesNo = 4;
constexpr int kButtonsRetryCancel = 5;
constexpr int kIconStop = 16;
constexpr int kIconQuestion = 32;
constexpr int kIconCaution = 48;
constexpr int kIconNote = 64;
// A Yes/No question with the question icon.
constexpr int kYesNoQuestion = kButtonsYesNo + kIconQuestion;  // 36

// The button pressed.
constexpr int kAnswerOK = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerAbort = 3;
constexpr int kAnswerRetry = 4;
constexpr int kAnswerIgnore = 5;
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// The buttons part of a code (its value modulo 16).
constexpr int Buttons(int intCode)
{
    return intCode % 16;
}

// The answer of a box closed without a choice: Cancel where there is one, No for Yes/No, else OK.
int DismissAnswer(int intCode);
}  // namespace MessageCodes

// Every question the application asks the user goes through this seam: message boxes, the folder
// chooser and pop-up menus. The application installs one that shows Qt dialogs; tests install one
// that answers from a script, so no real box ever opens in a test.
class DialogSeam
{
  public:
    virtual ~DialogSeam() = default;

    // A plain message with one OK button.
    virtual void ShowMessage(const QString& strText) = 0;

    // A message with a title (may be empty) and a buttons-and-icon code; gives the button pressed
    // (MessageCodes::kAnswer...).
    virtual int MessageBox(const QString& strText, int intCode, const QString& strTitle) = 0;

    // Asks for a folder; nothing when the user cancels.
    virtual std::optional<FileItem> FolderPicker() = 0;

    // Shows a menu of the items at the mouse pointer; the chosen item's text, or empty text when
    // the menu is dismissed.
    virtual QString PopupMenu(const QStringList& clsItems) = 0;
};

// The seam in use. Before any is installed, a silent one answers every question as dismissed.
DialogSeam& Dialogs();

// Installs a seam (not owned; it must outlive its use) and gives the one it replaces. nullptr puts
// back the silent one.
DialogSeam* InstallDialogs(DialogSeam* objSeam);
