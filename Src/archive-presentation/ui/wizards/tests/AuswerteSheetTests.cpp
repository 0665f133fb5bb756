// The evaluation wizard offscreen over a presentation with the archives of the evaluation
// tests' writer: started by the presentation, driven page by page with clicks, the result
// archive saved by Finish and read back by the archive tool against numpy's mean + 2σ; and the
// refusals: empty type, empty file name, an existing file kept, a file that cannot be opened.

#include "archive-presentation/ui/wizards/AuswerteSheet.h"
#include "archive-presentation/ui/wizards/ZusatzinfoEditDialog.h"

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/wizards/tests/ArchivWerkzeugZeilen.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"
#include "module-framework/CommandDispatcher.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/WriteFaults.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace auswerteblatttest {

using Daten = CWizardAuswertungPpDaten;
using Verfahren = CWizardAuswertungPpVerfahren;
using Infos = CWizardAuswertungPpInfos;
using Darstellung = CWizardAuswertungPpDarstellung;
using Archiv = CWizardAuswertungPpArchiv;

// Turns a text into UTF-8, so it can be compared with plain literals and printed readably on
// failure. Expected umlauts are therefore written as bytes, such as \xC3\xBC for ü.
std::string U(CString const& text) { return platform::ToUtf8(text); }

using auswertungtest::Feld;
using auswertungtest::Python;
using auswertungtest::Teile;

