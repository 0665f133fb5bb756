// Narrowing three parameters of ten values over 200 commands whose channel names all three
// (the run's preparation must stay well under half a second), and as reference the same
// combination texts built by plain replacement and looked up. Both check their result.

#include "archive-presentation/reports/GtrArPrRapport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int EinschraenkenZeilen = 200;
constexpr int EinschraenkenWerte = 10;

// Input shared by both benchmarks: the parameters X, Y and Z with the values "0" to "9", and 200
// equal commands. The lists fest and modes stay empty, so only the channels narrow the values.
struct EinschraenkenAufbau {
    EinschraenkenAufbau() {
        for (wchar_t const* name : {L"X", L"Y", L"Z"}) {
            CRapportVariable v(name, L"");
            for (int i = 0; i < EinschraenkenWerte; ++i) {
                CString w;
                w.Format(L"%d", i);
                v.AuswahlHinzufuegen({w, w});
            }
            parameter.variablen.push_back(v);
        }
        for (int i = 0; i < EinschraenkenZeilen; ++i)
            rapport.NeuerBefehl()->Setzen(L"Layouts:OnWipe", L"", L"", L"", L"", L"", L"", L"K[X][Y][Z]", L"", L"", L"",
                                          L"");
        // Of the 1000 texts "K000" to "K999" just these two exist. They leave 1 and 9 for X, 2 and
        // 9 for Y, 3 and 9 for Z.
        kanaele = {L"K123", L"K999"};
    }
    CRapport rapport;
    CRapportVariablenListe parameter;
    CRapportVariablenListe fest;
    std::vector<CString> modes;
    std::vector<CString> kanaele;
};

EinschraenkenAufbau& EinschraenkenDaten() {
    // Built once, on the first call, which both benchmarks make before their timed loop. They
    // share the object, so neither may change it.
    static EinschraenkenAufbau aufbau;
    return aufbau;
}

void BM_Einschraenken(benchmark::State& state) {
    EinschraenkenAufbau& a = EinschraenkenDaten();
    for (auto _ : state) {
        // The narrowing works in place on the list it is given. Without a fresh copy the second
        // iteration would start from values already narrowed.
        CRapportVariablenListe gefragt = a.parameter;
        bool const ok = rapport::ParameterWerteEinschraenken(gefragt, a.fest, a.rapport, a.modes, a.kanaele,
                                                             CGtrArPrRapport::StandardKombinationsGrenze);
        // The order of the tests matters: the size is checked before choice 0 of X is read.
        if (!ok || gefragt.variablen[0].auswahl.size() != 2 || gefragt.variablen[0].auswahl[0].wert != L"1" ||
            gefragt.variablen[2].auswahl[1].wert != L"9") {
            state.SkipWithError("the values kept are not 1 and 9");
            break;
        }
    }
    // An item is a command line, not a combination, so the rates of the two benchmarks can be
    // compared.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * EinschraenkenZeilen);
}
BENCHMARK(BM_Einschraenken)->Unit(benchmark::kMillisecond);

void BM_EinschraenkenReferenz(benchmark::State& state) {
    EinschraenkenAufbau& a = EinschraenkenDaten();
    for (auto _ : state) {
        long treffer = 0;
        for (CRapportBefehl const* b : a.rapport.Befehle)
            for (int x = 0; x < EinschraenkenWerte; ++x)
                for (int y = 0; y < EinschraenkenWerte; ++y)
                    for (int z = 0; z < EinschraenkenWerte; ++z) {
                        // Starts from the channel as written for each combination, because Replace
                        // changes the text and the placeholders would be gone after the first one.
                        CString text = b->QuinterWieGeschrieben.channel;
                        text.Replace(L"[X]", a.parameter.variablen[0].auswahl[size_t(x)].wert);
                        text.Replace(L"[Y]", a.parameter.variablen[1].auswahl[size_t(y)].wert);
                        text.Replace(L"[Z]", a.parameter.variablen[2].auswahl[size_t(z)].wert);
                        treffer += std::find(a.kanaele.begin(), a.kanaele.end(), text) != a.kanaele.end();
                    }
        benchmark::DoNotOptimize(treffer);
        // Every command matches twice, once as "K123" and once as "K999", which makes 400 for 200
        // commands.
        if (treffer != 2 * EinschraenkenZeilen) {
            state.SkipWithError("not every match found");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * EinschraenkenZeilen);
}
BENCHMARK(BM_EinschraenkenReferenz)->Unit(benchmark::kMillisecond);

}  // namespace
