// Any bytes (after a first byte that says whether the channel has CAN FD) as a received kernel
// frame: a frame of at most 8 bytes that sends and reads back unchanged, or a refusal with a
// reason. The input is copied to a buffer of exactly its
// size, so a read past it is caught.
#include "platform/can/CanLib.h"
#include "platform/can/SocketCanFrames.h"
#include "platform/core/fuzz/FuzzSupport.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    bool const fd = (data[0] & 1) != 0;
    size_t const length = size - 1;
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[length == 0 ? 1 : length]);
    std::memcpy(bytes.get(), data + 1, length);
    platform::can::Frame frame;
    std::string refusal;
    if (!platform::can::FromKernelFrame(bytes.get(), length, fd, frame, refusal)) {
        FUZZ_CHECK(!refusal.empty());
        return 0;
    }
    FUZZ_CHECK(frame.dlc <= 8);
    bool const error = (frame.flags & canMSG_ERROR_FRAME) != 0;
    FUZZ_CHECK(frame.id <= ((frame.flags & canMSG_EXT) != 0 || error ? 0x1FFFFFFFu : 0x7FFu));
    if (error)
        return 0;
    // What was taken sends as a kernel frame of the same size that reads back the same.
    uint8_t out[platform::can::kFdKernelFrameSize];
    size_t const written = platform::can::ToKernelFrame(frame, fd, out, refusal);
    FUZZ_CHECK(written == length);
    platform::can::Frame back;
    FUZZ_CHECK(platform::can::FromKernelFrame(out, written, fd, back, refusal));
    FUZZ_CHECK(back.id == frame.id && back.flags == frame.flags && back.dlc == frame.dlc);
    FUZZ_CHECK(std::memcmp(back.data, frame.data, sizeof(frame.data)) == 0);
    return 0;
}
