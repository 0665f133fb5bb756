// The report editor offscreen, driven by clicks and typing: rows and icons by the prefix table,
// moving with a beep at either end, editing by double click, deleting, New with Cancel and OK,
// duplicating, pasting another report or the report itself, the text replacement, the
// auxiliary flag and type, renaming through the report page, long texts of every kind, and a
// scripted session from the report page to its save, read back by the separate sea reader.
#include "archive-presentation/ui/reports/RapportEditDialog.h"

#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/reports/RapportEditieren.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/reports/GtrArPrRapportSeite.h"
#include "archive-presentation/ui/reports/RapportBefehlEditDialog.h"
#include "archive-presentation/ui/reports/RapportParamEditDialog.h"

#include "module-framework/CommandDispatcher.h"

#include "../../../tests/PellionTestSupport.h"

#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"
#include "EditorTestHilfen.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/FileSystem.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Beep.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Ed = CRapportEditDialog;
using Zeilen = std::vector<std::wstring>;
using S = std::vector<std::string>;

// Expected wording of the German "nothing selected" box. It matches only while the German
// resources set in SetUp are active.
std::wstring const kBitteWaehlen = L"Bitte selektieren Sie den betreffenden Eintrag in der Liste.";

// Each test gets a fresh report "Haupt" in an engine without a page window, and an editor built
// directly on that engine. Message boxes, beeps and the command edit dialog are all diverted into
// members, so a test sets up answers and typed texts first, clicks, and then compares the report,
// the rows and the recorded calls.
class RapportEditor : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The expected texts below are German literals, so the language is pinned here and must
        // not follow the machine. TearDown sets it back to 0, which also undoes the switch to
        // English made by one test.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // The call hands back the hook that was installed before, and TearDown reinstalls it. The
        // lambda captures the fixture, so it must not stay installed once the test object is gone.
        m_beep = platform::ui::SetBeepHook([this](UINT typ) { piepser.push_back(typ); });
        seite.RapportSee = std::make_unique<CResourceSea>();
        seite.BearbeitenErlaubt = true;
        rapport = seite.RapportListe.NeuerRapport(L"Haupt");
        seite.AktuellerRapport = rapport;
        editor = std::make_unique<Ed>(&seite);
        // The editor gets the address of the list inside the engine, so the engine has to outlive
        // the editor. TearDown destroys the editor first, and the member order gives the same
        // result.
        editor->rapportListe = &seite.RapportListe;
        // The command edit dialog runs with the texts the test types.
        editor->befehlDialogZeigen = [this](CRapportBefehlEditDialog& d) {
            // Counted before the dialog runs, so a run that ends in Cancel counts as well.
            ++befehlDialoge;
            INT_PTR antwort = 0;
            // DoModal blocks until the dialog closes, so the typing and the closing click are
            // passed as a step that runs while it is open. A step that failed to click a closing
            // button would leave DoModal waiting.
            facettatest::DuringModal([&] { antwort = d.DoModal(); }, {[&] {
                                         // Copied before any typing, so a test sees the texts the
                                         // dialog was opened with and not the ones it typed
                                         // itself.
                                         geladen = d.texte;
                                         // The list is not cleared after use: a later dialog in
                                         // the same test gets the same texts typed again unless
                                         // the test sets new ones.
                                         for (auto const& [id, text] : tippen)
                                             editortest::Tippen(d, id, text.c_str());
                                         EXPECT_TRUE(facettatest::ClickControl(d, befehlEnde));
                                     }});
            return antwort;
        };
    }
    void TearDown() override {
        // The order matters: the editor goes first, then the messages left by its destruction are
        // handled, and only after that the beep hook and the language are put back.
        editor.reset();
        platform::ui::PumpPending();
        platform::ui::SetBeepHook(m_beep);
        platform::SetResourceLanguage(0);
    }
    // Appends a command to a report from its fields: the text is field 0, t fills fields 1 to 5
    // and q the fields from 6 on. With t = {"O", "2"} and q = {"M", "K"}, field 1 is "O", 2 is
    // "2", 6 is "M" and 7 is "K". More than five entries in t would run into the fields of q. The
    // field numbers are also the column numbers of the list.
    void Anhaengen(CRapport* r, CString const& text, std::vector<CString> const& t = {},
                   std::vector<CString> const& q = {}) {
        rapport::BefehlFelder f;
        for (size_t i = 0; i < t.size(); ++i)
            f[1 + i] = t[i];
        for (size_t i = 0; i < q.size(); ++i)
            f[6 + i] = q[i];
        f[0] = text;
        rapport::BefehlFelderSchreiben(f, *r->NeuerBefehl());
    }
    // Sets the report before showing the window and handles the pending messages, so the list is
    // filled when a test clicks. It can be called again after Schliessen, which gives a newly
    // opened window. The ASSERT leaves only this helper, so the calling test goes on after a
    // failure.
    void Oeffnen() {
        editor->RapportSetzen(rapport, seite.RapportSee.get());
        editor->Anzeigen();
        platform::ui::PumpPending();
        ASSERT_TRUE(editor->Offen());
    }
    bool Klick(int id) { return facettatest::ClickControl(*editor, id); }
    // The focus leaves the name field for the list, as a Tab does.
    void Weiter() {
        platform::ui::SendKey(editor->GetDlgItem(Ed::IdName)->GetSafeHwnd(), VK_TAB);
        platform::ui::PumpPending();
        // If the Tab did not move the focus, it is moved directly. Renaming happens when the name
        // field loses the focus, so without this step the rename tests could check a change that
        // was never triggered.
        if (editor->GetFocus() == editor->GetDlgItem(Ed::IdName))
            editor->liste.SetFocus();
        platform::ui::PumpPending();
    }
    bool Zeile(int zeile) { return facettatest::ClickListRow(*editor, Ed::IdListe, zeile); }
    // Reads the command texts from the report itself, while Reihen reads column 0 of the list
    // control. Comparing the two shows that the window followed the change in the data.
    Zeilen Befehle() const {
        Zeilen out;
        for (CRapportBefehl const* b : rapport->Befehle)
            out.emplace_back(b->Text.GetString());
        return out;
    }
    Zeilen Reihen() const {
        Zeilen out;
        for (int i = 0; i < editor->liste.GetItemCount(); ++i)
            out.emplace_back(editor->liste.GetItemText(i, 0).GetString());
        return out;
    }
    // Collects all selected rows, starting the search before the first one with -1. An expected
    // {2} therefore also states that no other row stayed selected.
    std::vector<int> Gewaehlt() const {
        std::vector<int> out;
        for (int i = editor->liste.GetNextItem(-1, LVNI_SELECTED); i >= 0;
             i = editor->liste.GetNextItem(i, LVNI_SELECTED))
            out.push_back(i);
        return out;
    }
    void Fuellen(std::initializer_list<wchar_t const*> texte) {
        for (wchar_t const* t : texte)
            Anhaengen(rapport, t);
    }

    // Declared first and so destroyed last, after the engine with its sea and reports.
    seatest::ScopedSeas m_seen;
    CGtrArPrRapport seite;
    // A plain pointer to the report made in the engine's list; the tests never delete it.
    CRapport* rapport = nullptr;
    std::unique_ptr<Ed> editor;
    // Must stay above the two references below, which are bound to its members while the fixture
    // is being constructed.
    editortest::Meldungen m_meldungen;
    Zeilen& boxen = m_meldungen.boxen;
    // Each box takes the next answer from here. A box that finds the list used up is still
    // answered, and the paste test relies on that answer letting the paste go ahead.
    std::vector<int>& antworten = m_meldungen.antworten;
    std::vector<UINT> piepser;
    int befehlDialoge = 0;
    std::vector<std::pair<int, std::wstring>> tippen;
    // The button that ends the command edit dialog. A test sets it to IDCANCEL to check that the
    // typed texts are dropped, and must set it back before it wants a change to stick.
    UINT befehlEnde = IDOK;
    rapport::BefehlFelder geladen;

    platform::ui::BeepHook m_beep;
};

}  // namespace

