// The array visualiser: value windows fitted to new data, the scale commands in display naming,
// the older fixing key, arrow keys and wheel, prefixes, and scalings that follow other modules.

#include "TrivoltTestSupport.h"

#include "spectrogram-3d/ui/GArrayVisualizer.h"

#include "graphic-modules/GScaleGrid.h"

#include "Bellcove/ResourceSea.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

using trivolttest::Array;
using trivolttest::CommandRecorder;
using trivolttest::ScaleSource;
using Axis = CGArrayVisualizer::Axis;

// These are the Windows codes VK_LEFT, VK_UP, VK_RIGHT and VK_DOWN; up comes before right in this
// numbering.
constexpr unsigned kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28;

class ArrayVisualizer : public trivolttest::TrivoltPage {
protected:
    // The name is also the prefix of the settings keys, so a visualiser called V reads lines such
    // as V-SiFaktor. Tests that need two visualisers on one page have to pass different names.
    CGArrayVisualizer* Visualizer(CLayoutViewContainer* page, wchar_t const* name = L"V",
                                  wchar_t const* className = L"TrivoltTestVisualizer") {
        return Make<CGArrayVisualizer>(page, className, name);
    }
    // Rows of 50 points over [0, 500) at dates 10, 20, ...: values -6.5 .. 5.5 plus the row.
    std::unique_ptr<CSigCurveArray> data = Array({50, 50, 50, 50}, 0.0F, 500.0F);
};

// The lowest and highest data values are planted by hand, so the expected lower bound can be
// worked out for each mode while the upper bound stays at the data maximum.
TEST_F(ArrayVisualizer, TheValueWindowStartsWhereItsModeSays) {
    CGArrayVisualizer* visualizer = Visualizer(PageFromLines({}));
    ASSERT_NE(visualizer, nullptr);
    EXPECT_EQ(visualizer->ModuleName(), CString(L"CGArrayVisualizer"));
    EXPECT_EQ(visualizer->SupportedDataSource(), 0x2004u);
    auto values = Array({4, 4});
    // The other values of this small array lie far inside -60 to 40, so these two points alone
    // decide the data range.
    values->Kurve(0)->SetAt(0, -60.0F);
    values->Kurve(1)->SetAt(1, 40.0F);
    struct Case {
        int mode;
        float lower;
    };
    // Mode 0 starts at the data minimum, -60. Mode 1 is expected at 10, which lies 70 percent of
    // the way up the span: -60 + 0.7 * 100. Mode 2 is expected at 20.
    for (Case const& c : {Case{0, -60.0F}, Case{1, 10.0F}, Case{2, 20.0F}}) {
        SCOPED_TRACE(c.mode);
        // The mode has to be set before plotting, because the bounds are checked against the data
        // of the plot that follows.
        visualizer->SetAutoValueWindow(c.mode, 70, 20.0F);
        visualizer->PlotSigCurveArray(values.get(), nullptr);
        EXPECT_FLOAT_EQ(visualizer->AutoValueBounds().first, c.lower);
        EXPECT_FLOAT_EQ(visualizer->AutoValueBounds().second, 40.0F);
        CGArrayVisualizer::Window const& w = visualizer->ValueWindow();
        EXPECT_LE(w.min, c.lower) << "widened outward to whole steps";
        EXPECT_GE(w.max, 40.0F);
        EXPECT_GT(w.step, 0.0F);
        // The lower edge has to be a whole multiple of the step. The comparison with 0 also holds
        // for negative edges, since fmod then gives -0, which equals 0.
        EXPECT_EQ(std::fmod(w.min, w.step), 0.0F);
    }
    // A fixed window keeps its values through new data.
    visualizer->SetWindowFixed(CGArrayVisualizer::kValue, true);
    // This is a copy, so it keeps the old numbers while the visualiser goes on. The last pass left
    // mode 2 with a lower bound of 20; mode 0 would pull the window down to -60 or below if it
    // were not fixed.
    CGArrayVisualizer::Window const before = visualizer->ValueWindow();
    visualizer->SetAutoValueWindow(0, 70, 20.0F);
    visualizer->PlotSigCurveArray(values.get(), nullptr);
    EXPECT_EQ(visualizer->ValueWindow().min, before.min);
}

