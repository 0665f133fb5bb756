#pragma once
// The sample block of a train as the trigger and start/stop modules need it: its result id,
// frame count and sample period, from a float or a raw signal wagon.

#include "Runcible/Train.h"

#include "speed-and-resampling/VarnockExport.h"

namespace varnock {

struct BlockHeader {
    unsigned id = 0;
    unsigned frames = 0;
    float delta = 0.0f;
};

// False when the train carries no signal.
VARNOCK_EXPORT bool ReadBlockHeader(CTrain const& train, BlockHeader& out);

}  // namespace varnock
