// The library's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "plc-port/BufferManager.h"
#include "plc-port/FilePortModule.h"
#include "plc-port/PlexoDll.h"
#include "plc-port/SerCmdTranslator.h"
#include "plc-port/UDPModule.h"
#include "plc-port/serial/SerPortMfcModule.h"
#include "plc-port/serial/SerPortModule.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/DynamicLibrary.h"

AFX_EXTENSION_MODULE PlexoDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's resources and classes are found.
class LibraryLifetime {
public:
    LibraryLifetime() {
        TRACE(L"Plexo.DLL Initializing!\n");
        if (AfxInitExtensionModule(PlexoDLL, platform::ModuleFromAddress(&PlexoDLL)))
            m_link = new CDynLinkLibrary(PlexoDLL);
    }
    ~LibraryLifetime() {
        TRACE(L"Plexo.DLL Terminating!\n");
        delete m_link;
        AfxTermExtensionModule(PlexoDLL);
    }
    LibraryLifetime(LibraryLifetime const&) = delete;
    LibraryLifetime& operator=(LibraryLifetime const&) = delete;

private:
    CDynLinkLibrary* m_link = nullptr;
} const g_libraryLifetime;

CModuleRegister g_bufferManager(RUNTIME_CLASS(CBufferManager), L"CBufferManager");
CModuleRegister g_filePortModule(RUNTIME_CLASS(CFilePortModule), L"CFilePortModule");
CModuleRegister g_serCmdTranslator(RUNTIME_CLASS(CSerCmdTranslator), L"CSerCmdTranslator");
CModuleRegister g_serPortMfcModule(RUNTIME_CLASS(CSerPortMfcModule), L"CSerPortMfcModule");
CModuleRegister g_serPortModule(RUNTIME_CLASS(CSerPortModule), L"CSerPortModule");
CModuleRegister g_udpModule(RUNTIME_CLASS(CUDPModule), L"CUDPModule");

}  // namespace
