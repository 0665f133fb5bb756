/*
 * Runs sample blocks in place through a cascade of second-order sections. IIRInit lays out header,
 * normalised taps and working delays in one block of caller memory, whose size comes from
 * IIRGetStateSize; the state is valid only as long as that memory. IIRFilter continues from the
 * delays in the state and leaves the new ones there. To serve several channels with one state, set
 * a channel's delay line before its block and get it back afterwards.
 */
#include "filters/IirBiquad.h"

#include "platform/core/Cpu.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

struct IIRState_32f {
    unsigned sections;
    // Per section b0, b1, b2, a1, a2, divided by a0.
    float* taps;
    // Per section the two delays of the transposed direct form II.
    float* delay;
};

namespace Filter {

namespace {

// Five instead of the six passed in, because dividing by a0 makes it 1 and it need not be stored.
constexpr unsigned kTapsPerSection = 5;
constexpr size_t kAlignment = 64;

// Rounds up to the next multiple of 64: 1 gives 64, 64 stays 64, 65 gives 128.
size_t AlignUp(size_t n) { return (n + kAlignment - 1) / kAlignment * kAlignment; }

// Runs n samples through sections [first, first + count) with their delays in registers.
template <unsigned Count>
void RunSections(float* data, unsigned n, const float* taps, float* delay) {
    // Local copies matter for speed: data, taps and delay are all float pointers that might
    // overlap, so working through them would force reloads after each stored sample.
    float c[Count][kTapsPerSection];
    float d0[Count], d1[Count];
    for (unsigned s = 0; s < Count; ++s) {
        std::copy(taps + s * kTapsPerSection, taps + (s + 1) * kTapsPerSection, c[s]);
        d0[s] = delay[2 * s];
        d1[s] = delay[2 * s + 1];
    }
    for (unsigned i = 0; i < n; ++i) {
        float x = data[i];
#pragma GCC unroll 4
        for (unsigned s = 0; s < Count; ++s) {
            // d0 must be updated before d1, as it needs the d1 of the previous sample. With b0 =
            // 1, a1 = -0.5 and the rest 0, the input 1, 0, 0 gives 1, 0.5, 0.25. Each output is
            // the next section's input.
            const float y = c[s][0] * x + d0[s];
            d0[s] = c[s][1] * x - c[s][3] * y + d1[s];
            d1[s] = c[s][2] * x - c[s][4] * y;
            x = y;
        }
        data[i] = x;
    }
    for (unsigned s = 0; s < Count; ++s) {
        delay[2 * s] = d0[s];
        delay[2 * s + 1] = d1[s];
    }
}

// The whole cascade over the block; a clone for processors with fused multiply-add halves the
// arithmetic of a section.
#define QUILLON_CASCADE_CLONES PLATFORM_KERNEL("arch=x86-64-v3", "default")
QUILLON_CASCADE_CLONES void RunCascade(float* data, unsigned n, const float* taps, float* delay, unsigned sections) {
    // Sections go through the block four at a time: their delays stay in registers, and the
    // four recurrences overlap in the pipeline.
    unsigned s = 0;
    for (; s + 4 <= sections; s += 4)
        RunSections<4>(data, n, taps + kTapsPerSection * s, delay + 2 * s);
    taps += kTapsPerSection * s;
    delay += 2 * s;
    // Handles the one to three sections left over. For 7 sections, one pass takes four, then taps
    // has moved by 20 floats and delay by 8, and case 3 finishes.
    switch (sections - s) {
    case 3: RunSections<3>(data, n, taps, delay); break;
    case 2: RunSections<2>(data, n, taps, delay); break;
    case 1: RunSections<1>(data, n, taps, delay); break;
    default: break;
    }
}

}  // namespace

unsigned IIRGetStateSize(unsigned sections) {
    // The final 64 bytes leave room for IIRInit to move up to an aligned start in memory of any
    // alignment. For 3 sections, taps (60 bytes) and delays (24 bytes) take 64 each.
    return static_cast<unsigned>(AlignUp(sizeof(IIRState_32f)) + AlignUp(sections * kTapsPerSection * sizeof(float)) +
                                 AlignUp(2 * sections * sizeof(float)) + kAlignment);
}

IppStatus IIRInit(IIRState_32f** state, const float* taps, unsigned sections, const float* delay,
                  unsigned char* memory) {
    if (!state || !taps || !memory)
        return ippStsNullPtrErr;
    if (sections == 0)
        return ippStsSizeErr;
    // Checked before anything is written, so a rejected set of taps leaves a state already in this
    // memory intact.
    for (unsigned s = 0; s < sections; ++s)
        if (taps[6 * s + 3] == 0.0f)
            return ippStsDivByZeroErr;
    auto* base = reinterpret_cast<unsigned char*>(AlignUp(reinterpret_cast<uintptr_t>(memory)));
    auto* st = reinterpret_cast<IIRState_32f*>(base);
    st->sections = sections;
    st->taps = reinterpret_cast<float*>(base + AlignUp(sizeof(IIRState_32f)));
    // The rounded byte count is turned back into floats because the pointer steps in floats; the
    // delays thus start on a 64-byte boundary too.
    st->delay = st->taps + AlignUp(sections * kTapsPerSection * sizeof(float)) / sizeof(float);
    for (unsigned s = 0; s < sections; ++s) {
        const float* t = taps + 6 * s;
        float* own = st->taps + kTapsPerSection * s;
        const float a0 = t[3];
        own[0] = t[0] / a0;
        own[1] = t[1] / a0;
        own[2] = t[2] / a0;
        // Index 3 of the input is a0, so a1 and a2 come from 4 and 5 and move down one place.
        own[3] = t[4] / a0;
        own[4] = t[5] / a0;
    }
    if (delay)
        std::copy(delay, delay + 2 * sections, st->delay);
    else
        std::fill(st->delay, st->delay + 2 * sections, 0.0f);
    *state = st;
    return ippStsNoErr;
}

IppStatus IIRFilter(float* data, unsigned n, IIRState_32f* state) {
    if (!data || !state)
        return ippStsNullPtrErr;
    RunCascade(data, n, state->taps, state->delay, state->sections);
    return ippStsNoErr;
}

unsigned IIRGetSections(const IIRState_32f* state) { return state ? state->sections : 0; }

IppStatus IIRGetDlyLine(const IIRState_32f* state, float* delay) {
    if (!state || !delay)
        return ippStsNullPtrErr;
    std::copy(state->delay, state->delay + 2 * state->sections, delay);
    return ippStsNoErr;
}

IppStatus IIRSetDlyLine(IIRState_32f* state, const float* delay) {
    if (!state || !delay)
        return ippStsNullPtrErr;
    std::copy(delay, delay + 2 * state->sections, state->delay);
    return ippStsNoErr;
}

float* AllocDelayLine(unsigned sections) {
    // aligned_alloc wants a size that is a multiple of the alignment, hence the rounding; one
    // section's 8 bytes become 64. The minimum of one float avoids a request for zero bytes when
    // there are no sections.
    const size_t bytes = AlignUp(std::max(2u * sections, 1u) * sizeof(float));
    auto* delay = static_cast<float*>(std::aligned_alloc(kAlignment, bytes));
    if (delay)
        std::fill(delay, delay + 2 * sections, 0.0f);
    return delay;
}

// Matches aligned_alloc, whose memory is released with free; null is allowed.
void FreeDelayLine(float* delay) { std::free(delay); }

}  // namespace Filter
