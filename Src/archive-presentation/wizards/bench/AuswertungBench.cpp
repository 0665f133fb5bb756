// The evaluation wizard over 200 archives of one measurement each with 50 spectra of 1 024 lines
// (the library's writer): extraction into the presentation's boxes, mean + 2σ per spectrum box and
// the results taken into the result archive, written and read back. Target: under 10 s. Against
// numpy's mean + 2σ over the same (200, 50, 1 024) values in memory, timed by numpy's own run; the
// check: every result spectrum read back equals the mean + 2σ of the lines formed here.
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/wizards/AuswerteAssistent.h"

#include "archive/tests/CairnelTestSupport.h"

#include "archive/CurveStore.h"
#include "archive/GtrExtraktor.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceSea.h"
#include "Sibrant/SigCurveExt.h"

#include "platform/core/File.h"
#include "platform/testing/Processes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The numpy script repeats these three counts as literals, so a change here must be made there too
// or the two times cover different amounts of data.
constexpr int kArchive = 200;
constexpr int kSpektren = 50;
constexpr unsigned kLinien = 1024;

// Gives K00 to K49. The writer and the check both take the name from here, which lets the check
// find a spectrum again by its channel.
CString Kanal(int k) {
    CString name;
    name.Format(L"K%02d", k);
    return name;
}

// Line i of spectrum k of measurement m; the same formula in the numpy run.
float Linie(int m, int k, unsigned i) { return float((m * 37 + k * 11 + int(i) * 5) % 101) * 0.5f + float(k); }

// The archives on disk for the whole run, written in the constructor and deleted with the folder
// in the destructor. The process id in the folder name keeps two runs at the same time apart.
struct Daten {
    std::filesystem::path ordner =
        std::filesystem::temp_directory_path() / ("pellion-evalbench-" + std::to_string(getpid()));
    std::vector<CString> pfade;
    Daten() {
        // Installed before the first archive is written; the handler drops what it is given,
        // during loading and evaluation as well.
        PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
        std::filesystem::create_directories(ordner);
        for (int m = 0; m < kArchive; ++m) {
            std::filesystem::path const datei = ordner / ("eval-" + std::to_string(m) + ".mzq");
            pfade.emplace_back(datei.c_str());
            CFile f(pfade.back(), CFile::modeCreate | CFile::modeWrite);
            cairnel_test::ArchiveTree baum;
            baum.main->MessungDatenSetzen(1700000000 + m, L"Typ", L"", L"PS", CString(std::to_wstring(m).c_str()));
            for (int k = 0; k < kSpektren; ++k) {
                CSigCurveExt spektrum(kLinien);
                for (unsigned i = 0; i < kLinien; ++i)
                    spektrum.FData()[i] = Linie(m, k, i);
                spektrum.SetXMinMax(0, 10000);
                spektrum.SetVIMinMax(0, int(kLinien) - 1);
                // Within one archive only the channel tells the 50 spectra apart, and spectrum k
                // has the same key texts in all 200 archives. That makes 50 groups of 200 curves
                // for the evaluation.
                baum.spectra->LiefereMccZu(L"Hochlauf", Kanal(k), L"Lager", L"Spec", L"Max", L"")
                    ->FillDataContent(&spektrum, nullptr);
            }
            cairnel_test::WriteTree(baum, f);
        }
    }
    ~Daten() {
        // With an error code remove_all reports a failed deletion instead of throwing, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(ordner, ignored);
    }
};

Daten const& Dateien() {
    static Daten const daten;
    return daten;
}

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// numpy's seconds for mean + 2σ over the same values, by its own clock.
double NumpySekunden() {
    // The three index arrays broadcast to (200, 50, 1024). Building them lies outside the timed
    // statement, and numpy's std divides by the count by default, as the check below does.
    std::string const skript =
        "import time, numpy as np\n"
        "m = np.arange(200).reshape(200, 1, 1); k = np.arange(50).reshape(1, 50, 1);"
        " i = np.arange(1024).reshape(1, 1, 1024)\n"
        "a = (((m * 37 + k * 11 + i * 5) % 101) * 0.5 + k).astype(np.float32)\n"
        "t = time.perf_counter(); r = a.mean(axis=0) + 2 * a.std(axis=0); t = time.perf_counter() - t\n"
        "print('%.9f' % t)\n";
    std::string ausgabe;
    if (platform::testing::RunCommand("/usr/bin/python3 -c " + platform::testing::ShellQuoted(skript), ausgabe) != 0)
        return 0.0;
    return std::stod(ausgabe);
}

