// The customer query's settings and column dialogs, offscreen: the settings' defaults shown, the
// automatic-query controls following their check box, OK writing the sea, letters in the
// time-out keeping the dialog; the column configuration shown, combo boxes following the type
// radios, OK writing chosen columns only, Cancel writing nothing.

#include "archive-presentation/database/DravikQuerySettings.h"
#include "archive-presentation/database/DravikColumnConfig.h"
#include "archive-presentation/ui/database/DatenbankFensterUi.h"
#include "archive-presentation/ui/database/DravikColumnConfigDialog.h"
#include "archive-presentation/ui/database/DravikSettingsDialog.h"
#include "archive-presentation/ui/database/GtrArPrSQLSeite.h"

#include "production-database/DatabaseConnectionData.h"

#include "platform/db/Connection.h"
#include "platform/secrets/SealedSecret.h"
#include "platform/testing/TempFolder.h"

#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Resources.h"
#include "platform/ui/ComboBox.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace {

using D = CDravikSettingsDialog;

// A click on a check box's or radio button's mark at its left.
bool Klick(CWnd& dialog, int id) {
    // A missing control gives false rather than a crash. The dialog tests wrap the call in
    // ASSERT_TRUE, so a wrong id ends that step at the click instead of showing up later as a
    // puzzling value.
    CWnd* knopf = dialog.GetDlgItem(id);
    if (knopf == nullptr)
        return false;
    CRect rect;
    knopf->GetClientRect(&rect);
    // The point is in client coordinates: 6 pixels from the left edge, at half height. The pump
    // afterwards handles messages still in the queue, so the caller can check enabled states right
    // after the click.
    platform::ui::SendClick(knopf->GetSafeHwnd(), 6, rect.CenterPoint().y);
    platform::ui::PumpPending();
    return true;
}

// Fixture for tests that build query settings or the page. It swaps three process-wide things, the
// key file, the resource language and the message box hook, and TearDown undoes them so that later
// tests don't inherit them.
class DravikSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The seal key must be in place before a test body constructs CDravikQuerySettings, hence
        // here and not in the tests. SetKeyFile hands back the former path, which is kept for
        // TearDown.
        facettatest::StartWindowsAndSeas();
        // The settings seal their default login: with a key of the test's own.
        m_vorherSchluessel = platform::secrets::SetKeyFile((m_ordner.Path() / "secret.key").wstring());
        // The tests compare German literals such as "Datenbank-Abfrage...", so the language is
        // fixed and doesn't depend on the machine.
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Message boxes are answered with IDOK at once and their text is recorded, so no box waits
        // for a user who isn't there. The caption and the flags are dropped.
        m_vorher = platform::SetMessageBoxHook([this](CString const& text, CString const&, UINT) {
            boxen.emplace_back(text.GetString());
            return IDOK;
        });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to go before the fixture is destroyed; a later
        // box would otherwise write into a dead vector.
        platform::SetMessageBoxHook(m_vorher);
        platform::SetResourceLanguage(0);
        platform::secrets::SetKeyFile(m_vorherSchluessel);
    }
    seatest::ScopedSeas m_seen;
    // Box texts in the order they came up. The vector starts empty for each test, since the
    // framework builds a new fixture per test.
    std::vector<std::wstring> boxen;

private:
    // As a member it outlives TearDown, so the key path has already been switched back when the
    // folder is destroyed.
    platform::testing::TempFolder m_ordner{"pellion-db"};
    std::wstring m_vorherSchluessel;
    platform::MessageBoxHook m_vorher;
};

