/*
 * Exercises a tool that combines several dated curve arrays in two stages: a preparation call
 * turns the list into a grid of common dates, then a combining call evaluates the arrays at each
 * grid date and writes one result curve per date. The lists hold raw pointers while unique_ptr
 * variables in the tests own the arrays, so ownership matters wherever the preparation may delete
 * one. Expected numbers are either worked out by hand or read by key through Field. The smoothing
 * tests stand apart, since they change one array in place and need no grid.
 */
#include "legacy/SigCurveAssistent4Sca.h"

#include "ModelReference.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

using antreltest::CurveExt;
using antreltest::DatedArray;
using antreltest::Field;
using antreltest::kNaN;
using antreltest::Values;

namespace {

// All samples of all curves are equal, so the expected result depends on the value alone and not
// on which curve is picked for a date.
std::unique_ptr<CSigCurveArray> Flat(std::vector<float> const& dates, float value, unsigned points = 3) {
    return DatedArray(dates, std::vector<std::vector<float>>(dates.size(), std::vector<float>(points, value)));
}

// Keeps the index order and does not sort, so a test can see the order in which the preparation
// wrote the dates.
std::vector<float> GridX(CSigPairs const& grid) {
    std::vector<float> x;
    for (unsigned i = 0; i < grid.NPaare(); ++i)
        x.push_back(grid.Punkt(i));
    return x;
}

// Adds bare pointers; the caller has to keep the arrays alive for as long as the list is used.
void Fill(CObList& list, std::vector<CSigCurveArray*> const& arrays) {
    for (CSigCurveArray* a : arrays)
        list.AddTail(a);
}

}  // namespace

TEST(SigCurveAssistent4Sca, TwoArraysGiveTheGridOfTheirCommonRange) {
    auto a = Flat({0, 1, 2}, 1);
    auto b = Flat({0.5f, 1.5f, 2.5f}, 3);
    CObList list;
    Fill(list, {a.get(), b.get()});
    CSigCurveAssistent4Sca tool;
    CSigPairs grid;
    ASSERT_TRUE(tool.ScaOperationVorbereiten(list, grid, false));
    // The common range runs from the later start, 0.5, to the earlier end, 2. The grid holds that
    // start and the first array's dates 1 and 2. The second array's 1.5 also lies in the range but
    // gives no grid point.
    EXPECT_EQ(GridX(grid), (std::vector<float>{0.5f, 1, 2}));
    CSigCurveArray out;
    ASSERT_TRUE(tool.ScaMittelwert(list, grid, &out));
    ASSERT_EQ(out.ALen(), 3u);
    EXPECT_EQ(out.Kurve(0)->Date(), 0.5f);
    EXPECT_EQ(out.Kurve(1)->Date(), 1.0f);
    EXPECT_EQ(out.Kurve(2)->Date(), 2.0f);
    EXPECT_EQ(out.TMin(), 0.5f);
    EXPECT_EQ(out.TMax(), 2.0f);
}

TEST(SigCurveAssistent4Sca, StatisticsOfOneAndThree) {
    auto a = Flat({0, 1}, 1);
    auto b = Flat({0, 1}, 3);
    CObList list;
    Fill(list, {a.get(), b.get()});
    CSigCurveAssistent4Sca tool;
    CSigPairs grid;
    ASSERT_TRUE(tool.ScaOperationVorbereiten(list, grid, false));
    struct Case {
        int mode;
        float expected;
    };
    // For the values 1 and 3, mode 0 is the mean 2, mode 1 the mean of the squares (1 + 9) / 2 =
    // 5, mode 2 the minimum and mode 3 the maximum.
    for (Case c : {Case{0, 2}, Case{1, 5}, Case{2, 1}, Case{3, 3}}) {
        CSigCurveArray out;
        ASSERT_TRUE(tool.ScaBerechnung(list, grid, &out, c.mode));
        ASSERT_GE(out.ALen(), 1u);
        EXPECT_EQ(Values(*out.Kurve(0)), std::vector<float>(3, c.expected)) << "mode " << c.mode;
    }
}

