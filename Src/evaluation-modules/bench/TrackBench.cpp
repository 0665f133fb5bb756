// Speed of the modules of parameter records and whole steps. NoiseOfTwelveChannelsAtRealTime:
// 10 s of 12 channels at 48 kHz in blocks of 2 048 through the shift-noise detector (two entries
// per channel, one shift over the whole time) and, channel by channel, the shifting-noise module,
// on the calling thread with the main thread's share; "realtime" is seconds of signal per second
// of run time (target: 100 or more), "results" the detector's results, "reports" the
// shifting-noise reports. RekeyOneBlock: one block of 1 000 scalar results with two fired
// triggers through the trigger filter (target: under 100 µs), "copies" the re-keyed results.

#include "TessilTestSupport.h"

#include "Sibrant/ScalarResult.h"
#include "Sibrant/Signalieee32.h"
#include "Sibrant/TriggerInfo.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SystemControlState.h"

#include "module-framework/ModuleMaker.h"

#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <deque>
#include <vector>

namespace trackbench {

// Counts the scalar results it receives, nothing more.
class CBenchCounter : public CRailwayStation {
    // Together with IMPLEMENT_DYNCREATE and the registration below, this lets the tree create the
    // station from its class name in a text line.
    DECLARE_DYNCREATE(CBenchCounter)
public:
    // The base class is constructed before the member scalars, so the handler may only be stored
    // at that point and not run. It keeps this, which ties it to the station's lifetime.
    CBenchCounter()
        : CRailwayStation(false, [this](CTrain const& train) {
              scalars += static_cast<size_t>(train.count(MarshalingYard::ID<CMeasuringResultScalar>::id()));
          }) {}
    // Atomic, so it may be raised on one thread while another reads or resets it. The benchmarks
    // set it to 0 at the start of each iteration.
    std::atomic<size_t> scalars{0};
};

IMPLEMENT_DYNCREATE(CBenchCounter, CRailwayStation)

}  // namespace trackbench

