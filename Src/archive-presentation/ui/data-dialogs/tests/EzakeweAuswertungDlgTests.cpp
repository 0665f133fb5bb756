// The single-value evaluation window and its options, offscreen and driven by clicks and keys:
// the list's rows, cells, marks and summary rows (mean and deviation from numpy), the bench
// column only for two benches; the plot's curves in both modes and the limit distribution
// hidden and shown again through the options; a fixed interval and resolution against
// numpy.histogram; a double click moving the cursor to the row (time series) or the value
// (distribution); a header click sorting the rows and the series; "Exp" sorting the box by
// value only after a numeric column's sort; "Mk"; no visible
// measurement; the window made through the box's context menu; the data page's key filter
// writing into the tree's filter quinter; with the presentation's pages: group slots and
// colours, groups off and on, the focus measurement, marks, and the options saved and not saved.
// Pictures of both plot modes and the options.

#include "archive-presentation/ui/data-dialogs/EzakeweAuswertungDlg.h"

#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArPrDaten.h"
#include "archive-presentation/ui/data-dialogs/EzakeweClavisFilter.h"

#include "../../../tests/PellionTestSupport.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"
#include "archive/QuinterMFC.h"
#include "module-framework/CommandDispatcher.h"

#include "Bellcove/ResourceSea.h"
#include "Sibrant/MeasuringUnit.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Processes.h"
#include "platform/ui/UiTesting.h"

#include "FacettaTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cwchar>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Dlg = CEzakeweAuswertungDlg;
using Optn = CEzakeweAuswerteOptnDlg;

// One test measurement. The numbers are binary fractions, so float comparisons with == hold
// exactly. Of the rows below, 1, 3 and 5 lie above their limit, 0 and 4 below it, and row 2 equals
// it (2.0 against 2.0), which tests the strict comparison in both mark modes. A stand of 1 becomes
// bench "PS 2" in Fuellen. The export test reuses the struct for values read back and leaves stand
// at 0.
struct Wert {
    float wert, grenze, position;
    int stand;
};
// Two benches; the hidden one is not listed.
const std::vector<Wert> kWerte = {{1.5f, 2.0f, 10, 0},  {2.5f, 2.0f, 20, 0},  {2.0f, 2.0f, 30, 0},
                                  {3.25f, 3.0f, 40, 0}, {0.75f, 1.0f, 50, 0}, {4.0f, 3.5f, 60, 1}};
// Larger than the listed values, so counting it by mistake shows up: the mean would move from 14 /
// 6 = 2.333 to 23 / 7 = 3.286.
constexpr float kVerborgen = 9.0f;

// Runs a script without arguments and returns its output. A failing script is reported by a
// non-fatal check, so the caller still gets the text and has to check that it can be parsed.
std::string Python(std::string const& script) {
    std::string ausgabe;
    EXPECT_EQ(platform::testing::RunPythonScript(script, {}, ausgabe), 0) << ausgabe;
    return ausgabe;
}

// A box in a test tree without the presentation's pages, so no groups take part and the curves
// land in slot 0. Dialogs are locals of the tests and therefore die before TearDown and before the
// tree that they refer to.
class EzakeweAuswertungFenster : public ::testing::Test {
protected:
    // The expected texts are German, so both the resource language and the thread's UI language
    // are set. The thread's old language is kept first, because it outlives the test.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_sprache = GetThreadUILanguage();
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_box = m_baum.Box(L"Pegel");
    }
    // Also undoes the languages that the Italian and Spanish test sets in its loop.
    void TearDown() override {
        SetThreadUILanguage(m_sprache);
        platform::SetResourceLanguage(0);
    }
    // Adds six visible measurements and then a hidden one. Call it before the dialog is shown, as
    // the list is filled from the box. With zweiStaende false the measurements share bench "PS 1",
    // which drops the bench column and moves the later columns one to the left.
    void Fuellen(bool zweiStaende = true) {
        int sekunde = 0;
        for (Wert const& w : kWerte) {
            CDatenReferenz* ref = m_baum.Messung(m_box, w.wert, w.grenze, w.position, 0);
            ++sekunde;
            // The counter is raised before its use, so it runs from 1 to 6. Times ascend in steps
            // of 60 while serial numbers descend from SN9 to SN4, so sorting by serial number
            // reverses the insertion order and can't pass by accident.
            ref->Messung()->EigenschaftenSetzen(1767225600 + 60 * sekunde,
                                                CString((L"SN" + std::to_wstring(10 - sekunde)).c_str()), L"T", L"B",
                                                zweiStaende && w.stand == 1 ? L"PS 2" : L"PS 1", L"L");
            m_refs.push_back(ref);
        }
        // Not put into m_refs, so that the indices there stay the same as in kWerte.
        m_baum.Messung(m_box, kVerborgen, 0, 0, 0, true);
    }
    static CString Text(CXListCtrl& liste, int row, int spalte) { return liste.GetItemText(row, spalte); }
    // Empties the edit first so that the typed characters become its whole content, then pumps the
    // queue so that the dialog has handled the input before the test goes on.
    static void Tippen(CWnd& fenster, int id, const wchar_t* text) {
        fenster.SetDlgItemText(id, L"");
        platform::ui::SendText(fenster.GetDlgItem(id)->GetSafeHwnd(), text);
        platform::ui::PumpPending();
    }
    // Takes the row's position from the list itself, so the helper doesn't depend on fonts or row
    // heights. The final true makes it a double click.
    static void ZeileDoppelklicken(Dlg& dlg, int row) {
        CRect feld;
        dlg.Liste().GetSubItemRect(row, 0, LVIR_BOUNDS, feld);
        platform::ui::SendClick(dlg.Liste().m_hWnd, feld.CenterPoint().x, feld.CenterPoint().y, true);
        platform::ui::PumpPending();
    }
    // The click goes to the header's own window, in its coordinates, not to the list. The column
    // index depends on whether the bench column is present.
    static void KopfKlicken(Dlg& dlg, int spalte) {
        CRect feld;
        dlg.Liste().Header().GetItemRect(spalte, &feld);
        platform::ui::SendClick(dlg.Liste().Header().m_hWnd, feld.CenterPoint().x, feld.CenterPoint().y);
        platform::ui::PumpPending();
    }

    pelliontest::EzBaum m_baum;
    CDatenBoxEzakewe* m_box = nullptr;
    // The visible references in insertion order: m_refs[i] belongs to kWerte[i], which is also row
    // i as long as no column has been sorted.
    std::vector<CDatenReferenz*> m_refs;

