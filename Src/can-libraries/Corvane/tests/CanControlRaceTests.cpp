// Controls driven from several threads at once (these tests are what ThreadSanitizer checks):
// every frame is written once, received once, and nothing is torn.

#include "can-libraries/Corvane/CanControl.h"
#include "can-libraries/Corvane/tests/CorvaneTestSupport.h"
#include "platform/can/Loopback.h"
#include "platform/can/tests/CanTestEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <set>
#include <thread>

using namespace ZorCanDriverKvaser;
using corvane::testing::Node;
using corvane::testing::Reaches;
using corvane::testing::Recorder;
using platform::can::testing::CanTestEnvironment;

namespace {

// The steps run from left to right and stop at the first that fails, so the bus-on is requested
// from a running worker and the wait for eOnBus begins after an accepted request.
bool StartOnBus(CanControl& control, CanIo const& io) {
    return control.Start(false, BITRATE_1M, FD_ARBITRATION_1M, FD_DATA_2M) && control.GoOnBus() &&
           Reaches(io, CanIo::eOnBus);
}

// The payload repeats the identifier in all its four bytes, hence dlc 4. On a little-endian
// machine id 0x123 gives the bytes 23 01 00 00.
CanMessage Numbered(int32_t id) {
    CanMessage message;
    message.id = id;
    message.dlc = 4;
    std::memcpy(message.data, &id, sizeof(id));
    return message;
}

// Every id of [first, first + count) exactly once among the frames.
void ExpectEachOnce(std::vector<CanMessage> const& frames, int32_t first, int32_t count) {
    // A multiset keeps duplicates, so the two sizes below catch different errors. With count 3,
    // the ids 1, 1, 3 pass the first check (three frames) and fail the second (two distinct ids);
    // a lost frame fails both. Ids outside the range are passed over, so a list may hold other
    // traffic too.
    std::multiset<int32_t> ids;
    for (CanMessage const& frame : frames)
        if (frame.id >= first && frame.id < first + count)
            ids.insert(frame.id);
    EXPECT_EQ(ids.size(), static_cast<size_t>(count));
    EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), static_cast<size_t>(count));
}

}  // namespace

// The two directions use separate id ranges that fit in 11 bits: the senders take 0x100 to 0x483
// (3 * 300 ids), the bursts 0x600 to 0x7F3 (10 * 50 ids). A frame in the wrong place can thus be
// told by its id.
TEST(CanControlRaces, SendsFromThreeThreadsDuringBurstsAreEachWrittenOnce) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder written, received;
    control.AddCanWriteMonitor(written.Callback());
    control.AddCanReadMonitor(received.Callback());
    ASSERT_TRUE(StartOnBus(control, io));
    Node peer(0);
    constexpr int32_t kPerThread = 300;
    std::vector<std::thread> senders;
    for (int32_t t = 0; t < 3; ++t)
        senders.emplace_back([&, t] {
            for (int32_t i = 0; i < kPerThread; ++i)
                EXPECT_TRUE(control.Send(Numbered(0x100 + t * kPerThread + i)));
        });
    for (int32_t burst = 0; burst < 10; ++burst) {
        std::vector<platform::can::Frame> frames(50);
        for (size_t i = 0; i < frames.size(); ++i)
            frames[i].id = static_cast<uint32_t>(0x600 + burst * 50 + static_cast<int32_t>(i));
        ASSERT_TRUE(platform::can::InjectLoopbackFrames(0, frames));
    }
    for (std::thread& sender : senders)
        sender.join();
    // The monitors run on other threads than this one, so both totals are awaited before the lists
    // are compared.
    ASSERT_TRUE(written.WaitFor(3 * kPerThread));
    ASSERT_TRUE(received.WaitFor(500));
    ExpectEachOnce(written.Frames(), 0x100, 3 * kPerThread);
    ExpectEachOnce(peer.Received(), 0x100, 3 * kPerThread);
    ExpectEachOnce(received.Frames(), 0x600, 500);
}

