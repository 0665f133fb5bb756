#pragma once
// The hook through which the calibration library's window library (MensorUi) shows the
// calibrator's windows. Without a registered implementation the calibrator keeps its state and no
// window opens. Main thread only.

#include "platform/core/CString.h"

#include "calibration/MensorEngineExport.h"

class CCalibrator;
class CMenu;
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
    // The calibrator dialog: shown by the module's pop-up; the rest only acts on an open dialog
    // (the mode heading and the kind's radio button also on a closed one when it opens).
    virtual void ShowDialog(CCalibrator& calibrator) = 0;
    virtual bool DialogOpen(CCalibrator const& calibrator) const = 0;
    virtual void Refill(CCalibrator& calibrator) = 0;
    virtual void UpdateValues(CCalibrator& calibrator, bool force) = 0;
    virtual void UpdateRow(CCalibrator& calibrator, int signal) = 0;
    virtual void SelectRow(CCalibrator& calibrator, int signal) = 0;
    virtual void SetCalibrating(CCalibrator& calibrator, bool on) = 0;
    virtual void ShowMode(CCalibrator& calibrator) = 0;
    virtual void CalibrateSelection(CCalibrator& calibrator) = 0;
    // The dialog applies the checked values (the calibrator applies, an open dialog renews its
    // rows and disables its apply button).
    virtual void ApplyCheckedValues(CCalibrator& calibrator) = 0;
    // The channel-information window: opened or raised; whether it lives; its caption from the
    // selected signal's box channel and name; its curves and table renewed from the calibrator.
    virtual void ShowNodeInfo(CCalibrator& calibrator) = 0;
    virtual bool NodeInfoOpen(CCalibrator const& calibrator) const = 0;
    virtual void SetNodeInfoCaption(CCalibrator& calibrator, CString const& channel, CString const& signal) = 0;
    virtual void UpdateNodeInfo(CCalibrator& calibrator) = 0;
    // The channel-information window stores its settings (plots, splitter) when it is open.
    virtual void SaveNodeInfoSettings(CCalibrator& calibrator) = 0;
    // The calibrator's context-menu entry "Options..." at the top of the menu, under the id one
    // above the menu's first item.
    virtual void InsertOptionsEntry(CMenu* menu) = 0;
    // The calibrator is going away: its windows close without applying anything.
    virtual void ForgetCalibrator(CCalibrator const& calibrator) = 0;
};

MENSORENGINE_EXPORT void RegisterMensorWindows(MensorWindows* windows);
MENSORENGINE_EXPORT MensorWindows* GetMensorWindows();

}  // namespace mensor
