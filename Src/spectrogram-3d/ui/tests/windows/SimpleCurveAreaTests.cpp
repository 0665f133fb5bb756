// The section curve area: frame, grid lines and pen widths at 200 x 100 pixels, the curve in its
// three orientations, the placeholder without a curve or with a flat one, and a shown range of
// one sample drawing nothing.

#include "spectrogram-3d/ui/SimpleCurveArea.h"

#include "Sibrant/SigCurveExt.h"

#include "FacettaTestSupport.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr COLORREF kBackground = RGB(250, 250, 250);
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class SimpleCurveArea : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(surface.CreateCompatibleBitmap(&dc, 300, 200));
        old = dc.SelectObject(&surface);
        brush.CreateSolidBrush(kBackground);
        oldBrush = dc.SelectObject(&brush);
        dc.FillSolidRect(0, 0, 300, 200, RGB(1, 2, 3));
    }
    void TearDown() override {
        dc.SelectObject(oldBrush);
        dc.SelectObject(old);
    }
    // A ramp of 11 samples 0, 1, ..., 10 over x 0 to 100.
    static CSigCurveExt Ramp() {
        CSigCurveExt curve(11);
        for (unsigned i = 0; i < 11; ++i)
            curve.SetAt(i, static_cast<float>(i));
        curve.SetXMinMax(0.0f, 100.0f);
        curve.ResetVMinMax();
        return curve;
    }
    int Count(COLORREF colour, CRect const& where) {
        int n = 0;
        for (int y = where.top; y < where.bottom; ++y)
            for (int x = where.left; x < where.right; ++x)
                n += dc.GetPixel(x, y) == colour ? 1 : 0;
        return n;
    }

    CDC dc;
    CBitmap surface;
    CBrush brush;
    CBitmap* old = nullptr;
    CGdiObject* oldBrush = nullptr;
};

TEST_F(SimpleCurveArea, FrameGridAndCurveAt200By100) {
    CSigCurveExt const ramp = Ramp();
    CSimpleCurveArea area;
    area.SetCurve(&ramp);
    EXPECT_EQ(area.From(), 0.0f);
    EXPECT_EQ(area.To(), 100.0f);
    EXPECT_EQ(area.ValueMin(), 0.0f);
    EXPECT_EQ(area.ValueMax(), 10.0f);
    area.SetGrid(4, 1);
    CRect const rect(50, 50, 250, 150);
    area.DrawArea(&dc, rect);
    // Pen widths 1, 0 and 1: the plotting rectangle is the rectangle itself.
    EXPECT_EQ(area.Rect(), rect);
    EXPECT_EQ(dc.GetPixel(50, 100), kBlack) << "the frame";
    // Four divisions along: three grey lines at 50, 100, 150 pixels; one across: none.
    for (int x : {100, 150, 200})
        EXPECT_EQ(dc.GetPixel(x, 60), kGrey) << x;
    EXPECT_EQ(Count(kGrey, CRect(51, 60, 99, 61)), 0) << "nothing between the lines";
    EXPECT_EQ(Count(kGrey, CRect(60, 51, 61, 149)), 0) << "no line across";
    EXPECT_EQ(dc.GetPixel(60, 60), kBackground) << "filled with the context's brush";
    // The ramp from the bottom-left corner to the top-right: sample 5 at (150, 100).
    EXPECT_EQ(dc.GetPixel(150, 100), kGreen);
    EXPECT_EQ(dc.GetPixel(70, 60), kBackground) << "nothing green off the line";
}

