/*
 * Filters the rectified input during a gear shift and keeps level, maximum and time of the maximum
 * for each result entry of the target gear, while feeding a live meter. SGW clears the gear's
 * entries and requests a set-up, the next usable block carries it out and is filtered like those
 * after it, and EGW sends a closing packet on which the main thread reads the entries and sends
 * the scalars. Entries, key and dialog values share one mutex, which the dialog reaches by
 * pointer. It is not recursive, so code holding it must not call a method that locks it.
 */
#include "evaluation-modules/ShiftNoiseDetector.h"

#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"

#include "Runcible/SystemControlState.h"

#include <bit>
#include <climits>
#include <cmath>

IMPLEMENT_DYNCREATE(CSchaltgerauschErfasser2, CProcModuleBase)

namespace {

// The same instrument as CSchaltgeraeuschMessung::kInstrument.
int const kInstrument = 5002;
// Seconds of signal between two live packets.
float const kMeterInterval = 0.05f;

}  // namespace

CSchaltgerauschErfasser2Dlg::~CSchaltgerauschErfasser2Dlg() {
    // The windows object is told first, so that it does not go on using a destroyed dialog.
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ForgetDialog(this);
}

CSchaltgerauschErfasser2Dlg::Settings CSchaltgerauschErfasser2Dlg::CurrentSettings() const {
    // Stays empty while no module has lent its mutex; the values are then read without locking.
    std::unique_lock<std::mutex> lock;
    if (m_lock != nullptr)
        lock = std::unique_lock<std::mutex>(*m_lock);
    return {source, milliseconds, key};
}

void CSchaltgerauschErfasser2Dlg::Show() {
    open = true;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->ShowShiftNoiseDetectorDialog(*this);
}

void CSchaltgerauschErfasser2Dlg::SelectSource(int newSource, CClavis const& shownKey) {
    std::unique_lock<std::mutex> lock;
    if (m_lock != nullptr)
        lock = std::unique_lock<std::mutex>(*m_lock);
    source = newSource;
    key = shownKey;
    // The sensor part of the key follows the chosen source, whatever the shown key held.
    key.Sensor(newSource);
}

void CSchaltgerauschErfasser2Dlg::Apply(int newSource, float newMilliseconds, CClavis const& newKey) {
    if (m_module != nullptr) {
        // Called without the lock, because TakeDialog takes the same mutex itself. The module then
        // writes the dialog's fields and requests a set-up; without a module they are simply set
        // below.
        m_module->TakeDialog(newSource, newMilliseconds, newKey);
        return;
    }
    source = newSource;
    milliseconds = newMilliseconds;
    key = newKey;
}

void CSchaltgerauschErfasser2Dlg::RefreshOnInsert() { Tell(ostrel::DetectorUpdate::Insert); }

void CSchaltgerauschErfasser2Dlg::Live(float level, float maximum, float elapsed) {
    value = level;
    result = maximum;
    // True while live values arrive; Final clears it, leaving only the result.
    hasValue = true;
    // Elapsed seconds are shown as whole milliseconds, cut off and not rounded: 0.25 gives 250 ms.
    timeText.Format(L"%d ms", static_cast<int>(1000.0f * elapsed));
    Tell(ostrel::DetectorUpdate::Live);
}

void CSchaltgerauschErfasser2Dlg::Final(float maximum, float time, CClavis const& moduleKey) {
    result = maximum;
    hasValue = false;
    timeText.Format(L"%5.2f s", time);
    {
        // Only the key needs the lock here, since the worker reads it in FromDialog. The block
        // ends before Tell, so a window that asks for CurrentSettings during its refresh does not
        // wait for itself.
        std::unique_lock<std::mutex> lock;
        if (m_lock != nullptr)
            lock = std::unique_lock<std::mutex>(*m_lock);
        key = moduleKey;
    }
    Tell(ostrel::DetectorUpdate::Result);
}

void CSchaltgerauschErfasser2Dlg::Tell(ostrel::DetectorUpdate update) {
    // A closed dialog keeps its fields up to date but causes no window work.
    if (!open)
        return;
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->RefreshShiftNoiseDetectorDialog(*this, update);
}

