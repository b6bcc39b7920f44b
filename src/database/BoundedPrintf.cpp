#include "database/BoundedPrintf.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// SQLite takes no more than this of the precision of a floating conversion.
constexpr std::int64_t kFloatPrecisionCap = 100000000;

// What SQLite's printf() does with a format and its arguments, found without running it.
struct FormatDemand
{
    // The characters its "%c" conversions write and the digits its floating conversions write
    // before trailing zeros are taken away.
    std::uint64_t intWritten = 0;

    // False when SQLite adds nothing to the text, not even an empty conversion, and so gives
    // NULL: an empty format, or one that begins with a conversion it does not know.
    bool blnWrites = false;
};

// Walks the format (up to its first NUL) as SQLite's printf() does: the flags, the width and the
// precision of each conversion (a "*" takes the next argument as an integer, a missing one giving
// 0), which argument each conversion takes, and the end of the text at the first conversion that
// SQLite does not make for SQL (an unknown letter, "%T", "%S", a format that ends inside one).
FormatDemand fncScanFormat(const char* pFormat, sqlite3_value** apArgs, int intArgs)
{
    FormatDemand demand;
    int intUsed = 0;
    const auto fncTakeInteger = [&]() -> sqlite3_int64 {
        return intUsed < intArgs ? sqlite3_value_int64(apArgs[intUsed++]) : 0;
    };
    const auto fncSkipArgument = [&]() { intUsed = std::min(intUsed + 1, intArgs); };
    const char* p = pFormat;
    while (*p != '\0') {
        if (*p != '%') {
            demand.blnWrites = true;
            while (*p != '\0' && *p != '%') {
                ++p;
            }
            if (*p == '\0') {
                break;
            }
        }
        // p stands on a "%".
        char c = *++p;
        if (c == '\0') {
            // A "%" at the very end is written as it is.
            demand.blnWrites = true;
            break;
        }
        int intPrecision = -1;
        bool blnDone = false;
        do {
            switch (c) {
                case '-':
                case '+':
                case ' ':
                case '#':
                case '!':
                case '0':
                case ',':
                    break;
                case 'l':
                    c = *++p;
                    if (c == 'l') {
                        c = *++p;
                    }
                    blnDone = true;
                    break;
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                case '7':
                case '8':
                case '9':
                    // A width: it pads the text, which SQLite does without a loop of its own.
                    do {
                        c = *++p;
                    } while (c >= '0' && c <= '9');
                    if (c == '.' || c == 'l') {
                        // Read again by the next turn.
                        --p;
                    } else {
                        blnDone = true;
                    }
                    break;
                case '*':
                    static_cast<void>(fncTakeInteger());
                    c = p[1];
                    if (c != '.' && c != 'l') {
                        c = *++p;
                        blnDone = true;
                    }
                    break;
                case '.':
                    c = *++p;
                    if (c == '*') {
                        // SQLite keeps the low 32 bits of the argument, and takes a negative
                        // precision as its magnitude.
                        intPrecision = static_cast<int>(fncTakeInteger());
                        if (intPrecision < 0) {
                            intPrecision = intPrecision >= -2147483647 ? -intPrecision : -1;
                        }
                        c = *++p;
                    } else {
                        // Digits beyond 32 bits wrap, and the top bit is dropped, as in SQLite.
                        std::uint32_t intDigits = 0;
                        while (c >= '0' && c <= '9') {
                            intDigits = intDigits * 10U + static_cast<std::uint32_t>(c - '0');
                            c = *++p;
                        }
                        intPrecision = static_cast<int>(intDigits & 0x7fffffffU);
                    }
                    if (c == 'l') {
                        --p;
                    } else {
                        blnDone = true;
                    }
                    break;
                default:
                    blnDone = true;
                    break;
            }
        } while (!blnDone && (c = *++p) != '\0');

        switch (c) {
            case 'd':
            case 'i':
            case 'u':
            case 'x':
            case 'X':
            case 'o':
            case 'p':
            case 'r':
            case 's':
            case 'z':
            case 'q':
            case 'Q':
            case 'w':
                fncSkipArgument();
                break;
            case 'f':
            case 'e':
            case 'E':
            case 'g':
            case 'G':
                fncSkipArgument();
                demand.intWritten += static_cast<std::uint64_t>(
                    intPrecision < 0 ? 6
                                     : std::min<std::int64_t>(intPrecision, kFloatPrecisionCap));
                break;
            case 'c':
                fncSkipArgument();
                demand.intWritten += static_cast<std::uint64_t>(std::max(intPrecision, 1));
                break;
            case 'n':
            case '%':
                break;
            default:
                // SQLite ends the text here.
                return demand;
        }
        demand.blnWrites = true;
        ++p;
    }
    return demand;
}

// The private connection on which SQLite's own printf() makes the text for one connection, and
// its statements "SELECT printf(?1, ..., ?n)", prepared once for each number of arguments.
class PrintfMaker
{
  public:
    PrintfMaker() = default;
    PrintfMaker(const PrintfMaker&) = delete;
    PrintfMaker& operator=(const PrintfMaker&) = delete;

    ~PrintfMaker()
    {
        for (sqlite3_stmt* pStatement : clsStatements) {
            sqlite3_finalize(pStatement);
        }
        sqlite3_close(pMaker);
    }

