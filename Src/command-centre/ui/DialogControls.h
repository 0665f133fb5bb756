#pragma once
// Reading and setting a window's controls by id: check boxes, enabling, numbers and texts.

#include "platform/core/Wnd.h"
#include "platform/ui/Button.h"

#include <cwchar>

namespace pluvetui {

inline bool Checked(CWnd& window, int id) { return window.IsDlgButtonChecked(id) == BST_CHECKED; }

inline void Check(CWnd& window, int id, bool on) { window.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED); }

inline void Enable(CWnd& window, int id, bool on) {
    if (CWnd* control = window.GetDlgItem(id))
        control->EnableWindow(on ? TRUE : FALSE);
}

inline CString Text(CWnd& window, int id) {
    CString text;
    window.GetDlgItemText(id, text);
    return text;
}

// The leading whole number of the text; 0 when there is none.
inline int Number(CWnd& window, int id) {
    return static_cast<int>(std::wcstol(Text(window, id).GetString(), nullptr, 10));
}

}  // namespace pluvetui
