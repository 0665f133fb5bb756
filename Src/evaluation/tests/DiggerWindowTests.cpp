// The mosaic window module in a headless tree over the fixture type: the level tree, the mosaic
// layouts, the ratings of single values, curves and tracks, the detail views, the navigation,
// the settings and their bad values.
#include "DiggerWindowTestSupport.h"

#include "Fundrel/Formatting.h"

#include "platform/core/Resources.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace verdantest {

namespace {

// Expected value texts come from the formatter, so the cases need not spell out its padding.
std::wstring F(float value) { return std::wstring(Formatting::format(value, 2, 6)); }

// An empty line stands for the prefix item itself: "Idle" with {"", "Level RMS"} gives "Idle" and
// "Idle / Level RMS".
std::vector<std::wstring> Prefixed(std::wstring const& prefix, std::vector<std::wstring> const& lines) {
    std::vector<std::wstring> out;
    for (std::wstring const& line : lines)
        out.push_back(line.empty() ? prefix : prefix + L" / " + line);
    return out;
}

// The subtree of a test step in the fixture under the default order.
std::vector<std::wstring> const kStepOneTwo = {L"",
                                               L"Level RMS",
                                               L"Level RMS / Rotor A Housing",
                                               L"Level RMS / Rotor A Housing / Mic",
                                               L"Level RMS / Rotor B Input shaft",
                                               L"Level RMS / Rotor B Input shaft / Accel",
                                               L"Level Peak",
                                               L"Level Peak / Rotor A Housing",
                                               L"Level Peak / Rotor A Housing / Mic",
                                               L"Spectrum",
                                               L"Spectrum / Rotor A Housing",
                                               L"Spectrum / Rotor A Housing / Mic",
                                               L"Order",
                                               L"Order / Rotor B Input shaft",
                                               L"Order / Rotor B Input shaft / Accel"};

}  // namespace

TEST_F(DiggerWindowTest, RegisteredWithItsDefaults) {
    CModuleRegister search;
    EXPECT_EQ(search.SearchModule(L"CDiggerWindowModule"), RUNTIME_CLASS(CDiggerWindowModule));
    Build();
    // Entry 2 is the separator of the order: the levels in front of it are used for tree and
    // mosaic, those behind it are not. The final -1 is an unused place.
    EXPECT_EQ(m_digger->LevelOrder(), (std::array<int, 10>{4, 16, 14, 18, 2, 6, 8, 10, 12, -1}));
    // Counts the valid entries including the separator, so the ten places with one -1 make 9.
    EXPECT_EQ(m_digger->LevelCount(), 9);
    EXPECT_EQ(m_digger->UsedLevels(), (std::vector<int>{4, 16, 14, 18}));
    // A set holding -1 lets everything pass. It differs from an empty set, which lets nothing
    // pass.
    for (std::set<int> const& selection : m_digger->Selections())
        EXPECT_EQ(selection, (std::set<int>{-1}));
    EXPECT_EQ(m_digger->Options().layout, 0);
    EXPECT_EQ(m_digger->Options().valuesShown, 0);
    EXPECT_EQ(m_digger->Options().sensitivity, 10.0f);
    EXPECT_EQ(m_windows.opened, 0) << "closed unless it was open at the last exit";
    EXPECT_EQ(m_digger->CurveBuffer(0).Name(), std::wstring(L"Measurement"));
    EXPECT_EQ(m_digger->PolygonBuffer(1).Name(), std::wstring(L"Limit"));
}

TEST_F(DiggerWindowTest, TreeFollowsTheLevelOrderAndTheSelections) {
    BuildOpen();
    std::vector<std::wstring> expected = Prefixed(L"Idle", kStepOneTwo);
    for (std::wstring const& line : Prefixed(L"Run up", kStepOneTwo))
        expected.push_back(line);
    for (std::wstring const& line :
         Prefixed(L"Coast", {L"", L"Level RMS", L"Level RMS / Rotor A Housing", L"Level RMS / Rotor A Housing / Mic",
                             L"Level RMS / Rotor B Input shaft", L"Level RMS / Rotor B Input shaft / Accel",
                             L"Spectrum", L"Spectrum / Rotor A Housing", L"Spectrum / Rotor A Housing / Mic",
                             L"Level track", L"Level track / Rotor A Housing", L"Level track / Rotor A Housing / Mic",
                             L"Order", L"Order / Rotor B Input shaft", L"Order / Rotor B Input shaft / Accel"}))
        expected.push_back(line);
    EXPECT_EQ(TreePaths(), expected);
    verdan::DiggerTreeItem const& leaf =
        m_digger->Tree()[static_cast<size_t>(Item(L"Coast / Order / Rotor B Input shaft / Accel"))];
    // At a leaf all six parts of the key are fixed; the value of the sensor level is the last of
    // them.
    EXPECT_EQ(leaf.level, 18);
    EXPECT_EQ(leaf.value, 8);
    EXPECT_EQ(leaf.key, QClavis(3, 3001, 2, 2, 170, 8));
    verdan::DiggerTreeItem const& rotor = m_digger->Tree()[static_cast<size_t>(leaf.parent)];
    // The location level joins two key parts in one value, one in the lower 16 bits and one above
    // them: 2 and 2 give 131074. The key of the item below leaves the sensor at -1, as that is
    // decided one level further down.
    EXPECT_EQ(rotor.value, 2 | (2 << 16));
    EXPECT_EQ(rotor.key, QClavis(3, 3001, 2, 2, 170, -1));

    struct Case {
        std::array<int, 10> order;
        // These go into the selections 0, 1 and 3. A selection works just while its level stands
        // in front of the separator, which is why {3001} in the last case still leaves both Mic
        // and Accel. That case also starts with the unknown level 99, which makes one item with an
        // empty text.
        std::set<int> steps, instruments, locations;
        std::vector<std::wstring> paths;
    } const cases[] = {
        // The separator moved up: two used levels; the location set of an unused level does not filter.
        {{4, 16, 2, 14, 18, 6, 8, 10, 12, -1},
         {-1},
         {1002, 2001},
         {2},
         {L"Idle", L"Idle / Spectrum", L"Run up", L"Run up / Spectrum", L"Coast", L"Coast / Spectrum",
          L"Coast / Level track"}},
        {{4, 16, 14, 18, 2, 6, 8, 10, 12, -1}, {}, {-1}, {-1}, {}},
        {{14, 6, 2, 4, 16, 18, 8, 10, 12, -1},
         {3},  // the test step is not used: its selection does not filter
         {-1},
         {-1},
         {L"Rotor A Housing", L"Rotor A Housing / Gear 1", L"Rotor A Housing / Gear 2", L"Rotor A Housing / Neutral",
          L"Rotor B Input shaft", L"Rotor B Input shaft / Gear 1", L"Rotor B Input shaft / Gear 2",
          L"Rotor B Input shaft / Neutral"}},
        {{6, 2, 4, 16, 14, 18, 8, 10, 12, -1}, {-1}, {-1}, {-1}, {L"Gear 1", L"Gear 2", L"Neutral"}},
        {{99, 18, 2, 4, 16, 14, 6, 8, 10, 12}, {-1}, {3001}, {-1}, {L"", L" / Mic", L" / Accel"}},
    };
    // The module keeps its state from case to case, so the order and the three selections are set
    // anew before the tree is rebuilt.
    for (Case const& c : cases) {
        m_digger->LevelOrder() = c.order;
        m_digger->Selections()[0] = c.steps;
        m_digger->Selections()[1] = c.instruments;
        m_digger->Selections()[3] = c.locations;
        m_digger->Auffrischen(true);
        EXPECT_EQ(TreePaths(), c.paths) << c.order[0] << " " << c.order[1];
    }
}

