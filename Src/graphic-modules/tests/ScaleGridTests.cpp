// The scale grid without windows: scalings, zoom, wheel and keys, mapping, attached axes, data
// bounds, settings, markers and what its drawing leaves on a recording hook.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GScaleGrid.h"

#include "Bellcove/ResourceList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

using orbelletest::PageTest;

// Opens the markers of the grid to the tests.
class MarkedGrid : public CGScaleGrid {
public:
    using CGScaleGrid::DoAutoscale;
    using CGScaleGrid::RemoveAllMarks;
    using CGScaleGrid::RemoveMark;
    using CGScaleGrid::SetNewMark;
};

// A view that is no scale grid but offers its scalings, a third axis among them.
class ScalingView : public CGraphMod {
public:
    // Reports the same data source word as a scale grid, although the class is not derived from
    // one.
    unsigned int SupportedDataSource() const override { return CGScaleGrid::kDataSourceKind; }
    long ProcessGMCommand(CGraphModCommand* command, wchar_t const* text) override {
        // The third axis runs from -40 to 20 in steps of 10. The legend test below derives its
        // expected numbers from these three values.
        if (command->Is(L"GetZScale")) {
            command->SetValues(-40, 20, 10);
            return 1;
        }
        // Notes the bounds that a following axis sends back, already converted into this view's
        // own values, so that a test can check the inverse conversion.
        if (command->Is(L"SetZBounds")) {
            bounds.push_back({command->value1, command->value2});
            return 1;
        }
        // X and Y requests go to the base class, so this view has nothing but a Z scale of its own
        // to offer.
        return CGraphMod::ProcessGMCommand(command, text);
    }
    std::vector<std::pair<double, double>> bounds;
};

// Fixture for the grids on a page. The grids are handed out as plain pointers and are not deleted
// by the tests, except where one is removed through the page.
class ScaleGrid : public PageTest {
protected:
    // The page starts without stored settings, so a new grid shows its defaults unless the test
    // writes an entry before creating it.
    void SetUp() override { page = PageFromLines({}); }
    // Creates the grid through the register by its class name, as a layout would. Without a parent
    // it goes on the fixture's page; the bad-settings and wheel tests pass pages of their own.
    CGScaleGrid* Grid(wchar_t const* name, CGraphMod* parent = nullptr) {
        auto* grid = dynamic_cast<CGScaleGrid*>(
            (parent != nullptr ? parent : page)->CreateSubModule(L"CGScaleGrid", name, name, 12));
        EXPECT_NE(grid, nullptr);
        return grid;
    }
    // MarkedGrid has no registered name, so the steps of a creation are done by hand: create under
    // the page, add to it, then PostCreate, which reads the settings and therefore needs the name
    // and page to be set.
    MarkedGrid* Marked(wchar_t const* name) {
        auto* grid = new MarkedGrid;
        grid->Create(name, page);
        page->AddModule(grid);
        grid->PostCreate();
        return grid;
    }
    // Empties the recording first, so the counts and indices checked afterwards belong to this one
    // drawing.
    void Draw(CGScaleGrid* grid) {
        windows.ClearDrawing();
        grid->OnDraw(windows.Dc());
    }
    // Keeps the order of drawing; several tests pick a label by its index in this list.
    std::vector<CString> TextsDrawn() const {
        std::vector<CString> result;
        for (auto const& text : windows.texts)
            result.push_back(text.text);
        return result;
    }
    CLayoutViewContainer* page = nullptr;
};

TEST_F(ScaleGrid, ANewGridHasItsDefaults) {
    CGScaleGrid* grid = Grid(L"G");
    EXPECT_FLOAT_EQ(grid->Width(), 6.0F);
    EXPECT_FLOAT_EQ(grid->Height(), 4.0F);
    EXPECT_EQ(grid->Transparent(), 1);
    double xmin, xmax, xstep, ymin, ymax, ystep;
    grid->GetXYScaling(xmin, xmax, xstep, ymin, ymax, ystep);
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 10);
    EXPECT_EQ(xstep, 1);
    EXPECT_EQ(ymax, 10);
    // Negative as in LOGFONT, where a height below zero means the character height rather than the
    // cell height.
    EXPECT_EQ(grid->GetLabelFont().lfHeight, -9);
    EXPECT_EQ(CString(grid->GetLabelFont().lfFaceName), CString(L"Arial"));
    EXPECT_EQ(grid->MaxOrderMarkerLines(), 10);
    EXPECT_EQ(grid->ScalePagesHandedOut(), 0);
}

// Creating a grid is what makes the key: the first grid leaves 10 in the project's settings, then
// 25 is written and a second grid picks that up. The limit is read at creation, hence the new grid
// H.
TEST_F(ScaleGrid, TheMarkerLineCountComesFromTheProjectSea) {
    CResourceSea* project = page->TheProjectSea();
    Grid(L"G");
    int stored = 0;
    EXPECT_EQ(project->LookupInt(lookup::readonly, L"CurvePlot-MaxOrderMarkerLines", stored), 1)
        << "a missing key is made with the default";
    EXPECT_EQ(stored, 10);
    int lines = 25;
    project->LookupInt(lookup::write, L"CurvePlot-MaxOrderMarkerLines", lines);
    EXPECT_EQ(Grid(L"H")->MaxOrderMarkerLines(), 25);
}

