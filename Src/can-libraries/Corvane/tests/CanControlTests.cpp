// A channel on its worker thread: start and stop, bus requests, sending, the callback lists.

#include "can-libraries/Corvane/CanControl.h"
#include "can-libraries/Corvane/tests/CorvaneTestSupport.h"
#include "platform/can/CanFaults.h"
#include "platform/can/Loopback.h"
#include "platform/can/tests/CanTestEnvironment.h"
#include "platform/core/Thread.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace ZorCanDriverKvaser;
using corvane::testing::Node;
using corvane::testing::Reaches;
using corvane::testing::Recorder;
using corvane::testing::TraceLines;
using platform::can::CanCall;
using platform::can::testing::CanTestEnvironment;

namespace {

bool StartClassic(CanControl& control) { return control.Start(false, BITRATE_500K, FD_ARBITRATION_1M, FD_DATA_2M); }

// A one-byte frame; `first` lets a test recognise the payload as well as the identifier.
CanMessage Message(int32_t id, uint8_t first = 0) {
    CanMessage message;
    message.id = id;
    message.dlc = 1;
    message.data[0] = first;
    return message;
}

// A gate a callback waits at until opened.
class Gate {
public:
    // May be called once per gate: a second set_value on the same promise throws
    // std::future_error.
    void Open() { m_open.set_value(); }
    // An opened gate stays open, so a callback that comes here again for a later frame passes at
    // once.
    void Wait() { m_opened.wait(); }

private:
    std::promise<void> m_open;
    // Must be declared after m_open, since members are initialised in order of declaration and
    // this one takes its future from that promise.
    std::shared_future<void> m_opened = m_open.get_future().share();
};

// Counts the open calls in the log whatever their channel, so a test that uses it should keep to
// one channel. The number tells how many times a worker went through an open.
int OpensLogged() {
    int opens = 0;
    for (platform::can::CallRecord const& record : platform::can::CallLog())
        opens += record.call == CanCall::OpenChannel ? 1 : 0;
    return opens;
}

}  // namespace

TEST(CanControl, StartWithoutAnInterfaceFailsAndStopReturnsAtOnce) {
    CanTestEnvironment environment;
    environment.MapChannel(9, L"socketcan:nosuchcan9");
    CanIo io(L"io", 9);
    CanControl control(L"control", io);
    // The open fails on the worker, and Start hands that outcome back as false and leaves no
    // thread behind.
    TraceLines([&] { EXPECT_FALSE(StartClassic(control)); });
    EXPECT_EQ(control.Thread(), nullptr);
    EXPECT_EQ(control.Status(), CanControl::eOffBus);
    ULONGLONG const before = GetTickCount64();
    EXPECT_TRUE(control.Stop());
    // With no worker to wait for, Stop must not use up any of its 3000 ms limit; 100 ms leaves
    // room for a slow machine.
    EXPECT_LT(GetTickCount64() - before, 100u);
    EXPECT_EQ(control.Status(), CanControl::eOffBus);
}

TEST(CanControl, ASecondStartWhileRunningMakesNoSecondWorker) {
    CanTestEnvironment environment;
    CanIo io(L"io", 0);
    CanControl control(L"control", io);
    ASSERT_TRUE(StartClassic(control));
    CWinThread* const worker = control.Thread();
    ASSERT_NE(worker, nullptr);
    EXPECT_EQ(io.State(), CanIo::eOpen);
    // Answers true because a worker runs, although the settings differ from the first start. They
    // are not applied: the thread is the same and the log still holds a single open.
    EXPECT_TRUE(control.Start(true, BITRATE_1M, FD_ARBITRATION_1M, FD_DATA_8M));
    EXPECT_EQ(control.Thread(), worker);
    EXPECT_EQ(OpensLogged(), 1);
}

TEST(CanControl, StartAfterAFailedStartHasTheNewWorkersOutcome) {
    CanTestEnvironment environment;
    CanIo io(L"io", 0);
    CanControl control(L"control", io);
    // The refusal meets the first open and is used up by it, so the second start shows whether any
    // result of the failed worker was kept.
    platform::can::InjectRefusal(0, CanCall::OpenChannel, canERR_HARDWARE);
    TraceLines([&] { EXPECT_FALSE(StartClassic(control)); });
    EXPECT_EQ(control.Thread(), nullptr);
    EXPECT_TRUE(StartClassic(control));
    EXPECT_NE(control.Thread(), nullptr);
    EXPECT_EQ(io.State(), CanIo::eOpen);
}

