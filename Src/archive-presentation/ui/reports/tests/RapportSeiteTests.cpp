// The report page offscreen on the presentation's sheet: new names refused and taken, deleting,
// the enabling with and without "SaveRapports", the replacement switches, recording between
// Record and Stop with its question, the window ending during a recording, and the report
// choices of other pages by mask.
#include "archive-presentation/ui/reports/GtrArPrRapportSeite.h"

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/reports/RapportEditDialog.h"

#include "module-framework/CommandDispatcher.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Seite = CGtrArPrRapportSeite;
using Zeilen = std::vector<std::wstring>;

// Works the report page on the real sheet, with the module, its sea and its dispatcher behind it.
// Input goes in as control texts and WM_COMMAND notices, and results are read both from the
// controls and from the engine that m_modul.RapportSeite() returns. A test sets sea entries first,
// then calls Starten, then builds the sheet.
class RapportSeite : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Notes each box and answers it from antworten, one entry per box. With the queue empty
        // the default answer for the box type is given, so a test needs to queue only the answers
        // it cares about.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            if (!antworten.empty()) {
                int const a = antworten.front();
                antworten.erase(antworten.begin());
                return a;
            }
            return platform::DefaultMessageBoxAnswer(typ);
        });
    }
    void TearDown() override {
        // The hook points to this fixture and must be gone before the fixture is.
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Not part of SetUp, because some tests first put switches such as "SaveRapports" into the
    // sea, and the module must find them when it starts. The dispatcher and the sea are connected
    // before Create.
    void Starten() {
        m_modul.ConnectCommandDispatcher(&m_dispatcher);
        m_modul.AttachApplicationSea(&m_sea, m_ordner.WidePath());
        m_modul.Create(L"ArchivPresent", nullptr);
    }
    static bool An(CWnd& seite, int id) { return seite.GetDlgItem(id)->IsWindowEnabled() != FALSE; }
    // Lists the enabled controls in the order of the table, not in the order they were enabled, so
    // expected lists must keep that order: Neu, Loeschen, Wiedergabe, Aufnahme, Stop, Fortsetzen,
    // Edit, Auswahl.
    static Zeilen Freigegeben(CWnd& seite) {
        Zeilen an;
        struct {
            int id;
            wchar_t const* name;
        } const knoepfe[] = {
            {Seite::IdNeu, L"Neu"},           {Seite::IdLoeschen, L"Loeschen"}, {Seite::IdWiedergabe, L"Wiedergabe"},
            {Seite::IdAufnahme, L"Aufnahme"}, {Seite::IdStop, L"Stop"},         {Seite::IdFortsetzen, L"Fortsetzen"},
            {Seite::IdEdit, L"Edit"},         {Seite::IdAuswahl, L"Auswahl"}};
        for (auto const& k : knoepfe)
            if (An(seite, k.id))
                an.push_back(k.name);
        return an;
    }
    // The text is set first and the edit notice sent after it, because the page reads the control
    // when it handles the notice.
    static void Tippen(CWnd& seite, wchar_t const* name) {
        seite.GetDlgItem(Seite::IdAuswahl)->SetWindowText(name);
        seite.SendMessage(WM_COMMAND, MAKEWPARAM(Seite::IdAuswahl, CBN_EDITCHANGE), 0);
    }
    // SetCurSel alone gives the page no notice, so the selection change is sent by hand. The index
    // counts from 0.
    static void Waehlen(CWnd& seite, int index) {
        static_cast<CComboBox*>(seite.GetDlgItem(Seite::IdAuswahl))->SetCurSel(index);
        seite.SendMessage(WM_COMMAND, MAKEWPARAM(Seite::IdAuswahl, CBN_SELCHANGE), 0);
    }
    // Sends just the notice of a click. It does not turn a check box over, so tests that need the
    // mark call SetCheck first. It also reaches the page when the button is disabled.
    static void Klicken(CWnd& seite, int id) { seite.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The sheet shown with the report page active.
    static Seite& Zeigen(CGtrArchivPresentPSheet& blatt) {
        // The sheet must have its window before a page can be selected. The page returned is a
        // member of the sheet and is valid no longer than the sheet.
        blatt.Zeigen();
        blatt.SeiteWaehlen(L'R');
        return blatt.rapportSeite;
    }
    static std::wstring Text(CWnd& seite, int id) {
        CString text;
        seite.GetDlgItem(id)->GetWindowText(text);
        return text.GetString();
    }
    static Zeilen Eintraege(CComboBox& combo) {
        Zeilen texte;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString text;
            combo.GetLBText(i, text);
            texte.emplace_back(text.GetString());
        }
        return texte;
    }

    seatest::ScopedSeas m_seen;
    seatest::TempFolder m_ordner;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    // Declared after the dispatcher and the sea it is connected to, so it is destroyed before
    // them.
    CGtrArchivPresent m_modul;
    Zeilen boxen;
    std::vector<int> antworten;

private:
    platform::MessageBoxHook m_vorher;
};

}  // namespace

