// The window library's side of the content manager's and the reloader's window hook: progress
// windows of the result views, the reloader's dialog and the file search dialog, registered
// while the library is loaded.

#include "archive/ArchiveReloader.h"
#include "archive/ManagerDialogs.h"
#include "archive/ui/FileSucheDialog.h"
#include "archive/ui/ReloaderDialog.h"

#include "result-views/FortschrittAnzeiger.h"

#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

namespace {

class ProgressWindowUi : public cairnel::ProgressWindow {
public:
    explicit ProgressWindowUi(bool cancellable) : m_window(cancellable) {}
    void Caption(CString const& text) override { m_window.Beschriftung(text); }
    void Range(int maximum) override { m_window.BereichIst(maximum); }
    void Show() override { m_window.AufDenSchirm(); }
    void Step() override { ++m_window; }
    bool CancelAsked() const override { return m_window.AbbruchGewuenscht(); }
    void Hide() override { m_window.Verschwinden(); }
    HWND Window() const override { return m_window.DialogWindow(); }

private:
    CFortschrittAnzeiger2 m_window;
};

class ManagerWindowsUi : public cairnel::ManagerWindows {
public:
    std::unique_ptr<cairnel::ProgressWindow> OpenProgress(bool cancellable) override {
        return std::make_unique<ProgressWindowUi>(cancellable);
    }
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
