// Filling the data page's tree from 1 000 measurements with 50 spectra each, against the
// reader's extraction of the same main chunks with the same settings. Target: the filling takes
// at most twice the reader's work; every spectrum box holds every measurement.
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive/tests/CairnelTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/GtrChunkInfo.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"
#include "archive/ValMonStore.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"

#include "Sibrant/SigCurveExt.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 1000 measurements with 50 spectra each make 50 000 stored curves.
constexpr int kMessungen = 1000;
constexpr int kSpektren = 50;

struct DatenBaumBenchArchiv {
    std::filesystem::path pfad;
    std::vector<uint64_t> positionen;

    DatenBaumBenchArchiv()
        : pfad(std::filesystem::temp_directory_path() / ("pellion-tree-bench-" + std::to_string(getpid()) + ".mzq")) {
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        // The file is closed when the constructor ends, so it is complete before a reader opens
        // it.
        CFile datei(CString(pfad.c_str()), CFile::modeCreate | CFile::modeWrite);
        // All spectra share this one curve. The check below counts boxes and their references and
        // does not compare lines.
        CSigCurveExt kurve(64);
        for (unsigned i = 0; i < 64; ++i)
            kurve.FData()[i] = float(i);
        kurve.SetXMinMax(0, 630);
        kurve.SetVIMinMax(0, 63);
        for (int m = 0; m < kMessungen; ++m) {
            cairnel_test::ArchiveTree baum;
            baum.main->MessungDatenSetzen(1700000000 + m, L"Typ", L"", L"", L"S");
            baum.info->ZusatzInfoSetzen(L"{SoftwareVersion}", L"Sonvara");
            // Even measurements get one value and odd ones the other, so both occur 500 times.
            baum.info->ZusatzInfoSetzen(L"Schicht", m % 2 ? L"Frueh" : L"Spaet");
            for (int s = 0; s < kSpektren; ++s) {
                // Ten channels times five parameters give 50 distinct pairs: s = 37 becomes K7
                // with P3. If two pairs were equal, the tree would have fewer than 50 spectrum
                // boxes and the check would fail.
                std::wstring const kanal = L"K" + std::to_wstring(s % 10);
                std::wstring const parameter = L"P" + std::to_wstring(s / 10);
                baum.spectra->LiefereMccZu(L"Hochlauf", kanal.c_str(), L"Lager", L"Spec", parameter.c_str(), L"")
                    ->FillDataContent(&kurve, nullptr);
            }
            // Taken before the tree is written, so it is the offset where this measurement begins,
            // the place from which both sides later read it.
            positionen.push_back(uint64_t(datei.GetPosition()));
            cairnel_test::WriteTree(baum, datei);
        }
    }
    ~DatenBaumBenchArchiv() {
        std::error_code ignored;
        std::filesystem::remove(pfad, ignored);
    }
};

// Written on the first call and deleted at the end of the program; all rounds read the same file.
DatenBaumBenchArchiv const& DatenBaumBenchDatei() {
    static DatenBaumBenchArchiv const archiv;
    return archiv;
}

// The thread's processor time in seconds: on a shared machine steadier than the wall clock.
double DatenBaumBenchJetzt() {
    timespec t{};
    // This clock counts only the calling thread. Time spent waiting for the disk is left out on
    // both sides, and so would be work handed to other threads.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

void BM_DatenBaumFuellenGegenLeser(benchmark::State& state) {
    DatenBaumBenchArchiv const& archiv = DatenBaumBenchDatei();
    CString const pfad(archiv.pfad.c_str());
    double fuellen = 0.0;
    double leser = 0.0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        state.PauseTiming();
        CResourceSea sea;
        CMessungReferenzSammlung sammlung;
        CGtrExtraktor extraktor;
        extraktor.Initialisieren(true);
        // The reference reads through its own extractor, so its settings and contents do not mix
        // with those the tree uses.
        CGtrExtraktor referenz;
        referenz.Initialisieren(true);
        auto baum = std::make_unique<CGtrArPrDatenBaum>();
        baum->Erzeugen(&sammlung, &extraktor, &sea);
        std::vector<CMessungReferenz*> messungen;
        // The measurements carry only their origin, with the offset of their main chunk; their
        // contents are read in the timed part.
        for (uint64_t position : archiv.positionen) {
            messungen.push_back(sammlung.NeueMessung());
            messungen.back()->HerkunftSetzen(-1, 0, position);
        }
        // Both archives are opened before the timing starts, because the comparison is about
        // extracting chunks and not about opening files.
        extraktor.ArchivOeffnen(pfad, nullptr);
        referenz.ArchivOeffnen(pfad, nullptr);
        state.ResumeTiming();

        double const start = DatenBaumBenchJetzt();
        int gefuellt = 0;
        // Each call must add exactly 1 for the sum to reach 1000.
        for (CMessungReferenz* m : messungen)
            gefuellt += baum->DatenInhaltEinlesen(m, pfad, nullptr);
        double const mitte = DatenBaumBenchJetzt();
        int gelesen = 0;
        for (uint64_t position : archiv.positionen) {
            // The settings are repeated for each chunk and their cost counts for the reader. They
            // have to match what the tree's filling asks for; if one side changes, the ratio
            // compares different work.
            referenz.MainChunk()->ResetContent();
            referenz.KurvendatenSollenGelesenWerden(false, true);
            referenz.CurveChunk()->LadeAllesUnbesehen(true);
            referenz.ValMonChunk()->LadeAllesUnbesehen(true);
            gelesen += referenz.MainChunkExtrahieren(position, nullptr) ? 1 : 0;
        }
        double const ende = DatenBaumBenchJetzt();
        fuellen += mitte - start;
        leser += ende - mitte;

        state.PauseTiming();
        std::vector<CDatenBox*> blaetter;
        CObList liste;
        // Collects the spectrum boxes from the whole tree; there must be 50, one per pair of
        // channel and parameter.
        baum->spektren.BoxenSammeln(&liste, CDatenBox::TypZKT, 7, true, nullptr);
        bool richtig = gefuellt == kMessungen && gelesen == kMessungen && liste.GetCount() == kSpektren;
        // The loop ends at the first box that does not show all 1000 measurements, since richtig
        // is part of its condition.
        for (POSITION p = liste.GetHeadPosition(); richtig && p != nullptr;)
            richtig = static_cast<CDatenBox*>(liste.GetNext(p))->AnzahlSichtbare(false) == unsigned(kMessungen);
        if (!richtig)
            loopFailure.Note("the tree does not hold every spectrum of every measurement");
        // The tree was given pointers to the collection, the extractor and the sea. It goes first
        // and while the timer is paused.
        baum.reset();
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    state.counters["fuellen_s"] = fuellen / double(state.iterations());
    state.counters["leser_s"] = leser / double(state.iterations());
    // The target is judged by this quotient of processor times. The time the benchmark library
    // prints itself covers both halves together.
    state.counters["verhaeltnis"] = leser > 0 ? fuellen / leser : 0.0;
    state.counters["ziel"] = 2.0;
}

}  // namespace

BENCHMARK(BM_DatenBaumFuellenGegenLeser)->Unit(benchmark::kMillisecond)->Iterations(3);
