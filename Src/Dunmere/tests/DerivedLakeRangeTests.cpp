/*
 * Checks how a spectral interval written as text becomes a frequency range and then a range of
 * spectrum lines, and how cuts are taken out of a line range. The terms of the text are resolved
 * with the base order and rotor ratio that LoadTransformParams looks up, and with the line spacing
 * and speed passed in. Preset marker values (-1 for frequencies, 7 for lines) show whether a call
 * wrote its outputs.
 */
#include "Dunmere/QtOrderInterval.h"

#include "DerivedLake.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace dunmeretest;
using Range = CQtSpecInterval::IndexInterval;

namespace {

QVSpecIntervalEntry Entry(const wchar_t* text) {
    QVSpecIntervalEntry entry;
    EXPECT_EQ(CQtSpecIntervalStore::Range(text, &entry, 2), 1u) << text;
    return entry;
}

struct Lines {
    uint32_t start, stop;
    bool operator==(const Lines& o) const { return start == o.start && stop == o.stop; }
};

std::vector<Lines> LinesOf(const std::vector<Range>& ranges) {
    std::vector<Lines> lines;
    for (const Range& r : ranges)
        lines.push_back({r.startLine, r.stopLine});
    return lines;
}

Range R(uint32_t start, uint32_t stop) {
    return Range{static_cast<float>(start), static_cast<float>(stop), start, stop};
}

}  // namespace

TEST_F(DerivedLakeTest, RangesOfIntervalsForAQuantity) {
    CQtSpecInterval ranges(m_instance);
    float start = -1;
    float stop = -1;
    // Before any transform parameters: harmonic terms need the base order, modulation the ratio.
    EXPECT_EQ(ranges.FrequencyRange(Entry(L"H1-L2;H1+L2"), 0.25f, 0, start, stop),
              CQtSpecInterval::range_no_base_order);
    EXPECT_EQ(ranges.FrequencyRange(Entry(L"M1;M2"), 0.25f, 0, start, stop), CQtSpecInterval::range_no_ratio);
    // A call that lacks its parameters leaves both outputs alone, unlike the range_invalid cases
    // below, which still deliver the computed ends (100 and 50).
    EXPECT_EQ(start, -1.0f);

    // Location rotor 1 (factor 1), assembly rotor 2 (factor 2.5, base order 23).
    ranges.LoadTransformParams(CQtParamInstance::VirtModeGenerateId(3, 9), 1, 2);
    EXPECT_EQ(ranges.RatioAssembly2SpeedSrc(), 2.5f);
    EXPECT_EQ(ranges.BaseOrder(), 23.0f);

    // H1 is base order 23 times ratio 2.5 = 57.5, and L2 is two lines of 0.25 = 0.5, which gives
    // 57 to 58. M1 and M2 are 2.5 and 5. Next to a frequency, an order is multiplied by the speed:
    // O2 at 25 becomes 50.
    struct Case {
        const wchar_t* text;
        float spacing, speed;
        CQtSpecInterval::index_range_result_t result;
        float start, stop;
    } const cases[] = {
        {L"H1-L2;H1+L2", 0.25f, 0, CQtSpecInterval::range_ok, 57.0f, 58.0f},
        {L"M1;M2", 0.25f, 0, CQtSpecInterval::range_ok, 2.5f, 5.0f},
        {L"O2;O3", 0.5f, 99, CQtSpecInterval::range_ok, 2.0f, 3.0f},  // orders only: the speed plays no part
        {L"O2;F100", 1, 25, CQtSpecInterval::range_ok, 50.0f, 100.0f},
        {L"F100;O2", 1, 25, CQtSpecInterval::range_invalid, 100.0f, 50.0f},
        {L"F10-L20;F20", 1, 25, CQtSpecInterval::range_invalid, -10.0f, 20.0f},
    };
    for (const Case& c : cases) {
        start = stop = -1;
        EXPECT_EQ(ranges.FrequencyRange(Entry(c.text), c.spacing, c.speed, start, stop), c.result) << c.text;
        EXPECT_EQ(start, c.start) << c.text;
        EXPECT_EQ(stop, c.stop) << c.text;
    }

    // 57 / 0.25 = 228 and 58 / 0.25 = 232, both inside the 300 lines.
    Range lines = R(7, 7);
    ASSERT_EQ(ranges.IndexRange(Entry(L"H1-L2;H1+L2"), lines, 300, 0.25f, 0), CQtSpecInterval::range_ok);
    EXPECT_EQ(LinesOf({lines}), (std::vector<Lines>{{228, 232}}));

    // A speed that is not a number makes a mixed interval invalid, never a range.
    for (const float speed : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        // NaN makes ordered comparisons false, so a check for start above stop alone would let it
        // pass; infinity gives a start above 100.
        EXPECT_EQ(ranges.FrequencyRange(Entry(L"O2;F100"), 1, speed, start, stop), CQtSpecInterval::range_invalid);
        lines = R(7, 7);
        EXPECT_EQ(ranges.IndexRange(Entry(L"O2;F100"), lines, 300, 1, speed), CQtSpecInterval::range_invalid);
        EXPECT_EQ(LinesOf({lines}), (std::vector<Lines>{{7, 7}}));
    }
}

