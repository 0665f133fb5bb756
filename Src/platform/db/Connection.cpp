/*
 * Runs SQL on SQLite and PostgreSQL through ODBC. A Connection owns the environment and connection
 * handles and tracks the transaction and its savepoints; a Statement owns one statement handle and
 * goes through Prepare, Execute and then Fetch, with Cell reading the current row. Execute also
 * describes the result and binds its leading numeric columns, while the other cells are read one
 * by one. The catalogue queries fill a Statement too and are read with the same Fetch. Failures
 * come back as false or FetchResult::Error, with the details kept per thread for TakeLastError.
 * Transaction ties a transaction or savepoint to a scope.
 */
#include "platform/db/Connection.h"

#include "platform/db/internal/Odbc.h"
#include "platform/db/internal/Utf8.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform::db {

namespace {

// The limit for a text cell, 16 * 1,048,576 = 16,777,216 bytes of UTF-8. It is checked after each
// part is added.
constexpr size_t kLongestCell = 16u << 20;

// One slot per thread, so threads do not see each other's errors. A later success does not clear
// it: it stays until it is taken or replaced.
thread_local std::optional<Diagnostic> t_lastError;

std::wstring Wide(const char* text, size_t length) { return internal::WideFromUtf8(std::string_view(text, length)); }
std::wstring Wide(const std::string& text) { return internal::WideFromUtf8(text); }
std::string Narrow(const std::wstring& text) { return internal::Utf8FromWide(text); }

// ODBC wants a writable pointer even for input. The string must be a named one that outlives the
// driver's use of the pointer, which for bound parameters lasts until SQLExecute.
SQLCHAR* Chars(std::string& text) { return reinterpret_cast<SQLCHAR*>(text.data()); }

const wchar_t* SourceOf(Backend backend) { return backend == Backend::Postgres ? L"PostgreSQL ODBC" : L"SQLite ODBC"; }

// The driver's first record, its component prefixes ("[unixODBC][SQLite]") removed.
void RecordDiagnostic(SQLSMALLINT type, SQLHANDLE handle, Backend backend) {
    // An SQLSTATE has five characters, and the sixth holds the terminator.
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLCHAR message[2048] = {};
    SQLSMALLINT length = 0;
    Diagnostic diagnostic;
    diagnostic.source = SourceOf(backend);
    if (handle && SQL_SUCCEEDED(SQLGetDiagRec(type, handle, 1, state, &native, message, sizeof message, &length))) {
        // The driver reports the full length of the message even when it had to cut it, so the
        // length is capped at the 2047 characters that fit.
        std::string text(reinterpret_cast<char*>(message), std::min<size_t>(length, sizeof message - 1));
        // Takes off one bracketed prefix per turn: "[unixODBC][SQLite]no such table" becomes
        // "[SQLite]no such table" and then "no such table". A bracket that is never closed is left
        // in the text.
        while (!text.empty() && text.front() == '[') {
            const size_t close = text.find(']');
            if (close == std::string::npos)
                break;
            text.erase(0, close + 1);
        }
        diagnostic.description = Wide(text);
        diagnostic.state = Wide(reinterpret_cast<char*>(state), std::strlen(reinterpret_cast<char*>(state)));
        diagnostic.nativeCode = native;
    } else {
        diagnostic.description = L"The driver gave no diagnostic.";
    }
    t_lastError = std::move(diagnostic);
}

// A semicolon would end the value and start another setting, and braces are ODBC's quoting signs.
// Such a part is refused instead of quoted; an empty part passes.
bool ConnectionStringPart(const std::wstring& part) {
    for (wchar_t c : part)
        if (c < 0x20 || c == L';' || c == L'{' || c == L'}')
            return false;
    return true;
}

// Types not listed, such as SQL_DECIMAL or the binary ones, become Other, which ReadCell reads as
// text. Binary is not chosen here: Describe sets it for the columns named in m_bytesColumns.
ColumnKind KindOf(SQLSMALLINT type) {
    switch (type) {
    case SQL_SMALLINT:
    case SQL_TINYINT:
    case SQL_BIT: return ColumnKind::Integer16;
    case SQL_INTEGER: return ColumnKind::Integer32;
    case SQL_BIGINT: return ColumnKind::Integer64;
    case SQL_REAL: return ColumnKind::Real32;
    case SQL_FLOAT:
    case SQL_DOUBLE: return ColumnKind::Real64;
    case SQL_CHAR:
    case SQL_VARCHAR:
    case SQL_LONGVARCHAR:
    case SQL_WCHAR:
    case SQL_WVARCHAR:
    case SQL_WLONGVARCHAR: return ColumnKind::Text;
    case SQL_TYPE_TIMESTAMP:
    case SQL_TYPE_DATE:
    case SQL_TYPE_TIME:
    case SQL_DATETIME: return ColumnKind::Timestamp;
    default: return ColumnKind::Other;
    }
}

// Cell returns a reference, so the null it gives for a missing cell needs an object that outlives
// the call.
const Value& NullValue() {
    static const Value null;
    return null;
}

}  // namespace

std::optional<Diagnostic> TakeLastError() {
    // Moving out of an optional leaves it holding an emptied value, so it must be reset as well,
    // or the next call would return a blank diagnostic.
    std::optional<Diagnostic> taken = std::move(t_lastError);
    t_lastError.reset();
    return taken;
}

