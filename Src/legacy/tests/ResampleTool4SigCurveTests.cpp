/*
 * Checks resampling of one curve into another and of a dated curve array into a raster of rows
 * over dates and columns over x. Resample2d fills the tool's own raster, which the helpers read
 * back row by row through PZeile. The cut-out set with Setze2dAusschnitt, x range first and date
 * range second, stays in the tool for later calls, as do the old rows, so several tests reuse a
 * tool on purpose while others take a fresh one.
 */
#include "legacy/ResampleTool4SigCurve.h"

#include "ModelReference.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using antreltest::Curve;
using antreltest::CurveExt;
using antreltest::DatedArray;
using antreltest::Field;
using antreltest::kNaN;
using antreltest::Values;

namespace {

// Each sample is its index plus start, so a result shows which source sample it came from.
std::vector<float> Ramp(unsigned n, float start = 0) {
    std::vector<float> v;
    for (unsigned i = 0; i < n; ++i)
        v.push_back(start + static_cast<float>(i));
    return v;
}

// One constant curve per date, curve k holding k + 1.
std::unique_ptr<CSigCurveArray> Steps(std::vector<float> const& dates, unsigned points = 4) {
    std::vector<std::vector<float>> values;
    for (size_t k = 0; k < dates.size(); ++k)
        values.emplace_back(points, static_cast<float>(k + 1));
    return DatedArray(dates, values);
}

// Rows are appended one after another: with 16 columns, row 2 column 3 is at 2 * 16 + 3 = 35. Rows
// and columns must not exceed the size last rasterised.
std::vector<float> Raster(CResampleTool4SigCurve& tool, unsigned columns, unsigned rows) {
    std::vector<float> out;
    for (unsigned j = 0; j < rows; ++j)
        out.insert(out.end(), tool.PZeile(j), tool.PZeile(j) + columns);
    return out;
}

std::vector<float> FirstColumn(CResampleTool4SigCurve& tool, unsigned rows) {
    std::vector<float> out;
    for (unsigned j = 0; j < rows; ++j)
        out.push_back(tool.PZeile(j)[0]);
    return out;
}

}  // namespace

TEST(ResampleTool4SigCurve, EqualCountsAreCopiedAndAWindowIsTheSource) {
    CResampleTool4SigCurve tool;
    CSigCurve src = Curve(Ramp(100), 0, 100);
    CSigCurve dst = Curve(std::vector<float>(100, -1), 5, 6);
    tool.Resample1d(&src, &dst, 5);
    EXPECT_EQ(Values(dst), Ramp(100));
    EXPECT_EQ(dst.XMin(), 5.0f) << "the x axis stays";
    CSigCurveExt windowed = CurveExt(Ramp(100), 0, 100);
    // The window includes both ends: 10 to 59 is 50 samples, as many as the target has, so they
    // are copied without interpolation.
    windowed.SetVIMinMax(10, 59);
    CSigCurve fifty = Curve(std::vector<float>(50, -1), 0, 1);
    tool.Resample1d(&windowed, &fifty, 0);
    EXPECT_EQ(Values(fifty), Ramp(50, 10));
}

TEST(ResampleTool4SigCurve, Resample1dRefusesWhatItCannotRead) {
    CResampleTool4SigCurve tool;
    CSigCurve dst = Curve({7, 7}, 0, 2);
    CSigCurve empty;
    CSigCurve withNaN = Curve({1, kNaN}, 0, 2);
    CSigCurveExt noWindow = CurveExt({1, 2}, 0, 2);
    noWindow.Invalidate();
    // Null, no samples, a NaN sample and an invalidated window: after each of them the target must
    // still hold its 7s.
    for (CSigCurve const* src : std::vector<CSigCurve const*>{nullptr, &empty, &withNaN, &noWindow}) {
        tool.Resample1d(src, &dst, 5);
        EXPECT_EQ(Values(dst), (std::vector<float>{7, 7}));
    }
    CSigCurve src = Curve({1, 2}, 0, 2);
    // Now the source is good and the target is empty or null; neither call may write or resize
    // anything.
    tool.Resample1d(&src, &empty, 5);
    tool.Resample1d(&src, nullptr, 5);
    EXPECT_EQ(empty.DLen(), 0u);
}

