#include "dialog-toolkit/ui/FacettaLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE FacettaDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Attach and detach of the library, run while it is loaded and unloaded.
const platform::ExtensionLibrary g_start(FacettaDLL, L"Facetta.DLL initialisieren ...\n", L"Facetta.DLL beendet.\n");

}  // namespace

HINSTANCE FacettaInstance() { return FacettaDLL.hModule; }
