#include "backup/BackupDatabase.h"

#include <QByteArray>

#include "manifest/BackupFileName.h"
#include "manifest/ClsMbdb.h"
#include "platform/SqlDatabase.h"

namespace {

// Where a database lies on the device.
struct DatabaseOrigin
{
    QLatin1String strStoredName;
    QLatin1String strDomain;
    QLatin1String strPath;
};

constexpr DatabaseOrigin kOrigins[] = {
    {BackupDatabases::kMessages, QLatin1String("HomeDomain"), QLatin1String("Library/SMS/sms.db")},
    {BackupDatabases::kBookmarksSafari, QLatin1String("HomeDomain"),
     QLatin1String("Library/Safari/Bookmarks.db")},
    {BackupDatabases::kCalendar, QLatin1String("HomeDomain"),
     QLatin1String("Library/Calendar/Calendar.sqlitedb")},
    {BackupDatabases::kCallHistory, QLatin1String("WirelessDomain"),
     QLatin1String("Library/CallHistory/call_history.db")},
    {BackupDatabases::kContacts, QLatin1String("HomeDomain"),
     QLatin1String("Library/AddressBook/AddressBook.sqlitedb")},
    {BackupDatabases::kNotes, QLatin1String("HomeDomain"),
     QLatin1String("Library/Notes/notes.sqlite")},
    {BackupDatabases::kRecordings, QLatin1String("MediaDomain"),
     QLatin1String("Media/Recordings/Recordings.db")},
};

// The file type bits of a record's mode, and those of a regular file.
constexpr quint16 kModeTypeMask = 0xF000;
constexpr quint16 kModeRegularFile = 0x8000;

QByteArrayView Bytes(QLatin1String strText)
{
    return QByteArrayView(strText.data(), strText.size());
}

// True when the manifest holds domain and path as a regular file of more than 0 bytes.
bool HoldsFile(const ClsMbdb& objManifest, QByteArrayView bytDomain, QByteArrayView bytPath)
{
    for (const ClsData& objRecord : objManifest.clsData) {
        if (objRecord.bytPath() == bytPath && objRecord.bytDomain() == bytDomain &&
            (objRecord.intMode() & kModeTypeMask) == kModeRegularFile && objRecord.intSize() > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<FileItem> fncBackupDatabaseLog(const QString& strProfileFolderPath,
                                             const QString& strStoredName,
                                             const ClsMbdb& objManifest)
{
    for (const DatabaseOrigin& origin : kOrigins) {
        if (strStoredName != origin.strStoredName) {
            continue;
        }
        const QByteArray bytLogPath = Bytes(origin.strPath).toByteArray() + QByteArrayView("-wal");
        std::optional<FileItem> objLog = FileItem::FromPath(
            strProfileFolderPath + fncBackupFileName(Bytes(origin.strDomain), bytLogPath));
        if (!objLog.has_value() || !objLog->Exists() ||
            !HoldsFile(objManifest, Bytes(origin.strDomain), bytLogPath)) {
            return std::nullopt;
        }
        return objLog;
    }
    return std::nullopt;
}

bool fncSetBackupDatabase(SqlDatabase& objDatabase, const QString& strProfileFolderPath,
                          const QString& strStoredName, const ClsMbdb& objManifest)
{
    const std::optional<FileItem> objFile =
        FileItem::FromPath(strProfileFolderPath + strStoredName);
    if (!objFile.has_value()) {
        return false;
    }
    objDatabase.SetDatabaseFile(*objFile);
    objDatabase.SetLogFile(fncBackupDatabaseLog(strProfileFolderPath, strStoredName, objManifest));
    return true;
}
