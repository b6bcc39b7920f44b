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

}  // namespace TestFiles
