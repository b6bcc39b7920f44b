// The twelve data counts of a profile whose messages database holds 100,000 messages, in the old
// and in the new messages schema, with the sqlite3 command-line tool running the same statements
// on the same files for comparison. Also the work of the costliest of those counts in SQLite's
// virtual-machine steps, set against the budget after which a count is abandoned, and the time a
// count without end takes to spend that budget.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>

#include "backup/DataCounts.h"
#include "database/SqlDatabase.h"
#include "support/AllCounts.h"
#include "support/SqlFixture.h"

namespace {

// The six other databases, with row counts of a well-used device.
const char* const kOtherDatabases[][2] = {
    {"d1f062e2da26192a6625d968274bfda8d07821e4",
     "CREATE TABLE bookmarks (id INTEGER PRIMARY KEY, special_id INTEGER, parent INTEGER,"
     "  type INTEGER, title TEXT, url TEXT, num_children INTEGER, editable INTEGER,"
     "  deletable INTEGER, hidden INTEGER, order_index INTEGER, external_uuid TEXT);"
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
     "INSERT INTO bookmarks (title, url, type) SELECT 'Bookmark ' || i,"
     "  CASE WHEN i % 10 = 0 THEN '' ELSE 'https://site' || i || '.example/' END, i % 10 = 0"
     "  FROM n;"},
    {"2041457d5fe04d39d0ab481178355df6781e6858",
     "CREATE TABLE CalendarItem (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, summary TEXT,"
     "  location_id INTEGER, description TEXT, start_date REAL, start_tz TEXT, end_date REAL,"
     "  all_day INTEGER, calendar_id INTEGER, orig_item_id INTEGER, orig_date REAL,"
     "  organizer_id INTEGER, has_recurrences INTEGER, UUID TEXT);"
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)"
     "INSERT INTO CalendarItem (summary, description, start_date, end_date, start_tz)"
     "  SELECT 'Event ' || i, 'Notes of event ' || i, 380000000 + i * 3600,"
     "  380000000 + i * 3600 + 1800, 'Europe/Berlin' FROM n;"},
    {"2b2b0084a1bc3a5ac8c27afdf14afb42c61a19ca",
     "CREATE TABLE call (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER,"
     "  duration INTEGER, flags INTEGER, id INTEGER, name TEXT, country_code TEXT,"
     "  network_code TEXT, read INTEGER, assisted INTEGER, face_time_data BLOB,"
     "  originalAddress TEXT);"
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000)"
     "INSERT INTO call (address, date, duration, flags) SELECT '+4930' || (1000000 + i),"
     "  1300000000 + i * 600, i % 900, 4 + i % 2 FROM n;"},
    {"31bb7ba8914766d4ba40d6dfb6113c8b614be442",
     "CREATE TABLE ABPerson (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, First TEXT, Last TEXT,"
     "  Middle TEXT, FirstPhonetic TEXT, MiddlePhonetic TEXT, LastPhonetic TEXT,"
     "  Organization TEXT, Department TEXT, Note TEXT, Kind INTEGER, Birthday TEXT,"
     "  JobTitle TEXT, Nickname TEXT, Prefix TEXT, Suffix TEXT, CreationDate INTEGER,"
     "  ModificationDate INTEGER);"
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000)"
     "INSERT INTO ABPerson (First, Last, Organization) SELECT 'First' || i, 'Last' || i,"
     "  'Company ' || (i % 50) FROM n;"},
    {"ca3bc056d4da0bbf88b5fb3be254f3b7147e639c",
     "CREATE TABLE ZNOTE (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER,"
     "  ZDELETEDFLAG INTEGER, ZBODY INTEGER, ZCREATIONDATE TIMESTAMP,"
     "  ZMODIFICATIONDATE TIMESTAMP, ZAUTHOR VARCHAR, ZTITLE VARCHAR, ZSUMMARY VARCHAR);"
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000)"
     "INSERT INTO ZNOTE (ZTITLE, ZSUMMARY) SELECT 'Note ' || i, 'Summary ' || i FROM n;"},
    {"303e04f2a5b473c5ca2127d65365db4c3e055c05",
     "CREATE TABLE ZRECORDING (Z_PK INTEGER PRIMARY KEY, Z_ENT INTEGER, Z_OPT INTEGER,"
     "  ZDATE TIMESTAMP, ZDURATION FLOAT, ZCUSTOMLABEL VARCHAR, ZPATH VARCHAR);"
     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500)"
     "INSERT INTO ZRECORDING (ZPATH) SELECT '/var/mobile/Media/Recordings/' || i || '.m4a'"
     "  FROM n;"},
};