private:
    // The thread's UI language before the test, put back by TearDown.
    LANGID m_sprache = 0;
};

TEST_F(EzakeweAuswertungFenster, ListRowsMarksAndSummaryRows) {
    Fuellen();
    Dlg dlg(m_box);
    // Set before Zeigen because the colours of the value cells are worked out while the list is
    // being filled.
    dlg.OptionenDialog().werte.markenModus = 1;
    dlg.Zeigen();
    ASSERT_TRUE(dlg.Offen());
    CXListCtrl& liste = dlg.Liste();
    EXPECT_EQ(facettatest::ControlText(dlg, Dlg::IdTitel), m_box->PfadName());
    EXPECT_EQ(facettatest::ControlText(dlg, Dlg::IdAnzahl), L"6");
    // Six measurements plus an empty row (6), the mean and deviation (7) and the "Lern-MW" row
    // (8). The hidden measurement appears neither here nor in the count above.
    ASSERT_EQ(liste.GetItemCount(), 6 + 3);
    ASSERT_EQ(liste.GetColumnCount(), 6) << "two benches: the bench column";
    // numpy's std divides by n, not n - 1. For these values the mean is 14 / 6 = 2.333 and the
    // deviation sqrt(39.625 / 6 - 2.3333^2) = 1.077. Both are printed as %6.3f, the list's own
    // cell format, so the strings can be compared directly.
    const std::string summe = Python("import numpy as np\n"
                                     "v = np.array([1.5, 2.5, 2.0, 3.25, 0.75, 4.0])\n"
                                     "print('%6.3f|%6.3f' % (v.mean(), v.std()))\n");
    const auto strich = summe.find('|');
    // Stops here if the script failed, since the substr calls further down need the separator.
    ASSERT_NE(strich, std::string::npos);
    for (size_t i = 0; i < kWerte.size(); ++i) {
        const int row = static_cast<int>(i);
        // Each row carries its reference as item data, so the link from row to measurement doesn't
        // rest on the row number.
        EXPECT_EQ(liste.GetItemDataPtr(row), m_refs[i]);
        EXPECT_EQ(Text(liste, row, 0), m_refs[i]->Messung()->ZeitText());
        EXPECT_EQ(Text(liste, row, 1), m_refs[i]->Messung()->Seriennummer());
        EXPECT_EQ(Text(liste, row, 2), kWerte[i].stand == 1 ? L"PS 2" : L"PS 1");
        CString wert;
        wert.Format(L"%6.3f", double(kWerte[i].wert));
        EXPECT_EQ(Text(liste, row, 3), wert);
        COLORREF text = 0, grund = 0;
        ASSERT_TRUE(liste.GetItemColors(row, 3, text, grund));
        // Mode 1: above its limit; a value equal to its limit stays white.
        EXPECT_EQ(grund, kWerte[i].wert > kWerte[i].grenze ? RGB(255, 150, 150) : RGB(255, 255, 255)) << row;
    }
    // The format pads to six characters: 3.0 becomes " 3.000" with a leading blank, 40.0 fills the
    // width as "40.000".
    EXPECT_EQ(Text(liste, 3, 4), L" 3.000");
    EXPECT_EQ(Text(liste, 3, 5), L"40.000");
    EXPECT_EQ(Text(liste, 6, 0), L"");
    EXPECT_EQ(Text(liste, 7, 0), CString(L"Mittelwert: ") + CString(summe.substr(0, strich).c_str()));
    // Exactly six characters are taken, which leaves out the line end that print adds after the
    // deviation.
    EXPECT_EQ(Text(liste, 7, 1), CString(L"Standardabw.: ") + CString(summe.substr(strich + 1, 6).c_str()));
    // Two blanks: one ends the label, the other is the padding of " 0.000".
    EXPECT_EQ(Text(liste, 8, 0), L"Lern-MW:  0.000");
    COLORREF text = 0, grund = 0;
    ASSERT_TRUE(liste.GetItemColors(7, 1, text, grund));
    EXPECT_EQ(grund, RGB(200, 190, 255));
    ASSERT_TRUE(liste.GetItemColors(8, 0, text, grund));
    EXPECT_EQ(grund, RGB(200, 255, 190));
    // Enter closes the window.
    platform::ui::SendKey(dlg.GetSafeHwnd(), VK_RETURN);
    platform::ui::PumpPending();
    EXPECT_FALSE(dlg.Offen());
}