// The command names follow the axes as the user sees them, not the Axis values: the displayed X is
// the Z window, the displayed Y is the X window and the displayed Z is the value window.
TEST_F(ArrayVisualizer, ScaleCommandsUseTheDisplayNaming) {
    CGArrayVisualizer* visualizer = Visualizer(PageFromLines({}));
    visualizer->PlotSigCurveArray(data.get(), nullptr);
    struct Case {
        wchar_t const* command;
        Axis axis;
    };
    for (Case const& c : {Case{L"SetXScale", CGArrayVisualizer::kZ}, Case{L"SetYScale", CGArrayVisualizer::kX},
                          Case{L"SetZScale", CGArrayVisualizer::kValue}}) {
        SCOPED_TRACE(testing::Message() << CStringA(c.command).GetString());
        CGraphModCommand set(c.command, 0);
        // An argument of 1 sets the window and fixes it; 0 leaves the numbers alone and only lifts
        // the fixing.
        set.intArgument = 1;
        set.SetValues(5.0, 50.0, 5.0);
        EXPECT_EQ(visualizer->ProcessGMCommand(&set), 1);
        EXPECT_TRUE(visualizer->WindowFixed(c.axis));
        CGArrayVisualizer::Window const& w = c.axis == CGArrayVisualizer::kZ   ? visualizer->ZWindow()
                                             : c.axis == CGArrayVisualizer::kX ? visualizer->XWindow()
                                                                               : visualizer->ValueWindow();
        EXPECT_FLOAT_EQ(w.min, 5.0F);
        EXPECT_FLOAT_EQ(w.max, 50.0F);
        CGraphModCommand release(c.command, 0);
        // These values differ from the ones set before, so a release that wrongly applied them
        // would show as a lower edge of 1 instead of 5.
        release.SetValues(1.0, 2.0, 3.0);
        visualizer->ProcessGMCommand(&release);
        EXPECT_FALSE(visualizer->WindowFixed(c.axis)) << "0 only releases";
        EXPECT_FLOAT_EQ(w.min, 5.0F) << "and keeps the window";
    }
    EXPECT_FLOAT_EQ(visualizer->ZWindow().step, 5.0F);
    // The same command that gave the Z window a step of 5 carries a step for the value axis too,
    // but there it is ignored.
    EXPECT_NE(visualizer->ValueWindow().step, 5.0F) << "the value step is not set by the command";

    // A query writes its answer into the command object itself; value1 receives the lower edge of
    // the window.
    CGraphModCommand get(L"GetXScale", 0);
    EXPECT_EQ(visualizer->ProcessGMCommand(&get), 1);
    EXPECT_DOUBLE_EQ(get.value1, 5.0) << "GetXScale answers the X window";
    CGraphModCommand getZ(L"GetZScale", 0);
    visualizer->ProcessGMCommand(&getZ);
    EXPECT_DOUBLE_EQ(getZ.value1, 5.0);

    // The recorder has to exist before the bad commands are sent, since it is asked afterwards for
    // the reports they caused.
    seatest::ReportRecorder reports;
    // A window needs two ordered, distinct numbers. NaN, the empty range 4 to 4 and the reversed
    // range 9 to 1 each break that and each have to produce one report, hence the count of 3
    // below.
    for (auto bad :
         {std::pair{std::numeric_limits<double>::quiet_NaN(), 1.0}, std::pair{4.0, 4.0}, std::pair{9.0, 1.0}}) {
        CGraphModCommand set(L"SetYScale", 0);
        set.intArgument = 1;
        set.SetValues(bad.first, bad.second, 1.0);
        visualizer->ProcessGMCommand(&set);
        // SetYScale addresses the X window, which still starts at 5 from the loop above, so an
        // unchanged 5 means the command had no effect.
        EXPECT_FLOAT_EQ(visualizer->XWindow().min, 5.0F);
    }
    EXPECT_EQ(reports.Containing(L"refused").size(), 3u);
}

