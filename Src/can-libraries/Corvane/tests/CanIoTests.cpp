// One CAN channel on the loopback bus: states, failures and their lines, the clock, frames.

#include "can-libraries/Corvane/CanIo.h"
#include "can-libraries/Corvane/tests/CorvaneTestSupport.h"
#include "platform/can/CanFaults.h"
#include "platform/can/Loopback.h"
#include "platform/can/tests/CanTestEnvironment.h"
#include "platform/core/Time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ZorCanDriverKvaser;
using corvane::testing::Node;
using corvane::testing::TraceLines;
using platform::can::CanCall;
using platform::can::testing::CanTestEnvironment;

namespace {

// Drives a single CanIo on the loopback bus and checks what it returns, the state it reaches and
// the lines it traces. Tests that touch the bus build a CanTestEnvironment before the channel, so
// the channel is destroyed first and handles and the call log start afresh. Failures are injected
// per channel and driver call, TraceLines collects what the action wrote to stderr, and the call
// log proves the order of driver calls. A Node on channel 0 plays the other end when frames have
// to cross the bus.
bool OpenClassic(CanIo& io) { return io.Open(false, BITRATE_500K, FD_ARBITRATION_1M, FD_DATA_2M); }

// The one line the action traced ends with `text`, after the source file and line.
void ExpectOneLine(std::vector<std::string> const& lines, std::string const& text) {
    // Stops here on any other count, because the checks below index the first line.
    ASSERT_EQ(lines.size(), 1u);
    // rfind from position 0 matches only a prefix. The line number that follows is left unchecked,
    // so moving code in CanIo.cpp doesn't break the tests.
    EXPECT_EQ(lines[0].rfind("CanIo.cpp(", 0), 0u) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("): " + text)) << lines[0];
}

}  // namespace

TEST(CanMessage, StartsAllZero) {
    CanMessage const message;
    EXPECT_EQ(CanMessage::message_len, 8u);
    EXPECT_EQ(sizeof(message.data), 8u);
    for (uint8_t byte : message.data)
        EXPECT_EQ(byte, 0);
    EXPECT_EQ(message.channel, 0);
    EXPECT_EQ(message.id, 0);
    EXPECT_EQ(message.dlc, 0u);
    EXPECT_EQ(message.flags, 0u);
    EXPECT_EQ(message.time, 0u);
    EXPECT_EQ(message.dir, CanMessage::eNone);
}

