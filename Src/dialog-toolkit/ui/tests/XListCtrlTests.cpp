// The extended list: cell records, check boxes and radio buttons with the header's states,
// sorting, in-place edit and combo, clipboard export and cell drawing, on the offscreen platform.

#include "FacettaTestSupport.h"

#include "platform/testing/Waiting.h"

#include "dialog-toolkit/ui/Clipboard.h"
#include "dialog-toolkit/ui/XListCtrl.h"
#include "dialog-toolkit/ui/XListCtrlEditors.h"

#include "Fundrel/DateTimeFormat.h"

#include "platform/ui/Dc.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/internal/QtPeer.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QColor>
#include <QImage>
#include <QString>

#include <map>
#include <memory>
#include <vector>

namespace {

using namespace std::chrono_literals;
using platform::testing::PumpFor;
using platform::testing::PumpUntil;

constexpr UINT IDC_XLIST = 2001;

// One recorded message: the row comes from its wParam and the column from its lParam.
struct Posted {
    UINT message;
    int row;
    int column;
};

// The list's parent: records the registered messages the list posts.
class Host : public CWnd {
public:
    std::vector<Posted> posted;
    // Registered message numbers are known only at run time, so they are compared in a loop and
    // cannot be switch labels. A recorded message is answered with 0 and goes no further; the
    // others take the normal CWnd way.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        for (UINT registered : {WM_XLISTCTRL_CHECKBOX_CLICKED, WM_XLISTCTRL_COMBO_SELECTION, WM_XLISTCTRL_EDIT_END,
                                WM_XLISTCTRL_LINK_CLICKED, WM_XLISTCTRL_ITEM_DBLCLICKED})
            if (message == registered) {
                posted.push_back({message, static_cast<int>(wParam), static_cast<int>(lParam)});
                return 0;
            }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    // Counts one kind of message, so a test can look for it while others are recorded beside it.
    int Count(UINT message) const {
        int count = 0;
        for (const Posted& p : posted)
            count += p.message == message ? 1 : 0;
        return count;
    }
};

// Puts an empty report list on a recording Host. A test first adds its columns and rows, then acts
// through Click or the list's own methods, and reads the outcome from the list or from
// m_host.posted. Posted messages reach the host only when the queue is pumped, hence the PumpUntil
// and PumpFor calls in the tests.
class XListCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"List host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20, 640, 400,
                                    nullptr, nullptr));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                                  CRect(5, 5, 625, 360), &m_host, IDC_XLIST));
        m_list.SetFullRowSelect();
    }
    void TearDown() override {
        // The list goes before its parent, and both windows are gone before the C++ members are
        // destroyed.
        m_list.DestroyWindow();
        m_host.DestroyWindow();
    }
    // The six names repeat when more columns are asked for: column 6 is called "Name" again.
    void Columns(int count, int width = 110) {
        const wchar_t* names[] = {L"Name", L"Value", L"State", L"Progress", L"Choice", L"Note"};
        for (int c = 0; c < count; ++c)
            m_list.AddColumn(names[c % 6], LVCFMT_LEFT, width);
    }
    // The point is in the list's client coordinates and follows the current scroll position; a
    // caller that needs a screen point converts it itself.
    CPoint CellCentre(int row, int column) {
        CRect rect;
        m_list.GetSubItemRect(row, column, LVIR_BOUNDS, rect);
        return rect.CenterPoint();
    }
    void Click(int row, int column, bool twice = false) {
        const CPoint at = CellCentre(row, column);
        // The pump lets the list handle what the click left in the queue before the test reads its
        // state.
        platform::ui::SendClick(m_list.m_hWnd, at.x, at.y, twice);
        platform::ui::PumpPending();
    }

    Host m_host;
    CXListCtrl m_list;
};

TEST_F(XListCtrlTest, RowsHoldOneCellPerColumnAndInvalidAddressesChangeNothing) {
    Columns(2);
    EXPECT_EQ(m_list.AddColumn(L"Third"), 2) << "asks for index 3, lands at the end";
    EXPECT_EQ(m_list.GetColumnCount(), 3);
    const int row = m_list.AddItem(L"first", nullptr, 77);
    ASSERT_EQ(row, 0);
    EXPECT_TRUE(m_list.IsValidItem(0, 2));
    EXPECT_FALSE(m_list.IsValidItem(0, 3));
    EXPECT_FALSE(m_list.IsValidItem(1, 0));
    EXPECT_EQ(m_list.GetItemData64(0), 77);

    struct Probe {
        int row, column;
    };
    // With one row and three columns these addresses lie directly outside the four edges: row -1
    // and 1, column -1 and 3.
    for (const Probe p : {Probe{-1, 0}, Probe{1, 0}, Probe{0, -1}, Probe{0, 3}}) {
        EXPECT_FALSE(m_list.SetItemText(p.row, p.column, L"x"));
        EXPECT_FALSE(m_list.SetCheckbox(p.row, p.column, 1));
        EXPECT_EQ(m_list.GetItemCheckedState(p.row, p.column), -1);
        EXPECT_EQ(m_list.GetComboCurSel(p.row, p.column), -1);
        EXPECT_TRUE(m_list.GetItemToolTipText(p.row, p.column).IsEmpty());
        // Both start at 1, so the zeros expected below prove that the refused call still writes
        // its outputs.
        COLORREF text = 1, back = 1;
        EXPECT_FALSE(m_list.GetItemColors(p.row, p.column, text, back));
        EXPECT_EQ(text, 0u);
        EXPECT_EQ(back, 0u);
    }
    // A row that does not exist gives 0, which a caller cannot tell from stored data of 0.
    EXPECT_EQ(m_list.GetItemData64(5), 0);

    // Row records come from the pool and go back to it.
    for (int i = 0; i < 40; ++i)
        m_list.AddItem(L"row");
    // Taken with 41 rows in use, the first one and 40 more. The refill below also adds 41, so a
    // pool that grows would mean the deleted rows' records were not reused.
    const int pooled = m_list.PooledRowCount();
    m_list.DeleteAllItems();
    for (int i = 0; i < 41; ++i)
        m_list.AddItem(L"again");
    EXPECT_EQ(m_list.PooledRowCount(), pooled) << "a refill reuses the pooled rows";
    // The two ints are two halves of the row's data: they read back singly, and the 64-bit value
    // that covers them finds the row again.
    m_list.SetItemData(3, 5, -1);
    EXPECT_EQ(m_list.GetItemData(3), 5);
    EXPECT_EQ(m_list.GetItemData2(3), -1);
    EXPECT_EQ(m_list.FindDataItem(m_list.GetItemData64(3)), 3);
    // A six-int key is a second way to find a row, apart from the item data.
    const int key[6] = {1, 2, 3, 4, 5, 6};
    m_list.SetItemClavis(7, key);
    EXPECT_EQ(m_list.FindDataItemClavis(key), 7);
    // Deleting row 2 moves the keyed row from 7 to 6. The key has to move with it, or the search
    // would name the wrong row.
    EXPECT_TRUE(m_list.DeleteItem(2));
    EXPECT_EQ(m_list.FindDataItemClavis(key), 6) << "the rows below moved up with their records";
    EXPECT_FALSE(m_list.DeleteItem(400));
}