TEST_F(ScaleGrid, AReversedXRangeMirrorsAndTheAutoscalerFillsTheStep) {
    CGScaleGrid* grid = Grid(L"G");
    // The ends come in descending order and the step is 0. X is stored ascending with the mirror
    // flag set, and the autoscaler picks 2 for a span of 10.
    grid->SetXScaling(10, 0, 0);
    EXPECT_TRUE(grid->MirrorX());
    EXPECT_EQ(grid->XAxis().min, 0);
    EXPECT_EQ(grid->XAxis().max, 10);
    EXPECT_EQ(grid->XAxis().step, 2);
    // The command gives the range back in the direction it was set, 10 to 0, while XAxis() holds
    // the sorted 0 to 10. Code that uses both must not mix them.
    CGraphModCommand get(L"GetXScale", 0);
    EXPECT_EQ(grid->ProcessGMCommand(&get), 1);
    EXPECT_EQ(get.value1, 10);
    EXPECT_EQ(get.value2, 0);
    EXPECT_EQ(get.value3, 2);
    // Y has no mirroring here: a descending range is kept as it is, with min above max.
    grid->SetYScaling(10, 0, 1);
    EXPECT_EQ(grid->YAxis().min, 10);
    EXPECT_EQ(grid->YAxis().max, 0);
    // An empty range keeps the step; a value that is not finite changes nothing.
    grid->SetXScaling(5, 5, 0);
    EXPECT_EQ(grid->XAxis().step, 2);
    // Not a number compares false with everything, so it would slip through a plain range check.
    // The minimum staying at 5 shows that the whole call was refused.
    grid->SetXScaling(std::numeric_limits<double>::quiet_NaN(), 1, 1);
    EXPECT_EQ(grid->XAxis().min, 5);
}

// An axis before and after one zoom; a nonzero "in" zooms in, zero zooms out.
struct ZoomCase {
    double lo, hi, step;
    int in;
    double newLo, newHi, newStep;
};

TEST(ScaleGridZoom, ZoomsToWholeHalfSteps) {
    double const nan = std::numeric_limits<double>::quiet_NaN();
    // Zooming in on 0..10 with step 1 takes one step off both ends and gives 1..9. Zooming out
    // gives 0..14 with step 2, so the result is not symmetric about the old middle. A step of 0
    // gives the same 1..9 as a step of 1.
    const ZoomCase cases[] = {
        {0, 10, 1, 1, 1, 9, 1},
        {0, 10, 1, 0, 0, 14, 2},
        {-5, 5, 1, 0, -8, 6, 2},
        {0, 100, 20, 1, 20, 80, 10},
        {0, 10, 0, 1, 1, 9, 1},
        {0, 0.01, 0.001, 1, 0.001, 0.009, 0.001},
        // An empty or unreadable range stays as it is (the mantissa loop had no end there).
        {3, 3, 1, 1, 3, 3, 1},
        {3, 3, 0, 0, 3, 3, 0},
        {nan, 1, 1, 1, nan, 1, 1},
        {0, 1e308, 1, 0, 0, 1e308, 1},
    };
    for (ZoomCase const& c : cases) {
        double lo = c.lo, hi = c.hi, step = c.step;
        // ZoomAxis changes its arguments in place, so it gets copies and the table row stays
        // readable for the comparison.
        CGScaleGrid::ZoomAxis(lo, hi, step, c.in);
        std::string const name = std::to_string(c.lo) + ".." + std::to_string(c.hi) + (c.in ? " in" : " out");
        // Not a number is unequal to itself and fails EXPECT_NEAR, so this row needs its own
        // check.
        if (std::isnan(c.newLo))
            EXPECT_TRUE(std::isnan(lo)) << name;
        else
            EXPECT_NEAR(lo, c.newLo, 1e-12) << name;
        // The tolerance grows with the value: at 1e308 an absolute 1e-12 lies far below the
        // spacing of doubles. The floor of 1 keeps it at 1e-12 for small ranges such as 0.009.
        EXPECT_NEAR(hi, c.newHi, 1e-12 * std::max(1.0, std::fabs(c.newHi))) << name;
        EXPECT_NEAR(step, c.newStep, 1e-12) << name;
    }
}

