#include "speed-and-resampling/speed-checks/DrehzahlNockenwelle.h"

#include "speed-and-resampling/FueGroeSignalRegistry.h"

#include "Sibrant/Signal.h"

#include "module-framework/ModuleMaker.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

IMPLEMENT_DYNCREATE(CDrehzahlNockenwelleNp, CDrehzahlQuelleBasis)

namespace {

CModuleRegister g_drehzahlNockenwelleNp(RUNTIME_CLASS(CDrehzahlNockenwelleNp), L"CDrehzahlNockenwelleNp");

std::atomic<varnock::CamshaftWindows*>& CamshaftWindowsSlot() {
    static std::atomic<varnock::CamshaftWindows*> windows{nullptr};
    return windows;
}

}  // namespace

namespace varnock {

void RegisterCamshaftWindows(CamshaftWindows* windows) { CamshaftWindowsSlot().store(windows); }
CamshaftWindows* GetCamshaftWindows() { return CamshaftWindowsSlot().load(); }

}  // namespace varnock

// ---- pattern ----

void CamPatternMatcher::SetPattern(CString const& pattern, int pulsesPerRev) {
    m_pattern = pattern;
    m_valid = pattern.GetLength() > 1 && pattern.GetLength() == pulsesPerRev;
    Restart();
}

void CamPatternMatcher::Restart() {
    m_synchronised = false;
    m_position = 0;
    m_meanWidth = -1.0f;
}

CString CamPatternMatcher::Process(CDzPulsListe& list, bool high) {
    CString symbols;
    if (!m_valid)
        return symbols;
    float w = list.AverPulsT();
    if (m_meanWidth > 0.0f)
        w = (2.0f * m_meanWidth + w) * 0.33333f;
    m_meanWidth = w;
    int const length = m_pattern.GetLength();
    for (unsigned i = 0; i < list.size(); ++i) {
        PulsEntry& pulse = list.entry(i);
        if (pulse.IsFiller())
            continue;
        pulse.SetGapCorrected(false);
        // An interval that ends on a falling edge is a high phase.
        bool const worked = high ? pulse.IsLoFlank() : pulse.IsHiFlank();
        // The limit is a mean pulse value (a width times the pulses per revolution): the widths
        // are compared in that unit.
        wchar_t const symbol = !worked ? L' ' : (pulse.Value() > w ? L'-' : L'.');
        symbols += symbol;
        if (symbol == L' ')
            continue;
        wchar_t const expected = m_pattern[m_position];
        if (symbol == expected || expected == L'*') {
            if (++m_position == length) {
                m_synchronised = true;
                pulse.SetGapCorrected(true);
                PrWin::Output(PrWin::CatDebugging, L"\u221a\n");
                m_position = 0;
            }
        } else {
            m_synchronised = false;
            m_position = symbol == m_pattern[0] || m_pattern[0] == L'*' ? 1 : 0;
        }
    }
    return symbols;
}

bool CamPatternMatcher::Acceptable(CString const& pattern, int pulsesPerRev) {
    int dots = 0, dashes = 0;
    for (int i = 0; i < pattern.GetLength(); ++i) {
        wchar_t const c = pattern[i];
        if (c == L'.')
            ++dots;
        else if (c == L'-')
            ++dashes;
        else if (c != L'*')
            return false;
    }
    return dots > 0 && dashes > 0 && pattern.GetLength() == pulsesPerRev;
}

CString CamPatternMatcher::StatusText(bool valid, bool synchronised) {
    if (!valid)
        return CString();
    return synchronised ? CString(L"OK") : CString(L"~~");
}

// ---- source ----

CString CDrehzahlNockenwelleNp::StatusText() const {
    int const status = m_status.load();
    return CamPatternMatcher::StatusText(status != 0, status == 2);
}

bool CDrehzahlNockenwelleNp::Statistics(float out[4]) const {
    std::lock_guard<std::mutex> guard(m_statisticsLock);
    for (int i = 0; i < 4; ++i)
        out[i] = m_statistics[i];
    return m_haveStatistics;
}

CDrehzahlNockenwelleNp::CDrehzahlNockenwelleNp() = default;

void CDrehzahlNockenwelleNp::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 0)
        return;
    RequestStatistics();
    if (varnock::CamshaftWindows* windows = varnock::GetCamshaftWindows())
        windows->Show(*this);
}

CDrehzahlNockenwelleNp::~CDrehzahlNockenwelleNp() {
    if (varnock::CamshaftWindows* windows = varnock::GetCamshaftWindows())
        windows->Forget(*this);
    int const target = m_target.load();
    if (target != -1 && CFueGroeSignalRegistry::Instance().Generator(target) == this)
        CFueGroeSignalRegistry::Instance().Unregister(target);
}

void CDrehzahlNockenwelleNp::Create(CString const& name, CModule* parent) {
    CDrehzahlQuelleBasis::Create(name, parent);
}

long CDrehzahlNockenwelleNp::OnInsertCandidate(wchar_t const* type) {
    long const result = CDrehzahlQuelleBasis::OnInsertCandidate(type);
    RequestRestart();
    return result;
}

