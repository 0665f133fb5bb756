/*
 * Runs the ratio check on the worker. OnTrainData takes over new dialog settings first;
 * thread-synch trains then bring the state changes that start, end or drop a check, and the trains
 * between them bring the pulse lists whose mean speeds are accumulated block by block. Finish
 * fills the scalar result and sends it. Report copies the running values into a locked Progress,
 * which LastProgress hands to other threads and the text functions turn into display strings.
 */
#include "speed-and-resampling/speed-checks/UebersetzungsPruefer.h"

#include "module-framework/ModuleMaker.h"

#include "Runcible/SystemControlState.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CUebersetzungsPruefer, CProcModuleBase)

namespace {

CModuleRegister g_uebersetzungsPruefer(RUNTIME_CLASS(CUebersetzungsPruefer), L"CUebersetzungsPruefer");

std::atomic<varnock::RatioCheckWindows*>& RatioCheckWindowsSlot() {
    static std::atomic<varnock::RatioCheckWindows*> windows{nullptr};
    return windows;
}

}  // namespace

namespace varnock {

void RegisterRatioCheckWindows(RatioCheckWindows* windows) { RatioCheckWindowsSlot().store(windows); }
RatioCheckWindows* GetRatioCheckWindows() { return RatioCheckWindowsSlot().load(); }

}  // namespace varnock

CUebersetzungsPruefer::CUebersetzungsPruefer() : CProcModuleBase(0) {
    own_dialog = true;
    m_resultTrain.couple(m_result);
}

CUebersetzungsPruefer::~CUebersetzungsPruefer() {
    if (varnock::RatioCheckWindows* windows = varnock::GetRatioCheckWindows())
        windows->Forget(*this);
}

void CUebersetzungsPruefer::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    scs_client.Register(CRatioTestMachine::RatioTestMachine());
}

void CUebersetzungsPruefer::OnPopupDialog() {
    if (varnock::RatioCheckWindows* windows = varnock::GetRatioCheckWindows())
        windows->Show(*this);
}

