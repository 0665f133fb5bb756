// The signal-curve plot's source slots, markers, colours and widths from the layout's tables,
// scaling ranges, title and legend, and its settings with bad values.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/OrbelleStrings.h"

#include "Sibrant/SigCurve.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <limits>
#include <memory>

namespace {

using orbelletest::PageTest;

// Fixture for plots and the curves they show. A plot is given plain curve pointers, so the fixture
// owns the curves and keeps them alive while the test body runs; curves that a test makes itself
// must be taken out of the plot before they go.
class SigCurvePlot : public PageTest {
protected:
    // Creates the plot by its class name on the given page; the name also selects the settings
    // lines it reads, such as those starting with "P_CGSigCurvePlot_".
    CGSigCurvePlot* Plot(CLayoutViewContainer* page, wchar_t const* name = L"P") {
        return dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", name, name, 12));
    }
    // A curve of the samples from x0 on with step 1, named and coloured.
    CSigCurve* Curve(std::vector<float> const& samples, wchar_t const* name, int colour, float x0 = 0.0F) {
        auto curve = std::make_unique<CSigCurve>(static_cast<unsigned>(samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            curve->SetAt(static_cast<unsigned>(i), samples[i]);
        // An empty sample list gives an upper end one below x0. The range test uses such a curve
        // to see that it is skipped.
        curve->SetXMinMax(x0, x0 + static_cast<float>(samples.size()) - 1.0F);
        curve->SetName(name);
        curve->SetColor(colour);
        curves.push_back(std::move(curve));
        // The vector holds pointers to the curves, so pointers returned earlier stay valid when it
        // grows.
        return curves.back().get();
    }
    std::vector<std::unique_ptr<CSigCurve>> curves;
};

TEST_F(SigCurvePlot, ItsMenuEntryAndScaleMessageInEnglishAndGerman) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    struct Case {
        unsigned int id;
        wchar_t const* english;
        wchar_t const* german;
    };
    Case const cases[] = {
        {plot->SpecialMenuTextIDS(), L"Autoscale", L"Auto-Skalierung"},
        {orbelle_text::InvalidScaling, L"Some scaling values are invalid.\nPlease check the values.",
         L"Eine der Skalierungsangaben ist ungültig.\nBitte überprüfen Sie die Eingaben."},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(OrbelleLoadString(c.id), CString(c.english)) << c.id;
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        CString const german = OrbelleLoadString(c.id);
        // The language goes back to the default right after the load, so the next case reads its
        // English text again.
        platform::SetResourceLanguage(0);
        EXPECT_EQ(german, CString(c.german)) << c.id;
    }
}

TEST_F(SigCurvePlot, SlotsAreHandedOutCancelledAndResetAsTheirTableSays) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->SlotUsed(0));
    // Slot 0 is in use from the start and is not handed out. That leaves 1 to 63, and a result of
    // 0 can mean that none is free.
    for (int expected = 1; expected <= 63; ++expected)
        ASSERT_EQ(plot->RegisterSource(), expected);
    EXPECT_EQ(plot->RegisterSource(), 0) << "all 63 are used";
    int zero = 0;
    // CancelSource takes its number by reference and sets it to 0 when the slot is given back, so
    // the caller does not go on using it. That is why variables are passed here rather than
    // literals.
    plot->CancelSource(zero);
    EXPECT_TRUE(plot->SlotUsed(0)) << "slot 0 is never cancelled";
    int five = 5;
    // The curve goes in first, so the check below shows that cancelling also empties the slot.
    plot->EnterCurve(Curve({1, 2}, L"A", 0), 5);
    plot->CancelSource(five);
    EXPECT_EQ(five, 0);
    EXPECT_FALSE(plot->SlotUsed(5));
    EXPECT_TRUE(plot->SlotCurves(5).empty());
    EXPECT_EQ(plot->RegisterSource(), 5) << "the first free slot";
    // -1 cancels the slots 1 to 63 in one call; slot 0 stays in use.
    int all = -1;
    plot->CancelSource(all);
    EXPECT_EQ(all, 0);
    for (int slot = 1; slot < 64; ++slot)
        EXPECT_FALSE(plot->SlotUsed(slot)) << slot;
    EXPECT_TRUE(plot->SlotUsed(0));
    int beyond = 64;
    plot->CancelSource(beyond);
    EXPECT_EQ(beyond, 64) << "numbers above 63 are left alone";

    // Resetting empties the slots and keeps them used, also through "TafelWischen".
    int const slot = plot->RegisterSource();
    plot->EnterCurve(Curve({1, 2}, L"A", 0), slot);
    plot->EnterCurve(Curve({1, 2}, L"B", 0), 0);
    // Here -1 means all slots, slot 0 among them. Unlike cancelling, this takes the contents and
    // leaves the numbers with their users.
    plot->ResetContent(-1);
    EXPECT_TRUE(plot->SlotCurves(slot).empty());
    EXPECT_TRUE(plot->SlotCurves(0).empty());
    EXPECT_TRUE(plot->SlotUsed(slot));
    plot->EnterCurve(Curve({1, 2}, L"A", 0), slot);
    // The same wipe asked for by command, as a caller would that knows the plot only as a
    // CGraphMod.
    CGraphModCommand wipe(L"TafelWischen", 0);
    plot->ProcessGMCommand(&wipe);
    EXPECT_TRUE(plot->SlotCurves(slot).empty());
    EXPECT_TRUE(plot->SlotUsed(slot));
    EXPECT_TRUE(plot->AutoscaleRequested());
}

TEST_F(SigCurvePlot, CurvesOfAFreeSlotCountOnlyOnceTheSlotIsGivenOut) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    CSigCurve* direct = Curve({1, 2, 3}, L"D", 0);
    // Entering directly works on a free slot, and the curve waits there unseen. Slot 64 is out of
    // range, and a null curve is not stored.
    plot->EnterCurveDirect(direct, 1);
    plot->EnterCurveDirect(direct, 64);
    plot->EnterCurveDirect(nullptr, 2);
    plot->EnterCurve(Curve({4}, L"Ignored", 0), 2);
    EXPECT_TRUE(plot->GetMergedCurveList().empty());
    EXPECT_TRUE(plot->SlotCurves(2).empty()) << "EnterCurve needs a used slot";
    EXPECT_FALSE(plot->AutoscaleRequested()) << "entering directly asks for nothing";
    CSigCurve* zero = Curve({5}, L"Z", 0);
    plot->EnterCurve(zero, 0);
    // The merged list takes the used slots in ascending order, so slot 0 comes first.
    EXPECT_EQ(plot->GetMergedCurveList(), std::vector<CSignal*>{zero});
    // Slot 1 is given out with the curve entered earlier still in it, and from now on that curve
    // counts.
    ASSERT_EQ(plot->RegisterSource(), 1);
    EXPECT_EQ(plot->GetMergedCurveList(), (std::vector<CSignal*>{zero, direct}));
    EXPECT_EQ(plot->MergedCurveCount(), 2);
}