// Without the bench column the value moves from column 3 to 2 and the limit from 4 to 3. Mode 2
// colours rows 0 (1.5 below 2.0) and 4 (0.75 below 1.0); row 2, equal to its limit, stays white
// here as well.
TEST_F(EzakeweAuswertungFenster, OneBenchLeavesOutItsColumnAndModeTwoMarksBelow) {
    Fuellen(false);
    Dlg dlg(m_box);
    dlg.OptionenDialog().werte.markenModus = 2;
    dlg.Zeigen();
    CXListCtrl& liste = dlg.Liste();
    // The bench column is the one that is missing; the other five keep their order.
    ASSERT_EQ(liste.GetColumnCount(), 5);
    for (size_t i = 0; i < kWerte.size(); ++i) {
        COLORREF text = 0, grund = 0;
        ASSERT_TRUE(liste.GetItemColors(int(i), 2, text, grund));
        EXPECT_EQ(grund, kWerte[i].wert < kWerte[i].grenze ? RGB(255, 150, 150) : RGB(255, 255, 255)) << i;
    }
    CString grenze;
    grenze.Format(L"%6.3f", double(kWerte[1].grenze));
    EXPECT_EQ(Text(liste, 1, 3), grenze);
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDCANCEL));
    EXPECT_FALSE(dlg.Offen());
}

// Goes through one window in sequence: distribution, time series, distribution again, then the
// options. The steps build on each other, as the check boxes are toggled by clicks and keep their
// state between them.
TEST_F(EzakeweAuswertungFenster, PlotModesAndTheOptionsDrivenByClicks) {
    Fuellen();
    Dlg dlg(m_box);
    dlg.Zeigen();
    ASSERT_NE(dlg.Plot().DasScope(), nullptr);
    // First shown as distributions, the limit one too.
    EXPECT_FALSE(dlg.zeitreihe);
    // A curve index of -1 stands for a slot without a curve, so >= 0 means that it is drawn. Here
    // slot 0 holds everything, and the slots after it must be empty.
    ASSERT_GE(dlg.HauptKurve(0), 0);
    ASSERT_GE(dlg.GrenzKurve(0), 0);
    for (int s = 1; s < Dlg::kSlots; ++s)
        EXPECT_EQ(dlg.HauptKurve(s), -1) << s;
    EXPECT_EQ(dlg.Plot().KurvenFarbe(dlg.HauptKurve(0)), 3);
    EXPECT_EQ(dlg.Plot().KurvenFarbe(dlg.GrenzKurve(0)), 2);
    facettatest::RenderPicture(dlg, "pellion-ezakewe-verteilung.png");

    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdZeitreihe));
    EXPECT_TRUE(dlg.zeitreihe);
    // The curve indices are asked for again after the change of mode instead of being reused.
    ASSERT_GE(dlg.HauptKurve(0), 0);
    ASSERT_GE(dlg.GrenzKurve(0), 0);
    // Six points: the hidden measurement doesn't enter the series either, and the order is that of
    // the list.
    ASSERT_EQ(dlg.Reihe(0).DLen(), 6u);
    for (unsigned i = 0; i < 6; ++i)
        EXPECT_EQ(dlg.Reihe(0)[i], kWerte[i].wert);
    facettatest::RenderPicture(dlg, "pellion-ezakewe-zeitreihe.png");
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdVerteilung));
    EXPECT_FALSE(dlg.zeitreihe);

    // The options show the window's groups flag; the limit distribution hidden by Apply.
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdOptionen));
    // The options dialog belongs to the window and can be reached before it is opened and after it
    // is closed, so this reference stays good for the rest of the test.
    Optn& optn = dlg.OptionenDialog();
    ASSERT_TRUE(optn.Offen());
    EXPECT_EQ(optn.IsDlgButtonChecked(Optn::IdGruppen), 1u);
    // The edits for the interval and the resolution are enabled only after their automatic box has
    // been switched off, which happens further down.
    EXPECT_FALSE(facettatest::ControlEnabled(optn, Optn::IdMin)) << "automatic interval";
    EXPECT_FALSE(facettatest::ControlEnabled(optn, Optn::IdAufloesung));
    facettatest::RenderPicture(optn, "pellion-ezakewe-optionen.png");
    // A click toggles the box, and Apply carries the new state to the plot while the options stay
    // open. Hiding the limit distribution must leave the main curve in place; the second pair of
    // clicks brings the limit curve back.
    EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdGrenzVerteilung));
    EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdUebernehmen));
    const int haupt = dlg.HauptKurve(0);
    EXPECT_GE(haupt, 0);
    EXPECT_EQ(dlg.GrenzKurve(0), -1);
    EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdGrenzVerteilung));
    EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdUebernehmen));
    EXPECT_GE(dlg.GrenzKurve(0), 0);
    EXPECT_GE(dlg.HauptKurve(0), 0);

    // A fixed interval and resolution, typed.
    EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdAutoIntervall));
    EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdAutoAufloesung));
    EXPECT_TRUE(facettatest::ControlEnabled(optn, Optn::IdMin));
    EXPECT_TRUE(facettatest::ControlEnabled(optn, Optn::IdAufloesung));
    Tippen(optn, Optn::IdMin, L"0");
    Tippen(optn, Optn::IdMax, L"5");
    Tippen(optn, Optn::IdAufloesung, L"0.5");
    EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdUebernehmen));
    EXPECT_EQ(dlg.intervallMin, 0.0f);
    EXPECT_EQ(dlg.intervallMax, 5.0f);
    EXPECT_EQ(dlg.aufloesung, 0.5f);
    // arange leaves out its stop, so 5.25 gives the edges 0, 0.5 .. 5.0 and thus ten bins. A value
    // on an edge belongs to the bin above it: 2.0 goes to bin 4 and 2.5 to bin 5. Bins 1, 3, 4, 5,
    // 6 and 8 each get one of six values, 100 / 6 = 16.667 percent, the others 0. A counted hidden
    // value would lie outside the interval but still lower the share to 100 / 7 = 14.286.
    std::istringstream numpy(Python("import numpy as np\n"
                                    "v = np.array([1.5, 2.5, 2.0, 3.25, 0.75, 4.0])\n"
                                    "h, _ = np.histogram(v, bins=np.arange(0, 5.25, 0.5))\n"
                                    "print(' '.join('%.9g' % x for x in 100.0 * h / len(v)))\n"));
    std::vector<double> erwartet;
    for (double x; numpy >> x;)
        erwartet.push_back(x);
    CVisDataVector const& verteilung = dlg.VerteilungsKurve(0);
    ASSERT_EQ(verteilung.DLen(), erwartet.size());
    // The tolerance covers the rounding of the float curve against numpy's doubles.
    for (unsigned k = 0; k < verteilung.DLen(); ++k)
        EXPECT_NEAR(verteilung[k], erwartet[k], 1e-4) << k;
    // Escape cancels the options; the window stays.
    platform::ui::SendKey(optn.GetSafeHwnd(), VK_ESCAPE);
    platform::ui::PumpPending();
    EXPECT_FALSE(optn.Offen());
    EXPECT_TRUE(dlg.Offen());
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
    EXPECT_FALSE(dlg.Offen());
}

