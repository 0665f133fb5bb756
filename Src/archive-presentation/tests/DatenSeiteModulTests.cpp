// The data page inside the presentation module: loading fills the module's tree, removing
// empties it, the display settings and the graph-association file follow the module's
// settings, and data commands reach the page's window through the module.

#include "PellionTestSupport.h"
#include "PraesentationTestSupport.h"

#include "archive-presentation/presentation/PraesentationFenster.h"
#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-boxes/DatenBoxZKT.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/data-page/DatenZuordnungsSeen.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"

#include "Sibrant/SigCurveExt.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using pelliontest::PraesentationTest;

namespace {

// Tests write their settings and files before calling Machen(), because the module it leaves in
// m_modul is then checked against them. What the module prints is collected in Zeilen() for as
// long as a test runs.
class DatenSeiteModul : public PraesentationTest {
protected:
    // The lambda captures nothing and reaches the list through the static accessor. The list is
    // cleared last, so lines from an earlier test or from the base set-up cannot satisfy a check
    // here.
    void SetUp() override {
        PraesentationTest::SetUp();
        m_alterAusgang = PrWin::InstallOutputHandler(
            [](PrWin::Category, PrWin::Style, wchar_t const* text) { Zeilen().push_back(platform::ToUtf8(text)); });
        Zeilen().clear();
    }
    // Puts back the handler that SetUp replaced, so output of later tests does not run into this
    // fixture's list.
    void TearDown() override { PrWin::InstallOutputHandler(m_alterAusgang); }
    // A function-local static, since the capture-free output handler has no fixture object to
    // write to. It outlives the single test, which is why SetUp has to clear it.
    static std::vector<std::string>& Zeilen() {
        static std::vector<std::string> zeilen;
        return zeilen;
    }
    // Hands back the whole line as text, so a test can search it for a run of values without
    // depending on what else the line holds.
    CString Zeile(wchar_t const* key) {
        CString zeile;
        m_sea.GetLine(key, zeile);
        return zeile;
    }
    // A layout of two text boxes (A empty, B for the serial numbers' box, whose graph options
    // the association file gives) and the time's box assigned to a module that is not there.
    void ZweiTextboxen() {
        // Writes the UTF-8 byte order mark ahead of the text and opens the file in binary mode, so
        // the \r\n in the literals reaches the disk unchanged.
        auto datei = [this](char const* name, std::string const& text) {
            std::ofstream(m_ordner / name, std::ios::binary) << "\xef\xbb\xbf" << text;
        };
        datei("L1.sea",
              "LayoutName: Eins\r\nPage.Modules: {\r\n\tCGTextBox Leer Leer 63\r\n\tCGTextBox Serien Serien 63\r\n"
              "}\r\nLeer_CGRectangle: 1 1 1 5 0\r\nSerien_CGRectangle: 1 3 1 5 0\r\n");
        // AB leads the serial numbers' box to the text box that Textbox(L"B") finds. AZ finds
        // nothing, since the layout has only two boxes. The 4 that starts 3-2-GraphOptionen comes
        // back later as the farbe of the serial numbers' box.
        datei("Associate.sea", "3-2-GraphZuordnungen: {\r\n\tAB\r\n}\r\n3-2-GraphOptionen: 4 1\r\n"
                               "3-1-GraphZuordnungen: {\r\n\tAZ\r\n}\r\n");
        // The layout is entered in the application sea's list, so this helper has to run before
        // Machen() for the module to come up with the page.
        CResourceList(&m_sea, L"ArchivPresent-LayoutListe").AddLineTail()->SetString(L"L1.sea", 0);
    }
    // Looks on the first layout page only. The result is null when there is no page, when the code
    // finds no module, or when the module found is not a text box, so callers check it before use.
    CGTextBox* Textbox(wchar_t const* code) {
        CLayoutViewContainer* seite = m_modul->LayoutSeite()->SeiteAn(0);
        return seite != nullptr ? dynamic_cast<CGTextBox*>(seite->SubModules().FindModuleByPositionCode(code))
                                : nullptr;
    }
    PrWin::OutputHandler m_alterAusgang;
};

}  // namespace

