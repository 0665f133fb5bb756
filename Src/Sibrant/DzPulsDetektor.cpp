#include "Sibrant/DzPulsDetektor.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <limits>

CDzPulsDetektor::CDzPulsDetektor() { Neustart(); }

CDzPulsDetektor::CDzPulsDetektor(CDzPulsDetektor const& other) {
    CopySettings(other);
    Neustart();
}

CDzPulsDetektor& CDzPulsDetektor::operator=(CDzPulsDetektor const& other) {
    CopySettings(other);
    Neustart();
    return *this;
}

void CDzPulsDetektor::CopySettings(CDzPulsDetektor const& other) {
    m_upper = other.m_upper;
    m_lower = other.m_lower;
    m_sourcePulses = other.m_sourcePulses;
    m_sourcePulsesReal = other.m_sourcePulsesReal;
    m_divider = other.m_divider;
    m_inverseDivider = other.m_inverseDivider;
    m_minLength = other.m_minLength;
    m_filterOn = other.m_filterOn;
    m_filterThreshold = other.m_filterThreshold;
    m_runIn = other.m_runIn;
    m_deadTime = other.m_deadTime;
    m_ttl = other.m_ttl;
    m_falling = other.m_falling;
    m_both = other.m_both;
    m_gapCorrection = other.m_gapCorrection;
    m_gapFactor = other.m_gapFactor;
}

bool CDzPulsDetektor::operator==(CDzPulsDetektor const& o) const {
    return m_lower == o.m_lower && m_upper == o.m_upper && m_sourcePulses == o.m_sourcePulses &&
           m_sourcePulsesReal == o.m_sourcePulsesReal && m_minLength == o.m_minLength && m_falling == o.m_falling &&
           m_both == o.m_both && m_ttl == o.m_ttl && m_filterOn == o.m_filterOn &&
           m_filterThreshold == o.m_filterThreshold && m_runIn == o.m_runIn && m_deadTime == o.m_deadTime &&
           m_divider == o.m_divider && m_inverseDivider == o.m_inverseDivider && m_gapCorrection == o.m_gapCorrection &&
           m_gapFactor == o.m_gapFactor;
}

void CDzPulsDetektor::Neustart() {
    m_firstBlock = true;
    m_levelHigh = false;
    m_fraction = 0.0f;
    m_lastLength = 0.0f;
    m_merged = 0;
    m_runInCounter = static_cast<int32_t>(m_runIn);
    m_rejectCounter = 0;
    m_deadCounter = static_cast<int32_t>(m_deadTime);
    m_countdown = 0;
    m_longTerm = SampleSatistikInfo();
}

void CDzPulsDetektor::PulsTeilerSetzen(unsigned int n) {
    m_divider = n;
    m_inverseDivider = n < 2 ? 1.0f : 1.0f / static_cast<float>(n);
}

void CDzPulsDetektor::StoerpulsFilterAktivieren(bool on, float threshold, unsigned int runIn, unsigned int deadTime) {
    m_filterOn = on;
    m_filterThreshold = threshold;
    m_runIn = runIn;
    m_deadTime = deadTime;
}

float CDzPulsDetektor::SdvSample() const {
    return std::sqrt(m_longTerm.meanSquare - m_longTerm.mean * m_longTerm.mean);
}

namespace {

// One sample into a block's statistics (min, max, sum, sum of squares, level above and below);
// the levels above and below split at `split`. Separate references, so that a caller's locals
// stay scalars in registers.
inline void AddSample(float& min, float& max, float& sum, float& squares, float& above, float& below, float split,
                      float x) {
    min = std::min(min, x);
    max = std::max(max, x);
    sum += x;
    squares += x * x;
    if (x > split)
        above = 0.995f * above + 0.005f * x;
    else
        below = 0.995f * below + 0.005f * x;
}

}  // namespace

void CDzPulsDetektor::SampleAufmitteln(float x) {
    AddSample(m_block.min, m_block.max, m_block.mean, m_block.meanSquare, m_block.meanAbove, m_block.meanBelow,
              m_longTerm.mean, x);
}

namespace {

// The last sample of [first, end) that is a number, or `before` when there is none.
inline float LastNumber(float const* samples, size_t stride, unsigned int first, unsigned int end, float before) {
    for (unsigned int i = end; i > first; --i) {
        float const x = samples[static_cast<size_t>(i - 1) * stride];
        if (!std::isnan(x))
            return x;
    }
    return before;
}

}  // namespace

