#include "Dunmere/QtParamServer.h"

#include "Dunmere/QtDerivedLookups.h"

#include "Bellcove/PrWin.h"

int CQtParamDistillery::s_timeSignalId = -1;

CQtParamDistillery::CQtParamDistillery()
    : m_lookups(std::make_unique<CQtDerivedLookups>(this, m_rotorInfo, m_grexInfo)),
      m_rotorInfo(*this, m_lookups->m_baseChannels) {}

CQtParamDistillery::~CQtParamDistillery() = default;

void CQtParamDistillery::DumpTables(int maxEntries) const {
    CQtParamStore::DumpTables(maxEntries);
    m_lookups->Dump(static_cast<unsigned>(maxEntries));
}

bool CQtParamDistillery::ReadTablesFromCandidateLake() {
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
    // Keys rewritten in place may have left key order: lookups by key need it back.
    if (const size_t dropped = m_grex15.resort(); dropped > 0)
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"CQtParamDistillery::ReadTablesFromCandidateLake(): %d relative limits of table '%s' have the "
                      L"key of an earlier one after completion and are ignored\n",
                      static_cast<int>(dropped), L"<TGrex15>");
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
