// Straight line segments in vectors and the common sample ranges of two equidistant curves.

#include "Sibrant/VisDataHelper.h"
#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using sibranttest::Samples;

// Checks the static functions of CVisDataHelper on inputs small enough to work out by hand:
// cloning, distances, mirroring, line segments, the common range of two curves and the passage
// between CSig and CVisData classes. Filled gives the line tests a constant background, so samples
// that a call leaves alone stand out from those it writes. The round trips fill a CVisData item,
// transfer it back and then try an empty source, which clears the target for pairs but not for
// curves and curve arrays.
CVisDataVector Filled(unsigned n, float value) {
    CVisDataVector v;
    v.FormatCurve(n, 0.0f, 1.0f);
    for (unsigned i = 0; i < n; ++i)
        v.SetAt(i, value);
    return v;
}

TEST(VisDataHelper, ClonesAndCopiesByKind) {
    CVisDataVector v = Filled(3, 2);
    v.SetName(L"v");
    std::unique_ptr<CVisDataItem> clone(CVisDataHelper::Clone(&v));
    ASSERT_NE(clone, nullptr);
    ASSERT_TRUE(clone->DtIsVector());
    EXPECT_EQ(Samples(static_cast<CVisDataVector&>(*clone)), Samples(v));
    EXPECT_STREQ(clone->Name(), L"v");

    CVisDataPolygon polygon;
    polygon.AddPoint(1, 2);
    std::unique_ptr<CVisDataItem> polygonClone(CVisDataHelper::Clone(&polygon));
    ASSERT_NE(polygonClone, nullptr);
    EXPECT_EQ(static_cast<CVisDataPolygon&>(*polygonClone).NPoints(), 1u);
    CVisDataArray array;
    std::unique_ptr<CVisDataItem> arrayClone(CVisDataHelper::Clone(&array));
    ASSERT_NE(arrayClone, nullptr);
    EXPECT_TRUE(arrayClone->DtIsArray());

    CVisDataIntVector ints;
    EXPECT_EQ(CVisDataHelper::Clone(&ints), nullptr);
    EXPECT_EQ(CVisDataHelper::Clone(nullptr), nullptr);

    CVisDataVector target;
    EXPECT_TRUE(CVisDataHelper::Copy(&target, &v));
    EXPECT_EQ(Samples(target), Samples(v));
    EXPECT_FALSE(CVisDataHelper::Copy(&polygon, &v));
    EXPECT_EQ(polygon.NPoints(), 1u);
    CVisDataIntVector otherInts;
    EXPECT_FALSE(CVisDataHelper::Copy(&otherInts, &ints));
}

// For a polygon, an index pointer asks for the nearest point and null for the nearest place on the
// line. On the line from (0, 0) to (10, 0), the place (5, 3) is 3 away without an index, while (4,
// 3) with one is 5 away from point 0. A polygon without points gives 0, an array gives -1, and
// both leave the index alone.
TEST(VisDataHelper, DistanceFromVectorsAndPolygons) {
    CVisDataVector v = Filled(3, 0);
    // The samples lie at 0, 1 and 2. Past the end the distance counts from the range end and not
    // from the last sample: x 5 gives 5 - 3 = 2 with index 2.
    v.SetXMinMax(0, 3);
    CVisDataPolygon line;
    line.AddPoint(0, 0);
    line.AddPoint(10, 0);
    line.PolygonCompleted(0);
    CVisDataPolygon empty;
    CVisDataArray array;
    struct Case {
        CVisDataItem const* item;
        float x, y;
        bool wantIndex;
        float distance;
        unsigned index;
    };
    Case const cases[] = {
        {&v, 1, 4, false, 4, 99},     {&v, -1, 0, true, 1, 0},      {&v, 5, 0, true, 2, 2},
        {&v, 1.2f, 0, true, 0.2f, 1}, {&line, 5, 3, false, 3, 99},  {&line, 4, 3, true, 5, 0},
        {&line, 12, 0, true, 2, 1},   {&line, -3, 4, false, 5, 99}, {&empty, 1, 1, true, 0, 99},
        {&array, 1, 1, true, -1, 99},
    };
    for (Case const& c : cases) {
        // 99 is no valid index in these items, so finding it afterwards shows that the call wrote
        // none.
        unsigned index = 99;
        EXPECT_NEAR(CVisDataHelper::PointDistance(c.item, c.x, c.y, c.wantIndex ? &index : nullptr), c.distance, 1e-5)
            << c.x << "," << c.y;
        EXPECT_EQ(index, c.index) << c.x << "," << c.y;
    }
}

