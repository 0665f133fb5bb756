// The A/B comparison wizard offscreen, on SQLite and PostgreSQL result databases of the page's
// fixture: the database page's command opens it over the real customer query, and the pages are
// driven by clicks; the counts are checked against the server's own rows.

#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/database/DravikQueryDialog.h"
#include "archive-presentation/ui/database/GtrArPrSQLSeite.h"
#include "archive-presentation/ui/database/tests/PraesentationMitDatenbank.h"
#include "archive-presentation/ui/wizards/AbVergleichSheet.h"

#include "archive/MessungReferenz.h"
#include "module-framework/CommandDispatcher.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/TemporaryTable.h"

#include "FacettaTestSupport.h"
#include "SearchTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "Fundrel/ScopeColours.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace abvergleichblatttest {

using holletest::Backend;
using Listen = CWizardAbVergleichPPListen;
using Farben = CWizardAbVergleichPPFarben;
using Ergebnis = CWizardAbVergleichPPErgebnis;

// Fixture for the wizard tests, parameterised by the database kind, so each test body runs once on
// SQLite and once on PostgreSQL. The module, the settings and the list of recorded message boxes
// are inherited. A test first calls Oeffnen, which brings up the wizard over a query result, then
// moves from page to page with Klick and reads the pages as members of the sheet.
class AbVergleichBlattTest : public pelliontest::PraesentationMitDatenbank {
protected:
    // Number of rows asked of the base fixture. Expected counts are derived from it: three checked
    // rows leave 10 - 3 = 7 for B. The tests check rows up to index 9, so a smaller number would
    // break them.
    static constexpr int kAnzahl = 10;

    // The base class gets the row count here; the rows themselves are not made in this class.
    AbVergleichBlattTest() : PraesentationMitDatenbank(kAnzahl) {}
    void TearDown() override {
        // The write-protection flag lives in the messages sea, reached through a static accessor
        // and not through a member, so it is cleared after each test. This also happens when an
        // ASSERT has ended the test body early.
        if (CResourceSea* meldungen = CSeaBase::MessagesSea())
            meldungen->LookupSetBool(L"GlobalerSchreibschutz", false);
        PraesentationMitDatenbank::TearDown();
    }

