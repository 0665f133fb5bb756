/*
 * Checks how MemoryPool hands out blocks, grows by whole chunks and gives freed blocks out again,
 * last freed first. The counter cells of shared_ptr_aux and the objects derived from
 * PooledMemObject are tested through the same kind of allocate, free and compare steps. Tests on
 * the shared delegate pool compare its free count before and after, since other code may have used
 * that pool already.
 */
#include "legacy/Delegates.h"
#include "legacy/MemoryPool.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(MemoryPool, FreedBlockIsHandedOutNext) {
    MemoryPool pool(64, 128);
    void* first = pool.Alloc();
    void* second = pool.Alloc();
    pool.Free(first);
    EXPECT_EQ(pool.Alloc(), first);
    pool.Free(second);
    // Freeing null must leave the free list as it is: the next block is still second.
    pool.Free(nullptr);
    EXPECT_EQ(pool.Alloc(), second);
}

TEST(MemoryPool, The129thBlockComesFromANewChunk) {
    MemoryPool pool(64, 128);
    std::vector<char*> blocks;
    for (int i = 0; i < 128; ++i)
        blocks.push_back(static_cast<char*>(pool.Alloc()));
    EXPECT_EQ(pool.Chunks(), 1u);
    EXPECT_EQ(pool.FreeBlocks(), 0u);
    for (int i = 1; i < 128; ++i)
        EXPECT_EQ(blocks[i] - blocks[i - 1], 64) << i;
    char* next = static_cast<char*>(pool.Alloc());
    EXPECT_EQ(pool.Chunks(), 2u);
    // The new chunk may lie on either side of the first one; the block only has to be outside its
    // 128 * 64 bytes.
    EXPECT_TRUE(next < blocks.front() || next >= blocks.back() + 64);
    // The second chunk brings 128 blocks, and one of them has just been handed out.
    EXPECT_EQ(pool.FreeBlocks(), 127u);
}

TEST(MemoryPool, MinimumCountOfOneTakesAChunkPerAllocation) {
    MemoryPool pool(16, 1);
    void* a = pool.Alloc();
    void* b = pool.Alloc();
    EXPECT_EQ(pool.Chunks(), 2u);
    EXPECT_EQ(pool.FreeBlocks(), 0u);
    pool.Free(a);
    EXPECT_EQ(pool.FreeBlocks(), 1u);
    EXPECT_EQ(pool.Alloc(), a);
    pool.Free(b);
}

// Blocks smaller than a pointer still hold the free-list link: freeing one leaves its
// neighbours' contents alone.
TEST(MemoryPool, SmallBlocksDoNotOverlapTheirNeighbours) {
    // Asks for 4 bytes, but a block is at least as large as a pointer, so the link written on Free
    // fits inside it.
    MemoryPool pool(4, 10);
    EXPECT_GE(pool.BlockSize(), sizeof(void*));
    std::vector<int32_t*> cells;
    for (int i = 0; i < 10; ++i) {
        cells.push_back(static_cast<int32_t*>(pool.Alloc()));
        *cells.back() = 1000 + i;
    }
    pool.Free(cells[4]);
    pool.Free(cells[6]);
    for (int i : {3, 5, 7})
        EXPECT_EQ(*cells[i], 1000 + i);
    // Cell 6 was freed after cell 4 and so comes back first.
    EXPECT_EQ(pool.Alloc(), cells[6]);
    EXPECT_EQ(pool.Alloc(), cells[4]);
}

TEST(SharedPtrAux, CounterCellsHoldTheirValueApart) {
    long* a = shared_ptr_aux::GetNewLong(7);
    long* b = shared_ptr_aux::GetNewLong(-1);
    EXPECT_EQ(*a, 7);
    shared_ptr_aux::DeleteLong(b);
    EXPECT_EQ(*a, 7);
    // Either cell may have the lower address, so the distance is taken from the higher to the
    // lower.
    EXPECT_GE(reinterpret_cast<char*>(a) > reinterpret_cast<char*>(b)
                  ? reinterpret_cast<char*>(a) - reinterpret_cast<char*>(b)
                  : reinterpret_cast<char*>(b) - reinterpret_cast<char*>(a),
              static_cast<std::ptrdiff_t>(sizeof(long)));
    shared_ptr_aux::DeleteLong(nullptr);
    shared_ptr_aux::DeleteLong(a);
}

// The base takes up one pointer, so the array fills the object to exactly 64 bytes; Sized65 goes
// one byte beyond and is padded further.
struct Sized64 : DelegateMem::PooledMemObject {
    char bytes[64 - sizeof(void*)];
};
struct Sized65 : DelegateMem::PooledMemObject {
    char bytes[65 - sizeof(void*)];
};

TEST(PooledMemObject, SixtyFourBytesFromThePoolSixtyFiveFromTheHeap) {
    static_assert(sizeof(Sized64) == 64 && sizeof(Sized65) > 64);
    MemoryPool& pool = DelegateMem::DelegatePool();
    auto* small = new Sized64;
    // Read while small is still allocated, so its delete must raise the count by exactly one.
    const size_t freeBefore = pool.FreeBlocks();
    delete small;
    EXPECT_EQ(pool.FreeBlocks(), freeBefore + 1);
    auto* again = new Sized64;
    EXPECT_EQ(static_cast<void*>(again), static_cast<void*>(small));
    delete again;
    const size_t freeNow = pool.FreeBlocks();
    auto* large = new Sized65;
    EXPECT_EQ(pool.FreeBlocks(), freeNow);
    delete large;
    EXPECT_EQ(pool.FreeBlocks(), freeNow);
}

}  // namespace
