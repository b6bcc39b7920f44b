#pragma once

#include <QString>

// The device information of one backup profile, read from its property lists. Every text is as
// read; a value that could not be read is empty (see fncShownText for how the window shows it).
struct ProfileInfo
{
    QString strDevice;          // model name of "Product Type" (fncDeviceFromProductType)
    QString strSerialNo;        // "Serial Number"
    QString strIMEI;            // "IMEI"
    QString strICCID;           // "ICCID"
    QString strGUID;            // "GUID"
    QString strUUID;            // "UUID" of "Status.plist"
    QString strDeviceName;      // "Device Name"
    QString strItunesVersion;   // "iTunes Version"
    QString strOSVersion;       // "Product Version"
    QString strPhoneNo;         // "Phone Number"
    QString strBackupDateTime;  // "Last Backup Date" in local time, or "Date" of "Status.plist"
    QString strBackupStatus;    // "Full, " or "Partial, ", then "encrypted" or "unencrypted"
    // True only when "Manifest.plist" says "IsEncrypted" is true; a profile whose manifest
    // property list lacks the key, or cannot be read, counts as not encrypted.
    bool blnEncrypted = false;
};

// Reads the device information of the profile folder strProfileFolderPath (absolute, ending with
// "/"):
//  - "Info.plist", XML or binary: the device texts. An XML file's "Last Backup Date" (UTC, see
//    fncBackupDateFromText) becomes the short date text, one blank and the long time text of its
//    local time. A binary file is read by the binary reader, which keeps no dates, so its backup
//    date comes only from a text value (long date text, one blank, long time text).
//  - "Status.plist" (binary): "UUID"; "Date", whose text replaces the backup date; "IsFullBackup",
//    which starts the status text with "Full, " or "Partial, ".
//  - "Manifest.plist" (binary): "IsEncrypted", which ends the status text with "encrypted" or
//    "unencrypted" and sets blnEncrypted.
// A file that is missing, damaged or of the wrong kind gives none of its values; nothing is shown,
// logged or written.
ProfileInfo fncReadProfileInfo(const QString& strProfileFolderPath);

// How the window shows a value: the text itself, or "-" when it is empty.
QString fncShownText(const QString& strValue);

// True when a profile was backed up by an iTunes version below 10.5.3 (an empty version counts as
// below), whose photos and videos may be missing from the backup.
bool fncItunesVersionTooOld(const QString& strItunesVersion);