// Each row prepares a channel, makes one driver call fail and runs the operation that contains
// this call. A failed open reports the negative status as the handle, hence -3 in the first text;
// the other rows report 0, the first handle of a fresh environment.
TEST(CanIo, EachRefusalGivesFalseItsStateAndOneLine) {
    struct Case {
        CanCall call;
        canStatus status;
        CanIo::eState before;  // reached before the refused operation
        // False doesn't imply an unchanged state: with the event handle refused the channel stays
        // open, and with the timer scale refused it still goes on bus.
        CanIo::eState after;
        char const* text;
    };
    Case const cases[] = {
        {CanCall::OpenChannel, canERR_NOTFOUND, CanIo::eClosed, CanIo::eClosed,
         "'Open Channel failed' on Can Channel '3', handle -3, with CanError: 'Channel or interface not found'"},
        {CanCall::SetBusParams, canERR_HARDWARE, CanIo::eClosed, CanIo::eClosed,
         "'SetBusParams failed' on Can Channel '3', handle 0, with CanError: 'Interface error'"},
        {CanCall::GetEventHandle, canERR_PARAM, CanIo::eClosed, CanIo::eOpen,
         "'Get Event Handle failed' on Can Channel '3', handle 0, with CanError: 'Error in parameter'"},
        {CanCall::SetTimerScale, canERR_NOT_SUPPORTED, CanIo::eOpen, CanIo::eOnBus,
         "'GoOnBus failed to set 125 us resolution' on Can Channel '3', handle 0, with CanError: 'Operation not "
         "supported'"},
        {CanCall::BusOn, canERR_HARDWARE, CanIo::eOpen, CanIo::eOpen,
         "'GoOnBus failed' on Can Channel '3', handle 0, with CanError: 'Interface error'"},
        {CanCall::BusOff, canERR_TIMEOUT, CanIo::eOnBus, CanIo::eOnBus,
         "'GoOffBus failed' on Can Channel '3', handle 0, with CanError: 'Timeout occurred'"},
        {CanCall::Close, canERR_HARDWARE, CanIo::eOpen, CanIo::eOpen,
         "'Can Close failed' on Can Channel '3', handle 0, with CanError: 'Interface error'"},
        {CanCall::Read, canERR_HARDWARE, CanIo::eOnBus, CanIo::eOnBus,
         "'Read failed' on Can Channel '3', handle 0, with CanError: 'Interface error'"},
        {CanCall::Write, canERR_TIMEOUT, CanIo::eOnBus, CanIo::eOnBus,
         "'Write failed' on Can Channel '3', handle 0, with CanError: 'Timeout occurred'"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        CanTestEnvironment environment;
        CanIo io(L"io", 3);
        // Rows starting closed skip this, since Open itself is the operation under test.
        if (c.before != CanIo::eClosed) {
            ASSERT_TRUE(OpenClassic(io));
        }
        if (c.before == CanIo::eOnBus) {
            ASSERT_TRUE(io.GoOnBus());
        }
        // Injected after the preparation, so only the operation under test can meet the refusal.
        platform::can::InjectRefusal(3, c.call, c.status);
        // Starts as true so that a row whose call has no case in the switch fails the check below.
        bool result = true;
        std::vector<std::string> const lines = TraceLines([&] {
            CanMessage message;
            switch (c.call) {
            case CanCall::OpenChannel:
            case CanCall::SetBusParams:
            // These three driver calls are all steps of Open, so the same operation reaches each
            // of them.
            case CanCall::GetEventHandle: result = OpenClassic(io); break;
            case CanCall::SetTimerScale:
            case CanCall::BusOn: result = io.GoOnBus(); break;
            case CanCall::BusOff: result = io.GoOffBus(); break;
            case CanCall::Close: result = io.Close(); break;
            case CanCall::Read: result = io.Read(message); break;
            case CanCall::Write: result = io.Write(message); break;
            }
        });
        EXPECT_FALSE(result);
        EXPECT_EQ(io.State(), c.after);
        ExpectOneLine(lines, c.text);
    }
}

// When the rate is refused after the driver has handed out a handle, Open must give that handle
// back, or it would leak and the next open would get a different one.
TEST(CanIo, ARefusedBusRateClosesTheOpenedHandle) {
    CanTestEnvironment environment;
    CanIo io(L"io", 3);
    platform::can::InjectRefusal(3, CanCall::SetBusParams, canERR_PARAM);
    // The lines are dropped here; capturing just keeps the expected failure out of the test
    // output.
    TraceLines([&] { EXPECT_FALSE(OpenClassic(io)); });
    std::vector<platform::can::CallRecord> const log = platform::can::CallLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().call, CanCall::Close);
    EXPECT_EQ(log.back().handle, 0);
    EXPECT_EQ(log.back().status, canOK);
    // The injected refusal hit one call only, so the same channel opens now without further
    // preparation.
    EXPECT_TRUE(OpenClassic(io));
    EXPECT_EQ(platform::can::CallLog().back().call, CanCall::GetEventHandle);
    EXPECT_EQ(platform::can::CallLog().back().handle, 0);  // the freed handle again
}

