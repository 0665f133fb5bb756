// The evaluation of one revolution against numpy (composite_reference.py): diameter, run-out,
// radial and tooth-to-tooth deviation with its position on synthetic revolutions, the running
// means, reverse and zero offset, the tooth counts below 2, and revolutions it refuses.

#include "ShiftTestSupport.h"

#include "evaluation-modules/CompositeActionEvaluation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace CompositeAction;
using shifttest::Arg;
using tessiltest::RunReference;

// Makes synthetic revolutions from a radius, a once-per-turn sine, a tooth ripple and noise,
// passes each to an evaluator with a record of step, tooth count and revolution number, and reads
// back figures, curves and marks. The figures are compared with numpy or with values worked out by
// hand. An evaluator keeps running means between calls, so the revolution number has to count up
// from 1 on the same object, and a single revolution needs a fresh one. A refused revolution
// returns false with a text and must not touch the means.
double const kPi = 3.14159265358979323846;

// Filled by position in the tests below, so inserting or reordering fields silently shifts their
// values. The tooth count is a float because fractional counts are tested too.
struct Gear {
    unsigned n;
    float z;
    float radius;
    float eccentric;  // amplitude of the once-per-revolution sinusoid
    float ripple;     // amplitude of the z-tooth ripple
    float noise;
    float phase;
    // Also shifts the phase of the tooth ripple by 0.3 per unit, so it changes the data even
    // without noise.
    unsigned seed;
};

std::vector<float> Revolution(Gear const& g) {
    std::mt19937 random(g.seed);
    // The distribution requires a deviation above zero; the 1 stands in for a gear without noise
    // and is then not drawn from.
    std::normal_distribution<float> noise(0.0f, g.noise > 0.0f ? g.noise : 1.0f);
    std::vector<float> x(g.n);
    for (unsigned i = 0; i < g.n; ++i) {
        // Runs from 0 up to one step before a full turn, so the first sample is not repeated at
        // the end.
        double const angle = 2.0 * kPi * i / g.n;
        x[i] = static_cast<float>(g.radius + g.eccentric * std::sin(angle + g.phase) +
                                  g.ripple * std::sin(g.z * angle + 0.3 * g.seed)) +
               (g.noise > 0.0f ? noise(random) : 0.0f);
    }
    return x;
}

bool Evaluated(CRevolutionEvaluation& e, std::vector<float> const& x, SRevolution const& r, CString* error = nullptr) {
    // Scratch memory for the evaluation, new for each call, so no test can depend on what an
    // earlier one left there.
    CAlignedMem<float> work;
    CString told;
    bool const ok = e.Evaluate(x.data(), static_cast<unsigned>(x.size()), r, work, told);
    if (error != nullptr)
        *error = told;
    return ok;
}

// The search narrows a window whose extremes lie more than a pitch apart by a heuristic, which
// can miss the largest spread where the run-out slope within a pitch rivals the tooth ripple;
// the gears here are ripple-dominated, as rolling-test gears are.
class RevolutionAgainstNumpy : public ::testing::TestWithParam<Gear> {};

