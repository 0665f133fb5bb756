// The Grafik page offscreen: three layouts listed in load order with the selected page's file,
// its picture, the colour rows limited to the table, the buttons' pictures and tips, and the
// page buttons: wipe with and without a selection announced, remove, and the buttons disabled
// under write protection.

#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/layouts/FarbEintrag.h"
#include "archive-presentation/ui/layouts/GtrArPrLayoutsSeite.h"

#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/CommandDispatcher.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/testing/Environment.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/UiTesting.h"

#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <clocale>
#include <filesystem>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Stands in for a remote client and notes each announcement. befehle and erste grow together, one
// entry each per call, so erste[i] is the first text of befehle[i].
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

// SetUp only prepares the sea, the files and the listener; module and sheet are built by Machen,
// which each test calls itself. That leaves room to change the language or a setting of the sea
// first.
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
        // The listener is registered before the module exists, so announcements made while the
        // module is built would be noted too.
        dispatcher.AddClient(pellion::kTutEtwas, &zuhoerer, AsCommandHandler(&Zuhoerer::Hoeren), L"t", nullptr);
        for (int i = 0; i < 3; ++i) {
            std::string const name = "L" + std::to_string(i) + ".sea";
            seatest::WriteBytes(CString((ordner.Path() / name).c_str()),
                                seatest::SeaText({"LayoutName: \"Motor " + std::to_string(i) + "\""}));
            sea.AddListLine(L"ArchivPresent-LayoutListe", CString(name.c_str()));
        }
    }
    // Builds module and sheet in the order they depend on each other: the sheet takes a reference
    // to the module. The Y page is chosen and the pending messages are worked off before a test
    // touches layoutSeite, whose aktiv some tests then check.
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
        // The sheet goes before the module it refers to. A test may have reset both already, as
        // the one over both languages does; a second reset() does nothing.
        blatt.reset();
        modul.reset();
        platform::ui::PumpPending();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
        SetThreadUILanguage(0x0400);
    }
    // Reads the list box itself and not the engine, so a comparison also shows whether the page
    // brought its rows up to date.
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
    // In POSIX LC_ALL overrides both of these, which is why it is taken out above. The three are
    // members and so take effect before SetUp runs and last until the fixture is destroyed.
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
    // SetCurSel sends no notification, so the test sends the LBN_SELCHANGE that a click would
    // cause: id and code packed in wParam, the list's handle in lParam.
    seite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrLayoutsSeite::IdListe, LBN_SELCHANGE),
                      reinterpret_cast<LPARAM>(seite.Liste().GetSafeHwnd()));
    CString datei;
    seite.GetDlgItem(CGtrArPrLayoutsSeite::IdDatei)->GetWindowText(datei);
    EXPECT_EQ(datei, CString(L"L1.sea"));
    for (int i = 0; i < 5; ++i) {
        // 29 rows are the indexes 0 to 28, the last one reading 028, while the spins accept 0 to
        // 100. The test holds both ranges, so a change to either one shows up here.
        EXPECT_EQ(seite.Kombi(i).GetCount(), 29) << i;
        EXPECT_EQ(seite.Kombi(i).GetCurSel(), modul->LayoutSeite()->FarbIndex(i)) << i;
        int tief = -1, hoch = -1;
        static_cast<CSpinButtonCtrl*>(seite.GetDlgItem(CGtrArPrLayoutsSeite::kSpin[i]))->GetRange(tief, hoch);
        EXPECT_EQ(tief, 0);
        EXPECT_EQ(hoch, 100) << "the spins run past the filled table";
    }
    CString text;
    seite.Kombi(0).GetLBText(28, text);
    EXPECT_EQ(text, CString(L"028"));
    // The structure starts zeroed, so the 14 and 30 checked below must come from the answer to the
    // message.
    MEASUREITEMSTRUCT mass{};
    mass.CtlType = ODT_COMBOBOX;
    mass.CtlID = UINT(CGtrArPrLayoutsSeite::kKombi[CGtrArPrLayouts::Markiert]);
    seite.SendMessage(WM_MEASUREITEM, mass.CtlID, reinterpret_cast<LPARAM>(&mass));
    EXPECT_EQ(mass.itemHeight, 14u);
    EXPECT_EQ(mass.itemWidth, 30u);
    // A colour chosen in its box reaches the engine.
    seite.Kombi(CGtrArPrLayouts::Fokus).SetCurSel(12);
    // Again the notification is sent by hand; without it the box would show 12 and the engine keep
    // its old index.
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
    // Fokus now has index 12, so its box also shows that a freshly chosen colour is painted;
    // Normal stands for one this test left alone.
    for (int i : {int(CGtrArPrLayouts::Normal), int(CGtrArPrLayouts::Fokus)}) {
        CRect kasten;
        seite.Kombi(i).GetWindowRect(&kasten);
        seite.ScreenToClient(&kasten);
        COLORREF const farbe = modul->LayoutSeite()->FarbeZuIndex(modul->LayoutSeite()->FarbIndex(i));
        // GetWindowRect gives screen coordinates while the picture starts at the page's own
        // corner, hence the conversion. The probe lies 6 pixels in from the left at half height: a
        // box at 50, 20 that is 14 high is read at 56, 27.
        EXPECT_EQ(bild.pixelColor(kasten.left + 6, kasten.top + kasten.Height() / 2),
                  QColor(GetRValue(farbe), GetGValue(farbe), GetBValue(farbe)))
            << i;
    }
}

