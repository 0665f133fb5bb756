// The colour-map window: creation at a rectangle, the stripe pictures and dotted lines, the
// marker white over dark and black over light pictures, and mouse events handed to the area.

#include "spectrogram-3d/ui/DibWindow.h"

#include "FacettaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/WindowClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A window that records what reaches its area's mouse operations.
class RecordingWindow : public CDibWindow {
public:
    void OnMouseMove(UINT flags, int x, int y) override { moves.push_back({flags, x, y}); }
    struct Event {
        UINT flags;
        int x, y;
    };
    std::vector<Event> moves;
};

class DibWindow : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        previous = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxes.push_back(std::wstring(text.GetString()));
            return IDOK;
        });
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 1200, 1100), nullptr, 0));
    }
    void TearDown() override {
        platform::ui::FailWindowClassRegistrationForTests(false);
        platform::SetMessageBoxHook(previous);
        parent.DestroyWindow();
        platform::ui::PumpPending();
    }

    CWnd parent;
    std::vector<std::wstring> boxes;
    platform::MessageBoxHook previous;
};

TEST_F(DibWindow, ItTakesTheSizeOfItsRectangleWithinTheBuffer) {
    CDibWindow window;
    ASSERT_TRUE(window.Create(&parent, CRect(10, 20, 310, 220), WS_CHILD | WS_VISIBLE, 7));
    CString name;
    window.GetWindowText(name);
    EXPECT_EQ(name, CString(L"DibWindow"));
    EXPECT_EQ(window.GetDlgCtrlID(), 7);
    EXPECT_EQ(window.Width(), 300);
    EXPECT_EQ(window.Height(), 200);
    EXPECT_EQ(window.WindowRect(), CRect(10, 20, 310, 220));
    EXPECT_EQ(window.WindowCursor(), ::LoadCursor(nullptr, IDC_CROSS));

    CDibWindow large;
    ASSERT_TRUE(large.Create(&parent, CRect(0, 0, 1100, 900), WS_CHILD, 8));
    EXPECT_EQ(large.Width(), 1000) << "not grown past the buffer";
    EXPECT_EQ(large.WindowRect(), CRect(0, 0, 1000, 900)) << "its right follows the picture";
    EXPECT_TRUE(boxes.empty());

    // A class that cannot be registered: the message, and the window all the same.
    platform::ui::FailWindowClassRegistrationForTests(true);
    CDibWindow unregistered;
    EXPECT_TRUE(unregistered.Create(&parent, CRect(0, 0, 40, 30), WS_CHILD, 9));
    EXPECT_EQ(boxes, std::vector<std::wstring>{L"Couldn't register window class for DibWindow! (Already registered?)"});
    EXPECT_NE(unregistered.GetSafeHwnd(), nullptr);
}

TEST_F(DibWindow, StripesAndDottedLines) {
    CDibWindow window;
    ASSERT_TRUE(window.Create(&parent, CRect(0, 0, 70, 40), WS_CHILD, 1));
    struct Case {
        int offset, pattern, divisor;
        int column, row;  // row counted from the bottom
        int index;
    };
    Case const cases[] = {
        {5, 0, 2, 3, 9, (70 + 5 - 3) / 2 % 32}, {5, 1, 1, 0, 39, 5},           {5, 1, 1, 0, 0, (5 + 39) % 32},
        {-100, 2, 3, 1, 0, 32 - 33 % 32},       {7, 3, 0, 0, 6, (7 + 6) % 32}, {0, 9, 1, 10, 10, 20 * 32 / 110},
    };
    for (Case const& c : cases) {
        window.FillStripes(c.offset, c.pattern, c.divisor);
        EXPECT_EQ(*window.Pixel(c.column, c.row), c.index) << c.pattern << " at " << c.column << "," << c.row;
        for (int row = 0; row < 40; ++row)
            for (int column = 0; column < 70; ++column)
                ASSERT_LT(*window.Pixel(column, row), 32) << "pattern " << c.pattern << " divisor " << c.divisor;
    }
    window.FillStripes(0, 2, 1);
    window.DottedRow(3, 32, 0);
    EXPECT_EQ(*window.Pixel(1, 3), 32) << "a step of 0 is 1";
    window.DottedColumn(2, 32, 5000);
    EXPECT_EQ(*window.Pixel(2, 0), 32);
    EXPECT_EQ(*window.Pixel(2, 39), 2) << "a step of 5000 is 2048";
    window.DottedRow(40, 32, 1);
    window.DottedColumn(-1, 32, 1);
    EXPECT_EQ(*window.Pixel(5, 39), 5) << "lines outside change nothing";
    window.DottedColumn(4, 32, 10);
    EXPECT_EQ(*window.Pixel(4, 10), 32);
    EXPECT_EQ(*window.Pixel(4, 11), 4);
}

TEST_F(DibWindow, TheMarkerIsWhiteOverDarkAndBlackOverLight) {
    CDibWindow window;
    ASSERT_TRUE(window.Create(&parent, CRect(0, 0, 100, 80), WS_CHILD | WS_VISIBLE, 1));
    window.SetColourTable(CDibArea::Gold);  // colour 0 black, colour 31 (255, 255, 200)
    CDC dc;
    CBitmap surface;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(surface.CreateCompatibleBitmap(&dc, 200, 160));
    CBitmap* old = dc.SelectObject(&surface);
    struct Case {
        int index;
        COLORREF marker;
    };
    for (Case const c : {Case{0, RGB(255, 255, 255)}, Case{31, RGB(0, 0, 0)}}) {
        std::fill_n(window.Row(0), static_cast<size_t>(window.RowLength()) * 80, static_cast<unsigned char>(c.index));
        window.SetCursorPos(50, 40);
        dc.FillSolidRect(0, 0, 200, 160, RGB(9, 9, 9));
        // Twice the client size: the marker scaled by 2, its radius 14 around (100, 80).
        window.DrawMarker(&dc, CRect(0, 0, 200, 160));
        EXPECT_EQ(dc.GetPixel(100, 80 - 14), c.marker) << c.index;
        EXPECT_EQ(dc.GetPixel(100 + 14, 80), c.marker) << c.index;
        EXPECT_EQ(dc.GetPixel(100, 80), RGB(9, 9, 9)) << "the circle is not filled";
        EXPECT_EQ(dc.GetPixel(100 + 5, 80 + 5), c.marker) << "a diagonal stroke";
    }
    dc.SelectObject(old);
}

TEST_F(DibWindow, MouseEventsReachTheAreaAndTheCursorFollowsTheButton) {
    RecordingWindow window;
    ASSERT_TRUE(window.Create(&parent, CRect(0, 0, 100, 80), WS_CHILD | WS_VISIBLE, 1));
    window.SendMessage(WM_MOUSEMOVE, MK_SHIFT, MAKELPARAM(12, 34));
    ASSERT_EQ(window.moves.size(), 1u);
    EXPECT_EQ(window.moves[0].flags, static_cast<UINT>(MK_SHIFT));
    EXPECT_EQ(window.moves[0].x, 12);
    EXPECT_EQ(window.moves[0].y, 34);
    window.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(window.WindowCursor(), ::LoadCursor(nullptr, IDC_SIZEALL));
    window.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(window.WindowCursor(), ::LoadCursor(nullptr, IDC_CROSS));
}

}  // namespace
