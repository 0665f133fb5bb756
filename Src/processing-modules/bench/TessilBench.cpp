// Speed of the FFT module with the band transform behind it on a 16-channel stream at 48 kHz:
// 4 096-sample blocks, Hann window, RMS calibration, third-octave bands, all on the calling
// thread, and the same transform and bands by the kernels alone. The counter "realtime" is seconds
// of stream per second of run time (target: 300).

#include "processing-modules/AddMuxChannels.h"
#include "processing-modules/Logarithm.h"
#include "processing-modules/MuxFftModul.h"
#include "processing-modules/RawFilter.h"
#include "processing-modules/RectifyMuxChannels.h"

#include "Dunmere/QtParamInstance.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/ModuleTreeManager.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "filters/IpFft.h"
#include "numeric/TerzKonverter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

constexpr unsigned kBenchChannels = 16;
constexpr unsigned kBenchBlock = 4096;
constexpr float kBenchRate = 48000.0f;

class CBenchSpectraSource : public CRailwayStation {
    DECLARE_DYNCREATE(CBenchSpectraSource)
public:
    CBenchSpectraSource() : CRailwayStation(true) {}
    void Send(CTrain const& train) {
        if (CtOutputWire* wire = OutWire(0))
            wire->SendData(train);
    }
};
IMPLEMENT_DYNCREATE(CBenchSpectraSource, CRailwayStation)

class CBenchSpectraSink : public CRailwayStation {
    DECLARE_DYNCREATE(CBenchSpectraSink)
public:
    CBenchSpectraSink() : CRailwayStation(false, [this](CTrain const&) { ++received; }) {}
    unsigned long received = 0;
};
IMPLEMENT_DYNCREATE(CBenchSpectraSink, CRailwayStation)

namespace {

CModuleRegister g_benchSpectraSource(RUNTIME_CLASS(CBenchSpectraSource), L"CBenchSpectraSource");
CModuleRegister g_benchSpectraSink(RUNTIME_CLASS(CBenchSpectraSink), L"CBenchSpectraSink");

CSignalieee32 BenchChannel(unsigned channel) {
    CDescription description;
    description.XDims(1);
    description.YDims(1);
    description.X(0).size(static_cast<int>(kBenchBlock));
    description.X(0).delta(1.0f / kBenchRate);
    description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
    description.Y(0).unit() = CMeasuringUnit(CMeasuringUnit::muPascal, 0, 1, 1.0f, 0);
    CSignalieee32 signal(description);
    signal.reshape_array();
    std::mt19937 random(channel);
    std::normal_distribution<float> noise(0.0f, 0.1f);
    for (unsigned i = 0; i < kBenchBlock; ++i)
        signal.begin()[i] = std::sin(0.01f * static_cast<float>((channel + 1) * i)) + noise(random);
    signal.clavis().Sensor(static_cast<int>(channel + 1));
    return signal;
}

void FftWithBandTransform(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    PrWin::InstallOutputHandler(
        [](PrWin::Category, PrWin::Style, wchar_t const* text) { fprintf(stderr, "%ls", text); });
    // Uses the library, so that it is loaded and its classes registered.
    benchmark::DoNotOptimize(RUNTIME_CLASS(CMuxFftModul));
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->SetLine(L"BenchFft-FftParams", L"2 1 1 0 1");
    application->SetLine(L"BenchBands-Active", L"1");
    application->SetLine(L"BenchBands-Settings", L"2 256 0.25 16000 50 0 -1");
    CResourceSea tree;
    tree.Create();
    for (wchar_t const* line : {L"CBenchSpectraSource Source Source", L"CMuxFftModul BenchFft BenchFft",
                                L"CTransformSpectraModule BenchBands BenchBands", L"CBenchSpectraSink Sink Sink"})
        tree.AddListLine(L"Root.Modules", line);
    tree.AddListLine(L"Source.Modules", L"CtOutputWire Out Raw 21");
    tree.AddListLine(L"BenchFft.Modules", L"CtInputWire Input Raw 17");
    tree.AddListLine(L"BenchFft.Modules", L"CtOutputWire Output Spectra 21");
    tree.AddListLine(L"BenchBands.Modules", L"CtInputWire Input Spectra 17");
    tree.AddListLine(L"BenchBands.Modules", L"CtOutputWire Output Bands 21");
    tree.AddListLine(L"Sink.Modules", L"CtInputWire In Bands 17");
    CModuleTreeManager manager;
    manager.Create(&tree, L"Root.Modules");
    auto* source = dynamic_cast<CBenchSpectraSource*>(manager.FindModule(L"Source"));
    auto* sink = dynamic_cast<CBenchSpectraSink*>(manager.FindModule(L"Sink"));

    std::vector<CSignalieee32> channels;
    for (unsigned channel = 0; channel < kBenchChannels; ++channel)
        channels.push_back(BenchChannel(channel));
    CResampInfo resampling;
    std::vector<CTrain> trains(kBenchChannels);
    for (unsigned channel = 0; channel < kBenchChannels; ++channel) {
        trains[channel].couple(channels[channel]);
        trains[channel].couple(resampling);
    }
    // The first block of each channel makes its transform plan and sets its outputs up.
    for (CTrain const& train : trains)
        source->Send(train);
    for (auto _ : state)
        for (CTrain const& train : trains)
            source->Send(train);
    if (sink->received != static_cast<unsigned long>(state.iterations() + 1) * kBenchChannels) {
        fprintf(stderr, "received %lu\n", sink->received);
        state.SkipWithError("not every block became a band spectrum");
    }
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kBenchBlock) / kBenchRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    manager.DeleteModules();
    application->PurgeDataBase();
    seas.Cleanup();
}
BENCHMARK(FftWithBandTransform)->Unit(benchmark::kMillisecond);