    // The customer query run over every fixture row with the given rows checked, then the
    // database page's A/B command; the wizard it shows.
    CWizardAbVergleichPS* Oeffnen(std::vector<int> const& haken) {
        // Oeffnen returns a pointer, and gtest's ASSERT macros need a void function, so a failed
        // step returns nullptr and the caller asserts on it.
        CGtrArPrSQL* seite = m_modul->SQLSeite();
        m_modul->ProcessContextMenu(1);
        m_modul->OnPopupDialog();
        CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(*m_modul);
        if (seite == nullptr || blatt == nullptr)
            return nullptr;
        blatt->SeiteWaehlen(L'S');
        // The query is opened with the message a button click would send. The queue is pumped
        // before AbfrageDialog() is asked, and a missing or different dialog makes the cast yield
        // null.
        blatt->datenbankSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrSQLSeite::IdAbfrage, BN_CLICKED), 0);
        platform::ui::PumpPending();
        auto* dialog = dynamic_cast<CDravikQueryDialog*>(seite->AbfrageDialog());
        if (dialog == nullptr)
            return nullptr;
        // The start date has to be set before the query is repeated, because the repeated run
        // fills the list. The first test asserts that all kAnzahl rows then appear.
        static_cast<CDateTimeCtrl*>(dialog->GetDlgItem(CDravikQueryDialog::IdVonDatum))
            ->SetTime(CTime(2026, 1, 1, 0, 0, 0));
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDravikQueryDialog::IdWiederholen, BN_CLICKED), 0);
        platform::ui::PumpPending();
        // The row count is taken after the pump, when the list is filled. The entries of haken are
        // zero-based list rows and must lie below this count.
        zeilen = dialog->Liste().GetItemCount();
        for (int zeile : haken)
            dialog->Liste().SetCheck(zeile, TRUE);
        // This table object is a local and ends when Oeffnen returns, while the wizard stays open
        // and is used by the test afterwards.
        CTemporaryTable ergebnis(seite->Verbindung(), L"AbErgebnis");
        seite->OnABVergleich(ergebnis);
        platform::ui::PumpPending();
        // The wizard is fetched from the page, and the tests hold it as a plain pointer that they
        // never delete.
        return dynamic_cast<CWizardAbVergleichPS*>(seite->AbVergleichAssistent());
    }

    // SendMessage would deliver the command even for a hidden or disabled button, so the button's
    // state is asserted first. A failed ASSERT leaves only this helper, not the test, which is why
    // the tests check the active page after a click.
    static void Klick(CWizardAbVergleichPS& blatt, UINT id) {
        CWnd* knopf = blatt.GetDlgItem(id);
        ASSERT_NE(knopf, nullptr) << id;
        ASSERT_TRUE(knopf->IsWindowVisible()) << id;
        ASSERT_TRUE(knopf->IsWindowEnabled()) << id;
        blatt.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(knopf->m_hWnd));
        platform::ui::PumpPending();
    }

    // The text colour the lists page gives the count edit of group g when it is painted.
    static COLORREF ZahlFarbe(Listen& seite, int g) {
        // Nothing is painted: the page gets the same colour request a static or disabled edit
        // sends, with a memory DC, and the text colour it leaves there is the answer. A new DC
        // starts with black, so a page that sets no colour can't be taken for RGB(200, 0, 0).
        CWnd* zahl = seite.GetDlgItem(Listen::IdAnzahl[size_t(g)]);
        HDC dc = ::CreateCompatibleDC(nullptr);
        seite.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(zahl->m_hWnd));
        // The colour must be read before the DC is deleted.
        COLORREF const farbe = ::GetTextColor(dc);
        ::DeleteDC(dc);
        return farbe;
    }

    // The backend becomes part of the picture name, so the two runs don't overwrite each other:
    // "ab-vergleich-listen" becomes "ab-vergleich-listen-sqlite" or
    // "ab-vergleich-listen-postgres".
    std::string Bild(const char* name) const {
        return std::string(name) + (GetParam() == Backend::Sqlite ? "-sqlite" : "-postgres");
    }

    // Rows the customer query listed in the last Oeffnen; it stays 0 if Oeffnen gave up before the
    // query ran.
    int zeilen = 0;
};

