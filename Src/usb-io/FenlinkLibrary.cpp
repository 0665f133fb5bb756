// The library's start-up and end, and the one object it exports.

#include "usb-io/UsbIo.h"

#include "platform/core/ExtensionLibrary.h"

namespace {

AFX_EXTENSION_MODULE g_fenlinkDll = {FALSE, nullptr, nullptr, nullptr, nullptr};

const platform::ExtensionLibrary g_libraryLifetime(g_fenlinkDll, L"Fenlink.DLL Initializing!\n",
                                                   L"Fenlink.DLL Terminating!\n");

}  // namespace

CUsbIoInterface& CUsbIoInterface::io() {
    // Destroyed when the library is unloaded.
    static CUsbIo object;
    return object;
}
