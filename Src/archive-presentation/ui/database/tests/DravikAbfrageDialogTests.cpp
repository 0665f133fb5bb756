// The customer query dialog offscreen on a small SQLite result database: its texts in the
// template's English and by the language code in German and French, the two modes, the
// configurable buttons and the wizard menu, the display with a report, the list's keys and its
// deferred form from the 301st row, the Delete key, the restriction's look, the drop-down that
// cancels a pending query, the page that opens one dialog, a PostgreSQL server stopped while the
// dialog is open, and pictures of both modes.

#include "archive-presentation/database/DatenbankSeite.h"
#include "archive-presentation/ui/database/DatenbankFensterUi.h"
#include "archive-presentation/ui/database/DravikQueryDialog.h"

#include "production-database/DatabaseAccessor.h"
#include "production-database/DatabaseConnectionData.h"
#include "production-database/ResultTables.h"
#include "production-database/TemporaryTable.h"

#include "platform/core/CodePage.h"
#include "platform/core/MessageBox.h"
#include "platform/core/UiLanguage.h"
#include "platform/db/Connection.h"
#include "platform/testing/Processes.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/UiTesting.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "EigenerServer.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace {

using QD = CDravikQueryDialog;

// Receives the dialog's callbacks in the tests. Each handler notes the row count at the moment of
// the call, so a test compares plain numbers afterwards and keeps no reference to the table it was
// handed.
class Befehle {
public:
    void Eins(CTemporaryTable& table) { eins.push_back(table.Rows()); }
    void Assistent(CTemporaryTable& table) { assistent.push_back(table.Rows()); }
    void Anzeigen(CString const& name, CTemporaryTable& table) { anzeigen.emplace_back(name, table.Rows()); }
    std::vector<int> eins, assistent;
    std::vector<std::pair<CString, int>> anzeigen;
};

// The fixture's measurements lie within the last two hours: a query from then finds them all.
void AbfrageDerLetztenZweiStunden(QD& dialog) {
    // CTimeSpan takes days, hours, minutes and seconds, so this is two hours back. The oldest
    // measurement SetUp() makes is 12 minutes old, which leaves ample room for a slow run.
    dialog.Abfrage().m_fromDate = CTime::GetCurrentTime() - CTimeSpan(0, 2, 0, 0);
    dialog.RunQuery();
}

