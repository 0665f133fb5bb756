// Writing one archived test of 500 end spectra of 8 192 lines with their limit curves, against a
// plain sequential write of as many bytes to the same folder. Target: the archive write reaches at
// least half the speed (bytes per second) of the plain write; in one run, taking turns with the
// plain write, at least 0.7 of its speed ("of_plain"). The archive last written is read back and
// its curves compared with those written.
#include "archive/ArchiveWriteFile.h"
#include "archive/CurveStore.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/File.h"

#include "BenchFolder.h"
#include "PlainWrite.h"

#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSpectra = 500;
constexpr unsigned kLines = 8192;

std::filesystem::path BenchFolder() { return cairnel_bench::BenchFolder("cairnel-bench"); }

// The main chunk with its spectra store; empty for reading.
struct BenchTree {
    std::unique_ptr<CGtrChunkStore> main = std::make_unique<CGtrChunkStore>();
    CGtrCurveStore* spectra = new CGtrCurveStore;

    explicit BenchTree(bool filled = true) {
        main->Create(L"MainChunkStore", nullptr);
        spectra->SetTopModule(main.get());
        spectra->SetParent(main.get());
        spectra->Create(L"MesskurvenStore", main.get());
        main->AddModule(spectra);
        if (!filled)
            return;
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

// The largest difference of a read curve from the written one, in steps of its byte codes
// (a code lies at most half a step from its value); negative when the lengths differ.
double CodeSteps(CSigCurveExt const& written, CSigCurveExt const& read) {
    unsigned const n = written.DLen();
    if (read.DLen() != n)
        return -1.0;
    float const* w = written.FData();
    float const* r = read.FData();
    float const lo = *std::min_element(w, w + n);
    float const hi = *std::max_element(w, w + n);
    double const step = hi > lo ? (double(hi) - lo) / 255.0 : 1.0;
    double worst = 0.0;
    for (unsigned i = 0; i < n; ++i)
        worst = std::max(worst, std::fabs(double(r[i]) - w[i]) / step);
    return worst;
}

// The archive at `path` read back into a tree of its own and compared with what `tree` wrote:
// the test's serial number, every spectrum and limit curve under its labels, each value within
// half a code step. Empty when it matches, else what differs.
std::string ReadBackDiffers(BenchTree const& tree, CString const& path) {
    BenchTree read(false);
    CFile file(path, CFile::modeRead);
    if (read.main->ReadChunk(file) != 1)
        return "the archive cannot be read back";
    if (read.main->SerienNr() != CString(L"SN-1"))
        return "the archive's serial number differs";
    if (read.spectra->KurvenAnzahl() != tree.spectra->KurvenAnzahl())
        return "the archive holds " + std::to_string(read.spectra->KurvenAnzahl()) + " spectra";
    POSITION from = tree.spectra->StartKurven();
    POSITION back = read.spectra->StartKurven();
    while (from && back) {
        CCurveStore const* w = tree.spectra->NaechsteKurve(from);
        CCurveStore const* r = read.spectra->NaechsteKurve(back);
        if (CString(w->Bezeichnung()) != CString(r->Bezeichnung()) || r->LoadedMask() != 3u)
            return "a spectrum's labels or contents differ";
        for (auto [written, got] : {std::pair{w->Kurve(), r->Kurve()}, std::pair{w->Grenze(), r->Grenze()}}) {
            double const steps = CodeSteps(*written, *got);
            if (steps < 0.0 || steps > 0.5 + 1e-3)
                return "a curve read back lies " + std::to_string(steps) + " code steps from the written one";
        }
    }
    return {};
}

// One archive written to `path`; its length in bytes.
uint64_t WriteArchive(BenchTree& tree, CString const& path) {
    CArchiveWriteFile file;
    file.OpenForArchive(path, CFile::modeCreate | CFile::modeWrite);
    tree.main->WriteChunk(file, 1);
    tree.main->CStoreModule::EndChunk(file);
    uint64_t const bytes = file.GetLength();
    file.Close();
    return bytes;
}

// Each spectrum and its limit curve take at least a byte a line.
constexpr uint64_t kLeastBytes = uint64_t{2} * kSpectra * kLines;

void BM_WriteArchiveTest(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_WriteArchiveTest");
    BenchTree tree;
    const CString path((BenchFolder() / "archive.mzq").c_str());
    uint64_t bytes = 0, least = UINT64_MAX;
    for (auto _ : state) {
        bytes = WriteArchive(tree, path);
        least = std::min(least, bytes);
    }
    // Refused only once the loop has run its count (see BM_WriteAgainstPlain).
    if (least < kLeastBytes)
        refusals.Refuse(state, "the archive holds less than its curves");
    else if (std::string const differs = ReadBackDiffers(tree, path); !differs.empty())
        refusals.Refuse(state, differs);
    else
        refusals.EarlierAfterRounds(state);
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteArchiveTest)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(platform::testing::OneFigure);

void BM_PlainSequentialWrite(benchmark::State& state) {
    cairnel_bench::PlainSequentialWrite(state, BenchFolder() / "archive.mzq", BenchFolder() / "plain.bin");
}
BENCHMARK(BM_PlainSequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The archive write and the plain write of as many bytes in turns; "of_plain" is the median over
// the rounds of the plain write's time over the archive's (the archive's share of the plain
// write's speed). A refusal comes after the loop has run its count: Google Benchmark's statistics
// over repetitions stop the program on a repetition of another count.
void BM_WriteAgainstPlain(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_WriteAgainstPlain");
    if (refusals.Earlier(state))
        return;
    BenchTree tree;
    const CString path((BenchFolder() / "turns.mzq").c_str());
    platform::testing::PairedRounds rounds;
    uint64_t least = UINT64_MAX;
    bool plainWhole = true;
    for (auto _ : state) {
        uint64_t bytes = 0;
        double const archive = platform::testing::TimedSeconds([&] { bytes = WriteArchive(tree, path); });
        least = std::min(least, bytes);
        rounds.Add(archive, cairnel_bench::PlainWriteOnce(bytes, BenchFolder() / "turns.bin"));
        plainWhole = plainWhole && std::filesystem::file_size(BenchFolder() / "turns.bin") == bytes;
    }
    if (least < kLeastBytes) {
        refusals.Refuse(state, "the archive holds less than its curves");
        return;
    }
    if (std::string const differs = ReadBackDiffers(tree, path); !differs.empty()) {
        refusals.Refuse(state, differs);
        return;
    }
    if (!plainWhole) {
        refusals.Refuse(state, "the plain write did not write as many bytes as the archive");
        return;
    }
    state.counters["archive_ms"] = rounds.MedianSubject() * 1e3;
    state.counters["plain_ms"] = rounds.MedianReference() * 1e3;
    state.counters["plain_spread"] = rounds.ReferenceSpread();
    if (refusals.RefuseUnsteady(state, "the plain write's rounds", rounds.ReferenceSpread(),
                                cairnel_bench::kMostSpread))
        return;
    if (refusals.EarlierAfterRounds(state))
        return;
    state.counters["of_plain"] = 1.0 / rounds.Ratio();
    state.counters["goal"] = 0.7;
}
BENCHMARK(BM_WriteAgainstPlain)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->UseRealTime()
    ->Apply(platform::testing::OneFigure);

}  // namespace

BENCHMARK_MAIN();
