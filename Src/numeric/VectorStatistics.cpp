#include "numeric/VectorStatistics.h"

#include "numeric/FastMath.h"
#include "numeric/StridedLoops.h"

#include <cassert>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cmath>
#include <limits>

namespace DVL {

using detail::At;
using detail::ByStep;
using detail::F16;
using detail::F8;
using detail::ForBlocks;
using detail::ForVectors;
using detail::Lift;
using detail::Reduce;
using detail::Strided;

namespace {

// ln(10) / 10: e^(kLevel * L) is the energy of the level L in dB.
constexpr double kLevel = 0.23025850929940458;
constexpr double kEmptyEnergy = 1e-9;

float SumLanes(const F8 (&part)[2]) { return detail::FoldLanes(part[0] + part[1], detail::plus); }

// Energies relative to the reference level, summed in double. Each block is scaled by its own
// largest level, so that every term is at most 1 and the sum of the block stays in float range;
// terms more than about 376 dB below that level are dropped.
double RelativeEnergy(const float* v, unsigned count, unsigned step, float reference) {
    constexpr float toExp2 = float(kLevel / 0.69314718055994531);  // dB to log2 of energy
    double sum = 0;
    ByStep(step, [&](auto s) {
        Strided all{v, s};
        ForBlocks(all, count, [&](unsigned first, unsigned n, unsigned end) {
            Strided src = all.offset(first);
            float top = detail::ReduceV(src, n, end, -INFINITY, detail::larger, detail::same);
            if (top == -INFINITY)
                return;
            auto term = [top](auto e) {
                using T = decltype(e);
                auto t = (e - top) * toExp2;
                return detail::Exp2Negative(detail::Select(t > Lift<T>(-125.0f), t, Lift<T>(-125.0f)));
            };
            // Element i goes to lane i % 16 of the partial sums, whether sixteen or eight are
            // loaded at a time.
            F16 part = {};
            unsigned k = 0;
            for (; k + 16 <= end; k += 16)
                part += term(src.Load16(k));
            F8 low = detail::LowHalf(part);
            if (k + 8 <= end) {
                low += term(src.load(k));
                k += 8;
            }
            float blockSum = detail::FoldLanes(low + detail::HighHalf(part), detail::plus);
            for (; k < n; ++k)
                blockSum += term(src.get(k));
            sum += double(blockSum) * std::exp(kLevel * (double(top) - reference));
        });
    });
    return sum;
}

// The level of a relative energy sum; 0 when nothing is left of it.
float LevelOf(double relative, float reference) {
    if (!(relative > kEmptyEnergy))
        return 0;
    return float(std::log(relative) / kLevel + reference);
}

// Energetic combination of two levels weighted wa and wb.
float CombineLevels(float a, double wa, float b, double wb, double divisor) {
    double top = a > b ? a : b;
    double energy = wa * std::exp(kLevel * (a - top)) + wb * std::exp(kLevel * (b - top));
    return float(std::log(energy / divisor) / kLevel + top);
}

struct Moments {
    float minimum;
    float maximum;
    float sum;
    float sumSquares;
};

// count must be at least 1. One pass: extrema in vector lanes, sums in float lanes per block and
// in double across blocks.
Moments moments(const float* v, unsigned count, unsigned step) {
    float lo = v[0], hi = v[0];
    double sum = 0, sumSquares = 0;
    ByStep(step, [&](auto s) {
        Strided all{v, s};
        F8 vlo = Lift<F8>(v[0]), vhi = vlo;
        ForBlocks(all, count, [&](unsigned first, unsigned n, unsigned end) {
            Strided src = all.offset(first);
            F8 s1[2] = {}, s2[2] = {};
            unsigned k = ForVectors(end, [&](unsigned i, unsigned lane) {
                F8 e = src.load(i);
                vlo = detail::smaller(vlo, e);
                vhi = detail::larger(vhi, e);
                s1[lane] += e;
                s2[lane] += e * e;
            });
            float t1 = SumLanes(s1), t2 = SumLanes(s2);
            for (; k < n; ++k) {
                float e = src.get(k);
                lo = detail::smaller(lo, e);
                hi = detail::larger(hi, e);
                t1 += e;
                t2 += e * e;
            }
            sum += t1;
            sumSquares += t2;
        });
        lo = detail::smaller(lo, detail::FoldLanes(vlo, detail::smaller));
        hi = detail::larger(hi, detail::FoldLanes(vhi, detail::larger));
    });
    return {lo, hi, float(sum), float(sumSquares)};
}

// Count, mean and the sums of the second to fourth powers of the deviations from the mean.
struct Central {
    double n = 0;
    double mean = 0;
    double m2 = 0;
    double m3 = 0;
    double m4 = 0;
};

// Combines the moments of two sets (the pairwise update of Chan, Golub and LeVeque, extended to
// the third and fourth power by Pebay).
void merge(Central& a, const Central& b) {
    if (a.n == 0) {
        a = b;
        return;
    }
    double n = a.n + b.n;
    double d = b.mean - a.mean;
    double dn = d / n;
    double dn2 = dn * dn;
    double t = d * dn * a.n * b.n;
    a.m4 += b.m4 + t * dn2 * (a.n * a.n - a.n * b.n + b.n * b.n) + 6 * dn2 * (a.n * a.n * b.m2 + b.n * b.n * a.m2) +
            4 * dn * (a.n * b.m3 - b.n * a.m3);
    a.m3 += b.m3 + t * dn * (a.n - b.n) + 3 * dn * (a.n * b.m2 - b.n * a.m2);
    a.m2 += b.m2 + t;
    a.mean += dn * b.n;
    a.n = n;
}

// The sum of a block, added in the order of ReduceV (four sets of eight partial sums), with the
// sets paired into sixteen lanes so that the AVX-512 variant fills its registers.
template <class Src>
float BlockSum(const Src& src, unsigned n, unsigned end) {
    F16 a01 = {}, a23 = {};
    unsigned k = 0;
    for (; k + 32 <= end; k += 32) {
        a01 += src.Load16(k);
        a23 += src.Load16(k + 16);
    }
    F8 a0 = detail::LowHalf(a01);
    for (; k + 8 <= end; k += 8)
        a0 += src.load(k);
    float r =
        detail::FoldLanes((a0 + detail::HighHalf(a01)) + (detail::LowHalf(a23) + detail::HighHalf(a23)), detail::plus);
    for (; k < n; ++k)
        r += src.get(k);
    return r;
}

// The sixteen lanes of x as the two sets of partial sums of ForVectors, summed.
float SumLanes(F16 x) { return detail::FoldLanes(detail::LowHalf(x) + detail::HighHalf(x), detail::plus); }

// Central moments up to the given power (2 or 4): per block, the block's mean first, then the
// deviations from it in float lanes (the block is in the cache by then); blocks merged in double.
// Sixteen lanes hold the two sets of eight partial sums that ForVectors would keep.
template <int Power>
Central CentralMoments(const float* v, unsigned count, unsigned step) {
    Central all;
    ByStep(step, [&](auto s) {
        Strided whole{v, s};
        ForBlocks(whole, count, [&](unsigned first, unsigned n, unsigned end) {
            Strided src = whole.offset(first);
            float c = BlockSum(src, n, end) / float(n);
            auto add = [&](auto e, auto& p1, auto& p2, auto& p3, auto& p4) {
                auto d = e - c;
                auto d2 = d * d;
                p1 += d;
                p2 += d2;
                if constexpr (Power == 4) {
                    p3 += d2 * d;
                    p4 += d2 * d2;
                }
            };
            F16 s1 = {}, s2 = {}, s3 = {}, s4 = {};
            unsigned k = 0;
            for (; k + 16 <= end; k += 16)
                add(src.Load16(k), s1, s2, s3, s4);
            if (k + 8 <= end) {
                F8 l1 = detail::LowHalf(s1), l2 = detail::LowHalf(s2), l3 = detail::LowHalf(s3),
                   l4 = detail::LowHalf(s4);
                add(src.load(k), l1, l2, l3, l4);
                s1 = detail::Join(l1, detail::HighHalf(s1));
                s2 = detail::Join(l2, detail::HighHalf(s2));
                s3 = detail::Join(l3, detail::HighHalf(s3));
                s4 = detail::Join(l4, detail::HighHalf(s4));
                k += 8;
            }
            float t1 = SumLanes(s1), t2 = SumLanes(s2), t3 = SumLanes(s3), t4 = SumLanes(s4);
            for (; k < n; ++k)
                add(src.get(k), t1, t2, t3, t4);
            double nb = n;
            double mu = t1 / nb;
            double q2 = t2;
            Central block{nb, c + mu, q2 - nb * mu * mu};
            if constexpr (Power == 4) {
                double q3 = t3, q4 = t4;
                block.m3 = q3 - 3 * mu * q2 + 2 * nb * mu * mu * mu;
                block.m4 = q4 - 4 * mu * q3 + 6 * mu * mu * q2 - 3 * nb * mu * mu * mu * mu;
            }
            merge(all, block);
        });
    });
    return all;
}

// Walks the rows of a sub-matrix, handing each row to f as a contiguous vector.
template <class F>
void ForRows(const float* matrix, unsigned rowLength, unsigned column, unsigned row, unsigned height, F f) {
    for (unsigned r = 0; r < height; ++r)
        f(matrix + At(row + r, rowLength) + column);
}

}  // namespace

void StatisticsData_t::calc_stddev() {
    // Rounding can leave the difference slightly below 0 for equal values.
    float variance = meanSquare - mean * mean;
    stdDev = variance > 0 ? std::sqrt(variance) : 0.0f;
}

ZIFRA_KERNEL float VectorSum(const float* v, unsigned count, unsigned step) {
    return Reduce(v, count, step, 0.0f, detail::plus, detail::same);
}

// The largest exponent field over the values, in blocks of a fixed length without branches so
// that the loop is made wide; the exponent of NaN and the infinities is all ones.
ZIFRA_WIDE_KERNEL bool VectorAllFinite(const float* v, unsigned count, unsigned step) {
    constexpr uint32_t exponent = 0x7f800000u;
    constexpr unsigned block = 64;
    uint32_t largest = 0;
    unsigned i = 0;
    if (step == 1) {
        for (; i + block <= count; i += block) {
            uint32_t bits[block];
            std::memcpy(bits, v + i, sizeof bits);
            for (unsigned k = 0; k < block; ++k)
                largest = std::max(largest, bits[k] & exponent);
        }
    }
    for (; i < count; ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, v + size_t(i) * step, sizeof bits);
        largest = std::max(largest, bits & exponent);
    }
    return largest != exponent;
}

