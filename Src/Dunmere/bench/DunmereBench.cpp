// Reading a candidate lake: the lake file of a type with all 56 tables (10 000 rows in the
// largest), read into the process lake and then into the parameter store, against a plain read
// of the same file line by line into strings. Both report bytes per second; the second also the
// ratio of its time per byte to the plain read's (run both in one go).

#include "Dunmere/QtParamServer.h"
#include "platform/testing/BuildPaths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::filesystem::path& LargeLake() {
    static const std::filesystem::path path = [] {
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dunmere-bench";
        std::filesystem::create_directories(folder);
        const std::string command = "python3 '" + platform::testing::TreePath(DUNMERE_TESTDATA "/make_lakes.py") +
                                    "' '" + folder.string() + "' --large";
        if (std::system(command.c_str()) != 0)
            std::abort();
        return folder / "large.lake";
    }();
    return path;
}

void PlainLineRead(benchmark::State& state) {
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(LargeLake()));
    for (auto _ : state) {
        std::ifstream in(LargeLake());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(std::move(line));
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(state.iterations() * bytes);
}

void LakeAndTablesRead(benchmark::State& state) {
    const auto bytes = static_cast<int64_t>(std::filesystem::file_size(LargeLake()));
    const CString file(LargeLake().wstring().c_str());
    CQtParamDistillery store;
    for (auto _ : state) {
        if (!CParameterLake::Lake().read(file))
            state.SkipWithError("lake not read");
        store.PurgeTables();
        if (!store.ReadTablesFromCandidateLake())
            state.SkipWithError("tables not read");
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["rows"] = static_cast<double>(store.m_limSValue.size() + store.m_mode.size());
}

// The two steps on their own.
void LakeReadOnly(benchmark::State& state) {
    const CString file(LargeLake().wstring().c_str());
    CLake lake;
    for (auto _ : state)
        benchmark::DoNotOptimize(lake.read(file));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(LargeLake())));
}

void TablesReadOnly(benchmark::State& state) {
    CParameterLake::Lake().read(CString(LargeLake().wstring().c_str()));
    CQtParamDistillery store;
    for (auto _ : state) {
        store.PurgeTables();
        benchmark::DoNotOptimize(store.ReadTablesFromCandidateLake());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(LargeLake())));
}

// Times both reads alternately in one benchmark, so that the ratio comes from one run.
void RatioToPlainRead(benchmark::State& state) {
    const CString file(LargeLake().wstring().c_str());
    CQtParamDistillery store;
    double plain = 0.0, lake = 0.0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        {
            std::ifstream in(LargeLake());
            std::vector<std::string> lines;
            for (std::string line; std::getline(in, line);)
                lines.push_back(std::move(line));
            benchmark::DoNotOptimize(lines.data());
        }
        auto t1 = std::chrono::steady_clock::now();
        CParameterLake::Lake().read(file);
        store.PurgeTables();
        store.ReadTablesFromCandidateLake();
        auto t2 = std::chrono::steady_clock::now();
        plain += std::chrono::duration<double>(t1 - t0).count();
        lake += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["ratio"] = lake / plain;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(LargeLake())) / 1e6;
}

}  // namespace

BENCHMARK(PlainLineRead)->Unit(benchmark::kMillisecond);
BENCHMARK(LakeAndTablesRead)->Unit(benchmark::kMillisecond);
BENCHMARK(LakeReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(TablesReadOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(RatioToPlainRead)->Unit(benchmark::kMillisecond);
