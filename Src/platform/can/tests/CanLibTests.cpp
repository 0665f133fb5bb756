// The call table on loopback buses: handles, back-end choice, frame checks, refusals, the call log.

#include "platform/can/CanFaults.h"
#include "platform/can/CanLib.h"
#include "platform/can/Loopback.h"
#include "platform/can/tests/CanTestEnvironment.h"
#include "platform/core/Sync.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

using namespace platform::can;
using platform::can::testing::CanTestEnvironment;

namespace {

// An open handle on bus, closed at the end.
struct Handle {
    CanHandle value;
    // A refused open leaves its negative status in `value`, so a test can check the result with
    // ASSERT_GE. Declare handles after the CanTestEnvironment: they are then closed before it is
    // torn down.
    explicit Handle(int channel, int flags = canOPEN_ACCEPT_VIRTUAL) : value(canOpenChannel(channel, flags)) {}
    ~Handle() {
        if (value >= 0)
            canClose(value);
    }
    // A copy would close the same handle a second time, perhaps after its number had gone to
    // another open.
    Handle(Handle const&) = delete;
    Handle& operator=(Handle const&) = delete;
    operator CanHandle() const { return value; }
};

// The fields start at zero, so a test can tell what canRead left alone: after a frame of 3 bytes,
// data[3] is still 0.
struct Read {
    canStatus status;
    int32_t id = 0;
    uint8_t data[8] = {};
    uint32_t dlc = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
};

// Does not wait: an empty queue gives canERR_NOMSG. Tests use that both to show that nothing
// arrived and to show that nothing is left.
Read ReadOne(CanHandle handle) {
    Read read{};
    read.status = canRead(handle, &read.id, read.data, &read.dlc, &read.flags, &read.time);
    return read;
}

std::string ErrorText(canStatus status) {
    char text[100];
    canGetErrorText(status, text, sizeof(text));
    return text;
}

}  // namespace

// Channels 0 and 1 meet on one bus here, and `a` and `c` are two handles of the same channel. The
// writer is left out by handle, not by channel: `c` gets the frame, `a` does not. Reading straight
// after canWrite relies on the loopback delivering before the write returns.
TEST(CanLoopback, HandlesOfOneBusSeeEachOthersFramesNeverTheirOwn) {
    CanTestEnvironment environment;
    Handle a(0), b(1), c(0);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);
    for (CanHandle h : {a.value, b.value, c.value})
        ASSERT_EQ(canBusOn(h), canOK);
    uint8_t const payload[3] = {0xDE, 0xAD, 0x01};
    ASSERT_EQ(canWrite(a, 0x123, payload, 3, canMSG_STD), canOK);
    EXPECT_EQ(ReadOne(a).status, canERR_NOMSG);
    for (CanHandle h : {b.value, c.value}) {
        Read const read = ReadOne(h);
        ASSERT_EQ(read.status, canOK);
        EXPECT_EQ(read.id, 0x123);
        EXPECT_EQ(read.dlc, 3u);
        EXPECT_EQ(read.flags, canMSG_STD);
        EXPECT_EQ(read.data[0], 0xDE);
        EXPECT_EQ(read.data[2], 0x01);
        EXPECT_EQ(read.data[3], 0x00);
        EXPECT_EQ(ReadOne(h).status, canERR_NOMSG);
    }
}

// Two ways to miss a frame. 0x10 is written while `b` is off bus and is not kept for later; 0x11
// does reach its queue, but going off bus throws it away unread. An off-bus handle cannot write
// either.
TEST(CanLoopback, FramesOnlyReachHandlesOnBusAndOffBusEmptiesTheQueue) {
    CanTestEnvironment environment;
    Handle a(0), b(1);
    ASSERT_EQ(canBusOn(a), canOK);
    uint8_t const byte = 7;
    EXPECT_EQ(canWrite(b, 0x10, &byte, 1, 0), canERR_NOTINITIALIZED);
    ASSERT_EQ(canWrite(a, 0x10, &byte, 1, 0), canOK);
    ASSERT_EQ(canBusOn(b), canOK);
    EXPECT_EQ(ReadOne(b).status, canERR_NOMSG);
    ASSERT_EQ(canWrite(a, 0x11, &byte, 1, 0), canOK);
    ASSERT_EQ(canBusOff(b), canOK);
    ASSERT_EQ(canBusOn(b), canOK);
    EXPECT_EQ(ReadOne(b).status, canERR_NOMSG);
}

