// The parameter definitions editor offscreen, driven by clicks and typing into its entry
// dialogs: New, Change and Delete of parameters and values, brackets and repeated names refused,
// a repeated value added once, kind 1 becoming 0, string 190 without a parameter, and OK writing
// the report sea through the report page.
#include "archive-presentation/ui/reports/RapportParamEditDialog.h"

#include "archive-presentation/reports/Rapport.h"

#include "Bellcove/ResourceSea.h"
#include "EditorTestHilfen.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Pe = CRapportParamEditDialog;
using Eintrag = CRapportParameterEintragDlg;
using Zeilen = std::vector<std::wstring>;

// The expected text is the German one, so comparisons with it hold only while SetUp's resource
// language is in force.
std::wstring const kParameterWaehlen = L"Bitte selektieren Sie in der linken Liste den betreffenden Parameter.";

// Each test edits rapport through a real modal dialog. Zeigen runs the test's steps while the
// dialog is open, eingaben feeds the nested entry dialogs, and antworten feeds the message boxes,
// whose texts collect in boxen. Both queues must be filled before the click that uses them,
// because the click returns only after the nested dialog or box has been answered.
class ParameterEditor : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // Titles, headings and box texts are compared as German literals, so the language must be
        // set before a dialog is built. TearDown sets it back to 0 for the tests that follow.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        rapport.Neu(L"R");
    }
    void TearDown() override { platform::SetResourceLanguage(0); }
    // The entry dialogs get the label and name typed in this order, then OK (or Cancel).
    void Eintraege(Pe& d) {
        // The editor calls this hook where it would show an entry dialog. The hook runs the dialog
        // itself, so a click on New or Change opens a second modal loop inside the first, and the
        // result goes back to the editor as the user's answer.
        d.eintragZeigen = [this](Eintrag& e) {
            // Counted before the dialog runs, so a cancelled entry dialog counts too.
            ++eintragDialoge;
            INT_PTR antwort = 0;
            facettatest::DuringModal([&] { antwort = e.DoModal(); }, {[&] {
                                         e.GetWindowText(eintragTitel);
                                         // The prefilled texts are read before anything is typed.
                                         // Read later, they would show the test's own input and
                                         // not what the editor put there.
                                         vorbelegt = {facettatest::ControlText(e, Eintrag::IdBezeichnung).GetString(),
                                                      facettatest::ControlText(e, Eintrag::IdName).GetString()};
                                         if (!eingaben.empty()) {
                                             // The pair is copied, not bound by reference, because
                                             // the erase on the next line destroys the front
                                             // element while label and name are still needed.
                                             auto const [label, name] = eingaben.front();
                                             // Each entry serves one dialog. Once the queue is
                                             // empty the next entry dialog is cancelled, which is
                                             // how a test asks for Cancel.
                                             eingaben.erase(eingaben.begin());
                                             editortest::Tippen(e, Eintrag::IdBezeichnung, label.c_str());
                                             editortest::Tippen(e, Eintrag::IdName, name.c_str());
                                             EXPECT_TRUE(facettatest::ClickControl(e, IDOK));
                                         } else {
                                             EXPECT_TRUE(facettatest::ClickControl(e, IDCANCEL));
                                         }
                                     }});
            return antwort;
        };
    }
    // Each row becomes "label|name", or "label|value" in the value list. A parameter Typ labelled
    // "Typ des Getriebes" reads "Typ des Getriebes|Typ".
    static Zeilen Liste(CXListCtrl& l) {
        Zeilen out;
        for (int i = 0; i < l.GetItemCount(); ++i)
            out.emplace_back(std::wstring(l.GetItemText(i, 0).GetString()) + L"|" + l.GetItemText(i, 1).GetString());
        return out;
    }
    // The entry hook is installed before DoModal, so it is in place for the first click. DoModal
    // blocks until the steps close the dialog by OK or Escape, and its result is handed back for
    // the test to check.
    INT_PTR Zeigen(Pe& d, std::function<void()> schritte) {
        Eintraege(d);
        INT_PTR antwort = 0;
        facettatest::DuringModal([&] { antwort = d.DoModal(); }, {std::move(schritte)});
        return antwort;
    }

    // Declared first, so it is built before the sea and the report below and destroyed after them.
    seatest::ScopedSeas m_seen;
    CResourceSea sea;
    CRapport rapport;
    editortest::Meldungen m_meldungen;
    // This reference and the next bind to members of m_meldungen, so they have to stay declared
    // after it.
    Zeilen& boxen = m_meldungen.boxen;
    std::vector<int>& antworten = m_meldungen.antworten;
    std::vector<std::pair<std::wstring, std::wstring>> eingaben;
    int eintragDialoge = 0;
    CString eintragTitel;
    std::pair<std::wstring, std::wstring> vorbelegt;
};

}  // namespace

