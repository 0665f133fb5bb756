// Fetching spectra into limit-curve boxes: 200 measurements in 20 archives, 50 spectra of 2 048
// lines each, one box per spectrum, every box extracted; against the reader's own extraction of
// the same chunks at the same places. Target: the boxes take at most 1.5 times the reader's work.
// The archives are written by the library's writer; where each spectrum stands is found by
// testdata/store_positions.py, a reader apart from the library.
#include "BenchSkript.h"

#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/tests/PellionTestSupport.h"

#include "archive/tests/CairnelTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/DatenReferenz.h"
#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"

#include "Bellcove/PrWin.h"
#include "Sibrant/SigCurveExt.h"

#include "platform/core/File.h"
#include "platform/testing/Processes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// 20 archives of 10 measurements with 50 spectra make 200 measurements and 10 000 chunks, the
// number that the checks below expect.
constexpr int kArchive = 20;
constexpr int kMessungenJeArchiv = 10;
constexpr int kSpektren = 50;
constexpr unsigned kLinien = 2048;

// Two digits keep each name at three characters ("K07") for numbers below 100. The parsing of the
// position listing relies on that length and on the number starting at the second character.
CString KanalName(int k) {
    CString name;
    name.Format(L"K%02d", k);
    return name;
}

// Line i of spectrum k of measurement m.
float Linie(int m, int k, unsigned i) { return float(m) + 0.01f * float(k) + 0.0001f * float(i % 7); }

// The measurements, their archives, and per spectrum and measurement where its chunk stands.
struct BoxDaten {
    std::filesystem::path ordner;
    std::vector<CString> pfade;
    // [measurement][spectrum]
    std::vector<std::vector<uint64_t>> positionen;
    // Becomes true only when every chunk has been located. An early return from the constructor
    // leaves it false, and the benchmark then refuses to run.
    bool bereit = false;

    BoxDaten() : ordner(std::filesystem::temp_directory_path() / ("pellion-boxbench-" + std::to_string(getpid()))) {
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        std::filesystem::create_directories(ordner);
        positionen.assign(kArchive * kMessungenJeArchiv, std::vector<uint64_t>(kSpektren, 0));
        std::string const skript = pellionbench::TestDatenSkript("store_positions.py");
        int gefunden = 0;
        for (int a = 0; a < kArchive; ++a) {
            std::filesystem::path const datei = ordner / ("box-" + std::to_string(a) + ".mzq");
            pfade.emplace_back(datei.c_str());
            {
                // The inner block closes the file at its end. The script reads it from another
                // process right afterwards and needs it complete.
                CFile f(pfade.back(), CFile::modeCreate | CFile::modeWrite);
                for (int t = 0; t < kMessungenJeArchiv; ++t) {
                    // Measurements are numbered across all archives: the fifth one (t = 4) of
                    // archive 3 is number 34. Dividing by 10 leads back to the archive wherever a
                    // path is needed.
                    int const m = a * kMessungenJeArchiv + t;
                    cairnel_test::ArchiveTree baum;
                    baum.main->MessungDatenSetzen(1700000000 + m, L"Typ", L"", L"", L"S");
                    for (int k = 0; k < kSpektren; ++k) {
                        CSigCurveExt spektrum(kLinien);
                        for (unsigned i = 0; i < kLinien; ++i)
                            spektrum.FData()[i] = Linie(m, k, i);
                        spektrum.SetXMinMax(0, 10000);
                        spektrum.SetVIMinMax(0, int(kLinien) - 1);
                        baum.spectra->LiefereMccZu(L"Hochlauf", KanalName(k), L"Lager", L"Spec", L"Max", L"")
                            ->FillDataContent(&spektrum, nullptr);
                    }
                    // The tree is written and dropped per measurement, so at most one
                    // measurement's 50 spectra are held in memory.
                    cairnel_test::WriteTree(baum, f);
                }
            }
            std::string ausgabe;
            // A failing script ends the constructor normally, so the object exists and its
            // destructor still removes the folder.
            if (platform::testing::RunCommand("/usr/bin/python3 " + platform::testing::ShellQuoted(skript) + " " +
                                                  platform::testing::ShellQuoted(datei.string()),
                                              ausgabe) != 0)
                return;
            // "<test>|GtMC@<offset>|mode|channel|..."
            std::istringstream zeilen(ausgabe);
            for (std::string zeile; std::getline(zeilen, zeile);) {
                std::vector<std::string> teile;
                std::istringstream felder(zeile);
                for (std::string feld; std::getline(felder, feld, '|');)
                    teile.push_back(feld);
                // Only lines of curve chunks with a three-character channel count; lines of other
                // kinds are passed over. This test also guards the substr and number conversions
                // that follow.
                if (teile.size() < 4 || teile[1].rfind("GtMC@", 0) != 0 || teile[3].size() != 3)
                    continue;
                int const t = std::stoi(teile[0]);
                int const k = std::stoi(teile[3].substr(1));
                // Both numbers serve as indices below, so anything outside the written ranges is
                // dropped first.
                if (t < 0 || t >= kMessungenJeArchiv || k < 0 || k >= kSpektren)
                    continue;
                // The prefix "GtMC@" has five characters, the offset follows. In archive 3, a line
                // "4|GtMC@8192|mode|K07" stores 8192 at measurement 34, spectrum 7.
                positionen[size_t(a * kMessungenJeArchiv + t)][size_t(k)] = std::stoull(teile[1].substr(5));
                ++gefunden;
            }
        }
        // 20 * 10 * 50 = 10 000 positions are expected; with fewer, some chunks would keep the
        // position 0 from the initial fill.
        bereit = gefunden == kArchive * kMessungenJeArchiv * kSpektren;
    }
    ~BoxDaten() {
        std::error_code ignored;
        std::filesystem::remove_all(ordner, ignored);
    }
};

