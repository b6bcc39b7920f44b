#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "support/BplistWriter.h"
#include "support/MbdbWriter.h"

// One profile folder of a backup as a test builds it. Files of the backup are stored under their
// SHA-1 names (computed with Qt's QCryptographicHash, not the project's own SHA-1) and recorded in
// the profile's "Manifest.mbdb", which is kept written after every change.
class ProfileBuilder
{
  public:
    explicit ProfileBuilder(const QString& strFolderPath);

    // Absolute path of the profile folder, ending with "/".
    const QString& Path() const { return strPath; }

    // "Info.plist" as XML (libplist's form) or binary.
    ProfileBuilder& InfoPlist(const PlistEntries& clsEntries, bool blnBinary = false);

    // "Status.plist" and "Manifest.plist", binary as a device writes them.
    ProfileBuilder& StatusPlist(const PlistEntries& clsEntries);
    ProfileBuilder& ManifestPlist(const PlistEntries& clsEntries);

    // A backed-up file: stored under the SHA-1 name of domain "-" path, and recorded in the
    // manifest.
    ProfileBuilder& AddFile(const QByteArray& bytDomain, const QByteArray& bytPath,
                            const QByteArray& bytContent);

    // A manifest record without a stored file (folders, or files the test leaves out).
    ProfileBuilder& AddRecord(const MbdbRecord& record);

    // An SQLite database created from SQL text, stored under the given file name.
    ProfileBuilder& AddDatabase(const QString& strStoredName, const QString& strSql);

    // Any file of the profile folder, with the given bytes.
    ProfileBuilder& WriteFile(const QString& strName, const QByteArray& bytContent);

    // The stored name of a backed-up file: lowercase hexadecimal SHA-1 of domain "-" path.
    static QString StoredName(const QByteArray& bytDomain, const QByteArray& bytPath);

  private:
    QString strPath;
};

// A backup folder (the folder that holds the profiles) inside a temporary directory that is removed
// when the builder goes.
class BackupBuilder
{
  public:
    // The backup folder is "Backup/" inside the temporary directory.
    BackupBuilder();

    // The backup folder is strFolder (relative, ending with "/") inside the temporary directory,
    // for instance "Library/Application Support/MobileSync/Backup/" when the temporary directory
    // stands for a home folder.
    explicit BackupBuilder(const QString& strFolder);

    // Absolute path of the backup folder, ending with "/".
    QString Path() const;

    // Absolute path of the temporary directory that holds the backup folder, ending with "/".
    QString TempPath() const;

    // A new profile folder named strFolder, with an empty manifest (header only) and nothing else.
    ProfileBuilder& AddProfile(const QString& strFolder);

    // A profile with the files a device writes: Info.plist (XML) naming the device, Status.plist,
    // Manifest.plist (not encrypted) and an empty manifest.
    ProfileBuilder& AddStandardProfile(const QString& strFolder, const QString& strDeviceName);

  private:
    QTemporaryDir objTemp;
    QString strFolderInTemp;
    std::vector<std::unique_ptr<ProfileBuilder>> clsProfiles;
};
