#include "platform/SqlDatabase.h"

#include <sqlite3.h>

#include <QUrl>
#include <limits>

namespace {

quint64 intWorkBudget = SqlDatabase::kWorkBudget;

// How many steps of the virtual machine SQLite takes between two calls of the progress handler.
constexpr int kStepsPerTick = 1000;

// SQLite's work budget for one piece of work on a connection (a step, a count), armed while this
// object lives: once the budget is spent, SQLite interrupts the statement that runs, whose step
// then fails with SQLITE_INTERRUPT. The pieces of work never nest, as one thread runs them all.
class WorkLimit
{
  public:
    explicit WorkLimit(sqlite3* db)
        : pDatabase(db), intTicksLeft(intWorkBudget / static_cast<quint64>(kStepsPerTick))
    {
        sqlite3_progress_handler(pDatabase, kStepsPerTick, &WorkLimit::Tick, this);
    }

    ~WorkLimit() { sqlite3_progress_handler(pDatabase, 0, nullptr, nullptr); }

    WorkLimit(const WorkLimit&) = delete;
    WorkLimit& operator=(const WorkLimit&) = delete;

    // True once the budget was spent and the work interrupted.
    bool Spent() const { return blnSpent; }

  private:
    static int Tick(void* pContext)
    {
        auto* objLimit = static_cast<WorkLimit*>(pContext);
        if (objLimit->intTicksLeft == 0) {
            objLimit->blnSpent = true;
            return 1;
        }
        --objLimit->intTicksLeft;
        return 0;
    }

    sqlite3* pDatabase;
    quint64 intTicksLeft;
    bool blnSpent = false;
};

Status Abandoned()
{
    return Status::Cancelled(
        QStringLiteral("Reading the database was abandoned: it took far more work than the "
                       "database of a backup needs."));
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

RecordCursor::RecordCursor(std::shared_ptr<sqlite3> objDatabase, StatementHandle objCompiled,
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

void RecordCursor::Step()
{
    if (objStatement == nullptr) {
        blnOnRow = false;
        return;
    }
    const WorkLimit objLimit(objConnection.get());
    const int intResult = sqlite3_step(objStatement.get());
    blnOnRow = intResult == SQLITE_ROW;
    if (intResult != SQLITE_ROW && intResult != SQLITE_DONE && objStatus.ok()) {
        objStatus =
            objLimit.Spent() ? Abandoned() : Status::Damaged(SqliteMessage(objConnection.get()));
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
    const WorkLimit objLimit(objConnection.get());
    std::optional<qint64> intRows = CountAsSubquery();
    if (!intRows.has_value() && !objLimit.Spent()) {
        intRows = CountByStepping();
    }
    if (objLimit.Spent()) {
        intRows = 0;
        if (blnWasOk) {
            objStatus = Abandoned();
        }
    }
    intRecordCount = intRows;
    return *intRows;
}

std::optional<qint64> RecordCursor::CountAsSubquery() const
{
    QString strInner = QString::fromUtf8(sqlite3_sql(objStatement.get()));
    while (!strInner.isEmpty() && (strInner.back().isSpace() || strInner.back() == u';')) {
        strInner.chop(1);
    }
    // The line breaks end a comment at the end of the statement.
    const QString strCount =
        QStringLiteral("SELECT count(*) FROM (\n") + strInner + QStringLiteral("\n)");
    Status objIgnored;
    StatementHandle counter = Prepare(objConnection.get(), strCount, clsParameters, &objIgnored);
    if (counter == nullptr || sqlite3_step(counter.get()) != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(counter.get(), 0);
}

qint64 RecordCursor::CountByStepping()
{
    Status objPrepare;
    StatementHandle counter = Prepare(objConnection.get(), strSql, clsParameters, &objPrepare);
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
    if (intResult != SQLITE_DONE && objStatus.ok()) {
        objStatus = Status::Damaged(SqliteMessage(objConnection.get()));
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

SqlDatabase::SqlDatabase() = default;

SqlDatabase::~SqlDatabase()
{
    Close();
}

bool SqlDatabase::Connect()
{
    Close();
    objStatus = Status::OK();
    if (!objFile.has_value()) {
        objStatus = Status::NotFound(QStringLiteral("No database file was named."));
        return false;
    }
    if (!objFile->Exists()) {
        objStatus = Status::NotFound(objFile->NativePath() + QStringLiteral(" does not exist."));
        return false;
    }
    // SQLite opens the file without O_NONBLOCK: a FIFO would keep it waiting for a writer.
    if (!objFile->RegularFile()) {
        objStatus =
            Status::IoError(objFile->NativePath() + QStringLiteral(" is not a regular file."));
        return false;
    }
    // A URI keeps the file unchanged: immutable means no locks, no journal and no write-ahead
    // log are used or made. Every byte of the path outside the unreserved set is percent-encoded,
    // so "?", "#" and "%" in a folder name stay part of the path.
    const QByteArray bytUri = QByteArray("file:") +
                              QUrl::toPercentEncoding(objFile->NativePath(), QByteArray("/")) +
                              QByteArray("?immutable=1");
    sqlite3* pRaw = nullptr;
    const int intOpen =
        sqlite3_open_v2(bytUri.constData(), &pRaw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    std::shared_ptr<sqlite3> objOpened(pRaw, [](sqlite3* db) { sqlite3_close_v2(db); });
    if (intOpen != SQLITE_OK) {
        objStatus =
            Status::IoError(objFile->NativePath() + QStringLiteral(": ") + SqliteMessage(pRaw));
        return false;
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
    // about a third faster than SQLite's default of 2 MB.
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
    objConnection = std::move(objOpened);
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
        RecordCursor::Prepare(objConnection.get(), strStatement, clsParameters, &objPrepare);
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
