// Indexing a folder of 1 000 archives (one test each: 20 end spectra of 4 096 lines with limits
// and an information chunk) into a measurement collection, against reading the same files
// sequentially. Target: the index reaches at least half the speed (bytes per second) of the
// plain reading; in one run, taking turns with the reading, 0.6 of its speed ("of_reading").
#include "archive/ArchivInhaltsManager.h"
#include "archive/ArchiveWriteFile.h"
#include "archive/CurveStore.h"
#include "archive/GtrInfoStore.h"
#include "archive/MainChunkStore.h"
#include "archive/MessungReferenz.h"

#include "Sibrant/SigCurveExt.h"

#include "platform/core/File.h"

#include "BenchFolder.h"
#include "PlainWrite.h"

#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kArchives = 1000;
constexpr int kSpectra = 20;
constexpr unsigned kLines = 4096;

std::filesystem::path BenchFolder() { return cairnel_bench::BenchFolder("cairnel-index-bench"); }

// The folder of archives, written once.
std::vector<std::filesystem::path> const& Archives() {
    static const std::vector<std::filesystem::path> paths = [] {
        auto main = std::make_unique<CGtrChunkStore>();
        main->Create(L"MainChunkStore", nullptr);
        auto* info = new CGtrInfoStore;
        auto* spectra = new CGtrCurveStore;
        for (CStoreModule* sub : std::initializer_list<CStoreModule*>{info, spectra}) {
            sub->SetTopModule(main.get());
            sub->SetParent(main.get());
            main->AddModule(sub);
        }
        info->Create(L"InfoStore", main.get());
        spectra->Create(L"MesskurvenStore", main.get());
        CSigCurveExt spectrum(kLines), limit(kLines);
        for (unsigned i = 0; i < kLines; ++i) {
            spectrum.FData()[i] = float(i % 97);
            limit.FData()[i] = 100.0f;
        }
        spectrum.SetVIMinMax(0, int(kLines) - 1);
        limit.SetVIMinMax(0, int(kLines) - 1);
        for (int s = 0; s < kSpectra; ++s) {
            const std::wstring location = L"Loc" + std::to_wstring(s);
            spectra->LiefereMccZu(L"Drive", L"Mic", location.c_str(), L"Spectrum", L"Max", L"")
                ->FillDataContent(&spectrum, &limit);
        }
        std::vector<std::filesystem::path> out;
        for (int a = 0; a < kArchives; ++a) {
            const std::wstring serial = L"SN-" + std::to_wstring(a);
            main->MessungDatenSetzen(1700000000 + a, L"Getriebe", L"Basis", L"Stand", serial.c_str());
            info->ZusatzInfoSetzen(L"Comment", L"Kommentar");
            out.push_back(BenchFolder() / ("archive-" + std::to_string(a) + ".mzq"));
            CArchiveWriteFile file;
            file.OpenForArchive(CString(out.back().c_str()), CFile::modeCreate | CFile::modeWrite);
            main->WriteChunk(file, 1);
            main->CStoreModule::EndChunk(file);
            file.Close();
        }
        return out;
    }();
    return paths;
}

uint64_t FolderBytes() {
    uint64_t bytes = 0;
    for (auto const& path : Archives())
        bytes += std::filesystem::file_size(path);
    return bytes;
}

// What is wrong with the collection of the folder's index (empty when nothing): every archive's
// measurement with the serial number, time and type it was written with, and a data reference
// for each of its spectra and one for its information chunk.
std::string IndexDiffers(CMessungReferenzSammlung& collection) {
    if (collection.Anzahl() != unsigned(kArchives))
        return "the index holds " + std::to_string(collection.Anzahl()) + " of " + std::to_string(kArchives) +
               " measurements";
    std::vector<bool> seen(kArchives, false);
    for (unsigned i = 0; i < collection.Anzahl(); ++i) {
        CMessungReferenz const* m = collection.Messung(i);
        int64_t const a = m->Zeitpunkt() - 1700000000;
        if (a < 0 || a >= kArchives || seen[size_t(a)] ||
            m->Seriennummer() != CString(L"SN-") + CString(std::to_wstring(a).c_str()) ||
            m->TypName() != CString(L"Getriebe"))
            return "measurement " + std::to_string(i) + " differs from the archive it came from";
        seen[size_t(a)] = true;
    }
    uint64_t references = 0;
    CDatenReferenzBoxContainer const& boxes = collection.DRefBoxenContainer();
    for (unsigned b = 0; b < boxes.Anzahl(); ++b)
        references += boxes.Box(b)->Anzahl();
    if (references != uint64_t(kArchives) * (kSpectra + 1))
        return "the index holds " + std::to_string(references) + " data references of " +
               std::to_string(kArchives * (kSpectra + 1));
    return {};
}