TEST_F(RapportSeite, NewNamesAreRefusedOrTakenAndTheCurrentReportCanBeDeleted) {
    Starten();
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    ASSERT_NE(seite.GetSafeHwnd(), nullptr);
    // Showing the page is what marks it active in the engine, which other parts of a run go by.
    EXPECT_EQ(m_modul.RapportSeite()->SeiteAktiv, 1);
    EXPECT_EQ(Text(seite, Seite::IdEigenschaften), L"(Es ist kein Rapport ausgew\u00e4hlt)");
    EXPECT_EQ(Freigegeben(seite), (Zeilen{L"Neu", L"Auswahl"}));

    Tippen(seite, L"Test 1");
    // The blank in "Test 1" does not disable New. The name is judged on the click, so that the
    // user gets to read the reason.
    EXPECT_EQ(Freigegeben(seite), (Zeilen{L"Neu", L"Auswahl"}));
    Klicken(seite, Seite::IdNeu);
    Tippen(seite, L"A:B");
    Klicken(seite, Seite::IdNeu);
    // Two boxes with the same text, one for the blank and one for the colon.
    EXPECT_EQ(boxen, (Zeilen(2, L"Bitte w\u00e4hlen Sie einen Namen, der keine \nLeerzeichen oder Doppelpunkte "
                                L"enth\u00e4lt.")));
    Tippen(seite, L"");
    // An empty name, by contrast, switches New off at once.
    EXPECT_EQ(Freigegeben(seite), Zeilen{L"Auswahl"});

    boxen.clear();
    Tippen(seite, L"Test_1");
    Klicken(seite, Seite::IdNeu);
    EXPECT_TRUE(boxen.empty());
    auto* auswahl = static_cast<CComboBox*>(seite.GetDlgItem(Seite::IdAuswahl));
    EXPECT_EQ(Eintraege(*auswahl), Zeilen{L"Test_1"});
    // The new report is also the chosen one, so the texts and buttons checked next belong to it.
    EXPECT_EQ(auswahl->GetCurSel(), 0);
    EXPECT_EQ(Text(seite, Seite::IdEigenschaften), L"Rapport \"Test_1\":");
    EXPECT_EQ(Text(seite, Seite::IdInfo), L"Das aktuelle Rapport besteht aus 0 Einzelbefehlen.");
    // New is off because the text in the box is now an existing report, and Stop is off because
    // nothing is being recorded.
    EXPECT_EQ(Freigegeben(seite),
              (Zeilen{L"Loeschen", L"Wiedergabe", L"Aufnahme", L"Fortsetzen", L"Edit", L"Auswahl"}));
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-report-page.png"), 0u);

    Tippen(seite, L"Test_1");
    Klicken(seite, Seite::IdNeu);
    EXPECT_EQ(boxen, Zeilen{L"Es existiert bereits ein Rapport mit Namen \"Test_1\"."});
    // A second new report is the one chosen, not the first by its prefix.
    boxen.clear();
    Tippen(seite, L"Zweiter");
    Klicken(seite, Seite::IdNeu);
    // The new entry must be chosen at its own index 1.
    EXPECT_EQ(auswahl->GetCurSel(), 1);
    EXPECT_EQ(Text(seite, Seite::IdEigenschaften), L"Rapport \"Zweiter\":");
    EXPECT_EQ(Text(seite, Seite::IdAuswahl), L"Zweiter");

    // Deleting: no question, the entry goes.
    Waehlen(seite, 0);
    boxen.clear();
    Klicken(seite, Seite::IdLoeschen);
    EXPECT_TRUE(boxen.empty());
    EXPECT_EQ(Eintraege(*auswahl), Zeilen{L"Zweiter"});
    // After a deletion no neighbour moves into the choice, so a second click on Delete cannot take
    // another report unnoticed.
    EXPECT_EQ(auswahl->GetCurSel(), -1);
    // The report is gone from the engine's list too, not just from the box.
    EXPECT_EQ(m_modul.RapportSeite()->RapportListe.Rapporte.size(), 1u);
    EXPECT_EQ(Text(seite, Seite::IdEigenschaften), L"(Es ist kein Rapport ausgew\u00e4hlt)");

    // The replacement switches enable their fields; the options reach the engine.
    EXPECT_FALSE(An(seite, Seite::IdZusatz1));
    // The mark is set before the notice, because the page reads the switch when the click arrives.
    static_cast<CButton*>(seite.GetDlgItem(Seite::IdZusatz1An))->SetCheck(BST_CHECKED);
    Klicken(seite, Seite::IdZusatz1An);
    EXPECT_TRUE(An(seite, Seite::IdZusatz1));
    EXPECT_EQ(m_modul.RapportSeite()->ZusatzErsetzung1An, 1);
    static_cast<CButton*>(seite.GetDlgItem(Seite::IdDruckenIgnorieren))->SetCheck(BST_CHECKED);
    Klicken(seite, Seite::IdDruckenIgnorieren);
    EXPECT_EQ(m_modul.RapportSeite()->DruckenIgnorieren, 1);
    // The window is closed while the module and the engine behind it still exist.
    blatt.DestroyWindow();
}

