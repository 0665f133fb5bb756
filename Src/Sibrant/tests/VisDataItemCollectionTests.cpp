// Collections of visualisation items: the pool, ranges, and statistics across curves on a grid.

#include "Sibrant/VisDataItemCollection.h"

#include "SibrantTestSupport.h"

#include "numeric/VectorOps.h"
#include "numeric/VectorStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace sibranttest;

namespace {

using R = std::pair<float, float>;

// Checks the collections that keep visualisation items in a pool and compute statistics across
// them. NewObject hands out an item that stays in the collection and that the test fills through
// the pointer; AddPolygon does this for a list of points. The calculations lay intervals of one
// width over the range of the items and combine what each item contributes to an interval.
// CountVector and WorkVector expose the intermediate results, so the tests read them after the
// calculation that fills them.
void AddPolygon(CVisDataPolygonCollection& collection, std::vector<R> const& points) {
    CVisDataPolygon* polygon = collection.NewObject(nullptr);
    polygon->StartPolygon(4);
    for (auto const& p : points)
        polygon->AddPoint(p.first, p.second);
    polygon->PolygonCompleted(1);
}

}  // namespace

// With 16 items the capacity is 16, and the 17th doubles it to 32. The items must stay where they
// are when the pool grows, because callers hold on to the pointers from NewObject.
TEST(SimpleReservoir, ReusesAndDoubles) {
    CVisDataVectorCollection collection;
    std::vector<CVisDataVector*> items;
    for (int i = 0; i < 16; ++i)
        items.push_back(collection.NewObject(nullptr));
    EXPECT_EQ(collection.TheReservoir().Capacity(), 16u);
    collection.NewObject(nullptr);
    EXPECT_EQ(collection.TheReservoir().Capacity(), 32u);
    for (unsigned i = 0; i < 16; ++i)
        EXPECT_EQ(&collection[i], items[i]);

    CVisDataVector* first = &collection[0];
    first->SetItemId(5);
    // Empty keeps the items for reuse: the next NewObject gives the same address, either reset to
    // item id -1 or holding a copy of the source passed in.
    collection.Empty();
    EXPECT_TRUE(collection.IsEmpty());
    CVisDataVector* again = collection.NewObject(nullptr);
    EXPECT_EQ(again, first);
    EXPECT_EQ(again->ItemId(), -1);
    collection.Empty();
    CVisDataVector const source = MakeVector({1, 2}, 3.0f);
    CVisDataVector* copy = collection.NewObject(&source);
    EXPECT_EQ(copy, first);
    EXPECT_EQ(Samples(*copy), (std::vector<float>{1, 2}));
    EXPECT_EQ(copy->XRange().first, 3.0f);
}

TEST(SimpleReservoir, ReturnMovesTheLastItemIntoTheGap) {
    CVisDataVectorCollection collection;
    CVisDataVector* a = collection.NewObject(nullptr);
    CVisDataVector* b = collection.NewObject(nullptr);
    CVisDataVector* c = collection.NewObject(nullptr);
    b->SetItemId(2);
    c->SetItemId(3);
    // The last item takes the freed slot, so a, b, c becomes c, b. Returning one item thus changes
    // the index of another, while pointers to the remaining items stay valid.
    collection.ReturnObject(a);
    ASSERT_EQ(collection.Count(), 2u);
    EXPECT_EQ(&collection[0], c);
    EXPECT_EQ(&collection[1], b);
    // An item already returned and one that never came from this pool are both ignored, so the
    // count stays 2.
    collection.ReturnObject(a);
    CVisDataVector stranger;
    collection.ReturnObject(&stranger);
    EXPECT_EQ(collection.Count(), 2u);
    EXPECT_EQ(collection.FindObject(3), c);
    EXPECT_EQ(collection.FindObject(2), b);
    EXPECT_EQ(collection.FindObject(7), nullptr);
    EXPECT_EQ(collection.NewObject(nullptr), a);
}