TEST_F(ScaleGrid, WheelAndKeysScrollAndZoomTheAxes) {
    CGScaleGrid* grid = Grid(L"G");
    // The steps below build on one another. A plain notch moves Y from 0..10 to 1..11; with 0x0004
    // a notch back moves X to -1..9; with 0x0008 added, X zooms in to 0..8.
    EXPECT_EQ(grid->OnMouseWheel(0, 120, CPoint()), 1);
    EXPECT_EQ(grid->YAxis().min, 1);
    EXPECT_EQ(grid->YAxis().max, 11);
    grid->OnMouseWheel(0x0004, -120, CPoint());
    EXPECT_EQ(grid->XAxis().min, -1);
    grid->OnMouseWheel(0x0008 | 0x0004, 120, CPoint());
    EXPECT_EQ(grid->XAxis().min, 0);
    EXPECT_EQ(grid->XAxis().max, 8);
    // Key 0x27 moves X up one step, from 0 to 1, and 0x28 moves Y down one, from 1 back to 0. The
    // result tells whether the key was used, so 0x41 gives false.
    EXPECT_TRUE(grid->OnArrowKey(0x27, 0));
    EXPECT_EQ(grid->XAxis().min, 1);
    EXPECT_TRUE(grid->OnArrowKey(0x28, 0));
    EXPECT_EQ(grid->YAxis().min, 0);
    EXPECT_FALSE(grid->OnArrowKey(0x41, 0));
    // Ctrl+wheel on an empty range returns and leaves it.
    grid->SetYScaling(4, 4, 1);
    // The wheel still counts as handled although the range did not change.
    EXPECT_EQ(grid->OnMouseWheel(0x0008, 120, CPoint()), 1);
    EXPECT_EQ(grid->YAxis().min, 4);
    EXPECT_EQ(grid->YAxis().max, 4);
}

TEST_F(ScaleGrid, MapsValuesToThePlotAreaAndBack) {
    CGScaleGrid* grid = Grid(L"G");
    // A grid of 6 x 4 cm gives 600 x 400 units, 100 per centimetre. Y runs downwards on the page,
    // so value 0 lies at 400; 7.5 of 10 is 300 units up, at 100.
    EXPECT_EQ(grid->PlotAreaSize(), CSize(600, 400));
    EXPECT_EQ(grid->ScalePoint(0, 0, true), CPoint(0, 400));
    EXPECT_EQ(grid->ScalePoint(10, 10, true), CPoint(600, 0));
    EXPECT_EQ(grid->ScalePoint(2.5, 7.5, true), CPoint(150, 100));
    EXPECT_EQ(grid->ScaleSize(1, 1), CSize(60, 40));
    for (CPoint point : {CPoint(0, 400), CPoint(150, 100), CPoint(600, 0), CPoint(333, 17)}) {
        float x = 0, y = 0;
        // The right edge lies a rounding beyond 10 (see the position table).
        EXPECT_EQ(grid->GetPosition(point, x, y), point.x == 600 ? 0 : 1);
        // Single precision and truncation: back within one unit.
        CPoint const back = grid->ScalePoint(x, y, true);
        EXPECT_LE(std::abs(back.x - point.x), 1) << point.x << " " << point.y;
        EXPECT_LE(std::abs(back.y - point.y), 1) << point.x << " " << point.y;
    }
    float x = 0, y = 0;
    EXPECT_EQ(grid->GetPosition(CPoint(700, 0), x, y), 0);
    grid->SetXScaling(10, 0, 2);
    // Mirrored, 2.5 lies 150 units from the right edge, at 450. With the last argument false the
    // mirroring is left out and it lies at 150.
    EXPECT_EQ(grid->ScalePoint(2.5, 0, true), CPoint(450, 400));
    EXPECT_EQ(grid->ScalePoint(2.5, 0, false), CPoint(150, 400));
    EXPECT_EQ(grid->GetPosition(CPoint(450, 400), x, y), 1);
    EXPECT_FLOAT_EQ(x, 2.5F);
    // An empty range maps to the edge instead of dividing by zero; far values are clamped.
    grid->SetXYScaling(3, 3, 1, 0, 1e-300, 1);
    EXPECT_EQ(grid->ScalePoint(3, 1e10, true).x, 0);
    // The Y range is only 1e-300 high, so 1e10 would lie absurdly far up. The distance from the
    // base line stops at 32767 units before it becomes an integer, which keeps the conversion from
    // overflowing.
    EXPECT_EQ(grid->ScalePoint(3, 1e10, true).y, 400 - 32767);
    EXPECT_EQ(grid->ScaleSize(1, 0), CSize(0, 0));
}

// Reference: testdata/scale_position_model.py (numpy float32) on the plot area of 600 x 400.
struct PositionCase {
    // A range, a point in the plot area, and what GetPosition must return and write for it.
    double xmin, xmax, ymin, ymax;
    CPoint point;
    int inside;
    // Given as hexadecimal floats in the table, so that a value stands for one exact bit pattern
    // and no decimal rounding gets in between.
    float x, y;
};

