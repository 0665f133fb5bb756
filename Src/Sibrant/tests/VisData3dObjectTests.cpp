// Vector arrays and grids: preparing, ordering, look-up by position and index, columns, transpose.

#include "Sibrant/VisData3dObject.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace sibranttest;

namespace {

using R = std::pair<float, float>;

// Rows of three values at positions 3000, 1000, 2000, completed.
CVisDataArray ThreeRows() {
    CVisDataArray array;
    EXPECT_TRUE(array.AddVector(MakeVector({3, 30, 300}, 0.0f, 10.0f), 3000.0f));
    EXPECT_TRUE(array.AddVector(MakeVector({1, 10, 100}, 0.0f, 10.0f), 1000.0f));
    EXPECT_TRUE(array.AddVector(MakeVector({2, 20, -200}, 0.0f, 10.0f), 2000.0f));
    array.ArrayCompleted();
    return array;
}

}  // namespace

TEST(VisDataArray, PrepareAndAdd) {
    CVisDataArray array;
    EXPECT_FALSE(array.Prepare(0, 2));
    ASSERT_TRUE(array.Prepare(4, 2));
    // The X step shows in the positions of columns.
    array.SetXFirst(false);
    EXPECT_EQ(array.Position(1), 0.25f);
    array.SetXFirst(true);
    EXPECT_EQ(array.ALen(), 2u);
    EXPECT_GE(array.RawCapacity(), 10u);
    for (unsigned i = 0; i < 10; ++i)
        EXPECT_EQ(array.FData()[i], 0.0f);
    EXPECT_TRUE(array.IsValid());

    float const row[] = {1, 2, 3, 4};
    EXPECT_TRUE(array.SetVector(1, row, 4, 7.0f));
    EXPECT_FALSE(array.SetVector(2, row, 4, 7.0f));
    EXPECT_FALSE(array.SetVector(0, row, 3, 7.0f));
    EXPECT_EQ(array.Position(1), 7.0f);
    EXPECT_EQ(array.Vector(1)[3], 4.0f);

    EXPECT_FALSE(array.AddVector(MakeVector({1, 2, 3}), 1.0f));
    EXPECT_EQ(array.ALen(), 2u);
    EXPECT_TRUE(array.AddVector(MakeVector({5, 6, 7, 8}), 9.0f));
    EXPECT_EQ(array.ALen(), 3u);
    EXPECT_EQ(array.Vector(1)[3], 4.0f);
    EXPECT_EQ(array.Vector(2)[0], 5.0f);
    EXPECT_FALSE(CVisDataArray().AddVector(CVisDataVector(), 1.0f));
}

TEST(VisDataArray, CompletionSortsRowsAndLooksUp) {
    CVisDataArray array = ThreeRows();
    EXPECT_EQ(array.Position(0), 1000.0f);
    EXPECT_EQ(array.Position(2), 3000.0f);
    EXPECT_EQ(array.Vector(0)[2], 100.0f);
    EXPECT_EQ(array.YRange(), (R{1000, 3000}));
    EXPECT_EQ(array.ZRange(), (R{-200, 300}));
    EXPECT_EQ(array.XRange(), (R{0, 30}));

    unsigned index = 99;
    EXPECT_TRUE(array.GetYIndex(1500.0f, index));
    EXPECT_EQ(index, 0u);
    EXPECT_TRUE(array.GetYIndex(3000.0f, index));
    EXPECT_EQ(index, 2u);
    EXPECT_FALSE(array.GetYIndex(999.0f, index));

    float value = 0.0f;
    EXPECT_TRUE(array.GetValueAt(30.0f, 2000.0f, value));
    EXPECT_EQ(value, -200.0f);
    EXPECT_TRUE(array.GetValueAt(9.0f, 2999.0f, value));
    EXPECT_EQ(value, 20.0f);
    EXPECT_FALSE(array.GetValueAt(31.0f, 2000.0f, value));
    EXPECT_TRUE(array.SetValueAt(0.0f, 3000.0f, 9.0f));
    EXPECT_EQ(array.Vector(2)[0], 9.0f);
    EXPECT_TRUE(array.GetValueAtIdx(2, 1, value));
    EXPECT_EQ(value, -200.0f);
    EXPECT_FALSE(array.GetValueAtIdx(3, 0, value));
    EXPECT_FALSE(array.SetValueAtIdx(0, 3, 1.0f));
}