// A NaN or an infinity in any item, or at a vector's x range end, makes the values not finite.
TEST(VisDataItemCollection, ValuesFiniteLooksAtEveryItem) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    for (float bad : {nan, inf, -inf}) {
        CVisDataVectorCollection vectors;
        EXPECT_TRUE(vectors.ValuesFinite());
        std::vector<float> values(130, 2.0f);
        vectors.NewObject(nullptr)->CopyCurve(values.data(), 130, 0.0f, 1.0f);
        // The first item already has its own copy of the buffer, so this write does not reach it
        // and only the second vector can pick up the bad value.
        values[129] = bad;
        CVisDataVector* second = vectors.NewObject(nullptr);
        second->CopyCurve(values.data(), 129, 0.0f, 1.0f);  // the bad value lies beyond its length
        EXPECT_TRUE(vectors.ValuesFinite());
        second->CopyCurve(values.data(), 130, 0.0f, 1.0f);
        EXPECT_FALSE(vectors.ValuesFinite());
        second->CopyCurve(values.data(), 100, 0.0f, 1.0f);
        second->XRange().second = bad;
        EXPECT_FALSE(vectors.ValuesFinite());

        CVisDataPolygonCollection polygons;
        CVisDataPolygon* polygon = polygons.NewObject(nullptr);
        polygon->StartPolygon(2);
        polygon->AddPoint(1.0f, 2.0f);
        polygon->AddPoint(3.0f, 4.0f);
        EXPECT_TRUE(polygons.ValuesFinite());
        polygon->MovePoint(1, bad, 4.0f);
        EXPECT_FALSE(polygons.ValuesFinite());
        polygon->MovePoint(1, 3.0f, bad);
        EXPECT_FALSE(polygons.ValuesFinite());
    }
    // An array collection answers false even when empty, where the empty vector collection above
    // answers true.
    EXPECT_FALSE(CVisDataArrayCollection().ValuesFinite());
}

TEST(VisDataItemCollection, RangesAndMeanAtOnePosition) {
    CVisDataVectorCollection collection;
    EXPECT_EQ(collection.MaxRange(CVisDataItem::daX), (R{0, 1}));
    EXPECT_EQ(collection.MinRange(CVisDataItem::daX), (R{0, 1}));
    R inner{7, 7};
    R outer{7, 7};
    EXPECT_FALSE(collection.MinMaxRange(inner, outer, CVisDataItem::daX));
    EXPECT_EQ(inner, (R{7, 7}));
    EXPECT_EQ(collection.CalcMeanStddev(1.0f), (R{0, 0}));

    CVisDataVector first = MakeVector({1, 1, 1, 1, 1}, 0.0f, 2.0f);
    collection.NewObject(&first);
    EXPECT_EQ(collection.CalcMeanStddev(3.0f), (R{1, 0}));
    CVisDataVector second = MakeVector({2, 2, 2, 2, 2}, 20.0f, 2.0f);
    collection.NewObject(&second);
    // False means that the curves share no range, yet both results are written: inner is the
    // largest start 20 and the smallest end 10, outer the whole 0 to 30. The empty collection
    // above left them alone.
    EXPECT_FALSE(collection.MinMaxRange(inner, outer, CVisDataItem::daX));
    EXPECT_EQ(inner, (R{20, 10}));
    EXPECT_EQ(outer, (R{0, 30}));
    CVisDataVector third = MakeVector({3, 3}, 0.0f, 20.0f);
    collection.NewObject(&third);
    // At x 5 the values 1, 2 and 3 all count, even the 2 of the curve that begins at 20. The
    // spread divides by the number of curves: sqrt((1 + 0 + 1) / 3).
    R const spread = collection.CalcMeanStddev(5.0f);
    EXPECT_FLOAT_EQ(spread.first, 2.0f);
    EXPECT_NEAR(spread.second, std::sqrt(2.0f / 3.0f), 1e-6f);
}

