// The 3D module's render window on Qt's offscreen platform (no OpenGL context there): a drag
// captures the mouse and hides the cursor, and a window that goes during a drag gives both back.

#include "spectrogram-3d/ui/OglContainer.h"
#include "spectrogram-3d/ui/OglWindow.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"

#include "platform/ui/Icons.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

class WindowPage : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

class OglDrag : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(0, 0, 600, 400), nullptr, 0));
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.window = &host;
        page.Create(L"L1", nullptr);
        module = dynamic_cast<COglContainer*>(page.CreateSubModule(L"COglContainer", L"D", L"D", 12));
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override {
        page.PreDestroy();
        page.window = nullptr;
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    // The cursor's display count now (shown at 0 and above).
    static int CursorCount() {
        ::ShowCursor(TRUE);
        return ::ShowCursor(FALSE);
    }
    CWnd host;
    CResourceSea sea;
    WindowPage page;
    COglContainer* module = nullptr;
};

TEST_F(OglDrag, ADragCapturesAndAWindowThatGoesGivesCaptureAndCursorBack) {
    COglWindow* window = module->Window();
    ASSERT_NE(window->GetSafeHwnd(), nullptr) << "made at PostCreate with a page window";
    EXPECT_EQ(window->GetDlgCtrlID(), module->InstanceNumber());
    int const shown = CursorCount();
    window->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(module->Dragging());
    EXPECT_EQ(::GetCapture(), window->GetSafeHwnd());
    EXPECT_EQ(CursorCount(), shown - 1);
    window->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(CursorCount(), shown);
    // A new drag, and the window goes before the button is released.
    window->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));
    ASSERT_TRUE(module->Dragging());
    window->DestroyWindow();
    EXPECT_FALSE(module->Dragging());
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(CursorCount(), shown);
    // Control without shift starts moving the module instead of a drag.
    module->InitialUpdate();
    ASSERT_NE(module->Window()->GetSafeHwnd(), nullptr) << "made again";
    module->Window()->SendMessage(WM_LBUTTONDOWN, MK_CONTROL, MAKELPARAM(10, 10));
    EXPECT_FALSE(module->Dragging());
}

}  // namespace