// Each double click is followed by a read of cursor 0. What the cursor position means depends on
// the plot mode, so both modes are tried with rows where row number and value differ.
TEST_F(EzakeweAuswertungFenster, DoubleClickMovesTheCursorHeaderClickSorts) {
    Fuellen();
    Dlg dlg(m_box);
    dlg.Zeigen();
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdZeitreihe));
    float x = -1;
    // Row 3 holds the value 3.25, so the expected 3.0 can only be the row index, counted from 0.
    ZeileDoppelklicken(dlg, 3);
    ASSERT_TRUE(dlg.Plot().DasScope()->GetCursorPos(0, x));
    EXPECT_EQ(x, 3.0f) << "time series: the row";
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdVerteilung));
    // Row 1 holds 2.5; the x axis now carries values, so the cursor must stand at 2.5 and not at
    // 1.
    ZeileDoppelklicken(dlg, 1);
    ASSERT_TRUE(dlg.Plot().DasScope()->GetCursorPos(0, x));
    EXPECT_EQ(x, 2.5f) << "distribution: the value";

    // The value column sorts descending; the series follow the list.
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdZeitreihe));
    // Column 3 is the value because two benches are filled. The first click on it sorts downwards,
    // whereas the serial column below starts upwards.
    KopfKlicken(dlg, 3);
    EXPECT_EQ(dlg.sortSpalte, 3);
    const float absteigend[] = {4.0f, 3.25f, 2.5f, 2.0f, 1.5f, 0.75f};
    for (int row = 0; row < 6; ++row) {
        CString wert;
        wert.Format(L"%6.3f", double(absteigend[row]));
        EXPECT_EQ(dlg.Liste().GetItemText(row, 3), wert) << row;
        // The curve data must be rebuilt in the new row order, otherwise a double click on a row
        // would point to another measurement's place in the plot.
        EXPECT_EQ(dlg.Reihe(0)[unsigned(row)], absteigend[row]) << row;
    }
    EXPECT_EQ(dlg.Liste().GetItemCount(), 9) << "summary rows stay at the end";
    // The serial column ascending: SN4 .. SN9.
    KopfKlicken(dlg, 1);
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(dlg.Liste().GetItemText(row, 1), CString((L"SN" + std::to_wstring(4 + row)).c_str())) << row;
    // SN4 was the last visible one inserted, with the value 4.0, so it now leads the series too.
    EXPECT_EQ(dlg.Reihe(0)[0], 4.0f);
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
}

// Sorting the list by a column and sorting the box's references are separate things: only the
// export changes the references, and only after a sort by one of the numeric columns. The hidden
// measurement stays among the references, so it has to be skipped when they are walked.
TEST_F(EzakeweAuswertungFenster, ExportSortsByValueOnlyWhenTheListIsSortedByANumber) {
    Fuellen();
    seatest::TempFolder ordner;
    int gefragt = 0;
    const CString datei = ordner.WidePath() + L"/ez.htm";
    // Answers the file dialog with a fixed path and counts the questions. The lambda refers to
    // locals of this test, so the previous hook has to be back in place before they go out of
    // scope.
    platform::SaveFileHook vorher = platform::SetSaveFileHook([&](platform::SaveFileRequest const&, CString& pfad) {
        ++gefragt;
        pfad = datei;
        return true;
    });
    Dlg dlg(m_box);
    dlg.Zeigen();
    CDatenReferenzBox& refs = *m_box->datenReferenzBox;
    // Kept for comparison, as the export after the bench sort must leave the box's sorting
    // untouched.
    const int vorherSortiert = refs.SortiertNach();
    // By the bench column (2, before the numbers): the references keep their order.
    KopfKlicken(dlg, 2);
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdExport));
    EXPECT_EQ(gefragt, 1);
    EXPECT_EQ(refs.SortiertNach(), vorherSortiert);
    EXPECT_EQ(refs.DReferenz(0), m_refs[0]);
    // By the limit column: the export lists by value, ascending.
    KopfKlicken(dlg, 4);
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdExport));
    EXPECT_EQ(gefragt, 2);
    // The clicked column was the limit, yet the references end up sorted by value.
    EXPECT_EQ(refs.SortiertNach(), int(CDatenReferenzBox::SpalteWert));
    // Below the smallest value, so the first visible reference passes.
    float letzter = -1;
    for (unsigned i = 0; i < refs.Anzahl(); ++i) {
        if (refs.DReferenz(i)->IstVerborgen())
            continue;
        EXPECT_GE(refs.DReferenz(i)->FWert(), letzter) << i;
        letzter = refs.DReferenz(i)->FWert();
    }
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(ordner.Path()) / "ez.htm"));
    platform::SetSaveFileHook(vorher);
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
}

