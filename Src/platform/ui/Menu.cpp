// Menus: the menu model behind HMENU handles, CMenu, menu templates, popup menus and the menu
// bar of frame windows over QMenu and QMenuBar.

#include "platform/ui/Unattended.h"
#include "platform/ui/internal/FramePeers.h"
#include "platform/ui/internal/MenuImageTable.h"
#include "platform/ui/MenuImages.h"
#include "platform/ui/PlatformUiTextIds.h"

#include "platform/core/DynamicLibrary.h"
#include "platform/core/Errors.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"

#ifndef ERROR_INVALID_MENU_HANDLE
// Keeps menus as plain item lists in a table keyed by HMENU and builds Qt menus from them when
// they are shown. The free functions edit the table under g_menuLock, which is recursive because
// holders of it call functions that lock again; CMenu and CWnd only forward to them. Templates
// registered by libraries are turned into such menus by LoadMenuW. FillQMenu copies the items into
// a QMenu, for popups and for the frame's menu bar, and a choice comes back as a command id.
// Changing a menu does not touch a menu bar already built; DrawMenuBar rebuilds it.
#define ERROR_INVALID_MENU_HANDLE 1401L
#endif
#ifndef ERROR_MENU_ITEM_NOT_FOUND
#define ERROR_MENU_ITEM_NOT_FOUND 1456L
#endif

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

namespace {

// One entry of a menu. A popup entry holds the submenu's handle and -1 as its id; a separator has
// id 0.
struct MenuItem {
    UINT flags = 0;  // type and state bits (MF_ values), without the position/command bits
    UINT id = 0;
    CString text;
    HMENU popup = nullptr;
};

struct MenuData {
    bool popup = false;
    std::vector<MenuItem> items;
    UINT defaultItem = static_cast<UINT>(-1);
    std::unique_ptr<CMenu> temporary;  // FromHandle's stand-in
    CMenu* permanent = nullptr;
};

// Menus live on the GUI thread in practice; the lock keeps the table sound from any thread.
std::recursive_mutex g_menuLock;
// Created on first use and never deleted, so the table is still there for CMenu objects destroyed
// while the program ends.
std::unordered_map<HMENU, std::unique_ptr<MenuData>>& Menus() {
    static auto* menus = new std::unordered_map<HMENU, std::unique_ptr<MenuData>>;
    return *menus;
}
std::unordered_map<HWND, HMENU>& WindowMenus() {
    static auto* menus = new std::unordered_map<HWND, HMENU>;
    return *menus;
}
std::unordered_map<HWND, HMENU>& SystemMenus() {
    static auto* menus = new std::unordered_map<HWND, HMENU>;
    return *menus;
}

// The bits an item may keep. MakeItem masks with these two sets, so lookup bits such as
// MF_BYPOSITION never end up in an item and are not reported by GetMenuState.
constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HILITE | MF_DEFAULT;
constexpr UINT kTypeBits =
    MF_SEPARATOR | MF_POPUP | MF_BITMAP | MF_OWNERDRAW | MF_MENUBARBREAK | MF_MENUBREAK | MF_HELP | MFT_RADIOCHECK;

// Call it with g_menuLock held, and use the pointer only while holding it: DestroyTree frees the
// record. A null or stale handle gives null.
MenuData* Find(HMENU menu) {
    auto found = Menus().find(menu);
    return found == Menus().end() ? nullptr : found->second.get();
}

// A copy of a menu's items, so they can be used without holding the lock; none for an unknown menu.
std::vector<MenuItem> ItemsOf(HMENU menu) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(menu);
    return data ? data->items : std::vector<MenuItem>{};
}

// The record's address serves as the handle. It stays fixed when the table grows, because the
// table stores only the owning pointer.
HMENU NewMenu(bool popup) {
    auto data = std::make_unique<MenuData>();
    data->popup = popup;
    auto handle = reinterpret_cast<HMENU>(data.get());
    std::lock_guard guard(g_menuLock);
    Menus()[handle] = std::move(data);
    return handle;
}

// The menu and position of an item; by command the search goes into popups, depth first.
bool Locate(HMENU menu, UINT position, UINT flags, MenuData** owner, size_t* index, int depth = 0) {
    MenuData* data = Find(menu);
    // The depth limit ends the search when menus contain each other.
    if (!data || depth > 32)
        return false;
    // A position counts only in the given menu; popups are not entered.
    if (flags & MF_BYPOSITION) {
        if (position >= data->items.size())
            return false;
        *owner = data;
        *index = position;
        return true;
    }
    for (size_t i = 0; i < data->items.size(); ++i) {
        const MenuItem& item = data->items[i];
        // A popup entry is searched, not matched, so a command lookup cannot return the entry
        // itself. Depth first means order decides between duplicates: if the first entry's popup
        // holds command 10 and the second entry is also 10, the one in the popup is found.
        if (item.popup && Find(item.popup)) {
            if (Locate(item.popup, position, flags, owner, index, depth + 1))
                return true;
        } else if (!(item.flags & MF_SEPARATOR) && item.id == position) {
            *owner = data;
            *index = i;
            return true;
        }
    }
    return false;
}

