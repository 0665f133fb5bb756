#pragma once
// CQtParamInstance: the handle through which every library reads the parameter data: the
// tables, name/id translation for the id spaces of the key parts, small derived facts, and the
// read of a new candidate. One pointer, freely copied; a default instance reaches the server.
//
// Threads: any thread may read between two reads of the candidate lake; nothing locks.

#include "Dunmere/QtDerivedLookups.h"
#include "Dunmere/QtParamServer.h"

#include "platform/core/CString.h"

#include <bitset>
#include <map>
#include "Dunmere/DunmereExport.h"

class CComboBox;

class DUNMERE_EXPORT CQtParamInstance {
public:
    using IdNameMapType = CUniqueTreeMap<QIdx1, QIdxName>;

    // Null: the distillery of the process-wide server (created when it does not exist yet).
    explicit CQtParamInstance(CQtParamDistillery* distillery = nullptr);

    // ---- Tables ----
    const CQUniqueTable<QIdx1, QVInstrumentParam>& InstrumentParam() const { return d().m_instrumentParam; }
    const CQUniqueTable<QIdx1, QVTrigger>& Trigger() const { return d().m_trigger; }
    const CQUniqueTable<QIdx1, QVModeProps>& ModeProperty() const { return d().m_modeProperty; }
    const CQUniqueTable<QIdxName, QIdx1>& ModeTranslate() const { return d().m_modeTranslate; }
    const CQUniqueTable<QIdx1, QVChannelProperty>& ChannelProperty() const { return d().m_channelProperty; }
    const CQUniqueTable<QIdx1, QVLocationProperty>& LocationProperty() const { return d().m_locationProperty; }
    const CQMultiTable<QIdx1, QVSensorGroupList>& SensorGroupList() const { return d().m_sensorGroupList; }
    const CQUniqueTable<QIdx2, QVResampling>& ResamplingParams() const { return d().m_resamplingM; }
    const CQUniqueTable<QIdx1, QVAppSignalProperty>& AppSignalProperty() const { return d().m_appSignalProperty; }
    CQUniqueTable<QIdx1, QVAppSignalProperty>& AppSignalProperty() { return d().m_appSignalProperty; }
    const CDynNameIdTable& SensorConfigName() const { return d().m_tpSensorConfig; }
    const CQUniqueTable<QIdx3, QVSensorConfiguration>& SensorConfiguration() const {
        return d().m_tpSensorConfigProperty;
    }
    const CQUniqueTable<QIdx1, QVSignalDispatch>& SignalDispatch() const { return d().m_signalDispatch; }
    CQUniqueTable<QIdx1, QVSignalDispatch>& SignalDispatch() { return d().m_signalDispatch; }
    const CQUniqueTable<QIdx3, QVTriggerParams>& TriggerParam() const { return d().m_triggerParam; }
    CQUniqueTable<QIdx3, QVTriggerParams>& TriggerParam() { return d().m_triggerParam; }
    const CQTreeTable<QIdx1, QVAutoModeParams>& AutoModeParams() const { return d().m_autoModeParam; }
    CQTreeTable<QIdx1, QVAutoModeParams>& AutoModeParams() { return d().m_autoModeParam; }
    const CQUniqueTable<QIdx1, QVAutoMode>& AutoMode() const { return d().m_autoMode; }
    const CQMultiTable<QIdx1, QVAutoModeSelector>& AutoModeSelector() const { return d().m_autoModeSelector; }
    const CQUniqueTable<QClavis, QVIpParamAndStore>& IpParamAndStore() const { return d().m_ipParamAndStore; }
    const CQUniqueTable<QIdx1, QVInstrumentProperty>& InstrumentProperty() const { return d().m_instrumentProperty; }
    const CQUniqueTable<QIdx2, QVIpCalcParameter>& IpCalcParameter() const { return d().m_ipCalcParameter; }
    const CQUniqueTable<QClavis, QVIpLearnParameter>& IpLearnParameter() const { return d().m_ipLearnParams; }
    const CQUniqueTable<QClavis, QVIpRunTest>& IpRunTest() const { return d().m_grex11; }
    const CQUniqueTable<QClavis, QVLimSValue>& LimSValue() const { return d().m_limSValue; }
    const CQUniqueTable<QClavis, QVLimCValue>& LimCValue() const { return d().m_limCValue; }
    const CQUniqueTable<QIdx1, QVClassIdName>& IpPolygon() const { return d().m_ipPolygon; }
    const CQUniqueTable<QIdx1, QVIpPolygonProperty>& IpPolygonProperty() const { return d().m_ipPolygonProperty; }
    const CQUniqueTable<QClavis, QVLimArea>& LimArea() const { return d().m_limArea; }
    const CQUniqueTable<QClavis, QVRelativeLimit>& RelativeLimit() const { return d().m_grex15; }
    const CQUniqueTable<QIdx1, QVErrorCode>& ErrorCode() const { return d().m_errorCode; }
    CQUniqueTable<QIdx1, QVErrorCode>& ErrorCode() { return d().m_errorCode; }
    const CQUniqueTable<QIdx1, QVExternalError>& ExternalError() const { return d().m_externalError; }
    const CQUniqueTable<QIdx1, QVErrorGroup>& SeverityProperty() const { return d().m_errorGroup; }
    CQUniqueTable<QIdx1, QVErrorGroup>& SeverityProperty() { return d().m_errorGroup; }
    const CQUniqueTable<QIdx1, QVShadowGroupProperty>& ShadowGroupProperty() const { return d().m_shadowGroupProperty; }
    const CQUniqueTable<QIdx1, QVRefIdx>& RetypeDefinition() const { return d().m_retype; }
    const CQUniqueTable<QIdx5, QVClavisUserNames>& ClavisUserNames() const { return d().m_clavisUserNames; }
    const CQUniqueTable<QIdx1, QVLearnProcedures>& LearnProcedures() const { return d().m_learnProcedures; }
    // Derived after every read: polygon points, and the track polygon of each quantity.
    const CGrexInfo::PolygonValues& IpPolygonValues() const { return d().GrexInfo().IpPolygonValues(); }
    const CGrexInfo::TrackPolygons& IpTrackPolygon() const { return d().GrexInfo().IpTrackPolygon(); }

