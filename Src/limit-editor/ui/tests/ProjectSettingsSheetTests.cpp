// The project settings sheet over a fixture database, driven through its controls while it is
// shown modally: the Editing rows and their cells, the measurements fields and their check, the
// data bases fields with the connection test against the process's PostgreSQL cluster, OK, Apply
// and Cancel, and what the document keeps afterwards; pictures of the three pages.
#include "limit-editor/ui/ProjectSettingsSheet.h"

#include "FacettaTestSupport.h"
#include "KestrimTestSupport.h"

#include "limit-editor/ProjectSettings.h"

#include "Bellcove/SeaBase.h"
#include "dialog-toolkit/ui/XListCtrlEditors.h"

#include "platform/core/UiLanguage.h"
#include "platform/secrets/SealedSecret.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace kestrimtest {
namespace {

using Sheet = CProjectSettingsPropSheet;
using Databases = CProjectSettingsPpDatabases;
using Measurements = CProjectSettingsPpMeasurements;

// One message box caught by the hook. The icon field holds no button bits, so it compares directly
// with values such as MB_ICONWARNING.
struct Box {
    std::wstring text;
    UINT icon;
};

// Opens a fixture database in a document before each test, with known grid steps and a clear
// modified flag, and collects message boxes and status texts in m_shown and m_status. A test
// drives the sheet through Run and then looks at the document, so whatever IsModified reports
// comes from the sheet or from the test's own calls.
class ProjectSettingsSheetTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        // The UI language belongs to the thread and outlives the test, so the old one is kept for
        // TearDown. The tests compare English texts, and 0x0409 (English, United States) makes
        // them independent of the machine's language.
        m_language = GetThreadUILanguage();
        SetThreadUILanguage(0x0409);
        // The key file lies in the test's own folder, so sealing a password here does not use the
        // key set before. The call returns the previous path, which TearDown puts back.
        m_previousKey = platform::secrets::SetKeyFile((m_folder.Path() / "secret.key").wstring());
        // The hook answers each box with its default button, so no box waits for a user inside the
        // modal loop. It captures this and must therefore be taken out before the fixture is
        // destroyed.
        m_previousHook = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT type) {
            // The mask drops the button and default-button bits: MB_OKCANCEL | MB_ICONWARNING is
            // stored as MB_ICONWARNING.
            m_shown.push_back({text.GetString(), static_cast<UINT>(type & MB_ICONMASK)});
            return platform::DefaultMessageBoxAnswer(type);
        });
        m_database = WriteFixture("current");
        // If this fails, SetUp returns here and the test body is skipped, but TearDown still runs.
        // The language, key file and hook are already saved by then, so restoring them works.
        ASSERT_TRUE(m_document.OnOpenDocument(Wide(m_database)));
        // Connected after the document is open, so opening it leaves nothing in m_status.
        // ApplyProjectSettings below already runs with the call in place; tests that expect an
        // empty list rely on a change of grid steps sending no text.
        m_document.SetStatusTextCall([this](int pane, const CString& text) { m_status.emplace_back(pane, text); });
        // Instrument 7 has no name in the database, 1003 is "RMS".
        CProjectSettingsValues values;
        values.Load(m_document);
        // The steps are sums of powers of two, which a float holds exactly, so the list can be
        // compared with plain texts such as "2.5" and "0.125".
        values.snapGrids[7] = {2.5f, 0.5f};
        values.snapGrids[1003] = {5.0f, 0.125f};
        values.EditEnded();
        ASSERT_TRUE(m_document.ApplyProjectSettings(values));
        // Applying the values above counts as a change; without this reset the checks for an
        // unmodified document would fail before the sheet did anything.
        m_document.MarkModified(false);
    }
    void TearDown() override {
        // The fixture's own settings are undone before the base class cleans up, and the hook goes
        // first because it writes to m_shown of this object.
        platform::SetMessageBoxHook(std::move(m_previousHook));
        platform::secrets::SetKeyFile(m_previousKey);
        SetThreadUILanguage(m_language);
        KestrimTest::TearDown();
    }

    // Runs the sheet; the steps run while it is shown, the last one ends it with the button.
    INT_PTR Run(Sheet& sheet, const std::function<void()>& steps, UINT button) {
        // Neither IDOK nor IDCANCEL, so a sheet that never returned cannot pass for one closed by
        // a button.
        INT_PTR result = -1;
        // DuringModal gets the blocking call and the steps to run while it blocks, and returns how
        // many of them ran. The one step here holds both the test's actions and the closing click,
        // hence the 1 expected below.
        const size_t ran = facettatest::DuringModal([&] { result = sheet.Run(); }, {[&] {
                                                        steps();
                                                        // An ASSERT that fails inside steps() returns from
                                                        // that lambda alone. The button is still clicked
                                                        // afterwards, so a failed step does not leave the
                                                        // modal loop running.
                                                        EXPECT_TRUE(facettatest::ClickControl(sheet, button));
                                                    }});
        EXPECT_EQ(ran, 1u);
        // The window is gone but the Sheet object lives on, which lets a test run the same sheet
        // again or read its pages' results afterwards.
        EXPECT_FALSE(sheet.GetSafeHwnd() && ::IsWindow(sheet.GetSafeHwnd()));
        return result;
    }
    // A property sheet creates a page's window when the page is first activated, so tests come
    // through here before they touch its controls. Pending messages are handled first, so the page
    // returned is ready for input.
    CPropertyPage& Show(Sheet& sheet, int page) {
        EXPECT_TRUE(sheet.SetActivePage(page));
        platform::ui::PumpPending();
        return *sheet.GetActivePage();
    }
    // Types into an edit of the active page as a user does: focus, select all, the text.
    static void Type(CWnd& page, int id, const wchar_t* text) {
        // A missing control ends Type but not the caller, because ASSERT returns from the function
        // it stands in. That is also why Type and ClickCheck return void.
        CWnd* edit = page.GetDlgItem(id);
        ASSERT_NE(edit, nullptr) << id;
        edit->SetFocus();
        edit->SendMessage(EM_SETSEL, 0, -1);
        // Deletes the selection explicitly, so that typing an empty text leaves the edit empty
        // instead of keeping the old content. The test of the empty maximum depends on this.
        edit->SendMessage(WM_CLEAR);
        platform::ui::SendText(edit->m_hWnd, text);
        platform::ui::PumpPending();
    }
    // A check box takes a click on its box or text only: near its left end.
    static void ClickCheck(CWnd& page, int id) {
        CWnd* check = page.GetDlgItem(id);
        ASSERT_NE(check, nullptr) << id;
        CRect rect;
        check->GetClientRect(&rect);
        platform::ui::SendClick(check->m_hWnd, rect.left + 6, rect.CenterPoint().y);
        platform::ui::PumpPending();
    }
    // Builds the form the server field takes for a socket, folder and port joined by a colon:
    // folder /tmp/pg and port 5433 give "/tmp/pg:5433".
    static CString ClusterServer() {
        const auto& cluster = platform::db::testing::PostgresCluster::Instance();
        return (cluster.SocketFolder() + L":" + std::to_wstring(cluster.Port())).c_str();
    }

    CKestrimDoc m_document;
    std::string m_database;
    std::vector<Box> m_shown;
    // Pane number and text in the order the document sent them. An empty list is how the tests see
    // that no database was read or connected again.
    std::vector<std::pair<int, CString>> m_status;
    LANGID m_language = 0;
    std::wstring m_previousKey;
    platform::MessageBoxHook m_previousHook;
};