ZIFRA_KERNEL float VectorAbsSum(const float* v, unsigned count, unsigned step) {
    return Reduce(v, count, step, 0.0f, detail::plus, detail::absolute);
}

ZIFRA_KERNEL float VectorSqrSum(const float* v, unsigned count, unsigned step) {
    return Reduce(v, count, step, 0.0f, detail::plus, detail::square);
}

float VectorL2Norm(const float* v, unsigned count, unsigned step) { return std::sqrt(VectorSqrSum(v, count, step)); }

float VectorMean(const float* v, unsigned count, unsigned step) {
    return count == 0 ? 0.0f : VectorSum(v, count, step) / float(count);
}

float VectorAbsMean(const float* v, unsigned count, unsigned step) {
    return count == 0 ? 0.0f : VectorAbsSum(v, count, step) / float(count);
}

float VectorSqrMean(const float* v, unsigned count, unsigned step) {
    return count == 0 ? 0.0f : VectorSqrSum(v, count, step) / float(count);
}

float VectorRMS(const float* v, unsigned count, unsigned step) { return std::sqrt(VectorSqrMean(v, count, step)); }

ZIFRA_KERNEL float VectorAbsMax(const float* v, unsigned count, unsigned step) {
    return Reduce(v, count, step, 0.0f, detail::larger, detail::absolute);
}

