/*
 * Checks on which thread sent and posted calls run, when they run, and what the sender gets back.
 * The test body runs on the main thread and serves requests only while it pumps with PumpUntil or
 * PumpFor; workers report through atomics that start at -1, which means no answer yet. A worker
 * whose Send needs the main thread is joined only once its answer was seen or Cancel has released
 * it, because a join stops the pumping it waits for. Posted calls need the same pumping, but
 * nobody waits for them.
 */
#include "legacy/MainThreadSynch.h"

#include "Runcible/CentralMessageService.h"
#include "platform/testing/Waiting.h"

#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

// A call on a counter that notes the thread it ran on.
struct HitCounter {
    void Hit() {
        ++hits;
        // Stored after the count is raised, so a changed count alone does not prove that onMain is
        // current. The test reads it after the sender has its answer.
        onMain = CMainThreadSynch::IsMainThread();
    }
    std::atomic<int> hits{0};
    std::atomic<bool> onMain{false};
};

class MainThreadSynch : public ::testing::Test {
protected:
    // The answer is dropped. The question is asked here so that the first one in each test comes
    // from the test's own thread, before a worker can ask.
    MainThreadSynch() { CMainThreadSynch::IsMainThread(); }
    // Constructed before the fixture's constructor body runs and destroyed after the test body's
    // locals, so each synch object of a test lives within its lifetime.
    CCentralMessageService m_service;
};

TEST_F(MainThreadSynch, SendOnTheMainThreadRunsAtOnceWhileNothingPolls) {
    CMainThreadSynch synch;
    HitCounter counter;
    EXPECT_TRUE(synch.Send(VoidDelegate::MakeClient(&counter, &HitCounter::Hit)));
    // Nothing pumps between the send and this check, so a count of 1 means the call ran inside
    // Send.
    EXPECT_EQ(counter.hits, 1);
}

TEST_F(MainThreadSynch, SendFromAWorkerRunsOnTheMainThreadAndWaits) {
    CMainThreadSynch synch;
    HitCounter counter;
    std::atomic<int> result{-1};
    std::thread worker([&] { result = synch.Send(VoidDelegate::MakeClient(&counter, &HitCounter::Hit)) ? 1 : 0; });
    // The pumping lets the worker's call run. Joining first would leave both threads waiting for
    // each other.
    ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
    worker.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(counter.hits, 1);
    EXPECT_TRUE(counter.onMain);
}

TEST_F(MainThreadSynch, AfterCancelSendIsRefusedUntilUnCancel) {
    CMainThreadSynch synch;
    HitCounter counter;
    synch.Cancel();
    EXPECT_FALSE(synch.Send(VoidDelegate::MakeClient(&counter, &HitCounter::Hit)));
    std::atomic<int> result{-1};
    // Joined without pumping, which ends only because a refused Send returns without needing the
    // main thread.
    std::thread([&] { result = synch.Send(VoidDelegate::MakeClient(&counter, &HitCounter::Hit)) ? 1 : 0; }).join();
    EXPECT_EQ(result, 0);
    // Gives a call that was queued in spite of the refusal time to show up in the count.
    PumpFor(60ms);
    EXPECT_EQ(counter.hits, 0);
    synch.UnCancel();
    EXPECT_TRUE(synch.Send(VoidDelegate::MakeClient(&counter, &HitCounter::Hit)));
    EXPECT_EQ(counter.hits, 1);
}

