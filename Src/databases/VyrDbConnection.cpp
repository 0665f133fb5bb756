/*
 * Opens a SQLite file or a PostgreSQL database through one shared platform connection, and runs
 * table reads, bracketed statements and single-cell writes on it. A successful open sets names,
 * kind and the connected flag, then resets the session count in Opened; OpenTable, ExecuteCommand,
 * SelectCommand and SetStringValue begin with StartSession and so fail while unconnected. Failures
 * wait in the platform's error store until PrintLastError takes and prints them. The
 * parameter-database class adds an open that also checks the contents, and a file dialog.
 */
#include "databases/VyrDbConnection.h"

#include "databases/FenmarkLibrary.h"
#include "databases/VyrParamDbServices.h"

#include "platform/core/CLocale.h"
#include "platform/core/MessageBox.h"

#include <filesystem>

using platform::db::Backend;
using platform::db::Value;

namespace {

PrWin::Style g_messageLevel = PrWin::StyleLine;

// The file dialog's option that keeps the chosen file out of the recently used files.
constexpr DWORD kNotInRecentFiles = 0x02000000;

// Style 0 is no style of its own here; it stands for the level set by SetMessageLevel.
PrWin::Style LevelOr(PrWin::Style style) { return style == 0 ? g_messageLevel : style; }

// Stores a failure found by this code where PrintLastError looks for the platform's own, so both
// are printed the same way.
void Report(const wchar_t* source, const wchar_t* description) { platform::db::SetLastError(source, description); }

// A table name, "schema.table" where the server has schemas.
bool QuoteTable(const platform::db::SqlDialect& dialect, const std::wstring& name, std::wstring& quoted) {
    // Schema and table are quoted apart, because quoting "dbo.Files" whole would make the dot part
    // of one name. Without schemas the dot is just a character of the table name.
    const size_t dot = name.find(L'.');
    if (!dialect.HasSchemas() || dot == std::wstring::npos)
        return dialect.QuoteName(name, quoted);
    std::wstring schema, table;
    if (!dialect.QuoteName(name.substr(0, dot), schema) || !dialect.QuoteName(name.substr(dot + 1), table))
        return false;
    quoted = schema + L"." + table;
    return true;
}

}  // namespace

CVyrDbConnection::CVyrDbConnection() : m_database(std::make_shared<platform::db::Connection>()) {}

CVyrDbConnection::~CVyrDbConnection() = default;

// Common end of both open calls. It returns m_connected, not its argument, so a caller must set
// that flag before passing true. On failure the pending error is printed before Close is called,
// so that the message is the one the open left.
bool CVyrDbConnection::Opened(bool opened) {
    m_sessionOpen = false;
    m_sessionUses = 0;
    if (!opened) {
        PrintLastError(nullptr, static_cast<PrWin::Style>(0));
        m_database->Close();
    }
    return m_connected;
}

bool CVyrDbConnection::OpenAccessDb(const wchar_t* path) {
    const CString file(path ? path : L"");
    // An open connection is never switched: the call only tells whether it already is the wanted
    // one.
    if (m_connected)
        return file == m_databaseName;
    // The driver would make a missing file; a parameter database is opened, never made.
    std::error_code error;
    // The overload with an error code reports a bad path as false instead of throwing; a folder is
    // refused too.
    if (file.IsEmpty() || !std::filesystem::is_regular_file(platform::ToUtf8(file), error)) {
        Report(L"SQLite ODBC", CString(L"No database file '") + file + L"'.");
        return Opened(false);
    }
    const std::wstring connection =
        platform::db::Connection::SqliteConnectionString(file.GetString(), m_fileLockWaitMs);
    if (!m_database->Open(Backend::Sqlite, connection))
        return Opened(false);
    m_serverName.Empty();
    m_databaseName = file;
    m_connected = true;
    m_kind = FileDatabase;
    return Opened(true);
}

