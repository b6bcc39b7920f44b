// SQL's printf() and format() on the connections SqlDatabase opens: SQLite's own text for every
// format and argument, checked against a plain connection of the same library with the same
// length limit; an error, never NULL, for a text past the limit; and no time spent on characters
// a number in the format asks for past it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "database/SqlDatabase.h"
#include "support/ScopedWorkBudget.h"
#include "support/SqlFixture.h"

namespace {

const QString kTooLong = QStringLiteral(
    "The database gives a value longer than the whole database file, which no value it keeps "
    "can be.");

struct ConnectionCloser
{
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};

// A plain in-memory connection of the library, whose values may be intLimit bytes long.
std::unique_ptr<sqlite3, ConnectionCloser> PlainConnection(qint64 intLimit)
{
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, static_cast<int>(intLimit));
    return std::unique_ptr<sqlite3, ConnectionCloser>(db);
}

// "SELECT typeof(e), hex(e)" for each of the expressions, in one statement.
QString ResultsQuery(const QStringList& clsExpressions)
{
    QStringList clsColumns;
    for (const QString& strExpression : clsExpressions) {
        clsColumns << QStringLiteral("typeof(") + strExpression + u')'
                   << QStringLiteral("hex(") + strExpression + u')';
    }
    return QStringLiteral("SELECT ") + clsColumns.join(QStringLiteral(", "));
}

// The type and the bytes (in hexadecimal) of each expression as the plain connection gives it,
// or nothing when the statement fails.
std::optional<QStringList> PlainResults(sqlite3* db, const QStringList& clsExpressions)
{
    const QByteArray bytSql = ResultsQuery(clsExpressions).toUtf8();
    sqlite3_stmt* pStatement = nullptr;
    std::optional<QStringList> clsResults;
    if (sqlite3_prepare_v2(db, bytSql.constData(), -1, &pStatement, nullptr) == SQLITE_OK &&
        sqlite3_step(pStatement) == SQLITE_ROW) {
        clsResults.emplace();
        for (int i = 0; i < sqlite3_column_count(pStatement); i += 2) {
            *clsResults << QString::fromUtf8(
                               reinterpret_cast<const char*>(sqlite3_column_text(pStatement, i))) +
                               u' ' +
                               QString::fromUtf8(reinterpret_cast<const char*>(
                                   sqlite3_column_text(pStatement, i + 1)));
        }
    }
    sqlite3_finalize(pStatement);
    return clsResults;
}

// The same through SqlDatabase.
std::optional<QStringList> OurResults(SqlDatabase& database, const QStringList& clsExpressions)
{
    std::optional<RecordCursor> cursor = database.SQLSelect(ResultsQuery(clsExpressions));
    if (!cursor.has_value()) {
        return std::nullopt;
    }
    QStringList clsResults;
    for (int i = 0; i < 2 * clsExpressions.size(); i += 2) {
        clsResults << cursor->StringAt(i) + u' ' + cursor->StringAt(i + 1);
    }
    return clsResults;
}

// One expression's type and bytes, or "error".
QString PlainResult(sqlite3* db, const QString& strExpression)
{
    const std::optional<QStringList> clsResults = PlainResults(db, {strExpression});
    return clsResults.has_value() ? clsResults->at(0) : QStringLiteral("error");
}

QString OurResult(SqlDatabase& database, const QString& strExpression)
{
    const std::optional<QStringList> clsResults = OurResults(database, {strExpression});
    return clsResults.has_value() ? clsResults->at(0) : QStringLiteral("error");
}