TEST_F(DravikSettingsDialogTest, ShowsTheDefaultsAndTheAutoQueryControlsFollowTheirBox) {
    // The same name is used again below for a second object; that shared name is what lets the
    // test read back the stored values.
    CDravikQuerySettings settings(L"Werk_DravDlg");
    D dialog(&settings, nullptr);
    // Starts at 0, which is neither IDOK (1) nor IDCANCEL (2), so the check at the end fails if
    // DoModal never delivered a result.
    INT_PTR antwort = 0;
    // The first function blocks in the modal loop, and the steps in the list run while the dialog
    // is open. The step has to end the dialog itself, here with IDCANCEL, for DoModal to return.
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdTimeout), L"1500");
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdDisplayMax), L"300");
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdLadenMax), L"50");
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdAutoQuery),
                                           L"Automatische Datenbankabfragen aktivieren");
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdSchliessen),
                                           L"Datenbank-Abfrage-Fenster schlie\u00dfen, wenn Messungen geladen werden");
                                 // The casts turn the ids into plain int, because a braced list in
                                 // a range-for needs one common type.
                                 for (int id : {int(D::IdTimeout), int(D::IdNachText), int(D::IdMsText)})
                                     EXPECT_TRUE(facettatest::ControlEnabled(dialog, id)) << id;
                                 facettatest::RenderPicture(dialog, "pellion-query-settings.png");
                                 // Automatic queries are on by default, so this first click
                                 // switches them off and the three controls that belong to the
                                 // time-out go grey.
                                 ASSERT_TRUE(Klick(dialog, D::IdAutoQuery));
                                 for (int id : {int(D::IdTimeout), int(D::IdNachText), int(D::IdMsText)})
                                     EXPECT_FALSE(facettatest::ControlEnabled(dialog, id)) << id;
                                 // Switching off disables the field but keeps its text, so a user
                                 // who switches back on finds 1500 again.
                                 EXPECT_EQ(facettatest::ControlText(dialog, D::IdTimeout), L"1500");
                                 ASSERT_TRUE(Klick(dialog, D::IdAutoQuery));
                                 EXPECT_TRUE(facettatest::ControlEnabled(dialog, D::IdTimeout));
                                 // Change everything, then Cancel.
                                 ASSERT_TRUE(Klick(dialog, D::IdAutoQuery));
                                 // At this point the automatic-query box has been clicked three
                                 // times (off, on, off), so it differs from the stored true. That
                                 // difference is what makes the check after Cancel meaningful.
                                 ASSERT_TRUE(Klick(dialog, D::IdSchnell));
                                 ASSERT_TRUE(Klick(dialog, D::IdBasistypen));
                                 ASSERT_TRUE(Klick(dialog, D::IdSchliessen));
                                 dialog.SetDlgItemText(D::IdDisplayMax, L"7");
                                 // SendMessage returns after the dialog has handled the command,
                                 // so Cancel is processed within this step.
                                 dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
    EXPECT_EQ(antwort, IDCANCEL);
    // A second object loads the stored values. Checking the first object alone wouldn't show
    // whether something had been written to the store.
    CDravikQuerySettings again(L"Werk_DravDlg");
    again.LoadSettings();
    EXPECT_TRUE(again.m_autoQuery.Value());
    EXPECT_FALSE(again.m_quickAndDirtyQueries.Value());
    // The field held 7 when Cancel came; 300 shows that the typed text was discarded.
    EXPECT_EQ(again.m_autoDisplayMax.Value(), 300u);
    EXPECT_TRUE(again.m_autoCloseQueryDialog.Value());
}

