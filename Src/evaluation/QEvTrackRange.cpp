#include "evaluation/QEvTrackRange.h"

#include "numeric/NumericFunctions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The first point that is not finite, or last: a run holding one has no summary that could pass.
TrackPointIterator FirstNotFinite(TrackPointIterator first, TrackPointIterator last) {
    return std::find_if(first, last, [](auto const& point) { return !std::isfinite(point.second.Value); });
}

template <class Better>
TrackPointIterator Extreme(TrackPointIterator first, TrackPointIterator last, Better better) {
    if (auto broken = FirstNotFinite(first, last); broken != last)
        return broken;
    TrackPointIterator best = first;
    for (auto it = first; it != last; ++it)
        if (better(it->second.Value, best->second.Value))
            best = it;
    return best;
}

}  // namespace

TrackPointIterator TrackRangeMaximum(TrackPointIterator first, TrackPointIterator last) {
    return Extreme(first, last, [](float a, float b) { return a > b; });
}

TrackPointIterator TrackRangeMinimum(TrackPointIterator first, TrackPointIterator last) {
    return Extreme(first, last, [](float a, float b) { return a < b; });
}

float TrackRangeMean(TrackPointIterator first, TrackPointIterator last) {
    float sum = 0.0f;
    unsigned n = 0;
    for (auto it = first; it != last; ++it, ++n)
        sum += it->second.Value;
    return sum / static_cast<float>(n);
}

float TrackRangeEnergeticMean(TrackPointIterator first, TrackPointIterator last) {
    if (first == last)
        return 0.0f;
    if (FirstNotFinite(first, last) != last)
        return std::numeric_limits<float>::quiet_NaN();
    const float k = std::log(10.0f) / 20.0f;
    const float reference = first->second.Value;
    float sum = 0.0f;
    unsigned n = 0;
    for (auto it = first; it != last; ++it, ++n)
        sum += std::exp(k * (it->second.Value - reference));
    return reference + std::log(sum / static_cast<float>(n)) / k;
}

float TrackRangeQuantile(TrackPointIterator first, TrackPointIterator last, float fraction,
                         std::vector<float>& scratch) {
    scratch.clear();
    for (auto it = first; it != last; ++it)
        scratch.push_back(it->second.Value);
    if (FirstNotFinite(first, last) != last) {
        // Sorted with the gaps last; comparing them with < would break the sort.
        std::sort(scratch.begin(), scratch.end(),
                  [](float a, float b) { return std::isnan(b) ? !std::isnan(a) : !std::isnan(a) && a < b; });
        return std::numeric_limits<float>::quiet_NaN();
    }
    return numeric::quantile(scratch.data(), static_cast<unsigned>(scratch.size()), fraction);
}
