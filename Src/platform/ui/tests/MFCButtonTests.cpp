/*
 * Drives image buttons and menu buttons as real windows under the test platform and checks them
 * from the outside. Pictures are judged by rendering the host window to a PNG and reading single
 * pixels, clicks by counting the BN_CLICKED commands that reach the parent. Since painting and
 * notifications may still be queued, a test pumps pending messages between an action and its
 * check. The menu tests build a second host, so their counts stay apart from the fixture's own
 * button.
 */
#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/Icons.h"
#include "platform/ui/MFCButton.h"
#include "platform/ui/MFCMenuButton.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <filesystem>

namespace {

constexpr UINT kButtonId = 3001;

// Counts BN_CLICKED from kButtonId alone. Any other command goes on to CWnd, so a second child
// with another id, such as 3002 below, leaves the count as it is.
class ClickHost : public CWnd {
public:
    int clicks = 0;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        if (LOWORD(wParam) == kButtonId && HIWORD(wParam) == BN_CLICKED) {
            ++clicks;
            return TRUE;
        }
        return CWnd::OnCommand(wParam, lParam);
    }
};

// Makes a 32 by 32 bitmap at 32 bits per pixel filled with one colour. The caller receives the
// handle, and the memory DC is gone when the function returns.
HBITMAP Square(COLORREF colour) {
    CDC memory;
    memory.CreateCompatibleDC(nullptr);
    HBITMAP bitmap = ::CreateBitmap(32, 32, 1, 32, nullptr);
    // The old bitmap is put back before returning, because a bitmap still selected into a DC
    // cannot be selected into another one or deleted.
    HGDIOBJ previous = ::SelectObject(memory.GetSafeHdc(), bitmap);
    memory.FillSolidRect(0, 0, 32, 32, colour);
    ::SelectObject(memory.GetSafeHdc(), previous);
    return bitmap;
}

HBITMAP RedSquare() { return Square(RGB(230, 0, 0)); }

class ImageButtons : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 320, 240, nullptr, nullptr));
        // The button covers (20, 20) to (220, 120) of the host's client area, so its centre is
        // (120, 70). The sample points in the tests are worked out from this rectangle.
        ASSERT_TRUE(button.Create(L"Caption", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 220, 120), &host,
                                  kButtonId));
        button.SetImage(RedSquare());
    }
    void TearDown() override {
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // Takes a point in the host's client coordinates and returns its colour in a fresh rendering.
    // When rendering fails the colour is an invalid QColor, which equals none of the expected
    // ones.
    QColor At(const char* name, int x, int y) {
        platform::ui::PumpPending();
        platform::testing::TempFolder temp;
        const std::filesystem::path file = temp / name;
        if (!platform::ui::RenderToPng(host, file.wstring().c_str()))
            return QColor();
        QImage picture(QString::fromStdString(file.string()));
        CPoint origin(0, 0);
        host.ClientToScreen(&origin);
        CRect window;
        host.GetWindowRect(&window);
        // The picture starts at the window's corner, not the client area's, so the frame and title
        // bar are added. With the window at (10, 10) and the client origin at (14, 40) on screen,
        // client point (120, 70) is pixel (124, 100).
        return picture.pixelColor(origin.x - window.left + x, origin.y - window.top + y);
    }
    ClickHost host;
    CMFCButton button;
};

}  // namespace

TEST_F(ImageButtons, ImageStandsAboveOrLeftOfTheCaption) {
    const QColor red(230, 0, 0);
    button.m_bTopImage = TRUE;
    button.Invalidate();
    // Above: the image's centre column near the top edge.
    EXPECT_EQ(At("mfc-button-top.png", 120, 40), red);
    // This point lies inside the image only in the left layout. Centred on column 120, the 32
    // pixel image spans about 104 to 136, far from column 40.
    EXPECT_NE(At("mfc-button-top2.png", 40, 70), red);
    button.m_bTopImage = FALSE;
    button.Invalidate();
    // Left: the image's middle row near the left edge.
    EXPECT_EQ(At("mfc-button-left.png", 40, 70), red);
    // Ten pixels below the button's top edge, where the image stood a moment ago. Centred on row
    // 70 it now begins near row 54.
    EXPECT_NE(At("mfc-button-left2.png", 120, 30), red);
    // Without a caption the image is centred.
    button.SetWindowText(L"");
    EXPECT_EQ(At("mfc-button-centre.png", 120, 70), red);
}