// Two threads feed one output queue, and both the worker and the SendDirect caller drain it. The
// queued ids are 0x100 to 0x28F, the direct ones 0x290 to 0x41F, so a frame written by both drains
// shows up as a duplicate id.
TEST(CanControlRaces, SendDirectAndTheWorkersDrainNeverWriteAFrameTwice) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder written;
    control.AddCanWriteMonitor(written.Callback());
    ASSERT_TRUE(StartOnBus(control, io));
    Node peer(0);
    constexpr int32_t kEach = 400;
    std::thread queued([&] {
        for (int32_t i = 0; i < kEach; ++i)
            control.Send(Numbered(0x100 + i));
    });
    std::thread direct([&] {
        for (int32_t i = 0; i < kEach; ++i)
            control.SendDirect(Numbered(0x100 + kEach + i));
    });
    queued.join();
    direct.join();
    ASSERT_TRUE(written.WaitFor(2 * kEach));
    // The exact count is taken after Pump, so that a frame written twice has had its chance to
    // appear as an 801st.
    control.Pump();
    EXPECT_EQ(written.Count(), static_cast<size_t>(2 * kEach));
    ExpectEachOnce(written.Frames(), 0x100, 2 * kEach);
    std::vector<CanMessage> const received = peer.Received();
    // ExpectEachOnce passes over foreign ids; the plain size also rules out frames outside the
    // range.
    EXPECT_EQ(received.size(), static_cast<size_t>(2 * kEach));
    ExpectEachOnce(received, 0x100, 2 * kEach);
}

TEST(CanControlRaces, CallbacksChangedWhileFramesArriveLeaveTheOthersWhole) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder steady;
    control.AddCanReadMonitor(steady.Callback());
    ASSERT_TRUE(StartOnBus(control, io));
    Node peer(0);
    constexpr int32_t kFrames = 1000;
    std::atomic<bool> sending{true};
    std::thread changer([&] {
        // The callbacks write into these recorders, which end with this thread. List changes are
        // made on the worker, so the last removal may still be pending after the loop; the Pump
        // below comes before the recorders go.
        Recorder passing, written;
        while (sending.load()) {
            CallbackToken const read = control.AddCanReadMonitor(passing.Callback());
            CallbackToken const back = control.AddCanReadback(passing.Callback());
            CallbackToken const write = control.AddCanWriteMonitor(written.Callback());
            control.RemoveCanReadMonitor(read);
            control.RemoveCanReadback(back);
            control.RemoveCanWriteMonitor(write);
        }
        control.Pump();
    });
    for (int32_t i = 0; i < kFrames; ++i) {
        // The order is checked through the first data byte, which is i modulo 256 (frame 256
        // carries 0 again). The ids run from 0x100 to 0x4E7, clear of the 0x7F0 sent by the
        // control.
        ASSERT_EQ(peer.Send(0x100 + i % 0x600, {static_cast<uint8_t>(i)}), canOK);
        // Ten frames go the other way, so that the write monitors are in use while they change.
        // They must not reach the read monitor: its total has to be exactly kFrames.
        if (i % 100 == 0)
            control.Send(Numbered(0x7F0));
    }
    ASSERT_TRUE(steady.WaitFor(kFrames));
    sending = false;
    changer.join();
    std::vector<CanMessage> const frames = steady.Frames();
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames));
    for (int32_t i = 0; i < kFrames; ++i)
        EXPECT_EQ(frames[static_cast<size_t>(i)].data[0], static_cast<uint8_t>(i));
}

TEST(CanControlRaces, StopDuringTrafficEndsTheWorkerAndClosesTheChannel) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder received, written;
    control.AddCanReadMonitor(received.Callback());
    control.AddCanWriteMonitor(written.Callback());
    ASSERT_TRUE(StartOnBus(control, io));
    // Traffic at bus pace: bursts of ten frames a millisecond from each side.
    std::atomic<bool> traffic{true};
    std::thread peerThread([&] {
        Node peer(0);
        int32_t id = 0;
        while (traffic.load()) {
            // The increment comes before the modulo: ids run from 1 to 0x7FE, then 0, and stay
            // within 11 bits.
            for (int i = 0; i < 10; ++i)
                peer.Send(++id % 0x7FF);
            Sleep(1);
        }
    });
    std::thread sender([&] {
        int32_t id = 0;
        while (traffic.load()) {
            // The result is ignored because this thread goes on sending during and after the stop,
            // when a refusal is expected.
            for (int i = 0; i < 10; ++i)
                control.Send(Numbered(++id % 0x7FF));
            Sleep(1);
        }
    });
    // Both directions must have carried frames before the stop, or it would not meet any traffic.
    EXPECT_TRUE(received.WaitFor(200));
    EXPECT_TRUE(written.WaitFor(200));
    EXPECT_TRUE(control.Stop());
    EXPECT_EQ(control.Thread(), nullptr);
    EXPECT_EQ(io.State(), CanIo::eClosed);
    // The flag falls after the checks on Stop, so both threads are still producing while the
    // worker ends.
    traffic = false;
    peerThread.join();
    sender.join();
    // Counted after both threads have ended: with no worker left, neither old traffic nor the
    // refused frame may raise it.
    size_t const seen = received.Count();
    EXPECT_FALSE(control.Send(Numbered(1)));
    EXPECT_EQ(received.Count(), seen);
}
