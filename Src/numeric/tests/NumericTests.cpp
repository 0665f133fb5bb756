#include "numeric/ExtremeSearch.h"
#include "numeric/NumericFunctions.h"

#include <gtest/gtest.h>

#include <vector>

using namespace numeric;

TEST(NumericFunctions, LevelsWithAFloor) {
    EXPECT_FLOAT_EQ(todB(10, 1, -100), 20);
    EXPECT_EQ(todB(0, 1, -100), -100);
    EXPECT_EQ(todB(-1, 1, -100), -100);
    EXPECT_EQ(todB(1, 0, -100), -100);
    EXPECT_EQ(todB(1e-9, 1, -100), -100);
    EXPECT_EQ(todB(-1, -10, -100), -100 + 80.0f);  // ratio 0.1
}

TEST(NumericFunctions, VarianceFromMoments) {
    EXPECT_EQ(variance(2, 5, 1), 1);
    EXPECT_EQ(variance(2, 5, 4.0f / 3), 4.0f / 3);
    EXPECT_EQ(stddev(2, 3, 1), 0);
    EXPECT_FLOAT_EQ(stddev(1, 5, 1), 2);
    const float means[] = {2, 2, 1};
    const float squares[] = {5, 3, 5};
    float out[3];
    variance(out, means, squares, 3, 1);
    EXPECT_EQ(std::vector<float>(out, out + 3), (std::vector<float>{1, -1, 4}));
    stddev(out, means, squares, 3, 1);
    EXPECT_EQ(std::vector<float>(out, out + 3), (std::vector<float>{1, 0, 2}));
}

TEST(NumericFunctions, QuantilesSortInPlace) {
    std::vector<float> even = {4, 1, 3, 2};
    EXPECT_EQ(quantile(even.data(), 4, 0.5f), 2.5f);
    EXPECT_EQ(even, (std::vector<float>{1, 2, 3, 4}));
    std::vector<float> odd = {3, 1, 2};
    EXPECT_EQ(quantile(odd.data(), 3, 0.5f), 2);
    EXPECT_EQ(quantile(odd.data(), 3, 1.0f), 3);
    EXPECT_EQ(quantile(odd.data(), 3, 0.0f), 1);
    EXPECT_EQ(quantile(even.data(), 4, 1.0f), 3.5f);  // even count: with the one below
    EXPECT_EQ(quantile(even.data(), 4, 0.1f), 1);
    EXPECT_EQ(quantile(odd.data(), 0, 0.5f), 0);
    float single = 7;
    EXPECT_EQ(quantile(&single, 1, 0.9f), 7);
}

TEST(NumericFunctions, RegressionOfTheDocumentedPoints) {
    std::valarray<float> points = {0, 1, 1, 3, 2, 5};
    auto [offset, slope] = linreg(points);
    EXPECT_FLOAT_EQ(offset, 1);
    EXPECT_FLOAT_EQ(slope, 2);
    EXPECT_FLOAT_EQ(linreg_slope(points, 1), 2);
    EXPECT_FLOAT_EQ(linreg_offset(points, 2), 1);

    // Degenerate input gives a flat line through the mean instead of a division by zero.
    std::valarray<float> vertical = {2, 1, 2, 3};
    EXPECT_EQ(linreg(vertical), (std::pair<float, float>{2.0f, 0.0f}));
    EXPECT_EQ(linreg(std::valarray<float>()), (std::pair<float, float>{0.0f, 0.0f}));
    EXPECT_EQ(linreg_slope(std::valarray<float>{0, 4, 0, 5}, 1), 0);
    EXPECT_EQ(linreg_offset(std::valarray<float>{}, 1), 0);
}

TEST(ExtremeSearch, WalksOfTheDocumentedCurves) {
    const float hill[] = {1, 2, 3, 2, 1};
    unsigned p = 0;
    EXPECT_EQ(NextExtremeRight(hill, 4, p), extremeMaximum);
    EXPECT_EQ(p, 2u);
    EXPECT_EQ(NextExtremeRight(hill, 4, p), extremeMinimum);
    EXPECT_EQ(p, 4u);
    EXPECT_EQ(NextExtremeRight(hill, 4, p), extremeNone);
    EXPECT_EQ(p, 4u);

    const float plateau[] = {1, 2, 2, 1};
    p = 0;
    EXPECT_EQ(MaximumIterator(plateau, 3, p), extremeMaximum);
    EXPECT_EQ(p, 2u);
    p = 0;
    EXPECT_EQ(NextExtremeRight(plateau, 3, p), extremeMaximum);
    EXPECT_EQ(p, 1u);

    const float rising[] = {1, 2, 3};
    p = 2;
    EXPECT_EQ(NextExtremeLeft(rising, 0, p), extremeMinimum);
    EXPECT_EQ(p, 0u);
    EXPECT_EQ(NextExtremeLeft(rising, 0, p), extremeNone);
}

