#pragma once
// Frames of interleaved channels taken apart into one row per channel.

#include "speed-and-resampling/VarnockExport.h"

namespace varnock {

// Sample c of frame f (frames[f * channels + c]) to rows[c][f], for count frames; a channel whose
// row is null is left out. The rows and the frames must not overlap.
VARNOCK_EXPORT void SplitFrames(float* const* rows, float const* frames, unsigned channels, unsigned count);

}  // namespace varnock
