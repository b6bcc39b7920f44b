#pragma once

#include <QLatin1String>
#include <QString>
#include <optional>

#include "platform/FileItem.h"

class ClsMbdb;
class SqlDatabase;

// The device databases of a profile, stored in the profile folder under the SHA-1 names of their
// domain and path.
namespace BackupDatabases {
// HomeDomain-Library/SMS/sms.db
inline constexpr QLatin1String kMessages("3d0d7e5fb2ce288813306e4d4636395e047a3d28");
// HomeDomain-Library/Safari/Bookmarks.db
inline constexpr QLatin1String kBookmarksSafari("d1f062e2da26192a6625d968274bfda8d07821e4");
// HomeDomain-Library/Calendar/Calendar.sqlitedb
inline constexpr QLatin1String kCalendar("2041457d5fe04d39d0ab481178355df6781e6858");
// WirelessDomain-Library/CallHistory/call_history.db
inline constexpr QLatin1String kCallHistory("2b2b0084a1bc3a5ac8c27afdf14afb42c61a19ca");
// HomeDomain-Library/AddressBook/AddressBook.sqlitedb
inline constexpr QLatin1String kContacts("31bb7ba8914766d4ba40d6dfb6113c8b614be442");
// HomeDomain-Library/Notes/notes.sqlite
inline constexpr QLatin1String kNotes("ca3bc056d4da0bbf88b5fb3be254f3b7147e639c");
// MediaDomain-Media/Recordings/Recordings.db
inline constexpr QLatin1String kRecordings("303e04f2a5b473c5ca2127d65365db4c3e055c05");
}  // namespace BackupDatabases

// The write-ahead log that the backup holds of the database stored as strStoredName (one of
// BackupDatabases) in the profile folder strProfileFolderPath (absolute, ending with "/"): the
// stored file of the record "<path>-wal" of the database's domain, when the manifest holds that
// record as a regular file of more than 0 bytes and its stored file is there. Nothing otherwise,
// and for a name that is none of BackupDatabases. A backup without the log's stored file costs
// one look at the folder, and the manifest is searched only when the file is there; whether the
// file is fit to be read (a regular file of its own, not empty) SqlDatabase decides.
std::optional<FileItem> fncBackupDatabaseLog(const QString& strProfileFolderPath,
                                             const QString& strStoredName,
                                             const ClsMbdb& objManifest);

// The hot rollback journal that the backup holds of the database stored as strStoredName: the
// stored file of the record "<path>-journal" of the database's domain, found as
// fncBackupDatabaseLog finds the log (a regular file of more than 0 bytes in the manifest, its
// stored file there). Nothing otherwise. Whether SQLite would play it back SqlDatabase decides.
std::optional<FileItem> fncBackupDatabaseJournal(const QString& strProfileFolderPath,
                                                 const QString& strStoredName,
                                                 const ClsMbdb& objManifest);

// Names the database stored as strStoredName in the profile folder strProfileFolderPath as the
// file of objDatabase, the log fncBackupDatabaseLog finds for it as its log (or none), and the
// journal fncBackupDatabaseJournal finds as its journal (or none), so that the rows the device
// wrote since it last folded its log into the file are read too, and no row of a transaction
// that had not ended when the backup was taken. A journal that names a super-journal is played
// back only when the manifest holds that file, as a regular file of more than 0 bytes in the
// database's domain and folder (the super-journal lies beside the database on the device, under
// the name the journal gives it). Every count and export opens its database through this. False,
// naming nothing, when the folder path is no absolute path.
bool fncSetBackupDatabase(SqlDatabase& objDatabase, const QString& strProfileFolderPath,
                          const QString& strStoredName, const ClsMbdb& objManifest);
