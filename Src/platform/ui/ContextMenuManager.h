#pragma once
// The application's context menus (CWinAppEx's context-menu manager in place): menus are
// registered under a name and shown at a point for an owner, which gets the chosen command and
// is asked for the items' states (its update handlers) before the menu opens.

#include "platform/ui/Menu.h"
#include "platform/ui/PlatformUiExport.h"

#include <vector>

class PLATFORMUI_EXPORT CContextMenuManager {
public:
    // Registers the menu (template) under a name: false when no such menu exists, or the name
    // or the menu is registered already.
    BOOL AddMenu(LPCTSTR lpszName, UINT uiMenuResId);
    // The names in the order of registration.
    std::vector<CString> GetMenuNames() const;
    // The menu registered under the name (0 when none); the caller destroys it.
    HMENU GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID = nullptr) const;
    // The registered menu's first popup at the point (screen coordinates), for the owner; false
    // when the menu is not registered or nothing was chosen.
    BOOL ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bRightAlign = FALSE);
    // A popup built by the caller, shown in the same way; it stays the caller's.
    BOOL ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign = FALSE);
    // Whether a popup takes the keyboard focus from the window that had it (default true).
    void SetForceMenuFocus(BOOL bForce) { m_forceFocus = bForce; }
    BOOL GetForceMenuFocus() const { return m_forceFocus; }

private:
    struct Entry {
        CString name;
        UINT id;
    };
    std::vector<Entry> m_menus;
    BOOL m_forceFocus = TRUE;
};

namespace platform::ui {

// The application's manager (made on first use, for the GUI thread).
PLATFORMUI_EXPORT CContextMenuManager& ContextMenuManager();

}  // namespace platform::ui