// With the clock set by hand the ticks are exact. It starts at 5000000 to show that ticks count
// from an origin and not from zero.
TEST(CanLoopback, ChannelClockCountsScaledTicksFromBusOn) {
    CanTestEnvironment environment;
    ASSERT_TRUE(SetLoopbackClock(0, 5000000));
    Handle a(0), b(1);
    DWORD const scale = 125;
    ASSERT_EQ(canIoCtl(b, canIOCTL_SET_TIMER_SCALE, const_cast<DWORD*>(&scale), sizeof(scale)), canOK);
    uint32_t timer = 99;
    // 1000 microseconds at 125 per tick are the 8 ticks expected below; the bus-on that follows
    // starts the count again at 0.
    ASSERT_TRUE(AdvanceLoopbackClock(0, 1000));
    ASSERT_EQ(canReadTimer(b, &timer), canOK);
    EXPECT_EQ(timer, 8u);  // since the open
    ASSERT_EQ(canBusOn(a), canOK);
    ASSERT_EQ(canBusOn(b), canOK);
    ASSERT_EQ(canReadTimer(b, &timer), canOK);
    EXPECT_EQ(timer, 0u);
    // The frame is written 12345 microseconds after bus-on, tick 98. The clock then moves on by
    // 500 before the read, so a stamp taken at reading would give 102, which is what the timer
    // shows. Handle `a` keeps the scale of 1000 and shows 12.
    ASSERT_TRUE(AdvanceLoopbackClock(0, 12345));
    ASSERT_EQ(canWrite(a, 0x1, nullptr, 0, 0), canOK);
    ASSERT_TRUE(AdvanceLoopbackClock(0, 500));
    Read const read = ReadOne(b);
    ASSERT_EQ(read.status, canOK);
    EXPECT_EQ(read.time, 12345u / 125u);  // the time of writing, not of reading
    ASSERT_EQ(canReadTimer(b, &timer), canOK);
    EXPECT_EQ(timer, (12345u + 500u) / 125u);
    ASSERT_EQ(canReadTimer(a, &timer), canOK);
    EXPECT_EQ(timer, 12845u / 1000u);  // the default scale is a millisecond
}

// The first wait, with no timeout, proves that opening and going on bus do not signal the event.
// The second allows 5 seconds but returns as soon as the frame arrives. A frame is queued before
// the event is set, so the read after the wait finds it without a retry.
TEST(CanLoopback, ReceiveEventIsSignalledWhenAFrameArrives) {
    CanTestEnvironment environment;
    Handle a(0), b(1);
    HANDLE event = nullptr;
    ASSERT_EQ(canIoCtl(b, canIOCTL_GET_EVENTHANDLE, &event, sizeof(event)), canOK);
    ASSERT_NE(event, nullptr);
    ASSERT_EQ(canBusOn(a), canOK);
    ASSERT_EQ(canBusOn(b), canOK);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    std::thread writer([&] { canWrite(a, 0x42, nullptr, 0, 0); });
    EXPECT_EQ(WaitForSingleObject(event, 5000), WAIT_OBJECT_0);
    writer.join();
    EXPECT_EQ(ReadOne(b).id, 0x42);
}

