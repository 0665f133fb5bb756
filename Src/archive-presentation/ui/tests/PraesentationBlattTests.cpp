// The presentation's sheet offscreen: its pages, the archive page over the engine's list, the
// way in through the module, the Cancel button's label, refused closing, F2 to F12, the
// module's menu entries and its hiding, the archive page's group menu, the database page over
// the module's engine, pictures and tool tips.
#include "archive-presentation/presentation/GtrArPrArchive.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"
#include "archive-presentation/presentation/PraesentationFenster.h"
#include "archive-presentation/reports/GtrArPrRapport.h"
#include "archive-presentation/Fernbedienung.h"
#include "archive-presentation/data-boxes/DarstellOptionen.h"
#include "archive-presentation/data-boxes/DatenBoxInfo.h"
#include "archive-presentation/data-page/DatenKommandos.h"
#include "archive-presentation/data-page/GtrArPrDatenBaum.h"
#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/layouts/GtrArPrLayouts.h"
#include "archive-presentation/ui/wizards/AuswerteSheet.h"
#include "archive-presentation/ui/DatenAuflistungDialog.h"
#include "archive-presentation/ui/data-dialogs/EzakeweClavisFilter.h"
#include "archive-presentation/ui/layouts/GraphikZuordnenDialog.h"
#include "archive-presentation/ui/GtrArchivPresentPSheet.h"
#include "archive-presentation/ui/KleineDialoge.h"
#include "archive-presentation/ui/reports/RapportEditDialog.h"
#include "archive-presentation/ui/reports/RapportParameterDialog.h"
#include "archive-presentation/ui/measurement-list/GtrArPrGruppenSeite.h"
#include "archive-presentation/measurement-list/GtrArPrGruppen.h"
#include "archive-presentation/measurement-list/GtrArPrListe.h"
#include "archive-presentation/ui/tests/BlattTestHilfen.h"
#include "archive-presentation/ui/tests/DialogBeantworten.h"

#include "archive/MessungReferenz.h"
#include "databases/ui/ResultDbQueryDialog.h"
#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "module-framework/CommandDispatcher.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/ui/DatabaseConnectionListDialog.h"

#include "FacettaTestSupport.h"
#include "dialog-toolkit/ui/SmallControls.h"
#include "SeaTestSupport.h"

#include "Bellcove/PrWin.h"
#include "Bellcove/ResourceList.h"
#include "Bellcove/ResourceSea.h"

#include "result-views/Progress.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/testing/Environment.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QTimer>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using pelliontest::DialogBeantworten;
using pelliontest::Reiter;

// Fixture of the sheet tests: a temporary folder with measurement archives, a dispatcher, an
// application sea and one created module, fresh for each test. A test either puts a sheet of its
// own on the stack over m_modul, or lets the module open its sheet and fetches that with VomModul.
// Message boxes run into the hook set here, so a box leaves its text in boxen instead of stopping
// the run.
class PraesentationBlatt : public ::testing::Test {
protected:
    // The order matters: the resource language is set before the module is created, because the
    // tests compare German texts, and the message box hook stands before the first fatal check. If
    // writing the archives fails, the test body is skipped but TearDown still runs, and m_vorher
    // then already holds the hook it has to put back.
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Notes the text first and then gives the default answer for the box type, so the code
        // under test goes on as if a user had confirmed. The lambda holds this fixture's address;
        // it must be taken off again before the fixture goes.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            return platform::DefaultMessageBoxAnswer(typ);
        });
        ASSERT_TRUE(pelliontest::ArchiveSchreiben(m_ordner.Path()));
        // Dispatcher, then sea with its folder, then Create: the same three calls in the same
        // order also set up the further modules in the tests below. The name given to Create is
        // part of the module's keys in the sea, as in "ArchivPresent-BeimStartOffen".
        m_modul.ConnectCommandDispatcher(&m_dispatcher);
        m_modul.AttachApplicationSea(&m_sea, m_ordner.WidePath());
        m_modul.Create(L"ArchivPresent", nullptr);
    }
    // The hook and the resource language are set through free functions and would outlast the
    // fixture. Taking the hook off here also makes sure that no box text arrives in boxen while
    // the members are being destroyed.
    void TearDown() override {
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    // Only joins the folder and the name; nothing checks that the file exists. The test of the
    // wide line uses this to name a copy it has yet to make.
    CString Archiv(char const* name) const { return CString((m_ordner.Path() / name).c_str()); }
    // The sheet shown with its data page active; null when the page has no window.
    CGtrArPrDaten* DatenSeiteOeffnen() {
        // Opens the sheet, fetches it and picks the data page, in that order: the page's window is
        // made when the page is first shown, so testing the handle earlier would give null. The
        // result is also null without a sheet. It points into the sheet object and is good only as
        // long as that object lives.
        m_modul.DialogZeigen();
        CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
        if (blatt == nullptr)
            return nullptr;
        blatt->SeiteWaehlen(L'D');
        return blatt->datenSeite.GetSafeHwnd() != nullptr ? &blatt->datenSeite : nullptr;
    }
    // The layout "Eins" with the text box "Serien" at position A, and that box.
    void SerienLayoutLaden() {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the module loads it. The text starts with the UTF-8 byte order mark
        // and uses CR LF line ends.
        std::ofstream(m_ordner.Path() / "L1.sea", std::ios::binary)
            << "\xef\xbb\xbfLayoutName: Eins\r\nPage.Modules: {\r\n\tCGTextBox Serien Serien 63\r\n}\r\n"
               "Serien_CGRectangle: 1 1 1 5 0\r\n";
        // A fatal check leaves only this helper, not the test that called it. Callers therefore
        // wrap the call in ASSERT_NO_FATAL_FAILURE, which ends the test as well.
        ASSERT_NE(m_modul.LayoutLaden(L"L1.sea"), nullptr);
    }
    CGTextBox* SerienTextBox() {
        // Needs a loaded layout, so SerienLayoutLaden comes first. The cast gives null when the
        // module at position A is something other than a text box.
        return dynamic_cast<CGTextBox*>(m_modul.LayoutSeite()->SeiteAn(0)->SubModules().FindModuleByPositionCode(L"A"));
    }
    // The text box shows the serial numbers of both measurements of two.mzq.
    static bool ZeigtBeideSerien(CGTextBox& text) {
        // Both serial numbers have to be in the text, so one measurement alone does not count as
        // shown. The other way round, false already follows when one of the two is absent.
        std::string const inhalt = platform::ToUtf8(text.GetTextStr());
        return inhalt.find("S2-1") != std::string::npos && inhalt.find("S2-2") != std::string::npos;
    }
    // Reads the lines from the list control, not from the engine's list, so what is compared is
    // what a user would see. A page without its list control gives an empty vector, the same as an
    // empty list.
    static std::vector<std::wstring> Zeilen(CWnd& seite) {
        std::vector<std::wstring> zeilen;
        auto* liste = static_cast<CListBox*>(seite.GetDlgItem(CGtrArPrArchivSeite::IdListe));
        for (int i = 0; liste != nullptr && i < liste->GetCount(); ++i) {
            CString text;
            liste->GetText(i, text);
            zeilen.emplace_back(text.GetString());
        }
        return zeilen;
    }

    // The declaration order is the lifetime order. The module is given the addresses of the
    // dispatcher and the sea and the path of the folder, so it stands after them and is destroyed
    // before them.
    seatest::ScopedSeas m_seen;
    seatest::TempFolder m_ordner;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    CGtrArchivPresent m_modul;
    // Texts of the message boxes in the order they came. Tests that expect a further box either
    // clear it first or count on from what is there.
    std::vector<std::wstring> boxen;

private:
    // The hook that was in place before SetUp; TearDown puts it back.
    platform::MessageBoxHook m_vorher;
};

}  // namespace

// Takes the archive page through its buttons by sending it the commands a click would send. After
// each step both sides are compared: the lines in the list control and the number of measurements
// in the engine. The archives hold as many measurements as their names say, so the sums can be
// followed: 2 + 3, then 40, then 42.
TEST_F(PraesentationBlatt, PagesAndTheArchivePageOverTheEnginesList) {
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    // Loaded with a suffix for the names. The page shows it in quotes after the archive's name,
    // which gives the line three "-X" further down.
    ASSERT_TRUE(m_modul.ArchivSeite()->ArchivEinlesen(Archiv("three.mzq"), true, L"-X"));
    CGtrArchivPresentPSheet blatt(m_modul);
    blatt.Zeigen();
    ASSERT_NE(blatt.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_modul.DialogOffen());
    // Six tabs, in the sheet's order. The database page is not among them, because the module has
    // not been told to show it.
    EXPECT_EQ(Reiter(blatt),
              (std::vector<std::wstring>{L"Liste", L"Gruppen", L"Daten", L"Archive", L"Grafik", L"Rapport"}));
    EXPECT_EQ(facettatest::ControlText(blatt, IDCANCEL), L"Schlie\u00dfen");
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-presentation-sheet.png"), 0u);

    // Pages are picked by a letter: A is the archive page, and elsewhere L stands for the list, G
    // for the groups, D for the data, R for the report and S for the database page.
    blatt.SeiteWaehlen(L'A');
    EXPECT_EQ(blatt.GetActivePage(), &blatt.archivSeite);
    EXPECT_EQ(Zeilen(blatt.archivSeite), (std::vector<std::wstring>{L"two", L"three \"-X\""}));
    EXPECT_GT(facettatest::RenderPicture(blatt, "pellion-archive-page.png"), 0u);

    // Remove without a selection: string 37; with one: the archive and its measurements go.
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdEntfernen, BN_CLICKED), 0);
    // Fatal, because the next line reads the first element. The later removals raise no new box,
    // which the tests do not count again here.
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0], L"Bitte selektieren Sie den betreffenden Eintrag in der Liste.");
    auto* liste = static_cast<CListBox*>(blatt.archivSeite.GetDlgItem(CGtrArPrArchivSeite::IdListe));
    liste->SetCurSel(0);
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdEntfernen, BN_CLICKED), 0);
    EXPECT_EQ(Zeilen(blatt.archivSeite), std::vector<std::wstring>{L"three \"-X\""});
    EXPECT_EQ(m_modul.Messungen()->Anzahl(), 3u);
    // Needs no selection, unlike the removal of one archive: the list is empty and the engine
    // holds no measurement afterwards.
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdAlleEntfernen, BN_CLICKED), 0);
    EXPECT_TRUE(Zeilen(blatt.archivSeite).empty());
    EXPECT_EQ(m_modul.Messungen()->Anzahl(), 0u);

    // Adding through the open-file dialog.
    auto const vorher =
        platform::SetOpenFilesHook([this](platform::OpenFileRequest const& request, std::vector<CString>& pfade) {
            EXPECT_EQ(request.title, L"Archiv-Datei laden");
            // The mask looks only at the two flags that matter, several files at once and existing
            // files only. Further flags in the request do not make the check fail.
            EXPECT_EQ(request.flags & (OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST),
                      DWORD(OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST));
            EXPECT_EQ(request.nameChars, 260000u);
            pfade = {Archiv("forty.mzq")};
            return true;
        });
    m_modul.ArchivSeite()->m_mindestGroesse = 1;
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdHinzufuegen, BN_CLICKED), 0);
    // Right after loading a line tells the number read.
    EXPECT_EQ(Zeilen(blatt.archivSeite), std::vector<std::wstring>{L"forty [40]"});
    // The 5 earlier measurements were removed before, so the 40 are those of this archive alone.
    EXPECT_EQ(m_modul.Messungen()->Anzahl(), 40u);
    // Several archives chosen at once: each is loaded, in the dialog's order.
    blatt.archivSeite.SetDlgItemText(CGtrArPrArchivSeite::IdMindestgroesse, L"0");
    // The list is emptied so that only the two chosen archives are in it afterwards. The minimum
    // size in the page's field was set to 0 just before: two.mzq is below 10 kB, and with that
    // default limit it would be answered with a box.
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdAlleEntfernen, BN_CLICKED), 0);
    platform::SetOpenFilesHook([this](platform::OpenFileRequest const&, std::vector<CString>& pfade) {
        pfade = {Archiv("two.mzq"), Archiv("forty.mzq")};
        return true;
    });
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdHinzufuegen, BN_CLICKED), 0);
    platform::SetOpenFilesHook(vorher);
    EXPECT_EQ(Zeilen(blatt.archivSeite), (std::vector<std::wstring>{L"two [2]", L"forty [40]"}));
    EXPECT_EQ(m_modul.Messungen()->Anzahl(), 42u);

    // Reading the selected archive again: its line goes and the new one, with the number read,
    // comes last; the other line stays as it was.
    liste->SetCurSel(0);
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdNeuLesen, BN_CLICKED), 0);
    EXPECT_EQ(Zeilen(blatt.archivSeite), (std::vector<std::wstring>{L"forty [40]", L"two [2]"}));
    // The number stays at 42 because reading again replaces the archive's measurements. If the old
    // 2 were kept beside the new ones, it would be 44.
    EXPECT_EQ(m_modul.Messungen()->Anzahl(), 42u);
    // Coming back to the page rebuilds the list: names only.
    blatt.SeiteWaehlen(L'L');
    // Leaving the page and coming back is what triggers the rebuild. The counts in brackets belong
    // to lines added since the last rebuild and are gone with it, while the order of the archives
    // stays.
    blatt.SeiteWaehlen(L'A');
    EXPECT_EQ(Zeilen(blatt.archivSeite), (std::vector<std::wstring>{L"forty", L"two"}));
}

