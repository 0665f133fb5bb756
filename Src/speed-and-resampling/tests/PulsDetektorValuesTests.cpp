// The rounding of the pulse detector dialog, its times in samples and the trigger levels it
// proposes.

#include "speed-and-resampling/PulsDetektorValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace {

TEST(PulsDetektorValues, RoundToSignificantDigits) {
    struct Row {
        float x;
        int n;
        float rounded;
    } const rows[] = {
        {12.3456f, 3, 12.35f}, {0.0456f, 1, 0.05f}, {7.4f, 1, 7.0f},        {0.0f, 3, 0.0f},
        {150.4f, 3, 150.0f},   {99.95f, 3, 99.95f}, {0.123456f, 3, 0.123f}, {2.5f, 1, 3.0f},
        {-0.0456f, 1, -0.04f}, {-7.4f, 1, -6.0f},   {1234.5f, 3, 1235.0f},
    };
    for (Row const& row : rows)
        EXPECT_NEAR(PulsDetektorValues::Round(row.x, row.n), row.rounded, 1e-5f) << row.x << " n " << row.n;
}

TEST(PulsDetektorValues, MillisecondsAsSamples) {
    struct Row {
        float ms;
        float rate;
        unsigned samples;
    } const rows[] = {
        {2.0f, 51200.0f, 102u},
        {0.5f, 48000.0f, 24u},
        {10.0f, 44100.0f, 441u},
        {0.0f, 51200.0f, 0u},
        {-3.0f, 51200.0f, 0u},
        {std::nanf(""), 51200.0f, 0u},
        {2.0f, std::numeric_limits<float>::infinity(), UINT_MAX},
        // More samples than an unsigned holds: the largest, never a wrapped count.
        {2.0e9f, 51200.0f, UINT_MAX},
        {1.0e30f, 48000.0f, UINT_MAX},
    };
    for (Row const& row : rows)
        EXPECT_EQ(PulsDetektorValues::Samples(row.ms, row.rate), row.samples) << row.ms << " ms at " << row.rate;
}

TEST(PulsDetektorValues, LevelsFromStatistics) {
    struct Row {
        float minimum, maximum, mean, deviation;
        bool ttl;
        float lower, upper;
    } const rows[] = {
        // TTL: 1/3.5 of the range inside the extremes, rounded to one digit.
        {0.0f, 5.0f, 2.5f, 2.0f, true, 1.0f, 4.0f},
        {0.0f, 0.7f, 0.3f, 0.1f, true, 0.2f, 0.5f},
        // Mean -/+ deviation.
        {0.0f, 1.0f, 0.5f, 0.25f, false, 0.3f, 0.8f},
        // Kept a tenth of the range inside the extremes.
        {0.0f, 10.0f, 5.0f, 6.0f, false, 1.0f, 9.0f},
    };
    for (Row const& row : rows) {
        auto const levels =
            PulsDetektorValues::FromStatistics(row.minimum, row.maximum, row.mean, row.deviation, row.ttl);
        EXPECT_NEAR(levels.lower, row.lower, 1e-5f) << row.maximum << " " << row.ttl;
        EXPECT_NEAR(levels.upper, row.upper, 1e-5f) << row.maximum << " " << row.ttl;
    }
}

}  // namespace
