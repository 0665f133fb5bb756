// The report editor opened offscreen on a report of 5 000 commands (window, columns, rows with
// their icons and twelve cells) against inserting the same rows, made beforehand, into the
// editor's list control. Target: opening takes at most 0.3 s.
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportEditieren.h"
#include "archive-presentation/ui/reports/RapportEditDialog.h"

#include "FacettaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/ui/UiTesting.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kBefehle = 5000;

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Cycles through eight command texts and fills two fields at intervals of 3 and 5, so that the
// rows differ. Command 15, for example, gets "Def:Var", "Objekt 15", "Hochlauf" and "S".
void Fuellen(CRapport& rapport) {
    wchar_t const* const texte[] = {L"Daten:Zeigen", L"Layouts:OnWischen", L"Show:Kurve [K]", L"// Kommentar",
                                    L"Call:Unter",   L"Wenn:Definiert",    L"GraphMod:OnOK",  L"Def:Var"};
    for (int i = 0; i < kBefehle; ++i) {
        rapport::BefehlFelder f;
        f[0] = texte[i % 8];
        f[1].Format(L"Objekt %d", i);
        f[2] = L"Arg";
        f[6] = i % 3 == 0 ? L"Hochlauf" : L"";
        f[7] = L"K1";
        f[11] = i % 5 == 0 ? L"S" : L"";
        rapport::BefehlFelderSchreiben(f, *rapport.NeuerBefehl());
    }
}

// Times two things per round on the same list control: opening the editor, and inserting prepared
// rows. The page is declared before the editor, which points to it, and so outlives it.
void BM_EditorOeffnen(benchmark::State& state) {
    facettatest::StartWindowsAndSeas();
    CGtrArPrRapport seite;
    seite.RapportSee = std::make_unique<CResourceSea>();
    CRapport* rapport = seite.RapportListe.NeuerRapport(L"Gross");
    Fuellen(*rapport);
    seite.AktuellerRapport = rapport;
    CRapportEditDialog editor(&seite);
    editor.rapportListe = &seite.RapportListe;
    editor.RapportSetzen(rapport, seite.RapportSee.get());
    // The reference's rows, made beforehand.
    std::vector<std::array<CString, 12>> zeilen;
    // These rows and icons serve twice, as the expected content of the opened editor and as the
    // input of the reference insertion.
    std::vector<int> icons;
    for (CRapportBefehl const* b : rapport->Befehle) {
        zeilen.push_back(rapport::EditorZeile(*b));
        icons.push_back(rapport::EditorIcon(*b));
    }
    double oeffnen = 0;
    double einfuegen = 0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        auto const start = std::chrono::steady_clock::now();
        editor.Anzeigen();
        // Pending messages belong to the measured time; otherwise work the window has put off
        // would not count.
        platform::ui::PumpPending();
        auto const offen = std::chrono::steady_clock::now();
        state.PauseTiming();
        CXListCtrlT<CRapportBefehl>& liste = editor.liste;
        // Runs with the timer paused. The step of 499 samples 11 rows, 0 to 4990, and a wrong item
        // count skips the sampling, so no missing row is read.
        bool richtig = editor.Offen() && liste.GetItemCount() == kBefehle;
        for (int r = 0; richtig && r < kBefehle; r += 499)
            richtig = liste.GetItemText(r, 1) == zeilen[size_t(r)][1] && liste.GetItemImage(r, 0) == icons[size_t(r)] &&
                      liste.GetItemDataPtr(r) == rapport->Befehle[size_t(r)] &&
                      liste.GetItemText(r, 4) == zeilen[size_t(r)][4];
        if (!richtig) {
            state.SkipWithError("the editor's rows are not the report's");
            break;
        }
        // The reference has to start from an empty list; the columns and the window stay as the
        // editor made them.
        liste.DeleteAllItems();
        state.ResumeTiming();
        auto const vorEinfuegen = std::chrono::steady_clock::now();
        liste.SetBatchInsertMode(true);
        for (int r = 0; r < kBefehle; ++r) {
            int const z = liste.InsertItem(r, zeilen[size_t(r)][0], rapport->Befehle[size_t(r)]);
            liste.SetItemImage(z, 0, icons[size_t(r)]);
            for (int s = 1; s < 12; ++s)
                liste.SetItemText(z, s, zeilen[size_t(r)][size_t(s)]);
        }
        liste.SetBatchInsertMode(false);
        platform::ui::PumpPending();
        auto const ende = std::chrono::steady_clock::now();
        state.PauseTiming();
        // Noted without leaving the loop, so that the editor is still closed and the next round
        // opens it anew.
        if (liste.GetItemCount() != kBefehle)
            loopFailure.Note("the reference rows are missing");
        editor.Schliessen();
        platform::ui::PumpPending();
        state.ResumeTiming();
        // Kept in separate sums because the benchmark's own time covers opening and insertion
        // together.
        oeffnen += Sekunden(offen - start);
        einfuegen += Sekunden(ende - vorEinfuegen);
    }
    loopFailure.RefuseAfterLoop(state);
    double const n = double(state.iterations());
    state.counters["oeffnen_s"] = oeffnen / n;
    state.counters["einfuegen_s"] = einfuegen / n;
    // Above 1 when opening costs more than the bare insertion; 0 stands in when no insertion time
    // was summed.
    state.counters["verhaeltnis"] = einfuegen > 0 ? oeffnen / einfuegen : 0;
    // Reports the target as 1 or 0; missing it does not fail the benchmark.
    state.counters["ziel_0_3s"] = oeffnen / n <= 0.3 ? 1 : 0;
}
// The fixed count of 5 keeps the run short, as every round opens a window and builds the rows
// twice.
BENCHMARK(BM_EditorOeffnen)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
