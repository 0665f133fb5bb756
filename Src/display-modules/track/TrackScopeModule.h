#pragma once
// The track scope: how a characteristic value or a whole curve developed over the test objects
// of the current test step, with its limit and learned mean. It keeps one entry per chosen
// curve, keyed by the track's key with the mode part replaced by the curve type, and learns of
// new track points from the packets of the measuring station's track output on its "Input" wire.
// The window comes through the scope windows' hook (ScopeWindows.h). Main thread only.

#include "display-modules/scope/ScopeWindows.h"

#include "module-framework/CommandDispatcher.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/Module.h"

#include "platform/core/CString.h"

#include <map>
#include <memory>

#include "display-modules/PanoretEngineExport.h"

class CCmdUI;
class CMenu;
class CSimpleDataPacket;

// One chosen curve of the track scope.
struct PANORETENGINE_EXPORT STrackKurve {
    static constexpr unsigned kNameCapacity = 255;

    int curve = -1;
    int mode = 0;
    bool curveTrack = false;
    bool multidimensional = false;
    bool reload = true;
    int colour = 3;
    int pane = 0;
    bool removed = false;
    float xStart = 0.0f;
    float xStep = 1.0f;
    float xStop = 10.0f;
    wchar_t name[kNameCapacity] = {};
};

namespace panoret {

// A packet of the track output: the track key (mode, instrument, channel, location, parameter,
// sensor) and, for curve tracks, the low 16 bits of the new curve's index.
struct TrackPacket {
    CClavis key;
    bool hasIndex = false;
    int index = 0;
    // Instrument 0: the test step changed to the key's mode.
    bool StepChange() const { return key.Instrument() == 0; }
};

// False for a packet shorter than the six key values it must carry; the index is read only
// when the packet holds it.
PANORETENGINE_EXPORT bool ReadTrackPacket(CSimpleDataPacket const& packet, TrackPacket& out);

}  // namespace panoret

