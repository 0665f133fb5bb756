// The measurement deletion confirmation, offscreen, on a result database of its own: the list
// holds the selection's measurements as the server's client orders them (time, then ident),
// tagged with their idents, with the three headings and a "Typ" column that widens for a long
// type name; "&Löschen" follows the password typed key by key (case, blanks, a character more or
// less, one deleted), Enter while it is disabled confirms nothing, the right password and Enter
// or a click confirm; a clear text given as expected password unlocks nothing; Cancel and the
// page's window hook.

#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/ui/database/DatenbankFensterUi.h"
#include "archive-presentation/ui/database/MeasurementDeletionDialog.h"
#include "archive-presentation/ui/database/MessungenListe.h"
#include "archive-presentation/ui/database/tests/ListenUeberschriften.h"

#include "legacy/ui/ListControlAssistant.h"

#include "production-database/TemporaryTable.h"

#include "Fundrel/PasswordHash.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"

#include "FacettaTestSupport.h"
#include "MessungenAuswahl.h"
#include "SearchTestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using holletest::Backend;
using MD = CMeasurementDeletionDialog;

const wchar_t kGeheim[] = L"Zahnrad-7";

class LoeschDialogTest : public holletest::SearchTest {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            return IDOK;
        });
        SearchTest::SetUp();
    }
    void TearDown() override {
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
    }
    std::unique_ptr<CTemporaryTable> Auswahl(std::set<long> const& idents) {
        return auswahltest::Auswahl(m_settings, idents);
    }
    std::vector<std::wstring> Erwartet(std::set<long> const& idents) {
        return Rows(auswahltest::ZeilenAbfrage(idents, false));
    }
    static std::vector<std::wstring> Gezeigt(CListCtrl& liste) {
        std::vector<std::wstring> zeilen;
        for (int i = 0; i < liste.GetItemCount(); ++i)
            zeilen.push_back(std::to_wstring(static_cast<long>(liste.GetItemData(i))) + L"|" +
                             liste.GetItemText(i, 1).GetString() + L"|" + liste.GetItemText(i, 2).GetString());
        return zeilen;
    }
    static std::vector<std::wstring> Spalten(CListCtrl& liste) { return listentest::Spalten(liste); }
    // Sets all but the last character, then types the last one as a key.
    static void Eingeben(CWnd& dialog, std::wstring const& text) {
        dialog.SetDlgItemText(MD::IdPasswort, text.empty() ? L"" : text.substr(0, text.size() - 1).c_str());
        platform::ui::PumpPending();
        if (!text.empty()) {
            platform::ui::SendText(dialog.GetDlgItem(MD::IdPasswort)->GetSafeHwnd(),
                                   text.substr(text.size() - 1).c_str());
            platform::ui::PumpPending();
        }
    }
    // Still running: an ended dialog is hidden until its loop returns.
    static bool Offen(CDialog3d& dialog) { return dialog.IsOpen() && dialog.IsWindowVisible(); }
    static void Taste(CWnd& dialog, UINT key) {
        platform::ui::SendKey(dialog.GetDlgItem(MD::IdPasswort)->GetSafeHwnd(), key);
        platform::ui::PumpPending();
    }
    std::vector<std::wstring> boxen;
    const CString m_hash = password_check::Hashed(kGeheim);

private:
    platform::MessageBoxHook m_vorher;
};

