#pragma once
// The windows made for the control-value container and the modules it hosts, as the window
// library keeps them: null before their first show. Main thread only.

#include "speed-and-resampling/VarnockUiExport.h"

class CFueGroeContainer;
class CFueGroeContainerDialog;
class CFueGroeSkaliert;
class CFueGroeSkaliertDlg;
class CSlowSink;
class CSlowSinkDlg;
class CStartStopMeasmt;
class CStartStopMeasmtDlg;
class CSynthesizer;
class CSynthesizerMainDlg;
class CTriggerModule;
class CTriggerSheet;

namespace varnockui {

class CValueView;

VARNOCKUI_EXPORT CFueGroeSkaliertDlg* ScaledSettingsWindowOf(CFueGroeSkaliert const& module);
VARNOCKUI_EXPORT CStartStopMeasmtDlg* StartStopWindowOf(CStartStopMeasmt const& module);
VARNOCKUI_EXPORT CSlowSinkDlg* SinkSettingsWindowOf(CSlowSink const& sink);
VARNOCKUI_EXPORT CValueView* SinkViewOf(CSlowSink const& sink);
VARNOCKUI_EXPORT CSynthesizerMainDlg* SynthesizerWindowOf(CSynthesizer const& synthesizer);
VARNOCKUI_EXPORT CFueGroeContainerDialog* ContainerWindowOf(CFueGroeContainer const& container);
VARNOCKUI_EXPORT CTriggerSheet* TriggerSheetOf(CTriggerModule const& module);
VARNOCKUI_EXPORT CValueView* ContainerViewOf(CFueGroeContainer const& container);

}  // namespace varnockui
