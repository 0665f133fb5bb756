// Speed of the resampling container: two jobs of eight channels each (gear 1: 4096 samples,
// gear 2 at 2.5 times the speed: 2048 samples, 4 revolutions per block) on an input of eight channels at 51.2 kHz with 4096-sample
// blocks and the speed lists of both rotors at 1500 rpm. The counter "realtime" is seconds of
// stream per second of run time on the calling thread (target: 50). The run is refused unless
// the timed blocks gave 14 resampled blocks each (8 of half a block, 8 of 1.25) and every
// resampled block kept the sines' amplitude of 1 (within 5 %).

#include "speed-and-resampling/resampling/ResampContainer.h"
#include "platform/testing/BuildPaths.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/TrainWires.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr float kResampBenchRate = 51200.0f;
constexpr unsigned kResampBenchBlock = 4096;
constexpr unsigned kResampBenchChannels = 8;

class BenchContainer : public CResampContainer {
public:
    void Feed(CTrain const& train) { OnTrainData(train); }
    void Mode(int mode) { ReadTables(mode); }
};

void BM_ResampContainerTwoJobsOfEight(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_ResampContainerTwoJobsOfEight");
    CSeaBase seas;
    seas.InitMemoryOnly();
    CParameterLake::Lake().clear();
    CParameterLake::Lake().read(CString(platform::testing::TreePath(VARNOCK_TESTDATA "/resampling.lake").c_str()));
    CQtParamInstance params(nullptr);
    params.ReadTablesFromCandidateLake();
    std::set<int> jobs{11, 12};
    CSeaBase::ApplicationSea()->LookupIntSet(lookup::write, L"Group-GroupIds", jobs);
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    auto* container = new BenchContainer;
    container->Create(L"Resamp", &root);
    root.AddModule(container);
    auto* group = new CResampMultiGroup;
    group->Create(L"Group", container);
    container->AddModule(group);
    auto* wire = new CtOutputWire;
    wire->SetUserIfName(L"Resampled");
    wire->Create(L"MuxOutput", group);
    group->AddModule(wire);
    auto* receiver = new CModule;
    receiver->Create(L"Receiver", &root);
    root.AddModule(receiver);
    auto* input = new CtInputWire;
    input->SetUserIfName(L"Resampled");
    input->Create(L"In", receiver);
    receiver->AddModule(input);
    container->PostCreate();
    size_t blocks = 0;
    size_t offAmplitude = 0;
    CSignalieee32 scratch;
    input->Connect([&](CTrain const& train) {
        CTrain::SWagon const* cursor = train.begin();
        for (CTrain::SWagon const* wagon;
             (wagon = train.find_id(MarshalingYard::ID<CSignalieee32>::id(), cursor)) != train.end();) {
            ++blocks;
            CSignalieee32 const* signal = CWagonBuffer<CSignalieee32>::Get(wagon, scratch);
            float top = 0.0f;
            if (signal != nullptr)
                for (float const* v = signal->begin(); v != signal->begin() + signal->samples(); ++v)
                    top = std::max(top, std::fabs(*v));
            offAmplitude += signal == nullptr || signal->samples() == 0 || !(std::fabs(top - 1.0f) < 0.05f);
        }
    });
    container->Mode(3);

    CDescription description;
    description.XDims(1);
    description.YDims(kResampBenchChannels);
    description.X(0).size(static_cast<int>(kResampBenchBlock));
    description.X(0).delta(1.0f / kResampBenchRate);
    for (unsigned c = 0; c < kResampBenchChannels; ++c) {
        description.Y(c).AppSigId(static_cast<int>(40 + c));
        description.Y(c).kind(2);
    }
    CSignalieee32 block(description);
    block.reshape_array();
    block.set_id(4711);
    float* samples = block.begin();
    for (unsigned i = 0; i < kResampBenchBlock; ++i)
        for (unsigned c = 0; c < kResampBenchChannels; ++c)
            samples[i * kResampBenchChannels + c] = std::sin(0.01f * static_cast<float>(i * (c + 1)));
    // 1500 rpm: one revolution every 2048 samples.
    CDzPulsListe speed, clock;
    for (CDzPulsListe* list : {&speed, &clock}) {
        list->SetSignalId(list == &speed ? 20 : 12);
        list->AddEntry(kResampBenchBlock / 2, 2048.0f);
        list->AddEntry(kResampBenchBlock / 2, 2048.0f);
        list->CompletePulsList(0);
        list->CalcAverPulsF(kResampBenchRate);
    }
    CTrain train;
    train.couple(block);
    train.couple(speed);
    train.couple(clock);
    for (int i = 0; i < 4; ++i)
        container->Feed(train);
    size_t const before = blocks;
    for (auto _ : state)
        container->Feed(train);
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kResampBenchBlock / kResampBenchRate, benchmark::Counter::kIsRate);
    // Resampled blocks per input block: 8 channels at half a block and 8 at 1.25 blocks; the
    // timed blocks give that many, give or take the one block a channel may hold back.
    double const made = static_cast<double>(blocks - before);
    double const expected = 14.0 * static_cast<double>(state.iterations());
    state.counters["blocks"] = made / static_cast<double>(state.iterations());
    state.counters["off_amplitude"] = static_cast<double>(offAmplitude);
    if (std::fabs(made - expected) > 2.0 * kResampBenchChannels)
        refusals.Refuse(state, "the timed blocks gave " + std::to_string(blocks - before) + " resampled blocks, not " +
                                   std::to_string(static_cast<size_t>(expected)));
    else if (offAmplitude != 0)
        refusals.Refuse(state, std::to_string(offAmplitude) + " resampled blocks lost the amplitude of the sines");
    else
        refusals.EarlierAfterRounds(state);
    root.SubModules().DeleteAllModules();
    params.PurgeTables();
    CParameterLake::Lake().clear();
    seas.Cleanup();
}
BENCHMARK(BM_ResampContainerTwoJobsOfEight)->Unit(benchmark::kMillisecond)->Apply(platform::testing::OneFigure);

}  // namespace
