#pragma once

#include <QtGlobal>

// What the files of a database really hold, as opposed to the length they claim. A file's length
// is what it says of itself: a sparse file made by a seek past its end (truncate -s 1G) claims a
// gigabyte and takes no room on the disk; bytes after the last page that a database's header counts
// are never read as pages; and a write-ahead log that SQLite does not take (no log header, frames
// whose checksums fail, frames after the last commit) adds no row. The work that reading a database
// may take, and the longest value it can give, grow with what these functions count, so that only
// bytes that SQLite can read as the database's own count.
//
// Each takes an open descriptor of a regular file, reads it with pread (its position stays), and
// never changes it. A file that cannot be read counts the bytes that could be read before.

// The bytes among the first intEnd bytes of the file that the file system holds: the bytes of its
// data, not those of its holes (lseek's SEEK_DATA and SEEK_HOLE; a file system that keeps no holes
// reports the whole file as data), and no more than the room the file takes on the disk (its
// blocks, when the file system counts them). 0 when intEnd is not above 0.
qint64 fncHeldBytes(int intDescriptor, qint64 intEnd);

// The bytes of a database file that count: those it holds (fncHeldBytes) among the pages that its
// header counts (page size times page count, when the header's count is valid as SQLite takes it:
// not 0 and written by the version that wrote the file last), or among all its bytes when the
// header keeps no valid count (files of SQLite before 3.7.0) or is no database header.
qint64 fncDatabaseFileBytes(int intDescriptor);

// The bytes of a write-ahead log that count: those it holds (fncHeldBytes) up to the end of its
// last frame that SQLite applies, the last commit frame of the unbroken run of valid frames that
// follows a valid log header (magic, version, page size and checksum), each frame with the
// header's salts, a page number and the running checksum. 0 for a log SQLite ignores as a whole
// (no valid header, no committed frame).
qint64 fncLogFileBytes(int intDescriptor);