TEST_F(XListCtrlTest, CheckBoxesRadiosAndTheHeaderStateFollowEachOther) {
    Columns(2);
    for (int i = 0; i < 3; ++i)
        m_list.AddItem(L"row");
    // Check boxes take 0, 1 and 2 in this test; 3 is a radio button state and is refused.
    EXPECT_FALSE(m_list.SetCheckbox(0, 1, 3));
    m_list.SetHeaderAutoCheckbox(true);
    ASSERT_TRUE(m_list.SetHeaderCheckedState(1, 1));

    struct Step {
        int states[3];
        int header;
    };
    // The header sums up its column: 1 for boxes that are unchecked throughout, 2 for checked, 4
    // for crossed and 3 for a mixture, so {1, 0, 1} gives 3. The last step leaves {2, 1, 0}, on
    // which the counts and the header click below depend.
    const Step steps[] = {{{1, 1, 1}, 2}, {{1, 0, 1}, 3}, {{2, 2, 2}, 4}, {{0, 0, 0}, 1}, {{2, 1, 0}, 3}};
    for (const Step& s : steps) {
        for (int row = 0; row < 3; ++row)
            ASSERT_TRUE(m_list.SetCheckbox(row, 1, s.states[row]));
        EXPECT_EQ(m_list.GetHeaderCheckedState(1), s.header);
    }
    // A state of -1 counts the boxes whatever their state, here three. State 2 matches row 0
    // alone, and a column that does not exist counts 0.
    EXPECT_EQ(m_list.CountCheckedItems(1, -1), 3);
    EXPECT_EQ(m_list.CountCheckedItems(1, 2), 1);
    EXPECT_EQ(m_list.CountCheckedItems(9, 1), 0);

    // The plain setter stores what it is given, whatever the value.
    for (const int state : {300, -200, 70000}) {
        // 300 does not fit into 8 bits and 70000 not into 16, so a store narrower than the int
        // would come back changed.
        ASSERT_TRUE(m_list.SetItemCheckedState(2, 0, state));
        EXPECT_EQ(m_list.GetItemCheckedState(2, 0), state);
        EXPECT_EQ(m_list.CountCheckedItems(0, state), 1);
    }
    // Puts the cell back to -1 before column 0 is used for radio buttons.
    ASSERT_TRUE(m_list.SetItemCheckedState(2, 0, -1));

    // A click on the header checks every box (crossed ones too) and reports each changed cell.
    m_host.posted.clear();
    // The column holds {2, 1, 0} and its header 3. Rows 0 and 2 change to 1 and row 1 already has
    // it, which makes two reports.
    m_list.OnHeaderColumnClick(1);
    EXPECT_EQ(m_list.GetHeaderCheckedState(1), 2);
    EXPECT_EQ(m_list.CountCheckedItems(1, 1), 3);
    EXPECT_TRUE(PumpUntil([&] { return m_host.posted.size() >= 2; }));
    EXPECT_EQ(m_host.Count(WM_XLISTCTRL_CHECKBOX_CLICKED), 2);
    EXPECT_TRUE(m_list.GetModified(0, 1));
    EXPECT_FALSE(m_list.GetModified(1, 1)) << "an already checked box is left alone";

    // Radio buttons: one on per column.
    ASSERT_TRUE(m_list.SetRadioButton(0, 0, 3));
    // For radio buttons 3 means on and 4 means off. Row 0 is on at this point and row 1 joins the
    // column switched off.
    ASSERT_TRUE(m_list.SetRadioButton(1, 0, 4));
    // Switching row 2 on has to turn row 0 from 3 to 4, since the column keeps one active button.
    ASSERT_TRUE(m_list.SetRadioButton(2, 0, 3));
    EXPECT_EQ(m_list.GetItemCheckedState(0, 0), 4);
    EXPECT_EQ(m_list.GetActiveRadioItem(0), 2);
    // The check box state 1 is refused for a radio button, as 3 is for a check box.
    EXPECT_FALSE(m_list.SetRadioButton(1, 0, 1));
}

TEST_F(XListCtrlTest, ClicksToggleBoxesMoveRadiosAndReportTheCell) {
    Columns(3);
    for (int i = 0; i < 3; ++i)
        m_list.AddItem(L"row");
    m_list.SetCheckbox(1, 1, 0);
    m_list.SetRadioButton(0, 2, 3);
    m_list.SetRadioButton(1, 2, 4);
    m_list.SetCheckbox(2, 1, 2);
    m_list.SetEnabled(1, 1, false);
    std::vector<std::pair<int, int>> clicks;
    // The callback and the posted messages are two separate channels: the callback gets the
    // clicks, the host gets the changed cells.
    m_list.m_ClickCallback = [&clicks](int row, int column) { clicks.emplace_back(row, column); };

    Click(1, 1);
    EXPECT_EQ(m_list.GetCheckbox(1, 1), 1) << "boxes toggle in disabled cells too";
    EXPECT_TRUE(m_list.GetListModified());
    Click(2, 1);
    // The crossed box does not change, so this click posts nothing to the host, yet the callback
    // counts it.
    EXPECT_EQ(m_list.GetCheckbox(2, 1), 2) << "a crossed box stays crossed";
    Click(1, 2);
    EXPECT_EQ(m_list.GetActiveRadioItem(2), 1);
    EXPECT_EQ(m_list.GetItemCheckedState(0, 2), 4);
    ASSERT_TRUE(PumpUntil([&] { return m_host.posted.size() >= 3; }));
    // The wait above ends at three or more; this demands exactly three: one from the toggled box
    // and two from the radio pair. The callback also reaches three, but by counting the three
    // clicks.
    ASSERT_EQ(m_host.posted.size(), 3u);
    EXPECT_EQ(m_host.posted[0].row, 1);
    EXPECT_EQ(m_host.posted[0].column, 1);
    EXPECT_EQ(m_host.posted[1].row, 0) << "the radio turned off is reported first";
    EXPECT_EQ(m_host.posted[2].row, 1);
    EXPECT_EQ(clicks.size(), 3u);

    m_host.posted.clear();
    // Column 0 has neither box nor radio button here, so the double click is reported as one on
    // the item.
    Click(2, 0, true);
    EXPECT_TRUE(PumpUntil([&] { return m_host.Count(WM_XLISTCTRL_ITEM_DBLCLICKED) > 0; }));
}

