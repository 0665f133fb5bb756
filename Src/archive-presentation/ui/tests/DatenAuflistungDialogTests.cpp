// "Alle Messdaten" offscreen over a tree filled from archives written in Python: the rows the
// listing gives in normal and comparison mode, sorting by a header click, the summary, the
// double click, "Aktualisieren", closing and showing again.
#include "archive-presentation/ui/DatenAuflistungDialog.h"
#include "archive-presentation/ui/GtrArPrDaten.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/data-page/DatenAuflistung.h"
#include "archive-presentation/data-page/DatenBaumAnsicht.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"

#include "FacettaTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/Menu.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Auflistung = CGtrArPrDatenAuflistung;

// With SONVARA_TESTDATA unset the result is relative, such as testdata/data_tree.py, and so
// depends on the working directory of the test run.
std::string AuflistungDaten(char const* datei) {
    char const* ordner = std::getenv("SONVARA_TESTDATA");
    return std::string(ordner != nullptr ? ordner : "testdata") + "/" + datei;
}

// Shared ground of the listing and page tests. SetUp lets one script write an archive and another
// report where its tests lie, then has the tree read both measurements from those positions. A
// test collects boxes into boxen_liste, to which the dialog holds a pointer, and only then shows
// the dialog.
class DatenAuflistungFenster : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The dialog's texts in German, as the tests name them.
        m_sprache = platform::GetResourceLanguage();
        // The language outlives the test, so the former one is kept in m_sprache and put back in
        // TearDown.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Message boxes are answered with OK at once and their texts kept in boxen; a real modal
        // box would stop the test. The lambda captures this, so the hook must be taken out before
        // the fixture goes.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            return IDOK;
        });
        std::string const ordner = platform::testing::ShellQuoted(m_ordner.Path().string());
        std::string ausgabe;
        ASSERT_EQ(platform::testing::RunCommand(
                      "/usr/bin/python3 " + platform::testing::ShellQuoted(AuflistungDaten("make_archives.py")) +
                          " --infos " + ordner,
                      ausgabe),
                  0)
            << ausgabe;
        std::string const archiv = (m_ordner.Path() / "infos.mzq").string();
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    platform::testing::ShellQuoted(AuflistungDaten("data_tree.py")) +
                                                    " " + platform::testing::ShellQuoted(archiv),
                                                ausgabe),
                  0)
            << ausgabe;
        ASSERT_TRUE(m_extraktor.Initialisieren(true));
        baum.Erzeugen(&m_sammlung, &m_extraktor, &m_sea);
        // Only the lines that begin with "test " count. A line "test 1 4096" loses its first five
        // characters and then gives n = 1 and position = 4096; n is read merely to get to the
        // position behind it.
        std::istringstream zeilen(ausgabe);
        for (std::string zeile; std::getline(zeilen, zeile);) {
            if (zeile.rfind("test ", 0) != 0)
                continue;
            std::istringstream felder(zeile.substr(5));
            int n = 0;
            uint64_t position = 0;
            felder >> n >> position;
            CMessungReferenz* m = m_sammlung.NeueMessung();
            // Must come before the reading: DatenInhaltEinlesen gets just the measurement and the
            // archive path, so the position set here is what tells the two tests of the archive
            // apart.
            m->HerkunftSetzen(-1, 0, position);
            messungen.push_back(m);
            ASSERT_EQ(baum.DatenInhaltEinlesen(m, CString(archiv.c_str()), nullptr), 1) << zeile;
        }
        // Also catches script output without a single "test " line, with which the loop above
        // would end without a failure.
        ASSERT_EQ(messungen.size(), 2u);
    }
    // GoogleTest calls this even after a fatal failure in SetUp. The first ASSERT there stands
    // behind the saving of language and hook, so both can be restored here in that case too.
    void TearDown() override {
        dialog.AuflistungSchliessen();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(m_sprache);
    }
    LANGID m_sprache = 0;

    // The rows the listing gives for the collected boxes.
    std::vector<SDatenAuflistungZeile> Erwartet() const {
        // Uses the dialog's vergleich and referenzBox as they are at the time of the call.
        // AuflistungZeigen can change vergleich, so call this after showing. A box for which
        // ZeileBilden returns false gets no row, which is why the result can be shorter than
        // boxen_liste.
        std::vector<SDatenAuflistungZeile> zeilen;
        for (CDatenBox* box : boxen_liste) {
            SDatenAuflistungZeile z;
            if (CDatenAuflistung::ZeileBilden(box, dialog.vergleich, dialog.referenzBox, z))
                zeilen.push_back(z);
        }
        return zeilen;
    }
    CString Spaltentitel(int spalte) {
        wchar_t text[80] = {};
        // The control copies the title into the buffer given here, at most cchTextMax characters
        // with the closing null. The buffer starts zeroed, so a column that does not exist reads
        // as an empty title.
        LVCOLUMN spalteInfo{};
        spalteInfo.mask = LVCF_TEXT;
        spalteInfo.pszText = text;
        spalteInfo.cchTextMax = 80;
        dialog.liste.GetColumn(spalte, &spalteInfo);
        return text;
    }
    void KopfKlicken(int spalte) {
        CRect feld;
        // The rectangle is in the header's own client coordinates, so the click has to go to the
        // header window and not to the list. The pumping afterwards lets messages still waiting
        // take effect before the test looks at the rows.
        dialog.liste.Header().GetItemRect(spalte, &feld);
        platform::ui::SendClick(dialog.liste.Header().m_hWnd, feld.CenterPoint().x, feld.CenterPoint().y);
        platform::ui::PumpPending();
    }
    std::vector<CDatenBox*> Zeilenboxen() {
        // Read from the item data row by row, this is the order on screen, which a sort changes;
        // the tests compare it before and after a click.
        std::vector<CDatenBox*> liste;
        for (int z = 0; z < dialog.liste.GetItemCount(); ++z)
            liste.push_back(dialog.liste.GetItemDataPtr(z));
        return liste;
    }

    platform::testing::TempFolder m_ordner;
    CGtrExtraktor m_extraktor;
    CMessungReferenzSammlung m_sammlung;
    CResourceSea m_sea;
    // Erzeugen hands the tree the addresses of the three members above. Members are destroyed in
    // reverse order, so the tree goes before what it points to; keep it declared after them.
    CGtrArPrDatenBaum baum;
    std::vector<CMessungReferenz*> messungen;
    // Bare pointers into the tree: shrinking or clearing this list destroys no box.
    std::vector<CDatenBox*> boxen_liste;
    Auflistung dialog{&boxen_liste};
    // Texts of the message boxes met, in order, filled by the hook; the data boxes are in
    // boxen_liste.
    std::vector<std::wstring> boxen;
    platform::MessageBoxHook m_vorher;
};