TEST_F(SigCurvePlot, DrawLastMovesASlotBehindTheLastUsedOne) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    for (int i = 1; i <= 5; ++i)
        ASSERT_EQ(plot->RegisterSource(), i);
    CSigCurve* third = Curve({1, 2}, L"Third", 0);
    plot->EnterCurve(third, 3);
    plot->EnterMarker(3, 2.5, L"M", 1);
    ASSERT_EQ(plot->SlotMarkers(3).size(), 1U);
    // The marker's address is kept to show below that the same object moves to the new slot and is
    // not copied.
    CGScaleGrid::CUserLabel* marker = plot->SlotMarkers(3)[0];
    int slot = 3;
    // Slots 1 to 5 are in use, so the contents of 3 go to 6 and 3 becomes free. The caller's
    // number is updated through the reference and must be used from then on.
    plot->DrawLast(slot);
    EXPECT_EQ(slot, 6);
    EXPECT_FALSE(plot->SlotUsed(3));
    EXPECT_TRUE(plot->SlotUsed(6));
    EXPECT_EQ(plot->SlotCurves(6), std::vector<CSignal*>{third});
    EXPECT_EQ(plot->SlotMarkers(6), std::vector<CGScaleGrid::CUserLabel*>{marker});
    EXPECT_TRUE(plot->SlotCurves(3).empty());
    EXPECT_EQ(plot->GetMergedCurveList().back(), third) << "drawn on top";
    // With slot 63 used nothing moves.
    while (plot->RegisterSource() != 0) {
    }
    int again = 6;
    plot->DrawLast(again);
    // There is no slot behind 63 to move to, so the number and the contents stay as they were.
    EXPECT_EQ(again, 6);
    EXPECT_EQ(plot->SlotCurves(6), std::vector<CSignal*>{third});
}

TEST_F(SigCurvePlot, MarkersComeAndGoWithTheirSlot) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    int const slot = plot->RegisterSource();
    plot->EnterOrderMarker(slot, 50.0, 600.0, L"Order", 2);
    // A position that is not a number and a slot that is not in use are both turned down without a
    // marker, which is why one marker is left to count.
    plot->EnterMarker(slot, std::numeric_limits<double>::quiet_NaN(), L"Bad", 2);
    plot->EnterMarker(7, 1.0, L"Free slot", 2);
    ASSERT_EQ(plot->SlotMarkers(slot).size(), 1U);
    EXPECT_EQ(plot->SlotMarkers(slot)[0]->limit, 600.0);
    EXPECT_EQ(plot->SlotMarkers(slot)[0]->text, CString(L"Order"));
    EXPECT_EQ(plot->SlotMarkers(slot)[0]->colour, plot->ColourForIndex(2));
    plot->RemoveMarkers(slot);
    EXPECT_TRUE(plot->SlotMarkers(slot).empty());
    // A marker removed and given out again to another slot is not taken from it later.
    plot->EnterMarker(slot, 1.0, L"First", 0);
    int const other = plot->RegisterSource();
    plot->RemoveMarkers(slot);
    plot->EnterMarker(other, 2.0, L"Second", 0);
    // The second removal finds the slot empty already. Had the slot kept its old pointer, it would
    // now take away a marker that may have been reused for the other slot.
    plot->RemoveMarkers(slot);
    ASSERT_EQ(plot->SlotMarkers(other).size(), 1U);
    EXPECT_EQ(plot->SlotMarkers(other)[0]->text, CString(L"Second"));
}

TEST_F(SigCurvePlot, ColoursAndWidthsComeFromTheLayoutTables) {
    // The lines in braces are red, green, blue and a width class. The line below them gives the
    // widths of classes 1, 2 and 3 and then the point limit: class 2 means 0.05 and class 3 means
    // 0.2.
    CLayoutViewContainer* page =
        PageFromLines({"CurveColors: {", "\t1 2 3 2", "\t1 2 3 1", "\t1 2 3 1", "\t1 2 3 1", "\t200 100 50 3",
                       "\t10 20 30 0", "}", "LineWidthValues: 0.02 0.05 0.2 3000"});
    CGSigCurvePlot* plot = Plot(page);
    // The palette keeps its 29 entries; the six lines replace the first ones and do not shorten
    // it.
    ASSERT_EQ(plot->ColourCount(), 29);
    EXPECT_EQ(plot->PointLimit(), 3000);
    struct Case {
        int index;
        COLORREF colour;
        float width;
    };
    // The lines replace the first palette entries, colour and class (the test hook's palette is
    // 0x010101 * (i + 1)).
    const Case cases[] = {
        {0, RGB(1, 2, 3), 0.05F},
        {4, RGB(200, 100, 50), 0.2F},
        {33, RGB(200, 100, 50), 0.2F},
        {5, RGB(10, 20, 30), 0.02F} /* class 0 is thin */,
        {-1, 0x1D1D1D, 0.02F} /* from the end */,
        {-25, RGB(200, 100, 50), 0.2F},
    };
    for (const Case& c : cases) {
        CSigCurve* curve = Curve({1}, L"C", c.index);
        // Starts at a value that no width has, so a width that was not written would show.
        float width = -1.0F;
        EXPECT_EQ(plot->GetCurveColor(curve, width), c.colour) << c.index;
        EXPECT_FLOAT_EQ(width, c.width) << c.index;
    }
    EXPECT_EQ(plot->ColourForIndex(4), RGB(200, 100, 50));
    // ColourForIndex does not count negative numbers from the end as GetCurveColor does: -3 gives
    // entry 0, not entry 26.
    EXPECT_EQ(plot->ColourForIndex(-3), plot->ColourForIndex(0));
    EXPECT_EQ(plot->ColourForIndex(29), plot->ColourForIndex(0));
}

TEST_F(SigCurvePlot, WithoutAProjectSeaCurvesAreBlackAndThin) {
    CLayoutViewContainer* page = PageFromLines({});
    // The project settings are taken away before the plot is created, because the colour table is
    // read from them during creation.
    page->TheProjectSea(nullptr);
    auto* plot = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->ColourCount(), 0);
    float width = 0.0F;
    EXPECT_EQ(plot->GetCurveColor(Curve({1}, L"C", 7), width), 0U);
    EXPECT_FLOAT_EQ(width, 0.03F);
    EXPECT_EQ(plot->ColourForIndex(3), 0U);
}

TEST_F(SigCurvePlot, RangesSpanTheUsedCurvesAndSkipWhatIsNotFinite) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    double lo = 0.0, hi = 0.0;
    EXPECT_FALSE(plot->FindeXBereich(lo, hi)) << "no curve";
    plot->EnterCurve(Curve({3, -1, 7}, L"A", 0, 10.0F), 0);
    // The empty curve at 500 must not widen the range, and neither must the curve entered directly
    // into slot 9, which nobody has registered.
    plot->EnterCurve(Curve({}, L"Empty", 0, 500.0F), 0);
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // Its samples are not finite but its X ends are, so it counts for X and not for Y. That is
    // where the lower X end of -100 comes from; the upper end of 12 is curve A's.
    plot->EnterCurve(Curve({nan, nan}, L"NaN", 0, -100.0F), 0);
    plot->EnterCurveDirect(Curve({100}, L"Free", 0, 1000.0F), 9);
    plot->EnterCurve(Curve({2, 4}, L"B", 0, 5.0F), 0);
    ASSERT_TRUE(plot->FindeXBereich(lo, hi));
    EXPECT_DOUBLE_EQ(lo, -100.0);
    EXPECT_DOUBLE_EQ(hi, 12.0);
    ASSERT_TRUE(plot->FindeYBereich(lo, hi));
    EXPECT_DOUBLE_EQ(lo, -1.0);
    EXPECT_DOUBLE_EQ(hi, 7.0);
}