TEST(VisDataHelper, Mirroring) {
    CVisDataVector v;
    float const samples[] = {1, 2, 3, 4};
    // Four samples from 2 with step 1 cover 2 to 6. MirrorX negates and swaps the range ends and
    // reverses the samples, so the 4 that stood at 5 now starts the vector at -6.
    v.CopyCurve(samples, 4, 2.0f, 1.0f);
    CVisDataHelper::MirrorX(&v);
    EXPECT_EQ(v.XRange(), (CVisDataItem::Range_t{-6, -2}));
    EXPECT_EQ(Samples(v), (std::vector<float>{4, 3, 2, 1}));
    CVisDataHelper::MirrorValues(&v);
    EXPECT_EQ(Samples(v), (std::vector<float>{-4, -3, -2, -1}));
    EXPECT_EQ(v.YRange(), (CVisDataItem::Range_t{-4, -1}));

    CVisDataPolygon p;
    p.AddPoint(1, 5);
    p.AddPoint(3, 7);
    p.PolygonCompleted(0);
    // A polygon keeps its point order when mirrored, so the positions now fall from -1 to -3,
    // while the range is still stored low end first.
    CVisDataHelper::MirrorX(&p);
    ASSERT_EQ(p.NPoints(), 2u);
    EXPECT_EQ(p.Point(0), -1.0f);
    EXPECT_EQ(p.Point(1), -3.0f);
    EXPECT_EQ(p.XRange(), (CVisDataItem::Range_t{-3, -1}));
    CVisDataHelper::MirrorValues(&p);
    EXPECT_EQ(p.Value(0), -5.0f);
    EXPECT_EQ(p.YRange(), (CVisDataItem::Range_t{-7, -5}));

    CVisDataArray a;
    ASSERT_TRUE(a.Prepare(3, 2));
    float const row0[] = {1, 2, 3}, row1[] = {4, 5, 6};
    a.SetVector(0, row0, 3, 10.0f);
    a.SetVector(1, row1, 3, 20.0f);
    CVisDataHelper::MirrorValues(&a);
    // Each row is reversed by itself and keeps its position: {1, 2, 3} becomes {-1, -2, -3} and
    // then {-3, -2, -1}, still at 10.
    CVisDataHelper::MirrorX(&a);
    EXPECT_EQ(std::vector<float>(a.Vector(0), a.Vector(0) + 3), (std::vector<float>{-3, -2, -1}));
    EXPECT_EQ(std::vector<float>(a.Vector(1), a.Vector(1) + 3), (std::vector<float>{-6, -5, -4}));
    EXPECT_EQ(a.Position(0), 10.0f);
    EXPECT_EQ(a.Position(1), 20.0f);
}

