/*
 * Checks how a colour button keeps, draws and reports its colour. Drawing is tested by calling
 * DrawItem on a memory bitmap, choosing by a click that passes through the colour dialog to the
 * parent's BN_CLICKED count. The value -1 runs through the tests as the automatic colour, which
 * the button stores as such and resolves to a real colour only where one is needed.
 */
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/MFCColorButton.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kColourId = 3002;

// Counts only BN_CLICKED from kColourId and leaves other commands to CWnd.
class ColourClickHost : public CWnd {
public:
    int clicks = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kColourId && HIWORD(wParam) == BN_CLICKED) {
            ++clicks;
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

class ColourButtons : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 240, nullptr, nullptr));
        ASSERT_TRUE(
            button.Create(L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 120, 60), &host, kColourId));
    }
    void TearDown() override {
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // The button drawn into a bitmap: the colour at the centre of its field.
    COLORREF Centre() {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        HBITMAP bitmap = ::CreateBitmap(100, 40, 1, 32, nullptr);
        HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
        // Zeroed, so itemState is 0 and the button is drawn in its plain state, neither pressed,
        // focused nor disabled.
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = kColourId;
        item.hwndItem = button.GetSafeHwnd();
        item.hDC = memory.GetSafeHdc();
        // The same 100 by 40 as the real button and the bitmap, so nothing is clipped or scaled.
        item.rcItem = CRect(0, 0, 100, 40);
        button.DrawItem(&item);
        // Read before the bitmap is deselected, since GetPixel looks at whatever the DC holds at
        // that moment.
        const COLORREF at = memory.GetPixel(10, 10);
        ::SelectObject(memory.GetSafeHdc(), previous);
        ::DeleteObject(bitmap);
        return at;
    }

    ColourClickHost host;
    CMFCColorButton button;
};

}  // namespace

TEST_F(ColourButtons, AutomaticAndChosenColours) {
    // A COLORREF is laid out as 0x00bbggrr, so 0x501E00 is RGB(0, 30, 80).
    button.EnableAutomaticButton(L"Standard", 0x501E00);
    // After this GetColor still answers -1, while the field is painted in the automatic colour.
    button.SetColor(static_cast<COLORREF>(-1));
    EXPECT_EQ(static_cast<COLORREF>(-1), button.GetColor());
    EXPECT_EQ(0x501E00u, button.GetAutomaticColor());
    EXPECT_EQ(0x501E00u, Centre());
    button.SetColor(RGB(0, 200, 10));
    EXPECT_EQ(RGB(0, 200, 10), button.GetColor());
    EXPECT_EQ(RGB(0, 200, 10), Centre());
}

TEST_F(ColourButtons, ClickChoosesThroughTheColourDialogAndTellsTheParent) {
    button.EnableAutomaticButton(L"Standard", 0x646464);
    button.SetColor(static_cast<COLORREF>(-1));
    // Without a display the colour dialog answers OK with the colour it was opened with.
    button.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(1, host.clicks);
    // The dialog was opened with the automatic 0x646464 and its OK stored that value, so GetColor
    // no longer answers -1.
    EXPECT_EQ(0x646464u, button.GetColor()) << "the automatic colour became a chosen one";
}

TEST_F(ColourButtons, PaletteColoursAreKeptInOrder) {
    // LOGPALETTE already contains one PALETTEENTRY, so three colours need room for only two more.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + 2 * sizeof(PALETTEENTRY));
    auto* log = reinterpret_cast<LOGPALETTE*>(storage.data());
    // The version number Windows expects in every LOGPALETTE.
    log->palVersion = 0x300;
    log->palNumEntries = 3;
    const COLORREF colours[] = {RGB(1, 2, 3), RGB(200, 0, 0), RGB(0, 0, 250)};
    for (int i = 0; i < 3; ++i)
        log->palPalEntry[i] = PALETTEENTRY{GetRValue(colours[i]), GetGValue(colours[i]), GetBValue(colours[i]), 0};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(log));
    button.SetPalette(&palette);
    button.SetColumnsNumber(8);
    button.EnableOtherButton(L"Other colors...");
    // An assertion, because the next line indexes the list. Asking for 8 columns does not pad the
    // three colours.
    ASSERT_EQ(3u, button.PaletteColors().size());
    EXPECT_EQ(colours[1], button.PaletteColors()[1]);
    EXPECT_EQ(8, button.GetColumnsNumber());
    EXPECT_EQ(CString(L"Other colors..."), button.OtherLabel());
    // A null palette empties the list instead of keeping the last colours.
    button.SetPalette(nullptr);
    EXPECT_TRUE(button.PaletteColors().empty());
}
