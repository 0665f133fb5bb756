/*
 * Puts functions, packets, delayed functions and regular callbacks into the message service
 * through its static interface, often from a worker thread, and checks when, where and in what
 * order they run. Scheduled work runs only while the test's own thread pumps messages, so the pump
 * helpers play the part of the main thread's loop. The lifetime of the instance each test creates
 * switches the static service on and off, so an instance left alive would change the tests after
 * it. Results go into plain locals captured by reference, which must outlive the pumping.
 */
#include "Runcible/CentralMessageService.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using namespace platform::testing;

// Needs a process with no live instance. The pump at the end shows that refused functions were not
// kept for later either.
TEST(CentralMessageService, WithoutInstanceNothingIsAccepted) {
    EXPECT_FALSE(CCentralMessageService::Available());
    bool ran = false;
    EXPECT_FALSE(CCentralMessageService::ScheduleMessage([&] { ran = true; }));
    EXPECT_FALSE(CCentralMessageService::ScheduleMessage(CSimpleCallbackDataPacket()));
    EXPECT_FALSE(CCentralMessageService::ScheduleDelayedMessage([&] { ran = true; }));
    EXPECT_FALSE(CCentralMessageService::SendMessageW([&] { ran = true; }));
    PumpFor(20ms);
    EXPECT_FALSE(ran);
}

TEST(CentralMessageService, WorkScheduledFromAWorkerRunsOnTheMainThreadPacketsFirst) {
    CCentralMessageService service;
    ASSERT_TRUE(CCentralMessageService::Available());
    std::thread::id const mainThread = std::this_thread::get_id();
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    // Takes no lock: the three calls are expected on the main thread, after the worker has been
    // joined.
    auto record = [&](int what) {
        order.push_back(what);
        threads.push_back(std::this_thread::get_id());
    };

    std::thread worker([&] {
        EXPECT_TRUE(CCentralMessageService::ScheduleMessage([&] { record(1); }));
        EXPECT_TRUE(CCentralMessageService::ScheduleMessage([&] { record(2); }));
        CSimpleCallbackDataPacket packet([&](CSimpleDataPacket const& p) { record(static_cast<int>(p.NumArg())); }, 10,
                                         "data");
        EXPECT_TRUE(CCentralMessageService::ScheduleMessage(packet));
    });
    // Joining before the first pump proves that scheduling does not wait for the work to run, and
    // it puts all three items in the queue before any is taken, which fixes the order checked
    // below.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs outside the main thread's message loop";
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 3; }));
    // The packet was scheduled last but runs first; the two functions keep their own order behind
    // it.
    EXPECT_EQ(order, (std::vector<int>{10, 1, 2}));
    for (std::thread::id id : threads)
        EXPECT_EQ(id, mainThread);
}

