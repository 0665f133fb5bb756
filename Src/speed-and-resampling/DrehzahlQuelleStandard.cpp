/*
 * Turns an analog pulse signal into a list of pulses and a speed. The main thread sends settings
 * as packets; PaketFuerWorkerThread stores them under m_lock and requests a refresh, and the next
 * ProcessSignal calls Restart, which copies them into the detector. Each usable block then goes
 * through pulse search and PostProcessPulses, and m_output is coupled to the train and used for
 * the export. The derived sources change Restart, PostProcessPulses or the target of m_output.
 * m_lock is not recursive, so methods that lock it must not be called while it is held.
 */
#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/PulsDetektorValues.h"
#include "speed-and-resampling/SpeedSourceWindows.h"
#include "speed-and-resampling/VarnockStrings.h"

#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/Signal.h"

#include "Dunmere/QtParamInstance.h"

#include "numeric/SampleConversion.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceEntry.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CDrehzahlQuelleStandard, CDrehzahlQuelleBasis)
IMPLEMENT_DYNCREATE(CDrehzahlQuelleOT, CDrehzahlQuelleStandard)
IMPLEMENT_DYNCREATE(CDrehzahlQuellePulsLuecke, CDrehzahlQuelleStandard)

namespace {

// A settings list longer than this is not a trigger-level table.
constexpr unsigned kTriggerTableLines = 4096;

// The numbers travel as the packet's NumArg in both directions: PacketPicture is the request to
// the worker and also the notice that the picture is ready. PaketFuerMainThread casts 2 and 4
// straight to SpeedSourceWindows::Reply, so both enumerations have to keep the same numbers.
enum DrehzahlQuellePacket : long {
    PacketSettings = 0,
    PacketLevels = 1,
    PacketPicture = 2,
    PacketLevelsReply = 3,
    PacketRestarted = 4,
};

}  // namespace

CDrehzahlQuelleStandard::CDrehzahlQuelleStandard() : m_output(&m_pulseList) {
    m_pulsePicture.SetName(VarnockLoadString(varnock_text::RpmSpeedPulses));
    m_signalPicture.SetName(VarnockLoadString(varnock_text::SignalPicture));
    // Sample numbers over volts.
    for (CMeasuringUnit* unit : {&m_pulsePicture.XUnit(), &m_signalPicture.XUnit()})
        *unit = CMeasuringUnit(CMeasuringUnit::muCount);
    for (CMeasuringUnit* unit : {&m_pulsePicture.YUnit(), &m_signalPicture.YUnit()})
        *unit = CMeasuringUnit(CMeasuringUnit::muVolt);
}

CDrehzahlQuelleStandard::~CDrehzahlQuelleStandard() = default;

void CDrehzahlQuelleStandard::Lookup(lookup::mode mode) {
    CDrehzahlQuelleBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    {
        // The lock covers only this block, because SaveTriggerLevels below takes the same mutex
        // itself.
        std::lock_guard<std::mutex> guard(m_lock);
        int pulses = m_sourcePulses.load();
        CString const pulseKey = Key(L"-QuellPulseProUmdr");
        sea->LookupInt(mode, pulseKey, pulses, 0);
        sea->LookupBool(mode, pulseKey, m_orderSource, 1);
        sea->LookupInt(mode, pulseKey, m_orderReference, 2);
        m_sourcePulses.store(pulses);
        CString const triggerKey = Key(L"-Trigger");
        int divider = static_cast<int>(m_divider);
        int gating = static_cast<int>(m_minGating);
        sea->LookupFloat(mode, triggerKey, m_lower, 0);
        sea->LookupFloat(mode, triggerKey, m_upper, 1);
        sea->LookupInt(mode, triggerKey, divider, 2);
        sea->LookupBool(mode, triggerKey, m_gapInterpolation, 3);
        sea->LookupInt(mode, triggerKey, gating, 4);
        sea->LookupBool(mode, triggerKey, m_ttl, 5);
        sea->LookupBool(mode, triggerKey, m_noiseFilter, 6);
        sea->LookupFloat(mode, triggerKey, m_noiseThreshold, 7);
        sea->LookupInt(mode, triggerKey, m_noiseCount, 8);
        sea->LookupFloat(mode, triggerKey, m_minPulseDistance, 9);
        sea->LookupFloat(mode, triggerKey, m_gapLength, 10);
        sea->LookupBool(mode, triggerKey, m_fallingEdges, 11);
        // A stored divider of 0 or less becomes 1 and a negative gating becomes 0, so the unsigned
        // fields cannot wrap to huge numbers.
        m_divider = divider > 0 ? static_cast<unsigned>(divider) : 1u;
        m_minGating = gating > 0 ? static_cast<unsigned>(gating) : 0u;
        sea->LookupBool(mode, Key(L"-TriggerLevelsPerMode"), m_perModeLevels, 0);
    }
    if (mode == lookup::write)
        SaveTriggerLevels();
}