TEST_F(RapportSeite, TheExternalPrintSwitchShowsOnTheActivePage) {
    Starten();
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    ASSERT_NE(seite.GetSafeHwnd(), nullptr);
    auto* schalter = static_cast<CButton*>(seite.GetDlgItem(Seite::IdDruckenIgnorieren));
    EXPECT_EQ(schalter->GetCheck(), BST_UNCHECKED);
    // Pairs of command text and expected option. Of these texts "nein" and a null pointer turn
    // ignoring on, while "ja", an empty text and "N" turn it off. Null and empty are thus
    // different cases.
    struct Fall {
        wchar_t const* text;
        int ignorieren;
    } const faelle[] = {{L"nein", 1}, {L"ja", 0}, {nullptr, 1}, {L"", 0}, {L"N", 0}};
    for (Fall const& fall : faelle) {
        m_modul.OnExternesKommando(52, nullptr, fall.text, nullptr);
        EXPECT_EQ(m_modul.RapportSeite()->DruckenIgnorieren, fall.ignorieren) << (fall.text ? fall.text : L"null");
        // The check box of the open page has to follow the option, otherwise the next look at the
        // controls could carry the old state back.
        EXPECT_EQ(schalter->GetCheck(), fall.ignorieren != 0 ? BST_CHECKED : BST_UNCHECKED)
            << (fall.text ? fall.text : L"null");
    }
    blatt.DestroyWindow();
    // Without the window the option changes alone.
    m_modul.RapportSollDrucken(false);
    // The last case above left the option at 0, so the 1 seen here comes from this call.
    EXPECT_EQ(m_modul.RapportSeite()->DruckenIgnorieren, 1);
}

