// The polygon wizard's values: their keys in a sea, the transfer to the generator, the choice of
// the reference curves and the question above 200 points.

#include "limit-editor/PolygonWizardValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A fresh, empty sea.
struct Sea : CResourceSea {
    // Create() runs in the constructor so that a test can hand a Sea to Lookup as soon as it is
    // declared.
    Sea() : CResourceSea(4001) { Create(); }
};

// The write is checked against the raw keys and the read through a second object, so a key that is
// wrong in the same way in both directions still fails. Each number and flag below differs from
// the default that the next test expects for it.
TEST(PolygonWizardValuesTest, WritesEveryValueUnderItsKeyAndIndex) {
    CPolygonWizardValues values;
    values.rule = 2;
    values.gridX = 12.5f;
    values.gridY = 0.5f;
    values.reduction = 7;
    values.offset = 1.5f;
    values.deviationFactor = 2.5f;
    values.intervalMode = 0;
    values.overallOffset = -3.0f;
    values.fixedSlope = true;
    values.slope = 0.75f;
    values.fixedPoint = true;
    values.pointX = 100.0f;
    values.pointY = 40.0f;
    values.additionalPercent = 10.0f;
    values.globalMinimum = -20.0f;
    values.globalMaximum = 130.0f;
    Sea sea;
    values.Lookup(sea, lookup::write);
    struct Key {
        const wchar_t* name;
        unsigned index;
        double expected;
    };
    // Integers and floats share one table of doubles. The floats are exact in binary (12.5, 0.5,
    // 0.75), so widening them loses nothing. Indices 1 and 3 of the regression key are left out
    // because they hold flags, which are read as bools further down.
    const Key keys[] = {{L"PolygonWizardSettings", 0, 2},
                        {L"PolygonWizardSettings", 1, 12.5},
                        {L"PolygonWizardSettings", 2, 0.5},
                        {L"PolygonWizardSettings", 3, 7},
                        {L"PolygonWizardSettings-MwStdabw", 0, 1.5},
                        {L"PolygonWizardSettings-MwStdabw", 1, 2.5},
                        {L"PolygonWizardSettings-MwStdabw", 2, 0},
                        {L"PolygonWizardSettings-Regression", 0, -3},
                        {L"PolygonWizardSettings-Regression", 2, 0.75},
                        {L"PolygonWizardSettings-Regression", 4, 100},
                        {L"PolygonWizardSettings-Regression", 5, 40},
                        {L"PolygonWizardSettings-Maximieren", 0, 10},
                        {L"PolygonWizardSettings-GlobalMinMax", 0, -20},
                        {L"PolygonWizardSettings-GlobalMinMax", 1, 130}};
    // The fallback -999 equals none of the expected values, so a key that was not written fails
    // instead of passing by chance.
    for (const Key& key : keys)
        EXPECT_DOUBLE_EQ(sea.LookupGetDouble(key.name, key.index, -999.0), key.expected)
            << CString(key.name).GetString() << " " << key.index;
    // With false as the fallback, only a stored true passes.
    EXPECT_TRUE(sea.LookupGetBool(L"PolygonWizardSettings-Regression", 1, false));
    EXPECT_TRUE(sea.LookupGetBool(L"PolygonWizardSettings-Regression", 3, false));

    // This object starts with the defaults, rule 0 for example, so a rule of 2 can only have come
    // from the sea.
    CPolygonWizardValues read;
    read.Lookup(sea, lookup::read);
    EXPECT_EQ(read.rule, 2);
    EXPECT_EQ(read.reduction, 7);
    EXPECT_EQ(read.intervalMode, 0);
    EXPECT_TRUE(read.fixedSlope);
    EXPECT_TRUE(read.fixedPoint);
    EXPECT_EQ(read.pointX, 100.0f);
    EXPECT_EQ(read.gridX, 12.5f);
    EXPECT_EQ(read.globalMinimum, -20.0f);
}