// The archive list scrolls sideways over its widest line: rebuilt, the widest line's width in
// the list's font; a line added after loading widens it, a narrower one leaves it.
TEST_F(PraesentationBlatt, TheArchiveListScrollsOverItsWidestLine) {
    // The long name makes a line wider than the list. Only the name counts here; the file itself
    // is a copy of forty.mzq.
    CString const lang =
        Archiv("Archiv_mit_einem_Namen_der_viel_breiter_ist_als_die_Liste_der_geladenen_Archive_2024-036.mzq");
    std::filesystem::copy_file(std::filesystem::path(Archiv("forty.mzq").GetString()),
                               std::filesystem::path(lang.GetString()));
    // Loaded before the sheet is built, so the first extent comes from a rebuild of the list, not
    // from a line added later.
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("three.mzq"), true));
    CGtrArchivPresentPSheet blatt(m_modul);
    blatt.Zeigen();
    blatt.SeiteWaehlen(L'A');
    // The toolkit's list box, which shows a line too long for it as its tip.
    auto* liste = dynamic_cast<CListBoxX*>(blatt.archivSeite.GetDlgItem(CGtrArPrArchivSeite::IdListe));
    // The dynamic cast also proves the type: a plain list box in this place would give null here.
    ASSERT_NE(liste, nullptr);
    // Measures a text in the list's own font, since a width in the device context's default font
    // would not be comparable with the extent. The previous font is selected back before the
    // context is destroyed, so that the list's font is not left selected in it.
    auto const breite = [liste](wchar_t const* text) {
        CClientDC dc(liste);
        CFont* const vorher = dc.SelectObject(liste->GetFont());
        int const cx = dc.GetTextExtent(text).cx;
        dc.SelectObject(vorher);
        return cx;
    };
    CRect innen;
    liste->GetClientRect(&innen);
    EXPECT_EQ(liste->GetHorizontalExtent(), breite(L"three"));
    // A short line gives an extent below the list's inner width, so there is nothing to scroll to
    // yet.
    EXPECT_LT(liste->GetHorizontalExtent(), innen.Width());

    // Loaded through the file dialog: the line with the number read widens the extent.
    m_modul.ArchivSeite()->m_mindestGroesse = 0;
    blatt.archivSeite.SetDlgItemText(CGtrArPrArchivSeite::IdMindestgroesse, L"0");
    auto const vorher = platform::SetOpenFilesHook([&](platform::OpenFileRequest const&, std::vector<CString>& pfade) {
        // The long archive comes first and the short one second. Only in this order can the later
        // line show that a narrower text does not shrink the extent.
        pfade = {lang, Archiv("two.mzq")};
        return true;
    });
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdHinzufuegen, BN_CLICKED), 0);
    platform::SetOpenFilesHook(vorher);
    std::vector<std::wstring> const zeilen = Zeilen(blatt.archivSeite);
    ASSERT_EQ(zeilen.size(), 3u);
    EXPECT_EQ(zeilen[2], L"two [2]");
    // Measured on the line as it is shown, with the number read in brackets, not on the file name.
    int const lange = breite(zeilen[1].c_str());
    // Guards the test itself: were the long name to fit into the list, the extent check below
    // would say nothing about scrolling.
    EXPECT_GT(lange, innen.Width()) << "the long line is wider than the list";
    EXPECT_EQ(liste->GetHorizontalExtent(), lange) << "the shorter line after it leaves the extent";

    // Rebuilt without the long line, the extent is the widest of the others.
    liste->SetCurSel(1);
    blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdEntfernen, BN_CLICKED), 0);
    // Removing the line is followed by a change of page, since the rebuild on coming back is what
    // computes the extent afresh.
    blatt.SeiteWaehlen(L'L');
    blatt.SeiteWaehlen(L'A');
    EXPECT_EQ(Zeilen(blatt.archivSeite), (std::vector<std::wstring>{L"three", L"two"}));
    // After the rebuild the lines are names only, so "two" is measured without its "[2]".
    EXPECT_EQ(liste->GetHorizontalExtent(), std::max(breite(L"three"), breite(L"two")));
}

// After its file dialog the page reads and writes numbers the C way, chosen or cancelled, also
// when the program ran in a German locale before.
TEST_F(PraesentationBlatt, AfterTheFileDialogNumbersAreTheCWay) {
    // Copied into a string, because setlocale returns a pointer to storage that a later call may
    // overwrite. The locale belongs to the whole process, so the old one is needed at the end.
    std::string const vorher = std::setlocale(LC_NUMERIC, nullptr);
    // Tries the German locale once, to skip the test on machines where it is not installed. The
    // old locale is set again at once; the loop switches for itself.
    if (std::setlocale(LC_NUMERIC, "de_DE.utf8") == nullptr)
        GTEST_SKIP() << "no German locale";
    std::setlocale(LC_NUMERIC, vorher.c_str());
    CGtrArchivPresentPSheet blatt(m_modul);
    blatt.Zeigen();
    blatt.SeiteWaehlen(L'A');
    m_modul.ArchivSeite()->m_mindestGroesse = 0;
    blatt.archivSeite.SetDlgItemText(CGtrArPrArchivSeite::IdMindestgroesse, L"0");
    // Cancelled first, then chosen. The cancelled round must add no line, so the list holds "two
    // [2]" exactly once after the loop.
    for (bool const gewaehlt : {false, true}) {
        auto const haken =
            platform::SetOpenFilesHook([&](platform::OpenFileRequest const&, std::vector<CString>& pfade) {
                if (gewaehlt)
                    pfade = {Archiv("two.mzq")};
                // False is the dialog's cancel. The paths are then left as they were.
                return gewaehlt;
            });
        // Set anew in each round right before the click, because the round before ended in the "C"
        // locale. What the check sees can therefore only come from this click.
        std::setlocale(LC_NUMERIC, "de_DE.utf8");
        blatt.archivSeite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrArchivSeite::IdHinzufuegen, BN_CLICKED), 0);
        platform::SetOpenFilesHook(haken);
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C") << gewaehlt;
    }
    EXPECT_EQ(Zeilen(blatt.archivSeite), std::vector<std::wstring>{L"two [2]"});
    // The locale is put back for the tests that run after this one.
    std::setlocale(LC_NUMERIC, vorher.c_str());
}

// DialogSchliessen obeys the ban set with DialogSchliessenVerboten: with it the sheet stays open,
// without it the same call closes it. The successful close also writes to the sea whether the
// sheet is to be open at the next start.
TEST_F(PraesentationBlatt, ClosingIsRefusedWhileForbiddenAndRemembersTheOpenSheet) {
    m_modul.OnPopupDialog();
    ASSERT_TRUE(m_modul.DialogOffen()) << "the module's hook opened the sheet";
    m_modul.DialogSchliessenVerboten(true);
    m_modul.DialogSchliessen();
    EXPECT_TRUE(m_modul.DialogOffen());
    m_modul.DialogSchliessenVerboten(false);
    m_modul.DialogSchliessen();
    EXPECT_FALSE(m_modul.DialogOffen());
    CString zeile;
    // The key is the module's name and "-BeimStartOffen". Only a 0 somewhere in the line is looked
    // for, because the rest of the line is not what is being tested.
    m_sea.GetLine(L"ArchivPresent-BeimStartOffen", zeile);
    EXPECT_NE(zeile.Find(L"0"), -1) << platform::ToUtf8(zeile);
}

// OK and Cancel close the report editor with the active page's handling, and so does closing
// the sheet through the module; Cancel then closes the sheet, unless closing is forbidden. A
// close that is refused leaves the editor open.
TEST_F(PraesentationBlatt, OkCancelAndClosingCloseTheReportEditor) {
    // Follows two things at once, the sheet and the editor opened from its report page. Each block
    // opens the editor again, tries one way of closing and then asks for both windows.
    m_modul.DialogZeigen();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
    ASSERT_NE(blatt, nullptr);
    blatt->SeiteWaehlen(L'R');
    ASSERT_NE(blatt->rapportSeite.GetSafeHwnd(), nullptr);
    CRapportEditDialog& editor = *blatt->rapportSeite.Editor();
    // With closing forbidden, Cancel cannot take the sheet away, so both buttons can be tried on
    // the same open sheet.
    m_modul.DialogSchliessenVerboten(true);
    for (int const knopf : {IDOK, IDCANCEL}) {
        // Opened again in each round, because the button of the round before has closed it.
        editor.Anzeigen();
        ASSERT_NE(editor.GetSafeHwnd(), nullptr);
        blatt->SendMessage(WM_COMMAND, MAKEWPARAM(knopf, BN_CLICKED), 0);
        EXPECT_EQ(editor.GetSafeHwnd(), nullptr) << knopf;
        EXPECT_TRUE(m_modul.DialogOffen()) << knopf;
    }
    editor.Anzeigen();
    // WM_CLOSE to the sheet is refused while closing is forbidden, and the editor stays. The
    // module's own DialogSchliessen right after it does close the editor, although the sheet stays
    // open there too.
    blatt->SendMessage(WM_CLOSE);
    EXPECT_NE(editor.GetSafeHwnd(), nullptr);
    m_modul.DialogSchliessen();
    EXPECT_EQ(editor.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_modul.DialogOffen());
    m_modul.DialogSchliessenVerboten(false);
    // Closing is allowed again, yet OK leaves the sheet open. Only Cancel, the next command,
    // closes it.
    blatt->SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_TRUE(m_modul.DialogOffen());
    blatt->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    EXPECT_FALSE(m_modul.DialogOffen());
    // The editor is the sheet's closing's to close, not the report page window's: it lives with
    // the page, and a sheet window that goes without being closed leaves it open.
    m_modul.DialogZeigen();
    // The sheet pointer and the editor reference from the start of the test are used again here:
    // after closing and showing again, they still stand for the module's sheet and its editor.
    blatt->SeiteWaehlen(L'R');
    editor.Anzeigen();
    // Destroys the window directly, past the sheet's closing handling, so nothing closes the
    // editor on the way.
    blatt->DestroyWindow();
    EXPECT_FALSE(m_modul.DialogOffen());
    EXPECT_NE(editor.GetSafeHwnd(), nullptr);
    // The editor is still open at this point and is closed by hand, so that no window of it is
    // left when the test ends.
    editor.Schliessen();
}

// A deferred refresh of the whole list brings the list page up; both kinds rebuild its rows.
TEST_F(PraesentationBlatt, ADeferredRefreshShowsTheListPageWithItsRowsRebuilt) {
    // The module's refresh is deferred: the call returns at once and the work is done when the
    // message loop runs. The checks before and after PumpPending tell the two moments apart.
    m_modul.DialogZeigen();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
    ASSERT_NE(blatt, nullptr);
    // The list page is shown once before the data page, so that it has a window and a list control
    // whose rows can be counted later.
    blatt->SeiteWaehlen(L'L');
    blatt->SeiteWaehlen(L'D');
    // Loading may leave work in the message queue. It is pumped out first and the data page is
    // chosen again, so that the later change of page comes from the refresh the test asks for.
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    platform::ui::PumpPending();
    blatt->SeiteWaehlen(L'D');
    // False asks for the whole list, which brings the list page up; true, further down, refreshes
    // only the markings and leaves the active page alone.
    m_modul.ListeNeuDarstellen(false);
    EXPECT_EQ(blatt->AktiveSeite(), L'D') << "not before the message loop";
    platform::ui::PumpPending();
    EXPECT_EQ(blatt->AktiveSeite(), L'L');
    // One row for each of the 2 measurements in two.mzq.
    EXPECT_EQ(blatt->listenSeite.liste.GetItemCount(), 2);

    // Three more measurements are read while the list still shows 2 rows. With the markings
    // refresh it has to show 2 + 3 = 5, although the data page stays in front.
    ASSERT_TRUE(m_modul.ArchivSeite()->ArchivEinlesen(Archiv("three.mzq"), true, nullptr));
    blatt->SeiteWaehlen(L'D');
    m_modul.ListeNeuDarstellen(true);
    platform::ui::PumpPending();
    EXPECT_EQ(blatt->AktiveSeite(), L'D') << "only the markings: the page stays";
    EXPECT_EQ(blatt->listenSeite.liste.GetItemCount(), 5);
}

// Closing the sheet tells each page that its window is gone, the active one too.
TEST_F(PraesentationBlatt, ClosingTheSheetLeavesNoPageActive) {
    // A full round of opening, choosing and closing for each page, so that each of them is once
    // the active one when the window goes. After closing, all four flags are checked, not just the
    // one of the page that was in front.
    for (wchar_t const seite : {L'L', L'G', L'A', L'R'}) {
        m_modul.DialogZeigen();
        CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
        ASSERT_NE(blatt, nullptr);
        blatt->SeiteWaehlen(seite);
        // Makes sure the page really was active. Otherwise an inactive flag after closing would
        // prove nothing.
        ASSERT_EQ(blatt->AktiveSeite(), seite);
        m_modul.DialogSchliessen();
        ASSERT_FALSE(m_modul.DialogOffen());
        EXPECT_FALSE(m_modul.ListenSeite()->Aktiv()) << char(seite);
        EXPECT_FALSE(m_modul.GruppenSeite()->Aktiv()) << char(seite);
        EXPECT_FALSE(m_modul.ArchivSeite()->Aktiv()) << char(seite);
        EXPECT_EQ(m_modul.RapportSeite()->SeiteAktiv, 0) << char(seite);
    }
}

// Runs the filter over 13 key codes and three messages and works out the expected answer from the
// same limits. 0x70 is F1 and 0x7C is F13, one key outside the range at each end, so a limit that
// is off by one shows up.
TEST_F(PraesentationBlatt, FunctionKeysTwoToTwelvePassToTheMainWindow) {
    for (unsigned taste = 0x70; taste <= 0x7C; ++taste)
        for (UINT nachricht : {UINT(WM_KEYDOWN), UINT(WM_KEYUP), UINT(WM_CHAR)}) {
            // Only the message and the key code are filled in; the window handle and the rest stay
            // zero.
            MSG msg{};
            msg.message = nachricht;
            msg.wParam = taste;
            // WM_CHAR is excluded because there the number is a character, not a key. 0x71 is F2
            // in WM_KEYDOWN but the letter q in WM_CHAR, and typed text must stay in the sheet.
            bool const erwartet = nachricht != WM_CHAR && taste >= 0x71 && taste <= 0x7B;
            EXPECT_EQ(CGtrArchivPresentPSheet::FunktionstasteDurchlassen(msg), erwartet) << taste << " " << nachricht;
        }
}

// Starts from a menu that already has two entries and checks where the module puts its own. The
// second half goes through commands 1 and 2 and compares what they do to the sheet window with the
// check mark reported for command 1.
TEST_F(PraesentationBlatt, TheModulesMenuEntriesAndCommandStates) {
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 100, L"Erster");
    menu.AppendMenu(MF_STRING, 101, L"Zweiter");
    m_modul.ProcessContextMenu(1);
    ASSERT_TRUE(m_modul.DatenbankSeiteSichtbar());
    // The module adds 4 entries to the 2 present ones, which makes 6. The database entry goes in
    // front of the others and is checked, because choice 1 has just turned that page on; the
    // remaining three go to the end.
    ASSERT_EQ(m_modul.BuildContextMenu(&menu), 4);
    ASSERT_EQ(menu.GetMenuItemCount(), 6);
    struct {
        UINT id;
        wchar_t const* text;
        bool checked;
    } const erwartet[] = {{3, L"SQL-Seite zeigen", true},
                          {100, L"Erster", false},
                          {101, L"Zweiter", false},
                          {4, L"Graphik-Modulbaum zeigen", false},
                          {5, L"Archivstruktur zeigen", false},
                          {6, L"Datenbank-Anbindung...", false}};
    // The item identifiers of the four entries run from 3 to 6, while ProcessContextMenu is given
    // the entry's own number from 1 to 4. Choice 1 is the database page and choice 4 the
    // connection list.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu.GetMenuItemID(i), erwartet[i].id);
        CString text;
        menu.GetMenuString(UINT(i), text, MF_BYPOSITION);
        EXPECT_EQ(text, erwartet[i].text);
        EXPECT_EQ((menu.GetMenuState(UINT(i), MF_BYPOSITION) & MF_CHECKED) != 0, erwartet[i].checked);
    }
    // Command 1 is checked while the sheet window exists.
    CCmdUI zustand;
    // The state object is used three times; before the sheet is opened the check is 0.
    m_modul.OnUpdateUserIfCommand(1, &zustand);
    EXPECT_EQ(zustand.m_nCheck, 0);
    m_modul.OnUserIfCommand(1);
    ASSERT_TRUE(m_modul.DialogOffen());
    m_modul.OnUpdateUserIfCommand(1, &zustand);
    EXPECT_EQ(zustand.m_nCheck, 1);
    ASSERT_NE(CGtrArchivPresentPSheet::VomModul(m_modul), nullptr);
    // The handle is kept, so that the visibility of the same window can be asked for after the
    // module has hidden it.
    HWND const fenster = CGtrArchivPresentPSheet::VomModul(m_modul)->GetSafeHwnd();
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(::IsWindowVisible(fenster));
    // Hiding is not closing: the window still exists, so DialogOffen stays true while
    // IsWindowVisible is false.
    m_modul.OnUserIfCommand(2);
    EXPECT_FALSE(::IsWindowVisible(fenster)) << "command 2 hides the sheet";
    EXPECT_TRUE(m_modul.DialogOffen());
    m_modul.UnsichtbarMachen(false);
    EXPECT_TRUE(::IsWindowVisible(fenster));
    m_modul.DialogSchliessen();
    m_modul.OnUpdateUserIfCommand(1, &zustand);
    EXPECT_EQ(zustand.m_nCheck, 0);
}