void CUebersetzungsPruefer::LookupParams(int mode) {
    CProcModuleBase::LookupParams(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    RatioCheckSettings s = m_dialog.Get();
    CString const sources = Name() + L"-Quellen";
    CString const key = Name() + L"-Clavis";
    // The position in this array is the index under which the value is stored, so reordering it
    // would load existing settings into the wrong fields.
    int* fields[4] = {&s.source1, &s.source2, &s.rotor1, &s.rotor2};
    for (unsigned i = 0; i < 4; ++i)
        sea->LookupInt(mode, sources.GetString(), *fields[i], i);
    for (unsigned i = 0; i < 5; ++i)
        sea->LookupInt(mode, key.GetString(), s.key[i], i);
    if (mode == lookup::read)
        m_dialog.Force(s);
    else
        m_dialog.Store(s);
}

RatioCheckSettings CUebersetzungsPruefer::Settings() const { return m_dialog.Get(); }

void CUebersetzungsPruefer::ApplySettings(RatioCheckSettings const& settings) { m_dialog.Force(settings); }

CUebersetzungsPruefer::Progress CUebersetzungsPruefer::LastProgress() const {
    std::lock_guard<std::mutex> guard(m_progressLock);
    return m_progress;
}

// Needs m_settings to be current, so OnTrainData calls it right after taking over new ones. A mode
// of zero or less leaves the previous tables in place.
void CUebersetzungsPruefer::ReadTables(int mode) {
    if (mode <= 0)
        return;
    m_ratio1 = param_instance.RotorFrequencyRelativeToSpeedSourceRotor(mode, m_settings.rotor1);
    m_ratio2 = param_instance.RotorFrequencyRelativeToSpeedSourceRotor(mode, m_settings.rotor2);
    // Both ratios fall back to 1 together: the expected value is their quotient, and a single zero
    // would make it 0 or a division by zero.
    if (m_ratio1 == 0.0f || m_ratio2 == 0.0f)
        m_ratio1 = m_ratio2 = 1.0f;
    m_key =
        CClavis(mode, m_settings.key[0], m_settings.key[1], m_settings.key[2], m_settings.key[3], m_settings.key[4]);
    m_result.clavis().element(0, mode);
    for (unsigned i = 0; i < 5; ++i)
        m_result.clavis().element(i + 1, m_settings.key[i]);
    m_result.set_point().clear();
    m_result.set_point().def(0, m_settings.source1);
}

void CUebersetzungsPruefer::Report(int flag) {
    {
        std::lock_guard<std::mutex> guard(m_progressLock);
        m_progress.flag = flag;
        m_progress.seconds = m_time;
        m_progress.measured = m_measured;
        m_progress.smallest = m_smallest;
        m_progress.ratio1 = m_ratio1;
        m_progress.ratio2 = m_ratio2;
        m_progress.aborted = m_aborted;
    }
    // The lock is already released here: a sink or window that calls LastProgress at once would
    // otherwise block on the same non-recursive mutex.
    if (m_progressSink)
        m_progressSink();
    if (varnock::RatioCheckWindows* windows = varnock::GetRatioCheckWindows())
        windows->Progress(*this);
}

void CUebersetzungsPruefer::Start() {
    m_running = true;
    m_aborted = false;
    m_time = 0.0f;
    m_blocks = 1;
    m_nextReport = 0.5f;
    if (IsRatio())
        m_measured = 0.0f;
    else
        m_smallest = 0.0f;
    Report(0);
}

void CUebersetzungsPruefer::Finish(bool sendResult) {
    m_running = false;
    if (IsRatio()) {
        // ReadTables keeps m_ratio1 off zero. An expected ratio of 2.0 and a mean of 2.1 give 0.1
        // / 2.0 * 100 = 5 percent.
        float const r = std::abs(m_ratio2 / m_ratio1);
        m_result.value() = std::abs(m_measured - r) / r * 100.0f;
    } else if (IsDifferential()) {
        m_result.value() = m_smallest;
    }
    m_result.set_point()[0] = m_measured;
    if (sendResult)
        SendOutputData(m_resultTrain);
    Report(1);
}

void CUebersetzungsPruefer::OnTrainData(CTrain const& train) {
    if (m_dialog.TakeIfChanged(m_settings))
        ReadTables(mode);
    bool const configured = m_settings.source1 != -1 && m_settings.source2 != -1;
    CTrain::SWagon const* cursor = train.begin();
    // A synch train is passed on after its state has been handled, so a result from Finish goes
    // out ahead of it. Pulse trains end here.
    if (train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor) != train.end()) {
        // State changes travel on also without sources, so the modules behind see them.
        if (configured) {
            CSCSClient::result_t const state = scs_client.State(CRatioTestMachine::RatioTestMachine());
            if (state.valid && state.changed) {
                // State 1 starts a ratio test and 2 a differential test, each only when the key
                // selects that instrument; 3 ends a running check with a result and 4 drops it
                // without one.
                if ((state.state == 1 && IsRatio()) || (state.state == 2 && IsDifferential()))
                    Start();
                else if (state.state == 4)
                    m_running = false;
                else if (state.state == 3 && m_running)
                    Finish(true);
            }
            if (measure_stopped && m_running)
                Finish(true);
        }
        SendOutputData(train);
        return;
    }
    if (!configured || !m_running)
        return;
    CDzPulsListe const* list1 = nullptr;
    CDzPulsListe const* list2 = nullptr;
    for (CTrain::SWagon const& wagon : train) {
        if (wagon.id != MarshalingYard::ID<CDzPulsListe>::id())
            continue;
        CDzPulsListe const* list = wagon.object != nullptr ? dynamic_cast<CDzPulsListe const*>(wagon.object)
                                                           : CWagonBuffer<CDzPulsListe>::Get(&wagon, m_listScratch);
        if (list == nullptr)
            continue;
        if (list->SignalId() == m_settings.source1)
            list1 = list;
        if (list->SignalId() == m_settings.source2)
            list2 = list;
    }
    if (list1 == nullptr || list2 == nullptr)
        return;
    float const s1 = list1->AverSpeed();
    float const s2 = list2->AverSpeed();
    float const blockTime = list1->BlockTime();
    // A speed that is no number is skipped like a slow one: it would stay in the mean for good.
    auto const usable = [](float s) { return s >= 0.2f && std::isfinite(s); };
    // Below this line both speeds are at least 0.2, which keeps s2 / s1 defined. A skipped block
    // is neither counted nor timed, and the jump test goes on comparing with the last usable
    // speeds.
    if (!usable(s1) || !usable(s2))
        return;
    // The first block has no predecessor in this check: m_last1 and m_last2 still hold zero or
    // values from an earlier one.
    if (m_blocks > 1 && (std::abs(m_last1 - s1) > 100.0f || std::abs(m_last2 - s2) > 100.0f)) {
        PrWin::Output(PrWin::CatInternal, L"Ratio-Test wegen Kupplungsrutscher abgebrochen.\n");
        PrWin::Output(PrWin::CatInternal, L"DZ1: %5.1f --> %5.1f   /   DZ2: %5.1f --> %5.1f\n",
                      static_cast<double>(m_last1), static_cast<double>(s1), static_cast<double>(m_last2),
                      static_cast<double>(s2));
        // A slipping clutch leaves no valid value: the check ends without a result.
        m_aborted = true;
        // m_aborted must be set before this call, because Finish reports and Report copies the
        // flag.
        Finish(false);
        return;
    }
    m_last1 = s1;
    m_last2 = s2;
    auto const n = static_cast<float>(m_blocks);
    if (IsRatio()) {
        // Running mean without a stored sum: ratios of 2.0 and then 2.2 give (1 * 2.0 + 2.2) / 2 =
        // 2.1. Start sets m_blocks to 1, so the old value drops out in the first block.
        m_measured = ((n - 1.0f) * m_measured + s2 / s1) / n;
    } else if (IsDifferential()) {
        float const d = std::abs(s1 - s2);
        // The first block seeds the minimum, since the 0 set by Start would win against every
        // difference. Differences of 3, 1.5 and 2 leave 1.5.
        m_smallest = m_blocks == 1 ? d : std::min(m_smallest, d);
        m_measured = s1;
    }
    ++m_blocks;
    m_time += blockTime;
    // The half second is counted in signal time, not clock time: blocks of 0.2 s bring a report
    // with the third, at 0.5 - 0.6 = -0.1.
    m_nextReport -= blockTime;
    if (m_nextReport <= 0.0f) {
        m_nextReport = 0.5f;
        Report(0);
    }
}

