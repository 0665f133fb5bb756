// The limit-curve box: the spreadsheet-HTML export of 300 curves of 4 096 points against plain
// fprintf of the same numbers into a file (target: at most 2 times), and the evaluation of 500
// curves of 4 096 points (mean, deviation, minimum, maximum) against numpy doing the same in the
// same run (target: at most 3 times). The export's file is checked for its rows and the
// evaluation's result against a plain loop.

#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "file-services/UnicodeFile.h"

#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Points per curve. The sample loop and the expected cell count build on it, and the numpy script
// is given the same number, so both sides work on equally large data.
constexpr int kPunkte = 4096;

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Builds a ZKT box in memory: a root, the box below it, and one measurement with one curve for
// each k from 0 to kurven - 1. sammlung is declared first because both boxes are given its
// address; members are destroyed in reverse order, so it outlives them.
struct ZKTBenchBox {
    explicit ZKTBenchBox(int kurven) {
        wurzel.Initialisieren(&sammlung, CDatenBox::TypWurzel, 0);
        wurzel.wurzel = &wurzel;
        box.Initialisieren(&sammlung, CDatenBox::TypZKT, 7);
        box.name = L"Pegel";
        box.wurzel = &wurzel;
        wurzel.UnterboxEinfuegen(&box, nullptr);
        for (int k = 0; k < kurven; ++k) {
            CMessungReferenz* messung = sammlung.NeueMessung();
            messung->EigenschaftenSetzen(1700000000 + k, L"S", L"Typ", L"", L"Stand", L"");
            CSigCurveExt* kurve = box.kurven.NeueKurve(kPunkte);
            kurve->SetXMinMax(0.0f, 0.5f * kPunkte);
            kurve->ResetVMinMax();
            // The values are a repeatable pattern between -0.3 and 0.708: point 1000 of curve 2
            // gives (37000 + 22) % 1009 = 698 and so 0.398. NumpySekunden builds its array from
            // the same formula; the two must change together, or the timings compare different
            // data.
            for (int i = 0; i < kPunkte; ++i)
                kurve->SetAt(unsigned(i), 0.001f * float((i * 37 + k * 11) % 1009) - 0.3f);
            kurve->SetExtData(box.NeueReferenz(messung, 0));
        }
        // The curves were put in by hand, so the flag is set by hand as well, once they are all
        // there.
        box.geladen = true;
    }
    CMessungReferenzSammlung sammlung;
    CDatenBoxWurzel wurzel;
    CDatenBoxZKT box;
};

// Keeps the smallest time of each side from clocks of its own. The time Google Benchmark itself
// reports also covers reading the file back and counting its cells, so the counters are the
// figures to compare.
void BM_ZKTHtmlExportGegenFprintf(benchmark::State& state) {
    ZKTBenchBox daten(300);
    platform::testing::TempFolder ordner;
    std::string const html = (ordner.Path() / "export.htm").string();
    std::string const roh = (ordner.Path() / "zahlen.txt").string();
    // The best of the runs of each, in alternating order: the shared machine's load varies.
    double export_s = 1e9, fprintf_s = 1e9;
    int durchgang = 0;
    for (auto _ : state) {
        bool ok = true;
        // Opening and closing lie inside the measured span here and in drucken, so output that is
        // written out only on closing counts for both sides.
        auto exportieren = [&] {
            auto const start = std::chrono::steady_clock::now();
            CUnicodeFile datei(CUnicodeFile::CodingUtf16);
            ok = datei.CreateForWrite(CString(html.c_str()), false) &&
                 daten.box.Exportieren(&datei, CDatenBox::ExportHtml, CDatenBox::AnordnungSpalten);
            if (ok)
                datei.Close();
            export_s = std::min(export_s, Sekunden(std::chrono::steady_clock::now() - start));
        };
        auto drucken = [&] {
            auto const start = std::chrono::steady_clock::now();
            std::FILE* datei = std::fopen(roh.c_str(), "w");
            POSITION p0 = daten.box.kurven.GetHeadPosition();
            // The leading column comes from the first curve alone; with the 300 values behind it a
            // line has 301 numbers, as many as a row of the export has cells.
            CSigCurveExt const* erste = daten.box.kurven.GetAt(p0);
            for (int i = 0; i < kPunkte; ++i) {
                std::fprintf(datei, "%g", double(erste->GetPoint(i)));
                for (POSITION p = daten.box.kurven.GetHeadPosition(); p != nullptr;)
                    std::fprintf(datei, "\t%g", double((*daten.box.kurven.GetNext(p))[i]));
                std::fputc('\n', datei);
            }
            std::fclose(datei);
            fprintf_s = std::min(fprintf_s, Sekunden(std::chrono::steady_clock::now() - start));
        };
        // With six iterations each order gets three turns, so neither side profits each time from
        // the state the other left behind.
        if (durchgang++ % 2 == 0) {
            exportieren();
            drucken();
        } else {
            drucken();
            exportieren();
        }
        if (!ok) {
            // SkipWithError does not leave the loop by itself, so the break has to follow.
            state.SkipWithError("the export failed");
            break;
        }
        // The file holds a data row per point, each with a cell per curve.
        std::ifstream gelesen(html, std::ios::binary);
        std::string const inhalt((std::istreambuf_iterator<char>(gelesen)), std::istreambuf_iterator<char>());
        size_t zellen = 0;
        // The mark is searched as UTF-16 bytes, low byte first. The length 10 is passed because
        // the literal holds zero bytes and would otherwise end after the x.
        for (size_t p = inhalt.find("x\0:\0n\0u\0m\0", 0, 10); p != std::string::npos;
             p = inhalt.find("x\0:\0n\0u\0m\0", p + 1, 10))
            ++zellen;
        // 4096 rows of 301 cells make 1232896 marks. The comparison is exact, so a mark outside
        // the data rows would fail it too.
        if (zellen != size_t(kPunkte) * 301) {
            state.SkipWithError("the export lacks cells");
            break;
        }
    }
    state.counters["export_s"] = export_s;
    state.counters["fprintf_s"] = fprintf_s;
    state.counters["verhaeltnis"] = fprintf_s > 0 ? export_s / fprintf_s : 0.0;
    // The target is only reported beside the ratio; exceeding it does not fail the run.
    state.counters["ziel"] = 2.0;
}

