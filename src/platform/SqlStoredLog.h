#pragma once

// A read-only layer of files under SQLite that reads a database of a backup together with the
// write-ahead log that the backup keeps of it. A backup stores the two files under names of their
// own (not "<database>" and "<database>-wal" side by side), and SQLite may write into neither of
// them nor make anything beside them, so the layer presents the two stored files to SQLite as one
// database and its log, and nothing else:
//  - the database is the file named by the URI's path, the log the file named by its parameter
//    kLogParameter; both are opened read-only, never created, and SQLite's writes, truncations
//    and deletions of them fail or do nothing;
//  - no hot journal and no shared-memory file ("-shm") exist for SQLite, so a backup's own "-shm"
//    is never read; the connection must read in exclusive locking mode, in which SQLite keeps the
//    index of the log in its own memory;
//  - locks are taken by no one, as the backup is read by nobody else while it is read here;
//  - SQLite's temporary files (for sorting, say) are made by its default layer, as for any
//    connection, in the system's temporary folder, and gone when they are closed.
// Nothing is registered or kept per connection: a connection's files are closed with it.
class SqlStoredLog
{
  public:
    // The URI parameter that names the log file: "file:<database>?log=<log>", both absolute paths,
    // percent-encoded.
    static constexpr const char* kLogParameter = "log";

    // The name under which the layer is registered with SQLite, for sqlite3_open_v2. Registered
    // on the first call (one thread at a time); nullptr when SQLite could not register it.
    static const char* VfsName();
};
