// The tree of keyed objects: sorted insertion, searches by key pattern, the record pool, the
// double-click message and the keys it passes on.

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/XTreeCtrl.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace {

class DoubleClickParent : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_XTREECTRL_DBLCLK)
            items.push_back(reinterpret_cast<HTREEITEM>(lParam));
        return CWnd::WindowProc(message, wParam, lParam);
    }
    std::vector<HTREEITEM> items;
};

class XTree : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(parent.CreateEx(0, nullptr, L"tree", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0));
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                                CRect(0, 0, 300, 300), &parent, 5));
    }
    void TearDown() override { parent.DestroyWindow(); }
    std::vector<int> ChildIds(HTREEITEM item) {
        std::vector<int> ids;
        for (HTREEITEM child = item == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(item); child;
             child = tree.GetNextSiblingItem(child))
            ids.push_back(tree.GetItemId(child));
        return ids;
    }
    DoubleClickParent parent;
    CXTreeCtrl tree;
};

TEST_F(XTree, SortValuesOrderChildrenAndEqualValuesFollowEarlierOnes) {
    HTREEITEM group = tree.InsertTreeItem(L"group", 0, 0, nullptr, 1, 100);
    int id = 0;
    for (int sort : {5, 1, 5, 3})
        tree.InsertTreeItem(L"child", 0, 0, group, 2, id++, TVI_LAST, sort);
    EXPECT_EQ(ChildIds(group), (std::vector<int>{1, 3, 0, 2})) << "1, 3, then the first 5 before the second";
    tree.InsertTreeItem(L"b", nullptr, TVI_LAST, static_cast<int>(reinterpret_cast<intptr_t>(TVI_SORT)));
    tree.InsertTreeItem(L"a", nullptr, TVI_LAST, static_cast<int>(reinterpret_cast<intptr_t>(TVI_SORT)));
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), CString(L"a")) << "TVI_SORT sorts by text";
}

TEST_F(XTree, PatternsExactMatchesTextsAndCollections) {
    const int keyA[6] = {1, 2, 3, 4, 5, 6};
    const int keyB[6] = {1, 9, 9, 9, 9, 9};
    const int keyC[8] = {7, 2, 3, 4, 5, 6, 7, 8};
    HTREEITEM top = tree.InsertTreeItem(L"top", 0, 0, nullptr, 1, 10);
    HTREEITEM a = tree.InsertTreeItem(L"a", 0, 0, top, 2, 11);
    HTREEITEM b = tree.InsertTreeItem(L"b", 0, 0, a, 2, 12);
    HTREEITEM c = tree.InsertTreeItem(L"c", 0, 0, nullptr, 2, 13);
    tree.SetItemData(a, 2, 11, keyA);
    tree.SetItemData(b, 2, 12, keyB, 70, 80);
    tree.SetItemData8(c, 2, 13, keyC);
    EXPECT_EQ(tree.GetItemClavis(a)[6], -1) << "six ints set the last two to -1";
    EXPECT_EQ(tree.GetItemClavis(b)[7], 80);

    const int firstIsOne[8] = {1, -1, -1, -1, -1, -1, -1, -1};
    EXPECT_EQ(tree.FindItem(2, -1, firstIsOne, TVI_ROOT, false), a) << "depth first: a before b";
    EXPECT_EQ(tree.FindItem(2, -1, firstIsOne, b, false), b);
    EXPECT_EQ(tree.FindItem(2, 12, nullptr, TVI_ROOT, true), b) << "exact with a null key: type and id only";
    EXPECT_EQ(tree.FindItem(2, 12, firstIsOne, TVI_ROOT, true), nullptr);
    EXPECT_EQ(tree.FindItem(2, -1, nullptr, L"c", TVI_ROOT, false), c);
    EXPECT_EQ(tree.FindItem(2, -1, nullptr, L"C", TVI_ROOT, false), nullptr) << "texts are case-sensitive";
    EXPECT_EQ(tree.FindChildItem(2, -1, nullptr, nullptr, TVI_ROOT, false), c) << "only direct children";
    EXPECT_EQ(tree.FindChildItem(-1, -1, nullptr, nullptr, top, false), a);

    std::list<HTREEITEM> found;
    EXPECT_EQ(tree.FindAllItems(found, 2, -1, nullptr, TVI_ROOT, false), 2) << "the subtree of the first item";
    EXPECT_EQ(found, (std::list<HTREEITEM>{a, b}));
    found.clear();
    EXPECT_EQ(tree.CollectAllItems(found, top), 3);
    EXPECT_EQ(found, (std::list<HTREEITEM>{top, a, b}));
    EXPECT_EQ(tree.GetItemType(nullptr), -1);
    EXPECT_EQ(tree.GetItemClavis(nullptr), nullptr);
    EXPECT_FALSE(tree.SetItemDataPtr(nullptr, this));
}

