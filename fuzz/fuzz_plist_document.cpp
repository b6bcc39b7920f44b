// Loads any bytes as a property-list file (XML, or binary converted to XML) and reads every entry
// of the root with each typed getter.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/FileItem.h"
#include "plist/plistDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir objDir;
    static const QString strPath = objDir.path() + QStringLiteral("/Info.plist");
    QFile file(strPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size)) {
        std::abort();
    }
    file.close();

    plist document(*FileItem::FromPath(strPath));
    plistDict& root = *document.root;
    (void)root.GetString(QStringLiteral("Device Name"));
    QStringList clsKeys;
    for (int i = 0; i < root.types.Count(); ++i) {
        clsKeys.append(root.types.Key(i));
    }
    for (const QString& strKey : clsKeys) {
        (void)root.GetType(strKey);
        (void)root.GetValue(strKey);
        (void)root.GetInteger(strKey);
        (void)root.GetDouble(strKey);
        (void)root.GetBoolean(strKey);
        (void)root.GetDate(strKey);
    }
    return 0;
}
