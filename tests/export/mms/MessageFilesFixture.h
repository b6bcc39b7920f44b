#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include "export/sms/SmsFixtures.h"

// The messages of the MMS and iMessage tests, with the files they carry stored in the profile and
// recorded in its manifest. Moments, in the zone Europe/Berlin (as in the SMS tests):
//   347166245 / 1325473445   2012-01-02 04:04:05
//   354329999 / 1332637199   2012-03-25 01:59:59
//   354330000 / 1332637200   2012-03-25 03:00:00
//   373078799 / 1351385999   2012-10-28 02:59:59
//   373078800 / 1351386000   2012-10-28 02:00:00
// The pieces of the expected pages, spelled out from the documented format: the byte-order mark
// and the header of a framed table with its title, the row start of a received or a sent message
// up to the open message cell, the row end and the page end.
#define BOM "\xEF\xBB\xBF"
#define HEAD(title)                                                                              \
    BOM "<html><head><meta http-equiv=\"Content-Security-Policy\" content=\"script-src 'none'; " \
        "object-src 'none'\"><title>" title                                                      \
        "</title></head><body><table border=1 cellpadding=3 cellspacing=1 rules=ROWS "           \
        "frame=BOX><tr><th align=left>Date Time</th><th align=left>From</th><th align=left>To"   \
        "</th><th align=left>Message</th></tr>\r\n"
#define RECEIVED(time, from)                                                     \
    "<tr><td align=left valign=top>" time "</td><td align=left valign=top>" from \
    "&nbsp;&nbsp;</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td align=left valign=top>"
#define SENT(time, to)                                                                \
    "<tr><td align=left valign=top>" time                                             \
    "</td><td align=left valign=top>Me&nbsp;&nbsp;</td><td align=left valign=top>" to \
    "&nbsp;&nbsp;</td><td align=left valign=top>"
#define END_ROW "</td></tr>\r\n"
#define END_PAGE "</table></body></html>\r\n"

namespace MessageFiles {

// Old schema: MMS are the messages without text (flags 2 received, 3 sent); their parts are the
// rows of msg_pieces. Message 34 has a SMIL part, a picture, a text part with markup and CR LF, a
// text part without location, a part with a non-ASCII extension listed twice and a part without
// type; message 35 a part without extension, one whose extension holds "/", and one whose first
// manifest record has no stored file. Message 234 (sent) has the part "234-1.jpg", of which
// "34-1.jpg" is a suffix; message 235 (sent, no address) a text part.
inline const char* const kOldSchema = R"sql(
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER,
  text TEXT, flags INTEGER, replace INTEGER, svc_center TEXT, group_id INTEGER,
  association_id INTEGER, height INTEGER, UIFlags INTEGER, version INTEGER, subject TEXT,
  country TEXT, headers BLOB, recipients BLOB, read INTEGER);
CREATE TABLE msg_pieces (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, message_id INTEGER,
  data BLOB, part_id INTEGER, preview_part INTEGER, content_type TEXT, height INTEGER,
  version INTEGER, flags INTEGER, content_id TEXT, content_loc TEXT, headers BLOB);
INSERT INTO message (ROWID, address, date, text, flags) VALUES
  (34, '+4930123456', 1325473445, NULL, 2),
  (35, 'Tom & <Jerry>', 1332637199, NULL, 2),
  (36, '+4930123456', 1332637200, 'left out: an SMS', 2),
  (234, '+15551234', 1351385999, NULL, 3),
  (235, NULL, 1351386000, NULL, 3);
INSERT INTO msg_pieces (message_id, part_id, data, content_type, content_loc) VALUES
  (34, 0, '<smil/>', 'application/SMIL', 'mms.smil'),
  (34, 1, NULL, 'image/jpeg', 'IMG_0001.jpg'),
  (34, 2, 'Hi <b>you</b>' || char(13, 10) || 'there', 'text/plain', 'text_0002.txt'),
  (34, 3, 'left out: no location', 'text/plain', NULL),
  (34, 4, NULL, 'video/3gpp', 'клип.3гп'),
  (34, 4, NULL, 'video/3gpp', 'клип.3гп'),
  (34, 5, NULL, NULL, 'left out: no type.jpg'),
  (35, 1, NULL, 'image/png', 'pic'),
  (35, 2, NULL, 'application/octet-stream', 'x.y/z'),
  (35, 3, NULL, 'image/jpeg', 'gone.JPG'),
  (234, 1, NULL, 'image/jpeg', 'x.jpg'),
  (235, 1, 'For all of you', 'TEXT/PLAIN', 'text_0001.txt');
)sql";

