/*
 * Runs a query on the shared connection, fetches the whole result into memory and hands it row by
 * row to the caller's column objects. The constructor does the database work and reads the first
 * row; MoveNext then walks the stored rows without asking the database again. The accessor
 * functions below build the conditions and joins for such queries. Text and values travel
 * separately, so both have to come from the same column list in the same order.
 */
#include "production-database/DatabaseReader.h"

#include "Bellcove/PrWin.h"

#include <cwctype>

namespace {

// The database may report a column name in another case than the column object has, so IDENT
// matches Ident. The length test comes first and keeps the index into b within its range.
bool SameName(const std::wstring& a, const CString& b) {
    if (a.size() != static_cast<size_t>(b.GetLength()))
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[static_cast<int>(i)]))
            return false;
    return true;
}

}  // namespace

// Members are built in the order the class declares them: m_accessor comes before m_token, which
// takes its connection from it, and on destruction the token goes first. An exception in the body
// also destroys the finished members, so the token is given back.
CDatabaseReader_Obj::CDatabaseReader_Obj(const wchar_t* query, const CDatabaseColumnList& columns,
                                         const CDatabaseAccessor& accessor, const CSqlValues& values)
    : m_accessor(accessor.Settings()), m_columns(columns.begin(), columns.end()),
      m_token(m_accessor.GetOpenConnection()), m_query(query ? query : L"") {
    PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s\n", m_query.GetString());
    platform::db::Connection& connection = m_token.Connection();
    const CString context = L"Couldn't execute query:\n\n" + m_query;
    platform::db::Statement statement;
    if (!connection.QueryBracketed(statement, m_query.GetString(), values))
        CDatabaseAccessor::RaiseAccessorError(context);
    // End and Error are told apart so that a failure in the middle of the result is raised and
    // does not pass for a shorter result.
    for (;;) {
        const auto result = statement.Fetch();
        if (result == platform::db::FetchResult::End)
            break;
        if (result == platform::db::FetchResult::Error)
            CDatabaseAccessor::RaiseAccessorError(context);
        std::vector<platform::db::Value> row;
        row.reserve(statement.ColumnCount());
        for (size_t i = 0; i < statement.ColumnCount(); ++i)
            row.push_back(statement.Cell(i));
        m_rows.push_back(std::move(row));
    }
    // Finds the place of each column object's name once, so that rows are read by index. With the
    // result columns Id and Name, a column object called NAME gets 1. The first match wins, and a
    // name not found gets -1, which is reported when a row is read; an empty result therefore does
    // not report it.
    for (const CDatabaseColumn* column : m_columns) {
        int field = -1;
        for (size_t i = 0; i < statement.ColumnCount() && field < 0; ++i)
            if (SameName(statement.Columns()[i].name, column->ColumnName()))
                field = static_cast<int>(i);
        m_fields.push_back(field);
    }
    // m_next is the 1-based number of the current row: with three rows it goes 1, 2, 3 and then 4
    // at the end. Without rows it stays 0 and Empty answers from m_rows.
    if (!m_rows.empty()) {
        m_next = 1;
        ReadCurrentRow();
    }
}

CDatabaseReader_Obj::~CDatabaseReader_Obj() = default;

// Needs m_next between 1 and the number of rows. The first column that cannot be read throws; the
// columns before it already hold values of the new row then.
void CDatabaseReader_Obj::ReadCurrentRow() {
    const std::vector<platform::db::Value>& row = m_rows[m_next - 1];
    for (size_t i = 0; i < m_columns.size(); ++i) {
        CDatabaseColumn* column = m_columns[i];
        const wchar_t* failure = nullptr;
        const wchar_t* description = L"The value of the cell is NULL or does not fit the column.";
        // 42S22 is the ODBC state for a column that was not found.
        if (m_fields[i] < 0) {
            failure = L"42S22";
            description = L"The query has no column of this name.";
        } else {
            // A null result means success, otherwise the text is the SQL state of the failure.
            failure = column->ReadValue(row[static_cast<size_t>(m_fields[i])]);
        }
        if (!failure)
            continue;
        CString context;
        context.Format(L"Cannot read column '%s' after this query:\n%s\n", column->ColumnName().GetString(),
                       m_query.GetString());
        CString text;
        text.Format(L"%s\n\nSQL state %s (Hollet)\n\n%s", context.GetString(), failure, description);
        // 22003 is the SQL state for a number out of range. It has its own exception type, so a
        // caller can tell an overflow from a NULL or a missing column.
        if (CString(failure) == L"22003")
            throw CDatabaseAccessorOverflowException(text, failure);
        throw CDatabaseAccessorException(text, failure);
    }
}

// With three rows and m_next at 3, the call sets 4 and returns false without touching the columns.
// Further calls leave it at 4, so asking again at the end is allowed.
bool CDatabaseReader_Obj::MoveNext() {
    if (m_next >= m_rows.size()) {
        m_next = m_rows.size() + 1;
        return false;
    }
    ++m_next;
    ReadCurrentRow();
    return true;
}

// ---- Queries of the accessor ----