TEST_F(XListCtrlTest, SortingKeepsPinnedCellsAtTheEndsInBothDirections) {
    Columns(2);
    const struct {
        const wchar_t* name;
        int value;
        unsigned pin;
    } rows[] = {{L"delta", 4, 0},
                {L"alpha", 40, XLC_SORT_LAST},
                {L"charlie", -3, 0},
                {L"bravo", 12, XLC_SORT_FIRST},
                {L"echo", 7, 0}};
    for (const auto& r : rows) {
        const int row = m_list.AddItem(r.name);
        m_list.SetItemText(row, 1, r.value);
        // A pin belongs to a cell, not to its row. Both columns are pinned because the cases sort
        // by one and then by the other.
        if (r.pin) {
            m_list.SetItemProperty(row, 0, r.pin, true);
            m_list.SetItemProperty(row, 1, r.pin, true);
        }
    }
    const auto order = [&](int column) {
        std::vector<CString> names;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            names.push_back(m_list.GetItemText(row, column));
        return names;
    };
    struct Case {
        int column;
        bool ascending;
        std::vector<CString> expected;
    };
    // Value 12 belongs to "bravo", pinned first, and 40 to "alpha", pinned last. Only -3, 4 and 7
    // between them change places with the direction, so the descending order is 12, 7, 4, -3, 40
    // and not a plain reversal.
    const Case cases[] = {
        {0, true, {L"bravo", L"charlie", L"delta", L"echo", L"alpha"}},
        {0, false, {L"bravo", L"echo", L"delta", L"charlie", L"alpha"}},
        {1, true, {L"12", L"-3", L"4", L"7", L"40"}},
        {1, false, {L"12", L"7", L"4", L"-3", L"40"}},
    };
    for (const Case& c : cases) {
        m_list.SortByColumn(c.column, c.ascending, true);
        EXPECT_EQ(order(c.column), c.expected) << c.column << (c.ascending ? " up" : " down");
        // The header state doubles as the sort mark: 5 for ascending and 6 for descending. Sorting
        // by one column sets the other one's state back to 0.
        EXPECT_EQ(m_list.GetHeaderCheckedState(c.column), c.ascending ? 5 : 6);
        EXPECT_EQ(m_list.GetHeaderCheckedState(1 - c.column), 0);
    }
    // Column -1 stands for no sort column: the mark that the last case left on column 1 goes.
    m_list.SortByColumn(-1, true, true);
    EXPECT_EQ(m_list.GetHeaderCheckedState(1), 0);
}

TEST_F(XListCtrlTest, ComboCellsShowTheirSelectionOrTheFallback) {
    Columns(2);
    m_list.AddItem(L"row");
    const std::map<int, CString> items{{1, L"one"}, {2, L"two"}, {5, L"five"}};
    struct Case {
        int selection, defaultId;
        const wchar_t* text;
        int current;
    };
    // A known selection wins: 2 gives "two". An unknown 9 falls back to the default 5. When the
    // default 8 is unknown as well, the cell shows the first item's text, "one", while the current
    // id stays 8.
    const Case cases[] = {{2, 1, L"two", 2}, {9, 5, L"five", 5}, {9, 8, L"one", 8}};
    for (const Case& c : cases) {
        ASSERT_TRUE(m_list.SetComboBox(0, 1, &items, c.selection, c.defaultId));
        EXPECT_EQ(m_list.GetComboText(0, 1), c.text);
        EXPECT_EQ(m_list.GetComboCurSel(0, 1), c.current);
    }
    ASSERT_TRUE(m_list.SetComboBox(0, 1, &items, 1, 2));
    // The selection can also be given by an item's text, which is resolved to its id, here 5.
    EXPECT_TRUE(m_list.SetComboSelection(0, 1, CString(L"five")));
    EXPECT_EQ(m_list.GetComboCurSel(0, 1), 5);
    // The call succeeds even for an unknown id; the return value does not tell that the default
    // was taken.
    EXPECT_TRUE(m_list.SetComboSelection(0, 1, 42));
    EXPECT_EQ(m_list.GetComboCurSel(0, 1), 2) << "an unknown id falls back to the default";
    EXPECT_FALSE(m_list.SetComboSelection(0, 0, 1)) << "only combo cells";
    const std::map<int, CString> none;
    // An empty item map is accepted, but the cell then no longer counts as a combo cell.
    ASSERT_TRUE(m_list.SetComboBox(0, 1, &none, 1, 1));
    EXPECT_FALSE(m_list.GetItemProperty(0, 1, XLC_COMBO));

    m_list.GlobalComboStringsInsert(3, L"three");
    // The id is taken already, so the first text stays: 3 still gives "three".
    m_list.GlobalComboStringsInsert(3, L"drei");
    EXPECT_EQ(m_list.GlobalComboStringsGetText(3), L"three");
    EXPECT_EQ(m_list.GlobalComboStringsGetId(L"three", -7), 3);
    EXPECT_TRUE(m_list.GlobalComboStringsGetText(4).IsEmpty());
}

TEST_F(XListCtrlTest, InPlaceComboChoosesAnItemAndReportsTheNewId) {
    Columns(2);
    m_list.AddItem(L"row");
    const std::map<int, CString> items{{10, L"low"}, {20, L"mid"}, {30, L"high"}, {40, L""}};
    m_list.SetComboBox(0, 1, &items, 10, 10);
    Click(0, 1);
    XListCtrl::CXCombo* combo = m_list.InPlaceCombo();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCount(), 3) << "items with empty text are left out";
    EXPECT_EQ(combo->GetCurSel(), 0);

    // Escape with the drop window open closes it; a second Escape cancels the editing.
    combo->ToggleDropList();
    ASSERT_TRUE(combo->IsDropped());
    // The key message is built by hand and given straight to PreTranslateMessage. The same message
    // serves for both presses, and their effect differs only by whether the drop window is open.
    MSG escape{combo->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, POINT{0, 0}};
    EXPECT_TRUE(combo->PreTranslateMessage(&escape));
    EXPECT_FALSE(combo->IsDropped());
    // Leaves time for an end of the editing that arrives late through the queue; checking at once
    // could miss it.
    PumpFor(120ms);
    EXPECT_NE(m_list.InPlaceCombo(), nullptr) << "closing the drop window does not end the editing";
    combo->PreTranslateMessage(&escape);
    // The in-place combo disappears only while messages are pumped, so the test waits for it and
    // does not check directly after the key.
    EXPECT_TRUE(PumpUntil([&] { return m_list.InPlaceCombo() == nullptr; }));
    EXPECT_EQ(m_list.GetComboCurSel(0, 1), 10);
    EXPECT_EQ(m_host.Count(WM_XLISTCTRL_COMBO_SELECTION), 0);

    // A choice from the drop window completes with the new id.
    Click(0, 1);
    // The first combo went with the cancelled editing, so the pointer has to be fetched again
    // before it is used.
    combo = m_list.InPlaceCombo();
    ASSERT_NE(combo, nullptr);
    combo->ToggleDropList();
    ASSERT_TRUE(combo->IsDropped());
    // The 2 is a line in the drop list and not an id: the third line is "high", id 30. This
    // message is sent and the next one posted, so the choice is in place before the drop window is
    // taken down.
    combo->SendMessage(XListCtrl::WM_SELECTED_ITEM, 2, 0);
    combo->PostMessage(XListCtrl::WM_DESTROY_DROPLIST, 0, 0);
    EXPECT_TRUE(PumpUntil([&] { return m_list.InPlaceCombo() == nullptr; }));
    EXPECT_EQ(m_list.GetComboCurSel(0, 1), 30);
    EXPECT_EQ(m_list.GetItemText(0, 1), L"high");
    EXPECT_TRUE(m_list.GetModified(0, 1));
    // The report is posted, so it may arrive after the cell already shows its new text.
    EXPECT_TRUE(PumpUntil([&] { return m_host.Count(WM_XLISTCTRL_COMBO_SELECTION) == 1; }));
}

