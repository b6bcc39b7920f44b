#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Small file helpers of the tests.
namespace TestFiles {

// Writes bytContent as the whole file strPath (made or replaced); a failure fails the test.
void Write(const QString& strPath, const QByteArray& bytContent);

// The bytes of the file strPath, or "<missing>" when it cannot be read.
QByteArray Read(const QString& strPath);

// The names of every entry of strFolder (hidden ones included, not "." and ".."), sorted.
QStringList Entries(const QString& strFolder);

// What the file system gave the file that MakeAgain made, compared with the file it removed.
enum class MadeAgain {
    OtherInode,           // another inode number
    SameInodeLaterBirth,  // the freed inode number, born later
    SameInodeAndBirth,    // the freed inode number and the same birth time
    NoBirthTime,          // the file system keeps no birth time
};

// Removes the file strPath and at once makes a file of another program under its name holding
// bytContent, as a sync tool does that answers a file's arrival with its own copy. ext4 gives the
// new file the freed inode number, and, within the same tick of the clock that stamps birth times
// (a few milliseconds), the same birth time. A failure fails the test.
MadeAgain MakeAgain(const QString& strPath, const QByteArray& bytContent);

}  // namespace TestFiles