TEST_F(ProjectSettingsSheetTest, ThePagesShowTheDocumentsValuesAndOkWithoutAChangeDoesNothing) {
    // Read straight from the file and not through the document, so the expected names do not
    // depend on the code under test. Each line has the form "id|name".
    const std::vector<std::string> names =
        Rows(m_database, "SELECT InstrumentId, Name FROM Instrument ORDER BY InstrumentId");
    Sheet sheet(&m_document);
    // The steps copy what they see into locals, since the controls no longer exist once Run has
    // returned and the comparisons come after it.
    std::vector<std::vector<std::wstring>> rows;
    std::vector<CString> titles;
    CString caption;
    bool masked = false;
    CString path;
    CString maximum;
    const INT_PTR result = Run(
        sheet,
        [&] {
            sheet.GetWindowText(caption);
            // Besides taking the pictures, the loop activates all three pages, so the fields read
            // below exist even on pages that are no longer in front.
            for (int page = 0; page < 3; ++page) {
                CPropertyPage& shown = Show(sheet, page);
                titles.push_back(shown.TabText());
                EXPECT_TRUE(platform::ui::RenderToPng(
                    sheet, Picture(L"project-settings-" + std::to_wstring(page) + L".png").c_str()));
            }
            CXListCtrl& list = sheet.EditingPage().List();
            for (int row = 0; row < list.GetItemCount(); ++row)
                rows.push_back(facettatest::ListRowTexts(sheet.EditingPage(), CProjectSettingsPpEditing::IdList, row));
            maximum = facettatest::ControlText(sheet.MeasurementsPage(), Measurements::IdMaximum);
            path = facettatest::ControlText(sheet.DatabasesPage(), Databases::IdPath);
            masked = (sheet.DatabasesPage().GetDlgItem(Databases::IdPassword)->GetStyle() & ES_PASSWORD) != 0;
        },
        IDOK);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(caption, CString(L"Project Settings"));
    EXPECT_EQ(titles, (std::vector<CString>{L"Editing", L"Reference Measurements", L"Data basees"}));
    // One row per instrument of the grid table but 0, ascending; the name from the database or
    // the id in brackets.
    ASSERT_FALSE(rows.empty());
    // The expected rows come from the document's own table, so the test holds for whatever other
    // instruments the fixture contains. Entry 0 has no row and is left out.
    std::vector<int> ids;
    for (const auto& [id, steps] : m_document.SnapGrids())
        if (id != 0)
            ids.push_back(id);
    ASSERT_EQ(rows.size(), ids.size());
    for (size_t row = 0; row < ids.size(); ++row) {
        std::wstring name;
        // Splits at the first bar: "1003|RMS" gives the id "1003" and the name "RMS". The whole id
        // is compared, so 7 does not match 1003 or 70. With no matching line the name stays empty
        // and the bracketed form is expected.
        for (const std::string& line : names)
            if (line.substr(0, line.find('|')) == std::to_string(ids[row]))
                name = Wide(line.substr(line.find('|') + 1)).GetString();
        if (name.empty())
            name = L"(Instrument " + std::to_wstring(ids[row]) + L")";
        EXPECT_EQ(rows[row][0], name) << ids[row];
    }
    // The index in ids equals the row number. SetUp stores an entry for 7, so the search finds one
    // and does not yield the end position.
    const auto seven = std::find(ids.begin(), ids.end(), 7) - ids.begin();
    EXPECT_EQ(rows[static_cast<size_t>(seven)], (std::vector<std::wstring>{L"(Instrument 7)", L"2.5", L"0.5"}));
    EXPECT_EQ(rows.back(), (std::vector<std::wstring>{L"RMS", L"5", L"0.125"}));
    EXPECT_EQ(maximum, CString(L"5"));
    EXPECT_EQ(path, Wide(m_database));
    EXPECT_TRUE(masked);
    EXPECT_FALSE(m_document.IsModified());
    EXPECT_TRUE(m_status.empty());
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(ProjectSettingsSheetTest, EditedGridCellsAreStoredAndCellsThatDoNotReadGiveTenAndOne) {
    Sheet sheet(&m_document);
    // Starts as true, the opposite of what is expected, so the check fails if the steps never ran.
    bool changedBefore = true;
    Run(
        sheet,
        [&] {
            Show(sheet, 0);
            changedBefore = sheet.EditingPage().Changed();
            CXListCtrl& list = sheet.EditingPage().List();
            // The item data of a row is its instrument id, so the row is found without relying on
            // its position. If 7 is missing, the loop stops at the item count and the ASSERT below
            // ends the steps before a cell is edited.
            int row = 0;
            while (row < list.GetItemCount() && list.GetItemData(row) != 7)
                ++row;
            ASSERT_LT(row, list.GetItemCount());
            EXPECT_TRUE(facettatest::EditListCell(list, row, 1, L"abc", VK_RETURN));
            EXPECT_TRUE(facettatest::EditListCell(list, row, 2, L"abc", VK_RETURN));
            // A readable value next to the unreadable ones shows that the fallback stays with the
            // cells it concerns. 0.25 is exact as a float, so it can be compared with ==.
            EXPECT_TRUE(facettatest::EditListCell(list, 0, 1, L"0.25", VK_RETURN));
            EXPECT_TRUE(sheet.EditingPage().IsPageModified());
        },
        IDOK);
    EXPECT_FALSE(changedBefore);
    EXPECT_EQ(m_document.SnapGrids().at(7), (std::pair<float, float>{10.0f, 1.0f}));
    // Row 0 is the first entry that is not instrument 0. With keys 0, 1, 7 it is the second entry
    // of the table; with keys 1, 7 it is the first.
    EXPECT_EQ(m_document.SnapGrids().begin()->first == 0 ? std::next(m_document.SnapGrids().begin())->second.first
                                                         : m_document.SnapGrids().begin()->second.first,
              0.25f);
    EXPECT_TRUE(m_document.IsModified());
    EXPECT_TRUE(m_status.empty()) << "no reload";

    // Shown again and closed with OK: the earlier edit does not count again.
    m_document.MarkModified(false);
    Run(
        sheet, [&] { Show(sheet, 0); }, IDOK);
    EXPECT_FALSE(m_document.IsModified());
}

TEST_F(ProjectSettingsSheetTest, TheMaximumAndTheCheckAreStoredWithoutAReloadAndCancelKeepsTheDocument) {
    Sheet sheet(&m_document);
    // Cancel after typing: nothing reaches the document.
    Run(
        sheet,
        [&] {
            CPropertyPage& page = Show(sheet, 1);
            Type(page, Measurements::IdMaximum, L"12");
            EXPECT_TRUE(page.IsPageModified());
        },
        IDCANCEL);
    // 5 is the maximum the fixture database brings along; the first test reads the same number
    // from the field.
    EXPECT_EQ(m_document.MaxReferenceMeasurements(), 5);
    EXPECT_FALSE(m_document.IsModified());

    // An empty maximum is refused and the sheet stays; a number and the check are taken.
    bool stayed = false;
    Run(
        sheet,
        [&] {
            CPropertyPage& page = Show(sheet, 1);
            // The same sheet object was cancelled with 12 typed. Seeing 5 again shows that the
            // field is filled from the document and not from the discarded input.
            EXPECT_EQ(facettatest::ControlText(page, Measurements::IdMaximum), CString(L"5"));
            Type(page, Measurements::IdMaximum, L"");
            // Emptied right before the click, so a box found afterwards was raised by this OK.
            m_shown.clear();
            // This OK is meant to be refused, so the steps go on in the same modal run. The
            // closing click comes from Run after the field has been filled again.
            EXPECT_TRUE(facettatest::ClickControl(sheet, IDOK));
            stayed = ::IsWindow(sheet.GetSafeHwnd()) && !m_shown.empty();
            Type(page, Measurements::IdMaximum, L"12");
            // A click toggles the check box. The limits are shown at first, so this turns them
            // off, and false is expected below.
            ClickCheck(page, Measurements::IdShowLimits);
        },
        IDOK);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(m_document.MaxReferenceMeasurements(), 12);
    EXPECT_FALSE(m_document.ShowReferenceLimits());
    EXPECT_TRUE(m_document.IsModified());
    EXPECT_TRUE(m_status.empty()) << "no reload";
    EXPECT_TRUE(m_questions.empty());
    EXPECT_EQ(Narrow(m_document.ParamDbPath()), m_database);
}

TEST_F(ProjectSettingsSheetTest, TheConnectionTestUsesTheFieldsBeforeApplyAndChangesNothing) {
    auto& cluster = platform::db::testing::PostgresCluster::Instance();
    ASSERT_TRUE(cluster.Running()) << cluster.Failure();
    // A copy taken by value, compared after each case to show that testing a connection leaves the
    // document's own one alone.
    const CResultDbConnectionInfo before = m_document.ResultDbConnectionInfo();
    Sheet sheet(&m_document);
    struct Case {
        const char* name;
        CString server;
        CString database;
        std::wstring text;
        UINT icon;
    } cases[] = {
        {"the cluster", ClusterServer(), L"postgres", L"Connection test successful.", MB_ICONINFORMATION},
        {"no such database", ClusterServer(), L"no_such_database",
         L"Connection test failed!\r\n(See details in Output window.)", MB_ICONWARNING},
        {"no server", L"127.0.0.1:1", L"postgres", L"Connection test failed!\r\n(See details in Output window.)",
         MB_ICONWARNING},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The number of boxes is compared per case, so those of the case before must not be
        // counted.
        m_shown.clear();
        Run(
            sheet,
            [&] {
                CPropertyPage& page = Show(sheet, 2);
                Type(page, Databases::IdServer, c.server);
                Type(page, Databases::IdDatabase, c.database);
                Type(page, Databases::IdUser, CString(cluster.User().c_str()));
                Type(page, Databases::IdPassword, L"Geheim-9x");
                EXPECT_TRUE(facettatest::ClickControl(page, Databases::IdTest));
            },
            IDCANCEL);
        // A failed test first shows the connection's own error; the page's box comes last.
        ASSERT_EQ(m_shown.size(), c.icon == MB_ICONINFORMATION ? 1u : 2u);
        EXPECT_EQ(m_shown.back().text, c.text);
        EXPECT_EQ(m_shown.back().icon, c.icon);
        // The page still knows the tested connection after Cancel. It matches the typed fields,
        // although they were never applied.
        EXPECT_EQ(sheet.DatabasesPage().TestedConnection().Server(), c.server);
        EXPECT_EQ(sheet.DatabasesPage().TestedConnection().Database(), c.database);
        EXPECT_TRUE(m_document.ResultDbConnectionInfo() == before);
        EXPECT_FALSE(m_document.IsModified());
        EXPECT_TRUE(m_status.empty());
    }
    // The test's reports to the output window never show the password.
    EXPECT_FALSE(m_reports.Reports().empty());
    EXPECT_TRUE(m_reports.Containing(L"Geheim-9x").empty());
}

TEST_F(ProjectSettingsSheetTest, ANewConnectionIsTestedAndShownAndTheAutoConnectFlagIsWritten) {
    auto& cluster = platform::db::testing::PostgresCluster::Instance();
    ASSERT_TRUE(cluster.Running()) << cluster.Failure();
    Sheet sheet(&m_document);
    Run(
        sheet,
        [&] {
            CPropertyPage& page = Show(sheet, 2);
            Type(page, Databases::IdServer, ClusterServer());
            Type(page, Databases::IdDatabase, L"postgres");
            Type(page, Databases::IdUser, CString(cluster.User().c_str()));
            Type(page, Databases::IdPassword, L"Geheim-9x");
            ClickCheck(page, Databases::IdAutoConnect);
            EXPECT_TRUE(page.IsPageModified());
        },
        IDOK);
    EXPECT_EQ(m_document.ResultDbConnectionInfo().Server(), ClusterServer());
    EXPECT_EQ(m_document.ResultDbConnectionInfo().Database(), CString(L"postgres"));
    EXPECT_TRUE(m_document.IsModified());
    // One text, for the result database alone: the parameter database path did not change, so that
    // database is not read again and its pane gets no text.
    ASSERT_EQ(m_status.size(), 1u);
    EXPECT_EQ(m_status[0].first, CKestrimDoc::StatusResultDb);
    EXPECT_EQ(m_status[0].second, CString(L"postgres"));
    EXPECT_TRUE(m_questions.empty()) << "the path stayed";
    // Starts as false, so the test passes only if a stored true is read. The flag is looked up in
    // the application's settings and not in the document.
    bool autoConnect = false;
    ASSERT_NE(CSeaBase::ApplicationSea(), nullptr);
    CSeaBase::ApplicationSea()->LookupBool(lookup::readonly, L"AutoConnectToResultDb", autoConnect);
    EXPECT_TRUE(autoConnect);

    // A server that does not answer: string 123 in the pane.
    m_status.clear();
    Run(
        sheet,
        [&] {
            CPropertyPage& page = Show(sheet, 2);
            EXPECT_EQ(facettatest::ControlText(page, Databases::IdServer), ClusterServer());
            EXPECT_EQ(facettatest::ControlText(page, Databases::IdPassword), CString(L"Geheim-9x"));
            // Only the server is typed. The other fields keep what the first OK stored, so the
            // failure comes from the address and not from a missing name.
            Type(page, Databases::IdServer, L"127.0.0.1:1");
        },
        IDOK);
    ASSERT_EQ(m_status.size(), 1u);
    EXPECT_EQ(m_status[0].second, CString(L"(no result data base connected)"));
    // The password is in the database only sealed.
    m_document.StoreSettings();
    const std::string bytes = ReadBytes(m_database);
    EXPECT_EQ(bytes.find("Geheim-9x"), std::string::npos);
    // The text could also lie in the file as UTF-16, where a search for single bytes misses it.
    // Its 9 characters are therefore searched for as 18 bytes as well.
    const std::u16string wide = u"Geheim-9x";
    EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)), std::string::npos);
}