void SetLastError(const std::wstring& source, const std::wstring& description) {
    Diagnostic diagnostic;
    diagnostic.source = source;
    diagnostic.description = description;
    t_lastError = std::move(diagnostic);
}

// The count goes on even when no texts are kept. With a capacity of 2, adding A, B and C leaves B
// and C in the log and a count of 3.
void StatementLog::Add(const std::wstring& sql) {
    ++m_count;
    if (m_capacity == 0)
        return;
    if (m_entries.size() == m_capacity)
        m_entries.pop_front();
    m_entries.push_back(sql);
}

// Statement

Statement::~Statement() { Close(); }

Statement::Statement(Statement&& other) noexcept { *this = std::move(other); }

// Closes this statement's own handle first, then takes over the other's handle and results.
Statement& Statement::operator=(Statement&& other) noexcept {
    if (this != &other) {
        Close();
        m_connection = other.m_connection;
        m_handle = other.m_handle;
        m_sql = std::move(other.m_sql);
        m_columns = std::move(other.m_columns);
        m_row = std::move(other.m_row);
        m_boundColumns = other.m_boundColumns;
        // Moving a vector hands over its storage, so the addresses given to SQLBindCol stay good
        // and the next fetch writes into this object's buffers. Copying them would leave the
        // driver with the old addresses.
        m_boundIntegers = std::move(other.m_boundIntegers);
        m_boundReals = std::move(other.m_boundReals);
        m_boundIndicators = std::move(other.m_boundIndicators);
        other.m_boundColumns = 0;
        m_onRow = other.m_onRow;
        m_rowsAffected = other.m_rowsAffected;
        m_bytesColumns = std::move(other.m_bytesColumns);
        m_rowBytes = std::move(other.m_rowBytes);
        // Without this the other object's destructor would free the handle that now belongs here.
        other.m_handle = nullptr;
        other.m_connection = nullptr;
        other.m_onRow = false;
    }
    return *this;
}

// Gives false when there is no handle or the driver refuses; neither case records a diagnostic.
bool Statement::Cancel() {
    void* handle = m_handle;
    return handle != nullptr && SQL_SUCCEEDED(SQLCancel(handle));
}

// Freeing the handle also ends its cursor and drops its bindings. The handle is then set to null,
// so closing twice does no harm. A row count of -1 means that none is known.
void Statement::Close() {
    if (m_handle)
        SQLFreeHandle(SQL_HANDLE_STMT, m_handle);
    m_handle = nullptr;
    m_columns.clear();
    m_row.clear();
    m_boundColumns = 0;
    m_onRow = false;
    m_rowsAffected = -1;
    // Bytes columns and byte parameters go too. As Prepare starts with Close, both have to be set
    // after Prepare and before Execute.
    m_bytesColumns.clear();
    m_parameterBytes.clear();
    m_rowBytes.clear();
}

// Gives nullptr off a row, for a NULL cell and for a column not read as bytes; an empty object
// gives a pointer to an empty vector. The pointer leads into the statement's own storage, so it
// holds the cell only until the next Fetch or Close.
const Statement::Bytes* Statement::CellBytes(size_t column) const {
    const auto found = m_rowBytes.find(column);
    if (!m_onRow || found == m_rowBytes.end() || !found->second)
        return nullptr;
    return &*found->second;
}

bool Statement::Prepare(Connection& connection, const std::wstring& sql) {
    Close();
    if (!connection.IsOpen()) {
        SetLastError(L"Database", L"The connection is not open.");
        return false;
    }
    // Only the address is kept, so the Connection must stay alive and in place while the statement
    // is in use.
    m_connection = &connection;
    SQLHANDLE handle = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection.m_connection, &handle))) {
        // No statement handle exists yet, so the driver left its record on the connection handle.
        RecordDiagnostic(SQL_HANDLE_DBC, connection.m_connection, connection.m_backend);
        return false;
    }
    m_handle = handle;
    m_sql = sql;
    // A timeout of 0 leaves the driver's own setting alone. ODBC takes the number itself in the
    // pointer argument, not an address.
    if (connection.m_queryTimeout > 0)
        SQLSetStmtAttr(m_handle, SQL_ATTR_QUERY_TIMEOUT,
                       reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(connection.m_queryTimeout)), SQL_IS_UINTEGER);
    // Logged before preparing, so statements that the driver rejects are in the log too.
    connection.m_log.Add(sql);
    std::string text = Narrow(sql);
    if (!SQL_SUCCEEDED(SQLPrepare(m_handle, Chars(text), static_cast<SQLINTEGER>(text.size())))) {
        // The record belongs to the statement handle and must be read before Close frees it.
        RecordDiagnostic(SQL_HANDLE_STMT, m_handle, connection.m_backend);
        Close();
        return false;
    }
    return true;
}