TEST(PolygonWizardValuesTest, KeepsItsDefaultsForMissingAndHostileValues) {
    Sea empty;
    CPolygonWizardValues values;
    // With no key present, the read must leave each member at the default it was constructed with.
    values.Lookup(empty, lookup::read);
    EXPECT_EQ(values.rule, 0);
    EXPECT_EQ(values.deviationFactor, 3.0f);
    EXPECT_EQ(values.offset, 5.0f);
    EXPECT_EQ(values.intervalMode, 1);
    EXPECT_EQ(values.overallOffset, 5.0f);
    EXPECT_FALSE(values.fixedSlope);
    EXPECT_EQ(values.slope, 0.0f);
    EXPECT_FALSE(values.fixedPoint);
    EXPECT_EQ(values.additionalPercent, 0.0f);
    EXPECT_EQ(values.globalMaximum, 500.0f);
    EXPECT_EQ(values.globalMinimum, 0.0f);
    EXPECT_EQ(values.gridX, -1.0f);
    EXPECT_EQ(values.gridY, -1.0f);
    EXPECT_EQ(values.reduction, 2);

    // Bad values go through a write and a read. The test sees only the result of the pair, not
    // which of the two calls rejects a value. A rejected value falls back to its default and is
    // not clamped: rule 7 comes back as 0, although 2 is a legal rule too.
    CPolygonWizardValues hostile;
    hostile.rule = 7;
    hostile.reduction = 0;
    hostile.intervalMode = 5;
    hostile.offset = std::numeric_limits<float>::quiet_NaN();
    hostile.globalMaximum = std::numeric_limits<float>::infinity();
    Sea sea;
    hostile.Lookup(sea, lookup::write);
    CPolygonWizardValues read;
    read.Lookup(sea, lookup::read);
    EXPECT_EQ(read.rule, 0);
    EXPECT_EQ(read.reduction, 2);
    EXPECT_EQ(read.intervalMode, 1);
    EXPECT_EQ(read.offset, 5.0f);
    EXPECT_EQ(read.globalMaximum, 500.0f);
}

// One generator and one set of values serve all three rules in turn, so the later blocks set just
// what their rule adds.
TEST(PolygonWizardValuesTest, TransfersTheRuleOfTheDialog) {
    CPolygonWizardValues values;
    values.gridX = 10.0f;
    values.gridY = 2.0f;
    values.reduction = 3;
    values.intervalMode = 0;
    CPolygonGenerator generator;
    values.Transfer(generator);
    EXPECT_EQ(generator.GetRule(), 0);
    EXPECT_EQ(generator.GridXStep(), 10.0f);
    EXPECT_EQ(generator.GridYStep(), 2.0f);
    // The dialog's whole number counts steps of 0.0001, so 3 becomes 0.0003. The product is not
    // exact in binary, hence the float comparison.
    EXPECT_FLOAT_EQ(generator.ReductionTolerance(), 0.0003f);
    EXPECT_FALSE(generator.IntervalMean());
    EXPECT_EQ(generator.Offset(), 5.0f);
    EXPECT_EQ(generator.DeviationFactor(), 3.0f);

    values.rule = 1;
    // The generator has one offset, fed from a different value for each rule: rule 0 took offset
    // (5), rule 1 takes overallOffset (4). Had offset been passed on again, the check below would
    // see 5.
    values.overallOffset = 4.0f;
    values.fixedSlope = true;
    values.slope = 0.5f;
    values.pointX = 3.0f;
    values.pointY = 9.0f;
    values.Transfer(generator);
    EXPECT_EQ(generator.GetRule(), 1);
    EXPECT_EQ(generator.Offset(), 4.0f);
    EXPECT_TRUE(generator.FixedSlope());
    // The point is not fixed here, yet its coordinates 3 and 9 are still handed over.
    EXPECT_FALSE(generator.FixedPoint());
    EXPECT_EQ(generator.Slope(), 0.5f);
    EXPECT_EQ(generator.PointX(), 3.0f);
    EXPECT_EQ(generator.PointY(), 9.0f);

    values.rule = 2;
    values.additionalPercent = 10.0f;
    values.globalMinimum = -5.0f;
    values.globalMaximum = 90.0f;
    values.Transfer(generator);
    EXPECT_EQ(generator.GetRule(), 2);
    // Percent becomes a fraction: 10 / 100 = 0.1.
    EXPECT_FLOAT_EQ(generator.AdditionalFraction(), 0.1f);
    EXPECT_EQ(generator.GlobalMinimum(), -5.0f);
    EXPECT_EQ(generator.GlobalMaximum(), 90.0f);
}