CDatabaseReader CDatabaseAccessor::GetDatabaseReader(const wchar_t* query, const CDatabaseColumnList& columns,
                                                     const CSqlValues& values) const {
    return CDatabaseReader(new CDatabaseReader_Obj(query, columns, *this, values));
}

CDatabaseReader CDatabaseAccessor::GetDatabaseReader(const CString& query, const CDatabaseColumnList& columns,
                                                     const CSqlValues& values) const {
    return GetDatabaseReader(query.GetString(), columns, values);
}

// An empty list gives an empty text. The word WHERE is left to the caller.
CString CDatabaseAccessor::CreateWhereString(const CDatabaseColumnList& columns) {
    CString where;
    for (const CDatabaseColumn* column : columns) {
        if (!where.IsEmpty())
            where += L" AND ";
        where += column->WhereExpression();
    }
    return where;
}

// Keeps the list's order, which is what matches values to the conditions of CreateWhereString and
// to the placeholders of an INSERT built from the same list.
CSqlValues CDatabaseAccessor::WhereValues(const CDatabaseColumnList& columns) {
    CSqlValues values;
    for (const CDatabaseColumn* column : columns)
        values.push_back(column->SqlValue());
    return values;
}

namespace {

// The table of a column: the first constraint that names that very column object.
CString TableOf(const CDatabaseColumn* column, const CDatabaseConstraintList& constraints) {
    for (const CDatabaseConstraintBase* constraint : constraints) {
        if (&constraint->FirstColumn() == column)
            return constraint->FirstTableName();
        if (&constraint->SecondColumn() == column)
            return constraint->SecondTableName();
    }
    ASSERT(false);
    return CString();
}

// Grows a FROM text table by table. The order of the Use calls matters, because a table can be
// joined only to one already in the text. It holds a reference to the constraint list, which must
// outlive it.
class JoinBuilder {
public:
    explicit JoinBuilder(const CDatabaseConstraintList& constraints) : m_constraints(constraints) {}

    // Adds the table to the FROM text, joined on the first constraint that links it to a table
    // in use; a table nothing links is left out.
    void Use(const CString& table) {
        if (table.IsEmpty() || InUse(table))
            return;
        if (m_from.IsEmpty()) {
            m_from = L"[" + table + L"]";
            m_used.push_back(table);
            return;
        }
        for (const CDatabaseConstraintBase* c : m_constraints) {
            // The new table may stand on either side of the constraint. With Orders in use and a
            // constraint Orders.Id to Items.OrderId, Use of Items appends INNER JOIN [Items] ON
            // [Orders].[Id]=[Items].[OrderId].
            const bool firstNew = c->FirstTableName() == table && InUse(c->SecondTableName());
            const bool secondNew = c->SecondTableName() == table && InUse(c->FirstTableName());
            if (!firstNew && !secondNew)
                continue;
            m_from += L" INNER JOIN [" + table + L"] ON [" + c->FirstTableName() + L"].[" +
                      c->FirstColumn().ColumnName() + L"]=[" + c->SecondTableName() + L"].[" +
                      c->SecondColumn().ColumnName() + L"]";
            m_used.push_back(table);
            return;
        }
        ASSERT(false);
    }
    const CString& From() const { return m_from; }

private:
    bool InUse(const CString& table) const {
        for (const CString& used : m_used)
            if (used == table)
                return true;
        return false;
    }

    const CDatabaseConstraintList& m_constraints;
    std::vector<CString> m_used;
    CString m_from;
};

}  // namespace

// Select columns go first, then the condition columns, so a table that appears in a condition
// alone is joined as well. The columns must be the very objects the constraints refer to, since
// TableOf compares addresses, and at least one condition is required.
CString CDatabaseAccessor::CreateJoinString(const CDatabaseColumnList& selectColumns,
                                            const CDatabaseColumnList& whereColumns,
                                            const CDatabaseConstraintList& constraints) {
    JoinBuilder join(constraints);
    CString select, where;
    for (const CDatabaseColumn* column : selectColumns) {
        const CString table = TableOf(column, constraints);
        join.Use(table);
        if (!select.IsEmpty())
            select += L",";
        select += L"[" + table + L"].[" + column->ColumnName() + L"]";
    }
    // The table name is set straight before the expression, which therefore has to begin with the
    // column's name.
    for (const CDatabaseColumn* column : whereColumns) {
        const CString table = TableOf(column, constraints);
        join.Use(table);
        if (!where.IsEmpty())
            where += L" AND ";
        where += L"[" + table + L"]." + column->WhereExpression();
    }
    ASSERT(!where.IsEmpty());
    CString statement;
    statement.Format(L"SELECT %s FROM %s WHERE %s", select.GetString(), join.From().GetString(), where.GetString());
    return statement;
}

CDatabaseReader CDatabaseAccessor::GetDatabaseReader(const CDatabaseColumnList& selectColumns,
                                                     const CDatabaseColumnList& whereColumns,
                                                     const CDatabaseConstraintList& constraints) const {
    return GetDatabaseReader(CreateJoinString(selectColumns, whereColumns, constraints), selectColumns,
                             WhereValues(whereColumns));
}
