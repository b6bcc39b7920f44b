#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "backup/BackupGlobals.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"
#include "support/FakeExportHost.h"
#include "support/ScopedTimeZone.h"

// The messages of the SMS tests, in both schemas. The same six messages are exported from each
// (received and sent at the same moments, with the same parties and texts), so one expected file
// serves both schemas. Moments, in the zone Europe/Berlin:
//   2012-01-02 04:04:05 CET    received  +4930123456   Say "hi", please
//   2012-03-25 01:59:59 CET    received  +4930123456   Line one CR LF Line two
//   2012-03-25 03:00:00 CEST   received  Tom & <Jerry> <b>bold</b> & more   (a second after the
//                                                                            line above)
//   2012-03-25 03:00:00 CEST   sent      (no handle)   To the group
//   2012-10-28 02:59:59 CEST   sent      +15551234     Reply "ok", 100%
//   2012-10-28 02:00:00 CET    received  (empty)       Grüße 😀 Привет       (a second after the
//   2012-10-28 02:00:00 CET    sent      +15551234     Straße LF LF only     line above)
// Each schema also holds messages that its queries must leave out.
namespace SmsFixtures {

// Old schema: dates count from 1970-01-01 UTC; flags 2 received, 3 sent.
inline const char* const kOldSchema = R"sql(
CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER,
  text TEXT, flags INTEGER, replace INTEGER, svc_center TEXT, group_id INTEGER,
  association_id INTEGER, height INTEGER, UIFlags INTEGER, version INTEGER, subject TEXT,
  country TEXT, headers BLOB, recipients BLOB, read INTEGER);
INSERT INTO message (address, date, text, flags) VALUES
  ('+4930123456', 1325473445, 'Say "hi", please', 2),
  ('+4930123456', 1332637199, 'Line one' || char(13, 10) || 'Line two', 2),
  ('+4930123456', 1332637199, 'left out: flags 4', 4),
  ('Tom & <Jerry>', 1332637200, '<b>bold</b> & more', 2),
  (NULL, 1332637200, 'To the group', 3),
  ('+4930123456', 1332637200, '', 2),
  ('+4930123456', 1332637200, NULL, 2),
  ('+15551234', 1351385999, 'Reply "ok", 100%', 3),
  ('', 1351386000, 'Grüße 😀 Привет', 2),
  ('+15551234', 1351386000, 'Straße' || char(10) || 'LF only', 3),
  ('+15551234', 1351386000, '', 3),
  ('+15551234', 1351386000, NULL, 3),
  (NULL, 1351386000, 'left out: MMS', 0);
)sql";

// New schema: dates count from 2001-01-01 UTC (the same moments as above, less 978307200).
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
CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID),
  attachment_id INTEGER, UNIQUE(message_id, attachment_id));
INSERT INTO handle (ROWID, id, service) VALUES
  (1, '+4930123456', 'SMS'), (2, 'Tom & <Jerry>', 'SMS'), (3, '', 'SMS'), (4, '+15551234', 'SMS');
INSERT INTO message (ROWID, guid, text, handle_id, subject, service, date, is_from_me) VALUES
  (1, 'g1', 'Say "hi", please', 1, NULL, 'SMS', 347166245, 0),
  (2, 'g2', 'left out: iMessage', 1, NULL, 'iMessage', 347166245, 0),
  (3, 'g3', 'Line one' || char(13, 10) || 'Line two', 1, NULL, 'SMS', 354329999, 0),
  (4, 'g4', 'left out: subject', 1, 'Subject', 'SMS', 354329999, 0),
  (5, 'g5', 'left out: attachment', 1, NULL, 'SMS', 354329999, 0),
  (6, 'g6', '<b>bold</b> & more', 2, NULL, 'SMS', 354330000, 0),
  (7, 'g7', 'To the group', 0, NULL, 'SMS', 354330000, 1),
  (8, 'g8', 'Reply "ok", 100%', 4, NULL, 'SMS', 373078799, 1),
  (9, 'g9', 'Grüße 😀 Привет', 3, NULL, 'SMS', 373078800, 0),
  (10, 'g10', 'Straße' || char(10) || 'LF only', 4, NULL, 'SMS', 373078800, 1),
  (11, 'g11', 'left out: attachment', 4, NULL, 'SMS', 373078800, 1),
  (12, 'g12', 'left out: iMessage', 4, NULL, 'iMessage', 373078800, 1);
INSERT INTO message_attachment_join VALUES (5, 1), (11, 2);
)sql";

// The export's own world: a profile holding a messages database, the window (a FakeExportHost
// selecting that profile, device "Phone", counts "100"), scripted dialogs, an empty output folder
// and the zone Europe/Berlin. The global profile flags are put back afterwards.
struct World
{
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Stores the messages database (replacing one stored before).
    void Messages(const char* pSql);

    // The answers of one run: the format (empty: dismiss the menu), and the output folder.
    void AnswerFormatAndFolder(const QString& strFormat);

    // Absolute path of a file of the output folder.
    QString OutputPath(const QString& strName) const;

    // The questions asked so far, one line each: "menu CSV|HTML", "folder", or
    // "box <code> <text>".
    QStringList Script() const;

    ScopedTimeZone objZone{"Europe/Berlin"};
    BackupBuilder objBackup;
    ProfileBuilder* objProfile = nullptr;
    QTemporaryDir objOutput;
    ScriptedDialogs objDialogs;
    FakeExportHost objHost;
    bool blnSavedEncrypted = blnBackupEncrypted;
    qint32 intSavedOSMajor = intOSVersionMajor;
};

// The whole content of a file; empty when it cannot be read.
QByteArray ReadFile(const QString& strPath);

// Writes a file with the given bytes.
void WriteFile(const QString& strPath, const QByteArray& bytContent);

}  // namespace SmsFixtures