TEST_P(RevolutionAgainstNumpy, FiguresAndRunOutCurve) {
    Gear const g = GetParam();
    std::vector<float> const x = Revolution(g);
    // The x axis counts revolutions: n steps of 1 / n make one turn.
    float const step = 1.0f / static_cast<float>(g.n);
    CRevolutionEvaluation e;
    SRevolution r;
    r.step = step;
    r.z = g.z;
    // Set because the source curve and the marks are read below; the sinusoid test reads the
    // filtered curve without it.
    r.scope = true;
    ASSERT_TRUE(Evaluated(e, x, r));
    // The reference returns five figures, namely diameter, run-out, radial deviation,
    // tooth-to-tooth deviation and position, followed by the n samples of the run-out curve.
    std::vector<float> const ref = RunReference("composite_reference.py", x, {"revolution", Arg(g.z), Arg(step)});
    ASSERT_EQ(ref.size(), 5u + g.n);
    // Float rounding grows with the size of the samples, so the bounds are scaled by the radius.
    float const scale = g.radius;
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kDiameter), ref[0], 2e-6f * scale);
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kRunOut), ref[1], 1e-5f * scale);
    EXPECT_FLOAT_EQ(e.Mean(CRevolutionEvaluation::kRadial), ref[2]);
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kToothToTooth), ref[3], 1e-5f * scale) << "the largest spread in a pitch";
    // Without noise many pairs share the largest spread, and the search and numpy may take
    // different ones.
    if (g.noise > 0.0f) {
        EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kPosition), ref[4], 1e-5f);
    }
    ASSERT_EQ(e.RunOutCurve().DLen(), g.n);
    ASSERT_EQ(e.FilteredCurve().DLen(), g.n);
    for (unsigned i = 0; i < g.n; ++i) {
        EXPECT_NEAR(e.RunOutCurve()[i], ref[5 + i], 2e-5f * scale) << i;
        // The filtered curve is the source less its run-out curve, so one reference column checks
        // both.
        EXPECT_NEAR(e.FilteredCurve()[i], x[i] - ref[5 + i], 2e-5f * scale) << i;
    }
    EXPECT_FLOAT_EQ(e.RunOutCurve().XDelta(), step);
    ASSERT_EQ(e.SourceCurve().DLen(), g.n);
    EXPECT_EQ(e.SourceCurve()[7], x[7]);
    EXPECT_EQ(e.DeviationMark().NPoints(), 2u);
    EXPECT_EQ(e.RadialMark().NPoints(), 5u);
    ASSERT_EQ(e.ToothMark().NPoints(), 4u);
    // The step goes up or down depending on which extreme comes first, so the reference spread
    // takes the sign of the mark before they are compared.
    EXPECT_NEAR(e.ToothMark().Value(2) - e.ToothMark().Value(0),
                std::copysign(ref[3], e.ToothMark().Value(2) - e.ToothMark().Value(0)), 1e-5f * scale)
        << "the step of the mark is fi high";
    // The position counts in pitches; divided by the tooth count it becomes the fraction of a
    // revolution used on the x axis.
    EXPECT_NEAR(e.ToothMark().Point(1), e.Mean(CRevolutionEvaluation::kPosition) / g.z, 1e-6f)
        << "the middle of the step at the position";
}

// Covers 64 to 4096 samples, a fractional tooth count of 7.5 and a count of 2, the smallest for
// which a tooth-to-tooth deviation is searched. The three gears without noise skip the comparison
// of the position.
INSTANTIATE_TEST_SUITE_P(Gears, RevolutionAgainstNumpy,
                         ::testing::Values(Gear{4096, 23, 26.2f, 0.02f, 0.004f, 0.0005f, 0.4f, 1},
                                           Gear{4096, 23, 26.2f, 0.05f, 0.002f, 0.0f, 1.3f, 2},
                                           Gear{1024, 17, 12.0f, 0.01f, 0.003f, 0.0003f, 2.2f, 3},
                                           Gear{512, 31, 40.0f, 0.03f, 0.005f, 0.0f, 0.0f, 4},
                                           Gear{256, 7.5f, 5.0f, 0.005f, 0.01f, 0.001f, 4.0f, 5},
                                           Gear{64, 2, 3.0f, 0.0f, 0.01f, 0.0f, 0.0f, 6}));

TEST(RevolutionEvaluation, PureSinusoidGivesItsFiguresAndAZeroFilteredCurve) {
    // Radius 10 gives a diameter of 20, and an amplitude of 0.25 a run-out of 0.5 from peak to
    // peak. With no ripple the radial deviation is that same 0.5, and nothing is left after
    // filtering.
    Gear const g{1024, 0, 10.0f, 0.25f, 0.0f, 0.0f, 0.7f, 0};
    CRevolutionEvaluation e;
    // The tooth count keeps its default of 0, on which the two zero figures below rest.
    SRevolution r;
    r.step = 1.0f / 1024;
    ASSERT_TRUE(Evaluated(e, Revolution(g), r));
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kDiameter), 20.0f, 1e-5f);
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kRunOut), 0.5f, 1e-5f);
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kRadial), 0.5f, 1e-5f);
    EXPECT_EQ(e.Mean(CRevolutionEvaluation::kToothToTooth), 0.0f) << "z below 2";
    EXPECT_EQ(e.Mean(CRevolutionEvaluation::kPosition), 0.0f) << "z 0";
    float worst = 0.0f;
    for (unsigned i = 0; i < 1024; ++i)
        worst = std::max(worst, std::fabs(e.FilteredCurve()[i]));
    EXPECT_LT(worst, 1e-5f);
}

