#pragma once
// CSpecialModeClient, the base of every module that takes part in the life cycle of the tree:
// it registers for "SetSpecialMode" in Create and turns each code into one of six handlers. Its
// one Lookup(mode) reads (1), writes (2) or deletes (7) all of a module's parameters: $Create
// reads them, $FileSave and $Shutdown write them. Main thread only.

#include "module-framework/CommandDispatcher.h"
#include "module-framework/Module.h"

#include "Bellcove/ResourceSea.h"
#include "module-framework/NodaraExport.h"

class CModuleInputWire;
class CModuleOutputWire;

class NODARA_EXPORT CSpecialModeClient : public CModule, public CCommandDispatcherClient {
    DECLARE_DYNAMIC(CSpecialModeClient)
public:
    CSpecialModeClient();
    // Withdraws the module's registrations, so a module deleted at run time is never called again.
    ~CSpecialModeClient() override = 0;

    void Create(CString const& name, CModule* parent) override;

    long OnSpecialModeCb(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    virtual long OnSpecialMode(unsigned long code, void const* data, wchar_t const* text, void const* userData);
    virtual long OnSpecialCreate();
    virtual long OnSpecialPostCreate() { return 0; }
    virtual long OnSpecialIdle() { return 0; }
    virtual long OnSpecialFileSave();
    virtual long OnSpecialRevertToDefaults() { return 0; }
    virtual long OnSpecialShutdown();
    virtual void LookupParams(int mode);
    virtual void Lookup(lookup::mode) {}

    // The modules at the far end of a raw-data wire of this module, a tab and a line feed
    // around each container's display name; empty when there is no such wire.
    CString ListInWirePeers(CString const& wireName);
    CString ListInWirePeers(CModuleInputWire const* wire);
    CString ListOutWirePeers(CString const& wireName);
    CString ListOutWirePeers(CModuleOutputWire const* wire);

private:
    CString ListPeers(CModule const* wire, CRuntimeClass const* peerClass);
};
