#pragma once
// Where the window side and the drawing side of the windowed layer meet: how a device context
// reaches a window's pixels. Internal to platform/ui; no Qt here (QtPeer.h has the Qt half).
//
// Every visible window keeps a backing image of its client area: ARGB32 premultiplied, one
// image pixel per client pixel, (0,0) at the client area's top-left. CPaintDC, CClientDC and
// CWindowDC paint into that image with a QPainter (platform::ui::BackingImage in QtPeer.h);
// the widget shows the image on its next paint, so drawing outside WM_PAINT works too. The
// image follows the client size; on a resize the old pixels stay at the top-left.
//
// Painting cycle, as on Windows:
//   Invalidate/InvalidateRect (window side) add to the window's update area and make the loop
//   send WM_PAINT. The WM_PAINT handler's CPaintDC calls BeginPaint (drawing side), which
//   takes the update area with TakeUpdateArea, sends WM_ERASEBKGND (wParam: its HDC) when the
//   area asked for erasing, and paints into the backing image; EndPaint (drawing side) ends
//   the painter and calls ShowBacking. CClientDC/GetDC paint without taking the update area
//   and call ShowBacking when released. The default WM_PAINT (no handler) is BeginPaint +
//   EndPaint; the default WM_ERASEBKGND fills the area being painted with BackgroundColor.
//
// Fonts: WM_SETFONT carries an HFONT (drawing side's handles); the window side keeps it per
// window and asks the drawing side for the QFont it stands for (FontOfHandle, QtPeer.h) and
// for the CFont object CWnd::GetFont returns (FontObject below).

#include "platform/ui/Paint.h"

class CFont;
class CDC;

// BeginPaint and EndPaint (Paint.h) are the drawing side's, over the functions below.

namespace platform::ui {

// ---- Window side ----

// Takes (and clears) the window's update area, in client coordinates; *erase tells whether
// any invalidation asked for the background to be erased. False for a window without a
// backing image (message-only, invalid); *area is then empty.
bool TakeUpdateArea(HWND hwnd, RECT* area, bool* erase);
// The backing image changed in `changed` (client coordinates; null: anywhere): the widget
// shows it on its next paint. Safe from any thread.
void ShowBacking(HWND hwnd, const RECT* changed);
// Client-area size in pixels; {0, 0} for an invalid or message-only window.
SIZE ClientSize(HWND hwnd);
// The colour the default WM_ERASEBKGND fills with (the window class's background).
COLORREF BackgroundColor(HWND hwnd);

// ---- Drawing side ----

// The CFont object that stands for a font handle (CFont::FromHandle); null for a null handle.
CFont* FontObject(HFONT font);
// The CDC object that stands for a device-context handle (CDC::FromHandle), for message
// handlers given an HDC (OnEraseBkgnd, OnCtlColor); null for a null handle.
CDC* DcObject(HDC dc);
// The font handle of a CFont (for CWnd::SetFont); null for none.
HFONT FontHandle(CFont* font);
// Also the drawing side's: CWnd::GetDC and CWnd::ReleaseDC (declared in platform/core/Wnd.h),
// over its GetDC/ReleaseDC.

}  // namespace platform::ui