TEST(CentralMessageService, FunctionScheduledInsideADrainRunsInTheSameDrain) {
    CCentralMessageService service;
    std::vector<int> order;
    CCentralMessageService::ScheduleMessage([&] {
        order.push_back(1);
        CCentralMessageService::ScheduleMessage([&] { order.push_back(2); });
    });
    // A single pump must be enough. The inner function is queued while the outer one runs, so a
    // drain that worked on a snapshot of the queue would leave only 1 in the list.
    PumpOnce();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

// A callback that waits and pumps messages (the command centre waiting for receipts) gets the
// work scheduled meanwhile, from a worker and behind other queued work too.
TEST(CentralMessageService, CallbackThatPumpsTakesWorkScheduledMeanwhile) {
    CCentralMessageService service;
    std::vector<int> order;
    std::atomic<bool> received{false};
    bool gotItInside = false;
    CCentralMessageService::ScheduleMessage([&] {
        order.push_back(1);
        std::thread worker([&] {
            CCentralMessageService::ScheduleMessage([&] {
                order.push_back(3);
                received = true;
            });
        });
        // Once the worker is joined, the function that records 3 is queued behind the one that
        // records 2, so the nested pump has to get past 2 to reach it.
        worker.join();
        // Runs 2 and then 3 while this callback is still on the stack; 4 follows when the pump
        // returns. The limit turns a service that cannot drain from inside a callback into a
        // failed check instead of a hang.
        gotItInside = PumpUntil([&] { return received.load(); }, 2s);
        order.push_back(4);
    });
    CCentralMessageService::ScheduleMessage([&] { order.push_back(2); });
    ASSERT_TRUE(PumpUntil([&] { return order.size() == 4; }));
    EXPECT_TRUE(gotItInside);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(CentralMessageService, SendMessageRunsOnTheMainThreadAndReturnsAfterward) {
    CCentralMessageService service;
    std::thread::id const mainThread = std::this_thread::get_id();
    std::atomic<bool> returned{false};
    std::thread::id ranOn;
    std::thread worker([&] {
        EXPECT_TRUE(CCentralMessageService::SendMessageW([&] { ranOn = std::this_thread::get_id(); }));
        returned = true;
    });
    // The worker is blocked in its send until this thread runs the function, so pumping must come
    // before the join; the other way round both threads would wait for each other.
    ASSERT_TRUE(PumpUntil([&] { return returned.load(); }));
    worker.join();
    EXPECT_EQ(ranOn, mainThread);

    bool direct = false;
    // No pump stands between this call and the check, so a queued function would be noticed.
    EXPECT_TRUE(CCentralMessageService::SendMessageW([&] { direct = true; }));
    EXPECT_TRUE(direct) << "from the main thread the function runs at once";
}

TEST(CentralMessageService, DelayedFunctionRunsAtATickNotAtOnce) {
    CCentralMessageService service;
    auto const start = Clock::now();
    Clock::time_point ranAt{};
    ASSERT_TRUE(CCentralMessageService::ScheduleDelayedMessage([&] { ranAt = Clock::now(); }));
    PumpFor(30ms);
    EXPECT_EQ(ranAt, Clock::time_point{}) << "the first tick comes 100 ms after start-up";
    ASSERT_TRUE(PumpUntil([&] { return ranAt != Clock::time_point{}; }));
    // The start time is taken after the service was built, so slightly less than 100 ms may remain
    // until the first tick; hence the margin of 10 ms.
    EXPECT_GE(ranAt - start, 90ms);

    Clock::time_point const second = Clock::now();
    ranAt = {};
    CCentralMessageService::ScheduleDelayedMessage([&] { ranAt = Clock::now(); });
    EXPECT_EQ(ranAt, Clock::time_point{}) << "also later, only a tick runs it";
    ASSERT_TRUE(PumpUntil([&] { return ranAt != Clock::time_point{}; }));
    EXPECT_GE(ranAt, second);
}

TEST(CentralMessageService, RegularCallbackOfHundredMillisecondsFiresOnEveryFourthTick) {
    CCentralMessageService service;
    int ticks = 0;
    std::vector<int> firedAt;
    int once = 0;
    // Registered first so that the tick is already counted when the 100 ms callback reads the
    // counter. With 100 / 25 = 4 it records 4, 8 and 12; waiting for 13 ticks leaves room before a
    // fourth entry at 16.
    CCentralMessageService::RegisterRegularCallback([&] { ++ticks; }, 25, true);
    CCentralMessageService::RegisterRegularCallback([&] { firedAt.push_back(ticks); }, 100, true);
    unsigned int const onceId = CCentralMessageService::RegisterRegularCallback([&] { ++once; }, 50, false);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 13; }));
    EXPECT_EQ(firedAt, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(once, 1) << "without repeat the callback fires once";

    // A callback that has fired without repeat keeps its entry and id, so it can still be updated;
    // an unknown id such as 999 gives false.
    EXPECT_TRUE(CCentralMessageService::UpdateRegularCallback(onceId, 25, false));
    int const before = ticks;
    ASSERT_TRUE(PumpUntil([&] { return ticks >= before + 3; }));
    EXPECT_EQ(once, 2) << "an update rearms it";
    EXPECT_FALSE(CCentralMessageService::UpdateRegularCallback(999, 25, true));
}