TEST_F(DiggerWindowTest, MosaicOfTheTopInBothLayouts) {
    BuildOpen();
    // Headers are listed in the order in which the tree brings them up. Level track exists for
    // Coast alone, so its row header follows the header of Coast and gets the last row. A header
    // key fixes the parts of its own level and leaves the others at -1.
    std::vector<std::wstring> const headers0 = {
        L"1 0 32 H Idle |  | 1 -1 -1 -1 -1 -1",           L"0 1 32 H Level RMS |  | -1 1001 -1 -1 150 -1",
        L"0 2 32 H Level Peak |  | -1 1001 -1 -1 151 -1", L"0 3 32 H Spectrum |  | -1 1002 -1 -1 160 -1",
        L"0 4 32 H Order |  | -1 3001 -1 -1 170 -1",      L"2 0 32 H Run up |  | 2 -1 -1 -1 -1 -1",
        L"3 0 32 H Coast |  | 3 -1 -1 -1 -1 -1",          L"0 5 32 H Level track |  | -1 2001 -1 -1 152 -1"};
    std::vector<std::wstring> expected = headers0;
    // Column, row, instrument and parameter of the data tiles; the column number is also the test
    // step in the key. A pair that the tree does not contain gets no tile: Coast has none in row
    // 2, and row 5 has one for Coast alone.
    for (auto [m, l, instrument, parameter] : std::vector<std::array<int, 4>>{{1, 1, 1001, 150},
                                                                              {2, 1, 1001, 150},
                                                                              {3, 1, 1001, 150},
                                                                              {1, 2, 1001, 151},
                                                                              {2, 2, 1001, 151},
                                                                              {1, 3, 1002, 160},
                                                                              {2, 3, 1002, 160},
                                                                              {3, 3, 1002, 160},
                                                                              {1, 4, 3001, 170},
                                                                              {2, 4, 3001, 170},
                                                                              {3, 4, 3001, 170},
                                                                              {3, 5, 2001, 152}}) {
        // Colour 34 marks a data tile without a result, 32 a header of the mosaic.
        std::wostringstream line;
        line << m << L" " << l << L" 34 -  |  | " << QClavis(m, instrument, -1, -1, parameter, -1);
        expected.push_back(line.str());
    }
    EXPECT_EQ(TileLines(), expected);
    EXPECT_EQ(TileAt(1, 1).level, 14) << "the level below the grandchildren";
    EXPECT_EQ(TileAt(1, 1).tip, CString(L"Idle  Level  RMS  x  x  x"));
    EXPECT_EQ(TileAt(0, 1).tip, CString(L"x  Level  RMS  x  x  x"));
    EXPECT_TRUE(m_digger->FirstRowFixed());
    EXPECT_TRUE(m_digger->FirstColumnFixed());

    // Layout 1 swaps the axes: test steps run down the first column and quantities along the first
    // row, while the number of tiles stays the same.
    m_digger->Options().layout = 1;
    m_digger->Auffrischen(true);
    EXPECT_EQ(TileAt(0, 1).text, CString(L"Idle"));
    EXPECT_EQ(TileAt(5, 0).text, CString(L"Level track"));
    EXPECT_EQ(TileAt(3, 0).text, CString(L"Spectrum"));
    EXPECT_EQ(Tile(2, 3), -1) << "Coast has no Level Peak";
    EXPECT_EQ(TileAt(5, 3).key, QClavis(3, 2001, -1, -1, 152, -1));
    EXPECT_EQ(m_digger->Tiles().size(), expected.size());
}

TEST_F(DiggerWindowTest, TheCornerIsNoRowHeader) {
    BuildOpen();
    // Rotor, test step and gear are the used levels, so below a selected rotor the steps make the
    // columns and the gears the rows.
    m_digger->LevelOrder() = {14, 4, 6, 2, 16, 18, 8, 10, 12, -1};
    m_digger->Auffrischen(true);
    Click(Item(L"Rotor A Housing"));
    ASSERT_EQ(TileAt(0, 0).text, CString(L"Rotor A Housing"));
    // The corner has value 0, and so has the physical state Neutral. A search for the row of
    // Neutral must therefore leave the corner out, or its tiles would land in row 0.
    EXPECT_EQ(TileAt(0, 0).value, 0);
    EXPECT_EQ(TileAt(0, 1).text, CString(L"Gear 1"));
    EXPECT_EQ(TileAt(0, 2).text, CString(L"Gear 2"));
    EXPECT_EQ(TileAt(0, 3).text, CString(L"Neutral")) << "physical state 0 has a row of its own";
    // The gear has no place in the six-part key, so the key of this tile names just step and
    // rotor. Level 2, the separator, says that no used level follows.
    EXPECT_EQ(TileAt(3, 3).key, QClavis(3, -1, 1, 1, -1, -1));
    EXPECT_EQ(TileAt(3, 3).level, 2);
}

TEST_F(DiggerWindowTest, OneUsedLevelMakesASingleLine) {
    // Written before Build, so the count is in the sea when the module reads its settings. With 2
    // valid entries the separator is cut off and both 4 and 16 are used.
    SetInt(L"Digger-EbenenVerwendet", 2);
    Build();
    m_digger->Lookup(lookup::read);
    ASSERT_EQ(m_digger->UsedLevels(), (std::vector<int>{4, 16}));
    // Within the two valid entries the separator now comes second, which leaves the test step as
    // the single used level.
    m_digger->LevelOrder() = {4, 2, 16, 14, 18, 6, 8, 10, 12, -1};
    ASSERT_TRUE(m_digger->FensterOeffnen());
    // With one level there is nothing to put on the second axis: the steps appear as headers and
    // once more as data tiles right below them, without row headers.
    EXPECT_EQ(TileLines(), (std::vector<std::wstring>{
                               L"1 0 32 H Idle |  | 1 -1 -1 -1 -1 -1", L"2 0 32 H Run up |  | 2 -1 -1 -1 -1 -1",
                               L"3 0 32 H Coast |  | 3 -1 -1 -1 -1 -1", L"1 1 34 -  |  | 1 -1 -1 -1 -1 -1",
                               L"2 1 34 -  |  | 2 -1 -1 -1 -1 -1", L"3 1 34 -  |  | 3 -1 -1 -1 -1 -1"}));
    EXPECT_EQ(TileAt(1, 1).level, 2);
    EXPECT_EQ(TileAt(1, 1).tip, CString(L"Idle  Level  RMS  Rotor A  Housing  Mic")) << "the entry's key";
    // In the other layout the line runs downwards, with the headers in column 0 and the data tiles
    // in column 1.
    m_digger->Options().layout = 1;
    m_digger->Auffrischen(true);
    EXPECT_EQ(TileAt(1, 3).key, QClavis(3, -1, -1, -1, -1, -1));
    EXPECT_EQ(TileAt(0, 3).text, CString(L"Coast"));
}

