#pragma once
// The extension-module record of the calibration library's window library, and the windows it
// holds for each calibrator.

#include "platform/core/ExtensionLibrary.h"

#include "calibration/MensorUiExport.h"

class CCalibrator;
class CCalibNodeInfoFrameUser;
class CCalibSourceEditorDlg;
class CCalibratorDlg;
class CDisplayOptions;

extern MENSORUI_EXPORT AFX_EXTENSION_MODULE MensorUiDLL;

namespace mensorui {

// The calibrator's display options window; null before it was first shown or after the
// calibrator ended.
MENSORUI_EXPORT CDisplayOptions* OptionsOf(CCalibrator const* calibrator);
// The calibrator's channel-information window; null before it was first opened.
MENSORUI_EXPORT CCalibNodeInfoFrameUser* NodeInfoOf(CCalibrator const* calibrator);
// The calibrator dialog; null before it was first shown or after the calibrator ended.
MENSORUI_EXPORT CCalibratorDlg* DialogOf(CCalibrator const* calibrator);
// The calibrator's source editor; null before it was first shown or after the calibrator ended.
MENSORUI_EXPORT CCalibSourceEditorDlg* SourceEditorOf(CCalibrator const* calibrator);

}  // namespace mensorui
