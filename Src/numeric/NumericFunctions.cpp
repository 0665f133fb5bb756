/*
 * Stateless numeric helpers: level conversion, moments to variance and deviation, a quantile, and
 * line fits over interleaved x, y pairs. The array forms of variance and stddev apply the scalar
 * ones element by element, so result may be one of the input arrays. The fits accumulate in double
 * and narrow to float on return; an odd trailing value is ignored because size() / 2 counts the
 * pairs.
 */
#include "numeric/NumericFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace numeric {

float todB(double value, double reference, float floor) {
    if (reference == 0)
        return floor;
    double ratio = value / reference;
    // The logarithm is taken only of a positive ratio; zero, negative and NaN ratios become the
    // lowest float and so end at floor.
    double level = ratio > 0 ? 20.0 * std::log10(ratio) : double(std::numeric_limits<float>::lowest());
    return level > floor ? float(level) : floor;
}

float variance(float mean, float meanSquare, float factor) { return (meanSquare - mean * mean) * factor; }

float stddev(float mean, float meanSquare, float factor) {
    float v = variance(mean, meanSquare, factor);
    // Rounding can leave the variance of nearly constant data slightly below 0, where sqrt would
    // give NaN.
    return v > 0 ? std::sqrt(v) : 0.0f;
}

void variance(float* result, float const* means, float const* meanSquares, unsigned count, float factor) {
    for (unsigned k = 0; k < count; ++k)
        result[k] = variance(means[k], meanSquares[k], factor);
}

void stddev(float* result, float const* means, float const* meanSquares, unsigned count, float factor) {
    for (unsigned k = 0; k < count; ++k)
        result[k] = stddev(means[k], meanSquares[k], factor);
}

float quantile(float* values, unsigned count, float q) {
    if (count == 0)
        return 0;
    std::sort(values, values + count);
    float position = float(count) * q;
    // With q = 0.5, four values give position 2 and the mean of elements 1 and 2; five give 2.5,
    // cut to the middle element 2. The clamp keeps q = 1 on the last element.
    unsigned index = position > 0 ? unsigned(std::min(position, float(count - 1))) : 0;
    if (count % 2 == 0 && index > 0)
        return (values[index] + values[index - 1]) / 2;
    return values[index];
}

}  // namespace numeric

namespace {

struct PointSums {
    double n = 0;
    double x = 0;
    double y = 0;
    double xy = 0;
    double xx = 0;
};

PointSums sums(std::valarray<float> const& points) {
    PointSums s;
    size_t n = points.size() / 2;
    s.n = double(n);
    for (size_t i = 0; i < n; ++i) {
        double x = points[2 * i];
        double y = points[2 * i + 1];
        s.x += x;
        s.y += y;
        s.xy += x * y;
        s.xx += x * x;
    }
    return s;
}

}  // namespace

std::pair<float, float> linreg(std::valarray<float> const& points) {
    size_t n = points.size() / 2;
    if (n == 0)
        return {0.0f, 0.0f};
    std::valarray<float> xs = points[std::slice(0, n, 2)];
    std::valarray<float> ys = points[std::slice(1, n, 2)];
    double sumX = 0;
    double sumY = 0;
    for (size_t i = 0; i < n; ++i) {
        sumX += xs[i];
        sumY += ys[i];
    }
    double meanX = sumX / double(n);
    double top = 0;
    double bottom = 0;
    for (size_t i = 0; i < n; ++i) {
        double dx = xs[i] - meanX;
        // The dx sum to zero, so ys needs no centring. Points (0, 1) and (1, 3) give top 1, bottom
        // 0.5, slope 2 and offset 1.
        top += ys[i] * dx;
        bottom += dx * dx;
    }
    double slope = bottom > 0 ? top / bottom : 0.0;
    double offset = (sumY - slope * sumX) / double(n);
    return {float(offset), float(slope)};
}

float linreg_slope(std::valarray<float> const& points, float offset) {
    PointSums s = sums(points);
    // With the offset fixed, the squared error is least where the sum of x * (y - offset - slope *
    // x) is zero.
    return s.xx > 0 ? float((s.xy - offset * s.x) / s.xx) : 0.0f;
}

float linreg_offset(std::valarray<float> const& points, float slope) {
    PointSums s = sums(points);
    return s.n > 0 ? float((s.y - slope * s.x) / s.n) : 0.0f;
}
