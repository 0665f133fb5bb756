// The print routines of the legend and the scale areas, drawn into a memory bitmap: line
// samples in colour and black patterns, hidden curves and map data left without samples, and
// the space the axis texts take from the rectangle.

#include "ScopeHost.h"
#include "plot/tests/ScopeTestItem.h"
#include "plot/ui/Legend.h"
#include "plot/ui/ScaleArea.h"
#include "plot/ui/Scope.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"

#include <gtest/gtest.h>

namespace {

// A white 400 x 200 memory picture.
struct Canvas {
    Canvas(int width = 400, int height = 200) {
        dc.CreateCompatibleDC(nullptr);
        bitmap.Attach(::CreateBitmap(width, height, 1, 32, nullptr));
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
    }
    ~Canvas() { dc.SelectObject(old); }
    // Rows of column x that hold exactly the colour.
    int Rows(int x, COLORREF colour, int height = 200) {
        int rows = 0;
        for (int y = 0; y < height; ++y)
            rows += dc.GetPixel(x, y) == colour ? 1 : 0;
        return rows;
    }
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

// Text pixels: black, or nearly so where the glyphs are smoothed.
bool IsDark(COLORREF c) { return GetRValue(c) < 100 && GetGValue(c) < 100 && GetBValue(c) < 100; }

}  // namespace

TEST(ScopePrintParts, LegendPrintsSamplesOfShownVectorCurves) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    CTestItem shown(0, 100, 0, 12), hidden(0, 100, 0, 12);
    CTestArray map(0, 100, 0, 12);
    shown.SetName(L"Shown");
    hidden.SetName(L"Hidden");
    map.SetName(L"Map");
    const int a = scope.NeueKurveAnmelden(&shown, false, 2, 0, 0);
    const int b = scope.NeueKurveAnmelden(&hidden, false, 11, 0, 0);
    scope.NeueKurveAnmelden(&map, false, 22, 0, 0);
    scope.KurveAusblenden(static_cast<unsigned>(b), true);
    scope.FarbenFuerWeiss = false;
    CnLegende& legend = *scope.Legend(0);
    legend.Aktualisieren();
    ASSERT_EQ(3u, legend.EntryCount());
    // 400 wide: samples of 29 pixels from x = 371.
    const int sampleX = 385;
    {
        Canvas picture;
        legend.Drucken(&picture.dc, CRect(0, 0, 400, 200), true, 12);
        EXPECT_GE(picture.Rows(sampleX, CnScope::RgbFarbe(2)), 3);
        EXPECT_EQ(0, picture.Rows(sampleX, CnScope::RgbFarbe(11)));  // hidden: not printed
        EXPECT_EQ(0, picture.Rows(sampleX, CnScope::RgbFarbe(22)));  // map data: no sample
        EXPECT_EQ(0, picture.Rows(360, CnScope::RgbFarbe(2)));       // left of the samples
    }
    {
        // Monochrome: colour index 3 is a solid black line.
        scope.KurvenFarbeSetzen(static_cast<unsigned>(a), 3);
        Canvas picture;
        legend.Drucken(&picture.dc, CRect(0, 0, 400, 200), false, 12);
        EXPECT_GE(picture.Rows(sampleX, RGB(0, 0, 0)), 2);
        EXPECT_EQ(0, picture.Rows(sampleX, CnScope::RgbFarbe(3)));
    }
}

TEST(ScopePrintParts, AxisTextsTakeTheirSpaceFromTheRectangle) {
    ScopeHost host;
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 340)));
    scope.SkalierungSetzen(3, 0, 100);
    {
        Canvas picture(600, 400);
        CRect rect(0, 0, 600, 400);
        scope.ScaleArea(0)->SkalaDrucken(&picture.dc, 0, rect, 12);
        EXPECT_EQ(600, rect.right);
        EXPECT_LT(rect.bottom, 400 - 8);
        EXPECT_GT(rect.bottom, 400 - 40);
        int black = 0;
        for (int y = rect.bottom; y < 400; ++y)
            for (int x = 0; x < 600; ++x)
                black += IsDark(picture.dc.GetPixel(x, y)) ? 1 : 0;
        EXPECT_GT(black, 20);
    }
    {
        Canvas picture(600, 400);
        CRect rect(0, 0, 600, 400);
        scope.ScaleArea(1)->SkalaDrucken(&picture.dc, 0, rect, 12);
        EXPECT_EQ(400, rect.bottom);
        EXPECT_LT(rect.right, 600 - 20);
        int black = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = rect.right; x < 600; ++x)
                black += IsDark(picture.dc.GetPixel(x, y)) ? 1 : 0;
        EXPECT_GT(black, 20);
    }
}
