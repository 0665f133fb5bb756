#pragma once
// What tests and demos do to the CAN calls of any back-end: refusals (the next calls of a kind
// on a channel give a status), stalls (the next call of a kind on a channel waits until
// released) and the log of the control calls with what they were given.

#include "platform/can/CanLib.h"

#include <vector>
#include "platform/can/PlatformCanExport.h"

namespace platform::can {

enum class CanCall {
    OpenChannel,
    SetBusParams,
    GetEventHandle,
    SetTimerScale,
    BusOn,
    BusOff,
    Read,
    Write,
    Close,
};

// The next `times` calls of `call` on channel `channel` give `status` and do nothing else.
PLATFORMCAN_EXPORT void InjectRefusal(int channel, CanCall call, canStatus status, int times = 1);
// The next call of `call` on `channel` waits until ReleaseStalls, then runs as usual.
PLATFORMCAN_EXPORT void InjectStall(int channel, CanCall call);
PLATFORMCAN_EXPORT void ReleaseStalls();

// One control call (reads, writes and the timer are not logged): the handle is the one given
// or, for an open, the one returned; `value` is the open's flags, the bus rate or the timer
// scale.
struct CallRecord {
    CanCall call;
    int channel;
    CanHandle handle;
    long value;
    canStatus status;
};
// The latest control calls, oldest first (at most 256).
PLATFORMCAN_EXPORT std::vector<CallRecord> CallLog();

// Forgets every refusal and the call log and releases the stalls.
PLATFORMCAN_EXPORT void ResetFaults();

}  // namespace platform::can
