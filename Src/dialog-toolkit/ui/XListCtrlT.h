#pragma once
// CXListCtrlT<T>, the extended list whose rows carry a pointer to an item of type T (not owned):
// rows are added with their item and the item is read back typed.

#include "dialog-toolkit/ui/XListCtrl.h"

template <class T>
class CXListCtrlT : public CXListCtrl {
public:
    using CXListCtrl::AddItem;
    using CXListCtrl::InsertItem;

    int AddItem(const wchar_t* text, T const* item, LONGLONG data = 0) { return CXListCtrl::AddItem(text, item, data); }
    int InsertItem(int row, const wchar_t* text, T const* item, LONGLONG data = 0) {
        return CXListCtrl::InsertItem(row, text, item, data);
    }
    int InsertItem(int row, const wchar_t* text, COLORREF textColour, COLORREF backColour, T const* item,
                   LONGLONG data = 0) {
        return CXListCtrl::InsertItem(row, text, textColour, backColour, item, data);
    }
    bool SetItemDataPtr(int row, T const* item) { return CXListCtrl::SetItemDataPtr(row, item); }

    // The row's item; null for a row without one or outside the list.
    T* GetItemDataPtr(int row) const { return Typed(CXListCtrl::GetItemDataPtr(row)); }
    // The first selected row's item, or null.
    T* GetSelectedItemDataPtr() const { return Typed(CXListCtrl::GetSelectedItemDataPtr()); }
    // The first row carrying the item, or -1.
    int FindDataItemPtr(T const* item) const { return CXListCtrl::FindDataItemPtr(item); }

private:
    static T* Typed(const void* pointer) { return const_cast<T*>(static_cast<T const*>(pointer)); }
};
