// The library's start-up and end, and its string table.

#include "audio/MonitorModule.h"
#include "audio/SondrelStrings.h"
#include "audio/SoundCardInput.h"
#include "audio/WavPlayer.h"
#include "audio/WavRecorder.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE SondrelDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's classes and texts are found.
const platform::ExtensionLibrary g_sondrelLifetime(SondrelDLL, L"Initialisierung der Audio-DLL.\n",
                                                   L"Audio-DLL wird beendet.\n");

CModuleRegister g_monitor(RUNTIME_CLASS(CMonitorModule), L"CMonitorModule");
CModuleRegister g_soundCardInput(RUNTIME_CLASS(CSoundCardInput), L"CSoundCardInput");
CModuleRegister g_vyrWavRecorder(RUNTIME_CLASS(CVyrWavRecorder), L"CVyrWavRecorder");
CModuleRegister g_wavPlayerT(RUNTIME_CLASS(CWavPlayerModuleT), L"CWavPlayerModuleT");
CModuleRegister g_wavPlayer(RUNTIME_CLASS(CWavPlayerModuleT), L"CWavPlayerModule");

}  // namespace

CString SondrelLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }

void SondrelFormatString(CString& result, unsigned id, wchar_t const* argument) {
    result = platform::FormatLibraryString(platform::ThisLibrary(), id, {argument});
}
