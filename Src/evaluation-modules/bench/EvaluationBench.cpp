// Speed of the composite action evaluation and of the modulation module. The evaluation takes
// 1 000 revolutions of 4 096 points of a gear of 23 teeth (target: under 1 s); "fi" counts the
// revolutions with a tooth-to-tooth deviation. The modulation module takes 16 channels at 48 kHz
// in 4 096-sample blocks, each with a high- and low-passed envelope, one trigger event per block,
// on the calling thread; "realtime" is seconds of signal per second of run time (target: 100 or
// more) and "results" the results of one run. The order monitor takes one trigger event on 16
// channels, each a spectrum of 4 096 lines with 50 order bands as band maxima in three tracks (one event is 10 ms
// at 100 events per second: "realtime" as above, target 100 or more); "results" counts the
// results of one event.

#include "evaluation-modules/CompositeActionEvaluation.h"
#include "evaluation-modules/Modulation.h"
#include "evaluation-modules/OrdMonModule.h"
#include "platform/testing/BuildPaths.h"

#include "TessilTestSupport.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

using namespace tessiltest;

bool ReadOrdMonLake(CQtParamInstance& params) {
    CParameterLake::Lake().clear();
    return CParameterLake::Lake().read(CString(platform::testing::TreePath(OSTREL_TESTDATA "/ordmon.lake").c_str())) &&
           params.ReadTablesFromCandidateLake();
}

// The test object inserted, test step 3 begun and a measurement started, as keys through the tree.
void StartBenchMeasurement(Tree& tree, States& states) {
    for (auto [command, arg] : {std::pair<wchar_t const*, long>{L"InsertCandidate", 0},
                                {L"BeginMode", 3},
                                {L"StartAcousticMeasurement", 0}}) {
        CThreadSynch::Key key = states.Command(command, arg);
        tree.Source().Send(MakeTrain({nullptr, nullptr, &key}));
    }
}

void ThousandRevolutions(benchmark::State& state) {
    unsigned const n = 4096;
    float const z = 23.0f;
    std::mt19937 random(5);
    std::normal_distribution<float> noise(0.0f, 0.0005f);
    std::vector<std::vector<float>> revolutions(8, std::vector<float>(n));
    for (auto& x : revolutions)
        for (unsigned i = 0; i < n; ++i) {
            double const angle = 2.0 * 3.14159265358979 * i / n;
            x[i] = static_cast<float>(26.0 + 0.02 * std::sin(angle) + 0.004 * std::sin(z * angle)) + noise(random);
        }
    CAlignedMem<float> work;
    size_t counted = 0;
    // One state per measured signal keeps its transform plans from revolution to revolution; they
    // are made with its first revolution, outside the timing.
    CompositeAction::CRevolutionEvaluation evaluation;
    {
        CompositeAction::SRevolution first;
        first.z = z;
        CString error;
        evaluation.Evaluate(revolutions[0].data(), n, first, work, error);
    }
    for (auto _ : state) {
        evaluation.ResetMeans();
        CompositeAction::SRevolution r;
        r.step = 1.0f / n;
        r.z = z;
        CString error;
        counted = 0;
        for (unsigned k = 1; k <= 1000; ++k) {
            r.n = k;
            auto const& x = revolutions[k % revolutions.size()];
            if (evaluation.Evaluate(x.data(), n, r, work, error) && evaluation.Best().maxIndex >= 0)
                ++counted;
        }
        benchmark::DoNotOptimize(evaluation.Mean(CompositeAction::CRevolutionEvaluation::kToothToTooth));
    }
    state.counters["fi"] = static_cast<double>(counted);
}
BENCHMARK(ThousandRevolutions)->Unit(benchmark::kMillisecond);

