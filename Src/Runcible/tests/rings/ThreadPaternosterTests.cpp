/*
 * Pins down how two byte rings pass contiguous blocks from a writer to a reader:
 * CThreadPaternoster with one buffer, CGrowableThreadPaternoster with a second ring to move to. A
 * block goes through write, commit_write, read and commit_read in that order; it becomes readable
 * with the write's commit, and its room comes back with the read's commit. The single-threaded
 * tests check addresses, counts and event states, while the threaded ones let a writer block and
 * check what releases it. The last two share a template that hunts for lost wake-ups on the read
 * event.
 */
#include "Runcible/ThreadPaternoster.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Gives byte pointers, so that differences and offsets between blocks count in bytes.
unsigned char* At(void* p) { return static_cast<unsigned char*>(p); }

// A time-out of 0 polls the event without blocking. An auto-reset event would lose its signal by
// being asked.
bool Signalled(CEvent& event) { return WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

TEST(ThreadPaternoster, CommittedBytesBecomeReadableOnlyWithTheLastRunningReservation) {
    CThreadPaternoster ring(10240);
    void* first = ring.write(1024);
    ASSERT_NE(first, nullptr);
    void* last = first;
    // Nine blocks of 1024 stay reserved at once. They lie back to back, so the ninth starts 8 *
    // 1024 = 8192 bytes after the first.
    for (int i = 1; i < 9; ++i) {
        last = ring.write(1024);
        ASSERT_NE(last, nullptr) << i;
    }
    EXPECT_EQ(At(last) - At(first), 8192);
    EXPECT_EQ(ring.running_writes(), 9u);
    // The written count already includes reserved bytes, before any commit.
    EXPECT_EQ(ring.written(), 9216u);
    // commit_write takes no block, so the ring can go only by the number of running reservations.
    // After eight commits one still runs and nothing is readable; the ninth publishes all 9216
    // bytes together.
    for (int i = 0; i < 8; ++i) {
        ring.commit_write();
        EXPECT_EQ(ring.to_read(), 0u) << i;
    }
    EXPECT_EQ(ring.read(1), nullptr) << "nothing readable while a reservation runs";
    ring.commit_write();
    EXPECT_EQ(ring.to_read(), 9216u);
    EXPECT_EQ(ring.running_writes(), 0u);
    EXPECT_TRUE(Signalled(ring.ready_to_read()));
}

TEST(ThreadPaternoster, BlockFillingTheEndWrapsAndOneByteAlwaysStaysFree) {
    CThreadPaternoster ring(10240);
    unsigned char* start = At(ring.write(1024));
    ring.commit_write();
    for (int i = 1; i < 9; ++i) {
        ASSERT_NE(ring.write(1024), nullptr);
        ring.commit_write();
    }
    // Committing this read moves the read position to 1024, which is the room the wrapped blocks
    // below compete for.
    ASSERT_EQ(ring.read(1024), start);
    ring.commit_read();

    // Exactly to the end of the buffer.
    EXPECT_EQ(At(ring.write(1024)), start + 9216);
    ring.commit_write();
    // A full block would make the write position reach the committed read position.
    EXPECT_EQ(ring.write(1024), nullptr);
    // After the wrap the write position is 0 and the committed read position 1024. A block of 1023
    // stops one byte short of it, and even a single further byte would make the two meet.
    EXPECT_EQ(At(ring.write(1023)), start);
    ring.commit_write();
    EXPECT_EQ(ring.write(1), nullptr);

    // The reader follows the blocks over the wrap.
    for (int i = 1; i < 10; ++i)
        ASSERT_EQ(At(ring.read(1024)), start + 1024 * i) << i;
    EXPECT_EQ(At(ring.read(1023)), start);
    // One commit covers the ten reads before it.
    ring.commit_read();
    EXPECT_EQ(ring.to_read(), 0u);
}

TEST(ThreadPaternoster, EmptyRingStartsAtTheBeginningAgain) {
    CThreadPaternoster ring(1000);
    unsigned char* start = At(ring.write(300));
    ring.commit_write();
    ASSERT_NE(ring.write(300), nullptr);
    ring.commit_write();
    // Two reads under one commit empty the ring with both positions at 600. From there a block of
    // 900 fits neither the 400 bytes up to the end nor the 600 in front, so it succeeds only
    // because an empty ring starts over.
    ring.read(300);
    ring.read(300);
    ring.commit_read();
    EXPECT_EQ(At(ring.write(900)), start);
    ring.commit_write();
    EXPECT_EQ(At(ring.read(900)), start);
}

TEST(ThreadPaternoster, ReadOfMoreThanIsReadableGivesNull) {
    CThreadPaternoster ring(1000);
    ring.write(100);
    ring.commit_write();
    // A refused read consumes nothing: the count is still 100 afterwards, and the parts of 40 and
    // 60 can be taken.
    EXPECT_EQ(ring.read(101), nullptr);
    EXPECT_EQ(ring.to_read(), 100u);
    EXPECT_NE(ring.read(40), nullptr);
    EXPECT_NE(ring.read(60), nullptr) << "a block may be read in several parts";
    // The count drops with the read itself; no commit_read has run here.
    EXPECT_EQ(ring.to_read(), 0u);
}

TEST(ThreadPaternoster, CommitReadSignalsWriteWhenEmptyAndReadWhenBytesRemain) {
    CThreadPaternoster ring(1000, true);
    void* a = ring.write(100);
    ring.commit_write();
    ring.write(100);
    ring.commit_write();
    ASSERT_EQ(ring.read(100), a);
    // The second block is still unread, so the event has to stay set, or a reader about to wait
    // would sleep on readable bytes.
    ring.commit_read();
    EXPECT_TRUE(Signalled(ring.ready_to_read()));

    ring.read(100);
    ring.commit_read();
    EXPECT_FALSE(Signalled(ring.ready_to_read()));
    EXPECT_TRUE(ring.in_buffer(a));
    // The first block begins at the start of the buffer, so its address plus 1000 is the first one
    // outside.
    EXPECT_FALSE(ring.in_buffer(At(a) + 1000));
}

TEST(ThreadPaternoster, StreamingReaderKeepsTheReadEventUntilItArmsIt) {
    CThreadPaternoster ring(1000, true);
    ring.write(100);
    ring.commit_write();
    ring.read(100);
    // Unlike commit_read, this leaves the read event set although the ring is now empty. Resetting
    // it is left to arm_read_event.
    ring.commit_read_streaming();
    EXPECT_TRUE(Signalled(ring.ready_to_read())) << "a streaming reader resets nothing while it reads";

    // Arming looks at the ring again: it resets the event and returns true when nothing is
    // readable, and otherwise returns false with the event still set. A reader may wait only after
    // true.
    EXPECT_TRUE(ring.arm_read_event()) << "nothing readable: the reader may wait";
    EXPECT_FALSE(Signalled(ring.ready_to_read()));
    ring.write(100);
    ring.commit_write();
    EXPECT_TRUE(Signalled(ring.ready_to_read())) << "a commit after arming signals";
    EXPECT_FALSE(ring.arm_read_event()) << "a block is readable: no wait";
    EXPECT_TRUE(Signalled(ring.ready_to_read()));
}

TEST(ThreadPaternoster, StreamingReaderThatEmptiesTheRingReleasesABlockedWriter) {
    CThreadPaternoster ring(12000, true);
    ASSERT_NE(ring.write(6000), nullptr);
    ring.commit_write();
    // Shared with the writer thread while it runs, hence atomic.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        EXPECT_NE(ring.write(7000), nullptr);
        done = true;
    });
    // Gives the writer time to reach its wait. A slow start cannot fail the check that follows,
    // since done is then still false.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done);
    ring.read(6000);
    // With 6000 bytes in use neither side of them had room for 7000. Emptying the ring must wake
    // the writer through the streaming commit too, or the join would hang.
    ring.commit_read_streaming();
    writer.join();
    EXPECT_TRUE(done);
}

