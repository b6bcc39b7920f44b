// The pieces of the MMS and iMessage pages that find and show a message's files: the manifest
// index, the path of an attachment, and the snippet of a copy.
#include <gtest/gtest.h>

#include "export/MessageParts.h"
#include "support/MbdbWriter.h"

namespace {

// A manifest of the given records (domain, path), read back as the export reads it.
ClsMbdb Manifest(const QList<std::pair<QByteArray, QByteArray>>& clsRecords)
{
    MbdbWriter writer;
    for (const auto& [bytDomain, bytPath] : clsRecords) {
        writer.Add(MbdbRecord::File(bytDomain, bytPath));
    }
    return ClsMbdb(writer.Bytes());
}

QStringList Paths(const QList<ClsData>& clsRecords)
{
    QStringList clsPaths;
    for (const ClsData& record : clsRecords) {
        clsPaths.append(record.strDomain() + u':' + record.strPath());
    }
    return clsPaths;
}

// A name matches a whole path, or the end of one after "/", letter case ignored; never a mere
// part of a name. Only "MediaDomain" records inside the area count, in manifest order.
TEST(MessageFileIndex, MatchesWholePathsOnly)
{
    const ClsMbdb manifest = Manifest({
        {"MediaDomain", "Library/SMS/Parts/b2/234-1.jpg"},
        {"HomeDomain", "Library/SMS/Parts/a1/34-1.jpg"},
        {"MediaDomain", "Library/SMS/Parts/a1/34-1.jpg"},
        {"MEDIADOMAIN", "Library/sms/parts/c3/34-1.JPG"},
        {"MediaDomain", "Library/SMS/Drafts/34-1.jpg"},
        {"MediaDomain", "Media/DCIM/34-1.jpg"},
        {"MediaDomain", "Library/SMS/Parts/a1/34-1.jpg.bak"},
        {"MediaDomain", "Library/SMS/Attachments/ab/IMG_0001.JPG"},
        {"MediaDomain", "Library/SMS/Attachments/ab/x/IMG_0001.JPG"},
        {"MediaDomain", "Library/SMS/Parts/d4/35-2.y/z"},
        {"MediaDomain", "Library/SMS/Parts/d4/z"},
    });
    const Export::MessageFileIndex index(manifest.clsData);

    const struct
    {
        const char* pName;
        const char* pArea;
        QStringList clsFound;
    } kCases[] = {
        {"34-1.jpg",
         "Library/SMS/Parts/",
         {QStringLiteral("MediaDomain:Library/SMS/Parts/a1/34-1.jpg"),
          QStringLiteral("MEDIADOMAIN:Library/sms/parts/c3/34-1.JPG")}},
        {"234-1.jpg",
         "Library/SMS/Parts/",
         {QStringLiteral("MediaDomain:Library/SMS/Parts/b2/234-1.jpg")}},
        {"4-1.jpg", "Library/SMS/Parts/", {}},
        {"34-1.", "Library/SMS/Parts/", {}},
        {"34-1.jpg",
         "Library/SMS/",
         {QStringLiteral("MediaDomain:Library/SMS/Parts/a1/34-1.jpg"),
          QStringLiteral("MEDIADOMAIN:Library/sms/parts/c3/34-1.JPG"),
          QStringLiteral("MediaDomain:Library/SMS/Drafts/34-1.jpg")}},
        {"Library/SMS/Attachments/ab/IMG_0001.JPG",
         "Library/SMS/",
         {QStringLiteral("MediaDomain:Library/SMS/Attachments/ab/IMG_0001.JPG")}},
        {"ab/img_0001.jpg",
         "Library/SMS/",
         {QStringLiteral("MediaDomain:Library/SMS/Attachments/ab/IMG_0001.JPG")}},
        {"35-2.y/z",
         "Library/SMS/Parts/",
         {QStringLiteral("MediaDomain:Library/SMS/Parts/d4/35-2.y/z")}},
        {"", "Library/SMS/", {}},
        {"/", "Library/SMS/", {}},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        EXPECT_EQ(Paths(index.Find(QString::fromUtf8(test.pName), QString::fromLatin1(test.pArea))),
                  test.clsFound);
    }
}

TEST(MessageParts, AttachmentRelativePath)
{
    const struct
    {
        const char* pFilename;
        const char* pPath;
    } kCases[] = {
        {"~/Library/SMS/Attachments/ab/IMG_0001.JPG", "Library/SMS/Attachments/ab/IMG_0001.JPG"},
        {"/var/mobile/Library/SMS/Attachments/ab/x.png", "Library/SMS/Attachments/ab/x.png"},
        {"/private/var/mobile/library/sms/Attachments/y.png", "library/sms/Attachments/y.png"},
        {"/var/mobile/Media/x.png", "/var/mobile/Media/x.png"},
        {"Library/SMS/Attachments/z.png", "Library/SMS/Attachments/z.png"},
        {"ab", "ab"},
        {"~/", ""},
        {"", ""},
    };

    for (const auto& test : kCases) {
        EXPECT_EQ(Export::fncAttachmentRelativePath(QString::fromUtf8(test.pFilename)),
                  QString::fromUtf8(test.pPath))
            << test.pFilename;
    }
}

// Pictures by extension in any letter case; every other name a link. The target is
// percent-encoded, so no quote, "#", "%" or blank ends or changes it; the link text is escaped.
TEST(MessageParts, SnippetOfACopy)
{
    const struct
    {
        const char* pName;
        const char* pExtension;
        const char* pSnippet;
    } kCases[] = {
        {"17.JPG", "JPG", "<img src='MMS_Received_Data/17.JPG' /></br>"},
        {"1.jpeg", "jpeg", "<img src='MMS_Received_Data/1.jpeg' /></br>"},
        {"1.Bmp", "Bmp", "<img src='MMS_Received_Data/1.Bmp' /></br>"},
        {"1.gif", "gif", "<img src='MMS_Received_Data/1.gif' /></br>"},
        {"1.PNG", "PNG", "<img src='MMS_Received_Data/1.PNG' /></br>"},
        {"1.heic", "heic", "<a href='MMS_Received_Data/1.heic'>1.heic</a></br>"},
        {"1.", "", "<a href='MMS_Received_Data/1.'>1.</a></br>"},
        {"1.a'b#c%d e", "a'b#c%d e",
         "<a href='MMS_Received_Data/1.a%27b%23c%25d%20e'>1.a'b#c%d e</a></br>"},
        {"1.<b>&", "<b>&", "<a href='MMS_Received_Data/1.%3Cb%3E%26'>1.&lt;b&gt;&amp;</a></br>"},
        {"1.jp\xC3\xA9", "jp\xC3\xA9",
         "<a href='MMS_Received_Data/1.jp%C3%A9'>1.jp\xC3\xA9</a></br>"},
    };

    for (const auto& test : kCases) {
        EXPECT_EQ(Export::fncPartSnippet(QStringLiteral("MMS_Received_Data"),
                                         QString::fromUtf8(test.pName),
                                         QString::fromUtf8(test.pExtension)),
                  QByteArray(test.pSnippet))
            << test.pName;
    }
}

}  // namespace
