#pragma once
// The one way the library reaches the production result database. Every accessor is made from a
// settings object; all accessors of one settings object (by address, not by value) share one
// connection, which is open while at least one COpenConnection token lives. Commands are logged
// to the output window before they run, values never: they travel as bound parameters ('?').
// Every failure is one CDatabaseAccessorException (CDatabaseAccessorOverflowException for a value
// out of range, SQL states 22003 and 22001) with a context line, the SQL state and the driver's
// description; connection strings in it show no password.
//
// Statements are written with bracketed names ([MainData].[Time]); the connection's dialect
// quotes them. The connection string is an ODBC one (SQLite or PostgreSQL driver); the user name
// and password of the settings go to the driver beside it and into no logged text.
//
// Ownership: a settings object outlives every accessor, token and reader made from it.
// Threads: the registry of shared connections is locked; a connection, its accessors, tokens and
// readers belong to one thread, so a thread that works with the database uses a settings object
// of its own.

#include "production-database/DatabaseConnectionData.h"

#include "platform/core/CString.h"
#include "platform/db/Connection.h"

#include "legacy/shared_ptr_vanterholm.h"

#include <list>
#include <memory>
#include <vector>
#include "production-database/HolletExport.h"

class CDatabaseColumn;
class CDatabaseConstraintBase;
class CDatabaseReader_Obj;
using CDatabaseReader = shared_ptr_vanterholm<CDatabaseReader_Obj>;
using CDatabaseColumnList = std::list<CDatabaseColumn*>;
using CDatabaseConstraintList = std::list<CDatabaseConstraintBase*>;
using CSqlValues = std::vector<platform::db::Value>;

class HOLLET_EXPORT CDatabaseAccessorException {
public:
    // The state of an identity sequence behind its largest key that could not be moved on
    // ("object not in prerequisite state"): the rows can be written once it is.
    static constexpr const wchar_t* kKeySequenceState = L"55000";

    explicit CDatabaseAccessorException(const CString& message, const CString& state = CString(), int nativeCode = 0);
    CDatabaseAccessorException(const CDatabaseAccessorException&) = default;
    CDatabaseAccessorException& operator=(const CDatabaseAccessorException&) = default;
    virtual ~CDatabaseAccessorException();

    const CString& ErrorMessage() const { return m_message; }
    void ErrorMessage(const CString& message) { m_message = message; }
    // The five-character SQL state of the failure; empty for a failure of the library's own.
    const CString& SqlState() const { return m_state; }
    // The driver's own error number (SQLite's result code); 0 when it gave none.
    int NativeCode() const { return m_nativeCode; }
    // True when the failure lies outside the values sent: the connection, the server's or the
    // database file's disc, a read-only database, a lock held elsewhere, a server shutting down,
    // a key sequence behind that could not be moved on.
    // The same values succeed once that fault is cleared.
    bool OutsideTheData() const;
    // True when a lock that another connection holds was not granted in time (SQLite busy or
    // locked, PostgreSQL's lock not available).
    bool Locked() const;
    // True when another writer stood in the way: a lock not granted in time, a deadlock or
    // serialisation failure, or a unique key that another writer entered first. Tried again,
    // the same values may succeed.
    bool ConcurrentConflict() const;

private:
    CString m_message;
    CString m_state;
    int m_nativeCode = 0;
};

class HOLLET_EXPORT CDatabaseAccessorOverflowException : public CDatabaseAccessorException {
public:
    using CDatabaseAccessorException::CDatabaseAccessorException;
    CDatabaseAccessorOverflowException(const CDatabaseAccessorOverflowException&) = default;
    CDatabaseAccessorOverflowException& operator=(const CDatabaseAccessorOverflowException&) = default;
    ~CDatabaseAccessorOverflowException() override;
};

// The shared connection of one settings object.
class HOLLET_EXPORT CConnectionProxy {
public:
    explicit CConnectionProxy(const CDatabaseConnectionData& settings);
    ~CConnectionProxy();
    CConnectionProxy(const CConnectionProxy&) = delete;
    CConnectionProxy& operator=(const CConnectionProxy&) = delete;

