// The parameter query offscreen: rows shown and hidden for 1, 5 and 20 parameters with the
// buttons moved up, the choices and the free text, the position kept on the screen, the
// choices remembered in the messages sea, Cancel, and the engine's run asking through it.
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportFenster.h"
#include "archive-presentation/ui/reports/RapportParameterDialog.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Abfrage = CRapportParameterDialog;

// The query is run modally over a list of variables while the test works its controls. Two seas
// are kept apart: meldungen receives the remembered choices and praeferenzen the window position,
// so each test can see which of them was written.
class ParameterAbfrage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // No real box may open, since nobody would answer it. The hook notes the text and answers
        // OK, and the hook found before is kept for TearDown.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            return IDOK;
        });
    }
    void TearDown() override {
        // The installed hook holds a pointer to this fixture. Left in place, it would write to a
        // destroyed object at the next box.
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Builds a parameter titled "Titel " plus its name, with each value used as its own label.
    // Kind 0 gives a choice and kind 1 a free text field. With no values the loop adds nothing and
    // the parameter stays empty.
    static CRapportVariable Variable(CString const& name, std::vector<CString> const& werte, int art = 0) {
        CRapportVariable v(name, L"Titel " + name);
        v.art = art;
        for (CString const& w : werte)
            v.AuswahlHinzufuegen({w, w});
        return v;
    }
    // The rectangle is converted to the dialog's client coordinates, so rows and buttons can be
    // compared wherever the window stands. The id must exist, as the control is used unchecked.
    static CRect Rechteck(CWnd& dialog, int id) {
        CRect r;
        dialog.GetDlgItem(id)->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        return r;
    }
    // IsWindowVisible is also false when a parent is hidden, so this gives a useful answer only
    // while the dialog itself is shown.
    static bool Sichtbar(CWnd& dialog, int id) { return dialog.GetDlgItem(id)->IsWindowVisible() != FALSE; }

    seatest::ScopedSeas m_seen;
    CResourceSea meldungen;
    CResourceSea praeferenzen;
    std::vector<std::wstring> boxen;

private:
    platform::MessageBoxHook m_vorher;
};

}  // namespace

TEST_F(ParameterAbfrage, RowsFollowTheNumberOfParametersAndTheButtonsSitBelowTheLast) {
    int hoeheVoll = 0;
    // The order matters: the pass with 20 rows stores the full height that the passes with 5 and 1
    // must stay below. Run first, a shorter one would be compared with 0 and fail.
    for (int anzahl : {20, 5, 1}) {
        SCOPED_TRACE(anzahl);
        CRapportVariablenListe liste;
        for (int i = 0; i < anzahl; ++i) {
            CString name;
            name.Format(L"P%d", i);
            liste.variablen.push_back(Variable(name, {name + L"-a", name + L"-b"}));
        }
        Abfrage dialog(L"Pr\u00fcfung", &liste, L"RapportParamDialog");
        dialog.praeferenzen = &praeferenzen;
        facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                     CString titel;
                                     dialog.GetWindowText(titel);
                                     EXPECT_EQ(titel, L"Parameter zum Rapport \"Pr\u00fcfung\"");
                                     // The rows past the last parameter are checked as well. With
                                     // 5 parameters, rows 0 to 4 show and those from 5 on stay
                                     // hidden.
                                     for (int zeile = 0; zeile < Abfrage::MaxZeilen; ++zeile) {
                                         EXPECT_EQ(Sichtbar(dialog, Abfrage::LabelId(zeile)), zeile < anzahl) << zeile;
                                         EXPECT_EQ(Sichtbar(dialog, Abfrage::AuswahlId(zeile)), zeile < anzahl);
                                         // The parameters are all of kind 0, so no row may show
                                         // its free text field.
                                         EXPECT_FALSE(Sichtbar(dialog, Abfrage::WertId(zeile)));
                                     }
                                     CString label;
                                     dialog.GetDlgItemText(Abfrage::LabelId(anzahl - 1), label);
                                     EXPECT_EQ(label,
                                               CString(L"Titel P") + CString(std::to_wstring(anzahl - 1).c_str()));
                                     CRect const letzte = Rechteck(dialog, Abfrage::LabelId(anzahl - 1));
                                     CRect const knopf = Rechteck(dialog, Abfrage::IdWiederholen);
                                     EXPECT_GT(knopf.top, letzte.bottom);
                                     // Together with the line above this bounds the gap to 1 to 19
                                     // pixels: the button moved up with the rows, yet does not
                                     // cover the last one.
                                     EXPECT_LT(knopf.top - letzte.bottom, 20);
                                     // OK has to move along and keep its place under the repeat
                                     // button.
                                     EXPECT_GT(Rechteck(dialog, IDOK).top, knopf.bottom);
                                     CRect fenster;
                                     dialog.GetWindowRect(&fenster);
                                     if (anzahl == 20)
                                         hoeheVoll = fenster.Height();
                                     else
                                         EXPECT_LT(fenster.Height(), hoeheVoll);
                                     std::string const bild = "pellion-report-query-" + std::to_string(anzahl) + ".png";
                                     EXPECT_GT(facettatest::RenderPicture(dialog, bild.c_str()), 0u);
                                     dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                 }});
    }
}

