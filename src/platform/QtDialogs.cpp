/*
 * Shows modal Qt boxes, a folder chooser and a popup menu, each blocking its caller until the user
 * answers. One integer code describes a message box: its low byte yields the buttons and the icon,
 * the higher part the default button, and the pressed button is translated back into an answer
 * number through the same list that built the box.
 */
#include "platform/QtDialogs.h"

#include <QCursor>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace {

struct ButtonAnswer
{
    QMessageBox::StandardButton button;
    int intAnswer;
};

// List order matters: MessageBox picks the default button by its position here. An unknown button
// group gets OK alone, so a box is never without a button.
QList<ButtonAnswer> ButtonsOf(int intCode)
{
    using namespace MessageCodes;
    switch (Buttons(intCode)) {
        case kButtonsOKCancel:
            return {{QMessageBox::Ok, kAnswerOK}, {QMessageBox::Cancel, kAnswerCancel}};
        case kButtonsAbortRetryIgnore:
            return {{QMessageBox::Abort, kAnswerAbort},
                    {QMessageBox::Retry, kAnswerRetry},
                    {QMessageBox::Ignore, kAnswerIgnore}};
        case kButtonsYesNoCancel:
            return {{QMessageBox::Yes, kAnswerYes},
                    {QMessageBox::No, kAnswerNo},
                    {QMessageBox::Cancel, kAnswerCancel}};
        case kButtonsYesNo:
            return {{QMessageBox::Yes, kAnswerYes}, {QMessageBox::No, kAnswerNo}};
        case kButtonsRetryCancel:
            return {{QMessageBox::Retry, kAnswerRetry}, {QMessageBox::Cancel, kAnswerCancel}};
        default:
            return {{QMessageBox::Ok, kAnswerOK}};
    }
}

// Dropping the multiples of 256 and then the button group leaves just the icon part.
QMessageBox::Icon IconOf(int intCode)
{
    switch (intCode % 256 - MessageCodes::Buttons(intCode)) {
        case MessageCodes::kIconStop:
            return QMessageBox::Critical;
        case MessageCodes::kIconQuestion:
            return QMessageBox::Question;
        case MessageCodes::kIconCaution:
            return QMessageBox::Warning;
        case MessageCodes::kIconNote:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

}  // namespace

void QtDialogs::ShowMessage(const QString& strText)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), strText, QMessageBox::Ok, objParentWidget);
    box.exec();
}

int QtDialogs::MessageBox(const QString& strText, int intCode, const QString& strTitle)
{
    const QList<ButtonAnswer> clsButtons = ButtonsOf(intCode);
    QMessageBox box(IconOf(intCode), strTitle, strText, QMessageBox::NoButton, objParentWidget);
    // Otherwise Qt would guess the format and could render text resembling HTML as markup.
    box.setTextFormat(Qt::PlainText);
    for (const ButtonAnswer& entry : clsButtons) {
        box.addButton(entry.button);
    }
    // 256 makes the second button the default one, 512 the third.
    const int intDefault = (intCode / 256) % 4;
    // A code of 512 gives index 2; with only two buttons that is out of range, so the choice is
    // left to Qt.
    if (intDefault < clsButtons.size()) {
        box.setDefaultButton(clsButtons.at(intDefault).button);
    }
    const int intPressed = box.exec();
    for (const ButtonAnswer& entry : clsButtons) {
        if (entry.button == intPressed) {
            return entry.intAnswer;
        }
    }
    // Reached when exec returns none of the offered buttons.
    return MessageCodes::DismissAnswer(intCode);
}

std::optional<FileItem> QtDialogs::FolderPicker()
{
    const QString strPath = QFileDialog::getExistingDirectory(objParentWidget);
    // Cancelling the chooser gives an empty path, reported as no folder.
    if (strPath.isEmpty()) {
        return std::nullopt;
    }
    return FileItem::FromPath(strPath);
}

QString QtDialogs::PopupMenu(const QStringList& clsItems)
{
    QMenu menu(objParentWidget);
    for (const QString& strItem : clsItems) {
        menu.addAction(strItem);
    }
    const QAction* objChosen = menu.exec(QCursor::pos());
    // The text is copied out before the menu, which owns the action, is destroyed. Dismissing the
    // menu gives an empty string; items with equal text cannot be told apart.
    return objChosen != nullptr ? objChosen->text() : QString();
}