// Can be called repeatedly after one Prepare. Each run binds its parameters anew, executes and
// then describes the result.
bool Statement::Execute(const std::vector<Value>& parameters) {
    if (!m_handle) {
        SetLastError(L"Database", L"The statement is not prepared.");
        return false;
    }
    // Ends the old cursor and makes the driver forget the old parameter and column addresses. This
    // has to come before the buffers are reassigned below, as that may free the memory those
    // addresses point to.
    SQLFreeStmt(m_handle, SQL_CLOSE);
    SQLFreeStmt(m_handle, SQL_RESET_PARAMS);
    SQLFreeStmt(m_handle, SQL_UNBIND);
    m_boundColumns = 0;
    m_columns.clear();
    m_row.clear();
    m_onRow = false;
    m_rowsAffected = -1;
    const size_t count = parameters.size();
    // The buffers get their full size before anything is bound. The driver keeps addresses of the
    // elements until SQLExecute, so growing a vector inside the loop would leave it with stale
    // ones.
    m_textBuffers.assign(count, std::string());
    m_intBuffers.assign(count, 0);
    m_realBuffers.assign(count, 0.0);
    // The bytes given for this run stay bound until the next.
    m_byteBuffers = std::move(m_parameterBytes);
    m_parameterBytes.clear();
    m_lengths.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const Value& value = parameters[i];
        // ODBC counts parameters from 1, the vector from 0.
        const auto number = static_cast<SQLUSMALLINT>(i + 1);
        auto* length = reinterpret_cast<SQLLEN*>(&m_lengths[i]);
        SQLRETURN result = SQL_ERROR;
        // Bytes given for an index win over the value at that index. The loop runs over the
        // values, though, so a byte parameter still needs a placeholder entry in the list.
        if (m_byteBuffers.count(i) == 0 && value.IsNull()) {
            *length = SQL_NULL_DATA;
            result = SQLBindParameter(m_handle, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0,
                                      Chars(m_textBuffers[i]), 0, length);
        } else if (m_byteBuffers.count(i) == 0 && value.IsInteger()) {
            value.ToInt64(m_intBuffers[i]);
            // Only the declared SQL type changes, the buffer is 64 bits wide either way:
            // 2147483647 is sent as SQL_INTEGER, 2147483648 as SQL_BIGINT.
            const bool narrow = m_intBuffers[i] >= INT32_MIN && m_intBuffers[i] <= INT32_MAX;
            *length = sizeof(int64_t);
            result = SQLBindParameter(m_handle, number, SQL_PARAM_INPUT, SQL_C_SBIGINT,
                                      narrow ? SQL_INTEGER : SQL_BIGINT, 0, 0, &m_intBuffers[i], 0, length);
        } else if (auto bytes = m_byteBuffers.find(i); bytes != m_byteBuffers.end()) {
            // A buffer even for no bytes, so that an empty object is bytes and not NULL.
            if (bytes->second.empty())
                bytes->second.reserve(1);
            *length = static_cast<SQLLEN>(bytes->second.size());
            const SQLULEN size = std::max<SQLULEN>(1, bytes->second.size());
            result = SQLBindParameter(m_handle, number, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY, size, 0,
                                      bytes->second.data(), *length, length);
        } else if (value.IsReal()) {
            value.ToDouble(m_realBuffers[i]);
            *length = sizeof(double);
            result = SQLBindParameter(m_handle, number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 0, 0,
                                      &m_realBuffers[i], 0, length);
        } else {
            m_textBuffers[i] = Narrow(value.ToText());
            *length = static_cast<SQLLEN>(m_textBuffers[i].size());
            // The declared size is at least 1 even for an empty text, while the length stays 0, so
            // the text arrives as empty and not as NULL.
            const SQLULEN size = std::max<SQLULEN>(1, m_textBuffers[i].size());
            result = SQLBindParameter(m_handle, number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, size, 0,
                                      Chars(m_textBuffers[i]), *length, length);
        }
        if (!SQL_SUCCEEDED(result)) {
            RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
            return false;
        }
    }
    const SQLRETURN result = SQLExecute(m_handle);
    // SQL_NO_DATA is what ODBC 3 returns for an UPDATE or DELETE that touched no row, which is a
    // success here.
    if (!SQL_SUCCEEDED(result) && result != SQL_NO_DATA) {
        RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
        return false;
    }
    SQLLEN rows = -1;
    if (SQL_SUCCEEDED(SQLRowCount(m_handle, &rows)))
        m_rowsAffected = rows;
    return Describe();
}

// Fills m_columns from the driver. A statement without a result set has 0 columns, which leaves
// the list empty and is no error.
bool Statement::Describe() {
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(m_handle, &count))) {
        RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
        return false;
    }
    m_columns.resize(static_cast<size_t>(std::max<SQLSMALLINT>(count, 0)));
    for (SQLSMALLINT i = 0; i < count; ++i) {
        SQLCHAR name[512] = {};
        SQLSMALLINT nameLength = 0;
        SQLSMALLINT type = 0;
        SQLULEN size = 0;
        SQLSMALLINT digits = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeCol(m_handle, static_cast<SQLUSMALLINT>(i + 1), name, sizeof name, &nameLength,
                                          &type, &size, &digits, &nullable))) {
            RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
            return false;
        }
        ColumnInfo& column = m_columns[static_cast<size_t>(i)];
        // The driver may report a longer name than the buffer holds, so the length is capped at
        // 511.
        column.name = Wide(reinterpret_cast<char*>(name), std::min<size_t>(nameLength, sizeof name - 1));
        column.sqlType = type;
        // A column asked for as bytes is Binary whatever type the driver reports.
        column.kind = m_bytesColumns.count(static_cast<size_t>(i)) ? ColumnKind::Binary : KindOf(type);
        column.size = size;
        column.nullable = nullable != SQL_NO_NULLS;
    }
    return BindNumbers();
}

