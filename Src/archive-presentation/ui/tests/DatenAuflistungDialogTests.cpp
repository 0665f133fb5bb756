// "Alle Messdaten" offscreen over a tree filled from archives written in Python: the rows the
// listing gives in normal and comparison mode, sorting by a header click, the summary, the
// double click, "Aktualisieren", closing and showing again.
#include "archive-presentation/ui/DatenAuflistungDialog.h"

#include "archive-presentation/data-page/DatenAuflistung.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"

#include "archive/GtrExtraktor.h"
#include "archive/MessungReferenz.h"

#include "FacettaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/PictureFolder.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Auflistung = CGtrArPrDatenAuflistung;

std::string AuflistungDaten(char const* datei) {
    char const* ordner = std::getenv("SONVARA_TESTDATA");
    return std::string(ordner != nullptr ? ordner : "testdata") + "/" + datei;
}

class DatenAuflistungFenster : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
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
        std::istringstream zeilen(ausgabe);
        for (std::string zeile; std::getline(zeilen, zeile);) {
            if (zeile.rfind("test ", 0) != 0)
                continue;
            std::istringstream felder(zeile.substr(5));
            int n = 0;
            uint64_t position = 0;
            felder >> n >> position;
            CMessungReferenz* m = m_sammlung.NeueMessung();
            m->HerkunftSetzen(-1, 0, position);
            messungen.push_back(m);
            ASSERT_EQ(baum.DatenInhaltEinlesen(m, CString(archiv.c_str()), nullptr), 1) << zeile;
        }
        ASSERT_EQ(messungen.size(), 2u);
    }
    void TearDown() override {
        dialog.AuflistungSchliessen();
        platform::SetMessageBoxHook(m_vorher);
    }

    // The rows the listing gives for the collected boxes.
    std::vector<SDatenAuflistungZeile> Erwartet() const {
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
        LVCOLUMN spalteInfo{};
        spalteInfo.mask = LVCF_TEXT;
        spalteInfo.pszText = text;
        spalteInfo.cchTextMax = 80;
        dialog.liste.GetColumn(spalte, &spalteInfo);
        return text;
    }
    void KopfKlicken(int spalte) {
        CRect feld;
        dialog.liste.Header().GetItemRect(spalte, &feld);
        platform::ui::SendClick(dialog.liste.Header().m_hWnd, feld.CenterPoint().x, feld.CenterPoint().y);
        platform::ui::PumpPending();
    }
    std::vector<CDatenBox*> Zeilenboxen() {
        std::vector<CDatenBox*> liste;
        for (int z = 0; z < dialog.liste.GetItemCount(); ++z)
            liste.push_back(dialog.liste.GetItemDataPtr(z));
        return liste;
    }

    platform::testing::TempFolder m_ordner;
    CGtrExtraktor m_extraktor;
    CMessungReferenzSammlung m_sammlung;
    CResourceSea m_sea;
    CGtrArPrDatenBaum baum;
    std::vector<CMessungReferenz*> messungen;
    std::vector<CDatenBox*> boxen_liste;
    Auflistung dialog{&boxen_liste};
    std::vector<std::wstring> boxen;
    platform::MessageBoxHook m_vorher;
};