// The check style governs only what a click does to the state. SetCheck works without it, and the
// parent is told of the click in both modes.
TEST_F(ImageButtons, CheckStyleTogglesOnlyWhenAsked) {
    button.EnableCheckStyle(FALSE);
    button.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(host.clicks, 1);
    button.SetCheck(BST_CHECKED);
    EXPECT_EQ(button.GetCheck(), BST_CHECKED);
    button.EnableCheckStyle(TRUE);
    // Starts from checked, so the expected BST_UNCHECKED shows that a click flips the state
    // instead of merely setting it.
    button.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(button.GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(host.clicks, 2) << "the parent still hears the click";
}

TEST_F(ImageButtons, ATakenOverPushLikeCheckBoxKeepsItsStateAndShowsTheCheckedImage) {
    constexpr UINT kCheckId = 3002;
    CButton native;
    ASSERT_TRUE(native.Create(L"", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | BS_PUSHLIKE, CRect(20, 130, 120, 200),
                              &host, kCheckId));
    native.SetCheck(BST_CHECKED);
    // Detach leaves the window alive but unties it from the CButton, so that a second object can
    // take the handle over. One handle must not be attached to two CWnd objects.
    const HWND window = native.Detach();
    CMFCButton taken;
    ASSERT_TRUE(taken.SubclassWindow(window));
    // The type bits now read BS_OWNERDRAW in place of BS_AUTOCHECKBOX, so the check state can no
    // longer be left to the native check box type. It is asked for by method and by message, and
    // both must agree.
    EXPECT_EQ(taken.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    EXPECT_EQ(taken.GetCheck(), BST_CHECKED) << "the check box's state is kept";
    EXPECT_EQ(::SendMessageW(window, BM_GETCHECK, 0, 0), BST_CHECKED);
    taken.SetImage(Square(RGB(0, 0, 230)));
    taken.SetCheckedImage(RedSquare());
    // (70, 165) is the centre of the check box's rectangle, (20, 130) to (120, 200). Red is the
    // checked image, blue the normal one.
    EXPECT_EQ(At("taken-checked.png", 70, 165), QColor(230, 0, 0));
    taken.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(::SendMessageW(window, BM_GETCHECK, 0, 0), BST_UNCHECKED)
        << "it toggles on a click, as the check box did";
    EXPECT_EQ(At("taken-unchecked.png", 70, 165), QColor(0, 0, 230));
    ::SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
    // The state was set by a bare message to the window, as foreign code would do it, and the
    // object has to report it too.
    EXPECT_EQ(taken.GetCheck(), BST_CHECKED);
    // The object leaves scope before TearDown destroys the host, so its window is ended here while
    // the object still exists.
    taken.DestroyWindow();
}

// Icons: a check-style button shows its checked icon while checked, its normal one otherwise.
TEST_F(ImageButtons, ACheckedIconShowsWhileChecked) {
    // CreateIconIndirect copies both bitmaps, which is why they can be deleted as soon as the icon
    // is made.
    auto icon = [](COLORREF colour) {
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmColor = Square(colour);
        info.hbmMask = ::CreateBitmap(32, 32, 1, 1, nullptr);
        HICON made = ::CreateIconIndirect(&info);
        ::DeleteObject(info.hbmColor);
        ::DeleteObject(info.hbmMask);
        return made;
    };
    // Removes the red square from SetUp. The cast picks the bitmap overload, since a bare nullptr
    // would fit the icon one as well.
    button.SetImage(static_cast<HBITMAP>(nullptr));
    button.SetWindowText(L"");
    button.SetImage(icon(RGB(0, 0, 230)));
    button.SetCheckedImage(icon(RGB(0, 160, 0)));
    ASSERT_NE(button.GetCheckedImageIcon(), nullptr);
    button.EnableCheckStyle(TRUE);
    EXPECT_EQ(At("icon-unchecked.png", 120, 70), QColor(0, 0, 230));
    button.SetCheck(BST_CHECKED);
    EXPECT_EQ(At("icon-checked.png", 120, 70), QColor(0, 160, 0));
}

// A button with its own command: a click on its face is that command, one on its arrow opens the menu.
TEST_F(ImageButtons, AMenuButtonWithADefaultClickTellsFaceFromArrow) {
    // The fixture's button has the same id, so a host of its own makes sure that only the menu
    // button's clicks are counted.
    ClickHost menuHost;
    ASSERT_TRUE(menuHost.CreateEx(0, nullptr, L"menu host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 240, nullptr,
                                  nullptr));
    CMFCMenuButton menuButton;
    ASSERT_TRUE(menuButton.Create(L"Last", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 120, 50), &menuHost,
                                  kButtonId));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 711, L"First");
    menu.AppendMenu(MF_STRING, 712, L"Second");
    // Only the handle is handed over. The CMenu keeps owning the menu and has to outlive the
    // clicks.
    menuButton.m_hMenu = menu.GetSafeHmenu();
    menuButton.m_bDefaultClick = TRUE;
    bool menuShown = false;
    // A probe for a menu that should not appear. It fires after 50 ms, inside the 150 ms loop
    // below, and would choose 712 and set menuShown if a popup were open. It captures a local by
    // reference, so it must fire before the test ends.
    QTimer::singleShot(50, [&] { menuShown = platform::ui::ChooseFromOpenPopupMenu(712); });
    // The button is 100 by 30, so (30, 15) is on its face, while (95, 15) further down is five
    // pixels from the right edge, on the arrow.
    platform::ui::SendClick(menuButton.m_hWnd, 30, 15);
    platform::ui::RunMessageLoop(150);
    EXPECT_FALSE(menuShown) << "the face shows no menu";
    // A result of 0 is how the parent tells a plain click from a choice in the menu.
    EXPECT_EQ(menuButton.m_nMenuResult, 0);
    EXPECT_EQ(menuHost.clicks, 1) << "the parent hears the plain click";

    // Registered before the click, so that the chooser is in place when the menu opens.
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(712)); });
    platform::ui::SendClick(menuButton.m_hWnd, 95, 15);
    platform::ui::PumpPending();
    EXPECT_EQ(menuButton.m_nMenuResult, 712);
    EXPECT_EQ(menuHost.clicks, 2);

    // Without the default click the face opens the menu too.
    menuButton.m_bDefaultClick = FALSE;
    // Picks 711 this time, so a result left over from the previous choice of 712 cannot pass.
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(711)); });
    platform::ui::SendClick(menuButton.m_hWnd, 30, 15);
    platform::ui::PumpPending();
    EXPECT_EQ(menuButton.m_nMenuResult, 711);
    EXPECT_EQ(menuHost.clicks, 3);
    // Both windows are locals unknown to TearDown. The child goes first, then its parent.
    menuButton.DestroyWindow();
    menuHost.DestroyWindow();
}