ZIFRA_WIDE_KERNEL float VectorLogSum(const float* v, unsigned count, unsigned step) {
    if (count <= 1)
        return count == 0 ? 0.0f : v[0];
    return LevelOf(RelativeEnergy(v, count, step, v[0]), v[0]);
}

ZIFRA_WIDE_KERNEL float VectorLogMean(const float* v, unsigned count, unsigned step) {
    if (count <= 1)
        return count == 0 ? 0.0f : v[0];
    double relative = RelativeEnergy(v, count, step, v[0]);
    if (!(relative > kEmptyEnergy))
        return 0;
    return LevelOf(relative / count, v[0]);
}

// Four running results over four consecutive quarters of the whole vectors, so that the loop
// does not wait on one; joined in order, each lane keeps the first of equal values (+0 or -0) as
// one running result over the whole would.
ZIFRA_KERNEL void VectorMinMax(const float* v, unsigned count, unsigned step, float& minimum, float& maximum) {
    if (count == 0)
        return;
    ByStep(step, [&](auto s) {
        Strided src{v, s};
        unsigned const vectors = src.VectorEnd(count) / 8;
        unsigned const quarter = vectors / 4 * 8;
        F8 lo0 = Lift<F8>(v[0]), lo1 = lo0, lo2 = lo0, lo3 = lo0;
        F8 hi0 = lo0, hi1 = lo0, hi2 = lo0, hi3 = lo0;
        for (unsigned k = 0; k < quarter; k += 8) {
            F8 const e0 = src.load(k);
            F8 const e1 = src.load(quarter + k);
            F8 const e2 = src.load(2 * quarter + k);
            F8 const e3 = src.load(3 * quarter + k);
            lo0 = detail::smaller(lo0, e0);
            hi0 = detail::larger(hi0, e0);
            lo1 = detail::smaller(lo1, e1);
            hi1 = detail::larger(hi1, e1);
            lo2 = detail::smaller(lo2, e2);
            hi2 = detail::larger(hi2, e2);
            lo3 = detail::smaller(lo3, e3);
            hi3 = detail::larger(hi3, e3);
        }
        unsigned k = 4 * quarter;
        for (; k < vectors * 8; k += 8) {
            F8 const e = src.load(k);
            lo3 = detail::smaller(lo3, e);
            hi3 = detail::larger(hi3, e);
        }
        F8 const lo = detail::smaller(detail::smaller(detail::smaller(lo0, lo1), lo2), lo3);
        F8 const hi = detail::larger(detail::larger(detail::larger(hi0, hi1), hi2), hi3);
        minimum = detail::FoldLanes(lo, detail::smaller);
        maximum = detail::FoldLanes(hi, detail::larger);
        for (; k < count; ++k) {
            minimum = detail::smaller(minimum, src.get(k));
            maximum = detail::larger(maximum, src.get(k));
        }
    });
}