// Reads idOrPopup as a handle or a command depending on MF_POPUP. Text is kept only for entries
// that are not separators, bitmaps or owner-drawn, since for those the pointer need not be a
// string. Call it with the lock held.
MenuItem MakeItem(UINT flags, UINT_PTR idOrPopup, LPCWSTR text) {
    MenuItem item;
    item.flags = flags & (kStateBits | kTypeBits);
    if (flags & MF_POPUP) {
        item.popup = reinterpret_cast<HMENU>(idOrPopup);
        item.id = static_cast<UINT>(-1);
    } else {
        item.id = (flags & MF_SEPARATOR) ? 0 : static_cast<UINT>(idOrPopup);
    }
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        item.text = text;
    if (item.popup) {
        if (MenuData* sub = Find(item.popup))
            sub->popup = true;
    }
    return item;
}

void DestroyTree(HMENU menu, int depth = 0) {
    auto found = Menus().find(menu);
    if (found == Menus().end() || depth > 32)
        return;
    // The record leaves the table before its submenus are visited, so a menu that contains itself
    // is not found a second time, while the local pointer keeps the items alive for the loop.
    std::unique_ptr<MenuData> data = std::move(found->second);
    Menus().erase(found);
    for (const MenuItem& item : data->items)
        if (item.popup)
            DestroyTree(item.popup, depth + 1);
    if (data->permanent)
        data->permanent->m_hMenu = nullptr;
    if (data->temporary)
        data->temporary->m_hMenu = nullptr;
    // Windows that used this menu forget it. A later menu may be allocated at the same address and
    // would otherwise appear as theirs.
    for (auto it = WindowMenus().begin(); it != WindowMenus().end();)
        it = it->second == menu ? WindowMenus().erase(it) : std::next(it);
}

// A registration keeps its own copy of the items: a caller may pass a temporary list.
struct RegisteredMenu {
    UINT id;
    HINSTANCE module;
    std::shared_ptr<const std::vector<MenuTemplateItem>> items;
};
std::mutex g_templatesLock;
// Built on first use, so a static registration in any library can add to it whatever the order of
// initialisation.
std::list<RegisteredMenu>& MenuTemplates() {
    static auto* templates = new std::list<RegisteredMenu>;
    return *templates;
}

// An item's text: the text itself, or for a string id the text of that id in the string table
// of the template's module (any loaded library's when it has none), in the resource language.
CString TemplateText(const MenuTemplateItem& item, HINSTANCE module) {
    if (item.text == nullptr || !IS_INTRESOURCE(item.text) || (item.flags & (MF_BITMAP | MF_OWNERDRAW)) != 0)
        return CString(item.text);
    // For a small integer passed as a pointer, the value itself is the string id. The template's
    // own module is asked first, because other libraries may use the same id for another text.
    const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(item.text));
    const wchar_t* found = module != nullptr ? platform::FindStringResource(module, id) : nullptr;
    if (found == nullptr)
        found = platform::FindStringResource(id);
    return CString(found != nullptr ? found : L"");
}

// Copies a template level by level into a menu. The lock is not held across the whole build; each
// AppendMenuW takes it for itself.
void AppendTemplate(HMENU menu, const std::vector<MenuTemplateItem>& items, HINSTANCE module) {
    for (const MenuTemplateItem& item : items) {
        const CString text = TemplateText(item, module);
        // A null text stays null and does not become an empty string. The pointer leads into text,
        // which lives until the end of this pass.
        const wchar_t* shown = item.text == nullptr ? nullptr : text.GetString();
        if (item.flags & MF_POPUP) {
            // The submenu has to exist before it is appended, since AppendMenuW refuses a popup
            // handle it cannot find.
            HMENU sub = CreatePopupMenu();
            AppendTemplate(sub, item.items, module);
            AppendMenuW(menu, item.flags, reinterpret_cast<UINT_PTR>(sub), shown);
        } else {
            AppendMenuW(menu, item.flags, item.id, shown);
        }
    }
}

// The popup open now (TrackPopupMenu), for the test helpers.
QPointer<QMenu> g_openPopup;

}  // namespace

// ---- Free functions ----

HMENU CreateMenu() { return NewMenu(false); }
HMENU CreatePopupMenu() { return NewMenu(true); }

BOOL IsMenu(HMENU hMenu) {
    std::lock_guard guard(g_menuLock);
    return Find(hMenu) ? TRUE : FALSE;
}