TEST_F(DatenSeiteModul, LoadingFillsTheModulesTreeAndRemovingEmptiesIt) {
    Machen();
    CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
    EXPECT_EQ(baum.wurzel.name, L"Inhalt");
    EXPECT_FALSE(baum.zeitpunkt->HatDaten(false));
    // The second load adds to the first: 2 measurements and then 40 give the 42 expected below,
    // and each of them needs its own reference in the serial numbers' box.
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("forty.mzq"), true));
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    ASSERT_EQ(messungen.Anzahl(), 42u);
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        EXPECT_NE(baum.seriennummer->DRefZurMessung(messungen.Messung(i)), nullptr) << i;

    // Known information titles are taken as they are, unknown ones marked.
    m_modul->ListeZusatzInfoSpalten(L"Schicht", L"Keine");
    // Called by hand after the columns were named, because the measurements are already loaded.
    // This step brings the new titles and their texts into the list.
    m_modul->NeueMessungenGeladen();
    EXPECT_EQ(messungen.InfoTitel(13), L"Schicht");
    EXPECT_EQ(messungen.InfoTitel(14), L"Keine ?");
    // The first chosen column appears as title 13 and extra label 1, the second as title 14 and
    // extra label 2. Measurements of archive 0 have no shift text, so their label must be empty,
    // while the others must match what the tree answers. Trimming both sides keeps padding out of
    // the comparison.
    for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
        CMessungReferenz const* m = messungen.Messung(i);
        EXPECT_EQ(CString(m->ExtraLabel(1)).Trim(),
                  m->ArchivId() == 0 ? CString() : baum.ZusatzInfoText(messungen.Messung(i), L"Schicht").Trim())
            << i;
        EXPECT_TRUE(m->ExtraLabel(2).IsEmpty());
    }

    CMessungReferenz* erste = messungen.Messung(0);
    // Removal has to reach both holders: the list drops from 42 to 41 and the tree no longer finds
    // a reference for the measurement. The pointer is taken beforehand because it is the key for
    // that lookup.
    m_modul->MessungEntfernen(erste);
    EXPECT_EQ(messungen.Anzahl(), 41u);
    EXPECT_EQ(baum.seriennummer->DRefZurMessung(erste), nullptr);
    m_modul->KomplettEntleeren();
    EXPECT_EQ(messungen.Anzahl(), 0u);
    EXPECT_FALSE(baum.wurzel.HatDaten(true));
}

// The text box starts out empty, so a text is put in first. The dash found afterwards can then
// only come from the wiping, not from the initial state.
TEST_F(DatenSeiteModul, EmptyingEverythingAlsoWipesTheLayoutPages) {
    ZweiTextboxen();
    Machen();
    CGTextBox* leer = Textbox(L"A");
    ASSERT_NE(leer, nullptr);
    // The box is marked clearable before the module is emptied, as the test is about boxes that
    // wiping may touch.
    leer->SetClearable(1);
    leer->SetTextStr(L"alt");
    m_modul->KomplettEntleeren();
    EXPECT_EQ(leer->GetTextStr(), CString(L"-"));
}

TEST_F(DatenSeiteModul, TheArchiveFilterAsksTheTree) {
    Machen();
    CGtrArPrArchive& archiv = *m_modul->ArchivSeite();
    // The filter is set after the module exists but before the archive is loaded, because it
    // decides during loading which measurements enter the list. Title and value at the same index
    // belong together.
    archiv.m_filterAktiv = 1;
    archiv.m_infoTitel[0] = L"Schicht";
    archiv.m_infoWert[0] = L"Spaet";
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("forty.mzq"), true));
    CMessungReferenzSammlung& messungen = *m_modul->Messungen();
    // Every third of the forty works the late shift.
    EXPECT_EQ(messungen.Anzahl(), 13u);
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        EXPECT_TRUE(m_modul->DatenMessungHatEigenschaft(messungen.Messung(i), L"Schicht", L"Spaet"));
}

