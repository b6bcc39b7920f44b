/*
 * Each override appends a Question before it looks for an answer, so the record keeps call order
 * even for questions that go unanswered. Boxes, folders and menus draw on separate queues, first
 * in, first out, so an answer queued for a menu is never used up by a box. ShowMessage returns
 * nothing and needs no queue.
 */
#include "platform/ScriptedDialogs.h"

// InstallDialogs hands back the seam it replaces, which the destructor reinstalls; nested
// instances must therefore be destroyed in reverse order of creation.
ScriptedDialogs::ScriptedDialogs() : objPrevious(InstallDialogs(this)) {}

ScriptedDialogs::~ScriptedDialogs()
{
    InstallDialogs(objPrevious);
}

QStringList ScriptedDialogs::MessageTexts() const
{
    QStringList clsTexts;
    for (const Question& question : clsQuestions) {
        if (question.kind == Question::Kind::Message || question.kind == Question::Kind::Box) {
            clsTexts.append(question.strText);
        }
    }
    return clsTexts;
}

void ScriptedDialogs::ShowMessage(const QString& strText)
{
    Question question;
    question.kind = Question::Kind::Message;
    question.strText = strText;
    clsQuestions.append(question);
}

int ScriptedDialogs::MessageBox(const QString& strText, int intCode, const QString& strTitle)
{
    Question question;
    question.kind = Question::Kind::Box;
    question.strText = strText;
    question.intCode = intCode;
    question.strTitle = strTitle;
    clsQuestions.append(question);
    if (clsBoxAnswers.isEmpty()) {
        // A box with one button needs no answer; any other one was not expected.
        if (MessageCodes::Buttons(intCode) != MessageCodes::kButtonsOK) {
            ++intUnanswered;
        }
        return MessageCodes::DismissAnswer(intCode);
    }
    return clsBoxAnswers.dequeue();
}

std::optional<FileItem> ScriptedDialogs::FolderPicker()
{
    Question question;
    question.kind = Question::Kind::Folder;
    clsQuestions.append(question);
    if (clsFolderAnswers.isEmpty()) {
        ++intUnanswered;
        return std::nullopt;
    }
    const std::optional<QString> strPath = clsFolderAnswers.dequeue();
    // A queued nullopt scripts a cancelled chooser: the caller sees the same result as with an
    // empty queue, but intUnanswered stays unchanged.
    if (!strPath) {
        return std::nullopt;
    }
    return FileItem::FromPath(*strPath);
}

QString ScriptedDialogs::PopupMenu(const QStringList& clsItems)
{
    Question question;
    question.kind = Question::Kind::Menu;
    question.clsItems = clsItems;
    clsQuestions.append(question);
    if (clsMenuAnswers.isEmpty()) {
        ++intUnanswered;
        return {};
    }
    return clsMenuAnswers.dequeue();
}