// The value and limit series count along x (unit 1, exponent 0, power 1, reference 1, no
// flags); the distributions give percent (unit 6, the same further values) along y and carry 3
// in their display attribute; the box's unit is the series' y and the distributions' x unit.
TEST_F(EzakeweAuswertungFenster, SeriesCountAlongXDistributionsInPercent) {
    Fuellen();
    // Without a reference the call sets the unit of the box itself. It comes before the window is
    // made, so that the curves pick the unit up.
    m_box->WerteSetzen(nullptr, 0, 0, 0, 0, L"kPa", nullptr);
    Dlg dlg(m_box);
    dlg.Zeigen();
    // Compares a unit field by field; the text names the series in the message of a failed check.
    auto einheit = [](CMeasuringUnit const& u, unsigned erwartet, char const* was) {
        EXPECT_EQ(u.unit(), erwartet) << was;
        EXPECT_EQ(u.exponent(), 0) << was;
        EXPECT_EQ(u.power(), 1) << was;
        EXPECT_EQ(u.logref(), 1.0f) << was;
        EXPECT_EQ(u.flags(), 0u) << was;
    };
    // Slot 0 is the one in use, while 5 and 11 hold no curve here: the units must be set for empty
    // slots as well.
    for (int s : {0, 5, 11}) {
        einheit(dlg.WerteKurve(s).XUnit(), 1, "values");
        einheit(dlg.GrenzenKurve(s).XUnit(), 1, "limits");
        einheit(dlg.VerteilungsSignal(s).YUnit(), 6, "distribution");
        einheit(dlg.GrenzVerteilungsSignal(s).YUnit(), 6, "limit distribution");
        EXPECT_EQ(dlg.VerteilungsSignal(s).m_viewable[0], 3) << s;
        EXPECT_EQ(dlg.GrenzVerteilungsSignal(s).m_viewable[0], 3) << s;
        EXPECT_EQ(dlg.WerteKurve(s).m_viewable[0], 0) << s;
        EXPECT_EQ(dlg.GrenzenKurve(s).m_viewable[0], 0) << s;
    }
    // The plot data of the used slot take names and units from the curves.
    EXPECT_EQ(dlg.Reihe(0).XUnit().prefixunit(false), CString(CMeasuringUnit::UnitString(1)));
    // The box's unit ("kPa").
    EXPECT_EQ(dlg.Reihe(0).YUnit().prefixunit(false), L"kPa");
    EXPECT_EQ(dlg.WerteKurve(0).YUnit().prefixunit(false), L"kPa");
    EXPECT_EQ(dlg.GrenzenKurve(0).YUnit().prefixunit(false), L"kPa");
    EXPECT_EQ(dlg.VerteilungsKurve(0).YUnit().prefixunit(false), L"%");
    EXPECT_EQ(dlg.GrenzVerteilungsKurve(0).YUnit().prefixunit(false), L"%");
    EXPECT_EQ(dlg.VerteilungsKurve(0).XUnit().prefixunit(false), L"kPa");
    EXPECT_EQ(CString(dlg.VerteilungsKurve(0).Name()), L"Verteilung");
    EXPECT_EQ(CString(dlg.GrenzVerteilungsKurve(0).Name()), L"Verteilung lim");
    // The series gets its name from the time series mode, so the mode is switched before the name
    // is read.
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdZeitreihe));
    EXPECT_EQ(CString(dlg.Reihe(0).Name()), L"Zeitreihe");
    // The range ends at the number of rows, 6, not at the last row index, 5.
    EXPECT_EQ(dlg.Reihe(0).XRange().second, 6.0f) << "x from 0 to the count";
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
}

// "Exp" on a box whose data were set but not loaded through the archive: the export writes the
// listed values, read back from the file by Python's HTML parser.
TEST_F(EzakeweAuswertungFenster, ExportWritesTheListedValues) {
    Fuellen();
    // States the precondition: were the box already loaded, the test would no longer cover the
    // case that it is meant for.
    ASSERT_FALSE(m_box->geladen);
    seatest::TempFolder ordner;
    const CString datei = ordner.WidePath() + L"/werte.htm";
    platform::SaveFileHook vorher = platform::SetSaveFileHook([&](platform::SaveFileRequest const&, CString& pfad) {
        pfad = datei;
        return true;
    });
    Dlg dlg(m_box);
    dlg.Zeigen();
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdExport));
    platform::SetSaveFileHook(vorher);
    std::string ausgabe;
    // The script picks the encoding by the byte order mark, gathers the text of the td cells row
    // by row, skips the first row and prints cells 8, 9 and 10 of rows with at least 11 cells:
    // value, limit and position. Shorter rows are ignored.
    ASSERT_EQ(platform::testing::RunPythonScript(
                  "import sys\n"
                  "from html.parser import HTMLParser\n"
                  "b = open(sys.argv[1], 'rb').read()\n"
                  "t = b.decode('utf-16') if b[:2] in (b'\\xff\\xfe', b'\\xfe\\xff') else b.decode('utf-8-sig')\n"
                  "class P(HTMLParser):\n"
                  "    rows = []; cell = None\n"
                  "    def handle_starttag(self, tag, a):\n"
                  "        if tag == 'tr': self.rows.append([])\n"
                  "        if tag == 'td': self.cell = ''\n"
                  "    def handle_endtag(self, tag):\n"
                  "        if tag == 'td' and self.rows: self.rows[-1].append(self.cell.strip()); self.cell = None\n"
                  "    def handle_data(self, d):\n"
                  "        if self.cell is not None: self.cell += d\n"
                  "p = P(); p.feed(t)\n"
                  "for r in p.rows[1:]:\n"
                  "    if len(r) >= 11: print(r[8], r[9], r[10])\n",
                  {(ordner.Path() / "werte.htm").string()}, ausgabe),
              0)
        << ausgabe;
    std::istringstream zeilen(ausgabe);
    std::vector<Wert> gelesen;
    // Reads three numbers at a time and stops at the first triple that can't be read, so text that
    // isn't a number shortens the result and is caught by the size check.
    for (Wert w{}; zeilen >> w.wert >> w.grenze >> w.position;)
        gelesen.push_back(w);
    // Six and not seven: the hidden measurement must not be exported.
    ASSERT_EQ(gelesen.size(), kWerte.size()) << ausgabe;
    for (size_t i = 0; i < kWerte.size(); ++i) {
        EXPECT_FLOAT_EQ(gelesen[i].wert, kWerte[i].wert) << i;
        EXPECT_FLOAT_EQ(gelesen[i].grenze, kWerte[i].grenze) << i;
        EXPECT_FLOAT_EQ(gelesen[i].position, kWerte[i].position) << i;
    }
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
}

