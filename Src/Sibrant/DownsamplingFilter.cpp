#include "Sibrant/DownsamplingFilter.h"

#include "numeric/SampleConversion.h"
#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"
#include "platform/core/Cpu.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <mutex>
#include <vector>

// The reduction kernels are compiled for AVX2 and for the x86-64 baseline, the loader binding the
// variant the processor runs; neither fuses a * b + c, so both give the same results.
#define SIBRANT_KERNEL PLATFORM_KERNEL("avx2", "default")

namespace {

// One block of the filtered reduction: k outputs, output i at input position start + i * r,
// each the sum of f - 1 taps times scale.
struct Reduction {
    float* out;
    unsigned outStride;
    float const* in;
    float start;
    float r;
    unsigned k;
    unsigned f;
    unsigned l;
    bool cpp;
    float scale;
};

// The input output i falls on, and the coefficient row (0 .. l) of its phase: the phase is
// rounded half up for the table-step-later form, to nearest with ties to even otherwise (as
// lrint in the default rounding mode; adding and taking away 1.5 * 2^23 rounds so, exactly,
// for the values up to l met here). Positions are below 2^24, so int holds them.
inline void Phase(Reduction const& job, unsigned i, int& whole, int& row) {
    float const x = job.start + static_cast<float>(i) * job.r;
    whole = static_cast<int>(x);
    float const v = (x - static_cast<float>(whole)) * static_cast<float>(job.l);
    constexpr float kRound = 12582912.0f;
    int const rounded = job.cpp ? static_cast<int>(v + 0.5f) : static_cast<int>((v + kRound) - kRound);
    row = static_cast<int>(job.l) - rounded;
}

// Eight partial sums, so that the loop vectorises and the additions overlap; the last n % 8
// taps are summed after them. Coefficients are step apart.
inline float DotStrided(float const* c, std::size_t step, float const* x, std::size_t n) {
    float acc[8] = {};
    std::size_t j = 0;
    for (; j + 8 <= n; j += 8, c += 8 * step, x += 8)
        for (std::size_t u = 0; u < 8; ++u)
            acc[u] += c[u * step] * x[u];
    float rest = 0.0f;
    for (; j < n; ++j, c += step, ++x)
        rest += *c * *x;
    return (((acc[0] + acc[4]) + (acc[1] + acc[5])) + ((acc[2] + acc[6]) + (acc[3] + acc[7]))) + rest;
}

// Tap counts from 9 up to this have phase tables (at most 18 MB for all of them, both forms).
constexpr unsigned kTableTaps = 512;

// A row of a phase table: the n (at least 8) taps of one phase in groups of eight, the last group
// lined up with the last eight inputs, its coefficients for taps an earlier group holds zero.
// So every group is a whole vector and no input past the n-th is read.
unsigned RowLength(unsigned n) { return (n + 7) / 8 * 8; }

// Eight lanes of partial sums, kept in registers (two halves on the baseline).
using Lanes = float __attribute__((vector_size(32)));
using Ints = int __attribute__((vector_size(32)));

// What the outputs of tap count f are divided by (before the gain): the taps' sum as the
// prototype's mean times their count, the part-tap at the ends included.
float ScaleDenominator(unsigned length, unsigned f, unsigned l, bool cpp, float norm) {
    unsigned const h = length - f * l;
    return cpp ? (static_cast<float>(f - 1) + static_cast<float>(length - (f - 1) * l) / static_cast<float>(l)) * norm
               : (static_cast<float>(f) + static_cast<float>(h) / static_cast<float>(l)) * norm;
}

// The prototype's taps for tap count f in one form, phase by phase: row d (0 .. l, l = length /
// f) holds the f - 1 entries h/2 + d + (j + skip) * l (h = length - f * l, skip 1 in the nearest-
// phase form, 0 in the other), zero past the table's end; beside them l and the divisor of the
// outputs, so that a block does not divide for them again.
struct PhaseRows {
    std::vector<float> taps;
    unsigned l = 0;
    float denominator = 1.0f;
    float inverse = 1.0f;
};

// Built on first use and kept for the process (norm is the prototype's); nullptr for tap counts
// without a table.
PhaseRows const* PhaseTable(unsigned f, bool cpp, float norm) {
    if (f < 9 || f > kTableTaps)
        return nullptr;
    static std::atomic<PhaseRows const*> ready[2][kTableTaps + 1];
    static PhaseRows tables[2][kTableTaps + 1];
    static std::mutex building;
    if (PhaseRows const* rows = ready[cpp][f].load(std::memory_order_acquire))
        return rows;
    std::lock_guard<std::mutex> const lock(building);
    if (PhaseRows const* rows = ready[cpp][f].load(std::memory_order_relaxed))
        return rows;
    unsigned const length = CDownsamplingFilter::kPrototypeLength;
    unsigned const l = length / f;
    unsigned const n = f - 1;
    unsigned const stride = RowLength(n);
    unsigned const whole = n / 8 * 8;
    unsigned const first = (length - f * l) / 2 + (cpp ? 0 : l);
    float const* c = CDownsamplingFilter::Prototype();
    auto tap = [&](unsigned d, unsigned j) {
        unsigned const index = first + d + j * l;
        return index < length ? c[index] : 0.0f;
    };
    PhaseRows& rows = tables[cpp][f];
    std::vector<float>& table = rows.taps;
    table.assign(static_cast<std::size_t>(l + 1) * stride, 0.0f);
    for (unsigned d = 0; d <= l; ++d) {
        float* row = table.data() + static_cast<std::size_t>(d) * stride;
        for (unsigned j = 0; j < whole; ++j)
            row[j] = tap(d, j);
        for (unsigned j = whole; j < n; ++j)
            row[whole + 8 - (n - j)] = tap(d, j);
    }
    rows.l = l;
    rows.denominator = ScaleDenominator(length, f, l, cpp, norm);
    rows.inverse = 1.0f / rows.denominator;
    ready[cpp][f].store(&rows, std::memory_order_release);
    return &rows;
}

// Four addresses at once, base plus each offset (in floats), as the pointers they are.
using Addresses = long __attribute__((vector_size(32)));
using Quad = int __attribute__((vector_size(16)));

inline void Address4(float const* base, Quad const& offsets, float const** to) {
    Addresses const a =
        static_cast<long>(reinterpret_cast<std::intptr_t>(base)) + __builtin_convertvector(offsets, Addresses) * 4;
    std::memcpy(to, &a, sizeof a);
}

// The phases of outputs i .. i + 7 (none past k - 1: the lanes past it repeat it) as Phase finds
// them, lane by lane: the inputs (from in) each output's window starts at and the start of its
// row of the table (of stride taps).
inline void Phases8(Reduction const& job, unsigned i, int stride, float const* table, float const* in,
                    float const* (&rows)[8], float const* (&windows)[8]) {
    Ints const last = Ints{} + static_cast<int>(job.k - 1);
    Ints index = static_cast<int>(i) + Ints{0, 1, 2, 3, 4, 5, 6, 7};
    index = index < last ? index : last;
    Lanes const x = job.start + __builtin_convertvector(index, Lanes) * job.r;
    Ints const w = __builtin_convertvector(x, Ints);
    Lanes const v = (x - __builtin_convertvector(w, Lanes)) * static_cast<float>(job.l);
    constexpr float kRound = 12582912.0f;
    Ints const rounded =
        job.cpp ? __builtin_convertvector(v + 0.5f, Ints) : __builtin_convertvector((v + kRound) - kRound, Ints);
    Ints const r = (static_cast<int>(job.l) - rounded) * stride;
    Address4(table, __builtin_shufflevector(r, r, 0, 1, 2, 3), rows);
    Address4(table, __builtin_shufflevector(r, r, 4, 5, 6, 7), rows + 4);
    Address4(in, __builtin_shufflevector(w, w, 0, 1, 2, 3), windows);
    Address4(in, __builtin_shufflevector(w, w, 4, 5, 6, 7), windows + 4);
}

// Lanes 0 .. 3 of x and y, then lanes 4 .. 7: added, the four sums of x, then those of y.
inline void AddHalves(Lanes const& x, Lanes const& y, Lanes& sum) {
    sum = __builtin_shufflevector(x, y, 0, 1, 2, 3, 8, 9, 10, 11) +
          __builtin_shufflevector(x, y, 4, 5, 6, 7, 12, 13, 14, 15);
}

// Of two vectors of four sums each, lanes 0 + 2 and 1 + 3 of each four, side by side.
inline void AddPairs(Lanes const& x, Lanes const& y, Lanes& sum) {
    sum = __builtin_shufflevector(x, y, 0, 1, 4, 5, 8, 9, 12, 13) +
          __builtin_shufflevector(x, y, 2, 3, 6, 7, 10, 11, 14, 15);
}

inline void MulAdd(Lanes& acc, float const* c, float const* x) {
    Lanes cv;
    Lanes xv;
    std::memcpy(&cv, c, sizeof cv);
    std::memcpy(&xv, x, sizeof xv);
    acc += cv * xv;
}

// M (1, 2 or 4) outputs at once, those of lanes first .. first + M - 1 of the phases, each with its
// own row and inputs: their sums are independent, so the additions of one do not wait on the one
// before, and four rows and four windows keep their pointers in registers. An output's eight lanes
// are then added as lanes j + (j + 4), then (0 + 2) and (1 + 3): pairs holds two lanes per
// output, outputs past M zero.
template <unsigned M>
inline void DotRows(float const* const* c, float const* const* x, std::size_t n, Lanes& pairs) {
    static_assert(M == 1 || M == 2 || M == 4);
    Lanes a0 = {};
    Lanes a1 = {};
    Lanes a2 = {};
    Lanes a3 = {};
    float const* c0 = c[0];
    float const* x0 = x[0];
    float const* c1 = M >= 2 ? c[1] : c0;
    float const* x1 = M >= 2 ? x[1] : x0;
    float const* c2 = M >= 4 ? c[2] : c0;
    float const* x2 = M >= 4 ? x[2] : x0;
    float const* c3 = M >= 4 ? c[3] : c0;
    float const* x3 = M >= 4 ? x[3] : x0;
    auto group = [&](std::size_t jc, std::size_t jx) {
        MulAdd(a0, c0 + jc, x0 + jx);
        if constexpr (M >= 2)
            MulAdd(a1, c1 + jc, x1 + jx);
        if constexpr (M >= 4) {
            MulAdd(a2, c2 + jc, x2 + jx);
            MulAdd(a3, c3 + jc, x3 + jx);
        }
    };
    std::size_t const whole = n / 8 * 8;
    for (std::size_t j = 0; j < whole; j += 8)
        group(j, j);
    if (whole < n)
        group(whole, n - 8);
    Lanes q0;
    Lanes q1;
    AddHalves(a0, a1, q0);
    AddHalves(a2, a3, q1);
    AddPairs(q0, q1, pairs);
}

// Up to four outputs (m of them, at least one) from lane first of the phases on.
inline void DotFew(unsigned m, float const* const (&c)[8], float const* const (&x)[8], unsigned first, std::size_t n,
                   Lanes& pairs) {
    if (m == 1)
        DotRows<1>(c + first, x + first, n, pairs);
    else if (m == 2)
        DotRows<2>(c + first, x + first, n, pairs);
    else
        DotRows<4>(c + first, x + first, n, pairs);
}

// Outputs eight at a time, their phases found first, in two passes of four; a last batch of fewer
// outputs sums only those (its lanes past the end are not stored).
SIBRANT_KERNEL void ReduceByTable(Reduction const& job, float const* table) {
    // The job's fields in locals: the stores to out could otherwise alias them.
    Reduction const local = job;
    unsigned const n = local.f - 1;
    std::size_t const stride = RowLength(n);
    float const* in = local.in - local.f / 2;
    float* out = local.out;
    for (unsigned i = 0; i < local.k; i += 8) {
        unsigned const m = std::min(8u, local.k - i);
        float const* rows[8];
        float const* windows[8];
        Phases8(local, i, static_cast<int>(stride), table, in, rows, windows);
        Lanes t0;
        DotFew(std::min(m, 4u), rows, windows, 0, n, t0);
        Lanes t1 = t0;
        if (m > 4)
            DotFew(m - 4, rows, windows, 4, n, t1);
        Lanes sums = __builtin_shufflevector(t0, t1, 0, 2, 4, 6, 8, 10, 12, 14) +
                     __builtin_shufflevector(t0, t1, 1, 3, 5, 7, 9, 11, 13, 15);
        sums *= local.scale;
        if (m == 8 && local.outStride == 1) {
            std::memcpy(out, &sums, sizeof sums);
            out += 8;
            continue;
        }
        for (unsigned b = 0; b < m; ++b, out += local.outStride)
            *out = sums[b];
    }
}

// The same from the prototype itself (base = its entry h/2, limit entries from there), taps
// spaced l apart; the taps past the table's end are left out.
SIBRANT_KERNEL void ReduceStrided(Reduction const& job, float const* base, unsigned limit) {
    unsigned const skip = job.cpp ? 0 : job.l;
    for (unsigned i = 0; i < job.k; ++i) {
        int whole = 0;
        int row = 0;
        Phase(job, i, whole, row);
        float const* window = job.in + (static_cast<long>(whole) - static_cast<long>(job.f / 2));
        unsigned const first = static_cast<unsigned>(row) + skip;
        unsigned const n = first < limit ? std::min(job.f - 1, (limit - first + job.l - 1) / job.l) : 0u;
        job.out[static_cast<std::size_t>(i) * job.outStride] = DotStrided(base + first, job.l, window, n) * job.scale;
    }
}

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
// ratio the caller routes there) interpolate with stride-1 input and copy otherwise; a copy clears
// the carry and the partial values. Returns true when the block was handled.
bool SmallRatio(float* out, unsigned int outStride, float const* in, unsigned int count, unsigned int inStride, float r,
                float& carry, std::initializer_list<float*> partials, float gain, bool holdLast, bool interpolate,
                unsigned int& written, bool copyOnly = false) {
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
    for (float* partial : partials)
        *partial = 0.0f;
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
    float const start = (1.0f - oldCarry) * r;
    PhaseRows const* rows =
        m_coefficients == Prototype() && m_length == kPrototypeLength ? PhaseTable(f, cpp, m_norm) : nullptr;
    if (rows != nullptr) {
        // gain / denominator, without the division for the usual gain 1.
        float const scale = gain == 1.0f ? rows->inverse : gain / rows->denominator;
        ReduceByTable(Reduction{out, outStride, in, start, r, k, f, rows->l, cpp, scale}, rows->taps.data());
        return k;
    }
    unsigned int const l = m_length / f;
    unsigned int const h = m_length - f * l;
    float const scale = gain / ScaleDenominator(m_length, f, l, cpp, m_norm);
    ReduceStrided(Reduction{out, outStride, in, start, r, k, f, l, cpp, scale}, m_coefficients + h / 2,
                  m_length - h / 2);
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
    // A ratio so small that the outputs would pass the unsigned range: none.
    if (!(e < 4294967296.0f))
        return 0;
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
    if (SmallRatio(out, outStride, in, count, inStride, r, carry, {&partial}, gain, holdLast, r <= 1.0f, written))
        return written;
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
    if (SmallRatio(out, outStride, in, count, inStride, r, carry, {&partial}, gain, holdLast, r <= 1.0f, written))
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
            // An interval with no input in earlier blocks has no partial value yet.
            RangeMinMax(in, 0, count, inStride, lo, hi);
            partial = static_cast<unsigned int>(r * carry) > 0 ? std::max(partial, hi) : hi;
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
    if (SmallRatio(out, outStride, in, count, inStride, r, carry, {&partial}, gain, holdLast, interpolate, written))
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
        [&] { partial = static_cast<unsigned int>(r * carry) > 0 ? join(0, count) : value(0, count); });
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
    if (SmallRatio(out, outStride, in, count, inStride, r, carry, {&partialMin, &partialMax}, gain, holdLast, r <= 1.0f,
                   written, true))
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
            bool const begun = static_cast<unsigned int>(r2 * carry) > 0;
            partialMin = begun ? std::min(partialMin, lo) : lo;
            partialMax = begun ? std::max(partialMax, hi) : hi;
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