bool CDrehzahlQuelleStandard::LoadTriggerLevels() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    std::lock_guard<std::mutex> guard(m_lock);
    // Set even when no list is found: from now on an empty table is a real state that
    // SaveTriggerLevels may write.
    m_triggerTableRead = true;
    if (sea == nullptr)
        return false;
    CResourceList list(sea, Key(L"-TriggerLevels"));
    // Without a stored list the table in memory stays as it is; it is cleared only once there is
    // something to replace it.
    if (list.Status() != 1)
        return false;
    m_triggerTable.clear();
    unsigned lines = 0;
    for (bool more = list.GotoHead(); more && list.IsValid() && lines < kTriggerTableLines;
         more = list.GotoNext(), ++lines) {
        CResourceEntry* line = list.GetCurrentLine();
        // NaN marks a field without a number, because 0 could be a real level. Such lines are
        // skipped but still count towards the line limit.
        float const lower = line->GetFloatFb(1, std::nanf(""));
        float const upper = line->GetFloatFb(2, std::nanf(""));
        if (std::isnan(lower) || std::isnan(upper))
            continue;
        m_triggerTable.emplace(line->GetIntFb(0, -1), std::make_pair(lower, upper));
    }
    return true;
}

void CDrehzahlQuelleStandard::SaveTriggerLevels() {
    CResourceSea* sea = CSeaBase::ApplicationSea();
    std::lock_guard<std::mutex> guard(m_lock);
    // A table that was never loaded may be empty merely for want of reading; writing it would wipe
    // the stored levels.
    if (sea == nullptr || !m_triggerTableRead)
        return;
    CResourceList list(sea, Key(L"-TriggerLevels"));
    list.RemoveAll();
    for (auto const& [id, levels] : m_triggerTable) {
        if (CResourceEntry* line = list.AddLineTail()) {
            // Six significant digits, as a stream writes them: "3 0.25 0.75".
            CString lower;
            CString upper;
            lower.Format(L"%g", static_cast<double>(levels.first));
            upper.Format(L"%g", static_cast<double>(levels.second));
            line->SetInt(id, 0);
            line->SetString(lower, 1);
            line->SetString(upper, 2);
        }
    }
}

// Brings the table in line with the existing modes. With entries for 1 and 3 and modes 1 and 2,
// entry 1 keeps its levels, 3 is erased and 2 gets the current m_lower and m_upper. A stored list
// replaces the table first, so levels changed in memory but not saved are lost.
void CDrehzahlQuelleStandard::SyncTriggerLevels() {
    LoadTriggerLevels();
    CQtParamInstance params(nullptr);
    auto const& modes = params.Mode();
    std::lock_guard<std::mutex> guard(m_lock);
    for (auto it = m_triggerTable.begin(); it != m_triggerTable.end();)
        it = modes.find(QIdx1(it->first)) == modes.end() ? m_triggerTable.erase(it) : std::next(it);
    for (auto const& mode : modes)
        m_triggerTable.emplace(mode.first.part[0], std::make_pair(m_lower, m_upper));
}

