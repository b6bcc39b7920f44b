#pragma once

class RolledBackFile;
struct sqlite3;

// A read-only layer of files under SQLite through which every database of a backup is read, alone
// or together with the write-ahead log that the backup keeps of it. A backup stores the two files
// under names of their own (not "<database>" and "<database>-wal" side by side), and SQLite may
// write into neither of them nor make anything beside them, so the layer presents the stored files
// to SQLite as one database and its log, and nothing else:
//  - the database is the file named by the URI's path, the log the file named by its parameter
//    kLogParameter; both are opened read-only (never blocking on a FIFO, the log never through a
//    link), must be regular files, are never created, and SQLite's writes, truncations and
//    deletions of them fail or do nothing;
//  - a database read without a log is opened by SqlDatabase with "immutable=1" in its URI, which
//    SQLite itself honours: it then reads the file alone and asks the layer for no journal and no
//    log;
//  - with a log, no hot journal and no shared-memory file ("-shm") exist for SQLite, so a
//    backup's own "-shm" is never read; the connection must read in exclusive locking mode, in
//    which SQLite keeps the index of the log in its own memory;
//  - a database whose URI names a hot rollback journal in its parameter kJournalParameter (opened
//    as the log is) is read as SQLite reads it once the journal is played back (RolledBackFile):
//    the original pages from the journal, the rest from the file, at the file's size before the
//    unfinished transaction; neither file is written. A journal that cannot be opened or read
//    makes the database fail to open;
//  - locks are taken by no one, as the backup is read by nobody else while it is read here;
//  - SQLite's temporary files (for sorting, say) are made by its default layer, as for any
//    connection, in the system's temporary folder, and gone when they are closed.
// The files a connection reads are the descriptors the layer holds for it (OpenDescriptor), so
// what they hold can be measured on the very files SQLite reads. Nothing is registered or kept per
// connection: a connection's files are closed with it.
class SqlBackupFiles
{
  public:
    // The URI parameter that names the log file: "file:<database>?log=<log>", both absolute paths,
    // percent-encoded.
    static constexpr const char* kLogParameter = "log";

    // The URI parameter that names the hot rollback journal of the database, an absolute path,
    // percent-encoded.
    static constexpr const char* kJournalParameter = "journal";

    // The name under which the layer is registered with SQLite, for sqlite3_open_v2. Registered
    // on the first call (one thread at a time); nullptr when SQLite could not register it.
    static const char* VfsName();

    // The open descriptor of the main database file of db (or, with blnLog, of its write-ahead
    // log) that the layer reads for the connection; -1 when the connection reads no such file
    // through the layer (a log is opened by SQLite with the first read, and only when the database
    // file is not empty). The descriptor stays the layer's: it is read with pread only, and never
    // closed or moved by the caller.
    static int OpenDescriptor(sqlite3* db, bool blnLog);

    // The main database file of db as the layer reads it for the connection once its journal is
    // played back; nullptr when the connection reads the file as it is. The object stays the
    // layer's, and lives as long as the connection.
    static const RolledBackFile* RolledBack(sqlite3* db);
};
