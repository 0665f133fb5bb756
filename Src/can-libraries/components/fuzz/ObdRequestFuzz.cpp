// The simulator's request reader and the tester's answer reader over frames of any bytes: a
// frame is taken as a request only when it is a single-frame service-01 request, and an answer
// never reads past its frame's bytes.

#include "can-libraries/components/Obd.h"

#include "platform/can/CanLib.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Brenlo::ZorCanLib::OBD;

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size) {
    // id (4 bytes, little-endian), dlc, flags, then up to 8 data bytes.
    if (size < 6)
        return 0;
    ZorCanDriverKvaser::CanMessage frame;
    uint32_t id = 0;
    std::memcpy(&id, data, 4);
    frame.id = static_cast<int32_t>(id);
    frame.dlc = data[4];
    frame.flags = data[5];
    size_t const n = std::min<size_t>(size - 6, 8);
    std::memcpy(frame.data, data + 6, n);
    if (auto const pid = ReadRequest(frame)) {
        bool const request = (id == 0x7DF || id == 0x7E0) && (frame.flags & (canMSG_EXT | canMSG_RTR)) == 0 &&
                             frame.dlc >= 3 && frame.dlc <= 8 && frame.data[0] == 2 && frame.data[1] == 1 &&
                             *pid == frame.data[2];
        if (!request)
            std::abort();
        if (auto const answer = AnswerFrame(*pid, {{*pid, static_cast<double>(frame.data[3])}})) {
            if (answer->id != 0x7E8 || answer->dlc != 8 || answer->data[0] > 7 || answer->data[1] != 0x41)
                std::abort();
            auto const back = ReadAnswer(*answer);
            if (!back || back->first != *pid || back->second.size() + 2 != answer->data[0])
                std::abort();
        }
    }
    if (auto const answer = ReadAnswer(frame))
        if (answer->second.size() + 3 > std::min<uint32_t>(frame.dlc, 8))
            std::abort();
    return 0;
}