    // The statement for intArgs arguments (the format included), its values to be bound, on the
    // private connection, whose longest value is set to intLimit; nullptr when it cannot be made
    // (out of memory).
    sqlite3_stmt* Statement(int intArgs, int intLimit)
    {
        if (pMaker == nullptr) {
            sqlite3* pOpened = nullptr;
            const int intOpen = sqlite3_open_v2(
                ":memory:", &pOpened,
                SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
            if (intOpen != SQLITE_OK) {
                sqlite3_close(pOpened);
                return nullptr;
            }
            pMaker = pOpened;
        }
        sqlite3_limit(pMaker, SQLITE_LIMIT_LENGTH, intLimit);
        const auto intIndex = static_cast<std::size_t>(intArgs);
        if (clsStatements.size() <= intIndex) {
            clsStatements.resize(intIndex + 1, nullptr);
        }
        if (clsStatements[intIndex] == nullptr) {
            std::string strSql = "SELECT printf(";
            for (int i = 1; i <= intArgs; ++i) {
                strSql += (i > 1 ? ",?" : "?") + std::to_string(i);
            }
            strSql += ")";
            sqlite3_stmt* pPrepared = nullptr;
            if (sqlite3_prepare_v2(pMaker, strSql.c_str(), -1, &pPrepared, nullptr) != SQLITE_OK) {
                sqlite3_finalize(pPrepared);
                return nullptr;
            }
            clsStatements[intIndex] = pPrepared;
        }
        return clsStatements[intIndex];
    }

    // The private connection's last error.
    int ErrorCode() const { return pMaker != nullptr ? sqlite3_errcode(pMaker) : SQLITE_NOMEM; }

    const char* ErrorMessage() const
    {
        return pMaker != nullptr ? sqlite3_errmsg(pMaker) : "out of memory";
    }

  private:
    sqlite3* pMaker = nullptr;
    std::vector<sqlite3_stmt*> clsStatements;  // by number of arguments
};

// Each name registered holds the maker by one of these, which SQLite deletes when the connection
// closes (or the name is registered again, or its registration fails).
using SharedMaker = std::shared_ptr<PrintfMaker>;

void ForgetMaker(void* pShared)
{
    delete static_cast<SharedMaker*>(pShared);
}

// Sets the error of the call from SQLite's code.
void ResultError(sqlite3_context* pContext, int intCode, const char* pMessage)
{
    switch (intCode & 0xff) {
        case SQLITE_TOOBIG:
            sqlite3_result_error_toobig(pContext);
            break;
        case SQLITE_NOMEM:
            sqlite3_result_error_nomem(pContext);
            break;
        default:
            sqlite3_result_error(pContext, pMessage, -1);
            sqlite3_result_error_code(pContext, intCode);
            break;
    }
}

void BoundedPrintf(sqlite3_context* pContext, int intArgs, sqlite3_value** apArgs)
{
    if (intArgs < 1 || sqlite3_value_type(apArgs[0]) == SQLITE_NULL) {
        // No format: NULL.
        return;
    }
    const auto* pFormat = reinterpret_cast<const char*>(sqlite3_value_text(apArgs[0]));
    if (pFormat == nullptr) {
        sqlite3_result_error_nomem(pContext);
        return;
    }
    const int intLimit =
        sqlite3_limit(sqlite3_context_db_handle(pContext), SQLITE_LIMIT_LENGTH, -1);
    const FormatDemand demand = fncScanFormat(pFormat, apArgs + 1, intArgs - 1);
    if (demand.intWritten > static_cast<std::uint64_t>(intLimit)) {
        sqlite3_result_error_toobig(pContext);
        return;
    }
    PrintfMaker& objMaker = **static_cast<SharedMaker*>(sqlite3_user_data(pContext));
    sqlite3_stmt* pStatement = objMaker.Statement(intArgs, intLimit);
    if (pStatement == nullptr) {
        ResultError(pContext, objMaker.ErrorCode(), objMaker.ErrorMessage());
        return;
    }
    int intResult = SQLITE_OK;
    for (int i = 0; i < intArgs && intResult == SQLITE_OK; ++i) {
        intResult = sqlite3_bind_value(pStatement, i + 1, apArgs[i]);
    }
    if (intResult == SQLITE_OK) {
        intResult = sqlite3_step(pStatement);
    }
    if (intResult != SQLITE_ROW) {
        ResultError(pContext, intResult, objMaker.ErrorMessage());
    } else if (sqlite3_column_type(pStatement, 0) != SQLITE_NULL) {
        const unsigned char* pText = sqlite3_column_text(pStatement, 0);
        const int intBytes = sqlite3_column_bytes(pStatement, 0);
        if (pText == nullptr) {
            sqlite3_result_error_nomem(pContext);
        } else {
            sqlite3_result_text64(pContext, reinterpret_cast<const char*>(pText),
                                  static_cast<sqlite3_uint64>(intBytes), SQLITE_TRANSIENT,
                                  SQLITE_UTF8);
        }
    } else if (demand.blnWrites) {
        // SQLite gave up on a text longer than the limit, and gave NULL for it.
        sqlite3_result_error_toobig(pContext);
    }
    sqlite3_reset(pStatement);
    sqlite3_clear_bindings(pStatement);
}

}  // namespace

int fncInstallBoundedPrintf(sqlite3* db)
{
    const auto objMaker = std::make_shared<PrintfMaker>();
    for (const char* pName : {"printf", "format"}) {
        // SQLite deletes the holder when the registration fails, too.
        const int intResult = sqlite3_create_function_v2(
            db, pName, -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
            new SharedMaker(objMaker), &BoundedPrintf, nullptr, nullptr, &ForgetMaker);
        if (intResult != SQLITE_OK) {
            return intResult;
        }
    }
    return SQLITE_OK;
}
