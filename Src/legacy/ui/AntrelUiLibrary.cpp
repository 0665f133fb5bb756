// Start-up and end of the window library.

#include "legacy/ui/AntrelUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE AntrelUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_antrelUiLifetime(AntrelUiDLL, L"AntrelUi.DLL Initializing!\n",
                                                    L"AntrelUi.DLL Terminating!\n");

}  // namespace
