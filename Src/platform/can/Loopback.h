#pragma once
// The in-process CAN buses (numbers 0 to 255): every frame a handle writes reaches the receive
// queues of the other handles of its bus that are on bus, never its own. A bus has a clock in
// microseconds, the system's monotonic clock unless a test sets it; frames carry the time at
// which they were written. Receive queues are bounded: a frame for a full queue is dropped,
// counted and reported with one trace line per run of drops. A bus may log every frame in the
// format of candump -L (see Candump.h). Buses come into being when first named.

#include "platform/can/CanFrame.h"
#include "platform/can/CanLib.h"

#include <cstdint>
#include <string>
#include <vector>
#include "platform/can/PlatformCanExport.h"

namespace platform::can {

constexpr int kLoopbackBuses = 256;
constexpr size_t kDefaultLoopbackQueueLimit = 8192;

// The bus clock stands at `micros` from now on until set, advanced or made real again.
PLATFORMCAN_EXPORT bool SetLoopbackClock(int bus, uint64_t micros);
PLATFORMCAN_EXPORT bool AdvanceLoopbackClock(int bus, uint64_t micros);
PLATFORMCAN_EXPORT bool UseRealLoopbackClock(int bus);
PLATFORMCAN_EXPORT uint64_t LoopbackClock(int bus);

// Receive queue limit (at least 1) of the bus's handles, also of those already open.
PLATFORMCAN_EXPORT bool SetLoopbackQueueLimit(int bus, size_t frames);
// Frames dropped at the full receive queue of an open loopback handle.
PLATFORMCAN_EXPORT uint64_t LoopbackDroppedFrames(CanHandle handle);

// Frames from a node outside the process, in one go, to every handle on bus; false for a frame
// that no bus carries (see canWrite), then nothing is sent.
PLATFORMCAN_EXPORT bool InjectLoopbackFrames(int bus, std::vector<Frame> const& frames);
// An error frame of the error class (the SocketCAN error-class bits, bus error by default).
PLATFORMCAN_EXPORT bool InjectLoopbackErrorFrame(int bus, uint32_t errorClass = 0x80);

// Logs every frame of the bus to the file (truncated), the interface named "loop<bus>".
PLATFORMCAN_EXPORT bool StartLoopbackLog(int bus, std::string const& path);
PLATFORMCAN_EXPORT void StopLoopbackLog(int bus);

// Every bus back to the real clock, the default queue limit and no log.
PLATFORMCAN_EXPORT void ResetLoopback();

}  // namespace platform::can
