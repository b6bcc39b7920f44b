/*
 * Builds numbered messages with matching backup files, and reads an exported page back into the
 * same kind of map, so that a test can compare the two with one equality. The SQL and the
 * functions that store the files must be given the same counts, because both derive a file's path
 * and owner from its number alone. The marker of a message is the key on both sides. Two further
 * helpers compare folders, one by the bytes of their files and one by the lines of a listing.
 */
#include "export/mms/MessagePages.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <algorithm>

#include "support/TestFiles.h"

namespace MessagePages {

std::string NumberedMessagesSql(int intMessages, int intPerMessage, const char* pService)
{
    const std::string strMessages = std::to_string(intMessages);
    const std::string strPer = std::to_string(intPerMessage);
    // The last statement shares out the attachments by integer division: with 2 per message,
    // attachments 3 and 4 give (3 + 1) / 2 = 2 and (4 + 1) / 2 = 2. It reads the whole attachment
    // table, which must therefore be empty beforehand. A recursion yields its first row whatever
    // the limit, so both counts must be at least 1. pService goes between the quotes unescaped.
    return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           strMessages + ") INSERT INTO message SELECT i, 'msg#' || i || '#', 1, NULL, '" +
           pService +
           "', i, 0 FROM n;"
           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(intMessages * intPerMessage) +
           ") INSERT INTO attachment SELECT i,"
           "  printf('~/Library/SMS/Attachments/%02x/%d/IMG_0001.JPG', i % 256, i) FROM n;"
           "INSERT INTO message_attachment_join SELECT (ROWID + " +
           strPer + " - 1) / " + strPer + ", ROWID FROM attachment;";
}

Links AddNumberedAttachmentFiles(MessageFiles::World& world, int intMessages, int intPerMessage)
{
    Links dtnLinks;
    for (int i = 1; i <= intMessages * intPerMessage; ++i) {
        const QByteArray bytContent = "attachment " + QByteArray::number(i);
        // The path must equal the one the SQL prints, with two hex digits first: attachment 300
        // lies in 2c/300, as 300 % 256 = 44.
        world.objProfile->AddFile("MediaDomain",
                                  QStringLiteral("Library/SMS/Attachments/%1/%2/IMG_0001.JPG")
                                      .arg(i % 256, 2, 16, QLatin1Char('0'))
                                      .arg(i)
                                      .toLatin1(),
                                  bytContent);
        // The same division as in the join table; i ascends, so the links are expected in the
        // order of the attachments' numbers.
        dtnLinks[QStringLiteral("msg#%1#").arg((i + intPerMessage - 1) / intPerMessage)].append(
            bytContent);
    }
    world.LoadManifest();
    return dtnLinks;
}

Links AddNumberedPartFiles(MessageFiles::World& world, int intMessages)
{
    Links dtnLinks;
    for (int i = 1; i <= intMessages; ++i) {
        const QByteArray bytContent = "picture of message " + QByteArray::number(i);
        // The folder is the remainder in decimal: message 17 has 1/17-2.jpg.
        world.objProfile->AddFile("MediaDomain",
                                  "Library/SMS/Parts/" + QByteArray::number(i % 16) + '/' +
                                      QByteArray::number(i) + "-2.jpg",
                                  bytContent);
        dtnLinks.insert(QStringLiteral("msg#%1#").arg(i), {bytContent});
    }
    world.LoadManifest();
    return dtnLinks;
}

Links FollowLinks(const QString& strOutput, const QString& strPage, const QString& strDataFolder,
                  const QStringList& clsMarkers)
{
    static const QRegularExpression kLink(QStringLiteral("(?:src|href)='([^']*)'"));
    Links dtnLinks;
    const QByteArray bytPage = TestFiles::Read(strOutput + u'/' + strPage);
    const QList<QByteArray> clsLines = bytPage.split('\n');
    for (const QByteArray& bytLine : clsLines) {
        const QString strLine = QString::fromUtf8(bytLine);
        // A row is read from one line, so a message's text must hold no line break before a link.
        if (!strLine.startsWith(QStringLiteral("<tr><td"))) {
            continue;  // the head and the end of the page
        }
        QStringList clsShown;
        for (const QString& strMarker : clsMarkers) {
            // The closing # of a marker keeps msg#1# from being found in the row of msg#12#.
            if (strLine.contains(strMarker)) {
                clsShown.append(strMarker);
            }
        }
        if (clsShown.size() != 1) {
            ADD_FAILURE() << strPage.toStdString() << ": a row shows the markers "
                          << clsShown.join(u',').toStdString() << ": " << bytLine.toStdString();
            continue;
        }
        if (dtnLinks.contains(clsShown.first())) {
            ADD_FAILURE() << strPage.toStdString() << ": two rows show "
                          << clsShown.first().toStdString();
        }
        // Makes the entry even for a row without links, so that such a row differs from one that
        // is absent.
        QList<QByteArray>& clsBytes = dtnLinks[clsShown.first()];
        for (auto it = kLink.globalMatch(strLine); it.hasNext();) {
            // Decoded before the checks, so that an encoded slash counts as a slash.
            const QString strTarget = QUrl::fromPercentEncoding(it.next().captured(1).toUtf8());
            const QString strName = strTarget.mid(strDataFolder.size() + 1);
            if (!strTarget.startsWith(strDataFolder + u'/') || strName.contains(u'/') ||
                strName.isEmpty() || strName == QStringLiteral("..")) {
                ADD_FAILURE() << strPage.toStdString()
                              << " links outside its data folder: " << strTarget.toStdString();
                continue;
            }
            clsBytes.append(TestFiles::Read(strOutput + u'/' + strTarget));
        }
    }
    return dtnLinks;
}

QList<QByteArray> FileBytes(const QString& strFolder)
{
    QList<QByteArray> clsBytes;
    for (const QString& strName :
         QDir(strFolder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        clsBytes.append(TestFiles::Read(strFolder + u'/' + strName));
    }
    // Sorting frees the comparison from the files' names.
    std::sort(clsBytes.begin(), clsBytes.end());
    return clsBytes;
}

bool KeptEverything(const QString& strBefore, const QString& strAfter)
{
    const QStringList clsAfterLines = strAfter.split(u'\n');
    // A set ignores how often a line occurs: two equal lines before are matched by one after.
    const QSet<QString> clsAfter(clsAfterLines.cbegin(), clsAfterLines.cend());
    bool blnKept = true;
    for (const QString& strLine : strBefore.split(u'\n', Qt::SkipEmptyParts)) {
        // A folder's own times move when entries are added; what it holds is listed line by line.
        if (strLine.contains(QStringLiteral(" mode=40")) || clsAfter.contains(strLine)) {
            continue;
        }
        ADD_FAILURE() << "changed or gone: " << strLine.toStdString();
        blnKept = false;
    }
    return blnKept;
}

}  // namespace MessagePages