bool CVyrDbConnection::OpenSqlServerDb(const wchar_t* server, const wchar_t* database, const wchar_t* user,
                                       const wchar_t* password) {
    const CString serverName(server ? server : L"");
    const CString databaseName(database ? database : L"");
    if (m_connected)
        return serverName == m_serverName && databaseName == m_databaseName;
    // The text after the last colon is the port: "db:5433" gives host "db" and port 5433, while
    // "db" alone keeps 5432, PostgreSQL's usual port.
    std::wstring host = serverName.GetString();
    int port = 5432;
    const size_t colon = host.rfind(L':');
    if (colon != std::wstring::npos) {
        port = std::wcstol(host.c_str() + colon + 1, nullptr, 10);
        host.resize(colon);
    }
    std::wstring connection =
        platform::db::Connection::PostgresConnectionString(host, port, databaseName.GetString(), user ? user : L"");
    const std::wstring secret = password ? password : L"";
    if (!secret.empty()) {
        // The password goes into the connection string only, never into a message.
        const bool carried = secret.find_first_of(L";{}") == std::wstring::npos;
        // The characters ';', '{' and '}' have a meaning of their own in a connection string, so a
        // password holding one empties the whole string rather than being put in.
        connection = carried && !connection.empty() ? connection + L"Password=" + secret + L";" : std::wstring();
    }
    if (!m_database->Open(Backend::Postgres, connection))
        return Opened(false);
    m_serverName = serverName;
    m_databaseName = databaseName;
    m_connected = true;
    m_kind = ServerDatabase;
    return Opened(true);
}

void CVyrDbConnection::CloseConnection() {
    if (!m_connected)
        return;
    m_database->Close();
    m_sessionOpen = false;
    m_sessionUses = 0;
    m_connected = false;
    m_kind = NoConnection;
    m_serverName.Empty();
    m_databaseName.Empty();
}

// The database connection is the session: it exists while connected, so a session is counted
// rather than created.
bool CVyrDbConnection::StartSession() {
    // Copies of this object share the database but keep their own flags, so one copy may have
    // closed it while another still counts as connected. That is why IsOpen is asked each time.
    if (!m_connected)
        return false;
    m_sessionOpen = m_database->IsOpen();
    ++m_sessionUses;
    return m_sessionOpen;
}

void CVyrDbConnection::EndSession() {
    // The last use, or one EndSession too many, leaves the count at 0, never below. With two uses
    // the first call only lowers the count to 1 and the session stays open. The database itself is
    // closed by CloseConnection, not here.
    if (m_sessionUses < 2) {
        m_sessionUses = 0;
        m_sessionOpen = false;
        return;
    }
    --m_sessionUses;
}

bool CVyrDbConnection::OpenTableQuiet(CVyrDbRowSet& table, const wchar_t* name) {
    table.Close();
    std::wstring quoted;
    if (!m_connected) {
        Report(Dialect().Name(), L"The connection is not open.");
        return false;
    }
    if (!QuoteTable(Dialect(), name ? name : L"", quoted)) {
        Report(Dialect().Name(), L"The table name cannot be quoted.");
        return false;
    }
    std::wstring order;
    std::vector<std::wstring> key;
    // Sorting by the row key gives rows a repeatable order, which SetStringValue also uses to find
    // a row by number. A quoted name that contains a dot gets no ORDER BY.
    if (quoted.find(L'.') == std::wstring::npos && m_database->RowKey(name, key) && !key.empty()) {
        for (const std::wstring& column : key) {
            std::wstring quotedColumn = column;
            // The implicit row key goes in as it stands; other key columns are quoted. A key of a
            // and b yields ORDER BY a, b with both names quoted.
            if (column != Dialect().ImplicitRowKey() && !Dialect().QuoteName(column, quotedColumn))
                return false;
            order += (order.empty() ? L" ORDER BY " : L", ") + quotedColumn;
        }
    }
    return m_database->Query(table.Statement(), L"SELECT * FROM " + quoted + order);
}

int CVyrDbConnection::OpenTable(CVyrDbRowSet& table, const wchar_t* name, bool update) {
    if (!StartSession())
        return -1;
    const CString tableName(name ? name : L"");
    // The key is checked before the table is opened, since a cell can be written only to a row its
    // key identifies.
    if (update) {
        std::vector<std::wstring> key;
        if (!m_database->RowKey(tableName.GetString(), key) || key.empty()) {
            PrWin::Output(PrWin::CatInternal, g_messageLevel, L"Error: table '%s' has no key; it can be read only.\n",
                          tableName);
            return -1;
        }
    }
    if (!OpenTableQuiet(table, tableName)) {
        bool exists = true;
        // The failure is taken out first because TableExists may leave an error of its own. If the
        // table does exist, or that cannot be told, the saved failure is put back and printed.
        auto failure = platform::db::TakeLastError();
        if (!update && m_database->TableExists(tableName.GetString(), exists) && !exists) {
            PrWin::Output(PrWin::CatInternal, g_messageLevel, L"Error: no table '%s' in data base.\n", tableName);
            return -1;
        }
        if (failure)
            platform::db::SetLastError(failure->source, failure->description);
        PrintLastError(tableName, static_cast<PrWin::Style>(0));
        return -1;
    }
    // The column count is one more than the number of columns, so below 2 means none. An empty
    // table is no failure: its first move reaches the end and the count is returned.
    if (table.MoveNext() == CVyrDbRowSet::MoveFailed || table.GetColumnCount() < 2) {
        table.Close();
        PrintLastError(tableName, static_cast<PrWin::Style>(0));
        return -2;
    }
    return static_cast<int>(table.GetColumnCount());
}