// With a limit of 3, frames 1 to 3 are kept, frame 4 starts the run of drops and writes the trace
// line, and frame 5 is only counted: two drops, one line. New frames are the ones lost, so the
// queue still reads 1, 2, 3.
TEST(CanLoopback, FullReceiveQueueDropsCountsAndReportsOncePerRun) {
    CanTestEnvironment environment;
    ASSERT_TRUE(SetLoopbackQueueLimit(0, 3));
    Handle a(0), b(1);
    ASSERT_EQ(canBusOn(a), canOK);
    ASSERT_EQ(canBusOn(b), canOK);
    ::testing::internal::CaptureStderr();
    for (int32_t id = 1; id <= 5; ++id)
        ASSERT_EQ(canWrite(a, id, nullptr, 0, 0), canOK);
    std::string const output = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(LoopbackDroppedFrames(b), 2u);
    EXPECT_EQ(output, "CAN channel 1: receive queue full (3 frames), frames dropped\n");
    for (int32_t id = 1; id <= 3; ++id)
        EXPECT_EQ(ReadOne(b).id, id);
    EXPECT_EQ(ReadOne(b).status, canERR_NOMSG);
    // The writer never receives its own frames, so its queue cannot fill up.
    EXPECT_EQ(LoopbackDroppedFrames(a), 0u);
}

// Injected frames have no sending handle, so both handles get them, unlike frames sent with
// canWrite. The error frame comes out first because it was injected first, and the 50 frames keep
// their order, 0x100 to 0x131, with standard and extended ones mixed.
TEST(CanLoopback, OutsideErrorFramesAndBurstsReachEveryHandleOnBus) {
    CanTestEnvironment environment;
    Handle a(0), b(1);
    ASSERT_EQ(canBusOn(a), canOK);
    ASSERT_EQ(canBusOn(b), canOK);
    ASSERT_TRUE(InjectLoopbackErrorFrame(0));
    std::vector<Frame> burst(50);
    for (size_t i = 0; i < burst.size(); ++i) {
        burst[i].id = static_cast<uint32_t>(0x100 + i);
        burst[i].flags = i % 2 == 0 ? canMSG_STD : canMSG_EXT;
    }
    ASSERT_TRUE(InjectLoopbackFrames(0, burst));
    for (CanHandle h : {a.value, b.value}) {
        Read const error = ReadOne(h);
        ASSERT_EQ(error.status, canOK);
        EXPECT_EQ(error.flags, canMSG_ERROR_FRAME);
        EXPECT_EQ(error.id, 0x80);
        for (size_t i = 0; i < burst.size(); ++i)
            EXPECT_EQ(ReadOne(h).id, static_cast<int32_t>(0x100 + i));
    }
    // One frame that no bus carries refuses the whole batch: 0x800 needs more than 11 bits, and
    // the valid burst[0] before it must not arrive either.
    Frame wide;
    wide.id = 0x800;
    EXPECT_FALSE(InjectLoopbackFrames(0, {burst[0], wide}));
    EXPECT_EQ(ReadOne(a).status, canERR_NOMSG);
}

// Each row gives the write and its expected status, and the receiver is checked as well: a refused
// frame must leave no trace there, an accepted one must arrive with its flags as written, so flags
// of 0 are not turned into canMSG_STD. An identifier of -1 lies outside the 29-bit range, and a
// frame cannot be both standard and extended. Error frames may be written on the loopback, while
// ToKernelFrame refuses them.
TEST(CanLib, WriteTakesOnlyFramesABusCarries) {
    struct Case {
        int32_t id;
        uint32_t dlc;
        uint32_t flags;
        bool fdHandle;
        canStatus expected;
    };
    Case const cases[] = {
        {0x7FF, 8, canMSG_STD, false, canOK},
        {0x7FF, 0, 0, false, canOK},
        {0x800, 2, 0, false, canERR_PARAM},  // an 11-bit bus carries no such identifier
        {0x1FFF, 2, 0, false, canERR_PARAM},
        {0x1FFF, 2, canMSG_EXT, false, canOK},
        {0x1FFFFFFF, 8, canMSG_EXT, false, canOK},
        {0x20000000, 8, canMSG_EXT, false, canERR_PARAM},
        {-1, 0, canMSG_EXT, false, canERR_PARAM},
        {0x100, 9, 0, false, canERR_PARAM},
        {0x100, 4, canMSG_STD | canMSG_EXT, false, canERR_PARAM},
        {0x100, 4, canMSG_RTR, false, canOK},
        {0x100, 8, canFDMSG_FDF, false, canERR_PARAM},
        {0x100, 8, canFDMSG_FDF, true, canOK},
        {0x100, 0, canFDMSG_FDF | canMSG_RTR, true, canERR_PARAM},
        {0x0, 0, canMSG_ERROR_FRAME, false, canOK},
    };
    CanTestEnvironment environment;
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "id 0x" << c.id << " flags 0x" << c.flags);
        // Both handles are opened anew for each row, so no frame of an earlier row can be read.
        // The receiver has CAN FD throughout, so that only the sender's mode decides.
        Handle sender(0, canOPEN_ACCEPT_VIRTUAL | (c.fdHandle ? canOPEN_CAN_FD : 0));
        Handle receiver(1, canOPEN_ACCEPT_VIRTUAL | canOPEN_CAN_FD);
        ASSERT_EQ(canBusOn(sender), canOK);
        ASSERT_EQ(canBusOn(receiver), canOK);
        uint8_t const data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
        EXPECT_EQ(canWrite(sender, c.id, data, c.dlc, c.flags), c.expected);
        Read const read = ReadOne(receiver);
        EXPECT_EQ(read.status, c.expected == canOK ? canOK : canERR_NOMSG);
        if (read.status == canOK) {
            EXPECT_EQ(read.flags, c.flags);
            EXPECT_EQ(read.dlc, c.dlc);
            // A remote frame brings a length but no data, so its first byte reads 0 although the
            // sender passed 1; so does that of an empty frame.
            EXPECT_EQ(read.data[0], (c.flags & canMSG_RTR) != 0 || c.dlc == 0 ? 0 : 1);
        }
    }
}

