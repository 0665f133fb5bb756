// Pane painting checked by pixels: curve modes, grid, cursors, marks, the mouse read-out and the
// reduction of long vectors.

#include "plot/PaneColours.h"
#include "plot/ui/Scope.h"
#include "plot/ui/ScopePane.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Sibrant/VisData3dObject.h"
#include "Sibrant/VisDataPolygon.h"
#include "Sibrant/VisDataVector.h"

#include "platform/ui/Dc.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace pane_paint_tests {

constexpr int W = 200, H = 100;

// A pane of 200 x 100 plot pixels over x 0 ... 20 and y 0 ... 10 (10 pixels per x unit and per
// y unit), painted into a memory bitmap.
class PanePaint : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, W, H));
        old = dc.SelectObject(&bitmap);
        scope.NulllinieZeichnen = false;
        scope.XTeilung = 0;
        scope.YTeilung = 0;
        pane.Erzeugen(&scope, nullptr);
        Range(0, 20, 0, 10);
    }
    void TearDown() override { dc.SelectObject(old); }

    void Range(double x0, double x1, double y0, double y1, int width = W, int height = H) {
        scope.XSkalaMin = x0, scope.XSkalaMax = x1;
        scope.PaneYSkalaMin[0] = y0, scope.PaneYSkalaMax[0] = y1;
        pane.PaneRechteckSetzen(CRect(0, 0, width + 2, height + 2));
    }
    void Paint() { pane.PaneMalen(&dc, CRect(0, 0, W, H)); }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    int Count(COLORREF colour, CRect const& r) const {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += At(x, y) == colour;
        return n;
    }
    COLORREF Background() const { return scope.Hintergrundfarbe; }

    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;
    CnScope scope;
    CnScopeWnd9 pane;
};

// 20 samples at x = 0 ... 19, one per x unit.
CVisDataVector Vector(std::function<float(int)> const& value, uint32_t modes = 0) {
    CVisDataVector v;
    v.Prepare(20);
    for (int i = 0; i < 20; ++i)
        v.SetAt(static_cast<unsigned>(i), value(i));
    v.SetXMinMax(0, 20);
    v.SetDisplayMode(modes);
    return v;
}

TEST_F(PanePaint, LinesStairsAreaAndBandModes) {
    const COLORREF c = Farbtabellen::ScopeFarbe(3);
    // Samples alternate 2 and 8: the line from x = 4 to 5 runs from column 41 to 51 (the
    // offset's half pixel, rounded, moves whole positions one column right), so column 44 is
    // on its way from 2 up to 8 at row 62; a stair is still at 2 (row 80) in column 43.
    CVisDataVector zigzag = Vector([](int i) { return i % 2 ? 8.f : 2.f; });
    scope.NeueKurveAnmelden(&zigzag, false, 3, 0, 1);
    Range(0, 20, 0, 10);
    Paint();
    EXPECT_EQ(At(44, 62), c);
    EXPECT_NE(At(43, 62), c);
    EXPECT_NE(At(43, 80), c);

    zigzag.SetDisplayMode(CVisDataItem::dmStairs);
    Paint();
    EXPECT_EQ(At(43, 80), c);
    EXPECT_NE(At(43, 62), c);
    EXPECT_EQ(At(53, 20), c);  // the next stair at 8

    // The stairs setting of the scope does the same for plain curves.
    zigzag.SetDisplayMode(0);
    scope.Treppen = 1;
    Paint();
    EXPECT_EQ(At(43, 80), c);
    scope.Treppen = 0;

    // Area: filled down to 0 under a constant 5.
    CVisDataVector flat = Vector([](int) { return 5.f; }, CVisDataItem::dmHistogram);
    scope.KurveAbmelden(1);
    scope.NeueKurveAnmelden(&flat, false, 3, 0, 2);
    Range(0, 20, 0, 10);
    Paint();
    EXPECT_EQ(At(100, 75), c);
    EXPECT_EQ(At(100, 90), c);
    EXPECT_EQ(At(100, 25), Background());

    // Band: pairs of minimum 2 and maximum 8 filled with the faded colour, outlined in full.
    CVisDataVector band = Vector([](int i) { return i % 2 ? 8.f : 2.f; }, CVisDataItem::dmSideBar);
    scope.KurveAbmelden(2);
    scope.NeueKurveAnmelden(&band, false, 3, 0, 3);
    Range(0, 20, 0, 10);
    Paint();
    const COLORREF faded = FarbeMischen(c, Background(), scope.HintergrundKurvenAlpha);
    EXPECT_EQ(At(100, 50), faded);
    EXPECT_EQ(At(100, 10), Background());
    EXPECT_EQ(At(100, 90), Background());
}

