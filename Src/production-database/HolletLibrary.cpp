#include "production-database/HolletLibrary.h"

#include "production-database/DatabaseSettingsModule.h"
#include "production-database/ErrorcodeCollector.h"
#include "production-database/ProdDbCollectorModule.h"
#include "production-database/ProdDbXmlCollector.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"
#include "platform/core/Resources.h"

AFX_EXTENSION_MODULE HolletDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so that the library's texts are found by number.
const platform::ExtensionLibrary g_libraryEntry(HolletDLL, L"Hollet.dll Initializing.\n", L"Hollet.dll Terminating.\n");

CModuleRegister g_databaseSettingsModule(RUNTIME_CLASS(CDatabaseSettingsModule), L"CDatabaseSettingsModule");
CModuleRegister g_errorcodeCollector(RUNTIME_CLASS(CErrorcodeCollector), L"CErrorcodeCollector");
// One class under two names: it behaves as a service only when the process is one.
CModuleRegister g_collectorModule(RUNTIME_CLASS(CProdDbCollectorModule), L"CProdDbCollectorModule");
CModuleRegister g_collectorService(RUNTIME_CLASS(CProdDbCollectorModule), L"CProdDbCollectorModule_Service");
CModuleRegister g_xmlCollector(RUNTIME_CLASS(CProdDbXmlCollector), L"CProdDbXmlCollector");

}  // namespace

CString HolletLoadString(UINT id) { return platform::LoadLibraryOwnString(id); }

CString HolletFormatString(UINT id, std::initializer_list<const wchar_t*> arguments) {
    CString text;
    const CString format = HolletLoadString(id);
    AfxFormatStrings(text, format, arguments.begin(), static_cast<int>(arguments.size()));
    return text;
}