TEST_F(DatenAuflistungFenster, NormalRowsColoursSortingAndSummary) {
    CDatenAuflistung::Sammeln(baum.eigeneBoxen, &baum.spektren, false, boxen_liste);
    // With one or two boxes the sort checks further down could hold by chance.
    ASSERT_GT(boxen_liste.size(), 3u);
    dialog.AuflistungZeigen();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_TRUE(dialog.gezeigt);
    EXPECT_EQ(Spaltentitel(0), CString(L"Typ"));
    EXPECT_EQ(Spaltentitel(8), CString(L"Wert"));
    std::vector<SDatenAuflistungZeile> const erwartet = Erwartet();
    ASSERT_EQ(dialog.liste.GetItemCount(), int(erwartet.size()));
    // Row z must belong to the z-th box of boxen_liste that gives a row, so this checks the order
    // of the first fill as well as the texts.
    for (int z = 0; z < int(erwartet.size()); ++z) {
        EXPECT_EQ(dialog.liste.GetItemDataPtr(z), erwartet[size_t(z)].box);
        for (int s = 0; s < SDatenAuflistungZeile::Spalten; ++s)
            EXPECT_EQ(dialog.liste.GetItemText(z, s), erwartet[size_t(z)].spalten[s]) << z << "/" << s;
        // Black is 0, so the start value 1 makes the check fail if GetItemColors leaves the text
        // colour untouched.
        COLORREF text = 1;
        COLORREF grund = 0;
        ASSERT_TRUE(dialog.liste.GetItemColors(z, 0, text, grund));
        EXPECT_EQ(text, RGB(0, 0, 0));
        EXPECT_EQ(grund, RGB(erwartet[size_t(z)].rot, erwartet[size_t(z)].gruen, erwartet[size_t(z)].blau));
    }
    CString summe;
    dialog.GetDlgItem(Auflistung::IdZusammenfassung)->GetWindowText(summe);
    // The summary is made from the number of collected boxes, not from the number of rows, which
    // may be smaller.
    EXPECT_EQ(summe, CDatenAuflistung::Zusammenfassung(boxen_liste.size()));

    // "Typ" is the sort column already: no new order. "Kanal" sorts by the channels.
    std::vector<CDatenBox*> const vorher = Zeilenboxen();
    KopfKlicken(0);
    EXPECT_EQ(Zeilenboxen(), vorher);
    KopfKlicken(3);
    EXPECT_EQ(dialog.sortierSpalte, 3);
    std::vector<CDatenBox*> const nachher = Zeilenboxen();
    ASSERT_EQ(nachher.size(), vorher.size());
    // Comparing neighbours is enough to prove the order. Boxes that tie in column 3 give 0 and may
    // stand either way round. The check after the loop makes sure that the click moved something
    // at all.
    for (size_t i = 1; i < nachher.size(); ++i)
        EXPECT_LE(CDatenAuflistung::Vergleichen(nachher[i - 1], nachher[i], 3), 0) << i;
    EXPECT_NE(nachher, vorher);
    // Texts and item data must move together: each row is built again from the box it now carries
    // and has to show that box's text.
    for (int z = 0; z < dialog.liste.GetItemCount(); ++z) {
        SDatenAuflistungZeile zeile;
        ASSERT_TRUE(CDatenAuflistung::ZeileBilden(nachher[size_t(z)], false, nullptr, zeile));
        EXPECT_EQ(dialog.liste.GetItemText(z, 3), zeile.spalten[3]);
    }
    // The "Anzahl" column: counts do not fall.
    KopfKlicken(7);
    // Compared as numbers, since as text "12" would come before "9". wcstol gives 0 for a cell
    // without digits, so such rows belong at the top.
    for (int z = 1; z < dialog.liste.GetItemCount(); ++z)
        EXPECT_LE(std::wcstol(dialog.liste.GetItemText(z - 1, 7), nullptr, 10),
                  std::wcstol(dialog.liste.GetItemText(z, 7), nullptr, 10));
    // Row 1 after two sorts: the box has to come from the row's item data, as the row number no
    // longer says where the box stands in boxen_liste.
    dialog.liste.SetCurSel(1);
    EXPECT_EQ(dialog.SelektierteZeilenBox(), dialog.liste.GetItemDataPtr(1));
    std::filesystem::path const bild = platform::testing::PictureFolder("pellion") / "data-listing.png";
    ASSERT_TRUE(platform::ui::RenderToPng(dialog, CString(bild.c_str())));
    EXPECT_GT(std::filesystem::file_size(bild), 0u);
}

