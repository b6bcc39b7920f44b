// A lookup table read whole keeps each row under exactly the key whose query per row would find
// it, in the order of the query, and says why when it cannot be read.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <algorithm>
#include <limits>

#include "database/SqlDatabase.h"
#include "export/LookupTable.h"
#include "support/ScopedWorkBudget.h"
#include "support/SqlFixture.h"

namespace {

using Export::fncLookupFields;
using Export::fncLookupKeySql;
using Export::LookupFields;
using Export::LookupKey;

// A table of the fields of the columns asked for.
using LookupTable = Export::LookupTable<LookupFields>;

using Database = ConnectedDatabase;

// The ROWIDs of the rows of t that "select ROWID from t where k = ?" finds with intKey bound as
// enuKey says.
QList<qint64> FoundPerRow(SqlDatabase& objDatabase, qint64 intKey, LookupKey enuKey)
{
    QList<qint64> clsFound;
    const QVariant varKey =
        enuKey == LookupKey::Integer ? QVariant(intKey) : QVariant(QString::number(intKey));
    std::optional<RecordCursor> objCursor =
        objDatabase.SQLSelect(QStringLiteral("select ROWID from t where k = ?"), {varKey});
    EXPECT_TRUE(objCursor.has_value()) << objDatabase.status().ToString().toStdString();
    for (; objCursor.has_value() && !objCursor->EndOfFile(); objCursor->MoveNext()) {
        clsFound.append(objCursor->IntegerAt(0));
    }
    return clsFound;
}

// Stored keys of every kind, in columns of every affinity (and a collation that ignores trailing
// blanks): for every key a row could be looked up by (and a few others), the rows kept under it
// are exactly those that the lookup per row finds, with the key bound as an integer or as text.
TEST(LookupTable, KeepsEachRowUnderTheKeyItsQueryWouldFindItBy)
{
    const char* const kValues =
        "(5), ('5'), (5.0), (5.5), ('05'), (' 5'), ('5 '), ('5.0'), ('abc'), (NULL), (x'35'),"
        " (-7), ('-7'), (0), ('0'), (-0.0), (9223372036854775807), ('9223372036854775807'),"
        " ('9223372036854775808'), (1e19), (-9223372036854775808), (12), ('12')";
    const QList<qint64> kKeys = {
        5, -7, 0, 12, 1, 9223372036854775807LL, std::numeric_limits<qint64>::min()};

    for (const char* pType : {"INTEGER", "TEXT", "REAL", "NUMERIC", "", "TEXT COLLATE RTRIM"}) {
        for (const LookupKey enuKey : {LookupKey::Integer, LookupKey::Text}) {
            SCOPED_TRACE(std::string(pType) +
                         (enuKey == LookupKey::Integer ? " bound as an integer" : " as text"));
            Database db(QStringLiteral("CREATE TABLE t (k %1);"
                                       "INSERT INTO t (k) VALUES %2;")
                            .arg(QString::fromLatin1(pType), QString::fromLatin1(kValues)));
            Status status;
            const std::optional<LookupTable> objTable = LookupTable::Read(
                db.objDatabase,
                QStringLiteral("select ") + fncLookupKeySql(QStringLiteral("k"), enuKey) +
                    QStringLiteral(", ROWID as r from t order by k"),
                {QStringLiteral("r")}, fncLookupFields, &status);
            ASSERT_TRUE(objTable.has_value()) << status.ToString().toStdString();

            int intKept = 0;
            for (const qint64 intKey : kKeys) {
                SCOPED_TRACE(intKey);
                QList<qint64> clsKept;
                for (const LookupFields& row : objTable->Rows(intKey)) {
                    clsKept.append(row.at(0).IntegerValue());
                }
                intKept += static_cast<int>(clsKept.size());
                std::sort(clsKept.begin(), clsKept.end());
                EXPECT_EQ(clsKept, FoundPerRow(db.objDatabase, intKey, enuKey));
            }
            // Every row found by some key was among the keys asked for.
            std::optional<RecordCursor> objAll = db.objDatabase.SQLSelect(
                QStringLiteral("select count(*) from t where ") +
                fncLookupKeySql(QStringLiteral("k"), enuKey) + QStringLiteral(" is not null"));
            ASSERT_TRUE(objAll.has_value());
            EXPECT_EQ(objAll->IntegerAt(0), intKept);
        }
    }
}

// The rows of a key come in the order of the query; the columns asked for in the order asked,
// a column the query lacks reading as missing.
TEST(LookupTable, KeepsTheOrderOfTheQueryAndTheColumnsAskedFor)
{
    Database db(
        QStringLiteral("CREATE TABLE t (k INTEGER, a TEXT, b INTEGER);"
                       "INSERT INTO t VALUES (2, 'x', 1), (1, 'y', 2), (2, 'z', 3),"
                       "  (NULL, 'n', 4), (1, NULL, 5);"));
    Status status;
    const std::optional<LookupTable> objTable = LookupTable::Read(
        db.objDatabase,
        QStringLiteral("select ") + fncLookupKeySql(QStringLiteral("k"), LookupKey::Integer) +
            QStringLiteral(", * from t order by k, b desc"),
        {QStringLiteral("B"), QStringLiteral("a"), QStringLiteral("missing")}, fncLookupFields,
        &status);
    ASSERT_TRUE(objTable.has_value()) << status.ToString().toStdString();
    EXPECT_TRUE(objTable->HasColumn(0));
    EXPECT_TRUE(objTable->HasColumn(1));
    EXPECT_FALSE(objTable->HasColumn(2));

    const auto Texts = [&objTable](qint64 intKey) {
        QStringList clsTexts;
        for (const LookupFields& row : objTable->Rows(intKey)) {
            EXPECT_EQ(row.size(), 3);
            EXPECT_FALSE(row.at(2).Exists());
            clsTexts.append(row.at(0).StringValue() + u':' + row.at(1).StringValue());
        }
        return clsTexts;
    };
    EXPECT_EQ(Texts(1), QStringList({QStringLiteral("5:"), QStringLiteral("2:y")}));
    EXPECT_EQ(Texts(2), QStringList({QStringLiteral("3:z"), QStringLiteral("1:x")}));
    EXPECT_TRUE(Texts(0).isEmpty());
    EXPECT_TRUE(objTable->Rows(3).isEmpty());
}

// What cannot be read whole says why: a missing table, a damaged page, more rows or more text
// than the file can hold (a view of rows made from nothing), a sort too large for one step; and
// the work of the connection running out, the one failure that ends the export.
TEST(LookupTable, SaysWhyATableCannotBeReadWhole)
{
    const QString kRows = QStringLiteral(
        "CREATE TABLE t (k INTEGER, v TEXT);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
        "  INSERT INTO t SELECT i, printf('%.*c', 100, 'v') FROM n;");
    const QString kView = QStringLiteral(
        "CREATE VIEW t AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
        "  WHERE i < %1) SELECT i AS k, printf('%.*c', %2, 'v') AS v FROM n;");

    enum class Limit { None, StepBudget, ConnectionWork };

    const struct
    {
        const char* pCase;
        QString strSql;
        const char* pColumns;  // the columns after the key, and the rest of the query
        bool blnDamage;        // a leaf of t in the middle is damaged
        Limit enuLimit;
        Status::Code enuCode;
    } kCases[] = {
        {"a missing table", QStringLiteral("CREATE TABLE other (k);"), " from t", false,
         Limit::None, Status::Code::Unsupported},
        {"a damaged page", QStringLiteral("PRAGMA page_size = 1024;") + kRows, ", v from t", true,
         Limit::None, Status::Code::Damaged},
        {"more rows than the file can hold", kView.arg(40000).arg(1), ", v from t", false,
         Limit::None, Status::Code::Unsupported},
        {"more text than the file can hold", kView.arg(1000).arg(2000), ", v from t", false,
         Limit::None, Status::Code::Unsupported},
        {"a sort too large for one step", kRows, ", v from t order by v", false, Limit::StepBudget,
         Status::Code::Unsupported},
        // Each row costs more steps than the bytes it takes in the file, and a step a byte is all
        // the connection may take.
        {"the work of the connection spent", kRows, ", v, v || v from t", false,
         Limit::ConnectionWork, Status::Code::Cancelled},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        const ScopedWorkBudget objBudget(
            test.enuLimit == Limit::StepBudget ? quint64{20000} : SqlDatabase::kWorkBudget);
        const ScopedFileLimits objLimits(
            test.enuLimit == Limit::ConnectionWork ? 1 : SqlDatabase::kWorkPerByte,
            test.enuLimit == Limit::ConnectionWork ? 4096 : SqlDatabase::kFloorBytes);
        Database db(test.strSql);
        if (test.blnDamage) {
            const QList<qint64> clsLeaves = fncTablePages(db.strPath, "t", "leaf");
            ASSERT_GE(clsLeaves.size(), 3);
            fncDamagePage(db.strPath, clsLeaves.at(clsLeaves.size() / 2));
        }
        Status status;
        EXPECT_FALSE(LookupTable::Read(
            db.objDatabase,
            QStringLiteral("select ") + fncLookupKeySql(QStringLiteral("k"), LookupKey::Integer) +
                QString::fromLatin1(test.pColumns),
            {QStringLiteral("v")}, fncLookupFields, &status));
        EXPECT_EQ(status.code(), test.enuCode) << status.ToString().toStdString();
        if (test.enuLimit == Limit::StepBudget) {
            // The connection still reads.
            EXPECT_TRUE(db.objDatabase.SQLSelect(QStringLiteral("select count(*) from t")));
        }
    }
}

}  // namespace
