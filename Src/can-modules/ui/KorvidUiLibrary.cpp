// The plug-in's window library: its start-up and end, and its side of the engine's window hook,
// registered while the library is loaded.

#include "can-modules/ui/KorvidUiDll.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE KorvidUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_korvidUiLifetime(KorvidUiDLL, L"KorvidUi.DLL Initializing!\n",
                                                    L"KorvidUi.DLL Terminating!\n");

}  // namespace
