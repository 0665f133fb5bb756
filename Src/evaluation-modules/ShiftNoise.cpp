/*
 * Measures how loud each selected source gets during a gear shift and sends one scalar per source
 * when the shift ends. The worker thread follows the shift state, filters the blocks and reports
 * to the main thread with two kinds of packet: one at each reset, from which the result keys are
 * built, and one at EGW, whose values go out under those keys. Gears and candidate parameter cross
 * the threads as atomics, so they must be stored before the reset that announces them. The
 * settings cross under m_lock.
 */
#include "evaluation-modules/ShiftNoise.h"

#include "evaluation-modules/OstrelWindows.h"
#include "evaluation-modules/ShiftNoiseDialog.h"

#include "evaluation-modules/ShiftSupport.h"

#include "processing-modules/SignalWagons.h"

#include "module-framework/CommandNames.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SystemControlState.h"

#include <bit>
#include <cmath>

IMPLEMENT_DYNCREATE(CSchaltgeraeuschMessung, CProcModuleBase)

namespace {

// Both kinds carry the same fields; the number tells the main thread whether to build keys or to
// send values.
long const kKeyPacket = 0;
long const kResultPacket = 2;

}  // namespace

CSchaltgeraeuschMessung::CSchaltgeraeuschMessung() : CProcModuleBase(input_required | output_required) {
    own_dialog = true;
    m_dialog = std::make_unique<CSchaltgeraeuschMessungDlg>(*this);
    m_template.Instrument(kInstrument);
    // Holds only until BuildKeys puts in the current shifting mode.
    m_template.Mode(100);
    m_outputTrain.couple(m_output);
}

CSchaltgeraeuschMessung::~CSchaltgeraeuschMessung() {
    // Undoes the registration made in Create; otherwise the dispatcher would keep a handler for a
    // destroyed module.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(mcInsertCandidate, this);
}

void CSchaltgeraeuschMessung::Create(CString const& name, CModule* parent) {
    CProcModuleBase::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcInsertCandidate, this, AsCommandHandler(&CSchaltgeraeuschMessung::OnInsertCandidate),
                              UserIfName(), nullptr);
    m_dialog->title = UserIfName();
    scs_client.Register(CSgwEgwMachine::SgwEgwMachine());
}

long CSchaltgeraeuschMessung::OnSpecialCreate() {
    CProcModuleBase::OnSpecialCreate();
    CResourceSea* preferences = CSeaBase::PreferenceSea();
    if (preferences != nullptr && preferences->LookupGetBool(Name() + L"-DialogOffen", 0, false))
        m_dialog->Show();
    return 0;
}

long CSchaltgeraeuschMessung::OnSpecialShutdown() {
    CProcModuleBase::OnSpecialShutdown();
    if (CResourceSea* preferences = CSeaBase::PreferenceSea())
        preferences->LookupSetBool(Name() + L"-DialogOffen", m_dialog->open, 0);
    return 0;
}

void CSchaltgeraeuschMessung::OnPopupDialog() { m_dialog->Show(); }

int CSchaltgeraeuschMessung::BuildContextMenu(CMenu* menu) {
    ostrel::OstrelWindows* windows = ostrel::GetOstrelWindows();
    return windows != nullptr && menu != nullptr ? windows->AddShiftNoiseEntries(menu, Verbose()) : 0;
}

void CSchaltgeraeuschMessung::ProcessContextMenu(int item) {
    if (item == 1)
        SetVerbose(!Verbose());
}

void CSchaltgeraeuschMessung::Lookup(lookup::mode mode) {
    CProcModuleBase::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    // The worker copies m_settings in SetUp, so the values may change only under this lock.
    std::lock_guard<std::mutex> lock(m_lock);
    sea->LookupIntSet(mode, Name() + L"-Quellen", m_settings.sources);
    sea->LookupInt(mode, Name() + L"-ClavisChannel", m_settings.channel, 0);
    sea->LookupInt(mode, Name() + L"-Zeitkonstante", m_settings.timeConstant, 0);
}

CSchaltgeraeuschMessung::Settings CSchaltgeraeuschMessung::CurrentSettings() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_settings;
}

