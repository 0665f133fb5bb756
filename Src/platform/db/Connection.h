#pragma once
// A database connection over ODBC (unixODBC with the SQLite and the PostgreSQL driver), the
// statements run on it and the row sets they return. Every outside value reaches the server as
// a bound parameter ('?' in the statement text); statement texts are built from the dialect's
// quoted names only. Each connection keeps a log of the statement texts it sent (never the
// parameter values), which tests read to prove that no value was spliced into a text.
//
// Failures are answers (false, a fetch result), never exceptions. The driver's first diagnostic
// record of the last failure on the calling thread is kept until TakeLastError fetches it, as a
// thread's error object is; a later failure replaces it.
//
// Threads: a connection and its statements are used by one thread at a time.

#include "platform/db/Dialect.h"
#include "platform/db/Value.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "platform/db/PlatformDbExport.h"

namespace platform::db {

// A column's type by category. The drivers differ in detail (SQLite reports NVARCHAR as
// VARCHAR, REAL as DOUBLE); callers decide by these categories.
enum class ColumnKind {
    Integer16,
    Integer32,
    Integer64,
    Real32,
    Real64,
    Text,
    Timestamp,
    Other,
    Binary
};

struct ColumnInfo {
    std::wstring name;
    ColumnKind kind = ColumnKind::Other;
    int sqlType = 0;  // the driver's ODBC type code
    size_t size = 0;  // characters of a text column, digits of a number (0 when unknown)
    bool nullable = true;
};

struct Diagnostic {
    std::wstring source;       // the driver, e.g. "SQLite ODBC" or "PostgreSQL ODBC"
    std::wstring description;  // the driver's message
    std::wstring state;        // the five-character SQL state
    int nativeCode = 0;
};

// The diagnostic of the last failure on this thread, taken (and cleared); none when no failure
// happened since the last call.
PLATFORMDB_EXPORT std::optional<Diagnostic> TakeLastError();
// Records a failure of the caller's own (a refused name, a value out of range) the same way.
PLATFORMDB_EXPORT void SetLastError(const std::wstring& source, const std::wstring& description);

// The statement texts a connection sent, oldest first, at most `Capacity()` of them.
class PLATFORMDB_EXPORT StatementLog {
public:
    explicit StatementLog(size_t capacity = 4096) : m_capacity(capacity) {}
    void Add(const std::wstring& sql);
    const std::deque<std::wstring>& Entries() const { return m_entries; }
    // Statements sent since the log was made, also those that dropped out.
    uint64_t Count() const { return m_count; }
    size_t Capacity() const { return m_capacity; }
    void Clear() { m_entries.clear(); }

private:
    size_t m_capacity;
    std::deque<std::wstring> m_entries;
    uint64_t m_count = 0;
};

enum class FetchResult {
    Row,
    End,
    Error
};

class Connection;

// A statement prepared on a connection, and the rows it returned. Values of the current row are
// read once per fetch; a text cell above 16 MB of UTF-8 fails the fetch rather than grow without
// bound. Bytes: a parameter given with BindBytes is bound as binary; a column asked for with
// ReadAsBytes is read in parts of kBinaryChunk bytes, growing with what arrives (never sized by
// what another column claims), up to kLongestBinaryCell, and its content is found with
// CellBytes (its Cell is NULL). Only asked columns: drivers report columns without a declared
// type as binary too.
class PLATFORMDB_EXPORT Statement {
public:
    static constexpr size_t kBinaryChunk = 10000;
    static constexpr size_t kLongestBinaryCell = size_t{256} << 20;

    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;

    // Prepares the text (already in the connection's dialect). False with a diagnostic.
    bool Prepare(Connection& connection, const std::wstring& sql);
    // Binds the values to the '?' markers in order and runs the statement; a statement that
    // returns rows is then positioned before its first row.
    bool Execute(const std::vector<Value>& parameters = {});
    // Moves to the next row (the first after Execute).
    FetchResult Fetch();
    // Ends the statement and releases its handle.
    void Close();
    // Asks the driver to stop the statement's running Execute or Fetch, which then fails; may be
    // called from another thread between Prepare and Close. False when the driver refuses.
    bool Cancel();
    using Bytes = std::vector<uint8_t>;
    // The parameter (from 0) of the next Execute is bound as these bytes, whatever its value in
    // the list; given between Prepare and Execute.
    void BindBytes(size_t parameter, Bytes bytes) { m_parameterBytes[parameter] = std::move(bytes); }
    // The column (from 0) of the rows of the next Execute is read as bytes; asked between
    // Prepare and Execute.
    void ReadAsBytes(size_t column) { m_bytesColumns.insert(column); }
    // The bytes of such a column on the current row; null for a NULL cell or another column.
    const Bytes* CellBytes(size_t column) const;

    bool IsOpen() const { return m_handle != nullptr; }
    bool OnRow() const { return m_onRow; }
    // Rows the last Execute changed (-1 when the driver cannot tell).
    int64_t RowsAffected() const { return m_rowsAffected; }

    // Columns of the result, numbered from 0 here (callers that count a bookmark add one).
    size_t ColumnCount() const { return m_columns.size(); }
    const std::vector<ColumnInfo>& Columns() const { return m_columns; }
    // A value of the current row; NULL for a column out of range or when not on a row.
    const Value& Cell(size_t column) const;

private:
    friend class Connection;
    bool Describe();
    bool BindNumbers();
    bool ReadRow();
    bool ReadCell(size_t column, Value& value);

