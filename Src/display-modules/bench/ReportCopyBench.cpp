// The report generator's copy of an announced archive against `cp` of the same file, in the same
// run. Target: the post-processing step (copy and report commands to a presentation that does
// nothing) takes at most 1.5 times the time of `cp`. The archive is SONVARA_REPORT_BENCH_MB
// megabytes (default 200). Every copy is compared with its source.

#include "display-modules/report/JorvelReportGenerator.h"
#include "display-modules/report/ReportPresentation.h"

#include "module-framework/CommandDispatcher.h"
#include "module-framework/CommandNames.h"

#include "Bellcove/SeaBase.h"

#include "BenchFolder.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Stands in for the report window: it counts the commands and does nothing else, so the measured
// time is that of the generator. The counter is a reference to the caller's variable, because the
// generator's presentation is gone by the time the count is checked.
class QuietPresentation : public panoret::ReportPresentation {
public:
    explicit QuietPresentation(int& commands) : m_commands(commands) {}
    // The comma expression counts the command and then returns 0.
    long Command(unsigned long, void const*, wchar_t const*) override { return ++m_commands, 0; }
    void ShowDialog() override {}
    void CloseWindows() override {}
    void BroadcastFileSave() override {}

private:
    int& m_commands;
};

size_t Megabytes() {
    char const* text = std::getenv("SONVARA_REPORT_BENCH_MB");
    int const value = text ? std::atoi(text) : 0;
    // An unset, non-numeric, zero or negative value gives the default of 200.
    return value > 0 ? size_t(value) : 200;
}

fs::path const& Folder() { return cairnel_bench::BenchFolder("panoret-report-bench"); }

// Written on the first call and reused afterwards. The fixed seed gives the same bytes in each
// run, and the stream is closed when the lambda returns, so callers see a complete file.
fs::path const& Archive() {
    static fs::path const path = [] {
        fs::path const archive = Folder() / "Archive 4711.mzq";
        std::ofstream out(archive, std::ios::binary);
        std::mt19937_64 random(4711);
        // 2^17 words of 8 bytes are 1 MiB, so each pass of the loop writes one megabyte.
        std::vector<uint64_t> block(1 << 17);
        for (size_t mb = 0; mb < Megabytes(); ++mb) {
            for (auto& word : block)
                word = random();
            out.write(reinterpret_cast<char const*>(block.data()), std::streamsize(block.size() * sizeof(uint64_t)));
        }
        return archive;
    }();
    return path;
}

// Compares block by block. Files of different length differ in the count of some read; equal files
// reach their end in the same round, for 2 MiB in a third round that reads nothing. A file that
// can't be opened has no end-of-file state, so the result is false.
bool SameBytes(fs::path const& a, fs::path const& b) {
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    std::vector<char> p(1 << 20), q(1 << 20);
    while (x && y) {
        x.read(p.data(), std::streamsize(p.size()));
        y.read(q.data(), std::streamsize(q.size()));
        if (x.gcount() != y.gcount() || !std::equal(p.begin(), p.begin() + x.gcount(), q.begin()))
            return false;
    }
    return x.eof() && y.eof();
}

double Seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_CopyAgainstCp(benchmark::State& state) {
    CSeaBase seas;
    seas.InitMemoryOnly();
    fs::path const project = Folder() / "Report.sea";
    // The temporary stream is closed at the end of this statement, so the project is on disk
    // before it is loaded.
    std::ofstream(project) << "Projekt: 1\r\n";
    int commands = 0;
    // The maker keeps a reference to the local counter and therefore has to be taken back before
    // this function returns.
    panoret::SetReportPresentationMaker(
        [&commands](CResourceSea&, CString const&) { return std::make_unique<QuietPresentation>(commands); });
    CCommandDispatcher dispatcher;
    auto generator = std::make_unique<CJorvelReportGenerator>();
    generator->ConnectCommandDispatcher(&dispatcher);
    generator->SetUserIfName(L"Reports");
    generator->Create(L"Reports", nullptr);
    generator->Settings().active = 1;
    generator->Settings().reportDuringRemove = 1;
    generator->LoadReportProject(CString(project.c_str()));
    CString const archive(Archive().c_str());
    fs::path const copy = fs::path(Archive()).replace_extension(".mz$");
    fs::path const cpTarget = Folder() / "cp.mz$";
    // The quotes are needed because the archive's name contains a space.
    std::string const cp = "cp '" + Archive().string() + "' '" + cpTarget.string() + "'";
    double generatorSeconds = 0.0;
    double cpSeconds = 0.0;
    bool ok = true;
    for (auto _ : state) {
        // Both write a fresh file each time, in alternating order.
        fs::remove(copy);
        fs::remove(cpTarget);
        bool const cpFirst = state.iterations() % 2 == 0;
        for (int turn = 0; turn < 2; ++turn) {
            auto const start = std::chrono::steady_clock::now();
            if ((turn == 0) == cpFirst) {
                // After a first failure, cp is no longer started and the run ends with an error.
                ok = ok && std::system(cp.c_str()) == 0;
                // This time includes starting the shell and the cp process.
                cpSeconds += Seconds(start);
            } else {
                dispatcher.ProcessCommand(mcArchivePostProcessing::CommandText(1), 1, nullptr, archive);
                generatorSeconds += Seconds(start);
            }
        }
        // Comparing the files is kept out of the time the library reports; the two sums above are
        // closed already.
        state.PauseTiming();
        ok = ok && SameBytes(Archive(), copy) && SameBytes(Archive(), cpTarget);
        state.ResumeTiming();
    }
    generator->UnloadReportProject();
    // The generator goes before the dispatcher it is connected to and before the seas are cleaned
    // up.
    generator.reset();
    panoret::SetReportPresentationMaker(nullptr);
    seas.Cleanup();
    // Four commands are expected for each archive, so 24 after the six iterations; any other count
    // means that reports were left out or made twice.
    if (!ok || commands != 4 * int(state.iterations())) {
        state.SkipWithError("a copy differs from its archive or the report was not made");
        return;
    }
    double const ratio = generatorSeconds / cpSeconds;
    state.counters["generator_s"] = generatorSeconds / double(state.iterations());
    state.counters["cp_s"] = cpSeconds / double(state.iterations());
    state.counters["ratio"] = ratio;
    state.SetBytesProcessed(int64_t(fs::file_size(Archive())) * state.iterations());
    if (ratio > 1.5) {
        // Static, so that the text outlives this call.
        static std::string message;
        message = "the copy took " + std::to_string(ratio) + " times the time of cp (" +
                  std::to_string(generatorSeconds / double(state.iterations())) + " s against " +
                  std::to_string(cpSeconds / double(state.iterations())) + " s)";
        state.SkipWithError(message.c_str());
    }
}
// A fixed count of six keeps the run short with large archives. Real time is used because cp works
// in a child process, whose processor time is not counted for this one.
BENCHMARK(BM_CopyAgainstCp)->Unit(benchmark::kMillisecond)->Iterations(6)->UseRealTime();

}  // namespace