// Gives each test a SQLite file of its own with twelve measurements, a job for the dialog that
// points into the fixture, and a hook that collects message box texts. The dialogs are locals of
// the test bodies, so they are gone before the members they point to.
class DravikAbfrageDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The hook answers every box with its default answer, so no test waits for a click, and
        // keeps the text for the checks on boxen. It captures this, which is why TearDown() has to
        // put the previous hook back before the fixture goes.
        m_vorher = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT typ) {
            boxen.push_back(text);
            return platform::DefaultMessageBoxAnswer(typ);
        });
        // Each test sets the thread's UI language for itself; the value found here is what
        // TearDown() restores, so no language carries over into other tests.
        m_sprache = GetThreadUILanguage();
        m_verbindung.ConnectionString(
            platform::db::Connection::SqliteConnectionString(platform::Utf8ToWide(Datei())).c_str());
        {
            // The tables have to exist before the INSERT statements below run. The block ends the
            // accessor before the sqlite3 shell, a second process, writes to the same file.
            CDatabaseAccessor accessor(m_verbindung);
            ResultTables::Create(accessor);
        }
        std::ostringstream sql;
        // The ids are what Messungen() refers to: types, benches, results and operators 1 and 2
        // match its 1 + n % 2. Additional value 3 is "R1 x" and 4 is "R2", both used as report
        // names.
        sql << "INSERT INTO \"TypeId\" (\"ID\", \"Name\", \"BaseType\") VALUES (1, 'G-100', 2), (2, 'G-200', 2);\n"
               "INSERT INTO \"BaseTypeId\" (\"ID\", \"Text\") VALUES (2, 'Getriebe');\n"
               "INSERT INTO \"BenchId\" (\"ID\", \"Name\") VALUES (1, 'EOL 1'), (2, 'EOL 2');\n"
               "INSERT INTO \"ResultID\" (\"ID\", \"Text\") VALUES (1, 'OK'), (2, 'NOK');\n"
               "INSERT INTO \"AdditionalKeys\" (\"ID\", \"Name\") VALUES (1, 'Operator'), (2, 'Standard-Rapport');\n"
               "INSERT INTO \"AdditionalValues\" (\"ID\", \"Name\") VALUES (1, 'Anna'), (2, 'Bob'), (3, 'R1 x'), "
               "(4, 'R2');\n";
        sql << Messungen(1, kAnzahl);
        // Under key 2, "Standard-Rapport", measurement 1 gets "R1 x" and measurement 2 gets "R2";
        // the other ten name no report. DisplayTakesTheMeasurementsReport relies on exactly these
        // two.
        sql << "INSERT INTO \"AdditionalInfo\" (\"FkIdent\", \"KeyId\", \"ValueId\") VALUES (1, 2, 3), (2, 2, 4);\n";
        // A failed ASSERT inside Sql() returns from Sql() alone. This wrapper ends SetUp() as
        // well, so no test starts on a half-filled database.
        ASSERT_NO_FATAL_FAILURE(Sql(sql.str()));
    }
    // Measurement n is n minutes old, of type, bench and result 1 + n % 2, operator Anna or Bob.
    static std::string Messungen(int von, int bis) {
        std::ostringstream sql;
        // Both bounds are included: Messungen(13, 301) gives 289 measurements. For n = 3 the row
        // is serial S3, three minutes old, with type 2 (G-200), bench 2 (EOL 2) and result 2
        // (NOK).
        for (int ident = von; ident <= bis; ++ident) {
            // SQLite works out the time when the statement runs, in local time, so the ages count
            // from the moment of filling and not from when the text was put together.
            sql << "INSERT INTO \"MainData\" (\"PkIdent\", \"Serial\", \"Ordinal\", \"Type\", \"BaseType\", "
                   "\"TypeClass\", \"TestBench\", \"Factory\", \"Time\", \"TestKind\", \"Result\", \"ThisLast\") "
                   "VALUES ("
                << ident << ", 'S" << ident << "', 1, " << 1 + ident % 2 << ", 2, 1, " << 1 + ident % 2
                << ", 1, datetime('now', 'localtime', '-" << ident << " minutes'), 1, " << 1 + ident % 2 << ", 1);\n";
            // Key 1 is "Operator": odd measurements get value 2, Bob, and even ones value 1, Anna.
            sql << "INSERT INTO \"AdditionalInfo\" (\"FkIdent\", \"KeyId\", \"ValueId\") VALUES (" << ident << ", 1, "
                << 1 + ident % 2 << ");\n";
        }
        return sql.str();
    }
    // Runs statements on the test database with the sqlite3 shell.
    void Sql(const std::string& statements) {
        const std::string pfad = (m_ordner.Path() / "fill.sql").string();
        // The unnamed stream is closed at the end of this statement, so the shell started below
        // reads the whole text. A later call overwrites the same file.
        std::ofstream(pfad) << statements;
        std::string output;
        // With -bail the shell stops at the first failing statement and exits with an error, which
        // the comparison with 0 catches. The redirected error output ends up in the failure
        // message.
        ASSERT_EQ(platform::testing::RunCommand("sqlite3 -bail " + platform::testing::ShellQuoted(Datei()) + " < " +
                                                    platform::testing::ShellQuoted(pfad) + " 2>&1",
                                                output),
                  0)
            << output;
    }
    // Used both for the dialog's connection and for the sqlite3 shell, so the two work on the same
    // database.
    std::string Datei() const { return (m_ordner.Path() / "result.db").string(); }
    void TearDown() override {
        platform::SetMessageBoxHook(m_vorher);
        SetThreadUILanguage(m_sprache);
    }

    // Builds the job a dialog is made from. With mitBerichten false, neither the report names nor
    // the display callback is set, which is the case where the report controls are hidden.
    CDravikAbfrageAuftrag Auftrag(bool mitBerichten = true) {
        CDravikAbfrageAuftrag auftrag;
        auftrag.name = L"Werk";
        // The job holds the address of the fixture's connection, and its delegates that of
        // m_befehle, so a dialog made from it must not outlive the fixture.
        auftrag.connection = &m_verbindung;
        if (mitBerichten) {
            auftrag.reports = {L"R1", L"R2", L"R3"};
            auftrag.anzeigen = ArgArgDelegate::MakeClient(&m_befehle, &Befehle::Anzeigen);
        }
        // Buttons 1 and 3 share one handler, so m_befehle.eins lists the calls of both in the
        // order they came. Button 2 has an empty delegate, which is what hides it.
        auftrag.buttons = {{ArgDelegate::MakeClient(&m_befehle, &Befehle::Eins), L"Eins", L"Erster Knopf", false},
                           {CArgDelegate<CTemporaryTable&>(), L"Zwei", L"", false},
                           {ArgDelegate::MakeClient(&m_befehle, &Befehle::Eins), L"Drei", L"", false}};
        // The four entries cover the menu's cases: a plain command, one with the flag set, one
        // with an empty label and delegate, and another plain command. ModesButtonsAndCommands
        // addresses them by position, so their order matters.
        auftrag.commands = {{ArgDelegate::MakeClient(&m_befehle, &Befehle::Assistent), L"A/B", L"", false},
                            {ArgDelegate::MakeClient(&m_befehle, &Befehle::Assistent), L"Grau", L"", true},
                            {CArgDelegate<CTemporaryTable&>(), L"", L"", false},
                            {ArgDelegate::MakeClient(&m_befehle, &Befehle::Assistent), L"Statistik", L"", false}};
        return auftrag;
    }

    // Several expectations are written out for twelve and change with this number: the counter
    // texts "12" and "9", the "12" from the COUNT(*) query, and the four serials that match "S1".
    static constexpr int kAnzahl = 12;
    seatest::ScopedSeas m_seas;
    // Members are destroyed in reverse order, so the connection data declared below goes before
    // the folder that holds its database file.
    platform::testing::TempFolder m_ordner{"pellion-query-dialog"};
    CDatabaseConnectionData m_verbindung{L"Werk"};
    Befehle m_befehle;
    // Texts of all message boxes since SetUp(), in order. Tests that expect no trouble end by
    // checking that it is empty; the two about database errors look at its size.
    std::vector<CString> boxen;
    platform::MessageBoxHook m_vorher;
    LANGID m_sprache = 0;
};

CString Text(CWnd& dialog, int id) { return facettatest::ControlText(dialog, id); }

