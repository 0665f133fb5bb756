// The window library of the fieldbus back-ends: its start-up and end, and its side of the
// back-ends' window hook, registered while the library is loaded.

#include "io-backends/common/FieldbusPortModule.h"
#include "io-backends/common/IoBackendsWindows.h"
#include "io-backends/ui/FieldbusPortDialog.h"
#include "io-backends/ui/IoBackendsUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

AFX_EXTENSION_MODULE IoBackendsUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Objects in this file are constructed from top to bottom and destroyed in reverse, so the hook
// registration below starts after this object and ends before it.
const platform::ExtensionLibrary g_ioBackendsUiLifetime(IoBackendsUiDLL, L"IoBackendsUi.DLL Initializing!\n",
                                                        L"IoBackendsUi.DLL Terminating!\n");

class IoBackendsUiWindows : public iobackends::IoBackendsWindows {
public:
    bool OpenPortDialog(CFieldbusPortModule& module) override {
        // The lookup inserts an empty pointer for a new module and fills it in place, so a module
        // keeps one dialog object however often it is opened.
        auto& dialog = m_portDialogs[&module];
        if (!dialog) {
            if (CString(module.ClassLabel()) == L"CCifPortModule")
                dialog = std::make_unique<CCifPortDialog>(module);
            else
                dialog = std::make_unique<CCifxPortDialog>(module);
        }
        // The dialog object can outlive its window. An open window is only raised, and
        // ShowForModule runs when there is none.
        if (dialog->IsWindow()) {
            dialog->BringWindowToTop();
            return true;
        }
        return dialog->ShowForModule();
    }
    // Destroys the dialog; a module that never had one is no error. The key is the module's
    // address, so the entry must go before that address can belong to another module.
    void ClosePortDialog(CFieldbusPortModule& module) override { m_portDialogs.erase(&module); }

    CFieldbusPortDialog* PortDialog(CFieldbusPortModule& module) {
        auto const found = m_portDialogs.find(&module);
        return found == m_portDialogs.end() ? nullptr : found->second.get();
    }

private:
    std::map<CFieldbusPortModule*, std::unique_ptr<CFieldbusPortDialog>> m_portDialogs;
};

platform::HookRegistration<IoBackendsUiWindows,
                           platform::HookFunctions<iobackends::IoBackendsWindows, iobackends::RegisterIoBackendsWindows,
                                                   iobackends::GetIoBackendsWindows>>
    g_ioBackendsUiRegistration;

}  // namespace

// The pointer is borrowed: null before the first OpenPortDialog, and dangling after
// ClosePortDialog.
CFieldbusPortDialog* FieldbusPortDialog(CFieldbusPortModule& module) {
    return g_ioBackendsUiRegistration.Hook().PortDialog(module);
}
