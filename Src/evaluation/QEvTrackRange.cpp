#include "evaluation/QEvTrackRange.h"

#include "numeric/NumericFunctions.h"

#include <cmath>

TrackPointIterator TrackRangeMaximum(TrackPointIterator first, TrackPointIterator last) {
    TrackPointIterator best = first;
    for (auto it = first; it != last; ++it)
        if (it->second.Value > best->second.Value)
            best = it;
    return best;
}

TrackPointIterator TrackRangeMinimum(TrackPointIterator first, TrackPointIterator last) {
    TrackPointIterator best = first;
    for (auto it = first; it != last; ++it)
        if (it->second.Value < best->second.Value)
            best = it;
    return best;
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
    return numeric::quantile(scratch.data(), static_cast<unsigned>(scratch.size()), fraction);
}
