// CDC drawing into bitmaps: GDI's pixel rules, text, mapping modes, clipping, raster
// operations, block transfers, paths, regions and objects.

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Most tests draw into a white memory bitmap and then read single pixels or count those that are
// no longer white. They check pixels on both sides of an edge, so an outline or fill that is off
// by one shows up. Pens, brushes and fonts live on the test's stack, and stock objects are
// selected in their place before they go. The tests after the canvas ones need no bitmap of the
// fixture: they combine regions, follow the life of raw handles and wrappers, and print to a PDF
// file.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// A memory DC with a white 100 x 100 bitmap selected.
class Canvas : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 100, 100));
        // The bitmap that was selected before is kept, because TearDown has to put it back.
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 100, 100, kWhite);
    }
    // Members are destroyed in reverse order, so the bitmap goes before the DC. It has to be
    // deselected by then, since a bitmap selected into a DC cannot be deleted.
    void TearDown() override { dc.SelectObject(old); }

    // Takes logical coordinates, so tests that change the mapping go back to MM_TEXT before they
    // read pixels.
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // Pixels in the rectangle that are not white.
    int Ink(const CRect& r) const {
        // A pixel outside the bitmap or the clip reads as CLR_INVALID, which is not white and
        // would count as ink. Rectangles must therefore lie within the bitmap, and a clip must be
        // lifted before counting.
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) != kWhite;
        return n;
    }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(Canvas, LineLeavesOutItsLastPixel) {
    // A pen of width 0 draws one pixel wide.
    CPen pen(PS_SOLID, 0, kRed);
    dc.SelectObject(&pen);
    dc.MoveTo(10, 20);
    dc.LineTo(15, 20);
    for (int x = 10; x < 15; ++x)
        EXPECT_EQ(At(x, 20), kRed) << x;
    EXPECT_EQ(At(15, 20), kWhite);
    EXPECT_EQ(At(9, 20), kWhite);
    // The position moves to the end point although that pixel is not drawn, so a following LineTo
    // starts there and no joint is drawn twice.
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(15, 20));
    dc.SelectStockObject(BLACK_PEN);
}

