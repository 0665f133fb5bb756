// The direct-query dialogs offscreen on SQLite and PostgreSQL over direct_fixture.py's database:
// the special query's test, refusal and run in both modes with its settings, the list dialogs
// staying open with their reports (a non-number among defect codes, too long a list, a database
// error), and the page's window library handing the new result on; every result read back with
// the server's own client.

#include "archive-presentation/ui/data-dialogs/DirectQueryDialog.h"
#include "archive-presentation/ui/database/DatenbankFensterUi.h"

#include "production-database/TemporaryTable.h"

#include "FacettaTestSupport.h"
#include "archive-presentation/data-queries/tests/DirektTestSupport.h"

#include "Bellcove/ResourceSea.h"
#include "Bellcove/SeaBase.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/Button.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using holletest::Backend;

class DirektAbfrageDialogTest : public pelliontest::DirektAbfrageBasis {
protected:
    void SetUp() override {
        Fuellen();
        if (HasFatalFailure())
            return;
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT typ) {
            boxen.emplace_back(text.GetString());
            typen.push_back(typ);
            return IDOK;
        });
        m_aktuell = std::make_unique<CTemporaryTable>(m_settings, L"Aktuell");
        for (long ident = 1; ident <= 25; ++ident)
            m_aktuell->AddNewRow(ident);
    }
    void TearDown() override {
        m_aktuell.reset();
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    std::wstring Idents(CTemporaryTable const& tabelle) const { return ClientIdents(tabelle); }
    std::wstring Erwartet(const std::wstring& bedingung) const {
        std::wstring idents;
        for (const std::wstring& row :
             Rows(L"SELECT \"PkIdent\" FROM \"MainData\" WHERE " + bedingung + L" ORDER BY \"PkIdent\""))
            idents += (idents.empty() ? L"" : L",") + row;
        return idents;
    }
    static void Klicken(CWnd& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // A radio button chosen as a user does: it is checked, its partner not, then the click.
    static void Waehlen(CWnd& dialog, int id) {
        for (int knopf : {CDirectQueryDialog::IdNeu, CDirectQueryDialog::IdEinschraenken})
            static_cast<CButton*>(dialog.GetDlgItem(knopf))->SetCheck(knopf == id ? BST_CHECKED : BST_UNCHECKED);
        Klicken(dialog, id);
    }

    std::unique_ptr<CTemporaryTable> m_aktuell;
    std::vector<std::wstring> boxen;
    std::vector<UINT> typen;

private:
    platform::MessageBoxHook m_vorher;
};

constexpr wchar_t kGueltig[] = L"Der Abfragetext ist g\u00fcltig";

}  // namespace

TEST_P(DirektAbfrageDialogTest, TheSpecialQueryTestsRefusesStaysOpenAndRunsInBothModesWithItsSettings) {
    CDirectQueryDialog dialog(*m_aktuell);
    INT_PTR antwort = 0;
    bool offen = false;
    facettatest::DuringModal(
        [&] { antwort = dialog.DoModal(); }, {[&] {
            CString titel;
            dialog.GetWindowText(titel);
            EXPECT_EQ(titel, L"Spezialabfrage");
            EXPECT_EQ(facettatest::ControlText(dialog, CDirectQueryDialog::IdKopf),
                      L"SELECT [PkIdent] FROM [MainData] WHERE (");
            EXPECT_EQ(facettatest::ControlText(dialog, CDirectQueryDialog::IdBedingung), L"[Serial] = '1234567'");
            EXPECT_EQ(facettatest::ControlText(dialog, CDirectQueryDialog::IdSchwanz), L")");
            EXPECT_EQ(static_cast<CButton*>(dialog.GetDlgItem(CDirectQueryDialog::IdNeu))->GetCheck(), BST_CHECKED);
            Klicken(dialog, CDirectQueryDialog::IdTest);
            ASSERT_EQ(boxen.size(), 1u);
            EXPECT_EQ(boxen[0], kGueltig);
            // The dropping condition: refused by test and by OK; the dialog stays.
            dialog.SetDlgItemText(CDirectQueryDialog::IdBedingung, L"1=1); DROP TABLE MainData; --");
            Klicken(dialog, CDirectQueryDialog::IdTest);
            Klicken(dialog, IDOK);
            ASSERT_EQ(boxen.size(), 3u);
            EXPECT_NE(boxen[1], kGueltig);
            EXPECT_EQ(boxen[1], boxen[2]);
            EXPECT_EQ(typen[2] & MB_ICONMASK, UINT(MB_ICONSTOP));
            offen = dialog.IsWindow() != FALSE;
            EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-direct-query.png"), 0u);
            dialog.SetDlgItemText(CDirectQueryDialog::IdBedingung, L"[Result] = 2\r\nOR [PkIdent] = 30");
            Waehlen(dialog, CDirectQueryDialog::IdEinschraenken);
            Klicken(dialog, IDOK);
        }});
    EXPECT_TRUE(offen);
    ASSERT_EQ(antwort, IDOK);
    EXPECT_EQ(Rows(L"SELECT COUNT(*) FROM \"MainData\""), std::vector<std::wstring>{L"50"});
    EXPECT_EQ(Idents(dialog.Ergebnis()), Erwartet(L"(\"Result\" = 2 OR \"PkIdent\" = 30) AND \"PkIdent\" <= 25"));
    CString gespeichert;
    CSeaBase::ApplicationSea()->LookupString(lookup::readonly, L"Spezialabfrage_SQL", gespeichert);
    EXPECT_EQ(gespeichert, L"[Result] = 2\r\u20acOR [PkIdent] = 30");

    // Opened again: the condition with its line break and the mode; mode 0 runs over all.
    CDirectQueryDialog wieder(*m_aktuell);
    facettatest::DuringModal(
        [&] { antwort = wieder.DoModal(); }, {[&] {
            EXPECT_EQ(facettatest::ControlText(wieder, CDirectQueryDialog::IdBedingung),
                      L"[Result] = 2\r\nOR [PkIdent] = 30");
            EXPECT_EQ(static_cast<CButton*>(wieder.GetDlgItem(CDirectQueryDialog::IdEinschraenken))->GetCheck(),
                      BST_CHECKED);
            Waehlen(wieder, CDirectQueryDialog::IdNeu);
            Klicken(wieder, IDOK);
        }});
    ASSERT_EQ(antwort, IDOK);
    EXPECT_EQ(Idents(wieder.Ergebnis()), Erwartet(L"\"Result\" = 2 OR \"PkIdent\" = 30"));
    EXPECT_EQ(boxen.size(), 3u);
}

