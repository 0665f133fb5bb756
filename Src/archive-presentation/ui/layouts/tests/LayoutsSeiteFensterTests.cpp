// The Grafik page offscreen: three layouts listed in load order with the selected page's file,
// its picture, the colour rows limited to the table, and the page buttons: wipe with and without
// a selection announced, remove, and the buttons disabled under write protection.

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/layouts/GtrArPrLayoutsSeite.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/CommandDispatcher.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Environment.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/UiTesting.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <clocale>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

class Zuhoerer : public CCommandDispatcherClient {
public:
    long Hoeren(unsigned long, void const* data, wchar_t const* text, void const*) {
        befehle.emplace_back(text != nullptr ? text : L"");
        SFernbedienungTexte fuenf;
        SQuinterTexte sechs;
        CFernbedienung::TexteUebernehmen(data, fuenf, sechs);
        erste.emplace_back(fuenf.text1.GetString());
        return 0;
    }
    std::vector<std::wstring> befehle;
    std::vector<std::wstring> erste;
};

class LayoutsSeiteFenster : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        SetThreadUILanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            return platform::DefaultMessageBoxAnswer(typ);
        });
        dispatcher.AddClient(pellion::kTutEtwas, &zuhoerer, AsCommandHandler(&Zuhoerer::Hoeren), L"t", nullptr);
        for (int i = 0; i < 3; ++i) {
            std::string const name = "L" + std::to_string(i) + ".sea";
            seatest::WriteBytes(CString((ordner.Path() / name).c_str()),
                                seatest::SeaText({"LayoutName: \"Motor " + std::to_string(i) + "\""}));
            sea.AddListLine(L"ArchivPresent-LayoutListe", CString(name.c_str()));
        }
    }
    void Machen() {
        modul = std::make_unique<CGtrArchivPresent>();
        modul->ConnectCommandDispatcher(&dispatcher);
        modul->AttachApplicationSea(&sea, CString(ordner.Path().c_str()));
        modul->Create(L"ArchivPresent", nullptr);
        blatt = std::make_unique<CGtrArchivPresentPSheet>(*modul);
        blatt->Zeigen();
        blatt->SeiteWaehlen(L'Y');
        platform::ui::PumpPending();
    }
    void TearDown() override {
        blatt.reset();
        modul.reset();
        platform::ui::PumpPending();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
        SetThreadUILanguage(0x0400);
    }
    std::vector<std::wstring> Zeilen() {
        std::vector<std::wstring> zeilen;
        CListBox& liste = blatt->layoutSeite.Liste();
        for (int i = 0; i < liste.GetCount(); ++i) {
            CString text;
            liste.GetText(i, text);
            zeilen.emplace_back(text.GetString());
        }
        return zeilen;
    }
    bool Frei(int id) { return blatt->layoutSeite.GetDlgItem(id)->IsWindowEnabled() != FALSE; }

    // Announcements follow the user's language.
    platform::testing::ScopedEnv m_all{"LC_ALL", nullptr};
    platform::testing::ScopedEnv m_messages{"LC_MESSAGES", "de_DE.UTF-8"};
    platform::testing::ScopedEnv m_lang{"LANG", "de_DE.UTF-8"};
    seatest::ScopedSeas seen;
    seatest::TempFolder ordner;
    CCommandDispatcher dispatcher;
    Zuhoerer zuhoerer;
    CResourceSea sea;
    std::unique_ptr<CGtrArchivPresent> modul;
    std::unique_ptr<CGtrArchivPresentPSheet> blatt;
    std::vector<std::wstring> boxen;

private:
    platform::MessageBoxHook m_vorher;
};

