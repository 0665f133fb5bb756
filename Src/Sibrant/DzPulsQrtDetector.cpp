#include "Sibrant/DzPulsQrtDetector.h"

#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"

void CDzPulsQrtDetector::Restart(unsigned int sampleRate, unsigned int pulsesPerRevolution, bool useLowHalf) {
    m_sampleRate = sampleRate;
    m_pulsesPerRev = pulsesPerRevolution;
    m_useLowHalf = useLowHalf;
    m_sinceEntry = 0.0f;
    m_minSamples = static_cast<uint32_t>(static_cast<float>(sampleRate) * m_minTime);
    m_merged = 0;
    m_countdown = 0;
    m_errorWords = 0;
    if (m_divider == 0)
        m_divider = 1;
}

void CDzPulsQrtDetector::SetMinPulsTime(float seconds) {
    m_minTime = seconds;
    m_minSamples = static_cast<uint32_t>(static_cast<float>(m_sampleRate) * seconds);
}

void CDzPulsQrtDetector::SetMinPulsSamples(unsigned int n) {
    m_minSamples = n;
    m_minTime = m_sampleRate > 0 ? static_cast<float>(n) / static_cast<float>(m_sampleRate) : 0.0f;
}

float CDzPulsQrtDetector::TickSize() const {
    float c = 7.8125e-8f;  // 1 / 12 800 000
    switch (m_sampleRate) {
    case 48000:
    case 96000:
        c = 8.138021e-8f;  // 1 / 12 288 000
        break;
    case 12000:
    case 24000: c = 1.6276e-7f; break;
    case 12500:
    case 25000:
        c = 1.5625e-7f;  // 1 / 6 400 000
        break;
    default: break;
    }
    return static_cast<float>(m_sampleRate) * c;
}

unsigned int CDzPulsQrtDetector::PulseSuchen(uint32_t const* words, unsigned int count, unsigned int stride,
                                             CDzPulsListe& list) {
    list.SetEmpty();
    list.SetPulseProUmdr(static_cast<float>(m_pulsesPerRev));
    if (words == nullptr || count == 0) {
        list.CompletePulsList(0);
        return 0;
    }
    float const tick = TickSize();
    uint32_t n = m_countdown > 0 ? m_countdown : m_divider;
    unsigned int errors = 0;
    float lastPos = 0.0f;
    uint32_t lastIntPos = 0;
    uint32_t gap = 0;
    for (unsigned int i = 0; i < count; ++i) {
        uint32_t const w = Code(words[static_cast<size_t>(i) * stride]);
        if ((w & kEdgeBits) != kEdgeBits)
            continue;
        if (w & kErrorBit)
            ++errors;
        float const p = static_cast<float>(i) + static_cast<float>(w >> 8) * tick;
        uint32_t const ip = static_cast<uint32_t>(p);
        m_sinceEntry += p - lastPos;
        gap += ip - lastIntPos;
        lastPos = p;
        lastIntPos = ip;
        if (--n != 0)
            continue;
        n = m_divider;
        ++m_merged;
        if (gap == 0 || gap < m_minSamples)
            continue;  // merged into the next pulse
        float const value = m_sinceEntry * static_cast<float>(m_pulsesPerRev) /
                            (static_cast<float>(m_merged) * static_cast<float>(m_divider));
        list.AddEntry(gap, value);
        gap = 0;
        m_merged = 0;
        m_sinceEntry = 0.0f;
    }
    list.CompletePulsList(count - lastIntPos + gap);
    m_sinceEntry += static_cast<float>(count) - lastPos;
    m_countdown = n;
    m_errorWords += errors;
    return errors;
}

namespace {

// Ticks per sample of the code words at a rate.
float TicksPerSample(float rate) {
    if (rate <= 50000.0f)
        return 256.0f;
    if (rate <= 100000.0f)
        return 128.0f;
    return 64.0f;
}

}  // namespace

unsigned int CDzPulsQrtDetector::Downsampling(uint32_t const* in, unsigned int count, uint32_t* out,
                                              unsigned int outStride, float ratio, float& carry) const {
    if (!(ratio > 0.0f) || in == nullptr || out == nullptr)
        return 0;
    if (ratio >= 1.0f) {
        DVL::Interleave(out, outStride, in, 1, count);
        return count;
    }
    float const b = static_cast<float>(count) * ratio + carry;
    auto const m = static_cast<unsigned int>(b);
    DVL::SetConstant(reinterpret_cast<int*>(out), m, outStride, 0);
    float const inTick = 1.0f / TicksPerSample(static_cast<float>(m_sampleRate));
    float const outTicks =
        TicksPerSample(static_cast<float>(static_cast<uint32_t>(static_cast<float>(m_sampleRate) * ratio)));
    float const offset = 1.0f - carry;
    for (unsigned int i = 0; i < count; ++i) {
        for (unsigned int shift : {0u, 16u}) {
            uint32_t const w = (in[i] >> shift) & 0xFFFFu;
            if ((w & kEdgeBits) != kEdgeBits || (w & kErrorBit))
                continue;
            float const q = (static_cast<float>(i) + static_cast<float>(w >> 8) * inTick) * ratio + offset;
            auto const j = static_cast<unsigned int>(q);
            if (j >= m)
                continue;  // would lie past the words zeroed and counted here
            uint32_t& target = out[static_cast<size_t>(j) * outStride];
            if ((target >> shift) & kMarkBit)
                target |= kErrorBit << shift;
            else {
                uint32_t const ticks = static_cast<uint32_t>((q - static_cast<float>(j)) * outTicks) & 0xFFu;
                target |= (kEdgeBits | ticks << 8) << shift;
            }
        }
    }
    carry = b - static_cast<float>(m);
    return m;
}
