// The list page rebuilding its rows for 20 000 measurements (the list's sorting and texts, rows
// with their colours into the list control, the columns sized to their widest texts) against the
// control's plain insertion of the same rows and texts with the control's own sizing of the
// columns to them (timed apart: breiten_s). Target: the rebuild takes at most 1.5 times the plain
// insertion with its sizing (verhaeltnis); verhaeltnis_ohne_breiten sets it against the insertion
// alone.
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/measurement-list/GtrArPrListeSeite.h"

#include "archive/MessungReferenz.h"

#include "BenchArchive.h"

#include "FacettaTestSupport.h"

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

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_ListeAufbauGegenEinfuegen(benchmark::State& state) {
    facettatest::StartWindowsAndSeas();
    pellionbench::Archive const archive("pellion-list-bench", kArchive, kMessungen);
    if (archive.pfade.size() != size_t(kArchive)) {
        state.SkipWithError("the archives could not be written");
        return;
    }
    std::filesystem::path const& ordner = archive.ordner;
    {
        CResourceSea sea;
        CGtrArchivPresent modul;
        modul.AttachApplicationSea(&sea, CString(ordner.c_str()));
        modul.Create(L"ArchivPresent", nullptr);
        for (CString const& pfad : archive.pfade)
            modul.ArchivSeite()->ArchivEinlesen(pfad, false, nullptr);
        CPropertySheet3d blatt(L"Liste");
        CGtrArPrListeSeite seite(modul);
        blatt.AddPage(&seite);
        blatt.DisplayDialog(nullptr);
        CGtrArPrListe& liste = *modul.ListenSeite();
        // The plain insertion: the same rows' texts made beforehand.
        CXListCtrlT<CMessungReferenz>& control = seite.liste;
        double aufbau = 0.0;
        double einfuegen = 0.0;
        double breiten = 0.0;
        platform::testing::LoopFailure loopFailure;
        for (auto _ : state) {
            auto const start = std::chrono::steady_clock::now();
            seite.ZeilenAufbauen();
            auto const mitte = std::chrono::steady_clock::now();
            state.PauseTiming();
            bool richtig = control.GetItemCount() == kArchive * kMessungen;
            std::vector<std::vector<CString>> texte(size_t(liste.AnzahlZeilen()));
            for (int r = 0; r < liste.AnzahlZeilen(); ++r)
                for (int c = 0; c < liste.AnzahlSpalten(); ++c)
                    texte[size_t(r)].push_back(liste.ZeilenText(r, c));
            for (int r = 0; richtig && r < control.GetItemCount(); r += 997)
                richtig = control.GetItemText(r, 1) == texte[size_t(r)][1];
            if (!richtig)
                loopFailure.Note("the rows are not the list's");
            control.DeleteAllItems();
            state.ResumeTiming();
            auto const vorEinfuegen = std::chrono::steady_clock::now();
            control.SetBatchInsertMode(true);
            for (int r = 0; r < int(texte.size()); ++r) {
                int const row = control.InsertItem(r, texte[size_t(r)][0], liste.MessungInZeile(r));
                for (int c = 1; c < int(texte[size_t(r)].size()); ++c)
                    control.SetItemText(row, c, texte[size_t(r)][size_t(c)]);
            }
            control.SetBatchInsertMode(false);
            auto const eingefuegt = std::chrono::steady_clock::now();
            // The rebuild sizes every column to its widest text: so does the reference.
            for (int c = 0; c < control.GetColumnCount(); ++c)
                control.SetColumnWidth(c, LVSCW_AUTOSIZE_USEHEADER);
            control.AutosizeColumnWidth(-1);
            auto const ende = std::chrono::steady_clock::now();
            aufbau += Sekunden(mitte - start);
            einfuegen += Sekunden(eingefuegt - vorEinfuegen);
            breiten += Sekunden(ende - eingefuegt);
            state.PauseTiming();
            if (control.GetItemCount() != kArchive * kMessungen)
                loopFailure.Note("the plain insertion lost rows");
            state.ResumeTiming();
        }
        loopFailure.RefuseAfterLoop(state);
        state.counters["aufbau_s"] = aufbau / double(state.iterations());
        state.counters["einfuegen_s"] = einfuegen / double(state.iterations());
        state.counters["breiten_s"] = breiten / double(state.iterations());
        state.counters["verhaeltnis"] = einfuegen + breiten > 0 ? aufbau / (einfuegen + breiten) : 0.0;
        state.counters["verhaeltnis_ohne_breiten"] = einfuegen > 0 ? aufbau / einfuegen : 0.0;
        state.counters["ziel"] = 1.5;
        blatt.DestroyWindow();
    }
}

}  // namespace

BENCHMARK(BM_ListeAufbauGegenEinfuegen)->Unit(benchmark::kMillisecond)->Iterations(5);
