// The polygon generator against a numpy model of its rules (testdata/polygon_generator_model.py)
// on seeded random curve sets, and the rules' own examples.

#include "limit-editor/PolygonGenerator.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

// The macro has to expand to a string literal, because the path is formed by joining adjacent
// literals.
const std::string kModel = platform::testing::TreePath(KESTRIM_TESTDATA "/polygon_generator_model.py");

// One reference curve: a vector (x0, dx, values) or a polygon (x, y pairs).
struct Curve {
    // Decides how values is read, which word RunModel writes for the curve and, for the first
    // curve of a set, which collection type is built.
    bool vector = true;
    float x0 = 0.0f;
    float dx = 1.0f;
    // A vector's sample i lies at x0 + i * dx. A polygon needs an even number of entries, since
    // Collection takes them two at a time.
    std::vector<float> values;  // y values, or x y pairs
};

// One set of parameters for both sides: Configure hands it to the generator and RunModel puts it
// on the model's command line, so a comparison can't run with different settings. A new field has
// to be added in both places.
struct Settings {
    // 0 is mean and deviation, 1 is regression; Configure treats any other value as the maximized
    // rule, and the tests use 2.
    int rule = 0;
    // 0 turns the intervals off for rule 2, which then yields points at the sample spacing: 100
    // samples give 101 points.
    float gridX = 10.0f;
    // 0 or a negative step leaves the y values unrounded.
    float gridY = 1.0f;
    float tolerance = 0.0002f;
    bool intervalMean = true;
    float offset = 5.0f;
    float factor = 3.0f;
    float additional = 0.0f;
    bool fixedSlope = false;
    float slope = 0.0f;
    bool fixedPoint = false;
    float pointX = 0.0f;
    float pointY = 0.0f;
    float globalMaximum = 500.0f;
    float globalMinimum = 0.0f;
};

// Passes the offset to whichever rule is chosen, but the factor to rule 0 only, the fixed slope
// and point to rule 1 only and the additional fraction to rule 2 only. Changing one of these under
// another rule therefore has no effect on the generator.
void Configure(CPolygonGenerator& generator, const Settings& s) {
    generator.SetGrid(s.gridX, s.gridY, s.tolerance, s.intervalMean);
    if (s.rule == 0)
        generator.SetMeanDeviationRule(s.offset, s.factor);
    else if (s.rule == 1)
        generator.SetRegressionRule(s.offset, s.fixedSlope, s.slope, s.fixedPoint, s.pointX, s.pointY);
    else
        generator.SetMaximizedRule(s.offset, s.additional);
    // Set for every rule, so a generator that is configured a second time doesn't keep the limits
    // of its earlier run.
    generator.SetGlobalMaximum(s.globalMaximum);
    generator.SetGlobalMinimum(s.globalMinimum);
}

// Noisy curves around a shape of the seed: level, slope, a wave; lengths may differ.
std::vector<Curve> RandomVectors(unsigned seed, unsigned count, unsigned length, float x0, float dx) {
    // The same seed repeats the same curves with one standard library, but the distributions may
    // give other numbers with another one. Tests on these curves therefore compare with the model
    // or with properties of the result, not with stored y values.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> level(30.0f, 60.0f);
    std::uniform_real_distribution<float> rise(-0.2f, 0.3f);
    std::normal_distribution<float> noise(0.0f, 4.0f);
    // Level and slope are drawn once, before the loop, so the curves of a set share their shape
    // and differ by shift and noise. Changing the order of the draws changes the data behind each
    // seed.
    const float base = level(random);
    const float slope = rise(random);
    std::vector<Curve> curves(count);
    for (Curve& curve : curves) {
        curve.x0 = x0;
        curve.dx = dx;
        const float shift = noise(random);
        // The shape runs over the index, not over x, so x0 and dx move and stretch a curve without
        // altering its y values.
        for (unsigned i = 0; i < length; ++i)
            curve.values.push_back(base + shift + slope * static_cast<float>(i) +
                                   3.0f * std::sin(0.1f * static_cast<float>(i)) + noise(random));
    }
    return curves;
}

