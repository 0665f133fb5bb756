#pragma once
// A port of the loopback address that nothing holds right now, for tests and benchmarks that open
// sockets of their own (a fixed port collides with another program that runs at the same time).

#include <cstdint>
#include "platform/testing/PlatformTestingExport.h"

namespace platform::testing {

// `type` is SOCK_DGRAM or SOCK_STREAM; 0 when no port could be had.
PLATFORMTESTING_EXPORT uint16_t FreeLoopbackPort(int type);

}  // namespace platform::testing