TEST_F(DatenSeiteModul, DisplaySettingsAndTheAssociationFileFollowTheModulesSettings) {
    // The four numbers are, in order, the marking filter, the limits switch, the recursive display
    // and the last-limit-only switch. 2 1 0 1 therefore reads as filter 2, limits on, not
    // recursive, last limit only.
    m_sea.Set(L"ArchivPresent-DarstellungsOptionen", L"%d %d %d %d", 2, 1, 0, 1);
    m_sea.LookupSetString(L"GraphAssociateSeaFile", L"Zuordnung.sea");
    Machen();
    CGtrArPrDatenKommandos& kommandos = *m_modul->DatenKommandos();
    EXPECT_EQ(kommandos.markierungsFilter, 2);
    EXPECT_TRUE(kommandos.grenzenZeigen);
    EXPECT_EQ(kommandos.rekursivAnzeigen, 0);
    EXPECT_TRUE(kommandos.nurLetzteGrenze);
    CDatenZuordnungsSeen& seen = *m_modul->DatenSeen();
    // The sea was opened from the named file, so the page's seas own it, and the commands work on
    // that same object rather than on a copy.
    EXPECT_TRUE(seen.dateiSeeEigen);
    EXPECT_EQ(kommandos.aktuelleSee, seen.dateiSee);
    EXPECT_EQ(std::filesystem::path(platform::ToUtf8(seen.dateiPfad)), m_ordner / "Zuordnung.sea");

    // Three of the four settings change and nurLetzteGrenze stays true, so the saved line must
    // contain 1 0 1 1.
    kommandos.markierungsFilter = 1;
    kommandos.grenzenZeigen = false;
    kommandos.rekursivAnzeigen = 1;
    seen.dateiSee->LookupSetString(L"ZuordnungsProbe", L"da");
    // One save message covers both stores: the display settings go into the application sea, and
    // the association sea is written to its own file, which is read back as bytes below.
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    EXPECT_NE(Zeile(L"ArchivPresent-DarstellungsOptionen").Find(L"1 0 1 1"), -1)
        << platform::ToUtf8(Zeile(L"ArchivPresent-DarstellungsOptionen"));
    std::string const datei = seatest::ReadBytes(seen.dateiPfad);
    EXPECT_NE(datei.find("ZuordnungsProbe"), std::string::npos) << datei;

    // Read back by the next module.
    m_modul.reset();
    Machen();
    EXPECT_EQ(m_modul->DatenKommandos()->markierungsFilter, 1);
    EXPECT_EQ(m_modul->DatenSeen()->dateiSee->LookupGetString(L"ZuordnungsProbe", 0, L""), L"da");
}

TEST_F(DatenSeiteModul, AnUnreadableAssociationFileLetsTheApplicationSeaStandIn) {
    // A folder under the file's name makes opening fail on purpose. The test gives no name of its
    // own, so Associate.sea is the one in force.
    std::filesystem::create_directory(m_ordner / "Associate.sea");
    Machen();
    CDatenZuordnungsSeen& seen = *m_modul->DatenSeen();
    EXPECT_EQ(seen.dateiSee, &m_sea);
    EXPECT_FALSE(seen.dateiSeeEigen);
    EXPECT_EQ(m_modul->DatenKommandos()->aktuelleSee, &m_sea);
    // Searches all collected lines instead of just the last, since the module may print other
    // things while it is built.
    EXPECT_NE(std::find(Zeilen().begin(), Zeilen().end(),
                        "Eintrag 'GraphAssociateSeaFile' im Applikationssee ungültig oder defekt!\n"),
              Zeilen().end());
    m_modul->OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(m_ordner / "Associate.sea"));
    // The module is destroyed here while m_sea still exists. If it deleted the borrowed sea, the
    // fixture would destroy the same object a second time.
    m_modul.reset();
}

TEST_F(DatenSeiteModul, DataCommandsReachThePagesWindowThroughTheModule) {
    Machen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
    SQuinterTexte schluessel;
    SFernbedienungTexte parameter;
    // Fills the key texts and parameters that address the serial numbers' box. The same pair is
    // used for each command below, so only the command name and the window differ between the
    // calls.
    CGtrArPrDatenKommandos::BoxBeschreiben(baum.seriennummer, schluessel, parameter);
    long ergebnis = -5;
    // Without a window the command answers so.
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Data:HasData", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::KeinFenster);

    pelliontest::DatenFensterProtokoll fenster;
    // The module keeps a pointer to this local object, so it has to be set back to null before the
    // test ends.
    m_modul->DatenFensterSetzen(&fenster);
    // There is no real tree control, so the box's own address serves as a non-null tree handle. It
    // is only a marker and is cleared again at the end of the test.
    baum.seriennummer->baumEintrag = reinterpret_cast<HTREEITEM>(baum.seriennummer);
    // The English and the German spelling of the command must take the same route and give the
    // same answer.
    for (wchar_t const* befehl : {L"Data:HasData", L"Daten:DatenVorhanden"}) {
        CFernbedienung::Fernbedienen(&m_dispatcher, befehl, parameter, schluessel, &ergebnis);
        EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::Erledigt) << platform::ToUtf8(CString(befehl));
    }
    EXPECT_EQ(fenster.gezeigt, 0) << "the module switches its sheet's page, not the window";
    // Checked with ASSERT because calling back() on an empty vector is undefined.
    ASSERT_FALSE(fenster.gewaehlt.empty());
    EXPECT_EQ(fenster.gewaehlt.back(), baum.seriennummer);
    // The module's own commands stay its own.
    CFernbedienung::Fernbedienen(&m_dispatcher, L"ArchivPresent:Unknown", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, 0);
    // With the window taken away the answer must return to KeinFenster, which shows that the
    // module looks for the window at each command and does not remember the earlier success.
    m_modul->DatenFensterSetzen(nullptr);
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Data:HasData", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::KeinFenster);
    baum.seriennummer->baumEintrag = nullptr;
}

