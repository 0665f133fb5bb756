#pragma once
// The window library of the audio modules: the open window of a module.

#include "audio/SondrelUiExport.h"

class CMonitorModule;
class CMonitorModuleDlg;
class CSoundCardInput;
class CSoundCardInputWindow;
class CVyrWavRecorder;
class CWaveRecSheetWindow;
class CWavPlayerModuleT;
class CWavPlayerWindow;

namespace sondrelui {

// The window made for the module; null before its first show. Main thread only.
SONDRELUI_EXPORT CSoundCardInputWindow* WindowOf(CSoundCardInput const& module);
SONDRELUI_EXPORT CWaveRecSheetWindow* SheetOf(CVyrWavRecorder const& recorder);
SONDRELUI_EXPORT CMonitorModuleDlg* MonitorDialogOf(CMonitorModule const& module);
SONDRELUI_EXPORT CWavPlayerWindow* WavPlayerWindowOf(CWavPlayerModuleT const& module);

}  // namespace sondrelui