// Dates 0 to 3 into 3 rows: the last row takes the curves dated 2 and 3; into 4 rows one each.
TEST(ResampleTool4SigCurve, SlicesCollectTheirCurves) {
    struct Case {
        unsigned rows;
        std::vector<float> firstColumn;
    };
    // In the case of 3 rows each spans one day. The last one takes the values 3 and 4 and shows 4,
    // not their mean of 3.5.
    for (Case const& c : {Case{3, {1, 2, 4}}, Case{4, {1, 2, 3, 4}}}) {
        SCOPED_TRACE(c.rows);
        auto array = Steps({0, 1, 2, 3});
        CResampleTool4SigCurve tool;
        ASSERT_TRUE(tool.Resample2d(array.get(), 4, c.rows));
        EXPECT_EQ(FirstColumn(tool, c.rows), c.firstColumn);
    }
}

TEST(ResampleTool4SigCurve, RasterAsTheModel) {
    std::vector<float> dates = Field("raster.dates");
    std::vector<std::vector<float>> values;
    for (size_t k = 0; k < dates.size(); ++k)
        values.push_back(Field("raster.c" + std::to_string(k)));
    auto array = DatedArray(dates, values);
    CResampleTool4SigCurve tool;
    ASSERT_TRUE(tool.Resample2d(array.get(), 16, 8));
    std::vector<float> expected = Field("raster.whole");
    std::vector<float> got = Raster(tool, 16, 8);
    // The sizes must agree before the loop indexes both vectors.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-6f) << "row " << i / 16 << " column " << i % 16;

    std::vector<float> cut = Field("raster.cut");
    ASSERT_EQ(cut.size(), 4u);
    tool.Setze2dAusschnitt(true, cut[0], cut[1], cut[2], cut[3]);
    expected = Field("raster.cutgrid");
    // The field has five rows, so its size gives the column count. If it did not divide evenly,
    // the size check below would fail.
    unsigned columns = static_cast<unsigned>(expected.size() / 5);
    ASSERT_TRUE(tool.Resample2d(array.get(), columns, 5));
    got = Raster(tool, columns, 5);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-6f) << "row " << i / columns << " column " << i % columns;
}

TEST(ResampleTool4SigCurve, CutOutOfOneXValueGivesOneColumn) {
    auto array = DatedArray({0, 1, 2}, {Ramp(8), Ramp(8, 10), Ramp(8, 20)});
    CResampleTool4SigCurve tool;
    tool.Setze2dAusschnitt(true, 5, 5, 0, 2);
    ASSERT_TRUE(tool.Resample2d(array.get(), 1, 2));
    // Eight samples over 0 to 8 put x = 5 on sample 5. Row 0 takes the curve dated 0 and gives 5;
    // row 1 takes those dated 1 and 2 and gives 20 + 5 = 25.
    EXPECT_EQ(FirstColumn(tool, 2), (std::vector<float>{5, 25}));
}

// No curve in any slice: no row is written, every row becomes a copy of row 0 as it stood.
TEST(ResampleTool4SigCurve, NoCurveInAnySliceCopiesRowZero) {
    auto array = Steps({0, 1, 2, 3}, 2);
    CResampleTool4SigCurve tool;
    // This first raster gives row 0 known contents; the second call has the same size and finds no
    // curve between dates 10 and 20.
    ASSERT_TRUE(tool.Resample2d(array.get(), 2, 4));
    std::vector<float> before = Raster(tool, 2, 1);
    tool.Setze2dAusschnitt(true, 0, 2, 10, 20);
    ASSERT_TRUE(tool.Resample2d(array.get(), 2, 4));
    std::vector<float> expected;
    for (int j = 0; j < 4; ++j)
        expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(Raster(tool, 2, 4), expected);
}