// The messages in the new schema: every third is an iMessage (33,333 rows), the others are SMS.
// The 2,000 rows with i % 50 = 7 have a subject, and the 10,000 rows whose ROWID % 20 is 0 or 1
// have an attachment. No row has both, since i % 50 = 7 leaves only 7 or 17 as i % 20. The guid is
// built from i because the column is UNIQUE NOT NULL.
const char* const kNewMessages =
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, guid TEXT UNIQUE NOT NULL,"
    "  text TEXT, replace INTEGER DEFAULT 0, service_center TEXT, handle_id INTEGER DEFAULT 0,"
    "  subject TEXT, country TEXT, attributedBody BLOB, version INTEGER DEFAULT 0,"
    "  type INTEGER DEFAULT 0, service TEXT, account TEXT, account_guid TEXT,"
    "  error INTEGER DEFAULT 0, date INTEGER, date_read INTEGER, date_delivered INTEGER,"
    "  is_delivered INTEGER DEFAULT 0, is_finished INTEGER DEFAULT 0,"
    "  is_emote INTEGER DEFAULT 0, is_from_me INTEGER DEFAULT 0, is_empty INTEGER DEFAULT 0,"
    "  is_delayed INTEGER DEFAULT 0, is_auto_reply INTEGER DEFAULT 0,"
    "  is_prepared INTEGER DEFAULT 0, is_read INTEGER DEFAULT 0,"
    "  is_system_message INTEGER DEFAULT 0, is_sent INTEGER DEFAULT 0,"
    "  has_dd_results INTEGER DEFAULT 0, cache_has_attachments INTEGER DEFAULT 0);"
    "CREATE TABLE message_attachment_join (message_id INTEGER REFERENCES message (ROWID),"
    "  attachment_id INTEGER, UNIQUE(message_id, attachment_id));"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO message (guid, text, service, is_from_me, subject, handle_id, date, account)"
    "  SELECT printf('%08X-0000-4000-8000-%012d', i, i),"
    "  'Message number ' || i || ', a few words of text as people write them',"
    "  CASE WHEN i % 3 = 0 THEN 'iMessage' ELSE 'SMS' END, i % 2,"
    "  CASE WHEN i % 50 = 7 THEN 'Subject' END, i % 200, 380000000 + i * 60,"
    "  'e:someone@example.com' FROM n;"
    "INSERT INTO message_attachment_join SELECT ROWID, ROWID FROM message WHERE ROWID % 20 < 2;";

// The messages in the old schema, where flags is 2 for even rows and 3 for odd ones. The CASE
// takes its first match, so a row divisible by both 25 and 97, such as 2425, gets NULL. The table
// has no index on text or flags, so each statement on it scans all 100,000 rows.
const char* const kOldMessages =
    "CREATE TABLE message (ROWID INTEGER PRIMARY KEY AUTOINCREMENT, address TEXT, date INTEGER,"
    "  text TEXT, flags INTEGER, replace INTEGER, svc_center TEXT, group_id INTEGER,"
    "  association_id INTEGER, height INTEGER, UIFlags INTEGER, version INTEGER,"
    "  subject TEXT, country TEXT, headers BLOB, recipients BLOB, read INTEGER);"
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000)"
    "INSERT INTO message (address, date, text, flags, group_id, read)"
    "  SELECT '+4930' || (1000000 + i % 200), 1300000000 + i * 60,"
    "  CASE WHEN i % 25 = 0 THEN NULL WHEN i % 97 = 0 THEN ''"
    "  ELSE 'Message number ' || i || ', a few words of text as people write them' END,"
    "  2 + i % 2, i % 200, 1 FROM n;";

