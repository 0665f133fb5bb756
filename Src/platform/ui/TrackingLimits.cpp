#include "platform/ui/TrackingLimits.h"

#include "platform/ui/internal/Peer.h"

#include <QWidget>

#include <algorithm>

namespace platform::ui {

bool ApplyTrackingLimits(HWND hwnd) {
    WndPeer* peer = PeerOf(hwnd);
    if (!peer)
        return false;
    // The limits are window sizes: the frame is to be known to take it out.
    RealizeFrame(hwnd);
    MINMAXINFO info{};
    info.ptMinTrackSize = POINT{GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    info.ptMaxTrackSize = POINT{QWIDGETSIZE_MAX, QWIDGETSIZE_MAX};
    ::SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    RunOnGuiThread([&] {
        QWidget* widget = peer->Widget();
        if (!widget)
            return;
        // The limits are window sizes; the widget's size leaves the frame out.
        const QSize frame = widget->isWindow() ? widget->frameGeometry().size() - widget->size() : QSize(0, 0);
        const auto limit = [](int value, int margin) { return std::clamp(value - margin, 0, QWIDGETSIZE_MAX); };
        widget->setMinimumSize(limit(info.ptMinTrackSize.x, frame.width()),
                               limit(info.ptMinTrackSize.y, frame.height()));
        const int maxWidth =
            info.ptMaxTrackSize.x >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : limit(info.ptMaxTrackSize.x, frame.width());
        const int maxHeight =
            info.ptMaxTrackSize.y >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : limit(info.ptMaxTrackSize.y, frame.height());
        widget->setMaximumSize(maxWidth, maxHeight);
    });
    return true;
}

bool RealizeFrame(HWND hwnd) {
    WndPeer* peer = PeerOf(hwnd);
    if (!peer)
        return false;
    RunOnGuiThread([&] {
        QWidget* widget = peer->Widget();
        // The client area keeps its size; the frame goes around it.
        if (widget && widget->isWindow() && !widget->testAttribute(Qt::WA_WState_Created))
            widget->winId();
    });
    return true;
}

}  // namespace platform::ui