// Every result spectrum read back equals the mean + 2σ of its lines (population deviation).
bool ErgebnisRichtig(CString const& datei) {
    CGtrExtraktor leser;
    leser.Initialisieren(true);
    if (!leser.ArchivOeffnen(datei, nullptr) || leser.ArchivBesichtigen() != 1)
        return false;
    leser.KurvendatenSollenGelesenWerden(true, false);
    if (!leser.ChunkExtrahieren(leser.ErsterEintrag()))
        return false;
    // The result spectra by channel (their further key texts follow the boxes').
    std::vector<CCurveStore*> kanaele(kSpektren, nullptr);
    // A channel that no stored spectrum matches stays null in the table and fails the check below.
    for (POSITION p = leser.SpectraChunk()->StartMCCs(); p != nullptr;) {
        CCurveStore* s = leser.SpectraChunk()->NaechstesMCC(p);
        for (int k = 0; k < kSpektren; ++k)
            if (Kanal(k) == s->Channel())
                kanaele[size_t(k)] = s;
    }
    int gefunden = 0;
    for (int k = 0; k < kSpektren; ++k) {
        CCurveStore* s = kanaele[size_t(k)];
        if (s == nullptr || s->Kurve() == nullptr || s->Kurve()->DLen() != kLinien)
            return false;
        for (unsigned i = 0; i < kLinien; i += 97) {
            double summe = 0, quadrate = 0;
            for (int m = 0; m < kArchive; ++m) {
                double const v = Linie(m, k, i);
                summe += v;
                quadrate += v * v;
            }
            double const mw = summe / kArchive;
            // The variance is the mean square minus the squared mean; rounding can push it just
            // below zero, and max keeps the root from giving NaN. For k = 0, i = 0 the mean is
            // 25.02 and the mean square 839.84, so the deviation is 14.62 and the expected value
            // 54.26.
            double const erwartet = mw + 2 * std::sqrt(std::max(0.0, quadrate / kArchive - mw * mw));
            // The tolerance is a thousandth of the expected value but at least 0.001, which leaves
            // room for the stored single precision; 54.26 may be off by about 0.054.
            if (std::fabs(s->Kurve()->FData()[i] - erwartet) > 1e-3 * std::max(1.0, std::fabs(erwartet)))
                return false;
        }
        ++gefunden;
    }
    leser.ArchivSchliessen();
    return gefunden == kSpektren;
}

void BM_AuswertungGegenNumpy(benchmark::State& state) {
    // Fetched before the loop, so writing the archives on the first call is not timed.
    Daten const& daten = Dateien();
    double auswertung = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        // Declared before the presentation that is given its address, so it is destroyed after it.
        CResourceSea sea;
        auto modul = std::make_unique<CGtrArchivPresent>();
        modul->AttachApplicationSea(&sea, CString(daten.ordner.c_str()));
        modul->Create(L"ArchivPresent", nullptr);
        for (CString const& pfad : daten.pfade)
            modul->ArchivLaden(pfad, true);
        modul->ArchivLadenAbschliessen();
        // A missing measurement would shift every mean and deviation, so the run stops here
        // instead of timing a smaller job.
        if (modul->AnzahlMessungen() != kArchive) {
            state.SkipWithError("the archives were not all loaded");
            break;
        }
        CWizardAuswertung assistent(modul.get());
        assistent.Starten(modul.get(), nullptr, false);
        // Set after Starten, which resets the wizard and reads the settings and might replace
        // earlier values. The factors must give the mean + 2σ that ErgebnisRichtig and the numpy
        // script compute.
        assistent.verfahren.FaktorenSetzen(0, 1, 2, 0, 0, 0, 0);
        assistent.datenArten = CWizardAuswertung::ArtSpektren;
        CString const ergebnis = CString((daten.ordner / "ergebnis.mzq").c_str());
        // The result of the previous iteration would otherwise make AlsArchivSpeichern ask before
        // replacing it.
        std::filesystem::remove(daten.ordner / "ergebnis.mzq");
        state.ResumeTiming();

        // A second clock over the same span as the benchmark's, because the counters need plain
        // seconds to set against numpy's.
        auto const start = std::chrono::steady_clock::now();
        int const fehler = assistent.AuswertungBerechnen(nullptr);
        assistent.AllgemeineInfosSetzen(L"R", L"Typ", L"", L"PS");
        assistent.ErgebnisseUebernehmen();
        bool const gespeichert = assistent.AlsArchivSpeichern(ergebnis);
        auswertung += Sekunden(std::chrono::steady_clock::now() - start);

        state.PauseTiming();
        if (fehler != 0 || !gespeichert) {
            state.SkipWithError("the evaluation failed or the result archive was not written");
            break;
        }
        if (!ErgebnisRichtig(ergebnis)) {
            state.SkipWithError("the result archive does not hold mean + 2 sigma of every spectrum");
            break;
        }
        modul.reset();
        state.ResumeTiming();
    }
    double const numpy = NumpySekunden();
    state.counters["auswertung_s"] = auswertung / double(state.iterations());
    state.counters["numpy_s"] = numpy;
    // NumpySekunden returns 0 when the script fails, and the ratio is then reported as 0 instead
    // of dividing by it.
    state.counters["verhaeltnis"] = numpy > 0 ? auswertung / double(state.iterations()) / numpy : 0.0;
    state.counters["ziel_s"] = 10.0;
}

}  // namespace

// The count is fixed at two, as each iteration loads all the archives anew outside the timed part.
BENCHMARK(BM_AuswertungGegenNumpy)->Unit(benchmark::kMillisecond)->Iterations(2);
