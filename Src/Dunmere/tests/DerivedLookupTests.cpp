/*
 * Checks the lookups that combine several parameter tables of one instance: steps, gears, rotors,
 * channels, triggers, intervals and track polygons. Some follow a chain, for example from a
 * virtual mode to its physical step, then to a gear and on to a rotor's speed factor. The tables
 * are read from the lake first and derived data is built during that read, in an order that one
 * test checks through the reported messages. Numbers that lead nowhere give fallback values, which
 * differ between lookups.
 */
#include "Dunmere/QtParamInstance.h"

#include "DerivedLake.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace dunmeretest;

namespace {

const int kVirtualRunUp = CQtParamInstance::VirtModeGenerateId(3, 65);

}  // namespace

TEST_F(DerivedLakeTest, PhysicalStepsGearsAndRotors) {
    const CQtParamInstance& p = m_instance;
    // A missing row has different results: PhysicalGear and OrderSource2Rotor return the number
    // passed in (4), RotorSpeedSource returns -1. Without a physical step the first two return -1.
    // Rotor 0 has a speed source of its own, so -1 must not be looked up as 0.
    struct Case {
        const char* what;
        int result, expected;
    } const cases[] = {
        {"PhysModeId(3)", p.PhysModeId(3), 1},
        {"PhysModeId(2), no record", p.PhysModeId(2), -1},
        {"PhysicalGear(3, 5)", p.PhysicalGear(3, 5), 3},
        {"PhysicalGear(virtual 3, 5)", p.PhysicalGear(kVirtualRunUp, 5), 3},
        {"PhysicalGear(3, 4), no row", p.PhysicalGear(3, 4), 4},
        {"PhysicalGear(2, 5), no physical step", p.PhysicalGear(2, 5), -1},
        {"PhysicalGear(3, -1)", p.PhysicalGear(3, -1), -1},
        {"OrderSource2Rotor(3, 3)", p.OrderSource2Rotor(3, 3), 2},
        {"OrderSource2Rotor(3, 4), no row", p.OrderSource2Rotor(3, 4), 4},
        {"OrderSource2Rotor(-1, 4)", p.OrderSource2Rotor(-1, 4), 0},
        {"OrderSource2Rotor(2, 4), no physical step", p.OrderSource2Rotor(2, 4), -1},
        {"RotorSpeedSource(3, 3)", p.RotorSpeedSource(3, 3), 1},
        {"RotorSpeedSource(3, 7), no row", p.RotorSpeedSource(3, 7), -1},
        {"RotorSpeedSource(-1, 4)", p.RotorSpeedSource(-1, 4), -1},
        {"RotorSpeedSource(3, -1), not rotor 0", p.RotorSpeedSource(3, -1), -1},
        {"RotorSpeedSource(3, 0)", p.RotorSpeedSource(3, 0), 2},
        {"RotorSpeedSourceAppId(3, 3)", p.RotorSpeedSourceAppId(3, 3), 20},
        {"RotorSpeedSourceAppId(virtual 3, 3)", p.RotorSpeedSourceAppId(kVirtualRunUp, 3), 20},
        {"RotorSpeedSourceAppId(3, 7)", p.RotorSpeedSourceAppId(3, 7), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;

    // Rotor speeds: rotor 1 has factor 1, order source 3 (rotor 2) 2.5, gear 5 is gear 3.
    EXPECT_EQ(p.FrequencyRatioToGeneratingRotor(3, 1, 3), 2.5f);
    EXPECT_EQ(p.FrequencyRatioToGeneratingRotor(3, 1, 5), 2.5f);
    // The ratio is the last argument's factor over the middle one's: 1 / 2.5 = 0.4 here, the
    // inverse of the 2.5 above. A result of 0 means that there is no ratio.
    EXPECT_EQ(p.FrequencyRatioToGeneratingRotor(kVirtualRunUp, 3, 1), 0.4f);
    EXPECT_EQ(p.FrequencyRatioToGeneratingRotor(3, 9, 1), 0.0f);  // no speed for rotor 9
    EXPECT_EQ(p.FrequencyRatioToGeneratingRotor(3, -1, 1), 0.0f);
    EXPECT_EQ(p.RotorFrequencyRelativeToSpeedSourceRotor(3, 3), 2.5f);
    EXPECT_EQ(p.RotorFrequencyRelativeToSpeedSourceRotor(3, 7), 0.0f);
}

TEST_F(DerivedLakeTest, BaseChannelsFollowTheInheritance) {
    // Flags are gathered along the chain by joining bits: channel 2 with 6 under channel 1 with 1
    // gives 6 | 1 = 7. A known channel without a parent is its own base. For the unknown step 9
    // the parent is still found, while base and flags are 0.
    struct Case {
        int mode, channel, parent, base, flags;
    } const cases[] = {
        {3, 7, 3, 3, 2},  // 7 (no flags) from 3 (mix) in every step
        {2, 7, 4, 4, 2},  // test step 2 has a row of its own
        {1, 2, 1, 1, 7},  // 2 (flags 6) from 1 (sync) in test step 1 only
        {3, 2, -1, 2, 6}, {3, 3, -1, 3, 2}, {kVirtualRunUp, 7, 3, 3, 2}, {3, 55, -1, 0, 0},  // no such channel: no row
        {9, 7, 3, 0, 0},  // no such test step: no row, whatever its chain holds
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_instance.ParentChannel(c.mode, c.channel), c.parent) << c.mode << " " << c.channel;
        EXPECT_EQ(m_instance.BaseChannel(c.mode, c.channel), c.base) << c.mode << " " << c.channel;
        EXPECT_EQ(m_instance.ChannelFlags(c.mode, c.channel), c.flags) << c.mode << " " << c.channel;
    }
}

TEST_F(DerivedLakeTest, ResamplingRowsAreGeneratedPerTestStep) {
    std::vector<std::pair<int, int>> keys;
    for (const auto& row : m_instance.ResamplingParams())
        keys.emplace_back(row.first.part[0], row.first.part[1]);
    EXPECT_EQ(keys, (std::vector<std::pair<int, int>>{{10, 1}, {10, 3}, {11, 6}}));
    EXPECT_EQ(m_instance.ResamplingParams().find(QIdx2(11, 6))->second.BlockLength, 512u);
}

TEST_F(DerivedLakeTest, TriggerOfAnInstrumentParameter) {
    EXPECT_EQ(m_instance.TriggerId(150), 2);
    EXPECT_EQ(m_instance.TriggerId(152), 1);
    EXPECT_EQ(m_instance.TriggerId(151), -1);
    EXPECT_EQ(m_instance.TriggerId(L"Torque"), 2);
}

TEST_F(DerivedLakeTest, SpectralIntervalsThroughTheInstance) {
    EXPECT_EQ(m_instance.IpSvOfSpec().size(), 4u);
    EXPECT_EQ(std::wstring(m_instance.SpecIntervalDefinition(152)), L"O3");
    // A missing definition is a null pointer, which must be checked before a string is built from
    // it.
    EXPECT_EQ(m_instance.SpecIntervalDefinition(9000), nullptr);
    const auto [first, last] = m_instance.SpecIntervalRange(150);
    ASSERT_EQ(std::distance(first, last), 1);
    // The part after the semicolon is the upper end: parameter 150 holds
    // "H1-O2-M3-L4;H5+O6+M7+L8", hence harmonic 5.
    EXPECT_EQ(first->second.upper().harmonic(), 5.0f);
}

TEST_F(DerivedLakeTest, TrackPolygonsExpandWildcards) {
    const auto& points = m_instance.IpPolygonValues();
    using Point = std::pair<std::pair<int, int>, std::pair<float, float>>;
    // The key is polygon number and point index; the points of each polygon count from 0.
    std::vector<Point> listed;
    for (const auto& [key, point] : points) {
        const CVPoint& xy = point;
        listed.push_back({key, {xy.x, xy.y}});
    }
    // Table polygons 7 and 8 numbered in ascending x, then the inline polygon 9 with its offset.
    EXPECT_EQ(listed, (std::vector<Point>{{{7, 0}, {0, 60}},
                                          {{7, 1}, {500, 62.5f}},
                                          {{7, 2}, {2000, 70}},
                                          {{8, 0}, {0, 80}},
                                          {{9, 0}, {100, 61.5f}},
                                          {{9, 1}, {2000, 71.5f}}}));

    const auto& tracks = m_instance.IpTrackPolygon();
    ASSERT_EQ(tracks.size(), 3u);
    for (const auto& [key, value] : tracks) {
        // The all-wildcard entry comes first in key order and wins everywhere.
        EXPECT_EQ(value.CalcMode, 0);
        EXPECT_EQ(value.TrackParameter, 152);
        EXPECT_EQ(value.PolygonId, 8);
    }
}

// The spectral intervals are built before the rotor relations and the track polygons.
TEST_F(DerivedLakeTest, SpectralIntervalsAreReportedBeforeTheTrackPolygons) {
    OutputCapture output;
    // SetUp has read the tables already, before the capture began, so they are read once more to
    // record the messages.
    ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    const std::wstring text = output.text();
    const size_t intervals = text.find(L"IpSvOfSpec contains entry with 3 terms");
    const size_t polygons = text.find(L"CGrexInfo::Init(): ambiguous keys");
    // npos is the largest size_t, so without these checks a missing second message would satisfy
    // the comparison below.
    ASSERT_NE(intervals, std::wstring::npos);
    ASSERT_NE(polygons, std::wstring::npos);
    EXPECT_LT(intervals, polygons);
}

TEST(TrackPolygons, AmbiguousMatchIsReportedOnce) {
    // The test reads the lake itself, with the capture already running, instead of using the
    // fixture, whose read comes before the test body.
    seatest::ScopedSeas seas;
    OutputCapture output;
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(CString(Fixture("derived.lake").wstring().c_str())));
    CQtParamDistillery store;
    ASSERT_TRUE(store.ReadTablesFromCandidateLake());
    const std::wstring ambiguous = L"CGrexInfo::Init(): ambiguous keys while trying to expand wildcards\n";
    size_t count = 0;
    for (const Report& r : output.reports())
        if (r.text == ambiguous) {
            ++count;
            EXPECT_EQ(r.style, PrWin::StyleLine);
        }
    EXPECT_EQ(count, 1u);  // only the mode-3 key of parameter 150 matches the inline entry too
    // No TearDown of the fixture runs here, so the tables and the process-wide lake are emptied by
    // hand for the next test.
    store.PurgeTables();
    CParameterLake::Lake().clear();
}