TEST_F(RapportSeite, WithoutSaveRapportsOnlyRunIsOffered) {
    // Set before Starten, so that the module finds it when it starts.
    m_sea.LookupSetString(L"SaveRapports", L"0");
    Starten();
    CGtrArPrRapport& engine = *m_modul.RapportSeite();
    EXPECT_FALSE(engine.BearbeitenErlaubt);
    // The report is made through the engine, as the page offers no New in this mode.
    engine.RapportListe.NeuerRapport(L"Lauf")->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    EXPECT_EQ(Freigegeben(seite), Zeilen{L"Auswahl"});
    Tippen(seite, L"Neu");
    // Typing a new name, which normally enables New, has no effect here.
    EXPECT_EQ(Freigegeben(seite), Zeilen{L"Auswahl"});
    Waehlen(seite, 0);
    // Choosing a report adds Run and nothing that would change the report.
    EXPECT_EQ(Freigegeben(seite), (Zeilen{L"Wiedergabe", L"Auswahl"}));
    EXPECT_EQ(Text(seite, Seite::IdInfo), L"Das aktuelle Rapport besteht aus 1 Einzelbefehlen.");
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-report-page-readonly.png"), 0u);
    blatt.DestroyWindow();
}

// The same steps as in the test before, but with "BorrowedProjects" set as well: Run, which was
// offered there for a chosen report, is now off too.
TEST_F(RapportSeite, InBorrowedProjectsModeRunStaysOff) {
    m_sea.Set(L"BorrowedProjects", L"%d", 1);
    m_sea.LookupSetString(L"SaveRapports", L"0");
    Starten();
    // Makes sure that the switch took effect, as the check below would otherwise say nothing about
    // this mode.
    ASSERT_TRUE(m_modul.GelieheneProjekte());
    m_modul.RapportSeite()->RapportListe.NeuerRapport(L"Lauf")->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    Waehlen(seite, 0);
    EXPECT_EQ(Freigegeben(seite), Zeilen{L"Auswahl"});
    blatt.DestroyWindow();
}

TEST_F(RapportSeite, ChangingTheCollectionLoadsTheChosenSeaAndRefillsTheChoice) {
    Starten();
    CString const pfad = CString((m_ordner.Path() / "Rzwei.sea").c_str());
    // A small sea with two reports, whose entries are written as name and title.
    seatest::WriteBytes(pfad, seatest::SeaText({"Rapports: {", "Eins Eins", "Zwei Zwei", "}"}));
    platform::OpenFileRequest gefragt;
    // Answers the file dialog: the request is kept for the checks, the prepared path is handed
    // out, and true means a file was chosen.
    auto const vorher = platform::SetOpenFileHook([&](platform::OpenFileRequest const& frage, CString& gewaehlt) {
        gefragt = frage;
        gewaehlt = pfad;
        return true;
    });
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    Klicken(seite, Seite::IdSeeWechseln);
    // Put back right after the click, since the hook refers to local variables of this test.
    platform::SetOpenFileHook(vorher);
    EXPECT_EQ(gefragt.initialFolder, CSeaBase::DefaultPath());
    EXPECT_EQ(gefragt.title, L"Rapport-Datei laden");
    EXPECT_EQ(gefragt.filter, L"Rapport Files (R*.sea)|R*.sea|All Seas (*.sea)|*.sea|All Files (*.*)|*.*||");
    EXPECT_EQ(gefragt.flags, DWORD(OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN));
    auto* auswahl = static_cast<CComboBox*>(seite.GetDlgItem(Seite::IdAuswahl));
    EXPECT_EQ(Eintraege(*auswahl), (Zeilen{L"Eins", L"Zwei"}));
    // The reports that were listed before are replaced, so no earlier choice may carry over.
    EXPECT_EQ(auswahl->GetCurSel(), -1);
    // With no report chosen the info field shows the path of the loaded sea in place of a command
    // count.
    EXPECT_EQ(Text(seite, Seite::IdInfo), std::wstring(m_modul.RapportSeite()->RapportSeePfad.GetString()));
    blatt.DestroyWindow();
}

