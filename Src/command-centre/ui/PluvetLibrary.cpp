// The plug-in's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "command-centre/PluvetRegistrations.h"
#include "command-centre/ui/PluvetUiLibrary.h"

#include "module-framework/Module.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

#include <deque>

AFX_EXTENSION_MODULE PluvetDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the plug-in's resources and classes are found.
const platform::ExtensionLibrary g_pluvetLifetime(PluvetDLL, L"PLUVET.DLL Initializing!\n",
                                                  L"PLUVET.DLL Terminating!\n");

// The window library comes with the plug-in: referring to its record keeps it among the
// libraries the plug-in loads, and loading it fills the window hook.
[[gnu::used]] AFX_EXTENSION_MODULE const* const g_pluvetWindowLibrary = &PluvetUiDLL;

// Every name of the table whose class is in the process (the engine and window libraries load
// first), registered in table order; the records leave the list when the plug-in is unloaded.
struct PluvetRegistrations {
    PluvetRegistrations() {
        for (pluvet::Registration const& registration : pluvet::kRegistrations) {
            CRuntimeClass* runtimeClass = CRuntimeClass::FromName(registration.className);
            if (runtimeClass != nullptr && runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CModule)))
                records.emplace_back(runtimeClass, registration.name);
        }
    }
    std::deque<CModuleRegister> records;
};
PluvetRegistrations const g_registrations;

}  // namespace
