#pragma once
// One CAN frame as the back-ends pass it: identifier without flag bits, the canMSG_* flags,
// the data length code and up to 8 data bytes.

#include <cstdint>

namespace platform::can {

struct Frame {
    uint32_t id = 0;
    uint32_t flags = 0;
    uint32_t dlc = 0;
    uint8_t data[8] = {};
};

}  // namespace platform::can
