// A call-history or notes database of a small hostile file, beside files that only claim their
// length (a sparse write-ahead log of 1 GiB, the file itself padded by a seek, with or without a
// header that counts the padding as pages), as the main window lists and exports it: the claimed
// bytes lend the count and the export no work and no longer values, so they end as for the small
// file alone, within its work, and nothing is written. A header that counts fewer pages than the
// rows take stops the count at damage: no count is shown.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include "app/WdwMain.h"
#include "database/SqlDatabase.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"
#include "support/FolderListing.h"
#include "support/SqlFixture.h"

namespace {

constexpr qint64 kGiB = qint64{1} << 30;

// A million calls, each of whose address takes some 19 million steps to make: the work of a file
// below the floor runs out after a few of them.
const char* const kCostlyCalls =
    "CREATE VIEW call AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
    "  WHERE i < 1000000)"
    "  SELECT i AS ROWID, (WITH RECURSIVE m(j) AS (SELECT i UNION ALL SELECT j + 1 FROM m"
    "  WHERE j < i + 1000000) SELECT count(*) FROM m) AS address, 0 AS date, 60 AS duration,"
    "  4 AS flags FROM n;";

// Three calls whose addresses are 600 million characters each; they are counted without being
// made.
const char* const kLongCalls =
    "CREATE TABLE calls (n INTEGER);"
    "INSERT INTO calls VALUES (300000000), (300000000), (300000000);"
    "CREATE VIEW call AS SELECT ROWID, hex(zeroblob(n)) AS address, 0 AS date, 60 AS duration,"
    "  4 AS flags FROM calls;";

const QByteArray kDatabasePath = "Library/CallHistory/call_history.db";

// Makes the stored file of the profile at strPath intLength bytes long by ftruncate: the bytes
// past its content take no room on the disk.
void Pad(const QString& strPath, qint64 intLength)
{
    ASSERT_EQ(::truncate(QFile::encodeName(strPath).constData(), intLength), 0);
}

TEST(HostileSizesWindow, ClaimedBytesLendTheCallHistoryExportNothing)
{
    const QString kUnreadable =
        QStringLiteral("The call history database of this Backup Profile cannot be read.\n\n");
    const QString kAbandoned = QStringLiteral(
        "Reading the database was abandoned: it took far more work than the database of a backup "
        "needs.");

    const QString kNoCalls = QStringLiteral("No call history found in this Backup Profile!");

    // The long calls are not counted: their first row cannot be made, with the log or without,
    // and a click on the count that shows "-" finds nothing.
    const struct
    {
        const char* pCase;
        const char* pView;
        bool blnSparseLog;
        bool blnPadded;
        const char* pCount;
        QString strBox;
    } kCases[] = {
        {"costly calls", kCostlyCalls, false, false, "1000000", kUnreadable + kAbandoned},
        {"costly calls beside a sparse log of 1 GiB", kCostlyCalls, true, false, "1000000",
         kUnreadable + kAbandoned},
        {"costly calls in a file padded to 1 GiB", kCostlyCalls, false, true, "1000000",
         kUnreadable + kAbandoned},
        {"long calls", kLongCalls, false, false, "-", kNoCalls},
        {"long calls beside a sparse log of 1 GiB", kLongCalls, true, false, "-", kNoCalls},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        QTemporaryDir objTemp;
        const QString strMade = objTemp.path() + QStringLiteral("/made.db");
        ASSERT_TRUE(fncCreateDatabase(strMade, QString::fromLatin1(test.pView)).ok());
        QFile made(strMade);
        ASSERT_TRUE(made.open(QIODevice::ReadOnly));
        BackupBuilder backup;
        ProfileBuilder& profile =
            backup.AddStandardProfile(QStringLiteral("p"), QStringLiteral("Ana"));
        profile.AddFile("WirelessDomain", kDatabasePath, made.readAll());
        if (test.blnPadded) {
            Pad(profile.Path() + ProfileBuilder::StoredName("WirelessDomain", kDatabasePath), kGiB);
        }
        if (test.blnSparseLog) {
            // A record of the log, whose stored file is 1 GiB of zeros: no log SQLite takes.
            profile.AddFile("WirelessDomain", kDatabasePath + "-wal", QByteArray(1, '\0'));
            Pad(profile.Path() +
                    ProfileBuilder::StoredName("WirelessDomain", kDatabasePath + "-wal"),
                kGiB);
        }
        const QString strBackupBefore = fncFolderListing(backup.Path());
        WdwMain window;
        window.fncParseBackupFolder(backup.Path());
        ASSERT_EQ(window.lblCallHistory()->text(), QString::fromLatin1(test.pCount));
        QTemporaryDir objOutput;
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(objOutput.path());

        EXPECT_FALSE(window.lblCallHistory_MouseDown(window.lblCallHistory(), 1, 1));

        EXPECT_EQ(dialogs.MessageTexts(), QStringList{test.strBox});
        EXPECT_TRUE(QDir(objOutput.path())
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
        EXPECT_TRUE(window.rtgAppMessage()->isHidden()) << "no banner";
        // The work the connection had: that of a file below the floor, whatever was claimed.
        EXPECT_EQ(SqlDatabase::LastWork().intBudget,
                  SqlDatabase::kWorkPerByte * static_cast<quint64>(SqlDatabase::kFloorBytes));
        EXPECT_EQ(fncFolderListing(backup.Path()), strBackupBefore);
    }
}

// One call whose address is 300 million characters, in a file of one page, and three calls of
// which the second is as long: the first is not counted, as its row cannot be made; the three are
// counted without making their rows, and the second then stops the export. The value is made as
// %1 makes it: hex() of a zeroblob, or printf() with a precision, which the SQLite of Debian 12
// would make for seconds and then give as NULL.
const char* const kOneHugeCall =
    "CREATE VIEW call AS SELECT 1 AS ROWID, %1 AS address, 0 AS date, 60 AS duration, 4 AS flags;";
const char* const kHugeSecondCall =
    "CREATE VIEW call AS WITH n(i) AS (VALUES (1), (2), (3))"
    "  SELECT i AS ROWID, CASE WHEN i = 2 THEN %1 ELSE '+1' END AS address,"
    "  0 AS date, 60 AS duration, 4 AS flags FROM n;";

// The notes database of one note whose body is 300 million characters, in a file of one page.
const char* const kHugeNote =
    "CREATE VIEW ZNOTE AS SELECT 1 AS Z_PK, 'Long' AS ZTITLE, 1 AS ZBODY, 0 AS ZCREATIONDATE,"
    "  0 AS ZMODIFICATIONDATE;"
    "CREATE VIEW ZNOTEBODY AS SELECT 1 AS Z_PK, 1 AS ZOWNER, %1 AS ZCONTENT;";

const char* const kByHex = "hex(zeroblob(150000000))";
const char* const kByPrintf = "printf('%.300000000c', 'w')";

// How a file of one page of 4096 bytes is padded with holes by a seek: the header then keeps its
// valid count of one page, no valid count (as a file of SQLite before 3.7.0, whose pages SQLite
// reads up to the file's end), or a valid count of every page of the padding.
enum class Padding {
    None,
    KeptCount,
    NoCount,
    CountedPadding,
};

// The file made of strSql, padded to intLength (when padded), its header as enuPadding says; it
// must be one page long.
QByteArray PaddedDatabase(const QString& strSql, Padding enuPadding, qint64 intLength)
{
    QTemporaryDir objTemp;
    const QString strMade = objTemp.path() + QStringLiteral("/made.db");
    EXPECT_TRUE(fncCreateDatabase(strMade, strSql).ok());
    QFile made(strMade);
    EXPECT_TRUE(made.open(QIODevice::ReadOnly));
    QByteArray bytFile = made.readAll();
    EXPECT_EQ(bytFile.size(), 4096);
    if (enuPadding == Padding::NoCount) {
        // The version that wrote the count is not the one that changed the file last.
        bytFile[95] = static_cast<char>(bytFile[95] ^ 0x5a);
    } else if (enuPadding == Padding::CountedPadding) {
        qToBigEndian<quint32>(static_cast<quint32>(intLength / 4096), bytFile.data() + 28);
    }
    return bytFile;
}

// A value that SQLite would build from a file of a few KiB padded to 1 or 2 GiB, through the
// window: the count shows "-" (no row could be read) or a number, and the export then ends in the
// stop box, as for the same file unpadded, without building the value; nothing is written. A
// value of printf() is no exception: it never reads as NULL, a blank under the banner.
TEST(HostileSizesWindow, PaddedFileLendsNoLengthToAHugeValue)
{
    const QString kCallsUnreadable =
        QStringLiteral("The call history database of this Backup Profile cannot be read.\n\n");
    const QString kNotesUnreadable =
        QStringLiteral("The notes database of this Backup Profile cannot be read.\n\n");
    const QString kTooLong = QStringLiteral(
        "The database gives a value longer than the whole database file, which no value it keeps "
        "can be.");
    const QString kNoCalls = QStringLiteral("No call history found in this Backup Profile!");
    const QByteArray kNotesPath = "Library/Notes/notes.sqlite";

    const struct
    {
        const char* pPadding;
        Padding enuPadding;
        qint64 intLength;
    } kPaddings[] = {
        {"unpadded", Padding::None, 4096},
        {"padded to 1 GiB, no valid page count", Padding::NoCount, kGiB},
        {"padded to 2 GiB, no valid page count", Padding::NoCount, 2 * kGiB},
        {"padded to 1 GiB, a valid page count of all of it", Padding::CountedPadding, kGiB},
        {"padded to 1 GiB, a valid page count of its page", Padding::KeptCount, kGiB},
    };

    const struct
    {
        const char* pCase;
        bool blnNotes;
        const char* pSql;
        const char* pValue;
        const char* pCount;
        QString strBox;
    } kCases[] = {
        {"one call of 300 million characters", false, kOneHugeCall, kByHex, "-", kNoCalls},
        {"the second of three calls 300 million characters", false, kHugeSecondCall, kByHex, "3",
         kCallsUnreadable + kTooLong},
        {"a note of 300 million characters", true, kHugeNote, kByHex, "1",
         kNotesUnreadable + kTooLong},
        {"one call of 300 million characters by printf", false, kOneHugeCall, kByPrintf, "-",
         kNoCalls},
        {"the second of three calls 300 million characters by printf", false, kHugeSecondCall,
         kByPrintf, "3", kCallsUnreadable + kTooLong},
        {"a note of 300 million characters by printf", true, kHugeNote, kByPrintf, "1",
         kNotesUnreadable + kTooLong},
    };

    for (const auto& padding : kPaddings) {
        for (const auto& test : kCases) {
            SCOPED_TRACE(std::string(padding.pPadding) + ": " + test.pCase);
            BackupBuilder backup;
            ProfileBuilder& profile =
                backup.AddStandardProfile(QStringLiteral("p"), QStringLiteral("Ana"));
            const QByteArray bytDomain = test.blnNotes ? "HomeDomain" : "WirelessDomain";
            const QByteArray bytPath = test.blnNotes ? kNotesPath : kDatabasePath;
            profile.AddFile(
                bytDomain, bytPath,
                PaddedDatabase(QString::fromLatin1(test.pSql).arg(QString::fromLatin1(test.pValue)),
                               padding.enuPadding, padding.intLength));
            const QString strStored =
                profile.Path() + ProfileBuilder::StoredName(bytDomain, bytPath);
            if (padding.enuPadding != Padding::None) {
                Pad(strStored, padding.intLength);
            }

            // The file lends the length of a file below the floor, whatever it claims, and so the
            // value cannot be read.
            SqlDatabase database;
            database.SetDatabaseFile(*FileItem::FromPath(strStored));
            ASSERT_TRUE(database.Connect()) << database.status().ToString().toStdString();
            EXPECT_EQ(database.LengthLimit(), SqlDatabase::kFloorBytes);
            EXPECT_FALSE(
                database
                    .SQLSelect(test.blnNotes
                                   ? QStringLiteral("select max(length(ZCONTENT)) from ZNOTEBODY")
                                   : QStringLiteral("select max(length(address)) from call"))
                    .has_value());
            EXPECT_EQ(database.status().message(), kTooLong);
            database.Close();

            const QString strBackupBefore = fncFolderListing(backup.Path());
            WdwMain window;
            window.fncParseBackupFolder(backup.Path());
            const auto* pCount = test.blnNotes ? window.lblNotes() : window.lblCallHistory();
            ASSERT_EQ(pCount->text(), QString::fromLatin1(test.pCount));
            QTemporaryDir objOutput;
            ScriptedDialogs dialogs;
            dialogs.AnswerFolder(objOutput.path());

            if (test.blnNotes) {
                EXPECT_FALSE(window.lblNotes_MouseDown(window.lblNotes(), 1, 1));
            } else {
                EXPECT_FALSE(window.lblCallHistory_MouseDown(window.lblCallHistory(), 1, 1));
            }

            EXPECT_EQ(dialogs.MessageTexts(), QStringList{test.strBox});
            EXPECT_TRUE(QDir(objOutput.path())
                            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                            .isEmpty());
            EXPECT_TRUE(window.rtgAppMessage()->isHidden()) << "no banner";
            EXPECT_EQ(fncFolderListing(backup.Path()), strBackupBefore);
        }
    }
}

// A call-history database whose header counts fewer pages than its calls take: SQLite reads the
// calls of the pages counted and then says the database is malformed. The count shows "-", not the
// calls read before the damage, whether they are some or none, and a click on it finds nothing.
TEST(HostileSizesWindow, CallCountThatStopsAtDamageShowsNothing)
{
    QTemporaryDir objTemp;
    const QString strMade = objTemp.path() + QStringLiteral("/made.db");
    ASSERT_TRUE(
        fncCreateDatabase(
            strMade,
            QStringLiteral(
                "CREATE TABLE call (ROWID INTEGER PRIMARY KEY, address TEXT, date INTEGER,"
                "  duration INTEGER, flags INTEGER);"
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
                "  WHERE i < 3000)"
                "  INSERT INTO call SELECT i, printf('+49301234%05d', i), i, 60, 4 FROM n;"))
            .ok());
    QFile made(strMade);
    ASSERT_TRUE(made.open(QIODevice::ReadOnly));
    const QByteArray bytMade = made.readAll();
    const quint32 intPages = qFromBigEndian<quint32>(bytMade.constData() + 28);
    ASSERT_GT(intPages, 20u);

    const struct
    {
        const char* pCase;
        quint32 intCounted;
    } kCases[] = {
        {"half the pages counted: the calls of the first half are read", intPages / 2},
        {"the schema and the table's root counted: not one call is read", 2},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        QByteArray bytFile = bytMade;
        qToBigEndian<quint32>(test.intCounted, bytFile.data() + 28);
        BackupBuilder backup;
        ProfileBuilder& profile =
            backup.AddStandardProfile(QStringLiteral("p"), QStringLiteral("Ana"));
        profile.AddFile("WirelessDomain", kDatabasePath, bytFile);
        const QString strBackupBefore = fncFolderListing(backup.Path());
        WdwMain window;
        window.fncParseBackupFolder(backup.Path());
        EXPECT_EQ(window.lblCallHistory()->text(), QStringLiteral("-"));
        QTemporaryDir objOutput;
        ScriptedDialogs dialogs;
        dialogs.AnswerFolder(objOutput.path());

        EXPECT_FALSE(window.lblCallHistory_MouseDown(window.lblCallHistory(), 1, 1));

        EXPECT_EQ(dialogs.MessageTexts(),
                  QStringList{QStringLiteral("No call history found in this Backup Profile!")});
        EXPECT_TRUE(QDir(objOutput.path())
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                        .isEmpty());
        EXPECT_EQ(fncFolderListing(backup.Path()), strBackupBefore);
    }
}

}  // namespace
