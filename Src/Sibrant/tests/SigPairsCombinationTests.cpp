// Combination of pair curves at their knots, order comparisons and distances to curves.

#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "CurveTestSupport.h"

#include <gtest/gtest.h>

namespace {

using curvetest::Pairs;

using curvetest::MakePairs;

using curvetest::PairsOf;

// Reads as one table of what Verrechnen does at the knots. The curves share x from 5 to 10, where
// the own y is 1 and the other's is 2, so the results tell the modes apart: 2 gives 1 + 2 = 3, 3
// gives 1 - 2 = -1, 7 gives 1 / 2, 10 gives 1 + 4 = 5 and 11 gives 1 - 4 = -3. Mode 12 keeps the
// own pairs and adds the other's knots with y = 0. Mode 42 yields the same pairs as mode 1.
TEST(SigPairsCombination, ModesOnOverlappingCurves) {
    Pairs const p = {{0, 1}, {10, 1}};
    Pairs const o = {{5, 2}, {15, 2}};
    struct Case {
        int mode;
        Pairs expected;
    } const cases[] = {
        {0, {{0, 1}, {5, 1}, {10, 1}, {15, 2}}},
        {1, {{5, 1}, {10, 1}}},
        {2, {{5, 3}, {10, 3}}},
        {3, {{5, -1}, {10, -1}}},
        {4, {{0, 1}, {5, 1}, {10, 1}}},
        {5, {{0, 1}, {5, 2}, {10, 2}}},
        {6, {{5, 2}, {10, 2}}},
        {7, {{5, 0.5f}, {10, 0.5f}}},
        {10, {{5, 5}, {10, 5}}},
        {11, {{5, -3}, {10, -3}}},
        {12, {{0, 1}, {5, 0}, {10, 1}, {15, 0}}},
        {42, {{5, 1}, {10, 1}}},
    };
    for (Case const& c : cases) {
        // Verrechnen changes the curve it is called on, so each mode starts from a fresh curve.
        CSigPairs a = MakePairs(p);
        a.Verrechnen(MakePairs(o), c.mode);
        EXPECT_EQ(PairsOf(a), c.expected) << "mode " << c.mode;
    }
    CSigPairs left = MakePairs(p);
    EXPECT_EQ(PairsOf(left + MakePairs(o)), (Pairs{{5, 3}, {10, 3}}));
    EXPECT_EQ(PairsOf(left), p) << "binary operators leave their operands";
}

// Disjoint curves: the union holds both, the modes that never cut keep the first curve, the
// cutting modes leave nothing.
TEST(SigPairsCombination, DisjointCurves) {
    Pairs const p = {{0, 1}, {10, 1}};
    Pairs const o = {{20, 2}, {30, 2}};
    struct Case {
        int mode;
        Pairs expected;
    } const cases[] = {
        {0, {{0, 1}, {10, 1}, {20, 2}, {30, 2}}},
        {1, {}},
        {2, {}},
        {3, {}},
        {4, {{0, 1}, {10, 1}}},
        {5, {{0, 1}, {10, 1}}},
        {7, {}},
        {12, {{0, 1}, {10, 1}, {20, 0}, {30, 0}}},
    };
    for (Case const& c : cases) {
        CSigPairs a = MakePairs(p);
        a.Verrechnen(MakePairs(o), c.mode);
        EXPECT_EQ(PairsOf(a), c.expected) << "mode " << c.mode;
    }
    // In a union an empty first curve simply takes over the pairs of the second.
    CSigPairs empty;
    empty |= MakePairs(o);
    EXPECT_EQ(PairsOf(empty), o);
}

TEST(SigPairsCombination, ToleranceAndUnsortedSecondCurve) {
    CSigPairs a = MakePairs({{0, 0}, {5, 0}, {10, 0}});
    a.PunktgleichheitToleranz(0.1f);
    // 5.05 lies within 0.1 of the own knot 5, so the two count as one point and x stays 5. The
    // added pairs arrive out of order, yet the sum still finds its values at 0 and 10.
    a += MakePairs({{5.05f, 1}, {0, 1}, {10, 1}});
    EXPECT_EQ(PairsOf(a), (Pairs{{0, 1}, {5, 1}, {10, 1}})) << "no knot within the tolerance";

    CSigPairs b = MakePairs({{0, 4}, {10, 4}});
    CSigPairs zero = MakePairs({{0, 0}, {4, 2}, {6, 0}, {10, 2}});
    // Division by 0 gives 0, not infinity: 4 / 0 at x = 0 and 6 becomes 0, while 4 / 2 at x = 4
    // and 10 becomes 2.
    b /= zero;
    EXPECT_EQ(PairsOf(b), (Pairs{{0, 0}, {4, 2}, {6, 0}, {10, 2}}));

    CSigPairs percent = MakePairs({{0, 0}, {10, 0}});
    percent.PunktgleichheitToleranzP(40);
    percent.Verrechnen(MakePairs({{1.5f, 1}, {9, 1}}), 12);
    EXPECT_EQ(PairsOf(percent), (Pairs{{0, 0}, {10, 0}})) << "40 % of the mean spacing 5 covers 1.5 and 9";
}

TEST(SigPairsCombination, OrderComparisons) {
    CSigPairs low = MakePairs({{0, 0}, {10, 5}});
    CSigPairs high = MakePairs({{0, 1}, {10, 6}});
    EXPECT_TRUE(low < high);
    EXPECT_FALSE(low > high);
    EXPECT_TRUE(high > low);
    // Below high at x = 0 (-1 against 1) but above it at x = 10 (9 against 6), so neither
    // comparison holds: a false < does not imply >.
    CSigPairs crossing = MakePairs({{0, -1}, {10, 9}});
    EXPECT_FALSE(crossing < high);
    EXPECT_FALSE(crossing > high);
    CSigPairs far = MakePairs({{20, 7}, {30, 8}});
    EXPECT_TRUE(low < far) << "no overlap: o's smallest y above the own largest";
    EXPECT_FALSE(far < low);
    EXPECT_TRUE(far > low);
}

TEST(SigPairsCombination, LargestDistanceToACurve) {
    CSigCurve c(10);
    // Ten samples over 0 to 10 put sample i at x = i, so the last one sits at 9 and not at the end
    // of the range.
    c.SetXMinMax(0, 10);
    for (unsigned i = 0; i < 10; ++i)
        c.SetAt(i, static_cast<float>(i));
    CSigPairs line = MakePairs({{0, 0}, {10, 0}});
    float where = -1;
    // The flag picks the largest (true) or the smallest (false) distance of the curve above the
    // line, and where receives the x at which it occurs.
    EXPECT_EQ(line.MaxKurvenAbstand(&c, &where, true), 9.0f);
    EXPECT_EQ(where, 9.0f);
    EXPECT_EQ(line.MaxKurvenAbstand(&c, &where, false), 0.0f);
    EXPECT_EQ(where, 0.0f);
    EXPECT_FALSE(line < c) << "touches at 0";
    CSigPairs below = MakePairs({{0, -1}, {10, -1}});
    EXPECT_TRUE(below < c);
    EXPECT_FALSE(below > c);

    CSigCurveExt window(10);
    window.SetXMinMax(0, 10);
    for (unsigned i = 0; i < 10; ++i)
        window.SetAt(i, static_cast<float>(i));
    // Limits the search to the samples 2 to 4, so the largest distance drops from 9 to 4; once the
    // window is invalidated the result is 0.
    window.SetVIMinMax(2, 4);
    EXPECT_EQ(line.MaxKurvenAbstand(&window, &where, true), 4.0f);
    window.Invalidate();
    EXPECT_EQ(line.MaxKurvenAbstand(&window, &where, true), 0.0f);
    // A single pair spans no stretch to compare over, hence 0; where may be null.
    EXPECT_EQ(MakePairs({{0, 0}}).MaxKurvenAbstand(&c, nullptr, true), 0.0f);
}

}  // namespace
