#pragma once
// CAutoModeActivator lets the running test object choose its own test steps. On the worker it
// holds the trains back in a reservoir for a look-ahead of blocks, maps each block's operating
// point (up to 16 control values and speeds, and the gear a speed ratio implies) to a grid cell,
// and when a settled change of the operating point reaches the head of the queue it asks the
// main thread to end the old virtual test step and to start the new one (flow-control codes 5, 3
// and 4). Milestones (code 17) go out at a fixed interval while a test object is inserted.
//
// A switch is handed to the main thread by a packet; the worker does not wait for it inside the
// train handler. Until the main thread has issued the switch's commands, no further block leaves
// the reservoir, while the state changes those commands publish pass at once, so that their
// receipts complete. Only a reservoir that runs full waits, on the switch-done and the shutdown
// events.

#include "processing-modules/ProcModuleBase.h"

#include "Sibrant/FueGroeHop.h"
#include "Sibrant/DzPulsListe.h"
#include "Sibrant/SetPoint.h"
#include "Sibrant/Signal.h"

#include "Runcible/ThreadPaternoster.h"

#include "platform/core/Sync.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include "evaluation-modules/OstrelExport.h"

class CAutoModeActivatorDlg;

class OSTREL_EXPORT CAutoModeActivator : public CProcModuleBase {
    DECLARE_DYNCREATE(CAutoModeActivator)
public:
    static constexpr unsigned kReservoirBytes = 2621440;
    static constexpr unsigned kDimensions = 16;
    static constexpr int kRadix = 64;
    static constexpr int kCentreCell = 32;

    struct Range {
        float minimum = 0.0f;
        float maximum = 10.0f;
        float width = 1.0f;
        float inverseWidth = 1.0f;
        bool split = false;
        bool geometric = false;
        float centre = 0.0f;
        // Width 1 for one not above 0; the maximum a whole number of cells above the minimum.
        void Normalise();
    };

    struct Settings {
        int dwellBlocks = 1;
        int lookAhead = 4;
        std::array<Range, kDimensions> ranges{};
        bool gearFromRatio = false;
        int speedA = -1;
        int speedB = -1;
        int rotorA = -1;
        int rotorB = -1;
        float ratioTolerance = 0.05f;
        float hysteresis = 0.0f;
        int commandedGear = -1;
        int defaultGear = -1;
    };

    struct Milestones {
        bool enabled = false;
        float minutes = 3.0f;
        bool onlyInSteps = true;
    };

    // What the status display shows (main thread).
    struct Display {
        int packets = 0;
        std::array<float, kDimensions> values{};
        float ratio = 0.0f;
        unsigned blocksInStep = 0;
        int activeStep = -1;
        int gear = -1;
    };

    // Cell of x in a range; `stored` is the dimension's cell before (-1 none).
    static int Cell(Range const& range, float x, int stored, float hysteresis);

    CAutoModeActivator();
    ~CAutoModeActivator() override;

    void Create(CString const& name, CModule* parent) override;
    void Lookup(lookup::mode mode) override;
    long OnSpecialPostCreate() override;
    long OnSpecialShutdown() override;
    // Shows the status dialog; one already shown is refreshed and brought to the front.
    void OnPopupDialog() override;
    CAutoModeActivatorDlg& StatusDialog() { return *m_dialog; }
    void PaketFuerMainThread(CSimpleParameterPacket const& packet) override;
    void PaketFuerWorkerThread(CSimpleParameterPacket const& packet) override;

    Settings CurrentSettings() const;
    void ApplySettings(Settings const& settings);
    // The dimensions: slot i defined with an application-signal id (-1 frees it).
    void DefineDimension(unsigned slot, int id, Range const& range);
    CSetPoint Dimensions() const;
    // Shown or not: a shown display gets its values every 0.5 s of data.
    void ShowDisplay(bool shown) { m_displayShown.store(shown); }
    Display LastDisplay() const;
    std::map<int, float> RatioTable() const;
    void RebuildRatioTable();

