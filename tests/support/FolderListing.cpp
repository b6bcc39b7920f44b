#include "support/FolderListing.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>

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
        if (S_ISREG(info.st_mode)) {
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