// Fixture with a presentation that has two freshly written archives loaded. Message boxes don't
// wait for a user: each one is recorded in boxen and answered from antworten. The tests start the
// wizard with Starten, drive it with Klick and Haken, and read saved archives back with Pruefen,
// comparing values with erwartet.
class AuswerteBlatt : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The expected captions and messages are the German ones, so the language is fixed before
        // any window is made.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Every box is recorded first, then answered with the oldest queued answer, or with the
        // default for its type if none is queued. An answer must be queued before the click that
        // raises the box, and an unused one would go to the next box. The hook captures this
        // fixture, so TearDown has to put the old one back.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.push_back(U(text));
            if (!antworten.empty()) {
                int const a = antworten.front();
                antworten.pop_front();
                return a;
            }
            return platform::DefaultMessageBoxAnswer(typ);
        });
        std::string ausgabe;
        // The archives are written by an external script into the temporary folder. Its output is
        // kept, as it also carries the expected values, and is shown if the script fails. The
        // folder is quoted because its path may hold characters the shell would interpret.
        ASSERT_EQ(platform::testing::RunCommand(Python(platform::testing::TreePath(PELLION_EVALUATION_MODEL)) +
                                                    " write " +
                                                    platform::testing::ShellQuoted(m_ordner.Path().string()),
                                                ausgabe),
                  0)
            << ausgabe;
        for (std::string const& zeile : Teile(ausgabe, '\n')) {
            std::vector<std::string> const f = Teile(zeile, '\t');
            // Only lines with five tab-separated fields that start with "value" count. Fields 1 to
            // 3 form the key and field 4 is the number, so "value", "a", "b", "c", "1.5" gives
            // erwartet[{a, b, c}] = 1.5. Other lines are skipped.
            if (f.size() == 5 && f[0] == "value")
                erwartet[{f[1], f[2], f[3]}] = std::stod(f[4]);
        }
        // Guards the parsing: output in another shape would leave the map empty, and later
        // comparisons would have nothing to find.
        ASSERT_EQ(erwartet.size(), 3u);
        m_modul = std::make_unique<CGtrArchivPresent>();
        m_modul->ConnectCommandDispatcher(&m_dispatcher);
        // The temporary folder is handed over as the project folder. A result saved under a bare
        // file name therefore lands there, which the main test relies on.
        m_modul->AttachApplicationSea(&m_sea, CString(m_ordner.Path().wstring().c_str()));
        m_modul->Create(L"ArchivPresent", nullptr);
        ASSERT_TRUE(m_modul->ArchivLaden(Pfad("eval-a.mzq"), true));
        ASSERT_TRUE(m_modul->ArchivLaden(Pfad("eval-b.mzq"), true));
        // Called once after the last archive, not after each; the two archives together give the
        // five measurements.
        m_modul->ArchivLadenAbschliessen();
        ASSERT_EQ(m_modul->AnzahlMessungen(), 5);
    }
    // gtest calls this even after a failed ASSERT in SetUp, when m_modul may still be null;
    // reset() allows that. The module goes while the message hook is still in place, so a box
    // raised during its destruction is recorded and not shown.
    void TearDown() override {
        if (CResourceSea* meldungen = CSeaBase::MessagesSea())
            meldungen->LookupSetBool(L"GlobalerSchreibschutz", false);
        m_modul.reset();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Builds a path in the temporary folder without checking that it exists; one test uses it for
    // a folder that is missing on purpose.
    CString Pfad(char const* name) const { return CString((m_ordner.Path() / name).wstring().c_str()); }

    // The wizard the presentation starts.
    CWizardAuswertungPS* Starten() {
        // The presentation keeps the wizard, so the tests must not delete it. A later call, after
        // the window was closed, gives the same object with a new window.
        m_modul->AuswerteAssistentStarten(false);
        platform::ui::PumpPending();
        return dynamic_cast<CWizardAuswertungPS*>(m_modul->AuswerteAssistent());
    }
    // The command is sent straight to the sheet, which would obey it even with the button hidden
    // or disabled, so both are asserted first. A failure here ends only the helper; the tests
    // therefore assert the active page or the boxes afterwards.
    static void Klick(CWizardAuswertungPS& blatt, UINT id) {
        CWnd* knopf = blatt.GetDlgItem(id);
        ASSERT_NE(knopf, nullptr) << id;
        ASSERT_TRUE(knopf->IsWindowEnabled()) << id;
        ASSERT_TRUE(knopf->IsWindowVisible()) << id;
        blatt.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(knopf->m_hWnd));
        platform::ui::PumpPending();
    }
    // A click on a check box's square (a check box takes clicks on its square and its text only).
    static bool Haken(CWnd& seite, int id) {
        // The click toggles the box and doesn't set a given state, so the result depends on what
        // was checked before. A missing control returns false for the caller's ASSERT_TRUE.
        CWnd* feld = seite.GetDlgItem(id);
        if (feld == nullptr)
            return false;
        CRect rechteck;
        feld->GetClientRect(&rechteck);
        // Six pixels from the left edge at half height hits the square whatever the length of the
        // caption. As a mouse click, it also runs the page's own handler.
        platform::ui::SendClick(feld->GetSafeHwnd(), 6, rechteck.CenterPoint().y);
        platform::ui::PumpPending();
        return true;
    }
    // Stricter than visible: the button must also exist and be enabled.
    static bool Sichtbar(CWizardAuswertungPS& blatt, UINT id) {
        CWnd* knopf = blatt.GetDlgItem(id);
        return knopf != nullptr && knopf->IsWindowVisible() && knopf->IsWindowEnabled();
    }
    // Data selection with single values only, the procedure mean + 2σ; then on to the
    // information page (computed on the way).
    void BisZuDenInfos(CWizardAuswertungPS& blatt) {
        // Needs a freshly opened wizard, where tracks and spectra are checked and single values
        // are not. The three toggles then leave single values alone; on an already changed page
        // they would give another selection.
        Daten& daten = blatt.datenSeite;
        ASSERT_EQ(blatt.GetActivePage(), &daten);
        ASSERT_TRUE(Haken(daten, Daten::IdEinzelwerte));
        ASSERT_TRUE(Haken(daten, Daten::IdVerlaeufe));
        ASSERT_TRUE(Haken(daten, Daten::IdSpektren));
        // The procedure is set on the evaluation object itself, before Next, so that the procedure
        // page finds it when it is entered.
        blatt.Auswertung().verfahren.NameSetzen(L"MW2S");
        blatt.Auswertung().verfahren.FaktorenSetzen(0, 1, 2, 0, 0, 0, 0);
        Klick(blatt, ID_WIZNEXT);
        ASSERT_EQ(blatt.GetActivePage(), &blatt.verfahrenSeite);
        Klick(blatt, ID_WIZNEXT);
        ASSERT_EQ(blatt.GetActivePage(), &blatt.infosSeite);
    }
    // The namespace qualification is needed: an unqualified call would find this member itself.
    static std::vector<std::string> Pruefen(CString const& datei) { return auswertungtest::Pruefen(U(datei)); }

    // Declared first and so destroyed last, after the module and the settings object. Likewise
    // m_dispatcher and m_sea stand before m_modul, which was given their addresses.
    seatest::ScopedSeas m_seas;
    platform::testing::TempFolder m_ordner;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    std::unique_ptr<CGtrArchivPresent> m_modul;
    // Expected results by a key of three texts, as the script printed them; filled once in SetUp.
    std::map<std::tuple<std::string, std::string, std::string>, double> erwartet;
    std::vector<std::string> boxen;
    // Answers for coming message boxes, used in the order they were queued.
    std::deque<int> antworten;
    platform::MessageBoxHook m_vorher;
};

