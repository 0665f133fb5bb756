// Statistics and evaluation of 500 single-value boxes over 2 000 measurements (a tenth of them
// hidden), against a plain loop over the same references that forms the same sums, extremes
// and linear combination. Target: the boxes take at most 1.5 times the plain loop. Both results
// are checked against each other.

#include "archive-presentation/data-boxes/AuswLinearkombiParametersatz.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kBoxen = 500;
constexpr int kMessungen = 2000;

// Holds the tree for the statistics: a root, one group and kBoxen boxes that all refer to the same
// kMessungen measurements. Box and plain loop read the same references, so a difference in the
// results can come from the calculation alone.
struct EzBenchBaum {
    EzBenchBaum() {
        wurzel.Initialisieren(&sammlung, 1, 0);
        wurzel.wurzel = &wurzel;
        wurzel.boxListe = &liste;
        gruppe.Initialisieren(&sammlung, 2, 19);
        wurzel.UnterboxEinfuegen(&gruppe, nullptr);
        std::vector<CMessungReferenz*> messungen;
        for (int m = 0; m < kMessungen; ++m) {
            messungen.push_back(sammlung.NeueMessung());
            // Hides measurements 3, 13, 23 and so on up to 1993, which is 200 of 2000. Each box
            // therefore has 1800 references that count, and both sides have to skip the others.
            messungen.back()->Verbergen(m % 10 == 3);
        }
        for (int b = 0; b < kBoxen; ++b) {
            CQuinterMFC q;
            q.Mode(L"M");
            q.Channel(L"K");
            q.Location(L"L");
            q.Instrument(L"I");
            CString parameter;
            parameter.Format(L"P%03d", b);
            q.Parameter(parameter);
            auto* box = static_cast<CDatenBoxEzakewe*>(gruppe.EzakeweBoxHolen(q, 0));
            for (int m = 0; m < kMessungen; ++m) {
                // The values lie between 1000.000 and 1000.100: m = 3 and b = 2 give 133 % 101 =
                // 32 and so 1000.032. With so small a spread on so large a mean, the standard
                // deviation is the difference of two nearly equal numbers, and a change in how the
                // sums are formed soon shows in the result.
                float const wert = 1000.0f + 0.001f * static_cast<float>((m * 37 + b * 11) % 101);
                box->WerteSetzen(box->NeueReferenz(messungen[size_t(m)], 0), wert, wert + 1.0f,
                                 static_cast<float>(m % 50), 999.0f, L"dB", nullptr);
            }
            box->Extrahieren(nullptr, 0);
            boxen.push_back(box);
        }
    }
    ~EzBenchBaum() {
        // Deletes the boxes entered through wurzel.boxListe while the collection still exists; the
        // vector boxen only points to them.
        for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;)
            delete static_cast<CDatenBox*>(liste.GetNext(pos));
    }
    CMessungReferenzSammlung sammlung;
    CObList liste;
    CDatenBoxWurzel wurzel;
    CDatenBox gruppe;
    std::vector<CDatenBoxEzakewe*> boxen;
};

// The same statistics of one box in a plain loop: its value.
float PlainWert(CDatenReferenzBox const& refs, CAuswLinearkombiParametersatz const& satz) {
    double summe = 0, quadrate = 0, grenzen = 0;
    float minimum = 0, maximum = 0, posMin = 0, posMax = 0;
    unsigned n = 0;
    for (unsigned i = 0; i < refs.Anzahl(); ++i) {
        CDatenReferenz const* r = refs.DReferenz(i);
        if (r->IstVerborgen())
            continue;
        float const v = r->FWert();
        // The first visible reference sets the extremes. Starting from 0 instead would leave the
        // minimum at 0 for values near 1000.
        if (n == 0) {
            minimum = maximum = v;
            posMin = posMax = r->FPosition();
        } else {
            minimum = std::min(minimum, v);
            maximum = std::max(maximum, v);
            posMin = std::min(posMin, r->FPosition());
            posMax = std::max(posMax, r->FPosition());
        }
        summe += v;
        quadrate += double(v) * double(v);
        // The limits and the position extremes do not enter the value. They are formed so that the
        // loop does the same work as the boxes, and DoNotOptimize below keeps the compiler from
        // removing them.
        grenzen += r->FGrenze();
        ++n;
    }
    double const mittel = summe / n;
    double const d = quadrate / n - mittel * mittel;
    // For equal values, rounding can push the difference slightly below 0, where the square root
    // would give NaN. The divisor is n, not n - 1.
    double const abw = d > 0 ? std::sqrt(d) : 0.0;
    benchmark::DoNotOptimize(grenzen);
    benchmark::DoNotOptimize(posMin);
    benchmark::DoNotOptimize(posMax);
    // The terms summed into a float one after the other, as the evaluation does.
    float const* f = satz.faktoren;
    // The caller compares exactly, so the order of the terms and each rounding to float matter;
    // one combined expression could differ in the last bit. With factors 5, 1, 3, 0.5, 0.25, 0, 0,
    // a mean of 1000.05, a deviation of 0.03 and extremes of 1000 and 1000.1, the value goes from
    // 5 to 1005.14 and then to about 1755.17.
    float wert = f[0];
    wert = static_cast<float>(wert + (f[1] * mittel + f[2] * abw));
    wert += f[3] * minimum + f[4] * maximum;
    return static_cast<float>(wert + (f[5] + f[6]) * mittel);
}

double EzSekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_EzakeweStatistikGegenSchleife(benchmark::State& state) {
    EzBenchBaum baum;
    CAuswLinearkombiParametersatz satz(L"Standard");
    // Mean, deviation, minimum and maximum each get a factor other than 0, so that an error in one
    // of them reaches the compared value.
    satz.FaktorenSetzen(5, 1, 3, 0.5f, 0.25f, 0, 0);
    CQuinterMFC const alle = CQuinterMFC::TheAsterisks();
    // Sized before the loop, so that the timed parts store by index and allocate nothing for the
    // results.
    std::vector<float> boxWerte(kBoxen), schleifenWerte(kBoxen);
    double boxen = 0, schleife = 0;
    int durchgang = 0;
    for (auto _ : state) {
        auto boxenRechnen = [&] {
            auto const start = std::chrono::steady_clock::now();
            for (size_t b = 0; b < baum.boxen.size(); ++b) {
                CDatenBoxEzakewe* box = baum.boxen[b];
                // The statistics are formed anew in each round, before the evaluation that
                // combines them; wert is read after both.
                box->StatistikBerechnen();
                box->Auswerten(&satz, 1, &alle);
                boxWerte[b] = box->wert;
            }
            boxen += EzSekunden(std::chrono::steady_clock::now() - start);
        };
        auto schleifeRechnen = [&] {
            auto const start = std::chrono::steady_clock::now();
            for (size_t b = 0; b < baum.boxen.size(); ++b)
                schleifenWerte[b] = PlainWert(*baum.boxen[b]->datenReferenzBox, satz);
            schleife += EzSekunden(std::chrono::steady_clock::now() - start);
        };
        // The side that goes first changes with each round, so that neither profits throughout
        // from references the other has just brought into the cache.
        if (durchgang++ % 2 == 0) {
            boxenRechnen();
            schleifeRechnen();
        } else {
            schleifeRechnen();
            boxenRechnen();
        }
        benchmark::DoNotOptimize(boxWerte.data());
        benchmark::DoNotOptimize(schleifenWerte.data());
        // Compares all 500 values for exact equality, with no tolerance. A NaN on either side also
        // counts as a difference, since it equals nothing.
        if (boxWerte != schleifenWerte) {
            state.SkipWithError("the boxes' evaluation differs from the plain loop's");
            break;
        }
        // Equal results alone do not show that the boxes did their work, so the first box is also
        // asked for its state. The negated comparison lets a NaN fail as well.
        if (!(boxWerte[0] > 1000.0f) || !baum.boxen[0]->ausgewertet || !baum.boxen[0]->hatWerte) {
            state.SkipWithError("the boxes were not evaluated");
            break;
        }
    }
    state.counters["boxen_s"] = boxen / double(state.iterations());
    state.counters["schleife_s"] = schleife / double(state.iterations());
    state.counters["verhaeltnis"] = schleife > 0 ? boxen / schleife : 0.0;
    state.counters["ziel"] = 1.5;
}

}  // namespace

// Twenty rounds, so each side goes first ten times.
BENCHMARK(BM_EzakeweStatistikGegenSchleife)->Unit(benchmark::kMillisecond)->Iterations(20);
