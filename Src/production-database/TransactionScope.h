#pragma once
// CTransactionScope: a transaction on an accessor's connection that scopes nest into. The
// outermost scope on a connection begins it (auto-commit off) and ends it: Commit commits, and
// leaving without Commit rolls back and raises the settings' version, so that caches filled
// inside the transaction start again. Inner scopes issue nothing. CDatabaseTransaction is the
// same class.
//
// On PostgreSQL a failing statement spoils the whole transaction, so that the statements of the
// library that run inside a caller's transaction are written not to fail on a name or key taken
// already (they ask the catalogue first, or insert-or-ignore).
//
// Threads: the nesting counts are kept per connection (per settings object) in one locked
// table; a scope is opened and left on the thread that uses its connection.

#include "production-database/DatabaseAccessor.h"

#include "production-database/HolletExport.h"

class HOLLET_EXPORT CTransactionScope {
public:
    // Begins the transaction when no other scope is open on the connection; a failure throws
    // CDatabaseAccessorException and counts nothing. A writer that shares the database with
    // other processes asks for the write lock at once (see platform::db::Connection::Begin).
    explicit CTransactionScope(const CDatabaseAccessor& accessor, bool writeLockNow = false);
    // Rolls back when this scope began the transaction and it was not committed; never throws.
    ~CTransactionScope();
    CTransactionScope(const CTransactionScope&) = delete;
    CTransactionScope& operator=(const CTransactionScope&) = delete;

    // Commits when this scope began the transaction; a failure throws (and the scope still
    // rolls back when it ends).
    void Commit();
    bool Began() const { return m_began; }
    // Scopes open on the settings object's connection.
    static int Depth(const CDatabaseConnectionData& settings);

private:
    const CDatabaseAccessor& m_accessor;
    COpenConnection m_connection;
    bool m_began = false;
    bool m_done = false;
};

using CDatabaseTransaction = CTransactionScope;