// The grid starts at a multiple of the interval below the range: 5 goes down to 0. A negative
// start goes one interval further, even from an exact multiple, so -20 gives -30 and (100 + 30) /
// 10 = 13 intervals. Interval 0 gives a single one, 5 percent wider than the range: 1050 for 1000.
TEST(VisDataItemCollection, GridLayout) {
    struct Case {
        float lo, hi, interval;
        float start;
        unsigned n;
        float width;
    } const cases[] = {
        {5, 100, 10, 0, 10, 10},
        {-20, 100, 10, -30, 13, 10},
        {0, 1000, 0, 0, 1, 1050},
        {-5, 5, 2.5f, -7.5f, 5, 2.5f},
    };
    for (auto const& c : cases) {
        CVisDataVectorCollection collection;
        CVisDataVector* item = collection.NewObject(nullptr);
        // One sample with a step of hi - lo covers exactly the range lo to hi.
        item->FormatCurve(1, c.lo, c.hi - c.lo);
        CVisDataVector mean;
        CVisDataVector stddev;
        ASSERT_TRUE(collection.CalcMeanStddevVectors(mean, stddev, c.interval)) << c.lo;
        EXPECT_EQ(mean.DLen(), c.n) << c.lo;
        EXPECT_EQ(mean.XRange().first, c.start) << c.lo;
        EXPECT_EQ(mean.XDelta(), c.width) << c.lo;
    }

    CVisDataVectorCollection empty;
    CVisDataVector mean;
    CVisDataVector stddev;
    // An empty collection has the range 0 to 1, so a width of 0.25 makes four intervals, which
    // stay 0.
    ASSERT_TRUE(empty.CalcMeanStddevVectors(mean, stddev, 0.25f));
    EXPECT_EQ(Samples(mean), (std::vector<float>{0, 0, 0, 0}));
    EXPECT_EQ(mean.XRange().first, 0.0f);
}

TEST(VisDataItemCollection, StatisticsAgreeWithNumpy) {
    std::vector<uint8_t> const bytes = Golden("collection_reference.txt");
    ASSERT_FALSE(bytes.empty());
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    CVisDataVectorCollection collection;
    struct Stats {
        int count;
        float mean, stddev, lower, upper, maxLower, maxUpper;
    };
    std::vector<Stats> stats;
    std::vector<R> regression;
    std::string tag;
    // Each record begins with a tag. The leading number of the stats and regression records is
    // read but not kept, so their order in the data gives the index.
    while (in >> tag) {
        if (tag == "curve") {
            float xmin = 0;
            unsigned n = 0;
            in >> xmin >> n;
            std::vector<float> samples(n);
            for (auto& s : samples)
                in >> s;
            CVisDataVector vector = MakeVector(samples, xmin, 1.0f);
            collection.NewObject(&vector);
        } else if (tag == "stats") {
            int j = 0;
            Stats s{};
            in >> j >> s.count >> s.mean >> s.stddev >> s.lower >> s.upper >> s.maxLower >> s.maxUpper;
            stats.push_back(s);
        } else {
            int k = 0;
            R point;
            in >> k >> point.first >> point.second;
            regression.push_back(point);
        }
    }
    ASSERT_EQ(collection.Count(), 3u);
    ASSERT_EQ(stats.size(), 6u);

    CVisDataVector mean;
    CVisDataVector stddev;
    ASSERT_TRUE(collection.CalcMeanStddevVectors(mean, stddev, 2.5f));
    ASSERT_EQ(mean.DLen(), stats.size());
    EXPECT_EQ(mean.XRange().first, -2.5f);
    CVisDataVector lower;
    CVisDataVector upper;
    ASSERT_TRUE(collection.CalcMinMaxVectors(lower, upper, 2.5f));
    for (unsigned j = 0; j < stats.size(); ++j) {
        EXPECT_EQ(collection.CountVector()[j], stats[j].count) << j;
        EXPECT_NEAR(mean[j], stats[j].mean, 1e-5f) << j;
        EXPECT_NEAR(stddev[j], stats[j].stddev, 1e-4f) << j;
        EXPECT_NEAR(lower[j], stats[j].lower, 1e-5f) << j;
        EXPECT_NEAR(upper[j], stats[j].upper, 1e-5f) << j;
    }
    // Without interval means the envelopes hold the samples' extremes.
    collection.SetCalcIntervalMean(false);
    ASSERT_TRUE(collection.CalcMinMaxVectors(lower, upper, 2.5f));
    for (unsigned j = 0; j < stats.size(); ++j) {
        EXPECT_NEAR(lower[j], stats[j].maxLower, 1e-5f) << j;
        EXPECT_NEAR(upper[j], stats[j].maxUpper, 1e-5f) << j;
    }
    // The setting stays with the collection, so it is put back before the regression.
    collection.SetCalcIntervalMean(true);

    CVisDataPolygon line;
    ASSERT_TRUE(collection.CalcRegressionPolygon(line, 2.5f));
    ASSERT_EQ(line.NPoints(), regression.size());
    for (unsigned k = 0; k < regression.size(); ++k) {
        EXPECT_FLOAT_EQ(line.Point(k), regression[k].first) << k;
        EXPECT_NEAR(line.Value(k), regression[k].second, 1e-4f) << k;
    }
}

