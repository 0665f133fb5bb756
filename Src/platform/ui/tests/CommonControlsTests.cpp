// Tree, tab, property sheet, tool tip, owner drawing and the common dialogs, on Qt's offscreen
// platform.

#include "platform/core/CodePage.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PropertySheet.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QTabBar>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace {

// Drives tree, tab, property sheet, tool tip, owner-drawn button and common dialogs through real
// windows and checks both what the parent is told and what state remains. The Host window records
// notifications in order and, through flags a test sets, refuses those that ask for permission. A
// test typically clears the record, acts on a control and compares the codes. Queued work runs
// when the test pumps messages, so checks that depend on it come after PumpPending or
// RunMessageLoop. The dialog tests need no user: each dialog answers from the values it was given.
enum : UINT {
    IDC_TREE = 2001,
    IDC_TAB,
    IDC_OWNER,
    IDC_PAGE_EDIT,
    IDC_PAGE_CHECK
};

// A plain parent window that records the notifications of its children.
class Host : public CWnd {
public:
    // One notification as it arrived. Fields that its code does not supply keep their null or zero
    // values. textGiven tells a missing text from an empty one, which the CString alone would show
    // alike.
    struct Note {
        UINT code;
        UINT action;
        HTREEITEM oldItem;
        HTREEITEM newItem;
        CString text;
        bool textGiven;
    };
    std::vector<Note> notes;
    // The refuse flags veto the matching request while set. They stay set until the test clears
    // them.
    bool refuseSelChange = false;
    bool refuseExpand = false;
    bool refuseTab = false;
    // This flag has the opposite sense of the refuse flags: TRUE lets the tree take the edited
    // text.
    BOOL acceptLabel = TRUE;
    CString tipText = L"tip from the owner";
    int tipRequests = 0;

    // Picks the structure behind lParam by the code in its header, copies what the tests compare
    // and puts the answer into *pResult. The values are copied because the structure belongs to
    // the sender and need not outlive the call.
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        Note note{header->code, 0, nullptr, nullptr, CString(), false};
        *pResult = 0;
        switch (header->code) {
        case TVN_SELCHANGING:
        case TVN_SELCHANGED:
        case TVN_ITEMEXPANDING:
        case TVN_ITEMEXPANDED: {
            auto* tree = reinterpret_cast<NMTREEVIEW*>(lParam);
            note.action = tree->action;
            note.oldItem = tree->itemOld.hItem;
            note.newItem = tree->itemNew.hItem;
            // Only the "changing" and "expanding" codes can be refused; the "changed" and
            // "expanded" codes share this branch just to be recorded.
            if (header->code == TVN_SELCHANGING && refuseSelChange)
                *pResult = TRUE;
            if (header->code == TVN_ITEMEXPANDING && refuseExpand)
                *pResult = TRUE;
            break;
        }
        case TVN_ENDLABELEDIT: {
            auto* info = reinterpret_cast<NMTVDISPINFO*>(lParam);
            note.newItem = info->item.hItem;
            // A cancelled edit arrives with a null text, so the pointer is tested before it is
            // copied.
            note.textGiven = info->item.pszText != nullptr;
            if (info->item.pszText)
                note.text = info->item.pszText;
            *pResult = acceptLabel;
            break;
        }
        case TCN_SELCHANGING: *pResult = refuseTab ? TRUE : FALSE; break;
        case TTN_GETDISPINFOW: {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
            ++tipRequests;
            // Copies at most 79 characters, one fewer than the 80 that szText holds.
            wcsncpy(info->szText, tipText, 79);
            break;
        }
        default: break;
        }
        notes.push_back(note);
        // The base class is called first for its own handling; "|| true" then reports the
        // notification as handled whatever it returned, so that the answer in *pResult is used.
        return CWnd::OnNotify(wParam, lParam, pResult) || true;
    }

    // Reduces the record to its codes in order of arrival, so that a whole sequence can be
    // compared at once and a surplus notification fails the test too.
    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const Note& note : notes)
            codes.push_back(note.code);
        return codes;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, L"host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 420, 320, nullptr, nullptr));
    }
    // The pump after the destruction runs the work it queued while the Host object still exists,
    // before the next test begins.
    void TearDown() override {
        host.DestroyWindow();
        platform::ui::PumpPending();
    }
    Host host;
};

// ---- Tree ----

class TreeTest : public ControlsTest {
protected:
    // The base class runs first because the tree needs the host window as its parent.
    // TVS_EDITLABELS is among the styles because the label test relies on it.
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(
            tree.Create(WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_HASLINES | TVS_EDITLABELS,
                        CRect(5, 5, 305, 255), &host, IDC_TREE));
        platform::ui::PumpPending();
    }
    CTreeCtrl tree;
};

// Many children at once land where TVI_SORT puts them one by one: into an empty parent, among
// sorted children, among children out of order, with texts equal but for case, and the handles
// answer in the order given with their texts, images and data.
TEST_F(TreeTest, ABatchOfSortedInsertsMakesTheTreeOfSingleOnes) {
    // The reference: this tree gets the same items one at a time with TVI_SORT, and the batch must
    // end in the same order.
    CTreeCtrl single;
    ASSERT_TRUE(single.Create(WS_VISIBLE | TVS_HASBUTTONS, CRect(310, 5, 500, 255), &host, IDC_TREE + 1));
    struct Case {
        const char* name;
        std::vector<const wchar_t*> before;  // appended with TVI_LAST first
        std::vector<const wchar_t*> added;
    };
    const std::vector<Case> cases{
        {"empty", {}, {L"pear", L"Apple", L"fig", L"apple", L"Banana", L"fig"}},
        {"sorted", {L"apple", L"kiwi", L"Plum"}, {L"zucchini", L"Apple", L"lime", L"KIWI", L"a"}},
        {"out of order", {L"plum", L"apple", L"melon"}, {L"banana", L"orange", L"zest", L"Apple", L""}},
    };
    // Lists the children of one parent as "text/data" in sibling order. The data tells equal texts
    // apart: the two "fig" items of the first case read "fig/102" and "fig/105", so a swap of the
    // two would show.
    auto texts = [](CTreeCtrl& tree, HTREEITEM parent) {
        std::vector<std::string> all;
        for (HTREEITEM child = tree.GetChildItem(parent); child; child = tree.GetNextSiblingItem(child))
            all.push_back(platform::WideToUtf8(tree.GetItemText(child).GetString()) + "/" +
                          std::to_string(tree.GetItemData(child)));
        return all;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both trees live through all the cases, so each case gets a new parent to start from.
        HTREEITEM batchParent = tree.InsertItem(L"batch");
        HTREEITEM singleParent = single.InsertItem(L"single");
        for (const wchar_t* text : c.before) {
            // Without a position the items are appended, so the third case really starts unsorted
            // as plum, apple, melon.
            tree.InsertItem(text, batchParent);
            single.InsertItem(text, singleParent);
        }
        std::vector<TVITEMW> items;
        for (size_t k = 0; k < c.added.size(); ++k) {
            TVITEMW item{};
            item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE;
            // pszText is declared writable, hence the cast; the literal it points to outlives the
            // batch call.
            item.pszText = const_cast<LPWSTR>(c.added[k]);
            item.lParam = static_cast<LPARAM>(100 + k);
            item.iImage = static_cast<int>(k);
            items.push_back(item);
            // The reference item gets no image; images are checked on the batch tree only.
            HTREEITEM one = single.InsertItem(TVIF_TEXT | TVIF_PARAM, c.added[k], 0, 0, 0, 0,
                                              static_cast<LPARAM>(100 + k), singleParent, TVI_SORT);
            ASSERT_NE(one, nullptr);
        }
        // Handle k belongs to items[k], not to the k-th place in the sorted tree. The checks below
        // rely on that.
        const std::vector<HTREEITEM> made = tree.InsertSortedItems(batchParent, items);
        ASSERT_EQ(made.size(), c.added.size());
        for (size_t k = 0; k < made.size(); ++k) {
            ASSERT_NE(made[k], nullptr);
            EXPECT_EQ(tree.GetParentItem(made[k]), batchParent);
            EXPECT_EQ(tree.GetItemText(made[k]), CString(c.added[k]));
            EXPECT_EQ(tree.GetItemData(made[k]), 100 + k);
            int image = -1, selected = -1;
            ASSERT_TRUE(tree.GetItemImage(made[k], image, selected));
            EXPECT_EQ(image, static_cast<int>(k));
        }
        EXPECT_EQ(texts(tree, batchParent), texts(single, singleParent));
        // The comparison above would also pass if both trees lost the same items, so the number of
        // children is checked as well.
        EXPECT_EQ(texts(tree, batchParent).size(), c.before.size() + c.added.size());
    }
    // An item that is not in the tree takes nothing.
    HTREEITEM gone = tree.InsertItem(L"gone");
    tree.DeleteItem(gone);
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.pszText = const_cast<LPWSTR>(L"x");
    // A batch under a deleted parent still answers with one entry per item, here a single null
    // handle, rather than with an empty list.
    EXPECT_EQ(tree.InsertSortedItems(gone, {item}), std::vector<HTREEITEM>{nullptr});
    single.DestroyWindow();
}