TEST_F(XListCtrlTest, InPlaceEditCommitsOnceAndEscapeRestores) {
    Columns(2);
    m_list.AddItem(L"row");
    m_list.SetItemText(0, 1, L"before");
    m_list.SetEdit(0, 1, true);
    EXPECT_EQ(m_list.GetItemProperty(0, 1, 0xFFFF), true);

    struct Case {
        const wchar_t* typed;
        UINT key;
        const wchar_t* expected;
        int reports;
    };
    // The cases build on the same cell. The first turns "before" into "after" and is reported
    // once. The second commits the text already there, so nothing is reported, and Escape drops
    // what was typed.
    const Case cases[] = {
        {L"after", VK_RETURN, L"after", 1}, {L"after", VK_RETURN, L"after", 0}, {L"discarded", VK_ESCAPE, L"after", 0}};
    for (const Case& c : cases) {
        m_host.posted.clear();
        Click(0, 1);
        // Each case opens a new edit by its click; the pointer is good only until the key below
        // closes it.
        XListCtrl::CXEdit* edit = m_list.InPlaceEdit();
        ASSERT_NE(edit, nullptr) << c.typed;
        edit->SetWindowText(c.typed);
        MSG key{edit->m_hWnd, WM_KEYDOWN, c.key, 0, 0, POINT{0, 0}};
        EXPECT_TRUE(edit->PreTranslateMessage(&key));
        // The edit is gone as soon as the key has been handled, without any pumping.
        EXPECT_EQ(m_list.InPlaceEdit(), nullptr);
        // Gives the posted report time to arrive, and lets an unwanted second one show up in the
        // count.
        PumpFor(60ms);
        EXPECT_EQ(m_list.GetItemText(0, 1), c.expected);
        EXPECT_EQ(m_host.Count(WM_XLISTCTRL_EDIT_END), c.reports) << c.typed;
    }
}

TEST_F(XListCtrlTest, InPlaceEditOfAPartlyHiddenColumnOpensOverTheScrolledCell) {
    Columns(4, 300);
    m_list.AddItem(L"row");
    m_list.SetItemText(0, 1, L"text");
    m_list.SetEdit(0, 1, true);
    // Column 1 spans 300 to 600 in the list's content. Scrolled by 350 it lies at -50 to 250, so
    // its left part is cut off.
    m_list.Scroll(CSize(350, 0));
    platform::ui::PumpPending();
    CRect before;
    m_list.GetSubItemRect(0, 1, LVIR_BOUNDS, before);
    ASSERT_LT(before.left, 0) << "the column starts left of the client area";
    ASSERT_GT(before.right, 0);
    // Half of the right edge is a point surely inside the visible part of the cell.
    platform::ui::SendClick(m_list.m_hWnd, before.right / 2, before.CenterPoint().y, false);
    platform::ui::PumpPending();
    XListCtrl::CXEdit* edit = m_list.InPlaceEdit();
    ASSERT_NE(edit, nullptr);
    CRect cell;
    // The click has scrolled the list, so the rectangle taken before it no longer holds and the
    // cell is measured again.
    m_list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
    EXPECT_EQ(cell.left, 0) << "the list scrolled the column's left edge into view";
    CRect rect;
    edit->GetWindowRect(&rect);
    m_list.ScreenToClient(&rect);
    // The edit keeps 2 pixels clear on both sides: in a cell of 300 starting at 0 it runs from 2
    // to 298.
    EXPECT_EQ(rect.left, cell.left + 2);
    EXPECT_EQ(rect.right, cell.left + 2 + 300 - 4);
}

TEST_F(XListCtrlTest, AutosizeKeepsItsRoundRobinThroughACallWithoutRest) {
    // Three columns of 100 in a window of 308 (304 available): shares of 1 each, one pixel
    // left over. In a window of 334 the shares (10 each) leave nothing over.
    CXListCtrl other;
    // A second list runs beside the first as a comparison: both get the same calls, except for one
    // extra call in a width that leaves no rest.
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, CRect(5, 5, 313, 300), &m_host, 2002));
    // Columns adds to m_list only, so the other list gets its three columns by hand.
    Columns(3, 100);
    for (int c = 0; c < 3; ++c)
        other.AddColumn(L"Column", LVCFMT_LEFT, 100);
    // Brings a list to the given window width with its columns back at 100, then fits them and
    // returns the widths. Without the reset a call would start from the widths of the one before,
    // and the results could not be compared.
    auto fit = [](CXListCtrl& list, int windowWidth) {
        list.MoveWindow(5, 5, windowWidth, 300);
        for (int c = 0; c < 3; ++c)
            list.CListCtrl::SetColumnWidth(c, 100);
        list.AutosizeColumnWidth(-1);
        std::vector<int> widths;
        for (int c = 0; c < 3; ++c)
            widths.push_back(list.CListCtrl::GetColumnWidth(c));
        return widths;
    };
    const std::vector<int> first = fit(m_list, 308);
    // After one equal call the two lists must agree; otherwise the later comparison would say
    // nothing about the extra call.
    ASSERT_EQ(first, fit(other, 308));
    ASSERT_EQ(first[0] + first[1] + first[2], 304);
    // 334 less 4 leaves 330, which is 30 more than the columns have: 10 for each and no pixel left
    // over.
    EXPECT_EQ(fit(other, 334), (std::vector<int>{110, 110, 110}));
    const std::vector<int> next = fit(m_list, 308);
    EXPECT_NE(next, first) << "the next column takes the pixel";
    EXPECT_EQ(fit(other, 308), next) << "a call without a rest changes neither the column nor the direction";
    // This list is local to the test, so its window is closed here and not in TearDown.
    other.DestroyWindow();
}

