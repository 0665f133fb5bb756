// The transparent hit test of static controls: without SS_NOTIFY a static lets mouse hits
// through to the window below it (its parent), as WM_NCHITTEST's HTTRANSPARENT does.

#include "platform/ui/internal/ControlHelpers.h"

#include "platform/ui/Window.h"

#include <QWidget>

namespace platform::ui {

LRESULT StaticHitTest(DWORD style) { return (style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT; }

void LetHitsThrough(WndPeer& peer, DWORD style) {
    const bool through = StaticHitTest(style) == HTTRANSPARENT;
    for (QWidget* widget : {peer.Widget(), peer.ClientWidget()})
        if (widget)
            widget->setAttribute(Qt::WA_TransparentForMouseEvents, through);
}

}  // namespace platform::ui