ZIFRA_KERNEL void VectorMinIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index) {
    value = 0;
    index = 0;
    if (count > 0)
        index = ByStep(step, [&](auto s) { return detail::FirstMin(Strided{v, s}, count, value, detail::same); });
}

ZIFRA_KERNEL void VectorMaxIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index) {
    value = 0;
    index = 0;
    if (count > 0)
        index = ByStep(step, [&](auto s) { return detail::FirstMax(Strided{v, s}, count, value, detail::same); });
}

ZIFRA_KERNEL void VectorAbsMaxIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index) {
    value = 0;
    index = 0;
    if (count > 0)
        index = ByStep(step, [&](auto s) { return detail::FirstMax(Strided{v, s}, count, value, detail::absolute); });
}

namespace {

// a[k] - b[k] of two contiguous curves, read like a Strided vector.
struct Difference {
    const float* a;
    const float* b;
    F8 load(unsigned k) const { return detail::Load8(a + k) - detail::Load8(b + k); }
    float get(unsigned k) const { return a[k] - b[k]; }
    unsigned VectorEnd(unsigned count) const { return count; }
    Difference offset(unsigned first) const { return {a + first, b + first}; }
};

}  // namespace

ZIFRA_KERNEL float MaxDifference(const float* a, const float* b, unsigned count, unsigned* index) {
    assert(count >= 1);
    float best;
    unsigned where = detail::FirstMax(Difference{a, b}, count, best, detail::same);
    if (index)
        *index = where;
    return best;
}

bool LocalMaxDifferencePosition(const float* a, const float* b, unsigned count, unsigned start, unsigned& end,
                                unsigned& index) {
    if (start >= count)
        return false;
    end = count;
    index = std::numeric_limits<unsigned>::max();
    unsigned i = start;
    while (i < count && a[i] <= b[i])
        ++i;
    if (i == count)
        return false;
    float best = 0;
    for (; i < count; ++i) {
        float d = a[i] - b[i];
        if (d > best) {
            best = d;
            index = i;
        }
        if (d < 0) {
            end = i + 1;
            return index != std::numeric_limits<unsigned>::max();
        }
    }
    end = count + 1;
    return index != std::numeric_limits<unsigned>::max();
}

