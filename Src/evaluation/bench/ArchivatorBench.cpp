// The ratio archiver at the end of a test step over a large type: 1 000 sensors listed under
// instruments 9650 and 9651 (2 000 quantities) on the main thread. The stored entries are counted
// (the run fails when one is missing); target under 5 ms per step end.
#include "evaluation/ParamDbArchivator.h"
#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"
#include "Dunmere/QtParamServer.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kSensors = 1000;
constexpr int kStep = 3;

struct SensorType {
    CSeaBase seas;
    CQtParamInstance instance;
    bool ready = false;

    SensorType() {
        seas.InitMemoryOnly();
        std::string lake = "\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n"
                           "<TMode>: {\n\t3 Run\n}\n<TModeProperty>: {\n\t3 1 257 -1 0\n}\n"
                           "<TInstrument>: {\n\t9650 Factor\n\t9651 Offset\n}\n<TApplicationSignal>: {\n";
        for (int s = 1; s <= kSensors; ++s)
            lake += "\t" + std::to_string(s) + " Sensor" + std::to_string(s) + "\n";
        lake += "}\n<TAppSignalProperty>: {\n";
        for (int s = 1; s <= kSensors; ++s)
            lake += "\t" + std::to_string(s) + " 0 Pa 1 13 0\n";
        lake += "}\n<TIpParamAndStore>: {\n";
        for (int instrument : {9650, 9651})
            for (int s = 1; s <= kSensors; ++s)
                lake += "\t3 " + std::to_string(instrument) + " -1 -1 " + std::to_string(instrument) + " " +
                        std::to_string(s) + " 0 0 0 1 0\n";
        lake += "}\n";
        std::filesystem::path const file =
            std::filesystem::temp_directory_path() / ("archivator-bench-" + std::to_string(::getpid()) + ".lake");
        std::ofstream(file, std::ios::binary) << lake;
        ready = CParameterLake::Lake().read(CString(file.c_str())) && instance.ReadTablesFromCandidateLake();
        std::filesystem::remove(file);
    }
};

void BM_ArchiveSensorFiguresAtAStepEnd(benchmark::State& state) {
    static SensorType type;
    if (!type.ready) {
        state.SkipWithError("the sensor type could not be read");
        return;
    }
    CQEvValueStore values;
    CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &values);
    CCommandDispatcher dispatcher;
    CModule root;
    root.ConnectCommandDispatcher(&dispatcher);
    root.Create(L"Root", nullptr);
    auto* archiver = new CParamDbArchivator;
    archiver->Create(L"Archiv", &root);
    root.AddModule(archiver);
    dispatcher.ProcessCommand(mcInsertCandidate, 1, nullptr, nullptr);
    for (auto _ : state) {
        values.PurgeStore();
        dispatcher.ProcessCommand(mcEndNormalMode, kStep, nullptr, nullptr);
    }
    auto const stored = values.SingleValueMap().size();
    if (stored != 2u * kSensors)
        state.SkipWithError("an archived figure is missing");
    state.counters["stored"] = static_cast<double>(stored);
    CEvStoreServer<CQEvValueStore>::Object().Release(-1);
}
BENCHMARK(BM_ArchiveSensorFiguresAtAStepEnd)->Unit(benchmark::kMillisecond);

}  // namespace
