// Wait cursors begin and end on worker threads while the main thread sets, reads and hides the
// cursor. Under ThreadSanitizer an unguarded current cursor is reported.

#include "platform/ui/Icons.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(CursorRace, WaitCursorsOfWorkersWhileTheMainThreadSetsTheCursor) {
    platform::ui::StartForTests();
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
    const HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    ASSERT_TRUE(arrow && wait && cross);
    SetCursor(arrow);

    std::vector<std::thread> workers;
    for (int w = 0; w < 2; ++w)
        workers.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                CWaitCursor waiting;
                waiting.Restore();
            }
        });
    for (int i = 0; i < 200; ++i) {
        SetCursor(cross);
        (void)GetCursor();
        ShowCursor(FALSE);
        ShowCursor(TRUE);
    }
    for (std::thread& worker : workers)
        worker.join();

    // Every wait ended and the display counter is back where it was.
    SetCursor(arrow);
    {
        CWaitCursor waiting;
        EXPECT_EQ(GetCursor(), wait);
    }
    EXPECT_EQ(GetCursor(), arrow);
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(TRUE), 0);
}

}  // namespace