TEST_F(XTree, RecordsGoBackToThePoolAndAreReused) {
    for (int i = 0; i < 4; ++i)
        tree.InsertTreeItem(L"x", 0, 0, nullptr, 1, i);
    EXPECT_EQ(tree.RecordsInUse(), 4u);
    HTREEITEM first = tree.GetRootItem();
    tree.InsertTreeItem(L"child", 0, 0, first, 1, 9);
    tree.DeleteTreeItem(first);
    EXPECT_EQ(tree.RecordsInUse(), 3u);
    EXPECT_EQ(tree.RecordsInStock(), 2u) << "the item's and its child's";
    tree.ResetContent();
    EXPECT_EQ(tree.RecordsInStock(), 5u);
    for (int i = 0; i < 5; ++i)
        tree.InsertTreeItem(L"again", 0, 0, nullptr, 3, i);
    EXPECT_EQ(tree.RecordsInStock(), 0u) << "no new records";
    EXPECT_EQ(tree.RecordsInUse(), 5u);
    EXPECT_EQ(tree.GetItemType(tree.GetRootItem()), 3) << "reused records start afresh";
    EXPECT_EQ(tree.GetItemClavis(tree.GetRootItem())[0], -1);
}

TEST_F(XTree, DoubleClickIsReportedAndTheOwnActionCanBeSwitchedOff) {
    HTREEITEM top = tree.InsertTreeItem(L"top", 0, 0, nullptr, 1, 1);
    tree.InsertTreeItem(L"child", 0, 0, top, 1, 2);
    tree.DontHandleDoubleclick();
    CRect text;
    ASSERT_TRUE(tree.GetItemRect(top, &text, TRUE));
    platform::ui::SendClick(tree.m_hWnd, text.CenterPoint().x, text.CenterPoint().y, true);
    platform::ui::PumpPending();
    EXPECT_EQ(parent.items, std::vector<HTREEITEM>{top});
    EXPECT_FALSE(tree.GetItemState(top, TVIS_EXPANDED) & TVIS_EXPANDED) << "stays collapsed";
    tree.DontAbsorbKeys(0);
    platform::ui::SendClick(tree.m_hWnd, text.CenterPoint().x, text.CenterPoint().y, true);
    platform::ui::PumpPending();
    EXPECT_EQ(parent.items.size(), 2u);
    EXPECT_TRUE(tree.GetItemState(top, TVIS_EXPANDED) & TVIS_EXPANDED) << "the tree's own action";

    tree.ExpandTree(0);
    EXPECT_FALSE(tree.GetItemState(top, TVIS_EXPANDED) & TVIS_EXPANDED);
    tree.ExpandTree(-1);
    EXPECT_TRUE(tree.GetItemState(top, TVIS_EXPANDED) & TVIS_EXPANDED);
}

TEST(XTreeKeys, KeyGroupsPassedOn) {
    struct Case {
        unsigned flags;
        UINT key;
        bool passes;
    };
    const Case cases[] = {{0, 'A', false},          {255, 'A', true},       {0x04, 'Q', true},
                          {0x04, '5', false},       {0x02, '5', true},      {0x02, VK_NUMPAD0 + 7, true},
                          {0x01, VK_F2, true},      {0x01, VK_F1, false},   {0x01, VK_F12, true},
                          {0x08, VK_RETURN, true},  {0x08, VK_LEFT, false}, {0x10, VK_LEFT, true},
                          {0x10, VK_CLEAR, true},   {0x20, VK_SPACE, true}, {0x20, VK_RETURN, false},
                          {0x17, VK_DELETE, false}, {0x17, VK_HOME, true},  {0x11, VK_SPACE, false},
                          {0x31, VK_SPACE, true}};
    for (const Case& c : cases)
        EXPECT_EQ(CXTreeCtrl::KeyPassesOn(c.flags, c.key), c.passes) << c.flags << " " << c.key;
    CXTreeCtrl tree;
    tree.DontAbsorbControlKeys(true);
    EXPECT_EQ(tree.KeyFlags(), 0x31u);
    tree.DontAbsorbNormalKeys();
    tree.DontHandleDoubleclick();
    EXPECT_EQ(tree.KeyFlags(), 0x57u);
}

}  // namespace
