/*
 * Exercises FileItem, a path wrapper that is built from absolute paths only, against real entries
 * in temporary directories. Items are reached through FromPath, Child, Parent and Children, and
 * then asked about their kind, created, deleted or read. Failures come back as a Status code next
 * to an empty result, so the tests check both.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FileItem.h"
#include "platform/Status.h"

namespace {

// An ASSERT returns from this helper only, and the calling test goes on. The file is flushed and
// closed when it goes out of scope.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(FileItem, OnlyAbsolutePathsMakeItems)
{
    EXPECT_FALSE(FileItem::FromPath(QString()).has_value());
    EXPECT_FALSE(FileItem::FromPath(QStringLiteral("relative/path")).has_value());
    // The path is cleaned as text: the doubled slash, the dot, "c/.." and the closing slash all
    // go, and no such folder need exist.
    EXPECT_EQ(FileItem::FromPath(QStringLiteral("/a//b/./c/../d/"))->NativePath(),
              QStringLiteral("/a/b/d"));
}

TEST(FileItem, FolderPathsEndWithASlash)
{
    QTemporaryDir dir;
    const FileItem folder = *FileItem::FromPath(dir.path());
    ASSERT_TRUE(folder.Directory());
    // The slash marks a folder in AbsolutePath; NativePath goes without it, and so does the file
    // below.
    EXPECT_EQ(folder.AbsolutePath(), dir.path() + u'/');
    Write(folder.AbsolutePath() + QStringLiteral("Info.plist"), "x");
    const FileItem file = folder.Child(QStringLiteral("Info.plist"));
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.Directory());
    EXPECT_EQ(file.AbsolutePath(), dir.path() + QStringLiteral("/Info.plist"));
    EXPECT_EQ(file.Name(), QStringLiteral("Info.plist"));
    EXPECT_EQ(file.Parent()->AbsolutePath(), folder.AbsolutePath());
    EXPECT_FALSE(FileItem::FromPath(QStringLiteral("/"))->Parent().has_value());
    // The root is already a slash and gets no second one.
    EXPECT_EQ(FileItem::FromPath(QStringLiteral("/"))->AbsolutePath(), QStringLiteral("/"));
    EXPECT_EQ(FileItem::FromPath(QStringLiteral("/x"))->Parent()->NativePath(),
              QStringLiteral("/"));
}

TEST(FileItem, ChildrenAreSortedWithoutDotEntries)
{
    QTemporaryDir dir;
    const FileItem folder = *FileItem::FromPath(dir.path());
    for (const char* name : {"b", "a", ".hidden", "B", "10", "9"}) {
        Write(dir.path() + u'/' + QLatin1String(name), "x");
    }
    QStringList names;
    for (const FileItem& child : folder.Children()) {
        names.append(child.Name());
    }
    // Names are ordered by character code: "." comes before digits, digits before capitals,
    // capitals before small letters, and "10" before "9" because "1" is less than "9". Hidden
    // files are listed; only "." and ".." are left out.
    EXPECT_EQ(names,
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("10"), QStringLiteral("9"),
                           QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(folder.Child(QStringLiteral("a")).Children().isEmpty());
}

TEST(FileItem, CreateAndDelete)
{
    QTemporaryDir dir;
    const FileItem folder = FileItem::FromPath(dir.path())->Child(QStringLiteral("new"));
    ASSERT_TRUE(folder.CreateAsFolder().ok());
    EXPECT_TRUE(folder.CreateAsFolder().ok()) << "an existing folder is fine";
    const FileItem file = folder.Child(QStringLiteral("file"));
    // Gives the folder some content, so that Delete below has to take a folder that is not empty.
    Write(file.NativePath(), "content");
    EXPECT_EQ(file.CreateAsFolder().code(), Status::Code::IoError) << "a file is in the way";
    ASSERT_TRUE(folder.Delete().ok());
    EXPECT_FALSE(folder.Exists());
    Status status;
    EXPECT_TRUE(folder.ReadAll(&status, 100).isEmpty());
    // The empty result alone could also be an empty file; the code tells the two apart.
    EXPECT_EQ(status.code(), Status::Code::NotFound);
}

// Only a regular file is read, links followed; anything else is refused at once, before a byte is
// read, and a file larger than the limit is not read at all.
TEST(FileItem, ReadsOnlyRegularFilesWithinTheLimit)
{
    QTemporaryDir dir;
    const QString strDir = dir.path() + u'/';
    Write(strDir + QStringLiteral("file"), "0123456789");
    ASSERT_EQ(mkfifo(QFile::encodeName(strDir + QStringLiteral("fifo")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(strDir + QStringLiteral("file"), strDir + QStringLiteral("to-file")));
    ASSERT_TRUE(QFile::link(strDir + QStringLiteral("fifo"), strDir + QStringLiteral("to-fifo")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), strDir + QStringLiteral("to-zero")));
    ASSERT_TRUE(QFile::link(strDir + QStringLiteral("none"), strDir + QStringLiteral("dangling")));
    ASSERT_TRUE(QDir().mkdir(strDir + QStringLiteral("folder")));
    {
        // Sparse: its size costs no disk space.
        QFile objSparse(strDir + QStringLiteral("sparse"));
        ASSERT_TRUE(objSparse.open(QIODevice::WriteOnly));
        // 8 GiB against the 1 GiB limit of its case: the size alone must refuse it.
        ASSERT_TRUE(objSparse.resize(qint64{8} * 1024 * 1024 * 1024));
    }

    // The limit is inclusive: the ten bytes of "file" are read with limit 10, while limit 9 gives
    // Damaged and no bytes at all, not the first nine. A dangling link counts as NotFound, just
    // like a missing name.
    const struct
    {
        const char* pName;
        qint64 intLimit;
        bool blnRegular;
        Status::Code enuCode;
        QByteArray bytContent;
    } kCases[] = {
        {"file", 10, true, Status::Code::Ok, "0123456789"},
        {"file", 9, true, Status::Code::Damaged, {}},
        {"to-file", 100, true, Status::Code::Ok, "0123456789"},
        {"fifo", 100, false, Status::Code::IoError, {}},
        {"to-fifo", 100, false, Status::Code::IoError, {}},
        {"to-zero", 100, false, Status::Code::IoError, {}},
        {"folder", 100, false, Status::Code::IoError, {}},
        {"dangling", 100, false, Status::Code::NotFound, {}},
        {"none", 100, false, Status::Code::NotFound, {}},
        {"sparse", qint64{1} << 30, true, Status::Code::Damaged, {}},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pName);
        const FileItem item = *FileItem::FromPath(strDir + QLatin1String(test.pName));
        EXPECT_EQ(item.RegularFile(), test.blnRegular);
        // Starts out with a code other than Ok, so a successful read has to set it.
        Status status = Status::Damaged(QStringLiteral("not set"));
        EXPECT_EQ(item.ReadAll(&status, test.intLimit), test.bytContent);
        EXPECT_EQ(status.code(), test.enuCode) << status.ToString().toStdString();
        // Opening takes no limit, so "file" with limit 9 and "sparse" still open although ReadAll
        // refuses them.
        EXPECT_EQ(item.OpenForReading(&status) != nullptr, test.blnRegular);
    }
}

}  // namespace
