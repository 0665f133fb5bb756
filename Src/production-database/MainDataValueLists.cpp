#include "production-database/MainDataQueries.h"
#include "production-database/MainDataSql.h"

#include "production-database/HolletLibrary.h"
#include "production-database/ReferenzGetriebeTabelle.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/WinTypes.h"

using namespace maindatasql;

int CMainDataTable::GetTypeList(CIdNamePairList& out, bool wildcard) {
    return GetMemberList(CMember::TYPE, out, wildcard);
}

int CMainDataTable::GetBaseTypeList(CIdNamePairList& out, bool wildcard) {
    return GetMemberList(CMember::BASE_TYPE, out, wildcard);
}

int CMainDataTable::GetBenchList(CIdNamePairList& out, bool wildcard) {
    return GetMemberList(CMember::BENCH, out, wildcard);
}

int CMainDataTable::GetMemberList(CMember member, CIdNamePairList& out, bool wildcard) {
    out.clear();
    CIdStringTable* table = nullptr;
    if (member == CMember::TYPE)
        table = &m_types;
    else if (member == CMember::BASE_TYPE)
        table = &m_baseTypes;
    else if (member == CMember::BENCH)
        table = &m_benches;
    if (!table) {
        ASSERT(false);
        return 0;
    }
    ASSERT(table->TableName() == member.GetTableName());
    CDatabaseColumnLong id(table->IdColumn().ColumnName());
    CDatabaseColumnString name(table->TextColumn().ColumnName());
    CDatabaseReader reader = table->GetTableReader(CString(), {&id, &name});
    int count = 0;
    for (bool more = !reader->Empty(); more; more = reader->MoveNext()) {
        if (name.m_value == L"*" || name.m_value == L"?")
            continue;
        out.emplace_back(id.m_value, name.m_value, member);
        ++count;
    }
    if (wildcard && out.size() > 1)
        out.push_front(CIdNamePair::CreateWildcard(member));
    return count;
}

CIdNamePair CMainDataTable::GetType(const CString& name) {
    long id = 0;
    if (!m_types.GetID(name, id, false))
        id = 0;
    return CIdNamePair(id, name, CMember::TYPE);
}

CIdNamePair CMainDataTable::GetBaseType(const CString& name) {
    long id = 0;
    if (!m_baseTypes.GetID(name, id, false))
        id = 0;
    return CIdNamePair(id, name, CMember::BASE_TYPE);
}

CIdNamePair CMainDataTable::GetBench(const CString& name) {
    long id = 0;
    if (!m_benches.GetID(name, id, false))
        id = 0;
    return CIdNamePair(id, name, CMember::BENCH);
}

CIdNamePair CMainDataTable::InterpretStoreModuleName(const CString& name) {
    long id = 0;
    if (!m_storeModules.GetID(name, id, false))
        id = 0;
    return CIdNamePair(id, name, CMember::STORE_MODULE);
}

void CMainDataTable::GetModeList(CIdNamePairList& out, bool wildcard) {
    if (ModesTableExists()) {
        m_modes.GetModes(out, wildcard);
        return;
    }
    CDatabaseColumnString mode(L"Mode");
    CDatabaseReader reader =
        GetDatabaseReader(L"SELECT [Mode] FROM [Quinters] WHERE [Id] != ? GROUP BY [Mode]", {&mode}, {int64_t{0}});
    out.clear();
    if (wildcard)
        out.push_back(CIdNamePair::CreateWildcard(CMember::MODE));
    // Every mode of this list carries the id 1: modes are matched by name.
    for (bool more = !reader->Empty(); more; more = reader->MoveNext())
        out.emplace_back(1, mode.m_value, CMember::MODE);
}

void CMainDataTable::GetMainTableCategories(CIdNamePairList& out) {
    out.clear();
    out.emplace_back(-1, HolletLoadString(17), CMember::RESULT);
    out.emplace_back(-1, HolletLoadString(18), CMember::TEST_KIND);
    out.emplace_back(-1, HolletLoadString(46), CMember::THIS_LAST);
    out.emplace_back(-1, HolletLoadString(50), CMember::ORDINAL);
}

CIdStringTable* CMainDataTable::MemberTable(CMember member) {
    CIdStringTable* const tables[] = {&m_types,     &m_baseTypes, &m_benches,     &m_factories,
                                      &m_testKinds, &m_results,   &m_storeModules};
    for (CIdStringTable* table : tables)
        if (table->TableName() == member.GetTableName())
            return table;
    return nullptr;
}

void CMainDataTable::GetMainTableCategoryValues(CIdNamePairList& out, const CIdNamePair& category, bool wildcard) {
    const CMember member = category.Member();
    if (member.HasFakeTable()) {
        CopyIdNamePairs(out, member.GetFakeTable(), member, wildcard);
        return;
    }
    if (CIdStringTable* table = MemberTable(member)) {
        table->GetIdNamePairs(out, member, wildcard, CString());
        return;
    }
    CIdTextTable table(Settings(), member.GetTableName(), false);
    table.GetIdNamePairs(out, member, wildcard, CString());
}