std::vector<Curve> RandomPolygons(unsigned seed, unsigned count, unsigned points) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> gap(0.5f, 3.0f);
    std::normal_distribution<float> noise(0.0f, 5.0f);
    std::vector<Curve> curves(count);
    for (Curve& curve : curves) {
        curve.vector = false;
        // Each polygon draws its own x positions, so the curves of one set have no common
        // sampling.
        float x = gap(random);
        // The gap is at least 0.5, which keeps x strictly increasing. The step after the last
        // point still draws a number, and the next curve's data depends on that draw.
        for (unsigned i = 0; i < points; ++i, x += gap(random)) {
            curve.values.push_back(x);
            curve.values.push_back(50.0f + 0.1f * x + noise(random));
        }
    }
    return curves;
}

// Builds the generator's input and gives the caller ownership. The first curve decides the type
// for the whole set, so vectors and polygons must not be mixed: a polygon after a vector would
// have its x y pairs copied as plain samples. An empty list gives an empty vector collection.
std::unique_ptr<CVisDataItemCollection_Base> Collection(const std::vector<Curve>& curves) {
    if (!curves.empty() && !curves[0].vector) {
        auto polygons = std::make_unique<CVisDataPolygonCollection>();
        for (const Curve& curve : curves) {
            CVisDataPolygon* item = polygons->NewObject(nullptr);
            // The size is counted in points, not floats: 120 values announce 60 points.
            item->StartPolygon(static_cast<unsigned>(curve.values.size() / 2));
            // Testing i + 1 keeps the read of the y value inside the array; a trailing x without
            // its y would be left out.
            for (size_t i = 0; i + 1 < curve.values.size(); i += 2)
                item->AddPoint(curve.values[i], curve.values[i + 1]);
            item->PolygonCompleted(1);
        }
        return polygons;
    }
    auto vectors = std::make_unique<CVisDataVectorCollection>();
    for (const Curve& curve : curves)
        vectors->NewObject(nullptr)->CopyCurve(curve.values.data(), static_cast<unsigned>(curve.values.size()),
                                               curve.x0, curve.dx);
    return vectors;
}

// The model gives a band for y instead of a single number; ExpectModel accepts a value from low to
// high, widened by the tolerance.
struct ModelPoint {
    double x, low, high;
};
// ok stays false unless the model's output starts with that word, so a refusal and empty output
// look the same to the caller.
struct ModelResult {
    bool ok = false;
    double slope = 0, pointX = 0, pointY = 0;
    std::vector<ModelPoint> points;
};

// Writes the curves to a text file, one line per curve, runs the Python script on it and parses
// what it prints. The slope and point fields are read for each rule, though ExpectModel compares
// them for rule 1 only.
ModelResult RunModel(const std::vector<Curve>& curves, const Settings& s) {
    // Declared at function level so that the folder outlives the command that reads the file in
    // it.
    platform::testing::TempFolder folder("generator");
    const std::string file = (folder / "curves.txt").string();
    {
        // The inner block closes the stream, and so flushes it, before the script starts;
        // otherwise the model could read a truncated file.
        std::ofstream out(file);
        char number[64];
        for (const Curve& curve : curves) {
            out << (curve.vector ? "vector" : "polygon");
            if (curve.vector) {
                // Nine significant digits carry a float through text without loss, so the model
                // starts from the very values the generator gets.
                std::snprintf(number, sizeof number, " %.9g %.9g", curve.x0, curve.dx);
                out << number;
            }
            for (float v : curve.values) {
                // NaN and infinity are printed as words such as nan and inf, which is how the bad
                // samples of the refusal test reach the model.
                std::snprintf(number, sizeof number, " %.9g", v);
                out << number;
            }
            out << "\n";
        }
    }
    std::ostringstream arguments;
    // The stream's default of six digits would alter settings: 0.0002f goes out as 0.000199999995
    // instead of 0.0002.
    arguments.precision(9);
    // The arguments are positional, so their order is a contract with the script. The flags go out
    // as 1 or 0.
    arguments << s.rule << ' ' << s.gridX << ' ' << s.gridY << ' ' << s.tolerance << ' ' << s.intervalMean << ' '
              << s.offset << ' ' << s.factor << ' ' << s.additional << ' ' << s.fixedSlope << ' ' << s.slope << ' '
              << s.fixedPoint << ' ' << s.pointX << ' ' << s.pointY << ' ' << s.globalMaximum << ' ' << s.globalMinimum;
    std::string output;
    // The fatal ASSERT macros need a void function, so a failing exit code is recorded here and
    // parsing goes on. A model that refuses its input must still exit with 0, or the refusal test
    // fails at this point.
    EXPECT_EQ(
        RunCommand("/usr/bin/python3 " + ShellQuoted(kModel) + " " + ShellQuoted(file) + " " + arguments.str(), output),
        0)
        << output;
    ModelResult result;
    std::istringstream lines(output);
    std::string word;
    lines >> word;
    if (word != "ok")
        return result;
    result.ok = true;
    // The word read first is a label and is overwritten unused; the three numbers after it are the
    // line's slope and point.
    lines >> word >> result.slope >> result.pointX >> result.pointY;
    ModelPoint point{};
    // Reading stops at the first triple that is incomplete or not numeric, so damaged output shows
    // up as a wrong point count in ExpectModel.
    while (lines >> point.x >> point.low >> point.high)
        result.points.push_back(point);
    return result;
}