TEST_F(DravikAbfrageDialogTest, TextsFollowTheLanguageCode) {
    // One row per language: the texts of IdNeu, IdWiederholen and IDCANCEL, then the picture names
    // for the two modes. The names differ by language so that no pass overwrites another's
    // picture. Accented letters are written as escapes and so do not depend on the encoding of the
    // source.
    const std::tuple<LANGID, const wchar_t*, const wchar_t*, const wchar_t*, const char*, const char*> faelle[] = {
        {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), L"New Query", L"Repeat Query", L"Close",
         "pellion-customer-query-en.png", "pellion-customer-query-list-mode-en.png"},
        {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), L"Neue Abfrage", L"Abfrage wiederholen", L"Schlie\u00dfen",
         "pellion-customer-query-de.png", "pellion-customer-query-list-mode-de.png"},
        {MAKELANGID(LANG_FRENCH, SUBLANG_DEFAULT), L"Relire tableaux base donn\u00e9es", L"Nouvelle demande", L"Fermer",
         "pellion-customer-query-fr.png", "pellion-customer-query-list-mode-fr.png"},
        {MAKELANGID(LANG_SPANISH, SUBLANG_DEFAULT), L"Nueva interrogaci\u00f3n", L"Repetir interrogaci\u00f3n",
         L"Cerrar", "pellion-customer-query-es.png", "pellion-customer-query-list-mode-es.png"},
        {MAKELANGID(LANG_ITALIAN, SUBLANG_DEFAULT), L"Rileggi tabelle DB", L"Nuova richiesta", L"Chiudi",
         "pellion-customer-query-it.png", "pellion-customer-query-list-mode-it.png"}};
    for (const auto& [sprache, neu, wiederholen, schliessen, bild, listenBild] : faelle) {
        // Set before the dialog is constructed, so that building, showing and both modes all
        // happen under the language being checked.
        SetThreadUILanguage(sprache);
        QD dialog(Auftrag(), nullptr);
        dialog.Zeigen();
        EXPECT_EQ(Text(dialog, QD::IdNeu), CString(neu));
        EXPECT_EQ(Text(dialog, QD::IdWiederholen), CString(wiederholen));
        EXPECT_EQ(Text(dialog, IDCANCEL), CString(schliessen));
        AbfrageDerLetztenZweiStunden(dialog);
        // On failure the message adds the query's four date and time limits, since a wrong period
        // is a likely reason for missing rows.
        EXPECT_EQ(dialog.Liste().GetItemCount(), kAnzahl)
            << dialog.Abfrage().m_fromDate.GetTime() << " " << dialog.Abfrage().m_fromTime.GetTime() << " "
            << dialog.Abfrage().m_toDate.GetTime() << " " << dialog.Abfrage().m_toTime.GetTime();
        // This asks only for a result above 0. The pictures are not compared with a reference
        // here.
        EXPECT_GT(facettatest::RenderPicture(dialog, bild), 0u);
        // List mode in the same language: "New Query" in place of "Repeat Query", the filters off.
        dialog.Liste().SetCheck(0, TRUE);
        // Rows 0 and 2, with an unchecked row between them: exactly these two should be left after
        // condensing.
        dialog.Liste().SetCheck(2, TRUE);
        dialog.CondenseList();
        EXPECT_EQ(dialog.Liste().GetItemCount(), 2);
        EXPECT_TRUE(dialog.GetDlgItem(QD::IdNeu)->IsWindowVisible());
        EXPECT_FALSE(dialog.GetDlgItem(QD::IdWiederholen)->IsWindowVisible());
        EXPECT_FALSE(dialog.GetDlgItem(QD::IdTyp)->IsWindowEnabled());
        EXPECT_EQ(Text(dialog, QD::IdNeu), CString(neu));
        EXPECT_GT(facettatest::RenderPicture(dialog, listenBild), 0u);
    }
}

// Runs one dialog through a whole session. The steps build on each other: check marks left by one
// step decide which measurements the next command gets, so moving or removing a step changes later
// numbers.
TEST_F(DravikAbfrageDialogTest, ModesButtonsAndCommands) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    QD dialog(Auftrag(), nullptr);
    dialog.Zeigen();
    // Button 2 has no callback: hidden; 1 and 3 show their labels and run through the command
    // list.
    EXPECT_FALSE(dialog.GetDlgItem(QD::IdKnopf2)->IsWindowVisible());
    EXPECT_EQ(Text(dialog, QD::IdKnopf1), CString(L"Eins"));
    EXPECT_EQ(Text(dialog, QD::IdKnopf3), CString(L"Drei"));
    AbfrageDerLetztenZweiStunden(dialog);
    ASSERT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
    EXPECT_EQ(Text(dialog, QD::IdAnzahl), CString(L"12"));
    // OnCmdMsg() is given the button's id with code 0, which is BN_CLICKED, and answers TRUE if a
    // handler took the command. No row is checked yet, so the command gets all twelve.
    EXPECT_TRUE(dialog.OnCmdMsg(QD::IdKnopf1, 0, nullptr, nullptr));
    EXPECT_EQ(m_befehle.eins, std::vector<int>{kAnzahl});
    // Keys: "M" on two selected rows checks them; the command then gets those two.
    dialog.Liste().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dialog.Liste().SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
    dialog.OnListKeyDown('M');
    EXPECT_TRUE(dialog.OnCmdMsg(QD::IdKnopf3, 0, nullptr, nullptr));
    // Button 3 uses the same handler as button 1, so its call is the last entry: two rows instead
    // of twelve.
    EXPECT_EQ(m_befehle.eins.back(), 2);
    dialog.OnListKeyDown(VK_SPACE);
    // Row 0 was checked by 'M'; the space key takes its mark away again.
    EXPECT_FALSE(dialog.Liste().GetCheck(0));
    dialog.OnListKeyDown('A');
    // Row 1 was checked by 'M' and ends up unchecked, while row 2 was never checked and ends up
    // checked. The two keys together therefore neither check all rows nor clear them all.
    dialog.OnListKeyDown('X');
    EXPECT_FALSE(dialog.Liste().GetCheck(1));
    EXPECT_TRUE(dialog.Liste().GetCheck(2));
    // Leaves no row checked, which two later steps need: the wizard command gets all twelve
    // measurements, and condensing with two new marks leaves exactly two rows.
    dialog.OnListKeyDown('N');
    // Wizards: the flagged entry has no action, the empty label is a separator; the others run
    // their command on the chosen measurements (none checked: all).
    const CPopupConfig menue = dialog.WizardPopup();
    ASSERT_EQ(menue.size(), 4u);
    EXPECT_EQ(menue[0].Text(), CString(L"A/B"));
    EXPECT_FALSE(static_cast<bool>(menue[1].Callback()));
    EXPECT_EQ(menue[1].Text(), CString(L"Grau"));
    EXPECT_TRUE(menue[2].Text().IsEmpty());
    ASSERT_TRUE(static_cast<bool>(menue[3].Callback()));
    // The first pair of parentheses fetches the entry's callback, the second runs it, as choosing
    // the entry would.
    menue[3].Callback()();
    EXPECT_EQ(m_befehle.assistent, std::vector<int>{kAnzahl});
    // The table to the clipboard from the list's context menu: cells by tabs, rows by CR LF.
    bool gewaehlt = false;
    // Registered before the right click, so it is in place when the menu opens. Without the flag,
    // a menu that never appeared would show up only indirectly, in the clipboard check.
    platform::ui::WhenPopupMenuOpens([&] {
        const CPopupConfig* offen = dialog.ActivePopupConfig();
        // The entry is chosen by the ID read from the open menu, at position 0, so the test
        // depends on the copy command being the first one.
        gewaehlt = offen != nullptr && platform::ui::ChooseFromOpenPopupMenu((*offen)[0].ID());
    });
    dialog.OnListRightClick(0, 1, CPoint(20, 40));
    // Lets the callback and the chosen command run before their results are looked at.
    platform::ui::PumpPending();
    EXPECT_TRUE(gewaehlt);
    CString kopiert;
    ASSERT_TRUE(Clipboard::StringFromClipboard(kopiert));
    std::wstring erwartet;
    // The expected text comes from what the list shows, so it needs no fixed times. Column 0 is
    // left out, a tab goes before every cell but the first, and the last row ends with CR LF too.
    for (int zeile = 0; zeile < dialog.Liste().GetItemCount(); ++zeile) {
        for (int spalte = 1; spalte <= 8; ++spalte)
            erwartet +=
                (spalte > 1 ? L"\t" : L"") + std::wstring(dialog.Liste().GetItemText(zeile, spalte).GetString());
        erwartet += L"\r\n";
    }
    EXPECT_EQ(std::wstring(kopiert.GetString()), erwartet);
    // Column 0 or below the last row: no menu.
    dialog.OnListRightClick(0, 0, CPoint(5, 40));
    dialog.OnListRightClick(99, 2, CPoint(5, 400));
    EXPECT_FALSE(platform::ui::PopupMenuOpen());
    // Condense: two checked of twelve leave two rows and list mode.
    dialog.Liste().SetCheck(3, TRUE);
    dialog.Liste().SetCheck(5, TRUE);
    dialog.CondenseList();
    EXPECT_EQ(dialog.Liste().GetItemCount(), 2);
    // The dialog's result table has to shrink along with the list, because commands take their
    // measurements from the result.
    EXPECT_EQ(dialog.Abfrage().Preview().Rows(), 2);
    EXPECT_TRUE(dialog.GetDlgItem(QD::IdNeu)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(QD::IdWiederholen)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(QD::IdSerie)->IsWindowEnabled());
    EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-customer-query-list-mode.png"), 0u);
    // "New Query" enables the filters and queries again.
    dialog.SetQueryMode(true);
    EXPECT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
    EXPECT_TRUE(dialog.GetDlgItem(QD::IdWiederholen)->IsWindowVisible());
    EXPECT_TRUE(boxen.empty());
}

