#pragma once
// The hook through which the window library of the processing modules (TessilUi) shows their
// windows: the generic parameter dialog, the settings dialogs of the FFT and spectrum transform
// modules and the statistics entries of the context menu. Without a registered implementation
// the dialogs keep their state and no window opens. Main thread only.

#include "processing-modules/TessilExport.h"

class CMenu;
class CModule;
class CMuxFftDialog;
class CMuxKurtosisDialog;
class CMuxMaximierungsDialog;
class CModulationsspktgDialog;
class CModulationsSpektrumDlg;
class CSpektrogrammFlaechenDlg;
class CProcModuleBase;
class CProcModuleBaseDialog;
class CThreadMessageServer;
class CTransformSpectraDialog;

namespace tessil {

class TESSIL_EXPORT ProcModuleWindows {
public:
    virtual ~ProcModuleWindows() = default;

    // "Thread Statistics Info" at the top (menu's first id + 1) and "Thread Statistics Reset" at
    // the end (+ 2); returns 2.
    virtual int AddStatisticsEntries(CMenu* menu) = 0;
    // "Filter..." at the top (menu's first id + 1) and "Filters in use" at the end (+ 2), checked
    // while the filter view is open; returns 2.
    virtual int AddFilterEntries(CMenu* menu, bool viewOpen) = 0;
    // The thread message server of a dialog module's dialog, when it is one; else null.
    virtual CThreadMessageServer* DialogMessageServer(CModule* module) = 0;
    virtual void ShowBaseDialog(CProcModuleBase& module, CProcModuleBaseDialog& dialog) = 0;
    virtual void ShowFftDialog(CMuxFftDialog& dialog) = 0;
    virtual void ShowTransformDialog(CTransformSpectraDialog& dialog) = 0;
    virtual void ShowKurtosisDialog(CMuxKurtosisDialog&) {}
    virtual void ShowMaximierungsDialog(CMuxMaximierungsDialog&) {}
    virtual void ShowModulationsspektrogrammDialog(CModulationsspktgDialog&) {}
    virtual void ShowModulationsSpektrumDialog(CModulationsSpektrumDlg&) {}
    virtual void ShowSpektrogrammFlaechenDialog(CSpektrogrammFlaechenDlg&) {}
    // The open window of a dialog state: refresh its lists, or its values only.
    virtual void RefreshSpektrogrammFlaechenDialog(CSpektrogrammFlaechenDlg&, bool) {}
    // One entry at the top (menu's first id + 1), checked when asked; returns 1.
    virtual int AddCheckedEntry(CMenu*, wchar_t const*, bool) { return 0; }
    // A dialog's state ends (with its module): its window, if any, goes with it.
    virtual void ForgetDialog(void const* dialog) = 0;
};

// Tells the registered implementation that a dialog's state ends.
TESSIL_EXPORT void ForgetProcModuleDialog(void const* dialog);

// Registers the implementation (null removes it).
TESSIL_EXPORT void RegisterProcModuleWindows(ProcModuleWindows* windows);
TESSIL_EXPORT ProcModuleWindows* GetProcModuleWindows();

}  // namespace tessil