namespace {

using namespace tessiltest;
using trackbench::CBenchCounter;

constexpr unsigned kNoiseChannels = 12;
constexpr unsigned kNoiseBlock = 2048;
constexpr double kNoiseRate = 48000.0;
// 234.375 is cut down to 234 blocks.
constexpr unsigned kNoiseBlocks = static_cast<unsigned>(10.0 * kNoiseRate / kNoiseBlock);
// The position is the channel number. The same ids mark the channels of the multiplexed block and
// the sensors of the single signals, so both forms of the input name a channel alike: channel 2 is
// 81 in both.
int const kNoiseSignals[kNoiseChannels] = {41, 42, 81, 82, 83, 84, 85, 86, 87, 88, 89, 90};

// Registered while the program's static objects are set up, before any benchmark runs, so the name
// is known when the first tree is built.
CModuleRegister g_benchCounter(RUNTIME_CLASS(CBenchCounter), L"CBenchCounter");

// The track lake as the tables, seas in memory, messages dropped, for the benchmark's lifetime.
struct TrackBenchLake {
    // The order counts: the seas are in memory and the messages silenced before the lake is read.
    // The flag ok stays false unless both the file and the tables could be read, and users check
    // it before building a tree.
    TrackBenchLake() {
        seas.InitMemoryOnly();
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        CParameterLake::Lake().clear();
        ok = CParameterLake::Lake().read(CString(platform::testing::TreePath(OSTREL_TESTDATA "/track.lake").c_str())) &&
             params.ReadTablesFromCandidateLake();
    }
    // Also runs when a benchmark gives up early because ok is false, so the next one starts with
    // an empty lake and empty tables.
    ~TrackBenchLake() {
        CSeaBase::ApplicationSea()->PurgeDataBase();
        params.PurgeTables();
        CParameterLake::Lake().clear();
    }
    // Members are destroyed in reverse order, so the seas are still there when params goes.
    CSeaBase seas;
    CQtParamInstance params{nullptr};
    bool ok = false;
};

// "Raw" feeds the detector and the envelope module alike, so both see the multiplexed blocks and
// the single signals. Their outputs end in two separate counters of the same class, which keeps
// results and reports apart.
std::vector<std::pair<std::wstring, std::wstring>> NoiseBenchTree() {
    return {
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Root.Modules", L"CSchaltgerauschErfasser2 Detector Detector"},
        {L"Root.Modules", L"CShiftingNoise Envelope Envelope"},
        {L"Root.Modules", L"CBenchCounter Results Results"},
        {L"Root.Modules", L"CBenchCounter Reports Reports"},
        {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"Detector.Modules", L"CtInputWire Input Raw 17"},
        {L"Detector.Modules", L"CtOutputWire Output Noise 21"},
        {L"Envelope.Modules", L"CtInputWire Input Raw 17"},
        {L"Envelope.Modules", L"CtOutputWire Output Rises 21"},
        {L"Results.Modules", L"CtInputWire In Noise 17"},
        {L"Reports.Modules", L"CtInputWire In Rises 17"},
    };
}

void NoiseOfTwelveChannelsAtRealTime(benchmark::State& state) {
    TrackBenchLake lake;
    if (!lake.ok) {
        state.SkipWithError("track lake");
        return;
    }
    // The part before the dash is the module's name in NoiseBenchTree, and 41 is the first id in
    // kNoiseSignals. The lines are set before the tree is built.
    CResourceSea* sea = CSeaBase::ApplicationSea();
    sea->SetLine(L"Detector-Quelle", L"41");
    sea->SetLine(L"Detector-Zeitkonstante", L"0.01");
    sea->SetLine(L"Detector-Spezifikation", L"-1 5002 1 -1 5004 41");
    sea->SetLine(L"Envelope-Parameter", L"200 20");
    CSgwEgwMachine::SgwEgwMachine();
    size_t results = 0;
    size_t reports = 0;
    {
        Tree tree;
        tree.Build(NoiseBenchTree());
        States states;
        tree.Manager().DoCommand(L"InsertCandidate", 0, nullptr, L"");
        // Multiplexed blocks for the detector and the channels one by one for the envelopes.
        std::vector<CTypedSignal<uint32_t>> blocks;
        // Indexed by block, then by channel: singles[b][c] holds the same samples as channel c of
        // blocks[b].
        std::vector<std::vector<CSignalieee32>> singles(kNoiseBlocks);
        for (unsigned b = 0; b < kNoiseBlocks; ++b) {
            std::vector<std::vector<float>> channels(kNoiseChannels, std::vector<float>(kNoiseBlock));
            for (unsigned c = 0; c < kNoiseChannels; ++c)
                for (unsigned i = 0; i < kNoiseBlock; ++i) {
                    double const t = (b * kNoiseBlock + i) / kNoiseRate;
                    // The channels differ in level and phase: channel 0 has the factor 1.0,
                    // channel 11 has 2.1. The last factor swells slowly between 0 and 2, so the
                    // level rises and falls within the 10 s.
                    channels[c][i] =
                        static_cast<float>((1.0 + 0.1 * c) * std::sin(2000.0 * t + c) * (1.0 + std::sin(0.7 * t)));
                }
            blocks.push_back(MuxOf(channels, std::vector<int>(kNoiseSignals, kNoiseSignals + kNoiseChannels),
                                   static_cast<float>(1.0 / kNoiseRate), 4100));
            for (unsigned c = 0; c < kNoiseChannels; ++c) {
                CSignalieee32 signal = MakeSignal(channels[c], kNoiseBlock, static_cast<float>(1.0 / kNoiseRate),
                                                  CMeasuringUnit::muSecond);
                // Mode 11 is the one the BeginMode command below announces. The channels differ by
                // sensor alone, as the channel number is 1 throughout.
                signal.clavis().Mode(11);
                signal.clavis().Channel(1);
                signal.clavis().Location(5);
                signal.clavis().Sensor(kNoiseSignals[c]);
                signal.set_point().def(0, 60);
                // The set point is the start time of the block: block 100 gets 204 800 / 48 000 =
                // 4.267 s.
                signal.set_point()[0] = static_cast<float>(b * kNoiseBlock / kNoiseRate);
                signal.set_id(4200 + c);
                singles[b].push_back(std::move(signal));
            }
        }
        // Looked up once, outside the timed loop. The cast gives null if a name in NoiseBenchTree
        // no longer matches or stands for another class, so the names have to be changed in both
        // places.
        auto* resultsSink = dynamic_cast<CBenchCounter*>(tree.Find(L"Results"));
        auto* reportsSink = dynamic_cast<CBenchCounter*>(tree.Find(L"Reports"));
        for (auto _ : state) {
            resultsSink->scalars = 0;
            reportsSink->scalars = 0;
            CThreadSynch::Key begin = states.Command(L"BeginMode", 11);
            tree.Source().Send(MakeTrain({nullptr, nullptr, &begin}));
            for (unsigned b = 0; b < kNoiseBlocks; ++b) {
                CTrain train;
                train.couple(blocks[b]);
                std::optional<CThreadSynch::Key> key;
                // The start rides with the first block and the end with the last, which makes the
                // whole signal one shift.
                if (b == 0)
                    key = states.Command(L"SGW", CSgwEgwMachine::CodeForSGW(2, 1));
                else if (b == kNoiseBlocks - 1)
                    key = states.Command(L"SGW", CSgwEgwMachine::CodeForEGW(2, 1));
                if (key)
                    train.couple(*key);
                tree.Source().Send(train);
                // Thirteen trains go out for each block: the multiplexed one, then the twelve
                // single channels.
                for (CSignalieee32& signal : singles[b]) {
                    CTrain single;
                    single.couple(signal);
                    tree.Source().Send(single);
                }
                platform::testing::DispatchQueued();
            }
            CThreadSynch::Key end = states.Command(L"EndMode");
            tree.Source().Send(MakeTrain({nullptr, nullptr, &end}));
            // Whatever is still queued has to be delivered before the counters are read. They are
            // copied into locals because results and reports are used after the tree is destroyed.
            platform::testing::DispatchQueued();
            results = resultsSink->scalars;
            reports = reportsSink->scalars;
        }
        tree.Destroy();
    }
    // Two entries for each of 12 channels make 24 results. Another number means that the detector
    // did different work, and then the speed says nothing, so the benchmark reports an error
    // instead.
    if (results != 2 * kNoiseChannels)
        state.SkipWithError("the detector did not send two results per channel");
    state.counters["realtime"] =
        benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["results"] = static_cast<double>(results);
    state.counters["reports"] = static_cast<double>(reports);
}
BENCHMARK(NoiseOfTwelveChannelsAtRealTime)->Unit(benchmark::kMillisecond);

void RekeyOneBlock(benchmark::State& state) {
    TrackBenchLake lake;
    if (!lake.ok) {
        state.SkipWithError("track lake");
        return;
    }
    size_t copies = 0;
    {
        Tree tree;
        // The counter sits behind the filter's output and is not wired to "Raw", so it sees what
        // the filter sends on and not the block itself.
        tree.Build({{L"Root.Modules", L"CTessilSource Source Source"},
                    {L"Root.Modules", L"CTriggerFilter Filter Filter"},
                    {L"Root.Modules", L"CBenchCounter Sink Sink"},
                    {L"Source.Modules", L"CtOutputWire Out Raw 21"},
                    {L"Filter.Modules", L"CtInputWire Input Raw 17"},
                    {L"Filter.Modules", L"CtOutputWire Output Result 21"},
                    {L"Sink.Modules", L"CtInputWire In Result 17"}});
        States states;
        CThreadSynch::Key begin = states.Command(L"BeginMode", 11);
        tree.Source().Send(MakeTrain({nullptr, nullptr, &begin}));
        // Constructed at full size and not resized later, so the elements keep their addresses
        // while the train is in use. Being declared before the train, they also outlive it.
        std::deque<CMeasuringResultScalar> results(1000);
        CTrain train;
        for (size_t i = 0; i < results.size(); ++i) {
            CMeasuringResultScalar& result = results[i];
            // All 1 000 results have the same key and differ only in their value, 0 to 999. Mode
            // 11 is the mode begun above.
            result.clavis().Mode(11);
            result.clavis().Instrument(1001);
            result.clavis().Channel(1);
            result.clavis().Location(5);
            result.clavis().Parameter(150);
            result.clavis().Sensor(41);
            result.value() = static_cast<float>(i);
            result.expire() = SignalBase::measuring_expire_t(2);
            train.couple(result);
        }
        // Two triggers with different numbers, 7 and 8, both in the state "leave", which makes two
        // copies of each result.
        CTriggerInfo first(7, STriggerInfoPOD::leave, 0x10001);
        CTriggerInfo second(8, STriggerInfoPOD::leave, 0x20002);
        train.couple(first);
        train.couple(second);
        auto* sink = dynamic_cast<CBenchCounter*>(tree.Find(L"Sink"));
        // The train is built once and sent again each time, so the loop measures the filter and
        // not the coupling of 1 000 results. The count is read directly after Send, without a
        // dispatch, so only what arrives within the call is counted.
        for (auto _ : state) {
            sink->scalars = 0;
            tree.Source().Send(train);
            copies = sink->scalars;
        }
        tree.Destroy();
    }
    // 1 000 results by 2 triggers. The exact number also shows that the originals do not come
    // through as well, which would make 3 000.
    if (copies != 2000)
        state.SkipWithError("each result is copied once per fired trigger");
    state.counters["copies"] = static_cast<double>(copies);
}
BENCHMARK(RekeyOneBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
