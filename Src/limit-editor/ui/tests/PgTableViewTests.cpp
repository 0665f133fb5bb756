// The polygon table view offscreen on a document without database: filling from the update
// hints, the cell edits of the points and the add row, the entries of a calculation-parameter
// entry; and the paste dialog. Pictures of both.

#include "KestrimTestSupport.h"

#include "limit-editor/ui/PastePolygonDlg.h"
#include "limit-editor/ui/PgTableView.h"

#include "platform/core/MessageBox.h"
#include "platform/core/Wnd.h"
#include "platform/ui/ListBox.h"
#include "platform/testing/Processes.h"
#include "platform/testing/BuildPaths.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace {

using kestrimtest::Narrow;
using kestrimtest::PointsText;

CVisDataPolygon Points(std::initializer_list<std::pair<float, float>> points) {
    CVisDataPolygon polygon;
    polygon.StartPolygon(4);
    for (const auto& [x, y] : points)
        polygon.AddPoint(x, y);
    polygon.PolygonCompleted(1);
    return polygon;
}

class TableViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        m_previousBox = platform::SetMessageBoxHook([this](const CString& text, const CString&, UINT) {
            m_boxes.push_back(text);
            return IDOK;
        });
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 420, 360, nullptr, nullptr));
        m_view = static_cast<CPgTableView*>(RUNTIME_CLASS(CPgTableView)->CreateObject());
        ASSERT_TRUE(
            m_view->Create(nullptr, L"view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 340), &m_host, 1000, nullptr));
        m_view->SendMessage(WM_SIZE, 0, MAKELPARAM(400, 340));
        m_view->SetDocument(&m_document);
        m_document.SetUpdateHandler([this](int hint) {
            m_hints.push_back(hint);
            m_view->OnDocumentUpdate(hint);
        });
    }
    void TearDown() override {
        m_document.SetUpdateHandler(nullptr);
        m_view->DestroyWindow();
        m_host.DestroyWindow();
        platform::SetMessageBoxHook(std::move(m_previousBox));
    }
    // The current polygon of the document (through the wizard's apply, which sends hint 3).
    void Current(const CVisDataPolygon& points) {
        m_document.ApplyWizardPolygon(points);
        m_hints.clear();
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        CXListCtrl& list = m_view->GetListCtrl();
        for (int r = 0; r < list.GetItemCount(); ++r)
            rows.push_back(Narrow(list.GetItemText(r, 0)) + "|" + Narrow(list.GetItemText(r, 1)));
        return rows;
    }
    void Edit(int row, int column, const wchar_t* text) {
        m_view->GetListCtrl().SetItemText(row, column, text);
        EXPECT_EQ(m_view->SendMessage(WM_XLISTCTRL_EDIT_END, static_cast<WPARAM>(row), column), 1);
    }

    CKestrimDoc m_document;
    CWnd m_host;
    CPgTableView* m_view = nullptr;
    std::vector<int> m_hints;
    std::vector<CString> m_boxes;

private:
    platform::MessageBoxHook m_previousBox;
};

TEST_F(TableViewTest, ShowsThePointsAndTheAddRow) {
    EXPECT_EQ(m_view->Mode(), CPgTableView::ModeNone);
    EXPECT_EQ(m_view->Headline(), L"Polygon points");
    CVisDataPolygon polygon = Points({{10, 1}, {20, 2.5f}, {30, 3}});
    polygon.SetName(L"Grenze A");
    m_document.ApplyWizardPolygon(polygon);  // the name stays the document's: none
    EXPECT_EQ(m_view->Mode(), CPgTableView::ModePoints);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"10|1", "20|2.5", "30|3", "(add|point)"}));
    CXListCtrl& list = m_view->GetListCtrl();
    EXPECT_EQ(list.GetItemText(3, 0), L"(add");
    EXPECT_TRUE(platform::ui::RenderToPng(*m_view, kestrimtest::Picture(L"kestrim-table-view.png").c_str()));
    // Hint 1 keeps the rows, hint 0 clears them; the headline is the polygon points' again.
    m_view->OnDocumentUpdate(1);
    EXPECT_EQ(Rows().size(), 4u);
    EXPECT_EQ(m_view->Headline(), L"Polygon points");
    m_view->OnDocumentUpdate(0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(m_view->Mode(), CPgTableView::ModePoints);
    // An empty polygon shows only the add row.
    Current(CVisDataPolygon());
    EXPECT_EQ(Rows(), std::vector<std::string>{"(add|point)"});
}

