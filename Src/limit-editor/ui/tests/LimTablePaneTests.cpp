// The clavis selection pane and the limit table pane over fixture databases of the curve-limit
// model (limit_table_model.py): the clavis lists against the model's, their layout against the
// integer rules, the show-all animation, marks and the collected selection; the limit table's
// states for 0 to 301 entries, its columns, single and "*" changes read back with the server's
// own client against the model, a failed write, a change of 10 000 entries while the progress
// window is asked to cancel, and pictures.

#include "KestrimTestSupport.h"

#include "limit-editor/ui/ClavisPane.h"
#include "limit-editor/ui/KestrimFrame.h"
#include "limit-editor/ui/LimTablePane.h"

#include "result-views/FortschrittAnzeiger.h"

#include "platform/core/CodePage.h"
#include "platform/core/UiLanguage.h"
#include "platform/db/testing/ClientQuery.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/BuildPaths.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/UiTesting.h"

#include <array>
#include <memory>

namespace kestrimtest {
namespace {

using platform::db::Backend;
using platform::db::testing::TestDatabase;
using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

const std::string kModel = platform::testing::TreePath(KESTRIM_TESTDATA "/limit_table_model.py");
constexpr int kKindColumn = 4;  // without bench and sensor columns
constexpr int kLowerColumn = 5;
constexpr int kUpperColumn = 6;

class LimTableTest : public KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        m_frame = new CFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, L"Kestrim", WS_OVERLAPPEDWINDOW, CRect(0, 0, 900, 500)));
        ASSERT_TRUE(m_pane.Create(L"Limit Table", m_frame, CRect(0, 0, 880, 420), TRUE, 1234,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
        ASSERT_TRUE(m_clavis.Create(L"Clavis", m_frame, CRect(0, 0, 606, 200), TRUE, 1235,
                                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN));
    }
    void TearDown() override {
        m_frame->DestroyWindow();
        m_document.reset();
        KestrimTest::TearDown();
    }
    // The model's fixture of `count` entries in the backend's database, opened by a document.
    void Open(int count, int instrument = 12, int benches = 1, Backend backend = Backend::Sqlite) {
        m_count = count;
        m_instrument = instrument;
        m_benches = benches;
        const std::string fixture = (m_folder / "fixture.db").string();
        std::filesystem::remove(fixture);
        std::string output;
        ASSERT_EQ(RunCommand("python3 " + ShellQuoted(kModel) + " make " + ShellQuoted(fixture) + " " +
                                 std::to_string(count) + " " + std::to_string(instrument) + " " +
                                 std::to_string(benches) + " 2>&1",
                             output),
                  0)
            << output;
        m_database = std::make_unique<TestDatabase>(backend);
        const CString project = ProjectFile(*m_database, fixture, m_folder.File("Project.ksmp"));
        m_document = std::make_unique<CKestrimDoc>();
        m_document->SetPaneCall([this](const wchar_t* call, int) {
            if (std::wstring(call) == L"RefreshLimitTable")
                m_pane.ShowSelection(m_document.get(), m_document->AllLimitKeys());
        });
        ASSERT_TRUE(m_document->OnOpenDocument(project)) << (m_boxes.empty() ? "" : Narrow(m_boxes[0]));
    }
    void ShowAll() { m_pane.ShowSelection(m_document.get(), m_document->AllLimitKeys()); }
    // Adds limit entries (type, bench, mode, instrument, channel, location, parameter, sensor).
    void AddEntries(const std::vector<std::array<int, 8>>& keys) {
        std::string sql;
        for (const auto& key : keys) {
            sql += "INSERT INTO LimCValue VALUES (";
            for (int part : key)
                sql += std::to_string(part) + ", ";
            sql += "1, 3, 1, '', 0, -1);";
        }
        Rows(Narrow(CString(m_database->Database().c_str())), sql);
    }
    // The model's lists: "list|ids|visible|checked".
    std::vector<std::string> ClavisModel(bool showAll) {
        return ModelLines("clavis " + ShellQuoted(Narrow(CString(m_database->Database().c_str()))) +
                          (showAll ? " 1" : " 0"));
    }
    // The lines the model prints for its arguments.
    std::vector<std::string> ModelLines(const std::string& arguments) {
        std::string output;
        EXPECT_EQ(RunCommand("python3 " + ShellQuoted(kModel) + " " + arguments + " 2>&1", output), 0) << output;
        std::vector<std::string> rows;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            rows.push_back(line);
        return rows;
    }
    // The pane's lists in the model's form.
    std::vector<std::string> ClavisLists() {
        static const char* const names[] = {"bench", "type", "mode", "locachan", "instrpar", "sensor"};
        std::vector<std::string> rows;
        for (int list = 0; list < CClavisPaneBase::kLists; ++list) {
            CViewList& view = m_clavis.ListAt(list);
            std::string ids;
            std::string checked;
            for (int row = 0; row < view.GetItemCount(); ++row) {
                std::string id = std::to_string(view.GetItemData(row));
                if (list == CClavisPaneBase::ListLocationChannel || list == CClavisPaneBase::ListInstrumentParameter)
                    id += ":" + std::to_string(view.GetItemData2(row));
                ids += (row ? "," : "") + id;
                if (view.GetCheckbox(row, 1) == 1)
                    checked += (checked.empty() ? "" : ",") + id;
            }
            rows.push_back(std::string(names[list]) + "|" + ids + "|" + (m_clavis.ListVisible(list) ? "1" : "0") + "|" +
                           checked);
        }
        return rows;
    }
    // The list is shown (the frame itself is not).
    bool Shown(int list) { return (m_clavis.ListAt(list).GetStyle() & WS_VISIBLE) != 0; }
    // Where a list stands in the pane.
    CRect Placed(int list) {
        CRect rect;
        m_clavis.ListAt(list).GetWindowRect(&rect);
        m_clavis.ScreenToClient(&rect);
        return rect;
    }
    // The user picks the id in a combo cell.
    void Choose(int row, int column, int id) {
        ASSERT_TRUE(m_pane.List().SetComboSelection(row, column, id));
        m_pane.List().OnItemStateChange(row, column, WM_XLISTCTRL_COMBO_SELECTION);
    }
    // The model's fixture ("COUNT INSTRUMENT BENCHES"), changed by the SQL, loaded by a main frame.
    void OpenInFrame(CKestrimApp& app, const std::string& name, const std::string& model, const std::string& sql,
                     CMainFrame*& frame) {
        const std::string database = (m_folder / name).string();
        ASSERT_EQ(ModelLines("make " + ShellQuoted(database) + " " + model), std::vector<std::string>{});
        if (!sql.empty())
            Rows(database, sql);
        frame = new CMainFrame(app);
        ASSERT_TRUE(frame->CreateFrame());
        ASSERT_TRUE(app.Document().OnOpenDocument(Wide(database)));
    }
    std::string Cell(int row, int column) { return Narrow(m_pane.List().GetItemText(row, column)); }
    std::string Status() {
        CString text;
        m_pane.StatusText().GetWindowText(text);
        return Narrow(text);
    }
    std::vector<std::string> Stored() {
        std::vector<std::string> rows;
        for (const auto& row : platform::db::testing::ClientRows(
                 *m_database,
                 L"SELECT \"LocationId\", \"BenchId\", \"EvalOn\", \"MinBoundIdx\", \"MaxBoundIdx\", "
                 L"\"LimitType\", \"FixLimitIdx\" FROM \"LimCValue\" ORDER BY \"LocationId\", \"BenchId\""))
            rows.push_back(platform::WideToUtf8(row));
        return rows;
    }
    std::vector<std::string> Model(const std::string& changes) {
        return ModelLines("expect " + std::to_string(m_count) + " " + std::to_string(m_instrument) + " " +
                          std::to_string(m_benches) + " " + changes);
    }
    QVLimCValue Value(int location, int bench = 2) {
        QIdx8 key;
        const int parts[8] = {3, bench, 1, m_instrument, 1, location, 77, 1};
        std::copy(parts, parts + 8, key.part);
        QVLimCValue value;
        EXPECT_TRUE(m_document->LimCValueTable().GetValues(key, value));
        return value;
    }

    CFrameWnd* m_frame = nullptr;
    CLimTablePane m_pane;
    CClavisPane m_clavis;
    std::unique_ptr<TestDatabase> m_database;
    std::unique_ptr<CKestrimDoc> m_document;
    int m_count = 0;
    int m_instrument = 12;
    int m_benches = 1;
};

