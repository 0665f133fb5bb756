// A right click on a tree item: while the parent hears NM_RCLICK the clicked item is the drop
// target (so the parent can find it), the selection stays, and afterwards nothing is marked.

#include "platform/ui/TreeCtrl.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

namespace {

// Stands in for a window that opens a context menu. It notes the tree's state inside the
// notification, because the drop mark is gone once the click has been handled.
class RightClickParent : public CWnd {
public:
    CTreeCtrl tree;
    HTREEITEM seenDrop = nullptr;
    HTREEITEM seenSelected = nullptr;
    int clicks = 0;

    // Setting the result to 1 and returning TRUE reports the right click as handled. Other
    // notifications return FALSE and leave the result untouched.
    BOOL OnNotify(WPARAM, LPARAM lParam, LRESULT* result) override {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (header->code == NM_RCLICK) {
            ++clicks;
            seenDrop = tree.GetDropHilightItem();
            seenSelected = tree.GetSelectedItem();
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
};

TEST(TreeRightClick, TheClickedItemIsTheDropTargetWhileTheParentHearsOfIt) {
    platform::ui::StartForTests();
    RightClickParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, L"tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 160), nullptr, 0));
    ASSERT_TRUE(parent.tree.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 160), &parent, 1));
    HTREEITEM first = parent.tree.InsertItem(L"First");
    HTREEITEM second = parent.tree.InsertItem(L"Second");
    // The selection is put on the other item, so that the selected and the clicked item can be
    // told apart.
    parent.tree.SelectItem(first);
    platform::ui::PumpPending();
    CRect text;
    ASSERT_TRUE(parent.tree.GetItemRect(second, &text, TRUE));
    // TRUE above asks for the label's rectangle, so its centre is a point on the item's text.
    platform::ui::SendRightClick(parent.tree.m_hWnd, text.CenterPoint().x, text.CenterPoint().y);
    platform::ui::PumpPending();
    EXPECT_EQ(parent.clicks, 1);
    EXPECT_EQ(parent.seenDrop, second);
    EXPECT_EQ(parent.seenSelected, first) << "the selection stays";
    EXPECT_EQ(parent.tree.GetDropHilightItem(), nullptr) << "unmarked afterwards";
    EXPECT_EQ(parent.tree.GetItemState(second, TVIS_DROPHILITED), 0U);

    // y = 150 lies inside the 160 high tree but below its two rows. seenDrop still holds the
    // second item from the first click, so a null afterwards shows that this click wrote it.
    platform::ui::SendRightClick(parent.tree.m_hWnd, 100, 150);
    platform::ui::PumpPending();
    EXPECT_EQ(parent.clicks, 2);
    EXPECT_EQ(parent.seenDrop, nullptr) << "below the items nothing is marked";
    parent.tree.DestroyWindow();
    parent.DestroyWindow();
}

}  // namespace
