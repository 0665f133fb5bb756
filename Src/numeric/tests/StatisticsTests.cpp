#include "numeric/VectorStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace DVL;

TEST(VectorStatistics, LevelSumsOfTheDocumentedValues) {
    const float two[] = {80, 80};
    EXPECT_NEAR(VectorLogSum(two, 2, 1), 83.0103f, 1e-3f);
    EXPECT_NEAR(VectorLogMean(two, 2, 1), 80.0f, 1e-4f);
    const float one[] = {55};
    EXPECT_EQ(VectorLogSum(one, 1, 1), 55);
    EXPECT_EQ(VectorLogMean(one, 1, 1), 55);
    EXPECT_EQ(VectorLogSum(one, 0, 1), 0);
    EXPECT_EQ(VectorLogMean(one, 0, 1), 0);
}

// NaN and the infinities anywhere, in the wide blocks and in the rest, with strides; the largest
// finite values and subnormal numbers are finite.
TEST(VectorStatistics, AllFiniteFindsEveryNaNAndInfinity) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float extremes[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::denorm_min(), -0.0f};
    EXPECT_TRUE(VectorAllFinite(nullptr, 0, 1));
    EXPECT_TRUE(VectorAllFinite(extremes, 4, 1));
    for (unsigned length : {1u, 63u, 64u, 65u, 200u}) {
        for (unsigned step : {1u, 3u}) {
            std::vector<float> values(size_t(length) * step, 1.5f);
            EXPECT_TRUE(VectorAllFinite(values.data(), length, step)) << length;
            for (unsigned at : {0u, length / 2, length - 1}) {
                for (float bad : {nan, inf, -inf, -nan}) {
                    values[size_t(at) * step] = bad;
                    EXPECT_FALSE(VectorAllFinite(values.data(), length, step)) << length << " " << step << " " << at;
                    // Beyond the count, and between the strided values, it does not count.
                    EXPECT_EQ(VectorAllFinite(values.data(), at, step), true);
                    values[size_t(at) * step] = 1.5f;
                }
            }
            if (step > 1) {
                values[1] = nan;
                EXPECT_TRUE(VectorAllFinite(values.data(), length, step));
            }
        }
    }
}

TEST(VectorStatistics, ExtremaAndTheirFirstPositions) {
    const float a[] = {1, 5, 5, 2};
    float value;
    unsigned index;
    VectorMaxIdx(a, 4, 1, value, index);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(index, 1u);
    const float b[] = {3, 1, 1};
    VectorMinIdx(b, 3, 1, value, index);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(index, 1u);
    const float c[] = {2, -7, 7};
    VectorAbsMaxIdx(c, 3, 1, value, index);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(VectorAbsMax(c, 3, 1), 7);
    VectorMinIdx(b, 0, 1, value, index);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(index, 0u);
}

TEST(VectorStatistics, AccumulatingStatisticsOfTheDocumentedValues) {
    const float first[] = {1, 2, 3};
    float minimum = 9, maximum = 9, mean = 9, meanSquare = 9;
    unsigned seen = 0;
    VectorStatistics(first, 3, 1, minimum, maximum, mean, meanSquare, &seen);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 3);
    EXPECT_FLOAT_EQ(mean, 2);
    EXPECT_FLOAT_EQ(meanSquare, 14.0f / 3);
    EXPECT_EQ(seen, 3u);
    const float second[] = {5};
    VectorStatistics(second, 1, 1, minimum, maximum, mean, meanSquare, &seen);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 5);
    EXPECT_FLOAT_EQ(mean, 2.75f);
    EXPECT_FLOAT_EQ(meanSquare, 39.0f / 4);
    EXPECT_EQ(seen, 4u);

    // Without a counter every call starts afresh; an empty block only clears.
    VectorStatistics(second, 1, 1, minimum, maximum, mean, meanSquare, nullptr);
    EXPECT_EQ(minimum, 5);
    EXPECT_FLOAT_EQ(meanSquare, 25);
    VectorStatistics(second, 0, 1, minimum, maximum, mean, meanSquare, nullptr);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(meanSquare, 0);
}

TEST(VectorStatistics, RecordValidityAndDeviation) {
    StatisticsData_t record;
    EXPECT_FALSE(record.valid());
    const float equal[] = {4, 4, 4};
    VectorStatistics(equal, 3, 1, record);
    EXPECT_FALSE(record.valid());
    EXPECT_EQ(record.count, 3u);
    const float more[] = {0.1f, 0.3f};
    VectorStatistics(more, 2, 1, record);
    EXPECT_TRUE(record.valid());
    record.reset();
    EXPECT_EQ(record.count, 0u);
    EXPECT_EQ(record.maximum, 0);
    EXPECT_FALSE(record.valid());

    // Equal values whose mean square rounds below the squared mean: a deviation of 0, not NaN.
    const float tenths[] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    StatisticsData_t flat;
    VectorStatistics(tenths, 7, 1, flat);
    flat.meanSquare = std::nextafter(flat.mean * flat.mean, 0.0f);
    flat.calc_stddev();
    EXPECT_EQ(flat.stdDev, 0.0f);
    StatisticsData_t copy;
    copy = flat;
    EXPECT_EQ(copy.count, 7u);
    static_assert(sizeof(StatisticsData_t) == 24);
}

