#pragma once
// CVyrDbConnection: the one way the library and its callers reach a database. A file database
// (the SQLite file of a parameter database) or a server database (PostgreSQL) is opened, one
// session is shared by every reader and writer of the connection and counted by its users, and
// tables, statements, queries and single text cells are reached through it. Failures are
// reported to the output window through PrintLastError, at the class-wide message level.
//
// Statements are written with bracketed names ("SELECT [GeneralVersion] FROM [CurrentVersion]")
// and translated by the connection's SQL dialect; every outside value is a bound parameter ('?').
// A cell is written by the key of its row (SQLite's rowid, else the primary key); a table without
// a key is read-only.
//
// CVyrParamDbConnection opens a parameter database and proves that it is one.
//
// Threads: one connection is used by one thread at a time; the message level is process-wide.

#include "platform/core/CString.h"
#include "platform/db/Connection.h"

#include "Bellcove/PrWin.h"

#include "databases/VyrDbRowSet.h"

#include <cstdint>
#include <memory>
#include <vector>
#include "databases/FenmarkExport.h"

class FENMARK_EXPORT CVyrDbConnection {
public:
    enum Kind {
        NoConnection = 0,
        FileDatabase = 1,
        ServerDatabase = 2
    };

    CVyrDbConnection();
    virtual ~CVyrDbConnection();
    // A copy shares the database connection and its session state as it stands.
    CVyrDbConnection(const CVyrDbConnection&) = default;
    CVyrDbConnection& operator=(const CVyrDbConnection&) = default;

    // A parameter database file (SQLite). Already connected: true only for the same path, letter
    // case counting; the open connection stays as it is.
    bool OpenAccessDb(const wchar_t* path);
    // How long a statement on a file database waits for another program's lock before it fails,
    // from the next OpenAccessDb; 0 (the default): the driver's own wait.
    void SetFileLockWait(long milliseconds) { m_fileLockWaitMs = milliseconds > 0 ? milliseconds : 0; }
    long FileLockWait() const { return m_fileLockWaitMs; }
    // A server database: PostgreSQL; the server is the socket folder or host, optionally with
    // ":port". Already connected: true only for the same server and database.
    bool OpenSqlServerDb(const wchar_t* server, const wchar_t* database, const wchar_t* user, const wchar_t* password);
    void CloseConnection();

    bool StartSession();
    void EndSession();
    bool Connected() const { return m_connected; }
    bool SessionOpen() const { return m_sessionOpen; }
    int SessionUses() const { return m_sessionUses; }
    int ConnectionKind() const { return m_kind; }
    const CString& DatabaseName() const { return m_databaseName; }

    // The database itself, for callers that run their own statements and transactions.
    platform::db::Connection& Database() { return *m_database; }
    const platform::db::SqlDialect& Dialect() const { return m_database->Dialect(); }

    // Opens a table by name (rows in key order): the number of data columns plus one, -1 when it
    // cannot be opened, -2 when its first row cannot be reached or it has no column. With
    // `update` the table must have a row key. The row set stands on its first row (or its end).
    int OpenTable(CVyrDbRowSet& table, const wchar_t* name, bool update);
    // Opens a table without any report: false when it cannot be opened; before its first row.
    // Where the server has schemas, "schema.table" names a table of a schema (rows in the
    // server's order).
    bool OpenTableQuiet(CVyrDbRowSet& table, const wchar_t* name);
    // Runs a bracketed statement with bound parameters; a row set it returns stays open in
    // `command`, before its first row.
    bool ExecuteCommand(CVyrDbRowSet& command, const wchar_t* text,
                        const std::vector<platform::db::Value>& parameters = {});
    // Runs a bracketed query; the row set stands on its first row or at its end.
    bool SelectCommand(CVyrDbRowSet& command, const wchar_t* text, bool update,
                       const std::vector<platform::db::Value>& parameters = {});
    // Writes the text into the column (data ordinal from 1) of the row at `row` (from 0) of the
    // table in key order.
    bool SetStringValue(const CString& table, unsigned column, unsigned row, const wchar_t* text);

    // The last failure of this thread, in the output window: "%s: %s\n" (source, description),
    // or with a context "%s: => %s\n\t%s\n". Style 0 takes the message level. Nothing is written
    // when no failure is pending.
    static void PrintLastError(const wchar_t* context, PrWin::Style style = static_cast<PrWin::Style>(0));
    static void SetMessageLevel(PrWin::Style style);
    static PrWin::Style MessageLevel();

private:
    bool Opened(bool opened);

    std::shared_ptr<platform::db::Connection> m_database;
    int m_kind = NoConnection;
    bool m_connected = false;
    bool m_sessionOpen = false;
    int m_sessionUses = 0;
    long m_fileLockWaitMs = 0;
    CString m_serverName;
    CString m_databaseName;
};

class FENMARK_EXPORT CVyrParamDbConnection : public CVyrDbConnection {
public:
    ~CVyrParamDbConnection() override;

    // Opens the file and proves that it is a parameter database; on failure a message box
    // explains and the connection is closed.
    bool OpenParameterDb(const wchar_t* path);
    // The file-open dialog for a parameter database; true with the chosen path.
    static bool QueryParamDbPath(CString& path, const wchar_t* initialFolder);

    bool HasIpLearnParams() const { return m_hasIpLearnParams; }
    bool HasIpParamAndStore() const { return m_hasIpParamAndStore; }

private:
    bool m_hasIpParamAndStore = false;
    bool m_hasIpLearnParams = true;
};