TEST_F(AuswerteBlatt, TheMainRoadFromDataSelectionToASavedResultArchive) {
    CWizardAuswertungPS* blatt = Starten();
    ASSERT_NE(blatt, nullptr) << "the presentation makes the wizard";
    EXPECT_TRUE(blatt->fensterOffen);
    EXPECT_FALSE(blatt->modal);
    EXPECT_TRUE(blatt->IsWindowVisible());

    // Data selection: Next only; "(alle)" and the two test steps; tracks and spectra checked.
    Daten& daten = blatt->datenSeite;
    ASSERT_EQ(blatt->GetActivePage(), &daten);
    EXPECT_FALSE(blatt->GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
    EXPECT_TRUE(Sichtbar(*blatt, ID_WIZNEXT));
    // Three entries: "(alle)" and the two test steps found in the archives.
    EXPECT_EQ(daten.modes.GetCount(), 3);
    EXPECT_EQ(U(facettatest::SelectedComboText(daten, Daten::IdModes)), "(alle)");
    EXPECT_TRUE(facettatest::ControlEnabled(daten, Daten::IdModes));
    EXPECT_EQ(daten.IsDlgButtonChecked(Daten::IdVerlaeufe), BST_CHECKED);
    EXPECT_EQ(daten.IsDlgButtonChecked(Daten::IdSpektren), BST_CHECKED);
    EXPECT_EQ(daten.IsDlgButtonChecked(Daten::IdEinzelwerte), BST_UNCHECKED);
    EXPECT_EQ(daten.datenArten, 6);
    EXPECT_EQ(U(facettatest::ControlText(daten, Daten::IdKanal)), "*");
    EXPECT_GT(facettatest::RenderPicture(*blatt, "pellion-evaluation-wizard-data.png"), 0u);
    // Each click turns a box around: single values go on, tracks and spectra off, so the selection
    // is exactly the opposite of the initial one.
    ASSERT_TRUE(Haken(daten, Daten::IdEinzelwerte));
    ASSERT_TRUE(Haken(daten, Daten::IdVerlaeufe));
    ASSERT_TRUE(Haken(daten, Daten::IdSpektren));
    blatt->Auswertung().verfahren.NameSetzen(L"MW2S");
    blatt->Auswertung().verfahren.FaktorenSetzen(0, 1, 2, 0, 0, 0, 0);
    Klick(*blatt, ID_WIZNEXT);
    // The page hands its choice to the evaluation when Next leaves it, not at each click.
    EXPECT_EQ(blatt->Auswertung().datenArten, CWizardAuswertung::ArtEinzelwerte);
    // "(alle)" together with the untouched asterisks gives a filter that restricts nothing.
    EXPECT_EQ(blatt->Auswertung().schluesselFilter, CQuinterMFC::TheAsterisks());

    // Procedure: name and short formula shown, 29 colours with index 4, recalculation offered.
    Verfahren& verfahren = blatt->verfahrenSeite;
    ASSERT_EQ(blatt->GetActivePage(), &verfahren);
    EXPECT_TRUE(blatt->GetDlgItem(ID_WIZBACK)->IsWindowEnabled());
    EXPECT_EQ(U(facettatest::ControlText(verfahren, Verfahren::IdName)), "MW2S");
    CString kurz;
    // The expected text comes from the procedure itself: false asks for the short formula shown
    // here, true for the long one that is stored in the archive later.
    blatt->Auswertung().verfahren.FormelText(kurz, false);
    EXPECT_EQ(U(facettatest::ControlText(verfahren, Verfahren::IdFormel)), U(kurz));
    EXPECT_EQ(verfahren.farbAnzahl, 29);
    EXPECT_EQ(verfahren.farben.GetCount(), 29);
    EXPECT_EQ(verfahren.farben.GetCurSel(), 4);
    CString letzte;
    // The entries are numbered from 0 with three digits, so the last of the 29 is "028".
    verfahren.farben.GetLBText(28, letzte);
    EXPECT_EQ(U(letzte), "028");
    EXPECT_TRUE(verfahren.GetDlgItem(Verfahren::IdNeuberechnung)->IsWindowVisible());
    EXPECT_FALSE(blatt->Auswertung().AuswertungGueltig());
    EXPECT_GT(facettatest::RenderPicture(*blatt, "pellion-evaluation-wizard-procedure.png"), 0u);
    // The colour 7 chosen by the arrow keys reaches the result.
    verfahren.farben.SetFocus();
    // Three steps down from index 4 give 7. Keys are used because the combo then notifies the
    // page, which SetCurSel would not do.
    for (int i = 0; i < 3; ++i)
        platform::ui::SendKey(verfahren.farben.m_hWnd, VK_DOWN);
    platform::ui::PumpPending();
    EXPECT_EQ(blatt->Auswertung().farbIndex, 7);
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_TRUE(boxen.empty()) << boxen.front();
    EXPECT_TRUE(blatt->Auswertung().AuswertungGueltig()) << "computed on leaving the page";

    // Information: the one type and bench selected with "*" behind them; no database, no "Alle".
    Infos& infos = blatt->infosSeite;
    ASSERT_EQ(blatt->GetActivePage(), &infos);
    // The two entries are the type found in the data and the "*".
    EXPECT_EQ(infos.typen.GetCount(), 2);
    EXPECT_EQ(U(facettatest::SelectedComboText(infos, Infos::IdTyp)), "Getriebe");
    EXPECT_EQ(U(facettatest::SelectedComboText(infos, Infos::IdPruefstand)), "PS1");
    EXPECT_FALSE(facettatest::ControlEnabled(infos, Infos::IdAlleTypen));
    EXPECT_FALSE(facettatest::ControlEnabled(infos, Infos::IdAllePruefstaende));
    EXPECT_EQ(U(facettatest::ControlText(infos, Infos::IdInfoName)), "Auswertung");
    // Typed before Next, so that the page passes it on; the saved archive must show it as its
    // serial number.
    infos.SetDlgItemText(Infos::IdSerie, L"R-1");
    EXPECT_GT(facettatest::RenderPicture(*blatt, "pellion-evaluation-wizard-information.png"), 0u);
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_TRUE(boxen.empty()) << boxen.front();

    // Display: the choice buttons free (settings may be written), no module assigned.
    Darstellung& darstellung = blatt->darstellungSeite;
    ASSERT_EQ(blatt->GetActivePage(), &darstellung);
    EXPECT_TRUE(facettatest::ControlEnabled(darstellung, Darstellung::IdTabelleWaehlen));
    EXPECT_TRUE(facettatest::ControlEnabled(darstellung, Darstellung::IdInfoWaehlen));
    EXPECT_EQ(U(facettatest::ControlText(darstellung, Darstellung::IdTabelleText)), "");
    EXPECT_GT(facettatest::RenderPicture(*blatt, "pellion-evaluation-wizard-display.png"), 0u);
    Klick(*blatt, ID_WIZNEXT);

    // Saving: Back and Finish; the default name from bench and type.
    Archiv& archiv = blatt->archivSeite;
    ASSERT_EQ(blatt->GetActivePage(), &archiv);
    EXPECT_TRUE(Sichtbar(*blatt, ID_WIZFINISH));
    // The default name joins bench and type. A test step would follow as a further part, but
    // "(alle)" adds none.
    EXPECT_EQ(U(facettatest::ControlText(archiv, Archiv::IdPfad)), "Auswertung_PS1_Getriebe.mzq");
    EXPECT_GT(facettatest::RenderPicture(*blatt, "pellion-evaluation-wizard-save.png"), 0u);
    Klick(*blatt, ID_WIZFINISH);
    ASSERT_TRUE(boxen.empty()) << boxen.front();
    EXPECT_FALSE(blatt->fensterOffen) << "finished";

    // The file in the project folder, as the archive tool reads it.
    CString const datei = Pfad("Auswertung_PS1_Getriebe.mzq");
    // The name had no folder, and the file appears in the project folder given to the module in
    // SetUp.
    ASSERT_TRUE(std::filesystem::exists(U(datei)));
    std::vector<std::string> const zeilen = Pruefen(datei);
    EXPECT_EQ(Feld(zeilen, "kind"), "10");
    EXPECT_EQ(Feld(zeilen, "verdict"), "2");
    EXPECT_EQ(Feld(zeilen, "typename"), "Getriebe");
    EXPECT_EQ(Feld(zeilen, "serial20"), "R-1");
    EXPECT_EQ(Feld(zeilen, "bench20"), "PS1");
    CString lang;
    blatt->Auswertung().verfahren.FormelText(lang, true);
    // The tool prints an entry as text, a bar and the length. The length is in UTF-8 bytes, so a
    // character such as ü counts as two.
    EXPECT_EQ(Feld(zeilen, "info.item.Auswertung"), U(lang) + "|" + std::to_string(U(lang).size()));
    std::string const bericht = Feld(zeilen, "gtrs.short");
    // The tool prints a line break as the two characters backslash and n. The separator searched
    // for is therefore 2 + 80 + 2 = 84 characters long.
    std::string const ende = "\\n" + std::string(80, '-') + "\\n";
    // Without this check the subtraction in the next line would wrap around for a shorter report.
    ASSERT_GE(bericht.size(), ende.size());
    EXPECT_EQ(bericht.substr(bericht.size() - ende.size()), ende);
    // The first occurrence is also the one at the very end, so the separator stands there exactly
    // once.
    EXPECT_EQ(bericht.find(ende), bericht.size() - ende.size()) << "one report entry";
    size_t gefunden = 0;
    for (std::string const& zeile : zeilen) {
        // Only lines with a digit right after "gtps." are result entries. Index 5 is valid even
        // for the bare prefix, where a string yields the null character. The cast is needed
        // because isdigit is undefined for negative char values.
        if (zeile.rfind("gtps.", 0) != 0 || !std::isdigit(static_cast<unsigned char>(zeile[5])))
            continue;
        // Behind the equals sign the fields are divided by bars: 0, 1 and 4 form the key into
        // erwartet and 5 is the value, hence at least six.
        std::vector<std::string> const f = Teile(zeile.substr(zeile.find('=') + 1), '|');
        ASSERT_GE(f.size(), 6u) << zeile;
        auto const treffer = erwartet.find({f[0], f[1], f[4]});
        ASSERT_NE(treffer, erwartet.end()) << zeile;
        // The tolerance is relative with a small absolute part, which keeps it usable near zero:
        // an expected 100 may differ by 0.001 + 0.001 = 0.002.
        EXPECT_NEAR(std::stod(f[5]), treffer->second, 1e-5 * std::fabs(treffer->second) + 1e-3) << zeile;
        ++gefunden;
    }
    // Without this count, an archive with no result lines would pass the loop unchecked.
    EXPECT_EQ(gefunden, 3u);
    // Finishing wrote the settings: the colour chosen.
    int farbe = -1;
    m_sea.LookupInt(lookup::readonly, L"AuswerteWizardOptionen", farbe);
    EXPECT_EQ(farbe, 7);

    // A new start makes the window again on the data page, the result out of date.
    ASSERT_EQ(Starten(), blatt);
    EXPECT_TRUE(blatt->fensterOffen);
    EXPECT_EQ(blatt->GetActivePage(), &blatt->datenSeite);
    EXPECT_FALSE(blatt->Auswertung().AuswertungGueltig());
    Klick(*blatt, IDCANCEL);
    EXPECT_FALSE(blatt->fensterOffen);
}

// One wizard meets all refusals in turn. Recorded boxes accumulate until they are cleared, so the
// expected box counts depend on the order of the steps.
TEST_F(AuswerteBlatt, RefusalsKeepThePageOrTheSheet) {
    CWizardAuswertungPS* blatt = Starten();
    ASSERT_NE(blatt, nullptr);
    BisZuDenInfos(*blatt);
    // No type: the message, and the page stays.
    Infos& infos = blatt->infosSeite;
    // Removes the selection, so that the type is empty; index 0 is chosen again below to let the
    // page pass.
    infos.typen.SetCurSel(-1);
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(boxen.size(), 1u);
    // rfind with position 0 tests for a beginning, so only the first sentence is compared here.
    // The literal is split before "fstand" because f is a hexadecimal digit and would otherwise
    // become part of the escape \xBC.
    EXPECT_EQ(boxen[0].rfind("Bitte machen Sie Angaben f\xC3\xBCr \"Typ\" und \"Pr\xC3\xBC"
                             "fstand\".\n",
                             0),
              0u)
        << boxen[0];
    EXPECT_EQ(blatt->GetActivePage(), &infos);
    boxen.clear();
    infos.typen.SetCurSel(0);
    Klick(*blatt, ID_WIZNEXT);
    Klick(*blatt, ID_WIZNEXT);
    Archiv& archiv = blatt->archivSeite;
    ASSERT_EQ(blatt->GetActivePage(), &archiv);

    // An empty name: "Save now" asks for a file; Finish asks, and No keeps the wizard.
    archiv.SetDlgItemText(Archiv::IdPfad, L"");
    ASSERT_TRUE(facettatest::ClickControl(archiv, Archiv::IdJetzt));
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0], "Bitte w\xC3\xA4hlen Sie eine Datei aus.");
    antworten.push_back(IDNO);
    Klick(*blatt, ID_WIZFINISH);
    // The box from "Save now" is still in the list, so the question is the second one.
    ASSERT_EQ(boxen.size(), 2u);
    EXPECT_EQ(boxen[1],
              "Sie haben keinen Dateinamen angegeben. Soll auf das Speichern der Auswertung verzichtet werden?");
    EXPECT_TRUE(blatt->fensterOffen);

    // A file that cannot be opened: reported, the wizard stays (it used to close).
    boxen.clear();
    // The folder "fehlt" doesn't exist, so opening fails whatever rights the user has.
    CString const fehlt = Pfad("fehlt/ergebnis.mzq");
    archiv.SetDlgItemText(Archiv::IdPfad, fehlt);
    Klick(*blatt, ID_WIZFINISH);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0].rfind("Fehler beim \xC3\x96"
                             "ffnen der Datei\n" +
                                 U(fehlt),
                             0),
              0u)
        << boxen[0];
    EXPECT_TRUE(blatt->fensterOffen);
    EXPECT_EQ(blatt->GetActivePage(), &archiv);

    // A full disc: reported, the wizard stays, nothing left on the disc but what was there.
    {
        // The disc belongs to this block and is gone before the next step writes its files
        // elsewhere.
        platform::testing::SmallDisc disc(64 * 1024);
        if (disc.Mounted()) {
            std::ofstream fueller(disc.Folder() + "/fueller", std::ios::binary);
            std::string const block(4096, 'f');
            // The filler tries 64 × 4096 = 262144 bytes on a disc of 65536, so a write must fail
            // and end the loop. Flushing each block brings the failure up at once and not only
            // when the buffer fills. The stream closes at the end of the if block, before the
            // wizard saves.
            for (int i = 0; i < 64 && fueller.write(block.data(), std::streamsize(block.size())); ++i)
                fueller.flush();
        }
        boxen.clear();
        archiv.SetDlgItemText(Archiv::IdPfad, CString((disc.Folder() + "/voll.mzq").c_str()));
        Klick(*blatt, ID_WIZFINISH);
        ASSERT_EQ(boxen.size(), 1u);
        EXPECT_NE(boxen[0].find("nicht gespeichert"), std::string::npos) << boxen[0];
        EXPECT_TRUE(blatt->fensterOffen);
        // Neither the target nor a temporary file may remain after the failed save, only the
        // filler.
        EXPECT_EQ(platform::testing::FilesIn(disc.Folder()),
                  disc.Mounted() ? std::vector<std::string>{"fueller"} : std::vector<std::string>{});
    }

    // An existing archive kept on No, whole; then saved over it on Yes by "Save now".
    boxen.clear();
    std::string const alt(5000, 'a');
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disc
    // before the wizard looks at it.
    std::ofstream(U(Pfad("alt.mzq")), std::ios::binary) << alt;
    archiv.SetDlgItemText(Archiv::IdPfad, Pfad("alt.mzq"));
    antworten.push_back(IDNO);
    Klick(*blatt, ID_WIZFINISH);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(boxen[0].find("existiert bereits"), std::string::npos) << boxen[0];
    EXPECT_TRUE(blatt->fensterOffen);
    // The size shows that the old file was neither truncated nor replaced before the question was
    // answered.
    EXPECT_EQ(std::filesystem::file_size(U(Pfad("alt.mzq"))), alt.size());
    antworten.push_back(IDYES);
    ASSERT_TRUE(facettatest::ClickControl(archiv, Archiv::IdJetzt));
    // The 5000 letters were no archive, so a kind that can be read proves that the result replaced
    // them.
    EXPECT_EQ(Feld(Pruefen(Pfad("alt.mzq")), "kind"), "10");
    EXPECT_TRUE(blatt->fensterOffen) << "saving now does not finish";

    // Yes to finishing without a name: closed, nothing more written.
    boxen.clear();
    archiv.SetDlgItemText(Archiv::IdPfad, L"");
    antworten.push_back(IDYES);
    Klick(*blatt, ID_WIZFINISH);
    EXPECT_EQ(boxen.size(), 1u);
    EXPECT_FALSE(blatt->fensterOffen);
    std::vector<std::string> dateien;
    for (auto const& eintrag : std::filesystem::directory_iterator(m_ordner.Path()))
        if (eintrag.path().extension() == ".mzq")
            dateien.push_back(eintrag.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(dateien.begin(), dateien.end());
    EXPECT_EQ(dateien, (std::vector<std::string>{"alt.mzq", "eval-a.mzq", "eval-b.mzq"}));
}