// Every button and check box of the archive page shows its whole text (with its picture): the
// control is at least as wide as its ideal size.
TEST_F(PraesentationBlatt, TheArchivePagesButtonsShowTheirWholeTexts) {
    using AS = CGtrArPrArchivSeite;
    // The pictures and texts are on the buttons once the page is shown, so the sheet is opened and
    // the archive page chosen before anything is measured.
    CGtrArchivPresentPSheet blatt(m_modul);
    blatt.Zeigen();
    blatt.SeiteWaehlen(L'A');
    AS& seite = blatt.archivSeite;
    for (int id :
         {AS::IdHinzufuegen, AS::IdEntfernen, AS::IdOrdner, AS::IdAlleEntfernen, AS::IdVorauswahl, AS::IdFilter,
          AS::IdFilterDialog, AS::IdAufraeumen, AS::IdNeuLesen, AS::IdMarkieren, AS::IdGruppe, AS::IdPersistenz}) {
        CWnd* knopf = seite.GetDlgItem(id);
        ASSERT_NE(knopf, nullptr) << id;
        CString text;
        knopf->GetWindowText(text);
        // Zeroed before the message, because a width of 0 asks the button for its ideal width and
        // not for a height at a given width.
        SIZE ideal{};
        ASSERT_TRUE(knopf->SendMessage(BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) << id;
        CRect rechteck;
        knopf->GetWindowRect(&rechteck);
        // Only the width is compared, since a text is cut off at its side. The button's text goes
        // into the failure message.
        EXPECT_GE(rechteck.Width(), ideal.cx) << platform::ToUtf8(text);
    }
}

// "Hinzufügen..." and "Ordner hinzufügen..." ask in a folder of this machine that exists, with no
// file name and no drive letter; a chosen small archive is named in the box with the reason.
TEST_F(PraesentationBlatt, TheArchiveDialogsStartInAnExistingFolderOfThisMachine) {
    using AS = CGtrArPrArchivSeite;
    // Set before the second module is created, so that whatever it reads from the environment
    // while starting finds the test's folder. The variable goes back when the test ends.
    platform::testing::ScopedEnv const daten("XDG_DATA_HOME", (m_ordner.Path() / "daten").c_str());
    // A module of its own, created under the changed environment and with another name, so its
    // entries in the shared sea are kept apart from those of m_modul.
    CGtrArchivPresent modul;
    modul.ConnectCommandDispatcher(&m_dispatcher);
    modul.AttachApplicationSea(&m_sea, m_ordner.WidePath());
    modul.Create(L"ArchivPresent2", nullptr);
    std::vector<platform::OpenFileRequest> fragen;
    CString antwort = Archiv("two.mzq");
    platform::OpenFilesHook const vorher =
        platform::SetOpenFilesHook([&](platform::OpenFileRequest const& frage, std::vector<CString>& pfade) {
            // A copy of the request is kept, because its folder and file name are looked at after
            // the hook has returned.
            fragen.push_back(frage);
            pfade = {antwort};
            return true;
        });
    CGtrArchivPresentPSheet blatt(modul);
    blatt.Zeigen();
    blatt.SeiteWaehlen(L'A');
    AS& seite = blatt.archivSeite;
    seite.SendMessage(WM_COMMAND, MAKEWPARAM(AS::IdHinzufuegen, BN_CLICKED), 0);
    // Taken off before the first fatal check. The hook refers to local variables and must not stay
    // installed when a check leaves the test.
    platform::SetOpenFilesHook(vorher);
    // Exactly one dialog for one click. The folder it was to start in is then tested against the
    // real file system.
    ASSERT_EQ(fragen.size(), 1u);
    std::wstring const ordner(fragen[0].initialFolder.GetString());
    EXPECT_EQ(ordner.find(L"C:"), std::wstring::npos) << platform::ToUtf8(fragen[0].initialFolder);
    EXPECT_TRUE(std::filesystem::is_directory(ordner)) << platform::ToUtf8(fragen[0].initialFolder);
    EXPECT_TRUE(fragen[0].fileName.IsEmpty());
    // two.mzq is smaller than the default minimum of 10 kB: the box says so.
    ASSERT_FALSE(boxen.empty());
    EXPECT_NE(boxen.back().find(L"kleiner als 10 kB"), std::wstring::npos);
    EXPECT_NE(boxen.back().find(antwort.GetString()), std::wstring::npos);
}

// Loading through the module's own calls: the open sheet goes to its archive page, whose file or
// folder dialog asks, and what was chosen is loaded.
TEST_F(PraesentationBlatt, TheModulesInteractiveLoadsUseTheArchivePagesDialogs) {
    // A minimum size of 0 lets the small test archives through; with the default limit they would
    // be refused with a box.
    m_modul.ArchivSeite()->m_mindestGroesse = 0;
    m_modul.OnPopupDialog();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
    ASSERT_NE(blatt, nullptr);
    // The list page is chosen first. When the hook then finds the archive page active, it was the
    // module's call that changed the page.
    blatt->SeiteWaehlen(L'L');
    std::vector<platform::OpenFileRequest> fragen;
    // The active page at the moment a dialog asks, noted inside the hook, because after the call
    // it could no longer be told when the page changed.
    std::vector<wchar_t> seiten;
    CString antwort = Archiv("forty.mzq");
    platform::OpenFilesHook const vorherDateien =
        platform::SetOpenFilesHook([&](platform::OpenFileRequest const& frage, std::vector<CString>& pfade) {
            fragen.push_back(frage);
            seiten.push_back(blatt->AktiveSeite());
            pfade = {antwort};
            return true;
        });
    // The hook for a single file writes into the same lists as the one for several files. If the
    // folder way asked for a file through either of them, the number of requests would no longer
    // be 1.
    platform::OpenFileHook const vorher =
        platform::SetOpenFileHook([&](platform::OpenFileRequest const& frage, CString& pfad) {
            fragen.push_back(frage);
            seiten.push_back(blatt->AktiveSeite());
            pfad = antwort;
            return true;
        });
    m_modul.ArchivLadenInteraktiv();
    ASSERT_EQ(fragen.size(), 1u);
    EXPECT_EQ(fragen[0].title, L"Archiv-Datei laden");
    EXPECT_EQ(fragen[0].filter, L"Mess-Archive (*.mzq)|*.mzq|Alle Dateien (*.*)|*.*||");
    EXPECT_EQ(seiten[0], L'A');
    EXPECT_EQ(Zeilen(blatt->archivSeite), std::vector<std::wstring>{L"forty [40]"});
    EXPECT_EQ(m_modul.Messungen()->Anzahl(), 40u);

    // The folder: every archive in it, chosen in the folder browser, which opens at the last
    // folder (and, without a screen, confirms it); no file is asked for. A file that is no
    // archive is told in the box at the end.
    std::filesystem::path const ordner = m_ordner.Path() / "ordner";
    // The folder gets two readable archives and one file with nonsense in it, so three archives
    // have to be dealt with and one of them rejected.
    std::filesystem::create_directories(ordner);
    for (char const* name : {"two.mzq", "three.mzq"})
        std::filesystem::copy_file(m_ordner.Path() / name, ordner / name);
    std::ofstream(ordner / "kaputt.mzq") << "kaputt";
    // Work left in the message queue by the first load is done before the folder is prepared.
    platform::ui::PumpPending();
    m_modul.ArchivSeite()->m_letzterOrdner = CString(ordner.c_str()) + L"/";
    // The archives of the first part are removed, so that the lines compared at the end come from
    // the folder alone.
    m_modul.AlleArchiveEntfernen();
    blatt->SeiteWaehlen(L'L');
    // Each box with the page that was active when it came.
    std::vector<std::pair<std::wstring, wchar_t>> ordnerBoxen;
    // The progress window open beside the box: its loaded, rejected and remaining counts.
    std::vector<std::vector<int>> fortschritte;
    platform::MessageBoxHook const vorherBox =
        platform::SetMessageBoxHook([&](CString const& text, CString const&, UINT typ) {
            ordnerBoxen.emplace_back(text.GetString(), blatt->AktiveSeite());
            // The progress window can only be looked at while the box is up, so its counts are
            // read here. The active window is accepted only with the expected title; for the empty
            // folder no counts are noted.
            CWnd* fenster = CWnd::FromHandle(::GetActiveWindow());
            CString titel;
            if (fenster != nullptr)
                fenster->GetWindowText(titel);
            if (titel == L"Archive aus Ordner laden") {
                std::vector<int> zahlen;
                for (int id : {OrdnerLadenFortschrittDialog::IdGeladen, OrdnerLadenFortschrittDialog::IdVerworfen,
                               OrdnerLadenFortschrittDialog::IdVerbleibend})
                    zahlen.push_back(std::stoi(facettatest::ControlText(*fenster, id).GetString()));
                fortschritte.push_back(zahlen);
            }
            return platform::DefaultMessageBoxAnswer(typ);
        });
    // A folder without archives: string 7, asked on the archive page.
    std::filesystem::path const leer = m_ordner.Path() / "leer";
    std::filesystem::create_directories(leer);
    // The browser opens at the folder remembered here, which is how the test chooses one without a
    // screen. The empty folder comes first.
    m_modul.ArchivSeite()->m_letzterOrdner = CString(leer.c_str()) + L"/";
    m_modul.ArchivOrdnerLadenInteraktiv();
    ASSERT_EQ(ordnerBoxen.size(), 1u);
    EXPECT_EQ(ordnerBoxen[0].first, (leer.wstring() + L"/: keine Daten vorhanden."));
    EXPECT_EQ(ordnerBoxen[0].second, L'A');
    // Cleared, so that the later count of one box concerns the second folder only. The list page
    // is chosen again for the same reason as at the start.
    ordnerBoxen.clear();
    blatt->SeiteWaehlen(L'L');
    m_modul.ArchivSeite()->m_letzterOrdner = CString(ordner.c_str()) + L"/";
    // Without a screen the folder browser writes what it shows to the error stream. That output is
    // caught to prove the title, the folder it opened at and the confirmation.
    testing::internal::CaptureStderr();
    m_modul.ArchivOrdnerLadenInteraktiv();
    std::string const browser = testing::internal::GetCapturedStderr();
    // The three hooks refer to local variables and are taken off before the checks.
    platform::SetMessageBoxHook(vorherBox);
    platform::SetOpenFileHook(vorher);
    platform::SetOpenFilesHook(vorherDateien);
    EXPECT_EQ(fragen.size(), 1u);
    EXPECT_NE(browser.find("Alle Archive aus einem Ordner laden: " + ordner.string()), std::string::npos) << browser;
    EXPECT_NE(browser.find("[OK]"), std::string::npos) << browser;
    ASSERT_EQ(ordnerBoxen.size(), 1u);
    // A result of 0 means that the text begins with these words. The rest of the box is not
    // compared.
    EXPECT_EQ(ordnerBoxen[0].first.rfind(L"Aus einem oder mehreren Archiven wurden", 0), 0u) << ordnerBoxen[0].first;
    // The last file was told with the two before it done: what remains is the total less them.
    ASSERT_EQ(fortschritte.size(), 1u);
    // The sum is checked and not the two counts, because how the first two files divide into
    // loaded and rejected is not what matters. With 3 files and 2 done, 1 remains: the file the
    // box is about still counts as remaining.
    EXPECT_EQ(fortschritte[0][0] + fortschritte[0][1], 2);
    EXPECT_EQ(fortschritte[0][2], 1) << "three archives in the folder";
    std::vector<std::wstring> zeilen = Zeilen(blatt->archivSeite);
    // Sorted before the comparison, so that the test does not depend on the order in which the
    // folder's files are read.
    std::sort(zeilen.begin(), zeilen.end());
    EXPECT_EQ(zeilen, (std::vector<std::wstring>{L"three [3]", L"two [2]"}));
    // The remembered folder keeps its closing slash; "ordner/" has 7 characters.
    EXPECT_EQ(m_modul.ArchivSeite()->m_letzterOrdner.Right(7), L"ordner/");
}

// Covers the texts and pictures of the buttons and then the group menu, whose choices give the
// measurements of the selected archive a group. Two archives are loaded and only the second is
// selected, so each step can also show that the first one is left alone.
TEST_F(PraesentationBlatt, TheArchivePagesGroupMenuAndToolTips) {
    using AS = CGtrArPrArchivSeite;
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("three.mzq"), true));
    CMessungReferenzSammlung& messungen = *m_modul.Messungen();
    // Fourteen groups, two more than the menu offers, so that its limit of twelve can be tested.
    for (int i = 1; i <= 14; ++i)
        messungen.GruppeAnlegen()->m_name.Format(L"Gruppe %d", i);
    CGtrArchivPresentPSheet blatt(m_modul);
    blatt.Zeigen();
    blatt.SeiteWaehlen(L'A');
    AS& seite = blatt.archivSeite;

    struct {
        int id;
        wchar_t const* text;
    } const tips[] = {{AS::IdHinzufuegen, L"Archiv(e) laden"},
                      {AS::IdEntfernen, L"Selektiertes Archiv (und enthaltene Messungen) entfernen"},
                      {AS::IdOrdner, L"Alle Archive aus einem Ordner laden"},
                      {AS::IdAlleEntfernen, L"Alle geladenen Archive entfernen"},
                      {AS::IdVorauswahl, L"Archive Laden und Namenszusatz anf\u00fcgen"},
                      {AS::IdFilterDialog, L"Filter-Einstellungen f\u00fcr das Laden von Archiven"},
                      {AS::IdAufraeumen, L"Selektiertes Archiv aufr\u00e4umen"},
                      {AS::IdNeuLesen, L"Selektiertes Archiv neu lesen"},
                      {AS::IdMarkieren, L"Messungen aus selektiertem Archiv markieren"},
                      {AS::IdGruppe, L"Gruppe bilden aus Archiv-Inhalt"}};
    // Ten tools, the same number as the table has lines. With the texts compared one by one, no
    // further tip can be registered unnoticed.
    EXPECT_EQ(seite.Tips().GetToolCount(), 10);
    for (auto const& tip : tips) {
        CString text;
        seite.Tips().GetText(text, seite.GetDlgItem(tip.id));
        EXPECT_EQ(text, tip.text) << tip.id;
    }

    // Eight buttons show pictures of their own; "Aufr\u00e4umen" and "Neu lesen" none.
    std::set<HICON> bilder;
    for (int id : {AS::IdHinzufuegen, AS::IdEntfernen, AS::IdOrdner, AS::IdAlleEntfernen, AS::IdVorauswahl,
                   AS::IdFilterDialog, AS::IdMarkieren, AS::IdGruppe}) {
        HICON const bild = static_cast<CButton*>(seite.GetDlgItem(id))->GetIcon();
        EXPECT_NE(bild, nullptr) << id;
        bilder.insert(bild);
    }
    EXPECT_EQ(bilder.size(), 8u);
    for (int id : {AS::IdAufraeumen, AS::IdNeuLesen})
        EXPECT_EQ(static_cast<CButton*>(seite.GetDlgItem(id))->GetIcon(), nullptr) << id;

    // Sends the page the command of a clicked button.
    auto klicken = [&seite](int id) { seite.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); };
    klicken(AS::IdGruppe);
    ASSERT_EQ(boxen.size(), 1u) << "no line selected";
    EXPECT_EQ(boxen[0], L"Bitte selektieren Sie den betreffenden Eintrag in der Liste.");

    auto* liste = static_cast<CListBox*>(seite.GetDlgItem(AS::IdListe));
    liste->SetCurSel(1);
    // Measurements know their archive by this number, not by its path.
    int const drei = m_modul.ArchivIdZu(Archiv("three.mzq"));
    // The group of each measurement in the selected archive, and -7 for those of the other one. -7
    // is only a place holder; it differs from -1, which the measurements without a group have. The
    // expected lists are built the same way, so they can be compared as a whole.
    auto gruppenDerArchive = [&messungen, drei] {
        std::vector<int> gruppen;
        for (unsigned i = 0; i < messungen.Anzahl(); ++i)
            gruppen.push_back(messungen.Messung(i)->ArchivId() == drei ? messungen.Messung(i)->GruppenId() : -7);
        return gruppen;
    };
    // The command's distance from IdErsteGruppe is the group's index: +1 is group 2, +11 is group
    // 12, the last one offered, and +0 is group 1. Each round overwrites the groups given by the
    // one before.
    struct {
        UINT waehlen;
        unsigned gruppe;
    } const wahlen[] = {{AS::IdErsteGruppe + 1, 2}, {AS::IdErsteGruppe + 11, 12}, {AS::IdErsteGruppe, 1}};
    for (auto const& wahl : wahlen) {
        SCOPED_TRACE(wahl.gruppe);
        // Registered before the click, because the click opens the menu and the answer has to be
        // ready when it appears.
        platform::ui::WhenPopupMenuOpens([&wahl] {
            // Index 12 would be the thirteenth group, which exists but is not offered. The refused
            // choice is tried first, since the accepted one closes the menu.
            EXPECT_FALSE(platform::ui::ChooseFromOpenPopupMenu(AS::IdErsteGruppe + 12)) << "twelve groups at most";
            EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(wahl.waehlen));
        });
        klicken(AS::IdGruppe);
        platform::ui::PumpPending();
        // GruppeNr counts from 0, the menu's groups here from 1. Measurements hold the group's id,
        // so that is compared and not its position.
        int const id = messungen.GruppeNr(wahl.gruppe - 1)->m_id;
        std::vector<int> erwartet;
        for (unsigned i = 0; i < messungen.Anzahl(); ++i)
            erwartet.push_back(messungen.Messung(i)->ArchivId() == drei ? id : -7);
        EXPECT_EQ(gruppenDerArchive(), erwartet);
    }
    // -1 means no group. The list above hides the other archive behind -7, so its measurements are
    // checked here separately.
    for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
        if (messungen.Messung(i)->ArchivId() != drei) {
            EXPECT_EQ(messungen.Messung(i)->GruppenId(), -1) << "the other archive keeps its measurements' groups";
        }
    }

    // "Neu..." runs the group page's dialog; OK gives the archive's measurements the new group,
    // cancel changes nothing.
    auto neueGruppe = [&](wchar_t const* name) {
        // With a name the dialog is filled in and taken with OK, with null it is cancelled. The
        // box texts are cleared first, so that the check at the end speaks of this run only.
        boxen.clear();
        platform::ui::WhenPopupMenuOpens([] { EXPECT_TRUE(platform::ui::ChooseFromOpenPopupMenu(AS::IdNeueGruppe)); });
        // Two answers are nested: the menu's is registered just before, and this call clicks the
        // button and answers the dialog that the menu entry opens. The result tells whether a
        // dialog with this title came up at all.
        bool const gesehen = DialogBeantworten(
            L"Gruppen-Eigenschaften", [&] { klicken(AS::IdGruppe); },
            [name](CWnd& dialog) {
                if (name != nullptr) {
                    dialog.SetDlgItemText(CMessungGruppeDialog::IdName, name);
                    dialog.SendMessage(WM_COMMAND, IDOK, 0);
                } else {
                    dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                }
            });
        EXPECT_TRUE(gesehen) << "the group dialog was shown";
        EXPECT_TRUE(boxen.empty());
    };
    unsigned const vorher = messungen.GruppenAnzahl();
    std::vector<int> const bisher = gruppenDerArchive();
    // Cancel is tried before OK: neither the number of groups nor the groups of the measurements
    // may change.
    neueGruppe(nullptr);
    EXPECT_EQ(messungen.GruppenAnzahl(), vorher);
    EXPECT_EQ(gruppenDerArchive(), bisher);

    neueGruppe(L"Nachlese");
    ASSERT_EQ(messungen.GruppenAnzahl(), vorher + 1);
    // The id of the new group is not known beforehand, so the group is looked up by the name typed
    // into the dialog.
    CMessungGruppe const* neu = m_modul.GruppenSeite()->GruppeZuName(L"Nachlese");
    ASSERT_NE(neu, nullptr);
    std::vector<int> erwartet;
    for (unsigned i = 0; i < messungen.Anzahl(); ++i)
        erwartet.push_back(messungen.Messung(i)->ArchivId() == drei ? neu->Id() : -7);
    EXPECT_EQ(gruppenDerArchive(), erwartet);
    for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
        if (messungen.Messung(i)->ArchivId() != drei) {
            EXPECT_EQ(messungen.Messung(i)->GruppenId(), -1) << "the other archive keeps its measurements' groups";
        }
    }

    // The menu's commands without a selected line do nothing and say nothing, "Neu..." included.
    liste->SetCurSel(-1);
    boxen.clear();
    unsigned const gruppen = messungen.GruppenAnzahl();
    std::vector<int> const zuletzt = gruppenDerArchive();
    // The menu's commands are sent directly, because the button would stop earlier: without a
    // selection it shows its box and opens no menu.
    for (UINT befehl : {UINT(AS::IdNeueGruppe), UINT(AS::IdErsteGruppe)})
        seite.SendMessage(WM_COMMAND, MAKEWPARAM(befehl, 0), 0);
    EXPECT_TRUE(boxen.empty());
    EXPECT_EQ(messungen.GruppenAnzahl(), gruppen);
    EXPECT_EQ(gruppenDerArchive(), zuletzt);
}