TEST_F(DatenAuflistungFenster, ComparisonDoubleClickRefreshAndClosing) {
    // The second measurement is older and lacks most of the newer one's boxes.
    CDatenAuflistung::Sammeln(baum.eigeneBoxen, &baum.wurzel, true, boxen_liste);
    // Both are set before showing, because the title of column 8 and the rows depend on them.
    dialog.referenzBox = baum.zeitpunkt;
    dialog.vergleich = true;
    dialog.AuflistungZeigen();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_EQ(Spaltentitel(8), CString(L"Vorhanden in"));
    EXPECT_EQ(dialog.referenzAnzahl, 2);
    std::vector<SDatenAuflistungZeile> const erwartet = Erwartet();
    ASSERT_FALSE(erwartet.empty());
    ASSERT_EQ(dialog.liste.GetItemCount(), int(erwartet.size()));
    // Boxes that both measurements have, such as the time, get no row in the comparison, so there
    // are fewer rows than collected boxes.
    EXPECT_LT(erwartet.size(), boxen_liste.size());
    for (int z = 0; z < int(erwartet.size()); ++z) {
        EXPECT_EQ(dialog.liste.GetItemText(z, 8), erwartet[size_t(z)].spalten[8]);
        EXPECT_NE(dialog.liste.GetItemDataPtr(z), baum.zeitpunkt) << "every measurement has the time";
    }
    CString summe;
    dialog.GetDlgItem(Auflistung::IdZusammenfassung)->GetWindowText(summe);
    EXPECT_EQ(summe, CDatenAuflistung::Zusammenfassung(boxen_liste.size()));

    // A double click shows the box's information text.
    CRect feld;
    // The click goes into the second column, so the double click has to work beside the first
    // column too.
    dialog.liste.GetSubItemRect(0, 1, LVIR_BOUNDS, feld);
    platform::ui::SendClick(dialog.liste.m_hWnd, feld.CenterPoint().x, feld.CenterPoint().y, true);
    platform::ui::PumpPending();
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(CString(boxen[0].c_str()), dialog.liste.GetItemDataPtr(0)->InfoText());

    // "Aktualisieren": refilled only when the page collected again.
    int gesammelt = 0;
    // The first click makes gesammelt 1 and returns false: the list is already cut to one box, yet
    // the old rows must stay. The second makes it 2 and returns true, and the dialog fills itself
    // from the shortened list.
    dialog.seiteSammeln = [&] {
        ++gesammelt;
        boxen_liste.resize(1);
        return gesammelt > 1;
    };
    CWnd* knopf = dialog.GetDlgItem(Auflistung::IdAktualisieren);
    ASSERT_NE(knopf, nullptr);
    CRect knopfFeld;
    knopf->GetClientRect(&knopfFeld);
    platform::ui::SendClick(knopf->m_hWnd, knopfFeld.CenterPoint().x, knopfFeld.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(gesammelt, 1);
    EXPECT_EQ(dialog.liste.GetItemCount(), int(erwartet.size()));
    platform::ui::SendClick(knopf->m_hWnd, knopfFeld.CenterPoint().x, knopfFeld.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(gesammelt, 2);
    EXPECT_EQ(dialog.liste.GetItemCount(), int(Erwartet().size()));
    // One box is left, and it gives one row or none, depending on ZeileBilden.
    EXPECT_LE(dialog.liste.GetItemCount(), 1);

    // OK closes; refreshing a closed listing does nothing; showing makes it again.
    CWnd* ok = dialog.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    CRect okFeld;
    ok->GetClientRect(&okFeld);
    platform::ui::SendClick(ok->m_hWnd, okFeld.CenterPoint().x, okFeld.CenterPoint().y);
    platform::ui::PumpPending();
    // The flag and the window must go together; the refresh below is then tried without a window.
    EXPECT_FALSE(dialog.gezeigt);
    EXPECT_FALSE(dialog.IsWindow());
    dialog.AuflistungAuffrischen();
    EXPECT_FALSE(dialog.IsWindow());
    // Without a reference box the comparison falls back to normal rows.
    dialog.referenzBox = nullptr;
    // vergleich is still true from the start of the test, so the false expected below can only
    // come from this call.
    dialog.AuflistungZeigen();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_FALSE(dialog.vergleich);
    EXPECT_EQ(dialog.referenzAnzahl, 0);
}

}  // namespace

// The data page in a sheet over the same tree: its items, selection, buttons, options and the
// context menu, driven through the controls.
class DatenSeiteFenster : public DatenAuflistungFenster {
protected:
    void SetUp() override {
        DatenAuflistungFenster::SetUp();
        // An ASSERT that fails in the base SetUp leaves just that function; without this check the
        // page would be built over a tree that was not filled.
        if (HasFatalFailure())
            return;
        // The page reaches the outside through these callbacks. They are set before the sheet
        // creates the page, and each one only records its arguments, so a test can compare what
        // was asked for and in which order.
        seite.anzeigen = [this](CDatenBox* box, int flags) { gezeigt.emplace_back(box, flags); };
        seite.wegwischen = [this](CDatenBox* box) { gewischt.push_back(box); };
        seite.darstellungAktualisieren = [this](int flags) { aktualisiert.push_back(flags); };
        seite.datenInfo = [this](CDatenBox* box) { info.push_back(box); };
        blatt.AddPage(&seite);
        // The call returns while the sheet is still open, which lets the tests work its controls;
        // TearDown has to destroy the window.
        ASSERT_EQ(blatt.DisplayDialog(nullptr), 1);
        platform::ui::PumpPending();
        ASSERT_TRUE(seite.aktiv);
    }
    // The assignment dialog goes first, then the sheet, and the base part last, so that the
    // message box hook stays in place while the windows close.
    void TearDown() override {
        seite.ZuordnenDialog()->FensterSchliessen();
        // SetUp may have ended before the sheet had a window.
        if (blatt.GetSafeHwnd() != nullptr)
            blatt.DestroyWindow();
        DatenAuflistungFenster::TearDown();
    }
    // Taken from the box at each use instead of being kept, since BaumFuellen fills the tree again
    // and an older handle may no longer fit.
    HTREEITEM Item(CDatenBox* box) { return static_cast<HTREEITEM>(box->baumEintrag); }
    void Klicken(int id) {
        CWnd* knopf = seite.GetDlgItem(id);
        // An ASSERT in a helper ends the helper only; the calling test is marked as failed but
        // goes on with its next line.
        ASSERT_NE(knopf, nullptr) << id;
        CRect r;
        knopf->GetClientRect(&r);
        platform::ui::SendClick(knopf->m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        platform::ui::PumpPending();
    }
    void ItemKlicken(CDatenBox* box, bool rechts = false, bool doppelt = false) {
        CRect r;
        // Scrolls and opens parents as needed, because GetItemRect fails for an item that is not
        // visible. The TRUE there asks for the rectangle of the text alone, so the click hits the
        // label and not the indentation or the expand button. doppelt has no effect together with
        // rechts.
        seite.Baum().EnsureVisible(Item(box));
        ASSERT_TRUE(seite.Baum().GetItemRect(Item(box), &r, TRUE)) << box->name.GetString();
        if (rechts)
            platform::ui::SendRightClick(seite.Baum().m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        else
            platform::ui::SendClick(seite.Baum().m_hWnd, r.CenterPoint().x, r.CenterPoint().y, doppelt);
        platform::ui::PumpPending();
    }
    // The box the graphic assignment dialog is open for; null while it is closed.
    CDatenBox* Gewaehlt() {
        CGraphikZuordnenDialog* dialog = seite.ZuordnenDialog();
        return dialog->Offen() ? dialog->Zuordnung().Box() : nullptr;
    }
    CString Text(int id) {
        CString text;
        seite.GetDlgItem(id)->GetWindowText(text);
        return text;
    }

    // Declared before the sheet, which is given its address in AddPage; the sheet is therefore
    // destroyed first.
    CGtrArPrDaten seite{baum};
    CPropertySheet3d blatt{L"Archiv-Pr\u00e4sentation"};
    // What the callbacks recorded, in the order of the calls: boxes to show with their flags,
    // boxes wiped, flags of each display update, boxes whose information was asked for.
    std::vector<std::pair<CDatenBox*, int>> gezeigt;
    std::vector<CDatenBox*> gewischt;
    std::vector<int> aktualisiert;
    std::vector<CDatenBox*> info;
};

TEST_F(DatenSeiteFenster, TreeItemsFollowTheViewRulesAndSelectionNamesTheButtons) {
    std::vector<SDatenBaumEintrag> const erwartet = CDatenBaumAnsicht::Eintraege(baum, false);
    ASSERT_GT(erwartet.size(), 10u);
    std::vector<HTREEITEM> eltern;
    // The entries come parents first, each with its depth, and the loop checks the link both ways:
    // from the box to its item and from the item data back to the box.
    for (SDatenBaumEintrag const& e : erwartet) {
        HTREEITEM const item = Item(e.box);
        ASSERT_NE(item, nullptr) << e.text.GetString();
        EXPECT_EQ(seite.Baum().GetItemText(item), e.text);
        EXPECT_EQ(reinterpret_cast<CDatenBox*>(seite.Baum().GetItemData(item)), e.box);
        int bild = -1;
        int selektiert = -1;
        ASSERT_TRUE(seite.Baum().GetItemImage(item, bild, selektiert));
        EXPECT_EQ(bild, e.bild) << e.text.GetString();
        EXPECT_EQ(selektiert, e.bildSelektiert) << e.text.GetString();
        // eltern holds the items on the path to the current entry. At depth 0 it is emptied and
        // the parent must be null; going from depth 2 back to depth 1 cuts it to one item, the
        // root, which is then the expected parent.
        eltern.resize(size_t(e.tiefe));
        EXPECT_EQ(seite.Baum().GetParentItem(item), eltern.empty() ? nullptr : eltern.back()) << e.text.GetString();
        eltern.push_back(item);
    }
    EXPECT_EQ(seite.Baum().GetItemText(Item(&baum.wurzel)), baum.wurzel.name);

    ItemKlicken(&baum.spektren);
    EXPECT_EQ(seite.SelektierteBox(), &baum.spektren);
    EXPECT_EQ(seite.aktuelleBox, &baum.spektren);
    CString const name = baum.spektren.name;
    EXPECT_EQ(Text(CGtrArPrDaten::IdDarstellenIn), L"'" + name + L"' darstellen in...");
    EXPECT_EQ(Text(CGtrArPrDaten::IdAnzeigen), L"'" + name + L"' anzeigen");
    EXPECT_EQ(Text(CGtrArPrDaten::IdWegwischen), L"'" + name + L"' wegwischen");
    // The recursive option is still on here; the click on it further down takes seite.rekursiv to
    // 0.
    EXPECT_TRUE(seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen)->IsWindowEnabled()) << "recursive, with sub-boxes";
    // The root does not become the current box.
    ItemKlicken(&baum.wurzel);
    EXPECT_EQ(seite.aktuelleBox, &baum.spektren);
    EXPECT_EQ(Text(CGtrArPrDaten::IdAnzeigen), L"'" + name + L"' anzeigen");
    // Not recursive: a box without assignments cannot be shown.
    Klicken(CGtrArPrDaten::IdRekursiv);
    EXPECT_EQ(seite.rekursiv, 0);
    ItemKlicken(baum.zeitpunkt);
    EXPECT_FALSE(seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen)->IsWindowEnabled());
    // Filled again, the current box stays selected.
    seite.BaumFuellen();
    // The refill must select by box, as the selection made by the click belonged to the tree
    // before it was filled again.
    EXPECT_EQ(seite.SelektierteBox(), baum.zeitpunkt);
    std::filesystem::path const bild = platform::testing::PictureFolder("pellion") / "data-page.png";
    ASSERT_TRUE(platform::ui::RenderToPng(blatt, CString(bild.c_str())));
    EXPECT_GT(std::filesystem::file_size(bild), 0u);
}

// Each click builds on the state the one before it left, so the steps cannot be reordered without
// changing the numbers expected.
TEST_F(DatenSeiteFenster, OptionsAndMarkingFilterMakeTheDisplayFlags) {
    EXPECT_EQ(seite.DarstellungsFlags(), 0);
    EXPECT_FALSE(seite.GetDlgItem(CGtrArPrDaten::IdNurLetzteGrenze)->IsWindowEnabled()) << "limits hidden";
    Klicken(CGtrArPrDaten::IdGrenzen);
    EXPECT_EQ(seite.DarstellungsFlags(), 0x4);
    EXPECT_TRUE(seite.GetDlgItem(CGtrArPrDaten::IdNurLetzteGrenze)->IsWindowEnabled());
    Klicken(CGtrArPrDaten::IdNurLetzteGrenze);
    EXPECT_EQ(seite.DarstellungsFlags(), 0x104);
    Klicken(CGtrArPrDaten::IdNurMarkierte);
    EXPECT_EQ(seite.markierungsFilter, 1);
    Klicken(CGtrArPrDaten::IdNurUnmarkierte);
    // The two marking filters exclude each other: 0x104 with filter 1 would be 0x105, and the
    // second click replaces the 1 by 2, giving 0x106 and not 0x107.
    EXPECT_EQ(seite.DarstellungsFlags(), 0x106);
    Klicken(CGtrArPrDaten::IdGrenzen);
    EXPECT_EQ(seite.DarstellungsFlags(), 2) << "the last limit only counts with limits shown";
    EXPECT_FALSE(seite.GetDlgItem(CGtrArPrDaten::IdNurLetzteGrenze)->IsWindowEnabled());
    // One update per click, made of the display flags and a bit for the kind of change. The limit
    // options add 0x20, as in 0x104 + 0x20 = 0x124, and the marking filters add 0x80, as in 0x105
    // + 0x80 = 0x185. The last entry is 2 + 0x20 = 0x22, without the 0x100 of the last limit.
    EXPECT_EQ(aktualisiert, (std::vector<int>{0x24, 0x124, 0x185, 0x186, 0x22}));
}

TEST_F(DatenSeiteFenster, WipingShowingAndChoosingGoThroughTheButtons) {
    ItemKlicken(&baum.spektren);
    Klicken(CGtrArPrDaten::IdWegwischen);
    std::vector<CDatenBox*> erwartet;
    // A std::function, because a lambda cannot call itself by name. It lists a box, then the whole
    // subtree of each sub-box before the next one. GetNext returns the current element and moves
    // pos on, so the loop needs no step of its own.
    std::function<void(CDatenBox*)> alle = [&](CDatenBox* b) {
        erwartet.push_back(b);
        for (POSITION pos = b->unterboxen.GetHeadPosition(); pos != nullptr;)
            alle(static_cast<CDatenBox*>(b->unterboxen.GetNext(pos)));
    };
    alle(&baum.spektren);
    ASSERT_GT(erwartet.size(), 2u);
    EXPECT_EQ(gewischt, erwartet) << "the box, then every sub-box";

    // No box has assignments: recursive showing shows nothing, a single box asks for modules.
    Klicken(CGtrArPrDaten::IdAnzeigen);
    EXPECT_TRUE(gezeigt.empty());
    EXPECT_EQ(Gewaehlt(), nullptr) << "recursive showing asks nothing";
    Klicken(CGtrArPrDaten::IdRekursiv);
    ItemKlicken(baum.zeitpunkt, false, true);
    EXPECT_TRUE(gezeigt.empty());
    EXPECT_EQ(Gewaehlt(), baum.zeitpunkt) << "double click shows: no modules yet";
    // Not recursive, a box without data of its own says so.
    ASSERT_FALSE(baum.spektren.HatDaten(false));
    ItemKlicken(&baum.spektren);
    EXPECT_EQ(Gewaehlt(), &baum.spektren) << "the open assignment dialog follows the selection";
    // Closed here so that the dialog found open at the end must have been opened by the button
    // clicked there.
    seite.ZuordnenDialog()->FensterSchliessen();
    ASSERT_EQ(Gewaehlt(), nullptr);
    // The rule greys the button here; a command arriving anyway (menu, OK) meets the message.
    seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen)->EnableWindow(TRUE);
    Klicken(CGtrArPrDaten::IdAnzeigen);
    ASSERT_EQ(boxen.size(), 1u);
    // The message names the box by its full path, not by the short name the buttons use.
    EXPECT_EQ(boxen[0], std::wstring(baum.spektren.PfadName().GetString()) + L": keine Daten vorhanden.");
    EXPECT_TRUE(gezeigt.empty());
    Klicken(CGtrArPrDaten::IdDarstellenIn);
    EXPECT_EQ(Gewaehlt(), &baum.spektren);
}