TEST(VisDataItemCollection, EqualCurvesHaveNoSpread) {
    // Three curves of 123.4: in float the mean of squares lies below the squared mean, and the
    // spread stays 0 (numpy.std of equal values), never the root of a negative number.
    CVisDataPolygonCollection collection;
    for (int i = 0; i < 3; ++i)
        AddPolygon(collection, {{0.5f, 123.4f}, {1.5f, 123.4f}});
    CVisDataVector mean;
    CVisDataVector stddev;
    ASSERT_TRUE(collection.CalcMeanStddevVectors(mean, stddev, 1.0f));
    EXPECT_EQ(Samples(mean), (std::vector<float>{123.4f, 123.4f}));
    EXPECT_EQ(Samples(stddev), (std::vector<float>{0, 0}));
}

TEST(VisDataItemCollection, GapsBetweenReachedIntervals) {
    CVisDataPolygonCollection collection;
    AddPolygon(collection, {{0.5f, 2}, {4.5f, 6}, {5.5f, -8}});
    AddPolygon(collection, {{0.5f, 4}, {3.0f, 3}});
    CVisDataVector mean;
    CVisDataVector stddev;
    ASSERT_TRUE(collection.CalcMeanStddevVectors(mean, stddev, 1.0f));
    // Intervals from 0: 0 has 2 and 4; 1 and 2 nothing; 3 has 3; 4 has 6; 5 has -8. Gaps are
    // filled in ascending order from the filled left and the (still empty) right neighbour.
    ASSERT_EQ(mean.DLen(), 6u);
    // Interval 1 gets (3 + 0) / 2 = 1.5 and interval 2 then (1.5 + 3) / 2 = 2.25. Filling from the
    // right would swap the two.
    EXPECT_EQ(Samples(mean), (std::vector<float>{3, 1.5f, 2.25f, 3, 6, -8}));
    EXPECT_EQ(Samples(stddev), (std::vector<float>{1, 0.5f, 0.25f, 0, 0, 0}));
    CVisDataVector lower;
    CVisDataVector upper;
    ASSERT_TRUE(collection.CalcMinMaxVectors(lower, upper, 1.0f));
    // The envelopes include 0 here: interval 0 holds 2 and 4 but has the lower bound 0, and
    // interval 5 holds only -8 but has the upper bound 0. In the upper curve the gaps carry the 4
    // on and are not averaged.
    EXPECT_EQ(Samples(lower), (std::vector<float>{0, 0, 0, 0, 0, -8}));
    EXPECT_EQ(Samples(upper), (std::vector<float>{4, 4, 4, 3, 6, 0}));

    float x = 0;
    float y = 0;
    // This is the mean of the item means, not of all points: x is 3.5 for the first polygon and
    // 1.75 for the second, which gives 2.625, while the five points together would give 2.8.
    ASSERT_TRUE(collection.CalcOverallMean(x, y));
    EXPECT_FLOAT_EQ(x, (3.5f + 1.75f) / 2.0f);
    EXPECT_FLOAT_EQ(y, (0.0f + 3.5f) / 2.0f);
    EXPECT_FALSE(CVisDataPolygonCollection().CalcOverallMean(x, y));
}

