/*
 * Checks how SqlDatabase and RecordCursor read SQLite files, with real databases written into
 * temporary folders. A path goes in through SetDatabaseFile, Connect opens it and fixes the limits
 * on work and value length, and SQLSelect gives either a cursor on its first row or an empty
 * optional with the reason in the database's status. After that the cursor is stepped with
 * MoveNext until EndOfFile, and its own status tells a true end from an abandoned or damaged read.
 * Tests that change the limits hold a scoped object, which has to exist before Connect is called.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "database/SqlDatabase.h"
#include "support/FolderListing.h"
#include "support/ScopedWorkBudget.h"
#include "support/SqlFixture.h"

namespace {

// Returns nothing because the ASSERT macros of GoogleTest leave the function with a plain return.
// A failure here ends this helper and marks the test as failed, but the caller carries on with its
// next line.
void WriteBytes(const QString& strPath, const QByteArray& bytContent)
{
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A short write, or the -1 of a failed one, differs from the size and fails the test. The
    // bytes are flushed when the file object goes out of scope, so the content is complete before
    // a database is opened on it.
    ASSERT_EQ(file.write(bytContent), bytContent.size());
}

// A database with one table of every kind of column value, in a temporary folder.
class SqlDatabaseTest : public ::testing::Test
{
  protected:
    // Runs before each test of the fixture, on a new object, so no test sees the folder or
    // connection of another. A failed ASSERT here makes GoogleTest skip the test body, which can
    // therefore rely on a connected database.
    void SetUp() override
    {
        ASSERT_TRUE(objTemp.isValid());
        strPath = objTemp.path() + QStringLiteral("/people.db");
        // The values sit on edges: 5000000000 does not fit in 32 bits, and 9007199254740993 is
        // 2^53 + 1, which a double cannot hold. Row 2 has NULL where row 3 has empty text and an
        // empty blob, so that the two can be told apart. Owner 12 has two rows and owner 7 has
        // one, whose label contains a quote.
        const Status status = fncCreateDatabase(
            strPath,
            QStringLiteral(
                "CREATE TABLE person (id INTEGER PRIMARY KEY, Name TEXT, big INTEGER, ratio REAL,"
                "  note BLOB);"
                "INSERT INTO person VALUES (1, 'Ana’s iPhone', 5000000000, 3.9, x'68690a');"
                "INSERT INTO person VALUES (2, NULL, -1, NULL, NULL);"
                "INSERT INTO person VALUES (3, '', NULL, -2.5, x'');"
                "CREATE TABLE owned (owner_id INTEGER, label TEXT);"
                "INSERT INTO owned VALUES (12, 'twelve'), (12, 'again'), (7, 'O''Brien'),"
                "  (9007199254740993, 'huge');"
                "CREATE TABLE bookmarks (url TEXT);"
                "INSERT INTO bookmarks VALUES (''), (NULL), ('http://a.example/'), ('b');"));
        ASSERT_TRUE(status.ok()) << status.ToString().toStdString();
        database.SetDatabaseFile(*FileItem::FromPath(strPath));
        ASSERT_TRUE(database.Connect()) << database.status().ToString().toStdString();
    }

    // Members are destroyed in reverse order, so the database object goes before the folder that
    // holds its file.
    QTemporaryDir objTemp;
    QString strPath;
    SqlDatabase database;
};

TEST_F(SqlDatabaseTest, CursorStandsOnTheFirstRowAndWalksToTheEnd)
{
    // The explicit order fixes which row is first; without it SQL promises no order and the checks
    // below could not name a row.
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select * from person order by id"));
    ASSERT_TRUE(cursor.has_value());
    ASSERT_FALSE(cursor->EndOfFile());
    EXPECT_EQ(cursor->RecordCount(), 3);

    // Column names ignore letter case; integers keep all 64 bits; blobs read as UTF-8 text.
    EXPECT_EQ(cursor->Field(QStringLiteral("NAME")).StringValue(), QStringLiteral("Ana’s iPhone"));
    // 5000000000 is above 2^32 = 4294967296; a value cut to 32 bits would read as 705032704.
    EXPECT_EQ(cursor->Field(QStringLiteral("big")).IntegerValue(), 5000000000LL);
    EXPECT_EQ(cursor->Field(QStringLiteral("big")).StringValue(), QStringLiteral("5000000000"));
    // The stored 3.9 becomes 3: the fraction is dropped, where rounding would give 4.
    EXPECT_EQ(cursor->Field(QStringLiteral("ratio")).IntegerValue(), 3);
    EXPECT_EQ(cursor->Field(QStringLiteral("note")).StringValue(), QStringLiteral("hi\n"));

    cursor->MoveNext();
    ASSERT_FALSE(cursor->EndOfFile());
    EXPECT_EQ(cursor->RecordCount(), 3) << "the count does not depend on the row";
    const CursorField name = cursor->Field(QStringLiteral("name"));
    // Exists tells a NULL from an unknown column, since both read as empty text and 0. Here the
    // column is there and its value is NULL; for no_such_column below Exists is false.
    EXPECT_TRUE(name.Exists());
    EXPECT_TRUE(name.StringValue().isEmpty()) << "NULL reads as empty text";
    EXPECT_EQ(name.IntegerValue(), 0);
    EXPECT_EQ(cursor->Field(QStringLiteral("big")).IntegerValue(), -1);
    EXPECT_TRUE(cursor->Field(QStringLiteral("ratio")).StringValue().isEmpty());

    const CursorField missing = cursor->Field(QStringLiteral("no_such_column"));
    EXPECT_FALSE(missing.Exists());
    EXPECT_TRUE(missing.StringValue().isEmpty());
    EXPECT_EQ(missing.IntegerValue(), 0);

    cursor->MoveNext();
    EXPECT_EQ(cursor->Field(QStringLiteral("id")).IntegerValue(), 3);
    // The negative case separates cutting from rounding down: -2.5 gives -2, where a floor would
    // give -3.
    EXPECT_EQ(cursor->Field(QStringLiteral("ratio")).IntegerValue(), -2) << "cut toward zero";
    cursor->MoveNext();
    EXPECT_TRUE(cursor->EndOfFile());
    // Past the last row even a column that the statement has counts as not existing, because there
    // is no row to read it from. A further MoveNext is harmless and leaves the cursor at its end.
    EXPECT_FALSE(cursor->Field(QStringLiteral("id")).Exists());
    cursor->MoveNext();
    EXPECT_TRUE(cursor->EndOfFile());

    // Reaching the end is not final: MoveFirst puts the cursor back on row 1, and the earlier
    // steps past the end have left no error in its status.
    cursor->MoveFirst();
    ASSERT_FALSE(cursor->EndOfFile());
    EXPECT_EQ(cursor->Field(QStringLiteral("id")).IntegerValue(), 1);
    EXPECT_TRUE(cursor->status().ok());

    // Close is final in effect: the cursor looks like an empty result, with its count falling from
    // 3 to 0. Closing it a second time has to be harmless.
    cursor->Close();
    EXPECT_TRUE(cursor->EndOfFile());
    EXPECT_EQ(cursor->RecordCount(), 0);
    cursor->Close();
}

// A column looked up once by name reads in every row as Field reads it by name, also through
// StringAt and IntegerAt.
TEST_F(SqlDatabaseTest, ColumnIndexAndFieldAtReadAsFieldDoes)
{
    // The statement yields columns 0 to 5, and the last one repeats id under the name ID. As names
    // match without regard to case, a lookup of ID finds column 0 before it gets to column 5.
    std::optional<RecordCursor> cursor = database.SQLSelect(
        QStringLiteral("select id, Name, big, ratio, note, id as ID from person order by id"));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->ColumnIndex(QStringLiteral("name")), 1);
    EXPECT_EQ(cursor->ColumnIndex(QStringLiteral("ID")), 0) << "the first of equal names";
    EXPECT_EQ(cursor->ColumnIndex(QStringLiteral("no_such_column")), -1);
    const QStringList clsNames = {QStringLiteral("id"), QStringLiteral("name"),
                                  QStringLiteral("big"), QStringLiteral("ratio"),
                                  QStringLiteral("note")};
    for (; !cursor->EndOfFile(); cursor->MoveNext()) {
        for (const QString& strName : clsNames) {
            const CursorField byName = cursor->Field(strName);
            // ColumnIndex gives -1 for an unknown name and FieldAt accepts that, so the result can
            // be passed on without a check in between.
            const CursorField byIndex = cursor->FieldAt(cursor->ColumnIndex(strName));
            EXPECT_EQ(byIndex.Exists(), byName.Exists()) << strName.toStdString();
            EXPECT_EQ(byIndex.StringValue(), byName.StringValue()) << strName.toStdString();
            EXPECT_EQ(byIndex.IntegerValue(), byName.IntegerValue()) << strName.toStdString();
            const int intColumn = cursor->ColumnIndex(strName);
            EXPECT_EQ(cursor->IntegerAt(intColumn), byName.IntegerValue()) << strName.toStdString();
            EXPECT_EQ(cursor->StringAt(intColumn), byName.StringValue()) << strName.toStdString();
            // QString compares a null string equal to an empty one, so the line above would miss a
            // difference between them. This matters for rows 2 and 3, where the name is NULL and
            // empty text.
            EXPECT_EQ(cursor->StringAt(intColumn).isNull(), byName.StringValue().isNull())
                << strName.toStdString();
        }
        // With six columns, 6 is the first index behind the last one, and -1 is what a failed
        // lookup gives. Both must read as a missing field, not reach into memory outside the row.
        for (const int intOutside : {-1, 6, 1000}) {
            EXPECT_FALSE(cursor->FieldAt(intOutside).Exists()) << intOutside;
            EXPECT_EQ(cursor->IntegerAt(intOutside), 0) << intOutside;
            EXPECT_TRUE(cursor->StringAt(intOutside).isEmpty()) << intOutside;
        }
    }
    // The loop has left the cursor behind row 3, so index 0 is a valid column without a row.
    EXPECT_FALSE(cursor->FieldAt(0).Exists()) << "past the last row";
    EXPECT_EQ(cursor->IntegerAt(0), 0) << "past the last row";
    EXPECT_TRUE(cursor->StringAt(0).isEmpty()) << "past the last row";
}

TEST_F(SqlDatabaseTest, FieldKeepsItsValueAfterTheCursorMoves)
{
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select * from person order by id"));
    ASSERT_TRUE(cursor.has_value());
    // The field is taken on row 1 and read when the cursor stands on row 3, whose name is empty.
    // It must hold its value itself, because SQLite's own pointers to column data become invalid
    // at the next step.
    const CursorField first = cursor->Field(QStringLiteral("name"));
    cursor->MoveNext();
    cursor->MoveNext();
    EXPECT_EQ(first.StringValue(), QStringLiteral("Ana’s iPhone"));
}

TEST_F(SqlDatabaseTest, RecordCountOfEveryFormOfStatement)
{
    const std::pair<const char*, qint64> cases[] = {
        {"select * from person", 3},
        {"select * from person;", 3},
        {"select * from person -- a comment at the end", 3},
        {"select * from person /* a comment left open", 3},
        {"select * from person order by id desc limit 2", 2},
        {"select * from person limit 1 offset 2", 1},
        {"select * from person where Name != \"\"", 1},
        {"select Name from person union select label from owned", 7},
        {"select distinct owner_id from owned", 3},
        {"with t(x) as (select 1 union all select 2) select * from t", 2},
        {"values (1), (2), (3), (4)", 4},
        {"pragma table_info(person)", 5},
        {"select count(*) from person", 1},
    };
    for (const auto& [pSql, intRows] : cases) {
        SCOPED_TRACE(pSql);
        std::optional<RecordCursor> cursor = database.SQLSelect(QString::fromUtf8(pSql));
        ASSERT_TRUE(cursor.has_value()) << database.status().ToString().toStdString();
        EXPECT_EQ(cursor->RecordCount(), intRows);
        // The count is asked for before the walk, so the walk also shows that counting leaves the
        // cursor on its first row.
        qint64 intWalked = 0;
        for (; !cursor->EndOfFile(); cursor->MoveNext()) {
            ++intWalked;
        }
        EXPECT_EQ(intWalked, intRows);
        EXPECT_TRUE(cursor->status().ok());
    }
}

TEST_F(SqlDatabaseTest, EmptyResultIsACursorAtItsEnd)
{
    // No rows is a success and gives a cursor; the empty optional is kept for statements that
    // fail. Callers can thus start their loop with EndOfFile and need no special case for an empty
    // result.
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select * from person where id > 100"));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_TRUE(cursor->EndOfFile());
    EXPECT_EQ(cursor->RecordCount(), 0);
    cursor->MoveFirst();
    EXPECT_TRUE(cursor->EndOfFile());
}

TEST_F(SqlDatabaseTest, StatementsThatCannotRunGiveNoCursor)
{
    struct Case
    {
        const char* pName;
        QString strSql;
        QVariantList clsValues;
    };

    // The cases fall into four groups: text that SQLite cannot prepare or that holds no statement,
    // statements that would change the file, more than one statement, and values that do not fit
    // the placeholders. A string list has no matching SQL type, so it has to be refused and not
    // bound as something else.
    const Case cases[] = {
        {"malformed", QStringLiteral("selec * from person"), {}},
        {"missing table", QStringLiteral("select * from CalendarItem"), {}},
        {"missing column", QStringLiteral("select * from person where service = 'SMS'"), {}},
        {"empty", QString(), {}},
        {"only a comment", QStringLiteral("-- nothing"), {}},
        {"a write", QStringLiteral("delete from person"), {}},
        {"a table made", QStringLiteral("create table x (a)"), {}},
        {"a pragma that writes", QStringLiteral("pragma user_version = 3"), {}},
        {"two statements", QStringLiteral("select 1; select 2"), {}},
        {"a select and a write", QStringLiteral("select 1; delete from person"), {}},
        {"too few values", QStringLiteral("select * from person where id = ?"), {}},
        {"too many values", QStringLiteral("select * from person"), {1}},
        {"a value without SQL form",
         QStringLiteral("select * from person where id = ?"),
         {QVariant::fromValue(QStringList{QStringLiteral("x")})}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.pName);
        EXPECT_FALSE(database.SQLSelect(entry.strSql, entry.clsValues).has_value());
        // The empty optional carries no reason, so the database's status has to hold one after
        // each of these failures.
        EXPECT_FALSE(database.status().ok());
    }
    // The connection still works, and a trailing semicolon or comment is not a second statement.
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select * from person; -- all of them\n"));
    ASSERT_TRUE(cursor.has_value());
    // Still three rows, so neither of the delete statements above had any effect. The status is
    // that of the latest query: this success replaces the failure of the last case.
    EXPECT_EQ(cursor->RecordCount(), 3);
    EXPECT_TRUE(database.status().ok());
}

TEST_F(SqlDatabaseTest, EmptyDoubleQuotedTokenIsTheEmptyText)
{
    // In standard SQL double quotes enclose a name, but SQLite can read such a token as text when
    // no column matches. Two of the four urls pass: the empty one is equal, and comparing NULL
    // gives NULL, which a WHERE clause treats as false.
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select * from bookmarks where url != \"\""));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->RecordCount(), 2) << "neither the empty text nor NULL";
}

TEST_F(SqlDatabaseTest, BoundValuesStayValues)
{
    // owner_id is declared INTEGER, so SQLite turns bound text into a number before comparing when
    // it looks like one. That is why the text 12 finds both rows of owner 12, while "12 or 1=1"
    // stays text and matches nothing.
    const QString strSql = QStringLiteral("select * from owned where owner_id = ? order by label");

    struct Case
    {
        const char* pName;
        QVariant value;
        qint64 intRows;
    };

    // The 64-bit case would find no row if the value passed through a double, which would turn
    // 9007199254740993 into 9007199254740992. NULL finds nothing because "= NULL" is never true in
    // SQL, even for a NULL column.
    const Case cases[] = {
        {"text compared as a number", QStringLiteral("12"), 2},
        {"integer", 7, 1},
        {"64-bit integer", QVariant::fromValue<qint64>(9007199254740993LL), 1},
        {"text that looks like SQL", QStringLiteral("12 or 1=1"), 0},
        {"text with a quote", QStringLiteral("7' or '1'='1"), 0},
        {"NULL", QVariant(), 0},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.pName);
        std::optional<RecordCursor> cursor = database.SQLSelect(strSql, {entry.value});
        ASSERT_TRUE(cursor.has_value()) << database.status().ToString().toStdString();
        EXPECT_EQ(cursor->RecordCount(), entry.intRows);
    }
    // Numbered placeholders take values by their number and not by their place in the text: the
    // first value, 7, goes to owner_id although ?2 comes earlier. The quote in the label needs no
    // escaping, as it never becomes part of the SQL.
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select * from owned where label = ?2 and owner_id = ?1"),
                           {7, QStringLiteral("O'Brien")});
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->RecordCount(), 1);
}

TEST_F(SqlDatabaseTest, RequeryRunsTheStatementAgainWithNewValues)
{
    // No row has owner 0, so this cursor starts at its end. It is still a prepared statement that
    // Requery can run with other values, without parsing the SQL again.
    std::optional<RecordCursor> lookup = database.SQLSelect(
        QStringLiteral("select label from owned where owner_id = ? order by label"), {0});
    ASSERT_TRUE(lookup.has_value());
    EXPECT_TRUE(lookup->EndOfFile());
    EXPECT_EQ(lookup->RecordCount(), 0);

    const struct
    {
        QVariant value;
        QStringList clsLabels;
    } kCases[] = {
        {12, {QStringLiteral("again"), QStringLiteral("twelve")}},
        {QStringLiteral("7"), {QStringLiteral("O'Brien")}},
        {QStringLiteral("12 or 1=1"), {}},
        {QVariant(), {}},
        {QVariant::fromValue<qint64>(9007199254740993LL), {QStringLiteral("huge")}},
    };

    // The cases share one cursor and go from two rows to one, then to none twice, and back to one.
    // A row, value or count left over from the run before would therefore show up in the next.
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.value.toString().toStdString());
        ASSERT_TRUE(lookup->Requery({test.value})) << lookup->status().ToString().toStdString();
        EXPECT_EQ(lookup->RecordCount(), test.clsLabels.size());
        QStringList clsLabels;
        for (; !lookup->EndOfFile(); lookup->MoveNext()) {
            clsLabels.append(lookup->Field(QStringLiteral("label")).StringValue());
        }
        EXPECT_EQ(clsLabels, test.clsLabels);
    }

    // Values that do not fit the parameters leave the cursor past its end, with the reason.
    EXPECT_FALSE(lookup->Requery({12, 13}));
    // One placeholder was given two values. The cursor must not stay on rows of the previous run,
    // which a caller could take for the answer to the new values.
    EXPECT_TRUE(lookup->EndOfFile());
    EXPECT_FALSE(lookup->status().ok());
    EXPECT_FALSE(lookup->Requery({QVariant::fromValue(QStringList())}));
    EXPECT_TRUE(lookup->EndOfFile());
    // A refused Requery does not spoil the statement: with a single fitting value it runs again
    // and stands on its first row.
    ASSERT_TRUE(lookup->Requery({7}));
    EXPECT_EQ(lookup->Field(QStringLiteral("label")).StringValue(), QStringLiteral("O'Brien"));
}

TEST_F(SqlDatabaseTest, SecondCursorLeavesTheFirstOnItsRow)
{
    // This is the pattern of an outer walk with a lookup for each row. The two cursors share a
    // connection but not a position, so running, closing and destroying the inner one must leave
    // the outer one on row 2.
    std::optional<RecordCursor> events =
        database.SQLSelect(QStringLiteral("select * from person order by id"));
    ASSERT_TRUE(events.has_value());
    events->MoveNext();
    {
        std::optional<RecordCursor> lookup = database.SQLSelect(
            QStringLiteral("select * from owned where owner_id = ?"), {QStringLiteral("12")});
        ASSERT_TRUE(lookup.has_value());
        EXPECT_EQ(lookup->Field(QStringLiteral("owner_id")).IntegerValue(), 12);
        lookup->Close();
    }
    EXPECT_EQ(events->Field(QStringLiteral("id")).IntegerValue(), 2);
    events->MoveNext();
    EXPECT_EQ(events->Field(QStringLiteral("id")).IntegerValue(), 3);
}

TEST_F(SqlDatabaseTest, CursorOutlivesTheDatabaseObject)
{
    std::optional<RecordCursor> cursor;
    {
        SqlDatabase other;
        other.SetDatabaseFile(*FileItem::FromPath(strPath));
        ASSERT_TRUE(other.Connect());
        // The cursor is taken before the database is closed and destroyed, and must keep what it
        // needs to go on reading. Closing stops new queries at once but not this cursor, which can
        // still step and count its three rows.
        cursor = other.SQLSelect(QStringLiteral("select * from person order by id"));
        other.Close();
        other.Close();
        EXPECT_FALSE(other.SQLSelect(QStringLiteral("select 1")).has_value());
    }
    ASSERT_TRUE(cursor.has_value());
    cursor->MoveNext();
    EXPECT_EQ(cursor->Field(QStringLiteral("id")).IntegerValue(), 2);
    EXPECT_EQ(cursor->RecordCount(), 3);
}

// Connect has to look at what the path leads to before reading from it, and on failure must leave
// the object unconnected, with a reason in its status and still fit to be closed.
TEST(SqlDatabase, ConnectNeedsAnExistingDatabase)
{
    QTemporaryDir temp;
    const QString strFolder = temp.path() + u'/';
    WriteBytes(strFolder + QStringLiteral("text"), "just some text, long enough to be a header");
    // The length 16 is given because a QByteArray made from the bare literal would stop before the
    // NUL that belongs to the header. With 4080 bytes of filler the file is 4096 bytes long: it
    // starts like a database, so looking at the header alone is not enough to refuse it.
    WriteBytes(strFolder + QStringLiteral("header"),
               QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\xff'));
    QDir().mkdir(strFolder + QStringLiteral("folder"));
    // Neither a FIFO nor a device is opened: SQLite would wait for a writer, or read for ever.
    ASSERT_EQ(mkfifo(QFile::encodeName(strFolder + QStringLiteral("fifo")).constData(), 0600), 0);
    // The device is reached through a symbolic link, so the check must judge the target of the
    // link and not the link itself.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), strFolder + QStringLiteral("zero")));

    {
        SqlDatabase database;
        EXPECT_FALSE(database.DatabaseFile().has_value());
        EXPECT_FALSE(database.Connect()) << "no file set";
        database.Close();
    }
    for (const char* pName : {"missing", "text", "header", "folder", "fifo", "zero"}) {
        SCOPED_TRACE(pName);
        SqlDatabase database;
        database.SetDatabaseFile(*FileItem::FromPath(strFolder + QLatin1String(pName)));
        EXPECT_FALSE(database.Connect());
        EXPECT_FALSE(database.status().ok());
        EXPECT_FALSE(database.Connected());
        EXPECT_FALSE(database.SQLSelect(QStringLiteral("select 1")).has_value());
        database.Close();
    }
    // SQLite's plain open call would create a missing file, so a mistyped path would turn into an
    // empty database.
    EXPECT_FALSE(QFile::exists(strFolder + QStringLiteral("missing"))) << "nothing is created";

    // An empty file is an empty database: it connects, and has no tables.
    WriteBytes(strFolder + QStringLiteral("empty"), QByteArray());
    SqlDatabase database;
    database.SetDatabaseFile(*FileItem::FromPath(strFolder + QStringLiteral("empty")));
    // SQLite treats a file of zero bytes as a valid database with no content. Connect therefore
    // succeeds, and the query fails because the table does not exist.
    ASSERT_TRUE(database.Connect());
    EXPECT_FALSE(database.SQLSelect(QStringLiteral("select * from message")).has_value());
}

// Write-ahead-log and rollback-journal databases, in a folder made read-only, are read without a
// byte changing in the folder.
TEST(SqlDatabase, ReadingWritesNothingBesideTheFile)
{
    QTemporaryDir temp;
    const QString strFolder = temp.path() + QStringLiteral("/profile");
    ASSERT_TRUE(QDir().mkdir(strFolder));
    const QString strRows =
        QStringLiteral("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('x'), ('y'), ('z');");
    ASSERT_TRUE(fncCreateDatabase(strFolder + QStringLiteral("/wal"),
                                  QStringLiteral("PRAGMA journal_mode=WAL;") + strRows)
                    .ok());
    ASSERT_TRUE(fncCreateDatabase(strFolder + QStringLiteral("/rollback"), strRows).ok());
    // Besides fixing the names, this shows that creating the databases left no -wal, -shm or
    // -journal file behind. One found later would come from the reading.
    ASSERT_EQ(QDir(strFolder).entryList(QDir::Files),
              (QStringList{QStringLiteral("rollback"), QStringLiteral("wal")}));
    for (const QString& strName : {QStringLiteral("wal"), QStringLiteral("rollback")}) {
        QFile::setPermissions(strFolder + u'/' + strName,
                              QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    }
    // The folder can still be listed and entered, but nothing can be added to it. An ordinary open
    // of the write-ahead-log database wants to create its -shm file here and would fail, so this
    // database needs another way of being read.
    QFile::setPermissions(strFolder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                         QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    // Taken after the permissions are changed, so that a later difference can come only from the
    // reading. The comparison also catches writes that permissions do not stop, as when the tests
    // run as root.
    const QString strBefore = fncFolderListing(strFolder);

    for (const QString& strName : {QStringLiteral("wal"), QStringLiteral("rollback")}) {
        SCOPED_TRACE(strName.toStdString());
        SqlDatabase database;
        database.SetDatabaseFile(*FileItem::FromPath(strFolder + u'/' + strName));
        ASSERT_TRUE(database.Connect()) << database.status().ToString().toStdString();
        std::optional<RecordCursor> cursor =
            database.SQLSelect(QStringLiteral("select * from t where a != \"\""));
        ASSERT_TRUE(cursor.has_value()) << database.status().ToString().toStdString();
        EXPECT_EQ(cursor->RecordCount(), 3);
        EXPECT_EQ(cursor->Field(QStringLiteral("a")).StringValue(), QStringLiteral("x"));
    }

    EXPECT_EQ(fncFolderListing(strFolder), strBefore);
    // Without write permission on the folder its files could not be unlinked, and QTemporaryDir
    // could not remove it at the end of the test.
    QFile::setPermissions(strFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Characters that mean something in a URI, or are no ASCII, stay part of the file's path: each
// folder holds a database that names its folder, and a decoy sits where a misread path would
// lead.
TEST(SqlDatabase, FolderNamesAreTakenLiterally)
{
    QTemporaryDir temp;
    const QString strRoot = temp.path() + u'/';
    auto make = [](const QString& strFile, const QString& strLabel) {
        QDir().mkpath(strFile.left(strFile.lastIndexOf(u'/')));
        // The label is put into the SQL as text, which works because none of the labels holds a
        // plain apostrophe. There is one call of arg, so percent signs in a label are not taken
        // for further places to fill.
        const Status status =
            fncCreateDatabase(strFile, QStringLiteral("CREATE TABLE place (label TEXT);"
                                                      "INSERT INTO place VALUES ('%1');")
                                           .arg(strLabel));
        ASSERT_TRUE(status.ok()) << status.ToString().toStdString();
    };
    // Decoys: the path cut at "?" or "#", and the path with "%3F" decoded.
    make(strRoot + QStringLiteral("a"), QStringLiteral("decoy"));
    make(strRoot + QStringLiteral("c"), QStringLiteral("decoy"));
    make(strRoot + QStringLiteral("e?f/db"), QStringLiteral("decoy"));

    // The first three names each have a decoy: "a?b/db" cut at the question mark leads to the file
    // a, "c#d/db" cut at the hash leads to c, and "e%3Ff/db" decoded leads to e?f/db. In "100%"
    // the percent sign starts no valid escape, and the last name is made of characters that
    // separate or encode URI parameters.
    const QString folders[] = {
        QStringLiteral("a?b"),  QStringLiteral("c#d"),          QStringLiteral("e%3Ff"),
        QStringLiteral("100%"), QStringLiteral("Ana’s iPhone"), QStringLiteral("x&y=z;w+v"),
    };
    for (const QString& strFolder : folders) {
        make(strRoot + strFolder + QStringLiteral("/db"), strFolder);
    }
    // Reading starts when all the databases exist, so a wrong path that hits another folder opens
    // a real database and is caught by its label.
    for (const QString& strFolder : folders) {
        SCOPED_TRACE(strFolder.toStdString());
        SqlDatabase database;
        database.SetDatabaseFile(*FileItem::FromPath(strRoot + strFolder + QStringLiteral("/db")));
        ASSERT_TRUE(database.Connect()) << database.status().ToString().toStdString();
        std::optional<RecordCursor> cursor =
            database.SQLSelect(QStringLiteral("select * from place"));
        ASSERT_TRUE(cursor.has_value());
        EXPECT_EQ(cursor->Field(QStringLiteral("label")).StringValue(), strFolder);
    }
}

// A database whose last pages are overwritten: the walk ends where the damage starts, with a
// status, and nothing crashes.
TEST(SqlDatabase, DamagedPagesEndTheWalk)
{
    QTemporaryDir temp;
    const QString strPath = temp.path() + QStringLiteral("/damaged");
    // The page size has to be set before the first table, as it is fixed once the file has
    // content. 2000 rows of 100 characters need at least 200000 bytes, so the table spreads over
    // many pages of 1024 bytes.
    ASSERT_TRUE(fncCreateDatabase(
                    strPath, QStringLiteral("PRAGMA page_size=1024;"
                                            "CREATE TABLE t (a TEXT);"
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                            "SELECT i + 1 FROM n WHERE i < 2000) "
                                            "INSERT INTO t SELECT printf('%0100d', i) FROM n;"))
                    .ok());
    QFile file(strPath);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 intSize = file.size();
    // Keeps the damage below a fifth of the file: 20 KiB, or 20 pages, are overwritten out of more
    // than 100 KiB. The schema at the front and many rows stay readable, so the query itself still
    // succeeds.
    ASSERT_GT(intSize, 100 * 1024);
    file.seek(intSize - 20 * 1024);
    file.write(QByteArray(20 * 1024, '\x5a'));
    // Closing flushes the overwritten bytes, so SQLite cannot meet the undamaged pages.
    file.close();

    SqlDatabase database;
    database.SetDatabaseFile(*FileItem::FromPath(strPath));
    ASSERT_TRUE(database.Connect());
    std::optional<RecordCursor> cursor = database.SQLSelect(QStringLiteral("select * from t"));
    ASSERT_TRUE(cursor.has_value());
    qint64 intWalked = 0;
    while (!cursor->EndOfFile()) {
        ++intWalked;
        cursor->MoveNext();
    }
    // Both bounds are needed: the rows before the damage are delivered, and the missing ones are
    // not passed over as if the table ended there. EndOfFile is true in either case, so the status
    // alone reveals the damage.
    EXPECT_GT(intWalked, 0);
    EXPECT_LT(intWalked, 2000);
    EXPECT_EQ(cursor->status().code(), Status::Code::Damaged);
    // The count agrees with the rows that could be read, not with the 2000 that were inserted.
    EXPECT_EQ(cursor->RecordCount(), intWalked);
}

// A view over a query without end, 10^12 rows in a file of a few KiB: a first row that never
// comes and a count are abandoned once their work is spent, with a status that says so. Every
// step of a walk has a budget of its own, so a long walk of ordinary rows goes to its end, and the
// connection serves the next query.
TEST(SqlDatabase, WorkBeyondTheBudgetIsAbandoned)
{
    // Lives until the end of the test, so the lowered limit covers the connection and the cursors
    // made below.
    const ScopedWorkBudget objBudget(1000000);
    QTemporaryDir temp;
    const QString strPath = temp.path() + QStringLiteral("/endless");
    ASSERT_TRUE(
        fncCreateDatabase(strPath, QStringLiteral("CREATE VIEW endless AS WITH RECURSIVE n(i) AS "
                                                  "(SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                                  "WHERE i < 1000000000000) SELECT i FROM n;"
                                                  "CREATE TABLE t (a INTEGER);"
                                                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                  "SELECT i + 1 FROM n WHERE i < 5000) "
                                                  "INSERT INTO t SELECT i FROM n;"))
            .ok());
    SqlDatabase database;
    database.SetDatabaseFile(*FileItem::FromPath(strPath));
    ASSERT_TRUE(database.Connect());

    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select * from endless"));
    ASSERT_TRUE(cursor.has_value()) << "the first row comes at once";
    // SQLite hands out each row of this recursion as it is made, so row 1 is cheap, but a count
    // has to run through all of them. It gives up and returns 0, which means "unknown" here; the
    // status is what tells it from an empty result.
    EXPECT_EQ(cursor->RecordCount(), 0);
    EXPECT_EQ(cursor->status().code(), Status::Code::Cancelled);
    EXPECT_EQ(cursor->RecordCount(), 0) << "not counted again";

    // Neither statement can deliver a first row in time: no i is below 0, and count(*) needs every
    // row for its single one. As SQLSelect itself goes to the first row, the failure shows there
    // as an empty optional and in the database's status.
    for (const char* pSql : {"select * from endless where i < 0", "select count(*) from endless"}) {
        SCOPED_TRACE(pSql);
        EXPECT_FALSE(database.SQLSelect(QString::fromLatin1(pSql)).has_value());
        EXPECT_EQ(database.status().code(), Status::Code::Cancelled);
    }

    // The abandoned count and the two abandoned queries have not used up the work of the whole
    // connection, or this query would be refused as well.
    cursor = database.SQLSelect(QStringLiteral("select * from t"));
    ASSERT_TRUE(cursor.has_value());
    qint64 intWalked = 0;
    for (; !cursor->EndOfFile(); cursor->MoveNext()) {
        ++intWalked;
    }
    EXPECT_EQ(intWalked, 5000);
    EXPECT_EQ(cursor->RecordCount(), 5000);
    EXPECT_TRUE(cursor->status().ok()) << cursor->status().ToString().toStdString();
}

// A database of one page holding the view "v", made from strView (a SELECT): for a walk that
// spends work without a file that grows with it.
QString CreateView(const QTemporaryDir& temp, const char* pName, const char* pView)
{
    const QString strPath = temp.path() + u'/' + QString::fromLatin1(pName);
    const Status status =
        fncCreateDatabase(strPath, QStringLiteral("CREATE VIEW v AS ") + QString::fromUtf8(pView));
    // EXPECT is used because GoogleTest's ASSERT macros cannot stand in a function that returns a
    // value. The path is returned even after a failure.
    EXPECT_TRUE(status.ok()) << status.ToString().toStdString();
    return strPath;
}

// Opens the database file at strPath on database; false when it cannot.
bool ConnectTo(SqlDatabase& database, const QString& strPath)
{
    // The file has to be set first, as Connect opens whatever was set last. The reason for a
    // failure stays in the status of database.
    database.SetDatabaseFile(*FileItem::FromPath(strPath));
    return database.Connect();
}

// The rows a cursor gives from where it stands to its end.
qint64 WalkToTheEnd(RecordCursor& cursor)
{
    // The row the cursor stands on is counted, so a new cursor over two rows gives 2. The loop
    // also stops at an error, so a caller must look at the cursor's status to know whether the
    // number is complete.
    qint64 intWalked = 0;
    for (; !cursor.EndOfFile(); cursor.MoveNext()) {
        ++intWalked;
    }
    return intWalked;
}

// The rows are computed and not stored: a walk makes SQLite work for 20000 rows while the file
// stays at one page. The closing semicolon ends the CREATE VIEW statement that CreateView puts in
// front.
const char* const kTwentyThousandRows =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
    "SELECT i FROM n;";

// The cursors of one connection draw on one budget: a walk fits alone, a second walk on the same
// connection runs out part-way, and from then on every step, count, Requery and query of the
// connection is abandoned at once. Another connection has its own budget.
TEST(SqlDatabase, StatementsOfAConnectionShareItsWork)
{
    QTemporaryDir temp;
    const QString strPath = CreateView(temp, "rows", kTwentyThousandRows);

    // What one walk costs, on a connection with work to spare.
    quint64 intWalk = 0;
    {
        SqlDatabase database;
        ASSERT_TRUE(ConnectTo(database, strPath));
        std::optional<RecordCursor> cursor = database.SQLSelect(QStringLiteral("select * from v"));
        ASSERT_TRUE(cursor.has_value());
        ASSERT_EQ(WalkToTheEnd(*cursor), 20000);
        // Read inside the block, while the connection is open. The cost is measured and not
        // written down as a number, because how many steps a row takes is up to SQLite.
        intWalk = database.Work().intSpent;
    }
    ASSERT_GT(intWalk, 20000u);
    // LastWork belongs to the class and not to an object, so it can be asked after the connection
    // is gone. It has to be read before another connection ends.
    EXPECT_EQ(SqlDatabase::LastWork().intSpent, intWalk) << "kept when the connection went";

    // One and a half walks: the file (one page) counts as the floor, at one step a byte.
    const ScopedFileLimits objLimits(1, static_cast<qint64>(intWalk * 3 / 2));
    SqlDatabase database;
    ASSERT_TRUE(ConnectTo(database, strPath));
    // The budget is work per byte times the larger of file size and floor. If a walk cost 300000,
    // the floor would be 450000 and, at one step a byte, so would the budget.
    EXPECT_EQ(database.Work().intBudget, intWalk * 3 / 2);
    // Both cursors are opened while there is work left; after that the first walk takes about two
    // thirds of the budget.
    std::optional<RecordCursor> first = database.SQLSelect(QStringLiteral("select * from v"));
    std::optional<RecordCursor> second = database.SQLSelect(QStringLiteral("select i from v"));
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(WalkToTheEnd(*first), 20000);
    EXPECT_TRUE(first->status().ok());

    const qint64 intSecond = WalkToTheEnd(*second);
    // About half a walk remains for the second cursor, so it should stop near row 10000. The wide
    // range allows for the cost of starting the statements and for work that is noticed in
    // portions.
    EXPECT_GT(intSecond, 5000);
    EXPECT_LT(intSecond, 15000);
    EXPECT_EQ(second->status().code(), Status::Code::Cancelled);
    EXPECT_TRUE(second->status().message().startsWith(
        QStringLiteral("Reading the database was abandoned: ")));
    // Spent work may lie above the budget, since what crosses the limit is counted too.
    EXPECT_GE(database.Work().intSpent, database.Work().intBudget);

    // This cursor had finished without an error, but going back to its first row means new work,
    // which the connection no longer grants. Its status therefore changes from ok to Cancelled.
    first->MoveFirst();
    EXPECT_TRUE(first->EndOfFile());
    EXPECT_EQ(first->status().code(), Status::Code::Cancelled);
    EXPECT_EQ(first->RecordCount(), 0);
    // The statement has no placeholders, so the empty list fits it and the refusal comes from the
    // spent work alone.
    EXPECT_FALSE(first->Requery({}));
    EXPECT_EQ(first->status().code(), Status::Code::Cancelled);
    EXPECT_FALSE(database.SQLSelect(QStringLiteral("select 1")).has_value());
    EXPECT_EQ(database.status().code(), Status::Code::Cancelled);

    SqlDatabase other;
    ASSERT_TRUE(ConnectTo(other, strPath));
    std::optional<RecordCursor> again = other.SQLSelect(QStringLiteral("select * from v"));
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(WalkToTheEnd(*again), 20000);
}

// A lookup run again and again, each run far below what the progress handler sees, still draws
// on the connection's work: a loop of lookups ends.
TEST_F(SqlDatabaseTest, RequeriesOfALookupSpendTheWork)
{
    // With one step a byte and the small fixture file counted as the floor, the budget is 100000.
    // The fixture's own connection was made in SetUp, before these limits, which is why the test
    // opens another one.
    const ScopedFileLimits objLimits(1, 100000);
    SqlDatabase lookups;
    ASSERT_TRUE(ConnectTo(lookups, strPath));
    std::optional<RecordCursor> cursor =
        lookups.SQLSelect(QStringLiteral("select label from owned where owner_id = ?"), {12});
    ASSERT_TRUE(cursor.has_value());
    qint64 intRuns = 0;
    // The cap of a million runs ends the loop, and fails the upper bound below, if the work should
    // ever go uncounted.
    while (intRuns < 1000000 && cursor->Requery({12})) {
        ++intRuns;
    }
    // More than 100 runs from a budget of 100000 means that a lookup costs under 1000 on average,
    // so ordinary use is not choked. Fewer than 100000 runs means that it costs more than one.
    EXPECT_GT(intRuns, 100);
    EXPECT_LT(intRuns, 100000);
    EXPECT_EQ(cursor->status().code(), Status::Code::Cancelled);
    EXPECT_TRUE(cursor->EndOfFile());
}

// The work and the longest value grow with the file's size; a file below the floor counts as the
// floor.
TEST(SqlDatabase, WorkAndValueLengthGrowWithTheFile)
{
    QTemporaryDir temp;
    const QString strSmall = temp.path() + QStringLiteral("/small");
    const QString strLarge = temp.path() + QStringLiteral("/large");
    ASSERT_TRUE(fncCreateDatabase(strSmall, QStringLiteral("CREATE TABLE t (b BLOB);")).ok());
    // The blob of 300000 bytes lifts this file well above the floor of 65536 used below, while the
    // other file, with one empty table, stays under it.
    ASSERT_TRUE(
        fncCreateDatabase(strLarge, QStringLiteral("CREATE TABLE t (b BLOB);"
                                                   "INSERT INTO t VALUES (zeroblob(300000));"
                                                   "INSERT INTO t VALUES (zeroblob(1000));"))
            .ok());
    const qint64 intLarge = QFileInfo(strLarge).size();
    ASSERT_GT(intLarge, 300000);

    const struct
    {
        const char* pCase;
        // The first number is the work per byte and the second the floor in bytes; without a value
        // the application's own limits stay in force. With 8 and 65536 the small file gets 8 *
        // 65536 = 524288 steps. In the last case the floor is 5 bytes above the large file's size,
        // so the floor decides.
        std::optional<std::pair<quint64, qint64>> objLimits;
        const QString& strPath;
        quint64 intBudget;
        qint64 intLength;
    } kCases[] = {
        {"small, real limits", std::nullopt, strSmall,
         SqlDatabase::kWorkPerByte * SqlDatabase::kFloorBytes, SqlDatabase::kFloorBytes},
        {"small", std::pair{quint64{8}, qint64{65536}}, strSmall, 8 * 65536, 65536},
        {"large", std::pair{quint64{8}, qint64{65536}}, strLarge,
         8 * static_cast<quint64>(intLarge), intLarge},
        {"large below the floor", std::pair{quint64{3}, intLarge + 5}, strLarge,
         3 * static_cast<quint64>(intLarge + 5), intLarge + 5},
    };

    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pCase);
        // An optional lets a case do without limits of its own. It is filled before Connect, where
        // budget and length are fixed, and is destroyed at the end of each pass, so the next case
        // starts from the real limits.
        std::optional<ScopedFileLimits> objLimits;
        if (test.objLimits.has_value()) {
            objLimits.emplace(test.objLimits->first, test.objLimits->second);
        }
        SqlDatabase database;
        EXPECT_EQ(database.Work().intBudget, 0u);
        EXPECT_EQ(database.LengthLimit(), 0);
        database.SetDatabaseFile(*FileItem::FromPath(test.strPath));
        ASSERT_TRUE(database.Connect());
        EXPECT_EQ(database.Work().intBudget, test.intBudget);
        // What Connect itself does is not charged, so a caller starts with the whole budget.
        EXPECT_EQ(database.Work().intSpent, 0u);
        EXPECT_EQ(database.LengthLimit(), test.intLength);
    }

    // The values a large file keeps read whole, and their bytes count as work.
    const ScopedFileLimits objLimits(8, 65536);
    SqlDatabase database;
    ASSERT_TRUE(ConnectTo(database, strLarge));
    std::optional<RecordCursor> cursor = database.SQLSelect(QStringLiteral("select b from t"));
    ASSERT_TRUE(cursor.has_value());
    // The blob is nothing but zero bytes, and all 300000 arrive as characters: the text is not cut
    // at the first NUL.
    EXPECT_EQ(cursor->StringAt(0).size(), 300000);
    // Fetching one row takes few steps, so a value above 300000 can only come from counting the
    // bytes of the blob.
    EXPECT_GT(database.Work().intSpent, 300000u);
    // Reading a value does not move the cursor, so the walk still includes the first row and finds
    // both.
    EXPECT_EQ(WalkToTheEnd(*cursor), 2);
    EXPECT_TRUE(cursor->status().ok());
}

// No value may be longer than the file (or the floor): a statement that makes one fails as a
// damaged database does, whether its first row or a later one holds it.
TEST(SqlDatabase, ValueLongerThanTheFileFails)
{
    QTemporaryDir temp;
    const QString strPath = CreateView(temp, "values", "SELECT 1 AS one;");

    // The file is a single page, so the floor of 65536 is the limit, and a value of exactly that
    // length passes. The failing cases exceed it in different ways: 40000 + 40000 = 80000 joined,
    // 1000 * 66 = 66000 by replacement, 2 * 40000 = 80000 as hex digits, and 100 * 1000 plus 99
    // commas = 100099 by grouping. Where length or "is null" surrounds the long value the final
    // result is tiny, yet the value in between still counts.
    const struct
    {
        const char* pSql;
        bool blnRuns;
    } kCases[] = {
        {"select length(printf('%.*c', 65535, 'x')) = 65535", true},
        {"select zeroblob(65536)", true},
        {"select zeroblob(65537)", false},
        {"select printf('%.*c', 40000, 'x') || printf('%.*c', 40000, 'x')", false},
        {"select length(printf('%.*c', 40000, 'x') || printf('%.*c', 40000, 'x'))", false},
        {"select replace(printf('%.*c', 1000, 'x'), 'x', printf('%.*c', 66, 'y'))", false},
        {"select hex(zeroblob(40000))", false},
        {"select printf('%.*c', 65537, 'x') is null", false},
        {"with recursive n(i) as (select 1 union all select i + 1 from n where i < 100) "
         "select group_concat(printf('%.*c', 1000, 'x')) from n",
         false},
    };

    // 1024 steps a byte make a budget of 1024 * 65536 = 67108864, so these statements meet the
    // length limit long before they run out of work.
    const ScopedFileLimits objLimits(1024, 65536);
    SqlDatabase database;
    ASSERT_TRUE(ConnectTo(database, strPath));
    for (const auto& test : kCases) {
        SCOPED_TRACE(test.pSql);
        std::optional<RecordCursor> cursor = database.SQLSelect(QString::fromLatin1(test.pSql));
        EXPECT_EQ(cursor.has_value(), test.blnRuns);
        if (!test.blnRuns) {
            EXPECT_EQ(database.status().code(), Status::Code::Damaged);
            EXPECT_EQ(database.status().message(),
                      QStringLiteral("The database gives a value longer than the whole database "
                                     "file, which no value it keeps can be."));
        }
    }

    // The three rows hold 30000, 60000 and 90000 bytes. The first two fit under 65536 and the
    // third does not, so SQLSelect succeeds and the error turns up during the walk, in the
    // cursor's status and not as an empty optional.
    std::optional<RecordCursor> cursor =
        database.SQLSelect(QStringLiteral("select zeroblob(i * 30000) as b from "
                                          "(select 1 as i union all select 2 union all select 3)"));
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(WalkToTheEnd(*cursor), 2);
    EXPECT_EQ(cursor->status().code(), Status::Code::Damaged);
}

// With the limits the application uses: a value of the floor's length is read, one byte more is
// not.
TEST(SqlDatabase, FloorLengthIsTheLongestValueOfASmallFile)
{
    QTemporaryDir temp;
    const QString strPath = CreateView(temp, "values", "SELECT 1 AS one;");
    SqlDatabase database;
    ASSERT_TRUE(ConnectTo(database, strPath));
    // The length is a bound value, so the same statement is tried at the limit and one byte above
    // it, with nothing else changed. No scoped limits are set here, so the class constants apply.
    const QString strSql = QStringLiteral("select zeroblob(?)");
    std::optional<RecordCursor> cursor = database.SQLSelect(strSql, {SqlDatabase::kFloorBytes});
    ASSERT_TRUE(cursor.has_value());
    EXPECT_EQ(cursor->StringAt(0).size(), SqlDatabase::kFloorBytes);
    EXPECT_FALSE(database.SQLSelect(strSql, {SqlDatabase::kFloorBytes + 1}).has_value());
    EXPECT_EQ(database.status().code(), Status::Code::Damaged);
}

// Rows of long values, each made in a few steps, spend the work by their bytes: a walk over a
// million of them ends after a few.
TEST(SqlDatabase, BytesOfTheRowsCountAsWork)
{
    QTemporaryDir temp;
    const QString strPath = CreateView(
        temp, "long",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
        "SELECT i, printf('%.*c', 60000, 'x') AS text FROM n;");
    // The budget is 4 * 65536 = 262144, which pays for four rows of 60000 bytes, 240000 in all,
    // and runs out in the fifth. A row stays below the length limit of 65536, so the walk ends for
    // its work and not for a value that is too long.
    const ScopedFileLimits objLimits(4, 65536);
    SqlDatabase database;
    ASSERT_TRUE(ConnectTo(database, strPath));
    std::optional<RecordCursor> cursor = database.SQLSelect(QStringLiteral("select * from v"));
    ASSERT_TRUE(cursor.has_value());
    const qint64 intWalked = WalkToTheEnd(*cursor);
    // The range around four leaves room for the steps spent besides the bytes, and for whether the
    // row that crosses the limit is still delivered.
    EXPECT_GE(intWalked, 3);
    EXPECT_LE(intWalked, 5);
    EXPECT_EQ(cursor->status().code(), Status::Code::Cancelled);
}

}  // namespace