TEST_F(DerivedLakeTest, TransformParametersAreLookedUpOncePerQuantity) {
    CQtSpecInterval ranges(m_instance);
    ranges.LoadTransformParams(3, 1, 2);
    ASSERT_EQ(ranges.BaseOrder(), 23.0f);
    m_instance.PurgeTables();  // a new lookup would now find nothing
    // The virtual mode stands for the same step 3 and the rotors are the same, so the stored
    // values serve again. Another assembly rotor, 3, forces a new lookup, which finds nothing and
    // leaves the base order at 0.
    ranges.LoadTransformParams(CQtParamInstance::VirtModeGenerateId(3, 4), 1, 2);
    EXPECT_EQ(ranges.BaseOrder(), 23.0f);
    EXPECT_EQ(ranges.RatioAssembly2SpeedSrc(), 2.5f);
    ranges.LoadTransformParams(3, 1, 3);
    EXPECT_EQ(ranges.BaseOrder(), 0.0f);
}

TEST_F(DerivedLakeTest, LineRangesClipToTheSpectrum) {
    CQtSpecInterval ranges(m_instance);
    struct Case {
        const wchar_t* text;
        float spacing;
        CQtSpecInterval::index_range_result_t result;
        uint32_t startLine, stopLine;
        float stopFrequency;
    } const cases[] = {
        {L"F90;F150", 1, CQtSpecInterval::range_ok, 90, 99, 99.0f},
        {L"F101;F150", 1, CQtSpecInterval::range_beyond_spectrum, 7, 7, 7.0f},
        {L"F10.4;F10.5", 1, CQtSpecInterval::range_ok, 10, 11, 10.5f},  // half rounds up
        {L"F10;F20", 0, CQtSpecInterval::range_invalid, 7, 7, 7.0f},
        {L"F10;F20", -1, CQtSpecInterval::range_invalid, 7, 7, 7.0f},
        {L"H1;H2", 1, CQtSpecInterval::range_no_base_order, 7, 7, 7.0f},
        {L"F10;F20", 1e-30f, CQtSpecInterval::range_beyond_spectrum, 7, 7, 7.0f},  // lines beyond 32 bits
    };
    for (const Case& c : cases) {
        Range result = R(7, 7);
        EXPECT_EQ(ranges.IndexRange(Entry(c.text), result, 100, c.spacing, 0), c.result) << c.text;
        EXPECT_EQ(result.startLine, c.startLine) << c.text;
        EXPECT_EQ(result.stopLine, c.stopLine) << c.text;
        EXPECT_EQ(result.stopFrequency, c.stopFrequency) << c.text;
    }
}

TEST(SpecRanges, InversionLeavesThePiecesOutsideTheCuts) {
    // The first range is the whole and the rest are cuts, in ascending order in each case. Both
    // ends are inclusive, so cutting 10 to 20 and 50 to 60 from 0 to 99 leaves 0 to 9, 21 to 49
    // and 61 to 99.
    struct Case {
        std::vector<Range> ranges;
        std::vector<Lines> pieces;
    } const cases[] = {
        {{R(0, 99), R(10, 20), R(50, 60)}, {{0, 9}, {21, 49}, {61, 99}}},
        {{R(0, 99), R(0, 5)}, {{6, 99}}},
        {{R(0, 99), R(90, 99)}, {{0, 89}}},
        {{R(0, 99)}, {{0, 99}}},
        {{R(0, 99), R(0, 99)}, {}},                               // a cut covering the whole range leaves nothing
        {{R(0, 99), R(10, 20), R(21, 120)}, {{0, 9}}},            // the last cut covers the tail whole
        {{R(10, 99), R(0, 5), R(20, 30)}, {{10, 19}, {31, 99}}},  // a cut before the range changes nothing
        {{R(0, 50), R(10, 20), R(70, 80)}, {{0, 9}, {21, 50}}},   // a cut after the range changes nothing
    };
    for (const Case& c : cases) {
        // The inversion replaces the ranges in place, so it works on a copy of the const case.
        std::vector<Range> ranges = c.ranges;
        EXPECT_EQ(CQtSpecInterval::InvertIndexIntervalCollection(ranges), c.pieces.size());
        EXPECT_EQ(LinesOf(ranges), c.pieces);
    }

    std::vector<Range> ranges = {R(0, 99), Range{11.5f, 19.5f, 10, 20}, R(50, 60)};
    ASSERT_EQ(CQtSpecInterval::InvertIndexIntervalCollection(ranges), 3u);
    EXPECT_EQ(ranges[0].stopFrequency, 11.5f);  // frequencies meet the cut's
    EXPECT_EQ(ranges[1].startFrequency, 19.5f);
    EXPECT_EQ(ranges[2].stopFrequency, 99.0f);
}