TEST_F(DatenSeiteFenster, ContextMenuGreysShowingWithoutAssignmentsAndAddsTheBoxEntries) {
    // The time's information box adds nothing: the menu's own four entries.
    platform::ui::WhenPopupMenuOpens([] {
        EXPECT_FALSE(platform::ui::ChooseFromOpenPopupMenu(CGtrArPrDaten::MenueAnzeigen)) << "no assignments";
        EXPECT_FALSE(platform::ui::ChooseFromOpenPopupMenu(CGtrArPrDaten::MenueWegwischen));
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CGtrArPrDaten::MenueDarstellenIn));
    });
    ItemKlicken(baum.zeitpunkt, true);
    platform::ui::PumpPending();
    EXPECT_EQ(seite.SelektierteBox(), baum.zeitpunkt) << "the right click selects";
    EXPECT_EQ(Gewaehlt(), baum.zeitpunkt);
    ASSERT_NE(seite.KontextMenue().GetSafeHmenu(), nullptr);
    // GetMenuItemCount counts separators as well, hence more than the four entries.
    EXPECT_EQ(seite.KontextMenue().GetSubMenu(0)->GetMenuItemCount(), 5);

    // A group box adds its entries, then a separator and "Daten-Info" again (kept as a picture).
    std::filesystem::path const bild = platform::testing::PictureFolder("pellion") / "data-page-menu.png";
    bool gerendert = false;
    // The picture has to be taken before an entry is chosen, as choosing closes the menu. The
    // captured locals live long enough, since the menu opens and closes within the click below.
    platform::ui::WhenPopupMenuOpens([&bild, &gerendert] {
        gerendert = platform::ui::RenderOpenPopupMenuToPng(bild.wstring().c_str());
        EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(CGtrArPrDaten::MenueDatenInfo));
    });
    ItemKlicken(&baum.spektren, true);
    platform::ui::PumpPending();
    EXPECT_EQ(info, std::vector<CDatenBox*>{&baum.spektren});
    EXPECT_TRUE(gerendert);
    EXPECT_GT(std::filesystem::file_size(bild), 0u);
    CMenu* popup = seite.KontextMenue().GetSubMenu(0);
    int const n = popup->GetMenuItemCount();
    ASSERT_GT(n, 6);
    // Counted from the end, because the number of entries a box adds in the middle depends on the
    // box.
    EXPECT_EQ(popup->GetMenuItemID(n - 1), UINT(CGtrArPrDaten::MenueDatenInfo));
    CString letzter;
    popup->GetMenuString(UINT(n - 1), letzter, MF_BYPOSITION);
    EXPECT_EQ(letzter, CString(L"Daten-Info"));
    // GetMenuState returns several flags in one value, so the separator bit is masked out before
    // comparing.
    EXPECT_EQ(popup->GetMenuState(UINT(n - 2), MF_BYPOSITION) & MF_SEPARATOR, UINT(MF_SEPARATOR));
    bool export_ = false;
    for (int i = 0; i < n; ++i)
        export_ = export_ || popup->GetMenuItemID(i) == UINT(CDatenBox::MenueExport);
    EXPECT_TRUE(export_);
}

