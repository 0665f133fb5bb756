// The scope's pane window paints with GDI (no Direct3D device here); pictures of a scope in each
// display mode and of its printed page go to the build tree for a look.

#include "ScopeHost.h"

#include "plot/ui/Scope.h"
#include "plot/ui/ScopeWnd9.h"

#include "dialog-toolkit/ui/Farbtabellen.h"

#include "Sibrant/VisDataVector.h"

#include "platform/ui/Dc.h"
#include "platform/testing/PictureFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace scope_wnd9_tests {

// Draws one curve of 200 samples through the GDI path, reads pixels back from the window to check
// that background and curve arrived, then uses the same registered vector for the pictures and the
// printed page.
TEST(ScopeWnd9, PaintsWithGdiAndPicturesForALook) {
    ScopeHost host(true);
    CnScope scope;
    ASSERT_TRUE(scope.Create(host.parent, CRect(0, 0, 500, 300)));
    CVisDataVector v;
    v.Prepare(200);
    // The alternating offset of 0.8 turns the sine of amplitude 3 into a zigzag within -3.8 to 3.8
    // whose neighbours lie about 1.6 apart.
    for (unsigned i = 0; i < 200; ++i)
        v.SetAt(i, std::sin(i * 0.05f) * 3.f + (i % 2 ? 0.8f : -0.8f));
    v.SetXMinMax(0, 20);
    v.SetName(L"Order 2");
    v.XUnit().set(L"Hz");
    v.YUnit().set(L"m/s\u00B2");
    scope.NeueKurveAnmelden(&v, false, 3, 0, 1);
    scope.AutoscaleAusfuehren(7, -1);
    CnScopeWnd9* pane = scope.PaneWindow(0);
    ASSERT_NE(pane, nullptr);
    ASSERT_FALSE(pane->IsDrawingWithDirect3D());
    pane->Invalidate(FALSE);
    pane->UpdateWindow();
    // Pending messages are worked off before the pixels are read back below.
    platform::ui::PumpPending();
    {
        CClientDC dc(pane);
        // The last samples lie near sin(9.95) * 3, about -1.5, in the lower half of the curve, so
        // the top right corner shows plain background.
        EXPECT_EQ(dc.GetPixel(pane->PlotWidth() - 3, 3), scope.Hintergrundfarbe);
        int ink = 0;
        // The curve's row depends on the autoscaled y axis, so the whole pixel column at x = 10 is
        // searched; one exact match of the colour is enough.
        for (int y = 0; y < pane->PlotHeight(); ++y)
            ink += dc.GetPixel(pane->PosZuPixelX(10), y) == Farbtabellen::ScopeFarbe(3);
        EXPECT_GT(ink, 0);
    }

    const std::filesystem::path folder = platform::testing::PictureFolder("traceon");
    std::filesystem::create_directories(folder);
    struct Mode {
        uint32_t bits;
        const wchar_t* name;
    };
    for (Mode m : {Mode{0, L"lines"}, Mode{CVisDataItem::dmStairs, L"stairs"}, Mode{CVisDataItem::dmHistogram, L"area"},
                   Mode{CVisDataItem::dmSideBar, L"band"}, Mode{CVisDataItem::dmBackground, L"background"}}) {
        // The vector stays registered, so its new mode is picked up by the next paint. Only the
        // writing of the PNG is checked, not its content.
        v.SetDisplayMode(m.bits);
        pane->Invalidate(FALSE);
        pane->UpdateWindow();
        const std::wstring file = (folder / (std::wstring(L"scope-") + m.name + L".png")).wstring();
        EXPECT_TRUE(platform::ui::RenderToPng(host.frame, file.c_str()));
    }
    v.SetDisplayMode(0);
    scope.DruckTexteSetzen(L"Gearbox run 17", L"Line 3", L"");
    CString error;
    scope.GrafikFormat = 1;
    EXPECT_TRUE(scope.GrafikExport(CString((folder / "scope-page.png").wstring().c_str()), error, 100));
    EXPECT_TRUE(std::filesystem::exists(folder / "scope-page.png"));
}

}  // namespace scope_wnd9_tests

namespace scope_wnd9_tests {

TEST(ScopeWnd9Vertices, RecordsGrowOnlyAndFreeOnesAreTakenOver) {
    CnScope scope;
    CnScopeWnd9 pane;
    pane.Erzeugen(&scope, nullptr);
    CVisDataVector v;
    // The x range ends one step past the last sample: 100 points from 5 to 55 lie 0.5 apart.
    const auto fill = [&](unsigned n) {
        v.Prepare(n);
        for (unsigned i = 0; i < n; ++i)
            v.SetAt(i, static_cast<float>(i) * 2);
        v.SetXMinMax(5, 5 + 0.5f * n);
    };
    fill(100);
    const int number = scope.NeueKurveAnmelden(&v, false, 3, 0, 4);
    CnScopeCurve curve;
    curve.Id = number;
    curve.Daten = &v;
    pane.NeueKurvenDaten(&curve);
    // The pointer is used again after later handovers, so the record must keep its address even
    // when its capacity grows.
    const CnScopeWnd9::KurvenVertexDaten* record = pane.VertexData(number);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Anzahl, 100u);
    EXPECT_EQ(record->Kapazitaet, 100u);
    EXPECT_EQ(record->Puffer, number + 3);
    // Index 10 lies at 5 + 10 * 0.5 = 10 and holds 10 * 2 = 20.
    EXPECT_FLOAT_EQ(record->Vertices[10].x, 10.f);
    EXPECT_FLOAT_EQ(record->Vertices[10].y, 20.f);
    fill(1000);
    pane.NeueKurvenDaten(&curve);
    EXPECT_EQ(record->Kapazitaet, 1000u);
    fill(100);
    pane.NeueKurvenDaten(&curve);
    EXPECT_EQ(record->Anzahl, 100u);
    EXPECT_EQ(record->Kapazitaet, 1000u);
    // Three handovers have been made by now, which comes to 0.05 for each.
    EXPECT_NEAR(pane.AnimationAngle(), 0.15f, 1e-6);

    // After wiping, another curve takes the record over instead of a new one.
    pane.KurvenWischen();
    EXPECT_FALSE(record->Belegt);
    curve.Id = number + 1;
    pane.NeueKurvenDaten(&curve);
    EXPECT_EQ(pane.VertexDataCount(), 1u);
    EXPECT_EQ(pane.VertexData(number + 1), record);
    EXPECT_EQ(pane.VertexData(number), nullptr);
    pane.KurveEntfernt(number + 1);
    EXPECT_FALSE(record->Belegt);
    // Without Direct3D no vertices are kept.
    pane.Direct3DVerwenden(false);
    curve.Id = number + 2;
    pane.NeueKurvenDaten(&curve);
    EXPECT_EQ(pane.VertexData(number + 2), nullptr);
}

}  // namespace scope_wnd9_tests
