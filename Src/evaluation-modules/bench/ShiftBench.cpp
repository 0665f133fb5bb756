// Speed of the gear-shift chain: 10 s of 8 channels at 48 kHz in blocks of 2 048 samples with
// two control values pass the automatic mode activator (look-ahead 4), then the shift-force
// recorder, whose five recordings the shift-force evaluator turns into curves and values, and
// the shift-noise measurement of two microphones, all on the calling thread. "realtime" is
// seconds of signal per second of run time (target: 100 or more, so under 100 ms a run), the
// main thread's share (packets after each block) included;
// "shifts" counts the recordings, "values" the single values in the value store (the five shifts
// share their keys: two phases of five values) and "noise" the noise results.

#include "TessilTestSupport.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Sibrant/FueGroeHop.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "Runcible/SystemControlState.h"

#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <optional>
#include <vector>

namespace {

using namespace tessiltest;

constexpr unsigned kShiftChannels = 8;
constexpr unsigned kShiftBlock = 2048;
constexpr double kShiftRate = 48000.0;
// The cast cuts 234.375 down to 234 blocks, which hold 9.984 s of signal.
constexpr unsigned kShiftBlocks = static_cast<unsigned>(10.0 * kShiftRate / kShiftBlock);

// Each pair names a parent's module list and one entry for it. Modules are joined by the wire name
// they share, not by their order here: "Held" feeds both the recorder and the noise measurement,
// and "Recorded" feeds both the evaluator and the sink "Shifts". The evaluator has no output wire;
// its values are counted in the value store instead.
std::vector<std::pair<std::wstring, std::wstring>> ShiftChain() {
    return {
        {L"Root.Modules", L"CTessilSource Source Source"},
        {L"Root.Modules", L"CAutoModeActivator Auto Auto"},
        {L"Root.Modules", L"CSchaltkraftErfasser Rec Rec"},
        {L"Root.Modules", L"CSchaltkraftAuswerter Eval Eval"},
        {L"Root.Modules", L"CSchaltgeraeuschMessung Noise Noise"},
        {L"Root.Modules", L"CTessilSink Sink Sink"},
        {L"Root.Modules", L"CTessilSink Shifts Shifts"},
        {L"Source.Modules", L"CtOutputWire Out Raw 21"},
        {L"Auto.Modules", L"CtInputWire Input Raw 17"},
        {L"Auto.Modules", L"CtOutputWire Output Held 21"},
        {L"Rec.Modules", L"CtInputWire Input Held 17"},
        {L"Rec.Modules", L"CtOutputWire Output Recorded 21"},
        {L"Eval.Modules", L"CtInputWire Input Recorded 17"},
        {L"Noise.Modules", L"CtInputWire Input Held 17"},
        {L"Noise.Modules", L"CtOutputWire Output Noise 21"},
        {L"Sink.Modules", L"CtInputWire In Noise 17"},
        {L"Shifts.Modules", L"CtInputWire In Recorded 17"},
    };
}

void ShiftChainAtRealTime(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
    CQtParamInstance params(nullptr);
    CParameterLake::Lake().clear();
    if (!CParameterLake::Lake().read(CString(platform::testing::TreePath(OSTREL_TESTDATA "/shift.lake").c_str())) ||
        !params.ReadTablesFromCandidateLake()) {
        state.SkipWithError("shift lake");
        return;
    }
    // Declared before the tree, so it outlives the modules that write into it.
    CQEvValueStore store;
    CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &store);
    CResourceSea* sea = CSeaBase::ApplicationSea();
    // The part before the dash is the module name given in ShiftChain, so renaming a module there
    // cuts it off from its line here. The numbers 31 to 34 and 41, 42 are the AppSigIds that the
    // block's channels get below.
    sea->SetLine(L"Auto-PhysGangErmitteln", L"0 -1 -1 -1 -1 0.05 2");
    sea->SetLine(L"Rec-Quellen", L"31 32 -1 33 34");
    sea->SetLine(L"Rec-Erfassung", L"0.01 10");
    sea->SetLine(L"Eval-AppSigIds", L"31 32 33");
    sea->SetLine(L"Eval-Clavis", L"-1 5000 1 -1 5001 -1 7");
    sea->SetLine(L"Noise-Quellen", L"41 42");
    CSeaBase::MessagesSea()->LookupSetInt(L"CurrentShiftingModeId", 100, 0);
    CSgwEgwMachine::SgwEgwMachine();
    // The three counts stand outside the tree's block because they are reported after the tree is
    // gone. They are overwritten in each iteration and so describe the last run, not the sum of
    // all runs.
    size_t values = 0;
    size_t shifts = 0;
    size_t noise = 0;
    {
        Tree tree;
        tree.Build(ShiftChain());
        States states;
        tree.Manager().DoCommand(L"InsertCandidate", 0, nullptr, L"");
        // The blocks: shift position and force sweep a shift from gear 1 to gear 2 in each of
        // five windows; the other channels carry select axis and noise.
        std::vector<int> const ids = {31, 32, 33, 34, 41, 42, 45, 46};
        // All blocks are computed before the timed loop; the sines of nearly half a million frames
        // would otherwise be part of the measurement.
        std::vector<CTypedSignal<uint32_t>> blocks;
        for (unsigned b = 0; b < kShiftBlocks; ++b) {
            CDescription description;
            description.XDims(1);
            description.YDims(kShiftChannels);
            description.X(0).size(kShiftBlock);
            description.X(0).delta(static_cast<float>(1.0 / kShiftRate));
            for (unsigned c = 0; c < kShiftChannels; ++c)
                description.Y(c).AppSigId(ids[c]);
            CTypedSignal<uint32_t> block(description);
            block.reshape_array();
            for (unsigned i = 0; i < kShiftBlock; ++i) {
                // Time runs on across block borders, so the signals have no jump there: block 1
                // starts at 2 048 / 48 000 = 0.0427 s.
                double const t = (b * kShiftBlock + i) / kShiftRate;
                // Runs from 0 to 1 in every 2 s of signal; t = 3.0 s gives 0.5.
                double const phase = std::fmod(t, 2.0) / 2.0;
                // The order follows ids. Over one window the first channel moves from 8 through 0
                // at the middle to -8, while the second makes a full sine with +40 at a quarter
                // and -40 at three quarters.
                float const sample[kShiftChannels] = {static_cast<float>(8.0 * std::cos(3.14159265 * phase)),
                                                      static_cast<float>(40.0 * std::sin(6.2831853 * phase)),
                                                      static_cast<float>(0.2 * std::sin(t)),
                                                      10.0f,
                                                      static_cast<float>(std::sin(6283.0 * t)),
                                                      static_cast<float>(0.5 * std::sin(9000.0 * t)),
                                                      50.0f,
                                                      40.0f};
                // The samples are interleaved by frame: channel 3 of frame 2 lands at 2 * 8 + 3 =
                // 19. The block's element type is uint32_t, so the float goes in bit for bit; a
                // plain conversion would cut off the fraction and could not hold negative values.
                for (unsigned c = 0; c < kShiftChannels; ++c)
                    block.begin()[i * kShiftChannels + c] = std::bit_cast<uint32_t>(sample[c]);
            }
            block.set_id(4000);
            blocks.push_back(std::move(block));
        }
        // Both lists have one entry and are closed at the block length, and the same two objects
        // ride with each block. Their signal ids 45 and 46 are also those of the block's last two
        // channels.
        CFueGroeHopListe torque;
        torque.SetSignalId(45);
        torque.AddEntry(kShiftBlock, 30.0f);
        torque.ListeAbschliessen(kShiftBlock);
        CFueGroeHopListe temperature;
        temperature.SetSignalId(46);
        temperature.AddEntry(kShiftBlock, 45.0f);
        temperature.ListeAbschliessen(kShiftBlock);
        // 234 / 5 gives 46 blocks to a shift. In the second window, blocks 46 to 91, the shift
        // starts with block 47 and ends with block 90.
        unsigned const perShift = kShiftBlocks / 5;
        for (auto _ : state) {
            // Each run starts with an empty store and empty sinks, so the counts belong to one
            // run. The clearing lies inside the loop and is therefore timed.
            store.PurgeStore();
            tree.Sink().Clear();
            tree.Sink(L"Shifts").Clear();
            CThreadSynch::Key insert = states.Command(L"InsertCandidate");
            tree.Source().Send(MakeTrain({nullptr, nullptr, &insert}));
            for (unsigned b = 0; b < kShiftBlocks; ++b) {
                CTrain train;
                train.couple(blocks[b]);
                train.couple(torque);
                train.couple(temperature);
                unsigned const within = b % perShift;
                // Declared outside the branches, so that the key is still alive when the train is
                // sent. It stays empty for most blocks.
                std::optional<CThreadSynch::Key> key;
                // Start and end of a shift go out under the same command name "SGW"; only the code
                // tells them apart.
                if (within == 1)
                    key = states.Command(L"SGW", CSgwEgwMachine::CodeForSGW(1, 2));
                else if (within == perShift - 2)
                    key = states.Command(L"SGW", CSgwEgwMachine::CodeForEGW(1, 2));
                if (key)
                    train.couple(*key);
                tree.Source().Send(train);
                // The main thread's share: progress, keys and results of the noise module.
                platform::testing::DispatchQueued();
            }
            // The end command and the last dispatch must come before the counting, otherwise
            // results still waiting in the queue would be left out.
            CThreadSynch::Key end = states.Command(L"EndOfTest");
            tree.Source().Send(MakeTrain({nullptr, nullptr, &end}));
            platform::testing::DispatchQueued();
            values = store.SingleValueMap().size();
            shifts = 0;
            // Counts the trains that carry a signal; one with other contents adds nothing.
            for (ReceivedTrain const& train : tree.Sink(L"Shifts").Trains())
                shifts += train.signal ? 1 : 0;
            noise = 0;
            for (ReceivedTrain const& train : tree.Sink().Trains())
                noise += train.scalars.size();
        }
        // The tree goes first, while the value store is still registered and the tables are still
        // filled.
        tree.Destroy();
    }
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
    // The plain rate does not multiply by the iterations by itself, hence the factor: 20 runs in
    // 1.25 s give 200 / 1.25 = 160.
    state.counters["realtime"] =
        benchmark::Counter(10.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["values"] = static_cast<double>(values);
    state.counters["shifts"] = static_cast<double>(shifts);
    state.counters["noise"] = static_cast<double>(noise);
    CSeaBase::ApplicationSea()->PurgeDataBase();
    params.PurgeTables();
    CParameterLake::Lake().clear();
}
BENCHMARK(ShiftChainAtRealTime)->Unit(benchmark::kMillisecond);

}  // namespace