TEST_F(DatenSeiteFenster, TheTreeShowsBitmap131AndTheCurrentBoxCarriesTheUnseenStateMark) {
    EXPECT_EQ(seite.Bilder().GetImageCount(), 25);
    EXPECT_EQ(seite.ZustandsBilder().GetImageCount(), 2);
    EXPECT_EQ(seite.Baum().GetImageList(TVSIL_NORMAL), &seite.Bilder());
    EXPECT_EQ(seite.Baum().GetImageList(TVSIL_STATE), nullptr) << "the state pictures stay with the page";
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(CGtrArPrDaten::kBilderId));
    BITMAP info{};
    bitmap.GetBitmap(&info);
    // The pictures lie side by side in one strip: 25 squares of 15 pixels make 375 by 15.
    EXPECT_EQ(info.bmWidth, 25 * 15);
    EXPECT_EQ(info.bmHeight, 15);

    ItemKlicken(&baum.spektren);
    // The macro moves the index into the state image bits of the item state, which
    // TVIS_STATEIMAGEMASK selects. The tree has no state image list, so the mark can be read from
    // the item but is not drawn.
    UINT const mark = INDEXTOSTATEIMAGEMASK(1);
    EXPECT_EQ(seite.Baum().GetItemState(Item(&baum.spektren), TVIS_STATEIMAGEMASK), mark);
    ItemKlicken(baum.zeitpunkt);
    EXPECT_EQ(seite.Baum().GetItemState(Item(baum.zeitpunkt), TVIS_STATEIMAGEMASK), mark);
    // The mark moves with the current box: the item that had it before must lose it.
    EXPECT_EQ(seite.Baum().GetItemState(Item(&baum.spektren), TVIS_STATEIMAGEMASK), 0u);
    ItemKlicken(&baum.wurzel);
    EXPECT_EQ(seite.Baum().GetItemState(Item(baum.zeitpunkt), TVIS_STATEIMAGEMASK), mark) << "the root keeps it";
    seite.BaumFuellen();
    EXPECT_EQ(seite.Baum().GetItemState(Item(baum.zeitpunkt), TVIS_STATEIMAGEMASK), mark) << "and a refill";
}