// Four kinds of row in one query: a plain choice, a free text, a choice with a preset value, and a
// parameter without values. The indices 0 to 3 below follow this order.
TEST_F(ParameterAbfrage, ChoicesAndTypedValuesAreTakenAndTheChoiceIsRemembered) {
    CRapportVariablenListe liste;
    liste.variablen.push_back(Variable(L"Kanal", {L"Kanal 1", L"Kanal 2"}));
    liste.variablen.push_back(Variable(L"Serie", {L"1"}, 1));
    liste.variablen.push_back(Variable(L"Typ", {L"G7", L"G9"}));
    liste.variablen.push_back(Variable(L"Leer", {}));
    // Makes G9 the current value, so the box must open on index 1 and not on the first entry.
    liste.variablen[2].WertSetzen({L"G9", L"G9"}, false);
    Abfrage dialog(L"Test", &liste, L"RapportParamDialog");
    dialog.meldungen = &meldungen;
    dialog.praeferenzen = &praeferenzen;
    INT_PTR antwort = 0;
    facettatest::DuringModal(
        [&] { antwort = dialog.DoModal(); }, {[&] {
            auto* kanal = static_cast<CComboBox*>(dialog.GetDlgItem(Abfrage::AuswahlId(0)));
            EXPECT_EQ(kanal->GetCount(), 2);
            EXPECT_EQ(kanal->GetCurSel(), 0);
            auto* typ = static_cast<CComboBox*>(dialog.GetDlgItem(Abfrage::AuswahlId(2)));
            EXPECT_EQ(typ->GetCurSel(), 1);
            EXPECT_TRUE(Sichtbar(dialog, Abfrage::WertId(1)));
            EXPECT_FALSE(Sichtbar(dialog, Abfrage::AuswahlId(1)));
            CString serie;
            dialog.GetDlgItemText(Abfrage::WertId(1), serie);
            EXPECT_EQ(serie, L"1");
            // SetCurSel sends no selection notice to the dialog, so the new choice has to be found
            // in the control when OK is handled.
            kanal->SetCurSel(1);
            dialog.SetDlgItemText(Abfrage::WertId(1), L"4711");
            // A typed text that is no item: no selection, Typ keeps G9.
            typ->SetWindowText(L"G8");
            static_cast<CButton*>(dialog.GetDlgItem(Abfrage::IdWiederholen))->SetCheck(BST_CHECKED);
            // SetCheck changes the mark without a click notice, so the notice is sent by hand for
            // the dialog to take the switch into m_wiederholen.
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(Abfrage::IdWiederholen, BN_CLICKED), 0);
            EXPECT_EQ(dialog.m_wiederholen, 1);
            EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-report-query-choices.png"), 0u);
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        }});
    EXPECT_EQ(antwort, IDOK);
    EXPECT_EQ(liste.variablen[0].Wert(), L"Kanal 2");
    EXPECT_EQ(liste.variablen[1].Wert(), L"4711");
    // "G8" matches no entry, so the preset value survives OK.
    EXPECT_EQ(liste.variablen[2].Wert(), L"G9");
    // A parameter without values passes through OK and stays empty.
    EXPECT_TRUE(liste.variablen[3].Wert().IsEmpty());
    CString gemerkt;
    // The key is built from the parameter's name: Kanal is stored as "AutoParam_Kanal_Selektion".
    EXPECT_EQ(meldungen.LookupString(lookup::readonly, L"AutoParam_Kanal_Selektion", gemerkt), lookup::existed);
    EXPECT_EQ(gemerkt, L"Kanal 2");
    // Typ ended without a selected entry, so nothing may be stored for it, not even the G9 it
    // kept.
    EXPECT_EQ(meldungen.LookupString(lookup::readonly, L"AutoParam_Typ_Selektion", gemerkt), lookup::none);
    int oben = -1;
    int links = -1;
    // OK stored the position under the name given to the dialog plus "_Pos", with the top first
    // and the left second.
    EXPECT_EQ(praeferenzen.Lookup(lookup::readonly, L"RapportParamDialog_Pos", L"%d %d", &oben, &links),
              lookup::existed);
}