CDrehzahlQuelleStandard::TriggerTable CDrehzahlQuelleStandard::TriggerLevels() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_triggerTable;
}

void CDrehzahlQuelleStandard::SetTriggerLevels(TriggerTable const& table) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_triggerTable = table;
}

long CDrehzahlQuelleStandard::OnSpecialCreate() {
    long const result = CDrehzahlQuelleBasis::OnSpecialCreate();
    std::lock_guard<std::mutex> guard(m_lock);
    m_detector.SchrankenSetzen(m_upper, m_lower);
    m_detector.PulsTeilerSetzen(m_divider);
    return result;
}

long CDrehzahlQuelleStandard::OnInsertCandidate(wchar_t const* candidate) {
    long const result = CDrehzahlQuelleBasis::OnInsertCandidate(candidate);
    RequestRefresh();
    bool empty = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_orderSource && m_orderReference != -1) {
            // The -1 takes the first mode of the tables; ReadModeTables puts in the count of the
            // actual mode when one is read.
            int const pulses = BaseOrderPulses(-1, m_orderReference);
            if (pulses == 0)
                return result;
            // The detector takes the value at the restart that the refresh flag asks for.
            m_sourcePulses.store(pulses);
        }
        empty = m_triggerTable.empty();
    }
    // Done after the lock is released, since SyncTriggerLevels takes it again. A table that
    // already has entries is left alone.
    if (empty)
        SyncTriggerLevels();
    return result;
}

void CDrehzahlQuelleStandard::ReadModeTables(int mode) {
    CDrehzahlQuelleBasis::ReadModeTables(mode);
    int reference = -1;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        if (!m_orderSource || m_orderReference == -1 || mode == -1)
            return;
        reference = m_orderReference;
    }
    int const basePulses = BaseOrderPulses(mode, reference);
    if (basePulses == 0)
        return;
    auto const pulses = static_cast<unsigned>(basePulses);
    m_sourcePulses.store(basePulses);
    // The detector restarts only when the count really changes; a mode change with the same count
    // leaves the running detection undisturbed.
    if (m_detector.QuellenPulseProUmdr() != pulses) {
        m_detector.QuellenPulseProUmdr(pulses);
        m_detector.Neustart();
    }
    if (Verbose())
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleLine, L"%s in %s: %d Pulse pro Umdr.\n",
                      UserIfName().GetString(), CQtParamInstance(nullptr).ModeName(mode), basePulses);
}

void CDrehzahlQuelleStandard::OnTrainStates(CTrain const& train) {
    CDrehzahlQuelleBasis::OnTrainStates(train);
    if (!mode_changed || mode <= 0)
        return;
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_perModeLevels)
        return;
    // A mode without an entry keeps the levels in force. Otherwise the mode's levels overwrite
    // m_lower and m_upper, so Settings and a later writing Lookup give them out as the current
    // ones.
    auto const found = m_triggerTable.find(mode);
    if (found == m_triggerTable.end())
        return;
    m_lower = found->second.first;
    m_upper = found->second.second;
    RequestRefresh();
}

// Empties the pulse list and loads the detector with one consistent set of settings. Gating and
// pulse distance are converted to sample counts with the current rate, so a new rate needs a new
// Restart.
void CDrehzahlQuelleStandard::Restart(unsigned blockLength) {
    m_pulseList.Reset();
    // Room for a pulse at every second sample plus two, reserved in advance so that the search
    // need not enlarge the list in mid-block: 1024 samples give 514 entries.
    m_pulseList.entries().reserve(blockLength / 2 + 2);
    m_pulseList.SetSignalId(AppSignal());
    float const rate = m_sampleRate;
    m_pulseList.SetTimeBase(rate);
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pulseList.ActivatePulsGapCorrection(m_gapInterpolation, m_gapLength);
        m_detector.SchrankenSetzen(m_upper, m_lower);
        int const pulses = m_sourcePulses.load();
        m_detector.QuellenPulseProUmdr(static_cast<unsigned>(pulses > 0 ? pulses : 1));
        m_detector.PulsMinLenSetzen(PulsDetektorValues::Samples(static_cast<float>(m_minGating), rate));
        m_detector.PulsTeilerSetzen(m_divider);
        m_detector.TtlKorrekturAktivieren(m_ttl);
        m_detector.FallendeFlankenSuchen(m_fallingEdges);
        m_detector.StoerpulsFilterAktivieren(m_noiseFilter, m_noiseThreshold,
                                             static_cast<unsigned>(std::max(0, m_noiseCount)),
                                             PulsDetektorValues::Samples(m_minPulseDistance, rate));
    }
    m_detector.Neustart();
    m_currentSpeed = 0.0f;
    ++m_restarts;
    CSimpleParameterPacket restarted(m_workerPacket, 0, 0, 0);
    restarted.SetNumArg(PacketRestarted);
    SendeDatenAnMainThread(m_workerPacket);
}