TEST(VectorStatistics, VarianceKurtosisOfTheDocumentedValues) {
    const float v[] = {1, 2, 3, 4};
    float mean = 0;
    EXPECT_FLOAT_EQ(VectorVarianz(v, 4, 1, &mean), 1.25f);
    EXPECT_FLOAT_EQ(mean, 2.5f);
    EXPECT_FLOAT_EQ(VectorStdDev(v, 4, 1), std::sqrt(1.25f));
    const float alternating[] = {1, -1, 1, -1};
    EXPECT_FLOAT_EQ(Kurtosis(alternating, 4), 1.0f);
    const float constant[] = {3, 3, 3};
    EXPECT_EQ(Kurtosis(constant, 3), 0);
    EXPECT_EQ(Kurtosis(constant, 0), 0);
    EXPECT_EQ(VectorVarianz(v, 0, 1), 0);
    EXPECT_EQ(VectorKovarianz(v, 1, v, 1, 0), 0);
}

TEST(VectorStatistics, WhereOneCurveExceedsAnother) {
    const float a[] = {0, 2, 3, 1, -1, 4};
    const float b[] = {0, 0, 0, 0, 0, 0};
    unsigned end = 0, index = 0;
    EXPECT_TRUE(LocalMaxDifferencePosition(a, b, 6, 0, end, index));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(end, 5u);
    EXPECT_TRUE(LocalMaxDifferencePosition(a, b, 6, end, end, index));
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(end, 7u);

    end = index = 42;
    EXPECT_FALSE(LocalMaxDifferencePosition(a, b, 6, 6, end, index));
    EXPECT_EQ(end, 42u);
    EXPECT_EQ(index, 42u);
    const float below[] = {-1, 0, -2};
    EXPECT_FALSE(LocalMaxDifferencePosition(below, b, 3, 0, end, index));
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(index, std::numeric_limits<unsigned>::max());

    // An element where a equals b does not end the stretch.
    const float touching[] = {1, 0, 3, -1};
    EXPECT_TRUE(LocalMaxDifferencePosition(touching, b, 4, 0, end, index));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(end, 4u);

    unsigned where = 9;
    EXPECT_EQ(MaxDifference(a, b, 6, &where), 4);
    EXPECT_EQ(where, 5u);
    EXPECT_EQ(MaxDifference(a, b, 1, nullptr), 0);
}

TEST(VectorStatistics, SubMatrixStatisticsWithoutArea) {
    const float m[] = {1, 2, 3, 4};
    float minimum = 5, maximum = 5, sum = 5, mean = 5, rms = 5;
    unsigned count = 5;
    EXPECT_FALSE(MatrixElementStats(m, 2, 2, 0, 0, 0, 2, minimum, maximum, sum, mean, rms, count, true));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(rms, 0);
    EXPECT_EQ(count, 0u);
    sum = 5;
    count = 5;
    EXPECT_FALSE(MatrixElementStats(m, 2, 0, 0, 0, 1, 1, minimum, maximum, sum, mean, rms, count, false));
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(count, 5u);
    float levelSum = 5, levelMean = 5;
    EXPECT_FALSE(MatrixElementLogStats(m, 0, 2, 0, 0, 1, 1, levelSum, levelMean, count, true));
    EXPECT_EQ(levelSum, 0);
    EXPECT_EQ(count, 0u);

    EXPECT_TRUE(MatrixElementStats(m, 2, 2, 1, 0, 1, 2, minimum, maximum, sum, mean, rms, count, true));
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(mean, 3);
    EXPECT_FLOAT_EQ(rms, std::sqrt(10.0f));
    EXPECT_EQ(count, 2u);
}

namespace {

// count values laid out with step, the slots between holding a value no kernel may read.
std::vector<float> LaidOut(const std::vector<float>& values, unsigned step) {
    std::vector<float> buf(values.empty() ? 0 : (values.size() - 1) * step + 1, 1e30f);
    for (size_t k = 0; k < values.size(); ++k)
        buf[k * step] = values[k];
    return buf;
}

}  // namespace

