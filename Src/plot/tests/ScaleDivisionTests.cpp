// Scale division, zoom ladders and step rounding against an independent Python version
// (testdata/reference_scaling.py) over the worked examples and random ranges.

#include "PythonRunner.h"
#include "plot/ScaleDivision.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace traceon;

namespace {

// Empty fields are kept and there is at least one part, so "a||b" gives three and an empty text
// gives one empty part. Reading f[0] of a split line is therefore valid.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t at = text.find('|'); at != std::string::npos; at = text.find('|', begin)) {
        parts.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
    parts.push_back(text.substr(begin));
    return parts;
}

// Only lines closed by a newline count; text after the last one is dropped. A script that prints
// nothing gives an empty list, which the size check in the random-range test turns into a failure.
std::vector<std::vector<std::string>> ReferenceLines() {
    std::vector<std::vector<std::string>> lines;
    const std::string out = RunPython("reference_scaling.py");
    size_t begin = 0;
    for (size_t at = out.find('\n'); at != std::string::npos; at = out.find('\n', begin)) {
        lines.push_back(Split(out.substr(begin, at - begin)));
        begin = at + 1;
    }
    return lines;
}

double D(const std::string& text) { return std::strtod(text.c_str(), nullptr); }
int I(const std::string& text) { return std::atoi(text.c_str()); }

// Takes five fields from `at` in the order start, end, power, exponent, mantissa. The indices are
// not checked, so the line must be long enough.
ScaleDivision Scale(const std::vector<std::string>& f, size_t at) {
    return {D(f[at]), D(f[at + 1]), D(f[at + 2]), I(f[at + 3]), D(f[at + 4])};
}

// Compared without tolerance: the reference has to arrive at the very same doubles, not just close
// ones.
void ExpectSame(const ScaleDivision& expected, const ScaleDivision& actual, const std::string& line) {
    EXPECT_EQ(expected.Start, actual.Start) << line;
    EXPECT_EQ(expected.End, actual.End) << line;
    EXPECT_EQ(expected.Power, actual.Power) << line;
    EXPECT_EQ(expected.Exponent, actual.Exponent) << line;
    EXPECT_EQ(expected.Mantissa, actual.Mantissa) << line;
}

std::string Join(const std::vector<std::string>& f) {
    std::string text;
    for (const std::string& part : f)
        text += part + "|";
    return text;
}

}  // namespace

TEST(ScaleDivision, WorkedExamples) {
    // The step is Mantissa * Power and End lies Divisions steps after Start. For 0 to 70 in 10
    // parts the raw step 7 becomes 8, so End is 80. For -3.2 to 9.7 in 6 parts the step is 3,
    // Start goes down to -6 and End is -6 + 18 = 12. An empty range at 5 gets step 1 and ends at
    // 15.
    struct Case {
        double Min, Max;
        int Divisions;
        bool Time;
        double Start, End, Power, Mantissa;
    } const cases[] = {
        {0, 100, 10, false, 0, 100, 10, 1}, {0, 70, 10, false, 0, 80, 1, 8}, {-3.2, 9.7, 6, false, -6, 12, 1, 3},
        {5, 5, 10, false, 5, 15, 1, 1},     {0, 50, 10, true, 0, 50, 1, 5},  {0, 13, 10, true, 0, 20, 1, 2},
    };
    for (const Case& c : cases) {
        const ScaleDivision s = c.Time ? SkalenteilungBerechnenZeitachse(c.Min, c.Max, c.Divisions)
                                       : SkalenteilungBerechnen(c.Min, c.Max, c.Divisions);
        EXPECT_DOUBLE_EQ(c.Start, s.Start) << c.Min << " " << c.Max;
        EXPECT_DOUBLE_EQ(c.End, s.End) << c.Min << " " << c.Max;
        EXPECT_DOUBLE_EQ(c.Power, s.Power) << c.Min << " " << c.Max;
        EXPECT_DOUBLE_EQ(c.Mantissa, s.Mantissa) << c.Min << " " << c.Max;
    }
}