TEST(CanControl, SendAndBusRequestsBeforeStartAreRefused) {
    CanTestEnvironment environment;
    CanIo io(L"io", 0);
    CanControl control(L"control", io);
    EXPECT_FALSE(control.Send(Message(0x10)));
    // A refused frame must not stay queued, or it would go out after a later start.
    EXPECT_EQ(control.QueueSize(), 0u);
    EXPECT_FALSE(control.GoOnBus());
    EXPECT_EQ(control.Status(), CanControl::eOffBus);
    ASSERT_TRUE(StartClassic(control));
    // Here the request is accepted by a running worker, unlike the same call above, and both the
    // control's status and the channel's state have to follow.
    EXPECT_TRUE(control.GoOnBus());
    EXPECT_EQ(control.Status(), CanControl::eOnBus);
    EXPECT_TRUE(Reaches(io, CanIo::eOnBus));
    EXPECT_TRUE(control.GoOffBus());
    EXPECT_EQ(control.Status(), CanControl::eOffBus);
    EXPECT_TRUE(Reaches(io, CanIo::eOpen));
}

// GoOnBus and GoOffBus return the worker's result of the command, not just that it was handed
// over. Each refusal is therefore visible in the return value, and the status must match what the
// channel really did: still off after a refused bus-on, still on after a refused bus-off.
TEST(CanControl, RefusedBusRequestsAnswerFalseAndTheStatusFollowsTheChannel) {
    CanTestEnvironment environment;
    CanIo io(L"io", 0);
    CanControl control(L"control", io);
    ASSERT_TRUE(StartClassic(control));
    platform::can::InjectRefusal(0, CanCall::BusOn, canERR_HARDWARE);
    std::vector<std::string> lines = TraceLines([&] { EXPECT_FALSE(control.GoOnBus()); });
    ASSERT_EQ(lines.size(), 1u);
    // Only the end of the line is compared, so whatever the trace puts before the message does not
    // matter.
    EXPECT_TRUE(lines[0].ends_with("'GoOnBus failed' on Can Channel '0', handle 0, with CanError: 'Interface error'"))
        << lines[0];
    EXPECT_EQ(control.Status(), CanControl::eOffBus);
    EXPECT_EQ(io.State(), CanIo::eOpen);
    // The next bus-on that is not refused goes on bus.
    EXPECT_TRUE(control.GoOnBus());
    EXPECT_EQ(control.Status(), CanControl::eOnBus);
    EXPECT_EQ(io.State(), CanIo::eOnBus);
    platform::can::InjectRefusal(0, CanCall::BusOff, canERR_HARDWARE);
    lines = TraceLines([&] { EXPECT_FALSE(control.GoOffBus()); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with("'GoOffBus failed' on Can Channel '0', handle 0, with CanError: 'Interface error'"))
        << lines[0];
    EXPECT_EQ(control.Status(), CanControl::eOnBus);
    EXPECT_EQ(io.State(), CanIo::eOnBus);
    // A refused clock scale still goes on bus: false, on bus.
    EXPECT_TRUE(control.GoOffBus());
    platform::can::InjectRefusal(0, CanCall::SetTimerScale, canERR_NOT_SUPPORTED);
    // False does not mean off bus here: the bus-on itself succeeded and a later or earlier step
    // was refused, so a caller has to read Status to know where the channel is.
    TraceLines([&] { EXPECT_FALSE(control.GoOnBus()); });
    EXPECT_EQ(control.Status(), CanControl::eOnBus);
    EXPECT_EQ(io.State(), CanIo::eOnBus);
}

TEST(CanControl, FramesSentOffBusLeaveTheQueueAndReachTheWriteMonitorsOnly) {
    CanTestEnvironment environment;
    // The clock is set before the channel opens and moved on by 7000 microseconds afterwards. A
    // stamp of 7 below thus shows that channel time counts from the open; counted from the clock's
    // zero it would be 1007.
    ASSERT_TRUE(platform::can::SetLoopbackClock(0, 1000000));
    CanIo io(L"io", 2);
    CanControl control(L"control", io);
    Recorder written;
    ASSERT_NE(control.AddCanWriteMonitor(written.Callback()), 0u);
    ASSERT_TRUE(StartClassic(control));
    Node peer(0);
    ASSERT_TRUE(platform::can::AdvanceLoopbackClock(0, 7000));
    std::vector<std::string> const lines = TraceLines([&] {
        EXPECT_TRUE(control.Send(Message(0x30, 1)));
        EXPECT_TRUE(control.Send(Message(0x31, 2)));
        ASSERT_TRUE(written.WaitFor(2));
    });
    // Sending off bus is a normal case and must not leave an error in the trace.
    EXPECT_TRUE(lines.empty());
    std::vector<CanMessage> const frames = written.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].id, 0x30);
    EXPECT_EQ(frames[1].id, 0x31);
    for (CanMessage const& frame : frames) {
        EXPECT_EQ(frame.dir, CanMessage::eSent);
        EXPECT_EQ(frame.time, 7u);  // the channel clock, in its millisecond ticks before bus-on
    }
    EXPECT_EQ(control.QueueSize(), 0u);
    EXPECT_TRUE(peer.Received().empty());
}

