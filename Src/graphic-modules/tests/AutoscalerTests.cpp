// The axis autoscaler: the documented examples, ranges it must refuse, and 10 000 random ranges
// against an independent single-precision model (testdata/autoscaler_model.py).

#include "graphic-modules/GAutoscaler.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

namespace {

float const kNan = std::numeric_limits<float>::quiet_NaN();
float const kInf = std::numeric_limits<float>::infinity();

// One range with its expected result. The ends a and b may come in either order, as 250..0 does,
// and finer picks the method under test.
struct AreaCase {
    float a, b;
    bool finer;
    float step, lo, hi;
};

TEST(Autoscaler, GivesTheDocumentedStepsAndAreas) {
    // The new ends are multiples of the step. A positive top that already lies on a multiple moves
    // one step on, so 0..10 with step 2 ends at 12, and a negative bottom does the same, -10
    // becoming -11. A zero end stays, and so does the negative top -2. The finer step of 1.5 ends
    // 0..10 at 7 * 1.5 = 10.5.
    const AreaCase cases[] = {
        {0, 7.3F, false, 1, 0, 8},     {-3, 12, false, 2, -4, 14},      {250, 0, false, 50, 0, 300},
        {0, 10, true, 1.5F, 0, 10.5F}, {0, 10, false, 2, 0, 12},        {-10, -2, false, 1, -11, -2},
        {0, 100, false, 20, 0, 120},   {0, 0.5F, false, 0.1F, 0, 0.6F},
    };
    for (AreaCase const& c : cases) {
        float step = 0, lo = 0, hi = 0;
        if (c.finer)
            CGAutoscaler::SetFinerAreaAndScaling(c.a, c.b, step, lo, hi);
        else
            CGAutoscaler::SetAreaAndScaling(c.a, c.b, step, lo, hi);
        // The tolerant comparison is needed for steps such as 0.1, which have no exact float.
        EXPECT_FLOAT_EQ(step, c.step) << c.a << ".." << c.b;
        EXPECT_FLOAT_EQ(lo, c.lo) << c.a << ".." << c.b;
        EXPECT_FLOAT_EQ(hi, c.hi) << c.a << ".." << c.b;
    }
    float finer = 0;
    CGAutoscaler::SetFinerScaling(0, 7.3F, finer);
    EXPECT_FLOAT_EQ(finer, 0.8F);
    // Reversed ends scale like ordered ones, and the step follows the decade: 0..10 gave 1.5
    // above, 100..0 gives 15.
    CGAutoscaler::SetFinerScaling(100, 0, finer);
    EXPECT_FLOAT_EQ(finer, 15);
    CGAutoscaler::SetFinerScaling(0, 20, finer);
    EXPECT_FLOAT_EQ(finer, 3);
}

// With no span to derive a step from, the step passed in is used: 5 lies between the multiples 3
// and 6 of step 3, and these become the ends.
TEST(Autoscaler, AnEmptyRangeKeepsTheStepAndWidensWithIt) {
    float step = 3, lo = 0, hi = 0;
    CGAutoscaler::SetAreaAndScaling(5, 5, step, lo, hi);
    EXPECT_EQ(step, 3);
    EXPECT_EQ(lo, 3);
    EXPECT_EQ(hi, 6);
    CGAutoscaler::SetFinerScaling(2, 2, step);
    EXPECT_EQ(step, 3);
}

// Range, number of steps, and the expected ends and returned step.
struct DivideCase {
    float lo, hi;
    unsigned n;
    float newLo, newHi, step;
};

TEST(Autoscaler, DividesIntoExactlyNSteps) {
    // The new ends lie n steps apart: 3..10 in 2 steps becomes 0..8 with step 4, and -7..13 in 4
    // steps becomes -10..10 with step 5. Zero steps, an empty range and a reversed range leave the
    // ends alone and return 1.
    const DivideCase cases[] = {
        {3, 10, 2, 0, 8, 4},  {0.5F, 10, 5, 0, 10, 2}, {-7, 13, 4, -10, 10, 5},
        {3, 10, 0, 3, 10, 1}, {4, 4, 3, 4, 4, 1},      {10, 3, 2, 10, 3, 1},
    };
    for (DivideCase const& c : cases) {
        // DivideInterval rewrites the ends it is given, so it works on copies.
        float lo = c.lo, hi = c.hi;
        EXPECT_FLOAT_EQ(CGAutoscaler::DivideInterval(lo, hi, c.n), c.step) << c.lo << ".." << c.hi << " / " << c.n;
        EXPECT_FLOAT_EQ(lo, c.newLo);
        EXPECT_FLOAT_EQ(hi, c.newHi);
    }
}

// Ranges whose normalisation would never end or whose quotients leave the integer range: the
// outputs keep what they held, and every call returns.
TEST(Autoscaler, RefusesRangesAndStepsItCannotScale) {
    // In -3e38..3e38 both ends are finite, but the span of 6e38 is beyond the largest float.
    const float ends[][2] = {{kNan, 1}, {0, kNan}, {-kInf, 1}, {0, kInf}, {-3e38F, 3e38F}, {kInf, kInf}};
    for (auto const& range : ends) {
        // The start values are ones no scaling of these ranges is expected to give, so any write
        // to the outputs shows.
        float step = 7, lo = -7, hi = 7;
        CGAutoscaler::SetAreaAndScaling(range[0], range[1], step, lo, hi);
        EXPECT_EQ(step, 7) << range[0] << ".." << range[1];
        CGAutoscaler::SetFinerAreaAndScaling(range[0], range[1], step, lo, hi);
        EXPECT_EQ(step, 7);
        EXPECT_EQ(lo, -7);
        EXPECT_EQ(hi, 7);
        float dlo = range[0], dhi = range[1];
        // Just the returned step is checked here; an end that is NaN would not even equal itself.
        EXPECT_EQ(CGAutoscaler::DivideInterval(dlo, dhi, 4), 1);
    }
    // With 1e-30 the quotient 1e6 / 1e-30 = 1e36 still fits a float but no integer.
    const float steps[] = {0, kNan, kInf, 1e-30F};
    for (float step : steps) {
        float lo = -7, hi = 7;
        CGAutoscaler::SetArea(-1e6F, 1e6F, step, lo, hi);
        EXPECT_EQ(lo, -7) << step;
        EXPECT_EQ(hi, 7) << step;
    }
    // A span near the smallest float has no representable step: the step stays.
    float step = 7;
    CGAutoscaler::SetScaling(0, std::numeric_limits<float>::denorm_min(), step);
    EXPECT_EQ(step, 7);
}

// strtod reads decimal and hexadecimal notation, and a value that was a float to begin with
// survives the way through double unchanged.
float Hex(std::string const& text) { return static_cast<float>(std::strtod(text.c_str(), nullptr)); }

// Needs python3 and the variable SONVARA_TESTDATA, which names the folder of the script.
TEST(Autoscaler, AgreesWithAnIndependentModelOverRandomRanges) {
    std::string const script = std::string(std::getenv("SONVARA_TESTDATA")) + "/autoscaler_model.py";
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand("python3 " + platform::testing::ShellQuoted(script) + " 117 10000", output),
              0)
        << output;
    std::istringstream lines(output);
    std::string line;
    int count = 0;
    int mismatches = 0;
    while (std::getline(lines, line)) {
        std::istringstream in(line);
        // The columns are the range and the number of steps, then step, low and high of the normal
        // and of the finer scaling, then low, high and step of the division. They are read as text
        // because stream extraction into a float does not dependably take hexadecimal notation.
        std::string a, b, step, lo, hi, fstep, flo, fhi, dlo, dhi, dstep;
        unsigned n = 0;
        in >> a >> b >> n >> step >> lo >> hi >> fstep >> flo >> fhi >> dlo >> dhi >> dstep;
        ASSERT_FALSE(in.fail()) << line;
        // For a refused range the outputs keep these values, so the model has to print 7, -7 and 7
        // there too.
        float s = 7, l = -7, h = 7;
        CGAutoscaler::SetAreaAndScaling(Hex(a), Hex(b), s, l, h);
        float fs = 7, fl = -7, fh = 7;
        CGAutoscaler::SetFinerAreaAndScaling(Hex(a), Hex(b), fs, fl, fh);
        float dl = Hex(a), dh = Hex(b);
        float const ds = CGAutoscaler::DivideInterval(dl, dh, n);
        // Compared exactly, without tolerance: the model must round like single precision at each
        // step. A NaN in any column would count as a mismatch.
        bool const same = s == Hex(step) && l == Hex(lo) && h == Hex(hi) && fs == Hex(fstep) && fl == Hex(flo) &&
                          fh == Hex(fhi) && dl == Hex(dlo) && dh == Hex(dhi) && ds == Hex(dstep);
        // Every mismatch is counted, but only the first five are printed.
        if (!same && ++mismatches <= 5)
            ADD_FAILURE() << line << " gives " << s << " " << l << " " << h << " " << fs << " " << fl << " " << fh
                          << " " << dl << " " << dh << " " << ds;
        ++count;
    }
    // Without this check a script that printed nothing would pass with zero mismatches.
    EXPECT_EQ(count, 10000);
    EXPECT_EQ(mismatches, 0);
}

}  // namespace