// The window in Italian and Spanish: caption, Cancel, the summary rows and a tooltip text.
TEST_F(EzakeweAuswertungFenster, ItalianAndSpanishTexts) {
    Fuellen();
    struct Fall {
        LANGID sprache;
        wchar_t const *titel, *abbrechen, *mittel, *abweichung, *lern;
    };
    const Fall faelle[] = {
        {MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT), L"Valutazione dei valori singoli", L"Annulla", L"Valore medio: ",
         L"Dev. standard: ", L"Media appresa: "},
        {MAKELANGID(LANG_SPANISH, SUBLANG_DEFAULT), L"Valoración de valores individuales", L"Cancelar",
         L"Valor medio: ", L"Desv. estándar: ", L"Media aprendida: "},
    };
    // The languages are set before the dialog is constructed, so that its texts come from the
    // right resources. Each pass makes and closes its own window.
    for (Fall const& f : faelle) {
        platform::SetResourceLanguage(f.sprache);
        SetThreadUILanguage(f.sprache);
        Dlg dlg(m_box);
        dlg.Zeigen();
        ASSERT_TRUE(dlg.Offen());
        CString titel;
        dlg.GetWindowText(titel);
        EXPECT_EQ(titel, f.titel);
        EXPECT_EQ(facettatest::ControlText(dlg, IDCANCEL), f.abbrechen);
        // Compares just the beginning of the cell, as long as the expected label, because the
        // number follows it.
        EXPECT_EQ(Text(dlg.Liste(), 7, 0).Left(int(std::wcslen(f.mittel))), f.mittel);
        EXPECT_EQ(Text(dlg.Liste(), 7, 1).Left(int(std::wcslen(f.abweichung))), f.abweichung);
        EXPECT_EQ(Text(dlg.Liste(), 8, 0).Left(int(std::wcslen(f.lern))), f.lern);
        EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
    }
}

TEST_F(EzakeweAuswertungFenster, MarkButtonMarksValuesAboveTheirLimits) {
    Fuellen();
    // Marked in advance although 1.5 is below its limit of 2.0: the button must take this mark
    // away as well as set the others.
    m_refs[0]->Messung()->Markieren(true);
    Dlg dlg(m_box);
    dlg.Zeigen();
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdMarken));
    for (size_t i = 0; i < kWerte.size(); ++i)
        EXPECT_EQ(m_refs[i]->Messung()->IstMarkiert(), kWerte[i].wert > kWerte[i].grenze) << i;
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
}

// With nothing to list even the three summary rows are left out, so the item count is 0. The
// buttons must still accept clicks, and no slot may get a curve.
TEST_F(EzakeweAuswertungFenster, NoVisibleMeasurementLeavesTheListEmpty) {
    m_baum.Messung(m_box, 1, 2, 3, 0, true);
    Dlg dlg(m_box);
    dlg.Zeigen();
    ASSERT_TRUE(dlg.Offen());
    EXPECT_EQ(dlg.Liste().GetItemCount(), 0);
    EXPECT_EQ(facettatest::ControlText(dlg, Dlg::IdAnzahl), L"0");
    for (int id : {Dlg::IdZeitreihe, Dlg::IdVerteilung, Dlg::IdMarken})
        EXPECT_TRUE(facettatest::ClickControl(dlg, id));
    for (int s = 0; s < Dlg::kSlots; ++s)
        EXPECT_EQ(dlg.HauptKurve(s), -1);
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
}

TEST_F(EzakeweAuswertungFenster, TheContextMenuMakesTheWindowOnceThroughTheHook) {
    Fuellen();
    EXPECT_TRUE(m_box->KontextMenueKommando(1));
    // The box keeps the window as a pointer to a more general type, hence the cast; a null result
    // would mean that another kind of dialog was made.
    auto* dlg = dynamic_cast<Dlg*>(m_box->auswertungDialog);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->Offen());
    const HWND fenster = dlg->GetSafeHwnd();
    // The second way to the window, through the value box, must find the existing dialog. The
    // unchanged window handle shows that it wasn't closed and created again.
    m_box->wertBox->AuswertungZeigen();
    EXPECT_EQ(m_box->auswertungDialog, dlg);
    EXPECT_EQ(dlg->GetSafeHwnd(), fenster) << "a second show keeps the window";
    EXPECT_EQ(dlg->Liste().GetItemCount(), 9);
}