// Asks the sheet for its background brush as the system would while painting, first in the normal
// state and then in borrowed-projects mode. The text colour is set to 1, 2, 3 before a request, a
// value that shows whether the sheet has changed it.
TEST_F(PraesentationBlatt, InBorrowedProjectsModeTheDialogBackgroundIsChecked) {
    CGtrArchivPresentPSheet blatt(m_modul);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    dc.SetTextColor(RGB(1, 2, 3));
    // The default brush, kept to show later that the checked one is different.
    HBRUSH const normal = blatt.Hintergrund(&dc, &blatt, CTLCOLOR_DLG);
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3)) << "outside borrowed-projects mode the default";

    m_sea.Set(L"BorrowedProjects", L"%d", 1);
    // The mode is a value in the application sea, and the module is told afterwards that something
    // has changed. The fatal check makes sure it has taken the mode over before brushes are
    // compared.
    m_modul.Informieren(1);
    ASSERT_TRUE(m_modul.GelieheneProjekte());
    HBRUSH const karo = blatt.Hintergrund(&dc, &blatt, CTLCOLOR_DLG);
    EXPECT_NE(karo, nullptr);
    EXPECT_NE(karo, normal);
    EXPECT_EQ(dc.GetTextColor(), RGB(200, 80, 50));
    // Back to the marker colour, since the dialog request has just changed it. An edit field in
    // the same mode must get another brush and leave the colour as it is.
    dc.SetTextColor(RGB(1, 2, 3));
    EXPECT_NE(blatt.Hintergrund(&dc, &blatt, CTLCOLOR_EDIT), karo) << "only the dialog's own background";
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));

    // The checker: rows 0x55 and 0xAA, highest bit first.
    CDC bild;
    // The bitmap is selected into a memory context of its own, so that its pixels can be read one
    // by one.
    ASSERT_TRUE(bild.CreateCompatibleDC(nullptr));
    CBitmap* vorher = bild.SelectObject(&blatt.Karo());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // The bit for column x is found by shifting right by 7 - x. In row 0, column 0 gives
            // 0x55 >> 7 = 0, black, and column 1 gives 0x55 >> 6 = 1, white; row 1 with 0xAA
            // begins with white.
            bool const gesetzt = (((y % 2 == 0 ? 0x55 : 0xAA) >> (7 - x)) & 1) != 0;
            EXPECT_EQ(bild.GetPixel(x, y), gesetzt ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x << "," << y;
        }
    // The sheet's bitmap is taken out of the context again, because a bitmap can be selected into
    // one context at a time and cannot be deleted while it is selected.
    bild.SelectObject(vorher);
}

// Moves the open sheet, closes it through the module and shows it again. The position has to
// survive although the window in between is gone.
TEST_F(PraesentationBlatt, TheSheetComesBackWhereItWasClosed) {
    m_modul.OnPopupDialog();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
    ASSERT_NE(blatt, nullptr);
    ASSERT_NE(blatt->GetSafeHwnd(), nullptr);
    CRect vorher;
    blatt->GetWindowRect(&vorher);
    // The two zeros for the size are ignored because of SWP_NOSIZE, so the sheet is only moved.
    blatt->SetWindowPos(nullptr, 123, 77, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    CRect verschoben;
    blatt->GetWindowRect(&verschoben);
    // If the window had not gone to 123, 77, finding it there later would not speak for the
    // remembered position.
    ASSERT_EQ(verschoben.TopLeft(), CPoint(123, 77));
    m_modul.DialogSchliessen();
    ASSERT_FALSE(m_modul.DialogOffen());
    m_modul.DialogZeigen();
    ASSERT_TRUE(m_modul.DialogOffen());
    CRect wieder;
    // The same sheet object as before, now with a new window.
    blatt->GetWindowRect(&wieder);
    EXPECT_EQ(wieder.TopLeft(), CPoint(123, 77));
    EXPECT_EQ(wieder.Size(), verschoben.Size());
}

// The choice in the module's menu adds the seventh tab to a sheet that is already open and takes
// it away again. The second part carries the choice over to another module through the shared sea.
TEST_F(PraesentationBlatt, TheDatabasePageComesAndGoesWithTheModulesChoice) {
    std::vector<std::wstring> const sechs{L"Liste", L"Gruppen", L"Daten", L"Archive", L"Grafik", L"Rapport"};
    std::vector<std::wstring> sieben = sechs;
    sieben.push_back(L"Datenbank");
    m_modul.OnPopupDialog();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
    ASSERT_NE(blatt, nullptr);
    EXPECT_EQ(Reiter(*blatt), sechs);
    // Choice 1 works as a switch: the first call shows the page, the second hides it.
    m_modul.ProcessContextMenu(1);
    EXPECT_EQ(Reiter(*blatt), sieben);
    m_modul.ProcessContextMenu(1);
    EXPECT_EQ(Reiter(*blatt), sechs);

    // Shown at the next start when the setting says so.
    m_modul.DatenbankSeiteZeigen(true);
    // The module writes its settings into the sea when it is told of "$FileSave". This has to come
    // before the second module is created, which is to find them there.
    m_modul.OnSpecialMode(0, nullptr, L"$FileSave", nullptr);
    m_modul.DialogSchliessen();
    // It has the same name and the same sea as the first module, so it reads the entries the first
    // one saved. Its own sheet then starts with seven tabs.
    CGtrArchivPresent zweites;
    zweites.ConnectCommandDispatcher(&m_dispatcher);
    zweites.AttachApplicationSea(&m_sea, m_ordner.WidePath());
    zweites.Create(L"ArchivPresent", nullptr);
    CGtrArchivPresentPSheet neu(zweites);
    neu.Zeigen();
    EXPECT_EQ(Reiter(neu), sieben);
}

namespace {

// Answers every remote-control line; notes the sheet's state when the run's first line comes
// (a layouts command shows the layouts page).
class BlattRapportEmpfaenger : public CCommandDispatcherClient {
public:
    // The line is noted before the hook runs, so a hook could already find it in texte. The empty
    // test is needed because calling an empty std::function throws. The return value 1 is the
    // answer to the sender.
    long Befehl(unsigned long, void const*, wchar_t const* text, void const*) {
        texte.emplace_back(text);
        if (beiZeile && std::wstring(text) == L"Daten:OnAlleZuordnungenAufAnfang")
            beiZeile();
        return 1;
    }
    // The texts in the order they were sent, whichever dispatcher message the object was
    // registered for.
    std::vector<std::wstring> texte;
    // Called at the line that opens a run. Left empty by tests that only want the texts.
    std::function<void()> beiZeile;
};

}  // namespace

// Looks at the sheet from inside a running report: the receiver's hook notes the active page and
// the visibility when the first line arrives, and the checks after the run compare that with the
// state the sheet is left in.
TEST_F(PraesentationBlatt, AReportRunsOnTheActiveReportPageAndThePreviousPageComesBack) {
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    BlattRapportEmpfaenger empfaenger;
    // Registered with the address of a local object. It is therefore removed from the dispatcher
    // before the test ends.
    m_dispatcher.AddClient(pellion::kFernbedienen, &empfaenger, AsCommandHandler(&BlattRapportEmpfaenger::Befehl),
                           L"test", nullptr);
    // Counts the calls of one delegate. Both delegates are expected exactly once for the first
    // run.
    struct Zaehler {
        int n = 0;
        void Plus() { ++n; }
    } begonnen, beendet;
    m_modul.RapportGestartet = CVoidDelegate(new CClientVoidDelegate_Imp<Zaehler>(&begonnen, &Zaehler::Plus));
    m_modul.RapportBeendet = CVoidDelegate(new CClientVoidDelegate_Imp<Zaehler>(&beendet, &Zaehler::Plus));
    CGtrArPrRapport& seite = *m_modul.RapportSeite();
    // The report has a single command with the parameter [Seite], whose value comes with the start
    // text further down.
    seite.RapportListe.NeuerRapport(L"Lauf")->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"[Seite]", L"", L"", L"", L"",
                                                                    L"", L"", L"", L"", L"", L"");

    // Without the sheet the run opens it; the page is inactive before.
    EXPECT_FALSE(m_modul.DialogOffen());
    CGtrArchivPresentPSheet* blatt = nullptr;
    // Both start with the opposite of what is expected, so that a hook which was not called makes
    // the checks fail.
    bool aktiv = false, sichtbar = true;
    empfaenger.beiZeile = [&] {
        // The sheet is fetched inside the hook, because the run itself opens it and there was none
        // before.
        blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
        aktiv = blatt != nullptr && blatt->GetActivePage() == &blatt->rapportSeite && seite.SeiteAktiv == 1;
        sichtbar = blatt != nullptr && blatt->IsWindowVisible();
    };
    // The text names the report and gives its parameter a value: "Lauf" with [Seite] = 3. The last
    // flag decides about the sheet afterwards; with false it is visible again.
    EXPECT_TRUE(m_modul.StarteRapport(L"Lauf [Seite]=3", false, false, 0));
    ASSERT_NE(blatt, nullptr);
    EXPECT_TRUE(aktiv);
    EXPECT_FALSE(sichtbar) << "hidden while it runs";
    EXPECT_TRUE(blatt->IsWindowVisible());
    EXPECT_EQ(begonnen.n, 1);
    EXPECT_EQ(beendet.n, 1);
    // The report's own command is the third of five lines. The others are sent by the run around
    // it, two before and two after.
    EXPECT_EQ(empfaenger.texte,
              (std::vector<std::wstring>{L"Daten:OnAlleZuordnungenAufAnfang", L"Layouts:DruckenIgnorieren",
                                         L"Layouts:WipeAll", L"Daten:OnAlleZuordnungen\u00dcbertragen",
                                         L"Layouts:DruckenIgnorieren"}));

    // From the archive page: the report page for the run, the archive page again after it; the
    // second flag set: the sheet stays hidden.
    blatt->SeiteWaehlen(L'A');
    EXPECT_EQ(seite.SeiteAktiv, 0);
    // The true flag keeps the sheet hidden after the run. The page still changes back, so hiding
    // and the return to the archive page do not depend on each other.
    EXPECT_TRUE(m_modul.StarteRapport(L"Lauf", false, true, 0));
    EXPECT_TRUE(aktiv);
    EXPECT_EQ(blatt->GetActivePage(), &blatt->archivSeite);
    EXPECT_EQ(seite.SeiteAktiv, 0);
    EXPECT_FALSE(blatt->IsWindowVisible());
    EXPECT_TRUE(m_modul.Unsichtbar());
    // Made visible again, because the next part expects a sheet that stays visible.
    m_modul.UnsichtbarMachen(false);

    // Printing suppression and hiding off: the sheet stays visible throughout.
    seite.DialogeUnsichtbar = 0;
    // Set to false so that the true checked below can only come from the hook in this run.
    sichtbar = false;
    EXPECT_TRUE(m_modul.StarteRapport(L"Lauf", false, false, 0));
    EXPECT_TRUE(sichtbar);
    // An unknown report: false, nothing run.
    empfaenger.texte.clear();
    // The page and the box list are checked as well: a refused start changes no page and shows no
    // box, it is told by the return value alone.
    EXPECT_FALSE(m_modul.StarteRapport(L"Fehlt", false, false, 0));
    EXPECT_TRUE(empfaenger.texte.empty());
    EXPECT_EQ(blatt->GetActivePage(), &blatt->archivSeite);
    EXPECT_TRUE(boxen.empty());
    // The receiver is a local object and must be out of the dispatcher before it is destroyed.
    m_dispatcher.RemoveClient(&empfaenger);
    blatt->DestroyWindow();
}

