/*
 * Converts single frames between kernel bytes and Frame, and kernel stamps to ticks, with no
 * socket and no state of its own. Both converters make their checks before they copy data, and
 * explain a refusal in `refusal`. What FromKernelFrame accepts, error frames aside, ToKernelFrame
 * turns back into a frame of the same size under the same `fd`.
 */
#include "platform/can/SocketCanFrames.h"

#include "platform/can/CanLib.h"

#include <cstring>
#include <linux/can.h>

namespace platform::can {

static_assert(sizeof(can_frame) == kClassicKernelFrameSize);
static_assert(sizeof(canfd_frame) == kFdKernelFrameSize);

bool FromKernelFrame(uint8_t const* bytes, size_t size, bool fd, Frame& frame, std::string& refusal) {
    frame = Frame{};
    if (bytes == nullptr || (size != CAN_MTU && size != CANFD_MTU)) {
        refusal = "a kernel frame of " + std::to_string(size) + " bytes is neither a CAN nor a CAN FD frame";
        return false;
    }
    // Both layouts have the identifier, the length and the data (from byte 8) in the same places,
    // so a 16-byte frame can be read as a canfd_frame whose rest stays zero.
    canfd_frame kernel{};
    std::memcpy(&kernel, bytes, size);
    bool const flexible = size == CANFD_MTU;
    if (flexible && !fd) {
        refusal = "a CAN FD frame on a channel opened without CAN FD";
        return false;
    }
    // Also bounds the copy into frame.data when a 16-byte frame claims a longer length.
    if (kernel.len > 8) {
        refusal = "a frame of " + std::to_string(kernel.len) + " data bytes: a CanMessage holds 8 bytes";
        return false;
    }
    canid_t const id = kernel.can_id;
    frame.dlc = kernel.len;
    // The flag bits are taken off the identifier: 0x20000080 becomes an error frame of class 0x80,
    // 0x80001FFF the extended identifier 0x1FFF.
    if ((id & CAN_ERR_FLAG) != 0) {
        frame.id = id & CAN_ERR_MASK;
        frame.flags = canMSG_ERROR_FRAME;
    } else if ((id & CAN_EFF_FLAG) != 0) {
        frame.id = id & CAN_EFF_MASK;
        frame.flags = canMSG_EXT;
    } else {
        frame.id = id & CAN_SFF_MASK;
        frame.flags = canMSG_STD;
    }
    // A remote frame keeps its length, but its data stays zero. CAN FD has no remote frames, so
    // the bit is ignored there.
    if ((id & CAN_RTR_FLAG) != 0 && !flexible && (id & CAN_ERR_FLAG) == 0)
        frame.flags |= canMSG_RTR;
    else
        std::memcpy(frame.data, kernel.data, frame.dlc);
    if (flexible)
        frame.flags |= canFDMSG_FDF;
    return true;
}

size_t ToKernelFrame(Frame const& frame, bool fd, uint8_t (&out)[kFdKernelFrameSize], std::string& refusal) {
    std::memset(out, 0, sizeof(out));
    if ((frame.flags & canMSG_ERROR_FRAME) != 0) {
        refusal = "SocketCAN sends no error frames";
        return 0;
    }
    bool const extended = (frame.flags & canMSG_EXT) != 0;
    // Checked before the flags are ORed in: an identifier of 0x40000001 would otherwise go out as
    // a remote frame.
    if (frame.dlc > 8 || frame.id > (extended ? CAN_EFF_MASK : CAN_SFF_MASK)) {
        refusal = "identifier or length out of range";
        return 0;
    }
    bool const flexible = (frame.flags & canFDMSG_FDF) != 0;
    bool const remote = (frame.flags & canMSG_RTR) != 0;
    if (flexible && (!fd || remote)) {
        refusal = fd ? "a CAN FD frame cannot be a remote frame" : "a CAN FD frame on a channel opened without CAN FD";
        return 0;
    }
    canfd_frame kernel{};
    kernel.can_id = frame.id | (extended ? CAN_EFF_FLAG : 0u) | (remote ? CAN_RTR_FLAG : 0u);
    kernel.len = static_cast<uint8_t>(frame.dlc);
    if (!remote)
        std::memcpy(kernel.data, frame.data, frame.dlc);
    size_t const size = flexible ? CANFD_MTU : CAN_MTU;
    std::memcpy(out, &kernel, size);
    return size;
}

uint32_t KernelStampToTicks(int64_t seconds, int64_t nanoseconds, int64_t originMicros, unsigned scaleMicros) {
    // The limit on seconds keeps the sum below within int64_t, even with 999999 microseconds
    // added.
    if (scaleMicros == 0 || seconds < 0 || nanoseconds < 0 || nanoseconds >= 1000000000 ||
        seconds > INT64_MAX / 1000000 - 1)
        return 0;
    // Example: 5 s and 12345000 ns, origin 5000000, scale 125: 5012345 - 5000000 = 12345, which
    // gives 98 ticks.
    int64_t const micros = seconds * 1000000 + nanoseconds / 1000;
    if (micros <= originMicros)
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(micros - originMicros) / scaleMicros);
}

}  // namespace platform::can