TEST(CanIo, OperationsInTheWrongStateGiveFalseWithoutALine) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    // One capture spans all the steps, so a line from any of them fails the final check. An ASSERT
    // inside the lambda leaves only the lambda, and the capture is still ended properly.
    std::vector<std::string> const lines = TraceLines([&] {
        EXPECT_FALSE(io.GoOnBus());
        EXPECT_FALSE(io.GoOffBus());
        EXPECT_EQ(io.State(), CanIo::eClosed);
        // Closing a closed channel counts as success, unlike the other operations here.
        EXPECT_TRUE(io.Close());
        ASSERT_TRUE(OpenClassic(io));
        EXPECT_FALSE(OpenClassic(io));
        EXPECT_EQ(io.State(), CanIo::eOpen);
        EXPECT_FALSE(io.GoOffBus());
        CanMessage read;
        // Non-zero values make visible what a failed Read resets: id, dlc, flags and time go to
        // zero, the data bytes stay, and channel and direction are filled in regardless.
        read.id = 5;
        read.dlc = 3;
        read.flags = 4;
        read.time = 9;
        read.data[0] = 0xAB;
        EXPECT_FALSE(io.Read(read));
        EXPECT_EQ(read.id, 0);
        EXPECT_EQ(read.dlc, 0u);
        EXPECT_EQ(read.flags, 0u);
        EXPECT_EQ(read.time, 0u);
        EXPECT_EQ(read.data[0], 0xAB);
        EXPECT_EQ(read.channel, 1);
        EXPECT_EQ(read.dir, CanMessage::eReceived);
        CanMessage written;
        written.id = 0x10;
        // Open but not on bus: the write is refused, yet the message is already marked as sent.
        EXPECT_FALSE(io.Write(written));
        EXPECT_EQ(written.dir, CanMessage::eSent);
        ASSERT_TRUE(io.GoOnBus());
        EXPECT_FALSE(io.GoOnBus());
        EXPECT_FALSE(io.Read(read));  // empty receive queue
    });
    // The streamed part is evaluated only when the check fails, so lines[0] is never read from an
    // empty vector.
    EXPECT_TRUE(lines.empty()) << lines[0];
}

TEST(CanIo, TheFdFlagPassesTheArbitrationRateAndTheClassicRateOtherwise) {
    CanTestEnvironment environment;
    CanIo io(L"io", 2);
    // Both opens get the same three rates, so only the flag can explain a difference in the log.
    ASSERT_TRUE(io.Open(true, BITRATE_500K, FD_ARBITRATION_1M, FD_DATA_4M));
    ASSERT_TRUE(io.Close());
    ASSERT_TRUE(io.Open(false, BITRATE_500K, FD_ARBITRATION_1M, FD_DATA_4M));
    std::vector<long> rates;
    std::vector<long> openFlags;
    for (platform::can::CallRecord const& record : platform::can::CallLog()) {
        if (record.call == CanCall::SetBusParams)
            rates.push_back(record.value);
        if (record.call == CanCall::OpenChannel)
            openFlags.push_back(record.value);
    }
    // Records are in call order: the FD open comes first, the classic one second.
    EXPECT_EQ(rates, (std::vector<long>{-1001, -2}));
    EXPECT_EQ(openFlags, (std::vector<long>{canOPEN_ACCEPT_VIRTUAL | canOPEN_CAN_FD, canOPEN_ACCEPT_VIRTUAL}));
}

TEST(CanIo, BusOnTakesTheOnBusTimeAndStartsTheClockInTicksOf125Micros) {
    CanTestEnvironment environment;
    // A large start value shows that stamps count from bus on and not from the bus clock's own
    // zero.
    ASSERT_TRUE(platform::can::SetLoopbackClock(0, 77000000));
    CanIo io(L"io", 0);
    ASSERT_TRUE(OpenClassic(io));
    ASSERT_TRUE(platform::can::AdvanceLoopbackClock(0, 4000));
    EXPECT_TRUE(io.WaitOnBus(false, 0));
    EXPECT_FALSE(io.WaitOnBus(true, 5));
    // Two system times bracket GoOnBus, because the exact moment it takes its time can't be known.
    DWORD const before = timeGetTime();
    ASSERT_TRUE(io.GoOnBus());
    DWORD const after = timeGetTime();
    EXPECT_TRUE(io.WaitOnBus(true, 0));
    EXPECT_FALSE(io.WaitOnBus(false, 5));
    // One millisecond is 8 ticks of 125 microseconds, so shifting left by 3 converts: 1000 ms
    // become 8000 ticks.
    EXPECT_GE(io.OnBusTime(), before << 3);
    EXPECT_LE(io.OnBusTime(), after << 3);
    EXPECT_EQ(io.TimeStamp(), 0);
    ASSERT_TRUE(platform::can::AdvanceLoopbackClock(0, 1000));
    // 1000 microseconds / 125 = 8 ticks; the 4000 advanced before bus on don't count.
    EXPECT_EQ(io.TimeStamp(), 8);
    std::vector<platform::can::CallRecord> const log = platform::can::CallLog();
    ASSERT_GE(log.size(), 2u);
    // The scale is set before the channel goes on bus.
    EXPECT_EQ(log[log.size() - 2].call, CanCall::SetTimerScale);
    EXPECT_EQ(log[log.size() - 2].value, 125);
    EXPECT_EQ(log.back().call, CanCall::BusOn);
    // Going on bus again takes the time anew; a wait sees the change another thread makes.
    ASSERT_TRUE(io.GoOffBus());
    std::thread other([&io] {
        // The pause gives the main thread time to be waiting already when the state changes.
        Sleep(20);
        io.GoOnBus();
    });
    // EXPECT rather than ASSERT: returning here with the thread unjoined would terminate the
    // program.
    EXPECT_TRUE(io.WaitOnBus(true, 3000));
    other.join();
    // The other thread slept 20 ms after the first bracket closed, so the new time must lie at
    // least that much later.
    EXPECT_GE(io.OnBusTime(), (after + 20) << 3);
    EXPECT_EQ(io.TimeStamp(), 0);
}

