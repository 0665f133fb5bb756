#include "speed-and-resampling/QrtSpeedDecoder.h"

#include "numeric/VectorOps.h"

#include <algorithm>
#include <cmath>

double CQrtSpeedDecoder::TickSeconds(unsigned int boxRate) {
    switch (boxRate) {
    case 48000:
    case 96000: return 8.138021e-8;
    case 25000:
    case 12500: return 1.5625e-7;
    case 24000:
    case 12000: return 1.6276e-7;
    default: return 7.8125e-8;
    }
}

void CQrtSpeedDecoder::Restart(unsigned int n, float sampleRate, float latency, int appSignal) {
    m_list.Reset();
    m_list.entries().reserve(n);
    m_list.SetSignalId(appSignal);
    m_list.CalcAverPulsF(sampleRate);
    m_sampleRate = sampleRate;
    // The buffer grows for a longer block and keeps its size for a shorter one.
    m_capacity = std::max(m_capacity, 2u * static_cast<size_t>(n) + 1u);
    m_times.clear();
    m_times.reserve(m_capacity);
    m_accumulated = 0.0;
    float const minDistance = sampleRate * 0.001f * static_cast<float>(m_resolution);
    m_minDistance = minDistance > 0.0f && std::isfinite(minDistance) ? static_cast<unsigned int>(minDistance) : 0u;
    m_groups = 0;
    if (m_pulsesPerEntry == 0)
        m_pulsesPerEntry = 1;
    m_pending = 0;
    m_boxRate = sampleRate > 0.0f && std::isfinite(sampleRate) ? static_cast<unsigned int>(sampleRate) : 0u;
    m_latency = latency >= 0.0f ? latency : kDefaultLatency;
    m_dropped = 0;
}

int CQrtSpeedDecoder::TakeErrorBits() {
    int const count = m_errorBits;
    m_errorBits = 0;
    return count;
}

void CQrtSpeedDecoder::Append(float t) {
    // The buffer keeps its size whatever the words say: a pulse without room is counted, not kept.
    if (m_times.size() >= m_capacity) {
        ++m_dropped;
        return;
    }
    m_times.push_back(t);
}

bool CQrtSpeedDecoder::Decode(uint32_t const* words, size_t available, unsigned int stride, unsigned int n) {
    m_list.SetEmpty();
    if (n == 0)
        return false;
    if (words == nullptr || stride == 0 || available < static_cast<size_t>(n - 1) * stride + 1)
        return false;
    double const samplesPerTick = TickSeconds(m_boxRate) * static_cast<double>(m_sampleRate);
    for (unsigned int i = 0; i < n; ++i) {
        uint32_t const word = words[static_cast<size_t>(i) * stride];
        unsigned int const code = m_lowWord ? (word & 0xFFFFu) : (word >> 16);
        if ((code & 0x80u) == 0)
            continue;
        if ((code & 0x40u) != 0) {
            if (m_errorBits == 0 && m_firstError)
                m_firstError();
            ++m_errorBits;
        }
        if ((code & 0x20u) != 0)
            Append(static_cast<float>(i + static_cast<double>(code >> 8) * samplesPerTick));
    }
    if (m_times.empty()) {
        m_list.CompletePulsList(n);
        m_accumulated += n;
        return true;
    }
    // Carried times were stored without latency: every buffered time gets it now.
    DVL::AddFloatIp(m_times.data(), static_cast<unsigned>(m_times.size()), 1, m_latency);
    unsigned int last = 0;
    unsigned int distance = 0;
    double previous = 0.0;
    int remaining = m_pending > 0 ? m_pending : m_pulsesPerEntry;
    size_t used = 0;
    for (; used < m_times.size(); ++used) {
        // Positions beyond one sample (possible in the words, not from a sound box) must not
        // make time run back.
        float const t = std::max(m_times[used], static_cast<float>(previous));
        if (!(t < static_cast<float>(n)))
            break;
        unsigned int const k = t > 0.0f ? static_cast<unsigned int>(t) : 0u;
        m_accumulated += t - previous;
        distance += k - last;
        previous = t;
        last = k;
        if (--remaining == 0) {
            remaining = m_pulsesPerEntry;
            ++m_groups;
            if (distance > 0 && distance >= m_minDistance) {
                double const value =
                    m_accumulated * m_pulsesPerRev / (static_cast<double>(m_groups) * m_pulsesPerEntry);
                m_list.AddEntry(distance, static_cast<float>(value));
                distance = 0;
                m_groups = 0;
                m_accumulated = 0.0;
            }
        }
    }
    m_list.CompletePulsList(n - last + distance);
    m_accumulated += n - previous;
    m_pending = remaining;
    m_times.erase(m_times.begin(), m_times.begin() + static_cast<std::ptrdiff_t>(used));
    if (!m_times.empty())
        DVL::AddFloatIp(m_times.data(), static_cast<unsigned>(m_times.size()), 1, -m_latency - static_cast<float>(n));
    return true;
}
