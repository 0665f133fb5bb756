#pragma once
// One CAN frame as the whole CAN side passes it around: payload, channel, identifier, length,
// flags (canMSG_*), time stamp in 125 µs ticks of the channel clock and direction.

#include <cstdint>
#include "can-libraries/Corvane/CorvaneExport.h"

namespace ZorCanDriverKvaser {

struct CORVANE_EXPORT CanMessage {
    enum eDir : uint32_t {
        eNone = 0,
        eReceived = 1,
        eSent = 2,
    };
    static constexpr unsigned message_len = 8;

    CanMessage() = default;
    CanMessage(CanMessage const&) = default;
    CanMessage& operator=(CanMessage const&) = default;
    ~CanMessage() = default;

    uint8_t data[message_len] = {};
    int32_t channel = 0;
    int32_t id = 0;
    uint32_t dlc = 0;
    uint32_t flags = 0;
    uint32_t time = 0;
    eDir dir = eNone;
};

}  // namespace ZorCanDriverKvaser
