#include "numeric/VectorStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace DVL;

TEST(VectorStatistics, LevelSumsOfTheDocumentedValues)
{
    const float two[] = {80, 80};
    EXPECT_NEAR(VectorLogSum(two, 2, 1), 83.0103f, 1e-3f);
    EXPECT_NEAR(VectorLogMean(two, 2, 1), 80.0f, 1e-4f);
    const float one[] = {55};
    EXPECT_EQ(VectorLogSum(one, 1, 1), 55);
    EXPECT_EQ(VectorLogMean(one, 1, 1), 55);
    EXPECT_EQ(VectorLogSum(one, 0, 1), 0);
    EXPECT_EQ(VectorLogMean(one, 0, 1), 0);
}

TEST(VectorStatistics, ExtremaAndTheirFirstPositions)
{
    const float a[] = {1, 5, 5, 2};
    float value;
    unsigned index;
    VectorMaxIdx(a, 4, 1, value, index);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(index, 1u);
    const float b[] = {3, 1, 1};
    VectorMinIdx(b, 3, 1, value, index);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(index, 1u);
    const float c[] = {2, -7, 7};
    VectorAbsMaxIdx(c, 3, 1, value, index);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(index, 1u);
    EXPECT_EQ(VectorAbsMax(c, 3, 1), 7);
    VectorMinIdx(b, 0, 1, value, index);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(index, 0u);
}

TEST(VectorStatistics, AccumulatingStatisticsOfTheDocumentedValues)
{
    const float first[] = {1, 2, 3};
    float minimum = 9, maximum = 9, mean = 9, meanSquare = 9;
    unsigned seen = 0;
    VectorStatistics(first, 3, 1, minimum, maximum, mean, meanSquare, &seen);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 3);
    EXPECT_FLOAT_EQ(mean, 2);
    EXPECT_FLOAT_EQ(meanSquare, 14.0f / 3);
    EXPECT_EQ(seen, 3u);
    const float second[] = {5};
    VectorStatistics(second, 1, 1, minimum, maximum, mean, meanSquare, &seen);
    EXPECT_EQ(minimum, 1);
    EXPECT_EQ(maximum, 5);
    EXPECT_FLOAT_EQ(mean, 2.75f);
    EXPECT_FLOAT_EQ(meanSquare, 39.0f / 4);
    EXPECT_EQ(seen, 4u);

    // Without a counter every call starts afresh; an empty block only clears.
    VectorStatistics(second, 1, 1, minimum, maximum, mean, meanSquare, nullptr);
    EXPECT_EQ(minimum, 5);
    EXPECT_FLOAT_EQ(meanSquare, 25);
    VectorStatistics(second, 0, 1, minimum, maximum, mean, meanSquare, nullptr);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(meanSquare, 0);
}

TEST(VectorStatistics, RecordValidityAndDeviation)
{
    StatisticsData_t record;
    EXPECT_FALSE(record.valid());
    const float equal[] = {4, 4, 4};
    VectorStatistics(equal, 3, 1, record);
    EXPECT_FALSE(record.valid());
    EXPECT_EQ(record.count, 3u);
    const float more[] = {0.1f, 0.3f};
    VectorStatistics(more, 2, 1, record);
    EXPECT_TRUE(record.valid());
    record.reset();
    EXPECT_EQ(record.count, 0u);
    EXPECT_EQ(record.maximum, 0);
    EXPECT_FALSE(record.valid());

    // Equal values whose mean square rounds below the squared mean: a deviation of 0, not NaN.
    const float tenths[] = {0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f};
    StatisticsData_t flat;
    VectorStatistics(tenths, 7, 1, flat);
    flat.meanSquare = std::nextafter(flat.mean * flat.mean, 0.0f);
    flat.calc_stddev();
    EXPECT_EQ(flat.stdDev, 0.0f);
    StatisticsData_t copy;
    copy = flat;
    EXPECT_EQ(copy.count, 7u);
    static_assert(sizeof(StatisticsData_t) == 24);
}