TEST_F(PanePaint, ABandBeyondTheLastSampleDrawsNothing) {
    // From x 19.4 on the first and last visible sample is the last one: nothing is left to draw,
    // not even the last pair of the band, whose stair would reach into the plot up to x 20.
    CVisDataVector band = Vector([](int i) { return i % 2 ? 8.f : 2.f; }, CVisDataItem::dmSideBar);
    scope.NeueKurveAnmelden(&band, false, 3, 0, 1);
    const COLORREF faded = FarbeMischen(Farbtabellen::ScopeFarbe(3), Background(), scope.HintergrundKurvenAlpha);
    Range(18.4, 38.4, 0, 10);
    Paint();
    EXPECT_EQ(At(10, 50), faded) << "samples 18 and 19 still visible";
    Range(19.4, 39.4, 0, 10);
    Paint();
    EXPECT_EQ(0, Count(faded, CRect(0, 0, W, H)));
    EXPECT_EQ(W * H, Count(Background(), CRect(0, 0, W, H)));
}

// A band of 10 pixels a sample is drawn as stairs, its points cut to whole pixels after the
// offsets' half pixel: with x from -0.07 the left edge x = 0 lies at 0.7 + 0.5, column 1; the
// values 2 and 8 at 79.5 and 19.5, rows 79 and 19.
TEST_F(PanePaint, BandStairsCutThePointsAfterTheOffsets) {
    CVisDataVector band = Vector([](int i) { return i % 2 ? 8.f : 2.f; }, CVisDataItem::dmSideBar);
    scope.NeueKurveAnmelden(&band, false, 3, 0, 1);
    Range(-0.07, 19.93, 0, 10);
    Paint();
    const COLORREF c = Farbtabellen::ScopeFarbe(3);
    const COLORREF faded = FarbeMischen(c, Background(), scope.HintergrundKurvenAlpha);
    struct Case {
        int x, y;
        COLORREF colour;
    };
    for (Case k : {Case{100, 79, c}, Case{100, 80, Background()}, Case{100, 19, c}, Case{100, 18, Background()},
                   Case{1, 50, c}, Case{0, 50, Background()}, Case{100, 50, faded}})
        EXPECT_EQ(At(k.x, k.y), k.colour) << k.x << ", " << k.y;
}

TEST(PaneBand, StartsOnAPairAndOnePairEarlyFromSampleFour) {
    struct Case {
        int i0, i1;
        unsigned n;
        int start, end;
    };
    for (Case c : {Case{3, 10, 20, 2, 11}, Case{6, 10, 20, 4, 11}, Case{2, 9, 20, 2, 9}, Case{0, 19, 20, 0, 19},
                   Case{0, 20, 21, 0, 19}, Case{5, 20, 21, 2, 19}})
        EXPECT_EQ(CnScopeWndBase::BandIndices(c.i0, c.i1, c.n), std::make_pair(c.start, c.end))
            << c.i0 << " " << c.i1 << " " << c.n;
}

TEST_F(PanePaint, BackgroundCurvesNeedAnAlphaAbove50) {
    CVisDataVector flat = Vector([](int) { return 5.f; }, CVisDataItem::dmBackground);
    scope.NeueKurveAnmelden(&flat, false, 3, 0, 1);
    Range(0, 20, 0, 10);
    const COLORREF c = Farbtabellen::ScopeFarbe(3);
    for (unsigned alpha : {50u, 170u}) {
        scope.HintergrundKurvenAlphaSetzen(alpha);
        Paint();
        EXPECT_EQ(At(100, 50), alpha > 50 ? FarbeMischen(c, Background(), alpha) : Background()) << alpha;
    }
}

