// A database read together with the hot rollback journal that a transaction under way left beside
// it. Every journal is made by SQLite itself, and every reading is checked against SQLite's own
// reading of a copy of the files laid side by side, which plays the journal back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "database/SqlDatabase.h"
#include "platform/ReadLimits.h"
#include "support/FolderListing.h"
#include "support/JournalFixture.h"
#include "support/StoredBlocks.h"

namespace {

const QString kPragmas = QStringLiteral(
    "PRAGMA page_size = 1024; PRAGMA journal_mode = DELETE; PRAGMA cache_size = 10;");

// 2,000 rows over some 250 pages of 1,024 bytes.
const QString kRows = QStringLiteral(
    "CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
    "  INSERT INTO t (v) SELECT printf('committed %d %.80c', i, 'c') FROM n;");

const QString kUpdate =
    QStringLiteral("UPDATE t SET v = printf('uncommitted %d %.80c', id, 'u') WHERE id <= 600;");
const QString kUpdateAll =
    QStringLiteral("UPDATE t SET v = printf('uncommitted %d %.80c', id, 'u');");
const QString kInsert =
    QStringLiteral("INSERT INTO t (v) SELECT printf('uncommitted %d %.300c', id, 'i') FROM t;");

const QString kQuery = QStringLiteral("SELECT id, v FROM t ORDER BY id");

void WriteBytes(const QString& strPath, const QByteArray& bytContent)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << qPrintable(strPath);
    ASSERT_EQ(file.write(bytContent), bytContent.size());
}

quint32 Field(const QByteArray& bytJournal, qint64 intAt)
{
    return qFromBigEndian<quint32>(bytJournal.constData() + intAt);
}

QByteArray WithField(QByteArray bytJournal, qint64 intAt, quint32 intValue)
{
    qToBigEndian(intValue, bytJournal.data() + intAt);
    return bytJournal;
}

// The journal's sector size and page size, as its first header gives them.
qint64 SectorSize(const QByteArray& bytJournal)
{
    return Field(bytJournal, 20);
}

qint64 PageSize(const QByteArray& bytJournal)
{
    return Field(bytJournal, 24);
}

// Where record intRecord (from 0) of the first segment begins.
qint64 RecordAt(const QByteArray& bytJournal, qint64 intRecord)
{
    return SectorSize(bytJournal) + intRecord * (PageSize(bytJournal) + 8);
}

// The rows of kQuery as SqlDatabase reads them, in the form fncSqliteRows gives.
QStringList Rows(SqlDatabase& database)
{
    QStringList clsRows;
    if (!database.Connect()) {
        return {QStringLiteral("failed")};
    }
    std::optional<RecordCursor> cursor = database.SQLSelect(kQuery);
    if (!cursor.has_value()) {
        return {QStringLiteral("failed")};
    }
    for (; !cursor->EndOfFile(); cursor->MoveNext()) {
        clsRows.append(cursor->StringAt(0) + u'|' + cursor->StringAt(1));
    }
    if (!cursor->status().ok()) {
        clsRows.append(QStringLiteral("failed"));
    }
    return clsRows;
}

// The number of rows whose value is one the transaction wrote.
qsizetype Uncommitted(const QStringList& clsRows)
{
    return clsRows.filter(QStringLiteral("|uncommitted")).size();
}

// A folder standing for a backup, which holds a database and its journal under names of their
// own.
class RollbackJournalTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(objTemp.isValid());
        strFolder = objTemp.path() + QStringLiteral("/backup/");
        ASSERT_TRUE(QDir().mkpath(strFolder));
    }

    // Stores the files as "stored-db" and "stored-journal" and names them to database.
    void Store(const JournaledDatabase& files, const QList<QByteArray>& clsSuperJournals = {})
    {
        WriteBytes(strFolder + QStringLiteral("stored-db"), files.bytDatabase);
        WriteBytes(strFolder + QStringLiteral("stored-journal"), files.bytJournal);
        database.SetDatabaseFile(*FileItem::FromPath(strFolder + QStringLiteral("stored-db")));
        database.SetJournalFile(FileItem::FromPath(strFolder + QStringLiteral("stored-journal")),
                                clsSuperJournals);
    }

    QTemporaryDir objTemp;
    QString strFolder;
    SqlDatabase database;
};

