#include "platform/can/Candump.h"

#include "platform/can/CanLib.h"

#include <cstdio>

namespace platform::can {
namespace {

constexpr uint32_t kErrorFlag = 0x20000000u;

}  // namespace

std::string CandumpLine(uint64_t micros, std::string const& interface, Frame const& frame) {
    char head[64];
    std::snprintf(head, sizeof(head), "(%010llu.%06llu) ", static_cast<unsigned long long>(micros / 1000000),
                  static_cast<unsigned long long>(micros % 1000000));
    std::string line = head + interface + " ";
    char id[16];
    if ((frame.flags & canMSG_ERROR_FRAME) != 0)
        std::snprintf(id, sizeof(id), "%08X#", kErrorFlag | (frame.id & 0x1FFFFFFFu));
    else if ((frame.flags & canMSG_EXT) != 0)
        std::snprintf(id, sizeof(id), "%08X#", frame.id & 0x1FFFFFFFu);
    else
        std::snprintf(id, sizeof(id), "%03X#", frame.id & 0x7FFu);
    line += id;
    uint32_t const length = frame.dlc <= 8 ? frame.dlc : 8;
    if ((frame.flags & canMSG_RTR) != 0) {
        line += "R";
        if (length > 0)
            line += std::to_string(length);
    } else {
        if ((frame.flags & canFDMSG_FDF) != 0)
            line += "#0";
        char byte[4];
        for (uint32_t i = 0; i < length; ++i) {
            std::snprintf(byte, sizeof(byte), "%02X", frame.data[i]);
            line += byte;
        }
    }
    line += "\n";
    return line;
}

}  // namespace platform::can
