// The window library of the USB interface module: its start-up and end, and its side of the
// module's window hook, registered while the library is loaded.

#include "usb-interface/LinkwellWindows.h"
#include "usb-interface/UsbInterfaceModule.h"
#include "usb-interface/ui/LinkwellUiLibrary.h"
#include "usb-interface/ui/UsbInterfaceModuleDlg.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"

#include <map>
#include <memory>

AFX_EXTENSION_MODULE LinkwellUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Constructed before g_windows below and so destroyed after it: the hook is registered and
// withdrawn within the span of this object.
const platform::ExtensionLibrary g_linkwellUiLifetime(LinkwellUiDLL, L"LinkwellUi.dll Initializing...\n",
                                                      L"LinkwellUi.dll Terminating.\n");

// One dialog per module, made when the module first asks for it.
class LinkwellUiWindows : public linkwell::LinkwellWindows {
public:
    // The one call that makes a dialog; the two updates below do nothing for a module without one.
    void Popup(CUsbInterfaceModule& module) override { DialogOf(module).Popup(); }
    void FillBoxList(CUsbInterfaceModule& module) override {
        if (CUsbInterfaceModuleDlg* dialog = Find(module))
            dialog->FillBoxList();
    }
    void UpdateConnectionState(CUsbInterfaceModule& module) override {
        if (CUsbInterfaceModuleDlg* dialog = Find(module))
            dialog->UpdateConnectionState();
    }
    // Destroys the dialog with its entry. It has to come before the module goes, as the map is
    // keyed by address and a later module could get the same one.
    void Forget(CUsbInterfaceModule& module) override { m_dialogs.erase(&module); }

    // The dialog stays owned by the map; the pointer is good until Forget() is called for the
    // module.
    CUsbInterfaceModuleDlg* Find(CUsbInterfaceModule& module) {
        auto found = m_dialogs.find(&module);
        return found == m_dialogs.end() ? nullptr : found->second.get();
    }

private:
    CUsbInterfaceModuleDlg& DialogOf(CUsbInterfaceModule& module) {
        // The reference is to the map's own slot, which operator[] creates empty, so the
        // assignment below stores the dialog.
        std::unique_ptr<CUsbInterfaceModuleDlg>& dialog = m_dialogs[&module];
        if (!dialog) {
            dialog = std::make_unique<CUsbInterfaceModuleDlg>();
            dialog->SetModule(&module);
        }
        return *dialog;
    }

    std::map<CUsbInterfaceModule*, std::unique_ptr<CUsbInterfaceModuleDlg>> m_dialogs;
};

using Functions =
    platform::HookFunctions<linkwell::LinkwellWindows, &linkwell::SetLinkwellWindows, &linkwell::GetLinkwellWindows>;
platform::HookRegistration<LinkwellUiWindows, Functions> g_windows;

}  // namespace

CUsbInterfaceModuleDlg* FindUsbInterfaceModuleDlg(CUsbInterfaceModule& module) { return g_windows.Hook().Find(module); }
