/*
 * Builds and runs the SQL that searches measurements, narrows the result step by step and deletes
 * a found set. RunQuery fills a temporary table with the idents that match a time window, serial
 * pattern, types and benches; the RefineQuery overloads and the first/last-N queries copy a subset
 * from one temporary table into another. Values travel as bound parameters in a CSqlValues list
 * whose order must equal that of the question marks in the text, so text and values are extended
 * side by side. Statements run through Execute, which refuses text that is too long.
 * DeleteMeasurements takes such a set and removes its rows from all the tables concerned in one
 * transaction.
 */
#include "production-database/MainDataQueries.h"
#include "production-database/MainDataSql.h"

#include "production-database/ErrorDataTable.h"
#include "production-database/ProtocolTable.h"
#include "production-database/TemporaryTable.h"
#include "production-database/TransactionScope.h"

#include "result-views/ProgressTree.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

using namespace maindatasql;

namespace {

// "?,?,?" for the pairs' ids, which are appended to the values.
CString IdPlaceholders(const CIdNamePairList& pairs, CSqlValues& values) {
    // For the ids 4 and 9 this returns "?,?" and appends 4 and 9. The caller must put the text
    // into the statement at the point that matches the values' position in the list. An empty list
    // gives an empty text, which would make an invalid IN (), so callers rule that out first.
    CString text;
    for (const CIdNamePair& pair : pairs) {
        if (!text.IsEmpty())
            text += L",";
        text += L"?";
        values.emplace_back(static_cast<int64_t>(pair.ID()));
    }
    return text;
}

bool HoldsWildcard(const CIdNamePairList& pairs) {
    // One wildcard among several pairs is enough to lift the whole filter.
    return std::any_of(pairs.begin(), pairs.end(), [](const CIdNamePair& pair) { return pair.IsWildcard(); });
}

}  // namespace

CMeasurementRef::CMeasurementRef(long ident, const CString& archive, uint64_t offset, const CString& serial, CTime time,
                                 const CIdNamePair& type, const CIdNamePair& baseType, const CIdNamePair& bench,
                                 const CIdNamePair& factory)
    : m_ident(ident), m_archive(archive), m_offset(offset), m_serial(serial), m_time(time), m_type(type),
      m_baseType(baseType), m_bench(bench), m_factory(factory) {}

CMeasurementRef::~CMeasurementRef() = default;

CMainDataTable::CMainDataTable(const CDatabaseConnectionData& settings)
    : CDatabaseTableAccessor(settings, kMainData), m_additional(settings), m_archive(settings), m_modes(settings),
      m_types(settings, CMember::TYPE.GetTableName(), false),
      m_baseTypes(settings, CMember::BASE_TYPE.GetTableName(), false),
      m_benches(settings, CMember::BENCH.GetTableName(), false),
      m_factories(settings, CMember::FACTORY.GetTableName(), false),
      m_testKinds(settings, CMember::TEST_KIND.GetTableName(), false),
      m_results(settings, CMember::RESULT.GetTableName(), false),
      m_storeModules(settings, CMember::STORE_MODULE.GetTableName(), false) {}

CMainDataTable::~CMainDataTable() = default;

void CMainDataTable::CheckLength(const CString& text, int limit, const wchar_t* what) {
    // A text of exactly the limit still passes. Longer ones throw before anything is sent to the
    // database.
    if (text.GetLength() <= limit)
        return;
    CString message;
    message.Format(L"The %s of the search has %d characters, more than the %d allowed; it is not run. Choose fewer "
                   L"values.",
                   what, text.GetLength(), limit);
    throw CDatabaseAccessorException(message);
}

long CMainDataTable::Execute(const CString& statement, const CSqlValues& values) {
    CheckLength(statement, kStatementLimit, L"statement");
    return ExecuteSqlCommand(statement, values);
}

bool CMainDataTable::ModesTableExists() const { return m_modes.TableExists(); }

