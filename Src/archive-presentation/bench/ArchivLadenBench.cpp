// Loading 20 archives of 1 000 measurements each into the presentation (duplicate search,
// measurements made, their main chunks read), against the reader's own walk and extraction of
// the same entries. Target: the loading takes at most 1.5 times the reader's work.
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"

#include "BenchArchive.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "platform/testing/Processes.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kArchive = 20;
constexpr int kMessungen = 1000;

// The archives are written once, on the first call, and shared by every round; being a
// function-local static, the object removes its folder when the program ends. The cost of writing
// them therefore stays outside the measured loop.
pellionbench::Archive const& Dateien() {
    static pellionbench::Archive const archive("pellion-bench", kArchive, kMessungen);
    return archive;
}

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The reader alone: open, walk the catalogue, extract every entry's main chunk.
int LeserArbeit(CGtrExtraktor& leser, std::vector<CString> const& pfade) {
    int gelesen = 0;
    for (CString const& pfad : pfade) {
        // An archive that does not open or shows no entries adds nothing to the count, so the
        // caller's comparison with 20 000 fails instead of timing less work unnoticed.
        if (!leser.ArchivOeffnen(pfad, nullptr) || leser.ArchivBesichtigen() <= 0)
            continue;
        // NaechsterEintrag moves p on itself, which is why the loop header has no step.
        for (POSITION p = leser.StartEintraege(); p != nullptr;) {
            CGtrChunkInfo const* eintrag = leser.NaechsterEintrag(p);
            if (eintrag && leser.MainChunkExtrahieren(eintrag->m_startInFile, nullptr))
                ++gelesen;
        }
        leser.ArchivSchliessen();
    }
    return gelesen;
}

void BM_ArchiveLadenGegenLeser(benchmark::State& state) {
    pellionbench::Archive const& archive = Dateien();
    // Paths are added only when the writing script ends with status 0, so a failed script leaves
    // the list empty and the benchmark stops here.
    if (archive.pfade.size() != size_t(kArchive)) {
        state.SkipWithError("the archives could not be written");
        return;
    }
    double laden = 0.0;
    double leser = 0.0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        // Building the module and the reader is not part of the comparison, so it happens while
        // the timer is paused.
        state.PauseTiming();
        CResourceSea sea;
        auto modul = std::make_unique<CGtrArchivPresent>();
        modul->AttachApplicationSea(&sea, CString(archive.ordner.c_str()));
        modul->Create(L"ArchivPresent", nullptr);
        CGtrExtraktor referenz;
        referenz.Initialisieren(true);
        state.ResumeTiming();

        auto const start = std::chrono::steady_clock::now();
        for (CString const& pfad : archive.pfade)
            modul->ArchivSeite()->ArchivEinlesen(pfad, false, nullptr);
        auto const mitte = std::chrono::steady_clock::now();
        // The reader always runs second, over files the module has just read.
        int const gelesen = LeserArbeit(referenz, archive.pfade);
        auto const ende = std::chrono::steady_clock::now();
        laden += Sekunden(mitte - start);
        leser += Sekunden(ende - mitte);

        state.PauseTiming();
        CMessungReferenzSammlung const& messungen = *modul->Messungen();
        // Both sides must arrive at 20 * 1000 = 20 000 measurements. A module that dropped or
        // doubled some would otherwise win or lose time for the wrong reason.
        bool richtig = messungen.Anzahl() == unsigned(kArchive * kMessungen) && gelesen == kArchive * kMessungen &&
                       modul->ArchivSeite()->AnzahlArchive() == kArchive;
        // A step of 997 takes 21 samples (0, 997, ... 19940) instead of 20 000. As it is no
        // divisor of 1000, the samples fall on shifting places within each thousand.
        for (unsigned i = 0; richtig && i < messungen.Anzahl(); i += 997)
            richtig = messungen.Messung(i)->Seriennummer().GetLength() == 9;
        if (!richtig)
            loopFailure.Note("the collection does not hold every measurement once");
        // Reset by hand so that the teardown falls into the paused stretch; at the end of the loop
        // body it would be timed.
        modul.reset();
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    state.counters["laden_s"] = laden / double(state.iterations());
    state.counters["leser_s"] = leser / double(state.iterations());
    // Both sums cover the same rounds, so their quotient needs no division by the round count. 3.0
    // s against 2.4 s gives 1.25, which is within the target of 1.5.
    state.counters["verhaeltnis"] = leser > 0 ? laden / leser : 0.0;
    state.counters["ziel"] = 1.5;
}

}  // namespace

BENCHMARK(BM_ArchiveLadenGegenLeser)->Unit(benchmark::kMillisecond)->Iterations(3);