TEST_F(ScaleGrid, PositionsAreComputedInSinglePrecision) {
    // The range is set in doubles, but the result must match float arithmetic to the last bit. At
    // the right edge that gives 0x1.400002p+3, one float step above 10, so the point counts as
    // outside; the left edge gives exactly 0 and is inside.
    const PositionCase cases[] = {
        {0, 10, 0, 10, CPoint(3, 391), 1, 0x1.99999cp-5F, 0x1.cccccep-3F},
        {0.1, 0.7, -1, 1, CPoint(5, 368), 1, 0x1.ae147cp-4F, -0x1.ae147cp-1F},
        {-5, 5, 20, 20000, CPoint(14, 391), 1, -0x1.31111p+2F, 0x1.d58ccep+8F},
        {0, 10, 0, 10, CPoint(600, 0), 0, 0x1.400002p+3F, 10.0F},
        {0, 10, 0, 10, CPoint(0, 400), 1, 0.0F, 0.0F},
    };
    CGScaleGrid* grid = Grid(L"G");
    // The table holds for this area size alone; with another one the rows below would mean
    // nothing, so the test stops.
    ASSERT_EQ(grid->PlotAreaSize(), CSize(600, 400));
    for (PositionCase const& c : cases) {
        grid->SetXYScaling(c.xmin, c.xmax, 1, c.ymin, c.ymax, 1);
        float x = 0, y = 0;
        std::string const name = std::to_string(c.point.x) + "," + std::to_string(c.point.y);
        EXPECT_EQ(grid->GetPosition(c.point, x, y), c.inside) << name;
        EXPECT_EQ(x, c.x) << name;
        EXPECT_EQ(y, c.y) << name;
    }
}

TEST_F(ScaleGrid, AttachedAxesFollowTheirSourceAndALostSourceWritesX) {
    CGScaleGrid* source = Grid(L"Source");
    CGScaleGrid* follower = Grid(L"Follower");
    source->SetXYScaling(0, 100, 20, -1, 1, 0.5);
    // Factor -1 and offset 0 turn the source's 0..100 into 0..-100, which X stores as -100..0 with
    // the mirror flag. For Y, factor 2 and offset 1 turn -1..1 into -1..3.
    follower->SetXAttachValues(-1, 0, L"Source");
    follower->SetYAttachValues(2, 1, L"Source");
    // The follower's ranges are looked at after a drawing, because drawing is where it fetches the
    // source's current scaling.
    Draw(follower);
    EXPECT_TRUE(follower->MirrorX());
    EXPECT_EQ(follower->XAxis().min, -100);
    EXPECT_EQ(follower->XAxis().max, 0);
    EXPECT_EQ(follower->XAxis().step, 20);  // -20 lets the autoscaler choose
    EXPECT_EQ(follower->YAxis().min, -1);
    EXPECT_EQ(follower->YAxis().max, 3);
    follower->Save();
    CResourceEntry* entry = page->TheSea()->FindEntry(L"Follower-GetScaling_X");
    ASSERT_NE(entry, nullptr);
    // The settings keep the source's position code on the page, not the name it was attached by.
    EXPECT_EQ(entry->GetString(0), page->SubModules().ModulePositionCode(source));
    // A grid attached by settings finds its source once the page exists.
    CGScaleGrid* reader = Grid(L"Reader");
    page->TheSea()->LookupSetString(L"Reader-GetScaling_X", page->SubModules().ModulePositionCode(source));
    // Running PostCreate again makes the grid read the entry just written and look the code up
    // among the modules now on the page.
    reader->PostCreate();
    EXPECT_EQ(reader->XAxis().source, source);
    // The source goes: the next drawing drops it and "x" is written back.
    page->SubmodulLoeschen(source, true);
    Draw(follower);
    EXPECT_EQ(follower->XAxis().source, nullptr);
    follower->Save();
    EXPECT_EQ(page->TheSea()->FindEntry(L"Follower-GetScaling_X")->GetString(0), CString(L"x"));
    // A code that resolves to nothing, or longer than 39 characters, leaves the axis free.
    page->TheSea()->LookupSetString(L"Reader-GetScaling_X", CString(L'A', 60));
    // The stored code has 60 characters, above the limit, so the axis ends up without a source
    // instead of with a shortened code.
    reader->PostCreate();
    EXPECT_EQ(reader->XAxis().source, nullptr);
}

TEST_F(ScaleGrid, AnAxisFollowsTheThirdAxisOfAViewThatIsNoGrid) {
    auto* view = new ScalingView;
    view->Create(L"View", page);
    page->AddModule(view);
    view->PostCreate();
    CGScaleGrid* legend = Grid(L"Legend");
    // X follows axis 2, counted from 0, with factor 0.5 and offset 1: -40 becomes -19, 20 becomes
    // 11 and the step 10 becomes 5.
    legend->SetAttachFields(view, 2, 0.5F, 1, 1, nullptr, 1, 1, 0, 0, 1, 1);
    legend->SetXAutoscale(1);
    // With autoscaling on, the data bounds of a following axis go to the source, converted back:
    // (-9 - 1) / 0.5 = -20 and (5 - 1) / 0.5 = 8.
    CGraphModCommand bounds(L"SetXBounds", 0);
    bounds.SetValues(-9, 5, 0);
    legend->ProcessGMCommand(&bounds);
    // The place is taken before the drawing, to be compared with the one after it.
    float x = 0, y = 0;
    legend->GetPos(x, y);
    Draw(legend);
    EXPECT_EQ(legend->XAxis().min, -19);
    EXPECT_EQ(legend->XAxis().max, 11);
    EXPECT_EQ(legend->XAxis().step, 5);
    ASSERT_EQ(view->bounds.size(), 1u);
    EXPECT_EQ(view->bounds[0], std::make_pair(-20.0, 8.0));
    // A view without a place of its own leaves the grid where it is.
    float afterX = 0, afterY = 0;
    legend->GetPos(afterX, afterY);
    EXPECT_EQ(afterX, x);
    EXPECT_EQ(afterY, y);
    // Stored and read back by its position code.
    legend->Save();
    // Detaching in memory after the save makes sure that the source found below comes from the
    // stored entry and not from the old pointer.
    legend->SetAttachFields(nullptr, 0, 1, 0, 0, nullptr, 1, 1, 0, 0, 1, 1);
    legend->PostCreate();
    EXPECT_EQ(legend->XAxis().source, view);
    EXPECT_EQ(legend->XAxis().sourceAxis, 2);
}

