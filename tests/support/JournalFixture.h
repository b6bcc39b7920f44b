#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The files of a database in rollback mode as a backup taken while a transaction was under way
// holds them: the database file, which may already hold pages the transaction changed, and its
// hot rollback journal, which holds the originals.
struct JournaledDatabase
{
    QByteArray bytDatabase;
    QByteArray bytJournal;
};

// Makes such files with SQLite itself: strSql runs (strPragmas first: the journal mode, a small
// page cache) and is committed, then strUnfinished runs in a transaction that never ends, and the
// two files are copied while it is still open, as a device that stopped in its middle leaves
// them. With a cache too small for the transaction, SQLite has written changed pages into the file
// already. A failure fails the test.
JournaledDatabase fncUnfinishedTransaction(const QString& strPragmas, const QString& strSql,
                                           const QString& strUnfinished);

// Makes such files from a transaction that SQLite committed up to its last step, the removal of
// the journal: strSql runs and is committed, then strLast runs as one transaction, and the journal
// is copied at the moment SQLite removes it. The file is copied then too, holding the whole
// transaction, or, with blnCut, once the commit has ended: SQLite cuts a file the transaction
// made smaller only after the journal is gone, where older versions cut it before, and a device
// that stopped between left the file cut beside the journal. The journal still gives back every
// page as it was before. A failure fails the test.
JournaledDatabase fncJournalLeftAtCommit(const QString& strPragmas, const QString& strSql,
                                         const QString& strLast, bool blnCut = false);

// The rows that SQLite itself gives for strQuery over copies of the files laid side by side in a
// folder of their own ("x.db", "x.db-journal", and "x.db-wal" holding bytLog when it is not
// empty), opened as any database is: SQLite plays a hot journal back first. Each row is its values
// as text joined by "|"; "failed" when the query cannot run to its end.
QStringList fncSqliteRows(const JournaledDatabase& files, const QString& strQuery,
                          const QByteArray& bytLog = {});

// The database file as SQLite itself leaves it once it has played the journal back: a copy of the
// files laid side by side, opened as any database is and read.
QByteArray fncRolledBackBySqlite(const JournaledDatabase& files);

// The journal with the name of a super-journal at its end, as SQLite writes it for a transaction
// over several databases: the number of the page of SQLite's locks, the name, its length, the sum
// of its bytes (each a signed 8-bit number) and the journal's magic number.
QByteArray fncWithSuperJournal(const QByteArray& bytJournal, const QByteArray& bytName);

// The offsets of the journal's segment headers: the first at 0, each further one at a multiple
// of the sector size its first header gives, with the journal's magic number.
QList<qint64> fncJournalHeaders(const QByteArray& bytJournal);
