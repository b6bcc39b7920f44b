#include "support/SqlFixture.h"

#include <sqlite3.h>

#include <QFile>

Status fncCreateDatabase(const QString& strPath, const QString& strSql)
{
    QFile::remove(strPath);
    sqlite3* db = nullptr;
    const QByteArray bytPath = strPath.toUtf8();
    if (sqlite3_open_v2(bytPath.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        const QString strError = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return Status::IoError(strPath + QStringLiteral(": ") + strError);
    }
    char* pError = nullptr;
    const int intResult = sqlite3_exec(db, strSql.toUtf8().constData(), nullptr, nullptr, &pError);
    Status status;
    if (intResult != SQLITE_OK) {
        status = Status::Damaged(QString::fromUtf8(pError != nullptr ? pError : "SQL failed"));
        sqlite3_free(pError);
    }
    sqlite3_close(db);
    return status;
}

QList<qint64> fncTablePages(const QString& strPath, const char* pTable, const char* pKind)
{
    QList<qint64> clsPages;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(strPath.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* pStatement = nullptr;
        sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ?", -1,
                           &pStatement, nullptr);
        sqlite3_bind_text(pStatement, 1, pTable, -1, SQLITE_STATIC);
        sqlite3_bind_text(pStatement, 2, pKind, -1, SQLITE_STATIC);
        while (sqlite3_step(pStatement) == SQLITE_ROW) {
            clsPages.append(sqlite3_column_int64(pStatement, 0));
        }
        sqlite3_finalize(pStatement);
    }
    sqlite3_close(db);
    return clsPages;
}