// A report parameter with a fixed choice is compared with the data that is loaded. Two cases are
// run: some of the values fit, so the query offers those, and none fits, so the report is refused.
TEST_F(PraesentationBlatt, AReportsParameterIsNarrowedToTheLoadedModesAndAskedInTheQuery) {
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    BlattRapportEmpfaenger empfaenger;
    m_dispatcher.AddClient(pellion::kFernbedienen, &empfaenger, AsCommandHandler(&BlattRapportEmpfaenger::Befehl),
                           L"test", nullptr);
    // Curves of the first measurement in "Auslauf" and "Leerlauf": the loaded modes.
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    CMessungReferenz* erste = m_modul.Messungen()->Messung(0);
    // Under each mode there is a curve box with one reference to the first measurement. That data
    // is what makes the mode a loaded one.
    for (wchar_t const* mode : {L"Auslauf", L"Leerlauf"})
        baum.messKurven.ZKTBoxHolen(mode, nullptr, nullptr, nullptr, nullptr)
            ->ZKTBoxHolen(mode, L"Welle", nullptr, nullptr, nullptr)
            ->NeueReferenz(erste, 9);
    CGtrArPrRapport& seite = *m_modul.RapportSeite();
    seite.DialogeUnsichtbar = 0;
    CRapport* rapport = seite.RapportListe.NeuerRapport(L"Lauf");
    // The command uses the parameter as [M]. The variable below is named without the brackets.
    rapport->NeuerBefehl()->Setzen(L"Layouts:WipeAll", L"", L"", L"", L"", L"", L"[M]", L"", L"", L"", L"", L"");
    CRapportVariable m(L"M", L"Betriebsart");
    // Three values are allowed, of which only the last two have data.
    for (wchar_t const* wert : {L"Vorlauf", L"Auslauf", L"Leerlauf"})
        m.AuswahlHinzufuegen({wert, wert});
    rapport->Parameter.VariableEinfuegen(m, true);

    // "Vorlauf" is not loaded: the query offers the other two; the second is chosen.
    std::vector<CString> angeboten;
    bool ok = false;
    // The query is found by its title, which is the report's name. The start call runs inside, so
    // it returns only after the dialog has been answered.
    bool const gefragt = DialogBeantworten(
        L"Lauf", [&] { ok = m_modul.StarteRapport(L"Lauf", false, false, 0); },
        [&angeboten](CWnd& dialog) {
            // The control of the first parameter. If it is not there, the dialog is cancelled, so
            // that the modal query ends and the test fails instead of waiting.
            auto* auswahl = static_cast<CComboBox*>(dialog.GetDlgItem(CRapportParameterDialog::AuswahlId(0)));
            if (auswahl == nullptr) {
                dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                return;
            }
            for (int i = 0; i < auswahl->GetCount(); ++i) {
                CString text;
                auswahl->GetLBText(i, text);
                angeboten.push_back(text);
            }
            // Index 1 tells the two lists apart: in the narrowed one it is "Leerlauf", in the full
            // one it would be "Auslauf".
            auswahl->SetCurSel(1);
            dialog.SendMessage(WM_COMMAND, IDOK, 0);
        });
    EXPECT_TRUE(gefragt) << "the parameter query was shown";
    EXPECT_TRUE(ok);
    EXPECT_EQ(angeboten, (std::vector<CString>{L"Auslauf", L"Leerlauf"}));
    // The chosen value is kept in the report's own parameter, not just used for this run.
    EXPECT_EQ(rapport->Parameter.VariableSuchen(L"M")->Wert(), CString(L"Leerlauf"));
    EXPECT_EQ(std::count(empfaenger.texte.begin(), empfaenger.texte.end(), L"Layouts:WipeAll"), 1);
    EXPECT_TRUE(boxen.empty()) << (boxen.empty() ? std::wstring() : boxen[0]);

    // Nothing loaded fits: no query, no run, the refusal names the parameter.
    rapport->Parameter.variablen.clear();
    // The old variable was removed first, so that this one with the same name takes its place.
    // Neither of its values has any data.
    CRapportVariable fremd(L"M", L"Betriebsart");
    for (wchar_t const* wert : {L"Vorlauf", L"Nachlauf"})
        fremd.AuswahlHinzufuegen({wert, wert});
    rapport->Parameter.VariableEinfuegen(fremd, true);
    empfaenger.texte.clear();
    // The dialog is not answered here. The refusal has to come before any query, or the call would
    // not return by itself.
    EXPECT_FALSE(m_modul.StarteRapport(L"Lauf", false, false, 0));
    EXPECT_EQ(std::count(empfaenger.texte.begin(), empfaenger.texte.end(), L"Layouts:WipeAll"), 0);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(boxen[0].find(L"\"M\""), std::wstring::npos) << boxen[0];
    m_dispatcher.RemoveClient(&empfaenger);
    // The start of the report opened the module's sheet. Its window is destroyed here if there is
    // one.
    if (CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul))
        blatt->DestroyWindow();
}

// Follows the data page through a whole life: commands before it has a window, the command that
// brings it up, its options and announcements, and commands after the sheet was closed.
TEST_F(PraesentationBlatt, TheDataPageShowsTheModulesTreeAndAnswersItsDataCommands) {
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    // Before its window a data command finds no page.
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    // BoxBeschreiben turns a box into the texts that a remote command uses to name it. The same
    // texts serve the three commands of this test.
    SQuinterTexte schluessel;
    SFernbedienungTexte parameter;
    CGtrArPrDatenKommandos::BoxBeschreiben(baum.seriennummer, schluessel, parameter);
    // A start value that the command has to overwrite with its answer.
    long ergebnis = -5;
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Data:HasData", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::KeinFenster);

    m_modul.DialogZeigen();
    CGtrArchivPresentPSheet* blattZeiger = CGtrArchivPresentPSheet::VomModul(m_modul);
    ASSERT_NE(blattZeiger, nullptr);
    CGtrArchivPresentPSheet& blatt = *blattZeiger;
    ASSERT_NE(blatt.GetSafeHwnd(), nullptr);
    // The archive page is shown first, so that the data page has no window yet and the command has
    // to create it.
    blatt.SeiteWaehlen(L'A');
    ASSERT_EQ(blatt.datenSeite.GetSafeHwnd(), nullptr) << "a page's window comes when it is first shown";
    // A data command brings the data page up, its window with it, and selects the box in its tree.
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Daten:DatenVorhanden", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::Erledigt);
    EXPECT_EQ(blatt.GetActivePage(), &blatt.datenSeite);
    CGtrArPrDaten& seite = blatt.datenSeite;
    EXPECT_EQ(seite.SelektierteBox(), baum.seriennummer);
    EXPECT_EQ(seite.aktuelleBox, baum.seriennummer);
    // The label of the button follows the selected box and puts its name in quotes.
    EXPECT_EQ(facettatest::ControlText(seite, CGtrArPrDaten::IdAnzeigen),
              CString(L"'") + baum.seriennummer->name + L"' anzeigen");
    // The page and the module's command object use the same sea for the assignments, not two
    // copies.
    EXPECT_EQ(seite.zuordnungsSee, m_modul.DatenKommandos()->aktuelleSee);
    // The tree's items are the loaded measurements' boxes.
    HTREEITEM wurzel = seite.Baum().GetRootItem();
    ASSERT_NE(wurzel, nullptr);
    EXPECT_EQ(std::wstring(seite.Baum().GetItemText(wurzel).GetString()), L"Inhalt");
    // A box shown in the tree keeps its tree item, which is how it is found again.
    EXPECT_NE(baum.zeitpunkt->baumEintrag, nullptr);

    // The module's options are the page's controls, and back.
    m_modul.DatenKommandos()->markierungsFilter = 2;
    m_modul.DatenKommandos()->grenzenZeigen = true;
    // Carries the module's fields to the controls. The click on "Alle" below goes the other way,
    // from the control to the module.
    seite.OptionenZeigen();
    EXPECT_EQ(static_cast<CButton*>(seite.GetDlgItem(CGtrArPrDaten::IdNurUnmarkierte))->GetCheck(), BST_CHECKED);
    EXPECT_EQ(static_cast<CButton*>(seite.GetDlgItem(CGtrArPrDaten::IdGrenzen))->GetCheck(), BST_CHECKED);
    // The filter's value and the bit for the limits in one number: 2 | 4 = 6.
    EXPECT_EQ(seite.DarstellungsFlags(), 2 | 0x4);
    seite.GetDlgItem(CGtrArPrDaten::IdAlle)->SendMessage(BM_CLICK);
    EXPECT_EQ(m_modul.DatenKommandos()->markierungsFilter, 0);

    // The user's actions are announced for the report recorder, in the user's language.
    for (char const* sprache : {"de_DE.UTF-8", "en_US.UTF-8"}) {
        // LC_ALL and LC_MESSAGES take precedence over LANG, so both are removed for LANG to
        // decide. The three objects restore the environment at the end of each round.
        platform::testing::ScopedEnv const lang("LANG", sprache);
        platform::testing::ScopedEnv const alle("LC_ALL", nullptr);
        platform::testing::ScopedEnv const meldungen("LC_MESSAGES", nullptr);
        bool const deutsch = std::string(sprache).rfind("de", 0) == 0;
        // A new receiver for each language, registered for the announcements of user actions and
        // not for remote commands. It is removed before the round ends.
        BlattRapportEmpfaenger empfaenger;
        m_dispatcher.AddClient(pellion::kTutEtwas, &empfaenger, AsCommandHandler(&BlattRapportEmpfaenger::Befehl),
                               L"test", nullptr);
        seite.GetDlgItem(CGtrArPrDaten::IdWegwischen)->SendMessage(BM_CLICK);
        seite.GetDlgItem(CGtrArPrDaten::IdDarstellenIn)->SendMessage(BM_CLICK);
        m_dispatcher.RemoveClient(&empfaenger);
        std::vector<std::wstring> const erwartet =
            deutsch ? std::vector<std::wstring>{L"Daten:OnTafelWischen", L"Daten:OnGraphAuswahl"}
                    : std::vector<std::wstring>{L"Data:OnWipeTable", L"Data:OnGraphSelect"};
        EXPECT_EQ(empfaenger.texte, erwartet) << sprache;
    }

    // Only a limit-curve box forms an extraction; another box of its type leaves no line.
    {
        std::vector<std::wstring> zeilen;
        PrWin::OutputHandler const frueher = PrWin::InstallOutputHandler(
            [&zeilen](PrWin::Category, PrWin::Style, wchar_t const* text) { zeilen.emplace_back(text); });
        // The same type as a limit-curve box but not one of the tree's own. Asking for an
        // extraction must end without a line in the output window.
        CDatenBox andere;
        andere.Initialisieren(m_modul.Messungen(), CDatenBox::TypZKT, 0);
        andere.name = L"Andere";
        seite.ExtraktionBilden(&andere, 1);
        PrWin::InstallOutputHandler(frueher);
        EXPECT_TRUE(zeilen.empty());
    }

    // While a report runs, "no data" goes to the output window.
    std::vector<std::wstring> ausgaben;
    PrWin::OutputHandler const vorher =
        PrWin::InstallOutputHandler([&ausgaben](PrWin::Category kategorie, PrWin::Style, wchar_t const* text) {
            if (kategorie == PrWin::CatDebugging)
                ausgaben.emplace_back(text);
        });
    // A group without data of its own (the general information has its info boxes' data).
    seite.BoxWaehlen(&baum.weitereInfos);
    // Switches the recursive showing off. The data of the boxes below the group would otherwise be
    // shown and there would be something to display.
    seite.GetDlgItem(CGtrArPrDaten::IdRekursiv)->SendMessage(BM_CLICK);
    EXPECT_EQ(m_modul.DatenKommandos()->rekursivAnzeigen, 0);
    // The flag is set by hand; no report is running. It decides whether the message goes to the
    // output window or into a box.
    m_modul.RapportSeite()->RapportLaeuftFlag = true;
    boxen.clear();
    seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen)->SendMessage(BM_CLICK);
    m_modul.RapportSeite()->RapportLaeuftFlag = false;
    EXPECT_TRUE(boxen.empty());
    // The same sentence is used for both ways. In the output window it ends with a line feed, in
    // the message box it does not, so the last character is cut off for the second comparison.
    std::wstring const keineDaten =
        std::wstring(baum.weitereInfos.PfadName().GetString()) + L": keine Daten vorhanden.\n";
    EXPECT_EQ(ausgaben, std::vector<std::wstring>{keineDaten});
    seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen)->SendMessage(BM_CLICK);
    EXPECT_EQ(boxen, std::vector<std::wstring>{keineDaten.substr(0, keineDaten.size() - 1)}) << "else a message box";
    PrWin::InstallOutputHandler(vorher);

    m_modul.DialogSchliessen();
    // The sheet object is still there but its window is gone, which for a data command is the same
    // as no page.
    ASSERT_EQ(CGtrArchivPresentPSheet::VomModul(m_modul)->GetSafeHwnd(), nullptr);
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Data:HasData", parameter, schluessel, &ergebnis);
    EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::KeinFenster);
}