TEST_F(SigCurvePlot, TheLegendIsCondensedOrNotAndTheTitleGoesToItsBox) {
    CLayoutViewContainer* page = PageFromLines({"P_CGSigCurvePlot_Legende: 1 1 Title Legend"});
    // The boxes are made before the plot, which finds them by the names in its settings.
    auto* title = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"Title", L"Title", 12));
    auto* legend = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"Legend", L"Legend", 12));
    CGSigCurvePlot* plot = Plot(page);
    EXPECT_EQ(plot->TitleBox(), title);
    EXPECT_EQ(plot->LegendBox(), legend);
    plot->SetPlotTitle(L"Spectrum", false);
    EXPECT_EQ(title->Text(), CString(L"Spectrum"));
    auto* ext = new CSigCurveExt(2);
    // The test owns this curve, so the plot has to let go of it before the end of the function;
    // the ResetContent at the bottom does that.
    std::unique_ptr<CSigCurveExt> owned(ext);
    ext->SetName(L"Plain name");
    ext->SetExtName(L"Extra");
    plot->EnterCurve(Curve({1}, L"Same", 1), 0);
    plot->EnterCurve(Curve({1}, L"Same", 1), 0);
    plot->EnterCurve(Curve({1}, L"Same", 2), 0);
    plot->EnterCurve(ext, 0);
    // Condensed, curves with the same name and colour share a line: the two of colour 1 become one
    // "Same" and the one of colour 2 keeps its own. The extended name is shown in place of the
    // plain one.
    EXPECT_EQ(legend->Text(), CString(L"Same\r\nSame\r\nExtra\r\n"));
    plot->SetLegendSwitches(1, 1, 0);
    // Changing the switches does not rewrite the box by itself in this test; the update is called
    // for.
    plot->LegendeAktualisieren();
    EXPECT_EQ(legend->Text(), CString(L"Same\r\nSame\r\nSame\r\nExtra\r\n"));
    // Boxes deleted from the page are forgotten.
    page->SubmodulLoeschen(title, true);
    page->SubmodulLoeschen(legend, true);
    plot->SetPlotTitle(L"Gone", true);
    // Writing the title and the legend after the boxes are gone must neither crash nor bring a
    // pointer back.
    plot->LegendeAktualisieren();
    EXPECT_EQ(plot->TitleBox(), nullptr);
    EXPECT_EQ(plot->LegendBox(), nullptr);
    plot->ResetContent(-1);
}

TEST_F(SigCurvePlot, SettingsRoundTripAndBadOnesAreReported) {
    seatest::ReportRecorder reports;
    std::string const longName(130, 'N');
    CLayoutViewContainer* page =
        PageFromLines({"P_CGSigCurvePlot_PlotStyle: 7 1 0.2", "P_CGSigCurvePlot_Legende: 1 0 " + longName + " -",
                       "P_CGSigCurvePlot_Legende2: 0 1 0 Cursor", "Q_CGSigCurvePlot_PlotStyle: 3 2 0.25"});
    CGSigCurvePlot* plot = Plot(page);
    EXPECT_EQ(plot->PlotStyle(), 0) << "style 7 is refused";
    EXPECT_FALSE(reports.Containing(L"P_CGSigCurvePlot_PlotStyle").empty());
    // The 130 characters are cut to 119 and the cut is reported, while the refused plot style
    // falls back to 0 altogether.
    EXPECT_EQ(plot->TitleBoxName(), CString(L'N', 119));
    EXPECT_FALSE(reports.Containing(L"P_CGSigCurvePlot_Legende").empty());
    EXPECT_EQ(plot->CondensedSwitch(), 0);
    EXPECT_EQ(plot->CursorBoxName(), CString(L"Cursor"));
    EXPECT_EQ(plot->TitleBox(), nullptr) << "no module of that name";
    // The second plot on the same page reads valid values under its own name, which shows that the
    // bad line of P does no harm to Q.
    CGSigCurvePlot* other = Plot(page, L"Q");
    EXPECT_EQ(other->PlotStyle(), 3);
    EXPECT_EQ(other->PointStyle(), 2);
    EXPECT_FLOAT_EQ(other->PointSize(), 0.25F);
    // Saving writes what the plot really has: the long name led to no module, so the entry gets
    // the placeholder instead of the name.
    plot->Save();
    CResourceEntry* legend = page->TheSea()->FindEntry(L"P_CGSigCurvePlot_Legende");
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(CString(legend->GetString(2)), CString(L"-")) << "a box that is not there is stored as none";
    plot->RemoveParams();
    EXPECT_EQ(page->TheSea()->FindEntry(L"P_CGSigCurvePlot_Legende"), nullptr);
    EXPECT_EQ(page->TheSea()->FindEntry(L"P_CGSigCurvePlot_PlotStyle"), nullptr);
}

// ---- Drawing ----

class PlotDrawing : public SigCurvePlot {
protected:
    // A plot of 10 x 5 cm without frame, X 0..100 and Y -10..10, its area 1000 x 500 units.
    CGSigCurvePlot* DrawnPlot(std::vector<std::string> lines = {}) {
        CLayoutViewContainer* page = PageFromLines(lines);
        CGSigCurvePlot* plot = Plot(page);
        // Position and size are in centimetres, at 100 units each. Without a frame the plot area
        // is the whole module, so one X unit is 10 units wide, one Y unit is 25 high, and Y = 0
        // lies at 250. The pixel numbers in the tests below follow from this.
        plot->SetPos(1.0F, 1.0F);
        plot->SetSize(10.0F, 5.0F);
        plot->SetFrameWidth(0.0F);
        plot->SetXYScaling(0.0, 100.0, 10.0, -10.0, 10.0, 5.0);
        return plot;
    }
    // Clears the recording and draws in full. Tests of DrawUpdate clear it themselves, because
    // they call the plot directly.
    void Draw(CGSigCurvePlot* plot) {
        windows.ClearDrawing();
        plot->DrawMe(windows.Dc());
    }
    // The curve's polyline points as the independent script computes them.
    std::vector<CPoint> Expected(CSigCurve const& curve, double x0, double x1, double y0, double y1) {
        // Writes the axes and the samples as JSON for a Python script, so the expected points do
        // not come from the code being tested. It needs python3 and the SONVARA_TESTDATA variable.
        std::ostringstream json;
        json << R"({"area": [1000, 500], "x": [)" << x0 << ", " << x1 << R"(], "y": [)" << y0 << ", " << y1
             << R"(], "curve": {"x_min": )" << curve.XMin() << R"(, "x_max": )" << curve.XMax() << R"(, "values": [)";
        for (unsigned i = 0; i < curve.DLen(); ++i)
            json << (i != 0 ? ", " : "") << curve[static_cast<int>(i)];
        json << "]}}";
        std::string const path = (folder.Path() / "curve.json").string();
        // The temporary stream is destroyed at the end of this statement, which closes the file
        // before the script opens it.
        std::ofstream(path) << json.str();
        std::string const script = std::string(std::getenv("SONVARA_TESTDATA")) + "/plot_pixels.py";
        std::vector<CPoint> points;
        for (std::string const& line : platform::testing::CommandOutputLines(
                 "python3 " + platform::testing::ShellQuoted(script) + " " + platform::testing::ShellQuoted(path))) {
            int x = 0, y = 0;
            // Lines that are not a pair of numbers are passed over, so a script that fails yields
            // too few points and the comparison fails.
            if (std::sscanf(line.c_str(), "%d,%d", &x, &y) == 2)
                points.emplace_back(x, y);
        }
        return points;
    }
    CSigCurve* Equidistant(int n, float x0, float x1, std::function<float(int)> value, int colour = 4) {
        std::vector<float> samples;
        for (int i = 0; i < n; ++i)
            samples.push_back(value(i));
        CSigCurve* curve = Curve(samples, L"C", colour);
        // Replaces the X range that Curve has set from the sample count. The samples are then
        // spaced by the span over their number: 11 samples on 0..110 lie 10 apart.
        curve->SetXMinMax(x0, x1);
        return curve;
    }
};