// Every format, flag and kind of argument gives the text of the library's own printf(), or its
// NULL; format() is the same function (tried on its own below). Each format is tried with each
// argument, given as every argument it may take (a "*" takes it as an integer). A text past the
// limit, for which the library gives NULL (or, in later versions, an error), is an error.
TEST(BoundedPrintf, GivesTheLibrarysOwnTextAndAnErrorPastTheLimit)
{
    const ScopedFileLimits objLimits(1024, 65536);
    ConnectedDatabase connected(QStringLiteral("CREATE TABLE t (x);"));
    SqlDatabase& database = connected.objDatabase;
    ASSERT_EQ(database.LengthLimit(), 65536);
    const auto plain = PlainConnection(database.LengthLimit());

    const char* const kFormats[] = {
        // Integers, with every flag, width and precision.
        "%d",
        "%i",
        "%u",
        "%5d",
        "%-5d|",
        "%05d",
        "%+d",
        "% d",
        "%,d",
        "%,.8d",
        "%.3d",
        "%+.3i",
        "%x",
        "%#x",
        "%X",
        "%#X",
        "%o",
        "%#o",
        "%#5o",
        "%lld",
        "%ld",
        "%lu",
        "%llx",
        "%p",
        "%r",
        "%5r",
        // Reals.
        "%f",
        "%.2f",
        "%10.3f",
        "%-10.3f|",
        "%+.1f",
        "% f",
        "%010.2f",
        "%!.3f",
        "%#.0f",
        "%.0f",
        "%,f",
        "%e",
        "%.3e",
        "%E",
        "%!.20e",
        "%+E",
        "%g",
        "%.10g",
        "%#g",
        "%G",
        "%!g",
        "%.0g",
        "%#.3G",
        "%.17g",
        "%!.26g",
        "%.40f",
        "%.4097g",
        "%-12.4e|",
        "%012.4e",
        // Text, escaped or not.
        "%s",
        "%10s",
        "%-10s|",
        "%.2s",
        "%!.2s",
        "%!10s",
        "%!-6.1s|",
        "%z",
        "%.1z",
        "%q",
        "%.3q",
        "%!.1q",
        "%Q",
        "%.2Q",
        "%w",
        "%5w",
        "%-8Q|",
        // Characters.
        "%c",
        "%5c",
        "%.3c",
        "%!.3c",
        "%-4.2c|",
        "%!5.2c|",
        "%3.5c",
        "%.0c",
        "%.1c",
        "%.4294967298c",
        "%.2147483651c",
        // Widths and precisions from an argument.
        "%*d|",
        "%-*d|",
        "%.*f",
        "%*.*s|",
        "%.*c",
        "%*.*c|",
        "%.*s",
        "%*c|",
        "%.*g",
        "%0*d",
        // Neither argument nor conversion, and formats that stop early.
        "%n",
        "%%",
        "%5%",
        "%-5%|",
        "100%",
        "abc",
        "",
        "%y",
        "a%yb",
        "%T",
        "a%Tb",
        "%S",
        "%5",
        "%-",
        "%.",
        "%*",
        "%.*",
        "%l",
        "%ll",
        "%5.l",
        "%y%.300000000c",
        "%T%.*c",
        // Several conversions, some arguments missing.
        "%d-%s-%f-%c-%q",
        "<%s|%s|%s|%s>",
        "%d%%%x",
        "%.3c%.3c%.3c%.3c",
    };
    const char* const kArguments[] = {
        "NULL",
        "0",
        "42",
        "-7",
        "9223372036854775807",
        "-9223372036854775808",
        "4294967301",
        "3.75",
        "-0.5",
        "-0.0",
        "1e300",
        "1e-300",
        "1234.98765432109876",
        "'text'",
        "'it''s \"quoted\"'",
        "'ünï€😀'",
        "''",
        "'12abc'",
        "' -3.5e2x'",
        "x'00ff41'",
        "x''",
        "zeroblob(3)",
    };

    // The expressions of one format run as one statement on each side, unless one fails.
    for (const char* pFormat : kFormats) {
        QStringList clsExpressions;
        for (const char* pArgument : kArguments) {
            const QString strArgument = QString::fromUtf8(pArgument);
            clsExpressions << QStringLiteral("printf('") + QString::fromLatin1(pFormat) +
                                  QStringLiteral("', ") + strArgument + QStringLiteral(", ") +
                                  strArgument + QStringLiteral(", ") + strArgument + u')';
        }
        const std::optional<QStringList> clsOurs = OurResults(database, clsExpressions);
        const std::optional<QStringList> clsPlain = PlainResults(plain.get(), clsExpressions);
        for (qsizetype i = 0; i < clsExpressions.size(); ++i) {
            SCOPED_TRACE(clsExpressions.at(i).toStdString());
            if (clsOurs.has_value() && clsPlain.has_value()) {
                EXPECT_EQ(clsOurs->at(i), clsPlain->at(i));
            } else {
                EXPECT_EQ(OurResult(database, clsExpressions.at(i)),
                          PlainResult(plain.get(), clsExpressions.at(i)));
            }
        }
    }

    // No argument, no format, formats of other types, a format that ends at a NUL, too few and
    // too many arguments, a character of several bytes repeated, and texts up to and past the
    // limit.
    const struct
    {
        const char* pCall;
        bool blnPastTheLimit;
    } kCalls[] = {
        {"printf()", false},
        {"format()", false},
        {"format('%-8.3f|%5s|%q|%c', 3.14159, 'ab', 'it''s', 'xyz')", false},
        {"format('%d%y', 5)", false},
        {"format('')", false},
        {"printf(NULL)", false},
        {"printf(NULL, 1, 'a')", false},
        {"printf('%d')", false},
        {"printf('%s %s', 'a')", false},
        {"printf('%d %s %f', 1, 'two', 3.5, 'extra', x'00')", false},
        {"printf(x'256420257324', 5, 'x')", false},
        {"printf(12)", false},
        {"printf(1.5)", false},
        {"printf('a' || char(0) || '%d', 5)", false},
        {"printf('%.*c', 10, 'xyz')", false},
        {"printf('%.3c', 'é')", false},
        {"printf('%.3c', '😀')", false},
        {"printf('%c', NULL)", false},
        {"printf('%.5c', '')", false},
        {"printf('%.*c%.*c', 3, 'a', 4, 'b')", false},
        {"printf('%.*c', 4294967296 + 5, 'w')", false},
        {"printf('%.*c', -5, 'w')", false},
        {"printf('%.*c', -2147483648, 'w')", false},
        {"printf('%*c', -6, 'w')", false},
        {"printf('%.300000000s', 'short')", false},
        {"printf('%.300000000q', 'it''s')", false},
        {"length(printf('%.*c', 32767, 'x'))", false},
        {"length(printf('%.30000c%s', 'x', printf('%.*c', 2767, 'y')))", false},
        {"printf('%.30000g|%.30000g', 1.5, 2.5)", false},
        {"length(printf('%.*c', 65537, 'x'))", true},
        {"format('%.65537c', 'x')", true},
        {"printf('%s%s', printf('%.40000c', 'x'), printf('%.40000c', 'y'))", true},
        {"printf('%.*c%s', 65000, 'x', printf('%.*c', 1000, 'y'))", true},
        {"printf('%70000d', 1)", true},
        {"printf('%.70000d', 1)", true},
        {"printf('%.70000f', 1.5)", true},
        {"printf('%-70000s|', 'x')", true},
    };

    for (const auto& test : kCalls) {
        const QString strExpression = QString::fromUtf8(test.pCall);
        SCOPED_TRACE(strExpression.toStdString());
        const QString strPlain = PlainResult(plain.get(), strExpression);
        if (test.blnPastTheLimit) {
            EXPECT_TRUE(strPlain == QStringLiteral("null ") || strPlain == QStringLiteral("error"))
                << strPlain.toStdString();
            EXPECT_EQ(OurResult(database, strExpression), QStringLiteral("error"));
            EXPECT_EQ(database.status().message(), kTooLong);
        } else {
            EXPECT_EQ(OurResult(database, strExpression), strPlain);
        }
    }
}

