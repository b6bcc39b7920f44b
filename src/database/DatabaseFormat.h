#pragma once

#include <QtEndian>
#include <QtGlobal>

// What the files of an SQLite database (the database, its write-ahead log and its rollback
// journal) keep in the same way: numbers in big-endian byte order and the size of their pages.

// The 32-bit number at pBytes, big-endian as every number of these files.
inline quint32 fncBigEndian32(const char* pBytes)
{
    return qFromBigEndian<quint32>(pBytes);
}

// True for a page size SQLite takes: a power of two from 512 to 65536.
bool fncValidPageSize(quint32 intPageSize);

// The page size that the header of a database file keeps (pHeader: its first 100 bytes; the
// bytes at 16 and 17, 1 standing for 65536), or 0 when it is no size SQLite takes.
quint32 fncStoredPageSize(const char* pHeader);

// The bytes of a log or a journal read at a time, when it is read from end to end.
inline constexpr qint64 kReadChunkBytes = qint64{1} << 20;
