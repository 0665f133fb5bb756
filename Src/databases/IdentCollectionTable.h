#pragma once
// CIdentCollectionTable: a temporary table on the result database's server that collects the
// identities (PkIdent) of the measurements a query matched, so that they can be counted and
// joined with the main table before anything is read. It lives for the connection that made it:
// "#<base>_<yyyymmddhhmmss>", one integer column [PkIdent], a key with a unique constraint.
//
// Copies refer to the same server table; it is dropped by Close or when its last holder goes, so
// no copy is left with a dropped table. The connection must stay open from Create to Close.
//
// Threads: used on the thread that owns the connection.

#include "platform/core/CString.h"

#include <cstdint>
#include <memory>
#include <set>
#include "databases/FenmarkExport.h"

class CVyrDbConnection;

class FENMARK_EXPORT CIdentCollectionTable {
public:
    explicit CIdentCollectionTable(const wchar_t* baseName = L"TmpIdentCollection");
    ~CIdentCollectionTable();
    CIdentCollectionTable(const CIdentCollectionTable&) = default;
    CIdentCollectionTable& operator=(const CIdentCollectionTable& other);

    // Makes the table (or empties it when it exists); up to ten names, one second apart.
    bool Create(CVyrDbConnection* connection);
    // Empties the table; false when it is not ready or the statement failed.
    bool Reset();
    void Close();
    // Counts the rows on the server and remembers the count.
    unsigned GetCount();
    unsigned Count() const { return m_count; }
    // All identities of the table into DieIdents.
    bool ReadData();
    void DeleteOldInstances() {}

    CVyrDbConnection* DbConnection() const { return m_connection; }
    std::set<int32_t>& DieIdents() { return m_idents; }
    const std::set<int32_t>& DieIdents() const { return m_idents; }
    const CString& TableName() const { return m_tableName; }
    // The table name in brackets, for statements.
    CString BracketedName() const { return L"[" + m_tableName + L"]"; }
    bool TableReady() const { return m_server && m_server->ready; }

private:
    // The server table that every copy refers to.
    struct ServerTable {
        bool ready = false;
    };
    bool Connected() const;
    void Release();

    CString m_baseName;
    CString m_tableName;
    CVyrDbConnection* m_connection = nullptr;
    std::shared_ptr<ServerTable> m_server;
    unsigned m_count = 0;
    std::set<int32_t> m_idents;
};