// Each journal is read as SQLite reads it, whether SQLite plays it back, stops part way or does
// not play it back at all; the backup stays as it was.
TEST_F(RollbackJournalTest, JournalIsPlayedBackAsSqlitePlaysItBack)
{
    const JournaledDatabase update = fncUnfinishedTransaction(kPragmas, kRows, kUpdate);
    const QByteArray& bytJournal = update.bytJournal;
    ASSERT_EQ(SectorSize(bytJournal), 512);
    ASSERT_EQ(PageSize(bytJournal), 1024);
    ASSERT_GE(Field(bytJournal, 8), 4u) << "records of the first segment";
    const JournaledDatabase updateAll = fncUnfinishedTransaction(kPragmas, kRows, kUpdateAll);
    ASSERT_GE(fncJournalHeaders(updateAll.bytJournal).size(), 3);
    const JournaledDatabase unsynced = fncUnfinishedTransaction(
        kPragmas + QStringLiteral("PRAGMA synchronous = OFF;"), kRows, kUpdateAll);
    ASSERT_EQ(Field(unsynced.bytJournal, 8), 0xFFFFFFFF);
    const JournaledDatabase grown = fncUnfinishedTransaction(kPragmas, kRows, kInsert);
    ASSERT_GT(grown.bytDatabase.size(), 1024 * Field(grown.bytJournal, 16))
        << "the file holds pages past its size before the transaction";
    const JournaledDatabase grownAtCommit = fncJournalLeftAtCommit(kPragmas, kRows, kInsert);
    const JournaledDatabase shrunk =
        fncJournalLeftAtCommit(kPragmas + QStringLiteral("PRAGMA auto_vacuum = FULL;"), kRows,
                               QStringLiteral("DELETE FROM t WHERE id > 100"), true);
    ASSERT_LT(shrunk.bytDatabase.size(), 1024 * Field(shrunk.bytJournal, 16))
        << "the file is shorter than before the transaction";

    // A super-journal named by a path that exists where SQLite reads the copy, and by one that
    // does not.
    const QString strThere = objTemp.path() + QStringLiteral("/Library/Data/x.db-mj0A1B2C3D9E");
    ASSERT_TRUE(QDir().mkpath(objTemp.path() + QStringLiteral("/Library/Data")));
    WriteBytes(strThere, "x.db-journal");
    const QString strGone = objTemp.path() + QStringLiteral("/Library/Data/x.db-mj00000000");

    const qint64 intRecordBytes = PageSize(bytJournal) + 8;
    const qint64 intThird = RecordAt(bytJournal, 2);

    const struct
    {
        const char* pWhat;
        JournaledDatabase files;
        bool blnPlayedBack;  // whether SQLite's rows differ from those of the file alone
        QList<QByteArray> clsSuperJournals = {};
    } kCases[] = {
        {"an UPDATE under way", update, true},
        {"an UPDATE that spilled into the file several times", updateAll, true},
        {"written without syncing: as many records as the journal holds", unsynced, true},
        {"INSERTs that grew the file", grown, true},
        {"INSERTs committed but for the journal's removal", grownAtCommit, true},
        {"a DELETE that cut the file, committed but for the journal's removal", shrunk, true},
        {"an empty journal", {update.bytDatabase, QByteArray()}, false},
        {"a first byte of 0", {update.bytDatabase, QByteArray(1, '\0') + bytJournal.mid(1)}, false},
        {"a zeroed header", {update.bytDatabase, QByteArray(28, '\0') + bytJournal.mid(28)}, false},
        {"shorter than its first sector", {grown.bytDatabase, grown.bytJournal.left(511)}, false},
        {"a page size of 0, which stands for the database's own",
         {update.bytDatabase, WithField(bytJournal, 24, 0)},
         true},
        {"a page size that is no power of two",
         {update.bytDatabase, WithField(bytJournal, 24, 1000)},
         false},
        {"a sector size that is no power of two",
         {update.bytDatabase, WithField(bytJournal, 20, 100)},
         false},
        {"a sector size below 32", {update.bytDatabase, WithField(bytJournal, 20, 16)}, false},
        {"cut in the middle of its third record",
         {update.bytDatabase, bytJournal.left(intThird + intRecordBytes / 2)},
         true},
        {"a third record whose checksum fails",
         {update.bytDatabase, WithField(bytJournal, intThird + intRecordBytes - 4,
                                        Field(bytJournal, intThird + intRecordBytes - 4) + 1)},
         true},
        {"a third record of page 0",
         {update.bytDatabase, WithField(bytJournal, intThird, 0)},
         true},
        {"a second record of a page past the size before the transaction",
         {update.bytDatabase,
          WithField(bytJournal, RecordAt(bytJournal, 1), Field(bytJournal, 16) + 7)},
         true},
        {"a second header that is not one",
         {updateAll.bytDatabase,
          WithField(updateAll.bytJournal, fncJournalHeaders(updateAll.bytJournal).at(1), 0)},
         true},
        {"a super-journal that is not there",
         {update.bytDatabase, fncWithSuperJournal(bytJournal, strGone.toUtf8())},
         false,
         {QByteArrayLiteral("Library/Data/x.db-mj0A1B2C3D9E")}},
        {"a super-journal that is there",
         {update.bytDatabase, fncWithSuperJournal(bytJournal, strThere.toUtf8())},
         true,
         {QByteArrayLiteral("Library/Data/x.db-mj0A1B2C3D9E")}},
        {"a super-journal name whose checksum fails",
         {update.bytDatabase,
          fncWithSuperJournal(bytJournal, strGone.toUtf8()).chopped(9) + 'X' + bytJournal.left(8)},
         true},
        {"a super-journal name of 513 bytes",
         {update.bytDatabase,
          fncWithSuperJournal(bytJournal,
                              strGone.toUtf8() + QByteArray(513 - strGone.size(), 'n'))},
         true},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pWhat);
        const QStringList clsExpected = fncSqliteRows(test.files, kQuery);
        const QStringList clsAlone = fncSqliteRows({test.files.bytDatabase, QByteArray()}, kQuery);
        ASSERT_EQ(clsExpected != clsAlone, test.blnPlayedBack) << "the case is what it says";
        Store(test.files, test.clsSuperJournals);
        const QString strBefore = fncFolderListing(strFolder);

        EXPECT_EQ(Rows(database), clsExpected);
        EXPECT_FALSE(database.JournalFailed());
        database.Close();
        EXPECT_EQ(fncFolderListing(strFolder), strBefore) << "no byte, entry or time changed";
    }
}

