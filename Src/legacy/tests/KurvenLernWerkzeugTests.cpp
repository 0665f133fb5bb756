/*
 * Feeds curves to the learning tool and checks the running mean, mean square, deviation and limit
 * curve it forms from them. A tool first gets a template, usually a restart, then the curves;
 * deviation and limit are formed on request before they are read. Two tests compare with stored
 * reference fields, the others with values small enough to work out by hand. Further tests rate a
 * curve against the mean (reference 0) or the limit (reference 1), and check that bad input leaves
 * the learned state as it was.
 */
#include "legacy/KurvenLernWerkzeug.h"

#include "ModelReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using antreltest::Curve;
using antreltest::CurveExt;
using antreltest::Field;
using antreltest::kInf;
using antreltest::kNaN;
using antreltest::Number;
using antreltest::Values;

namespace {

// The tolerance is relative for values above 1 and absolute below: with 1e-5, an expected 200 may
// be off by 0.002 and an expected 0.01 by 0.00001. The size check ends only this function, so the
// calling test goes on.
void ExpectClose(std::vector<float> const& actual, std::vector<float> const& expected, float relative,
                 std::string const& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], relative * std::max(1.0f, std::fabs(expected[i]))) << what << " at " << i;
}

std::vector<float> Constant(size_t n, float v) { return std::vector<float>(n, v); }

// A tool templated with n blank points over [0, n), restarted with the default time scale.
struct Tool {
    explicit Tool(int n = 8, float xMin = 0) {
        // The x range is as long as the point count, so the spacing is 1 and point i lies at xMin
        // + i.
        tool.Vorlage(n, xMin, xMin + static_cast<float>(n), L"Spektrum");
        tool.Neustart(-1);
    }
    void Learn(std::vector<float> const& v, float xMin = 0) {
        // Same spacing as the template, so with an equal xMin the samples fall on the template's
        // points.
        CSigCurve c = Curve(v, xMin, xMin + static_cast<float>(v.size()));
        tool.NeueMessung(&c);
    }
    CKurvenLernWerkzeug tool;
};

}  // namespace

// Every case of the numpy model: the learned curves, the window, the deviation and each limit.
TEST(KurvenLernWerkzeug, LearnsAsTheModel) {
    for (std::string name : {"learn_t10000", "learn_t50", "learn_t0", "learn_fixed", "learn_precision", "learn_ranges",
                             "learn_offset_axis"}) {
        SCOPED_TRACE(name);
        // Six numbers per case: point count, x start, x end, restart value, a flag for time scale
        // 0, and the fixed weight, where a negative one means none.
        std::vector<float> axis = Field(name + ".axis");
        ASSERT_EQ(axis.size(), 6u);
        CKurvenLernWerkzeug tool;
        tool.Vorlage(static_cast<int>(axis[0]), axis[1], axis[2], L"Spektrum");
        tool.Neustart(static_cast<long>(axis[3]));
        // Set after the restart, because a restart can itself put the time scale back to 10000.
        if (axis[4] != 0)
            tool.Zeitskala(0);
        if (axis[5] >= 0)
            tool.ExternerLernFaktor(axis[5]);
        int curves = static_cast<int>(Number(name + ".curves"));
        for (int k = 0; k < curves; ++k) {
            std::string prefix = name + ".c" + std::to_string(k);
            // Entries 1 and 2 are the x limits, 3 tells whether the curve is windowed, and 4 and 5
            // are the first and last valid index. Entry 0 is not used here.
            std::vector<float> shape = Field(prefix + ".shape");
            std::vector<float> v = Field(prefix + ".v");
            if (shape[3] != 0) {
                CSigCurveExt c = CurveExt(v, shape[1], shape[2]);
                c.SetVIMinMax(static_cast<int>(shape[4]), static_cast<int>(shape[5]));
                tool.NeueMessung(&c);
            } else {
                CSigCurve c = Curve(v, shape[1], shape[2]);
                tool.NeueMessung(&c);
            }
        }
        EXPECT_EQ(tool.NrGelernt(), curves);
        ExpectClose(Values(*tool.Mittelwert()), Field(name + ".mean"), 1e-6f, "mean");
        ExpectClose(Values(*tool.QuadratMW()), Field(name + ".square"), 1e-6f, "mean square");
        EXPECT_EQ(tool.Mittelwert()->IMin(), static_cast<int>(Number(name + ".window", 0)));
        EXPECT_EQ(tool.Mittelwert()->IMax(), static_cast<int>(Number(name + ".window", 1)));
        // The deviation must be formed before it is read; the same holds for the limit in the loop
        // below.
        ASSERT_EQ(tool.StandardAbwBilden(), 1);
        ExpectClose(Values(*tool.StandardAbw()), Field(name + ".deviation"), 1e-5f, "deviation");
        int rules = static_cast<int>(Number(name + ".rules"));
        for (int r = 0; r < rules; ++r) {
            std::string rule = name + ".rule" + std::to_string(r);
            // The three numbers are offset, factor and widening width. Only the rule changes
            // between rounds, so every limit comes from the same learned curves.
            tool.Bildungsregel(Number(rule, 0), Number(rule, 1), Number(rule, 2));
            ASSERT_EQ(tool.GrenzeBilden(), 1);
            ExpectClose(Values(*tool.Grenzkurve()), Field(name + ".limit" + std::to_string(r)), 1e-5f, rule);
        }
    }
}