// Boxes that are added below a box already in the tree get their items through UnterboxenInBaum.
// It is called twice, the second time with old and new boxes mixed, to show that it adds what is
// new and leaves what is there.
TEST_F(PraesentationBlatt, InformationJoiningAShownCurveBoxGoesUnderItsTreeItem) {
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    m_modul.ArchivLadenAbschliessen();
    CGtrArPrDaten* seiteZeiger = DatenSeiteOeffnen();
    ASSERT_NE(seiteZeiger, nullptr);
    CGtrArPrDaten& seite = *seiteZeiger;
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    CMessungReferenz* messung = m_modul.Messungen()->Messung(0);
    // A curve key box with data of its own, shown.
    CDatenBox* kurve = baum.messKurven.ZKTBoxHolen(L"Hochlauf", L"K1", L"Lager", nullptr, nullptr);
    // The reference gives the box data. Without any it would not be shown, and there would be no
    // item to add something under.
    ASSERT_NE(kurve->NeueReferenz(messung, 0), nullptr);
    seite.BaumNeuZeichnen();
    ASSERT_NE(kurve->baumEintrag, nullptr);
    auto* const kurvenItem = static_cast<HTREEITEM>(kurve->baumEintrag);
    CTreeCtrl& tree = seite.Baum();
    // The direct children of an item in their order; grandchildren are not included.
    auto kinder = [&tree](HTREEITEM item) {
        std::vector<HTREEITEM> liste;
        for (HTREEITEM i = tree.GetChildItem(item); i != nullptr; i = tree.GetNextSiblingItem(i))
            liste.push_back(i);
        return liste;
    };
    // Counted first, because the box may already have children when it is shown. The later checks
    // add to this number.
    size_t const vorher = kinder(kurvenItem).size();
    // Channel information as the reading adds it: a rotor, and a wheel with its base order.
    auto eintragen = [messung](CDatenBox* eltern, wchar_t const* name, int untertyp, wchar_t const* wert) {
        // Fetches the information box below the given one and sets its text for the first
        // measurement. The box is returned so that it can be the parent of a further one, as the
        // wheel is for its base order.
        CDatenBox* box = eltern->InfoBoxHolen(name, untertyp);
        static_cast<CDatenBoxInfo*>(box)->TextWertSetzen(wert, box->NeueReferenz(messung, 0));
        return box;
    };
    CDatenBox* rotor = eintragen(kurve, L"Rotor", 32, L"R1");
    CDatenBox* geber = eintragen(kurve, L"Ordnungsgeber 1", 35, L"Rad");
    CDatenBox* basis = eintragen(geber, L"Basisordnung 1", 36, L"2");
    ASSERT_NE(baum.fenster, nullptr);
    baum.fenster->UnterboxenInBaum(kurve);
    // Two more and not three: the base order belongs under the wheel.
    EXPECT_EQ(kinder(kurvenItem).size(), vorher + 2);
    // Finds an item by the box pointer stored in it, not by its text. Null when none of the direct
    // children belongs to the box.
    auto itemVon = [&](HTREEITEM eltern, CDatenBox* box) -> HTREEITEM {
        for (HTREEITEM i : kinder(eltern))
            if (reinterpret_cast<CDatenBox*>(tree.GetItemData(i)) == box)
                return i;
        return nullptr;
    };
    struct Erwartet {
        CDatenBox* eltern;
        CDatenBox* box;
        wchar_t const* text;
    } const erwartet[] = {
        {kurve, rotor, L"Rotor:  R1"}, {kurve, geber, L"Ordnungsgeber 1:  Rad"}, {geber, basis, L"Basisordnung 1:  2"}};
    for (Erwartet const& e : erwartet) {
        SCOPED_TRACE(e.text);
        ASSERT_NE(e.eltern->baumEintrag, nullptr);
        HTREEITEM const item = itemVon(static_cast<HTREEITEM>(e.eltern->baumEintrag), e.box);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(std::wstring(tree.GetItemText(item).GetString()), e.text);
        // The link has to hold both ways: the item carries the box, and the box knows this very
        // item.
        EXPECT_EQ(e.box->baumEintrag, item);
        int bild = -1;
        int selektiert = -1;
        tree.GetItemImage(item, bild, selektiert);
        EXPECT_EQ(bild, 20);
        EXPECT_EQ(selektiert, 16);
    }
    // A later reading adds a box beside the shown ones and one below a shown one: only these two
    // get items, the shown boxes keep their one item each.
    auto* const rotorItem = static_cast<HTREEITEM>(rotor->baumEintrag);
    CDatenBox* ratio = eintragen(kurve, L"Ratio", 33, L"1.5");
    CDatenBox* absolut = eintragen(geber, L"Basisordnung (abs.)", 48, L"4");
    baum.fenster->UnterboxenInBaum(kurve);
    // Counts the items of one box instead of looking for the first. A second call that added the
    // shown boxes once more would give 2.
    auto anzahl = [&](HTREEITEM eltern, CDatenBox* box) {
        size_t n = 0;
        for (HTREEITEM i : kinder(eltern))
            n += reinterpret_cast<CDatenBox*>(tree.GetItemData(i)) == box ? 1 : 0;
        return n;
    };
    // The rotor, the wheel and the new ratio. The absolute base order went below the wheel, which
    // therefore has two children.
    EXPECT_EQ(kinder(kurvenItem).size(), vorher + 3);
    for (CDatenBox* box : {rotor, geber, ratio})
        EXPECT_EQ(anzahl(kurvenItem, box), 1u) << box->name.GetString();
    EXPECT_EQ(rotor->baumEintrag, rotorItem);
    auto* const geberItem = static_cast<HTREEITEM>(geber->baumEintrag);
    EXPECT_EQ(kinder(geberItem).size(), 2u);
    for (CDatenBox* box : {basis, absolut})
        EXPECT_EQ(anzahl(geberItem, box), 1u) << box->name.GetString();
    EXPECT_EQ(itemVon(geberItem, absolut), static_cast<HTREEITEM>(absolut->baumEintrag));
    m_modul.DialogSchliessen();
}

// Goes from the sheet's page to the module's database engine: a query that ends in a database
// error, the same through the module's own call, and the connection list opened in two ways.
TEST_F(PraesentationBlatt, TheDatabasePageIsTheModulesAndCallsItsEngine) {
    ASSERT_NE(m_modul.SQLSeite(), nullptr) << "made with the module";
    // Turned on before the sheet is opened, so that the tab is there from the start, as the last
    // one.
    m_modul.ProcessContextMenu(1);
    m_modul.OnPopupDialog();
    CGtrArchivPresentPSheet* blatt = CGtrArchivPresentPSheet::VomModul(m_modul);
    ASSERT_NE(blatt, nullptr);
    ASSERT_EQ(Reiter(*blatt).back(), L"Datenbank");
    blatt->SeiteWaehlen(L'S');
    ASSERT_EQ(blatt->AktiveSeite(), L'S');
    CWnd& seite = blatt->datenbankSeite;
    ASSERT_EQ(blatt->GetActivePage(), &seite);
    EXPECT_EQ(facettatest::ControlText(seite, CGtrArPrSQLSeite::IdAbfrage), L"Datenbank-Abfrage...");
    EXPECT_EQ(facettatest::ControlText(seite, CGtrArPrSQLSeite::IdVerbindung),
              L"Datenbank Verbindungseinstellungen...");
    EXPECT_EQ(facettatest::ControlText(seite, CGtrArPrSQLSeite::IdVerzeichnisse), L"Archiv-Verzeichnisse verwalten...");
    EXPECT_GT(facettatest::RenderPicture(*blatt, "pellion-presentation-database-page.png"), 0u);

    // The module's page has its "Standard" connection: the query is made, but that database has no
    // result tables (or cannot be opened at all here), so the page shows the database's error and
    // keeps no dialog.
    seite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrSQLSeite::IdAbfrage, BN_CLICKED), 0);
    // One click, one box. Its text comes from the database and may differ between machines, so it
    // is only checked not to be empty and not to be the message about an unloaded window library.
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_FALSE(boxen[0].empty());
    EXPECT_NE(boxen[0], L"Diese Funktion braucht die Fensterbibliothek, die nicht geladen ist.");
    EXPECT_EQ(m_modul.SQLSeite()->AbfrageDialog(), nullptr);
    // The module's own call goes the same way: it answers 1 and shows a second box.
    EXPECT_EQ(m_modul.DatenbankAssistentRufen(), 1);
    EXPECT_EQ(boxen.size(), 2u);

    // The menu's fourth entry and the page's button open the same connection list.
    for (auto const& oeffnen : std::vector<std::function<void()>>{
             [&] { m_modul.ProcessContextMenu(4); },
             [&] { seite.SendMessage(WM_COMMAND, MAKEWPARAM(CGtrArPrSQLSeite::IdVerbindung, BN_CLICKED), 0); }}) {
        // Set to true only inside the dialog, so a step that did not get there leaves it false.
        bool gesehen = false;
        // Runs the opening call and carries out the step while the dialog is modal. The result is
        // the number of steps carried out, so 1 proves that a dialog was open.
        size_t const gelaufen =
            facettatest::DuringModal(oeffnen, {[&] {
                                         CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
                                         ASSERT_NE(dialog, nullptr);
                                         gesehen =
                                             dialog->GetDlgItem(CDatabaseConnectionListDialog::IdNames) != nullptr;
                                         // The list closes only with its OK button.
                                         dialog->SendMessage(WM_COMMAND, IDOK, 0);
                                     }});
        EXPECT_EQ(gelaufen, 1u);
        EXPECT_TRUE(gesehen) << "the connection list's names";
    }
    // Opening the list and leaving it with OK has not changed the current connection.
    EXPECT_EQ(m_modul.SQLSeite()->Verbindungen().GetCurrentName(), L"Standard");
}

// The page's buttons show and wipe through the module: the selected box prepares its data and
// the module writes them into the text box its assignment names; the recursive showing of
// "Allgemeine Daten" reaches the same box.
TEST_F(PraesentationBlatt, TheDataPageShowsAndWipesThroughTheModulesLayouts) {
    // The layout comes first, because the assignment and the check both need its text box.
    ASSERT_NO_FATAL_FAILURE(SerienLayoutLaden());
    CResourceSea* see = m_modul.DatenKommandos()->aktuelleSee;
    ASSERT_NE(see, nullptr);
    // The key is made of the box's type and subtype, here 3 and 2 for the serial number, followed
    // by "-GraphZuordnungen". A later test builds the same kind of key from the box itself.
    see->CreateEntry(L"3-2-GraphZuordnungen", CResourceEntry::kListEntry);
    CResourceList(see, L"3-2-GraphZuordnungen").AddLineTail()->SetString(L"AA", 0);
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    m_modul.ArchivLadenAbschliessen();
    CGTextBox* serien = SerienTextBox();
    ASSERT_NE(serien, nullptr);
    // Asks the text box for its present text at each call, so the state after each click is seen.
    auto zeigt = [serien] { return ZeigtBeideSerien(*serien); };
    CGtrArPrDaten* seiteZeiger = DatenSeiteOeffnen();
    ASSERT_NE(seiteZeiger, nullptr);
    CGtrArPrDaten& seite = *seiteZeiger;
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    // The cast gives both entries the same pointer type. The first box is assigned directly, the
    // second is its group and reaches it by showing recursively.
    for (CDatenBox* box : {baum.seriennummer, static_cast<CDatenBox*>(&baum.allgemeineDaten)}) {
        seite.BoxWaehlen(box);
        ASSERT_EQ(seite.SelektierteBox(), box);
        // Wiped before showing, so that the text found afterwards was written by this click. In
        // the second round this also removes what the first one left.
        seite.GetDlgItem(CGtrArPrDaten::IdWegwischen)->SendMessage(BM_CLICK);
        EXPECT_FALSE(zeigt()) << platform::ToUtf8(box->name);
        seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen)->SendMessage(BM_CLICK);
        EXPECT_TRUE(zeigt()) << platform::ToUtf8(box->name);
    }
    EXPECT_TRUE(boxen.empty());
    // The limit display: the active page's controls are read first, and setting it shows it there.
    auto* grenzen = static_cast<CButton*>(seite.GetDlgItem(CGtrArPrDaten::IdGrenzen));
    auto* letzte = static_cast<CButton*>(seite.GetDlgItem(CGtrArPrDaten::IdNurLetzteGrenze));
    ASSERT_TRUE(grenzen != nullptr && letzte != nullptr);
    EXPECT_EQ(m_modul.GrenzenZeigenModus(), 0);
    grenzen->SetCheck(BST_CHECKED);
    // Nothing but the check box was changed, so the module has to ask the control. The mode is 0
    // without limits, 1 with them and 2 with the last limit only.
    EXPECT_EQ(m_modul.GrenzenZeigenModus(), 1);
    letzte->SetCheck(BST_CHECKED);
    EXPECT_EQ(m_modul.GrenzenZeigenModus(), 2);
    // The other direction: setting the mode changes the controls of the shown page. Mode 2 needs
    // both boxes checked.
    m_modul.GrenzenZeigenModusSetzen(0);
    EXPECT_EQ(grenzen->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(m_modul.GrenzenZeigenModus(), 0);
    m_modul.GrenzenZeigenModusSetzen(2);
    EXPECT_EQ(grenzen->GetCheck(), BST_CHECKED);
    EXPECT_EQ(letzte->GetCheck(), BST_CHECKED);
    EXPECT_EQ(m_modul.GrenzenZeigenModus(), 2);
    m_modul.DialogSchliessen();
}

namespace {

// A box whose context command is cancelled on its progress bar.
class AbgebrochenesKommando : public CDatenBox {
public:
    // The code is noted before the exception, so the test can tell that the command did reach the
    // box.
    bool KontextMenueKommando(int code) override {
        codes.push_back(code);
        throw CUserInterruption();
    }
    // The command codes in the order they came.
    std::vector<int> codes;
};

// A box put into a group of the page's tree for one test, and taken out again.
struct BoxImBaum {
    CGtrArPrDaten& seite;
    CDatenBox& gruppe;
    CDatenBox* box;
    // Inserted first, then the tree is drawn again, so that the box has an item and can be
    // selected.
    BoxImBaum(CGtrArPrDaten& s, CDatenBox& g, CDatenBox* b) : seite(s), gruppe(g), box(b) {
        gruppe.UnterboxEinfuegen(box, nullptr);
        seite.BaumNeuZeichnen();
    }
    // Takes the box out of the group's list and draws the tree without it, so that neither keeps a
    // pointer to it. The box has to outlive this object, so it is declared before it.
    ~BoxImBaum() {
        gruppe.unterboxen.RemoveAt(gruppe.unterboxen.Find(box));
        seite.BaumNeuZeichnen();
    }
};

}  // namespace

// A context command ("Load all data", an export) cancelled on its progress bar ends in the page:
// nothing escapes the menu command, and the page goes on.
TEST_F(PraesentationBlatt, ACancelledContextCommandEndsInThePage) {
    CGtrArPrDaten* seiteZeiger = DatenSeiteOeffnen();
    ASSERT_NE(seiteZeiger, nullptr);
    CGtrArPrDaten& seite = *seiteZeiger;
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    // A spectrum with data, so that the page shows it.
    AbgebrochenesKommando box;
    // The reference gives it data from a new, empty measurement, and a box of this type belongs
    // into the group of the spectra used below.
    box.Initialisieren(m_modul.Messungen(), 4, 7);
    box.name = L"Abgebrochen";
    box.NeueReferenz(m_modul.Messungen()->NeueMessung(), 0);
    BoxImBaum const imBaum(seite, baum.spektren, &box);
    seite.BoxWaehlen(&box);
    ASSERT_EQ(seite.SelektierteBox(), &box);
    // The menu identifiers are the code added to MenueDatenInfo, so the box is called with 4 and
    // then with 2. Two different commands are sent, which also shows that the page still answers
    // after the first exception.
    for (int code : {4, 2})
        EXPECT_NO_THROW(seite.SendMessage(WM_COMMAND, CGtrArPrDaten::MenueDatenInfo + code)) << code;
    EXPECT_EQ(box.codes, (std::vector<int>{4, 2}));
    EXPECT_EQ(seite.SelektierteBox(), &box);
}

