#pragma once
// The hook through which the window library (VarnockUi) shows the windows of the control-value
// container and of the modules it hosts: the scaled control value's settings, the start/stop
// module's window, the slow sink's settings and instrument view, the synthesizer's windows and
// the container's own window and the trigger pages; and through which those modules fill their context menus. Without
// a registered implementation no window opens and the menus stay empty. Main thread only.

#include "platform/core/CString.h"

#include <vector>
#include "speed-and-resampling/VarnockExport.h"

class CFueGroeContainer;
class CFueGroeSkaliert;
class CMenu;
class CSlowSink;
class CStartStopMeasmt;
class CSynthesizer;
class CTriggerModule;

namespace varnock {

class VARNOCK_EXPORT ValueWindows {
public:
    struct MenuEntry {
        unsigned id = 0;
        CString text;
        bool checked = false;
    };

    virtual ~ValueWindows() = default;

    // The scaled control value's settings window, and the ratio of a new test step for it.
    virtual void ShowScaledSettings(CFueGroeSkaliert& module) = 0;
    virtual void ScaledRatioChanged(CFueGroeSkaliert& module) = 0;
    // The start/stop module's window.
    virtual void ShowStartStop(CStartStopMeasmt& module) = 0;
    // The slow sink's settings window and its instrument view; `SinkChanged` refreshes the view
    // and refills an open settings window, `RefreshSinkView` refreshes the view alone,
    // `WriteSinkViewParams` stores the view's frames and instruments, `StopSinkView` ends its
    // refresh and leaves it open; `SinkReady` makes the view (open again when it was open at
    // the last shutdown) and starts its refresh when it is shown.
    virtual void ShowSinkSettings(CSlowSink& sink) = 0;
    virtual void ShowSinkView(CSlowSink& sink) = 0;
    virtual void SinkChanged(CSlowSink& sink) = 0;
    virtual void RefreshSinkView(CSlowSink& sink) = 0;
    virtual void WriteSinkViewParams(CSlowSink& sink) = 0;
    virtual void StopSinkView(CSlowSink& sink) = 0;
    virtual void SinkReady(CSlowSink& sink) = 0;
    // The synthesizer's main window.
    virtual void ShowSynthesizer(CSynthesizer& synthesizer) = 0;
    // The container's window and its instrument view.
    virtual void ShowContainer(CFueGroeContainer& container) = 0;
    virtual void ToggleContainerView(CFueGroeContainer& container) = 0;
    virtual bool ContainerViewVisible(CFueGroeContainer const& container) const = 0;
    virtual void ContainerChanged(CFueGroeContainer& container) = 0;
    virtual void ContainerFactor(CFueGroeContainer& container, float factor) = 0;
    virtual void ContainerRecording(CFueGroeContainer& container, bool running) = 0;
    // The trigger module's sheet, a page per trigger; the refill of page `index` when its window
    // exists; the open pages rebuilt for the debug switch, giving per page its "Debug" choice or
    // -1 when the page has no window.
    virtual void ShowTriggerPages(CTriggerModule& module) = 0;
    virtual void FillTriggerPage(CTriggerModule& module, int index) = 0;
    virtual std::vector<int> RebuildTriggerPages(CTriggerModule& module) = 0;
    // Context menus: the id of the menu's first entry, from which the entries count; one entry
    // more (position -1 appends); a submenu of entries appended.
    virtual unsigned MenuBase(CMenu* menu) = 0;
    virtual void InsertMenuEntry(CMenu* menu, int position, unsigned id, CString const& text, bool checked) = 0;
    virtual void AppendSubmenu(CMenu* menu, CString const& text, std::vector<MenuEntry> const& entries) = 0;
    virtual void InsertSubmenu(CMenu* menu, int position, CString const& text,
                               std::vector<MenuEntry> const& entries) = 0;
    // The owner ends: its windows go with it.
    virtual void Forget(void const* owner) = 0;
};

// The entries "Off", "Level 1" ... "Level <levels>" with ids base + 1 ..., the current one checked.
VARNOCK_EXPORT std::vector<ValueWindows::MenuEntry> DebugLevelEntries(unsigned base, int levels, int current);

VARNOCK_EXPORT void RegisterValueWindows(ValueWindows* windows);
VARNOCK_EXPORT ValueWindows* GetValueWindows();

}  // namespace varnock
