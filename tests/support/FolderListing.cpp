#include "support/FolderListing.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>

namespace {

// Files up to this size are listed with the digest of their content. A larger one (a sparse file
// of gigabytes, say) is listed with its change time instead, which any write moves on and which
// no one can set back.
constexpr qint64 kHashedBytes = qint64{64} * 1024 * 1024;

}  // namespace

QString fncFolderListing(const QString& strFolder)
{
    const QDir root(strFolder);
    QStringList clsLines;
    QDirIterator it(strFolder,
                    QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString strPath = it.next();
        struct stat info = {};
        if (lstat(QFile::encodeName(strPath).constData(), &info) != 0) {
            clsLines.append(root.relativeFilePath(strPath) + QStringLiteral(" (vanished)"));
            continue;
        }
        QString strLine = root.relativeFilePath(strPath) +
                          QStringLiteral(" mode=%1 size=%2 mtime=%3.%4")
                              .arg(info.st_mode, 0, 8)
                              .arg(info.st_size)
                              .arg(info.st_mtim.tv_sec)
                              .arg(info.st_mtim.tv_nsec, 9, 10, QLatin1Char('0'));
        if (S_ISREG(info.st_mode) && info.st_size > kHashedBytes) {
            strLine += QStringLiteral(" ctime=%1.%2")
                           .arg(info.st_ctim.tv_sec)
                           .arg(info.st_ctim.tv_nsec, 9, 10, QLatin1Char('0'));
        } else if (S_ISREG(info.st_mode)) {
            QFile file(strPath);
            QCryptographicHash hash(QCryptographicHash::Sha256);
            if (file.open(QIODevice::ReadOnly)) {
                hash.addData(&file);
            }
            strLine += QStringLiteral(" sha256=") + QString::fromLatin1(hash.result().toHex());
        }
        clsLines.append(strLine);
    }
    std::sort(clsLines.begin(), clsLines.end());
    return clsLines.join(u'\n');
}