TEST_F(DravikAbfrageDialogTest, TheSelectionButtonsOpenTheirSelectionAndCancelChangesNothing) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    QD dialog(Auftrag(), nullptr);
    dialog.Zeigen();
    // Starts from a known state: with any pending query dropped, Armed() after the Cancel speaks
    // for the selection dialog alone.
    dialog.Abfrage().DisarmAutoQuery();
    // Type, bench and mode buttons each open the selection dialog; closed with Cancel without a
    // pending query, no query is armed.
    for (int id : {int(QD::IdTyp), int(QD::IdStand), int(QD::IdModus)}) {
        SCOPED_TRACE(id);
        // SendMessage() does not return while the modal dialog is open, so the step that closes it
        // has to run from inside. The number returned shows whether a dialog came up: 1 here, 0
        // for the value button at the end of this test.
        size_t const gelaufen =
            facettatest::DuringModal([&] { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }, {[&] {
                                         CWnd* offen = CWnd::FromHandle(::GetActiveWindow());
                                         ASSERT_NE(offen, nullptr);
                                         // Makes sure that a different window is active; otherwise
                                         // the Cancel below would go to the query dialog itself.
                                         EXPECT_NE(offen->GetSafeHwnd(), dialog.GetSafeHwnd());
                                         offen->SendMessage(WM_COMMAND, IDCANCEL, 0);
                                     }});
        EXPECT_EQ(gelaufen, 1u);
        EXPECT_FALSE(dialog.Abfrage().Armed());
    }
    // Typed into the serial edit, the automatic query takes what the edit shows.
    unsigned tick = 5000;
    // Replaces the clock of the automatic query by a variable, so the test moves time forward
    // itself instead of waiting.
    dialog.Abfrage().SetTickSource([&] { return tick; });
    dialog.SetDlgItemText(QD::IdSerie, L"S1");
    platform::ui::PumpPending();
    EXPECT_TRUE(dialog.Abfrage().Armed());
    // Takes the clock from 5000 to 6600. AutoQueryTick() then finds the pending query due, runs it
    // and disarms it.
    tick += 1600;
    dialog.Abfrage().AutoQueryTick();
    EXPECT_FALSE(dialog.Abfrage().Armed());
    EXPECT_EQ(dialog.Abfrage().m_serial, CString(L"S1"));
    // The filter takes more than an exact match: of S1 to S12, the four serials with "S1" in them
    // remain.
    EXPECT_EQ(dialog.Liste().GetItemCount(), 4) << "S1, S10, S11, S12";
    // A value button of a row at "---" opens nothing.
    size_t const nichts =
        facettatest::DuringModal([&] { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(1301, BN_CLICKED), 0); }, {[&] {}});
    EXPECT_EQ(nichts, 0u);
}

