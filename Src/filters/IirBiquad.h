#pragma once
// In-place IIR filtering by a cascade of second-order sections. The state holds the cascade's
// taps and a working delay line; the delay line of each channel (two floats per section) is
// swapped in and out around a block, so one state serves many channels. Taps come six per
// section in the order b0, b1, b2, a0, a1, a2; a0 must not be 0.

#include "filters/QuillonExport.h"

enum IppStatus : int {
    ippStsNoErr = 0,
    ippStsSizeErr = -6,
    ippStsNullPtrErr = -8,
    ippStsMemAllocErr = -9,
    ippStsDivByZeroErr = -10
};

// Opaque filter state; lives in memory the caller provides (IIRGetStateSize bytes).
struct IIRState_32f;

namespace Filter {

// Bytes of state memory for a cascade of `sections` sections.
QUILLON_EXPORT unsigned IIRGetStateSize(unsigned sections);
// Builds the state in `memory` from the taps, with the delay line from `delay` (zeros when
// null); *state points into `memory` afterwards.
QUILLON_EXPORT IppStatus IIRInit(IIRState_32f** state, const float* taps, unsigned sections, const float* delay,
                                 unsigned char* memory);
// Filters n samples in place, continuing from the state's delay line.
QUILLON_EXPORT IppStatus IIRFilter(float* data, unsigned n, IIRState_32f* state);
// The number of sections the state was built for.
QUILLON_EXPORT unsigned IIRGetSections(const IIRState_32f* state);
// Copies the state's delay line (2 floats per section) out of or into the state.
QUILLON_EXPORT IppStatus IIRGetDlyLine(const IIRState_32f* state, float* delay);
QUILLON_EXPORT IppStatus IIRSetDlyLine(IIRState_32f* state, const float* delay);

// A channel's delay line of 2 * sections floats, zeroed; null when memory is short. Freed with
// FreeDelayLine.
QUILLON_EXPORT float* AllocDelayLine(unsigned sections);
QUILLON_EXPORT void FreeDelayLine(float* delay);

}  // namespace Filter
