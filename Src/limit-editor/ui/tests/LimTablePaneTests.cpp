// The limit table pane over fixture databases of the curve-limit model (limit_table_model.py):
// the states of a selection of 0 to 301 entries, the columns, single and "*" changes read back
// with the server's own client against the model, a failed write, a change of 10 000 entries
// while the progress window is asked to cancel, and pictures.

#include "KestrimTestSupport.h"

#include "limit-editor/ui/LimTablePane.h"

#include "result-views/FortschrittAnzeiger.h"

#include "platform/db/testing/ClientQuery.h"
#include "platform/testing/Processes.h"
#include "platform/testing/Waiting.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/UiTesting.h"

#include <memory>

namespace kestrimtest {
namespace {

using platform::db::Backend;
using platform::db::testing::TestDatabase;
using platform::testing::RunCommand;
using platform::testing::ShellQuoted;

const std::string kModel = std::string(KESTRIM_TESTDATA) + "/limit_table_model.py";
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
    // The user picks the id in a combo cell.
    void Choose(int row, int column, int id) {
        ASSERT_TRUE(m_pane.List().SetComboSelection(row, column, id));
        m_pane.List().OnItemStateChange(row, column, WM_XLISTCTRL_COMBO_SELECTION);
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
        std::string output;
        EXPECT_EQ(RunCommand("python3 " + ShellQuoted(kModel) + " expect " + std::to_string(m_count) + " " +
                                 std::to_string(m_instrument) + " " + std::to_string(m_benches) + " " + changes +
                                 " 2>&1",
                             output),
                  0)
            << output;
        std::vector<std::string> rows;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            rows.push_back(line);
        return rows;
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
    // "fixed" without a fixed-limit polygon (0) makes the entry learned, and says so.
    Choose(2, kKindColumn, 0);
    Choose(2, kKindColumn, 2);
    EXPECT_EQ(m_pane.List().GetComboCurSel(2, kKindColumn), 1);
    EXPECT_EQ(Cell(2, kKindColumn), "learned");
    EXPECT_EQ(m_reports.Containing(L"no fixed-limit polygon").size(), 1u);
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
    // Entries without a fixed-limit polygon are told in one line.
    EXPECT_EQ(m_reports.Containing(L"5 entries have no fixed-limit polygon").size(), 1u);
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
    m_pane.SetShowAllColumns(true);
    ShowAll();
    EXPECT_TRUE(platform::ui::RenderToPng(m_pane, PICTURE_DIR L"/limit-table.png"));
    Open(301);
    ShowAll();
    EXPECT_TRUE(platform::ui::RenderToPng(m_pane, PICTURE_DIR L"/limit-table-placeholder.png"));
}

}  // namespace
}  // namespace kestrimtest
