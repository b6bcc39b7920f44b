#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

#include "database/SqlDatabase.h"
#include "platform/ReadLimits.h"
#include "support/FolderListing.h"
#include "support/ScopedEnvironment.h"
#include "support/SqlFixture.h"

namespace {

constexpr qint64 kHeaderBytes = 32;        // the log's header
constexpr qint64 kFrameBytes = 24 + 4096;  // one frame: its header and a page

void WriteBytes(const QString& strPath, const QByteArray& bytContent)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytContent), bytContent.size());
}

// The texts of the rows of table "note", in key order; "failed: <status>" when they cannot be
// read.
QStringList Notes(SqlDatabase& database)
{
    if (!database.Connect()) {
        return {QStringLiteral("failed: ") + database.status().ToString()};
    }
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select body from note order by id"));
    if (!cursor.has_value()) {
        return {QStringLiteral("failed: ") + database.status().ToString()};
    }
    QStringList clsNotes;
    for (; !cursor->EndOfFile(); cursor->MoveNext()) {
        clsNotes.append(cursor->Field(QStringLiteral("body")).StringValue());
    }
    if (!cursor->status().ok()) {
        clsNotes.append(QStringLiteral("failed: ") + cursor->status().ToString());
    }
    return clsNotes;
}

const QString kTable = QStringLiteral(
    "CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT);"
    "INSERT INTO note (body) VALUES ('one'), ('two'), ('three');");

// Two transactions the file does not hold: the first fills the log's first frame, the second its
// second.
const QStringList kLogged = {QStringLiteral("INSERT INTO note (body) VALUES ('four');"),
                             QStringLiteral("INSERT INTO note (body) VALUES ('five');")};

const QStringList kFileRows = {QStringLiteral("one"), QStringLiteral("two"),
                               QStringLiteral("three")};
const QStringList kAllRows =
    kFileRows + QStringList{QStringLiteral("four"), QStringLiteral("five")};

// A database of three rows whose log holds two more, stored under names of their own (as a
// backup stores them) in a folder of their own, with a "-shm" of nonsense beside the database.
class SqlBackupFilesTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_TRUE(objTemp.isValid());
        strFolder = objTemp.path() + QStringLiteral("/backup/");
        ASSERT_TRUE(QDir().mkpath(strFolder));
        files = fncLoggedDatabase(kTable, kLogged);
        ASSERT_EQ(files.bytLog.size(), kHeaderBytes + 2 * kFrameBytes);
        WriteBytes(strFolder + QStringLiteral("stored-db"), files.bytDatabase);
        WriteBytes(strFolder + QStringLiteral("stored-db-shm"), QByteArray(32768, '\xff'));
        database.SetDatabaseFile(*FileItem::FromPath(strFolder + QStringLiteral("stored-db")));
    }

    // Sets the log at strName of the folder, written by fncMake (which may leave it out).
    void Log(const QString& strName, const std::function<void(const QString&)>& fncMake)
    {
        const QString strPath = strFolder + strName;
        fncMake(strPath);
        database.SetLogFile(FileItem::FromPath(strPath));
    }

    QTemporaryDir objTemp;
    QString strFolder;
    LoggedDatabase files;
    SqlDatabase database;
};