// The reference: the same transform and bands by the kernels alone on the same blocks, so that
// the figure above shows what the two modules add to them.
void FftWithBandTransformBare(benchmark::State& state) {
    std::vector<CSignalieee32> channels;
    for (unsigned channel = 0; channel < kBenchChannels; ++channel)
        channels.push_back(BenchChannel(channel));
    CIpFft fft;
    fft.SetWindowType(CIpWindow::WindowHann);
    fft.SetWindowNorm(CIpWindow::NormRms);
    fft.SetFftResolution(CIpFft::FftRes1);
    fft.SetFftType(CIpFft::FftMagnitude);
    std::vector<float> spectrum(kBenchBlock / 2 + 2);
    std::vector<float> bands(145);
    float const lineHz = kBenchRate / static_cast<float>(kBenchBlock);
    unsigned long converted = 0;
    for (auto _ : state)
        for (CSignalieee32 const& channel : channels) {
            bool const done = fft.RealFwd(channel.begin(), spectrum.data(), kBenchBlock);
            unsigned const written = numeric::CTerzKonverter::TerzConversion(bands.data(), spectrum.data(),
                                                                             kBenchBlock / 2, lineHz, false, 0);
            converted += done && written > 0 ? 1 : 0;
            benchmark::DoNotOptimize(bands.data());
        }
    if (converted != static_cast<unsigned long>(state.iterations()) * kBenchChannels)
        state.SkipWithError("not every block became a band spectrum");
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kBenchBlock) / kBenchRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(FftWithBandTransformBare)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// A group of four second-order sections: an eighth-order Butterworth lowpass.
char const kBenchGroupFile[] = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Filter><Items><Filter><Name>Low</Name><Active>1</Active><Family>Polynomial</Family><Type>Lowpass</Type>
<Sections>4</Sections><OrderSource>-</OrderSource><Limit>1e-05</Limit><Polynomial>Butterworth</Polynomial>
<Section><Frequency>2000</Frequency></Section></Filter></Items>
<Groups><GroupDef><Name>Acoustic</Name><Filters><Filter><Name>Low</Name><Active>1</Active></Filter></Filters>
</GroupDef></Groups><Version>1</Version></Filter>
)";