void CSchaltgeraeuschMessung::ApplySettings(Settings const& settings) {
    std::lock_guard<std::mutex> lock(m_lock);
    m_settings = settings;
    // Raised in the same locked section as the values, so the worker cannot see the flag without
    // the settings that belong to it.
    m_reread = true;
}

long CSchaltgeraeuschMessung::OnInsertCandidate(unsigned long, void const*, wchar_t const*, void const*) {
    for (CMeasuringResultScalar& result : m_results)
        result.value() = 0.0f;
    m_dialog->RefreshOnInsert();
    // Counted afresh for each parameter set. ChooseParameter needs no search when at most one
    // parameter belongs to the instrument, and returns -1 when there is none.
    m_parameterCount = 0;
    m_lowestParameter = -1;
    for (auto const& [key, record] : param_instance.InstrumentParam())
        if (record.InstrumentId == kInstrument) {
            if (m_parameterCount++ == 0)
                m_lowestParameter = key.part[0];
        }
    return 0;
}

// ---- worker thread ----

void CSchaltgeraeuschMessung::OnTrainData(CTrain const& train) {
    if (ostrel::HasWagon(train, MarshalingYard::ID<CThreadSynch::Key>::id())) {
        CSCSClient::result_t const shift = scs_client.State(CSgwEgwMachine::SgwEgwMachine());
        if (shift.valid) {
            int const code = shift.state;
            if (CSgwEgwMachine::IsSGW(code)) {
                int const from = CSgwEgwMachine::PhysMode1FromCode(code) & 0x7F;
                int const p = CSgwEgwMachine::PhysMode2FromCode(code);
                if (p == -1)
                    return;
                // The target code holds the gear in its low seven bits and a parameter offset
                // above them: 387 gives gear 3 and candidate 5003. A plain gear has offset 0,
                // which is stored as -1, no candidate.
                int const candidate = kParameterBase + (p >> 7);
                m_candidate.store(candidate > kParameterBase ? candidate : -1);
                m_fromGear.store(from);
                m_toGear.store(p & 0x7F);
                // Must follow the three stores above: the key packet sent from here makes the main
                // thread read them.
                Reset();
                m_measuring = true;
                m_badReported = false;
                if (Verbose())
                    PrWin::Output(PrWin::CatDebugging, L"Schaltgeräusch-Messung Start (%d -> %d) <%x>\n", from,
                                  p & 0x7F, code);
            }
            if (CSgwEgwMachine::IsEGW(code)) {
                if (!m_measuring)
                    return;
                // Cleared before the signal is looked at, so a block arriving together with EGW is
                // no longer filtered, whereas one arriving with SGW is.
                m_measuring = false;
                // A shift during which no block was filtered sends no result, rather than zeros
                // that would look like silence.
                if (m_blocks > 0)
                    SendPacket(kResultPacket);
                if (Verbose())
                    PrWin::Output(PrWin::CatDebugging,
                                  m_blocks > 0 ? L"Schaltgeräusch-Messung Ende (%d -> %d) <%x>\n"
                                               : L"Schaltgeräusch-Messung ohne Ergebnis beendet (%d -> %d) <%x>\n",
                                  m_fromGear.load(), m_toGear.load(), code);
            }
        }
    }
    CTypedSignal<uint32_t> const* signal = FindWagonObject(train, m_scratch);
    if (signal == nullptr)
        return;
    bool reread = false;
    {
        // Only a peek: SetUp clears the flag and copies the settings in one locked section, so an
        // Apply in between is either included or raises the flag again.
        std::lock_guard<std::mutex> lock(m_lock);
        reread = m_reread;
    }
    if (!m_setUp || signal->id() != m_signalId || reread) {
        if (Verbose())
            PrWin::Output(PrWin::CatDebugging, L"Schaltgeräusch-Messung Parameter neu lesen\n");
        SetUp(*signal);
    }
    if (!m_measuring || m_inUse == 0)
        return;
    unsigned n = 0;
    unsigned k = 0;
    // The slots hold channel indexes found at set-up, which would point at wrong samples if the
    // channel count differed.
    if (!ostrel::MuxGeometry(*signal, n, k) || k != m_channels) {
        if (!m_badReported)
            PrWin::Output(PrWin::CatInternal, L"%s: a block's samples do not fill its channels: block skipped\n",
                          UserIfName().GetString());
        m_badReported = true;
        return;
    }
    ++m_blocks;
    float const a = m_a;
    float const b = 1.0f - a;
    uint32_t const* words = signal->begin();
    bool bad = false;
    for (unsigned s = 0; s < m_inUse; ++s) {
        Slot& slot = m_slots[s];
        if (slot.id == -1)
            continue;
        float y = slot.smoothed;
        float m = slot.maximum;
        // Samples are interleaved by channel: with k = 4, channel 2 is read from words 2, 6, 10
        // and so on.
        uint32_t const* word = words + slot.channel;
        for (unsigned i = 0; i < n; ++i, word += k) {
            float const x = std::bit_cast<float>(*word);
            // A sample that is not finite would hold the filter at NaN for the rest of the shift.
            if (!std::isfinite(x)) {
                bad = true;
                // The loop header still moves word on by k, so the channel stays aligned.
                continue;
            }
            // With a = 0.9, a sample of -2 lifts the level from 0 to 0.2 and a second one to 0.38.
            y = a * y + b * std::fabs(x);
            m = y > m ? y : m;
        }
        slot.smoothed = y;
        slot.maximum = m;
    }
    if (bad && !m_badReported)
        PrWin::Output(PrWin::CatInternal, L"%s: samples that are not finite left out of the shift noise\n",
                      UserIfName().GetString());
    m_badReported = m_badReported || bad;
}