// A box over the presentation's own measurements, so that its group and list pages take part.
class EzakeweInDerPraesentation : public ::testing::Test {
protected:
    // The dispatcher and the sea are connected before Create. The boxes are built on the module's
    // own collection of measurements, and the box is then given the presentation, through which
    // the window reaches the group and list pages.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_modul.ConnectCommandDispatcher(&m_dispatcher);
        m_modul.AttachApplicationSea(&m_sea, m_ordner.WidePath());
        m_modul.Create(L"ArchivPresent", nullptr);
        CMessungReferenzSammlung* sammlung = m_modul.Messungen();
        m_wurzel.Initialisieren(sammlung, 1, 0);
        m_wurzel.wurzel = &m_wurzel;
        m_wurzel.boxListe = &m_liste;
        m_gruppe.Initialisieren(sammlung, 2, 19);
        m_wurzel.UnterboxEinfuegen(&m_gruppe, nullptr);
        CQuinterMFC q(L"M", L"K", L"Ort", L"Pegel", L"Ordnung 2", L"S");
        m_box = static_cast<CDatenBoxEzakewe*>(m_gruppe.EzakeweBoxHolen(q, 0));
        m_box->praesentation = &m_modul;
        CGtrArPrGruppen& gruppen = *m_modul.GruppenSeite();
        m_erste = gruppen.GruppeDefinieren(L"Erste", 5, 1, true);
        m_zweite = gruppen.GruppeDefinieren(L"Zweite", 10, 1, true);
        for (int i = 0; i < 6; ++i) {
            CMessungReferenz* m = sammlung->NeueMessung();
            m->EigenschaftenSetzen(1767225600 + 60 * i, CString((L"SN" + std::to_wstring(i)).c_str()), L"T", L"B",
                                   L"PS 1", L"L");
            // Rows 0 and 1 in the first group, 2 to 4 in the second, 5 in none.
            if (i < 5)
                m->GruppeSetzen(i < 2 ? m_erste->Id() : m_zweite->Id());
            CDatenReferenz* ref = m_box->NeueReferenz(m, 0);
            // The value equals the row number and the limit is 2.5, so rows 3, 4 and 5 lie above
            // it and a point in a series tells which row it came from.
            m_box->WerteSetzen(ref, float(i), 2.5f, 0, 0, L"dB", nullptr);
            m_messungen.push_back(m);
        }
    }
    // Deletes the boxes gathered in m_liste. GetNext moves the position on before the delete, so
    // the loop doesn't need the deleted box. m_box may not be used after this.
    void TearDown() override {
        for (POSITION pos = m_liste.GetHeadPosition(); pos != nullptr;)
            delete static_cast<CDatenBox*>(m_liste.GetNext(pos));
        platform::SetResourceLanguage(0);
    }

    // Members are destroyed in reverse order of declaration, so the boxes go before the module,
    // and the module before the sea, the dispatcher and the folder that it was connected to. Keep
    // this order.
    seatest::TempFolder m_ordner;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    CGtrArchivPresent m_modul;
    CObList m_liste;
    CDatenBoxWurzel m_wurzel;
    CDatenBox m_gruppe;
    CDatenBoxEzakewe* m_box = nullptr;
    CMessungGruppe* m_erste = nullptr;
    CMessungGruppe* m_zweite = nullptr;
    std::vector<CMessungReferenz*> m_messungen;
};

TEST_F(EzakeweInDerPraesentation, GroupSlotsColoursFocusAndMarksThroughThePages) {
    Dlg dlg(m_box);
    dlg.Zeigen();
    ASSERT_EQ(dlg.Liste().GetItemCount(), 9);
    CGtrArPrGruppen& gruppen = *m_modul.GruppenSeite();
    // Turns a plot colour index into its RGB value, the form in which NaechsteFarbe compares it
    // with the group's colour.
    auto const palette = [](int i) { return COLORREF(CnScope::RgbFarbe(i)); };
    for (int row = 0; row < 6; ++row) {
        COLORREF text = 0, grund = 0;
        ASSERT_TRUE(dlg.Liste().GetItemColors(row, 1, text, grund));
        CMessungGruppe const* g = row < 2 ? m_erste : row < 5 ? m_zweite : nullptr;
        const COLORREF erwartet = g != nullptr ? gruppen.FarbeZuIndex(g->m_farbe) : RGB(255, 255, 255);
        EXPECT_EQ(grund, erwartet) << row;
        // The text is black where the three channels add up to more than 119, else light grey: a
        // background sum of 120 still gets black, 119 gets grey.
        const int summe = GetRValue(erwartet) + GetGValue(erwartet) + GetBValue(erwartet);
        if (g != nullptr) {
            EXPECT_EQ(text, summe > 119 ? RGB(0, 0, 0) : RGB(220, 220, 220)) << row;
        }
    }
    // The first group is index 0 on the page: slot 0 with plot colour 3; the second slot 1 in
    // the plot colour nearest to its group colour; the row without a group in slot 0.
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdZeitreihe));
    ASSERT_GE(dlg.HauptKurve(0), 0);
    ASSERT_GE(dlg.HauptKurve(1), 0);
    EXPECT_EQ(dlg.Plot().KurvenFarbe(dlg.HauptKurve(0)), 3);
    EXPECT_EQ(dlg.Plot().KurvenFarbe(dlg.HauptKurve(1)),
              CEzakeweAuswertung::NaechsteFarbe(gruppen.FarbeZuIndex(m_zweite->m_farbe), palette));
    // A series keeps the row as its index: slot 0 has row 5 at index 5, slot 1 has row 3 at index
    // 3. Rows that belong to another slot are NaN, such as row 0 in slot 1, so points stay at the
    // same x in each slot.
    EXPECT_EQ(dlg.Reihe(0)[5], 5.0f);
    EXPECT_EQ(dlg.Reihe(1)[3], 3.0f);
    EXPECT_TRUE(std::isnan(dlg.Reihe(1)[0]));
    // Groups off through the options: everything in slot 0.
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdOptionen));
    EXPECT_TRUE(facettatest::ClickControl(dlg.OptionenDialog(), Optn::IdGruppen));
    EXPECT_TRUE(facettatest::ClickControl(dlg.OptionenDialog(), Optn::IdUebernehmen));
    EXPECT_FALSE(dlg.gruppen);
    EXPECT_GE(dlg.HauptKurve(0), 0);
    EXPECT_EQ(dlg.HauptKurve(1), -1);
    // Row 3 belongs to the second group and now appears in slot 0.
    EXPECT_EQ(dlg.Reihe(0)[3], 3.0f);
    // "Aktualisieren" with groups on again.
    EXPECT_TRUE(facettatest::ClickControl(dlg.OptionenDialog(), Optn::IdGruppen));
    EXPECT_TRUE(facettatest::ClickControl(dlg.OptionenDialog(), Optn::IdAktualisieren));
    EXPECT_TRUE(dlg.gruppen);
    EXPECT_GE(dlg.HauptKurve(1), 0);
    EXPECT_TRUE(facettatest::ClickControl(dlg.OptionenDialog(), IDCANCEL));

    // A double click makes the row's measurement the focus measurement.
    CRect feld;
    dlg.Liste().GetSubItemRect(4, 0, LVIR_BOUNDS, feld);
    platform::ui::SendClick(dlg.Liste().m_hWnd, feld.CenterPoint().x, feld.CenterPoint().y, true);
    platform::ui::PumpPending();
    EXPECT_EQ(m_modul.ListenSeite()->Fokus(), m_messungen[4]);
    EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdMarken));
    // Values 3, 4 and 5 exceed 2.5 and are marked; the rest stay unmarked.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(m_messungen[size_t(i)]->IstMarkiert(), float(i) > 2.5f) << i;
    EXPECT_TRUE(facettatest::ClickControl(dlg, IDOK));
}