TEST_F(PlotDrawing, ALineHasAPointPerVisibleSampleWhereTheMappingPutsIt) {
    CGSigCurvePlot* plot = DrawnPlot();
    struct Case {
        int n;
        float x0, x1;
        double xmin, xmax;
    };
    // The rows cover a curve that fills the axis, one cut at both ends by a narrower axis, one
    // that begins and ends outside it, and one that takes up a small part of it.
    const Case cases[] = {{11, 0.0F, 110.0F, 0.0, 100.0},
                          {11, 0.0F, 110.0F, 20.0, 70.0},
                          {200, -50.0F, 150.0F, 0.0, 100.0},
                          {7, 30.0F, 37.0F, 0.0, 100.0}};
    for (const Case& c : cases) {
        // Without this the curve of the previous case would still be there and add a second
        // polyline.
        plot->ResetContent(-1);
        CSigCurve* curve = Equidistant(c.n, c.x0, c.x1, [](int i) { return std::sin(0.3F * i) * 9.0F; });
        plot->EnterCurve(curve, 0);
        plot->SetXYScaling(c.xmin, c.xmax, 10.0, -10.0, 10.0, 5.0);
        Draw(plot);
        ASSERT_EQ(windows.polylines.size(), 1U) << c.n;
        EXPECT_EQ(windows.polylines[0].points, Expected(*curve, c.xmin, c.xmax, -10.0, 10.0)) << c.n << " " << c.xmin;
        EXPECT_EQ(windows.polylines[0].colour, plot->ColourForIndex(4));
    }
}

TEST_F(PlotDrawing, APlotWithAHiddenAxisDrawsIntoTheAreaOfItsSource) {
    CGSigCurvePlot* plot = DrawnPlot();
    auto* grid = dynamic_cast<CGScaleGrid*>(
        plot->ContainerModule() != nullptr
            ? static_cast<CGraphMod*>(plot->ContainerModule())->CreateSubModule(L"CGScaleGrid", L"G", L"G", 12)
            : nullptr);
    ASSERT_NE(grid, nullptr);
    grid->SetPos(2.0F, 7.0F);
    // 8 x 4 cm without a frame, so the grid's area is 800 x 400 units and differs from the plot's
    // own 1000 x 500. Points drawn in the wrong area cannot match by accident.
    grid->SetSize(8.0F, 4.0F);
    grid->SetFrameWidth(0.0F);
    grid->SetXYScaling(0.0, 100.0, 10.0, -10.0, 10.0, 5.0);
    // The plot's Y axis is hidden and follows the grid: its X range 0..50 is stretched onto the
    // grid's 0..100.
    plot->SetAttachFields(nullptr, 0, 1.0F, 0.0F, 0, grid, 1, 1.0F, 0.0F, 0, 1, 0);
    plot->SetXYScaling(0.0, 50.0, 10.0, -10.0, 10.0, 5.0);
    plot->EnterCurve(Equidistant(4, 0.0F, 50.0F, [](int i) { return 2.0F * static_cast<float>(i); }), 0);
    Draw(plot);
    ASSERT_EQ(windows.polylines.size(), 1U);
    std::vector<CPoint> expected;
    // The samples lie at 0, 12.5, 25 and 37.5 and the grid's X values are twice that. For i = 1,
    // 25 of 100 on 800 units gives 200, and Y = 2 gives (10 - 2) * 20 = 160.
    for (int i = 0; i < 4; ++i)
        expected.push_back(grid->ScalePoint(2.0 * 12.5 * i, 2.0 * i, true));
    EXPECT_EQ(windows.polylines[0].points, expected);
    EXPECT_EQ(expected[1], CPoint(200, 160)) << "the grid's area is 800 x 400";
    // The plot's extra X line at 20 stands at 40 of the grid.
    plot->SetMarksProperties(1, 20.0F, 0, 0.0F);
    Draw(plot);
    orbelle::LineSegment const extra(grid->ScalePoint(40.0, -10.0, true), grid->ScalePoint(40.0, 10.0, true));
    // The extra line is solid and the cursor further down is dotted, so that flag tells them
    // apart. Counting exactly one also catches a line drawn twice.
    EXPECT_EQ(std::count_if(windows.lines.begin(), windows.lines.end(),
                            [&extra](auto const& line) { return !line.dotted && line.segment == extra; }),
              1);
    // A frozen cursor at 30 stands at 60 of the grid, across the grid's Y range.
    plot->SetMarksProperties(0, 0.0F, 0, 0.0F);
    // The extra line was switched off just before, so the line found at 60 can come from the
    // cursor alone.
    plot->SetCursorReadout(1);
    plot->SetCursorSwitches(1, 0);
    plot->SetCursorX(30.0F);
    Draw(plot);
    orbelle::LineSegment const cursor(grid->ScalePoint(60.0, -10.0, true), grid->ScalePoint(60.0, 10.0, true));
    EXPECT_EQ(std::count_if(windows.lines.begin(), windows.lines.end(),
                            [&cursor](auto const& line) { return line.dotted && line.segment == cursor; }),
              1);
}

