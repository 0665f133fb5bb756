// The plug-in's start-up and end, and its module classes, creatable by class name from the
// process image's configuration.

#include "parallel-plc/PluvarRegistrations.h"
#include "parallel-plc/ui/PluvarUiLibrary.h"

#include "module-framework/Module.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

#include <deque>

AFX_EXTENSION_MODULE PluvarDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the plug-in's dialog template is found.
const platform::ExtensionLibrary g_pluvarLifetime(PluvarDLL, L"PLUVAR.DLL Initializing!\n",
                                                  L"PLUVAR.DLL Terminating!\n");

// Referring to the window library's record keeps it among the libraries the plug-in loads.
[[gnu::used]] AFX_EXTENSION_MODULE const* const g_pluvarWindowLibrary = &PluvarUiDLL;

// Every name of the table whose class is in the process, registered in table order; the
// records leave the list when the plug-in is unloaded.
struct PluvarRegistrations {
    PluvarRegistrations() {
        for (pluvar::Registration const& registration : pluvar::kRegistrations) {
            CRuntimeClass* runtimeClass = CRuntimeClass::FromName(registration.className);
            if (runtimeClass != nullptr && runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CModule)))
                records.emplace_back(runtimeClass, registration.name);
        }
    }
    std::deque<CModuleRegister> records;
};
PluvarRegistrations const g_registrations;

}  // namespace