// Binds the numeric columns before the first other one, so that SQLFetch fills them without a call
// per cell. It stops there because SQLGetData is only sure to work on columns after the last bound
// one. For INTEGER, DOUBLE, VARCHAR, INTEGER it binds two, and ReadCell gets the third and fourth.
bool Statement::BindNumbers() {
    static_assert(sizeof(long) == sizeof(SQLLEN), "indicators are stored as long");
    size_t count = 0;
    // Relies on the order of ColumnKind: nothing but number kinds may stand between Integer16 and
    // Real64.
    while (count < m_columns.size() && m_columns[count].kind >= ColumnKind::Integer16 &&
           m_columns[count].kind <= ColumnKind::Real64)
        ++count;
    // SQLFetch writes to these elements on each row, so the vectors must not be resized while the
    // columns are bound.
    m_boundIntegers.assign(count, 0);
    m_boundReals.assign(count, 0.0);
    m_boundIndicators.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const bool real = m_columns[i].kind == ColumnKind::Real32 || m_columns[i].kind == ColumnKind::Real64;
        auto* indicator = reinterpret_cast<SQLLEN*>(&m_boundIndicators[i]);
        const SQLRETURN result =
            real ? SQLBindCol(m_handle, static_cast<SQLUSMALLINT>(i + 1), SQL_C_DOUBLE, &m_boundReals[i], 0, indicator)
                 : SQLBindCol(m_handle, static_cast<SQLUSMALLINT>(i + 1), SQL_C_SBIGINT, &m_boundIntegers[i], 0,
                              indicator);
        if (!SQL_SUCCEEDED(result)) {
            RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
            return false;
        }
    }
    // Set last, so that after a failed binding the count is still 0.
    m_boundColumns = count;
    return true;
}

// The row mark is dropped first and set again only after the whole row has been read, so Cell
// gives nulls after the end or an error. A statement without result columns, such as an UPDATE,
// ends at once.
FetchResult Statement::Fetch() {
    m_onRow = false;
    if (!m_handle || m_columns.empty())
        return m_handle ? FetchResult::End : FetchResult::Error;
    const SQLRETURN result = SQLFetch(m_handle);
    if (result == SQL_NO_DATA)
        return FetchResult::End;
    if (!SQL_SUCCEEDED(result)) {
        RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
        return FetchResult::Error;
    }
    if (!ReadRow())
        return FetchResult::Error;
    m_onRow = true;
    return FetchResult::Row;
}

// The bound cells are already in their buffers. The others are read in ascending order, which many
// drivers require of SQLGetData.
bool Statement::ReadRow() {
    m_row.resize(m_columns.size());
    for (size_t i = 0; i < m_boundColumns; ++i) {
        const bool real = m_columns[i].kind == ColumnKind::Real32 || m_columns[i].kind == ColumnKind::Real64;
        // For NULL the driver sets only the indicator and may leave the previous row's number in
        // the buffer, so the indicator is checked first.
        if (m_boundIndicators[i] == SQL_NULL_DATA)
            m_row[i] = Value();
        else
            m_row[i] = real ? Value(m_boundReals[i]) : Value(m_boundIntegers[i]);
    }
    for (size_t i = m_boundColumns; i < m_columns.size(); ++i)
        if (!ReadCell(i, m_row[i]))
            return false;
    return true;
}

