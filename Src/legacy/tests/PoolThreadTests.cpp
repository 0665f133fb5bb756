// Pools, counter cells and delegates used from several threads at once (run under ThreadSanitizer).
#include "legacy/Delegates.h"
#include "legacy/MemoryPool.h"
#include "legacy/shared_ptr_vanterholm.h"

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(PoolThreads, FourThreadsTakeDistinctBlocksAndCells) {
    MemoryPool pool(24, 16);
    // Each thread appends only to its own list, so the lists need no lock.
    std::vector<std::vector<void*>> taken(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                // The block is written to at once, so a block given to two threads would also show
                // up as a data race.
                void* block = pool.Alloc();
                *static_cast<int*>(block) = t;
                long* cell = shared_ptr_aux::GetNewLong(t);
                EXPECT_EQ(*cell, t);
                shared_ptr_aux::DeleteLong(cell);
                // Every third block goes back, 667 of 2000, so that frees and allocations mix; the
                // other 1333 stay taken and must all differ.
                if (i % 3 == 0)
                    pool.Free(block);
                else
                    taken[t].push_back(block);
            }
        });
    for (auto& thread : threads)
        thread.join();
    // Filled after the joins, when the lists no longer change. An insert that fails means a block
    // was handed out twice.
    std::set<void*> distinct;
    for (auto& list : taken)
        for (void* block : list)
            EXPECT_TRUE(distinct.insert(block).second);
}

struct Counter {
    std::atomic<int> calls{0};
    void Hit() { ++calls; }
};

TEST(PoolThreads, CopiesOfOneDelegateDroppedOnTwoThreads) {
    Counter counter;
    for (int round = 0; round < 200; ++round) {
        CVoidDelegate shared = VoidDelegate::MakeClient(&counter, &Counter::Hit);
        std::vector<CVoidDelegate> left(20, shared), right(20, shared);
        // Drops the original, so the last of the 40 copies goes away on one of the two threads.
        shared = CVoidDelegate();
        std::thread a([&] {
            for (auto& d : left)
                d();
            left.clear();
        });
        std::thread b([&] {
            // Calls a clone that lives only for this statement, adding more creation and deletion
            // while the other thread drops its copies.
            for (auto& d : right)
                d.Clone()();
            right.clear();
        });
        a.join();
        b.join();
    }
    // 200 rounds with 20 calls on each side, 8000 in all.
    EXPECT_EQ(counter.calls.load(), 200 * 40);
}

TEST(PoolThreads, SharedPointerCopiesOnTwoThreads) {
    struct Object {
        std::atomic<int>* deleted;
        ~Object() { ++*deleted; }
    };
    std::atomic<int> deleted{0};
    for (int round = 0; round < 200; ++round) {
        shared_ptr_vanterholm<Object> pointer(new Object{&deleted});
        // The copy is captured on this thread before the worker starts, so the object is still
        // owned when the line below the threads drops the original. The lambda is mutable because
        // it replaces its own copy.
        std::thread a([copy = pointer]() mutable { copy = shared_ptr_vanterholm<Object>(); });
        // Only a lower limit can be checked, as the other owners may let go at any moment.
        std::thread b([copy = pointer] { EXPECT_GE(copy.use_count(), 1); });
        pointer = shared_ptr_vanterholm<Object>();
        a.join();
        b.join();
    }
    // Whichever thread lets go last, each round's object must be deleted exactly once.
    EXPECT_EQ(deleted.load(), 200);
}

}  // namespace