TEST(ExtremeSearch, PlateausInFallingAndRisingWalks) {
    const float v[] = {5, 4, 4, 4, 2, 3, 3, 1};
    unsigned p = 0;
    EXPECT_EQ(NextExtremeRight(v, 7, p), extremeMinimum);  // falling walks run through plateaus
    EXPECT_EQ(p, 4u);
    p = 0;
    EXPECT_EQ(MaximumIterator(v, 7, p), extremeMinimum);  // stops where no strict drop follows
    EXPECT_EQ(p, 1u);
    p = 4;
    EXPECT_EQ(MaximumIterator(v, 7, p), extremeMaximum);
    EXPECT_EQ(p, 6u);
    p = 6;
    EXPECT_EQ(NextExtremeLeft(v, 0, p), extremeMinimum);  // rising to the right means falling to the left
    EXPECT_EQ(p, 4u);
    p = 3;
    EXPECT_EQ(NextExtremeLeft(v, 2, p), extremeMinimum);  // stops on its bound
    EXPECT_EQ(p, 2u);
}

TEST(ExtremeSearch, SurroundingExtremeOfTheDocumentedCurve) {
    const float v[] = {5, 1, 4, 9, 4, 1, 5};
    extreme e{0, 6, 2};
    EXPECT_TRUE(SurroundingExtreme(v, e, true));
    EXPECT_EQ(e.position, 3u);
    EXPECT_EQ(e.left, 1u);
    EXPECT_EQ(e.right, 5u);

    extreme m{0, 6, 2};
    SurroundingExtreme(v, m, false);
    EXPECT_EQ(m.position, 1u);
    EXPECT_EQ(m.left, 0u);
    EXPECT_EQ(m.right, 3u);

    extreme fixed{3, 3, 3};
    SurroundingExtreme(v, fixed, true);
    EXPECT_EQ(fixed.position, 3u);
}

TEST(ExtremeSearch, DipBetweenTwoMaximaTakesTheHigherSide) {
    const float v[] = {0, 7, 2, 1, 3, 8, 0};
    extreme e{0, 6, 3};
    SurroundingExtreme(v, e, true);
    EXPECT_EQ(e.position, 5u);
    const float tie[] = {0, 8, 2, 1, 3, 8, 0};
    extreme t{0, 6, 3};
    SurroundingExtreme(tie, t, true);
    EXPECT_EQ(t.position, 1u);  // the left copy wins ties
}

TEST(ExtremeSearch, MinimumSearchOnAPlateauEnds) {
    const float v[] = {0, 5, 5, 5, 5, 5, 1, 9};
    extreme e{0, 7, 3};
    SurroundingExtreme(v, e, false);
    EXPECT_EQ(e.position, 0u);  // the lower of the minima on both sides
    EXPECT_EQ(e.left, 0u);
    EXPECT_EQ(e.right, 1u);
    const float flat[] = {4, 4, 4, 4, 4, 4};
    extreme f{0, 5, 2};
    SurroundingExtreme(flat, f, false);
    EXPECT_LE(f.position, 5u);
}

TEST(ExtremeSearch, HarmonicDetectorNeverReadsPastTheSpectrum) {
    // A peak rising into the last line and one close to it: neither may qualify, and nothing
    // beyond the last line is read.
    std::vector<float> s(40, 0.0f);
    s[10] = 10;
    s[36] = 10;
    for (unsigned k = 37; k < 40; ++k)
        s[k] = float(k);
    EXPECT_EQ(FirstHarmonicDetector(s.data(), 40, 5, 2, 0.1), 10u);
    std::vector<float> none(30, 1.0f);
    EXPECT_EQ(FirstHarmonicDetector(none.data(), 30, 5, 2, 0.1), 0u);
    EXPECT_EQ(FirstHarmonicDetector(none.data(), 0, 5, 2, 0.1), 0u);
}