// The loopback clock is not set here, so it runs by itself and can be compared with the system
// time.
TEST(CanIo, StampPlusOnBusTimeIsTheSystemClockInTicks) {
    CanTestEnvironment environment;
    CanIo io(L"io", 1);
    ASSERT_TRUE(OpenClassic(io));
    ASSERT_TRUE(io.GoOnBus());
    Node peer(0);
    Sleep(30);
    DWORD const before = timeGetTime();
    ASSERT_EQ(peer.Send(0x1), canOK);
    DWORD const after = timeGetTime();
    CanMessage message;
    ASSERT_TRUE(io.Read(message));
    // 30 ms are 240 ticks; one millisecond, 8 ticks, is allowed for rounding, which leaves 232.
    EXPECT_GE(message.time, 30u * 8u - 8u);
    // The on-bus time has millisecond steps: the sum may lag the clock by up to one.
    uint32_t const sum = message.time + io.OnBusTime();
    EXPECT_GE(sum + 8u, before << 3);
    EXPECT_LE(sum, (after << 3) + 8u);
}

TEST(CanIo, FramesAreReadWithChannelDirectionAndStamp) {
    CanTestEnvironment environment;
    ASSERT_TRUE(platform::can::SetLoopbackClock(0, 0));
    CanIo io(L"io", 4);
    ASSERT_TRUE(OpenClassic(io));
    ASSERT_TRUE(io.GoOnBus());
    // Channel 0 and channel 4 share the loopback bus, so the frame crosses from one to the other.
    Node peer(0);
    ASSERT_TRUE(platform::can::AdvanceLoopbackClock(0, 2500));
    ASSERT_EQ(peer.Send(0x321, {1, 2, 3}, canMSG_STD), canOK);
    CanMessage message;
    ASSERT_TRUE(io.Read(message));
    EXPECT_EQ(message.id, 0x321);
    EXPECT_EQ(message.dlc, 3u);
    EXPECT_EQ(message.flags, canMSG_STD);
    // 2500 microseconds / 125 = 20 ticks since bus on at clock 0.
    EXPECT_EQ(message.time, 20u);
    EXPECT_EQ(message.channel, 4);
    EXPECT_EQ(message.dir, CanMessage::eReceived);
    EXPECT_EQ(message.data[2], 3);
    EXPECT_FALSE(io.Read(message));
}