TEST_F(PanePaint, GridLinesFollowTheOffsetAndTheZeroLineIsDouble) {
    // 20 divisions on 200 pixels, x offset -25 (x minimum 2.5 at 10 pixels a unit).
    scope.XTeilung = 20;
    Range(2.5, 22.5, 0, 10);
    Paint();
    const COLORREF grid = scope.Gitterfarbe;
    for (int x : {5, 15, 25, 195})
        EXPECT_EQ(At(x, 50), grid) << x;
    for (int x : {0, 4, 6, 14, 16})
        EXPECT_EQ(At(x, 50), Background()) << x;
    // The lines stand where the curves put the same values: x minimum 2.53 gives the offset
    // -25.3 + 0.5, the first line at 5.2, drawn in column 5.
    Range(2.53, 22.53, 0, 10);
    Paint();
    for (int x : {5, 15, 195})
        EXPECT_EQ(At(x, 50), grid) << x;
    for (int x : {4, 14, 194})
        EXPECT_EQ(At(x, 50), Background()) << x;

    // y from -4 to 6: value 0 on row 60, with 4 divisions a grid line there too.
    scope.XTeilung = 0;
    scope.YTeilung = 4;
    Range(0, 20, -4, 6);
    Paint();
    EXPECT_EQ(At(100, 60), grid);
    EXPECT_EQ(At(100, 59), Background());
    EXPECT_EQ(At(100, 61), Background());
    scope.NulllinieZeichnen = true;
    Paint();
    EXPECT_EQ(At(100, 59), grid);
    EXPECT_EQ(At(100, 61), grid);
    EXPECT_EQ(At(100, 58), Background());
}

TEST_F(PanePaint, CursorHatchAndDashedCursorLines) {
    scope.Cursor().CursorSetzen(0, 5, true);
    scope.Cursor().CursorSetzen(1, 15, true);
    Paint();
    const COLORREF hatch = Farbtabellen::ScopeFarbe(17);
    EXPECT_GT(Count(hatch, CRect(60, 0, 140, H)), 200);
    EXPECT_EQ(Count(hatch, CRect(0, 0, 48, H)), 0);
    EXPECT_EQ(Count(hatch, CRect(153, 0, W, H)), 0);
    for (int i = 0; i < 2; ++i) {
        const int x = i ? 150 : 50;
        const int dashes = Count(scope.Cursor().Farbe(i), CRect(x, 0, x + 1, H));
        EXPECT_GT(dashes, 20) << i;
        EXPECT_LT(dashes, H - 10) << i;  // gaps between the dashes
    }
    // Without the interval setting the hatch is gone, the lines stay.
    scope.CursorBereichSchattieren = false;
    Paint();
    EXPECT_EQ(Count(hatch, CRect(60, 0, 140, H)), 0);
    EXPECT_GT(Count(scope.Cursor().Farbe(0), CRect(50, 0, 51, H)), 20);

    // A cursor's column is cut toward zero after the half pixel: at 0.7 pixels left of the plot
    // it stands in column 0, at 1.7 it is outside.
    struct Case {
        float x;
        bool inColumn0;
    };
    for (Case c : {Case{-0.07f, true}, Case{-0.17f, false}}) {
        scope.Cursor().CursorSetzen(0, c.x, true);
        Paint();
        EXPECT_EQ(Count(scope.Cursor().Farbe(0), CRect(0, 0, 1, H)) > 20, c.inColumn0) << c.x;
    }
}

// Two interval tasks: each band gets an outline in the task's own colour, over the same columns
// as its band (x 5 to 8: columns 50 to 80), the second one pixel higher than the first.
TEST_F(PanePaint, IntervalTasksAreOutlinedOverTheirBands) {
    scope.MarkenAlphaSetzen(130, 100);
    const COLORREF red = 0x0000FF, green = 0x00FF00;
    struct Task {
        float x1, x2;
        COLORREF colour;
    };
    for (Task t : {Task{5, 8, red}, Task{12, 15, green}}) {
        CnCursorAufgabe* task = scope.Cursor().NeueAufgabe();
        task->Art = CnCursorAufgabe::Average;
        task->X1 = t.x1, task->X2 = t.x2, task->Farbe = t.colour;
    }
    Paint();
    struct Case {
        int x, y;
        COLORREF colour;
        bool outline;
    };
    for (Case c : {Case{50, 50, red, true}, Case{51, 50, red, false}, Case{80, 50, red, true}, Case{81, 50, red, false},
                   Case{65, 11, red, true}, Case{65, 10, red, false}, Case{120, 50, green, true},
                   Case{150, 50, green, true}, Case{135, 10, green, true}, Case{135, 9, green, false}})
        EXPECT_EQ(At(c.x, c.y) == c.colour, c.outline) << c.x << ", " << c.y;
}

