#include "Runcible/ThreadController.h"

#include "platform/core/Thread.h"
#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// A worker whose body the test supplies; exposes the protected controls.
class Worker : public CThreadController {
public:
    explicit Worker(std::function<UINT(Worker&)> body) : m_body(std::move(body)) {}
    ~Worker() override {
        if (stopOnDestroy)
            Terminate();
    }

    using CThreadController::Launch;
    using CThreadController::m_inputEvent;
    using CThreadController::m_stopTimeout;
    using CThreadController::Resume;
    using CThreadController::Suspend;
    using CThreadController::Terminate;
    using CThreadController::ThreadHandle;
    using CThreadController::WaitForInputData;

    DWORD ExitCode() {
        DWORD code = 12345;
        GetExitCodeThread(ThreadHandle(), &code);
        return code;
    }

    // Waits on the exit event like a real body, counting its runs.
    static UINT WaitForExit(Worker& self) {
        ++self.runs;
        WaitForSingleObject(self.PleaseExitEvent().m_hObject, INFINITE);
        return 7;
    }

    bool stopOnDestroy = true;
    std::atomic<int> runs{0};
    std::atomic<bool> started{false};
    std::string kernelName;

protected:
    UINT Thread() override { return m_body(*this); }

private:
    std::function<UINT(Worker&)> m_body;
};

bool IsListed(const CString& name) {
    for (const auto& [id, entry] : CThreadControllerRegistry::Object().Threads())
        if (entry.second == name)
            return true;
    return false;
}

using platform::testing::Eventually;

TEST(ThreadController, WorkerRunsUnderItsNameAndIsListedWhileItRuns) {
    Worker worker([](Worker& self) {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        self.kernelName = name;
        return Worker::WaitForExit(self);
    });
    ASSERT_TRUE(worker.Launch(L"Acquisition"));
    ASSERT_TRUE(Eventually([&] { return worker.runs == 1; }));
    EXPECT_TRUE(IsListed(L"Acquisition"));
    EXPECT_EQ(worker.kernelName, "Acquisition");
    EXPECT_FALSE(worker.ThreadHasTerminated());

    EXPECT_TRUE(worker.Terminate());
    EXPECT_TRUE(worker.ThreadHasTerminated());
    EXPECT_FALSE(IsListed(L"Acquisition"));
    EXPECT_EQ(worker.ThreadHandle(), nullptr);
}

