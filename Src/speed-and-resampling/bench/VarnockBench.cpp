// Speed of the resampling channel and of the speed box's decoder. The counter "realtime" is
// seconds of stream per second of run time, on the calling thread.
//   Resampling: one channel at 51.2 kHz, 4096-sample input blocks, S = 1024 samples per
//   revolution (N 4096, 4 revolutions per block) at 1500 to 3000 rpm (target: 500).
//   Decoder: the coded channel of a 60-pulse wheel at 3000 rpm, 51.2 kHz (target: 200).
//   Pulse source: the standard source on one analog channel of a 60-pulse wheel at 1500 rpm
//   among four channels at 51.2 kHz (target: 200).
//   Control-value container: eight control values (six levels, time, external), two pulse speed
//   sources, the trigger and the start/stop module on 8 channels at 51.2 kHz (target: 100).

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/control-values/FueGroeContainer.h"
#include "speed-and-resampling/control-values/FueGroeEinfach.h"
#include "speed-and-resampling/QrtSpeedDecoder.h"
#include "speed-and-resampling/ResampChannel.h"
#include "platform/testing/BuildPaths.h"

#include "Sibrant/DownsamplingFilter.h"
#include "Sibrant/DzPulsListArray.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kBenchRate = 51200.0f;
constexpr unsigned kBenchBlock = 4096;