// Long vectors are reduced block by block; the blocks must combine to the moments of the whole,
// also when a small spread sits on a large offset that jumps in the middle.
TEST(VectorStatistics, LongVectorsCombineTheirBlocksExactly) {
    const unsigned n = 5000;
    std::vector<float> values(n), other(n);
    uint32_t seed = 12345;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / 16777216.0f - 0.5f;
    };
    for (unsigned k = 0; k < n; ++k) {
        values[k] = (k < 2600 ? 10000.0f : 10300.0f) + noise();
        other[k] = 0.5f * values[k] + noise();
    }
    double sum = 0, sumSquares = 0, dot = 0, sumOther = 0;
    for (unsigned k = 0; k < n; ++k) {
        sum += values[k];
        sumSquares += double(values[k]) * values[k];
        sumOther += other[k];
        dot += double(values[k]) * other[k];
    }
    double mean = sum / n, meanOther = sumOther / n;
    double m2 = 0, m4 = 0, co = 0;
    for (unsigned k = 0; k < n; ++k) {
        double d = values[k] - mean;
        m2 += d * d;
        m4 += d * d * d * d;
        co += d * (other[k] - meanOther);
    }
    for (unsigned step : {1u, 2u, 3u}) {
        SCOPED_TRACE(step);
        std::vector<float> buf = LaidOut(values, step);
        std::vector<float> otherBuf = LaidOut(other, step);
        const float* v = buf.data();
        float m = 0;
        EXPECT_NEAR(VectorVarianz(v, n, step, &m), m2 / n, 1e-4 * m2 / n);
        EXPECT_NEAR(m, mean, 1e-6 * mean);
        EXPECT_NEAR(VectorSum(v, n, step), sum, 1e-6 * sum);
        EXPECT_NEAR(VectorSqrSum(v, n, step), sumSquares, 1e-6 * sumSquares);
        EXPECT_NEAR(VectorSkalarprodukt(v, step, otherBuf.data(), step, n), dot, 1e-6 * dot);
        float meanA = 0;
        EXPECT_NEAR(VectorKovarianz(v, step, otherBuf.data(), step, n, &meanA), co / n, 1e-4 * std::fabs(co / n));
        EXPECT_NEAR(meanA, mean, 1e-6 * mean);
        StatisticsData_t record;
        VectorStatistics(v, n, step, record);
        EXPECT_NEAR(record.mean, mean, 1e-6 * mean);
        EXPECT_NEAR(record.meanSquare, sumSquares / n, 1e-6 * sumSquares / n);
        EXPECT_EQ(record.minimum, *std::min_element(values.begin(), values.end()));
        EXPECT_EQ(record.maximum, *std::max_element(values.begin(), values.end()));
    }
    EXPECT_NEAR(Kurtosis(values.data(), n), n * m4 / (m2 * m2), 1e-4 * n * m4 / (m2 * m2));
}

// The extrema are found block by block; the first occurrence must still win, wherever the ties
// fall, and a NaN at the start wins as in a forward walk.
TEST(VectorStatistics, FirstExtremumPositionsAcrossBlocks) {
    const unsigned n = 3000;
    std::vector<float> values(n, 0.0f);
    for (unsigned k = 0; k < n; ++k)
        values[k] = float(k % 97) * 0.01f - 0.3f;
    values[1500] = 9;
    values[2999] = 9;
    values[2100] = -9;
    values[2500] = -9;
    values[1700] = 9.5f;
    values[1030] = -9.5f;
    for (unsigned step : {1u, 2u, 5u}) {
        SCOPED_TRACE(step);
        std::vector<float> buf = LaidOut(values, step);
        float value = 0;
        unsigned index = 0;
        VectorMaxIdx(buf.data(), n, step, value, index);
        EXPECT_EQ(value, 9.5f);
        EXPECT_EQ(index, 1700u);
        VectorMinIdx(buf.data(), n, step, value, index);
        EXPECT_EQ(value, -9.5f);
        EXPECT_EQ(index, 1030u);
        VectorAbsMaxIdx(buf.data(), n, step, value, index);
        EXPECT_EQ(value, 9.5f);
        EXPECT_EQ(index, 1030u);
        float lo = 0, hi = 0;
        VectorMinMax(buf.data(), n, step, lo, hi);
        EXPECT_EQ(lo, -9.5f);
        EXPECT_EQ(hi, 9.5f);
        EXPECT_EQ(VectorAbsMax(buf.data(), n, step), 9.5f);
    }
    std::vector<float> zero(n, 0.0f);
    unsigned where = 0;
    EXPECT_EQ(MaxDifference(values.data(), zero.data(), n, &where), 9.5f);
    EXPECT_EQ(where, 1700u);

    std::vector<float> withNaN = values;
    withNaN[2000] = std::numeric_limits<float>::quiet_NaN();
    float value = 0;
    unsigned index = 0;
    VectorMaxIdx(withNaN.data(), n, 1, value, index);
    EXPECT_EQ(index, 1700u);
    withNaN[0] = std::numeric_limits<float>::quiet_NaN();
    VectorMaxIdx(withNaN.data(), n, 1, value, index);
    EXPECT_TRUE(std::isnan(value));
    EXPECT_EQ(index, 0u);
}

