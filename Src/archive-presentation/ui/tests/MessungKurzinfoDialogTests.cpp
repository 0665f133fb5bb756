// The short-information window offscreen: shown with a measurement's report text and information
// rows, brought up to date only while shown, list over the upper and text over the lower half
// following the window's size, closed by OK and cancel and made again by the next showing.
#include "archive-presentation/ui/MessungKurzinfoDialog.h"

#include "archive-presentation/data-boxes/DatenBox.h"
#include "archive-presentation/presentation/GtrArchivPresent.h"

#include "archive/DatenReferenz.h"
#include "archive/MessungReferenz.h"
#include "module-framework/CommandDispatcher.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "Bellcove/ResourceSea.h"

#include "platform/core/MessageBox.h"
#include "platform/testing/Processes.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/ListCtrl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using KurzinfoDlg = CMessungKurzinfoDialog;

// The dialog is fed from two sources: the report text comes from a measurement archive on disk,
// the information rows from a tree of data boxes in memory. The fixture has a Python script write
// the archive into a temporary folder, loads it through the module and finds two measurements in
// it. Only the first of them gets a value in the box tree, so switching to the second has to empty
// both halves of the window. The tests then take one dialog object through showing, updating,
// resizing and closing, and finally remove the archive to tell the two sources apart.
class MessungKurzinfoFenster : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            return IDOK;
        });
        // The script's folder comes from the environment; without the variable a "testdata" folder
        // relative to the working directory is used.
        char const* daten = std::getenv("SONVARA_TESTDATA");
        std::string ausgabe;
        // A failing script ends SetUp here with its output as the message. GoogleTest then skips
        // the test body but still calls TearDown.
        ASSERT_EQ(platform::testing::RunCommand("/usr/bin/python3 " +
                                                    platform::testing::ShellQuoted(
                                                        std::string(daten ? daten : "testdata") + "/make_kurzinfo.py") +
                                                    " " + platform::testing::ShellQuoted(m_ordner.Path().string()),
                                                ausgabe),
                  0)
            << ausgabe;
        // The module gets its dispatcher and its sea first, is created next, and only then loads
        // the archive.
        m_modul.ConnectCommandDispatcher(&m_dispatcher);
        m_modul.AttachApplicationSea(&m_sea, m_ordner.WidePath());
        m_modul.Create(L"ArchivPresent", nullptr);
        ASSERT_TRUE(m_modul.ArchivLaden(CString((m_ordner.Path() / "kurzinfo.mzq").c_str()), true));
        CMessungReferenzSammlung& messungen = *m_modul.Messungen();
        // Looked up by serial number, so the tests do not depend on the order of measurements in
        // the archive. The pointers are borrowed from the module's collection and are not deleted
        // here.
        for (unsigned i = 0; i < messungen.Anzahl(); ++i) {
            if (messungen.Messung(i)->Seriennummer() == L"K-1")
                eins = messungen.Messung(i);
            if (messungen.Messung(i)->Seriennummer() == L"K-2")
                zwei = messungen.Messung(i);
        }
        ASSERT_TRUE(eins != nullptr && zwei != nullptr);
        // Builds the smallest tree that yields a row: a root and one information box. The box name
        // "Schicht" appears in the first column, the text value of its reference in the second.
        m_wurzel.Initialisieren(&messungen, CDatenBox::TypWurzel, 0);
        m_wurzel.wurzel = &m_wurzel;
        m_schicht.Initialisieren(&messungen, CDatenBox::TypInfo, 0);
        m_schicht.name = L"Schicht";
        m_wurzel.UnterboxEinfuegen(&m_schicht, nullptr);
        // Only eins gets a reference, so zwei has no rows. The value is long on purpose: the
        // second column has to grow beyond its initial width to fit it.
        m_schicht.NeueReferenz(eins, 0)->TextWertSetzen(L"Nacht mit einem l\u00e4ngeren Wert");
    }
    void TearDown() override {
        // m_schicht is declared after m_wurzel and therefore destroyed before it. Emptying the
        // list first leaves the root with no entry for a box that no longer exists.
        m_wurzel.unterboxen.RemoveAll();
        platform::SetMessageBoxHook(m_vorher);
    }
    // GetWindowRect answers in screen coordinates; they are converted so that the result can be
    // compared with the dialog's client area.
    static CRect Rechteck(CWnd& dialog, int id) {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    }

    seatest::ScopedSeas m_seen;
    seatest::TempFolder m_ordner;
    CCommandDispatcher m_dispatcher;
    CResourceSea m_sea;
    CGtrArchivPresent m_modul;
    CDatenBoxWurzel m_wurzel;
    CDatenBox m_schicht;
    CMessungReferenz* eins = nullptr;
    CMessungReferenz* zwei = nullptr;
    std::vector<std::wstring> boxen;

