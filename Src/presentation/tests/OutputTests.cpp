// The viewer's output: what each style asks of the frame, and reports from four threads reaching
// the main thread whole and in each thread's order while it drains.
#include "presentation/engine/RevoraraduzoOutput.h"

#include "platform/core/MessageBox.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

namespace {

// The low six bits hold a level and the bits 0x40 and 0x80 set the first and second flag
// independently. For 0x83 that gives the second flag plus level 3, which sets the third flag and
// the information icon; 4, 5 and 0x3F give the error icon.
TEST(RevoraraduzoOutput, ActionOfTheStyle) {
    struct Case {
        int style;
        RevoraraduzoOutputAction action;
    } const cases[] = {
        {0, {false, false, false, 0}},
        {1, {false, false, true, 0}},
        {2, {false, false, true, 0}},
        {3, {false, false, true, MB_ICONINFORMATION}},
        {4, {false, false, true, MB_ICONERROR}},
        {5, {false, false, true, MB_ICONERROR}},
        {0x40, {true, false, false, 0}},
        {0x41, {true, false, true, 0}},
        {0x80, {false, true, false, 0}},
        {0x83, {false, true, true, MB_ICONINFORMATION}},
        {0xC0, {true, true, false, 0}},
        {0x3F, {false, false, true, MB_ICONERROR}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(RevoraraduzoOutputActionOf(c.style), c.action);
    }
}

TEST(RevoraraduzoOutput, TextsFromFourThreadsWhileTheMainThreadDrains) {
    CRevoraraduzoOutput output(nullptr, 0);
    output.Install();
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    std::atomic<int> running{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t, &running] {
            for (int i = 0; i < kEach; ++i) {
                CString text;
                text.Format(L"%d:%d", t, i);
                PrWin::Output(text, PrWin::CatInternal, PrWin::StyleLine);
            }
            // Counted down only after the thread's last text, so once running is 0 all texts have
            // been handed over.
            --running;
        });
    std::map<int, int> next;
    int received = 0;
    auto receive = [&](PrWin::Category category, PrWin::Style style, CString const& text) {
        EXPECT_EQ(category, PrWin::CatInternal);
        EXPECT_EQ(style, PrWin::StyleLine);
        int thread = -1, index = -1;
        ASSERT_EQ(swscanf(text.GetString(), L"%d:%d", &thread, &index), 2);
        // The counters start at 0 in the map and are kept per thread; the order between threads is
        // free.
        EXPECT_EQ(index, next[thread]++);
        ++received;
    };
    while (running > 0)
        output.Drain(receive);
    for (std::thread& thread : threads)
        thread.join();
    // Picks up texts that arrived after the last drain in the loop, when running fell to 0 before
    // the next check.
    output.Drain(receive);
    output.Uninstall();
    // Four threads with 500 texts each make 2000, so a lost text shows up here.
    EXPECT_EQ(received, kThreads * kEach);
    // Uninstalled: nothing reaches the queue.
    PrWin::Output(L"later", PrWin::CatInternal, PrWin::StyleLine);
    // With an empty queue no receiver is called, so none is passed.
    EXPECT_EQ(output.Drain(nullptr), 0);
}

}  // namespace
