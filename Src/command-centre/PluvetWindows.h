#pragma once
// The hook through which the plug-in's window library (PluvetUi) shows the windows of the
// windowless modules: the decoder's window, the dialects' context-menu entry. PluvetUi registers its implementation when it loads;
// the plug-in links it, so loading the plug-in brings the windows. Without one, opening a window
// reports on the output window and does nothing. Main thread only.

#include "platform/core/CString.h"

#include "command-centre/PluvetEngineExport.h"

class CMenu;
class CVyrDecoder;

namespace pluvet {

class PLUVETENGINE_EXPORT PluvetWindows {
public:
    virtual ~PluvetWindows() = default;

    // Shows the decoder's window, or brings it forward; false when it could not be made.
    virtual bool OpenDecoderWindow(CVyrDecoder& decoder) = 0;
    // The decoder's last command and answer into its window, when open.
    virtual void RefreshDecoderWindow(CVyrDecoder& decoder) = 0;
    // The decoder ends: its window goes with it.
    virtual void ForgetDecoder(CVyrDecoder& decoder) = 0;
    // The first item of a module's context menu (the placeholder with the module's base id)
    // becomes the entry `text` with the base id + 1, checked or not.
    virtual void ReplaceFirstMenuEntry(CMenu* menu, CString const& text, bool checked) = 0;
};

// Registers the implementation (null removes it).
PLUVETENGINE_EXPORT void RegisterPluvetWindows(PluvetWindows* windows);
PLUVETENGINE_EXPORT PluvetWindows* GetPluvetWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
PLUVETENGINE_EXPORT PluvetWindows* PluvetWindowsOrReport(wchar_t const* what);

}  // namespace pluvet
