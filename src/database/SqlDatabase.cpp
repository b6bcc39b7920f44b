#include "database/SqlDatabase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QUrl>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "database/BoundedPrintf.h"
#include "database/DatabaseBytes.h"
#include "database/RollbackJournal.h"
#include "database/SqlBackupFiles.h"
#include "platform/ReadLimits.h"

namespace {

quint64 intWorkBudget = SqlDatabase::kWorkBudget;
SqlDatabase::FileLimits objFileLimits;
SqlDatabase::WorkUse objLastWork;

// How many steps of the virtual machine SQLite takes between two calls of the progress handler.
constexpr int kStepsPerTick = 1000;

quint64 SaturatingSum(quint64 a, quint64 b)
{
    return b > std::numeric_limits<quint64>::max() - a ? std::numeric_limits<quint64>::max()
                                                       : a + b;
}

// Values of db may be at most intBytes long (at most what an int holds).
void SetLengthLimit(sqlite3* db, qint64 intBytes)
{
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH,
                  static_cast<int>(std::min<qint64>(intBytes, std::numeric_limits<int>::max())));
}

struct ConnectionCloser
{
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};

}  // namespace

// One open database and the account of its work, shared by the SqlDatabase that opened it and the
// cursors made from it; closed when the last of them lets it go. Its progress handler, called by
// SQLite every kStepsPerTick steps of any statement, interrupts the piece of work that runs (a
// step, a count) once the piece has taken the ticks it was allowed.
class SqlConnection
{
  public:
    SqlConnection(sqlite3* db, quint64 intSteps) : pDatabase(db), intBudget(intSteps)
    {
        sqlite3_progress_handler(pDatabase, kStepsPerTick, &SqlConnection::Tick, this);
    }

    ~SqlConnection()
    {
        objLastWork = {intBudget, intSpent};
        sqlite3_close_v2(pDatabase);
    }

    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    sqlite3* Handle() const { return pDatabase; }

    SqlDatabase::WorkUse Work() const { return {intBudget, intSpent}; }

    // True once the connection's work is spent: no step may run any more.
    bool Spent() const { return intSpent >= intBudget; }

    // The steps left of the connection's work.
    quint64 Left() const { return Spent() ? 0 : intBudget - intSpent; }

    void Charge(quint64 intSteps) { intSpent = SaturatingSum(intSpent, intSteps); }

    // Starts a piece of work that may take intTicks calls of the progress handler.
    void Arm(quint64 intTicks)
    {
        intTicksLeft = intTicks;
        intTicksTaken = 0;
        blnArmed = true;
        blnInterrupted = false;
    }

    // Ends the piece of work; gives the calls of the progress handler it took.
    quint64 Disarm()
    {
        blnArmed = false;
        return intTicksTaken;
    }

    // True when the piece of work was interrupted for taking more than it was allowed.
    bool Interrupted() const { return blnInterrupted; }

  private:
    static int Tick(void* pContext)
    {
        auto* objConnection = static_cast<SqlConnection*>(pContext);
        if (!objConnection->blnArmed) {
            return 0;
        }
        if (objConnection->intTicksLeft == 0) {
            objConnection->blnInterrupted = true;
            return 1;
        }
        --objConnection->intTicksLeft;
        ++objConnection->intTicksTaken;
        return 0;
    }

    sqlite3* pDatabase;
    quint64 intBudget;
    quint64 intSpent = 0;
    bool blnArmed = false;
    quint64 intTicksLeft = 0;
    quint64 intTicksTaken = 0;
    bool blnInterrupted = false;
};

// SQLite's work budget for one piece of work on a connection (a step, a count), armed while this
// object lives: the piece may take WorkBudget() steps, and no more than is left of the
// connection's work. Once either is spent, SQLite interrupts the statement that runs, whose step
// then fails with SQLITE_INTERRUPT. When the piece ends, its steps are charged to the connection:
// those its statements counted, or, when more, those the progress handler saw (which include the
// work of statements SQLite runs inside them). The pieces of work never nest, as one thread runs
// them all.
class SqlWorkLimit
{
  public:
    explicit SqlWorkLimit(SqlConnection& connection) : objConnection(connection)
    {
        objConnection.Arm(std::min(intWorkBudget, objConnection.Left()) /
                          static_cast<quint64>(kStepsPerTick));
    }