TEST(RevolutionEvaluation, ReverseNegatesAndTheZeroOffsetAddsOnlyToTheDiameter) {
    Gear const g{2048, 19, 26.0f, 0.02f, 0.004f, 0.0004f, 0.9f, 8};
    std::vector<float> const x = Revolution(g);
    SRevolution plain;
    plain.step = 1.0f / 2048;
    plain.z = g.z;
    CRevolutionEvaluation a;
    ASSERT_TRUE(Evaluated(a, x, plain));
    SRevolution turned = plain;
    turned.reverse = true;
    turned.zeroOffset = 60.0f;
    CRevolutionEvaluation b;
    ASSERT_TRUE(Evaluated(b, x, turned));
    // The sign turns first and the offset is added afterwards: -52 + 60 = 8. The other order would
    // give -112.
    EXPECT_NEAR(b.Mean(CRevolutionEvaluation::kDiameter), -2.0f * 26.0f + 60.0f, 1e-4f);
    EXPECT_NEAR(b.Mean(CRevolutionEvaluation::kDiameter), 60.0f - a.Mean(CRevolutionEvaluation::kDiameter), 1e-4f);
    // Both are differences between extremes, so neither the sign nor a constant offset changes
    // them.
    for (auto slot : {CRevolutionEvaluation::kRunOut, CRevolutionEvaluation::kRadial})
        EXPECT_NEAR(b.Mean(slot), a.Mean(slot), 1e-5f) << slot;
    // Reversing mirrors the revolution: the same largest spread within a pitch, though the
    // search may take another pair of the same spread.
    std::vector<float> mirrored(x.size());
    for (size_t i = 0; i < x.size(); ++i)
        mirrored[i] = -x[i];
    std::vector<float> const ref =
        RunReference("composite_reference.py", mirrored, {"revolution", Arg(g.z), Arg(plain.step)});
    EXPECT_NEAR(b.Mean(CRevolutionEvaluation::kToothToTooth), ref[3], 1e-5f);
    // Copied from the plain record, not the turned one, to see the offset without the reversal.
    SRevolution offsetOnly = plain;
    offsetOnly.zeroOffset = 0.5f;
    CRevolutionEvaluation c;
    ASSERT_TRUE(Evaluated(c, x, offsetOnly));
    EXPECT_NEAR(c.Mean(CRevolutionEvaluation::kDiameter), a.Mean(CRevolutionEvaluation::kDiameter) + 0.5f, 2e-5f);
    for (auto slot :
         {CRevolutionEvaluation::kRunOut, CRevolutionEvaluation::kRadial, CRevolutionEvaluation::kToothToTooth})
        EXPECT_NEAR(c.Mean(slot), a.Mean(slot), 2e-5f) << slot;
}