TEST(CanIo, IdentifiersFrom0x2000GoOutExtendedAndBelowWithTheCallersFlags) {
    struct Case {
        int32_t id;
        uint32_t flags;
        // What Write is expected to return.
        bool sent;
        // Flags the peer sees, which may differ from the caller's.
        uint32_t received;
    };
    // The rows sit on both sides of the limits: 0x7FF is the last 11-bit identifier, and 0x2000 is
    // the first one sent extended without being asked.
    Case const cases[] = {
        {0x7FF, 0, true, 0},
        {0x1FFF, canMSG_EXT, true, canMSG_EXT},
        {0x1FFF, 0, false, 0},  // refused: no 11-bit bus carries it
        {0x2000, 0, true, canMSG_EXT},
        {0x2000, canMSG_EXT, true, canMSG_EXT},
        {0x1FFFFFFF, 0, true, canMSG_EXT},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.id);
        CanTestEnvironment environment;
        CanIo io(L"io", 1);
        ASSERT_TRUE(OpenClassic(io));
        ASSERT_TRUE(io.GoOnBus());
        Node peer(0);
        CanMessage message;
        message.id = c.id;
        message.flags = c.flags;
        message.dlc = 1;
        message.data[0] = 0x5A;
        std::vector<std::string> const lines = TraceLines([&] { EXPECT_EQ(io.Write(message), c.sent); });
        // The extended flag goes onto the frame only; the caller's message keeps its own flags.
        EXPECT_EQ(message.flags, c.flags);
        EXPECT_EQ(message.channel, 1);
        EXPECT_EQ(message.dir, CanMessage::eSent);
        std::vector<CanMessage> const received = peer.Received();
        if (!c.sent) {
            EXPECT_TRUE(received.empty());
            ExpectOneLine(lines, "'Write failed' on Can Channel '1', handle 0, with CanError: 'Error in parameter'");
            continue;
        }
        EXPECT_TRUE(lines.empty());
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].id, c.id);
        EXPECT_EQ(received[0].flags, c.received);
        EXPECT_EQ(received[0].data[0], 0x5A);
    }
}

// Fetching the count also resets it. If reading and resetting were separate steps, two fetching
// threads could count a frame twice or lose it, and the sum would miss 3000.
TEST(CanIo, ErrorFramesAreReadMarkedAndCountedOnceEachWhileTwoThreadsFetchTheCount) {
    CanTestEnvironment environment;
    CanIo io(L"io", 0);
    ASSERT_TRUE(OpenClassic(io));
    ASSERT_TRUE(io.GoOnBus());
    ASSERT_TRUE(platform::can::InjectLoopbackErrorFrame(0));
    CanMessage message;
    ASSERT_TRUE(io.Read(message));
    EXPECT_EQ(message.flags, canMSG_ERROR_FRAME);
    EXPECT_EQ(io.ErrorFrameCount(), 1u);
    EXPECT_EQ(io.ErrorFrameCount(), 0u);

    constexpr unsigned kFrames = 3000;
    std::atomic<bool> reading{true};
    std::atomic<unsigned> fetched{0};
    auto fetch = [&] {
        while (reading.load())
            fetched += io.ErrorFrameCount();
    };
    std::thread first(fetch), second(fetch);
    unsigned read = 0;
    // Thirty batches of 100, each drained before the next, keep the receive queue short.
    for (unsigned sent = 0; sent < kFrames; sent += 100) {
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(platform::can::InjectLoopbackErrorFrame(0));
        while (io.Read(message))
            ++read;
    }
    reading = false;
    first.join();
    second.join();
    // Picks up what was counted after the threads' last fetch.
    fetched += io.ErrorFrameCount();
    EXPECT_EQ(read, kFrames);
    EXPECT_EQ(fetched.load(), kFrames);
}

TEST(CanIo, CloseOnBusGoesOffBusAndClosesAndTheChannelOpensAgain) {
    CanTestEnvironment environment;
    CanIo io(L"io", 0);
    ASSERT_TRUE(OpenClassic(io));
    ASSERT_TRUE(io.GoOnBus());
    // The wait handle exists while the channel is open and is null again after Close.
    EXPECT_NE(io.WaitHandle(), nullptr);
    EXPECT_TRUE(io.Close());
    EXPECT_EQ(io.State(), CanIo::eClosed);
    EXPECT_EQ(io.WaitHandle(), nullptr);
    std::vector<platform::can::CallRecord> const log = platform::can::CallLog();
    ASSERT_GE(log.size(), 2u);
    // Close leaves the bus first and then releases the handle.
    EXPECT_EQ(log[log.size() - 2].call, CanCall::BusOff);
    EXPECT_EQ(log.back().call, CanCall::Close);
    EXPECT_TRUE(io.Close());
    ASSERT_TRUE(OpenClassic(io));
    EXPECT_EQ(io.State(), CanIo::eOpen);
}

TEST(CanIo, ErrorTextsComeFromTheLibrary) {
    EXPECT_EQ(CanErrorText(canERR_NOMSG), CString(L"No messages available"));
    // A code the library doesn't know gets its fallback text.
    EXPECT_EQ(CanErrorText(-999), CString(L"Unknown error"));
}
