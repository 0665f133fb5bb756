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

#include <algorithm>
#include <cmath>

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
    korvid::BoxCapsule& frameClock = module->sync_link().frame_time_capsule();
    // A block holds 640 ticks: the frames of the ticks from the block's time on.
    auto const ticks = static_cast<int64_t>(std::lround(module->ticks_per_block()));
    uint64_t stored = 0;
    int64_t next = 0;
    uint64_t blocks = 0;
    for (auto _ : state) {
        int64_t const blockTime = frameClock.GetTime();
        for (int64_t tick = std::max(next, blockTime); tick < blockTime + ticks; ++tick)
            for (CCanSource* source : sources) {
                ZorCanDriverKvaser::CanMessage frame =
                    korvidtest::Frame(0x100 + source->id(), 8, static_cast<uint32_t>(tick));
                frame.channel = -1;
                source->store(frame);
                ++stored;
            }
        next = blockTime + ticks;
        module->mux();
        ++blocks;
    }
    if (module->frame_count() != stored)
        state.SkipWithError("frames did not reach the blocks");
    state.counters["frames"] = static_cast<double>(stored);
    state.counters["x_real_time"] =
        benchmark::Counter(static_cast<double>(blocks) * kLength / kRate, benchmark::Counter::kIsRate);
    module->stop();
}
BENCHMARK(SaturatedBuses)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