// Relative above 1 and absolute below it: 60 may be off by 0.12, while 0.01 may be off by 0.002.
// Without the floor, values near 0 would have to match almost exactly.
double Tolerance(double value) { return 2e-3 * std::max(1.0, std::fabs(value)); }

// The generator's polygon and line equal the model's.
void ExpectModel(const std::vector<Curve>& curves, const Settings& s) {
    // The ASSERTs leave this function only; a test that calls it in a loop goes on with its next
    // case.
    const ModelResult model = RunModel(curves, s);
    ASSERT_TRUE(model.ok);
    // Held in a variable because the generator's source is compared with its address after the
    // calculation.
    auto collection = Collection(curves);
    CPolygonGenerator generator;
    Configure(generator, s);
    CVisDataPolygon polygon;
    ASSERT_TRUE(generator.Calculate(*collection, polygon));
    EXPECT_EQ(generator.Source(), collection.get());
    // Has to be fatal, since the loop indexes the model's points with the polygon's count.
    ASSERT_EQ(polygon.NPoints(), model.points.size());
    for (unsigned i = 0; i < polygon.NPoints(); ++i) {
        const ModelPoint& m = model.points[i];
        EXPECT_NEAR(polygon.Point(i), m.x, Tolerance(m.x)) << "point " << i;
        EXPECT_GE(polygon.Value(i), m.low - Tolerance(m.low)) << "point " << i;
        EXPECT_LE(polygon.Value(i), m.high + Tolerance(m.high)) << "point " << i;
    }
    // Calculate writes the line it used back into the generator, so slope and point are read after
    // it. The y of the point gets a wider margin than the polygon's values: 0.5 at 50 instead of
    // 0.1.
    if (s.rule == 1) {
        EXPECT_NEAR(generator.Slope(), model.slope, 1e-3 * std::max(1.0, std::fabs(model.slope)));
        EXPECT_NEAR(generator.PointX(), model.pointX, Tolerance(model.pointX));
        EXPECT_NEAR(generator.PointY(), model.pointY, 1e-2 * std::max(1.0, std::fabs(model.pointY)));
    }
}

TEST(PolygonGeneratorTest, StartsWithTheDocumentedSettings) {
    CPolygonGenerator generator;
    EXPECT_EQ(generator.GetRule(), 0);
    EXPECT_EQ(generator.Source(), nullptr);
    // These are the generator's own defaults, not those of Settings, which uses a grid of 10, an
    // offset of 5 and a factor of 3.
    EXPECT_EQ(generator.GridXStep(), 1.0f);
    EXPECT_EQ(generator.GridYStep(), 1.0f);
    EXPECT_EQ(generator.ReductionTolerance(), 0.0f);
    EXPECT_EQ(generator.Offset(), 0.0f);
    EXPECT_EQ(generator.DeviationFactor(), 0.0f);
    EXPECT_EQ(generator.AdditionalFraction(), 0.0f);
    EXPECT_TRUE(generator.IntervalMean());
    EXPECT_FALSE(generator.FixedSlope());
    EXPECT_EQ(generator.Slope(), 1.0f);
    EXPECT_FALSE(generator.FixedPoint());
    EXPECT_EQ(generator.PointX(), 0.0f);
    EXPECT_EQ(generator.PointY(), 0.0f);
    EXPECT_EQ(generator.GlobalMaximum(), 500.0f);
    EXPECT_EQ(generator.GlobalMinimum(), 0.0f);
}