// The cell edits (delete, change, re-sort, the added row, refused texts), each from the same three
// points.
TEST_F(TableViewTest, CellEditsChangeThePoints) {
    struct Case {
        int row, column;
        const wchar_t* text;
        const char* points;
        bool changed;
    };
    const Case cases[] = {
        {1, 0, L"", "10:1 30:3", true},                // empty x deletes
        {1, 1, L"", "10:0 20:0 30:3", false},          // (checked below)
        {1, 1, L"7.5", "10:1 20:7.5 30:3", true},      // y
        {1, 0, L"5", "5:2.5 10:1 30:3", true},         // x smaller: re-sorted
        {3, 0, L"25", "10:1 20:2.5 25:3 30:3", true},  // add row takes the last y
        {3, 0, L"", "10:1 20:2.5 30:3", false},        // add row cleared: its texts back
        {1, 1, L"abc", "10:1 20:2.5 30:3", false},     // letters restore
        {1, 1, L"0,6", "10:1 20:2.5 30:3", false},     // not one whole number here
        {1, 1, L"12abc", "10:1 20:2.5 30:3", false},
        {1, 0, L" ", "10:1 20:2.5 30:3", false},  // blanks are no empty cell
        {1, 1, L"  ", "10:1 20:2.5 30:3", false},
        {1, 1, L"nan", "10:1 20:2.5 30:3", false},
        {1, 0, L"inf", "10:1 20:2.5 30:3", false},
        {1, 1, L"1e40", "10:1 20:2.5 30:3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.text) + " at " + std::to_string(c.row) + "," + std::to_string(c.column));
        Current(Points({{10, 1}, {20, 2.5f}, {30, 3}}));
        Edit(c.row, c.column, c.text);
        // Only a text that is no number is refused; an empty one deletes or clears.
        EXPECT_EQ(m_view->LastEditRefused(), !c.changed && *c.text != L'\0');
        if (std::string(c.points) == "10:0 20:0 30:3") {
            // Clearing y makes it 0.
            EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "10:1 20:0 30:3");
            EXPECT_EQ(m_hints, std::vector<int>{3});
            continue;
        }
        EXPECT_EQ(PointsText(m_document.CurrentPolygon()), c.points);
        EXPECT_EQ(m_hints, c.changed ? std::vector<int>{3} : std::vector<int>{});
        // The list shows the document's points and the add row again.
        const std::vector<std::string> rows = Rows();
        ASSERT_EQ(rows.size(), m_document.CurrentPolygon().NPoints() + 1);
        EXPECT_EQ(rows.back(), "(add|point)");
        EXPECT_EQ(PointsText(m_view->Polygon()), c.points);
    }
    // On an empty polygon the added point's y is 0.
    Current(CVisDataPolygon());
    Edit(0, 0, L"12");
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "12:0");
    EXPECT_TRUE(m_document.PolygonModified());
}

// Hint 8: the entry's calculation parameters and values, not editable.
TEST_F(TableViewTest, ListsACalculationParameterEntry) {
    CIpParamEntry entry;
    entry.IpParamId = 77;
    CCalcParamValue first;
    first.Id = 10;
    first.SetText(L"4711");
    CCalcParamValue second;
    second.Id = 3;
    second.SetFloat(2.5f);
    entry.Values = {&first, &second};
    Current(Points({{1, 1}}));
    m_document.ShowCalcParamProperties(&entry);
    EXPECT_EQ(m_view->Mode(), CPgTableView::ModeEntries);
    CXListCtrl& list = m_view->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 2);
    EXPECT_EQ(list.GetItemText(0, 0), m_document.CalcParamNames().GetName(10));
    EXPECT_EQ(list.GetItemText(1, 1), L"2.5");
    EXPECT_EQ(m_view->Headline().Left(4), L"for ");
    EXPECT_TRUE(platform::ui::RenderToPng(*m_view, kestrimtest::Picture(L"kestrim-table-view-entry.png").c_str()));
    // Edits are not handled in this mode.
    list.SetItemText(0, 1, L"9");
    m_view->SendMessage(WM_XLISTCTRL_EDIT_END, 0, 1);
    EXPECT_EQ(PointsText(m_document.CurrentPolygon()), "1:1");
    // Back to the points.
    m_view->OnDocumentUpdate(2);
    EXPECT_EQ(m_view->Mode(), CPgTableView::ModePoints);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"1|1", "(add|point)"}));
}

// On a parameter database: two cell edits, the store command and the commit leave the rows in
// the database that the edits make.
class TableViewDatabaseTest : public kestrimtest::KestrimTest {
protected:
    void SetUp() override {
        KestrimTest::SetUp();
        platform::ui::StartForTests();
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 420, 360, nullptr, nullptr));
        m_view = static_cast<CPgTableView*>(RUNTIME_CLASS(CPgTableView)->CreateObject());
        ASSERT_TRUE(
            m_view->Create(nullptr, L"view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 340), &m_host, 1000, nullptr));
    }
    void TearDown() override {
        m_view->DestroyWindow();
        m_host.DestroyWindow();
        KestrimTest::TearDown();
    }
    CWnd m_host;
    CPgTableView* m_view = nullptr;
};

