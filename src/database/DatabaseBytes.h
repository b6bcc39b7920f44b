#pragma once

#include <QtGlobal>

class RolledBackFile;

// What the files of a database hold that SQLite reads, as opposed to the length they claim. A
// file's length is what it says of itself: bytes after the last page that a database's header
// counts are never read as pages, and a write-ahead log that SQLite does not take (no log header,
// frames whose checksums fail, frames after the last commit) adds no row. Of the bytes SQLite
// reads, the ones the file system holds (its data, not its holes: a sparse file made by a seek
// past its end claims a gigabyte and takes no room on the disk) bound the work that reading it
// may take, and the pages that hold any of them bound the longest value it can give
// (fncLongestValue).
//
// Each function takes an open descriptor of a regular file and never changes the file. It reads
// with pread and looks for holes with lseek's SEEK_DATA and SEEK_HOLE, which move the
// descriptor's position: callers read the descriptor with pread only. Each walks the stretches of
// data of the file once. A file that cannot be read counts the bytes that could be read before.

// The bytes of a database file or of its log that SQLite reads, how many of them the file holds,
// and the pages they are read in.
struct ReadBytes
{
    // The bytes SQLite reads as pages or frames, holes included.
    qint64 intRead = 0;

    // Of those, the bytes of the file's data (fncHeldBytes).
    qint64 intHeld = 0;

    // Of those, the bytes of the pages (of a log: its header and its frames, each a frame header
    // and a page) of which the file holds at least one byte as data, each counted whole, the last
    // one as far as SQLite reads. A sparse copy (cp --sparse=always) keeps a run of zeros in a
    // stored value as a hole, but every page of a value's overflow chain but its last begins with
    // the number of the next, so no such page is all hole; a stretch of pages that are holes (a
    // file padded by a seek) counts nothing. At most intHeld times the page size over the block
    // size of the file system, as a file system keeps data in whole blocks.
    qint64 intPaged = 0;

    // The size of a page as the header gives it (512 to 65536); 0 when the file has no valid
    // header, and then every byte of its data counts on its own in intPaged (intPaged is
    // intHeld): SQLite reads no such file as a database, or no such log as a log.
    qint64 intPageSize = 0;
};

// The bytes among the first intEnd bytes of the file that the file system holds as data, not
// those of its holes (a file system that keeps no holes reports the whole file as data). The
// room the file takes on the disk (its blocks) is no measure: a file system that compresses
// reports less, and almost nothing right after a write. 0 when intEnd is not above 0.
qint64 fncHeldBytes(int intDescriptor, qint64 intEnd);

// A database file: SQLite reads the pages that its header counts (page size times page count,
// when the header's count is valid as SQLite takes it: not 0 and written by the version that wrote
// the file last), or all its bytes when the header keeps no valid count (files of SQLite before
// 3.7.0) or is no database header; never past the file's end. The pages are of the header's page
// size.
ReadBytes fncDatabaseFileBytes(int intDescriptor);

// A write-ahead log: SQLite reads it up to the end of its last frame that SQLite applies, the last
// commit frame of the unbroken run of valid frames that follows a valid log header (magic,
// version, page size and checksum), each frame with the header's salts, a page number and the
// running checksum. Nothing of a log SQLite ignores as a whole (no valid header, no committed
// frame). Its pieces are its header and its frames, of the page size its header gives.
ReadBytes fncLogFileBytes(int intDescriptor);

// The longest value that a database file and its log (ReadBytes{} for none) can give: the pages
// and frames of which they hold data (intPaged of both), and one page more (of the larger page
// size of the two), as the last page of a value may hold nothing but zeros and so be a hole of a
// sparse copy; never more than SQLite reads of the two. A file padded with holes lends nothing, and
// no file lends more than its data times its page size over the file system's block size.
qint64 fncLongestValue(const ReadBytes& objFile, const ReadBytes& objLog);

// A database file as SQLite reads it once its hot rollback journal is played back: SQLite reads
// the pages that the header of the file as rolled back counts, as fncDatabaseFileBytes gives
// them, never past the file's size after the rollback. Each page the journal gives back holds its
// data whole (a journal record begins with its page number, so the journal always holds it as
// data, and its bytes are the ones read); every other page holds what the database file holds of
// it. The file's bytes that a page of the journal replaces count for nothing.
ReadBytes fncRolledBackFileBytes(const RolledBackFile& file);
