// Inserting rows keeps the shown selection on the rows that were selected.

#include "platform/ui/ListCtrl.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QWidget>

namespace {

TEST(ListInsertSelection, SelectionMovesWithTheRowsAndNewSelectedRowsShow) {
    platform::ui::StartForTests();
    CWnd host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 290, 190), &host, 1));
    list.InsertColumn(0, L"Name", LVCFMT_LEFT, 100);
    for (int i = 0; i < 5; ++i)
        list.InsertItem(i, L"row");
    // Row 2 of the five is the starting point from which the steps below are counted.
    list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);

    QWidget* widget = platform::ui::WidgetOf(list.m_hWnd);
    ASSERT_NE(widget, nullptr);
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view)
        view = widget->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);

    struct Step {
        int insertAt;
        UINT state;
        std::vector<int> selected;
    };
    // The steps build on one another. Inserting at 0 moves the selection from 2 to 3; appending at
    // 6 leaves it; inserting at 3, on the selected row itself, pushes it to 4. The last row goes
    // in selected at 1 and moves the old one to 5, so both are selected.
    const Step steps[] = {{0, 0, {3}}, {6, 0, {3}}, {3, 0, {4}}, {1, LVIS_SELECTED, {1, 5}}};
    for (const Step& s : steps) {
        list.InsertItem(LVIF_TEXT | LVIF_STATE, s.insertAt, L"new", s.state, LVIS_SELECTED, 0, 0);
        platform::ui::PumpPending();
        std::vector<int> shown;
        std::vector<int> stored;
        // The selection is read twice, from the view and from the control's item states, because
        // the two must agree after each insertion.
        for (int row = 0; row < list.GetItemCount(); ++row) {
            if (view->selectionModel()->isRowSelected(row, QModelIndex()))
                shown.push_back(row);
            if (list.GetItemState(row, LVIS_SELECTED))
                stored.push_back(row);
        }
        EXPECT_EQ(shown, s.selected) << s.insertAt;
        EXPECT_EQ(stored, s.selected) << s.insertAt;
    }
    list.DestroyWindow();
    host.DestroyWindow();
}

}  // namespace
