// The window library's start-up and end, and its module classes, creatable by class name from
// any configuration.

#include "module-framework/CommandViewer.h"
#include "module-framework/DialogModule.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/NodaraUiDll.h"

#include "platform/core/DynamicLibrary.h"

AFX_EXTENSION_MODULE NodaraUiDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's templates and classes are found.
class LibraryLifetime {
public:
    LibraryLifetime() {
        if (AfxInitExtensionModule(NodaraUiDLL, platform::ModuleFromAddress(&NodaraUiDLL)))
            m_link = new CDynLinkLibrary(NodaraUiDLL);
    }
    ~LibraryLifetime() {
        delete m_link;
        AfxTermExtensionModule(NodaraUiDLL);
    }
    LibraryLifetime(LibraryLifetime const&) = delete;
    LibraryLifetime& operator=(LibraryLifetime const&) = delete;

private:
    CDynLinkLibrary* m_link = nullptr;
} const g_libraryLifetime;

CModuleRegister g_commandViewer(RUNTIME_CLASS(CCommandViewerModule), L"CCommandViewerModule");
CModuleRegister g_dialogModule(RUNTIME_CLASS(CDialogModule), L"CDialogModule");
CModuleRegister g_moduleDialog(RUNTIME_CLASS(CModuleDialog), L"CModuleDialog");

}  // namespace
