// The archive step of a test run: from the removal command to the closed archive file, for a
// test of 100 end spectra of 131 072 lines with their limit curves (100 MB of curves), against a
// plain sequential write of as many bytes to the same folder. Target: at most twice the time of
// the plain write.
#include "archive/StorageModule.h"

#include "evaluation/QEvStoreServer.h"
#include "evaluation/QEvValueStore.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"
#include "module-framework/Module.h"
#include "module-framework/TestRunState.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Dunmere/Lake.h"
#include "Dunmere/QtParamInstance.h"

#include "platform/core/File.h"

#include "BenchFolder.h"
#include "PlainWrite.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kChannels = 10;
constexpr int kLocations = 10;
constexpr unsigned kLines = 131072;

std::filesystem::path BenchFolder() { return cairnel_bench::BenchFolder("cairnel-storage-bench"); }

// Seas, a database of 10 channels and 10 locations whose spectra are ordered, a value store
// with 100 spectra and their limits, and the storage module in a tree.
struct StorageRig {
    CSeaBase seas;
    CQtParamInstance database;
    CQEvValueStore values;
    CCommandDispatcher dispatcher;
    std::unique_ptr<CModule> root;
    CStorageModule* storage = nullptr;

    StorageRig() {
        seas.InitMemoryOnly();
        std::string lake = "\xEF\xBB\xBF<DbDesign.CacheVersion>: 215\n<DbDesign.CacheMinorVersion>: 1\n"
                           "<TMode>: {\n\t3 Drive\n}\n<TInstrument>: {\n\t2100 Spectrum\n}\n"
                           "<TInstrumentParam>: {\n\t150 2100 RMS 2 0 0\n}\n<TChannel>: {\n";
        for (int c = 1; c <= kChannels; ++c)
            lake += "\t" + std::to_string(c) + " Ch" + std::to_string(c) + "\n";
        lake += "}\n<TLocation>: {\n";
        for (int l = 1; l <= kLocations; ++l)
            lake += "\t" + std::to_string(l) + " Loc" + std::to_string(l) + "\n";
        lake += "}\n<TIpParamAndStore>: {\n";
        for (int c = 1; c <= kChannels; ++c)
            for (int l = 1; l <= kLocations; ++l)
                lake += "\t3 2100 " + std::to_string(c) + " " + std::to_string(l) + " 150 -1 0 0 0 1 0\n";
        lake += "}\n";
        const auto path = BenchFolder() / "bench.lake";
        std::ofstream(path, std::ios::binary) << lake;
        CParameterLake::Lake().clear();
        CParameterLake::Lake().read(CString(path.c_str()));
        database.ReadTablesFromCandidateLake();
        CEvStoreServer<CQEvValueStore>::Object().RegisterDefault(nullptr, &values);
        McSetSpeicherstrategie(1);
        std::vector<float> lines(kLines);
        for (int c = 1; c <= kChannels; ++c)
            for (int l = 1; l <= kLocations; ++l) {
                for (unsigned i = 0; i < kLines; ++i)
                    lines[i] = float((i * 7 + unsigned(c * l)) % 97);
                QEvSigCurve curve;
                curve.ImportData(lines.data(), kLines, 0.5f, CMeasuringUnit(CMeasuringUnit::muHertz),
                                 CMeasuringUnit(CMeasuringUnit::muPascal));
                QEvSigLimitCurve& stored =
                    values.FinalCurveStore().InsertValue(QClavis(3, 2100, c, l, 150, -1), curve, 1);
                float* limit = stored.LimitData();
                for (unsigned i = 0; i < kLines; ++i)
                    limit[i] = 100.0f;
                stored.LimitState(QVInstrumentParam::evalUpper);
            }
        CSeaBase::ApplicationSea()->LookupSetString(L"Storage-Directory", CString(BenchFolder().c_str()));
        // Uncompressed: the file holds the 100 MB of curves.
        CSeaBase::ApplicationSea()->LookupSetInt(L"Storage-VectorCompression", 0);
        root = std::make_unique<CModule>();
        root->ConnectCommandDispatcher(&dispatcher);
        root->Create(L"Root", nullptr);
        storage = new CStorageModule;
        storage->SetUserIfName(L"Storage");
        storage->Create(L"Storage", root.get());
        root->AddModule(storage);
        dispatcher.ProcessCommand(mcSetSpecialMode, 1, nullptr, mcCreate);
        root->PostCreate();
        dispatcher.ProcessCommand(mcSetSpecialMode, 2, nullptr, mcPostCreate);
        McSetSerial(L"bench");
    }
    ~StorageRig() {
        root.reset();
        CEvStoreServer<CQEvValueStore>::Object().Release(-1);
        database.PurgeTables();
        CParameterLake::Lake().clear();
        seas.Cleanup();
    }
};

void BM_RemoveToClosedArchive(benchmark::State& state) {
    StorageRig rig;
    const auto archive = BenchFolder() / "Archive bench.mzq";
    uint64_t bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(archive);
        // The module archives only a test it saw inserted.
        rig.dispatcher.ProcessCommand(mcInsertCandidate, 0, nullptr, L"bench");
        state.ResumeTiming();
        rig.dispatcher.ProcessCommand(mcRemoveCandidate, 0, nullptr, nullptr);
        state.PauseTiming();
        bytes = std::filesystem::exists(archive) ? std::filesystem::file_size(archive) : 0;
        state.ResumeTiming();
        // 100 spectra with their limits: at least their floats are in the file.
        if (bytes < uint64_t(kChannels) * kLocations * kLines * 2 * sizeof(float)) {
            state.SkipWithError("the storage module wrote no whole archive");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_RemoveToClosedArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainSequentialWrite(benchmark::State& state) {
    cairnel_bench::PlainSequentialWrite(state, BenchFolder() / "Archive bench.mzq", BenchFolder() / "plain.bin");
}
BENCHMARK(BM_PlainSequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