// In the older key the first number fixes the windows of all three axes and the second fixes all
// three steps. A newer key replaces only its own part: V-BereichFix 0 1 0 leaves just the middle
// window fixed, while the steps stay fixed through the older key.
TEST_F(ArrayVisualizer, TheOlderFixingKeyIsReadAndTheNewerOnesOverrideIt) {
    struct Case {
        std::vector<std::string> lines;
        // Both arrays are indexed with the Axis value itself, so the enumerators have to stay
        // within 0 to 2 and their numbers give the order of the entries.
        std::array<bool, 3> windows, steps;
    };
    Case const cases[] = {
        {{"V-AusschnittFix: 1 0"}, {true, true, true}, {false, false, false}},
        {{"V-AusschnittFix: 0 1"}, {false, false, false}, {true, true, true}},
        {{"V-AusschnittFix: 1 1", "V-BereichFix: 0 1 0"}, {false, true, false}, {true, true, true}},
        {{}, {false, false, false}, {false, false, false}},
    };
    int n = 0;
    for (Case const& c : cases) {
        SCOPED_TRACE(n);
        // The pages are called LA, LB, LC and LD, so each case loads its lines under a page name
        // of its own.
        CString const pageName = CString(L"L") + static_cast<wchar_t>(L'A' + n++);
        CGArrayVisualizer* visualizer = Visualizer(PageFromLines(c.lines, pageName.GetString()));
        for (Axis axis : {CGArrayVisualizer::kX, CGArrayVisualizer::kValue, CGArrayVisualizer::kZ}) {
            EXPECT_EQ(visualizer->WindowFixed(axis), c.windows[axis]) << axis;
            EXPECT_EQ(visualizer->StepFixed(axis), c.steps[axis]) << axis;
        }
    }
}

TEST_F(ArrayVisualizer, ArrowKeysMoveTheSectionsInBothOrientations) {
    CGArrayVisualizer* visualizer = Visualizer(PageFromLines({}));
    // This switch decides what the arrow keys act on: with it they shift the section positions,
    // without it they shift the grid and its windows, as the next test shows.
    visualizer->SetArrowKeysMoveSections(true);
    visualizer->PlotSigCurveArray(data.get(), nullptr);
    // Z step (40 - 10) / 3 = 10, X step 500 / 50 = 10.
    struct Case {
        int orientation;
        unsigned key;
        float dx, dz;
    };
    // In orientation 1 Z lies horizontally, so left and right change Z while up and down change X.
    // In orientation 0 the axes swap: left takes X from 200 to 190 and up takes Z from 20 to 30.
    for (Case const& c :
         {Case{1, kLeft, 0, -10}, Case{1, kRight, 0, 10}, Case{1, kUp, 10, 0}, Case{1, kDown, -10, 0},
          Case{0, kLeft, -10, 0}, Case{0, kRight, 10, 0}, Case{0, kUp, 0, 10}, Case{0, kDown, 0, -10}}) {
        SCOPED_TRACE(testing::Message() << c.orientation << " " << c.key);
        visualizer->OrientLiRe(c.orientation);
        // Both positions are put back for each case, as the key presses would otherwise add up.
        // 200 and 20 leave room for a step either way inside the data.
        visualizer->SetXSectionPosition(200.0F);
        visualizer->SetZSectionPosition(20.0F);
        EXPECT_TRUE(visualizer->OnArrowKey(c.key, 0));
        EXPECT_FLOAT_EQ(visualizer->XSectionPosition(), 200.0F + c.dx);
        EXPECT_FLOAT_EQ(visualizer->ZSectionPosition(), 20.0F + c.dz);
    }
    EXPECT_FALSE(visualizer->OnArrowKey(0x41, 0)) << "not an arrow key";
    // With one row there is no distance between rows to take a Z step from. The last case above
    // left orientation 0, in which the left key belongs to X, and even that key is refused here.
    auto one = Array({50});
    visualizer->PlotSigCurveArray(one.get(), nullptr);
    visualizer->SetZSectionPosition(20.0F);
    EXPECT_FALSE(visualizer->OnArrowKey(kLeft, 0)) << "one row: nothing moves";
    EXPECT_FLOAT_EQ(visualizer->ZSectionPosition(), 20.0F);

    CGArrayVisualizer* bare = Visualizer(PageFromLines({}, L"L2"), L"W", L"TrivoltTestVisualizerWithoutGrid");
    ASSERT_EQ(bare->ScaleGrid(), nullptr);
    EXPECT_FALSE(bare->OnArrowKey(kLeft, 0)) << "no grid, sections not moved by keys";
    // The wheel reports 1 even when there is no grid, unlike the arrow key, which reports false.
    EXPECT_EQ(bare->OnMouseWheel(0, 120, CPoint()), 1);
}