    // Milestones; the tick source counts milliseconds (the system's by default).
    void SetTickSource(std::function<uint32_t()> tick);
    void CheckMilestone();
    void MilestoneNow();
    uint32_t MilestoneInterval() const { return m_milestoneInterval; }
    uint32_t MilestoneElapsed() const { return m_milestoneElapsed; }
    Milestones CurrentMilestones() const;
    // As the settings dialog's Apply: a changed interval keeps the time already run.
    void ApplyMilestones(Milestones const& milestones);
    bool Inserted() const { return m_inserted; }
    // The last signal's block duration and reservoir capacity in blocks, for the dialogs.
    float BlockDuration() const { return m_shownDuration.load(); }
    unsigned ShownCapacity() const { return m_shownCapacity.load(); }

    int ActiveStep() const { return m_activeStep.load(); }
    int CurrentCell() const { return m_currentCell; }
    int CurrentGear() const { return m_currentGear; }
    unsigned LookAheadInUse() const { return m_lookAheadInUse; }
    unsigned Capacity() const { return m_capacity; }
    size_t Queued() const { return m_queue.size(); }

protected:
    void OnTrainData(CTrain const& train) override;

private:
    struct Entry {
        int cell = -1;
        bool change = false;
    };
    // What follows once the main thread has issued a switch.
    enum class after : int {
        release,  // pass the block read from the reservoir on, then drain
        flush     // pass everything held on, then report the end of the object
    };

    long OnSetPhysMode(unsigned long, void const*, wchar_t const*, void const*);
    void Candidate(CTrain const& train, int state);
    void Hold(CTrain const& train, bool hold);
    bool Store(CTrain const& train);
    void UpdateDimensions(CTrain const& train);
    bool UpdateGear();
    void Countdown();
    void Drain();
    void BeginSwitches(std::deque<int> steps, after then);
    void Advance();
    void Complete();
    void FinishSwitch();
    bool SwitchDone() const;
    void WaitForSwitch();
    void PassHeld(CTrain& train);
    void PassPending();
    void FlushReservoir();
    void SendPacket(int code, int step);
    int VirtualStep() const;
    void Switch(int step, unsigned blocksInStep);
    void ReadTable();
    void WriteTable();
    void RestartMilestones();
    void SendFlow(unsigned long code, int data, wchar_t const* text);

    mutable std::mutex m_lock;
    Settings m_settings;  // read by the worker under the lock
    CSetPoint m_dimensions;
    Milestones m_milestones;
    std::unique_ptr<CAutoModeActivatorDlg> m_dialog;
    bool m_tooManyReported = false;

    // Worker thread.
    Settings m_live;
    std::array<int, kDimensions> m_cells{};
    std::array<bool, kDimensions> m_fromAbove{};
    std::atomic<int> m_activeStep{-1};
    int m_currentGear = -1;
    int m_currentCell = -1;
    unsigned m_blocksInStep = 0;
    unsigned m_lookAheadInUse = 4;
    unsigned m_capacity = 0;
    unsigned m_lastSignal = 0;
    float m_blockDuration = 0.01f;
    float m_countdown = 0.5f;
    float m_ratio = 0.0f;
    std::deque<Entry> m_queue;
    CThreadPaternoster m_reservoir;
    bool m_switchPending = false;
    std::deque<int> m_steps;
    after m_after = after::release;
    void* m_pendingAddress = nullptr;  // the block read from the reservoir, not yet passed on
    CThreadSynch::Key m_keyScratch{-1, -1};
    std::unique_ptr<CTypedSignal<uint32_t>> m_signalScratch;
    CFueGroeHopListe m_hopScratch;
    CDzPulsListe m_pulseScratch;
    CEvent m_switchDone{FALSE, TRUE};
    CEvent m_shutdown{FALSE, TRUE};
    std::atomic<bool> m_displayShown{false};
    std::atomic<float> m_shownDuration{0.01f};
    std::atomic<unsigned> m_shownCapacity{0};
    CSimpleDataPacket m_packet;

    // Main thread.
    std::map<int, float> m_ratios;
    Display m_display;
    bool m_inserted = false;
    std::function<uint32_t()> m_tick;
    uint32_t m_milestoneInterval = 0;
    uint32_t m_milestoneStart = 0;
    uint32_t m_milestoneElapsed = 0;
    unsigned m_callback = 0;
};
