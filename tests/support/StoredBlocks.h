#pragma once

#include <QString>
#include <QtGlobal>

// Makes a hole of every block of 4096 bytes of the file at strPath that holds only zeros, as a
// sparse copy does (cp --sparse=always, rsync -S): the file keeps its length and its bytes, and
// takes less room on the disk. The bytes now in holes, as the file system reports them (lseek's
// SEEK_DATA and SEEK_HOLE); -1 when the file cannot be read or the file system makes no holes.
qint64 fncPunchZeroBlocks(const QString& strPath);

// While it lives, fstat reports every regular file of this process as taking less room on the disk
// (st_blocks) than it holds, as a file system that compresses does (ZFS with lz4 reports the
// compressed room, and almost none right after a file is written); the data, the length and the
// holes of the files stay as they are. Only one lives at a time.
class ScopedFewerBlocks
{
  public:
    enum class Room {
        Quarter,   // a quarter of the blocks the file reported
        OneBlock,  // at most one block of 4096 bytes
    };

    explicit ScopedFewerBlocks(Room room);
    ~ScopedFewerBlocks();
    ScopedFewerBlocks(const ScopedFewerBlocks&) = delete;
    ScopedFewerBlocks& operator=(const ScopedFewerBlocks&) = delete;

    // How many calls of fstat reported fewer blocks so far.
    static qint64 Reduced();
};