// A new id is the largest one present plus one. Removing 3 leaves 2 as the largest, so 3 is handed
// out again; removing 1 leaves a gap that is not filled, so 4 follows. An id kept after its
// removal may therefore name another callback.
TEST(CentralMessageService, CallbackIdsFollowTheLargestInTheList) {
    CCentralMessageService service;
    auto const nothing = [] {};
    EXPECT_EQ(CCentralMessageService::RegisterRegularCallback(nothing, 0, false), 1u);
    EXPECT_EQ(CCentralMessageService::RegisterRegularCallback(nothing, 0, false), 2u);
    EXPECT_EQ(CCentralMessageService::RegisterRegularCallback(nothing, 0, false), 3u);
    EXPECT_TRUE(CCentralMessageService::UnRegisterRegularCallback(3));
    EXPECT_EQ(CCentralMessageService::RegisterRegularCallback(nothing, 0, false), 3u);
    EXPECT_TRUE(CCentralMessageService::UnRegisterRegularCallback(1));
    EXPECT_EQ(CCentralMessageService::RegisterRegularCallback(nothing, 0, false), 4u);
    EXPECT_FALSE(CCentralMessageService::UnRegisterRegularCallback(1));
}

TEST(CentralMessageService, CallbackRemovingItselfAndItsSuccessorLetsTheTickGoOn) {
    CCentralMessageService service;
    std::vector<int> calls;
    // Both ids are captured by reference because they are assigned only after the lambda exists;
    // no tick runs before the pump, so both are set by then.
    unsigned int first = 0, second = 0;
    first = CCentralMessageService::RegisterRegularCallback(
        [&] {
            calls.push_back(1);
            CCentralMessageService::UnRegisterRegularCallback(first);
            CCentralMessageService::UnRegisterRegularCallback(second);
        },
        25, true);
    second = CCentralMessageService::RegisterRegularCallback([&] { calls.push_back(2); }, 25, true);
    CCentralMessageService::RegisterRegularCallback([&] { calls.push_back(3); }, 25, true);
    ASSERT_TRUE(PumpUntil([&] { return calls.size() >= 3; }));
    // One pump may take more than one tick; after the first call only the third callback runs.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.front(), 1);
    // With three calls the list is 1, 3, 3: everything after the first entry is a 3, which also
    // proves that 2 never ran.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), 3), static_cast<std::ptrdiff_t>(calls.size() - 1));
}

TEST(CentralMessageService, StopServiceReleasesWaitingSchedulers) {
    auto* service = new CCentralMessageService;
    std::atomic<int> accepted{0};
    std::atomic<bool> lastResult{true};
    std::thread worker([&] {
        // 1,000 fit the pipe; the next one waits for room.
        for (int i = 0; i < 1001; ++i) {
            bool const ok = CCentralMessageService::ScheduleMessage([] {});
            if (!ok) {
                lastResult = false;
                return;
            }
            ++accepted;
        }
    });
    EXPECT_TRUE(Eventually([&] { return accepted >= 1000; }));
    // Gives the worker time to block in its 1,001st call. Nothing pumps here, so no room appears
    // and only the stop can release it.
    std::this_thread::sleep_for(30ms);
    CCentralMessageService::StopService();
    worker.join();
    EXPECT_FALSE(lastResult);
    EXPECT_EQ(accepted, 1000);
    // The service is off although its instance is still alive; deleting that instance comes
    // afterwards.
    EXPECT_FALSE(CCentralMessageService::Available());
    EXPECT_FALSE(CCentralMessageService::ScheduleMessage([] {}));
    delete service;

    // A new first instance starts the service afresh.
    CCentralMessageService again;
    bool ran = false;
    EXPECT_TRUE(CCentralMessageService::ScheduleMessage([&] { ran = true; }));
    EXPECT_TRUE(PumpUntil([&] { return ran; }));
}

TEST(CentralMessageService, ResetDiscardsQueuedWork) {
    CCentralMessageService service;
    bool ran = false;
    CCentralMessageService::ScheduleMessage([&] { ran = true; });
    CCentralMessageService::ScheduleDelayedMessage([&] { ran = true; });
    CCentralMessageService::Reset();
    // Long enough to pass the first tick at 100 ms, where a delayed function that survived the
    // reset would run.
    PumpFor(150ms);
    EXPECT_FALSE(ran);
}

TEST(CentralMessageService, InstancesKeepTheServiceUntilTheLastGoes) {
    auto* first = new CCentralMessageService;
    // A copy counts as an instance of its own, so deleting the original does not end the service.
    auto* second = new CCentralMessageService(*first);
    delete first;
    EXPECT_TRUE(CCentralMessageService::Available());
    delete second;
    EXPECT_FALSE(CCentralMessageService::Available());
}

}  // namespace
