#include "databases/VyrDbTestSetupService.h"

#include "databases/VyrDbConnection.h"

#include "Bellcove/PrWin.h"

namespace {

bool AllInts(const CVyrDbRowSet& rows, unsigned first, unsigned last, int32_t* out) {
    for (unsigned ordinal = first; ordinal <= last; ++ordinal)
        if (!rows.GetInt(ordinal, out[ordinal - first]))
            return false;
    return true;
}

}  // namespace

CVyrDbTestSetupService::KeyList* CVyrDbTestSetupService::TakeKeyList() {
    if (m_listsInUse == m_lists.size())
        m_lists.push_back(std::make_unique<KeyList>());
    KeyList* list = m_lists[m_listsInUse++].get();
    list->clear();
    return list;
}

bool CVyrDbTestSetupService::ReadData(CVyrDbConnection* connection) {
    m_setups.clear();
    m_procedures.clear();
    m_names.clear();
    m_listsInUse = 0;
    if (!connection || !connection->StartSession())
        return false;
    CVyrDbRowSet names;
    if (!connection->OpenTableQuiet(names, L"TpIpParam")) {
        platform::db::TakeLastError();
        return ReadDataLimTables(connection);
    }
    CVyrDbRowSet::MoveResult move = names.MoveNext();
    if (move == CVyrDbRowSet::MoveFailed)
        CVyrDbConnection::PrintLastError(nullptr);
    for (; move == CVyrDbRowSet::Moved; move = names.MoveNext()) {
        int32_t id = 0;
        CString name;
        if (names.GetInt(1, id) && names.GetText(2, name))
            m_names.emplace(id, name);
    }
    names.Close();
    return ReadDataIpps(connection);
}

bool CVyrDbTestSetupService::ReadDataIpps(CVyrDbConnection* connection) {
    CVyrDbRowSet setup;
    if (connection->OpenTable(setup, L"TestSetup", false) < 4)
        return false;
    if (setup.GetColumnName(4) != L"ParamProcedure") {
        setup.Close();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrDbTestSetupService: Tabelle 'TestSetup' hat keine Spalte 'ParamProcedure'.\n");
        return false;
    }
    for (; setup.OnRow(); setup.MoveNext()) {
        int32_t type = 0, bench = 0, procedure = 0;
        if (!setup.GetInt(1, type) || !setup.GetInt(2, bench) || !setup.GetInt(4, procedure))
            continue;
        m_setups.emplace(std::make_pair(type, bench), procedure);
        if (m_procedures.count(procedure) == 0)
            m_procedures.emplace(procedure, TakeKeyList());
    }
    setup.Close();
    CVyrDbRowSet stores;
    if (connection->OpenTable(stores, L"IpParamAndStore", false) < 8)
        return false;
    for (; stores.OnRow(); stores.MoveNext()) {
        int32_t parts[7];
        if (!AllInts(stores, 1, 7, parts))
            continue;
        auto procedure = m_procedures.find(parts[0]);
        if (procedure != m_procedures.end())
            procedure->second->push_back(QClavis(parts + 1));
    }
    return true;
}

bool CVyrDbTestSetupService::ReadDataLimTables(CVyrDbConnection* connection) {
    CVyrDbRowSet properties;
    if (connection->OpenTable(properties, L"TypeProperty", false) < 3)
        return false;
    std::map<int, int> procedureOfType;
    for (; properties.OnRow(); properties.MoveNext()) {
        int32_t type = 0, procedure = 0;
        if (!properties.GetInt(1, type) || !properties.GetInt(2, procedure))
            continue;
        procedureOfType.emplace(type, procedure);
        if (m_procedures.count(procedure) == 0)
            m_procedures.emplace(procedure, TakeKeyList());
    }
    properties.Close();
    return ReadLimitKeys(connection, L"LimCValue", true, procedureOfType) &&
           ReadLimitKeys(connection, L"LimSValue", false, procedureOfType);
}

bool CVyrDbTestSetupService::ReadLimitKeys(CVyrDbConnection* connection, const wchar_t* table, bool checkName,
                                           const std::map<int, int>& procedureOfType) {
    CVyrDbRowSet limits;
    if (connection->OpenTable(limits, table, false) < 9)
        return false;
    if (checkName && limits.GetColumnName(1) != L"TypeId") {
        limits.Close();
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CVyrDbTestSetupService: Tabelle 'LimCValue' hat keine Spalte 'TypeId'.\n");
        return false;
    }
    for (; limits.OnRow(); limits.MoveNext()) {
        int32_t parts[8];
        if (!AllInts(limits, 1, 8, parts))
            continue;
        auto type = procedureOfType.find(parts[0]);
        const int procedure = type == procedureOfType.end() ? 0 : type->second;
        auto list = m_procedures.find(procedure);
        if (list == m_procedures.end())
            continue;
        list->second->push_back(QClavis(parts + 2));
        m_setups.emplace(std::make_pair(parts[0], parts[1]), procedure);
    }
    return true;
}

bool CVyrDbTestSetupService::GetIpParamUsageSet(int instrumentParameter, CQIdx8Set& set) const {
    QIdx8 key;
    for (const auto& [procedure, list] : m_procedures)
        for (const QClavis& clavis : *list) {
            if (clavis.part[4] != instrumentParameter)
                continue;
            for (unsigned i = 0; i < 6; ++i)
                key.part[i + 2] = clavis.part[i];
            for (const auto& [typeBench, setupProcedure] : m_setups)
                if (setupProcedure == procedure) {
                    key.part[0] = typeBench.first;
                    key.part[1] = typeBench.second;
                    set += key;
                }
        }
    return set.valid();
}