// The statements of the counts, as the counts run them.
const QStringList kOtherStatements = {
    QStringLiteral("select * from bookmarks where url != \"\""),
    QStringLiteral("select * from CalendarItem"),
    QStringLiteral("select * from call"),
    QStringLiteral("select * from ABPerson"),
    QStringLiteral("select * from ZNote"),
    QStringLiteral("select * from ZRECORDING"),
};

// NULL text fails a != comparison as well as an = one, so the messages without text (every 25th)
// need the two "is null" statements of their own.
const QStringList kOldStatements = {
    QStringLiteral("select * from message where text != \"\" and flags = 2"),
    QStringLiteral("select * from message where text != \"\" and flags = 3"),
    QStringLiteral("select * from message where text is null and flags = 2"),
    QStringLiteral("select * from message where text is null and flags = 3"),
};

// The first four split the SMS by direction and by whether there is a subject or an attachment;
// the two conditions are exact opposites as long as no message_id is NULL, because NOT IN over a
// list holding NULL is never true. With the two iMessage statements they take each of the 100,000
// messages exactly once. A change to one half of a pair has to be made to the other.
const QStringList kNewStatements = {
    QStringLiteral("select * from message where service = 'SMS' and is_from_me = 0 and (subject "
                   "is null and ROWID not in (select message_id from message_attachment_join))"),
    QStringLiteral("select * from message where service = 'SMS' and is_from_me = 1 and (subject "
                   "is null and ROWID not in (select message_id from message_attachment_join))"),
    QStringLiteral("select * from message where service = 'SMS' and is_from_me = 0 and (subject "
                   "not null or ROWID in (select message_id from message_attachment_join))"),
    QStringLiteral("select * from message where service = 'SMS' and is_from_me = 1 and (subject "
                   "not null or ROWID in (select message_id from message_attachment_join))"),
    QStringLiteral("select * from message where service = 'iMessage' and is_from_me = 0"),
    QStringLiteral("select * from message where service = 'iMessage' and is_from_me = 1"),
};

// Owns the temporary folder, which is deleted with all databases in it when the static object is
// destroyed at exit. Both paths end in "/", because file names are appended to them directly.
struct Fixture
{
    QTemporaryDir objTemp;
    QString strOld;
    QString strNew;
};

// Ends the whole program on failure, since times taken on a missing or half-filled database would
// mean nothing.
void Create(const QString& strPath, const char* pSql)
{
    const Status status = fncCreateDatabase(strPath, QString::fromUtf8(pSql));
    if (!status.ok()) {
        qFatal("cannot create %s: %s", qPrintable(strPath), qPrintable(status.message()));
    }
}

// Two profiles, made once: "old" and "new" messages schema, the same six other databases.
const Fixture& Profiles()
{
    static Fixture objFixture;
    // The initialiser of this static runs the lambda once, on the first call of Profiles(); later
    // calls only return the fixture. objFixture has to be declared before it, as the lambda fills
    // it.
    static const bool blnMade = [] {
        objFixture.strOld = objFixture.objTemp.path() + QStringLiteral("/old/");
        objFixture.strNew = objFixture.objTemp.path() + QStringLiteral("/new/");
        for (const auto& [strProfile, pMessages] : {std::pair{objFixture.strOld, kOldMessages},
                                                    std::pair{objFixture.strNew, kNewMessages}}) {
            // SQLite creates a database file but not the folders above it.
            QDir().mkpath(strProfile);
            Create(strProfile + BackupDatabases::kMessages, pMessages);
            for (const auto& database : kOtherDatabases) {
                Create(strProfile + QLatin1String(database[0]), database[1]);
            }
        }
        return true;
    }();
    Q_UNUSED(blnMade);
    return objFixture;
}

// A count that gave no value adds 0, so a failed count shows up as a total that is too low; Cli()
// then reports an error on comparing it. The sum has 64 bits because the counts of 32 bits could
// overflow together.
quint64 CountAll(const QString& strProfile, qint32 intOSMajor)
{
    quint64 intTotal = 0;
    for (const std::optional<quint32>& intCount : fncAllCounts(strProfile, intOSMajor)) {
        intTotal += intCount.value_or(0);
    }
    return intTotal;
}