// Only a journal that is a regular file of its own is played back: one that is no regular file is
// never opened nor followed, and the database is read alone, at once.
TEST_F(RollbackJournalTest, OnlyARegularFileOfItsOwnIsPlayedBack)
{
    const JournaledDatabase update = fncUnfinishedTransaction(kPragmas, kRows, kUpdate);
    const QStringList clsRolledBack = fncSqliteRows(update, kQuery);
    const QStringList clsAlone = fncSqliteRows({update.bytDatabase, QByteArray()}, kQuery);
    ASSERT_EQ(Uncommitted(clsRolledBack), 0);
    ASSERT_GT(Uncommitted(clsAlone), 0);

    const struct
    {
        const char* pWhat;
        std::function<void(const QString&)> fncMake;
        const QStringList& clsExpected;
    } kCases[] = {
        {"a regular file",
         [&update](const QString& strPath) { WriteBytes(strPath, update.bytJournal); },
         clsRolledBack},
        {"a folder", [](const QString& strPath) { ASSERT_TRUE(QDir().mkdir(strPath)); }, clsAlone},
        {"a FIFO",
         [](const QString& strPath) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(strPath).constData(), 0600), 0);
         },
         clsAlone},
        {"a link to the journal",
         [&update](const QString& strPath) {
             WriteBytes(strPath + QStringLiteral(".target"), update.bytJournal);
             ASSERT_TRUE(QFile::link(strPath + QStringLiteral(".target"), strPath));
         },
         clsAlone},
        {"missing", [](const QString&) {}, clsAlone},
    };

    WriteBytes(strFolder + QStringLiteral("stored-db"), update.bytDatabase);
    database.SetDatabaseFile(*FileItem::FromPath(strFolder + QStringLiteral("stored-db")));
    int intCase = 0;
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pWhat);
        const QString strJournal = strFolder + QStringLiteral("journal-%1").arg(++intCase);
        test.fncMake(strJournal);
        database.SetJournalFile(FileItem::FromPath(strJournal));
        const QString strBefore = fncFolderListing(strFolder);

        EXPECT_EQ(Rows(database), test.clsExpected);
        EXPECT_FALSE(database.JournalFailed());
        database.Close();
        EXPECT_EQ(fncFolderListing(strFolder), strBefore);
    }
}