// A number case that fails breaks out to the shared diagnostic at the end, while the byte and text
// loops report their own errors. Repeated SQLGetData calls on one column return its successive
// parts.
bool Statement::ReadCell(size_t column, Value& value) {
    const auto number = static_cast<SQLUSMALLINT>(column + 1);
    SQLLEN indicator = 0;
    switch (m_columns[column].kind) {
    case ColumnKind::Integer16:
    case ColumnKind::Integer32:
    case ColumnKind::Integer64: {
        SQLBIGINT number64 = 0;
        if (!SQL_SUCCEEDED(SQLGetData(m_handle, number, SQL_C_SBIGINT, &number64, sizeof number64, &indicator)))
            break;
        value = indicator == SQL_NULL_DATA ? Value() : Value(static_cast<int64_t>(number64));
        return true;
    }
    case ColumnKind::Real32:
    case ColumnKind::Real64: {
        double real = 0.0;
        if (!SQL_SUCCEEDED(SQLGetData(m_handle, number, SQL_C_DOUBLE, &real, sizeof real, &indicator)))
            break;
        value = indicator == SQL_NULL_DATA ? Value() : Value(real);
        return true;
    }
    case ColumnKind::Binary: {
        Bytes bytes;
        unsigned char chunk[kBinaryChunk];
        for (;;) {
            const SQLRETURN result = SQLGetData(m_handle, number, SQL_C_BINARY, chunk, sizeof chunk, &indicator);
            if (result == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(result)) {
                RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
                return false;
            }
            if (indicator == SQL_NULL_DATA) {
                value = Value();
                // The entry stays but holds no value, which CellBytes reports as nullptr. This
                // also removes the bytes of the row before.
                m_rowBytes[column].reset();
                return true;
            }
            // Binary parts have no terminator: a full chunk, or the rest.
            const bool more = result == SQL_SUCCESS_WITH_INFO &&
                              (indicator == SQL_NO_TOTAL || indicator > static_cast<SQLLEN>(sizeof chunk));
            // The indicator tells how much was left before this call, not how much arrived. While
            // more is to come the whole chunk is data; in the last part the indicator is the
            // length.
            const size_t part = more ? sizeof chunk : static_cast<size_t>(indicator);
            bytes.insert(bytes.end(), chunk, chunk + std::min(part, sizeof chunk));
            if (bytes.size() > kLongestBinaryCell) {
                SetLastError(SourceOf(m_connection->m_backend), L"A binary cell exceeds 256 MB.");
                return false;
            }
            if (!more)
                break;
        }
        // The cell's Value is null even when there are bytes: these can be had only through
        // CellBytes.
        value = Value();
        m_rowBytes[column] = std::move(bytes);
        return true;
    }
    default: {
        std::string text;
        char chunk[4096];
        for (;;) {
            const SQLRETURN result = SQLGetData(m_handle, number, SQL_C_CHAR, chunk, sizeof chunk, &indicator);
            if (result == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(result)) {
                RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
                return false;
            }
            if (indicator == SQL_NULL_DATA) {
                value = Value();
                return true;
            }
            // A part that filled the chunk ends in its terminator; the last part is shorter.
            const bool more = result == SQL_SUCCESS_WITH_INFO &&
                              (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof chunk));
            // Each full part carries 4095 bytes and a terminator. A text of 5000 bytes gives 4095
            // with indicator 5000, then 905 with indicator 905, which ends the loop. A text of
            // exactly 4096 bytes needs two parts as well, hence the comparison with "or equal"
            // above.
            text.append(chunk, more ? sizeof chunk - 1 : static_cast<size_t>(indicator));
            if (text.size() > kLongestCell) {
                SetLastError(SourceOf(m_connection->m_backend), L"A text cell exceeds 16 MB.");
                return false;
            }
            if (!more)
                break;
        }
        // Converted only once it is whole, because a part may end in the middle of a UTF-8
        // character.
        value = Value(Wide(text));
        return true;
    }
    }
    RecordDiagnostic(SQL_HANDLE_STMT, m_handle, m_connection->m_backend);
    return false;
}

// Off a row or past the last column this gives a null value instead of failing. The reference is
// into the current row, which the next Fetch overwrites.
const Value& Statement::Cell(size_t column) const {
    if (!m_onRow || column >= m_row.size())
        return NullValue();
    return m_row[column];
}

// Connection

Connection::Connection() = default;

Connection::~Connection() { Close(); }

// A path that cannot be carried gives an empty string, which Open then turns into an error. A lock
// wait of 5000 adds "Timeout=5000;", and 0 or less adds nothing.
std::wstring Connection::SqliteConnectionString(const std::wstring& path, long lockWaitMilliseconds) {
    if (!ConnectionStringPart(path))
        return {};
    // NoTXN=0: transactions as asked; SyncPragma=normal: a commit still reaches the disc.
    std::wstring text = L"Driver=SQLite3;Database=" + path + L";NoTXN=0;SyncPragma=normal;LongNames=0;";
    // The driver's busy handler waits this long for a lock.
    if (lockWaitMilliseconds > 0)
        text += L"Timeout=" + std::to_wstring(lockWaitMilliseconds) + L";";
    return text;
}

std::wstring Connection::PostgresConnectionString(const std::wstring& socketFolder, int port,
                                                  const std::wstring& database, const std::wstring& user) {
    if (!ConnectionStringPart(socketFolder) || !ConnectionStringPart(database) || !ConnectionStringPart(user))
        return {};
    // The server's text arrives as UTF-8 whatever the locale; the driver takes the socket folder
    // as the server name. Protocol 7.4-0: no savepoint around every statement, so that a failure
    // spoils the open transaction as on the server itself (SqlDialect::FailureAbortsTransaction).
    return L"Driver=PostgreSQL Unicode;Servername=" + socketFolder + L";Port=" + std::to_wstring(port) + L";Database=" +
           database + L";Username=" + user + L";ConnSettings=SET client_encoding TO 'UTF8';Protocol=7.4-0;";
}

// Negative values count as 0, which sets no timeout. The login value is used by the next Open and
// the query value by the next Prepare; statements already prepared keep theirs.
void Connection::SetTimeouts(long loginSeconds, long querySeconds) {
    m_loginTimeout = loginSeconds > 0 ? loginSeconds : 0;
    m_queryTimeout = querySeconds > 0 ? querySeconds : 0;
}