void ModulationOf16Channels(benchmark::State& state) {
    constexpr unsigned kChannels = 16;
    constexpr unsigned kBlock = 4096;
    constexpr double kRate = 48000.0;
    CSeaBase seas;
    seas.InitMemoryOnly();
    PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
    CQtParamInstance params(nullptr);
    if (!ReadOrdMonLake(params)) {
        state.SkipWithError("fixture lake");
        return;
    }
    auto& table = const_cast<CQUniqueTable<QClavis, QVIpParamAndStore>&>(params.IpParamAndStore());
    for (unsigned channel = 2; channel <= kChannels; ++channel)
        table.insert({QClavis(3, 2006, static_cast<int>(channel), 5, 500, 21), QVIpParamAndStore{}});
    CSeaBase::ApplicationSea()->SetLine(L"M-Params", L"1000 1 0");
    size_t results = 0;
    {
        Tree tree;
        tree.Build(ChannelTree(L"CModulation", L"M", {L"FinalOutput"}));
        States states;
        tree.Manager().DoCommand(L"InsertCandidate", 0, nullptr, L"");
        StartBenchMeasurement(tree, states);
        std::mt19937 random(3);
        std::normal_distribution<float> noise(0.0f, 1.0f);
        std::vector<CSignalieee32> blocks;
        for (unsigned channel = 1; channel <= kChannels; ++channel) {
            std::vector<float> x(kBlock);
            for (float& v : x)
                v = noise(random);
            CSignalieee32 signal = MakeSignal(x, kBlock, static_cast<float>(1.0 / kRate), CMeasuringUnit::muSecond);
            signal.clavis() = CClavis(3, 0, static_cast<int>(channel), 5, 0, 21).Base();
            signal.set_id(3000 + channel);
            blocks.push_back(signal);
        }
        CTriggerInfo trigger;
        trigger.TriggerId(1);
        trigger.State(STriggerInfoPOD::leave);
        std::vector<CTrain> trains;
        for (CSignalieee32& signal : blocks) {
            trains.push_back(MakeTrain({&signal, nullptr, nullptr}));
            trains.back().couple(trigger);
        }
        for (auto _ : state) {
            tree.Sink().Clear();
            for (CTrain const& train : trains)
                tree.Source().Send(train);
        }
        for (ReceivedTrain const& train : tree.Sink().Trains())
            results += train.scalars.size();
        tree.Destroy();
    }
    state.counters["results"] = static_cast<double>(results);
    state.counters["realtime"] = benchmark::Counter(kBlock / kRate, benchmark::Counter::kIsIterationInvariantRate);
    params.PurgeTables();
    CParameterLake::Lake().clear();
    CSeaBase::ApplicationSea()->PurgeDataBase();
}
BENCHMARK(ModulationOf16Channels)->Unit(benchmark::kMillisecond);

void OrderMonitorOf16Channels(benchmark::State& state) {
    constexpr unsigned kChannels = 16;
    constexpr unsigned kLines = 4096;
    CSeaBase seas;
    seas.InitMemoryOnly();
    PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
    CQtParamInstance params(nullptr);
    if (!ReadOrdMonLake(params)) {
        state.SkipWithError("fixture lake");
        return;
    }
    auto& table = const_cast<CQUniqueTable<QClavis, QVIpParamAndStore>&>(params.IpParamAndStore());
    // Channel 1 and the bench channels 31 to 45.
    auto channelOf = [](unsigned i) { return i == 0 ? 1 : static_cast<int>(30 + i); };
    for (unsigned i = 1; i < kChannels; ++i)
        for (int parameter : {409, 410, 411})
            table.insert({QClavis(3, 2001, channelOf(i), 5, parameter, 22), QVIpParamAndStore{}});
    size_t results = 0;
    {
        Tree tree;
        tree.Build(ChannelTree(L"COrdMonModule", L"M"));
        States states;
        StartBenchMeasurement(tree, states);
        std::mt19937 random(4);
        std::uniform_real_distribution<float> level(0.0f, 1.0f);
        CTriggerInfo trigger;
        trigger.TriggerId(1);
        trigger.State(STriggerInfoPOD::leave);
        std::vector<CTrain> trains;
        std::vector<CSignalieee32> spectra;
        for (unsigned i = 0; i < kChannels; ++i) {
            std::vector<float> x(kLines);
            for (float& v : x)
                v = level(random);
            CSignalieee32 spectrum = MakeSignal(x, kLines, 0.05f, CMeasuringUnit::muOrder);
            spectrum.clavis() = CClavis(3, 2100, channelOf(i), 5, 0, 22).Base();
            spectrum.set_id(5000 + i);
            spectra.push_back(spectrum);
        }
        for (CSignalieee32& spectrum : spectra) {
            trains.push_back(MakeTrain({&spectrum, nullptr, nullptr}));
            trains.back().couple(trigger);
        }
        for (auto _ : state) {
            tree.Sink().Clear();
            for (CTrain const& train : trains)
                tree.Source().Send(train);
        }
        for (ReceivedTrain const& train : tree.Sink().Trains())
            results += train.scalars.size();
        tree.Destroy();
    }
    state.counters["results"] = static_cast<double>(results);
    state.counters["realtime"] = benchmark::Counter(0.01, benchmark::Counter::kIsIterationInvariantRate);
    params.PurgeTables();
    CParameterLake::Lake().clear();
    CSeaBase::ApplicationSea()->PurgeDataBase();
}
BENCHMARK(OrderMonitorOf16Channels)->Unit(benchmark::kMillisecond);

}  // namespace