TEST_F(AuswerteBlatt, TheDataPagesKeyFilterAndAnInvalidatedComputation) {
    CWizardAuswertungPS* blatt = Starten();
    ASSERT_NE(blatt, nullptr);
    Daten& daten = blatt->datenSeite;
    // Test step "Hochlauf", channel K1, parameter empty (stays "*").
    int const hochlauf = daten.modes.FindStringExact(0, L"Hochlauf");
    // Index 0 is the "(alle)" entry and a failed search returns -1, so greater than 0 rules out
    // both.
    ASSERT_GT(hochlauf, 0);
    daten.modes.SetCurSel(hochlauf);
    daten.SetDlgItemText(Daten::IdKanal, L"K1");
    daten.SetDlgItemText(Daten::IdParameter, L"");
    Klick(*blatt, ID_WIZNEXT);
    // The filter takes the test step first and the channel second. The emptied parameter becomes
    // "*", not an empty text that would match nothing by name.
    EXPECT_EQ(blatt->Auswertung().schluesselFilter, CQuinterMFC(L"Hochlauf", L"K1", L"*", L"*", L"*", L"*"));
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_TRUE(blatt->Auswertung().AuswertungGueltig());
    // Back to the data page and on with the same choice: still up to date.
    Klick(*blatt, ID_WIZBACK);
    Klick(*blatt, ID_WIZBACK);
    ASSERT_EQ(blatt->GetActivePage(), &daten);
    Klick(*blatt, ID_WIZNEXT);
    // Leaving the data page discards the result only if the selection differs from the one it was
    // computed with.
    EXPECT_TRUE(blatt->Auswertung().AuswertungGueltig());
    // Another data kind: out of date; the recalculation button computes again.
    Klick(*blatt, ID_WIZBACK);
    // Adds single values to the tracks and spectra still checked, which is a different selection
    // from the computed one.
    ASSERT_TRUE(Haken(daten, Daten::IdEinzelwerte));
    Klick(*blatt, ID_WIZNEXT);
    EXPECT_FALSE(blatt->Auswertung().AuswertungGueltig());
    ASSERT_TRUE(facettatest::ClickControl(blatt->verfahrenSeite, Verfahren::IdNeuberechnung));
    EXPECT_TRUE(blatt->Auswertung().AuswertungGueltig());
    // The default name carries the test step.
    Klick(*blatt, ID_WIZNEXT);
    Klick(*blatt, ID_WIZNEXT);
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->archivSeite);
    EXPECT_EQ(U(facettatest::ControlText(blatt->archivSeite, Archiv::IdPfad)), "Auswertung_PS1_Getriebe_Hochlauf.mzq");
    Klick(*blatt, IDCANCEL);
    EXPECT_FALSE(blatt->fensterOffen);
    // Opened again: the test-step list starts at "(alle)", channel and parameter show the filter's.
    ASSERT_EQ(Starten(), blatt);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->datenSeite);
    EXPECT_EQ(U(facettatest::SelectedComboText(blatt->datenSeite, Daten::IdModes)), "(alle)");
    EXPECT_EQ(U(facettatest::ControlText(blatt->datenSeite, Daten::IdKanal)), "K1");
    Klick(*blatt, ID_WIZNEXT);
    // The restarted list stands at "(alle)", so the step "Hochlauf" drops out of the filter when
    // the page is left, while the channel K1 is kept.
    EXPECT_EQ(blatt->Auswertung().schluesselFilter, CQuinterMFC(L"*", L"K1", L"*", L"*", L"*", L"*"));
    Klick(*blatt, IDCANCEL);
}

