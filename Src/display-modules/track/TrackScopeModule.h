#pragma once
// The track scope: how a characteristic value or a whole curve developed over the test objects
// of the current test step, with its limit and learned mean. It keeps one entry per chosen
// curve, keyed by the track's key with the mode part replaced by the curve type, and learns of
// new track points from the packets of the measuring station's track output on its "Input" wire.
// Main thread only.

#include "Sibrant/Clavis.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/Module.h"

#include "platform/core/CString.h"

#include <map>

#include "display-modules/PanoretEngineExport.h"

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

class PANORETENGINE_EXPORT CTrackScopeModule : public CModule {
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

    // The default colour of an entry of the curve type.
    static int DefaultColour(int type);
    // The key of an entry: the track key with its mode part replaced by the curve type.
    static CClavis EntryKey(CClavis key, int type);

    // ---- Entries (the dialog edits them) ----
    // The entry exists and is not removed; `copy` receives it.
    bool FindTrack(CClavis const& key, STrackKurve* copy = nullptr) const;
    void AddTrack(CClavis const& key, bool curveTrack);
    // Marks the entry removed, or erases it.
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
    Tracks m_tracks;
    int m_currentMode = 0;
    int m_nameFlags = kDefaultNaming;
    bool m_autoX = true;
    int m_meanStore = 0;
    bool m_multidim = true;
    CQtParamInstance m_instance;
};
