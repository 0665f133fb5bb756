#include "Sibrant/DownsamplingFilter.h"

#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include <algorithm>

#include <cmath>

namespace {

float RangeSum(float const* in, unsigned int from, unsigned int to, unsigned int stride) {
    return to > from ? DVL::VectorSum(in + static_cast<size_t>(from) * stride, to - from, stride) : 0.0f;
}

void RangeMinMax(float const* in, unsigned int from, unsigned int to, unsigned int stride, float& lo, float& hi) {
    DVL::VectorMinMax(in + static_cast<size_t>(from) * stride, to - from, stride, lo, hi);
}

// Smallest and largest of inputs from .. to-1 (the input at from when the interval is empty).
void IntervalExtremes(float const* in, unsigned int from, unsigned int to, unsigned int count, unsigned int stride,
                      float& lo, float& hi) {
    lo = hi = in[static_cast<size_t>(std::min(from, count - 1)) * stride];
    if (to > from)
        RangeMinMax(in, from, to, stride, lo, hi);
}

// Walks the output intervals of one block (steps 2 to 6 of the reducers): emit(i, s, t, q) for
// output i over inputs s .. t-1, where q > 0 marks the interval begun in the previous block (q of
// its inputs lay there). A block too short for an output only calls collect(). Updates the carry;
// returns the outputs and the start of the tail.
template <class Emit, class Collect>
unsigned int Intervals(unsigned int count, float r, float& carry, unsigned int& tail, Emit emit, Collect collect) {
    float c = (1.0f - carry) * r;
    float const e = static_cast<float>(count) / r + carry;
    auto const k = static_cast<unsigned int>(e);
    if (k == 0) {
        collect();
        carry = e;
        tail = count;
        return 0;
    }
    auto const q = static_cast<unsigned int>(r * carry);
    auto end = [&] { return std::min(static_cast<unsigned int>(c + 1.0f), count); };
    unsigned int s = 0;
    unsigned int i = 0;
    if (q > 0) {
        unsigned int const t = end();
        emit(0u, 0u, t, q);
        c += r;
        s = t;
        i = 1;
    }
    carry = e - static_cast<float>(k);
    for (; i < k; ++i) {
        unsigned int const t = std::max(end(), s);
        emit(i, s, t, 0u);
        s = t;
        c += r;
    }
    tail = s;
    return k;
}

// The reducers' common start: nothing for a bad ratio or an empty block; ratios up to 1 (and any
// ratio the caller routes there) interpolate with stride-1 input and copy otherwise. Returns true
// when the block was handled.
bool SmallRatio(float* out, unsigned int outStride, float const* in, unsigned int count, unsigned int inStride, float r,
                float& carry, float gain, bool holdLast, bool interpolate, unsigned int& written,
                bool copyOnly = false) {
    written = 0;
    if (!(r > 0.0f) || count == 0)
        return true;
    if (!interpolate)
        return false;
    if (inStride == 1 && !copyOnly) {
        written = CDownsamplingFilter::DummDownsampling(out, outStride, in, count, r, carry, gain, holdLast);
        return true;
    }
    DVL::Interleave(out, outStride, in, inStride, count);
    DVL::MulFloatIp(out, count, outStride, gain);
    carry = 0.0f;
    written = count;
    return true;
}

}  // namespace

CDownsamplingFilter::CDownsamplingFilter() : m_coefficients(Prototype()) { FilterNormBerechnen(); }

void CDownsamplingFilter::FilterNormBerechnen() {
    double sum = 0.0;
    for (uint32_t i = 0; i < m_length; ++i)
        sum += m_coefficients[i];
    m_norm = static_cast<float>(sum / m_length);
}

void CDownsamplingFilter::SetDownscale(unsigned int k) {
    m_downscale = k == 0 ? 1 : k;
    m_maxRatio = m_prototypeRatio / static_cast<float>(m_downscale);
}

unsigned int CDownsamplingFilter::Downsampling(float* out, unsigned int outStride, float const* in, unsigned int count,
                                               float ratio, float& carry, float gain) const {
    return Filtered(out, outStride, in, count, ratio, carry, gain, false);
}

unsigned int CDownsamplingFilter::DownsamplingCpp(float* out, float const* in, unsigned int count, float ratio,
                                                  float& carry, float gain) const {
    return Filtered(out, 1, in, count, ratio, carry, gain, true);
}

