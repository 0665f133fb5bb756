// The signal-curve plot's source slots, markers, colours and widths from the layout's tables,
// scaling ranges, title and legend, and its settings with bad values.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GSigCurvePlot.h"
#include "graphic-modules/GTextBox.h"

#include "Sibrant/SigCurve.h"
#include "Sibrant/SigCurveExt.h"
#include "Sibrant/SigPairs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace {

using orbelletest::PageTest;

class SigCurvePlot : public PageTest {
protected:
    CGSigCurvePlot* Plot(CLayoutViewContainer* page, wchar_t const* name = L"P") {
        return dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", name, name, 12));
    }
    // A curve of the samples from x0 on with step 1, named and coloured.
    CSigCurve* Curve(std::vector<float> const& samples, wchar_t const* name, int colour, float x0 = 0.0F) {
        auto curve = std::make_unique<CSigCurve>(static_cast<unsigned>(samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            curve->SetAt(static_cast<unsigned>(i), samples[i]);
        curve->SetXMinMax(x0, x0 + static_cast<float>(samples.size()) - 1.0F);
        curve->SetName(name);
        curve->SetColor(colour);
        curves.push_back(std::move(curve));
        return curves.back().get();
    }
    std::vector<std::unique_ptr<CSigCurve>> curves;
};

TEST_F(SigCurvePlot, SlotsAreHandedOutCancelledAndResetAsTheirTableSays) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    ASSERT_NE(plot, nullptr);
    EXPECT_TRUE(plot->SlotUsed(0));
    for (int expected = 1; expected <= 63; ++expected)
        ASSERT_EQ(plot->RegisterSource(), expected);
    EXPECT_EQ(plot->RegisterSource(), 0) << "all 63 are used";
    int zero = 0;
    plot->CancelSource(zero);
    EXPECT_TRUE(plot->SlotUsed(0)) << "slot 0 is never cancelled";
    int five = 5;
    plot->EnterCurve(Curve({1, 2}, L"A", 0), 5);
    plot->CancelSource(five);
    EXPECT_EQ(five, 0);
    EXPECT_FALSE(plot->SlotUsed(5));
    EXPECT_TRUE(plot->SlotCurves(5).empty());
    EXPECT_EQ(plot->RegisterSource(), 5) << "the first free slot";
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
    plot->ResetContent(-1);
    EXPECT_TRUE(plot->SlotCurves(slot).empty());
    EXPECT_TRUE(plot->SlotCurves(0).empty());
    EXPECT_TRUE(plot->SlotUsed(slot));
    plot->EnterCurve(Curve({1, 2}, L"A", 0), slot);
    CGraphModCommand wipe(L"TafelWischen", 0);
    plot->ProcessGMCommand(&wipe);
    EXPECT_TRUE(plot->SlotCurves(slot).empty());
    EXPECT_TRUE(plot->SlotUsed(slot));
    EXPECT_TRUE(plot->AutoscaleRequested());
}

TEST_F(SigCurvePlot, CurvesOfAFreeSlotCountOnlyOnceTheSlotIsGivenOut) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    CSigCurve* direct = Curve({1, 2, 3}, L"D", 0);
    plot->EnterCurveDirect(direct, 1);
    plot->EnterCurveDirect(direct, 64);
    plot->EnterCurveDirect(nullptr, 2);
    plot->EnterCurve(Curve({4}, L"Ignored", 0), 2);
    EXPECT_TRUE(plot->GetMergedCurveList().empty());
    EXPECT_TRUE(plot->SlotCurves(2).empty()) << "EnterCurve needs a used slot";
    EXPECT_FALSE(plot->AutoscaleRequested()) << "entering directly asks for nothing";
    CSigCurve* zero = Curve({5}, L"Z", 0);
    plot->EnterCurve(zero, 0);
    EXPECT_EQ(plot->GetMergedCurveList(), std::vector<CSignal*>{zero});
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
    CGScaleGrid::CUserLabel* marker = plot->SlotMarkers(3)[0];
    int slot = 3;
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
    EXPECT_EQ(again, 6);
    EXPECT_EQ(plot->SlotCurves(6), std::vector<CSignal*>{third});
}

TEST_F(SigCurvePlot, MarkersComeAndGoWithTheirSlot) {
    CGSigCurvePlot* plot = Plot(PageFromLines({}));
    int const slot = plot->RegisterSource();
    plot->EnterOrderMarker(slot, 50.0, 600.0, L"Order", 2);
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
    plot->RemoveMarkers(slot);
    ASSERT_EQ(plot->SlotMarkers(other).size(), 1U);
    EXPECT_EQ(plot->SlotMarkers(other)[0]->text, CString(L"Second"));
}