void CDzPulsDetektor::PulseSuchen(float const* samples, unsigned int count, unsigned int stride, CDzPulsListe& list) {
    if (samples == nullptr || count == 0)
        return;
    int32_t c = m_countdown > 0 ? m_countdown : static_cast<int32_t>(m_divider);
    bool const risingCounts = m_both || !m_falling;
    bool const fallingCounts = m_both || m_falling;

    float const s0 = samples[0];
    if (m_firstBlock) {
        m_previous = s0;
        m_levelHigh = s0 > m_upper;
        m_firstBlock = false;
    }
    float previous = m_previous;

    // TTL smoothing: each number weighed with the smoothed number before it, into a buffer that
    // the two passes below read in place of the block.
    float const* in = samples;
    size_t step = stride;
    if (m_ttl) {
        m_smoothed.resize(count);
        float before = previous;
        for (unsigned int i = 0; i < count; ++i) {
            float x = samples[static_cast<size_t>(i) * stride];
            if (!std::isnan(x)) {
                if (!std::isnan(before))
                    x = 0.85f * x + 0.15f * before;
                before = x;
            }
            m_smoothed[i] = x;
        }
        in = m_smoothed.data();
        step = 1;
    }

    // First pass: the statistics, each in a local of its own. A sample
    // that is no number changes nothing but the count, so it cannot poison the statistics or the
    // level. The block's range opens at its first sample as it came, before any smoothing (at
    // the first number when that sample is none).
    float const split = m_longTerm.mean;
    float low = std::numeric_limits<float>::infinity();
    float high = -std::numeric_limits<float>::infinity();
    if (!std::isnan(s0))
        low = high = s0;
    float sum = 0.0f;
    float squares = 0.0f;
    float above = m_longTerm.meanAbove;
    float below = m_longTerm.meanBelow;
    unsigned int finite = 0;
    for (unsigned int i = 0; i < count; ++i) {
        float const x = in[static_cast<size_t>(i) * step];
        if (std::isnan(x))
            continue;
        ++finite;
        AddSample(low, high, sum, squares, above, below, split, x);
    }
    SampleSatistikInfo block;
    block.min = low;
    block.max = high;
    block.mean = sum;
    block.meanSquare = squares;
    block.meanAbove = above;
    block.meanBelow = below;

    // Second pass: the edges. From each sample on, the search runs to the next one across the
    // threshold the level waits for (no number crosses none); the samples between only count,
    // in the samples since the last entry and in the dead time.
    list.SetEmpty();
    bool levelHigh = m_levelHigh;
    auto dead = static_cast<uint32_t>(m_deadCounter);
    float const upper = m_upper;
    float const lower = m_lower;
    auto const deadTime = static_cast<int32_t>(m_deadTime);
    unsigned int k = 0;
    unsigned int i = 0;
    while (i < count) {
        unsigned int j = i;
        if (levelHigh)
            while (j < count && !(in[static_cast<size_t>(j) * step] < lower))
                ++j;
        else
            while (j < count && !(in[static_cast<size_t>(j) * step] > upper))
                ++j;
        if (j == count) {
            k += count - i;
            dead -= count - i;
            previous = LastNumber(in, step, i, count, previous);
            break;
        }
        previous = LastNumber(in, step, i, j, previous);
        k += j - i + 1;
        dead -= j - i + 1;
        float const x = in[static_cast<size_t>(j) * step];
        levelHigh = !levelHigh;
        bool const rising = levelHigh;
        if ((rising ? risingCounts : fallingCounts) && static_cast<int32_t>(dead) <= 0) {
            if (--c == 0) {
                PulsEintragen(list, k, x, previous, rising);
                c = static_cast<int32_t>(m_divider);
            }
            dead = static_cast<uint32_t>(deadTime);
        }
        previous = x;
        i = j + 1;
    }
    m_levelHigh = levelHigh;
    m_deadCounter = static_cast<int32_t>(dead);

    m_block = block;
    list.CompletePulsList(k);
    list.SetPulseProUmdr(m_sourcePulsesReal * m_inverseDivider);
    m_fraction += static_cast<float>(k);
    m_previous = previous;
    m_countdown = c;

    if (finite == 0)
        return;
    float const n = static_cast<float>(finite);
    m_longTerm.min = 0.25f * m_block.min + 0.75f * m_longTerm.min;
    m_longTerm.max = 0.25f * m_block.max + 0.75f * m_longTerm.max;
    m_longTerm.mean = 0.25f * (m_block.mean / n) + 0.75f * m_longTerm.mean;
    m_longTerm.meanSquare = 0.25f * (m_block.meanSquare / n) + 0.75f * m_longTerm.meanSquare;
    m_longTerm.meanAbove = m_block.meanAbove;
    m_longTerm.meanBelow = m_block.meanBelow;
}

