// The array manager hands a press at a screen point to its layout page's window: a left-button
// press for moving the module, a right-button press for its context menu, in the window's client
// coordinates with the key state as given.

#include "spectrogram-3d/ui/GArrayManager.h"

#include "graphic-modules/LayoutViewContainer.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"

#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A page window that records the button presses it is sent.
class PressRecorder : public CWnd {
public:
    struct Press {
        UINT message;
        WPARAM flags;
        int x, y;
    };
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN)
            presses.push_back(
                {message, wParam, static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<Press> presses;
};

// A layout page whose window is the recorder while one is set.
class RecordingPage : public CLayoutViewContainer {
public:
    CWnd* PageWindow() override { return window; }
    CWnd* window = nullptr;
};

class ManagerPress : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        sea.Create();
        page.TheSea(&sea);
        page.TheProjectSea(&sea);
        page.Create(L"L1", nullptr);
        manager = dynamic_cast<CGArrayManager*>(page.CreateSubModule(L"CGArrayManager", L"M", L"M", 12));
        ASSERT_NE(manager, nullptr);
        ASSERT_TRUE(
            recorder.CreateEx(0, nullptr, L"page", WS_POPUP | WS_VISIBLE, CRect(120, 80, 520, 380), nullptr, 0));
        platform::ui::PumpPending();
    }
    void TearDown() override {
        page.window = nullptr;
        page.PreDestroy();
        recorder.DestroyWindow();
        platform::ui::PumpPending();
    }

    CResourceSea sea;
    RecordingPage page;
    CGArrayManager* manager = nullptr;
    PressRecorder recorder;
};

TEST_F(ManagerPress, APressReachesThePageWindowInItsClientCoordinates) {
    manager->MoveGraphMod(MK_CONTROL, CPoint(200, 150));
    EXPECT_TRUE(recorder.presses.empty()) << "no page window yet";

    page.window = &recorder;
    CPoint origin(0, 0);
    recorder.ClientToScreen(&origin);
    ASSERT_TRUE(origin.x > 0 && origin.y > 0) << "the window stands away from the screen's corner";
    struct Case {
        bool move;
        unsigned flags;
        CPoint screen;
        UINT message;
    };
    Case const cases[] = {
        {true, MK_CONTROL, CPoint(200, 150), WM_LBUTTONDOWN},
        {false, MK_SHIFT | MK_RBUTTON, CPoint(130, 95), WM_RBUTTONDOWN},
        // Left of and above the window: negative client coordinates, each in its 16 bits.
        {true, 0, CPoint(origin.x - 7, origin.y - 3), WM_LBUTTONDOWN},
    };
    for (Case const& c : cases) {
        recorder.presses.clear();
        if (c.move)
            manager->MoveGraphMod(c.flags, c.screen);
        else
            manager->ContextMenu(c.flags, c.screen);
        ASSERT_EQ(recorder.presses.size(), 1u) << c.screen.x;
        PressRecorder::Press const& press = recorder.presses.front();
        EXPECT_EQ(press.message, c.message);
        EXPECT_EQ(press.flags, c.flags);
        EXPECT_EQ(press.x, c.screen.x - origin.x);
        EXPECT_EQ(press.y, c.screen.y - origin.y);
    }

    // A page whose window is gone takes nothing.
    recorder.presses.clear();
    recorder.DestroyWindow();
    manager->ContextMenu(0, CPoint(200, 150));
    EXPECT_TRUE(recorder.presses.empty());
}

}  // namespace