void BM_ResampleOneChannel(benchmark::State& state) {
    CDownsamplingFilter filter;
    CtOutputWire wire;
    CResampChannel channel(1, &wire, 1, filter);
    SResampJobParams job;
    job.Valid = true;
    job.Definition.SensorGroupId = -1;
    job.Definition.BlockLength = 4096;
    job.Definition.RevsPerBlock = 4.0f;
    job.Definition.Advance = 4;
    job.Definition.Flags = 1;
    job.SpeedSourceId = 20;
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(kBenchBlock));
    description.X(0).delta(1.0f / kBenchRate);
    description.Y(0).AppSigId(12);
    description.Y(0).kind(2);
    // The parameter tables give the job's sensor group: member 1 of group 1 is signal 12.
    CParameterLake::Lake().clear();
    CParameterLake::Lake().read(CString(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake").c_str()));
    CQtParamInstance params(nullptr);
    params.ReadTablesFromCandidateLake();
    job.Definition.SensorGroupId = 1;
    channel.SetInputDescription(&description, true);
    channel.SetJob(&job, true, -1);
    if (!channel.IsActive()) {
        state.SkipWithError("the channel found no signal");
        return;
    }
    // Three blocks: history, the block fed, and the block after. A tone of 32 periods a block, so
    // that the block fed again and again continues the one before.
    constexpr double kPeriodsPerBlock = 32.0;
    std::vector<float> samples(3 * kBenchBlock);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(std::sin(2.0 * M_PI * kPeriodsPerBlock * static_cast<double>(i) / kBenchBlock));
    float const* channels[1] = {samples.data() + kBenchBlock};
    CDzPulsListArray lists(1);
    double rpm = 1500.0;
    double outputs = 0.0;
    // One block fed at the speed `rpm` and resampled; false when nothing was resampled.
    auto const feed = [&](double const blockRpm) {
        // A new speed list per block: 60 pulses per revolution at the block's speed.
        CDzPulsListe& list = lists.Liste(0);
        list.Reset();
        list.SetSignalId(20);
        float const revolution = static_cast<float>(kBenchRate * 60.0 / blockRpm);
        auto const step = static_cast<unsigned>(revolution / 60.0f);
        unsigned covered = 0;
        while (covered + step < kBenchBlock) {
            list.AddEntry(step, revolution);
            covered += step;
        }
        list.CompletePulsList(kBenchBlock - covered);
        list.CalcAverPulsF(kBenchRate);
        channel.PrepareOutput();
        channel.ProcessInput(channels, &lists);
        return channel.Available() != 0;
    };
    auto const emit = [&] {
        while (!channel.EmitBlock(&wire, &lists)) {
        }
    };
    bool resampled = true;
    for (auto _ : state) {
        resampled = feed(rpm) && resampled;
        rpm = rpm >= 3000.0 ? 1500.0 : rpm + 10.0;
        outputs += channel.Available();
        emit();
        benchmark::DoNotOptimize(channel.Available());
    }
    if (!resampled) {
        state.SkipWithError("the channel resampled nothing");
        return;
    }
    // One more block at 1500 rpm, checked against the tone in angle: 1024 samples a revolution of
    // 2048 input samples, so the block gives 2048 samples of a unit sine of 32 * 2048 / 4096 / 1024
    // periods a sample (within a crossing of zero, its peaks within 3 %).
    feed(1500.0);
    float const* const work = channel.WorkBuffer();
    unsigned const n = channel.Available();
    double const revolution = kBenchRate * 60.0 / 1500.0;
    double const expectedSamples = kBenchBlock * channel.SamplesPerRev() / revolution;
    double const expectedCrossings =
        2.0 * kPeriodsPerBlock / kBenchBlock * revolution / channel.SamplesPerRev() * static_cast<double>(n);
    int crossings = 0;
    float peak = 0.0f;
    for (unsigned i = 0; i < n; ++i) {
        peak = std::max(peak, std::fabs(work[i]));
        crossings += i > 0 && (work[i - 1] < 0.0f) != (work[i] < 0.0f);
    }
    emit();
    state.counters["peak"] = peak;
    state.counters["crossings"] = crossings;
    if (std::fabs(n - expectedSamples) > 2.0 || std::fabs(crossings - expectedCrossings) > 1.0 ||
        std::fabs(peak - 1.0f) > 0.03f)
        state.SkipWithError(("the resampled block is not the tone in angle: " + std::to_string(n) + " samples, " +
                             std::to_string(crossings) + " crossings of zero, peak " + std::to_string(peak))
                                .c_str());
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBenchBlock / kBenchRate,
                                                    benchmark::Counter::kIsRate);
    state.counters["outputs"] = benchmark::Counter(outputs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ResampleOneChannel);

void BM_DecodeSpeedBox(benchmark::State& state) {
    CQrtSpeedDecoder decoder;
    decoder.SetPulsesPerRev(60);
    decoder.SetPulsesPerEntry(1);
    decoder.SetResolution(0);
    decoder.Restart(kBenchBlock, kBenchRate, -1.0f, 20);
    // 3000 rpm with 60 pulses: a pulse every 17.07 samples, with its tick position.
    std::vector<uint32_t> words(kBenchBlock * 8);
    double t = 0.0;
    double const step = kBenchRate / 3000.0;
    for (uint32_t& word : words)
        word = 0x80u;
    while (t < static_cast<double>(words.size())) {
        auto const i = static_cast<size_t>(t);
        words[i] = 0x80u | 0x20u | (static_cast<uint32_t>((t - static_cast<double>(i)) * 256.0) << 8);
        t += step;
    }
    size_t block = 0;
    double pulses = 0.0;
    for (auto _ : state) {
        decoder.Decode(words.data() + block * kBenchBlock, kBenchBlock, 1, kBenchBlock);
        block = (block + 1) % 8;
        pulses += decoder.List().size();
    }
    // A block holds 240 pulses.
    if (pulses < 200.0 * static_cast<double>(state.iterations()))
        state.SkipWithError("the decoder found too few pulses");
    state.counters["pulses"] = benchmark::Counter(pulses, benchmark::Counter::kAvgIterations);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBenchBlock / kBenchRate,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeSpeedBox);

// Eight blocks of a 60-pulse wheel at 1500 rpm on every channel (signals 20, 21, ...), each
// channel shifted by `phase` radians from the one before.
std::vector<CSignalieee32> WheelBlocks(unsigned channels, double phase) {
    CDescription description;
    description.XDims(1);
    description.YDims(channels);
    description.X(0).size(static_cast<int>(kBenchBlock));
    description.X(0).delta(1.0f / kBenchRate);
    for (unsigned c = 0; c < channels; ++c) {
        description.Y(c).AppSigId(static_cast<int>(20 + c));
        description.Y(c).kind(2);
    }
    std::vector<CSignalieee32> blocks;
    double revs = 0.0;
    for (int b = 0; b < 8; ++b) {
        CSignalieee32& signal = blocks.emplace_back(description);
        signal.reshape_array();
        signal.set_id(9);
        for (unsigned i = 0; i < kBenchBlock; ++i, revs += 25.0 / kBenchRate)
            for (unsigned c = 0; c < channels; ++c)
                signal.begin()[i * channels + c] =
                    0.5f + 0.5f * static_cast<float>(std::sin(2.0 * 3.14159265 * 60.0 * revs + phase * c));
    }
    return blocks;
}

void BM_PulseSource(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    auto* source = new CDrehzahlQuelleStandard;
    source->Create(L"Wheel", &root);
    root.AddModule(source);
    source->AssignAppSignal(20);
    SDrehzahlQuelleSettings settings = source->Settings();
    settings.appSignal = 20;
    settings.minGating = 0;
    source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(settings)));
    constexpr unsigned channels = 4;
    std::vector<CSignalieee32> blocks = WheelBlocks(channels, 0.0);
    size_t block = 0;
    double pulses = 0.0;
    for (auto _ : state) {
        CTrain train;
        source->ProcessSignal(blocks[block], train);
        block = (block + 1) % blocks.size();
        pulses += source->PulseList().size();
    }
    // A block holds 120 pulses; the speed is 1500 rpm, 25 revolutions a second.
    if (pulses < 100.0 * static_cast<double>(state.iterations()) || std::fabs(source->CurrentSpeed() - 25.0f) > 0.25f)
        state.SkipWithError("the pulse source found too few pulses or the wrong speed");
    state.counters["pulses"] = benchmark::Counter(pulses, benchmark::Counter::kAvgIterations);
    state.counters["rev/s"] = source->CurrentSpeed();
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBenchBlock / kBenchRate,
                                                    benchmark::Counter::kIsRate);
    seas.Cleanup();
}
BENCHMARK(BM_PulseSource);