// Writing and locating the chunks happens once, on the first call, and the result is shared by all
// rounds read-only.
BoxDaten const& Daten() {
    static BoxDaten const daten;
    return daten;
}

// Stored spectra are packed: a line comes back within a small part of its value.
bool LinieGleich(float gelesen, float erwartet) {
    // The bound is relative, but never below 0.001, so values near zero are not held to an
    // impossible precision. For the largest values, near 199.5, it is about 0.2, still far less
    // than the 1.0 between neighbouring measurements.
    return std::fabs(gelesen - erwartet) <= 1e-3f * std::max(1.0f, std::fabs(erwartet));
}

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The reader alone: per spectrum, every measurement's chunk read into one store, the archive
// opened when the measurement's file changes. The number of spectra whose lines are right.
int LeserArbeit(CGtrExtraktor& leser, BoxDaten const& daten) {
    int richtig = 0;
    // Spectra form the outer loop, since each box also gathers one spectrum from all measurements.
    // Every archive is thus opened once per spectrum, 20 * 50 = 1000 openings in all.
    for (int k = 0; k < kSpektren; ++k) {
        // One store per spectrum takes all 200 chunks in turn, so its curve has to be checked
        // before the next extraction.
        CGtrMCCStore* speicher =
            leser.CurveChunk()->LiefereMccZu(L"Hochlauf", KanalName(k), L"Lager", L"Spec", L"Max", L"");
        speicher->SollKurvenAuslesen(true);
        // No archive has the index -1, so the first measurement of each spectrum always opens its
        // file.
        int offen = -1;
        for (int m = 0; m < kArchive * kMessungenJeArchiv; ++m) {
            int const a = m / kMessungenJeArchiv;
            if (a != offen) {
                leser.ArchivSchliessen();
                // The answer -1 can never equal the expected 10 000, so the caller reports the
                // failure.
                if (!leser.ArchivOeffnen(daten.pfade[size_t(a)], nullptr))
                    return -1;
                offen = a;
            }
            if (leser.DatenChunkExtrahieren(speicher, daten.positionen[size_t(m)][size_t(k)]) &&
                speicher->Kurve() != nullptr && speicher->Kurve()->DLen() == kLinien &&
                LinieGleich(speicher->Kurve()->FData()[kLinien - 1], Linie(m, k, kLinien - 1)))
                ++richtig;
        }
        leser.ArchivSchliessen();
    }
    return richtig;
}

// The boxes' curves are those of their spectrum, one per measurement (in the box's sort order),
// each with its lines.
bool BoxenRichtig(std::vector<std::unique_ptr<CDatenBoxZKT>> const& boxen) {
    for (int k = 0; k < kSpektren; ++k) {
        CSigCurveList const& kurven = boxen[size_t(k)]->kurven;
        if (kurven.Anzahl() != kArchive * kMessungenJeArchiv)
            return false;
        // With exactly 200 curves, numbers limited to 0 to 199 and no number allowed twice, each
        // measurement must occur exactly once, whatever the order in the box.
        std::vector<bool> gesehen(size_t(kArchive * kMessungenJeArchiv), false);
        for (POSITION p = kurven.GetHeadPosition(); p != nullptr;) {
            auto const* kurve = static_cast<CSigCurveExt const*>(kurven.GetNext(p));
            if (kurve == nullptr || kurve->DLen() != kLinien)
                return false;
            long const m = std::lround(kurve->FData()[0] - 0.01f * float(k));
            if (m < 0 || m >= long(gesehen.size()) || gesehen[size_t(m)])
                return false;
            gesehen[size_t(m)] = true;
            // First, middle and last line are compared, which shows a shifted or cut-off curve
            // without walking all 2048 lines.
            for (unsigned i : {0u, 1000u, kLinien - 1})
                if (!LinieGleich(kurve->FData()[i], Linie(int(m), k, i)))
                    return false;
        }
    }
    return true;
}

