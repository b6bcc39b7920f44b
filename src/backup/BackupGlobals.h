#pragma once

#include <QtGlobal>

// True when the profile parsed last is an encrypted backup; false at start. Every export reads it
// before anything else and refuses an encrypted profile.
extern bool blnBackupEncrypted;

// The major number of the device's operating-system version of the profile parsed last (0 to
// 255; 0 at start and when the version holds no "."). Below 6 the messages database has the old
// schema, from 6 on the new one.
extern qint32 intOSVersionMajor;
