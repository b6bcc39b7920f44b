#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <optional>

#include "platform/FileItem.h"
#include "platform/Status.h"

struct sqlite3;
struct sqlite3_stmt;

class RecordCursor;
class SqlConnection;
class SqlWorkLimit;

// The value of one named column in the current row of a RecordCursor, read when the field was
// taken: later moves of the cursor do not change it. A field of a column that the result does not
// have reads as empty text and 0.
class CursorField
{
  public:
    CursorField() = default;

    // True when the result has a column of the name asked for.
    bool Exists() const { return blnExists; }

    // The value as text, read as UTF-8 (an integer or real in its decimal form); empty text for
    // NULL and for a missing column.
    const QString& StringValue() const { return strValue; }

    // The value as a 64-bit integer, as SQLite converts it: a real is cut toward zero, a text gives
    // the number at its start; 0 for NULL and for a missing column.
    qint64 IntegerValue() const { return intValue; }

  private:
    friend class RecordCursor;

    bool blnExists = false;
    QString strValue;
    qint64 intValue = 0;
};

// The rows of one SELECT, walked forward from the first row. A cursor made by
// SqlDatabase::SQLSelect stands on the first row of the result (or at its end when there is none).
// It keeps the database connection alive while it lives, so it may outlive its SqlDatabase object;
// several cursors may be open on one connection at once, each keeping its own row.
//
// A failure while stepping (a damaged page, for instance) ends the walk as at the end of the result
// and is kept in status(). So does a step that needs more than SqlDatabase::WorkBudget() of
// SQLite's work, or more than is left of the work of its connection (SqlDatabase::Work): it is
// abandoned, and status() says Cancelled. A value longer than the connection allows
// (SqlDatabase::LengthLimit) makes the step fail with a Damaged status.
class RecordCursor
{
  public:
    RecordCursor(RecordCursor&&) noexcept;
    RecordCursor& operator=(RecordCursor&&) noexcept;
    RecordCursor(const RecordCursor&) = delete;
    RecordCursor& operator=(const RecordCursor&) = delete;
    ~RecordCursor();

    // The number of rows of the whole result, wherever the cursor stands. Counted once, on first
    // use, by a second statement on the same connection; 0 after Close. A count that needs more
    // than SqlDatabase::WorkBudget() of SQLite's work, or more than is left of its connection's,
    // is abandoned: it gives 0 and status() says Cancelled.
    qint64 RecordCount();

    // Goes back to the first row.
    void MoveFirst();

    // Goes to the next row; past the last row EndOfFile() becomes true.
    void MoveNext();

    // True when the cursor stands past the last row (always for an empty or closed result).
    bool EndOfFile() const { return !blnOnRow; }

    // The column of that name (letter case ignored; the first of equal names) in the current row.
    // Past the last row every field reads as a missing column.
    CursorField Field(const QString& strName) const;

    // The index of the column of that name in the result (letter case ignored; the first of equal
    // names), or -1 when the result has none. With FieldAt, a loop over many rows looks each name
    // up once.
    int ColumnIndex(const QString& strName) const;

    // The field of the column at that index in the current row, as Field gives it; an index that
    // names no column reads as a missing column.
    CursorField FieldAt(int intColumn) const;

    // FieldAt(intColumn).StringValue() and FieldAt(intColumn).IntegerValue(), each without
    // reading the value in the other form: for loops over many rows that need only one of them.
    QString StringAt(int intColumn) const;
    qint64 IntegerAt(int intColumn) const;

    // Runs the same statement again with other values for its parameters, without compiling it
    // anew: a lookup made once per export with SqlDatabase::SQLSelect is run per row this way.
    // The cursor then stands on the first row of the new result, its count and status start
    // afresh. False, with status() saying why and the cursor past its end, when the values do not
    // match the parameters, cannot be bound, or the first row cannot be read.
    bool Requery(const QVariantList& clsValues);

    // Releases the result; the cursor then stands past its end. Harmless when called again.
    void Close();

