// The plug-in's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "basic-modules/ui/StemwoodLibrary.h"
#include "basic-modules/StemwoodRegistrations.h"
#include "basic-modules/ui/StemwoodUiLibrary.h"

#include "module-framework/Module.h"
#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

#include <deque>

AFX_EXTENSION_MODULE StemwoodExtensionModule = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_stemwoodLifetime(StemwoodExtensionModule, L"Stemwood.DLL Initializing\n",
                                                    L"Stemwood.DLL Terminating!\n");

// The window library comes with the plug-in: referring to its record keeps it among the
// libraries the plug-in loads, and loading it fills the window hook.
[[gnu::used]] AFX_EXTENSION_MODULE const* const g_stemwoodWindowLibrary = &StemwoodUiDLL;

// Every name of the table whose class is in the process, registered in table order; the records
// leave the list when the plug-in is unloaded.
struct StemwoodRegistrations {
    StemwoodRegistrations() {
        for (stemwood::Registration const& registration : stemwood::kRegistrations) {
            CRuntimeClass* runtimeClass = CRuntimeClass::FromName(registration.className);
            if (runtimeClass != nullptr && runtimeClass->IsDerivedFrom(RUNTIME_CLASS(CModule)))
                records.emplace_back(runtimeClass, registration.name);
        }
    }
    std::deque<CModuleRegister> records;
};
StemwoodRegistrations const g_registrations;

}  // namespace
