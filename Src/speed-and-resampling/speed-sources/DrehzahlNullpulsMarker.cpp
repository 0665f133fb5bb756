#include "speed-and-resampling/speed-sources/DrehzahlNullpulsMarker.h"

#include "speed-and-resampling/VarnockStrings.h"

#include "Sibrant/MeasuringUnit.h"
#include "Sibrant/Signal.h"

#include "module-framework/CommandDispatcher.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CDrehzahlNullpulsMarker, CFueGroeBasis)

// The captured pulse sequences: sample numbers over volts for the dialog's scope.
CDrehzahlNullpulsMarker::CDrehzahlNullpulsMarker() {
    unsigned const names[] = {varnock_text::RpmSpeedPulses, varnock_text::ZeroPulses, varnock_text::ShiftedZeroPulses};
    for (size_t i = 0; i < m_curves.size(); ++i) {
        m_curves[i].SetName(VarnockLoadString(names[i]));
        m_curves[i].XUnit() = CMeasuringUnit(CMeasuringUnit::muCount);
        m_curves[i].YUnit() = CMeasuringUnit(CMeasuringUnit::muVolt);
    }
    m_shown = m_curves;
}

CDrehzahlNullpulsMarker::~CDrehzahlNullpulsMarker() { varnock::ForgetWindow(*this); }

void CDrehzahlNullpulsMarker::Lookup(lookup::mode mode) {
    CFueGroeBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    SMarkerSettings s = m_pending.Get();
    CString const target = Key(L"-NullpulsZiel");
    CString const source = Key(L"-NullpulsQuelle");
    CString const broadcast = Key(L"-NullpulsRundruf");
    sea->LookupInt(mode, target, s.target, 0);
    sea->LookupFloat(mode, target, s.delay, 1);
    sea->LookupInt(mode, source, s.source, 0);
    sea->LookupInt(mode, source, s.expectedRatio, 1);
    bool on = m_broadcast.load();
    CString command = BroadcastCommand();
    sea->LookupBool(mode, broadcast, on, 0);
    sea->LookupString(mode, broadcast, command, 1);
    if (mode == lookup::write)
        return;
    SetSettings(s);
    SetBroadcast(on, command);
}

bool CDrehzahlNullpulsMarker::SetSettings(SMarkerSettings const& settings) {
    SMarkerSettings s = settings;
    if (!(s.delay >= 0.0f))
        s.delay = 0.0f;
    if (s.expectedRatio == 0)
        s.expectedRatio = 1;
    if (!m_pending.Set(s))
        return false;
    RequestRefresh();
    return true;
}

void CDrehzahlNullpulsMarker::SetBroadcast(bool on, CString const& command) {
    std::lock_guard<std::mutex> guard(m_commandLock);
    m_broadcast.store(on);
    m_command = command;
}

CString CDrehzahlNullpulsMarker::BroadcastCommand() const {
    std::lock_guard<std::mutex> guard(m_commandLock);
    return m_command;
}

long CDrehzahlNullpulsMarker::OnSpecialCreate() {
    long const result = CFueGroeBasis::OnSpecialCreate();
    SetDisplayUnit(CMeasuringUnit::muPercent);
    return result;
}

void CDrehzahlNullpulsMarker::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 0)
        return;
    varnock::ToggleWindow(*this);
}

void CDrehzahlNullpulsMarker::ReadModeTables(int mode) {
    CFueGroeBasis::ReadModeTables(mode);
    m_carry.Reset();
}

void CDrehzahlNullpulsMarker::SendText(long number, wchar_t const* text) {
    CSimpleParameterPacket values(m_workerPacket, 0, 0, 80);
    values.SetNumArg(number);
    values.SetText(text);
    SendeDatenAnMainThread(m_workerPacket);
}

void CDrehzahlNullpulsMarker::Restart() {
    m_work = m_pending.Get();
    m_percentage = m_minimum = m_maximum = 0.0f;
    m_refresh.store(false);
    m_reported = false;
    m_carry.Reset();
    m_carry.entries().reserve(100);
    ClearDisplay();
    SendText(PacketOk, L"OK");
}

void CDrehzahlNullpulsMarker::Report(wchar_t const* text) {
    if (m_reported)
        return;
    m_reported = true;
    SendText(PacketError, text);
    ClearDisplay();
    PrWin::Output(PrWin::CatInternal, L"%s: %s\n", UserIfName().GetString(), text);
}

