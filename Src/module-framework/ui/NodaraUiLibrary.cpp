// The window library's start-up and end, and its module classes, creatable by class name from
// any configuration.

#include "module-framework/ui/CommandViewer.h"
#include "module-framework/ui/DialogModule.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/ui/NodaraUiLibrary.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE NodaraUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's templates and classes are found.
const platform::ExtensionLibrary g_libraryLifetime(NodaraUiDLL, L"NodaraUi.DLL Initializing!\n",
                                                   L"NodaraUi.DLL Terminating!\n");

CModuleRegister g_commandViewer(RUNTIME_CLASS(CCommandViewerModule), L"CCommandViewerModule");
CModuleRegister g_dialogModule(RUNTIME_CLASS(CDialogModule), L"CDialogModule");
CModuleRegister g_moduleDialog(RUNTIME_CLASS(CModuleDialog), L"CModuleDialog");

}  // namespace