long CMainDataTable::RunQuery(CTemporaryTable& result, CTime from, CTime to, const CIdNamePairList& types,
                              const CIdNamePairList& benches, CString serialPattern, CTemporaryTable* restriction,
                              RunQueryMode mode, bool useBaseType) {
    // The pattern builder turns "*" into the run of any characters after escaping what the user
    // typed, so the pattern goes to it as typed.
    m_from = from;
    m_to = to;
    // Filled in the order of the text: time window, serial pattern, types, benches. A new
    // condition has to add its values at the matching place.
    CSqlValues values;
    // The idents are added to whatever the result table holds; unlike the refinements, this query
    // does not clear it first.
    CString statement = L"INSERT INTO " + Bracketed(result.TableName()) + L" (" +
                        Bracketed(result.m_ident.ColumnName()) + L")" + L"SELECT " +
                        Full(kMainData, m_pkIdent.ColumnName()) + L" FROM " + Bracketed(kMainData);
    // The join keeps only measurements whose ident is also in the restriction table. It adds no
    // bound value, so it can stand before the WHERE part without disturbing the order.
    if (restriction)
        statement += L" INNER JOIN " + Bracketed(restriction->TableName()) + L" ON " +
                     restriction->m_ident.FullColumnName(*restriction) + L"=" + Full(kMainData, m_pkIdent.ColumnName());
    const CDatabaseColumnList window{&m_from, &m_to};
    // Text and values are both produced from the same column list, which keeps the placeholders
    // and the bounds in step.
    statement += L" WHERE " + CreateWhereString(window);
    for (auto& value : WhereValues(window))
        values.push_back(value);
    statement += L" AND " + CIdStringTable::CreateVelbrockWhereString(m_serial, serialPattern, values);

    const std::pair<const CIdNamePairList*, const CDatabaseColumn*> filters[] = {
        {&types, useBaseType ? static_cast<const CDatabaseColumn*>(&m_baseType) : &m_type}, {&benches, &m_testBench}};
    for (const auto& [list, column] : filters) {
        // Nothing chosen means nothing found, expressed as a condition that is never true. This
        // test must come before the wildcard test, because an empty list holds no wildcard and
        // would go on to IN ().
        if (list->empty()) {
            statement += L" AND 0=1";
            continue;
        }
        if (HoldsWildcard(*list))
            continue;
        // The ids within one list are alternatives, while the two filters are joined by AND: types
        // 4 and 9 with bench 2 find measurements of type 4 or 9 on bench 2.
        const CString condition = Bracketed(column->ColumnName()) + L" IN (" + IdPlaceholders(*list, values) + L")";
        CheckLength(condition, kConditionLimit, L"condition");
        statement += L" AND " + condition;
    }
    // The order matters because of the limit: it decides which measurements remain when more than
    // kQueryLimit match. Mode 1 keeps the latest ones, any other value except 0 the earliest, and
    // 0 takes all without an order.
    if (mode.Value() != 0) {
        const CString direction = mode.Value() == 1 ? L" DESC" : L" ASC";
        // Measurements of one second keep their order by ident.
        CString limit;
        limit.Format(L" LIMIT %ld", kQueryLimit);
        statement += L" ORDER BY " + Full(kMainData, m_time.ColumnName()) + direction + L"," +
                     Full(kMainData, m_pkIdent.ColumnName()) + direction + limit;
    }
    return Execute(statement, values);
}

long CMainDataTable::RefineQuery(CTemporaryTable& result, const CTemporaryTable& source,
                                 const CCriteriaList& criteria) {
    const CString sourceIdent = Bracketed(source.m_ident.ColumnName());
    CString statement = L"INSERT INTO " + Bracketed(result.TableName()) + L" (" +
                        Bracketed(result.m_ident.ColumnName()) + L") " + L"SELECT " + sourceIdent + L" FROM " +
                        Bracketed(source.TableName());
    CSqlValues values;
    CString condition;
    // A measurement qualifies when it has a matching value for every key asked for, counted as
    // distinct keys (two matching values of one key do not stand in for another key).
    std::set<long> keys;
    for (const auto& [key, pairs] : criteria) {
        // A key without values is no restriction here and is not counted, in contrast to RunQuery,
        // where an empty list finds nothing.
        if (pairs.empty())
            continue;
        if (!condition.IsEmpty())
            condition += L" OR ";
        CDatabaseColumnLong keyColumn(L"KeyId");
        keyColumn = key.ID();
        condition += L"(" + keyColumn.WhereExpression() + L" AND [ValueId] IN (";
        // The key's value goes in before its value ids because its placeholder comes first in the
        // text.
        values.push_back(keyColumn.SqlValue());
        // The first pair decides for the whole list: if it is a pattern, its name alone is used
        // and further pairs are ignored.
        if (pairs.front().IsPattern())
            condition += m_additional.Values().SelectIDsForPattern(pairs.front().Name(), values);
        else
            condition += IdPlaceholders(pairs, values);
        condition += L"))";
        // A set, so a key listed twice counts once. Counted twice, it would raise the number
        // demanded below to one that COUNT(DISTINCT) cannot reach.
        keys.insert(key.ID());
    }
    if (!keys.empty()) {
        CString count;
        count.Format(L"%d", static_cast<int>(keys.size()));
        // The conditions are joined by OR, so the inner query first collects the rows that match
        // any of the keys, and the count per measurement then demands all of them. With keys 3 and
        // 5 asked for, a measurement with two matching rows for key 3 counts 1 and drops out; one
        // with a row for each counts 2 and stays. Without any key the source is copied whole.
        condition = sourceIdent + L" IN (" + L" SELECT [FkIdent] FROM " + Bracketed(CAdditionalInfoTable::TABLE) +
                    L" WHERE " + condition + L" GROUP BY [FkIdent] HAVING COUNT(DISTINCT [KeyId])=" + count + L")";
        CheckLength(condition, kConditionLimit, L"condition");
        statement += L" WHERE " + condition;
    }
    // Checked here although Execute checks again: a statement that is too long must throw before
    // the result table is cleared, so the earlier result survives the refusal.
    CheckLength(statement, kStatementLimit, L"statement");
    // Source and result must be different tables, since the source would otherwise be emptied
    // before it is read.
    result.ClearTable(CString());
    return Execute(statement, values);
}