TEST_F(DravikAbfrageDialogTest, DisplayTakesTheMeasurementsReport) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    QD dialog(Auftrag(), nullptr);
    dialog.Zeigen();
    AbfrageDerLetztenZweiStunden(dialog);
    // Finds the row that shows a measurement by the ident kept as its item data, so the test does
    // not depend on the sort order. Gives -1 if the measurement is not listed.
    const auto zeile = [&](long ident) {
        for (int i = 0; i < dialog.Liste().GetItemCount(); ++i)
            if (static_cast<long>(dialog.Liste().GetItemData(i)) == ident)
                return i;
        return -1;
    };
    // Measurement 1 names "R1 x": the whole value runs and becomes the current report.
    dialog.CheckMeasurement(1);
    ASSERT_GE(zeile(1), 0);
    EXPECT_TRUE(dialog.Liste().GetCheck(zeile(1)));
    dialog.DisplayMeasurements();
    ASSERT_EQ(m_befehle.anzeigen.size(), 1u);
    // "R1 x" is not among the job's reports R1, R2 and R3, yet it arrives at the callback
    // unshortened.
    EXPECT_EQ(m_befehle.anzeigen[0].first, CString(L"R1 x"));
    EXPECT_EQ(m_befehle.anzeigen[0].second, 1);
    EXPECT_EQ(dialog.Abfrage().m_reportName, CString(L"R1 x"));
    // Measurement 2 names "R2" without a space: the selected entry runs.
    dialog.UncheckAll();
    dialog.CheckMeasurement(2);
    dialog.DisplayMeasurements();
    ASSERT_EQ(m_befehle.anzeigen.size(), 2u);
    EXPECT_EQ(m_befehle.anzeigen[1].first, CString(L"R2"));
    // Deferred: more rows than "AutoDisplayMax" show one column; a click lists them.
    dialog.Abfrage().Einstellungen().m_autoDisplayMax = 5u;
    dialog.RunQuery();
    EXPECT_TRUE(dialog.Zurueckgestellt());
    EXPECT_EQ(dialog.Liste().GetItemCount(), 0);
    EXPECT_EQ(Text(dialog, QD::IdAnzahl), CString(L"12"));
    CTemporaryTable alle(m_verbindung, L"Alle");
    // While the list is still empty, the table gets all twelve: what a command works on comes from
    // the query's result and not from the rows on show.
    EXPECT_EQ(dialog.FillTable(alle, true), kAnzahl);
    dialog.OnListColumnClick(0);
    EXPECT_FALSE(dialog.Zurueckgestellt());
    EXPECT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
}

TEST_F(DravikAbfrageDialogTest, WithoutReportsAndWizardsTheButtonsTakeTheirPlace) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    // No reports and no display callback; clearing the commands next takes away the wizards too,
    // so both groups of controls have nothing to offer.
    CDravikAbfrageAuftrag auftrag = Auftrag(false);
    auftrag.commands.clear();
    QD dialog(std::move(auftrag), nullptr);
    dialog.Zeigen();
    EXPECT_FALSE(dialog.GetDlgItem(QD::IdRapport)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(QD::IdAnzeigen)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(QD::IdAssistenten)->IsWindowVisible());
    EXPECT_EQ(Text(dialog, QD::IdRapportText), CString(L"Rapport sea is empty or was not found."));
    CRect knopf, kombi;
    dialog.GetDlgItem(QD::IdKnopf1)->GetWindowRect(&knopf);
    dialog.GetDlgItem(QD::IdRapport)->GetWindowRect(&kombi);
    // The first button moves to where the report drop-down would begin. A hidden window still has
    // a rectangle, so it can serve as the reference.
    EXPECT_EQ(knopf.left, kombi.left);
    // Grown by 200 x 100 pixels: the list grows, "Close" keeps its distance to the bottom right
    // corner, "Lists..." to the bottom left, the type button to the top right.
    const auto rechteck = [&](int id) {
        CRect r;
        dialog.GetDlgItem(id)->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        return r;
    };
    const CRect liste = rechteck(QD::IdListe), schliessen = rechteck(IDCANCEL), listen = rechteck(QD::IdListen),
                typ = rechteck(QD::IdTyp);
    CRect fenster, vorher, nachher;
    dialog.GetWindowRect(&fenster);
    dialog.GetClientRect(&vorher);
    dialog.MoveWindow(fenster.left, fenster.top, fenster.Width() + 200, fenster.Height() + 100);
    platform::ui::PumpPending();
    dialog.GetClientRect(&nachher);
    // The growth is measured rather than taken as 200 and 100, since the window may not get
    // exactly the size asked for. The two limits below make sure that it grew enough for the
    // comparisons to mean something.
    const int dx = nachher.Width() - vorher.Width(), dy = nachher.Height() - vorher.Height();
    ASSERT_GT(dx, 150);
    ASSERT_GT(dy, 50);
    EXPECT_EQ(rechteck(QD::IdListe).Width(), liste.Width() + dx);
    EXPECT_EQ(rechteck(QD::IdListe).Height(), liste.Height() + dy);
    EXPECT_EQ(rechteck(IDCANCEL).TopLeft(), schliessen.TopLeft() + CPoint(dx, dy));
    EXPECT_EQ(rechteck(QD::IdListen).TopLeft(), listen.TopLeft() + CPoint(0, dy));
    EXPECT_EQ(rechteck(QD::IdTyp).TopLeft(), typ.TopLeft() + CPoint(dx, 0));
}

TEST_F(DravikAbfrageDialogTest, TheListIsDeferredFromThe301stRowOn) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    // Adds measurements 13 to 301, so there are 301 rows, one more than the limit of 300.
    ASSERT_NO_FATAL_FAILURE(Sql(Messungen(kAnzahl + 1, 301)));
    QD dialog(Auftrag(), nullptr);
    dialog.Zeigen();
    EXPECT_EQ(dialog.Abfrage().Einstellungen().m_autoDisplayMax, 300u);
    // The oldest measurement is now 301 minutes old, about five hours, so the two-hour helper
    // would miss many of them. Two days cover them all.
    dialog.Abfrage().m_fromDate = CTime::GetCurrentTime() - CTimeSpan(2, 0, 0, 0);
    dialog.RunQuery();
    EXPECT_TRUE(dialog.Zurueckgestellt());
    EXPECT_EQ(dialog.Liste().GetItemCount(), 0);
    EXPECT_EQ(Text(dialog, QD::IdAnzahl), CString(L"301"));
    // One measurement fewer: 300 rows are listed at once.
    ASSERT_NO_FATAL_FAILURE(Sql("DELETE FROM \"MainData\" WHERE \"PkIdent\" = 150;\n"));
    dialog.RunQuery();
    EXPECT_FALSE(dialog.Zurueckgestellt());
    // The limit itself still counts as listable: 300 rows appear at once, 301 are deferred.
    EXPECT_EQ(dialog.Liste().GetItemCount(), 300);
    EXPECT_EQ(Text(dialog, QD::IdAnzahl), CString(L"300"));
    EXPECT_TRUE(boxen.empty());
}

