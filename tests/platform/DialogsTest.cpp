/*
 * Checks what dialog questions answer when no user is there. DismissAnswer maps a box code to the
 * answer a dismissal gives, and a ScriptedDialogs takes the place of Dialogs() while it lives,
 * answering from queues filled beforehand and keeping a record of what was asked. Once it goes out
 * of scope, Dialogs() again dismisses what it is asked.
 */
#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "platform/ScriptedDialogs.h"

namespace {

TEST(Dialogs, DismissedBoxesAnswerCancelNoOrOK)
{
    using namespace MessageCodes;
    // The codes are sums, and the added parts leave the answer alone: 36 and 4 + 32 + 256 = 292
    // both give kAnswerNo.
    const std::pair<int, int> cases[] = {
        {16, kAnswerOK},          {64, kAnswerOK},           {36, kAnswerNo},
        {35, kAnswerCancel},      {1, kAnswerCancel},        {2 + 48, kAnswerAbort},
        {5 + 256, kAnswerCancel}, {4 + 32 + 256, kAnswerNo},
    };
    for (const auto& [code, answer] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(DismissAnswer(code), answer);
    }
}

TEST(Dialogs, ScriptedSeamAnswersFromItsQueuesAndRecordsEverything)
{
    {
        ScriptedDialogs dialogs;
        EXPECT_EQ(&Dialogs(), &dialogs);
        dialogs.AnswerBox(MessageCodes::kAnswerYes);
        dialogs.AnswerFolder(QStringLiteral("/tmp/out"));
        dialogs.AnswerMenu(QStringLiteral("CSV"));

        EXPECT_EQ(Dialogs().MessageBox(QStringLiteral("x exists, do you want to overwrite it?"), 36,
                                       QString()),
                  MessageCodes::kAnswerYes);
        EXPECT_EQ(Dialogs().FolderPicker()->NativePath(), QStringLiteral("/tmp/out"));
        EXPECT_EQ(Dialogs().PopupMenu({QStringLiteral("CSV"), QStringLiteral("HTML")}),
                  QStringLiteral("CSV"));
        Dialogs().MessageBox(QStringLiteral("No photo found in this Backup Profile!"), 64,
                             QString());
        EXPECT_EQ(dialogs.intUnanswered, 0) << "a one-button box needs no answer";

        // Unscripted questions are dismissed and counted.
        EXPECT_EQ(Dialogs().MessageBox(QStringLiteral("again?"), 36, QString()),
                  MessageCodes::kAnswerNo);
        EXPECT_FALSE(Dialogs().FolderPicker().has_value());
        EXPECT_TRUE(Dialogs().PopupMenu({QStringLiteral("A")}).isEmpty());
        // One each for the box, the folder picker and the menu asked after the queues ran empty.
        EXPECT_EQ(dialogs.intUnanswered, 3);

        // Four boxes, two folder pickers and one menu pair up as 4 + 2 + 1 = 7, dismissed ones
        // included; index 2 is the first menu.
        ASSERT_EQ(dialogs.Questions().size(), 7);
        EXPECT_EQ(dialogs.Questions()[0].intCode, 36);
        EXPECT_EQ(dialogs.Questions()[2].clsItems,
                  (QStringList{QStringLiteral("CSV"), QStringLiteral("HTML")}));
        EXPECT_EQ(dialogs.MessageTexts(),
                  (QStringList{QStringLiteral("x exists, do you want to overwrite it?"),
                               QStringLiteral("No photo found in this Backup Profile!"),
                               QStringLiteral("again?")}));
    }
    // Without a script, the silent seam dismisses everything.
    EXPECT_EQ(Dialogs().MessageBox(QStringLiteral("q"), 36, QString()), MessageCodes::kAnswerNo);
    EXPECT_FALSE(Dialogs().FolderPicker().has_value());
}

}  // namespace