TEST_F(AuswerteBlatt, UnderWriteProtectionTheChoicesAreClosedAndModallyNoRecalculation) {
    CWizardAuswertungPS* blatt = Starten();
    ASSERT_NE(blatt, nullptr);
    // Protection is switched on with the wizard already open, and the display page reached
    // afterwards must still respect it.
    CSeaBase::MessagesSea()->LookupSetBool(L"GlobalerSchreibschutz", true);
    BisZuDenInfos(*blatt);
    Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->darstellungSeite);
    EXPECT_FALSE(facettatest::ControlEnabled(blatt->darstellungSeite, Darstellung::IdTabelleWaehlen));
    EXPECT_FALSE(facettatest::ControlEnabled(blatt->darstellungSeite, Darstellung::IdInfoWaehlen));
    EXPECT_TRUE(facettatest::ControlEnabled(blatt->darstellungSeite, Darstellung::IdExtraLos));
    // Lifted before the modal run, which is not meant to be under protection.
    CSeaBase::MessagesSea()->LookupSetBool(L"GlobalerSchreibschutz", false);
    Klick(*blatt, IDCANCEL);
    ASSERT_FALSE(blatt->fensterOffen);

    // Modal: the procedure page without "Neuberechnung"; Finish without a name ends the run.
    INT_PTR ergebnis = 0;
    bool versteckt = false;
    size_t const schritte =
        facettatest::DuringModal([&] { ergebnis = blatt->DoModal(); }, {[&] {
                                     Klick(*blatt, ID_WIZNEXT);
                                     CWnd* knopf = blatt->verfahrenSeite.GetDlgItem(Verfahren::IdNeuberechnung);
                                     // The button still exists in the modal page and is only
                                     // hidden; a null pointer would therefore fail the test.
                                     versteckt = knopf != nullptr && !knopf->IsWindowVisible();
                                     // Three clicks lead from the procedure page to the saving
                                     // page.
                                     for (int i = 0; i < 3; ++i)
                                         Klick(*blatt, ID_WIZNEXT);
                                     blatt->archivSeite.SetDlgItemText(Archiv::IdPfad, L"");
                                     antworten.push_back(IDYES);
                                     Klick(*blatt, ID_WIZFINISH);
                                 }});
    // Confirms that the step ran at all, so the values checked below come from it.
    EXPECT_EQ(schritte, 1u);
    EXPECT_TRUE(blatt->modal);
    EXPECT_TRUE(versteckt);
    EXPECT_EQ(ergebnis, ID_WIZFINISH);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0],
              "Sie haben keinen Dateinamen angegeben. Soll auf das Speichern der Auswertung verzichtet werden?");
}

