// The list page offscreen: rows and colours from the engine's list, header sort marks, keys and
// the context menu with its extended form, and a picture with verdict and group colours.

#include "archive-presentation/PellionStrings.h"
#include "archive-presentation/ui/measurement-list/GtrArPrListeSeite.h"
#include "archive-presentation/ui/measurement-list/ListenBilder.h"
#include "archive-presentation/ui/measurement-list/ListenSpaltenauswahlDlg.h"

#include "archive-presentation/ui/ArchivFilterDialog.h"
#include "archive-presentation/ui/KnopfBilder.h"
#include "archive-presentation/ui/MessungKurzinfoDialog.h"

#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/MessungReferenz.h"
#include "module-framework/CommandDispatcher.h"

#include "BildPunkt.h"
#include "FacettaTestSupport.h"
#include "KnopfUmschalten.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Processes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Gdi.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

namespace {

// Each test gets its own module, filled from freshly made archives, and a shown property sheet
// holding the page under test. The member order matters: the page keeps a reference to the module
// and the module gets the dispatcher, the sea and the folder's path, so what is used is declared
// before its user and destroyed after it. Tests drive the page through its handlers or window
// messages, then compare the list control with the engine's list behind it.
class ListenSeite : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        // The tests compare German texts, such as the count line, the tool tips and the message
        // boxes, so the language is set before the module and the page load their strings.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Message boxes are recorded in boxen and answered with their default, so none waits for a
        // user and a test can check what was said. The hook is set before the first assertion
        // because TearDown also runs after a failed SetUp and puts m_vorher back.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            return platform::DefaultMessageBoxAnswer(typ);
        });
        // The archives come from a Python script that writes them, and the catalogue read by
        // KatalogFilter, into this test's temporary folder. The script is looked for in
        // SONVARA_TESTDATA, or in testdata below the working directory when the variable is unset.
        // Both paths are quoted for the shell, so blanks in them do no harm. A non-zero exit code
        // stops the test and shows the script's output.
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
        // The last clicked header is held by the class, not by the list object, so a click in one
        // test would still be known in the next one, where a first click has to give sort mark 5.
        CGtrArPrListe::LetzterKopfKlick() = -1;
        // One bit for each information shown: 31 sets bits 0 to 4, and with bits 6, 9 and 10 that
        // makes the 8 columns the tests count. It is set before the sheet is displayed, so the
        // page starts with these columns.
        m_modul.ListenSeite()->WelcheSpalten(31 | (1u << 6) | (1u << 9) | (1u << 10));
        blatt.AddPage(&seite);
        blatt.DisplayDialog(nullptr);
        ASSERT_NE(seite.GetSafeHwnd(), nullptr);
    }
    void TearDown() override {
        // SetUp may have stopped at an assertion before the sheet was displayed, and then there is
        // no window to destroy.
        if (blatt.GetSafeHwnd() != nullptr)
            blatt.DestroyWindow();
        // The hook holds this fixture's address, so it has to be replaced before the fixture is
        // gone.
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Turns the number of an information, the same as its bit in WelcheSpalten, into its current
    // column index, or -1 while it is not shown. The two differ: information 10 is shown here
    // although the list has just 8 columns.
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

// Three clicks on the same header go ascending, descending, ascending, seen as sort marks 5, 6, 5.
// The text that starts in row 0 must therefore move to row 41, the last of 42, and come back.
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
    // Even rows go to blue and odd rows to yellow, so rows 0, 2 and 4 are blue and rows 1, 3 and 5
    // yellow. Row 1 must later read "Gelb".
    for (int r = 0; r < 6; ++r)
        seite.liste.GetItemDataPtr(r)->GruppeSetzen(r % 2 ? gelb->Id() : blau->Id());
    seite.liste.SetItemState(2, LVIS_SELECTED, LVIS_SELECTED);
    // The space key (0x20) focuses the selected row's measurement. The return value true says that
    // the page has used up the key, unlike the arrow keys in the image test, which it passes on to
    // the list.
    EXPECT_TRUE(seite.TasteGedrueckt(0x20));
    EXPECT_EQ(m_modul.ListenSeite()->Fokus(), seite.liste.GetItemDataPtr(2));
    EXPECT_EQ(seite.liste.GetItemText(2, Spalte(10)), CString(L" \u25cf "));
    // GruppeSetzen above worked on the measurements directly and not through the page, so the rows
    // are built anew before their group names are read.
    seite.ZeilenAufbauen();
    EXPECT_EQ(seite.liste.GetItemText(1, Spalte(9)), CString(L"Gelb"));
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-measurement-list.png"), 0u);
}

