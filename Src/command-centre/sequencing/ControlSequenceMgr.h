#pragma once
// The link between the control sequencer and the one system-state injector of the process: the
// injector registers itself while it exists, the sequencer publishes through the manager without
// knowing it. Main thread only.

#include "Runcible/SystemControlState.h"

#include "command-centre/PluvetEngineExport.h"

class CSystemStateInjector;

class PLUVETENGINE_EXPORT CControlSequenceMgr {
public:
    // Made, without an injector, on the first call.
    static CControlSequenceMgr& Instance();

    // A second injector is refused with a configuration message; the first stays.
    void RegisterInjector(CSystemStateInjector* injector);
    // Forgets the injector, whichever calls.
    void UnregisterInjector(CSystemStateInjector* injector);
    // Hands both deliveries to the injector; false (reported) when none is registered.
    bool Publish(CSCDelivery const& first, CSCDelivery const& last);

    CSystemStateInjector* Injector() const { return m_injector; }

private:
    CControlSequenceMgr() = default;

    CSystemStateInjector* m_injector = nullptr;
};
