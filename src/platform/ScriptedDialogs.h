#pragma once

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <optional>

#include "platform/Dialogs.h"

// A dialog seam for tests and for runs without a screen: it records every question and answers
// from queues filled beforehand. A question whose queue is empty is answered as dismissed and
// counted in intUnanswered, so a test can tell an unexpected question from an expected one.
//
// While it lives it is the installed seam; its destructor puts back the one it replaced.
class ScriptedDialogs final : public DialogSeam
{
  public:
    struct Question
    {
        enum class Kind { Message, Box, Folder, Menu };
        Kind kind = Kind::Message;
        QString strText;       // message text (Message, Box)
        int intCode = 0;       // buttons-and-icon code (Box)
        QString strTitle;      // title (Box)
        QStringList clsItems;  // menu items (Menu)
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Queue the next answer of each kind of question.
    void AnswerBox(int intButton) { clsBoxAnswers.enqueue(intButton); }

    void AnswerFolder(const std::optional<QString>& strPath) { clsFolderAnswers.enqueue(strPath); }

    void AnswerMenu(const QString& strItem) { clsMenuAnswers.enqueue(strItem); }

    // Every question asked so far, in order.
    const QList<Question>& Questions() const { return clsQuestions; }

    // The texts of the messages and boxes asked so far, in order.
    QStringList MessageTexts() const;

    int intUnanswered = 0;

    void ShowMessage(const QString& strText) override;
    int MessageBox(const QString& strText, int intCode, const QString& strTitle) override;
    std::optional<FileItem> FolderPicker() override;
    QString PopupMenu(const QStringList& clsItems) override;

  private:
    QList<Question> clsQuestions;
    QQueue<int> clsBoxAnswers;
    QQueue<std::optional<QString>> clsFolderAnswers;
    QQueue<QString> clsMenuAnswers;
    DialogSeam* objPrevious = nullptr;
};
