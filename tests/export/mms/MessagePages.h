#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <string>

#include "export/mms/MessageFilesFixture.h"

// What the tests of the message pages with data folders share: the tables of the new messages
// schema that their queries read, and how they read back what the export wrote (every page is
// read, every link of it followed, and the bytes it leads to compared with those of the message's
// own files in the backup).
namespace MessagePages {

// The tables of the new schema that the MMS and iMessage pages read, with the columns they use
// and the uniqueness of a device's join table, and one handle (ROWID 1). No messages yet.
inline const char* const kNewSchemaTables =
    "CREATE TABLE handle (ROWID INTEGER PRIMARY KEY, id TEXT);"
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, handle_id INTEGER,"
    "  subject TEXT, service TEXT, date INTEGER, is_from_me INTEGER);"
    "CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY, filename TEXT);"
    "CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER,"
    "  UNIQUE(message_id, attachment_id));"
    "INSERT INTO handle VALUES (1, '+1 555 0100');";

// Messages 1 to intMessages of the service pService ("SMS" or "iMessage"), received, each with
// intPerMessage attachments, all named IMG_0001.JPG, each in a folder of its own
// ("~/Library/SMS/Attachments/<ROWID % 256 in hex>/<ROWID>/"); each message's text is its marker,
// "msg#<ROWID>#". The SQL that adds them to the tables of kNewSchemaTables.
std::string NumberedMessagesSql(int intMessages, int intPerMessage, const char* pService);

// Per message, named by a marker that its row shows (in its text or its party): the bytes of the
// files that its row links to, in the order of the links.
using Links = QMap<QString, QList<QByteArray>>;

// Stores the files of the attachments of NumberedMessagesSql in the world's profile (attachment i
// holds "attachment <i>") and gives the host the manifest. Gives what each message links to.
Links AddNumberedAttachmentFiles(MessageFiles::World& world, int intMessages, int intPerMessage);

// Stores the pictures of intMessages MMS of the old schema (numbered from 1, each with the part 2,
// "IMG_0001.jpg") in the world's profile, as "Library/SMS/Parts/<n % 16>/<n>-2.jpg" holding
// "picture of message <n>", and gives the host the manifest. Gives what each message ("msg#<n>#")
// links to.
Links AddNumberedPartFiles(MessageFiles::World& world, int intMessages);

// Reads the page strPage (a file name) of the folder strOutput and follows each link of each row
// ("src='...'" of a picture, "href='...'" of any other file): a link must name a file directly
// inside strDataFolder beside the page (percent-encoded). Gives, for each row, the marker of
// clsMarkers that it shows and the bytes of the files it links to; a row that shows no marker or
// several, a marker shown by two rows, or a link elsewhere fails the test. A link to a file that
// is not there gives the bytes "<missing>".
Links FollowLinks(const QString& strOutput, const QString& strPage, const QString& strDataFolder,
                  const QStringList& clsMarkers);

// The bytes of every file directly inside strFolder, sorted: a file that two copies share, or a
// copy made twice, shows twice.
QList<QByteArray> FileBytes(const QString& strFolder);

// True when every line of the listing strBefore (fncFolderListing) is in strAfter but those of
// folders, whose times move when entries are added: nothing that was there changed or went,
// whatever was added. The lines missing are written to the test's output.
bool KeptEverything(const QString& strBefore, const QString& strAfter);

}  // namespace MessagePages