// The profile and intOSMajor have to belong together: 5 with the old schema, 6 with the new one.
// The total of the last iteration goes into the "rows" counter, to be held against that of the
// sqlite3 run on the same profile.
void Counts(benchmark::State& state, const QString& strProfile, qint32 intOSMajor)
{
    quint64 intRows = 0;
    for (auto _ : state) {
        intRows = CountAll(strProfile, intOSMajor);
        benchmark::DoNotOptimize(intRows);
    }
    state.counters["rows"] = static_cast<double>(intRows);
}

// Percent-encoding keeps a "?", "#" or "%" in the path from being read as part of the URI's
// syntax, and a quote from ending the SQL literal in Cli(): "/tmp/a b/x" becomes
// "file:/tmp/a%20b/x?immutable=1". With immutable=1 SQLite takes no locks and does not look for
// changes, so the file must not be written while it is open this way.
QString ImmutableUri(const QString& strPath)
{
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(strPath, "/")) +
           QStringLiteral("?immutable=1");
}

// One sqlite3 process: the messages database with the six others attached, then every statement.
// The rows are printed one per line; their number must equal the counts' total.
void Cli(benchmark::State& state, const QString& strProfile, qint32 intOSMajor)
{
    QStringList clsArguments = {QStringLiteral("-readonly"), QStringLiteral("-batch"),
                                ImmutableUri(strProfile + BackupDatabases::kMessages)};
    // The bound is the number of rows of kOtherDatabases. Each of them holds a table that no other
    // has, so the statements can name it without the db0 to db5 prefix.
    for (int i = 0; i < 6; ++i) {
        clsArguments.append(
            QStringLiteral("ATTACH '%1' AS db%2")
                .arg(ImmutableUri(strProfile + QLatin1String(kOtherDatabases[i][0])))
                .arg(i));
    }
    clsArguments += intOSMajor < 6 ? kOldStatements : kNewStatements;
    clsArguments += kOtherStatements;
    // Counted before the loop, so that it is not part of the measured time.
    const quint64 intExpected = CountAll(strProfile, intOSMajor);
    quint64 intRows = 0;
    for (auto _ : state) {
        // A new process for each iteration: its start, the opening of the file and the six ATTACH
        // statements are all in the measured time.
        QProcess process;
        process.start(QStringLiteral("sqlite3"), clsArguments);
        // -1 waits without limit; the default would give up after 30 seconds.
        process.waitForFinished(-1);
        // Counting line ends gives the number of rows only because no generated value holds a line
        // break. A text with one added to the fixtures would make this check fail.
        intRows = static_cast<quint64>(process.readAllStandardOutput().count('\n'));
        // A process that could not be started leaves no output, so the number of rows catches that
        // case whatever the exit code says.
        if (process.exitCode() != 0 || intRows != intExpected) {
            state.SkipWithError("sqlite3 failed or gave another number of rows");
            break;
        }
    }
    state.counters["rows"] = static_cast<double>(intRows);
}

// The virtual-machine steps of one count, run as the cursor runs it: the statement taken as a
// subquery of count(*).
quint64 CountSteps(const QString& strDatabase, const QString& strStatement)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_URI the "file:" text could be taken for a plain file name.
    sqlite3_open_v2(ImmutableUri(strDatabase).toUtf8().constData(), &db,
                    SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    // The line break before the closing bracket keeps it out of a "--" comment at the end of a
    // statement.
    const QByteArray bytCount =
        (QStringLiteral("SELECT count(*) FROM (\n") + strStatement + QStringLiteral("\n)"))
            .toUtf8();
    sqlite3_stmt* pStatement = nullptr;
    sqlite3_prepare_v2(db, bytCount.constData(), -1, &pStatement, nullptr);
    quint64 intSteps = 0;
    // count(*) gives its single row only after the whole subquery has run, so one step does all
    // the work. A statement that fails to prepare or to run counts as 0 and cannot become the
    // maximum.
    if (pStatement != nullptr && sqlite3_step(pStatement) == SQLITE_ROW) {
        // Read before the statement is finalized, as the counter belongs to it; the last argument,
        // 0, leaves the counter as it is.
        intSteps =
            static_cast<quint64>(sqlite3_stmt_status(pStatement, SQLITE_STMTSTATUS_VM_STEP, 0));
    }
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    // Both calls accept null.
    sqlite3_finalize(pStatement);
    sqlite3_close(db);
    return intSteps;
}

