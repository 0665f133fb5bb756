/*
 * Runs the resampling jobs of one module: each job owns channels that take the shared input blocks
 * and emit resampled ones. PostCreate collects the output wires and reads the stored selection,
 * Bind brings the filter, and the jobs are made once both have happened. SetMode then loads the
 * parameters of a test step into the jobs, and ProcessBlock feeds and drains those that are active
 * and valid. Changes from the dialog are only flagged and take effect with the next block.
 * m_jobsLock guards the jobs and m_selectionLock the selection; where both are held, m_jobsLock is
 * taken first.
 */
#include "speed-and-resampling/resampling/ResampMultiGroup.h"

#include "speed-and-resampling/SpeedSourceWindows.h"
#include "speed-and-resampling/VarnockStrings.h"
#include "speed-and-resampling/resampling/ResampWindows.h"

#include "Sibrant/DownsamplingFilter.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <tuple>

IMPLEMENT_DYNCREATE(CResampMultiGroup, CSpecialModeClient)

namespace {

CModuleRegister g_resampMultiGroup(RUNTIME_CLASS(CResampMultiGroup), L"CResampMultiGroup");

}  // namespace

// ---- job ----

CResamplingJob::CResamplingJob(int id, std::vector<CtOutputWire*> const& wires, CDownsamplingFilter const& filter)
    : m_id(id), m_filter(filter) {
    // One channel per wire, numbered from 0. Each gets the address of m_params, so the job must
    // stay where it is in memory; the group therefore keeps its jobs in unique_ptrs.
    for (CtOutputWire* wire : wires) {
        auto channel = std::make_unique<CResampChannel>(id, wire, static_cast<int>(m_channels.size()), filter);
        channel->SetJob(&m_params, true, -1);
        m_channels.push_back(std::move(channel));
    }
}

void CResamplingJob::SetParams(SResampJobParams const& params, int mode, bool changed,
                               CDescription const* description) {
    // Overwritten in place, because the channels hold a pointer to this very record.
    m_params = params;
    // Channels are only added here, not removed. With 2 channels and a SensorCount of 5, numbers
    // 2, 3 and 4 are made without a wire of their own, and every channel of the job is then told
    // that something changed.
    while (static_cast<int>(m_channels.size()) < m_params.SensorCount) {
        auto channel = std::make_unique<CResampChannel>(m_id, nullptr, static_cast<int>(m_channels.size()), m_filter);
        channel->SetInputDescription(description, false);
        m_channels.push_back(std::move(channel));
        changed = true;
    }
    for (auto const& channel : m_channels)
        channel->SetJob(&m_params, changed, mode);
}

// ---- selection ----

void ResampSelection::JobsFromSets() {
    // The job list is rebuilt from the chosen sets. A job gets in as soon as one of its rows, in
    // whichever mode, belongs to a chosen set; part[0] of the key is the job id.
    jobs.clear();
    CQtParamInstance params(nullptr);
    for (auto const& row : params.ResamplingParams())
        if (sets.count(row.second.ParamSetId) != 0)
            jobs.insert(row.first.part[0]);
}

void ResampSelection::Reset() {
    CQtParamInstance params(nullptr);
    // Sets count only if the database defines some. Without them the selected jobs stay exactly as
    // they were.
    setsMode = !params.ResamplingSet().empty();
    if (!setsMode)
        return;
    // A selection that so far names only jobs is turned into sets once. This can widen it: if job
    // 3 is selected and its set 7 also holds job 4, set 7 is chosen and JobsFromSets then selects
    // both. Rows with set id -1 add nothing.
    if (firstUse && sets.empty() && !jobs.empty())
        for (auto const& row : params.ResamplingParams())
            if (jobs.count(row.first.part[0]) != 0 && row.second.ParamSetId != -1)
                sets.insert(row.second.ParamSetId);
    firstUse = false;
    JobsFromSets();
    greyUnselected = true;
}

// ---- module ----

CResampMultiGroup::CResampMultiGroup() = default;