class PANORETENGINE_EXPORT CTrackScopeModule : public CModule,
                                               public CCommandDispatcherClient,
                                               public panoret::ScopeFrameOwner {
    DECLARE_DYNCREATE(CTrackScopeModule)
public:
    // Curve types: the mode part of an entry's key.
    enum : int {
        typeMeasured = 0,
        typeLimit = 1,
        typeLimit2 = 2,
        typeMean = 10
    };
    // The instrument of curve tracks.
    static constexpr int kCurveTrackInstrument = 3500;
    // Name construction bits and their default (location and instrument parameter).
    enum : int {
        nameInstrument = 1,
        nameChannel = 2,
        nameLocation = 4,
        nameParameter = 8,
        nameSensor = 16,
        kDefaultNaming = 12
    };
    static constexpr wchar_t const* kInputComment = L"Instr Chan Loc Param Sens isSpctg KTyp Farbe Pane";

    using Tracks = std::map<CClavis, STrackKurve>;

    CTrackScopeModule();
    ~CTrackScopeModule() override;
    CTrackScopeModule(CTrackScopeModule const&) = delete;
    CTrackScopeModule& operator=(CTrackScopeModule const&) = delete;

    // Points of the buffer of one curve of a curve track.
    static constexpr unsigned kCurvePoints = 4096;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    void OnUserIfCommand(int command) override;
    void OnUpdateUserIfCommand(int command, CCmdUI* ui) override;
    // "Data sources..." first in the context menu, from user level 2 upwards.
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int offset) override;
    void BeiFrameAbleben() override;

    // Command handlers.
    long OnSetSpecialMode(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnInsertCandidate(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnRefreshReport(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    long OnPreferencesChanging(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    // A packet of the "Input" wire. The stores are the evaluation library's default stores at
    // the time of each packet (a store released before the module is never used).
    long OnTrackData(unsigned long number, void const* data, wchar_t const* text, void const* userData);
    void HandleTrackPacket(panoret::TrackPacket const& packet);

    // ---- Drawing ----
    // A tick of the dialog: the entry drawn at once (mode -1: the current mode).
    void ShowTrackNow(CClavis const& key, int mode);
    void ShowLimit(CClavis const& key, int mode, bool afterStepChange);
    void ShowLearnMean(CClavis const& key, int mode);
    // New test object or test step: every curve emptied, every entry reloaded at its next point.
    void ClearCurves();
    void ViewZeigen();
    // The track-choice dialog, for users above level 1.
    void ShowDialog();

    bool FrameOpen() const { return m_frameOpen; }
    bool Ready() const { return m_ready; }
    panoret::ScopeView* View() const { return m_view; }

    // The default colour of an entry of the curve type.
    static int DefaultColour(int type);
    // The key of an entry: the track key with its mode part replaced by the curve type.
    static CClavis EntryKey(CClavis key, int type);

    // ---- Entries (the dialog edits them) ----
    // The entry exists and is not removed; `copy` receives it.
    bool FindTrack(CClavis const& key, STrackKurve* copy = nullptr) const;
    void AddTrack(CClavis const& key, bool curveTrack);
    // Marks the entry removed, or erases it; an open scope loses its curve.
    void RemoveTrack(CClavis const& key, bool erase);
    void MarkAllForReload();
    Tracks const& AllTracks() const { return m_tracks; }

    // The curve name of the key by the name bits, trimmed (the location name when empty), with a
    // non-empty suffix after one space; cut to the entry's name field.
    CString BuildCurveName(CClavis const& key, wchar_t const* suffix) const;

    // ---- Settings ----
    void Informieren(lookup::mode mode);
    int NameFlags() const { return m_nameFlags; }
    void SetNameFlags(int flags) { m_nameFlags = flags; }
    bool AutoXAxis() const { return m_autoX; }
    void SetAutoXAxis(bool on) { m_autoX = on; }
    int LearnedMeanStore() const { return m_meanStore; }
    void SetLearnedMeanStore(int index) { m_meanStore = index; }
    bool ShowMultidimensional() const { return m_multidim; }
    void SetShowMultidimensional(bool on) { m_multidim = on; }

    int CurrentMode() const { return m_currentMode; }
    CQtParamInstance& ParamInstance() { return m_instance; }
    CString Key(wchar_t const* suffix) const { return Name() + suffix; }

private:
    // The polygon (or the grid of a track of more than one dimension) of the type-0 entry; false
    // when the store has nothing to draw.
    bool BuildScalarTrack(CClavis const& key, bool rebuild, STrackKurve& copy);
    // The built polygon, or the grid when the build made one and grids are shown.
    void ShowScalarTrack(STrackKurve& entry, STrackKurve const& built, bool flag);
    // The entry's curve registered or given new data; a curve the plot refuses is withdrawn.
    void ShowCurve(STrackKurve& entry, CVisDataItem const& data, bool flag);
    void Withdraw(STrackKurve& entry);
    // Colour and pane of every registered curve back from the scope, optionally forgetting it.
    void ReadBackColours(bool forget);
    void SetPrintTexts(bool withMode);
    CVisDataArray& ArrayOf(CClavis const& key);
    CString ClientName() const { return L"Scope " + UserIfName(); }

    Tracks m_tracks;
    int m_currentMode = 0;
    int m_nameFlags = kDefaultNaming;
    bool m_autoX = true;
    int m_meanStore = 0;
    bool m_multidim = true;
    CQtParamInstance m_instance;
    bool m_autoXPending = true;
    CVisDataPolygon m_trackPolygon;
    CVisDataPolygon m_lowerPolygon;
    CVisDataPolygon m_upperPolygon;
    CVisDataGrid m_grid;
    CVisDataVector m_curveVector;
    std::map<CClavis, std::unique_ptr<CVisDataArray>> m_arrays;
    panoret::ScopeView* m_view = nullptr;
    bool m_frameOpen = false;
    bool m_ready = false;
    CCommandDispatcher* m_registeredWith = nullptr;
};