// One long walk with kind 0, from the first page to Cancel. The steps build on each other, so the
// page reached is asserted before its controls are used.
TEST_P(AbVergleichBlattTest, MarkedWithUnmarkedRunsThroughTheFourPagesByClicks) {
    CWizardAbVergleichPS* blatt = Oeffnen({0, 2, 4});
    ASSERT_NE(blatt, nullptr) << "the page's command opens the wizard";
    ASSERT_EQ(zeilen, kAnzahl);
    // The streamed text is evaluated only when the assertion fails, that is when a box exists, so
    // front() is not called on an empty list.
    ASSERT_TRUE(boxen.empty()) << platform::WideToUtf8(boxen.front());
    EXPECT_TRUE(blatt->IsWindowVisible());
    auto* abfrage = dynamic_cast<CDravikQueryDialog*>(m_modul->SQLSeite()->AbfrageDialog());
    ASSERT_NE(abfrage, nullptr);
    EXPECT_FALSE(abfrage->IsWindowVisible()) << "the wizard hides the customer query";
    EXPECT_TRUE(blatt->fensterOffen);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->artSeite);
    EXPECT_FALSE(blatt->GetDlgItem(ID_WIZBACK)->IsWindowEnabled());

    ASSERT_TRUE(facettatest::ClickControl(blatt->artSeite, CWizardAbVergleichPPArt::IdArt0));
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->listenSeite);
    Listen& listen = blatt->listenSeite;
    // A the three checked rows, B the other seven; both fixed with their texts.
    EXPECT_EQ(facettatest::ControlText(listen, Listen::IdAnzahl[0]), L"3");
    EXPECT_EQ(facettatest::ControlText(listen, Listen::IdAnzahl[1]), std::to_wstring(kAnzahl - 3).c_str());
    EXPECT_EQ(facettatest::ControlText(listen, Listen::IdName[0]), L"markierte Messungen");
    EXPECT_EQ(facettatest::ControlText(listen, Listen::IdName[1]), L"Aus Datenbank-Abfrage");
    EXPECT_FALSE(facettatest::ControlEnabled(listen, Listen::IdAuswahl[0]));
    EXPECT_FALSE(facettatest::ControlEnabled(listen, Listen::IdName[1]));
    EXPECT_TRUE(facettatest::ControlEnabled(listen, Listen::IdAuswahl[2]));
    // A name typed for C without a file: its count 0 shows in dark red, the others do not.
    listen.GetDlgItem(Listen::IdName[2])->SetWindowText(L"Liste C");
    platform::ui::PumpPending();
    EXPECT_EQ(ZahlFarbe(listen, 2), RGB(200, 0, 0));
    // The warning needs both a name and a count of 0: A has a name and 3 rows, D has 0 rows but no
    // name, and neither turns red.
    EXPECT_NE(ZahlFarbe(listen, 0), RGB(200, 0, 0));
    EXPECT_NE(ZahlFarbe(listen, 3), RGB(200, 0, 0)) << "no name, no warning";
    EXPECT_GT(facettatest::RenderPicture(*blatt, Bild("ab-vergleich-listen").c_str()), 0u);

    Klick(*blatt, ID_WIZNEXT);
    ASSERT_TRUE(boxen.empty()) << platform::WideToUtf8(boxen.front());
    ASSERT_EQ(blatt->GetActivePage(), &blatt->farbenSeite);
    // Leaving the lists page loads the groups: 3 rows of A and 7 of B make the 10 measurements.
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), unsigned(kAnzahl)) << "A and B loaded";
    Farben& farben = blatt->farbenSeite;
    // Each of the eight owner-drawn combos holds "000" to "009", the stored index chosen.
    for (size_t k = 0; k < 8; ++k) {
        // The combos come in pairs, curve colour then limit colour, for A, B, C and D, so combo k
        // belongs to group k / 2.
        CComboBox& kombi = farben.kombis[k];
        ASSERT_EQ(kombi.GetCount(), 10) << k;
        CString erster, letzter;
        kombi.GetLBText(0, erster);
        kombi.GetLBText(9, letzter);
        EXPECT_EQ(erster, L"000");
        EXPECT_EQ(letzter, L"009");
        EXPECT_EQ(kombi.GetCurSel(), farben.FarbIndex(k)) << k;
    }
    EXPECT_TRUE(facettatest::ControlEnabled(farben, Farben::IdName[0]));
    EXPECT_TRUE(facettatest::ControlEnabled(farben, Farben::IdName[1]));
    EXPECT_FALSE(facettatest::ControlEnabled(farben, Farben::IdName[2])) << "C holds no rows";
    EXPECT_GT(facettatest::RenderPicture(*blatt, Bild("ab-vergleich-farben").c_str()), 0u);
    // The next curve colour for B chosen by the arrow key in its combo; an emptied name becomes
    // the letter.
    farben.kombis[2].SetFocus();
    // Combo 2 is B's curve colour. A key press makes the combo notify its parent as a user's
    // choice does, which SetCurSel would not. One step down leads from index 0 to 1.
    platform::ui::SendKey(farben.kombis[2].m_hWnd, VK_DOWN);
    platform::ui::PumpPending();
    EXPECT_EQ(farben.kombis[2].GetCurSel(), 1);
    farben.GetDlgItem(Farben::IdName[1])->SetWindowText(L"");
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->ergebnisSeite);
    // The groups are numbered from 0, so index 1 is B. The colour chosen by key and the
    // replacement for the emptied name have both reached the comparison.
    EXPECT_EQ(blatt->Vergleich().kurvenFarben[1], 1);
    ASSERT_NE(blatt->Vergleich().Gruppe(1), nullptr);
    EXPECT_EQ(blatt->Vergleich().GruppenName(1), L"B");

    Ergebnis& ergebnis = blatt->ergebnisSeite;
    EXPECT_TRUE(facettatest::ControlEnabled(ergebnis, Ergebnis::IdTabelleAuswahl));
    EXPECT_TRUE(facettatest::ControlEnabled(ergebnis, Ergebnis::IdLegendeAuswahl));
    EXPECT_EQ(facettatest::SelectedComboText(ergebnis, Ergebnis::IdSortierung), L"Zeitpunkt");
    EXPECT_EQ(facettatest::ControlText(ergebnis, Ergebnis::IdTabelleModule), L"");
    // Finish with no report chosen: the message, and the wizard stays.
    ergebnis.rapporte.SetCurSel(-1);
    // With nothing selected in the report list, Finish has to refuse before it ends the run, so
    // the window is still open and group A's table still exists afterwards.
    Klick(*blatt, ID_WIZFINISH);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen.front(), L"Bitte w\u00e4hlen Sie ein Rapport zur Darstellung.");
    EXPECT_TRUE(blatt->fensterOffen);
    EXPECT_NE(blatt->Vergleich().Tabelle(0), nullptr) << "the run goes on";
    // Cancel ends the run: tables gone, window closed, kind 0 stored.
    Klick(*blatt, IDCANCEL);
    // Cancel closes the window but leaves the sheet object alive, so its state can still be read
    // here.
    EXPECT_FALSE(blatt->fensterOffen);
    EXPECT_EQ(blatt->Vergleich().Tabelle(0), nullptr);
    // The start value differs from the expected 0, so a lookup that leaves the variable untouched
    // fails the test.
    int art = -1;
    m_sea.LookupInt(lookup::readonly, L"A/B-VergleichsWizard-Optionen", art);
    EXPECT_EQ(art, 0);
}