// Takes the submenus along, and any CMenu attached to one of them loses its handle. An unknown
// handle, such as one destroyed before, fails with an error code.
BOOL DestroyMenu(HMENU hMenu) {
    std::lock_guard guard(g_menuLock);
    if (!Find(hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    DestroyTree(hMenu);
    return TRUE;
}

BOOL AppendMenuW(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    // For a popup entry the submenu must be known too; otherwise nothing is added.
    if (!data || ((uFlags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(uIDNewItem)))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    data->items.push_back(MakeItem(uFlags, uIDNewItem, lpNewItem));
    return TRUE;
}

BOOL InsertMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    if (!data || ((uFlags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(uIDNewItem)))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    // By position the new entry goes into hMenu itself. By command, Locate may move owner to a
    // nested popup, and the entry goes in there, just before the one found.
    MenuData* owner = data;
    size_t index = data->items.size();
    if (uFlags & MF_BYPOSITION) {
        // A position past the end (-1 among them) appends.
        index = std::min<size_t>(uPosition, data->items.size());
    } else if (!Locate(hMenu, uPosition, uFlags, &owner, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(index),
                        MakeItem(uFlags, uIDNewItem, lpNewItem));
    return TRUE;
}

BOOL ModifyMenuW(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCWSTR lpNewItem) {
    std::lock_guard guard(g_menuLock);
    MenuData* owner = nullptr;
    size_t index = 0;
    // The lookup and the popup check both come before any change, so a failed call leaves the
    // entry as it was.
    if (!Locate(hMenu, uPosition, uFlags, &owner, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    if ((uFlags & MF_POPUP) && !Find(reinterpret_cast<HMENU>(uIDNewItem))) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    MenuItem& item = owner->items[index];
    // A popup replaced by something else is destroyed, as on Windows.
    if (item.popup && item.popup != reinterpret_cast<HMENU>(uIDNewItem))
        DestroyTree(item.popup);
    // The entry is rebuilt from the arguments alone: earlier check, grey and default bits are lost
    // unless uFlags repeats them.
    item = MakeItem(uFlags, uIDNewItem, lpNewItem);
    return TRUE;
}

// The part shared by RemoveMenu and DeleteMenu. With destroy false a submenu stays in the table,
// and the caller can attach it elsewhere or must destroy it.
static BOOL RemoveItem(HMENU hMenu, UINT uPosition, UINT uFlags, bool destroy) {
    std::lock_guard guard(g_menuLock);
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!Locate(hMenu, uPosition, uFlags, &owner, &index)) {
        SetLastError(ERROR_MENU_ITEM_NOT_FOUND);
        return FALSE;
    }
    // Read before the erase, which destroys the entry that holds the handle.
    const HMENU popup = owner->items[index].popup;
    owner->items.erase(owner->items.begin() + static_cast<std::ptrdiff_t>(index));
    if (destroy && popup)
        DestroyTree(popup);
    return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return RemoveItem(hMenu, uPosition, uFlags, false); }
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags) { return RemoveItem(hMenu, uPosition, uFlags, true); }

// uCheck carries both the way of lookup and the new state; MF_UNCHECKED is 0, so leaving out
// MF_CHECKED clears the mark. Returns the earlier MF_CHECKED bit, 8 or 0, or -1 when there is no
// such item.
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck) {
    std::lock_guard guard(g_menuLock);
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!Locate(hMenu, uIDCheckItem, uCheck, &owner, &index))
        return static_cast<DWORD>(-1);
    MenuItem& item = owner->items[index];
    const DWORD previous = item.flags & MF_CHECKED;
    item.flags = (item.flags & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

BOOL EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable) {
    std::lock_guard guard(g_menuLock);
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!Locate(hMenu, uIDEnableItem, uEnable, &owner, &index))
        return -1;
    MenuItem& item = owner->items[index];
    // The answer is the earlier state bits, not success: an item that was grey gives 1, an enabled
    // one 0, and a missing one gave -1 above. MF_ENABLED is 0, so passing it clears both bits.
    const UINT previous = item.flags & (MF_GRAYED | MF_DISABLED);
    item.flags = (item.flags & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return static_cast<BOOL>(previous);
}

// Checks one entry of a range and clears the check of the others. Numbers in the range that match
// nothing are skipped, and the result is TRUE only if check itself was found in the range.
BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags) {
    std::lock_guard guard(g_menuLock);
    if (!Find(hMenu))
        return FALSE;
    bool found = false;
    // The second condition is needed when last is the largest UINT: pos <= last would then hold
    // for every value and the counter would wrap to 0.
    for (UINT pos = first; pos <= last && pos != static_cast<UINT>(-1); ++pos) {
        MenuData* owner = nullptr;
        size_t index = 0;
        if (!Locate(hMenu, pos, flags, &owner, &index))
            continue;
        MenuItem& item = owner->items[index];
        if (pos == check) {
            item.flags |= MF_CHECKED | MFT_RADIOCHECK;
            found = true;
        } else {
            item.flags &= ~MF_CHECKED;
        }
    }
    return found ? TRUE : FALSE;
}

int GetMenuItemCount(HMENU hMenu) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    return data ? static_cast<int>(data->items.size()) : -1;
}

UINT GetMenuItemID(HMENU hMenu, int nPos) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    if (!data || nPos < 0 || static_cast<size_t>(nPos) >= data->items.size())
        return static_cast<UINT>(-1);
    const MenuItem& item = data->items[static_cast<size_t>(nPos)];
    // A popup entry has no command, so it gives -1, just as a bad position does. A separator gives
    // 0.
    return item.popup ? static_cast<UINT>(-1) : item.id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags) {
    std::lock_guard guard(g_menuLock);
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!Locate(hMenu, uId, uFlags, &owner, &index))
        return static_cast<UINT>(-1);
    const MenuItem& item = owner->items[index];
    if (item.popup) {
        MenuData* sub = Find(item.popup);
        const UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // For a popup the count of its entries goes above the low byte of its flags: three entries
        // under a plain popup (MF_POPUP is 0x10) give 0x310. Flags above the low byte are left out
        // here.
        return (count << 8) | (item.flags & 0xFF);
    }
    return item.flags;
}