// The probe's RMS exceedance and largest difference over the mean and the limit, with where.
TEST(KurvenLernWerkzeug, RatesAsTheModel) {
    std::string name = "learn_t10000";
    CKurvenLernWerkzeug tool;
    tool.Vorlage(64, 0, 64, nullptr);
    tool.Neustart(-1);
    for (int k = 0; k < static_cast<int>(Number(name + ".curves")); ++k) {
        CSigCurve c = Curve(Field(name + ".c" + std::to_string(k) + ".v"), 0, 64);
        tool.NeueMessung(&c);
    }
    tool.Bildungsregel(1.5f, 2.0f, 0);
    ASSERT_EQ(tool.GrenzeBilden(), 1);
    CSigCurve probe = Curve(Field(name + ".probe"), 0, 64);
    struct Case {
        char const* field;
        int reference;
    };
    for (Case c : {Case{".rating.mean", 0}, Case{".rating.limit", 1}}) {
        SCOPED_TRACE(c.field);
        // Five numbers: the RMS exceedance, the largest difference, then its position, the probe's
        // value and the reference's value there.
        std::vector<float> expected = Field(name + c.field);
        ASSERT_EQ(expected.size(), 5u);
        EXPECT_NEAR(tool.RmsAbweichung(&probe, c.reference), expected[0], 1e-5f * expected[0]);
        float where[3] = {};
        EXPECT_FLOAT_EQ(tool.MaxAbweichung(&probe, where, c.reference), expected[1]);
        EXPECT_FLOAT_EQ(where[0], expected[2]);
        EXPECT_FLOAT_EQ(where[1], expected[3]);
        EXPECT_FLOAT_EQ(where[2], expected[4]);
    }
}

TEST(KurvenLernWerkzeug, OneCurveGivesItselfNoDeviationAndMeanPlusOffset) {
    Tool t;
    std::vector<float> k = {1, 2, 3, 4, 5, 6, 7, 8};
    t.Learn(k);
    t.tool.Bildungsregel(0.5f, 3.0f, 0);
    ASSERT_EQ(t.tool.StandardAbwBilden(), 1);
    ASSERT_EQ(t.tool.GrenzeBilden(), 1);
    std::vector<float> squares, limit;
    for (float v : k) {
        // With one curve the mean square is the square of the mean, so the deviation is 0 and the
        // factor 3.0 adds nothing to the limit.
        squares.push_back(v * v);
        limit.push_back(v + 0.5f);
    }
    EXPECT_EQ(Values(*t.tool.Mittelwert()), k);
    EXPECT_EQ(Values(*t.tool.QuadratMW()), squares);
    EXPECT_EQ(Values(*t.tool.StandardAbw()), Constant(8, 0));
    EXPECT_EQ(Values(*t.tool.Grenzkurve()), limit);
    EXPECT_EQ(t.tool.HatGelernt(), 1);
}

