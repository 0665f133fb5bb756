// Speed of the single-value module and of the AQDEF writer. The module takes 16 channels at
// 48 kHz in 4 096-sample blocks, each channel with the four calculators as final and as track
// quantities, on the calling thread; "realtime" is seconds of signal per second of run time
// (target: 100 or more) and "values" the final values one measurement yields. The writer writes
// a file of 1 000 characteristics (target: under 50 ms); "lines" counts its lines.

#include "evaluation-modules/AqdefWriter.h"
#include "evaluation-modules/EzakeweModule.h"

#include "TessilTestSupport.h"

#include "module-framework/TestRunState.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/SeaBase.h"

#include "platform/testing/TempFolder.h"
#include "platform/testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tessiltest;

// Sixteen channels of 4 096 samples are 65 536 samples an iteration, but only 4 096 / 48 000 =
// 0.0853 s of signal, because the channels run side by side.
constexpr unsigned kChannels = 16;
constexpr unsigned kBlock = 4096;
constexpr double kRate = 48000.0;
// Final RMS, peak, crest, kurtosis; track RMS, peak, crest, kurtosis (instrument, parameter).
constexpr int kQuantities[8][2] = {{1003, 300}, {1004, 301}, {1002, 302}, {1005, 303},
                                   {2003, 304}, {2004, 305}, {2002, 311}, {2005, 312}};

// Empties the process-wide lake first, so that nothing from an earlier benchmark mixes with the
// fixture. The tables are filled only once the file has been read; false means that one of the two
// steps failed, and the callers then skip the measurement.
bool ReadLake(CQtParamInstance& params) {
    CParameterLake::Lake().clear();
    return CParameterLake::Lake().read(CString(platform::testing::TreePath(OSTREL_TESTDATA "/ezakewe.lake").c_str())) &&
           params.ReadTablesFromCandidateLake();
}

void SingleValueModule(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
    CQtParamInstance params(nullptr);
    if (!ReadLake(params)) {
        state.SkipWithError("fixture lake");
        return;
    }
    // The cast lets the benchmark add its own rows to the table: 16 channels by 8 quantities give
    // 128 keys. Channel 3 with the first pair becomes QClavis(3, 1003, 3, 5, 300, 21). The leading
    // 3 and the closing 21 have to agree with the BeginMode argument and the sensor of the signals
    // below.
    auto& table = const_cast<CQUniqueTable<QClavis, QVIpParamAndStore>&>(params.IpParamAndStore());
    for (unsigned channel = 1; channel <= kChannels; ++channel)
        for (auto const& [instrument, parameter] : kQuantities)
            table.insert({QClavis(3, instrument, static_cast<int>(channel), 5, parameter, 21), QVIpParamAndStore{}});
    {
        // The tree has a block of its own, so it is gone before the tables, the lake and the sea
        // are emptied.
        Tree tree;
        tree.Build(ChannelTree(L"CEzakeweModule", L"Ez", {L"FinalOutput", L"TriggeredOutput"}));
        States states;
        tree.Manager().DoCommand(L"InsertCandidate", 0, nullptr, L"");
        // The order matters: candidate, then mode, then start of measurement. They travel as keys
        // in trains of their own through the source, so they reach the module on the same path as
        // the signals, ahead of the first block.
        for (auto [command, arg] : {std::pair<wchar_t const*, long>{L"InsertCandidate", 0},
                                    {L"BeginMode", 3},
                                    {L"StartAcousticMeasurement", 0}}) {
            CThreadSynch::Key key = states.Command(command, arg);
            tree.Source().Send(MakeTrain({nullptr, nullptr, &key}));
        }
        // The fixed seed gives the same noise in every run, so that two runs differ in speed and
        // not in their input.
        std::mt19937 random(3);
        std::normal_distribution<float> noise(0.0f, 1.0f);
        std::vector<CSignalieee32> blocks;
        for (unsigned channel = 1; channel <= kChannels; ++channel) {
            std::vector<float> x(kBlock);
            for (float& v : x)
                v = noise(random);
            CSignalieee32 signal = MakeSignal(x, kBlock, static_cast<float>(1.0 / kRate), CMeasuringUnit::muSecond);
            signal.clavis().Channel(static_cast<int>(channel));
            signal.clavis().Sensor(21);
            signal.description().Y(0).AppSigId(21);
            signal.set_id(3000 + channel);
            blocks.push_back(signal);
        }
        // Noise, signals and trains are made before the timed loop, which leaves only the sending
        // and the module's work in the measurement. The same 16 trains are sent again in each
        // iteration.
        std::vector<CTrain> trains;
        for (CSignalieee32& signal : blocks)
            trains.push_back(MakeTrain({&signal, nullptr, nullptr}));
        for (auto _ : state)
            for (CTrain const& train : trains)
                tree.Source().Send(train);
        // Drops what arrived during the timed loop, so that "values" counts only what the stop
        // command brings out.
        tree.Sink(L"Sink1").Clear();
        CThreadSynch::Key stop = states.Command(L"StopAcousticMeasurement");
        tree.Source().Send(MakeTrain({nullptr, nullptr, &stop}));
        size_t values = 0;
        for (ReceivedTrain const& train : tree.Sink(L"Sink1").Trains())
            values += train.scalars.size();
        state.counters["values"] = static_cast<double>(values);
        // The invariant rate multiplies the 0.0853 s by the iterations and divides by the run
        // time: at 0.5 ms an iteration the counter shows about 171.
        state.counters["realtime"] = benchmark::Counter(kBlock / kRate, benchmark::Counter::kIsIterationInvariantRate);
        tree.Destroy();
    }
    params.PurgeTables();
    CParameterLake::Lake().clear();
    CSeaBase::ApplicationSea()->PurgeDataBase();
}
BENCHMARK(SingleValueModule)->Unit(benchmark::kMillisecond);

