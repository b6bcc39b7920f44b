// Reads any bytes as a binary property list, with and without a key filter, and reads every value
// it keeps.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "manifest/ClsBinaryPlist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    for (const QString& strKey : {QString(), QStringLiteral("IsEncrypted")}) {
        const ClsBinaryPlist reader(bytes, strKey);
        for (int i = 0; i < reader.dtnData.Count(); ++i) {
            (void)reader.dtnData.Key(i).size();
            (void)reader.dtnData.ValueAt(i).toString();
        }
        (void)reader.status().ToString();
    }
    return 0;
}