TEST_F(Canvas, RectangleOutlinesWithPenAndFillsWithBrushInsideHalfOpenBounds) {
    CPen pen(PS_SOLID, 1, kBlue);
    CBrush brush(kRed);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    // The bounds 10 to 20 and 10 to 30 cover columns 10 to 19 and rows 10 to 29. The outline takes
    // the outermost of these pixels and the brush fills what lies within.
    dc.Rectangle(10, 10, 20, 30);
    EXPECT_EQ(At(10, 10), kBlue);
    EXPECT_EQ(At(19, 29), kBlue);
    EXPECT_EQ(At(19, 15), kBlue);
    EXPECT_EQ(At(15, 20), kRed);
    EXPECT_EQ(At(20, 15), kWhite);
    EXPECT_EQ(At(15, 30), kWhite);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(Canvas, InsideFramePenKeepsTheRectangleOutlineWithinItsBounds) {
    // An ordinary wide pen is centred on the edge and would spill outside. This style moves the
    // outline inwards: six pixels from the left edge are columns 10 to 15, and column 16 is
    // already free.
    CPen pen(PS_INSIDEFRAME, 6, kBlue);
    dc.SelectObject(&pen);
    dc.SelectStockObject(NULL_BRUSH);
    dc.Rectangle(10, 10, 50, 40);
    EXPECT_EQ(At(10, 10), kBlue);
    EXPECT_EQ(At(15, 25), kBlue);
    EXPECT_EQ(At(49, 39), kBlue);
    EXPECT_EQ(At(16, 25), kWhite);
    EXPECT_EQ(At(9, 25), kWhite);
    EXPECT_EQ(At(50, 25), kWhite);
    EXPECT_EQ(At(30, 40), kWhite);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(Canvas, ShapesWithoutPenAreOnePixelSmaller) {
    CBrush brush(kRed);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(&brush);
    // The missing outline is not replaced by the fill: with bounds 10 to 20 the brush covers 10 to
    // 18, and pixel 19 stays white.
    dc.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(18, 18), kRed);
    EXPECT_EQ(At(19, 19), kWhite);
    dc.SelectStockObject(BLACK_PEN);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(Canvas, FillRectCoversLeftTopButNotRightBottom) {
    CBrush brush(kBlue);
    const CRect r(5, 6, 15, 16);
    dc.FillRect(&r, &brush);
    EXPECT_EQ(At(5, 6), kBlue);
    EXPECT_EQ(At(14, 15), kBlue);
    EXPECT_EQ(At(15, 10), kWhite);
    EXPECT_EQ(At(10, 16), kWhite);
    // The rectangle is 10 by 10, so exactly 100 pixels are coloured and none elsewhere.
    EXPECT_EQ(Ink(CRect(0, 0, 100, 100)), 100);
}

TEST_F(Canvas, FillSolidRectLeavesTheBackgroundColourSet) {
    dc.FillSolidRect(CRect(0, 0, 4, 4), kRed);
    EXPECT_EQ(At(3, 3), kRed);
    // The fill works through the background colour and does not put the former one back, so text
    // drawn opaquely afterwards would stand on red.
    EXPECT_EQ(dc.GetBkColor(), kRed);
}

TEST_F(Canvas, PolygonFillFollowsTheFillMode) {
    // A five-pointed star drawn in one stroke: its centre is inside only with winding fill.
    const POINT star[] = {{50, 5}, {76, 90}, {8, 35}, {92, 35}, {24, 90}};
    CBrush brush(kBlack);
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(&brush);
    dc.SetPolyFillMode(ALTERNATE);
    dc.Polygon(star, 5);
    // The outline runs around the centre twice in the same direction. Alternate filling counts an
    // even number of crossings and leaves it out, while winding filling sees a count of two, which
    // is not zero, and fills it. The tip at (50, 20) is enclosed once and is filled in either
    // mode.
    EXPECT_EQ(At(50, 50), kWhite);
    EXPECT_EQ(At(50, 20), kBlack);
    EXPECT_EQ(At(5, 5), kWhite);
    dc.SetPolyFillMode(WINDING);
    dc.Polygon(star, 5);
    EXPECT_EQ(At(50, 50), kBlack);
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
}

TEST_F(Canvas, EllipseFillsItsMiddleAndLeavesTheCorners) {
    CBrush brush(kRed);
    dc.SelectObject(&brush);
    dc.Ellipse(10, 10, 50, 40);
    EXPECT_EQ(At(30, 25), kRed);
    // This pixel and the next lie within the bounding rectangle but outside the curve.
    EXPECT_EQ(At(11, 11), kWhite);
    EXPECT_EQ(At(48, 38), kWhite);
    EXPECT_EQ(At(10, 25), kBlack);  // outline at the leftmost point
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(Canvas, PieFillsOnlyItsSector) {
    CBrush brush(kRed);
    dc.SelectObject(&brush);
    // Counter-clockwise from 3 o'clock to 12 o'clock: the upper right quarter.
    dc.Pie(10, 10, 90, 90, 90, 50, 50, 10);
    // The centre is (50, 50) and y grows downwards, so (65, 35) lies up and to the right. The
    // other two points lie in the lower left and upper left quarters.
    EXPECT_EQ(At(65, 35), kRed);
    EXPECT_EQ(At(35, 65), kWhite);
    EXPECT_EQ(At(35, 35), kWhite);
    dc.SelectStockObject(WHITE_BRUSH);
}

TEST_F(Canvas, TextOutInksOnlyInsideItsExtentAndHonoursAlignment) {
    CFont font;
    // A negative height asks for the height of the characters without the internal leading. The
    // whole cell is therefore at least 20 pixels high.
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"DejaVu Sans"));
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const CSize extent = dc.GetTextExtent(L"HHH");
    EXPECT_GT(extent.cx, 20);
    EXPECT_GE(extent.cy, 20);
    EXPECT_GT(dc.GetTextExtent(L"HHHH").cx, extent.cx);
    dc.TextOut(10, 10, L"HHH");
    EXPECT_GT(Ink(CRect(10, 10, 10 + extent.cx, 10 + extent.cy)), 30);
    // The same count for the whole canvas and for the extent means that no pixel was inked outside
    // the measured rectangle.
    EXPECT_EQ(Ink(CRect(0, 0, 100, 100)), Ink(CRect(10, 10, 10 + extent.cx, 10 + extent.cy)));

    dc.FillSolidRect(0, 0, 100, 100, kWhite);
    dc.SetBkMode(TRANSPARENT);
    // The reference point is now the lower right corner of the text cell. The text ends before
    // column 90 and row 90 and begins one extent further left and up.
    dc.SetTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.TextOut(90, 90, L"HHH");
    EXPECT_EQ(Ink(CRect(0, 0, 90 - extent.cx, 100)), 0);
    EXPECT_EQ(Ink(CRect(0, 90, 100, 100)), 0);
    EXPECT_GT(Ink(CRect(90 - extent.cx, 90 - extent.cy, 90, 90)), 30);
    dc.SetTextAlign(TA_LEFT | TA_TOP);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(Canvas, OpaqueBackgroundFillsTheTextCell) {
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBlue);
    dc.TextOut(0, 0, L"i");
    const CSize extent = dc.GetTextExtent(L"i");
    // The lower right corner of the cell is clear of the letter, so blue there can only come from
    // the background.
    EXPECT_EQ(At(extent.cx - 1, extent.cy - 1), kBlue);
    dc.FillSolidRect(0, 0, 100, 100, kWhite);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(0, 0, L"i");
    EXPECT_NE(At(extent.cx - 1, extent.cy - 1), kBlue);
}

TEST_F(Canvas, DrawTextPlacesAndMeasuresAsTheFormatSays) {
    CFont font;
    font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"DejaVu Sans");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const CSize extent = dc.GetTextExtent(L"Wide");

    // DT_CALCRECT writes the needed size into the rectangle and returns the height, so an empty
    // one will do to start with.
    CRect calc(0, 0, 0, 0);
    const int height = dc.DrawText(L"Wide", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.Width(), extent.cx);
    EXPECT_EQ(height, calc.Height());
    EXPECT_EQ(Ink(CRect(0, 0, 100, 100)), 0);  // measuring draws nothing

    CRect box(0, 0, 100, 60);
    dc.DrawText(L"Wide", -1, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // Centring may round either way, so the empty areas keep a pixel of distance. With a text 35
    // wide, left is 32: columns 0 to 30 and those from 68 on must be white.
    const int left = (100 - extent.cx) / 2;
    EXPECT_EQ(Ink(CRect(0, 0, left - 1, 60)), 0);
    EXPECT_EQ(Ink(CRect(left + extent.cx + 1, 0, 100, 60)), 0);
    EXPECT_EQ(Ink(CRect(0, 0, 100, 30 - extent.cy / 2 - 1)), 0);
    EXPECT_GT(Ink(CRect(left, 30 - extent.cy / 2, left + extent.cx, 30 + extent.cy / 2 + 1)), 20);

    // Four pixels more than one word leave no room for the second, so the text breaks at the space
    // and needs exactly two lines.
    CRect lines(0, 0, extent.cx + 4, 0);
    const int two = dc.DrawText(L"Wide Wide", -1, &lines, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(two, 2 * height);

    dc.FillSolidRect(0, 0, 100, 100, kWhite);
    dc.SetBkMode(TRANSPARENT);
    CRect narrow(0, 0, 40, 20);
    dc.DrawText(L"A long text that cannot fit", -1, &narrow, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_GT(Ink(CRect(0, 0, 40, 20)), 10);
    // The text is much wider than its 40 columns, and nothing may show to the right of them.
    EXPECT_EQ(Ink(CRect(40, 0, 100, 100)), 0);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(Canvas, PrefixUnderlinesTheMarkedCharacterUnlessSwitchedOff) {
    CFont font;
    font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"DejaVu Sans");
    dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    CRect box(0, 0, 100, 40);
    dc.DrawText(L"&o", -1, &box, DT_SINGLELINE);
    // The ampersand is not drawn but underlines the letter after it. The same letter in the same
    // place without the mark must therefore give less ink.
    const int withUnderline = Ink(box);
    dc.FillSolidRect(0, 0, 100, 100, kWhite);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(L"o", -1, &box, DT_SINGLELINE);
    EXPECT_GT(withUnderline, Ink(box));
    dc.FillSolidRect(0, 0, 100, 100, kWhite);
    dc.SetBkMode(TRANSPARENT);
    CRect calc(0, 0, 0, 0);
    // With prefixes on, a doubled ampersand stands for a single one that is shown. DT_NOPREFIX
    // turns this off and both are measured.
    dc.DrawText(L"&&", -1, &calc, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(calc.Width(), dc.GetTextExtent(L"&").cx);
    // The first measurement has changed the rectangle, so it is emptied before the second.
    calc.SetRectEmpty();
    dc.DrawText(L"&&", -1, &calc, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(calc.Width(), dc.GetTextExtent(L"&&").cx);
    dc.SelectStockObject(SYSTEM_FONT);
}

TEST_F(Canvas, AnisotropicMappingScalesAndMovesDrawing) {
    dc.SetMapMode(MM_ANISOTROPIC);
    // 1000 logical units become 100 pixels, so the 500 by 300 rectangle is 50 by 30 pixels. Moved
    // by the origin (10, 20), it covers columns 10 to 59 and rows 20 to 49.
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(100, 100);
    dc.SetViewportOrg(10, 20);
    CBrush brush(kRed);
    const CRect r(0, 0, 500, 300);
    dc.FillRect(&r, &brush);
    // Reading pixels goes through the mapping too, so mode and origin are put back first.
    dc.SetMapMode(MM_TEXT);
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(At(10, 20), kRed);
    EXPECT_EQ(At(59, 49), kRed);
    EXPECT_EQ(At(60, 30), kWhite);
    EXPECT_EQ(At(30, 50), kWhite);
    EXPECT_EQ(At(9, 25), kWhite);
}

TEST_F(Canvas, MappingModesConvertBothWays) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowOrg(100, 100);
    dc.SetWindowExt(200, -100);
    dc.SetViewportExt(100, 100);
    // For x, (300 - 100) * 100 / 200 gives 100. For y, (0 - 100) * 100 / -100 gives 100 as well,
    // because the negative window extent turns the axis round.
    CPoint p(300, 0);
    dc.LPtoDP(&p);
    EXPECT_EQ(p, CPoint(100, 100));
    dc.DPtoLP(&p);
    EXPECT_EQ(p, CPoint(300, 0));
    // Fixed modes: 0.1 mm units with y growing upwards.
    dc.SetMapMode(MM_LOMETRIC);
    // The window origin outlasts a change of mode, so (100, 100) would still shift the result.
    dc.SetWindowOrg(0, 0);
    // 254 units are 25.4 mm, one inch, and come out as 96 pixels. The negative y lies below the
    // origin and so becomes positive in device coordinates.
    CPoint q(254, -254);
    dc.LPtoDP(&q);
    EXPECT_EQ(q, CPoint(96, 96));
    dc.SetMapMode(MM_TEXT);
    // Extents are ignored outside the scalable modes.
    dc.SetWindowExt(5, 5);
    CPoint same(7, 7);
    dc.LPtoDP(&same);
    EXPECT_EQ(same, CPoint(7, 7));
}

TEST_F(Canvas, ClipRectanglesAndRegionsLimitDrawing) {
    CBrush brush(kRed);
    dc.IntersectClipRect(20, 20, 40, 40);
    const CRect all(0, 0, 100, 100);
    dc.FillRect(&all, &brush);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, CRect(20, 20, 40, 40));
    EXPECT_EQ(At(40, 40), CLR_INVALID);  // pixels outside the clip cannot be read
    // The clip has to go before Ink runs over the whole canvas. Of the full fill only 20 by 20
    // pixels arrived, which makes 400.
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(Ink(all), 400);
    EXPECT_EQ(At(20, 20), kRed);
    EXPECT_EQ(At(40, 40), kWhite);

    dc.FillSolidRect(0, 0, 100, 100, kWhite);
    CRgn ellipse;
    ellipse.CreateEllipticRgn(0, 0, 100, 100);
    dc.SelectClipRgn(&ellipse);
    // The square is taken out of the clip already set, so the ellipse stays in force with a hole
    // in its middle. Pixel (50, 50) lies in the hole, (2, 2) outside the curve.
    dc.ExcludeClipRect(45, 45, 55, 55);
    dc.FillRect(&all, &brush);
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(At(50, 20), kRed);
    EXPECT_EQ(At(50, 50), kWhite);
    EXPECT_EQ(At(2, 2), kWhite);
}

TEST_F(Canvas, ClipFollowsTheMappingWhenSet) {
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(10, 10);
    dc.SetViewportExt(100, 100);
    // One logical unit is ten pixels here, so the clip from 1 to 2 covers pixels 10 to 19 both
    // ways, 100 in all.
    dc.IntersectClipRect(1, 1, 2, 2);
    CBrush brush(kRed);
    const CRect all(0, 0, 10, 10);
    dc.FillRect(&all, &brush);
    dc.SetMapMode(MM_TEXT);
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(Ink(CRect(0, 0, 100, 100)), 100);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(19, 19), kRed);
}

TEST_F(Canvas, SaveAndRestoreBringBackObjectsColoursAndClip) {
    CPen red(PS_SOLID, 0, kRed);
    const int saved = dc.SaveDC();
    dc.SelectObject(&red);
    dc.SetTextColor(kBlue);
    dc.IntersectClipRect(0, 0, 10, 10);
    ASSERT_TRUE(dc.RestoreDC(saved));
    EXPECT_EQ(dc.GetTextColor(), kBlack);
    // One line checks two things: black shows that the red pen is gone, and drawing at (50, 50) at
    // all shows that the 10 by 10 clip is lifted.
    dc.MoveTo(50, 50);
    dc.LineTo(60, 50);
    EXPECT_EQ(At(55, 50), kBlack);
    // Restoring took the saved state off the stack, so the same number is no longer valid.
    EXPECT_FALSE(dc.RestoreDC(saved));
}

TEST_F(Canvas, XorPenDrawnTwiceRestoresAndNotInverts) {
    CPen pen(PS_SOLID, 0, RGB(0, 255, 255));
    dc.SelectObject(&pen);
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(10, 10);
    dc.LineTo(30, 10);
    EXPECT_EQ(At(20, 10), kRed);  // white ^ cyan
    // The second pass gives red ^ cyan, which is white again. This is how a rubber band is drawn
    // and removed without saving what lies under it.
    dc.MoveTo(10, 10);
    dc.LineTo(30, 10);
    EXPECT_EQ(At(20, 10), kWhite);
    // R2_NOT inverts what is there and ignores the pen's colour, so white turns black under a cyan
    // pen.
    dc.SetROP2(R2_NOT);
    dc.MoveTo(10, 12);
    dc.LineTo(30, 12);
    EXPECT_EQ(At(20, 12), kBlack);
    dc.SetROP2(R2_COPYPEN);
    dc.SelectStockObject(BLACK_PEN);
}

TEST_F(Canvas, BlitsCopyStretchAndCombine) {
    CDC source;
    CBitmap pattern;
    ASSERT_TRUE(source.CreateCompatibleDC(&dc));
    ASSERT_TRUE(pattern.CreateCompatibleBitmap(&dc, 10, 10));
    CBitmap* previous = source.SelectObject(&pattern);
    // The source ends up blue in columns 0 to 4 and red in columns 5 to 9, so each copy has an
    // edge to look for.
    source.FillSolidRect(0, 0, 10, 10, kRed);
    source.FillSolidRect(0, 0, 5, 10, kBlue);

    ASSERT_TRUE(dc.BitBlt(20, 20, 10, 10, &source, 0, 0, SRCCOPY));
    EXPECT_EQ(At(20, 20), kBlue);
    EXPECT_EQ(At(29, 29), kRed);
    EXPECT_EQ(At(30, 30), kWhite);

    // Each source pixel becomes two by two. Blue columns 0 to 4 land on 40 to 49 and the red ones
    // on 50 to 59.
    ASSERT_TRUE(dc.StretchBlt(40, 40, 20, 20, &source, 0, 0, 10, 10, SRCCOPY));
    EXPECT_EQ(At(49, 50), kBlue);
    EXPECT_EQ(At(50, 50), kRed);
    EXPECT_EQ(At(59, 59), kRed);

    // The target already holds the same picture from the first blit, and blue ^ blue is black.
    ASSERT_TRUE(dc.BitBlt(20, 20, 10, 10, &source, 0, 0, SRCINVERT));
    EXPECT_EQ(At(20, 20), kBlack);
    // pattern is declared after source and destroyed before it, so it must be deselected while
    // both still exist.
    source.SelectObject(previous);
}

// Blits from another bitmap: one to one, hanging over the source's edge (what lies beyond it
// arrives black), with the target's origin moved, and within the same bitmap.
TEST_F(Canvas, BlitsFromAnotherBitmapMatchTheSourcePixelForPixel) {
    CDC source;
    CBitmap pattern;
    ASSERT_TRUE(source.CreateCompatibleDC(&dc));
    ASSERT_TRUE(pattern.CreateCompatibleBitmap(&dc, 10, 10));
    CBitmap* previous = source.SelectObject(&pattern);
    // Each pixel's colour tells its own position, so a shifted or mirrored copy is noticed. The
    // constant blue of 7 keeps even pixel (0, 0) apart from the black expected beyond the edge.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            source.SetPixel(x, y, RGB(20 * x, 20 * y, 7));
    // x, y, w and h describe the target, sx and sy the upper left corner in the source, and origin
    // the target's window origin on both axes.
    struct Case {
        int x, y, w, h, sx, sy;
        int origin;
    };
    Case const cases[] = {
        {10, 10, 10, 10, 0, 0, 0},  // the whole source
        {30, 10, 4, 3, 5, 6, 0},    // a part
        {50, 10, 10, 10, 6, 4, 0},  // over the right and lower edges
        {10, 50, 6, 6, -2, -3, 0},  // over the left and upper edges
        {30, 50, 5, 5, 2, 2, 7},    // target origin moved by 7 pixels
    };
    for (Case const& c : cases) {
        dc.FillSolidRect(0, 0, 100, 100, kWhite);
        dc.SetWindowOrg(c.origin, c.origin);
        ASSERT_TRUE(dc.BitBlt(c.x, c.y, c.w, c.h, &source, c.sx, c.sy, SRCCOPY));
        // Back to zero, so that At reads device pixels. With origin 7, logical 30 was drawn at
        // pixel 23, which the check below works out by subtraction.
        dc.SetWindowOrg(0, 0);
        // The loops go one pixel beyond the target on every side, to show that the blit left its
        // surroundings white.
        for (int y = -1; y <= c.h; ++y)
            for (int x = -1; x <= c.w; ++x) {
                // In the third case x = 4 gives sx = 10, just past the source's last column 9, so
                // black is expected. In the fourth case x = 0 gives -2, also black, and x = 2
                // reaches the first real column.
                int const sx = c.sx + x, sy = c.sy + y;
                COLORREF expected = kWhite;
                if (x >= 0 && y >= 0 && x < c.w && y < c.h)
                    expected = sx >= 0 && sy >= 0 && sx < 10 && sy < 10 ? RGB(20 * sx, 20 * sy, 7) : kBlack;
                ASSERT_EQ(At(c.x - c.origin + x, c.y - c.origin + y), expected)
                    << "case at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
    }
    // Within one bitmap, overlapping: the source as it was before the blit.
    dc.FillSolidRect(0, 0, 100, 100, kWhite);
    ASSERT_TRUE(dc.BitBlt(0, 0, 10, 10, &source, 0, 0, SRCCOPY));
    // The target overlaps the source by seven columns. A plain copy from left to right would read
    // columns it had already overwritten and repeat the first three.
    ASSERT_TRUE(dc.BitBlt(3, 0, 10, 10, &dc, 0, 0, SRCCOPY));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(At(3 + x, 5), RGB(20 * x, 100, 7)) << x;
    source.SelectObject(previous);
}

TEST_F(Canvas, PixelsReadBackAndOutsideIsInvalid) {
    EXPECT_EQ(dc.SetPixel(3, 4, RGB(1, 2, 3)), RGB(1, 2, 3));
    EXPECT_EQ(At(3, 4), RGB(1, 2, 3));
    // Columns run from 0 to 99, so 100 and -1 are the nearest ones outside.
    EXPECT_EQ(At(100, 0), CLR_INVALID);
    EXPECT_EQ(At(-1, 0), CLR_INVALID);
}

TEST_F(Canvas, PathsFillStrokeAndBecomeRegions) {
    CBrush brush(kRed);
    dc.SelectObject(&brush);
    dc.SelectStockObject(NULL_PEN);
    // Until EndPath the lines are recorded and not drawn. The triangle's long side follows x + y =
    // 60, so (15, 15) lies inside and (45, 45) outside.
    dc.BeginPath();
    dc.MoveTo(10, 10);
    dc.LineTo(50, 10);
    dc.LineTo(10, 50);
    dc.CloseFigure();
    dc.EndPath();
    ASSERT_TRUE(dc.FillPath());
    EXPECT_EQ(At(15, 15), kRed);
    EXPECT_EQ(At(45, 45), kWhite);
    EXPECT_FALSE(dc.FillPath());  // the path is used up

    dc.BeginPath();
    const POINT curve[] = {{90, 10}, {90, 90}, {10, 90}};
    dc.MoveTo(10, 10);
    // The curve starts at the current point (10, 10) and bulges to x = 70 halfway down.
    // CloseFigure joins its ends by a straight line at x = 10. Point (80, 80) is thus right of the
    // region and (5, 50) left of it.
    dc.PolyBezierTo(curve, 3);
    dc.CloseFigure();
    dc.EndPath();
    CRgn region;
    ASSERT_TRUE(region.CreateFromPath(&dc));
    EXPECT_TRUE(region.PtInRegion(50, 50));
    EXPECT_TRUE(region.PtInRegion(20, 80));
    EXPECT_FALSE(region.PtInRegion(80, 80));
    EXPECT_FALSE(region.PtInRegion(5, 50));
    dc.SelectStockObject(WHITE_BRUSH);
    dc.SelectStockObject(BLACK_PEN);
}

TEST_F(Canvas, GradientFillRunsFromFirstToSecondVertexColour) {
    // Colour channels of a vertex have 16 bits with the visible value in the high byte, so 0xFF00
    // is 255. The vertices give opposite corners of a rectangle 100 wide and 10 high.
    TRIVERTEX v[2] = {{0, 0, 0xFF00, 0, 0, 0}, {100, 10, 0, 0, 0xFF00, 0}};
    // These are indices into the vertex array, not coordinates.
    GRADIENT_RECT r{0, 1};
    ASSERT_TRUE(dc.GradientFill(v, 2, &r, 1, GRADIENT_FILL_RECT_H));
    EXPECT_GT(GetRValue(At(0, 5)), 240);
    EXPECT_LT(GetBValue(At(0, 5)), 15);
    EXPECT_GT(GetBValue(At(99, 5)), 240);
    const COLORREF middle = At(50, 5);
    // Halfway along, both colours are near 128. The tolerance leaves room for rounding, and row 10
    // lies just below the filled area.
    EXPECT_NEAR(GetRValue(middle), 128, 12);
    EXPECT_NEAR(GetBValue(middle), 128, 12);
    EXPECT_EQ(At(50, 10), kWhite);
}

TEST_F(Canvas, ThreeDFramesUseTheirTwoColours) {
    // The first colour takes the top and left sides, the second the bottom and right. The corners
    // (29, 10) and (10, 29), where the two meet, go to the second.
    dc.Draw3dRect(CRect(10, 10, 30, 30), kRed, kBlue);
    EXPECT_EQ(At(10, 10), kRed);
    EXPECT_EQ(At(28, 10), kRed);
    EXPECT_EQ(At(29, 10), kBlue);
    EXPECT_EQ(At(29, 29), kBlue);
    EXPECT_EQ(At(10, 29), kBlue);
    EXPECT_EQ(At(20, 20), kWhite);
    CRect edge(40, 40, 60, 60);
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    // A sunken edge consists of two rings of one pixel each. BF_ADJUST takes both off every side
    // and leaves the area for the content.
    EXPECT_EQ(edge, CRect(42, 42, 58, 58));
    EXPECT_EQ(At(40, 40), GetSysColor(COLOR_3DSHADOW));
    EXPECT_EQ(At(59, 59), GetSysColor(COLOR_3DHILIGHT));
}

TEST(GdiRegions, CombineTestAndMeasure) {
    CRgn a, b, result;
    a.CreateRectRgn(0, 0, 10, 10);
    b.CreateRectRgn(5, 0, 15, 10);
    // CombineRgn writes into an existing region, so the result is first created empty.
    result.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(result.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    CRect box;
    result.GetRgnBox(&box);
    EXPECT_EQ(box, CRect(5, 0, 10, 10));
    // What only one of the two covers is columns 0 to 4 and 10 to 14. These are two separate
    // pieces, hence a complex region.
    EXPECT_EQ(result.CombineRgn(&a, &b, RGN_XOR), COMPLEXREGION);
    EXPECT_TRUE(result.PtInRegion(2, 2));
    EXPECT_FALSE(result.PtInRegion(7, 2));
    EXPECT_TRUE(result.PtInRegion(12, 2));
    EXPECT_FALSE(result.PtInRegion(15, 2));  // right edge outside
    EXPECT_EQ(result.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
    const POINT triangle[] = {{0, 0}, {20, 0}, {0, 20}};
    CRgn polygon;
    polygon.CreatePolygonRgn(triangle, 3, ALTERNATE);
    EXPECT_TRUE(polygon.PtInRegion(3, 3));
    EXPECT_FALSE(polygon.PtInRegion(15, 15));
    // Copying uses the first source alone, so the second may be null. A union needs both and
    // reports an error without it.
    EXPECT_EQ(result.CombineRgn(&polygon, nullptr, RGN_COPY), COMPLEXREGION);
    EXPECT_EQ(result.CombineRgn(&a, nullptr, RGN_OR), ERROR);
}

TEST(GdiObjects, HandlesDescribeThemselvesAndDieOnce) {
    platform::ui::StartForTests();
    HPEN pen = CreatePen(PS_DASH, 3, kRed);
    LOGPEN log{};
    // GetObject returns the number of bytes it wrote, so the full size means that the whole
    // structure was filled.
    ASSERT_EQ(GetObject(pen, sizeof(log), &log), static_cast<int>(sizeof(log)));
    EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_DASH));
    EXPECT_EQ(log.lopnWidth.x, 3);
    EXPECT_EQ(log.lopnColor, kRed);
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    EXPECT_TRUE(DeleteObject(pen));
    // Once deleted, the handle is no longer known: deleting it again fails and its type is 0.
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), 0u);
    // Deleting a stock object reports success but does nothing, and the pen is still there
    // afterwards.
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN)));
    EXPECT_EQ(GetObjectType(GetStockObject(BLACK_PEN)), OBJ_PEN);

    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 3);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    EXPECT_FALSE(DeleteObject(bitmap));  // selected into a DC
    BITMAP info{};
    GetObject(bitmap, sizeof(info), &info);
    EXPECT_EQ(info.bmWidth, 4);
    EXPECT_EQ(info.bmHeight, 3);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, bitmap), nullptr);  // in one DC at a time
    // Putting the former bitmap back frees this one, and the same deletion that failed above now
    // succeeds.
    SelectObject(dc, previous);
    EXPECT_TRUE(DeleteObject(bitmap));
    DeleteDC(other);
    DeleteDC(dc);
}

