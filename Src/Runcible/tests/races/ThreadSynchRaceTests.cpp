// The first-call notice of a synchronisation object runs while threads enter and leave it; all
// of them go through the row's lock. Under ThreadSanitizer an unlocked access is reported.

#include "Runcible/ThreadSynch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Key = CThreadSynch::Key;

TEST(ThreadSynchRace, FirstCallNoticeWhileThreadsEnterAndLeave) {
    CThreadSynchImpl service;
    for (const wchar_t* name : {L"Main", L"Worker1", L"Worker2"})
        service.RegisterThread(name);
    service.Initialize([](const CSimpleCallbackDataPacket& packet) { packet.CallDelegate(); });

    std::mutex mutex;
    std::vector<int> firstThreads;
    std::atomic<int> lasts{0};
    const CSCDelivery first(1, [&](const CSimpleDataPacket& packet) {
        std::lock_guard lock(mutex);
        firstThreads.push_back(packet.KeyArg());
    });
    const CSCDelivery last(2, [&](const CSimpleDataPacket&) { ++lasts; });

    for (int round = 0; round < 20; ++round) {
        const int handle = service.Publish(CSCSVector{}, first, last);
        ASSERT_NE(handle, CThreadSynch::TsInvalidHandle);
        // The main thread holds the object while the workers pass through it.
        service.Enter(Key(handle, 0));
        std::vector<std::thread> workers;
        for (int thread = 1; thread <= 2; ++thread)
            workers.emplace_back([&service, handle, thread] {
                for (int i = 0; i < 50; ++i) {
                    service.Enter(Key(handle, thread));
                    service.Leave(Key(handle, thread));
                }
            });
        service.NotifyFirstCall(handle);
        service.NotifyFirstCall(handle);  // the first delivery goes once only
        for (std::thread& worker : workers)
            worker.join();
        service.Leave(Key(handle, 0));
    }
    std::lock_guard lock(mutex);
    ASSERT_EQ(firstThreads.size(), 20u);
    for (int thread : firstThreads)
        EXPECT_TRUE(thread >= 0 && thread <= 2) << thread;
    EXPECT_EQ(lasts.load(), 20);
}

}  // namespace
