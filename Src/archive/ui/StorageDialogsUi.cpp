// The window library's side of the storage module's hook: its settings and options dialogs, the
// export file dialog, its context-menu entries and its archive-structure view.

#include "archive/ui/StorageDialogsUi.h"

#include "archive/CairnelStrings.h"
#include "archive/GtrExtraktor.h"
#include "archive/StorageDialogs.h"
#include "archive/StorageModule.h"
#include "archive/ui/ArchivInhaltDialog.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/StorageDialog3.h"

#include "module-framework/ui/ModuleTree.h"

#include "Fundrel/LibMgr.h"

#include "platform/core/CLocale.h"
#include "platform/core/ExtensionModule.h"
#include "platform/core/HookRegistration.h"
#include "platform/core/UserFolders.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Menu.h"

#include <map>
#include <memory>
#include <vector>

namespace {

constexpr unsigned kArchiveStructure = 1082, kArchiveContents = 1102, kEnterTestComment = 1114;
constexpr unsigned kArchiveFilter = 1048, kArchiveTitle = 1049;

// Holds a pair of windows per module. The Show calls create them on demand, while the Refresh
// calls do nothing for a module whose windows were never opened. CStorageDialog3 keeps a reference
// to its module, so Forget must be called before the module is destroyed.
class StorageDialogsUi : public cairnel::StorageDialogs {
public:
    void ShowSettings(CStorageModule& module) override { Windows(module).settings->Show(); }
    void RefreshSettings(CStorageModule& module) override {
        if (Held const* held = Find(module))
            held->settings->Refresh();
    }
    void ShowOptions(CStorageModule& module) override { Windows(module).options->Show(); }
    void RefreshOptions(CStorageModule& module) override {
        if (Held const* held = Find(module))
            held->options->RefreshDisplay();
    }
    // path is both the proposed name and the result. It is written only when the user confirms a
    // non-empty name; on false it keeps its old value.
    bool AskExportFile(CString& path) override {
        CSwitchResourceDefault resources(CairnelUiDLL.hModule);
        const CString filter = CairnelLoadString(kArchiveFilter);
        const CString title = CairnelLoadString(kArchiveTitle);
        const CString folder = platform::UserFolderOf(L"C:\\Brenlo");
        CFileDialog dialog(FALSE, L"*.mzq", path,
                           OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_NOREADONLYRETURN, filter);
        // The vector is zero-filled and the loop stops one short of its end, so a terminating null
        // remains: with MAX_PATH at 260, at most 259 characters are proposed and a longer path is
        // cut.
        std::vector<wchar_t> result(MAX_PATH, L'\0');
        for (int i = 0; i < path.GetLength() && i + 1 < int(result.size()); ++i)
            result[size_t(i)] = path[i];
        // m_ofn stores bare pointers, so result, title and folder must live until DoModal has
        // returned.
        dialog.m_ofn.lpstrFile = result.data();
        dialog.m_ofn.nMaxFile = DWORD(result.size());
        dialog.m_ofn.lpstrTitle = title;
        dialog.m_ofn.lpstrInitialDir = folder;
        const bool ok = dialog.DoModal() == IDOK;
        // Numbers are read and written the C way again, whatever the dialog left behind.
        platform::NumbersTheCWay();
        if (!ok || result[0] == L'\0')
            return false;
        path = result.data();
        return true;
    }
    int BuildMenu(CMenu* menu, bool verbose) override {
        // Read before the insertion below, which puts another item at position 0. With a first id
        // of 100, the structure entry becomes 101 at the top and the others 102 to 104 at the end.
        const UINT base = menu->GetMenuItemID(0);
        menu->InsertMenu(0, MF_BYPOSITION | MF_STRING, base + 1, CairnelLoadString(kArchiveStructure));
        menu->AppendMenu(MF_STRING, base + 2, CairnelLoadString(kArchiveContents));
        menu->AppendMenu(MF_STRING, base + 3, CairnelLoadString(kEnterTestComment));
        menu->AppendMenu(MF_STRING | (verbose ? MF_CHECKED : MF_UNCHECKED), base + 4,
                         CairnelLoadString(cairnel_text::VerboseEntry));
        return 3;
    }
    void SetCommandCheck(CCmdUI* ui, bool checked) override { ui->SetCheck(checked ? 1 : 0); }
    bool StructureShown(CGtrExtraktor const& reader) override {
        CModuleTree* window = StructureWindow(reader);
        return window != nullptr && window->ViewIsOpen() != 0;
    }
    void CloseStructure(CGtrExtraktor const& reader) override {
        if (CModuleTree* window = StructureWindow(reader))
            window->CloseView();
    }
    // Erasing the entry deletes both dialogs; the settings dialog closes its window in its
    // destructor.
    void Forget(CStorageModule const& module) override { m_windows.erase(&module); }

    struct Held {
        std::unique_ptr<CStorageDialog3> settings;
        std::unique_ptr<CArchivInhaltDialog> options;
    };
    // The result is const, yet the windows can still be refreshed through it, because the
    // constness of a unique_ptr does not extend to its object. The address stays valid until
    // Forget, since a map does not move its elements.
    Held const* Find(CStorageModule const& module) const {
        auto const found = m_windows.find(&module);
        return found != m_windows.end() ? &found->second : nullptr;
    }

private:
    // Null when the reader has no module tree or the tree has no window; the callers treat both as
    // closed.
    static CModuleTree* StructureWindow(CGtrExtraktor const& reader) {
        return reader.StoreModuleTree() ? cairnelui::ChunkTreeWindowOf(*reader.StoreModuleTree()) : nullptr;
    }
    // Both windows are made together even if just one is asked for; the Refresh calls rely on this
    // and test neither pointer.
    Held& Windows(CStorageModule& module) {
        Held& held = m_windows[&module];
        if (!held.settings)
            held.settings = std::make_unique<CStorageDialog3>(module);
        if (!held.options)
            held.options = std::make_unique<CArchivInhaltDialog>(module.ArchivInhalt());
        return held;
    }

    std::map<CStorageModule const*, Held> m_windows;
};

using StorageHook =
    platform::HookFunctions<cairnel::StorageDialogs, &cairnel::RegisterStorageDialogs, &cairnel::GetStorageDialogs>;
platform::HookRegistration<StorageDialogsUi, StorageHook> g_storageDialogs;

}  // namespace

namespace cairnelui {

// The map keeps ownership; the pointer is good until Forget is called for this module.
CStorageDialog3* StorageSettingsWindowOf(CStorageModule const& module) {
    auto const* held = g_storageDialogs.Hook().Find(module);
    return held != nullptr ? held->settings.get() : nullptr;
}

CArchivInhaltDialog* StorageOptionsWindowOf(CStorageModule const& module) {
    auto const* held = g_storageDialogs.Hook().Find(module);
    return held != nullptr ? held->options.get() : nullptr;
}

}  // namespace cairnelui