// The container with its per-block path opened for the benchmark.
class CBenchContainer : public CFueGroeContainer {
public:
    using CFueGroeContainer::OnTrainData;
};

void BM_ControlValueContainer(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    CParameterLake::Lake().clear();
    CParameterLake::Lake().read(CString(platform::testing::TreePath(DUNMERE_TESTDATA "/complete.lake").c_str()));
    CQtParamInstance params(nullptr);
    params.ReadTablesFromCandidateLake();
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    auto* container = new CBenchContainer;
    container->Create(L"Values", &root);
    root.AddModule(container);
    constexpr unsigned channels = 8;
    for (unsigned c = 0; c < 2; ++c) {
        auto* source = new CDrehzahlQuelleStandard;
        source->Create(CString(L"Wheel") + CString(std::to_wstring(c).c_str()), container);
        container->AddModule(source);
        source->AssignAppSignal(static_cast<int>(20 + c));
        SDrehzahlQuelleSettings settings = source->Settings();
        settings.appSignal = static_cast<int>(20 + c);
        settings.minGating = 0;
        source->PaketFuerWorkerThread(CSimpleParameterPacket(CDrehzahlQuelleStandard::SettingsPacket(settings)));
    }
    for (unsigned c = 2; c < channels; ++c) {
        auto* level = new CFueGroeEinfach;
        level->Create(CString(L"Level") + CString(std::to_wstring(c).c_str()), container);
        container->AddModule(level);
        SFueGroeEinfachSettings settings = level->Settings();
        settings.signal = static_cast<int>(20 + c);
        settings.calculation = static_cast<int>(c % 5);
        level->ApplySettings(settings);
    }
    auto* time = new CFueGroeZeit;
    time->Create(L"Time", container);
    container->AddModule(time);
    auto* external = new CFueGroeExtern;
    external->Create(L"Ext", container);
    container->AddModule(external);
    external->SetWindowSignal(40);
    container->PostCreate();
    container->OnSpecialPostCreate();
    std::vector<CSignalieee32> blocks = WheelBlocks(channels, 1.0);
    size_t block = 0;
    for (auto _ : state) {
        CTrain train;
        train.couple(blocks[block]);
        container->OnTrainData(train);
        block = (block + 1) % blocks.size();
    }
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBenchBlock / kBenchRate,
                                                    benchmark::Counter::kIsRate);
    size_t pulses = 0;
    for (auto const& [signal, entry] : container->Table().Lists())
        pulses += entry.list.size();
    if (container->Table().Lists().size() < 2 || pulses == 0)
        state.SkipWithError("the container holds no pulse lists");
    state.counters["lists"] = static_cast<double>(container->Table().Lists().size());
    state.counters["pulses"] = static_cast<double>(pulses);
    seas.Cleanup();
}
BENCHMARK(BM_ControlValueContainer);

}  // namespace

BENCHMARK_MAIN();
