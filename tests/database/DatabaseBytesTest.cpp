// What the files of a database really hold: sparse stretches, bytes past the pages the header
// counts and log frames SQLite does not apply count nothing, and a page or frame that holds any
// data counts whole. Every log case is checked against SQLite itself: the frames counted are
// exactly those whose rows SQLite reads.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>

#include "database/DatabaseBytes.h"
#include "database/SqlDatabase.h"
#include "support/SqlFixture.h"
#include "support/StoredBlocks.h"

namespace {

constexpr qint64 kHeaderBytes = 32;        // a log's header
constexpr qint64 kFrameBytes = 24 + 4096;  // one frame of a log: its header and a page
constexpr qint64 kGiB = qint64{1} << 30;
constexpr qint64 kKiB = 1024;
constexpr qint64 kBlock = 4096;  // a block of the file system, and what a sparse copy punches

// A file of the folder, written with bytContent, then made intLength long by ftruncate (when
// given), which leaves the bytes past the content as a hole.
class Files
{
  public:
    QString Write(const QString& strName, const QByteArray& bytContent,
                  std::optional<qint64> intLength = std::nullopt)
    {
        const QString strPath = objFolder.path() + u'/' + strName;
        QFile file(strPath);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(file.write(bytContent), bytContent.size());
        file.close();
        if (intLength.has_value()) {
            EXPECT_EQ(::truncate(QFile::encodeName(strPath).constData(), *intLength), 0);
        }
        return strPath;
    }

    // Writes bytContent at intOffset of the file at strPath, which grows to hold it.
    static void WriteAt(const QString& strPath, qint64 intOffset, const QByteArray& bytContent)
    {
        const int intDescriptor = ::open(QFile::encodeName(strPath).constData(), O_WRONLY);
        ASSERT_GE(intDescriptor, 0);
        EXPECT_EQ(::pwrite(intDescriptor, bytContent.constData(),
                           static_cast<size_t>(bytContent.size()), static_cast<off_t>(intOffset)),
                  bytContent.size());
        ::close(intDescriptor);
    }

