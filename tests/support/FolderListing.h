#pragma once

#include <QString>

// A text listing every entry under strFolder, recursively and sorted by relative path: one line
// per entry with its kind, permission bits, size, modification time in nanoseconds and, for a
// file, the SHA-256 of its content (for a file above 64 MiB, its change time instead, so that a
// sparse file of gigabytes is not read). Two listings are equal exactly when nothing in the folder
// was added, removed, written or touched (access times are left out: reading changes them). Only
// the entries are looked at, never what a link points to, and a FIFO is never opened.
QString fncFolderListing(const QString& strFolder);
