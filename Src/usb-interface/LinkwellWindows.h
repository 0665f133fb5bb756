#pragma once
// The hook through which LinkwellUi shows the box dialog of a USB interface module. LinkwellUi
// registers its implementation when it loads; without one the dialog calls do nothing and
// opening it reports on the output window. Main thread only.

#include "usb-interface/LinkwellExport.h"

class CUsbInterfaceModule;

namespace linkwell {

class LINKWELL_EXPORT LinkwellWindows {
public:
    virtual ~LinkwellWindows() = default;
    // Shows the module's dialog, or brings it forward.
    virtual void Popup(CUsbInterfaceModule& module) = 0;
    // Refills the dialog's box list (also the dedicated-box value when the window is closed).
    virtual void FillBoxList(CUsbInterfaceModule& module) = 0;
    // Shows the connection state in the dialog when it is open.
    virtual void UpdateConnectionState(CUsbInterfaceModule& module) = 0;
    // The module goes: its dialog goes with it.
    virtual void Forget(CUsbInterfaceModule& module) = 0;
};

LINKWELL_EXPORT void SetLinkwellWindows(LinkwellWindows* windows);
LINKWELL_EXPORT LinkwellWindows* GetLinkwellWindows();

}  // namespace linkwell