TEST_F(LayoutsSeiteFenster, ThreeLayoutsListedWithTheSelectedFileAndTheColourRows) {
    Machen();
    CGtrArPrLayoutsSeite& seite = blatt->layoutSeite;
    ASSERT_TRUE(seite.aktiv);
    EXPECT_EQ(Zeilen(), (std::vector<std::wstring>{L"Motor 0", L"Motor 1", L"Motor 2"}));
    seite.Liste().SetCurSel(1);
    seite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrLayoutsSeite::IdListe, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(seite.Liste().GetSafeHwnd()));
    CString datei;
    seite.GetDlgItem(CGtrArPrLayoutsSeite::IdDatei)->GetWindowText(datei);
    EXPECT_EQ(datei, CString(L"L1.sea"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(seite.Kombi(i).GetCount(), 29) << i;
        EXPECT_EQ(seite.Kombi(i).GetCurSel(), modul->LayoutSeite()->FarbIndex(i)) << i;
        int tief = -1, hoch = -1;
        static_cast<CSpinButtonCtrl*>(seite.GetDlgItem(CGtrArPrLayoutsSeite::kSpin[i]))->GetRange(tief, hoch);
        EXPECT_EQ(tief, 0);
        EXPECT_EQ(hoch, 28) << "the spins stay inside the filled table";
    }
    CString text;
    seite.Kombi(0).GetLBText(28, text);
    EXPECT_EQ(text, CString(L"028"));
    // A colour chosen in its box reaches the engine.
    seite.Kombi(CGtrArPrLayouts::Fokus).SetCurSel(12);
    seite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrLayoutsSeite::kKombi[CGtrArPrLayouts::Fokus], CBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(seite.Kombi(CGtrArPrLayouts::Fokus).GetSafeHwnd()));
    EXPECT_EQ(modul->LayoutSeite()->FarbIndex(CGtrArPrLayouts::Fokus), 12);
    EXPECT_TRUE(Frei(CGtrArPrLayoutsSeite::IdKlonen));
    EXPECT_GT(facettatest::RenderPicture(seite, "pellion-layouts-page.png"), 0u);
    // The colour boxes are drawn in their table colours.
    platform::testing::TempFolder temp;
    std::filesystem::path const bildDatei = temp.Path() / "seite.png";
    ASSERT_TRUE(platform::ui::RenderToPng(seite, bildDatei.wstring().c_str()));
    QImage const bild(QString::fromStdString(bildDatei.string()));
    ASSERT_FALSE(bild.isNull());
    for (int i : {int(CGtrArPrLayouts::Normal), int(CGtrArPrLayouts::Fokus)}) {
        CRect kasten;
        seite.Kombi(i).GetWindowRect(&kasten);
        seite.ScreenToClient(&kasten);
        COLORREF const farbe = modul->LayoutSeite()->FarbeZuIndex(modul->LayoutSeite()->FarbIndex(i));
        EXPECT_EQ(bild.pixelColor(kasten.left + 6, kasten.top + kasten.Height() / 2),
                  QColor(GetRValue(farbe), GetGValue(farbe), GetBValue(farbe)))
            << i;
    }
}

TEST_F(LayoutsSeiteFenster, WipeAnnouncesAndRemoveDropsTheSelectedPage) {
    Machen();
    CGtrArPrLayoutsSeite& seite = blatt->layoutSeite;
    seite.OnWischen();
    seite.Liste().SetCurSel(2);
    seite.OnWischen();
    ASSERT_GE(zuhoerer.befehle.size(), 2u);
    EXPECT_EQ(zuhoerer.befehle[0], L"Layouts:AlleWischen");
    EXPECT_EQ(zuhoerer.befehle[1], L"Layouts:OnWischen");
    EXPECT_EQ(zuhoerer.erste[1], L"Motor 2");
    seite.Liste().SetCurSel(-1);
    seite.OnEntfernen();
    EXPECT_EQ(boxen, std::vector<std::wstring>{L"Bitte selektieren Sie den betreffenden Eintrag in der Liste."});
    seite.Liste().SetCurSel(0);
    seite.OnEntfernen();
    EXPECT_EQ(Zeilen(), (std::vector<std::wstring>{L"Motor 1", L"Motor 2"}));
    EXPECT_TRUE(std::filesystem::exists(ordner.Path() / "L0.sea")) << "the file stays";
}

TEST_F(LayoutsSeiteFenster, WriteProtectionDisablesCloneNewAndSaveAs) {
    sea.LookupSetBool(L"SaveLayouts", false);
    Machen();
    for (int id : {int(CGtrArPrLayoutsSeite::IdKlonen), int(CGtrArPrLayoutsSeite::IdNeu),
                   int(CGtrArPrLayoutsSeite::IdSpeichernAls)})
        EXPECT_FALSE(Frei(id)) << id;
    EXPECT_TRUE(Frei(CGtrArPrLayoutsSeite::IdLaden));
}