    // Ok, or the failure that ended a walk or a count.
    const Status& status() const { return objStatus; }

  private:
    friend class SqlDatabase;

    struct StatementDeleter
    {
        void operator()(sqlite3_stmt* pStatement) const;
    };

    using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

    // Compiles strSql as exactly one read-only statement that gives columns, and binds the
    // parameters in order. Gives nullptr and sets *status when it cannot.
    static StatementHandle Prepare(sqlite3* db, const QString& strSql,
                                   const QVariantList& clsParameters, Status* status);

    RecordCursor(std::shared_ptr<SqlConnection> objConnection, StatementHandle objStatement,
                 QString strSql, QVariantList clsParameters);

    void Step();
    sqlite3* Handle() const;
    std::optional<qint64> CountAsSubquery(SqlWorkLimit& objLimit) const;
    qint64 CountByStepping(SqlWorkLimit& objLimit);

    // Member order matters: the statement is finalised before the connection is released.
    std::shared_ptr<SqlConnection> objConnection;
    StatementHandle objStatement;
    QString strSql;
    QVariantList clsParameters;
    QHash<QString, int> clsColumns;  // lowercased column name -> first index
    std::optional<qint64> intRecordCount;
    bool blnOnRow = false;
    Status objStatus;
};

// One SQLite database file of a backup, opened read-only and immutable: nothing is ever written
// next to the file (no journal, no write-ahead log, no lock file), and a read-only copy works.
// Double-quoted tokens that name no column read as text literals, as in SQLite's default build.
//
// A database may be read together with a write-ahead log kept under another name (SetLogFile):
// the rows the log holds beyond the file are then read as SQLite reads them where the two lie
// side by side, and still nothing is written, made or removed anywhere (SqlBackupFiles).
//
// A database may also be read together with a hot rollback journal kept under another name
// (SetJournalFile): the journal of a transaction that was under way when the backup was taken,
// whose changed pages the file may already hold. The file is then read as SQLite reads it once it
// has played the journal back (RolledBackFile), before any log, and neither file is written. Its
// work and longest value are measured on the file as rolled back (fncRolledBackFileBytes).
//
// Not connected until Connect(); Close() and the destructor release the connection once the
// cursors made from it are gone. A connection and its cursors are used by one thread at a time.
//
// The work SQLite does is bounded, so that a file from a backup that holds a view over a query
// without end (a recursive one of 10^12 rows fits in 8 KiB), or one whose rows each take millions
// of steps, or one that makes values of gigabytes, never keeps the caller, and the window, busy
// for long:
//  - one step of a cursor, and one count, may take at most WorkBudget() steps of SQLite's virtual
//    machine;
//  - all the statements of one connection share its work (Work()), in proportion to the size of
//    the file: every step, count and Requery of its cursors draws from it, and every row a step
//    gives costs one more step for each byte of its text and blob values. Once it is spent, every
//    further step of the connection's cursors fails at once with a Cancelled status;
//  - no value may be longer than the pages of the file and the frames of its log that hold data,
//    each counted whole, and one page more (LengthLimit(), as fncLongestValue counts it): a step
//    that would make one fails. So does one whose printf() or format() would, in every version
//    of SQLite, and before SQLite writes the characters a number in the format asks for
//    (fncInstallBoundedPrintf).
// Both are measured on the very files SQLite reads (SqlBackupFiles), as fncDatabaseFileBytes and
// fncLogFileBytes count them: bytes past the pages the database's header counts, and log frames
// that SQLite does not apply, count for neither, so a file that only claims a length lends
// nothing. A sparse stretch (zeros that take no room on the disk) lends no work. For the length, a
// page of which the file holds any byte as data counts whole: a sparse copy keeps a run of zeros
// in a value as a hole, yet every overflow page of a value but its last begins with the number of
// the next, so the value still fits (its last page is the page more), while the pages of a file
// padded by a seek lend nothing. The room the files take on the disk counts for nothing: a file
// system that compresses reports less. For both, a file smaller than kFloorBytes counts as that
// size. The database file is measured as soon as SQLite opened it, so that its schema is read
// within the length of the file alone; the log, which SQLite opens with the first read, once the
// schema is read.
class SqlDatabase
{
  public:
    // The work, in steps of SQLite's virtual machine, after which one step or one count is
    // abandoned. The costliest count of a messages database of 100,000 messages takes some 700,000
    // steps (bench_counts measures it): this budget is about 95 times that, room for the largest
    // databases a device keeps. A query without end spends it in about a second of one core,
    // so even the six message counts of a hostile database leave the window within seconds.
    static constexpr quint64 kWorkBudget = quint64{1} << 26;