bool CVyrDbConnection::ExecuteCommand(CVyrDbRowSet& command, const wchar_t* text,
                                      const std::vector<Value>& parameters) {
    if (!StartSession())
        return false;
    command.Close();
    // The row set is not moved here, so the caller's first MoveNext reaches the first row.
    if (!m_database->QueryBracketed(command.Statement(), text ? text : L"", parameters)) {
        command.Close();
        PrintLastError(text, static_cast<PrWin::Style>(0));
        return false;
    }
    return true;
}

bool CVyrDbConnection::SelectCommand(CVyrDbRowSet& command, const wchar_t* text, bool /*update*/,
                                     const std::vector<Value>& parameters) {
    if (!StartSession())
        return false;
    command.Close();
    // The order matters: columns are counted only once the query has run, and the first move is
    // tried only when there is a column.
    if (!m_database->QueryBracketed(command.Statement(), text ? text : L"", parameters) ||
        command.GetColumnCount() < 2 || command.MoveNext() == CVyrDbRowSet::MoveFailed) {
        // A statement that runs but returns no column may leave no error pending, and
        // PrintLastError would then print nothing; hence a report of its own.
        if (command.IsOpen() && command.GetColumnCount() < 2)
            Report(Dialect().Name(), L"The query returns no column.");
        command.Close();
        PrintLastError(text, static_cast<PrWin::Style>(0));
        return false;
    }
    return true;
}

// Finds the row by its number in key order, reads its key, then updates the one row with that key.
// The row number is only good for the table as it stands during the call: rows added or removed
// before it shift the count.
bool CVyrDbConnection::SetStringValue(const CString& table, unsigned column, unsigned row, const wchar_t* text) {
    if (!StartSession())
        return false;
    // Gives the session use back on every way out. Being declared before the row set and the
    // update statement, it is destroyed after them.
    struct SessionUse {
        CVyrDbConnection& connection;
        ~SessionUse() { connection.EndSession(); }
    } use{*this};
    std::vector<std::wstring> key;
    std::wstring quotedTable;
    if (!Dialect().QuoteName(table.GetString(), quotedTable)) {
        Report(Dialect().Name(), L"The table name cannot be quoted.");
        PrintLastError(table, static_cast<PrWin::Style>(0));
        return false;
    }
    if (!m_database->RowKey(table.GetString(), key) || key.empty()) {
        PrWin::Output(PrWin::CatInternal, g_messageLevel, L"Error: table '%s' has no key; it can be read only.\n",
                      table);
        return false;
    }
    std::wstring keyList, keyCondition;
    for (const std::wstring& part : key) {
        std::wstring quoted = part;
        if (part != Dialect().ImplicitRowKey() && !Dialect().QuoteName(part, quoted))
            return false;
        // Both texts list the key parts in the same order, so the values read from the row later
        // fit the placeholders one by one.
        keyList += (keyList.empty() ? L"" : L", ") + quoted;
        keyCondition += (keyCondition.empty() ? L"" : L" AND ") + quoted + L" = ?";
    }
    CVyrDbRowSet rows;
    if (!m_database->Query(rows.Statement(),
                           L"SELECT " + keyList + L", * FROM " + quotedTable + L" ORDER BY " + keyList)) {
        PrintLastError(table, static_cast<PrWin::Style>(0));
        return false;
    }
    // The key columns stand before the table's own in the result. With one key column and a table
    // of three, the count is 5, and 5 - 1 - 1 leaves 3 data columns; data column 2 is then result
    // column 3.
    const unsigned dataColumns = rows.GetColumnCount() - 1 - static_cast<unsigned>(key.size());
    if (column == 0 || column > dataColumns) {
        Report(Dialect().Name(), L"The column ordinal lies beyond the table's columns.");
        PrintLastError(table, static_cast<PrWin::Style>(0));
        return false;
    }
    // The row set starts before its first row, so row 0 needs one move and row 4 needs five.
    for (unsigned skipped = 0; skipped <= row; ++skipped) {
        if (rows.MoveNext() != CVyrDbRowSet::Moved) {
            Report(Dialect().Name(), L"The table has no such row.");
            PrintLastError(table, static_cast<PrWin::Style>(0));
            return false;
        }
    }
    // The new text comes first because its placeholder, in SET, stands before those of the WHERE
    // part.
    std::vector<Value> parameters{Value(text ? text : L"")};
    for (unsigned i = 0; i < key.size(); ++i)
        parameters.push_back(rows.Cell(i + 1));
    std::wstring columnName;
    if (!Dialect().QuoteName(rows.GetColumnName(static_cast<unsigned>(key.size()) + column).GetString(), columnName)) {
        Report(Dialect().Name(), L"The column name cannot be quoted.");
        PrintLastError(table, static_cast<PrWin::Style>(0));
        return false;
    }
    // Key values and column name have been fetched by now; closing the read ends it before the
    // same table is written.
    rows.Close();
    platform::db::Statement update;
    if (!update.Prepare(*m_database,
                        L"UPDATE " + quotedTable + L" SET " + columnName + L" = ? WHERE " + keyCondition) ||
        !update.Execute(parameters) || update.RowsAffected() != 1) {
        // An UPDATE that matches no row is no error to the database, so the wrong row count is
        // reported here. Without this the call would fail with no message.
        if (update.IsOpen() && update.RowsAffected() != 1)
            Report(Dialect().Name(), L"The row was not found by its key.");
        PrintLastError(table, static_cast<PrWin::Style>(0));
        return false;
    }
    return true;
}

