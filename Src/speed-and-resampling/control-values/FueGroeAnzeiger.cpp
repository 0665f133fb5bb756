/*
 * Feeds a gauge display with the current value of one control-value signal. OnTrainData looks for
 * that signal in each train and hands its value, at a limited rate, through a packet to
 * PaketFuerMainThread, which updates the registered windows. The display is reached only through
 * the GaugeWindows pointer, so with none registered the module keeps working without it.
 * Dispatcher commands drive the rest: they re-query settings, save or restore the window state,
 * and invalidate the value when the candidate goes. The source id and the reread flag are atomics
 * shared between the settings path and the train path.
 */
#include "speed-and-resampling/control-values/FueGroeAnzeiger.h"

#include "speed-and-resampling/triggers/TrainBlock.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CFueGroeAnzeiger, CProcModuleBase)

namespace {

CModuleRegister g_fueGroeAnzeiger(RUNTIME_CLASS(CFueGroeAnzeiger), L"CFueGroeAnzeiger");

// The slot is a function-local static, so it can be used whatever order static initialisers run
// in. It holds a plain pointer and owns nothing.
std::atomic<varnock::GaugeWindows*>& GaugeWindowsSlot() {
    static std::atomic<varnock::GaugeWindows*> windows{nullptr};
    return windows;
}

}  // namespace

namespace varnock {

void RegisterGaugeWindows(GaugeWindows* windows) { GaugeWindowsSlot().store(windows); }
GaugeWindows* GetGaugeWindows() { return GaugeWindowsSlot().load(); }

}  // namespace varnock

CFueGroeAnzeiger::CFueGroeAnzeiger() : CProcModuleBase(0) { own_dialog = true; }

// The windows are called with references to this module, so they are told here, before it is gone.
CFueGroeAnzeiger::~CFueGroeAnzeiger() {
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        windows->Forget(*this);
}

// Without a dispatcher no command reaches the module, and Request fails as well. Removing a
// candidate and aborting the run share one handler, because both end the validity of the shown
// value.
void CFueGroeAnzeiger::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher()) {
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CFueGroeAnzeiger::OnInsert), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcSetNormalMode, this, AsCommandHandler(&CFueGroeAnzeiger::OnNormalMode), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcRemoveCandidate, this, AsCommandHandler(&CFueGroeAnzeiger::OnRemove), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcAbortTestRun, this, AsCommandHandler(&CFueGroeAnzeiger::OnRemove), UserIfName(),
                              nullptr);
        dispatcher->AddClient(mcPreferencesChanging, this, AsCommandHandler(&CFueGroeAnzeiger::OnPreferences),
                              UserIfName(), nullptr);
    }
}

void CFueGroeAnzeiger::OnPopupDialog() {
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        windows->Show(*this);
}

void CFueGroeAnzeiger::OnDialogNotify(CDialog*, int) { ApplyRequest(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, 0); }

long CFueGroeAnzeiger::OnSpecialCreate() {
    long const result = CProcModuleBase::OnSpecialCreate();
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows()) {
        windows->Signal(*this, m_source.load());
        // The signal is handed over first, then the saved window state is applied under this
        // module's name.
        varnock::StartGaugeState(windows->State(*this), Name(), kOpenSuffix);
    }
    return result;
}

long CFueGroeAnzeiger::OnSpecialPostCreate() {
    long const result = CProcModuleBase::OnSpecialPostCreate();
    ApplyRequest(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, 0);
    return result;
}

long CFueGroeAnzeiger::OnSpecialFileSave() {
    long const result = CProcModuleBase::OnSpecialFileSave();
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        varnock::SaveGaugeState(windows->State(*this), Name(), kOpenSuffix);
    return result;
}

long CFueGroeAnzeiger::OnSpecialShutdown() {
    long const result = CProcModuleBase::OnSpecialShutdown();
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        varnock::SaveGaugeStateAtShutdown(windows->State(*this), Name(), kOpenSuffix);
    return result;
}

// Number 0 saves the window state and 1 restores it; other numbers do nothing.
long CFueGroeAnzeiger::OnPreferences(unsigned long number, void const*, wchar_t const*, void const*) {
    varnock::GaugeWindows* windows = varnock::GetGaugeWindows();
    if (windows == nullptr)
        return 0;
    if (number == 0)
        varnock::SaveGaugeState(windows->State(*this), Name(), kOpenSuffix);
    else if (number == 1)
        varnock::RestoreGaugeState(windows->State(*this), Name(), kOpenSuffix);
    return 0;
}

void CFueGroeAnzeiger::OpenSettingsDialog() {
    FueGroeAnzeigeInfo info;
    // A client that answers the command replaces the module's own options dialog, so the user
    // level is checked only when nobody answered.
    if (Request(FueGroeAnzeigeInfo::Cd_CallSettingsDlgCallback, 0, info))
        return;
    if (CurrentUserLevel() < 1)
        return;
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        windows->ShowOptions(*this);
}

void CFueGroeAnzeiger::LookupParams(int mode) {
    CProcModuleBase::LookupParams(mode);
    if (CResourceSea* sea = CSeaBase::ApplicationSea()) {
        // LookupInt takes an int by reference, which an atomic cannot supply, hence the local
        // copy. Storing directly bypasses SetSource, so the windows learn of this id from
        // OnSpecialCreate or OnInsert.
        int source = m_source.load();
        sea->LookupInt(mode, CString(Name() + L"-Quelle").GetString(), source, 0);
        m_source.store(source);
    }
}