// The value range is divided by the number of samples, so the end value is not reached: 2 to 5
// with 0 to 4 rises by 4 / 4 = 1 and stops at 3. Swapping both ends gives the same samples. A line
// on one index writes the mean, (2 + 6) / 2 = 4. What lies past the last sample is dropped without
// changing the slope: 6 to 9 with 0 to 40 keeps its step of 10 and writes 0 and 10.
TEST(VisDataHelper, LineSegmentsByIndex) {
    struct Case {
        unsigned start, end;
        float from, to;
        CVisDataHelper::CalcOption option;
        std::vector<float> expected;
    };
    Case const cases[] = {
        {2, 5, 0, 4, CVisDataHelper::calcReplace, {9, 9, 0, 1, 2, 3, 9, 9}},
        {5, 2, 4, 0, CVisDataHelper::calcReplace, {9, 9, 0, 1, 2, 3, 9, 9}},
        {3, 3, 2, 6, CVisDataHelper::calcReplace, {9, 9, 9, 4, 9, 9, 9, 9}},
        {6, 9, 0, 40, CVisDataHelper::calcReplace, {9, 9, 9, 9, 9, 9, 0, 10}},
        {8, 9, 0, 4, CVisDataHelper::calcReplace, {9, 9, 9, 9, 9, 9, 9, 9}},
        {0, 3, 8, 12, CVisDataHelper::calcMax, {9, 9, 10, 11, 9, 9, 9, 9}},
        {0, 3, 8, 12, CVisDataHelper::calcMin, {8, 9, 9, 9, 9, 9, 9, 9}},
        {4, 4, 20, 0, CVisDataHelper::calcMin, {9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (Case const& c : cases) {
        CVisDataVector v = Filled(8, 9);
        CVisDataHelper::BuildLineSegment(&v, c.start, c.end, c.from, c.to, c.option);
        EXPECT_EQ(Samples(v), c.expected) << c.start << ".." << c.end << " option " << c.option;
    }
}

TEST(VisDataHelper, LineSegmentsByPosition) {
    CVisDataVector v = Filled(10, 0);
    v.SetXMinMax(0, 10);
    CVisDataHelper::BuildLineSegment(&v, 2.0f, 5.0f, 0.0f, 4.0f, CVisDataHelper::calcReplace);
    EXPECT_EQ(Samples(v), (std::vector<float>{0, 0, 0, 1, 2, 3, 0, 0, 0, 0}));
}

// The slope belongs to the whole line, including the part before sample 0. Position -2 has the
// index trunc(-1.5) = -1, so the line from -2 to 3 with values 0 to 5 spans five indices with step
// 1, and sample 0 gets 1, not 0. A line that ends before sample 0 writes nothing, in either
// direction.
TEST(VisDataHelper, LineSegmentsBeginningBeforeTheVector) {
    // Ten samples over 0..10: a position p has the index trunc(p + 0.5); a line from index a to
    // b holds from + (k - a) * (to - from) / (b - a + 1) at sample k.
    struct Case {
        float xStart, xEnd, from, to;
        CVisDataHelper::CalcOption option;
        std::vector<float> expected;
    };
    Case const cases[] = {
        {-2, 3, 0, 5, CVisDataHelper::calcReplace, {1, 2, 3, 4, 9, 9, 9, 9, 9, 9}},
        {3, -2, 5, 0, CVisDataHelper::calcReplace, {1, 2, 3, 4, 9, 9, 9, 9, 9, 9}},
        {-2, 20, 0, 22, CVisDataHelper::calcReplace, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {-2, 3, 0, 25, CVisDataHelper::calcMax, {9, 10, 15, 20, 9, 9, 9, 9, 9, 9}},
        {-2, 0, 0, 3, CVisDataHelper::calcReplace, {1.5f, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        {-5, -2, 0, 4, CVisDataHelper::calcReplace, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        {-2, -5, 0, 4, CVisDataHelper::calcMin, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
    };
    for (Case const& c : cases) {
        CVisDataVector v = Filled(10, 9);
        v.SetXMinMax(0, 10);
        CVisDataHelper::BuildLineSegment(&v, c.xStart, c.xEnd, c.from, c.to, c.option);
        EXPECT_EQ(Samples(v), c.expected) << c.xStart << ".." << c.xEnd;
    }
}

// The result is the number of shared samples; firstA and lastA bound them in a, with lastA one
// past the end, and firstB is where they begin in b. With 100 samples over 0 to 10 and 150 over 5
// to 20 the step is 0.1 in both, so the overlap 5 to 10 holds 50 samples: 50 up to 100 in a, from
// 0 in b.
TEST(VisDataHelper, CommonRangeOfTwoCurves) {
    struct Case {
        std::pair<float, float> a;
        unsigned countA;
        std::pair<float, float> b;
        unsigned countB;
        unsigned result, firstA, lastA, firstB;
    };
    Case const cases[] = {
        {{0, 10}, 100, {5, 20}, 150, 50, 50, 100, 0}, {{5, 20}, 150, {0, 10}, 100, 50, 0, 50, 50},
        {{0, 10}, 100, {2, 4}, 20, 20, 20, 40, 0},    {{0, 10}, 100, {10, 20}, 100, 0, 7, 7, 7},
        {{0, 10}, 100, {12, 20}, 100, 0, 7, 7, 7},
    };
    for (Case const& c : cases) {
        // The outputs start at 7 because ranges that only touch or lie apart must return 0 and
        // write none of them.
        unsigned firstA = 7, lastA = 7, firstB = 7;
        EXPECT_EQ(CVisDataHelper::ResampleBereichFinden(c.a, c.countA, c.b, c.countB, firstA, lastA, firstB), c.result)
            << c.b.first;
        EXPECT_EQ(firstA, c.firstA);
        EXPECT_EQ(lastA, c.lastA);
        EXPECT_EQ(firstB, c.firstB);
    }
}

TEST(VisDataHelper, CurvesRoundTripThroughVectors) {
    CSigCurve curve(4);
    curve.SetName(L"Order 2");
    curve.SetExtName(CString(L"gear"));
    curve.XUnit() = CMeasuringUnit(CString(L"Hz"));
    curve.YUnit() = CMeasuringUnit(CString(L"m/s^2"));
    curve.SetScaleFactor(2.5f);
    // Four samples over 10 to 50 give the step (50 - 10) / 4 = 10; the upper end lies one step
    // past the last sample.
    curve.SetXMinMax(10, 50);
    for (unsigned i = 0; i < 4; ++i)
        curve.SetAt(i, float(i) * 1.5f - 1.0f);

    CVisDataVector v;
    CVisDataHelper::BuildFromSigCurve(curve, &v, true);
    ASSERT_EQ(v.DLen(), 4u);
    EXPECT_EQ(Samples(v), (std::vector<float>{-1.0f, 0.5f, 2.0f, 3.5f}));
    EXPECT_EQ(v.XRange(), (CVisDataItem::Range_t{10, 50}));
    EXPECT_FLOAT_EQ(v.XDelta(), 10.0f);
    EXPECT_EQ(v.YRange(), (CVisDataItem::Range_t{-1.0f, 3.5f}));
    EXPECT_STREQ(v.Name(), L"Order 2");
    EXPECT_EQ(v.ExtName(), CString(L"gear"));
    EXPECT_EQ(v.ScaleFactor(), 2.5f);

    CSigCurve back;
    CVisDataHelper::TransferToSigCurve(&v, &back);
    ASSERT_EQ(back.DLen(), 4u);
    for (unsigned i = 0; i < 4; ++i)
        EXPECT_EQ(back[int(i)], curve[int(i)]);
    EXPECT_EQ(back.XMin(), 10.0f);
    EXPECT_EQ(back.XMax(), 50.0f);
    EXPECT_STREQ(back.Name(), L"Order 2");
    EXPECT_EQ(back.ExtName(), CString(L"gear"));
    EXPECT_EQ(back.XUnit().prefixunit(false), curve.XUnit().prefixunit(false));
    EXPECT_EQ(back.YUnit().prefixunit(false), curve.YUnit().prefixunit(false));
    EXPECT_EQ(back.ScaleFactor(), 2.5f);

    CVisDataVector bare;
    CVisDataHelper::BuildFromSigCurve(curve, &bare, false);
    EXPECT_STREQ(bare.Name(), L"");
    EXPECT_EQ(Samples(bare), Samples(v));

    // An empty vector does not count as a source, so the curve keeps its two samples.
    CSigCurve untouched(2);
    untouched.SetAt(0, 7);
    CVisDataVector empty;
    CVisDataHelper::TransferToSigCurve(&empty, &untouched);
    EXPECT_EQ(untouched.DLen(), 2u);
    EXPECT_EQ(untouched[0], 7.0f);
}

// The flag decides whether name and scale factor come from the curve. Display mode and item id
// belong to the vector and outlive both calls, while the samples are replaced in either case.
TEST(VisDataHelper, ACurveGivesSamplesAndInfoOnlyAndTheVectorKeepsTheRest) {
    CSigCurve curve(3);
    curve.SetName(L"Order 2");
    curve.SetScaleFactor(2.5f);
    curve.SetXMinMax(0, 3);
    for (unsigned i = 0; i < 3; ++i)
        curve.SetAt(i, float(i) + 4.0f);

    CVisDataVector v;
    v.SetName(L"old");
    v.SetScaleFactor(3.0f);
    v.SetDisplayMode(2);
    v.SetColourCode(5);
    v.SetItemId(7);
    CVisDataHelper::BuildFromSigCurve(curve, &v, false);
    EXPECT_EQ(Samples(v), (std::vector<float>{4, 5, 6}));
    EXPECT_STREQ(v.Name(), L"old");
    EXPECT_EQ(v.ScaleFactor(), 3.0f);
    EXPECT_EQ(v.DisplayMode(), 2u);
    EXPECT_EQ(v.ColourCode(), 5);
    EXPECT_EQ(v.ItemId(), 7);

    CVisDataHelper::BuildFromSigCurve(curve, &v, true);
    EXPECT_STREQ(v.Name(), L"Order 2");
    EXPECT_EQ(v.ScaleFactor(), 2.5f);
    EXPECT_EQ(v.DisplayMode(), 2u);
    EXPECT_EQ(v.ItemId(), 7);
}

TEST(VisDataHelper, ExtendedCurvesGiveTheirShownPart) {
    CSigCurveExt curve(6);
    curve.SetXMinMax(0, 6);
    for (unsigned i = 0; i < 6; ++i)
        curve.SetAt(i, float(i));
    // Both limits count as shown, so 2 to 4 gives three of the six samples, and the vector's x
    // range becomes VMin to VMax.
    curve.SetVIMinMax(2, 4);
    CVisDataVector v;
    CVisDataHelper::BuildFromSigCurve(curve, &v, false);
    EXPECT_EQ(Samples(v), (std::vector<float>{2, 3, 4}));
    EXPECT_FLOAT_EQ(v.XRange().first, curve.VMin());
    EXPECT_FLOAT_EQ(v.XRange().second, curve.VMax());

    // After Invalidate nothing is shown, and the vector that held three samples must come back
    // with none.
    curve.Invalidate();
    CVisDataHelper::BuildFromSigCurve(curve, &v, false);
    EXPECT_EQ(v.DLen(), 0u);

    CVisDataHelper::BuildFromSigCurve(CSigCurveExt(6), &v, false);
    CSigCurveExt back;
    CVisDataHelper::TransferToSigCurve(&v, &back);
    EXPECT_EQ(back.DLen(), 6u);
    EXPECT_EQ(back.ILen(), 6);
}

TEST(VisDataHelper, PairsRoundTripThroughPolygons) {
    CSigPairs pairs;
    pairs.SetName(L"Trend");
    for (auto [x, y] : std::vector<std::pair<float, float>>{{1, 5}, {2, -1}, {4, 3}})
        pairs.NeuesPaar(x, y);
    CVisDataPolygon polygon;
    CVisDataHelper::BuildFromSigPairs(pairs, &polygon, true);
    ASSERT_EQ(polygon.NPoints(), 3u);
    EXPECT_STREQ(polygon.Name(), L"Trend");
    EXPECT_EQ(polygon.YRange(), (CVisDataItem::Range_t{-1, 5}));

    CSigPairs back;
    // The pair put in beforehand must go: the transfer replaces the content and does not append to
    // it.
    back.NeuesPaar(9, 9);
    CVisDataHelper::TransferToSigPairs(&polygon, &back);
    ASSERT_EQ(back.NPaare(), 3u);
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(back.Punkt(i), pairs.Punkt(i));
        EXPECT_EQ(back.Wert(i), pairs.Wert(i));
    }
    EXPECT_STREQ(back.Name(), L"Trend");

    // Empty pairs clear the three points left in the polygon, and the empty polygon in turn clears
    // back.
    CVisDataHelper::BuildFromSigPairs(CSigPairs(), &polygon, false);
    EXPECT_EQ(polygon.NPoints(), 0u);
    CVisDataHelper::TransferToSigPairs(&polygon, &back);
    EXPECT_EQ(back.NPaare(), 0u);
}

// Curves of 3 samples over X 0 .. 3; curve i holds i + 1 everywhere and sits at positions[i].
CSigCurveArray MakeCurves(std::vector<float> const& positions) {
    CSigCurveArray curves;
    curves.Name() = CString(L"Run-up");
    curves.SetTUnit(CString(L"s"));
    curves.Expandieren(unsigned(positions.size()));
    curves.AlleKurvenAusstatten(3);
    for (unsigned i = 0; i < positions.size(); ++i) {
        curves.Kurve(i)->SetXMinMax(0, 3);
        curves.Kurve(i)->ResetVMinMax();
        for (unsigned j = 0; j < 3; ++j)
            curves.WertSetzen(int(i), j, float(i + 1));
        // TPos with two arguments sets a position; with one it reads it.
        curves.TPos(i, positions[i]);
    }
    return curves;
}

TEST(VisDataHelper, CurveArraysRoundTripThroughArrays) {
    CSigCurveArray curves = MakeCurves({0.5f, 1.5f, 4.0f});
    CVisDataArray array;
    // Each curve becomes a row, so YLen is the number of curves and XLen their length, and the
    // unit of the curve positions becomes the array's y unit.
    CVisDataHelper::BuildFromSigCurveArray(curves, &array);
    ASSERT_EQ(array.YLen(), 3u);
    ASSERT_EQ(array.XLen(), 3u);
    EXPECT_STREQ(array.Name(), L"Run-up");
    EXPECT_EQ(array.YUnit().prefixunit(false), curves.TUnit().prefixunit(false));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(array.Position(i), curves.TPos(i));
        EXPECT_EQ(array.Vector(i)[1], float(i + 1));
    }

    CSigCurveArray back;
    CVisDataHelper::TransferToSigCurveArray(&array, &back);
    ASSERT_EQ(back.ALen(), 3u);
    EXPECT_EQ(back.Name(), CString(L"Run-up"));
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(back.TPos(i), curves.TPos(i));
        ASSERT_EQ(back.Kurve(i)->DLen(), 3u);
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(back.Wert(int(i), j), float(i + 1));
    }
    EXPECT_EQ(back.Kurve(0)->XMin(), 0.0f);
    EXPECT_EQ(back.Kurve(0)->XMax(), 3.0f);

    CSigCurveArray untouched = MakeCurves({1});
    CVisDataArray empty;
    CVisDataHelper::TransferToSigCurveArray(&empty, &untouched);
    EXPECT_EQ(untouched.ALen(), 1u);
}

// Each curve fills rows until the next position is reached, and the last gets one row. In {0, 1,
// 3} the gap of 2 gives the second curve two rows; in {0, 1, 2.5} the gap of 1.5 gives it one.
// Falling positions, as in {3, 1}, give one row for each curve.
TEST(VisDataHelper, GridsHoldEachCurveUntilTheNext) {
    struct Case {
        std::vector<float> positions;
        std::vector<float> rows;  // the curve value in each row
    };
    Case const cases[] = {
        {{0, 1, 2.5f}, {1, 2, 3}}, {{0, 1, 3}, {1, 2, 2, 3}}, {{0, 2, 3, 4}, {1, 1, 2, 3, 4}}, {{7}, {1}},
        {{3, 1}, {1, 2}},
    };
    for (Case const& c : cases) {
        CVisDataGrid grid;
        CVisDataHelper::BuildFromSigCurveArray(MakeCurves(c.positions), &grid);
        ASSERT_EQ(grid.YLen(), c.rows.size()) << c.positions.size();
        EXPECT_STREQ(grid.Name(), L"Run-up");
        // One sample stands for the row, because MakeCurves fills each curve with a single value.
        for (unsigned r = 0; r < c.rows.size(); ++r)
            EXPECT_EQ(grid.Vector(r)[0], c.rows[r]) << "row " << r;
    }
}

}  // namespace