long CMainDataTable::RefineQuery(CTemporaryTable& result, const CTemporaryTable& source, const CGroupList& groups) {
    const CString sourceIdent = Bracketed(source.m_ident.ColumnName());
    CString statement = L"INSERT INTO " + Bracketed(result.TableName()) + L" (" +
                        Bracketed(result.m_ident.ColumnName()) + L") " + L"SELECT " + sourceIdent + L" FROM " +
                        Bracketed(source.TableName());
    CSqlValues values;
    CString condition;
    int k = 0;
    for (const CIdNamePairList& group : groups) {
        if (group.empty())
            continue;
        // The first pair names the member for the whole group, so a group must not mix members.
        const CMember member = group.front().Member();
        if (member.GetColumnName().IsEmpty())
            throw CDatabaseAccessorException(L"A key group of the search names a member without a column of '" +
                                             CString(kMainData) + L"'.");
        if (k > 0)
            condition += L" AND ";
        // Within a group one matching id is enough, but every group with ids must match. Types 4
        // and 9 in one group and bench 2 in another keep type 4 or 9 on bench 2.
        condition += MemberIn(member, IdPlaceholders(group, values));
        ++k;
    }
    if (k > 0) {
        // The source table holds idents only, so the conditions are evaluated in a subquery on the
        // main table, to whose columns the text from MemberIn refers. With no group left the
        // source is copied unfiltered.
        condition = L" WHERE " + sourceIdent + L" IN (" + L" SELECT " + Bracketed(m_pkIdent.ColumnName()) + L" FROM " +
                    Bracketed(kMainData) + L" WHERE " + condition + L")";
        CheckLength(condition, kConditionLimit, L"condition");
        statement += condition;
    }
    CheckLength(statement, kStatementLimit, L"statement");
    result.ClearTable(CString());
    return Execute(statement, values);
}

CString CMainDataTable::MemberIn(CMember member, const CString& ids) const {
    // Other members are columns of the main table. The store module stands in the archive table,
    // where a measurement may have several rows; EXISTS is true once however many of them match,
    // so no ident is doubled as it could be with a join.
    if (member != CMember::STORE_MODULE)
        return Full(kMainData, member.GetColumnName()) + L" IN (" + ids + L")";
    // The module 0 of the whole-archive rows is no store module: an unknown name (id 0) finds none.
    const CString& archive = m_archive.TableName();
    const CString module = Full(archive, member.GetColumnName());
    return L"EXISTS (SELECT 1 FROM " + Bracketed(archive) + L" WHERE " +
           Full(archive, m_archive.FkIdent().ColumnName()) + L" = " + Full(kMainData, m_pkIdent.ColumnName()) +
           L" AND " + module + L" IN (" + ids + L") AND " + module + L" <> 0)";
}

