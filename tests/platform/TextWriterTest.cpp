/*
 * Checks that written text reaches its final name whole or not at all. Create, Write and Close run
 * against real temporary folders, and the target has to keep its old state until Close succeeds. A
 * failure comes back as IoError from Create, Flush or Close, and stays visible at Close when it
 * happened earlier. One test writes to a device instead of a file to reach the same error path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/FileItem.h"
#include "platform/TextWriter.h"
#include "support/FailingDevice.h"
#include "support/ScopedFileSizeLimit.h"

namespace {

// Gives "<missing>" when the file can't be opened, so that an absent file isn't mistaken for an
// empty one in a comparison.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(TextWriter, WritesUtf8AfterTheByteOrderMark)
{
    QTemporaryDir dir;
    const FileItem item = *FileItem::FromPath(dir.path() + QStringLiteral("/out.csv"));
    TextWriter writer;
    ASSERT_TRUE(writer.Create(item).ok());
    writer.WriteBytes(TextWriter::ByteOrderMark());
    // The mark went in as ready bytes, while this text must be encoded: U+2019 becomes three bytes
    // and U+1F600 four. The "\r\n" stays as given, and WriteLine below adds a lone "\n".
    writer.Write(QStringLiteral("Ana\u2019s \U0001F600\r\n"));
    writer.WriteLine(QStringLiteral("x"));
    EXPECT_FALSE(item.Exists()) << "the file appears only when it is complete";
    ASSERT_TRUE(writer.Close().ok());
    EXPECT_EQ(ReadFile(item.NativePath()), QByteArray("\xEF\xBB\xBF"
                                                      "Ana\xE2\x80\x99s \xF0\x9F\x98\x80\r\nx\n"));
}

TEST(TextWriter, ReplacesAnOldFileOnlyWhenClosed)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.html");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    {
        // This writer goes out of scope without Close, so its text has to be dropped and the old
        // content must stay.
        TextWriter writer;
        ASSERT_TRUE(writer.Create(*FileItem::FromPath(path)).ok());
        writer.Write(QStringLiteral("dropped"));
    }
    EXPECT_EQ(ReadFile(path), QByteArray("old"));
    TextWriter writer;
    ASSERT_TRUE(writer.Create(*FileItem::FromPath(path)).ok());
    writer.Write(QStringLiteral("new"));
    ASSERT_TRUE(writer.Close().ok());
    EXPECT_EQ(ReadFile(path), QByteArray("new"));
}

TEST(TextWriter, ALinkUnderTheNameIsReplacedNotWrittenThrough)
{
    QTemporaryDir dir;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + QStringLiteral("/target.txt");
    {
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("kept");
    }
    const QString path = dir.path() + QStringLiteral("/out.csv");
    ASSERT_TRUE(QFile::link(target, path));
    // The mask belongs to the whole process and differs between environments. Fixing it at 022
    // makes the expected mode certain: 0666 without the write bits of group and others is 0644.
    const mode_t intMask = umask(022);
    TextWriter writer;
    ASSERT_TRUE(writer.Create(*FileItem::FromPath(path)).ok());
    writer.Write(QStringLiteral("new"));
    ASSERT_TRUE(writer.Close().ok());
    umask(intMask);

    EXPECT_EQ(ReadFile(target), QByteArray("kept"));
    const QFileInfo info(path);
    EXPECT_FALSE(info.isSymLink());
    EXPECT_EQ(ReadFile(path), QByteArray("new"));
    // Made like any new file of the user's: readable by others under the usual mask.
    struct stat objStat = {};
    ASSERT_EQ(stat(QFile::encodeName(path).constData(), &objStat), 0);
    EXPECT_EQ(objStat.st_mode & 0777, 0644U);
    // Hidden entries are listed too, so a working file left beside the target would be found even
    // under a dotted name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("out.csv")});
}

TEST(TextWriter, AFolderUnderTheNameIsNeverReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.csv");
    ASSERT_TRUE(QDir().mkdir(path));
    TextWriter writer;
    // Create succeeds although a folder holds the name; the conflict is reported only by Close,
    // when the finished file should take its place.
    ASSERT_TRUE(writer.Create(*FileItem::FromPath(path)).ok());
    writer.Write(QStringLiteral("new"));
    EXPECT_EQ(writer.Close().code(), Status::Code::IoError);
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("out.csv")});
}

TEST(TextWriter, LargeOutputIsWrittenWhole)
{
    QTemporaryDir dir;
    const FileItem item = *FileItem::FromPath(dir.path() + QStringLiteral("/big.txt"));
    TextWriter writer;
    ASSERT_TRUE(writer.Create(item).ok());
    QByteArray expected;
    // The rows come to 1,088,890 bytes: six fixed bytes for each row and 488,890 digits. A piece
    // lost or doubled between two partial writes would show in the comparison.
    for (int i = 0; i < 100000; ++i) {
        const QString line = QStringLiteral("row %1\r\n").arg(i);
        writer.Write(line);
        expected += line.toUtf8();
    }
    ASSERT_TRUE(writer.Close().ok());
    EXPECT_EQ(ReadFile(item.NativePath()), expected);
}

TEST(TextWriter, AFailingDeviceIsReportedNotIgnored)
{
    FailingDevice device(10);
    TextWriter writer(&device);
    writer.Write(QStringLiteral("0123456789abcdef"));
    const Status flushed = writer.Flush();
    EXPECT_EQ(flushed.code(), Status::Code::IoError);
    // Writing on after the failure must not hide it: Close still has to return IoError.
    writer.Write(QStringLiteral("more"));
    EXPECT_EQ(writer.Close().code(), Status::Code::IoError);
}

TEST(TextWriter, UnwritablePlaceFailsAtCreate)
{
    QTemporaryDir dir;
    // A file stands where the folder would be: no user, root included, can write there.
    const QString blocker = dir.path() + QStringLiteral("/file");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    TextWriter writer;
    const Status created = writer.Create(*FileItem::FromPath(blocker + QStringLiteral("/out.csv")));
    EXPECT_EQ(created.code(), Status::Code::IoError);
    // A writer whose Create failed still accepts text, and Close reports the failure again, so a
    // caller that checks only the last call learns of it too.
    writer.Write(QStringLiteral("ignored"));
    EXPECT_EQ(writer.Close().code(), Status::Code::IoError);
}

TEST(TextWriter, AFullDiskFailsTheCloseAndKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/out.csv");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    TextWriter writer;
    ASSERT_TRUE(writer.Create(*FileItem::FromPath(path)).ok());
    writer.Write(QString(400, u'x'));
    // The disk "fills" at 64 bytes.
    Status closed;
    {
        // The limit covers Close alone, so Create and Write run without it. The 400 one-byte
        // characters are more than the 64 bytes allowed, and the block ends before the checks so
        // that they don't run under the limit.
        const ScopedFileSizeLimit objLimit(64);
        closed = writer.Close();
    }
    EXPECT_EQ(closed.code(), Status::Code::IoError);
    // The system's own words for the failure, with the file's name.
    EXPECT_EQ(closed.message(), path + QStringLiteral(": Writing failed: File too large"));
    EXPECT_EQ(ReadFile(path), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.csv")});
}

}  // namespace
