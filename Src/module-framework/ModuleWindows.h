#pragma once
// The hook through which the framework's window library (NodaraUi) opens the windows of the
// windowless framework: a thread head's statistics dialog, the timer module's settings dialog and
// the context menus of modules and wires. NodaraUi registers its implementation when it loads.
// Without one, the windows are never made, and a call that would open one reports on the output
// window and does nothing. Main thread only.

#include "platform/core/CString.h"
#include "platform/core/Geometry.h"

#include <functional>
#include <memory>
#include "module-framework/NodaraExport.h"

class CMenu;
class CModule;
class CThreadHead;
class CTimerModule;
class CTimerModuleWindow;
class CWnd;

namespace nodara {

// A window a module owns through the hook; it goes with its module.
class NODARA_EXPORT ModuleWindow {
public:
    virtual ~ModuleWindow() = default;
    // Brings an open window to the front, otherwise shows it.
    virtual void Open() = 0;
    virtual bool IsOpen() const = 0;
};

class NODARA_EXPORT ModuleWindows {
public:
    virtual ~ModuleWindows() = default;

    // The statistics dialog of a thread head (not shown yet); `apply` runs on its "Apply".
    virtual std::unique_ptr<ModuleWindow> MakeThreadHeadStatistics(CThreadHead& head, std::function<void()> apply) = 0;
    // The settings dialog of a timer module (not shown yet).
    virtual std::unique_ptr<CTimerModuleWindow> MakeTimerModuleWindow(CTimerModule& module) = 0;

    // The popup of the module menu loaded into `menu` (the caller owns it and tracks the popup),
    // with the module's own entries; null when there is none.
    virtual CMenu* BuildModulePopupMenu(CMenu& menu, CModule* module, int favouriteMode) = 0;
    // Shows the module's context menu at the screen point; the chosen command goes to `owner`.
    virtual void TrackModulePopupMenu(CModule* module, CPoint point, CWnd* owner, int favouriteMode) = 0;
    // The entries of a wire's context menu; returns how many.
    virtual int BuildWireMenu(CMenu* menu, bool transferRate) = 0;
    virtual void CopyToClipboard(CString const& text) = 0;
};

// Registers the implementation (null removes it).
NODARA_EXPORT void RegisterModuleWindows(ModuleWindows* windows);
NODARA_EXPORT ModuleWindows* GetModuleWindows();
// The registered implementation, or null after reporting that `what` needs the window library.
NODARA_EXPORT ModuleWindows* ModuleWindowsOrReport(wchar_t const* what);

}  // namespace nodara
