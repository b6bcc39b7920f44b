/*
 * Builds SQLite files for tests through SQLite's C API, lists their pages and overwrites single
 * ones. A database is written from SQL text and closed, or kept open in write-ahead-log mode while
 * its files are copied into memory. The page functions each open a read-only connection of their
 * own to a finished file. Damage bypasses SQLite and goes straight into the file, at an offset
 * worked out from the page size.
 */
#include "support/SqlFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>

Status fncCreateDatabase(const QString& strPath, const QString& strSql)
{
    // Tables of an earlier file would otherwise remain and make a CREATE TABLE in strSql fail. The
    // result is ignored because having no file to remove is the usual case.
    QFile::remove(strPath);
    sqlite3* db = nullptr;
    const QByteArray bytPath = strPath.toUtf8();
    if (sqlite3_open_v2(bytPath.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // The message belongs to the connection, so it is copied before the close. A failed open
        // can still leave a handle that has to be closed.
        const QString strError = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return Status::IoError(strPath + QStringLiteral(": ") + strError);
    }
    char* pError = nullptr;
    const int intResult = sqlite3_exec(db, strSql.toUtf8().constData(), nullptr, nullptr, &pError);
    Status status;
    if (intResult != SQLITE_OK) {
        // sqlite3_exec stops at the first failing statement; what earlier statements committed
        // stays in the file. The message is copied here because the next line frees it.
        status = Status::Damaged(QString::fromUtf8(pError != nullptr ? pError : "SQL failed"));
        sqlite3_free(pError);
    }
    sqlite3_close(db);
    return status;
}

void fncRunSql(sqlite3* db, const QString& strSql)
{
    char* pError = nullptr;
    const int intResult = sqlite3_exec(db, strSql.toUtf8().constData(), nullptr, nullptr, &pError);
    // EXPECT rather than ASSERT, so that a failure still reaches the sqlite3_free below.
    EXPECT_EQ(intResult, SQLITE_OK)
        << (pError != nullptr ? pError : "") << " in " << qPrintable(strSql);
    sqlite3_free(pError);
}

namespace {

QByteArray ReadWhole(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

LoggedDatabase fncLoggedDatabase(const QString& strSql, const QStringList& clsLoggedSql,
                                 int intPageSize)
{
    LoggedDatabase files;
    QTemporaryDir objFolder;
    const QString strPath = objFolder.path() + QStringLiteral("/device.db");
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(strPath.toUtf8().constData(), &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot create " << qPrintable(strPath);
        sqlite3_close(db);
        return files;
    }
    if (intPageSize != 0) {
        // The page size of a database is set before its first page is written, and the log mode
        // writes it.
        fncRunSql(db, QStringLiteral("PRAGMA page_size = %1;").arg(intPageSize));
    }
    // Without automatic checkpoints a long list of logged statements cannot be moved into the
    // database file midway.
    fncRunSql(db, QStringLiteral("PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"));
    fncRunSql(db, strSql);
    // TRUNCATE also cuts the log to zero bytes, so the log read below holds nothing of strSql.
    fncRunSql(db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE);"));
    for (const QString& strLogged : clsLoggedSql) {
        fncRunSql(db, strLogged);
    }
    // Read before the close: when the last connection closes, SQLite checkpoints the log and
    // deletes the -wal and -shm files.
    files.bytDatabase = ReadWhole(strPath);
    files.bytLog = ReadWhole(strPath + QStringLiteral("-wal"));
    files.bytShm = ReadWhole(strPath + QStringLiteral("-shm"));
    sqlite3_close(db);
    return files;
}

// objTemp is declared before strPath, so the folder exists when the path is built. Destruction
// runs the other way, so objDatabase goes before its folder is removed.
ConnectedDatabase::ConnectedDatabase(const QString& strSql)
    : strPath(objTemp.path() + QStringLiteral("/db"))
{
    const Status status = fncCreateDatabase(strPath, strSql);
    EXPECT_TRUE(status.ok()) << status.ToString().toStdString();
    objDatabase.SetDatabaseFile(*FileItem::FromPath(strPath));
    EXPECT_TRUE(objDatabase.Connect()) << objDatabase.status().ToString().toStdString();
}

QList<TablePage> fncTablePagesInOrder(const QString& strPath, const char* pTable, const char* pKind)
{
    QList<TablePage> clsPages;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(strPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* pStatement = nullptr;
        // The paths name each page's place in the tree with fixed-width numbers, so their order
        // is the order of the keys.
        sqlite3_prepare_v2(db,
                           "SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = ? "
                           "ORDER BY path",
                           -1, &pStatement, nullptr);
        // SQLITE_STATIC makes no copy: pTable and pKind must stay valid until the statement is
        // finalized, which happens before the return.
        sqlite3_bind_text(pStatement, 1, pTable, -1, SQLITE_STATIC);
        sqlite3_bind_text(pStatement, 2, pKind, -1, SQLITE_STATIC);
        while (sqlite3_step(pStatement) == SQLITE_ROW) {
            clsPages.append(
                {sqlite3_column_int64(pStatement, 0), sqlite3_column_int64(pStatement, 1)});
        }
        sqlite3_finalize(pStatement);
    }
    sqlite3_close(db);
    return clsPages;
}

void fncDamagePage(const QString& strPath, qint64 intPage)
{
    sqlite3* db = nullptr;
    qint64 intPageSize = 0;
    if (sqlite3_open_v2(strPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* pStatement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &pStatement, nullptr);
        if (sqlite3_step(pStatement) == SQLITE_ROW) {
            intPageSize = sqlite3_column_int64(pStatement, 0);
        }
        sqlite3_finalize(pStatement);
    }
    sqlite3_close(db);
    ASSERT_GT(intPageSize, 0) << strPath.toStdString();
    ASSERT_GT(intPage, 1) << "page 1 holds the schema";
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << strPath.toStdString();
    // Pages count from 1: with pages of 4096 bytes, page 3 starts at (3 - 1) * 4096 = 8192.
    ASSERT_TRUE(file.seek((intPage - 1) * intPageSize));
    ASSERT_EQ(file.write(QByteArray(intPageSize, '\xFF')), intPageSize);
}

QList<qint64> fncTablePages(const QString& strPath, const char* pTable, const char* pKind)
{
    QList<qint64> clsPages;
    for (const TablePage& page : fncTablePagesInOrder(strPath, pTable, pKind)) {
        clsPages.append(page.intPage);
    }
    return clsPages;
}
