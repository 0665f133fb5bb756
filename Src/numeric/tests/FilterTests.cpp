#include "numeric/RecursiveFilters.h"
#include "numeric/Resampling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

using namespace DVL;

TEST(RecursiveFilters, LowPassLimits) {
    const float in[] = {3, -1, 4, 1};
    std::vector<float> out(4);
    float state = 9;
    ExpLowPass(out.data(), 1, in, 1, 4, state, 1);
    EXPECT_EQ(out, (std::vector<float>{3, -1, 4, 1}));
    EXPECT_EQ(state, 1);
    state = 9;
    ExpLowPass(out.data(), 1, in, 1, 4, state, 0);
    EXPECT_EQ(out, (std::vector<float>{9, 9, 9, 9}));
    EXPECT_EQ(state, 9);
    ExpLowPass(out.data(), 1, in, 1, 0, state, 0.5f);
    EXPECT_EQ(state, 9);
}

TEST(RecursiveFilters, DcRemovalOfASettledConstant) {
    const float in[] = {5, 5, 5};
    std::vector<float> out(3, 1.0f);
    float state = 5;
    DcRemoval(out.data(), 1, in, 1, 3, state, 0.3f);
    EXPECT_EQ(out, (std::vector<float>{0, 0, 0}));
}

TEST(RecursiveFilters, PeakHoldDecays) {
    const float in[] = {4, 0, 0, -1};
    std::vector<float> out(4);
    float state = 0;
    ExpPeakHold(out.data(), 1, in, 1, 4, state, 0.5f);
    EXPECT_EQ(out, (std::vector<float>{4, 2, 1, 1}));
    EXPECT_EQ(state, 1);
}

TEST(RecursiveFilters, SettledStartLeavesAConstantAlone) {
    std::vector<float> v(6, 3.0f);
    float state = -50;
    VectorTiefpass(v.data(), 6, 1, 0.9f, state, true);
    EXPECT_EQ(v, std::vector<float>(6, 3.0f));
    EXPECT_EQ(state, 3);
    VectorHochpass(v.data(), 3, 2, 0.9f, state, true);
    EXPECT_EQ(v, (std::vector<float>{0, 3, 0, 3, 0, 3}));
    float kept = 7;
    VectorTiefpass(v.data(), 0, 1, 0.5f, kept, true);
    EXPECT_EQ(kept, 7);
}

TEST(RecursiveFilters, AcFilterInPlace) {
    std::vector<float> v = {10, 10, 10};
    float state = 0;
    AcFilterIp(v.data(), 0.5f, 0.5f, &state, 3);
    EXPECT_EQ(v, (std::vector<float>{5, 2.5f, 1.25f}));
    EXPECT_EQ(state, 8.75f);
}

TEST(Resampling, GroupMeansMaximaAndPairs) {
    std::vector<float> ramp(10);
    std::iota(ramp.begin(), ramp.end(), 1.0f);
    std::vector<float> out(5);
    DownsamlingMean(ramp.data(), 10, 1, out.data(), 5, 1);
    EXPECT_EQ(out, (std::vector<float>{1.5f, 3.5f, 5.5f, 7.5f, 9.5f}));
    DownsamlingMax(ramp.data(), 10, 1, out.data(), 5, 1);
    EXPECT_EQ(out, (std::vector<float>{2, 4, 6, 8, 10}));

    std::vector<float> eight(ramp.begin(), ramp.begin() + 8);
    std::vector<float> four(4), five(5), three(3), one(1);
    DownsamlingMinMax(eight.data(), 8, 1, four.data(), 4, 1);
    EXPECT_EQ(four, (std::vector<float>{1, 4, 5, 8}));
    DownsamlingMinMax(eight.data(), 8, 1, five.data(), 5, 2);
    EXPECT_EQ(five, (std::vector<float>{2, 8, 10, 16, 13}));
    DownsamlingMinMax(eight.data(), 8, 1, three.data(), 3, 1);
    EXPECT_EQ(three, (std::vector<float>{1, 8, 4.5f}));
    DownsamlingMinMax(eight.data(), 8, 1, one.data(), 1, 1);
    EXPECT_EQ(one[0], 4.5f);
    DownsamlingMean(ramp.data(), 10, 1, one.data(), 1, 1);
    EXPECT_EQ(one[0], 5.5f);
    DownsamlingMax(ramp.data(), 10, 1, one.data(), 1, 1);
    EXPECT_EQ(one[0], 10);
}