TEST_F(ScaleGrid, ASingleAxisDrawsInThePlotAreaOfTheGridItFollows) {
    CGScaleGrid* owner = Grid(L"Owner");
    CGScaleGrid* second = Grid(L"Second");
    CGScaleGrid* first = Grid(L"First");
    // The last two arguments say whether X and Y are shown. Here X is hidden and follows the
    // owner; the next line hides Y of the first grid and lets it follow the second, which makes a
    // chain of two links.
    second->SetAttachFields(owner, 0, 1, 0, 0, nullptr, 1, 1, 0, 0, 0, 1);
    first->SetAttachFields(nullptr, 0, 1, 0, 0, second, 1, 1, 0, 0, 1, 0);
    CGScaleGrid* area = nullptr;
    // The result is 0 for a grid that follows another, and the area is that of the chain's end.
    // The owner gets 1 and its own area.
    EXPECT_EQ(first->MyPlotArea(area), 0);
    EXPECT_EQ(area, owner);
    EXPECT_EQ(owner->MyPlotArea(area), 1);
    EXPECT_EQ(area, owner);
    // Single axes that follow each other in a circle: the one asked keeps its own area.
    second->SetAttachFields(first, 0, 1, 0, 0, nullptr, 1, 1, 0, 0, 0, 1);
    area = nullptr;
    EXPECT_EQ(first->MyPlotArea(area), 0);
    EXPECT_EQ(area, first);
    EXPECT_EQ(second->MyPlotArea(area), 0);
    EXPECT_EQ(area, second);
}

TEST_F(ScaleGrid, DataBoundsOnlyWidenAndAutoscaleTheAxis) {
    MarkedGrid* grid = Marked(L"G");
    grid->SetXAutoscale(1);
    CGraphModCommand bounds(L"SetXBounds", 0);
    bounds.SetValues(1, 7.3, 0);
    EXPECT_EQ(grid->ProcessGMCommand(&bounds), 1);
    // The narrower 2..5 must not shrink the learned 1..7.3, which autoscaling then rounds outwards
    // to 1..8.
    bounds.SetValues(2, 5, 0);
    grid->ProcessGMCommand(&bounds);
    grid->DoAutoscale();
    EXPECT_EQ(grid->XAxis().min, 1);
    EXPECT_EQ(grid->XAxis().max, 8);
    EXPECT_EQ(grid->XAxis().step, 1);
    // Both ends widen, to -3..12. With step 2 the lower end goes to -4 and the upper one to 14, a
    // step beyond 12.
    bounds.SetValues(-3, 12, 0);
    grid->ProcessGMCommand(&bounds);
    grid->DoAutoscale();
    EXPECT_EQ(grid->XAxis().min, -4);
    EXPECT_EQ(grid->XAxis().max, 14);
    EXPECT_EQ(grid->XAxis().step, 2);
    // Bounds that are not finite are not learned.
    bounds.SetValues(std::numeric_limits<double>::infinity(), 1, 0);
    grid->ProcessGMCommand(&bounds);
    grid->DoAutoscale();
    EXPECT_EQ(grid->XAxis().min, -4);
}