// Inner blocks end a window's life before the next step reads the sea, so what is found there
// doesn't depend on a dialog that still exists.
TEST_F(EzakeweInDerPraesentation, OptionsSavedAndNotSaved) {
    {
        Dlg dlg(m_box);
        dlg.Zeigen();
        EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdOptionen));
        Optn& optn = dlg.OptionenDialog();
        EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdSpeichern));
        EXPECT_TRUE(facettatest::ClickControl(optn, Optn::IdObergrenzen));
        EXPECT_TRUE(facettatest::ClickControl(optn, IDOK));
        EXPECT_FALSE(optn.Offen());
        EXPECT_EQ(dlg.markenModus, 1);
        // The new mark mode colours the value cells from the next fill on.
        dlg.ListeFuellen();
        COLORREF text = 0, grund = 0;
        // One bench, so the value is in column 2; row 5 holds 5.0 against the limit 2.5.
        ASSERT_TRUE(dlg.Liste().GetItemColors(5, 2, text, grund));
        EXPECT_EQ(grund, RGB(255, 150, 150));
    }
    SEzakeweOptionen gelesen;
    gelesen.Lookup(&m_sea, 3);
    EXPECT_TRUE(gelesen.speichern);
    EXPECT_EQ(gelesen.markenModus, 1);
    {
        // The next window starts with the saved options; saving switched off.
        Dlg dlg(m_box);
        // Checked before Zeigen: the options are read while the dialog is being constructed.
        EXPECT_EQ(dlg.OptionenDialog().werte.markenModus, 1);
        dlg.Zeigen();
        EXPECT_TRUE(facettatest::ClickControl(dlg, Dlg::IdOptionen));
        EXPECT_TRUE(facettatest::ClickControl(dlg.OptionenDialog(), Optn::IdSpeichern));
        EXPECT_TRUE(facettatest::ClickControl(dlg.OptionenDialog(), IDOK));
    }
    // All three keys are still written, but only the flag is read back.
    int gruppenWert = -1, marken = -1;
    m_sea.Lookup(3, L"EzakeweAuswertOptionen-Allgemein", L"%d %d", &gruppenWert, &marken);
    EXPECT_EQ(gruppenWert, 1);
    EXPECT_EQ(marken, 1);
    SEzakeweOptionen danach;
    danach.Lookup(&m_sea, 3);
    EXPECT_FALSE(danach.speichern);
    // The entry still holds mode 1, but with saving off it is ignored and the default 0 applies.
    EXPECT_EQ(danach.markenModus, 0);
    Dlg dlg(m_box);
    EXPECT_EQ(dlg.OptionenDialog().werte.markenModus, 0);
}

// The filter works directly on the tree's quinter through a pointer, so the tree is declared first
// and outlives the page.
TEST(EzakeweDatenSeite, TheKeyFilterWritesIntoTheTreesFilterQuinter) {
    facettatest::StartWindowsAndSeas();
    CGtrArPrDatenBaum baum;
    baum.filterQuinter = CQuinterMFC(L"Hochlauf", L"K1", L"Lager", L"Pegel", L"Ordnung 2", L"S7");
    CGtrArPrDaten seite(baum);
    CEzakeweClavisFilter& filter = seite.EzakeweFilter();
    EXPECT_EQ(filter.ziel, &baum.filterQuinter);
    filter.Zeigen();
    EXPECT_EQ(facettatest::ControlText(filter, CEzakeweClavisFilter::IdModus), L"Hochlauf");
    // Resetting changes just the edits; it is the OK after it that writes the asterisks into the
    // tree's quinter.
    EXPECT_TRUE(facettatest::ClickControl(filter, CEzakeweClavisFilter::IdRuecksetzen));
    EXPECT_TRUE(facettatest::ClickControl(filter, IDOK));
    EXPECT_EQ(baum.filterQuinter, CQuinterMFC::TheAsterisks());
}

}  // namespace
