/*
 * Offers fixed lists of output formats in a pop-up menu. The public functions only supply their
 * lists; ChooseFrom shows the menu and turns an answer that is not on the list into empty text.
 */
#include "backup/FormatMenus.h"

#include <QStringList>

#include "platform/Dialogs.h"

namespace {

QString ChooseFrom(const QStringList& clsItems)
{
    const QString strChosen = Dialogs().PopupMenu(clsItems);
    // Only an item of this menu is an answer.
    return clsItems.contains(strChosen) ? strChosen : QString();
}

}  // namespace

QString fncMenuSMS()
{
    return ChooseFrom({QStringLiteral("CSV"), QStringLiteral("HTML")});
}

QString fncMenuCalendar()
{
    return ChooseFrom({QStringLiteral("iCalendar"), QStringLiteral("CSV")});
}

QString fncMenuContacts()
{
    return ChooseFrom({QStringLiteral("VCards"), QStringLiteral("VCard"), QStringLiteral("CSV")});
}
