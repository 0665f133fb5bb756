/*
 * Tests a memory allocator that gives each thread a heap of its own, and the standard allocator
 * class on top of it. Blocks are filled with a pattern and checked again after other allocations,
 * resizing and the end of other threads, so overlap or early release shows as a wrong byte. A
 * thread's unfreed blocks go when it ends, which is why tests that pass blocks between threads
 * keep the owner alive until they are freed. Growth is measured by the resident size from /proc
 * before and after.
 */
#include "Fundrel/PrivateHeap.h"
#include "platform/core/SanitizerBuild.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <barrier>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

// Byte i holds seed + 7 * i modulo 256, so seed 3 gives 3, 10, 17. As 7 is odd, 256 bytes in a row
// all differ, and shifted contents are noticed too.
void Fill(void* block, unsigned int size, unsigned char seed) {
    auto* bytes = static_cast<unsigned char*>(block);
    for (unsigned int i = 0; i < size; ++i)
        bytes[i] = static_cast<unsigned char>(seed + i * 7);
}

// The counterpart of Fill. The pattern does not depend on the block's size, so a shorter size
// checks just the beginning; size 0 is always true.
bool Holds(void const* block, unsigned int size, unsigned char seed) {
    auto const* bytes = static_cast<unsigned char const*>(block);
    for (unsigned int i = 0; i < size; ++i)
        if (bytes[i] != static_cast<unsigned char>(seed + i * 7))
            return false;
    return true;
}

// AddressSanitizer holds freed memory in quarantine, so the resident size does not fall.
#if defined(PLATFORM_ADDRESS_SANITIZER)
constexpr bool kFreedMemoryQuarantined = true;
#else
constexpr bool kFreedMemoryQuarantined = false;
#endif

// ThreadSanitizer keeps the shadow and history of every thread that ran, about 3 MiB each; the
// bound stays well below what kept blocks would need.
#if defined(PLATFORM_THREAD_SANITIZER)
constexpr long kSanitizerThreadKiB = 48 * 1024;
#else
constexpr long kSanitizerThreadKiB = 0;
#endif

// The number behind the label is in kB; stol skips the blanks before it and stops at the unit.
// Without such a line the result is -1.
long ResidentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

}  // namespace

TEST(PrivateHeap, BlocksOfEverySizeAreDistinctAlignedAndKeepTheirContents) {
    // The sizes sit on and beside 16, 256, 4096 and 32768, where rounding or a change of size
    // class would go wrong.
    std::vector<unsigned int> sizes{0, 1, 15, 16, 17, 255, 256, 257, 1000, 4096, 4097, 32768, 32769, 200000};
    std::vector<void*> blocks;
    for (int round = 0; round < 3; ++round)
        for (unsigned int size : sizes) {
            void* block = tl_malloc(size);
            ASSERT_NE(block, nullptr) << size;
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << size;
            // The block's index is its seed. There are 42 blocks, so no two patterns start alike,
            // and all are alive together before the first check.
            Fill(block, size, static_cast<unsigned char>(blocks.size()));
            blocks.push_back(block);
        }
    // Sizes repeat in each round, so the index modulo their number gives the size back.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        EXPECT_TRUE(Holds(blocks[i], sizes[i % sizes.size()], static_cast<unsigned char>(i))) << i;
    for (void* block : blocks)
        tl_free(block);
}

