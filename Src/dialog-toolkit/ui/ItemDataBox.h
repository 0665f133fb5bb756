#pragma once
// Filling and selecting the items of a combo box or list box by their item data (internal to
// the toolkit; both boxes offer the same item calls).

#include "platform/core/CString.h"

#include <cstdint>
#include <list>
#include <map>

namespace facetta {

template <class Box>
int AddItem(Box& box, const wchar_t* text, int data) {
    const int index = box.AddString(text);
    if (index >= 0)
        box.SetItemData(index, static_cast<DWORD_PTR>(static_cast<intptr_t>(data)));
    return index;
}

template <class Box>
void FillItems(Box& box, const std::list<CString>& texts, int firstData, bool clear) {
    if (clear)
        box.ResetContent();
    int data = firstData;
    for (const CString& text : texts)
        AddItem(box, text, data++);
}

template <class Box>
void FillItems(Box& box, const std::map<int, CString>& items) {
    box.ResetContent();
    for (const auto& [id, text] : items)
        AddItem(box, text, id);
}

template <class Box>
int FindItemData(const Box& box, int data) {
    for (int i = 0; i < box.GetCount(); ++i)
        if (static_cast<int>(static_cast<intptr_t>(box.GetItemData(i))) == data)
            return i;
    return -1;
}

template <class Box>
int SelectItemData(Box& box, int data) {
    const int index = FindItemData(box, data);
    if (index >= 0)
        box.SetCurSel(index);
    return index;
}

template <class Box>
int GetSelectedItemData(const Box& box, int fallback) {
    const int selected = box.GetCurSel();
    return selected >= 0 ? static_cast<int>(static_cast<intptr_t>(box.GetItemData(selected))) : fallback;
}

}  // namespace facetta