TEST_F(PanePaint, MarksBlendWithTheirAlphas) {
    CVisDataVector flat = Vector([](int) { return 1.f; });
    scope.NeueKurveAnmelden(&flat, false, 3, 0, 1);
    Range(0, 20, 0, 10);
    const COLORREF red = 0x0000FF;
    scope.KurvenMarkeSetzen(1, 10, L"", 0);
    scope.KurvenMarkeFarbeSetzen(1, 10, red, 255);
    scope.KurvenMarkeSetzen(1, 14, 16, L"", 0);
    scope.KurvenMarkeFarbeSetzen(1, 14, red, 255);
    scope.MarkenAlphaSetzen(130, 100);
    Paint();
    EXPECT_EQ(At(100, 40), FarbeMischen(red, Background(), 130));  // the position line
    EXPECT_EQ(At(150, 40), FarbeMischen(red, Background(), 100));  // inside the band
    EXPECT_EQ(At(140, 40), FarbeMischen(red, Background(), 130));  // the band's outline
    scope.MarkenAlphaSetzen(0, 100);
    Paint();
    EXPECT_EQ(At(100, 40), Background());  // outline alpha 0 hides position marks
}

TEST_F(PanePaint, BandsOverA3dMapAreOnlyOutlined) {
    CVisDataGrid map;
    map.SetXRange(0, 20);
    map.SetYRange(20, 30);
    ASSERT_TRUE(map.Prepare(20, 2));
    map.GridCompleted();
    const int id = scope.NeueKurveAnmelden(&map, false, 2, 0, 1);
    Range(0, 20, 0, 10);
    pane.Daten3dKurveSetzen(scope.FindeKurve(id));
    ASSERT_TRUE(pane.Is3dDataMode());
    pane.BilderAktualisieren();
    Paint();
    const COLORREF under = At(150, 40);
    const COLORREF red = 0x0000FF;
    scope.KurvenMarkeSetzen(id, 14, 16, L"", 0);
    scope.KurvenMarkeFarbeSetzen(id, 14, red, 255);
    scope.MarkenAlphaSetzen(130, 100);
    Paint();
    EXPECT_EQ(At(140, 40), FarbeMischen(red, Background(), 130));  // the band's outline
    EXPECT_EQ(At(150, 40), under);                                 // the map shows through
}

TEST_F(PanePaint, MouseReadOutWhileMarkingOrDragging) {
    const COLORREF colour = Farbtabellen::ScopeFarbe(20);
    pane.SetMousePosition(12, 3, true);
    Paint();
    EXPECT_EQ(Count(colour, CRect(0, 0, W, H)), 0);  // marking the mouse position is off
    scope.MausPositionZeigen = true;
    Paint();
    EXPECT_GT(Count(colour, CRect(120, 30, 121, H)), 20);  // the dotted vertical below the text
    EXPECT_GT(Count(colour, CRect(0, 70, 100, 71)), 20);   // the dotted horizontal at y = 3
    EXPECT_GT(Count(colour, CRect(60, 0, 140, 20)), 10);   // the read-out text, centred at the top
    scope.MausPositionZeigen = false;
    pane.SetEditDragging(true);
    Paint();
    EXPECT_GT(Count(colour, CRect(120, 30, 121, H)), 20);
    pane.SetMousePosition(12, 3, false);
    Paint();
    EXPECT_EQ(Count(colour, CRect(0, 0, W, H)), 0);
}

TEST_F(PanePaint, CursorTaskValuesStandBelowTheTaskNamesInTheFadedCurveColour) {
    CVisDataVector flat = Vector([](int) { return 4.f; });
    flat.SetName(L"Motor");
    scope.NeueKurveAnmelden(&flat, false, 3, 0, 1);
    Range(0, 20, 0, 10);
    const COLORREF f = FarbeMischen(Farbtabellen::ScopeFarbe(3), Background(), scope.HintergrundKurvenAlpha);
    ASSERT_NE(f, Background());
    CnCursorAufgabe* task = scope.Cursor().NeueAufgabe();
    task->Name = L"Mean";
    task->Art = CnCursorAufgabe::Average;
    task->X1 = 5, task->X2 = 15;
    // The value's text at x2 (pixel 150) in row 1 (from pixel 13 on).
    const CRect label(153, 13, W, 26);
    struct Case {
        float x1, x2;
        wchar_t const* exclusion;
        bool shown;
    };
    for (Case c :
         {Case{5, 15, L"", true}, Case{5, 15, L"Mot", false}, Case{5, 15, L"Pump", true}, Case{25, 30, L"", false}}) {
        task->X1 = c.x1, task->X2 = c.x2, task->Exclusion = c.exclusion;
        Paint();
        if (c.shown)
            EXPECT_GT(Count(f, label), 0) << c.x1 << " " << c.exclusion;
        else
            EXPECT_EQ(Count(f, label), 0) << c.x1 << " " << c.exclusion;
        EXPECT_EQ(Count(f, CRect(153, 0, W, 12)), 0);  // never in the names' row
    }
}