// Channels 5 and 6 are mapped to one bus and hear each other; channel 0, which the test leaves
// unmapped, is on another bus and hears nothing. The mapping is made before the opens, which is
// when the back-end is chosen.
TEST(CanLib, ChannelsReachTheBackEndTheRegistryNames) {
    CanTestEnvironment environment;
    environment.MapChannel(5, L"loopback:7");
    environment.MapChannel(6, L"loopback:7");
    Handle five(5), six(6), zero(0);
    for (CanHandle h : {five.value, six.value, zero.value})
        ASSERT_EQ(canBusOn(h), canOK);
    ASSERT_EQ(canWrite(five, 0x55, nullptr, 0, 0), canOK);
    EXPECT_EQ(ReadOne(six).id, 0x55);
    EXPECT_EQ(ReadOne(zero).status, canERR_NOMSG);
}

TEST(CanLib, AValueThatNamesNoBackEndRefusesTheOpenWithOneLine) {
    // In order: no bus number, one above 255, characters after the number, no back-end prefix, no
    // interface name, a slash in the name, and a name of 16 characters, one more than Linux allows
    // beside the terminating null.
    wchar_t const* const values[] = {L"loopback:",
                                     L"loopback:256",
                                     L"loopback:1x",
                                     L"vcan0",
                                     L"socketcan:",
                                     L"socketcan:a/b",
                                     L"socketcan:sixteen_letters_"};
    for (wchar_t const* value : values) {
        // A new environment for each value, so that no mapping or handle carries over to the next.
        CanTestEnvironment environment;
        environment.MapChannel(2, value);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(canOpenChannel(2, canOPEN_ACCEPT_VIRTUAL), canERR_NOTFOUND);
        std::string const output = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(output, "CAN channel 2: '" + platform::ToUtf8(value) +
                              "' names no back-end (socketcan:<interface> or loopback:<bus 0 to 255>)\n");
    }
}

// The name is well formed, so the refusal comes from OpenSocketCanPort and not from the check of
// the value. Its two failures share status and prefix, which is why only the start of the line and
// the number of lines are compared; the test thus runs on systems with and without CAN support.
TEST(CanLib, SocketCanChannelWithoutTheInterfaceIsRefused) {
    CanTestEnvironment environment;
    environment.MapChannel(4, L"socketcan:nosuchcan9");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(canOpenChannel(4, canOPEN_ACCEPT_VIRTUAL), canERR_NOTFOUND);
    std::string const output = ::testing::internal::GetCapturedStderr();
    // Without AF_CAN the socket is refused, with it the interface is missing.
    EXPECT_EQ(output.rfind("SocketCAN nosuchcan9: ", 0), 0u) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
}