void CDrehzahlQuelleStandard::ProcessSignal(CSignalBase& signal, CTrain& train) {
    CDescription const& description = signal.description();
    int const count = description.X(0).count();
    unsigned const n = count > 0 ? static_cast<unsigned>(count) : 0u;
    float const dt = description.X(0).delta();
    // The early returns below leave this at zero, so an unusable block does not go on reporting
    // the previous speed.
    m_currentSpeed = 0.0f;
    if (signal.id() != m_lastSignalId || RefreshDue()) {
        InitFromSignal(signal);
        // The flag is cleared before Restart reads the settings. A change arriving meanwhile
        // raises it again and causes another restart at the next block; if it were cleared
        // afterwards, that request would be lost.
        m_refresh.store(false);
        Restart(n);
        m_channelUsable = FindInputChannel(signal);
        if (!m_channelUsable)
            return;
        int const kind = description.Y(static_cast<unsigned>(m_channel)).kind();
        // The check and its warning run only on a new signal or a refresh, so a wrong channel is
        // not reported again for each block; m_channelUsable keeps the result and turns the
        // following blocks away.
        m_channelUsable = kind == 2;
        if (!m_channelUsable) {
            if (kind == 3)
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"%s: Der ausgew\u00e4hlte Sensorkanal enth\u00e4lt keine Analog-Daten, sondern "
                              L"QRT-codierte Drehzahl(en). Falsches Drehzahlmodul?\n",
                              UserIfName().GetString());
            else
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"%s: Der ausgew\u00e4hlte Sensorkanal enth\u00e4lt keine Analog-Daten. Falsches "
                              L"Drehzahlmodul?\n",
                              UserIfName().GetString());
        }
    }
    // The negated comparison also turns away a rate that is NaN.
    if (AppSignal() == -1 || !m_channelUsable || n == 0 || !(m_sampleRate > 0.0f))
        return;
    auto const* typed = dynamic_cast<CTypedSignal<float> const*>(&signal);
    unsigned const stride = description.YDims();
    if (typed == nullptr || typed->samples() < n * stride)
        return;
    float const* samples = typed->begin() + m_channel;
    m_detector.PulseSuchen(samples, n, stride, m_pulseList);
    m_currentSpeed = m_pulseList.CalcAverPulsF(m_sampleRate);
    // Must come before the list and the speed are used further: a derived source may fill m_output
    // and replace m_currentSpeed here.
    PostProcessPulses();
    m_direction = m_output->ReverseFactor();
    // A request stays pending until a usable block arrives. Both pictures are taken from the same
    // block, so the drawn pulses fit the drawn samples.
    if (m_pictureRequest) {
        m_output->GenerateVisCurve(&m_pulsePicture, m_lower, m_upper, 0, false);
        if (m_signalPicture.FormatCurve(n, 0.0f, 1.0f))
            DVL::Interleave(m_signalPicture.FDataA(), 1, samples, stride, n);
        ++m_pictures;
        m_pictureRequest = false;
        CSimpleParameterPacket picture(m_workerPacket, 0, 0, 0);
        picture.SetNumArg(PacketPicture);
        SendeDatenAnMainThread(m_workerPacket);
    }
    train.couple(*m_output);
    AccumulateDisplay(static_cast<float>(n) * dt);
    ExportSpeed(*m_output, signal);
}

