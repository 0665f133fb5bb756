// The spectrogram module on Qt's offscreen platform: its window is made over the map part of
// the module and follows it on every screen drawing, printing and recording paint the map into
// the context and leave the window where it is, and the page draws the colour bar and lines.

#include "spectrogram-3d/GSpektrogramm.h"
#include "spectrogram-3d/GSpektrogrammPP.h"

#include "graphic-modules/GScaleGrid.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"
#include "Sibrant/SigCurveArray.h"
#include "Sibrant/SigCurveExt.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/ui/EnhMetaFile.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// PageWindow() hands out whatever the test stored in window, so one field decides whether modules
// on this page find a window to put their child windows in.
class WindowPage : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

class SpektrogrammWindow : public ::testing::Test {
protected:
    // The order matters: the host window exists and page.window points at it before
    // CreateSubModule runs, because the module makes its own window then. The page also has both
    // seas by that time.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.window = &host;
        page.Create(L"L1", nullptr);
        module = dynamic_cast<CGSpektrogramm*>(page.CreateSubModule(L"CGSpektrogramm", L"S", L"S", 12));
        ASSERT_NE(module, nullptr);
        module->SetPos(1.0F, 1.0F);
        module->SetSize(8.0F, 5.0F);
        // Four rows of 64 points over [0, 1000) Hz at dates 10 .. 40.
        data = std::make_unique<CSigCurveArray>(4);
        data->Expandieren(4);
        for (unsigned row = 0; row < 4; ++row) {
            CSigCurveExt curve(64);
            // Samples run from 0 to 6 and each row is shifted by one: point 0 is 0 in row 0 and 3
            // in row 3. The rows therefore differ, and a value window of 0 .. 6 covers them.
            for (unsigned i = 0; i < 64; ++i)
                curve.SetAt(i, static_cast<float>((i + row) % 7));
            curve.SetXMinMax(0.0F, 1000.0F);
            curve.SetXUnit(CString(L"Hz"));
            curve.ResetVMinMax();
            curve.Date(10.0F * static_cast<float>(row + 1));
            data->KurveSetzen(row, &curve);
        }
        module->PlotSigCurveArray(data.get(), nullptr);
    }
    // PreDestroy comes first, while the host window still exists. The pointer is cleared before
    // the host goes, so PageWindow() cannot hand out a destroyed window, and the pump then handles
    // messages still waiting.
    void TearDown() override {
        page.PreDestroy();
        page.window = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // The module drawn into a memory context as the page's view draws it.
    void DrawOnScreen() {
        // An ASSERT that fails in here leaves only this helper; the calling test goes on.
        CDC dc;
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 900, 700));
        CBitmap* old = dc.SelectObject(&bitmap);
        module->DrawMe(&dc);
        // The old bitmap goes back in before the end of the scope, since GDI does not delete a
        // bitmap that is still selected into a context.
        dc.SelectObject(old);
    }
    // The child window's rectangle in the host's client pixels, the same coordinates as a map
    // rectangle offset by the module's position.
    CRect WindowPlace() {
        CRect rect;
        module->Window()->GetWindowRect(&rect);
        host.ScreenToClient(&rect);
        return rect;
    }

    CWnd host;
    CResourceSea sea;
    WindowPage page;
    CGSpektrogramm* module = nullptr;
    std::unique_ptr<CSigCurveArray> data;
};