// "Export Filter..." of a box's context menu shows the page's key filter of the single-value
// export with the tree's pattern; a second command brings the open filter to the top.
TEST_F(PraesentationBlatt, TheExportFilterCommandShowsThePagesKeyFilter) {
    CGtrArPrDaten* seiteZeiger = DatenSeiteOeffnen();
    ASSERT_NE(seiteZeiger, nullptr);
    CGtrArPrDaten& seite = *seiteZeiger;
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    // Six different texts, so that a field filled from the wrong part of the key is noticed.
    baum.filterQuinter = CQuinterMFC(L"Hochlauf", L"K1", L"Lager", L"Pegel", L"Ordnung 2", L"S7");
    // A spectrum with data, so that the page shows it; its menu command is the base's.
    CDatenBox box;
    box.Initialisieren(m_modul.Messungen(), 4, 7);
    box.name = L"Gefiltert";
    box.NeueReferenz(m_modul.Messungen()->NeueMessung(), 0);
    BoxImBaum const imBaum(seite, baum.spektren, &box);
    seite.BoxWaehlen(&box);
    ASSERT_EQ(seite.SelektierteBox(), &box);
    CEzakeweClavisFilter& filter = seite.EzakeweFilter();
    EXPECT_FALSE(filter.Offen());
    for (int mal = 0; mal < 2; ++mal)
        seite.SendMessage(WM_COMMAND, CDatenBox::MenueExportFilter);
    ASSERT_TRUE(filter.Offen());
    // The first and the last part of the pattern are compared, taken from the two ends of the key.
    EXPECT_EQ(facettatest::ControlText(filter, CEzakeweClavisFilter::IdModus), L"Hochlauf");
    EXPECT_EQ(facettatest::ControlText(filter, CEzakeweClavisFilter::IdSensor), L"S7");
    // Cancel closes the filter, and the tree's pattern has to be the same as before.
    filter.SendMessage(WM_COMMAND, IDCANCEL);
    platform::ui::PumpPending();
    EXPECT_FALSE(filter.Offen());
    EXPECT_EQ(baum.filterQuinter, CQuinterMFC(L"Hochlauf", L"K1", L"Lager", L"Pegel", L"Ordnung 2", L"S7"));
}

// "Darstellen in..." end to end: showing a box without assignments opens the real assignment
// dialog, which follows the selection; the text box chosen there and taken with OK shows the
// box's data, wiping empties it. A report's "Data:OnGraphSelect" opens it unannounced, and
// "Data:SetOption" "SpektrenAbsOrdnung" reaches the module's display options.
TEST_F(PraesentationBlatt, TheDataPageChoosesModulesInTheAssignmentDialogAndShowsThere) {
    ASSERT_NO_FATAL_FAILURE(SerienLayoutLaden());
    CGTextBox* serien = SerienTextBox();
    ASSERT_NE(serien, nullptr);
    // Loaded without any assignment.
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    m_modul.ArchivLadenAbschliessen();
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    CGtrArPrDaten* seiteZeiger = DatenSeiteOeffnen();
    ASSERT_NE(seiteZeiger, nullptr);
    CGtrArPrDaten& seite = *seiteZeiger;
    // The dialog object belongs to the page and exists before it is shown. The same pointer is
    // used through the whole test to ask whether it is open.
    CGraphikZuordnenDialog* zu = seite.ZuordnenDialog();
    ASSERT_NE(zu, nullptr);
    // The announcements are in the language of the environment. It is fixed to German here, so
    // that the texts compared below do not depend on the machine.
    platform::testing::ScopedEnv const lang("LANG", "de_DE.UTF-8");
    platform::testing::ScopedEnv const alle("LC_ALL", nullptr);
    platform::testing::ScopedEnv const meldungen("LC_MESSAGES", nullptr);
    BlattRapportEmpfaenger empfaenger;
    m_dispatcher.AddClient(pellion::kTutEtwas, &empfaenger, AsCommandHandler(&BlattRapportEmpfaenger::Befehl), L"test",
                           nullptr);

    CDatenBox* box = baum.seriennummer;
    seite.BoxWaehlen(box);
    EXPECT_FALSE(seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen)->IsWindowEnabled()) << "nothing to show it in";
    // OK (as a double click) shows the selected box anyway.
    seite.OnOK();
    // What the call left in the message queue is done before the dialog is asked for.
    platform::ui::PumpPending();
    ASSERT_TRUE(zu->Offen()) << "no assignments: the graphic modules are asked for";
    EXPECT_EQ(zu->Zuordnung().Box(), box);
    EXPECT_EQ(zu->Zuordnung().layoutWurzel, m_modul.LayoutWurzel());
    EXPECT_FALSE(ZeigtBeideSerien(*serien));
    // The order shows the way: the page first asks for the modules, and the announcement of
    // showing comes after it.
    EXPECT_EQ(empfaenger.texte, (std::vector<std::wstring>{L"Daten:OnGraphAuswahl", L"Daten:OnDatenAnzeigen"}));
    // The open dialog follows the page's selection.
    seite.BoxWaehlen(baum.zeitpunkt);
    EXPECT_TRUE(zu->Offen());
    EXPECT_EQ(zu->Zuordnung().Box(), baum.zeitpunkt);
    seite.BoxWaehlen(box);
    EXPECT_EQ(zu->Zuordnung().Box(), box);
    EXPECT_GT(facettatest::RenderPicture(*zu, "pellion-data-page-assignment.png"), 0u);

    // The text box of the layout is offered; taken with OK, the current sea holds the assignment.
    HTREEITEM item = nullptr;
    // A std::function, because the lambda calls itself. It walks through the siblings, goes down
    // into the children of each, and stops everywhere once an item is found. Items are recognised
    // by the module pointer stored in them.
    std::function<void(HTREEITEM)> suchen = [&](HTREEITEM i) {
        for (; i != nullptr && item == nullptr; i = zu->Baum().GetNextSiblingItem(i)) {
            if (reinterpret_cast<CGraphMod*>(zu->Baum().GetItemData(i)) == serien)
                item = i;
            suchen(zu->Baum().GetChildItem(i));
        }
    };
    suchen(zu->Baum().GetRootItem());
    ASSERT_NE(item, nullptr);
    zu->Baum().SelectItem(item);
    // Takes over the selected module; OK afterwards makes the choice effective.
    zu->OnHinzunehmen();
    ASSERT_NE(zu->GetDlgItem(IDOK), nullptr);
    zu->GetDlgItem(IDOK)->SendMessage(BM_CLICK);
    platform::ui::PumpPending();
    EXPECT_FALSE(zu->Offen());
    EXPECT_GT(box->graphZuordnungen.GetCount(), 0);
    CResourceSea* see = m_modul.DatenKommandos()->aktuelleSee;
    ASSERT_NE(see, nullptr);
    CString schluessel;
    // Type and subtype of the box make the key, so the entry is looked for where the assignment of
    // this very box is stored.
    schluessel.Format(L"%d-%d-GraphZuordnungen", int(box->typ), int(box->untertyp));
    ASSERT_NE(see->FindEntry(schluessel), nullptr) << platform::ToUtf8(schluessel);
    EXPECT_FALSE(CResourceList(see, schluessel).IsEmpty());

    // Now the box shows in the chosen text box, and wiping empties it.
    empfaenger.texte.clear();
    // The button is usable now: the box has an assignment, unlike at the start of the test.
    seite.GetDlgItem(CGtrArPrDaten::IdAnzeigen)->SendMessage(BM_CLICK);
    EXPECT_TRUE(ZeigtBeideSerien(*serien));
    EXPECT_FALSE(zu->Offen());
    seite.GetDlgItem(CGtrArPrDaten::IdWegwischen)->SendMessage(BM_CLICK);
    EXPECT_FALSE(ZeigtBeideSerien(*serien));
    EXPECT_EQ(empfaenger.texte, (std::vector<std::wstring>{L"Daten:OnDatenAnzeigen", L"Daten:OnTafelWischen"}));

    // A report's command opens the dialog for the box it names, without announcing it.
    empfaenger.texte.clear();
    SQuinterTexte schluesselTexte;
    SFernbedienungTexte parameter;
    CGtrArPrDatenKommandos::BoxBeschreiben(baum.zeitpunkt, schluesselTexte, parameter);
    long ergebnis = -5;
    // A remote command names its box by texts, so the page's own selection does not have to be
    // changed by the test first.
    CFernbedienung::Fernbedienen(&m_dispatcher, L"Data:OnGraphSelect", parameter, schluesselTexte, &ergebnis);
    platform::ui::PumpPending();
    EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::Erledigt);
    EXPECT_TRUE(zu->Offen());
    EXPECT_EQ(zu->Zuordnung().Box(), baum.zeitpunkt);
    EXPECT_TRUE(empfaenger.texte.empty());
    // The counter is back at 0 after the command.
    EXPECT_EQ(m_modul.DatenKommandos()->fernZaehler, 0);
    // Escape closes it.
    zu->SendMessage(WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(zu->Offen());

    // The absolute orders of spectra: the display options' scaling, on and off again.
    SFernbedienungTexte option;
    option.text1 = L"SpektrenAbsOrdnung";
    // Anything but "0" and the empty text switches on: "1" gives on, "0" off, "2" on, "" off. The
    // values alternate, so each step has to change the flag.
    for (wchar_t const* wert : {L"1", L"0", L"2", L""}) {
        option.text2 = wert;
        CFernbedienung::Fernbedienen(&m_dispatcher, L"Daten:OptionSetzen", option, SQuinterTexte(), &ergebnis);
        EXPECT_EQ(ergebnis, CGtrArPrDatenKommandos::Erledigt);
        bool const an = std::wstring(wert) != L"0" && *wert != L'\0';
        EXPECT_EQ((m_modul.KurvenLegendeFlags() & CDarstellOptionen::LegendeOrdnungenSkalieren) != 0, an) << wert;
    }
    m_dispatcher.RemoveClient(&empfaenger);
    EXPECT_TRUE(boxen.empty()) << (boxen.empty() ? std::wstring() : boxen[0]);
    m_modul.DialogSchliessen();
}

// A box whose preparation gives what the test sets.
class BlattPruefBox : public CDatenBox {
public:
    // Leaves the extractor alone and returns the preset answer, so the page's reaction can be
    // tested without real data.
    int Extrahieren(CGtrExtraktor*, int) override { return ergebnis; }
    int ergebnis = 1;
};

// The preparation's answers: -1 is text 155 (a message box, or the output window with the path
// while a report runs), below -1 the load error (always a message box), 0 "keine Daten".
TEST_F(PraesentationBlatt, TheDataPageSaysWhyABoxShowsNothing) {
    ASSERT_NO_FATAL_FAILURE(SerienLayoutLaden());
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    BlattPruefBox box;
    // Given a subtype of its own, and a reference to a real measurement so that the page shows it
    // in the tree.
    box.Initialisieren(m_modul.Messungen(), CDatenBox::TypInfo, 99);
    box.name = L"Pruefung";
    box.NeueReferenz(m_modul.Messungen()->Messung(0), 0);
    baum.weitereInfos.UnterboxEinfuegen(&box, nullptr);
    // The tree lets go of the box before it goes, whatever the test met.
    struct Herausnehmen {
        CDatenBox& eltern;
        CDatenBox& box;
        // Runs before the box is destroyed, since the object is declared after it. The assignments
        // are released first, then the box leaves the list. Find is tested, so it also works when
        // the box is no longer in there.
        ~Herausnehmen() {
            box.GraphZuordnungenLoesen();
            if (POSITION stelle = eltern.unterboxen.Find(&box))
                eltern.unterboxen.RemoveAt(stelle);
        }
    } herausnehmen{baum.weitereInfos, box};
    // Assigned to the layout's text box through the current association sea.
    wchar_t schluessel[CDatenBox::SchluesselLaenge] = {};
    // The key comes from the box itself, so the test does not depend on the numbers behind its
    // type.
    box.SchluesselText(schluessel);
    CString liste = CString(schluessel) + L"-GraphZuordnungen";
    CResourceSea* see = m_modul.DatenKommandos()->aktuelleSee;
    ASSERT_NE(see, nullptr);
    see->CreateEntry(liste, CResourceEntry::kListEntry);
    CResourceList(see, liste).AddLineTail()->SetString(L"AA", 0);
    CGtrArPrDaten* seiteZeiger = DatenSeiteOeffnen();
    ASSERT_NE(seiteZeiger, nullptr);
    CGtrArPrDaten& seite = *seiteZeiger;
    seite.BoxWaehlen(&box);
    ASSERT_EQ(seite.SelektierteBox(), &box);
    std::vector<std::wstring> ausgaben;
    PrWin::OutputHandler const vorher =
        PrWin::InstallOutputHandler([&ausgaben](PrWin::Category kategorie, PrWin::Style, wchar_t const* text) {
            if (kategorie == PrWin::CatDebugging)
                ausgaben.emplace_back(text);
        });
    // Read after the box has its place in the tree, because the path is part of the expected
    // messages.
    std::wstring const pfad(box.PfadName().GetString());
    std::wstring const text155 = L"Es sind keine Daten anzuzeigen, weil \"nur markierte zeigen\"\n"
                                 L"eingeschaltet, aber keine Messung markiert ist, oder umgekehrt.";
    // One answer of the preparation, with or without a running report, and the texts expected in
    // the boxes and in the output window.
    struct Fall {
        int ergebnis;
        bool rapport;
        std::vector<std::wstring> boxen, ausgaben;
    };
    // Answers -1 and 0 change their way with the report flag and add the path or a line feed to
    // the text there. The load error is tried with two values below -1, once with the flag and
    // once without, and goes into a box both times.
    Fall const faelle[] = {
        {-1, false, {text155}, {}},
        {-1, true, {}, {pfad + L": " + text155 + L"\n"}},
        {-2, false, {pfad + L":\nFehler beim Laden der Daten!"}, {}},
        {-5, true, {pfad + L":\nFehler beim Laden der Daten!"}, {}},
        {0, false, {pfad + L": keine Daten vorhanden."}, {}},
        {0, true, {}, {pfad + L": keine Daten vorhanden.\n"}},
    };
    for (Fall const& fall : faelle) {
        box.ergebnis = fall.ergebnis;
        boxen.clear();
        ausgaben.clear();
        // Set only around the one call, so that the next case and the end of the test do not find
        // a running report.
        m_modul.RapportSeite()->RapportLaeuftFlag = fall.rapport;
        seite.OnOK();
        m_modul.RapportSeite()->RapportLaeuftFlag = false;
        EXPECT_EQ(boxen, fall.boxen) << fall.ergebnis << " " << fall.rapport;
        EXPECT_EQ(ausgaben, fall.ausgaben) << fall.ergebnis << " " << fall.rapport;
        // Whatever the reason, nothing was written into the assigned text box.
        EXPECT_FALSE(ZeigtBeideSerien(*SerienTextBox()));
    }
    PrWin::InstallOutputHandler(vorher);
    m_modul.DialogSchliessen();
}