TEST_F(XListCtrlTest, ExportWritesHeaderAndTypedValuesToTheClipboard) {
    Columns(4);
    m_list.AddItem(L"gear");
    m_list.SetItemText(0, 1, 42);
    // The format shapes the text in the cell but not the export, which writes the value itself as
    // 2.5.
    m_list.SetItemText(0, 2, 2.5f, L"%5.2f");
    m_list.SetItemText(0, 3, L"tab-free");
    m_list.AddItem(L"shaft");
    m_list.SetItemText(1, 1, -7);
    m_list.SetItemText(1, 2, 0.125f);
    const CTime when(2024, 3, 7, 14, 5, 9);
    m_list.SetItemText(1, 3, L"ignored");
    // The date is set after the text, and the export is expected to give the date.
    m_list.SetItemDatetime(1, 3, when);
    // The expected date comes from the same user-default formatting, so the check does not depend
    // on the regional settings of the machine.
    const CString date = DateTimeFormat_Imp::UserDefaultFormat(when, DateTimeFormat_Imp::dtf_date_time_sec);
    const CString expected =
        CString(L"Name\tValue\tState\tProgress\r\ngear\t42\t2.5\ttab-free\r\nshaft\t-7\t0.125\t") + date + L"\r\n";
    // A last row or column of -1 means up to the end.
    EXPECT_EQ(m_list.ExportText(true, 0, -1, 0, -1), expected);
    // Row 99 is cut to the last existing row, so one line comes out.
    EXPECT_EQ(m_list.ExportText(false, 1, 99, 1, 2), L"-7\t0.125\r\n");
    // The last row 0 lies below the first row 1, and the last column 1 below the first column 2.
    // Both are raised to the first, which leaves the single cell (1, 2).
    EXPECT_EQ(m_list.ExportText(false, 1, 0, 2, 1), L"0.125\r\n") << "the last is never below the first";
    // A value type the list does not know is kept as given and exports the text.
    ASSERT_TRUE(m_list.SetItemValueType(0, 3, 257));
    EXPECT_EQ(m_list.GetItemValueType(0, 3), 257u);
    EXPECT_EQ(m_list.ExportText(false, 0, 0, 3, 3), L"tab-free\r\n");
    ASSERT_TRUE(m_list.SetItemValueType(0, 3, XLC_VALUE_NONE));

    ASSERT_TRUE(m_list.ExportToClipboard(true, 0, -1, 0, -1));
    CString pasted;
    ASSERT_TRUE(Clipboard::StringFromClipboard(pasted));
    EXPECT_EQ(pasted, expected);
    // A start outside the rows or columns is refused and leaves the clipboard as it was.
    const struct {
        int firstRow;
        int firstColumn;
    } refused[] = {{2, 0}, {0, 4}, {-1, 0}, {0, -1}};
    // With two rows and four columns, these starts miss the valid range by one on either side.
    for (const auto& start : refused) {
        EXPECT_FALSE(m_list.ExportToClipboard(true, start.firstRow, -1, start.firstColumn, -1))
            << start.firstRow << ", " << start.firstColumn;
        ASSERT_TRUE(Clipboard::StringFromClipboard(pasted));
        EXPECT_EQ(pasted, expected) << start.firstRow << ", " << start.firstColumn;
    }
}

// The parent hears of the list's text requests only for texts that are its own.
class AskedHost : public Host {
public:
    // The cells the list asked about, as row and column, in the order of the requests.
    std::vector<std::pair<int, int>> asked;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        const auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == LVN_GETDISPINFO) {
            const auto* info = reinterpret_cast<NMLVDISPINFO*>(lParam);
            asked.emplace_back(info->item.iItem, info->item.iSubItem);
            // The answer goes into the buffer the list supplied, and the copy is limited to the
            // size the list named.
            wcsncpy(info->item.pszText, L"parent's", static_cast<size_t>(info->item.cchTextMax));
        }
        return Host::OnNotify(wParam, lParam, pResult);
    }
};

// Needs a parent that records text requests, so it builds its own windows and does not use the
// fixture.
TEST(XListCtrlNumbers, NumberTextsAreFormedWhenAskedForAndReadAsBefore) {
    facettatest::StartWindowsAndSeas();
    AskedHost host;
    ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 300, nullptr, nullptr));
    CXListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 490, 290), &host, IDC_XLIST));
    for (const wchar_t* name : {L"Name", L"Int", L"Float", L"Other"})
        list.AddColumn(name, LVCFMT_LEFT, 100);
    list.AddItem(L"gear");
    // The setter is a plain function pointer; the lambdas in the table capture nothing and
    // therefore convert to it.
    struct Case {
        const char* name;
        void (*set)(CXListCtrl& list);
        int column;
        const wchar_t* text;
        unsigned type;
    };
    // Order matters here, as the last three cases change the cell the first one filled: number,
    // text, number, another number. The value type has to follow the change every time. The
    // default float format gives 3.14159 as " 3.14", padded to five characters, while "%.1f" gives
    // 0.125 as "0.1".
    const Case cases[] = {
        {"int", [](CXListCtrl& l) { l.SetItemText(0, 1, -1234); }, 1, L"-1234", XLC_VALUE_INT},
        {"float, default format", [](CXListCtrl& l) { l.SetItemText(0, 2, 3.14159f); }, 2, L" 3.14", XLC_VALUE_FLOAT},
        {"float, named default", [](CXListCtrl& l) { l.SetItemText(0, 2, 2.5f, L"%5.2f"); }, 2, L" 2.50",
         XLC_VALUE_FLOAT},
        {"float, own format", [](CXListCtrl& l) { l.SetItemText(0, 3, 0.125f, L"%.1f"); }, 3, L"0.1", XLC_VALUE_FLOAT},
        {"a text after a number", [](CXListCtrl& l) { l.SetItemText(0, 1, L"plain"); }, 1, L"plain", XLC_VALUE_NONE},
        {"a number after a text", [](CXListCtrl& l) { l.SetItemText(0, 1, 7); }, 1, L"7", XLC_VALUE_INT},
        {"the number changes", [](CXListCtrl& l) { l.SetItemText(0, 1, 8); }, 1, L"8", XLC_VALUE_INT},
    };
    for (const Case& c : cases) {
        c.set(list);
        EXPECT_EQ(list.GetItemText(0, c.column), c.text) << c.name;
        // Reads the same cell through the base class, as code would that knows nothing of typed
        // values.
        const CListCtrl& plain = list;
        EXPECT_EQ(plain.GetItemText(0, c.column), c.text) << c.name << ": as the plain list";
        wchar_t buffer[16] = {};
        // The third way to the text: GetItem copies it into a buffer of the caller's, which has to
        // hold the formed number as well.
        LVITEM item{};
        item.mask = LVIF_TEXT;
        item.iSubItem = c.column;
        item.pszText = buffer;
        item.cchTextMax = 16;
        ASSERT_TRUE(plain.GetItem(&item)) << c.name;
        EXPECT_STREQ(buffer, c.text) << c.name;
        EXPECT_EQ(list.GetItemValueType(0, c.column), c.type) << c.name;
    }
    // This has to come before the callback text below, which does make the list ask its parent.
    EXPECT_TRUE(host.asked.empty()) << "the list answers for its numbers itself";

    // A callback text the caller set stays the parent's to give.
    list.CListCtrl::SetItemText(0, 3, LPSTR_TEXTCALLBACK);
    EXPECT_EQ(list.GetItemText(0, 3), L"parent's");
    ASSERT_FALSE(host.asked.empty());
    for (const auto& cell : host.asked)
        EXPECT_EQ(cell, std::make_pair(0, 3)) << "the view may ask as well, for nothing else";
    list.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(XListCtrlTest, BatchInsertionReachesTheViewInOneChange) {
    Columns(3);
    m_list.AddItem(L"before");
    QWidget* widget = platform::ui::WidgetOf(m_list.m_hWnd);
    ASSERT_NE(widget, nullptr);
    // The widget behind the window may be the item view itself or may contain it, so both are
    // tried.
    auto* view = qobject_cast<QAbstractItemView*>(widget);
    if (!view)
        view = widget->findChild<QAbstractItemView*>();
    ASSERT_NE(view, nullptr);
    std::vector<std::pair<int, int>> insertions;
    // Records the first and last row of each insertion the model announces; the model's signal is
    // what the view reacts to.
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, view,
                     [&](const QModelIndex&, int first, int last) { insertions.emplace_back(first, last); });
    m_list.SetBatchInsertMode(true);
    for (int i = 0; i < 500; ++i) {
        const int row = m_list.AddItem(L"batch");
        m_list.SetItemText(row, 1, i);
        m_list.SetItemText(row, 2, L"text");
    }
    // During the batch the list and the view's model differ on purpose. The list already counts
    // 501 rows and answers for them, while the model still has one row and has announced nothing.
    EXPECT_TRUE(insertions.empty());
    EXPECT_EQ(view->model()->rowCount(), 1);
    EXPECT_EQ(m_list.GetItemCount(), 501);
    // Row 0 is "before", so the batch item with index i sits on row i + 1, and row 500 holds 499.
    EXPECT_EQ(m_list.GetItemText(500, 1), L"499");
    m_list.SetBatchInsertMode(false);
    // A single announcement for rows 1 to 500, both ends included, in place of 500 separate ones.
    const std::vector<std::pair<int, int>> once{{1, 500}};
    EXPECT_EQ(insertions, once);
    ASSERT_EQ(view->model()->rowCount(), 501);
    // The model has to deliver the texts set during the batch as well, not just the row count.
    EXPECT_EQ(view->model()->data(view->model()->index(500, 1), Qt::DisplayRole).toString(), QStringLiteral("499"));
    EXPECT_EQ(view->model()->data(view->model()->index(250, 2), Qt::DisplayRole).toString(), QStringLiteral("text"));
}