TEST_F(PlotDrawing, ManySamplesTakeAOnePixelPenAndNotANumberBreaksTheLine) {
    // The curves use colour index 4, so five lines are needed to reach the one that gives this
    // index the width class 3.
    CGSigCurvePlot* plot =
        DrawnPlot({"CurveColors: {", "\t1 1 1 1", "\t1 1 1 1", "\t1 1 1 1", "\t1 1 1 1", "\t9 9 9 3", "}"});
    CSigCurve* many = Equidistant(5000, 0.0F, 100.0F, [](int) { return 1.0F; });
    plot->EnterCurve(many, 0);
    Draw(plot);
    ASSERT_EQ(windows.polylines.size(), 1U);
    // Width 0 is the pen that Windows draws one pixel wide at any scale.
    EXPECT_EQ(windows.polylines[0].penWidth, 0) << "above the point limit of 4100";
    plot->ResetContent(-1);
    plot->EnterCurve(Equidistant(4000, 0.0F, 100.0F, [](int) { return 1.0F; }), 0);
    Draw(plot);
    ASSERT_EQ(windows.polylines.size(), 1U);
    EXPECT_EQ(windows.polylines[0].penWidth, 15) << "the class-3 width, 0.15 cm";

    plot->ResetContent(-1);
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // Sample 4 is missing: samples 0 to 3 form a line of four points and samples 5 to 9 one of
    // five, with nothing drawn across the gap.
    plot->EnterCurve(Equidistant(10, 0.0F, 100.0F, [nan](int i) { return i == 4 ? nan : 1.0F; }), 0);
    Draw(plot);
    ASSERT_EQ(windows.polylines.size(), 2U);
    EXPECT_EQ(windows.polylines[0].points.size(), 4U);
    EXPECT_EQ(windows.polylines[1].points.size(), 5U);
}

TEST_F(PlotDrawing, PointStylesDrawTheirSymbols) {
    struct Case {
        int style;
        std::size_t lines, ellipses, polylines;
    };
    // For three samples, style 0 draws two lines each, style 1 an ellipse each and style 2 a
    // closed shape each, recorded as a polyline.
    const Case cases[] = {{0, 6, 0, 0}, {1, 0, 3, 0}, {2, 0, 0, 3}};
    for (const Case& c : cases) {
        std::string const setting = "P_CGSigCurvePlot_PlotStyle: 1 " + std::to_string(c.style) + " 0.2";
        CGSigCurvePlot* plot = DrawnPlot({setting});
        // The grid's own lines come first.
        Draw(plot);
        // The grid draws into the same recording, so its lines are counted beforehand and taken
        // off below.
        std::size_t const gridLines = windows.lines.size();
        // Three samples at 12.5, 37.5 and 62.5 (the step is the span over the sample count).
        plot->EnterCurve(Equidistant(3, 12.5F, 87.5F, [](int) { return 0.0F; }), 0);
        Draw(plot);
        EXPECT_EQ(windows.lines.size() - gridLines, c.lines) << c.style;
        EXPECT_EQ(windows.ellipses.size(), c.ellipses) << c.style;
        EXPECT_EQ(windows.polylines.size(), c.polylines) << c.style;
        if (c.style == 1) {
            ASSERT_FALSE(windows.ellipses.empty());
            RECT const r = windows.ellipses[0].rect;
            // A point size of 0.2 cm is 20 units. The first sample at X 12.5 is centred on 125,
            // and the value 0 lies at half the height, 250.
            EXPECT_EQ(r.right - r.left, 20) << "the edge is the point size";
            EXPECT_EQ((r.left + r.right) / 2, 125);
            EXPECT_EQ((r.top + r.bottom) / 2, 250);
        }
        plot->ResetContent(-1);
    }
}

TEST_F(PlotDrawing, HistogramBarsOfThreeCurvesStandSideBySide) {
    CGSigCurvePlot* plot = DrawnPlot({"P_CGSigCurvePlot_PlotStyle: 3 0 0.15"});
    // Samples every 10: 100 units per sample, bars 50 wide, bar step (100 - 50) / 3.
    for (int k = 0; k < 3; ++k)
        plot->EnterCurve(Equidistant(10, 0.0F, 100.0F, [](int) { return 5.0F; }), 0);
    Draw(plot);
    // Three curves of ten samples give one bar per sample and curve.
    ASSERT_EQ(windows.bars.size(), 30U);
    // The sample at x = 50 of each curve.
    int const offsets[] = {33, 16, 0};
    for (int k = 0; k < 3; ++k) {
        // The bars are recorded curve by curve, so sample 5 of curve k is at index k * 10 + 5.
        RECT const bar = windows.bars[static_cast<std::size_t>(k * 10 + 5)].rect;
        EXPECT_EQ(bar.right - bar.left, 50) << k;
        // The first curve stands furthest right: its offset is two bar steps of 16.67, cut to 33,
        // and the last curve has none. The 25 is half of the bar's width.
        EXPECT_EQ(bar.left, 500 + offsets[k] - 25) << k;
        // The value 5 lies at (10 - 5) * 25 = 125, and the bar reaches down to the zero line at
        // 250.
        EXPECT_EQ(bar.top, 125) << k;
        EXPECT_EQ(bar.bottom, 250) << k;
    }
}

TEST_F(PlotDrawing, TheBandIsAClosedOutlineFilledAsAPolygonAlsoWhereTheCurvesCross) {
    CGSigCurvePlot* plot = DrawnPlot();
    Draw(plot);
    std::size_t const gridLines = windows.lines.size();
    // One curve rises from -5 and the other falls from 5, so they meet at sample 5 and change
    // places. The outline must still be one polygon.
    CSigCurve* lower = Equidistant(
        10, 0.0F, 100.0F, [](int i) { return -5.0F + i; }, 5);
    CSigCurve* upper = Equidistant(
        10, 0.0F, 100.0F, [](int i) { return 5.0F - i; }, 6);
    plot->EnterAreaCurves(lower, upper);
    Draw(plot);
    ASSERT_EQ(windows.polygons.size(), 1U);
    std::vector<CPoint> const& outline = windows.polygons[0].points;
    // Ten points along the lower curve, ten back along the upper one, and the first point again to
    // close it.
    ASSERT_EQ(outline.size(), 21U);
    EXPECT_EQ(outline.front(), outline.back());
    EXPECT_EQ(windows.polygons[0].colour, plot->ColourForIndex(6));
    EXPECT_EQ(outline[0], CPoint(0, 375));
    // Sample 9 of the upper curve is -4, so its point lies at (10 + 4) * 25 = 350 and at X 90,
    // which is 900.
    EXPECT_EQ(outline[10], CPoint(900, 350)) << "the upper curve from its end";
    EXPECT_EQ(windows.lines.size() - gridLines, 20U) << "the outline drawn around";
    // A band needs both curves; with one of them null no polygon is drawn any more.
    plot->EnterAreaCurves(lower, nullptr);
    Draw(plot);
    EXPECT_TRUE(windows.polygons.empty());
}