TEST(CanLib, BadArgumentsAndHandlesAreRefused) {
    CanTestEnvironment environment;
    EXPECT_EQ(canOpenChannel(-1, canOPEN_ACCEPT_VIRTUAL), canERR_PARAM);
    EXPECT_EQ(canOpenChannel(0, 0x1), canERR_PARAM);
    Handle a(0);
    // A rate has to be positive or one of the predefined negative constants; -10, -999 and -1005
    // are none of these. A predefined rate also brings its own bit timing, so a timing argument
    // beside it is refused.
    EXPECT_EQ(canSetBusParams(a, 0, 0, 0, 0, 0, 0), canERR_PARAM);
    EXPECT_EQ(canSetBusParams(a, -10, 0, 0, 0, 0, 0), canERR_PARAM);
    EXPECT_EQ(canSetBusParams(a, -999, 0, 0, 0, 0, 0), canERR_PARAM);
    EXPECT_EQ(canSetBusParams(a, -1005, 0, 0, 0, 0, 0), canERR_PARAM);
    EXPECT_EQ(canSetBusParams(a, canBITRATE_500K, 1, 0, 0, 0, 0), canERR_PARAM);
    EXPECT_EQ(canSetBusParams(a, canBITRATE_10K, 0, 0, 0, 0, 0), canOK);
    EXPECT_EQ(canSetBusParams(a, canFD_BITRATE_8M_60P, 0, 0, 0, 0, 0), canOK);
    HANDLE event = nullptr;
    // The size has to match the type the call fills in; 1 byte cannot hold a HANDLE.
    EXPECT_EQ(canIoCtl(a, canIOCTL_GET_EVENTHANDLE, &event, 1), canERR_PARAM);
    DWORD zero = 0;
    // The scale is the divisor in Port::Ticks, so 0 must not get that far.
    EXPECT_EQ(canIoCtl(a, canIOCTL_SET_TIMER_SCALE, &zero, sizeof(zero)), canERR_PARAM);
    EXPECT_EQ(canIoCtl(a, 99, &zero, sizeof(zero)), canERR_NOT_SUPPORTED);
    uint32_t time = 0;
    EXPECT_EQ(canReadTimer(a, nullptr), canERR_PARAM);
    // None of these numbers is an open handle, including the negative one that a failed open could
    // leave behind. The other arguments are partly null, and the answer still has to be
    // canERR_INVHANDLE.
    for (CanHandle bad : {-1, 255, 256, 100000}) {
        EXPECT_EQ(canBusOn(bad), canERR_INVHANDLE);
        EXPECT_EQ(canRead(bad, nullptr, nullptr, nullptr, nullptr, nullptr), canERR_INVHANDLE);
        EXPECT_EQ(canWrite(bad, 1, nullptr, 0, 0), canERR_INVHANDLE);
        EXPECT_EQ(canReadTimer(bad, &time), canERR_INVHANDLE);
        EXPECT_EQ(canClose(bad), canERR_INVHANDLE);
    }
}

// Uses plain handles, because each close has to happen at a set point. After the first close the
// old number is refused, for a write as for a second close, until the next open gets it again.
// From then on a kept copy of the number addresses the new handle, so code should drop it on
// closing.
TEST(CanLib, CloseGoesOffBusAndFreesTheLowestHandleForTheNextOpen) {
    CanTestEnvironment environment;
    Handle listener(1);
    ASSERT_EQ(canBusOn(listener), canOK);
    CanHandle const first = canOpenChannel(0, canOPEN_ACCEPT_VIRTUAL);
    CanHandle const second = canOpenChannel(0, canOPEN_ACCEPT_VIRTUAL);
    ASSERT_GE(first, 0);
    EXPECT_EQ(second, first + 1);
    ASSERT_EQ(canBusOn(first), canOK);
    EXPECT_EQ(canClose(first), canOK);
    EXPECT_EQ(canWrite(first, 1, nullptr, 0, 0), canERR_INVHANDLE);
    EXPECT_EQ(canClose(first), canERR_INVHANDLE);
    EXPECT_EQ(canOpenChannel(0, canOPEN_ACCEPT_VIRTUAL), first);
    EXPECT_EQ(canClose(first), canOK);
    EXPECT_EQ(canClose(second), canOK);
}