TEST_F(RapportEditor, ThirtyRowsWithIconsByPrefixAndZeroNumbersWhereAKeyIsSet) {
    // The icon depends on the exact prefix: "Daten:" gives 1 but "Data:" gives 0. Several prefixes
    // share an icon, as "Wenn:" and "Sonst:" do with 9, and the comment and "Stdout:" with 6.
    struct Fall {
        wchar_t const* text;
        int icon;
    } const faelle[] = {{L"Archive:ArchivLaden", 5},
                        {L"Daten:Zeigen", 1},
                        {L"Data:Show", 0},
                        {L"Layouts:AlleSchliessen", 2},
                        {L"GraphMod:OnOK", 3},
                        {L"Liste:AlleMarkieren", 4},
                        {L"// Kommentar", 6},
                        {L"Stdout:Hallo", 6},
                        {L"Show:Kurve", 7},
                        {L"Call:Unter", 8},
                        {L"Wenn:Definiert", 9},
                        {L"Sonst:", 9},
                        {L"Def:Var", 10},
                        {L"Return", 11},
                        {L"Layouts:OnWischen", 2}};
    // Two rounds of 15 cases make the 30 rows, which differ between the rounds only in field 6:
    // "Hochlauf" in the first, empty in the second. Row 17 is thus case 17 % 15 = 2, "Data:Show",
    // without a state.
    for (int runde = 0; runde < 2; ++runde)
        for (Fall const& f : faelle)
            Anhaengen(rapport, f.text, {L"Objekt", L"", L"", L"", L""},
                      {runde == 0 ? L"Hochlauf" : L"", L"K1", L"", L"", L"", L"S"});
    Oeffnen();
    ASSERT_EQ(editor->liste.GetItemCount(), 30);
    Zeilen koepfe;
    for (int s = 0; s < editor->liste.GetColumnCount(); ++s) {
        wchar_t puffer[64] = {};
        LVCOLUMNW spalte{};
        // GetColumn copies the title into the caller's buffer, so the mask, the pointer and the
        // length must all be filled in before the call.
        spalte.mask = LVCF_TEXT;
        spalte.pszText = puffer;
        spalte.cchTextMax = 64;
        editor->liste.GetColumn(s, &spalte);
        koepfe.emplace_back(puffer);
    }
    EXPECT_EQ(koepfe, (Zeilen{L"Befehl", L"Objekt", L"Arg2", L"Arg3", L"n1", L"n2", L"Zustand", L"Kanal", L"Location",
                              L"Instrument", L"Parameter", L"Sensor"}));
    for (int i = 0; i < 30; ++i) {
        Fall const& f = faelle[i % 15];
        EXPECT_EQ(editor->liste.GetItemText(i, 0), f.text);
        EXPECT_EQ(editor->liste.GetItemImage(i, 0), f.icon) << i;
        // Each row carries the pointer to its command, not a copy. Row and command have to stay in
        // step when commands are moved, inserted or deleted.
        EXPECT_EQ(editor->liste.GetItemDataPtr(i), rapport->Befehle[size_t(i)]);
        // Both rounds name the channel, a key: "0" either way; the sensor alone would not.
        EXPECT_EQ(editor->liste.GetItemText(i, 4), L"0");
        EXPECT_EQ(editor->liste.GetItemText(i, 11), L"S");
    }
    CString name;
    editor->GetDlgItemText(Ed::IdName, name);
    EXPECT_EQ(name, L"Haupt");
    CString titel;
    editor->GetWindowText(titel);
    EXPECT_EQ(titel, L"Rapport bearbeiten");
    EXPECT_GT(facettatest::RenderPicture(*editor, "pellion-report-editor.png"), 0u);
}