TEST(SigCurveAssistent4Sca, StatisticsAsTheModel) {
    std::vector<std::unique_ptr<CSigCurveArray>> arrays;
    std::vector<CSigCurveArray*> pointers;
    for (int k = 0; k < 3; ++k) {
        // The keys read "sca.a0.dates", "sca.a0.c0" and so on; the number of dates decides how
        // many curves are fetched.
        std::string prefix = "sca.a" + std::to_string(k);
        std::vector<float> dates = Field(prefix + ".dates");
        std::vector<std::vector<float>> values;
        for (size_t j = 0; j < dates.size(); ++j)
            values.push_back(Field(prefix + ".c" + std::to_string(j)));
        arrays.push_back(DatedArray(dates, values));
        // The pointer stays valid when the vector grows, because moving a unique_ptr does not move
        // the array it owns.
        pointers.push_back(arrays.back().get());
    }
    CObList list;
    Fill(list, pointers);
    CSigCurveAssistent4Sca tool;
    CSigPairs grid;
    ASSERT_TRUE(tool.ScaOperationVorbereiten(list, grid, false));
    EXPECT_EQ(GridX(grid), Field("sca.grid"));
    struct Case {
        int mode;
        char const* field;
    };
    for (Case c : {Case{0, "sca.mean"}, Case{1, "sca.square"}, Case{2, "sca.min"}, Case{3, "sca.max"}}) {
        CSigCurveArray out;
        ASSERT_TRUE(tool.ScaBerechnung(list, grid, &out, c.mode));
        // One result curve per grid point, so the index i below serves both the curve and its key,
        // such as "sca.mean0".
        ASSERT_EQ(out.ALen(), grid.NPaare());
        for (unsigned i = 0; i < out.ALen(); ++i) {
            std::vector<float> expected = Field(c.field + std::to_string(i));
            std::vector<float> v = Values(*out.Kurve(i));
            ASSERT_EQ(v.size(), expected.size());
            // The tolerance is relative above 1 and absolute below it: an expected 200 may differ
            // by 0.002, an expected 0.01 by 0.00001.
            for (size_t p = 0; p < v.size(); ++p)
                EXPECT_NEAR(v[p], expected[p], 1e-5f * std::max(1.0f, std::fabs(expected[p])))
                    << c.field << i << " at " << p;
        }
    }
}

TEST(SigCurveAssistent4Sca, DatesBeforeTheSecondTakeTheFirstCurveAndAfterTheLastTheLast) {
    auto a = DatedArray({1, 2, 3}, {{10}, {20}, {30}});
    // An array of zeros lets the maximum show the first array's samples unchanged, as those are
    // all positive.
    auto b = DatedArray({0, 5}, {{0}, {0}});
    CObList list;
    Fill(list, {a.get(), b.get()});
    CSigPairs grid;
    // A grid made by hand can reach outside the first array's dates 1 to 3, which a prepared grid
    // of common dates would not.
    for (float x : {0.5f, 1.5f, 2.5f, 4.0f})
        grid.NeuesPaar(x, 0);
    CSigCurveAssistent4Sca tool;
    CSigCurveArray out;
    ASSERT_TRUE(tool.ScaMaximum(list, grid, &out));
    std::vector<float> got;
    for (unsigned i = 0; i < out.ALen(); ++i)
        got.push_back((*out.Kurve(i))[0]);
    // A curve holds from its own date until the next one, without interpolation: 1.5 gives 10 and
    // not 15, and 2.5 gives 20. Before the first date, 0.5 gives 10; after the last, 4 gives 30.
    EXPECT_EQ(got, (std::vector<float>{10, 10, 20, 30}));
}

TEST(SigCurveAssistent4Sca, EmptyArraysLeaveTheListAndAreDeletedWhenAsked) {
    for (bool deleteEmpty : {false, true}) {
        auto a = Flat({0, 1, 2}, 1);
        auto empty = std::make_unique<CSigCurveArray>();
        auto b = Flat({0.5f, 1.5f, 2.5f}, 3);
        CObList list;
        Fill(list, {a.get(), empty.get(), b.get()});
        CSigCurveAssistent4Sca tool;
        CSigPairs grid;
        ASSERT_TRUE(tool.ScaOperationVorbereiten(list, grid, deleteEmpty));
        EXPECT_EQ(list.GetCount(), 2);
        // Only the address is compared, since with the flag set the object no longer exists at
        // this point.
        EXPECT_EQ(list.Find(empty.get()), nullptr);
        EXPECT_EQ(GridX(grid), (std::vector<float>{0.5f, 1, 2}));
        // Without the release the unique_ptr would delete the array a second time. With the flag
        // false it still owns the array and frees it.
        if (deleteEmpty)
            (void)empty.release();  // deleted by the preparation
    }
}

TEST(SigCurveAssistent4Sca, SingleArrayGivesItsOwnCrossSection) {
    auto a = DatedArray({2, 0, 1}, {{7, 1}, {5, 1}, {6, 1}});
    CObList list;
    Fill(list, {a.get()});
    CSigCurveAssistent4Sca tool;
    CSigPairs grid;
    ASSERT_TRUE(tool.ScaOperationVorbereiten(list, grid, true));
    // With one array the dates are taken over in stored order, and each pair value is the number
    // the curve holds at index 0: 7 for date 2 and 5 for date 0.
    EXPECT_EQ(GridX(grid), (std::vector<float>{2, 0, 1})) << "unsorted";
    EXPECT_EQ(grid.Wert(0), 7.0f);
    EXPECT_EQ(grid.Wert(1), 5.0f);
}

