// The library's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE VarnockDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's classes are found.
const platform::ExtensionLibrary g_varnockLifetime(VarnockDLL, L"VARNOCK.DLL Initializing!\n",
                                                   L"VARNOCK.DLL Terminating!\n");

}  // namespace