    ~SqlWorkLimit()
    {
        const quint64 intSeen = objConnection.Disarm() * static_cast<quint64>(kStepsPerTick);
        objConnection.Charge(SaturatingSum(std::max(intCounted, intSeen), intValueBytes));
    }

    SqlWorkLimit(const SqlWorkLimit&) = delete;
    SqlWorkLimit& operator=(const SqlWorkLimit&) = delete;

    // Adds the steps pStatement took since they were last counted.
    void CountSteps(sqlite3_stmt* pStatement)
    {
        intCounted += static_cast<quint64>(static_cast<unsigned int>(
            sqlite3_stmt_status(pStatement, SQLITE_STMTSTATUS_VM_STEP, 1)));
    }

    // Adds one step for each byte of the text and blob values of the row pStatement stands on.
    void CountValues(sqlite3_stmt* pStatement)
    {
        const int intColumns = sqlite3_data_count(pStatement);
        for (int i = 0; i < intColumns; ++i) {
            const int intType = sqlite3_column_type(pStatement, i);
            if (intType == SQLITE_TEXT || intType == SQLITE_BLOB) {
                intValueBytes += static_cast<quint64>(sqlite3_column_bytes(pStatement, i));
            }
        }
    }

    // True once the budget was spent and the work interrupted.
    bool Spent() const { return objConnection.Interrupted(); }

  private:
    SqlConnection& objConnection;
    quint64 intCounted = 0;
    quint64 intValueBytes = 0;
};