TEST(RevolutionEvaluation, RunningMeansAreArithmeticMeansAndThePositionIsTheLastOne) {
    CRevolutionEvaluation e;
    std::vector<std::vector<float>> singles;
    float lastPosition = 0.0f;
    for (unsigned n = 1; n <= 6; ++n) {
        // Radius, run-out and ripple all grow with n, so a mean that kept just the first or last
        // revolution would stand out. The diameters run from about 40.2 to 41.2 with a mean near
        // 40.7.
        Gear const g{1024, 13, 20.0f + 0.1f * n, 0.01f * n, 0.002f + 0.001f * n, 0.0002f, 0.5f * n, n};
        std::vector<float> const x = Revolution(g);
        SRevolution r;
        r.step = 1.0f / 1024;
        r.z = g.z;
        r.n = n;
        ASSERT_TRUE(Evaluated(e, x, r));
        CRevolutionEvaluation one;
        // The fresh evaluator has seen nothing before, so its revolution has to be number 1 for
        // the mean to equal the single value.
        r.n = 1;
        ASSERT_TRUE(Evaluated(one, x, r));
        std::vector<float> values;
        for (int s = 0; s < CRevolutionEvaluation::kSlots; ++s)
            values.push_back(one.Mean(static_cast<CRevolutionEvaluation::Slot>(s)));
        singles.push_back(values);
        lastPosition = values[CRevolutionEvaluation::kPosition];
    }
    // Starts at 1 to pass over the position, which is not averaged and is compared on its own
    // afterwards.
    for (int s = 1; s < CRevolutionEvaluation::kSlots; ++s) {
        double sum = 0.0;
        for (auto const& v : singles)
            sum += v[s];
        EXPECT_NEAR(e.Mean(static_cast<CRevolutionEvaluation::Slot>(s)), sum / singles.size(),
                    1e-5 * std::fabs(sum / singles.size()))
            << s;
    }
    EXPECT_EQ(e.Mean(CRevolutionEvaluation::kPosition), lastPosition);
    e.ResetMeans();
    EXPECT_EQ(e.Mean(CRevolutionEvaluation::kDiameter), 0.0f);
}

TEST(RevolutionEvaluation, ToothCountsBelowTwo) {
    Gear const g{256, 0, 5.0f, 0.02f, 0.01f, 0.001f, 0.3f, 3};
    std::vector<float> const x = Revolution(g);
    struct Case {
        float z;
        float position;
        unsigned toothMark;
    };
    // With z 1 the position comes from index -1 for both extremes: -1 step over one pitch.
    for (Case const c : {Case{0.0f, 0.0f, 0u}, Case{1.0f, -1.0f / 256, 4u}, Case{1.9f, -1.9f / 256, 4u}}) {
        CRevolutionEvaluation e;
        SRevolution r;
        r.step = 1.0f / 256;
        r.z = c.z;
        r.scope = true;
        ASSERT_TRUE(Evaluated(e, x, r)) << c.z;
        EXPECT_EQ(e.Mean(CRevolutionEvaluation::kToothToTooth), 0.0f) << c.z;
        // -1 is the index of a record for which no pair was searched.
        EXPECT_EQ(e.Best().minIndex, -1);
        // The position is index times step times tooth count: for 1.9 teeth -1 * (1 / 256) * 1.9,
        // and for 0 teeth 0.
        EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kPosition), c.position, 1e-7f) << c.z;
        EXPECT_EQ(e.ToothMark().NPoints(), c.toothMark) << c.z;
    }
}

TEST(RevolutionEvaluation, ExtremesWithinAPitchOverTheEndAreTaken) {
    // A slow sinusoid with a bump at the last sample but one and a dip at the second: the pair
    // lies three samples apart over the end.
    unsigned const n = 256;
    std::vector<float> x(n);
    for (unsigned i = 0; i < n; ++i)
        x[i] = 10.0f + 0.0001f * std::sin(2.0f * 3.14159265f * i / n);
    // Bump at index 254 and dip at index 1: counted over the end they are 3 samples apart, well
    // within the pitch of 256 / 16 = 16. Counted inside the array they are 253 apart, so a search
    // that stops at the last sample would miss the pair.
    x[n - 2] += 0.05f;
    x[1] -= 0.05f;
    CRevolutionEvaluation e;
    SRevolution r;
    r.step = 1.0f / n;
    r.z = 16.0f;
    ASSERT_TRUE(Evaluated(e, x, r));
    std::vector<float> const ref = RunReference("composite_reference.py", x, {"revolution", "16", Arg(r.step)});
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kToothToTooth), ref[3], 1e-5f);
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kToothToTooth), 0.1f, 1e-4f);
    // Indices are given within the array, not continued past its end, even for a pair that spans
    // it.
    EXPECT_EQ(e.Best().maxIndex, static_cast<int>(n - 2));
    EXPECT_EQ(e.Best().minIndex, 1);
    EXPECT_NEAR(e.Mean(CRevolutionEvaluation::kPosition), ref[4], 1e-5f);
}

