// The plot's cursor without windows: a frozen X, the harmonic lines by the pixels between them,
// the value list in reverse entry order with a dash past a curve's end, the readout into a key
// box and a plain text box, and the cursor lines drawn; the axes named after the first curve.

#include "OrbelleTestSupport.h"

#include "graphic-modules/GKeysTextBox.h"
#include "graphic-modules/GSigCurvePlot.h"

#include "Sibrant/SigCurve.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using orbelletest::PageTest;

class PlotCursor : public PageTest {
protected:
    // A plot 4 cm wide without frame (its area 400 units), X 0..1000 and Y 0..10.
    void SetUp() override {
        page = PageFromLines({});
        plot = dynamic_cast<CGSigCurvePlot*>(page->CreateSubModule(L"CGSigCurvePlot", L"P", L"P", 12));
        ASSERT_NE(plot, nullptr);
        plot->SetSize(4.0F, 3.0F);
        plot->SetFrameWidth(0.0F);
        plot->SetXYScaling(0.0, 1000.0, 100.0, 0.0, 10.0, 1.0);
    }
    // Samples i * 10 at x = i from 0 on.
    CSigCurve* Curve(wchar_t const* name, int samples, int colour) {
        auto curve = std::make_unique<CSigCurve>(static_cast<unsigned>(samples));
        for (int i = 0; i < samples; ++i)
            curve->SetAt(static_cast<unsigned>(i), static_cast<float>(i) * 10.0F);
        // The X end is one step past the last sample.
        curve->SetXMinMax(0.0F, static_cast<float>(samples));
        curve->SetName(name);
        curve->SetColor(colour);
        curves.push_back(std::move(curve));
        return curves.back().get();
    }
    std::vector<double> DottedXs() const {
        std::vector<double> xs;
        for (auto const& line : windows.lines)
            if (line.dotted && line.segment.first.x == line.segment.second.x)
                xs.push_back(line.segment.first.x);
        return xs;
    }
    CLayoutViewContainer* page = nullptr;
    CGSigCurvePlot* plot = nullptr;
    std::vector<std::unique_ptr<CSigCurve>> curves;
};

TEST_F(PlotCursor, AFrozenXStaysWhileTheMouseMoves) {
    plot->SetMousePosition(10.0F, 2.0F);
    EXPECT_FLOAT_EQ(plot->CursorX(), 10.0F);
    plot->SetCursorSwitches(1, 0);
    plot->SetCursorX(50.0F);
    plot->SetMousePosition(70.0F, 3.0F);
    EXPECT_FLOAT_EQ(plot->CursorX(), 50.0F);
    EXPECT_FLOAT_EQ(plot->CursorY(), 3.0F);
    // The mouse over the plot reaches the cursor in plot values: 100 units are 250 in X.
    plot->SetCursorSwitches(0, 0);
    plot->OnMouseMove(0, CPoint(plot->P(plot->XPos()) + 100, plot->P(plot->YPos()) + 100));
    EXPECT_NEAR(plot->CursorX(), 250.0F, 0.5F);
}

TEST_F(PlotCursor, HarmonicLinesNeedFourPixelsBetweenThem) {
    struct Case {
        float x;
        std::vector<double> positions;
    };
    const Case cases[] = {
        {50.0F, {100, 150, 200, 250, 300, 350, 400, 450, 500, 550, 600}},
        {300.0F, {600, 900}},
        {5.0F, {}},
        {0.0F, {}},
        {-50.0F, {}},
    };
    for (Case const& c : cases) {
        plot->SetCursorX(c.x);
        EXPECT_EQ(plot->HarmonicPositions(), c.positions) << c.x;
    }
    // Drawn with the readout on: the cursor line and the eleven harmonics, 0.4 units per value.
    plot->SetCursorSwitches(1, 1);
    plot->SetCursorX(50.0F);
    plot->SetCursorReadout(1);
    windows.ClearDrawing();
    plot->DrawMe(windows.Dc());
    std::vector<double> expected = {20};
    for (int n = 2; n <= 12; ++n)
        expected.push_back(n * 20);
    EXPECT_EQ(DottedXs(), expected);
    // Readout off and the page not shown: no cursor lines.
    plot->SetCursorReadout(0);
    windows.ClearDrawing();
    plot->DrawMe(windows.Dc());
    EXPECT_TRUE(DottedXs().empty());
}

TEST_F(PlotCursor, TheCursorLinesAreDrawnInTheLabelColour) {
    plot->SetLabelFields(1, 0, 1, 0, RGB(10, 20, 30), plot->GetLabelFont(), 0, 0, 0, 0, 0, 0);
    plot->SetCursorSwitches(1, 1);
    plot->SetCursorX(300.0F);
    plot->SetMousePosition(0.0F, 5.0F);
    plot->SetCursorReadout(1);
    windows.ClearDrawing();
    plot->DrawMe(windows.Dc());
    // The vertical line, its harmonics at 600 and 900, and the horizontal line.
    int vertical = 0, horizontal = 0;
    for (auto const& line : windows.lines) {
        if (!line.dotted)
            continue;
        EXPECT_EQ(line.colour, RGB(10, 20, 30));
        ++(line.segment.first.x == line.segment.second.x ? vertical : horizontal);
    }
    EXPECT_EQ(vertical, 3);
    EXPECT_EQ(horizontal, 1);
}

