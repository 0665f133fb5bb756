// A run of a 10 000-line report with 50 variables against a receiver of the remote-control
// command, and as reference the same commands sent straight to the dispatcher with the texts
// already substituted. Both check that every command arrived with its substituted texts (by
// their lengths).

#include "archive-presentation/reports/Rapport.h"

#include "Bellcove/PrWin.h"
#include "module-framework/CommandDispatcher.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Zeilen = 10000;
constexpr int Variablen = 50;

// Counts the commands that arrive and adds up the lengths of text 1 and the channel. Comparing
// sums of lengths shows that the substituted texts came through, at little cost inside the timed
// loop.
class Empfaenger : public CCommandDispatcherClient {
public:
    explicit Empfaenger(CCommandDispatcher& d) {
        d.AddClient(rapport::FernbedienenBefehl, this, AsCommandHandler(&Empfaenger::Befehl), L"bench", nullptr);
    }
    long Befehl(unsigned long, void const* daten, wchar_t const*, void const*) {
        // The dispatcher passes an untyped pointer. The cast holds only while senders of this
        // command pass an SFernbedienungPaar.
        auto const* paar = static_cast<SFernbedienungPaar const*>(daten);
        laenge += paar->fuenf->Text(1).GetLength() + paar->sechs->channel.GetLength();
        ++anzahl;
        return 1;
    }
    long anzahl = 0;
    long laenge = 0;
};

// Prepares the lines twice: as written in rapport, for the full run, and already substituted in
// fertige, for the dispatcher alone. textLaenge is the sum that both benchmarks must reach in
// every iteration.
struct Aufbau {
    Aufbau() {
        for (int v = 0; v < Variablen; ++v) {
            CString name;
            name.Format(L"V%d", v);
            CString wert;
            wert.Format(L"Wert %d", v);
            variablen.Definieren(name, wert);
        }
        wchar_t const* const texte[] = {L"Layouts:OnWipe", L"Daten:DatenVorhanden", L"GraphMod:OnApply",
                                        L"Layouts:OnPrint"};
        for (int i = 0; i < Zeilen; ++i) {
            CString t1;
            t1.Format(L"Seite [V%d]", i % Variablen);
            CString q2;
            q2.Format(L"K{V%d}", (i * 7) % Variablen);
            rapport.NeuerBefehl()->Setzen(texte[i % 4], t1, L"Plot", L"", L"4", L"7", L"m", q2, L"o", L"i", L"p", L"");
            // A copy, so that the line in rapport keeps its placeholders for BM_Bericht to
            // substitute.
            CRapportBefehl fertig = *rapport.Befehle.back();
            fertig.VariablenEinsetzen(variablen);
            fertige.push_back(fertig);
            textLaenge += fertig.Texte.Text(1).GetLength() + rapport::Quinter(fertig.Quinter, 2).GetLength();
        }
    }
    CRapport rapport;
    CRapportVariablenListe variablen;
    std::vector<CRapportBefehl> fertige;
    // Of the substituted text 1 and key text 2 of every line together.
    long textLaenge = 0;
};

Aufbau& Daten() {
    static Aufbau aufbau;
    return aufbau;
}

void BM_Bericht(benchmark::State& state) {
    // Output of the run goes to a handler that drops it, so that printing does not enter the
    // measured time.
    PrWin::InstallOutputHandler([](PrWin::Category, PrWin::Style, wchar_t const*) {});
    Aufbau& a = Daten();
    CCommandDispatcher dispatcher;
    Empfaenger empfaenger(dispatcher);
    for (auto _ : state) {
        // The counters start anew in each iteration, since the check below compares them with the
        // sums of a single pass.
        empfaenger.anzahl = 0;
        empfaenger.laenge = 0;
        bool const gut = a.rapport.Ausfuehren(&dispatcher, a.variablen, 0);
        benchmark::DoNotOptimize(gut);
        if (!gut || empfaenger.anzahl != Zeilen || empfaenger.laenge != a.textLaenge) {
            state.SkipWithError("not every line was run with its variables");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Zeilen);
}
BENCHMARK(BM_Bericht)->Unit(benchmark::kMillisecond);

void BM_DispatcherAllein(benchmark::State& state) {
    Aufbau& a = Daten();
    CCommandDispatcher dispatcher;
    Empfaenger empfaenger(dispatcher);
    for (auto _ : state) {
        empfaenger.anzahl = 0;
        empfaenger.laenge = 0;
        // Skips the interpreter: no variables, no conditions, just the sending. The difference to
        // BM_Bericht is what the run itself costs.
        for (CRapportBefehl const& b : a.fertige)
            benchmark::DoNotOptimize(CFernbedienung::Senden(&dispatcher, b.Text, b.Texte, b.Quinter));
        if (empfaenger.anzahl != Zeilen || empfaenger.laenge != a.textLaenge) {
            state.SkipWithError("not every command arrived");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * Zeilen);
}
BENCHMARK(BM_DispatcherAllein)->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main for this program, so another source linked into it must not use the macro as well.
BENCHMARK_MAIN();