CSchaltgerauschErfasser2::CSchaltgerauschErfasser2() : CProcModuleBase(input_required | output_required) {
    own_dialog = true;
    m_key.Instrument(kInstrument);
    m_outputTrain.couple(m_output);
    // Lends the module's own mutex, so dialog and worker exclude each other on the dialog's
    // values.
    m_dialog.SetModule(this, &m_lock);
}

CSchaltgerauschErfasser2::~CSchaltgerauschErfasser2() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(mcInsertCandidate, this);
}

void CSchaltgerauschErfasser2::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CSchaltgerauschErfasser2::OnInsertCandidate),
                              UserIfName(), nullptr);
    m_dialog.title = UserIfName();
    ToDialog();
    scs_client.Register(CSgwEgwMachine::SgwEgwMachine());
}

// Copies the module's values into the dialog. Since FromDialog later copies the other way and
// replaces them, the dialog must hold the current values before a set-up runs.
void CSchaltgerauschErfasser2::ToDialog() {
    std::lock_guard<std::mutex> lock(m_lock);
    // What Apply handed over and no set-up took yet would be lost.
    if (m_applied)
        return;
    m_dialog.source = m_source;
    m_dialog.milliseconds = m_timeConstant * 1000.0f;
    m_dialog.key = m_key;
    m_dialog.key.Sensor(m_source);
}

// Under the lock.
void CSchaltgerauschErfasser2::FromDialog() {
    // Takes the dialog's values over into the module. Both SetUp and a settings write come here,
    // and m_applied falls so that ToDialog may write the dialog again.
    float const seconds = m_dialog.milliseconds * 0.001f;
    // A time constant that is not a number of seconds from 0 up would let the filter grow.
    if (std::isfinite(seconds) && seconds >= 0.0f) {
        m_timeConstant = seconds;
    } else {
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: time constant %g ms refused: %g s kept\n",
                      UserIfName().GetString(), m_dialog.milliseconds, m_timeConstant);
        // The dialog returns to the value in use, so the refused one is not met again at the next
        // set-up.
        m_dialog.milliseconds = m_timeConstant * 1000.0f;
    }
    m_source = m_dialog.source;
    m_key = m_dialog.key;
    m_applied = false;
}

// Only stores the values and raises two flags. m_pending makes the worker set up at its next block
// within a shift; m_applied keeps ToDialog from overwriting the values until FromDialog has taken
// them.
void CSchaltgerauschErfasser2::TakeDialog(int source, float milliseconds, CClavis const& key) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_dialog.source = source;
    m_dialog.milliseconds = milliseconds;
    m_dialog.key = key;
    m_pending = true;
    m_applied = true;
}

void CSchaltgerauschErfasser2::LookupParams(int mode) {
    CProcModuleBase::LookupParams(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    std::lock_guard<std::mutex> lock(m_lock);
    // Values applied but not yet taken by a set-up must be pulled in first, or the older ones
    // would be written.
    if (mode == lookup::write && m_pending)
        FromDialog();
    // A copy goes through the lookup, so an unusable stored number never reaches m_timeConstant.
    float seconds = m_timeConstant;
    sea->LookupInt(mode, Name() + L"-Quelle", m_source);
    sea->LookupFloat(mode, Name() + L"-Zeitkonstante", seconds);
    bool const usable = std::isfinite(seconds) && seconds >= 0.0f;
    if (usable)
        m_timeConstant = seconds;
    else if (!m_constantRefused)
        PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning, L"%s: time constant %g s refused: %g s kept\n",
                      UserIfName().GetString(), seconds, m_timeConstant);
    // Remembers the outcome, so that a run of refusals is reported once and a usable value arms
    // the message again.
    m_constantRefused = !usable;
    m_key.SeaLookup(mode, Name() + L"-Spezifikation", sea);
    m_pending = true;
}

