// Gluing archives into one target against a plain copy of the same files. Target: gluing reaches
// at least half the speed (bytes per second) of the plain copy, measured in the same run. The
// amount of archive data is SONVARA_GLUE_BENCH_MB megabytes (default 64; 1024 for the full
// figure), in archives of 16 MB.
#include "archive/GtrExtraktor.h"
#include "archive/GtrFiler.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"

#include "platform/core/File.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPayload = 64 * 1024;
// 256 tests of 64 kB make 16 MB of payload per archive. BenchArchives divides the wanted megabytes
// by that 16, so change these constants and the divisor together.
constexpr int kTestsPerArchive = 256;
constexpr size_t kPlainBlock = 64 * 1024;

int Megabytes() {
    char const* text = std::getenv("SONVARA_GLUE_BENCH_MB");
    // atoi gives 0 for text that does not start with a number, so an unset, unreadable, zero or
    // negative setting ends in the default of 64.
    const int value = text ? std::atoi(text) : 0;
    return value > 0 ? value : 64;
}

fs::path BenchFolder() {
    static const fs::path folder = [] {
        const fs::path path = cairnel_bench::BenchFolder("cairnel-glue-bench");
        fs::create_directories(path / "in");
        return path;
    }();
    return folder;
}

// The archives, written once: 256 tests of about 64 kB each per archive.
std::vector<fs::path> const& BenchArchives() {
    // A static local, so the archives are written on the first call and both benchmarks then work
    // on the same files.
    static const std::vector<fs::path> paths = [] {
        std::vector<fs::path> written;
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
        // Integer division rounds down: 64 gives 4 archives and 100 gives 6. Below 16 it would
        // give 0, which max raises to 1 so that there is always an input.
        const int archives = std::max(1, Megabytes() / 16);
        for (int a = 0; a < archives; ++a) {
            const fs::path path = BenchFolder() / "in" / ("a" + std::to_string(a) + ".mzq");
            CFile file(CString(path.c_str()), CFile::modeCreate | CFile::modeWrite);
            for (int t = 0; t < kTestsPerArchive; ++t) {
                main->MessungDatenSetzen(1700000000 + t, L"Getriebe", L"Basis", L"Stand",
                                         (L"SN-" + std::to_wstring(t)).c_str());
                // Passing 0 leaves the subchunks out, so they are written by hand here. Each child
                // has to be closed before the main chunk, and the payload must go between the
                // start and end of the curve chunk to be counted as its content.
                main->WriteChunk(file, 0);
                info->WriteChunk(file, 0);
                // The qualified name calls the base version directly, past any override.
                info->CStoreModule::EndChunk(file);
                curves->WriteChunk(file, 0);
                file.Write(payload.data(), UINT(payload.size()));
                curves->CStoreModule::EndChunk(file);
                main->CStoreModule::EndChunk(file);
            }
            written.push_back(path);
        }
        return written;
    }();
    return paths;
}

int64_t TotalBytes() {
    int64_t total = 0;
    for (fs::path const& path : BenchArchives())
        total += int64_t(fs::file_size(path));
    return total;
}

void BM_PlainCopy(benchmark::State& state) {
    const fs::path folder = BenchFolder() / "copies";
    fs::create_directories(folder);
    std::vector<uint8_t> block(kPlainBlock);
    for (auto _ : state) {
        for (fs::path const& source : BenchArchives()) {
            CFile in(CString(source.c_str()), CFile::modeRead);
            CFile out(CString((folder / source.filename()).c_str()), CFile::modeCreate | CFile::modeWrite);
            // A read of 0 bytes ends the loop. Only the bytes got are written, as the last block
            // is usually shorter than the buffer.
            while (const UINT got = in.Read(block.data(), UINT(block.size())))
                out.Write(block.data(), got);
        }
    }
    // One iteration handles the whole set of archives, hence the total times the iterations.
    state.SetBytesProcessed(TotalBytes() * state.iterations());
    fs::remove_all(folder);
}
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Glue(benchmark::State& state) {
    const fs::path folder = BenchFolder() / "glued";
    fs::create_directories(folder);
    CGtrFiler filer;
    filer.m_targetDir = CString(folder.c_str()) + L"/";
    filer.m_options[CGtrFiler::OptActive] = 1;
    filer.m_options[CGtrFiler::OptSorting] = 5;
    // The sources must survive, since later iterations and TotalBytes read the same files again.
    filer.m_options[CGtrFiler::OptKeepOriginals] = 1;
    // The check after the loop looks at a single file, so the target must not be split by size.
    filer.m_maxSizeKb = CGtrFiler::kMaxSizeLimit;
    bool ok = true;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration has to start from an empty folder, or the target would hold more than one
        // set of archives; the clearing is kept out of the measured time.
        fs::remove_all(folder);
        fs::create_directories(folder);
        state.ResumeTiming();
        for (fs::path const& source : BenchArchives())
            ok = filer.Datenverarbeitung(1, CString(source.c_str()).GetString()) == 1 && ok;
    }
    // Gluing is expected to add no bytes, so the target is exactly as long as its sources
    // together. When ok is already false, the size is not queried, which would throw if the file
    // did not exist.
    if (!ok || int64_t(fs::file_size(folder / "M_.mzq")) != TotalBytes())
        state.SkipWithError("not every archive glued");
    state.SetBytesProcessed(TotalBytes() * state.iterations());
    fs::remove_all(folder);
}
BENCHMARK(BM_Glue)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
