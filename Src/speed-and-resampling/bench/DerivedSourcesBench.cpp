// Speed of the derived speed sources, the zero-pulse marker and the two pulse generators on one
// stream of 8 channels at 51.2 kHz in blocks of 4096 samples (target: 200 times real time on one
// core). The counter "realtime" is seconds of stream per second of run time, on the calling
// thread. Channels: a 60-2 crankshaft wheel at 1500 rpm (signal 20), the camshaft signal the
// zero-pulse generator writes (41), the top-dead-centre target (42), a VCO voltage (43) and four
// noise channels. The zero-pulse generator and the top-dead-centre generator work on the raw
// block; the test source (signal 20), the VCO source, the calculated source (mean of both), the
// rotor source (location 1 of test step 1) and the marker run in the control-value container.

#include "speed-and-resampling/control-values/FueGroeContainer.h"
#include "speed-and-resampling/speed-sources/DrehNullpulsTestGenerator.h"
#include "speed-and-resampling/speed-sources/DrehzahlNullpulsMarker.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleBerechnet.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleRotor.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleTester.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleVCO.h"
#include "speed-and-resampling/speed-sources/OTGenerator.h"
#include "platform/testing/BuildPaths.h"

#include "Sibrant/Signalieee32.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "module-framework/CommandDispatcher.h"

#include "Bellcove/SeaBase.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kStreamRate = 51200.0f;
constexpr unsigned kStreamBlock = 4096;
constexpr unsigned kStreamChannels = 8;

class CStreamContainer : public CFueGroeContainer {
public:
    using CFueGroeContainer::OnTrainData;
};

std::vector<CSignalieee32> StreamBlocks() {
    CDescription description;
    description.XDims(1);
    description.YDims(kStreamChannels);
    description.X(0).size(static_cast<int>(kStreamBlock));
    description.X(0).delta(1.0f / kStreamRate);
    int const signals[kStreamChannels] = {20, 41, 42, 43, 60, 61, 62, 63};
    for (unsigned c = 0; c < kStreamChannels; ++c) {
        description.Y(c).AppSigId(signals[c]);
        description.Y(c).kind(2);
    }
    std::vector<CSignalieee32> blocks;
    double const pulse = kStreamRate / 1500.0;  // 25 revolutions per second, 60 teeth: 34.1 samples
    unsigned noise = 12345;
    for (unsigned b = 0; b < 16; ++b) {
        CSignalieee32& signal = blocks.emplace_back(description);
        signal.reshape_array();
        signal.set_id(777);
        for (unsigned i = 0; i < kStreamBlock; ++i) {
            double const phase = (b * kStreamBlock + i) / pulse;
            auto const tooth = static_cast<unsigned>(phase) % 60;
            float* frame = signal.begin() + static_cast<size_t>(i) * kStreamChannels;
            frame[0] = tooth < 58 && phase - std::floor(phase) < 0.5 ? 5.0f : 0.0f;
            frame[1] = 0.0f;
            frame[2] = 0.0f;
            frame[3] = 2.5f + 0.1f * static_cast<float>(std::sin(0.001 * (b * kStreamBlock + i)));
            for (unsigned c = 4; c < kStreamChannels; ++c) {
                noise = noise * 1103515245u + 12345u;
                frame[c] = static_cast<float>(noise >> 16 & 0x7FFF) / 32768.0f - 0.5f;
            }
        }
    }
    return blocks;
}

template <class T>
T* Add(CModule& parent, wchar_t const* name) {
    auto* module = new T;
    module->Create(name, &parent);
    parent.AddModule(module);
    return module;
}

void BM_DerivedSourcesOnOneStream(benchmark::State& state) {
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

    auto* zero = Add<CDrehNullpulsTestGenerator>(root, L"ZeroTest");
    SNullpulsGeneratorSettings zs;
    zs.baseSignal = 20;
    zs.generatedSignal = 41;
    zs.offset = -10.0f;
    zs.duty = 0.5f;
    zero->SetSettings(zs);
    auto* tdc = Add<COTGenerator>(root, L"Tdc");
    SOTGeneratorSettings ts = tdc->Settings();
    ts.crankSignal = 20;
    ts.camSignal = 41;
    ts.targetSignal = 42;
    ts.crankDetector.SchrankenSetzen(3.0f, 1.0f);
    ts.camDetector.SchrankenSetzen(3.0f, 1.0f);
    tdc->SetSettings(ts);

    auto* container = Add<CStreamContainer>(root, L"Values");
    auto* tester = Add<CDrehzahlQuelleTester>(*container, L"Tester");
    tester->AssignAppSignal(20);
    STesterSettings test;
    test.mode = 1;
    test.rampStart = 10.0f;
    test.rampEnd = 60.0f;
    test.acceleration = 5.0f;
    tester->SetSettings(test);
    auto* vco = Add<CDrehzahlQuelleVCO>(*container, L"Vco");
    vco->AssignAppSignal(43);
    SVcoSettings vs;
    vs.scale = 1000.0f;
    vco->SetSettings(vs);
    auto* calc = Add<CDrehzahlQuelleBerechnet>(*container, L"Calc");
    calc->AssignAppSignal(51);
    SBerechnetSettings cs;
    cs.source1 = 20;
    cs.source2 = 43;
    calc->SetSettings(cs);
    auto* rotor = Add<CDrehzahlQuelleRotor>(*container, L"Rotor");
    rotor->AssignAppSignal(52);
    rotor->SetSettings({1, 1.0f}, true);
    auto* marker = Add<CDrehzahlNullpulsMarker>(*container, L"Marker");
    marker->SetSettings({20, 43, 30.0f, 1});
    container->PostCreate();
    container->OnSpecialPostCreate();
    rotor->ReadModeTables(1);

    std::vector<CSignalieee32> const pristine = StreamBlocks();
    std::vector<CSignalieee32> blocks = pristine;
    size_t block = 0;
    for (auto _ : state) {
        // The generators write into the block: every pass starts from the recorded one.
        std::memcpy(blocks[block].begin(), pristine[block].begin(), pristine[block].samples() * sizeof(float));
        CTrain train;
        train.couple(blocks[block]);
        zero->OnTrainData(train);
        tdc->OnTrainData(train);
        container->OnTrainData(train);
        block = (block + 1) % blocks.size();
    }
    state.counters["realtime"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kStreamBlock / kStreamRate, benchmark::Counter::kIsRate);
    state.counters["rotor_entries"] = static_cast<double>(rotor->Output().size());
    state.counters["calc_rpm"] = static_cast<double>(calc->CurrentSpeed() * 60.0f);
    seas.Cleanup();
}
BENCHMARK(BM_DerivedSourcesOnOneStream);

}  // namespace

BENCHMARK_MAIN();
