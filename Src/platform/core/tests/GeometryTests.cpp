// Comparisons of the point, size and rectangle classes, among themselves and with their base
// structures in either order.
#include "platform/core/Geometry.h"

#include <gtest/gtest.h>

namespace {

TEST(Geometry, EqualityHoldsForTheClassesAndTheirBaseStructuresInEitherOrder) {
    const CPoint point(3, -4);
    const CSize size(7, 9);
    const CRect rect(1, 2, 30, 40);
    // The plain structures hold the same values as the class objects, so each mixed comparison
    // below must come out equal. With the plain one on the left, the left operand has no members
    // to supply the operator.
    const POINT plainPoint{3, -4};
    const SIZE plainSize{7, 9};
    const RECT plainRect{1, 2, 30, 40};

    EXPECT_TRUE(point == CPoint(3, -4));
    EXPECT_FALSE(point != CPoint(3, -4));
    EXPECT_TRUE(point == plainPoint);
    EXPECT_TRUE(plainPoint == point);
    EXPECT_TRUE(size == CSize(7, 9));
    EXPECT_FALSE(size != CSize(7, 9));
    EXPECT_TRUE(size == plainSize);
    EXPECT_TRUE(plainSize == size);
    EXPECT_TRUE(rect == CRect(1, 2, 30, 40));
    EXPECT_FALSE(rect != CRect(1, 2, 30, 40));
    EXPECT_TRUE(rect == plainRect);
    EXPECT_TRUE(plainRect == rect);
}

TEST(Geometry, EachCoordinateTakesPartInTheComparison) {
    const CPoint point(3, -4);
    // Each candidate differs from the point in one coordinate: (4, -4) in x, (3, 4) in y. A
    // comparison that skipped a field would call one of them equal.
    for (const CPoint& other : {CPoint(4, -4), CPoint(3, 4)}) {
        EXPECT_TRUE(point != other);
        EXPECT_FALSE(point == other);
    }
    const CSize size(7, 9);
    for (const CSize& other : {CSize(8, 9), CSize(7, 8)}) {
        EXPECT_TRUE(size != other);
        EXPECT_FALSE(size == other);
    }
    const CRect rect(1, 2, 30, 40);
    // One candidate per edge: left 0, top 3, right 31, bottom 41.
    for (const CRect& other : {CRect(0, 2, 30, 40), CRect(1, 3, 30, 40), CRect(1, 2, 31, 40), CRect(1, 2, 30, 41)}) {
        EXPECT_TRUE(rect != other);
        EXPECT_FALSE(rect == other);
    }
}

}  // namespace
