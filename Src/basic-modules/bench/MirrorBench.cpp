// A mirror pass over 10 000 files of 10 KB into an empty destination (files and bytes at the
// destination counted), and a pass over the same folders with nothing to copy (nothing written).
#include "basic-modules/MirrorModule.h"

#include "platform/core/CString.h"
#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10000;
constexpr size_t kFileBytes = 10 * 1024;

struct Folders {
    platform::testing::TempFolder folder{"mirror-bench"};
    fs::path source = folder / "outbox";
    fs::path destination = folder / "inbox";

    Folders() {
        fs::create_directories(source);
        fs::create_directories(destination);
        std::string const content(kFileBytes, 'm');
        for (int i = 0; i < kFiles; ++i)
            std::ofstream(source / ("result-" + std::to_string(i) + ".gtr"), std::ios::binary) << content;
    }
};

Folders& TheFolders() {
    static Folders* const folders = new Folders;
    return *folders;
}

std::unique_ptr<CMirrorModule> Mirror(Folders const& folders, int newerOnly) {
    auto module = std::make_unique<CMirrorModule>();
    stemwood::MirrorSettings settings;
    settings.source = platform::FromUtf8(folders.source.string() + "/");
    settings.destination = platform::FromUtf8(folders.destination.string() + "/");
    settings.active = 1;
    settings.newerOnly = newerOnly;
    module->SetSettings(settings);
    return module;
}

void Count(benchmark::State& state, fs::path const& folder) {
    size_t files = 0;
    uintmax_t bytes = 0;
    for (auto const& entry : fs::directory_iterator(folder)) {
        ++files;
        bytes += entry.file_size();
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["bytes"] = static_cast<double>(bytes);
    if (files != kFiles || bytes != kFiles * kFileBytes)
        state.SkipWithError("the destination is not complete");
}

void CopyPassOverTenThousandFiles(benchmark::State& state) {
    Folders& folders = TheFolders();
    auto module = Mirror(folders, 0);
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(folders.destination);
        fs::create_directories(folders.destination);
        state.ResumeTiming();
        module->MirrorFiles();
    }
    Count(state, folders.destination);
}
BENCHMARK(CopyPassOverTenThousandFiles)->Unit(benchmark::kMillisecond)->Iterations(2);

void PassWithNothingToCopy(benchmark::State& state) {
    Folders& folders = TheFolders();
    auto module = Mirror(folders, 1);
    module->MirrorFiles();
    auto const written = fs::last_write_time(folders.destination);
    for (auto _ : state)
        module->MirrorFiles();
    Count(state, folders.destination);
    if (fs::last_write_time(folders.destination) != written)
        state.SkipWithError("the destination was written");
}
BENCHMARK(PassWithNothingToCopy)->Unit(benchmark::kMillisecond);

}  // namespace