TEST(ThreadPaternoster, BlockingWriteThatCanNeverFitReturnsAtOnce) {
    CThreadPaternoster ring(12000, true);
    // There is no reader here, so a wait would never end. One byte stays free, which makes 11999
    // the largest block for a ring of 12000.
    EXPECT_EQ(ring.write(12000), nullptr);
    EXPECT_EQ(ring.write(20000), nullptr);
    EXPECT_NE(ring.write(11999), nullptr);
}

TEST(ThreadPaternoster, BlockingWriteWaitsUntilTheReaderHasEmptiedTheRing) {
    CThreadPaternoster ring(12000, true);
    ASSERT_NE(ring.write(5000), nullptr);
    ring.commit_write();
    ASSERT_NE(ring.write(5000), nullptr);
    ring.commit_write();

    std::atomic<bool> done{false};
    // Not atomic: the writer thread sets it and the test looks at it only after the join.
    void* block = nullptr;
    std::thread writer([&] {
        block = ring.write(5000);
        done = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done);
    ring.read(5000);
    // Now 2000 bytes are free at the end and 5000 in front. A block of 5000 in front would bring
    // the write position onto the read position, so it still has to wait.
    ring.commit_read();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done) << "half a ring read is not enough";
    ring.read(5000);
    ring.commit_read();
    writer.join();
    EXPECT_TRUE(done);
    EXPECT_NE(block, nullptr);
}