int GetMenuStringW(HMENU hMenu, UINT uIDItem, LPWSTR lpString, int cchMax, UINT flags) {
    std::lock_guard guard(g_menuLock);
    MenuData* owner = nullptr;
    size_t index = 0;
    if (!Locate(hMenu, uIDItem, flags, &owner, &index))
        return 0;
    const CString& text = owner->items[index].text;
    // Without a buffer the length is returned, not counting the terminator, which lets a caller
    // size its buffer first.
    if (!lpString || cchMax <= 0)
        return text.GetLength();
    // One place is kept for the terminator: with cchMax 3 the text Open is cut to Op and the
    // result is 2.
    const int copied = std::min(text.GetLength(), cchMax - 1);
    std::copy_n(text.GetString(), copied, lpString);
    lpString[copied] = L'\0';
    return copied;
}

HMENU GetSubMenu(HMENU hMenu, int nPos) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    if (!data || nPos < 0 || static_cast<size_t>(nPos) >= data->items.size())
        return nullptr;
    const HMENU popup = data->items[static_cast<size_t>(nPos)].popup;
    // A submenu destroyed on its own leaves its handle in the entry, so it is looked up before it
    // is handed out.
    return Find(popup) ? popup : nullptr;
}

UINT GetMenuDefaultItem(HMENU hMenu, UINT fByPos, UINT) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    if (!data)
        return static_cast<UINT>(-1);
    for (size_t i = 0; i < data->items.size(); ++i)
        if (data->items[i].flags & MF_DEFAULT)
            return fByPos ? static_cast<UINT>(i) : data->items[i].id;
    return static_cast<UINT>(-1);
}

BOOL SetMenuDefaultItem(HMENU hMenu, UINT uItem, UINT fByPos) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    if (!data)
        return FALSE;
    MenuData* owner = nullptr;
    size_t index = 0;
    // -1 means no default: the bits are cleared and none is set. For other values the lookup comes
    // first, so an unknown item leaves the present default alone.
    const bool none = uItem == static_cast<UINT>(-1);
    if (!none && !Locate(hMenu, uItem, fByPos ? MF_BYPOSITION : MF_BYCOMMAND, &owner, &index))
        return FALSE;
    for (MenuItem& item : data->items)
        item.flags &= ~MF_DEFAULT;
    if (!none)
        owner->items[index].flags |= MF_DEFAULT;
    return TRUE;
}

HMENU LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
    // Templates are registered by number only, so a name given as a string is never found.
    if (!IS_INTRESOURCE(lpMenuName)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpMenuName));
    // Shares ownership of the items, so the templates lock can be released before the menu is
    // built and the list outlives a registration removed meanwhile.
    std::shared_ptr<const std::vector<MenuTemplateItem>> items;
    HINSTANCE module = nullptr;
    {
        std::lock_guard guard(g_templatesLock);
        const HINSTANCE preferred = hInstance ? hInstance : AfxGetResourceHandle();
        for (const RegisteredMenu& menu : MenuTemplates()) {
            if (menu.id != id)
                continue;
            // A template of the preferred module ends the search at once, even when another
            // module's was noted earlier.
            if (menu.module == preferred) {
                items = menu.items;
                module = menu.module;
                break;
            }
            // Another module's template is only a fallback, and only when the caller named no
            // module. The list has the newest registration first, so the newest one is taken.
            if (!items && !hInstance) {
                items = menu.items;
                module = menu.module;
            }
        }
    }
    if (!items) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    if (items->empty())
        return nullptr;
    HMENU menu = ::CreateMenu();
    AppendTemplate(menu, *items, module);
    return menu;
}

// ---- Templates, Qt menus ----

