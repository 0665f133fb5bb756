#include "Runcible/ThreadPipe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

CSimpleCallbackDataPacket Packet(long number) {
    CSimpleCallbackDataPacket packet;
    packet.SetNumArg(number);
    return packet;
}

int Push(CThreadPipeScdp& pipe, long number, bool wait) {
    CSimpleCallbackDataPacket packet = Packet(number);
    return pipe.Push(&packet, wait);
}

TEST(ThreadPipe, FullPipeWithoutWaitDropsTheOldest) {
    CThreadPipeScdp pipe(2);
    EXPECT_EQ(Push(pipe, 1, false), 0);
    EXPECT_EQ(Push(pipe, 2, false), 1);
    EXPECT_TRUE(pipe.QueueFull());
    EXPECT_EQ(Push(pipe, 3, false), 1);
    EXPECT_EQ(pipe.QueueLength(), 2u);
    EXPECT_EQ(pipe.NextOne()->NumArg(), 2);
    EXPECT_EQ(pipe.NextOne()->NumArg(), 3);
    EXPECT_EQ(pipe.NextOne(), nullptr);
    EXPECT_FALSE(pipe.CheckDataPending());

    unsigned int pushes, pops;
    double fill, used;
    bool overflow;
    pipe.GetStatistics(pushes, pops, fill, used, overflow);
    EXPECT_EQ(pushes, 3u);
    EXPECT_EQ(pops, 2u);
    EXPECT_TRUE(overflow);
}

TEST(ThreadPipe, WaitingPushBlocksUntilAnElementIsTaken) {
    CThreadPipeScdp pipe(2);
    Push(pipe, 1, true);
    Push(pipe, 2, true);
    std::atomic<int> result{-2};
    std::thread pusher([&] { result = Push(pipe, 3, true); });
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(result, -2);
    EXPECT_EQ(pipe.NextOne()->NumArg(), 1);
    pusher.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(pipe.NextOne()->NumArg(), 2);
    EXPECT_EQ(pipe.NextOne()->NumArg(), 3);
}

TEST(ThreadPipe, ShutdownReleasesAWaitingPush) {
    CThreadPipeScdp pipe(1);
    Push(pipe, 1, true);
    std::atomic<int> result{-2};
    std::thread pusher([&] { result = Push(pipe, 2, true); });
    std::this_thread::sleep_for(30ms);
    pipe.SetShutdown();
    pusher.join();
    EXPECT_EQ(result, -1);
    EXPECT_EQ(Push(pipe, 3, true), -1) << "the shutdown stays";
}

TEST(ThreadPipe, CurrentElementKeepsItsContentWhileThePipeRefills) {
    CThreadPipeScdp pipe(3);
    CSimpleCallbackDataPacket packet = Packet(10);
    packet.SetData("first", 0);
    pipe.Push(&packet, false);
    CSimpleCallbackDataPacket* current = pipe.NextOne();
    for (long i = 0; i < 3; ++i) {
        CSimpleCallbackDataPacket other = Packet(20 + i);
        other.SetData("overwritten", 0);
        pipe.Push(&other, false);
    }
    EXPECT_TRUE(pipe.QueueFull());
    EXPECT_EQ(current->NumArg(), 10);
    EXPECT_STREQ(current->StrArg(), "first");
}

TEST(ThreadPipe, StatisticsOfPushesEachTakenAtOnce) {
    CThreadPipeScdp pipe(1000);
    for (long i = 0; i < 20; ++i) {
        Push(pipe, i, false);
        ASSERT_NE(pipe.NextOne(), nullptr);
    }
    unsigned int pushes, pops;
    double fill, used;
    bool overflow;
    pipe.GetStatistics(pushes, pops, fill, used, overflow);
    EXPECT_EQ(pushes, 20u);
    EXPECT_EQ(pops, 20u);
    EXPECT_FALSE(overflow);
    EXPECT_NEAR(used, 1.0, 0.2);
    EXPECT_NEAR(fill, used / 1000, 1e-12);

    pipe.ResetStatistics();
    pipe.GetStatistics(pushes, pops, fill, used, overflow);
    EXPECT_EQ(pushes, 0u);
    EXPECT_EQ(used, 0.0);
}

TEST(ThreadPipe, ResetEmptiesTheQueueAndSetPoolSizeRebuildsIt) {
    CThreadPipeScdp pipe(4);
    Push(pipe, 1, false);
    Push(pipe, 2, false);
    CSimpleCallbackDataPacket* current = pipe.NextOne();
    pipe.Reset();
    EXPECT_TRUE(pipe.QueueEmpty());
    EXPECT_FALSE(pipe.CheckDataPending());
    EXPECT_EQ(current->NumArg(), 1) << "the current element stays current";
    EXPECT_EQ(pipe.NextOne(), nullptr);

    Push(pipe, 3, false);
    pipe.SetPoolSize(2);
    EXPECT_EQ(pipe.BalloonSize(), 2u);
    EXPECT_TRUE(pipe.QueueEmpty());
    Push(pipe, 4, false);
    Push(pipe, 5, false);
    EXPECT_TRUE(pipe.QueueFull());
}

TEST(ThreadPipe, FunctionPipeCallsInOrderAcrossThreads) {
    CThreadPipeVDel pipe(8);
    std::vector<int> order;
    std::thread pusher([&] {
        for (int i = 0; i < 500; ++i) {
            std::function<void()> f = [&order, i] { order.push_back(i); };
            ASSERT_GE(pipe.Push(&f, true), 0);
        }
    });
    while (order.size() < 500) {
        if (std::function<void()>* f = pipe.NextOne())
            (*f)();
        else
            std::this_thread::yield();
    }
    pusher.join();
    for (int i = 0; i < 500; ++i)
        ASSERT_EQ(order[i], i);
}

}  // namespace
