#pragma once
// CSchaltkraftAuswerter evaluates each recorded gear shift (shift position, shift force, select
// position, select force per point): it splits the shift into its out and in phases, builds a
// force-over-position curve per phase on the grid of the instrument parameter's trigger,
// derives five characteristic values into the value store, checks the phase against a minimum
// position change and force, and stores the accepted curve point by point in the track store.
// With the lane measurement on it also keeps the select force over the select position while
// the lever stays in the idle lane, as a running maximum.
//
// CSchaltkraftAuswerterModeIds reads test steps instead of gears from the recording's key and
// evaluates every matching instrument parameter of each test step.
//
// The curves are shown in a plot window of the module's own, each in the pane of its gear with
// the limits and the setpoint polygon of its key.
//
// Threads: OnTrainData on the worker thread; the insert handling, the settings and the plot
// window on the main thread, where the worker's plot updates arrive through the central message
// service. The curve pool, the scheme and the units are guarded by the module's lock.

#include "evaluation-modules/ShiftForceParameters.h"
#include "evaluation-modules/ShiftLimitDisplay.h"

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/Clavis.h"
#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>
#include "evaluation-modules/OstrelExport.h"

class CSchaltkraftAuswerterSettingsDlg;
namespace ostrel {
class CompositeScopeHost;
}

// One evaluated (gear, phase, instrument parameter, test step); free while `ip` is -1.
struct OSTREL_EXPORT SSchaltkraftKurve {
    int gear = -1;
    bool in = false;
    int ip = -1;
    int mode = -1;
    ostrel::ResultParameters results{-1, -1, -1, -1, -1};
    bool valid = false;
    CVisDataVector curve;
    float maximumPosition = 0.0f;
    float endPosition = 0.0f;
    float maximumForce = 0.0f;
    float positionOfMaximumForce = 0.0f;
    int points = 100;
    float start = 0.0f;
    float stop = 0.0f;
    float step = 0.0f;
    // In the plot: the curve, the lower limit, the setpoint polygon, the upper limit; -1 none.
    std::array<int, 4> handles{-1, -1, -1, -1};
};

class OSTREL_EXPORT CSchaltkraftAuswerter : public CProcModuleBase {
    DECLARE_DYNCREATE(CSchaltkraftAuswerter)
public:
    static constexpr int kParameterBase = 5000;
    // Larger trigger grids are refused.
    static constexpr int kMostCurvePoints = 1000000;

    struct Settings {
        float idlePosition = 0.0f;  // subtracted from the shift position
        float minimumForce = 0.0f;
        float minimumPositionChange = 0.0f;
        bool absoluteCurves = true;
        bool inversionAllowed = false;
        std::array<int, 3> signalIds{-1, -1, -1};
        CClavis key{-1, 5000, -1, -1, 5001, -1};
        int shiftTrigger = -1;
        bool laneActive = false;
        int laneLocation = -1;
        float laneCentre = 0.0f;  // subtracted from the select position
        float laneHalfWidth = 0.1f;
        int laneSpare = -1;
        bool verbose = false;
    };

    CSchaltkraftAuswerter();
    ~CSchaltkraftAuswerter() override;

    // The plot's background, a Windows colour value.
    static constexpr uint32_t kPlotBackground = 0x3C0A1E;
    // Plot colours of the lane curve, an in phase, an out phase, the lower limit and setpoint
    // polygon, the upper limit.
    static constexpr unsigned kLaneColour = 5, kInColour = 3, kOutColour = 7, kLimitColour = 2, kUpperColour = 15;
    enum limit_flag : int {
        limit_lower = 1,
        limit_setpoint = 2,
        limit_upper = 4
    };

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    long OnSpecialCreate() override;
    long OnSpecialFileSave() override;
    // With the plot window open the settings dialog; otherwise the plot window opens.
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    CSchaltkraftAuswerterSettingsDlg& SettingsDialog() { return *m_dialog; }
    int LaneTrigger() const { return m_laneTrigger; }
    CMeasuringUnit PositionUnit() const;
    CMeasuringUnit SelectPositionUnit() const;

    Settings CurrentSettings() const;
    void ApplySettings(Settings const& settings);
    ostrel::ShiftingScheme Scheme() const;
    void SetSchemeEntry(int gear, bool left, int pane);
    bool ModeIds() const { return m_modeIds; }