TEST_F(PlotDrawing, PairListsDrawWholeOrTheirLastSegment) {
    CGSigCurvePlot* plot = DrawnPlot();
    Draw(plot);
    std::size_t const gridLines = windows.lines.size();
    CSigPairs one;
    one.NeuesPaar(50.0F, 0.0F);
    plot->EnterCurve(&one, 0);
    Draw(plot);
    EXPECT_TRUE(windows.polylines.empty());
    EXPECT_EQ(windows.lines.size() - gridLines, 2U) << "one pair is a symbol even in a line style";
    // The pair list is a local object, so the plot must drop its pointer before the list goes out
    // of scope. The same holds for the reset at the end.
    plot->ResetContent(-1);

    CSigPairs growing;
    for (int i = 0; i < 4; ++i)
        growing.NeuesPaar(10.0F * static_cast<float>(i + 1), static_cast<float>(i));
    // The number is the index of the newest pair. An update then draws just the piece from pair 1
    // to pair 2, that is from (20, 1) to (30, 2), which lies at (200, 225) and (300, 200).
    growing.SetzeNummerOH(2);
    plot->EnterCurve(&growing, 0);
    windows.ClearDrawing();
    plot->DrawUpdate(windows.Dc());
    ASSERT_EQ(windows.polylines.size(), 1U);
    EXPECT_EQ(windows.polylines[0].points, (std::vector<CPoint>{CPoint(200, 225), CPoint(300, 200)}));
    Draw(plot);
    ASSERT_EQ(windows.polylines.size(), 1U);
    EXPECT_EQ(windows.polylines[0].points.size(), 4U) << "a full drawing draws all";
    // With four pairs the last index is 3, so 4 points past the end and the update has nothing to
    // draw.
    growing.SetzeNummerOH(4);
    windows.ClearDrawing();
    plot->DrawUpdate(windows.Dc());
    EXPECT_TRUE(windows.polylines.empty()) << "the number at the pair count";
    plot->ResetContent(-1);
}

TEST_F(PlotDrawing, AWindowBeyondTheSamplesIsCutAndPlainCurvesWaitForAFullDrawing) {
    CGSigCurvePlot* plot = DrawnPlot();
    auto ext = std::make_unique<CSigCurveExt>(10);
    for (unsigned i = 0; i < 10; ++i)
        ext->SetAt(i, 1.0F);
    ext->SetXMinMax(0.0F, 100.0F);
    // The window asks for samples 5 to 400 of a curve that has ten. It is cut at the last sample,
    // 9, instead of being read beyond the data.
    ext->SetVIMinMax(5, 400);
    plot->EnterCurve(ext.get(), 0);
    plot->EnterCurve(Equidistant(10, 0.0F, 100.0F, [](int) { return 2.0F; }), 0);
    Draw(plot);
    ASSERT_EQ(windows.polylines.size(), 2U);
    EXPECT_EQ(windows.polylines[0].points.size(), 5U) << "samples 5 to 9";
    windows.ClearDrawing();
    plot->DrawUpdate(windows.Dc());
    EXPECT_TRUE(windows.polylines.empty()) << "a curve without a curve id";
    // With an id the extended curve takes part in updates. The plain curve beside it still does
    // not, so one polyline is expected and not two.
    ext->CurveId(3);
    plot->DrawUpdate(windows.Dc());
    EXPECT_EQ(windows.polylines.size(), 1U);
    plot->ResetContent(-1);
}

// ---- Export ----

TEST_F(SigCurvePlot, TheHtmlExportWritesATablePerCurveThatPythonReadsBack) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}), L"Plot");
    // There is nothing to export while the plot has no curve.
    EXPECT_FALSE(plot->ExportDatenAlsHtmlVerfuegbar());
    CSigCurveExt window(30);
    for (unsigned i = 0; i < 30; ++i)
        window.SetAt(i, 0.25F * static_cast<float>(i));
    window.SetXMinMax(0.0F, 15.0F);
    // Only samples 10 to 19 belong in the table. With 30 samples on 0..15 the step is 0.5, so the
    // first row has X = 5.0 and Y = 2.5.
    window.SetVIMinMax(10, 19);
    // The name has characters that HTML reserves; the script must read it back unchanged, so the
    // export has to escape them.
    window.SetName(L"a<b & c");
    window.SetXUnit(CString(L"s"));
    CSigPairs pairs;
    pairs.NeuesPaar(1.5F, -2.0F);
    // Too small for six decimals: the displayed text is 0.000000, while the second form of the
    // number keeps 1e-07.
    pairs.NeuesPaar(3.0F, 1e-7F);
    pairs.SetName(L"Pairs");
    pairs.SetExtName(L"Extra");
    plot->EnterCurve(&window, 0);
    plot->EnterCurve(&pairs, 0);
    EXPECT_TRUE(plot->ExportDatenAlsHtmlVerfuegbar());
    CString const path = PathIn("Plot.htm");
    CString asked;
    // Takes the place of the save dialog: it notes the proposed name and answers with a path in
    // the test's own folder.
    platform::SetSaveFileHook([&](platform::SaveFileRequest const& request, CString& chosen) {
        asked = request.fileName;
        chosen = path;
        return true;
    });
    ASSERT_TRUE(plot->ExportDatenAlsHtmlAusfuehren());
    EXPECT_EQ(asked, CString(L"Plot.htm"));
    std::string const script = std::string(std::getenv("SONVARA_TESTDATA")) + "/check_html_tables.py";
    std::vector<std::string> const lines =
        platform::testing::CommandOutputLines("python3 " + platform::testing::ShellQuoted(script) + " " +
                                              platform::testing::ShellQuoted(CStringA(path).GetString()));
    std::vector<std::string> expected = {"charset utf-8", "table a<b & c", "head n|s|-"};
    for (int i = 10; i <= 19; ++i) {
        char row[120];
        double const x = 5.0 + 0.5 * (i - 10), y = 0.25 * i;
        // Values are expected in two forms, with six decimals and in the short general form, and
        // the row number is the sample's index in the whole curve, not in the window.
        std::snprintf(row, sizeof row, "row %d=%d %f=%g %f=%g", i, i, x, x, y, y);
        expected.emplace_back(row);
    }
    for (char const* line :
         {"table Extra", "head n|-|-", "row 0=0 1.500000=1.5 -2.000000=-2", "row 1=1 3.000000=3 0.000000=1e-07"})
        expected.emplace_back(line);
    EXPECT_EQ(lines, expected);
    // The answer false stands for a cancelled dialog. Setting this hook also drops the earlier
    // one, which refers to local variables of this test.
    platform::SetSaveFileHook([](platform::SaveFileRequest const&, CString&) { return false; });
    EXPECT_FALSE(plot->ExportDatenAlsHtmlAusfuehren()) << "cancelled";
    plot->ResetContent(-1);
}

// ---- Selection and keys ----

// A user that notes the plot's messages.
class Listener : public CGraphModUser {
public:
    // One message as received. The range is filled for the opening message alone; the data pointer
    // is kept only to be compared.
    struct Message {
        unsigned long number;
        CString text;
        std::vector<double> range;
        void* data;
    };
    long OnMessageFromGraphMod(unsigned long number, void* data, wchar_t const* text, CGraphMod*) override {
        Message message{number, text, {}, data};
        if (message.text == L"BeginnKurvenPlotSelektion") {
            // For this text the data points to four doubles: X low and high, then Y low and high.
            // They are copied during the call, so the test does not depend on how long the sender
            // keeps them.
            auto const* range = static_cast<double const*>(data);
            message.range.assign(range, range + 4);
        }
        messages.push_back(message);
        return 0;
    }
    std::vector<Message> messages;
};

// The value of MK_SHIFT, the Shift flag in Windows mouse messages.
constexpr UINT kShift = 0x0004;

