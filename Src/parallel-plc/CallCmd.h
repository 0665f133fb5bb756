#pragma once
// One configured PLC command of a command module: the bit or masked byte the PLC sets, its
// edge settings and the response bit that acknowledges it. Control objects receive it with
// every phase and hand it back when they finish a pending command.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include "parallel-plc/PluvarEngineExport.h"

class PLUVARENGINE_EXPORT CCallCmd {
public:
    virtual ~CCallCmd() = default;

    CString name;
    CPoint place;
    int levelOrMask = 0;
    int lastValue = 0;
    int resetFlag = 0;
    CString responseName;
    CPoint responsePlace;
    int finishValue = -1;
};