TEST(PrivateHeap, ZeroByteRequestGivesAValidBlock) {
    void* a = tl_malloc(0);
    void* b = tl_malloc(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // Both are still allocated, so even empty blocks need addresses of their own.
    EXPECT_NE(a, b);
    tl_free(a);
    tl_free(b);
}

TEST(PrivateHeap, FreeOfNullDoesNothing) {
    tl_free(nullptr);
    void* block = tl_malloc(64);
    EXPECT_NE(block, nullptr);
    tl_free(block);
}

TEST(PrivateHeap, ReallocKeepsTheOldContentsAtTheStart) {
    struct Case {
        unsigned int from, to;
    };
    // Covers growing and shrinking, among small sizes, among large ones and between the two. From
    // size 0 there is nothing to keep.
    Case const cases[] = {{16, 32},        {24, 1000},    {1000, 24},      {3000, 40000},
                          {40000, 300000}, {300000, 100}, {100000, 60000}, {0, 64}};
    for (Case c : cases) {
        void* block = tl_malloc(c.from);
        ASSERT_NE(block, nullptr);
        Fill(block, c.from, 3);
        void* moved = tl_realloc(block, c.to);
        ASSERT_NE(moved, nullptr) << c.from << " -> " << c.to;
        // Only the smaller of the two sizes is certain to carry old contents.
        EXPECT_TRUE(Holds(moved, c.from < c.to ? c.from : c.to, 3)) << c.from << " -> " << c.to;
        // Writing the full new size shows that the block really has that room and did not just
        // keep its address.
        Fill(moved, c.to, 9);
        EXPECT_TRUE(Holds(moved, c.to, 9));
        tl_free(moved);
    }
}

TEST(PrivateHeap, FreedBlocksAreReusedInsteadOfGrowingTheHeap) {
    long before = ResidentKiB();
    for (int i = 0; i < 200000; ++i) {
        // The sizes run from 4000 to 8000 in turn. Without reuse the loop would take about 1.2 GB,
        // against a bound of 8 MiB.
        void* block = tl_malloc(4000 + (i % 5) * 1000);
        ASSERT_NE(block, nullptr);
        // Untouched pages do not count as resident, so each block is written to at least once.
        static_cast<char*>(block)[0] = 1;
        tl_free(block);
    }
    EXPECT_LT(ResidentKiB() - before, 8 * 1024);
}

TEST(PrivateHeap, ANewThreadGetsItsOwnHeapOnFirstUse) {
    void* fromThread = nullptr;
    std::thread worker([&] {
        fromThread = tl_malloc(128);
        if (fromThread)
            Fill(fromThread, 128, 1);
        EXPECT_TRUE(Holds(fromThread, 128, 1));
        tl_free(fromThread);
    });
    worker.join();
    // Only the pointer value is compared here; the block was freed and its thread has ended.
    EXPECT_NE(fromThread, nullptr);
}

TEST(PrivateHeap, AnEndingThreadReleasesItsUnfreedBlocks) {
    if (kFreedMemoryQuarantined)
        GTEST_SKIP() << "released memory stays resident under AddressSanitizer";
    long before = ResidentKiB();
    // The threads run one after another, so at most one thread's blocks are rightly in use at a
    // time.
    for (int t = 0; t < 16; ++t) {
        std::thread worker([] {
            for (int i = 0; i < 256; ++i) {
                unsigned int size = i % 2 ? 4096 : 65536;
                void* block = tl_malloc(size);
                ASSERT_NE(block, nullptr);
                std::memset(block, 0x5A, size);  // touch the pages; never freed
            }
        });
        // Join returns only after the thread's exit destructors have run, so its memory has been
        // given back by the time of the measurement.
        worker.join();
    }
    // Each thread left about 8.5 MiB behind; kept, they would add up to over 130 MiB.
    EXPECT_LT(ResidentKiB() - before, 48 * 1024 + kSanitizerThreadKiB);
}

namespace {

// Written by the ending thread and read after the join. It starts as false, so a destructor that
// never ran fails the test as well.
std::atomic<bool> g_heldAtExit{false};

// A thread-specific destructor that runs after the heap's own one in the same round.
void FreeAtThreadExit(void* block) {
    // Intact contents show that the heap was not released before this destructor, and the free
    // must still work at this late point.
    g_heldAtExit = Holds(block, 200, 5);
    tl_free(block);
}

}  // namespace

TEST(PrivateHeap, BlocksStayUsableForOtherThreadExitDestructors) {
    pthread_key_t key;
    ASSERT_EQ(pthread_key_create(&key, FreeAtThreadExit), 0);
    std::thread worker([key] {
        void* block = tl_malloc(200);
        Fill(block, 200, 5);
        pthread_setspecific(key, block);
    });
    worker.join();
    // Must wait for the join: deleting the key earlier would keep the destructor from being
    // called.
    pthread_key_delete(key);
    EXPECT_TRUE(g_heldAtExit.load());
}

TEST(PrivateHeap, AnEndingThreadLeavesOtherThreadsBlocksAlone) {
    std::vector<void*> mine;
    for (unsigned int size : {16u, 500u, 4096u, 70000u}) {
        mine.push_back(tl_malloc(size));
        Fill(mine.back(), size, 42);
    }
    std::thread worker([] {
        for (int i = 0; i < 1000; ++i)
            std::memset(tl_malloc(256), 0xEE, 256);
    });
    worker.join();
    // Must list the same sizes in the same order as the loop that filled the blocks.
    unsigned int sizes[] = {16u, 500u, 4096u, 70000u};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(Holds(mine[i], sizes[i], 42)) << sizes[i];
        tl_free(mine[i]);
    }
    void* again = tl_malloc(256);
    EXPECT_NE(again, nullptr);
    tl_free(again);
}

