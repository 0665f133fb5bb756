#pragma once
// CQtParamStore: the 56 parameter tables of the inserted test-object type, four texts the
// candidate lake carries for it, and the table manager that reads, purges, clears, dumps and
// writes them back in registration order. Only "<TAutoModeParam>" has a sea of its own (the
// application sea), so only it falls back to a sea and is written back.

#include "Dunmere/DynNameIdTable.h"
#include "Dunmere/QParamTable.h"
#include "Dunmere/QTableManager.h"
#include "Dunmere/QtRecords.h"

#include "platform/core/CString.h"

#include <memory>
#include "Dunmere/DunmereExport.h"

template <class K, class R>
using CQUniqueTable = CQParamSeaTypedTable<CDbUniqueMap<K, R>>;
template <class K, class R>
using CQMultiTable = CQParamSeaTypedTable<CDbMultiMap<K, R>>;
template <class K, class R>
using CQTreeTable = CQParamSeaTypedTable<CUniqueTreeMap<K, R>>;

class DUNMERE_EXPORT CQtParamStore {
public:
    static constexpr unsigned kTableCount = 56;

    CQtParamStore();
    ~CQtParamStore();
    CQtParamStore(const CQtParamStore&) = delete;
    CQtParamStore& operator=(const CQtParamStore&) = delete;

    // Every table emptied and unbound from its sea; the texts stay.
    void Clear();
    // Every table and the four texts emptied; the seas stay bound.
    void PurgeTables();
    // The tables, then the four texts, from the candidate lake. False (texts unchanged) when
    // the lake is empty, its version unsupported or a table could not be read.
    bool ReadTablesFromCandidateLake();
    void DumpTables(int maxEntries) const;
    void WriteTablesToLocalSeas() const;

    const CQTableManager& Manager() const { return *m_manager; }

