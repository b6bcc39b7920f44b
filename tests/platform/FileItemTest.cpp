#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/FileItem.h"

namespace {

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
    EXPECT_EQ(FileItem::FromPath(QStringLiteral("/a//b/./c/../d/"))->NativePath(),
              QStringLiteral("/a/b/d"));
}

TEST(FileItem, FolderPathsEndWithASlash)
{
    QTemporaryDir dir;
    const FileItem folder = *FileItem::FromPath(dir.path());
    ASSERT_TRUE(folder.Directory());
    EXPECT_EQ(folder.AbsolutePath(), dir.path() + u'/');
    Write(folder.AbsolutePath() + QStringLiteral("Info.plist"), "x");
    const FileItem file = folder.Child(QStringLiteral("Info.plist"));
    EXPECT_TRUE(file.Exists());
    EXPECT_FALSE(file.Directory());
    EXPECT_EQ(file.AbsolutePath(), dir.path() + QStringLiteral("/Info.plist"));
    EXPECT_EQ(file.Name(), QStringLiteral("Info.plist"));
    EXPECT_EQ(file.Parent()->AbsolutePath(), folder.AbsolutePath());
    EXPECT_FALSE(FileItem::FromPath(QStringLiteral("/"))->Parent().has_value());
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
    EXPECT_EQ(names,
              (QStringList{QStringLiteral(".hidden"), QStringLiteral("10"), QStringLiteral("9"),
                           QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(folder.Child(QStringLiteral("a")).Children().isEmpty());
}

TEST(FileItem, CreateCopyAndDelete)
{
    QTemporaryDir dir;
    const FileItem folder = FileItem::FromPath(dir.path())->Child(QStringLiteral("new"));
    ASSERT_TRUE(folder.CreateAsFolder().ok());
    EXPECT_TRUE(folder.CreateAsFolder().ok()) << "an existing folder is fine";
    const FileItem source = folder.Child(QStringLiteral("src"));
    const FileItem target = folder.Child(QStringLiteral("dst"));
    Write(source.NativePath(), "new content");
    Write(target.NativePath(), "old content that is longer");
    ASSERT_TRUE(source.CopyFileTo(target).ok());
    Status status;
    EXPECT_EQ(target.ReadAll(&status), QByteArray("new content"));
    EXPECT_TRUE(status.ok());
    EXPECT_FALSE(folder.Child(QStringLiteral("missing")).CopyFileTo(target).ok());
    EXPECT_EQ(source.CreateAsFolder().code(), Status::Code::IoError) << "a file is in the way";
    ASSERT_TRUE(folder.Delete().ok());
    EXPECT_FALSE(folder.Exists());
    EXPECT_TRUE(folder.ReadAll(&status).isEmpty());
    EXPECT_EQ(status.code(), Status::Code::NotFound);
}

}  // namespace