private:
    platform::MessageBoxHook m_vorher;
};

}  // namespace

TEST_F(MessungKurzinfoFenster, ShownWithTheReportAndTheRowsOfTheMeasurement) {
    KurzinfoDlg dialog(&m_modul);
    dialog.DatenWurzelSetzen(&m_wurzel);
    EXPECT_FALSE(dialog.m_gezeigt);
    dialog.Zeigen(eins);
    ASSERT_TRUE(dialog.m_gezeigt);
    ASSERT_TRUE(dialog.IsWindow());
    CString titel;
    dialog.GetWindowText(titel);
    EXPECT_EQ(titel, L"Messung-Kurzinformation");
    EXPECT_EQ(dialog.m_messung, eins);
    // The lines are separated by \r\n, the line break a Windows edit control needs.
    EXPECT_EQ(facettatest::ControlText(dialog, KurzinfoDlg::IdText), L"Typ-A: K-1 i.O.\r\nL\u00e4rm \u00fcber Grenze");
    EXPECT_EQ(facettatest::ListRowTexts(dialog, KurzinfoDlg::IdListe, 0, 2),
              (std::vector<std::wstring>{L"Schicht", L"Nacht mit einem l\u00e4ngeren Wert"}));
    auto* liste = static_cast<CListCtrl*>(dialog.GetDlgItem(KurzinfoDlg::IdListe));
    EXPECT_EQ(liste->GetItemCount(), 1);
    EXPECT_NE(liste->GetExtendedStyle() & LVS_EX_FULLROWSELECT, 0u);
    EXPECT_NE(liste->GetExtendedStyle() & LVS_EX_GRIDLINES, 0u);
    LVCOLUMN spalte{};
    wchar_t kopf[32] = {};
    spalte.mask = LVCF_TEXT;
    spalte.pszText = kopf;
    // The limit counts the terminating null as well and must match the size of kopf.
    spalte.cchTextMax = 32;
    ASSERT_TRUE(liste->GetColumn(1, &spalte));
    EXPECT_STREQ(kopf, L"Info-Wert");
    // The columns fit their contents: wider than the initial 30 and 70.
    EXPECT_GT(liste->GetColumnWidth(1), 70);
    LOGFONT schrift{};
    // Fatal when no font is set, because the next line calls through the returned pointer.
    ASSERT_NE(dialog.GetDlgItem(KurzinfoDlg::IdText)->GetFont(), nullptr);
    dialog.GetDlgItem(KurzinfoDlg::IdText)->GetFont()->GetObject(sizeof(schrift), &schrift);
    EXPECT_STREQ(schrift.lfFaceName, L"Courier New");
    // A negative lfHeight asks for a character height, here 11 units, and not for a cell height.
    EXPECT_EQ(schrift.lfHeight, -11);
    EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-short-info.png"), 0u);

    // The list over the upper half, the text over the lower; both follow the window.
    for (int breite : {0, 240}) {
        if (breite > 0) {
            CRect fenster;
            dialog.GetWindowRect(&fenster);
            dialog.SetWindowPos(nullptr, 0, 0, fenster.Width() + breite, fenster.Height() + 120,
                                SWP_NOMOVE | SWP_NOZORDER);
        }
        CRect innen;
        dialog.GetClientRect(&innen);
        CRect const oben = Rechteck(dialog, KurzinfoDlg::IdListe);
        CRect const unten = Rechteck(dialog, KurzinfoDlg::IdText);
        EXPECT_NEAR(oben.top, 0, 2) << breite;
        // Half the height is an integer division, for example 301 / 2 = 150, so a few pixels of
        // tolerance are allowed at the dividing line.
        EXPECT_NEAR(oben.bottom, innen.Height() / 2, 3) << breite;
        EXPECT_NEAR(unten.top, innen.Height() / 2, 3) << breite;
        EXPECT_NEAR(unten.bottom, innen.Height(), 2) << breite;
        EXPECT_NEAR(oben.Width(), innen.Width(), 2) << breite;
        EXPECT_NEAR(unten.Width(), innen.Width(), 2) << breite;
    }

    // Shown again with another measurement: the same window brought up to date.
    HWND const fenster = dialog.GetSafeHwnd();
    dialog.Zeigen(zwei);
    EXPECT_EQ(dialog.GetSafeHwnd(), fenster);
    // Both halves must be emptied; text or rows left over from eins would be shown under the wrong
    // measurement.
    EXPECT_EQ(facettatest::ControlText(dialog, KurzinfoDlg::IdText), L"");
    EXPECT_EQ(liste->GetItemCount(), 0);
    EXPECT_TRUE(boxen.empty());
}

