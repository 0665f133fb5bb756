#pragma once
// The window side of the scope modules, reached through a hook that PanoretUi fills when it
// loads: the scope window (a stand-alone frame holding the plot view) and the plot view as the
// modules use it. Without PanoretUi a scope opens no window and reports it. Main thread only.

#include "platform/core/CString.h"

#include <functional>

#include "display-modules/PanoretEngineExport.h"

class CCmdUI;
class CMenu;
class CScopeModule;
class CTrackScopeModule;
class CVisDataItem;

namespace panoret {

// A module that shows itself in a scope window: the frame tells it of its end.
class PANORETENGINE_EXPORT ScopeFrameOwner {
public:
    virtual ~ScopeFrameOwner();
    // The frame dies (called by the window library while it destroys the frame).
    virtual void BeiFrameAbleben() = 0;
};

// Codes the plot throws (as an int) when new data cannot be shown.
inline constexpr int kNoDataException = 1;
inline constexpr int kIllegalOperationException = 3;

// The plot view of an open scope window.
class PANORETENGINE_EXPORT ScopeView {
public:
    virtual ~ScopeView();
    // A new curve of the item's data (copied when `copy`); returns its number.
    virtual int NeueKurveAnmelden(CVisDataItem const* item, bool copy, int colour, int pane, int wishedNumber) = 0;
    // New data for a registered curve; throws the plot's int code when it cannot be shown.
    virtual void NeueDaten(int curve, CVisDataItem const* item, bool compare) = 0;
    virtual void KurveAusblenden(int curve, bool hide) = 0;
    virtual void KurveAbmelden(int curve) = 0;
    virtual int KurvenFarbe(int curve) const = 0;
    virtual int KurvenPane(int curve) const = 0;
    virtual void KurvenFarbeSetzen(int curve, int colour) = 0;
    virtual void KurvenPaneSetzen(int curve, int pane) = 0;
    virtual void Einfrieren(bool on) = 0;
    // Redraws the curves; Invalidate has the view repaint.
    virtual void KurvenNeuMalen() = 0;
    virtual void Invalidate() = 0;
    virtual void DruckTexteSetzen(CString const& title, CString const& text1, CString const& text2) = 0;
    virtual void DirektDrucken(bool direct) = 0;
    // The plot's own settings in the preference sea under the name.
    virtual void EinstellungenLaden(CString const& name) = 0;
    virtual void EinstellungenSpeichern(CString const& name) = 0;
    // The owner's item of the plot's context menu.
    virtual void BesitzerMenuepunktSetzen(std::function<void()> action, CString const& text) = 0;
    virtual void BesitzerAbsXAchseMoeglich(bool allowed) = 0;
    // Axes 1 x, 2 y: the range shown.
    virtual void SkalierungSetzen(int axes, double min, double max) = 0;
    // The curve's pane drops the drawing data it keeps for its curves.
    virtual void KurvenPaneWischen(int curve) = 0;
    // Centred y zoom, y autoscale with 0, no absolute x axis.
    virtual void VorbereitenFuerTracks() = 0;
};

class PANORETENGINE_EXPORT ScopeWindows {
public:
    virtual ~ScopeWindows();
    // Creates the frame titled `title` with the plot view and makes the module its user: the
    // frame calls the owner's BeiFrameAbleben while it is destroyed. The view, or null when the
    // window could not be made (the frame is then gone without calling the module).
    virtual ScopeView* Open(ScopeFrameOwner& module, CString const& title) = 0;
    virtual void BringToFront(ScopeFrameOwner& module) = 0;
    // Destroys the frame (which calls the module as it goes).
    virtual void Close(ScopeFrameOwner& module) = 0;
    virtual void SavePosition(ScopeFrameOwner& module) = 0;
    virtual void LoadPosition(ScopeFrameOwner& module) = 0;
    // Whether the program is exiting (the window manager's NowExit).
    virtual bool NowExit() const = 0;
    // The check mark of the module's menu command.
    virtual void SetCheck(CCmdUI* command, bool checked) = 0;
    // Lets pending paint messages run.
    virtual void PumpPaintMessages() = 0;
    // The module's data-sources dialog, titled `title`: made at the first call, shown, or brought
    // to the front while it is open. It lives until Forget.
    virtual void ShowSources(CScopeModule& module, CString const& title) = 0;
    // The track scope's choice dialog: made at the first call, shown, or brought to the front
    // while it is open. It lives until Forget.
    virtual void ShowTrackChoice(CTrackScopeModule& module) = 0;
    // Puts the entry `text` first in the context menu, with the id of its first item plus 1.
    virtual void AddSourcesMenuItem(CMenu* menu, CString const& text) = 0;
    // The module ends: its window and dialog go without calling it again.
    virtual void Forget(ScopeFrameOwner const& module) = 0;
};

PANORETENGINE_EXPORT void RegisterScopeWindows(ScopeWindows* windows);
PANORETENGINE_EXPORT ScopeWindows* GetScopeWindows();

// The window slots the scope modules share. The pop-up brings an open window to the front,
// else `open` runs; the menu command closes an open window, else `open` runs; the check mark
// tells whether the window is open; "Data sources..." goes first in the context menu from user
// level 2 upwards (1 when it was added, else 0).
PANORETENGINE_EXPORT void PopUpScopeWindow(ScopeFrameOwner& owner, bool frameOpen, std::function<void()> const& open);
PANORETENGINE_EXPORT void ToggleScopeWindow(ScopeFrameOwner& owner, bool frameOpen, std::function<void()> const& open);
PANORETENGINE_EXPORT void CheckScopeWindow(CCmdUI* ui, bool frameOpen);
PANORETENGINE_EXPORT int AddSourcesMenuItem(CMenu* menu, int userLevel);

}  // namespace panoret
