// The test run's acquisition chain in one process, on the calling thread: the acquisition branch
// of the test-run project (Src/main-application/testrun/project: control values with the pulse
// speed source, order resampling, order spectra) built by class name from its lines and settings,
// over the project's type lake GBX-PASS widened to 15 microphones. A replay stage sends the
// stream as the wave player does (raw 32-bit cells of float samples, 2048 frames a block): 16
// channels at 48 kHz, 15 microphones carrying an order-4 tone of amplitude 0.5 and a pulse
// channel of 10 pulses per revolution, the shaft running 1500 -> 3000 -> 1500 rpm in 10.24 s
// and over again. The counter "realtime" is seconds of stream per second of run time (target:
// 100); "spectra" the order spectra that left the chain per block (a spectrum of each microphone
// every 2 revolutions: 12 at the mean 2250 rpm), "order4" the share of them whose largest line is
// order 4 at 0.5 (within 5 %). BM_ReplayOnly times the replay stage alone (the block copied into
// its train), as the reference.

#include "TessilTestSupport.h"

#include "speed-and-resampling/FueGroeSignalRegistry.h"

#include "module-framework/ModuleMaker.h"
#include "module-framework/TrainWires.h"

#include "Sibrant/Signal.h"
#include "Sibrant/Signalieee32.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr unsigned kChainChannels = 16;
constexpr unsigned kChainMicrophones = 15;
constexpr float kChainRate = 48000.0f;
constexpr unsigned kChainBlock = 2048;
// 240 blocks: 10.24 s, 384 revolutions at the mean 2250 rpm, so the stream joins itself.
constexpr unsigned kChainBlocks = 240;
constexpr int kChainPulseSignal = 20;

// The stream: frames of 15 microphones (signals 1 .. 15) and the pulse channel.
std::vector<float> ChainStream() {
    unsigned const frames = kChainBlocks * kChainBlock;
    double const period = frames / static_cast<double>(kChainRate);
    std::vector<float> samples(static_cast<size_t>(frames) * kChainChannels);
    for (unsigned n = 0; n < frames; ++n) {
        double const t = n / static_cast<double>(kChainRate);
        // Revolutions: speed 1500 -> 3000 rpm over the first half, back over the second.
        double const half = period / 2.0;
        double const slope = 1500.0 / 60.0 / half;
        double revs = 0.0;
        if (t <= half)
            revs = 25.0 * t + 0.5 * slope * t * t;
        else {
            double const u = t - half;
            revs = 25.0 * half + 0.5 * slope * half * half + 50.0 * u - 0.5 * slope * u * u;
        }
        float* frame = samples.data() + static_cast<size_t>(n) * kChainChannels;
        for (unsigned c = 0; c < kChainMicrophones; ++c)
            frame[c] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * (4.0 * revs + 0.1 * c)));
        frame[kChainMicrophones] = std::fmod(revs * 10.0, 1.0) < 0.5 ? 1.0f : 0.0f;
    }
    return samples;
}

// GBX-PASS with microphones 2 .. 15 beside microphone 1: signals, sensor-group members (group 1,
// value 0) and signal properties as the lake has them for the first. Empty when a row is missing.
std::string WidenedLake() {
    std::ifstream in(platform::testing::TreePath(SONVARA_TESTRUN_PROJECT "/GBX-PASS.lake"), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto after = [&text](char const* section, std::string const& first, auto row) {
        size_t const start = text.find(section);
        size_t const at = start == std::string::npos ? start : text.find(first, start);
        if (at == std::string::npos)
            return false;
        std::string rows;
        for (unsigned s = 2; s <= kChainMicrophones; ++s) {
            rows.append(1, '\t');
            rows.append(row(std::to_string(s)));
            rows.append(1, '\n');
        }
        text.insert(at + first.size(), rows);
        return true;
    };
    bool const ok =
        after("<TApplicationSignal>", "\t1 Microphone\n", [](std::string const& s) { return s + " Microphone"; }) &&
        after("<TSensorGroupList>", "\t1 0 1\n", [](std::string const& s) { return "1 0 " + s; }) &&
        after("<TAppSignalProperty>", "\t1 0 Pa 0 13 0\n", [](std::string const& s) { return s + " 0 Pa 0 13 0"; });
    return ok ? text : std::string();
}

}  // namespace