TEST_F(RapportSeite, RecordingBetweenRecordAndStopAndTheWindowEndingMeanwhile) {
    Starten();
    CGtrArPrRapport& engine = *m_modul.RapportSeite();
    // Three commands already in the report, so that Record has something to lose and must ask. The
    // question names their number.
    CRapport* rapport = engine.RapportListe.NeuerRapport(L"Aufzeichnung");
    for (int i = 0; i < 3; ++i)
        rapport->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    Waehlen(seite, 0);

    antworten = {IDCANCEL};
    Klicken(seite, Seite::IdAufnahme);
    EXPECT_EQ(boxen, Zeilen{L"Achtung: das Rapport \"Aufzeichnung\" existiert bereits und besteht aus 3 Befehlen. "
                            L"Diese werden bei einer Aufnahme gel\u00f6scht."});
    EXPECT_EQ(rapport->Befehle.size(), 3u);
    // Cancel leaves both the commands and the registration for recording untouched.
    EXPECT_FALSE(engine.AufnahmeAngemeldet);

    antworten = {IDOK};
    Klicken(seite, Seite::IdAufnahme);
    EXPECT_TRUE(engine.AufnahmeAngemeldet);
    // While recording, everything but Stop is off, even the choice, so the report cannot be
    // changed or swapped under the recording.
    EXPECT_EQ(Freigegeben(seite), Zeilen{L"Stop"});
    // The Record button stays pressed for as long as the recording runs.
    EXPECT_TRUE(static_cast<CButton*>(seite.GetDlgItem(Seite::IdAufnahme))->GetState() & BST_PUSHED);
    SFernbedienungTexte texte;
    texte.text1 = L"Seite 1";
    SQuinterTexte schluessel(L"Zug", L"K1", L"", L"", L"");
    // Commands are reported through the dispatcher the module is connected to, which is where the
    // recording listens. This one carries a key, the next a text without a key.
    CFernbedienung::TutEtwasMelden(&m_dispatcher, L"Daten:OnGraphAuswahl", &texte, &schluessel);
    CFernbedienung::TutEtwasMelden(&m_dispatcher, L"Layouts:Drucken", &texte, nullptr);
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-report-page-recording.png"), 0u);
    Klicken(seite, Seite::IdStop);
    EXPECT_FALSE(engine.AufnahmeAngemeldet);
    // Two commands and not five: the confirmed Record cleared the old three before adding the new
    // ones.
    ASSERT_EQ(rapport->Befehle.size(), 2u);
    EXPECT_EQ(rapport->Befehle[0]->Text, L"Daten:OnGraphAuswahl");
    // The second text of the key is the channel, so "K1" must arrive there.
    EXPECT_EQ(rapport->Befehle[0]->Quinter.channel, L"K1");
    EXPECT_EQ(rapport->Befehle[1]->Text, L"Layouts:Drucken");
    EXPECT_EQ(rapport->Befehle[1]->Texte.text1, L"Seite 1");
    EXPECT_EQ(Freigegeben(seite),
              (Zeilen{L"Loeschen", L"Wiedergabe", L"Aufnahme", L"Fortsetzen", L"Edit", L"Auswahl"}));
    EXPECT_EQ(Text(seite, Seite::IdInfo), L"Das aktuelle Rapport besteht aus 2 Einzelbefehlen.");

    // Continue, then the window goes: the registration goes with it, with its message.
    boxen.clear();
    Klicken(seite, Seite::IdFortsetzen);
    // Continue asks nothing, because it appends and deletes no command.
    EXPECT_TRUE(boxen.empty());
    EXPECT_TRUE(engine.AufnahmeAngemeldet);
    blatt.DestroyWindow();
    EXPECT_FALSE(engine.AufnahmeAngemeldet);
    EXPECT_EQ(boxen, Zeilen{L"Makroaufzeichnung wurde abgebrochen."});
    // Reported after the recording ended with the window, so the count must stay at two.
    CFernbedienung::TutEtwasMelden(&m_dispatcher, L"Layouts:Drucken", &texte, nullptr);
    EXPECT_EQ(rapport->Befehle.size(), 2u);
}