  private:
    QTemporaryDir objFolder;
};

// The first block of a database file: a header that gives intStoredSize as its page size (1
// stands for 65536) and counts intPages pages, a count SQLite takes only when blnCountValid (else
// the change counter differs from the one the count was written with), then bytes that are not
// zeros.
QByteArray DatabaseBlock(quint16 intStoredSize, quint32 intPages, bool blnCountValid)
{
    QByteArray bytBlock(kBlock, 'p');
    bytBlock.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    qToBigEndian<quint16>(intStoredSize, bytBlock.data() + 16);
    bytBlock[18] = 1;
    bytBlock[19] = 1;
    bytBlock[20] = 0;
    qToBigEndian<quint32>(7, bytBlock.data() + 24);
    qToBigEndian<quint32>(intPages, bytBlock.data() + 28);
    qToBigEndian<quint32>(blnCountValid ? 7 : 8, bytBlock.data() + 92);
    return bytBlock;
}

// fncBytes applied to the file at strPath, opened read-only; -1 (or both -1) when it cannot be
// opened.
template <typename Bytes>
Bytes Measure(const QString& strPath, const std::function<Bytes(int)>& fncBytes)
{
    const int intDescriptor = ::open(QFile::encodeName(strPath).constData(), O_RDONLY);
    if (intDescriptor < 0) {
        if constexpr (std::is_same_v<Bytes, ReadBytes>) {
            return {-1, -1};
        } else {
            return -1;
        }
    }
    const Bytes objBytes = fncBytes(intDescriptor);
    ::close(intDescriptor);
    return objBytes;
}

// How many rows of table "note" SQLite reads from the database at strDatabase with the log at
// strLog; -1 when it cannot.
qint64 RowsRead(const QString& strDatabase, const QString& strLog)
{
    SqlDatabase database;
    database.SetDatabaseFile(*FileItem::FromPath(strDatabase));
    database.SetLogFile(FileItem::FromPath(strLog));
    if (!database.Connect()) {
        return -1;
    }
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select count(*) from note"));
    return cursor.has_value() ? cursor->IntegerAt(0) : -1;
}

TEST(DatabaseBytes, HeldBytesLeaveTheHolesOut)
{
    Files files;
    const QByteArray bytData(65536, 'x');

    const struct
    {
        const char* pCase;
        QString strPath;
        qint64 intEnd;
        qint64 intHeld;
    } kCases[] = {
        {"dense", files.Write(QStringLiteral("dense"), bytData), kGiB, 65536},
        {"dense, the first half", files.Write(QStringLiteral("half"), bytData), 32768, 32768},
        {"1 GiB of nothing", files.Write(QStringLiteral("sparse"), QByteArray(), kGiB), kGiB, 0},
        {"64 KiB, then a hole to 1 GiB", files.Write(QStringLiteral("tail-hole"), bytData, kGiB),
         kGiB, 65536},
        {"nothing asked for", files.Write(QStringLiteral("none"), bytData), 0, 0},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        EXPECT_EQ(Measure<qint64>(test.strPath,
                                  [&test](int intDescriptor) {
                                      return fncHeldBytes(intDescriptor, test.intEnd);
                                  }),
                  test.intHeld);
    }
}

// A database file counts the pages its header counts, as far as it holds them.
TEST(DatabaseBytes, DatabaseFileCountsThePagesOfItsHeader)
{
    Files files;
    QTemporaryDir temp;
    const QString strMade = temp.path() + QStringLiteral("/made.db");
    ASSERT_TRUE(
        fncCreateDatabase(strMade, QStringLiteral("CREATE TABLE note (id INTEGER PRIMARY KEY, "
                                                  "body TEXT); INSERT INTO note (body) VALUES "
                                                  "(printf('%.200000c', 'y'));"))
            .ok());
    QFile made(strMade);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytDatabase = made.readAll();
    ASSERT_GT(bytDatabase.size(), 200000);
    ASSERT_EQ(bytDatabase.size() % 4096, 0);
    // The same file as one of SQLite before 3.7.0, whose header keeps no valid page count: the
    // change counter differs from the version the count was written by.
    QByteArray bytOld = bytDatabase;
    bytOld[95] = static_cast<char>(bytOld[95] ^ 0x5a);

    const qint64 intSize = bytDatabase.size();

    // SQLite reads the pages the header counts, as far as the file goes, holes included; the
    // file holds what is not a hole.
    const struct
    {
        const char* pCase;
        QString strPath;
        qint64 intRead;
        qint64 intHeld;
    } kCases[] = {
        {"as written", files.Write(QStringLiteral("db"), bytDatabase), intSize, intSize},
        {"padded to 1 GiB by a seek", files.Write(QStringLiteral("padded"), bytDatabase, kGiB),
         intSize, intSize},
        {"followed by 1 MB of bytes it does not count",
         files.Write(QStringLiteral("trailing"), bytDatabase + QByteArray(1000000, 'z')), intSize,
         intSize},
        {"cut short of its pages",
         files.Write(QStringLiteral("cut"), bytDatabase.left(intSize / 2)), intSize / 2,
         intSize / 2},
        {"no valid count, trailing bytes count",
         files.Write(QStringLiteral("old"), bytOld + QByteArray(1 << 20, 'z')), intSize + (1 << 20),
         intSize + (1 << 20)},
        {"no valid count, padded by a seek: all of it is read",
         files.Write(QStringLiteral("old-padded"), bytOld, kGiB), kGiB, intSize},
        {"no database: all of it is read",
         files.Write(QStringLiteral("text"), QByteArray(65536, 't'), kGiB), kGiB, 65536},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        const ReadBytes objBytes = Measure<ReadBytes>(test.strPath, fncDatabaseFileBytes);
        EXPECT_EQ(objBytes.intRead, test.intRead);
        EXPECT_EQ(objBytes.intHeld, test.intHeld);
    }
}

// The pages of a database file count whole for the longest value when the file holds any byte of
// them as data, and not at all when they are holes; one page more stands for the last page of a
// value, and no more than SQLite reads counts. The files are made block by block: the numbers
// expected follow from where their data lie.
TEST(DatabaseBytes, PagesThatHoldDataCountWhole)
{
    Files files;
    const QByteArray bytData(kBlock, 'd');
    const qint64 k64K = 64 * kKiB;

    // A file of intLength bytes whose data are bytFirst at its start and bytData at each offset
    // of clsBlocks (a cut block at the end of the file when it ends inside it); the rest holes.
    const auto fncShape = [&files, &bytData](const QString& strName, const QByteArray& bytFirst,
                                             const QList<qint64>& clsBlocks, qint64 intLength) {
        const QString strPath = files.Write(strName, bytFirst, intLength);
        for (const qint64 intAt : clsBlocks) {
            Files::WriteAt(strPath, intAt, bytData.left(std::min(kBlock, intLength - intAt)));
        }
        return strPath;
    };
    QList<qint64> clsDense;
    QList<qint64> clsFirstOfPages;
    QList<qint64> clsEverySixteenth;
    for (qint64 i = 1; i < 16; ++i) {
        clsDense.append(i * kBlock);
        clsFirstOfPages.append(i * k64K);
    }
    clsFirstOfPages.removeLast();
    // A page that holds two stretches of data counts once.
    clsFirstOfPages.append(5 * k64K + 8 * kBlock);
    for (qint64 i = 1; i < 1024; ++i) {
        clsEverySixteenth.append(i * 16 * k64K);
    }

    const struct
    {
        const char* pCase;
        QString strPath;
        qint64 intRead;
        qint64 intHeld;
        qint64 intPaged;
        qint64 intPageSize;
        qint64 intLongest;  // the file alone
    } kCases[] = {
        {"dense, pages of 4 KiB",
         fncShape(QStringLiteral("dense"), DatabaseBlock(4096, 16, true), clsDense, 16 * kBlock),
         16 * kBlock, 16 * kBlock, 16 * kBlock, 4096, 16 * kBlock},
        // A sparse copy of a value of zeros: each of its overflow pages keeps the number of the
        // next in its first block (one page holds one more block of other bytes), its last page
        // is all zeros.
        {"sparse copy, pages of 64 KiB",
         fncShape(QStringLiteral("sparse-64k"), DatabaseBlock(1, 16, true), clsFirstOfPages,
                  16 * k64K),
         16 * k64K, 16 * kBlock, 15 * k64K, 65536, 16 * k64K},
        {"sparse copy, pages of 1 KiB: blocks 0, 1, 3 and 10 of 16",
         fncShape(QStringLiteral("sparse-1k"), DatabaseBlock(1024, 64, true),
                  {kBlock, 3 * kBlock, 10 * kBlock}, 64 * kKiB),
         64 * kKiB, 4 * kBlock, 16 * kKiB, 1024, 17 * kKiB},
        {"one page padded to 1 GiB by a seek, no valid count",
         fncShape(QStringLiteral("padded"), DatabaseBlock(4096, 1, false), {}, kGiB), kGiB, kBlock,
         kBlock, 4096, 2 * kBlock},
        {"the same padded to 2 GiB",
         fncShape(QStringLiteral("padded-2g"), DatabaseBlock(4096, 1, false), {}, 2 * kGiB),
         2 * kGiB, kBlock, kBlock, 4096, 2 * kBlock},
        {"padded to 1 GiB, a valid count of all of it",
         fncShape(QStringLiteral("padded-counted"), DatabaseBlock(4096, kGiB / 4096, true), {},
                  kGiB),
         kGiB, kBlock, kBlock, 4096, 2 * kBlock},
        {"padded to 1 GiB, a valid count of its one page",
         fncShape(QStringLiteral("padded-one"), DatabaseBlock(4096, 1, true), {}, kGiB), kBlock,
         kBlock, kBlock, 4096, kBlock},
        // A hostile file: a block of data in each 16th page of 64 KiB lends 16 times its data,
        // and no more.
        {"pages of 64 KiB, one block of data in every 16th",
         fncShape(QStringLiteral("every-16th"), DatabaseBlock(1, 0, false), clsEverySixteenth,
                  kGiB),
         kGiB, 1024 * kBlock, 1024 * k64K, 65536, 1025 * k64K},
        {"no valid count, its last page cut to 100 bytes of data",
         fncShape(QStringLiteral("cut"), DatabaseBlock(4096, 1, false), {3 * kBlock},
                  3 * kBlock + 100),
         3 * kBlock + 100, kBlock + 100, kBlock + 100, 4096, 2 * kBlock + 100},
        // SQLite reads no database of these: every byte of data counts on its own.
        {"no database",
         fncShape(QStringLiteral("text"), QByteArray(kBlock, 't'), {512 * kKiB}, 1024 * kKiB),
         1024 * kKiB, 2 * kBlock, 2 * kBlock, 0, 2 * kBlock},
        {"a page size of 3000",
         fncShape(QStringLiteral("odd-size"), DatabaseBlock(3000, 300, true), {512 * kKiB},
                  1024 * kKiB),
         1024 * kKiB, 2 * kBlock, 2 * kBlock, 0, 2 * kBlock},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        const ReadBytes objBytes = Measure<ReadBytes>(test.strPath, fncDatabaseFileBytes);
        EXPECT_EQ(objBytes.intRead, test.intRead);
        EXPECT_EQ(objBytes.intHeld, test.intHeld);
        EXPECT_EQ(objBytes.intPaged, test.intPaged);
        EXPECT_EQ(objBytes.intPageSize, test.intPageSize);
        EXPECT_EQ(fncLongestValue(objBytes, ReadBytes{}), test.intLongest);
    }
}

// A sparse copy keeps the zeros of a stored value as holes: SQLite still reads every page, and
// the value is as long as before, but the file holds less, and the room it takes on the disk,
// which a file system that compresses reports as it likes, counts for nothing.
TEST(DatabaseBytes, SparseCopyIsReadWhole)
{
    QTemporaryDir temp;
    const QString strPath = temp.path() + QStringLiteral("/zeros.db");
    ASSERT_TRUE(
        fncCreateDatabase(strPath, QStringLiteral("PRAGMA page_size = 65536;"
                                                  "CREATE TABLE part (id INTEGER PRIMARY KEY, data "
                                                  "BLOB); INSERT INTO part (data) VALUES "
                                                  "(zeroblob(5000000)), (x'01');"))
            .ok());
    const qint64 intSize = QFileInfo(strPath).size();
    ASSERT_GT(intSize, 5000000);
    const qint64 intPunched = fncPunchZeroBlocks(strPath);
    if (intPunched < 0) {
        GTEST_SKIP() << "the file system makes no holes";
    }
    ASSERT_GT(intPunched, 4000000);

    for (const auto room :
         {std::optional<ScopedFewerBlocks::Room>(), std::optional(ScopedFewerBlocks::Room::Quarter),
          std::optional(ScopedFewerBlocks::Room::OneBlock)}) {
        SCOPED_TRACE(room.has_value() ? static_cast<int>(*room) : -1);
        std::optional<ScopedFewerBlocks> objBlocks;
        if (room.has_value()) {
            objBlocks.emplace(*room);
        }
        const ReadBytes objBytes = Measure<ReadBytes>(strPath, fncDatabaseFileBytes);
        EXPECT_EQ(objBytes.intRead, intSize);
        EXPECT_EQ(objBytes.intHeld, intSize - intPunched);

        SqlDatabase database;
        database.SetDatabaseFile(*FileItem::FromPath(strPath));
        ASSERT_TRUE(database.Connect()) << database.status().ToString().toStdString();
        EXPECT_EQ(database.LengthLimit(), intSize);
        // The holes lend no work.
        EXPECT_EQ(database.Work().intBudget,
                  SqlDatabase::kWorkPerByte * static_cast<quint64>(std::max(
                                                  intSize - intPunched, SqlDatabase::kFloorBytes)));
        std::optional<RecordCursor> cursor = database.SQLSelect(
            QStringLiteral("select length(data) as n, data from part order by id"));
        ASSERT_TRUE(cursor.has_value()) << database.status().ToString().toStdString();
        EXPECT_EQ(cursor->Field(QStringLiteral("n")).IntegerValue(), 5000000);
        EXPECT_EQ(cursor->Field(QStringLiteral("data")).StringValue().size(), 5000000);
        cursor->MoveNext();
        EXPECT_FALSE(cursor->EndOfFile());
        EXPECT_TRUE(cursor->status().ok()) << cursor->status().ToString().toStdString();
    }
}

// The log counts up to its last frame that SQLite applies, which SQLite's own reading confirms:
// the rows read are those of the file and of the transactions the counted frames hold.
TEST(DatabaseBytes, LogCountsTheFramesSQLiteApplies)
{
    // One transaction of one frame ("four"), then one of many frames (a note of 20,000
    // characters spills into overflow pages), whose last frame alone commits it.
    const LoggedDatabase logged = fncLoggedDatabase(
        QStringLiteral("CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT);"
                       "INSERT INTO note (body) VALUES ('one'), ('two'), ('three');"),
        {QStringLiteral("INSERT INTO note (body) VALUES ('four');"),
         QStringLiteral("INSERT INTO note (body) VALUES (printf('%.20000c', 'y'));")});
    const QByteArray& bytLog = logged.bytLog;
    const qint64 intFrames = (bytLog.size() - kHeaderBytes) / kFrameBytes;
    ASSERT_EQ(kHeaderBytes + intFrames * kFrameBytes, bytLog.size());
    ASSERT_GE(intFrames, 4);
    const qint64 intFirstCommit = kHeaderBytes + kFrameBytes;

    // The first frame's page with one byte changed: its checksum fails, and so the whole log.
    QByteArray bytBadSum = bytLog;
    bytBadSum[kHeaderBytes + 24 + 100] = static_cast<char>(bytBadSum[kHeaderBytes + 24 + 100] ^ 1);
    // The header of another log: the salts every frame repeats differ.
    QByteArray bytOtherSalts = bytLog;
    bytOtherSalts.replace(
        0, kHeaderBytes,
        fncLoggedDatabase(QStringLiteral("CREATE TABLE t (a);"), {QStringLiteral("INSERT INTO t "
                                                                                 "VALUES (1);")})
            .bytLog.left(kHeaderBytes));
    ASSERT_NE(bytOtherSalts.mid(16, 8), bytLog.mid(16, 8));

    Files files;
    const QString strDatabase = files.Write(QStringLiteral("db"), logged.bytDatabase);

    const struct
    {
        const char* pCase;
        QString strLog;
        qint64 intCounted;
        qint64 intRows;
    } kCases[] = {
        {"whole", files.Write(QStringLiteral("whole"), bytLog), bytLog.size(), 5},
        {"followed by a hole to 1 GiB", files.Write(QStringLiteral("hole"), bytLog, kGiB),
         bytLog.size(), 5},
        {"the second transaction cut after two of its frames",
         files.Write(QStringLiteral("uncommitted"), bytLog.left(intFirstCommit + 2 * kFrameBytes)),
         intFirstCommit, 4},
        {"cut in the middle of its first frame",
         files.Write(QStringLiteral("cut"), bytLog.left(kHeaderBytes + 100)), 0, 3},
        {"a checksum that fails", files.Write(QStringLiteral("bad-sum"), bytBadSum), 0, 3},
        {"salts of another log", files.Write(QStringLiteral("salts"), bytOtherSalts), 0, 3},
        {"1 GiB of nothing", files.Write(QStringLiteral("sparse"), QByteArray(), kGiB), 0, 3},
        {"garbage", files.Write(QStringLiteral("garbage"), QByteArray(100000, 'g')), 0, 3},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        // A log is read as far as it is applied; the hole after it is not read.
        const ReadBytes objBytes = Measure<ReadBytes>(test.strLog, fncLogFileBytes);
        EXPECT_EQ(objBytes.intRead, test.intCounted);
        EXPECT_EQ(objBytes.intHeld, test.intCounted);
        EXPECT_EQ(RowsRead(strDatabase, test.strLog), test.intRows);
    }
}

// A sparse copy of a log keeps the runs of zeros of a value's pages as holes, but each frame
// begins with its header: every frame SQLite applies counts whole, the value reads whole with the
// length its files lend, and the bytes in holes lend no work.
TEST(DatabaseBytes, FramesOfASparseLogCountWhole)
{
    const qint64 kPage = 65536;
    const LoggedDatabase logged = fncLoggedDatabase(
        QStringLiteral("CREATE TABLE part (id INTEGER PRIMARY KEY, data BLOB);"),
        {QStringLiteral("INSERT INTO part (data) VALUES (zeroblob(400000));")}, kPage);
    const qint64 intFile = logged.bytDatabase.size();
    const qint64 intLog = logged.bytLog.size();
    ASSERT_EQ(intFile % kPage, 0);
    ASSERT_EQ((intLog - kHeaderBytes) % (24 + kPage), 0);
    // A sparse copy punches every block of zeros.
    qint64 intZeroBlocks = 0;
    for (qint64 intAt = 0; intAt + kBlock <= intLog; intAt += kBlock) {
        if (logged.bytLog.mid(intAt, kBlock).count('\0') == kBlock) {
            ++intZeroBlocks;
        }
    }
    ASSERT_GT(intZeroBlocks, 50);
    // The database file as one of SQLite before 3.7.0 (no valid count), padded by a seek.
    QByteArray bytOld = logged.bytDatabase;
    bytOld[95] = static_cast<char>(bytOld[95] ^ 0x5a);

    Files files;
    const QString strDatabase = files.Write(QStringLiteral("db"), logged.bytDatabase);
    const QString strPadded = files.Write(QStringLiteral("padded"), bytOld, kGiB);
    const QString strLog = files.Write(QStringLiteral("log"), logged.bytLog);
    if (fncPunchZeroBlocks(strLog) != intZeroBlocks * kBlock) {
        GTEST_SKIP() << "the file system makes no holes of every block of zeros";
    }

    const ReadBytes objLog = Measure<ReadBytes>(strLog, fncLogFileBytes);
    EXPECT_EQ(objLog.intRead, intLog);
    EXPECT_EQ(objLog.intHeld, intLog - intZeroBlocks * kBlock);
    EXPECT_EQ(objLog.intPaged, intLog);
    EXPECT_EQ(objLog.intPageSize, kPage);
    // Beside the file, or beside the file padded: one page more, once.
    EXPECT_EQ(fncLongestValue(Measure<ReadBytes>(strDatabase, fncDatabaseFileBytes), objLog),
              intFile + intLog);
    EXPECT_EQ(fncLongestValue(Measure<ReadBytes>(strPadded, fncDatabaseFileBytes), objLog),
              intFile + intLog + kPage);

    const SqlDatabase::FileLimits objBefore = SqlDatabase::SetFileLimits({1, 1});
    SqlDatabase database;
    database.SetDatabaseFile(*FileItem::FromPath(strDatabase));
    database.SetLogFile(FileItem::FromPath(strLog));
    ASSERT_TRUE(database.Connect()) << database.status().ToString().toStdString();
    EXPECT_EQ(database.LengthLimit(), intFile + intLog);
    EXPECT_EQ(database.Work().intBudget,
              static_cast<quint64>(intFile + intLog - intZeroBlocks * kBlock));
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select length(data) as n, data from part"));
    ASSERT_TRUE(cursor.has_value()) << database.status().ToString().toStdString();
    EXPECT_EQ(cursor->Field(QStringLiteral("n")).IntegerValue(), 400000);
    EXPECT_EQ(cursor->Field(QStringLiteral("data")).StringValue().size(), 400000);
    database.Close();
    cursor.reset();
    SqlDatabase::SetFileLimits(objBefore);
}

// The work and the longest value of a connection grow with what the files hold: a database
// padded by a seek, or a sparse log of 1 GiB beside it, lends nothing; a valid log lends its
// frames.
TEST(DatabaseBytes, SparseFilesLendTheConnectionNothing)
{
    const LoggedDatabase logged =
        fncLoggedDatabase(QStringLiteral("CREATE TABLE note (id INTEGER PRIMARY KEY, body TEXT);"),
                          {QStringLiteral("INSERT INTO note (body) VALUES ('four');")});
    Files files;
    const QString strDatabase = files.Write(QStringLiteral("db"), logged.bytDatabase);
    const QString strPadded = files.Write(QStringLiteral("padded"), logged.bytDatabase, kGiB);
    // The header keeps no valid count (the change counter differs from the one it was written
    // with), or a valid one of all the pages of 1 GiB: SQLite reads the padding as pages.
    QByteArray bytNoCount = logged.bytDatabase;
    bytNoCount[95] = static_cast<char>(bytNoCount[95] ^ 0x5a);
    const QString strPaddedNoCount =
        files.Write(QStringLiteral("padded-no-count"), bytNoCount, kGiB);
    QByteArray bytCountAll = logged.bytDatabase;
    qToBigEndian<quint32>(kGiB / 4096, bytCountAll.data() + 28);
    const QString strPaddedCounted =
        files.Write(QStringLiteral("padded-counted"), bytCountAll, kGiB);
    const QString strSparseLog = files.Write(QStringLiteral("sparse-log"), QByteArray(), kGiB);
    const QString strLog = files.Write(QStringLiteral("log"), logged.bytLog);
    const qint64 intFile = logged.bytDatabase.size();
    const qint64 intLog = logged.bytLog.size();

    const struct
    {
        const char* pCase;
        QString strDatabase;
        std::optional<QString> strLog;
        qint64 intCounted;     // the longest value, with the limits below: a floor of 1 byte
        qint64 intHeld;        // the work per step of a byte, with the same limits
        qint64 intRealLength;  // with the application's own limits
    } kCases[] = {
        {"the file alone", strDatabase, std::nullopt, intFile, intFile, SqlDatabase::kFloorBytes},
        {"padded to 1 GiB", strPadded, std::nullopt, intFile, intFile, SqlDatabase::kFloorBytes},
        // Its pages and one page more.
        {"padded to 1 GiB, no valid count", strPaddedNoCount, std::nullopt, intFile + 4096, intFile,
         SqlDatabase::kFloorBytes},
        {"padded to 1 GiB, a valid count of all of it", strPaddedCounted, std::nullopt,
         intFile + 4096, intFile, SqlDatabase::kFloorBytes},
        {"beside a sparse log of 1 GiB", strDatabase, strSparseLog, intFile, intFile,
         SqlDatabase::kFloorBytes},
        {"beside its log", strDatabase, strLog, intFile + intLog, intFile + intLog,
         SqlDatabase::kFloorBytes},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        SqlDatabase database;
        database.SetDatabaseFile(*FileItem::FromPath(test.strDatabase));
        database.SetLogFile(test.strLog.has_value() ? FileItem::FromPath(*test.strLog)
                                                    : std::nullopt);
        ASSERT_TRUE(database.Connect()) << database.status().ToString().toStdString();
        EXPECT_EQ(database.LengthLimit(), test.intRealLength);
        EXPECT_EQ(database.Work().intBudget,
                  SqlDatabase::kWorkPerByte * static_cast<quint64>(SqlDatabase::kFloorBytes));
        database.Close();

        const SqlDatabase::FileLimits objBefore = SqlDatabase::SetFileLimits({3, 1});
        ASSERT_TRUE(database.Connect());
        EXPECT_EQ(database.LengthLimit(), test.intCounted);
        EXPECT_EQ(database.Work().intBudget, 3 * static_cast<quint64>(test.intHeld));
        database.Close();
        SqlDatabase::SetFileLimits(objBefore);
    }
}

}  // namespace
