// Speed of the kurtosis and the modulation spectrogram on a 16-channel stream at 48 kHz, on the
// calling thread. The counter "realtime" is seconds of stream per second of run time (target:
// 100).
// - Kurtosis: the running kurtosis of 4 096-sample blocks over windows of 258 samples (32
//   periods a block, two a window), for each channel.
// - Modulation spectrogram: the module in a module tree, fed with the spectrogram of each channel
//   (1 024-point spectra without overlap: 512 carrier lines, 64 spectra a block, 1.37 s of
//   stream), FFT length 32 and advance 16: one straddling and three inner segments a block.

#include "processing-modules/Modulationsspektrogramm.h"
#include "processing-modules/MuxKurtosis.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

class CSpectralBenchSource : public CRailwayStation {
    DECLARE_DYNCREATE(CSpectralBenchSource)
public:
    CSpectralBenchSource() : CRailwayStation(true) {}
    void Send(CTrain const& train) {
        if (CtOutputWire* wire = OutWire(0))
            wire->SendData(train);
    }
};
IMPLEMENT_DYNCREATE(CSpectralBenchSource, CRailwayStation)

class CSpectralBenchSink : public CRailwayStation {
    DECLARE_DYNCREATE(CSpectralBenchSink)
public:
    CSpectralBenchSink() : CRailwayStation(false, [this](CTrain const&) { ++received; }) {}
    unsigned long received = 0;
};
IMPLEMENT_DYNCREATE(CSpectralBenchSink, CRailwayStation)

namespace {

constexpr unsigned kSpectralChannels = 16;
constexpr float kSpectralRate = 48000.0f;

void KurtosisOfSixteenChannels(benchmark::State& state) {
    constexpr unsigned n = 4096;
    constexpr unsigned b = 129;
    std::vector<std::vector<float>> channels(kSpectralChannels, std::vector<float>(n));
    std::mt19937 random(1);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (auto& channel : channels)
        for (float& v : channel)
            v = noise(random);
    std::vector<float> scratch(n);
    std::vector<float> out(n);
    for (auto _ : state)
        for (auto const& channel : channels) {
            CMuxKurtosis::Kurtosis(channel.data(), n, b, scratch.data(), out.data());
            benchmark::DoNotOptimize(out.data());
        }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(n) / kSpectralRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(KurtosisOfSixteenChannels)->Unit(benchmark::kMillisecond);

CModuleRegister g_spectralBenchSource(RUNTIME_CLASS(CSpectralBenchSource), L"CSpectralBenchSource");
CModuleRegister g_spectralBenchSink(RUNTIME_CLASS(CSpectralBenchSink), L"CSpectralBenchSink");

void ModulationSpectrogramOfSixteenChannels(benchmark::State& state) {
    constexpr unsigned spectra = 64;
    constexpr unsigned lines = 512;
    constexpr unsigned fftPoints = 1024;
    CSeaBase seas;
    seas.InitMemoryOnly();
    benchmark::DoNotOptimize(RUNTIME_CLASS(CModulationsspektrogramm));
    CSeaBase::ApplicationSea()->SetLine(L"BenchMod-FftParameter", L"32 16 2 1 0 0.002");
    CResourceSea tree;
    tree.Create();
    for (wchar_t const* line : {L"CSpectralBenchSource Source Source", L"CModulationsspektrogramm BenchMod BenchMod",
                                L"CSpectralBenchSink Sink Sink"})
        tree.AddListLine(L"Root.Modules", line);
    tree.AddListLine(L"Source.Modules", L"CtOutputWire Out Spectra 21");
    tree.AddListLine(L"BenchMod.Modules", L"CtInputWire Input Spectra 17");
    tree.AddListLine(L"BenchMod.Modules", L"CtOutputWire Output Modulation 21");
    tree.AddListLine(L"Sink.Modules", L"CtInputWire In Modulation 17");
    CModuleTreeManager manager;
    manager.Create(&tree, L"Root.Modules");
    auto* source = dynamic_cast<CSpectralBenchSource*>(manager.FindModule(L"Source"));
    auto* sink = dynamic_cast<CSpectralBenchSink*>(manager.FindModule(L"Sink"));

    std::vector<CSignalieee32> channels;
    std::mt19937 random(2);
    std::uniform_real_distribution<float> level(0.0f, 1.0f);
    for (unsigned c = 0; c < kSpectralChannels; ++c) {
        CDescription description;
        description.XDims(2);
        description.YDims(1);
        description.X(0).size(static_cast<int>(spectra));
        description.X(0).delta(static_cast<float>(fftPoints) / kSpectralRate);
        description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
        description.X(1).size(static_cast<int>(lines));
        description.X(1).delta(kSpectralRate / static_cast<float>(fftPoints));
        description.X(1).unit() = CMeasuringUnit(CMeasuringUnit::muHertz, 0, 1, 1.0f, 0);
        description.Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0);
        CSignalieee32 signal(description);
        signal.reshape_array();
        for (unsigned i = 0; i < spectra * lines; ++i)
            signal.begin()[i] = level(random);
        signal.clavis().Sensor(static_cast<int>(c + 1));
        signal.set_id(100 + c);
        channels.push_back(signal);
    }
    std::vector<CTrain> trains(kSpectralChannels);
    for (unsigned c = 0; c < kSpectralChannels; ++c)
        trains[c].couple(channels[c]);
    for (CTrain const& train : trains)
        source->Send(train);
    unsigned long const before = sink->received;
    for (auto _ : state)
        for (CTrain const& train : trains)
            source->Send(train);
    if (sink->received - before != static_cast<unsigned long>(state.iterations()) * kSpectralChannels * 4)
        state.SkipWithError("not four segments a block");
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(spectra * fftPoints) / kSpectralRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    manager.DeleteModules();
    CSeaBase::ApplicationSea()->PurgeDataBase();
    seas.Cleanup();
}
BENCHMARK(ModulationSpectrogramOfSixteenChannels)->Unit(benchmark::kMillisecond);

}  // namespace