// Rule 0 over vector and polygon sets, both interval modes, with and without a y grid, clipped.
TEST(PolygonGeneratorTest, MeanAndDeviationEqualTheModel) {
    struct Case {
        unsigned seed;
        unsigned count;
        unsigned length;
        float x0, dx;
        Settings settings;
    };
    // The levels are drawn between 30 and 60, so a lower limit of 45 cuts into the range the
    // curves can take.
    Settings clipped;
    clipped.globalMinimum = 45.0f;
    clipped.globalMaximum = 60.0f;
    // Still rule 0; the name refers to the other interval mode, chosen by intervalMean = false.
    Settings maximized;
    maximized.intervalMean = false;
    maximized.gridY = 0.5f;
    Settings plain;
    plain.gridY = 0.0f;
    plain.factor = 1.5f;
    plain.offset = -2.0f;
    Settings wide;
    wide.gridX = 20.0f;
    // Seed 5 starts away from zero: 80 samples of 2.5 from 250 reach 450, which makes ten
    // intervals of 20 with eight samples each. Seed 6 covers a set of a single curve.
    const Case cases[] = {{1, 12, 100, 0.0f, 1.0f, Settings{}}, {2, 7, 100, 0.0f, 1.0f, clipped},
                          {3, 20, 100, 0.0f, 1.0f, maximized},  {4, 5, 100, 0.0f, 1.0f, plain},
                          {5, 9, 80, 250.0f, 2.5f, wide},       {6, 1, 100, 0.0f, 1.0f, Settings{}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        ExpectModel(RandomVectors(c.seed, c.count, c.length, c.x0, c.dx), c.settings);
    }
    for (unsigned seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        ExpectModel(RandomPolygons(seed, 6, 60), Settings{});
    }
}

// Ten grid values give eleven points on the borders: outer ones the interval's value, inner ones
// the mean of their two neighbours.
TEST(PolygonGeneratorTest, MeanAndDeviationPutsThePointsOnTheIntervalBorders) {
    Curve curve;
    for (int i = 0; i < 100; ++i)
        curve.values.push_back(static_cast<float>(10 * (i / 10)));  // 0, 10, ..., 90 per interval
    auto collection = Collection({curve});
    CPolygonGenerator generator;
    // A y step of 0 and a tolerance of 0 keep rounding and reduction out of the expected values.
    generator.SetGrid(10.0f, 0.0f, 0.0f, true);
    // With one curve that is constant inside each interval there is no deviation, so the factor of
    // 3 adds nothing and the interval values stay 0 to 90.
    generator.SetMeanDeviationRule(0.0f, 3.0f);
    CVisDataPolygon polygon;
    ASSERT_TRUE(generator.Calculate(*collection, polygon));
    ASSERT_EQ(polygon.NPoints(), 11u);
    EXPECT_EQ(polygon.Point(0), 0.0f);
    EXPECT_EQ(polygon.Value(0), 0.0f);
    for (unsigned k = 1; k < 10; ++k) {
        EXPECT_FLOAT_EQ(polygon.Point(k), 10.0f * k);
        // At border 3 the neighbours are 20 and 30, and their mean of 25 is 10 * 3 - 5.
        EXPECT_FLOAT_EQ(polygon.Value(k), 10.0f * k - 5.0f);
    }
    // The last sample lies at x = 99, but the range ends one dx later, at 100.
    EXPECT_FLOAT_EQ(polygon.Point(10), 100.0f);
    EXPECT_FLOAT_EQ(polygon.Value(10), 90.0f);
}

TEST(PolygonGeneratorTest, RegressionEqualsTheModelInItsFourCases) {
    struct Case {
        bool fixedSlope, fixedPoint;
        float slope, x, y;
        float gridX;
    };
    const Case cases[] = {{false, false, 0.0f, 0.0f, 0.0f, 10.0f},
                          {false, false, 0.0f, 0.0f, 0.0f, 25.0f},
                          {true, false, 0.25f, 0.0f, 0.0f, 10.0f},
                          {false, true, 0.0f, 20.0f, 70.0f, 10.0f},
                          // the point at the mean x: the slope of the whole regression
                          {false, true, 0.0f, 50.0f, 70.0f, 10.0f},
                          {true, true, -0.1f, 30.0f, 55.0f, 20.0f}};
    unsigned seed = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(seed);
        Settings s;
        s.rule = 1;
        s.fixedSlope = c.fixedSlope;
        s.fixedPoint = c.fixedPoint;
        s.slope = c.slope;
        s.pointX = c.x;
        s.pointY = c.y;
        s.gridX = c.gridX;
        // Without y rounding the line is compared as computed, not in steps of 1.
        s.gridY = 0.0f;
        ExpectModel(RandomVectors(seed++, 8, 100, 0.0f, 1.0f), s);
    }
}