TEST_F(XListCtrlTest, AutosizeFitsTheColumnsIntoTheWindow) {
    Columns(4, 60);
    m_list.AddItem(L"row");
    CRect window;
    m_list.GetWindowRect(&window);
    for (int stretch : {-1, 2}) {
        m_list.AutosizeColumnWidth(stretch);
        int sum = 0;
        for (int c = 0; c < 4; ++c)
            sum += m_list.GetColumnWidth(c);
        // Whichever argument is used, the widths add up to the window width less 4 pixels.
        EXPECT_EQ(sum, window.Width() - 4) << stretch;
    }
}

// Fitting a column to its contents leaves room for its widest cell as drawn, and for its heading
// when asked.
TEST_F(XListCtrlTest, FittingAColumnHoldsItsWidestCellAsDrawn) {
    // Both columns start at 40, too narrow for the long texts, so a sufficient width afterwards
    // comes from the fitting.
    m_list.AddColumn(L"Name", LVCFMT_LEFT, 40);
    m_list.AddColumn(L"A heading much longer than its cells", LVCFMT_LEFT, 40);
    m_list.AddItem(L"short");
    m_list.AddItem(L"a considerably longer cell text");
    m_list.SetItemText(0, 1, L"x");
    CClientDC dc(&m_list);
    const int longest = dc.GetTextExtent(CString(L"a considerably longer cell text")).cx;
    m_list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    EXPECT_GE(m_list.GetColumnWidth(0), longest);

    const int heading = dc.GetTextExtent(CString(L"A heading much longer than its cells")).cx;
    // This kind of fitting looks at the cells alone: "x" is the widest text here, so the column
    // stays narrower than its heading.
    m_list.SetColumnWidth(1, LVSCW_AUTOSIZE);
    EXPECT_LT(m_list.GetColumnWidth(1), heading);
    // With the header included, the long heading decides the width.
    m_list.SetColumnWidth(1, LVSCW_AUTOSIZE_USEHEADER);
    EXPECT_GE(m_list.GetColumnWidth(1), heading);
}

// The texts are measured in the list's own font, not in the device context's first font.
TEST_F(XListCtrlTest, FittingAColumnMeasuresInTheListsFont) {
    CFont large;
    // The size is given in tenths of a point, so this is a 24 point font.
    ASSERT_TRUE(large.CreatePointFont(240, L"DejaVu Sans"));
    m_list.SetFont(&large);
    m_list.AddColumn(L"Heading", LVCFMT_LEFT, 20);
    m_list.AddItem(L"a considerably longer cell text");
    CClientDC dc(&m_list);
    CFont* const previous = dc.SelectObject(&large);
    const int cell = dc.GetTextExtent(CString(L"a considerably longer cell text")).cx;
    // The old font goes back in for two reasons: the next line measures with it, and a GDI font
    // should not be destroyed while it is selected.
    dc.SelectObject(previous);
    // If both fonts measured the same, the width check below could not tell which one the list had
    // used.
    ASSERT_GT(cell, dc.GetTextExtent(CString(L"a considerably longer cell text")).cx) << "the font is larger";
    m_list.SetColumnWidth(0, LVSCW_AUTOSIZE);
    EXPECT_GE(m_list.GetColumnWidth(0), cell);
}

TEST_F(XListCtrlTest, AutosizeAfterColumnsWentStaysWithinTheColumnsLeft) {
    Columns(7, 37);
    m_list.AddItem(L"row");
    CRect window;
    m_list.GetWindowRect(&window);
    // Gives the columns slightly different widths, 37, 38 and so on, fits them and returns the
    // sum. The widths are set anew on every call, so that there is something to distribute each
    // time.
    const auto fit = [&](int columns) {
        for (int c = 0; c < columns; ++c)
            m_list.SetColumnWidth(c, 37 + c);
        m_list.AutosizeColumnWidth(-1);
        int sum = 0;
        for (int c = 0; c < columns; ++c)
            sum += m_list.GetColumnWidth(c);
        return sum;
    };
    // The round-robin of the left-over pixels walks towards the last columns.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(fit(7), window.Width() - 4) << i;
    // Columns are removed from the end until two are left. The place remembered for the next
    // left-over pixel may then belong to a column that is gone, and the pixels still have to go to
    // the remaining ones.
    while (m_list.GetColumnCount() > 2)
        m_list.DeleteColumn(m_list.GetColumnCount() - 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fit(2), window.Width() - 4) << "two columns left, call " << i;
}

QColor PixelAt(const QImage& image, CPoint point) { return image.pixelColor(point.x, point.y); }

