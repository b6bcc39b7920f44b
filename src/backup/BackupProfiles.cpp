#include "backup/BackupProfiles.h"

#include <QVariant>

#include "backup/BackupDate.h"
#include "manifest/ClsBinaryPlist.h"
#include "plist/plistDocument.h"

std::optional<QString> fncBackupProfileName(const QString& strDisplayName,
                                            const QString& strDeviceName,
                                            const QString& strLastBackupDate)
{
    if (!strDisplayName.isEmpty()) {
        return strDisplayName;
    }
    if (strDeviceName.isEmpty()) {
        return std::nullopt;
    }
    if (strLastBackupDate.isEmpty()) {
        return strDeviceName + QStringLiteral(" - [nil]");
    }
    const DateTime dteBackup = fncBackupDateFromText(strLastBackupDate);
    return strDeviceName + QStringLiteral(" - ") + dteBackup.LongDate() + QLatin1Char(' ') +
           dteBackup.LongTime();
}

std::optional<ClsBackupProfile> fncReadBackupProfile(const FileItem& fdiEntry)
{
    if (!fdiEntry.Directory()) {
        return std::nullopt;
    }
    const QString strFolder = fdiEntry.AbsolutePath();
    for (const QLatin1String strFile : {QLatin1String("Status.plist"), QLatin1String("Info.plist"),
                                        QLatin1String("Manifest.mbdb")}) {
        const std::optional<FileItem> fdiFile = FileItem::FromPath(strFolder + strFile);
        if (!fdiFile.has_value() || !fdiFile->RegularFile()) {
            return std::nullopt;
        }
    }

    const FileItem fdiInfo = *FileItem::FromPath(strFolder + QStringLiteral("Info.plist"));
    const QString strDisplayKey = QStringLiteral("Display Name");
    const QString strDeviceKey = QStringLiteral("Device Name");
    const QString strDateKey = QStringLiteral("Last Backup Date");
    QString strDisplayName;
    QString strDeviceName;
    QString strLastBackupDate;
    {
        plist objDocument(fdiInfo);
        strDisplayName = objDocument.root->GetString(strDisplayKey);
        strDeviceName = objDocument.root->GetString(strDeviceKey);
        strLastBackupDate = objDocument.root->GetString(strDateKey);
    }
    if (strDisplayName.isEmpty() && strDeviceName.isEmpty() && strLastBackupDate.isEmpty()) {
        const ClsBinaryPlist objBinary(&fdiInfo, QString());
        const VariantMap& dtnData = objBinary.dtnData;
        if (dtnData.HasKey(strDisplayKey)) {
            strDisplayName = dtnData.Value(strDisplayKey).toString();
        }
        if (dtnData.HasKey(strDeviceKey)) {
            strDeviceName = dtnData.Value(strDeviceKey).toString();
        }
        if (dtnData.HasKey(strDateKey)) {
            strLastBackupDate = dtnData.Value(strDateKey).toString();
        }
    }

    const std::optional<QString> strName =
        fncBackupProfileName(strDisplayName, strDeviceName, strLastBackupDate);
    if (!strName.has_value()) {
        return std::nullopt;
    }
    return ClsBackupProfile(*strName, strFolder);
}