    // The plot window (main thread).
    bool PlotOpen() const;
    void OpenPlot();
    // Every record into the plot, then a redraw.
    void RefreshPlot();
    // The limit display of the record: the flags of the polygons made (lower, setpoint, upper).
    int LimitDisplay(SSchaltkraftKurve const& record);
    CVisDataPolygon const& LowerPolygon() const { return m_lower; }
    CVisDataPolygon const& SetpointPolygon() const { return m_setpoint; }
    CVisDataPolygon const& UpperPolygon() const { return m_upper; }

    // A copy of the record of (gear, phase, ip, mode); null when there is none.
    std::unique_ptr<SSchaltkraftKurve> Curve(int gear, bool in, int ip, int mode) const;
    size_t PoolLength() const;

protected:
    explicit CSchaltkraftAuswerter(bool modeIds);
    void OnTrainData(CTrain const& train) override;

private:
    // Sample view of one recording.
    struct Recording {
        float const* p = nullptr;  // shift position, stride k
        float const* f = nullptr;
        float const* sp = nullptr;  // select position
        float const* sf = nullptr;
        unsigned n = 0;
        unsigned k = 0;
        int direction = 0;
        unsigned split = 0;
    };

    long OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*);
    void InsertLocked();
    long OnPreferencesChanging(unsigned long, void const*, wchar_t const*, void const*);
    void SaveWindowState();
    void OnPlotClosing(bool programClosing);
    // Worker: notes the record for the plot; the updates go out once the lock is released.
    void SchedulePlotUpdate(SSchaltkraftKurve* record);
    void SchedulePlotUpdates();
    // Under the module's lock.
    void UpdatePlot(SSchaltkraftKurve& record);
    void ForgetPlotCurves();
    bool DialogOpenSetting() const;
    SSchaltkraftKurve* Record(int gear, bool in, int ip, int mode, bool allocate);
    ostrel::ShiftParameters Parameters() const;
    void PerMode(Recording const& recording, int gear, bool in, int mode);
    void Single(Recording const& recording, int gear, bool in, int ip, int mode);
    void BuildCurve(Recording const& recording, SSchaltkraftKurve& record);
    void StoreValues(SSchaltkraftKurve const& record, unsigned start, unsigned end, unsigned iMax, unsigned jMax);
    void Lane(Recording const& recording);
    void LaneCurve(Recording const& recording, SSchaltkraftKurve& record);
    bool Finite(Recording const& recording);

    bool m_modeIds;
    std::unique_ptr<CSchaltkraftAuswerterSettingsDlg> m_dialog;
    mutable std::mutex m_lock;
    Settings m_settings;
    CClavis m_key;  // the settings' key as the evaluation changes it
    int m_laneTrigger = -1;
    int m_selectForceId = -1;
    int m_lowestResult = -1;
    ostrel::ShiftingScheme m_scheme;
    std::vector<std::unique_ptr<SSchaltkraftKurve>> m_pool;
    CMeasuringUnit m_forceUnit;
    CMeasuringUnit m_positionUnit;
    CMeasuringUnit m_selectPositionUnit;
    CMeasuringUnit m_selectForceUnit;
    float m_period = 0.0f;
    std::vector<float> m_samples;
    std::vector<unsigned> m_sampleOf;  // per curve point, the sample that set it
    std::unique_ptr<CSignalieee32> m_scratch;
    bool m_noStoreReported = false;
    std::vector<SSchaltkraftKurve*> m_toShow;

    // Main thread: the plot window, its limit pieces, the platform of the last insert.
    std::unique_ptr<ostrel::CompositeScopeHost> m_plot;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::atomic<bool> m_plotShown{false};  // read by the worker
    ostrel::LimitSources m_limitSources;
    CVisDataPolygon m_lower;
    CVisDataPolygon m_setpoint;
    CVisDataPolygon m_upper;
    CString m_platform;
};

class OSTREL_EXPORT CSchaltkraftAuswerterModeIds : public CSchaltkraftAuswerter {
    DECLARE_DYNCREATE(CSchaltkraftAuswerterModeIds)
public:
    CSchaltkraftAuswerterModeIds() : CSchaltkraftAuswerter(true) {}
};
