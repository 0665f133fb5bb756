// The library's start-up and end, its calculators, the window hook, and its module classes,
// creatable by class name from any configuration.

#include "evaluation-modules/OstrelLibrary.h"

#include "evaluation-modules/AqdefModule.h"
#include "evaluation-modules/AutoModeActivator.h"
#include "evaluation-modules/CommandVariableTracker.h"
#include "evaluation-modules/CompositeActionTestModule.h"
#include "evaluation-modules/DetoxModule.h"
#include "evaluation-modules/EzakeweCalculators.h"
#include "evaluation-modules/EzakeweModule.h"
#include "evaluation-modules/Modulation.h"
#include "evaluation-modules/OrdMonModule.h"
#include "evaluation-modules/OstrelWindows.h"
#include "evaluation-modules/ShiftForceEvaluator.h"
#include "evaluation-modules/ShiftForceRecorder.h"
#include "evaluation-modules/ShiftNoise.h"
#include "evaluation-modules/ShiftNoiseDetector.h"
#include "evaluation-modules/ShiftingNoise.h"
#include "evaluation-modules/TriggerFilter.h"

#include "module-framework/ModuleMaker.h"

// Most of the work here happens while the namespace-scope objects are constructed, which within
// one file runs from top to bottom. The extension record therefore stands before the lifetime
// object that takes it, and the calculators and module registrations follow. The window hook is
// apart from this: one pointer, set through RegisterOstrelWindows and read through
// GetOstrelWindows, which is null until a window library registers.
AFX_EXTENSION_MODULE OstrelDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries, so the library's classes are found.
const platform::ExtensionLibrary g_ostrelLifetime(OstrelDLL, L"Ostrel.DLL Initializing\n", L"Ostrel.DLL Terminating\n");

// Nothing outside this file can name these objects, so they act only through their construction
// and destruction.
Ezakewe::CRms const g_rms;
Ezakewe::CPeak const g_peak;
Ezakewe::CCrest const g_crest;
Ezakewe::CKurtosis const g_kurtosis;

// The string is the name a configuration uses and the run-time class is what it leads to. The two
// are independent: a class may be renamed, but its string must stay as long as configurations
// contain it.
CModuleRegister g_ezakeweModule(RUNTIME_CLASS(CEzakeweModule), L"CEzakeweModule");
CModuleRegister g_aqdefModule(RUNTIME_CLASS(CAqdefModule), L"CAqdefModule");
CModuleRegister g_compositeActionTestModule(RUNTIME_CLASS(CCompositeActionTestModule), L"CCompositeActionTestModule");
CModuleRegister g_detoxModule(RUNTIME_CLASS(CDetoxModule), L"CDetoxModule");
CModuleRegister g_ordMonModule(RUNTIME_CLASS(COrdMonModule), L"COrdMonModule");
CModuleRegister g_modulation(RUNTIME_CLASS(CModulation), L"CModulation");
CModuleRegister g_autoModeActivator(RUNTIME_CLASS(CAutoModeActivator), L"CAutoModeActivator");
CModuleRegister g_shiftForceEvaluator(RUNTIME_CLASS(CSchaltkraftAuswerter), L"CSchaltkraftAuswerter");
// Two names, this one and the next, lead to the same class.
CModuleRegister g_shiftForceEvaluator2(RUNTIME_CLASS(CSchaltkraftAuswerterModeIds), L"CSchaltkraftAuswerter2");
CModuleRegister g_shiftForceEvaluatorModeIds(RUNTIME_CLASS(CSchaltkraftAuswerterModeIds),
                                             L"CSchaltkraftAuswerterModeIds");
CModuleRegister g_shiftForceRecorder(RUNTIME_CLASS(CSchaltkraftErfasser), L"CSchaltkraftErfasser");
CModuleRegister g_shiftNoise(RUNTIME_CLASS(CSchaltgeraeuschMessung), L"CSchaltgeraeuschMessung");
// The umlaut is part of the name, so the source file's encoding must reach the compiler intact, or
// a different name is registered.
CModuleRegister g_shiftNoiseUmlaut(RUNTIME_CLASS(CSchaltgeraeuschMessung), L"CSchaltgeräuschMessung");
CModuleRegister g_shiftNoiseRecorder(RUNTIME_CLASS(CSchaltgeraeuschMessung), L"CSchaltgeräuschErfasser");
CModuleRegister g_shiftNoiseRecorderPlain(RUNTIME_CLASS(CSchaltgeraeuschMessung), L"CSchaltgeraeuschErfasser");
CModuleRegister g_shiftNoiseDetector(RUNTIME_CLASS(CSchaltgerauschErfasser2), L"CSchaltgerauschErfasser2");
CModuleRegister g_shiftNoiseDetectorAe(RUNTIME_CLASS(CSchaltgerauschErfasser2), L"CSchaltgeraeuschErfasser2");
CModuleRegister g_shiftNoiseDetectorUmlaut(RUNTIME_CLASS(CSchaltgerauschErfasser2), L"CSchaltgeräuschErfasser2");
CModuleRegister g_commandVariableTracker(RUNTIME_CLASS(CCommandVariableTracker), L"CCommandVariableTracker");
CModuleRegister g_triggerFilter(RUNTIME_CLASS(CTriggerFilter), L"CTriggerFilter");
CModuleRegister g_shiftingNoise(RUNTIME_CLASS(CShiftingNoise), L"CShiftingNoise");

// Returns a reference to the pointer itself, so that the setter and the getter below share one
// slot.
ostrel::OstrelWindows*& WindowsSlot() {
    static ostrel::OstrelWindows* windows = nullptr;
    return windows;
}

}  // namespace

namespace ostrel {

// The slot does not own the object. A second call replaces the first, and null returns to the
// state without windows.
void RegisterOstrelWindows(OstrelWindows* windows) { WindowsSlot() = windows; }
OstrelWindows* GetOstrelWindows() { return WindowsSlot(); }

}  // namespace ostrel