TEST_F(MainThreadSynch, CancelReleasesABlockedSenderAndItsCallNeverRuns) {
    CMainThreadSynch synch;
    HitCounter counter;
    std::atomic<int> result{-1};
    // Nothing pumps, so the sender waits.
    std::thread worker([&] { result = synch.Send(VoidDelegate::MakeClient(&counter, &HitCounter::Hit)) ? 1 : 0; });
    // Time for the worker to get into Send; a result still at -1 then shows that it is waiting.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(result, -1);
    synch.Cancel();
    worker.join();
    EXPECT_EQ(result, 0);
    // Lifted before the pumping, so that a count of 0 comes from the dropped request and not from
    // a state that is still cancelled.
    synch.UnCancel();
    PumpFor(100ms);
    EXPECT_EQ(counter.hits, 0);
    // The stale request runs nothing, and a new send works.
    EXPECT_TRUE(synch.Send(VoidDelegate::MakeClient(&counter, &HitCounter::Hit)));
    result = -1;
    std::thread again([&] { result = synch.Send(VoidDelegate::MakeClient(&counter, &HitCounter::Hit)) ? 1 : 0; });
    EXPECT_TRUE(PumpUntil([&] { return result != -1; }));
    again.join();
    EXPECT_EQ(result, 1);
    // One hit from the main thread's send and one from the second worker; a late run of the
    // released request would make it 3.
    EXPECT_EQ(counter.hits, 2);
}

// Posts note their number; one of them posts once more.
struct Poster {
    void Note(int n) {
        std::lock_guard<std::mutex> lock(mutex);
        order.push_back(n);
        // Posts while the mutex is held. That works because Post queues the call: run at once,
        // Note(4) would lock the same non-recursive mutex again. Note(4) posts nothing, so the
        // chain ends there.
        if (n == 2 && synch)
            synch->Post(VoidDelegate::MakeReducer(ArgDelegate::MakeClient(this, &Poster::Note), 4));
    }
    std::vector<int> Order() {
        std::lock_guard<std::mutex> lock(mutex);
        return order;
    }
    std::mutex mutex;
    std::vector<int> order;
    CMainThreadSynch* synch = nullptr;
};

TEST_F(MainThreadSynch, PostsFromThreeThreadsRunInPostingOrderInOnePass) {
    CMainThreadSynch synch;
    Poster poster;
    poster.synch = &synch;
    // Each thread is joined before the next one starts, which fixes the posting order at 1, 2, 3.
    for (int n = 1; n <= 3; ++n)
        std::thread([&, n] {
            synch.Post(VoidDelegate::MakeReducer(ArgDelegate::MakeClient(&poster, &Poster::Note), n));
        }).join();
    EXPECT_TRUE(poster.Order().empty());
    // One regular callback runs them all, the one posted by a posted call too.
    ASSERT_TRUE(PumpUntil([&] { return !poster.Order().empty(); }));
    // Nothing pumps between the end of the wait and this check, so 4, posted while 2 ran, must
    // have run in the same pass, behind 3.
    EXPECT_EQ(poster.Order(), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(MainThreadSynch, APostFromTheMainThreadWaitsForTheCallbackAndIsACopy) {
    CMainThreadSynch synch;
    HitCounter counter;
    {
        // Destroyed at the end of the block, before any pumping, so the later hit comes from the
        // queue's own copy.
        CVoidDelegate call = VoidDelegate::MakeClient(&counter, &HitCounter::Hit);
        synch.Post(call);
    }
    EXPECT_EQ(counter.hits, 0);
    ASSERT_TRUE(PumpUntil([&] { return counter.hits == 1; }));
}

TEST_F(MainThreadSynch, DestructionDropsQueuedPosts) {
    // Outlives the synch object, so a call that survived the destruction would still have a valid
    // target and be counted.
    HitCounter counter;
    {
        CMainThreadSynch synch;
        synch.Post(VoidDelegate::MakeClient(&counter, &HitCounter::Hit));
        synch.Post(VoidDelegate::MakeClient(&counter, &HitCounter::Hit));
    }
    PumpFor(80ms);
    EXPECT_EQ(counter.hits, 0);
}

// A sent call that cancels its own synchronisation.
struct SelfCanceller {
    void Run() {
        ++runs;
        // Runs on behalf of a sender that is still waiting, so the cancel arrives in the middle of
        // its request. There is no null check: synch must be set before the call is sent.
        synch->Cancel();
    }
    CMainThreadSynch* synch = nullptr;
    std::atomic<int> runs{0};
};

TEST_F(MainThreadSynch, ASentCallThatCancelsWarnsOnceAndTheSenderGetsFalse) {
    seatest::ReportRecorder reports;
    CMainThreadSynch synch;
    SelfCanceller canceller;
    canceller.synch = &synch;
    std::atomic<int> result{-1};
    std::thread worker([&] { result = synch.Send(VoidDelegate::MakeClient(&canceller, &SelfCanceller::Run)) ? 1 : 0; });
    ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
    worker.join();
    // The sender gets false although the call ran once, so false alone does not prove that a call
    // never ran.
    EXPECT_EQ(result, 0);
    EXPECT_EQ(canceller.runs, 1);
    // Pumps on before counting the warnings, so that a second one would be seen.
    PumpFor(60ms);
    const auto warnings = reports.Containing(L"Ganz gefährlicher Fehler");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0].category, PrWin::CatDebugging);
    EXPECT_EQ(warnings[0].style, PrWin::StyleWarning);
}