TEST(VisDataItemCollection, MaximumPolygons) {
    CVisDataPolygonCollection single;
    AddPolygon(single, {{0, 1}, {2, 5}});
    CVisDataPolygon result;
    // A single polygon comes back point for point, although an interval is given.
    ASSERT_TRUE(single.CalcMaximumPolygon(result, 1.0f));
    EXPECT_EQ(PointsOf(result), (std::vector<R>{{0, 1}, {2, 5}}));

    CVisDataPolygonCollection two;
    AddPolygon(two, {{0, 1}, {1.5f, 4}, {4, 0}});
    AddPolygon(two, {{0, 3}, {1.2f, 2}, {1.7f, 1}, {4, 0}});
    ASSERT_TRUE(two.CalcMaximumPolygon(result, 2.0f));
    // Window [0, 2): both contribute; the first has two points (middle), so the point is (1, 4).
    // Window [2, 4): no point lies there.
    EXPECT_EQ(PointsOf(result), (std::vector<R>{{1, 4}}));

    CVisDataVectorCollection vectors;
    CVisDataVector a = MakeVector({1, 5, 2, 0}, 0.0f, 1.0f);
    CVisDataVector b = MakeVector({3, 0, 0, 4}, 0.0f, 1.0f);
    vectors.NewObject(&a);
    vectors.NewObject(&b);
    // The larger interval means are 3 and 2. The outer points take the value of their own
    // interval, and the boundary at 2 takes the 3, not the average 2.5.
    ASSERT_TRUE(vectors.CalcMaximumPolygon(result, 2.0f));
    // Interval means: [0,2) 3 and 1.5, [2,4) 1 and 2.
    EXPECT_EQ(PointsOf(result), (std::vector<R>{{0, 3}, {2, 3}, {4, 2}}));
    EXPECT_FALSE(CVisDataVectorCollection().CalcMaximumPolygon(result, 1.0f));

    // Without an interval the width comes from the first polygon's points: none gives no width.
    CVisDataPolygonCollection hollow;
    hollow.NewObject(nullptr);
    AddPolygon(hollow, {{0, 1}, {2, 5}});
    // The point (9, 9) shows that a failed call does not touch the result.
    result.StartPolygon(1);
    result.AddPoint(9, 9);
    EXPECT_FALSE(hollow.CalcMaximumPolygon(result, 0.0f));
    EXPECT_EQ(PointsOf(result), (std::vector<R>{{9, 9}}));

    // A width below the float spacing at the range (8 at 1e8) ends the windows instead of
    // repeating the first one for ever.
    CVisDataPolygonCollection far;
    AddPolygon(far, {{1e8f, 1}, {1.5e8f, 2}});
    AddPolygon(far, {{1e8f, 3}, {1.5e8f, 4}});
    // In float 1e8 + 1 rounds back to 1e8, so the window end does not move past its start. The
    // call still succeeds, and the old point (9, 9) is gone.
    ASSERT_TRUE(far.CalcMaximumPolygon(result, 1.0f));
    EXPECT_EQ(result.NPoints(), 0u);
}