TEST_F(SpektrogrammWindow, TheWindowIsMadeHiddenAndFollowsTheMapOnTheScreen) {
    CSpectrogramWnd* window = module->Window();
    ASSERT_NE(window->GetSafeHwnd(), nullptr) << "made at PostCreate with a page window";
    EXPECT_EQ(window->GetDlgCtrlID(), static_cast<int>(CGSpektrogramm::kWindowId));
    EXPECT_FALSE(window->IsWindowVisible()) << "hidden until drawn";
    EXPECT_EQ(window->DataArray(), module->DieDaten());

    DrawOnScreen();
    EXPECT_TRUE(window->IsWindowVisible());
    CRect map = module->MapRect();
    // MapRect() is relative to the module's corner, so the module's position, turned into pixels
    // by P(), is added before the comparison.
    map.OffsetRect(module->P(module->XPos()), module->P(module->YPos()));
    EXPECT_EQ(WindowPlace(), map) << "over the map, in the page's pixels";
    EXPECT_EQ(window->Width(), map.Width()) << "the picture sized to the map";

    // A second position shows that drawing moves the window again and does not just place it once.
    module->SetPos(2.0F, 1.5F);
    DrawOnScreen();
    CRect moved = module->MapRect();
    moved.OffsetRect(module->P(2.0F), module->P(1.5F));
    EXPECT_EQ(WindowPlace(), moved);
}

TEST_F(SpektrogrammWindow, RecordingPaintsTheMapAndLeavesTheWindowWhereItIs) {
    DrawOnScreen();
    CRect const before = WindowPlace();
    // The module moves after the last screen drawing, so a recording that placed the window as a
    // screen drawing does would change WindowPlace().
    module->SetPos(3.0F, 2.0F);
    CClientDC reference(&host);
    CMetaFileDC recording;
    ASSERT_TRUE(recording.CreateEnhanced(&reference, nullptr, nullptr, nullptr));
    module->DrawMe(&recording);
    HENHMETAFILE picture = recording.CloseEnhanced();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(WindowPlace(), before) << "a recording never moves the child window";
    std::vector<unsigned char> const png = platform::ui::EnhMetaFilePng(picture);
    EXPECT_GT(png.size(), 100u) << "the map was painted into the recording";
    // CloseEnhanced() gives the handle to the caller, which has to delete it.
    DeleteEnhMetaFile(picture);
}

TEST_F(SpektrogrammWindow, LinesAreDrawnOverTheMapThroughTheScaleGrid) {
    module->OrientLiRe(1);
    // The pairs are x, value and z: 0 .. 1000 Hz, values 0 .. 6, dates 10 .. 40. Both the 500 Hz
    // line and the dates probed below lie inside.
    module->Ausschnitt(0.0F, 1000.0F, 0.0F, 6.0F, 10.0F, 40.0F);
    CGSpektroLinienPP& lines = module->LinesPage();
    ASSERT_FALSE(module->YUnitNotHz());
    // The keys begin with the module's name S, the same name LookupParams is given. The list line
    // holds the position first and then red, green and blue: 500 in pure red.
    module->TheSea()->SetLine(L"S_OrdnungslinienOptionen", L"1 0");
    ASSERT_TRUE(module->TheSea()->AddListLine(L"S_Ordnungslinien", L"500 255 0 0"));
    lines.LookupParams(L"S", lookup::readonly, module->TheSea());
    ASSERT_EQ(lines.AppliedLines().size(), 1u);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 900, 700));
    CBitmap* old = dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 900, 700, RGB(255, 255, 255));
    module->DrawMe(&dc);
    // GetPixel takes logical coordinates, so the window origin is put back to 0, 0 before the
    // bitmap is probed.
    dc.SetWindowOrg(0, 0);
    CGScaleGrid* grid = module->ScaleGrid();
    ASSERT_NE(grid, nullptr);
    // ScalePoint results are offset by the corner of the grid's usable rectangle and by the
    // module's place on the page, 1.0 in both directions.
    CPoint const corner = grid->GetUsableRect().TopLeft() + CPoint(module->P(1.0F), module->P(1.0F));
    int red = 0;
    // The probes lie midway between the dates 10, 20, 30 and 40, one in each gap, so a line broken
    // between two rows would be noticed.
    for (float t : {15.0F, 25.0F, 35.0F}) {
        CPoint const at = grid->ScalePoint(t, 500.0, true) + corner;
        if (dc.GetPixel(at.x, at.y) == RGB(255, 0, 0))
            ++red;
    }
    EXPECT_EQ(red, 3) << "the fixed 500 Hz line crosses every row at 500";
    // The counter-check at 800 Hz: red here would mean that the colour does not come from the line
    // at 500.
    CPoint const off = grid->ScalePoint(25.0, 800.0, true) + corner;
    EXPECT_NE(dc.GetPixel(off.x, off.y), RGB(255, 0, 0));
    dc.SelectObject(old);
}