TEST_F(PlotCursor, TheValueListShowsTheCurvesInReverseWithADashPastTheirEnd) {
    plot->EnterCurve(Curve(L"A", 100, 4), 0);
    plot->EnterCurve(Curve(L"B", 10, 5), 0);
    CSigCurve* c = Curve(L"C", 100, 6);
    c->SetExtName(L"ext");
    plot->EnterCurve(c, 0);
    plot->SetCursorX(20.0F);
    auto const& rows = plot->CursorRows();
    ASSERT_EQ(rows.size(), 3U);
    EXPECT_EQ(rows[0].text, CString(L"C (ext)"));
    EXPECT_EQ(rows[1].text, CString(L"B"));
    EXPECT_EQ(rows[2].text, CString(L"A"));
    EXPECT_EQ(rows[0].value, CString(L"200.00"));
    EXPECT_EQ(rows[1].value, CString(L"\u2014")) << "B ends at 10";
    EXPECT_EQ(rows[2].value, CString(L"200.00"));
    plot->SetCursorX(0.5F);
    EXPECT_EQ(plot->CursorRows()[1].value, CString(L" 5.00"));
    plot->ResetContent(-1);
    EXPECT_TRUE(plot->CursorRows().empty()) << "rebuilt after a reset";
    // A curve entered directly into a used slot joins the list too.
    plot->EnterCurveDirect(Curve(L"D", 5, 7), 0);
    ASSERT_EQ(plot->CursorRows().size(), 1U);
    EXPECT_EQ(plot->CursorRows()[0].text, CString(L"D"));
}

TEST_F(PlotCursor, TheReadoutGoesIntoAKeyBoxOrAPlainBox) {
    plot->SetXYName(L"Hz", L"dB");
    plot->EnterCurve(Curve(L"A", 100, 4), 0);
    plot->EnterCurve(Curve(L"B", 100, 7), 0);
    auto* keys = dynamic_cast<CGKeysTextBox*>(page->CreateSubModule(L"CGKeysTextBox", L"K", L"K", 12));
    auto* plain = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
    ASSERT_NE(keys, nullptr);
    ASSERT_NE(plain, nullptr);

    plot->SetCursorReadout(1);
    plot->SetCursorBox(plain);
    plot->SetMousePosition(2.5F, 1.0F);
    EXPECT_EQ(plain->Text(), CString(L"Position:  2.50 Hz")) << "the page closed: the position alone";
    // The values page's window open, in front or behind another page: the page hears of the
    // move and writes the whole list itself.
    bool open = true;
    int moves = 0;
    auto const link = std::make_shared<CGSigCurvePlot::CursorPageLink>();
    link->open = [&open] { return open; };
    link->moved = [&moves] { ++moves; };
    plot->SetCursorPageLink(link);
    plot->SetMousePosition(3.0F, 1.0F);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(plain->Text(), CString(L"Position:  2.50 Hz")) << "left to the page";
    plot->WriteListToCursorBox();
    EXPECT_EQ(plain->Text(), CString(L"Position:  3.00 Hz\r\n30.00 B\r\n30.00 A"));

    plot->SetCursorBox(keys);
    plot->SetMousePosition(4.0F, 1.0F);
    plot->WriteListToCursorBox();
    ASSERT_EQ(keys->Keys().size(), 3U);
    EXPECT_EQ(keys->Keys()[0].text, CString(L"Position:  4.00 Hz"));
    EXPECT_EQ(keys->Keys()[0].colourIndex, 0);
    EXPECT_EQ(keys->Keys()[1].text, CString(L"40.00 B"));
    EXPECT_EQ(keys->Keys()[1].colourIndex, 7);
    EXPECT_EQ(keys->Keys()[2].colourIndex, 4);
    open = false;
    plot->SetMousePosition(5.0F, 1.0F);
    ASSERT_EQ(keys->Keys().size(), 1U);
    EXPECT_EQ(keys->Keys()[0].text, CString(L"Position:  5.00 Hz"));

    // Readout off: the box is left alone.
    plot->SetCursorReadout(0);
    plot->SetMousePosition(6.0F, 1.0F);
    EXPECT_EQ(keys->Keys()[0].text, CString(L"Position:  5.00 Hz"));
}

TEST_F(PlotCursor, TheAxesAreNamedAfterTheFirstCurvesUnits) {
    CSigCurve* curve = Curve(L"A", 10, 4);
    curve->SetXUnit(CString(L"Hz"));
    curve->SetYUnit(CString(L"Pa"));
    plot->EnterCurve(curve, 0);
    plot->DrawMe(windows.Dc());
    EXPECT_EQ(plot->XUnit(), CString(L"Hz"));
    EXPECT_EQ(plot->YUnit(), CString(L"Pa"));
}

}  // namespace
