// The library's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/DrehzahlQuelleVyrRpm.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

AFX_EXTENSION_MODULE VarnockDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's classes are found.
const platform::ExtensionLibrary g_varnockLifetime(VarnockDLL, L"VARNOCK.DLL Initializing!\n",
                                                   L"VARNOCK.DLL Terminating!\n");

CModuleRegister g_drehzahlQuelleStandard(RUNTIME_CLASS(CDrehzahlQuelleStandard), L"CDrehzahlQuelleStandard");
CModuleRegister g_drehzahlQuelleOT(RUNTIME_CLASS(CDrehzahlQuelleOT), L"CDrehzahlQuelleOT");
CModuleRegister g_drehzahlQuellePulsLuecke(RUNTIME_CLASS(CDrehzahlQuellePulsLuecke), L"CDrehzahlQuellePulsLuecke");
CModuleRegister g_drehzahlQuelleVyrRpm(RUNTIME_CLASS(CDrehzahlQuelleVyrRpm), L"CDrehzahlQuelleVyrRpm");

}  // namespace
