/*
 * Reads and writes the rows of one table, gathers inserts into batches, gives new rows their keys
 * and deletes rows by an ident. Batched rows wait in m_batch until the last inserter ends, a flush
 * comes or their text grows too long; RunBatch then writes them in a transaction as multi-row
 * INSERTs. Waiting rows name their statement text by an index into m_shapes, so shapes may go only
 * when no row waits. The identity accessor lets the database give the key or computes it from the
 * largest one, and keeps in the application sea which way worked.
 */
#include "production-database/DatabaseTableAccessor.h"

#include "production-database/DatabaseReader.h"
#include "production-database/HolletLibrary.h"
#include "production-database/TransactionScope.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cwctype>

namespace {

// Ignores case, because the catalogue may report a name in another case than the column object
// has. The length test keeps the index into b within range.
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

// A copy counts as an inserter of its own, since its destructor takes one off the count as well.
CDatabaseTableAccessor::CBatchInserter::CBatchInserter(const CBatchInserter& other) : m_table(other.m_table) {
    m_table->_AddBatchInserter();
}

CDatabaseTableAccessor::CBatchInserter::~CBatchInserter() {
    // An exception leaving a destructor would end the program, so a failed write is logged here. A
    // caller that must learn of the failure calls Flush first, which lets the exception through.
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

// An empty condition deletes all rows of the table.
void CDatabaseTableAccessor::ClearTable(const CString& where, const CSqlValues& values) {
    CString command = L"DELETE FROM [" + m_tableName + L"]";
    if (!where.IsEmpty())
        command += L" WHERE " + where;
    ExecuteSqlCommand(command, values);
}

bool CDatabaseTableAccessor::TableExists() const {
    COpenConnection token = GetOpenConnection();
    // The return value of the look-up says whether it worked and exists carries the answer, so a
    // failed look-up is raised and not taken for a missing table.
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
    // Held over both steps, so the check and the drop find the shared connection open.
    COpenConnection token = GetOpenConnection();
    if (TableExists())
        ExecuteSqlCommand(L"DROP TABLE [" + m_tableName + L"]");
}

// An empty column list gives an empty text, not a SELECT of all columns. For Id and Name the text
// starts SELECT [Id],[Name] FROM, and the condition is appended as it stands.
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

// Head and row are kept apart so that RunInserts can repeat the row part. For the columns A and B
// of table T the head is INSERT INTO [T] ([A],[B]) VALUES and the row is a bracketed pair of
// placeholders. Names and placeholders are built in one loop, which keeps them in step.
void CDatabaseTableAccessor::InsertParts(const CDatabaseColumnList& columns, CString& head, CString& row) const {
    CString names, placeholders;
    for (const CDatabaseColumn* column : columns) {
        if (!names.IsEmpty()) {
            names += L",";
            placeholders += L",";
        }
        names += L"[" + column->ColumnName() + L"]";
        placeholders += column->ValueAsSql();
    }
    head = L"INSERT INTO [" + m_tableName + L"] (" + names + L") VALUES ";
    row = L"(" + placeholders + L")";
}

// The text ends in a line break; callers that append a clause trim it first.
CString CDatabaseTableAccessor::InsertString(const CDatabaseColumnList& columns) const {
    CString head, row;
    InsertParts(columns, head, row);
    return head + row + L"\n";
}

void CDatabaseTableAccessor::AddNewRow(const CDatabaseColumnList& columns, bool batch) {
    if (!batch) {
        ExecuteSqlCommand(InsertString(columns), WhereValues(columns));
        return;
    }
    // Rows of one column list share their text (placeholders only, the names fixed).
    if (m_shapes.empty() || m_lastColumns != &columns || m_lastColumnCount != columns.size()) {
        Shape shape;
        InsertParts(columns, shape.head, shape.row);
        // A shape equal to the last one is not stored again, so neighbouring rows from different
        // list objects with the same columns still share one statement.
        if (m_shapes.empty() || m_shapes.back().head != shape.head || m_shapes.back().row != shape.row)
            m_shapes.push_back(std::move(shape));
        m_lastColumns = &columns;
        m_lastColumnCount = columns.size();
    }
    const Shape& shape = m_shapes.back();
    // The row counts as an inserter itself for a moment. With no other inserter the count goes 0,
    // 1, 0 and the row is written at once; with one open it goes 1, 2, 1 and the row waits.
    _AddBatchInserter();
    // Counts as if each row were a full statement with its line break; the values are not counted.
    m_batchCharacters += static_cast<size_t>(shape.head.GetLength() + shape.row.GetLength() + 1);
    // The values are taken now, because the caller usually sets the same column objects for the
    // next row. The shape is stored as an index, which stays right when m_shapes grows.
    m_batch.push_back(Pending{m_shapes.size() - 1, WhereValues(columns)});
    PreventBatchOverflow();
    _RemoveBatchInserter();
}

bool CDatabaseTableAccessor::RowsExist(const CDatabaseColumnList& columns) const {
    CDatabaseColumnLong result(L"Result");
    CString query;
    query.Format(L"SELECT COUNT(*) AS [%s] FROM [%s] WHERE %s", result.ColumnName().GetString(),
                 m_tableName.GetString(), CreateWhereString(columns).GetString());
    // The reader stands on its first row when made, so the count is already in result and no
    // MoveNext is needed.
    CDatabaseReader reader = GetDatabaseReader(query, {&result}, WhereValues(columns));
    return !reader->Empty() && result.m_value >= 1;
}

unsigned CDatabaseTableAccessor::_AddBatchInserter() { return ++m_inserters; }

unsigned CDatabaseTableAccessor::_RemoveBatchInserter() {
    // After a flush the count is zero while inserter objects may still exist. Their destructors
    // end here, and the unsigned count does not wrap round.
    if (m_inserters == 0)
        return 0;
    if (--m_inserters == 0 && !m_batch.empty())
        RunPendingBatch();
    return m_inserters;
}

// Ends all inserters at once, also those whose objects still live, which writes the waiting rows.
void CDatabaseTableAccessor::BatchInserterAbarbeiten() {
    while (_RemoveBatchInserter() != 0) {
    }
    // Called even when the loop has written the rows: the transaction of an overflowing batch may
    // still be open, and with the count at zero this commits it.
    RunPendingBatch();
}

// The statements gathered so far run at once; the batch goes on gathering in the transaction
// this opens, which the batch's end commits, so that a long batch stays one transaction.
void CDatabaseTableAccessor::PreventBatchOverflow() {
    if (m_batchCharacters <= static_cast<size_t>(kBatchOverflowCharacters))
        return;
    // Opened before the rows run, so that RunBatch finds a transaction and leaves the commit to
    // RunPendingBatch.
    if (!m_batchTransaction && m_inserters > 0)
        m_batchTransaction = std::make_unique<CTransactionScope>(*this, true);
    RunPendingBatch();
}

void CDatabaseTableAccessor::RunPendingBatch() {
    std::vector<Pending> batch;
    // The member is emptied before anything runs, so rows that fail are not tried again when the
    // next inserter ends.
    batch.swap(m_batch);
    m_batchCharacters = 0;
    try {
        // The rows run before the shapes are thinned out, because they name them by index.
        // Afterwards m_batch is empty and the last shape may move to index 0.
        if (!batch.empty())
            RunBatch(std::move(batch));
        // The last shape stays for the rows still to come.
        if (m_shapes.size() > 1)
            m_shapes.erase(m_shapes.begin(), m_shapes.end() - 1);
        // While an inserter is open the transaction stays open too, and later rows of the batch
        // join it.
        if (m_batchTransaction && m_inserters == 0) {
            m_batchTransaction->Commit();
            m_batchTransaction.reset();
        }
    } catch (CDatabaseAccessorException&) {
        // The rows of the batch's early runs go back with it.
        m_batchTransaction.reset();
        throw;
    }
}

// Rows and shapes go together, since the one refers to the other; the next batched row builds its
// shape anew. The number of inserters is left alone, so open ones go on gathering.
void CDatabaseTableAccessor::DiscardPendingBatch() {
    m_batch.clear();
    m_shapes.clear();
    m_batchCharacters = 0;
    m_batchTransaction.reset();
}

// All or nothing: the statements run in one transaction (or in the caller's, when one is open,
// which then rolls back as a whole).
void CDatabaseTableAccessor::RunBatch(std::vector<Pending> batch) {
    COpenConnection token = GetOpenConnection();
    platform::db::Connection& connection = token.Connection();
    // Begin, commit and rollback happen here only for a transaction of its own; one that was
    // already open is left to whoever opened it.
    const bool own = !connection.InTransaction();
    try {
        if (own && !connection.Begin(true))
            RaiseAccessorError(L"Cannot begin a transaction");
        // Neighbours of equal shape form one run, and the order of the rows is kept. The shapes 0,
        // 0, 1, 0 give three runs of two, one and one rows.
        for (auto first = batch.begin(); first != batch.end();) {
            auto end = first + 1;
            while (end != batch.end() && end->shape == first->shape)
                ++end;
            RunInserts(connection, first, static_cast<size_t>(end - first));
            first = end;
        }
        if (own && !connection.Commit())
            RaiseAccessorError(L"Cannot add new rows to table '" + m_tableName +
                               L"'.\n\nCannot commit the transaction");
    } catch (CDatabaseAccessorException&) {
        // The failure may have come from Begin itself, so it is asked whether there is a
        // transaction to roll back.
        if (own && connection.InTransaction())
            connection.Rollback();
        throw;
    }
}

void CDatabaseTableAccessor::RunInserts(platform::db::Connection& connection, std::vector<Pending>::iterator first,
                                        size_t count) {
    const Shape& shape = m_shapes[first->shape];
    const CString single = shape.head + shape.row + L"\n";
    PrWin::Output(PrWin::CatInternal, PrWin::StyleLine, L"%s-- %zu row%s\n", single.GetString(), count,
                  count == 1 ? L"" : L"s");
    // At least 1, so that rows without values do not divide by zero.
    const size_t perRow = std::max<size_t>(first->values.size(), 1);
    // Bounds a statement by its values and by its rows. If 900 values were allowed, rows of 7
    // values would go 128 at a time, or fewer if the row limit is lower. A row with more values
    // than the limit still goes alone.
    const size_t rows = std::clamp<size_t>(kValuesPerStatement / perRow, 1, kRowsPerStatement);
    platform::db::Statement statement;
    size_t preparedRows = 0;
    CSqlValues values;
    // With 100 rows per statement, 250 rows run as 100, 100 and 50: the first statement is
    // prepared once and used twice, and a shorter one is prepared for the rest.
    for (size_t done = 0; done < count;) {
        const size_t now = std::min(rows, count - done);
        if (now != preparedRows) {
            // One statement for the full runs, one for the rest.
            CString text = shape.head;
            for (size_t i = 0; i < now; ++i)
                text += (i == 0 ? L"" : L",") + shape.row;
            std::wstring sql;
            if (!connection.Dialect().Translate(text.GetString(), sql) || !statement.Prepare(connection, sql))
                RaiseAccessorError(L"Cannot add new rows to table '" + m_tableName +
                                   L"'.\n\nCouldn't execute command:\n" + single);
            preparedRows = now;
        }
        values.clear();
        // The values are laid out row after row, as the placeholders stand in the text. They are
        // moved out of the batch, and first goes on to the next unwritten row.
        for (size_t i = 0; i < now; ++i, ++first)
            for (platform::db::Value& value : first->values)
                values.push_back(std::move(value));
        if (!statement.Execute(values))
            RaiseAccessorError(L"Cannot add new rows to table '" + m_tableName + L"'.\n\nCouldn't execute command:\n" +
                               single);
        done += now;
    }
}

// ---- Identity tables ----

CIdentityTableAccessor::CIdentityTableAccessor(const CDatabaseConnectionData& settings, const CString& tableName)
    : CDatabaseTableAccessor(settings, tableName) {
    Lookup(false);
}

CIdentityTableAccessor::~CIdentityTableAccessor() = default;

// Settings name and table name are both in the key, so the same table under other settings is
// remembered separately.
CString CIdentityTableAccessor::GetResourceName() const {
    return Settings().Name() + L"-" + TableName() + L"-IdIsIdentity";
}

// Either direction leaves the sea in step with m_idIsIdentity: the entry is removed for an
// identity table and stored for one with computed keys. Without an application sea the member
// alone holds what was learned.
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
    // MAX of an empty table is NULL; COALESCE makes it 0, so the first computed key is 1.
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

// A row that would violate a unique key is left out without an error. SQLite and PostgreSQL both
// know this clause.
constexpr wchar_t kUnlessPresent[] = L" ON CONFLICT DO NOTHING";

enum : UINT {
    kTextKeySequenceMoved = 68,
    kTextKeySequenceStuck = 69,
};

// The failure with the table, its key and the statement that moves the sequence on. It lies
// outside the data being written (SQL state 55000): a collector keeps its file for later.
CDatabaseAccessorException KeySequenceStuck(const CString& table, const CString& key,
                                            const CDatabaseAccessorException& failure) {
    return CDatabaseAccessorException(HolletFormatString(kTextKeySequenceStuck, {table.GetString(), key.GetString()}) +
                                          L"\n\n" + failure.ErrorMessage(),
                                      CDatabaseAccessorException::kKeySequenceState, failure.NativeCode());
}

}  // namespace

void CIdentityTableAccessor::KeepKeySequenceAhead(const CDatabaseColumnLong& id) {
    // Rows written with their own keys (a restore, an import) leave the identity sequence
    // behind the largest key: it is moved on before the server gives a key again. A sequence
    // that is not behind is only read, and one the user may not read is left alone (an insert
    // needs no right on it).
    CDatabaseColumnLong moved(L"Moved");
    // pg_get_serial_sequence reads its first argument as an identifier and folds it to lower case
    // unless it is quoted. The column name is taken literally, so it is passed without quotes.
    const CString table = L"\"" + TableName() + L"\"";
    CString query;
    // The setval runs only when the WHERE lets the one row through. With the largest key 120 and
    // the sequence at 100, it is set to 120 and the next key is 121; with the largest key 80 no
    // row comes back and nothing moves. An empty table gives NULL, which does not pass either. The
    // CASE tests existence and privilege before the sequence is read.
    query.Format(L"SELECT setval([k].[s], [k].[m]) AS [Moved] FROM (SELECT CAST(pg_get_serial_sequence(?, ?) AS "
                 L"regclass) AS [s], (SELECT MAX([%s]) FROM [%s]) AS [m]) AS [k] WHERE CASE WHEN [k].[s] IS NULL "
                 L"OR NOT has_sequence_privilege([k].[s], 'SELECT, USAGE') THEN FALSE ELSE [k].[m] > "
                 L"COALESCE(pg_sequence_last_value([k].[s]), 0) END",
                 id.ColumnName().GetString(), TableName().GetString());
    try {
        CDatabaseReader reader = GetDatabaseReader(query, {&moved}, {table.GetString(), id.ColumnName().GetString()});
        // No row means that nothing had to be moved, and no warning is written.
        if (reader->Empty())
            return;
    } catch (const CDatabaseAccessorException& failure) {
        throw KeySequenceStuck(TableName(), id.ColumnName(), failure);
    }
    CString key;
    key.Format(L"%ld", moved.m_value);
    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning, L"%s\n",
                  HolletFormatString(kTextKeySequenceMoved, {TableName().GetString(), key.GetString()}).GetString());
}