namespace platform::ui {

MenuTemplateRegistration::MenuTemplateRegistration(UINT id, const std::vector<MenuTemplateItem>& items)
    : m_module(platform::ModuleFromAddress(this)), m_id(id) {
    // The library is the registration's (a static object of it); a list passed in may be a
    // temporary. A registration outside any library takes the list's.
    if (m_module == nullptr)
        m_module = platform::ModuleFromAddress(&items);
    std::lock_guard guard(g_templatesLock);
    // Added at the front, so LoadMenuW meets a later registration of the same id before an earlier
    // one. The list is copied, as the argument may not outlive this call.
    MenuTemplates().push_front(
        RegisteredMenu{id, m_module, std::make_shared<const std::vector<MenuTemplateItem>>(items)});
}

MenuTemplateRegistration::~MenuTemplateRegistration() {
    std::lock_guard guard(g_templatesLock);
    // Matches by id and module, the pair LoadMenuW searches by.
    MenuTemplates().remove_if([this](const RegisteredMenu& r) { return r.id == m_id && r.module == m_module; });
}

// Builds a menu straight from a list without registering it. String ids in it are looked up in the
// module that contains the list's address. The caller owns the result, which is null for an empty
// list.
HMENU BuildMenu(const std::vector<MenuTemplateItem>& items, bool popup) {
    if (items.empty())
        return nullptr;
    HMENU menu = popup ? ::CreatePopupMenu() : ::CreateMenu();
    AppendTemplate(menu, items, platform::ModuleFromAddress(&items));
    return menu;
}

// Replaces all of menu's contents with the entries of source and calls itself for submenus. A
// chosen command goes to onChoose, and afterFill runs once for each menu filled, submenus before
// the menu that holds them.
void FillQMenu(QMenu& menu, HMENU source, HWND owner, const std::function<void(UINT)>& onChoose,
               const std::function<void(QMenu&)>& afterFill) {
    menu.clear();
    // A copy, since afterFill or a message handler may change the menu while the Qt side is built
    // from it.
    const std::vector<MenuItem> items = ItemsOf(source);
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        if (item.flags & MF_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        const QString text = ToQString(item.text);
        const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
        if (item.popup && IsMenu(item.popup)) {
            QMenu* sub = menu.addMenu(text);
            sub->setEnabled(enabled);
            const HMENU popup = item.popup;
            const int position = static_cast<int>(i);
            // The owner hears of the popup first and may change its entries, and only then is it
            // filled again, so it opens with their current state. The callbacks are captured by
            // value because this runs long after FillQMenu has returned.
            QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, owner, position, onChoose, afterFill] {
                if (owner && ::IsWindow(owner))
                    ::SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(position, 0));
                FillQMenu(*sub, popup, owner, onChoose, afterFill);
            });
            // Filled now as well, so that what it holds can be seen before it opens.
            FillQMenu(*sub, popup, owner, onChoose, afterFill);
            continue;
        }
        QAction* action = menu.addAction(text);
        // The id is kept as the action's data, by which the helpers below find the entry again.
        // Separators and submenus carry none.
        action->setData(item.id);
        action->setEnabled(enabled);
        if (const QIcon image = MenuImageOf(item.id); !image.isNull())
            action->setIcon(image);
        if (item.flags & MF_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        if (item.flags & MF_DEFAULT) {
            QFont font = action->font();
            font.setBold(true);
            action->setFont(font);
        }
        // Copied out because item refers into the local list, which is gone when the action is
        // triggered.
        const UINT id = item.id;
        QObject::connect(action, &QAction::triggered, action, [id, onChoose] { onChoose(id); });
    }
    if (afterFill)
        afterFill(menu);
}

bool PopupMenuOpen() { return !g_openPopup.isNull() && g_openPopup->isVisible(); }

// Looks every 5 ms for an open popup, runs the action once and closes the popup if it is still
// open. It returns at once. The timer also fires inside the popup's own event loop, so it can be
// set before a blocking TrackPopupMenu. If no popup opens within timeoutMs, the action runs all
// the same.
void WhenPopupMenuOpens(std::function<void()> action, int timeoutMs) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    QElapsedTimer started;
    started.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, started, action = std::move(action), timeoutMs] {
        if (!PopupMenuOpen() && started.elapsed() < timeoutMs)
            return;
        // Stopped before the action, which may run an event loop of its own and would otherwise be
        // started again from there.
        timer->stop();
        timer->deleteLater();
        // A guarded pointer, since the action may end the popup and with it the QMenu.
        const QPointer<QMenu> menu = g_openPopup;
        action();
        if (menu && menu->isVisible())
            menu->close();
    });
    timer->start();
}

bool RenderOpenPopupMenuToPng(const wchar_t* path) {
    if (!PopupMenuOpen() || path == nullptr)
        return false;
    return g_openPopup->grab().save(QString::fromWCharArray(path), "PNG");
}

namespace {

// The item of a command in the open popup menu or its submenus; null when there is none.
QAction* OpenPopupMenuAction(UINT id) {
    QMenu* menu = g_openPopup.data();
    if (!menu)
        return nullptr;
    std::vector<QMenu*> menus{menu};
    // Works through the menus level by level. The list grows during the loop, so it is walked by
    // index and its size is read on every pass.
    for (size_t i = 0; i < menus.size(); ++i)
        for (QAction* action : menus[i]->actions()) {
            if (QMenu* sub = action->menu())
                menus.push_back(sub);
            else if (!action->isSeparator() && action->data().isValid() && action->data().toUInt() == id)
                return action;
        }
    return nullptr;
}

}  // namespace

