#pragma once
// The base of every table class: an accessor bound to one table, with the statements all tables
// share (clearing, existence tests, dropping, selecting, inserting a row from column objects) and
// batches of inserts. A batch gathers its inserts while batch inserters live and runs them when
// the last inserter goes, or early once its texts pass 50 000 characters; the whole batch is one
// transaction (the first early run begins it, the batch's end commits it; inside a caller's
// transaction it is part of that one), and a batch that fails leaves none of its rows. Equal
// inserts in a row go as one statement of up to kRowsPerStatement rows (the SQLite driver
// prepares a statement anew at every run), prepared once for the batch, and each such run of
// inserts is written once to the output window with its number of rows. Flush runs the batch
// and throws its failure; an inserter that ends without Flush cannot throw, so it reports a
// failure with CDatabaseAccessor::LogError instead.
//
// CIdentityTableAccessor: inserts into a table whose key the server fills (an identity or rowid
// column, the new key read back through the dialect) or, for a table without one, the next
// number after the largest key. Which kind the table is, is learned once and remembered in the
// application sea; only a failure that says the key got no value teaches it. Inside a
// transaction that the failure spoils (PostgreSQL) the other way cannot be tried at once: the
// failure passes on, and the caller's next transaction uses what was learned. On PostgreSQL an
// identity sequence left behind the largest key (rows written with their own keys) is moved on
// before each insert, so that an insert never meets a key already taken.
//
// CIdentBasedTable: deletes the rows of a table that belong to one ident.
//
// Threads: as every accessor, one thread.

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseColumn.h"

#include "result-views/ProgressTree.h"

#include <memory>
#include <vector>
#include "production-database/HolletExport.h"

class HOLLET_EXPORT CDatabaseTableAccessor : public CDatabaseAccessor {
public:
    class HOLLET_EXPORT CBatchInserter {
    public:
        explicit CBatchInserter(CDatabaseTableAccessor& table);
        CBatchInserter(const CBatchInserter& other);
        CBatchInserter& operator=(const CBatchInserter&) = delete;
        ~CBatchInserter();
        // Runs the gathered batch now and ends it for every inserter; its failure is thrown.
        void Flush();

    private:
        CDatabaseTableAccessor* m_table;
    };

    static constexpr int kBatchOverflowCharacters = 50000;
    // Rows of one batched insert statement at most, and its bound values at most (SQLite's
    // smallest limit of parameters).
    static constexpr size_t kRowsPerStatement = 100;
    static constexpr size_t kValuesPerStatement = 999;

    CDatabaseTableAccessor(const CDatabaseConnectionData& settings, const CString& tableName);
    ~CDatabaseTableAccessor() override;

    const CString& TableName() const { return m_tableName; }
    // Deletes every row, or those matching the bracketed condition with its bound values.
    void ClearTable(const CString& where, const CSqlValues& values = {});
    bool TableExists() const;
    bool ColumnExists(const CDatabaseColumn& column) const;
    void SafeDropTable();
    CDatabaseReader GetTableReader(const CString& where, const CDatabaseColumnList& columns,
                                   const CSqlValues& values = {}) const;
    CString CreateSelectString(const CString& where, const CDatabaseColumnList& columns) const;

    CBatchInserter GetBatchInserter() { return CBatchInserter(*this); }
    void BatchInserterAbarbeiten();
    void PreventBatchOverflow();
    // Statements waiting in the batch.
    size_t PendingStatements() const { return m_batch.size(); }