TEST_F(TreeTest, InsertedItemsKeepTheirPlaceAndData) {
    HTREEITEM fruit = tree.InsertItem(L"Fruit");
    HTREEITEM pear = tree.InsertItem(L"pear", fruit);
    // From here the order under "Fruit" grows step by step: Apple sorts before pear, zucchini
    // after it, "first" goes to the front, and "after apple" goes directly behind the item whose
    // handle is passed as its position.
    HTREEITEM apple = tree.InsertItem(L"Apple", fruit, TVI_SORT);
    HTREEITEM zucchini = tree.InsertItem(L"zucchini", fruit, TVI_SORT);
    HTREEITEM first = tree.InsertItem(L"first", fruit, TVI_FIRST);
    HTREEITEM afterApple = tree.InsertItem(L"after apple", fruit, apple);
    HTREEITEM veg = tree.InsertItem(L"Vegetables");
    ASSERT_TRUE(fruit && pear && apple && zucchini && first && afterApple && veg);
    EXPECT_TRUE(tree.SetItemData(pear, 77));

    EXPECT_EQ(tree.GetRootItem(), fruit);
    EXPECT_EQ(tree.GetNextSiblingItem(fruit), veg);
    EXPECT_EQ(tree.GetNextSiblingItem(veg), nullptr);
    std::vector<CString> order;
    for (HTREEITEM child = tree.GetChildItem(fruit); child; child = tree.GetNextSiblingItem(child)) {
        order.push_back(tree.GetItemText(child));
        EXPECT_EQ(tree.GetParentItem(child), fruit);
    }
    const std::vector<CString> expected{L"first", L"Apple", L"after apple", L"pear", L"zucchini"};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(tree.GetPrevSiblingItem(apple), first);
    EXPECT_EQ(tree.GetParentItem(fruit), nullptr);
    EXPECT_EQ(tree.GetItemData(pear), 77u);
    // Two top-level items and five children make 7; the count covers every level.
    EXPECT_EQ(tree.GetCount(), 7u);
    EXPECT_TRUE(tree.ItemHasChildren(fruit));
    EXPECT_FALSE(tree.ItemHasChildren(veg));
    // The address of an unrelated object stands in for a bad parent handle. The tree answers null,
    // so it has to recognise its own items rather than follow the pointer.
    EXPECT_EQ(tree.InsertItem(L"orphan", reinterpret_cast<HTREEITEM>(&host)), nullptr);

    EXPECT_TRUE(tree.SetItemText(pear, L"Pear"));
    EXPECT_EQ(tree.GetItemText(pear), CString(L"Pear"));
    // The tree was created without a check box style, yet the check state is kept and read back.
    EXPECT_FALSE(tree.GetCheck(pear));
    EXPECT_TRUE(tree.SetCheck(pear));
    EXPECT_TRUE(tree.GetCheck(pear));

    // Deleting "Fruit" takes its five children along, so the count falls from 7 to 1. The handle
    // of pear is stale after that, and asking for its text gives an empty string.
    EXPECT_TRUE(tree.DeleteItem(fruit));
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_EQ(tree.GetRootItem(), veg);
    EXPECT_EQ(tree.GetItemText(pear), CString());
    EXPECT_TRUE(tree.DeleteAllItems());
    EXPECT_EQ(tree.GetRootItem(), nullptr);
}

