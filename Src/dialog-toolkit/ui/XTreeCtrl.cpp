#include "dialog-toolkit/ui/XTreeCtrl.h"

#include <algorithm>
#include <cwchar>

UINT WM_XTREECTRL_DBLCLK = ::RegisterWindowMessageW(L"WM_XTREECTRL_DBLCLK");

IMPLEMENT_DYNAMIC(CXTreeCtrl, CTreeCtrl)

BEGIN_MESSAGE_MAP(CXTreeCtrl, CTreeCtrl)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CXTreeCtrl::CXTreeCtrl() = default;

CXTreeCtrl::~CXTreeCtrl() {
    for (ItemData* record : m_inUse)
        delete record;
    for (ItemData* record : m_stock)
        delete record;
}

CXTreeCtrl::ItemData* CXTreeCtrl::NewRecord() {
    ItemData* record = nullptr;
    if (!m_stock.empty()) {
        record = m_stock.back();
        m_stock.pop_back();
        *record = ItemData();
    } else {
        record = new ItemData;
    }
    m_inUse.push_back(record);
    return record;
}

void CXTreeCtrl::ReleaseRecord(ItemData* record) {
    const auto found = std::find(m_inUse.begin(), m_inUse.end(), record);
    if (found == m_inUse.end())
        return;
    m_inUse.erase(found);
    m_stock.push_back(record);
}

HTREEITEM CXTreeCtrl::SortPosition(HTREEITEM parent, int sortValue) const {
    HTREEITEM first = parent == TVI_ROOT ? GetRootItem() : GetChildItem(parent);
    HTREEITEM previous = nullptr;
    for (HTREEITEM child = first; child; child = GetNextSiblingItem(child)) {
        const ItemData* record = GetItemData(child);
        if (record && record->sortValue > sortValue)
            return previous ? previous : TVI_FIRST;
        previous = child;
    }
    return TVI_LAST;
}

HTREEITEM CXTreeCtrl::InsertTreeItem(const wchar_t* text, HTREEITEM parent, HTREEITEM insertAfter, int sortValue) {
    return InsertTreeItem(text, 0, 0, parent, -1, -1, insertAfter, sortValue);
}

HTREEITEM CXTreeCtrl::InsertTreeItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent,
                                     HTREEITEM insertAfter, int sortValue) {
    return InsertTreeItem(text, image, selectedImage, parent, -1, -1, insertAfter, sortValue);
}

HTREEITEM CXTreeCtrl::InsertTreeItem(const wchar_t* text, int image, int selectedImage, HTREEITEM parent, int type,
                                     int id, HTREEITEM insertAfter, int sortValue) {
    if (!parent)
        parent = TVI_ROOT;
    if (sortValue == static_cast<int>(reinterpret_cast<intptr_t>(TVI_SORT)))
        insertAfter = TVI_SORT;
    else if (sortValue != -1)
        insertAfter = SortPosition(parent, sortValue);
    HTREEITEM item = CTreeCtrl::InsertItem(text, image, selectedImage, parent, insertAfter);
    if (!item)
        return nullptr;
    ItemData* record = NewRecord();
    record->sortValue = sortValue;
    record->type = type;
    record->id = id;
    CTreeCtrl::SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
    return item;
}

std::vector<HTREEITEM> CXTreeCtrl::InsertSortedTreeItems(HTREEITEM parent, const std::vector<SortedItem>& items) {
    std::vector<TVITEMW> inserts(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        inserts[i].mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        inserts[i].pszText = const_cast<LPWSTR>(items[i].text);
        inserts[i].iImage = inserts[i].iSelectedImage = items[i].image;
    }
    std::vector<HTREEITEM> made = CTreeCtrl::InsertSortedItems(parent ? parent : TVI_ROOT, inserts);
    for (size_t i = 0; i < made.size(); ++i) {
        if (!made[i])
            continue;
        ItemData* record = NewRecord();
        record->type = items[i].type;
        record->id = items[i].id;
        CTreeCtrl::SetItemData(made[i], reinterpret_cast<DWORD_PTR>(record));
        if (items[i].key)
            SetItemData8(made[i], items[i].type, items[i].id, items[i].key);
    }
    return made;
}

BOOL CXTreeCtrl::SetItemData(HTREEITEM item, int type, int id, const int* key) {
    ItemData* record = GetItemData(item);
    if (!record)
        return FALSE;
    record->type = type;
    record->id = id;
    if (key) {
        std::copy(key, key + 6, record->key);
        record->key[6] = record->key[7] = -1;
    }
    return TRUE;
}