// The tree and the tiles of the cases of the Python model (tests/model/mosaic_model.py), as
// its golden file lists them.
TEST_F(DiggerWindowTest, TreeAndMosaicAsTheModelHasThem) {
    std::istringstream golden(ReadBytes(Fixture("mosaic_golden.txt")));
    ASSERT_TRUE(golden.good());
    BuildOpen();
    std::string line;
    std::vector<std::string> expected;
    int cases = 0;
    // Compares the case collected so far with the module's present state, so it has to run before
    // the next case changes the module. The first collected line is the case header; it labels a
    // failure and is left out of the comparison. Before the first header nothing is collected and
    // the call does nothing.
    auto finish = [&]() {
        if (expected.empty())
            return;
        std::vector<std::string> actual;
        std::vector<std::wstring> const paths = TreePaths();
        std::vector<std::wstring> const tiles = TileLines();
        // The wide texts are narrowed character by character, which is right for plain ASCII such
        // as the names of the fixture.
        for (std::wstring const& path : paths)
            actual.push_back("T " + std::string(path.begin(), path.end()));
        // A tile accounts for two lines of the golden file, its content and its tip.
        for (size_t i = 0; i < tiles.size(); ++i) {
            std::wstring const tip(m_digger->Tiles()[i].tip);
            actual.push_back("M " + std::string(tiles[i].begin(), tiles[i].end()));
            actual.push_back("  tip " + std::string(tip.begin(), tip.end()));
        }
        EXPECT_EQ(actual, std::vector<std::string>(expected.begin() + 1, expected.end())) << expected.front();
        expected.clear();
    };
    while (std::getline(golden, line)) {
        // rfind with position 0 tests for a prefix. Other lines belong to the expected output of
        // the current case.
        if (line.rfind("case", 0) != 0) {
            expected.push_back(line);
            continue;
        }
        finish();
        expected.push_back(line);
        ++cases;
        // case | order ... | count n | steps ... | instruments ... | locations ... | layout n | select path
        std::vector<std::string> fields;
        // Splits at " | ". For "a | b" the bar is found at 1, the first field is "a" and the next
        // start is 4; there no bar is left, so "b" is the last field and npos ends the loop.
        for (size_t start = 0, bar; start != std::string::npos; start = bar == std::string::npos ? bar : bar + 3) {
            bar = line.find(" | ", start);
            fields.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        }
        ASSERT_EQ(fields.size(), 8u) << line;
        // Skips the word in front and reads numbers up to the first text that is none: "steps 1 3"
        // gives 1 and 3. A bare "steps" has no blank, so the whole word is tried as a number and
        // the result is empty, the selection that lets nothing pass.
        auto numbers = [](std::string const& field) {
            std::istringstream in(field.substr(field.find(' ') + 1));
            std::vector<int> out;
            for (int value; in >> value;)
                out.push_back(value);
            return out;
        };
        std::vector<int> const order = numbers(fields[1]);
        ASSERT_EQ(order.size(), 10u);
        std::copy(order.begin(), order.end(), m_digger->LevelOrder().begin());
        // The count is compared, not set: the model has to assume the same number of valid entries
        // as the module.
        ASSERT_EQ(numbers(fields[2]), std::vector<int>{m_digger->LevelCount()});
        // Pairs of field number and selection index. The locations are in field 5 but in selection
        // 3, so the two cannot be derived from each other by a fixed offset.
        for (auto [field, part] : {std::pair{3, 0}, std::pair{4, 1}, std::pair{5, 3}}) {
            std::vector<int> const chosen = numbers(fields[static_cast<size_t>(field)]);
            m_digger->Selections()[static_cast<size_t>(part)] = std::set<int>(chosen.begin(), chosen.end());
        }
        m_digger->Options().layout = numbers(fields[6]).at(0);
        m_digger->Auffrischen(true);
        // Drops the seven characters of "select "; a single dash means that the case selects
        // nothing.
        std::string const select = fields[7].substr(7);
        if (select != "-") {
            int const item = Item(std::wstring(select.begin(), select.end()));
            ASSERT_GE(item, 0) << select;
            Click(item);
            // The module may answer a click by selecting the parent instead, as it does for items
            // whose children are leaves. The model's cases have to name items that keep the
            // selection.
            ASSERT_EQ(m_digger->SelectedItem(), item);
        }
    }
    // The last case has no header behind it to trigger its comparison.
    finish();
    // Without the count, an emptied or shortened golden file would pass unnoticed.
    EXPECT_EQ(cases, 15);
}

// The margin is the distance to the limit divided by the distance between limit and mean: (10 - 8)
// / (10 - 6) = 0.5. If the mean lies on the wrong side of the limit, the plain distance is taken,
// so 7 over a lower limit of 5 with mean 4 gives 2. Inside, the colour is 24 less the whole part
// of 24 times the margin, kept within 0 to 23: 0.5 gives 12, and 0.0 gives 23. Beyond the limit it
// runs from 24 up to 31, which is reached at a margin of -1.
TEST(DiggerRating, MarginsAndColours) {
    struct Case {
        float value;
        int direction;
        float limit, mean;
        bool valid;
        float margin;
        int colour;
    } const cases[] = {
        {8, 2, 10, 6, true, 0.5f, 12},         // 2 under the limit of 10 with mean 6
        {10, 2, 10, 6, true, 0.0f, 23},        // on the limit
        {12, 2, 10, 6, true, -0.5f, 27},       // 2 over
        {100, 2, 10, 6, true, -22.5f, 31},     // far over
        {6, 2, 10, 6, true, 1.0f, 0},          // at the mean
        {9.99f, 2, 10, 6, true, 0.0025f, 23},  // just inside is not worse than on the limit
        {8, 0, 10, 6, false, 0.0f, 59},        // no direction
        {7, 1, 5, 4, true, 2.0f, 0},           // lower limit above the mean: value - limit
        {4, 1, 5, 4, true, -1.0f, 31},
        {5, 1, 4, 6, true, 0.5f, 12},  // lower limit under the mean
        {3, 1, 4, 6, true, -0.5f, 27},
        {11, 2, 10, 12, true, -1.0f, 31},  // upper limit under the mean: over the limit is beyond
        {9.5f, 2, 10, 12, true, 0.5f, 12},
        {5, 2, 5, 5, true, 0.0f, 23},  // limit equals the mean
    };
    for (Case const& c : cases) {
        QEvStoreSValue const value(c.value, 0.0f, static_cast<QVInstrumentParam::eval_mode_t>(c.direction), c.limit,
                                   c.mean);
        verdan::DiggerMargin const m = verdan::Bewertungsabstand(value);
        EXPECT_EQ(m.valid, c.valid) << c.value << " " << c.limit;
        EXPECT_NEAR(m.x, c.margin, 1e-5) << c.value << " " << c.limit;
        EXPECT_EQ(verdan::Farbcode(m), c.colour) << c.value << " " << c.limit;
    }
    float const nan = std::numeric_limits<float>::quiet_NaN();
    float const inf = std::numeric_limits<float>::infinity();
    // A value, limit or mean that is not finite gets the worst colour. This includes minus
    // infinity under an upper limit, which plain arithmetic would place far inside.
    for (auto [value, limit, mean] :
         std::vector<std::array<float, 3>>{{nan, 10, 6}, {8, nan, 6}, {8, 10, inf}, {-inf, 10, 6}, {inf, 10, 6}}) {
        verdan::DiggerMargin const m =
            verdan::Bewertungsabstand(QEvStoreSValue(value, 0.0f, QVInstrumentParam::evalUpper, limit, mean));
        EXPECT_EQ(verdan::Farbcode(m), 31) << value << " " << limit << " " << mean << ": never inside";
    }
    EXPECT_EQ(verdan::Farbcode({true, nan}), 31);
    EXPECT_EQ(verdan::Farbcode({true, -1.0f}), 31);
    // Beyond the limit the colour is 31 less the whole part of 8 * (1 - |margin|). At -0.9 that
    // product is 0.8, which is cut to 0, and at -0.124 it is about 7.01, which is cut to 7.
    EXPECT_EQ(verdan::Farbcode({true, -0.9f}), 31 - 0);
    EXPECT_EQ(verdan::Farbcode({true, -0.124f}), 31 - 7);
    // 24 * 0.99 = 23.76 is cut to 23, so a value almost at its mean still gets 1 and not 0.
    EXPECT_EQ(verdan::Farbcode({true, 0.99f}), 24 - 23);
}

TEST_F(DiggerWindowTest, SingleValuesRateTheirTiles) {
    BuildOpen();
    // The value of Idle, Level RMS, rotor A is rated; the tile shows the rotor it belongs to.
    StoreValue(QClavis(1, 1001, 1, 1, 150, 7), 8, 2, 10, 6);
    // Rates the existing tiles without building them anew. The tile starts with a key open in
    // rotor and sensor, finds the stored value below it and takes over the complete key and the
    // rotor's name, while its tip stays as built. The margin (10 - 8) / 4 = 0.5 gives colour 12.
    m_digger->WerteEintragen();
    EXPECT_EQ(TileAt(1, 1).colour, 12);
    EXPECT_EQ(TileAt(1, 1).key, QClavis(1, 1001, 1, 1, 150, 7));
    EXPECT_EQ(TileAt(1, 1).text, CString(L"Rotor A Housing"));
    EXPECT_EQ(TileAt(1, 1).text2, CString());
    EXPECT_EQ(TileAt(1, 1).tip, CString(L"Idle  Level  RMS  x  x  x")) << "the key before the search";
    EXPECT_EQ(TileAt(2, 1).colour, 34);
    // The worse one of rotor B wins; a later refresh searches with the chosen key only.
    StoreValue(QClavis(1, 1001, 2, 2, 150, 8), 12, 2, 10, 6);
    // The tile now searches with the complete key of rotor A, so the worse value of rotor B is out
    // of its reach until the mosaic is built again.
    m_digger->WerteEintragen();
    EXPECT_EQ(TileAt(1, 1).colour, 12) << "the tile's key is the chosen result's";
    // New tiles have open keys again, so both rotors compete. Rotor B with (10 - 12) / 4 = -0.5 is
    // the worse one and gives 31 - 4 = 27.
    m_digger->MosaikAufbauen();
    EXPECT_EQ(TileAt(1, 1).colour, 27);
    EXPECT_EQ(TileAt(1, 1).text, CString(L"Rotor B Input shaft"));

    // References only: the value with " (Ref)" and colour 38.
    StoreValue(QClavis(1, 1001, 1, 1, 151, 7), 9, 2, 10, 6);
    m_digger->Options().valuesShown = 2;
    m_digger->MosaikAufbauen();
    EXPECT_EQ(TileAt(1, 2).colour, 38);
    EXPECT_EQ(TileAt(1, 2).text2, CString((F(9) + L" (Ref)").c_str()));
    // Direction 0 of an evaluated value: 59.
    StoreValue(QClavis(2, 1001, 1, 1, 150, 7), 8, 0, 10, 6);
    m_digger->MosaikAufbauen();
    EXPECT_EQ(TileAt(2, 1).colour, 59);
    EXPECT_EQ(TileAt(2, 1).text2, CString(F(8).c_str())) << "no (Ref): it is evaluated";
}