TEST(VisDataItemCollection, RegressionPositionsComeFromTheWholeRow) {
    // Samples at 1.3 + i * 0.7 (x range 1.3 to 8.3); intervals of 2.5 from 0 hold samples 0-1, 2-4 and 5-8
    // (an interval ends before the sample nearest to its end).
    CVisDataVectorCollection collection;
    float const values[] = {3, -1, 4, 1, -5, 9, 2, -6, 5, 3};
    ASSERT_TRUE(collection.NewObject(nullptr)->CopyCurve(values, 10, 1.3f, 0.7f));
    CVisDataPolygon line;
    ASSERT_TRUE(collection.CalcRegressionPolygon(line, 2.5f));
    // The positions are those of a row over the whole item, not restarted at an interval.
    std::vector<float> row(10);
    // A row started anew at each interval can round differently, and the exact comparisons below
    // would notice.
    DVL::FloatRowIp(row.data(), 10, 1, 1.3f, 0.7f);
    struct Interval {
        unsigned first, count;
    };
    // The interval end 2.5 lies at (2.5 - 1.3) / 0.7 = 1.71 steps, nearest to sample 2, so the
    // first interval stops at sample 1. The ends 5 and 7.5 lead to samples 5 and 9 in the same
    // way. Sample 9 belongs to no interval, since the grid has only three.
    Interval const intervals[] = {{0, 2}, {2, 3}, {5, 4}};
    ASSERT_EQ(collection.CountVector().DLen(), 3u);
    for (unsigned j = 0; j < 3; ++j) {
        Interval const& in = intervals[j];
        float meanX = 0.0f;
        float meanY = 0.0f;
        float const variance = DVL::VectorVarianz(row.data() + in.first, in.count, 1, &meanX);
        float const covariance = DVL::VectorKovarianz(values + in.first, 1, row.data() + in.first, 1, in.count, &meanY);
        // Counts items, not samples: the one curve reaches each interval with several samples but
        // counts once.
        EXPECT_EQ(collection.CountVector()[j], 1) << j;
        // After a regression, work vectors 0 to 3 hold for each interval the mean position, the
        // mean value, the position variance and the covariance.
        EXPECT_EQ(collection.WorkVector(0)[j], meanX) << j;
        EXPECT_EQ(collection.WorkVector(1)[j], meanY) << j;
        EXPECT_EQ(collection.WorkVector(2)[j], variance) << j;
        EXPECT_EQ(collection.WorkVector(3)[j], covariance) << j;
    }
}

TEST(VisDataItemCollection, RegressionLinesAndArrayCollections) {
    CVisDataPolygonCollection collection;
    AddPolygon(collection, {{0.5f, 1}, {1.5f, 3}, {2.5f, 7}, {2.5f, 9}});
    CVisDataPolygon line;
    ASSERT_TRUE(collection.CalcRegressionPolygon(line, 2.0f));
    // [0, 2): slope 2 through (1, 2); [2, 4): x variance 0, the mean value 8; x 2 averages both.
    EXPECT_EQ(PointsOf(line), (std::vector<R>{{0, 0}, {2, 6}, {4, 8}}));

    CVisDataArrayCollection arrays;
    CVisDataVector mean;
    // Array collections refuse these calculations.
    EXPECT_FALSE(arrays.CalcMeanStddevVectors(mean, mean, 1.0f));
    EXPECT_FALSE(arrays.CalcRegressionPolygon(line, 1.0f));
    EXPECT_FALSE(arrays.CalcOverallMean(mean.XRange().first, mean.XRange().second));
    EXPECT_TRUE(arrays.DtIsArray());
    EXPECT_FALSE(CVisDataGridCollection().DtIsArray());
    // The arguments act as interval, value at x 0 and slope: y = 1 + 2x at each interval boundary
    // of the range 0 to 1. No items are needed, so the empty array collection can do it.
    ASSERT_TRUE(arrays.ConstructLinearPolygon(line, 0.5f, 1.0f, 2.0f));
    EXPECT_EQ(PointsOf(line), (std::vector<R>{{0, 1}, {0.5f, 2}, {1, 3}}));
}