TEST_F(RapportSeite, ASeaLoadedFromOutsideThePageRefillsTheChoiceAndLeavesTheEditorWithoutAReport) {
    Starten();
    CGtrArPrRapport& engine = *m_modul.RapportSeite();
    // This pointer is compared only before the other sea is loaded. Loading replaces the list that
    // holds the report.
    CRapport* alt = engine.RapportListe.NeuerRapport(L"Alt");
    alt->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    CString const pfad = CString((m_ordner.Path() / "Rdrei.sea").c_str());
    seatest::WriteBytes(pfad, seatest::SeaText({"Rapports: {", "Drei Drei", "Vier Vier", "}"}));
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    Waehlen(seite, 0);
    Klicken(seite, Seite::IdEdit);
    // The editor starts out on the old report. That is what makes its empty state after the load
    // worth checking.
    ASSERT_EQ(seite.Editor()->Rapport(), alt);

    // As the remote command and the loading of a borrowed project do it.
    ASSERT_TRUE(engine.RapportSeeLaden(pfad));
    auto* auswahl = static_cast<CComboBox*>(seite.GetDlgItem(Seite::IdAuswahl));
    // Here the engine loads the sea with no click on the page, so the page must have been told to
    // refill its box.
    EXPECT_EQ(Eintraege(*auswahl), (Zeilen{L"Drei", L"Vier"}));
    EXPECT_EQ(auswahl->GetCurSel(), -1);
    EXPECT_EQ(engine.AktuellerRapport, nullptr);
    // The editor has to let go of its report along with the list, or it would go on working with
    // one that no longer belongs to it.
    EXPECT_EQ(seite.Editor()->Rapport(), nullptr);
    EXPECT_EQ(seite.Editor()->liste.GetItemCount(), 0);

    // A file that is not there changes nothing.
    Waehlen(seite, 1);
    EXPECT_FALSE(engine.RapportSeeLaden(CString((m_ordner.Path() / "Rfehlt.sea").c_str())));
    EXPECT_EQ(Eintraege(*auswahl), (Zeilen{L"Drei", L"Vier"}));
    // An entry was chosen just before the failed load, so a needless refill would show as a lost
    // selection.
    EXPECT_EQ(auswahl->GetCurSel(), 1);
    // The editor is closed before the sheet whose page opened it.
    seite.Editor()->Schliessen();
    blatt.DestroyWindow();
}

TEST_F(RapportSeite, RecordingLeavesTheEditorWithoutAReport) {
    Starten();
    CGtrArPrRapport& engine = *m_modul.RapportSeite();
    CRapport* rapport = engine.RapportListe.NeuerRapport(L"Aufzeichnung");
    rapport->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    Waehlen(seite, 0);
    Klicken(seite, Seite::IdEdit);
    ASSERT_EQ(seite.Editor()->Rapport(), rapport);

    antworten = {IDCANCEL};
    Klicken(seite, Seite::IdAufnahme);
    // The question was answered with Cancel, so the editor keeps its report.
    EXPECT_EQ(seite.Editor()->Rapport(), rapport);

    antworten = {IDOK};
    Klicken(seite, Seite::IdAufnahme);
    ASSERT_TRUE(engine.AufnahmeAngemeldet);
    // Record deletes the report's commands, so the editor must drop them before it could show or
    // edit rows that no longer exist.
    EXPECT_EQ(seite.Editor()->Rapport(), nullptr);
    EXPECT_EQ(seite.Editor()->liste.GetItemCount(), 0);
    Klicken(seite, Seite::IdStop);
    // Stop gives the report back to the editor. Its list is empty because nothing was reported in
    // between.
    EXPECT_EQ(seite.Editor()->Rapport(), rapport);
    EXPECT_EQ(seite.Editor()->liste.GetItemCount(), 0);

    // Continue keeps the editor on the report; after Stop it shows the recorded command too.
    rapport->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    // The command was added behind the page's back. Choosing the report again makes the editor
    // read it anew and show one row.
    Waehlen(seite, 0);
    ASSERT_EQ(seite.Editor()->liste.GetItemCount(), 1);
    Klicken(seite, Seite::IdFortsetzen);
    EXPECT_EQ(seite.Editor()->Rapport(), rapport);
    SFernbedienungTexte texte;
    CFernbedienung::TutEtwasMelden(&m_dispatcher, L"Layouts:Drucken", &texte, nullptr);
    Klicken(seite, Seite::IdStop);
    EXPECT_EQ(rapport->Befehle.size(), 2u);
    // One command from before and one recorded: Continue kept the first, and Stop refreshed the
    // editor's list.
    EXPECT_EQ(seite.Editor()->liste.GetItemCount(), 2);
    seite.Editor()->Schliessen();
    blatt.DestroyWindow();
}