TEST(ThreadPaternoster, BlockedWriterWaitsWhileAnotherReservationRuns) {
    CThreadPaternoster ring(1000, true, true);
    ASSERT_NE(ring.write(600), nullptr);
    ring.commit_write();
    // Stays uncommitted while the writer below blocks: 600 + 300 bytes are in use and 500 do not
    // fit.
    ASSERT_NE(ring.write(300), nullptr);

    std::atomic<bool> done{false};
    void* block = nullptr;
    std::thread writer([&] {
        block = ring.write(500);
        done = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done);
    ring.read(600);
    // This frees 600 bytes in front, enough for the 500 wanted. The writer still has to wait,
    // because a blocked write resumes on an empty ring and not merely on sufficient room.
    ring.commit_read();
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done) << "the ring is not empty while a reservation runs";
    // Ends the reservation of 300 bytes. The blocked writer holds none yet, so this commit makes
    // the block readable at once.
    ring.commit_write();
    ring.read(300);
    ring.commit_read();
    writer.join();
    EXPECT_TRUE(done);
    EXPECT_NE(block, nullptr);
}

TEST(ThreadPaternoster, ShutdownReleasesABlockedWriterWithNull) {
    CThreadPaternoster ring(1000, true);
    ring.write(900);
    ring.commit_write();
    // Starts as a non-null address, so that null after the join can only come from the released
    // write.
    void* block = &ring;
    std::thread writer([&] { block = ring.write(500); });
    std::this_thread::sleep_for(30ms);
    ring.shutdown();
    writer.join();
    EXPECT_EQ(block, nullptr);
    // The 10 bytes would fit beside the 900 in use, so it is the shutdown that refuses them.
    EXPECT_EQ(ring.write(10), nullptr) << "a blocking ring stays shut";
}

TEST(ThreadPaternoster, ResizeDiscardsEverything) {
    CThreadPaternoster ring(1000);
    ring.write(100);
    ring.commit_write();
    // The unread 100 bytes are dropped and the read event is reset with them. The positions start
    // over as well, since a block of 1999, the largest possible, fits afterwards.
    ring.resize(2000);
    EXPECT_EQ(ring.len(), 2000u);
    EXPECT_EQ(ring.to_read(), 0u);
    EXPECT_EQ(ring.written(), 0u);
    EXPECT_FALSE(Signalled(ring.ready_to_read()));
    EXPECT_NE(ring.write(1999), nullptr);
}