    // A connection may take kWorkPerByte steps of work for each byte of its file, and a file
    // smaller than kFloorBytes counts as that size, for the work and the longest value alike.
    // The export of real databases that does the most work, 100,000 iMessages each with its
    // attachment looked up, takes some 19 million steps (the bytes of the rows included) on a
    // file of 32 MB, 0.6 steps a byte: 0.23% of its budget of 8.2 billion (bench_mms measures
    // it). No export benchmark uses more than 0.57% of its budget (10,000 contacts with all their
    // values, of an address book without its indexes: 9.2 million steps on 6.3 MB), and the work
    // of an export grows with its rows, as the file does. A file below the floor gets 2^26 steps,
    // what one count may take: an endless view in a file of a few KiB is abandoned within
    // seconds, and makes no value longer than 256 KiB.
    static constexpr quint64 kWorkPerByte = 256;
    static constexpr qint64 kFloorBytes = qint64{256} * 1024;

    // The budget in force: kWorkBudget unless SetWorkBudget changed it.
    static quint64 WorkBudget();

    // Sets the budget of every step and count from now on, and gives the one before. Only tests
    // set another, so that a query without end is abandoned quickly.
    static quint64 SetWorkBudget(quint64 intSteps);

    // What the work and the values of a connection are measured against: steps of work per byte of
    // the file, and the size below which a file counts as that size.
    struct FileLimits
    {
        quint64 intWorkPerByte = kWorkPerByte;
        qint64 intFloorBytes = kFloorBytes;
    };

    // Sets the limits of the connections made from now on ({kWorkPerByte, kFloorBytes} until
    // then), and gives the ones before. Only tests set others, so that a connection's work or
    // values run out quickly.
    static FileLimits SetFileLimits(const FileLimits& limits);

    // The work of one connection, in steps: what it may spend, and what it spent so far (which
    // may pass the budget by the last step's work).
    struct WorkUse
    {
        quint64 intBudget = 0;
        quint64 intSpent = 0;
    };

    // The work of the connection released last in this process (once its SqlDatabase closed and
    // its cursors were gone); zeros before any was. Benchmarks read it after an export.
    static WorkUse LastWork();

    SqlDatabase();
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Names the file to open; touches nothing on disk. A connection that is open stays open on the
    // file it was opened on.
    void SetDatabaseFile(const FileItem& file) { objFile = file; }

    // The file set, or nothing when none was.
    const std::optional<FileItem>& DatabaseFile() const { return objFile; }

    // Names the write-ahead log to read with the database file from the next Connect on, or none
    // (the default). Touches nothing on disk. A log that is missing, empty, or no regular file of
    // its own (a folder, a FIFO, a link) is not read: the database is then read alone, as without
    // a log. A log that SQLite does not take for its database (one of another database, one cut
    // in the middle of a frame) leaves the rows of the file, as SQLite decides.
    void SetLogFile(const std::optional<FileItem>& file) { objLogFile = file; }

    const std::optional<FileItem>& LogFile() const { return objLogFile; }

    // True when the last Connect failed because the log set could not be put to use: it could
    // not be opened, or it is longer than ReadLimits::kDatabaseLog (status() then says Cancelled).
    // The rows of the database are then unknown, and no count or export may stand for them.
    bool LogFailed() const { return blnLogFailed; }