TEST_F(DiggerWindowTest, AnEvaluatedValueBeatsReferences) {
    BuildOpen();
    // With the rotor in front of the instrument, one tile covers the quantities of a step and
    // rotor together, so the three values below compete for the tile at column 1, row 1.
    m_digger->LevelOrder() = {4, 14, 16, 18, 2, 6, 8, 10, 12, -1};
    StoreValue(QClavis(1, 1001, 1, 1, 150, 7), 9, 2, 10, 6);    // evaluated, 0.25
    StoreValue(QClavis(1, 1001, 1, 1, 151, 7), 100, 2, 10, 6);  // reference only
    StoreValue(QClavis(1, 1002, 1, 1, 160, 7), 50, 2, 10, 6);   // no limit record: reference
    m_digger->Auffrischen(true);
    ASSERT_EQ(TileAt(0, 1).text, CString(L"Rotor A Housing"));
    // Margin 0.25 gives 24 - 6 = 18. The value of 100 is far worse in numbers, but as a reference
    // it does not take part while an evaluated value exists.
    EXPECT_EQ(TileAt(1, 1).colour, 18);
    EXPECT_EQ(TileAt(1, 1).key, QClavis(1, 1001, 1, 1, 150, 7));
    EXPECT_EQ(TileAt(1, 1).text, CString(L"Level RMS"));
}

TEST_F(DiggerWindowTest, ValuesShownOnTheTiles) {
    struct Case {
        // True moves the separator up so that no used level is left below the tiles. Such a tile
        // has no name of its own to show, so the value can move up to the first line.
        bool lastLevel;
        float value;
        // With 0 the second line stays empty, with 1 it shows the value if that is beyond its
        // limit, with 2 in both cases. The value 8 is inside the limit of 10, 12 is beyond it.
        int shown;
        wchar_t const* text;  // null: the rotor's name
        bool second;
    } const cases[] = {
        {true, 8, 0, nullptr, false},  {true, 8, 1, nullptr, false},  {true, 8, 2, nullptr, true},
        {true, 12, 0, nullptr, false}, {true, 12, 1, nullptr, true},  {true, 12, 2, nullptr, true},
        {false, 8, 0, nullptr, false}, {false, 8, 1, nullptr, false}, {false, 12, 1, nullptr, true},
        {false, 8, 2, nullptr, true},
    };
    BuildOpen();
    for (Case const& c : cases) {
        m_values.SingleValueMap().clear();
        StoreValue(QClavis(1, 1001, 1, 1, 150, 7), c.value, 2, 10, 6);
        m_digger->LevelOrder() = c.lastLevel ? std::array<int, 10>{4, 16, 2, 14, 18, 6, 8, 10, 12, -1}
                                             : std::array<int, 10>{4, 16, 14, 18, 2, 6, 8, 10, 12, -1};
        m_digger->Options().valuesShown = c.shown;
        m_digger->Auffrischen(true);
        verdan::DiggerTile const& tile = TileAt(1, 1);
        std::wstring const value = F(c.value);
        SCOPED_TRACE(testing::Message() << c.lastLevel << " " << c.value << " " << c.shown);
        // On the last level the value stands in exactly one of the two lines: in the second when
        // the setting asks for it, otherwise in the first.
        EXPECT_EQ(std::wstring(tile.text2), c.second ? value : L"");
        if (c.lastLevel)
            EXPECT_EQ(std::wstring(tile.text), c.second ? L"" : value) << "the value on the first line";
        else
            EXPECT_EQ(tile.text, CString(L"Rotor A Housing"));
    }
}

TEST_F(DiggerWindowTest, CurvesRateBySensitivity) {
    BuildOpen();
    // 5 under the limit at the closest point, sensitivity 10: margin 0.5.
    StoreCurve(QClavis(3, 1002, 1, 1, 160, 7), {50, 55, 60}, {70, 60, 70}, 0.5f);
    // The distances to the limit are 20, 5 and 10, and the closest point sets the rating. It is
    // the second line, at position 1 * 0.5, as the tip shows.
    m_digger->WerteEintragen();
    verdan::DiggerTile const& tile = TileAt(3, 3);
    EXPECT_EQ(tile.colour, 12);
    EXPECT_EQ(tile.key, QClavis(3, 1002, 1, 1, 160, 7));
    EXPECT_EQ(tile.tip, CString(L"55.00 / 60.00 @  0.50"));
    EXPECT_EQ(tile.text, CString(L"Rotor A Housing"));
    // The sensitivity is the divisor of the distance, so 5 / 5 = 1 gives the best colour. A new
    // sensitivity shows once the tiles are rated again. The mosaic is rebuilt for that, so the
    // tile is fetched anew and the older reference is not used again.
    EXPECT_TRUE(m_digger->SetSensitivity(5.0f));
    m_digger->MosaikAufbauen();
    EXPECT_EQ(TileAt(3, 3).colour, 0) << "margin 1";
    // A curve over its limit.
    StoreCurve(QClavis(2, 1002, 1, 1, 160, 7), {50, 65}, {70, 60}, 1.0f);
    m_digger->Options().valuesShown = 1;
    m_digger->MosaikAufbauen();
    EXPECT_EQ(TileAt(2, 3).colour, 31);
    EXPECT_EQ(TileAt(2, 3).text2, CString(F(65).c_str()));
}

TEST_F(DiggerWindowTest, CurvesRateTheirTilesWhateverTheInstrumentSelection) {
    BuildOpen();
    // Rotor in front of instrument, so that the tile of Coast and rotor A covers several
    // instruments, among them the 1002 that the selection leaves out.
    m_digger->LevelOrder() = {4, 14, 16, 18, 2, 6, 8, 10, 12, -1};
    m_digger->Selections()[1] = {1001};
    StoreCurve(QClavis(3, 1002, 1, 1, 160, 7), {50, 55, 60}, {70, 60, 70}, 0.5f);
    m_digger->Auffrischen(true);
    ASSERT_EQ(TileAt(3, 0).text, CString(L"Coast"));
    ASSERT_EQ(TileAt(0, 1).text, CString(L"Rotor A Housing"));
    EXPECT_EQ(TileAt(3, 1).colour, 12) << "no selection filters the curves";
    // With the filter lifted the rating has to stay the same, which shows that the selection had
    // no part in it.
    m_digger->Selections()[1] = {-1};
    m_digger->Auffrischen(true);
    EXPECT_EQ(TileAt(3, 1).colour, 12);
}

