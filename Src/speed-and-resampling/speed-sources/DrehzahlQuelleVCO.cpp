/*
 * Averages one channel of a block over windows of m_work.window samples and stores each scaled
 * mean as samples per revolution. Lookup and SetSettings put new values into m_pending and request
 * a refresh; Restart copies them to m_work, so a block runs with one set throughout. ProcessSignal
 * restarts on a new signal id or a due refresh, then fills the list, takes speed and direction
 * from it, couples it and exports it.
 */
#include "speed-and-resampling/speed-sources/DrehzahlQuelleVCO.h"

#include "Sibrant/Signal.h"

#include "numeric/VectorStatistics.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <cmath>

IMPLEMENT_DYNCREATE(CDrehzahlQuelleVCO, CDrehzahlQuelleBasis)

CDrehzahlQuelleVCO::CDrehzahlQuelleVCO() = default;

CDrehzahlQuelleVCO::~CDrehzahlQuelleVCO() { varnock::ForgetWindow(*this); }

void CDrehzahlQuelleVCO::Lookup(lookup::mode mode) {
    CDrehzahlQuelleBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    SVcoSettings s = m_pending.Get();
    CString const key = Key(L"-Skalierung");
    int window = static_cast<int>(s.window);
    sea->LookupFloat(mode, key, s.scale, 0);
    sea->LookupBool(mode, key, s.rpm, 1);
    sea->LookupInt(mode, key, window, 2);
    if (mode == lookup::write)
        return;
    // A window below one sample would never end a block.
    s.window = window > 0 ? static_cast<unsigned>(window) : 1u;
    m_pending.Set(s);
    RequestRefresh();
}

void CDrehzahlQuelleVCO::SetSettings(SVcoSettings const& settings) {
    SVcoSettings s = settings;
    // Raised to 1 before the comparison in Set: a window of 0 would make the reciprocal infinite
    // and the loop in ProcessSignal endless.
    if (s.window == 0)
        s.window = 1;
    if (m_pending.Set(s))
        RequestRefresh();
}

void CDrehzahlQuelleVCO::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 1)
        return;
    varnock::ToggleWindow(*this);
}

void CDrehzahlQuelleVCO::Restart() {
    m_work = m_pending.Get();
    // Belongs to m_work.window; the two must change together or the full windows get a wrong mean.
    m_reciprocal = 1.0f / static_cast<float>(m_work.window);
    m_output.Reset();
    m_output.entries().reserve(1000);
    m_output.SetSignalId(AppSignal());
    m_output.SetTimeBase(m_sampleRate);
    m_refresh.store(false);
    m_countdown = 0.0f;
}

void CDrehzahlQuelleVCO::ProcessSignal(CSignalBase& signal, CTrain& train) {
    // Cleared first, so that each early return below leaves a speed of 0.
    m_currentSpeed = 0.0f;
    TakeSampleRate(signal);
    if (signal.id() != m_lastSignalId || RefreshDue()) {
        InitFromSignal(signal);
        Restart();
        m_found = FindInputChannel(signal);
    }
    float const* samples = varnock::BlockFloats(signal);
    unsigned n = varnock::BlockLength(signal);
    if (!m_found || AppSignal() == -1 || m_work.scale == 0.0f || samples == nullptr || n == 0)
        return;
    // Converts to Hz: a scale of 600 rpm per unit becomes 10, so a window mean of 2.5 gives 25 Hz
    // and, at 1000 samples per second, an entry value of 40.
    float const s = m_work.rpm ? m_work.scale / 60.0f : m_work.scale;
    unsigned const stride = signal.description().YDims();
    float const* x = samples + m_channel;
    unsigned const window = m_work.window;
    m_output.SetEmpty();
    auto add = [this](unsigned length, float v) {
        // A mean that is no number (a NaN sample) counts as standstill.
        m_output.AddEntry(length, v != 0.0f && std::isfinite(v) ? m_sampleRate / v : 0.0f);
    };
    while (n >= window) {
        add(window, DVL::VectorSum(x, window, stride) * m_reciprocal * s);
        n -= window;
        x += static_cast<size_t>(window) * stride;
    }
    // The shorter rest is divided by its own length: 1300 samples with a window of 512 leave 276.
    if (n > 0)
        add(n, DVL::VectorSum(x, n, stride) * s / static_cast<float>(n));
    m_output.CompletePulsList(0);
    m_currentSpeed = m_output.CalcAverPulsF(m_sampleRate);
    m_direction = m_output.ReverseFactor();
    train.couple(m_output);
    AccumulateDisplay(static_cast<float>(varnock::BlockLength(signal)) * signal.description().X(0).delta());
    ExportSpeed(m_output, signal);
}
