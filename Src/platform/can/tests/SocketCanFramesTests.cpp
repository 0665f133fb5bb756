// Frames between the kernel's layout and ours, and kernel stamps as ticks.

#include "platform/can/CanLib.h"
#include "platform/can/SocketCanFrames.h"

#include <gtest/gtest.h>

#include <cstring>
#include <linux/can.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform::can;

namespace {

// The length field is set apart from the data, so a case can claim 9 bytes while the array holds
// 8. Data beyond eight bytes is cut off, and an empty vector skips the copy because its pointer
// may be null.
std::vector<uint8_t> Classic(canid_t id, std::vector<uint8_t> const& data, uint8_t len) {
    can_frame frame{};
    frame.can_id = id;
    frame.len = len;
    if (!data.empty())
        std::memcpy(frame.data, data.data(), std::min<size_t>(data.size(), 8));
    // The result has the size of a whole can_frame whatever len says, as a raw socket delivers it.
    std::vector<uint8_t> bytes(sizeof(frame));
    std::memcpy(bytes.data(), &frame, sizeof(frame));
    return bytes;
}

// Fills all 64 data bytes, 0xA0 to 0xDF, whatever len is, so bytes past the length are nonzero and
// would show if they were copied.
std::vector<uint8_t> Flexible(canid_t id, uint8_t len) {
    canfd_frame frame{};
    frame.can_id = id;
    frame.len = len;
    for (uint8_t i = 0; i < 64; ++i)
        frame.data[i] = static_cast<uint8_t>(0xA0 + i);
    std::vector<uint8_t> bytes(sizeof(frame));
    std::memcpy(bytes.data(), &frame, sizeof(frame));
    return bytes;
}

}  // namespace

TEST(SocketCanFrames, KernelFramesBecomeFramesOrAreRefused) {
    struct Case {
        char const* what;
        std::vector<uint8_t> bytes;
        bool fd;
        bool taken;
        uint32_t id;
        uint32_t flags;
        uint32_t dlc;
        char const* refusal;
    };
    // The flag decides the kind of id, not its size: 0x5 with CAN_EFF_FLAG stays extended, while
    // 0x1FFFF without it is cut to its low 11 bits, 0x7FF. A 72-byte FD frame is taken when its
    // length fits the 8 bytes of a Frame, so length 8 passes and 12 is refused.
    std::vector<Case> cases = {
        {"standard", Classic(0x123, {1, 2, 3}, 3), false, true, 0x123, canMSG_STD, 3, ""},
        {"standard, stray high bits", Classic(0x1FFFF, {}, 0), false, true, 0x7FF, canMSG_STD, 0, ""},
        {"extended", Classic(CAN_EFF_FLAG | 0x1ABCDEF, {9, 8, 7, 6, 5, 4, 3, 2}, 8), false, true, 0x1ABCDEF, canMSG_EXT,
         8, ""},
        {"extended low id", Classic(CAN_EFF_FLAG | 0x5, {}, 0), false, true, 0x5, canMSG_EXT, 0, ""},
        {"remote", Classic(CAN_RTR_FLAG | 0x321, {0xFF}, 4), false, true, 0x321, canMSG_STD | canMSG_RTR, 4, ""},
        {"extended remote", Classic(CAN_EFF_FLAG | CAN_RTR_FLAG | 0x12345, {}, 2), false, true, 0x12345,
         canMSG_EXT | canMSG_RTR, 2, ""},
        {"error", Classic(CAN_ERR_FLAG | 0x80, {0, 0, 0x10}, 8), false, true, 0x80, canMSG_ERROR_FRAME, 8, ""},
        {"classic length 9", Classic(0x1, {}, 9), false, false, 0, 0, 0,
         "a frame of 9 data bytes: a CanMessage holds 8 bytes"},
        {"fd of 8 bytes", Flexible(0x77, 8), true, true, 0x77, canMSG_STD | canFDMSG_FDF, 8, ""},
        {"fd of 12 bytes", Flexible(0x77, 12), true, false, 0, 0, 0,
         "a frame of 12 data bytes: a CanMessage holds 8 bytes"},
        {"fd of 64 bytes", Flexible(CAN_EFF_FLAG | 0x77, 64), true, false, 0, 0, 0,
         "a frame of 64 data bytes: a CanMessage holds 8 bytes"},
        {"fd without fd", Flexible(0x77, 4), false, false, 0, 0, 0,
         "a CAN FD frame on a channel opened without CAN FD"},
        {"short", std::vector<uint8_t>(15), false, false, 0, 0, 0,
         "a kernel frame of 15 bytes is neither a CAN nor a CAN FD frame"},
        {"empty", {}, true, false, 0, 0, 0, "a kernel frame of 0 bytes is neither a CAN nor a CAN FD frame"},
    };
    // Each of these frames holds eight data bytes and differs just in its length. At length 3 the
    // result must be 0, 1, 2 followed by five zeros.
    for (uint8_t length = 0; length <= 8; ++length)
        cases.push_back(
            {"lengths", Classic(0x10, {0, 1, 2, 3, 4, 5, 6, 7}, length), false, true, 0x10, canMSG_STD, length, ""});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Frame frame;
        // A leftover value in the id shows whether FromKernelFrame resets the frame even when it
        // refuses: refused cases expect id 0, not 0xDEAD.
        frame.id = 0xDEAD;
        std::string refusal;
        bool const taken = FromKernelFrame(c.bytes.data(), c.bytes.size(), c.fd, frame, refusal);
        ASSERT_EQ(taken, c.taken) << refusal;
        EXPECT_EQ(refusal, c.refusal);
        EXPECT_EQ(frame.id, c.id);
        EXPECT_EQ(frame.flags, c.flags);
        EXPECT_EQ(frame.dlc, c.dlc);
        // Refused and remote frames must come out with eight zero data bytes. The remote case puts
        // 0xFF into the kernel frame to prove that the byte is dropped while the length 4 is kept.
        if (!taken || (c.flags & canMSG_RTR) != 0) {
            EXPECT_EQ(std::count(frame.data, frame.data + 8, 0), 8);
            continue;
        }
        // Data starts at offset 8 in both kernel layouts, so one index serves classic and FD
        // frames. Past the length, zero is expected even where the kernel bytes are not.
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(frame.data[i], i < c.dlc ? c.bytes[8 + i] : 0) << i;
    }
}

