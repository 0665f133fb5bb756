// The window library's side of the content manager's and the reloader's window hook: the
// reloader's dialog and the file search dialog, registered while the library is loaded.

#include "archive/ArchiveReloader.h"
#include "archive/ManagerDialogs.h"
#include "archive/ui/FileSucheDialog.h"
#include "archive/ui/ReloaderDialog.h"

#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

namespace {

class ManagerWindowsUi : public cairnel::ManagerWindows {
public:
    void ShowReloader(CArchiveReloader& reloader) override {
        std::unique_ptr<CArchiveReloaderDialog>& dialog = m_reloaders[&reloader];
        if (!dialog)
            dialog = std::make_unique<CArchiveReloaderDialog>(reloader);
        dialog->Show();
    }
    void ReloaderChanged(CArchiveReloader& reloader) override {
        if (CArchiveReloaderDialog* dialog = DialogOf(reloader))
            dialog->Refresh();
    }
    void ReloaderBusy(CArchiveReloader& reloader, bool busy) override {
        CArchiveReloaderDialog* dialog = DialogOf(reloader);
        if (dialog == nullptr || !dialog->IsWindow())
            return;
        if (busy)
            dialog->BeginWaitCursor();
        else
            dialog->EndWaitCursor();
    }
    void ForgetReloader(CArchiveReloader const& reloader) override { m_reloaders.erase(&reloader); }
    int AskSearchFolder(CString const& file, CString& folder) override {
        CFileSucheDialog dialog;
        dialog.Setzen(file, folder);
        const int result = int(dialog.DoModal());
        if (result == IDOK)
            folder = dialog.Suchpfad();
        return result;
    }

    CArchiveReloaderDialog* DialogOf(CArchiveReloader const& reloader) const {
        auto const found = m_reloaders.find(&reloader);
        return found != m_reloaders.end() ? found->second.get() : nullptr;
    }

private:
    std::map<CArchiveReloader const*, std::unique_ptr<CArchiveReloaderDialog>> m_reloaders;
};

const platform::HookRegistration<
    ManagerWindowsUi,
    platform::HookFunctions<cairnel::ManagerWindows, &cairnel::RegisterManagerWindows, &cairnel::GetManagerWindows>>
    g_managerWindows;

}  // namespace