// Slope 0.5 through (100, 40) with offset 5: y = 40 + 0.5 (x - 100) everywhere.
TEST(PolygonGeneratorTest, FixedSlopeAndPointGiveTheLineThroughThePoint) {
    // With slope and point both fixed, the random y values don't influence the line. The curves
    // supply the x range of 0 to 200, whose 20 intervals have 21 borders.
    auto collection = Collection(RandomVectors(30, 4, 200, 0.0f, 1.0f));
    CPolygonGenerator generator;
    generator.SetGrid(10.0f, 0.0f, 0.0f, true);
    generator.SetRegressionRule(5.0f, true, 0.5f, true, 100.0f, 40.0f);
    CVisDataPolygon polygon;
    ASSERT_TRUE(generator.Calculate(*collection, polygon));
    ASSERT_EQ(polygon.NPoints(), 21u);
    EXPECT_EQ(polygon.Point(0), 0.0f);
    EXPECT_FLOAT_EQ(polygon.Point(20), 200.0f);
    // At x = 0 the line gives 40 - 50 = -10, which the default minimum lifts to 0; from x = 20 on
    // the line itself counts. At x = 100 the value is 40, not 45, so the offset isn't added when
    // both are fixed.
    for (unsigned i = 0; i < polygon.NPoints(); ++i)
        EXPECT_FLOAT_EQ(polygon.Value(i), std::max(0.0f, 40.0f + 0.5f * (polygon.Point(i) - 100.0f))) << i;
    EXPECT_EQ(generator.Slope(), 0.5f);
    EXPECT_EQ(generator.PointX(), 100.0f);
    EXPECT_EQ(generator.PointY(), 40.0f);
}

// The free regression shows the line it found, not the point of an earlier run.
TEST(PolygonGeneratorTest, FreeRegressionReplacesThePointOfAnEarlierRun) {
    auto collection = Collection(RandomVectors(31, 6, 100, 0.0f, 1.0f));
    Settings s;
    s.rule = 1;
    // Both fixed flags stay false, so 7 and 999 are handed over as leftovers that the calculation
    // must overwrite.
    s.pointX = 7.0f;
    s.pointY = 999.0f;
    s.gridY = 0.0f;
    CPolygonGenerator generator;
    Configure(generator, s);
    CVisDataPolygon polygon;
    ASSERT_TRUE(generator.Calculate(*collection, polygon));
    ASSERT_GT(polygon.NPoints(), 2u);
    EXPECT_EQ(generator.PointX(), 0.0f);
    EXPECT_NE(generator.PointY(), 999.0f);
    // The free regression reports its point at x = 0, and that point lies on the polygon's own
    // line, with no further offset between the two.
    EXPECT_NEAR(generator.PointY(), polygon.Value(0) - polygon.Point(0) * generator.Slope(), 1e-3);
}

TEST(PolygonGeneratorTest, MaximizedCurvesEqualTheModel) {
    Settings s;
    s.rule = 2;
    s.additional = 0.1f;
    // Each copy keeps the changes made before it: peaks adds intervalMean = false to base, and
    // samples also drops the x grid.
    const Settings base = s;
    s.intervalMean = false;
    const Settings peaks = s;
    s.gridX = 0.0f;
    const Settings samples = s;
    unsigned seed = 40;
    for (const Settings& settings : {base, peaks, samples}) {
        SCOPED_TRACE(seed);
        ExpectModel(RandomVectors(seed++, 10, 100, 0.0f, 1.0f), settings);
    }
}

