/*
 * Runs the three format menus against scripted answers instead of a real window. Each menu is
 * called three times: with a valid choice, with no answer left, and with an answer it does not
 * offer. The recorded questions then show which items were offered.
 */
#include <gtest/gtest.h>

#include "backup/FormatMenus.h"
#include "platform/ScriptedDialogs.h"

namespace {

TEST(FormatMenus, EachMenuOffersItsFormatsAndGivesTheChoice)
{
    struct Case
    {
        const char* pName;
        QString (*fncMenu)();
        QStringList clsItems;
    };

    const Case cases[] = {
        {"SMS", fncMenuSMS, {QStringLiteral("CSV"), QStringLiteral("HTML")}},
        {"calendar", fncMenuCalendar, {QStringLiteral("iCalendar"), QStringLiteral("CSV")}},
        {"contacts",
         fncMenuContacts,
         {QStringLiteral("VCards"), QStringLiteral("VCard"), QStringLiteral("CSV")}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.pName);
        ScriptedDialogs dialogs;
        // The second item is chosen, so a menu that simply returned its first item would fail.
        dialogs.AnswerMenu(entry.clsItems.at(1));
        EXPECT_EQ(entry.fncMenu(), entry.clsItems.at(1));
        // The single scripted answer is used up, so this call counts as dismissed.
        EXPECT_TRUE(entry.fncMenu().isEmpty()) << "dismissed";
        dialogs.AnswerMenu(QStringLiteral("csv"));
        EXPECT_TRUE(entry.fncMenu().isEmpty()) << "not an item of the menu";

        // The dismissed call and the one with the unknown answer are recorded too.
        ASSERT_EQ(dialogs.Questions().size(), 3);
        for (const ScriptedDialogs::Question& question : dialogs.Questions()) {
            EXPECT_EQ(question.kind, ScriptedDialogs::Question::Kind::Menu);
            EXPECT_EQ(question.clsItems, entry.clsItems);
        }
    }
}

}  // namespace
