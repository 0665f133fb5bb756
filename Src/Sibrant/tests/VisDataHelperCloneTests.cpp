// Cloning and copying visualisation items by kind.

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataHelper.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "SibrantTestSupport.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <vector>

using namespace sibranttest;

namespace {

// Builds one small item of each kind and checks how CVisDataHelper::Clone and Copy choose their
// work by the kind of the CVisDataItem they get. Clone hands back a new item that the caller owns,
// or null for an integer vector or a null source. Copy assigns into an existing item and tells by
// its bool whether it did. Cells flattens grids and arrays so that two of them compare in one
// line.
CVisDataPolygon MakePolygon() {
    CVisDataPolygon polygon;
    polygon.StartPolygon(3);
    polygon.AddPoint(1.0f, 4.0f);
    polygon.AddPoint(2.0f, -1.0f);
    polygon.AddPoint(5.0f, 2.0f);
    polygon.PolygonCompleted(1);
    return polygon;
}

// The values run up from base, so grids of base 0 and 10 differ in each cell and a Copy that did
// nothing would show.
CVisDataGrid MakeGrid(float base) {
    CVisDataGrid grid;
    float const values[] = {base, base + 1, base + 2, base + 3, base + 4, base + 5};
    EXPECT_TRUE(grid.SetGridData(values, 3, 2));
    return grid;
}

// Prepare fixes the size before the rows are set. Base 1 gives {1, 2} at position 10 and {3, 4} at
// position 20; the positions do not depend on base.
CVisDataArray MakeArray(float base) {
    CVisDataArray array;
    EXPECT_TRUE(array.Prepare(2, 2));
    float const row0[] = {base, base + 1};
    float const row1[] = {base + 2, base + 3};
    EXPECT_TRUE(array.SetVector(0, row0, 2, 10.0f));
    EXPECT_TRUE(array.SetVector(1, row1, 2, 20.0f));
    array.ArrayCompleted();
    return array;
}

// Reads YLen rows of XLen values, so the result carries the order of the cells but not their
// shape.
std::vector<float> Cells(CVisData3dObject const& item) {
    std::vector<float> out;
    for (unsigned i = 0; i < item.YLen(); ++i)
        for (unsigned j = 0; j < item.XLen(); ++j)
            out.push_back(item.Vector(i)[j]);
    return out;
}

}  // namespace

TEST(VisDataHelper, CloneBuildsAnIndependentItemOfTheSameKind) {
    CVisDataVector vector = MakeVector({3.0f, -2.0f, 7.0f}, 5.0f, 0.5f);
    vector.SetName(L"Order 2");
    vector.YUnit() = CMeasuringUnit(CMeasuringUnit::muVolt);
    std::unique_ptr<CVisDataItem> clone(CVisDataHelper::Clone(&vector));
    ASSERT_NE(clone, nullptr);
    auto* copy = dynamic_cast<CVisDataVector*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Samples(*copy), Samples(vector));
    EXPECT_EQ(copy->XDelta(), 0.5f);
    EXPECT_EQ(std::wstring(copy->Name()), L"Order 2");
    EXPECT_TRUE(copy->YUnit() == vector.YUnit());
    // The sample buffers must differ, or the write to the original below would reach the clone as
    // well.
    EXPECT_NE(copy->FData(), vector.FData());
    vector.SetAt(0, 99.0f);
    EXPECT_EQ((*copy)[0], 3.0f);

    CVisDataPolygon polygon = MakePolygon();
    // The reset deletes the vector clone, so copy dangles from here on; each later clone likewise
    // lives only until the next reset.
    clone.reset(CVisDataHelper::Clone(&polygon));
    auto* polygonCopy = dynamic_cast<CVisDataPolygon*>(clone.get());
    ASSERT_NE(polygonCopy, nullptr);
    EXPECT_EQ(PointsOf(*polygonCopy), PointsOf(polygon));

    CVisDataGrid grid = MakeGrid(1.0f);
    clone.reset(CVisDataHelper::Clone(&grid));
    auto* gridCopy = dynamic_cast<CVisDataGrid*>(clone.get());
    ASSERT_NE(gridCopy, nullptr);
    EXPECT_EQ(Cells(*gridCopy), Cells(grid));

    CVisDataArray array = MakeArray(1.0f);
    clone.reset(CVisDataHelper::Clone(&array));
    auto* arrayCopy = dynamic_cast<CVisDataArray*>(clone.get());
    ASSERT_NE(arrayCopy, nullptr);
    EXPECT_EQ(Cells(*arrayCopy), Cells(array));
    EXPECT_EQ(arrayCopy->Position(1), 20.0f);
}

TEST(VisDataHelper, IntegerVectorsAndMissingItemsAreNotCloned) {
    CVisDataIntVector integers;
    EXPECT_EQ(CVisDataHelper::Clone(&integers), nullptr);
    EXPECT_EQ(CVisDataHelper::Clone(nullptr), nullptr);
}

// The target starts with one sample and the source has two, so Copy has to change the length as
// well as the values, step and range.
TEST(VisDataHelper, CopyAssignsOnlyBetweenItemsOfOneKind) {
    CVisDataVector target = MakeVector({1.0f});
    CVisDataVector const source = MakeVector({4.0f, 5.0f}, 2.0f, 3.0f);
    ASSERT_TRUE(CVisDataHelper::Copy(&target, &source));
    EXPECT_EQ(Samples(target), Samples(source));
    EXPECT_EQ(target.XDelta(), 3.0f);
    EXPECT_EQ(target.XRange(), source.XRange());

    CVisDataGrid grid = MakeGrid(0.0f);
    CVisDataGrid const otherGrid = MakeGrid(10.0f);
    ASSERT_TRUE(CVisDataHelper::Copy(&grid, &otherGrid));
    EXPECT_EQ(Cells(grid), Cells(otherGrid));

    CVisDataArray array = MakeArray(0.0f);
    CVisDataArray const otherArray = MakeArray(-5.0f);
    ASSERT_TRUE(CVisDataHelper::Copy(&array, &otherArray));
    EXPECT_EQ(Cells(array), Cells(otherArray));

    CVisDataPolygon polygon;
    CVisDataPolygon const otherPolygon = MakePolygon();
    ASSERT_TRUE(CVisDataHelper::Copy(&polygon, &otherPolygon));
    EXPECT_EQ(PointsOf(polygon), PointsOf(otherPolygon));

    // Other kinds, mixed kinds and missing items leave the target alone.
    CVisDataVector const before = target;
    // The polygon holds three points by now, so the refusal comes from its kind and not from an
    // empty source.
    EXPECT_FALSE(CVisDataHelper::Copy(&target, &polygon));
    EXPECT_FALSE(CVisDataHelper::Copy(&target, &grid));
    EXPECT_EQ(Samples(target), Samples(before));
    CVisDataIntVector integers, otherIntegers;
    EXPECT_FALSE(CVisDataHelper::Copy(&integers, &otherIntegers));
    EXPECT_FALSE(CVisDataHelper::Copy(&target, nullptr));
    EXPECT_FALSE(CVisDataHelper::Copy(nullptr, &source));
}