TEST_F(PlotDrawing, TheRubberBandTellsTheUsersWhatItCovers) {
    CGSigCurvePlot* plot = DrawnPlot();
    CSigCurveExt window(100);
    for (unsigned i = 0; i < 100; ++i)
        window.SetAt(i, static_cast<float>(i) / 10.0F - 5.0F);
    window.SetXMinMax(0.0F, 100.0F);
    window.SetVIMinMax(0, 99);
    // This pair at (90, 9) lies outside the band, so no message may name it. Three messages
    // remain: the opening, one curve and the end.
    CSigPairs far;
    far.NeuesPaar(90.0F, 9.0F);
    int const slot = plot->RegisterSource();
    plot->EnterCurve(&window, slot);
    plot->EnterCurve(&far, slot);
    // Without a user nothing starts.
    plot->OnBtnDown(kShift, CPoint(300, 300));
    EXPECT_FALSE(plot->Selecting());
    Listener first, second;
    plot->RegisterGraphModUser(&first);
    plot->RegisterGraphModUser(&second);
    // Module at (100, 100): the band from (200, 150) to (400, 350) in the module covers X 20..40
    // and Y 4..-4.
    plot->OnBtnDown(kShift, CPoint(500, 450));
    // The band is pulled up and to the left, so the end point is smaller than the start. The drawn
    // rectangle and the reported range must come out ordered all the same.
    plot->OnMouseMove(kShift, CPoint(300, 250));
    ASSERT_TRUE(plot->Selecting());
    // While selecting, the drawing ends with the band, normalised, in the module's coordinates.
    windows.ClearDrawing();
    plot->DrawMe(windows.Dc());
    ASSERT_EQ(windows.focusRects.size(), 1U);
    EXPECT_EQ(CRect(windows.focusRects[0]), CRect(200, 150, 400, 350));
    plot->OnBtnUp(kShift, CPoint(300, 250));
    EXPECT_FALSE(plot->Selecting());
    for (Listener* listener : {&first, &second}) {
        ASSERT_EQ(listener->messages.size(), 3U);
        EXPECT_EQ(listener->messages[0].text, CString(L"BeginnKurvenPlotSelektion"));
        // With 10 units per X and 25 per Y, and the zero line at 250, the edges 200 and 400 give
        // 20 and 40, and 150 and 350 give 4 and -4.
        EXPECT_EQ(listener->messages[0].range, (std::vector<double>{20.0, 40.0, -4.0, 4.0}));
        EXPECT_EQ(listener->messages[1].text, CString(L"KurvenPlotSelektion"));
        // The message for a curve has the number of its slot and a pointer to the curve itself.
        EXPECT_EQ(listener->messages[1].number, static_cast<unsigned long>(slot));
        EXPECT_EQ(listener->messages[1].data, &window);
        EXPECT_EQ(listener->messages[2].text, CString(L"EndeKurvenPlotSelektion"));
    }
    // The opening message numbers the users in the order they registered, from 0.
    EXPECT_EQ(first.messages[0].number, 0U);
    EXPECT_EQ(second.messages[0].number, 1U);

    // Zero width is one pixel; a mirrored X axis swaps the ends; without Shift it is cancelled.
    first.messages.clear();
    plot->SetMirrorX(true);
    plot->OnBtnDown(kShift, CPoint(300, 200));
    plot->OnBtnUp(kShift, CPoint(300, 200));
    ASSERT_FALSE(first.messages.empty());
    std::vector<double> const& range = first.messages[0].range;
    // The click is at 200 in the module, which is X = 80 on the mirrored axis. One pixel more is
    // 0.1, so the band covers 79.9 to 80 with the lower end first.
    EXPECT_NEAR(range[0], 79.9, 1e-4);
    EXPECT_NEAR(range[1], 80.0, 1e-4);
    EXPECT_LT(range[2], range[3]);
    first.messages.clear();
    plot->OnBtnDown(kShift, CPoint(300, 200));
    // Shift was released before the button. The users are told nothing until the button goes up,
    // so a cancelled selection leaves no trace with them.
    plot->OnBtnUp(0, CPoint(300, 200));
    EXPECT_TRUE(first.messages.empty());
    plot->OnBtnDown(kShift, CPoint(300, 200));
    // Leaving the module with the mouse also ends the selection.
    plot->OnMouseLeave(0);
    EXPECT_FALSE(plot->Selecting());
    // The users and the curves are locals, so both are taken out of the plot before the function
    // returns.
    plot->UnRegisterGraphModUser(&first);
    plot->UnRegisterGraphModUser(&second);
    plot->ResetContent(-1);
}

// A top module that notes what its modules ask to be drawn again.
class InvalidationTop : public CGraphMod {
public:
    void Invalidate(int) override { ++whole; }
    // Copies the rectangle, since the pointer is the caller's.
    void InvalidateRect(RECT const* rect, int) override { rects.emplace_back(*rect); }
    int whole = 0;
    std::vector<CRect> rects;
};

TEST(PlotSelection, TheMovingBandRedrawsOnlyWhatTheOldAndTheNewBandCover) {
    // Declared before the plot, so it is destroyed after it; the plot refers to it as its parent.
    InvalidationTop top;
    top.Create(L"T", nullptr);
    auto plot = std::make_unique<CGSigCurvePlot>();
    plot->Create(L"P", &top);
    plot->SetPos(1.0F, 1.0F);
    plot->SetSize(5.0F, 5.0F);
    Listener user;
    plot->RegisterGraphModUser(&user);
    // The margin around the band, turned into drawing units. It must be above zero, or the test
    // could not tell whether it is added at all.
    int const m = plot->P(CGSigCurvePlot::kBandMargin);
    ASSERT_GT(m, 0);
    CPoint const origin(plot->P(1.0F), plot->P(1.0F));
    // Band corners relative to the module; each step: the end, the rectangle it covers with the
    // band before.
    struct Step {
        CPoint end;
        CRect covered;
    };
    // A step's rectangle is the union of the band before and the band now. In the second step the
    // old band reaches to X 300 and the new one to Y 400, which gives 200, 150 to 300, 400;
    // without the old part its right edge would stay on the screen.
    std::vector<Step> const steps = {
        {{300, 250}, {200, 150, 300, 250}},  // from the bare start
        {{260, 400}, {200, 150, 300, 400}},  // narrower, higher
        {{100, 50}, {100, 50, 260, 400}},    // over the start: up and left
        {{100, 50}, {100, 50, 200, 150}},    // unmoved
    };
    plot->OnBtnDown(kShift, origin + CPoint(200, 150));
    ASSERT_TRUE(plot->Selecting());
    for (Step const& step : steps) {
        // Both records start empty in each step, so one rectangle is expected per mouse move.
        top.rects.clear();
        top.whole = 0;
        plot->OnMouseMove(kShift, origin + step.end);
        ASSERT_EQ(top.rects.size(), 1U);
        CRect expected = step.covered;
        expected.OffsetRect(origin);
        // The margin goes on after the union, and all coordinates are moved from the module to the
        // page first.
        expected.InflateRect(m, m);
        EXPECT_EQ(top.rects[0], expected);
        EXPECT_EQ(top.whole, 0) << "not the whole page";
    }
    plot->OnMouseLeave(0);
    plot->UnRegisterGraphModUser(&user);
}

