// One block of 32 channels of 1024 samples at 51.2 kHz through the calibrator with a factor run
// active: it arrives every 20 ms and must take under 2 ms on one core.

#include "CalibratorTestSupport.h"

#include <benchmark/benchmark.h>

namespace {

void BlockWithRunActive(benchmark::State& state) {
    mensor_test::CalibratorRig rig;
    rig.StartWideFactorRun(64);
    unsigned long long const before = rig.calibrator->FramesAnalysed();
    unsigned i = 1;
    for (auto _ : state) {
        rig.Load(1 + i % 63);
        rig.calibrator->OnCalibrationBlock(rig.block.get());
        ++i;
    }
    state.counters["frames"] = static_cast<double>(rig.calibrator->FramesAnalysed() - before);
    if (rig.calibrator->FramesAnalysed() == before && state.iterations() > 20)
        state.SkipWithError("no frame was analysed");
}
BENCHMARK(BlockWithRunActive)->Unit(benchmark::kMicrosecond);

}  // namespace
