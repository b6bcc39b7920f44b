#pragma once

#include <QtGlobal>

class RolledBackFile;

// What the files of a database hold that SQLite reads, as opposed to the length they claim. A
// file's length is what it says of itself: bytes after the last page that a database's header
// counts are never read as pages, and a write-ahead log that SQLite does not take (no log header,
// frames whose checksums fail, frames after the last commit) adds no row. What SQLite reads bounds
// the longest value a database can give: no stored value is longer than its pages. Of those bytes,
// the ones the file system holds (its data, not its holes: a sparse file made by a seek past its
// end claims a gigabyte and takes no room on the disk) bound the work that reading it may take.
//
// Each function takes an open descriptor of a regular file and never changes the file. It reads
// with pread and looks for holes with lseek's SEEK_DATA and SEEK_HOLE, which move the
// descriptor's position: callers read the descriptor with pread only. A file that cannot be read
// counts the bytes that could be read before.

// The bytes of a database file or of its log that SQLite reads, and how many of them the file
// holds.
struct ReadBytes
{
    // The bytes SQLite reads as pages or frames, holes included: a sparse copy (cp
    // --sparse=always) keeps a run of zeros in a stored value as a hole, and the value stays as
    // long.
    qint64 intRead = 0;

    // Of those, the bytes of the file's data (fncHeldBytes).
    qint64 intHeld = 0;
};

// The bytes among the first intEnd bytes of the file that the file system holds as data, not
// those of its holes (a file system that keeps no holes reports the whole file as data). The
// room the file takes on the disk (its blocks) is no measure: a file system that compresses
// reports less, and almost nothing right after a write. 0 when intEnd is not above 0.
qint64 fncHeldBytes(int intDescriptor, qint64 intEnd);

// A database file: SQLite reads the pages that its header counts (page size times page count,
// when the header's count is valid as SQLite takes it: not 0 and written by the version that wrote
// the file last), or all its bytes when the header keeps no valid count (files of SQLite before
// 3.7.0) or is no database header; never past the file's end.
ReadBytes fncDatabaseFileBytes(int intDescriptor);

// A write-ahead log: SQLite reads it up to the end of its last frame that SQLite applies, the last
// commit frame of the unbroken run of valid frames that follows a valid log header (magic,
// version, page size and checksum), each frame with the header's salts, a page number and the
// running checksum. Nothing of a log SQLite ignores as a whole (no valid header, no committed
// frame).
ReadBytes fncLogFileBytes(int intDescriptor);

// A database file as SQLite reads it once its hot rollback journal is played back: SQLite reads
// the pages that the header of the file as rolled back counts, as fncDatabaseFileBytes gives
// them, never past the file's size after the rollback. Of those, each page the journal gives back
// is held whole (a journal record begins with its page number, so the journal always holds it as
// data, and its bytes are the ones read), and every other byte is held as the database file holds
// it; the file's bytes that a page of the journal replaces count for nothing.
ReadBytes fncRolledBackFileBytes(const RolledBackFile& file);