// Returns query text without bound values and does not run it. With a set, the values are limited
// to its measurements through the ident column of whichever table holds the member. There is no
// DISTINCT, so repeated values stay in.
CString CMainDataTable::MemberValues(CMember member, const CTemporaryTable* set) const {
    const bool archive = member == CMember::STORE_MODULE;
    const CString table = archive ? m_archive.TableName() : CString(kMainData);
    const CString ident = archive ? m_archive.FkIdent().ColumnName() : m_pkIdent.ColumnName();
    CString query = L"SELECT " + Full(table, member.GetColumnName()) + L" FROM " + Bracketed(table);
    if (set)
        query += L" INNER JOIN " + Bracketed(set->TableName()) + L" ON " + set->m_ident.FullColumnName(*set) + L"=" +
                 Full(table, ident);
    return query;
}

long CMainDataTable::RefineQuery(CTemporaryTable& result, const CTemporaryTable& source, const CIdNamePairList& modes) {
    const CString sourceIdent = source.m_ident.FullColumnName(source);
    CString statement = L"INSERT INTO " + Bracketed(result.TableName()) + L" (" +
                        Bracketed(result.m_ident.ColumnName()) + L") " + L"SELECT " + sourceIdent + L" FROM " +
                        Bracketed(source.TableName());
    CString modeColumn;
    // Both branches end in a column with the mode's text: through the table of modes per
    // measurement if it exists, else through the archive rows and their quinters. That lets the
    // filter below match by name and stay the same for both.
    if (ModesTableExists()) {
        statement += L" INNER JOIN " + Bracketed(CModesPerMeasurementTable::TABLE) + L" ON " +
                     Full(CModesPerMeasurementTable::TABLE, L"FkIdent") + L" = " + sourceIdent + L" INNER JOIN " +
                     Bracketed(CMember::MODE.GetTableName()) + L" ON " + Full(CMember::MODE.GetTableName(), L"ID") +
                     L"=" + Full(CModesPerMeasurementTable::TABLE, L"FkMode");
        modeColumn = Full(CMember::MODE.GetTableName(), L"Text");
    } else {
        statement += L" INNER JOIN " + Bracketed(m_archive.TableName()) + L" ON " + sourceIdent + L"=" +
                     Full(m_archive.TableName(), L"FkIdent") + L" INNER JOIN [Quinters] ON " +
                     Full(m_archive.TableName(), L"FkQuinter") + L"=[Quinters].[Id]";
        modeColumn = L"[Quinters].[Mode]";
    }
    CSqlValues values;
    // No mode chosen finds nothing; the extra condition also avoids an empty IN ().
    if (modes.empty()) {
        statement += L" WHERE 0=1 ";
    } else {
        CString names;
        for (const CIdNamePair& mode : modes) {
            if (!names.IsEmpty())
                names += L",";
            names += L"?";
            values.emplace_back(mode.Name().GetString());
        }
        CheckLength(names, kConditionLimit, L"condition");
        statement += L" WHERE " + modeColumn + L" IN (" + names + L")";
    }
    // The joins give one row per matching mode or archive row. Grouping folds them, so a
    // measurement with three matching rows is inserted once.
    statement += L" GROUP BY " + sourceIdent;
    CheckLength(statement, kStatementLimit, L"statement");
    result.ClearTable(CString());
    return Execute(statement, values);
}

long CMainDataTable::RefineQueryFirstN(CTemporaryTable& result, const CTemporaryTable& source, unsigned int n) {
    return RefineQueryFirstOrLastN(result, source, n, true);
}

long CMainDataTable::RefineQueryLastN(CTemporaryTable& result, const CTemporaryTable& source, unsigned int n) {
    return RefineQueryFirstOrLastN(result, source, n, false);
}

long CMainDataTable::RefineQueryFirstOrLastN(CTemporaryTable& result, const CTemporaryTable& source, unsigned int n,
                                             bool first) {
    const CString sourceIdent = source.m_ident.FullColumnName(source);
    // The direction applies to both time and ident, so the first and last ends mirror each other
    // even within one second. With ident 4 at 10:00 and idents 5 and 6 at 10:05, the first two are
    // 4 and 5, the last two 6 and 5.
    const CString direction = first ? L" ASC" : L" DESC";
    const CString statement = L"INSERT INTO " + Bracketed(result.TableName()) + L" (" +
                              Bracketed(result.m_ident.ColumnName()) + L")" + L"SELECT " + sourceIdent + L" FROM " +
                              Bracketed(source.TableName()) + L" INNER JOIN " + Bracketed(kMainData) + L" ON " +
                              sourceIdent + L"=" + Full(kMainData, m_pkIdent.ColumnName()) + L" ORDER BY " +
                              Full(kMainData, m_time.ColumnName()) + direction + L"," +
                              Full(kMainData, m_pkIdent.ColumnName()) + direction + L" LIMIT ?";
    result.ClearTable(CString());
    // A 64-bit value holds the full range of an unsigned n. With n = 0 the result stays empty; if
    // n exceeds the number of rows, all are taken.
    return Execute(statement, {static_cast<int64_t>(n)});
}