TEST_F(ProjectSettingsSheetTest, ApplyTakesAPageAndCancelReloadsTheDataBasesFieldsFromTheDocument) {
    Sheet sheet(&m_document);
    bool appliedNotModified = false;
    bool pathChanged = false;
    Run(
        sheet,
        [&] {
            CPropertyPage& page = Show(sheet, 2);
            Type(page, Databases::IdPath, L"/nowhere/Other.mdb");
            ASSERT_TRUE(facettatest::ClickControl(sheet, ID_APPLY_NOW));
            // Read while the sheet is still up: Apply has cleared the page's mark, and the new
            // path is noted in the sheet's values. Cancel below changes those values again, so a
            // check after Run would come too late.
            appliedNotModified = !page.IsPageModified();
            pathChanged = sheet.Values().paramPathChanged;
        },
        IDCANCEL);
    EXPECT_TRUE(appliedNotModified);
    EXPECT_TRUE(pathChanged);
    EXPECT_EQ(sheet.Values().paramDbPath, Wide(m_database)) << "Cancel reloads the path";
    // Apply reached the sheet's values but not the document, so Cancel can still drop the path,
    // and the file that does not exist is never opened.
    EXPECT_EQ(Narrow(m_document.ParamDbPath()), m_database);
    EXPECT_FALSE(m_document.IsModified());
    EXPECT_TRUE(m_questions.empty());
}