TEST_F(TreeTest, SelectionTellsTheParentAndMayBeRefused) {
    HTREEITEM a = tree.InsertItem(L"a");
    HTREEITEM b = tree.InsertItem(L"b");
    // Drops whatever the insertions reported, so that the indexes below count from the call under
    // test.
    host.notes.clear();
    ASSERT_TRUE(tree.SelectItem(a));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    ASSERT_EQ(host.Codes(), (std::vector<UINT>{TVN_SELCHANGING, TVN_SELCHANGED}));
    // Nothing was selected before, so the old item is null.
    EXPECT_EQ(host.notes[1].oldItem, nullptr);
    EXPECT_EQ(host.notes[1].newItem, a);
    EXPECT_EQ(tree.GetItemState(a, TVIS_SELECTED), TVIS_SELECTED);

    host.notes.clear();
    host.refuseSelChange = true;
    EXPECT_FALSE(tree.SelectItem(b));
    EXPECT_EQ(tree.GetSelectedItem(), a);
    // A refusal ends the exchange: the parent is asked, but no TVN_SELCHANGED follows and the old
    // selection stands.
    EXPECT_EQ(host.Codes(), (std::vector<UINT>{TVN_SELCHANGING}));

    // A click on an item's label selects it by mouse.
    host.refuseSelChange = false;
    host.notes.clear();
    CRect label;
    // TRUE asks for the rectangle of the text alone rather than the whole row, so a point 3 pixels
    // inside its left edge is on the label and not on the expand button.
    ASSERT_TRUE(tree.GetItemRect(b, &label, TRUE));
    platform::ui::SendClick(tree.m_hWnd, label.left + 3, label.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(tree.GetSelectedItem(), b);
    // Further notifications may follow the click, so only the first three and their order are
    // fixed: asking, changed, then the click itself.
    ASSERT_GE(host.notes.size(), 3u);
    EXPECT_EQ(host.notes[0].code, TVN_SELCHANGING);
    EXPECT_EQ(host.notes[0].action, TVC_BYMOUSE);
    EXPECT_EQ(host.notes[1].code, TVN_SELCHANGED);
    EXPECT_EQ(host.notes[1].oldItem, a);
    EXPECT_EQ(host.notes[1].newItem, b);
    EXPECT_EQ(host.notes[2].code, NM_CLICK);
    EXPECT_EQ(tree.HitTest(CPoint(label.left + 3, label.CenterPoint().y)), b);
}

TEST_F(TreeTest, ExpandingAsksTheParentFirst) {
    HTREEITEM parent = tree.InsertItem(L"parent");
    HTREEITEM child = tree.InsertItem(L"child", parent);
    HTREEITEM leaf = tree.InsertItem(L"leaf");
    host.notes.clear();
    host.refuseExpand = true;
    EXPECT_FALSE(tree.Expand(parent, TVE_EXPAND));
    // The parent's refusal keeps the item collapsed, and no TVN_ITEMEXPANDED is sent.
    EXPECT_EQ(tree.GetItemState(parent, TVIS_EXPANDED), 0u);
    EXPECT_EQ(host.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING}));

    host.refuseExpand = false;
    host.notes.clear();
    EXPECT_TRUE(tree.Expand(parent, TVE_EXPAND));
    EXPECT_EQ(tree.GetItemState(parent, TVIS_EXPANDED), TVIS_EXPANDED);
    ASSERT_EQ(host.Codes(), (std::vector<UINT>{TVN_ITEMEXPANDING, TVN_ITEMEXPANDED}));
    EXPECT_EQ(host.notes[0].action, TVE_EXPAND);
    EXPECT_EQ(host.notes[0].newItem, parent);
    // The next visible item shows the effect of expanding: it is the child while the parent is
    // open, and "leaf" again once it is collapsed.
    EXPECT_EQ(tree.GetNextVisibleItem(parent), child);
    // An item without children has nothing to open, so the call reports failure.
    EXPECT_FALSE(tree.Expand(leaf, TVE_EXPAND));

    host.notes.clear();
    EXPECT_TRUE(tree.Expand(parent, TVE_TOGGLE));
    EXPECT_EQ(tree.GetItemState(parent, TVIS_EXPANDED), 0u);
    EXPECT_EQ(tree.GetNextVisibleItem(parent), leaf);
    ASSERT_EQ(host.notes.size(), 2u);
    // The parent is told what the toggle comes to, not TVE_TOGGLE itself: the item was open, so
    // the action is TVE_COLLAPSE.
    EXPECT_EQ(host.notes[0].action, TVE_COLLAPSE);
}

TEST_F(TreeTest, LabelEditingCommitsOrCancels) {
    HTREEITEM item = tree.InsertItem(L"old name");
    // The edit control exists only while a label is edited. GetEditControl gives the same object
    // until then and null afterwards, so the pointer has to be fetched anew for each edit.
    CEdit* edit = tree.EditLabel(item);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(tree.GetEditControl(), edit);
    edit->SetWindowText(L"new name");
    // FALSE means "do not cancel": the text typed so far is offered to the parent and, if
    // accepted, stored.
    EXPECT_TRUE(tree.EndEditLabelNow(FALSE));
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(host.notes.back().code, TVN_ENDLABELEDIT);
    EXPECT_TRUE(host.notes.back().textGiven);
    EXPECT_EQ(host.notes.back().text, CString(L"new name"));
    EXPECT_EQ(tree.GetItemText(item), CString(L"new name"));

    // Cancelled: the parent gets no text, the item keeps its own.
    edit = tree.EditLabel(item);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"dropped");
    // Escape goes to the edit control, not to the tree, because the edit control is where the user
    // would be typing.
    platform::ui::SendKey(edit->m_hWnd, VK_ESCAPE);
    platform::ui::PumpPending();
    EXPECT_EQ(tree.GetEditControl(), nullptr);
    EXPECT_EQ(host.notes.back().code, TVN_ENDLABELEDIT);
    EXPECT_FALSE(host.notes.back().textGiven);
    EXPECT_EQ(tree.GetItemText(item), CString(L"new name"));

    // Committed but refused by the parent.
    host.acceptLabel = FALSE;
    edit = tree.EditLabel(item);
    ASSERT_NE(edit, nullptr);
    edit->SetWindowText(L"refused");
    platform::ui::SendKey(edit->m_hWnd, VK_RETURN);
    platform::ui::PumpPending();
    // The parent did receive the typed text. Its answer of FALSE is what makes the tree keep the
    // old one.
    EXPECT_EQ(host.notes.back().text, CString(L"refused"));
    EXPECT_EQ(tree.GetItemText(item), CString(L"new name"));
}

// ---- Tab ----

