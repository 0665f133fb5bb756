/*
 * Checks the growth, copying and element order of a contiguous vector and a ring-shaped queue.
 * Most tests fill a container past its capacity and then compare contents, capacity and sometimes
 * the data pointer, which reveals whether storage was replaced. Vector capacity doubles from one;
 * the deque's capacity goes from n to 2n+1 and holds one element fewer than it states. Later tests
 * cover the per-thread allocator and requests too large for the standard one.
 */
#include "Fundrel/FastVectors.h"
#include "Fundrel/PrivateHeap.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

struct Sample {
    int id;
    double value;
};

}  // namespace

TEST(FastVector, PushBackGrowsByDoublingFromOne) {
    FastVector<int> v;
    EXPECT_EQ(v.capacity(), 0u);
    EXPECT_EQ(v.data(), nullptr);
    std::vector<unsigned int> capacities;
    for (int i = 0; i < 9; ++i) {
        v.push_back(i * 10);
        capacities.push_back(v.capacity());
    }
    EXPECT_EQ(capacities, (std::vector<unsigned int>{1, 2, 4, 4, 8, 8, 8, 8, 16}));
    // Fatal on failure, so the loop below never indexes past the end.
    ASSERT_EQ(v.size(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(v[i], i * 10);
    EXPECT_EQ(v.back(), 80);
}

// The argument refers into the very array that the push replaces, so its value has to be read
// before the old storage is given up.
TEST(FastVector, PushBackOfItsOwnElementWhileGrowingCopiesTheRightValue) {
    FastVector<Sample> v;
    v.push_back({1, 1.5});
    v.push_back(v[0]);  // full at capacity 1: the array is replaced during the push
    v.push_back(v[1]);  // full at capacity 2
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[2].id, 1);
    EXPECT_EQ(v[2].value, 1.5);
}

TEST(FastVector, ReserveKeepsContentsAndNeverShrinks) {
    FastVector<int> v;
    v.reserve(5);
    EXPECT_EQ(v.capacity(), 5u);
    for (int i = 0; i < 3; ++i)
        v.push_back(i + 1);
    int* before = v.data();
    v.reserve(4);
    // An unchanged pointer shows that the smaller request did nothing; pointers into the vector
    // stay valid in that case.
    EXPECT_EQ(v.data(), before);
    EXPECT_EQ(v.capacity(), 5u);
    v.reserve(20);
    EXPECT_EQ(v.capacity(), 20u);
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0], 1);
    EXPECT_EQ(v[2], 3);
}

TEST(FastVector, ReallocateDiscardsOnlyWhenItGrows) {
    FastVector<int> v;
    for (int i = 0; i < 4; ++i)
        v.push_back(i);
    // Four pushes left capacity 4, so requests for 3 and 4 change nothing. Only 10 exceeds it, and
    // then the elements are dropped, unlike with reserve.
    v.reallocate(3);
    EXPECT_EQ(v.size(), 4);
    EXPECT_EQ(v[3], 3);
    v.reallocate(4);
    EXPECT_EQ(v.size(), 4);
    v.reallocate(10);
    EXPECT_EQ(v.size(), 0);
    EXPECT_EQ(v.capacity(), 10u);
}

TEST(FastVector, EraseMovesTheFollowingElementsDownInOrder) {
    FastVector<int> v;
    for (int i = 0; i < 5; ++i)
        v.push_back(i);
    // Erasing index 1 from 0,1,2,3,4 leaves 0,2,3,4, and the returned pointer names the element
    // that moved into the gap. Erasing the last element afterwards has nothing to move.
    int* at = v.erase(v.data() + 1);
    EXPECT_EQ(at, v.data() + 1);
    EXPECT_EQ(*at, 2);
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[3], 4);
    v.erase(v.data() + 3);
    EXPECT_EQ(v.size(), 3);
    EXPECT_EQ(v.back(), 3);
    v.pop_back();
    EXPECT_EQ(v.back(), 2);
}

TEST(FastVector, ClearKeepsStorageForTheNextFill) {
    FastVector<int> v;
    for (int i = 0; i < 6; ++i)
        v.push_back(i);
    int* storage = v.data();
    v.clear();
    EXPECT_TRUE(v.empty());
    // Six pushes grew the capacity to 8, so the eight pushes below fit without new storage.
    EXPECT_EQ(v.capacity(), 8u);
    for (int i = 0; i < 8; ++i)
        v.push_back(i);
    EXPECT_EQ(v.data(), storage);
}

TEST(FastVector, CopyTakesTheOthersElementsAndItsOwnLargerCapacity) {
    FastVector<Sample> source;
    for (int i = 0; i < 3; ++i)
        source.push_back({i, i * 0.5});
    FastVector<Sample> copy(source);
    EXPECT_EQ(copy.size(), 3);
    // The source has capacity 4 after three pushes; the copy is sized by the element count
    // instead.
    EXPECT_EQ(copy.capacity(), 3u);
    EXPECT_NE(copy.data(), source.data());
    EXPECT_EQ(copy[2].id, 2);

    FastVector<Sample> big;
    big.reserve(10);
    big.push_back({9, 9});
    big = source;
    // Assignment reuses a target that is already large enough, so its 10 slots remain.
    EXPECT_EQ(big.capacity(), 10u);
    EXPECT_EQ(big.size(), 3);
    EXPECT_EQ(big[1].value, 0.5);

    auto const& self = big;
    // Source and target share one array here, so the elements must survive the assignment.
    big = self;  // self-assignment
    EXPECT_EQ(big.size(), 3);
    EXPECT_EQ(big[1].value, 0.5);
}

