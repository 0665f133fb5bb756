#pragma once
// CTemporaryTable: a set of measurement idents kept as a table of the database (one column
// "Ident", the primary key), so that statements can join it; the set algebra runs as statements.
// Each object creates its own table when it is made and drops it when it goes.
//
// The table's name is the creator's prefix, the local time of its making as 14 digits
// (yyyymmddhhmmss) and its owner, "_", eight hex digits of the host name and "_", the process
// id: "Messungen20261219235001_1a2b3c4d_4711". A name taken already moves to the next second,
// ten seconds at most. While a process has sets on a database it holds an owner lock there (an
// advisory lock on PostgreSQL; a locked file "<database>-owner-<host>-<pid>.lock" beside a
// SQLite file). Making a set also clears away tables that earlier runs left behind: those of
// its prefix older than two days whose owner holds no lock any more (a prefix ending in a digit
// never matches, as the digits of the time cannot be told from it).
//
// Taken names are looked up in the catalogue and tables dropped only if they exist, so that
// making and dropping sets inside a caller's transaction does not spoil it on PostgreSQL.
//
// Threads: a set is used by one thread; the owner locks are counted in a locked table.

#include "production-database/DatabaseTableAccessor.h"

#include "platform/core/Time.h"

#include "production-database/HolletExport.h"

class HOLLET_EXPORT CTemporaryTable : public CDatabaseTableAccessor {
public:
    static const CString IDENT;
    // Tables of the prefix older than this are cleared away when their owner is gone.
    static constexpr int kLeftOverDays = 2;
    static constexpr int kNameAttempts = 10;

    // Creates the table; a failure throws CDatabaseAccessorException ("Cannot create temporary
    // table ..." once every name was taken, or a text saying the prefix cannot name a table).
    CTemporaryTable(const CDatabaseConnectionData& settings, const CString& prefix);
    // Drops the table; never throws.
    ~CTemporaryTable() override;
    CTemporaryTable(const CTemporaryTable&) = delete;

    // Inserts the current ident (batched while an inserter lives); an ident already in the set
    // fails with the server's key violation.
    void AddNewRow() override;
    void AddNewRow(long ident);
    void RemoveRow(long ident);
    int Rows() const;
    bool Contains(long ident) const;
    // This set becomes a copy of the other, loses the other's idents, or keeps only those.
    const CTemporaryTable& operator=(const CTemporaryTable& other);
    const CTemporaryTable& operator-=(const CTemporaryTable& other);
    const CTemporaryTable& operator&=(const CTemporaryTable& other);

    // "_<host>_<pid>" of this process.
    static CString OwnerTag();

    CDatabaseColumnLong m_ident{IDENT};

private:
    static CString CreateTable(const CDatabaseConnectionData& settings, const CString& prefix);
    static void DeleteOldInstances(const CDatabaseConnectionData& settings, const CString& prefix, CTime before);

    // The owner lock, held from the making to the dropping (the connection stays open as long).
    COpenConnection m_connection;
    bool m_ownerLock = false;
};
