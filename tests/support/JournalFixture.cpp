/*
 * Makes pairs of a database and its rollback journal by running SQL through SQLite in a temporary
 * folder, and gives them back as bytes. Other functions lay such a pair out in a new folder and
 * let SQLite open it, which shows what a correct playback yields. The last two work on journal
 * bytes alone. The commit variant hands its target to the file layer's delete hook through the
 * global pCopy, so only one such copy can be under way at a time.
 */
#include "support/JournalFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "support/SqlFixture.h"
#include "support/TestFiles.h"

namespace {

const QByteArray kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);

// A file that cannot be opened reads as empty, which the makers below report as a missing journal.
QByteArray ReadWhole(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A layer over SQLite's default one that copies a database and its journal at the moment SQLite
// removes the journal (the last step of a commit), while a copy is asked for.
struct JournalCopy
{
    QString strDatabase;
    JournaledDatabase* pFiles = nullptr;
};

sqlite3_vfs* pDefaultLayer = nullptr;
JournalCopy* pCopy = nullptr;

int CopyThenDelete(sqlite3_vfs*, const char* pName, int intSyncFolder)
{
    // Both files have to be read before the delete is passed on, because the journal is gone
    // afterwards.
    if (pCopy != nullptr && QByteArray(pName).endsWith("-journal")) {
        pCopy->pFiles->bytDatabase = ReadWhole(pCopy->strDatabase);
        pCopy->pFiles->bytJournal = ReadWhole(QString::fromUtf8(pName));
        // One copy per request: a later journal removal must not overwrite the files already
        // taken.
        pCopy = nullptr;
    }
    return pDefaultLayer->xDelete(pDefaultLayer, pName, intSyncFolder);
}

const char* CopyingLayer()
{
    // The static initialiser registers the layer once per process. If that fails the name is null,
    // SQLite opens with its default layer, nothing is copied, and the caller's check for an empty
    // journal fails the test.
    static const char* pName = [] {
        pDefaultLayer = sqlite3_vfs_find(nullptr);
        // Starting from a copy of the default layer keeps all its other methods. It is static
        // because SQLite holds on to the registered pointer, and it is not made the default, so
        // other connections do not pass through the hook.
        static sqlite3_vfs objLayer = *pDefaultLayer;
        objLayer.pNext = nullptr;
        objLayer.zName = "calvenor-test-journal-copy";
        objLayer.xDelete = CopyThenDelete;
        return sqlite3_vfs_register(&objLayer, 0) == SQLITE_OK ? objLayer.zName : nullptr;
    }();
    return pName;
}

}  // namespace

JournaledDatabase fncUnfinishedTransaction(const QString& strPragmas, const QString& strSql,
                                           const QString& strUnfinished)
{
    JournaledDatabase files;
    QTemporaryDir objFolder;
    const QString strPath = objFolder.path() + QStringLiteral("/device.db");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(strPath.toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    fncRunSql(db, strPragmas);
    fncRunSql(db, strSql);
    fncRunSql(db, QStringLiteral("BEGIN;") + strUnfinished);
    // Both files are read before the close, since closing rolls the open transaction back and
    // would undo the state wanted here.
    files.bytDatabase = ReadWhole(strPath);
    files.bytJournal = ReadWhole(strPath + QStringLiteral("-journal"));
    EXPECT_FALSE(files.bytJournal.isEmpty()) << "the transaction journaled nothing";
    sqlite3_close(db);
    return files;
}

JournaledDatabase fncJournalLeftAtCommit(const QString& strPragmas, const QString& strSql,
                                         const QString& strLast, bool blnCut)
{
    JournaledDatabase files;
    QTemporaryDir objFolder;
    const QString strPath = objFolder.path() + QStringLiteral("/device.db");
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(strPath.toUtf8().constData(), &db,
                              SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, CopyingLayer()),
              SQLITE_OK);
    fncRunSql(db, strPragmas);
    fncRunSql(db, strSql);
    JournalCopy objCopy{strPath, &files};
    // Set only after strSql has run, because its own commits may remove journals too and would use
    // up the request.
    pCopy = &objCopy;
    fncRunSql(db, QStringLiteral("BEGIN;") + strLast + QStringLiteral(";COMMIT;"));
    // objCopy is a local, so the pointer must not outlive this call even when no journal was
    // removed.
    pCopy = nullptr;
    EXPECT_FALSE(files.bytJournal.isEmpty()) << "the commit removed no journal";
    if (blnCut) {
        files.bytDatabase = ReadWhole(strPath);
    }
    sqlite3_close(db);
    return files;
}

