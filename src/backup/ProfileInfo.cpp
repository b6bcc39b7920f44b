/*
 * Gathers a backup profile's details from three property lists into one ProfileInfo. "Info.plist"
 * is read first, through the XML or the binary path, then "Status.plist", then "Manifest.plist".
 * The order matters: the status file's date overwrites the earlier one, and the manifest's
 * encryption word is appended to the status text already begun. A value that is not found leaves
 * its field at the default.
 */
#include "backup/ProfileInfo.h"

#include <QVariant>
#include <optional>

#include "backup/BackupDate.h"
#include "backup/DeviceModels.h"
#include "manifest/ClsBinaryPlist.h"
#include "platform/FileItem.h"
#include "plist/plistDocument.h"

namespace {

const QString kProductType = QStringLiteral("Product Type");
const QString kLastBackupDate = QStringLiteral("Last Backup Date");

// The texts of "Info.plist" that are taken as they stand, each with the field it fills.
struct PlainKey
{
    QString strKey;
    QString ProfileInfo::*strField;
};

// Both readers loop over this table and write through the member pointers, so a new plain text
// needs just one entry here to be read from XML and binary files alike.
const PlainKey kPlainKeys[] = {
    {QStringLiteral("Serial Number"), &ProfileInfo::strSerialNo},
    {QStringLiteral("IMEI"), &ProfileInfo::strIMEI},
    {QStringLiteral("ICCID"), &ProfileInfo::strICCID},
    {QStringLiteral("GUID"), &ProfileInfo::strGUID},
    {QStringLiteral("Device Name"), &ProfileInfo::strDeviceName},
    {QStringLiteral("iTunes Version"), &ProfileInfo::strItunesVersion},
    {QStringLiteral("Product Version"), &ProfileInfo::strOSVersion},
    {QStringLiteral("Phone Number"), &ProfileInfo::strPhoneNo},
};

std::optional<FileItem> FileIn(const QString& strFolder, const char* pName)
{
    return FileItem::FromPath(strFolder + QLatin1String(pName));
}

const FileItem* Pointer(const std::optional<FileItem>& fdiFile)
{
    // The pointer refers to the object inside the optional, so the optional must outlive its use;
    // passing a temporary would leave it dangling.
    return fdiFile.has_value() ? &*fdiFile : nullptr;
}

// An XML "Info.plist" (also one converted from binary) read through the property-list document.
void ReadXmlInfo(plist& objDocument, ProfileInfo& info)
{
    plistDict& root = *objDocument.root;
    info.strDevice = fncDeviceFromProductType(root.GetString(kProductType));
    for (const PlainKey& key : kPlainKeys) {
        info.*key.strField = root.GetString(key.strKey);
    }
    const QString strDate = root.GetString(kLastBackupDate);
    // Without this test an absent date would still be parsed and formatted; skipping it leaves the
    // field empty, which fncShownText shows as "-".
    if (!strDate.isEmpty()) {
        const DateTime dteBackup = fncBackupDateFromText(strDate);
        info.strBackupDateTime = dteBackup.ShortDate() + QLatin1Char(' ') + dteBackup.LongTime();
    }
}

// A binary "Info.plist" read with the binary reader: only the keys it holds.
void ReadBinaryInfo(const FileItem& fdiInfo, ProfileInfo& info)
{
    const ClsBinaryPlist objBinary(&fdiInfo, QString());
    const VariantMap& dtnData = objBinary.dtnData;
    if (dtnData.HasKey(kProductType)) {
        info.strDevice = fncDeviceFromProductType(dtnData.Value(kProductType).toString());
    }
    for (const PlainKey& key : kPlainKeys) {
        if (dtnData.HasKey(key.strKey)) {
            info.*key.strField = dtnData.Value(key.strKey).toString();
        }
    }
    if (dtnData.HasKey(kLastBackupDate)) {
        const DateTime dteBackup = fncBackupDateFromText(dtnData.Value(kLastBackupDate).toString());
        // The long date form is used here, where the XML path uses the short one.
        info.strBackupDateTime = dteBackup.LongDate() + QLatin1Char(' ') + dteBackup.LongTime();
    }
}

}  // namespace

ProfileInfo fncReadProfileInfo(const QString& strProfileFolderPath)
{
    ProfileInfo info;
    const std::optional<FileItem> fdiStatus = FileIn(strProfileFolderPath, "Status.plist");
    const std::optional<FileItem> fdiInfo = FileIn(strProfileFolderPath, "Info.plist");
    const std::optional<FileItem> fdiManifest = FileIn(strProfileFolderPath, "Manifest.plist");

    if (fdiInfo.has_value()) {
        plist objDocument(*fdiInfo);
        // The document is opened first just to learn the format; a binary file is then read again
        // from its FileItem by the other reader.
        if (objDocument.isBinary) {
            ReadBinaryInfo(*fdiInfo, info);
        } else {
            ReadXmlInfo(objDocument, info);
        }
    }

    const ClsBinaryPlist objStatus(Pointer(fdiStatus), QString());
    const QString strUUID = QStringLiteral("UUID");
    const QString strDate = QStringLiteral("Date");
    const QString strFull = QStringLiteral("IsFullBackup");
    if (objStatus.dtnData.HasKey(strUUID)) {
        info.strUUID = objStatus.dtnData.Value(strUUID).toString();
    }
    // Has to run after "Info.plist" is read, since this date takes precedence over the one found
    // there. Without the key, the earlier date stays.
    if (objStatus.dtnData.HasKey(strDate)) {
        info.strBackupDateTime = objStatus.dtnData.Value(strDate).toString();
    }
    if (objStatus.dtnData.HasKey(strFull)) {
        // The trailing comma and blank lead into the encryption word added below. If only one of
        // the two keys exists, the text is just that half: "Full, " or "encrypted", for example.
        info.strBackupStatus = objStatus.dtnData.Value(strFull).toBool()
                                   ? QStringLiteral("Full, ")
                                   : QStringLiteral("Partial, ");
    }

    const QString strEncrypted = QStringLiteral("IsEncrypted");
    const ClsBinaryPlist objManifest(Pointer(fdiManifest), strEncrypted);
    if (objManifest.dtnData.HasKey(strEncrypted)) {
        info.blnEncrypted = objManifest.dtnData.Value(strEncrypted).toBool();
        info.strBackupStatus +=
            info.blnEncrypted ? QStringLiteral("encrypted") : QStringLiteral("unencrypted");
    }
    return info;
}

QString fncShownText(const QString& strValue)
{
    return strValue.isEmpty() ? QStringLiteral("-") : strValue;
}

bool fncItunesVersionTooOld(const QString& strItunesVersion)
{
    // The comparison is strict: "10.5.2" is too old, "10.5.3" itself is not. An empty text reads
    // as 0.0.0 and so counts as too old.
    return fncVersionCompare(strItunesVersion, QStringLiteral("10.5.3")) < 0;
}