TEST_F(DravikSettingsDialogTest, OkWritesEveryFieldAndLettersKeepTheDialog) {
    CDravikQuerySettings settings(L"Werk_DravDlg");
    D dialog(&settings, nullptr);
    INT_PTR antwort = 0;
    // Two steps: the first presses OK on bad input, the second needs the dialog to be still open.
    // The returned count is checked below, so a dialog that closed too early is noticed.
    size_t const gelaufen = facettatest::DuringModal([&] { antwort = dialog.DoModal(); },
                                                     {[&] {
                                                          // Digits followed by letters: the leading 12 must
                                                          // not be taken as the number.
                                                          dialog.SetDlgItemText(D::IdTimeout, L"12ab");
                                                          dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                                      },
                                                      [&] {
                                                          // Still open, nothing written.
                                                          EXPECT_TRUE(dialog.IsWindow());
                                                          EXPECT_EQ(settings.m_autoQueryTimeout.Value(), 1500u);
                                                          // All fields get values different from the defaults
                                                          // 1500, 300 and 50, so a field that OK skipped would
                                                          // show its old value after reloading.
                                                          dialog.SetDlgItemText(D::IdTimeout, L"5000");
                                                          // Zero is a valid entry here and is expected back as
                                                          // 0, not replaced by the default 300.
                                                          dialog.SetDlgItemText(D::IdDisplayMax, L"0");
                                                          dialog.SetDlgItemText(D::IdLadenMax, L"9");
                                                          // This switches automatic queries off and greys the
                                                          // time-out field. The 5000 entered before must be
                                                          // written all the same, as the reload below checks.
                                                          ASSERT_TRUE(Klick(dialog, D::IdAutoQuery));
                                                          ASSERT_TRUE(Klick(dialog, D::IdSchnell));
                                                          ASSERT_TRUE(Klick(dialog, D::IdBasistypen));
                                                          ASSERT_TRUE(Klick(dialog, D::IdSchliessen));
                                                          dialog.SendMessage(WM_COMMAND, IDOK, 0);
                                                      }});
    EXPECT_EQ(gelaufen, 2u);
    EXPECT_EQ(antwort, IDOK);
    // The rejected "12ab" must have told the user something. The hook answered that box, and its
    // wording is left open here.
    EXPECT_FALSE(boxen.empty());
    CDravikQuerySettings again(L"Werk_DravDlg");
    again.LoadSettings();
    EXPECT_FALSE(again.m_autoQuery.Value());
    EXPECT_EQ(again.m_autoQueryTimeout.Value(), 5000u);
    EXPECT_EQ(again.m_autoDisplayMax.Value(), 0u);
    EXPECT_TRUE(again.m_quickAndDirtyQueries.Value());
    EXPECT_TRUE(again.m_queryForBaseTypes.Value());
    EXPECT_EQ(again.m_protokollwerteLadenMax.Value(), 9u);
    EXPECT_FALSE(again.m_autoCloseQueryDialog.Value());
    // Reopened: "Fast queries" chosen.
    D reopened(&again, nullptr);
    // Reopening checks the way from settings to controls. The time-out field must be grey from the
    // start, without a click, because automatic queries were stored as off.
    facettatest::DuringModal([&] { reopened.DoModal(); }, {[&] {
                                 auto* schnell = static_cast<CButton*>(reopened.GetDlgItem(D::IdSchnell));
                                 ASSERT_NE(schnell, nullptr);
                                 EXPECT_EQ(schnell->GetCheck(), BST_CHECKED);
                                 EXPECT_FALSE(facettatest::ControlEnabled(reopened, D::IdTimeout));
                                 reopened.SendMessage(WM_COMMAND, IDCANCEL, 0);
                             }});
}

using C = CDravikColumnConfigDialog;
using Spalte = std::tuple<int, int, bool>;
// Short names for the three column types, as plain int so that they fit the first tuple element
// and keep the tables of expected columns readable.
constexpr int S = CDravikColumnConfig::ColumnTypeStandard;
constexpr int A = CDravikColumnConfig::ColumnTypeAdditional;
constexpr int M = CDravikColumnConfig::ColumnTypeModes;

// Flattens a configuration into one (type, id, active) tuple per column, in column order. Two
// configurations can then be compared with a single EXPECT_EQ, so a change in a column the test
// didn't think of is caught too.
std::vector<Spalte> Spalten(const CDravikColumnConfig& c) {
    std::vector<Spalte> out;
    for (unsigned i = 0; i < c.Size(); ++i)
        out.emplace_back(c.GetColumnType(i), c.GetColumnId(i), c.IsActive(i));
    return out;
}

// Fixture for the column dialog, with the two lists that fill its combo boxes. The tests make
// their own configuration and pass the lists along.
class DravikColumnConfigDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        platform::SetResourceLanguage(MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT));
        // Ids deliberately differ from positions at the front: "Zeit" is first but has id 1,
        // "Seriennummer" is second with id 0. Code that mixed up position and id would give wrong
        // columns in the tests below.
        m_standard = {{1, L"Zeit", CMember::ANY},     {0, L"Seriennummer", CMember::ANY},
                      {2, L"Typ", CMember::ANY},      {3, L"Pr\u00fcfstand", CMember::ANY},
                      {4, L"Ergebnis", CMember::ANY}, {5, L"Messart", CMember::ANY}};
        // Ids 11 and 12 don't occur in the standard list, so an id taken from the wrong list is
        // recognisable.
        m_zusatz = {{11, L"Werker", CMember::ANY}, {12, L"Schicht", CMember::ANY}};
    }
    void TearDown() override { platform::SetResourceLanguage(0); }
    seatest::ScopedSeas m_seen;
    CIdNamePairList m_standard;
    CIdNamePairList m_zusatz;
};

