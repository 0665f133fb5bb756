/*
 * Announces the library and registers its two module classes while its static objects are
 * constructed, and reads its string resources.
 */
#include "spectrogram-3d/TrivoltLibrary.h"

#include "spectrogram-3d/GArrayManager.h"
#include "spectrogram-3d/GArraySectionExporter.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

AFX_EXTENSION_MODULE TrivoltDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

const platform::ExtensionLibrary g_start(TrivoltDLL, L"Trivolt.DLL initialisieren ...\n", L"Trivolt.DLL beendet.\n");

// Pages create modules by this registered name, so it has to match the text passed to
// CreateSubModule.
CModuleRegister g_arrayManager(RUNTIME_CLASS(CGArrayManager), L"CGArrayManager");
CModuleRegister g_sectionExporter(RUNTIME_CLASS(CGArraySectionExporter), L"CGArraySectionExporter");

}  // namespace

CString TrivoltLoadString(unsigned id) { return platform::LoadLibraryOwnString(id); }

// A null argument is formatted as empty text.
CString TrivoltFormatString(unsigned id, wchar_t const* arg) {
    return platform::FormatLibraryString(id, {arg != nullptr ? arg : L""});
}
