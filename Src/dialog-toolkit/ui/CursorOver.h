#pragma once
// Whether the mouse pointer is over a window's client area now (hover tracking by timer).

#include "platform/ui/Window.h"

inline bool CursorOverClient(const CWnd& wnd) {
    CPoint point;
    ::GetCursorPos(&point);
    wnd.ScreenToClient(&point);
    CRect client;
    wnd.GetClientRect(&client);
    return client.PtInRect(point) != FALSE;
}