TEST(GrowableThreadPaternoster, FullRingSwitchesToADoubledRingAndThenGivesNullWithoutWait) {
    CGrowableThreadPaternoster ring(3000, 10000);
    void* first = ring.write(2000, false);
    ASSERT_NE(first, nullptr);
    // The growable ring takes the block's address back at each commit, as blocks of two rings can
    // be in use at once.
    ring.commit_write(first);

    // 2000 + 2000 exceed the first ring of 3000, so this block opens the second one. The third
    // brings that to 5500 bytes.
    void* second = ring.write(2000, false);
    ASSERT_NE(second, nullptr);
    ring.commit_write(second);
    // 5000 bytes fit the new ring of 6000 but not one of 3000.
    void* third = ring.write(3500, false);
    ASSERT_NE(third, nullptr);
    ring.commit_write(third);
    EXPECT_EQ(ring.to_read(), 7500u);

    // With 5500 of 6000 bytes taken and the first ring still unread, there is no ring left to move
    // to. The false argument asks for null instead of a wait.
    EXPECT_EQ(ring.write(3000, false), nullptr) << "both rings in use";

    // The reader drains the first ring, moves to the second and releases the first.
    EXPECT_EQ(ring.read(2000), first);
    ring.commit_read(first);
    EXPECT_EQ(ring.read(2000), second);
    ring.commit_read(second);
    EXPECT_EQ(ring.read(3500), third);
    ring.commit_read(third);
    EXPECT_EQ(ring.to_read(), 0u);
    EXPECT_TRUE(WaitForSingleObject(ring.ready_for_write(), 0) == WAIT_OBJECT_0);
}

TEST(GrowableThreadPaternoster, RingsGrowUpToTheMaximum) {
    CGrowableThreadPaternoster ring(1000, 3000);
    EXPECT_EQ(ring.write(3000, false), nullptr) << "never larger than the maximum";
    // Doubling 1000 would give 2000, too little for this block, so the new ring has to follow the
    // block's size within the maximum.
    void* block = ring.write(2500, false);
    ASSERT_NE(block, nullptr);
    ring.commit_write(block);
    EXPECT_EQ(ring.read(2500), block);
    ring.commit_read(block);
}