TEST_F(ParameterAbfrage, AStoredPositionBeyondTheEdgesPutsTheWindowFlushWithThem) {
    struct Fall {
        CRect fenster;
        CRect erwartet;
    } const faelle[] = {{CRect(5000, 4000, 5300, 4200), CRect(1700, 880, 2000, 1080)},
                        {CRect(-50, -20, 250, 180), CRect(0, 0, 300, 200)},
                        {CRect(10, 20, 310, 220), CRect(10, 20, 310, 220)}};
    for (Fall const& f : faelle) {
        CRect r = f.fenster;
        Abfrage::AufBildschirm(r, 2000, 1080);
        EXPECT_EQ(r, f.erwartet);
    }
    int const breite = GetSystemMetrics(SM_CXSCREEN);
    int const hoehe = GetSystemMetrics(SM_CYSCREEN);
    int oben = 100000;
    int links = 100000;
    // Plants a position far outside the screen under the key that the dialog named "Pos" reads.
    praeferenzen.Lookup(lookup::write, L"Pos_Pos", L"%d %d", &oben, &links);
    CRapportVariablenListe liste;
    liste.variablen.push_back(Variable(L"A", {L"1", L"2"}));
    Abfrage dialog(L"Test", &liste, L"Pos");
    dialog.praeferenzen = &praeferenzen;
    facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                 CRect fenster;
                                 dialog.GetWindowRect(&fenster);
                                 EXPECT_EQ(fenster.right, breite);
                                 EXPECT_EQ(fenster.bottom, hoehe);
                                 dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
    // Cancel stores no position.
    praeferenzen.Lookup(lookup::readonly, L"Pos_Pos", L"%d %d", &oben, &links);
    // The window was moved to the edge while open. A position written on Cancel would have
    // replaced the planted 100000.
    EXPECT_EQ(oben, 100000);
}

TEST_F(ParameterAbfrage, TheRunAsksThroughTheDialog) {
    // The least a run needs from its presentation: the two seas, and a measurement count above
    // zero, since a run without a measurement stops at its message before any query.
    class Praesentation : public rapport::RapportPraesentation {
    public:
        bool FokusBewertung(int&) const override { return false; }
        CResourceSea* ApplicationSea() const override { return nullptr; }
        CResourceSea* MessagesSea() const override { return meldungen; }
        CString ProjektOrdner() const override { return CString(); }
        bool SeesAlsUtf16() const override { return false; }
        bool MitSedimentfilter() const override { return false; }
        int AnzahlMessungen() const override { return 2; }
        CResourceSea* PreferenceSea() const override { return praeferenzen; }
        CResourceSea* meldungen = nullptr;
        CResourceSea* praeferenzen = nullptr;
    } praesentation;
    praesentation.meldungen = &meldungen;
    praesentation.praeferenzen = &praeferenzen;
    // The run reaches the dialog through this hook. If it were empty, the steps below would have
    // no dialog to work on.
    ASSERT_NE(rapport::GetRapportFenster(), nullptr);
    CGtrArPrRapport seite;
    seite.Initialisieren(&praesentation);
    // The page counts as active and dialogs are allowed, so the run puts its question on the
    // screen.
    seite.SeiteAktiv = 1;
    seite.DialogeUnsichtbar = 0;
    CRapport* rapport = seite.RapportListe.NeuerRapport(L"Lauf");
    rapport->NeuerBefehl()->Setzen(L"Stdout:", L"[Kanal]");
    rapport->Parameter.VariableEinfuegen(Variable(L"Kanal", {L"K1", L"K2"}), true);
    bool ok = false;
    // StarteRapport does not return until the query is answered, so the answer has to be given
    // from inside the modal loop.
    facettatest::DuringModal([&] { ok = seite.StarteRapport(L"Lauf", true, true, 0); }, {[&] {
                                 // The engine creates the dialog itself and the test holds no
                                 // pointer to it, so it is picked up as the active window.
                                 CWnd* dialog = CWnd::GetActiveWindow();
                                 ASSERT_NE(dialog, nullptr);
                                 auto* kanal = static_cast<CComboBox*>(dialog->GetDlgItem(Abfrage::AuswahlId(0)));
                                 ASSERT_NE(kanal, nullptr);
                                 kanal->SetCurSel(1);
                                 dialog->SendMessage(WM_COMMAND, IDOK, 0);
                             }});
    EXPECT_TRUE(ok);
    // The answer lands in the report's own parameter, where it also serves as the current value
    // after the run.
    EXPECT_EQ(rapport->Parameter.VariableSuchen(L"Kanal")->Wert(), L"K2");
    CString gemerkt;
    meldungen.LookupString(lookup::readonly, L"AutoParam_Kanal_Selektion", gemerkt);
    EXPECT_EQ(gemerkt, L"K2");
}
