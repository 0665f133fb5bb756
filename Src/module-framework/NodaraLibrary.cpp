// The framework library's start-up and end, and its own module classes, creatable by class name
// from any configuration.

#include "module-framework/BufferWire.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/NodaraLibrary.h"
#include "module-framework/RawDataWires.h"
#include "module-framework/ThreadHead.h"
#include "module-framework/TimerModule.h"
#include "module-framework/TrainWires.h"

#include "platform/core/ExtensionLibrary.h"
#include "platform/core/LibraryStrings.h"

// Starts out empty; g_libraryLifetime below receives the record when the library loads.
AFX_EXTENSION_MODULE NodaraDLL = {FALSE, nullptr, nullptr, nullptr, nullptr};

namespace {

// Joins the chain of extension libraries.
const platform::ExtensionLibrary g_libraryLifetime(NodaraDLL, L"Nodara.DLL Initializing!\n",
                                                   L"Nodara.DLL Terminating!\n");

// Constructing these records at load enters the classes in the module maker's list, and destroying
// them at unload takes them out. The text is what a configuration line gives as its class: a line
// with CTimerModule finds the runtime class held by g_timerModule. The search is case-sensitive,
// so a changed text here leaves existing configurations without their class. A new module class of
// this library needs its own record.
CModuleRegister g_module(RUNTIME_CLASS(CModule), L"CModule");
CModuleRegister g_moduleInputWire(RUNTIME_CLASS(CModuleInputWire), L"CModuleInputWire");
CModuleRegister g_moduleOutputWire(RUNTIME_CLASS(CModuleOutputWire), L"CModuleOutputWire");
CModuleRegister g_threadHead(RUNTIME_CLASS(CThreadHead), L"CThreadHead");
CModuleRegister g_threadHeadMT(RUNTIME_CLASS(CThreadHeadMT), L"CThreadHeadMT");
CModuleRegister g_timerModule(RUNTIME_CLASS(CTimerModule), L"CTimerModule");
CModuleRegister g_bufferWire(RUNTIME_CLASS(CtBufferWire), L"CtBufferWire");
CModuleRegister g_inputWire(RUNTIME_CLASS(CtInputWire), L"CtInputWire");
CModuleRegister g_outputWire(RUNTIME_CLASS(CtOutputWire), L"CtOutputWire");

}  // namespace

HINSTANCE NodaraInstance() { return platform::ThisLibrary(); }
