#include "can-modules/engine/CanObdSources.h"

#include "can-modules/KorvidWindows.h"

#include "acquisition-box/GridParameter.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"

#include <climits>
#include <exception>

namespace korvid {

namespace {

// A component's state is kept under its instance name: one per source, so two sources of a
// kind do not share one state.
CString InstanceName(wchar_t const* kind, CString const& source) {
    CString name;
    name.Format(L"%s-%s", kind, source.GetString());
    return name;
}

void ReportRefusal(wchar_t const* what, CString const& name, std::exception const& error) {
    PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s of '%s' could not be made: %s\n", what,
                  name.GetString(), platform::Utf8ToWide(error.what()).c_str());
}

}  // namespace

SimulatorHolder::SimulatorHolder(CString name, ZorCanDriverKvaser::CanControl* control)
    : m_name(std::move(name)), m_control(control) {}

bool SimulatorHolder::make() {
    if (m_simulator)
        return true;
    try {
        m_simulator = std::make_unique<Cormant::COBDVehicleSimulator>(m_name, m_control);
    } catch (std::exception const& error) {
        ReportRefusal(L"CCanVehicleSender: the vehicle simulator", m_name, error);
        return false;
    }
    return true;
}

void SimulatorHolder::activate(bool active) {
    if (m_simulator)
        m_simulator->Activate(active);
}

SequencerHolder::SequencerHolder(CString name, ZorCanDriverKvaser::CanControl* control)
    : m_name(std::move(name)), m_control(control) {}

bool SequencerHolder::make() {
    if (m_sequencer)
        return true;
    try {
        m_sequencer = std::make_unique<Cormant::CCanSequencer>(m_name, m_control);
    } catch (std::exception const& error) {
        ReportRefusal(L"CCanObdProbe: the sequencer", m_name, error);
        return false;
    }
    if (m_storedTimer >= 0)
        m_sequencer->SetTimer(m_storedTimer);
    return true;
}

void SequencerHolder::change_settings() {
    if (m_sequencer)
        m_sequencer->ChangeSettings();
}

void SequencerHolder::start_action() {
    if (m_sequencer)
        m_sequencer->StartAction();
}

void SequencerHolder::start_timer() {
    if (m_sequencer)
        m_sequencer->StartTimer();
}

void SequencerHolder::stop_timer() {
    if (m_sequencer)
        m_sequencer->StopTimer();
}

void SequencerHolder::shut_down() {
    if (m_sequencer)
        m_sequencer->ShutDown();
}

bool SequencerHolder::timer_enabled() const { return m_sequencer && m_sequencer->IsTimerEnabled(); }

}  // namespace korvid

// ---- CCanVehicleSender ----

CCanVehicleSender::CCanVehicleSender(CSlowAsyncSourcePlugin* module, int type, CString const& name, int channel,
                                     int bitrate)
    : CCanSource(module, type, name, channel, false, bitrate, -1000, -1001),
      m_holder(korvid::InstanceName(L"OBDVehicle", name), &m_control) {}

CCanVehicleSender::~CCanVehicleSender() {
    // The simulator takes its read-back off the channel's worker before it goes.
    m_holder.release();
    Shutdown();
}

bool CCanVehicleSender::start() {
    bool const answer = CCanSource::start();
    if (m_holder.make())
        m_holder.activate(true);
    return answer;
}

bool CCanVehicleSender::stop() {
    bool const answer = CCanSource::stop();
    m_holder.activate(false);
    return answer;
}

bool CCanVehicleSender::collect() {
    prepared().clear();
    discard_received();
    return true;
}

// ---- CCanObdProbe ----

CCanObdProbe::CCanObdProbe(CSlowAsyncSourcePlugin* module, int type, CString const& name, int channel, int bitrate)
    : CCanSource(module, type, name, channel, false, bitrate, -1000, -1001),
      m_holder(korvid::InstanceName(L"OBDTester", name), &m_control) {
    ASSERT(type == 2);
    read_settings();
    m_monitor = m_control.AddCanReadMonitor([this](CanMessage const& frame) { return store(frame); });
    m_dialog = m_settings;
    m_holder.set_stored_timer(m_settings.timerResolution);
}

CCanObdProbe::~CCanObdProbe() {
    m_holder.shut_down();
    save_settings();
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->ForgetSequencer(*this);
    if (m_monitor != 0)
        m_control.RemoveCanReadMonitor(m_monitor);
    m_holder.release();
    Shutdown();
}

void CCanObdProbe::read_settings() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CResourceEntry* entry = sea->FindEntry(name());
    if (entry == nullptr)
        return;
    korvid::SequencerFields read = m_settings;
    CString bad;
    for (unsigned i = 0; i < 3 && i < entry->NValues() && bad.IsEmpty(); ++i) {
        wchar_t const* value = entry->EintragText(i);
        CString const text = value != nullptr ? value : L"";
        long long v = 0;
        bool ok = fenwick::ParseWholeNumber(text, v);
        if (i == 0) {
            // A period below 1 ms would make a timer without pause.
            ok = ok && v >= 1 && v <= INT_MAX;
            if (ok)
                read.timerResolution = static_cast<int>(v);
            else
                bad.Format(L"timer resolution '%s'", text.GetString());
        } else {
            ok = ok && (v == 0 || v == 1);
            if (ok)
                (i == 1 ? read.active : read.executeAtStart) = v != 0;
            else
                bad.Format(L"%s '%s'", i == 1 ? L"active flag" : L"execute-at-start flag", text.GetString());
        }
    }
    if (!bad.IsEmpty()) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CCanObdProbe: the entry '%s' has an invalid %s; the sequencer source keeps its defaults.\n",
                      name().GetString(), bad.GetString());
        return;
    }
    m_settings = read;
}

void CCanObdProbe::save_settings() const {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    sea->LookupSetInt(name(), m_settings.timerResolution, 0);
    sea->LookupSetBool(name(), m_settings.active, 1);
    sea->LookupSetBool(name(), m_settings.executeAtStart, 2);
}

void CCanObdProbe::renamed() { save_settings(); }

bool CCanObdProbe::start() {
    bool const answer = CCanSource::start();
    if (m_holder.make()) {
        if (m_settings.executeAtStart)
            start_action();
        set_active(m_settings.active);
    }
    return answer;
}

bool CCanObdProbe::stop() {
    bool const answer = CCanSource::stop();
    m_holder.stop_timer();
    return answer;
}

void CCanObdProbe::open_settings() {
    if (korvid::KorvidWindows* windows = korvid::GetKorvidWindows())
        windows->OpenSequencerDialog(*this);
    else
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"The settings of '%s' need the window library of Korvid.\n", name().GetString());
}

void CCanObdProbe::start_action() { m_holder.start_action(); }

void CCanObdProbe::change_settings() { m_holder.change_settings(); }

void CCanObdProbe::set_active(bool active) {
    m_settings.active = active;
    if (active)
        m_holder.start_timer();
    else
        m_holder.stop_timer();
}

bool CCanObdProbe::apply_dialog(korvid::SequencerFields const& fields) {
    if (fields.timerResolution < 1) {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                      L"CCanObdProbe: '%s': a timer resolution of %d ms is refused (at least 1 ms); nothing was "
                      L"applied.\n",
                      name().GetString(), fields.timerResolution);
        return false;
    }
    // A running sequencer keeps the period it was made with.
    m_settings.timerResolution = fields.timerResolution;
    set_active(fields.active);
    m_settings.executeAtStart = fields.executeAtStart;
    m_dialog = m_settings;
    save_settings();
    return true;
}