TEST_F(MessungKurzinfoFenster, OnlyAShownWindowIsBroughtUpToDateAndClosingKeepsTheObject) {
    KurzinfoDlg dialog(&m_modul);
    dialog.DatenWurzelSetzen(&m_wurzel);
    // Not shown: the measurement is taken, nothing else happens.
    dialog.Aktualisieren(eins);
    EXPECT_EQ(dialog.m_messung, eins);
    EXPECT_FALSE(dialog.m_gezeigt);
    EXPECT_FALSE(dialog.IsWindow());
    EXPECT_TRUE(dialog.m_berichtText.IsEmpty());

    // Both buttons go through the full cycle on one object, so the second pass also shows that a
    // closed dialog can be shown again.
    for (int knopf : {IDOK, IDCANCEL}) {
        // Starting with the measurement without rows means that whatever appears after the update
        // must come from Aktualisieren.
        dialog.Zeigen(zwei);
        ASSERT_TRUE(dialog.IsWindow());
        EXPECT_EQ(static_cast<CListCtrl*>(dialog.GetDlgItem(KurzinfoDlg::IdListe))->GetItemCount(), 0);
        dialog.Aktualisieren(eins);
        EXPECT_EQ(facettatest::ControlText(dialog, KurzinfoDlg::IdText),
                  L"Typ-A: K-1 i.O.\r\nL\u00e4rm \u00fcber Grenze");
        EXPECT_EQ(facettatest::ListRowTexts(dialog, KurzinfoDlg::IdListe, 0, 1), std::vector<std::wstring>{L"Schicht"});
        dialog.SendMessage(WM_COMMAND, knopf, 0);
        // Lets messages still in the queue be handled before the state after closing is checked.
        platform::ui::PumpPending();
        EXPECT_FALSE(dialog.m_gezeigt) << knopf;
        EXPECT_FALSE(dialog.IsWindow()) << knopf;
        // An update after closing may only store the measurement; it must not bring the window
        // back.
        dialog.Aktualisieren(zwei);
        EXPECT_FALSE(dialog.IsWindow()) << knopf;
        EXPECT_EQ(dialog.m_messung, zwei);
    }
    // A measurement whose archive is gone: empty text, the rows still shown.
    std::filesystem::remove(m_ordner.Path() / "kurzinfo.mzq");
    dialog.Zeigen(eins);
    EXPECT_EQ(facettatest::ControlText(dialog, KurzinfoDlg::IdText), L"");
    EXPECT_EQ(facettatest::ListRowTexts(dialog, KurzinfoDlg::IdListe, 0, 1), std::vector<std::wstring>{L"Schicht"});
}
