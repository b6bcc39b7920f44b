#pragma once

#include <QByteArray>
#include <QString>

class ExportHost;

namespace Export {

// The first six lines of the bookmarks page in UTF-8, each ended by CR LF: the bookmark-file
// document type, the comment that browsers expect, the content type and the script policy
// (kPagePolicyElement, which a browser takes into the head it opens there) with the title
// "<device name> Bookmarks" (the device name HTML-escaped) and the heading "Bookmarks". Under the
// policy a "javascript:" bookmark does nothing when clicked on the page.
QByteArray fncBookmarksPageHead(const QString& strDeviceName);

// The line of one bookmark in UTF-8, ended by CR LF: <DT><A HREF="url">title</A>, the url escaped
// for a quoted attribute value and the title as element text, so that neither changes the page's
// markup. Line breaks inside them are written as stored.
QByteArray fncBookmarksPageRow(const QString& strUrl, const QString& strTitle);

// Writes the Safari bookmarks of the selected profile into one page of a folder that the user
// chooses, "Bookmarks_Safari_" + device name + ".html", in the bookmark-file form that browsers
// import: the UTF-8 byte-order mark, the head, then one link line per bookmark whose url is neither
// NULL nor empty (the bookmarks that the window counts), in the order of the database, and nothing
// after the last. Nothing happens without a selected profile; an encrypted profile is refused with
// a stop box. The rest is the single-file export procedure (fncRunSingleFileExport): the overwrite
// question names the file alone, and the banner "Bookmarks (Safari) extraction is completed
// successfully." shows once the page is written.
void fncSaveBookmarksSafari(ExportHost& objHost);

}  // namespace Export