TEST_F(SqlBackupFilesTest, RowsOfTheLogAreReadAndNothingIsWritten)
{
    EXPECT_EQ(Notes(database), kFileRows) << "the file alone";

    Log(QStringLiteral("stored-log"),
        [this](const QString& strPath) { WriteBytes(strPath, files.bytLog); });
    const QString strBefore = fncFolderListing(strFolder);
    // SQLite's own temporary files would go here; none is needed.
    QTemporaryDir objTempFolder;
    const ScopedEnvironment objTmp("TMPDIR", QFile::encodeName(objTempFolder.path()));

    EXPECT_EQ(Notes(database), kAllRows);
    // A count, a second statement and a second connection read the same rows.
    std::optional<RecordCursor> cursor = database.SQLSelect(QStringLiteral("select * from note"));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->RecordCount(), 5);
    SqlDatabase second;
    second.SetDatabaseFile(*database.DatabaseFile());
    second.SetLogFile(database.LogFile());
    EXPECT_EQ(Notes(second), kAllRows);
    EXPECT_FALSE(database.LogFailed());
    cursor.reset();
    database.Close();
    second.Close();

    EXPECT_EQ(fncFolderListing(strFolder), strBefore) << "no byte, entry or time changed";
    EXPECT_TRUE(QDir(objTempFolder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

// The work and the longest value of a connection grow with the log as with the file.
TEST_F(SqlBackupFilesTest, LogCountsTowardsTheWorkAndTheLongestValue)
{
    const SqlDatabase::FileLimits objBefore = SqlDatabase::SetFileLimits({1, 1});
    ASSERT_TRUE(database.Connect());
    const SqlDatabase::WorkUse objAlone = database.Work();
    const qint64 intAloneLength = database.LengthLimit();
    Log(QStringLiteral("stored-log"),
        [this](const QString& strPath) { WriteBytes(strPath, files.bytLog); });
    ASSERT_TRUE(database.Connect());
    EXPECT_EQ(database.Work().intBudget,
              objAlone.intBudget + static_cast<quint64>(files.bytLog.size()));
    EXPECT_EQ(database.LengthLimit(), intAloneLength + files.bytLog.size());
    database.Close();
    SqlDatabase::SetFileLimits(objBefore);
}

TEST_F(SqlBackupFilesTest, LogThatCannotBeUsedLeavesTheFileOrSaysWhy)
{
    const QByteArray bytCut = files.bytLog.left(kHeaderBytes + kFrameBytes + 100);
    // A log whose header is that of another log: its salts, which every frame repeats, differ.
    QByteArray bytOtherSalts = files.bytLog;
    const LoggedDatabase other = fncLoggedDatabase(kTable, kLogged);
    bytOtherSalts.replace(0, kHeaderBytes, other.bytLog.left(kHeaderBytes));
    ASSERT_NE(bytOtherSalts.mid(16, 8), files.bytLog.mid(16, 8));

    struct Case
    {
        const char* pWhat;
        std::function<void(const QString&)> fncMake;
        QStringList clsExpected;
    };

    const QStringList kFour = kFileRows + QStringList{QStringLiteral("four")};
    const Case clsCases[] = {
        {"missing", [](const QString&) {}, kFileRows},
        {"empty", [](const QString& strPath) { WriteBytes(strPath, QByteArray()); }, kFileRows},
        {"shorter than its header",
         [this](const QString& strPath) { WriteBytes(strPath, files.bytLog.left(20)); }, kFileRows},
        {"cut in the middle of its second frame",
         [&bytCut](const QString& strPath) { WriteBytes(strPath, bytCut); }, kFour},
        {"salts of another log",
         [&bytOtherSalts](const QString& strPath) { WriteBytes(strPath, bytOtherSalts); },
         kFileRows},
        {"garbage", [](const QString& strPath) { WriteBytes(strPath, QByteArray(9000, 'x')); },
         kFileRows},
        {"a folder", [](const QString& strPath) { ASSERT_TRUE(QDir().mkdir(strPath)); }, kFileRows},
        {"a FIFO",
         [](const QString& strPath) {
             ASSERT_EQ(::mkfifo(QFile::encodeName(strPath).constData(), 0600), 0);
         },
         kFileRows},
        {"a link to a good log",
         [this](const QString& strPath) {
             WriteBytes(strPath + QStringLiteral(".target"), files.bytLog);
             ASSERT_TRUE(QFile::link(strPath + QStringLiteral(".target"), strPath));
         },
         kFileRows},
        {"larger than anything a device keeps",
         [](const QString& strPath) {
             QFile file(strPath);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(ReadLimits::kDatabaseLog + 1));  // sparse: no disk used
         },
         {QStringLiteral("failed: Cancelled: The write-ahead log %1 is larger than 1 GiB, far "
                         "more than a device keeps: reading the database was abandoned.")}},
    };
    int intCase = 0;
    for (const Case& entry : clsCases) {
        SCOPED_TRACE(entry.pWhat);
        const QString strName = QStringLiteral("log-%1").arg(++intCase);
        Log(strName, entry.fncMake);
        const QString strBefore = fncFolderListing(strFolder);
        QStringList clsExpected = entry.clsExpected;
        clsExpected.replaceInStrings(QStringLiteral("%1"), strFolder + strName);
        EXPECT_EQ(Notes(database), clsExpected);
        EXPECT_EQ(database.LogFailed(), clsExpected.first().startsWith(QStringLiteral("failed")));
        database.Close();
        EXPECT_EQ(fncFolderListing(strFolder), strBefore);
    }
}

// A log larger than its database, as one that a device did not fold back for a long time.
TEST_F(SqlBackupFilesTest, LogLargerThanItsDatabase)
{
    QStringList clsLogged;
    QStringList clsExpected = kFileRows;
    for (int i = 0; i < 300; ++i) {
        clsLogged.append(QStringLiteral("INSERT INTO note (body) VALUES ('%1');").arg(i));
        clsExpected.append(QString::number(i));
    }
    const LoggedDatabase large = fncLoggedDatabase(kTable, clsLogged);
    ASSERT_GT(large.bytLog.size(), 10 * large.bytDatabase.size());
    WriteBytes(strFolder + QStringLiteral("stored-db"), large.bytDatabase);
    Log(QStringLiteral("large-log"),
        [&large](const QString& strPath) { WriteBytes(strPath, large.bytLog); });
    EXPECT_EQ(Notes(database), clsExpected);
}

}  // namespace