// A colour item is filled one pixel in from its edge whatever the drawing is for; every change of
// the focus frames it, so that losing the focus takes the frame away again.
TEST(LayoutsFarbEintrag, FilledOnePixelInAndFramedAtEveryFocusChange) {
    facettatest::StartWindowsAndSeas();
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(30, 14, 1, 32, nullptr));
    CBitmap* vorher = dc.SelectObject(&bitmap);
    COLORREF const weiss = RGB(255, 255, 255);
    COLORREF const farbe = RGB(0, 128, 255);
    dc.FillSolidRect(0, 0, 30, 14, weiss);
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_COMBOBOX;
    item.hDC = dc.GetSafeHdc();
    item.rcItem = CRect(0, 0, 30, 14);
    // rand depends on the case before it: a second frame at the same place takes the first away.
    // The second case turns the white edge black, the third turns it white again, and the fourth
    // frames it once more, so the cases can't be reordered freely.
    struct Fall {
        UINT aktion;
        UINT zustand;
        COLORREF rand;  // the top left pixel, on the frame
    } const faelle[] = {
        {ODA_DRAWENTIRE, 0, weiss},
        {ODA_FOCUS, ODS_FOCUS, RGB(0, 0, 0)},
        {ODA_FOCUS, 0, weiss},
        {ODA_SELECT | ODA_FOCUS, ODS_SELECTED | ODS_FOCUS, RGB(0, 0, 0)},
    };
    for (Fall const& f : faelle) {
        item.itemAction = f.aktion;
        item.itemState = f.zustand;
        // Only the inside is whitened again, 28 by 12 pixels. The edge keeps what the case before
        // left there, which is what the third case relies on.
        dc.FillSolidRect(1, 1, 28, 12, weiss);
        FarbEintragZeichnen(item, farbe);
        EXPECT_EQ(dc.GetPixel(1, 1), farbe) << f.aktion;
        EXPECT_EQ(dc.GetPixel(15, 7), farbe) << f.aktion;
        EXPECT_EQ(dc.GetPixel(0, 0), f.rand) << f.aktion;
    }
    dc.SelectObject(vorher);
}

// Every label, check box and button text of the page and its sheet shows whole, in German and
// in English.
TEST_F(LayoutsSeiteFenster, EveryTextShowsWholeInGermanAndInEnglish) {
    for (LANGID sprache : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        // The language is set before Machen, so that the texts are loaded in it; each round builds
        // a new module and sheet.
        platform::SetResourceLanguage(sprache);
        Machen();
        ASSERT_TRUE(blatt->layoutSeite.aktiv);
        EXPECT_EQ(platform::ui::CutTexts(*blatt), std::vector<std::wstring>{}) << sprache;
        blatt.reset();
        modul.reset();
        platform::ui::PumpPending();
    }
}

