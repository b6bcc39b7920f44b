#pragma once

#include <QString>

// A text listing every entry under strFolder, recursively and sorted by relative path: one line
// per entry with its kind, permission bits, size, modification time in nanoseconds and, for a
// file, the SHA-256 of its content. Two listings are equal exactly when nothing in the folder was
// added, removed, written or touched (access times are left out: reading changes them).
QString fncFolderListing(const QString& strFolder);
