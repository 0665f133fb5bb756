#pragma once
// Menus: HMENU handles over a menu model of our own (items with flags, ids, texts and popups),
// shown as a frame's menu bar or as a popup menu through Qt. CMenu wraps a handle. Menu
// templates declared in C++ tables stand in for menu resources.

#include "platform/ui/Window.h"

#include <functional>
#include <vector>
#include "platform/ui/PlatformUiExport.h"

// Item flags (AppendMenu, InsertMenu, ModifyMenu, GetMenuState).
constexpr UINT MF_INSERT = 0x00000000;
constexpr UINT MF_CHANGE = 0x00000080;
constexpr UINT MF_APPEND = 0x00000100;
constexpr UINT MF_DELETE = 0x00000200;
constexpr UINT MF_REMOVE = 0x00001000;
constexpr UINT MF_BYCOMMAND = 0x00000000;
constexpr UINT MF_BYPOSITION = 0x00000400;
constexpr UINT MF_SEPARATOR = 0x00000800;
constexpr UINT MF_ENABLED = 0x00000000;
constexpr UINT MF_GRAYED = 0x00000001;
constexpr UINT MF_DISABLED = 0x00000002;
constexpr UINT MF_UNCHECKED = 0x00000000;
constexpr UINT MF_CHECKED = 0x00000008;
constexpr UINT MF_USECHECKBITMAPS = 0x00000200;
constexpr UINT MF_STRING = 0x00000000;
constexpr UINT MF_BITMAP = 0x00000004;
constexpr UINT MF_OWNERDRAW = 0x00000100;
constexpr UINT MF_POPUP = 0x00000010;
constexpr UINT MF_MENUBARBREAK = 0x00000020;
constexpr UINT MF_MENUBREAK = 0x00000040;
constexpr UINT MF_UNHILITE = 0x00000000;
constexpr UINT MF_HILITE = 0x00000080;
constexpr UINT MF_DEFAULT = 0x00001000;
constexpr UINT MF_SYSMENU = 0x00002000;
constexpr UINT MF_HELP = 0x00004000;
constexpr UINT MF_RIGHTJUSTIFY = 0x00004000;
constexpr UINT MF_MOUSESELECT = 0x00008000;
constexpr UINT MFT_STRING = MF_STRING;
constexpr UINT MFT_SEPARATOR = MF_SEPARATOR;
constexpr UINT MFT_RADIOCHECK = 0x00000200;
constexpr UINT MFS_GRAYED = 0x00000003;
constexpr UINT MFS_DISABLED = MFS_GRAYED;
constexpr UINT MFS_CHECKED = MF_CHECKED;
constexpr UINT MFS_ENABLED = MF_ENABLED;
constexpr UINT MFS_DEFAULT = MF_DEFAULT;

// TrackPopupMenu flags.
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_CENTERALIGN = 0x0004;
constexpr UINT TPM_RIGHTALIGN = 0x0008;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_VCENTERALIGN = 0x0010;
constexpr UINT TPM_BOTTOMALIGN = 0x0020;
constexpr UINT TPM_HORIZONTAL = 0x0000;
constexpr UINT TPM_VERTICAL = 0x0040;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;

struct PLATFORMUI_EXPORT TPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
};
using LPTPMPARAMS = TPMPARAMS*;

PLATFORMUI_EXPORT HMENU CreateMenu();
PLATFORMUI_EXPORT HMENU CreatePopupMenu();
PLATFORMUI_EXPORT BOOL DestroyMenu(HMENU hMenu);
PLATFORMUI_EXPORT BOOL IsMenu(HMENU hMenu);
PLATFORMUI_EXPORT BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
PLATFORMUI_EXPORT BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
PLATFORMUI_EXPORT BOOL ModifyMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem);
// RemoveMenu keeps a removed popup alive; DeleteMenu destroys it.
PLATFORMUI_EXPORT BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
PLATFORMUI_EXPORT BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
// Both return the previous state, or (UINT)-1 when the item does not exist.
PLATFORMUI_EXPORT DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
PLATFORMUI_EXPORT BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
PLATFORMUI_EXPORT BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags);
PLATFORMUI_EXPORT int GetMenuItemCount(HMENU hMenu);
// -1 for a popup or a position outside the menu; 0 for a separator.
PLATFORMUI_EXPORT UINT GetMenuItemID(HMENU hMenu, int nPos);
// The item's flags; a popup has its item count in the high byte. (UINT)-1 when none.
PLATFORMUI_EXPORT UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
PLATFORMUI_EXPORT int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags);
PLATFORMUI_EXPORT HMENU GetSubMenu(HMENU hMenu, int nPos);
PLATFORMUI_EXPORT UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT gmdiFlags);
PLATFORMUI_EXPORT BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos);
// Shows the menu at screen coordinates and waits for the choice. With TPM_RETURNCMD returns
// the chosen id (0: none); otherwise posts WM_COMMAND of the choice to hWnd and returns
// whether an item was chosen.
PLATFORMUI_EXPORT BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd,
                                      const RECT* prcRect);