// A recorder built with true answers true from its callback, which takes the frame: later
// read-backs do not get it. Read monitors are outside this rule and see the frame whatever the
// read-backs answer.
TEST(CanControl, OneReadMonitorAndTwoReadBacksOfWhichTheFirstTakesEveryFrame) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder monitor, first(true), second(true);
    ASSERT_TRUE(StartClassic(control));
    ASSERT_NE(control.AddCanReadMonitor(monitor.Callback()), 0u);
    ASSERT_NE(control.AddCanReadback(first.Callback()), 0u);
    ASSERT_NE(control.AddCanReadback(second.Callback()), 0u);
    ASSERT_TRUE(control.GoOnBus());
    ASSERT_TRUE(Reaches(io, CanIo::eOnBus));
    Node peer(0);
    for (int32_t id = 1; id <= 20; ++id)
        ASSERT_EQ(peer.Send(id), canOK);
    // Both recorders are awaited, so the test does not depend on whether monitors or read-backs
    // are called first.
    ASSERT_TRUE(first.WaitFor(20));
    ASSERT_TRUE(monitor.WaitFor(20));
    EXPECT_EQ(second.Count(), 0u);
    std::vector<CanMessage> const frames = monitor.Frames();
    for (int32_t id = 1; id <= 20; ++id) {
        // Ids start at 1 and indexes at 0, so frame 20 is at index 19; this checks the order as
        // well as the content.
        EXPECT_EQ(frames[static_cast<size_t>(id - 1)].id, id);
        EXPECT_EQ(frames[static_cast<size_t>(id - 1)].dir, CanMessage::eReceived);
        EXPECT_EQ(frames[static_cast<size_t>(id - 1)].channel, 1);
    }
}

TEST(CanControl, ErrorFramesReachNoCallbackAndAreCountedOnce) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder monitor, readback;
    ASSERT_TRUE(StartClassic(control));
    control.AddCanReadMonitor(monitor.Callback());
    control.AddCanReadback(readback.Callback());
    ASSERT_TRUE(control.GoOnBus());
    ASSERT_TRUE(Reaches(io, CanIo::eOnBus));
    Node peer(0);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(platform::can::InjectLoopbackErrorFrame(0));
    // An ordinary frame sent after the three error frames serves as a marker: once it reaches the
    // monitor, the error frames before it have been read, and the counts can be checked without a
    // sleep.
    ASSERT_EQ(peer.Send(0x99), canOK);
    ASSERT_TRUE(monitor.WaitFor(1));
    EXPECT_EQ(monitor.Count(), 1u);
    EXPECT_EQ(readback.Count(), 1u);
    EXPECT_EQ(control.ErrorFrameCount(), 3u);
    // Reading the count resets it, so the second call gives 0. Code that needs a running total has
    // to add up the results.
    EXPECT_EQ(control.ErrorFrameCount(), 0u);
}

TEST(CanControl, CallbacksAddedBeforeStartAreInForceFromTheFirstTurn) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder first, second;
    // While no worker runs, the list changes on the calling thread; the worker started later finds
    // both callbacks in place.
    CallbackToken const a = control.AddCanReadMonitor(first.Callback());
    CallbackToken const b = control.AddCanReadMonitor(second.Callback());
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, a);
    // An empty callback is refused with token 0, which is why the other tests compare a token with
    // 0 to see whether an add succeeded.
    EXPECT_EQ(control.AddCanReadMonitor({}), 0u);
    ASSERT_TRUE(StartClassic(control));
    ASSERT_TRUE(control.GoOnBus());
    ASSERT_TRUE(Reaches(io, CanIo::eOnBus));
    Node peer(0);
    ASSERT_EQ(peer.Send(0x5), canOK);
    EXPECT_TRUE(first.WaitFor(1));
    EXPECT_TRUE(second.WaitFor(1));
}