TEST(CanFaults, RefusalsGiveTheirStatusAndTheCallLogShowsWhatPassed) {
    CanTestEnvironment environment;
    // Refusals are set per channel and call, and here before the handle exists. Without a count
    // one call is refused, so the second canSetBusParams passes; with 2, the third write does.
    InjectRefusal(3, CanCall::SetBusParams, canERR_HARDWARE);
    InjectRefusal(3, CanCall::Write, canERR_TIMEOUT, 2);
    Handle a(3, canOPEN_ACCEPT_VIRTUAL | canOPEN_CAN_FD);
    ASSERT_GE(a, 0);
    EXPECT_EQ(canSetBusParams(a, canFD_BITRATE_1M_80P, 0, 0, 0, 0, 0), canERR_HARDWARE);
    EXPECT_EQ(canSetBusParams(a, canBITRATE_500K, 0, 0, 0, 0, 0), canOK);
    ASSERT_EQ(canBusOn(a), canOK);
    EXPECT_EQ(canWrite(a, 1, nullptr, 0, 0), canERR_TIMEOUT);
    EXPECT_EQ(canWrite(a, 1, nullptr, 0, 0), canERR_TIMEOUT);
    EXPECT_EQ(canWrite(a, 1, nullptr, 0, 0), canOK);
    std::vector<CallRecord> const log = CallLog();
    // Four entries: the open, two rate settings and the bus-on. The three writes are not logged. A
    // refused call is logged too, with the injected status, and `value` holds the open flags or
    // the requested rate.
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].call, CanCall::OpenChannel);
    EXPECT_EQ(log[0].channel, 3);
    EXPECT_EQ(log[0].handle, a.value);
    EXPECT_EQ(log[0].value, canOPEN_ACCEPT_VIRTUAL | canOPEN_CAN_FD);
    EXPECT_EQ(log[1].call, CanCall::SetBusParams);
    EXPECT_EQ(log[1].value, canFD_BITRATE_1M_80P);
    EXPECT_EQ(log[1].status, canERR_HARDWARE);
    EXPECT_EQ(log[2].value, canBITRATE_500K);
    EXPECT_EQ(log[2].status, canOK);
    EXPECT_EQ(log[3].call, CanCall::BusOn);
}

TEST(CanFaults, AStalledCallWaitsForTheRelease) {
    CanTestEnvironment environment;
    InjectStall(0, CanCall::OpenChannel);
    // The start value is not a handle, so the check after the pause can tell a call still waiting
    // from one that has returned.
    std::atomic<CanHandle> opened{-100};
    std::thread opener([&] { opened = canOpenChannel(0, canOPEN_ACCEPT_VIRTUAL); });
    // Gives the thread time to reach the stall. A slow start cannot fail the test, as `opened`
    // then still holds -100.
    Sleep(50);
    EXPECT_EQ(opened.load(), -100);
    // Has to come before the join, which would otherwise wait for a call that nobody releases.
    ReleaseStalls();
    opener.join();
    ASSERT_GE(opened.load(), 0);
    EXPECT_EQ(canClose(opened.load()), canOK);
}

// An unknown status still gives a text. A text too long for the buffer is cut and ended with a
// null, and the call reports canOK: 4 bytes hold "Err" and the null. The buffer is filled with x
// first, so the null has to come from the call.
TEST(CanLib, ErrorTextsFitTheBuffer) {
    EXPECT_EQ(ErrorText(canERR_NOMSG), "No messages available");
    EXPECT_EQ(ErrorText(-12345), "Unknown error");
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(canGetErrorText(canERR_PARAM, small, sizeof(small)), canOK);
    EXPECT_STREQ(small, "Err");
    EXPECT_EQ(canGetErrorText(canERR_PARAM, nullptr, 10), canERR_PARAM);
}
