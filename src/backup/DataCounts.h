#pragma once

#include <QLatin1String>
#include <QString>
#include <optional>

#include "backup/BackupGlobals.h"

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

// The counts of the kinds of data that a profile keeps in its device databases. Each takes the
// absolute path of the profile folder, ending with "/", opens one database in it read-only, runs
// one query and gives the number of rows of its result. A missing database, an entry that is no
// regular file (a folder, FIFO or device), a file that is no database, a missing table or column,
// and an empty result all give 0; nothing is shown, logged or written. A count that needs more
// than SqlDatabase::WorkBudget() of SQLite's work (a view over a query without end, say) is
// abandoned and gives nothing, which the window shows as "-".
//
// The message counts query the old messages schema when intOSMajor is below 6 and the new one
// from 6 on; by default they read intOSVersionMajor. The two iMessage counts are 0 below 6.

std::optional<quint32> fncDataBookmarksSafariTotal(const QString& strProfileFolderPath);
std::optional<quint32> fncDataCalendarTotal(const QString& strProfileFolderPath);
std::optional<quint32> fncDataCallHistoryTotal(const QString& strProfileFolderPath);
std::optional<quint32> fncDataContactsTotal(const QString& strProfileFolderPath);
std::optional<quint32> fncDataNotesTotal(const QString& strProfileFolderPath);
std::optional<quint32> fncDataRecordingsTotal(const QString& strProfileFolderPath);

std::optional<quint32> fncDataSMSReceivedTotal(const QString& strProfileFolderPath,
                                               qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataSMSSentTotal(const QString& strProfileFolderPath,
                                           qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataMMSReceivedTotal(const QString& strProfileFolderPath,
                                               qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataMMSSentTotal(const QString& strProfileFolderPath,
                                           qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataIMessageReceivedTotal(const QString& strProfileFolderPath,
                                                    qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataIMessageSentTotal(const QString& strProfileFolderPath,
                                                qint32 intOSMajor = intOSVersionMajor);
