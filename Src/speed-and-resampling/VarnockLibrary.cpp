// The library's start-up and end, and its module classes, creatable by class name from any
// configuration.

#include "speed-and-resampling/DrehzahlQuelleStandard.h"
#include "speed-and-resampling/DrehzahlQuelleVyrRpm.h"
#include "speed-and-resampling/control-values/FueGroeContainer.h"
#include "speed-and-resampling/control-values/FueGroeEinfach.h"
#include "speed-and-resampling/control-values/FueGroeSkaliert.h"
#include "speed-and-resampling/slow-sampling/SlowSink.h"
#include "speed-and-resampling/slow-sampling/SlowSource.h"
#include "speed-and-resampling/triggers/StartStopMeasmt.h"
#include "speed-and-resampling/triggers/TriggerModule.h"
#include "speed-and-resampling/speed-sources/DrehNullpulsTestGenerator.h"
#include "speed-and-resampling/speed-sources/DrehzahlNullpulsMarker.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleBerechnet.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleRotor.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleTester.h"
#include "speed-and-resampling/speed-sources/DrehzahlQuelleVCO.h"
#include "speed-and-resampling/speed-sources/OTGenerator.h"

#include "module-framework/ModuleMaker.h"

#include "platform/core/ExtensionLibrary.h"

// Starts with FALSE and null pointers and is handed to g_varnockLifetime below, so it must stay
// defined ahead of it. It sits outside the unnamed namespace and so has external linkage, unlike
// the objects that follow.
AFX_EXTENSION_MODULE VarnockDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's classes are found.
const platform::ExtensionLibrary g_varnockLifetime(VarnockDLL, L"VARNOCK.DLL Initializing!\n",
                                                   L"VARNOCK.DLL Terminating!\n");

// Nothing refers to these objects by name: constructing them registers the classes while the
// library's static objects are initialised. Within this file that runs from top to bottom, so
// g_varnockLifetime comes first, and destruction runs the other way. The compiler checks the class
// given to RUNTIME_CLASS but not the text beside it: a misspelt text still builds and registers
// the class under the wrong name.
CModuleRegister g_drehzahlQuelleStandard(RUNTIME_CLASS(CDrehzahlQuelleStandard), L"CDrehzahlQuelleStandard");
// This class, CDrehzahlQuellePulsLuecke, CFueGroeZeit and CFueGroeExtern have no include named
// after them; their declarations come in through the headers above.
CModuleRegister g_drehzahlQuelleOT(RUNTIME_CLASS(CDrehzahlQuelleOT), L"CDrehzahlQuelleOT");
CModuleRegister g_drehzahlQuellePulsLuecke(RUNTIME_CLASS(CDrehzahlQuellePulsLuecke), L"CDrehzahlQuellePulsLuecke");
CModuleRegister g_drehzahlQuelleVyrRpm(RUNTIME_CLASS(CDrehzahlQuelleVyrRpm), L"CDrehzahlQuelleVyrRpm");
CModuleRegister g_fueGroeContainer(RUNTIME_CLASS(CFueGroeContainer), L"CFueGroeContainer");
CModuleRegister g_fueGroeEinfach(RUNTIME_CLASS(CFueGroeEinfach), L"CFueGroeEinfach");
CModuleRegister g_fueGroeZeit(RUNTIME_CLASS(CFueGroeZeit), L"CFueGroeZeit");
CModuleRegister g_fueGroeExtern(RUNTIME_CLASS(CFueGroeExtern), L"CFueGroeExtern");
CModuleRegister g_fueGroeSkaliert(RUNTIME_CLASS(CFueGroeSkaliert), L"CFueGroeSkaliert");
CModuleRegister g_slowSink(RUNTIME_CLASS(CSlowSink), L"CSlowSink");
CModuleRegister g_slowSourceContainer(RUNTIME_CLASS(CSlowSourceContainer), L"CSlowSourceContainer");
CModuleRegister g_triggerModule(RUNTIME_CLASS(CTriggerModule), L"CTriggerModule");
CModuleRegister g_startStopMeasmt(RUNTIME_CLASS(CStartStopMeasmt), L"CStartStopMeasmt");
CModuleRegister g_drehNullpulsTestGenerator(RUNTIME_CLASS(CDrehNullpulsTestGenerator), L"CDrehNullpulsTestGenerator");
CModuleRegister g_otGenerator(RUNTIME_CLASS(COTGenerator), L"COTGenerator");
CModuleRegister g_drehzahlQuelleBerechnet(RUNTIME_CLASS(CDrehzahlQuelleBerechnet), L"CDrehzahlQuelleBerechnet");
CModuleRegister g_drehzahlNullpulsMarker(RUNTIME_CLASS(CDrehzahlNullpulsMarker), L"CDrehzahlNullpulsMarker");
CModuleRegister g_drehzahlQuelleRotor(RUNTIME_CLASS(CDrehzahlQuelleRotor), L"CDrehzahlQuelleRotor");
CModuleRegister g_drehzahlQuelleTester(RUNTIME_CLASS(CDrehzahlQuelleTester), L"CDrehzahlQuelleTester");
// A further module class needs its header included above and an entry of its own here.
// CFueGroeBasis and CDrehzahlQuelleBasis have none, so this list does not make them creatable by
// name.
CModuleRegister g_drehzahlQuelleVCO(RUNTIME_CLASS(CDrehzahlQuelleVCO), L"CDrehzahlQuelleVCO");

}  // namespace