TEST_F(ParameterEditor, NewChangeAndDeleteOfParametersWithTheirNamesChecked) {
    Pe d(&rapport, &sea);
    int gespeichert = 0;
    // Takes the place of the page's writing of the sea and counts the calls, so that the test can
    // tell one write on OK from none or several.
    d.speichern = [&] { ++gespeichert; };
    INT_PTR const antwort = Zeigen(d, [&] {
        CString titel;
        d.GetWindowText(titel);
        EXPECT_EQ(titel, L"Rapport-Parameter bearbeiten");
        EXPECT_EQ(d.ueberschrift, L"Werte-Liste f\u00fcr:  -");
        // Two rules in one entry: New strips the brackets from the name, and an empty label takes
        // the name. {"", "[Serie]"} therefore becomes the row "Serie|Serie".
        eingaben = {{L"", L"[Serie]"}};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterNeu));
        EXPECT_EQ(eintragTitel, L"Parameter-Eintrag");
        EXPECT_EQ(vorbelegt, (std::pair<std::wstring, std::wstring>{L"", L""}));
        EXPECT_EQ(Liste(d.parameterListe), Zeilen{L"Serie|Serie"});
        eingaben = {{L"Typ des Getriebes", L"Typ"}};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterNeu));
        // Refused: a second "Serie", a name with brackets.
        eingaben = {{L"Noch eine", L"Serie"}};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterNeu));
        EXPECT_EQ(Liste(d.parameterListe), (Zeilen{L"Serie|Serie", L"Typ des Getriebes|Typ"}));
        // The refusal goes by the name alone: the label "Noch eine" was new, yet the list keeps
        // its two rows.
        EXPECT_EQ(boxen, Zeilen{L"Es existiert bereits ein Parameter mit Namen \"Serie\"."});
        // Change: the dialog shows label and name; brackets kept on change are refused.
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdParameterListe, 1));
        // New would strip these brackets, while Change refuses them and names the text as typed,
        // "[Typ]".
        eingaben = {{L"Typ", L"[Typ]"}};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterAendern));
        EXPECT_EQ(vorbelegt, (std::pair<std::wstring, std::wstring>{L"Typ des Getriebes", L"Typ"}));
        EXPECT_EQ(boxen.back(), L"Ein Parameter-Name darf keine Klammern enthalten: \"[Typ]\".");
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdParameterListe, 1));
        // The empty label does not mean "keep the old one". It takes the new name, so "Typ des
        // Getriebes|Typ" turns into "Getriebe|Getriebe".
        eingaben = {{L"", L"Getriebe"}};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterAendern));
        EXPECT_EQ(Liste(d.parameterListe), (Zeilen{L"Serie|Serie", L"Getriebe|Getriebe"}));
        // Cancel in the entry dialog changes nothing.
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdParameterListe, 0));
        // eingaben is empty here, so the hook clicks Cancel.
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterAendern));
        EXPECT_EQ(Liste(d.parameterListe), (Zeilen{L"Serie|Serie", L"Getriebe|Getriebe"}));
        // Delete asks with the label.
        boxen.clear();
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdParameterListe, 0));
        // Answers are used in order: No for the first Delete, which leaves both parameters, then
        // Yes for the second, which removes Serie.
        antworten = {IDNO, IDYES};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterLoeschen));
        EXPECT_EQ(rapport.Parameter.GetCount(), 2);
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdParameterListe, 0));
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterLoeschen));
        // The same question appears twice, once for the No and once for the Yes.
        EXPECT_EQ(boxen, Zeilen(2, L"Soll der Eintrag 'Serie'\nendg\u00fcltig gel\u00f6scht werden?"));
        EXPECT_EQ(Liste(d.parameterListe), Zeilen{L"Getriebe|Getriebe"});
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdParameterListe, 0));
        // Deleting the last parameter also has to empty the value list and return the heading to
        // its dash, since no parameter is left for them to show.
        antworten = {IDYES};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterLoeschen));
        EXPECT_TRUE(Liste(d.parameterListe).empty());
        EXPECT_TRUE(Liste(d.werteListe).empty());
        EXPECT_EQ(facettatest::ControlText(d, Pe::IdUeberschrift), L"Werte-Liste f\u00fcr: -");
        // Nothing selected: Change and Delete do nothing.
        int const vorher = eintragDialoge;
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterAendern));
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdParameterLoeschen));
        // A comparison with the earlier count, because the entry dialogs opened above have already
        // raised it.
        EXPECT_EQ(eintragDialoge, vorher);
        EXPECT_TRUE(facettatest::ClickControl(d, IDOK));
    });
    EXPECT_EQ(antwort, IDOK);
    EXPECT_EQ(gespeichert, 1) << "OK has the page write the sea";
    // The editor works on the report itself, so the deletions are visible here without a copy
    // back.
    EXPECT_EQ(rapport.Parameter.GetCount(), 0);
}