TEST_F(DravikAbfrageDialogTest, TheDeleteKeyTakesTheSelectedRowsOutOfTheResultOnly) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    QD dialog(Auftrag(), nullptr);
    dialog.Zeigen();
    AbfrageDerLetztenZweiStunden(dialog);
    ASSERT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
    // The idents are noted before deleting, because the remaining rows move up and row numbers
    // then mean other measurements.
    std::set<long> weg;
    // Rows 4 and 5 are neighbours and row 1 stands alone. Removing them by number in rising order
    // without correcting for the shift would take out wrong rows, which the ident checks below
    // would show.
    for (int zeile : {1, 4, 5}) {
        dialog.Liste().SetItemState(zeile, LVIS_SELECTED, LVIS_SELECTED);
        weg.insert(static_cast<long>(dialog.Liste().GetItemData(zeile)));
    }
    dialog.OnListKeyDown(VK_DELETE);
    EXPECT_EQ(dialog.Liste().GetItemCount(), kAnzahl - 3);
    EXPECT_EQ(Text(dialog, QD::IdAnzahl), CString(L"9"));
    EXPECT_EQ(dialog.Abfrage().Preview().Rows(), kAnzahl - 3);
    for (int zeile = 0; zeile < dialog.Liste().GetItemCount(); ++zeile)
        EXPECT_EQ(weg.count(static_cast<long>(dialog.Liste().GetItemData(zeile))), 0u) << zeile;
    for (long ident : weg)
        EXPECT_FALSE(dialog.Abfrage().Preview().Contains(ident)) << ident;
    // List mode; the database keeps every measurement.
    EXPECT_TRUE(dialog.GetDlgItem(QD::IdNeu)->IsWindowVisible());
    std::string anzahl;
    // Counted by a separate process straight from the file, so the number does not depend on what
    // the dialog holds in memory.
    ASSERT_EQ(platform::testing::RunCommand(
                  "sqlite3 " + platform::testing::ShellQuoted(Datei()) + " 'SELECT COUNT(*) FROM MainData'", anzahl),
              0);
    EXPECT_EQ(anzahl, "12\n");
    // Nothing selected: Delete removes nothing.
    for (int zeile = 0; zeile < dialog.Liste().GetItemCount(); ++zeile)
        dialog.Liste().SetItemState(zeile, 0, LVIS_SELECTED);
    // The loop above cleared the selected state row by row through the mask, whatever the deletion
    // had left selected.
    dialog.OnListKeyDown(VK_DELETE);
    EXPECT_EQ(dialog.Liste().GetItemCount(), kAnzahl - 3);
    EXPECT_TRUE(boxen.empty());
}

// The pixels of a picture of the dialog inside a control's rectangle that pass a test.
size_t Punkte(CWnd& dialog, const QImage& bild, int id, const std::function<bool(QColor)>& passt) {
    CRect kasten;
    dialog.GetDlgItem(id)->GetWindowRect(&kasten);
    // In client coordinates the rectangle can be used directly as pixel positions in the picture
    // of the dialog.
    dialog.ScreenToClient(&kasten);
    size_t n = 0;
    // Limited to the picture, since a control may reach beyond its edge and a pixel outside it has
    // no valid colour. Bottom and right are exclusive, as in any CRect.
    for (int y = std::max(0, static_cast<int>(kasten.top));
         y < std::min(bild.height(), static_cast<int>(kasten.bottom)); ++y)
        for (int x = std::max(0, static_cast<int>(kasten.left));
             x < std::min(bild.width(), static_cast<int>(kasten.right)); ++x)
            n += passt(bild.pixelColor(x, y)) ? 1 : 0;
    return n;
}

TEST_F(DravikAbfrageDialogTest, ARestrictionShowsInTheTitleTheListsButtonAndTheList) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    QD dialog(Auftrag(), nullptr);
    dialog.Zeigen();
    AbfrageDerLetztenZweiStunden(dialog);
    ASSERT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
    // The background is one flat colour and can be matched exactly. The red of the text needs a
    // range, because the edges of letters blend into what lies behind them.
    const auto rosa = [](QColor c) { return c.red() == 240 && c.green() == 128 && c.blue() == 128; };
    const auto rot = [](QColor c) { return c.red() > 180 && c.green() < 70 && c.blue() < 70; };
    const auto bild = [&](const char* name) {
        // EXPECT and not ASSERT: the lambda returns a picture, and the ASSERT macros need a
        // function returning void. The caller checks for an empty picture where it matters.
        EXPECT_GT(facettatest::RenderPicture(dialog, name), 0u);
        return QImage(QString::fromStdWString(facettatest::PicturePath(name).GetString()));
    };
    const QImage vorher = bild("pellion-customer-query-unrestricted.png");
    ASSERT_FALSE(vorher.isNull());
    // Neither colour may occur in the ordinary look; otherwise the counts after the restriction
    // would prove nothing.
    EXPECT_EQ(Punkte(dialog, vorher, QD::IdListe, rosa), 0u);
    EXPECT_EQ(Punkte(dialog, vorher, QD::IdListen, rot), 0u);
    CString titel;
    dialog.GetWindowText(titel);
    EXPECT_EQ(titel, CString(L"Work with measurements from database"));
    // Three measurements condensed and made the restriction.
    for (int zeile : {0, 3, 7})
        dialog.Liste().SetCheck(zeile, TRUE);
    dialog.CondenseList();
    dialog.Abfrage().RestrictToList();
    dialog.GetWindowText(titel);
    EXPECT_EQ(titel, CString(L"Work with measurements from list   \u2014   list consists of 3 measurements"));
    EXPECT_EQ(dialog.Liste().GetItemCount(), 3);
    const QImage danach = bild("pellion-customer-query-restricted.png");
    ASSERT_FALSE(danach.isNull());
    CRect liste;
    dialog.GetDlgItem(QD::IdListe)->GetWindowRect(&liste);
    // The list's empty part is pink; the button's text red.
    EXPECT_GT(Punkte(dialog, danach, QD::IdListe, rosa), static_cast<size_t>(liste.Width() * liste.Height() / 3));
    EXPECT_GT(Punkte(dialog, danach, QD::IdListen, rot), 10u);
    // The whole database again: the ordinary look.
    dialog.Abfrage().QueryWholeDatabase();
    dialog.GetWindowText(titel);
    EXPECT_EQ(titel, CString(L"Work with measurements from database"));
    // QueryWholeDatabase() runs the query itself: all twelve are back without a call to
    // RunQuery().
    EXPECT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
    const QImage wieder = bild("pellion-customer-query-unrestricted-again.png");
    EXPECT_EQ(Punkte(dialog, wieder, QD::IdListe, rosa), 0u);
    EXPECT_EQ(Punkte(dialog, wieder, QD::IdListen, rot), 0u);
    EXPECT_TRUE(boxen.empty());
}