    // Opens the connection for the first user (a failure throws and counts nothing).
    void AddUser();
    void RemoveUser();
    int Users() const { return m_users; }
    platform::db::Connection& Connection() { return m_connection; }

private:
    bool OpenSqlConnection();
    void CloseSqlConnection();

    platform::db::Connection m_connection;
    const CDatabaseConnectionData* m_settings;
    int m_users = 0;
};

// Keeps the shared connection open while it lives.
class HOLLET_EXPORT COpenConnection {
public:
    explicit COpenConnection(CConnectionProxy& proxy);
    ~COpenConnection();
    COpenConnection(const COpenConnection&) = delete;
    COpenConnection& operator=(const COpenConnection&) = delete;

    platform::db::Connection& Connection() const { return m_proxy->Connection(); }

private:
    CConnectionProxy* m_proxy;
};

class HOLLET_EXPORT CDatabaseAccessor {
public:
    explicit CDatabaseAccessor(const CDatabaseConnectionData& settings);
    virtual ~CDatabaseAccessor();
    CDatabaseAccessor(const CDatabaseAccessor&) = delete;
    CDatabaseAccessor& operator=(const CDatabaseAccessor&) = delete;

    const CDatabaseConnectionData& Settings() const { return *m_settings; }

    COpenConnection GetOpenConnection() const;
    // True when the connection can be opened; never throws.
    bool AttemptOpenSqlConnection() const;
    // Runs a bracketed command with its bound values; the rows it changed. An empty command
    // returns 0 and logs nothing. The failure text shows a command of 200 characters or more
    // shortened; ExecuteSqlCommandW shows it whole.
    long ExecuteSqlCommand(const CString& command, const CSqlValues& values = {}) const;
    long ExecuteSqlCommandW(const wchar_t* command, const CSqlValues& values = {}) const;

    // Queries (see DatabaseReader.h): the reader stands on the first row or at the end.
    CDatabaseReader GetDatabaseReader(const wchar_t* query, const CDatabaseColumnList& columns,
                                      const CSqlValues& values = {}) const;
    CDatabaseReader GetDatabaseReader(const CString& query, const CDatabaseColumnList& columns,
                                      const CSqlValues& values = {}) const;
    // A join over the constraints' tables; every column must be named by a constraint.
    CDatabaseReader GetDatabaseReader(const CDatabaseColumnList& selectColumns, const CDatabaseColumnList& whereColumns,
                                      const CDatabaseConstraintList& constraints) const;
    // The where-expressions joined by " AND ", and their bound values in the same order.
    static CString CreateWhereString(const CDatabaseColumnList& columns);
    static CSqlValues WhereValues(const CDatabaseColumnList& columns);
    // The join statement of GetDatabaseReader (for tests and logs).
    static CString CreateJoinString(const CDatabaseColumnList& selectColumns, const CDatabaseColumnList& whereColumns,
                                    const CDatabaseConstraintList& constraints);

    // Reports a caught failure: output category 8 as a warning, and the status sea entries
    // "Collector_DbAccessor_LastError" and "Collector_DbAccessor_LastErrorTime".
    static void LogError(CDatabaseAccessorException& exception, const wchar_t* source, const wchar_t* context);

    // Raises the last driver failure of this thread with the context text (the overflow class
    // for SQL states 22003 and 22001).
    [[noreturn]] static void RaiseAccessorError(const CString& context);
    // Opens a connection of the caller's own with the settings (login, time-outs and lock wait
    // as the shared one); a failure throws.
    static void OpenConnectionOf(const CDatabaseConnectionData& settings, platform::db::Connection& connection);
    // The connection string with the values of its password keys hidden.
    static CString MaskedConnectionString(const CString& connectionString);
    // The value of the connection string's attribute (key without case, braces dropped); false
    // when it has none.
    static bool ConnectionAttribute(const CString& connectionString, const wchar_t* key, CString& value);
    // The database the settings name: the connection string's "Database" (a SQLite file, a
    // PostgreSQL database), else the whole string with its password hidden.
    static CString DatabaseName(const CDatabaseConnectionData& settings);
    // Live shared connections, for tests.
    static size_t RegisteredProxies();

private:
    CConnectionProxy* m_proxy;
    const CDatabaseConnectionData* m_settings;
};
