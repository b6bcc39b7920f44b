#pragma once

#include <QString>
#include <optional>

#include "backup/ClsBackupProfile.h"
#include "platform/FileItem.h"

// The name the profile list shows for a profile, from three texts of its "Info.plist":
//  - a display name that is not empty is the name, unchanged;
//  - else a device name with no backup date gives the device name and " - [nil]";
//  - else a device name and a backup date (see fncBackupDateFromText) give the device name,
//    " - ", the long date text, one blank and the long time text of the backup's local time;
//  - else (no display name, no device name) nothing: the folder is no profile.
std::optional<QString> fncBackupProfileName(const QString& strDisplayName,
                                            const QString& strDeviceName,
                                            const QString& strLastBackupDate);

// Reads one entry of a backup folder as a profile. The entry is a profile when it is a folder that
// holds "Status.plist", "Info.plist" and "Manifest.mbdb" as regular files (links followed: a
// FIFO, device or folder of one of these names counts as missing) and whose "Info.plist" (XML or
// binary) yields a name by fncBackupProfileName from its "Display Name", "Device Name" and "Last
// Backup Date". When the property-list document finds none of the three, the binary reader is asked
// for them as well. Gives the profile, its path the folder's absolute path ending with
// "/"; nothing for any other entry, and for a folder whose files cannot be read. Only reads.
std::optional<ClsBackupProfile> fncReadBackupProfile(const FileItem& fdiEntry);
