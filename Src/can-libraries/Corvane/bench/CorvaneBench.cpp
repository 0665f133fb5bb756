// Frames from a loopback handle through a control's worker into its read monitor. A saturated
// 1 Mbit/s bus carries about 9 000 classic 8-byte frames a second; the path must carry twenty
// times that on one core. Every frame must arrive, in order.

#include "can-libraries/Corvane/CanControl.h"
#include "platform/can/CanLib.h"
#include "platform/core/Time.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace ZorCanDriverKvaser;

namespace {

constexpr double kSaturatedBusFrames = 9000.0;  // classic 8-byte frames a second at 1 Mbit/s

void FramesThroughTheWorker(benchmark::State& state) {
    // A registry of its own: every channel on loopback bus 0.
    std::filesystem::path const folder =
        std::filesystem::temp_directory_path() / ("corvane-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    setenv("SONVARA_REGISTRY_DIR", folder.c_str(), 1);
    CanIo io(L"bench", 1);
    CanControl control(L"bench", io);
    std::atomic<uint64_t> received{0};
    std::atomic<bool> inOrder{true};
    control.AddCanReadMonitor([&](CanMessage const& message) {
        uint64_t const count = received.load(std::memory_order_relaxed);
        if (message.id != static_cast<int32_t>(count % 0x800))
            inOrder.store(false, std::memory_order_relaxed);
        received.store(count + 1, std::memory_order_release);
        return false;
    });
    if (!control.Start(false, BITRATE_1M, FD_ARBITRATION_1M, FD_DATA_2M) || !control.GoOnBus()) {
        state.SkipWithError("the control did not start");
        return;
    }
    // The worker carries the bus-on out.
    if (!io.WaitOnBus(true, CanControl::kWorkerWaitMs)) {
        state.SkipWithError("the channel did not go on bus");
        return;
    }
    CanHandle const writer = canOpenChannel(0, canOPEN_ACCEPT_VIRTUAL);
    canBusOn(writer);
    uint8_t const payload[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    constexpr int kBatch = 512;
    uint64_t sent = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i)
            canWrite(writer, static_cast<int32_t>(sent++ % 0x800), payload, 8, 0);
        while (received.load(std::memory_order_acquire) < sent)
            Sleep(0);
    }
    state.SetItemsProcessed(static_cast<int64_t>(sent));
    // Multiples of a saturated bus; the path is to carry at least 20.
    state.counters["buses"] =
        benchmark::Counter(static_cast<double>(sent) / kSaturatedBusFrames, benchmark::Counter::kIsRate);
    if (received.load() != sent || !inOrder.load())
        state.SkipWithError("frames were lost or reordered");
    canClose(writer);
    control.Stop();
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(FramesThroughTheWorker)->UseRealTime();
