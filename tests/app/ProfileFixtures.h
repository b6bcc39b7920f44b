#pragma once

#include <QString>

#include "support/BackupBuilder.h"

// Profiles for the main window's tests, with known numbers of items of every kind.

// The device databases of a profile under their stored names, computed from domain and path.
inline QString StoredMessages()
{
    return ProfileBuilder::StoredName("HomeDomain", "Library/SMS/sms.db");
}

// Six databases of known sizes: bookmarks 2 (a third has no address), calendar 3, call history 4,
// contacts 5, notes 6, recordings 7; and a messages database with the columns of both schemas.
//
//   new schema (device version 6 and later): SMS received 2, sent 3; MMS received 1, sent 1;
//       iMessage received 4, sent 5
//   old schema (below 6): SMS received 6, sent 8; MMS received 1, sent 1; iMessage 0
inline void AddDatabases(ProfileBuilder& profile)
{
    const auto Rows = [](const char* strTable, int intRows) {
        return QStringLiteral(
                   "CREATE TABLE %1 (ROWID INTEGER PRIMARY KEY, url TEXT);"
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                   "WHERE i < %2) INSERT INTO %1 (url) SELECT 'u' || i FROM n;")
            .arg(QLatin1String(strTable))
            .arg(intRows);
    };
    profile
        .AddDatabase(
            ProfileBuilder::StoredName("HomeDomain", "Library/Safari/Bookmarks.db"),
            Rows("bookmarks", 2) + QStringLiteral("INSERT INTO bookmarks (url) VALUES ('');"))
        .AddDatabase(ProfileBuilder::StoredName("HomeDomain", "Library/Calendar/Calendar.sqlitedb"),
                     Rows("CalendarItem", 3))
        .AddDatabase(
            ProfileBuilder::StoredName("WirelessDomain", "Library/CallHistory/call_history.db"),
            Rows("call", 4))
        .AddDatabase(
            ProfileBuilder::StoredName("HomeDomain", "Library/AddressBook/AddressBook.sqlitedb"),
            Rows("ABPerson", 5))
        .AddDatabase(ProfileBuilder::StoredName("HomeDomain", "Library/Notes/notes.sqlite"),
                     Rows("ZNOTE", 6))
        .AddDatabase(ProfileBuilder::StoredName("MediaDomain", "Media/Recordings/Recordings.db"),
                     Rows("ZRECORDING", 7))
        .AddDatabase(StoredMessages(), QStringLiteral(R"sql(
CREATE TABLE message (ROWID INTEGER PRIMARY KEY, text TEXT, flags INTEGER, service TEXT,
    is_from_me INTEGER, subject TEXT);
CREATE TABLE message_attachment_join (message_id INTEGER, attachment_id INTEGER);
INSERT INTO message (ROWID, text, flags, service, is_from_me, subject) VALUES
    (1, 'a', 2, 'SMS', 0, NULL), (2, 'b', 2, 'SMS', 0, NULL),
    (3, 'c', 3, 'SMS', 1, NULL), (4, 'd', 3, 'SMS', 1, NULL), (5, 'e', 3, 'SMS', 1, NULL),
    (6, NULL, 2, 'SMS', 0, 'Photo'), (7, NULL, 3, 'SMS', 1, NULL),
    (8, 'f', 2, 'iMessage', 0, NULL), (9, 'g', 2, 'iMessage', 0, NULL),
    (10, 'h', 2, 'iMessage', 0, NULL), (11, 'i', 2, 'iMessage', 0, NULL),
    (12, 'j', 3, 'iMessage', 1, NULL), (13, 'k', 3, 'iMessage', 1, NULL),
    (14, 'l', 3, 'iMessage', 1, NULL), (15, 'm', 3, 'iMessage', 1, NULL),
    (16, 'n', 3, 'iMessage', 1, NULL);
INSERT INTO message_attachment_join VALUES (7, 1);
)sql"));
}

// Manifest records: 3 photos and 2 videos, with records that look alike but are neither.
inline void AddMediaRecords(ProfileBuilder& profile)
{
    profile.AddRecord(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG"))
        .AddRecord(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.png"))
        .AddRecord(MbdbRecord::File("mediadomain", "MEDIA/DCIM/100APPLE/IMG_0003.jpeg"))
        .AddRecord(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0004.MOV"))
        .AddRecord(MbdbRecord::File("MediaDomain", "Media/DCIM/100APPLE/IMG_0005.mp4"))
        .AddRecord(MbdbRecord::File("HomeDomain", "Media/DCIM/100APPLE/IMG_0006.jpg"))
        .AddRecord(MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0007.heic"))
        .AddRecord(MbdbRecord::File("CameraRollDomain", "Library/IMG_0008.jpg"));
}

// A profile as a device writes it (see BackupBuilder::AddStandardProfile: device version 6.1.3,
// not encrypted) with the databases and media records above.
inline ProfileBuilder& AddCountedProfile(BackupBuilder& backup, const QString& strFolder,
                                         const QString& strDeviceName)
{
    ProfileBuilder& profile = backup.AddStandardProfile(strFolder, strDeviceName);
    AddDatabases(profile);
    AddMediaRecords(profile);
    return profile;
}
