#include "speed-and-resampling/PulsDetektorValues.h"

#include <climits>
#include <cmath>

namespace PulsDetektorValues {

float Round(float x, int n) {
    if (x == 0.0f || !std::isfinite(x))
        return x;
    float const p = std::pow(10.0f, static_cast<float>(n - 1));
    if (std::abs(x) >= p)
        return std::trunc(x + 0.5f);
    float s = 1.0f;
    while (std::abs(x) < 1.0f) {
        x *= 10.0f;
        s *= 0.1f;
    }
    float const scaled = x * p;
    float const whole = scaled <= 0.0f ? std::trunc(scaled) : std::trunc(scaled + 0.5f);
    return whole / p * s;
}

unsigned Samples(float milliseconds, float rate) {
    double const samples = static_cast<double>(milliseconds) * static_cast<double>(rate) * 0.001;
    if (!(samples > 0.0))
        return 0;
    return samples < static_cast<double>(UINT_MAX) ? static_cast<unsigned>(samples) : UINT_MAX;
}

Levels FromStatistics(float minimum, float maximum, float mean, float deviation, bool ttl) {
    if (ttl) {
        float const a = (maximum - minimum) / 3.5f;
        return {Round(minimum + a, 1), Round(maximum - a, 1)};
    }
    float const a = (maximum - minimum) / 10.0f;
    Levels levels{Round(mean - deviation, 1), Round(mean + deviation, 1)};
    if (levels.lower < minimum + a)
        levels.lower = minimum + a;
    if (levels.upper > maximum - a)
        levels.upper = maximum - a;
    return levels;
}

}  // namespace PulsDetektorValues