// A journal that cannot be put to use leaves the rows unknown: nothing is read, and the failure
// says why.
TEST_F(RollbackJournalTest, JournalThatCannotBeUsedFailsTheConnection)
{
    Store(fncUnfinishedTransaction(kPragmas, kRows, kUpdate));
    const QString strJournal = strFolder + QStringLiteral("stored-journal");
    ASSERT_EQ(
        ::truncate(QFile::encodeName(strJournal).constData(), ReadLimits::kDatabaseJournal + 1), 0);
    const QString strBefore = fncFolderListing(strFolder);

    EXPECT_EQ(Rows(database), QStringList{QStringLiteral("failed")});
    EXPECT_TRUE(database.JournalFailed());
    EXPECT_EQ(database.status().ToString(),
              QStringLiteral("Cancelled: The rollback journal ") + strJournal +
                  QStringLiteral(" is larger than 1 GiB, far more than a device keeps: reading "
                                 "the database was abandoned."));
    EXPECT_EQ(fncFolderListing(strFolder), strBefore);
}

// The work and the longest value of a connection are those of the file as SQLite reads it once
// rolled back: no longer than the file before the transaction, the pages the journal gives back
// held whole in place of the file's, and the file's data elsewhere as it holds it.
TEST_F(RollbackJournalTest, RolledBackFileIsMeasuredAsItIsRead)
{
    const SqlDatabase::FileLimits objBefore = SqlDatabase::SetFileLimits({1, 1});
    {
        SCOPED_TRACE("a file grown past its size before the transaction");
        const JournaledDatabase grown = fncUnfinishedTransaction(kPragmas, kRows, kInsert);
        const auto intRolledBack = static_cast<qint64>(fncRolledBackBySqlite(grown).size());
        ASSERT_GT(grown.bytDatabase.size(), intRolledBack);
        Store(grown);

        ASSERT_TRUE(database.Connect());
        EXPECT_EQ(database.LengthLimit(), intRolledBack);
        EXPECT_EQ(database.Work().intBudget, static_cast<quint64>(intRolledBack));
        database.Close();
    }
    {
        SCOPED_TRACE("a sparse copy: the pages the journal gives back, and the last page, holes");
        constexpr qint64 kPage = 4096;
        const JournaledDatabase update = fncUnfinishedTransaction(
            QStringLiteral("PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE;"
                           "PRAGMA cache_size = 4;"),
            kRows, kUpdate);
        const QByteArray bytRolledBack = fncRolledBackBySqlite(update);
        const qint64 intEnd = bytRolledBack.size();
        // The pages that differ from those SQLite rolls back come from the journal. The last
        // page before the end holds the last rows, which the transaction did not touch; the
        // pages past the end, which the transaction added, are not read.
        QByteArray bytSparse = update.bytDatabase;
        ASSERT_GE(bytSparse.size(), intEnd);
        qint64 intFromJournal = 0;
        for (qint64 intAt = 0; intAt < intEnd; intAt += kPage) {
            if (bytSparse.mid(intAt, kPage) != bytRolledBack.mid(intAt, kPage)) {
                bytSparse.replace(intAt, kPage, QByteArray(kPage, '\0'));
                ++intFromJournal;
            }
        }
        ASSERT_GE(intFromJournal, 2);
        ASSERT_EQ(bytSparse.mid(intEnd - kPage, kPage), bytRolledBack.mid(intEnd - kPage, kPage));
        bytSparse.replace(intEnd - kPage, kPage, QByteArray(kPage, '\0'));
        Store({bytSparse, update.bytJournal});
        if (fncPunchZeroBlocks(strFolder + QStringLiteral("stored-db")) !=
            (intFromJournal + 1) * kPage) {
            GTEST_SKIP() << "the file system makes no holes";
        }

        ASSERT_TRUE(database.Connect());
        EXPECT_EQ(database.LengthLimit(), intEnd);
        EXPECT_EQ(database.Work().intBudget, static_cast<quint64>(intEnd - kPage));
        database.Close();
    }
    SqlDatabase::SetFileLimits(objBefore);
}

}  // namespace