void CSchaltgeraeuschMessung::SetUp(CTypedSignal<uint32_t> const& signal) {
    Settings settings;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_reread = false;
        settings = m_settings;
    }
    m_setUp = true;
    m_signalId = signal.id();
    CDescription const& description = signal.description();
    m_channels = description.YDims();
    m_length = description.XDims() > 0 && description.X(0).size() > 0 ? description.X(0).size() : 0;
    float const delta = description.XDims() > 0 ? description.X(0).delta() : 0.0f;
    // Measured in samples: 10 ms at a spacing of 0.001 s gives 10 and a coefficient of exp(-0.1),
    // about 0.905. A time constant of 0 leaves 0.1, about 0.00005, which hardly smooths.
    float tau = 0.1f;
    if (settings.timeConstant > 0)
        tau = static_cast<float>(settings.timeConstant) / (1000.0f * delta);
    if (!std::isfinite(tau) || tau <= 0.0f) {
        PrWin::Output(PrWin::CatInternal, L"%s: sample spacing %g s unusable: no shift noise from this signal\n",
                      UserIfName().GetString(), delta);
        // With no slot in use OnTrainData filters nothing, and the packet from Reset gives each
        // key sensor -1, so no result is sent.
        m_inUse = 0;
        for (Slot& slot : m_slots)
            slot = Slot();
        Reset();
        return;
    }
    m_a = std::exp(-1.0f / tau);
    for (Slot& slot : m_slots)
        slot = Slot();
    m_inUse = 0;
    for (int source : settings.sources) {
        // The set is ordered, so with more than twelve sources the lowest ids are kept.
        if (m_inUse >= kSlots)
            break;
        int const index = signal.FindAppSigId(source, 0);
        Slot& slot = m_slots[m_inUse++];
        slot.channel = index;
        // A source missing from the signal still takes a slot; id -1 makes the filter loop and the
        // result sending pass over it.
        slot.id = index < 0 ? -1 : source;
    }
    Reset();
}

// Starts a measurement anew, at SGW and after a set-up. Level, maximum and block count are cleared
// together, and the key packet lets the main thread rebuild the keys for the slots as they are
// now.
void CSchaltgeraeuschMessung::Reset() {
    for (Slot& slot : m_slots) {
        slot.smoothed = 0.0f;
        slot.maximum = 0.0f;
    }
    m_blocks = 0;
    SendPacket(kKeyPacket);
}