CResampMultiGroup::~CResampMultiGroup() {
    // The windows may still refer to this module, so they are told to drop it before it goes.
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->Forget(this);
}

void CResampMultiGroup::Create(CString const& name, CModule* parent) { CSpecialModeClient::Create(name, parent); }

void CResampMultiGroup::PostCreate() {
    CSpecialModeClient::PostCreate();
    CModuleList found(true);
    // The wire named MuxOutput is kept apart as the common output; the others serve the channels
    // one to one.
    SubModules().FindModules(found, L"", RUNTIME_CLASS(CtOutputWire), -1);
    m_wires.clear();
    m_mux = nullptr;
    for (POSITION pos = found.GetHeadPosition(); pos != nullptr;) {
        auto* wire = static_cast<CtOutputWire*>(found.GetNextModule(pos));
        if (wire->Name() == L"MuxOutput")
            m_mux = wire;
        else
            m_wires.push_back(wire);
    }
    // A single wire takes both roles: it stays in m_wires for the first channel and is also the
    // common output. With two or more wires and no MuxOutput, m_mux stays null.
    if (m_mux == nullptr && m_wires.size() == 1)
        m_mux = m_wires.front();
    WriteSelection(lookup::read);
    // Must follow the read: Bind makes no jobs until this is set, as they would be built from a
    // selection not yet loaded.
    m_selectionRead = true;
    // If the filter came before the wires were known, the earlier Bind made no jobs, so it is
    // repeated here with the stored pointers.
    if (m_filter != nullptr)
        Bind(m_filter, m_referenceRotors, m_rotorLock);
}

// Reads or writes, as lookupMode says: PostCreate passes lookup::read, SetMode lookup::write. The
// keys start with the module name, so modules with different names keep separate selections.
// Without a sea the selection stays unchanged.
void CResampMultiGroup::WriteSelection(int lookupMode) {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::mutex> guard(m_selectionLock);
    sea->LookupIntSet(lookupMode, CString(Name() + L"-ProcUnitIds").GetString(), m_selection.sets);
    sea->LookupIntSet(lookupMode, CString(Name() + L"-GroupIds").GetString(), m_selection.jobs);
}

void CResampMultiGroup::LookupParams(int mode) { WriteSelection(mode); }

void CResampMultiGroup::Bind(CDownsamplingFilter const* filter, std::map<int, int> const* referenceRotors,
                             std::mutex* rotorLock) {
    std::lock_guard<std::mutex> guard(m_jobsLock);
    m_filter = filter;
    m_referenceRotors = referenceRotors;
    m_rotorLock = rotorLock;
    // The jobs are made at most once, and only when filter and selection are both there. A later
    // call just replaces the pointers.
    if (m_jobsMade || m_filter == nullptr || !m_selectionRead)
        return;
    m_jobsMade = true;
    std::set<int> jobs;
    {
        std::lock_guard<std::mutex> selection(m_selectionLock);
        // Copied, so that the selection lock is free again while the jobs are built.
        jobs = m_selection.jobs;
    }
    for (int id : jobs)
        m_jobs.push_back(std::make_unique<CResamplingJob>(id, m_wires, *m_filter));
}

void CResampMultiGroup::SetDescription(CDescription const* description, bool reset) {
    std::lock_guard<std::mutex> guard(m_jobsLock);
    if (description != nullptr) {
        // The channels get a pointer to this copy, so the caller's description need not outlive
        // the call. A null argument passes on the last copy, or null if there has been none.
        m_descriptionCopy = *description;
        m_haveDescription = true;
        // The rate is the inverse of the step on the X axis: a step of 0.00002 s gives 50000 Hz.
        // Without a positive step the earlier rate stays.
        if (description->XDims() > 0 && description->X(0).delta() > 0.0f)
            m_baseRate.store(1.0f / description->X(0).delta());
    }
    m_description = m_haveDescription ? &m_descriptionCopy : nullptr;
    for (auto const& job : m_jobs)
        for (auto const& channel : job->Channels())
            channel->SetInputDescription(m_description, reset);
}

