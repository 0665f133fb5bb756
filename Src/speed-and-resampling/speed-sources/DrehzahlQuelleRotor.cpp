#include "speed-and-resampling/speed-sources/DrehzahlQuelleRotor.h"

#include "Sibrant/Signal.h"

#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CDrehzahlQuelleRotor, CDrehzahlQuelleBasis)

CDrehzahlQuelleRotor::CDrehzahlQuelleRotor() = default;

CDrehzahlQuelleRotor::~CDrehzahlQuelleRotor() { varnock::ForgetWindow(*this); }

void CDrehzahlQuelleRotor::Lookup(lookup::mode mode) {
    CDrehzahlQuelleBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    SRotorSettings s = m_pending.Get();
    CString const key = Key(L"-Quelle");
    sea->LookupInt(mode, key, s.location, 0);
    sea->LookupFloat(mode, key, s.extraFactor, 1);
    if (mode != lookup::write)
        SetSettings(s, true);
}

void CDrehzahlQuelleRotor::SetSettings(SRotorSettings const& settings, bool restart) {
    m_pending.Set(settings);
    m_refresh.store(restart);
}

void CDrehzahlQuelleRotor::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 1)
        return;
    varnock::ToggleWindow(*this);
}

void CDrehzahlQuelleRotor::ReadModeTables(int mode) {
    CDrehzahlQuelleBasis::ReadModeTables(mode);
    m_reported = false;
    if (mode < 1)
        return;
    CQtParamInstance params(nullptr);
    int const location = m_work.location;
    m_source = params.SpeedInfoOfRotor(mode, location);
    bool const verbose = Verbose();
    if (verbose)
        PrWin::Output(PrWin::CatDebugging, L"%s in %s:\n\tDz-Referenz %s [%d]", UserIfName().GetString(),
                      params.ModeName(mode), params.ApplicationSignalName(m_source), m_source);
    if (location != -1) {
        m_ratio = params.RotorFrequencyRelativeToSpeedSourceRotor(mode, location);
        if (verbose)
            PrWin::Output(PrWin::CatDebugging, L", Location '%s' [%d]", params.LocationName(location), location);
    }
    if (verbose)
        PrWin::Output(PrWin::CatDebugging, L"\n\tRatio %5.3f, Zusatzfaktor %g\n", static_cast<double>(m_ratio),
                      static_cast<double>(m_work.extraFactor));
    CSimpleParameterPacket values(m_tablesPacket, 1, 1, 0);
    values.SetNumArg(PacketModeTables);
    values.SetFloat(0, m_ratio);
    values.SetInt(0, m_source);
    SendeDatenAnMainThread(m_tablesPacket);
}

void CDrehzahlQuelleRotor::PaketFuerMainThread(CSimpleParameterPacket const& packet) {
    if (packet.NumArg() == PacketModeTables && packet.NInts() == 1 && packet.NFloats() == 1) {
        m_shownSource = packet.IValue(0);
        m_shownRatio = packet.FValue(0);
        varnock::UpdateWindow(*this);
        return;
    }
    CDrehzahlQuelleBasis::PaketFuerMainThread(packet);
}

void CDrehzahlQuelleRotor::Restart() {
    m_work = m_pending.Get();
    ReadModeTables(m_mode);
    m_output.SetSignalId(AppSignal());
    m_output.SetTimeBase(m_sampleRate);
    m_refresh.store(false);
    m_countdown = 0.0f;
}

void CDrehzahlQuelleRotor::ProcessSignal(CSignalBase& signal, CTrain& train) {
    m_currentSpeed = 0.0f;
    float const dt = signal.description().X(0).delta();
    if (signal.id() != m_lastSignalId || RefreshDue()) {
        InitFromSignal(signal);
        Restart();
    }
    // Before the first test step of number 1 or higher there is no reference; a step below 1
    // keeps the last one.
    if (m_source == -1 || AppSignal() == -1)
        return;
    if (m_ratio != 0.0f) {
        CDzPulsListe const* reference = varnock::FindSpeedList(train, m_source, false, m_buffer);
        if (reference == nullptr) {
            if (!m_reported) {
                CQtParamInstance params(nullptr);
                PrWin::Output(PrWin::CatInternal, Verbose() ? PrWin::StyleStandard : PrWin::StyleLine,
                              L"%s: input speed %s not fount in data stream.\n", UserIfName().GetString(),
                              params.ApplicationSignalName(m_source));
                m_reported = true;
            }
            return;
        }
        m_output.CopyPulsList(*reference);
        if (m_ratio != 1.0f)
            m_output.Scale(m_ratio);
        if (m_work.extraFactor != 0.0f && m_work.extraFactor != 1.0f)
            m_output.Scale(m_work.extraFactor);
        m_direction = m_output.ReverseFactor();
    } else {
        m_output.Reset();
    }
    m_currentSpeed = m_output.CalcAverPulsF(m_sampleRate);
    train.couple(m_output);
    AccumulateDisplay(static_cast<float>(varnock::BlockLength(signal)) * dt);
    ExportSpeed(m_output, signal);
}
