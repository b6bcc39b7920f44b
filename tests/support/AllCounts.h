#pragma once

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>

#include "manifest/ClsMbdb.h"

// The twelve data counts of a profile folder (see backup/DataCounts.h), in this order: SMS
// received and sent, MMS received and sent, iMessage received and sent, bookmarks, calendar, call
// history, contacts, notes, recordings. The message counts use the schema of intOSMajor; every
// database is read with the write-ahead log that objManifest holds of it.
using AllCounts = std::array<std::optional<quint32>, 12>;

AllCounts fncAllCounts(const QString& strProfileFolderPath, qint32 intOSMajor,
                       const ClsMbdb& objManifest = ClsMbdb());