void CDrehzahlQuelleStandard::TransferSettings(SDrehzahlQuelleSettings const& s) {
    SendeDatenAnWorkerThread(SettingsPacket(s));
}

// PaketFuerWorkerThread reads the values back by the same indexes. A new field therefore needs the
// size here, the index on both sides and the minimum count checked there to change together.
CSimpleDataPacket CDrehzahlQuelleStandard::SettingsPacket(SDrehzahlQuelleSettings const& s) {
    CSimpleDataPacket packet;
    CSimpleParameterPacket values(packet, 5, 10, 0);
    values.SetNumArg(PacketSettings);
    values.SetFloat(0, s.lower);
    values.SetFloat(1, s.upper);
    values.SetFloat(2, s.noiseThreshold);
    values.SetFloat(3, s.minPulseDistance);
    values.SetFloat(4, s.gapLength);
    values.SetInt(0, s.appSignal);
    values.SetInt(1, s.pulsesPerRev);
    values.SetInt(2, s.divider);
    values.SetInt(3, s.minGating);
    values.SetInt(4, s.gapInterpolation ? 1 : 0);
    values.SetInt(5, s.ttl ? 1 : 0);
    values.SetInt(6, s.noiseFilter ? 1 : 0);
    values.SetInt(7, s.noiseCount);
    values.SetInt(8, s.fallingEdges ? 1 : 0);
    values.SetInt(9, s.perModeLevels ? 1 : 0);
    return packet;
}

// Only asks: the worker answers with PacketLevelsReply, and the values are in m_levels once
// PaketFuerMainThread has handled it.
void CDrehzahlQuelleStandard::RequestSampleLevels() {
    CSimpleDataPacket packet;
    CSimpleParameterPacket(packet, 0, 0, 0).SetNumArg(PacketLevels);
    SendeDatenAnWorkerThread(packet);
}

// The answer comes after the next usable block, since ProcessSignal draws the picture.
void CDrehzahlQuelleStandard::RequestPulsePicture() {
    CSimpleDataPacket packet;
    CSimpleParameterPacket(packet, 0, 0, 0).SetNumArg(PacketPicture);
    SendeDatenAnWorkerThread(packet);
}

// The pulse count is not changed here; it follows at the next ReadModeTables or OnInsertCandidate.
void CDrehzahlQuelleStandard::SetOrderSource(bool on, int reference) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_orderSource = on;
    m_orderReference = reference;
}

bool CDrehzahlQuelleStandard::OrderSourceOn() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_orderSource;
}

int CDrehzahlQuelleStandard::OrderReference() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_orderReference;
}

SDrehzahlQuelleSettings CDrehzahlQuelleStandard::Settings() const {
    std::lock_guard<std::mutex> guard(m_lock);
    SDrehzahlQuelleSettings s;
    s.lower = m_lower;
    s.upper = m_upper;
    s.noiseThreshold = m_noiseThreshold;
    s.minPulseDistance = m_minPulseDistance;
    s.gapLength = m_gapLength;
    s.appSignal = AppSignal();
    s.pulsesPerRev = m_sourcePulses.load();
    s.divider = static_cast<int>(m_divider);
    s.minGating = static_cast<int>(m_minGating);
    s.gapInterpolation = m_gapInterpolation;
    s.ttl = m_ttl;
    s.noiseFilter = m_noiseFilter;
    s.noiseCount = m_noiseCount;
    s.fallingEdges = m_fallingEdges;
    s.perModeLevels = m_perModeLevels;
    return s;
}