TEST_F(DiggerWindowTest, TracksRateByHeadroomOverTheirMean) {
    BuildOpen();
    QClavis const track(3, 2001, 1, 1, 152, 7);
    // Headroom 5 at a learned mean of 60: margin 5 / 60.
    StoreTrack(track, {{{0, 50, 80, 60}}, {{1, 75, 80, 60}}});
    m_digger->WerteEintragen();
    EXPECT_EQ(TileAt(3, 5).colour, 24 - static_cast<int>(24.0f * 5.0f / 60.0f));
    EXPECT_EQ(TileAt(3, 5).key, track);
    // Compares the value and limit in front of the @ and leaves the position behind it open.
    EXPECT_EQ(std::wstring(TileAt(3, 5).tip).substr(0, 15), L"75.00 / 80.00 @");
    // A mean under the sensitivity: divided by the sensitivity.
    m_values.TrackScalarStore().ValueMap().clear();
    StoreTrack(track, {{{0, 75, 80, 5}}});
    // The mean of 5 is below the sensitivity of 10, so the headroom of 5 is divided by 10. Without
    // this lower bound a small mean would make the margin look larger than it is.
    m_digger->MosaikAufbauen();
    EXPECT_EQ(TileAt(3, 5).colour, 12);
    // Beyond the limit.
    m_values.TrackScalarStore().ValueMap().clear();
    StoreTrack(track, {{{0, 90, 80, 60}}});
    m_digger->Options().valuesShown = 1;
    m_digger->MosaikAufbauen();
    // For a track the tile shows the headroom, 80 - 90 = -10, and not the value of 90. The margin
    // of -10 / 60 leads to 31 - 6 = 25.
    EXPECT_EQ(TileAt(3, 5).text2, CString(F(-10).c_str()));
    EXPECT_EQ(TileAt(3, 5).colour, 31 - static_cast<int>(8.0f * (1.0f - 10.0f / 60.0f)));
}

TEST_F(DiggerWindowTest, DetailViews) {
    BuildOpen();
    StoreValue(QClavis(1, 1001, 1, 1, 150, 7), 8, 2, 10, 6, 1500);
    Click(Item(L"Idle / Level RMS / Rotor A Housing / Mic"));
    // A leaf with a single value is shown as a table of captions and values. The value tile alone
    // carries the rating colour, here 12 for margin 0.5, and the tiles all have the complete key
    // of the leaf.
    EXPECT_EQ(TileLines(), (std::vector<std::wstring>{
                               L"0 0 32 - Idle / Level RMS / Rotor A Housing / Mic | Details | 1 1001 1 1 150 7",
                               L"0 1 0 H Value |  | 1 1001 1 1 150 7", L"1 1 12 - " + F(8) + L" |  | 1 1001 1 1 150 7",
                               L"0 2 0 H Limit |  | 1 1001 1 1 150 7", L"1 2 32 - 10 |  | 1 1001 1 1 150 7",
                               L"0 3 0 H Leaned mean |  | 1 1001 1 1 150 7", L"1 3 32 - 6 |  | 1 1001 1 1 150 7",
                               L"0 4 0 H Position |  | 1 1001 1 1 150 7", L"1 4 32 - 1500 |  | 1 1001 1 1 150 7"}));
    EXPECT_EQ(m_digger->Plot(), verdan::DiggerPlot::none);

    StoreCurve(QClavis(3, 1002, 1, 1, 160, 7), {50, 55, 60}, {70, 60, 70}, 0.5f);
    Click(Item(L"Coast / Spectrum / Rotor A Housing / Mic"));
    EXPECT_EQ(TileLines(),
              (std::vector<std::wstring>{L"0 0 32 - Coast / Spectrum / Rotor A Housing / Mic |  | 3 1002 1 1 160 7",
                                         L"1 0 0 H Value / Limit: 55.00 / 60.00 @   0.50 |  | 3 1002 1 1 160 7",
                                         L"1 1 32 - Value / Limit: 55.00 / 60.00 @   0.50 |  | 3 1002 1 1 160 7"}));
    // A curve's details have one tile that the plot is laid over, the one below the header with
    // the value and limit.
    EXPECT_EQ(m_digger->ScopeTile(), Tile(1, 1));
    EXPECT_EQ(m_digger->Plot(), verdan::DiggerPlot::curve);
    EXPECT_EQ(m_digger->PlotSelector(), 1002);
    // Buffer 0 holds the measured curve and buffer 1 its limit, line by line of the same length.
    EXPECT_EQ(m_digger->CurveBuffer(0).DLen(), 3u);
    EXPECT_EQ(m_digger->CurveBuffer(1).DLen(), 3u);

    QClavis const track(3, 2001, 1, 1, 152, 7);
    StoreTrack(track, {{{0, 50, 80, 60}}, {{1, 75, 80, 60}}});
    Click(Item(L"Coast / Level track / Rotor A Housing / Mic"));
    EXPECT_EQ(m_digger->Plot(), verdan::DiggerPlot::track);
    EXPECT_EQ(std::wstring(TileAt(1, 0).text).substr(0, 31), L"Value / Limit: 75.00 / 80.00 @ ");
    // One polygon point per track point.
    EXPECT_EQ(m_digger->PolygonBuffer(0).NPoints(), 2u);

    // Nothing is stored for this leaf, so a single tile says so together with the text of the key.
    Click(Item(L"Run up / Order / Rotor B Input shaft / Accel"));
    EXPECT_EQ(TileLines(),
              (std::vector<std::wstring>{L"0 0 32 - Run up / Order / Rotor B Input shaft / Accel | Run up  "
                                         L"Order  O2  Rotor B  Input shaft  Accel: not found | 2 3001 2 2 "
                                         L"170 8"}));
    // Language 0x0407 is German. The text is composed while the details are built, so the language
    // has to be set before that call and is put back at once for the code that follows. Just the
    // fixed words change; the names come from the tables.
    platform::SetResourceLanguage(0x0407);
    m_digger->DetailsZeigen();
    platform::SetResourceLanguage(0);
    EXPECT_EQ(TileAt(0, 0).text2, CString(L"Run up  Order  O2  Rotor B  Input shaft  Accel: nicht gefunden"));
}

TEST_F(DiggerWindowTest, NavigationByZoomHomeAndTree) {
    BuildOpen();
    // A data tile zooms one level down into the child it belongs to.
    m_digger->SteinEreignis(Tile(1, 1), 0, 0);
    ASSERT_EQ(m_windows.zooms.size(), 1u);
    EXPECT_EQ(m_digger->SelectedItem(), Item(L"Idle"));
    // The focus key is the key of the tile that was entered, so the place in the former view is
    // remembered.
    EXPECT_EQ(m_digger->FocusKey(), QClavis(1, 1001, -1, -1, 150, -1));
    EXPECT_EQ(TileAt(0, 0).text, CString(L"Idle"));
    EXPECT_EQ(TileAt(0, 0).colour, 35);
    EXPECT_EQ(TileAt(1, 0).text, CString(L"Level RMS"));
    EXPECT_EQ(TileAt(0, 1).text, CString(L"Rotor A Housing"));
    // With the test step fixed by the selection, quantities and rotors become the axes and the
    // sensors are the level left below the tiles.
    EXPECT_EQ(TileAt(1, 1).level, 18);
    // The corner goes one level up.
    m_digger->SteinEreignis(Tile(0, 0), 0, 0);
    EXPECT_EQ(m_digger->SelectedItem(), -1);
    EXPECT_TRUE(m_digger->FocusKey().IsEmpty());
    EXPECT_EQ(TileAt(1, 0).text, CString(L"Idle"));
    // Down twice, then to a leaf: the details.
    m_digger->SteinEreignis(Tile(1, 1), 0, 0);
    // The tiles were rebuilt by the first zoom, so the same column and row now lead from Idle into
    // Level RMS.
    m_digger->SteinEreignis(Tile(1, 1), 0, 0);
    EXPECT_EQ(m_digger->SelectedItem(), Item(L"Idle / Level RMS"));
    EXPECT_EQ(TileAt(1, 1).level, 2);
    m_digger->SteinEreignis(Tile(1, 1), 0, 0);
    EXPECT_EQ(m_digger->SelectedItem(), Item(L"Idle / Level RMS / Rotor A Housing / Mic"));
    EXPECT_EQ(TileAt(0, 0).text2, CString(L"Idle  Level  RMS  Rotor A  Housing  Mic: not found"));
    // Up from the leaf: its parent's children are leaves, so the grandparent is shown.
    m_digger->SteinEreignis(Tile(0, 0), 0, 0);
    EXPECT_EQ(m_digger->SelectedItem(), Item(L"Idle / Level RMS"));
    // Home.
    m_digger->MenueKommando(0);
    EXPECT_EQ(m_digger->SelectedItem(), -1);
    EXPECT_EQ(TileAt(3, 0).text, CString(L"Coast"));
    // An item whose children are leaves selects its parent.
    Click(Item(L"Run up / Spectrum / Rotor A Housing"));
    EXPECT_EQ(m_digger->SelectedItem(), Item(L"Run up / Spectrum"));
    EXPECT_EQ(TileAt(0, 0).text, CString(L"Run up / Spectrum"));
    // A click gives the focus key; the next refresh puts the focus on its tile.
    m_digger->MenueKommando(0);
    // In the top view column 2, row 3 is Run up with Spectrum.
    m_digger->SteinEreignis(Tile(2, 3), 2, 0);
    EXPECT_EQ(m_digger->FocusKey(), QClavis(2, 1002, -1, -1, 160, -1));
    m_digger->SteinEreignis(Tile(0, 3), 2, 0);
    EXPECT_EQ(m_digger->FocusKey(), QClavis(2, 1002, -1, -1, 160, -1)) << "headers give no focus key";
    StoreValue(QClavis(2, 1002, 1, 1, 160, 7), 8, 2, 10, 6);
    m_digger->Auffrischen(false);
    for (verdan::DiggerTile const& tile : m_digger->Tiles())
        EXPECT_EQ(tile.focus, tile.column == 2 && tile.row == 3) << tile.column << "," << tile.row;
}