// The boxes of the module's tree find their modules below the module's layout pages and ask the
// module for its extractor, archives, colours and display options; showing what is assigned
// feeds each box that holds data to the modules the association file names for it.
// The content comparison is the data page's: with its window the listing is asked for there,
// without one the module first shows its sheet (a window hook that counts the sheets shown).
TEST_F(DatenSeiteModul, TheContentComparisonGoesToThePagesWindowOrShowsTheSheetFirst) {
    // Only DialogZeigen counts. The other hooks do nothing or answer 0, so the number of sheets
    // shown is the one effect the test can see.
    struct BlattZaehler : pellion::PraesentationFenster {
        int gezeigt = 0;
        void DialogZeigen(CGtrArchivPresent&) override { ++gezeigt; }
        void DialogSchliessen(CGtrArchivPresent&) override {}
        void SeiteWaehlen(CGtrArchivPresent&, wchar_t) override {}
        void Vergessen(CGtrArchivPresent&) override {}
        void Verbergen(CGtrArchivPresent&, bool) override {}
        int KontextMenueBauen(CMenu*, std::vector<std::pair<CString, bool>> const&) override { return 0; }
        void DatenbankSeite(CGtrArchivPresent&, bool) override {}
        void KommandoHaken(CCmdUI*, bool) override {}
    } blatt;
    // The registration is global and blatt is a local object, so the previous window is kept and
    // registered again before blatt goes out of scope.
    pellion::PraesentationFenster* const vorher = pellion::GetPraesentationFenster();
    pellion::RegisterPraesentationFenster(&blatt);
    Machen();
    // No data window is set yet, so this call shows the sheet once. The two calls made after the
    // window is set go to the window instead: vergleiche rises to 2 and gezeigt stays at 1.
    m_modul->ArchivVergleichRufen();
    EXPECT_EQ(blatt.gezeigt, 1);
    pelliontest::DatenFensterProtokoll fenster;
    m_modul->DatenFensterSetzen(&fenster);
    m_modul->ArchivVergleichRufen();
    m_modul->ArchivVergleichRufen();
    EXPECT_EQ(fenster.vergleiche, 2);
    EXPECT_EQ(blatt.gezeigt, 1) << "the page is there: no sheet is shown for it";
    m_modul->DatenFensterSetzen(nullptr);
    pellion::RegisterPraesentationFenster(vorher);
}

