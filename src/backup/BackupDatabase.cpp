#include "backup/BackupDatabase.h"

#include <QByteArray>
#include <QList>

#include "database/SqlDatabase.h"
#include "manifest/BackupFileName.h"
#include "manifest/ClsMbdb.h"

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

// The database of that stored name, or nullptr for a name that is none of BackupDatabases.
const DatabaseOrigin* Origin(const QString& strStoredName)
{
    for (const DatabaseOrigin& origin : kOrigins) {
        if (strStoredName == origin.strStoredName) {
            return &origin;
        }
    }
    return nullptr;
}

// The stored file of the record "<path><suffix>" of the database's domain, when the manifest holds
// it as a regular file of more than 0 bytes and its stored file is there.
std::optional<FileItem> BesideDatabase(const QString& strProfileFolderPath,
                                       const QString& strStoredName, const ClsMbdb& objManifest,
                                       QByteArrayView bytSuffix)
{
    const DatabaseOrigin* origin = Origin(strStoredName);
    if (origin == nullptr) {
        return std::nullopt;
    }
    const QByteArray bytPath = Bytes(origin->strPath).toByteArray() + bytSuffix;
    std::optional<FileItem> objFile = FileItem::FromPath(
        strProfileFolderPath + fncBackupFileName(Bytes(origin->strDomain), bytPath));
    if (!objFile.has_value() || !objFile->Exists() ||
        !HoldsFile(objManifest, Bytes(origin->strDomain), bytPath)) {
        return std::nullopt;
    }
    return objFile;
}

// The paths of the regular files of more than 0 bytes that the manifest holds in the database's
// domain and folder: the only super-journals of its journal that the backup can hold.
QList<QByteArray> FilesBesideDatabase(const QString& strStoredName, const ClsMbdb& objManifest)
{
    QList<QByteArray> clsPaths;
    const DatabaseOrigin* origin = Origin(strStoredName);
    if (origin == nullptr) {
        return clsPaths;
    }
    const QByteArrayView bytDatabasePath = Bytes(origin->strPath);
    const QByteArrayView bytFolder = bytDatabasePath.first(bytDatabasePath.lastIndexOf('/') + 1);
    for (const ClsData& objRecord : objManifest.clsData) {
        const QByteArrayView bytPath = objRecord.bytPath();
        if (bytPath.startsWith(bytFolder) && bytPath.size() > bytFolder.size() &&
            !bytPath.sliced(bytFolder.size()).contains('/') &&
            objRecord.bytDomain() == Bytes(origin->strDomain) &&
            (objRecord.intMode() & kModeTypeMask) == kModeRegularFile && objRecord.intSize() > 0) {
            clsPaths.append(bytPath.toByteArray());
        }
    }
    return clsPaths;
}

}  // namespace

std::optional<FileItem> fncBackupDatabaseLog(const QString& strProfileFolderPath,
                                             const QString& strStoredName,
                                             const ClsMbdb& objManifest)
{
    return BesideDatabase(strProfileFolderPath, strStoredName, objManifest, "-wal");
}

std::optional<FileItem> fncBackupDatabaseJournal(const QString& strProfileFolderPath,
                                                 const QString& strStoredName,
                                                 const ClsMbdb& objManifest)
{
    return BesideDatabase(strProfileFolderPath, strStoredName, objManifest, "-journal");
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
    const std::optional<FileItem> objJournal =
        fncBackupDatabaseJournal(strProfileFolderPath, strStoredName, objManifest);
    objDatabase.SetJournalFile(objJournal, objJournal.has_value()
                                               ? FilesBesideDatabase(strStoredName, objManifest)
                                               : QList<QByteArray>());
    return true;
}