TEST_F(PanePaint, PolygonsWithTicksInEditMode) {
    CVisDataPolygon polygon;
    polygon.StartPolygon(3);
    polygon.AddPoint(2, 5);
    polygon.AddPoint(10, 5);
    polygon.AddPoint(18, 5);
    polygon.PolygonCompleted(0);
    scope.NeueKurveAnmelden(&polygon, false, 3, 0, 1);
    Range(0, 20, 0, 10);
    const COLORREF c = Farbtabellen::ScopeFarbe(3);
    Paint();
    EXPECT_EQ(At(60, 50), c);
    EXPECT_EQ(At(101, 47), Background());
    scope.SetEditMode(true);
    Paint();
    // A tick of 3 pixels at the vertex: x = 10 is 100 pixels plus the offset's half, rounded up.
    EXPECT_EQ(At(101, 47), c);
    EXPECT_EQ(At(101, 53), c);
}

// A million samples in a 1000-pixel pane: the reduced drawing covers, in every column, the same
// top and bottom curve pixels as drawing every sample.
TEST(PaneReduction, AMillionSamplesKeepTheirColumnExtremes) {
    platform::ui::StartForTests();
    constexpr int Width = 1000, Height = 300;
    constexpr unsigned N = 1000000;
    CVisDataVector v;
    v.Prepare(N);
    uint32_t seed = 12345;
    for (unsigned i = 0; i < N; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const float noise = static_cast<float>(seed >> 8) / 16777216.f - 0.5f;
        v.SetAt(i, std::sin(static_cast<float>(i) * 2e-5f) * 4.f + noise * (i % 50000 < 2000 ? 4.f : 0.5f));
    }
    v.SetXMinMax(0, static_cast<float>(N));
    CnScope scope;
    scope.NulllinieZeichnen = false;
    scope.XTeilung = scope.YTeilung = 0;
    scope.NeueKurveAnmelden(&v, false, 3, 0, 1);
    scope.XSkalaMin = 0, scope.XSkalaMax = N;
    scope.PaneYSkalaMin[0] = -7, scope.PaneYSkalaMax[0] = 7;
    CnScopeWnd9 pane;
    pane.Erzeugen(&scope, nullptr);
    pane.PaneRechteckSetzen(CRect(0, 0, Width + 2, Height + 2));

    const auto paint = [&](bool reduced) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        auto bmp = std::make_unique<CBitmap>();
        bmp->CreateCompatibleBitmap(&dc, Width, Height);
        CBitmap* previous = dc.SelectObject(bmp.get());
        if (reduced) {
            pane.PaneMalen(&dc, CRect(0, 0, Width, Height));
        } else {
            dc.FillSolidRect(0, 0, Width, Height, scope.Hintergrundfarbe);
            std::vector<POINT> all(N);
            // Every sample in the curves' offset form.
            for (unsigned i = 0; i < N; ++i)
                all[i] = POINT{
                    static_cast<LONG>(std::lround(i * pane.XFactor() + pane.XOffset())),
                    static_cast<LONG>(std::lround(-v[i] * pane.YFactor() + (pane.PlotHeight() - pane.YOffset())))};
            CPen pen(PS_INSIDEFRAME, 1, Farbtabellen::ScopeFarbe(3));
            CPen* p = dc.SelectObject(&pen);
            dc.Polyline(all.data(), static_cast<int>(N));
            dc.SelectObject(p);
        }
        std::vector<std::pair<int, int>> extremes(Width, {-1, -1});
        for (int x = 0; x < Width; ++x)
            for (int y = 0; y < Height; ++y)
                if (dc.GetPixel(x, y) == Farbtabellen::ScopeFarbe(3)) {
                    if (extremes[x].first < 0)
                        extremes[x].first = y;
                    extremes[x].second = y;
                }
        dc.SelectObject(previous);
        return extremes;
    };
    const auto full = paint(false);
    const auto reduced = paint(true);
    int columns = 0;
    for (int x = 0; x < Width; ++x) {
        if (full[x].first < 0)
            continue;
        ++columns;
        EXPECT_NEAR(reduced[x].first, full[x].first, 1) << x;
        EXPECT_NEAR(reduced[x].second, full[x].second, 1) << x;
    }
    EXPECT_GE(columns, Width - 1);
}

}  // namespace pane_paint_tests