TEST_F(DatenSeiteModul, AssignedBoxesAreShownInTheirModulesThroughTheModulesServices) {
    ZweiTextboxen();
    // The four colours are, in order, the normal curve, the marking, the focus and the highlighted
    // limit. The normal limit has no place in this line and is expected to be 1.
    m_sea.Set(L"ArchivPresent-Farben", L"%d %d %d %d", 4, 5, 6, 7);
    // Each of the first seven numbers switches one part of the legend. The ones in first and third
    // place are the test bench and the type, which is what LegendenFlags() must return below.
    m_sea.Set(L"DarstellOptionen-Kurven-Legende", L"%d %d %d %d %d %d %d %s %d %d", 1, 0, 1, 0, 0, 0, 0, L"-", 0, 0);
    Machen();
    CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
    ASSERT_NE(m_modul->LayoutWurzel(), nullptr);
    EXPECT_EQ(baum.wurzel.layoutWurzel, m_modul->LayoutWurzel());
    EXPECT_EQ(baum.seriennummer->layoutWurzel, m_modul->LayoutWurzel()) << "the fixed boxes too";
    CDatenBoxUmgebung const* umgebung = baum.wurzel.umgebung;
    ASSERT_NE(umgebung, nullptr);
    EXPECT_EQ(umgebung->Extraktor(), m_modul->Extraktor());
    struct Farbe {
        CDatenBoxUmgebung::Layoutfarbe welche;
        int index;
    };
    for (Farbe const f : {Farbe{CDatenBoxUmgebung::KurveNormal, 4}, Farbe{CDatenBoxUmgebung::Markierung, 5},
                          Farbe{CDatenBoxUmgebung::Fokus, 6}, Farbe{CDatenBoxUmgebung::GrenzeHervorgehoben, 7},
                          Farbe{CDatenBoxUmgebung::GrenzeNormal, 1}})
        EXPECT_EQ(umgebung->LayoutFarbe(f.welche), f.index) << int(f.welche);
    // No group: a group's colours are the layout's defaults; the colouring mode is the groups page's.
    EXPECT_EQ(umgebung->GruppenFarbe(3), 4);
    EXPECT_EQ(umgebung->GruppenZweitfarbe(3), 1);
    EXPECT_EQ(umgebung->TabellenFarbe(0), 0);
    EXPECT_EQ(umgebung->Faerbungsmodus(), 0);
    // The display options as the application sea holds them (test bench and type in legends),
    // read without adding entries.
    ASSERT_NE(umgebung->DarstellOptionen(), nullptr);
    EXPECT_EQ(umgebung->DarstellOptionen()->LegendenFlags(),
              CDarstellOptionen::LegendePruefstand | CDarstellOptionen::LegendeTyp);
    EXPECT_FALSE(m_sea.HasEntry(L"DarstellOptionen-Protokoll-Text"));

    EXPECT_EQ(m_modul->ZugeordneteDatenZeigen(), 0) << "nothing loaded, nothing shown";
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    // Loading and finishing are separate steps. The finishing step also refreshes the marks, and
    // with them the assigned boxes.
    m_modul->ArchivLadenAbschliessen();
    CString pfad;
    ASSERT_TRUE(umgebung->ArchivNamenNennen(m_modul->Messungen()->Messung(0), pfad));
    EXPECT_EQ(pfad, Archiv("two.mzq"));
    // The result counts the boxes shown. It is 1, not 2, because the time's box is assigned to the
    // code AZ, for which the layout has no module.
    EXPECT_EQ(m_modul->ZugeordneteDatenZeigen(), 1);
    CLayoutViewContainer* seite = m_modul->LayoutSeite()->SeiteAn(0);
    ASSERT_NE(seite, nullptr);
    auto* leer = dynamic_cast<CGTextBox*>(seite->SubModules().FindModuleByPositionCode(L"A"));
    auto* serien = dynamic_cast<CGTextBox*>(seite->SubModules().FindModuleByPositionCode(L"B"));
    // Both pointers are checked before their texts are read, as the cast gives null for a missing
    // module or one of another type.
    ASSERT_TRUE(leer != nullptr && serien != nullptr);
    std::string const text = platform::ToUtf8(serien->GetTextStr());
    EXPECT_NE(text.find("S2-1"), std::string::npos) << text;
    EXPECT_NE(text.find("S2-2"), std::string::npos) << text;
    EXPECT_EQ(baum.seriennummer->farbe, 4u) << "the box's colours from the association file";
    EXPECT_EQ(leer->GetTextStr(), CString());
    EXPECT_EQ(baum.zeitpunkt->graphZuordnungen.GetCount(), 0) << "a code that finds no module is dropped";
}

// The module's refresh re-shows assigned data: the general data always, then every category
// after a change of markings or of the marking filter, else the page's current box or the root.
// Wiping empties the module; a box without data shows nothing.
TEST_F(DatenSeiteModul, TheRefreshShowsAssignedDataAgainAndWipingEmptiesTheModule) {
    ZweiTextboxen();
    Machen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    m_modul->ArchivLadenAbschliessen();
    CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
    CGTextBox* serien = Textbox(L"B");
    CGTextBox* leer = Textbox(L"A");
    ASSERT_TRUE(serien != nullptr && leer != nullptr);
    // Reads the text box afresh on each call and wants both serial numbers, so a partly filled box
    // counts as not shown.
    auto zeigt = [&] {
        std::string const text = platform::ToUtf8(serien->GetTextStr());
        return text.find("S2-1") != std::string::npos && text.find("S2-2") != std::string::npos;
    };
    EXPECT_TRUE(zeigt()) << "the load's refresh of the markings shows them";
    int const vorher = m_modul->Darstellungen(true);
    // Each pass wipes first and checks that the text is gone, so what is seen after the refresh
    // was put there by that refresh. Over the three passes the counter rises by one only: a single
    // flag value leads to a new display of the marks.
    for (unsigned flags : {0x20u, 0x80u, 0u}) {
        m_modul->DatenWegwischen(baum.seriennummer);
        EXPECT_FALSE(zeigt()) << flags;
        m_modul->DarstellungAktualisieren(flags);
        EXPECT_TRUE(zeigt()) << flags;
    }
    EXPECT_EQ(m_modul->Darstellungen(true), vorher + 1);
    EXPECT_EQ(leer->GetTextStr(), CString());
    // The tree's assigned boxes with data: the serial numbers only (the time's module is missing).
    EXPECT_EQ(m_modul->DatenRekursivZeigen(&baum.wurzel, 0), 1);
    // A branch without assigned data and a box without data both return 0. The last check makes
    // sure that such calls leave the text already shown as it is.
    EXPECT_EQ(m_modul->DatenRekursivZeigen(&baum.berichtsTexte, 0), 0);
    EXPECT_EQ(m_modul->DatenBoxZeigen(&baum.spektren, 0), 0) << "no data";
    EXPECT_TRUE(zeigt());
}