unsigned int CDownsamplingFilter::Filtered(float* out, unsigned int outStride, float const* in, unsigned int count,
                                           float r, float& carry, float gain, bool cpp) const {
    if (!(r > 0.0f) || out == nullptr || in == nullptr)
        return 0;
    // The tap count is checked as a float first: a ratio out of range must not be converted.
    float const taps = static_cast<float>(m_length) * r / m_prototypeRatio + 0.5f;
    if (!(taps < static_cast<float>(m_length) + 1.0f))
        return 0;
    auto const f = static_cast<unsigned int>(taps);
    if (f < 2)
        return 0;
    float const oldCarry = carry;
    float const e = static_cast<float>(count) / r + carry;
    auto const k = static_cast<unsigned int>(e);
    carry = e - static_cast<float>(k);
    unsigned int const l = m_length / f;
    unsigned int const h = m_length - f * l;
    float const scale =
        cpp ? gain / ((static_cast<float>(f - 1) + static_cast<float>(m_length - (f - 1) * l) / static_cast<float>(l)) *
                      m_norm)
            : gain / ((static_cast<float>(f) + static_cast<float>(h) / static_cast<float>(l)) * m_norm);
    for (unsigned int i = 0; i < k; ++i) {
        float const x = (1.0f - oldCarry) * r + static_cast<float>(i) * r;
        auto const whole = static_cast<long>(x);
        float const p = x - static_cast<float>(whole);
        long const a = cpp ? static_cast<long>(l + h / 2) - static_cast<long>(p * static_cast<float>(l) + 0.5f)
                           : static_cast<long>(2 * l + h / 2) - std::lrint(p * static_cast<float>(l));
        float const* window = in + (whole - static_cast<long>(f / 2));
        float sum = 0.0f;
        for (unsigned int j = 0; j + 1 < f; ++j) {
            long const index = a + static_cast<long>(j * l);
            if (index >= static_cast<long>(m_length))
                break;
            sum += m_coefficients[index] * window[j];
        }
        out[static_cast<size_t>(i) * outStride] = sum * scale;
    }
    return k;
}

unsigned int CDownsamplingFilter::KeinDownsampling(float* out, float* in, unsigned int count, float, float&,
                                                   float gain) {
    std::copy(in, in + count, out);
    DVL::MulFloatIp(out, count, 1, gain);
    return count;
}

unsigned int CDownsamplingFilter::DummDownsampling(float* out, unsigned int outStride, float const* in,
                                                   unsigned int count, float r, float& carry, float gain,
                                                   bool holdLast) {
    if (!(r > 0.0f) || count == 0)
        return 0;
    float const oldCarry = carry;
    float const e = static_cast<float>(count) / r + carry;
    auto const k = static_cast<unsigned int>(e);
    carry = e - static_cast<float>(k);
    bool holding = false;
    for (unsigned int i = 0; i < k; ++i) {
        float const x = (1.0f - oldCarry) * r + static_cast<float>(i) * r;
        auto const t = static_cast<unsigned int>(x);
        float const p = x - static_cast<float>(t);
        holding = holding || (holdLast && t >= count - 1);
        float& target = out[static_cast<size_t>(i) * outStride];
        target = holding ? in[count - 1] : (1.0f - p) * in[t] + p * in[t + 1];
    }
    DVL::MulFloatIp(out, k, outStride, gain);
    return k;
}

unsigned int CDownsamplingFilter::SimpleDownsamplingMean(float* out, unsigned int outStride, float const* in,
                                                         unsigned int count, unsigned int inStride, float r,
                                                         float& carry, float& partial, float gain, bool holdLast) {
    unsigned int written = 0;
    if (SmallRatio(out, outStride, in, count, inStride, r, carry, gain, holdLast, r <= 1.0f, written)) {
        partial = inStride == 1 ? partial : 0.0f;
        return written;
    }
    unsigned int s = 0;
    unsigned int const k = Intervals(
        count, r, carry, s,
        [&](unsigned int i, unsigned int from, unsigned int to, unsigned int q) {
            float const sum = RangeSum(in, from, to, inStride);
            float value = in[static_cast<size_t>(std::min(from, count - 1)) * inStride];
            if (q > 0)
                value = (partial + sum) / static_cast<float>(q + to);
            else if (to > from)
                value = sum / static_cast<float>(to - from);
            out[static_cast<size_t>(i) * outStride] = value;
        },
        [&] { partial += RangeSum(in, 0, count, inStride); });
    if (k == 0)
        return 0;
    if (s < count)
        partial = RangeSum(in, s, count, inStride);
    else
        partial = carry * r >= 1.0f ? in[static_cast<size_t>(count - 1) * inStride] : 0.0f;
    DVL::MulFloatIp(out, k, outStride, gain);
    return k;
}