TEST_F(ControlsTest, TabClickAsksBeforeChangingAndProgramChangesAreSilent) {
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_VISIBLE, CRect(5, 5, 305, 205), &host, IDC_TAB));
    EXPECT_EQ(tab.InsertItem(0, L"One"), 0);
    EXPECT_EQ(tab.InsertItem(1, L"Two"), 1);
    EXPECT_EQ(tab.InsertItem(TCIF_TEXT | TCIF_PARAM, 2, L"Three", 0, 33), 2);
    EXPECT_EQ(tab.GetItemCount(), 3);
    TCITEM item{};
    WCHAR text[32] = {};
    item.mask = TCIF_TEXT | TCIF_PARAM;
    // The caller provides the buffer for the text and gives its size in characters in cchTextMax;
    // the mask selects the text and the value 33 stored with the tab.
    item.pszText = text;
    item.cchTextMax = 32;
    ASSERT_TRUE(tab.GetItem(2, &item));
    EXPECT_STREQ(text, L"Three");
    EXPECT_EQ(item.lParam, 33);
    platform::ui::PumpPending();

    host.notes.clear();
    EXPECT_EQ(tab.GetCurSel(), 0);
    // SetCurSel answers with the index selected before, here 0. A change made by the program sends
    // no notification, which the empty record below confirms.
    EXPECT_EQ(tab.SetCurSel(2), 0);
    EXPECT_EQ(tab.GetCurSel(), 2);
    EXPECT_TRUE(host.notes.empty());

    CRect second;
    ASSERT_TRUE(tab.GetItemRect(1, &second));
    // With the flag set, a click on tab 1 only asks: the selection stays at 2 and the first code
    // is TCN_SELCHANGING.
    host.refuseTab = true;
    platform::ui::SendClick(tab.m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(tab.GetCurSel(), 2);
    ASSERT_FALSE(host.notes.empty());
    EXPECT_EQ(host.notes[0].code, TCN_SELCHANGING);

    host.refuseTab = false;
    host.notes.clear();
    platform::ui::SendClick(tab.m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(tab.GetCurSel(), 1);
    const std::vector<UINT> codes = host.Codes();
    // Other codes may follow, such as the one for the click, so only the first two and their order
    // are checked.
    ASSERT_GE(codes.size(), 2u);
    EXPECT_EQ(codes[0], TCN_SELCHANGING);
    EXPECT_EQ(codes[1], TCN_SELCHANGE);

    // The display area lies inside the control, below the tabs.
    CRect area(0, 0, 300, 200);
    // FALSE turns the control's rectangle into the display area, TRUE turns a display area back
    // into the control's. The two must cancel out exactly, so the round trip ends at 0, 0, 300,
    // 200 again.
    tab.AdjustRect(FALSE, &area);
    EXPECT_GT(area.top, second.top);
    EXPECT_GT(area.left, 0);
    CRect back = area;
    tab.AdjustRect(TRUE, &back);
    EXPECT_EQ(back, CRect(0, 0, 300, 200));
    EXPECT_TRUE(tab.DeleteItem(0));
    EXPECT_EQ(tab.GetItemCount(), 2);
}

// With TCS_BOTTOM the tabs lie below the display area, and still answer clicks.
TEST_F(ControlsTest, BottomTabsLieBelowTheDisplayArea) {
    struct Case {
        DWORD style;
        bool below;
    };
    // The first case, without the style, is the counterpart: its tabs must end above the display
    // area, so the check on the position is shown to tell the two layouts apart.
    for (const Case& c : {Case{0, false}, Case{TCS_BOTTOM, true}, Case{TCS_BOTTOM | TCS_FLATBUTTONS, true}}) {
        SCOPED_TRACE(c.style);
        CTabCtrl tab;
        // The control measures exactly 300 by 200, the same as the rectangle given to AdjustRect,
        // so tab rectangles and display area can be compared directly.
        ASSERT_TRUE(tab.Create(WS_VISIBLE | c.style, CRect(0, 0, 300, 200), &host, IDC_TAB));
        tab.InsertItem(0, L"One");
        tab.InsertItem(1, L"Two");
        platform::ui::PumpPending();
        CRect second;
        ASSERT_TRUE(tab.GetItemRect(1, &second));
        CRect area(0, 0, 300, 200);
        tab.AdjustRect(FALSE, &area);
        EXPECT_GT(area.Height(), 0);
        if (c.below) {
            // The tabs take the strip between the bottom of the display area and the control's
            // edge at 200, while a margin still remains above the area.
            EXPECT_GE(second.top, area.bottom);
            EXPECT_LE(second.bottom, 200);
            EXPECT_GT(area.top, 0);
        } else {
            EXPECT_LE(second.bottom, area.top);
        }
        CRect back = area;
        tab.AdjustRect(TRUE, &back);
        EXPECT_EQ(back, CRect(0, 0, 300, 200));
        TCHITTESTINFO hit{{second.CenterPoint().x, second.CenterPoint().y}, 0};
        // The hit test and the click both use the centre of the second tab, so drawing position
        // and mouse position have to agree at the bottom as well.
        EXPECT_EQ(tab.HitTest(&hit), 1);
        platform::ui::SendClick(tab.m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
        platform::ui::PumpPending();
        EXPECT_EQ(tab.GetCurSel(), 1);
    }
}

// A detachable tab dragged off the tabs takes its page into a window of its own and hides; closing
// that window, or dragging its corner back onto the tabs, brings the page back and selects the tab.
TEST_F(ControlsTest, ADetachedTabsPageFloatsUntilItsWindowClosesOrDocks) {
    CTabCtrl tab;
    ASSERT_TRUE(tab.Create(WS_VISIBLE, CRect(0, 0, 400, 300), &host, IDC_TAB));
    // The pages are children of the host and siblings of the tab control. The tab control learns
    // which page goes with which tab only through EnableTabDetach.
    CListBox pages[2];
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pages[i].Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), &host, IDC_PAGE_EDIT + i));
        pages[i].AddString(i == 0 ? L"first" : L"second");
        tab.InsertItem(i, i == 0 ? L"One" : L"Two");
    }
    CRect area(0, 0, 400, 300);
    // This rectangle is kept to the end of the first docking, where the page has to return to
    // exactly this place.
    tab.AdjustRect(FALSE, &area);
    pages[0].MoveWindow(&area);
    pages[1].ShowWindow(SW_HIDE);
    EXPECT_FALSE(tab.IsTabDetachable(1));
    EXPECT_FALSE(tab.DetachTab(1)) << "not detachable";
    // Index 5 is refused because only two tabs exist.
    EXPECT_FALSE(tab.EnableTabDetach(5, &pages[1]));
    ASSERT_TRUE(tab.EnableTabDetach(0, &pages[0]));
    ASSERT_TRUE(tab.EnableTabDetach(1, &pages[1]));
    EXPECT_TRUE(tab.IsTabDetachable(1));
    platform::ui::PumpPending();

    // Counts the TCN_SELCHANGE notifications since the record was last cleared. Each count below
    // therefore depends on the host.notes.clear() before the action.
    auto heardSelChange = [&] {
        const std::vector<UINT> codes = host.Codes();
        return std::count(codes.begin(), codes.end(), TCN_SELCHANGE);
    };
    QWidget* page = platform::ui::WidgetOf(pages[0].m_hWnd);
    QWidget* hostWidget = platform::ui::WidgetOf(host.m_hWnd);
    // The mouse events go to the QTabBar inside the control's widget, since that is the widget
    // that holds the tabs.
    auto* bar = platform::ui::WidgetOf(tab.m_hWnd)->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // Press on the selected tab, then drag well below the tabs.
    const QPoint on = bar->tabRect(0).center();
    // A point 150 pixels below the middle of the tab lies well off the strip of tabs. The move and
    // the release both use it.
    const QPoint off = on + QPoint(0, 150);
    QMouseEvent press(QEvent::MouseButtonPress, on, bar->mapToGlobal(on), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A move names no button of its own, but the left button must be listed as held, or the move
    // would not count as a drag.
    QMouseEvent move(QEvent::MouseMove, off, bar->mapToGlobal(off), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, off, bar->mapToGlobal(off), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    host.notes.clear();
    // sendEvent delivers each event at once and in this order; the pump afterwards runs whatever
    // the drag queued.
    QApplication::sendEvent(bar, &press);
    QApplication::sendEvent(bar, &move);
    QApplication::sendEvent(bar, &release);
    platform::ui::PumpPending();
    ASSERT_TRUE(tab.IsTabDetached(0));
    EXPECT_FALSE(tab.IsTabDetached(1));
    QWidget* floating = page->window();
    EXPECT_NE(floating, hostWidget);
    EXPECT_EQ(floating->windowTitle(), QString("One"));
    EXPECT_TRUE(page->isVisible());
    // The tab is hidden rather than removed, so "Two" keeps index 1. As the hidden tab cannot stay
    // selected, the selection moves to 1, and the parent hears of it exactly once.
    EXPECT_FALSE(bar->isTabVisible(0));
    EXPECT_EQ(tab.GetItemCount(), 2) << "a detached tab keeps its index";
    EXPECT_EQ(tab.GetCurSel(), 1);
    EXPECT_EQ(heardSelChange(), 1);
    // The page still works as a list, and stays the host's child.
    pages[0].AddString(L"while floating");
    EXPECT_EQ(pages[0].GetCount(), 2);
    // The Qt window around the page has changed while its Win32 parent has not, so the page's
    // notifications still have the host as their destination.
    EXPECT_EQ(pages[0].GetParent(), &host);
    EXPECT_FALSE(tab.DetachTab(0)) << "already detached";

    host.notes.clear();
    // Closing the floating window docks the page instead of destroying it: tab 0 shows again and
    // is selected, with one notification.
    floating->close();
    platform::ui::PumpPending();
    EXPECT_FALSE(tab.IsTabDetached(0));
    EXPECT_EQ(page->window(), hostWidget);
    EXPECT_TRUE(bar->isTabVisible(0));
    EXPECT_EQ(tab.GetCurSel(), 0);
    EXPECT_TRUE(page->isVisible());
    CRect back;
    pages[0].GetWindowRect(&back);
    // The window rectangle is in screen coordinates and has to be converted before it can be
    // compared with the area stored in the host's coordinates.
    host.ScreenToClient(&back);
    EXPECT_EQ(back, area);
    EXPECT_EQ(heardSelChange(), 1);

    // The second tab, detached by the program, docks when its window's corner comes onto the tabs.
    ASSERT_TRUE(tab.DetachTab(1));
    platform::ui::PumpPending();
    QWidget* second = platform::ui::WidgetOf(pages[1].m_hWnd);
    ASSERT_NE(second->window(), hostWidget);
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(tab.GetCurSel(), 0);
    // The second tab is hidden at this moment, so the middle of the first one marks the strip.
    // Moving the floating window's corner there is enough to dock it, without any mouse event.
    second->window()->move(bar->mapToGlobal(bar->tabRect(0).center()));
    platform::ui::PumpPending();
    EXPECT_FALSE(tab.IsTabDetached(1));
    EXPECT_EQ(second->window(), hostWidget);
    EXPECT_EQ(tab.GetCurSel(), 1);

    // Turning detaching off, or deleting the tab, brings a floating page home first.
    ASSERT_TRUE(tab.DetachTab(1));
    // No page is needed to turn detaching off. The floating page is docked within the call, so the
    // checks follow without a pump.
    ASSERT_TRUE(tab.EnableTabDetach(1, nullptr, FALSE));
    EXPECT_FALSE(tab.IsTabDetached(1));
    EXPECT_EQ(second->window(), hostWidget);
    EXPECT_FALSE(tab.DetachTab(1));
    ASSERT_TRUE(tab.DetachTab(0));
    // Deleting the tab docks the page but does not destroy it: the list still holds "first" and
    // "while floating".
    ASSERT_TRUE(tab.DeleteItem(0));
    EXPECT_EQ(page->window(), hostWidget);
    EXPECT_EQ(pages[0].GetCount(), 2);
    // With the first tab deleted, "Two" has moved to index 0, so the second page is now registered
    // there.
    ASSERT_TRUE(tab.EnableTabDetach(0, &pages[1]));
    ASSERT_TRUE(tab.DetachTab(0));
    tab.DestroyWindow();
    platform::ui::PumpPending();
    EXPECT_EQ(second->window(), hostWidget) << "a tab control that goes gives its floating page back";

    // A page destroyed while it floats takes its window with it; its tab shows again.
    CTabCtrl again;
    ASSERT_TRUE(again.Create(WS_VISIBLE, CRect(0, 0, 400, 300), &host, IDC_TAB));
    again.InsertItem(0, L"Again");
    ASSERT_TRUE(again.EnableTabDetach(0, &pages[0]));
    // Counts the visible top-level windows of the application, so that a floating window left
    // behind without its page would be noticed. Only the difference from the count taken before
    // detaching matters.
    auto shownWindows = [] {
        const QWidgetList all = QApplication::topLevelWidgets();
        return std::count_if(all.begin(), all.end(), [](QWidget* w) { return w->isVisible(); });
    };
    const auto before = shownWindows();
    ASSERT_TRUE(again.DetachTab(0));
    EXPECT_EQ(shownWindows(), before + 1);
    pages[0].DestroyWindow();
    // The widget goes on one turn of the event loop, its window on the next.
    platform::ui::PumpPending();
    platform::ui::PumpPending();
    EXPECT_FALSE(again.IsTabDetached(0));
    EXPECT_EQ(shownWindows(), before);
}

// A list box makes no storage in advance; it answers how many items it will hold.
TEST_F(ControlsTest, ListStorageAnswersTheItemsItWillHold) {
    CListBox list;
    // There is no window yet, so the call fails rather than promise room.
    EXPECT_EQ(list.InitStorage(1000, 40), LB_ERRSPACE);
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 100), &host, IDC_PAGE_EDIT));
    list.AddString(L"a");
    list.AddString(L"b");
    // The answer is the sum of the 2 items present and the 1000 announced, while GetCount below
    // still gives 2.
    EXPECT_EQ(list.InitStorage(1000, 40), 1002);
    // A negative number of items is refused instead of being subtracted from the count.
    EXPECT_EQ(list.InitStorage(-1, 40), LB_ERRSPACE);
    EXPECT_EQ(list.GetCount(), 2);
}

