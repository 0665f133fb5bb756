// The plug-in's start-up and end. It links the window library, so loading the plug-in brings the
// dialogs.

#include "can-modules/ui/KorvidStartup.h"
#include "can-modules/ui/KorvidUiLibrary.h"

#include "can-modules/engine/CanSink.h"
#include "can-modules/engine/CanSourceModule.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE KorvidDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the plug-in's resources and classes are found.
const platform::ExtensionLibrary g_korvidLifetime(KorvidDLL, korvid::kLoadTrace, korvid::kUnloadTrace);

// Referring to the window library's record keeps it among the libraries the plug-in loads.
[[gnu::used]] AFX_EXTENSION_MODULE const* const g_korvidWindowLibrary = &KorvidUiDLL;

// The plug-in's module classes, by the names of the module tree.
CModuleRegister const g_canSourceModule(RUNTIME_CLASS(CCanSourceModule), L"CCanSourceModule");
CModuleRegister const g_canSink(RUNTIME_CLASS(CCanSink), L"CCanSink");

}  // namespace
