// The window library of the production database: its start-up and end, and its side of the
// library's window hook, registered while the library is loaded.

#include "production-database/ui/DatabaseConnectionDialog.h"
#include "production-database/ui/DatabaseConnectionListDialog.h"
#include "production-database/ui/HolletUiLibrary.h"
#include "production-database/ui/ProdDbCollectorWindow.h"

#include "production-database/HolletWindows.h"

#include "platform/core/CmdTarget.h"
#include "platform/core/ExtensionLibrary.h"
#include "platform/ui/Window.h"
#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

AFX_EXTENSION_MODULE HolletUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_holletUiLifetime(HolletUiDLL, L"HolletUi.DLL Initializing!\n",
                                                    L"HolletUi.DLL Terminating!\n");

class HolletUiWindows : public hollet::HolletWindows {
public:
    int RunConnectionDialog(CDatabaseConnectionData& settings) override {
        CDatabaseConnectionDialog dialog(settings);
        return static_cast<int>(dialog.DoModal());
    }
    int RunConnectionListDialog(CDatabaseConnectionDataList& list) override {
        CDatabaseConnectionListDialog dialog(list);
        return static_cast<int>(dialog.DoModal());
    }
    bool ShowCollectorDialog(CProdDbCollectorDialog& values) override {
        auto& window = m_collectorWindows[&values];
        if (!window)
            window = std::make_unique<CProdDbCollectorWindow>(values);
        return window->Show();
    }
    void RefreshCollectorDialog(CProdDbCollectorDialog& values) override {
        auto const found = m_collectorWindows.find(&values);
        if (found != m_collectorWindows.end())
            found->second->Refresh();
    }
    void CloseCollectorDialog(CProdDbCollectorDialog& values) override { m_collectorWindows.erase(&values); }
    void SetCheck(CCmdUI* command, bool checked) override {
        if (command != nullptr)
            command->SetCheck(checked ? 1 : 0);
    }
    void BeginWaitCursor() override { m_waits.BeginWaitCursor(); }
    void EndWaitCursor() override { m_waits.EndWaitCursor(); }

    CProdDbCollectorWindow* CollectorWindow(CProdDbCollectorDialog& values) {
        auto const found = m_collectorWindows.find(&values);
        return found == m_collectorWindows.end() ? nullptr : found->second.get();
    }

private:
    std::map<CProdDbCollectorDialog*, std::unique_ptr<CProdDbCollectorWindow>> m_collectorWindows;
    CCmdTarget m_waits;
};

platform::HookRegistration<
    HolletUiWindows,
    platform::HookFunctions<hollet::HolletWindows, hollet::RegisterHolletWindows, hollet::GetHolletWindows>>
    g_holletUiRegistration;

}  // namespace

CProdDbCollectorWindow* ProdDbCollectorWindow(CProdDbCollectorDialog& values) {
    return g_holletUiRegistration.Hook().CollectorWindow(values);
}
