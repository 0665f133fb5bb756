// Straight line segments in vectors and the common sample ranges of two equidistant curves.

#include "Sibrant/VisDataHelper.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<float> Samples(CVisDataVector const& v)
{
    return std::vector<float>(v.FData(), v.FData() + v.DLen());
}

CVisDataVector Filled(unsigned n, float value)
{
    CVisDataVector v;
    v.FormatCurve(n, 0.0f, 1.0f);
    for (unsigned i = 0; i < n; ++i)
        v.SetAt(i, value);
    return v;
}

TEST(VisDataHelper, LineSegmentsByIndex)
{
    struct Case
    {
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
    for (Case const& c : cases)
    {
        CVisDataVector v = Filled(8, 9);
        CVisDataHelper::BuildLineSegment(&v, c.start, c.end, c.from, c.to, c.option);
        EXPECT_EQ(Samples(v), c.expected) << c.start << ".." << c.end << " option " << c.option;
    }
}

TEST(VisDataHelper, LineSegmentsByPosition)
{
    CVisDataVector v = Filled(10, 0);
    v.SetXMinMax(0, 10);
    CVisDataHelper::BuildLineSegment(&v, 2.0f, 5.0f, 0.0f, 4.0f, CVisDataHelper::calcReplace);
    EXPECT_EQ(Samples(v), (std::vector<float>{0, 0, 0, 1, 2, 3, 0, 0, 0, 0}));
}

TEST(VisDataHelper, CommonRangeOfTwoCurves)
{
    struct Case
    {
        std::pair<float, float> a;
        unsigned countA;
        std::pair<float, float> b;
        unsigned countB;
        unsigned result, firstA, lastA, firstB;
    };
    Case const cases[] = {
        {{0, 10}, 100, {5, 20}, 150, 50, 50, 100, 0},
        {{5, 20}, 150, {0, 10}, 100, 50, 0, 50, 50},
        {{0, 10}, 100, {2, 4}, 20, 20, 20, 40, 0},
        {{0, 10}, 100, {10, 20}, 100, 0, 7, 7, 7},
        {{0, 10}, 100, {12, 20}, 100, 0, 7, 7, 7},
    };
    for (Case const& c : cases)
    {
        unsigned firstA = 7, lastA = 7, firstB = 7;
        EXPECT_EQ(CVisDataHelper::ResampleBereichFinden(c.a, c.countA, c.b, c.countB, firstA, lastA, firstB), c.result)
            << c.b.first;
        EXPECT_EQ(firstA, c.firstA);
        EXPECT_EQ(lastA, c.lastA);
        EXPECT_EQ(firstB, c.firstB);
    }
}

} // namespace