TEST_F(XListCtrlTest, CellsDrawTheirColoursBoxesAndProgressBars) {
    Columns(5, 120);
    for (int i = 0; i < 6; ++i) {
        const int row = m_list.AddItem(L"Kanal");
        m_list.SetItemText(row, 1, i * 10);
    }
    m_list.SetItemColors(0, 1, RGB(255, 255, 255), RGB(200, 30, 30));
    // The fifth colour is for a marker inside the cell; the pixel checks below tell it from the
    // green background.
    m_list.SetItemColors(1, 1, RGB(0, 0, 0), RGB(30, 160, 30), RGB(30, 30, 200));
    m_list.SetProgress(0, 3, true, L"%d Teile");
    // The third argument is the percentage: 50 has to fill the left half of the bar, and 0 in the
    // next row leaves the frame empty.
    m_list.UpdateProgress(0, 3, 50, 7);
    m_list.SetProgress(1, 3, true, nullptr);
    m_list.UpdateProgress(1, 3, 0, 0);
    m_list.SetCheckbox(2, 2, 1);
    m_list.SetCheckbox(3, 2, 2);
    m_list.SetRadioButton(4, 2, 3);
    m_list.SetRadioButton(5, 2, 4);
    m_list.SetEnabled(4, 0, false);
    m_list.SetBold(2, 0, true);
    const std::map<int, CString> items{{1, L"Getriebe"}, {2, L"Motor"}};
    m_list.SetComboBox(2, 4, &items, 2, 1);
    m_list.SetHyperlink(3, 4, true, true);
    m_list.SetItemText(3, 4, L"Bericht");
    int customCalls = 0;
    // This callback paints the whole cell itself. It counts its calls too, so the test can tell
    // that it ran as well as what it painted.
    m_list.SetCustomDraw(5, 4, [&customCalls](int, int, CDC* dc, const CRect& rect) {
        ++customCalls;
        dc->FillSolidRect(&rect, RGB(250, 200, 0));
    });
    m_list.SetCurSel(5, true);
    // Takes back the selection just made, so that no selected row mixes its highlight into the
    // sampled colours.
    m_list.SetNoSelection();

    const CString path = facettatest::PicturePath("xlist-filled.png");
    ASSERT_TRUE(platform::ui::RenderToPng(m_list, path));
    // The picture is read back from the file, so the checks see what was really written.
    const QImage image(QString::fromWCharArray(path.GetString()));
    ASSERT_FALSE(image.isNull());
    // The picture shows the whole window: cells sit below the header.
    CPoint client(0, 0);
    m_list.ClientToScreen(&client);
    CRect window;
    m_list.GetWindowRect(&window);
    // Cell rectangles are in client coordinates, but the picture starts at the window's outer
    // corner. This is the distance between the two origins.
    const CPoint offset(client.x - window.left, client.y - window.top);
    // Turns a distance from a cell's upper left corner into a point of the picture.
    const auto inside = [&](int row, int column, int dx, int dy) {
        CRect rect;
        m_list.GetSubItemRect(row, column, LVIR_BOUNDS, rect);
        return CPoint(rect.left + dx + offset.x, rect.top + dy + offset.y);
    };
    CRect progress;
    m_list.GetSubItemRect(0, 3, LVIR_BOUNDS, progress);
    EXPECT_EQ(PixelAt(image, inside(0, 1, 2, 2)), QColor(200, 30, 30)) << "cell background";
    // This point is one pixel below the cell's top edge, where the background must still show; the
    // next check looks at half height, where the marker must cover it.
    EXPECT_EQ(PixelAt(image, inside(1, 1, 40, 1)), QColor(30, 160, 30)) << "marker leaves the edge rows";
    EXPECT_NE(PixelAt(image, inside(1, 1, 3, progress.Height() / 2)), QColor(30, 160, 30)) << "marker drawn";
    // A COLORREF keeps red in its lowest byte, unlike Qt's packed colours, so the three channels
    // are passed over one by one.
    const QColor highlight = QColor(GetRValue(GetSysColor(COLOR_HIGHLIGHT)), GetGValue(GetSysColor(COLOR_HIGHLIGHT)),
                                    GetBValue(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_EQ(PixelAt(image, inside(0, 3, 4, 3)), highlight) << "half the bar filled";
    // Four pixels in from the right edge is well beyond the filled half.
    EXPECT_EQ(PixelAt(image, inside(0, 3, progress.Width() - 4, 3)), QColor(224, 224, 224)) << "the rest empty";
    EXPECT_EQ(PixelAt(image, inside(1, 3, 4, 3)), QColor(224, 224, 224)) << "0 percent: the empty frame";
    EXPECT_GT(customCalls, 0);
    EXPECT_EQ(PixelAt(image, inside(5, 4, 5, 5)), QColor(250, 200, 0)) << "the owner's drawing";
}

// The text beside a check box is cut with an ellipsis by the list's flag, in enabled and
// disabled cells alike.
TEST_F(XListCtrlTest, TheTextBesideACheckBoxFollowsTheEllipsisFlag) {
    Columns(2, 90);
    m_list.AddItem(L"row");
    m_list.SetCheckbox(0, 1, 1);
    // Far wider than the column of 90, so the text has to be cut in either mode.
    m_list.SetItemText(0, 1, L"WWWWWWWWWWWWWWWWWWWWWWWW");
    CRect cell;
    m_list.GetSubItemRect(0, 1, LVIR_BOUNDS, cell);
    CPoint client(0, 0);
    m_list.ClientToScreen(&client);
    CRect window;
    m_list.GetWindowRect(&window);
    // From here on the cell is in the picture's coordinates, ready for cropping.
    cell.OffsetRect(client.x - window.left, client.y - window.top);
    // Draws the list with the flag on or off and returns the cell's part alone, so that
    // differences elsewhere in the window do not count.
    const auto render = [&](bool ellipsis) {
        m_list.SetEllipsis(ellipsis);
        m_list.Invalidate();
        platform::ui::PumpPending();
        const CString path = facettatest::PicturePath("xlist-ellipsis.png");
        EXPECT_TRUE(platform::ui::RenderToPng(m_list, path));
        return QImage(QString::fromWCharArray(path.GetString())).copy(cell.left, cell.top, cell.Width(), cell.Height());
    };
    for (bool enabled : {true, false}) {
        m_list.SetEnabled(0, 1, enabled);
        const QImage cut = render(true);
        const QImage whole = render(false);
        ASSERT_FALSE(cut.isNull());
        EXPECT_NE(cut, whole) << "enabled " << enabled;
        // Switching the flag back has to give the first picture again. This shows that the
        // difference comes from the flag and not from drawing that varies by itself.
        EXPECT_EQ(render(true), cut) << "enabled " << enabled;
    }
}

TEST_F(XListCtrlTest, EmptyListShowsItsText) {
    Columns(2);
    m_list.SetEmptyListTextDefault();
    EXPECT_FALSE(m_list.GetEmptyListText().IsEmpty());
    m_list.SetEmptyListText(L"Nothing measured yet");
    const CString path = facettatest::PicturePath("xlist-empty.png");
    // The text was replaced after the window was shown, so the list is repainted before the
    // picture is taken.
    m_list.Invalidate();
    platform::ui::PumpPending();
    ASSERT_TRUE(platform::ui::RenderToPng(m_list, path));
    const QImage image(QString::fromWCharArray(path.GetString()));
    ASSERT_FALSE(image.isNull());
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 20) << "the text is drawn";
}

}  // namespace

