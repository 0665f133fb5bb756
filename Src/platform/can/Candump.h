#pragma once
// One line of the candump -L log format: "(seconds.micros) interface id#data". Standard
// identifiers have 3 hex digits, extended ones 8; an error frame is the error flag 0x20000000
// with its class; a remote frame is "R" and its length; a frame of the flexible data rate has
// "##" and a flags digit.

#include "platform/can/CanFrame.h"

#include <cstdint>
#include <string>
#include "platform/can/PlatformCanExport.h"

namespace platform::can {

PLATFORMCAN_EXPORT std::string CandumpLine(uint64_t micros, std::string const& interface, Frame const& frame);

}  // namespace platform::can