QStringList fncSqliteRows(const JournaledDatabase& files, const QString& strQuery,
                          const QByteArray& bytLog)
{
    QTemporaryDir objFolder;
    const QString strPath = objFolder.path() + QStringLiteral("/x.db");
    TestFiles::Write(strPath, files.bytDatabase);
    TestFiles::Write(strPath + QStringLiteral("-journal"), files.bytJournal);
    if (!bytLog.isEmpty()) {
        TestFiles::Write(strPath + QStringLiteral("-wal"), bytLog);
    }
    sqlite3* db = nullptr;
    QStringList clsRows;
    sqlite3_stmt* pStatement = nullptr;
    int intResult =
        sqlite3_open_v2(strPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (intResult == SQLITE_OK) {
        intResult = sqlite3_prepare_v2(db, strQuery.toUtf8().constData(), -1, &pStatement, nullptr);
    }
    // A successful prepare enters the loop and each row keeps it going. A failed open or prepare
    // skips it and leads to "failed" below, and an error halfway leaves the rows read so far with
    // "failed" after them.
    while (intResult == SQLITE_OK || intResult == SQLITE_ROW) {
        intResult = sqlite3_step(pStatement);
        if (intResult == SQLITE_ROW) {
            QStringList clsValues;
            for (int i = 0; i < sqlite3_column_count(pStatement); ++i) {
                // A NULL value has no text and becomes an empty string, so it looks the same as
                // empty text.
                clsValues.append(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(pStatement, i))));
            }
            clsRows.append(clsValues.join(u'|'));
        }
    }
    if (intResult != SQLITE_DONE) {
        clsRows.append(QStringLiteral("failed"));
    }
    sqlite3_finalize(pStatement);
    sqlite3_close(db);
    return clsRows;
}

QByteArray fncRolledBackBySqlite(const JournaledDatabase& files)
{
    QTemporaryDir objFolder;
    const QString strPath = objFolder.path() + QStringLiteral("/x.db");
    TestFiles::Write(strPath, files.bytDatabase);
    TestFiles::Write(strPath + QStringLiteral("-journal"), files.bytJournal);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(strPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    // Opening alone does not read the database; this first query does, and so sets off the
    // playback.
    fncRunSql(db, QStringLiteral("SELECT count(*) FROM sqlite_master;"));
    sqlite3_close(db);
    EXPECT_FALSE(QFile::exists(strPath + QStringLiteral("-journal"))) << "no playback";
    return ReadWhole(strPath);
}

QByteArray fncWithSuperJournal(const QByteArray& bytJournal, const QByteArray& bytName)
{
    const quint32 intPageSize = qFromBigEndian<quint32>(bytJournal.constData() + 24);
    QByteArray bytLockPage(4, '\0');
    // The lock page is the one holding byte 0x40000000: for pages of 4096 bytes, 262144 + 1 =
    // 262145. A page size of 0 gives page 0 and avoids the division.
    qToBigEndian(intPageSize != 0 ? 0x40000000 / intPageSize + 1 : 0, bytLockPage.data());
    quint32 intSum = 0;
    for (const char chrByte : bytName) {
        // Going through qint8 makes the sum independent of whether char is signed: byte 0xE9
        // counts as -23, and the total wraps modulo 2^32.
        intSum += static_cast<quint32>(static_cast<qint32>(static_cast<qint8>(chrByte)));
    }
    QByteArray bytNumbers(8, '\0');
    qToBigEndian(static_cast<quint32>(bytName.size()), bytNumbers.data());
    qToBigEndian(intSum, bytNumbers.data() + 4);
    return bytJournal + bytLockPage + bytName + bytNumbers + kJournalMagic;
}

QList<qint64> fncJournalHeaders(const QByteArray& bytJournal)
{
    QList<qint64> clsHeaders;
    // The fixed header fields end at byte 28, so anything shorter has no sector size to go by.
    if (!bytJournal.startsWith(kJournalMagic) || bytJournal.size() < 28) {
        return clsHeaders;
    }
    const qint64 intSector = qFromBigEndian<quint32>(bytJournal.constData() + 20);
    // A sector size of 0 would never advance, so it ends the loop at once. With 512, offsets 0,
    // 512, 1024 and so on are tried, and those without the magic number are passed over as page
    // records.
    for (qint64 intAt = 0; intSector > 0 && intAt + 28 <= bytJournal.size(); intAt += intSector) {
        if (bytJournal.mid(intAt, kJournalMagic.size()) == kJournalMagic) {
            clsHeaders.append(intAt);
        }
    }
    return clsHeaders;
}
