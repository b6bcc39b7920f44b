/*
 * Compares the SHA1 class with published digests and with Qt's own implementation, for byte
 * arrays, readers and files, and does the same for its HMAC. Generated supplies reproducible
 * input, so a failing length can be repeated exactly. The last test covers fncBackupFileName,
 * which applies the digest to a domain and a path joined by a dash.
 */
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QTemporaryDir>

#include "manifest/BackupFileName.h"
#include "manifest/HexText.h"
#include "manifest/SHA1.h"
#include "platform/ByteReader.h"
#include "platform/FileItem.h"

namespace {

// Bytes that differ at every position and between lengths, so no two inputs look alike.
QByteArray Generated(int length, int seed)
{
    // The bytes may start uninitialized because the loop writes each of them.
    QByteArray bytes(length, Qt::Uninitialized);
    quint32 state = 2166136261u ^ static_cast<quint32>(seed);
    for (int i = 0; i < length; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same on every platform.
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        state = state * 16777619u + 0x9E3779B9u;
        bytes[i] = static_cast<char>(state >> 24);
    }
    return bytes;
}

QByteArray QtSha1(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

TEST(SHA1, KnownAnswersPass)
{
    EXPECT_TRUE(SHA1::RunTests());
}

TEST(SHA1, PublishedVectors)
{
    // The third input is 56 bytes long: with the 0x80 byte and the eight length bytes it needs 65,
    // so the padding spills into a second block. The million bytes fill exactly 15625 blocks,
    // which leaves the padding a block of its own.
    const std::pair<QByteArray, const char*> vectors[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {QByteArray(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (const auto& [input, expected] : vectors) {
        SCOPED_TRACE(expected);
        EXPECT_EQ(fncHexEncode(SHA1::Hash(input), false), QLatin1String(expected));
    }
}

TEST(SHA1, MatchesQtForEveryLengthUpTo200)
{
    for (int length = 0; length <= 200; ++length) {
        SCOPED_TRACE(length);
        const QByteArray input = Generated(length, length);
        ASSERT_EQ(SHA1::Hash(input), QtSha1(input));
    }
}

TEST(SHA1, HmacMatchesQtForKeysAroundTheBlockSize)
{
    // HMAC fills keys up to the 64-byte block with zeros and hashes longer ones first, so 64 and
    // 65 lie on either side of that switch.
    for (const int keyLength : {0, 1, 20, 63, 64, 65, 100, 200}) {
        for (int length = 0; length <= 200; ++length) {
            SCOPED_TRACE(testing::Message() << "key " << keyLength << ", message " << length);
            const QByteArray key = Generated(keyLength, 1000 + keyLength);
            const QByteArray message = Generated(length, length);
            // The argument order differs: SHA1::HMAC takes the key first, Qt the message.
            ASSERT_EQ(SHA1::HMAC(key, message),
                      QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha1));
        }
    }
}

TEST(SHA1, StreamDigestKeepsTheByteOrderAndEndsAtTheEnd)
{
    const QByteArray input = Generated(150, 7);
    for (const bool littleEndian : {false, true}) {
        SCOPED_TRACE(littleEndian);
        ByteReader reader(input);
        // The digest must not depend on the byte order the caller has set, and must leave that
        // setting as it was.
        reader.SetLittleEndian(littleEndian);
        EXPECT_EQ(SHA1::Hash(&reader), QtSha1(input));
        EXPECT_EQ(reader.LittleEndian(), littleEndian);
        EXPECT_TRUE(reader.EndOfFile());
    }
    EXPECT_TRUE(SHA1::Hash(static_cast<ByteReader*>(nullptr)).isEmpty());
}

TEST(SHA1, FileDigestAcrossBufferBoundaries)
{
    QTemporaryDir dir;
    // Sizes around the reader's 64 KiB chunks and the digest's 1 MiB reads.
    for (const int size : {0, 55, 56, 64, 65535, 65537, 3 * 1024 * 1024 + 17}) {
        SCOPED_TRACE(size);
        const QString path = dir.path() + QStringLiteral("/f") + QString::number(size);
        const QByteArray content = Generated(size, size);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(content), size);
        file.close();
        const FileItem item = *FileItem::FromPath(path);
        Status status;
        EXPECT_EQ(SHA1::Hash(&item, &status), QtSha1(content));
        EXPECT_TRUE(status.ok());
    }
}

TEST(SHA1, NothingToHashGivesEmptyBytes)
{
    QTemporaryDir dir;
    const FileItem folder = *FileItem::FromPath(dir.path());
    const FileItem missing = *FileItem::FromPath(dir.path() + QStringLiteral("/missing"));
    Status status;
    EXPECT_TRUE(SHA1::Hash(static_cast<const FileItem*>(nullptr)).isEmpty());
    // A folder gives empty bytes with an ok status, a missing file empty bytes with NotFound. An
    // empty result alone is therefore no sign of an error.
    EXPECT_TRUE(SHA1::Hash(&folder, &status).isEmpty());
    EXPECT_TRUE(status.ok());
    EXPECT_TRUE(SHA1::Hash(&missing, &status).isEmpty());
    EXPECT_EQ(status.code(), Status::Code::NotFound);
}

TEST(SHA1, PadRepeatsAndCuts)
{
    EXPECT_EQ(SHA1::Pad("a", 1000000), QByteArray(1000000, 'a'));
    // Seven bytes are two full repeats and the first byte of a third. An empty pattern can't fill
    // any length and gives empty bytes.
    EXPECT_EQ(SHA1::Pad("abc", 7), QByteArray("abcabca"));
    EXPECT_EQ(SHA1::Pad("abc", 2), QByteArray("ab"));
    EXPECT_EQ(SHA1::Pad("", 5), QByteArray());
}

TEST(BackupFileName, DomainDashPath)
{
    EXPECT_EQ(fncBackupFileName(QByteArrayView("MediaDomain"),
                                QByteArrayView("Media/Recordings/Recordings.db")),
              QStringLiteral("303e04f2a5b473c5ca2127d65365db4c3e055c05"));
    const QByteArray domain = "CameraRollDomain";
    // The accented letters are given as UTF-8 bytes, and the name is expected to be the hash of
    // just those bytes.
    const QByteArray path = "Media/DCIM/100APPLE/\xC3\x89t\xC3\xA9.JPG";
    EXPECT_EQ(fncBackupFileName(domain, path),
              QString::fromLatin1(QtSha1(QByteArray(domain + '-' + path)).toHex()));
}

}  // namespace