long CSchaltgerauschErfasser2::OnSpecialCreate() {
    CProcModuleBase::OnSpecialCreate();
    ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows();
    if (windows != nullptr)
        windows->LoadShiftNoiseDetectorMeter(m_dialog, Name());
    // Whatever the module holds by now must be in the dialog before it is shown and before the
    // first set-up reads it back.
    ToDialog();
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        if (preferences->LookupGetBool(Name() + L"-DialogOffen", 0, false))
            m_dialog.Show();
    return 0;
}

long CSchaltgerauschErfasser2::OnSpecialShutdown() {
    CProcModuleBase::OnSpecialShutdown();
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(Name() + L"-DialogOffen", m_dialog.open);
    if (ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows())
        windows->SaveShiftNoiseDetectorMeter(m_dialog, Name());
    return 0;
}

void CSchaltgerauschErfasser2::OnPopupDialog() {
    ToDialog();
    m_dialog.Show();
}

long CSchaltgerauschErfasser2::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    // Built without the lock and moved in under it, so the worker waits only for the exchange.
    Entries entries;
    CClavis const key = ResultKey();
    // Entries are keyed by mode, location, sensor and parameter, in that order, so those of one
    // gear and location lie side by side and can be walked from a lower_bound.
    for (auto const& [record, value] : param_instance.IpParamAndStore())
        if (record.part[1] == key.Instrument() && record.part[2] == key.Channel())
            entries.emplace(QIdx4(record.part[0], record.part[3], record.part[5], record.part[4]), Entry());
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // Replaces the whole map, so levels and maxima of a shift in progress start again from
        // fresh entries.
        m_entries = std::move(entries);
    }
    ToDialog();
    m_dialog.RefreshOnInsert();
    return 0;
}

// Takes the first location that has the shifting flag and an even id, independent of the gear; -1
// when there is none.
int CSchaltgerauschErfasser2::ShiftingLocation() const {
    for (auto const& [key, record] : param_instance.LocationProperty())
        if ((record.LocationFlags & 0x4) != 0 && key.part[0] % 2 == 0)
            return key.part[0];
    return -1;
}

// ---- worker thread ----