TEST_F(DiggerWindowTest, CtrlDoubleClickAsksTheInspector) {
    BuildOpen();
    auto* recorder = new InspectorRecorder;
    recorder->Create(L"Recorder", m_root.get());
    m_root->AddModule(recorder);
    m_dispatcher.AddClient(L"HalloInspektorQ", recorder, AsCommandHandler(&InspectorRecorder::OnInspector), L"Recorder",
                           nullptr);
    StoreValue(QClavis(1, 1001, 2, 2, 150, 8), 12, 2, 10, 6);
    // Rating gives the tile the complete key of the value it shows. The inspector receives that
    // key, so its six parts contain no -1.
    m_digger->WerteEintragen();
    // The same double click without Ctrl would zoom; with it, neither the view nor the selection
    // changes.
    m_digger->SteinEreignis(Tile(1, 1), 0, 8 | 1);
    EXPECT_TRUE(m_windows.zooms.empty());
    EXPECT_EQ(m_digger->SelectedItem(), -1);
    ASSERT_EQ(recorder->keys.size(), 1u);
    EXPECT_EQ(recorder->numbers[0], 1u);
    EXPECT_EQ(recorder->keys[0], (std::vector<int>{1, 1001, 2, 2, 150, 8}));
    EXPECT_EQ(recorder->texts, 0);
}

TEST_F(DiggerWindowTest, SettingsThroughLookup) {
    Build();
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    m_digger->Lookup(lookup::read);
    int levels[10] = {};
    // Reading also leaves the defaults in the sea for entries that were missing, so a lookup that
    // does not write finds them here.
    ASSERT_EQ(sea.LookupIntVector(lookup::readonly, L"Digger-Ebenen", levels, 10), lookup::existed);
    EXPECT_EQ(std::vector<int>(levels, levels + 10), (std::vector<int>{4, 16, 14, 18, 2, 6, 8, 10, 12, -1}));
    // The default of -5 is a value that the settings do not have, so a missing entry would show up
    // as a mismatch.
    EXPECT_EQ(sea.LookupGetInt(L"Digger-EbenenVerwendet", 0, -5), 9);
    EXPECT_EQ(sea.LookupGetFloat(L"Digger-MosaikOptionen", 1, -5.0f), 10.0f);
    EXPECT_EQ(sea.LookupGetInt(L"Digger-BerichtsOptionen", 1, -5), 0);

    m_digger->LevelOrder() = {16, 4, 2, 14, 18, 6, 8, 10, 12, -1};
    m_digger->Selections()[0] = {1, 3};
    m_digger->Selections()[1] = {};
    // The members in order are layout, shown values, sensitivity and sensor column.
    m_digger->Options() = {1, 2, 4.5f, 1};
    m_digger->SetSortKey(5);
    m_digger->Lookup(lookup::write);

    CDiggerWindowModule other;
    // The entries are named after the module, "Digger-" and the setting, so a second module with
    // the same name reads what the first one wrote.
    other.SetName(L"Digger");
    other.Lookup(lookup::read);
    EXPECT_EQ(other.LevelOrder(), m_digger->LevelOrder());
    EXPECT_EQ(other.Selections()[0], (std::set<int>{1, 3}));
    // The empty selection has to come back as empty. If it came back as {-1}, a level with nothing
    // chosen would show everything after a restart.
    EXPECT_EQ(other.Selections()[1], std::set<int>{});
    EXPECT_EQ(other.Selections()[3], (std::set<int>{-1}));
    EXPECT_EQ(other.Options().layout, 1);
    EXPECT_EQ(other.Options().valuesShown, 2);
    EXPECT_EQ(other.Options().sensitivity, 4.5f);
    EXPECT_EQ(other.Options().sensorColumn, 1);
    EXPECT_EQ(other.SortKey(), 5);

    m_digger->Lookup(lookup::remove);
    // Removing has to take every listed entry out of the sea, including those that were written
    // with default values.
    for (wchar_t const* key :
         {L"Digger-Ebenen", L"Digger-EbenenVerwendet", L"Digger-ModeAuswahl", L"Digger-InstrumentAuswahl",
          L"Digger-LocationAuswahl", L"Digger-MosaikAufbau", L"Digger-MosaikOptionen", L"Digger-BerichtsOptionen"})
        EXPECT_EQ(sea.FindEntry(key), nullptr) << std::wstring(key);
}