TEST_F(DravikColumnConfigDialogTest, ShowsTheConfigurationAndCombosFollowTheRadios) {
    CDravikColumnConfig config(8);
    // Columns 1 to 3 cover the special cases: an additional column, a hidden modes column, and a
    // standard column whose id has no entry. Column 0 keeps what the constructor gave it.
    config.SetColumn(1, A, 12);
    config.SetColumn(2, M, 4);
    config.SetActive(2, false);
    config.SetColumn(3, S, 9);  // not in the list
    // Taken after the setup and before the dialog exists, so that the comparison after Cancel
    // covers all eight columns.
    const auto vorher = Spalten(config);
    C dialog(m_standard, m_zusatz, &config, nullptr);
    INT_PTR antwort = 0;
    facettatest::DuringModal(
        [&] { antwort = dialog.DoModal(); }, {[&] {
            EXPECT_EQ(facettatest::SelectedComboText(dialog, C::StandardCombo(0)), L"Zeit");
            // The combo box of the type that isn't chosen shows the first entry of its list.
            // Column 0 is a standard column, so its additional box shows "Werker"; column 1 is the
            // reverse case and shows "Zeit" in its standard box.
            EXPECT_EQ(facettatest::SelectedComboText(dialog, C::AdditionalCombo(0)), L"Werker");
            EXPECT_EQ(facettatest::SelectedComboText(dialog, C::AdditionalCombo(1)), L"Schicht");
            EXPECT_EQ(facettatest::SelectedComboText(dialog, C::StandardCombo(1)), L"Zeit");
            // Id 9 matches no entry, so nothing is selected. Falling back to the first entry would
            // present "Zeit" as if it were configured.
            EXPECT_EQ(facettatest::SelectedComboText(dialog, C::StandardCombo(3)), L"");
            EXPECT_TRUE(facettatest::ControlEnabled(dialog, C::StandardCombo(0)));
            EXPECT_FALSE(facettatest::ControlEnabled(dialog, C::AdditionalCombo(0)));
            EXPECT_TRUE(facettatest::ControlEnabled(dialog, C::AdditionalCombo(1)));
            // A modes column needs neither list, so both boxes are grey.
            EXPECT_FALSE(facettatest::ControlEnabled(dialog, C::StandardCombo(2)));
            EXPECT_FALSE(facettatest::ControlEnabled(dialog, C::AdditionalCombo(2)));
            EXPECT_EQ(static_cast<CButton*>(dialog.GetDlgItem(C::HideCheck(2)))->GetCheck(), BST_CHECKED);
            // The test didn't touch column 6; a new configuration of eight columns has it hidden
            // already.
            EXPECT_EQ(static_cast<CButton*>(dialog.GetDlgItem(C::HideCheck(6)))->GetCheck(), BST_CHECKED);
            facettatest::RenderPicture(dialog, "pellion-column-config.png");
            // Column 0 now goes from standard to additional to modes, and the enabled box must
            // move along each time. The hide box stays usable even for modes.
            ASSERT_TRUE(Klick(dialog, C::AdditionalRadio(0)));
            EXPECT_FALSE(facettatest::ControlEnabled(dialog, C::StandardCombo(0)));
            EXPECT_TRUE(facettatest::ControlEnabled(dialog, C::AdditionalCombo(0)));
            ASSERT_TRUE(Klick(dialog, C::ModesRadio(0)));
            EXPECT_FALSE(facettatest::ControlEnabled(dialog, C::StandardCombo(0)));
            EXPECT_FALSE(facettatest::ControlEnabled(dialog, C::AdditionalCombo(0)));
            EXPECT_TRUE(facettatest::ControlEnabled(dialog, C::HideCheck(0)));
            // One more change on a column otherwise left alone, which Cancel has to discard as
            // well.
            ASSERT_TRUE(Klick(dialog, C::HideCheck(5)));
            dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
        }});
    EXPECT_EQ(antwort, IDCANCEL);
    EXPECT_EQ(Spalten(config), vorher);
}