// The vector holds plain pointers and does not own what they point to. If it destroyed the
// shared_ptr, the only strong reference would go and the weak one would expire.
TEST(FastVector, DestroyingAVectorOfPointersLeavesTheObjectsAlive) {
    auto object = std::make_shared<int>(7);
    std::weak_ptr<int> watch = object;
    {
        FastVector<std::shared_ptr<int>*> v;
        v.push_back(&object);
    }
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(*object, 7);
}

TEST(FastVector, WorksOnTheThreadAllocator) {
    // The vector is created, grown and destroyed within the worker, so all its allocations belong
    // to one thread. Doubling reaches 1024 as the first capacity that holds 1000.
    std::thread worker([] {
        FastVector<Sample, tl_allocator<Sample>> v;
        for (int i = 0; i < 1000; ++i)
            v.push_back({i, 0});
        EXPECT_EQ(v.size(), 1000);
        EXPECT_EQ(v.capacity(), 1024u);
        EXPECT_EQ(v[999].id, 999);
    });
    // A std::thread that is still joinable when destroyed ends the program.
    worker.join();
}

TEST(FastDeque, FourPushesFromEmptyGiveCapacityFiveInOrder) {
    FastDeque<int> q;
    EXPECT_TRUE(q.empty());
    for (int i = 1; i <= 4; ++i)
        q.push_back(i);
    EXPECT_EQ(q.capacity(), 5u);
    EXPECT_EQ(q.size(), 4);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(q.front(), i);
        q.pop_front();
    }
    EXPECT_TRUE(q.empty());
}

// Capacities 2, 5, 11 and 23 hold 1, 4, 10 and 22 elements, so growth comes at pushes 1, 2, 5 and
// 11, and the 22nd push just fits.
TEST(FastDeque, CapacitiesRunTwoFiveElevenTwentyThree) {
    FastDeque<int> q;
    std::vector<unsigned int> seen;
    for (int i = 0; i < 22; ++i) {
        q.push_back(i);
        if (seen.empty() || seen.back() != q.capacity())
            seen.push_back(q.capacity());
    }
    EXPECT_EQ(seen, (std::vector<unsigned int>{2, 5, 11, 23}));
    EXPECT_EQ(q.size(), 22);
}

TEST(FastDeque, GrowingAfterTheQueueWrappedKeepsTheOrder) {
    FastDeque<int> q;
    for (int i = 0; i < 4; ++i)
        q.push_back(i);
    // Move the ring round so that the write position sits below the read position.
    for (int i = 0; i < 3; ++i) {
        // Popping first keeps the count at 4, the most that capacity 5 holds; pushing first would
        // grow the ring before it wrapped. After three rounds it holds 3, 4, 5, 6.
        q.pop_front();
        q.push_back(4 + i);
    }
    ASSERT_EQ(q.capacity(), 5u);
    ASSERT_EQ(q.size(), 4);
    q.push_back(7);  // holds 4: grows to 11
    EXPECT_EQ(q.capacity(), 11u);
    EXPECT_EQ(q.size(), 5);
    // Growing has to unroll the ring from the read position on, or the elements would come out in
    // slot order.
    for (int expected = 3; expected <= 7; ++expected) {
        EXPECT_EQ(q.front(), expected);
        q.pop_front();
    }
    EXPECT_TRUE(q.empty());
}

TEST(FastDeque, SizeCountsAcrossTheWrap) {
    FastDeque<int> q;
    for (int i = 0; i < 4; ++i)
        q.push_back(i);
    // Twenty rounds on five slots pass the end several times, so the size must come out right
    // whichever position is the higher.
    for (int round = 0; round < 20; ++round) {
        q.pop_front();
        q.push_back(round);
        EXPECT_EQ(q.size(), 4);
        EXPECT_EQ(q.capacity(), 5u);
    }
}

TEST(FastDeque, ReservedDequeHoldsOneLessWithoutGrowing) {
    FastDeque<int> q;
    q.reserve(11);
    for (int i = 0; i < 10; ++i)
        q.push_back(i);
    EXPECT_EQ(q.capacity(), 11u);
    EXPECT_EQ(q.front(), 0);
}

TEST(FastVector, StandardAllocatorRefusesArraysBeyondThirtyTwoBitsAndKeepsTheOldOne) {
    FastVector<double> v;
    v.push_back(1.5);
    v.push_back(2.5);
    // 2^29 doubles are 2^32 bytes, one byte more than an array may hold.
    EXPECT_THROW(v.reserve(0x20000000u), std::bad_alloc);
    EXPECT_THROW(v.reallocate(0x20000000u), std::bad_alloc);
    ASSERT_EQ(v.size(), 2);
    EXPECT_EQ(v.capacity(), 2u);
    EXPECT_EQ(v[0], 1.5);
    EXPECT_EQ(v[1], 2.5);

    FastVector<void*> pointers;
    EXPECT_THROW(pointers.reserve(0xFFFFFFFFu), std::bad_alloc);
    EXPECT_EQ(pointers.capacity(), 0u);
}