void CResampMultiGroup::SetOptions(SResampOptions const& options) {
    std::lock_guard<std::mutex> guard(m_jobsLock);
    for (auto const& job : m_jobs)
        for (auto const& channel : job->Channels())
            channel->SetOptions(options);
}

// The caller must hold m_jobsLock, which is not taken here. Deselected jobs are switched off but
// kept, so selecting them again only reactivates them. With jobs 1 and 2 present and 2 and 3
// selected, 1 is deactivated, 2 stays and 3 is appended.
void CResampMultiGroup::SynchroniseJobs() {
    std::set<int> selected;
    {
        std::lock_guard<std::mutex> guard(m_selectionLock);
        selected = m_selection.jobs;
    }
    for (auto const& job : m_jobs) {
        if (selected.count(job->Id()) == 0)
            job->Deactivate();
        else if (!job->IsActive())
            job->Activate();
    }
    if (m_filter == nullptr)
        return;
    for (int id : selected)
        if (std::none_of(m_jobs.begin(), m_jobs.end(), [id](auto const& job) { return job->Id() == id; }))
            m_jobs.push_back(std::make_unique<CResamplingJob>(id, m_noWires, *m_filter));
}

// Fills the info record of each channel from the parameters just set, so it must run after
// SetParams and, like there, under m_jobsLock.
void CResampMultiGroup::FillInfo(CResamplingJob& job, int mode) {
    SResampJobParams const& p = job.Params();
    QVResampling const& d = p.Definition;
    CQtParamInstance params(nullptr);
    for (auto const& channel : job.Channels()) {
        CResampInfo& info = channel->Info();
        info.ResampType(static_cast<CResampInfo::resamp_type>(d.Flags));
        // Ratio 1 and location -1 mean no reference rotor. They are set first because several
        // paths below leave the loop early and rely on them.
        info.RefRotRatio(1.0f);
        info.RefRotLocId(-1);
        if (!p.IsSpeedSynchronous()) {
            // For a fixed-frequency job the ratio field carries the sampling rate in Hz, not a
            // rotor ratio.
            info.Ratio(resampdef::FixedFsHz(d));
            info.RevPerBlock(1.0f);
            info.RefSpeedId(-1);
            continue;
        }
        info.Ratio(p.RotorRatio);
        info.RevPerBlock(d.RevsPerBlock);
        info.RefSpeedId(p.SpeedSourceId);
        if (p.SpeedSourceId == -1 || m_referenceRotors == nullptr)
            continue;
        int rotor = -1;
        {
            // Without a lock from Bind the guard stays empty and the table is read unlocked. The
            // lock covers only the lookup, not the ratio query or the warning.
            std::unique_lock<std::mutex> guard;
            if (m_rotorLock != nullptr)
                guard = std::unique_lock<std::mutex>(*m_rotorLock);
            auto const found = m_referenceRotors->find(p.SpeedSourceId);
            if (found != m_referenceRotors->end())
                rotor = found->second;
        }
        if (rotor == -1)
            continue;
        float const ratio = std::abs(params.RotorFrequencyRelativeToSpeedSourceRotor(mode, rotor));
        // A zero ratio is reported, and the channel keeps the values for no reference rotor.
        if (ratio == 0.0f) {
            PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                          L"CResampMultiGroup %s: zero ratio for reference rotor '%s' in %s\n",
                          UserIfName().GetString(), params.LocationName(rotor), params.ModeName(mode));
            continue;
        }
        info.RefRotRatio(ratio);
        info.RefRotLocId(rotor);
    }
}

