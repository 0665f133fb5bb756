// The plug-in's windows on Qt's offscreen platform: the settings dialog, the inspector (its edits
// checked with sqlite3 after another writer changed the table) and the external-error dialog.
#include "StemwoodTestSupport.h"

#include "basic-modules/ui/ParamDbInspectorDlg.h"
#include "basic-modules/ui/ParameterDataBaseInterfaceDlg.h"
#include "basic-modules/ui/ParameterDbExtErrorDialog.h"

#include "Dunmere/QtParamInstance.h"

#include "FacettaTestSupport.h"

#include "platform/core/CodePage.h"
#include "platform/core/Resources.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/testing/Processes.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace stemwoodtest;

namespace {

using facettatest::ControlEnabled;
using facettatest::ControlText;

class Windows : public LookupTest {
public:
    static void SetUpTestSuite() { platform::ui::StartForTests(); }
    std::vector<std::wstring> Client(const std::wstring& sql) {
        return platform::db::testing::ClientRows(m_database, sql);
    }
    void Picture(CWnd& window, const char* name) { EXPECT_GT(facettatest::RenderPicture(window, name), 1000u) << name; }
};

TEST_P(Windows, TheLibraryFillsTheHook) { EXPECT_NE(stemwood::GetStemwoodWindows(), nullptr); }

TEST_P(Windows, SettingsTakeTheFieldsOnOkAndNothingOnCancel) {
    using D = CParameterDataBaseInterfaceDlg;
    {
        D dialog(*m_module);
        dialog.Show();
        ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
        EXPECT_EQ(ControlText(dialog, D::IdCacheFolder), m_module->CachePath());
        EXPECT_TRUE(ControlEnabled(dialog, D::IdRecache));
        ASSERT_TRUE(facettatest::ClickControl(dialog, D::IdCacheFilesOnly));
        EXPECT_FALSE(ControlEnabled(dialog, D::IdRecache)) << "greyed at once, before OK";
        EXPECT_FALSE(ControlEnabled(dialog, D::IdRecacheNow));
        dialog.SetDlgItemText(D::IdCacheFolder, L"/elsewhere/cache");
        Picture(dialog, "stemwood-settings.png");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        EXPECT_TRUE(m_module->UseDatabase());
        EXPECT_EQ(m_module->CachePath(), CacheFolder());
        dialog.Show();
        ASSERT_TRUE(facettatest::ClickControl(dialog, D::IdCacheFilesOnly));
        ASSERT_TRUE(facettatest::ClickControl(dialog, D::IdComplainSilently));
        dialog.SetDlgItemText(D::IdCacheFolder, L"/elsewhere/cache");
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    }
    EXPECT_FALSE(m_module->UseDatabase());
    EXPECT_TRUE(m_module->ComplainSilently());
    EXPECT_EQ(m_module->CachePath(), CString(L"/elsewhere/cache/")) << "a separator is added";
}

TEST_P(Windows, TheSettingsBrowseForTheDatabaseFileAndTheCacheFolder) {
    using D = CParameterDataBaseInterfaceDlg;
    D dialog(*m_module);
    dialog.Show();
    ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
    auto mode = [&dialog](int id) {
        auto* edit = dynamic_cast<CMFCEditBrowseCtrl*>(CWnd::FromHandlePermanent(dialog.GetDlgItem(id)->m_hWnd));
        return edit != nullptr ? edit->GetMode() : CMFCEditBrowseCtrl::BrowseMode_None;
    };
    EXPECT_EQ(mode(D::IdDatabaseFile), CMFCEditBrowseCtrl::BrowseMode_File);
    EXPECT_EQ(mode(D::IdCacheFolder), CMFCEditBrowseCtrl::BrowseMode_Folder);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST_P(Windows, TheSettingsShowEveryTextWholeInGermanAndInEnglish) {
    for (LANGID language : {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)}) {
        platform::SetResourceLanguage(language);
        CParameterDataBaseInterfaceDlg dialog(*m_module);
        dialog.Show();
        ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
        EXPECT_EQ(platform::ui::CutTexts(dialog), std::vector<std::wstring>{}) << language;
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        platform::SetResourceLanguage(0);
    }
}

TEST_P(Windows, TheSettingsWidenTheirGroupsAndFieldsAndKeepTheRestAtItsCorner) {
    using D = CParameterDataBaseInterfaceDlg;
    D dialog(*m_module);
    dialog.Show();
    ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
    auto place = [&dialog](int id) {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    };
    const std::vector<int> ids{D::IdDatabaseGroup,
                               D::IdCacheGroup,
                               D::IdDatabaseFile,
                               D::IdCacheFolder,
                               D::IdFileLabel,
                               D::IdCacheLabel,
                               D::IdOpenExclusively,
                               D::IdCacheFilesOnly,
                               D::IdComplainSilently,
                               D::IdRecache,
                               D::IdRecacheNow,
                               IDOK,
                               IDCANCEL};
    std::vector<CRect> before;
    for (int id : ids)
        before.push_back(place(id));
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.MoveWindow(window.left, window.top, window.Width() + 100, window.Height() + 40);
    platform::ui::PumpPending();
    for (size_t i = 0; i < ids.size(); ++i) {
        const CRect now = place(ids[i]);
        const bool widens = i < 4, right = i >= 8, bottom = i >= 11;
        EXPECT_EQ(now.left - before[i].left, right ? 100 : 0) << ids[i];
        EXPECT_EQ(now.Width() - before[i].Width(), widens ? 100 : 0) << ids[i];
        EXPECT_EQ(now.top - before[i].top, bottom ? 40 : 0) << ids[i];
        EXPECT_EQ(now.Height(), before[i].Height()) << ids[i];
    }
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST_P(Windows, InspectorEditsLandInTheRowShownAfterAnotherWriterMovedTheRows) {
    Run(L"CREATE TABLE [Mode] ([ModeId] INTEGER, [ModeName] NVARCHAR(64))");
    Run(L"INSERT INTO [Mode] VALUES (1, 'Run-up'), (2, 'Coast')");
    Run(L"CREATE TABLE [Inspect] ([Name] NVARCHAR(64), [ModeId] INTEGER, [Active] BOOLEAN, [Count] INTEGER, [Gain] "
        L"DOUBLE)");
    Run(L"INSERT INTO [Inspect] VALUES ('first', 1, 0, 10, 0.5), ('second', 1, 0, 20, 1.5), ('third', 2, 1, 30, 2.5)");
    CParamDbInspectorDlg dialog;
    dialog.SetDatabaseFile(CString(m_database.Database().c_str()));
    dialog.Show();
    ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(facettatest::ClickControl(dialog, CParamDbInspectorDlg::IdConnect));
    EXPECT_EQ(dialog.View(), 1);
    EXPECT_EQ(ControlText(dialog, CParamDbInspectorDlg::IdCaption), CString(L"Tables in this data base:"));
    CXListCtrl& grid = dialog.Grid();
    int inspect = -1;
    for (int row = 0; row < grid.GetItemCount(); ++row)
        if (grid.GetItemText(row, 0) == L"Inspect")
            inspect = row;
    ASSERT_GE(inspect, 0);
    grid.SetItemState(inspect, LVIS_SELECTED, LVIS_SELECTED);
    dialog.OnGridDoubleClick();
    ASSERT_EQ(dialog.View(), 2);
    EXPECT_EQ(ControlText(dialog, CParamDbInspectorDlg::IdCaption), CString(L"Content of table Inspect:"));
    ASSERT_EQ(grid.GetItemCount(), 3);
    EXPECT_EQ(grid.GetItemText(1, 0), CString(L"second"));
    EXPECT_EQ(grid.GetItemText(1, 2), CString(L"false"));
    EXPECT_EQ(grid.GetItemText(1, 3), CString(L"20"));
    Picture(dialog, "stemwood-inspector.png");

    // Another writer removes the first row and adds one in front: positions move, keys do not.
    Run(L"DELETE FROM [Inspect] WHERE [Name] = 'first'");
    Run(L"INSERT INTO [Inspect] VALUES ('new', 2, 1, 40, 3.5)");

    grid.SetItemText(1, 0, L"renamed");
    dialog.SendMessage(WM_XLISTCTRL_EDIT_END, 1, 0);
    grid.SetItemText(1, 3, L"21");
    dialog.SendMessage(WM_XLISTCTRL_EDIT_END, 1, 3);
    grid.SetItemText(1, 3, L"not a number");
    dialog.SendMessage(WM_XLISTCTRL_EDIT_END, 1, 3);
    grid.SetCheckbox(1, 2, 1);
    dialog.SendMessage(WM_XLISTCTRL_CHECKBOX_CLICKED, 1, 2);
    grid.SetComboSelection(1, 1, 2);
    dialog.SendMessage(WM_XLISTCTRL_COMBO_SELECTION, 1, 1);
    EXPECT_EQ(Client(L"SELECT \"Name\", \"ModeId\", \"Active\", \"Count\" FROM \"Inspect\" ORDER BY rowid"),
              (std::vector<std::wstring>{L"renamed|2|-1|21", L"third|2|1|30", L"new|2|1|40"}));
    EXPECT_TRUE(m_boxes.empty());

    grid.SetItemText(2, 4, L"9.5");
    dialog.SendMessage(WM_XLISTCTRL_EDIT_END, 2, 4);
    EXPECT_EQ(Client(L"SELECT \"Name\", \"Gain\" FROM \"Inspect\" ORDER BY rowid"),
              (std::vector<std::wstring>{L"renamed|1.5", L"third|9.5", L"new|3.5"}));
    EXPECT_TRUE(m_boxes.empty());
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
}

// Floating-point columns of a file that Python's sqlite3 wrote: REAL, DOUBLE and FLOAT come as
// 8-byte doubles, show their values and take edits; values read back with Python.
TEST_P(Windows, InspectorShowsAndEditsTheDoubleColumnsOfASqliteFile) {
    const std::string file = (m_folder / "doubles.sqlite").string();
    const char* make = R"py(
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE Limits (Name TEXT PRIMARY KEY, Lower REAL, Upper DOUBLE, Gain FLOAT, Made TIMESTAMP)")
db.executemany("INSERT INTO Limits VALUES (?, ?, ?, ?, ?)",
               [("a", 0.1, 1234567.891, -2.5, "2026-01-02 03:04:05"), ("b", 1e-7, 100.0, 3.0, None)])
db.commit()
)py";
    std::string output;
    ASSERT_EQ(platform::testing::RunPythonScript(make, {file}, output), 0) << output;
    CParamDbInspectorDlg dialog;
    dialog.SetDatabaseFile(CString(platform::FromUtf8(file)));
    dialog.Show();
    dialog.OnConnect();
    ASSERT_EQ(dialog.View(), 1);
    CXListCtrl& grid = dialog.Grid();
    ASSERT_EQ(grid.GetItemCount(), 1);
    EXPECT_EQ(grid.GetItemText(0, 0), CString(L"Limits"));
    grid.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dialog.OnGridDoubleClick();
    ASSERT_EQ(dialog.View(), 2);
    EXPECT_EQ(facettatest::ListColumnTitles(dialog, CParamDbInspectorDlg::IdGrid),
              (std::vector<std::wstring>{L"Name", L"Lower", L"Upper", L"Gain", L"Made"}));
    auto row = [&dialog](int r) { return facettatest::ListRowTexts(dialog, CParamDbInspectorDlg::IdGrid, r, 5); };
    EXPECT_EQ(row(0), (std::vector<std::wstring>{L"a", L"0.1", L"1234567.891", L"-2.5", L"2026-01-02 03:04:05"}));
    EXPECT_EQ(row(1), (std::vector<std::wstring>{L"b", L"1e-07", L"100", L"3", L""}));

    // An edit writes the double that was typed; a text that is no finite number writes nothing.
    struct Edit {
        int row, column;
        const wchar_t* text;
    } const edits[] = {{0, 1, L"0.3"},  {1, 2, L"2.718281828459045"}, {0, 3, L"nan"}, {1, 3, L"inf"}, {1, 1, L"low"},
                       {0, 2, L"1e400"}};
    for (const Edit& e : edits) {
        grid.SetItemText(e.row, e.column, e.text);
        dialog.SendMessage(WM_XLISTCTRL_EDIT_END, e.row, e.column);
    }
    EXPECT_TRUE(m_boxes.empty());
    const char* read = R"py(
import sqlite3, sys
for row in sqlite3.connect(sys.argv[1]).execute("SELECT Name, Lower, Upper, Gain FROM Limits ORDER BY Name"):
    print("|".join(repr(v) for v in row))
)py";
    ASSERT_EQ(platform::testing::RunPythonScript(read, {file}, output), 0) << output;
    EXPECT_EQ(output, "'a'|0.3|1234567.891|-2.5\n'b'|1e-07|2.718281828459045|3.0\n");
    // A time stamp is shown, not written.
    grid.SetItemText(0, 4, L"2027-01-01 00:00:00");
    dialog.SendMessage(WM_XLISTCTRL_EDIT_END, 0, 4);
    EXPECT_EQ(m_boxes, std::vector<std::wstring>{L"Unsupported data type 135; could not set value."});
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// The inspector grows with its window: the file field and the grid widen, the grid also deepens,
// the buttons keep to their corners, and the columns of a shown table fill the wider grid.
TEST_P(Windows, InspectorGrowsWithItsWindowAndItsColumnsFillTheGrid) {
    Run(L"CREATE TABLE [Wide] ([Name] NVARCHAR(64), [Count] INTEGER)");
    Run(L"INSERT INTO [Wide] VALUES ('one', 1)");
    using I = CParamDbInspectorDlg;
    I dialog;
    dialog.SetDatabaseFile(CString(m_database.Database().c_str()));
    dialog.Show();
    ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
    dialog.OnConnect();
    CXListCtrl& grid = dialog.Grid();
    for (int row = 0; row < grid.GetItemCount(); ++row)
        if (grid.GetItemText(row, 0) == L"Wide")
            grid.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    dialog.OnGridDoubleClick();
    ASSERT_EQ(dialog.View(), 2);
    auto place = [&dialog](int id) {
        CRect rect;
        dialog.GetDlgItem(id)->GetWindowRect(&rect);
        dialog.ScreenToClient(&rect);
        return rect;
    };
    auto columns = [&grid] {
        int sum = 0;
        for (int c = 0; c < grid.GetColumnCount(); ++c)
            sum += grid.GetColumnWidth(c);
        return sum;
    };
    struct Anchor {
        int id;
        int left, width, top, height;
    } const anchors[] = {
        {I::IdFileLabel, 0, 0, 0, 0}, {I::IdFile, 0, 100, 0, 0},     {I::IdConnect, 100, 0, 0, 0},
        {I::IdCaption, 0, 0, 0, 0},   {I::IdOverview, 100, 0, 0, 0}, {I::IdGrid, 0, 100, 0, 40},
        {IDOK, 100, 0, 40, 0},        {IDCANCEL, 0, 0, 40, 0},
    };
    std::vector<CRect> before;
    for (Anchor const& a : anchors)
        before.push_back(place(a.id));
    const int columnsBefore = columns();
    CRect window;
    dialog.GetWindowRect(&window);
    dialog.MoveWindow(window.left, window.top, window.Width() + 100, window.Height() + 40);
    platform::ui::PumpPending();
    for (size_t i = 0; i < std::size(anchors); ++i) {
        const CRect now = place(anchors[i].id);
        EXPECT_EQ(now.left - before[i].left, anchors[i].left) << anchors[i].id;
        EXPECT_EQ(now.Width() - before[i].Width(), anchors[i].width) << anchors[i].id;
        EXPECT_EQ(now.top - before[i].top, anchors[i].top) << anchors[i].id;
        EXPECT_EQ(now.Height() - before[i].Height(), anchors[i].height) << anchors[i].id;
    }
    EXPECT_EQ(columns() - columnsBefore, 100);
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

TEST_P(Windows, InspectorOfAMissingFileSaysSo) {
    CParamDbInspectorDlg dialog;
    dialog.SetDatabaseFile(m_folder.WidePath() + L"/missing.db");
    dialog.Show();
    dialog.OnConnect();
    EXPECT_EQ(dialog.View(), 0);
    EXPECT_EQ(m_boxes, std::vector<std::wstring>{L"Fehler beim Öffnen der Datenbank!"});
}

TEST_P(Windows, ExternalErrorDialogProposesItsKeyAndStoresEdits) {
    const char* testdata = std::getenv("SONVARA_TESTDATA");
    ASSERT_NE(testdata, nullptr);
    ASSERT_TRUE(CParameterLake::Lake().read(
        CString(platform::Utf8ToWide(std::string(testdata) + "/../../Dunmere/testdata/complete.lake").c_str())));
    CQtParamInstance instance;
    ASSERT_TRUE(instance.ReadTablesFromCandidateLake());
    Run(L"DELETE FROM [ExternalError] WHERE [Id] = 0");
    const std::wstring rows = L"SELECT \"Id\", \"ModeId\", \"InstrumentId\", \"AnaChannelId\", \"LocationId\", "
                              L"\"InstrParamId\", \"ApplicationSignalId\" FROM \"ExternalError\" WHERE \"Id\" = 0";
    {
        CParameterDbExtErrorDialog dialog;
        dialog.SetDatabaseFile(CString(m_database.Database().c_str()));
        dialog.Show();
        ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
        ASSERT_EQ(m_boxes.size(), 1u);
        EXPECT_NE(m_boxes[0].find(L"Create a default entry now?"), std::wstring::npos);
        EXPECT_EQ(Client(rows), std::vector<std::wstring>{L"0|6|9000|7|1|9000|20"}) << "the proposal, inserted";
        EXPECT_TRUE(ControlEnabled(dialog, CParameterDbExtErrorDialog::IdApply));
        Picture(dialog, "stemwood-exterror.png");

        dialog.KeySelector().fill(CClavis(3, 9000, 2, 5, 9000, 12));
        const CClavis edited = dialog.KeySelector().retrieve();
        ASSERT_TRUE(facettatest::ClickControl(dialog, CParameterDbExtErrorDialog::IdApply));
        CString expected;
        expected.Format(L"0|%d|%d|%d|%d|%d|%d", edited[0], edited[1], edited[2], edited[3], edited[4], edited[5]);
        EXPECT_EQ(Client(rows), std::vector<std::wstring>{expected.GetString()}) << "updated, not inserted again";

        ASSERT_TRUE(facettatest::ClickControl(dialog, CParameterDbExtErrorDialog::IdPrint));
        EXPECT_EQ(m_boxes.back(), L"See in output window, \u201CParameter data base\u201D tab.");
        // Help goes by the type loaded when the dialog opened, not by the one loaded now.
        CParameterLake::Lake().clear();
        instance.ReadTablesFromCandidateLake();
        ASSERT_FALSE(instance.Initialized());
        const size_t boxes = m_boxes.size();
        ASSERT_TRUE(facettatest::ClickControl(dialog, CParameterDbExtErrorDialog::IdHelp));
        EXPECT_EQ(StylesOf(L"Some hints for setting up").size(), 1u);
        EXPECT_EQ(m_boxes.size(), boxes + 1);
        EXPECT_NE(m_boxes.back().find(L"have been written to output window"), std::wstring::npos) << m_boxes.back();
        dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    CParameterLake::Lake().clear();
    instance.ReadTablesFromCandidateLake();
}

TEST_P(Windows, ExternalErrorHelpWithoutATypeAtOpeningAsksForATestRun) {
    CParameterLake::Lake().clear();
    CQtParamInstance instance;
    instance.ReadTablesFromCandidateLake();
    ASSERT_FALSE(instance.Initialized());
    CParameterDbExtErrorDialog dialog;
    dialog.SetDatabaseFile(CString(m_database.Database().c_str()));
    dialog.Show();
    ASSERT_NE(dialog.GetSafeHwnd(), nullptr);
    EXPECT_TRUE(m_boxes.empty()) << "no creation question without a type";
    EXPECT_FALSE(ControlEnabled(dialog, CParameterDbExtErrorDialog::IdApply));
    // A type loaded while the dialog is open changes nothing until it is reopened.
    const char* testdata = std::getenv("SONVARA_TESTDATA");
    ASSERT_NE(testdata, nullptr);
    ASSERT_TRUE(CParameterLake::Lake().read(
        CString(platform::Utf8ToWide(std::string(testdata) + "/../../Dunmere/testdata/complete.lake").c_str())));
    ASSERT_TRUE(instance.ReadTablesFromCandidateLake());
    ASSERT_TRUE(facettatest::ClickControl(dialog, CParameterDbExtErrorDialog::IdHelp));
    ASSERT_EQ(m_boxes.size(), 1u);
    EXPECT_EQ(m_boxes[0],
              L"First start a test run (load a type), then reopen this dialog.\r\nYou can use F5 to manually "
              L"start a test run.");
    EXPECT_TRUE(StylesOf(L"Some hints for setting up").empty());
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    CParameterLake::Lake().clear();
    instance.ReadTablesFromCandidateLake();
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Windows, ::testing::Combine(::testing::Values(Backend::Sqlite), ::testing::Values(0)),
                         LookupParamName);

}  // namespace