void CDrehzahlQuelleStandard::PaketFuerWorkerThread(CSimpleParameterPacket const& packet) {
    switch (packet.NumArg()) {
    case PacketSettings: {
        // A packet that is too short is dropped whole, so no half-applied set arises.
        if (packet.NFloats() < 5 || packet.NInts() < 10)
            return;
        AssignAppSignal(packet.IValue(0));
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_lower = packet.FValue(0);
            m_upper = packet.FValue(1);
            m_noiseThreshold = packet.FValue(2);
            m_minPulseDistance = packet.FValue(3);
            m_gapLength = packet.FValue(4);
            m_sourcePulses.store(packet.IValue(1));
            m_divider = packet.IValue(2) > 0 ? static_cast<unsigned>(packet.IValue(2)) : 1u;
            m_minGating = packet.IValue(3) > 0 ? static_cast<unsigned>(packet.IValue(3)) : 0u;
            m_gapInterpolation = packet.IValue(4) == 1;
            m_ttl = packet.IValue(5) == 1;
            m_noiseFilter = packet.IValue(6) == 1;
            m_noiseCount = packet.IValue(7);
            m_fallingEdges = packet.IValue(8) == 1;
            m_perModeLevels = packet.IValue(9) == 1;
        }
        // The detector keeps its old values until the next block restarts it.
        RequestRefresh();
        break;
    }
    case PacketLevels: {
        CSimpleParameterPacket reply(m_workerPacket, 4, 0, 0);
        reply.SetNumArg(PacketLevelsReply);
        reply.SetFloat(0, m_detector.MinSample());
        reply.SetFloat(1, m_detector.MaxSample());
        reply.SetFloat(2, m_detector.AvgSample());
        reply.SetFloat(3, m_detector.SdvSample());
        SendeDatenAnMainThread(m_workerPacket);
        break;
    }
    case PacketPicture: m_pictureRequest = true; break;
    default: break;
    }
}

void CDrehzahlQuelleStandard::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    switch (packet.NumArg()) {
    case PacketLevelsReply:
        for (unsigned i = 0; i < 4 && i < packet.NFloats(); ++i)
            m_levels[i] = packet.FValue(i);
        if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
            windows->OnReply(*this, varnock::SpeedSourceWindows::levels);
        break;
    case PacketPicture:
    case PacketRestarted:
        if (varnock::SpeedSourceWindows* windows = varnock::GetSpeedSourceWindows())
            windows->OnReply(*this, static_cast<varnock::SpeedSourceWindows::Reply>(packet.NumArg()));
        break;
    default: CDrehzahlQuelleBasis::PaketFuerMainThread(packet); break;
    }
}

void CDrehzahlQuelleOT::Restart(unsigned blockLength) {
    CDrehzahlQuelleStandard::Restart(blockLength);
    // Has to follow the base Restart, which sets the configured count. Half a pulse per revolution
    // means one pulse in two revolutions: 10 pulses a second are 20 revolutions a second, or 1200
    // rpm.
    m_detector.QuellenPulseProUmdr(0.5f);
}

// Runs after the base constructor has aimed m_output at the raw pulse list; from here on
// direction, pulse picture, train and export use the gap list.
CDrehzahlQuellePulsLuecke::CDrehzahlQuellePulsLuecke() { m_output = &m_gapList; }

void CDrehzahlQuellePulsLuecke::Restart(unsigned blockLength) {
    CDrehzahlQuelleStandard::Restart(blockLength);
    // The raw list is still needed as the input of ReduceToPostGap, so both lists are reset and
    // share the rate. The gap list carries the reference's id instead of the source's own signal.
    m_gapList.Reset();
    m_gapList.entries().reserve(blockLength / 2 + 2);
    m_gapList.SetSignalId(OrderReference());
    m_gapList.SetTimeBase(m_sampleRate);
}

void CDrehzahlQuellePulsLuecke::PostProcessPulses() {
    // Without a reference the speed from the raw pulses stands.
    if (OrderReference() == -1)
        return;
    // The reduced list gives the speed anew, replacing the value ProcessSignal computed from the
    // raw pulses.
    m_gapList.ReduceToPostGap(m_pulseList);
    m_currentSpeed = m_gapList.CalcAverPulsF(m_sampleRate);
}