// Closes what was open, then makes the environment, the connection handle and the connection in
// that order. Each failure frees what was made so far, so the object is either open or fully
// closed.
bool Connection::Open(Backend backend, const std::wstring& connectionString) {
    Close();
    m_backend = backend;
    if (connectionString.empty()) {
        SetLastError(SourceOf(backend), L"The connection string is empty or holds a character it cannot carry.");
        return false;
    }
    SQLHANDLE environment = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment))) {
        SetLastError(SourceOf(backend), L"The ODBC environment could not be made.");
        return false;
    }
    m_environment = environment;
    // ODBC requires the version to be set before a connection handle can be allocated from the
    // environment.
    SQLSetEnvAttr(m_environment, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLHANDLE connection = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, m_environment, &connection))) {
        RecordDiagnostic(SQL_HANDLE_ENV, m_environment, backend);
        Close();
        return false;
    }
    // The login timeout acts on the connecting itself, so it has to be set before
    // SQLDriverConnect.
    if (m_loginTimeout > 0)
        SQLSetConnectAttr(connection, SQL_ATTR_LOGIN_TIMEOUT,
                          reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(m_loginTimeout)), SQL_IS_UINTEGER);
    std::string text = Narrow(connectionString);
    SQLCHAR out[1024];
    SQLSMALLINT outLength = 0;
    // With NOPROMPT an incomplete connection string fails instead of opening a dialog. The
    // completed string in the out buffer is not used.
    const SQLRETURN result = SQLDriverConnect(connection, nullptr, Chars(text), static_cast<SQLSMALLINT>(text.size()),
                                              out, sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(result)) {
        RecordDiagnostic(SQL_HANDLE_DBC, connection, backend);
        // m_connection is not set yet, so Close would miss this handle. It is freed here, after
        // its diagnostic was read and before Close frees the environment it belongs to.
        SQLFreeHandle(SQL_HANDLE_DBC, connection);
        Close();
        return false;
    }
    m_connection = connection;
    return true;
}

// The order matters: an open transaction can keep SQLDisconnect from succeeding, a connection must
// be disconnected before its handle is freed, and the environment may go only after its
// connections.
void Connection::Close() {
    if (m_connection) {
        if (m_inTransaction)
            SQLEndTran(SQL_HANDLE_DBC, m_connection, SQL_ROLLBACK);
        SQLDisconnect(m_connection);
        SQLFreeHandle(SQL_HANDLE_DBC, m_connection);
    }
    if (m_environment)
        SQLFreeHandle(SQL_HANDLE_ENV, m_environment);
    m_connection = nullptr;
    m_environment = nullptr;
    m_inTransaction = false;
    m_savepoints = 0;
}

// The statement lives only for this call, so any rows it returns are dropped. Query leaves them
// with the caller's Statement.
bool Connection::Execute(const std::wstring& sql, const std::vector<Value>& parameters) {
    Statement statement;
    return statement.Prepare(*this, sql) && statement.Execute(parameters);
}

bool Connection::Query(Statement& rows, const std::wstring& sql, const std::vector<Value>& parameters) {
    return rows.Prepare(*this, sql) && rows.Execute(parameters);
}

// The names in brackets are translated for the backend first. If that fails, nothing is sent to
// the driver or logged.
bool Connection::ExecuteBracketed(const std::wstring& bracketed, const std::vector<Value>& parameters) {
    std::wstring sql;
    if (!Dialect().Translate(bracketed, sql)) {
        SetLastError(SourceOf(m_backend), L"A name of the statement cannot be quoted: " + bracketed);
        return false;
    }
    return Execute(sql, parameters);
}

bool Connection::QueryBracketed(Statement& rows, const std::wstring& bracketed, const std::vector<Value>& parameters) {
    std::wstring sql;
    if (!Dialect().Translate(bracketed, sql)) {
        // Query would have closed the old result in Prepare. As it is not reached here, the rows
        // are closed by hand, so the caller cannot go on reading an earlier result.
        rows.Close();
        SetLastError(SourceOf(m_backend), L"A name of the statement cannot be quoted: " + bracketed);
        return false;
    }
    return Query(rows, sql, parameters);
}

bool Connection::Begin(bool writeLockNow) {
    if (!m_connection || m_inTransaction) {
        SetLastError(SourceOf(m_backend),
                     m_connection ? L"A transaction is already open." : L"The connection is not open.");
        return false;
    }
    // BEGIN IMMEDIATE takes SQLite's write lock now and not at the first write. The transaction is
    // then one made by SQL, with the driver still in autocommit, and the flag makes EndTransaction
    // close it by SQL too. For PostgreSQL the request has no effect.
    if (writeLockNow && m_backend == Backend::Sqlite) {
        if (!ExecuteDirect(L"BEGIN IMMEDIATE"))
            return false;
        m_inTransaction = true;
        m_statementTransaction = true;
        return true;
    }
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT,
                                         reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), SQL_IS_UINTEGER))) {
        RecordDiagnostic(SQL_HANDLE_DBC, m_connection, m_backend);
        return false;
    }
    // Only a note in the log: with autocommit off the driver starts the transaction itself.
    m_log.Add(L"BEGIN");
    m_inTransaction = true;
    return true;
}