TEST_F(SimpleCurveArea, TheOrientationsTurnTheCurve) {
    CSigCurveExt const ramp = Ramp();
    struct Case {
        int orientation;
        CPoint middle;  // sample 5 in the rectangle (50, 50, 250, 150)
    };
    for (Case const c : {Case{0, {150, 100}}, Case{1, {150, 100}}, Case{2, {150, 100}}}) {
        SCOPED_TRACE(c.orientation);
        dc.FillSolidRect(0, 0, 300, 200, RGB(1, 2, 3));
        CSimpleCurveArea area;
        area.SetCurve(&ramp);
        area.SetOrientation(c.orientation);
        area.DrawArea(&dc, CRect(50, 50, 250, 150));
        EXPECT_EQ(dc.GetPixel(c.middle.x, c.middle.y), kGreen);
    }
    // Orientation 1 runs from the bottom-right corner (sample 0 has the lowest value, at the
    // right edge) to the top-left; orientation 2 from bottom-left to top-right.
    dc.FillSolidRect(0, 0, 300, 200, RGB(1, 2, 3));
    CSimpleCurveArea right;
    right.SetCurve(&ramp);
    right.SetOrientation(1);
    right.DrawArea(&dc, CRect(50, 50, 250, 150));
    EXPECT_EQ(dc.GetPixel(230, 140), kGreen) << "sample 1: 10 pixels up, 20 from the right";
    EXPECT_EQ(dc.GetPixel(70, 140), kBackground);
    dc.FillSolidRect(0, 0, 300, 200, RGB(1, 2, 3));
    CSimpleCurveArea left;
    left.SetCurve(&ramp);
    left.SetOrientation(2);
    left.DrawArea(&dc, CRect(50, 50, 250, 150));
    EXPECT_EQ(dc.GetPixel(70, 140), kGreen) << "sample 1: 10 pixels up, 20 from the left";
    EXPECT_EQ(dc.GetPixel(230, 140), kBackground);
}

TEST_F(SimpleCurveArea, PlaceholdersAndNothing) {
    CRect const rect(50, 50, 250, 150);
    // Without a curve: from the bottom-left corner to a third of the width at the top and down
    // to the bottom-right corner.
    CSimpleCurveArea empty;
    empty.DrawArea(&dc, rect);
    EXPECT_EQ(dc.GetPixel(50 + 200 / 6, 100), kGreen);
    // A flat curve: the placeholder too.
    CSigCurveExt flat(11);
    for (unsigned i = 0; i < 11; ++i)
        flat.SetAt(i, 3.0f);
    flat.SetXMinMax(0.0f, 100.0f);
    flat.ResetVMinMax();
    dc.FillSolidRect(0, 0, 300, 200, RGB(1, 2, 3));
    CSimpleCurveArea flatArea;
    flatArea.SetCurve(&flat);
    flatArea.DrawArea(&dc, rect);
    EXPECT_EQ(dc.GetPixel(50 + 200 / 6, 100), kGreen);
    // A shown range of one sample draws no curve and no placeholder.
    CSigCurveExt const ramp = Ramp();
    dc.FillSolidRect(0, 0, 300, 200, RGB(1, 2, 3));
    CSimpleCurveArea one;
    one.SetCurve(&ramp);
    one.SetAbscissaRange(40.0f, 40.0f);
    one.DrawArea(&dc, rect);
    EXPECT_EQ(Count(kGreen, CRect(51, 51, 249, 149)), 0);
}

TEST_F(SimpleCurveArea, NonFiniteSamplesBreakTheLine) {
    CSigCurveExt curve = Ramp();
    curve.SetAt(5, std::numeric_limits<float>::quiet_NaN());
    curve.SetAt(6, std::numeric_limits<float>::infinity());
    CSimpleCurveArea area;
    area.SetCurve(&curve);
    area.SetValueRange(0.0f, 10.0f);
    area.DrawArea(&dc, CRect(50, 50, 250, 150));
    EXPECT_EQ(dc.GetPixel(150, 100), kBackground) << "no point for the NaN sample";
    EXPECT_EQ(dc.GetPixel(100, 125), kGreen) << "the line before it";
    EXPECT_EQ(dc.GetPixel(230, 60), kGreen) << "and after it";
}

}  // namespace