// ---- Property sheet ----

constexpr UINT IDD_PAGE_ONE = 32001;
constexpr UINT IDD_PAGE_TWO = 32002;
const DialogTemplate kPageOne{WS_CHILD | DS_CONTROL,
                              0,
                              0,
                              0,
                              180,
                              90,
                              L"First",
                              nullptr,
                              8,
                              {{WC_EDIT, IDC_PAGE_EDIT, L"", WS_BORDER | WS_VISIBLE | WS_TABSTOP, 10, 10, 80, 14}}};
// The template's title also becomes the page's label in the sheet: the list look test reads
// "Second" back from the list.
const DialogTemplate kPageTwo{WS_CHILD | DS_CONTROL,
                              0,
                              0,
                              0,
                              200,
                              110,
                              L"Second",
                              nullptr,
                              8,
                              {{WC_BUTTON, IDC_PAGE_CHECK, L"Check", BS_AUTOCHECKBOX | WS_VISIBLE, 10, 10, 80, 12}}};
// These objects make the templates known under their ids during static initialisation, before any
// test runs. They have to stand below the templates, because objects in one file are constructed
// in order of declaration.
platform::ui::DialogTemplateRegistration g_pageOne(IDD_PAGE_ONE, kPageOne);
platform::ui::DialogTemplateRegistration g_pageTwo(IDD_PAGE_TWO, kPageTwo);