// Counts the spectra leaving the chain and checks each one's largest line.
class CChainCounter : public CRailwayStation {
    DECLARE_DYNCREATE(CChainCounter)
public:
    CChainCounter() : CRailwayStation(false, [this](CTrain const& train) { OnTrain(train); }) {}
    unsigned long spectra = 0;
    unsigned long atOrder4 = 0;

private:
    void OnTrain(CTrain const& train) {
        CTrain::SWagon const* cursor = train.begin();
        CTrain::SWagon const* wagon = train.find_id(MarshalingYard::ID<CSignalieee32>::id(), cursor);
        if (wagon == train.end())
            return;
        CSignalieee32* signal = CWagonBuffer<CSignalieee32>::Get(wagon, m_scratch);
        if (signal == nullptr || signal->samples() == 0)
            return;
        ++spectra;
        float const* lines = signal->begin();
        unsigned const n = signal->samples();
        unsigned top = 0;
        for (unsigned i = 1; i < n; ++i)
            top = lines[i] > lines[top] ? i : top;
        CXChannelDescription const& x = signal->description().X(0);
        float const order = x.origin() + static_cast<float>(top) * x.delta();
        if (std::fabs(order - 4.0f) < 0.5f * x.delta() && std::fabs(lines[top] - 0.5f) < 0.025f)
            ++atOrder4;
    }
    CSignalieee32 m_scratch;
};

IMPLEMENT_DYNCREATE(CChainCounter, CRailwayStation)
CModuleRegister const g_chainCounter(RUNTIME_CLASS(CChainCounter), L"CChainCounter");

namespace {

// The replay: block b of the stream as the wave player sends it.
class Replay {
public:
    Replay() : m_stream(ChainStream()) {
        CDescription description;
        description.XDims(1);
        description.YDims(kChainChannels);
        description.X(0).size(static_cast<int>(kChainBlock));
        description.X(0).delta(1.0f / kChainRate);
        description.X(0).unit() = CMeasuringUnit(CMeasuringUnit::muSecond, 0, 1, 1.0f, 0);
        for (unsigned c = 0; c < kChainChannels; ++c) {
            CYChannelDescription& y = description.Y(c);
            y.AppSigId(c < kChainMicrophones ? static_cast<int>(c + 1) : kChainPulseSignal);
            y.kind(2);
        }
        m_cells.assign(static_cast<size_t>(kChainBlock) * kChainChannels, 0);
        m_signal = std::make_unique<CTypedSignal<uint32_t>>(description);
        m_signal->assign_buffer(m_cells.data());
        m_train.couple(*m_signal);
    }
    CTrain const& Block(unsigned b) {
        std::memcpy(m_cells.data(), Frames(b), m_cells.size() * sizeof(float));
        return m_train;
    }
    // The frames of block b of the stream.
    float const* Frames(unsigned b) const {
        return m_stream.data() + static_cast<size_t>(b % kChainBlocks) * kChainBlock * kChainChannels;
    }

private:
    std::vector<float> m_stream;
    std::vector<uint32_t> m_cells;
    std::unique_ptr<CTypedSignal<uint32_t>> m_signal;
    CTrain m_train;
};

// The seas, lake and tables of the chain; the tree from the project's lines.
struct ChainRig {
    ChainRig() {
        CResourceSea* sea = CSeaBase::ApplicationSea();
        // The project's settings of these modules (TestRun.sea).
        sea->SetLine(L"Speed-ApplicationSignal", L"20");
        sea->SetLine(L"Speed-QuellPulseProUmdr", L"10");
        sea->SetLine(L"Orders-ProcUnitIds", L"1");
        sea->SetLine(L"Fft-FftParams", L"0 0 1 0 1");
        sea->SetLine(L"Fft-Clavis", L"2500 170");
        std::string const lake = WidenedLake();
        std::ofstream((folder / "chain.lake").string(), std::ios::binary) << lake;
        CParameterLake::Lake().clear();
        ready = !lake.empty() && CParameterLake::Lake().read(folder.File("chain.lake")) &&
                params.ReadTablesFromCandidateLake();
        tree.Build({
            {L"Root.Modules", L"CTessilSource Source Source"},
            {L"Root.Modules", L"CFueGroeContainer Values Values"},
            {L"Root.Modules", L"CResampContainer Resampling Resampling"},
            {L"Root.Modules", L"CMuxFftModul Fft Fft"},
            {L"Root.Modules", L"CChainCounter Counter Counter"},
            {L"Source.Modules", L"CtOutputWire Out Raw 21"},
            {L"Values.Modules", L"CtInputWire Input Raw 17"},
            {L"Values.Modules", L"CtOutputWire Output Values 21"},
            {L"Values.Modules", L"CDrehzahlQuelleStandard Speed Speed 0"},
            {L"Resampling.Modules", L"CtInputWire Input Values 17"},
            {L"Resampling.Modules", L"CResampMultiGroup Orders Orders 0"},
            {L"Orders.Modules", L"CtOutputWire MuxOutput Angle 21"},
            {L"Fft.Modules", L"CtInputWire Input Angle 17"},
            {L"Fft.Modules", L"CtOutputWire Output Spectra 21"},
            {L"Counter.Modules", L"CtInputWire In Spectra 17"},
        });
        counter = dynamic_cast<CChainCounter*>(tree.Find(L"Counter"));
        ready = ready && counter != nullptr;
    }
    ~ChainRig() {
        tree.Destroy();
        for (auto const& entry : CFueGroeSignalRegistry::Instance().Snapshot())
            CFueGroeSignalRegistry::Instance().Unregister(entry.first);
        params.PurgeTables();
        CParameterLake::Lake().clear();
        CSeaBase::ApplicationSea()->PurgeDataBase();
    }
    // A block down the chain; then what its modules sent the main thread (speed displays) is
    // handled, as the program's message loop does.
    void Send(CTrain const& train) {
        tree.Source().Send(train);
        platform::testing::DispatchQueued();
    }
    // A test-run command in a train of its own, as the command centre publishes it.
    void Command(wchar_t const* text, long arg = 0) {
        CThreadSynch::Key key = states.Command(text, arg);
        states.Enter(key);
        CTrain train;
        train.couple(key);
        tree.Source().Send(train);
        states.Release(key);
    }