// numpy's time for the same statistics of n curves of kPunkte points (best of five).
double NumpySekunden(int n) {
    // Curves are the rows of the array, so axis 0 runs across the curves and yields one value per
    // point. The weights 5, 1, 3, 0.5 and 0.25 repeat the factors set in
    // BM_ZKTAuswertungGegenNumpy. Building the array stays outside the clock.
    std::string const skript =
        "import numpy as np, time\n"
        "k = np.arange(" +
        std::to_string(n) + ")[:, None]; i = np.arange(" + std::to_string(kPunkte) +
        ")[None, :]\n"
        "a = (0.001 * ((i * 37 + k * 11) % 1009) - 0.3).astype(np.float32)\n"
        "best = 1e9\n"
        "for _ in range(5):\n"
        "    t = time.perf_counter()\n"
        "    r = 5 + a.mean(axis=0) + 3 * a.std(axis=0) + 0.5 * a.min(axis=0) + 0.25 * a.max(axis=0)\n"
        "    best = min(best, time.perf_counter() - t)\n"
        "print(best)\n";
    platform::testing::TempFolder ordner;
    // The stream is a temporary that closes at the end of this statement, so its buffer is flushed
    // before Python starts.
    std::ofstream(ordner.Path() / "np.py") << skript;
    std::string ausgabe;
    if (platform::testing::RunCommand("/usr/bin/python3 " + (ordner.Path() / "np.py").string(), ausgabe) != 0)
        return 0;
    return std::stod(ausgabe);
}

void BM_ZKTAuswertungGegenNumpy(benchmark::State& state) {
    constexpr int kKurven = 500;
    ZKTBenchBox daten(kKurven);
    CAuswLinearkombiParametersatz satz(L"Standard");
    satz.FaktorenSetzen(5, 1, 3, 0.5f, 0.25f, 0, 0);
    // The constructor taking a name sets the widening to 1. Neither numpy nor the plain loop
    // widens, so it is turned off here.
    satz.aufweitung = 0;
    CQuinterMFC const alle = CQuinterMFC::TheAsterisks();
    double const numpy = NumpySekunden(kKurven);
    // NumpySekunden returns 0 when the command fails; the negated test catches a NaN as well.
    if (!(numpy > 0)) {
        state.SkipWithError("numpy did not run");
        return;
    }
    double boxen = 1e9;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        bool const ok = daten.box.Auswerten(&satz, 255, &alle);
        boxen = std::min(boxen, Sekunden(std::chrono::steady_clock::now() - start));
        if (!ok || daten.box.auswerteKurve == nullptr) {
            state.SkipWithError("not evaluated");
            break;
        }
    }
    // A plain loop's result at a few points.
    for (int i : {0, 1000, 4095}) {
        double summe = 0, quadrate = 0, mn = 1e30, mx = -1e30;
        for (POSITION p = daten.box.kurven.GetHeadPosition(); p != nullptr;) {
            double const v = (*daten.box.kurven.GetNext(p))[i];
            summe += v;
            quadrate += v * v;
            mn = std::min(mn, v);
            mx = std::max(mx, v);
        }
        double const mittel = summe / kKurven;
        // The deviation divides by the number of curves, as numpy's std does by default. Rounding
        // can push the variance of nearly equal values slightly below 0, hence the max before the
        // root.
        double const erwartet =
            5 + mittel + 3 * std::sqrt(std::max(0.0, quadrate / kKurven - mittel * mittel)) + 0.5 * mn + 0.25 * mx;
        if (std::fabs((*daten.box.auswerteKurve)[i] - erwartet) > 1e-3) {
            state.SkipWithError("the evaluation differs from the plain loop's");
            break;
        }
    }
    state.counters["boxen_s"] = boxen;
    state.counters["numpy_s"] = numpy;
    state.counters["verhaeltnis"] = boxen / numpy;
    state.counters["ziel"] = 3.0;
}

}  // namespace

// A fixed count keeps Google Benchmark from calling the function several times to find one, so the
// costly setup is not repeated.
BENCHMARK(BM_ZKTHtmlExportGegenFprintf)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_ZKTAuswertungGegenNumpy)->Unit(benchmark::kMillisecond)->Iterations(5);