TEST_F(ArrayVisualizer, WithoutSectionsTheArrowKeysMoveTheGridAndItsWindows) {
    CGArrayVisualizer* visualizer = Visualizer(PageFromLines({}));
    ASSERT_NE(visualizer->ScaleGrid(), nullptr);
    EXPECT_EQ(visualizer->ScaleGrid()->Loeschbar(), 0);
    visualizer->PlotSigCurveArray(data.get(), nullptr);
    // The windows are copied before the key presses, so that each later state can be compared with
    // the start.
    CGArrayVisualizer::Window const z = visualizer->ZWindow();
    CGArrayVisualizer::Window const x = visualizer->XWindow();
    EXPECT_TRUE(visualizer->OnArrowKey(kRight, 0));
    EXPECT_FLOAT_EQ(visualizer->ZWindow().min, z.min + z.step) << "orientation 1: Z lies horizontally";
    EXPECT_FLOAT_EQ(visualizer->XWindow().min, x.min);
    // Up belongs to X in this orientation, so the Z window moved by the previous key is no longer
    // touched.
    EXPECT_TRUE(visualizer->OnArrowKey(kUp, 0));
    EXPECT_FLOAT_EQ(visualizer->XWindow().min, x.min + x.step);

    // The arrow keys leave the value axis to the wheel; one notch of 120 shifts the whole window
    // by one step, both edges alike, so its width is kept.
    CGArrayVisualizer::Window const value = visualizer->ValueWindow();
    visualizer->OnMouseWheel(0, -120, CPoint());
    EXPECT_FLOAT_EQ(visualizer->ValueWindow().min, value.min + value.step) << "a negative delta moves up";
    EXPECT_FLOAT_EQ(visualizer->ValueWindow().max, value.max + value.step);
    // The window stands one step above the start, so two notches the other way end one step below
    // it: +1 - 2 = -1.
    visualizer->OnMouseWheel(0, 120, CPoint());
    visualizer->OnMouseWheel(0, 120, CPoint());
    EXPECT_FLOAT_EQ(visualizer->ValueWindow().min, value.min - value.step);
}

TEST_F(ArrayVisualizer, TheScaleGridLiesAsTheOrientationSays) {
    CGArrayVisualizer* visualizer = Visualizer(PageFromLines({}));
    CGScaleGrid* grid = visualizer->ScaleGrid();
    ASSERT_NE(grid, nullptr);
    // The grid is a module of its own, named after its visualiser with .Scale added.
    EXPECT_EQ(grid->Name(), CString(L"V.Scale"));
    EXPECT_EQ(grid->Zweidimensional(), 1);
    visualizer->PlotSigCurveArray(data.get(), nullptr);
    // The windows are taken once, before the loop: turning the display changes only which of them
    // lies horizontally, not their numbers.
    CGArrayVisualizer::Window const x = visualizer->XWindow();
    CGArrayVisualizer::Window const z = visualizer->ZWindow();
    struct Case {
        int orientation;
        CGArrayVisualizer::Window horizontal, vertical;
        wchar_t const* horizontalUnit;
        wchar_t const* verticalUnit;
    };
    // The units travel with the axes: Z carries seconds and X carries hertz, whichever of them is
    // horizontal.
    for (Case const& c : {Case{1, z, x, L"s", L"Hz"}, Case{0, x, z, L"Hz", L"s"}}) {
        SCOPED_TRACE(c.orientation);
        visualizer->OrientLiRe(c.orientation);
        EXPECT_EQ(visualizer->Orientation(), c.orientation);
        double h0 = 0, h1 = 0, hs = 0, v0 = 0, v1 = 0, vs = 0;
        grid->GetXYScaling(h0, h1, hs, v0, v1, vs);
        EXPECT_DOUBLE_EQ(h0, c.horizontal.min);
        EXPECT_DOUBLE_EQ(h1, c.horizontal.max);
        EXPECT_DOUBLE_EQ(hs, c.horizontal.step);
        EXPECT_DOUBLE_EQ(v0, c.vertical.min);
        EXPECT_DOUBLE_EQ(v1, c.vertical.max);
        EXPECT_EQ(grid->XUnit(), CString(c.horizontalUnit));
        EXPECT_EQ(grid->YUnit(), CString(c.verticalUnit));
    }
}

