// The limit pieces of the shift-force windows over the track lake: the limit rectangle from x
// start, x end and the value limits, the setpoint polygon from the polygons whose source is the
// key, both mirrored for a gear marked left and the out phase, and keys without them.

#include "ShiftTestSupport.h"

#include "evaluation-modules/ShiftLimitDisplay.h"

namespace {

using namespace shifttest;

class LimitDisplayTest : public ShiftLakeTest {
protected:
    std::string LakeName() const override { return "track.lake"; }
    static std::vector<std::pair<float, float>> PointsOf(CVisDataPolygon const& polygon) {
        std::vector<std::pair<float, float>> points;
        for (unsigned i = 0; i < polygon.NPoints(); ++i)
            points.emplace_back(polygon.Point(i), polygon.Value(i));
        return points;
    }
    ostrel::LimitSources sources;
    CClavis const key{3, 5000, 1, 22, 5001, 32};
};

using Points = std::vector<std::pair<float, float>>;

TEST_F(LimitDisplayTest, TheRectangleSpansXStartToXEndAtTheLimitsMean) {
    struct Case {
        bool left, in;
        Points expected;
    } const cases[] = {
        {false, true, {{2.5f, 0}, {2.5f, 20}, {7.5f, 20}, {7.5f, 0}}},
        {true, true, {{-2.5f, 0}, {-2.5f, 20}, {-7.5f, 20}, {-7.5f, 0}}},
        {false, false, {{2.5f, 0}, {2.5f, -20}, {7.5f, -20}, {7.5f, 0}}},
    };
    for (Case const& c : cases) {
        CVisDataPolygon upper;
        EXPECT_EQ(ostrel::LimitRectangle(params, sources, key, c.left, c.in, upper), 4);
        EXPECT_EQ(PointsOf(upper), c.expected);
    }
    CClavis other = key;
    other.Location(23);
    CVisDataPolygon none;
    EXPECT_EQ(ostrel::LimitRectangle(params, sources, other, false, true, none), 0) << "no record, no limit";
    EXPECT_EQ(none.NPoints(), 0u);
}

TEST_F(LimitDisplayTest, TheSetpointPolygonJoinsTheQualifyingPolygonsInIdOrder) {
    CVisDataPolygon polygon;
    ASSERT_EQ(ostrel::SetpointPolygon(params, sources, key, false, true, polygon), 2);
    // Polygon 3 (a record for any sensor) and 7; 8 has another source parameter.
    EXPECT_EQ(PointsOf(polygon), (Points{{1, 0}, {1, 5}, {2, 6}, {2, 0}, {4, 0}, {4, 8}, {5, 9}, {6, 7}, {6, 0}}));
    CVisDataPolygon mirrored;
    ASSERT_EQ(ostrel::SetpointPolygon(params, sources, key, true, false, mirrored), 2);
    EXPECT_EQ(PointsOf(mirrored).front(), std::make_pair(-1.0f, 0.0f));
    EXPECT_EQ(PointsOf(mirrored)[1], std::make_pair(-1.0f, -5.0f));
    CClavis other = key;
    other.Parameter(5003);
    CVisDataPolygon none;
    EXPECT_EQ(ostrel::SetpointPolygon(params, sources, other, false, true, none), 0);
    EXPECT_EQ(none.NPoints(), 0u);
}

// The polygon of the largest id a table can name, with a point numbered below 0: every point of
// it, in ascending number.
TEST_F(LimitDisplayTest, APolygonOfTheLargestIdTakesEveryPointOfIt) {
    CClavis far = key;
    far.Parameter(5006);
    CVisDataPolygon polygon;
    ASSERT_EQ(ostrel::SetpointPolygon(params, sources, far, false, true, polygon), 2);
    EXPECT_EQ(PointsOf(polygon), (Points{{-1, 0}, {-1, 4}, {0, 5}, {2, 6}, {2, 0}}));
}

}  // namespace