// The naming dialog (in the active window) gets a title and a file and is confirmed.
void Benennen(wchar_t const* titel, wchar_t const* datei) {
    CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
    ASSERT_NE(dialog, nullptr);
    dialog->GetDlgItem(CNamenFragenDialog::IdTitel)->SetWindowText(titel);
    dialog->GetDlgItem(CNamenFragenDialog::IdDatei)->SetWindowText(datei);
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
}

TEST_F(LayoutsSeiteFenster, NewCloneLoadSaveAsAndVariantRunThroughTheirDialogs) {
    Machen();
    CGtrArPrLayoutsSeite& seite = blatt->layoutSeite;
    // New: a loaded page's title is refused and asked again.
    size_t schritte = facettatest::DuringModal([&] { seite.OnNeu(); }, {[] { Benennen(L"Motor 1", L"Doppelt.sea"); },
                                                                        [] { Benennen(L"Getriebe", L"Neu.sea"); }});
    EXPECT_EQ(schritte, 2u);
    EXPECT_EQ(boxen, std::vector<std::wstring>{
                         L"Ein Layout dieses Namens ist bereits geladen.\nBitte wählen Sie einen anderen Namen."});
    EXPECT_EQ(Zeilen(), (std::vector<std::wstring>{L"Motor 0", L"Motor 1", L"Motor 2", L"Getriebe"}));
    // Cancelled, nothing changes.
    facettatest::DuringModal([&] { seite.OnNeu(); },
                             {[] { CWnd::FromHandle(::GetActiveWindow())->SendMessage(WM_COMMAND, IDCANCEL, 0); }});
    EXPECT_EQ(Zeilen().size(), 4u);

    // Clone: the proposal is the source's title with " (2)".
    seite.Liste().SetCurSel(0);
    CString vorschlag;
    facettatest::DuringModal([&] { seite.OnKlonen(); }, {[&] {
                                 CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
                                 dialog->GetDlgItem(CNamenFragenDialog::IdTitel)->GetWindowText(vorschlag);
                                 Benennen(L"Motor 0 (2)", L"Klon.sea");
                             }});
    EXPECT_EQ(vorschlag, CString(L"Motor 0 (2)"));
    ASSERT_EQ(Zeilen().size(), 5u);
    EXPECT_EQ(Zeilen().back(), L"Motor 0 (2)");

    // Save as: the chosen file is written and shown as the page's file.
    std::filesystem::path const variante = ordner.Path() / "Variante.sea";
    auto const vorherSpeichern = platform::SetSaveFileHook([&](platform::SaveFileRequest const&, CString& pfad) {
        pfad = CString(variante.c_str());
        return true;
    });
    seite.Liste().SetCurSel(1);
    seite.OnSpeichernAls();
    platform::SetSaveFileHook(vorherSpeichern);
    EXPECT_TRUE(std::filesystem::exists(variante));
    CString datei;
    seite.GetDlgItem(CGtrArPrLayoutsSeite::IdDatei)->GetWindowText(datei);
    EXPECT_EQ(datei, CString(L"Variante.sea"));

    // Load: a chosen file becomes a page; the numeric locale is "C" after the dialog.
    seatest::WriteBytes(CString((ordner.Path() / "L9.sea").c_str()), seatest::SeaText({"LayoutName: Neun"}));
    seatest::WriteBytes(CString((ordner.Path() / "W.sea").c_str()), seatest::SeaText({"LayoutName: \"Motor 2\""}));
    std::filesystem::path gewaehlt = ordner.Path() / "L9.sea";
    auto const vorherOeffnen = platform::SetOpenFileHook([&](platform::OpenFileRequest const&, CString& pfad) {
        pfad = CString(gewaehlt.c_str());
        return true;
    });
    seite.OnLaden();
    EXPECT_EQ(Zeilen().back(), L"Neun");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Variant: the third page switches to another file of its name, and that is announced.
    gewaehlt = ordner.Path() / "W.sea";
    zuhoerer.befehle.clear();
    seite.Liste().SetCurSel(2);
    seite.OnVariante();
    platform::SetOpenFileHook(vorherOeffnen);
    ASSERT_FALSE(zuhoerer.befehle.empty());
    EXPECT_EQ(zuhoerer.befehle.back(), L"Layouts:VarianteWechseln");
    seite.GetDlgItem(CGtrArPrLayoutsSeite::IdDatei)->GetWindowText(datei);
    EXPECT_EQ(datei, CString(L"W.sea"));
}

}  // namespace