int CResampMultiGroup::SetMode(int mode) {
    // Cleared at the start, so that a request made while this runs is still there for the next
    // block.
    m_reselect.store(false);
    int count = 0;
    {
        std::lock_guard<std::mutex> guard(m_jobsLock);
        m_mode.store(mode);
        bool changedSelection = false;
        {
            std::lock_guard<std::mutex> selection(m_selectionLock);
            changedSelection = m_selection.changed;
        }
        if (changedSelection) {
            // A changed selection is stored and applied to the job list before the parameters are
            // read, so newly selected jobs get theirs in this same pass.
            WriteSelection(lookup::write);
            SynchroniseJobs();
        }
        CQtParamInstance params(nullptr);
        std::set<std::tuple<int, int, int>> seen;
        std::set<std::tuple<int, int, int>> duplicates;
        for (auto const& job : m_jobs) {
            if (!job->IsActive())
                continue;
            m_scratch = SResampJobParams();
            m_scratch.ReadFromTables(job->Id(), mode);
            // Compared before SetParams, which overwrites the old parameters. Invalid ones are
            // handed over too, so that ProcessBlock skips the job instead of running on the old
            // step's values.
            bool const changed = m_scratch.DiffersFrom(job->Params());
            job->SetParams(m_scratch, mode, changed, m_description);
            if (!m_scratch.Valid)
                continue;
            ++count;
            FillInfo(*job, mode);
            QVResampling const& d = m_scratch.Definition;
            auto const key = std::make_tuple(d.RotorId, d.ChannelId, d.SensorGroupId);
            // insert reports false from the second job with the same rotor, channel and sensor
            // group on. A key met three times is still one entry in duplicates.
            if (!seen.insert(key).second)
                duplicates.insert(key);
        }
        if (!duplicates.empty()) {
            // The lowest key (location, channel, group) is named.
            auto const& [rotor, channel, group] = *duplicates.begin();
            CString text;
            text.Format(L"%s: duplicate rotor/channel combinations! Check resampling parameters\n for phys. mode %s, "
                        L"%s / %s / %s%s\n",
                        UserIfName().GetString(), params.PhysModeName(params.PhysModeId(mode)),
                        params.LocationName(rotor), params.ChannelName(channel), params.SensorGroupName(group),
                        duplicates.size() > 1 ? L" ... (and more)" : L"");
            PrWin::Output(text.GetString(), PrWin::CatParameterDataBase, PrWin::StyleWarning);
        }
    }
    {
        std::lock_guard<std::mutex> selection(m_selectionLock);
        // In mode 0 or below the flag stays set, so the next SetMode stores and applies the
        // selection again.
        if (mode > 0)
            m_selection.changed = false;
    }
    // Told only after the locks are released: JobStates and Selection take these non-recursive
    // mutexes, so a call back into them from here would otherwise block for good.
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->GroupChanged(*this);
    return count;
}

void CResampMultiGroup::ResetMode() {
    // With the mode at -1, ProcessBlock ignores a pending reselection and OnDialogNotify raises no
    // new one.
    m_mode.store(-1);
    bool setsMode = false;
    {
        std::lock_guard<std::mutex> selection(m_selectionLock);
        m_selection.Reset();
        setsMode = m_selection.setsMode;
    }
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->GroupChanged(*this);
    std::lock_guard<std::mutex> guard(m_jobsLock);
    // Only with sets can Reset have changed the job list, so only then are the jobs matched to it
    // again.
    if (setsMode)
        SynchroniseJobs();
    for (auto const& job : m_jobs)
        job->SetParams(m_default, -1, true, m_description);
}

void CResampMultiGroup::StopChannels() {
    // Jobs that are switched off are included, so no channel misses the end of the measurement.
    std::lock_guard<std::mutex> guard(m_jobsLock);
    for (auto const& job : m_jobs)
        for (auto const& channel : job->Channels())
            channel->EndMeasurement();
}

void CResampMultiGroup::NotifyMeasurement(bool start) {
    std::lock_guard<std::mutex> guard(m_jobsLock);
    for (auto const& job : m_jobs)
        for (auto const& channel : job->Channels())
            channel->ReportMode(start);
}