// Stored colours of A and B show in their combos and reach the groups; C and D keep the defaults.
TEST_P(AbVergleichBlattTest, TheCaptionIsGermanInEnglishToo) {
    // The language is switched before the wizard is made, so the caption is produced under English
    // and must still be the German one.
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    CWizardAbVergleichPS* blatt = Oeffnen({0});
    ASSERT_NE(blatt, nullptr);
    CString titel;
    blatt->GetWindowText(titel);
    EXPECT_EQ(platform::WideToUtf8(titel.GetString()), "A/B-Vergleichs-Assistent");
}

TEST_P(AbVergleichBlattTest, StoredColourIndicesShowInTheirCombosAndReachTheGroups) {
    CString nameA = L"Eins", nameB = L"Zwei";
    int kurveA = 7, grenzeA = 2, kurveB = 9, grenzeB = 3;
    // The entry holds name, curve colour and limit colour for A and then for B. The arguments are
    // passed as addresses and must follow the format string in order and type. It is written
    // before the wizard opens, and the second entry, for C and D, is left alone.
    m_sea.Lookup(lookup::write, L"A/B-VergleichsWizard-GruppenFarben", L"%s %d %d %s %d %d", &nameA, &kurveA, &grenzeA,
                 &nameB, &kurveB, &grenzeB);
    CWizardAbVergleichPS* blatt = Oeffnen({0, 2, 4});
    ASSERT_NE(blatt, nullptr);
    ASSERT_TRUE(facettatest::ClickControl(blatt->artSeite, CWizardAbVergleichPPArt::IdArt0));
    // Two clicks lead from the kind page over the lists page to the colours page.
    Klick(*blatt, ID_WIZNEXT);
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->farbenSeite);
    Farben& farben = blatt->farbenSeite;
    std::vector<int> gewaehlt;
    for (CComboBox& kombi : farben.kombis)
        gewaehlt.push_back(kombi.GetCurSel());
    // Read in pairs: A has 7 and 2, B has 9 and 3 as stored; C with 4 and 7 and D with 5 and 8 are
    // the defaults.
    EXPECT_EQ(gewaehlt, (std::vector<int>{7, 2, 9, 3, 4, 7, 5, 8}));
    // The combos draw the presentation palette's 29 colours.
    ASSERT_EQ(farben.farbAnzahl, 29);
    for (int i = 0; i < 29; ++i)
        EXPECT_EQ(farben.farbTabelle[size_t(i)], COLORREF(Farbtabellen::JorvelFarbe(i))) << i;
    EXPECT_EQ(facettatest::ControlText(farben, Farben::IdName[0]), L"Eins");
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->ergebnisSeite);
    // The comparison keeps the pairs split: the even places of the combo list, 7, 9, 4, 5, are the
    // curve colours and the odd places, 2, 3, 7, 8, the limit colours.
    EXPECT_EQ(blatt->Vergleich().kurvenFarben, (std::array<int, 4>{7, 9, 4, 5}));
    EXPECT_EQ(blatt->Vergleich().grenzFarben, (std::array<int, 4>{2, 3, 7, 8}));
    ASSERT_NE(blatt->Vergleich().Gruppe(0), nullptr);
    EXPECT_EQ(blatt->Vergleich().GruppenName(0), L"Eins");
    // Cancel writes them back as they were read; C and D with the defaults.
    Klick(*blatt, IDCANCEL);
    std::array<CString, 4> namen;
    // The array starts with zeros and no expected index is 0, so a place that was not read back
    // shows up in the comparison.
    std::array<int, 8> g{};  // the stored colour indices
    m_sea.Lookup(lookup::readonly, L"A/B-VergleichsWizard-GruppenFarben", L"%s %d %d %s %d %d", &namen[0], &g[0], &g[1],
                 &namen[1], &g[2], &g[3]);
    m_sea.Lookup(lookup::readonly, L"A/B-VergleichsWizard-GruppenFarben2", L"%s %d %d %s %d %d", &namen[2], &g[4],
                 &g[5], &namen[3], &g[6], &g[7]);
    EXPECT_EQ(g, (std::array<int, 8>{7, 2, 9, 3, 4, 7, 5, 8}));
    EXPECT_EQ(namen[1], L"Zwei");
}