TEST_P(LoeschDialogTest, ListsTheSelectionInTimeThenIdentOrderWithFittedColumns) {
    const std::set<long> idents{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 700, 1500, 1999, 4444};
    auto table = Auswahl(idents);
    int typBreite = 0;
    for (bool lang : {false, true}) {
        SCOPED_TRACE(lang ? "long type name" : "fixture names");
        if (lang)
            Rows(L"UPDATE \"TypeId\" SET \"Name\" = 'Getriebe-Baureihe mit sehr langem Typnamen' WHERE \"ID\" IN "
                 L"(SELECT \"Type\" FROM \"MainData\" WHERE \"PkIdent\" = 700)");
        MD dialog(*table, m_hash);
        INT_PTR antwort = 0;
        facettatest::DuringModal(
            [&] { antwort = dialog.DoModal(); }, {[&] {
                EXPECT_EQ(Spalten(dialog.Liste()), (std::vector<std::wstring>{L"Zeit", L"PS", L"Typ"}));
                EXPECT_EQ(Gezeigt(dialog.Liste()), Erwartet(idents));
                for (int i = 0; i < dialog.Liste().GetItemCount(); ++i)
                    EXPECT_NE(dialog.Liste().GetItemText(i, 0).Find(L"2026"), -1);
                const int breite = dialog.Liste().GetColumnWidth(2);
                if (lang) {
                    EXPECT_GT(breite, typBreite + 50);
                }
                typBreite = breite;
                EXPECT_EQ(facettatest::ControlText(dialog, MD::IdText),
                          L"Sollen die folgenden Messungen wirklich aus der Datenbank "
                          L"gel\u00f6scht werden?");
                EXPECT_FALSE(facettatest::ControlEnabled(dialog, IDOK));
                if (lang)
                    facettatest::RenderPicture(dialog, "pellion-measurement-deletion.png");
                EXPECT_TRUE(facettatest::ClickControl(dialog, IDCANCEL));
            }});
        EXPECT_EQ(antwort, IDCANCEL);
    }
    EXPECT_TRUE(boxen.empty());
}

TEST_P(LoeschDialogTest, AnEmptySelectionOpensAnEmptyList) {
    auto table = Auswahl({});
    MD dialog(*table, m_hash);
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 EXPECT_EQ(dialog.Liste().GetItemCount(), 0);
                                 EXPECT_EQ(Spalten(dialog.Liste()).size(), 3u);
                                 Eingeben(dialog, kGeheim);
                                 EXPECT_TRUE(facettatest::ControlEnabled(dialog, IDOK));
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, IDOK));
                             }});
    EXPECT_EQ(antwort, IDOK);
}

INSTANTIATE_TEST_SUITE_P(Backends, LoeschDialogTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const ::testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
                         });

class LoeschPasswortTest : public LoeschDialogTest {};

TEST_P(LoeschPasswortTest, OnlyTheExactPasswordUnlocksAndEnterWhileLockedConfirmsNothing) {
    auto table = Auswahl({3, 4});
    MD dialog(*table, m_hash);
    INT_PTR antwort = 0;
    struct Fall {
        const wchar_t* eingabe;
        bool frei;
    };
    const Fall faelle[] = {
        {L"zahnrad-7", false}, {L"ZAHNRAD-7", false},  {L" Zahnrad-7", false}, {L"Zahnrad-7 ", false},
        {L"Zahnrad-", false},  {L"Zahnrad-77", false}, {L"ahnrad-7", false},   {L"Zahnrad-7!", false},
        {L"Zahnrad-7", true},  {L"", false},
    };
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); },
                             {[&] {
                                  EXPECT_FALSE(facettatest::ControlEnabled(dialog, IDOK));
                                  // Enter on an empty edit with the button disabled: the dialog stays.
                                  Taste(dialog, VK_RETURN);
                                  ASSERT_TRUE(Offen(dialog));
                                  for (Fall const& fall : faelle) {
                                      SCOPED_TRACE(::testing::PrintToString(std::wstring(fall.eingabe)));
                                      Eingeben(dialog, fall.eingabe);
                                      EXPECT_EQ(facettatest::ControlText(dialog, MD::IdPasswort), fall.eingabe);
                                      EXPECT_EQ(facettatest::ControlEnabled(dialog, IDOK), fall.frei);
                                      EXPECT_EQ(dialog.IsPasswordCorrect(), fall.frei);
                                  }
                                  // The right password, then one character deleted: locked again, and Enter does
                                  // nothing.
                                  Eingeben(dialog, kGeheim);
                                  ASSERT_TRUE(facettatest::ControlEnabled(dialog, IDOK));
                                  Taste(dialog, VK_BACK);
                                  EXPECT_EQ(facettatest::ControlText(dialog, MD::IdPasswort), L"Zahnrad-");
                                  EXPECT_FALSE(facettatest::ControlEnabled(dialog, IDOK));
                                  Taste(dialog, VK_RETURN);
                                  ASSERT_TRUE(Offen(dialog));
                                  facettatest::RenderPicture(dialog, "pellion-measurement-deletion-locked.png");
                                  // The character typed again: Enter confirms.
                                  platform::ui::SendText(dialog.GetDlgItem(MD::IdPasswort)->GetSafeHwnd(), L"7");
                                  platform::ui::PumpPending();
                                  ASSERT_TRUE(facettatest::ControlEnabled(dialog, IDOK));
                                  Taste(dialog, VK_RETURN);
                              },
                              [&] {
                                  // Reached only when Enter did not close the dialog.
                                  ADD_FAILURE() << "Enter with the right password did not confirm";
                                  dialog.EndDialog(IDCANCEL);
                              }});
    EXPECT_EQ(antwort, IDOK);
}

