// Writing one archived test of 500 end spectra of 8 192 lines with their limit curves, against a
// plain sequential write of as many bytes to the same folder. Target: the archive write reaches at
// least half the speed (bytes per second) of the plain write.
#include "archive/ArchiveWriteFile.h"
#include "archive/CurveStore.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/File.h"

#include "BenchFolder.h"
#include "PlainWrite.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSpectra = 500;
constexpr unsigned kLines = 8192;

std::filesystem::path BenchFolder() { return cairnel_bench::BenchFolder("cairnel-bench"); }

struct BenchTree {
    std::unique_ptr<CGtrChunkStore> main = std::make_unique<CGtrChunkStore>();
    CGtrCurveStore* spectra = new CGtrCurveStore;

    BenchTree() {
        main->Create(L"MainChunkStore", nullptr);
        spectra->SetTopModule(main.get());
        spectra->SetParent(main.get());
        spectra->Create(L"MesskurvenStore", main.get());
        main->AddModule(spectra);
        main->MessungDatenSetzen(1700000000, L"Getriebe", L"Basis", L"Prüfstand", L"SN-1");
        CSigCurveExt spectrum(kLines);
        CSigCurveExt limit(kLines);
        for (int s = 0; s < kSpectra; ++s) {
            for (unsigned i = 0; i < kLines; ++i) {
                spectrum.FData()[i] = float((i * 7 + unsigned(s)) % 97);
                limit.FData()[i] = 100.0f;
            }
            spectrum.SetVIMinMax(0, int(kLines) - 1);
            limit.SetVIMinMax(0, int(kLines) - 1);
            const std::wstring channel = L"Ch" + std::to_wstring(s / 50);
            const std::wstring location = L"Loc" + std::to_wstring(s % 50);
            spectra->LiefereMccZu(L"Drive", channel.c_str(), location.c_str(), L"Spektrum", L"Max", L"")
                ->FillDataContent(&spectrum, &limit);
        }
    }
};

void BM_WriteArchiveTest(benchmark::State& state) {
    BenchTree tree;
    const CString path((BenchFolder() / "archive.mzq").c_str());
    uint64_t bytes = 0;
    for (auto _ : state) {
        CArchiveWriteFile file;
        file.OpenForArchive(path, CFile::modeCreate | CFile::modeWrite);
        tree.main->WriteChunk(file, 1);
        tree.main->CStoreModule::EndChunk(file);
        bytes = file.GetLength();
        file.Close();
        // Each spectrum and its limit curve take at least a byte a line.
        if (bytes < uint64_t{2} * kSpectra * kLines) {
            state.SkipWithError("the archive holds less than its curves");
            break;
        }
    }
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteArchiveTest)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainSequentialWrite(benchmark::State& state) {
    cairnel_bench::PlainSequentialWrite(state, BenchFolder() / "archive.mzq", BenchFolder() / "plain.bin");
}
BENCHMARK(BM_PlainSequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
