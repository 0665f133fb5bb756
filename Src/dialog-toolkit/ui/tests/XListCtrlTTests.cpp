// The typed extended list: rows keep their items through insertion, sorting and deletion, on the
// offscreen platform.

#include "FacettaTestSupport.h"

#include "dialog-toolkit/ui/XListCtrlT.h"

#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The list keeps pointers to these, so an item has to outlive the row that carries it.
struct Teil {
    CString name;
    int wert = 0;
};

// Sets up a visible host with a two-column typed list for the tests to fill. The items live in the
// fixture itself, and rows are compared with them by address, not by content.
class XListCtrlTTest : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_TRUE(m_host.CreateEx(0, nullptr, L"Typed list host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 20, 20,
                                    480, 300, nullptr, nullptr));
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS,
                                  CRect(5, 5, 465, 260), &m_host, 2002));
        m_list.SetFullRowSelect();
        m_list.AddColumn(L"Name", LVCFMT_LEFT, 120);
        m_list.AddColumn(L"Value", LVCFMT_LEFT, 80);
    }
    void TearDown() override {
        // The child goes first, while its parent window still exists.
        m_list.DestroyWindow();
        m_host.DestroyWindow();
    }
    // The items of the rows, top to bottom.
    std::vector<Teil*> Zeilen() const {
        // A row without an item contributes nullptr, so the vector's length equals the row count.
        std::vector<Teil*> zeilen;
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            zeilen.push_back(m_list.GetItemDataPtr(row));
        return zeilen;
    }

    CWnd m_host;
    CXListCtrlT<Teil> m_list;
    // Neither names nor values are in order. Sorted by name the indices become 1, 3, 2, 0, which
    // is what the lookups after the sort count on.
    Teil m_teile[4] = {{L"delta", 4}, {L"alpha", 40}, {L"charlie", -3}, {L"bravo", 12}};
};

TEST_F(XListCtrlTTest, RowsCarryTheirItemsThroughInsertSortAndDelete) {
    for (Teil& teil : m_teile) {
        // The returned row is used for the second column, so the text lands beside its own item
        // wherever the list put it.
        int const row = m_list.AddItem(teil.name, &teil);
        m_list.SetItemText(row, 1, teil.wert);
    }
    // Inserted at the top, with colours; a row without an item.
    Teil oben{L"echo", 7};
    // Inserting at 0 pushes the four earlier rows down to 1 to 4, and the next added row therefore
    // gets index 5.
    EXPECT_EQ(m_list.InsertItem(0, oben.name, RGB(200, 0, 0), RGB(255, 255, 255), &oben), 0);
    EXPECT_EQ(m_list.AddItem(L"none"), 5);
    EXPECT_EQ(Zeilen(), (std::vector<Teil*>{&oben, &m_teile[0], &m_teile[1], &m_teile[2], &m_teile[3], nullptr}));

    // The row without an item sorts by its text too: "none" comes after "echo" and ends up last,
    // shown as "-" below.
    m_list.SortByColumn(0, true, true);
    std::vector<CString> namen;
    for (Teil* teil : Zeilen())
        namen.push_back(teil != nullptr ? teil->name : CString(L"-"));
    // Each row's item is still the one named in its first column.
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        if (Teil* teil = m_list.GetItemDataPtr(row)) {
            EXPECT_EQ(m_list.GetItemText(row, 0), teil->name) << row;
        }
    }
    EXPECT_EQ(namen, (std::vector<CString>{L"alpha", L"bravo", L"charlie", L"delta", L"echo", L"-"}));

    // "charlie" is third by name, after "alpha" and "bravo", hence row 2.
    EXPECT_EQ(m_list.FindDataItemPtr(&m_teile[2]), 2);
    int const zeile = m_list.FindDataItemPtr(&m_teile[0]);
    ASSERT_TRUE(m_list.DeleteItem(zeile));
    // The search no longer finds the item, though the object itself lives on in m_teile.
    EXPECT_EQ(m_list.FindDataItemPtr(&m_teile[0]), -1);
    // The row count is one past the last row; like -1 it yields nullptr.
    EXPECT_EQ(m_list.GetItemDataPtr(m_list.GetItemCount()), nullptr);
    EXPECT_EQ(m_list.GetItemDataPtr(-1), nullptr);
}

TEST_F(XListCtrlTTest, SelectionAndReplacedItemsAreReadTyped) {
    for (Teil& teil : m_teile)
        m_list.AddItem(teil.name, &teil);
    EXPECT_EQ(m_list.GetSelectedItemDataPtr(), nullptr);
    ASSERT_TRUE(m_list.SetCurSel(2));
    EXPECT_EQ(m_list.GetSelectedItemDataPtr(), &m_teile[2]);
    // A click on the last row selects it and its item.
    CRect rect;
    m_list.GetSubItemRect(3, 0, LVIR_BOUNDS, rect);
    platform::ui::SendClick(m_list.m_hWnd, rect.CenterPoint().x, rect.CenterPoint().y, false);
    platform::ui::PumpPending();
    EXPECT_EQ(m_list.GetSelectedItemDataPtr(), &m_teile[3]);
    // Item 0 now sits on rows 0 and 3. The selected row reads the new pointer at once, the search
    // gives the first match, row 0, and item 3 is on no row any more.
    ASSERT_TRUE(m_list.SetItemDataPtr(3, &m_teile[0]));
    EXPECT_EQ(m_list.GetSelectedItemDataPtr(), &m_teile[0]);
    EXPECT_EQ(m_list.FindDataItemPtr(&m_teile[0]), 0);
    EXPECT_EQ(m_list.FindDataItemPtr(&m_teile[3]), -1);
}

}  // namespace