namespace {

// The database page's query dialog: the result rows checked and cleared.
class Abfrage : public CDravikAbfrage {
public:
    // Holds a reference to the window's list, so the test can read the calls without getting at
    // the dialog, which the page creates for itself.
    explicit Abfrage(std::vector<long>& haken) : m_haken(haken) {}
    void Zeigen() override {}
    void Verbergen() override {}
    // Both calls write to one list, a checked row as its id and a clearing as -1. That way the
    // order of the calls can be compared and not just their number.
    void CheckMeasurement(long ident) override { m_haken.push_back(ident); }
    void UncheckAll() override { m_haken.push_back(-1); }
    int FillTable(CTemporaryTable&, bool) override { return 0; }
    int ReadListFile(CTemporaryTable&, CString const&, bool) override { return 0; }
    CString StandardReport(long) override { return CString(); }
    void ShowResult(CTemporaryTable&) override {}
    void RunQuery() override {}

private:
    std::vector<long>& m_haken;
};

// Registers itself as the global database window for its lifetime and puts the previous one back
// in the destructor. The previous window must be read in the initializer, before the body
// registers this object.
class AbfrageFenster : public CDatenbankFenster {
public:
    AbfrageFenster() : m_vorher(GetDatenbankFenster()) { RegisterDatenbankFenster(this); }
    ~AbfrageFenster() override { RegisterDatenbankFenster(m_vorher); }
    void VerbindungWaehlen(CDatabaseConnectionDataList&) override {}
    std::unique_ptr<CDravikAbfrage> AbfrageDialogMachen(CDravikAbfrageAuftrag) override {
        return std::make_unique<Abfrage>(haken);
    }
    // Both questions are answered with no, so no test waits for input and nothing is confirmed.
    bool NamenszusatzFragen(CString&) override { return false; }
    bool LoeschenBestaetigen(CTemporaryTable&, CString const&) override { return false; }
    std::vector<long> haken;

private:
    CDatenbankFenster* m_vorher;
};

}  // namespace

// A selection in a limit-curve box's plot clears the rows of the database page's open query
// and checks the row of a selected measurement's result id.
TEST_F(DatenSeiteModul, APlotSelectionReachesTheOpenQueryOfTheDatabasePage) {
    AbfrageFenster fenster;
    Machen();
    CDatenBoxUmgebung const* umgebung = m_modul->DatenBaum()->wurzel.umgebung;
    ASSERT_NE(umgebung, nullptr);
    // The box is not part of the module's tree. Setting its root by hand gives it the way to the
    // module's services, and the link is undone before the box is destroyed.
    CDatenBoxZKT box;
    box.Initialisieren(m_modul->Messungen(), CDatenBox::TypZKT, 8);
    box.wurzel = &m_modul->DatenBaum()->wurzel;
    // The same two steps run twice, first without a query and then with one open. The first round
    // must leave no trace and must not be made up for once the query opens.
    box.OnMessageFromGraphMod(0, nullptr, L"BeginnKurvenPlotSelektion", nullptr);
    umgebung->ErgebnisZeileWaehlen(17);
    EXPECT_TRUE(fenster.haken.empty()) << "no query open";
    ASSERT_NE(m_modul->SQLSeite(), nullptr);
    m_modul->SQLSeite()->AbfrageDialogOeffnen();
    box.OnMessageFromGraphMod(0, nullptr, L"BeginnKurvenPlotSelektion", nullptr);
    umgebung->ErgebnisZeileWaehlen(17);
    // The clearing has to come before the check. In the other order the row of result 17 would be
    // unchecked again at once.
    EXPECT_EQ(fenster.haken, (std::vector<long>{-1, 17}));
    box.wurzel = nullptr;
}