TEST(GdiObjects, WrappersFindTheirHandles) {
    platform::ui::StartForTests();
    CBrush brush(kRed);
    // The lookup by handle returns the object that owns it and not a second wrapper.
    EXPECT_EQ(CBrush::FromHandle(brush), &brush);
    CPen* stock = CPen::FromHandle(static_cast<HPEN>(GetStockObject(WHITE_PEN)));
    ASSERT_NE(stock, nullptr);
    // A stock pen has no wrapper made by the test, yet asking twice for the same handle must give
    // the same one.
    EXPECT_EQ(CPen::FromHandle(static_cast<HPEN>(GetStockObject(WHITE_PEN))), stock);
    CFont font;
    // The size is in tenths of a point, so 90 is 9 points, and 9 * 96 / 72 gives 12. The minus
    // sign read below marks it as a character height.
    ASSERT_TRUE(font.CreatePointFont(90, L"Arial"));
    LOGFONT log{};
    font.GetLogFont(&log);
    EXPECT_EQ(log.lfHeight, -12);  // 9 points at 96 dots per inch
    EXPECT_STREQ(log.lfFaceName, L"Arial");
}

TEST(Printing, PdfPrinterWritesPagesToTheOutputFile) {
    platform::ui::StartForTests();
    const std::string path = ::testing::TempDir() + "printed.pdf";
    // A file left by an earlier run could pass the checks below without anything being printed.
    std::remove(path.c_str());
    const CString output(CStringA(path.c_str()));
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, L"PDF", nullptr, nullptr));
    EXPECT_TRUE(printer.IsPrinting());
    // A4 is 210 mm wide, about 4960 pixels at this resolution. The lower limit leaves room for
    // margins.
    EXPECT_GT(printer.GetDeviceCaps(HORZRES), 4000);  // A4 at 600 dots per inch
    EXPECT_EQ(printer.GetDeviceCaps(LOGPIXELSY), 600);
    DOCINFO info{};
    info.cbSize = sizeof(info);
    info.lpszDocName = L"Test";
    // The structure holds only a pointer to the characters, so output must live at least until
    // StartDoc returns.
    info.lpszOutput = output;
    ASSERT_GT(printer.StartDoc(&info), 0);
    for (int page = 0; page < 2; ++page) {
        // Pages are opened and closed one at a time between StartDoc and EndDoc.
        ASSERT_GT(printer.StartPage(), 0);
        printer.TextOut(100, 100, L"Page");
        printer.Rectangle(100, 200, 1000, 800);
        ASSERT_GT(printer.EndPage(), 0);
    }
    // The document is ended before the file is opened, so that the pages are complete when they
    // are counted.
    ASSERT_GT(printer.EndDoc(), 0);
    FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    std::string content;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof(buffer), file)) > 0;)
        content.append(buffer, n);
    std::fclose(file);
    // Searching backwards from position 0 can only match at the very start, so this checks how the
    // file begins.
    EXPECT_EQ(content.rfind("%PDF", 0), 0u);
    size_t pages = 0;
    // The line break in the pattern keeps out the page tree's entry "/Type /Pages", which would
    // otherwise be counted too.
    for (size_t at = content.find("/Type /Page\n"); at != std::string::npos; at = content.find("/Type /Page\n", at + 1))
        ++pages;
    EXPECT_EQ(pages, 2u);
}

TEST(Printing, PdfPrinterWithoutOutputFileRefusesToStart) {
    platform::ui::StartForTests();
    CDC printer;
    ASSERT_TRUE(printer.CreateDC(nullptr, L"PDF", nullptr, nullptr));
    // Only a document name is given. Without an output file the PDF printer has nowhere to write
    // and answers SP_ERROR.
    EXPECT_EQ(printer.StartDoc(L"No file"), SP_ERROR);
    CDC unknown;
    EXPECT_FALSE(unknown.CreateDC(nullptr, L"No Such Printer 4711", nullptr, nullptr));
}

}  // namespace