BOOL CXTreeCtrl::SetItemData8(HTREEITEM item, int type, int id, const int* key) {
    ItemData* record = GetItemData(item);
    if (!record)
        return FALSE;
    record->type = type;
    record->id = id;
    if (key)
        std::copy(key, key + 8, record->key);
    return TRUE;
}

BOOL CXTreeCtrl::SetItemData(HTREEITEM item, int type, int id, const int* key, int key7, int key8) {
    if (!SetItemData(item, type, id, key))
        return FALSE;
    ItemData* record = GetItemData(item);
    record->key[6] = key7;
    record->key[7] = key8;
    return TRUE;
}

BOOL CXTreeCtrl::SetItemClavis(HTREEITEM item, const int* key) {
    ItemData* record = GetItemData(item);
    if (!record || !key)
        return FALSE;
    std::copy(key, key + 6, record->key);
    return TRUE;
}

BOOL CXTreeCtrl::SetItemClavis8(HTREEITEM item, const int* key) {
    ItemData* record = GetItemData(item);
    if (!record || !key)
        return FALSE;
    std::copy(key, key + 8, record->key);
    return TRUE;
}

BOOL CXTreeCtrl::SetItemDataPtr(HTREEITEM item, void* data) {
    ItemData* record = GetItemData(item);
    if (!record)
        return FALSE;
    record->data = data;
    return TRUE;
}

CXTreeCtrl::ItemData* CXTreeCtrl::GetItemData(HTREEITEM item) {
    return item ? reinterpret_cast<ItemData*>(CTreeCtrl::GetItemData(item)) : nullptr;
}

const CXTreeCtrl::ItemData* CXTreeCtrl::GetItemData(HTREEITEM item) const {
    return item ? reinterpret_cast<const ItemData*>(CTreeCtrl::GetItemData(item)) : nullptr;
}

CXTreeCtrl::ItemData* CXTreeCtrl::GetSelectedItemData() { return GetItemData(GetSelectedItem()); }

int CXTreeCtrl::GetItemType(HTREEITEM item) const {
    const ItemData* record = GetItemData(item);
    return record ? record->type : -1;
}

int CXTreeCtrl::GetItemId(HTREEITEM item) const {
    const ItemData* record = GetItemData(item);
    return record ? record->id : -1;
}

const int* CXTreeCtrl::GetItemClavis(HTREEITEM item) const {
    const ItemData* record = GetItemData(item);
    return record ? record->key : nullptr;
}

const int* CXTreeCtrl::GetItemClavis(HTREEITEM item, int& type, int& id) const {
    const ItemData* record = GetItemData(item);
    type = record ? record->type : -1;
    id = record ? record->id : -1;
    return record ? record->key : nullptr;
}

void* CXTreeCtrl::GetItemDataPtr(HTREEITEM item) const {
    const ItemData* record = GetItemData(item);
    return record ? record->data : nullptr;
}

bool CXTreeCtrl::ItemDataMatchExact(HTREEITEM item, int type, int id, const int* key) const {
    const ItemData* record = GetItemData(item);
    if (!record || record->type != type || record->id != id)
        return false;
    return !key || std::equal(key, key + 8, record->key);
}

bool CXTreeCtrl::ItemDataMatchBest(HTREEITEM item, int type, int id, const int* key) const {
    const ItemData* record = GetItemData(item);
    if (!record)
        return false;
    if ((type != -1 && record->type != type) || (id != -1 && record->id != id))
        return false;
    if (!key)
        return true;
    for (int i = 0; i < 8; ++i)
        if (key[i] != -1 && key[i] != record->key[i])
            return false;
    return true;
}

bool CXTreeCtrl::ItemDataMatch(HTREEITEM item, int type, int id, const int* key, const wchar_t* text,
                               bool exact) const {
    if (!(exact ? ItemDataMatchExact(item, type, id, key) : ItemDataMatchBest(item, type, id, key)))
        return false;
    return !text || GetItemText(item) == text;
}

HTREEITEM CXTreeCtrl::FindFrom(HTREEITEM item, int type, int id, const int* key, const wchar_t* text,
                               bool exact) const {
    for (; item; item = GetNextSiblingItem(item)) {
        if (ItemDataMatch(item, type, id, key, text, exact))
            return item;
        if (HTREEITEM found = FindFrom(GetChildItem(item), type, id, key, text, exact))
            return found;
    }
    return nullptr;
}

