#pragma once
// What the windows hosting a scope share (view, control, container): input handling and the
// preparations for spectra and tracks. Internal to the library.

#include "plot/ui/Scope.h"

#include "platform/core/Wnd.h"

namespace traceon {

// 1 for a wheel turn towards the user (a delta of 0 counts as one), else 0.
inline int TowardsUser(short delta) { return delta <= 0 ? 1 : 0; }

inline LPARAM PointParameter(CPoint point) { return MAKELPARAM(point.x, point.y); }

// The mouse message with the host's client point converted to the screen, sent to the direct
// permanent children of the scope's pane window (the panes, which expect screen coordinates).
inline void SendToPanes(CnScope* scope, CWnd& host, UINT message, UINT flags, CPoint point) {
    CWnd* panes = scope ? scope->PanesWindow() : nullptr;
    if (!panes || !panes->GetSafeHwnd())
        return;
    host.ClientToScreen(&point);
    panes->SendMessageToDescendants(message, flags, PointParameter(point), FALSE, TRUE);
}

// Spectra: y zoom not centred, y autoscale not forced to include 0.
inline void PrepareForSpectra(CnScope& scope) {
    scope.SetzeYZoomZentriert(false);
    scope.SetzeYAutoscaleImmerMitNull(false);
}

// Tracks: centred y zoom, y autoscale with 0, no absolute x axis, popup-menu function 1.
inline void PrepareForTracks(CnScope& scope) {
    scope.SetzeYZoomZentriert(true);
    scope.SetzeYAutoscaleImmerMitNull(true);
    scope.BesitzerAbsXAchseMoeglich(false);
    scope.SetzePopupMenueFunktion(1);
}

}  // namespace traceon