TEST_P(AbVergleichBlattTest, EveryRowCheckedLeavesBEmptyAndTheListsPageRefuses) {
    // With all ten rows checked, the unmarked rest that forms B is 10 - 10 = 0.
    std::vector<int> alle;
    for (int i = 0; i < kAnzahl; ++i)
        alle.push_back(i);
    CWizardAbVergleichPS* blatt = Oeffnen(alle);
    ASSERT_NE(blatt, nullptr);
    ASSERT_TRUE(facettatest::ClickControl(blatt->artSeite, CWizardAbVergleichPPArt::IdArt0));
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->listenSeite);
    EXPECT_EQ(facettatest::ControlText(blatt->listenSeite, Listen::IdAnzahl[0]), std::to_wstring(kAnzahl).c_str());
    EXPECT_EQ(facettatest::ControlText(blatt->listenSeite, Listen::IdAnzahl[1]), L"0");
    EXPECT_EQ(ZahlFarbe(blatt->listenSeite, 1), RGB(200, 0, 0)) << "B is named and empty";
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen.front(),
              L"Group A or B do not contain any measurements.\nPlease check your settings and selections.");
    EXPECT_EQ(blatt->GetActivePage(), &blatt->listenSeite) << "the page stays";
    // The refusal comes before any loading: A alone has ten rows, yet the module holds none.
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 0u) << "nothing loaded";
}