void CSchaltgerauschErfasser2::OnTrainData(CTrain const& train) {
    if (ostrel::HasWagon(train, MarshalingYard::ID<CThreadSynch::Key>::id())) {
        CSCSClient::result_t const shift = scs_client.State(CSgwEgwMachine::SgwEgwMachine());
        if (shift.valid) {
            int const code = shift.state;
            if (CSgwEgwMachine::IsSGW(code)) {
                m_fromGear = CSgwEgwMachine::PhysMode1FromCode(code) & 0x7F;
                // The bits above the gear choose parameters elsewhere: the gear alone is the mode.
                m_toGear = CSgwEgwMachine::PhysMode2FromCode(code) & 0x7F;
                int const location = ShiftingLocation();
                std::lock_guard<std::mutex> lock(m_lock);
                m_key.Location(location);
                m_key.Mode(m_toGear);
                // Clears the entries of the target gear at this location only; those of other
                // gears keep their last values.
                for (auto it = m_entries.lower_bound(QIdx4(m_toGear, location, INT_MIN, INT_MIN));
                     it != m_entries.end() && it->first.part[0] == m_toGear && it->first.part[1] == location; ++it)
                    it->second = Entry();
                m_measuring = true;
                // Makes the first block of each shift run SetUp, which also picks up dialog values
                // changed since the last one.
                m_pending = true;
                m_badReported = false;
                m_shapeReported = false;
            }
            // An EGW without a preceding SGW is ignored. The flag falls before the signal is read,
            // so a block arriving with EGW is not filtered.
            if (CSgwEgwMachine::IsEGW(code) && m_measuring) {
                m_measuring = false;
                Entry source;
                bool found = false;
                CClavis key;
                {
                    std::lock_guard<std::mutex> lock(m_lock);
                    key = m_key;
                    // The display shows one entry, the one matching the key's sensor and
                    // parameter; the scalars cover the others as well.
                    auto const it = m_entries.find(QIdx4(m_toGear, key.Location(), key.Sensor(), key.Parameter()));
                    found = it != m_entries.end();
                    if (found)
                        source = it->second;
                }
                if (!found)
                    PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                                  L"%s: no result entry for gear %d, location %d, sensor %d and parameter %d: the "
                                  L"display shows 0\n",
                                  UserIfName().GetString(), m_toGear, key.Location(), key.Sensor(), key.Parameter());
                Send(0, source.y, source.maximum, source.time);
            }
        }
    }
    if (!m_measuring)
        return;
    CTypedSignal<uint32_t> const* signal = FindWagonObject(train, m_scratch);
    if (signal == nullptr)
        return;
    bool pending = false;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        pending = m_pending;
    }
    // A failed set-up has already lowered m_pending, so later blocks end at the m_ready test until
    // SGW or an Apply raises it again.
    if (pending && !SetUp(*signal))
        return;
    unsigned n = 0;
    unsigned k = 0;
    // Coefficient and block duration were computed for this length and spacing, so a block that
    // differs would falsify both level and time.
    if (!m_ready || !ostrel::MuxGeometry(*signal, n, k) || n != m_length || k != m_channels ||
        signal->description().X(0).delta() != m_delta) {
        if (!m_shapeReported)
            PrWin::Output(PrWin::CatInternal,
                          L"%s: a block unlike the first of the shift (or that its samples do not fill): block "
                          L"skipped\n",
                          UserIfName().GetString());
        m_shapeReported = true;
        return;
    }
    CDescription const& description = signal->description();
    uint32_t const* words = signal->begin();
    bool bad = false;
    // Held for the whole loop: OnInsertCandidate may replace the map on the main thread, which
    // would leave the iterator dangling.
    std::lock_guard<std::mutex> lock(m_lock);
    for (unsigned i = 0; i < k; ++i) {
        int const s = description.Y(i).AppSigId();
        // INT_MIN starts at the sensor's first parameter. Several parameters may share a sensor,
        // and each entry runs its own filter.
        for (auto it = m_entries.lower_bound(QIdx4(m_key.Mode(), m_key.Location(), s, INT_MIN));
             it != m_entries.end() && it->first.part[0] == m_key.Mode() && it->first.part[1] == m_key.Location() &&
             it->first.part[2] == s;
             ++it) {
            Entry& entry = it->second;
            entry.measured = true;
            float y = entry.y;
            // The maximum is per block, for the meter and the comparison below, while the level y
            // carries on from the previous block.
            float m = 0.0f;
            uint32_t const* word = words + i;
            for (unsigned j = 0; j < n; ++j, word += k) {
                float const x = std::bit_cast<float>(*word);
                // A sample that is not finite would hold the filter at NaN for the rest of the shift.
                if (!std::isfinite(x)) {
                    bad = true;
                    continue;
                }
                y = m_a * y + m_b * std::fabs(x);
                m = y > m ? y : m;
            }
            entry.y = y;
            if (m > entry.maximum) {
                entry.maximum = m;
                // The time is that of the block's start, as elapsed grows only afterwards. With
                // blocks of 0.01 s, a maximum in the third block is stored as 0.02 s; an equal one
                // later does not move it.
                entry.time = entry.elapsed;
            }
            entry.elapsed += m_duration;
            if (s == m_key.Sensor() && it->first.part[3] == m_key.Parameter()) {
                m_meterMaximum = std::max(m_meterMaximum, m);
                m_meterCountdown -= m_duration;
                // The countdown starts at 0, so the first block is shown at once. With blocks of
                // 0.02 s it then goes 0.03, 0.01, -0.01, and each third block sends the highest
                // level since the last packet.
                if (m_meterCountdown <= 0.0f) {
                    Send(1, m_meterMaximum, entry.maximum, entry.elapsed);
                    m_meterCountdown = kMeterInterval;
                    m_meterMaximum = 0.0f;
                }
            }
        }
    }
    if (bad && !m_badReported)
        PrWin::Output(PrWin::CatInternal, L"%s: samples that are not finite left out of the shift noise\n",
                      UserIfName().GetString());
    m_badReported = m_badReported || bad;
}