// Answers with the sum of what it was given.
class Adder : public CSelfSynch {
public:
    std::atomic<bool> onMain{false};

protected:
    // Gives each argument its own decimal place: data 7, length 5, text x and extra 3 make 7000 +
    // 500 + 10 + 3 = 7513. A swapped or lost argument changes a digit that can be told apart.
    long ReceiveDataInApp(void const* data, unsigned long length, wchar_t const* text, void const* extra) override {
        onMain = CMainThreadSynch::IsMainThread();
        return *static_cast<long const*>(data) * 1000 + static_cast<long>(length) * 100 + (text[0] == L'x' ? 10 : 0) +
               *static_cast<long const*>(extra);
    }
};

TEST_F(MainThreadSynch, SendDataToAppSwapsDataAndLengthAndAnswersTheResult) {
    Adder adder;
    const long data = 7, extra = 3;
    std::atomic<long> result{-1};
    std::thread worker([&] { result = adder.SendDataToApp(5, &data, L"x", &extra); });
    ASSERT_TRUE(PumpUntil([&] { return result != -1; }));
    worker.join();
    EXPECT_EQ(result, 7513);
    EXPECT_TRUE(adder.onMain);
    // Length 2 and a text other than x give 7000 + 200 + 0 + 3.
    EXPECT_EQ(adder.SendDataToApp(2, &data, L"y", &extra), 7203) << "on the main thread at once";
    adder.OnShutdown();
    // After OnShutdown the answer is a fixed 1 on either thread; had ReceiveDataInApp run, these
    // arguments would have given 7513.
    EXPECT_EQ(adder.SendDataToApp(5, &data, L"x", &extra), 1);
    std::thread([&] { result = adder.SendDataToApp(5, &data, L"x", &extra); }).join();
    EXPECT_EQ(result, 1);
    adder.CancelShutdown();
    EXPECT_EQ(adder.SendDataToApp(1, &data, L"x", &extra), 7113);
}

// Senders and posters on four threads while the main thread serves, cancels and uncancels.
TEST_F(MainThreadSynch, SendersAndPostersOnFourThreadsWithCancelsInBetween) {
    CMainThreadSynch synch;
    HitCounter sent, posted;
    std::atomic<int> finished{0}, succeeded{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 20; ++i) {
                if (synch.Send(VoidDelegate::MakeClient(&sent, &HitCounter::Hit)))
                    ++succeeded;
                synch.Post(VoidDelegate::MakeClient(&posted, &HitCounter::Hit));
            }
            ++finished;
        });
    int round = 0;
    ASSERT_TRUE(PumpUntil([&] {
        // Each seventh check cancels and uncancels in one go on the main thread, so sends waiting
        // at that moment can fail while later ones work again.
        if (++round % 7 == 0) {
            synch.Cancel();
            synch.UnCancel();
        }
        return finished == 4;
    }));
    for (std::thread& worker : workers)
        worker.join();
    // The last posts may still be queued when the workers are done, so pumping goes on. All 4 * 20
    // = 80 must arrive: a cancel costs sends but no posts.
    ASSERT_TRUE(PumpUntil([&] { return posted.hits == 80; }));
    EXPECT_EQ(sent.hits, succeeded) << "a send that returned false never ran";
}

}  // namespace