PLATFORMUI_EXPORT BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS lptpm);
PLATFORMUI_EXPORT HMENU GetMenu(HWND hWnd);
PLATFORMUI_EXPORT BOOL SetMenu(HWND hWnd, HMENU hMenu);
PLATFORMUI_EXPORT BOOL DrawMenuBar(HWND hWnd);
PLATFORMUI_EXPORT HMENU GetSystemMenu(HWND hWnd, BOOL bRevert);
inline BOOL AppendMenu(HMENU m, UINT f, UINT_PTR id, LPCWSTR t) { return AppendMenuW(m, f, id, t); }
inline BOOL InsertMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCWSTR t) { return InsertMenuW(m, p, f, id, t); }
inline BOOL ModifyMenu(HMENU m, UINT p, UINT f, UINT_PTR id, LPCWSTR t) { return ModifyMenuW(m, p, f, id, t); }
inline int GetMenuString(HMENU m, UINT id, LPWSTR s, int n, UINT f) { return GetMenuStringW(m, id, s, n, f); }

// ---- Menu templates (in place of menu resources) ----

struct PLATFORMUI_EXPORT MenuTemplateItem {
    UINT flags;  // MF_STRING, MF_SEPARATOR, MF_POPUP, MF_GRAYED, MF_CHECKED ...
    UINT id;     // command id (ignored for popups and separators)
    // The text, or a string id (MAKEINTRESOURCEW) taken from the string table of the template's
    // module, in the resource language, when the menu is built.
    const wchar_t* text;
    std::vector<MenuTemplateItem> items;  // a popup's items
};

namespace platform::ui {

// Enters a library's menu template under its id while the library is loaded.
class PLATFORMUI_EXPORT MenuTemplateRegistration {
public:
    MenuTemplateRegistration(UINT id, const std::vector<MenuTemplateItem>& items);
    ~MenuTemplateRegistration();
    MenuTemplateRegistration(const MenuTemplateRegistration&) = delete;
    MenuTemplateRegistration& operator=(const MenuTemplateRegistration&) = delete;

private:
    HINSTANCE m_module;
    UINT m_id;
};

// A new menu bar built from items; null for no items.
PLATFORMUI_EXPORT HMENU BuildMenu(const std::vector<MenuTemplateItem>& items, bool popup = false);

// For tests: chooses the item with this id in the popup menu that is open now (as a click
// would) and closes the menu; false when no popup is open or it has no such enabled item.
PLATFORMUI_EXPORT bool ChooseFromOpenPopupMenu(UINT id);
// For tests: whether a popup menu is open now.
PLATFORMUI_EXPORT bool PopupMenuOpen();
// For tests: runs `action` from the event loop as soon as a popup menu is open (checked every few
// milliseconds), or after `timeoutMs` when none opens. A menu that is still open after the action
// is closed, so a test whose choice failed does not wait in the menu forever.
PLATFORMUI_EXPORT void WhenPopupMenuOpens(std::function<void()> action, int timeoutMs = 10000);
// For tests: the popup menu that is open now as a PNG file; false when none is open or the file
// cannot be written.
PLATFORMUI_EXPORT bool RenderOpenPopupMenuToPng(const wchar_t* path);

}  // namespace platform::ui

PLATFORMUI_EXPORT HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName);
inline HMENU LoadMenu(HINSTANCE h, LPCWSTR n) { return LoadMenuW(h, n); }

class PLATFORMUI_EXPORT CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu() = default;
    // Destroys the menu it holds (Detach first to keep it).
    ~CMenu() override;

    HMENU m_hMenu = nullptr;
    operator HMENU() const { return m_hMenu; }
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The object of a handle: the attached one, else a stand-in kept until the menu goes.
    static CMenu* FromHandle(HMENU hMenu);
    static CMenu* FromHandlePermanent(HMENU hMenu);
    BOOL Attach(HMENU hNewMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCTSTR lpszResourceName);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    int GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;
    UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) const;
    BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE);
    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
    BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);
};
