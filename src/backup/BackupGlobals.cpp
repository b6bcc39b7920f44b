#include "backup/BackupGlobals.h"

bool blnBackupEncrypted = false;

qint32 intOSVersionMajor = 0;
