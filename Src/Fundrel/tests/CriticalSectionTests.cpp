/*
 * Checks that the scoped guard holds a critical section while it lives, frees it when its scope is
 * left normally or by an exception, and keeps threads out of each other's changes.
 */
#include "Fundrel/CriticalSection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Must ask from a second thread, since a critical section lets its owner in again. The bounded
// wait returns false instead of hanging while the guard is held.
bool FreeForAnotherThread(CCriticalSection& section) {
    bool entered = false;
    std::thread other([&] {
        entered = section.Lock(200);
        if (entered)
            section.Unlock();
    });
    other.join();
    return entered;
}

}  // namespace

TEST(CCriticalSectionLock, HoldsTheSectionForTheGuardsLifetime) {
    CCriticalSection section;
    {
        CCriticalSectionLock lock(section);
        EXPECT_FALSE(FreeForAnotherThread(section));
    }
    EXPECT_TRUE(FreeForAnotherThread(section));
}

TEST(CCriticalSectionLock, AnExceptionLeavesTheSectionFree) {
    CCriticalSection section;
    try {
        CCriticalSectionLock lock(section);
        throw std::runtime_error("inside");
    } catch (std::runtime_error const&) {
    }
    EXPECT_TRUE(FreeForAnotherThread(section));
}

TEST(CCriticalSectionLock, SerialisesThreadsChangingSharedState) {
    CCriticalSection section;
    long long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 50000; ++i) {
                CCriticalSectionLock lock(section);
                // Reading and writing in two steps would lose updates without the guard; with it 4
                // * 50000 gives 200000.
                long long seen = counter;
                counter = seen + 1;
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(counter, 200000);
}