TEST_F(RapportEditor, TipsAndTextsInGermanAndEnglish) {
    Oeffnen();
    struct Tip {
        int id;
        wchar_t const* text;
    } const tips[] = {{Ed::IdVor, L"Befehl eins nach vorne schieben"},
                      {Ed::IdZurueck, L"Befehl eins nach hinten schieben"},
                      {Ed::IdAnAnfang, L"Befehl ganz an den Anfang"},
                      {Ed::IdAnsEnde, L"Befehl ganz ans Ende schieben"},
                      {Ed::IdEinfuegen, L"anderes Rapport hier einf\u00fcgen"},
                      {Ed::IdErsetzungText, L"Textersetzung im Rapport ausf\u00fchren"},
                      {Ed::IdErsetzen, L"Textersetzung im Rapport ausf\u00fchren"},
                      {Ed::IdParameter, L"Rappport-Parameter bearbeiten"},
                      {Ed::IdHilfsrapport, L"Hilfsrapport-Eigenschaft: Rapport erscheint nicht in Auswahllisten"}};
    // Counts all registered tips, while the loop below checks the wording of just the ones in the
    // table.
    EXPECT_EQ(editor->tips.GetToolCount(), 15);
    for (Tip const& t : tips) {
        CString text;
        editor->tips.GetText(text, editor->GetDlgItem(t.id));
        EXPECT_EQ(text, t.text) << t.id;
    }
    EXPECT_EQ(facettatest::ControlText(*editor, Ed::IdErsetzen), L"Text &Ersetzen");
    // The window has to be closed and opened again around the language switch, because the texts
    // checked after it are those of a newly opened window.
    editor->Schliessen();

    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    Oeffnen();
    CString titel;
    editor->GetWindowText(titel);
    EXPECT_EQ(titel, L"Edit macro");
    CString typ;
    editor->typAuswahl.GetLBText(2, typ);
    EXPECT_EQ(typ, L"for A/B comparision");
    EXPECT_EQ(facettatest::ControlText(*editor, Ed::IdHilfsrapport), L"auxiliary");
    CString tip;
    editor->tips.GetText(tip, editor->GetDlgItem(Ed::IdNeu));
    EXPECT_EQ(tip, L"Insert new command");
    // No row is selected, so the click brings up the message and no dialog. This shows that the
    // message texts follow the language as well as the controls do.
    EXPECT_TRUE(Klick(Ed::IdAendern));
    EXPECT_EQ(boxen, Zeilen{L"Please select a list item."});
}

TEST_F(RapportEditor, MovingBeepsAtEitherEndAndKeepsTheCommandSelected) {
    Fuellen({L"a", L"b", L"c", L"d"});
    Oeffnen();
    // Row 0 cannot go up and row 3 cannot go down, so the four clicks give four error beeps, leave
    // the order alone and show no message box.
    ASSERT_TRUE(Zeile(0));
    EXPECT_TRUE(Klick(Ed::IdVor));
    EXPECT_TRUE(Klick(Ed::IdAnAnfang));
    ASSERT_TRUE(Zeile(3));
    EXPECT_TRUE(Klick(Ed::IdZurueck));
    EXPECT_TRUE(Klick(Ed::IdAnsEnde));
    EXPECT_EQ(piepser, (std::vector<UINT>(4, MB_ICONERROR)));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"b", L"c", L"d"}));
    // From here on the selection moves with "b", so the clicks need no new selection in between.
    // Starting at a b c d: back gives a c b d, forward twice gives b a c d, to the end gives a c d
    // b, and to the start gives b a c d again.
    ASSERT_TRUE(Zeile(1));
    EXPECT_TRUE(Klick(Ed::IdZurueck));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"c", L"b", L"d"}));
    EXPECT_EQ(Gewaehlt(), std::vector<int>{2});
    EXPECT_TRUE(Klick(Ed::IdVor));
    EXPECT_TRUE(Klick(Ed::IdVor));
    EXPECT_EQ(Befehle(), (Zeilen{L"b", L"a", L"c", L"d"}));
    EXPECT_TRUE(Klick(Ed::IdAnsEnde));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"c", L"d", L"b"}));
    EXPECT_EQ(Gewaehlt(), std::vector<int>{3});
    EXPECT_TRUE(Klick(Ed::IdAnAnfang));
    EXPECT_EQ(Befehle(), (Zeilen{L"b", L"a", L"c", L"d"}));
    EXPECT_EQ(Reihen(), Befehle());
    EXPECT_EQ(Gewaehlt(), std::vector<int>{0});
    EXPECT_EQ(piepser.size(), 4u);
    EXPECT_TRUE(boxen.empty());
}

TEST_F(RapportEditor, WithoutASelectedRowEveryCommandShowsMessage37) {
    Fuellen({L"a", L"b"});
    Oeffnen();
    // New is left out because it works without a selected row and appends. Paste is in the list
    // because the test picks no report for it; with one picked it needs no row either, as the
    // paste test shows with "Haupt". The missing beeps show that the move buttons stop at the
    // message and do not treat the case as an end of the list.
    for (int id : {Ed::IdVor, Ed::IdZurueck, Ed::IdAnAnfang, Ed::IdAnsEnde, Ed::IdAendern, Ed::IdLoeschen,
                   Ed::IdDuplizieren, Ed::IdEinfuegen})
        EXPECT_TRUE(Klick(id)) << id;
    EXPECT_EQ(boxen, Zeilen(8, kBitteWaehlen));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"b"}));
    EXPECT_TRUE(piepser.empty());
    EXPECT_EQ(befehlDialoge, 0);
}