void CDrehzahlNullpulsMarker::ProcessSignal(CSignalBase& signal, CTrain& train) {
    if (signal.id() != m_lastSignalId || RefreshDue()) {
        InitFromSignal(signal);
        Restart();
    }
    if (m_captureRequested.exchange(false))
        m_captureCounter = 4;
    if (m_work.target == -1 || m_work.source == -1)
        return;
    // Both lists are changed in the train: a raw wagon gets the read list in its place.
    CDzPulsListe* target = varnock::FindSpeedListToChange(train, m_work.target, true, m_targetBuffer);
    CDzPulsListe* zero = varnock::FindSpeedListToChange(train, m_work.source, true, m_zeroBuffer);
    if (target == nullptr)
        return Report(L"Source Speed not found in data stream");
    if (zero == nullptr)
        return Report(L"Zero Pulse data not found in data stream");
    if (zero->PulseProUmdrehung() > 1.0f)
        return Report(L"Zero Pulse data has more than 1 pulse per revolution");
    unsigned const n = varnock::BlockLength(signal);
    bool const capturing = m_captureCounter > 0;
    std::unique_lock<std::mutex> curves(m_curveLock, std::defer_lock);
    if (capturing) {
        curves.lock();
        auto const block = static_cast<unsigned>(4 - m_captureCounter);
        target->GenerateVisCurve(&m_curves[SpeedCurve], 0.0f, 2.0f, block, false);
        zero->GenerateVisCurve(&m_curves[ZeroCurve], -1.0f, 1.0f, block, false);
    }
    if (m_work.delay > 0.0f) {
        auto const d = static_cast<unsigned>(target->AverPulsT() * m_work.delay * 0.00277778f + 0.5f);
        zero->ShiftPulses(d, n, m_carry);
    }
    if (capturing) {
        zero->GenerateVisCurve(&m_curves[ShiftedCurve], -1.0f, 1.0f, static_cast<unsigned>(4 - m_captureCounter),
                               false);
        curves.unlock();
        if (--m_captureCounter == 0)
            SendText(PacketCaptured, L"OK");
    }
    target->SetAssociatedList(m_work.source);
    unsigned const real = zero->NrRealPulses();
    float const period = target->AverPulsT();
    if (m_broadcast.load() && real > 0 && period != 0.0f) {
        CSimpleParameterPacket values(m_workerPacket, 3, 0, 0);
        values.SetNumArg(PacketBroadcast);
        values.SetFloat(0, static_cast<float>(zero->entry(0).NrSamples()) / period);
        values.SetFloat(1, static_cast<float>(zero->BlockLength()) / period);
        values.SetFloat(2, static_cast<float>(real));
        SendeDatenAnMainThread(m_workerPacket);
    }
    if (real > 0)
        m_percentage = zero->AverPulsT() == 0.0f ? 0.0f : period * 100.0f / zero->AverPulsT();
    if (m_countdown <= 0.0f) {
        DisplayValueRange(m_percentage, m_minimum, m_maximum);
        m_minimum = m_maximum = m_percentage;
    } else {
        m_countdown -= static_cast<float>(n) * signal.description().X(0).delta();
    }
}

void CDrehzahlNullpulsMarker::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    long const number = packet.NumArg();
    if (number == PacketOk || number == PacketError) {
        m_status = packet.WText();
        SetDisplayUnit(CMeasuringUnit::muPercent);
    } else if (number == PacketCaptured) {
        m_status = packet.WText();
        {
            std::lock_guard<std::mutex> guard(m_curveLock);
            m_shown = m_curves;
        }
        ++m_captures;
    } else if (number == PacketBroadcast && packet.NFloats() >= 3) {
        float const first = packet.FValue(0);
        if (first >= 0.0f) {
            m_shownFirst = first * 100.0f;
            m_percentageText.Format(L"%3.0f%%", static_cast<double>(m_shownFirst));
        } else {
            m_percentageText.Format(L"(%3.0f%%)", static_cast<double>(m_shownFirst));
        }
        CString const command = BroadcastCommand();
        if (first >= 0.0f && !command.IsEmpty()) {
            for (unsigned i = 0; i < 3; ++i)
                m_broadcastValues[i] = packet.FValue(i);
            if (CCommandDispatcher* dispatcher = CommandDispatcher())
                dispatcher->ProcessCommand(command, 1, m_broadcastValues.data(), nullptr);
        }
    } else {
        CFueGroeBasis::PaketFuerMainThread(packet);
        return;
    }
    varnock::UpdateWindow(*this);
}
