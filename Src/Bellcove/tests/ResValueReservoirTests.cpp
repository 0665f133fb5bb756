#include "Bellcove/ResValueReservoir.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

TEST(CResValueReservoir, SizesRoundToSixteenCharacters) {
    struct Case {
        unsigned int size;
        uint32_t capacity;
    } cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {32, 32}, {33, 48}, {100, 112}, {4097, 4112}};
    CResValueReservoir reservoir(4);
    for (const Case& c : cases) {
        ResValueSlot slot = reservoir.Acquire(c.size);
        EXPECT_EQ(slot.nCapacity, c.capacity) << c.size;
        ASSERT_NE(slot.pBuffer, nullptr);
        slot.pBuffer[slot.nCapacity - 1] = L'x';  // the whole capacity is usable
        reservoir.Release(slot);
    }
}

TEST(CResValueReservoir, LargeBufferIsReusedByFirstLargerWhenNoExactMatch) {
    CResValueReservoir reservoir(0);
    ResValueSlot big = reservoir.Acquire(48);
    reservoir.Release(big);
    ResValueSlot again = reservoir.Acquire(40);
    EXPECT_EQ(again.pBuffer, big.pBuffer);
    EXPECT_EQ(again.nCapacity, 48u);
    EXPECT_EQ(reservoir.LargeFree(), 0u);
    CResValueReservoir::Free(again);
}

TEST(CResValueReservoir, ExactMatchIsPreferredOverAnEarlierLargerBuffer) {
    CResValueReservoir reservoir(0);
    ResValueSlot b64 = reservoir.Acquire(64);
    ResValueSlot b48 = reservoir.Acquire(48);
    reservoir.Release(b64);
    reservoir.Release(b48);
    ResValueSlot taken = reservoir.Acquire(33);
    EXPECT_EQ(taken.pBuffer, b48.pBuffer);
    EXPECT_EQ(taken.nCapacity, 48u);
    // The 64 buffer is still there and serves the next larger request.
    ResValueSlot next = reservoir.Acquire(50);
    EXPECT_EQ(next.pBuffer, b64.pBuffer);
    CResValueReservoir::Free(taken);
    CResValueReservoir::Free(next);
}

TEST(CResValueReservoir, EmptyReservoirAllocatesAndGrowsItsSmallListOnFirstRelease) {
    CResValueReservoir reservoir(0);
    EXPECT_EQ(reservoir.SmallListCapacity(), 0u);
    ResValueSlot slot = reservoir.Acquire(5);
    EXPECT_EQ(slot.nCapacity, 16u);
    reservoir.Release(slot);
    EXPECT_EQ(reservoir.SmallListCapacity(), 64u);
    EXPECT_EQ(reservoir.SmallFree(), 1u);
    EXPECT_EQ(reservoir.Acquire(3).pBuffer, slot.pBuffer);
    CResValueReservoir::Free(slot);
}

TEST(CResValueReservoir, PreparedSmallBuffersRunOutThenNewOnesAreAllocated) {
    constexpr unsigned int n = 5;
    CResValueReservoir reservoir(n);
    std::set<wchar_t*> prepared;
    std::vector<ResValueSlot> held;
    for (unsigned int i = 0; i < n; ++i) {
        held.push_back(reservoir.Acquire(10));
        prepared.insert(held.back().pBuffer);
    }
    EXPECT_EQ(prepared.size(), n);
    EXPECT_EQ(reservoir.SmallFree(), 0u);
    ResValueSlot extra = reservoir.Acquire(10);
    EXPECT_EQ(prepared.count(extra.pBuffer), 0u);
    held.push_back(extra);

    // Giving all back grows the full small list by doubling.
    for (const ResValueSlot& slot : held)
        reservoir.Release(slot);
    EXPECT_EQ(reservoir.SmallFree(), n + 1);
    EXPECT_EQ(reservoir.SmallListCapacity(), 2 * n);
}

// Two threads taking and giving back buffers of one reservoir at once: every buffer is handed
// to one holder at a time, and all come back.
TEST(ResValueReservoir, TwoThreadsAtOnceNeverShareABuffer) {
    CResValueReservoir reservoir(8);
    constexpr int kRounds = 2000;
    auto work = [&](wchar_t mark) {
        int clashes = 0;
        for (int i = 0; i < kRounds; ++i) {
            const unsigned size = i % 3 == 0 ? 40u : 10u;
            ResValueSlot slot = reservoir.Acquire(size);
            for (unsigned k = 0; k < size; ++k)
                slot.pBuffer[k] = mark;
            for (unsigned k = 0; k < size; ++k)
                clashes += slot.pBuffer[k] != mark;
            reservoir.Release(slot);
        }
        return clashes;
    };
    int clashesA = 0;
    int clashesB = 0;
    std::thread a([&] { clashesA = work(L'a'); });
    std::thread b([&] { clashesB = work(L'b'); });
    a.join();
    b.join();
    EXPECT_EQ(clashesA + clashesB, 0);
    EXPECT_GE(reservoir.SmallFree(), 8u);
    EXPECT_LE(reservoir.SmallFree(), 10u);
    EXPECT_GE(reservoir.LargeFree(), 1u);
    EXPECT_LE(reservoir.LargeFree(), 2u);
}

}  // namespace