// A cut-out that starts before its first curve: the rows before the first row that takes a curve
// are copies of it, whatever an earlier raster of the same tool left in them.
TEST(ResampleTool4SigCurve, RowsBeforeTheFirstCurveCopyItsRow) {
    struct Case {
        float dateFrom, dateTo;
        unsigned rows;
        std::vector<float> column;
    };
    // Dates -1 to 3 in 8 rows make slices of half a day. Rows 0 and 1 lie before date 0 and copy
    // row 2, which holds 1. Row 3 covers 0.5 to 1, takes no curve and gets 1.5, halfway between
    // its neighbours; row 5 gets 2.5 the same way.
    Case const cases[] = {
        {0, 3, 4, {1, 2, 3, 4}},     {-1, 3, 4, {1, 1, 2, 4}},
        {-2, 3, 5, {1, 1, 1, 2, 4}}, {-1, 3, 8, {1, 1, 1, 1.5f, 2, 2.5f, 3, 4}},
        {-4, 1, 5, {1, 1, 1, 1, 1}},
    };
    // Values from 50 to 80 occur in no expected column, so a row left over from this raster would
    // stand out.
    auto earlier = DatedArray({0, 1, 2, 3}, {{50, 50, 50, 50}, {60, 60, 60, 60}, {70, 70, 70, 70}, {80, 80, 80, 80}});
    auto array = Steps({0, 1, 2, 3});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.dateFrom);
        CResampleTool4SigCurve tool;
        // Eight rows are as many as the largest case has, so each row checked below has held old
        // values.
        ASSERT_TRUE(tool.Resample2d(earlier.get(), 2, 8));
        tool.Setze2dAusschnitt(true, 0, 3, c.dateFrom, c.dateTo);
        ASSERT_TRUE(tool.Resample2d(array.get(), 2, c.rows));
        std::vector<float> expected;
        for (float v : c.column)
            expected.insert(expected.end(), {v, v});
        EXPECT_EQ(Raster(tool, 2, c.rows), expected);
        // A tool without an earlier raster must give the same result, so the outcome does not
        // depend on history.
        CResampleTool4SigCurve fresh;
        fresh.Setze2dAusschnitt(true, 0, 3, c.dateFrom, c.dateTo);
        ASSERT_TRUE(fresh.Resample2d(array.get(), 2, c.rows));
        EXPECT_EQ(Raster(fresh, 2, c.rows), expected);
    }
}

TEST(ResampleTool4SigCurve, Resample2dRefusals) {
    CResampleTool4SigCurve tool;
    auto array = Steps({0, 1, 2, 3});
    EXPECT_FALSE(tool.Resample2d(array.get(), 4, 0));
    EXPECT_FALSE(tool.Resample2d(array.get(), 0, 4));
    // 4096 * 2048 is 8388608 cells.
    EXPECT_FALSE(tool.Resample2d(array.get(), 1u << 12, 1u << 11)) << "too many cells";
    EXPECT_FALSE(tool.Resample2d(nullptr, 4, 4));
    auto single = Steps({0});
    EXPECT_FALSE(tool.Resample2d(single.get(), 4, 4));
    // Three curves but a date range of zero length, which cannot be divided into rows.
    auto oneDate = Steps({1, 1, 1});
    EXPECT_FALSE(tool.Resample2d(oneDate.get(), 4, 4));
    // Set only now, because the cut-out stays in the tool; the refusals above must come from their
    // own arguments.
    tool.Setze2dAusschnitt(true, 3, 1, 0, 3);
    EXPECT_FALSE(tool.Resample2d(array.get(), 4, 4)) << "x cut-out from above its end";
    // Comparisons with NaN are false, so a test for from greater than to would not catch this one.
    tool.Setze2dAusschnitt(true, kNaN, 1, 0, 3);
    EXPECT_FALSE(tool.Resample2d(array.get(), 4, 4));
}

// Curves of another length, empty curves, NaN samples or dates: false, nothing read past a
// curve.
TEST(ResampleTool4SigCurve, RefusesArraysThatCannotBeRasterised) {
    // In turn: a shorter curve, an empty curve, a NaN sample and a NaN date, each in the middle of
    // three so that the first curve looks fine.
    std::vector<std::unique_ptr<CSigCurveArray>> bad;
    bad.push_back(DatedArray({0, 1, 2}, {Ramp(8), Ramp(4), Ramp(8)}));
    bad.push_back(DatedArray({0, 1, 2}, {Ramp(8), {}, Ramp(8)}));
    bad.push_back(DatedArray({0, 1, 2}, {Ramp(8), {1, kNaN, 1, 1, 1, 1, 1, 1}, Ramp(8)}));
    bad.push_back(DatedArray({0, kNaN, 2}, {Ramp(8), Ramp(8), Ramp(8)}));
    // Extended to four places while only three curves were set, with a date range that reaches
    // over the empty one.
    auto hollow = Steps({0, 1, 2});
    hollow->Expandieren(4);
    hollow->TBereich(0, 3, 0);
    for (size_t k = 0; k < bad.size(); ++k) {
        // A new tool each time, so no raster or cut-out from the previous array can affect the
        // answer.
        CResampleTool4SigCurve tool;
        EXPECT_FALSE(tool.Resample2d(bad[k].get(), 8, 3)) << k;
    }
    CResampleTool4SigCurve tool;
    EXPECT_FALSE(tool.Resample2d(hollow.get(), 4, 3)) << "a missing curve";
}