TEST(Resampling, StretchingHoldsOrInterpolates) {
    const float src[] = {1, 5, 3};
    std::vector<float> out(9);
    Resamling(0, src, 3, 1, out.data(), 9, 1);
    // Intervals of 4 and 5 elements (boundary 4.5 rounds to even).
    EXPECT_EQ(out, (std::vector<float>{1, 1, 1, 5, 5, 5, 5, 3, 3}));
    Resamling(4, src, 3, 1, out.data(), 9, 1);
    EXPECT_EQ(out, (std::vector<float>{1, 2, 3, 4, 5, 4.6f, 4.2f, 3.8f, 3.4f}));
    std::vector<float> ramp(3);
    const float two[] = {0, 8};
    Resamling(4, two, 2, 1, ramp.data(), 3, 0.5f);
    EXPECT_EQ(ramp, (std::vector<float>{0, 1, 2}));
    std::vector<float> same(4);
    Resamling(0, two, 1, 1, same.data(), 4, 3);
    EXPECT_EQ(same, std::vector<float>(4, 0.0f));
}

TEST(Resampling, EqualCountsCopyAndZeroCountsWriteNothing) {
    const float src[] = {1, -1, 2, -2, 3, -3};
    std::vector<float> out(3, 7.0f);
    Resamling(0, src, 3, 2, out.data(), 3, 2);
    EXPECT_EQ(out, (std::vector<float>{2, 4, 6}));
    std::vector<float> untouched(3, 7.0f);
    Resamling(0, src, 0, 1, untouched.data(), 3, 2);
    Resamling(0, src, 3, 1, untouched.data(), 0, 2);
    DownsamlingMean(src, 0, 1, untouched.data(), 3, 2);
    DownsamlingMinMax(src, 3, 1, untouched.data(), 0, 2);
    EXPECT_EQ(untouched, std::vector<float>(3, 7.0f));
}

// Means and ramps of finite samples near the float limit stay finite; infinities still pass.
TEST(Resampling, SamplesNearTheFloatLimitGiveFiniteMeansAndRamps) {
    const float big = std::numeric_limits<float>::max();
    const float inf = std::numeric_limits<float>::infinity();
    const float same[] = {big, big, big, big};
    std::vector<float> two(2);
    DownsamlingMean(same, 4, 1, two.data(), 2, 1);
    EXPECT_EQ(two, (std::vector<float>{big, big}));
    const float mixed[] = {big, -big};
    std::vector<float> ramp(5);
    Resamling(4, mixed, 2, 1, ramp.data(), 5, 1);
    for (float v : ramp)
        EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_EQ(ramp[0], big);
    EXPECT_FLOAT_EQ(ramp[2], big / 3);
    const float three[] = {-big, big, -big};
    std::vector<float> up(9);
    Resamling(4, three, 3, 1, up.data(), 9, 1);
    for (float v : up)
        EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_EQ(up[0], -big);
    EXPECT_EQ(up[4], big);
    const float infinite[] = {inf, 1, 2, 3};
    DownsamlingMean(infinite, 4, 1, two.data(), 2, 1);
    EXPECT_EQ(two[0], inf);
    EXPECT_EQ(two[1], 2.5f);
}

TEST(Resampling, ShrinkingKernelsOnAShorterSourceStayInside) {
    // Empty groups take the element at their boundary instead of reading past the source.
    const float src[] = {1, 2, 3};
    std::vector<float> out(6, -1.0f);
    DownsamlingMean(src, 3, 1, out.data(), 6, 1);
    for (float v : out)
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
    DownsamlingMax(src, 3, 1, out.data(), 6, 1);
    for (float v : out)
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
    EXPECT_EQ(out.back(), 3);
}