// New schema: MMS are the SMS-service messages with a subject or an attachment, iMessages those of
// the service "iMessage". Messages 2, 6 and 10 have no handle row (handle_id 0). Attachment 1
// belongs to two messages; attachment 2 and 6 are stored with absolute paths; attachment 3 has a
// non-ASCII name; attachment 4 has a record but no stored file; attachment 5's extension holds
// "'", "#" and "%"; attachment 7 is not in the backup; attachment 9 has no extension.
inline const char* const kNewSchema = R"sql(
CREATE TABLE handle (ROWID INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, id TEXT NOT NULL,
  country TEXT, service TEXT NOT NULL, uncanonicalized_id TEXT);
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL,
  text TEXT, replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0,
  subject TEXT, country TEXT, attributedBody BLOB, version INTEGER DEFAULT 0,
  type INTEGER DEFAULT 0, service TEXT, account TEXT, account_guid TEXT,
  error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER,
  is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0, is_emote INTEGER DEFAULT 0,
  is_from_me INTEGER DEFAULT 0, is_empty INTEGER DEFAULT 0, is_read INTEGER DEFAULT 0);
CREATE TABLE attachment (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL,
  created_date INTEGER DEFAULT 0, start_date INTEGER DEFAULT 0, filename TEXT, uti TEXT,
  mime_type TEXT, transfer_state INTEGER DEFAULT 0, is_outgoing INTEGER DEFAULT 0);
CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID),
  attachment_id INTEGER REFERENCES attachment (ROWID), UNIQUE(message_id, attachment_id));
INSERT INTO handle (ROWID, id, service) VALUES
  (1, '+4930123456', 'SMS'), (2, 'Tom & <Jerry>', 'SMS'), (3, 'ana@example.com', 'iMessage');
INSERT INTO message (ROWID, guid, text, handle_id, subject, service, date, is_from_me) VALUES
  (1, 'g1', 'Look <here>' || char(13, 10) || 'two', 1, NULL, 'SMS', 347166245, 0),
  (2, 'g2', NULL, 0, 'Subject only', 'SMS', 354329999, 0),
  (3, 'g3', 'Grüße', 2, NULL, 'SMS', 354330000, 0),
  (4, 'g4', 'left out: an SMS', 1, NULL, 'SMS', 354330000, 0),
  (5, 'g5', 'Sent with pictures', 1, NULL, 'SMS', 373078799, 1),
  (6, 'g6', 'To the group', 0, 'Group', 'SMS', 373078800, 1),
  (7, 'g7', 'Hello & welcome', 3, NULL, 'iMessage', 347166245, 0),
  (8, 'g8', NULL, 3, NULL, 'iMessage', 354329999, 0),
  (9, 'g9', 'Sent iMessage', 3, NULL, 'iMessage', 373078799, 1),
  (10, 'g10', 'iMessage to a group', 0, NULL, 'iMessage', 373078800, 1);
INSERT INTO attachment (ROWID, guid, filename) VALUES
  (1, 'a1', '~/Library/SMS/Attachments/ab/01/IMG_0001.JPG'),
  (2, 'a2', '/var/mobile/Library/SMS/Attachments/cd/02/clip.mov'),
  (3, 'a3', '~/Library/SMS/Attachments/ef/03/Фото 1.png'),
  (4, 'a4', '~/Library/SMS/Attachments/00/04/gone.gif'),
  (5, 'a5', '~/Library/SMS/Attachments/11/05/card.v''c#f%'),
  (6, 'a6', '/private/var/mobile/Library/SMS/Attachments/22/06/Straße.jpeg'),
  (7, 'a7', '~/Library/SMS/Attachments/33/07/not in the backup.png'),
  (8, 'a8', '~/Library/SMS/Attachments/44/08/voice.amr'),
  (9, 'a9', '~/Library/SMS/Attachments/55/09/README');
INSERT INTO message_attachment_join VALUES
  (1, 1), (1, 2), (3, 3), (3, 4), (3, 5), (5, 1), (5, 6), (6, 7), (7, 8), (9, 9);
)sql";

// The export's world: the SMS tests' world (profile, host, dialogs, output folder, zone), with
// every message count at "100".
struct World : SmsFixtures::World
{
    World();

    // Stores the files of the parts (old schema) or attachments (new schema) in the profile, with
    // records of other domains and areas that must not match, and gives the host the manifest.
    void OldSchemaFiles();
    void NewSchemaFiles();

    // Records a stored file in the profile and gives the host the manifest as it stands.
    void AddFile(const QByteArray& bytDomain, const QByteArray& bytPath,
                 const QByteArray& bytContent);
    void AddRecordOnly(const QByteArray& bytPath);
    void LoadManifest();

    // The files of a folder of the output folder, name -> bytes (a folder inside reads as
    // "<folder>").
    QMap<QString, QByteArray> FolderFiles(const QString& strFolder) const;

    // The entries of the output folder, in the order of their UTF-16 code units.
    QStringList OutputEntries() const;
};

}  // namespace MessageFiles