TEST_F(RapportSeite, ARenameInTheEditorShowsTheNewNameInTheChoice) {
    Starten();
    CGtrArPrRapport& engine = *m_modul.RapportSeite();
    // A first entry ahead of the renamed one, so the test can tell whether index 1 and the order
    // are kept.
    engine.RapportListe.NeuerRapport(L"Andere");
    CRapport* rapport = engine.RapportListe.NeuerRapport(L"Alt");
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    Waehlen(seite, 1);
    Klicken(seite, Seite::IdEdit);
    CRapportEditDialog& editor = *seite.Editor();
    ASSERT_TRUE(editor.Offen());
    auto* auswahl = static_cast<CComboBox*>(seite.GetDlgItem(Seite::IdAuswahl));

    editor.SetDlgItemText(CRapportEditDialog::IdName, L"Neu");
    // Setting the text does not stand for the end of the input here, so the rename is triggered by
    // a direct call.
    editor.NameGeaendert();
    EXPECT_EQ(rapport->Name, L"Neu");
    EXPECT_EQ(Eintraege(*auswahl), (Zeilen{L"Andere", L"Neu"}));
    ASSERT_EQ(auswahl->GetCurSel(), 1);
    // The entry must still carry the pointer to the same report, since a new text with lost item
    // data would leave the choice pointing nowhere.
    EXPECT_EQ(auswahl->GetItemDataPtr(1), rapport);
    EXPECT_EQ(Text(seite, Seite::IdAuswahl), L"Neu");
    EXPECT_EQ(Text(seite, Seite::IdEigenschaften), L"Rapport \"Neu\":");
    EXPECT_EQ(engine.AktuellerRapport, rapport);

    // A name in use is refused: the choice stays as it was.
    editor.SetDlgItemText(CRapportEditDialog::IdName, L"Andere");
    editor.NameGeaendert();
    // The name is taken by the first report. The text typed in the editor does not reach the box,
    // which still reads "Neu" at index 1.
    EXPECT_EQ(boxen, Zeilen{L"Es existiert bereits ein Rapport mit Namen \"Andere\"."});
    EXPECT_EQ(Eintraege(*auswahl), (Zeilen{L"Andere", L"Neu"}));
    EXPECT_EQ(auswahl->GetCurSel(), 1);
    editor.Schliessen();
    blatt.DestroyWindow();
}