ZIFRA_KERNEL void VectorStatistics(const float* v, unsigned count, unsigned step, float& minimum, float& maximum,
                                   float& mean, float& meanSquare, unsigned* seen) {
    bool fresh = seen == nullptr || *seen == 0;
    if (fresh)
        minimum = maximum = mean = meanSquare = 0;
    if (count == 0)
        return;
    Moments m = moments(v, count, step);
    float n = float(count);
    if (fresh) {
        minimum = m.minimum;
        maximum = m.maximum;
        mean = m.sum / n;
        meanSquare = m.sumSquares / n;
        if (seen)
            *seen = count;
        return;
    }
    float before = float(*seen);
    minimum = m.minimum < minimum ? m.minimum : minimum;
    maximum = m.maximum > maximum ? m.maximum : maximum;
    mean = (before * mean + n * (m.sum / n)) / (before + n);
    meanSquare = (before * meanSquare + n * (m.sumSquares / n)) / (before + n);
    *seen += count;
}

void VectorStatistics(const float* v, unsigned count, unsigned step, float* four, unsigned* seen) {
    VectorStatistics(v, count, step, four[0], four[1], four[2], four[3], seen);
}

void VectorStatistics(const float* v, unsigned count, unsigned step, StatisticsData_t& statistics) {
    unsigned seen = statistics.count;
    VectorStatistics(v, count, step, statistics.minimum, statistics.maximum, statistics.mean, statistics.meanSquare,
                     &seen);
    statistics.count = seen;
}

ZIFRA_WIDE_KERNEL float VectorVarianz(const float* v, unsigned count, unsigned step, float* mean) {
    if (count == 0) {
        if (mean)
            *mean = 0;
        return 0;
    }
    Central c = CentralMoments<2>(v, count, step);
    if (mean)
        *mean = float(c.mean);
    return float(c.m2 / c.n);
}

float VectorStdDev(const float* v, unsigned count, unsigned step, float* mean) {
    return std::sqrt(VectorVarianz(v, count, step, mean));
}

ZIFRA_KERNEL float VectorKovarianz(const float* a, unsigned stepA, const float* b, unsigned stepB, unsigned count,
                                   float* meanA) {
    if (count == 0) {
        if (meanA)
            *meanA = 0;
        return 0;
    }
    // Per block: the co-deviations from a centre near both means; blocks merged in double.
    double n = 0, ma = 0, mb = 0, co = 0;
    float nextA = 0, nextB = 0;
    auto blocks = [&](auto sa, auto sb) {
        Strided wholeA{a, sa};
        Strided wholeB{b, sb};
        unsigned vectorEnd = std::min(wholeA.VectorEnd(count), wholeB.VectorEnd(count));
        for (unsigned first = 0; first < count; first += detail::kBlock) {
            unsigned len = std::min(count - first, detail::kBlock);
            unsigned end = std::min(len, vectorEnd - first);
            Strided x = wholeA.offset(first);
            Strided y = wholeB.offset(first);
            // The deviations are taken from a centre near the block's means: the first block's own
            // means (a pass of its own), then the means of the block before, which follow a level
            // that moves; so later blocks are read once.
            float ca = nextA, cb = nextB;
            if (first == 0) {
                ca = detail::ReduceV(x, len, end, 0.0f, detail::plus, detail::same) / float(len);
                cb = detail::ReduceV(y, len, end, 0.0f, detail::plus, detail::same) / float(len);
            }
            F8 da[2] = {}, db[2] = {}, dab[2] = {};
            auto add = [&](auto u, auto w, auto& pa, auto& pb, auto& pab) {
                auto du = u - ca;
                auto dw = w - cb;
                pa += du;
                pb += dw;
                pab += du * dw;
            };
            unsigned k = ForVectors(
                end, [&](unsigned i, unsigned lane) { add(x.load(i), y.load(i), da[lane], db[lane], dab[lane]); });
            float ta = SumLanes(da), tb = SumLanes(db), tab = SumLanes(dab);
            for (; k < len; ++k)
                add(x.get(k), y.get(k), ta, tb, tab);
            double nb = len;
            double mua = ta / nb;
            double mub = tb / nb;
            double cob = tab - nb * mua * mub;
            nextA = float(ca + mua);
            nextB = float(cb + mub);
            double total = n + nb;
            double deltaA = ca + mua - ma;
            double deltaB = cb + mub - mb;
            co += cob + deltaA * deltaB * n * nb / total;
            ma += deltaA * nb / total;
            mb += deltaB * nb / total;
            n = total;
        }
    };
    if (stepA == stepB)
        ByStep(stepA, [&](auto s) { blocks(s, s); });
    else
        blocks(stepA, stepB);
    if (meanA)
        *meanA = float(ma);
    return float(co / n);
}