// Ends the transaction the way Begin opened it. Whether or not the database agrees, the object
// then counts as outside a transaction, and the result tells whether the commit or rollback
// worked.
bool Connection::EndTransaction(bool commit) {
    if (!m_connection || !m_inTransaction) {
        SetLastError(SourceOf(m_backend), L"No transaction is open.");
        return false;
    }
    if (m_statementTransaction) {
        const bool ended = ExecuteDirect(commit ? L"COMMIT" : L"ROLLBACK");
        // A commit that failed leaves the transaction open: it is taken back.
        if (!ended && commit)
            ExecuteDirect(L"ROLLBACK");
        m_inTransaction = false;
        m_statementTransaction = false;
        m_savepoints = 0;
        return ended;
    }
    m_log.Add(commit ? L"COMMIT" : L"ROLLBACK");
    const bool ended = SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_connection, commit ? SQL_COMMIT : SQL_ROLLBACK));
    if (!ended)
        RecordDiagnostic(SQL_HANDLE_DBC, m_connection, m_backend);
    // Must come after SQLEndTran: in ODBC, switching autocommit on while a transaction is open
    // commits it, which would undo the meaning of a rollback.
    SQLSetConnectAttr(m_connection, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON),
                      SQL_IS_UINTEGER);
    m_inTransaction = false;
    // The savepoints end with their transaction, so the numbering starts again at 1.
    m_savepoints = 0;
    return ended;
}

// Run without preparing: a transaction a failure spoilt takes no new prepared statement, and the
// driver may still hold the failed one's name.
bool Connection::ExecuteDirect(const std::wstring& sql) {
    SQLHANDLE handle = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &handle))) {
        RecordDiagnostic(SQL_HANDLE_DBC, m_connection, m_backend);
        return false;
    }
    m_log.Add(sql);
    std::string text = Narrow(sql);
    const bool done = SQL_SUCCEEDED(SQLExecDirect(handle, Chars(text), static_cast<SQLINTEGER>(text.size())));
    if (!done)
        RecordDiagnostic(SQL_HANDLE_STMT, handle, m_backend);
    // Freed only after the diagnostic has been read from it.
    SQLFreeHandle(SQL_HANDLE_STMT, handle);
    return done;
}

// The name comes from the depth: the first is sonvara_1, one nested in it sonvara_2. It is counted
// only once the database has accepted it.
bool Connection::SetSavepoint() {
    if (!m_connection || !m_inTransaction) {
        SetLastError(SourceOf(m_backend), L"No transaction is open.");
        return false;
    }
    if (!ExecuteDirect(L"SAVEPOINT sonvara_" + std::to_wstring(m_savepoints + 1)))
        return false;
    ++m_savepoints;
    return true;
}

// Acts on the innermost savepoint, so savepoints have to be released in the reverse order of
// setting them.
bool Connection::ReleaseSavepoint() {
    if (!m_inTransaction || m_savepoints == 0) {
        SetLastError(SourceOf(m_backend), L"No savepoint is set.");
        return false;
    }
    // A savepoint the database kept stays counted, so the next one does not take its name.
    if (!ExecuteDirect(L"RELEASE SAVEPOINT sonvara_" + std::to_wstring(m_savepoints)))
        return false;
    --m_savepoints;
    return true;
}

bool Connection::RollbackToSavepoint() {
    if (!m_inTransaction || m_savepoints == 0) {
        SetLastError(SourceOf(m_backend), L"No savepoint is set.");
        return false;
    }
    // ROLLBACK TO undoes the work but keeps the savepoint, so it is released as well. At depth 2
    // this sends ROLLBACK TO and RELEASE for sonvara_2 and leaves a count of 1. The release is
    // tried even if the rollback failed, and both must succeed for true.
    const bool undone = ExecuteDirect(L"ROLLBACK TO SAVEPOINT sonvara_" + std::to_wstring(m_savepoints));
    return ReleaseSavepoint() && undone;
}

bool Connection::Commit() { return EndTransaction(true); }
bool Connection::Rollback() { return EndTransaction(false); }

// Gives the statement a bare handle without Prepare, for a catalogue function to run on. An
// earlier handle is not closed here, so the callers pass a newly made Statement. The function text
// is only for the log.
bool Connection::CatalogueStatement(Statement& rows, const wchar_t* function) {
    if (!m_connection) {
        SetLastError(SourceOf(m_backend), L"The connection is not open.");
        return false;
    }
    SQLHANDLE handle = nullptr;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, m_connection, &handle))) {
        RecordDiagnostic(SQL_HANDLE_DBC, m_connection, m_backend);
        return false;
    }
    rows.m_connection = this;
    rows.m_handle = handle;
    m_log.Add(function);
    return true;
}

bool Connection::CatalogueRows(Statement& rows, short result) {
    // The catalogue functions return an ordinary result set on the statement handle.
    if (SQL_SUCCEEDED(result) && rows.Describe())
        return true;
    RecordDiagnostic(SQL_HANDLE_STMT, rows.m_handle, m_backend);
    return false;
}

// Cell counts from 0 while ODBC counts from 1, so Cell(2) is the third column. When reading fails
// midway, the names found so far stay in the list.
bool Connection::Tables(std::vector<std::wstring>& names) {
    names.clear();
    Statement rows;
    if (!CatalogueStatement(rows, L"SQLTables TABLE"))
        return false;
    SQLHANDLE handle = rows.m_handle;
    std::string type = "TABLE";
    if (!CatalogueRows(rows, SQLTables(handle, nullptr, 0, nullptr, 0, nullptr, 0, Chars(type), SQL_NTS)))
        return false;
    for (FetchResult r = rows.Fetch(); r != FetchResult::End; r = rows.Fetch()) {
        if (r == FetchResult::Error)
            return false;
        // Third column: TABLE_NAME; PostgreSQL lists the tables of the search path's schemas.
        names.push_back(rows.Cell(2).ToText());
    }
    return true;
}

