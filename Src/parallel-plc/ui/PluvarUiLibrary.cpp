// The plug-in's window library: its start-up and end, and its side of the engine's window
// hook, registered while the library is loaded.

#include "parallel-plc/ui/ParIoDlgWnd.h"
#include "parallel-plc/ui/PluvarUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/HookRegistration.h"

AFX_EXTENSION_MODULE PluvarUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_pluvarUiLifetime(PluvarUiDLL, L"PluvarUi.DLL Initializing!\n",
                                                    L"PluvarUi.DLL Terminating!\n");

platform::HookRegistration<
    CParIoDlgWindows,
    platform::HookFunctions<pluvar::PluvarWindows, pluvar::RegisterPluvarWindows, pluvar::GetPluvarWindows>>
    g_pluvarUiRegistration;

}  // namespace