TEST(KurvenLernWerkzeug, CurvesZeroAndTwoGiveMeanOneSquareTwoDeviationOne) {
    struct Case {
        float factor;
        float limit;
    };
    // A factor of 0 or below leaves the limit at mean + offset whatever the count.
    for (Case c : {Case{2.0f, 0.25f + 1 + 2}, Case{0.0f, 1.25f}, Case{-1.0f, 1.25f}}) {
        Tool t(1);
        t.Learn({0});
        t.Learn({2});
        t.tool.Bildungsregel(0.25f, c.factor, 0);
        ASSERT_EQ(t.tool.StandardAbwBilden(), 1);
        ASSERT_EQ(t.tool.GrenzeBilden(), 1);
        EXPECT_EQ((*t.tool.Mittelwert())[0], 1.0f);
        EXPECT_EQ((*t.tool.QuadratMW())[0], 2.0f);
        EXPECT_EQ((*t.tool.StandardAbw())[0], 1.0f);
        EXPECT_EQ((*t.tool.Grenzkurve())[0], c.limit) << c.factor;
    }
}

// A single high point at k spreads over k - n + 1 ... k + n, never past the valid range; on an
// axis that does not start at 0 the width keeps its number of points.
TEST(KurvenLernWerkzeug, WideningSpreadsAPeakOverItsWindow) {
    struct Case {
        float xMin;
        float width;  // in point spacings
        int n;
    };
    // A width of 0.4 spacings rounds to no widening, and one of 100 still spreads by only 31
    // points. The two shifted axes expect the same counts as an axis from 0.
    for (Case c : {Case{0, 0.4f, 0}, Case{0, 3, 3}, Case{0, 100, 31}, Case{1000, 3, 3}, Case{-50, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << "xMin " << c.xMin << " width " << c.width);
        Tool t(200, c.xMin);
        std::vector<float> v = Constant(200, 0);
        int k = 100;
        v[size_t(k)] = 9;
        t.Learn(v, c.xMin);
        // Offset 0 and a single learned curve make the limit equal to the mean, so only the
        // widening shows.
        t.tool.Bildungsregel(0, 1, c.width);
        ASSERT_EQ(t.tool.GrenzeBilden(), 1);
        std::vector<float> expected = Constant(200, 0);
        // For n = 3 this covers points 98 to 103, six in all. For n = 0 it runs from 101 to 100,
        // thus not at all, and the peak is set on its own below.
        for (int i = k - c.n + 1; i <= k + c.n; ++i)
            expected[size_t(i)] = 9;
        if (c.n == 0)
            expected[size_t(k)] = 9;
        EXPECT_EQ(Values(*t.tool.Grenzkurve()), expected);
    }
}

TEST(KurvenLernWerkzeug, WideningStopsAtTheValidRange) {
    CKurvenLernWerkzeug tool;
    CSigCurveExt templ = CurveExt(Constant(20, 0), 0, 20);
    templ.SetVIMinMax(5, 14);
    tool.Vorlage(&templ);
    tool.Neustart(-1);
    // Copied from the template, so the peak curve has the same valid range of 5 to 14.
    CSigCurveExt peak = templ;
    peak.SetAt(6, 4);
    peak.SetAt(14, 7);
    tool.NeueMessung(&peak);
    tool.Bildungsregel(0, 1, 3);
    ASSERT_EQ(tool.GrenzeBilden(), 1);
    std::vector<float> expected = Constant(20, 0);
    // The peak at 6 would reach from 4 to 9 and is cut at 5; the one at 14 would reach from 12 to
    // 17 and is cut at 14. Points 10 and 11 are touched by neither.
    for (int i = 5; i <= 9; ++i)
        expected[size_t(i)] = 4;
    for (int i = 12; i <= 14; ++i)
        expected[size_t(i)] = 7;
    EXPECT_EQ(Values(*tool.Grenzkurve()), expected);
}

// Restarts with 0 and -5 select the time scale 10000 (a plain mean, not a replacement).
TEST(KurvenLernWerkzeug, RestartWithoutPositiveScaleAverages) {
    for (long restart : {0L, -5L}) {
        CKurvenLernWerkzeug tool;
        tool.Vorlage(1, 0, 1, nullptr);
        // Scale 0 would make each curve replace the mean, so the result would be 12 if the restart
        // did not reset it.
        tool.Zeitskala(0);
        tool.Neustart(restart);
        for (float v : {4.0f, 8.0f, 12.0f}) {
            CSigCurve c = Curve({v}, 0, 1);
            tool.NeueMessung(&c);
        }
        EXPECT_FLOAT_EQ((*tool.Mittelwert())[0], 8.0f) << restart;
    }
}

TEST(KurvenLernWerkzeug, FixedWeightAppliesFromTheFirstStep) {
    CKurvenLernWerkzeug tool;
    tool.Vorlage(1, 0, 1, nullptr);
    // Set before the restart, which must leave the fixed weight in force.
    tool.ExternerLernFaktor(0.9f);
    tool.Neustart(-1);
    CSigCurve k = Curve({10}, 0, 1);
    // Each step keeps 0.9 of the old mean and adds 0.1 * 10. Starting from the blank 0 this gives
    // 1, then 0.9 + 1 = 1.9, then 1.71 + 1 = 2.71.
    for (float expected : {1.0f, 1.9f, 2.71f}) {
        tool.NeueMessung(&k);
        EXPECT_NEAR((*tool.Mittelwert())[0], expected, 1e-5f);
    }
}

TEST(KurvenLernWerkzeug, TimeScaleZeroReplacesTheMeanAndTenThousandAverages) {
    for (long scale : {0L, 10000L}) {
        Tool t(1);
        t.tool.Zeitskala(scale);
        t.Learn({4});
        t.Learn({8});
        EXPECT_EQ((*t.tool.Mittelwert())[0], scale == 0 ? 8.0f : 6.0f) << scale;
    }
}

TEST(KurvenLernWerkzeug, FixedWeightGivesWayToTheGeneratorAgain) {
    Tool t(1);
    t.tool.ExternerLernFaktor(0.9f);
    // Three steps of weight 0.9 towards 1 take the mean through 0.1 and 0.19 to 0.271.
    for (int i = 0; i < 3; ++i)
        t.Learn({1});
    // A negative value lifts the fixed weight. The steps taken under it still count, so the next
    // one is the fourth.
    t.tool.ExternerLernFaktor(-1);
    t.Learn({2});
    // The generator's fourth step weighs the old mean with 3/4.
    EXPECT_NEAR((*t.tool.Mittelwert())[0], 0.75f * 0.271f + 0.25f * 2, 1e-6f);
}

TEST(KurvenLernWerkzeug, AFixedWeightThatIsNoNumberOrInfiniteIsRefused) {
    for (float bad : {kNaN, kInf}) {
        Tool t(1);
        t.tool.ExternerLernFaktor(0.9f);
        // The refused value must not lift the earlier weight either: 0.9 * 0 + 0.1 * 10 = 1,
        // whereas a plain average would give 10.
        t.tool.ExternerLernFaktor(bad);
        t.Learn({10});
        // The earlier fixed weight still holds; the mean stays a number.
        EXPECT_NEAR((*t.tool.Mittelwert())[0], 1.0f, 1e-6f) << bad;
    }
}

// The template counts as a first curve here: (2 + 4) / 2 = 3 and (4 + 8) / 2 = 6. After a restart
// the mean would be the learned curve alone.
TEST(KurvenLernWerkzeug, WithoutRestartTheFirstStepAveragesWithTheTemplate) {
    CKurvenLernWerkzeug tool;
    CSigCurve templ = Curve({2, 4}, 0, 2);
    tool.Vorlage(&templ);
    CSigCurve c = Curve({4, 8}, 0, 2);
    tool.NeueMessung(&c);
    EXPECT_EQ(Values(*tool.Mittelwert()), (std::vector<float>{3, 6}));
}

TEST(KurvenLernWerkzeug, RmsExceedanceCountsOnlyPointsAboveTheReference) {
    Tool t(4);
    t.Learn({10, 10, 10, 10});
    EXPECT_EQ(t.tool.RmsAbweichung(nullptr, 0), 0.0f);
    CSigCurve below = Curve({9, 8, 7, 9.5f}, 0, 4);
    EXPECT_EQ(t.tool.RmsAbweichung(&below, 0), 0.0f);
    CSigCurve oneAbove = Curve({9, 13, 7, 9.5f}, 0, 4);
    // One point of four lies 3 above the mean, so the result is sqrt(9 / 4) = 1.5. The points
    // below count as 0 but stay in the divisor.
    EXPECT_FLOAT_EQ(t.tool.RmsAbweichung(&oneAbove, 0), 1.5f);
    t.tool.Bildungsregel(1, 1, 0);
    ASSERT_EQ(t.tool.GrenzeBilden(), 1);
    CSigCurve aboveLimit = Curve({9, 14, 7, 9.5f}, 0, 4);
    // The limit is 10 + 1 = 11, as one curve has no deviation; 14 exceeds it by 3, which gives 1.5
    // again.
    EXPECT_FLOAT_EQ(t.tool.RmsAbweichung(&aboveLimit, 1), 1.5f);
}

TEST(KurvenLernWerkzeug, MaxDeviationBelowEverywhereIsNegativeAtTheFirstPoint) {
    Tool t(4);
    t.Learn({10, 11, 12, 13});
    CSigCurve below = Curve({8, 9, 10, 11}, 0, 4);
    float where[3] = {};
    // The difference is not cut off at 0, so a negative result tells how far the curve stays
    // below. All four points differ by -2, and the first of them is reported.
    EXPECT_EQ(t.tool.MaxAbweichung(&below, where, 0), -2.0f);
    EXPECT_EQ(where[0], 0.0f);
    EXPECT_EQ(where[1], 8.0f);
    EXPECT_EQ(where[2], 10.0f);
}

TEST(KurvenLernWerkzeug, RatingsOfCurvesOutsideTheRangeAreZero) {
    Tool t(4);
    t.Learn({10, 10, 10, 10});
    // Its x range of 100 to 104 does not meet the tool's 0 to 4, so no point is compared, however
    // high the values.
    CSigCurve far = Curve({50, 50, 50, 50}, 100, 104);
    EXPECT_EQ(t.tool.RmsAbweichung(&far, 0), 0.0f);
    // The position array may be null when only the difference is wanted.
    EXPECT_EQ(t.tool.MaxAbweichung(&far, nullptr, 0), 0.0f);
}

TEST(KurvenLernWerkzeug, ParameterTextRightAlignsBothNumbers) {
    CKurvenLernWerkzeug tool;
    tool.Bildungsregel(3, 2.5f, 0);
    // Each number takes five characters with two decimals, so 3 becomes " 3.00"; the second space
    // before 2.50 is that padding.
    EXPECT_EQ(tool.GrenzParameterText(), CString(L" 3.00 + M +  2.50 * S"));
}

TEST(KurvenLernWerkzeug, CurvesAreNamedAfterTheTemplate) {
    CKurvenLernWerkzeug tool;
    EXPECT_EQ(tool.Mittelwert(), nullptr);
    CSigCurve templ = Curve({1, 2}, 0, 2);
    templ.SetName(L"Ordnung 2");
    tool.Vorlage(&templ);
    EXPECT_STREQ(tool.Mittelwert()->Name(), L"Ordnung 2-avg");
    EXPECT_STREQ(tool.QuadratMW()->Name(), L"Ordnung 2-sqa");
    EXPECT_STREQ(tool.StandardAbw()->Name(), L"Ordnung 2-stdv");
    EXPECT_STREQ(tool.Grenzkurve()->Name(), L"Ordnung 2-lim");
}

TEST(KurvenLernWerkzeug, NothingLearnedFormsNothing) {
    Tool t(4);
    EXPECT_EQ(t.tool.StandardAbwBilden(), 0);
    EXPECT_EQ(t.tool.GrenzeBilden(), 0);
    // Sets the learned count directly; a tool without a template ignores this, as the next test
    // shows.
    t.tool.ExterneLernzahl(5);
    EXPECT_EQ(t.tool.NrGelernt(), 5);
}

// Learning before Vorlage, and curves that cannot be learned: nothing changes, nothing is read
// past a curve.
TEST(KurvenLernWerkzeug, RefusesWhatCannotBeLearned) {
    CKurvenLernWerkzeug empty;
    CSigCurve c = Curve({1, 2, 3, 4}, 0, 4);
    empty.NeueMessung(&c);
    EXPECT_EQ(empty.HatGelernt(), 0);
    EXPECT_EQ(empty.Mittelwert(), nullptr);
    EXPECT_EQ(empty.GrenzeBilden(), 0);
    EXPECT_EQ(empty.StandardAbwBilden(), 0);
    EXPECT_EQ(empty.RmsAbweichung(&c, 0), 0.0f);
    empty.ExterneLernzahl(3);
    EXPECT_EQ(empty.NrGelernt(), 0);

    CSigCurve emptyCurve;
    CSigCurve withNaN = Curve({1, kNaN, 3, 4}, 0, 4);
    CSigCurve withInf = Curve({1, 2, -kInf, 4}, 0, 4);
    CSigCurve nanAxis = Curve({1, 2, 3, 4}, kNaN, 4);
    // Start and end are both 4, so the points have no spacing.
    CSigCurve flatAxis = Curve({1, 2, 3, 4}, 4, 4);
    CSigCurveExt noWindow = CurveExt({1, 2, 3, 4}, 0, 4);
    noWindow.Invalidate();
    std::vector<CSigCurve const*> bads = {nullptr, &emptyCurve, &withNaN, &withInf, &nanAxis, &flatAxis, &noWindow};
    for (CSigCurve const* bad : bads) {
        Tool t(4);
        // A known state of one curve at 5 makes any trace of the refused curve visible in count,
        // mean or window.
        t.Learn({5, 5, 5, 5});
        t.tool.NeueMessung(bad);
        EXPECT_EQ(t.tool.HatGelernt(), 1);
        EXPECT_EQ(Values(*t.tool.Mittelwert()), Constant(4, 5));
        EXPECT_EQ(t.tool.Mittelwert()->IMin(), 0);
        EXPECT_EQ(t.tool.Mittelwert()->IMax(), 3);
    }
}

// A valid range that is no number places the curve nowhere along x, of either spacing.
TEST(KurvenLernWerkzeug, RefusesACurveWhoseValidRangeIsNotANumber) {
    struct Case {
        float from, to, axisEnd;
    };
    // An axis ending at 4 gives the spacing 1 of the tool, one ending at 8 the spacing 2, so both
    // the equal and the differing spacing are covered.
    for (Case const c : {Case{kNaN, 3, 4}, Case{1, kNaN, 4}, Case{kNaN, 3, 8}, Case{1, kNaN, 8}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to << " on [0, " << c.axisEnd << "]");
        CSigCurveExt curve = CurveExt({7, 7, 7, 7}, 0, c.axisEnd);
        curve.SetVMinMax(c.from, c.to);
        Tool t(4);
        t.Learn({5, 5, 5, 5});
        t.tool.NeueMessung(&curve);
        EXPECT_EQ(t.tool.HatGelernt(), 1);
        EXPECT_EQ(Values(*t.tool.Mittelwert()), Constant(4, 5));
        EXPECT_EQ(t.tool.Mittelwert()->IMin(), 0);
        EXPECT_EQ(t.tool.Mittelwert()->IMax(), 3);
    }
}

// A NaN outside a windowed curve's valid range is never read, so the curve is learned.
TEST(KurvenLernWerkzeug, LearnsAWindowedCurveWithNaNOutsideItsWindow) {
    Tool t(4);
    CSigCurveExt c = CurveExt({kNaN, 2, 3, kNaN}, 0, 4);
    c.SetVIMinMax(1, 2);
    t.tool.NeueMessung(&c);
    EXPECT_EQ(t.tool.HatGelernt(), 1);
    // Only points 1 and 2 are checked, as the curve has no valid samples elsewhere.
    EXPECT_EQ((*t.tool.Mittelwert())[1], 2.0f);
    EXPECT_EQ((*t.tool.Mittelwert())[2], 3.0f);
}

TEST(KurvenLernWerkzeug, RefusesBadTemplatesAndRules) {
    CKurvenLernWerkzeug tool;
    tool.Vorlage(0, 0, 1, nullptr);
    tool.Vorlage(-3, 0, 1, nullptr);
    tool.Vorlage(CKurvenLernWerkzeug::kMaxPunkte + 1, 0, 1, nullptr);
    tool.Vorlage(4, 1, 1, nullptr);
    // These calls cover no points, a negative count, one point too many, an x range without length
    // and an infinite end. Each must leave the tool without curves.
    tool.Vorlage(4, 0, kInf, nullptr);
    CSigCurve emptyCurve;
    tool.Vorlage(&emptyCurve);
    tool.Vorlage(static_cast<CSigCurve const*>(nullptr));
    EXPECT_EQ(tool.Mittelwert(), nullptr);

    tool.Bildungsregel(1, 2, 0);
    // Each rule with a non-finite number is refused, and the text below still shows the first
    // rule.
    tool.Bildungsregel(kNaN, 2, 0);
    tool.Bildungsregel(1, kInf, 0);
    tool.Bildungsregel(1, 2, kNaN);
    EXPECT_EQ(tool.GrenzParameterText(), CString(L" 1.00 + M +  2.00 * S"));
}

// A curve with a non-finite sample in the compared range never passes.
TEST(KurvenLernWerkzeug, NonFiniteSamplesAreRatedAsExceeding) {
    Tool t(4);
    t.Learn({10, 10, 10, 10});
    // Even -infinity, which lies below the mean, is rated as +infinity, so a comparison with a
    // threshold fails for it too.
    for (float bad : {kNaN, -kInf, kInf}) {
        CSigCurve c = Curve({1, bad, 1, 1}, 0, 4);
        EXPECT_EQ(t.tool.RmsAbweichung(&c, 0), kInf) << bad;
        float where[3] = {};
        EXPECT_EQ(t.tool.MaxAbweichung(&c, where, 0), kInf) << bad;
        EXPECT_EQ(where[0], 1.0f);
    }
}

// A template's non-finite sample that no restart cleared stays in the mean and the limit: no
// curve compared there passes, whatever its own value.
TEST(KurvenLernWerkzeug, ANonFiniteReferencePointIsPassedByNoCurve) {
    for (float bad : {kNaN, kInf, -kInf}) {
        CKurvenLernWerkzeug tool;
        CSigCurve templ = Curve({10, bad, 10, 10}, 0, 4);
        // No restart follows, so the template enters the mean as the first curve and its bad point
        // survives the averaging with 10.
        tool.Vorlage(&templ);
        CSigCurve learned = Curve({10, 10, 10, 10}, 0, 4);
        tool.NeueMessung(&learned);
        tool.Bildungsregel(1, 2, 0);
        ASSERT_EQ(tool.GrenzeBilden(), 1);
        // The premise of the loop below: the limit has to carry the bad point on from the mean.
        ASSERT_FALSE(std::isfinite((*tool.Grenzkurve())[1])) << bad;
        CSigCurve low = Curve({0, 0, 0, 0}, 0, 4);
        for (int reference : {0, 1}) {
            EXPECT_EQ(tool.RmsAbweichung(&low, reference), kInf) << bad << " against " << reference;
            float where[3] = {};
            EXPECT_EQ(tool.MaxAbweichung(&low, where, reference), kInf) << bad << " against " << reference;
            EXPECT_EQ(where[0], 1.0f);
        }
        // Compared only where the reference is finite, a curve is rated as usual.
        CSigCurve right = Curve({12, 12}, 2, 4);
        // The curve covers points 2 and 3 only, where the mean is (10 + 10) / 2 = 10, so the bad
        // point 1 plays no part and 12 - 10 = 2.
        EXPECT_FLOAT_EQ(tool.MaxAbweichung(&right, nullptr, 0), 2.0f) << bad;
    }
}

// A shorter curve of the same spacing ends the comparison at its own last point.
TEST(KurvenLernWerkzeug, RatesAShorterCurveOnlyOverItsOwnPoints) {
    Tool t(8);
    t.Learn(Constant(8, 10));
    CSigCurve shorter = Curve({13, 13, 13}, 2, 5);
    float where[3] = {};
    // All three compared points lie 3 above the mean, so the RMS is 3. Dividing by the tool's
    // eight points would give only sqrt(27 / 8), about 1.84.
    EXPECT_FLOAT_EQ(t.tool.RmsAbweichung(&shorter, 0), 3.0f);
    EXPECT_EQ(t.tool.MaxAbweichung(&shorter, where, 0), 3.0f);
    EXPECT_EQ(where[0], 2.0f);
}
