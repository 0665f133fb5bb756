#pragma once
// The window library's extension-module record: its dialog template is found through it.

#include "platform/core/ExtensionModule.h"

class CUsbInterfaceModule;
class CUsbInterfaceModuleDlg;
#include "usb-interface/LinkwellUiExport.h"

// Initialised when the library is loaded.
extern LINKWELLUI_EXPORT AFX_EXTENSION_MODULE LinkwellUiDLL;

// The module's dialog once the module asked for it; null before.
LINKWELLUI_EXPORT CUsbInterfaceModuleDlg* FindUsbInterfaceModuleDlg(CUsbInterfaceModule& module);