    // Writes one row from the table's member columns.
    virtual void AddNewRow() = 0;

protected:
    void AddNewRow(const CDatabaseColumnList& columns, bool batch);
    bool RowsExist(const CDatabaseColumnList& columns) const;
    // The INSERT statement of the columns' values (placeholders).
    CString InsertString(const CDatabaseColumnList& columns) const;
    // Runs the waiting statements at once, leaving the batch's inserters as they are.
    void RunPendingBatch();
    // Drops the waiting statements unrun (a write that failed and rolls back).
    void DiscardPendingBatch();

private:
    // An insert's text: "INSERT INTO [table] (names) VALUES ", and the row's "(placeholders)".
    struct Shape {
        CString head;
        CString row;
    };
    struct Pending {
        size_t shape;
        CSqlValues values;
    };
    // The statement's two parts.
    void InsertParts(const CDatabaseColumnList& columns, CString& head, CString& row) const;
    unsigned _AddBatchInserter();
    unsigned _RemoveBatchInserter();
    void RunBatch(std::vector<Pending> batch);
    // Runs `count` equal inserts from `first` in statements of many rows.
    void RunInserts(platform::db::Connection& connection, std::vector<Pending>::iterator first, size_t count);

    CString m_tableName;
    unsigned m_inserters = 0;
    std::vector<Pending> m_batch;
    size_t m_batchCharacters = 0;
    // The texts of the batch's inserts, the last one's columns and its shape.
    std::vector<Shape> m_shapes;
    const CDatabaseColumnList* m_lastColumns = nullptr;
    size_t m_lastColumnCount = 0;
    // The batch's transaction, from its first early run to its end.
    std::unique_ptr<class CTransactionScope> m_batchTransaction;
};

class HOLLET_EXPORT CIdentityTableAccessor : public CDatabaseTableAccessor {
public:
    CIdentityTableAccessor(const CDatabaseConnectionData& settings, const CString& tableName);
    ~CIdentityTableAccessor() override;
    bool IdIsIdentity() const { return m_idIsIdentity; }

protected:
    // Inserts the row at once; the id column receives the new key.
    void AddNewRow(const CDatabaseColumnList& columns, CDatabaseColumnLong& id);
    // The same, but a row that meets a unique key of a row already there (one that another
    // writer entered after the caller looked) is left out without a failure, so that no open
    // transaction is spoilt: false then, and the id is unchanged.
    bool AddNewRowUnlessPresent(const CDatabaseColumnList& columns, CDatabaseColumnLong& id);
    using CDatabaseTableAccessor::AddNewRow;
    // Inserts with the id column's value (batched when a batch is gathering).
    void AddNewRowWithPresetId(const CDatabaseColumnList& columns, CDatabaseColumnLong& id);
    // The largest key, 0 for an empty table.
    long GetMaxValue(const CDatabaseColumnLong& id) const;

private:
    CString GetResourceName() const;
    // A failed statement has spoilt the open transaction (PostgreSQL).
    bool SpoiltTransaction() const;
    // True when the row went in; false only for a row left out as present.
    bool InsertRow(const CDatabaseColumnList& columns, CDatabaseColumnLong& id, bool unlessPresent);
    bool AddNewRowIdentity(const CDatabaseColumnList& columns, CDatabaseColumnLong& id, bool unlessPresent);
    bool AddNewRowNoIdentity(const CDatabaseColumnList& columns, CDatabaseColumnLong& id, bool unlessPresent);
    // PostgreSQL: an identity sequence behind the largest key is set to it, with one line.
    void KeepKeySequenceAhead(const CDatabaseColumnLong& id);
    void Lookup(bool write);

    bool m_idIsIdentity = true;
};

class HOLLET_EXPORT CIdentBasedTable : public CDatabaseTableAccessor {
public:
    CIdentBasedTable(const CDatabaseConnectionData& settings, const CString& tableName, const CString& identColumn);
    ~CIdentBasedTable() override;
    // Not supported: the table has no row of its own.
    void AddNewRow() override;
    void DeleteRows(long ident);
    // Deletes the rows whose ident stands in the other table's ident column (its name given):
    // without a progress container in one statement, with one row by row, a number child of
    // the container following the fraction done.
    void DeleteRowsIn(const CDatabaseTableAccessor& other, const CString& otherColumn,
                      CContainerProgress* progress = nullptr);

private:
    CDatabaseColumnLong m_ident;
};