TEST_F(DravikColumnConfigDialogTest, OkWritesChosenColumnsAndLeavesOnesWithoutAChoice) {
    CDravikColumnConfig config(8);
    config.SetColumn(3, S, 9);  // not in the list: stays
    // Made active explicitly, so that the click on its hide box below is a real change that OK
    // must not take over.
    config.SetActive(3, true);
    C dialog(m_standard, m_zusatz, &config, nullptr);
    INT_PTR antwort = 0;
    facettatest::DuringModal([&] { antwort = dialog.DoModal(); }, {[&] {
                                 ASSERT_TRUE(Klick(dialog, C::ModesRadio(0)));
                                 ASSERT_TRUE(Klick(dialog, C::HideCheck(0)));
                                 // The combo box is left as it is, so the column gets its first
                                 // entry, "Werker" with id 11. Column 6 starts hidden, so the
                                 // click on its hide box shows it.
                                 ASSERT_TRUE(Klick(dialog, C::AdditionalRadio(6)));
                                 ASSERT_TRUE(Klick(dialog, C::HideCheck(6)));
                                 ASSERT_TRUE(Klick(dialog, C::HideCheck(3)));
                                 // The entry is found by its item data, the column id, so the test
                                 // doesn't depend on the order in the list. Column 7 gets id 4,
                                 // "Ergebnis", and stays hidden because its hide box isn't
                                 // clicked.
                                 auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(C::StandardCombo(7)));
                                 for (int k = 0; k < combo->GetCount(); ++k)
                                     if (combo->GetItemData(k) == 4)
                                         combo->SetCurSel(k);
                                 dialog.SendMessage(WM_COMMAND, IDOK, 0);
                             }});
    EXPECT_EQ(antwort, IDOK);
    // Column 0 became modes and hidden but keeps its id 1, since modes picks no entry. Column 3
    // stays {S, 9, true} although its hide box was clicked: without a selection the whole column
    // is left alone, its active state included. Columns 1, 2, 4 and 5 come back unchanged.
    std::vector<Spalte> erwartet = {{M, 1, false}, {S, 0, true}, {S, 2, true},  {S, 9, true},
                                    {S, 4, true},  {S, 5, true}, {A, 11, true}, {S, 4, false}};
    EXPECT_EQ(Spalten(config), erwartet);
}

// Hungarian (0x040E), Romanian (0x0418) and Spanish (0x0C0A) show the German texts.
TEST_F(DravikColumnConfigDialogTest, TextsInEachLanguage) {
    // The order must match the array gezeigt below, entry for entry. Ampersands for the access
    // keys and the trailing spaces are part of the compared text.
    const wchar_t* deutsch[] = {L"Spalten der Messungenliste", L"Spalte &1: ",  L"Spalte &8: ",
                                L"Standardspalte: ",           L"Zusatzinfo: ", L"Pr\u00fcfzust\u00e4nde",
                                L"Spalte deaktivieren",        L"OK",           L"Abbrechen"};
    const wchar_t* englisch[] = {L"Measurement List Columns",
                                 L"Column &1: ",
                                 L"Column &8: ",
                                 L"Standard column: ",
                                 L"Additional column: ",
                                 L"Modes",
                                 L"Hide column",
                                 L"OK",
                                 L"Cancel"};
    // The pointer to the texts carries no length, so each text array needs as many entries as
    // gezeigt, nine at present.
    const struct {
        LANGID sprache;
        const wchar_t* const* texte;
    } faelle[] = {{MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), deutsch},
                  {0x040E, deutsch},
                  {0x0418, deutsch},
                  {0x0C0A, deutsch},
                  {MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), englisch}};
    for (const auto& fall : faelle) {
        // Adds the language id, as a decimal number, to each failure message: 1031 stands for
        // German, 1038 for 0x040E.
        SCOPED_TRACE(fall.sprache);
        // Replaces the German set in SetUp and must come before the dialog is created, so that its
        // texts are loaded in this language.
        platform::SetResourceLanguage(fall.sprache);
        CDravikColumnConfig config(8);
        C dialog(m_standard, m_zusatz, &config, nullptr);
        facettatest::DuringModal([&] { dialog.DoModal(); }, {[&] {
                                     CString titel;
                                     dialog.GetWindowText(titel);
                                     const CString gezeigt[] = {titel,
                                                                facettatest::ControlText(dialog, 1800),
                                                                facettatest::ControlText(dialog, 1807),
                                                                facettatest::ControlText(dialog, C::StandardRadio(0)),
                                                                facettatest::ControlText(dialog, C::AdditionalRadio(0)),
                                                                facettatest::ControlText(dialog, C::ModesRadio(7)),
                                                                facettatest::ControlText(dialog, C::HideCheck(3)),
                                                                facettatest::ControlText(dialog, IDOK),
                                                                facettatest::ControlText(dialog, IDCANCEL)};
                                     // EXPECT and not ASSERT: a wrong text is reported with its
                                     // index, the rest are still compared, and the Cancel after
                                     // the loop is reached.
                                     for (size_t i = 0; i < std::size(gezeigt); ++i)
                                         EXPECT_EQ(gezeigt[i], CString(fall.texte[i])) << i;
                                     dialog.SendMessage(WM_COMMAND, IDCANCEL, 0);
                                 }});
    }
}

}  // namespace

