#pragma once
// The bare ring between two threads, the bound every ring and wire benchmark is measured against.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace runcible_bench {

// What two threads on this machine can move at best: a bare ring of equal slots with one
// running count per side, both sides polling, no events, no trains; the writer copies `size`
// bytes per slot and the reader looks at the first byte of each. `more()` is asked before each
// slot; the count of slots sent is returned once the reader has taken them all.
template <class More>
uint64_t RunBareRing(size_t const size, size_t const slots, More&& more) {
    std::vector<unsigned char> source(size, 0x5A), ring(slots * size);
    struct alignas(64) Count {
        std::atomic<uint64_t> value{0};
    };
    Count written, read;
    std::atomic<bool> stop{false};
    std::thread reader([&] {
        uint64_t seen = 0, taken = 0;
        unsigned sum = 0;
        for (;;) {
            if (seen == taken) {
                seen = written.value.load(std::memory_order_acquire);
                if (seen == taken) {
                    if (stop.load(std::memory_order_relaxed) && written.value.load() == taken)
                        break;
                    __builtin_ia32_pause();
                    continue;
                }
            }
            sum += ring[(taken % slots) * size];
            read.value.store(++taken, std::memory_order_release);
        }
        benchmark::DoNotOptimize(sum);
    });
    uint64_t sent = 0, seenRead = 0;
    while (more()) {
        while (sent - seenRead >= slots) {
            seenRead = read.value.load(std::memory_order_acquire);
            if (sent - seenRead >= slots)
                __builtin_ia32_pause();
        }
        std::memcpy(ring.data() + (sent % slots) * size, source.data(), size);
        written.value.store(++sent, std::memory_order_release);
    }
    stop = true;
    reader.join();
    return sent;
}

inline void BareRing(benchmark::State& state, size_t const slots) {
    size_t const size = static_cast<size_t>(state.range(0));
    uint64_t const sent = RunBareRing(size, slots, [&] { return state.KeepRunning(); });
    state.SetBytesProcessed(static_cast<int64_t>(sent * size));
}

}  // namespace runcible_bench