TEST(CanControl, ARemovalTakesOnlyTheCallbackOfItsToken) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder kept, removed, written;
    ASSERT_TRUE(StartClassic(control));
    control.AddCanReadMonitor(kept.Callback());
    CallbackToken const token = control.AddCanReadMonitor(removed.Callback());
    ASSERT_TRUE(control.GoOnBus());
    ASSERT_TRUE(Reaches(io, CanIo::eOnBus));
    Node peer(0);
    ASSERT_EQ(peer.Send(0x1), canOK);
    ASSERT_TRUE(removed.WaitFor(1));
    EXPECT_FALSE(control.RemoveCanReadMonitor(0));
    // True tells that the change was carried out, not that a callback was found. The token belongs
    // to a read monitor, so the read-back list stays as it was and the next call still finds its
    // entry.
    EXPECT_TRUE(control.RemoveCanReadback(token));  // another list: nothing to take
    EXPECT_TRUE(control.RemoveCanReadMonitor(token));
    ASSERT_EQ(peer.Send(0x2), canOK);
    ASSERT_TRUE(kept.WaitFor(2));
    // The kept monitor was added first and would be called first, so its second frame alone does
    // not prove that the other was left out. Pump gives the worker time to finish the frame.
    control.Pump();
    EXPECT_EQ(removed.Count(), 1u);
}

TEST(CanControl, ABusOffRequestIsExecutedBeforeFramesReceivedMeanwhile) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    Recorder monitor;
    Gate gate;
    std::atomic<bool> holding{false};
    ASSERT_TRUE(StartClassic(control));
    control.AddCanReadMonitor(monitor.Callback());
    // Runs on the worker when it drains the queue, so waiting here stops all the worker's other
    // duties until the gate opens.
    control.AddCanWriteMonitor([&](CanMessage const&) {
        holding = true;
        gate.Wait();
        return false;
    });
    ASSERT_TRUE(control.GoOnBus());
    ASSERT_TRUE(Reaches(io, CanIo::eOnBus));
    Node peer(0);
    ASSERT_TRUE(control.Send(Message(0x10)));
    ASSERT_TRUE(platform::testing::Eventually([&] { return holding.load(); }));
    // The worker is held in the write monitor: frames arrive and the bus-off waits beside them.
    for (int32_t id = 1; id <= 5; ++id)
        ASSERT_EQ(peer.Send(id), canOK);
    std::atomic<bool> requesting{false};
    // GoOffBus blocks until the worker has answered, so it needs a thread of its own; called here
    // it would keep the test from opening the gate.
    std::future<bool> offBus = std::async(std::launch::async, [&] {
        requesting = true;
        return control.GoOffBus();
    });
    // The request waits for the held worker.
    ASSERT_TRUE(platform::testing::Eventually([&] { return requesting.load(); }));
    // The flag is set just before the call and does not prove that the command is in the mailbox;
    // the pause gives it time to get there. The channel must still be on bus, as the worker cannot
    // act yet.
    Sleep(200);
    EXPECT_EQ(io.State(), CanIo::eOnBus);
    gate.Open();
    EXPECT_TRUE(offBus.get());
    EXPECT_EQ(control.Status(), CanControl::eOffBus);
    EXPECT_EQ(io.State(), CanIo::eOpen);
    control.Pump();
    // At the gate's opening the worker has both a bus-off and five frames waiting. No frame at the
    // monitor means that the command went first and the frames were dropped with the bus.
    EXPECT_EQ(monitor.Count(), 0u);
}

TEST(CanControl, StopOnBusClosesTheChannelAndStartOpensItOnANewWorker) {
    CanTestEnvironment environment;
    CanIo io(L"io", 0);
    CanControl control(L"control", io);
    ASSERT_TRUE(StartClassic(control));
    ASSERT_TRUE(control.GoOnBus());
    ASSERT_TRUE(Reaches(io, CanIo::eOnBus));
    // Stop is called without GoOffBus before it: it has to bring the channel from on bus to closed
    // by itself.
    EXPECT_TRUE(control.Stop());
    EXPECT_EQ(io.State(), CanIo::eClosed);
    EXPECT_EQ(control.Status(), CanControl::eOffBus);
    EXPECT_EQ(control.Thread(), nullptr);
    EXPECT_FALSE(control.Send(Message(0x1)));
    ASSERT_TRUE(StartClassic(control));
    EXPECT_NE(control.Thread(), nullptr);
    EXPECT_EQ(io.State(), CanIo::eOpen);
    // The second start opened the channel again instead of reusing the first open.
    EXPECT_EQ(OpensLogged(), 2);
}

