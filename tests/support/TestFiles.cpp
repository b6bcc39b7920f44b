/*
 * Writes, reads and lists files for tests, and replaces a file to see which identity the file
 * system gives the new one. The replacement compares inode number and birth time taken before the
 * removal and after the new write.
 */
#include "support/TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace TestFiles {

void Write(const QString& strPath, const QByteArray& bytContent)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << strPath.toStdString();
    ASSERT_EQ(file.write(bytContent), bytContent.size());
}

QByteArray Read(const QString& strPath)
{
    QFile file(strPath);
    // An empty file gives empty bytes, so the marker keeps a missing file apart from it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList Entries(const QString& strFolder)
{
    return QDir(strFolder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

MadeAgain MakeAgain(const QString& strPath, const QByteArray& bytContent)
{
    const QByteArray bytPath = QFile::encodeName(strPath);
    struct statx before = {};
    struct statx after = {};
    EXPECT_EQ(::statx(AT_FDCWD, bytPath.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME,
                      &before),
              0)
        << strPath.toStdString();
    // The name must be free first, since O_EXCL below refuses an existing file.
    EXPECT_EQ(::unlink(bytPath.constData()), 0);
    // As few calls as the file takes, so that it is made within the tick of the one removed.
    const int intDescriptor =
        ::open(bytPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    EXPECT_GE(intDescriptor, 0);
    EXPECT_EQ(
        ::write(intDescriptor, bytContent.constData(), static_cast<size_t>(bytContent.size())),
        bytContent.size());
    ::close(intDescriptor);
    EXPECT_EQ(::statx(AT_FDCWD, bytPath.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME,
                      &after),
              0);
    // stx_mask tells which fields the file system filled in; birth times compare only when both
    // calls returned one.
    if ((before.stx_mask & after.stx_mask & STATX_BTIME) == 0) {
        return MadeAgain::NoBirthTime;
    }
    if (after.stx_ino != before.stx_ino) {
        return MadeAgain::OtherInode;
    }
    // Seconds and nanoseconds must both match, as two births can fall within one second.
    return after.stx_btime.tv_sec == before.stx_btime.tv_sec &&
                   after.stx_btime.tv_nsec == before.stx_btime.tv_nsec
               ? MadeAgain::SameInodeAndBirth
               : MadeAgain::SameInodeLaterBirth;
}

}  // namespace TestFiles