    Connection* m_connection = nullptr;
    void* m_handle = nullptr;
    std::wstring m_sql;
    std::vector<ColumnInfo> m_columns;
    std::vector<Value> m_row;
    // Bound parameter buffers live until the next Execute.
    std::vector<std::string> m_textBuffers;
    std::vector<int64_t> m_intBuffers;
    std::vector<double> m_realBuffers;
    std::map<size_t, Bytes> m_parameterBytes;
    std::map<size_t, Bytes> m_byteBuffers;
    std::set<size_t> m_bytesColumns;
    std::map<size_t, std::optional<Bytes>> m_rowBytes;
    std::vector<long> m_lengths;
    // The leading numeric columns are bound and filled by the fetch itself; the others are read
    // cell by cell after them.
    size_t m_boundColumns = 0;
    std::vector<int64_t> m_boundIntegers;
    std::vector<double> m_boundReals;
    std::vector<long> m_boundIndicators;
    bool m_onRow = false;
    int64_t m_rowsAffected = -1;
};

class PLATFORMDB_EXPORT Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // ODBC connection strings of a SQLite file and of a PostgreSQL database reached through the
    // Unix socket in `socketFolder`; empty when a part holds a character the string cannot carry
    // (';', '{', '}', a control character). `lockWaitMilliseconds`: how long a statement of the
    // SQLite connection waits for another connection's lock before it fails as busy (0: the
    // driver's own, 100 s).
    static std::wstring SqliteConnectionString(const std::wstring& path, long lockWaitMilliseconds = 0);
    static std::wstring PostgresConnectionString(const std::wstring& socketFolder, int port,
                                                 const std::wstring& database, const std::wstring& user);

    // Time-outs in seconds, 0 for the driver's own: of the login (from the next Open) and of
    // every statement prepared afterwards.
    void SetTimeouts(long loginSeconds, long querySeconds);
    bool Open(Backend backend, const std::wstring& connectionString);
    void Close();
    bool IsOpen() const { return m_connection != nullptr; }
    Backend Kind() const { return m_backend; }
    const SqlDialect& Dialect() const { return DialectOf(m_backend); }

    // Runs a statement that returns no rows.
    bool Execute(const std::wstring& sql, const std::vector<Value>& parameters = {});
    // Runs a query; `rows` is positioned before its first row.
    bool Query(Statement& rows, const std::wstring& sql, const std::vector<Value>& parameters = {});
    // Translates a bracketed statement with the dialect first (Dialect.h).
    bool ExecuteBracketed(const std::wstring& bracketed, const std::vector<Value>& parameters = {});
    bool QueryBracketed(Statement& rows, const std::wstring& bracketed, const std::vector<Value>& parameters = {});

    // Transactions: between Begin and Commit or Rollback statements are not committed one by one.
    // writeLockNow: SQLite takes the write lock at the start ("BEGIN IMMEDIATE"), waiting for
    // another writer's commit there. A transaction that read first and took the lock later would
    // hold its read lock against that writer's commit while waiting for it, and both would wait
    // until the driver's time-out. Other backends lock row by row and ignore it.
    bool Begin(bool writeLockNow = false);
    bool Commit();
    bool Rollback();
    bool InTransaction() const { return m_inTransaction; }
    // Savepoints inside the open transaction, innermost last: a savepoint set, its work kept
    // (released into the enclosing one) or undone (rolled back to it, then released). False
    // without an open transaction or when the database refuses.
    bool SetSavepoint();
    bool ReleaseSavepoint();
    bool RollbackToSavepoint();
    int SavepointDepth() const { return m_savepoints; }

    // The catalogue: names of the tables of type TABLE, the columns of one table (exact name),
    // whether a table exists, and the columns by which a row is addressed for a change (the
    // dialect's implicit row key, else the primary key; empty when the table has none).
    bool Tables(std::vector<std::wstring>& names);
    bool Columns(const std::wstring& table, std::vector<ColumnInfo>& columns);
    bool TableExists(const std::wstring& table, bool& exists);
    bool RowKey(const std::wstring& table, std::vector<std::wstring>& columns);

    StatementLog& Log() { return m_log; }
    const StatementLog& Log() const { return m_log; }

    void* Handle() const { return m_connection; }

private:
    friend class Statement;
    bool EndTransaction(bool commit);
    bool ExecuteDirect(const std::wstring& sql);
    // A statement for a catalogue function, and the rows the function's result gave it.
    bool CatalogueStatement(Statement& rows, const wchar_t* function);
    bool CatalogueRows(Statement& rows, short result);

    void* m_environment = nullptr;
    void* m_connection = nullptr;
    Backend m_backend = Backend::Sqlite;
    bool m_inTransaction = false;
    // Begun by statement (SQLite's immediate transaction), not by the driver's auto-commit off.
    bool m_statementTransaction = false;
    int m_savepoints = 0;
    long m_loginTimeout = 0;
    long m_queryTimeout = 0;
    StatementLog m_log;
};

// Rolls back at the end of its scope unless committed. Inside an open transaction it is a
// savepoint of it: its commit keeps the work for the enclosing transaction, its end without
// one undoes only its own work (the enclosing transaction goes on, also where a failure would
// have spoilt it).
class PLATFORMDB_EXPORT Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool Started() const { return m_started; }
    bool Commit();

private:
    Connection& m_connection;
    bool m_started = false;
    bool m_nested = false;
    bool m_done = false;
};

}  // namespace platform::db