TEST(VectorStatistics, VarianceKurtosisOfTheDocumentedValues)
{
    const float v[] = {1, 2, 3, 4};
    float mean = 0;
    EXPECT_FLOAT_EQ(VectorVarianz(v, 4, 1, &mean), 1.25f);
    EXPECT_FLOAT_EQ(mean, 2.5f);
    EXPECT_FLOAT_EQ(VectorStdDev(v, 4, 1), std::sqrt(1.25f));
    const float alternating[] = {1, -1, 1, -1};
    EXPECT_FLOAT_EQ(Kurtosis(alternating, 4), 1.0f);
    const float constant[] = {3, 3, 3};
    EXPECT_EQ(Kurtosis(constant, 3), 0);
    EXPECT_EQ(Kurtosis(constant, 0), 0);
    EXPECT_EQ(VectorVarianz(v, 0, 1), 0);
    EXPECT_EQ(VectorKovarianz(v, 1, v, 1, 0), 0);
}

TEST(VectorStatistics, WhereOneCurveExceedsAnother)
{
    const float a[] = {0, 2, 3, 1, -1, 4};
    const float b[] = {0, 0, 0, 0, 0, 0};
    unsigned end = 0, index = 0;
    EXPECT_TRUE(LocalMaxDifferencePosition(a, b, 6, 0, end, index));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(end, 5u);
    EXPECT_TRUE(LocalMaxDifferencePosition(a, b, 6, end, end, index));
    EXPECT_EQ(index, 5u);
    EXPECT_EQ(end, 7u);

    end = index = 42;
    EXPECT_FALSE(LocalMaxDifferencePosition(a, b, 6, 6, end, index));
    EXPECT_EQ(end, 42u);
    EXPECT_EQ(index, 42u);
    const float below[] = {-1, 0, -2};
    EXPECT_FALSE(LocalMaxDifferencePosition(below, b, 3, 0, end, index));
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(index, std::numeric_limits<unsigned>::max());

    // An element where a equals b does not end the stretch.
    const float touching[] = {1, 0, 3, -1};
    EXPECT_TRUE(LocalMaxDifferencePosition(touching, b, 4, 0, end, index));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(end, 4u);

    unsigned where = 9;
    EXPECT_EQ(MaxDifference(a, b, 6, &where), 4);
    EXPECT_EQ(where, 5u);
    EXPECT_EQ(MaxDifference(a, b, 1, nullptr), 0);
}

TEST(VectorStatistics, SubMatrixStatisticsWithoutArea)
{
    const float m[] = {1, 2, 3, 4};
    float minimum = 5, maximum = 5, sum = 5, mean = 5, rms = 5;
    unsigned count = 5;
    EXPECT_FALSE(MatrixElementStats(m, 2, 2, 0, 0, 0, 2, minimum, maximum, sum, mean, rms, count, true));
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(rms, 0);
    EXPECT_EQ(count, 0u);
    sum = 5;
    count = 5;
    EXPECT_FALSE(MatrixElementStats(m, 2, 0, 0, 0, 1, 1, minimum, maximum, sum, mean, rms, count, false));
    EXPECT_EQ(sum, 5);
    EXPECT_EQ(count, 5u);
    float levelSum = 5, levelMean = 5;
    EXPECT_FALSE(MatrixElementLogStats(m, 0, 2, 0, 0, 1, 1, levelSum, levelMean, count, true));
    EXPECT_EQ(levelSum, 0);
    EXPECT_EQ(count, 0u);

    EXPECT_TRUE(MatrixElementStats(m, 2, 2, 1, 0, 1, 2, minimum, maximum, sum, mean, rms, count, true));
    EXPECT_EQ(minimum, 2);
    EXPECT_EQ(maximum, 4);
    EXPECT_EQ(sum, 6);
    EXPECT_EQ(mean, 3);
    EXPECT_FLOAT_EQ(rms, std::sqrt(10.0f));
    EXPECT_EQ(count, 2u);
}
