#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class ExportHost;

namespace Export {

// The file name of the page of the note whose number (Z_PK) reads strNumber: "Note_" + the number
// + ".html". Only a whole number in decimal digits, with an optional "-" in front, is a note's
// number (written without leading zeros); any other text gives nothing, and the note no page.
std::optional<QString> fncNoteFileName(const QString& strNumber);

// A note's time, stored as seconds from 2001-01-01 00:00:00 UTC (negative before it), as the page
// shows it: the long date, a blank and the long time of the user's locale, in the local zone at
// that moment.
QString fncNoteTimeText(qint64 intSeconds);

// The page of one note in UTF-8 (without the byte-order mark): six lines, each ended by CR LF,
// with the script policy (kPagePolicyElement) first in the head, the title (HTML-escaped) in the
// page's title and its heading, the content as stored (it is HTML already: a script, event handler
// or "javascript:" link in it does nothing under the policy), and the two texts of
// fncNoteTimeText.
QByteArray fncNotePage(const QString& strTitle, const QString& strContent,
                       const QString& strCreated, const QString& strModified);

// Writes every note of the selected profile that has a body as a page of its own, "Note_" + its
// number + ".html", into a folder that the user chooses, in the order of the database: the UTF-8
// byte-order mark, then fncNotePage. Two notes of one number do not share a page: the second gets
// "Note_<n> (2).html" (OutputNames). A page whose name was in the folder before is written only
// when the user answers Yes to "Note_<n>.html exists, do you want to overwrite it?"; a note that
// gets no page (declined, or whose number is no whole number) still moves the progress bar.
//
// Nothing happens without a selected profile; an encrypted profile is refused with a stop box; a
// count not above 0, or a query without rows, gives "No note found in this Backup Profile!". A
// notes database that cannot be opened or queried ends the export with a stop box. So does one
// whose rows break off part-way (a damaged page, or the export's work on it running out): then
// the pages this export wrote under names that nothing held before go again, so that nothing of
// it stays (a page that replaced an earlier one after the user's Yes stays replaced). A page that
// cannot be written, or that a folder stands in the way of, does not stop the others: they are
// written, and the export ends with a stop box that says how many pages failed and why, and how
// many were written into which folder, never the banner. Otherwise the banner "Notes extraction
// is completed successfully." shows when at least one page was written, pointing at the last one.
void fncSaveNotes(ExportHost& objHost);

}  // namespace Export
