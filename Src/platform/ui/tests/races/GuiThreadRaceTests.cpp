// Workers hand code to the GUI thread and read what it wrote once the call returns; posted code
// reads what the worker built before posting. Under ThreadSanitizer a hand-over that the
// detector cannot see (a wait inside Qt) shows as a race on the plain values.

#include "platform/ui/GuiThread.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWorkers = 3;
constexpr int kCalls = 50;

TEST(GuiThreadRace, WorkersReadWhatTheGuiThreadWroteForThem) {
    platform::ui::StartForTests();
    ASSERT_TRUE(platform::ui::IsGuiThread());

    struct Slot {
        std::vector<int> written;  // plain values: only the hand-over orders them
        int onGui = 0;
        int seen = 0;
    };
    std::vector<Slot> slots(kWorkers);
    std::atomic<int> finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w)
        workers.emplace_back([&, w] {
            Slot& slot = slots[w];
            for (int i = 0; i < kCalls; ++i) {
                platform::ui::RunOnGuiThread([&] {
                    slot.written.push_back(w * 1000 + i);
                    slot.onGui += platform::ui::IsGuiThread() ? 1 : 0;
                });
                // The call has run when RunOnGuiThread returns.
                if (slot.written.size() == static_cast<size_t>(i + 1) && slot.written.back() == w * 1000 + i)
                    ++slot.seen;
            }
            ++finished;
        });
    for (int i = 0; i < 20000 && finished < kWorkers; ++i)
        platform::ui::RunMessageLoop(1);
    for (std::thread& worker : workers)
        worker.join();

    for (int w = 0; w < kWorkers; ++w) {
        EXPECT_EQ(slots[w].onGui, kCalls) << "worker " << w;
        EXPECT_EQ(slots[w].seen, kCalls) << "worker " << w;
    }
}

TEST(GuiThreadRace, PostedCodeReadsWhatTheWorkerBuilt) {
    platform::ui::StartForTests();
    std::vector<std::string> received;  // touched on the GUI thread only
    std::atomic<int> posted{0};
    std::thread worker([&] {
        for (int i = 0; i < kCalls; ++i) {
            std::string text(100, static_cast<char>('a' + i % 26));
            platform::ui::PostToGuiThread([&received, text = std::move(text)] { received.push_back(text); });
            ++posted;
        }
    });
    for (int i = 0; i < 20000 && (posted < kCalls || received.size() < static_cast<size_t>(kCalls)); ++i)
        platform::ui::RunMessageLoop(1);
    worker.join();
    platform::ui::PumpPending();

    ASSERT_EQ(received.size(), static_cast<size_t>(kCalls));
    for (int i = 0; i < kCalls; ++i)
        EXPECT_EQ(received[i], std::string(100, static_cast<char>('a' + i % 26))) << i;
}

}  // namespace
