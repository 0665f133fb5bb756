#pragma once
// The plain sequential write of as many bytes as a file holds, the yardstick of the archive
// benchmarks.

#include "platform/core/File.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace cairnel_bench {

// Writes the size of `measured` to `target` in blocks of 64 KiB, once per iteration.
inline void PlainSequentialWrite(benchmark::State& state, std::filesystem::path const& measured,
                                 std::filesystem::path const& target) {
    if (!std::filesystem::exists(measured)) {
        state.SkipWithError("the archive benchmark runs first");
        return;
    }
    constexpr size_t kBlock = 64 * 1024;
    const uint64_t size = std::filesystem::file_size(measured);
    if (size == 0) {
        state.SkipWithError("the archive benchmark wrote an empty file");
        return;
    }
    const std::vector<uint8_t> block(kBlock, 0x5A);
    const CString path(target.c_str());
    for (auto _ : state) {
        CFile file(path, CFile::modeCreate | CFile::modeWrite);
        for (uint64_t left = size; left > 0;) {
            const UINT piece = UINT(std::min<uint64_t>(left, kBlock));
            file.Write(block.data(), piece);
            left -= piece;
        }
        file.Close();
    }
    state.SetBytesProcessed(int64_t(size) * state.iterations());
}

}  // namespace cairnel_bench