    platform::testing::TempFolder folder{"chain-bench"};
    tessiltest::States states;
    CQtParamInstance params{nullptr};
    tessiltest::Tree tree;
    CChainCounter* counter = nullptr;
    bool ready = false;
};

void RealTime(benchmark::State& state) {
    state.counters["realtime"] = benchmark::Counter(static_cast<double>(state.iterations()) * kChainBlock / kChainRate,
                                                    benchmark::Counter::kIsRate);
}

void BM_TestRunChain(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_TestRunChain");
    CSeaBase seas;
    seas.InitMemoryOnly();
    Replay replay;
    {
        ChainRig rig;
        if (!rig.ready) {
            refusals.Refuse(state, "the chain could not be set up");
            return;
        }
        rig.Command(L"InsertCandidate");
        rig.Command(L"BeginMode", 3);
        rig.Command(L"StartAcousticMeasurement");
        // One pass of the run-up first: history, speed and the first spectra.
        unsigned b = 0;
        for (; b < kChainBlocks; ++b)
            rig.Send(replay.Block(b));
        unsigned long const spectra = rig.counter->spectra;
        unsigned long const good = rig.counter->atOrder4;
        if (spectra == 0) {
            refusals.Refuse(state, "no spectrum left the chain");
            return;
        }
        for (auto _ : state)
            rig.Send(replay.Block(b++));
        unsigned long const made = rig.counter->spectra - spectra;
        RealTime(state);
        state.counters["spectra"] = static_cast<double>(made) / static_cast<double>(state.iterations());
        double const share =
            made > 0 ? static_cast<double>(rig.counter->atOrder4 - good) / static_cast<double>(made) : 0.0;
        state.counters["order4"] = share;
        if (made < static_cast<unsigned long>(state.iterations()) * kChainMicrophones / 2)
            refusals.Refuse(state, "too few spectra left the chain");
        else if (share < 0.99)
            refusals.Refuse(state, "spectra without the order-4 line of the stream");
        else
            refusals.EarlierAfterRounds(state);
    }
    seas.Cleanup();
}
BENCHMARK(BM_TestRunChain)->Unit(benchmark::kMicrosecond)->Apply(platform::testing::OneFigure);

// The replay stage alone; every block's train must carry the raw signal, and the last one the
// stream's frames of that block, bit for bit, in a signal of 16 channels of 2048 frames.
void BM_ReplayOnly(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_ReplayOnly");
    Replay replay;
    unsigned b = 0;
    uint64_t found = 0;
    CTrain::SWagon const* wagon = nullptr;
    CTrain const* last = nullptr;
    for (auto _ : state) {
        CTrain const& train = replay.Block(b++);
        CTrain::SWagon const* cursor = train.begin();
        wagon = train.find_id(MarshalingYard::ID<CTypedSignal<uint32_t>>::id(), cursor);
        found += wagon != train.end();
        last = &train;
        benchmark::DoNotOptimize(found);
    }
    RealTime(state);
    CTypedSignal<uint32_t> scratch;
    CTypedSignal<uint32_t> const* signal =
        last != nullptr && wagon != last->end() ? CWagonBuffer<CTypedSignal<uint32_t>>::Get(wagon, scratch) : nullptr;
    size_t const cells = static_cast<size_t>(kChainBlock) * kChainChannels;
    if (found != static_cast<uint64_t>(state.iterations()))
        refusals.Refuse(state, "a replayed train carried no raw signal");
    else if (signal == nullptr || signal->description().YDims() != static_cast<int>(kChainChannels) ||
             signal->description().X(0).count() != static_cast<int>(kChainBlock) ||
             std::memcmp(signal->begin(), replay.Frames(b - 1), cells * sizeof(float)) != 0)
        refusals.Refuse(state, "the last replayed block differs from the stream's frames");
    else
        refusals.EarlierAfterRounds(state);
}
BENCHMARK(BM_ReplayOnly)->Unit(benchmark::kMicrosecond)->Apply(platform::testing::OneFigure);

}  // namespace