namespace {

TEST_F(XListCtrlTest, PaintingDrawsOnlyTheVisibleRows) {
    Columns(3);
    int drawn = 0;
    // Draws nothing and only counts. It sits in one column, so a painted row adds one to the count
    // per paint.
    const auto count = [&drawn](int, int, CDC*, const CRect&) { ++drawn; };
    m_list.SetBatchInsertMode(true);
    for (int i = 0; i < 3000; ++i) {
        const int row = m_list.AddItem(L"row");
        m_list.SetCustomDraw(row, 1, count);
    }
    m_list.SetBatchInsertMode(false);
    const int page = m_list.GetCountPerPage();
    ASSERT_GT(page, 0);
    // The start, the middle and the very end of the 3000 rows, so the count is shown not to depend
    // on the position.
    for (int top : {0, 1500, 2999}) {
        m_list.EnsureVisible(top, FALSE);
        // Painting caused by the scrolling is finished here, before the counter is reset, or it
        // would be added to the count.
        platform::ui::PumpPending();
        drawn = 0;
        m_list.Invalidate();
        // UpdateWindow paints before it returns, so the counter is complete when it is read.
        m_list.UpdateWindow();
        EXPECT_GT(drawn, 0) << top;
        // The allowance of two is for rows that are only partly visible beyond the full page.
        EXPECT_LE(drawn, page + 2) << top;
    }
}

}  // namespace

namespace {

TEST_F(XListCtrlTest, HeaderClicksReachTheListDirectlyAlsoAsDoubleClicks) {
    Columns(3);
    for (int i = 0; i < 2; ++i)
        m_list.AddItem(L"row");
    // One box is unchecked and one checked, which matches the header state 3, mixed, set below.
    m_list.SetCheckbox(0, 1, 0);
    m_list.SetCheckbox(1, 1, 1);
    m_list.SetHeaderAutoCheckbox(true);
    m_list.SetHeaderCheckedState(1, 3);
    // A header without buttons of its own: its clicks reach the list only directly.
    m_list.ModifyStyle(0, LVS_NOSORTHEADER);
    m_list.SetHeaderDirectColumnClick();
    CRect item;
    // The rectangle is in the header's own coordinates, so the clicks are sent to the header
    // window and not to the list.
    m_list.Header().GetItemRect(1, &item);
    const CPoint at = item.CenterPoint();
    platform::ui::SendClick(m_list.Header().m_hWnd, at.x, at.y);
    platform::ui::PumpPending();
    EXPECT_EQ(m_list.GetHeaderCheckedState(1), 2) << "mixed becomes all checked";
    EXPECT_EQ(m_list.CountCheckedItems(1, 1), 2);
    // A double click acts as a second single click: unchecked, and checked again.
    platform::ui::SendClick(m_list.Header().m_hWnd, at.x, at.y, true);
    platform::ui::PumpPending();
    EXPECT_EQ(m_list.GetHeaderCheckedState(1), 2);
    EXPECT_EQ(m_list.CountCheckedItems(1, 1), 2);
    EXPECT_TRUE(platform::ui::RenderToPng(m_list, facettatest::PicturePath("xlist-header.png")));
}

TEST_F(XListCtrlTest, CellsAreToolsWithTheirOwnTips) {
    Columns(2);
    m_list.AddItem(L"row");
    m_list.AddItem(L"row");
    m_list.EnableItemToolTipps();
    m_list.SetDefaultToolTipText(L"default tip");
    // With its terminating null this fills the 80 characters of szText exactly. The list hands out
    // a text of this length by pointer and does not copy it.
    const CString longTip(L'x', 79);
    m_list.SetItemToolTipText(1, 1, longTip);
    m_list.SetItemToolTipText(0, 1, L"short tip");
    TTTOOLINFOW info{};
    // The tool id is the row times 256 plus the column plus 1, here 258. The added 1 keeps cell
    // (0, 0) from getting the id 0, and -1 is kept for no cell.
    EXPECT_EQ(m_list.OnToolHitTest(CellCentre(1, 1), &info), 1 * 256 + 1 + 1);
    EXPECT_EQ(info.hwnd, m_list.m_hWnd);
    EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACK);
    // Two columns of 110 end at 220, so this point lies to the right of the cells.
    EXPECT_EQ(m_list.OnToolHitTest(CPoint(600, 300), &info), -1) << "outside every cell";

    struct Case {
        int row, column;
        const wchar_t* expected;
        bool byPointer;
    };
    const Case cases[] = {{0, 1, L"short tip", false}, {0, 0, L"default tip", false}, {1, 1, longTip, true}};
    for (const Case& c : cases) {
        CPoint screen = CellCentre(c.row, c.column);
        m_list.ClientToScreen(&screen);
        // The request below names no cell, so the pointer has to stand over the wanted one before
        // the text is asked for.
        SetCursorPos(screen.x, screen.y);
        NMTTDISPINFOW request{};
        request.hdr.code = TTN_NEEDTEXTW;
        LRESULT result = 1;
        ASSERT_TRUE(m_list.OnToolTipText(0, &request.hdr, &result));
        // Cell (0, 0) has no tip of its own and answers with the default text.
        EXPECT_STREQ(request.lpszText, c.expected) << c.row << "," << c.column;
        // Short texts are copied into the request's own buffer, and lpszText then points there.
        EXPECT_EQ(request.lpszText != request.szText, c.byPointer) << c.row << "," << c.column;
    }
}

}  // namespace

namespace {

TEST_F(XListCtrlTest, ArrowKeysInASingleSelectionListPassOverDisabledRows) {
    m_list.ModifyStyle(0, LVS_SINGLESEL);
    Columns(2);
    for (int i = 0; i < 4; ++i)
        m_list.AddItem(L"row");
    // Without a column the call disables the whole row.
    m_list.SetEnabled(1, false);
    m_list.SetCurSel(0, true);
    // The list gets the focus before the keys are sent to it.
    m_list.SetFocus();
    platform::ui::PumpPending();
    platform::ui::SendKey(m_list.m_hWnd, VK_DOWN);
    platform::ui::PumpPending();
    // Down from row 0 meets the disabled row 1 and goes on to row 2.
    EXPECT_EQ(m_list.GetSelectedItem(), 2);
    platform::ui::SendKey(m_list.m_hWnd, VK_UP);
    platform::ui::PumpPending();
    EXPECT_EQ(m_list.GetSelectedItem(), 0) << "up from 2 lands on 1, disabled: the walk goes on upwards";
}

}  // namespace
