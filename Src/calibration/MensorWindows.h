#pragma once
// The hook through which the calibration library's window library (MensorUi) shows the
// calibrator's windows. Without a registered implementation the calibrator keeps its state and no
// window opens. Main thread only.

#include "calibration/MensorEngineExport.h"

class CCalibrator;
struct SCalibrationSpec;

namespace mensor {

class MENSORENGINE_EXPORT MensorWindows {
public:
    virtual ~MensorWindows() = default;
    // Shows the calibrator's display options, filled from it; an open window only comes to the
    // front.
    virtual void ShowOptions(CCalibrator& calibrator) = 0;
    // The source editor takes the record (a copy of a signal's source, or an empty record for
    // none) and opens; an open editor shows it.
    virtual void ShowSourceEditor(CCalibrator& calibrator, SCalibrationSpec const& record) = 0;
    // The calibrator read its sources anew: an open source editor shows them.
    virtual void SourcesRead(CCalibrator& calibrator) = 0;
    // The calibrator is going away: its windows close without applying anything.
    virtual void ForgetCalibrator(CCalibrator const& calibrator) = 0;
};

MENSORENGINE_EXPORT void RegisterMensorWindows(MensorWindows* windows);
MENSORENGINE_EXPORT MensorWindows* GetMensorWindows();

}  // namespace mensor