// Inserts without the key column and then learns the key the database gave. Returns false when
// unlessPresent left the row out; id is then unchanged, because the key is first read into an
// object of its own.
bool CIdentityTableAccessor::AddNewRowIdentity(const CDatabaseColumnList& columns, CDatabaseColumnLong& id,
                                               bool unlessPresent) {
    // Held for the whole method: the last insert id belongs to a connection, so the insert and the
    // question for its key must use the same one.
    COpenConnection token = GetOpenConnection();
    platform::db::Connection& connection = token.Connection();
    const platform::db::SqlDialect& dialect = connection.Dialect();
    CString statement = InsertString(columns);
    statement.TrimRight(L"\n");
    if (unlessPresent)
        statement += kUnlessPresent;
    // An empty text means that the dialect cannot return the key from the INSERT itself; the key
    // is then asked for in a second query.
    const std::wstring returning = dialect.InsertReturning(id.ColumnName().GetString());
    if (connection.Kind() == platform::db::Backend::Postgres)
        KeepKeySequenceAhead(id);
    CDatabaseColumnLong key(id.ColumnName());
    if (!returning.empty()) {
        CDatabaseReader reader;
        try {
            reader = GetDatabaseReader(statement + returning.c_str(), {&key}, WhereValues(columns));
        } catch (const CDatabaseAccessorException& failure) {
            // The key the sequence gave is taken: a sequence behind that could not be moved on.
            if (failure.SqlState() != L"23505" || failure.ErrorMessage().Find(TableName() + L"_pkey") < 0)
                throw;
            // 23505 is the SQL state of a unique violation, and the table name with _pkey is
            // PostgreSQL's default name for the primary key. A clash on another unique column is
            // passed on unchanged.
            throw KeySequenceStuck(TableName(), id.ColumnName(), failure);
        }
        // The INSERT gives back one row for the row it wrote, so an empty result means the
        // conflict clause left it out.
        if (reader->Empty()) {
            if (unlessPresent)
                return false;
            throw CDatabaseAccessorException(L"The new row of the table '" + TableName() + L"' gave no key.");
        }
    } else {
        // The row count is tested before the key is asked for: after a row left out, the last
        // insert id would still be that of an earlier insert.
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
    // Restored when the row is left out, so that the caller does not keep a key that no row has.
    const long former = id.m_value;
    // The key is set before the statement is built, because WhereValues reads it from the column.
    // With the largest key 41 the new row gets 42.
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
    // 23502 is the SQL state of a not-null violation. SQLite is recognised by its message, which
    // names table and column, as in T.Id.
    if (failure.SqlState() == L"23502")
        return true;
    CString message = failure.ErrorMessage();
    return message.Find(L"NOT NULL constraint failed: " + table + L"." + key) >= 0;
}

}  // namespace