TEST(CanControl, StopGivesUpOnAWorkerHeldInACallbackAndTheControlWaitsForItAtTheEnd) {
    CanTestEnvironment environment;
    // The channel, gate and flag are declared outside the inner block because the held worker
    // still uses them while the control is being destroyed.
    CanIo io(L"io", 1);
    Gate gate;
    std::atomic<bool> holding{false};
    {
        CanControl control(L"control", io);
        ASSERT_TRUE(StartClassic(control));
        control.AddCanReadMonitor([&](CanMessage const&) {
            holding = true;
            gate.Wait();
            return false;
        });
        ASSERT_TRUE(control.GoOnBus());
        ASSERT_TRUE(Reaches(io, CanIo::eOnBus));
        Node peer(0);
        ASSERT_EQ(peer.Send(0x1), canOK);
        ASSERT_TRUE(platform::testing::Eventually([&] { return holding.load(); }));
        ULONGLONG const before = GetTickCount64();
        std::vector<std::string> const lines = TraceLines([&] { EXPECT_FALSE(control.Stop()); });
        // Stop has to give up near its 3000 ms limit; the further 2000 ms allow for a loaded
        // machine.
        EXPECT_LT(GetTickCount64() - before, CanControl::kWorkerWaitMs + 2000u);
        EXPECT_EQ(lines, std::vector<std::string>{"CanControl 'control': the worker did not end within 3000 ms"});
        EXPECT_EQ(control.Thread(), nullptr);
        EXPECT_EQ(control.Status(), CanControl::eOffBus);
        // The old worker is still in its callback and has the channel, so a new start must be
        // refused even though Thread is already null.
        TraceLines([&] { EXPECT_FALSE(StartClassic(control)); });
        // Has to come before the block ends: the control's destructor waits for the worker, which
        // cannot leave the callback while the gate is shut.
        gate.Open();
    }
    // The state is read as soon as the control is gone, so eClosed shows that its end waited for
    // the worker to close the channel.
    EXPECT_EQ(io.State(), CanIo::eClosed);
}

TEST(CanControl, StartGivesUpOnAnOpenThatDoesNotReturn) {
    CanTestEnvironment environment;
    CanIo io(L"io", 0);
    CanControl control(L"control", io);
    // The open runs on the worker, so the stall holds that thread while Start waits on this one
    // and runs into its limit.
    platform::can::InjectStall(0, CanCall::OpenChannel);
    std::vector<std::string> const lines = TraceLines([&] { EXPECT_FALSE(StartClassic(control)); });
    EXPECT_EQ(lines,
              std::vector<std::string>{"CanControl 'control': the worker did not open channel 0 within 3000 ms"});
    EXPECT_EQ(control.Thread(), nullptr);
    platform::can::ReleaseStalls();
    // The late worker closes what it opened and ends; then the control starts anew.
    ASSERT_TRUE(platform::testing::Eventually([&] { return StartClassic(control); }));
    EXPECT_EQ(io.State(), CanIo::eOpen);
    EXPECT_NE(control.Thread(), nullptr);
}

TEST(CanControl, SendDirectDrainsOnTheCallingThread) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    CanControl control(L"control", io);
    // Zero stands for a monitor that was not called. A plain variable is enough as long as the
    // monitor runs on this thread, which is what the test expects.
    DWORD monitorThread = 0;
    control.AddCanWriteMonitor([&](CanMessage const&) {
        monitorThread = GetCurrentThreadId();
        return false;
    });
    control.SendDirect(Message(0x1));
    EXPECT_EQ(monitorThread, 0u);  // nothing queued while no worker runs
    ASSERT_TRUE(StartClassic(control));
    ASSERT_TRUE(control.GoOnBus());
    ASSERT_TRUE(Reaches(io, CanIo::eOnBus));
    Node peer(0);
    // The frame is written before SendDirect returns, so the checks follow without a wait. A
    // single received frame also shows that 0x1, sent before the start, was dropped and not kept
    // for later.
    control.SendDirect(Message(0x2, 0x77));
    EXPECT_EQ(monitorThread, GetCurrentThreadId());
    std::vector<CanMessage> const received = peer.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].id, 0x2);
    EXPECT_EQ(received[0].data[0], 0x77);
}
