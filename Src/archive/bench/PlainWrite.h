#pragma once
// The plain sequential write of as many bytes as a file holds, the yardstick of the archive
// benchmarks.

#include "platform/core/File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace cairnel_bench {

// Writes `size` bytes to `target` in blocks of 64 KiB; the time in seconds.
inline double PlainWriteOnce(uint64_t const size, std::filesystem::path const& target) {
    constexpr size_t kBlock = 64 * 1024;
    static const std::vector<uint8_t> block(kBlock, 0x5A);
    auto const start = std::chrono::steady_clock::now();
    CFile file(CString(target.c_str()), CFile::modeCreate | CFile::modeWrite);
    for (uint64_t left = size; left > 0;) {
        const UINT piece = UINT(std::min<uint64_t>(left, kBlock));
        file.Write(block.data(), piece);
        left -= piece;
    }
    file.Close();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Writes the size of `measured` to `target`, once per iteration.
inline void PlainSequentialWrite(benchmark::State& state, std::filesystem::path const& measured,
                                 std::filesystem::path const& target) {
    if (!std::filesystem::exists(measured)) {
        state.SkipWithError("the archive benchmark runs first");
        return;
    }
    const uint64_t size = std::filesystem::file_size(measured);
    if (size == 0) {
        state.SkipWithError("the archive benchmark wrote an empty file");
        return;
    }
    for (auto _ : state)
        PlainWriteOnce(size, target);
    if (std::filesystem::file_size(target) != size)
        state.SkipWithError("the plain write did not write as many bytes as the archive holds");
    state.SetBytesProcessed(int64_t(size) * state.iterations());
}

// A reference whose rounds disagree more than this gives no figure.
constexpr double kMostSpread = 1.5;

}  // namespace cairnel_bench