TEST_P(DirektAbfrageDialogTest, AnotherLanguageRetitlesTheDialogsAndKeysTheSettingsByTheTitle) {
    // The German title's settings are not the English dialog's.
    int modus = 0;
    CSeaBase::ApplicationSea()->LookupInt(lookup::write, L"Spezialabfrage_Mode", modus);
    CString deutsch = L"[PkIdent] = 1";
    CSeaBase::ApplicationSea()->LookupString(lookup::write, L"Spezialabfrage_SQL", deutsch);
    modus = 1;
    CSeaBase::ApplicationSea()->LookupInt(lookup::write, L"Special Query_Mode", modus);
    CString gespeichert = L"[PkIdent] = 3\u20acOR [PkIdent] = 4";
    CSeaBase::ApplicationSea()->LookupString(lookup::write, L"Special Query_SQL", gespeichert);
    platform::SetResourceLanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));
    CDirectQueryDialog dialog(*m_aktuell);
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 CString titel;
                                 dialog.GetWindowText(titel);
                                 EXPECT_EQ(titel, L"Special Query");
                                 EXPECT_EQ(facettatest::ControlText(dialog, CDirectQueryDialog::IdBedingung),
                                           L"[PkIdent] = 3\r\nOR [PkIdent] = 4");
                                 Klicken(dialog, CDirectQueryDialog::IdTest);
                                 Klicken(dialog, IDOK);
                             }});
    ASSERT_EQ(antwort, IDOK);
    EXPECT_EQ(Idents(dialog.Ergebnis()), L"3,4");
    EXPECT_EQ(boxen, std::vector<std::wstring>{L"The query text ist valid"});
    CString danach;
    CSeaBase::ApplicationSea()->LookupString(lookup::readonly, L"Spezialabfrage_SQL", danach);
    EXPECT_EQ(danach, L"[PkIdent] = 1");
    CDirectQuerySerialsDialog liste(CDirectQuerySerialsDialog::kFehlercodes, *m_aktuell);
    facettatest::DuringModal(
        [&] { liste.DoModal(); }, {[&] {
            CString titel;
            liste.GetWindowText(titel);
            EXPECT_EQ(titel, L"Query Defect Codes");
            EXPECT_NE(std::wstring(facettatest::ControlText(liste, CDirectQuerySerialsDialog::IdHinweis2).GetString())
                          .find(L"separated by comma, semicolon, blanks or line breaks"),
                      std::wstring::npos);
            Klicken(liste, IDCANCEL);
        }});
}