TEST_F(ScaleGrid, EverySettingIsSavedAndReadBack) {
    CGScaleGrid* grid = Grid(L"G");
    // The values differ between X and Y and from the defaults where they can, so a swapped or
    // unread field shows. The descending X range also checks that the mirror flag is stored.
    grid->SetXYScaling(10, -5, 2.5, 1, 2, 0.25);
    grid->SetGridProperties(0, 1, 0.05F);
    grid->SetMarksProperties(1, 3.5F, 1, 1.5F);
    grid->SetAxisProperties(0.07F, -0.1F);
    grid->SetColors(RGB(1, 2, 3), RGB(4, 5, 6));
    LOGFONTW font = grid->GetLabelFont();
    font.lfHeight = -12;
    font.lfWeight = 700;
    std::wcscpy(font.lfFaceName, L"Courier New");
    grid->SetLabelFields(0, 1, 0, 1, RGB(7, 8, 9), font, 1, 2, 2, 3, 1, 2);
    grid->SetAutoscaleFlags(1, 0);
    grid->Save();
    CGScaleGrid* copy = Grid(L"H");
    // The keys start with the module's name, so the copy takes the name G before it loads what G
    // has saved.
    copy->SetName(L"G");
    copy->LoadSettings(page->TheSea());
    auto const x = copy->XAxis();
    auto const y = copy->YAxis();
    EXPECT_EQ(x.min, -5);
    EXPECT_EQ(x.max, 10);
    EXPECT_EQ(x.step, 2.5);
    EXPECT_EQ(x.mirrored, 1);
    EXPECT_EQ(x.autoscale, 1);
    EXPECT_EQ(y.step, 0.25);
    EXPECT_EQ(copy->GridOn(), 0);
    EXPECT_EQ(copy->GridInForeground(), 1);
    EXPECT_FLOAT_EQ(copy->GridPenWidth(), 0.05F);
    EXPECT_FLOAT_EQ(copy->AxisPenWidth(), 0.07F);
    EXPECT_FLOAT_EQ(copy->TickLength(), -0.1F);
    EXPECT_EQ(x.extraLine, 3.5);
    EXPECT_EQ(y.extraLineOn, 1);
    EXPECT_EQ(copy->AxisColor(), RGB(1, 2, 3));
    EXPECT_EQ(copy->GridColor(), RGB(4, 5, 6));
    EXPECT_EQ(copy->GetLabelColor(), RGB(7, 8, 9));
    EXPECT_EQ(copy->GetLabelFont().lfHeight, -12);
    EXPECT_EQ(copy->GetLabelFont().lfWeight, 700);
    EXPECT_EQ(CString(copy->GetLabelFont().lfFaceName), CString(L"Courier New"));
    EXPECT_EQ(x.labelsBefore, 0);
    EXPECT_EQ(x.labelsAfter, 1);
    EXPECT_EQ(y.labelsAfter, 1);
    EXPECT_EQ(x.format, 1);
    EXPECT_EQ(x.decimals, 2);
    EXPECT_EQ(y.format, 2);
    EXPECT_EQ(y.decimals, 3);
    EXPECT_EQ(x.density, 1);
    EXPECT_EQ(y.density, 2);
    CResourceEntry* entry = page->TheSea()->FindEntry(L"G_CGScaleGrid_Axis_RGB");
    ASSERT_NE(entry, nullptr);
    // The colour is stored as separate numbers with red first: RGB(1, 2, 3) begins with 1.
    EXPECT_EQ(entry->GetInt(0), 1);
    grid->RemoveParams();
    EXPECT_EQ(page->TheSea()->FindEntry(L"G_CGScaleGrid_XScale"), nullptr);
    EXPECT_EQ(page->TheSea()->FindEntry(L"G_CGScaleGrid_Label_Font_Name"), nullptr);
}

TEST_F(ScaleGrid, TheOldFontSizeClassBecomesAFont) {
    struct Case {
        int size;
        LONG height, weight;
    };
    // A size class stands for a height and a weight together: 3 becomes height -24 and bold at
    // 700, while -1 and 0 stay at the normal 400.
    const Case cases[] = {{-1, -6, 400}, {0, -9, 400}, {3, -24, 700}};
    int n = 0;
    for (Case const& c : cases) {
        CString const name = CString(L"Old") + CString(std::to_wstring(n++).c_str());
        // The old entry must be there before the grid is created, because creation converts it:
        // the old key disappears and the new font entry takes its place.
        page->TheSea()->LookupSetInt(name + L"_CGScaleGrid_Label_FontDim", c.size);
        CGScaleGrid* grid = Grid(name);
        EXPECT_EQ(grid->GetLabelFont().lfHeight, c.height) << c.size;
        EXPECT_EQ(grid->GetLabelFont().lfWeight, c.weight) << c.size;
        EXPECT_FALSE(page->TheSea()->HasEntry(name + L"_CGScaleGrid_Label_FontDim"));
        CResourceEntry* sizes = page->TheSea()->FindEntry(name + L"_CGScaleGrid_Label_Font_Sizes");
        ASSERT_NE(sizes, nullptr);
        EXPECT_EQ(sizes->GetInt(0), c.height);
    }
}

TEST_F(ScaleGrid, BadSettingsAreReportedAndNotTaken) {
    // The recorder has to exist before the page and the grid are made, or the reports of loading
    // would be missed.
    seatest::ReportRecorder reports;
    CLayoutViewContainer* bad = PageFromLines(
        {"B_CGScaleGrid_XScale: nan 10 1 0 0", "B_CGScaleGrid_Label_Font_Sizes: 0 0 0 0",
         "B_CGScaleGrid_Label_Font_Name: " + std::string(45, 'F'), "B_CGScaleGrid_Label_Format: 0 400 0 0"},
        L"L2");
    CGScaleGrid* grid = Grid(L"B", bad);
    EXPECT_EQ(grid->XAxis().min, 0);
    EXPECT_EQ(grid->GetLabelFont().lfHeight, -9);
    // A LOGFONT face name holds 32 characters with its terminator, so 31 of the 45 remain.
    // Over-long names and decimals are cut to their limit (400 decimals become 9), whereas the
    // scale and the font height fall back to the defaults; all four cases are reported.
    EXPECT_EQ(CString(grid->GetLabelFont().lfFaceName), CString(L'F', 31));
    EXPECT_EQ(grid->XAxis().decimals, 9);
    EXPECT_FALSE(reports.Containing(L"B_CGScaleGrid_XScale").empty());
    EXPECT_FALSE(reports.Containing(L"B_CGScaleGrid_Label_Font_Sizes").empty());
    EXPECT_FALSE(reports.Containing(L"B_CGScaleGrid_Label_Font_Name").empty());
    EXPECT_FALSE(reports.Containing(L"B_CGScaleGrid_Label_Format").empty());
}

