#include "module-framework/LifeCycleClient.h"

#include "module-framework/CommandNames.h"
#include "module-framework/RawDataWires.h"

#include "Bellcove/PrWin.h"

#include <exception>

IMPLEMENT_DYNAMIC(CSpecialModeClient, CModule)

CSpecialModeClient::CSpecialModeClient() = default;

CSpecialModeClient::~CSpecialModeClient() {
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->RemoveClient(static_cast<CCommandDispatcherClient const*>(this));
}

void CSpecialModeClient::Create(CString const& name, CModule* parent) {
    CModule::Create(name, parent);
    if (CCommandDispatcher* dispatcher = CommandDispatcher())
        dispatcher->AddClient(mcSetSpecialMode, this, AsCommandHandler(&CSpecialModeClient::OnSpecialModeCb),
                              UserIfName() + L" (" + ClassName() + L")", nullptr);
}

long CSpecialModeClient::OnSpecialModeCb(unsigned long code, void const* data, wchar_t const* text,
                                         void const* userData) {
    // One module that fails a life-cycle step must not keep the step from the modules after it.
    try {
        return OnSpecialMode(code, data, text, userData);
    } catch (std::exception const& error) {
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm, L"Modul '%s' (%s): %s fehlgeschlagen: %S\n",
                      Name().GetString(), ClassName().GetString(), text != nullptr ? text : L"", error.what());
        return 0;
    } catch (CResourceSeaException const& error) {
        // A setting the store cannot give back (a line too long for it) fails the step alike.
        PrWin::Output(PrWin::CatDebugging, PrWin::StyleAlarm, L"Modul '%s' (%s): %s fehlgeschlagen: %s\n",
                      Name().GetString(), ClassName().GetString(), text != nullptr ? text : L"",
                      error.Text().GetString());
        return 0;
    }
}

long CSpecialModeClient::OnSpecialMode(unsigned long code, void const*, wchar_t const*, void const*) {
    switch (code) {
    case 1: return OnSpecialCreate();
    case 2: return OnSpecialPostCreate();
    case 3: return OnSpecialShutdown();
    case 4: return OnSpecialFileSave();
    case 5: return OnSpecialIdle();
    case 6: return OnSpecialRevertToDefaults();
    default: return 0;
    }
}

long CSpecialModeClient::OnSpecialCreate() {
    LookupParams(lookup::read);
    return 0;
}

long CSpecialModeClient::OnSpecialFileSave() {
    LookupParams(lookup::write);
    return 0;
}

long CSpecialModeClient::OnSpecialShutdown() {
    LookupParams(lookup::write);
    return 0;
}

void CSpecialModeClient::LookupParams(int mode) { Lookup(static_cast<lookup::mode>(mode)); }

CString CSpecialModeClient::ListInWirePeers(CString const& wireName) {
    return ListInWirePeers(
        static_cast<CModuleInputWire const*>(FindModule(wireName, RUNTIME_CLASS(CModuleInputWire), -1)));
}

CString CSpecialModeClient::ListInWirePeers(CModuleInputWire const* wire) {
    return ListPeers(wire, RUNTIME_CLASS(CModuleOutputWire));
}

CString CSpecialModeClient::ListOutWirePeers(CString const& wireName) {
    return ListOutWirePeers(
        static_cast<CModuleOutputWire const*>(FindModule(wireName, RUNTIME_CLASS(CModuleOutputWire), -1)));
}

CString CSpecialModeClient::ListOutWirePeers(CModuleOutputWire const* wire) {
    return ListPeers(wire, RUNTIME_CLASS(CModuleInputWire));
}

CString CSpecialModeClient::ListPeers(CModule const* wire, CRuntimeClass const* peerClass) {
    CString result;
    if (wire == nullptr || TopModule() == nullptr)
        return result;
    CModuleList found(true);
    TopModule()->SubModules().FindModulesByUIName(found, wire->UserIfName(), nullptr, -1);
    for (POSITION position = found.GetHeadPosition(); position != nullptr;) {
        CModule const* peer = found.GetNextModule(position);
        if (peer->IsKindOf(peerClass) && peer->ContainerModule() != nullptr)
            result += L"\t" + peer->ContainerModule()->UserIfName() + L"\n";
    }
    return result;
}
