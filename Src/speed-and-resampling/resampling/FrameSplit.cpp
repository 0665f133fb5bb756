#include "speed-and-resampling/resampling/FrameSplit.h"

#include "platform/core/Cpu.h"

#include <cstddef>
#include <cstring>

namespace {

using SplitLanes = float __attribute__((vector_size(32)));

// Eight channels of eight frames (frame r at in + r * step) into rows[0 .. 7] at f: a
// transposition in registers.
inline void SplitEight(float* const* rows, unsigned f, float const* in, std::size_t step) {
    SplitLanes v0, v1, v2, v3, v4, v5, v6, v7;
    std::memcpy(&v0, in, sizeof v0);
    std::memcpy(&v1, in + step, sizeof v1);
    std::memcpy(&v2, in + 2 * step, sizeof v2);
    std::memcpy(&v3, in + 3 * step, sizeof v3);
    std::memcpy(&v4, in + 4 * step, sizeof v4);
    std::memcpy(&v5, in + 5 * step, sizeof v5);
    std::memcpy(&v6, in + 6 * step, sizeof v6);
    std::memcpy(&v7, in + 7 * step, sizeof v7);
    // Pairs of frames, their channels interleaved in each 128-bit half: 0 1 (a0) and 2 3 (a1) of
    // frames 0 and 1, and so on.
    SplitLanes const a0 = __builtin_shufflevector(v0, v1, 0, 8, 1, 9, 4, 12, 5, 13);
    SplitLanes const a1 = __builtin_shufflevector(v0, v1, 2, 10, 3, 11, 6, 14, 7, 15);
    SplitLanes const a2 = __builtin_shufflevector(v2, v3, 0, 8, 1, 9, 4, 12, 5, 13);
    SplitLanes const a3 = __builtin_shufflevector(v2, v3, 2, 10, 3, 11, 6, 14, 7, 15);
    SplitLanes const a4 = __builtin_shufflevector(v4, v5, 0, 8, 1, 9, 4, 12, 5, 13);
    SplitLanes const a5 = __builtin_shufflevector(v4, v5, 2, 10, 3, 11, 6, 14, 7, 15);
    SplitLanes const a6 = __builtin_shufflevector(v6, v7, 0, 8, 1, 9, 4, 12, 5, 13);
    SplitLanes const a7 = __builtin_shufflevector(v6, v7, 2, 10, 3, 11, 6, 14, 7, 15);
    // Channels 0 | 4, 1 | 5, 2 | 6, 3 | 7 of frames 0 .. 3 (b0 .. b3) and of frames 4 .. 7 (b4 .. b7).
    SplitLanes const b0 = __builtin_shufflevector(a0, a2, 0, 1, 8, 9, 4, 5, 12, 13);
    SplitLanes const b1 = __builtin_shufflevector(a0, a2, 2, 3, 10, 11, 6, 7, 14, 15);
    SplitLanes const b2 = __builtin_shufflevector(a1, a3, 0, 1, 8, 9, 4, 5, 12, 13);
    SplitLanes const b3 = __builtin_shufflevector(a1, a3, 2, 3, 10, 11, 6, 7, 14, 15);
    SplitLanes const b4 = __builtin_shufflevector(a4, a6, 0, 1, 8, 9, 4, 5, 12, 13);
    SplitLanes const b5 = __builtin_shufflevector(a4, a6, 2, 3, 10, 11, 6, 7, 14, 15);
    SplitLanes const b6 = __builtin_shufflevector(a5, a7, 0, 1, 8, 9, 4, 5, 12, 13);
    SplitLanes const b7 = __builtin_shufflevector(a5, a7, 2, 3, 10, 11, 6, 7, 14, 15);
    // Each channel's eight frames: the lower halves of bk and bk+4, then their upper halves.
    SplitLanes const out[8] = {__builtin_shufflevector(b0, b4, 0, 1, 2, 3, 8, 9, 10, 11),
                               __builtin_shufflevector(b1, b5, 0, 1, 2, 3, 8, 9, 10, 11),
                               __builtin_shufflevector(b2, b6, 0, 1, 2, 3, 8, 9, 10, 11),
                               __builtin_shufflevector(b3, b7, 0, 1, 2, 3, 8, 9, 10, 11),
                               __builtin_shufflevector(b0, b4, 4, 5, 6, 7, 12, 13, 14, 15),
                               __builtin_shufflevector(b1, b5, 4, 5, 6, 7, 12, 13, 14, 15),
                               __builtin_shufflevector(b2, b6, 4, 5, 6, 7, 12, 13, 14, 15),
                               __builtin_shufflevector(b3, b7, 4, 5, 6, 7, 12, 13, 14, 15)};
    for (int k = 0; k < 8; ++k)
        if (rows[k] != nullptr)
            std::memcpy(rows[k] + f, &out[k], sizeof out[k]);
}

}  // namespace

namespace varnock {

PLATFORM_KERNEL("avx2", "default")
void SplitFrames(float* const* rows, float const* frames, unsigned channels, unsigned count) {
    std::size_t const step = channels;
    unsigned c = 0;
    // Eight channels at a time, eight frames at a time.
    for (; c + 8 <= channels; c += 8) {
        unsigned f = 0;
        for (; f + 8 <= count; f += 8) {
            SplitEight(rows + c, f, frames + f * step + c, step);
        }
        for (; f < count; ++f)
            for (unsigned k = 0; k < 8; ++k)
                if (rows[c + k] != nullptr)
                    rows[c + k][f] = frames[f * step + c + k];
    }
    for (; c < channels; ++c)
        if (float* row = rows[c])
            for (unsigned f = 0; f < count; ++f)
                row[f] = frames[f * step + c];
}

}  // namespace varnock