// The page buttons show the library's pictures and no caption, each in its colour, and carry
// their tool tips; the printer choice has its tip, the colour rows their labels.
TEST_F(LayoutsSeiteFenster, TheButtonsShowTheirPicturesAndTheirTips) {
    Machen();
    CGtrArPrLayoutsSeite& seite = blatt->layoutSeite;
    platform::testing::TempFolder temp;
    std::filesystem::path const bildDatei = temp.Path() / "knoepfe.png";
    ASSERT_TRUE(platform::ui::RenderToPng(seite, bildDatei.wstring().c_str()));
    QImage const bild(QString::fromStdString(bildDatei.string()));
    ASSERT_FALSE(bild.isNull());
    // Counts the pixels of exactly this colour within the button. Blended edge pixels differ and
    // don't count, so the limit of 20 below asks for a real area of the colour. Right and bottom
    // of a rectangle lie outside it, hence the < in both loops.
    auto zaehlen = [&](CWnd& knopf, QColor const& farbe) {
        CRect kasten;
        knopf.GetWindowRect(&kasten);
        seite.ScreenToClient(&kasten);
        int n = 0;
        for (int y = kasten.top; y < kasten.bottom; ++y)
            for (int x = kasten.left; x < kasten.right; ++x)
                n += bild.pixelColor(x, y) == farbe ? 1 : 0;
        return n;
    };
    struct Fall {
        int id;
        wchar_t const* tip;
        QColor farbe;
    };
    using S = CGtrArPrLayoutsSeite;
    // The rows stand in the order of kKnoepfe, since the loop below pairs the two by index; a
    // button added there needs its row at the same place here.
    std::vector<Fall> const faelle = {
        {S::IdLaden, L"Layout-Datei laden", QColor(0xB2, 0x6A, 0x00)},
        {S::IdEntfernen, L"aus Liste entfernen", QColor(0xC6, 0x28, 0x28)},
        {S::IdKlonen, L"Layout klonen", QColor(0x15, 0x65, 0xC0)},
        {S::IdNeu, L"Neues (leeres) Layout", QColor(0x2E, 0x7D, 0x32)},
        {S::IdSpeichernAls, L"Layout (Variante) speichern als...", QColor(0x37, 0x47, 0x4F)},
        {S::IdVariante, L"Layout-Variante wechseln", QColor(0x6A, 0x1B, 0x9A)},
        {S::IdVordergrund, L"In den Vordergrund", QColor(0x00, 0x83, 0x8F)},
        {S::IdWischen, L"Tafel wischen", QColor(0x45, 0x5A, 0x64)},
        {S::IdDrucken, L"Seite drucken", QColor(0x37, 0x47, 0x4F)},
        {S::IdAlleDrucken, L"Alle sichtbaren Seiten drucken", QColor(0x15, 0x65, 0xC0)},
        {S::IdZuordnungen, L"alle Grafik-Zuordnungen lösen", QColor(0xC6, 0x28, 0x28)},
    };
    // Checked first, as the loop reads kKnoepfe up to the length of this table.
    ASSERT_EQ(faelle.size(), std::size(S::kKnoepfe));
    std::set<HICON> bilder;
    for (size_t i = 0; i < faelle.size(); ++i) {
        Fall const& fall = faelle[i];
        SCOPED_TRACE(fall.id);
        ASSERT_EQ(S::kKnoepfe[i].id, fall.id);
        auto* knopf = static_cast<CButton*>(seite.GetDlgItem(fall.id));
        ASSERT_NE(knopf, nullptr);
        EXPECT_NE(knopf->GetStyle() & BS_ICON, 0U);
        CString text;
        knopf->GetWindowText(text);
        EXPECT_TRUE(text.IsEmpty()) << CStringA(text).GetString();
        ASSERT_NE(knopf->GetIcon(), nullptr);
        // Handles are compared, not pixels, so this holds as long as PellionKnopfBild gives the
        // same handle for the same picture on every call.
        EXPECT_EQ(knopf->GetIcon(), PellionKnopfBild(S::kKnoepfe[i].bild));
        // The set keeps equal handles once; 11 buttons must leave 11 entries, so two buttons
        // sharing a picture are found.
        bilder.insert(knopf->GetIcon());
        EXPECT_GT(zaehlen(*knopf, fall.farbe), 20);
        CString tip;
        seite.Tips().GetText(tip, knopf);
        EXPECT_EQ(std::wstring(tip.GetString()), fall.tip);
    }
    EXPECT_EQ(bilder.size(), faelle.size()) << "every button has a picture of its own";
    CString tip;
    seite.Tips().GetText(tip, seite.GetDlgItem(S::IdDruckerwahl));
    EXPECT_EQ(tip, CString(L"Drucker-Auswahldialog anzeigen oder Standard-Drucker verwenden"));
    std::vector<std::wstring> zeilen;
    for (int id : {1310, 1311, 1312, 1313, 1314, int(S::IdSeiten), int(S::IdFarben)}) {
        CString text;
        seite.GetDlgItem(id)->GetWindowText(text);
        zeilen.emplace_back(text.GetString());
    }
    EXPECT_EQ(zeilen, (std::vector<std::wstring>{L"normal:", L"normale Grenzen:", L"markiert:", L"hervorgehoben:",
                                                 L"hervorgeh. Grenzen:", L"Seiten", L"Farben"}));
    // The tips in English.
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    // By the order of the table above, 2 is the clone button and 10 the last one. The strings are
    // loaded afresh; the tips checked on the page before were German.
    EXPECT_EQ(PellionLoadString(S::kKnoepfe[2].tip), CString(L"Clone layout"));
    EXPECT_EQ(PellionLoadString(S::kKnoepfe[10].tip), CString(L"release all graphic assignments"));
}