TEST_F(DatenAuflistungFenster, NormalRowsColoursSortingAndSummary) {
    CDatenAuflistung::Sammeln(baum.eigeneBoxen, &baum.spektren, false, boxen_liste);
    ASSERT_GT(boxen_liste.size(), 3u);
    dialog.AuflistungZeigen();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_TRUE(dialog.gezeigt);
    EXPECT_EQ(Spaltentitel(0), CString(L"Typ"));
    EXPECT_EQ(Spaltentitel(8), CString(L"Wert"));
    std::vector<SDatenAuflistungZeile> const erwartet = Erwartet();
    ASSERT_EQ(dialog.liste.GetItemCount(), int(erwartet.size()));
    for (int z = 0; z < int(erwartet.size()); ++z) {
        EXPECT_EQ(dialog.liste.GetItemDataPtr(z), erwartet[size_t(z)].box);
        for (int s = 0; s < SDatenAuflistungZeile::Spalten; ++s)
            EXPECT_EQ(dialog.liste.GetItemText(z, s), erwartet[size_t(z)].spalten[s]) << z << "/" << s;
        COLORREF text = 1;
        COLORREF grund = 0;
        ASSERT_TRUE(dialog.liste.GetItemColors(z, 0, text, grund));
        EXPECT_EQ(text, RGB(0, 0, 0));
        EXPECT_EQ(grund, RGB(erwartet[size_t(z)].rot, erwartet[size_t(z)].gruen, erwartet[size_t(z)].blau));
    }
    CString summe;
    dialog.GetDlgItem(Auflistung::IdZusammenfassung)->GetWindowText(summe);
    EXPECT_EQ(summe, CDatenAuflistung::Zusammenfassung(boxen_liste.size()));

    // "Typ" is the sort column already: no new order. "Kanal" sorts by the channels.
    std::vector<CDatenBox*> const vorher = Zeilenboxen();
    KopfKlicken(0);
    EXPECT_EQ(Zeilenboxen(), vorher);
    KopfKlicken(3);
    EXPECT_EQ(dialog.sortierSpalte, 3);
    std::vector<CDatenBox*> const nachher = Zeilenboxen();
    ASSERT_EQ(nachher.size(), vorher.size());
    for (size_t i = 1; i < nachher.size(); ++i)
        EXPECT_LE(CDatenAuflistung::Vergleichen(nachher[i - 1], nachher[i], 3), 0) << i;
    EXPECT_NE(nachher, vorher);
    for (int z = 0; z < dialog.liste.GetItemCount(); ++z) {
        SDatenAuflistungZeile zeile;
        ASSERT_TRUE(CDatenAuflistung::ZeileBilden(nachher[size_t(z)], false, nullptr, zeile));
        EXPECT_EQ(dialog.liste.GetItemText(z, 3), zeile.spalten[3]);
    }
    // The "Anzahl" column: counts do not fall.
    KopfKlicken(7);
    for (int z = 1; z < dialog.liste.GetItemCount(); ++z)
        EXPECT_LE(std::wcstol(dialog.liste.GetItemText(z - 1, 7), nullptr, 10),
                  std::wcstol(dialog.liste.GetItemText(z, 7), nullptr, 10));
    dialog.liste.SetCurSel(1);
    EXPECT_EQ(dialog.SelektierteZeilenBox(), dialog.liste.GetItemDataPtr(1));
    std::filesystem::path const bild = platform::testing::PictureFolder("pellion") / "data-listing.png";
    ASSERT_TRUE(platform::ui::RenderToPng(dialog, CString(bild.c_str())));
    EXPECT_GT(std::filesystem::file_size(bild), 0u);
}

TEST_F(DatenAuflistungFenster, ComparisonDoubleClickRefreshAndClosing) {
    // The second measurement is older and lacks most of the newer one's boxes.
    CDatenAuflistung::Sammeln(baum.eigeneBoxen, &baum.wurzel, true, boxen_liste);
    dialog.referenzBox = baum.zeitpunkt;
    dialog.vergleich = true;
    dialog.AuflistungZeigen();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_EQ(Spaltentitel(8), CString(L"Vorhanden in"));
    EXPECT_EQ(dialog.referenzAnzahl, 2);
    std::vector<SDatenAuflistungZeile> const erwartet = Erwartet();
    ASSERT_FALSE(erwartet.empty());
    ASSERT_EQ(dialog.liste.GetItemCount(), int(erwartet.size()));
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
    dialog.liste.GetSubItemRect(0, 1, LVIR_BOUNDS, feld);
    platform::ui::SendClick(dialog.liste.m_hWnd, feld.CenterPoint().x, feld.CenterPoint().y, true);
    platform::ui::PumpPending();
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(CString(boxen[0].c_str()), dialog.liste.GetItemDataPtr(0)->InfoText());

    // "Aktualisieren": refilled only when the page collected again.
    int gesammelt = 0;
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
    EXPECT_LE(dialog.liste.GetItemCount(), 1);

    // OK closes; refreshing a closed listing does nothing; showing makes it again.
    CWnd* ok = dialog.GetDlgItem(IDOK);
    ASSERT_NE(ok, nullptr);
    CRect okFeld;
    ok->GetClientRect(&okFeld);
    platform::ui::SendClick(ok->m_hWnd, okFeld.CenterPoint().x, okFeld.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog.gezeigt);
    EXPECT_FALSE(dialog.IsWindow());
    dialog.AuflistungAuffrischen();
    EXPECT_FALSE(dialog.IsWindow());
    // Without a reference box the comparison falls back to normal rows.
    dialog.referenzBox = nullptr;
    dialog.AuflistungZeigen();
    ASSERT_TRUE(dialog.IsWindow());
    EXPECT_FALSE(dialog.vergleich);
    EXPECT_EQ(dialog.referenzAnzahl, 0);
}

}  // namespace
