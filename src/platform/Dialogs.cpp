/*
 * Routes questions through one pointer that is never null: a silent seam answers until another is
 * installed.
 */
#include "platform/Dialogs.h"

int MessageCodes::DismissAnswer(int intCode)
{
    // The icon drops out first: 36 modulo 16 leaves 4, the Yes/No buttons, so the answer is 7.
    switch (Buttons(intCode)) {
        case kButtonsOKCancel:
        case kButtonsYesNoCancel:
        case kButtonsRetryCancel:
            return kAnswerCancel;
        case kButtonsYesNo:
            return kAnswerNo;
        case kButtonsAbortRetryIgnore:
            return kAnswerAbort;
        // Takes OK alone and any value without a case, such as 6.
        default:
            return kAnswerOK;
    }
}

namespace {

class SilentDialogs final : public DialogSeam
{
  public:
    void ShowMessage(const QString&) override {}

    int MessageBox(const QString&, int intCode, const QString&) override
    {
        return MessageCodes::DismissAnswer(intCode);
    }

    std::optional<FileItem> FolderPicker() override { return std::nullopt; }

    QString PopupMenu(const QStringList&) override { return {}; }
};

SilentDialogs objSilent;
DialogSeam* objInstalled = &objSilent;

}  // namespace

DialogSeam& Dialogs()
{
    return *objInstalled;
}

DialogSeam* InstallDialogs(DialogSeam* objSeam)
{
    DialogSeam* objOld = objInstalled;
    objInstalled = objSeam != nullptr ? objSeam : &objSilent;
    // nullptr stands for the silent seam here, so a caller can restore whatever it replaced.
    return objOld == &objSilent ? nullptr : objOld;
}