TEST_F(LayoutsSeiteFenster, WipeAnnouncesAndRemoveDropsTheSelectedPage) {
    Machen();
    CGtrArPrLayoutsSeite& seite = blatt->layoutSeite;
    // Nothing is selected yet, so the wipe goes out for all pages; with row 2 selected the next
    // one goes out for that page, its title as first text.
    seite.OnWischen();
    seite.Liste().SetCurSel(2);
    seite.OnWischen();
    ASSERT_GE(zuhoerer.befehle.size(), 2u);
    EXPECT_EQ(zuhoerer.befehle[0], L"Layouts:AlleWischen");
    EXPECT_EQ(zuhoerer.befehle[1], L"Layouts:OnWischen");
    EXPECT_EQ(zuhoerer.erste[1], L"Motor 2");
    seite.Liste().SetCurSel(-1);
    seite.OnEntfernen();
    // The whole list is compared, so this also shows that wiping without a selection brought up no
    // message.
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
    // Meant to run while the dialog is open, as a step of DuringModal, when the dialog is the
    // active window. ASSERT_NE leaves just this function, not the test that called it.
    CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
    ASSERT_NE(dialog, nullptr);
    dialog->GetDlgItem(CNamenFragenDialog::IdTitel)->SetWindowText(titel);
    dialog->GetDlgItem(CNamenFragenDialog::IdDatei)->SetWindowText(datei);
    // The same message as a press of OK, so the dialog's own checks run and may refuse the title.
    dialog->SendMessage(WM_COMMAND, IDOK, 0);
}

TEST_F(LayoutsSeiteFenster, NewCloneLoadSaveAsAndVariantRunThroughTheirDialogs) {
    Machen();
    CGtrArPrLayoutsSeite& seite = blatt->layoutSeite;
    // New: a loaded page's title is refused and asked again.
    size_t schritte = facettatest::DuringModal([&] { seite.OnNeu(); }, {[] { Benennen(L"Motor 1", L"Doppelt.sea"); },
                                                                        [] { Benennen(L"Getriebe", L"Neu.sea"); }});
    // Both steps ran, so the refused title brought up a dialog for the second one to fill in.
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
                                 // Read before Benennen writes the same text into the field;
                                 // otherwise the check would see the test's own input.
                                 dialog->GetDlgItem(CNamenFragenDialog::IdTitel)->GetWindowText(vorschlag);
                                 Benennen(L"Motor 0 (2)", L"Klon.sea");
                             }});
    EXPECT_EQ(vorschlag, CString(L"Motor 0 (2)"));
    ASSERT_EQ(Zeilen().size(), 5u);
    EXPECT_EQ(Zeilen().back(), L"Motor 0 (2)");

    // Save as: the chosen file is written and shown as the page's file.
    std::filesystem::path const variante = ordner.Path() / "Variante.sea";
    // The hook takes the place of the file dialog: true means a file was chosen, and pfad carries
    // it back. It refers to locals of the test, so the former hook returns as soon as the save is
    // done.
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
    // W.sea bears the title of the third page, Motor 2, as a variant is another file of the same
    // name.
    seatest::WriteBytes(CString((ordner.Path() / "W.sea").c_str()), seatest::SeaText({"LayoutName: \"Motor 2\""}));
    std::filesystem::path gewaehlt = ordner.Path() / "L9.sea";
    // gewaehlt is captured by reference, so one hook serves both dialogs: it gives L9.sea for
    // loading and, once gewaehlt is changed, W.sea for the variant.
    auto const vorherOeffnen = platform::SetOpenFileHook([&](platform::OpenFileRequest const&, CString& pfad) {
        pfad = CString(gewaehlt.c_str());
        return true;
    });
    seite.OnLaden();
    EXPECT_EQ(Zeilen().back(), L"Neun");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    // Variant: the third page switches to another file of its name, and that is announced.
    gewaehlt = ordner.Path() / "W.sea";
    // Cleared so that back() can't find an announcement from the earlier steps.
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