TEST_F(TableViewDatabaseTest, EditedPointsAreStoredAndCommitted) {
    const std::string db = WriteFixture("current");
    Rows(db, "DROP TABLE IpPolygon;");
    std::string output;
    ASSERT_EQ(platform::testing::RunCommand("python3 " +
                                                platform::testing::ShellQuoted(platform::testing::TreePath(
                                                    KESTRIM_TESTDATA "/polygon_store_model.py")) +
                                                " make " + platform::testing::ShellQuoted(db) + " store 2>&1",
                                            output),
              0)
        << output;
    CKestrimDoc document;
    m_view->SetDocument(&document);
    document.SetUpdateHandler([this](int hint) { m_view->OnDocumentUpdate(hint); });
    ASSERT_TRUE(document.OnOpenDocument(kestrimtest::Wide(db)));
    document.SelectPolygon(CKestrimDoc::KindGeneralPolygons, 3);
    CXListCtrl& list = m_view->GetListCtrl();
    ASSERT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetItemText(1, 1), L"2.5");
    list.SetItemText(1, 1, L"7");
    m_view->SendMessage(WM_XLISTCTRL_EDIT_END, 1, 1);
    list.SetItemText(3, 0, L"40");  // the add row
    m_view->SendMessage(WM_XLISTCTRL_EDIT_END, 3, 0);
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.GetItemText(3, 1), L"3");
    EXPECT_TRUE(document.PolygonModified());
    EXPECT_TRUE(document.OnPolygonCommand(CKestrimDoc::CmdStorePolygon));
    EXPECT_FALSE(document.PolygonModified());
    m_answers = {CKestrimDoc::CommitAnswer{true, 0, L"(tester): two points"}};
    ASSERT_TRUE(document.CommitChanges(false));
    document.SetUpdateHandler(nullptr);
    document.OnCloseDocument();
    EXPECT_EQ(Rows(db, "SELECT x, y FROM IpPolygonValue WHERE Id = 3 ORDER BY Nr"),
              (std::vector<std::string>{"10.0|1.0", "20.0|7.0", "30.0|3.0", "40.0|3.0"}));
}

class PasteDialogTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::StartForTests(); }
    // The leftmost dark pixel of the list's first line, in the dialog's client coordinates.
    static int FirstLineStart(CPastePolygonFrageDlg& dialog, CListBox& list) {
        list.Invalidate();
        platform::ui::PumpPending();
        platform::testing::TempFolder temp;
        const auto file = temp / "paste-list.png";
        platform::ui::RenderToPng(dialog, file.wstring().c_str());
        QImage picture(QString::fromStdString(file.string()));
        CRect row;
        list.GetItemRect(0, &row);
        list.ClientToScreen(&row);
        dialog.ScreenToClient(&row);
        for (int x = row.left + 1; x < row.right - 1; ++x)
            for (int y = row.top + 1; y < row.bottom - 1; ++y)
                if (picture.pixelColor(x, y).lightness() < 100)
                    return x;
        return -1;
    }
};

TEST_F(PasteDialogTest, ListsThePointsAndTakesTheShift) {
    const CVisDataPolygon points = Points({{10, 1}, {20, 2.5f}, {30, -3}});
    CPastePolygonFrageDlg dialog;
    dialog.m_polygonName = L"Grenze A";
    dialog.m_polygon = &points;
    ASSERT_TRUE(dialog.CreateModeless());
    dialog.ShowWindow(SW_SHOW);
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(CPastePolygonFrageDlg::IdPoints));
    ASSERT_EQ(list->GetCount(), 3);
    CString line;
    list->GetText(2, line);
    EXPECT_EQ(line, L"\t30\t-3");
    CString question;
    dialog.GetDlgItemText(CPastePolygonFrageDlg::IdQuestion, question);
    EXPECT_EQ(question, L"Use these points for polygon Grenze A?");
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    CString shift;
    dialog.GetDlgItemText(CPastePolygonFrageDlg::IdShift, shift);
    EXPECT_EQ(shift, L"0");
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, kestrimtest::Picture(L"kestrim-paste-dialog.png").c_str()));
    // The list's tab stops are 40 dialog units apart: setting them so again moves nothing, while
    // the list's own stops (every 32 units) would start the first number 8 units further left.
    const int shown = FirstLineStart(dialog, *list);
    ASSERT_GT(shown, 0);
    list->SetTabStops(32);
    const double perUnit = platform::ui::DialogBaseUnits(L"MS Shell Dlg", 8).cx / 4.0;
    EXPECT_NEAR(shown - FirstLineStart(dialog, *list), 8 * perUnit, 2.0);
    list->SetTabStops(40);
    EXPECT_NEAR(FirstLineStart(dialog, *list), shown, 1.0);
    dialog.SetDlgItemText(CPastePolygonFrageDlg::IdShift, L"2.5");
    EXPECT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_shift, 2.5f);
    dialog.DestroyWindow();
}

TEST_F(PasteDialogTest, WithoutPointsItCannotBeConfirmed) {
    const CVisDataPolygon none;
    CPastePolygonFrageDlg dialog;
    dialog.m_polygonName = L"P";
    dialog.m_polygon = &none;
    ASSERT_TRUE(dialog.CreateModeless());
    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(CPastePolygonFrageDlg::IdPoints));
    ASSERT_EQ(list->GetCount(), 1);
    CString line;
    list->GetText(0, line);
    EXPECT_EQ(line, L"(no entries)");
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    EXPECT_TRUE(platform::ui::RenderToPng(dialog, kestrimtest::Picture(L"kestrim-paste-dialog-empty.png").c_str()));
    dialog.DestroyWindow();
}

}  // namespace
