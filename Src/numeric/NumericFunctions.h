#pragma once
// Scalar helpers: level conversion with a floor, variance from moments, quantiles, and the
// least-squares line through points given as interleaved pairs x0, y0, x1, y1, ...

#include <utility>
#include <valarray>
#include "numeric/ZifraExport.h"

namespace numeric {

// max(floor, 20 log10(value / reference)); floor when reference is 0 or the ratio is not positive.
ZIFRA_EXPORT float todB(double value, double reference, float floor);
// (meanSquare - mean^2) * factor; factor n / (n - 1) gives the sample variance.
ZIFRA_EXPORT float variance(float mean, float meanSquare, float factor);
// Square root of a positive variance, else 0.
ZIFRA_EXPORT float stddev(float mean, float meanSquare, float factor);
ZIFRA_EXPORT void variance(float* result, float const* means, float const* meanSquares, unsigned count, float factor);
ZIFRA_EXPORT void stddev(float* result, float const* means, float const* meanSquares, unsigned count, float factor);
// Sorts values in place; for an even count the mean of the value at count * q and the one below.
ZIFRA_EXPORT float quantile(float* values, unsigned count, float q);

}  // namespace numeric

// first: offset, second: slope. Degenerate input (fewer than two distinct x) gives a slope of 0.
ZIFRA_EXPORT std::pair<float, float> linreg(std::valarray<float> const& points);
// Slope of the least-squares line through the given offset; 0 when all x are 0.
ZIFRA_EXPORT float linreg_slope(std::valarray<float> const& points, float offset);
// Offset of the least-squares line with the given slope; 0 without points.
ZIFRA_EXPORT float linreg_offset(std::valarray<float> const& points, float slope);