    // Member order is construction order; registration order is the manager's.
    CDynNameIdTable m_aliasType{L"<TAliasType>"};
    CDynNameIdTable m_aliasBench{L"<TAliasBench>"};
    CDynNameIdTable m_mode{L"<TMode>"};
    CDynNameIdTable m_channel{L"<TChannel>"};
    CDynNameIdTable m_location{L"<TLocation>"};
    CDynNameIdTable m_instrument{L"<TInstrument>"};
    CQUniqueTable<QIdx1, QVInstrumentParam> m_instrumentParam{L"<TInstrumentParam>", nullptr};
    CDynNameIdTable m_physMode{L"<TPhysMode>"};
    CDynNameIdTable m_resamplingGroup{L"<TResamplingGroup>"};
    CDynNameIdTable m_processingUnit{L"<TProcessingUnit>"};
    CDynNameIdTable m_sensorGroup{L"<TSensorGroup>"};
    CQUniqueTable<QIdx1, QVTrigger> m_trigger{L"<TTrigger>", nullptr};
    CDynNameIdTable m_applicationSignal{L"<TApplicationSignal>"};
    CDynNameIdTable m_signalUnit{L"<TSignalUnit>"};
    CQUniqueTable<QIdx1, QVModeProps> m_modeProperty{L"<TModeProperty>", nullptr};
    CQUniqueTable<QIdxName, QIdx1> m_modeTranslate{L"<TModeTranslate>", nullptr};
    CQUniqueTable<QIdx1, QVChannelProperty> m_channelProperty{L"<TChannelProperty>", nullptr};
    CQUniqueTable<QIdx2, QVRefIdx> m_channelInheritance{L"<TChannelInheritance>", nullptr};
    CQUniqueTable<QIdx1, QVLocationProperty> m_locationProperty{L"<TLocationProperty>", nullptr};
    CQUniqueTable<QIdx2, QVRotorSpeeds> m_rotorSpeed{L"<TRotorSpeed>", nullptr};
    CQUniqueTable<QIdx1, QVBaseOrder> m_baseOrder{L"<TBaseOrder>", nullptr};
    CQUniqueTable<QIdx2, QVRefIdx> m_virtual2PhysGear{L"<TVirtual2PhysGear>", nullptr};
    CQUniqueTable<QIdx1, QVRefIdx> m_speedSource{L"<TSpeedSource>", nullptr};
    CQUniqueTable<QIdx2, QVRefIdx> m_rotorSpeedSource{L"<TRotorSpeedSource>", nullptr};
    CQUniqueTable<QIdx2, QVRefIdx> m_orderSource2Rotor{L"<TOrderSource2Rotor>", nullptr};
    CQMultiTable<QIdx1, QVSensorGroupList> m_sensorGroupList{L"<TSensorGroupList>", nullptr};
    CQUniqueTable<QIdx2, QVResampling> m_resampling{L"<TResampling>", nullptr};
    CQUniqueTable<QIdx2, QVResampling> m_resamplingM{L"<TResamplingM>", nullptr};
    CQUniqueTable<QIdx1, QVAppSignalProperty> m_appSignalProperty{L"<TAppSignalProperty>", nullptr};
    CDynNameIdTable m_tpSensorConfig{L"<TTpSensorConfig>"};
    CQUniqueTable<QIdx3, QVSensorConfiguration> m_tpSensorConfigProperty{L"<TTpSensorConfigProperty>", nullptr};
    CQUniqueTable<QIdx1, QVSignalDispatch> m_signalDispatch{L"<TSignalDispatch>", nullptr};
    CQUniqueTable<QIdx3, QVTriggerParams> m_triggerParam{L"<TTriggerParam>", nullptr};
    CQTreeTable<QIdx1, QVAutoModeParams> m_autoModeParam;
    CQUniqueTable<QIdx1, QVAutoMode> m_autoMode{L"<TAutoMode>", nullptr};
    CQMultiTable<QIdx1, QVAutoModeSelector> m_autoModeSelector{L"<TAutoModeSelector>", nullptr};
    CQUniqueTable<QClavis, QVIpParamAndStore> m_ipParamAndStore{L"<TIpParamAndStore>", nullptr};
    CQUniqueTable<QIdx1, QVInstrumentProperty> m_instrumentProperty{L"<TInstrumentProperty>", nullptr};
    CQUniqueTable<QIdx2, QVIpCalcParameter> m_ipCalcParameter{L"<TIpCalcParameter>", nullptr};
    CQUniqueTable<QClavis, QVIpSvTrackPolygon> m_grex10001{L"<TGrex10001>", nullptr};
    CQUniqueTable<QClavis, QVIpLearnParameter> m_ipLearnParams{L"<TIpLearnParams>", nullptr};
    CQUniqueTable<QClavis, QVIpRunTest> m_grex11{L"<TGrex11>", nullptr};
    CQUniqueTable<QClavis, QVLimSValue> m_limSValue{L"<TLimSValue>", nullptr};
    CQUniqueTable<QClavis, QVLimCValue> m_limCValue{L"<TLimCValue>", nullptr};
    CQUniqueTable<QIdx1, QVClassIdName> m_ipPolygon{L"<TIpPolygon>", nullptr};
    CQUniqueTable<QIdxIF, QVIpY> m_ipPolygonValue{L"<TIpPolygonValue>", nullptr};
    CQUniqueTable<QIdx1, QVIpPolygonProperty> m_ipPolygonProperty{L"<TIpPolygonProperty>", nullptr};
    CQUniqueTable<QClavis, QVLimArea> m_limArea{L"<TLimArea>", nullptr};
    CQUniqueTable<QClavis, QVRelativeLimit> m_grex15{L"<TGrex15>", nullptr};
    CQUniqueTable<QIdx1, QVErrorCode> m_errorCode{L"<TErrorCode>", nullptr};
    CQUniqueTable<QIdx1, QVExternalError> m_externalError{L"<TExternalError>", nullptr};
    CQUniqueTable<QIdx1, QVErrorGroup> m_errorGroup{L"<TErrorGroup>", nullptr};
    CQUniqueTable<QIdx1, QVShadowGroupProperty> m_shadowGroupProperty{L"<TShadowGroupProperty>", nullptr};
    CQUniqueTable<QIdx1, QVRefIdx> m_retype{L"<TRetype>", nullptr};
    CQUniqueTable<QIdx5, QVClavisUserNames> m_clavisUserNames{L"<TClavisUserNames>", nullptr};
    CQUniqueTable<QIdx1, QVLearnProcedures> m_learnProcedures{L"<TLearnProcedures>", nullptr};

    CString m_learnFileName;
    CString m_calibFileName;
    CString m_baseTypeName;
    CString m_aliasTypeName;

private:
    std::unique_ptr<CQTableManager> m_manager;
};