// The id is stored before the flag: a train that sees m_reread set therefore also sees the new
// source. An unchanged id returns early and causes no table reread.
void CFueGroeAnzeiger::SetSource(int id) {
    if (id == m_source.load())
        return;
    m_source.store(id);
    m_reread.store(true);
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        windows->Signal(*this, id);
}

// Sends the current source id along under this module's name, and the client answers by filling
// info. False means there is no dispatcher or the command returned 0; info then holds no answer to
// use.
bool CFueGroeAnzeiger::Request(wchar_t const* command, unsigned long number, FueGroeAnzeigeInfo& info) {
    CCommandDispatcher* dispatcher = CommandDispatcher();
    if (dispatcher == nullptr)
        return false;
    info.id = m_source.load();
    return dispatcher->ProcessCommand(command, number, &info, Name().GetString()) != 0;
}

void CFueGroeAnzeiger::ApplyRequest(wchar_t const* command, unsigned long number) {
    FueGroeAnzeigeInfo info;
    if (!Request(command, number, info))
        return;
    // The answered id counts only when bit 0 of flags1 is set; otherwise the present source stays.
    if ((info.flags1 & 1u) != 0 && info.id != m_source.load())
        SetSource(info.id);
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        windows->Settings(*this, info);
}

long CFueGroeAnzeiger::OnInsert(unsigned long, void const*, wchar_t const*, void const*) {
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows()) {
        windows->Signal(*this, m_source.load());
        CResourceSea* messages = CSeaBase::MessagesSea();
        windows->Playback(*this, messages != nullptr && messages->LookupGetBool(wpWavPlaybackRunning, 0, false));
    }
    ApplyRequest(FueGroeAnzeigeInfo::Cd_QuerySettingsCallback, 0);
    return 0;
}

long CFueGroeAnzeiger::OnNormalMode(unsigned long mode, void const*, wchar_t const*, void const*) {
    // Negative modes arrive as large unsigned numbers, so the cast is what filters them out: -1
    // triggers no query.
    if (static_cast<long>(mode) >= 0)
        ApplyRequest(FueGroeAnzeigeInfo::Cd_QueryModeSettingsCallback, mode);
    return 0;
}

long CFueGroeAnzeiger::OnRemove(unsigned long, void const*, wchar_t const*, void const*) {
    // The invalid value goes out at once, past the rate limit. Refilling the countdown then holds
    // back the next valid value for an interval of stream time.
    Send(0.0f, false);
    m_countdown = kUpdateInterval;
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        windows->Playback(*this, false);
    return 0;
}

// Float 0 carries the value and int 0 its validity; PaketFuerMainThread reads the same two
// positions, so both must change together.
void CFueGroeAnzeiger::Send(float value, bool valid) {
    CSimpleParameterPacket values(m_packet, 1, 1, 0);
    values.SetFloat(0, value);
    values.SetInt(0, valid ? 1 : 0);
    SendeDatenAnMainThread(m_packet);
}

void CFueGroeAnzeiger::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    m_shown = packet.FValue(0);
    m_shownValid = packet.IValue(0) != 0;
    ++m_updates;
    if (varnock::GaugeWindows* windows = varnock::GetGaugeWindows())
        windows->Value(*this, m_shown, m_shownValid);
}

void CFueGroeAnzeiger::OnTrainData(CTrain const& train) {
    // The exchange clears the flag in the same step, so a change made during the reread is picked
    // up by the next train. A zero countdown lets the new source show with its first value.
    if (m_reread.exchange(false)) {
        ReadTables(mode);
        m_countdown = 0.0f;
    }
    int const source = m_source.load();
    // -1 stands for no source selected.
    if (source == -1)
        return;
    // The block's layout, from a float signal or the acquisition's raw cells.
    varnock::BlockHeader block;
    // The duration is recomputed only when the block id changes, for example 2048 frames at
    // 1/48000 s give about 0.043 s.
    if (varnock::ReadBlockHeader(train, block) && block.id != m_lastSignal) {
        m_lastSignal = block.id;
        m_blockDuration = static_cast<float>(block.frames) * block.delta;
    }
    CTrain::SWagon const* cursor = train.begin();
    // A train carrying a synch key delivers no value, though its block layout has already been
    // taken over.
    if (train.find_id(MarshalingYard::ID<CThreadSynch::Key>::id(), cursor) != train.end())
        return;
    bool found = false;
    float value = 0.0f;
    for (CTrain::SWagon const& wagon : train)
        if (wagon.id == MarshalingYard::ID<CDzPulsListe>::id())
            if (CDzPulsListe const* list = CWagonBuffer<CDzPulsListe>::Get(&wagon, m_listScratch);
                list != nullptr && list->SignalId() == source) {
                value = list->AverSpeed();
                found = true;
                break;
            }
    // A pulse list of the source takes precedence; hop lists are searched only if there is none.
    if (!found)
        for (CTrain::SWagon const& wagon : train)
            if (wagon.id == MarshalingYard::ID<CFueGroeHopListe>::id())
                if (CFueGroeHopListe const* list = CWagonBuffer<CFueGroeHopListe>::Get(&wagon, m_hopScratch);
                    list != nullptr && list->SignalId() == source) {
                    value = list->LastValue();
                    found = true;
                    break;
                }
    if (!found)
        return;
    // Time is counted in stream time, and only over blocks that hold a value. The block that uses
    // up the countdown does not send; the next one does. With an interval of 0.1 s and blocks of
    // 0.043 s, three blocks are skipped and every fourth is sent.
    if (m_countdown <= 0.0f) {
        Send(value, true);
        m_countdown = kUpdateInterval;
    } else {
        m_countdown -= m_blockDuration;
    }
}