TEST_F(RapportEditor, ADoubleClickEditsTheRowAndBelowTheLastRowDoesNothing) {
    Fuellen({L"a", L"b", L"c"});
    Oeffnen();
    tippen = {{CRapportBefehlEditDialog::IdKommando, L"Daten:Zeigen"}, {CRapportBefehlEditDialog::IdModus, L"M"}};
    CRect r;
    ASSERT_TRUE(editor->liste.GetItemRect(1, &r, LVIR_BOUNDS));
    // A single click on the middle of row 1 comes before the double click, as it would with a real
    // mouse.
    platform::ui::SendClick(editor->liste.GetSafeHwnd(), 20, r.CenterPoint().y);
    platform::ui::SendClick(editor->liste.GetSafeHwnd(), 20, r.CenterPoint().y, true);
    platform::ui::PumpPending();
    EXPECT_EQ(befehlDialoge, 1);
    EXPECT_EQ(geladen[0], L"b");
    // The command was added with an empty number, yet the dialog opens with "0" in that field. The
    // check of Texte.Text(4) further down makes sure that this displayed value does not end up in
    // the report.
    EXPECT_EQ(geladen[4], L"0");
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"Daten:Zeigen", L"c"}));
    EXPECT_EQ(editor->liste.GetItemImage(1, 0), 1);
    EXPECT_EQ(editor->liste.GetItemText(1, 6), L"M");
    // The edit filled field 6 with "M", which is a key, so the list shows "0" for the number
    // although the stored field is empty.
    EXPECT_EQ(editor->liste.GetItemText(1, 4), L"0");
    EXPECT_TRUE(rapport->Befehle[1]->Texte.Text(4).IsEmpty()) << "the shown 0 is written back empty";
    EXPECT_EQ(Gewaehlt(), std::vector<int>{1});

    // Far below the last row: no row, no dialog.
    CRect innen;
    editor->liste.GetClientRect(&innen);
    platform::ui::SendClick(editor->liste.GetSafeHwnd(), 20, innen.bottom - 4);
    platform::ui::SendClick(editor->liste.GetSafeHwnd(), 20, innen.bottom - 4, true);
    platform::ui::PumpPending();
    EXPECT_EQ(befehlDialoge, 1);
    // Edit's Cancel changes nothing.
    ASSERT_TRUE(Zeile(2));
    // The texts from the first edit are still queued, so "Daten:Zeigen" is typed over "c" before
    // Cancel is clicked. That "c" survives is therefore a real check and not just a dialog without
    // input.
    befehlEnde = IDCANCEL;
    EXPECT_TRUE(Klick(Ed::IdAendern));
    EXPECT_EQ(befehlDialoge, 2);
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"Daten:Zeigen", L"c"}));
}

TEST_F(RapportEditor, DeletingAsksWithTheCommandsText) {
    Fuellen({L"a", L"b", L"c"});
    Oeffnen();
    ASSERT_TRUE(Zeile(1));
    // The refusal must keep both the command and its selection, since the second click deletes the
    // same row without selecting it again. Both boxes then name 'b'.
    antworten = {IDNO};
    EXPECT_TRUE(Klick(Ed::IdLoeschen));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"b", L"c"}));
    antworten = {IDYES};
    EXPECT_TRUE(Klick(Ed::IdLoeschen));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"c"}));
    EXPECT_EQ(Reihen(), Befehle());
    // A deleted command leaves the list of commands but is not destroyed: it moves to the report's
    // stock. Code that holds on to such a pointer may later find another command's content behind
    // it.
    EXPECT_EQ(rapport->Vorrat.size(), 1u) << "the report keeps it for reuse";
    EXPECT_EQ(boxen, Zeilen(2, L"Soll der Eintrag 'b'\nendg\u00fcltig gel\u00f6scht werden?"));
}

TEST_F(RapportEditor, NewWithCancelLeavesTheReportAndOkInsertsBelowTheSelection) {
    Oeffnen();
    tippen = {{CRapportBefehlEditDialog::IdKommando, L"Erster"}};
    EXPECT_TRUE(Klick(Ed::IdNeu));
    // A new command comes up with "0" in both number fields, as an edited one with empty numbers
    // does.
    EXPECT_EQ(geladen[4], L"0");
    EXPECT_EQ(geladen[5], L"0");
    EXPECT_EQ(Befehle(), Zeilen{L"Erster"});
    EXPECT_EQ(Reihen(), Zeilen{L"Erster"});
    tippen = {{CRapportBefehlEditDialog::IdKommando, L"Letzter"}};
    // Without a selected row the new command goes to the end; with one it goes directly below it.
    // That is why "Mitte", added later with row 0 selected, lands at row 1 between "Erster" and
    // "Letzter".
    editor->liste.SetNoSelection();
    EXPECT_TRUE(Klick(Ed::IdNeu));
    EXPECT_EQ(Befehle(), (Zeilen{L"Erster", L"Letzter"}));
    ASSERT_TRUE(Zeile(0));
    // A cancelled New must leave no trace: neither the report nor the list gains a row, and row 0
    // stays selected, which the next insertion depends on.
    befehlEnde = IDCANCEL;
    tippen = {{CRapportBefehlEditDialog::IdKommando, L"weg"}};
    EXPECT_TRUE(Klick(Ed::IdNeu));
    EXPECT_EQ(Befehle(), (Zeilen{L"Erster", L"Letzter"}));
    EXPECT_EQ(Reihen(), Befehle());
    EXPECT_EQ(Gewaehlt(), std::vector<int>{0});
    befehlEnde = IDOK;
    tippen = {{CRapportBefehlEditDialog::IdKommando, L"Mitte"}};
    EXPECT_TRUE(Klick(Ed::IdNeu));
    EXPECT_EQ(Befehle(), (Zeilen{L"Erster", L"Mitte", L"Letzter"}));
    EXPECT_EQ(Reihen(), Befehle());
    EXPECT_EQ(Gewaehlt(), std::vector<int>{1});
    EXPECT_EQ(befehlDialoge, 4);
}

