#pragma once
// The hook through which the window library (TessilUi) shows the settings windows of the channel
// modules. Without a registered implementation the dialogs keep their state and no window opens.
// Main thread only.

#include "processing-modules/TessilExport.h"

class CAddMuxChannelsDialog;
class CBlockZerteilerDialog;
class CChannelAverDlg;
class CChannelDiffDialog;
class CGeyser;
class CLogarithmDlg;
class CMuxDentistDialog;
class CMuxMittelungsDialog;
class CPeakCogDlg;
class CRectifyMuxChannelsDialog;

namespace tessil {

class TESSIL_EXPORT ChannelModuleWindows {
public:
    virtual ~ChannelModuleWindows() = default;

    virtual void Show(CChannelDiffDialog& dialog) = 0;
    virtual void Show(CMuxMittelungsDialog& dialog) = 0;
    virtual void Show(CBlockZerteilerDialog& dialog) = 0;
    virtual void Show(CLogarithmDlg& dialog) = 0;
    virtual void Show(CRectifyMuxChannelsDialog& dialog) = 0;
    virtual void Show(CChannelAverDlg& dialog) = 0;
    virtual void Show(CMuxDentistDialog& dialog) = 0;
    virtual void Show(CPeakCogDlg& dialog) = 0;
    virtual void Show(CAddMuxChannelsDialog& dialog) = 0;
    // The key dialog of the key override module, with its override key.
    virtual void Show(CGeyser& module) = 0;
    // A dialog's state ends (with its module): its window, if any, goes with it.
    virtual void ForgetDialog(void const* dialog) = 0;
};

TESSIL_EXPORT void ForgetChannelModuleDialog(void const* dialog);

// Registers the implementation (null removes it).
TESSIL_EXPORT void RegisterChannelModuleWindows(ChannelModuleWindows* windows);
TESSIL_EXPORT ChannelModuleWindows* GetChannelModuleWindows();

// Shows the dialog's window through the registered implementation, if any.
template <class Dialog>
void ShowChannelModuleWindow(Dialog& dialog) {
    if (ChannelModuleWindows* windows = GetChannelModuleWindows())
        windows->Show(dialog);
}

}  // namespace tessil
