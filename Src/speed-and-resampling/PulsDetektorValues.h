#pragma once
// The values the pulse detector dialog shows and proposes: numbers rounded to n significant
// digits, times in samples, and trigger levels proposed from the sample statistics of recent
// blocks.

#include "speed-and-resampling/VarnockExport.h"

namespace PulsDetektorValues {

// 0 stays 0; with p = 10^(n-1), |x| >= p gives the integer part of x + 0.5; otherwise x is
// scaled by 10 until |x| >= 1, rounded to p and scaled back.
VARNOCK_EXPORT float Round(float x, int n);

struct Levels {
    float lower;
    float upper;
};

// Milliseconds at a sample rate as a whole number of samples, truncated: 0 for what is not above
// 0 or no number, the largest unsigned for more than it holds.
VARNOCK_EXPORT unsigned Samples(float milliseconds, float rate);

// TTL: 1/3.5 of the range inside the extremes. Otherwise mean -/+ standard deviation, kept a
// tenth of the range inside the extremes. Both rounded to one digit.
VARNOCK_EXPORT Levels FromStatistics(float minimum, float maximum, float mean, float deviation, bool ttl);

}  // namespace PulsDetektorValues