TEST(SigCurveAssistent4Sca, PreparationRefusals) {
    CSigCurveAssistent4Sca tool;
    CSigPairs grid;
    CObList none;
    EXPECT_FALSE(tool.ScaOperationVorbereiten(none, grid, false));
    auto empty = std::make_unique<CSigCurveArray>();
    CObList lonely;
    Fill(lonely, {empty.get()});
    EXPECT_FALSE(tool.ScaOperationVorbereiten(lonely, grid, false));
    auto empty2 = std::make_unique<CSigCurveArray>();
    CObList empties;
    // The same empty array can stand in a second list because the flag is false and nothing is
    // deleted.
    Fill(empties, {empty.get(), empty2.get()});
    EXPECT_FALSE(tool.ScaOperationVorbereiten(empties, grid, false));
    auto early = Flat({0, 1}, 1);
    auto late = Flat({2, 3}, 1);
    CObList apart;
    // The later start, 2, lies above the earlier end, 1, so no common range is left.
    Fill(apart, {early.get(), late.get()});
    EXPECT_FALSE(tool.ScaOperationVorbereiten(apart, grid, false)) << "no overlap";
}

// Curves of other lengths, empty curves and NaN samples or dates: false, the list unchanged,
// nothing read past a curve.
TEST(SigCurveAssistent4Sca, RefusesArraysThatCannotBeCombined) {
    auto good = Flat({0, 1, 2}, 1, 4);
    std::vector<std::unique_ptr<CSigCurveArray>> bad;
    // In turn: one short curve inside an array, an array of equal curves with two points against
    // the good one's four, an empty curve, a NaN sample and a NaN date.
    bad.push_back(DatedArray({0, 1, 2}, {{1, 1, 1, 1}, {1, 1}, {1, 1, 1, 1}}));
    bad.push_back(Flat({0, 1, 2}, 1, 2));
    bad.push_back(DatedArray({0, 1, 2}, {{1, 1, 1, 1}, {}, {1, 1, 1, 1}}));
    bad.push_back(DatedArray({0, 1, 2}, {{1, 1, 1, 1}, {1, kNaN, 1, 1}, {1, 1, 1, 1}}));
    bad.push_back(DatedArray({0, kNaN, 2}, {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}}));
    auto empty = std::make_unique<CSigCurveArray>();
    for (size_t k = 0; k < bad.size(); ++k) {
        SCOPED_TRACE(k);
        CObList list;
        Fill(list, {good.get(), empty.get(), bad[k].get()});
        CSigCurveAssistent4Sca tool;
        CSigPairs grid;
        // The check has to come before the empty array is taken out. The flag is true, so a
        // removal ahead of the refusal would delete an array that the next round uses again.
        EXPECT_FALSE(tool.ScaOperationVorbereiten(list, grid, true));
        EXPECT_EQ(list.GetCount(), 3);
        CObList pair;
        Fill(pair, {good.get(), bad[k].get()});
        // The grid point is set by hand so that the combining call has to find the bad array by
        // itself, without relying on the preparation.
        grid.NeuesPaar(0.5f, 0);
        CSigCurveArray out;
        EXPECT_FALSE(tool.ScaMittelwert(pair, grid, &out));
        EXPECT_EQ(out.ALen(), 0u);
    }
    CSigCurveAssistent4Sca tool;
    CSigPairs noGrid;
    CObList list;
    Fill(list, {good.get()});
    CSigCurveArray out;
    EXPECT_FALSE(tool.ScaMinimum(list, noGrid, &out));
    CObList withEmpty;
    Fill(withEmpty, {good.get(), empty.get()});
    CSigPairs grid;
    grid.NeuesPaar(1, 0);
    // The combining call does not skip an empty array as the preparation does; it refuses the
    // whole list.
    EXPECT_FALSE(tool.ScaMaximum(withEmpty, grid, &out));
}

