#pragma once
// Extension libraries: a library that joins the program's chain of resource modules and
// run-time classes records itself in an AFX_EXTENSION_MODULE when it is loaded, and adds itself
// to the chain with a CDynLinkLibrary. Resource searches here already cover every loaded
// library; the chain answers which libraries joined it, and keeps the record's handles.

#include "platform/core/WinTypes.h"

#include <vector>
#include "platform/core/PlatformCoreExport.h"

struct CRuntimeClass;

struct PLATFORMCORE_EXPORT AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass;
    void* pFirstSharedFactory;
};

// Fills the record for the library `hMod` (module and resource handle); FALSE for a null
// module. A second call for an initialised record changes nothing and answers TRUE.
PLATFORMCORE_EXPORT BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hMod);
// Takes the library's links out of the chain and clears the record's initialised flag.
PLATFORMCORE_EXPORT void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// One library's link in the chain, alive while the library is loaded.
class PLATFORMCORE_EXPORT CDynLinkLibrary {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary();
    CDynLinkLibrary(const CDynLinkLibrary&) = delete;
    CDynLinkLibrary& operator=(const CDynLinkLibrary&) = delete;

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
};

namespace platform {

// The modules of the chain, the most recently added first.
PLATFORMCORE_EXPORT std::vector<HMODULE> DynLinkLibraryModules();

}  // namespace platform