TEST_P(LoeschPasswortTest, AClearOrDigestedExpectedValueUnlocksNothing) {
    auto table = Auswahl({3});
    // The older digest form of the very password, which the stored-password helper still matches.
    std::wstring hex;
    for (uint8_t byte : password_check::Sha256("Zahnrad-7")) {
        static const wchar_t kZiffern[] = L"0123456789abcdef";
        hex += kZiffern[byte >> 4];
        hex += kZiffern[byte & 15];
    }
    const CString sha = CString(password_check::kHashPrefix) + CString(hex.c_str());
    ASSERT_TRUE(password_check::Matches(sha, kGeheim));
    for (CString const& erwartet : {CString(kGeheim), sha, CString()}) {
        MD dialog(*table, erwartet);
        INT_PTR antwort = 0;
        facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                     for (CString const& eingabe : {CString(kGeheim), erwartet, CString(L"x")}) {
                                         Eingeben(dialog, eingabe.GetString());
                                         EXPECT_FALSE(facettatest::ControlEnabled(dialog, IDOK));
                                         Taste(dialog, VK_RETURN);
                                         ASSERT_TRUE(Offen(dialog));
                                     }
                                     dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                     ASSERT_TRUE(Offen(dialog));
                                     EXPECT_TRUE(facettatest::ClickControl(dialog, IDCANCEL));
                                 }});
        EXPECT_EQ(antwort, IDCANCEL);
    }
}

TEST_P(LoeschPasswortTest, ThePagesWindowHookConfirmsThroughTheDialog) {
    auto table = Auswahl({3, 4});
    CDatenbankFenster* fenster = GetDatenbankFenster();
    ASSERT_NE(dynamic_cast<CDatenbankFensterUi*>(fenster), nullptr);
    for (bool richtig : {false, true}) {
        bool bestaetigt = !richtig;
        facettatest::DuringModal([&] { bestaetigt = fenster->LoeschenBestaetigen(*table, m_hash); }, {[&] {
                                     CWnd* aktiv = CWnd::GetActiveWindow();
                                     ASSERT_NE(aktiv, nullptr);
                                     auto* dialog = dynamic_cast<MD*>(aktiv);
                                     ASSERT_NE(dialog, nullptr);
                                     EXPECT_EQ(dialog->Liste().GetItemCount(), 2);
                                     if (richtig) {
                                         Eingeben(*dialog, kGeheim);
                                         EXPECT_TRUE(facettatest::ClickControl(*dialog, IDOK));
                                     } else {
                                         EXPECT_TRUE(facettatest::ClickControl(*dialog, IDCANCEL));
                                     }
                                 }});
        EXPECT_EQ(bestaetigt, richtig);
    }
}

TEST_P(LoeschPasswortTest, ADatabaseFailureIsShownAndTheDialogOpensWithAnEmptyList) {
    auto table = Auswahl({3, 4});
    Rows(L"DROP TABLE \"" + std::wstring(table->TableName().GetString()) + L"\"");
    MD dialog(*table, m_hash);
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 EXPECT_EQ(dialog.Liste().GetItemCount(), 0);
                                 EXPECT_EQ(Spalten(dialog.Liste()).size(), 3u);
                                 EXPECT_TRUE(facettatest::ClickControl(dialog, IDCANCEL));
                             }});
    EXPECT_EQ(antwort, IDCANCEL);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_FALSE(boxen[0].empty());
}

INSTANTIATE_TEST_SUITE_P(Sqlite, LoeschPasswortTest, ::testing::Values(Backend::Sqlite),
                         [](const ::testing::TestParamInfo<Backend>&) { return std::string("Sqlite"); });

}  // namespace