// The factor is the reciprocal of the prefix: for m, which stands for 0.001, it is 1000, so a
// value of 0.005 becomes 5 with the prefix m. Index 2 is the blank prefix with factor 1.
TEST_F(ArrayVisualizer, PrefixesHaveTheirCharacterAndFactor) {
    CGArrayVisualizer* visualizer = Visualizer(PageFromLines({}));
    struct Case {
        int index;
        wchar_t character;
        float factor;
    };
    for (Case const& c : {Case{0, L'\u00B5', 1e6F}, Case{1, L'm', 1e3F}, Case{2, L' ', 1.0F}, Case{3, L'k', 1e-3F},
                          Case{4, L'M', 1e-6F}}) {
        visualizer->SetPrefixIndex(c.index);
        EXPECT_EQ(visualizer->SiPraefixY(), c.character) << c.index;
        EXPECT_EQ(visualizer->SiInvFaktorY(), c.factor) << c.index;
    }
    seatest::ReportRecorder reports;
    // The valid indices run from 0 to 4. The 9 in the settings is reported under its key and index
    // 2, no prefix, is used. The recorder is created first because the report comes while the
    // settings are read.
    CGArrayVisualizer* bad = Visualizer(PageFromLines({"V-SiFaktor: 9"}, L"L2"));
    EXPECT_EQ(bad->PrefixIndex(), 2);
    EXPECT_FALSE(reports.Containing(L"V-SiFaktor").empty());
}