TEST(PlotSelection, PairListsAreSelectedAsAnIndependentModelSays) {
    std::vector<std::unique_ptr<CSigPairs>> lists;
    // The same X values in ascending, descending and mixed order, because the selection can search
    // sorted lists differently from unsorted ones.
    std::vector<std::vector<float>> xs = {{0, 10, 20, 30, 40}, {40, 30, 20, 10, 0}, {0, 30, 10, 40, 20}};
    // The values jump between -8 and 8, so lines between neighbouring pairs cross the middle of
    // the plot where no pair lies.
    std::vector<float> const ys = {-8, 8, -8, 8, -8};
    std::ostringstream json;
    json << R"({"lists": [)";
    for (std::size_t l = 0; l < xs.size(); ++l) {
        auto pairs = std::make_unique<CSigPairs>();
        for (std::size_t i = 0; i < ys.size(); ++i)
            pairs->NeuesPaar(xs[l][i], ys[i]);
        json << (l != 0 ? ", " : "") << R"({"x": [)";
        for (std::size_t i = 0; i < ys.size(); ++i)
            json << (i != 0 ? ", " : "") << xs[l][i];
        json << R"(], "y": [)";
        for (std::size_t i = 0; i < ys.size(); ++i)
            json << (i != 0 ? ", " : "") << ys[i];
        // The order is handed to the script as 1, -1 or 0, taken from what the list says about
        // itself.
        int const sorted = pairs->IstSortiert() ? 1 : pairs->IstInversSortiert() ? -1 : 0;
        json << R"(], "sorted": )" << sorted << "}";
        lists.push_back(std::move(pairs));
    }
    // Makes sure that the three lists really stand for the three kinds of order; otherwise a
    // branch would go unchecked without a sign of it.
    ASSERT_TRUE(lists[0]->IstSortiert());
    ASSERT_TRUE(lists[1]->IstInversSortiert());
    ASSERT_FALSE(lists[2]->IstSortiert() || lists[2]->IstInversSortiert());
    json << R"(], "cases": [)";
    bool firstCase = true;
    int selectedCount = 0, cases = 0;
    for (std::size_t l = 0; l < lists.size(); ++l)
        for (double x1 = -5; x1 <= 45; x1 += 2.5)
            for (double width : {1.0, 4.0})
                for (double y2 = -9; y2 <= 9; y2 += 3)
                    for (double height : {1.0, 5.0}) {
                        // The arguments are the left and right edge, then the upper and the lower
                        // Y value. The result is written into the JSON beside its rectangle for
                        // the script to judge.
                        bool const selected =
                            CGSigCurvePlot::KurveIstSelektiert(*lists[l], x1, x1 + width, y2 + height, y2);
                        selectedCount += selected ? 1 : 0;
                        ++cases;
                        json << (firstCase ? "" : ", ") << "[" << l << ", " << x1 << ", " << x1 + width << ", "
                             << y2 + height << ", " << y2 << ", " << (selected ? 1 : 0) << "]";
                        firstCase = false;
                    }
    json << "]}";
    // Guards against a comparison that proves little: among the cases there must be hits as well
    // as misses.
    EXPECT_GT(selectedCount, 0);
    EXPECT_LT(selectedCount, cases);
    std::string const script = std::string(std::getenv("SONVARA_TESTDATA")) + "/selection_model.py";
    EXPECT_EQ(platform::testing::CommandOutput("python3 " + platform::testing::ShellQuoted(script) + " " +
                                               platform::testing::ShellQuoted(json.str())),
              "ok\n");
}

TEST_F(PlotDrawing, HomeScalesToTheData) {
    CGSigCurvePlot* plot = DrawnPlot();
    // The key reports itself as handled, and with no data to go by the axis stays at 0..100.
    EXPECT_TRUE(plot->OnArrowKey(36, 0)) << "handled without curves too";
    EXPECT_EQ(plot->XAxis().max, 100.0);
    plot->EnterCurve(Equidistant(10, 3.0F, 43.0F, [](int i) { return static_cast<float>(i); }), 0);
    EXPECT_TRUE(plot->OnArrowKey(36, 0));
    double xmin = 0, xmax = 0, xstep = 0, ymin = 0, ymax = 0, ystep = 0;
    plot->GetXYScaling(xmin, xmax, xstep, ymin, ymax, ystep);
    EXPECT_LE(xmin, 3.0);
    EXPECT_GE(xmax, 43.0);
    // The new range must hold the data, but loosely checked limits leave the rounding to the
    // autoscaler: data 40 wide may get an axis of less than 60.
    EXPECT_LT(xmax - xmin, 60.0);
    EXPECT_LE(ymin, 0.0);
    EXPECT_GE(ymax, 9.0);
    EXPECT_LT(ymax - ymin, 20.0);
}

TEST_F(PlotDrawing, TheScaleDialogShowsScalingAndDataAndAppliesItsAnswer) {
    CGSigCurvePlot* plot = DrawnPlot();
    // No answer is waiting, which counts as a cancelled dialog: the question is recorded and the
    // axis stays as it was.
    plot->OnSpecial(CPoint(0, 0));
    ASSERT_EQ(windows.plotScaleQuestions.size(), 1U);
    orbelle::PlotScaleValues asked = windows.plotScaleQuestions[0];
    EXPECT_EQ(asked.x.from, 0.0F);
    EXPECT_EQ(asked.x.to, 100.0F);
    EXPECT_EQ(asked.y.step, 5.0F);
    EXPECT_EQ(asked.x.dataFrom, 0.0F) << "no curve: the defaults";
    EXPECT_EQ(asked.x.dataTo, 1.0F);
    EXPECT_FALSE(asked.x.attached);
    EXPECT_EQ(plot->XAxis().max, 100.0) << "cancelled";

    plot->EnterCurve(Equidistant(10, 3.0F, 43.0F, [](int i) { return static_cast<float>(i); }), 0);
    orbelle::PlotScaleValues answer = asked;
    answer.x.from = 10.0F;
    answer.x.to = 30.0F;
    answer.x.step = 5.0F;
    // The answer is queued before the dialog is opened, because OnSpecial asks and applies it
    // within the one call.
    windows.plotScaleAnswers.push_back(answer);
    // The axis is mirrored, yet the answer 10 to 30 must end up as minimum and maximum in that
    // order.
    plot->SetMirrorX(true);
    plot->OnSpecial(CPoint(0, 0));
    // The first question is still in the list, so the newest one is at its end.
    asked = windows.plotScaleQuestions.back();
    EXPECT_EQ(asked.x.dataFrom, 3.0F);
    EXPECT_EQ(asked.x.dataTo, 43.0F);
    EXPECT_EQ(asked.y.dataTo, 9.0F);
    EXPECT_EQ(plot->XAxis().min, 10.0);
    EXPECT_EQ(plot->XAxis().max, 30.0);
    EXPECT_EQ(plot->XAxis().step, 5.0);
}

}  // namespace