// A row whose position is no number sorts behind all others.
TEST(VisDataArray, RowsWhosePositionIsNoNumberSortLast) {
    CVisDataArray array;
    for (float position : {3000.0f, std::numeric_limits<float>::quiet_NaN(), 1000.0f, 2000.0f})
        ASSERT_TRUE(array.AddVector(MakeVector({position, 0, 0}, 0.0f, 10.0f), position));
    array.ArrayCompleted();
    EXPECT_EQ(array.Position(0), 1000.0f);
    EXPECT_EQ(array.Position(1), 2000.0f);
    EXPECT_EQ(array.Position(2), 3000.0f);
    EXPECT_EQ(array.Vector(2)[0], 3000.0f) << "the values travel with their position";
    EXPECT_TRUE(std::isnan(array.Position(3)));
}

TEST(VisDataArray, VectorsRowsColumnsAndPeakHold) {
    CVisDataArray array = ThreeRows();
    array.SetName(L"Spektren");
    array.ZUnit().power(2);

    CVisDataVector row;
    array.GetVector(1, row, true);
    EXPECT_EQ(Samples(row), (std::vector<float>{2, 20, -200}));
    EXPECT_EQ(row.XRange(), (R{0, 30}));
    EXPECT_EQ(row.YRange(), (R{-200, 20}));
    EXPECT_EQ(std::wstring(row.Name()), L"Spektren");
    EXPECT_EQ(row.YUnit().power(), 2);
    CVisDataVector untouched = MakeVector({1});
    array.GetVector(3, untouched, false);
    EXPECT_EQ(Samples(untouched), (std::vector<float>{1}));

    CVisDataVector peak = MakeVector({0, 25, 0});
    for (unsigned i = 0; i < array.ALen(); ++i)
        array.MaxVector(i, peak);
    EXPECT_EQ(Samples(peak), (std::vector<float>{3, 30, 300}));

    // Columns: each vector runs across the rows.
    array.SetXFirst(false);
    EXPECT_EQ(array.VXAxis(), CVisDataItem::daY);
    EXPECT_EQ(array.VXLen(), 3u);
    CVisDataVector column;
    array.GetVector(2, column, true);
    EXPECT_EQ(Samples(column), (std::vector<float>{100, -200, 300}));
    EXPECT_EQ(column.XRange(), (R{1000, 3000}));
    unsigned index = 0;
    EXPECT_TRUE(array.GetYIndex(15.0f, index));
    EXPECT_EQ(index, 1u);
    float value = 0.0f;
    EXPECT_TRUE(array.GetValueAt(2500.0f, 25.0f, value));
    EXPECT_EQ(value, -200.0f);
    EXPECT_TRUE(array.GetValueAtIdx(0, 2, value));
    EXPECT_EQ(value, 100.0f);
    EXPECT_TRUE(array.IsInside(2500.0f, 25.0f));
    EXPECT_FALSE(array.IsInside(25.0f, 2500.0f));
}

