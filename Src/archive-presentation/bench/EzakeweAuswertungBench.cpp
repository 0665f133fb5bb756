// The single-value evaluation window filling its list for 10 000 visible measurements (the
// evaluation's rows, marks, slots and summary, then the rows with their colours into the list
// control) against the control's plain refill with the same rows and texts (emptied, then
// inserted). Target: the fill
// takes at most 1.5 times the plain insertion. The rows are counted and sampled against the
// references in both.

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxEzakewe.h"
#include "archive-presentation/ui/data-dialogs/EzakeweAuswertungDlg.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "FacettaTestSupport.h"
#include "platform/testing/BenchRounds.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kMessungen = 10000;

double Sekunden(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A small box tree built by hand: a root, one group and in it a single-value box with a reference
// for each of the 10 000 measurements.
struct AuswertungsBaum {
    AuswertungsBaum() {
        wurzel.Initialisieren(&sammlung, 1, 0);
        // The root refers to itself and to the list in which the heap-made boxes are collected;
        // both are set before a box is requested from the group.
        wurzel.wurzel = &wurzel;
        wurzel.boxListe = &liste;
        gruppe.Initialisieren(&sammlung, 2, 19);
        wurzel.UnterboxEinfuegen(&gruppe, nullptr);
        CQuinterMFC q;
        q.Mode(L"M");
        q.Channel(L"K");
        q.Location(L"L");
        q.Instrument(L"I");
        q.Parameter(L"P");
        box = static_cast<CDatenBoxEzakewe*>(gruppe.EzakeweBoxHolen(q, 0));
        for (int m = 0; m < kMessungen; ++m) {
            CMessungReferenz* messung = sammlung.NeueMessung();
            // Times lie 7 seconds apart and serial numbers differ, so no two measurements
            // coincide. Every third one gets "PS 1", the others "PS 2".
            messung->EigenschaftenSetzen(1767225600 + 7 * m, CString(("SN" + std::to_string(m)).c_str()), L"T", L"B",
                                         m % 3 == 0 ? L"PS 1" : L"PS 2", L"L");
            // Spreads the values from 20.00 to 30.00 out of order: m = 10 gives 370 and so 23.70.
            // As 37 and 1001 share no factor, all 1001 steps occur before one repeats.
            const float wert = 20.0f + 0.01f * static_cast<float>((m * 37) % 1001);
            box->WerteSetzen(box->NeueReferenz(messung, 0), wert, 25.0f, static_cast<float>(m % 50), 24.0f, L"dB",
                             nullptr);
        }
    }
    ~AuswertungsBaum() {
        // Runs before the members are destroyed, so the root and the group still exist while the
        // collected boxes are deleted.
        for (POSITION pos = liste.GetHeadPosition(); pos != nullptr;)
            delete static_cast<CDatenBox*>(liste.GetNext(pos));
    }
    CMessungReferenzSammlung sammlung;
    CObList liste;
    CDatenBoxWurzel wurzel;
    CDatenBox gruppe;
    CDatenBoxEzakewe* box = nullptr;
};

// Every 997th row shows its reference's value.
bool ZeilenRichtig(CXListCtrl& control, CDatenBoxEzakewe const& box, int wertSpalte) {
    // The list has three rows more than there are measurements; only the first 10 000 are sampled.
    if (control.GetItemCount() != kMessungen + 3)
        return false;
    for (int r = 0; r < kMessungen; r += 997) {
        auto const* ref = static_cast<CDatenReferenz const*>(control.GetItemDataPtr(r));
        CString wert;
        // A missing reference is formatted as -1 merely to avoid reading through a null pointer;
        // the test below rejects it anyway.
        wert.Format(L"%6.3f", double(ref != nullptr ? ref->FWert() : -1.0f));
        // The row's reference must be the very object the box finds for that measurement, and the
        // cell must show its value in the same format.
        if (ref == nullptr || box.datenReferenzBox->DRefZurMessung(ref->Messung()) != ref ||
            control.GetItemText(r, wertSpalte) != wert)
            return false;
    }
    return true;
}

void BM_EzakeweAuswertungGegenEinfuegen(benchmark::State& state) {
    facettatest::StartWindowsAndSeas();
    AuswertungsBaum baum;
    // Declared after the tree whose box it points to, so the window object is destroyed first.
    CEzakeweAuswertungDlg dlg(baum.box);
    dlg.OptionenDialog().werte.markenModus = 1;
    dlg.Zeigen();
    if (!dlg.Offen()) {
        state.SkipWithError("the window did not open");
        return;
    }
    CXListCtrl& control = dlg.Liste();
    const int spalten = control.GetColumnCount();
    double fuellen = 0.0;
    double einfuegen = 0.0;
    double auswertung = 0.0;
    platform::testing::LoopFailure loopFailure;
    for (auto _ : state) {
        // The two fills are measured with their own clock readings; pausing the benchmark's timer
        // for the checks does not touch these sums.
        auto const start = std::chrono::steady_clock::now();
        dlg.ListeFuellen();
        auto const mitte = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (!ZeilenRichtig(control, *baum.box, 3))
            loopFailure.Note("the evaluation's rows are not the references'");
        // The evaluation alone, without the list: what bounds the fill.
        {
            // A second evaluation with a constant colour and no list control gives the share of
            // the fill that the control cannot influence. It is reported on its own and not
            // subtracted.
            CEzakeweAuswertung allein;
            auto const a = std::chrono::steady_clock::now();
            allein.Fuellen(*baum.box, true, 1, {}, [](int) { return COLORREF(0); });
            auswertung += Sekunden(std::chrono::steady_clock::now() - a);
            if (allein.zeilen.size() != size_t(kMessungen))
                loopFailure.Note("the evaluation lost rows");
        }
        // Texts and row pointers are copied out beforehand, so the plain insertion is not charged
        // for reading them from the control.
        std::vector<std::vector<CString>> texte(size_t(control.GetItemCount()));
        std::vector<void const*> daten(texte.size());
        for (int r = 0; r < control.GetItemCount(); ++r) {
            daten[size_t(r)] = control.GetItemDataPtr(r);
            for (int c = 0; c < spalten; ++c)
                texte[size_t(r)].push_back(control.GetItemText(r, c));
        }
        state.ResumeTiming();
        // Both start from the filled list and end with the same rows.
        auto const vorEinfuegen = std::chrono::steady_clock::now();
        // Emptying the filled list counts towards the plain side, because the refill above also
        // starts from a filled list.
        control.DeleteAllItems();
        control.SetBatchInsertMode(true);
        for (int r = 0; r < int(texte.size()); ++r) {
            // The other columns go to the row the control reports, not to the one asked for.
            int const row = control.InsertItem(r, texte[size_t(r)][0], daten[size_t(r)]);
            for (int c = 1; c < spalten; ++c)
                control.SetItemText(row, c, texte[size_t(r)][size_t(c)]);
        }
        // Batch mode ends before the clock is read, so work the control puts off until then is
        // still counted.
        control.SetBatchInsertMode(false);
        auto const ende = std::chrono::steady_clock::now();
        fuellen += Sekunden(mitte - start);
        einfuegen += Sekunden(ende - vorEinfuegen);
        state.PauseTiming();
        // The refill must restore pointers and texts alike, which also gives the next round the
        // same starting list.
        if (!ZeilenRichtig(control, *baum.box, 3))
            loopFailure.Note("the plain insertion lost rows");
        state.ResumeTiming();
    }
    loopFailure.RefuseAfterLoop(state);
    state.counters["fuellen_s"] = fuellen / double(state.iterations());
    state.counters["einfuegen_s"] = einfuegen / double(state.iterations());
    // 0.6 s against 0.5 s gives 1.2, within the target of 1.5; a plain time of zero yields 0
    // instead of a division by zero.
    state.counters["verhaeltnis"] = einfuegen > 0 ? fuellen / einfuegen : 0.0;
    state.counters["auswertung_s"] = auswertung / double(state.iterations());
    state.counters["ziel"] = 1.5;
    // The window is closed while the tree it shows still exists.
    dlg.DestroyWindow();
}

}  // namespace

BENCHMARK(BM_EzakeweAuswertungGegenEinfuegen)->Unit(benchmark::kMillisecond)->Iterations(5);