// The same range seen two ways: ticks leave out values on the two ends, labels include them.
struct TickCase {
    double min, max, step;
    std::vector<double> ticks, labels;
};

TEST_F(ScaleGrid, TheWheelMovesTheRangeAndZeroNeverReadsNegative) {
    struct Case {
        double min, max, step;
        int decimals, format;
        wchar_t const* zero;
    } const cases[] = {
        {0, 1, 0.1, 1, 0, L"0.0"}, {0, 0.8, 0.2, 1, 0, L"0.0"}, {-0.3, 0.7, 0.1, 2, 0, L"0.00"},
        {0, 1, 0.1, 0, 0, L"0"},   {0, 1, 0.1, 1, 1, L"0.0%"},  {0.7, 1.7, 0.1, 1, 0, L"0.0"},
    };
    int pages = 0;
    for (Case const& c : cases) {
        CString name;
        name.Format(L"W%d", ++pages);
        std::string const format =
            "Y_CGScaleGrid_Label_Format: 0 0 " + std::to_string(c.format) + " " + std::to_string(c.decimals);
        CGScaleGrid* grid = Grid(L"Y", PageFromLines({format}, name));
        grid->SetYScaling(c.min, c.max, c.step);
        // Down by the wheel, step by step, and up again: the range moves a step each time.
        for (short const delta : {-120, -120, -120, -120, -120, -120, -120, -120, 120, 120, 120, 120, 120}) {
            double const before = grid->YAxis().min;
            grid->OnMouseWheel(0, delta, CPoint());
            EXPECT_NEAR(grid->YAxis().min, before + (delta > 0 ? c.step : -c.step), 1e-9);
            Draw(grid);
            std::vector<CString> const texts = TextsDrawn();
            for (CString const& text : texts) {
                // Catches a minus sign with no digit from 1 to 9 behind it, such as "-0.0", and
                // also "-0", which -0.4 would give without decimals. "-0.1" passes.
                EXPECT_FALSE(text.GetLength() > 1 && text[0] == L'-' && text.FindOneOf(L"123456789") < 0)
                    << "\"" << CStringA(text).GetString() << "\" at " << grid->YAxis().min << ".." << grid->YAxis().max;
            }
            // Requires the label for zero just while zero lies in the range; 0.7..1.7 reaches it
            // only after several steps down.
            if (grid->YAxis().min <= 0 && grid->YAxis().max >= 0) {
                EXPECT_NE(std::find(texts.begin(), texts.end(), CString(c.zero)), texts.end())
                    << "0 labelled at " << grid->YAxis().min << ".." << grid->YAxis().max;
            }
        }
    }
}

TEST(ScaleGridTicks, InteriorTicksAndInclusiveLabels) {
    // Reversed ranges and steps of 0 or less give nothing. At 1e17 neighbouring doubles are 16
    // apart, so adding 1 would never get on; at 1e12 a step of 1 is still exact.
    const TickCase cases[] = {
        {0, 10, 2, {2, 4, 6, 8}, {0, 2, 4, 6, 8, 10}},
        {-5, 5, 2.5, {-2.5, 0, 2.5}, {-5, -2.5, 0, 2.5, 5}},
        {0.5, 3.95, 1, {1, 2, 3}, {1, 2, 3}},
        {10, 0, 1, {}, {}},
        {0, 10, 0, {}, {}},
        {0, 10, -1, {}, {}},
        {0, 10, 1e-300, {}, {}},       // more than a million ticks
        {1e17, 1e17 + 64, 1, {}, {}},  // a step below the values' resolution
        {1e12, 1e12 + 4, 1, {1e12 + 1, 1e12 + 2, 1e12 + 3}, {1e12, 1e12 + 1, 1e12 + 2, 1e12 + 3, 1e12 + 4}},
    };
    for (TickCase const& c : cases) {
        EXPECT_EQ(CGScaleGrid::TickValues(c.min, c.max, c.step), c.ticks) << c.min << ".." << c.max << " / " << c.step;
        EXPECT_EQ(CGScaleGrid::LabelValues(c.min, c.max, c.step), c.labels) << c.min << ".." << c.max;
    }
}

