/*
 * Registers the library with the window library through one static object, whose constructor runs
 * at load and whose destructor runs at unload; FacettaInstance returns the handle stored on
 * success.
 */
#include "dialog-toolkit/FacettaDll.h"

#include "platform/core/DynamicLibrary.h"

AFX_EXTENSION_MODULE FacettaDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

HINSTANCE g_facettaInstance = nullptr;

// Attach and detach of the library, run while it is loaded and unloaded.
class LibraryStart {
public:
    LibraryStart() {
        TRACE(L"Facetta.DLL initialisieren ...\n");
        // On failure the handle stays null, and so does m_link, which the destructor can still
        // delete without effect.
        if (!AfxInitExtensionModule(FacettaDLL, platform::ModuleFromAddress(&FacettaDLL)))
            return;
        m_link = new CDynLinkLibrary(FacettaDLL);
        g_facettaInstance = FacettaDLL.hModule;
    }
    ~LibraryStart() {
        TRACE(L"Facetta.DLL beendet.\n");
        delete m_link;
        AfxTermExtensionModule(FacettaDLL);
    }
    LibraryStart(const LibraryStart&) = delete;
    LibraryStart& operator=(const LibraryStart&) = delete;

private:
    CDynLinkLibrary* m_link = nullptr;
};

const LibraryStart g_start;

}  // namespace

HINSTANCE FacettaInstance() { return g_facettaInstance; }
