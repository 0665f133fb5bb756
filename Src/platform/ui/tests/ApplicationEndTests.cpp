// Windows that a library keeps in a static hook until the program exits: they go while the
// window system still stands (their destructors paint), so the program ends cleanly.

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include "platform/core/HookRegistration.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct WindowKeeper {
    virtual ~WindowKeeper() = default;
    virtual void Open() = 0;
};

WindowKeeper* g_keeper = nullptr;
void RegisterKeeper(WindowKeeper* keeper) { g_keeper = keeper; }
WindowKeeper* GetKeeper() { return g_keeper; }

// A window whose destructor draws into a memory bitmap, as instrument panes do.
class DrawingAtItsEnd : public CWnd {
public:
    ~DrawingAtItsEnd() override {
        CDC memory;
        memory.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(8, 8, 1, 32, nullptr);
        CBitmap* previous = memory.SelectObject(&bitmap);
        memory.FillSolidRect(0, 0, 8, 8, RGB(1, 2, 3));
        memory.SelectObject(previous);
    }
};

struct KeeperUi : WindowKeeper {
    void Open() override {
        window = std::make_unique<DrawingAtItsEnd>();
        window->CreateEx(0, nullptr, L"Kept", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 10, 10, 120, 80, nullptr,
                         nullptr);
    }
    std::unique_ptr<DrawingAtItsEnd> window;
};

// Made at the program's start, as a window library's registration is when it loads.
platform::HookRegistration<KeeperUi, platform::HookFunctions<WindowKeeper, RegisterKeeper, GetKeeper>> g_kept;

// Leaves its window open: the program, run with this test alone (the CTest test
// PlatformUi.KeptWindowAtTheEnd), must still end cleanly.
TEST(KeptWindow, StaysOpenUntilTheProgramEnds) {
    platform::ui::StartForTests();
    GetKeeper()->Open();
    platform::ui::PumpPending();
    ASSERT_NE(g_kept.Hook().window, nullptr);
    EXPECT_TRUE(g_kept.Hook().window->IsWindow());
}

}  // namespace