TEST_F(ScaleGrid, TheDefaultGridDrawsLinesAtTheTicksAndLabelsZeroToTen) {
    CGScaleGrid* grid = Grid(L"G");
    Draw(grid);
    // The lists are compared in order, so this fixes that the lines for the Y ticks come before
    // those for the X ticks. The ends 0 and 10 have no grid line of their own.
    std::vector<orbelle::LineSegment> expected;
    for (int v = 1; v <= 9; ++v)
        expected.emplace_back(grid->ScalePoint(0, v, true), grid->ScalePoint(10, v, true));
    for (int v = 1; v <= 9; ++v)
        expected.emplace_back(grid->ScalePoint(v, 0, true), grid->ScalePoint(v, 10, true));
    std::vector<orbelle::LineSegment> grey;
    // Picks the grid lines by colour, which leaves out the lines drawn in other colours.
    for (auto const& line : windows.lines)
        if (line.colour == grid->GridColor())
            grey.push_back(line.segment);
    EXPECT_EQ(grey, expected);
    std::vector<CString> const texts = TextsDrawn();
    // Eleven labels for each axis, X first: the X label for v is at index v and the Y label at 11
    // + v.
    ASSERT_EQ(texts.size(), 22U);
    for (int v = 0; v <= 10; ++v) {
        CString const number(std::to_wstring(v).c_str());
        EXPECT_EQ(texts[static_cast<std::size_t>(v)], number);
        EXPECT_EQ(texts[static_cast<std::size_t>(11 + v)], number);
    }
    // Label "5" below: centred on x = 300, its top half a character height under the frame.
    auto const& five = windows.texts[5];
    EXPECT_EQ((five.rect.left + five.rect.right) / 2, 300);
    EXPECT_EQ(five.rect.top, 400 + windows.fontHeight / 2);
    EXPECT_NE(grid->LabelBounds(), CRect());
}

TEST_F(ScaleGrid, AUnitTextHidesTheLabelAtTheEndAndTimeLabelsUseTheClock) {
    CGScaleGrid* grid = Grid(L"G");
    grid->SetXYName(L"Hz", L"");
    Draw(grid);
    std::vector<CString> texts = TextsDrawn();
    // The unit is drawn first and takes the place of the last X label, so one "10" remains out of
    // two.
    EXPECT_EQ(texts.front(), CString(L"Hz"));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), CString(L"10")), 1);  // only the Y label
    grid->SetXYName(L"", L"");
    grid->SetAxisLabelStyle(1, 2);
    // In the clock style the value counts in the larger unit: 1.5 reads "01:30".
    grid->SetXScaling(0, 3, 1.5);
    Draw(grid);
    texts = TextsDrawn();
    EXPECT_EQ(texts[0], CString(L"00:00"));
    EXPECT_EQ(texts[1], CString(L"01:30"));
    EXPECT_EQ(texts[2], CString(L"03:00"));
    // Alternate labels: the nearest within a hundredth of a step.
    grid->SetAxisLabelStyle(1, 3);
    grid->SetAlternateXLabel(1.5, L"mid");
    // A hundredth of the step 1.5 is 0.015, so both texts are near enough for the tick at 1.5, and
    // the exact one wins. A tick without a text of its own still records an empty string, which
    // keeps the indices in place.
    grid->SetAlternateXLabel(1.51, L"near");
    Draw(grid);
    texts = TextsDrawn();
    EXPECT_EQ(texts[1], CString(L"mid"));
    EXPECT_EQ(texts[0], CString());
}

TEST_F(ScaleGrid, AMarkerSeriesDrawsItsHarmonicsWithinTheLimit) {
    MarkedGrid* grid = Marked(L"G");
    grid->SetXYScaling(0, 400, 50, 0, 10, 1);
    // The last argument is the limit up to which multiples are drawn; 0 draws the marker alone.
    // The axis cuts the series earlier than 1000: lines stand at 50 to 350, and 400 on the edge
    // has none.
    grid->SetNewMark(50, L"n", RGB(255, 0, 0), 1000);
    grid->SetNewMark(120, L"single", RGB(0, 0, 255), 0);
    grid->SetNewMark(450, L"outside", RGB(0, 255, 0), 0);
    Draw(grid);
    std::vector<int> xs;
    // Marker lines are told from grid lines by being dotted, and this series from the single
    // marker by its colour.
    for (auto const& line : windows.lines)
        if (line.dotted && line.colour == RGB(255, 0, 0))
            xs.push_back(line.segment.first.x);
    std::vector<int> expected;
    for (int v = 50; v <= 350; v += 50)
        expected.push_back(grid->ScalePoint(v, 0, true).x);
    EXPECT_EQ(xs, expected);
    std::vector<CString> const texts = TextsDrawn();
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString(L"n")), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), CString(L"single")), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), CString(L"outside")), texts.end());
    // A small marker far below the axis minimum is reached at once, and draws a bounded number
    // of lines.
    grid->RemoveAllMarks();
    grid->SetXYScaling(1e9, 1e9 + 400, 50, 0, 10, 1);
    // Counting up from 0.01 to the axis at 1e9 would take about 1e11 rounds, and the visible 400
    // hold 40000 multiples. The test ends quickly only if the start is computed and the number of
    // lines is capped.
    grid->SetNewMark(0.01, L"far", RGB(255, 0, 0), 2e9);
    Draw(grid);
    EXPECT_LE(windows.lines.size(), 40U);
}

}  // namespace