TEST_F(SigCurvePlot, ColoursAndWidthsComeFromTheLayoutTables) {
    CLayoutViewContainer* page =
        PageFromLines({"CurveColors: {", "\t1 2 3 2", "\t1 2 3 1", "\t1 2 3 1", "\t1 2 3 1", "\t200 100 50 3",
                       "\t10 20 30 0", "}", "LineWidthValues: 0.02 0.05 0.2 3000"});
    CGSigCurvePlot* plot = Plot(page);
    ASSERT_EQ(plot->ColourCount(), 29);
    EXPECT_EQ(plot->PointLimit(), 3000);
    struct Case {
        int index;
        COLORREF colour;
        float width;
    };
    // Entries 0 to 3 keep the palette (the test hook's 0x010101 * (i + 1)) but take the class.
    const Case cases[] = {
        {0, 0x010101, 0.05F},
        {4, RGB(200, 100, 50), 0.2F},
        {33, RGB(200, 100, 50), 0.2F},
        {5, RGB(10, 20, 30), 0.02F} /* class 0 is thin */,
        {-1, 0x1D1D1D, 0.02F} /* from the end */,
        {-25, RGB(200, 100, 50), 0.2F},
    };
    for (const Case& c : cases) {
        CSigCurve* curve = Curve({1}, L"C", c.index);
        float width = -1.0F;
        EXPECT_EQ(plot->GetCurveColor(curve, width), c.colour) << c.index;
        EXPECT_FLOAT_EQ(width, c.width) << c.index;
    }
    EXPECT_EQ(plot->ColourForIndex(4), RGB(200, 100, 50));
    EXPECT_EQ(plot->ColourForIndex(-3), plot->ColourForIndex(0));
    EXPECT_EQ(plot->ColourForIndex(29), plot->ColourForIndex(0));
}

TEST_F(SigCurvePlot, WithoutAProjectSeaCurvesAreBlackAndThin) {
    CLayoutViewContainer* page = PageFromLines({});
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
    plot->EnterCurve(Curve({}, L"Empty", 0, 500.0F), 0);
    float const nan = std::numeric_limits<float>::quiet_NaN();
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
    auto* title = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"Title", L"Title", 12));
    auto* legend = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"Legend", L"Legend", 12));
    CGSigCurvePlot* plot = Plot(page);
    EXPECT_EQ(plot->TitleBox(), title);
    EXPECT_EQ(plot->LegendBox(), legend);
    plot->SetPlotTitle(L"Spectrum", false);
    EXPECT_EQ(title->Text(), CString(L"Spectrum"));
    auto* ext = new CSigCurveExt(2);
    std::unique_ptr<CSigCurveExt> owned(ext);
    ext->SetName(L"Plain name");
    ext->SetExtName(L"Extra");
    plot->EnterCurve(Curve({1}, L"Same", 1), 0);
    plot->EnterCurve(Curve({1}, L"Same", 1), 0);
    plot->EnterCurve(Curve({1}, L"Same", 2), 0);
    plot->EnterCurve(ext, 0);
    EXPECT_EQ(legend->Text(), CString(L"Same\r\nSame\r\nExtra\r\n"));
    plot->SetLegendSwitches(1, 1, 0);
    plot->LegendeAktualisieren();
    EXPECT_EQ(legend->Text(), CString(L"Same\r\nSame\r\nSame\r\nExtra\r\n"));
    // Boxes deleted from the page are forgotten.
    page->SubmodulLoeschen(title, true);
    page->SubmodulLoeschen(legend, true);
    plot->SetPlotTitle(L"Gone", true);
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
    EXPECT_EQ(plot->TitleBoxName(), CString(L'N', 119));
    EXPECT_FALSE(reports.Containing(L"P_CGSigCurvePlot_Legende").empty());
    EXPECT_EQ(plot->CondensedSwitch(), 0);
    EXPECT_EQ(plot->CursorBoxName(), CString(L"Cursor"));
    EXPECT_EQ(plot->TitleBox(), nullptr) << "no module of that name";
    CGSigCurvePlot* other = Plot(page, L"Q");
    EXPECT_EQ(other->PlotStyle(), 3);
    EXPECT_EQ(other->PointStyle(), 2);
    EXPECT_FLOAT_EQ(other->PointSize(), 0.25F);
    plot->Save();
    CResourceEntry* legend = page->TheSea()->FindEntry(L"P_CGSigCurvePlot_Legende");
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(CString(legend->GetString(2)), CString(L"-")) << "a box that is not there is stored as none";
    plot->RemoveParams();
    EXPECT_EQ(page->TheSea()->FindEntry(L"P_CGSigCurvePlot_Legende"), nullptr);
    EXPECT_EQ(page->TheSea()->FindEntry(L"P_CGSigCurvePlot_PlotStyle"), nullptr);
}

}  // namespace
