#include "manifest/BackupFileName.h"

#include <QByteArray>

#include "manifest/HexText.h"
#include "manifest/SHA1.h"

QString fncBackupFileName(QByteArrayView bytDomain, QByteArrayView bytPath)
{
    QByteArray bytName;
    bytName.reserve(bytDomain.size() + 1 + bytPath.size());
    bytName.append(bytDomain);
    bytName.append('-');
    bytName.append(bytPath);
    return fncHexEncode(SHA1::Hash(bytName), false);
}
