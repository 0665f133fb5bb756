#include "basic-modules/RailroadSwitch.h"

IMPLEMENT_DYNCREATE(CRailroadSwitch, CRailwayStation)

CRailroadSwitch::CRailroadSwitch() : CRailwayStation(true, [this](CTrain const& train) { OnTrain(train); }) {}

CRailroadSwitch::~CRailroadSwitch() = default;

void CRailroadSwitch::OnTrain(CTrain const& train) {
    for (unsigned int index = 0; index < OutputCount(); ++index)
        if (CtOutputWire* wire = OutWire(index))
            wire->SendData(train);
}
