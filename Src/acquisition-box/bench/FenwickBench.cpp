// Acknowledged register writes to a simulated box through the container and the USB interface
// module: each write goes out with its acknowledge request and waits for the reply; afterwards
// every write must be in the box's log.

#include "FenwickTestSupport.h"

#include "VyrModelSupport.h"
#include "VyrSystemSupport.h"

#include "acquisition-box/VyrAdc.h"
#include "acquisition-box/VyrBox.h"
#include "acquisition-box/VyrClock.h"
#include "acquisition-box/VyrCommandIo.h"
#include "acquisition-box/VyrDataToMux.h"
#include "acquisition-box/VyrRpmQrt.h"
#include "acquisition-box/VyrSpdif.h"

#include "module-framework/TrainWires.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <stdexcept>

namespace {

// 32 analog channels at 96 kHz (16 converters, no sync word) from the simulated box through
// Linkwell's endpoint and threads into the demultiplexer, with the software high-pass on every
// first channel (AC beside a DC partner), out on the train wire; every sample is counted at the
// sink. An iteration is 64 blocks; "realtime" is the stream's seconds per wall-clock second.
// Pin it to one core by hand: taskset -c 3 FenwickBench --benchmark_filter=Stream.
void StreamOf32ChannelsAt96kHz(benchmark::State& state) {
    boxsim::BoxDescription description;
    for (uint8_t i = 0; i < 16; ++i)
        description.modules.push_back({static_cast<uint8_t>(0x40 + i), 4, 1, 12});
    fenwicktest::SystemFixture fixture(description,
                                       {{L"UsbEndpoints", L"6 2 In 8 8192 Stream Out"},
                                        {L"Root.Modules", L"CThreadHead Head Head"},
                                        {L"Head.Modules", L"CVyrContainer Box Box"},
                                        {L"Box.Modules", L"CUsbInterfaceModule Usb Usb"},
                                        {L"Usb.Modules", L"CModuleOutputWire Stream Stream"},
                                        {L"Box.Modules", L"CVyrDataToMux Demux Demux"},
                                        {L"Demux.Modules", L"CModuleInputWire Input Stream"},
                                        {L"Demux.Modules", L"CtOutputWire Output Blocks"},
                                        {L"Root.Modules", L"CtInputWire Sink Blocks"}},
                                       true);
    std::atomic<uint64_t> samples{0};
    std::atomic<uint64_t> blocks{0};
    auto* sink = dynamic_cast<CtInputWire*>(fixture.box.Find(L"Sink"));
    auto* demux = dynamic_cast<CVyrDataToMux*>(fixture.box.Find(L"Demux"));
    if (sink == nullptr || demux == nullptr || !sink->Connect([&](CTrain const& train) {
            CTrain::SWagon const* cursor = train.begin();
            CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), cursor);
            if (wagon != train.end())
                if (auto const* signal = dynamic_cast<CTypedSignal<uint32_t> const*>(wagon->object))
                    samples += signal->samples();
            ++blocks;
        })) {
        state.SkipWithError("the tree is incomplete");
        return;
    }
    fixture.box.Box().EnableStream(true);
    if (!fixture.Connect()) {
        state.SkipWithError("the box did not connect");
        return;
    }
    CVyrBox& box = fixture.Box0();
    dynamic_cast<CVyrClock*>(box.Child(0))->Setting().SetByName(L"ClockFrequency", L"96");
    for (unsigned slot = 1; slot <= 16; ++slot)
        for (unsigned n : {0u, 1u}) {
            fixture.Channel(slot, n).SetByName(L"Active", L"true");
            fixture.Channel(slot, n).SetByName(L"Coupling", n == 0 ? L"AC" : L"DC");
        }
    demux->SetActive(true);
    if (!fixture.system.StartConversion()) {
        state.SkipWithError("the conversion did not start");
        return;
    }
    auto const start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        uint64_t const target = blocks.load() + 64;
        while (blocks.load() < target)
            std::this_thread::yield();
    }
    double const seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    fixture.system.StopConversion();
    demux->SetActive(false);
    if (demux->ChannelCount() != 32 || !demux->StreamConsistent())
        state.SkipWithError("the layout or the stream is wrong");
    double const streamSeconds = static_cast<double>(samples.load()) / 32.0 / 96000.0;
    state.counters["realtime"] = seconds > 0 ? streamSeconds / seconds : 0.0;
    state.SetItemsProcessed(static_cast<int64_t>(samples.load()));
}
BENCHMARK(StreamOf32ChannelsAt96kHz)->UseRealTime()->MinTime(2.0);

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