void CResampMultiGroup::ProcessBlock(float const* const* data, CDzPulsListArray const* pulses,
                                     std::vector<CTriggerInfo> const* triggers) {
    int const mode = m_mode.load();
    // Must come before the lock below, since SetMode takes m_jobsLock itself and the mutex cannot
    // be locked twice by one thread.
    if (m_reselect.load() && mode != -1)
        SetMode(mode);
    std::lock_guard<std::mutex> guard(m_jobsLock);
    for (auto const& job : m_jobs) {
        if (!job->IsActive() || !job->Params().Valid)
            continue;
        // All channels of the job take the block before the first one emits, so the rounds below
        // start with the whole job up to date.
        for (auto const& channel : job->Channels()) {
            channel->PrepareOutput(triggers);
            channel->ProcessInput(data, pulses);
        }
        // Every channel is asked in every round until none has anything more.
        for (bool done = false; !done;) {
            done = true;
            for (auto const& channel : job->Channels())
                done = channel->EmitBlock(m_mux, pulses, triggers) && done;
        }
    }
}

void CResampMultiGroup::SendTrain(CTrain const& train) const {
    // The common output alone carries the train if there is one; otherwise each wire gets it, so
    // that no receiver misses it.
    if (m_mux != nullptr) {
        m_mux->SendData(train);
        return;
    }
    for (CtOutputWire const* wire : m_wires)
        wire->SendData(train);
}

std::vector<std::pair<int, bool>> CResampMultiGroup::JobStates() const {
    // A copy made under the lock, so the caller can go through it while the worker changes the
    // jobs.
    std::lock_guard<std::mutex> guard(m_jobsLock);
    std::vector<std::pair<int, bool>> states;
    for (auto const& job : m_jobs)
        states.emplace_back(job->Id(), job->IsActive());
    return states;
}

ResampSelection CResampMultiGroup::Selection() const {
    std::lock_guard<std::mutex> guard(m_selectionLock);
    return m_selection;
}

void CResampMultiGroup::ApplySelection(ResampSelection const& selection) {
    {
        std::lock_guard<std::mutex> guard(m_selectionLock);
        // Replaces the whole record, including its changed flag. Only if the caller has set that
        // flag does the notification below ask for a new SetMode.
        m_selection = selection;
    }
    OnDialogNotify(nullptr, m_mode.load());
}

// Before Bind has supplied a filter, 100 stands in for its largest ratio.
float CResampMultiGroup::MaxRatio() const { return m_filter != nullptr ? m_filter->MaxRatio() : 100.0f; }

void CResampMultiGroup::OnDialogNotify(CDialog*, int) {
    // The worker owns the jobs: it runs SetMode with its next block.
    bool changed = false;
    {
        std::lock_guard<std::mutex> guard(m_selectionLock);
        changed = m_selection.changed;
    }
    // Without a running mode nothing is requested; the changed flag stays in the selection, and
    // the next SetMode picks it up.
    if (m_mode.load() != -1 && changed)
        m_reselect.store(true);
}

void CResampMultiGroup::OnPopupDialog() {
    if (CurrentUserLevel() < 2)
        return;
    if (varnock::ResampWindows* windows = varnock::GetResampWindows())
        windows->ShowGroup(*this);
}

// Takes no lock: the caller must hold m_jobsLock and use the returned pointer only while holding
// it. Null if no valid, active job has an active channel.
CResampChannel* CResampMultiGroup::FirstDebugCandidate() const {
    for (auto const& job : m_jobs)
        if (job->IsActive() && job->Params().Valid)
            for (auto const& channel : job->Channels())
                if (channel->IsActive())
                    return channel.get();
    return nullptr;
}

bool CResampMultiGroup::DebugChecked() const {
    std::lock_guard<std::mutex> guard(m_jobsLock);
    CResampChannel const* channel = FirstDebugCandidate();
    return channel != nullptr && channel->IsDebugChannel();
}

void CResampMultiGroup::ToggleDebug() {
    std::lock_guard<std::mutex> guard(m_jobsLock);
    CResampChannel* target = FirstDebugCandidate();
    // Read before the loop clears the flags, as afterwards the answer would always be to switch
    // on. Clearing all channels first leaves at most one marked, even if the candidate has changed
    // since the last toggle.
    bool const on = target != nullptr && !target->IsDebugChannel();
    for (auto const& job : m_jobs)
        for (auto const& channel : job->Channels())
            channel->SelectForDebug(false);
    if (target != nullptr)
        target->SelectForDebug(on);
}