TEST_F(SpektrogrammWindow, TheExtraElementsPageEnablesAppliesAndCancels) {
    CGSpektrogrammPP extras(*module);
    CPropertySheet3d sheet(L"Extras");
    sheet.AddPage(&extras);
    // The sheet stays open after DisplayDialog returns, and the test then drives the controls by
    // messages.
    ASSERT_EQ(sheet.DisplayDialog(nullptr), 1);
    ASSERT_NE(extras.GetSafeHwnd(), nullptr);
    auto enabled = [&extras](int id) { return extras.GetDlgItem(id)->IsWindowEnabled() != FALSE; };
    CString text;
    extras.GetDlgItemText(CGSpektrogrammPP::IdVerticalDistance, text);
    EXPECT_EQ(text, CString(L"-0.3"));
    EXPECT_TRUE(enabled(CGSpektrogrammPP::IdBarDistance)) << "the colour bar is shown";
    EXPECT_FALSE(enabled(CGSpektrogrammPP::IdHorizontalDistance));
    EXPECT_FALSE(enabled(CGSpektrogrammPP::IdVerticalDistance));

    extras.SendDlgItemMessage(CGSpektrogrammPP::IdHorizontal, BM_SETCHECK, BST_CHECKED, 0);
    // BM_SETCHECK changes the mark without notifying the parent, so the click is sent separately;
    // the page's handler enables the distance field on it.
    extras.SendMessage(WM_COMMAND, MAKEWPARAM(CGSpektrogrammPP::IdHorizontal, BN_CLICKED), 0);
    EXPECT_TRUE(enabled(CGSpektrogrammPP::IdHorizontalDistance));
    EXPECT_TRUE(extras.IsPageModified());
    // Three kinds of input in one Apply: a decimal comma that must read as -0.5, a text that is no
    // finite number and must leave the old 0.1, and a plain integer.
    extras.SetDlgItemText(CGSpektrogrammPP::IdHorizontalDistance, L"-0,5");
    extras.SetDlgItemText(CGSpektrogrammPP::IdTickLength, L"nan");
    extras.SetDlgItemText(CGSpektrogrammPP::IdDotSpacing, L"4");
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), 0);
    // Both start at the opposite of the expected result, so a call that left them unset would fail
    // the checks.
    int horizontal = 0, vertical = 1;
    module->SchnitteAnAus(horizontal, vertical, 0);
    EXPECT_EQ(horizontal, 1);
    EXPECT_EQ(vertical, 0);
    float h = 0, v = 0, bar = 0, length = 0, thickness = 0;
    module->Abstaende(h, v, bar, 0);
    module->TickMarks(length, thickness, 0);
    EXPECT_FLOAT_EQ(h, -0.5F);
    EXPECT_FLOAT_EQ(length, 0.1F) << "not a number keeps the value";
    EXPECT_EQ(module->DotSpacing(), 4);
    CString stored;
    module->TheSea()->GetLine(L"S_SchnitteAnAus", stored);
    // Find returning 0 means that the stored line begins with the two flags; what follows them is
    // not checked.
    EXPECT_EQ(stored.Find(L"1 0"), 0) << platform::ToUtf8(stored);

    // The 9 is typed but never applied, so the module must still have the 4 from the Apply above.
    extras.SetDlgItemText(CGSpektrogrammPP::IdDotSpacing, L"9");
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    platform::ui::PumpPending();
    EXPECT_EQ(module->DotSpacing(), 4) << "Cancel changes nothing";
}

}  // namespace