bool CSchaltgerauschErfasser2::SetUp(CTypedSignal<uint32_t> const& signal) {
    float seconds = 0.0f;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        FromDialog();
        m_pending = false;
        seconds = m_timeConstant;
        // FromDialog has just replaced the whole key, so location and gear of the running shift
        // must be put in again; the filter loop finds its entries by them.
        m_key.Location(ShiftingLocation());
        m_key.Mode(m_toGear);
    }
    m_ready = false;
    unsigned n = 0;
    unsigned k = 0;
    float const delta = signal.description().XDims() > 0 ? signal.description().X(0).delta() : 0.0f;
    if (!ostrel::MuxGeometry(signal, n, k) || n == 0 || !std::isfinite(delta) || delta <= 0.0f) {
        PrWin::Output(PrWin::CatInternal,
                      L"%s: a block of %u samples per channel spaced %g s cannot be filtered: no shift noise "
                      L"until the next shift\n",
                      UserIfName().GetString(), n, delta);
        // The message above already explains the skipped blocks, so the one in OnTrainData stays
        // quiet for this shift.
        m_shapeReported = true;
        return false;
    }
    m_channels = k;
    m_length = n;
    m_delta = delta;
    m_duration = static_cast<float>(n) * delta;
    m_meterCountdown = 0.0f;
    m_meterMaximum = 0.0f;
    // A constant of 0.02 s at a spacing of 0.0005 s is 40 samples and gives exp(-0.025), about
    // 0.975. With 0 seconds the coefficient is 0 and the level is the rectified sample itself.
    m_a = seconds > 0.0f ? std::exp(-1.0f / (seconds / delta)) : 0.0f;
    m_b = 1.0f - m_a;
    m_ready = true;
    return true;
}

// Kind 1 carries meter level, maximum and elapsed time; kind 0 closes the shift with last level,
// maximum and its time. The second integer is 1 only for kind 0, and the receiver checks both.
void CSchaltgerauschErfasser2::Send(int kind, float f0, float f1, float f2) {
    CSimpleParameterPacket packet(m_packet, 3, 2, 0);
    packet.SetInt(0, kind);
    packet.SetInt(1, kind == 0 ? 1 : 0);
    packet.SetFloat(0, f0);
    packet.SetFloat(1, f1);
    packet.SetFloat(2, f2);
    SendeDatenAnMainThread(m_packet);
}

// ---- main thread ----

void CSchaltgerauschErfasser2::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    // Guards the indexes read below: two integers and three floats.
    if (packet.NInts() < 2 || packet.NFloats() < 3)
        return;
    if (packet.IValue(0) == 1) {
        m_dialog.Live(packet.FValue(0), packet.FValue(1), packet.FValue(2));
        return;
    }
    if (packet.IValue(0) != 0 || packet.IValue(1) != 1)
        return;
    CClavis key;
    // Copied under the lock so that the display update and the sending can run without it.
    std::vector<std::pair<QIdx4, Entry>> measured;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        key = m_key;
        for (auto it = m_entries.lower_bound(QIdx4(key.Mode(), key.Location(), INT_MIN, INT_MIN));
             it != m_entries.end() && it->first.part[0] == key.Mode() && it->first.part[1] == key.Location(); ++it)
            if (it->second.measured)
                measured.emplace_back(*it);
    }
    m_dialog.Final(packet.FValue(1), packet.FValue(2), key);
    int const time = param_instance.TimeSignalId();
    for (auto const& [index, entry] : measured) {
        CClavis result(key);
        result.Sensor(index.part[2]);
        result.Parameter(index.part[3]);
        ostrel::SetKey(m_output, result);
        m_output.value() = entry.maximum;
        // Each scalar carries a single set point, the time of its maximum; clearing removes the
        // one left by the previous result, as m_output is reused.
        m_output.set_point().clear();
        m_output.set_point().def(0, time);
        m_output.set_point()[0] = entry.time;
        SendOutputData(m_outputTrain);
    }
}