float CDzPulsDetektor::PulsEintragen(CDzPulsListe& list, unsigned int& k, float x, float previous, bool rising) {
    ++m_merged;
    if (static_cast<float>(m_minLength) > static_cast<float>(k) + m_fraction)
        return 0.0f;
    m_fraction += static_cast<float>(k) - 1.0f;
    float e = 0.0f;
    if (rising && x - previous > 0.0001f)
        e = (m_upper - previous) / (x - previous);
    else if (!rising && previous - x > 0.0001f)
        e = (m_lower - previous) / (x - previous);
    m_fraction += e;
    float const v = m_fraction * m_inverseDivider / static_cast<float>(m_merged) * m_sourcePulsesReal;

    if (!m_filterOn || FilterAccepts(v))
        m_lastLength = v;
    list.AddEntry(k, m_lastLength).SetHiFlank(rising);

    m_fraction = 1.0f - e;
    k = 0;
    m_merged = 0;
    return m_lastLength;
}

bool CDzPulsDetektor::FilterAccepts(float v) {
    // Without an accepted length there is nothing to compare with: the first pulse is the reference.
    bool accept = m_lastLength == 0.0f;
    double const r = std::fabs(static_cast<double>(m_lastLength) - v) / v;
    if (m_filterThreshold > r || m_runInCounter > 0)
        accept = true;
    if (m_rejectCounter > 0 && --m_rejectCounter == 0) {
        accept = true;
        m_runInCounter = static_cast<int32_t>(m_runIn) + 1;
    }
    if (accept) {
        m_runInCounter = std::max(m_runInCounter - 1, 0);
        m_rejectCounter = 0;
        return true;
    }
    // With a run-in of 0 the counter must still arm, or a real change of speed is never taken.
    if (m_rejectCounter == 0)
        m_rejectCounter = std::max<int32_t>(static_cast<int32_t>(m_runIn), 1);
    return false;
}

bool CDzPulsDetektor::AutoSchrankenSetzen(float const* stats) {
    float const min = stats ? stats[0] : m_longTerm.min;
    float const max = stats ? stats[1] : m_longTerm.max;
    float const mean = stats ? stats[2] : m_longTerm.mean;
    float const meanSquare = stats ? stats[3] : m_longTerm.meanSquare;
    return AutoSchrankenSetzen(min, max, mean, std::sqrt(meanSquare - mean * mean));
}

bool CDzPulsDetektor::AutoSchrankenSetzen(float min, float max, float mean, float sdv) {
    if (m_ttl) {
        float const d = 0.33f * (max - min);
        m_lower = min + d;
        m_upper = max - d;
    } else {
        float const d = 0.1f * (max - min);
        m_lower = std::max(mean - sdv, min + d);
        m_upper = std::min(mean + sdv, max - d);
    }
    return (max - min) > 3.0f * sdv;
}

CString const& CDzPulsDetektor::SettingsStringBilden() const {
    m_settings.Format(L"[%f|%f|%u|%u|%d|%d|%d|%f|%u|%u|%d]", static_cast<double>(m_lower), static_cast<double>(m_upper),
                      m_divider, m_minLength, m_both ? 1 : 0, m_ttl ? 1 : 0, m_filterOn ? 1 : 0, m_filterThreshold,
                      m_runIn, m_deadTime, m_falling ? 1 : 0);
    return m_settings;
}

bool CDzPulsDetektor::SettingsStringLesen(CString const& text) {
    m_settings = text;
    int at = 0;
    auto next = [&](CString& token) {
        token = text.Tokenize(L"[|]", at);
        return !token.IsEmpty();
    };
    auto toDouble = [](CString const& t) { return std::wcstod(t.GetString(), nullptr); };
    auto toUnsigned = [](CString const& t) { return static_cast<uint32_t>(std::wcstol(t.GetString(), nullptr, 10)); };
    auto toFlag = [](CString const& t) { return t[0] == L'1'; };

    CString t;
    if (!next(t))
        return false;
    m_lower = static_cast<float>(toDouble(t));
    if (!next(t))
        return false;
    m_upper = static_cast<float>(toDouble(t));
    if (!next(t))
        return false;
    PulsTeilerSetzen(std::max<uint32_t>(toUnsigned(t), 1));
    if (!next(t))
        return false;
    m_minLength = toUnsigned(t);
    if (!next(t))
        return false;
    m_both = toFlag(t);
    if (!next(t))
        return false;
    m_ttl = toFlag(t);
    if (!next(t))
        return false;
    m_filterOn = toFlag(t);
    if (!next(t))
        return false;
    m_filterThreshold = toDouble(t);
    if (!next(t))
        return false;
    m_runIn = toUnsigned(t);
    if (!next(t))
        return false;
    m_deadTime = toUnsigned(t);
    if (!next(t))
        return false;
    m_falling = toFlag(t);
    return true;
}