HTREEITEM CXTreeCtrl::FindItem(int type, int id, const int* key, HTREEITEM start, bool exact) const {
    return FindFrom(FirstOf(start), type, id, key, nullptr, exact);
}

HTREEITEM CXTreeCtrl::FindItem(int type, int id, const int* key, const wchar_t* text, HTREEITEM start,
                               bool exact) const {
    return FindFrom(FirstOf(start), type, id, key, text, exact);
}

HTREEITEM CXTreeCtrl::FindChildItem(int type, int id, const int* key, const wchar_t* text, HTREEITEM parent,
                                    bool exact) const {
    for (HTREEITEM child = parent == TVI_ROOT ? GetRootItem() : GetChildItem(parent); child;
         child = GetNextSiblingItem(child))
        if (ItemDataMatch(child, type, id, key, text, exact))
            return child;
    return nullptr;
}

void CXTreeCtrl::Collect(HTREEITEM item, std::list<HTREEITEM>& found, int type, int id, const int* key, bool exact,
                         bool all) const {
    if (!item)
        return;
    if (all || ItemDataMatch(item, type, id, key, nullptr, exact))
        found.push_back(item);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        Collect(child, found, type, id, key, exact, all);
}

int CXTreeCtrl::FindAllItems(std::list<HTREEITEM>& found, int type, int id, const int* key, HTREEITEM start,
                             bool exact) const {
    const size_t before = found.size();
    Collect(FirstOf(start), found, type, id, key, exact, false);
    return static_cast<int>(found.size() - before);
}

int CXTreeCtrl::CollectAllItems(std::list<HTREEITEM>& found, HTREEITEM start) const {
    const size_t before = found.size();
    Collect(FirstOf(start), found, -1, -1, nullptr, false, true);
    return static_cast<int>(found.size() - before);
}

void CXTreeCtrl::DeleteTreeItem(HTREEITEM item) {
    if (!item)
        return;
    DeleteAllSubItems(item);
    ItemData* record = GetItemData(item);
    CTreeCtrl::DeleteItem(item);
    if (record)
        ReleaseRecord(record);
}

void CXTreeCtrl::DeleteAllSubItems(HTREEITEM item) {
    for (HTREEITEM child = GetChildItem(item); child;) {
        HTREEITEM next = GetNextSiblingItem(child);
        DeleteTreeItem(child);
        child = next;
    }
}

void CXTreeCtrl::ResetContent() {
    DeleteAllItems();
    m_stock.splice(m_stock.end(), m_inUse);
}

void CXTreeCtrl::ExpandFrom(HTREEITEM item, int depth, int levels) {
    Expand(item, levels == -1 || depth < levels ? TVE_EXPAND : TVE_COLLAPSE);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        ExpandFrom(child, depth + 1, levels);
}

void CXTreeCtrl::ExpandTree(int levels) {
    if (HTREEITEM first = GetRootItem())
        ExpandFrom(first, 0, levels);
}

bool CXTreeCtrl::KeyPassesOn(unsigned flags, UINT key) {
    if ((flags & 0xFF) == 255)
        return true;
    if ((flags & 0x01) && key >= VK_F2 && key <= VK_F12)
        return true;
    if ((flags & 0x02) && ((key >= '0' && key <= '9') || (key >= VK_NUMPAD0 && key <= VK_NUMPAD0 + 9)))
        return true;
    if ((flags & 0x04) && key >= 'A' && key <= 'Z')
        return true;
    if ((flags & 0x08) && (key == VK_BACK || key == VK_TAB || key == VK_RETURN || key == VK_SHIFT ||
                           key == VK_CONTROL || key == VK_CAPITAL || key == VK_SPACE || key == VK_DELETE))
        return true;
    if ((flags & 0x10) && (key == VK_CLEAR || key == VK_PRIOR || key == VK_NEXT || key == VK_END || key == VK_HOME ||
                           key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN))
        return true;
    return (flags & 0x20) && key == VK_SPACE;
}

BOOL CXTreeCtrl::PreTranslateMessage(MSG* pMsg) {
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) &&
        KeyPassesOn(m_keyFlags, static_cast<UINT>(pMsg->wParam)))
        return FALSE;
    return CTreeCtrl::PreTranslateMessage(pMsg);
}

void CXTreeCtrl::OnLButtonDblClk(UINT flags, CPoint point) {
    if (HTREEITEM item = HitTest(point)) {
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_XTREECTRL_DBLCLK, flags, reinterpret_cast<LPARAM>(item));
        if (m_keyFlags & 0x40)
            return;
    }
    CTreeCtrl::OnLButtonDblClk(flags, point);
}