TEST_F(LimTableTest, TheSelectionsEntriesBecomeRowsUpTo300) {
    struct Case {
        int count;
        const char* status;
        int rows;
        bool star;
    } cases[] = {
        {0, "The current clavis selection results in no entries.", 0, false},
        {1, "1 entry", 1, false},
        {2, "2 entries", 2, false},
        {3, "3 entries", 4, true},
        {300, "300 entries", 301, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        Open(c.count);
        ShowAll();
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(m_pane.List().GetItemCount(), c.rows);
        EXPECT_FALSE(m_pane.PlaceholderShown());
        EXPECT_EQ(m_pane.EntryCount(), static_cast<unsigned>(c.count));
        if (c.rows == 0)
            continue;
        EXPECT_EQ(m_pane.List().GetItemData64(0) == -1, c.star);
        const int first = c.star ? 1 : 0;
        // The first entry: bench 2, type 3, mode 1, location 1, learned, polygons 3 and 1.
        EXPECT_EQ(m_pane.List().GetComboCurSel(first, kKindColumn), 1);
        EXPECT_EQ(m_pane.List().GetComboCurSel(first, kLowerColumn), 3);
        EXPECT_EQ(m_pane.List().GetComboCurSel(first, kUpperColumn), 1);
        EXPECT_EQ(Cell(first, kKindColumn), "learned");
        EXPECT_EQ(Cell(first, kLowerColumn), "B");
        EXPECT_EQ(Cell(first, kUpperColumn), "P_12-1");
        if (c.star) {
            EXPECT_EQ(m_pane.List().GetComboCurSel(0, kKindColumn), -1);
            EXPECT_EQ(Cell(0, kKindColumn), "*");
            EXPECT_TRUE(m_pane.List().GetItemProperty(0, kLowerColumn, XLC_COMBO));
            EXPECT_EQ(Cell(0, 0), "");
        }
    }
}

// The limit columns read "Min Lim" and "Max/Fix Lim" in every language; the kind column beside
// them follows the language.
TEST_F(LimTableTest, TheLimitColumnsReadTheSameInEveryLanguage) {
    struct Case {
        unsigned short language;
        bool showAll;  // a new number of columns builds them again
        std::vector<std::string> titles;
    } const cases[] = {
        {0x0407, false, {"Art d. Grenze", "Min Lim", "Max/Fix Lim"}},
        {0x0409, true, {"Limit type", "Min Lim", "Max/Fix Lim"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ::SetThreadUILanguage(c.language);
        if (!m_document)
            Open(1);
        m_pane.SetShowAllColumns(c.showAll);
        ShowAll();
        std::vector<std::string> titles;
        for (int i = 0; i < m_pane.List().GetColumnCount(); ++i) {
            LVCOLUMN column{};
            wchar_t title[64] = {};
            column.mask = LVCF_TEXT;
            column.pszText = title;
            column.cchTextMax = 64;
            ASSERT_TRUE(m_pane.List().GetColumn(i, &column));
            titles.push_back(Narrow(CString(title)));
        }
        ASSERT_GE(titles.size(), 3u);
        EXPECT_EQ(std::vector<std::string>(titles.end() - 3, titles.end()), c.titles);
    }
    ::SetThreadUILanguage(1024);
}

TEST_F(LimTableTest, Above300EntriesAPlaceholderLinksToTheFullTable) {
    Open(301);
    ShowAll();
    EXPECT_EQ(Status(), "301 entries");
    EXPECT_TRUE(m_pane.PlaceholderShown());
    ASSERT_EQ(m_pane.List().GetColumnCount(), 1);
    ASSERT_EQ(m_pane.List().GetItemCount(), 2);
    EXPECT_EQ(Cell(0, 0), "The current clavis selection results in 301 entries.");
    EXPECT_EQ(Cell(1, 0), "Click here to display the full table content.");
    EXPECT_TRUE(m_pane.List().GetItemProperty(1, 0, XLC_HYPERLINK));
    EXPECT_FALSE(m_pane.List().GetItemProperty(0, 0, XLC_HYPERLINK));
    // A click elsewhere changes nothing; the link fills the table.
    m_pane.List().OnItemStateChange(0, 0, WM_XLISTCTRL_LINK_CLICKED);
    EXPECT_TRUE(m_pane.PlaceholderShown());
    m_pane.List().OnItemStateChange(1, 0, WM_XLISTCTRL_LINK_CLICKED);
    EXPECT_FALSE(m_pane.PlaceholderShown());
    EXPECT_EQ(m_pane.List().GetColumnCount(), 7);
    EXPECT_EQ(m_pane.List().GetItemCount(), 302);
    // Every new selection starts over.
    ShowAll();
    EXPECT_TRUE(m_pane.PlaceholderShown());
}

TEST_F(LimTableTest, ColumnsAreRebuiltOnlyWhenTheirNumberChanges) {
    // Two benches: the bench column comes first; the sensor column only with show-all.
    Open(6, 12, 2);
    ShowAll();
    EXPECT_EQ(m_pane.List().GetColumnCount(), 8);
    EXPECT_EQ(m_pane.Column(7), 0);
    EXPECT_EQ(m_pane.Column(5), -1);
    EXPECT_EQ(Cell(1, 0), "Bench A");
    EXPECT_EQ(Cell(3, 0), "Bench A");
    EXPECT_EQ(Cell(4, 0), "Bench F");
    EXPECT_EQ(Cell(4, 1), "Type 3");
    const unsigned builds = m_pane.ColumnBuilds();
    ShowAll();
    EXPECT_EQ(m_pane.ColumnBuilds(), builds);
    m_pane.SetShowAllColumns(true);
    EXPECT_EQ(m_pane.List().GetColumnCount(), 9);
    EXPECT_EQ(m_pane.ColumnBuilds(), builds + 1);
    EXPECT_EQ(m_pane.Column(5), 5);
    m_pane.SetShowAllColumns(true);
    EXPECT_EQ(m_pane.ColumnBuilds(), builds + 1);
    m_pane.SetShowAllColumns(false);
    EXPECT_EQ(m_pane.List().GetColumnCount(), 8);
    EXPECT_EQ(m_pane.ColumnBuilds(), builds + 2);
    // No entry: the old columns stay.
    Open(0);
    ShowAll();
    EXPECT_EQ(m_pane.List().GetColumnCount(), 8);
    EXPECT_EQ(m_pane.List().GetItemCount(), 0);
}

TEST_F(LimTableTest, OnePolygonOfTheInstrumentGivesTheStarRowNoPolygonCombos) {
    // Instrument 5 has one standard polygon: "*" and it.
    Open(3, 5);
    ShowAll();
    EXPECT_EQ(m_pane.PolygonChoices().size(), 2u);
    EXPECT_TRUE(m_pane.List().GetItemProperty(0, kKindColumn, XLC_COMBO));
    EXPECT_FALSE(m_pane.List().GetItemProperty(0, kLowerColumn, XLC_COMBO));
    EXPECT_FALSE(m_pane.List().GetItemProperty(0, kUpperColumn, XLC_COMBO));
    EXPECT_TRUE(m_pane.List().GetItemProperty(1, kLowerColumn, XLC_COMBO));
}

class LimTableBackendTest : public LimTableTest, public ::testing::WithParamInterface<Backend> {};

TEST_P(LimTableBackendTest, SingleChangesAreWrittenAtOnce) {
    Open(6, 12, 1, GetParam());
    ShowAll();
    // A fixed entry (location 3) shows the cross and its fixed-limit polygon.
    EXPECT_EQ(Cell(3, kLowerColumn), "\u00D7");
    EXPECT_EQ(Cell(3, kUpperColumn), "B");
    Choose(1, kKindColumn, 0);
    EXPECT_EQ(Stored(), Model("rowkind 1 2 0"));
    // "fixed" without a fixed-limit polygon (0) makes the entry learned; its combo shows it.
    Choose(2, kKindColumn, 0);
    Choose(2, kKindColumn, 2);
    EXPECT_EQ(m_pane.List().GetComboCurSel(2, kKindColumn), 1);
    EXPECT_EQ(Cell(2, kKindColumn), "learned");
    EXPECT_TRUE(m_reports.Containing(L"fixed").empty());
    // "*" in a data row's kind changes nothing; in its lower cell it clears the polygon.
    Choose(4, kKindColumn, -1);
    Choose(5, kLowerColumn, -1);
    Choose(6, kUpperColumn, 3);
    EXPECT_EQ(Stored(), Model("rowkind 1 2 0 rowkind 2 2 0 rowkind 2 2 2 rowlower 5 2 -1 rowupper 6 2 3"));
    EXPECT_TRUE(m_document->WorkingCopyOpen());
    EXPECT_TRUE(m_document->LimCValueTable().ChangeMarks().empty());
}

TEST_P(LimTableBackendTest, TheStarRowChangesEveryRowAndWritesOnce) {
    Open(7, 12, 1, GetParam());
    ShowAll();
    Choose(0, kKindColumn, 2);
    EXPECT_EQ(Stored(), Model("kind 2"));
    for (int row = 1; row <= 7; ++row)
        EXPECT_EQ(m_pane.List().GetComboCurSel(row, kKindColumn), CLimTablePane::KindOf(Value(row)));
    // Entries without a fixed-limit polygon became learned, shown in their combos only.
    EXPECT_TRUE(m_reports.Containing(L"fixed").empty());
    Choose(0, kLowerColumn, 1);
    EXPECT_EQ(Stored(), Model("kind 2 lower 1"));
    EXPECT_EQ(m_pane.List().GetComboCurSel(1, kLowerColumn), 1);
    // "*" on the "*" row changes no entry, but the table is still written: a change held in
    // memory reaches the database.
    QVLimCValue held = Value(7);
    held.EvalOn = 0;
    QIdx8 key;
    const int parts[8] = {3, 2, 1, 12, 1, 7, 77, 1};
    std::copy(parts, parts + 8, key.part);
    m_document->LimCValueTable().SetValues(key, held);
    Choose(0, kKindColumn, -1);
    EXPECT_EQ(Stored(), Model("kind 2 lower 1 rowkind 7 2 0"));
}

INSTANTIATE_TEST_SUITE_P(Servers, LimTableBackendTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         platform::db::testing::BackendName);

// A value picked in a data row begins editing even when it is the value shown; "*" in the kind
// cell does not.
TEST_F(LimTableTest, PickingTheShownValueBeginsEditingAndChangesNothing) {
    Open(6);
    ShowAll();
    const std::vector<std::string> before = Stored();
    ASSERT_FALSE(m_document->WorkingCopyOpen());
    Choose(1, kKindColumn, -1);
    EXPECT_FALSE(m_document->WorkingCopyOpen());
    Choose(1, kKindColumn, CLimTablePane::KindOf(Value(1)));
    EXPECT_TRUE(m_document->WorkingCopyOpen());
    EXPECT_TRUE(m_document->IsModified());
    EXPECT_EQ(Stored(), before);
}

TEST_F(LimTableTest, AFailedWriteIsReportedAndTheEntriesKeepTheirStoredValues) {
    Open(6);
    ShowAll();
    // The database refuses every change of location 2.
    Rows(Narrow(CString(m_database->Database().c_str())),
         "CREATE TRIGGER refuse BEFORE UPDATE ON LimCValue WHEN NEW.LocationId = 2 "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const std::vector<std::string> before = Stored();
    Choose(0, kKindColumn, 0);
    EXPECT_EQ(Stored(), before) << "one change is stored whole or not at all";
    EXPECT_EQ(m_reports.Containing(L"could not be written; 5 entries").size(), 1u);
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(CLimTablePane::KindOf(Value(row)), row == 4 ? 0 : row == 3 ? 2 : 1) << row;
        EXPECT_EQ(m_pane.List().GetComboCurSel(row, kKindColumn), CLimTablePane::KindOf(Value(row))) << row;
    }
    // A single change of the refused entry: its combo shows the stored polygon again.
    Choose(2, kLowerColumn, 1);
    EXPECT_EQ(Value(2).MinBoundIdx, 3);
    EXPECT_EQ(m_pane.List().GetComboCurSel(2, kLowerColumn), 3);
    EXPECT_EQ(Stored(), before);
    // Other entries are written as before.
    Choose(5, kLowerColumn, 1);
    EXPECT_EQ(Value(5).MinBoundIdx, 1);
    EXPECT_EQ(Stored()[4], "5|2|1|1|1|0|-1");
}

// ---- The clavis selection pane ----

TEST_F(LimTableTest, TheClavisListsHoldTheLimitKeysLevelByLevel) {
    Open(6, 12, 2);
    // Sensors 2 and 3 are not resampled; a second mode and instrument parameter; channel 2.
    AddEntries({{3, 2, 2, 12, 2, 1, 80, 2}, {3, 6, 1, 12, 1, 9, 77, 3}, {4, 2, 1, 12, 1, 1, 77, 1}});
    ASSERT_TRUE(m_document->LoadParamDb(0));
    m_clavis.Fill(m_document.get());
    EXPECT_EQ(ClavisLists(), ClavisModel(false));
    // A hidden list's one row still takes part in the selection.
    CQIdx8Set selection;
    m_clavis.CollectSelection(selection);
    EXPECT_EQ(selection.ElementSet(5), (std::set<int>{1}));
    EXPECT_TRUE(selection.BenchSet().empty());
    // Show-all lists every sensor; switching it off again only the resampled ones.
    m_clavis.SetShowAll(true);
    EXPECT_EQ(ClavisLists()[5], ClavisModel(true)[5]);
    m_clavis.SetShowAll(false);
    EXPECT_EQ(ClavisLists()[5], ClavisModel(false)[5]);
}

// A fill made while show-all lists every sensor can leave the sensor list the only one shown;
// switching show-all off then leaves it one row, hidden, and the instrument list takes its place.
TEST_F(LimTableTest, ShowAllOffHidingTheOnlyShownListShowsTheInstrumentList) {
    Open(0);
    // One key but for the sensor: 1 is resampled, 2 is not.
    AddEntries({{3, 2, 1, 12, 1, 1, 77, 1}, {3, 2, 1, 12, 1, 1, 77, 2}});
    ASSERT_TRUE(m_document->LoadParamDb(0));
    m_clavis.Fill(m_document.get());
    m_clavis.SetShowAll(true);
    m_clavis.Fill(m_document.get());
    for (int list = 0; list < CClavisPaneBase::kLists; ++list)
        ASSERT_EQ(m_clavis.ListVisible(list), list == CClavisPaneBase::ListSensor) << list;
    m_clavis.SetShowAll(false);
    EXPECT_EQ(m_clavis.ListAt(CClavisPaneBase::ListSensor).GetItemCount(), 1);
    while (m_clavis.AnimationDirection() != 0)
        m_clavis.OnTimer(CClavisPaneBase::kAnimationTimer);
    for (int list = 0; list < CClavisPaneBase::kLists; ++list) {
        EXPECT_EQ(m_clavis.ListVisible(list), list == CClavisPaneBase::ListInstrumentParameter) << list;
        EXPECT_EQ(Shown(list), list == CClavisPaneBase::ListInstrumentParameter) << list;
    }
    // The hidden sensor row is checked and still selects.
    CQIdx8Set selection;
    m_clavis.CollectSelection(selection);
    EXPECT_EQ(selection.ElementSet(5), (std::set<int>{1}));
}

TEST_F(LimTableTest, WhenEveryListHasOneRowOnlyTheInstrumentListIsShown) {
    for (int count : {1, 0}) {
        SCOPED_TRACE(count);
        Open(count);
        m_clavis.Fill(m_document.get());
        EXPECT_EQ(ClavisLists(), ClavisModel(false));
        for (int list = 0; list < CClavisPaneBase::kLists; ++list)
            EXPECT_EQ(Shown(list), list == CClavisPaneBase::ListInstrumentParameter) << list;
    }
}

TEST_F(LimTableTest, WithoutADocumentAFillOnlyEmptiesTheLists) {
    Open(6);
    m_clavis.Fill(m_document.get());
    ASSERT_GT(m_clavis.ListAt(CClavisPaneBase::ListLocationChannel).GetItemCount(), 0);
    m_clavis.Fill(nullptr);
    for (int list = 0; list < CClavisPaneBase::kLists; ++list)
        EXPECT_EQ(m_clavis.ListAt(list).GetItemCount(), 0);
    m_clavis.SetShowAll(true);
    EXPECT_TRUE(m_clavis.ShowAll());
    EXPECT_EQ(m_clavis.AnimationDirection(), 0);
}

// The layout rules: side by side when wider than high, else stacked.
TEST_F(LimTableTest, ListsAreLaidOutByTheIntegerRules) {
    Open(6, 12, 2);
    m_clavis.Fill(m_document.get());
    // Shown: bench and location/channel (two lists).
    struct Case {
        int width, height, percent;
        bool showAll;
    } cases[] = {{906, 200, 0, false}, {906, 200, 4, false}, {906, 200, 96, false}, {906, 200, 0, true},
                 {300, 600, 0, false}, {300, 600, 4, false}, {300, 600, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " " + std::to_string(c.percent));
        m_clavis.SetDocument(nullptr);
        m_clavis.SetShowAll(c.showAll);
        m_clavis.SetWindowPos(nullptr, 0, 0, c.width, c.height, SWP_NOZORDER | SWP_NOACTIVATE);
        m_clavis.LayoutLists(c.percent);
        CRect client;
        m_clavis.GetClientRect(&client);
        const int areaWidth = client.Width() - 3;
        const int areaHeight = client.Height() - 3;
        const bool all = c.showAll && c.percent == 0;
        const int shown = all ? 6 : 2;
        if (client.Width() > client.Height()) {
            const int base = areaWidth / 6 - 3;
            const int shrink = base * c.percent / 100;
            const int width = shown == 6 ? base : shrink > 0 ? (areaWidth - 4 * shrink) / 2 : areaWidth / 2 - 3;
            int left = 3;
            for (int list = 0; list < 6; ++list) {
                const bool on = all || list == 0 || list == 3;
                if (!on && shrink == 0) {
                    EXPECT_FALSE(Shown(list)) << list;
                    continue;
                }
                const int w = on ? width : shrink;
                EXPECT_EQ(Placed(list), CRect(left, 3, left + w, 3 + areaHeight - 5)) << list;
                EXPECT_TRUE(Shown(list)) << list;
                left += w + 3;
            }
        } else {
            const int height = (areaHeight - 18) / shown;
            int top = 3;
            for (int list = 0; list < 6; ++list) {
                const bool on = all || list == 0 || list == 3;
                EXPECT_EQ(Shown(list), on) << list;
                if (!on)
                    continue;
                EXPECT_EQ(Placed(list), CRect(3, top, 3 + areaWidth - 2, top + height)) << list;
                top += height + 3;
            }
        }
    }
}

TEST_F(LimTableTest, ShowAllAnimatesInStepsOfFourPercentUntilAResize) {
    // Sizes reach a window that is shown.
    m_frame->ShowWindow(SW_SHOW);
    platform::testing::DispatchQueued();
    Open(6, 12, 2);
    m_clavis.Fill(m_document.get());
    m_clavis.SetWindowPos(nullptr, 0, 0, 906, 200, SWP_NOZORDER | SWP_NOACTIVATE);
    m_clavis.SetShowAll(true);
    EXPECT_EQ(m_clavis.AnimationDirection(), 1);
    EXPECT_EQ(m_clavis.AnimationPercent(), 4);
    // The hidden type list is 4 % of the base width wide.
    CRect client;
    m_clavis.GetClientRect(&client);
    const int base = (client.Width() - 3) / 6 - 3;
    const int width4 = Placed(1).Width();
    EXPECT_EQ(width4, base * 4 / 100);
    // The timer, stepped by hand: 8, 12, ... 96, then the final layout.
    std::vector<int> percents;
    while (m_clavis.AnimationDirection() != 0 && percents.size() < 50) {
        m_clavis.OnTimer(CClavisPaneBase::kAnimationTimer);
        percents.push_back(m_clavis.AnimationPercent());
    }
    ASSERT_EQ(percents.size(), 24u);
    EXPECT_EQ(percents.front(), 8);
    EXPECT_EQ(percents[22], 96);
    EXPECT_GT(Placed(1).Width(), width4);
    // All six lists at the base width.
    EXPECT_EQ(Placed(1).Width(), Placed(0).Width());
    // Switching off starts at 96 %; a resize ends the animation at once in the final layout.
    m_clavis.SetShowAll(false);
    EXPECT_EQ(m_clavis.AnimationDirection(), -1);
    EXPECT_EQ(m_clavis.AnimationPercent(), 96);
    m_clavis.SetWindowPos(nullptr, 0, 0, 800, 200, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
    platform::testing::DispatchQueued();
    EXPECT_EQ(m_clavis.AnimationDirection(), 0);
    EXPECT_FALSE(Shown(1));
    // The window's own timer runs an animation to its end.
    m_clavis.SetShowAll(true);
    EXPECT_TRUE(platform::testing::PumpUntil([&] { return m_clavis.AnimationDirection() == 0; }));
    EXPECT_TRUE(Shown(1));
}

TEST_F(LimTableTest, MarkedKeysGetTheIconAndWithAutoSyncTheCheckBox) {
    Open(6, 12, 2);
    m_clavis.Fill(m_document.get());
    CViewList& locations = m_clavis.ListAt(CClavisPaneBase::ListLocationChannel);
    CViewList& benches = m_clavis.ListAt(CClavisPaneBase::ListBench);
    CQIdx8Set marked;
    marked.insertLocaChan(2, 1, false);
    marked.BenchSet().insert(-1);
    for (bool autoSync : {false, true}) {
        SCOPED_TRACE(autoSync);
        for (int row = 0; row < locations.GetItemCount(); ++row)
            locations.SetCheckbox(row, 1, row == 0 ? 1 : 0);
        m_clavis.SetAutoSync(autoSync);
        m_clavis.MarkKeys(marked);
        for (int row = 0; row < locations.GetItemCount(); ++row) {
            const bool two = locations.GetItemData(row) == 2;
            EXPECT_EQ(locations.GetItemImage(row, 0), two ? CClavisPaneBase::kMarkImage : 0) << row;
            EXPECT_EQ(locations.GetCheckbox(row, 1), autoSync ? (two ? 1 : 0) : (row == 0 ? 1 : 0)) << row;
        }
        // The wildcard of a level marks every row of it.
        for (int row = 0; row < benches.GetItemCount(); ++row)
            EXPECT_EQ(benches.GetItemImage(row, 0), CClavisPaneBase::kMarkImage);
    }
}

TEST_F(LimTableTest, CheckedPairsSelectOnlyThemselves) {
    Open(0);
    // Locations 1 and 2 with channels 1 and 2, every combination.
    AddEntries({{3, 2, 1, 12, 1, 1, 77, 1},
                {3, 2, 1, 12, 2, 2, 77, 1},
                {3, 2, 1, 12, 2, 1, 77, 1},
                {3, 2, 1, 12, 1, 2, 77, 1}});
    ASSERT_TRUE(m_document->LoadParamDb(0));
    m_clavis.Fill(m_document.get());
    CViewList& pairs = m_clavis.ListAt(CClavisPaneBase::ListLocationChannel);
    ASSERT_EQ(pairs.GetItemCount(), 4);
    for (int row = 0; row < 4; ++row)
        pairs.SetCheckbox(row, 1, pairs.GetItemData(row) == pairs.GetItemData2(row) ? 1 : 0);
    CQIdx8Set selection;
    m_clavis.CollectSelection(selection);
    EXPECT_EQ(selection.ElementSet(3), (std::set<int>{1, 2}));
    EXPECT_EQ(selection.ElementSet(2), (std::set<int>{1, 2}));
    selection.completeness_check(m_document->AllLimitKeys());
    m_pane.ShowSelection(m_document.get(), selection);
    EXPECT_EQ(m_pane.EntryCount(), 2u);
    EXPECT_EQ(Status(), "2 entries");
}

// ---- The frame ----

TEST_F(LimTableTest, TheFrameShowsTheCheckedKeysOfALoadedDatabase) {
    CKestrimApp app;
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenInFrame(app, "Frame.mdb", "6 12 2", "", frame));
    // The load fills the clavis pane, whose rows start unchecked but for single ones.
    CClavisPane& clavis = frame->ClavisPane();
    CViewList& benches = clavis.ListAt(CClavisPaneBase::ListBench);
    ASSERT_EQ(benches.GetItemCount(), 2);
    EXPECT_EQ(frame->LimitTable().EntryCount(), 0u);
    for (int list = 0; list < CClavisPaneBase::kLists; ++list)
        for (int row = 0; row < clavis.ListAt(list).GetItemCount(); ++row)
            clavis.ListAt(list).SetCheckbox(row, 1, 1);
    frame->OnPaneCall(L"RefreshLimitTable", 0);
    EXPECT_EQ(frame->LimitTable().EntryCount(), 6u);
    // Bench 6 unchecked: its three entries go.
    benches.SetCheckbox(1, 1, 0);
    frame->OnCmdMsg(CLimTablePane::CmdRefresh, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(frame->LimitTable().EntryCount(), 3u);
    EXPECT_EQ(frame->LimitTable().List().GetItemCount(), 4);
    frame->DestroyWindow();
}

// Two types, every other level of one element and the one sensor not resampled: the user sees
// only the type list, and checking its rows selects their entries.
TEST_F(LimTableTest, TheCheckedTypesSelectTheirEntriesThroughTheHiddenLists) {
    CKestrimApp app;
    CMainFrame* frame = nullptr;
    ASSERT_NO_FATAL_FAILURE(OpenInFrame(app, "Types.mdb", "1 12 1",
                                        "INSERT INTO LimCValue VALUES (4, 2, 1, 12, 1, 1, 77, 1, 1, 3, 1, '', 0, -1);"
                                        "UPDATE AppSignalProperty SET SensorType = 0;",
                                        frame));
    CClavisPane& clavis = frame->ClavisPane();
    CViewList& types = clavis.ListAt(CClavisPaneBase::ListType);
    ASSERT_EQ(types.GetItemCount(), 2);
    for (int list = 0; list < CClavisPaneBase::kLists; ++list)
        EXPECT_EQ(clavis.ListVisible(list), list == CClavisPaneBase::ListType) << list;
    EXPECT_EQ(clavis.ListAt(CClavisPaneBase::ListSensor).GetItemCount(), 0);
    // (checked type rows, entries shown)
    const std::vector<std::pair<std::vector<int>, unsigned>> cases = {{{0, 1}, 2u}, {{1}, 1u}, {{}, 0u}};
    for (const auto& [checked, entries] : cases) {
        for (int row = 0; row < 2; ++row)
            types.SetCheckbox(row, 1, std::count(checked.begin(), checked.end(), row) ? 1 : 0);
        frame->OnCmdMsg(CLimTablePane::CmdRefresh, CN_COMMAND, nullptr, nullptr);
        EXPECT_EQ(frame->LimitTable().EntryCount(), entries) << checked.size();
    }
    frame->DestroyWindow();
}

struct CancelProbe {
    bool asked = false;
    bool seen = false;
};

TEST_F(LimTableTest, AStarChangeOfTenThousandEntriesRunsOnThroughACancelRequest) {
    Open(10000);
    ShowAll();
    ASSERT_TRUE(m_pane.PlaceholderShown());
    m_pane.List().OnItemStateChange(1, 0, WM_XLISTCTRL_LINK_CLICKED);
    ASSERT_EQ(m_pane.List().GetItemCount(), 10001);
    CancelProbe probe;
    // The progress window's own thread takes the Cancel click while the change runs.
    m_pane.SetProgressObserver(
        [](CFortschrittAnzeiger2& progress, void* context) {
            auto* probe = static_cast<CancelProbe*>(context);
            const HWND button = ::GetDlgItem(progress.DialogWindow(), 1059);
            CRect r;
            ::GetClientRect(button, &r);
            platform::ui::SendClick(button, r.Width() / 2, r.Height() / 2);
            probe->asked = true;
            probe->seen = platform::testing::Eventually([&] { return progress.AbbruchGewuenscht(); });
        },
        &probe);
    Choose(0, kKindColumn, 0);
    EXPECT_TRUE(probe.asked);
    EXPECT_TRUE(probe.seen);
    EXPECT_EQ(One(Narrow(CString(m_database->Database().c_str())), "SELECT COUNT(*) FROM LimCValue WHERE EvalOn = 0"),
              "10000");
    EXPECT_TRUE(m_document->LimCValueTable().ChangeMarks().empty());
}

TEST_F(LimTableTest, Pictures) {
    Open(6, 12, 2);
    m_clavis.Fill(m_document.get());
    EXPECT_TRUE(platform::ui::RenderToPng(m_clavis, kestrimtest::Picture(L"clavis-selection.png").c_str()));
    m_pane.SetShowAllColumns(true);
    ShowAll();
    EXPECT_TRUE(platform::ui::RenderToPng(m_pane, kestrimtest::Picture(L"limit-table.png").c_str()));
    Open(301);
    ShowAll();
    EXPECT_TRUE(platform::ui::RenderToPng(m_pane, kestrimtest::Picture(L"limit-table-placeholder.png").c_str()));
}

}  // namespace
}  // namespace kestrimtest