TEST_P(AbVergleichBlattTest, KindThreeDistributesOnceAndWriteProtectionDisablesTheModuleButtons) {
    // The protection is switched on before the wizard exists; TearDown switches it off again.
    if (CResourceSea* meldungen = CSeaBase::MessagesSea())
        meldungen->LookupSetBool(L"GlobalerSchreibschutz", true);
    CWizardAbVergleichPS* blatt = Oeffnen({1, 3, 5, 7, 9});
    ASSERT_NE(blatt, nullptr);
    ASSERT_TRUE(facettatest::ClickControl(blatt->artSeite, CWizardAbVergleichPPArt::IdArt3));
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->listenSeite);
    Listen& listen = blatt->listenSeite;
    // The counts are read from the controls at every call, so the second call shows what the page
    // displays after it has been entered again.
    auto zaehlen = [&] {
        std::vector<std::wstring> texte;
        for (int g = 0; g < 4; ++g)
            texte.emplace_back(facettatest::ControlText(listen, Listen::IdAnzahl[size_t(g)]).GetString());
        return texte;
    };
    // Five checked rows are dealt over four groups: B, C and D get one each and the remaining two
    // stay in A.
    std::vector<std::wstring> const erwartet{L"2", L"1", L"1", L"1"};
    EXPECT_EQ(zaehlen(), erwartet);
    EXPECT_EQ(facettatest::ControlText(listen, Listen::IdName[3]), L"Aus Datenbank-Abfrage D");
    EXPECT_FALSE(blatt->GetDlgItem(ID_WIZBACK)->IsWindowEnabled()) << "only Next";
    // Away and back: the same groups, not three more moved out of A.
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->farbenSeite);
    EXPECT_EQ(m_modul->Messungen()->Anzahl(), 5u);
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->ergebnisSeite);
    Ergebnis& ergebnis = blatt->ergebnisSeite;
    EXPECT_FALSE(facettatest::ControlEnabled(ergebnis, Ergebnis::IdTabelleAuswahl));
    EXPECT_FALSE(facettatest::ControlEnabled(ergebnis, Ergebnis::IdLegendeAuswahl));
    // Protection closes only the buttons that choose a module; starting the display stays
    // possible.
    EXPECT_TRUE(facettatest::ControlEnabled(ergebnis, Ergebnis::IdLos));
    EXPECT_GT(facettatest::RenderPicture(*blatt, Bild("ab-vergleich-ergebnis-schreibschutz").c_str()), 0u);
    // The lists page is activated directly from the result page, which enters it a second time
    // without passing the colours page.
    blatt->SetActivePage(&blatt->listenSeite);
    platform::ui::PumpPending();
    EXPECT_EQ(zaehlen(), erwartet);
    EXPECT_TRUE(boxen.empty());
}

TEST_P(AbVergleichBlattTest, ChoosingAListFileLeavesTheNumberFormatC) {
    CWizardAbVergleichPS* blatt = Oeffnen({0, 2, 4});
    ASSERT_NE(blatt, nullptr);
    ASSERT_TRUE(facettatest::ClickControl(blatt->artSeite, CWizardAbVergleichPPArt::IdArt2));
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->listenSeite);
    // setlocale returns a pointer to storage that a later call may overwrite, so the old name is
    // copied before the locale is changed.
    std::string const vorher = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale changes nothing, so skipping here leaves nothing to restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale de_DE.UTF-8";
    // The file dialog is cancelled; the number format it found is reset all the same.
    blatt->listenSeite.SendMessage(WM_COMMAND, MAKEWPARAM(Listen::IdAuswahl[2], BN_CLICKED), 0);
    platform::ui::PumpPending();
    std::string const danach = std::setlocale(LC_NUMERIC, nullptr);
    // The old format is put back before the checks, so neither they nor later tests run under the
    // changed one.
    std::setlocale(LC_NUMERIC, vorher.c_str());
    EXPECT_EQ(danach, "C");
    EXPECT_EQ(facettatest::ControlText(blatt->listenSeite, Listen::IdAnzahl[2]), L"0");
    EXPECT_TRUE(boxen.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, AbVergleichBlattTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             // These names end the test names, for example ".../Sqlite". Anything
                             // but Sqlite is called "Postgres", so a third backend needs its own
                             // name here, as gtest refuses duplicates.
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

}  // namespace abvergleichblatttest
