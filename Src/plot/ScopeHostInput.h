#pragma once
// Input handling that the windows hosting a scope share (view, control, container). Internal to
// the library.

#include "plot/Scope.h"

#include "platform/core/Wnd.h"

namespace traceon {

// 1 for a wheel turn towards the user (a delta of 0 counts as one), else 0.
inline int ZumBenutzer(short delta) { return delta <= 0 ? 1 : 0; }

inline LPARAM PunktParameter(CPoint point) { return MAKELPARAM(point.x, point.y); }

// The mouse message with the host's client point converted to the screen, sent to the direct
// permanent children of the scope's pane window (the panes, which expect screen coordinates).
inline void AnPanesSenden(CnScope* scope, CWnd& host, UINT message, UINT flags, CPoint point) {
    CWnd* panes = scope ? scope->PanesWindow() : nullptr;
    if (!panes || !panes->GetSafeHwnd())
        return;
    host.ClientToScreen(&point);
    panes->SendMessageToDescendants(message, flags, PunktParameter(point), FALSE, TRUE);
}

}  // namespace traceon