TEST_F(RapportSeite, AStartForThePresentationTakesTheTypedTextsAndShowsTheStartedReport) {
    Starten();
    CGtrArPrRapport& engine = *m_modul.RapportSeite();
    engine.RapportListe.NeuerRapport(L"Andere");
    engine.RapportListe.NeuerRapport(L"Auswertung")->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"");
    CGtrArchivPresentPSheet blatt(m_modul);
    Seite& seite = Zeigen(blatt);
    ASSERT_EQ(engine.SeiteAktiv, 1);
    // Another report is chosen first, so the start below has to change the choice itself.
    Waehlen(seite, 0);
    Klicken(seite, Seite::IdZusatz1An);
    // Typed without a further notice to the page: the start must fetch this text from the control.
    seite.GetDlgItem(Seite::IdZusatz1)->SetWindowText(L"[Linie]=3");
    seite.GetDlgItem(Seite::IdErsetzungen)->SetWindowText(L"[Alt]=1");

    // No measurement is loaded: the run stops at its message, after the choice.
    EXPECT_FALSE(engine.StarteRapport(L"Auswertung [Serie]=12,[Typ]=A", true, true, 0));
    EXPECT_EQ(engine.ZusatzErsetzung1, L"[Linie]=3");
    // The start text splits at the blank into the name "Auswertung" and the replacements
    // "[Serie]=12,[Typ]=A". These take the place of the typed "[Alt]=1".
    EXPECT_EQ(engine.Ersetzungen, L"[Serie]=12,[Typ]=A");
    EXPECT_EQ(Text(seite, Seite::IdErsetzungen), L"[Serie]=12,[Typ]=A");
    EXPECT_EQ(Text(seite, Seite::IdEigenschaften), L"Rapport \"Auswertung\":");
    EXPECT_EQ(Text(seite, Seite::IdInfo), L"Das aktuelle Rapport besteht aus 1 Einzelbefehlen.");
    // A later look at the controls keeps what the start set.
    Klicken(seite, Seite::IdDruckenIgnorieren);
    // This click makes the page read its controls again. The value holds because the start had
    // also written it into the field.
    EXPECT_EQ(engine.Ersetzungen, L"[Serie]=12,[Typ]=A");

    // A bare name clears the replacements; an unknown one leaves no report chosen.
    EXPECT_FALSE(engine.StarteRapport(L" Auswertung", true, true, 0));
    EXPECT_EQ(Text(seite, Seite::IdErsetzungen), L"");
    // With the leading blank the text does not find the report "Auswertung", although it exists,
    // and the earlier choice is dropped.
    EXPECT_EQ(engine.AktuellerRapport, nullptr);
    EXPECT_EQ(Text(seite, Seite::IdEigenschaften), L"(Es ist kein Rapport ausgew\u00e4hlt)");
    blatt.DestroyWindow();
}

TEST_F(RapportSeite, OtherPagesReportChoicesFollowTheMask) {
    Starten();
    CGtrArPrRapport& engine = *m_modul.RapportSeite();
    // The marks are bits: Hilfe has 1 and 4, Vier has 4, Sechs has 2 and 4, Ohne has none. Hilfe
    // is missing from every expected list, even for mask 4, whose bit it carries.
    engine.RapportListe.NeuerRapport(L"Hilfe")->Merkmale = 1 | 4;
    engine.RapportListe.NeuerRapport(L"Vier")->Merkmale = 4;
    engine.RapportListe.NeuerRapport(L"Sechs")->Merkmale = 2 | 4;
    engine.RapportListe.NeuerRapport(L"Ohne")->Merkmale = 0;
    CGtrArchivPresentPSheet blatt(m_modul);
    blatt.Zeigen();
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWN | WS_VISIBLE, CRect(0, 0, 100, 100), &blatt, 4711));
    // Mask 4 takes the reports with that bit. Mask 6 needs both bits, so Vier with 4 alone drops
    // out and Sechs remains. Mask 0 filters nothing. Mask 8 fits no report and gives the same list
    // as 0, so a box is not left empty.
    struct Fall {
        unsigned maske;
        Zeilen namen;
    } const faelle[] = {{0, {L"Vier", L"Sechs", L"Ohne"}},
                        {4, {L"Vier", L"Sechs"}},
                        {6, {L"Sechs"}},
                        {8, {L"Vier", L"Sechs", L"Ohne"}}};
    for (Fall const& f : faelle) {
        // The same box is filled four times, so each call has to clear the entries of the one
        // before.
        engine.RapportAuswahlFuellen(&combo, L"", f.maske);
        EXPECT_EQ(Eintraege(combo), f.namen) << f.maske;
    }
    std::vector<CString> namen;
    // Three of the four reports: Hilfe is left out here as well.
    EXPECT_EQ(engine.RapportNamenSammeln(namen), 3);
    blatt.DestroyWindow();
}