int CResampMultiGroup::BuildContextMenu(CMenu* menu) {
    varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows();
    if (CurrentUserLevel() < 2 || windows == nullptr || menu == nullptr)
        return 0;
    unsigned const base = windows->MenuBase(menu);
    // The offsets 1 and 2 from the menu base are the entry numbers ProcessContextMenu tests for,
    // so both places must change together.
    windows->InsertMenuEntry(menu, 0, base + 1, VarnockLoadString(varnock_text::ResamplingDetails), false);
    windows->InsertMenuEntry(menu, -1, base + 2, VarnockLoadString(varnock_text::Debug), DebugChecked());
    return 1;
}

void CResampMultiGroup::ProcessContextMenu(int entry) {
    if (entry == 2)
        ToggleDebug();
    else if (entry == 1)
        ReportDetails();
}

int CResampMultiGroup::ReportDetails() const {
    auto out = [](CString const& text) { PrWin::Output(text.GetString(), PrWin::CatDebugging, PrWin::StyleStandard); };
    CQtParamInstance params(nullptr);
    CString line;
    line.Format(L"Number of processors on this computer: %d\n", static_cast<int>(std::thread::hardware_concurrency()));
    out(line);
    line.Format(L"\n%s %s\n", UserIfName().GetString(), VarnockLoadString(varnock_text::ResamplingDetails).GetString());
    out(line);
    int count = 0;
    // Held to the end of the report, so the job list and its parameters cannot change between two
    // lines.
    std::lock_guard<std::mutex> guard(m_jobsLock);
    for (auto const& job : m_jobs) {
        SResampJobParams const& p = job->Params();
        QVResampling const& d = p.Definition;
        line.Format(L"%s [%d] in %s [%d]\n", params.ResamplingJobName(job->Id()), job->Id(),
                    p.Mode == -1 ? L"" : params.ModeName(p.Mode), p.Mode);
        out(line);
        if (!job->IsActive()) {
            out(L"\tcurrently not in use.\n");
            continue;
        }
        if (!p.Valid) {
            out(L"\tno valid parameters.\n");
            continue;
        }
        if (p.Mode == -1) {
            out(L"\tmode is Nil.\n");
            continue;
        }
        if (p.IsSpeedSynchronous()) {
            CString kind = L"Synch resampling";
            if (p.IsAngular())
                kind += L" 360\u00b0";
            if (p.IsZeroDegreeSync())
                kind += L" \u21920\u00b0";
            line.Format(L"\t%s %s [%d] %s [%d] ratio %5.2f ref. %s [%d]\n", kind.GetString(),
                        params.ChannelName(d.ChannelId), d.ChannelId, params.LocationName(d.RotorId), d.RotorId,
                        static_cast<double>(p.RotorRatio), params.ApplicationSignalName(p.SpeedSourceId),
                        p.SpeedSourceId);
        } else {
            line.Format(L"\tFixFs resampling %s [%d] %5.3f kHz\n", params.ChannelName(d.ChannelId), d.ChannelId,
                        static_cast<double>(d.FixFs));
        }
        out(line);
        // Reached only by jobs that are active, valid and in a mode. The others get a line with
        // the reason but do not count in the total, which is also the return value.
        ++count;
        int number = 0;
        for (auto const& channel : job->Channels()) {
            ++number;
            if (!channel->IsActive()) {
                line.Format(L"\tChannel %d: inactive\n", number);
            } else {
                // A channel without its own wire is listed with the common output; if there is
                // none either, the name stays empty.
                CtOutputWire const* wire = channel->OwnWire() != nullptr ? channel->OwnWire() : m_mux;
                line.Format(L"\tChannel %d on %s [%d] --> %s\n", number,
                            params.ApplicationSignalName(channel->AppSignal()), channel->AppSignal(),
                            wire != nullptr ? wire->Name().GetString() : L"");
            }
            out(line);
        }
    }
    line.Format(L"%s: %d resampling jobs in Output Window / Debug.\n", UserIfName().GetString(), count);
    out(line);
    return count;
}