TEST_F(RapportEditor, DuplicatingCopiesTheCommandBelowIt) {
    Anhaengen(rapport, L"a");
    Anhaengen(rapport, L"Daten:Zeigen", {L"O", L"2"}, {L"M", L"K"});
    Anhaengen(rapport, L"c");
    Oeffnen();
    ASSERT_TRUE(Zeile(1));
    EXPECT_TRUE(Klick(Ed::IdDuplizieren));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"Daten:Zeigen", L"Daten:Zeigen", L"c"}));
    // Two separate objects are required, otherwise editing the copy would change the original too.
    // The next two checks make sure that the fields came along and not just the command text.
    EXPECT_NE(rapport->Befehle[1], rapport->Befehle[2]);
    EXPECT_EQ(rapport->Befehle[2]->Texte.Text(2), L"2");
    EXPECT_EQ(rapport::Quinter(rapport->Befehle[2]->Quinter, 2), L"K");
    // The selection goes to the copy, so a following edit changes the copy and not the original.
    EXPECT_EQ(Gewaehlt(), std::vector<int>{2});
    EXPECT_EQ(Reihen(), Befehle());
}

TEST_F(RapportEditor, PastingAnotherReportTheReportItselfAndAnEmptyOne) {
    Fuellen({L"a", L"b"});
    CRapport* anderer = seite.RapportListe.NeuerRapport(L"Anderer");
    Anhaengen(anderer, L"x");
    Anhaengen(anderer, L"y");
    seite.RapportListe.NeuerRapport(L"Leer");
    Oeffnen();
    auto const waehlen = [&](wchar_t const* name) {
        // The exact search keeps a name from matching a longer one that merely starts with it.
        // Setting the choice by code is enough here, since the paste reads the box when its button
        // is clicked.
        int const i = editor->einfuegeAuswahl.FindStringExact(-1, name);
        ASSERT_GE(i, 0) << std::wstring(name);
        editor->einfuegeAuswahl.SetCurSel(i);
    };
    // Sorted by name.
    ASSERT_EQ(editor->einfuegeAuswahl.GetCount(), 3);
    CString erster;
    editor->einfuegeAuswahl.GetLBText(0, erster);
    EXPECT_EQ(erster, L"Anderer");

    waehlen(L"Anderer");
    ASSERT_TRUE(Zeile(0));
    // One answer for the first question, which stops the paste. The second click finds no answer
    // left and is accepted, so the question appears twice but the commands are inserted once.
    antworten = {IDCANCEL};
    EXPECT_TRUE(Klick(Ed::IdEinfuegen));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"b"}));
    EXPECT_TRUE(Klick(Ed::IdEinfuegen));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"x", L"y", L"b"}));
    EXPECT_EQ(Reihen(), Befehle());
    // x and y were put below row 0 at rows 1 and 2, and the selection ends on the last inserted
    // one.
    EXPECT_EQ(Gewaehlt(), std::vector<int>{2});
    EXPECT_EQ(boxen, (Zeilen{L"Einzufügendes Rapport: Anderer?", L"Einzufügendes Rapport: Anderer?"}));

    boxen.clear();
    waehlen(L"Leer");
    EXPECT_TRUE(Klick(Ed::IdEinfuegen));
    // The question comes first and the note about the empty report after it. The note is in
    // English even though the German resources are active.
    EXPECT_EQ(boxen, (Zeilen{L"Einzufügendes Rapport: Leer?", L"Leer is empty."}));
    EXPECT_EQ(Befehle().size(), 4u);

    // Itself, after the last row: its four commands once.
    waehlen(L"Haupt");
    // Pasting a report into itself reads from the list it is adding to. It has to stop after the
    // four commands that were there at the start, so the result is eight rows with the last, row
    // 7, selected.
    editor->liste.SetNoSelection();
    EXPECT_TRUE(Klick(Ed::IdEinfuegen));
    EXPECT_EQ(Befehle(), (Zeilen{L"a", L"x", L"y", L"b", L"a", L"x", L"y", L"b"}));
    EXPECT_EQ(Reihen(), Befehle());
    EXPECT_EQ(Gewaehlt(), std::vector<int>{7});
}

TEST_F(RapportEditor, TheTextReplacementTakesWhatIsTypedBeforeAndAfterTheEqualsSign) {
    // An empty search text, an empty replacement and a missing equals sign each change nothing;
    // "K1=" does not delete K1. Blanks at the start of the input are dropped, but the one after
    // the equals sign counts: " a = b " turns "K1 a b" into "K1  b b" with two blanks after K1.
    struct Fall {
        wchar_t const* eingabe;
        wchar_t const* objekt;
    } const faelle[] = {
        {L"=x", L"K1 a b"}, {L"  K1=K2", L"K2 a b"}, {L"K1=", L"K1 a b"}, {L"K1", L"K1 a b"}, {L" a = b ", L"K1  b b"}};
    for (Fall const& f : faelle) {
        SCOPED_TRACE(std::wstring(f.eingabe));
        // Each case starts from a single fresh command and a newly opened window, so no
        // replacement from the case before can leak in.
        rapport->AlleBefehleEntfernen();
        Anhaengen(rapport, L"Daten:Zeigen", {L"K1 a b"}, {L"K1"});
        Oeffnen();
        editortest::Tippen(*editor, Ed::IdErsetzungText, f.eingabe);
        EXPECT_TRUE(Klick(Ed::IdErsetzen));
        EXPECT_EQ(rapport->Befehle[0]->Texte.Text(1), f.objekt);
        EXPECT_EQ(editor->liste.GetItemText(0, 1), f.objekt);
        EXPECT_EQ(facettatest::ControlText(*editor, Ed::IdErsetzungText), f.eingabe) << "the field keeps its text";
        editor->Schliessen();
    }
}

