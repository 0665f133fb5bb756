// Polygon items: building, look-up, interpolation and simplification.

#include "Sibrant/VisDataPolygon.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

using namespace sibranttest;

namespace {

using R = std::pair<float, float>;
using Points = std::vector<R>;

// Builds a polygon in the order its life cycle needs: start, add, complete. Completion comes last
// because it sorts the points and sets the ranges: order 1 sorts by ascending x, 2 by descending
// x, and 0 keeps the points as entered.
CVisDataPolygon MakePolygon(Points const& points, int order = 1) {
    CVisDataPolygon polygon;
    polygon.StartPolygon(2);
    for (auto const& p : points)
        polygon.AddPoint(p.first, p.second);
    polygon.PolygonCompleted(order);
    return polygon;
}

}  // namespace

TEST(VisDataPolygon, BuildingGrowsAndEditsIgnoreBadIndices) {
    CVisDataPolygon polygon;
    polygon.StartPolygon(1);
    for (int i = 0; i < 100; ++i)
        polygon.AddPoint(static_cast<float>(i), static_cast<float>(2 * i));
    EXPECT_EQ(polygon.NPoints(), 100u);
    // Each point takes two floats, so 100 points need 200 elements, though the polygon was started
    // with 1.
    EXPECT_GE(polygon.RawCapacity(), 200u);
    EXPECT_EQ(polygon.Value(99), 198.0f);
    polygon.DeletePoint(0);
    // Index 500 is past the end; the deletion and the SetValue after it do nothing, so just the
    // first deletion counts and 99 points remain.
    polygon.DeletePoint(500);
    polygon.SetValue(500, 1.0f);
    polygon.MovePoint(0, -1.0f, -2.0f);
    EXPECT_EQ(polygon.NPoints(), 99u);
    EXPECT_EQ(PointsOf(polygon).front(), (R{-1.0f, -2.0f}));
    EXPECT_EQ(PointsOf(polygon).back(), (R{99.0f, 198.0f}));
    EXPECT_TRUE(polygon.IsValid());
    polygon.Reset();
    EXPECT_TRUE(polygon.DtIsPolygon());
    EXPECT_FALSE(polygon.IsValid());
}

TEST(VisDataPolygon, CompletionSortsAndSetsRanges) {
    CVisDataPolygon ascending = MakePolygon({{3, 1}, {1, 5}, {2, -1}});
    EXPECT_EQ(PointsOf(ascending), (Points{{1, 5}, {2, -1}, {3, 1}}));
    EXPECT_EQ(ascending.XRange(), (R{1, 3}));
    EXPECT_EQ(ascending.YRange(), (R{-1, 5}));
    R positions;
    ascending.CalcYRangePos(positions);
    EXPECT_EQ(positions, (R{2, 1}));

    EXPECT_EQ(PointsOf(MakePolygon({{1, 0}, {3, 0}, {2, 0}}, 2)), (Points{{3, 0}, {2, 0}, {1, 0}}));
    // Unsorted points still get a true range: 1 to 3, although the first point has the larger x.
    CVisDataPolygon kept = MakePolygon({{3, 0}, {1, 7}}, 0);
    EXPECT_EQ(PointsOf(kept), (Points{{3, 0}, {1, 7}}));
    EXPECT_EQ(kept.XRange(), (R{1, 3}));
}

// A point whose x is no number sorts behind all others, in either order.
TEST(VisDataPolygon, PointsWhoseXIsNoNumberSortLast) {
    // NaN compares false with every number, so a plain less-than cannot place it. Descending order
    // is not simply the mirror of ascending order here: the NaN stays at the end in both.
    float const nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        int order;
        std::vector<float> xs;
    } const cases[] = {{1, {1, 2, 3}}, {2, {3, 2, 1}}};
    for (Case const& c : cases) {
        CVisDataPolygon p = MakePolygon({{3, 0}, {nan, 0}, {1, 0}, {2, 0}}, c.order);
        ASSERT_EQ(p.NPoints(), 4u);
        for (unsigned i = 0; i < 3; ++i)
            EXPECT_EQ(p.Point(i), c.xs[i]) << "order " << c.order << " point " << i;
        EXPECT_TRUE(std::isnan(p.Point(3))) << c.order;
    }
}