void CVyrDbConnection::PrintLastError(const wchar_t* context, PrWin::Style style) {
    // Taking the error also clears it, so a failure is printed once and a second call in a row
    // writes nothing.
    const auto error = platform::db::TakeLastError();
    if (!error)
        return;
    const CString source(error->source.c_str());
    const CString description(error->description.c_str());
    if (context == nullptr)
        PrWin::Output(PrWin::CatInternal, LevelOr(style), L"%s: %s\n", source, description);
    else
        PrWin::Output(PrWin::CatInternal, LevelOr(style), L"%s: => %s\n\t%s\n", source, context, description);
}

void CVyrDbConnection::SetMessageLevel(PrWin::Style style) { g_messageLevel = style; }

PrWin::Style CVyrDbConnection::MessageLevel() { return g_messageLevel; }

// CVyrParamDbConnection

CVyrParamDbConnection::~CVyrParamDbConnection() = default;

bool CVyrParamDbConnection::OpenParameterDb(const wchar_t* path) {
    // Failures from here on end in CloseConnection, which also resets the session count; only the
    // successful way needs EndSession.
    if (!OpenAccessDb(path) || !StartSession()) {
        CloseConnection();
        AfxMessageBox(FenmarkLoadString(1102), MB_ICONERROR);
        return false;
    }
    std::vector<std::wstring> tables;
    // The list itself is not used. SQLite may open a file that is no database without complaint
    // and notice it only at the first read, which this call forces.
    if (!Database().Tables(tables)) {
        CloseConnection();
        AfxMessageBox(FenmarkLoadString(1103), MB_ICONERROR);
        return false;
    }
    // The check also fills the two flags that HasIpParamAndStore and HasIpLearnParams return.
    if (CVyrParamDbServices::CheckIsParamDb(this, &m_hasIpParamAndStore, &m_hasIpLearnParams)) {
        EndSession();
        return true;
    }
    CloseConnection();
    CString text = FenmarkLoadString(1104);
    text.Replace(L"%1", path ? path : L"");
    AfxMessageBox(text, MB_ICONERROR);
    return false;
}

bool CVyrParamDbConnection::QueryParamDbPath(CString& path, const wchar_t* initialFolder) {
    platform::OpenFileRequest request;
    request.filter = FenmarkLoadString(1100);
    request.title = FenmarkLoadString(1101);
    if (initialFolder)
        request.initialFolder = initialFolder;
    // OFN_NOCHANGEDIR keeps the process's current folder, on which relative paths elsewhere
    // depend.
    request.flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | kNotInRecentFiles;
    CString chosen;
    const bool chose = platform::AskOpenFileName(request, chosen);
    // The dialog may have switched the numbers to the user's locale.
    platform::NumbersTheCWay();
    // Tested only after the number format is restored, so a cancelled dialog restores it too; path
    // then keeps its old value.
    if (!chose)
        return false;
    path = chosen;
    return true;
}