void AqdefFileOf1000Characteristics(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    CQtParamInstance params(nullptr);
    if (!ReadLake(params)) {
        state.SkipWithError("fixture lake");
        return;
    }
    // The owner is nothing but an address under which the store is registered and later released.
    struct Owner : CObject {
    } owner;
    CQEvValueStore store;
    CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(&owner, &store);
    auto& names = const_cast<CQUniqueTable<QIdx5, QVClavisUserNames>&>(params.ClavisUserNames());
    std::wstring xml = L"<aqdef><values>";
    // Item 7, for example, is named "Quantity 0007", has parameter 10007 and the value 7.5. The
    // largest value, 999.5, stays below the upper limit of 2 000.
    for (int i = 0; i < 1000; ++i) {
        QVClavisUserNames name;
        std::swprintf(name.UserName, 64, L"Quantity %04d", i);
        // The two keys order their parts differently: QIdx5 has no mode and puts sensor 21 before
        // location 5, while the QClavis below ends with the sensor.
        names.insert({QIdx5(1003, 1, 21, 5, 10000 + i), name});
        QEvStoreSValue value(0.5f + static_cast<float>(i), 0.0f, QVInstrumentParam::evalUpper, 2000.0f, 0);
        store.InsertSValue(QClavis(3, 1003, 1, 5, 10000 + i, 21), value, CMeasuringUnit(CString(L"m/s²")), 0);
        xml += L"<item mode=\"Run up\" active=\"true\">" + std::wstring(name.UserName) + L"</item>";
    }
    xml += L"</values></aqdef>";
    CValueDescription description;
    description.read_string(xml.c_str());
    McSetSerial(L"SN-1");
    platform::testing::TempFolder folder;
    CString const path = folder.File("bench.dfq");
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteAqdefFile(path, description));
    // Read in binary mode and after the timed loop, so the count sees the bytes as written and
    // costs no measured time.
    std::ifstream file(folder / "bench.dfq", std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    state.counters["lines"] = static_cast<double>(std::count(bytes.begin(), bytes.end(), '\n'));
    // The store is a local variable, so the server has to let go of it before the function
    // returns.
    CEvStoreServer<CQEvValueStore>::Object().Release(&owner);
    params.PurgeTables();
    CParameterLake::Lake().clear();
}
BENCHMARK(AqdefFileOf1000Characteristics)->Unit(benchmark::kMillisecond);

}  // namespace