    // ---- Id-to-name maps of the name tables ----
    const IdNameMapType& Mode() const { return d().m_mode; }
    const IdNameMapType& Instrument() const { return d().m_instrument; }
    const IdNameMapType& Channel() const { return d().m_channel; }
    const IdNameMapType& Location() const { return d().m_location; }
    const IdNameMapType& PhysMode() const { return d().m_physMode; }
    const IdNameMapType& ResamplingJob() const { return d().m_resamplingGroup; }
    const IdNameMapType& ResamplingSet() const { return d().m_processingUnit; }
    const IdNameMapType& SensorGroup() const { return d().m_sensorGroup; }
    const IdNameMapType& ApplicationSignal() const { return d().m_applicationSignal; }
    const IdNameMapType& SignalUnit() const { return d().m_signalUnit; }
    const IdNameMapType& BenchNames() const { return d().m_aliasBench; }
    const IdNameMapType& TypeNames() const { return d().m_aliasType; }
    // By clavis part: 0 mode, 1 instrument, 2 channel, 3 location, 5 application signal; any
    // other part is a programming error (asserted) and gives the mode map.
    const IdNameMapType& IdNameMap(unsigned order) const;

    // ---- Names and ids (-1 or an empty text when missing) ----
    int TypeAliasId(const wchar_t* name) const { return d().m_aliasType.Idx(name); }
    const wchar_t* TypeAliasName(int id) const { return d().m_aliasType.Name(id); }
    int BenchAliasId(const wchar_t* name) const { return d().m_aliasBench.Idx(name); }
    const wchar_t* BenchAliasName(int id) const { return d().m_aliasBench.Name(id); }
    int ModeId(const wchar_t* name) const { return d().m_mode.Idx(name); }
    bool IsValidMode(int id) const { return d().m_mode.IsValidId(id); }
    int ChannelId(const wchar_t* name) const { return d().m_channel.Idx(name); }
    const wchar_t* ChannelName(int id) const { return d().m_channel.Name(id); }
    bool IsValidChannel(int id) const { return d().m_channel.IsValidId(id); }
    int LocationId(const wchar_t* name) const { return d().m_location.Idx(name); }
    const wchar_t* LocationName(int id) const { return d().m_location.Name(id); }
    bool IsValidLocation(int id) const { return d().m_location.IsValidId(id); }
    int InstrumentId(const wchar_t* name) const { return d().m_instrument.Idx(name); }
    const wchar_t* InstrumentName(int id) const { return d().m_instrument.Name(id); }
    bool IsValidInstrument(int id) const { return d().m_instrument.IsValidId(id); }
    int PhysModeId(const wchar_t* name) const { return d().m_physMode.Idx(name); }
    const wchar_t* PhysModeName(int id) const { return d().m_physMode.Name(id); }
    bool IsValidPhysMode(int id) const { return d().m_physMode.IsValidId(id); }
    int ResamplingJobId(const wchar_t* name) const { return d().m_resamplingGroup.Idx(name); }
    const wchar_t* ResamplingJobName(int id) const { return d().m_resamplingGroup.Name(id); }
    int ResamplingSetId(const wchar_t* name) const { return d().m_processingUnit.Idx(name); }
    const wchar_t* ResamplingSetName(int id) const { return d().m_processingUnit.Name(id); }
    int SensorGroupId(const wchar_t* name) const { return d().m_sensorGroup.Idx(name); }
    const wchar_t* SensorGroupName(int id) const { return d().m_sensorGroup.Name(id); }
    int ApplicationSignalId(const wchar_t* name) const { return d().m_applicationSignal.Idx(name); }
    const wchar_t* ApplicationSignalName(int id) const { return d().m_applicationSignal.Name(id); }
    bool IsValidApplicationSignal(int id) const { return d().m_applicationSignal.IsValidId(id); }

