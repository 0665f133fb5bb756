#include "Dunmere/QtParamServer.h"

#include "Dunmere/QtDerivedLookups.h"

#include "Bellcove/PrWin.h"

int CQtParamDistillery::s_timeSignalId = -1;

CQtParamDistillery::CQtParamDistillery() : m_lookups(std::make_unique<CQtDerivedLookups>(this)) {}

CQtParamDistillery::~CQtParamDistillery() = default;

const CQtPhysInfo& CQtParamDistillery::PhysInfo() const { return m_lookups->m_physInfo; }

const CQtRotorInfo& CQtParamDistillery::RotorInfo() const { return m_lookups->m_rotorInfo; }

const CGrexInfo& CQtParamDistillery::GrexInfo() const { return m_lookups->m_grexInfo; }

void CQtParamDistillery::DumpTables(int maxEntries) const {
    CQtParamStore::DumpTables(maxEntries);
    m_lookups->Dump(static_cast<unsigned>(maxEntries));
}

bool CQtParamDistillery::ReadTablesFromCandidateLake() {
    // A failed read may leave the tables partly the new candidate's: it is then not taken for a
    // read one.
    m_initialized = false;
    if (!CQtParamStore::ReadTablesFromCandidateLake())
        return false;
    s_timeSignalId = -1;
    for (const auto& row : m_appSignalProperty)
        if (row.second.SensorType == 4) {
            s_timeSignalId = row.first.part[0];
            break;
        }
    m_lookups->Rebuild();
    if (!CompleteRelativeLimits())
        return false;
    m_initialized = true;
    return true;
}

bool CQtParamDistillery::CompleteRelativeLimits() {
    for (auto& row : m_grex15) {
        const auto parameter = m_instrumentParam.find(QIdx1(row.first.part[4]));
        if (parameter == m_instrumentParam.end())
            return false;
        row.first.part[1] = parameter->second.InstrumentId;
    }
    return true;
}

CQtParamServer& CQtParamServer::Object() {
    static CQtParamServer server;
    return server;
}

void CQtParamServer::Clear() {
    m_distillery.Clear();
    m_distillery.ResetInitialized();
}
