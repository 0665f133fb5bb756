#pragma once
// What the dialect and plug-in windows share: the styles of their dialog templates, a click test,
// list columns fitted to their texts and the test kinds offered by name.

#include "command-centre/plugins/TestKindPlugins.h"

#include "platform/core/Wnd.h"
#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"
#include "platform/ui/ListCtrl.h"

#include <initializer_list>
#include <map>

namespace pluvetui {

namespace template_styles {

// The dialect windows: fixed frames, read-only fields in the tab order.
inline constexpr UINT kDialectLabel = 0xFFFF;
inline constexpr DWORD kDialectButton = WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kDialectCheck = BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kDialectEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kDialectReadOnly = kDialectEdit | ES_READONLY;
inline constexpr DWORD kDialectCombo = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kDialectList = WS_BORDER | WS_TABSTOP | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL;
inline constexpr DWORD kDialectFrame = WS_POPUP | WS_CAPTION | WS_SYSMENU;

// The plug-in windows: resizable frames, read-only fields out of the tab order.
inline constexpr UINT kPwLabel = 0xFFFF;
inline constexpr DWORD kPwTab = WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kPwEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP | WS_VISIBLE;
inline constexpr DWORD kPwReadOnly = WS_BORDER | ES_AUTOHSCROLL | ES_READONLY | WS_VISIBLE;
inline constexpr DWORD kPwCheck = BS_AUTOCHECKBOX | kPwTab;
inline constexpr DWORD kPwGroup = BS_GROUPBOX | WS_VISIBLE;
inline constexpr DWORD kPwDropList = CBS_DROPDOWNLIST | WS_VSCROLL | kPwTab;
inline constexpr DWORD kPwReport = LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | kPwTab;
inline constexpr DWORD kPwWindow = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

}  // namespace template_styles

inline bool PwClicked(WPARAM wParam, int id) { return LOWORD(wParam) == id && HIWORD(wParam) == BN_CLICKED; }

// Test kinds with their names, as the windows offer them.
inline std::map<int, CString> PwKinds(std::initializer_list<int> kinds) {
    std::map<int, CString> names;
    for (int kind : kinds)
        names.emplace(kind, pluvet::TestKindName(kind));
    return names;
}

// Every column as wide as its widest text or its heading.
inline void FitColumns(CListCtrl& list, int columns) {
    for (int column = 0; column < columns; ++column)
        list.SetColumnWidth(column, LVSCW_AUTOSIZE_USEHEADER);
}

}  // namespace pluvetui
