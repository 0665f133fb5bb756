#include "production-database/DatabaseTableAccessor.h"

#include "production-database/DatabaseReader.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <cwctype>

namespace {

bool SameNameNoCase(const std::wstring& a, const CString& b) {
    if (a.size() != static_cast<size_t>(b.GetLength()))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[static_cast<int>(i)]))
            return false;
    return true;
}

}  // namespace

// ---- Batch inserter ----

CDatabaseTableAccessor::CBatchInserter::CBatchInserter(CDatabaseTableAccessor& table) : m_table(&table) {
    m_table->_AddBatchInserter();
}

CDatabaseTableAccessor::CBatchInserter::CBatchInserter(const CBatchInserter& other) : m_table(other.m_table) {
    m_table->_AddBatchInserter();
}

CDatabaseTableAccessor::CBatchInserter::~CBatchInserter() {
    try {
        m_table->_RemoveBatchInserter();
    } catch (CDatabaseAccessorException& failure) {
        CDatabaseAccessor::LogError(failure, L"CBatchInserter", nullptr);
    }
}

void CDatabaseTableAccessor::CBatchInserter::Flush() { m_table->BatchInserterAbarbeiten(); }

// ---- Table accessor ----

CDatabaseTableAccessor::CDatabaseTableAccessor(const CDatabaseConnectionData& settings, const CString& tableName)
    : CDatabaseAccessor(settings), m_tableName(tableName) {}

CDatabaseTableAccessor::~CDatabaseTableAccessor() = default;

void CDatabaseTableAccessor::ClearTable(const CString& where, const CSqlValues& values) {
    CString command = L"DELETE FROM [" + m_tableName + L"]";
    if (!where.IsEmpty())
        command += L" WHERE " + where;
    ExecuteSqlCommand(command, values);
}

bool CDatabaseTableAccessor::TableExists() const {
    COpenConnection token = GetOpenConnection();
    bool exists = false;
    if (!token.Connection().TableExists(m_tableName.GetString(), exists))
        RaiseAccessorError(L"Cannot look up the table '" + m_tableName + L"' in the catalogue");
    return exists;
}

bool CDatabaseTableAccessor::ColumnExists(const CDatabaseColumn& column) const {
    COpenConnection token = GetOpenConnection();
    std::vector<platform::db::ColumnInfo> columns;
    if (!token.Connection().Columns(m_tableName.GetString(), columns))
        RaiseAccessorError(L"Cannot look up the columns of the table '" + m_tableName + L"' in the catalogue");
    for (const auto& info : columns)
        if (SameNameNoCase(info.name, column.ColumnName()))
            return true;
    return false;
}

void CDatabaseTableAccessor::SafeDropTable() {
    COpenConnection token = GetOpenConnection();
    if (TableExists())
        ExecuteSqlCommand(L"DROP TABLE [" + m_tableName + L"]");
}

CString CDatabaseTableAccessor::CreateSelectString(const CString& where, const CDatabaseColumnList& columns) const {
    if (columns.empty())
        return CString();
    CString text = L"SELECT ";
    bool first = true;
    for (const CDatabaseColumn* column : columns) {
        if (!first)
            text += L",";
        text += L"[" + column->ColumnName() + L"]";
        first = false;
    }
    text += L" FROM [" + m_tableName + L"] ";
    if (!where.IsEmpty())
        text += L"WHERE " + where;
    return text;
}

CDatabaseReader CDatabaseTableAccessor::GetTableReader(const CString& where, const CDatabaseColumnList& columns,
                                                       const CSqlValues& values) const {
    return GetDatabaseReader(CreateSelectString(where, columns), columns, values);
}

CString CDatabaseTableAccessor::InsertString(const CDatabaseColumnList& columns) const {
    CString names, placeholders;
    for (const CDatabaseColumn* column : columns) {
        if (!names.IsEmpty()) {
            names += L",";
            placeholders += L",";
        }
        names += L"[" + column->ColumnName() + L"]";
        placeholders += column->ValueAsSql();
    }
    return L"INSERT INTO [" + m_tableName + L"] (" + names + L") VALUES (" + placeholders + L")\n";
}

void CDatabaseTableAccessor::AddNewRow(const CDatabaseColumnList& columns, bool batch) {
    const CString statement = InsertString(columns);
    CSqlValues values = WhereValues(columns);
    if (!batch) {
        ExecuteSqlCommand(statement, values);
        return;
    }
    _AddBatchInserter();
    m_batchCharacters += static_cast<size_t>(statement.GetLength());
    m_batch.push_back(Pending{statement, std::move(values)});
    PreventBatchOverflow();
    _RemoveBatchInserter();
}

bool CDatabaseTableAccessor::RowsExist(const CDatabaseColumnList& columns) const {
    CDatabaseColumnLong result(L"Result");
    CString query;
    query.Format(L"SELECT COUNT(*) AS [%s] FROM [%s] WHERE %s", result.ColumnName().GetString(),
                 m_tableName.GetString(), CreateWhereString(columns).GetString());
    CDatabaseReader reader = GetDatabaseReader(query, {&result}, WhereValues(columns));
    return !reader->Empty() && result.m_value >= 1;
}