TEST(RevolutionEvaluation, AFlatRevolutionHasNoToothToToothDeviation) {
    std::vector<float> const x(512, 26.0f);
    CRevolutionEvaluation e;
    SRevolution r;
    r.step = 1.0f / 512;
    r.z = 23.0f;
    ASSERT_TRUE(Evaluated(e, x, r));
    EXPECT_EQ(e.Mean(CRevolutionEvaluation::kToothToTooth), 0.0f) << "not the fresh record's infinity";
    // Second revolution on the same evaluator: had the flat one put an infinity into the running
    // mean, no later value could bring it back to a finite number.
    r.n = 2;
    std::vector<float> const rippled = Revolution({512, 23, 26.0f, 0.0f, 0.01f, 0.0f, 0.0f, 1});
    ASSERT_TRUE(Evaluated(e, rippled, r));
    EXPECT_TRUE(std::isfinite(e.Mean(CRevolutionEvaluation::kToothToTooth)));
    EXPECT_GT(e.Mean(CRevolutionEvaluation::kToothToTooth), 0.0f);
}

TEST(RevolutionEvaluation, RefusedRevolutionsLeaveTheMeans) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    struct Case {
        char const* what;
        unsigned n;
        float z;
        float step;
        unsigned number;
        float sample;  // written at index 3
        wchar_t const* told;
    };
    // From the NaN sample on, each row is a valid revolution of 64 samples and 5 teeth with one
    // thing spoiled. Sixteen samples fall short of 2 * 9 = 18. The infinite tooth count must be
    // reported as not finite, so that check has to come before the one on the length.
    Case const cases[] = {
        {"not a power of two", 100, 5, 0.01f, 1, 1.0f, L"power of two"},
        {"one sample", 1, 0, 1.0f, 1, 1.0f, L"power of two"},
        {"no sample", 0, 0, 1.0f, 1, 1.0f, L"power of two"},
        {"shorter than 2z", 16, 9, 0.0625f, 1, 1.0f, L"shorter than twice"},
        {"NaN sample", 64, 5, 0.015625f, 1, nan, L"not a finite number"},
        {"infinite sample", 64, 5, 0.015625f, 1, -inf, L"not a finite number"},
        {"NaN step", 64, 5, nan, 1, 1.0f, L"not a finite number"},
        {"infinite z", 64, inf, 0.015625f, 1, 1.0f, L"not a finite number"},
        {"revolution 0", 64, 5, 0.015625f, 0, 1.0f, L"revolution number 0"},
    };
    for (Case const& c : cases) {
        CRevolutionEvaluation e;
        // A preset of 7 tells a mean left alone from one that was reset to 0.
        e.SetMean(CRevolutionEvaluation::kDiameter, 7.0f);
        // At least four elements, so that index 3 can be written even when the count handed over
        // is 0 or 1.
        std::vector<float> x(std::max(c.n, 4u), 2.0f);
        x[3] = c.sample;
        SRevolution r;
        r.step = c.step;
        r.z = c.z;
        r.n = c.number;
        CAlignedMem<float> work;
        CString told;
        // Called directly because the count differs from the vector's size in the short cases,
        // which the helper could not express.
        EXPECT_FALSE(e.Evaluate(x.data(), c.n, r, work, told)) << c.what;
        EXPECT_NE(std::wstring(told.GetString()).find(c.told), std::wstring::npos) << c.what;
        EXPECT_EQ(e.Mean(CRevolutionEvaluation::kDiameter), 7.0f) << c.what;
        EXPECT_EQ(e.RunOutCurve().DLen(), 0u) << c.what;
    }
}

}  // namespace