// A format whose "%c" conversions, or whose digits, ask for more than the limit fails at once,
// however large the number, as any value too long does: the library would spend seconds on
// printf('%.300000000c', 'w') and give NULL. A view of the file asks for the same, and may use
// the functions.
TEST(BoundedPrintf, FormatThatAsksForMoreThanTheLimitFailsAtOnce)
{
    const ScopedFileLimits objLimits(1024, 65536);
    ConnectedDatabase connected(
        QStringLiteral("CREATE VIEW v AS SELECT printf('%.300000000c', 'w') AS long;"
                       "CREATE VIEW w AS SELECT format('%.*c', 300000000, 'w') AS long;"
                       "CREATE VIEW padded AS SELECT printf('%05d', 42) AS padded;"));
    SqlDatabase& database = connected.objDatabase;

    const char* const kCalls[] = {
        "printf('%.300000000c', 'w')",
        "format('%.300000000c', 'w')",
        "printf('%.*c', 300000000, 'w')",
        "printf('%.*c', -300000000, 'w')",
        "printf('%!.2000000000c', 'w')",
        "printf('%-5.300000000c|', 'w')",
        "printf('%*.*c', 3, 300000000, 'w')",
        "printf('%.40000c%.40000c', 'x', 'y')",
        "printf('%.300000000e', 1.5)",
        "printf('%.300000000g', 1.5)",
        // Each conversion's digits fit, and "%g" or "!" takes their zeros away, but together
        // they ask for more than the limit.
        "printf('%.40000g%.40000g', 1.5, 2.5)",
        "printf('%!.*f|%!.*f', 40000, 1.5, 40000, 2.5)",
        "printf('%.20000c%.50000g', 'x', 1.5)",
    };
    for (const char* pCall : kCalls) {
        SCOPED_TRACE(pCall);
        EXPECT_FALSE(
            database.SQLSelect(QStringLiteral("SELECT ") + QString::fromLatin1(pCall)).has_value());
        EXPECT_EQ(database.status().message(), kTooLong);
    }

    for (const char* pSql : {"SELECT long FROM v", "SELECT long FROM w"}) {
        SCOPED_TRACE(pSql);
        EXPECT_FALSE(database.SQLSelect(QString::fromLatin1(pSql)).has_value());
        EXPECT_EQ(database.status().message(), kTooLong);
    }
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("SELECT padded FROM padded"));
    ASSERT_TRUE(cursor.has_value()) << database.status().ToString().toStdString();
    EXPECT_EQ(cursor->StringAt(0), QStringLiteral("00042"));
}

}  // namespace