// The page owns the listing: "Daten-Info" lists the boxes below the selected box, a box without
// any shows its information; the comparison lists the whole tree against "Zeitpunkt". The
// dialog's texts are the resource language's.
TEST_F(PraesentationBlatt, TheDataPageOwnsTheListingInTheUsersLanguage) {
    // The listing is one object of the page that is filled again for each use. What it lists is in
    // AuflistungListe, what it shows in its list control, and both are compared.
    CGtrArPrDaten* seiteZeiger = DatenSeiteOeffnen();
    ASSERT_NE(seiteZeiger, nullptr);
    CGtrArPrDaten& seite = *seiteZeiger;
    CGtrArPrDatenBaum& baum = *m_modul.DatenBaum();
    CGtrArPrDatenAuflistung& auflistung = seite.Auflistung();
    // Before anything is loaded the root has nothing to list and shows its information instead.
    seite.BoxWaehlen(&baum.wurzel);
    ASSERT_EQ(seite.SelektierteBox(), &baum.wurzel);
    seite.SendMessage(WM_COMMAND, CGtrArPrDaten::MenueDatenInfo);
    // The information goes into a message box instead, and the list stays empty.
    EXPECT_FALSE(auflistung.gezeigt);
    EXPECT_TRUE(seite.AuflistungListe().empty());
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_EQ(boxen[0], std::wstring(baum.wurzel.InfoText().GetString()));
    // Now there is data, and the tree is drawn again so that the boxes are in it and can be
    // selected.
    ASSERT_TRUE(m_modul.ArchivLaden(Archiv("two.mzq"), true));
    seite.BaumNeuZeichnen();
    // The heading of a column. The control copies it into the buffer given in the structure, up to
    // the stated length.
    auto spalte = [&](int nummer) {
        wchar_t text[80] = {};
        LVCOLUMN info{};
        info.mask = LVCF_TEXT;
        info.pszText = text;
        info.cchTextMax = 80;
        auflistung.liste.GetColumn(nummer, &info);
        return std::wstring(text);
    };
    auto titel = [&] {
        CString text;
        auflistung.GetWindowText(text);
        return std::wstring(text.GetString());
    };
    // A language and the texts expected in it, for the title and three column headings.
    struct Sprache {
        LANGID sprache;
        std::wstring titel, typ, wert, vorhanden;
    };
    for (Sprache const& s :
         {Sprache{MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Alle Messdaten", L"Typ", L"Wert", L"Vorhanden in"},
          Sprache{MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), L"All measurement data", L"Type", L"Value",
                  L"Present in"}}) {
        // Changed before the dialog is opened, because its texts are taken from the resources of
        // the language then set. TearDown puts the language back.
        platform::SetResourceLanguage(s.sprache);
        seite.BoxWaehlen(&baum.allgemeineDaten);
        seite.SendMessage(WM_COMMAND, CGtrArPrDaten::MenueDatenInfo);
        ASSERT_TRUE(auflistung.gezeigt);
        EXPECT_FALSE(auflistung.vergleich);
        std::vector<CDatenBox*> const& liste = seite.AuflistungListe();
        // The serial number belongs to the general data and is listed once. The spectra are
        // another group and must not appear.
        EXPECT_EQ(std::count(liste.begin(), liste.end(), baum.seriennummer), 1);
        EXPECT_EQ(std::count(liste.begin(), liste.end(), static_cast<CDatenBox*>(&baum.spektren)), 0);
        EXPECT_EQ(auflistung.liste.GetItemCount(), int(liste.size()));
        EXPECT_EQ(titel(), s.titel);
        EXPECT_EQ(spalte(0), s.typ);
        // Column 8 has two meanings: the value in the listing and, in the comparison, where a box
        // is present.
        EXPECT_EQ(spalte(8), s.wert);
        // Closed before the comparison, so that the shown state checked next comes from the second
        // call.
        auflistung.AuflistungSchliessen();
        seite.ArchivVergleichZeigen();
        ASSERT_TRUE(auflistung.gezeigt);
        EXPECT_TRUE(auflistung.vergleich);
        EXPECT_EQ(auflistung.referenzBox, baum.zeitpunkt);
        EXPECT_EQ(spalte(8), s.vorhanden);
        auflistung.AuflistungSchliessen();
    }
    // "Auswerten..." asks the module for the evaluation wizard: it opens on its data page.
    std::vector<std::wstring> ausgaben;
    PrWin::OutputHandler const vorher = PrWin::InstallOutputHandler(
        [&ausgaben](PrWin::Category, PrWin::Style, wchar_t const* text) { ausgaben.emplace_back(text); });
    // The output is caught during the click, because without the window library the module would
    // only write a line there. That line must not appear.
    seite.GetDlgItem(CGtrArPrDaten::IdAuswerten)->SendMessage(BM_CLICK);
    PrWin::InstallOutputHandler(vorher);
    EXPECT_EQ(std::count_if(ausgaben.begin(), ausgaben.end(),
                            [](std::wstring const& z) {
                                return z.find(L"the evaluation wizard needs the window library, which is not loaded") !=
                                       std::wstring::npos;
                            }),
              0);
    // The cast proves that it is the real wizard's sheet and not just something with the same base
    // class.
    auto* assistent = dynamic_cast<CWizardAuswertungPS*>(m_modul.AuswerteAssistent());
    ASSERT_NE(assistent, nullptr);
    EXPECT_TRUE(assistent->fensterOffen);
    EXPECT_EQ(assistent->GetActivePage(), &assistent->datenSeite);
    // The wizard is closed before the sheet it was opened from.
    assistent->SendMessage(WM_CLOSE);
    m_modul.DialogSchliessen();
}

// The three buttons have to stay where they are while the page grows with its sheet. The page is
// put into a sheet of its own for this, and its rectangles are compared before and after.
TEST_F(PraesentationBlatt, TheDatabasePageFollowsAResizedSheetAndKeepsItsButtonsAtTheTopLeft) {
    // The presentation's sheet keeps its size; the page on the module's engine in a resizable sheet.
    CGtrArPrSQLSeite seite(*m_modul.SQLSeite());
    CPropertySheet3d blatt(L"Datenbankseite");
    blatt.SetResizable(true);
    blatt.AddPage(&seite);
    // Shown without a parent window. The page's controls exist from here on and can be measured.
    ASSERT_EQ(blatt.DisplayDialog(nullptr), 1);
    ASSERT_EQ(blatt.GetActivePage(), &seite);
    const int knoepfe[] = {CGtrArPrSQLSeite::IdAbfrage, CGtrArPrSQLSeite::IdVerbindung,
                           CGtrArPrSQLSeite::IdVerzeichnisse};
    // Each button's rectangle in the page's client coordinates.
    const auto rechtecke = [&] {
        std::vector<CRect> r;
        for (int id : knoepfe) {
            CRect rechteck;
            seite.GetDlgItem(id)->GetWindowRect(&rechteck);
            // Taken relative to the page, so that a moved sheet would not count as moved buttons.
            seite.ScreenToClient(&rechteck);
            r.push_back(rechteck);
        }
        return r;
    };
    const std::vector<CRect> vorher = rechtecke();
    CRect seiteVorher, blattVorher;
    seite.GetClientRect(&seiteVorher);
    blatt.GetWindowRect(&blattVorher);
    // Both sizes are added to the first size of the sheet, not to each other. The second step is
    // therefore 120 narrower than the first and 80 higher, which tests shrinking along with
    // growing.
    for (const CSize wuchs : {CSize(160, 120), CSize(40, 200)}) {
        blatt.MoveWindow(blattVorher.left, blattVorher.top, blattVorher.Width() + wuchs.cx,
                         blattVorher.Height() + wuchs.cy);
        platform::ui::PumpPending();
        CRect seiteNachher;
        seite.GetClientRect(&seiteNachher);
        EXPECT_EQ(seiteNachher.Width(), seiteVorher.Width() + wuchs.cx) << "the page fills the sheet";
        EXPECT_EQ(seiteNachher.Height(), seiteVorher.Height() + wuchs.cy);
        const std::vector<CRect> nachher = rechtecke();
        for (size_t i = 0; i < vorher.size(); ++i)
            EXPECT_EQ(nachher[i], vorher[i]) << "button " << knoepfe[i];
    }
    // Back to the first size: the page as it was.
    blatt.MoveWindow(&blattVorher);
    // The layout is done when the messages have been worked off, so the rectangles are read after
    // that.
    platform::ui::PumpPending();
    CRect seiteZurueck;
    seite.GetClientRect(&seiteZurueck);
    EXPECT_EQ(seiteZurueck, seiteVorher);
    EXPECT_EQ(rechtecke(), vorher);
    // The page was declared before the sheet and outlives it; the window is closed explicitly
    // before both go.
    blatt.CloseDialog();
}

namespace {

// A control of a page and the share of the sheet's growth by which its left, top, right and
// bottom edges move (0: stays, 1: the whole growth).
struct Folgen {
    int id;
    // Left and right are multiplied by the growth in width, top and bottom by that in height. {0,
    // 0, 1, 1} stretches a control both ways, {1, 0, 1, 0} moves it to the right at the same size.
    int links, oben, rechts, unten;
};

// Shows the page alone in a resizable sheet, grows the sheet and checks every control's rectangle.
void FolgtDemBlatt(CPropertyPage& seite, std::vector<Folgen> const& regeln) {
    // The sheet lives only in this call, while the page belongs to the caller. A fatal check in
    // here ends this function and not the calling test.
    CPropertySheet3d blatt(L"Seite");
    blatt.SetResizable(true);
    blatt.AddPage(&seite);
    ASSERT_EQ(blatt.DisplayDialog(nullptr), 1);
    ASSERT_EQ(blatt.GetActivePage(), &seite);
    // The rectangle in the page's own coordinates at the moment of the call.
    const auto rechteck = [&seite](int id) {
        CRect r;
        seite.GetDlgItem(id)->GetWindowRect(&r);
        seite.ScreenToClient(&r);
        return r;
    };
    std::vector<CRect> vorher;
    // All rectangles are taken before the sheet is changed, in the order of the rules, so that the
    // same index fits both.
    for (Folgen const& regel : regeln)
        vorher.push_back(rechteck(regel.id));
    CRect seiteVorher, blattVorher;
    seite.GetClientRect(&seiteVorher);
    blatt.GetWindowRect(&blattVorher);
    blatt.MoveWindow(blattVorher.left, blattVorher.top, blattVorher.Width() + 160, blattVorher.Height() + 120);
    platform::ui::PumpPending();
    CRect seiteNachher;
    seite.GetClientRect(&seiteNachher);
    // The growth is measured on the page and checked against the sheet's. The rules are then
    // applied to the measured value, so each edge is judged by what the page really gained.
    const CSize wuchs(seiteNachher.Width() - seiteVorher.Width(), seiteNachher.Height() - seiteVorher.Height());
    EXPECT_EQ(wuchs, CSize(160, 120)) << "the page fills the sheet";
    for (size_t i = 0; i < regeln.size(); ++i) {
        Folgen const& r = regeln[i];
        // With a growth of 160 by 120, the rule {0, 1, 1, 1} leaves the left edge, moves the top
        // and bottom by 120 and the right by 160: the control gets wider, keeps its height and
        // follows the lower edge.
        const CRect erwartet(vorher[i].left + r.links * wuchs.cx, vorher[i].top + r.oben * wuchs.cy,
                             vorher[i].right + r.rechts * wuchs.cx, vorher[i].bottom + r.unten * wuchs.cy);
        EXPECT_EQ(rechteck(r.id), erwartet) << "control " << r.id;
    }
    blatt.CloseDialog();
}

}  // namespace

// A data page of its own over the module, shown alone in the resizable sheet of FolgtDemBlatt. The
// tree stretches both ways, and the controls beside it move right without changing their size.
TEST_F(PraesentationBlatt, TheDataPagesTreeTakesTheGrowthAndItsButtonColumnStaysOnTheRight) {
    CGtrArPrDaten seite(m_modul);
    std::vector<Folgen> regeln = {{CGtrArPrDaten::IdBaum, 0, 0, 1, 1}};
    for (int id :
         {int(CGtrArPrDaten::IdDarstellenIn), int(CGtrArPrDaten::IdAnzeigen), int(CGtrArPrDaten::IdWegwischen),
          int(CGtrArPrDaten::IdFilterGruppe), int(CGtrArPrDaten::IdAlle), int(CGtrArPrDaten::IdNurMarkierte),
          int(CGtrArPrDaten::IdNurUnmarkierte), int(CGtrArPrDaten::IdGrenzen), int(CGtrArPrDaten::IdNurLetzteGrenze),
          int(CGtrArPrDaten::IdRekursiv), int(CGtrArPrDaten::IdAuswerten)})
        regeln.push_back({id, 1, 0, 1, 0});
    // One call checks the whole set, so the tree and the column are compared after the same growth
    // and a gap or overlap between them would show up as a wrong edge.
    FolgtDemBlatt(seite, regeln);
}

// The two lists stretch both ways and the file field stretches in width at the lower edge. The
// buttons follow the lower edge and the colours the right one, both at their own size.
TEST_F(PraesentationBlatt, TheLayoutsPagesListAndFileTakeTheGrowthItsButtonsAndColoursKeepTheirSize) {
    CGtrArPrLayoutsSeite seite(*m_modul.LayoutSeite());
    using LyS = CGtrArPrLayoutsSeite;
    std::vector<Folgen> regeln = {{LyS::IdSeiten, 0, 0, 1, 1},
                                  {LyS::IdListe, 0, 0, 1, 1},
                                  {LyS::IdDatei, 0, 1, 1, 1},
                                  {LyS::IdFarben, 1, 0, 1, 0}};
    // The buttons are taken from the page's own table, so a button added there is tested with the
    // others.
    for (LyS::Knopf const& k : LyS::kKnoepfe)
        regeln.push_back({k.id, 0, 1, 0, 1});
    regeln.push_back({LyS::IdDruckerwahl, 0, 1, 0, 1});
    // Five rows of four controls each, with the first identifier counted up from 1310 and the
    // others from the page's tables. They keep to the right edge and stay at their height.
    for (int z = 0; z < 5; ++z)
        for (int id : {1310 + z, LyS::kZahl[z], LyS::kSpin[z], LyS::kKombi[z]})
            regeln.push_back({id, 1, 0, 1, 0});
    FolgtDemBlatt(seite, regeln);
}

// The window library gives the program its query dialog: a new one each time, with no window
// until it is shown.
TEST(PraesentationFensterHaken, MachtDenAbfrageDialogOhneFenster) {
    pellion::PraesentationFenster* const fenster = pellion::GetPraesentationFenster();
    ASSERT_NE(fenster, nullptr);
    // Both results are held at the same time. Two different addresses therefore mean two objects,
    // not one piece of memory used twice.
    std::shared_ptr<CResultDbQueryDialog> const erster = fenster->AbfrageDialogMachen();
    std::shared_ptr<CResultDbQueryDialog> const zweiter = fenster->AbfrageDialogMachen();
    ASSERT_NE(erster, nullptr);
    ASSERT_NE(zweiter, nullptr);
    EXPECT_NE(erster, zweiter);
    EXPECT_EQ(erster->GetSafeHwnd(), nullptr);
}
