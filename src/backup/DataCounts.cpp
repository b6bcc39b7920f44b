#include "backup/DataCounts.h"

#include <limits>
#include <optional>

#include "database/SqlDatabase.h"
#include "platform/FileItem.h"

namespace {

// The first OS major version whose messages database has the new schema.
constexpr qint32 kNewMessagesSchema = 6;

// True when a statement that ended with status gave its rows, or none because the database lacks
// what the statement reads (a table or column missing): its count stands. A count that was given
// up or that stopped at damage, or at a value too long to be kept, is no count of the rows.
bool Counted(const Status& status)
{
    return status.ok() || status.code() == Status::Code::Unsupported;
}

// The rows of strStatement in the database strFileName of the profile folder, read with its log;
// 0 when the file is no database or lacks what the statement reads; nothing when the rows could
// not all be read (the work was abandoned, a page is damaged, whether the first row or a later
// one) or the log or the journal could not be read. The existence test comes first, so a missing
// database is never looked for further.
std::optional<quint32> CountRows(const QString& strProfileFolderPath, const ClsMbdb& objManifest,
                                 QLatin1String strFileName, const QString& strStatement)
{
    SqlDatabase database;
    std::optional<quint32> intCount = 0;
    if (fncSetBackupDatabase(database, strProfileFolderPath, strFileName, objManifest) &&
        database.DatabaseFile()->Exists()) {
        if (!database.Connect()) {
            if (database.LogFailed() || database.JournalFailed()) {
                intCount.reset();
            }
        } else if (std::optional<RecordCursor> cursor = database.SQLSelect(strStatement);
                   cursor.has_value()) {
            const qint64 intRows = cursor->RecordCount();
            intCount =
                static_cast<quint32>(qMin<qint64>(intRows, std::numeric_limits<quint32>::max()));
            if (!Counted(cursor->status())) {
                intCount.reset();
            }
            cursor->Close();
        } else if (!Counted(database.status())) {
            intCount.reset();
        }
    }
    database.Close();
    return intCount;
}

std::optional<quint32> CountMessages(const QString& strProfileFolderPath,
                                     const ClsMbdb& objManifest, qint32 intOSMajor,
                                     const QString& strOldSchema, const QString& strNewSchema)
{
    const QString& strStatement = intOSMajor < kNewMessagesSchema ? strOldSchema : strNewSchema;
    if (strStatement.isEmpty()) {
        return 0;
    }
    return CountRows(strProfileFolderPath, objManifest, BackupDatabases::kMessages, strStatement);
}

}  // namespace

std::optional<quint32> fncDataBookmarksSafariTotal(const QString& strProfileFolderPath,
                                                   const ClsMbdb& objManifest)
{
    return CountRows(strProfileFolderPath, objManifest, BackupDatabases::kBookmarksSafari,
                     QStringLiteral("select * from bookmarks where url != \"\""));
}

std::optional<quint32> fncDataCalendarTotal(const QString& strProfileFolderPath,
                                            const ClsMbdb& objManifest)
{
    return CountRows(strProfileFolderPath, objManifest, BackupDatabases::kCalendar,
                     QStringLiteral("select * from CalendarItem"));
}

std::optional<quint32> fncDataCallHistoryTotal(const QString& strProfileFolderPath,
                                               const ClsMbdb& objManifest)
{
    return CountRows(strProfileFolderPath, objManifest, BackupDatabases::kCallHistory,
                     QStringLiteral("select * from call"));
}

std::optional<quint32> fncDataContactsTotal(const QString& strProfileFolderPath,
                                            const ClsMbdb& objManifest)
{
    return CountRows(strProfileFolderPath, objManifest, BackupDatabases::kContacts,
                     QStringLiteral("select * from ABPerson"));
}

std::optional<quint32> fncDataNotesTotal(const QString& strProfileFolderPath,
                                         const ClsMbdb& objManifest)
{
    return CountRows(strProfileFolderPath, objManifest, BackupDatabases::kNotes,
                     QStringLiteral("select * from ZNote"));
}

std::optional<quint32> fncDataRecordingsTotal(const QString& strProfileFolderPath,
                                              const ClsMbdb& objManifest)
{
    return CountRows(strProfileFolderPath, objManifest, BackupDatabases::kRecordings,
                     QStringLiteral("select * from ZRECORDING"));
}

std::optional<quint32> fncDataSMSReceivedTotal(const QString& strProfileFolderPath,
                                               const ClsMbdb& objManifest, qint32 intOSMajor)
{
    return CountMessages(
        strProfileFolderPath, objManifest, intOSMajor,
        QStringLiteral("select * from message where text != \"\" and flags = 2"),
        QStringLiteral("select * from message where service = 'SMS' and is_from_me = 0 and "
                       "(subject is null and ROWID not in (select message_id from "
                       "message_attachment_join))"));
}

std::optional<quint32> fncDataSMSSentTotal(const QString& strProfileFolderPath,
                                           const ClsMbdb& objManifest, qint32 intOSMajor)
{
    return CountMessages(
        strProfileFolderPath, objManifest, intOSMajor,
        QStringLiteral("select * from message where text != \"\" and flags = 3"),
        QStringLiteral("select * from message where service = 'SMS' and is_from_me = 1 and "
                       "(subject is null and ROWID not in (select message_id from "
                       "message_attachment_join))"));
}

std::optional<quint32> fncDataMMSReceivedTotal(const QString& strProfileFolderPath,
                                               const ClsMbdb& objManifest, qint32 intOSMajor)
{
    return CountMessages(
        strProfileFolderPath, objManifest, intOSMajor,
        QStringLiteral("select * from message where text is null and flags = 2"),
        QStringLiteral("select * from message where service = 'SMS' and is_from_me = 0 and "
                       "(subject not null or ROWID in (select message_id from "
                       "message_attachment_join))"));
}

std::optional<quint32> fncDataMMSSentTotal(const QString& strProfileFolderPath,
                                           const ClsMbdb& objManifest, qint32 intOSMajor)
{
    return CountMessages(
        strProfileFolderPath, objManifest, intOSMajor,
        QStringLiteral("select * from message where text is null and flags = 3"),
        QStringLiteral("select * from message where service = 'SMS' and is_from_me = 1 and "
                       "(subject not null or ROWID in (select message_id from "
                       "message_attachment_join))"));
}

std::optional<quint32> fncDataIMessageReceivedTotal(const QString& strProfileFolderPath,
                                                    const ClsMbdb& objManifest, qint32 intOSMajor)
{
    return CountMessages(
        strProfileFolderPath, objManifest, intOSMajor, QString(),
        QStringLiteral("select * from message where service = 'iMessage' and is_from_me = 0"));
}

std::optional<quint32> fncDataIMessageSentTotal(const QString& strProfileFolderPath,
                                                const ClsMbdb& objManifest, qint32 intOSMajor)
{
    return CountMessages(
        strProfileFolderPath, objManifest, intOSMajor, QString(),
        QStringLiteral("select * from message where service = 'iMessage' and is_from_me = 1"));
}
