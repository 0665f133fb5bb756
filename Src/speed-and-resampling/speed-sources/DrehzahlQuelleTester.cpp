/*
 * Generates a speed list from settings alone; the generators take a block's length and sample
 * step, not its sample values. Settings wait in m_pending until ProcessSignal finds a refresh due
 * and copies them to m_work, which both generators read. The list is then emptied, filled by the
 * generator of the chosen mode, coupled to the train and exported. A ramp continues across blocks
 * because m_currentSpeed and m_sign hold its state.
 */
#include "speed-and-resampling/speed-sources/DrehzahlQuelleTester.h"

#include "Sibrant/Signal.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_DYNCREATE(CDrehzahlQuelleTester, CDrehzahlQuelleBasis)

CDrehzahlQuelleTester::CDrehzahlQuelleTester() {
    RestartRamp();
    m_enabled.store(false);
}

CDrehzahlQuelleTester::~CDrehzahlQuelleTester() { varnock::ForgetWindow(*this); }

void CDrehzahlQuelleTester::Lookup(lookup::mode mode) {
    CDrehzahlQuelleBasis::Lookup(mode);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    if (sea == nullptr)
        return;
    STesterSettings s = m_pending.Get();
    if (mode == lookup::readonly && !IsEnabled())
        s.mode = 2;
    CString const key = Key(L"-Params");
    sea->LookupInt(mode, key, s.mode, 0);
    sea->LookupFloat(mode, key, s.fixedSpeed, 1);
    sea->LookupFloat(mode, key, s.rampStart, 2);
    sea->LookupFloat(mode, key, s.rampEnd, 3);
    sea->LookupFloat(mode, key, s.acceleration, 4);
    sea->LookupInt(mode, key, s.direction, 5);
    if (mode != lookup::write)
        SetSettings(s);
}

// Checks just the values the chosen mode uses: mode 0 passes even with a rampEnd below rampStart.
bool CDrehzahlQuelleTester::Valid(STesterSettings const& s) {
    if (s.mode == 0)
        return s.fixedSpeed >= 0.0f;
    if (s.mode == 1)
        return s.rampEnd >= s.rampStart && s.acceleration >= 0.0f;
    return true;
}

void CDrehzahlQuelleTester::SetSettings(STesterSettings const& settings) {
    m_pending.Set(settings);
    m_enabled.store(settings.mode != 2);
    RequestRefresh();
}

void CDrehzahlQuelleTester::OpenSettingsDialog() {
    if (CurrentUserLevel() <= 1)
        return;
    varnock::ToggleWindow(*this);
}

// Leaves m_currentSpeed and m_sign alone, so a running ramp goes on from its present speed under
// the new limits.
void CDrehzahlQuelleTester::ApplySettings() {
    m_work = m_pending.Get();
    m_output.SetSignalId(AppSignal());
    m_countdown = 0.0f;
    m_refresh.store(false);
}

void CDrehzahlQuelleTester::RestartRamp() {
    if (m_work.direction == 1) {
        m_currentSpeed = m_work.rampEnd;
        m_sign = -1;
    } else {
        m_currentSpeed = m_work.rampStart;
        m_sign = 1;
    }
}

void CDrehzahlQuelleTester::SetSamplePeriod(float seconds) {
    m_samplePeriod = seconds;
    m_sampleRate = 1.0f / seconds;
    m_output.SetTimeBase(m_sampleRate);
}

void CDrehzahlQuelleTester::ProcessSignal(CSignalBase& signal, CTrain& train) {
    if (RefreshDue())
        ApplySettings();
    // Comes after ApplySettings because RestartRamp reads its limits and direction from m_work.
    if (m_resetRamp.exchange(false) || m_first) {
        RestartRamp();
        m_first = false;
    }
    if (m_work.mode == 2 || AppSignal() == -1)
        return;
    unsigned const n = varnock::BlockLength(signal);
    float const dt = signal.description().X(0).delta();
    // The negated comparison rejects NaN as well; a zero step would make the rate infinite.
    if (!(dt > 0.0f) || !std::isfinite(dt))
        return;
    SetSamplePeriod(dt);
    if (signal.id() != m_resultId) {
        m_output.Reset();
        m_output.entries().reserve(n + 1);
        m_resultId = signal.id();
    }
    m_output.SetEmpty();
    if (m_work.mode == 0) {
        m_currentSpeed = GenerateConstantSpeed(m_work.fixedSpeed, n);
    } else if (m_work.mode == 1) {
        m_currentSpeed = GenerateRamp(n);
    } else {
        m_currentSpeed = 0.0f;
        return;
    }
    train.couple(m_output);
    AccumulateDisplay(static_cast<float>(n) * dt);
    ExportSpeed(m_output, signal);
}