unsigned CDatabaseTableAccessor::_AddBatchInserter() { return ++m_inserters; }

unsigned CDatabaseTableAccessor::_RemoveBatchInserter() {
    if (m_inserters == 0)
        return 0;
    if (--m_inserters == 0 && !m_batch.empty())
        RunPendingBatch();
    return m_inserters;
}

void CDatabaseTableAccessor::BatchInserterAbarbeiten() {
    while (_RemoveBatchInserter() != 0) {
    }
    RunPendingBatch();
}

// The statements gathered so far run at once, in one transaction; the batch goes on gathering,
// so that a long batch is not split into single-row transactions.
void CDatabaseTableAccessor::PreventBatchOverflow() {
    if (m_batchCharacters > static_cast<size_t>(kBatchOverflowCharacters))
        RunPendingBatch();
}

void CDatabaseTableAccessor::RunPendingBatch() {
    std::vector<Pending> batch;
    batch.swap(m_batch);
    m_batchCharacters = 0;
    if (!batch.empty())
        RunBatch(std::move(batch));
}

void CDatabaseTableAccessor::DiscardPendingBatch() {
    m_batch.clear();
    m_batchCharacters = 0;
}

// All or nothing: the statements run in one transaction (or in the caller's, when one is open,
// which then rolls back as a whole).
void CDatabaseTableAccessor::RunBatch(std::vector<Pending> batch) {
    COpenConnection token = GetOpenConnection();
    platform::db::Connection& connection = token.Connection();
    const bool own = !connection.InTransaction();
    const CString context = L"Cannot add new rows to table '" + m_tableName + L"'.\n\nCouldn't execute command:\n";
    try {
        if (own && !connection.Begin())
            RaiseAccessorError(L"Cannot begin a transaction");
        // Equal texts in a row run on one prepared statement with their own values.
        platform::db::Statement statement;
        const CString* prepared = nullptr;
        for (const Pending& pending : batch) {
            PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s\n", pending.text.GetString());
            if (!prepared || *prepared != pending.text) {
                std::wstring sql;
                prepared = nullptr;
                if (!connection.Dialect().Translate(pending.text.GetString(), sql) ||
                    !statement.Prepare(connection, sql))
                    RaiseAccessorError(context + pending.text);
                prepared = &pending.text;
            }
            if (!statement.Execute(pending.values))
                RaiseAccessorError(context + pending.text);
        }
        if (own && !connection.Commit())
            RaiseAccessorError(L"Cannot add new rows to table '" + m_tableName +
                               L"'.\n\nCannot commit the transaction");
    } catch (CDatabaseAccessorException&) {
        if (own && connection.InTransaction())
            connection.Rollback();
        throw;
    }
}

// ---- Identity tables ----

CIdentityTableAccessor::CIdentityTableAccessor(const CDatabaseConnectionData& settings, const CString& tableName)
    : CDatabaseTableAccessor(settings, tableName) {
    Lookup(false);
}

CIdentityTableAccessor::~CIdentityTableAccessor() = default;

CString CIdentityTableAccessor::GetResourceName() const {
    return Settings().Name() + L"-" + TableName() + L"-IdIsIdentity";
}

void CIdentityTableAccessor::Lookup(bool write) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (!sea)
        return;
    const CString key = GetResourceName();
    if (!write)
        m_idIsIdentity = sea->LookupGetInt(key, 0, 1) != 0;
    if (m_idIsIdentity)
        sea->Delete(key);
    else
        sea->LookupSetInt(key, 0);
}

long CIdentityTableAccessor::GetMaxValue(const CDatabaseColumnLong& id) const {
    CDatabaseColumnLong max(L"Max");
    CString query;
    query.Format(L"SELECT COALESCE(MAX([%s]), 0) AS [%s] FROM [%s]", id.ColumnName().GetString(),
                 max.ColumnName().GetString(), TableName().GetString());
    CDatabaseReader reader = GetDatabaseReader(query, {&max});
    return reader->Empty() ? 0 : max.m_value;
}

void CIdentityTableAccessor::AddNewRowWithPresetId(const CDatabaseColumnList& columns, CDatabaseColumnLong& id) {
    CDatabaseColumnList list = columns;
    list.push_back(&id);
    CDatabaseTableAccessor::AddNewRow(list, true);
}

namespace {

constexpr wchar_t kUnlessPresent[] = L" ON CONFLICT DO NOTHING";

}  // namespace

