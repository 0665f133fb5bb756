// The run summaries against numpy (testdata/make_track_range_reference.py).
#include "evaluation/QEvTrackRange.h"

#include "VerdanTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the reference file: a run and its expected summaries. The two extremes are stored as
// indices into values.
struct RangeRun {
    std::string name;
    std::vector<float> values;
    long maxIndex = 0, minIndex = 0;
    float mean = 0, energetic = 0, median = 0;
};

// A line holds a name, the values, a "|" and then the five results. The bar ends the list, so runs
// may differ in length.
std::vector<RangeRun> ReadRuns() {
    std::vector<RangeRun> runs;
    std::ifstream in(verdantest::Fixture("track_range_reference.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        RangeRun run;
        fields >> run.name;
        std::string word;
        while (fields >> word && word != "|")
            run.values.push_back(std::stof(word));
        fields >> run.maxIndex >> run.minIndex >> run.mean >> run.energetic >> run.median;
        runs.push_back(run);
    }
    return runs;
}

// Points at positions 10, 20, 30, ... so that a position tells the index.
TrackPointMap<QEvStoreTrackPoint> Track(std::vector<float> const& values) {
    TrackPointMap<QEvStoreTrackPoint> points;
    // The factor 10 keeps position and index apart: the point at index 2 sits at position 30, so
    // returning an index by mistake would be noticed.
    for (size_t i = 0; i < values.size(); ++i)
        points[static_cast<int64_t>(10 * (i + 1))].Value = values[i];
    return points;
}

}  // namespace

TEST(TrackRange, SummariesMatchTheNumpyReference) {
    auto const runs = ReadRuns();
    // Guards against a missing or shortened file, with which the loop would pass without checking
    // anything.
    ASSERT_EQ(runs.size(), 9u);
    for (RangeRun const& run : runs) {
        SCOPED_TRACE(run.name);
        auto const points = Track(run.values);
        EXPECT_EQ(TrackRangeMaximum(points.begin(), points.end())->first, 10 * (run.maxIndex + 1));
        EXPECT_EQ(TrackRangeMinimum(points.begin(), points.end())->first, 10 * (run.minIndex + 1));
        EXPECT_FLOAT_EQ(TrackRangeMean(points.begin(), points.end()), run.mean);
        // The tolerance is absolute for levels up to 1 and relative above, as the way through
        // logarithm and power costs some digits. A level of 80 may be off by 0.016.
        EXPECT_NEAR(TrackRangeEnergeticMean(points.begin(), points.end()), run.energetic,
                    2e-4f * std::max(1.0f, std::abs(run.energetic)));
        std::vector<float> buffer;
        EXPECT_FLOAT_EQ(TrackRangeQuantile(points.begin(), points.end(), 0.5f, buffer), run.median);
    }
}

// As amplitudes, 60 and 80 dB are 1000 and 10000. Their mean is 5500, and 20 * log10(5500) gives
// 74.807.
TEST(TrackRange, EnergeticMeanOf60And80IsTheAmplitudeMeanNotThePowerMean) {
    auto const points = Track({60.0f, 80.0f});
    float const level = TrackRangeEnergeticMean(points.begin(), points.end());
    EXPECT_NEAR(level, 74.807f, 1e-3f);
    EXPECT_LT(level, 76.0f);  // the power mean would be 77.0
}

TEST(TrackRange, QuantileLeavesTheCallersBufferSortedAndSizedToTheRun) {
    auto const points = Track({9.0f, -3.0f, 4.5f, 0.25f, 12.0f, 7.0f});
    // The buffer starts longer than the run and full of 99, so leftovers would show in the size,
    // the order or the result.
    std::vector<float> buffer(20, 99.0f);
    // Index 5 of six values, an even count: the mean of 12 and 9.
    EXPECT_FLOAT_EQ(TrackRangeQuantile(points.begin(), points.end(), 0.9f, buffer), 10.5f);
    EXPECT_EQ(buffer, (std::vector<float>{-3.0f, 0.25f, 4.5f, 7.0f, 9.0f, 12.0f}));
    // The second call reuses the filled buffer; fraction 0 gives the smallest value.
    EXPECT_FLOAT_EQ(TrackRangeQuantile(points.begin(), points.end(), 0.0f, buffer), -3.0f);
}

TEST(TrackRange, ARunOfOnePointIsThatPointInEverySummary) {
    auto const points = Track({-17.25f});
    std::vector<float> buffer;
    EXPECT_EQ(TrackRangeMean(points.begin(), points.end()), -17.25f);
    EXPECT_FLOAT_EQ(TrackRangeEnergeticMean(points.begin(), points.end()), -17.25f);
    for (float fraction : {0.0f, 0.5f, 0.99f})
        EXPECT_EQ(TrackRangeQuantile(points.begin(), points.end(), fraction, buffer), -17.25f);
}

// With no point to refer to, the end iterator comes back, so a caller must compare with it before
// reading the result.
TEST(TrackRange, AnEmptyRunGivesLastForTheExtremes) {
    TrackPointMap<QEvStoreTrackPoint> const points;
    EXPECT_EQ(TrackRangeMaximum(points.begin(), points.end()), points.end());
    EXPECT_EQ(TrackRangeMinimum(points.begin(), points.end()), points.end());
}

TEST(TrackRange, ARunWithAPointThatIsNotFiniteHasNoSummaryThatCouldPass) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    // Each case names its first point that is not finite. Both extremes must point there, even
    // where -inf could never be a maximum by comparison.
    struct Case {
        std::vector<float> values;
        long broken;  // index of the first point that is not finite
    } const cases[] = {
        {{3.0f, nan, 5.0f, 1.0f}, 1},
        {{3.0f, -inf, 5.0f, 1.0f}, 1},
        {{3.0f, 5.0f, inf, 1.0f}, 2},
        {{60.0f, 80.0f, -inf, nan}, 2},
        {{nan, 2.0f}, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.broken);
        auto const points = Track(c.values);
        EXPECT_EQ(TrackRangeMaximum(points.begin(), points.end())->first, 10 * (c.broken + 1));
        EXPECT_EQ(TrackRangeMinimum(points.begin(), points.end())->first, 10 * (c.broken + 1));
        // The mean may come out infinite or as NaN, so only finiteness is checked; the energetic
        // mean and the quantiles must be NaN.
        EXPECT_FALSE(std::isfinite(TrackRangeMean(points.begin(), points.end())));
        EXPECT_TRUE(std::isnan(TrackRangeEnergeticMean(points.begin(), points.end())));
        std::vector<float> buffer;
        for (float fraction : {0.0f, 0.5f, 0.99f})
            EXPECT_TRUE(std::isnan(TrackRangeQuantile(points.begin(), points.end(), fraction, buffer)));
        ASSERT_EQ(buffer.size(), c.values.size());
        // Orders NaN after every number. A plain < is false both ways for NaN and would not give
        // is_sorted a valid order.
        EXPECT_TRUE(std::is_sorted(buffer.begin(), buffer.end(), [](float a, float b) {
            return std::isnan(b) ? !std::isnan(a) : !std::isnan(a) && a < b;
        }));
    }
}