namespace {

// Uses the settings fixture for its message box hook, which catches the database error, and for
// its own seal key.
TEST_F(DravikSettingsDialogTest, ThePageWindowCallsThePage) {
    platform::testing::TempFolder ordner("pellion-db-page");
    {
        // The block ends the list's life before the page is built. The page receives neither the
        // list nor the entry as an argument.
        CDatabaseConnectionDataList liste(L"SQL-DbConnectionList");
        CDatabaseConnectionData* eintrag = liste.AddNewEntry(L"Werk");
        ASSERT_NE(eintrag, nullptr);
        // The path lies in the new temporary folder, so no earlier run can have left tables there.
        eintrag->ConnectionString(
            platform::db::Connection::SqliteConnectionString((ordner.Path() / "none.db").wstring()).c_str());
        liste.SetCurrent(L"Werk");
    }
    // The three are destroyed in reverse order: sheet, page window, page. The window is built on
    // seite and the sheet is given a pointer to the window, so this order of declaration must
    // stay.
    CGtrArPrSQL seite;
    CGtrArPrSQLSeite fenster(seite);
    CPropertySheet3d blatt(L"Archiv-Pr\u00e4sentation");
    blatt.AddPage(&fenster);
    facettatest::DuringModal([&] { blatt.DoModal(); }, {[&] {
                                 EXPECT_EQ(facettatest::ControlText(fenster, CGtrArPrSQLSeite::IdAbfrage),
                                           L"Datenbank-Abfrage...");
                                 EXPECT_EQ(facettatest::ControlText(fenster, CGtrArPrSQLSeite::IdVerbindung),
                                           L"Datenbank Verbindungseinstellungen...");
                                 EXPECT_EQ(facettatest::ControlText(fenster, CGtrArPrSQLSeite::IdVerzeichnisse),
                                           L"Archiv-Verzeichnisse verwalten...");
                                 EXPECT_EQ(fenster.TabText(), L"Datenbank");
                                 facettatest::RenderPicture(blatt, "pellion-database-page.png");
                                 // The database has no result tables: the customer query cannot be
                                 // built, the page shows the database's error and keeps no dialog.
                                 fenster.SendMessage(WM_COMMAND, CGtrArPrSQLSeite::IdAbfrage, 0);
                                 platform::ui::PumpPending();
                                 // A property sheet is closed through its own button message, not
                                 // by the IDCANCEL command that the plain dialogs above get.
                                 blatt.PressButton(PSBTN_CANCEL);
                             }});
    // ASSERT, because the next line reads boxen[0]. Exactly one box also means that the error
    // isn't reported twice.
    ASSERT_EQ(boxen.size(), 1u);
    // Searching for a part of the text leaves the wording around the database's message free to
    // change.
    EXPECT_NE(boxen[0].find(L"no such table"), std::wstring::npos) << boxen[0];
    EXPECT_EQ(seite.AbfrageDialog(), nullptr);
}

}  // namespace