// Counts each call the sheet makes and then passes it to the base class. The counters show how
// often and for which pages the sheet asks, also where the visible result would be the same.
class CountingPage : public CPropertyPage {
public:
    explicit CountingPage(UINT id) : CPropertyPage(id) {}
    BOOL allowLeave = TRUE;
    int inits = 0;
    int activations = 0;
    int leaves = 0;
    int applies = 0;
    int resets = 0;
    BOOL OnInitDialog() override {
        ++inits;
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override {
        ++activations;
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override {
        ++leaves;
        // The attempt is counted before the answer is given, so refused attempts count as well.
        // When allowLeave is FALSE the base class is not called at all.
        return allowLeave && CPropertyPage::OnKillActive();
    }
    BOOL OnApply() override {
        ++applies;
        return CPropertyPage::OnApply();
    }
    void OnReset() override {
        ++resets;
        CPropertyPage::OnReset();
    }
};

TEST(PropertySheet, PagesSwitchUnlessTheActivePageRefusesAndApplyFollowsModified) {
    platform::ui::StartForTests();
    // The pages are declared before the sheet, so they are destroyed after it, and the sheet never
    // holds a pointer to a page that is gone.
    CountingPage one(IDD_PAGE_ONE);
    CountingPage two(IDD_PAGE_TWO);
    CPropertySheet sheet(L"Options");
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    ASSERT_TRUE(sheet.Create());
    platform::ui::PumpPending();

    // Only the first page exists until the second is shown.
    EXPECT_EQ(sheet.GetPageCount(), 2);
    EXPECT_EQ(sheet.GetActivePage(), &one);
    EXPECT_EQ(one.inits, 1);
    EXPECT_EQ(one.activations, 1);
    // A page's window is made when the page is first shown, so here the page object exists without
    // a handle.
    EXPECT_EQ(two.m_hWnd, nullptr);
    ASSERT_NE(sheet.GetTabControl(), nullptr);
    EXPECT_EQ(sheet.GetTabControl()->GetItemCount(), 2);
    ASSERT_NE(sheet.GetDlgItem(IDOK), nullptr);
    ASSERT_NE(sheet.GetDlgItem(IDCANCEL), nullptr);
    CWnd* apply = sheet.GetDlgItem(ID_APPLY_NOW);
    ASSERT_NE(apply, nullptr);
    EXPECT_FALSE(apply->IsWindowEnabled());
    // The page fills the tab's display area.
    CRect page;
    one.GetWindowRect(&page);
    CRect tabRect;
    sheet.GetTabControl()->GetWindowRect(&tabRect);
    EXPECT_TRUE(tabRect.PtInRect(page.TopLeft()));

    // The active page refuses: neither the program nor a tab click switches.
    one.allowLeave = FALSE;
    // Returning FALSE from OnKillActive blocks the change, and the second page is not even created
    // for it.
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    CRect second;
    ASSERT_TRUE(sheet.GetTabControl()->GetItemRect(1, &second));
    platform::ui::SendClick(sheet.GetTabControl()->m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 0);
    EXPECT_EQ(two.m_hWnd, nullptr);
    // One call for SetActivePage and one for the click: each attempt asks the page exactly once.
    EXPECT_EQ(one.leaves, 2);

    one.allowLeave = TRUE;
    platform::ui::SendClick(sheet.GetTabControl()->m_hWnd, second.CenterPoint().x, second.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.GetActivePage(), &two);
    ASSERT_NE(two.m_hWnd, nullptr);
    EXPECT_TRUE(two.IsWindowVisible());
    EXPECT_FALSE(one.IsWindowVisible());
    EXPECT_EQ(two.activations, 1);

    // A modified page enables Apply; Apply asks every created page and disables it again.
    two.SetModified();
    EXPECT_TRUE(apply->IsWindowEnabled());
    // The command is sent as the button itself would send it. SendMessage returns when it has been
    // handled, so the counters can be checked without a pump.
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED), reinterpret_cast<LPARAM>(apply->m_hWnd));
    // The first page is hidden by now but was created, so Apply reaches it as well as the page on
    // show.
    EXPECT_EQ(one.applies, 1);
    EXPECT_EQ(two.applies, 1);
    EXPECT_FALSE(apply->IsWindowEnabled());

    // Cancel resets the pages; the modeless sheet stays until it is closed.
    sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                      reinterpret_cast<LPARAM>(sheet.GetDlgItem(IDCANCEL)->m_hWnd));
    EXPECT_EQ(one.resets, 1);
    EXPECT_EQ(two.resets, 1);
    EXPECT_TRUE(sheet.IsWindow());
    // Only closing ends the modeless sheet. It takes the pages' windows with it, while the page
    // objects remain and report a null handle.
    sheet.SendMessage(WM_CLOSE);
    EXPECT_FALSE(sheet.IsWindow());
    EXPECT_EQ(one.m_hWnd, nullptr);
    platform::ui::PumpPending();
}