    // Names the hot rollback journal to play back over the database file from the next Connect
    // on, or none (the default), and the super-journals that are there: a journal that names a
    // super-journal at its end is played back only when its name, an absolute path on the device,
    // ends with "/" followed by one of clsSuperJournals. Touches nothing on disk. A journal that
    // is missing, empty, or no regular file of its own (a folder, a FIFO, a link), or one SQLite
    // would not play back (its first byte 0, a header it does not take, a super-journal that is
    // not there), is not read: the database is then read alone, as without a journal.
    void SetJournalFile(const std::optional<FileItem>& file,
                        const QList<QByteArray>& clsSuperJournals = {})
    {
        objJournalFile = file;
        clsHeldSuperJournals = clsSuperJournals;
    }

    const std::optional<FileItem>& JournalFile() const { return objJournalFile; }

    // True when the last Connect failed because the journal set could not be put to use: it
    // could not be opened or read, or it is longer than ReadLimits::kDatabaseJournal (status()
    // then says Cancelled). The rows of the database are then unknown, as its file may hold pages
    // of a transaction that never ended, and no count or export may stand for them.
    bool JournalFailed() const { return blnJournalFailed; }

    // Opens the file set as a database, rolled back by its journal and with its log when they are
    // set and to be read, and with its work budget and length limit taken from what the file, the
    // journal and the log really hold together. True when the file exists, is a regular file (links
    // followed; never a FIFO or device, which could block the open) and is an SQLite database whose
    // schema can be read; false otherwise (status() says why; LogFailed() and JournalFailed() tell
    // a log or a journal that could not be used). Never creates a file.
    bool Connect();

    // Runs one SELECT with its parameters bound in order (? or ?NNN; a QString binds as text,
    // an integer as a 64-bit integer, a double as a real, a QByteArray as a blob, a null QVariant
    // as NULL). Gives a cursor on the first row, or nothing when the database is not connected or
    // the statement cannot run: malformed, a missing table or column, not a single read-only
    // statement, a parameter count that does not match, a file that is no readable database, a
    // value longer than LengthLimit() (Damaged), a first row that takes more than WorkBudget(), or
    // more than is left of Work(), to find (status() then says Cancelled). A statement that does
    // not fit the schema (a table or column missing, malformed SQL) gives Unsupported; a file or
    // first row that cannot be read, Damaged.
    std::optional<RecordCursor> SQLSelect(const QString& strStatement,
                                          const QVariantList& clsParameters = {});

    // Closes the connection; harmless when it was never made. Open cursors keep working until
    // they go.
    void Close();

    bool Connected() const { return objConnection != nullptr; }

    // The work of the connection so far; zeros when not connected.
    WorkUse Work() const;

    // The most bytes a value of the connection may have; 0 when not connected.
    qint64 LengthLimit() const;

    // Ok, or the last failure of Connect or SQLSelect, with SQLite's message.
    const Status& status() const { return objStatus; }

  private:
    // Sets *blnWithLog when the log set is to be read with the database (a non-empty regular file
    // of its own that can be opened), clears it when the database is read alone; false, with
    // objStatus and blnLogFailed set, when the log cannot be used.
    bool CheckLog(bool* blnWithLog);

    // Sets *blnWithJournal when the journal set is to be played back over the database (a
    // non-empty regular file of its own that can be opened, naming no super-journal that is not
    // there), clears it when the database is read alone; false, with objStatus and
    // blnJournalFailed set, when the journal cannot be used.
    bool CheckJournal(bool* blnWithJournal);

    std::optional<FileItem> objFile;
    std::optional<FileItem> objLogFile;
    std::optional<FileItem> objJournalFile;
    QList<QByteArray> clsHeldSuperJournals;
    std::shared_ptr<SqlConnection> objConnection;
    Status objStatus;
    bool blnLogFailed = false;
    bool blnJournalFailed = false;
};