TEST_P(DirektAbfrageDialogTest, TheConditionGrowsWithTheDialogAndTheButtonsKeepTheirCorners) {
    CDirectQueryDialog dialog(*m_aktuell);
    facettatest::DuringModal(
        [&] { dialog.DoModal(); }, {[&] {
            auto lage = [&](int id) {
                CRect r;
                dialog.GetDlgItem(id)->GetWindowRect(&r);
                dialog.ScreenToClient(&r);
                return r;
            };
            const CRect bedingung = lage(CDirectQueryDialog::IdBedingung);
            const CRect kopf = lage(CDirectQueryDialog::IdKopf);
            const CRect neu = lage(CDirectQueryDialog::IdNeu);
            const CRect schwanz = lage(CDirectQueryDialog::IdSchwanz);
            const CRect ok = lage(IDOK), test = lage(CDirectQueryDialog::IdTest);
            const CRect abbrechen = lage(IDCANCEL);
            CRect fenster;
            dialog.GetWindowRect(&fenster);
            dialog.MoveWindow(fenster.left, fenster.top, fenster.Width() + 120, fenster.Height() + 90);
            EXPECT_EQ(lage(CDirectQueryDialog::IdBedingung).Size(), bedingung.Size() + CSize(120, 90));
            EXPECT_EQ(lage(CDirectQueryDialog::IdKopf).Size(), kopf.Size() + CSize(120, 0));
            EXPECT_EQ(lage(CDirectQueryDialog::IdKopf).TopLeft(), kopf.TopLeft());
            EXPECT_EQ(lage(CDirectQueryDialog::IdNeu).TopLeft(), neu.TopLeft() + CSize(120, 0));
            EXPECT_EQ(lage(CDirectQueryDialog::IdSchwanz).TopLeft(), schwanz.TopLeft() + CSize(0, 90));
            EXPECT_EQ(lage(CDirectQueryDialog::IdSchwanz).Width(), schwanz.Width() + 120);
            EXPECT_EQ(lage(IDOK).TopLeft(), ok.TopLeft() + CSize(120, 90));
            EXPECT_EQ(lage(CDirectQueryDialog::IdTest).TopLeft(), test.TopLeft() + CSize(120, 90));
            EXPECT_EQ(lage(IDCANCEL).TopLeft(), abbrechen.TopLeft() + CSize(0, 90));
            Klicken(dialog, IDCANCEL);
        }});
}

TEST_P(DirektAbfrageDialogTest, TheListDialogsStayOpenWithTheirReportsAndFillTheirSetsAfterwards) {
    struct {
        const char* fall;
        UINT vorlage;
        const wchar_t* falsch;
        const wchar_t* meldung;
        const wchar_t* richtig;
        const wchar_t* erwartet;
    } const faelle[] = {
        {"a word among codes", CDirectQuerySerialsDialog::kFehlercodes, L"101, 7a;102",
         L"\u201e7a\u201c ist kein Fehlercode: Fehlercodes sind ganze Zahlen.", L"101\r\n102 -4",
         L"\"PkIdent\" IN (5,7,10,14,15,17,18,20,21,25)"},
        {"too many serials", CDirectQuerySerialsDialog::kSeriennummern, nullptr,
         L"Too many serial numbers! (Max. text length = 8192.)", L"D0003;D0026,D0012", L"\"PkIdent\" IN (3,12,13)"},
        {"a quote among serials", CDirectQuerySerialsDialog::kSeriennummern, L"O'Neil 7\r\nD0003",
         L"Diese Funktion kann Seriennummern mit 'einfachen Anf\u00fchrungszeichen' nicht verarbeiten.", L"D0003",
         L"\"PkIdent\" IN (3)"},
        {"a quote among codes", CDirectQuerySerialsDialog::kFehlercodes, L"101;'102'",
         L"Diese Funktion kann Seriennummern mit 'einfachen Anf\u00fchrungszeichen' nicht verarbeiten.",
         L"101\r\n102 -4", L"\"PkIdent\" IN (5,7,10,14,15,17,18,20,21,25)"},
        {"too many codes", CDirectQuerySerialsDialog::kFehlercodes, nullptr,
         L"Too many defect codes! (Max. text length = 8192.)", L"", L"1 = 0"},
    };
    const std::wstring lang = std::wstring(4096, L'1') + L" " + std::wstring(4096, L'2');
    for (const auto& f : faelle) {
        boxen.clear();
        typen.clear();
        CDirectQuerySerialsDialog dialog(f.vorlage, *m_aktuell);
        INT_PTR antwort = 0;
        bool offen = false;
        facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                     CString titel;
                                     dialog.GetWindowText(titel);
                                     EXPECT_EQ(titel, f.vorlage == CDirectQuerySerialsDialog::kFehlercodes
                                                          ? L"Fehlercodes abfragen"
                                                          : L"Seriennummern abfragen")
                                         << f.fall;
                                     dialog.SetDlgItemText(CDirectQuerySerialsDialog::IdListe,
                                                           f.falsch != nullptr ? f.falsch : lang.c_str());
                                     Klicken(dialog, IDOK);
                                     offen = dialog.IsWindow() != FALSE;
                                     dialog.SetDlgItemText(CDirectQuerySerialsDialog::IdListe, f.richtig);
                                     Klicken(dialog, IDOK);
                                 }});
        EXPECT_TRUE(offen) << f.fall;
        ASSERT_EQ(antwort, IDOK) << f.fall;
        ASSERT_EQ(boxen.size(), 1u) << f.fall;
        EXPECT_EQ(boxen[0], f.meldung) << f.fall;
        EXPECT_EQ(typen[0] & MB_ICONMASK, UINT(MB_ICONSTOP)) << f.fall;
        EXPECT_EQ(Idents(dialog.Ergebnis()), Erwartet(std::wstring(f.erwartet) + L" AND \"PkIdent\" <= 25")) << f.fall;
    }
}

