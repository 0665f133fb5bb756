// Acknowledged register writes to a simulated box through the container and the USB interface
// module: each write goes out with its acknowledge request and waits for the reply; afterwards
// every write must be in the box's log.

#include "FenwickTestSupport.h"

#include "VyrModelSupport.h"

#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"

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

// The first send of a box with the clock and 16 modules of every family (eight analog-family
// modules, eight speed modules): every module writes all its registers once; afterwards every
// expected write must be in the box's log.
void FirstSendOfSixteenModules(benchmark::State& state) {
    boxsim::BoxDescription description;
    uint8_t const analogTypes[] = {1, 2, 3, 4, 5, 6, 1, 3};
    uint8_t const speedCodes[] = {2, 10, 11, 2, 10, 11, 2, 10};
    for (uint8_t i = 0; i < 8; ++i) {
        description.modules.push_back({static_cast<uint8_t>(0x40 + i), 4, analogTypes[i], 12});
        description.modules.push_back({static_cast<uint8_t>(0x80 + i), 1, speedCodes[i], 16});
    }
    fenwicktest::ModelFixture model(description);
    model.box.system.masterFrequency = 48;
    std::vector<CVyrModule*> modules;
    for (auto _ : state) {
        state.PauseTiming();
        model.Box().Clear();
        model.ClearLog();
        modules.clear();
        unsigned counter = 0;
        modules.push_back(&model.Add<CVyrClock>(0, 16));
        dynamic_cast<CVyrClock*>(modules.back())->Setting().SetByName(L"ClockFrequency", L"48");
        for (unsigned i = 0; i < 8; ++i) {
            int const address = 0x40 + static_cast<int>(i);
            switch (analogTypes[i]) {
            case 1: modules.push_back(&model.Add<CVyrAdc96>(1 + i, address, counter, true)); break;
            case 2: modules.push_back(&model.Add<CVyrAdc96>(1 + i, address, counter, false)); break;
            case 3: modules.push_back(&model.Add<CVyrSpdif>(1 + i, address, counter, true)); break;
            case 4: modules.push_back(&model.Add<CVyrSporx>(1 + i, address, counter)); break;
            default: modules.push_back(&model.Add<CVyrADS127>(1 + i, address, counter, analogTypes[i] == 6)); break;
            }
        }
        for (unsigned i = 0; i < 8; ++i) {
            int const address = 0x80 + static_cast<int>(i);
            if (speedCodes[i] == 2)
                modules.push_back(&model.Add<CVyrRpmQrt24>(9 + i, address, true));
            else if (speedCodes[i] == 10)
                modules.push_back(&model.Add<CVyrRpmQrt25>(9 + i, address, true));
            else
                modules.push_back(&model.Add<CVyrRpmQrt26>(9 + i, address));
        }
        state.ResumeTiming();
        for (CVyrModule* module : modules)
            module->SendSettings();
    }
    // Every module got its active bits and the frequency; analog converters their range block;
    // speed modules their LEDs and four control words and dead times.
    auto wrote = [&](uint8_t address, uint8_t reg) {
        for (boxsim::Write const& write : model.box.Box().Writes(address))
            if (write.reg == reg)
                return true;
        return false;
    };
    for (uint8_t i = 0; i < 8; ++i) {
        uint8_t const analog = static_cast<uint8_t>(0x40 + i);
        uint8_t const speed = static_cast<uint8_t>(0x80 + i);
        bool ok = wrote(analog, 8) && wrote(analog, 10) && wrote(speed, 8) && wrote(speed, 10) && wrote(speed, 15);
        ok = ok && (analogTypes[i] == 3 || analogTypes[i] == 4 ? wrote(analog, 208) : wrote(analog, 15));
        for (uint8_t n = 0; n < 4; ++n)
            ok = ok && wrote(speed, static_cast<uint8_t>(193 + 2 * n)) &&
                 wrote(speed, static_cast<uint8_t>(208 + 2 * n)) && wrote(speed, static_cast<uint8_t>(216 + 2 * n));
        if (!ok)
            state.SkipWithError("the box's log misses writes");
    }
}
BENCHMARK(FirstSendOfSixteenModules)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