void BM_BoxenLadenGegenLeser(benchmark::State& state) {
    BoxDaten const& daten = Daten();
    if (!daten.bereit) {
        state.SkipWithError("the archives could not be written or located");
        return;
    }
    double boxen = 0.0;
    double leser = 0.0;
    int durchgang = 0;
    for (auto _ : state) {
        state.PauseTiming();
        CGtrExtraktor extraktor;
        extraktor.Initialisieren(true);
        // A reader of its own for the reference keeps the two sides from profiting from each
        // other's open archive or already filled stores.
        CGtrExtraktor referenz;
        referenz.Initialisieren(true);
        pelliontest::TestPraesentation praesentation;
        praesentation.extraktor = &extraktor;
        CMessungReferenzSammlung sammlung;
        CDatenBoxWurzel wurzel;
        wurzel.Initialisieren(&sammlung, 1, 0);
        // The root is its own root and carries the environment, through which the boxes below it
        // reach the presentation; both are set before any box is inserted.
        wurzel.wurzel = &wurzel;
        wurzel.umgebung = &praesentation;
        std::vector<CMessungReferenz*> messungen;
        for (int m = 0; m < kArchive * kMessungenJeArchiv; ++m) {
            messungen.push_back(sammlung.NeueMessung());
            // Sorted by time (column 0), the measurements stand in file order.
            messungen.back()->EigenschaftenSetzen(1700000000 + m, L"", L"Typ", L"", L"", L"");
            // The test presentation is told which file holds each measurement: number 34 lies in
            // archive 34 / 10 = 3.
            praesentation.archive[messungen.back()] = daten.pfade[size_t(m / kMessungenJeArchiv)];
        }
        // Declared after the root, the collection and the readers, so that the boxes are destroyed
        // before them even when a failed check leaves the loop early.
        std::vector<std::unique_ptr<CDatenBoxZKT>> kisten;
        for (int k = 0; k < kSpektren; ++k) {
            auto box = std::make_unique<CDatenBoxZKT>();
            box->Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
            box->TexteSetzen(L"Hochlauf", L"Spec", KanalName(k), L"Lager", L"Max");
            // Copied only after the texts have been set, so both carry the same key.
            box->datenQuinter = box->quinter;
            // The root receives a plain pointer while the unique_ptr moves into the list below.
            // Moving it does not move the box, so the pointer stays valid.
            wurzel.UnterboxEinfuegen(box.get(), nullptr);
            // Each box gets one reference per measurement, holding the offset of its own
            // spectrum's chunk in that measurement's file.
            for (int m = 0; m < kArchive * kMessungenJeArchiv; ++m)
                box->NeueReferenz(messungen[size_t(m)], daten.positionen[size_t(m)][size_t(k)]);
            kisten.push_back(std::move(box));
        }
        state.ResumeTiming();

        // The two take turns at going first.
        int gelesen = 0;
        int richtig = 0;
        // Both lambdas capture by reference and add to the sums outside the loop, so either order
        // of calls gives the same bookkeeping.
        auto boxenLaden = [&] {
            auto const start = std::chrono::steady_clock::now();
            for (auto& box : kisten)
                gelesen += box->Extrahieren(&extraktor, 0) > 0 ? 1 : 0;
            boxen += Sekunden(std::chrono::steady_clock::now() - start);
        };
        auto leserLesen = [&] {
            auto const start = std::chrono::steady_clock::now();
            richtig = LeserArbeit(referenz, daten);
            leser += Sekunden(std::chrono::steady_clock::now() - start);
        };
        // Whoever goes second finds the files in the system's cache. Alternating over four rounds
        // lets each side go first twice.
        if (durchgang++ % 2 == 0) {
            boxenLaden();
            leserLesen();
        } else {
            leserLesen();
            boxenLaden();
        }

        state.PauseTiming();
        // The curves are verified with the timer stopped and before the boxes are cleared. A box
        // counts as read when its extraction returns more than 0.
        if (gelesen != kSpektren || !BoxenRichtig(kisten)) {
            state.SkipWithError("the boxes do not hold every measurement's spectrum");
            break;
        }
        // Besides wrong lines this also catches the -1 for an archive that did not open.
        if (richtig != kSpektren * kArchive * kMessungenJeArchiv) {
            state.SkipWithError("the reader did not read every spectrum");
            break;
        }
        // Cleared while paused, since freeing 10 000 curves belongs to neither side.
        kisten.clear();
        state.ResumeTiming();
    }
    state.counters["boxen_s"] = boxen / double(state.iterations());
    state.counters["leser_s"] = leser / double(state.iterations());
    state.counters["verhaeltnis"] = leser > 0 ? boxen / leser : 0.0;
    state.counters["ziel"] = 1.5;
}

}  // namespace

// The round count is fixed and should stay even, otherwise one side would go first more often than
// the other.
BENCHMARK(BM_BoxenLadenGegenLeser)->Unit(benchmark::kMillisecond)->Iterations(4);
