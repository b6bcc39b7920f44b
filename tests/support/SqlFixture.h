#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "database/SqlDatabase.h"
#include "platform/Status.h"

struct sqlite3;

// Creates (or replaces) an SQLite database file at strPath and runs the SQL text in it (any number
// of statements). Fails with the SQLite message when a statement fails.
Status fncCreateDatabase(const QString& strPath, const QString& strSql);

// Runs SQL text (any number of statements) on the open connection db; a failure fails the test
// with SQLite's message.
void fncRunSql(sqlite3* db, const QString& strSql);

// The files of a database that a device keeps in write-ahead-log mode, as its backup holds them:
// the database file, and its log and shared-memory file copied while the device's connection
// still held the log.
struct LoggedDatabase
{
    QByteArray bytDatabase;
    QByteArray bytLog;
    QByteArray bytShm;
};

// Makes such a database with SQLite itself, of pages of intPageSize bytes (SQLite's default when
// 0): strSql runs and is folded into the file (a checkpoint), then each statement of clsLoggedSql
// runs as its own transaction and lives only in the log. A failure fails the test.
LoggedDatabase fncLoggedDatabase(const QString& strSql, const QStringList& clsLoggedSql,
                                 int intPageSize = 0);

// The page numbers of the pages of one kind ("leaf", "internal", "overflow") of a table of the
// database at strPath, in the order of fncTablePagesInOrder; empty when they cannot be read.
// Tests overwrite such pages to damage a database where only the later rows reach.
QList<qint64> fncTablePages(const QString& strPath, const char* pTable, const char* pKind);

// One page of a table or index: its number and how many cells (rows of a table leaf, keys of an
// index page) it holds.
struct TablePage
{
    qint64 intPage = 0;
    qint64 intCells = 0;
};

// The pages of one kind of a table or index of the database at strPath, in the order of their
// keys (a table's leaves in ROWID order, an index's in the order of its keys), as SQLite's own
// page statistics give them; empty when they cannot be read. The cells of the leaves, counted in
// this order, tell which rows (or keys) each leaf holds.
QList<TablePage> fncTablePagesInOrder(const QString& strPath, const char* pTable,
                                      const char* pKind);

// Overwrites the page intPage (numbered from 1) of the database at strPath with 0xFF bytes, so
// that SQLite finds it damaged when it reads it; a failure fails the test.
void fncDamagePage(const QString& strPath, qint64 intPage);

// A database made from SQL text (fncCreateDatabase) in a temporary folder of its own, and
// connected; a failure of either fails the test. The folder goes with the object.
class ConnectedDatabase
{
  public:
    explicit ConnectedDatabase(const QString& strSql);

    QTemporaryDir objTemp;
    QString strPath;  // the database file
    SqlDatabase objDatabase;
};