// Leaves m_bDefaultClick at its initial value and uses Click, which has no position on face or
// arrow. The menu must open, and its choice must be in m_nMenuResult with one click counted at the
// parent.
TEST_F(ImageButtons, AMenuButtonReportsTheChosenCommandToItsParent) {
    ClickHost menuHost;
    ASSERT_TRUE(menuHost.CreateEx(0, nullptr, L"menu host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 320, 240, nullptr,
                                  nullptr));
    CMFCMenuButton menuButton;
    ASSERT_TRUE(
        menuButton.Create(L"Add", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(20, 20, 120, 50), &menuHost, kButtonId));
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 701, L"First");
    menu.AppendMenu(MF_STRING, 702, L"Second");
    menuButton.m_hMenu = menu.GetSafeHmenu();
    platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(702)); });
    menuButton.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(menuButton.m_nMenuResult, 702);
    EXPECT_EQ(menuHost.clicks, 1) << "the parent hears of the choice";
    // Without a menu a click chooses nothing and the parent hears nothing.
    menuButton.m_hMenu = nullptr;
    menuButton.Click();
    platform::ui::PumpPending();
    EXPECT_EQ(menuButton.m_nMenuResult, 0);
    EXPECT_EQ(menuHost.clicks, 1);
    menuButton.DestroyWindow();
    menuHost.DestroyWindow();
}