TEST_F(ProjectSettingsSheetTest, ANewPathAsksForTheCommitAndReadsTheNewDatabaseOnlyAfterIt) {
    const std::string other = WriteFixture("current", "Other.mdb");
    ASSERT_TRUE(m_document.EnsureWorkingCopy());
    // Gives the working copy a change that is not committed, so that leaving this database leads
    // to the question about the commit.
    ASSERT_TRUE(m_document.Connection()->Database().ExecuteBracketed(L"UPDATE [Mode] SET [ModeName] = 'Changed'"));
    Sheet sheet(&m_document);
    const auto newPath = [&] {
        CPropertyPage& page = Show(sheet, 2);
        Type(page, Databases::IdPath, Wide(other));
    };
    // Cancel in the commit dialog: the old database stays, with its working copy.
    Run(sheet, newPath, IDOK);
    // No answer was prepared, so the question counts as cancelled even though the sheet itself was
    // closed with OK. The version stays at 12 because nothing was committed.
    ASSERT_EQ(m_questions.size(), 1u);
    EXPECT_TRUE(m_questions[0].cancelAllowed);
    EXPECT_EQ(Narrow(m_document.ParamDbPath()), m_database);
    EXPECT_TRUE(m_document.WorkingCopyOpen());
    EXPECT_EQ(One(m_database, "SELECT max(Version) FROM Version"), "12");
    // Kept: committed, then the new one is read.
    m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"switch"}};
    Run(sheet, newPath, IDOK);
    // The list was not emptied in between: one question from the cancelled run and one from this
    // one.
    EXPECT_EQ(m_questions.size(), 2u);
    EXPECT_EQ(Narrow(m_document.ParamDbPath()), other);
    // The old file went from version 12 to 13, so the change was committed there and not lost or
    // carried over to the new database.
    EXPECT_EQ(One(m_database, "SELECT max(Version) FROM Version"), "13");
    ASSERT_FALSE(m_status.empty());
    EXPECT_EQ(m_status.front().first, CKestrimDoc::StatusParamDb);
}