// Level sums over several blocks and a wide range of levels against a sum in long double.
TEST(VectorStatistics, LongLevelSumsOverAWideRange) {
    const unsigned n = 3000;
    std::vector<float> levels(n);
    for (unsigned k = 0; k < n; ++k)
        levels[k] = -100.0f + float((k * 7919) % 4001) * 0.1f;  // -100 .. 300 dB
    levels[0] = -150;
    long double energy = 0;
    for (float l : levels)
        energy += std::pow(10.0L, (long double)l / 10);
    double sum = double(10 * std::log10(energy));
    double mean = double(10 * std::log10(energy / n));
    for (unsigned step : {1u, 2u}) {
        SCOPED_TRACE(step);
        std::vector<float> buf = LaidOut(levels, step);
        EXPECT_NEAR(VectorLogSum(buf.data(), n, step), sum, 1e-3);
        EXPECT_NEAR(VectorLogMean(buf.data(), n, step), mean, 1e-3);
    }
}

// Every element counts once, whichever of the loops (sixteen, eight or one at a time) takes it:
// n equal levels L sum to L + 10 log10(n); a lost or doubled element moves that by 0.1 dB or more.
TEST(VectorStatistics, LevelSumsCountEveryElementOnce) {
    for (unsigned n : {2u, 7u, 15u, 16u, 17u, 24u, 25u, 31u, 33u, 41u, 1048u, 2063u}) {
        std::vector<float> levels(n, 42.5f);
        for (unsigned step : {1u, 2u, 3u}) {
            SCOPED_TRACE("count " + std::to_string(n) + " step " + std::to_string(step));
            std::vector<float> buf = LaidOut(levels, step);
            EXPECT_NEAR(VectorLogSum(buf.data(), n, step), 42.5 + 10 * std::log10(double(n)), 1e-4);
            EXPECT_NEAR(VectorLogMean(buf.data(), n, step), 42.5, 1e-4);
        }
    }
}

// One level and 32 others d dB below it, d swept finely over the range the energy terms cover
// (the 32 go through the vector loops, the last one alone): the power of two behind each term is
// a polynomial, checked here against the sum in double precision to the 1e-4 dB that levels are
// compared to.
TEST(VectorStatistics, LevelSumsStayWithinATenThousandthOfADecibel) {
    const unsigned n = 33;
    const double top = 47.25;
    double worstSum = 0, worstMean = 0;
    std::vector<float> levels(n);
    for (double d = 0; d < 380; d += 0.0173) {
        std::fill(levels.begin(), levels.end(), float(top - d));
        levels[0] = float(top);
        double energy = 1 + (n - 1) * std::pow(10.0, (double(levels[1]) - top) / 10);
        worstSum = std::max(worstSum, std::fabs(VectorLogSum(levels.data(), n, 1) - (top + 10 * std::log10(energy))));
        worstMean =
            std::max(worstMean, std::fabs(VectorLogMean(levels.data(), n, 1) - (top + 10 * std::log10(energy / n))));
    }
    EXPECT_LT(worstSum, 1e-4);
    EXPECT_LT(worstMean, 1e-4);
}

// A small spread on a large level that keeps moving from block to block: the covariance stays
// that of the deviations, at steps 1 and 2.
TEST(VectorStatistics, CovarianceOfADriftingLevel) {
    const unsigned n = 20000;
    std::vector<float> values(n), other(n);
    uint32_t seed = 99;
    auto noise = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / 16777216.0f - 0.5f;
    };
    for (unsigned k = 0; k < n; ++k) {
        float level = 20000.0f + 0.05f * float(k) + (k % 3000 < 1500 ? 0.0f : 40.0f);
        values[k] = level + noise();
        other[k] = -0.25f * values[k] + noise();
    }
    double ma = 0, mb = 0;
    for (unsigned k = 0; k < n; ++k) {
        ma += values[k];
        mb += other[k];
    }
    ma /= n;
    mb /= n;
    double co = 0;
    for (unsigned k = 0; k < n; ++k)
        co += (values[k] - ma) * (other[k] - mb);
    for (unsigned step : {1u, 2u}) {
        SCOPED_TRACE(step);
        std::vector<float> a = LaidOut(values, step), b = LaidOut(other, step);
        float meanA = 0;
        EXPECT_NEAR(VectorKovarianz(a.data(), step, b.data(), step, n, &meanA), co / n, 1e-5 * std::fabs(co / n));
        EXPECT_NEAR(meanA, ma, 1e-6 * ma);
    }
}
