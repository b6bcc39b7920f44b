/*
 * Checks how ClsMbdb turns the bytes of a backup manifest into a list of ClsData records. The
 * tests describe records as MbdbRecord values, let MbdbWriter put them behind a six-byte header,
 * parse the result and compare what the getters return with what went in. FullRecord supplies a
 * record with every field filled, and a second record is often added behind the one under test,
 * because it can only be read correctly if the parser stopped at the exact end of the first. The
 * status is checked along with the list, since damaged input yields an error and the records
 * completed before it.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include "manifest/ClsMbdb.h"
#include "platform/FileItem.h"
#include "support/MbdbWriter.h"

namespace {

// The numbers are chosen to expose decoding slips. The inode has eight different bytes, so a wrong
// byte order gives another value, and fields such as timeModified, size and protectionClass have
// their top bit set, so an unwanted sign extension would change them.
MbdbRecord FullRecord()
{
    MbdbRecord record = MbdbRecord::File("CameraRollDomain", "Media/DCIM/100APPLE/IMG_0001.JPG");
    record.target = QByteArray("/var/mobile/link");
    // The explicit lengths here and below are needed because the literals contain zero bytes.
    // Built from the bare literal, this digest would end after three bytes and the key would be
    // empty.
    record.digest = QByteArray("\x01\x02\xFF\x00\x80", 5);
    record.encryptionKey = QByteArray("\x00\xAB", 2);
    record.mode = 0xA1ED;
    record.inode = 0x0102030405060708ULL;
    record.userId = 0x11223344;
    record.groupId = 0x55667788;
    record.timeModified = 0x99AABBCC;
    record.timeAccessed = 0xDDEEFF00;
    record.timeCreated = 1;
    record.size = 0xF0E0D0C0B0A09080ULL;
    record.protectionClass = 0xFE;
    record.properties = {{QByteArray("com.apple.assetsd.UUID"), QByteArray("\x00\x01\xFF", 3)},
                         {QByteArray("empty"), QByteArray()}};
    return record;
}

// Reads every field of a record, so that a view reaching outside its bytes shows under ASan.
void TouchEveryField(const ClsData& record)
{
    (void)record.strDomain();
    (void)record.strPath();
    (void)record.strTarget();
    (void)record.strDigest();
    (void)record.strEncryptionKey();
    (void)record.intMode();
    (void)record.intInodeNumber();
    (void)record.intUserID();
    (void)record.intGroupID();
    (void)record.intTimeModified();
    (void)record.intTimeAccessed();
    (void)record.intTimeCreated();
    (void)record.intSize();
    (void)record.intProtectionClass();
    (void)record.clsProperty();
    (void)record.StoredFileName();
}

TEST(ClsMbdb, ReadsEveryFieldInOrder)
{
    const ClsMbdb mbdb(MbdbWriter().Add(FullRecord()).Bytes());
    ASSERT_TRUE(mbdb.status().ok()) << mbdb.status().ToString().toStdString();
    // This must be an ASSERT: first() may not be called on an empty list, so the test has to stop
    // here if nothing was parsed. The size check on the properties guards the indexing below in
    // the same way.
    ASSERT_EQ(mbdb.clsData.size(), 1);
    const ClsData& record = mbdb.clsData.first();
    EXPECT_EQ(record.strDomain(), QStringLiteral("CameraRollDomain"));
    EXPECT_EQ(record.strPath(), QStringLiteral("Media/DCIM/100APPLE/IMG_0001.JPG"));
    EXPECT_EQ(record.strTarget(), QStringLiteral("/var/mobile/link"));
    EXPECT_EQ(record.strDigest(), QByteArray("\x01\x02\xFF\x00\x80", 5));
    EXPECT_EQ(record.strEncryptionKey(), QByteArray("\x00\xAB", 2));
    EXPECT_EQ(record.intMode(), 0xA1ED);
    EXPECT_EQ(record.intInodeNumber(), 0x0102030405060708ULL);
    EXPECT_EQ(record.intUserID(), 0x11223344u);
    EXPECT_EQ(record.intGroupID(), 0x55667788u);
    EXPECT_EQ(record.intTimeModified(), 0x99AABBCCu);
    EXPECT_EQ(record.intTimeAccessed(), 0xDDEEFF00u);
    EXPECT_EQ(record.intTimeCreated(), 1u);
    EXPECT_EQ(record.intSize(), 0xF0E0D0C0B0A09080ULL);
    EXPECT_EQ(record.intProtectionClass(), 0xFE);
    EXPECT_EQ(record.intTotalProperties(), 2);
    const QList<ClsProperty> properties = record.clsProperty();
    ASSERT_EQ(properties.size(), 2);
    EXPECT_EQ(properties[0].strPropertyName, QStringLiteral("com.apple.assetsd.UUID"));
    EXPECT_EQ(properties[0].strPropertyValue, QByteArray("\x00\x01\xFF", 3));
    EXPECT_EQ(properties[1].strPropertyName, QStringLiteral("empty"));
    EXPECT_TRUE(properties[1].strPropertyValue.isEmpty());
}

TEST(ClsMbdb, HeaderOnlyAndNullFileGiveNoRecordsAndNoError)
{
    const ClsMbdb headerOnly(MbdbWriter::Header());
    EXPECT_TRUE(headerOnly.status().ok());
    EXPECT_TRUE(headerOnly.clsData.isEmpty());

    // The typed null selects the constructor that takes a file item. Its outcome equals that of a
    // manifest without records, so a caller can't tell the two apart by the status or the list.
    const ClsMbdb nullFile(static_cast<const FileItem*>(nullptr));
    EXPECT_TRUE(nullFile.status().ok());
    EXPECT_TRUE(nullFile.clsData.isEmpty());

    // The header is not tested: any six bytes will do.
    const ClsMbdb otherHeader(QByteArray("xxxxxx") + MbdbWriter::RecordBytes(FullRecord()));
    EXPECT_TRUE(otherHeader.status().ok());
    EXPECT_EQ(otherHeader.clsData.size(), 1);
}

TEST(ClsMbdb, AbsentAndEmptyStringsConsumeOnlyTheirLength)
{
    struct Case
    {
        const char* name;
        std::optional<QByteArray> value;
        QString expected;
    };

    // A length of 0xFFFF marks an absent string, which leaves 65534 (0xFFFE) as the longest one
    // that can be present. Absent and empty both expect an empty text; Qt compares a null and an
    // empty QString as equal, so these checks don't tell the two apart.
    const Case cases[] = {
        {"absent (0xFFFF)", std::nullopt, QString()},
        {"empty (0)", QByteArray(), QString()},
        {"one byte", QByteArray("x"), QStringLiteral("x")},
        {"longest present (65534)", QByteArray(65534, 'p'), QString(65534, u'p')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All five strings get the same value, so an error in consuming one adds up before the
        // numbers are reached. Each takes two length bytes plus its content: 10 bytes in total
        // when absent or empty, 5 * 65536 = 327680 bytes in the longest case.
        MbdbRecord first = FullRecord();
        first.domain = c.value;
        first.path = c.value;
        first.target = c.value;
        first.digest = c.value;
        first.encryptionKey = c.value;
        const MbdbRecord second = MbdbRecord::File("HomeDomain", "Library/after");
        const ClsMbdb mbdb(MbdbWriter().Add(first).Add(second).Bytes());
        ASSERT_TRUE(mbdb.status().ok()) << mbdb.status().ToString().toStdString();
        ASSERT_EQ(mbdb.clsData.size(), 2);
        EXPECT_EQ(mbdb.clsData[0].strDomain(), c.expected);
        EXPECT_EQ(mbdb.clsData[0].strPath(), c.expected);
        EXPECT_EQ(mbdb.clsData[0].strTarget(), c.expected);
        // The digest is compared as raw bytes, not text, and an absent one is expected to come
        // back as empty bytes.
        EXPECT_EQ(mbdb.clsData[0].strDigest(), c.value.value_or(QByteArray()));
        // The numbers after the strings are found where they belong.
        EXPECT_EQ(mbdb.clsData[0].intInodeNumber(), 0x0102030405060708ULL);
        EXPECT_EQ(mbdb.clsData[1].strPath(), QStringLiteral("Library/after"));
    }
}

TEST(ClsMbdb, PropertyCountsFromZeroTo255)
{
    // 255 is the largest count an unsigned byte can hold; read through a signed byte it would
    // become -1.
    for (const int count : {0, 1, 255}) {
        SCOPED_TRACE(count);
        MbdbRecord record = MbdbRecord::File("D", "P");
        for (int i = 0; i < count; ++i) {
            // The value is twice the name, so that mixing up names and values or slipping by one
            // property shows. With 255 properties the last pair is "254" and "508".
            record.properties.append({QByteArray::number(i), QByteArray::number(i * 2)});
        }
        const ClsMbdb mbdb(
            MbdbWriter().Add(record).Add(MbdbRecord::File("Next", "Record")).Bytes());
        ASSERT_TRUE(mbdb.status().ok());
        ASSERT_EQ(mbdb.clsData.size(), 2);
        const QList<ClsProperty> properties = mbdb.clsData[0].clsProperty();
        EXPECT_EQ(mbdb.clsData[0].intTotalProperties(), count);
        ASSERT_EQ(properties.size(), count);
        // last() needs a non-empty list, so the zero case skips these two checks and relies on the
        // size and on the record that follows.
        if (count > 0) {
            EXPECT_EQ(properties.last().strPropertyName, QString::number(count - 1));
            EXPECT_EQ(properties.last().strPropertyValue, QByteArray::number((count - 1) * 2));
        }
        EXPECT_EQ(mbdb.clsData[1].strDomain(), QStringLiteral("Next"));
    }
}

TEST(ClsMbdb, TextsAreUtf8OrOneCharacterPerByte)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString expected;
    };

    // Bytes that form valid UTF-8 are decoded as such; otherwise each byte becomes the character
    // with the same code. 0xE9 announces a three-byte sequence, but nothing follows it, so "A\xE9"
    // falls back to U+0041 U+00E9. The lone 0xC3 becomes U+00C3 for the same reason, whereas 0xC3
    // 0xA9 is a complete pair and gives the single character U+00E9.
    const Case cases[] = {
        {"ASCII", "Media/x.jpg", QStringLiteral("Media/x.jpg")},
        {"Latin bytes", QByteArray("A\xE9"), QString(QChar(u'A')) + QChar(0xE9)},
        {"UTF-8", QByteArray("Caf\xC3\xA9.jpg"), QStringLiteral("Caf\u00E9.jpg")},
        {"UTF-8 emoji", QByteArray("\xF0\x9F\x98\x80"), QStringLiteral("\U0001F600")},
        {"broken UTF-8", QByteArray("\xC3"), QString(QChar(0xC3))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ClsMbdb mbdb(MbdbWriter().Add(MbdbRecord::File(c.bytes, c.bytes)).Bytes());
        ASSERT_EQ(mbdb.clsData.size(), 1);
        EXPECT_EQ(mbdb.clsData[0].strPath(), c.expected);
        // The raw path must survive the decoding. Had the name been hashed over the text turned
        // back into UTF-8, "A\xE9" would go in as 41 C3 A9 instead of 41 E9 and give a different
        // name.
        EXPECT_EQ(mbdb.clsData[0].bytPath(), c.bytes);
        // The stored name is hashed over the bytes as stored, whatever they read as.
        const QString expectedName = QString::fromLatin1(
            QCryptographicHash::hash(QByteArray(c.bytes + '-' + c.bytes), QCryptographicHash::Sha1)
                .toHex());
        EXPECT_EQ(mbdb.clsData[0].StoredFileName(), expectedName);
    }
}

// The expected name is a fixed literal here, not one computed by Qt as in the test above, so it
// also pins the separator and the order of domain and path. SHA1Test.cpp expects the same literal
// from fncBackupFileName for this pair, so the two must change together.
TEST(ClsMbdb, RecordingsDatabaseFindsItsStoredName)
{
    const ClsMbdb mbdb(MbdbWriter()
                           .Add(MbdbRecord::File("MediaDomain", "Media/Recordings/Recordings.db"))
                           .Bytes());
    ASSERT_EQ(mbdb.clsData.size(), 1);
    EXPECT_EQ(mbdb.clsData[0].strDomain(), QStringLiteral("MediaDomain"));
    EXPECT_EQ(mbdb.clsData[0].strPath(), QStringLiteral("Media/Recordings/Recordings.db"));
    EXPECT_EQ(mbdb.clsData[0].StoredFileName(),
              QStringLiteral("303e04f2a5b473c5ca2127d65365db4c3e055c05"));
}

TEST(ClsMbdb, RecordsStayInFileOrder)
{
    MbdbWriter writer;
    for (int i = 0; i < 5; ++i) {
        writer.Add(MbdbRecord::File("D", "file" + QByteArray::number(i)));
    }
    const ClsMbdb mbdb(writer.Bytes());
    ASSERT_EQ(mbdb.clsData.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(mbdb.clsData[i].strPath(), QStringLiteral("file") + QString::number(i));
    }
}

TEST(ClsMbdb, TruncationAtEveryByteKeepsTheCompletedRecords)
{
    const QByteArray first = MbdbWriter::RecordBytes(FullRecord());
    const QByteArray second = MbdbWriter::RecordBytes(MbdbRecord::File("HomeDomain", "Library/b"));
    const QByteArray whole =
        MbdbWriter().Add(FullRecord()).Add(MbdbRecord::File("HomeDomain", "Library/b")).Bytes();
    // The header takes six bytes, so this is the offset at which the first record is complete and
    // the second has not begun.
    const qsizetype endOfFirst = 6 + first.size();
    for (qsizetype cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        // A copy of exactly the cut bytes, so that ASan sees any read beyond them.
        const ClsMbdb mbdb(QByteArray(whole.constData(), cut));
        // Only these two cuts leave whole records behind the header: none at 6, one at endOfFirst.
        // Every other cut is damage, including 0, where even the header is missing. The loop ends
        // one byte short of the whole file, so the second record is never complete.
        const bool atBoundary = cut == 6 || cut == endOfFirst;
        EXPECT_EQ(mbdb.status().ok(), atBoundary) << mbdb.status().ToString().toStdString();
        if (!atBoundary) {
            EXPECT_EQ(mbdb.status().code(), Status::Code::Damaged);
        }
        // Damage in the second record must not cost the first one, so from endOfFirst on the list
        // holds one record whether or not the status is ok.
        EXPECT_EQ(mbdb.clsData.size(), cut >= endOfFirst ? 1 : 0);
        for (const ClsData& record : mbdb.clsData) {
            TouchEveryField(record);
            EXPECT_EQ(record.strPath(), QStringLiteral("Media/DCIM/100APPLE/IMG_0001.JPG"));
        }
    }
}

TEST(ClsMbdb, ImpossibleLengthEndsWithAnErrorNamingTheOffset)
{
    // A path length of 0x7000 in a file far shorter than that.
    QByteArray bytes = MbdbWriter().Add(MbdbRecord::File("D", "P")).Bytes();
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and "\x01D" would be the single byte 0x1D. The ten bytes are a length of 1, the domain "D",
    // the length 0x7000 (28672) and just five bytes of content.
    bytes += QByteArray(
        "\x00\x01"
        "D"
        "\x70\x00"
        "short",
        10);
    // The bytes come from memory; the path is handed over beside them and has to reappear in the
    // error message. Records are counted from 1 there, so the broken one behind the completed
    // first is "record 2".
    const ClsMbdb mbdb(bytes, QStringLiteral("/backup/Manifest.mbdb"));
    EXPECT_EQ(mbdb.status().code(), Status::Code::Damaged);
    EXPECT_TRUE(mbdb.status().message().contains(QStringLiteral("/backup/Manifest.mbdb")));
    EXPECT_TRUE(mbdb.status().message().contains(QStringLiteral("record 2")));
    EXPECT_EQ(mbdb.clsData.size(), 1);
}

TEST(ClsMbdb, ReadsFromAFileAndReportsAMissingOne)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Manifest.mbdb");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(MbdbWriter().Add(FullRecord()).Add(MbdbRecord::File("A", "B")).Bytes());
    // QFile buffers what is written, so the file must be closed before ClsMbdb reads it, or the
    // manifest could look cut off.
    file.close();

    const FileItem item = *FileItem::FromPath(path);
    const ClsMbdb mbdb(&item);
    EXPECT_TRUE(mbdb.status().ok());
    ASSERT_EQ(mbdb.clsData.size(), 2);
    EXPECT_EQ(mbdb.clsData[1].strDomain(), QStringLiteral("A"));

    // A path to nothing still yields a file item that can be dereferenced; the missing file is
    // reported when the manifest is read, through its status.
    const FileItem missing = *FileItem::FromPath(dir.path() + QStringLiteral("/none"));
    const ClsMbdb none(&missing);
    EXPECT_EQ(none.status().code(), Status::Code::NotFound);
    EXPECT_TRUE(none.clsData.isEmpty());
}

// The inner scope destroys the manifest and the temporary bytes it was parsed from before the copy
// is read. A copied record must therefore keep alive whatever its getters read from.
TEST(ClsMbdb, RecordsOutliveTheirManifest)
{
    ClsData kept;
    {
        const ClsMbdb mbdb(MbdbWriter().Add(FullRecord()).Bytes());
        kept = mbdb.clsData.first();
    }
    EXPECT_EQ(kept.strDomain(), QStringLiteral("CameraRollDomain"));
    EXPECT_EQ(kept.intSize(), 0xF0E0D0C0B0A09080ULL);
}

// The getters must also work on a record that was never parsed, and give empty texts and zeros.
TEST(ClsMbdb, DefaultRecordIsEmpty)
{
    const ClsData record;
    EXPECT_TRUE(record.strDomain().isEmpty());
    EXPECT_TRUE(record.strDigest().isEmpty());
    EXPECT_EQ(record.intSize(), 0u);
    EXPECT_EQ(record.intTotalProperties(), 0);
    EXPECT_TRUE(record.clsProperty().isEmpty());
}

}  // namespace