// Every column holds its widest text (the first also the row's picture) and its header's title,
// and the list's free width goes to the columns: also after the page grows. Where the list is
// too narrow for them all, the columns keep their widths and the list scrolls.
TEST_F(ListenSeite, TheColumnsHoldTheirTextsAndTakeTheFreeWidth) {
    // Checks every column against its header and cells at the sheet's current width. With raum
    // true the columns together must fit into the list; with false they must be wider than it, so
    // that it scrolls.
    auto pruefen = [this](char const* wann, bool raum) {
        SCOPED_TRACE(wann);
        // The header writes its titles and the rows their cells in the list's font.
        CClientDC dc(&seite.liste);
        // Text extents depend on the font selected into the device context. Without the list's own
        // font the measured widths would say nothing about what the list draws. The previous font
        // is selected back before the context goes away.
        CFont* const vorher = dc.SelectObject(seite.liste.GetFont());
        int summe = 0;
        for (int c = 0; c < seite.liste.GetColumnCount(); ++c) {
            LVCOLUMN spalte{};
            wchar_t titel[80] = {};
            spalte.mask = LVCF_TEXT;
            spalte.pszText = titel;
            spalte.cchTextMax = 80;
            ASSERT_TRUE(seite.liste.GetColumn(c, &spalte));
            int const kopf = int(dc.GetTextExtent(titel).cx);
            // A header needs more than its bare text width: at least 7 pixels on top of it.
            EXPECT_GT(seite.liste.GetColumnWidth(c), kopf + 6) << "the header of column " << c;
            int breiteste = 0;
            for (int r = 0; r < seite.liste.GetItemCount(); ++r)
                breiteste = std::max(breiteste, int(dc.GetTextExtent(seite.liste.GetItemText(r, c)).cx));
            // Column 0 also carries the row's state image, which is 15 pixels wide, so its widest
            // text alone would be too small a bound.
            if (c == 0)
                breiteste += 15;
            EXPECT_GE(seite.liste.GetColumnWidth(c), breiteste) << "column " << c;
            summe += seite.liste.GetColumnWidth(c);
        }
        dc.SelectObject(vorher);
        CRect liste;
        seite.liste.GetWindowRect(&liste);
        // The width left for columns: the list's outer width less 4 pixels and a vertical scroll
        // bar. The check below allows one pixel per column for rounding, so 8 columns may fall up
        // to 8 pixels short of it.
        int const frei = liste.Width() - 4 - ::GetSystemMetrics(SM_CXVSCROLL);
        EXPECT_GE(summe, frei - seite.liste.GetColumnCount()) << "the free width is shared out";
        EXPECT_EQ(summe <= liste.Width(), raum);
    };
    CRect rahmen;
    blatt.GetWindowRect(&rahmen);
    blatt.MoveWindow(rahmen.left, rahmen.top, 600, 500);
    // The queue is drained after each move, so that work posted by the resize is done before the
    // widths are measured.
    platform::ui::PumpPending();
    pruefen("narrow", false);
    blatt.MoveWindow(rahmen.left, rahmen.top, 900, 500);
    platform::ui::PumpPending();
    pruefen("shown", true);
    blatt.MoveWindow(rahmen.left, rahmen.top, 1200, 500);
    platform::ui::PumpPending();
    pruefen("grown", true);
    // Rebuilding the rows must leave the widths as good as the resize did, so the same check runs
    // again without a change of size.
    seite.ZeilenAufbauen();
    pruefen("rows rebuilt", true);
}

