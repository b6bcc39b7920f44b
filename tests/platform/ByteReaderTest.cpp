/*
 * Checks that ByteReader reads integers, blocks and positions alike from memory and from a file.
 * The parameterized fixture runs each of its tests once per source, with Make hiding which one is
 * in use. Failures are part of the contract: the reader records a status, and after a failed read
 * it refuses further ones.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "platform/ByteReader.h"
#include "platform/FileItem.h"

namespace {

QByteArray Counting(int length)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i) {
        // The i / 256 term shifts the pattern by one every 256 bytes; without it byte 256 would
        // equal byte 0, but here it is 1 instead of 0.
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    }
    return bytes;
}

// A reader over a file, or over the same bytes in memory: both must behave alike.
class ByteReaderSource : public testing::TestWithParam<bool>
{
  protected:
    std::unique_ptr<ByteReader> Make(const QByteArray& bytes)
    {
        if (!GetParam()) {
            return std::make_unique<ByteReader>(bytes);
        }
        // The counter gives each file made within one test its own name.
        const QString path = dir.path() + QStringLiteral("/data") + QString::number(++files);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        auto reader = std::make_unique<ByteReader>();
        EXPECT_TRUE(reader->Open(*FileItem::FromPath(path)).ok());
        return reader;
    }

    // The folder is deleted with the fixture, after the test body has ended and its local reader
    // is gone.
    QTemporaryDir dir;
    int files = 0;
};

TEST_P(ByteReaderSource, IntegersAreBigEndianUnlessToldOtherwise)
{
    const auto reader =
        Make(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F", 15));
    quint8 u8 = 0;
    quint16 u16 = 0;
    quint32 u32 = 0;
    quint64 u64 = 0;
    ASSERT_TRUE(reader->ReadUInt8(u8));
    ASSERT_TRUE(reader->ReadUInt16(u16));
    ASSERT_TRUE(reader->ReadUInt32(u32));
    EXPECT_EQ(u8, 0x01);
    EXPECT_EQ(u16, 0x0203);
    EXPECT_EQ(u32, 0x04050607u);
    // The switch acts in mid-stream: seven bytes are already consumed, and the remaining 08 to 0F
    // are now read with the lowest byte first.
    reader->SetLittleEndian(true);
    ASSERT_TRUE(reader->ReadUInt64(u64));
    EXPECT_EQ(u64, 0x0F0E0D0C0B0A0908ULL);
    EXPECT_TRUE(reader->EndOfFile());
    EXPECT_EQ(reader->Position(), 15);
}

TEST_P(ByteReaderSource, ReadPastTheEndFailsAndStaysFailed)
{
    const auto reader = Make(QByteArray("\x01\x02\x03", 3));
    quint16 u16 = 0;
    // The marker value shows whether a failed read writes to its target.
    quint32 u32 = 0xDEADBEEF;
    ASSERT_TRUE(reader->ReadUInt16(u16));
    EXPECT_FALSE(reader->ReadUInt32(u32));
    EXPECT_EQ(u32, 0xDEADBEEFu) << "a failed read leaves its target alone";
    EXPECT_EQ(reader->status().code(), Status::Code::Damaged);
    EXPECT_TRUE(reader->status().message().contains(QStringLiteral("byte 2")));
    EXPECT_EQ(reader->Position(), 2);
    quint8 u8 = 0;
    EXPECT_FALSE(reader->ReadUInt8(u8)) << "nothing is read after a failure";
    // One byte is still unread at position 2, yet a failed reader reports the end, so loops that
    // wait for it can finish.
    EXPECT_TRUE(reader->EndOfFile());
}

TEST_P(ByteReaderSource, BulkReadsSkipsAndSeeksAcrossChunks)
{
    const QByteArray bytes = Counting(300 * 1024 + 5);
    const auto reader = Make(bytes);
    QByteArray part;
    // Bytes 65530 to 65549 straddle the 64 KiB mark at 65536, so the block has to be joined from
    // two chunks.
    ASSERT_TRUE(reader->Skip(65530));
    ASSERT_TRUE(reader->Read(20, part));
    EXPECT_EQ(part, bytes.mid(65530, 20));
    ASSERT_TRUE(reader->Seek(10));
    quint32 u32 = 0;
    ASSERT_TRUE(reader->ReadUInt32(u32));
    EXPECT_EQ(u32, qFromBigEndian<quint32>(bytes.constData() + 10));
    ASSERT_TRUE(reader->Seek(200 * 1024));
    // The buffer is larger than the 102405 bytes left after the seek, so ReadInto has to return a
    // short count.
    QByteArray rest(bytes.size(), '\0');
    const qint64 got = reader->ReadInto(rest.data(), rest.size());
    EXPECT_EQ(got, bytes.size() - 200 * 1024);
    EXPECT_EQ(rest.left(got), bytes.mid(200 * 1024));
    EXPECT_TRUE(reader->EndOfFile());
    EXPECT_FALSE(reader->Seek(bytes.size() + 1));
    EXPECT_EQ(reader->status().code(), Status::Code::Damaged);
}

INSTANTIATE_TEST_SUITE_P(MemoryAndFile, ByteReaderSource, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             return param.param ? std::string("File") : std::string("Memory");
                         });

TEST(ByteReader, OpenReportsMissingAndUnreadableFiles)
{
    QTemporaryDir dir;
    ByteReader reader;
    EXPECT_EQ(reader.Open(*FileItem::FromPath(dir.path() + QStringLiteral("/none"))).code(),
              Status::Code::NotFound);
    // The same reader is opened again after a failure, and must report the new error, not the
    // earlier NotFound.
    EXPECT_EQ(reader.Open(*FileItem::FromPath(dir.path())).code(), Status::Code::IoError);
    EXPECT_TRUE(reader.EndOfFile());
    EXPECT_EQ(reader.Length(), 0);
}

}  // namespace