TEST(GrowableThreadPaternoster, WaitingWriterResumesOnlyWhenBothRingsAreDrained) {
    CGrowableThreadPaternoster ring(1000, 2000);
    void* a = ring.write(900, false);
    ring.commit_write(a);
    // 900 bytes fill most of the first ring of 1000, so this block goes to the second one.
    void* b = ring.write(1500, false);
    ASSERT_NE(b, nullptr);
    ring.commit_write(b);

    // An old signal of an earlier drain must not let the writer into a ring still being read.
    ring.ready_for_write().SetEvent();
    std::atomic<bool> done{false};
    void* c = nullptr;
    std::thread writer([&] {
        c = ring.write(1500, true);
        done = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(done);
    EXPECT_EQ(ring.read(900), a);
    ring.commit_read(a);
    std::this_thread::sleep_for(30ms);
    // The first ring is empty again but holds less than 1500 bytes, and the second is still
    // occupied by the other block.
    EXPECT_FALSE(done);
    EXPECT_EQ(ring.read(1500), b);
    ring.commit_read(b);
    writer.join();
    ASSERT_NE(c, nullptr);
    ring.commit_write(c);
    EXPECT_EQ(ring.read(1500), c);
    ring.commit_read(c);
}

TEST(GrowableThreadPaternoster, ShutdownReleasesAWaitingWriter) {
    // The first size equals the maximum, so the second ring is no larger and takes just one block
    // of 900. The third such write has to wait.
    CGrowableThreadPaternoster ring(1000, 1000);
    void* a = ring.write(900, false);
    ring.commit_write(a);
    void* b = ring.write(900, false);
    ring.commit_write(b);
    void* c = &ring;
    std::thread writer([&] { c = ring.write(900, true); });
    std::this_thread::sleep_for(30ms);
    ring.shutdown();
    writer.join();
    EXPECT_EQ(c, nullptr);
    EXPECT_EQ(ring.write(10, false), nullptr);
}

TEST(GrowableThreadPaternoster, CommitReadKeepsTheReadEventWhileBytesRemainAndResetsItWhenDrained) {
    CGrowableThreadPaternoster ring(1000, 4000);
    void* a = ring.write(100, false);
    ring.commit_write(a);
    void* b = ring.write(100, false);
    ring.commit_write(b);
    EXPECT_TRUE(Signalled(ring.ready_to_read()));

    ASSERT_EQ(ring.read(100), a);
    // One block is left: the read event stays set, and the write event is not signalled until the
    // ring is drained.
    ring.commit_read(a);
    EXPECT_TRUE(Signalled(ring.ready_to_read()));
    EXPECT_FALSE(Signalled(ring.ready_for_write()));

    ASSERT_EQ(ring.read(100), b);
    ring.commit_read(b);
    EXPECT_FALSE(Signalled(ring.ready_to_read()));
    EXPECT_TRUE(Signalled(ring.ready_for_write()));

    void* c = ring.write(100, false);
    ring.commit_write(c);
    EXPECT_TRUE(Signalled(ring.ready_to_read())) << "a commit after the drain signals again";
}

// The writer sends one block at a time and waits until it has been taken, so the reader drains
// the ring and goes to sleep before nearly every block; a wake-up lost between its last look and
// its wait leaves it waiting out the long time-out.
// The reader counts a block as taken before it commits the read, so the next block is committed
// while the reader is still deciding whether the ring has been emptied.
template <class Write, class Read, class Commit>
void EveryBlockWakesASleepingReader(CEvent& readable, Write write, Read read, Commit commit) {
    constexpr int kBlocks = 3000;
    // Far longer than any expected delay, so that running out means a missed signal and not a slow
    // machine.
    constexpr DWORD kLostWakeupMs = 5000;
    std::atomic<int> taken{0};
    std::thread writer([&] {
        // Every fifth block is held back by 0 to 120 microseconds: block 5 by 5 % 7 * 20 = 100,
        // block 35 by 0.
        for (int i = 0; i < kBlocks; ++i) {
            // Some blocks come at once, others after the reader may have settled in its wait.
            if (i % 5 == 0)
                std::this_thread::sleep_for(std::chrono::microseconds(i % 7 * 20));
            write(i);
            while (taken.load() <= i)
                std::this_thread::yield();
        }
    });
    int timeouts = 0;
    int mismatches = 0;
    while (taken.load() < kBlocks && timeouts == 0) {
        int value = 0;
        // The reader looks first and waits only when it finds nothing. Waking up is no proof of a
        // block, so it goes back to look again.
        if (!read(value)) {
            if (WaitForSingleObject(readable, kLostWakeupMs) != WAIT_OBJECT_0)
                ++timeouts;
            continue;
        }
        // Block i carries the number i, so a lost, repeated or reordered block shows up as a
        // mismatch.
        if (value != taken.load())
            ++mismatches;
        taken.fetch_add(1);
        commit();
    }
    // After a time-out the writer still spins until its block is taken. Setting the count to the
    // end satisfies that condition for every remaining block, so the join can return.
    if (timeouts)
        taken.store(kBlocks);
    writer.join();
    EXPECT_EQ(timeouts, 0) << "a committed block did not wake the reader";
    EXPECT_EQ(mismatches, 0);
}

TEST(ThreadPaternoster, EveryCommitWakesAReaderSleepingOnTheReadEvent) {
    CThreadPaternoster ring(4096);
    EveryBlockWakesASleepingReader(
        ring.ready_to_read(),
        [&ring](int i) {
            void* block = ring.write(sizeof i);
            std::memcpy(block, &i, sizeof i);
            ring.commit_write();
        },
        [&ring](int& value) {
            void* block = ring.to_read() >= sizeof value ? ring.read(sizeof value) : nullptr;
            if (!block)
                return false;
            std::memcpy(&value, block, sizeof value);
            return true;
        },
        [&ring] { ring.commit_read(); });
}

TEST(GrowableThreadPaternoster, EveryCommitWakesAReaderSleepingOnTheReadEvent) {
    CGrowableThreadPaternoster ring(4096, 16384);
    // Carries the address from the read to the commit, which needs it. Both lambdas run on the
    // reader's thread, so it needs no lock.
    void* last = nullptr;
    EveryBlockWakesASleepingReader(
        ring.ready_to_read(),
        [&ring](int i) {
            void* block = ring.write(sizeof i, true);
            std::memcpy(block, &i, sizeof i);
            ring.commit_write(block);
        },
        [&ring, &last](int& value) {
            last = ring.to_read() >= sizeof value ? ring.read(sizeof value) : nullptr;
            if (!last)
                return false;
            std::memcpy(&value, last, sizeof value);
            return true;
        },
        [&ring, &last] { ring.commit_read(last); });
}

}  // namespace