TEST(PrivateHeap, ABlockFreedByAnotherThreadReturnsToItsOwner) {
    void* block = tl_malloc(4000);
    ASSERT_NE(block, nullptr);
    // Use a class this thread holds no free blocks of, so the next request must reclaim.
    std::thread other([block] { tl_free(block); });
    other.join();
    std::vector<void*> taken;
    bool returned = false;
    // The block need not come back at the first request. The others are held in the meantime, so
    // each request has to find a different one.
    for (int i = 0; i < 64 && !returned; ++i) {
        taken.push_back(tl_malloc(4000));
        returned = taken.back() == block;
    }
    EXPECT_TRUE(returned);
    for (void* b : taken)
        tl_free(b);
}

TEST(PrivateHeap, AnotherThreadCanResizeABlockSafely) {
    void* block = tl_malloc(300);
    Fill(block, 300, 77);
    void* moved = nullptr;
    std::thread other([&] {
        // The caller does not own the block. It gets the old contents and then owns what it frees,
        // so the first thread must not touch the old pointer again.
        moved = tl_realloc(block, 5000);
        EXPECT_TRUE(Holds(moved, 300, 77));
        tl_free(moved);
    });
    other.join();
    EXPECT_NE(moved, nullptr);
}

TEST(PrivateHeap, ThreadsAllocatingAndHandingBlocksOverAtOnceKeepEveryBlockIntact) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 20000;
    // Counted instead of asserted, because a thread that returned early would leave the others
    // waiting at the barrier for ever.
    std::atomic<int> failures{0};
    // One slot per thread. The exchange hands each pointer to exactly one taker, so no block is
    // freed twice.
    std::vector<std::atomic<void*>> mailbox(kThreads);
    for (auto& slot : mailbox)
        slot = nullptr;
    std::barrier meeting(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            // Seeded with the thread number, so the sizes and choices of each thread repeat from
            // run to run, though not the timing between threads.
            std::mt19937 random(t);
            std::map<void*, std::pair<unsigned int, unsigned char>> live;
            for (int r = 0; r < kRounds; ++r) {
                unsigned int size = 16 + random() % 5000;
                auto seed = static_cast<unsigned char>(r);
                void* block = tl_malloc(size);
                Fill(block, size, seed);
                live[block] = {size, seed};
                if (random() % 3 == 0) {
                    // Hand a block to a neighbour, who frees it on its own thread.
                    void* given = live.begin()->first;
                    // Has to be checked before the handover, since the neighbour may free the
                    // block as soon as it is in the slot.
                    if (!Holds(given, live.begin()->second.first, live.begin()->second.second))
                        ++failures;
                    live.erase(live.begin());
                    // Only this thread fills that slot, so a pointer coming back is its own
                    // earlier block that the neighbour has not collected, and it is freed here.
                    if (void* old = mailbox[(t + 1) % kThreads].exchange(given))
                        tl_free(old);
                }
                // A block of the preceding thread, freed by a thread that does not own it.
                if (void* got = mailbox[t].exchange(nullptr))
                    tl_free(got);
                // Keeps the number of blocks held bounded. One is added per round, so removing one
                // is enough.
                if (live.size() > 64) {
                    auto it = live.begin();
                    if (!Holds(it->first, it->second.first, it->second.second))
                        ++failures;
                    tl_free(it->first);
                    live.erase(it);
                }
            }
            // Nobody hands over after the first meeting, and no owner ends before the second,
            // so every block handed over is freed while its owner still lives.
            meeting.arrive_and_wait();
            // Collects a last block that arrived after this thread's final round.
            if (void* got = mailbox[t].exchange(nullptr))
                tl_free(got);
            for (auto& [block, info] : live) {
                if (!Holds(block, info.first, info.second))
                    ++failures;
                tl_free(block);
            }
            meeting.arrive_and_wait();
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST(PrivateHeap, StandardContainersRunOnTheThreadAllocator) {
    // Growing the vector moves it through many sizes, each allocated and given back by the thread
    // allocator.
    std::vector<int, tl_allocator<int>> numbers;
    for (int i = 0; i < 10000; ++i)
        numbers.push_back(i);
    long long sum = 0;
    for (int n : numbers)
        sum += n;
    EXPECT_EQ(sum, 9999LL * 10000 / 2);
    // Allocators for different types must compare equal, as a container may free through one what
    // it obtained through another.
    EXPECT_TRUE(tl_allocator<int>() == tl_allocator<double>());
}

TEST(PrivateHeap, AllocatorRefusesCountsWhoseBytesExceedThirtyTwoBits) {
    // The refusal shows as a null pointer and not as an exception. The byte count would be 2^32 +
    // 8, of which 32 bits keep only the 8.
    tl_allocator<double> doubles;
    // 2^29 + 1 doubles would wrap to an 8-byte request.
    EXPECT_EQ(doubles.allocate(0x20000001u), nullptr);
    tl_allocator<char> bytes;
    char* block = bytes.allocate(64);
    ASSERT_NE(block, nullptr);
    bytes.deallocate(block, 64);
}