// 16 channels of one 4096-sample train, interleaved, as the raw filter receives them.
CTypedSignal<uint32_t> BenchRawTrain() {
    CDescription description;
    description.XDims(1);
    description.YDims(kBenchChannels);
    description.X(0).size(static_cast<int>(kBenchBlock));
    description.X(0).delta(1.0f / kBenchRate);
    for (unsigned c = 0; c < kBenchChannels; ++c)
        description.Y(c).AppSigId(static_cast<int>(100 + c));
    CTypedSignal<uint32_t> signal(description);
    signal.reshape_array();
    std::mt19937 random(3);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (unsigned i = 0; i < kBenchBlock * kBenchChannels; ++i) {
        float const v = noise(random);
        std::memcpy(signal.begin() + i, &v, 4);
    }
    signal.set_id(77);
    return signal;
}

// The raw filter on the stream, and the same group run bare over the same channels.
void RawFilterModule(benchmark::State& state) {
    bool const bare = state.range(0) != 0;
    CSeaBase seas;
    seas.InitMemoryOnly();
    std::filesystem::path const folder = std::filesystem::temp_directory_path() / "tessil-bench";
    std::filesystem::create_directories(folder);
    std::ofstream((folder / "groups.xml").string()) << kBenchGroupFile;
    CResourceSea* application = CSeaBase::ApplicationSea();
    application->LookupSetString(Filter::filtergroupdef_name, CString((folder / "groups.xml").wstring().c_str()), 0);
    for (unsigned c = 0; c < kBenchChannels; ++c) {
        CString line;
        line.Format(L"S%u 1 Acoustic %u", c, 100 + c);
        application->AddListLine(Filter::filterlist_name, line);
    }
    CResourceSea tree;
    tree.Create();
    for (wchar_t const* line :
         {L"CBenchSpectraSource Source Source", L"CRawFilter Raw Raw", L"CBenchSpectraSink Sink Sink"})
        tree.AddListLine(L"Root.Modules", line);
    tree.AddListLine(L"Source.Modules", L"CtOutputWire Out Raw 21");
    tree.AddListLine(L"Raw.Modules", L"CtInputWire Input Raw 17");
    tree.AddListLine(L"Raw.Modules", L"CtOutputWire Output Filtered 21");
    tree.AddListLine(L"Sink.Modules", L"CtInputWire In Filtered 17");
    CModuleTreeManager manager;
    manager.Create(&tree, L"Root.Modules");
    auto* source = dynamic_cast<CBenchSpectraSource*>(manager.FindModule(L"Source"));
    CTypedSignal<uint32_t> signal = BenchRawTrain();
    CTrain train;
    train.couple(signal);
    source->Send(train);  // the layout, the signal list and the coefficients

    CFilterHub& hub = CFilterHub::Instance();
    Filter::CFilterGroup& group = hub.Collection().FilterGroups().find(L"Acoustic")->second;
    if (group.biquad().size() != 4)
        state.SkipWithError("the group is not the four sections of the lowpass");
    std::vector<std::vector<float>> channels(kBenchChannels, std::vector<float>(kBenchBlock));
    for (unsigned c = 0; c < kBenchChannels; ++c)
        for (unsigned i = 0; i < kBenchBlock; ++i)
            std::memcpy(&channels[c][i], signal.begin() + i * kBenchChannels + c, 4);
    std::vector<IIRState_32f*> states(kBenchChannels, nullptr);
    std::vector<float*> delays(kBenchChannels, nullptr);
    if (bare)
        for (unsigned c = 0; c < kBenchChannels; ++c)
            group.init(&states[c], &delays[c]);
    for (auto _ : state) {
        if (bare) {
            for (unsigned c = 0; c < kBenchChannels; ++c)
                group.process(channels[c].data(), kBenchBlock, states[c], delays[c]);
            benchmark::ClobberMemory();
        } else {
            source->Send(train);
        }
    }
    for (float* delay : delays)
        if (delay != nullptr)
            Filter::FreeDelayLine(delay);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kBenchBlock) / kBenchRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    manager.DeleteModules();
    application->PurgeDataBase();
    seas.Cleanup();
    std::filesystem::remove_all(folder);
}
BENCHMARK(RawFilterModule)->Arg(0)->Arg(1)->ArgNames({"bare"})->Unit(benchmark::kMicrosecond);