TEST_F(ProjectSettingsSheetTest, GermanTextsOfTheDataBasesPage) {
    // 0x0407 is German (Germany). It is set before the sheet is built and replaces the English of
    // SetUp; TearDown returns to the language saved there.
    SetThreadUILanguage(0x0407);
    Sheet sheet(&m_document);
    std::vector<CString> texts;
    CString caption;
    Run(
        sheet,
        [&] {
            sheet.GetWindowText(caption);
            CPropertyPage& page = Show(sheet, 2);
            texts.push_back(page.TabText());
            // The order of the ids must match the expected list below, which begins with the tab's
            // text.
            for (int id : {Databases::IdParamGroup, Databases::IdPathLabel, Databases::IdResultGroup,
                           Databases::IdServerLabel, Databases::IdDatabaseLabel, Databases::IdUserLabel,
                           Databases::IdPasswordLabel, Databases::IdTest, Databases::IdAutoConnect})
                texts.push_back(facettatest::ControlText(page, id));
            EXPECT_TRUE(platform::ui::RenderToPng(sheet, Picture(L"project-settings-de.png").c_str()));
        },
        IDCANCEL);
    EXPECT_EQ(caption, CString(L"Projekteinstellungen"));
    EXPECT_EQ(texts, (std::vector<CString>{
                         L"Datenbanken", L"Parameterdatenbank", L"Datenbank-Datei der Parameterdatenbank:",
                         L"Ergebnisdatenbank", L"SQL Server Name:", L"Datenbank-Name:", L"SQL Server Benutzer:",
                         L"Passwort:", L"Verbindung testen", L"Beim Programmstart automatisch verbinden"}));
}

}  // namespace
}  // namespace kestrimtest