// A selection in a limit-curve box's plot ends on the list page: the sheet switches to it and the
// list is redrawn, or, with the list page active already or no sheet window, the list's rows and
// the marks are shown again; a spectrogram's section curve gives the list its focus measurement.
TEST_F(DatenSeiteModul, APlotSelectionEndsOnTheListPageAndASectionCurveSetsTheFocus) {
    pelliontest::SeitenBlatt blatt;
    // The sheet starts on a page other than the list, so the first message has something to
    // switch. Chosen pages are recorded as letters in aufrufe.
    blatt.aktiv = L'D';
    Machen();
    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    m_modul->ArchivLadenAbschliessen();
    CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
    int zeilenGezeigt = 0;
    // Counts only the calls that ask for the rows to be shown; calls with false are accepted but
    // not counted.
    m_modul->ListenSeite()->ZeilenFensterSetzen([&zeilenGezeigt](bool zeigen) {
        zeilenGezeigt += zeigen ? 1 : 0;
        return true;
    });
    pellion::PraesentationFenster* const vorher = pellion::GetPraesentationFenster();
    pellion::RegisterPraesentationFenster(&blatt);
    m_modul->DialogOffen(true);
    CDatenBoxZKT box;
    box.Initialisieren(m_modul->Messungen(), CDatenBox::TypZKT, 7);
    box.wurzel = &baum.wurzel;

    // Three cases follow. From page D the sheet switches to L and no rows are shown directly. With
    // L active the rows are shown and the marks counter rises by one. With the dialog closed the
    // rows are shown again although D is active, so the active page alone does not decide.
    box.OnMessageFromGraphMod(0, nullptr, L"EndeKurvenPlotSelektion", nullptr);
    EXPECT_EQ(blatt.aufrufe, L"L");
    EXPECT_EQ(zeilenGezeigt, 0);
    int const marken = m_modul->Darstellungen(true);
    box.OnMessageFromGraphMod(0, nullptr, L"EndeKurvenPlotSelektion", nullptr);
    EXPECT_EQ(blatt.aufrufe, L"L") << "the list page is active already";
    EXPECT_EQ(zeilenGezeigt, 1);
    EXPECT_EQ(m_modul->Darstellungen(true), marken + 1);
    blatt.aktiv = L'D';
    m_modul->DialogOffen(false);
    box.OnMessageFromGraphMod(0, nullptr, L"EndeKurvenPlotSelektion", nullptr);
    EXPECT_EQ(blatt.aufrufe, L"L") << "no page is chosen without the sheet's window";
    EXPECT_EQ(zeilenGezeigt, 2);

    CDatenReferenzBox const* refs = baum.seriennummer->datenReferenzBox;
    ASSERT_TRUE(refs != nullptr && refs->Anzahl() == 2u);
    CDatenReferenz* zweite = refs->DReferenz(1);
    CSigCurveExt kurve;
    // The curve carries the data reference of the second measurement. From it the box finds which
    // measurement is to get the focus, while a message without a curve takes the focus away.
    kurve.SetExtData(zweite);
    zeilenGezeigt = 0;
    box.OnMessageFromGraphMod(0, &kurve, L"NeueArraySchnittKurve", nullptr);
    EXPECT_EQ(m_modul->Messungen()->FokusMessung(), zweite->Messung());
    EXPECT_TRUE(zweite->Messung()->HatFokus());
    EXPECT_EQ(zeilenGezeigt, 1) << "the shown list is redrawn";
    box.OnMessageFromGraphMod(0, nullptr, L"NeueArraySchnittKurve", nullptr);
    EXPECT_FALSE(zweite->Messung()->HatFokus());
    box.wurzel = nullptr;
    pellion::RegisterPraesentationFenster(vorher);
}

