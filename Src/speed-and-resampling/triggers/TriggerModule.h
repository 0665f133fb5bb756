#pragma once
// The trigger module: windows over up to four running values of a test step (time since the
// step began, speeds, control values), cut into cells, evaluated frame by frame; it emits start,
// enter, leave, invalid and stop events that travel on as trigger wagons. The triggers come from
// the parameter tables of the test-object type per test step. The control-value container calls
// the train operations on its worker thread.

#include "processing-modules/BuildSetPoints.h"
#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/DzPulsListe.h"
#include "Sibrant/FueGroeHop.h"
#include "Sibrant/SetPoint.h"
#include "Sibrant/TriggerInfo.h"

#include "Runcible/SimpleDataPacket.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

struct QVTriggerParams;

// A predicate over an old and a new cell index.
class VARNOCK_EXPORT binary_predicate {
public:
    virtual ~binary_predicate() = default;
    virtual bool operator()(int oldCell, int newCell) const = 0;
};

// 1: any change, 2: rising, 3: falling.
template <int Edge>
class lin_bp : public binary_predicate {
public:
    bool operator()(int oldCell, int newCell) const override {
        if constexpr (Edge == 2)
            return oldCell < newCell;
        else if constexpr (Edge == 3)
            return newCell < oldCell;
        else
            return true;
    }
};

class VARNOCK_EXPORT CTrigger {
public:
    static constexpr unsigned kEntries = SSetPointPOD::slots;
    // The packed cell holds four indices.
    static constexpr int kMaxConditions = 4;

    enum State {
        Disabled = 0,
        Idle = 1,
        Armed = 2,
        ArmedNoEdge = 3,
        Running = 4,
        Started = 5
    };

    struct Entry {
        float lower = 0.0f;
        float width = 0.0f;
        int count = 0;
        int cell = -1;
        binary_predicate const* predicate = nullptr;
        int signal = -1;
    };

    struct Condition {
        std::array<Entry, kEntries> entries{};
        uint16_t mask = 0;
        bool known = false;

        void Clear() { *this = Condition(); }
        bool InUse(unsigned i) const { return (mask >> i) & 1u; }
        bool Bounded(unsigned i) const { return InUse(i) && entries[i].count > 0; }
        int CellOf(unsigned i, float v) const;
        void Classify(CSetPoint const& p);
        void ClearCells();
        bool Inside() const;
        bool InWindow(CSetPoint const& p) const;
        bool InCurrentCell(CSetPoint const& p) const;
        bool Moved(CSetPoint const& p) const;
        int DistanceOutside(CSetPoint const& p) const;
    };

    // Where the module collects the events of one train.
    struct Context {
        std::vector<CTriggerInfo>* events = nullptr;
        bool measureStart = false;
        bool measureStop = false;
        float builderTime = 0.0f;
        std::vector<CTrigger>* all = nullptr;
    };

    void Reset();
    // Set up from the rows of (mode, id); false when it has none or its kind is invalid.
    bool ProcessTables(int mode, CSetPoint const& point, float builderTime);
    // Evaluates the trigger at a frame position for the set point.
    void Evaluate(CSetPoint const& p, int pos, Context& context);
    void Arm() { state = Armed; }

    uint64_t PackedCells() const;
    uint64_t PackedDistance(CSetPoint const& p) const;

    int id = -1;
    int chained = -1;
    Condition condition;
    CSetPoint entryPoint;
    CSetPoint referencePoint;
    int dwell = 0;
    int elapsed = -1;
    float entryTime = 0.0f;
    int kind = 0;
    int windowMode = 0;
    float startTime = 0.0f;
    // Read by the trigger pages on the main thread.
    std::atomic<int> state{Disabled};
    std::atomic<int> trace{0};
    // Set-point entry -> position 0 to 3 in the packed cell; -1 none.
    std::array<int, kEntries> dimension{};

    CTrigger() { dimension.fill(-1); }
    CTrigger(CTrigger const& other) { *this = other; }
    CTrigger& operator=(CTrigger const& other);

private:
    void Emit(int st, int value, uint64_t cell, uint64_t distance, Context& context) const;
    void EmitStart(CSetPoint const& p, Context& context);
    void Enter(CSetPoint const& p, Context& context);
    void Leave(bool moved, CSetPoint const& p, Context& context);
    void Stop(CSetPoint const& p, Context& context);
    void Trace(wchar_t const* what, CSetPoint const& p) const;

    int m_pos = 0;
};

class VARNOCK_EXPORT CTriggerModule : public CProcModuleBase {
    DECLARE_DYNCREATE(CTriggerModule)
public:
    CTriggerModule();
    ~CTriggerModule() override;

    void Create(CString const& name, CModule* parent) override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int item) override;
    void Lookup(lookup::mode mode) override;
    // Refills the list of trigger page `index` (the pages live in the window library).
    virtual void FillTriggerPage(int index);
    // Main thread: the worker's request to refill the pages after a new test step.
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;

    // What a trigger page shows of trigger `index`, read on the main thread while the worker
    // evaluates; id -1 beyond the vector.
    struct PageView {
        // The test step the triggers are set up for, -1 none.
        int mode = -1;
        int id = -1;
        bool enabled = false;
        int trace = 0;
    };
    size_t TriggerCount() const;
    PageView PageTrigger(size_t index) const;

    // The container's calls, on its worker thread, in this order per train.
    void ClearEvents() { m_events.clear(); }
    bool ProcessTrain(CTrain const& train);
    void AppendEvents(CTrain& train) const;
    void ProcessStateOnly(CTrain const& train);
    // 4 or 6: measurement stopped or cancelled; 5: started.
    void OnMeasureCommand(int code);

    std::vector<CTriggerInfo> const& Events() const { return m_events; }
    std::vector<CTrigger> const& Triggers() const { return m_triggers; }
    CSetPoint const& CurrentPoint() const { return m_point; }
    bool StartPending() const { return m_startPending; }
    float SmoothingTimeConstant() const { return m_smoothingTau; }
    int SmoothingSignal() const { return m_smoothingSignal; }
    int Debug() const { return m_debug.load(); }
    void SetDebug(int on) { m_debug.store(on != 0 ? 1 : 0); }
    void SetTraceLevel(size_t trigger, int level);
    // Lists beyond the fifteen the set point takes were dropped (counted per train).
    unsigned DroppedLists() const { return m_droppedLists; }

private:
    void ReloadTriggers();
    void StartTestStep();
    void ProcessFrames(bool startedNow);
    void EvaluateFrame(int pos);

    std::vector<CTrigger> m_triggers;
    // Held by the worker while it resizes the vector and by the main thread while it reads it.
    mutable std::mutex m_triggersLock;
    std::atomic<int> m_setupMode{-1};
    // The worker's packet to the main thread.
    CSimpleDataPacket m_pagePacket;
    CSetPoint m_point;
    CBuildSetPoints m_builder{10};
    float m_smoothingTau = 0.0f;
    int m_smoothingSignal = -1;
    int m_smoothingIndex = -1;
    int m_timeSignal = -1;
    unsigned m_lastSignalId = 0;
    bool m_haveSignalId = false;
    std::array<CDzPulsListe, 16> m_slots;
    CDzPulsListe m_pulseBuffer;
    CFueGroeHopListe m_hopBuffer;
    std::vector<CTriggerInfo> m_events;
    std::atomic<int> m_debug{0};
    bool m_startPending = false;
    unsigned m_droppedLists = 0;
    bool m_droppedReported = false;
};
