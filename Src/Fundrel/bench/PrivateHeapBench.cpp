// tl_malloc/tl_free against the C library's malloc/free: blocks of 16 to 4096 bytes, in one
// thread and with one thread per core. Real time and items per second give the total throughput.

#include "Fundrel/PrivateHeap.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <random>
#include <thread>

namespace {

constexpr int kBatch = 64;

std::array<unsigned int, 1024> const& Sizes() {
    static std::array<unsigned int, 1024> const sizes = [] {
        std::array<unsigned int, 1024> s{};
        std::mt19937 random(12345);
        std::uniform_int_distribution<unsigned int> pick(16, 4096);
        for (auto& size : s)
            size = pick(random);
        return s;
    }();
    return sizes;
}

// Allocates a batch of blocks of mixed sizes, touches each, then frees them in a shuffled order.
template <void* (*Allocate)(unsigned int), void (*Release)(void*)>
void AllocateAndFree(benchmark::State& state) {
    auto const& sizes = Sizes();
    std::array<void*, kBatch> blocks{};
    std::size_t next = static_cast<std::size_t>(state.thread_index()) * 97;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            blocks[i] = Allocate(sizes[next++ % sizes.size()]);
            static_cast<char*>(blocks[i])[0] = static_cast<char>(i);
        }
        benchmark::DoNotOptimize(blocks.data());
        for (int i = 0; i < kBatch; ++i)
            Release(blocks[(i * 37) % kBatch]);
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}

void* CMalloc(unsigned int size) { return std::malloc(size); }

void CFree(void* block) { std::free(block); }

void PerCoreThreads(benchmark::internal::Benchmark* b) {
    int cores = static_cast<int>(std::thread::hardware_concurrency());
    for (int threads = 1; threads < cores; threads *= 2)
        b->Threads(threads);
    b->Threads(cores > 0 ? cores : 1);
    b->UseRealTime();
}

}  // namespace

BENCHMARK(AllocateAndFree<tl_malloc, tl_free>)->Name("tl_malloc_free")->Apply(PerCoreThreads);
BENCHMARK(AllocateAndFree<CMalloc, CFree>)->Name("malloc_free")->Apply(PerCoreThreads);