// The display options the module hands to the data boxes, as the application sea holds them, and
// the options sheet opened at the page of the box's category with its answer.
TEST_F(DatenSeiteModul, DisplayOptionAccessorsAndTheOptionsSheetByCategory) {
    // Places two, five and seven of the legend line are set, which gives origin, serial number and
    // additional information. The text after the seven switches names that information and comes
    // back from KurvenLegendeText().
    m_sea.Set(L"DarstellOptionen-Kurven-Legende", L"%d %d %d %d %d %d %d %s %d %d", 0, 1, 0, 0, 1, 0, 1, L"Schicht", 0,
              0);
    m_sea.Set(L"DarstellOptionen-Protokoll-Text", L"%d %d %d %d %d %d", 1, 0, 1, 0, 0, 0);
    m_sea.Set(L"DarstellOptionen-Protokoll-Weitere", L"%d %d %d", 0, 1, 3);
    m_sea.Set(L"DarstellOptionen-Protokoll-MvdLabel", L"%d %d %d %d", 0, 1, 1, 0);
    m_sea.Set(L"DarstellOptionen-Spektrogramme", L"%d %d", 0, 1);
    Machen();
    EXPECT_EQ(m_modul->KurvenLegendeFlags(), CDarstellOptionen::LegendeUrsprung |
                                                 CDarstellOptionen::LegendeSeriennummer |
                                                 CDarstellOptionen::LegendeZusatzInfo);
    EXPECT_EQ(m_modul->KurvenLegendeText(), L"Schicht");
    EXPECT_EQ(m_modul->ProtokollTextFlags(), 0x1u | 0x4u);
    EXPECT_EQ(m_modul->ProtokollZahlenFormat(), L"%5.3f");
    EXPECT_EQ(m_modul->ProtokollLabelFlags(), 0x2u | 0x4u);
    EXPECT_FALSE(m_modul->SpektrogrammOption1());
    EXPECT_TRUE(m_modul->SpektrogrammOption2());

    // The general-data options (prefix, stacked, columns, summary, running number) packed.
    struct Fall {
        int optionen[5];
        int flags;
    };
    // Prefix adds 1. Stacked adds 2, but only together with the prefix, so 0 1 gives 0. Columns
    // are shifted by 2 bits, so 2 gives 8; the running number adds 16; the summary is shifted by 7
    // bits. The last case is 3 + 4 + 16 + 256 = 279.
    Fall const faelle[] = {
        {{0, 0, 0, 0, 0}, 0}, {{1, 0, 0, 0, 0}, 1},  {{1, 1, 0, 0, 0}, 3},      {{0, 1, 0, 0, 0}, 0},
        {{0, 0, 2, 0, 0}, 8}, {{0, 0, 0, 0, 1}, 16}, {{0, 0, 0, 3, 0}, 3 << 7}, {{1, 1, 1, 2, 1}, 3 | 4 | 16 | 256}};
    for (Fall const& fall : faelle) {
        m_sea.Set(L"DarstellOptionen-AllgDaten", L"%d %d %d %d %d", fall.optionen[0], fall.optionen[1],
                  fall.optionen[2], fall.optionen[3], fall.optionen[4]);
        // The options object holds values it has read before, so it must read the sea again after
        // each change. Otherwise each case would see the flags of the one before.
        m_modul->DatenBaum()->wurzel.umgebung->DarstellOptionen()->OptionenLookup(&m_sea, 3);
        EXPECT_EQ(m_modul->AllgDatenFlags(), fall.flags)
            << fall.optionen[0] << fall.optionen[1] << fall.optionen[2] << fall.optionen[3] << fall.optionen[4];
    }

    ASSERT_TRUE(m_modul->ArchivLaden(Archiv("two.mzq"), true));
    CGtrArPrDatenBaum& baum = *m_modul->DatenBaum();
    // Takes the last sub-box if loading produced one and otherwise the category box itself. The
    // protocol page is expected for either.
    CDatenBox* einzahl = baum.einzahlKennwerte.unterboxen.IsEmpty()
                             ? &baum.einzahlKennwerte
                             : static_cast<CDatenBox*>(baum.einzahlKennwerte.unterboxen.GetTail());
    struct Seite {
        CDatenBox* box;
        int seite;
    };
    // A null box is allowed and opens the curves page, like the root.
    Seite const seiten[] = {{&baum.wurzel, CDarstellOptionen::SeiteKurven},
                            {&baum.spektren, CDarstellOptionen::SeiteKurven},
                            {einzahl, CDarstellOptionen::SeiteProtokoll},
                            {baum.seriennummer, CDarstellOptionen::SeiteAllgDaten},
                            {baum.messBericht, CDarstellOptionen::SeiteAllgDaten},
                            {&baum.spektrogramme, CDarstellOptionen::SeiteSpektrogramme},
                            {nullptr, CDarstellOptionen::SeiteKurven}};
    // The recorder lives for one pass only, so each answer starts with an empty list of pages.
    // After the loop none is left, and the dialog then answers IDCANCEL.
    for (int antwort : {IDOK, IDCANCEL}) {
        pelliontest::BlattProtokoll blatt;
        blatt.antwort = antwort;
        std::vector<int32_t> erwartet;
        for (Seite const& s : seiten) {
            EXPECT_EQ(m_modul->OptionenDialog(s.box), antwort);
            erwartet.push_back(s.seite);
        }
        EXPECT_EQ(blatt.seiten, erwartet);
        // The sheet's change is taken into the masks.
        EXPECT_NE(m_modul->KurvenLegendeFlags() & CDarstellOptionen::LegendePruefstand, 0u);
    }
    EXPECT_EQ(m_modul->OptionenDialog(baum.seriennummer), IDCANCEL) << "without the window library";
}