CString CUebersetzungsPruefer::TargetText(RatioCheckSettings const& settings, Progress const& progress) {
    CString text;
    if (settings.Instrument() == kRatioTest)
        text.Format(L"%6.3f", static_cast<double>(progress.ratio2 / progress.ratio1));
    else if (settings.Instrument() == kDifferentialTest)
        text = L"> 0";
    return text;
}

CString CUebersetzungsPruefer::MeasuredText(RatioCheckSettings const& settings, Progress const& progress) {
    CString text;
    if (progress.flag != 1)
        return text;
    if (settings.Instrument() == kRatioTest)
        text.Format(L"%6.3f", static_cast<double>(progress.measured));
    else if (settings.Instrument() == kDifferentialTest)
        text.Format(L"%6.3f", static_cast<double>(progress.smallest));
    else
        text = L"?";
    return text;
}

CString CUebersetzungsPruefer::DeviationText(RatioCheckSettings const& settings, Progress const& progress) {
    CString text;
    if (progress.flag != 1)
        return text;
    if (settings.Instrument() == kRatioTest) {
        float const r = progress.ratio2 / progress.ratio1;
        text.Format(L"%3.1f %%", static_cast<double>(std::abs(progress.measured - r) * 100.0f / r));
    } else if (settings.Instrument() == kDifferentialTest) {
        text.Format(L"%6.3f", static_cast<double>(progress.smallest));
    } else {
        text = L"?";
    }
    return text;
}
