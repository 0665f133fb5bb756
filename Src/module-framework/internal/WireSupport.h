#pragma once
// Helpers the wire classes share: their peer lists, the warning about a wire that carries the
// other kind's tree icon and their context menu. Internal to the framework.

#include "module-framework/Module.h"

#include <algorithm>
#include <vector>

class CMenu;

namespace wire_support {

// "Print connections" at the top with the menu's first id + 1, then (with `transferRate`)
// "Transfer rate" and "Copy name" appended with the following ids; returns how many. Built by
// the window library (0 without it).
int BuildWireMenu(CMenu* menu, bool transferRate);
// The module's display name on the clipboard (through the window library).
void CopyName(CModule const& module);

template <class T>
bool Contains(std::vector<T*> const& list, T const* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T>
void Erase(std::vector<T*>& list, T const* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (!Contains(list, item))
        list.push_back(item);
}

// "Achtung!\nKabel <display name>[ in '<parent's display name>']" and the tail.
inline CString IconWarning(CModule const& wire, CModule const* parent, wchar_t const* tail) {
    CString text = L"Achtung!\nKabel " + wire.UserIfName();
    if (parent != nullptr)
        text += L" in '" + parent->UserIfName() + L"'";
    return text + tail;
}

}  // namespace wire_support