TEST(PolygonWizardValuesTest, TakesTheSnapGridOnlyForStepsBelowZero) {
    CPolygonWizardValues values;
    // Both steps of new values are -1, which stands for "not chosen yet", so both are replaced.
    values.TakeSnapGrid(10.0f, 1.0f);
    EXPECT_EQ(values.gridX, 10.0f);
    EXPECT_EQ(values.gridY, 1.0f);
    // Zero is the edge: it counts as a choice and must survive, just like the 2 beside it.
    values.gridX = 0.0f;
    values.gridY = 2.0f;
    values.TakeSnapGrid(5.0f, 0.5f);
    EXPECT_EQ(values.gridX, 0.0f);
    EXPECT_EQ(values.gridY, 2.0f);
}

// Polygon curves first, vector curves otherwise; the regression's line comes back.
TEST(PolygonWizardValuesTest, ComputesFromThePolygonCurvesBeforeTheVectors) {
    CVisDataPolygonCollection polygons;
    CVisDataVectorCollection vectors;
    const float levels[] = {20.0f, 20.0f, 20.0f, 20.0f, 20.0f};
    vectors.NewObject(nullptr)->CopyCurve(levels, 5, 0.0f, 10.0f);
    CVisDataPolygon current;
    // The result takes its id from the current polygon but its values from the reference curves;
    // the current value 1 plays no part.
    current.SetItemId(9);
    current.StartPolygon(1);
    current.AddPoint(0.0f, 1.0f);
    CPolygonWizardValues values;
    values.gridX = 10.0f;
    values.gridY = 1.0f;
    CPolygonGenerator generator;
    CVisDataPolygon result;
    ASSERT_TRUE(values.Compute(generator, current, polygons, vectors, result));
    EXPECT_EQ(result.ItemId(), 9);
    EXPECT_EQ(result.NPoints(), 6u);
    EXPECT_EQ(result.Value(0), 25.0f);  // the vectors' 20 + offset 5
    // The vector curve stays in place, so 60 + 5 = 65 below shows that the polygon curve wins; the
    // vectors would give 25 again.
    CVisDataPolygon* curve = polygons.NewObject(nullptr);
    curve->StartPolygon(2);
    curve->AddPoint(0.0f, 60.0f);
    curve->AddPoint(49.0f, 60.0f);
    ASSERT_TRUE(values.Compute(generator, current, polygons, vectors, result));
    EXPECT_EQ(result.Value(0), 65.0f);

    values.rule = 1;
    // The 99 is there to be overwritten. If Compute merely passed it on, both slopes would be 99
    // and the equality alone would hold, so the second check is needed too.
    values.slope = 99.0f;
    ASSERT_TRUE(values.Compute(generator, current, polygons, vectors, result));
    EXPECT_EQ(values.slope, generator.Slope());
    EXPECT_NE(values.slope, 99.0f);

    CVisDataPolygonCollection noPolygons;
    CVisDataVectorCollection noVectors;
    result = CVisDataPolygon();
    // With neither kind of curve to work from, Compute reports failure through its return value.
    EXPECT_FALSE(values.Compute(generator, current, noPolygons, noVectors, result));
}

TEST(PolygonWizardValuesTest, AsksAbove200Points) {
    // 200 and 201 sit on either side of the limit, so a comparison with >= would fail at 200. The
    // 0 covers a polygon that was started but got no points.
    for (unsigned points : {0u, 1u, 200u, 201u, 5000u}) {
        CVisDataPolygon polygon;
        polygon.StartPolygon(points);
        for (unsigned i = 0; i < points; ++i)
            polygon.AddPoint(static_cast<float>(i), 0.0f);
        EXPECT_EQ(CPolygonWizardValues::AskBeforeApplying(polygon), points > 200) << points;
    }
}

}  // namespace