// Acts like a click: trigger records the command through onChoose, and close then ends the event
// loop in which TrackPopupMenuEx waits. A missing or disabled entry gives false and the popup
// stays open.
bool ChooseFromOpenPopupMenu(UINT id) {
    QMenu* menu = g_openPopup.data();
    QAction* action = OpenPopupMenuAction(id);
    if (!action || !action->isEnabled())
        return false;
    action->trigger();
    menu->close();
    return true;
}

bool OpenPopupMenuItemHasImage(UINT id) {
    QAction* action = OpenPopupMenuAction(id);
    return action && !action->icon().isNull();
}

// ---- Chrome peers ----

QSize InsetPeer::ClientSize() const {
    QSize size = WndPeer::ClientSize();
    const QMargins border = Border();
    size.rheight() -= TopInset() + border.top() + border.bottom();
    size.rwidth() -= border.left() + border.right();
    return size.expandedTo(QSize(0, 0));
}

void InsetPeer::LayoutFrame() {
    if (!m_client || !m_widget)
        return;
    const QMargins border = Border();
    const int left = border.left();
    const int top = border.top() + TopInset();
    // The space inside the border and below the inset. The client may be smaller, and what it
    // leaves free goes to the scroll bars: with a left border of 2, an inner width of 196 and a
    // client of 180, the vertical bar starts at 182 and is 16 wide.
    const int width = std::max(m_widget->width() - left - border.right(), 0);
    const int height = std::max(m_widget->height() - top - border.bottom(), 0);
    LayoutChrome(width);
    const QSize client = ClientSize();
    m_client->setGeometry(left, top, client.width(), client.height());
    if (m_bars[SB_VERT] && !m_bars[SB_VERT]->isHidden())
        m_bars[SB_VERT]->setGeometry(left + client.width(), top, width - client.width(), client.height());
    if (m_bars[SB_HORZ] && !m_bars[SB_HORZ]->isHidden())
        m_bars[SB_HORZ]->setGeometry(left, top + client.height(), client.width(), height - client.height());
}

namespace {
// Frames whose menu a bar of their own shows, and how it is shown there (GUI thread).
std::map<HWND, std::function<void(HMENU)>>& MenuHosts() {
    static auto* hosts = new std::map<HWND, std::function<void(HMENU)>>;
    return *hosts;
}
}  // namespace

// An empty function ends the arrangement. DrawMenuBar then runs SetMenuBar, which moves the menu
// to its new place at once. The lambda uses the parameters by reference, so it has to finish
// before this function returns.
void SetMenuHost(HWND frame, std::function<void(HMENU)> show) {
    RunOnGuiThread([&] {
        if (show)
            MenuHosts()[frame] = std::move(show);
        else
            MenuHosts().erase(frame);
    });
    ::DrawMenuBar(frame);
}

void FramePeer::SetMenuBar(HMENU menu) {
    QWidget* widget = Widget();
    if (!widget)
        return;
    const auto host = MenuHosts().find(Handle());
    if (host != MenuHosts().end()) {
        // The bar shows the menu; the frame keeps no menu row of its own.
        const std::function<void(HMENU)> show = host->second;
        show(menu && IsMenu(menu) ? menu : nullptr);
        // From here on the frame is treated as having no menu, which hides a row it may have shown
        // before.
        menu = nullptr;
    }
    if (!menu || !IsMenu(menu)) {
        if (m_menuBar)
            m_menuBar->hide();
    } else {
        // The row is created with the first menu and then reused; it is emptied and filled again
        // on each call.
        if (!m_menuBar)
            m_menuBar = new QMenuBar(widget);
        m_menuBar->clear();
        const HWND owner = Handle();
        // Commands are posted, not sent, so the frame handles them after Qt has finished with the
        // menu. Popups and plain entries of the bar both use this.
        auto choose = [owner](UINT id) { ::PostMessageW(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0); };
        // The bar is a menu whose popups are the top-level entries.
        const std::vector<MenuItem> items = ItemsOf(menu);
        for (size_t i = 0; i < items.size(); ++i) {
            const MenuItem& item = items[i];
            // Separators are not shown in the bar but still count: with an entry, a separator and
            // a popup, the popup is reported to the frame as position 2, which matches GetSubMenu.
            if (item.flags & MF_SEPARATOR)
                continue;
            const QString text = ToQString(item.text);
            const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
            if (item.popup && IsMenu(item.popup)) {
                QMenu* sub = m_menuBar->addMenu(text);
                sub->setEnabled(enabled);
                const HMENU popup = item.popup;
                const int position = static_cast<int>(i);
                QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, popup, owner, position, choose] {
                    if (::IsWindow(owner))
                        ::SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                                       MAKELPARAM(position, 0));
                    FillQMenu(*sub, popup, owner, choose);
                });
                FillQMenu(*sub, popup, owner, choose);
            } else {
                QAction* action = m_menuBar->addAction(text);
                action->setData(item.id);
                action->setEnabled(enabled);
                const UINT id = item.id;
                QObject::connect(action, &QAction::triggered, action, [id, choose] { choose(id); });
            }
        }
        m_menuBar->show();
    }
    // Comes after the row was shown or hidden, because that changes the space left for the client.
    // The frame then gets WM_SIZE with the new client size, but only while it is visible.
    LayoutFrame();
    if (widget->isVisible()) {
        RECT client{0, 0, 0, 0};
        ::GetClientRect(Handle(), &client);
        Deliver(Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
}

}  // namespace platform::ui

