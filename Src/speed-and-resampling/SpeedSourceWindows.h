#pragma once
// The hook through which the window library (VarnockUi) shows the settings windows of the
// control-value modules and of the pulse-channel speed sources, hears the worker's replies that
// those windows show, and fills the modules' context menus. Without a registered implementation
// no window opens and the menus stay empty. Main thread only.

#include "platform/core/CString.h"

#include "speed-and-resampling/VarnockExport.h"

class CCmdUI;
class CDrehzahlQuelleStandard;
class CFueGroeBasis;
class CMenu;

namespace varnock {

class GaugeWindowState;

class VARNOCK_EXPORT SpeedSourceWindows {
public:
    // The replies of a pulse-channel source's worker that reach the main thread.
    enum Reply {
        picture = 2,
        levels = 3,
        restarted = 4
    };

    virtual ~SpeedSourceWindows() = default;

    // The gauge window of a control-value module: shown or brought forward, whether it is open,
    // and the module's shown value changed.
    virtual void ShowDisplay(CFueGroeBasis& module) = 0;
    virtual bool IsDisplayOpen(CFueGroeBasis const& module) const = 0;
    virtual void DisplayChanged(CFueGroeBasis& module) = 0;
    virtual void CloseDisplay(CFueGroeBasis& module) = 0;
    // The gauge's name and unit from the signal; the playback mark keeps its last value shown.
    virtual void DisplaySignal(CFueGroeBasis& module, int id) = 0;
    virtual void DisplayPlayback(CFueGroeBasis& module, bool running) = 0;
    // The gauge window's open state, pane and position for the preferences.
    virtual GaugeWindowState& DisplayState(CFueGroeBasis& module) = 0;
    // A menu or toolbar command's check mark.
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    // The settings window of a control-value module (sensor signal, calculation, test mode).
    virtual void ShowOptions(CFueGroeBasis& module) = 0;
    // The settings window of a pulse-channel source with its pulse detection window.
    virtual void ShowSettings(CDrehzahlQuelleStandard& source) = 0;
    virtual void OnReply(CDrehzahlQuelleStandard& source, Reply reply) = 0;
    // Context menus: the id of the menu's first entry, from which the entries count, and one
    // entry more (position -1 appends).
    virtual unsigned MenuBase(CMenu* menu) = 0;
    virtual void InsertMenuEntry(CMenu* menu, int position, unsigned id, CString const& text, bool checked) = 0;
    // The module ends: its windows go with it.
    virtual void Forget(CFueGroeBasis const* module) = 0;
};

VARNOCK_EXPORT void RegisterSpeedSourceWindows(SpeedSourceWindows* windows);
VARNOCK_EXPORT SpeedSourceWindows* GetSpeedSourceWindows();

}  // namespace varnock
