// The reader-writer lock with real threads: readers together, a writer alone and ahead of the
// readers that come after it, writers one at a time.

#include "usb-io/ReadWriteLock.h"

#include "platform/testing/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

// Sees whether a writer has announced itself (cleared the no-writer event).
struct ReadWriteLockProbe {
    static bool WriterAnnounced(CReadWriteLock& lock) {
        return WaitForSingleObject(lock.m_noWriter, 0) != WAIT_OBJECT_0;
    }
};

namespace {

using platform::testing::Eventually;

TEST(ReadWriteLock, TwoReadersTogetherThenTheWriterThenTheLateReader) {
    CReadWriteLock lock;
    std::atomic<int> readersIn{0};
    std::atomic<bool> releaseReaders{false};
    std::atomic<bool> writerIn{false};
    std::atomic<bool> releaseWriter{false};
    std::atomic<bool> lateIn{false};
    std::atomic<bool> writerWasInBeforeLate{false};

    auto reader = [&] {
        lock.ReadLock();
        readersIn.fetch_add(1);
        while (!releaseReaders.load())
            std::this_thread::yield();
        readersIn.fetch_sub(1);
        lock.ReadUnlock();
    };
    std::thread first(reader);
    std::thread second(reader);
    // Both are inside at once: neither waits for the other.
    ASSERT_TRUE(Eventually([&] { return readersIn.load() == 2; }));

    std::thread writer([&] {
        lock.WriteLock();
        writerIn.store(true);
        EXPECT_EQ(readersIn.load(), 0);
        while (!releaseWriter.load())
            std::this_thread::yield();
        writerIn.store(false);
        lock.WriteUnlock();
    });
    ASSERT_TRUE(Eventually([&] { return ReadWriteLockProbe::WriterAnnounced(lock); }));
    EXPECT_FALSE(writerIn.load());

    std::thread late([&] {
        lock.ReadLock();
        writerWasInBeforeLate.store(!writerIn.load() && releaseWriter.load());
        lateIn.store(true);
        lock.ReadUnlock();
    });
    EXPECT_FALSE(lateIn.load());
    releaseReaders.store(true);
    first.join();
    second.join();
    // The writer goes in once the two have left; the late reader still waits.
    ASSERT_TRUE(Eventually([&] { return writerIn.load(); }));
    EXPECT_FALSE(lateIn.load());
    releaseWriter.store(true);
    writer.join();
    late.join();
    EXPECT_TRUE(lateIn.load());
    EXPECT_TRUE(writerWasInBeforeLate.load());
}

TEST(ReadWriteLock, WriterWithoutReadersGoesInAtOnceAndReadersFollow) {
    CReadWriteLock lock;
    lock.WriteLock();
    EXPECT_TRUE(ReadWriteLockProbe::WriterAnnounced(lock));
    lock.WriteUnlock();
    EXPECT_FALSE(ReadWriteLockProbe::WriterAnnounced(lock));
    lock.ReadLock();
    lock.ReadLock();
    lock.ReadUnlock();
    lock.ReadUnlock();
    lock.WriteLock();
    lock.WriteUnlock();
}

TEST(ReadWriteLock, SecondWriterWaitsForTheFirst) {
    CReadWriteLock lock;
    lock.WriteLock();
    std::atomic<bool> secondIn{false};
    std::thread second([&] {
        lock.WriteLock();
        secondIn.store(true);
        lock.WriteUnlock();
    });
    // The second writer cannot get in while the first holds the lock, however long it tries.
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::yield();
        ASSERT_FALSE(secondIn.load());
    }
    lock.WriteUnlock();
    second.join();
    EXPECT_TRUE(secondIn.load());
}

// Readers and writers hammer one lock; what writers change in plain memory readers see whole,
// and nobody is ever inside beside a writer.
TEST(ReadWriteLock, ManyReadersAndWritersKeepTheRules) {
    CReadWriteLock lock;
    std::atomic<int> readers{0};
    std::atomic<int> writers{0};
    std::atomic<bool> broken{false};
    long long pair[2] = {0, 0};
    constexpr int kRounds = 2000;
    std::vector<std::thread> threads;
    for (int r = 0; r < 4; ++r) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                CReadLockGuard guard(lock);
                readers.fetch_add(1);
                if (writers.load() != 0 || pair[0] != pair[1])
                    broken.store(true);
                readers.fetch_sub(1);
            }
        });
    }
    for (int w = 0; w < 2; ++w) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds / 4; ++i) {
                CWriteLockGuard guard(lock);
                if (writers.fetch_add(1) != 0 || readers.load() != 0)
                    broken.store(true);
                ++pair[0];
                ++pair[1];
                writers.fetch_sub(1);
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(broken.load());
    EXPECT_EQ(pair[0], kRounds / 2);
    EXPECT_EQ(pair[1], kRounds / 2);
}

}  // namespace
