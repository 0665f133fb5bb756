// The library's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "plc-port/BufferManager.h"
#include "plc-port/FilePortModule.h"
#include "plc-port/PlexoLibrary.h"
#include "plc-port/SerCmdTranslator.h"
#include "plc-port/UDPModule.h"
#include "plc-port/VoskPowerCtrl.h"
#include "plc-port/serial/SerPortMfcModule.h"
#include "plc-port/serial/SerPortModule.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE PlexoDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's resources and classes are found.
const platform::ExtensionLibrary g_libraryLifetime(PlexoDLL, L"Plexo.DLL Initializing!\n", L"Plexo.DLL Terminating!\n");

CModuleRegister g_bufferManager(RUNTIME_CLASS(CBufferManager), L"CBufferManager");
CModuleRegister g_filePortModule(RUNTIME_CLASS(CFilePortModule), L"CFilePortModule");
CModuleRegister g_serCmdTranslator(RUNTIME_CLASS(CSerCmdTranslator), L"CSerCmdTranslator");
CModuleRegister g_serPortMfcModule(RUNTIME_CLASS(CSerPortMfcModule), L"CSerPortMfcModule");
CModuleRegister g_serPortModule(RUNTIME_CLASS(CSerPortModule), L"CSerPortModule");
CModuleRegister g_udpModule(RUNTIME_CLASS(CUDPModule), L"CUDPModule");
CModuleRegister g_voskPowerCtrl(RUNTIME_CLASS(CVoskPowerCtrl), L"CVoskPowerCtrl");

}  // namespace
