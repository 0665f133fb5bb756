#pragma once
// Frames between the SocketCAN kernel layout (struct can_frame, 16 bytes; struct canfd_frame,
// 72 bytes; identifier in host byte order with its flag bits) and the back-ends' Frame, and
// kernel receive stamps as channel ticks.

#include "platform/can/CanFrame.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include "platform/can/PlatformCanExport.h"

namespace platform::can {

constexpr size_t kClassicKernelFrameSize = 16;
constexpr size_t kFdKernelFrameSize = 72;

// A received kernel frame of `size` bytes; false with the reason when it cannot be a Frame: a
// size of neither layout, a flexible-data-rate frame on a handle without it, more than 8 bytes.
PLATFORMCAN_EXPORT bool FromKernelFrame(uint8_t const* bytes, size_t size, bool fd, Frame& frame, std::string& refusal);
// The kernel frame to send: its size (16, or 72 for a flexible-data-rate frame on a handle with
// it), or 0 with the reason.
PLATFORMCAN_EXPORT size_t ToKernelFrame(Frame const& frame, bool fd, uint8_t (&out)[kFdKernelFrameSize],
                                        std::string& refusal);
// A receive stamp of the kernel (seconds, nanoseconds) as ticks of `scaleMicros` since the
// bus-on at `originMicros` of the same clock; 0 for a stamp before it.
PLATFORMCAN_EXPORT uint32_t KernelStampToTicks(int64_t seconds, int64_t nanoseconds, int64_t originMicros,
                                               unsigned scaleMicros);

}  // namespace platform::can