TEST_F(AuswerteBlatt, FurtherInformationEditedFromTheInformationPageIsSaved) {
    CWizardAuswertungPS* blatt = Starten();
    ASSERT_NE(blatt, nullptr);
    BisZuDenInfos(*blatt);
    Infos& infos = blatt->infosSeite;
    infos.SetDlgItemText(Infos::IdInfoName, L"Verfahren");
    // "Bearbeiten...": the editor on the result's information, a new entry added.
    bool gelaufen = false;
    // The click returns only after the editor has closed, so the editor is operated by the
    // function passed along.
    facettatest::DuringModal([&] { ASSERT_TRUE(facettatest::ClickControl(infos, Infos::IdBearbeiten)); }, {[&] {
                                 // The open editor is the active window, and FromHandle gives back
                                 // the object already attached to it, which lets the cast confirm
                                 // its class.
                                 auto* d = dynamic_cast<CZusatzinfoEditDialog*>(CWnd::FromHandle(::GetActiveWindow()));
                                 ASSERT_NE(d, nullptr);
                                 d->SetDlgItemText(CZusatzinfoEditDialog::IdNeuerName, L"Batch Nr: 5");
                                 ASSERT_TRUE(facettatest::ClickControl(*d, CZusatzinfoEditDialog::IdNeu));
                                 gelaufen = true;
                                 d->SendMessage(WM_COMMAND, IDOK, 0);
                             }});
    // A failed ASSERT inside the function leaves only that function; this flag carries the failure
    // to the test.
    ASSERT_TRUE(gelaufen);
    for (int i = 0; i < 2; ++i)
        Klick(*blatt, ID_WIZNEXT);
    ASSERT_EQ(blatt->GetActivePage(), &blatt->archivSeite);
    blatt->archivSeite.SetDlgItemText(Archiv::IdPfad, Pfad("infos.mzq"));
    Klick(*blatt, ID_WIZFINISH);
    ASSERT_TRUE(boxen.empty()) << boxen.front();
    EXPECT_FALSE(blatt->fensterOffen);
    std::vector<std::string> const zeilen = Pruefen(Pfad("infos.mzq"));
    // The tool's output shows the blanks of "Batch Nr: 5" as underscores and the colon as a
    // hyphen. The new entry has the text "?" with length 1, as nothing else was typed.
    EXPECT_EQ(Feld(zeilen, "info.item.Batch_Nr-_5"), "?|1");
    CString lang;
    blatt->Auswertung().verfahren.FormelText(lang, true);
    EXPECT_EQ(Feld(zeilen, "info.item.Verfahren"), U(lang) + "|" + std::to_string(U(lang).size()));
    EXPECT_EQ(Feld(zeilen, "info.item.Auswertung"), "<none>") << "the name given replaces the default";
    // The name is a setting, written by Finish.
    CString name;
    m_sea.Lookup(lookup::readonly, L"AuswerteWizard-AuswerteZusatzInfoName", L"%s", &name);
    EXPECT_EQ(U(name), "Verfahren");
}