TEST_F(DatenSeiteFenster, ToolTipsNameTheBoxAndOkShowsIt) {
    CString tip;
    seite.Tips().GetText(tip, seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen));
    // No box has been clicked yet. The tips name a box from the start, while the captions take
    // over a name only after a selection.
    EXPECT_EQ(tip, L"'Inhalt' anzeigen");
    seite.Tips().GetText(tip, seite.GetDlgItem(CGtrArPrDaten::IdDarstellenIn));
    EXPECT_EQ(tip, L"'Inhalt' darstellen in...");
    EXPECT_EQ(Text(CGtrArPrDaten::IdAnzeigen), L"Anzeigen") << "the captions keep the template's text";
    ItemKlicken(baum.seriennummer);
    CString const name = baum.seriennummer->name;
    seite.Tips().GetText(tip, seite.GetDlgItem(CGtrArPrDaten::IdWegwischen));
    EXPECT_EQ(tip, L"'" + name + L"' wegwischen");
    seite.Tips().GetText(tip, seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen));
    EXPECT_EQ(tip, L"'" + name + L"' anzeigen");
    // OK shows the selected box: without assignments the graphic modules are asked for.
    seite.OnOK();
    EXPECT_EQ(Gewaehlt(), baum.seriennummer);
}

TEST_F(DatenSeiteFenster, TechnicalInformationShowsOnlyWhenTheMessagesSeaSaysSo) {
    CResourceSea* meldungen = CSeaBase::MessagesSea();
    ASSERT_NE(meldungen, nullptr);
    auto anzahl = [this] {
        size_t n = 0;
        // Walks the siblings in a loop and goes down into the children by recursion. A null item
        // ends the loop at once, so leaves and an empty tree need no case of their own.
        std::function<void(HTREEITEM)> zaehlen = [&](HTREEITEM item) {
            for (; item != nullptr; item = seite.Baum().GetNextSiblingItem(item)) {
                ++n;
                zaehlen(seite.Baum().GetChildItem(item));
            }
        };
        zaehlen(seite.Baum().GetRootItem());
        return n;
    };
    size_t const ohne = CDatenBaumAnsicht::Eintraege(baum, false).size();
    size_t const mit = CDatenBaumAnsicht::Eintraege(baum, true).size();
    ASSERT_GT(mit, ohne) << "the fixture holds technical information";
    // This sea is shared beyond the fixture, so the entry is deleted at the end of the test. The
    // checks from here on are EXPECTs, so a failing one does not skip that. A new value shows in
    // the tree through the BaumFuellen that follows.
    meldungen->LookupSetInt(L"ZeigeAlleInfosImBaum", 1);
    seite.BaumFuellen();
    EXPECT_TRUE(seite.alleInfos);
    EXPECT_EQ(anzahl(), mit);
    meldungen->LookupSetInt(L"ZeigeAlleInfosImBaum", 0);
    seite.BaumFuellen();
    EXPECT_FALSE(seite.alleInfos);
    EXPECT_EQ(anzahl(), ohne);
    meldungen->Delete(L"ZeigeAlleInfosImBaum");
}
