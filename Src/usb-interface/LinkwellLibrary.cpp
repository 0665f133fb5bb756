// The library's start-up and end, its module class, creatable by class name from any
// configuration, and the hook of its window library.

#include "usb-interface/LinkwellLibrary.h"
#include "usb-interface/LinkwellWindows.h"
#include "usb-interface/UsbInterfaceModule.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE LinkwellDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_libraryLifetime(LinkwellDLL, L"Linkwell.dll Initializing...\n",
                                                   L"Linkwell.dll Terminating.\n");

CModuleRegister g_usbInterfaceModule(RUNTIME_CLASS(CUsbInterfaceModule), L"CUsbInterfaceModule");

linkwell::LinkwellWindows* g_windows = nullptr;

}  // namespace

namespace linkwell {

void SetLinkwellWindows(LinkwellWindows* windows) { g_windows = windows; }

LinkwellWindows* GetLinkwellWindows() { return g_windows; }

}  // namespace linkwell