TEST(VisDataPolygon, ValuesAndIndices) {
    CVisDataPolygon line = MakePolygon({{0, 0}, {10, 10}});
    struct Case {
        float x;
        float y;
    } const cases[] = {{5, 5}, {-1, 0}, {20, 10}, {10, 10}, {2.5f, 2.5f}};
    for (auto const& c : cases)
        EXPECT_FLOAT_EQ(line.GetValue(c.x), c.y) << c.x;
    CVisDataPolygon flat = MakePolygon({{0, 3}, {10, 3}});
    EXPECT_EQ(flat.GetValue(4.0f), 3.0f);
    EXPECT_EQ(CVisDataPolygon().GetValue(1.0f), 0.0f);

    CVisDataPolygon steps = MakePolygon({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    // A position exactly midway goes to the lower index, unlike in CVisDataVector, where GetIndexA
    // rounds 1.5 up to 2.
    EXPECT_EQ(steps.GetIndex(1.5f), 1u);
    EXPECT_EQ(steps.GetIndex(1.6f), 2u);
    EXPECT_EQ(steps.GetIndex(-1.0f), 0u);
    EXPECT_EQ(steps.GetIndex(7.0f), 3u);
    unsigned first = 99;
    unsigned last = 99;
    // The interval includes its start and excludes its end: from 1 to 3 it holds the points at 1
    // and 2, and last names the final point inside.
    EXPECT_EQ(steps.GetIndexInterval(1, 3, first, last), 2u);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 2u);
    EXPECT_EQ(steps.GetIndexInterval(1.2f, 1.8f, first, last), 0u);
    EXPECT_EQ(steps.GetIndexInterval(4.0f, 9.0f, first, last), 0u);
    EXPECT_EQ(CVisDataPolygon().GetIndexInterval(0, 1, first, last), 0u);
}

TEST(VisDataPolygon, FromVectorAndOffsets) {
    float const samples[] = {4, -2, 6};
    CVisDataVector vector;
    vector.CopyCurve(samples, 3, 1.0f, 0.5f);
    vector.SetName(L"Kurve");
    CVisDataPolygon polygon;
    polygon = vector;
    EXPECT_EQ(PointsOf(polygon), (Points{{1, 4}, {1.5f, -2}, {2, 6}}));
    EXPECT_EQ(std::wstring(polygon.Name()), L"Kurve");
    EXPECT_EQ(polygon.YRange(), (R{-2, 6}));
    polygon.AddOffset(1.0f, CVisDataItem::daY);
    EXPECT_EQ(polygon.YRange(), (R{-1, 7}));
    polygon.MultFactor(2.0f, CVisDataItem::daX);
    EXPECT_EQ(polygon.XRange(), (R{2, 4}));
    // The offset has made the y values 5, -1 and 7. AbsValue turns them into 5, 1 and 7, and
    // clipping to 0 to 5 leaves 5, 1 and 5.
    polygon.AbsValue();
    polygon.ClipppingMinMax(0.0f, 5.0f);
    EXPECT_EQ(PointsOf(polygon), (Points{{2, 5}, {3, 1}, {4, 5}}));

    CVisDataPolygon copy(polygon);
    EXPECT_EQ(PointsOf(copy), PointsOf(polygon));
    polygon = CVisDataVector();
    EXPECT_EQ(polygon.NPoints(), 0u);
}

TEST(VisDataPolygon, TidyMergesClosePoints) {
    CVisDataPolygon polygon = MakePolygon({{0, 0}, {0.3f, 2}, {5, 1}});
    // 0 and 0.3 are closer than 0.5 and merge: the first x stays and y becomes the mean of 0 and
    // 2. The result tells whether anything merged, so a second run gives false.
    EXPECT_TRUE(polygon.PolygonTidy(0.5f, 1));
    EXPECT_EQ(PointsOf(polygon), (Points{{0, 1}, {5, 1}}));
    EXPECT_FALSE(polygon.PolygonTidy(0.5f, 1));

    // The X range widens the tolerance to 0.0001 of its width.
    CVisDataPolygon wide = MakePolygon({{0, 0}, {9, 4}, {50000, 0}, {100000, 0}});
    // The width of 100000 makes the tolerance 10 although 0 was passed, so the point at 9 merges
    // into the one at 0 with y = (0 + 4) / 2 = 2.
    EXPECT_TRUE(wide.PolygonTidy(0.0f, 1));
    EXPECT_EQ(PointsOf(wide).front(), (R{0, 2}));
    EXPECT_EQ(wide.NPoints(), 3u);
    CVisDataPolygon single = MakePolygon({{1, 1}});
    EXPECT_FALSE(single.PolygonTidy(10.0f, 1));
}

TEST(VisDataPolygon, StraightLinesReduce) {
    Points const line = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    CVisDataPolygon polygon = MakePolygon(line);
    EXPECT_TRUE(polygon.ReduceStraightLines(1.0, 100));
    EXPECT_EQ(PointsOf(polygon), (Points{{0, 0}, {4, 4}}));

    CVisDataPolygon shortRuns = MakePolygon(line);
    // The second argument limits how many neighbouring points may be dropped in a row. With 1 the
    // point at 2 has to stay; with 100 the whole inner run went.
    EXPECT_TRUE(shortRuns.ReduceStraightLines(1.0, 1));
    EXPECT_EQ(PointsOf(shortRuns), (Points{{0, 0}, {2, 2}, {4, 4}}));

    CVisDataPolygon bent = MakePolygon({{0, 0}, {1, 0}, {2, 5}});
    EXPECT_FALSE(bent.ReduceStraightLines(1.0, 100));
    // A first argument of 0 switches the reduction off, even for points exactly on a line.
    EXPECT_FALSE(MakePolygon(line).ReduceStraightLines(0.0, 100));
    EXPECT_EQ(bent.NPoints(), 3u);
}

TEST(VisDataPolygon, NeighboursAndStraightLineRanking) {
    CVisDataPolygon four = MakePolygon({{0, 0}, {1, 0}, {3, 0}, {3.5f, 0}});
    CVisDataPolygon::Entry entries[5];
    // The gaps are 1, 2 and 0.5, measured as squares: 1, 4 and 0.25. Entries are filled towards
    // the end of the array in ascending order, so with five places the first two stay unused at
    // measure 0 and the closest pair, named by its left point, lands at position 2. The result
    // counts the pairs found, 3, even where just two fit.
    EXPECT_EQ(four.NearestNeighbours(entries, 5), 3u);
    EXPECT_EQ(entries[0].measure, 0.0f);
    EXPECT_EQ(entries[1].measure, 0.0f);
    EXPECT_EQ(entries[2].index, 2u);
    EXPECT_EQ(entries[2].measure, 0.25f);
    EXPECT_EQ(entries[4].index, 1u);
    float distance = -1.0f;
    EXPECT_EQ(four.NearestNeighbour(&distance), 2u);
    EXPECT_EQ(distance, 0.25f);

    CVisDataPolygon::Entry two[2];
    EXPECT_EQ(four.NearestNeighbours(two, 2), 3u);
    EXPECT_EQ(two[0].index, 2u);
    EXPECT_EQ(two[1].index, 0u);

    CVisDataPolygon bend = MakePolygon({{0, 0}, {1, 0}, {2, 5}, {3, 5}, {4, 5}});
    float detour = -1.0f;
    // Point 3 lies on the line from (2, 5) to (4, 5), so leaving it out costs no length. End
    // points are not candidates, which leaves three of the five.
    EXPECT_EQ(bend.BestStraightLine(&detour), 3u);
    EXPECT_NEAR(detour, 0.0f, 1e-6f);
    EXPECT_EQ(bend.BestStraightLines(two, 2), 3u);
    EXPECT_EQ(two[0].index, 3u);
    // With three points the middle one is the sole candidate and is answered with distance 0,
    // although it lies off the line between its neighbours.
    EXPECT_EQ(MakePolygon({{0, 0}, {1, 1}, {2, 0}}).BestStraightLine(&detour), 1u);
    EXPECT_EQ(detour, 0.0f);
    EXPECT_EQ(MakePolygon({{0, 0}, {1, 1}}).NearestNeighbour(&distance), 0u);
    EXPECT_EQ(distance, 0.0f);
}

TEST(VisDataPolygon, ReduceComplexityThinsDenseCurvesAndEnds) {
    Points dense;
    for (int i = 0; i < 100; ++i)
        dense.emplace_back(static_cast<float>(i) * (i % 3 == 0 ? 1.0f : 1.01f), static_cast<float>(i % 7));
    CVisDataPolygon polygon = MakePolygon(dense);
    // The lower bound of 51 matters as much as the target: thinning must stop soon after it
    // reaches 60 and not strip the curve further.
    EXPECT_TRUE(polygon.ReduceComplexity(60, 1));
    EXPECT_LE(polygon.NPoints(), 60u);
    EXPECT_GE(polygon.NPoints(), 51u);
    for (unsigned i = 1; i < polygon.NPoints(); ++i)
        EXPECT_LE(polygon.Point(i - 1), polygon.Point(i));

    EXPECT_FALSE(MakePolygon(Points(42, R{1, 1})).ReduceComplexity(5, 1));
    // A target the pair search cannot reach ends instead of looping.
    CVisDataPolygon thin = MakePolygon(dense);
    EXPECT_TRUE(thin.ReduceComplexity(0, 1));
    EXPECT_GE(thin.NPoints(), 2u);
}
