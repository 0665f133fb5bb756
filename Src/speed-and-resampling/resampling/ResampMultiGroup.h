#pragma once
// The multi-group resampling module below a resampling container: one resampling job per
// selected job id, each with one resampling channel per sensor of its sensor group. The
// container drives it on its worker thread; the dialog changes the selection on the main thread
// and the worker takes the change over at its next block.

#include "speed-and-resampling/ResampChannel.h"
#include "speed-and-resampling/ResampJobParams.h"

#include "module-framework/LifeCycleClient.h"

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CDownsamplingFilter;
class CDzPulsListArray;
class CtOutputWire;

class VARNOCK_EXPORT CResamplingJob {
public:
    // One channel per wire, each sending on its wire.
    CResamplingJob(int id, std::vector<CtOutputWire*> const& wires, CDownsamplingFilter const& filter);
    CResamplingJob(CResamplingJob const&) = delete;
    CResamplingJob& operator=(CResamplingJob const&) = delete;

    // Adds channels (without own wire) up to the sensor count; channels are never removed.
    void SetParams(SResampJobParams const& params, int mode, bool changed, CDescription const* description);
    void Activate() { m_active = true; }
    void Deactivate() { m_active = false; }
    bool IsActive() const { return m_active; }
    int Id() const { return m_id; }
    SResampJobParams const& Params() const { return m_params; }
    std::vector<std::unique_ptr<CResampChannel>> const& Channels() const { return m_channels; }

private:
    bool m_active = true;
    int m_id;
    SResampJobParams m_params;
    std::vector<std::unique_ptr<CResampChannel>> m_channels;
    CDownsamplingFilter const& m_filter;
};

// The job and set selection of a group, shared by the module and its dialog.
struct VARNOCK_EXPORT ResampSelection {
    std::set<int> jobs;
    std::set<int> sets;
    bool changed = false;
    bool setsMode = false;
    bool firstUse = true;
    // Jobs not selected are drawn in this colour once the selection was rebuilt from sets.
    bool greyUnselected = false;

    // Every job of the parameter table whose set is selected.
    void JobsFromSets();
    // Candidate inserted: sets mode when the set table is not empty; on first use a job
    // selection without sets selects the sets of its jobs; then the jobs follow the sets.
    void Reset();
};

class VARNOCK_EXPORT CResampMultiGroup : public CSpecialModeClient {
    DECLARE_DYNCREATE(CResampMultiGroup)
public:
    CResampMultiGroup();
    ~CResampMultiGroup() override;

    void Create(CString const& name, CModule* parent) override;
    void PostCreate() override;
    void OnPopupDialog() override;
    int BuildContextMenu(CMenu* menu) override;
    void ProcessContextMenu(int entry) override;
    void OnDialogNotify(CDialog* dialog, int code) override;
    void LookupParams(int mode) override;

    // The container binds its filter and reference-rotor table after post-creation; jobs of the
    // stored selection are made once the filter is known.
    void Bind(CDownsamplingFilter const* filter, std::map<int, int> const* referenceRotors, std::mutex* rotorLock);

    // Worker thread, from the container.
    void SetDescription(CDescription const* description, bool reset);
    void SetOptions(SResampOptions const& options);
    // The number of active jobs with valid parameters.
    int SetMode(int mode);
    void ResetMode();
    void StopChannels();
    void NotifyMeasurement(bool start);
    // data: the middle block of every input channel (null while the history fills).
    void ProcessBlock(float const* const* data, CDzPulsListArray const* pulses,
                      std::vector<CTriggerInfo> const* triggers);
    void SendTrain(CTrain const& train) const;

    // Any thread: (id, active) of every job.
    std::vector<std::pair<int, bool>> JobStates() const;
    int CurrentModeId() const { return m_mode.load(); }

    // Main thread, the dialog's side.
    ResampSelection Selection() const;
    // Takes a new selection; the worker applies it with its next block.
    void ApplySelection(ResampSelection const& selection);
    float BaseRate() const { return m_baseRate.load(); }
    float MaxRatio() const;

    // The details report to the debugging tab; returns the jobs listed.
    int ReportDetails() const;
    // Switches the debug channel (the first channel in use of an active, valid job) over.
    void ToggleDebug();
    bool DebugChecked() const;

    CtOutputWire const* MuxWire() const { return m_mux; }
    std::vector<CtOutputWire*> const& OutputWires() const { return m_wires; }
    // Worker-side view for tests and the report.
    std::vector<std::unique_ptr<CResamplingJob>> const& Jobs() const { return m_jobs; }

private:
    void SynchroniseJobs();
    void FillInfo(CResamplingJob& job, int mode);
    CResampChannel* FirstDebugCandidate() const;
    void WriteSelection(int lookupMode);

    SResampJobParams m_default;
    SResampJobParams m_scratch;
    CDescription const* m_description = nullptr;
    CDescription m_descriptionCopy;
    bool m_haveDescription = false;
    std::vector<std::unique_ptr<CResamplingJob>> m_jobs;
    // Held by the worker while it changes or walks the jobs, by the main thread while it reads.
    mutable std::mutex m_jobsLock;
    std::map<int, int> const* m_referenceRotors = nullptr;
    std::mutex* m_rotorLock = nullptr;
    std::atomic<int> m_mode{-1};
    std::vector<CtOutputWire*> m_noWires;
    CtOutputWire* m_mux = nullptr;
    std::vector<CtOutputWire*> m_wires;
    CDownsamplingFilter const* m_filter = nullptr;
    bool m_jobsMade = false;
    bool m_selectionRead = false;
    mutable std::mutex m_selectionLock;
    ResampSelection m_selection;
    std::atomic<bool> m_reselect{false};
    std::atomic<float> m_baseRate{100000.0f};
};
