// The list page offscreen: rows and colours from the engine's list, header sort marks, keys and
// the context menu with its extended form, and a picture with verdict and group colours.

#include "archive-presentation/ui/measurement-list/GtrArPrListeSeite.h"
#include "archive-presentation/ui/measurement-list/ListenSpaltenauswahlDlg.h"

#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"
#include "module-framework/CommandDispatcher.h"

#include "FacettaTestSupport.h"
#include "KnopfUmschalten.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <cstdlib>
#include <functional>

namespace {

class ListenSeite : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            return platform::DefaultMessageBoxAnswer(typ);
        });
        char const* daten = std::getenv("SONVARA_TESTDATA");
        std::string ausgabe;
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    platform::testing::ShellQuoted(
                                                        std::string(daten ? daten : "testdata") + "/make_archives.py") +
                                                    " " + platform::testing::ShellQuoted(m_ordner.Path().string()),
                                                ausgabe),
                  0)
            << ausgabe;
        m_modul.ConnectCommandDispatcher(&m_dispatcher);
        m_modul.AttachApplicationSea(&m_sea, m_ordner.WidePath());
        m_modul.Create(L"ArchivPresent", nullptr);
        for (char const* name : {"forty.mzq", "odd-texts.mzq"})
            ASSERT_TRUE(
                m_modul.ArchivSeite()->ArchivEinlesen(CString((m_ordner.Path() / name).c_str()), true, nullptr));
        CGtrArPrListe::LetzterKopfKlick() = -1;
        m_modul.ListenSeite()->WelcheSpalten(31 | (1u << 6) | (1u << 9) | (1u << 10));
        blatt.AddPage(&seite);
        blatt.DisplayDialog(nullptr);
        ASSERT_NE(seite.GetSafeHwnd(), nullptr);
    }
    void TearDown() override {
        if (blatt.GetSafeHwnd() != nullptr)
            blatt.DestroyWindow();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    int Spalte(int information) { return m_modul.ListenSeite()->SpalteDerInformation(information); }

    seatest::ScopedSeas m_seas;
    seatest::TempFolder m_ordner;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    CGtrArchivPresent m_modul;
    CPropertySheet3d blatt{L"Liste"};
    CGtrArPrListeSeite seite{m_modul};
    std::vector<std::wstring> boxen;
    platform::MessageBoxHook m_vorher;
};

TEST_F(ListenSeite, RowsColoursSortMarksAndPicture) {
    EXPECT_EQ(seite.liste.GetItemCount(), 42);
    EXPECT_EQ(facettatest::ControlText(seite, CGtrArPrListeSeite::IdAnzahl), L"42 Messungen geladen:");
    EXPECT_EQ(seite.liste.GetColumnCount(), 8);
    int const serie = Spalte(1);
    seite.KopfGeklickt(serie);
    EXPECT_EQ(seite.SortMarke(serie), 5);
    CString const erste = seite.liste.GetItemText(0, serie);
    seite.KopfGeklickt(serie);
    EXPECT_EQ(seite.SortMarke(serie), 6);
    EXPECT_EQ(seite.liste.GetItemText(41, serie), erste);
    seite.KopfGeklickt(serie);
    EXPECT_EQ(seite.SortMarke(serie), 5);
    EXPECT_EQ(seite.liste.GetItemText(0, serie), erste);
    // Groups with colours, a focus and marks for the picture.
    CGtrArPrGruppen& gruppen = *m_modul.GruppenSeite();
    CMessungGruppe* gelb = gruppen.GruppeDefinieren(L"Gelb", 5, 1, true);
    CMessungGruppe* blau = gruppen.GruppeDefinieren(L"Blau", 10, 1, true);
    for (int r = 0; r < 6; ++r)
        seite.liste.GetItemDataPtr(r)->GruppeSetzen(r % 2 ? gelb->Id() : blau->Id());
    seite.liste.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(seite.TasteGedrueckt(0x20));
    EXPECT_EQ(m_modul.ListenSeite()->Fokus(), seite.liste.GetItemDataPtr(2));
    EXPECT_EQ(seite.liste.GetItemText(2, Spalte(10)), CString(L" \u25cf "));
    seite.ZeilenAufbauen();
    EXPECT_EQ(seite.liste.GetItemText(1, Spalte(9)), CString(L"Gelb"));
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-measurement-list.png"), 0u);
}

