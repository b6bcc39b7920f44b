#pragma once

#include <QString>

// The pop-up menus of output formats, shown at the mouse pointer through the dialog seam
// (Dialogs()). Each gives the chosen item's text exactly as listed, or empty text when the menu
// was dismissed.

// "CSV", "HTML".
QString fncMenuSMS();

// "iCalendar", "CSV".
QString fncMenuCalendar();

// "VCards", "VCard", "CSV".
QString fncMenuContacts();