TEST_F(DiggerWindowTest, BadSettingsAreRefusedOneMessageEach) {
    Build();
    struct Case {
        int count;
        std::vector<int> levels;
        float sensitivity;
        int expectedCount;
        // True means that the stored order is refused and the default one stays, together with its
        // count of 9. That happens for a level that occurs twice among the valid entries, here the
        // 4. An unknown level such as 99 is accepted without a message.
        bool orderKept;
        float expectedSensitivity;
        size_t messages;
    } const cases[] = {
        {11, {4, 16, 14, 18, 2, 6, 8, 10, 12, 99}, 10.0f, 10, false, 10.0f, 1},
        {-3, {4, 16, 14, 18, 2, 6, 8, 10, 12, -1}, 10.0f, 0, false, 10.0f, 1},
        {3, {4, 16, 4, 18, 2, 6, 8, 10, 12, -1}, 10.0f, 9, true, 10.0f, 1},
        {9, {4, 16, 14, 18, 2, 6, 8, 10, 12, -1}, 0.0f, 9, false, 10.0f, 1},
        {9, {4, 16, 14, 18, 2, 6, 8, 10, 12, -1}, -1.0f, 9, false, 10.0f, 1},
        {9, {99, 16, 14, 18, 2, 6, 8, 10, 12, -1}, 2.5f, 9, false, 2.5f, 0},
    };
    CResourceSea& sea = *CSeaBase::ApplicationSea();
    for (Case const& c : cases) {
        // A new module for each case, so that a refused setting falls back to the defaults and not
        // to the values of the case before.
        CDiggerWindowModule module;
        module.SetName(L"Digger");
        // Local copies, because the cases are const while the lookups take a buffer and a variable
        // they may also write to.
        std::vector<int> levels = c.levels;
        sea.LookupIntVector(lookup::write, L"Digger-Ebenen", levels.data(), 10);
        SetInt(L"Digger-EbenenVerwendet", c.count);
        float sensitivity = c.sensitivity;
        sea.LookupFloat(lookup::write, L"Digger-MosaikOptionen", sensitivity, 1);
        // Begun after the settings are written, so that it hears the messages of the read alone.
        OutputCapture capture;
        module.Lookup(lookup::read);
        EXPECT_EQ(capture.reports().size(), c.messages) << c.count << " " << c.sensitivity;
        EXPECT_EQ(module.LevelCount(), c.expectedCount);
        EXPECT_EQ(module.Options().sensitivity, c.expectedSensitivity);
        if (c.orderKept)
            EXPECT_EQ(module.LevelOrder(), (std::array<int, 10>{4, 16, 14, 18, 2, 6, 8, 10, 12, -1}));
        else
            EXPECT_EQ(std::vector<int>(module.LevelOrder().begin(), module.LevelOrder().end()), c.levels);
        // Holds for the stored count of 11 too, which is cut to the ten places of the order.
        EXPECT_LE(module.UsedLevels().size(), 10u);
    }
    OutputCapture capture;
    EXPECT_FALSE(m_digger->SetSensitivity(0.0f));
    EXPECT_FALSE(m_digger->SetSensitivity(-1.0f));
    // NaN fails each comparison with a number, so a simple test for values at or below zero would
    // let it pass. It has to be refused like infinity, and the old sensitivity stays.
    EXPECT_FALSE(m_digger->SetSensitivity(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(m_digger->SetSensitivity(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(m_digger->Options().sensitivity, 10.0f);
    EXPECT_EQ(capture.reports().size(), 4u);
    EXPECT_TRUE(m_digger->SetSensitivity(0.5f));
}

TEST_F(DiggerWindowTest, AllTenLevelsUsedWalkNoFurther) {
    // One more than there are places. The read cuts it to 10, and as the order below contains
    // neither a separator nor a -1, all ten levels are used.
    SetInt(L"Digger-EbenenVerwendet", 11);
    std::vector<int> levels = {4, 16, 14, 18, 6, 8, 10, 12, 99, 98};
    CSeaBase::ApplicationSea()->LookupIntVector(lookup::write, L"Digger-Ebenen", levels.data(), 10);
    Build();
    m_digger->Lookup(lookup::read);
    ASSERT_EQ(m_digger->UsedLevels().size(), 10u);
    ASSERT_TRUE(m_digger->FensterOeffnen());
    // Ten path parts, one per level; the levels behind the gear have no names, so their parts are
    // empty.
    int const leaf = Item(L"Idle / Level RMS / Rotor A Housing / Mic / Gear 1 /  /  /  /  / ");
    ASSERT_GE(leaf, 0);
    Click(leaf);
    EXPECT_EQ(m_digger->SelectedItem(), leaf);
    // Going up, going home and clicking each tile have no expectations of their own. They run the
    // code that steps from a level to the next one, which at the tenth must not read beyond the
    // order.
    m_digger->SteinEreignis(Tile(0, 0), 0, 0);
    m_digger->MenueKommando(0);
    for (size_t i = 0; i < m_digger->Tiles().size(); ++i)
        m_digger->SteinEreignis(static_cast<int>(i), 2, 0);
    EXPECT_GE(m_digger->BaumItemSuchen(2, QClavis(1, 1001, 1, 1, 150, 7)), 0);
    // Level 98 stands two entries below the eighth level: the item at that level.
    int const eighth = m_digger->BaumItemSuchen(98, QClavis(1, 1001, 1, 1, 150, 7));
    ASSERT_GE(eighth, 0);
    int const parent = m_digger->Tree()[static_cast<size_t>(leaf)].parent;
    // The leaf is on the tenth level, so the parent of its parent is on the eighth.
    EXPECT_EQ(eighth, m_digger->Tree()[static_cast<size_t>(parent)].parent);
    // Level 97 does not occur in the order, so there is no item to find.
    EXPECT_EQ(m_digger->BaumItemSuchen(97, QClavis(1, 1001, 1, 1, 150, 7)), -1);
}

TEST_F(DiggerWindowTest, LongNamesAreCut) {
    std::string lake = ReadBytes(Fixture("mosaic.lake"));
    std::string const name(197, 'N');  // the longest a table row takes
    lake.replace(lake.find("1 Idle"), 6, "1 " + name);
    lake.replace(lake.find("1001 Level"), 10, "1001 " + name);
    TempFolder folder;
    WriteBytes(folder / "long.lake", lake);
    // SetUp has already read the normal fixture, whose entries and tables are replaced here before
    // the module is built.
    CParameterLake::Lake().clear();
    ASSERT_TRUE(CParameterLake::Lake().read(folder.File("long.lake")));
    ASSERT_TRUE(m_instance.ReadTablesFromCandidateLake());
    BuildOpen();
    ASSERT_FALSE(m_digger->Tree().empty());
    for (verdan::DiggerTreeItem const& item : m_digger->Tree())
        EXPECT_LE(item.text.GetLength(), 199);
    EXPECT_EQ(m_digger->Tree()[0].text.GetLength(), 197);
    // The name of 197 characters, a blank and "RMS" would make 201, so this text is cut, while the
    // test step's name of 197 above fits as it is.
    EXPECT_EQ(m_digger->Tree()[1].text.GetLength(), 199) << "name and parameter";
    StoreValue(QClavis(1, 1001, 1, 1, 150, 7), 8, 2, 10, 6);
    // Shows the value on the second line as well, so that this text is covered by the length
    // checks.
    m_digger->Options().valuesShown = 2;
    m_digger->Auffrischen(true);
    // Goes through three views: the mosaic of the top, the one below the first test step and the
    // details of a leaf. The length limits hold in each: 99 characters for either line of a tile
    // and 79 for its tip.
    for (int i = 0; i < 3; ++i) {
        if (i == 1)
            m_digger->SteinEreignis(Tile(1, 1), 0, 0);
        if (i == 2) {
            int leaf = 0;
            // Follows the first child down to a leaf, since the long names make paths unhandy
            // here.
            while (!m_digger->Tree()[static_cast<size_t>(leaf)].children.empty())
                leaf = m_digger->Tree()[static_cast<size_t>(leaf)].children.front();
            Click(leaf);
            ASSERT_EQ(m_digger->SelectedItem(), leaf);
        }
        ASSERT_FALSE(m_digger->Tiles().empty());
        for (verdan::DiggerTile const& tile : m_digger->Tiles()) {
            EXPECT_LE(tile.text.GetLength(), 99);
            EXPECT_LE(tile.text2.GetLength(), 99);
            EXPECT_LE(tile.tip.GetLength(), 79);
        }
    }
    // The leaf's path contains both long names, so the corner text and the tip reach their limits
    // exactly; a shorter result would mean that too much was cut.
    EXPECT_EQ(TileAt(0, 0).text.GetLength(), 99);
    EXPECT_EQ(TileAt(0, 0).tip.GetLength(), 79);
}

TEST_F(DiggerWindowTest, EachMissingStoreSaysWhatStaysEmpty) {
    wchar_t const* const noValues = L"Digger: no value store; the tiles of the mosaic stay empty.\n";
    wchar_t const* const noShop = L"Digger: no result shop; the error list stays empty.\n";
    wchar_t const* const noValuesDe = L"Digger: kein Wertespeicher; die Steine des Mosaiks bleiben leer.\n";
    wchar_t const* const noShopDe = L"Digger: kein Ergebnisspeicher; die Fehlerliste bleibt leer.\n";
    struct Case {
        bool values;
        bool shop;
        LANGID language;
        std::vector<std::wstring> messages;
    } const cases[] = {
        {false, false, 0, {noValues, noShop}},          {true, false, 0, {noShop}}, {false, true, 0, {noValues}},
        {false, false, 0x0407, {noValuesDe, noShopDe}}, {true, true, 0, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values << c.shop << " " << c.language);
        TearDown();
        m_windows = DiggerWindowsStandIn();
        SetUp();
        // Released after SetUp has registered it. The value stored below still lands in m_values,
        // but the module cannot reach it.
        if (!c.values)
            CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        if (!c.shop)
            CEvStoreServer<CResultShop>::Object().Release(-1);
        StoreValue(QClavis(1, 1001, 1, 1, 150, 7), 8, 2, 10, 6);
        // The messages are composed while the module is built and opened, so the language and the
        // capture have to be in place before that.
        platform::SetResourceLanguage(c.language);
        OutputCapture capture;
        BuildOpen();
        platform::SetResourceLanguage(0);
        std::vector<std::wstring> messages;
        for (auto const& report : capture.reports())
            messages.emplace_back(report.text);
        EXPECT_EQ(messages, c.messages);
        ASSERT_FALSE(m_digger->Tiles().empty());
        if (c.values) {
            EXPECT_EQ(TileAt(1, 1).colour, 12) << "the value is rated";
            continue;
        }
        // Without a value store the layout is still built from the tables; the data tiles keep the
        // colour for no result.
        for (verdan::DiggerTile const& tile : m_digger->Tiles())
            EXPECT_TRUE(tile.header || tile.colour == 34) << tile.column << "," << tile.row;
        Click(Item(L"Idle / Level RMS / Rotor A Housing / Mic"));
        EXPECT_EQ(TileAt(0, 0).text2, CString(L"Idle  Level  RMS  Rotor A  Housing  Mic: not found"));
    }
}

TEST_F(DiggerWindowTest, WindowStateAndTheOpenAtStartPreference) {
    Build();
    CResourceSea& preferences = *CSeaBase::PreferenceSea();
    // Closed by hand: closed at the next start.
    m_digger->OnUserIfCommand(0);
    EXPECT_EQ(m_windows.opened, 1);
    EXPECT_FALSE(m_windows.treeShown == 0);
    m_digger->OnUserIfCommand(0);
    EXPECT_EQ(m_windows.closed, 1);
    // The default passed here is the opposite of the expected value, so the check succeeds just if
    // the state was really stored.
    EXPECT_FALSE(preferences.LookupGetBool(L"Digger-BeimStartOffen", 0, true));
    // Open at the end of the program: open at the next start.
    m_digger->OnPopupDialog();
    // The window is open after the first call, so the second one brings it to the front instead of
    // opening it again.
    m_digger->OnPopupDialog();
    EXPECT_EQ(m_windows.broughtToFront, 1);
    // Closing while the program ends is not the user's choice, so the preference has to keep the
    // window as open. The flag has to be set before the frame goes.
    m_windows.exiting = true;
    m_windows.Close(*m_digger);
    EXPECT_TRUE(preferences.LookupGetBool(L"Digger-BeimStartOffen", 0, false));
    m_windows.exiting = false;
    m_dispatcher.ProcessCommand(mcSetSpecialMode, 3, nullptr, mcShutdown);
    m_root.reset();
    // Reset so that the count below belongs to the newly built module alone.
    m_windows.opened = 0;
    Build();
    EXPECT_EQ(m_windows.opened, 1) << "opened at creation";
    EXPECT_GT(m_windows.mosaicShown, 0);

    // Preferences changing: 0 stores the state and the position, 1 applies it.
    m_dispatcher.ProcessCommand(mcPreferencesChanging, 0, nullptr, nullptr);
    EXPECT_EQ(m_windows.saved, 1);
    preferences.LookupSetBool(L"Digger-BeimStartOffen", false, 0);
    m_dispatcher.ProcessCommand(mcPreferencesChanging, 1, nullptr, nullptr);
    EXPECT_FALSE(m_windows.open);
    preferences.LookupSetBool(L"Digger-BeimStartOffen", true, 0);
    m_dispatcher.ProcessCommand(mcPreferencesChanging, 1, nullptr, nullptr);
    EXPECT_TRUE(m_windows.open);
    // The window is already open this time, so the stored position is applied to it instead of
    // opening it.
    m_dispatcher.ProcessCommand(mcPreferencesChanging, 1, nullptr, nullptr);
    EXPECT_EQ(m_windows.loaded, 1);

    // A frame that cannot be made leaves the window closed, without a message.
    m_windows.Close(*m_digger);
    m_windows.canOpen = false;
    OutputCapture capture;
    EXPECT_FALSE(m_digger->FensterOeffnen());
    EXPECT_TRUE(capture.reports().empty()) << capture.text();
    m_digger->OnUpdateUserIfCommand(0, nullptr);
    EXPECT_FALSE(m_windows.lastCheck);
    // Commands change nothing while closed.
    int const shown = m_windows.mosaicShown;
    // With the window closed both commands must leave the mosaic alone; it is built when the
    // window opens.
    m_dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, nullptr);
    m_dispatcher.ProcessCommand(mcRefreshReport, 0, nullptr, nullptr);
    EXPECT_EQ(m_windows.mosaicShown, shown);
}

TEST_F(DiggerWindowTest, RefreshCompletesTheTreeAndRebuildsOnlyWhenItGrew) {
    BuildOpen();
    size_t const items = m_digger->Tree().size();
    int const shown = m_windows.treeShown;
    // Cleared so that the record holds the order of this one refresh.
    m_windows.shown.clear();
    m_dispatcher.ProcessCommand(mcRefreshReport, 0, nullptr, nullptr);
    EXPECT_EQ(m_digger->Tree().size(), items);
    EXPECT_EQ(m_windows.treeShown, shown) << "nothing added";
    EXPECT_EQ(m_windows.shown, L"EM") << "the error list, then the tile values";
    auto& quantities = const_cast<CQUniqueTable<QClavis, QVIpParamAndStore>&>(m_instance.IpParamAndStore());
    // A quantity for Run up that the tree does not have yet. Its test step exists, so three items
    // are added: instrument, rotor and sensor.
    quantities.insert({QClavis(2, 2001, 1, 1, 152, 7), QVIpParamAndStore{}});
    m_dispatcher.ProcessCommand(mcRefreshReport, 0, nullptr, nullptr);
    EXPECT_EQ(m_digger->Tree().size(), items + 3);
    EXPECT_EQ(TileAt(2, 5).key, QClavis(2, 2001, -1, -1, 152, -1)) << "the mosaic was rebuilt";
    EXPECT_GE(Item(L"Run up / Level track / Rotor A Housing / Mic"), 0);
    m_windows.shown.clear();
    // Here the mosaic is built although the tree has not grown, unlike with the refresh command
    // above.
    m_dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, nullptr);
    EXPECT_EQ(m_digger->Tree().size(), items + 3);
    EXPECT_EQ(m_windows.shown, L"MEM") << "the mosaic built, the error list, then the tile values";
}

TEST_F(DiggerWindowTest, ContextMenuCommands) {
    Build();
    m_digger->ProcessContextMenu(CDiggerWindowModule::menuOptions);
    EXPECT_EQ(m_windows.settingsShown, 1);
    m_digger->MenueKommando(1);
    EXPECT_EQ(m_windows.settingsShown, 2);
    // A number that is no menu command is ignored.
    m_digger->ProcessContextMenu(7);
    EXPECT_EQ(m_windows.opened, 0);
    m_digger->ProcessContextMenu(CDiggerWindowModule::menuWindow);
    EXPECT_EQ(m_windows.opened, 1);
}

TEST(DiggerDropLevel, DropsAsTheOrderListDoes) {
    struct Case {
        // Both are indexes into the order. The dragged entry goes in front of the target: dragging
        // 0 to 3 takes out the 4 and puts it before the 18. A drop onto the entry right below
        // therefore changes nothing, and a target of -1 means the end of the valid entries.
        int dragged, target;
        bool changed;
        std::array<int, 10> order;
    } const cases[] = {
        {0, 0, false, {4, 16, 14, 18, 2, 6, 8, 10, 12, -1}},  // onto itself
        {0, 1, false, {4, 16, 14, 18, 2, 6, 8, 10, 12, -1}},  // onto the one below
        {0, 3, true, {16, 14, 4, 18, 2, 6, 8, 10, 12, -1}},   // below itself
        {4, 0, true, {2, 4, 16, 14, 18, 6, 8, 10, 12, -1}},   // the separator to the top
        {1, -1, true, {4, 14, 18, 2, 6, 8, 10, 12, 16, -1}},  // to the end
        {8, 2, true, {4, 16, 12, 14, 18, 2, 6, 8, 10, -1}},   // upwards
        {9, 0, false, {4, 16, 14, 18, 2, 6, 8, 10, 12, -1}},  // beyond the valid entries
        {0, 9, false, {4, 16, 14, 18, 2, 6, 8, 10, 12, -1}}, {-1, 0, false, {4, 16, 14, 18, 2, 6, 8, 10, 12, -1}},
    };
    for (Case const& c : cases) {
        std::array<int, 10> order{4, 16, 14, 18, 2, 6, 8, 10, 12, -1};
        // With 9 valid entries the indexes 0 to 8 can be used. Index 9 holds the -1, which can be
        // neither dragged nor a target and keeps its place at the end.
        EXPECT_EQ(verdan::DiggerDropLevel(order, 9, c.dragged, c.target), c.changed) << c.dragged << " " << c.target;
        EXPECT_EQ(order, c.order) << c.dragged << " " << c.target;
    }
}

}  // namespace verdantest