BOOL TrackPopupMenuEx(HMENU hMenu, UINT uFlags, int x, int y, HWND hWnd, LPTPMPARAMS) {
    // A window is needed unless TPM_RETURNCMD is given, since the command would have nowhere to
    // go. A window that is given must exist in either case.
    if (!IsMenu(hMenu) || (!hWnd && !(uFlags & TPM_RETURNCMD)) || (hWnd && !::IsWindow(hWnd))) {
        SetLastError(hWnd && !::IsWindow(hWnd) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    if (!platform::ui::EnsureApplication())
        return FALSE;
    // Sent before the menu is read, so the owner can bring its entries up to date. It comes ahead
    // of the unattended check, so the owner is told even when no menu opens.
    if (hWnd && !(uFlags & TPM_NONOTIFY))
        ::SendMessageW(hWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), 0);
    // Nobody can choose: the menu ends at once as dismissed.
    if (platform::ui::Unattended())
        return FALSE;
    UINT chosen = 0;
    platform::ui::RunOnGuiThread([&] {
        QMenu menu;
        // With TPM_NONOTIFY the owner passed on is null, which keeps submenus silent as well. The
        // choice is written to chosen, which outlives the local QMenu.
        platform::ui::FillQMenu(menu, hMenu, (uFlags & TPM_NONOTIFY) ? nullptr : hWnd,
                                [&chosen](UINT id) { chosen = id; });
        if (menu.isEmpty())
            return;
        // The alignment flags say which point of the menu lies at x, y. For x 300 and a menu 120
        // wide, right alignment starts it at 180 and centring at 240.
        QPoint at(x, y);
        const QSize size = menu.sizeHint();
        if (uFlags & TPM_RIGHTALIGN)
            at.rx() -= size.width();
        else if (uFlags & TPM_CENTERALIGN)
            at.rx() -= size.width() / 2;
        if (uFlags & TPM_BOTTOMALIGN)
            at.ry() -= size.height();
        else if (uFlags & TPM_VCENTERALIGN)
            at.ry() -= size.height() / 2;
        // What the window system reported before the menu opens (that an activated window has gone
        // by now, the program is inactive: Qt closes its popups then) reaches the program first.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        // A popup can open from within another one's event loop. The outer one is remembered and
        // becomes the open popup again afterwards, or null if it was destroyed meanwhile.
        QPointer<QMenu> previous = g_openPopup;
        g_openPopup = &menu;
        // Blocks in an event loop until the menu closes. A dismissed menu leaves chosen at 0.
        menu.exec(at);
        g_openPopup = previous;
    });
    // Here the return value is the command itself, 0 when dismissed. Without the flag it only says
    // whether a command was posted.
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    if (chosen == 0)
        return FALSE;
    ::PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
    return TrackPopupMenuEx(hMenu, uFlags, x, y, hWnd, nullptr);
}

HMENU GetMenu(HWND hWnd) {
    std::lock_guard guard(g_menuLock);
    auto found = WindowMenus().find(hWnd);
    return found == WindowMenus().end() ? nullptr : found->second;
}

BOOL SetMenu(HWND hWnd, HMENU hMenu) {
    // Child windows cannot have a menu.
    if (!::IsWindow(hWnd) || (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (hMenu && !IsMenu(hMenu)) {
        SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    {
        // The lock ends with this block, before DrawMenuBar. From another thread that call hands
        // work to the GUI thread, which takes the same lock to read the items; holding it here
        // would block both.
        std::lock_guard guard(g_menuLock);
        if (hMenu)
            WindowMenus()[hWnd] = hMenu;
        else
            WindowMenus().erase(hWnd);
    }
    return DrawMenuBar(hWnd);
}

// Succeeds for any existing window, but only one with a FramePeer has a menu row to rebuild.
BOOL DrawMenuBar(HWND hWnd) {
    auto* peer = platform::ui::PeerAs<platform::ui::FramePeer>(hWnd);
    if (!::IsWindow(hWnd))
        return FALSE;
    if (peer) {
        const HMENU menu = GetMenu(hWnd);
        platform::ui::RunOnGuiThread([&] { peer->SetMenuBar(menu); });
    }
    return TRUE;
}

HMENU GetSystemMenu(HWND hWnd, BOOL bRevert) {
    if (!::IsWindow(hWnd))
        return nullptr;
    std::lock_guard guard(g_menuLock);
    auto found = SystemMenus().find(hWnd);
    // Reverting only throws the menu away and returns null; the next call without bRevert builds a
    // fresh one.
    if (bRevert) {
        if (found != SystemMenus().end()) {
            DestroyTree(found->second);
            SystemMenus().erase(found);
        }
        return nullptr;
    }
    // The stored handle is checked because DestroyMenu may have ended this menu without clearing
    // the entry here. In that case a new one is built and takes its place.
    if (found != SystemMenus().end() && Find(found->second))
        return found->second;
    HMENU menu = NewMenu(true);
    AppendMenuW(menu, MF_STRING, SC_RESTORE, platform::LoadLibraryString(platform_ui_text::RestoreCommand).GetString());
    AppendMenuW(menu, MF_STRING, SC_MOVE, platform::LoadLibraryString(platform_ui_text::MoveCommand).GetString());
    AppendMenuW(menu, MF_STRING, SC_SIZE, platform::LoadLibraryString(platform_ui_text::SizeCommand).GetString());
    AppendMenuW(menu, MF_STRING, SC_MINIMIZE,
                platform::LoadLibraryString(platform_ui_text::MinimizeCommand).GetString());
    AppendMenuW(menu, MF_STRING, SC_MAXIMIZE,
                platform::LoadLibraryString(platform_ui_text::MaximizeCommand).GetString());
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, SC_CLOSE, platform::LoadLibraryString(platform_ui_text::CloseCommand).GetString());
    SystemMenus()[hWnd] = menu;
    return menu;
}

// ---- CWnd's menu members ----

CMenu* CWnd::GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
BOOL CWnd::SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
void CWnd::DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
CMenu* CWnd::GetSystemMenu(BOOL bRevert) const { return CMenu::FromHandle(::GetSystemMenu(m_hWnd, bRevert)); }

// ---- CMenu ----

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

CMenu* CMenu::FromHandlePermanent(HMENU hMenu) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    return data ? data->permanent : nullptr;
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hMenu);
    if (!data)
        return nullptr;
    if (data->permanent)
        return data->permanent;
    if (!data->temporary) {
        data->temporary = std::make_unique<CMenu>();
        data->temporary->m_hMenu = hMenu;
    }
    return data->temporary.get();
}

BOOL CMenu::Attach(HMENU hNewMenu) {
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(hNewMenu);
    // Refused when this object already has a menu, the handle is unknown, or another CMenu holds
    // it. Thus at most one permanent object exists per menu, and a single destructor destroys it.
    if (m_hMenu || !data || data->permanent)
        return FALSE;
    data->permanent = this;
    m_hMenu = hNewMenu;
    return TRUE;
}

// Hands the menu back without destroying it; the caller is then responsible for it. The permanent
// link is cleared only if it points to this object.
HMENU CMenu::Detach() {
    std::lock_guard guard(g_menuLock);
    HMENU menu = m_hMenu;
    if (MenuData* data = Find(menu); data && data->permanent == this)
        data->permanent = nullptr;
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::CreateMenu() { return Attach(::CreateMenu()); }
BOOL CMenu::CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEW(nIDResource)); }
BOOL CMenu::LoadMenu(LPCTSTR lpszResourceName) {
    // With no module named, LoadMenuW prefers the current resource module and then takes a
    // template from any other.
    HMENU menu = ::LoadMenuW(nullptr, lpszResourceName);
    if (!menu)
        return FALSE;
    // Fails when this object already holds a menu. The one just loaded would then belong to
    // nobody, so it is destroyed.
    if (!Attach(menu)) {
        ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    // Cuts the link first, so DestroyTree no longer writes to this object, which may be in its
    // destructor.
    HMENU menu = Detach();
    // A stand-in object (FromHandle) never owns its menu.
    std::lock_guard guard(g_menuLock);
    MenuData* data = Find(menu);
    if (data && data->temporary.get() == this)
        return FALSE;
    return ::DestroyMenu(menu);
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCTSTR lpszNewItem) {
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck) {
    return static_cast<UINT>(::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck));
}
UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
}
BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}
int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
int CMenu::GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}
int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    // The first call only asks for the length, the second copies with one more place for the
    // terminator. An unknown item gives length 0 and so an empty string.
    const int length = ::GetMenuStringW(m_hMenu, nIDItem, nullptr, 0, nFlags);
    std::vector<wchar_t> buffer(static_cast<size_t>(length) + 1, L'\0');
    const int copied = ::GetMenuStringW(m_hMenu, nIDItem, buffer.data(), length + 1, nFlags);
    rString = buffer.data();
    return copied;
}
CMenu* CMenu::GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
UINT CMenu::GetDefaultItem(UINT gmdiFlags, BOOL fByPos) const {
    return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags);
}
BOOL CMenu::SetDefaultItem(UINT uItem, BOOL fByPos) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    // Without a window the call succeeds only with TPM_RETURNCMD in nFlags.
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd ? pWnd->m_hWnd : nullptr, lpRect);
}
BOOL CMenu::TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm) {
    return ::TrackPopupMenuEx(m_hMenu, fuFlags, x, y, pWnd ? pWnd->m_hWnd : nullptr, lptpm);
}