TEST_F(RapportEditor, TheAuxiliaryFlagAndTheType) {
    Oeffnen();
    EXPECT_TRUE(Klick(Ed::IdHilfsrapport));
    // Bit 1 is the auxiliary flag; the type uses separate bits: choice 0 none, 1 gives 4, 2 gives
    // 2 and 3 gives 8. A new type replaces the old one and keeps bit 1, so with the flag on,
    // choice 2 gives 3 and choice 1 gives 5. Switching the flag off then leaves 4.
    EXPECT_EQ(rapport->Merkmale, 1);
    auto const typ = [&](int index) {
        editor->typAuswahl.SetCurSel(index);
        // Choosing an entry by code sends no CBN_SELCHANGE, so the test sends it. Without it the
        // editor would not hear of the new type and the flags would stay as they were.
        editor->SendMessage(WM_COMMAND, MAKEWPARAM(Ed::IdTyp, CBN_SELCHANGE),
                            reinterpret_cast<LPARAM>(editor->typAuswahl.GetSafeHwnd()));
        return rapport->Merkmale;
    };
    EXPECT_EQ(typ(2), 3);
    EXPECT_EQ(typ(0), 1);
    EXPECT_EQ(typ(1), 5);
    EXPECT_TRUE(Klick(Ed::IdHilfsrapport));
    EXPECT_EQ(rapport->Merkmale, 4);
    EXPECT_EQ(typ(3), 8);
    CString text;
    editor->typAuswahl.GetLBText(2, text);
    EXPECT_EQ(text, L"f\u00fcr A/B-Vergleich");
    // Shown again from the flags.
    rapport->Merkmale = 2 | 1;
    editor->RapportSetzen(rapport, seite.RapportSee.get());
    EXPECT_EQ(editor->typAuswahl.GetCurSel(), 2);
    EXPECT_EQ(static_cast<CButton*>(editor->GetDlgItem(Ed::IdHilfsrapport))->GetCheck(), BST_CHECKED);
}

TEST_F(RapportEditor, RenamingGoesThroughThePageAndARefusalShowsTheOldName) {
    // Occupies the name that the second rename attempt asks for.
    seite.RapportListe.NeuerRapport(L"Zweiter");
    Fuellen({L"a"});
    Oeffnen();
    editortest::Tippen(*editor, Ed::IdName, L"Neuer");
    Weiter();
    EXPECT_EQ(rapport->Name, L"Neuer");
    editortest::Tippen(*editor, Ed::IdName, L"Zweiter");
    Weiter();
    EXPECT_EQ(rapport->Name, L"Neuer");
    EXPECT_EQ(boxen, Zeilen{L"Es existiert bereits ein Rapport mit Namen \"Zweiter\"."});
    // After a refusal the field must go back to the stored name, or the window would show a name
    // the report does not have.
    EXPECT_EQ(facettatest::ControlText(*editor, Ed::IdName), L"Neuer");
    // The page's current report is another one: refused without a message.
    boxen.clear();
    seite.AktuellerRapport = seite.RapportListe.RapportSuchen(L"Zweiter");
    editortest::Tippen(*editor, Ed::IdName, L"Dritter");
    Weiter();
    EXPECT_EQ(rapport->Name, L"Neuer");
    EXPECT_EQ(facettatest::ControlText(*editor, Ed::IdName), L"Neuer");
    EXPECT_TRUE(boxen.empty());
}

TEST_F(RapportEditor, WithoutAReportTheEditingControlsAreOff) {
    Fuellen({L"a"});
    Oeffnen();
    // Takes the report away while the window is open, as happens when the report page deletes it.
    editor->RapportSetzen(nullptr, nullptr);
    EXPECT_EQ(editor->liste.GetItemCount(), 0);
    for (int id : {Ed::IdVor, Ed::IdZurueck, Ed::IdAnAnfang, Ed::IdAnsEnde, Ed::IdAendern, Ed::IdLoeschen, Ed::IdNeu,
                   Ed::IdDuplizieren, Ed::IdHilfsrapport, Ed::IdParameter, Ed::IdTyp, Ed::IdEinfuegeAuswahl,
                   Ed::IdEinfuegen, Ed::IdErsetzungText, Ed::IdErsetzen})
        EXPECT_FALSE(facettatest::ControlEnabled(*editor, id)) << id;
    // The casts give the list one element type, since IDOK is a plain number.
    for (int id : {int(Ed::IdName), int(Ed::IdListe), int(IDOK)})
        EXPECT_TRUE(facettatest::ControlEnabled(*editor, id)) << id;
    // Called directly because the buttons are disabled and a click would not reach the methods.
    // Both must cope with a missing report themselves: no dialog opens, and the report shown
    // before stays untouched.
    editor->BefehlNeu();
    editor->ErsetzungAusfuehren();
    EXPECT_EQ(Befehle(), Zeilen{L"a"});
    EXPECT_EQ(befehlDialoge, 0);
    EXPECT_TRUE(facettatest::ControlText(*editor, Ed::IdName).IsEmpty());
    // OK closes; the pointers survive and the window opens again.
    EXPECT_TRUE(Klick(IDOK));
    EXPECT_FALSE(editor->Offen());
    EXPECT_EQ(editor->GetSafeHwnd(), nullptr);
    // The same editor object opens a second window after the first was destroyed, so nothing tied
    // to the old window may be kept as state.
    editor->RapportSetzen(rapport, seite.RapportSee.get());
    editor->Anzeigen();
    EXPECT_EQ(editor->liste.GetItemCount(), 1);
    editor->Schliessen();
}