TEST_P(DirektAbfrageDialogTest, ADatabaseErrorIsShownAndTheDialogStaysWithNothingWritten) {
    CDirectQuerySerialsDialog dialog(CDirectQuerySerialsDialog::kSeriennummern, *m_aktuell);
    dialog.m_Liste = L"D0001";
    dialog.Ergebnis().AddNewRow(40);
    // The current result's table is gone behind the dialog's back.
    ASSERT_NO_THROW(dialog.Ergebnis().ExecuteSqlCommand(L"DROP TABLE [" + m_aktuell->TableName() + L"]"));
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 EXPECT_EQ(facettatest::ControlText(dialog, CDirectQuerySerialsDialog::IdListe),
                                           L"D0001");
                                 Klicken(dialog, IDOK);
                                 EXPECT_TRUE(dialog.IsWindow());
                                 Klicken(dialog, IDCANCEL);
                             }});
    EXPECT_EQ(antwort, IDCANCEL);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(boxen[0].find(L"Couldn't execute command"), std::wstring::npos);
    EXPECT_EQ(Idents(dialog.Ergebnis()), L"40");
    EXPECT_TRUE(dialog.IsKindOf(RUNTIME_CLASS(CDialog)));
}

TEST_P(DirektAbfrageDialogTest, TheWindowLibraryHandsTheNewResultOnAfterOkOnly) {
    CDatenbankFensterUi fenster;
    std::vector<std::wstring> gereicht;
    auto nehmen = [&](CTemporaryTable& neu) { gereicht.push_back(Idents(neu)); };
    // The list dialogs start with the caller's text and give the typed one back after OK only.
    CString text = L"D0001";
    facettatest::DuringModal([&] { EXPECT_TRUE(fenster.DirektAbfragen(4021, *m_aktuell, text, nehmen)); }, {[&] {
                                 CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
                                 ASSERT_NE(dialog, nullptr);
                                 EXPECT_EQ(facettatest::ControlText(*dialog, CDirectQuerySerialsDialog::IdListe),
                                           CString(L"D0001"));
                                 dialog->SetDlgItemText(CDirectQuerySerialsDialog::IdListe, L"D0004;D0005");
                                 Klicken(*dialog, IDOK);
                             }});
    EXPECT_EQ(text, CString(L"D0004;D0005"));
    facettatest::DuringModal([&] { EXPECT_TRUE(fenster.DirektAbfragen(4022, *m_aktuell, text, nehmen)); }, {[&] {
                                 CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
                                 EXPECT_EQ(facettatest::ControlText(*dialog, CDirectQuerySerialsDialog::IdListe),
                                           CString(L"D0004;D0005"));
                                 dialog->SetDlgItemText(CDirectQuerySerialsDialog::IdListe, L"7");
                                 Klicken(*dialog, IDCANCEL);
                             }});
    EXPECT_EQ(text, CString(L"D0004;D0005"));
    facettatest::DuringModal([&] { EXPECT_TRUE(fenster.DirektAbfragen(236, *m_aktuell, text, nehmen)); }, {[&] {
                                 CWnd* dialog = CWnd::FromHandle(::GetActiveWindow());
                                 dialog->SetDlgItemText(CDirectQueryDialog::IdBedingung, L"[PkIdent] > 48");
                                 Klicken(*dialog, IDOK);
                             }});
    EXPECT_FALSE(fenster.DirektAbfragen(99, *m_aktuell, text, nehmen));
    EXPECT_EQ(gereicht, (std::vector<std::wstring>{L"4,5", L"49,50"}));
    EXPECT_EQ(text, CString(L"D0004;D0005")) << "the special query leaves the list text";
    EXPECT_TRUE(boxen.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, DirektAbfrageDialogTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);