namespace {

Status Abandoned()
{
    return Status::Cancelled(
        QStringLiteral("Reading the database was abandoned: it took far more work than the "
                       "database of a backup needs."));
}

Status TooLong()
{
    return Status::Damaged(
        QStringLiteral("The database gives a value longer than the whole database file, which no "
                       "value it keeps can be."));
}

QString SqliteMessage(sqlite3* db)
{
    return QString::fromUtf8(db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

// Binds one value; false for a kind of value that has no SQLite form.
bool BindValue(sqlite3_stmt* pStatement, int intIndex, const QVariant& value)
{
    if (!value.isValid() || value.isNull()) {
        return sqlite3_bind_null(pStatement, intIndex) == SQLITE_OK;
    }
    switch (value.metaType().id()) {
        case QMetaType::QString: {
            const QByteArray bytText = value.toString().toUtf8();
            return sqlite3_bind_text64(pStatement, intIndex, bytText.constData(),
                                       static_cast<sqlite3_uint64>(bytText.size()),
                                       SQLITE_TRANSIENT, SQLITE_UTF8) == SQLITE_OK;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytBlob = value.toByteArray();
            return sqlite3_bind_blob64(pStatement, intIndex, bytBlob.constData(),
                                       static_cast<sqlite3_uint64>(bytBlob.size()),
                                       SQLITE_TRANSIENT) == SQLITE_OK;
        }
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return sqlite3_bind_int64(pStatement, intIndex, value.toLongLong()) == SQLITE_OK;
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qint64>::max())) {
                return false;
            }
            return sqlite3_bind_int64(pStatement, intIndex, value.toLongLong()) == SQLITE_OK;
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(pStatement, intIndex, value.toDouble()) == SQLITE_OK;
        default:
            return false;
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// RecordCursor

void RecordCursor::StatementDeleter::operator()(sqlite3_stmt* pStatement) const
{
    sqlite3_finalize(pStatement);
}

RecordCursor::StatementHandle RecordCursor::Prepare(sqlite3* db, const QString& strSql,
                                                    const QVariantList& clsParameters,
                                                    Status* status)
{
    const QByteArray bytSql = strSql.toUtf8();
    const char* pTail = nullptr;
    sqlite3_stmt* pRaw = nullptr;
    if (const int intResult = sqlite3_prepare_v2(db, bytSql.constData(),
                                                 static_cast<int>(bytSql.size()), &pRaw, &pTail);
        intResult != SQLITE_OK) {
        // A damaged file is Damaged; a statement that does not fit the schema (a table or column
        // missing) is Unsupported: the database is fine, it just lacks what the query reads.
        const int intPrimary = intResult & 0xFF;
        const bool blnDamaged = intPrimary == SQLITE_CORRUPT || intPrimary == SQLITE_NOTADB ||
                                intPrimary == SQLITE_IOERR || intPrimary == SQLITE_NOMEM;
        *status = blnDamaged ? Status::Damaged(SqliteMessage(db))
                             : Status::Unsupported(SqliteMessage(db));
        sqlite3_finalize(pRaw);
        return nullptr;
    }
    StatementHandle statement(pRaw);
    if (statement == nullptr) {
        *status = Status::Unsupported(QStringLiteral("The query holds no statement."));
        return nullptr;
    }
    // Whatever follows the first statement may only be blanks, comments or semicolons.
    const char* pEnd = bytSql.constData() + bytSql.size();
    if (pTail != nullptr && pTail < pEnd) {
        sqlite3_stmt* pNext = nullptr;
        const int intResult =
            sqlite3_prepare_v2(db, pTail, static_cast<int>(pEnd - pTail), &pNext, nullptr);
        const bool blnMore = intResult != SQLITE_OK || pNext != nullptr;
        sqlite3_finalize(pNext);
        if (blnMore) {
            *status =
                Status::Unsupported(QStringLiteral("The query holds more than one statement."));
            return nullptr;
        }
    }
    if (sqlite3_stmt_readonly(statement.get()) == 0 || sqlite3_column_count(statement.get()) == 0) {
        *status = Status::Unsupported(QStringLiteral("The query is not a SELECT."));
        return nullptr;
    }
    if (sqlite3_bind_parameter_count(statement.get()) != clsParameters.size()) {
        *status = Status::Unsupported(QStringLiteral("The query takes %1 values, %2 were given.")
                                          .arg(sqlite3_bind_parameter_count(statement.get()))
                                          .arg(clsParameters.size()));
        return nullptr;
    }
    for (qsizetype i = 0; i < clsParameters.size(); ++i) {
        if (!BindValue(statement.get(), static_cast<int>(i + 1), clsParameters.at(i))) {
            *status = Status::Unsupported(
                QStringLiteral("Value %1 of the query cannot be bound.").arg(i + 1));
            return nullptr;
        }
    }
    return statement;
}

RecordCursor::RecordCursor(std::shared_ptr<SqlConnection> objDatabase, StatementHandle objCompiled,
                           QString strStatement, QVariantList clsValues)
    : objConnection(std::move(objDatabase)),
      objStatement(std::move(objCompiled)),
      strSql(std::move(strStatement)),
      clsParameters(std::move(clsValues))
{
    const int intColumns = sqlite3_column_count(objStatement.get());
    for (int i = 0; i < intColumns; ++i) {
        const QString strName =
            QString::fromUtf8(sqlite3_column_name(objStatement.get(), i)).toLower();
        if (!clsColumns.contains(strName)) {
            clsColumns.insert(strName, i);
        }
    }
    Step();
    if (!blnOnRow && objStatus.ok()) {
        // The result is empty: no need to count it.
        intRecordCount = 0;
    }
}

RecordCursor::RecordCursor(RecordCursor&&) noexcept = default;
RecordCursor& RecordCursor::operator=(RecordCursor&&) noexcept = default;
RecordCursor::~RecordCursor() = default;

sqlite3* RecordCursor::Handle() const
{
    return objConnection->Handle();
}

void RecordCursor::Step()
{
    blnOnRow = false;
    if (objStatement == nullptr) {
        return;
    }
    if (objConnection->Spent()) {
        if (objStatus.ok()) {
            objStatus = Abandoned();
        }
        return;
    }
    SqlWorkLimit objLimit(*objConnection);
    const int intResult = sqlite3_step(objStatement.get());
    objLimit.CountSteps(objStatement.get());
    blnOnRow = intResult == SQLITE_ROW;
    if (blnOnRow) {
        objLimit.CountValues(objStatement.get());
    } else if (intResult != SQLITE_DONE && objStatus.ok()) {
        objStatus = objLimit.Spent()             ? Abandoned()
                    : intResult == SQLITE_TOOBIG ? TooLong()
                                                 : Status::Damaged(SqliteMessage(Handle()));
    }
}

qint64 RecordCursor::RecordCount()
{
    if (intRecordCount.has_value()) {
        return *intRecordCount;
    }
    if (objStatement == nullptr) {
        return 0;
    }
    // Counting runs a second statement, so that this one keeps its row. SQLite counts the rows of
    // the statement taken as a subquery reading only the columns that its conditions need; a
    // statement that cannot stand as a subquery (a PRAGMA, say), or a count that fails, is counted
    // by stepping through a copy of it. Both ways together have one budget of work.
    const bool blnWasOk = objStatus.ok();
    std::optional<qint64> intRows;
    bool blnAbandoned = objConnection->Spent();
    if (!blnAbandoned) {
        SqlWorkLimit objLimit(*objConnection);
        intRows = CountAsSubquery(objLimit);
        if (!intRows.has_value() && !objLimit.Spent()) {
            intRows = CountByStepping(objLimit);
        }
        blnAbandoned = objLimit.Spent();
    }
    if (blnAbandoned) {
        intRows = 0;
        if (blnWasOk) {
            objStatus = Abandoned();
        }
    }
    intRecordCount = intRows;
    return *intRows;
}

std::optional<qint64> RecordCursor::CountAsSubquery(SqlWorkLimit& objLimit) const
{
    QString strInner = QString::fromUtf8(sqlite3_sql(objStatement.get()));
    while (!strInner.isEmpty() && (strInner.back().isSpace() || strInner.back() == u';')) {
        strInner.chop(1);
    }
    // The line breaks end a comment at the end of the statement.
    const QString strCount =
        QStringLiteral("SELECT count(*) FROM (\n") + strInner + QStringLiteral("\n)");
    Status objIgnored;
    StatementHandle counter = Prepare(Handle(), strCount, clsParameters, &objIgnored);
    if (counter == nullptr) {
        return std::nullopt;
    }
    const int intResult = sqlite3_step(counter.get());
    objLimit.CountSteps(counter.get());
    if (intResult != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(counter.get(), 0);
}

qint64 RecordCursor::CountByStepping(SqlWorkLimit& objLimit)
{
    Status objPrepare;
    StatementHandle counter = Prepare(Handle(), strSql, clsParameters, &objPrepare);
    if (counter == nullptr) {
        if (objStatus.ok()) {
            objStatus = objPrepare;
        }
        return 0;
    }
    qint64 intRows = 0;
    int intResult = SQLITE_ROW;
    while ((intResult = sqlite3_step(counter.get())) == SQLITE_ROW) {
        ++intRows;
    }
    objLimit.CountSteps(counter.get());
    if (intResult != SQLITE_DONE && objStatus.ok()) {
        objStatus =
            intResult == SQLITE_TOOBIG ? TooLong() : Status::Damaged(SqliteMessage(Handle()));
    }
    return intRows;
}

void RecordCursor::MoveFirst()
{
    if (objStatement == nullptr) {
        return;
    }
    sqlite3_reset(objStatement.get());
    Step();
}

bool RecordCursor::Requery(const QVariantList& clsValues)
{
    blnOnRow = false;
    intRecordCount.reset();
    objStatus = Status::OK();
    if (objStatement == nullptr) {
        objStatus = Status::Unsupported(QStringLiteral("The query was closed."));
        return false;
    }
    sqlite3_stmt* pStatement = objStatement.get();
    sqlite3_reset(pStatement);
    sqlite3_clear_bindings(pStatement);
    if (sqlite3_bind_parameter_count(pStatement) != clsValues.size()) {
        objStatus = Status::Unsupported(QStringLiteral("The query takes %1 values, %2 were given.")
                                            .arg(sqlite3_bind_parameter_count(pStatement))
                                            .arg(clsValues.size()));
        return false;
    }
    for (qsizetype i = 0; i < clsValues.size(); ++i) {
        if (!BindValue(pStatement, static_cast<int>(i + 1), clsValues.at(i))) {
            objStatus = Status::Unsupported(
                QStringLiteral("Value %1 of the query cannot be bound.").arg(i + 1));
            return false;
        }
    }
    clsParameters = clsValues;
    Step();
    if (!blnOnRow && objStatus.ok()) {
        intRecordCount = 0;
    }
    return objStatus.ok();
}

void RecordCursor::MoveNext()
{
    if (blnOnRow) {
        Step();
    }
}

CursorField RecordCursor::Field(const QString& strName) const
{
    return FieldAt(ColumnIndex(strName));
}

int RecordCursor::ColumnIndex(const QString& strName) const
{
    return clsColumns.value(strName.toLower(), -1);
}

CursorField RecordCursor::FieldAt(int intColumn) const
{
    CursorField field;
    if (!blnOnRow || objStatement == nullptr || intColumn < 0 ||
        intColumn >= sqlite3_column_count(objStatement.get())) {
        return field;
    }
    sqlite3_stmt* pStatement = objStatement.get();
    field.blnExists = true;
    // The type must be read before any conversion changes it.
    if (sqlite3_column_type(pStatement, intColumn) == SQLITE_NULL) {
        return field;
    }
    field.intValue = sqlite3_column_int64(pStatement, intColumn);
    const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, intColumn));
    const int intBytes = sqlite3_column_bytes(pStatement, intColumn);
    field.strValue = pText != nullptr ? QString::fromUtf8(pText, intBytes) : QString();
    return field;
}

QString RecordCursor::StringAt(int intColumn) const
{
    if (!blnOnRow || objStatement == nullptr || intColumn < 0 ||
        intColumn >= sqlite3_column_count(objStatement.get())) {
        return QString();
    }
    sqlite3_stmt* pStatement = objStatement.get();
    if (sqlite3_column_type(pStatement, intColumn) == SQLITE_NULL) {
        return QString();
    }
    const auto* pText = reinterpret_cast<const char*>(sqlite3_column_text(pStatement, intColumn));
    const int intBytes = sqlite3_column_bytes(pStatement, intColumn);
    return pText != nullptr ? QString::fromUtf8(pText, intBytes) : QString();
}

qint64 RecordCursor::IntegerAt(int intColumn) const
{
    if (!blnOnRow || objStatement == nullptr || intColumn < 0 ||
        intColumn >= sqlite3_column_count(objStatement.get())) {
        return 0;
    }
    return sqlite3_column_int64(objStatement.get(), intColumn);
}

void RecordCursor::Close()
{
    objStatement.reset();
    objConnection.reset();
    clsColumns.clear();
    intRecordCount = 0;
    blnOnRow = false;
}

// ---------------------------------------------------------------------------------------------
// SqlDatabase

quint64 SqlDatabase::WorkBudget()
{
    return intWorkBudget;
}

quint64 SqlDatabase::SetWorkBudget(quint64 intSteps)
{
    const quint64 intBefore = intWorkBudget;
    intWorkBudget = intSteps;
    return intBefore;
}

SqlDatabase::FileLimits SqlDatabase::SetFileLimits(const FileLimits& limits)
{
    const FileLimits objBefore = objFileLimits;
    objFileLimits = limits;
    return objBefore;
}

SqlDatabase::WorkUse SqlDatabase::LastWork()
{
    return objLastWork;
}

SqlDatabase::SqlDatabase() = default;

SqlDatabase::~SqlDatabase()
{
    Close();
}

namespace {

// What a file that a database is read with (its write-ahead log, its rollback journal) is.
enum class SideFile {
    None,    // no file of its own to read (missing, empty, a folder, a FIFO, a link)
    Opened,  // a regular file, opened
    Failed,  // a file that cannot be used
};

// Opens file, strWhat (with its closing blank) in messages, for reading, never through a link and
// never waiting on a FIFO, when it is a regular file of more than 0 bytes: Opened, with
// *pDescriptor, which the caller closes. Failed, with *status saying why, when it is longer than
// intLimit (Cancelled) or cannot be opened (IoError).
SideFile OpenSideFile(const FileItem& file, const QString& strWhat, qint64 intLimit,
                      int* pDescriptor, Status* status)
{
    const QByteArray bytPath = QFile::encodeName(file.NativePath());
    struct stat info = {};
    if (::lstat(bytPath.constData(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        return SideFile::None;
    }
    if (info.st_size > intLimit) {
        *status = Status::Cancelled(
            strWhat + file.NativePath() +
            QStringLiteral(" is larger than 1 GiB, far more than a device keeps: reading the "
                           "database was abandoned."));
        return SideFile::Failed;
    }
    do {
        *pDescriptor = ::open(bytPath.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    } while (*pDescriptor < 0 && errno == EINTR);
    if (*pDescriptor < 0) {
        *status =
            Status::IoError(strWhat + file.NativePath() + QStringLiteral(" could not be opened: ") +
                            QString::fromLocal8Bit(std::strerror(errno)));
        return SideFile::Failed;
    }
    return SideFile::Opened;
}

}  // namespace

bool SqlDatabase::CheckLog(bool* blnWithLog)
{
    *blnWithLog = false;
    if (!objLogFile.has_value()) {
        return true;
    }
    int intDescriptor = -1;
    switch (OpenSideFile(*objLogFile, QStringLiteral("The write-ahead log "),
                         ReadLimits::kDatabaseLog, &intDescriptor, &objStatus)) {
        case SideFile::None:
            // No log of its own to read: the database alone.
            return true;
        case SideFile::Failed:
            blnLogFailed = true;
            return false;
        case SideFile::Opened:
            break;
    }
    ::close(intDescriptor);
    *blnWithLog = true;
    return true;
}

bool SqlDatabase::CheckJournal(bool* blnWithJournal)
{
    *blnWithJournal = false;
    if (!objJournalFile.has_value()) {
        return true;
    }
    int intDescriptor = -1;
    switch (OpenSideFile(*objJournalFile, QStringLiteral("The rollback journal "),
                         ReadLimits::kDatabaseJournal, &intDescriptor, &objStatus)) {
        case SideFile::None:
            // No journal of its own to play back: the database alone.
            return true;
        case SideFile::Failed:
            blnJournalFailed = true;
            return false;
        case SideFile::Opened:
            break;
    }
    // A journal that names a super-journal belongs to a transaction over several databases,
    // which ended once its super-journal was gone: SQLite plays it back only while that file is
    // there.
    QByteArray bytSuperJournal;
    const bool blnRead = fncSuperJournalName(intDescriptor, &bytSuperJournal);
    const int intError = errno;
    ::close(intDescriptor);
    if (!blnRead) {
        blnJournalFailed = true;
        objStatus =
            Status::IoError(QStringLiteral("The rollback journal ") + objJournalFile->NativePath() +
                            QStringLiteral(" could not be read: ") +
                            QString::fromLocal8Bit(std::strerror(intError)));
        return false;
    }
    *blnWithJournal =
        bytSuperJournal.isEmpty() ||
        std::any_of(clsHeldSuperJournals.cbegin(), clsHeldSuperJournals.cend(),
                    [&bytSuperJournal](const QByteArray& bytHeld) {
                        return bytSuperJournal.endsWith(QByteArray(QByteArray("/") + bytHeld));
                    });
    return true;
}

bool SqlDatabase::Connect()
{
    Close();
    objStatus = Status::OK();
    blnLogFailed = false;
    blnJournalFailed = false;
    if (!objFile.has_value()) {
        objStatus = Status::NotFound(QStringLiteral("No database file was named."));
        return false;
    }
    if (!objFile->Exists()) {
        objStatus = Status::NotFound(objFile->NativePath() + QStringLiteral(" does not exist."));
        return false;
    }
    // The layer opens only regular files (and never waits on a FIFO), and SQLite would say no
    // more than that it cannot open the file: a FIFO, a device or a folder is told as such.
    if (!objFile->RegularFile()) {
        objStatus =
            Status::IoError(objFile->NativePath() + QStringLiteral(" is not a regular file."));
        return false;
    }
    bool blnWithLog = false;
    if (!CheckLog(&blnWithLog)) {
        return false;
    }
    bool blnWithJournal = false;
    if (!CheckJournal(&blnWithJournal)) {
        return false;
    }
    if (SqlBackupFiles::VfsName() == nullptr) {
        objStatus = Status::IoError(objFile->NativePath() +
                                    QStringLiteral(" could not be read: SQLite did not take the "
                                                   "layer that reads the files of a backup."));
        return false;
    }
    // The layer opens the file, and the log when there is one, read-only and makes nothing.
    // Without a log, immutable means no locks, no journal and no write-ahead log are looked for.
    // Every byte of a path outside the unreserved set is percent-encoded, so "?", "#", "&" and "%"
    // in a folder name stay part of the path.
    QByteArray bytUri =
        QByteArray("file:") + QUrl::toPercentEncoding(objFile->NativePath(), QByteArray("/"));
    if (blnWithLog) {
        bytUri += QByteArray("?") + SqlBackupFiles::kLogParameter + QByteArray("=") +
                  QUrl::toPercentEncoding(objLogFile->NativePath(), QByteArray("/"));
    } else {
        bytUri += QByteArray("?immutable=1");
    }
    // A journal to play back is the layer's to read: SQLite itself looks for none, and could not
    // roll one back on a file it may not write.
    if (blnWithJournal) {
        bytUri += QByteArray("&") + SqlBackupFiles::kJournalParameter + QByteArray("=") +
                  QUrl::toPercentEncoding(objJournalFile->NativePath(), QByteArray("/"));
    }
    // One thread uses a connection and its cursors, so the connection takes no lock on each call:
    // a row's values are read, and counted as work, without one.
    sqlite3* pRaw = nullptr;
    const int intOpen = sqlite3_open_v2(
        bytUri.constData(), &pRaw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
        SqlBackupFiles::VfsName());
    std::unique_ptr<sqlite3, ConnectionCloser> objOpened(pRaw);
    if (intOpen != SQLITE_OK) {
        // The layer fails the open so only when the journal cannot be opened or read.
        blnJournalFailed = blnWithJournal && sqlite3_extended_errcode(pRaw) == SQLITE_IOERR_READ;
        objStatus =
            Status::IoError(objFile->NativePath() + QStringLiteral(": ") + SqliteMessage(pRaw));
        return false;
    }
    // The file's views may call printf() and format(), which the SQLite of some systems lets give
    // NULL for a text past the length limit, and spend seconds of one step on a number in the
    // format: they are bounded as every other value is before any statement is prepared.
    if (const int intPrintf = fncInstallBoundedPrintf(pRaw); intPrintf != SQLITE_OK) {
        objStatus = Status::IoError(objFile->NativePath() + QStringLiteral(": ") +
                                    QString::fromUtf8(sqlite3_errstr(intPrintf)));
        return false;
    }
    // No value the files keep is longer than the pages that hold their data, and the work of
    // reading them grows with the bytes they hold: a value or a piece of work far beyond that
    // comes from a query the file holds. Both are measured on the files the layer opened for
    // SQLite (fncLongestValue, ReadBytes::intHeld), the database file as soon as it is open,
    // before any statement reads its schema: the schema is read with the length of the database
    // file alone, as the log is opened only by the first read.
    // A file whose journal the layer plays back is measured as it is read.
    const int intFileDescriptor = SqlBackupFiles::OpenDescriptor(pRaw, false);
    const RolledBackFile* pRolledBack = SqlBackupFiles::RolledBack(pRaw);
    const ReadBytes objFileBytes = pRolledBack != nullptr ? fncRolledBackFileBytes(*pRolledBack)
                                   : intFileDescriptor >= 0
                                       ? fncDatabaseFileBytes(intFileDescriptor)
                                       : ReadBytes{};
    SetLengthLimit(
        pRaw, std::max(fncLongestValue(objFileBytes, ReadBytes{}), objFileLimits.intFloorBytes));
    if (blnWithLog) {
        // The log's index is kept in the connection's own memory, which only exclusive locking
        // allows, and the log is never folded into the file when the connection closes.
        sqlite3_db_config(pRaw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_exec(pRaw, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) !=
            SQLITE_OK) {
            blnLogFailed = true;
            objStatus =
                Status::IoError(objFile->NativePath() + QStringLiteral(": ") + SqliteMessage(pRaw));
            return false;
        }
    }
    // Queries compare columns with "" (an empty double-quoted token), which must read as the
    // empty text whatever the library's build options are. The file comes from a backup, so its
    // schema is not trusted to run functions with side effects.
    sqlite3_db_config(pRaw, SQLITE_DBCONFIG_DQS_DML, 1, nullptr);
    sqlite3_db_config(pRaw, SQLITE_DBCONFIG_DQS_DDL, 1, nullptr);
    sqlite3_db_config(pRaw, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(pRaw, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    // The queries read tables from end to end, once, and the system keeps the file's pages in
    // memory anyway: a page cache that stays within the processor's cache reads a large table
    // about a third faster than SQLite's default of 2 MB. The pragma is the first statement that
    // reads the schema, and so opens the log.
    sqlite3_exec(pRaw, "PRAGMA cache_size = -256", nullptr, nullptr, nullptr);

    // Reading the schema tells a database from any other file.
    sqlite3_stmt* pProbe = nullptr;
    int intProbe =
        sqlite3_prepare_v2(pRaw, "SELECT 1 FROM sqlite_master LIMIT 1", -1, &pProbe, nullptr);
    if (intProbe == SQLITE_OK) {
        intProbe = sqlite3_step(pProbe);
    }
    sqlite3_finalize(pProbe);
    if (intProbe != SQLITE_ROW && intProbe != SQLITE_DONE) {
        objStatus =
            Status::Damaged(objFile->NativePath() + QStringLiteral(": ") + SqliteMessage(pRaw));
        return false;
    }
    // SQLite opened the log with the first read of the schema, unless the database file is empty.
    const int intLogDescriptor = blnWithLog ? SqlBackupFiles::OpenDescriptor(pRaw, true) : -1;
    const ReadBytes objLogBytes =
        intLogDescriptor >= 0 ? fncLogFileBytes(intLogDescriptor) : ReadBytes{};
    SetLengthLimit(
        pRaw, std::max(fncLongestValue(objFileBytes, objLogBytes), objFileLimits.intFloorBytes));
    const auto intHeld = static_cast<quint64>(
        std::max(objFileBytes.intHeld + objLogBytes.intHeld, objFileLimits.intFloorBytes));
    const quint64 intBudget =
        objFileLimits.intWorkPerByte != 0 &&
                intHeld > std::numeric_limits<quint64>::max() / objFileLimits.intWorkPerByte
            ? std::numeric_limits<quint64>::max()
            : intHeld * objFileLimits.intWorkPerByte;
    objConnection = std::make_shared<SqlConnection>(objOpened.get(), intBudget);
    // The connection owns the handle now.
    static_cast<void>(objOpened.release());
    return true;
}

std::optional<RecordCursor> SqlDatabase::SQLSelect(const QString& strStatement,
                                                   const QVariantList& clsParameters)
{
    if (objConnection == nullptr) {
        objStatus = Status::Unsupported(QStringLiteral("The database is not connected."));
        return std::nullopt;
    }
    Status objPrepare;
    RecordCursor::StatementHandle compiled =
        RecordCursor::Prepare(objConnection->Handle(), strStatement, clsParameters, &objPrepare);
    if (compiled == nullptr) {
        objStatus = objPrepare;
        return std::nullopt;
    }
    RecordCursor cursor(objConnection, std::move(compiled), strStatement, clsParameters);
    if (!cursor.status().ok()) {
        // The first row could not be read: the query cannot run on this file.
        objStatus = cursor.status();
        return std::nullopt;
    }
    objStatus = Status::OK();
    return cursor;
}

void SqlDatabase::Close()
{
    objConnection.reset();
}

SqlDatabase::WorkUse SqlDatabase::Work() const
{
    return objConnection != nullptr ? objConnection->Work() : WorkUse{};
}

qint64 SqlDatabase::LengthLimit() const
{
    return objConnection != nullptr
               ? sqlite3_limit(objConnection->Handle(), SQLITE_LIMIT_LENGTH, -1)
               : 0;
}