// 10 % and 5 on a maximum of 50 give 60.
TEST(PolygonGeneratorTest, MaximizedCurvesTakeTheFractionThenTheOffset) {
    std::vector<Curve> curves(3);
    for (size_t c = 0; c < curves.size(); ++c)
        curves[c].values.assign(50, 30.0f + 10.0f * static_cast<float>(c));
    auto collection = Collection(curves);
    CPolygonGenerator generator;
    generator.SetGrid(10.0f, 1.0f, 0.0f, true);
    // The order shows in the result: 50 * 1.1 + 5 is 60, while (50 + 5) * 1.1 is 60.5, which the y
    // step of 1 would round to 61.
    generator.SetMaximizedRule(5.0f, 0.1f);
    CVisDataPolygon polygon;
    ASSERT_TRUE(generator.Calculate(*collection, polygon));
    // Keeps the loop below from passing without having compared a single value.
    ASSERT_GT(polygon.NPoints(), 0u);
    for (unsigned i = 0; i < polygon.NPoints(); ++i)
        EXPECT_EQ(polygon.Value(i), 60.0f) << i;
}

// Points on a straight line are dropped by rule 2 with a grid step above 0 only.
TEST(PolygonGeneratorTest, ReductionNeedsAGridStepAboveZero) {
    Curve line;
    for (int i = 0; i < 100; ++i)
        line.values.push_back(static_cast<float>(i));
    Settings s;
    s.rule = 2;
    s.offset = 0.0f;
    s.gridY = 0.0f;
    s.tolerance = 0.0002f;
    ExpectModel({line}, s);
    auto collection = Collection({line});
    CPolygonGenerator generator;
    Configure(generator, s);
    CVisDataPolygon reduced;
    ASSERT_TRUE(generator.Calculate(*collection, reduced));
    // 100 samples with a step of 10 have eleven borders, so a smaller count shows that points were
    // dropped.
    EXPECT_LT(reduced.NPoints(), 11u);
    s.gridX = 0.0f;
    Configure(generator, s);
    CVisDataPolygon kept;
    ASSERT_TRUE(generator.Calculate(*collection, kept));
    EXPECT_EQ(kept.NPoints(), 101u);
    // Rule 0 over the same line keeps its eleven points.
    s.rule = 0;
    // The tolerance is still 0.0002 here, so it is the rule and not the setting that keeps the
    // points. The polygon held 101 points before this run and must end with eleven.
    s.gridX = 10.0f;
    Configure(generator, s);
    ASSERT_TRUE(generator.Calculate(*collection, kept));
    EXPECT_EQ(kept.NPoints(), 11u);
}

