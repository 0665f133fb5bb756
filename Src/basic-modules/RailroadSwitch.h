#pragma once
// CRailroadSwitch passes every train that arrives on any of its input wires, unchanged, to each
// of its output wires in order (output 0 first, each send complete before the next). It has no
// settings, dialog or commands. Forwarding runs on the thread that delivers the train; the
// switch holds no state.

#include "module-framework/RailwayStation.h"

#include "basic-modules/StemwoodEngineExport.h"

class STEMWOODENGINE_EXPORT CRailroadSwitch : public CRailwayStation {
    DECLARE_DYNCREATE(CRailroadSwitch)
public:
    CRailroadSwitch();
    ~CRailroadSwitch() override;

    virtual void OnTrain(CTrain const& train);
};