TEST(SocketCanFrames, FramesBecomeKernelFramesOrAreRefused) {
    // A size of 0 stands for a refusal; otherwise it is the number of bytes to hand to the kernel,
    // CAN_MTU or CANFD_MTU.
    struct Case {
        Frame frame;
        bool fd;
        size_t size;
        canid_t id;
    };
    Frame standard{0x123, canMSG_STD, 2, {0x11, 0x22}};
    Frame extended{0x1FFFFFFF, canMSG_EXT, 8, {1, 2, 3, 4, 5, 6, 7, 8}};
    Frame remote{0x7FF, canMSG_RTR, 3, {9, 9, 9}};
    Frame flexible{0x10, canFDMSG_FDF, 8, {5}};
    // 0x800 is the first value that needs a twelfth bit, one more than a standard id has.
    Frame wide{0x800, canMSG_STD, 0, {}};
    Frame tooLong{0x1, 0, 9, {}};
    Frame error{0x80, canMSG_ERROR_FRAME, 0, {}};
    Frame flexibleRemote{0x10, canFDMSG_FDF | canMSG_RTR, 0, {}};
    // The same FD frame appears twice, since the channel's fd setting decides whether it may be
    // sent. An FD remote frame is refused even with FD on, because CAN FD has no remote frames.
    Case const cases[] = {
        {standard, false, CAN_MTU, 0x123},
        {extended, false, CAN_MTU, CAN_EFF_FLAG | 0x1FFFFFFF},
        {remote, false, CAN_MTU, CAN_RTR_FLAG | 0x7FF},
        {flexible, true, CANFD_MTU, 0x10},
        {flexible, false, 0, 0},
        {flexibleRemote, true, 0, 0},
        {wide, false, 0, 0},
        {tooLong, false, 0, 0},
        {error, false, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(::testing::Message() << "id 0x" << std::hex << c.frame.id);
        uint8_t out[kFdKernelFrameSize];
        std::string refusal;
        size_t const size = ToKernelFrame(c.frame, c.fd, out, refusal);
        ASSERT_EQ(size, c.size);
        // A reason must be given exactly when the size is 0; its wording is not checked here.
        EXPECT_EQ(refusal.empty(), size != 0);
        if (size == 0)
            continue;
        // Id, length and data lie at the same offsets in can_frame and canfd_frame, so the larger
        // type can read both. For a classic frame 16 bytes are copied and the rest stays zero.
        canfd_frame kernel{};
        std::memcpy(&kernel, out, size);
        EXPECT_EQ(kernel.can_id, c.id);
        EXPECT_EQ(kernel.len, c.frame.dlc);
        // A remote frame keeps its length but carries no data: the three 9s of the remote case
        // must arrive as zeros.
        bool const remoteFrame = (c.frame.flags & canMSG_RTR) != 0;
        for (uint32_t i = 0; i < c.frame.dlc; ++i)
            EXPECT_EQ(kernel.data[i], remoteFrame ? 0 : c.frame.data[i]);
    }
}

TEST(SocketCanFrames, KernelStampsBecomeTicksSinceBusOn) {
    struct Case {
        int64_t seconds;
        int64_t nanoseconds;
        int64_t origin;
        unsigned scale;
        uint32_t ticks;
    };
    // The origin is in microseconds and the scale is microseconds per tick: 101.5 s less 100 s is
    // 1500000, and divided by 125 gives 12000. Fractions are dropped, so 124999 ns is still tick
    // 0. A zero scale, a negative second or a nanosecond part of a full second gives 0.
    Case const cases[] = {
        {100, 0, 100000000, 125, 0},
        {100, 124999, 100000000, 125, 0},
        {100, 125000, 100000000, 125, 1},
        {101, 500000000, 100000000, 125, 12000},
        {101, 500000999, 100000000, 1000, 1500},
        {99, 0, 100000000, 125, 0},  // before bus-on
        {100 + 536870, 911875000, 100000000, 125, 4294967295u},
        {100 + 536870, 912000000, 100000000, 125, 0},  // wraps as the channel clock does
        {100, 0, 0, 0, 0},
        {100, 1000000000, 0, 125, 0},
        {-1, 0, 0, 125, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(KernelStampToTicks(c.seconds, c.nanoseconds, c.origin, c.scale), c.ticks)
            << c.seconds << "." << c.nanoseconds;
}

TEST(SocketCanFrames, LiveInterfaceTakesWhatItSends) {
    int const probe = socket(PF_CAN, SOCK_RAW, CAN_RAW);
    if (probe < 0)
        GTEST_SKIP() << "no AF_CAN here: " << std::strerror(errno);
    // The probe just tells which message to show. It is closed first because GTEST_SKIP returns
    // from the test.
    close(probe);
    GTEST_SKIP() << "AF_CAN is there, but a live test needs a vcan interface set up with privileges";
}
