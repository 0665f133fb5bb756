#pragma once
// The window library of the audio modules: the open window of a module.

#include "audio/SondrelUiExport.h"

class CMonitorModule;
class CMonitorModuleDlg;
class CSimplePlayerWindow;
class CSoundCardInput;
class CSoundCardInputWindow;
class CVyrWavRecCompressor;
class CVyrWavRecCompressorDlg;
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
// The simple player the wave player's monitor button opened.
SONDRELUI_EXPORT CSimplePlayerWindow* SimplePlayerOf(CWavPlayerModuleT const& module);
SONDRELUI_EXPORT CVyrWavRecCompressorDlg* CompressorDialogOf(CVyrWavRecCompressor const& compressor);

}  // namespace sondrelui