bool CIdentityTableAccessor::AddNewRowIdentity(const CDatabaseColumnList& columns, CDatabaseColumnLong& id,
                                               bool unlessPresent) {
    COpenConnection token = GetOpenConnection();
    platform::db::Connection& connection = token.Connection();
    const platform::db::SqlDialect& dialect = connection.Dialect();
    CString statement = InsertString(columns);
    statement.TrimRight(L"\n");
    if (unlessPresent)
        statement += kUnlessPresent;
    const std::wstring returning = dialect.InsertReturning(id.ColumnName().GetString());
    CDatabaseColumnLong key(id.ColumnName());
    if (!returning.empty()) {
        CDatabaseReader reader = GetDatabaseReader(statement + returning.c_str(), {&key}, WhereValues(columns));
        if (reader->Empty()) {
            if (unlessPresent)
                return false;
            throw CDatabaseAccessorException(L"The new row of the table '" + TableName() + L"' gave no key.");
        }
    } else {
        if (ExecuteSqlCommand(statement, WhereValues(columns)) == 0 && unlessPresent)
            return false;
        CDatabaseColumnLong last(L"Last");
        CDatabaseReader reader =
            GetDatabaseReader(CString(dialect.LastInsertIdQuery().c_str()) + L" AS [Last]", {&last});
        if (reader->Empty())
            throw CDatabaseAccessorException(L"The new row of the table '" + TableName() + L"' gave no key.");
        key.m_value = last.m_value;
    }
    id.m_value = key.m_value;
    return true;
}

bool CIdentityTableAccessor::AddNewRowNoIdentity(const CDatabaseColumnList& columns, CDatabaseColumnLong& id,
                                                 bool unlessPresent) {
    // Rows still waiting in a batch count for the largest key.
    RunPendingBatch();
    const long former = id.m_value;
    id.m_value = GetMaxValue(id) + 1;
    CDatabaseColumnList list = columns;
    list.push_back(&id);
    if (!unlessPresent) {
        CDatabaseTableAccessor::AddNewRow(list, false);
        return true;
    }
    CString statement = InsertString(list);
    statement.TrimRight(L"\n");
    if (ExecuteSqlCommand(statement + kUnlessPresent, WhereValues(list)) > 0)
        return true;
    id.m_value = former;
    return false;
}

namespace {

// The failure says the key column got no value: the table has no identity key.
bool KeyGotNoValue(const CDatabaseAccessorException& failure, const CString& table, const CString& key) {
    if (failure.SqlState() == L"23502")
        return true;
    CString message = failure.ErrorMessage();
    return message.Find(L"NOT NULL constraint failed: " + table + L"." + key) >= 0;
}

}  // namespace

bool CIdentityTableAccessor::SpoiltTransaction() const {
    COpenConnection token = GetOpenConnection();
    const platform::db::Connection& connection = token.Connection();
    return connection.InTransaction() && connection.Dialect().FailureAbortsTransaction();
}

void CIdentityTableAccessor::AddNewRow(const CDatabaseColumnList& columns, CDatabaseColumnLong& id) {
    InsertRow(columns, id, false);
}

bool CIdentityTableAccessor::AddNewRowUnlessPresent(const CDatabaseColumnList& columns, CDatabaseColumnLong& id) {
    return InsertRow(columns, id, true);
}

bool CIdentityTableAccessor::InsertRow(const CDatabaseColumnList& columns, CDatabaseColumnLong& id,
                                       bool unlessPresent) {
    if (!m_idIsIdentity)
        return AddNewRowNoIdentity(columns, id, unlessPresent);
    try {
        return AddNewRowIdentity(columns, id, unlessPresent);
    } catch (const CDatabaseAccessorException& failure) {
        if (!KeyGotNoValue(failure, TableName(), id.ColumnName()))
            throw;
        m_idIsIdentity = false;
        Lookup(true);
        // A transaction that the failure spoilt takes no retry; the kind stays learned, so
        // that the caller's next transaction inserts with computed keys.
        if (SpoiltTransaction())
            throw;
        try {
            return AddNewRowNoIdentity(columns, id, unlessPresent);
        } catch (const CDatabaseAccessorException&) {
            m_idIsIdentity = true;
            Lookup(true);
            throw failure;
        }
    }
}

// ---- Ident-based tables ----

CIdentBasedTable::CIdentBasedTable(const CDatabaseConnectionData& settings, const CString& tableName,
                                   const CString& identColumn)
    : CDatabaseTableAccessor(settings, tableName), m_ident(identColumn, CDatabaseColumn::EQUALS) {}

CIdentBasedTable::~CIdentBasedTable() = default;

void CIdentBasedTable::AddNewRow() { ASSERT(false); }

void CIdentBasedTable::DeleteRows(long ident) {
    m_ident = ident;
    ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE " + m_ident.WhereExpression(), {m_ident.SqlValue()});
}

void CIdentBasedTable::DeleteRowsIn(const CDatabaseTableAccessor& other, const CString& otherColumn,
                                    CContainerProgress* progress) {
    if (!progress) {
        ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE [" + m_ident.ColumnName() + L"] IN (SELECT [" +
                          otherColumn + L"] FROM [" + other.TableName() + L"])");
        return;
    }
    CDatabaseColumnLong ident(otherColumn);
    CDatabaseReader reader = other.GetTableReader(L"", {&ident});
    CNumberProgress done(*progress, 1.0f);
    const long rows = reader->Rows();
    for (long row = 1; !reader->Empty(); ++row) {
        m_ident = ident.m_value;
        ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE " + m_ident.WhereExpression(),
                          {m_ident.SqlValue()});
        done.SetProgress(static_cast<float>(row) / static_cast<float>(rows));
        reader->MoveNext();
    }
    done.SetProgress(1.0f);
}
