/*
 * Decodes a header's page size and passes it through the shared range check.
 */
#include "database/DatabaseFormat.h"

#include <QtEndian>

bool fncValidPageSize(quint32 intPageSize)
{
    // A power of two shares no bit with its predecessor: 4096 & 4095 is 0, 1000 & 999 is 992.
    return intPageSize >= 512 && intPageSize <= 65536 && (intPageSize & (intPageSize - 1)) == 0;
}

quint32 fncStoredPageSize(const char* pHeader)
{
    const quint32 intStored = qFromBigEndian<quint16>(pHeader + 16);
    // The page size 65536 is kept as 1.
    const quint32 intSize = intStored == 1 ? 65536 : intStored;
    return fncValidPageSize(intSize) ? intSize : 0;
}