// The list look: the pages listed at the side, a click on an entry switches unless the active
// page refuses; the hidden tab control follows; the pages lie right of the list.
TEST(PropertySheet, ListLookListsThePagesAtTheSide) {
    platform::ui::StartForTests();
    CountingPage one(IDD_PAGE_ONE);
    CountingPage two(IDD_PAGE_TWO);
    CMFCPropertySheet sheet(L"Options");
    // The second value is the width of the list, which is measured again below.
    sheet.SetLook(CMFCPropertySheet::PropSheetLook_List, 120);
    sheet.AddPage(&one);
    sheet.AddPage(&two);
    ASSERT_TRUE(sheet.Create());
    platform::ui::PumpPending();
    CListBox* list = sheet.GetNavigationList();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    CString text;
    list->GetText(1, text);
    EXPECT_EQ(text, CString(L"Second"));
    EXPECT_EQ(list->GetCurSel(), 0);
    // The tab control is still there in this look, only hidden, and it keeps the active index
    // along with the list.
    ASSERT_NE(sheet.GetTabControl(), nullptr);
    EXPECT_FALSE(sheet.GetTabControl()->IsWindowVisible());
    CRect listRect;
    list->GetWindowRect(&listRect);
    EXPECT_EQ(listRect.Width(), 120);
    CRect page;
    one.GetWindowRect(&page);
    EXPECT_GT(page.left, listRect.right) << "the page right of the list";

    CRect entry;
    ASSERT_NE(list->GetItemRect(1, &entry), LB_ERR);
    // The click selects entry 1 in the list box first. When the page refuses to leave, the sheet
    // has to set the list back to entry 0, or list and page would disagree.
    one.allowLeave = FALSE;
    platform::ui::SendClick(list->m_hWnd, entry.CenterPoint().x, entry.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(sheet.GetActiveIndex(), 0);
    EXPECT_EQ(list->GetCurSel(), 0) << "taken back";
    one.allowLeave = TRUE;
    platform::ui::SendClick(list->m_hWnd, entry.CenterPoint().x, entry.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(sheet.GetActivePage(), &two);
    EXPECT_EQ(sheet.GetTabControl()->GetCurSel(), 1);
    ASSERT_NE(two.m_hWnd, nullptr);
    EXPECT_TRUE(two.IsWindowVisible());
    // A change by the program travels the other way: the sheet moves the list's selection.
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(list->GetCurSel(), 0) << "the list follows the program";
    sheet.SendMessage(WM_CLOSE);
    platform::ui::PumpPending();
}

TEST(PropertySheet, ModalSheetEndsWithTheButtonPressed) {
    platform::ui::StartForTests();
    // The sheet's handle is set on the GUI thread while the presser waits: the page hands it
    // over once the sheet shows it.
    struct HandingPage : CountingPage {
        using CountingPage::CountingPage;
        // Written on the GUI thread and read by the presser thread, hence atomic. It stays null
        // until the page is first activated.
        std::atomic<HWND> sheetWindow{nullptr};
        BOOL OnSetActive() override {
            sheetWindow = ::GetParent(m_hWnd);
            return CountingPage::OnSetActive();
        }
    };
    HandingPage one(IDD_PAGE_ONE);
    CPropertySheet sheet(L"Modal");
    sheet.AddPage(&one);
    // Leaves out the Apply button; OK still applies the page, as the count after DoModal shows.
    sheet.m_psh.dwFlags |= PSH_NOAPPLYNOW;
    EXPECT_FALSE(sheet.PressButton(PSBTN_OK));  // no window yet
    // OK is pressed from another thread once the sheet's own loop runs.
    std::thread presser([&one] {
        // Waits until the handle has been handed over and the sheet is visible. The short-circuit
        // keeps a null handle from being asked about.
        platform::testing::Eventually(
            [&one] { return one.sheetWindow && ::IsWindowVisible(one.sheetWindow) != FALSE; });
        ::PostMessageW(one.sheetWindow, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    // DoModal runs its own message loop on this thread and does not return until a button ends the
    // sheet, so the press has to come from elsewhere. The posted IDOK becomes its result.
    const INT_PTR result = sheet.DoModal();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(one.applies, 1);
    EXPECT_FALSE(sheet.IsWindow());
    // The presser refers to "one" by reference, so it has to finish before that object goes out of
    // scope.
    presser.join();
}

// ---- Tool tips ----

TEST_F(ControlsTest, ToolTipAsksItsOwnerForTheText) {
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&host));
    CRect area(10, 10, 110, 60);
    // LPSTR_TEXTCALLBACK stores no text for tool 5. The tip has to ask the host with
    // TTN_GETDISPINFOW when it is about to show.
    ASSERT_TRUE(tip.AddTool(&host, LPSTR_TEXTCALLBACK, &area, 5));
    EXPECT_EQ(tip.GetToolCount(), 1);
    // The delay of 20 milliseconds lets the tip appear well within the 300 milliseconds the
    // message loop runs below.
    tip.SetDelayTime(TTDT_INITIAL, 20);
    // A mouse move made by hand. The point 40, 30 lies inside the tool's area, which reaches from
    // 10, 10 to 110, 60; the point 300, 200 used later lies outside.
    MSG move{host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(40, 30), 0, POINT{0, 0}};
    tip.RelayEvent(&move);
    platform::ui::RunMessageLoop(300);
    EXPECT_EQ(host.tipRequests, 1);
    EXPECT_TRUE(tip.IsWindowVisible());
    CString shown;
    tip.GetWindowText(shown);
    EXPECT_EQ(shown, host.tipText);

    // Leaving the tool hides the tip; a fixed text needs no request.
    MSG away{host.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(300, 200), 0, POINT{0, 0}};
    tip.RelayEvent(&away);
    EXPECT_FALSE(tip.IsWindowVisible());
    // Replaces the callback by a fixed text for the same window and id. The request count then
    // stays at 1 when the tip shows again.
    tip.UpdateTipText(L"fixed", &host, 5);
    CString stored;
    tip.GetText(stored, &host, 5);
    EXPECT_EQ(stored, CString(L"fixed"));
    tip.RelayEvent(&move);
    platform::ui::RunMessageLoop(300);
    EXPECT_EQ(host.tipRequests, 1);
    tip.GetWindowText(shown);
    EXPECT_EQ(shown, CString(L"fixed"));
    tip.Activate(FALSE);
    EXPECT_FALSE(tip.IsWindowVisible());
    tip.DestroyWindow();
}

// ---- Owner drawing ----

class RedButton : public CButton {
public:
    int draws = 0;
    // Paints the whole button red and then a blue field 10 pixels inside it, so that a picture can
    // tell edge, middle and surroundings apart. The colours and the inset are tied to the pixels
    // sampled in the next test.
    void DrawItem(LPDRAWITEMSTRUCT item) override {
        ++draws;
        ASSERT_EQ(item->CtlType, ODT_BUTTON);
        // Wraps the device context that came with the request. The button does not own it and must
        // not delete it.
        CDC* dc = CDC::FromHandle(item->hDC);
        ASSERT_NE(dc, nullptr);
        dc->FillSolidRect(&item->rcItem, RGB(220, 0, 0));
        CRect inner(item->rcItem);
        inner.DeflateRect(10, 10);
        dc->FillSolidRect(&inner, RGB(0, 0, 200));
    }
};

TEST_F(ControlsTest, OwnerDrawnButtonShowsItsDrawing) {
    RedButton button;
    ASSERT_TRUE(button.Create(L"", WS_VISIBLE | BS_OWNERDRAW, CRect(20, 20, 120, 80), &host, IDC_OWNER));
    platform::ui::PumpPending();
    platform::testing::TempFolder temp;
    const std::filesystem::path file = temp / "sonvara-owner-draw.png";
    ASSERT_TRUE(platform::ui::RenderToPng(host, file.wstring().c_str()));
    // How often the button is painted is not fixed, so one drawing is enough.
    EXPECT_GT(button.draws, 0);
    QImage picture(QString::fromStdString(file.string()));
    ASSERT_FALSE(picture.isNull());
    // The button covers 20, 20 to 120, 80 in the host. The point 24, 24 is 4 pixels in and so on
    // the red rim; 70, 50 is the middle of the blue field; 150, 150 is outside the button.
    const QColor edge = picture.pixelColor(24, 24);
    const QColor centre = picture.pixelColor(70, 50);
    const QColor outside = picture.pixelColor(150, 150);
    EXPECT_EQ(edge, QColor(220, 0, 0));
    EXPECT_EQ(centre, QColor(0, 0, 200));
    EXPECT_NE(outside, QColor(220, 0, 0));
}

// ---- Common dialogs ----

class DialogFiles : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        // The temporary stream closes the file at the end of the statement, so data.txt is
        // complete before a dialog looks for it.
        std::ofstream(folder / "data.txt") << "x";
    }
    platform::testing::TempFolder folder{"sonvara-dialogs"};
};

TEST_F(DialogFiles, OpenDialogAnswersWithTheProposedFileWithoutDisplay) {
    // lpstrInitialDir holds only a pointer, so the folder's text needs a named string that lives
    // until DoModal has returned.
    const CString initial(folder.Path().wstring().c_str());
    CFileDialog open(TRUE, L"txt", L"data.txt", OFN_FILEMUSTEXIST, L"Text (*.txt)|*.txt|All files (*.*)|*.*||");
    open.m_ofn.lpstrInitialDir = initial;
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), CString((folder / "data.txt").wstring().c_str()));
    EXPECT_EQ(open.GetFileName(), CString(L"data.txt"));
    EXPECT_EQ(open.GetFileExt(), CString(L"txt"));
    EXPECT_EQ(open.GetFileTitle(), CString(L"data"));
    POSITION pos = open.GetStartPosition();
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(open.GetNextPathName(pos), open.GetPathName());
    // GetNextPathName moves the position on and sets it to null after the last name; with one file
    // that is after the first call.
    EXPECT_EQ(pos, nullptr);

    CFileDialog missing(TRUE, nullptr, L"absent.txt", OFN_FILEMUSTEXIST);
    missing.m_ofn.lpstrInitialDir = initial;
    // The proposed file does not exist and OFN_FILEMUSTEXIST is set, so the dialog counts as
    // cancelled. With no proposal at all, as below, it is cancelled too.
    EXPECT_EQ(missing.DoModal(), IDCANCEL);
    CFileDialog nothing(TRUE);
    EXPECT_EQ(nothing.DoModal(), IDCANCEL);
}

