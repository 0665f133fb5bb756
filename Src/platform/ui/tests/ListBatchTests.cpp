// The list view's rows while redraw is off (they reach the view in one change when it comes on)
// and its callback texts (asked of the parent with LVN_GETDISPINFO), on Qt's offscreen platform.

#include "platform/ui/ListCtrl.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QObject>

#include <string>
#include <utility>
#include <vector>

namespace {

// A parent that records the list's notifications and answers its text requests.
class BatchHost : public CWnd {
public:
    std::vector<std::pair<UINT, int>> notified;  // code and item, in order
    std::vector<std::pair<int, int>> asked;      // item and sub-item of LVN_GETDISPINFO
    std::vector<LPARAM> askedData;
    std::wstring answer;

    // Only insertions and text requests are recorded, so the size of `notified` is exactly the
    // number of inserted rows. Other notifications get a zero result and pass without a trace.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) override {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        *pResult = 0;
        if (header->code == LVN_INSERTITEM)
            notified.emplace_back(header->code, reinterpret_cast<NMLISTVIEW*>(lParam)->iItem);
        if (header->code == LVN_GETDISPINFO) {
            auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            asked.emplace_back(info->item.iItem, info->item.iSubItem);
            askedData.push_back(info->item.lParam);
            // Item and sub-item are folded into one number so that a test can tell which cell was
            // asked for: item 1, sub-item 0 gives "value 10", item 0, sub-item 2 gives "value 2".
            answer = L"value " + std::to_wstring(info->item.iItem * 10 + info->item.iSubItem);
            // The text is copied into the buffer that came with the request, bounded by its size;
            // `answer` itself is overwritten by the next request.
            wcsncpy(info->item.pszText, answer.c_str(), static_cast<size_t>(info->item.cchTextMax));
        }
        return TRUE;
    }
};

// The list is a child of the host, so the host is created first and the list destroyed first. Both
// suites below are aliases of this one fixture.
struct ListFixture : ::testing::Test {
    BatchHost host;
    CListCtrl list;
    QAbstractItemView* view = nullptr;
    // The view's model insertions, as first and last row.
    std::vector<std::pair<int, int>> insertions;

    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 390, 290), &host, 1));
        list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
        list.InsertColumn(1, L"Value", LVCFMT_LEFT, 100);
        list.InsertColumn(2, L"More", LVCFMT_LEFT, 100);
        QWidget* widget = platform::ui::WidgetOf(list.m_hWnd);
        ASSERT_NE(widget, nullptr);
        view = qobject_cast<QAbstractItemView*>(widget);
        // The widget behind the list is either the item view itself or holds one as a descendant;
        // both are accepted.
        if (!view)
            view = widget->findChild<QAbstractItemView*>();
        ASSERT_NE(view, nullptr);
        // The view is the context object of the connection, so the connection ends when the view
        // is destroyed and the captured fixture is not used after that.
        QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, view,
                         [this](const QModelIndex&, int first, int last) { insertions.emplace_back(first, last); });
    }
    void TearDown() override {
        list.DestroyWindow();
        host.DestroyWindow();
    }

    // Reads the view's model directly. Comparing this with GetItemText tells what the view knows
    // from what the control knows.
    QString Shown(int row, int column) const {
        return view->model()->data(view->model()->index(row, column), Qt::DisplayRole).toString();
    }
};

using ListBatch = ListFixture;
using ListCallbackText = ListFixture;

TEST_F(ListBatch, RowsAppendedWithRedrawOffReachTheViewInOneInsertion) {
    // Inserted while redraw is still on, so this row reaches the model at once and gives the first
    // entry, {0, 0}.
    list.InsertItem(0, L"first");
    list.SetRedraw(FALSE);
    for (int i = 1; i <= 40; ++i) {
        const std::wstring name = L"row " + std::to_wstring(i);
        // GetItemCount has to count held rows as well: if it did not, each row would be inserted
        // at index 1 instead of at the end.
        EXPECT_EQ(list.InsertItem(list.GetItemCount(), name.c_str()), i);
        list.SetItemText(i, 1, (L"v" + std::to_wstring(i)).c_str());
    }
    // The control has every row; the view has not heard of them yet.
    EXPECT_EQ(list.GetItemCount(), 41);
    EXPECT_EQ(list.GetItemText(40, 0), L"row 40");
    EXPECT_EQ(list.GetItemText(17, 1), L"v17");
    EXPECT_EQ(view->model()->rowCount(), 1);
    // Holding rows back from the view must not hold back the parent's notifications: 1 + 40
    // arrive, in item order, before redraw comes on.
    ASSERT_EQ(host.notified.size(), 41u);
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(host.notified[static_cast<size_t>(i)], std::make_pair(LVN_INSERTITEM, i));

    list.SetRedraw(TRUE);
    // The forty held rows arrive as the single range 1 to 40; inserted one by one they would leave
    // 41 entries here. Their sub-item texts come with them.
    const std::vector<std::pair<int, int>> once{{0, 0}, {1, 40}};
    EXPECT_EQ(insertions, once);
    ASSERT_EQ(view->model()->rowCount(), 41);
    EXPECT_EQ(Shown(40, 0), QStringLiteral("row 40"));
    EXPECT_EQ(Shown(17, 1), QStringLiteral("v17"));
}