unsigned int CDownsamplingFilter::SimpleDownsamplingMax(float* out, unsigned int outStride, float const* in,
                                                        unsigned int count, unsigned int inStride, float r,
                                                        float& carry, float& partial, float gain, bool holdLast) {
    unsigned int written = 0;
    if (SmallRatio(out, outStride, in, count, inStride, r, carry, gain, holdLast, r <= 1.0f, written))
        return written;
    float lo = 0.0f;
    float hi = 0.0f;
    unsigned int s = 0;
    unsigned int const k = Intervals(
        count, r, carry, s,
        [&](unsigned int i, unsigned int from, unsigned int to, unsigned int q) {
            IntervalExtremes(in, from, to, count, inStride, lo, hi);
            out[static_cast<size_t>(i) * outStride] = q > 0 ? std::max(partial, hi) : hi;
        },
        [&] {
            RangeMinMax(in, 0, count, inStride, lo, hi);
            partial = std::max(partial, hi);
        });
    if (k == 0)
        return 0;
    if (s < count) {
        RangeMinMax(in, s, count, inStride, lo, hi);
        partial = hi;
    } else if (carry * r >= 1.0f)
        partial = in[static_cast<size_t>(count - 1) * inStride];
    DVL::MulFloatIp(out, k, outStride, gain);
    return k;
}

unsigned int CDownsamplingFilter::SimpleDownsamplingSum(float* out, unsigned int outStride, float const* in,
                                                        unsigned int count, unsigned int inStride, float r,
                                                        float& carry, float& partial, bool levelSum, float gain,
                                                        bool holdLast) {
    unsigned int written = 0;
    bool const interpolate = r <= 1.0f || (r < 2.0f && inStride == 1);
    if (SmallRatio(out, outStride, in, count, inStride, r, carry, gain, holdLast, interpolate, written))
        return written;
    auto value = [&](unsigned int from, unsigned int to) {
        if (to <= from)
            return 0.0f;
        return levelSum ? DVL::VectorLogSum(in + static_cast<size_t>(from) * inStride, to - from, inStride)
                        : RangeSum(in, from, to, inStride);
    };
    // Levels join as powers: two halves of one interval at 60 dB give 63 dB, not 120 dB.
    auto join = [&](unsigned int from, unsigned int to) {
        if (to <= from)
            return partial;
        if (!levelSum)
            return partial + value(from, to);
        float const both[2] = {partial, value(from, to)};
        return DVL::VectorLogSum(both, 2, 1);
    };
    unsigned int s = 0;
    unsigned int const k = Intervals(
        count, r, carry, s,
        [&](unsigned int i, unsigned int from, unsigned int to, unsigned int q) {
            out[static_cast<size_t>(i) * outStride] = q > 0 ? join(from, to) : value(from, to);
        },
        [&] { partial = join(0, count); });
    if (k == 0)
        return 0;
    partial = s < count ? value(s, count) : 0.0f;
    DVL::MulFloatIp(out, k, outStride, gain);
    return k;
}

unsigned int CDownsamplingFilter::SimpleDownsamplingMinMax(float* out, unsigned int outStride, float* in,
                                                           unsigned int count, unsigned int inStride, float r,
                                                           float& carry, float& partialMin, float& partialMax,
                                                           float gain, bool holdLast) {
    unsigned int written = 0;
    // Ratios up to 1 always copy, never interpolate.
    if (SmallRatio(out, outStride, in, count, inStride, r, carry, gain, holdLast, r <= 1.0f, written, true))
        return written;
    float const r2 = 2.0f * r;
    float lo = 0.0f;
    float hi = 0.0f;
    unsigned int s = 0;
    unsigned int const k = Intervals(
        count, r2, carry, s,
        [&](unsigned int i, unsigned int from, unsigned int to, unsigned int q) {
            IntervalExtremes(in, from, to, count, inStride, lo, hi);
            if (q > 0) {
                lo = std::min(partialMin, lo);
                hi = std::max(partialMax, hi);
            }
            out[static_cast<size_t>(2 * i) * outStride] = lo;
            out[static_cast<size_t>(2 * i + 1) * outStride] = hi;
        },
        [&] {
            RangeMinMax(in, 0, count, inStride, lo, hi);
            partialMin = std::min(partialMin, lo);
            partialMax = std::max(partialMax, hi);
        });
    if (k == 0)
        return 0;
    if (s < count)
        RangeMinMax(in, s, count, inStride, partialMin, partialMax);
    else if (carry * r2 >= 1.0f)
        partialMin = partialMax = in[static_cast<size_t>(count - 1) * inStride];
    DVL::MulFloatIp(out, 2 * k, outStride, gain);
    return 2 * k;
}