TEST(VisDataGrid, PrepareLookUpAndShift) {
    CVisDataGrid grid;
    grid.SetYRange(0.0f, 10.0f);
    ASSERT_TRUE(grid.Prepare(2, 5));
    EXPECT_EQ(grid.YDelta(), 2.0f);
    EXPECT_EQ(grid.XDelta(), 0.5f);
    unsigned index = 0;
    EXPECT_TRUE(grid.GetYIndex(4.9f, index));
    EXPECT_EQ(index, 2u);
    EXPECT_TRUE(grid.GetYIndex(10.0f, index));
    EXPECT_EQ(index, 4u);
    EXPECT_FALSE(grid.GetYIndex(10.5f, index));
    EXPECT_EQ(grid.Position(3), 6.0f);

    EXPECT_TRUE(grid.SetValueAt(1.0f, 4.0f, 7.0f));
    float value = 0.0f;
    EXPECT_TRUE(grid.GetValueAtIdx(1, 2, value));
    EXPECT_EQ(value, 7.0f);
    EXPECT_TRUE(grid.GetValueAt(1.0f, 5.0f, value));
    EXPECT_EQ(value, 7.0f);

    float const rows[] = {1, 2, 3, 4, 5, 6};
    EXPECT_TRUE(grid.SetGridData(rows, 0, 3));
    EXPECT_EQ(grid.YLen(), 5u);
    ASSERT_TRUE(grid.SetGridData(rows, 2, 3));
    EXPECT_EQ(grid.ZRange(), (R{1, 6}));
    grid.ShiftY(1);
    EXPECT_EQ(std::vector<float>(grid.FData(), grid.FData() + 6), (std::vector<float>{1, 2, 1, 2, 3, 4}));
    grid.ShiftY(3);
    EXPECT_EQ(grid.Vector(2)[0], 3.0f);

    float const part[] = {9, 9, 9};
    EXPECT_FALSE(grid.SetVector(0, part, 3));
    EXPECT_TRUE(grid.SetVector(2, part, 1));
    EXPECT_EQ(grid.Vector(2)[1], 4.0f);
}

TEST(VisDataGrid, TransposeExchangesAxes) {
    CVisDataGrid grid;
    float const rows[] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(grid.SetGridData(rows, 2, 3));
    grid.SetXRange(0.0f, 4.0f);
    grid.SetYRange(100.0f, 130.0f);
    grid.XUnit().power(3);
    grid.Transpose();
    EXPECT_EQ(grid.XLen(), 3u);
    EXPECT_EQ(grid.YLen(), 2u);
    EXPECT_EQ(std::vector<float>(grid.FData(), grid.FData() + 6), (std::vector<float>{1, 3, 5, 2, 4, 6}));
    EXPECT_EQ(grid.XRange(), (R{100, 130}));
    EXPECT_EQ(grid.YRange(), (R{0, 4}));
    EXPECT_EQ(grid.XDelta(), 10.0f);
    EXPECT_EQ(grid.YDelta(), 2.0f);
    EXPECT_EQ(grid.YUnit().power(), 3);
    EXPECT_EQ(grid.XUnit().power(), 1);

    CVisDataVector column;
    grid.SetXFirst(false);
    grid.GetVector(1, column, true);
    EXPECT_EQ(Samples(column), (std::vector<float>{3, 4}));
    EXPECT_EQ(column.XRange(), (R{0, 4}));

    CVisDataGrid fromVector;
    CVisDataVector vector = MakeVector({1, 2, 3, 4}, 10.0f, 5.0f);
    vector.SetScaleFactor(2.0f);
    ASSERT_TRUE(fromVector.Prepare(vector, 3));
    EXPECT_EQ(fromVector.XRange(), (R{10, 30}));
    EXPECT_EQ(fromVector.XDelta(), 5.0f);
    EXPECT_EQ(fromVector.ScaleFactor(), 2.0f);
    EXPECT_TRUE(fromVector.SetVector(0, vector));
    EXPECT_EQ(fromVector.DLen(), 12u);
}

TEST(VisData3dObject, DegenerateRangesAndSizesFailSafely) {
    // A zero-width X range reads the first column instead of dividing by zero.
    CVisDataGrid grid;
    float const rows[] = {1, 2, 3, 4};
    ASSERT_TRUE(grid.SetGridData(rows, 2, 2));
    grid.SetXRange(5.0f, 5.0f);
    grid.SetYRange(0.0f, 2.0f);
    float value = 0.0f;
    EXPECT_TRUE(grid.GetValueAt(5.0f, 1.5f, value));
    EXPECT_EQ(value, 3.0f);

    // Sizes beyond 32 bits of floats are refused before any allocation.
    CVisDataArray array;
    EXPECT_FALSE(array.Prepare(0x80000000u, 3));
    EXPECT_EQ(array.XLen(), 0u);
    EXPECT_EQ(array.YLen(), 0u);
    EXPECT_FALSE(grid.Prepare(0x10000u, 0x10000u));
    EXPECT_EQ(grid.DLen(), 0u);
}