TEST_F(ListenSeite, TheContextMenuAndItsExtendedForm) {
    seite.liste.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    for (bool erweitert : {false, true}) {
        SCOPED_TRACE(erweitert);
        bool gefunden = true;
        QTimer::singleShot(50, [&] {
            gefunden = platform::ui::ChooseFromOpenPopupMenu(32791);
            if (!gefunden)
                platform::ui::ChooseFromOpenPopupMenu(32775);
        });
        seite.KontextMenue(CPoint(20, 20), erweitert);
        platform::ui::PumpPending();
        EXPECT_EQ(gefunden, erweitert);
    }
    // "Zu den Markierten hinzunehmen" ran in the normal form; the transfer in the extended one
    // asks for a marked source first.
    EXPECT_TRUE(seite.liste.GetItemDataPtr(0)->IstMarkiert());
    ASSERT_FALSE(boxen.empty());
    EXPECT_EQ(boxen.back(), L"Als Ziel muss eine Messung hervorgehoben werden (blaue Kugel)");
}

TEST_F(ListenSeite, TheColumnDialogTakesColumnsTitlesAndThePartialSerialSort) {
    using SD = CListenSpaltenauswahlDlg;
    CGtrArPrListe& liste = *m_modul.ListenSeite();
    auto optionen = [&](std::function<void(SD&)> schritt) {
        facettatest::DuringModal([&] { seite.SendMessage(WM_COMMAND, CGtrArPrListeSeite::IdOptionen, 0); }, {[&] {
                                     ASSERT_NE(seite.SpaltenDialog(), nullptr);
                                     schritt(*seite.SpaltenDialog());
                                 }});
        EXPECT_EQ(seite.SpaltenDialog(), nullptr);
    };
    // Cancel changes nothing.
    optionen([](SD& d) {
        EXPECT_EQ(d.IsDlgButtonChecked(SD::IdGruppe), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(SD::IdBasistyp), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(SD::IdArt), BST_UNCHECKED);
        EXPECT_EQ(facettatest::ControlText(d, SD::IdAb), L"1") << "the 0-based start counted from 1";
        EXPECT_EQ(facettatest::ControlText(d, SD::IdAnzahl), L"-1");
        listetest::Umschalten(d, SD::IdGruppe);
        d.SendMessage(WM_COMMAND, IDCANCEL, 0);
    });
    EXPECT_EQ(liste.WelcheSpalten(), 31u | (1u << 6) | (1u << 9) | (1u << 10));
    EXPECT_EQ(seite.liste.GetColumnCount(), 8);
    // OK: group off, the first information named, partial sort from the second character.
    optionen([](SD& d) {
        listetest::Umschalten(d, SD::IdGruppe);
        listetest::Umschalten(d, SD::IdInfo1);
        d.SetDlgItemText(SD::IdInfoName1, L"Motor");
        listetest::Umschalten(d, SD::IdTeil);
        d.SetDlgItemText(SD::IdAb, L"2");
        d.SetDlgItemText(SD::IdAnzahl, L"3");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    // The marking column (bit 10) is not offered by the dialog: it goes.
    EXPECT_EQ(liste.WelcheSpalten(), 31u | (1u << 6) | (1u << 13));
    EXPECT_EQ(liste.ZusatzTitel(1), CString(L"Motor"));
    EXPECT_TRUE(liste.SerienTeilSortierung().an);
    EXPECT_EQ(liste.SerienTeilSortierung().anfang, 1);
    EXPECT_EQ(liste.SerienTeilSortierung().laenge, 3);
    EXPECT_EQ(seite.liste.GetColumnCount(), 7);
    EXPECT_GE(Spalte(13), 0);
    EXPECT_EQ(Spalte(9), -1);
    EXPECT_EQ(seite.liste.GetItemCount(), 42);
    EXPECT_TRUE(boxen.empty());
    // A second name the list cannot store: refused with its message, its column not shown.
    optionen([](SD& d) {
        EXPECT_EQ(facettatest::ControlText(d, SD::IdInfoName1), L"Motor");
        EXPECT_EQ(facettatest::ControlText(d, SD::IdAb), L"2");
        listetest::Umschalten(d, SD::IdInfo2);
        d.SetDlgItemText(SD::IdInfoName2, L"Zwei Worte");
        d.SendMessage(WM_COMMAND, IDOK, 0);
    });
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(boxen[0].find(L"Zwei Worte"), std::wstring::npos);
    EXPECT_TRUE(liste.ZusatzTitel(2).IsEmpty());
    EXPECT_EQ(liste.WelcheSpalten(), 31u | (1u << 6) | (1u << 13));
    EXPECT_EQ(seite.liste.GetColumnCount(), 7);
}

}  // namespace