void BM_IndexArchives(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_IndexArchives");
    const uint64_t bytes = FolderBytes();
    CMessungReferenzSammlung collection;
    CArchivInhaltsManager manager(collection, false);
    for (auto _ : state) {
        collection.Neustart(false);
        for (auto const& path : Archives())
            manager.ArchivIndizieren(CString(path.c_str()));
        benchmark::DoNotOptimize(collection.Anzahl());
    }
    if (std::string const differs = IndexDiffers(collection); !differs.empty())
        refusals.Refuse(state, differs);
    else
        refusals.EarlierAfterRounds(state);
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
    state.counters["measurements"] = double(collection.Anzahl());
}
BENCHMARK(BM_IndexArchives)->Unit(benchmark::kMillisecond)->UseRealTime()->Apply(platform::testing::OneFigure);

// Every archive read once in blocks of 64 KiB; the bytes read.
uint64_t ReadArchives(std::vector<uint8_t>& block) {
    uint64_t read = 0;
    for (auto const& path : Archives()) {
        CFile file(CString(path.c_str()), CFile::modeRead);
        while (const UINT got = file.Read(block.data(), UINT(block.size())))
            read += got;
    }
    return read;
}

void BM_ReadArchivesSequentially(benchmark::State& state) {
    const uint64_t bytes = FolderBytes();
    std::vector<uint8_t> block(64 * 1024);
    bool allRead = true;
    for (auto _ : state)
        allRead = ReadArchives(block) == bytes && allRead;
    if (!allRead)
        state.SkipWithError("the reading did not read every byte");
    state.SetBytesProcessed(int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_ReadArchivesSequentially)->Unit(benchmark::kMillisecond)->UseRealTime();

// The index and the reading in turns; "of_reading" is the median over the rounds of the reading's
// time over the index's (the index's share of the reading's speed). Each round's index must hold
// every archive's measurement with its spectra and each reading every byte. A refusal comes after
// the loop has run its count: Google Benchmark's statistics over repetitions stop the program on a
// repetition of another count.
void BM_IndexAgainstReading(benchmark::State& state) {
    platform::testing::Refusals const refusals("BM_IndexAgainstReading");
    if (refusals.Earlier(state))
        return;
    const uint64_t bytes = FolderBytes();
    std::vector<uint8_t> block(64 * 1024);
    CMessungReferenzSammlung collection;
    CArchivInhaltsManager manager(collection, false);
    platform::testing::PairedRounds rounds;
    std::string differs;
    bool allRead = true;
    for (auto _ : state) {
        double const index = platform::testing::TimedSeconds([&] {
            collection.Neustart(false);
            for (auto const& path : Archives())
                manager.ArchivIndizieren(CString(path.c_str()));
        });
        if (differs.empty())
            differs = IndexDiffers(collection);
        uint64_t read = 0;
        rounds.Add(index, platform::testing::TimedSeconds([&] { read = ReadArchives(block); }));
        allRead = allRead && read == bytes;
    }
    if (!differs.empty()) {
        refusals.Refuse(state, differs);
        return;
    }
    if (!allRead) {
        refusals.Refuse(state, "the reading did not read every byte");
        return;
    }
    state.counters["index_ms"] = rounds.MedianSubject() * 1e3;
    state.counters["reading_ms"] = rounds.MedianReference() * 1e3;
    state.counters["reading_spread"] = rounds.ReferenceSpread();
    if (refusals.RefuseUnsteady(state, "the reading's rounds", rounds.ReferenceSpread(), cairnel_bench::kMostSpread))
        return;
    if (refusals.EarlierAfterRounds(state))
        return;
    state.counters["of_reading"] = 1.0 / rounds.Ratio();
    state.counters["goal"] = 0.6;
}
BENCHMARK(BM_IndexAgainstReading)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime()
    ->Apply(platform::testing::OneFigure);

}  // namespace

BENCHMARK_MAIN();