TEST_F(ParameterEditor, ValuesAreAddedOnceChangedAndDeletedAndNeedAParameter) {
    CRapportVariable frei(L"Serie", L"Seriennummer");
    // Kind 1 with no values is the starting point. The first value added below has to turn it into
    // 0.
    frei.art = 1;
    rapport.Parameter.variablen.push_back(frei);
    rapport.Parameter.variablen.push_back(CRapportVariable(L"Typ"));
    Pe d(&rapport, &sea);
    INT_PTR const antwort = Zeigen(d, [&] {
        EXPECT_EQ(Liste(d.parameterListe), (Zeilen{L"Seriennummer|Serie", L"Typ|Typ"}));
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdWertNeu));
        EXPECT_EQ(boxen, Zeilen{kParameterWaehlen});
        // The check for a selected parameter comes before the entry dialog, so the user does not
        // type a value that has nowhere to go.
        EXPECT_EQ(eintragDialoge, 0) << "no entry dialog without a parameter";
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdParameterListe, 0));
        EXPECT_EQ(facettatest::ControlText(d, Pe::IdUeberschrift), L"Werte-Liste f\u00fcr: Seriennummer");
        eingaben = {{L"Erste", L"1"}};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdWertNeu));
        EXPECT_EQ(eintragTitel, L"Parameter-Wert");
        // The same label and value again. The entry dialog opens and is confirmed, but the list
        // still shows one "Erste|1", and no error is expected.
        eingaben = {{L"Erste", L"1"}};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdWertNeu));
        eingaben = {{L"", L"2"}};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdWertNeu));
        EXPECT_EQ(Liste(d.werteListe), (Zeilen{L"Erste|1", L"2|2"}));
        // The reference stays valid because the clicks that follow change this parameter's values
        // and leave the variablen vector at its size.
        CRapportVariable const& serie = rapport.Parameter.variablen[0];
        EXPECT_EQ(serie.art, 0) << "a value list makes a choice parameter";
        EXPECT_EQ(serie.Wert(), L"1") << "the first value is the current one";
        // Change by double click on the value.
        CRect r;
        ASSERT_TRUE(d.werteListe.GetItemRect(1, &r, LVIR_BOUNDS));
        // A single click first, which selects the row, then the double click that opens Change.
        // The entry must be queued between them, before the dialog appears.
        platform::ui::SendClick(d.werteListe.GetSafeHwnd(), r.left + 5, r.CenterPoint().y);
        eingaben = {{L"Zweite", L"II"}};
        platform::ui::SendClick(d.werteListe.GetSafeHwnd(), r.left + 5, r.CenterPoint().y, true);
        // Lets messages that are still waiting be handled before the results are checked.
        platform::ui::PumpPending();
        // The value "2" was entered without a label, so both fields are prefilled with "2".
        EXPECT_EQ(vorbelegt, (std::pair<std::wstring, std::wstring>{L"2", L"2"}));
        EXPECT_EQ(Liste(d.werteListe), (Zeilen{L"Erste|1", L"Zweite|II"}));
        // Delete with its question.
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdWerteListe, 0));
        boxen.clear();
        antworten = {IDYES};
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdWertLoeschen));
        EXPECT_EQ(boxen, Zeilen{L"Soll der Eintrag 'Erste'\nendg\u00fcltig gel\u00f6scht werden?"});
        EXPECT_EQ(Liste(d.werteListe), Zeilen{L"Zweite|II"});
        // The other parameter shows its own (empty) list; no selected value: nothing.
        ASSERT_TRUE(facettatest::ClickListRow(d, Pe::IdParameterListe, 1));
        // Typ has no values of its own, and "Zweite|II" from Serie must not remain in the list
        // after the switch.
        EXPECT_TRUE(Liste(d.werteListe).empty());
        int const vorher = eintragDialoge;
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdWertAendern));
        EXPECT_TRUE(facettatest::ClickControl(d, Pe::IdWertLoeschen));
        EXPECT_EQ(eintragDialoge, vorher);
        EXPECT_GT(facettatest::RenderPicture(d, "pellion-report-parameters.png"), 0u);
        // No Cancel button: the Escape key cancels.
        d.parameterListe.SetFocus();
        // Sent to the list, which holds the focus, so that the key has to travel from the control
        // to the dialog as it does for a user.
        platform::ui::SendKey(d.parameterListe.GetSafeHwnd(), VK_ESCAPE);
        platform::ui::PumpPending();
    });
    EXPECT_EQ(antwort, IDCANCEL);
    ASSERT_EQ(rapport.Parameter.variablen[0].auswahl.size(), 1u);
    // The value comes first in SRapportWert and the label second, the reverse of the pairs in
    // eingaben: {"Zweite", "II"} typed is {"II", "Zweite"} stored.
    EXPECT_EQ(rapport.Parameter.variablen[0].auswahl[0], (SRapportWert{L"II", L"Zweite"})) << "Cancel undoes nothing";
}

// With a null sea the dialog must still open and close by OK. The report does have a parameter,
// Typ, so the empty list comes from the missing sea and not from an empty report.
TEST_F(ParameterEditor, WithoutASeaTheListStaysEmpty) {
    rapport.Parameter.variablen.push_back(CRapportVariable(L"Typ"));
    Pe d(&rapport, nullptr);
    Zeigen(d, [&] {
        EXPECT_TRUE(Liste(d.parameterListe).empty());
        EXPECT_TRUE(facettatest::ClickControl(d, IDOK));
    });
}