TEST(ThreadController, SecondLaunchWhileRunningStartsNoSecondThread) {
    Worker worker(&Worker::WaitForExit);
    worker.Launch(L"Twice");
    ASSERT_TRUE(Eventually([&] { return worker.runs == 1; }));
    EXPECT_TRUE(worker.Launch(L"Twice"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(worker.runs, 1);
    EXPECT_TRUE(worker.Terminate());
}

TEST(ThreadController, EndedWorkerCanBeLaunchedAgainAndKeepsItsExitCode) {
    Worker worker([](Worker& self) -> UINT { return static_cast<UINT>(++self.runs) + 40; });
    worker.Launch(L"Again");
    ASSERT_TRUE(worker.WaitForThreadToExit(2000));
    EXPECT_EQ(worker.ExitCode(), 41u);
    EXPECT_FALSE(IsListed(L"Again"));

    worker.Launch(L"Again");
    ASSERT_TRUE(worker.WaitForThreadToExit(2000));
    EXPECT_EQ(worker.ExitCode(), 42u);
    EXPECT_TRUE(worker.Terminate());
}

TEST(ThreadController, BodyBlockedOnInputLeavesThroughShutdownWithExitCodeZero) {
    Worker worker([](Worker& self) -> UINT {
        self.started = true;
        while (true)
            if (self.WaitForInputData(INFINITE))
                ++self.runs;
    });
    worker.Launch(L"InputWaiter");
    ASSERT_TRUE(Eventually([&] { return worker.started.load(); }));
    worker.m_inputEvent.SetEvent();
    ASSERT_TRUE(Eventually([&] { return worker.runs == 1; }));
    EXPECT_TRUE(IsListed(L"InputWaiter"));

    EXPECT_FALSE(worker.ThreadHasTerminated());
    // As Terminate does, but observed before the controller forgets the thread.
    worker.PleaseExitEvent().SetEvent();
    worker.m_inputEvent.SetEvent();
    ASSERT_TRUE(worker.WaitForThreadToExit(2000));
    EXPECT_EQ(worker.ExitCode(), 0u);
    EXPECT_EQ(worker.runs, 1);
    EXPECT_FALSE(IsListed(L"InputWaiter"));
    EXPECT_TRUE(worker.Terminate());
}

TEST(ThreadController, WaitForInputDataTimesOutWithoutInput) {
    std::atomic<int> result{-1};
    Worker worker([&](Worker& self) -> UINT {
        result = self.WaitForInputData(20) ? 1 : 0;
        return 0;
    });
    worker.Launch(L"TimeOut");
    ASSERT_TRUE(worker.WaitForThreadToExit(2000));
    EXPECT_EQ(result, 0);
}

TEST(ThreadController, HungWorkerIsReportedAfterItsTimeOutAndStoppedLater) {
    std::atomic<bool> release{false};
    Worker worker([&](Worker& self) -> UINT {
        self.started = true;
        while (!release)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return 0;
    });
    EXPECT_EQ(worker.m_stopTimeout, 3000u);
    worker.Launch(L"Hung");
    ASSERT_TRUE(Eventually([&] { return worker.started.load(); }));

    const auto begin = std::chrono::steady_clock::now();
    EXPECT_FALSE(worker.Terminate());
    const auto waited = std::chrono::steady_clock::now() - begin;
    EXPECT_GE(waited, std::chrono::milliseconds(2990));
    EXPECT_NE(worker.ThreadHandle(), nullptr);
    EXPECT_TRUE(IsListed(L"Hung"));

    release = true;
    ASSERT_TRUE(worker.WaitForThreadToExit(2000));
    EXPECT_TRUE(worker.Terminate());
    EXPECT_EQ(worker.ThreadHandle(), nullptr);
}

TEST(ThreadController, WorkerWithoutThreadTerminatesAndHasEnded) {
    Worker worker(&Worker::WaitForExit);
    EXPECT_TRUE(worker.ThreadHasTerminated());
    EXPECT_TRUE(worker.Terminate());
}

TEST(ThreadController, ResumeAndSuspendAnswerByTheSuspendCount) {
    Worker worker(&Worker::WaitForExit);
    EXPECT_FALSE(worker.Resume());
    EXPECT_TRUE(worker.Suspend());

    worker.Launch(L"Resumable");
    ASSERT_TRUE(Eventually([&] { return worker.runs == 1; }));
    // Running: the previous suspend count is 0, so it runs on.
    EXPECT_TRUE(worker.Resume());
    // A running thread is not suspended here, so Suspend does not report a fresh suspension.
    EXPECT_TRUE(worker.Suspend());
    EXPECT_TRUE(worker.Terminate());
    EXPECT_FALSE(worker.Resume());
}

std::atomic<bool> g_carelessStarted{false};
std::atomic<bool> g_releaseCareless{false};

TEST(ThreadController, DestroyingAnUnstoppedControllerUnlistsItsThread) {
    // The body touches nothing of its controller, which is gone before the body ends.
    g_carelessStarted = false;
    g_releaseCareless = false;
    auto* worker = new Worker([](Worker&) -> UINT {
        g_carelessStarted = true;
        while (!g_releaseCareless)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return 0;
    });
    worker->stopOnDestroy = false;
    worker->Launch(L"Careless");
    ASSERT_TRUE(Eventually([] { return g_carelessStarted.load(); }));
    EXPECT_TRUE(IsListed(L"Careless"));
    delete worker;
    EXPECT_FALSE(IsListed(L"Careless"));
    g_releaseCareless = true;
}

TEST(ThreadController, CheckEventConsumesAndNoHeisenbergKeepsTheSignal) {
    CEvent event(FALSE, FALSE);
    EXPECT_FALSE(CThreadController::CheckEvent(event));
    event.SetEvent();
    EXPECT_TRUE(CThreadController::CheckEventNoHeisenberg(event));
    EXPECT_TRUE(CThreadController::CheckEventNoHeisenberg(event));
    EXPECT_TRUE(CThreadController::CheckEvent(event));
    EXPECT_FALSE(CThreadController::CheckEvent(event));
    EXPECT_FALSE(CThreadController::CheckEventNoHeisenberg(event));
}

TEST(ThreadControllerRegistry, SameIdKeepsOnlyTheLaterNameAndNullIsIgnored) {
    CWinThread first(nullptr, nullptr);
    CWinThread second(nullptr, nullptr);
    first.m_nThreadID = 0x7ffffff0;
    second.m_nThreadID = 0x7ffffff0;
    auto& registry = CThreadControllerRegistry::Object();
    registry.Register(nullptr, L"Nobody");
    registry.Register(&first, L"First");
    registry.Register(&second, L"Second");
    auto threads = registry.Threads();
    ASSERT_EQ(threads.count(0x7ffffff0), 1u);
    EXPECT_EQ(threads[0x7ffffff0].first, &second);
    EXPECT_EQ(threads[0x7ffffff0].second, CString(L"Second"));
    EXPECT_FALSE(IsListed(L"Nobody"));

    CThreadControllerRegistry copy(registry);
    registry.Release(nullptr);
    registry.Release(&first);
    EXPECT_EQ(registry.Threads().count(0x7ffffff0), 0u);
    EXPECT_EQ(copy.Threads().count(0x7ffffff0), 1u);
}

}  // namespace
