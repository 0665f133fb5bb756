/*
 * Keeps a list of menu names and resource ids and shows the registered menus as popups. AddMenu
 * fills the list; only name and id are stored, so finding a menu by name and showing one by id
 * both load the resource afresh. Showing by id ends in the overload for a menu handle, which has
 * the owner update the item states, tracks the popup and then gives the focus back where needed.
 * ContextMenuManager hands out one shared instance.
 */
#include "platform/ui/ContextMenuManager.h"

#include "platform/ui/internal/MenuStates.h"

#include "platform/core/Resources.h"

#include <algorithm>

BOOL CContextMenuManager::AddMenu(LPCTSTR lpszName, UINT uiMenuResId) {
    if (!lpszName || !*lpszName)
        return FALSE;
    const CString name(lpszName);
    if (std::any_of(m_menus.begin(), m_menus.end(),
                    [&](const Entry& entry) { return entry.name == name || entry.id == uiMenuResId; }))
        return FALSE;
    CMenu menu;
    // Loaded only to prove that the resource exists; the entry keeps just the id.
    if (!menu.LoadMenu(uiMenuResId))
        return FALSE;
    m_menus.push_back({name, uiMenuResId});
    return TRUE;
}

std::vector<CString> CContextMenuManager::GetMenuNames() const {
    std::vector<CString> names;
    for (const Entry& entry : m_menus)
        names.push_back(entry.name);
    return names;
}

HMENU CContextMenuManager::GetMenuByName(LPCTSTR lpszName, UINT* puiOrigResID) const {
    const CString name(lpszName ? lpszName : L"");
    for (const Entry& entry : m_menus)
        if (entry.name == name) {
            if (puiOrigResID)
                *puiOrigResID = entry.id;
            return ::LoadMenuW(nullptr, MAKEINTRESOURCEW(entry.id));
        }
    return nullptr;
}

BOOL CContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bRightAlign) {
    if (std::none_of(m_menus.begin(), m_menus.end(), [&](const Entry& entry) { return entry.id == uiMenuResId; }))
        return FALSE;
    CMenu menu;
    if (!menu.LoadMenu(uiMenuResId))
        return FALSE;
    // The local menu has to live until the nested call returns, since the popup belongs to it.
    CMenu* popup = menu.GetSubMenu(0);
    return popup ? ShowPopupMenu(popup->m_hMenu, x, y, pWndOwner, bRightAlign) : FALSE;
}

BOOL CContextMenuManager::ShowPopupMenu(HMENU hmenuPopup, int x, int y, CWnd* pWndOwner, BOOL bRightAlign) {
    if (!hmenuPopup || !pWndOwner || !pWndOwner->GetSafeHwnd())
        return FALSE;
    // Read before the popup opens, because afterwards the focus may already be elsewhere.
    const HWND focus = ::GetFocus();
    // The owner's update handlers set the states; items without a handler keep theirs.
    if (CMenu* popup = CMenu::FromHandle(hmenuPopup))
        platform::ui::UpdateMenuStates(*popup, pWndOwner, false);
    const BOOL chosen = ::TrackPopupMenu(hmenuPopup, (bRightAlign ? TPM_RIGHTALIGN : TPM_LEFTALIGN) | TPM_RIGHTBUTTON,
                                         x, y, 0, pWndOwner->GetSafeHwnd(), nullptr);
    // The window that had the focus keeps it unless the popups take it.
    if (!m_forceFocus && focus && ::IsWindow(focus) && ::GetFocus() != focus)
        ::SetFocus(focus);
    return chosen;
}

namespace platform::ui {

CContextMenuManager& ContextMenuManager() {
    static CContextMenuManager manager;
    return manager;
}

}  // namespace platform::ui