// After a failed statement PostgreSQL refuses further ones in the open transaction until it is
// rolled back, so a second attempt there could not succeed. Outside a transaction this is false
// and a retry is possible.
bool CIdentityTableAccessor::SpoiltTransaction() const {
    COpenConnection token = GetOpenConnection();
    const platform::db::Connection& connection = token.Connection();
    return connection.InTransaction() && connection.Dialect().FailureAbortsTransaction();
}

void CIdentityTableAccessor::AddNewRow(const CDatabaseColumnList& columns, CDatabaseColumnLong& id) {
    InsertRow(columns, id, false);
}

// False means the row was left out; id then keeps the value it had before.
bool CIdentityTableAccessor::AddNewRowUnlessPresent(const CDatabaseColumnList& columns, CDatabaseColumnLong& id) {
    return InsertRow(columns, id, true);
}

// Tries the way m_idIsIdentity names and, if that fails, the other way once. The member and the
// sea are switched before the retry; when that fails too, both are switched back and the first
// failure is thrown, as it describes the way believed right.
bool CIdentityTableAccessor::InsertRow(const CDatabaseColumnList& columns, CDatabaseColumnLong& id,
                                       bool unlessPresent) {
    if (!m_idIsIdentity) {
        try {
            return AddNewRowNoIdentity(columns, id, unlessPresent);
        } catch (const CDatabaseAccessorException& failure) {
            // A spoilt transaction tells nothing about the key: the kind stays as it was.
            if (SpoiltTransaction())
                throw;
            // A failure with a computed key need not name its cause, so outside a spoilt
            // transaction it leads to an attempt with a key from the database.
            m_idIsIdentity = true;
            Lookup(true);
            try {
                return AddNewRowIdentity(columns, id, unlessPresent);
            } catch (const CDatabaseAccessorException&) {
                m_idIsIdentity = false;
                Lookup(true);
                throw failure;
            }
        }
    }
    try {
        return AddNewRowIdentity(columns, id, unlessPresent);
    } catch (const CDatabaseAccessorException& failure) {
        // In this direction only a key without a value points to a table with computed keys. Other
        // failures, such as a broken connection, leave the kind as it is.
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
            // Both ways failed, so the insert has taught nothing about the key and the former kind
            // is stored again.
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
    // Set first, because the condition and its value are both taken from m_ident.
    m_ident = ident;
    ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE " + m_ident.WhereExpression(), {m_ident.SqlValue()});
}

// Without a progress object a single statement with a subselect does the work. With one, the
// idents are read first and deleted one by one, so that there are steps to report.
void CIdentBasedTable::DeleteRowsIn(const CDatabaseTableAccessor& other, const CString& otherColumn,
                                    CContainerProgress* progress) {
    if (!progress) {
        ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE [" + m_ident.ColumnName() + L"] IN (SELECT [" +
                          otherColumn + L"] FROM [" + other.TableName() + L"])");
        return;
    }
    CDatabaseColumnLong ident(otherColumn);
    // The empty condition selects all rows. The reader holds the whole result, so the deletions
    // below do not disturb the walk through it, and Rows is known from the start.
    CDatabaseReader reader = other.GetTableReader(L"", {&ident});
    CNumberProgress done(*progress, 1.0f);
    const long rows = reader->Rows();
    for (long row = 1; !reader->Empty(); ++row) {
        m_ident = ident.m_value;
        ExecuteSqlCommand(L"DELETE FROM [" + TableName() + L"] WHERE " + m_ident.WhereExpression(),
                          {m_ident.SqlValue()});
        // Four rows report 0.25, 0.5, 0.75 and 1. The division runs only inside the loop, where
        // rows is at least 1.
        done.SetProgress(static_cast<float>(row) / static_cast<float>(rows));
        reader->MoveNext();
    }
    // Also reached when the other table is empty, so that the progress ends complete.
    done.SetProgress(1.0f);
}
