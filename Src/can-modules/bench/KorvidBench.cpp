// Four saturated 1 Mbit/s buses (a classic frame of 8 data bytes every tick on each) into
// blocks of 4096 samples at 51.2 kHz through the CAN source module: the frames are stored as the
// CAN workers store them, and every block collects, merges and writes them. The counter
// "x_real_time" is the multiple of real time; a run in which any frame failed to reach the
// blocks is an error.

#include "../tests/KorvidRigs.h"

#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

namespace {

using korvidtest::ContainerRig;
using korvidtest::SyncDouble;

constexpr unsigned kLength = 4096;
constexpr float kRate = 51200.0f;
constexpr int kBuses = 4;

void SaturatedBuses(benchmark::State& state) {
    seatest::ScopedSeas seas;
    CSeaBase::ApplicationSea()->Delete(L"CAN-Sources");
    for (int bus = 1; bus <= kBuses; ++bus)
        CSeaBase::ApplicationSea()->AddListLine(L"CAN-Sources",
                                                (L"Bus" + std::to_wstring(bus) + L" 1 -1 0 -1").c_str());
    ContainerRig rig;
    auto sync = std::make_unique<SyncDouble>();
    sync->grants = false;
    auto* module = new CCanSourceModule;
    module->set_sync_link(std::move(sync));
    rig.Add(module, L"Can");
    rig.Lay(kLength, 1.0f / kRate);
    module->start();
    std::vector<CCanSource*> sources;
    for (auto const& entry : module->sources())
        sources.push_back(entry.second);
    // Ticks per block: 640.
    auto const ticks = static_cast<uint32_t>(module->ticks_per_block());
    uint64_t stored = 0;
    uint32_t tick = 0;
    uint64_t blocks = 0;
    for (auto _ : state) {
        for (uint32_t k = 0; k < ticks; ++k, ++tick)
            for (CCanSource* source : sources) {
                ZorCanDriverKvaser::CanMessage frame = korvidtest::Frame(0x100 + source->id(), 8, tick);
                frame.channel = -1;
                source->store(frame);
                ++stored;
            }
        module->mux();
        ++blocks;
    }
    // The last block's frames.
    module->mux();
    if (module->frame_count() != stored)
        state.SkipWithError("frames did not reach the blocks");
    state.counters["frames"] = static_cast<double>(stored);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(blocks) * kLength / kRate, benchmark::Counter::kIsRate);
    module->stop();
}
BENCHMARK(SaturatedBuses)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