void CMainDataTable::GetMainTableCategoryValues(CIdNamePairList& out, const CTemporaryTable& set,
                                                const CIdNamePair& category, bool wildcard) {
    const CMember member = category.Member();
    if (member.HasFakeTable()) {
        CopyIdNamePairs(out, member.GetFakeTable(), member, wildcard);
        return;
    }
    const CString condition = L"[ID] IN (" + MemberValues(member, &set) + L")";
    CheckLength(condition, kConditionLimit, L"condition");
    if (CIdStringTable* table = MemberTable(member)) {
        table->GetIdNamePairs(out, member, wildcard, condition);
        return;
    }
    CIdTextTable table(Settings(), member.GetTableName(), false);
    table.GetIdNamePairs(out, member, wildcard, condition);
}

void CMainDataTable::GetAdditionalKeys(CIdNamePairList& out, bool wildcard) {
    m_additional.Keys().GetIdNamePairs(out, CMember::ADDITIONAL_KEY, wildcard, CString());
}

void CMainDataTable::GetAdditionalValues(CIdNamePairList& out, long keyId, bool wildcard) {
    GetAdditionalValues(out, nullptr, keyId, wildcard);
}

void CMainDataTable::GetAdditionalValues(CIdNamePairList& out, const CTemporaryTable& set, long keyId, bool wildcard) {
    GetAdditionalValues(out, &set, keyId, wildcard);
}

void CMainDataTable::GetAdditionalValues(CIdNamePairList& out, const CTemporaryTable* set, long keyId, bool wildcard) {
    const CString info = CAdditionalInfoTable::TABLE, values = m_additional.Values().TableName();
    CString condition = Full(values, L"ID") + L" IN (SELECT " + Full(info, L"ValueId") + L" FROM " + Bracketed(info);
    if (set)
        condition += L" INNER JOIN " + Bracketed(set->TableName()) + L" ON " + set->m_ident.FullColumnName(*set) +
                     L"=" + Full(info, L"FkIdent");
    condition += L" WHERE " + Full(info, L"KeyId") + L" = ?)";
    m_additional.Values().GetIdNamePairs(out, CMember::ADDITIONAL_VALUE, wildcard, condition,
                                         {static_cast<int64_t>(keyId)});
}

CString CMainDataTable::GetAdditionalValue(long ident, const CString& key) { return m_additional.GetValue(ident, key); }

void CMainDataTable::GetTypeBenchMemberValues(CIdNamePairList& out, CMember member, const CIdNamePairList& filters,
                                              bool wildcard, const CTemporaryTable* set) {
    out.clear();
    CIdStringTable* table = nullptr;
    if (member.GetTableName() == m_types.TableName())
        table = &m_types;
    else if (member.GetTableName() == m_benches.TableName())
        table = &m_benches;
    if (!table)
        return;
    CSqlValues values;
    CString condition =
        L"[ID] IN (SELECT " + Bracketed(member.GetColumnName()) + L" FROM " + Bracketed(kMainData) + L" WHERE ";
    if (filters.empty()) {
        condition += L"1=1";
    } else {
        bool first = true;
        for (const CIdNamePair& filter : filters) {
            if (!first)
                condition += L" AND ";
            first = false;
            condition += MemberIn(filter.Member(), L"?");
            values.emplace_back(static_cast<int64_t>(filter.ID()));
        }
    }
    if (set)
        condition += L" AND [PkIdent] IN (SELECT " + Bracketed(set->m_ident.ColumnName()) + L" FROM " +
                     Bracketed(set->TableName()) + L")";
    condition += L")";
    CheckLength(condition, kConditionLimit, L"condition");
    table->GetIdNamePairs(out, member, wildcard, condition, values);
}

void CMainDataTable::DeleteUnused(CMember member) {
    // Currentness and repetition have fixed lists, no id table.
    if (member.GetTableName().IsEmpty())
        throw CDatabaseAccessorException(L"The key \"" + member.GetColumnName() +
                                         L"\" has no id table; no unused entries are deleted.");
    CString statement = L"DELETE FROM " + Bracketed(member.GetTableName()) + L" WHERE [ID] NOT IN (" +
                        MemberValues(member, nullptr) + L")";
    if (member == CMember::TYPE) {
        CReferenzGetriebeTabelle references(Settings());
        statement += L" AND [ID] NOT IN (" + CString(L" SELECT ") + Bracketed(references.m_type.ColumnName()) +
                     L" FROM " + Bracketed(references.TableName()) + L")";
    }
    Execute(statement, {});
}
