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
