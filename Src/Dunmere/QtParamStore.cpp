#include "Dunmere/QtParamStore.h"

#include "Dunmere/LakeText.h"

#include "Bellcove/SeaBase.h"

namespace {

// The first token of a lake value: after leading white space, either the text between a double
// quote and the next (or the end), or everything up to the next white space.
CString FirstToken(const std::wstring& value) {
    size_t i = 0;
    while (i < value.size() && lake_text::IsSpace(value[i]))
        ++i;
    if (i == value.size())
        return CString();
    size_t end;
    if (value[i] == L'"') {
        ++i;
        end = value.find(L'"', i);
    } else {
        end = i;
        while (end < value.size() && !lake_text::IsSpace(value[end]))
            ++end;
    }
    if (end == std::wstring::npos)
        end = value.size();
    return CString(value.substr(i, end - i).c_str());
}

}  // namespace

CQtParamStore::CQtParamStore()
    : m_autoModeParam(L"<TAutoModeParam>", CQTreeTable<QIdx1, QVAutoModeParams>::ApplicationSeaFallback{}),
      m_manager(std::make_unique<CQTableManager>()) {
    CQParamSeaTable* const order[kTableCount] = {
        &m_mode,
        &m_channel,
        &m_location,
        &m_instrument,
        &m_instrumentParam,
        &m_physMode,
        &m_resamplingGroup,
        &m_processingUnit,
        &m_sensorGroup,
        &m_trigger,
        &m_applicationSignal,
        &m_signalUnit,
        &m_aliasType,
        &m_aliasBench,
        &m_modeProperty,
        &m_modeTranslate,
        &m_channelProperty,
        &m_channelInheritance,
        &m_locationProperty,
        &m_rotorSpeed,
        &m_baseOrder,
        &m_virtual2PhysGear,
        &m_speedSource,
        &m_rotorSpeedSource,
        &m_orderSource2Rotor,
        &m_sensorGroupList,
        &m_resampling,
        &m_resamplingM,
        &m_appSignalProperty,
        &m_tpSensorConfig,
        &m_tpSensorConfigProperty,
        &m_signalDispatch,
        &m_triggerParam,
        &m_autoModeParam,
        &m_autoMode,
        &m_autoModeSelector,
        &m_ipParamAndStore,
        &m_instrumentProperty,
        &m_ipCalcParameter,
        &m_grex10001,
        &m_grex11,
        &m_limSValue,
        &m_limCValue,
        &m_ipPolygon,
        &m_ipPolygonValue,
        &m_ipPolygonProperty,
        &m_limArea,
        &m_grex15,
        &m_errorCode,
        &m_externalError,
        &m_errorGroup,
        &m_shadowGroupProperty,
        &m_retype,
        &m_clavisUserNames,
        &m_learnProcedures,
        &m_ipLearnParams,
    };
    for (CQParamSeaTable* table : order)
        m_manager->RegisterTable(*table);
}

CQtParamStore::~CQtParamStore() { m_manager.reset(); }

void CQtParamStore::Clear() { m_manager->Clear(); }

void CQtParamStore::PurgeTables() {
    m_manager->PurgeTables();
    m_learnFileName.Empty();
    m_calibFileName.Empty();
    m_baseTypeName.Empty();
    m_aliasTypeName.Empty();
}

bool CQtParamStore::ReadTablesFromCandidateLake() {
    if (!m_manager->ReadTablesFromCandidateLake())
        return false;
    const CLake& lake = CParameterLake::Lake();
    m_learnFileName = FirstToken(lake[L"<QLearn><FLearnArcName>"].value_text());
    m_calibFileName = FirstToken(lake[L"<QCalib><FCalibFileName>"].value_text());
    m_baseTypeName = FirstToken(lake[L"<QType><FBaseName>"].value_text());
    m_aliasTypeName = FirstToken(lake[L"<QType><FAliasName>"].value_text());
    return true;
}

void CQtParamStore::DumpTables(int maxEntries) const { m_manager->DumpTables(maxEntries); }

void CQtParamStore::WriteTablesToLocalSeas() const { m_manager->WriteTablesToLocalSeas(); }
