#pragma once
// The hook through which the window library of the archive (CairnelUi) shows the curves of a curve
// chunk in a pop-up scope, when the chunk's information box is answered with yes. Without a
// registered implementation no window opens. Main thread only.

#include "archive/CairnelExport.h"

class CCurveStore;

namespace cairnel {

class CAIRNEL_EXPORT CurveWindows {
public:
    virtual ~CurveWindows() = default;

    // A pop-up scope titled with the chunk's display name showing every curve held in memory.
    virtual void ShowCurves(CCurveStore& chunk) = 0;
};

// Registers the implementation (null removes it).
CAIRNEL_EXPORT void RegisterCurveWindows(CurveWindows* windows);
CAIRNEL_EXPORT CurveWindows* GetCurveWindows();

}  // namespace cairnel