// The channel modules on a 16-channel stream at 48 kHz, 4 096 samples a block, on the calling
// thread: the channel addition building 16 more channels (32 in all), the rectifier with peak
// hold and DC removal on every channel, and the logarithm of 16 single-channel blocks (with, as
// its reference, the library's log10 called for every sample). The counter "realtime" is seconds
// of stream per second of run time (target: 100; the logarithm 200).
class ChannelBenchTree {
public:
    ChannelBenchTree(wchar_t const* cls, wchar_t const* name) {
        m_seas.InitMemoryOnly();
        PrWin::InstallOutputHandler(
            [](PrWin::Category, PrWin::Style, wchar_t const* text) { fprintf(stderr, "%ls", text); });
        benchmark::DoNotOptimize(RUNTIME_CLASS(CAddMuxChannels));
        m_tree.Create();
        m_tree.AddListLine(L"Root.Modules", L"CBenchSpectraSource Source Source");
        m_tree.AddListLine(L"Root.Modules", (CString(cls) + L" " + name + L" " + name).GetString());
        m_tree.AddListLine(L"Root.Modules", L"CBenchSpectraSink Sink Sink");
        m_tree.AddListLine(L"Source.Modules", L"CtOutputWire Out Raw 21");
        m_tree.AddListLine((CString(name) + L".Modules").GetString(), L"CtInputWire Input Raw 17");
        m_tree.AddListLine((CString(name) + L".Modules").GetString(), L"CtOutputWire Output Out 21");
        m_tree.AddListLine(L"Sink.Modules", L"CtInputWire In Out 17");
        m_manager.Create(&m_tree, L"Root.Modules");
        source = dynamic_cast<CBenchSpectraSource*>(m_manager.FindModule(L"Source"));
        sink = dynamic_cast<CBenchSpectraSink*>(m_manager.FindModule(L"Sink"));
        module = m_manager.FindModule(name);
    }
    ~ChannelBenchTree() {
        m_manager.DeleteModules();
        CSeaBase::ApplicationSea()->PurgeDataBase();
        m_seas.Cleanup();
    }

    CBenchSpectraSource* source = nullptr;
    CBenchSpectraSink* sink = nullptr;
    CModule* module = nullptr;

private:
    CSeaBase m_seas;
    CResourceSea m_tree;
    CModuleTreeManager m_manager;
};

CTypedSignal<uint32_t> ChannelBenchMux() {
    CDescription description;
    description.XDims(1);
    description.YDims(kBenchChannels);
    description.X(0).size(static_cast<int>(kBenchBlock));
    description.X(0).delta(1.0f / kBenchRate);
    for (unsigned channel = 0; channel < kBenchChannels; ++channel)
        description.Y(channel).AppSigId(static_cast<int>(1000 + channel));
    CTypedSignal<uint32_t> signal(description);
    signal.reshape_array();
    std::mt19937 random(7);
    std::normal_distribution<float> noise(0.0f, 1.0f);
    for (size_t i = 0; i < signal.samples(); ++i) {
        float const value = noise(random);
        std::memcpy(signal.begin() + i, &value, sizeof value);
    }
    signal.set_id(77);
    return signal;
}

void ChannelBenchRun(benchmark::State& state, ChannelBenchTree& bench, CTrain const& train, unsigned perBlock) {
    bench.source->Send(train);
    for (auto _ : state)
        for (unsigned i = 0; i < perBlock; ++i)
            bench.source->Send(train);
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kBenchBlock) / kBenchRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

void ChannelAddition32(benchmark::State& state) {
    ChannelBenchTree bench(L"CAddMuxChannels", L"BenchAdd");
    auto* add = dynamic_cast<CAddMuxChannels*>(bench.module);
    AddMuxChannelTable table;
    for (unsigned channel = 0; channel < kBenchChannels; ++channel) {
        SConstruction entry;
        entry.source2 = static_cast<int>(1000 + (channel + 1) % kBenchChannels);
        entry.destination = static_cast<int>(2000 + channel);
        entry.construction = channel % 2 == 0 ? SConstruction::add : SConstruction::subtract;
        entry.balance = 0.25f;
        table.emplace(static_cast<int>(1000 + channel), entry);
    }
    add->SetChannelTable(table);
    CTypedSignal<uint32_t> mux = ChannelBenchMux();
    CTrain train;
    train.couple(mux);
    ChannelBenchRun(state, bench, train, 1);
    if (add->PassThrough())
        state.SkipWithError("no channel was built");
}
BENCHMARK(ChannelAddition32)->Unit(benchmark::kMicrosecond);

