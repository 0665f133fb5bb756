#pragma once
// A tree of keyed objects: every item carries a record (type, id, eight-int key, data pointer,
// sort value) from a pool the control owns; items are inserted in the order of a sort value,
// found by type, id, key pattern (-1 matches every value) and text, collected, expanded to a
// depth and deleted with their records going back to the pool. A double click on an item is
// sent to the parent as WM_XTREECTRL_DBLCLK (wParam: key flags, lParam: the item).

#include "platform/ui/TreeCtrl.h"

#include <list>
#include <vector>
#include "dialog-toolkit/FacettaExport.h"

extern FACETTA_EXPORT UINT WM_XTREECTRL_DBLCLK;

class FACETTA_EXPORT CXTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CXTreeCtrl)
public:
    struct ItemData {
        int type = -1;
        int id = -1;
        int key[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
        void* data = nullptr;
        int sortValue = -1;
    };

    CXTreeCtrl();
    ~CXTreeCtrl() override;

    HTREEITEM InsertTreeItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter = TVI_LAST,
                             int sortValue = -1);
    HTREEITEM InsertTreeItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent,
                             HTREEITEM insertAfter = TVI_LAST, int sortValue = -1);
    HTREEITEM InsertTreeItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent, int type, int id,
                             HTREEITEM insertAfter = TVI_LAST, int sortValue = -1);

    // Many children of one parent at once, each where TVI_SORT puts it, with its record (type,
    // id and the eight-int key when given): the new items in the order given.
    struct SortedItem {
        const wchar_t* text = L"";
        int image = 0;
        int type = -1;
        int id = -1;
        const int* key = nullptr;
    };
    std::vector<HTREEITEM> InsertSortedTreeItems(HTREEITEM parent, const std::vector<SortedItem>& items);

    BOOL SetItemData(HTREEITEM item, int type, int id, const int* key);
    BOOL SetItemData8(HTREEITEM item, int type, int id, const int* key);
    BOOL SetItemData(HTREEITEM item, int type, int id, const int* key, int key7, int key8);
    BOOL SetItemClavis(HTREEITEM item, const int* key);
    BOOL SetItemClavis8(HTREEITEM item, const int* key);
    BOOL SetItemDataPtr(HTREEITEM item, void* data);

    ItemData* GetItemData(HTREEITEM item);
    const ItemData* GetItemData(HTREEITEM item) const;
    ItemData* GetSelectedItemData();
    int GetItemType(HTREEITEM item) const;
    int GetItemId(HTREEITEM item) const;
    const int* GetItemClavis(HTREEITEM item) const;
    const int* GetItemClavis(HTREEITEM item, int& type, int& id) const;
    void* GetItemDataPtr(HTREEITEM item) const;

    bool ItemDataMatchExact(HTREEITEM item, int type, int id, const int* key) const;
    bool ItemDataMatchBest(HTREEITEM item, int type, int id, const int* key) const;
    bool ItemDataMatch(HTREEITEM item, int type, int id, const int* key, const wchar_t* text, bool exact) const;

    HTREEITEM FindItem(int type, int id, const int* key, HTREEITEM start = TVI_ROOT, bool exact = false) const;
    HTREEITEM FindItem(int type, int id, const int* key, const wchar_t* text, HTREEITEM start, bool exact) const;
    HTREEITEM FindChildItem(int type, int id, const int* key, const wchar_t* text, HTREEITEM parent, bool exact) const;
    int FindAllItems(std::list<HTREEITEM>& found, int type, int id, const int* key, HTREEITEM start, bool exact) const;
    int CollectAllItems(std::list<HTREEITEM>& found, HTREEITEM start) const;

    void DeleteTreeItem(HTREEITEM item);
    void DeleteAllSubItems(HTREEITEM item);
    void ResetContent();
    void ExpandTree(int levels);

    void DontAbsorbKeys(unsigned flags) { m_keyFlags = flags; }
    void DontAbsorbAnyKeys() { m_keyFlags = 255; }
    void DontAbsorbNormalKeys() { m_keyFlags = 0x17; }
    void DontAbsorbControlKeys(bool withSpace) { m_keyFlags = withSpace ? 0x31 : 0x11; }
    void DontHandleDoubleclick() { m_keyFlags |= 0x40; }
    unsigned KeyFlags() const { return m_keyFlags; }
    // Whether a key of that group skips the tree's own pre-translation under the flags.
    static bool KeyPassesOn(unsigned flags, UINT virtualKey);

    size_t RecordsInUse() const { return m_inUse.size(); }
    size_t RecordsInStock() const { return m_stock.size(); }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    ItemData* NewRecord();
    void ReleaseRecord(ItemData* record);
    HTREEITEM SortPosition(HTREEITEM parent, int sortValue) const;
    HTREEITEM FirstOf(HTREEITEM start) const { return start == TVI_ROOT ? GetRootItem() : start; }
    HTREEITEM FindFrom(HTREEITEM item, int type, int id, const int* key, const wchar_t* text, bool exact) const;
    void Collect(HTREEITEM item, std::list<HTREEITEM>& found, int type, int id, const int* key, bool exact,
                 bool all) const;
    void ExpandFrom(HTREEITEM item, int depth, int levels);

    std::list<ItemData*> m_inUse;
    std::list<ItemData*> m_stock;
    unsigned m_keyFlags = 0;
};
