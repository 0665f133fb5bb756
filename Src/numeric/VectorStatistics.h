#pragma once
// Reductions over strided float vectors and sub-matrices: sums, means, RMS, level (dB) sums and
// means, extrema and their positions, accumulating statistics, variance, covariance, scalar
// product, kurtosis and where one curve exceeds another. Addressing as in VectorOps.h.

#include <cstdint>
#include "numeric/ZifraExport.h"

namespace DVL {

// Statistics that can be accumulated over several blocks; count 0 means empty.
struct ZIFRA_EXPORT StatisticsData_t {
    float minimum = 0;
    float maximum = 0;
    float mean = 0;
    float meanSquare = 0;
    float stdDev = 0;  // filled only by calc_stddev
    uint32_t count = 0;

    void reset() { *this = StatisticsData_t(); }
    void calc_stddev();
    // A record of equal values is not valid.
    bool valid() const { return maximum > minimum && count != 0; }
};

// All of these give 0 for count 0.
ZIFRA_EXPORT float VectorSum(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorAbsSum(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorSqrSum(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorL2Norm(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorMean(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorAbsMean(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorSqrMean(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorRMS(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorAbsMax(const float* v, unsigned count, unsigned step);
// No value is NaN or infinite (true for count 0).
ZIFRA_EXPORT bool VectorAllFinite(const float* v, unsigned count, unsigned step);
// Levels in dB combined energetically: 10 log10(sum 10^(v/10)); the mean divides the energy by count.
ZIFRA_EXPORT float VectorLogSum(const float* v, unsigned count, unsigned step);
ZIFRA_EXPORT float VectorLogMean(const float* v, unsigned count, unsigned step);

// Outputs untouched for count 0.
ZIFRA_EXPORT void VectorMinMax(const float* v, unsigned count, unsigned step, float& minimum, float& maximum);
// Value and index of the first occurrence; 0 and 0 for count 0.
ZIFRA_EXPORT void VectorMinIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index);
ZIFRA_EXPORT void VectorMaxIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index);
// value receives the absolute value.
ZIFRA_EXPORT void VectorAbsMaxIdx(const float* v, unsigned count, unsigned step, float& value, unsigned& index);
// Largest a[i] - b[i] of contiguous curves and its first index; count must be at least 1.
ZIFRA_EXPORT float MaxDifference(const float* a, const float* b, unsigned count, unsigned* index = nullptr);
// From start on, the next stretch where a lies above b: index receives the place of the largest
// excess, end the index behind the element that ended the stretch (count + 1 when the data ended).
ZIFRA_EXPORT bool LocalMaxDifferencePosition(const float* a, const float* b, unsigned count, unsigned start,
                                             unsigned& end, unsigned& index);

// Accumulates into the outputs while *seen is above 0; starts afresh when seen is null or *seen is 0.
ZIFRA_EXPORT void VectorStatistics(const float* v, unsigned count, unsigned step, float& minimum, float& maximum,
                                   float& mean, float& meanSquare, unsigned* seen);
// four[0..3]: minimum, maximum, mean, mean square.
ZIFRA_EXPORT void VectorStatistics(const float* v, unsigned count, unsigned step, float* four, unsigned* seen);
ZIFRA_EXPORT void VectorStatistics(const float* v, unsigned count, unsigned step, StatisticsData_t& statistics);
// Population variance; mean receives the mean when given.
ZIFRA_EXPORT float VectorVarianz(const float* v, unsigned count, unsigned step, float* mean = nullptr);
ZIFRA_EXPORT float VectorStdDev(const float* v, unsigned count, unsigned step, float* mean = nullptr);
ZIFRA_EXPORT float VectorKovarianz(const float* a, unsigned stepA, const float* b, unsigned stepB, unsigned count,
                                   float* meanA = nullptr);
ZIFRA_EXPORT float VectorSkalarprodukt(const float* a, unsigned stepA, const float* b, unsigned stepB, unsigned count);
// count * sum d^4 / (sum d^2)^2 with d = v - mean: 3 for normally distributed data.
ZIFRA_EXPORT float Kurtosis(const float* v, unsigned count);

// Sub-matrix statistics, accumulated into the outputs unless restart is set; false (and zeros
// when restart is set) when rowLength, rowCount, width or height is 0.
ZIFRA_EXPORT bool MatrixElementStats(const float* matrix, unsigned rowLength, unsigned rowCount, unsigned column,
                                     unsigned row, unsigned width, unsigned height, float& minimum, float& maximum,
                                     float& sum, float& mean, float& rms, unsigned& count, bool restart);
// The same for levels in dB: level sum and level mean, combined energetically.
ZIFRA_EXPORT bool MatrixElementLogStats(const float* matrix, unsigned rowLength, unsigned rowCount, unsigned column,
                                        unsigned row, unsigned width, unsigned height, float& levelSum,
                                        float& levelMean, unsigned& count, bool restart);

}  // namespace DVL