TEST_F(RapportEditor, LongTextsOfEveryKindAreEditedAndStored) {
    std::wstring lang(8000, L'x');
    // Puts a delimiter, quote, blank or umlaut at every 97th place. Since 97 and 11 have no common
    // factor, i % 11 runs through all eleven characters: place 0 gets '[', 97 gets 'ä' and 194
    // gets the quote. They are the characters most likely to upset writing and reading a line.
    for (size_t i = 0; i < lang.size(); i += 97)
        lang[i] = L"[]{}:=,\" \u00e4\u00df"[i % 11];
    Oeffnen();
    for (wchar_t const* kopf : {L"Daten:", L"Data:", L"Layouts:", L"GraphMod:", L"Liste:", L"Archive:", L"//",
                                L"Stdout:", L"Show:", L"Call:", L"Wenn:", L"If:", L"Sonst:", L"Def:", L"Return", L""}) {
        std::wstring const text = kopf + lang;
        // The line keeps a sensor beside a channel only (channel and sensor share one field).
        tippen = {{CRapportBefehlEditDialog::IdKommando, text},
                  {CRapportBefehlEditDialog::IdObjekt, lang},
                  {CRapportBefehlEditDialog::IdKanal, L"K1"},
                  {CRapportBefehlEditDialog::IdSensor, lang}};
        // With no selection each command is appended, so command i belongs to the i-th prefix. The
        // last prefix is empty and covers a command without a known beginning.
        editor->liste.SetNoSelection();
        EXPECT_TRUE(Klick(Ed::IdNeu));
    }
    ASSERT_EQ(rapport->Befehle.size(), 16u);
    rapport->Speichern(seite.RapportSee.get());
    // A second, empty report reads back what was stored under the name "Haupt", so the comparison
    // does not look at the objects that were just saved.
    CRapport wieder;
    ASSERT_GT(wieder.Laden(seite.RapportSee.get(), L"Haupt"), 0);
    ASSERT_EQ(wieder.Befehle.size(), 16u);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(wieder.Befehle[i]->Text, rapport->Befehle[i]->Text) << i;
        EXPECT_EQ(wieder.Befehle[i]->Texte.Text(1).GetLength(), 8000) << i;
        // Position 6 here is field 11, the sensor: the positions count from 1, starting at field
        // 6.
        EXPECT_EQ(rapport::Quinter(wieder.Befehle[i]->Quinter, 6), CString(lang.c_str())) << i;
        EXPECT_EQ(wieder.Befehle[i]->Art, rapport->Befehle[i]->Art) << i;
    }
    EXPECT_EQ(editor->liste.GetItemCount(), 16);
}

// ---- A scripted session from the report page to its save, read back by the sea reader ----

