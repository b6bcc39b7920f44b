// Reads any bytes as a manifest database and touches every field of every record it keeps.
#include <cstddef>
#include <cstdint>

#include "manifest/ClsMbdb.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ClsMbdb mbdb(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (const ClsData& record : mbdb.clsData) {
        (void)record.strDomain();
        (void)record.strPath();
        (void)record.strTarget();
        (void)record.strDigest();
        (void)record.strEncryptionKey();
        (void)record.intSize();
        (void)record.intTotalProperties();
        (void)record.clsProperty();
    }
    return 0;
}