TEST_F(DravikAbfrageDialogTest, TheListFileDialogsLeaveTheNumberFormatC) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    QD dialog(Auftrag(), nullptr);
    dialog.Zeigen();
    AbfrageDerLetztenZweiStunden(dialog);
    // With a null pointer setlocale() only reads the setting. The answer is copied because a later
    // call may overwrite the string it points to.
    std::string const vorher = std::setlocale(LC_NUMERIC, nullptr);
    std::vector<DWORD> gefragt;
    // Returning false stands for Cancel. Of the flags only the three of interest are kept, so
    // others do not disturb the comparison.
    auto const vorherSpeichern = platform::SetSaveFileHook([&](platform::SaveFileRequest const& frage, CString&) {
        gefragt.push_back(frage.flags & (OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT));
        return false;
    });
    std::vector<std::string> danach;
    // Each dialog is cancelled; a number format left behind before it is reset all the same.
    for (UINT befehl : {QD::CmdLaden, QD::CmdSpeichern, QD::CmdErweitern, QD::CmdHinzuladen}) {
        // Sets a foreign number format before each command, so every "C" in the result was set by
        // that command and not left by the one before. If the locale is missing, setlocale()
        // changes nothing, and the hook is put back before the skip leaves the test.
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
            platform::SetSaveFileHook(vorherSpeichern);
            GTEST_SKIP() << "no locale de_DE.UTF-8";
        }
        dialog.SendMessage(WM_COMMAND, befehl, 0);
        danach.emplace_back(std::setlocale(LC_NUMERIC, nullptr));
    }
    // The locale belongs to the whole process and the hook refers to locals of this test, so both
    // are restored before the results are compared.
    std::setlocale(LC_NUMERIC, vorher.c_str());
    platform::SetSaveFileHook(vorherSpeichern);
    EXPECT_EQ(danach, std::vector<std::string>(4, "C"));
    // Save asks before overwriting; Extend also wants the file to exist.
    EXPECT_EQ(gefragt, (std::vector<DWORD>{OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                                           OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_OVERWRITEPROMPT}));
    EXPECT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
    EXPECT_TRUE(boxen.empty());
}

TEST_F(DravikAbfrageDialogTest, OpeningACategoryDropDownCancelsThePendingQuery) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    QD dialog(Auftrag(), nullptr);
    dialog.Zeigen();
    AbfrageDerLetztenZweiStunden(dialog);
    ASSERT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
    unsigned tick = 7000;
    dialog.Abfrage().SetTickSource([&] { return tick; });
    dialog.SetDlgItemText(QD::IdSerie, L"S1");
    platform::ui::PumpPending();
    ASSERT_TRUE(dialog.Abfrage().Armed());
    // The cast is unchecked and relies on the ids in kKategorien belonging to combo boxes.
    auto* kombi = static_cast<CComboBox*>(dialog.GetDlgItem(QD::kKategorien[2]));
    ASSERT_NE(kombi, nullptr);
    kombi->ShowDropDown(TRUE);
    platform::ui::PumpPending();
    // Shows that the list really opened, so the disarming checked next is due to it.
    EXPECT_TRUE(kombi->GetDroppedState());
    EXPECT_FALSE(dialog.Abfrage().Armed());
    // Closed again without a choice: still nothing pending, and the tick runs no query.
    kombi->ShowDropDown(FALSE);
    platform::ui::PumpPending();
    EXPECT_FALSE(dialog.Abfrage().Armed());
    tick += 1600;
    dialog.Abfrage().AutoQueryTick();
    // Had the query for "S1" still run, four rows would be left instead of twelve.
    EXPECT_EQ(dialog.Liste().GetItemCount(), kAnzahl);
    // Without the drop-down the same typing runs its query.
    dialog.SetDlgItemText(QD::IdSerie, L"S2");
    platform::ui::PumpPending();
    ASSERT_TRUE(dialog.Abfrage().Armed());
    tick += 1600;
    dialog.Abfrage().AutoQueryTick();
    EXPECT_EQ(dialog.Liste().GetItemCount(), 1) << "S2";
}

TEST_F(DravikAbfrageDialogTest, ThePageOpensOneDialogAndKeepsNoneAfterADatabaseError) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    // A database without result tables, apart from the one SetUp() filled, so the first attempt to
    // open the dialog has to fail.
    const std::wstring leer = (m_ordner.Path() / "later.db").wstring();
    CDatabaseConnectionData spaeter(L"Werk");
    spaeter.ConnectionString(platform::db::Connection::SqliteConnectionString(leer).c_str());
    {
        // The page is given no connection directly. It comes to later.db through the entry made
        // current in the list of this name, so this has to happen before the page is asked for its
        // dialog.
        CDatabaseConnectionDataList liste(L"SQL-DbConnectionList");
        CDatabaseConnectionData* eintrag = liste.AddNewEntry(L"Werk");
        ASSERT_NE(eintrag, nullptr);
        eintrag->ConnectionString(spaeter.ConnectionString());
        liste.SetCurrent(L"Werk");
    }
    CGtrArPrSQL seite;
    // No result tables yet: the database's error, no dialog.
    EXPECT_EQ(seite.AbfrageDialogOeffnen(), 1);
    ASSERT_EQ(boxen.size(), 1u);
    EXPECT_NE(std::wstring(boxen[0].GetString()).find(L"no such table"), std::wstring::npos)
        << QString::fromWCharArray(boxen[0].GetString()).toStdString();
    // After the error the page must keep no half-made dialog, or the next call would show that one
    // instead of trying again.
    EXPECT_EQ(seite.AbfrageDialog(), nullptr);
    // With the tables the next call makes the dialog, and every later one shows that one.
    {
        CDatabaseAccessor accessor(spaeter);
        ResultTables::Create(accessor);
    }
    EXPECT_EQ(seite.AbfrageDialogOeffnen(), 1);
    CDravikAbfrage* erster = seite.AbfrageDialog();
    ASSERT_NE(erster, nullptr);
    auto* fenster = dynamic_cast<QD*>(erster);
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(fenster->IsWindowVisible());
    // Hides the dialog without destroying it, so the page can bring the same object back, as the
    // pointer comparison shows.
    fenster->Verbergen();
    EXPECT_FALSE(fenster->IsWindowVisible());
    EXPECT_EQ(seite.AbfrageDialogOeffnen(), 1);
    EXPECT_EQ(seite.AbfrageDialog(), erster);
    EXPECT_TRUE(fenster->IsWindowVisible());
    // Still the one message from the first attempt: the later calls went through without any.
    EXPECT_EQ(boxen.size(), 1u);
}