    // ---- Lookups in typed tables ----
    const wchar_t* InstrumentParamName(int parameter) const;
    // The first parameter in key order of that instrument with exactly that name; -1 when none.
    int InstrumentParamId(const wchar_t* name, int instrument) const;
    int InstrumentParameterToInstrument(int parameter) const;
    const wchar_t* TriggerName(int trigger) const;
    int TriggerId(const wchar_t* name) const;
    unsigned ChannelResamplingType(int channel) const;
    bool ChannelIsSync(int channel) const { return (ChannelResamplingType(channel) & 1u) != 0; }
    bool ChannelIsMix(int channel) const { return (ChannelResamplingType(channel) & 2u) != 0; }
    bool ChannelIsFix(int channel) const { return (ChannelResamplingType(channel) & 4u) != 0; }
    unsigned LocationPropertyFlag(int location) const;
    // The mode's own record (virtual steps are looked up unchanged) carries the hidden bit.
    bool ModeIsHidden(int mode) const;
    bool ModeIsOfType(const QVModeProps& record, QVModeProps::modeFlag flag) const;
    // On the record of the mode's base mode; false when there is none.
    bool ModeIsOfType(int mode, QVModeProps::modeFlag flag) const;
    // The physical mode of the mode's base mode; -1 for mode -1 or no record.
    int PhysModeId(int mode) const;
    int TimeSignalId() const { return CQtParamDistillery::TimeSignalId(); }
    // A copy of the signal's unit; no unit when the signal has no property record.
    CMeasuringUnit ApplicationSignalUnit(int signal) const;

    // ---- Kinematics (modes reduced to their base mode) ----
    const CQtRotorInfo& RotorInfo() const { return d().RotorInfo(); }
    // The gear's physical gear in the mode's physical mode; the gear itself without a mapping;
    // -1 when the mode has no physical mode or the gear is -1.
    int PhysicalGear(int mode, int gear) const;
    // The rotor that generates the order source; the order source itself without an entry; 0
    // when either argument is -1; -1 when the mode has no physical mode.
    int OrderSource2Rotor(int mode, int orderSource) const;
    // The speed source of the order source's rotor; -1 when none.
    int RotorSpeedSource(int mode, int orderSource) const;
    int RotorSpeedSourceAppId(int mode, int orderSource) const;
    int ParentChannel(int mode, int channel) const {
        return RotorInfo().ParentChannel(VirtMode2BaseMode(mode), channel);
    }
    unsigned ChannelFlags(int mode, int channel) const {
        return RotorInfo().ChannelFlags(VirtMode2BaseMode(mode), channel);
    }
    std::pair<CQtRotorInfo::const_iterator, CQtRotorInfo::const_iterator> OrderSourceRange(int mode, int channel,
                                                                                           int rotor) const {
        return RotorInfo().OrderSourceRange(VirtMode2BaseMode(mode), channel, rotor);
    }
    int SpeedInfoOfRotor(int mode, int rotor) const {
        return RotorInfo().SpeedInfoOfRotor(VirtMode2BaseMode(mode), rotor);
    }
    float BaseOrder(int mode, int gear) const { return RotorInfo().BaseOrder(VirtMode2BaseMode(mode), gear); }
    // Speed of b over speed of a; 0 when an argument is -1 or a has speed 0.
    float FrequencyRatioToGeneratingRotor(int mode, int a, int b) const;
    float RotorFrequencyRelativeToSpeedSourceRotor(int mode, int orderSource) const;

    // ---- Instrument kinds ----
    static int ResultType(int instrument);
    bool IsSingleValueInstrument(int instrument) const { return ResultType(instrument) == 1; }
    bool IsTrackInstrument(int instrument) const { return ResultType(instrument) == 2 || ResultType(instrument) == 5; }
    bool IsSpectrumInstrument(int instrument) const { return ResultType(instrument) == 3; }
    bool Is2dDataInstrument(int instrument) const { return ResultType(instrument) == 6; }
    static int ScalarInstrumentToTrackInstrument(int instrument);
    static int TrackInstrumentToScalarInstrument(int instrument);