// A table that does not exist gives true and an empty list, so success alone does not prove the
// table is there.
bool Connection::Columns(const std::wstring& table, std::vector<ColumnInfo>& columns) {
    columns.clear();
    Statement rows;
    if (!CatalogueStatement(rows, L"SQLColumns"))
        return false;
    SQLHANDLE handle = rows.m_handle;
    // Names are taken literally, not as patterns, so '_' in a name matches itself only.
    SQLSetStmtAttr(handle, SQL_ATTR_METADATA_ID, reinterpret_cast<SQLPOINTER>(SQL_TRUE), 0);
    std::string name = Narrow(table);
    if (!CatalogueRows(rows, SQLColumns(handle, nullptr, 0, nullptr, 0, Chars(name),
                                        static_cast<SQLSMALLINT>(name.size()), nullptr, 0)))
        return false;
    for (FetchResult r = rows.Fetch(); r != FetchResult::End; r = rows.Fetch()) {
        if (r == FetchResult::Error)
            return false;
        // Identifier matching in ODBC ignores case, so rows of a table whose name differs only in
        // case could come along. The exact comparison drops them.
        if (rows.Cell(2).ToText() != table)
            continue;
        ColumnInfo column;
        column.name = rows.Cell(3).ToText();
        int32_t type = 0;
        rows.Cell(4).ToInt32(type);
        column.sqlType = type;
        column.kind = KindOf(static_cast<SQLSMALLINT>(type));
        int32_t size = 0;
        rows.Cell(6).ToInt32(size);
        // A negative size becomes 0 before the cast; as an unsigned number -1 would turn into a
        // huge one.
        column.size = static_cast<size_t>(std::max(size, 0));
        int32_t nullable = 1;
        rows.Cell(10).ToInt32(nullable);
        column.nullable = nullable != SQL_NO_NULLS;
        columns.push_back(std::move(column));
    }
    return true;
}

// The flag means something only when the call returns true; after a failure it is false whatever
// the database holds. The comparison is case-sensitive.
bool Connection::TableExists(const std::wstring& table, bool& exists) {
    exists = false;
    std::vector<std::wstring> names;
    if (!Tables(names))
        return false;
    for (const std::wstring& name : names)
        if (name == table)
            exists = true;
    return true;
}

// Where the dialect names an implicit row key, that name is returned without asking the database.
// Otherwise the primary key's columns are read, and a table without one gives true and an empty
// list.
bool Connection::RowKey(const std::wstring& table, std::vector<std::wstring>& columns) {
    columns.clear();
    const std::wstring implicit = Dialect().ImplicitRowKey();
    if (!implicit.empty()) {
        columns.push_back(implicit);
        return true;
    }
    Statement rows;
    if (!CatalogueStatement(rows, L"SQLPrimaryKeys"))
        return false;
    SQLHANDLE handle = rows.m_handle;
    std::string name = Narrow(table);
    if (!CatalogueRows(
            rows, SQLPrimaryKeys(handle, nullptr, 0, nullptr, 0, Chars(name), static_cast<SQLSMALLINT>(name.size()))))
        return false;
    std::vector<std::pair<int32_t, std::wstring>> keyed;
    for (FetchResult r = rows.Fetch(); r != FetchResult::End; r = rows.Fetch()) {
        if (r == FetchResult::Error)
            return false;
        if (rows.Cell(2).ToText() != table)
            continue;
        int32_t sequence = 0;
        rows.Cell(4).ToInt32(sequence);
        keyed.emplace_back(sequence, rows.Cell(3).ToText());
    }
    // Sorting the pairs orders the columns by their place in the key, whatever order the driver
    // gave them in: (2, "b"), (1, "a") gives "a", "b".
    std::sort(keyed.begin(), keyed.end());
    for (auto& [sequence, column] : keyed)
        columns.push_back(std::move(column));
    return true;
}

// Transaction

Transaction::Transaction(Connection& connection) : m_connection(connection), m_nested(connection.InTransaction()) {
    // Whether this is a nested transaction is settled once, before starting, as Begin itself
    // changes the answer. If the start fails, Commit returns false and the destructor does
    // nothing.
    m_started = m_nested ? connection.SetSavepoint() : connection.Begin();
}

// Leaving the scope without Commit takes the work back. A nested one undoes the innermost
// savepoint, so nested objects must end before the ones around them.
Transaction::~Transaction() {
    if (m_started && !m_done) {
        if (m_nested)
            m_connection.RollbackToSavepoint();
        else
            m_connection.Rollback();
    }
}

bool Transaction::Commit() {
    if (!m_started || m_done)
        return false;
    // Marked as done before the attempt, so a failed commit is not followed by a rollback in the
    // destructor. A second Commit returns false. For a nested one success only releases the
    // savepoint, and the outer transaction still decides whether the work stays.
    m_done = true;
    return m_nested ? m_connection.ReleaseSavepoint() : m_connection.Commit();
}

}  // namespace platform::db
