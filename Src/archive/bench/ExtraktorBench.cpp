// Cataloguing an archive of 10 000 tests against a plain sequential read of the same file, and
// compacting it (every other test deleted) against a plain copy of the same bytes. Targets: the
// catalogue and the compaction each reach at least half the speed (bytes per second) of the
// plain operation, measured in the same run.
#include "archive/ArchiveWriteFile.h"
#include "archive/GtrExtraktor.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"

#include "platform/core/File.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kTests = 10000;
// Each test carries this many bytes of curve data behind its main data and information (a few
// end spectra; real tests carry far more, which only helps the catalogue).
constexpr uint32_t kPayload = 64 * 1024;
constexpr size_t kPlainBlock = 64 * 1024;

std::filesystem::path BenchFolder() { return cairnel_bench::BenchFolder("cairnel-extraktor-bench"); }

// The archive, written once: 10 000 tests, every other one marked deleted when `deleted` is set.
std::filesystem::path BenchArchive(bool deleted) {
    const std::filesystem::path path = BenchFolder() / (deleted ? "deleted.mzq" : "archive.mzq");
    if (std::filesystem::exists(path))
        return path;
    auto main = std::make_unique<CGtrChunkStore>();
    main->Create(L"MainChunkStore", nullptr);
    auto* info = new CGtrInfoStore;
    info->SetTopModule(main.get());
    info->SetParent(main.get());
    info->Create(L"InfoStore", main.get());
    main->AddModule(info);
    auto* curves = new CStoreModule("GtCS");
    curves->SetTopModule(main.get());
    curves->SetParent(main.get());
    curves->Create(L"MesskurvenStore", main.get());
    main->AddModule(curves);
    const std::vector<uint8_t> payload(kPayload, 0x5A);
    CArchiveWriteFile file;
    file.OpenForArchive(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
    for (int t = 0; t < kTests; ++t) {
        const std::wstring serial = L"SN-" + std::to_wstring(t);
        main->MessungDatenSetzen(1700000000 + t, (deleted && t % 2) ? L"@@@ GELOESCHT @@@ Getriebe" : L"Getriebe",
                                 L"Basis", L"Stand", serial.c_str());
        info->ZusatzInfoSetzen(L"Comment", L"Kommentar");
        main->WriteChunk(file, 0);
        info->WriteChunk(file, 0);
        info->CStoreModule::EndChunk(file);
        curves->WriteChunk(file, 0);
        file.Write(payload.data(), UINT(payload.size()));
        curves->CStoreModule::EndChunk(file);
        main->CStoreModule::EndChunk(file);
    }
    file.Close();
    return path;
}

void BM_PlainSequentialRead(benchmark::State& state) {
    const auto path = BenchArchive(false);
    std::vector<uint8_t> block(kPlainBlock);
    const uint64_t size = std::filesystem::file_size(path);
    uint64_t bytes = 0;
    bool whole = true;
    for (auto _ : state) {
        CFile file(CString(path.c_str()), CFile::modeRead);
        bytes = 0;
        while (const UINT got = file.Read(block.data(), UINT(block.size())))
            bytes += got;
        whole = whole && bytes == size;
    }
    if (!whole || size == 0)
        state.SkipWithError("the reading did not read the whole archive");
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Catalogue(benchmark::State& state) {
    const auto path = BenchArchive(false);
    CGtrExtraktor reader;
    reader.Initialisieren(true);
    int count = 0;
    for (auto _ : state) {
        reader.ArchivOeffnen(CString(path.c_str()), nullptr);
        count = reader.ArchivBesichtigen();
        reader.ArchivSchliessen();
    }
    if (count != kTests)
        state.SkipWithError("not every test listed");
    state.SetBytesProcessed(int64_t(std::filesystem::file_size(path)) * state.iterations());
    state.counters["tests"] = double(count);
}
BENCHMARK(BM_Catalogue)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both work on a fresh copy; the bytes counted are the archive's.
std::vector<char> Bytes(std::filesystem::path const& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_PlainCopy(benchmark::State& state) {
    const auto source = BenchArchive(true);
    const auto target = BenchFolder() / "copy.mzq";
    std::vector<uint8_t> block(kPlainBlock);
    for (auto _ : state) {
        CFile in(CString(source.c_str()), CFile::modeRead);
        CFile out(CString(target.c_str()), CFile::modeCreate | CFile::modeWrite);
        while (const UINT got = in.Read(block.data(), UINT(block.size())))
            out.Write(block.data(), got);
    }
    // The copy's bytes are the archive's.
    if (std::filesystem::file_size(source) == 0 || Bytes(target) != Bytes(source))
        state.SkipWithError("the copy is not the archive");
    state.SetBytesProcessed(int64_t(std::filesystem::file_size(source)) * state.iterations());
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Compaction(benchmark::State& state) {
    const auto source = BenchArchive(true);
    const auto target = BenchFolder() / "compacted.mzq";
    CGtrExtraktor editor;
    editor.Initialisieren(true);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        editor.ArchivSetzen(CString(target.c_str()));
        editor.ChunksAufraeumen();
    }
    if (std::filesystem::file_size(target) >= std::filesystem::file_size(source))
        state.SkipWithError("nothing removed");
    state.SetBytesProcessed(int64_t(std::filesystem::file_size(source)) * state.iterations());
}
BENCHMARK(BM_Compaction)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
