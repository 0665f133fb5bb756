// The window library's side of the framework's window hook: the statistics and timer dialogs,
// the module and wire context menus and the clipboard, registered while the library is loaded.

#include "module-framework/ModuleWindows.h"
#include "platform/core/LibraryStrings.h"
#include "module-framework/NodaraLibrary.h"

#include "module-framework/Module.h"
#include "module-framework/NodaraStrings.h"
#include "module-framework/ui/NodaraUiLibrary.h"
#include "module-framework/ThreadHead.h"
#include "module-framework/ui/ThreadHeadDialog.h"
#include "module-framework/ui/TimerModuleDialog.h"

#include "dialog-toolkit/ui/Clipboard.h"

#include "Fundrel/LibMgr.h"

#include "platform/ui/Menu.h"

namespace {

// The framework's module menu: one popup with "Module Info" (its text from the string table in the
// interface language).
constexpr UINT kModuleMenuId = 138;
// BuildWireMenu numbers its entries upwards from this id, and the repeated info entry takes this
// id plus 100. With 10099 used for the favourite command, a module's own entries have to stay
// within 10001 to 10098.
constexpr UINT kModuleInfoCommand = 10000;
constexpr UINT kFavouriteCommand = 10099;
const std::vector<MenuTemplateItem> kModuleMenuItems{
    {MF_POPUP, 0, L"Module", {{MF_STRING, kModuleInfoCommand, MAKEINTRESOURCEW(1600), {}}}}};
const platform::ui::MenuTemplateRegistration g_moduleMenu(kModuleMenuId, kModuleMenuItems);

class Windows : public nodara::ModuleWindows {
public:
    // The dialog keeps a reference to the head and to two of its queues, so the head must outlive
    // the returned window.
    std::unique_ptr<nodara::ModuleWindow> MakeThreadHeadStatistics(CThreadHead& head,
                                                                   std::function<void()> apply) override {
        return std::make_unique<CThreadHeadDialog>(head, std::move(apply));
    }

    std::unique_ptr<CTimerModuleWindow> MakeTimerModuleWindow(CTimerModule& module) override {
        auto dialog = std::make_unique<CTimerModuleDialog>();
        dialog->SetDialogTitle(module.UserIfName());
        // The dialog stores this bare pointer and calls through it on OK and on "Send signal now",
        // so the module must still exist then.
        dialog->SetModule(&module);
        return dialog;
    }

    // The result is a submenu that belongs to `menu`: the caller keeps `menu` alive while using it
    // and destroys `menu` afterwards. A null module or a template that can't be loaded gives null.
    CMenu* BuildModulePopupMenu(CMenu& menu, CModule* module, int favouriteMode) override {
        CSwitchResourceDefault resources(NodaraUiDLL.hModule);
        if (module == nullptr || !menu.LoadMenu(kModuleMenuId))
            return nullptr;
        CMenu* popup = menu.GetSubMenu(0);
        if (popup == nullptr)
            return nullptr;
        // Replaces the text of the template's only entry but keeps its id 10000, which
        // BuildWireMenu reads back from position 0 as its base.
        popup->ModifyMenu(0, MF_BYPOSITION | MF_STRING, kModuleInfoCommand,
                          platform::LoadLibraryString(NodaraInstance(), nodara_text::ModuleInfo));
        // A module that adds entries also gets a separator and a second info entry with id 10100.
        // One that adds none keeps the single info entry.
        if (module->BuildContextMenu(popup) > 0) {
            popup->AppendMenu(MF_SEPARATOR);
            popup->AppendMenu(MF_STRING, kModuleInfoCommand + 100,
                              platform::LoadLibraryString(NodaraInstance(), nodara_text::ModuleInfo));
        }
        // Mode 1 offers adding, 2 shows the same entry greyed and 3 offers removing; with any
        // other value there is no favourite entry.
        if (favouriteMode == 1 || favouriteMode == 2)
            popup->AppendMenu(MF_STRING | (favouriteMode == 2 ? MF_GRAYED : 0), kFavouriteCommand,
                              platform::LoadLibraryString(NodaraInstance(), nodara_text::AddFavourite));
        else if (favouriteMode == 3)
            popup->AppendMenu(MF_STRING, kFavouriteCommand,
                              platform::LoadLibraryString(NodaraInstance(), nodara_text::RemoveFavourite));
        return popup;
    }

    void TrackModulePopupMenu(CModule* module, CPoint point, CWnd* owner, int favouriteMode) override {
        CMenu menu;
        if (CMenu* popup = BuildModulePopupMenu(menu, module, favouriteMode))
            popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, owner);
        // TrackPopupMenu returns only once the menu has closed, so it can be destroyed here; this
        // takes the submenu with it.
        menu.DestroyMenu();
    }

    // Returns the number of entries added, which is also the offset of "Copy name" from the base.
    // From base 10000 with a transfer rate the ids are 10001, 10002 and 10003 and the result is 3;
    // without it "Copy name" is 10002 and the result 2.
    int BuildWireMenu(CMenu* menu, bool transferRate) override {
        // Read before the insertion below, which puts another entry at position 0.
        UINT const base = menu->GetMenuItemID(0);
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, base + 1,
                         platform::LoadLibraryString(NodaraInstance(), nodara_text::PrintConnections));
        UINT next = base + 2;
        if (transferRate)
            menu->AppendMenu(MF_STRING, next++,
                             platform::LoadLibraryString(NodaraInstance(), nodara_text::TransferRate));
        menu->AppendMenu(MF_STRING, next, platform::LoadLibraryString(NodaraInstance(), nodara_text::CopyName));
        return static_cast<int>(next - base);
    }

    void CopyToClipboard(CString const& text) override { Clipboard::StringToClipboard(text); }
};

// Fills the hook while the library is loaded.
class Registration {
public:
    Registration() { nodara::RegisterModuleWindows(&m_windows); }
    ~Registration() {
        // Clears the hook only if it still points to this object, so a set of windows registered
        // later by someone else stays in place.
        if (nodara::GetModuleWindows() == &m_windows)
            nodara::RegisterModuleWindows(nullptr);
    }
    // The hook holds the address of m_windows inside this very object, which a copy would not
    // share.
    Registration(Registration const&) = delete;
    Registration& operator=(Registration const&) = delete;

private:
    Windows m_windows;
} g_registration;

}  // namespace
