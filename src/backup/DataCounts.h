#pragma once

#include <QLatin1String>
#include <QString>
#include <optional>

#include "backup/BackupDatabase.h"
#include "backup/BackupGlobals.h"

class ClsMbdb;

// The counts of the kinds of data that a profile keeps in its device databases. Each takes the
// absolute path of the profile folder, ending with "/", and the profile's manifest, opens one
// database in it read-only (with the write-ahead log and the hot journal the manifest holds of it,
// as fncSetBackupDatabase finds them), runs one query and gives the number of rows of its result. A
// missing database, an entry that is no regular file (a folder, FIFO or device), a file that is no
// database, a missing table or column, and an empty result all give 0; nothing is shown, logged or
// written. A count that needs more than SqlDatabase::WorkBudget() of SQLite's work (a view over a
// query without end, say) is abandoned and gives nothing, which the window shows as "-"; so does a
// count that stops at damage (a damaged page, a header that counts fewer pages than the rows take,
// a value longer than the database allows), at its first row or at a later one, as the rows read
// before it are not the rows of the database; and so does a count whose database has a log or a
// journal that could not be read (SqlDatabase::LogFailed, SqlDatabase::JournalFailed), as its rows
// are not known.
//
// The message counts query the old messages schema when intOSMajor is below 6 and the new one
// from 6 on; by default they read intOSVersionMajor. The two iMessage counts are 0 below 6.

std::optional<quint32> fncDataBookmarksSafariTotal(const QString& strProfileFolderPath,
                                                   const ClsMbdb& objManifest);
std::optional<quint32> fncDataCalendarTotal(const QString& strProfileFolderPath,
                                            const ClsMbdb& objManifest);
std::optional<quint32> fncDataCallHistoryTotal(const QString& strProfileFolderPath,
                                               const ClsMbdb& objManifest);
std::optional<quint32> fncDataContactsTotal(const QString& strProfileFolderPath,
                                            const ClsMbdb& objManifest);
std::optional<quint32> fncDataNotesTotal(const QString& strProfileFolderPath,
                                         const ClsMbdb& objManifest);
std::optional<quint32> fncDataRecordingsTotal(const QString& strProfileFolderPath,
                                              const ClsMbdb& objManifest);

std::optional<quint32> fncDataSMSReceivedTotal(const QString& strProfileFolderPath,
                                               const ClsMbdb& objManifest,
                                               qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataSMSSentTotal(const QString& strProfileFolderPath,
                                           const ClsMbdb& objManifest,
                                           qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataMMSReceivedTotal(const QString& strProfileFolderPath,
                                               const ClsMbdb& objManifest,
                                               qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataMMSSentTotal(const QString& strProfileFolderPath,
                                           const ClsMbdb& objManifest,
                                           qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataIMessageReceivedTotal(const QString& strProfileFolderPath,
                                                    const ClsMbdb& objManifest,
                                                    qint32 intOSMajor = intOSVersionMajor);
std::optional<quint32> fncDataIMessageSentTotal(const QString& strProfileFolderPath,
                                                const ClsMbdb& objManifest,
                                                qint32 intOSMajor = intOSVersionMajor);
