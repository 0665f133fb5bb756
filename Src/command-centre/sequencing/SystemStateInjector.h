#pragma once
// CSystemStateInjector puts each accepted change of the test-run state into the data flow: it
// takes a thread-synchronisation object for the new state and sends its key, as the only wagon
// of a train, through its output wire "Output" from the worker thread of its thread head.
// Exactly one injector serves the process; it registers with the control-sequence manager.

#include "module-framework/RailwayStation.h"

#include "Runcible/SimpleDataPacket.h"
#include "Runcible/SystemControlState.h"

#include "command-centre/PluvetEngineExport.h"

class CThreadHead;

class PLUVETENGINE_EXPORT CSystemStateInjector : public CRailwayStation {
    DECLARE_DYNCREATE(CSystemStateInjector)
public:
    CSystemStateInjector();
    ~CSystemStateInjector() override;

    void PostCreate() override;

    // Main thread. False when no object is free or no thread head was found (both reported);
    // the change is then not injected.
    bool Publish(CSCDelivery const& first, CSCDelivery const& last);
    // On the thread head's worker.
    void OnWorkerPacket(CSimpleDataPacket const& packet);

    CThreadHead* ThreadHead() const { return m_threadHead; }

private:
    CThreadHead* m_threadHead = nullptr;
};