TEST_F(ArrayVisualizer, AttachedScalingsAreFollowedAndDrivenWithFactorAndOffset) {
    CLayoutViewContainer* page = PageFromLines({});
    auto* source = Make<ScaleSource>(page, L"TrivoltTestScaleSource", L"S");
    CGArrayVisualizer* visualizer = Visualizer(page);
    visualizer->PlotSigCurveArray(data.get(), nullptr);
    // The entries for scaling 0 are the lower edge, the upper edge and the step.
    source->scale[0][0] = 0.0;
    source->scale[0][1] = 10.0;
    source->scale[0][2] = 2.0;
    // The attachment names the module, the number of its scaling, a factor and an offset. A source
    // value s becomes s * 2 + 1 here, so 0 to 10 turns into 1 to 21. The step 2 takes only the
    // factor and becomes 4.
    ASSERT_TRUE(visualizer->Attach(CGArrayVisualizer::kX, {source, 0, 2.0F, 1.0F}));
    // The attached scaling is exchanged while drawing, so the windows are checked only after this
    // call.
    visualizer->DrawMe(windows.Dc());
    EXPECT_FLOAT_EQ(visualizer->XWindow().min, 1.0F);
    EXPECT_FLOAT_EQ(visualizer->XWindow().max, 21.0F);
    EXPECT_FLOAT_EQ(visualizer->XWindow().step, 4.0F);
    ASSERT_EQ(source->bounds[0].size(), 1u);
    // The way back inverts the mapping for the data range, not the window: 0 and 500 become -0.5
    // and 249.5.
    EXPECT_DOUBLE_EQ(source->bounds[0][0][0], (0.0 - 1.0) / 2.0) << "the X range back in the source's scale";
    EXPECT_DOUBLE_EQ(source->bounds[0][0][1], (500.0 - 1.0) / 2.0);

    // Factor 0: the offset is taken and nothing is sent back.
    ASSERT_TRUE(visualizer->Attach(CGArrayVisualizer::kZ, {source, 0, 0.0F, 7.0F}));
    visualizer->DrawMe(windows.Dc());
    EXPECT_FLOAT_EQ(visualizer->ZWindow().min, 7.0F);
    EXPECT_FLOAT_EQ(visualizer->ZWindow().max, 7.0F);
    // The list held one entry after the first drawing. The second drawing adds one for X, and none
    // for Z, where the inverse mapping would have to divide by 0.
    EXPECT_EQ(source->bounds[0].size(), 2u) << "only the X scaling sent bounds";

    // Settings keep the attachment by position code.
    visualizer->Save();
    CString const code = page->SubModules().ModulePositionCode(source);
    EXPECT_EQ(page->TheSea()->LookupGetString(L"V-GetScaling_X", 0, L""), code);
    EXPECT_EQ(page->TheSea()->LookupGetString(L"V-GetScaling_Y", 0, L""), CString(L"y"));
    visualizer->LoadSettings(page->TheSea());
    EXPECT_EQ(visualizer->Attached(CGArrayVisualizer::kX).module, source);
    EXPECT_EQ(visualizer->Attached(CGArrayVisualizer::kValue).module, nullptr);

    auto* box = Make<CommandRecorder>(page, L"TrivoltTestRecorder", L"R");
    EXPECT_FALSE(visualizer->Attach(CGArrayVisualizer::kX, {box, 0, 1.0F, 0.0F})) << "takes no scalings";
    // From here on source serves nobody as a module. The visualiser notices this at the next
    // drawing, hence the DrawMe before the check.
    page->SubmodulLoeschen(source, true);
    visualizer->DrawMe(windows.Dc());
    EXPECT_EQ(visualizer->Attached(CGArrayVisualizer::kX).module, nullptr) << "a vanished module is dropped";
}

TEST_F(ArrayVisualizer, TwoVisualisersFollowingEachOtherSettle) {
    CLayoutViewContainer* page = PageFromLines({});
    CGArrayVisualizer* a = Visualizer(page, L"A");
    CGArrayVisualizer* b = Visualizer(page, L"B");
    // The recorder is placed inside a, so that it receives the commands a sends to its submodules.
    auto* told = dynamic_cast<CommandRecorder*>(a->CreateSubModule(L"TrivoltTestRecorder", L"R", L"R", 12));
    a->PlotSigCurveArray(data.get(), nullptr);
    // The X range ends at 100 here and at 500 in the other array, so the two windows start out
    // different and following has something to change.
    auto other = Array({50, 50}, 0.0F, 100.0F);
    b->PlotSigCurveArray(other.get(), nullptr);
    // Factor 1 and offset 0 pass the scaling on unchanged. Any other pair could make the two
    // windows drift with each round.
    ASSERT_TRUE(a->Attach(CGArrayVisualizer::kX, {b, 0, 1.0F, 0.0F}));
    ASSERT_TRUE(b->Attach(CGArrayVisualizer::kX, {a, 0, 1.0F, 0.0F}));
    a->DrawMe(windows.Dc());
    EXPECT_FLOAT_EQ(a->XWindow().max, b->XWindow().max) << "a follows b";
    b->DrawMe(windows.Dc());
    // The first round may announce new scalings. Only what is sent in the second round counts,
    // since a pair that kept answering each other would announce one again.
    told->commands.clear();
    a->DrawMe(windows.Dc());
    b->DrawMe(windows.Dc());
    EXPECT_EQ(std::count(told->commands.begin(), told->commands.end(), L"ArrayVisualizer:NeueSkalierung"), 0)
        << "nothing changed any more";
}

}  // namespace
