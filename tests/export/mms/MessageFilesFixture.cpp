/*
 * Builds the backup profile that the MMS and iMessage tests export from, and reads back what an
 * export wrote. Files and bare records go into the profile first; LoadManifest then parses the
 * profile's manifest into the host, so it has to follow the last addition. The two schema methods
 * pair with the SQL scripts in the header: their paths match the rows there, mixed with decoys.
 * FolderFiles and OutputEntries look at the output folder afterwards and leave the profile alone.
 */
#include "export/mms/MessageFilesFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "manifest/ClsMbdb.h"
#include "platform/FileItem.h"

namespace MessageFiles {

World::World()
{
    for (const CountKind kind : {CountKind::MMSReceived, CountKind::MMSSent,
                                 CountKind::IMessageReceived, CountKind::IMessageSent}) {
        objHost.dtnCounts.insert(kind, QStringLiteral("100"));
    }
}

void World::LoadManifest()
{
    // The name is appended without a separator, so the profile's path has to end in one. The
    // manifest must already exist, because the result of FromPath is dereferenced unchecked.
    const FileItem objManifest =
        *FileItem::FromPath(objProfile->Path() + QStringLiteral("Manifest.mbdb"));
    objHost.objManifest = ClsMbdb(&objManifest);
}

void World::AddFile(const QByteArray& bytDomain, const QByteArray& bytPath,
                    const QByteArray& bytContent)
{
    objProfile->AddFile(bytDomain, bytPath, bytContent);
    LoadManifest();
}

void World::AddRecordOnly(const QByteArray& bytPath)
{
    objProfile->AddRecord(MbdbRecord::File("MediaDomain", bytPath));
    LoadManifest();
}

void World::OldSchemaFiles()
{
    // Same path as message 34's picture but stored first, so a lookup that ignored the domain
    // would copy these bytes instead of "photo 34".
    objProfile->AddFile("HomeDomain", "Library/SMS/Parts/a1/34-1.jpg", "wrong domain");
    // Stored ahead of 34-1.jpg on purpose: a search by the bare ending "34-1.jpg" would meet this
    // file first.
    objProfile->AddFile("MediaDomain", "Library/SMS/Parts/b2/234-1.jpg", "photo 234");
    objProfile->AddFile("MediaDomain", "Library/SMS/Parts/a1/34-1.jpg", "photo 34");
    objProfile->AddFile("MediaDomain", "Library/SMS/Parts/a1/34-4.3гп", "clip 34");
    objProfile->AddFile("MediaDomain", "Library/SMS/Drafts/35-1.", "not a part");
    objProfile->AddFile("mediadomain", "Library/SMS/Parts/c3/35-1.", "pic 35");
    objProfile->AddFile("MediaDomain", "Library/SMS/Parts/d4/35-2.y/z", "odd 35");
    // Differs from the next path in folder and in the case of the extension, so a search that
    // ignores case meets this record, which has no file, before "photo 35-3".
    objProfile->AddRecord(MbdbRecord::File("MediaDomain", "Library/SMS/Parts/e5/35-3.JPG"));
    objProfile->AddFile("MediaDomain", "Library/SMS/Parts/f6/35-3.jpg", "photo 35-3");
    LoadManifest();
}

void World::NewSchemaFiles()
{
    objProfile->AddFile("HomeDomain", "Library/SMS/Attachments/ab/01/IMG_0001.JPG", "wrong domain");
    objProfile->AddFile("MediaDomain", "Library/SMS/Attachments/ab/01/IMG_0001.JPG", "jpeg 1");
    objProfile->AddFile("MediaDomain", "Library/SMS/Attachments/cd/02/clip.mov", "movie 2");
    objProfile->AddFile("MediaDomain", "Library/SMS/Attachments/ef/03/Фото 1.png", "png 3");
    objProfile->AddRecord(
        MbdbRecord::File("MediaDomain", "Library/SMS/Attachments/00/04/gone.gif"));
    objProfile->AddFile("MediaDomain", "Library/SMS/Attachments/11/05/card.v'c#f%", "vcard 5");
    objProfile->AddFile("MediaDomain", "Library/SMS/Attachments/22/06/Straße.jpeg", "jpeg 6");
    objProfile->AddFile("MediaDomain", "Library/SMS/Attachments/44/08/voice.amr", "audio 8");
    objProfile->AddFile("MediaDomain", "Library/SMS/Attachments/55/09/README", "text 9");
    LoadManifest();
}

QMap<QString, QByteArray> World::FolderFiles(const QString& strFolder) const
{
    QMap<QString, QByteArray> dtnFiles;
    const QString strPath = OutputPath(strFolder);
    // Hidden and system entries are listed too, so an unexpected leftover shows up in a
    // comparison. A missing folder gives an empty map.
    const QStringList clsNames = QDir(strPath).entryList(QDir::AllEntries | QDir::Hidden |
                                                         QDir::System | QDir::NoDotAndDotDot);
    for (const QString& strName : clsNames) {
        const QString strFile = strPath + u'/' + strName;
        if (QFileInfo(strFile).isDir()) {
            dtnFiles.insert(strName, "<folder>");
            continue;
        }
        QFile file(strFile);
        // A file that cannot be opened reads as empty bytes, the same as an empty file.
        dtnFiles.insert(strName, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return dtnFiles;
}

QStringList World::OutputEntries() const
{
    QStringList clsEntries =
        QDir(objOutput.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    // Replaces the directory's own order with one that puts capitals first:
    // "IMESSAGE_Sent_Phone.html" comes before "iMessage_Sent_Data".
    clsEntries.sort(Qt::CaseSensitive);
    return clsEntries;
}

}  // namespace MessageFiles
