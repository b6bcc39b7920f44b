/*
 * Puts backup folders on disk for tests: a temporary directory, the backup folder inside it, and
 * profile folders below that. The methods that add to a profile write at once and return the
 * builder, so calls can be chained. A manifest begins as a bare header and grows by one appended
 * record at a time, so its content follows the order of the calls. A file or database that cannot
 * be written ends the program through qFatal.
 */
#include "support/BackupBuilder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "support/SqlFixture.h"

namespace {

// The mode decides whether old content is replaced or extended. A short write counts as a failure
// just like a failed open. The parent folder must exist, since QFile creates no directories.
void WriteBytes(const QString& strPath, const QByteArray& bytContent, QIODevice::OpenMode mode)
{
    QFile file(strPath);
    if (!file.open(mode) || file.write(bytContent) != bytContent.size()) {
        qFatal("cannot write test file %s", qPrintable(strPath));
    }
}

}  // namespace

// File names are appended directly to strFolderPath, so it must end with "/". The header replaces
// a manifest already there, so a second builder on the same folder starts its records afresh.
ProfileBuilder::ProfileBuilder(const QString& strFolderPath) : strPath(strFolderPath)
{
    QDir().mkpath(strPath);
    WriteFile(QStringLiteral("Manifest.mbdb"), MbdbWriter::Header());
}

// Hashes the raw bytes of both parts joined by a hyphen; "HomeDomain" and "a/b" give the hash of
// "HomeDomain-a/b", as 40 hexadecimal digits.
QString ProfileBuilder::StoredName(const QByteArray& bytDomain, const QByteArray& bytPath)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(QByteArray(bytDomain + '-' + bytPath), QCryptographicHash::Sha1)
            .toHex());
}

ProfileBuilder& ProfileBuilder::InfoPlist(const PlistEntries& clsEntries, bool blnBinary)
{
    return WriteFile(QStringLiteral("Info.plist"),
                     blnBinary ? fncBinaryPlist(clsEntries) : fncXmlPlist(clsEntries));
}

ProfileBuilder& ProfileBuilder::StatusPlist(const PlistEntries& clsEntries)
{
    return WriteFile(QStringLiteral("Status.plist"), fncBinaryPlist(clsEntries));
}

ProfileBuilder& ProfileBuilder::ManifestPlist(const PlistEntries& clsEntries)
{
    return WriteFile(QStringLiteral("Manifest.plist"), fncBinaryPlist(clsEntries));
}

// Adding the same domain and path twice replaces the stored file but appends a second record.
ProfileBuilder& ProfileBuilder::AddFile(const QByteArray& bytDomain, const QByteArray& bytPath,
                                        const QByteArray& bytContent)
{
    WriteFile(StoredName(bytDomain, bytPath), bytContent);
    MbdbRecord record = MbdbRecord::File(bytDomain, bytPath);
    // Taken from the content so that the record and the stored file agree: five bytes give a size
    // of 5.
    record.size = static_cast<quint64>(bytContent.size());
    return AddRecord(record);
}

ProfileBuilder& ProfileBuilder::AddRecord(const MbdbRecord& record)
{
    // Append mode keeps the header and the earlier records in place.
    WriteBytes(strPath + QStringLiteral("Manifest.mbdb"), MbdbWriter::RecordBytes(record),
               QIODevice::Append);
    return *this;
}

// The name is used as given: nothing is hashed and no record is written, so a database that the
// manifest should list needs AddRecord too.
ProfileBuilder& ProfileBuilder::AddDatabase(const QString& strStoredName, const QString& strSql)
{
    const Status status = fncCreateDatabase(strPath + strStoredName, strSql);
    if (!status.ok()) {
        qFatal("cannot create test database: %s", qPrintable(status.message()));
    }
    return *this;
}

// Replaces the whole file. Used on "Manifest.mbdb", it drops the records so far, and later ones
// follow the new bytes.
ProfileBuilder& ProfileBuilder::WriteFile(const QString& strName, const QByteArray& bytContent)
{
    WriteBytes(strPath + strName, bytContent, QIODevice::WriteOnly | QIODevice::Truncate);
    return *this;
}

BackupBuilder::BackupBuilder() : BackupBuilder(QStringLiteral("Backup/")) {}

BackupBuilder::BackupBuilder(const QString& strFolder) : strFolderInTemp(strFolder)
{
    if (!objTemp.isValid()) {
        qFatal("cannot make a temporary directory");
    }
    // Missing parent folders are created too, so strFolderInTemp may span several levels.
    QDir().mkpath(Path());
}

QString BackupBuilder::TempPath() const
{
    return objTemp.path() + u'/';
}

QString BackupBuilder::Path() const
{
    return TempPath() + strFolderInTemp;
}

ProfileBuilder& BackupBuilder::AddProfile(const QString& strFolder)
{
    // Each profile lives in its own allocation, so references returned earlier stay valid when the
    // vector grows.
    clsProfiles.push_back(std::make_unique<ProfileBuilder>(Path() + strFolder + u'/'));
    return *clsProfiles.back();
}

ProfileBuilder& BackupBuilder::AddStandardProfile(const QString& strFolder,
                                                  const QString& strDeviceName)
{
    ProfileBuilder& profile = AddProfile(strFolder);
    profile.InfoPlist({{QStringLiteral("Device Name"), strDeviceName},
                       {QStringLiteral("Display Name"), strDeviceName},
                       {QStringLiteral("Product Type"), QStringLiteral("iPhone3,1")},
                       {QStringLiteral("Product Version"), QStringLiteral("6.1.3")},
                       {QStringLiteral("iTunes Version"), QStringLiteral("11.0.2")},
                       {QStringLiteral("GUID"), strFolder}});
    profile.StatusPlist(
        {{QStringLiteral("UUID"), strFolder}, {QStringLiteral("IsFullBackup"), false}});
    profile.ManifestPlist({{QStringLiteral("IsEncrypted"), false}});
    return profile;
}
