// Speed of the kurtosis and the modulation spectrogram on a 16-channel stream at 48 kHz, on the
// calling thread. The counter "realtime" is seconds of stream per second of run time (target:
// 100; the kurtosis 200).
// - Kurtosis: the running kurtosis of 4 096-sample blocks over windows of 258 samples (32
//   periods a block, two a window), for each channel.
// - Modulation spectrogram: the module in a module tree, fed with the spectrogram of each channel
//   (1 024-point spectra without overlap: 512 carrier lines, 64 spectra a block, 1.37 s of
//   stream), FFT length 32 and advance 16: one straddling and three inner segments a block.
// - Spectrogram areas: 20 jobs (single values in the six modes, sections, one with an exclusion
//   area) over a 512 x 256 spectrogram; the time per train (target: under 2 ms).

#include "processing-modules/Modulationsspektrogramm.h"
#include "processing-modules/MuxKurtosis.h"
#include "processing-modules/SpektrogrammFlaechenModul.h"
#include "platform/testing/BuildPaths.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TrainWires.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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
    bool const bare = state.range(0) != 0;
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
    // The reference: one running window sum over the block, one of the three chains of
    // dependent additions that the kurtosis runs; its latency bounds every running-sum method.
    for (auto _ : state)
        for (auto const& channel : channels) {
            if (bare) {
                float sum = 0.0f;
                for (unsigned k = b; k < n - b; ++k) {
                    sum += channel[k + b];
                    sum -= channel[k - b];
                    out[k] = sum;
                }
            } else {
                CMuxKurtosis::Kurtosis(channel.data(), n, b, scratch.data(), out.data());
            }
            benchmark::DoNotOptimize(out.data());
        }
    if (!bare) {
        // Noise gives windows of excess kurtosis above 0 and clamped ones at 0, and nothing else.
        unsigned positive = 0;
        bool plausible = true;
        for (float v : out) {
            plausible = plausible && v >= 0.0f && v < 100.0f;
            positive += v > 0.0f ? 1 : 0;
        }
        if (!plausible)
            state.SkipWithError("a kurtosis is negative, not finite or far too large");
        else if (positive == 0 || positive == n)
            state.SkipWithError("no window above 0, or none clamped");
    }
    state.counters["realtime"] =
        benchmark::Counter(static_cast<double>(n) / kSpectralRate, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(KurtosisOfSixteenChannels)->Arg(0)->Arg(1)->ArgNames({"bare"})->Unit(benchmark::kMillisecond);

CModuleRegister g_spectralBenchSource(RUNTIME_CLASS(CSpectralBenchSource), L"CSpectralBenchSource");
CModuleRegister g_spectralBenchSink(RUNTIME_CLASS(CSpectralBenchSink), L"CSpectralBenchSink");

// A tree of the bench source, the module and the bench sink with the wires of the lines.
void SpectralBenchTree(CResourceSea& tree, CModuleTreeManager& manager, wchar_t const* module,
                       std::vector<std::pair<wchar_t const*, wchar_t const*>> const& wires) {
    tree.Create();
    for (wchar_t const* line : {L"CSpectralBenchSource Source Source", module, L"CSpectralBenchSink Sink Sink"})
        tree.AddListLine(L"Root.Modules", line);
    for (auto const& [key, line] : wires)
        tree.AddListLine(key, line);
    manager.Create(&tree, L"Root.Modules");
}

void ModulationSpectrogramOfSixteenChannels(benchmark::State& state) {
    constexpr unsigned spectra = 64;
    constexpr unsigned lines = 512;
    constexpr unsigned fftPoints = 1024;
    CSeaBase seas;
    seas.InitMemoryOnly();
    benchmark::DoNotOptimize(RUNTIME_CLASS(CModulationsspektrogramm));
    CSeaBase::ApplicationSea()->SetLine(L"BenchMod-FftParameter", L"32 16 2 1 0 0.002");
    CResourceSea tree;
    CModuleTreeManager manager;
    SpectralBenchTree(tree, manager, L"CModulationsspektrogramm BenchMod BenchMod",
                      {{L"Source.Modules", L"CtOutputWire Out Spectra 21"},
                       {L"BenchMod.Modules", L"CtInputWire Input Spectra 17"},
                       {L"BenchMod.Modules", L"CtOutputWire Output Modulation 21"},
                       {L"Sink.Modules", L"CtInputWire In Modulation 17"}});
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

// The fixture's parameter data with 20 jobs on parameter 60 of instrument 3700 in place of its own.
std::string AreaBenchLake() {
    std::ifstream in(platform::testing::TreePath(TESSIL_TESTDATA "/spectrogram_areas.lake"), std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    std::string text;
    for (std::string line; std::getline(read, line);)
        if (line.rfind("\t50", 0) != 0)
            text += line + "\n";
    static char const* const definitions[] = {
        "[(0, 0)(6, 300)]",          "[(6, 300)(12, 600)]",
        "[(12, 600)(18, 900)]",      "[(18, 900)(24, 1200)]",
        "[(24, 0)(30, 300)]",        "[(30, 300)(36, 600)]",
        "[(36, 600)(42, 900)]",      "[(42, 900)(48, 1200)]",
        "[(0, 1200)(10, 1500)]",     "[(10, 1500)(20, 1800)]",
        "[(20, 1800)(30, 2100)]",    "[(30, 2100)(40, 2400)]",
        "[(0, 0)(5, 100)(10, 200)]", "[(5, 0)(20, 400)] Exclude [(8, 100)(10, 200)]",
        "[(40, 0)(51, 2500)]",       "[(0, 2400)(51, 2550)]",
    };
    std::string parameters;
    std::string calc;
    for (int j = 0; j < 20; ++j) {
        int const parameter = 700 + j;
        bool const section = j >= 16;
        parameters += "\t" + std::to_string(parameter) + (section ? " 2700" : " 1700") + " Bench" + std::to_string(j) +
                      " 2 0 0\n";
        std::string const definition =
            section ? "[" + std::to_string(100 * j) + ", " + std::to_string(100 * j + 400) + "]" : definitions[j];
        for (std::string const& line : {std::string(" 7 3700"), std::string(" 8 60"), " 0 " + std::to_string(1 + j % 6),
                                        " 3 \"" + definition + "\""})
            calc += "\t" + std::to_string(parameter) + line + "\n";
    }
    text.insert(text.find("}\t; <TInstrumentParam>"), parameters);
    text.insert(text.find("}\t; <TIpCalcParameter>"), calc);
    return text;
}

void AreaJobsOnASpectrogram(benchmark::State& state) {
    constexpr unsigned n1 = 512;
    constexpr unsigned n2 = 256;
    CSeaBase seas;
    seas.InitMemoryOnly();
    benchmark::DoNotOptimize(RUNTIME_CLASS(CSpektrogrammFlaechen));
    std::filesystem::path const lake = std::filesystem::temp_directory_path() / "tessil-area-bench.lake";
    std::ofstream(lake, std::ios::binary) << AreaBenchLake();
    CParameterLake::Lake().clear();
    CQtParamInstance params(nullptr);
    if (!CParameterLake::Lake().read(CString(lake.string().c_str())) || !params.ReadTablesFromCandidateLake()) {
        state.SkipWithError("parameter data not read");
        return;
    }
    CResourceSea tree;
    CModuleTreeManager manager;
    SpectralBenchTree(tree, manager, L"CSpektrogrammFlaechen BenchAreas BenchAreas",
                      {{L"Source.Modules", L"CtOutputWire Out Spectrograms 21"},
                       {L"BenchAreas.Modules", L"CtInputWire Input Spectrograms 17"},
                       {L"BenchAreas.Modules", L"CtOutputWire RunningOutput Values 21"},
                       {L"BenchAreas.Modules", L"CtOutputWire SchnittOutput Values 21"},
                       {L"Sink.Modules", L"CtInputWire In Values 17"}});
    manager.DoCommand(mcInsertCandidate, 0, nullptr, L"");
    auto* source = dynamic_cast<CSpectralBenchSource*>(manager.FindModule(L"Source"));
    auto* sink = dynamic_cast<CSpectralBenchSink*>(manager.FindModule(L"Sink"));
    auto* module = dynamic_cast<CSpektrogrammFlaechen*>(manager.FindModule(L"BenchAreas"));

    CDescription description;
    description.XDims(2);
    description.YDims(1);
    description.X(0).size(static_cast<int>(n1));
    description.X(0).delta(0.1f);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muOrder, 0, 1, 1.0f, 0);
    description.X(1).size(static_cast<int>(n2));
    description.X(1).delta(10.0f);
    description.X(1).unit() = CMeasuringUnit(CMeasuringUnit::muHertz, 0, 1, 1.0f, 0);
    description.Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0);
    CSignalieee32 spectrogram(description);
    spectrogram.reshape_array();
    std::mt19937 random(3);
    std::uniform_real_distribution<float> level(0.0f, 1.0f);
    for (unsigned i = 0; i < n1 * n2; ++i)
        spectrogram.begin()[i] = level(random);
    spectrogram.clavis().Instrument(3700);
    spectrogram.clavis().Parameter(60);
    spectrogram.clavis().Sensor(20);
    spectrogram.set_id(77);
    CTrain train;
    train.couple(spectrogram);
    source->Send(train);
    if (module->Jobs().size() != 20)
        state.SkipWithError("not 20 jobs");
    unsigned long const before = sink->received;
    for (auto _ : state)
        source->Send(train);
    // One train of single values and one per section job.
    if (sink->received - before != static_cast<unsigned long>(state.iterations()) * 5)
        state.SkipWithError("not five trains a spectrogram");
    manager.DeleteModules();
    params.PurgeTables();
    CParameterLake::Lake().clear();
    std::filesystem::remove(lake);
    CSeaBase::ApplicationSea()->PurgeDataBase();
    seas.Cleanup();
}
BENCHMARK(AreaJobsOnASpectrogram)->Unit(benchmark::kMillisecond);

}  // namespace