TEST_F(RapportEditor, AScriptedSessionEndsInThePagesSaveWithExactlyTheEditedLines) {
    // Declared before the module and so destroyed after it, which keeps the folder in place while
    // the module still exists.
    seatest::TempFolder ordner;
    // The page's report sea: an empty file in the project folder.
    seatest::WriteBytes(CString((ordner.Path() / "Rapports.sea").c_str()), seatest::SeaText({}));
    // The sea and the dispatcher are handed to the module by address, so they are declared before
    // it and outlive it.
    CResourceSea anwendung;
    CCommandDispatcher dispatcher;
    CGtrArchivPresent modul;
    modul.ConnectCommandDispatcher(&dispatcher);
    modul.AttachApplicationSea(&anwendung, ordner.WidePath());
    modul.Create(L"ArchivPresent", nullptr);
    CGtrArchivPresentPSheet blatt(modul);
    blatt.Zeigen();
    blatt.SeiteWaehlen(L'R');
    CGtrArPrRapportSeite& seitenFenster = blatt.rapportSeite;
    ASSERT_NE(seitenFenster.GetSafeHwnd(), nullptr);
    seitenFenster.GetDlgItem(CGtrArPrRapportSeite::IdAuswahl)->SetWindowText(L"Sitzung");
    // Setting the text by code does not count as typing, so the edit notification is sent by hand
    // for the page to take up the new name.
    seitenFenster.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrRapportSeite::IdAuswahl, CBN_EDITCHANGE), 0);
    ASSERT_TRUE(facettatest::ClickControl(seitenFenster, CGtrArPrRapportSeite::IdNeu));
    ASSERT_TRUE(facettatest::ClickControl(seitenFenster, CGtrArPrRapportSeite::IdEdit));
    Ed* ed = seitenFenster.Editor();
    ASSERT_NE(ed, nullptr);
    ASSERT_TRUE(ed->Offen());
    CGtrArPrRapport& motor = *modul.RapportSeite();
    ASSERT_NE(motor.AktuellerRapport, nullptr);
    EXPECT_EQ(ed->Rapport(), motor.AktuellerRapport);
    ASSERT_NE(motor.RapportSee, nullptr);

    // This test drives the editor that belongs to the page, and borrows just the dialog hook from
    // the fixture's own. The copied hook still works on the fixture's members, so tippen and
    // befehlEnde apply here too. Klick, Zeile and Befehle refer to the fixture's editor and report
    // and must not be used for this one.
    ed->befehlDialogZeigen = editor->befehlDialogZeigen;
    // Replaces the whole list of texts, so nothing from the previous command is typed again, and
    // clears the selection so that the commands are stored in the order of the calls.
    auto const neu = [&](std::vector<std::pair<int, std::wstring>> texte) {
        tippen = std::move(texte);
        ed->liste.SetNoSelection();
        EXPECT_TRUE(facettatest::ClickControl(*ed, Ed::IdNeu));
    };
    using B = CRapportBefehlEditDialog;
    neu({{B::IdKommando, L"Archive:ArchivLaden"}});
    neu({{B::IdKommando, L"Daten:Zeigen"}, {B::IdObjekt, L"Ordnung [Serie]"}, {B::IdModus, L"Hochlauf"}});
    // The "00" has to reach the file as typed and must not be turned into "0".
    neu({{B::IdKommando, L"Show:Kurve"}, {B::IdNum1, L"00"}});
    neu({{B::IdKommando, L"weg"}});
    // "weg" is the fourth command, row 3. Deleting it before the save means that no line [3] may
    // appear in the result.
    ASSERT_TRUE(facettatest::ClickListRow(*ed, Ed::IdListe, 3));
    antworten = {IDYES};
    EXPECT_TRUE(facettatest::ClickControl(*ed, Ed::IdLoeschen));
    editortest::Tippen(*ed, Ed::IdErsetzungText, L"Hochlauf=Auslauf");
    EXPECT_TRUE(facettatest::ClickControl(*ed, Ed::IdErsetzen));

    // The parameters, through their editor and its entry dialogs; its OK saves.
    std::vector<std::pair<std::wstring, std::wstring>> eingaben = {
        {L"Seriennummer", L"[Serie]"}, {L"Eins", L"1"}, {L"Zwei", L"2"}, {L"Eins", L"1"}};
    // Two modal dialogs are nested here: inside the step for the parameter editor, each click on a
    // New button opens an entry dialog that takes the next pair. The inner hook must be in place
    // before the outer DoModal starts.
    ed->parameterDialogZeigen = [&](CRapportParamEditDialog& d) {
        d.eintragZeigen = [&](CRapportParameterEintragDlg& e) {
            INT_PTR antwort = 0;
            facettatest::DuringModal([&] { antwort = e.DoModal(); }, {[&] {
                                         // A copy, not a reference, because the pair is removed
                                         // from the list on the next line while its texts are
                                         // still needed.
                                         auto const [label, name] = eingaben.front();
                                         eingaben.erase(eingaben.begin());
                                         editortest::Tippen(e, CRapportParameterEintragDlg::IdBezeichnung,
                                                            label.c_str());
                                         editortest::Tippen(e, CRapportParameterEintragDlg::IdName, name.c_str());
                                         EXPECT_TRUE(facettatest::ClickControl(e, IDOK));
                                     }});
            return antwort;
        };
        INT_PTR antwort = 0;
        facettatest::DuringModal([&] { antwort = d.DoModal(); }, {[&] {
                                     EXPECT_TRUE(facettatest::ClickControl(d, CRapportParamEditDialog::IdParameterNeu));
                                     // The values belong to the selected parameter, so its row has
                                     // to be selected before they are added.
                                     ASSERT_TRUE(
                                         facettatest::ClickListRow(d, CRapportParamEditDialog::IdParameterListe, 0));
                                     for (int i = 0; i < 3; ++i)
                                         EXPECT_TRUE(facettatest::ClickControl(d, CRapportParamEditDialog::IdWertNeu));
                                     EXPECT_TRUE(facettatest::ClickControl(d, IDOK));
                                 }});
        return antwort;
    };
    EXPECT_TRUE(facettatest::ClickControl(*ed, Ed::IdParameter));
    // An empty list shows that all four entry dialogs really opened.
    EXPECT_TRUE(eingaben.empty());

    CString const pfad = motor.RapportSee->Filename();
    ASSERT_FALSE(pfad.IsEmpty());
    // The separate reader of testdata/read_sea.py.
    auto const see = pelliontest::SeeLesen(CString(platform::NativePath(pfad).c_str()));
    std::string const k = platform::ToUtf8(rapport::RapportSchluessel(L"Sitzung"));
    std::map<std::string, std::vector<std::string>> bericht;
    // Keeps every entry whose name begins with the report's key, not just the expected ones. The
    // comparison of the whole maps therefore also fails on a leftover line, such as one for the
    // deleted command.
    for (auto const& [name, werte] : see)
        if (name.rfind(k, 0) == 0)
            bericht[name] = werte;
    // Trailing empty fields are not written, so the first command is a single text. Empty fields
    // before a filled one appear as ",", and the empty numbers of the second command as "0". Its
    // last field shows the replacement of "Hochlauf" by "Auslauf".
    std::map<std::string, std::vector<std::string>> const erwartet = {
        {k + "-Optionen", S{"0", "0"}},
        {k + "[0]", S{"Archive:ArchivLaden"}},
        {k + "[1]", S{"Daten:Zeigen", "Ordnung [Serie]", ",", ",", "0", "0", "Auslauf"}},
        {k + "[2]", S{"Show:Kurve", ",", ",", ",", "00"}},
        {k, S{}},
        {k + "_Params[0]", S{"Serie", "Seriennummer", "1"}},
        {k + "_Params", S{}},
        {k + "_Param_Serie[0]", S{"1", "Eins"}},
        {k + "_Param_Serie[1]", S{"2", "Zwei"}},
        {k + "_Param_Serie", S{}},
    };
    EXPECT_EQ(bericht, erwartet);
    // The table of reports links the name to the key under which the lines are stored; there must
    // be one entry and no second.
    EXPECT_EQ(see.at("Rapports[0]"), (S{"Sitzung", platform::ToUtf8(rapport::RapportSchluessel(L"Sitzung"))}));
    EXPECT_EQ(see.count("Rapports[1]"), 0u);

    // The page deletes its report: the editor shows none and its editing controls are off.
    EXPECT_TRUE(facettatest::ClickControl(seitenFenster, CGtrArPrRapportSeite::IdLoeschen));
    EXPECT_EQ(motor.AktuellerRapport, nullptr);
    EXPECT_EQ(ed->Rapport(), nullptr);
    EXPECT_EQ(ed->liste.GetItemCount(), 0);
    EXPECT_FALSE(facettatest::ControlEnabled(*ed, Ed::IdNeu));
    ed->Schliessen();
}