void RectifierPeakHoldDc(benchmark::State& state) {
    ChannelBenchTree bench(L"CRectifyMuxChannels", L"BenchRect");
    auto* rect = dynamic_cast<CRectifyMuxChannels*>(bench.module);
    std::map<int, SRectification> table;
    for (unsigned channel = 0; channel < kBenchChannels; ++channel)
        table[static_cast<int>(1000 + channel)] = SRectification{true, true, channel % 2 == 0, 0.0f, 0.0f};
    rect->SetTable(table);
    CTypedSignal<uint32_t> mux = ChannelBenchMux();
    CTrain train;
    train.couple(mux);
    ChannelBenchRun(state, bench, train, 1);
    if (rect->PassThrough())
        state.SkipWithError("nothing was rectified");
}
BENCHMARK(RectifierPeakHoldDc)->Unit(benchmark::kMicrosecond);

void Logarithm16(benchmark::State& state) {
    bool const bare = state.range(0) != 0;
    ChannelBenchTree bench(L"CLogarithmModule", L"BenchLog");
    CQtParamInstance params(nullptr);
    QVAppSignalProperty property;
    property.DbReference = 2e-5f;
    params.AppSignalProperty().insert({QIdx1(7), property});
    std::vector<CSignalieee32> channels;
    for (unsigned channel = 0; channel < kBenchChannels; ++channel) {
        channels.push_back(BenchChannel(channel));
        channels.back().description().Y(0).AppSigId(7);
        channels.back().clavis().Sensor(static_cast<int>(100 + channel));
        channels.back().set_id(500 + channel);
        for (float* sample = channels.back().begin(); sample != channels.back().begin() + kBenchBlock; ++sample)
            *sample = std::fabs(*sample) + 1e-3f;
    }
    std::vector<CTrain> trains(kBenchChannels);
    for (unsigned channel = 0; channel < kBenchChannels; ++channel)
        trains[channel].couple(channels[channel]);
    for (CTrain const& train : trains)
        bench.source->Send(train);
    unsigned long const before = bench.sink->received;
    // The reference: the level of every sample by the library's log10, one call a sample.
    std::vector<float> levels(kBenchBlock);
    float const offset = -20.0f * std::log10(2e-5f);
    for (auto _ : state)
        if (bare) {
            for (CSignalieee32 const& channel : channels) {
                float const* in = channel.begin();
                for (unsigned i = 0; i < kBenchBlock; ++i)
                    levels[i] = 20.0f * std::log10(in[i] > FLT_MIN ? in[i] : FLT_MIN) + offset;
                benchmark::DoNotOptimize(levels.data());
            }
        } else {
            for (CTrain const& train : trains)
                bench.source->Send(train);
        }
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(kBenchBlock) / kBenchRate,
                                                    benchmark::Counter::kIsIterationInvariantRate);
    if (!bare && bench.sink->received - before != static_cast<unsigned long>(state.iterations()) * kBenchChannels)
        state.SkipWithError("not every block became levels");
    auto* log = dynamic_cast<CLogarithmModule*>(bench.module);
    for (auto const& [key, entry] : log->Table()) {
        if (entry.factor == 0.0f || entry.output.samples() != kBenchBlock) {
            state.SkipWithError("a channel was not converted");
            break;
        }
        unsigned const channel = static_cast<unsigned>(entry.output.clavis().Sensor() - 100);
        float const x = channels[channel].begin()[kBenchBlock - 1];
        if (std::fabs(entry.output.begin()[kBenchBlock - 1] - 20.0f * std::log10(x / 2e-5f)) > 1e-3f) {
            state.SkipWithError("a level is not 20 log10(x / 2e-5)");
            break;
        }
    }
    params.AppSignalProperty().clear();
}
BENCHMARK(Logarithm16)->Arg(0)->Arg(1)->ArgNames({"bare"})->Unit(benchmark::kMicrosecond);

}  // namespace