// Takes the maximum over the ten statements on the messages table; the six other databases are not
// measured. The result is in the counters, not in the time.
void BM_CostliestCountWork(benchmark::State& state)
{
    quint64 intMost = 0;
    for (auto _ : state) {
        for (const auto& [strProfile, clsStatements] :
             {std::pair{Profiles().strOld, kOldStatements},
              std::pair{Profiles().strNew, kNewStatements}}) {
            for (const QString& strStatement : clsStatements) {
                intMost = std::max(
                    intMost, CountSteps(strProfile + BackupDatabases::kMessages, strStatement));
            }
        }
    }
    state.counters["vm_steps"] = static_cast<double>(intMost);
    // How many times the costliest count fits into the budget: 4 would mean that it uses a quarter
    // of it, and below 1 it would not fit. Dividing as double keeps the fraction.
    state.counters["budget_over_steps"] =
        static_cast<double>(SqlDatabase::kWorkBudget) / static_cast<double>(intMost);
}

// A count over a view of 10^12 rows, abandoned once it has spent the budget the application uses.
void BM_EndlessCountAbandoned(benchmark::State& state)
{
    // Beside the two profile folders, not in one of them. The view stores only its definition, so
    // the file stays small although reading it yields 10^12 rows.
    const QString strPath = Profiles().objTemp.path() + QStringLiteral("/endless.db");
    Create(strPath,
           "CREATE VIEW endless AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
           "  WHERE i < 1000000000000) SELECT i AS ROWID, 'x' AS text FROM n;");
    for (auto _ : state) {
        // Made anew in each iteration, so connecting is timed too. The cursor is declared after
        // the database and is therefore destroyed before it.
        SqlDatabase database;
        database.SetDatabaseFile(*FileItem::FromPath(strPath));
        std::optional<RecordCursor> cursor;
        if (database.Connect()) {
            cursor = database.SQLSelect(QStringLiteral("select * from endless"));
        }
        // An abandoned count has to show both signs, 0 records and the status Cancelled; 0 alone
        // could also be an empty result. The status is read after RecordCount(), and a failed
        // connection ends here too, through the empty cursor.
        if (!cursor.has_value() || cursor->RecordCount() != 0 ||
            cursor->status().code() != Status::Code::Cancelled) {
            state.SkipWithError("the count was not abandoned");
            break;
        }
    }
    state.counters["budget"] = static_cast<double>(SqlDatabase::WorkBudget());
}

// Profiles() is evaluated as an argument, before the loop of Counts() starts, so making the
// databases on the first call is not timed.
void BM_CountsOldSchema(benchmark::State& state)
{
    Counts(state, Profiles().strOld, 5);
}

void BM_CountsNewSchema(benchmark::State& state)
{
    Counts(state, Profiles().strNew, 6);
}

void BM_Sqlite3CliOldSchema(benchmark::State& state)
{
    Cli(state, Profiles().strOld, 5);
}

void BM_Sqlite3CliNewSchema(benchmark::State& state)
{
    Cli(state, Profiles().strNew, 6);
}

}  // namespace

BENCHMARK(BM_CountsOldSchema)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountsNewSchema)->Unit(benchmark::kMillisecond);
// Wall-clock time, because the work is done in the child process and the CPU time of this one
// would show little of it.
BENCHMARK(BM_Sqlite3CliOldSchema)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Sqlite3CliNewSchema)->Unit(benchmark::kMillisecond)->UseRealTime();
// Once is enough: the steps for the same statement on the same file do not vary as times do.
BENCHMARK(BM_CostliestCountWork)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EndlessCountAbandoned)->Unit(benchmark::kMillisecond)->Iterations(1);
// This main creates no QCoreApplication and runs no event loop, so Cli() has to use the blocking
// wait of QProcess rather than its signals.
BENCHMARK_MAIN();
