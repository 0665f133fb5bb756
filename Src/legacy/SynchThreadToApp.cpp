/*
 * PostCreate ties the module to the command dispatcher and to its two wires. From then on an input
 * runs from OnInputData through SendDataToApp to ReceiveDataInApp and the output wire, whose
 * result is the return value of the call there. OnSpecialMode reacts to the shutdown mode alone
 * and answers 0 for each mode.
 */
#include "legacy/SynchThreadToApp.h"

#include "module-framework/CommandNames.h"
#include "module-framework/ModuleMaker.h"
#include "module-framework/RawDataWires.h"

IMPLEMENT_DYNCREATE(CSynchThreadToApp, CModule)

namespace {

const CModuleRegister g_registration(RUNTIME_CLASS(CSynchThreadToApp), L"CSynchThreadToApp");

constexpr unsigned long kShutdownMode = 3;

}  // namespace

CSynchThreadToApp::CSynchThreadToApp() : CModule(CString(), kBitmapId) {}

CSynchThreadToApp::~CSynchThreadToApp() {
    // The dispatcher has been given this object's address in PostCreate, so the entry must go
    // before the object does.
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CSynchThreadToApp::PostCreate() {
    CModule::PostCreate();
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CSynchThreadToApp::OnSpecialMode), Name(),
                              nullptr);
    // Set before the input wire is connected, so that an input arriving at once already finds the
    // output wire.
    m_outputWire = CModuleOutputWire::FindAndConnectOutWire(this, L"Output", false);
    CModuleInputWire::FindAndConnectInWire(this, AsCommandHandler(&CSynchThreadToApp::OnInputData), L"Input", nullptr,
                                           false);
}

long CSynchThreadToApp::OnSpecialMode(unsigned long mode, void const*, wchar_t const*, void const*) {
    if (mode == kShutdownMode)
        OnShutdown();
    return 0;
}

long CSynchThreadToApp::OnInputData(unsigned long length, void const* data, wchar_t const* text, void const*) {
    return SendDataToApp(length, data, text, nullptr);
}

long CSynchThreadToApp::ReceiveDataInApp(void const* data, unsigned long length, wchar_t const* text, void const*) {
    return m_outputWire ? m_outputWire->SendData(data, length, text) : 1;
}
