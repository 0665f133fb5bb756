#include "numeric/VectorStatistics.h"

#include "numeric/StridedLoops.h"

#include <cassert>
#include <cmath>
#include <limits>

namespace DVL {

using detail::at;
using detail::reduce;

namespace {

// ln(10) / 10: e^(kLevel * L) is the energy of the level L in dB.
constexpr double kLevel = 0.23025850929940458;
constexpr double kEmptyEnergy = 1e-9;

float absolute(float v)
{
    return std::fabs(v);
}

float square(float v)
{
    return v * v;
}

// Energies relative to the reference level, summed in double so that the scaling by the first
// element keeps every term in range.
double relativeEnergy(const float* v, unsigned count, unsigned step, float reference)
{
    double sum = 0;
    for (unsigned k = 0; k < count; ++k)
        sum += std::exp(kLevel * (double(v[at(k, step)]) - reference));
    return sum;
}

// The level of a relative energy sum; 0 when nothing is left of it.
float levelOf(double relative, float reference)
{
    if (!(relative > kEmptyEnergy))
        return 0;
    return float(std::log(relative) / kLevel + reference);
}

// Energetic combination of two levels weighted wa and wb.
float combineLevels(float a, double wa, float b, double wb, double divisor)
{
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

// count must be at least 1. Separate passes: each reduction loop vectorises on its own.
Moments moments(const float* v, unsigned count, unsigned step)
{
    return {reduce(v, count, step, v[0], detail::smaller, detail::same),
            reduce(v, count, step, v[0], detail::larger, detail::same),
            reduce(v, count, step, 0.0f, detail::plus, detail::same),
            reduce(v, count, step, 0.0f, detail::plus, square)};
}

template <class Better, class F>
void extremeIndex(const float* v, unsigned count, unsigned step, float& value, unsigned& index, Better better, F f)
{
    value = 0;
    index = 0;
    if (count > 0)
        index = detail::reduceIndex(v, count, step, value, better, f);
}

constexpr auto below = [](float e, float best) { return e < best; };
constexpr auto above = [](float e, float best) { return e > best; };

// Walks the rows of a sub-matrix, handing each row to f as a contiguous vector.
template <class F>
void forRows(const float* matrix, unsigned rowLength, unsigned column, unsigned row, unsigned height, F f)
{
    for (unsigned r = 0; r < height; ++r)
        f(matrix + at(row + r, rowLength) + column);
}

} // namespace

void StatisticsData_t::calc_stddev()
{
    // Rounding can leave the difference slightly below 0 for equal values.
    float variance = meanSquare - mean * mean;
    stdDev = variance > 0 ? std::sqrt(variance) : 0.0f;
}

float VectorSum(const float* v, unsigned count, unsigned step)
{
    return reduce(v, count, step, 0.0f, detail::plus, detail::same);
}

float VectorAbsSum(const float* v, unsigned count, unsigned step)
{
    return reduce(v, count, step, 0.0f, detail::plus, absolute);
}

float VectorSqrSum(const float* v, unsigned count, unsigned step)
{
    return reduce(v, count, step, 0.0f, detail::plus, square);
}

float VectorL2Norm(const float* v, unsigned count, unsigned step)
{
    return std::sqrt(VectorSqrSum(v, count, step));
}

float VectorMean(const float* v, unsigned count, unsigned step)
{
    return count == 0 ? 0.0f : VectorSum(v, count, step) / float(count);
}

float VectorAbsMean(const float* v, unsigned count, unsigned step)
{
    return count == 0 ? 0.0f : VectorAbsSum(v, count, step) / float(count);
}

float VectorSqrMean(const float* v, unsigned count, unsigned step)
{
    return count == 0 ? 0.0f : VectorSqrSum(v, count, step) / float(count);
}

float VectorRMS(const float* v, unsigned count, unsigned step)
{
    return std::sqrt(VectorSqrMean(v, count, step));
}

float VectorAbsMax(const float* v, unsigned count, unsigned step)
{
    return reduce(v, count, step, 0.0f, detail::larger, absolute);
}

float VectorLogSum(const float* v, unsigned count, unsigned step)
{
    if (count <= 1)
        return count == 0 ? 0.0f : v[0];
    return levelOf(relativeEnergy(v, count, step, v[0]), v[0]);
}

float VectorLogMean(const float* v, unsigned count, unsigned step)
{
    if (count <= 1)
        return count == 0 ? 0.0f : v[0];
    double relative = relativeEnergy(v, count, step, v[0]);
    if (!(relative > kEmptyEnergy))
        return 0;
    return levelOf(relative / count, v[0]);
}

void VectorMinMax(const float* v, unsigned count, unsigned step, float& minimum, float& maximum)
{
    if (count == 0)
        return;
    minimum = reduce(v, count, step, v[0], detail::smaller, detail::same);
    maximum = reduce(v, count, step, v[0], detail::larger, detail::same);
}

void VectorMinIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index)
{
    extremeIndex(v, count, step, value, index, below, detail::same);
}

void VectorMaxIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index)
{
    extremeIndex(v, count, step, value, index, above, detail::same);
}

void VectorAbsMaxIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index)
{
    extremeIndex(v, count, step, value, index, above, absolute);
}

float MaxDifference(const float* a, const float* b, unsigned count, unsigned* index)
{
    assert(count >= 1);
    float best;
    unsigned where = detail::reduceIndexBy(count, best, above, [a, b](unsigned k) { return a[k] - b[k]; });
    if (index)
        *index = where;
    return best;
}

bool LocalMaxDifferencePosition(const float* a, const float* b, unsigned count, unsigned start, unsigned& end,
                                unsigned& index)
{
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

void VectorStatistics(const float* v, unsigned count, unsigned step, float& minimum, float& maximum, float& mean,
                      float& meanSquare, unsigned* seen)
{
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

void VectorStatistics(const float* v, unsigned count, unsigned step, float* four, unsigned* seen)
{
    VectorStatistics(v, count, step, four[0], four[1], four[2], four[3], seen);
}

void VectorStatistics(const float* v, unsigned count, unsigned step, StatisticsData_t& statistics)
{
    unsigned seen = statistics.count;
    VectorStatistics(v, count, step, statistics.minimum, statistics.maximum, statistics.mean,
                     statistics.meanSquare, &seen);
    statistics.count = seen;
}

float VectorVarianz(const float* v, unsigned count, unsigned step, float* mean)
{
    if (count == 0) {
        if (mean)
            *mean = 0;
        return 0;
    }
    float m = VectorMean(v, count, step);
    if (mean)
        *mean = m;
    float sum = reduce(v, count, step, 0.0f, detail::plus, [m](float e) { return (e - m) * (e - m); });
    return sum / float(count);
}

float VectorStdDev(const float* v, unsigned count, unsigned step, float* mean)
{
    return std::sqrt(VectorVarianz(v, count, step, mean));
}

float VectorKovarianz(const float* a, unsigned stepA, const float* b, unsigned stepB, unsigned count, float* meanA)
{
    if (count == 0) {
        if (meanA)
            *meanA = 0;
        return 0;
    }
    float ma = VectorMean(a, count, stepA);
    float mb = VectorMean(b, count, stepB);
    if (meanA)
        *meanA = ma;
    float sum = detail::reduce2(a, stepA, b, stepB, count, [ma, mb](float x, float y) { return (x - ma) * (y - mb); });
    return sum / float(count);
}

float VectorSkalarprodukt(const float* a, unsigned stepA, const float* b, unsigned stepB, unsigned count)
{
    return detail::reduce2(a, stepA, b, stepB, count, [](float x, float y) { return x * y; });
}

float Kurtosis(const float* v, unsigned count)
{
    if (count == 0)
        return 0;
    float m = VectorMean(v, count, 1);
    float s2 = reduce(v, count, 1, 0.0f, detail::plus, [m](float e) { return (e - m) * (e - m); });
    float s4 = reduce(v, count, 1, 0.0f, detail::plus, [m](float e) {
        float d2 = (e - m) * (e - m);
        return d2 * d2;
    });
    if (s4 == 0)
        return 0;
    return float(count) * s4 / (s2 * s2);
}

bool MatrixElementStats(const float* matrix, unsigned rowLength, unsigned rowCount, unsigned column, unsigned row,
                        unsigned width, unsigned height, float& minimum, float& maximum, float& sum, float& mean,
                        float& rms, unsigned& count, bool restart)
{
    if (rowLength == 0 || rowCount == 0 || width == 0 || height == 0) {
        if (restart) {
            minimum = maximum = sum = mean = rms = 0;
            count = 0;
        }
        return false;
    }
    Moments block{matrix[at(row, rowLength) + column], matrix[at(row, rowLength) + column], 0, 0};
    forRows(matrix, rowLength, column, row, height, [&](const float* line) {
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

bool MatrixElementLogStats(const float* matrix, unsigned rowLength, unsigned rowCount, unsigned column,
                           unsigned row, unsigned width, unsigned height, float& levelSum, float& levelMean,
                           unsigned& count, bool restart)
{
    if (rowLength == 0 || rowCount == 0 || width == 0 || height == 0) {
        if (restart) {
            levelSum = levelMean = 0;
            count = 0;
        }
        return false;
    }
    float reference = matrix[at(row, rowLength) + column];
    double relative = 0;
    forRows(matrix, rowLength, column, row, height,
            [&](const float* line) { relative += relativeEnergy(line, width, 1, reference); });
    unsigned n = width * height;
    float blockSum = n == 1 ? reference : levelOf(relative, reference);
    float blockMean = n == 1 ? reference : (relative > kEmptyEnergy ? levelOf(relative / n, reference) : 0.0f);
    if (restart || count == 0) {
        levelSum = blockSum;
        levelMean = blockMean;
        count = n;
        return true;
    }
    levelSum = combineLevels(levelSum, 1, blockSum, 1, 1);
    levelMean = combineLevels(levelMean, count, blockMean, n, double(count) + n);
    count += n;
    return true;
}

} // namespace DVL