TEST_F(ListenSeite, TheContextMenuAndItsExtendedForm) {
    seite.liste.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    // Command 32791 is found in the extended menu alone. In the normal form choosing it fails and
    // 32775 is taken instead, which marks row 0; in the extended form it runs and ends in a
    // message box. So gefunden has to equal erweitert in both passes.
    for (bool erweitert : {false, true}) {
        SCOPED_TRACE(erweitert);
        bool gefunden = true;
        // The reaction is registered before the menu is opened, as it has to act while the menu is
        // up.
        platform::ui::WhenPopupMenuOpens([&] {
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
    // No measurement has the focus in this test, so the extended command stops with the message
    // that a target must be highlighted (the blue ball).
    ASSERT_FALSE(boxen.empty());
    EXPECT_EQ(boxen.back(), L"Als Ziel muss eine Messung hervorgehoben werden (blaue Kugel)");
}

TEST_F(ListenSeite, TheContextMenuKeyOpensTheNormalFormForTheFirstSelectedRow) {
    seite.liste.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED);
    seite.liste.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    bool offen = false;
    // Starts with the value the test rejects, so a menu that did not open cannot pass for the
    // normal form. Row 3 is selected before row 1, and the command must still mark both.
    bool erweitert = true;
    platform::ui::WhenPopupMenuOpens([&] {
        offen = true;
        erweitert = platform::ui::ChooseFromOpenPopupMenu(32791);
        if (!erweitert)
            platform::ui::ChooseFromOpenPopupMenu(32775);
    });
    // 0x5D is the key code of the context menu key, VK_APPS.
    EXPECT_TRUE(seite.TasteGedrueckt(0x5D));
    platform::ui::PumpPending();
    EXPECT_TRUE(offen);
    EXPECT_FALSE(erweitert);
    EXPECT_TRUE(seite.liste.GetItemDataPtr(1)->IstMarkiert());
    EXPECT_TRUE(seite.liste.GetItemDataPtr(3)->IstMarkiert());
}

TEST_F(ListenSeite, ClicksRightOfTheLastColumnTakeTheRowAtThatHeight) {
    // Narrow columns leave room right of the last one.
    for (int c = 0; c < seite.liste.GetColumnCount(); ++c)
        seite.liste.SetColumnWidth(c, 20);
    CRect innen;
    seite.liste.GetClientRect(&innen);
    // A height of row 2 in the coordinates of the list's clicks.
    int hoehe = 0;
    // Walks down pixel by pixel until the hit test reports row 2, which spares the test any
    // knowledge of header and row heights. The bound ends the search if row 2 is not visible, and
    // the assertion after it reports that.
    while (hoehe < innen.bottom && seite.liste.HitTest(CPoint(10, hoehe)) != 2)
        ++hoehe;
    ASSERT_LT(hoehe, innen.bottom);
    // The case depends on this miss: at the height of row 2, but 3 pixels inside the right edge,
    // the list itself reports no row. The 8 columns of 20 pixels take up 160 pixels.
    ASSERT_EQ(seite.liste.HitTest(CPoint(innen.right - 3, hoehe)), -1) << "right of the last column";
    // Sends the page the notification the list would send for a click beside its columns. Item and
    // subitem are -1, so the page has to work out the row from the point's height alone.
    // SendMessage returns after the handler has run, so the local structure lives long enough.
    auto klicken = [&](UINT code, int y) {
        NMITEMACTIVATE klick{};
        klick.hdr.hwndFrom = seite.liste.m_hWnd;
        klick.hdr.idFrom = UINT_PTR(CGtrArPrListeSeite::IdListe);
        klick.hdr.code = code;
        klick.iItem = -1;
        klick.iSubItem = -1;
        klick.ptAction = POINT{innen.right - 3, y};
        seite.SendMessage(WM_NOTIFY, WPARAM(CGtrArPrListeSeite::IdListe), reinterpret_cast<LPARAM>(&klick));
    };
    // Taken before the click, so that the mark is checked on the measurement that was in row 2 at
    // that moment.
    CMessungReferenz* const messung = seite.liste.GetItemDataPtr(2);
    bool offen = false;
    platform::ui::WhenPopupMenuOpens([&] {
        offen = true;
        platform::ui::ChooseFromOpenPopupMenu(32775);
    });
    klicken(NM_RCLICK, hoehe);
    platform::ui::PumpPending();
    EXPECT_TRUE(offen);
    EXPECT_TRUE(messung->IstMarkiert());
    // The double click focuses the row at that height (action 0).
    CGtrArPrListe& liste = *m_modul.ListenSeite();
    EXPECT_EQ(liste.DoppelKlickAktion(), 0);
    CMessungReferenz* const dort = seite.liste.GetItemDataPtr(2);
    // The row must not have the focus yet, or the check after the double click would prove
    // nothing.
    ASSERT_NE(liste.Fokus(), dort);
    klicken(NM_DBLCLK, hoehe);
    EXPECT_EQ(liste.Fokus(), dort);
}

TEST_F(ListenSeite, OkAndApplyRedrawTheDisplay) {
    for (bool anwenden : {false, true}) {
        // The count is read anew in each pass, so OK and Apply must each add exactly one redraw of
        // their own; two or none would fail.
        int const vorher = m_modul.Darstellungen(false);
        CPropertyPage& page = seite;
        if (anwenden)
            EXPECT_TRUE(page.OnApply());
        else
            page.OnOK();
        EXPECT_EQ(m_modul.Darstellungen(false), vorher + 1) << anwenden;
    }
}

TEST_F(ListenSeite, TheColumnDialogTakesColumnsTitlesAndThePartialSerialSort) {
    using SD = CListenSpaltenauswahlDlg;
    CGtrArPrListe& liste = *m_modul.ListenSeite();
    // Opens the column dialog by its button's command and runs one step while it is up. The step
    // has to close the dialog itself with IDOK or IDCANCEL. The page offers its dialog through
    // SpaltenDialog() just while it is open, hence the null check afterwards.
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
        // A change is made before Cancel, so the unchanged columns afterwards show that it was
        // dropped.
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
    // The dialog counts characters from 1 and the list from 0, so the "2" typed above is stored as
    // 1. With length 3 this names the part "BCD" of a serial number "ABCDE".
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
    // No box had come up before this run, so the single one must be the refusal, and it names the
    // rejected title. Columns and titles stay as the previous OK left them.
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(boxen[0].find(L"Zwei Worte"), std::wstring::npos);
    EXPECT_TRUE(liste.ZusatzTitel(2).IsEmpty());
    EXPECT_EQ(liste.WelcheSpalten(), 31u | (1u << 6) | (1u << 13));
    EXPECT_EQ(seite.liste.GetColumnCount(), 7);
}

// The colour an image of the list's state images leaves at (x, y) drawn over magenta.
COLORREF ZustandsPunkt(CImageList& bilder, int bild, int x, int y) {
    // Magenta serves as the ground because a clear pixel lets it through: a result of RGB(255, 0,
    // 255) means that the image draws nothing at that point.
    return listetest::BildPunkt(bilder, bild, x, y, RGB(255, 0, 255));
}

TEST_F(ListenSeite, RowImagesShowNoneMarkedAndFocusAndTheButtonsTheirIcons) {
    CImageList& bilder = seite.ZustandsBilder();
    // The image index is the row's state: 0 for none, 1 for marked, 2 for focus. The item image
    // checks below rest on this order.
    ASSERT_EQ(bilder.GetImageCount(), 3);
    int breite = 0, hoehe = 0;
    ASSERT_TRUE(ImageList_GetIconSize(bilder.GetSafeHandle(), &breite, &hoehe));
    EXPECT_EQ(breite, 15);
    EXPECT_EQ(hoehe, 15);
    EXPECT_EQ(seite.liste.GetImageList(LVSIL_SMALL), &bilder);
    // White is the clear ground: none shows nothing, marked a green arrow, focus a blue ball.
    for (int bild = 0; bild < 3; ++bild)
        EXPECT_EQ(ZustandsPunkt(bilder, bild, 0, 0), RGB(255, 0, 255)) << bild;
    EXPECT_EQ(ZustandsPunkt(bilder, 0, 8, 7), RGB(255, 0, 255));
    COLORREF const pfeil = ZustandsPunkt(bilder, 1, 8, 7);
    // The colours are compared by a lead of more than 60 over the other two channels, so the exact
    // shade of the picture does not matter.
    EXPECT_GT(GetGValue(pfeil), GetRValue(pfeil) + 60);
    EXPECT_GT(GetGValue(pfeil), GetBValue(pfeil) + 60);
    COLORREF const kugel = ZustandsPunkt(bilder, 2, 9, 9);
    EXPECT_GT(GetBValue(kugel), GetRValue(kugel) + 60);
    EXPECT_GT(GetBValue(kugel), GetGValue(kugel) + 60);

    for (int r = 0; r < seite.liste.GetItemCount(); ++r)
        ASSERT_EQ(seite.liste.GetItemImage(r, 0), 0) << r;
    // Leaves exactly the given row selected. The others must be cleared, since the mark button
    // works on the whole selection.
    auto waehle = [&](int row) {
        for (int r = 0; r < seite.liste.GetItemCount(); ++r)
            seite.liste.SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
    };
    // Presses a button as its parent hears of it, by WM_COMMAND with BN_CLICKED. The handler has
    // finished when the call returns.
    auto knopf = [&](int id) { seite.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    waehle(1);
    knopf(CGtrArPrListeSeite::IdMarkieren);
    EXPECT_EQ(seite.liste.GetItemImage(1, 0), 1);
    waehle(3);
    knopf(CGtrArPrListeSeite::IdHervorheben);
    EXPECT_EQ(seite.liste.GetItemImage(3, 0), 2);
    // The focus wins over a mark; moving the focus gives the old row its mark image back.
    knopf(CGtrArPrListeSeite::IdMarkieren);
    EXPECT_EQ(seite.liste.GetItemImage(3, 0), 2);
    waehle(1);
    knopf(CGtrArPrListeSeite::IdHervorheben);
    EXPECT_EQ(seite.liste.GetItemImage(1, 0), 2);
    EXPECT_EQ(seite.liste.GetItemImage(3, 0), 1);
    // Rebuilt rows keep their images; clearing all marks leaves the focus.
    seite.KopfGeklickt(Spalte(1));
    // The sort has moved the rows, so the focus is looked for by its image and no longer by row
    // number. Two measurements are marked by now, but one of them also has the focus and shows
    // image 2, which leaves a single image 1 to count.
    int fokus = -1, markiert = 0;
    for (int r = 0; r < seite.liste.GetItemCount(); ++r) {
        int const bild = seite.liste.GetItemImage(r, 0);
        fokus = bild == 2 ? r : fokus;
        markiert += bild == 1;
    }
    ASSERT_GE(fokus, 0);
    EXPECT_EQ(seite.liste.GetItemDataPtr(fokus), m_modul.ListenSeite()->Fokus());
    EXPECT_EQ(markiert, 1);
    knopf(CGtrArPrListeSeite::IdMarkenLoeschen);
    for (int r = 0; r < seite.liste.GetItemCount(); ++r)
        EXPECT_EQ(seite.liste.GetItemImage(r, 0), r == fokus ? 2 : 0) << r;
    // Right and Left (left to the list) move the focus a row down and up; the row it reaches gets
    // the keyboard focus.
    int const schritt = fokus + 1 < seite.liste.GetItemCount() ? 1 : -1;
    UINT const hin = schritt > 0 ? 0x27 : 0x25, zurueck = schritt > 0 ? 0x25 : 0x27;
    EXPECT_FALSE(seite.TasteGedrueckt(hin));
    EXPECT_EQ(seite.liste.GetItemImage(fokus + schritt, 0), 2);
    // The row left behind shows image 0 and not 1, because all marks were cleared before.
    EXPECT_EQ(seite.liste.GetItemImage(fokus, 0), 0);
    EXPECT_EQ(seite.liste.GetNextItem(-1, LVNI_FOCUSED), fokus + schritt);
    EXPECT_FALSE(seite.TasteGedrueckt(zurueck));
    EXPECT_EQ(seite.liste.GetItemImage(fokus, 0), 2);
    EXPECT_EQ(seite.liste.GetNextItem(-1, LVNI_FOCUSED), fokus);

    std::set<HICON> gesehen;
    for (auto [id, bild] :
         {std::pair{CGtrArPrListeSeite::IdAktualisieren, 159u}, std::pair{CGtrArPrListeSeite::IdHervorheben, 153u},
          std::pair{CGtrArPrListeSeite::IdMarkieren, 152u}, std::pair{CGtrArPrListeSeite::IdMarkenLoeschen, 212u},
          std::pair{CGtrArPrListeSeite::IdOptionen, 194u}}) {
        auto const* b = static_cast<CButton*>(seite.GetDlgItem(id));
        ASSERT_NE(b, nullptr) << id;
        HICON const icon = PellionKnopfBild(bild);
        ASSERT_NE(icon, nullptr) << bild;
        // The handles themselves are compared, so PellionKnopfBild has to give out the same icon
        // handle that the button was given, not a new copy on each call.
        EXPECT_EQ(b->GetIcon(), icon) << id;
        EXPECT_NE(b->GetStyle() & BS_ICON, 0u) << id;
        gesehen.insert(icon);
    }
    // A set drops duplicates, so a size of 5 proves that no two buttons share an icon.
    EXPECT_EQ(gesehen.size(), 5u);
    // The tool tips (German here).
    for (auto [id, text] : {std::pair{int(CGtrArPrListeSeite::IdAktualisieren), L"Darstellung aktualisieren"},
                            std::pair{int(CGtrArPrListeSeite::IdHervorheben), L"Selektierte Messung hervorheben"},
                            std::pair{int(CGtrArPrListeSeite::IdMarkieren), L"Selektierte Messung(en) markieren"},
                            std::pair{int(CGtrArPrListeSeite::IdMarkenLoeschen), L"Alle Markierungen aufheben"},
                            std::pair{int(CGtrArPrListeSeite::IdOptionen), L"Optionen"}}) {
        CString tip;
        seite.Tips().GetText(tip, seite.GetDlgItem(id));
        EXPECT_EQ(tip, CString(text)) << id;
    }
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-measurement-list-images.png"), 0u);
}

TEST_F(ListenSeite, MarksAndFocusSetByTheHostsShowInTheRowImages) {
    ASSERT_GE(seite.liste.GetItemCount(), 3);
    CMessungReferenz* const zweite = seite.liste.GetItemDataPtr(2);
    // Command 21 marks by serial number, and command 24 below sets the focus by measurement. Other
    // rows may carry the same serial number, so each row's image is compared with its own mark
    // instead of expecting just one marked row.
    m_modul.OnExternesKommando(21, nullptr, zweite->Seriennummer().GetString(), nullptr);
    ASSERT_TRUE(zweite->IstMarkiert());
    for (int r = 0; r < seite.liste.GetItemCount(); ++r)
        EXPECT_EQ(seite.liste.GetItemImage(r, 0), seite.liste.GetItemDataPtr(r)->IstMarkiert() ? 1 : 0) << r;
    m_modul.OnExternesKommando(24, seite.liste.GetItemDataPtr(0), nullptr, nullptr);
    EXPECT_EQ(seite.liste.GetItemImage(0, 0), 2);
    m_modul.OnExternesKommando(24, zweite, nullptr, nullptr);
    // Row 0 loses the focus to row 2 and must fall back to its own mark state, which depends on
    // whether it shares the serial number marked above.
    EXPECT_EQ(seite.liste.GetItemImage(0, 0), seite.liste.GetItemDataPtr(0)->IstMarkiert() ? 1 : 0);
    EXPECT_EQ(seite.liste.GetItemImage(2, 0), 2);
    // A measurement the list does not hold leaves no focus, and no row shows one.
    CMessungReferenz fremd(m_modul.Messungen());
    m_modul.OnExternesKommando(24, &fremd, nullptr, nullptr);
    // Row 2 was marked by the first command, so losing the focus uncovers its mark image 1.
    EXPECT_EQ(seite.liste.GetItemImage(2, 0), 1);
    // The evaluation dialog and the data boxes mark through the list's operations: the rows of the
    // active page show it at once.
    CGtrArPrListe& liste = *m_modul.ListenSeite();
    CMessungReferenz* const dritte = seite.liste.GetItemDataPtr(3);
    // Expects image 0 or 1 in every row, which holds because the foreign measurement has just left
    // the list without a focus. A focused row would show 2 and fail here.
    auto bilderWieMarken = [&] {
        for (int r = 0; r < seite.liste.GetItemCount(); ++r)
            EXPECT_EQ(seite.liste.GetItemImage(r, 0), seite.liste.GetItemDataPtr(r)->IstMarkiert() ? 1 : 0) << r;
    };
    // The new state is the opposite of the present one, here and in the call by serial number
    // below. Both calls thus really change something, and a stale image would be noticed.
    liste.MessungMarkieren(dritte, !dritte->IstMarkiert());
    bilderWieMarken();
    EXPECT_GE(liste.MessungenMarkierenNach(dritte->Seriennummer(), 0, dritte->IstMarkiert() ? 0 : 1), 1);
    bilderWieMarken();
}

TEST_F(ListenSeite, TheShortInformationWindowIsShownOnDemandAndFollowsTheFocusWhileShown) {
    CMessungKurzinfoDialog& fenster = seite.Kurzinfo();
    CGtrArPrListe& liste = *m_modul.ListenSeite();
    // The rows selected in the window and, for the commands called here directly, in the list.
    auto waehle = [&](int row) {
        for (int r = 0; r < seite.liste.GetItemCount(); ++r)
            seite.liste.SetItemState(r, r == row ? LVIS_SELECTED : 0, LVIS_SELECTED);
        // The page's handlers read the selection of the control, while commands called on the list
        // directly use the list's own selection, so both are set to the same row.
        liste.Selektion({row});
    };
    // A focus change before it was ever shown opens nothing.
    waehle(4);
    EXPECT_TRUE(seite.TasteGedrueckt(0x20));
    EXPECT_FALSE(fenster.m_gezeigt);
    EXPECT_EQ(fenster.GetSafeHwnd(), nullptr);
    // "Messung-Kurzinformation" shows the selected row's measurement and becomes the double-click
    // action.
    waehle(2);
    liste.MenueBefehl(32830);
    // Choosing the command also switches the double-click action from the default 0, focus the
    // row, to 2, show its information. The double click further down relies on this.
    EXPECT_EQ(liste.DoppelKlickAktion(), 2);
    ASSERT_TRUE(fenster.m_gezeigt);
    ASSERT_NE(fenster.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(fenster.IsWindowVisible());
    CString titel;
    fenster.GetWindowText(titel);
    EXPECT_EQ(titel, PellionLoadString(265));
    EXPECT_EQ(titel, CString(L"Messung-Kurzinformation"));
    EXPECT_EQ(fenster.m_messung, seite.liste.GetItemDataPtr(2));
    EXPECT_EQ(m_modul.KurzinfoMessung(), seite.liste.GetItemDataPtr(2));
    // While shown it follows a new focus, not a cleared one.
    waehle(6);
    EXPECT_TRUE(seite.TasteGedrueckt(0x20));
    EXPECT_EQ(fenster.m_messung, seite.liste.GetItemDataPtr(6));
    // The second press on the same row takes the focus away again. The window then keeps row 6
    // instead of going empty.
    EXPECT_TRUE(seite.TasteGedrueckt(0x20));
    EXPECT_EQ(liste.Fokus(), nullptr);
    EXPECT_EQ(fenster.m_messung, seite.liste.GetItemDataPtr(6));
    // A double click with action 2 shows the clicked row; "Woher?" shows its row too.
    seite.liste.m_DblClickCallback(8, 0);
    EXPECT_EQ(fenster.m_messung, seite.liste.GetItemDataPtr(8));
    waehle(9);
    liste.Woher();
    EXPECT_EQ(fenster.m_messung, seite.liste.GetItemDataPtr(9));
    // A focus set from outside the list (a data box, the module) updates it as well.
    EXPECT_TRUE(liste.MessungHervorheben(seite.liste.GetItemDataPtr(10)));
    EXPECT_EQ(fenster.m_messung, seite.liste.GetItemDataPtr(10));
}

// The expected serial numbers of a filter of the archives' catalogue.
std::set<std::wstring> KatalogFilter(std::filesystem::path const& ordner, std::string const& name) {
    std::ifstream katalog(ordner / "catalogue.txt");
    std::string zeile;
    while (std::getline(katalog, zeile)) {
        // A search from position 0 that must also match at 0 tests for the start of the line. The
        // tab after the name keeps "type" from matching a longer name such as "type2".
        if (zeile.rfind("filter\t" + name + "\t", 0) != 0)
            continue;
        // The serial numbers stand behind the last tab, separated by commas: a field "A1,A2" gives
        // the two entries A1 and A2.
        std::string const liste = zeile.substr(zeile.rfind('\t') + 1);
        std::set<std::wstring> serien;
        std::stringstream teile(liste);
        // Widens the text character by character without decoding it, which is right for ASCII
        // serial numbers.
        for (std::string serie; std::getline(teile, serie, ',');)
            serien.insert(std::wstring(serie.begin(), serie.end()));
        return serien;
    }
    ADD_FAILURE() << "no filter " << name;
    return {};
}

TEST_F(ListenSeite, MarkingWithTheFilterDialogTogglesWhatPassesItsFields) {
    using FF = CArchivFilterFileDialog;
    std::set<std::wstring> const typB = KatalogFilter(m_ordner.Path(), "type");
    std::set<std::wstring> const typCundP3 = KatalogFilter(m_ordner.Path(), "info-and-type");
    ASSERT_FALSE(typB.empty());
    ASSERT_FALSE(typCundP3.empty());
    // Collects the serial numbers of the marked rows and checks on the way that each shows the
    // mark image. This test sets no focus, which would hide a mark behind image 2.
    auto markierte = [&] {
        std::set<std::wstring> serien;
        for (int r = 0; r < seite.liste.GetItemCount(); ++r) {
            CMessungReferenz* m = seite.liste.GetItemDataPtr(r);
            if (m->IstMarkiert()) {
                serien.insert(seite.liste.GetItemText(r, Spalte(1)).GetString());
                EXPECT_EQ(seite.liste.GetItemImage(r, 0), 1) << r;
            }
        }
        return serien;
    };
    auto filtern = [&](std::function<void(CWnd&)> felder) {
        // The dialog is found as the active window while it runs modally. The number of steps that
        // ran is checked as well: had no dialog come up, the expectations inside the step would
        // not have been tested at all.
        size_t const gelaufen =
            facettatest::DuringModal([&] { seite.MitFilterMarkieren(); }, {[&] {
                                         CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
                                         ASSERT_NE(dialog, nullptr);
                                         // A dialog of its own defaults each time: nothing of the last run is shown.
                                         EXPECT_EQ(facettatest::ControlText(*dialog, FF::IdTyp), L"");
                                         EXPECT_EQ(dialog->IsDlgButtonChecked(FF::IdZeitraum), BST_UNCHECKED);
                                         felder(*dialog);
                                         dialog->SendMessage(WM_COMMAND, IDOK, 0);
                                     }});
        EXPECT_EQ(gelaufen, 1u);
    };
    filtern([](CWnd& d) { d.SetDlgItemText(FF::IdTyp, L"Typ-B"); });
    EXPECT_EQ(markierte(), typB);
    // A second filter adds its own; the type with an information pair.
    filtern([](CWnd& d) {
        d.SetDlgItemText(FF::IdTyp, L"Typ-C");
        // The control ids of the information pairs follow one another, so + 1 addresses the second
        // title and the second value.
        d.SetDlgItemText(FF::IdInfoTitel1 + 1, L"Pruefer");
        d.SetDlgItemText(FF::IdInfoWert1 + 1, L"P3");
    });
    // The second run must leave the marks of the first in place, so the union of both sets is
    // expected.
    std::set<std::wstring> beide = typB;
    beide.insert(typCundP3.begin(), typCundP3.end());
    EXPECT_EQ(markierte(), beide);
    // The same filter again toggles its measurements back.
    filtern([](CWnd& d) { d.SetDlgItemText(FF::IdTyp, L"Typ-B"); });
    // Filtering toggles, it does not just set: the measurements of type B lose their marks, and
    // those from the second filter remain.
    EXPECT_EQ(markierte(), typCundP3);
    // Cancel changes nothing.
    facettatest::DuringModal([&] { seite.MitFilterMarkieren(); }, {[&] {
                                 CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
                                 ASSERT_NE(dialog, nullptr);
                                 // With OK this entry would have toggled the marks of type C, so
                                 // an unchanged set shows that Cancel dropped it.
                                 dialog->SetDlgItemText(FF::IdTyp, L"Typ-C");
                                 dialog->SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
    EXPECT_EQ(markierte(), typCundP3);
    EXPECT_TRUE(boxen.empty());
}

}  // namespace