void CDrehzahlNockenwelleNp::Lookup(lookup::mode mode) {
    CDrehzahlQuelleBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    CamshaftSettings s = Settings();
    s.target = m_target.load();
    sea->LookupInt(mode, Key(L"-KurbelwellenAppSigId"), s.target, 0);
    CString const key = Key(L"-Nockenwellen-Pulsdetektion");
    sea->LookupInt(mode, key, s.pulsesPerRev, 0);
    sea->LookupString(mode, key, s.pattern, 1);
    sea->LookupBool(mode, key, s.high, 2);
    sea->LookupFloat(mode, key, s.lower, 3);
    sea->LookupFloat(mode, key, s.upper, 4);
    if (mode == lookup::write)
        return;
    s.sensor = AppSignal();
    SetTarget(s.target);
    s.target = m_target.load();
    m_settings.Force(s);
}

bool CDrehzahlNockenwelleNp::SetTarget(int id) {
    int const current = m_target.load();
    if (id == current)
        return true;
    CFueGroeSignalRegistry& registry = CFueGroeSignalRegistry::Instance();
    if (id != -1 && !registry.Register({id, this}))
        return false;
    if (current != -1)
        registry.Unregister(current);
    m_target.store(id);
    return true;
}

CamshaftSettings CDrehzahlNockenwelleNp::Settings() const { return m_settings.Get(); }

void CDrehzahlNockenwelleNp::ApplySettings(CamshaftSettings const& settings) {
    AssignAppSignal(settings.sensor);
    SetTarget(settings.target);
    CamshaftSettings s = settings;
    s.sensor = AppSignal();
    s.target = m_target.load();
    m_settings.Force(s);
}

void CDrehzahlNockenwelleNp::Restart(unsigned frames) {
    m_camList.Reset();
    m_camList.SetSignalId(AppSignal());
    m_detector.SchrankenSetzen(m_working.upper, m_working.lower);
    m_detector.QuellenPulseProUmdr(static_cast<unsigned>(m_working.pulsesPerRev > 0 ? m_working.pulsesPerRev : 1));
    m_detector.TtlKorrekturAktivieren(true);
    m_detector.BeideFlankenSuchen(true);
    m_detector.Neustart();
    m_zeroList.Reset();
    m_zeroList.SetSignalId(m_target.load());
    m_matcher.SetPattern(m_working.pattern, m_working.pulsesPerRev);
    m_status.store(m_matcher.Valid() ? 1 : 0);
    m_currentSpeed = 0.0f;
    (void)frames;
}

void CDrehzahlNockenwelleNp::ProcessSignal(CSignalBase& signal, CTrain& train) {
    CDescription const& description = signal.description();
    int const count = description.X(0).count();
    unsigned const n = count > 0 ? static_cast<unsigned>(count) : 0u;
    if (m_settings.TakeIfChanged(m_working))
        m_restart.store(true);
    bool const restart = m_restart.exchange(false);
    if (signal.id() != m_lastSignalId || restart) {
        InitFromSignal(signal);
        Restart(n);
        m_channelUsable = FindInputChannel(signal);
        if (m_channelUsable) {
            int const kind = description.Y(static_cast<unsigned>(m_channel)).kind();
            m_channelUsable = kind == 2;
            if (kind == 3)
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"%s: Der ausgew\u00e4hlte Sensorkanal enth\u00e4lt keine Analog-Daten, sondern "
                              L"QRT-codierte Drehzahl(en). Verarbeitung nicht m\u00f6glich.\n",
                              UserIfName().GetString());
            else if (kind != 2)
                PrWin::Output(PrWin::CatInternal, PrWin::StyleWarning,
                              L"%s: Der ausgew\u00e4hlte Sensorkanal enth\u00e4lt keine Analog-Daten. Verarbeitung "
                              L"nicht m\u00f6glich.\n",
                              UserIfName().GetString());
        }
    }
    if (!m_channelUsable || AppSignal() == -1 || n == 0)
        return;
    auto const* typed = dynamic_cast<CTypedSignal<float> const*>(&signal);
    unsigned const stride = description.YDims();
    if (typed == nullptr || typed->samples() < n * stride)
        return;
    m_detector.PulseSuchen(typed->begin() + m_channel, n, stride, m_camList);
    m_currentSpeed = 0.5f * m_camList.CalcAverPulsF(m_sampleRate);
    train.couple(m_camList);
    if (m_statisticsRequest.exchange(false)) {
        std::lock_guard<std::mutex> guard(m_statisticsLock);
        m_statistics[0] = m_detector.MinSample();
        m_statistics[1] = m_detector.MaxSample();
        m_statistics[2] = m_detector.AvgSample();
        m_statistics[3] = m_detector.SdvSample();
        m_haveStatistics = true;
    }
    m_symbols = m_matcher.Process(m_camList, m_working.high);
    if (m_matcher.Valid())
        m_camList.DebugOutput(m_symbols.GetString(), 10);
    m_status.store(!m_matcher.Valid() ? 0 : m_matcher.Synchronised() ? 2 : 1);
    if (m_target.load() != -1) {
        if (m_matcher.Synchronised()) {
            m_zeroList.ReduceToPostGap(m_camList);
            m_zeroList.SetSignalId(m_target.load());
            m_zeroList.SetPulseProUmdr(0.5f);
            m_zeroList.CalcAverPulsF(m_sampleRate);
        } else {
            m_zeroList.Reset();
            m_zeroList.SetSignalId(m_target.load());
        }
        train.couple(m_zeroList);
    }
    AccumulateDisplay(static_cast<float>(n) * description.X(0).delta());
    ExportSpeed(m_camList, signal);
}
