/*
 * Manages a temporary server table of identities that several copies of the object can share.
 * Create makes the table under a time-stamped name, or empties a ready one; Reset, GetCount and
 * ReadData work only while it is ready and the connection is open. Copies share the ready flag
 * through a shared_ptr, so one Close is seen by them all, whereas the count, the identities read
 * and the connection pointer belong to each copy.
 */
#include "databases/IdentCollectionTable.h"

#include "databases/VyrDbConnection.h"

#include <ctime>

namespace {

constexpr int kAttempts = 10;

// Runs a bracketed statement on the connection; a failure is reported.
bool Run(CVyrDbConnection& connection, const CString& bracketed) {
    if (connection.Database().ExecuteBracketed(bracketed.GetString()))
        return true;
    CVyrDbConnection::PrintLastError(nullptr);
    return false;
}

}  // namespace

CIdentCollectionTable::CIdentCollectionTable(const wchar_t* baseName) : m_baseName(baseName ? baseName : L"") {
    // The base name becomes part of bracketed identifiers, so quotes and dots are replaced before
    // a statement is built: a.b's becomes a_b-s.
    m_baseName.Replace(L'\'', L'-');
    m_baseName.Replace(L'"', L'-');
    m_baseName.Replace(L'.', L'_');
}

CIdentCollectionTable::~CIdentCollectionTable() { Release(); }

CIdentCollectionTable& CIdentCollectionTable::operator=(const CIdentCollectionTable& other) {
    if (this == &other)
        return *this;
    // The old table goes first, while m_connection still points to the connection that made it;
    // after the assignments below Close could no longer reach it.
    Release();
    m_baseName = other.m_baseName;
    m_tableName = other.m_tableName;
    m_connection = other.m_connection;
    m_server = other.m_server;
    m_count = other.m_count;
    m_idents = other.m_idents;
    return *this;
}

// The last holder of a ready table drops it.
void CIdentCollectionTable::Release() {
    // A use count of 1 means that no other copy refers to the table. The count has to be tested
    // before the reset, because Close still needs m_server.
    if (m_server && m_server.use_count() == 1)
        Close();
    m_server.reset();
}

bool CIdentCollectionTable::Connected() const { return m_connection && m_connection->Connected(); }

bool CIdentCollectionTable::Create(CVyrDbConnection* connection) {
    m_count = 0;
    m_connection = connection;
    if (!Connected())
        return false;
    if (TableReady())
        return Reset();
    // A table of another holder that was closed stays theirs; this one gets its own.
    m_server = std::make_shared<ServerTable>();
    std::time_t when = std::time(nullptr);
    m_connection->StartSession();
    // The stamp is exact to the second, so a name can be taken already. A failed attempt moves the
    // stamp on by one second without waiting: after 20240131235959 comes 20240201000000. Run
    // reports each failure, whatever its cause.
    for (int attempt = 0; attempt < kAttempts && !m_server->ready; ++attempt, ++when) {
        std::tm local{};
        localtime_r(&when, &local);
        wchar_t stamp[32] = {};
        std::wcsftime(stamp, 32, L"%Y%m%d%H%M%S", &local);
        m_tableName = L"#" + m_baseName + L"_" + stamp;
        const CString statement = L"CREATE TEMPORARY TABLE " + BracketedName() +
                                  L" ([PkIdent] INTEGER PRIMARY KEY NOT NULL, CONSTRAINT [UQ_" + m_tableName +
                                  L"] UNIQUE ([PkIdent]))";
        m_server->ready = Run(*m_connection, statement);
    }
    m_connection->EndSession();
    return m_server->ready;
}

bool CIdentCollectionTable::Reset() {
    if (!TableReady() || !Connected())
        return false;
    m_connection->StartSession();
    std::wstring quoted;
    bool emptied = false;
    // Execute takes the statement as it stands, unlike ExecuteBracketed, so the name is quoted for
    // the dialect first.
    if (m_connection->Dialect().QuoteName(m_tableName.GetString(), quoted))
        emptied = m_connection->Database().Execute(m_connection->Dialect().EmptyTableStatement(quoted));
    if (!emptied)
        CVyrDbConnection::PrintLastError(nullptr);
    m_connection->EndSession();
    m_count = 0;
    return emptied;
}

void CIdentCollectionTable::Close() {
    if (!TableReady() || !Connected())
        return;
    // The shared flag is cleared before the drop, so the other copies stop using the table at once
    // and a failed drop is not tried again. Only this copy forgets the connection below.
    m_server->ready = false;
    m_count = 0;
    m_connection->StartSession();
    Run(*m_connection, L"DROP TABLE " + BracketedName());
    m_connection->EndSession();
    m_connection = nullptr;
}

unsigned CIdentCollectionTable::GetCount() {
    m_count = 0;
    if (!TableReady() || !Connected())
        return 0;
    m_connection->StartSession();
    platform::db::Statement rows;
    int64_t count = 0;
    if (!m_connection->Database().QueryBracketed(rows, (L"SELECT COUNT(*) FROM " + BracketedName()).GetString()))
        CVyrDbConnection::PrintLastError(nullptr);
    else if (rows.Fetch() == platform::db::FetchResult::Row && rows.Cell(0).ToInt64(count) && count >= 0 &&
             count <= UINT32_MAX)
        m_count = static_cast<unsigned>(count);
    m_connection->EndSession();
    return m_count;
}

bool CIdentCollectionTable::ReadData() {
    if (!TableReady() || !Connected())
        return false;
    m_connection->StartSession();
    platform::db::Statement rows;
    if (!m_connection->Database().QueryBracketed(rows, (L"SELECT [PkIdent] FROM " + BracketedName()).GetString())) {
        CVyrDbConnection::PrintLastError(nullptr);
        m_connection->EndSession();
        return false;
    }
    // Cleared only once the query has succeeded, so a refused query keeps the identities of the
    // last read.
    m_idents.clear();
    platform::db::FetchResult fetched;
    while ((fetched = rows.Fetch()) == platform::db::FetchResult::Row) {
        int32_t ident = 0;
        if (rows.Cell(0).ToInt32(ident))
            m_idents.insert(ident);
    }
    if (fetched == platform::db::FetchResult::Error)
        CVyrDbConnection::PrintLastError(nullptr);
    rows.Close();
    m_connection->EndSession();
    return true;
}