// The minimum and maximum place the points along x: arrays whose curves have an empty, falling
// or infinite axis are refused, also when all curves share it.
TEST(SigCurveAssistent4Sca, RefusesCurvesWithoutAFiniteRisingAxis) {
    struct Axis {
        float from, to;
    };
    for (Axis const axis : {Axis{2, 2}, Axis{4, 0}, Axis{kNaN, 4}, Axis{0, std::numeric_limits<float>::infinity()}}) {
        SCOPED_TRACE(testing::Message() << axis.from << " to " << axis.to);
        std::vector<std::unique_ptr<CSigCurveArray>> arrays;
        CObList list;
        // Both arrays get the same axis and overlapping dates 0 to 1, which leaves the axis itself
        // as the reason for the refusal.
        for (float value : {1.0f, 3.0f}) {
            auto a = std::make_unique<CSigCurveArray>(2);
            a->Expandieren(2);
            for (unsigned k = 0; k < 2; ++k) {
                CSigCurveExt c = CurveExt({value, value + 1, value, value}, axis.from, axis.to);
                c.Date(static_cast<float>(k));
                a->KurveSetzen(k, &c);
            }
            a->TBereich(0, 1, 0);
            list.AddTail(a.get());
            arrays.push_back(std::move(a));
        }
        CSigCurveAssistent4Sca tool;
        CSigPairs grid;
        EXPECT_FALSE(tool.ScaOperationVorbereiten(list, grid, false));
        grid.NeuesPaar(0.5f, 0);
        // All four modes refuse, the mean and the mean square included, although these need no
        // positions along x.
        for (int mode = 0; mode < 4; ++mode) {
            CSigCurveArray out;
            EXPECT_FALSE(tool.ScaBerechnung(list, grid, &out, mode)) << mode;
            EXPECT_EQ(out.ALen(), 0u) << mode;
        }
    }
}

TEST(SigCurveAssistent4Sca, SmoothingTakesTheRunningMaximumFirst) {
    auto a = DatedArray({0}, {{0, 0, 5, 0, 0}});
    CSigCurveAssistent4Sca tool;
    // The second argument is the reach of the running maximum in points: with 1, the 5 at index 2
    // spreads to indices 1 to 3.
    tool.ScaGlaettung(*a, 1, 0);
    EXPECT_EQ(Values(*a->Kurve(0)), (std::vector<float>{0, 5, 5, 5, 0}));
    tool.ScaGlaettung(*a, 0, 0.4f);
    EXPECT_EQ(Values(*a->Kurve(0)), (std::vector<float>{0, 5, 5, 5, 0})) << "a width of index 0";
    // A width of 1 averages one neighbour on each side. Index 0 has only two points, (0 + 5) / 2 =
    // 2.5; index 1 has three, (0 + 5 + 5) / 3.
    tool.ScaGlaettung(*a, 0, 1);
    EXPECT_EQ(Values(*a->Kurve(0)), (std::vector<float>{2.5f, 10.0f / 3, 5, 10.0f / 3, 2.5f}))
        << "windows cut at the ends";
}

// On an axis that does not start at 0 the width keeps its number of points.
TEST(SigCurveAssistent4Sca, SmoothingAsTheModelWhereverTheAxisStarts) {
    for (float xMin : {0.0f, 100.0f}) {
        SCOPED_TRACE(xMin);
        CSigCurveArray array(3);
        array.Expandieren(3);
        for (unsigned k = 0; k < 3; ++k) {
            // The axis is 32 long for both starts, so one set of expected values must fit both.
            CSigCurveExt c = CurveExt(Field("smooth.c" + std::to_string(k)), xMin, xMin + 32);
            array.KurveSetzen(k, &c);
        }
        CSigCurveAssistent4Sca tool;
        tool.ScaGlaettung(array, 2, 3);
        for (unsigned k = 0; k < 3; ++k) {
            std::vector<float> expected = Field("smooth.r" + std::to_string(k));
            std::vector<float> v = Values(*array.Kurve(k));
            ASSERT_EQ(v.size(), expected.size());
            for (size_t i = 0; i < v.size(); ++i)
                EXPECT_NEAR(v[i], expected[i], 1e-5f) << k << " at " << i;
        }
    }
}

TEST(SigCurveAssistent4Sca, SmoothingLeavesEmptyArraysAlone) {
    CSigCurveAssistent4Sca tool;
    CSigCurveArray none;
    tool.ScaGlaettung(none, 3, 2);
    CSigCurveArray hollow(1);
    hollow.Expandieren(1);
    // The array has a slot but no curve in it; smoothing must pass over the null pointer.
    tool.ScaGlaettung(hollow, 3, 2);
    EXPECT_EQ(hollow.Kurve(0), nullptr);
    auto a = DatedArray({0}, {{1, 2, 3}});
    // Both widths are far larger than the curve, and 1e30 does not even fit an integer. The
    // windows end at the three points, so the maximum 3 fills them all and averaging keeps it.
    tool.ScaGlaettung(*a, 1000000, 1e30f);
    EXPECT_EQ(Values(*a->Kurve(0)), (std::vector<float>{3, 3, 3}));
}
