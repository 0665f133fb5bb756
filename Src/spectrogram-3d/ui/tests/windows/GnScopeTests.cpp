// The plot control as a graphic module on Qt's offscreen platform: source slots, curves entered
// and taken out, "TafelWischen", curves registered again after the scope is rebuilt, and a
// recording that draws the scope into the context without moving its window.

#include "spectrogram-3d/ui/GnScope.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "plot/ui/Scope.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"
#include "Sibrant/SigCurve.h"
#include "Sibrant/SigPairs.h"

#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class ScopePage : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

class GnScope : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.window = &host;
        page.Create(L"L1", nullptr);
        scope = dynamic_cast<CGnScope*>(page.CreateSubModule(L"CGnScope", L"N", L"N", 12));
        ASSERT_NE(scope, nullptr);
        curve = std::make_unique<CSigCurve>(32);
        for (unsigned i = 0; i < 32; ++i)
            curve->SetAt(i, static_cast<float>(i));
        curve->SetXMinMax(0.0F, 31.0F);
    }
    void TearDown() override {
        page.PreDestroy();
        page.window = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    void DrawOnScreen() {
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 900, 700));
        CBitmap* old = dc.SelectObject(&bitmap);
        scope->DrawMe(&dc);
        dc.SelectObject(old);
    }
    CRect WindowPlace() {
        CRect rect;
        scope->ContainerWindow()->GetWindowRect(&rect);
        host.ScreenToClient(&rect);
        return rect;
    }

    CWnd host;
    CResourceSea sea;
    ScopePage page;
    CGnScope* scope = nullptr;
    std::unique_ptr<CSigCurve> curve;
};

TEST_F(GnScope, SlotsOneTo63AreHandedOutAndReused) {
    EXPECT_EQ(scope->ModuleName(), CString(L"CGnScope"));
    EXPECT_EQ(scope->SupportedDataSource(), 0x8000100Cu);
    for (int expected = 1; expected <= 63; ++expected)
        ASSERT_EQ(scope->RegisterSource(), expected);
    EXPECT_EQ(scope->RegisterSource(), 0) << "all taken";
    int five = 5;
    scope->CancelSource(five);
    EXPECT_EQ(five, 0);
    EXPECT_EQ(scope->RegisterSource(), 5);
    int outside = 64;
    scope->CancelSource(outside);
    EXPECT_EQ(outside, 64) << "ignored";
    CGraphModCommand wipe(L"TafelWischen", 0);
    scope->ProcessGMCommand(&wipe, nullptr);
    EXPECT_EQ(scope->RegisterSource(), 1);
}

TEST_F(GnScope, CurvesEnterOnlyTakenSlotsAndLeaveWithThem) {
    scope->EnterCurve(curve.get(), 3);
    EXPECT_TRUE(scope->Entries().empty()) << "slot 3 was never registered";
    scope->EnterCurveDirect(curve.get(), 3);
    ASSERT_EQ(scope->Entries().size(), 1u) << "entered regardless";
    int slot = scope->RegisterSource();
    scope->EnterCurve(curve.get(), slot);
    CSigPairs pairs;
    scope->EnterCurve(&pairs, slot);
    EXPECT_EQ(scope->Entries().size(), 3u) << "a pairs signal too";
    EXPECT_EQ(scope->Entries()[1].colour, 3);
    EXPECT_EQ(scope->Entries()[1].curve, -1);

    ASSERT_NE(scope->Scope(), nullptr);
    DrawOnScreen();
    for (CGnScope::Entry const& entry : scope->Entries())
        EXPECT_GE(entry.curve, 1) << "registered at the drawing";
    int const registered = scope->Entries()[1].curve;
    EXPECT_NE(scope->Scope()->FindeKurve(registered), nullptr);
    scope->CancelSource(slot);
    EXPECT_EQ(scope->Entries().size(), 1u);
    EXPECT_EQ(scope->Scope()->FindeKurve(registered), nullptr) << "taken out of the scope";
}

TEST_F(GnScope, ARebuiltScopeGetsTheCurvesBackWithTheirColours) {
    int slot = scope->RegisterSource();
    scope->EnterCurve(curve.get(), slot);
    DrawOnScreen();
    int const first = scope->Entries()[0].curve;
    scope->Scope()->KurvenFarbeSetzen(static_cast<unsigned>(first), 7);
    scope->InitialUpdate();  // a new container and scope
    EXPECT_EQ(scope->Entries()[0].curve, -1);
    EXPECT_EQ(scope->Entries()[0].colour, 7);
    DrawOnScreen();
    int const again = scope->Entries()[0].curve;
    ASSERT_GE(again, 1);
    EXPECT_EQ(scope->Scope()->KurvenFarbe(static_cast<unsigned>(again)), 7);
}

TEST_F(GnScope, TheWindowFollowsOnTheScreenAndARecordingDrawsTheScope) {
    scope->SetPos(1.0F, 1.0F);
    DrawOnScreen();
    CRect const placed = WindowPlace();
    CRect expected = scope->GetUsableRect();
    expected.OffsetRect(scope->P(1.0F), scope->P(1.0F));
    EXPECT_EQ(placed, expected);
    scope->SetPos(2.0F, 2.0F);
    CClientDC reference(&host);
    CMetaFileDC recording;
    ASSERT_TRUE(recording.CreateEnhanced(&reference, nullptr, nullptr, nullptr));
    scope->DrawMe(&recording);
    HENHMETAFILE picture = recording.CloseEnhanced();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(WindowPlace(), placed) << "a recording never moves the child window";
    EXPECT_GT(platform::ui::EnhMetaFilePng(picture).size(), 100u);
    DeleteEnhMetaFile(picture);
}

TEST_F(GnScope, WithoutAWindowACrossStandsIn) {
    page.window = nullptr;
    auto* lone = dynamic_cast<CGnScope*>(page.CreateSubModule(L"CGnScope", L"M", L"M", 12));
    ASSERT_NE(lone, nullptr);
    EXPECT_EQ(lone->ContainerWindow(), nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 900, 700));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 900, 700, RGB(255, 255, 255));
    lone->DrawMe(&dc);
    dc.SetWindowOrg(0, 0);
    int const x = lone->P(lone->XPos()) + lone->P(lone->Width()) / 2;
    int const y = lone->P(lone->YPos()) + lone->P(lone->Height()) / 2;
    int marked = 0;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy)
            marked += dc.GetPixel(x + dx, y + dy) != RGB(255, 255, 255) ? 1 : 0;
    int corner = 0;
    for (int dx = -2; dx <= 2; ++dx)
        corner += dc.GetPixel(x + dx, lone->P(lone->YPos()) + 3) != RGB(255, 255, 255) ? 1 : 0;
    dc.SelectObject(old);
    EXPECT_GT(marked, 0) << "the diagonals cross in the middle";
    EXPECT_EQ(corner, 0) << "nothing in the middle of the top edge";
}

}  // namespace