ZIFRA_KERNEL float VectorSkalarprodukt(const float* a, unsigned stepA, const float* b, unsigned stepB, unsigned count) {
    return detail::Reduce2(a, stepA, b, stepB, count, [](auto x, auto y) { return x * y; });
}

ZIFRA_WIDE_KERNEL float Kurtosis(const float* v, unsigned count) {
    if (count == 0)
        return 0;
    Central c = CentralMoments<4>(v, count, 1);
    if (c.m4 == 0)
        return 0;
    return float(c.n * c.m4 / (c.m2 * c.m2));
}

bool MatrixElementStats(const float* matrix, unsigned rowLength, unsigned rowCount, unsigned column, unsigned row,
                        unsigned width, unsigned height, float& minimum, float& maximum, float& sum, float& mean,
                        float& rms, unsigned& count, bool restart) {
    if (rowLength == 0 || rowCount == 0 || width == 0 || height == 0) {
        if (restart) {
            minimum = maximum = sum = mean = rms = 0;
            count = 0;
        }
        return false;
    }
    Moments block{matrix[At(row, rowLength) + column], matrix[At(row, rowLength) + column], 0, 0};
    ForRows(matrix, rowLength, column, row, height, [&](const float* line) {
        Moments m = moments(line, width, 1);
        block.minimum = m.minimum < block.minimum ? m.minimum : block.minimum;
        block.maximum = m.maximum > block.maximum ? m.maximum : block.maximum;
        block.sum += m.sum;
        block.sumSquares += m.sumSquares;
    });
    unsigned n = width * height;
    if (restart) {
        minimum = block.minimum;
        maximum = block.maximum;
        sum = block.sum;
        mean = block.sum / float(n);
        rms = std::sqrt(block.sumSquares / float(n));
        count = n;
        return true;
    }
    float total = float(n) + float(count);
    minimum = block.minimum < minimum ? block.minimum : minimum;
    maximum = block.maximum > maximum ? block.maximum : maximum;
    sum += block.sum;
    mean = sum / total;
    rms = std::sqrt((rms * rms * float(count) + block.sumSquares) / total);
    count += n;
    return true;
}

bool MatrixElementLogStats(const float* matrix, unsigned rowLength, unsigned rowCount, unsigned column, unsigned row,
                           unsigned width, unsigned height, float& levelSum, float& levelMean, unsigned& count,
                           bool restart) {
    if (rowLength == 0 || rowCount == 0 || width == 0 || height == 0) {
        if (restart) {
            levelSum = levelMean = 0;
            count = 0;
        }
        return false;
    }
    float reference = matrix[At(row, rowLength) + column];
    double relative = 0;
    ForRows(matrix, rowLength, column, row, height,
            [&](const float* line) { relative += RelativeEnergy(line, width, 1, reference); });
    unsigned n = width * height;
    float blockSum = n == 1 ? reference : LevelOf(relative, reference);
    float blockMean = n == 1 ? reference : (relative > kEmptyEnergy ? LevelOf(relative / n, reference) : 0.0f);
    if (restart || count == 0) {
        levelSum = blockSum;
        levelMean = blockMean;
        count = n;
        return true;
    }
    levelSum = CombineLevels(levelSum, 1, blockSum, 1, 1);
    levelMean = CombineLevels(levelMean, count, blockMean, n, double(count) + n);
    count += n;
    return true;
}

}  // namespace DVL
