#pragma once
// CMainStation, the measuring station: takes the result trains of the processing modules (on the
// main thread, through the main thread's buffer wires) into the default value store, tracks with
// round 0 and final values with round 1, follows the test-run state that rides on the trains and
// publishes the key and position of every track value on "TrackQuinterOutput".

#include "module-framework/RailwayStation.h"

#include "Dunmere/QtParamInstance.h"

#include "Runcible/SCSClient.h"
#include "Runcible/SimpleDataPacket.h"

#include <cstdint>
#include "evaluation/VerdanExport.h"

class CModuleOutputWire;
class CMeasuringResultScalar;
class CQEvValueStore;

class VERDAN_EXPORT CMainStation : public CRailwayStation {
    DECLARE_DYNCREATE(CMainStation)
public:
    CMainStation();
    ~CMainStation() override;

    long OnSpecialCreate() override;
    void OnPopupDialog() override;
    // "Debug mode (final)" at the top, the two track flags at the end, each checked while on.
    int BuildContextMenu(CMenu* menu) override;
    // 1 toggles the final flag, 2 the spectral-track flag, 3 the other-track flag.
    void ProcessContextMenu(int command) override;

    void work_triggered(CTrain const& train);
    void work_final(CTrain const& train);
    long OnTransferMeasurementTrain(unsigned long number, void const* data, wchar_t const* text, void const* extra);
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* extra);

    bool DebugSpectralTracks() const { return m_debugSpectralTracks; }
    bool DebugOtherTracks() const { return m_debugOtherTracks; }
    bool DebugFinal() const { return m_debugFinal; }

    // The position a final scalar gets from its set point.
    float SetPointPosition(CMeasuringResultScalar const& result) const;
    // Ten ints: the key's six parts, then the four 16-bit slices of the position, sign-extended.
    static void FillTrackKeyPacket(CSimpleParameterPacket& packet, QClavis const& key, int64_t position);

private:
    void InsertTriggeredScalar(CQEvValueStore& store, CMeasuringResultScalar const& result);
    void InsertFinalScalar(CQEvValueStore& store, CMeasuringResultScalar const& result);
    void PublishTrackKey(QClavis const& key, int64_t position);
    void HandleSynchKey(CTrain const& train);
    CString KeyText(QClavis const& key) const;

    bool m_debugSpectralTracks = false;
    bool m_debugOtherTracks = false;
    bool m_debugFinal = false;
    CSCSClient m_scsClient;
    CModuleOutputWire* m_trackQuinterOutput = nullptr;
    CSimpleDataPacket m_trackPacket;
    CSimpleParameterPacket m_trackParameters;
    mutable CQtParamInstance m_instance;
};