TEST_F(ListBatch, WhatNeedsTheViewShowsTheHeldRowsFirst) {
    // Each step runs on five held rows with redraw still off. `insertions` is what the view must
    // have reported by the end of the step, and `selected` the rows it shows as selected.
    struct Case {
        const char* name;
        void (*step)(CListCtrl& list);
        std::vector<std::pair<int, int>> insertions;
        std::vector<int> selected;
    };
    // An insertion between held rows first brings out rows 0 to 4, then adds its own {1, 1}.
    // Deleting everything expects no insertion, since the rows go before the view has heard of
    // them.
    const Case cases[] = {
        {"insert in the middle", [](CListCtrl& list) { list.InsertItem(1, L"middle"); }, {{0, 4}, {1, 1}}, {}},
        {"select a held row",
         [](CListCtrl& list) { list.SetItemState(3, LVIS_SELECTED, LVIS_SELECTED); },
         {{0, 4}},
         {3}},
        {"ensure visible", [](CListCtrl& list) { list.EnsureVisible(4, FALSE); }, {{0, 4}}, {}},
        {"delete all", [](CListCtrl& list) { list.DeleteAllItems(); }, {}, {}},
    };
    for (const Case& c : cases) {
        // Removes the rows of the previous case; the log is emptied afterwards so that each case
        // starts from nothing.
        list.DeleteAllItems();
        insertions.clear();
        list.SetRedraw(FALSE);
        for (int i = 0; i < 5; ++i)
            list.InsertItem(i, (L"row " + std::to_wstring(i)).c_str());
        EXPECT_TRUE(insertions.empty()) << c.name;
        c.step(list);
        EXPECT_EQ(insertions, c.insertions) << c.name;
        list.SetRedraw(TRUE);
        // Rows that the step already brought out must not be inserted a second time when redraw
        // comes on.
        EXPECT_EQ(insertions, c.insertions) << c.name;
        ASSERT_EQ(view->model()->rowCount(), list.GetItemCount()) << c.name;
        std::vector<int> selected;
        for (int row = 0; row < list.GetItemCount(); ++row) {
            // Control and view are compared row by row, which also catches rows that arrived in
            // the wrong order.
            EXPECT_EQ(Shown(row, 0), QString::fromStdWString(list.GetItemText(row, 0).GetString())) << c.name;
            if (view->selectionModel()->isRowSelected(row, QModelIndex()))
                selected.push_back(row);
        }
        EXPECT_EQ(selected, c.selected) << c.name;
    }
}

TEST_F(ListBatch, SendMessageSetRedrawHoldsRowsAsWell) {
    ::SendMessageW(list.m_hWnd, WM_SETREDRAW, FALSE, 0);
    // The raw message has to hold rows just as CListCtrl::SetRedraw does, since callers may send
    // it straight to the window.
    list.InsertItem(0, L"a");
    list.InsertItem(1, L"b");
    EXPECT_TRUE(insertions.empty());
    ::SendMessageW(list.m_hWnd, WM_SETREDRAW, TRUE, 0);
    const std::vector<std::pair<int, int>> once{{0, 1}};
    EXPECT_EQ(insertions, once);
    EXPECT_EQ(Shown(1, 0), QStringLiteral("b"));
}

TEST_F(ListCallbackText, TextsAreAskedOfTheParentEachTimeTheyAreNeeded) {
    list.InsertItem(LVIF_TEXT | LVIF_PARAM, 0, L"zero", 0, 0, 0, 77);
    // Item 1 has a callback as its main text, item 0 only in sub-item 2. Setting the mark asks the
    // parent nothing; only reading the text does.
    list.InsertItem(1, LPSTR_TEXTCALLBACK);
    list.SetItemText(0, 2, LPSTR_TEXTCALLBACK);
    EXPECT_TRUE(host.asked.empty());

    EXPECT_EQ(list.GetItemText(0, 2), L"value 2");
    EXPECT_EQ(list.GetItemText(1, 0), L"value 10");
    EXPECT_EQ(list.GetItemText(0, 0), L"zero");
    EXPECT_EQ(list.GetItemText(0, 1), L"");
    // Four texts were read but only two asked for: item 0 has its own main text, and its sub-item
    // 1 was never set and reads as empty.
    const std::vector<std::pair<int, int>> asked{{0, 2}, {1, 0}};
    EXPECT_EQ(host.asked, asked);
    // The request carries the item's data, so a parent can find its own record without going by
    // the row index.
    EXPECT_EQ(host.askedData.front(), 77);

    wchar_t buffer[32] = {};
    LVITEM item{};
    item.mask = LVIF_TEXT;
    item.iItem = 0;
    item.iSubItem = 2;
    item.pszText = buffer;
    item.cchTextMax = 32;
    // The other ways to a text must ask as well: GetItem into the caller's buffer, the view's
    // model, and the search, which can find item 1 only by its answered text.
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_STREQ(buffer, L"value 2");
    EXPECT_EQ(Shown(0, 2), QStringLiteral("value 2"));
    LVFINDINFO find{};
    find.flags = LVFI_STRING;
    find.psz = L"value 10";
    EXPECT_EQ(list.FindItem(&find), 1);

    // A text of its own ends the asking; a column inserted before moves the mark with its sub-item.
    list.SetItemText(1, 0, L"one");
    list.InsertColumn(1, L"New", LVCFMT_LEFT, 50);
    host.asked.clear();
    EXPECT_EQ(list.GetItemText(1, 0), L"one");
    EXPECT_EQ(list.GetItemText(0, 2), L"");
    // The new column 1 moves the mark from sub-item 2 to 3, and the parent is asked with the new
    // index, hence "value 3". Sub-item 2 is now the old, empty column 1.
    EXPECT_EQ(list.GetItemText(0, 3), L"value 3");
    const std::vector<std::pair<int, int>> afterwards{{0, 3}};
    EXPECT_EQ(host.asked, afterwards);
    list.DeleteColumn(1);
    // Deleting the column moves the mark back to sub-item 2.
    EXPECT_EQ(list.GetItemText(0, 2), L"value 2");
}

}  // namespace