// trunc(v / step + 0.5) x step: 12.5 goes up to 13, -2.7 up to -2; clipped before.
TEST(PolygonGeneratorTest, RoundsToTheYGridAfterClipping) {
    struct Case {
        float value, step, minimum, maximum, expected;
    };
    // 37 with step 5 gives trunc(7.4 + 0.5) = 7 and so 35. For -2.7 the sum is -2.2, which
    // truncates to -2, where rounding to the nearest would give -3. 612 is clipped to 500 first
    // and stays there on the grid of 10.
    const Case cases[] = {{12.5f, 1.0f, -100.0f, 500.0f, 13.0f},  {-2.7f, 1.0f, -100.0f, 500.0f, -2.0f},
                          {12.4f, 1.0f, -100.0f, 500.0f, 12.0f},  {12.4f, 0.0f, -100.0f, 500.0f, 12.4f},
                          {12.4f, -1.0f, -100.0f, 500.0f, 12.4f}, {37.0f, 5.0f, -100.0f, 500.0f, 35.0f},
                          {-2.7f, 1.0f, 0.0f, 500.0f, 0.0f},      {612.0f, 10.0f, 0.0f, 500.0f, 500.0f},
                          {40.0f, 1.0f, 45.0f, 60.0f, 45.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Curve curve;
        // Thirty equal samples make three intervals and four borders, and averaging neighbours
        // can't change the value, which leaves clipping and rounding as the cause of a difference.
        curve.values.assign(30, c.value);
        auto collection = Collection({curve});
        CPolygonGenerator generator;
        generator.SetGrid(10.0f, c.step, 0.0f, true);
        generator.SetMeanDeviationRule(0.0f, 3.0f);
        generator.SetGlobalMinimum(c.minimum);
        generator.SetGlobalMaximum(c.maximum);
        CVisDataPolygon polygon;
        ASSERT_TRUE(generator.Calculate(*collection, polygon));
        ASSERT_EQ(polygon.NPoints(), 4u);
        for (unsigned i = 0; i < polygon.NPoints(); ++i)
            EXPECT_FLOAT_EQ(polygon.Value(i), c.expected);
    }
}

// What is not finite is refused: the polygon keeps its points and identity, no NaN appears.
TEST(PolygonGeneratorTest, RefusesValuesThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    CVisDataPolygon polygon;
    // Filled once before the loops and checked after the last refusal, so a change made by a
    // refused call in between would show at the end.
    polygon.SetItemId(17);
    polygon.StartPolygon(2);
    polygon.AddPoint(1.0f, 2.0f);
    polygon.AddPoint(3.0f, 4.0f);
    polygon.PolygonCompleted(1);
    for (int rule = 0; rule < 3; ++rule) {
        for (float bad : {nan, inf, -inf}) {
            SCOPED_TRACE(rule);
            std::vector<Curve> curves = RandomVectors(50, 3, 100, 0.0f, 1.0f);
            // One bad sample in the middle of one curve out of three must be enough to refuse the
            // whole set.
            curves[1].values[37] = bad;
            Settings s;
            s.rule = rule;
            EXPECT_EQ(RunModel(curves, s).ok, false);
            auto collection = Collection(curves);
            CPolygonGenerator generator;
            Configure(generator, s);
            EXPECT_FALSE(generator.Calculate(*collection, polygon));
            // A setting that is not finite.
            s.offset = bad;
            Configure(generator, s);
            // The curves are finite here, so the refusal must come from the offset. The temporary
            // collection lives until the end of this statement, long enough for the call.
            EXPECT_FALSE(generator.Calculate(*Collection(RandomVectors(51, 3, 100, 0.0f, 1.0f)), polygon));
        }
    }
    // A result beyond the float range.
    std::vector<Curve> huge(2);
    // 3e38 still fits a float, whose largest value is about 3.4e38, but the fraction of 1.0 below
    // doubles it to 6e38.
    for (Curve& curve : huge)
        curve.values.assign(20, 3e38f);
    CPolygonGenerator generator;
    generator.SetGrid(10.0f, 0.0f, 0.0f, true);
    generator.SetMaximizedRule(0.0f, 1.0f);
    // A finite maximum such as 500 would cap the doubled value and hide the overflow.
    generator.SetGlobalMaximum(inf);
    EXPECT_FALSE(generator.Calculate(*Collection(huge), polygon));
    // An empty collection computes nothing.
    CVisDataVectorCollection empty;
    // Back to a finite limit, so that the empty collection is the reason for the next refusal.
    generator.SetGlobalMaximum(500.0f);
    EXPECT_FALSE(generator.Calculate(empty, polygon));
    ASSERT_EQ(polygon.NPoints(), 2u);
    EXPECT_EQ(polygon.ItemId(), 17);
    EXPECT_EQ(polygon.Point(1), 3.0f);
    EXPECT_EQ(polygon.Value(1), 4.0f);
}

// The caller's polygon keeps its identity; only its points are replaced.
TEST(PolygonGeneratorTest, KeepsThePolygonsIdentity) {
    CVisDataPolygon polygon;
    polygon.SetItemId(42);
    polygon.SetName(L"Grenze");
    const int key[8] = {1, 3, 5, 7, 0, 0, 0, 0};
    polygon.SetClavis8Data(key);
    CPolygonGenerator generator;
    generator.SetGrid(10.0f, 1.0f, 0.0f, true);
    ASSERT_TRUE(generator.Calculate(*Collection(RandomVectors(60, 4, 100, 0.0f, 1.0f)), polygon));
    EXPECT_EQ(polygon.NPoints(), 11u);
    EXPECT_EQ(polygon.ItemId(), 42);
    // Wrapping both sides in CString compares the text instead of pointers.
    EXPECT_EQ(CString(polygon.Name()), CString(L"Grenze"));
    EXPECT_EQ(polygon.ClavisData()[1], 3);
    // The range must follow the new points, from the first border at 0 to the last at 100, while
    // id, name and key stay as they were set.
    EXPECT_EQ(polygon.XRange().first, 0.0f);
    EXPECT_EQ(polygon.XRange().second, 100.0f);
}

}  // namespace