void CSchaltgeraeuschMessung::SendPacket(long kind) {
    CSimpleParameterPacket packet(m_packet, kSlots, kSlots, 0);
    packet.SetNumArg(kind);
    for (unsigned i = 0; i < kSlots; ++i) {
        // Slots beyond those in use go out as -1, so the receiver can treat the twelve alike.
        packet.SetInt(i, i < m_inUse ? m_slots[i].id : -1);
        packet.SetFloat(i, m_slots[i].maximum);
    }
    SendeDatenAnMainThread(m_packet);
}

// ---- main thread ----

void CSchaltgeraeuschMessung::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    // The readers below index all twelve ids and values, so a shorter packet is dropped.
    if (packet.NInts() < kSlots || packet.NFloats() < kSlots)
        return;
    if (packet.NumArg() == kKeyPacket)
        BuildKeys(packet);
    else if (packet.NumArg() == kResultPacket)
        SendResults(packet);
}

void CSchaltgeraeuschMessung::BuildKeys(CSimpleParameterPacket const& packet) {
    CResourceSea* messages = CSeaBase::MessagesSea();
    m_template.Mode(messages != nullptr ? messages->LookupGetInt(L"CurrentShiftingModeId", 0, 0) : 0);
    m_template.Instrument(kInstrument);
    // Candidate and target gear are read when the packet is handled, not from the packet itself.
    m_template.Parameter(ChooseParameter(m_candidate.load()));
    m_template.Channel(CurrentSettings().channel);
    m_template.Location(ShiftingLocation(m_toGear.load()));
    for (unsigned i = 0; i < kSlots; ++i) {
        CClavis key(m_template);
        key.Sensor(packet.IValue(i));
        ostrel::SetKey(m_results[i], key);
    }
    m_dialog->KeysBuilt();
}

void CSchaltgeraeuschMessung::SendResults(CSimpleParameterPacket const& packet) {
    for (unsigned i = 0; i < kSlots; ++i) {
        m_results[i].value() = packet.FValue(i);
        // The sensor was set from the slot id in BuildKeys; -1 marks a slot without a source.
        if (CClavis(m_results[i].clavis()).Sensor() == -1)
            continue;
        // The output train is coupled to this one object, so each result is copied into it and
        // sent before the next.
        m_output = m_results[i];
        SendOutputData(m_outputTrain);
    }
    m_dialog->ResultsArrived();
}

// Maps the candidate from the gear code to a parameter of this instrument. One that belongs to it
// is taken directly; one of instrument 5000 serves as a name, and the first own parameter fitting
// its base name is taken. Otherwise the first parameter found at the last insert is used.
int CSchaltgeraeuschMessung::ChooseParameter(int candidate) const {
    if (m_parameterCount <= 1)
        return m_lowestParameter;
    auto const& parameters = param_instance.InstrumentParam();
    auto const found = parameters.find(QIdx1(candidate));
    if (found == parameters.end())
        return m_lowestParameter;
    if (found->second.InstrumentId == kInstrument)
        return candidate;
    if (found->second.InstrumentId != kParameterBase)
        return m_lowestParameter;
    std::wstring const name = found->second.Name;
    if (name.empty())
        return 0;
    // The base name stands before the first dot, when a dot follows the first character.
    std::wstring const prefix =
        name.find(L'.', 1) == std::wstring::npos ? std::wstring() : name.substr(0, name.find(L'.'));
    for (auto const& [key, record] : parameters)
        if (record.InstrumentId == kInstrument && ostrel::NameFits(record.Name, prefix))
            return key.part[0];
    return m_lowestParameter;
}

// Finds the location whose shift code means moving into the gear: gear 3 is matched by code 7.
// Returns -1 when there is none; a second match only causes the warning.
int CSchaltgeraeuschMessung::ShiftingLocation(int gear) const {
    int first = -1;
    for (auto const& [key, record] : param_instance.LocationProperty()) {
        if ((record.LocationFlags & 0x4) == 0 || record.ShiftCode != 2 * gear + 1)
            continue;
        if (first == -1) {
            first = key.part[0];
            continue;
        }
        PrWin::Output(PrWin::CatParameterDataBase, PrWin::StyleWarning,
                      L"%s: Multiple Shifting Locations (%d and %d) found for PhysMode %d %s! Using first one.\n",
                      Name().GetString(), first, key.part[0], gear, L"in");
        break;
    }
    return first;
}