TEST_F(DravikAbfrageDialogTest, AStoppedServerGivesAMessageAndTheDialogStaysUsable) {
    SetThreadUILanguage(MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT));
    // A server just for this test, because it is stopped halfway through.
    pelliontest::EigenerServer server;
    CDatabaseConnectionData verbindung(L"Eigen");
    std::string failure;
    ASSERT_TRUE(server.MitErgebnistabellen(verbindung, failure)) << failure;
    // The accessor reports errors by exception. Caught here, a failed fill ends the test with the
    // database's own message.
    try {
        CDatabaseAccessor accessor(verbindung);
        // These statements go through the accessor and write names in brackets, whereas Sql()
        // hands double quotes straight to the sqlite3 shell.
        accessor.ExecuteSqlCommand(L"INSERT INTO [TypeId] ([ID], [Name], [BaseType]) VALUES (1, 'G-100', 2)");
        accessor.ExecuteSqlCommand(L"INSERT INTO [BenchId] ([ID], [Name]) VALUES (1, 'EOL 1')");
        for (int ident = 1; ident <= 3; ++ident) {
            // Measurements one, two and three minutes old, as local time in text form.
            const CString zeit = (CTime::GetCurrentTime() - CTimeSpan(0, 0, ident, 0)).Format(L"%Y-%m-%d %H:%M:%S");
            CString sql;
            sql.Format(L"INSERT INTO [MainData] ([PkIdent], [Serial], [Ordinal], [Type], [BaseType], [TypeClass], "
                       L"[TestBench], [Factory], [Time], [TestKind], [Result], [ThisLast]) VALUES (%d, 'P%d', 1, 1, 2, "
                       L"1, 1, 1, '%s', 1, 1, 1)",
                       ident, ident, zeit.GetString());
            accessor.ExecuteSqlCommand(sql);
        }
    } catch (const CDatabaseAccessorException& error) {
        FAIL() << QString::fromWCharArray(error.ErrorMessage().GetString()).toStdString();
    }
    // The buttons, reports and wizards stay as in the other tests; only the name and the
    // connection are exchanged for the server's.
    CDravikAbfrageAuftrag auftrag = Auftrag();
    auftrag.name = L"Eigen";
    auftrag.connection = &verbindung;
    {
        // The block ends the dialog while verbindung, which it points to, still exists.
        QD dialog(std::move(auftrag), nullptr);
        dialog.Zeigen();
        dialog.Abfrage().m_fromDate = CTime::GetCurrentTime() - CTimeSpan(1, 0, 0, 0);
        dialog.RunQuery();
        ASSERT_EQ(dialog.Liste().GetItemCount(), 3);
        ASSERT_TRUE(boxen.empty()) << QString::fromWCharArray(boxen.front().GetString()).toStdString();
        // Stopped only after a query that worked, so the list has three rows that must survive the
        // failure.
        server.Anhalten();
        // "Repeat Query" on the stopped server: a message, the list keeps what it showed.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(QD::IdWiederholen, BN_CLICKED), 0);
        platform::ui::PumpPending();
        // How many messages the failure gives is left open; what counts is that there is at least
        // one and that the dialog stays in query mode with its filters enabled.
        ASSERT_FALSE(boxen.empty());
        EXPECT_EQ(dialog.Liste().GetItemCount(), 3);
        EXPECT_TRUE(dialog.IsWindowVisible());
        EXPECT_TRUE(dialog.GetDlgItem(QD::IdWiederholen)->IsWindowVisible());
        EXPECT_TRUE(dialog.GetDlgItem(QD::IdWiederholen)->IsWindowEnabled());
        EXPECT_TRUE(dialog.GetDlgItem(QD::IdSerie)->IsWindowEnabled());
        // Typing still arms the automatic query, which fails the same way and disarms.
        unsigned tick = 9000;
        dialog.Abfrage().SetTickSource([&] { return tick; });
        const size_t nachAbfrage = boxen.size();
        dialog.SetDlgItemText(QD::IdSerie, L"P1");
        platform::ui::PumpPending();
        EXPECT_TRUE(dialog.Abfrage().Armed());
        tick += 1600;
        dialog.Abfrage().AutoQueryTick();
        // A failed query must not stay armed, or every further tick would try again and bring up
        // another message.
        EXPECT_FALSE(dialog.Abfrage().Armed());
        EXPECT_GT(boxen.size(), nachAbfrage);
        // The list's keys, its sorting and list mode go on.
        dialog.Liste().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        dialog.OnListKeyDown('M');
        EXPECT_TRUE(dialog.Liste().GetCheck(0));
        dialog.OnListColumnClick(2);
        // Sorting by column 2 works on the rows already loaded and loses none, though no server
        // answers.
        EXPECT_EQ(dialog.Liste().GetItemCount(), 3);
        // Condensing takes row 0, checked by 'M' above, and switches to list mode without the
        // database.
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(QD::IdEindampfen, BN_CLICKED), 0);
        platform::ui::PumpPending();
        EXPECT_TRUE(dialog.GetDlgItem(QD::IdNeu)->IsWindowVisible());
        EXPECT_GT(facettatest::RenderPicture(dialog, "pellion-customer-query-server-stopped.png"), 0u);
    }
    EXPECT_GT(boxen.size(), 1u);
}

}  // namespace
