// The plug-in's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "display-modules/PanoretRegistrations.h"
#include "display-modules/ui/PanoretUiLibrary.h"

#include "module-framework/ui/DialogModule.h"
#include "module-framework/Module.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

#include <deque>

AFX_EXTENSION_MODULE PanoretDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// The window library comes with the plug-in: referring to its record keeps it among the
// libraries the plug-in loads, and loading it fills the window hook.
[[gnu::used]] AFX_EXTENSION_MODULE const* const g_panoretWindowLibrary = &PanoretUiDLL;

// Every name of the table whose class is in the process (the engine and window libraries load
// first), registered in table order before the library joins the resource chain.
struct PanoretRegistrations {
    PanoretRegistrations() {
        for (panoret::Registration const& registration : panoret::kRegistrations) {
            CRuntimeClass* runtimeClass = CRuntimeClass::FromName(registration.className);
            // Module dialogs (the driving assistant) are placed in the tree by the dialog module.
            if (runtimeClass != nullptr && (runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CModule)) ||
                                            runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CModuleDialog))))
                records.emplace_back(runtimeClass, registration.name);
        }
    }
    std::deque<CModuleRegister> records;
};
PanoretRegistrations const g_registrations;

// Joins the chain of extension libraries, so the plug-in's resources and classes are found.
const platform::ExtensionLibrary g_panoretLifetime(PanoretDLL, L"Panoret.DLL Initializing\n",
                                                   L"Panoret.DLL Terminating\n");

}  // namespace