bool CMainDataTable::HasSpecialTestKind(const CTemporaryTable& set) {
    // This column object supplies the operator and the bound value, so the limit itself counts as
    // special: a test kind equal to kSpecialTestKind is found.
    CDatabaseColumnLong testKind(L"TestKind", L">=");
    testKind = kSpecialTestKind;
    // The name has to equal the alias in the SELECT, through which the reader fills the count.
    CDatabaseColumnLong count(L"Result");
    const CString statement = L"SELECT COUNT(*) AS [Result] FROM " + Bracketed(kMainData) + L" INNER JOIN " +
                              Bracketed(set.TableName()) + L" ON " + Full(kMainData, m_pkIdent.ColumnName()) + L"=" +
                              set.m_ident.FullColumnName(set) + L" WHERE " + Full(kMainData, L"TestKind") + L" " +
                              testKind.Operator() + L" ?";
    CDatabaseReader reader = GetDatabaseReader(statement, {&count}, {testKind.SqlValue()});
    if (reader->Empty())
        return false;
    return count.m_value >= 1;
}

void CMainDataTable::DeleteMeasurements(CTemporaryTable& set, CContainerProgress* progress) {
    const CDatabaseConnectionData& settings = Settings();
    const bool modesExist = ModesTableExists();
    std::vector<std::unique_ptr<CIdentBasedTable>> tables;
    // Rows are deleted in this order. The main row comes last, after the rows that point to it
    // through FkIdent, and is itself found by PkIdent.
    const std::pair<CString, const wchar_t*> names[] = {{CProtocolTable::TABLE, L"FkIdent"},
                                                        {CErrorDataTable::TABLE, L"FkIdent"},
                                                        // The priorities go with their errors.
                                                        {CErrorPriorityInfo::TABLE, L"FkIdent"},
                                                        {m_archive.TableName(), L"FkIdent"},
                                                        {CAdditionalInfoTable::TABLE, L"FkIdent"},
                                                        {L"BlobData", L"FkIdent"},
                                                        {L"BlobInfo", L"FkIdent"},
                                                        {CModesPerMeasurementTable::TABLE, L"FkIdent"},
                                                        {kMainData, L"PkIdent"}};
    for (const auto& [table, column] : names) {
        // The table of modes does not exist in every database, and a DELETE on a missing table
        // would fail and stop the whole run.
        if (table == CModesPerMeasurementTable::TABLE && !modesExist)
            continue;
        tables.push_back(std::make_unique<CIdentBasedTable>(settings, table, column));
    }

    CContainerProgress& container = progress ? *progress : CContainerProgress::Silent;
    CNumberProgress done(container, 1.0f);

    // Declared before the reader and the transaction, so it is released after both of them.
    COpenConnection token = GetOpenConnection();
    // The reader writes each row's ident into this object, so ident.m_value changes with every
    // MoveNext. The set's own table is not among those deleted from and stays unchanged during the
    // walk.
    CDatabaseColumnLong ident(set.m_ident.ColumnName());
    CDatabaseReader reader = set.GetTableReader(CString(), {&ident});
    const float total = static_cast<float>(reader->Rows());
    // One measurement is never left half deleted, nor the set partly.
    CTransactionScope transaction(*this);
    int n = 1;
    // Counting starts at 1, so with three measurements the texts run from "1 / 3" to "3 / 3" and
    // the progress ends at 1. An empty set skips the loop and with it the division by a total of
    // 0.
    for (bool more = !reader->Empty(); more; more = reader->MoveNext(), ++n) {
        CString text;
        text.Format(L"%d / %g", n, static_cast<double>(total));
        container.Info(text.Left(199));
        for (const auto& table : tables)
            table->DeleteRows(ident.m_value);
        done.SetProgress(static_cast<float>(n) / total);
    }
    // Reached only when every row of the set has been deleted; an exception on the way leaves the
    // function without a commit.
    transaction.Commit();
    done.SetProgress(1.0f);
}

void CMainDataTable::AddNewRow() { CDatabaseTableAccessor::AddNewRow(m_insertList, true); }
