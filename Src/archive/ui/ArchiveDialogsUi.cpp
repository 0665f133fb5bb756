// The window library's side of the archive's dialog hook: the open-file dialog for archives,
// registered while the library is loaded.

#include "archive/ArchiveDialogs.h"
#include "archive/StoreModule.h"
#include "archive/ui/CairnelUiLibrary.h"
#include "archive/ui/ChunkInfoDialog.h"

#include "module-framework/ui/ModuleTree.h"

#include "platform/core/CLocale.h"
#include "platform/ui/CommonDialogs.h"

#include <cwchar>
#include <map>
#include <memory>
#include <vector>

namespace {

// The window of a chunk-object tree: a module tree window over the tree's root, without taking
// the modules over.
class ChunkTreeWindow : public CModuleTree {
public:
    void Show(CModule* root, CString const& title) {
        SetRoot(root);
        WindowTitle(title);
        OpenView(true);
    }
};

class ArchiveDialogsUi : public cairnel::ArchiveDialogs {
public:
    bool AskArchives(CString const& folder, CString const& filter, CString const& title, bool multiple,
                     std::vector<CString>& chosen) override {
        DWORD flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
        if (multiple)
            flags |= OFN_ALLOWMULTISELECT | OFN_EXPLORER;
        CFileDialog dialog(TRUE, L"*.mzq", nullptr, flags, filter);
        // The result: one path, or the folder and the names, each ended by a zero.
        std::vector<wchar_t> result(multiple ? 26101 : MAX_PATH, L'\0');
        dialog.m_ofn.lpstrFile = result.data();
        dialog.m_ofn.nMaxFile = DWORD(result.size());
        dialog.m_ofn.lpstrTitle = title;
        if (!folder.IsEmpty())
            dialog.m_ofn.lpstrInitialDir = folder;
        const bool ok = dialog.DoModal() == IDOK;
        // Numbers are read and written the C way again, whatever the dialog left behind.
        platform::NumbersTheCWay();
        if (!ok || result[0] == L'\0')
            return false;
        chosen.clear();
        for (wchar_t const* part = result.data(); *part; part += std::wcslen(part) + 1) {
            chosen.emplace_back(part);
            if (!multiple)
                break;
        }
        return true;
    }
    int ShowChunkInfo(cairnel::ChunkInfoEdit& edit) override {
        CGtrChunkInfoDialog dialog(edit);
        return int(dialog.DoModal());
    }
    void ShowModuleTree(CStoreModuleTree& tree, CString const& title) override {
        std::unique_ptr<ChunkTreeWindow>& window = m_trees[&tree];
        if (!window)
            window = std::make_unique<ChunkTreeWindow>();
        window->Show(tree.RootModule(), title);
    }
    void ForgetModuleTree(CStoreModuleTree const& tree) override { m_trees.erase(&tree); }
    CModuleTree* TreeWindowOf(CStoreModuleTree const& tree) const {
        auto const found = m_trees.find(&tree);
        return found != m_trees.end() ? found->second.get() : nullptr;
    }

private:
    std::map<CStoreModuleTree const*, std::unique_ptr<ChunkTreeWindow>> m_trees;
};

// Fills the hook while the library is loaded.
class ArchiveDialogsRegistration {
public:
    ArchiveDialogsRegistration() { cairnel::RegisterArchiveDialogs(&m_dialogs); }
    ~ArchiveDialogsRegistration() {
        if (cairnel::GetArchiveDialogs() == &m_dialogs)
            cairnel::RegisterArchiveDialogs(nullptr);
    }
    ArchiveDialogsRegistration(ArchiveDialogsRegistration const&) = delete;
    ArchiveDialogsRegistration& operator=(ArchiveDialogsRegistration const&) = delete;

    ArchiveDialogsUi m_dialogs;
} g_archiveDialogs;

}  // namespace

namespace cairnelui {

CModuleTree* ChunkTreeWindowOf(CStoreModuleTree const& tree) { return g_archiveDialogs.m_dialogs.TreeWindowOf(tree); }

}  // namespace cairnelui