// Spaces the entries by the pulse interval and carries the fraction along: at 1000 Hz, 40
// revolutions per second and 4 pulses the interval is 6.25 samples, so the lengths run 6, 6, 6, 7.
// Each entry's value is the samples per revolution, here 25.
float CDrehzahlQuelleTester::GenerateConstantSpeed(float f, unsigned n) {
    if (f == 0.0f || !std::isfinite(f))
        return 0.0f;
    double const revolution = static_cast<double>(m_sampleRate) / f;
    double const pulse = revolution / static_cast<double>(std::max(1, m_sourcePulses.load()));
    // Pulses closer than one sample cannot be placed: one entry per sample at the speed.
    double const d = std::max(pulse, 1.0);
    double carry = 0.0;
    // With n above d and carry below 1, k never exceeds n, so the unsigned subtraction cannot
    // wrap.
    while (n > d) {
        double const t = d + carry;
        auto const k = static_cast<unsigned>(t);
        m_output.AddEntry(k, static_cast<float>(revolution));
        carry = t - k;
        n -= k;
    }
    m_output.CompletePulsList(n);
    return m_output.CalcAverPulsF(m_sampleRate);
}

// F is revolutions per sample, G its reciprocal and E the change of F per sample. At 1000 Hz, 50
// revolutions per second and 4 pulses, F is 0.05, G 20 and h 5; a rising acceleration of 10 then
// takes F to 0.05005.
float CDrehzahlQuelleTester::GenerateRamp(unsigned n) {
    double v = m_currentSpeed;
    // The limits are tested once per block, so a ramp can pass them within one. Direction 0 jumps
    // back to rampStart; the others fall from rampEnd.
    if (v > m_work.rampEnd) {
        if (m_work.direction == 0) {
            v = m_work.rampStart;
            m_sign = 1;
        } else {
            v = m_work.rampEnd;
            m_sign = -1;
        }
    }
    if (v < m_work.rampStart) {
        if (m_work.direction == 1) {
            v = m_work.rampEnd;
            m_sign = -1;
        } else {
            v = m_work.rampStart;
            m_sign = 1;
        }
    }
    if (v < 0.01)
        v = 0.01;
    double const pulses = std::max(1, m_sourcePulses.load());
    double F = v * m_samplePeriod;
    double const E = m_sign * static_cast<double>(m_work.acceleration) * m_samplePeriod * m_samplePeriod;
    double G = 1.0 / F;
    // An interval below one sample (speed times pulses at or above the rate) still advances by
    // one sample, so that the block ends.
    auto interval = [pulses](double g) { return std::max<unsigned>(1u, static_cast<unsigned>(g / pulses)); };
    unsigned h = interval(G);
    while (n >= h) {
        m_output.AddEntry(h, static_cast<float>(G));
        n -= h;
        F += h * E;
        // A falling ramp may pass through standstill within a block; it stays at its floor.
        F = std::max(F, 0.01 * m_samplePeriod);
        G = 1.0 / F;
        h = interval(G);
    }
    // The rest is shorter than an interval but still advances F, so the speed continues smoothly
    // into the next block.
    if (n > 0) {
        m_output.AddEntry(n, static_cast<float>(G));
        F += n * E;
    }
    m_output.CompletePulsList(0);
    m_output.CalcAverPulsF(m_sampleRate);
    // The speed at the block's end, not its mean, because the next call starts from it.
    return static_cast<float>(F / m_samplePeriod);
}