TEST(ScaleDivision, ZoomLaddersWrapIntoTheNextPower) {
    // Zooming out from step 8 leads to 10, stored as mantissa 1 with power 10 and exponent 1, so
    // End becomes 0 + 10 * 10 = 100.
    ScaleDivision s{0, 80, 1, 0, 8};
    ZoomScaleStep(s, 10, true, 0, false, false);
    EXPECT_EQ(1.0, s.Mantissa);
    EXPECT_EQ(10.0, s.Power);
    EXPECT_EQ(1, s.Exponent);
    EXPECT_EQ(100.0, s.End);

    // Zooming in from step 1 falls into the power below: to 0.8 on an ordinary axis, but to 0.6 on
    // a time axis, which has its own ladder.
    ScaleDivision normal{0, 10, 1, 0, 1};
    ZoomScaleStep(normal, 10, false, 0, false, false);
    EXPECT_EQ(8.0, normal.Mantissa);
    EXPECT_EQ(-1, normal.Exponent);
    ScaleDivision time{0, 10, 1, 0, 1};
    ZoomScaleStep(time, 10, false, 0, false, true);
    EXPECT_EQ(6.0, time.Mantissa);
    EXPECT_EQ(-1, time.Exponent);
}

TEST(ScaleDivision, CentredZoomRoundsAroundTheCentre) {
    // 0 ... 100 in steps of 10, zoom in around 12: step 8, s = 12 - 40 = -28, rounded -24, one step lower -32.
    ScaleDivision s{0, 100, 10, 1, 1};
    ZoomScaleStep(s, 10, false, 12, true, false);
    EXPECT_EQ(8.0, s.Mantissa);
    EXPECT_EQ(1.0, s.Power);
    EXPECT_EQ(-32.0, s.Start);
    // Ten steps of 8 from -32.
    EXPECT_EQ(48.0, s.End);
}

TEST(ScaleDivision, PositionRoundsToWholeSteps) {
    // Rounds to the nearest multiple, on both sides of zero: 7.4 / 2 = 3.7 gives 4 steps, 6.9 / 2
    // = 3.45 gives 3, and -3.1 / 2 = -1.55 gives -2.
    EXPECT_EQ(8.0, RoundToStep(7.4, 2));
    EXPECT_EQ(6.0, RoundToStep(6.9, 2));
    EXPECT_EQ(-4.0, RoundToStep(-3.1, 2));
}

TEST(ScaleDivision, MatchesTheReferenceOverRandomRanges) {
    const auto lines = ReferenceLines();
    ASSERT_GT(lines.size(), 1000u);
    size_t divisions = 0, zooms = 0, rounds = 0;
    for (const auto& f : lines) {
        const std::string line = Join(f);
        if (f[0] == "div") {
            // Fields 1 to 4 are minimum, maximum, divisions and the time-axis flag; the expected
            // scale starts at 5.
            ++divisions;
            const ScaleDivision s = I(f[4]) ? SkalenteilungBerechnenZeitachse(D(f[1]), D(f[2]), I(f[3]))
                                            : SkalenteilungBerechnen(D(f[1]), D(f[2]), I(f[3]));
            ExpectSame(Scale(f, 5), s, line);
        } else if (f[0] == "zoom") {
            // Fields 1 to 5 are the scale before the zoom, 6 to 10 the remaining arguments in call
            // order, and the expected scale starts at 11.
            ++zooms;
            ScaleDivision s = Scale(f, 1);
            ZoomScaleStep(s, I(f[6]), I(f[7]) != 0, D(f[8]), I(f[9]) != 0, I(f[10]) != 0);
            ExpectSame(Scale(f, 11), s, line);
        } else if (f[0] == "round") {
            ++rounds;
            EXPECT_EQ(D(f[3]), RoundToStep(D(f[1]), D(f[2]))) << line;
        }
    }
    // Lines of an unknown kind are skipped silently, so these counts make sure that each kind was
    // really compared.
    EXPECT_GT(divisions, 400u);
    EXPECT_GT(zooms, 900u);
    EXPECT_EQ(200u, rounds);
}