// With multiple selection, quoted names in the name box choose several files, as on Windows.
TEST_F(DialogFiles, OpenDialogTakesSeveralQuotedNamesWithMultipleSelection) {
    std::ofstream(folder / "more.txt") << "y";
    const CString initial(folder.Path().wstring().c_str());
    CFileDialog open(TRUE, nullptr, L"\"data.txt\" \"more.txt\"", OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT);
    open.m_ofn.lpstrInitialDir = initial;
    ASSERT_EQ(open.DoModal(), IDOK);
    std::vector<CString> chosen;
    for (POSITION pos = open.GetStartPosition(); pos != nullptr;)
        chosen.push_back(open.GetNextPathName(pos));
    EXPECT_EQ(chosen, (std::vector<CString>{CString((folder / "data.txt").wstring().c_str()),
                                            CString((folder / "more.txt").wstring().c_str())}));

    // One missing file cancels the whole choice; without multiple selection the quotes are a name.
    CFileDialog missing(TRUE, nullptr, L"\"data.txt\" \"absent.txt\"", OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT);
    missing.m_ofn.lpstrInitialDir = initial;
    EXPECT_EQ(missing.DoModal(), IDCANCEL);
    // Without OFN_ALLOWMULTISELECT the whole text, quotes included, is taken as one file name, and
    // no such file exists.
    CFileDialog single(TRUE, nullptr, L"\"data.txt\" \"more.txt\"", OFN_FILEMUSTEXIST);
    single.m_ofn.lpstrInitialDir = initial;
    EXPECT_EQ(single.DoModal(), IDCANCEL);
}

// The core's questions through the dialog: several names with multiple selection (in a name
// buffer of the request's size), one otherwise; a cancelled question leaves the paths.
TEST_F(DialogFiles, TheCoresQuestionsGoThroughTheFileDialog) {
    std::ofstream(folder / "more.txt") << "y";
    platform::OpenFileRequest request;
    request.initialFolder = CString(folder.Path().wstring().c_str());
    // The names are deliberately out of alphabetical order; the paths come back in the order given
    // here.
    request.fileName = L"\"more.txt\" \"data.txt\"";
    request.flags = OFN_FILEMUSTEXIST | OFN_ALLOWMULTISELECT;
    request.nameChars = 260000;
    std::vector<CString> paths;
    ASSERT_TRUE(platform::ui::AskWithFileDialog(TRUE, request, paths));
    EXPECT_EQ(paths, (std::vector<CString>{CString((folder / "more.txt").wstring().c_str()),
                                           CString((folder / "data.txt").wstring().c_str())}));

    request.fileName = L"\"data.txt\" \"absent.txt\"";
    EXPECT_FALSE(platform::ui::AskWithFileDialog(TRUE, request, paths));
    // Both paths from the first question are still there, so a caller can keep its earlier choice
    // after a cancel.
    EXPECT_EQ(paths.size(), 2u);

    request.fileName = L"data.txt";
    request.flags = OFN_FILEMUSTEXIST;
    request.nameChars = 0;
    ASSERT_TRUE(platform::ui::AskWithFileDialog(TRUE, request, paths));
    // A successful question replaces the earlier paths instead of adding to them: two become one.
    EXPECT_EQ(paths, std::vector<CString>{CString((folder / "data.txt").wstring().c_str())});
}

TEST_F(DialogFiles, SaveDialogProposesAndRefusesToOverwriteWithoutDisplay) {
    const CString initial(folder.Path().wstring().c_str());
    CFileDialog save(FALSE, L"csv", L"result", OFN_OVERWRITEPROMPT, L"Tables (*.csv)|*.csv||");
    save.m_ofn.lpstrInitialDir = initial;
    ASSERT_EQ(save.DoModal(), IDOK);
    // "result" has no extension, so the default extension is appended. No such file exists, so the
    // overwrite question does not arise.
    EXPECT_EQ(save.GetFileName(), CString(L"result.csv"));
    EXPECT_EQ(save.GetFolderPath(), initial);
    // The overwrite question's default answer is No.
    CFileDialog overwrite(FALSE, nullptr, L"data.txt", OFN_OVERWRITEPROMPT);
    overwrite.m_ofn.lpstrInitialDir = initial;
    EXPECT_EQ(overwrite.DoModal(), IDCANCEL);
}

TEST(CommonDialogs, ColourAndFontDialogsKeepTheirInitialChoiceWithoutDisplay) {
    platform::ui::StartForTests();
    CColorDialog colour(RGB(10, 20, 30), CC_FULLOPEN);
    EXPECT_EQ(colour.DoModal(), IDOK);
    EXPECT_EQ(colour.GetColor(), RGB(10, 20, 30));

    LOGFONT initial{};
    // A negative height gives the character height in pixels. 16 pixels at 96 per inch are 16 * 72
    // / 96 = 12 points, and GetSize answers in tenths of a point, hence 120 below.
    initial.lfHeight = -16;
    initial.lfWeight = FW_BOLD;
    initial.lfItalic = 1;
    // The structure was zeroed and one character is left untouched, so the face name stays
    // terminated whatever its length.
    wcsncpy(initial.lfFaceName, L"Courier", LF_FACESIZE - 1);
    CFontDialog font(&initial);
    EXPECT_EQ(font.DoModal(), IDOK);
    EXPECT_EQ(font.GetFaceName(), CString(L"Courier"));
    EXPECT_TRUE(font.IsBold());
    EXPECT_TRUE(font.IsItalic());
    EXPECT_EQ(font.GetSize(), 120);
    LOGFONT chosen{};
    font.GetCurrentFont(&chosen);
    EXPECT_EQ(chosen.lfHeight, -16);
}

TEST_F(DialogFiles, FolderBrowserConfirmsTheFolderItOpenedAt) {
    // The callback has to be a plain function pointer, so its lambda cannot capture anything.
    // Static strings are how it reads the start folder and hands back the status.
    static std::wstring start;
    start = folder.Path().wstring();
    static std::wstring status;
    // A static string keeps its value if the test is repeated in the same process, so it is
    // emptied before use.
    status.clear();
    WCHAR display[MAX_PATH] = {};
    BROWSEINFO info{};
    info.pszDisplayName = display;
    info.lpszTitle = L"Pick";
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
    // On initialisation the callback selects the start folder; TRUE says that the value passed is
    // a path and not an id list. That selection then comes back as BFFM_SELCHANGED with an id
    // list, which is turned into a path and stored.
    info.lpfn = [](HWND hwnd, UINT message, LPARAM lParam, LPARAM) -> int {
        if (message == BFFM_INITIALIZED)
            ::SendMessageW(hwnd, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(start.c_str()));
        if (message == BFFM_SELCHANGED) {
            WCHAR path[MAX_PATH] = {};
            if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
                status = path;
        }
        return 0;
    };
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
    ASSERT_NE(chosen, nullptr);
    WCHAR path[MAX_PATH] = {};
    ASSERT_TRUE(SHGetPathFromIDListW(chosen, path));
    EXPECT_EQ(std::wstring(path), start);
    // The status equals the start folder only if the selection made by the callback was reported
    // back to it.
    EXPECT_EQ(status, start);
    EXPECT_EQ(std::wstring(display), folder.Path().filename().wstring());
    // The id list returned by the browser belongs to the caller and is released with the COM
    // allocator.
    CoTaskMemFree(chosen);

    // Without a starting folder there is nothing to confirm.
    info.lpfn = nullptr;
    EXPECT_EQ(SHBrowseForFolderW(&info), nullptr);
}

}  // namespace
