// Acknowledged register writes to a simulated box through the container and the USB interface
// module: each write goes out with its acknowledge request and waits for the reply; afterwards
// every write must be in the box's log.

#include "FenwickTestSupport.h"

#include "acquisition-box/VyrCommandIo.h"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

void AcknowledgedRegisterWrites(benchmark::State& state) {
    fenwicktest::BoxFixture box;
    box.Build();
    box.OpenCommands();
    CVyrCommandIo io(&box.Container());
    uint8_t value = 0;
    int64_t writes = 0;
    for (auto _ : state) {
        if (!io.WriteRegister(0x41, 0x20, ++value))
            state.SkipWithError("a write was not acknowledged");
        ++writes;
    }
    std::vector<boxsim::Record> const log = box.Box().Log();
    // A write record and its acknowledge request per write.
    if (static_cast<int64_t>(log.size()) != 2 * writes || box.Box().Register(0x41, 0x20) != std::vector<uint8_t>{value})
        state.SkipWithError("the box's log misses writes");
    state.SetItemsProcessed(writes);
}
BENCHMARK(AcknowledgedRegisterWrites)->UseRealTime()->MinTime(1.0);

}  // namespace