    // ---- Virtual test steps: ids of 2048 and more carry the base mode in the low 11 bits ----
    static bool IsVirtualMode(int mode) { return mode >= 2048; }
    static int VirtMode2BaseMode(int mode) { return mode > 0 ? (mode & 0x7FF) : mode; }
    // One base-64 digit per automatic-mode dimension, dimension 0 lowest; digit 0: no class.
    static int VirtMode2Extension(int mode) { return mode > 0 ? mode / 2048 : mode; }
    static int GenerateVirtMode(int baseMode, int extension) {
        return baseMode < 0 ? baseMode : baseMode + 2048 * extension;
    }
    // Names a virtual test step; false when the mode is not virtual or already named.
    bool AddVModeName(int mode, const wchar_t* name);
    // Extension: one 6-bit digit per automatic-mode parameter (choice + 1), first entry lowest.
    static int VirtModeExtension(int mode) { return mode > 0 ? (mode >> 11) : mode; }
    // One choice per "<TAutoModeParam>" entry, in key order.
    int VirtModeExtension(const int* choices) const;
    static int VirtModeGenerateId(int base, int extension);
    // Centre of interval k, rounded to a whole number.
    static float VirtModePosition(const QVAutoModeParams& params, unsigned interval);
    // Position and unit of one automatic-mode parameter; "-Z"/"-S" appended for two-way ones.
    CString VirtModeNameFragment(size_t entry, int interval, int direction, int precision = 0) const;
    // Physical step and operating points; empty for an id that is not virtual.
    CString VirtModeName(int mode) const;
    // The stored name, else the virtual name in one process-wide buffer (main thread only).
    const wchar_t* ModeName(int mode) const;

    // ---- Derived lookups (a mode is reduced to its base mode first) ----
    int BaseChannel(int mode, int channel) const;
    // Calculation parameter 1 of the instrument parameter; -1 when none.
    int TriggerId(int instrumentParameter) const;
    const wchar_t* SpecIntervalDefinition(unsigned id) const;
    std::pair<CQtSpecIntervalStore::const_iterator, CQtSpecIntervalStore::const_iterator>
    SpecIntervalRange(unsigned id) const;
    const std::map<QIdx1, QVIpSvOfSpec>& IpSvOfSpec() const;

    // ---- Key texts ----
    enum show_id_t {
        show_id_never = 0,
        show_id_always = 1,
        show_id_auto = 2  // the id only where the name is empty
    };
    // The messages-sea switch "ShowIdsInDialogs"; false without a messages sea.
    static bool ShowIdsInDialogs();
    static void ShowIdsInDialogs(bool show);
    // Selected parts joined by " / "; "(Nil)" for a part of -1.
    CString FormatClavisText(const CClavis& key, std::bitset<6> parts) const;
    CString FormatClavisText(const QClavis& key, std::bitset<6> parts) const;
    CString FormatClavisText(const CClavis& key, show_id_t show, std::bitset<6> parts) const;
    CString FormatClavisText(const QClavis& key, show_id_t show, std::bitset<6> parts) const;
    // Mode, instrument with parameter, location with channel, sensor; never with ids.
    CString FormatClavisTextNice(const CClavis& key, const wchar_t* sep) const;
    CString FormatClavisTextNice(const QClavis& key, const wchar_t* sep) const;
    const CString& FormatInstrParamText(CString& out, int instrument, int parameter) const;
    const CString& FormatInstrParamText(CString& out, const QClavis& key) const;
    const CString& FormatLocaChanText(CString& out, int location, int channel) const;
    const CString& FormatLocaChanText(CString& out, const QClavis& key) const;
    // Null for a part number outside 0 to 5.
    const wchar_t* ClavisElementName(int part, int id) const;
    // The two combo-box fillers live in DunmereControls (QtTypeNameCombo.cpp): link it to use them.
    // Fills the box with the type aliases (id as item data) and selects the selection, or the
    // box's current text when none is given; without aliases the box holds just that text.
    // Returns the number of aliases.
    int FillTypeNameCombo(CComboBox& box, const wchar_t* selection = nullptr) const;
    // The same over a list of type names (type id to alias), for owners with names of their own.
    static int FillTypeNameCombo(CComboBox& box, const std::map<int, CString>& names, const wchar_t* selection);

    // ---- Lifecycle ----
    bool ReadTablesFromCandidateLake() { return d().ReadTablesFromCandidateLake(); }
    void PurgeTables() { d().PurgeTables(); }
    void DumpTables(int limit) const { d().DumpTables(limit); }
    void WriteTablesToLocalSeas() const { d().WriteTablesToLocalSeas(); }
    bool Initialized() const { return d().Initialized(); }
    CString LearnFileName() { return d().m_learnFileName; }
    CString CalibFileName() { return d().m_calibFileName; }
    CString BaseType() { return d().m_baseTypeName; }
    CString AliasType() { return d().m_aliasTypeName; }

private:
    CQtParamDistillery& d() const { return *m_distillery; }

    CQtParamDistillery* m_distillery;
};