// The pages' test-step entry and their refusals are the engine library's texts under these ids.
TEST(AuswerteBlattTexte, TheRefusalsAndTheAllEntryComeFromTheLibraryTable) {
    // One row per text: its id and the expected English and German wording, both in UTF-8.
    struct Fall {
        unsigned id;
        char const* englisch;
        char const* deutsch;
    } const faelle[] = {
        {210, "(all)", "(alle)"},
        {217, "Please choose a file.", "Bitte w\xC3\xA4hlen Sie eine Datei aus."},
        {218,
         "Do not leave 'type' and 'test bench' empty.\n(Enter * if you do not want to name a specific\ntype or test "
         "bench.)",
         "Bitte machen Sie Angaben f\xC3\xBCr \"Typ\" und \"Pr\xC3\xBC"
         "fstand\".\n(Geben Sie * ein, wenn Sie keinen bestimmten Typ\nbzw. Pr\xC3\xBC"
         "fstand benennen wollen.)"},
        {32826, "You have not entered a filename. Do you want to skip saving the evaluation result?",
         "Sie haben keinen Dateinamen angegeben. Soll auf das Speichern der Auswertung verzichtet werden?"},
    };
    for (Fall const& fall : faelle) {
        // Adds the id to any failure message, since all rows share the same two checks.
        SCOPED_TRACE(fall.id);
        // The language is switched before each load, because the text is looked up in the language
        // set at that moment.
        platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
        EXPECT_EQ(U(PellionLoadString(fall.id)), fall.englisch);
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        EXPECT_EQ(U(PellionLoadString(fall.id)), fall.deutsch);
    }
    // This test uses no fixture, so it resets the language itself.
    platform::SetResourceLanguage(0);
}

}  // namespace auswerteblatttest
