// The visible side of CWnd and the free window functions, over the peers' widgets.

#include "platform/ui/DropFiles.h"
#include "platform/ui/internal/Peer.h"

#include "platform/ui/Beep.h"

#include "platform/core/Errors.h"
#include "platform/core/Thread.h"

#include <algorithm>
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

#include <climits>
#include <cwchar>
#include <cwctype>
#include <mutex>
#include <set>

using platform::ui::PeerOf;
using platform::ui::RunOnGuiThread;
using platform::ui::WndPeer;

namespace {

// Objects made for windows that had none (dialog items, FromHandle of a foreign handle):
// they live as long as the window, or until a real object subclasses it.
class TemporaryWnd : public CWnd {
public:
    // Runs when the window is gone. The object leaves the set before it is deleted, so
    // Temporaries() never holds a pointer to freed memory. Because it deletes itself here, whoever
    // received it from WndOrTemporary must not delete it.
    void PostNcDestroy() override {
        platform::ui::ForgetReplaceable(this);
        delete this;
    }
};

// Guards the set below. A std::mutex can't be locked twice by one thread, so nothing that may
// reach ForgetReplaceable, such as deleting one of these objects, may run while it is held.
std::mutex g_tempLock;
// The set is allocated once and never freed, so it is still usable when a window object goes away
// during static destruction at program end.
std::set<CWnd*>& Temporaries() {
    static auto* temporaries = new std::set<CWnd*>;
    return *temporaries;
}

// Runs fn with the window's peer on the GUI thread and hands back its result. Without a peer, fn
// isn't called and the caller gets a value-initialised result: false, 0 or null. That is why the
// callers below can pass an unknown handle without a check of their own. The lambdas capture
// locals by reference, so all of this depends on RunOnGuiThread returning after fn has finished.
template <class Fn>
auto OnPeer(HWND hwnd, Fn&& fn) -> decltype(fn(std::declval<WndPeer&>())) {
    using Result = decltype(fn(std::declval<WndPeer&>()));
    WndPeer* peer = PeerOf(hwnd);
    if constexpr (std::is_void_v<Result>) {
        if (peer)
            RunOnGuiThread([&] { fn(*peer); });
    } else {
        // Filled from inside the GUI-thread call, so Result has to be default constructible and
        // assignable.
        Result result{};
        if (peer)
            RunOnGuiThread([&] { result = fn(*peer); });
        return result;
    }
}

// The child windows of a window, in creation order.
std::vector<HWND> ChildrenOf(HWND hwnd) {
    // The handles are copied into a vector of their own. Callers can then send messages or create
    // objects while looping over it, even if the widget's child list changes meanwhile.
    std::vector<HWND> children;
    OnPeer(hwnd, [&](WndPeer& peer) {
        QWidget* client = peer.ClientWidget();
        if (!client)
            return;
        // Qt appends a new child at the end of this list, but raise() and lower() also move a
        // widget within it. A change of stacking is therefore seen by whatever depends on the
        // order, such as GetDlgItem with duplicate IDs or GetNextDlgTabItem.
        for (QObject* object : client->children()) {
            auto* widget = qobject_cast<QWidget*>(object);
            HWND child = widget ? platform::ui::HandleOf(widget) : nullptr;
            // Four tests keep out what isn't a child window: widgets without a handle, widgets
            // whose handle is the parent's own, widgets that don't carry the handle property
            // themselves, and windows whose recorded parent is another one.
            if (child && child != hwnd && widget->property("sonvaraHwnd").isValid() && ::GetParent(child) == hwnd)
                children.push_back(child);
        }
    });
    return children;
}

// Finds the CWnd of a window or makes one, so a live handle normally gives an object. An attached
// object is found again by FromHandlePermanent, so repeated calls for one window give the same
// pointer. That pointer stays good until the window is destroyed or SubclassWindow replaces the
// object; don't keep it beyond that.
CWnd* WndOrTemporary(HWND hwnd) {
    if (!hwnd || !::IsWindow(hwnd))
        return nullptr;
    if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd))
        return wnd;
    auto* temporary = new TemporaryWnd;
    // A failed Attach means the object never got into the set and can simply be deleted. The
    // second lookup covers the case that another object has taken the window since the first one.
    if (!temporary->Attach(hwnd)) {
        delete temporary;
        return CWnd::FromHandlePermanent(hwnd);
    }
    std::lock_guard guard(g_tempLock);
    Temporaries().insert(temporary);
    return temporary;
}

}  // namespace

namespace platform::ui {

CWnd* TemporaryWindow(HWND hwnd) { return WndOrTemporary(hwnd); }

// Puts an object into the same set as the temporary ones, so SubclassWindow may detach and delete
// it. It must therefore have been made with new, and ForgetReplaceable has to be called before
// anyone else deletes it.
void MarkReplaceable(CWnd* wnd) {
    std::lock_guard guard(g_tempLock);
    Temporaries().insert(wnd);
}

// Erasing a pointer that isn't in the set does nothing, so it may be called for any object.
void ForgetReplaceable(CWnd* wnd) {
    std::lock_guard guard(g_tempLock);
    Temporaries().erase(wnd);
}

std::vector<HWND> ChildWindows(HWND hwnd) { return ChildrenOf(hwnd); }

}  // namespace platform::ui

// ---- Free functions ----

HWND GetParent(HWND hWnd) {
    // The parent is read from the CWnd, not from the widget tree. A handle without an attached
    // object gives null, and ChildrenOf, which compares this answer with the parent, then leaves
    // that window out.
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    return wnd ? wnd->GetParentHwnd() : nullptr;
}

// The 0 for a handle without an object can't be told from a control whose ID is 0.
int GetDlgCtrlID(HWND hWnd) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    return wnd ? wnd->GetDlgCtrlID() : 0;
}

// Searches the direct children, not deeper levels. With duplicate IDs the first in ChildrenOf's
// order wins.
HWND GetDlgItem(HWND hDlg, int nIDDlgItem) {
    for (HWND child : ChildrenOf(hDlg))
        if (::GetDlgCtrlID(child) == nIDDlgItem)
            return child;
    // Also reached when hDlg is unknown or has no children, because the loop then has nothing to
    // visit.
    SetLastError(1421);  // ERROR_CONTROL_ID_NOT_FOUND
    return nullptr;
}

// Qt's isVisible() is false while an ancestor is hidden, so this can be FALSE although the
// window's own WS_VISIBLE bit is set. ShowWindow and GetNextDlgTabItem go by the bit instead.
BOOL IsWindowVisible(HWND hWnd) {
    return OnPeer(hWnd, [](WndPeer& peer) { return peer.Widget() && peer.Widget()->isVisible(); }) ? TRUE : FALSE;
}

// Qt counts a child of a disabled widget as disabled too, so the answer can differ from the
// window's own WS_DISABLED bit.
BOOL IsWindowEnabled(HWND hWnd) {
    return OnPeer(hWnd, [](WndPeer& peer) { return peer.Widget() && peer.Widget()->isEnabled(); }) ? TRUE : FALSE;
}

// Returns whether the window was disabled before, not whether the call succeeded. The style bit
// and the widget's state are changed together, since some functions here read the one and some the
// other.
BOOL EnableWindow(HWND hWnd, BOOL bEnable) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    // Has to be read before ModifyStyle below overwrites the bit.
    const BOOL wasDisabled = wnd && (wnd->GetStyle() & WS_DISABLED) ? TRUE : FALSE;
    if (wnd)
        wnd->ModifyStyle(bEnable ? WS_DISABLED : 0, bEnable ? 0 : WS_DISABLED);
    OnPeer(hWnd, [&](WndPeer& peer) {
        if (peer.Widget())
            peer.Widget()->setEnabled(bEnable != FALSE);
    });
    // Equal values mean a real change: was disabled and is now enabled (true, true), or was
    // enabled and is now disabled (false, false). Enabling a window that is already enabled gives
    // false against true, and no WM_ENABLE is sent.
    if ((wasDisabled != FALSE) == (bEnable != FALSE))
        ::SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Announces the change with WM_SHOWWINDOW, then updates the style bit, then acts on the widget.
// The result is the earlier state, as with EnableWindow, so FALSE doesn't mean failure.
BOOL ShowWindow(HWND hWnd, int nCmdShow) {
    CWnd* wnd = CWnd::FromHandlePermanent(hWnd);
    if (!wnd)
        return FALSE;
    // Taken from the style bit, so a child that is set to visible inside a hidden parent counts as
    // visible here.
    const BOOL wasVisible = (wnd->GetStyle() & WS_VISIBLE) ? TRUE : FALSE;
    const bool show = nCmdShow != SW_HIDE;
    // Sent just when the visibility changes. Going from shown to maximised, for example, sends
    // nothing.
    if (show != (wasVisible != FALSE))
        ::SendMessageW(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    wnd->ModifyStyle(show ? 0 : WS_VISIBLE, show ? WS_VISIBLE : 0);
    OnPeer(hWnd, [&](WndPeer& peer) {
        QWidget* widget = peer.Widget();
        if (!widget)
            return;
        switch (nCmdShow) {
        case SW_HIDE: widget->hide(); break;
        case SW_SHOWMAXIMIZED: widget->showMaximized(); break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE: widget->showMinimized(); break;
        case SW_RESTORE: widget->showNormal(); break;
        case SW_SHOWNA:
        case SW_SHOWNOACTIVATE:
            // Must be set before show(), because Qt looks at it when the window is shown.
            widget->setAttribute(Qt::WA_ShowWithoutActivating);
            widget->show();
            break;
        default:
            widget->show();
            // The offscreen platform has no stacking order to change.
            if (widget->isWindow() && !platform::ui::IsHeadless()) {
                widget->raise();
                widget->activateWindow();
            }
            break;
        }
    });
    return wasVisible;
}

// SWP_NOZORDER makes SetWindowPos ignore the null insert-after handle, so moving a window leaves
// its stacking as it is.
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    return SetWindowPos(hWnd, nullptr, x, y, nWidth, nHeight,
                        SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

// Every move, resize and restacking through this layer's functions comes through here. The order
// is: ask by WM_WINDOWPOSCHANGING, place, restack, show or hide, then report by
// WM_WINDOWPOSCHANGED.
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags) {
    if (!PeerOf(hWnd))
        return FALSE;
    // The handler of WM_WINDOWPOSCHANGING gets a pointer to this structure and may alter it, for
    // instance to enforce a minimum size. The placement below therefore reads pos and not the
    // parameters. Showing and hiding still follow the caller's uFlags.
    WINDOWPOS pos{hWnd, hWndInsertAfter, x, y, cx, cy, uFlags};
    if (!(uFlags & SWP_NOSENDCHANGING))
        ::SendMessageW(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    OnPeer(hWnd, [&](WndPeer& peer) {
        // The two flags are negative (don't move, don't size), so they are inverted into what
        // Place shall do. With SWP_NOSIZE set, cx and cy carry no meaning and callers pass 0.
        peer.Place(pos.x, pos.y, pos.cx, pos.cy, !(pos.flags & SWP_NOMOVE), !(pos.flags & SWP_NOSIZE));
        QWidget* widget = peer.Widget();
        // HWND_TOP and HWND_TOPMOST both raise the widget. A handle that has a widget puts this
        // one directly beneath it.
        if (!(pos.flags & SWP_NOZORDER) && widget) {
            if (pos.hwndInsertAfter == HWND_BOTTOM)
                widget->lower();
            else if (pos.hwndInsertAfter == HWND_TOP || pos.hwndInsertAfter == HWND_TOPMOST)
                widget->raise();
            else if (QWidget* after = platform::ui::WidgetOf(pos.hwndInsertAfter))
                widget->stackUnder(after);
            // Staying on top is a matter of top-level windows, so children are left out.
            // HWND_TOPMOST sets the hint and HWND_NOTOPMOST takes it away.
            if (widget->isWindow() && (pos.hwndInsertAfter == HWND_TOPMOST || pos.hwndInsertAfter == HWND_NOTOPMOST))
                widget->setWindowFlag(Qt::WindowStaysOnTopHint, pos.hwndInsertAfter == HWND_TOPMOST);
        }
    });
    // Comes after the placement, so the window appears at its new position instead of jumping
    // there. If both flags are given, hiding runs last and wins.
    if (uFlags & SWP_SHOWWINDOW)
        ShowWindow(hWnd, (uFlags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (uFlags & SWP_HIDEWINDOW)
        ShowWindow(hWnd, SW_HIDE);
    ::SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

// The rectangle is cleared before the window is looked up, so a caller who ignores the result
// finds an empty rectangle and not old values. The origin is 0,0, which makes right and bottom the
// client's width and height.
BOOL GetClientRect(HWND hWnd, LPRECT lpRect) {
    if (!lpRect)
        return FALSE;
    *lpRect = RECT{0, 0, 0, 0};
    WndPeer* peer = PeerOf(hWnd);
    if (!peer)
        return FALSE;
    QSize size;
    RunOnGuiThread([&] { size = peer->ClientSize(); });
    *lpRect = RECT{0, 0, size.width(), size.height()};
    return TRUE;
}

// Answers in screen coordinates, from one of three sources: the rectangle held during tracking,
// the frame of a top-level window, or the mapped position of a child. A peer without a widget
// still gives TRUE, with an empty rectangle.
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect) {
    if (!lpRect)
        return FALSE;
    *lpRect = RECT{0, 0, 0, 0};
    WndPeer* peer = PeerOf(hWnd);
    if (!peer)
        return FALSE;
    RunOnGuiThread([&] {
        QWidget* widget = peer->Widget();
        if (!widget)
            return;
        // As long as the peer holds such a rectangle, it takes precedence over the widget's
        // present geometry.
        if (const RECT* before = peer->TrackingFrom()) {
            *lpRect = *before;
            return;
        }
        if (widget->isWindow()) {
            // The recorded placement counts only while the window is in its normal state.
            // Maximised, minimised or full screen, the live frame is used.
            const QRect* placed = peer->PlacedBeforeFramed();
            *lpRect = platform::ui::FromQRect(
                placed && widget->windowState() == Qt::WindowNoState ? *placed : widget->frameGeometry());
            return;
        }
        // Right and bottom are computed from the size because QRect::right() is one less than left
        // plus width. A child of 80 by 20 at screen point 100,50 gives 100,50,180,70.
        const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
        *lpRect = RECT{origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
    });
    return TRUE;
}

// The point is converted in place, relative to the client widget and not to the outer widget with
// its border and scroll bars. ClientToScreen is the exact reverse.
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
    WndPeer* peer = PeerOf(hWnd);
    if (!peer || !lpPoint)
        return FALSE;
    RunOnGuiThread([&] {
        const QPoint local = peer->ClientWidget()->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y));
        *lpPoint = POINT{local.x(), local.y()};
    });
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
    WndPeer* peer = PeerOf(hWnd);
    if (!peer || !lpPoint)
        return FALSE;
    RunOnGuiThread([&] {
        const QPoint global = peer->ClientWidget()->mapToGlobal(QPoint(lpPoint->x, lpPoint->y));
        *lpPoint = POINT{global.x(), global.y()};
    });
    return TRUE;
}

// A null lpRect reaches the peer as a null QRect, the same convention that ValidateRect uses.
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
    if (!PeerOf(hWnd))
        return FALSE;
    OnPeer(hWnd,
           [&](WndPeer& peer) { peer.Invalidate(lpRect ? platform::ui::ToQRect(*lpRect) : QRect(), bErase != FALSE); });
    return TRUE;
}

// repaint() paints at once, before the call returns, while an ordinary update waits for the event
// loop. A client that isn't visible is skipped, and the result is TRUE all the same.
BOOL UpdateWindow(HWND hWnd) {
    if (!PeerOf(hWnd))
        return FALSE;
    OnPeer(hWnd, [](WndPeer& peer) {
        if (QWidget* client = peer.ClientWidget(); client && client->isVisible())
            client->repaint();
    });
    return TRUE;
}

// The text goes through WM_SETTEXT and not straight to the widget, so a window that handles the
// message itself sees the change. GetWindowTextW goes through WM_GETTEXT for the same reason.
BOOL SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
    return ::SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

// nMaxCount counts characters and includes the closing null, as WM_GETTEXT expects. The buffer
// isn't touched when the count is zero or negative.
int GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
    if (!lpString || nMaxCount <= 0)
        return 0;
    return static_cast<int>(
        ::SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString)));
}

// Creates an object for a window that has none, since the styles and the control ID are kept in
// the CWnd. An unknown index, an unknown window and a value that really is 0 all give 0.
LONG_PTR GetWindowLongPtrW(HWND hWnd, int nIndex) {
    CWnd* wnd = WndOrTemporary(hWnd);
    if (!wnd)
        return 0;
    switch (nIndex) {
    case GWL_STYLE: return static_cast<LONG_PTR>(wnd->GetStyle());
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(wnd->GetExStyle());
    case -12: return wnd->GetDlgCtrlID();
    default: return 0;
    }
}

// Returns the value from before the change, so it must be read before the switch. An index that
// isn't handled changes nothing and gives 0.
LONG_PTR SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
    CWnd* wnd = WndOrTemporary(hWnd);
    if (!wnd)
        return 0;
    const LONG_PTR previous = GetWindowLongPtrW(hWnd, nIndex);
    const DWORD value = static_cast<DWORD>(dwNewLong);
    switch (nIndex) {
    // The arguments are the bits to remove and the bits to add. Removing everything outside the
    // new value and adding the value replaces the style as a whole: for 0x50000000, 0xAFFFFFFF is
    // removed and 0x50000000 added.
    case GWL_STYLE: wnd->ModifyStyle(0xFFFFFFFF & ~value, value); break;
    case GWL_EXSTYLE: wnd->ModifyStyleEx(0xFFFFFFFF & ~value, value); break;
    case -12: wnd->SetDlgCtrlID(static_cast<int>(dwNewLong)); break;
    default: return 0;
    }
    return previous;
}

// The QApplication calls need an application object, so before it exists or after it is gone the
// answer is null. GetCapture and GetActiveWindow do the same.
HWND GetFocus() {
    HWND focus = nullptr;
    if (QCoreApplication::instance())
        RunOnGuiThread([&] { focus = platform::ui::HandleOf(QApplication::focusWidget()); });
    return focus;
}

// Returns the window that had the focus before, which must be asked for before the focus moves.
// Null may simply mean that no window had it.
HWND SetFocus(HWND hWnd) {
    HWND previous = GetFocus();
    OnPeer(hWnd, [](WndPeer& peer) {
        QWidget* widget = peer.Widget();
        if (!widget)
            return;
        // ClickFocus lets a click give the focus without putting the widget into Qt's own Tab
        // order.
        if (widget->focusPolicy() == Qt::NoFocus)
            widget->setFocusPolicy(Qt::ClickFocus);
        // Qt gives keyboard input to the active window, so the top-level window is activated
        // first. In a window that isn't active, setFocus() takes effect once that window becomes
        // active.
        if (QWidget* window = widget->window(); window->isVisible() && !window->isActiveWindow())
            window->activateWindow();
        widget->setFocus(Qt::OtherFocusReason);
    });
    return previous;
}

HWND GetCapture() {
    HWND capture = nullptr;
    if (QCoreApplication::instance())
        RunOnGuiThread([&] { capture = platform::ui::HandleOf(QWidget::mouseGrabber()); });
    return capture;
}

// The old holder is read before the grab replaces it. Capturing again for the same window sends no
// message.
HWND SetCapture(HWND hWnd) {
    HWND previous = GetCapture();
    OnPeer(hWnd, [](WndPeer& peer) {
        // In Qt a widget has to be visible to grab the mouse, so a hidden window gets no capture.
        if (peer.ClientWidget() && peer.ClientWidget()->isVisible())
            peer.ClientWidget()->grabMouse();
    });
    // The window that loses the mouse is told which one has taken it, by the handle in lParam.
    if (previous && previous != hWnd)
        ::SendMessageW(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
    return previous;
}

// Having nothing to release counts as success. The grab ends before WM_CAPTURECHANGED is sent, so
// the handler already finds the mouse free. lParam is 0 because no other window takes over.
BOOL ReleaseCapture() {
    HWND previous = GetCapture();
    if (!previous)
        return TRUE;
    RunOnGuiThread([] {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
    });
    ::SendMessageW(previous, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

// Null when none of this application's windows is active, for instance while the user works in
// another program. GetForegroundWindow shares this answer and so can't name a window of another
// program.
HWND GetActiveWindow() {
    HWND active = nullptr;
    if (QCoreApplication::instance())
        RunOnGuiThread([&] { active = platform::ui::HandleOf(QApplication::activeWindow()); });
    return active;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND GetDesktopWindow() { return nullptr; }

BOOL GetCursorPos(LPPOINT lpPoint) {
    if (!lpPoint)
        return FALSE;
    const QPoint pos = QCursor::pos();
    *lpPoint = POINT{pos.x(), pos.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    QCursor::setPos(x, y);
    return TRUE;
}

HWND WindowFromPoint(POINT point) {
    HWND found = nullptr;
    if (QCoreApplication::instance())
        RunOnGuiThread([&] {
            // A window that lets the mouse through (the drag picture of image lists) is looked through.
            QWidget* through = QApplication::topLevelAt(point.x, point.y);
            // Only a window that ignores the mouse needs the detour. For any other, through
            // becomes null and nothing is hidden.
            if (through && !through->testAttribute(Qt::WA_TransparentForMouseEvents))
                through = nullptr;
            if (through)
                through->hide();
            // The lookup has to run between hide() and show(), otherwise it could meet the window
            // that is to be looked through.
            QWidget* widget = QApplication::widgetAt(point.x, point.y);
            if (through)
                through->show();
            found = platform::ui::HandleOf(widget);
        });
    return found;
}

// Knows the Shift, Control and Alt keys and three mouse buttons; other keys count as up. Qt
// doesn't tell left from right here, so VK_LSHIFT and VK_RSHIFT both answer for either Shift key.
SHORT GetKeyState(int nVirtKey) {
    if (!QCoreApplication::instance())
        return 0;
    // With a real platform, the state of the keyboard is queried at this moment and doesn't depend
    // on the last event handled. Headless, it comes from KeyEventModifiers().
    const Qt::KeyboardModifiers modifiers =
        platform::ui::IsHeadless() ? platform::ui::KeyEventModifiers() : QGuiApplication::queryKeyboardModifiers();
    const Qt::MouseButtons buttons = QGuiApplication::mouseButtons();
    bool down = false;
    switch (static_cast<UINT>(nVirtKey)) {
    case VK_SHIFT:
    case VK_LSHIFT:
    case VK_RSHIFT: down = modifiers & Qt::ShiftModifier; break;
    case VK_CONTROL:
    case VK_LCONTROL:
    case VK_RCONTROL: down = modifiers & Qt::ControlModifier; break;
    case VK_MENU:
    case VK_LMENU:
    case VK_RMENU: down = modifiers & Qt::AltModifier; break;
    case VK_LBUTTON: down = buttons & Qt::LeftButton; break;
    case VK_RBUTTON: down = buttons & Qt::RightButton; break;
    case VK_MBUTTON: down = buttons & Qt::MiddleButton; break;
    default: break;
    }
    // 0x8000 sets the sign bit of the SHORT, so both usual tests work: a result below zero, or a
    // mask with 0x8000. The low bit, which Windows uses for toggled keys, stays 0.
    return down ? static_cast<SHORT>(0x8000) : 0;
}

// The same as GetKeyState, so it doesn't report whether a key was pressed since the last call.
SHORT GetAsyncKeyState(int vKey) { return GetKeyState(vKey); }

UINT GetDoubleClickTime() {
    return QCoreApplication::instance() ? static_cast<UINT>(QApplication::doubleClickInterval()) : 500;
}

BOOL MessageBeep(UINT type) {
    // The hook comes first: if it takes the beep, no sound is made. The result is TRUE in each
    // case, even without an application.
    if (platform::ui::BeepToHook(type))
        return TRUE;
    if (QCoreApplication::instance())
        RunOnGuiThread([] { QApplication::beep(); });
    return TRUE;
}

// Qt's alert does nothing for a window that is already active. The second parameter has no effect.
BOOL FlashWindow(HWND hWnd, BOOL) {
    OnPeer(hWnd, [](WndPeer& peer) {
        if (peer.Widget())
            QApplication::alert(peer.Widget());
    });
    return TRUE;
}

// ---- System metrics ----

int GetSystemMetrics(int nIndex) {
    // Can be called before the application exists. Sizes then come from a fixed screen of 1920 by
    // 1080 and from the fallbacks passed to metric, so a caller at start-up may get other numbers
    // than later on.
    QScreen* screen = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
    const QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
    const QRect virtualGeometry = screen ? screen->virtualGeometry() : geometry;
    const QRect available = screen ? screen->availableGeometry() : geometry;
    QStyle* style = QCoreApplication::instance() ? QApplication::style() : nullptr;
    auto metric = [&](QStyle::PixelMetric which, int fallback) { return style ? style->pixelMetric(which) : fallback; };
    switch (nIndex) {
    case SM_CXSCREEN: return geometry.width();
    case SM_CYSCREEN: return geometry.height();
    case SM_CXFULLSCREEN: return available.width();
    case SM_CYFULLSCREEN: return available.height();
    // The available width plus 16: 1920 gives 1936.
    case SM_CXMAXIMIZED: return available.width() + 16;
    case SM_CYMAXIMIZED: return available.height() + 16;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return metric(QStyle::PM_ScrollBarExtent, 17);
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return metric(QStyle::PM_ScrollBarSliderMin, 17);
    case SM_CYCAPTION: return metric(QStyle::PM_TitleBarHeight, 23);
    case SM_CYMENU: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXPADDEDBORDER: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSIZE:
    // One less than the caption height reported for SM_CYCAPTION, so 22 with the fallback of 23.
    case SM_CYSIZE: return metric(QStyle::PM_TitleBarHeight, 23) - 1;
    case SM_CXMIN: return 136;
    case SM_CYMIN: return 39;
    case SM_CXMINTRACK: return 136;
    case SM_CYMINTRACK: return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return QCoreApplication::instance() ? QApplication::startDragDistance() : 4;
    case SM_CMONITORS: return QCoreApplication::instance() ? static_cast<int>(QGuiApplication::screens().size()) : 1;
    case SM_XVIRTUALSCREEN: return virtualGeometry.x();
    case SM_YVIRTUALSCREEN: return virtualGeometry.y();
    case SM_CXVIRTUALSCREEN: return virtualGeometry.width();
    case SM_CYVIRTUALSCREEN: return virtualGeometry.height();
    // An index that isn't listed gives 0, the same as a metric whose value is really 0, such as
    // SM_XVIRTUALSCREEN on a single screen.
    default: return 0;
    }
}

COLORREF GetSysColor(int nIndex) {
    // The index is the position in this table, so the order must not change and a new colour can
    // only go at the end. Index 5 is RGB(255, 255, 255) and index 13 is RGB(0, 120, 215).
    static const COLORREF colors[] = {RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219),
                                      RGB(240, 240, 240), RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),
                                      RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(180, 180, 180), RGB(244, 247, 252),
                                      RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255), RGB(240, 240, 240),
                                      RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
                                      RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),
                                      RGB(255, 255, 225), RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234),
                                      RGB(215, 228, 242), RGB(0, 120, 215),   RGB(240, 240, 240)};
    // The 0 for an index outside the table looks the same as black, which several entries contain.
    if (nIndex < 0 || nIndex >= static_cast<int>(std::size(colors)))
        return 0;
    return colors[nIndex];
}

// Answers two queries; any other action gives FALSE and leaves pvParam alone. The buffer must fit
// the action: a RECT for the work area, a UINT for the wheel lines.
BOOL SystemParametersInfoW(UINT uiAction, UINT, PVOID pvParam, UINT) {
    switch (uiAction) {
    case SPI_GETWORKAREA: {
        if (!pvParam)
            return FALSE;
        QScreen* screen = QCoreApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
        *static_cast<RECT*>(pvParam) =
            platform::ui::FromQRect(screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1040));
        return TRUE;
    }
    case SPI_GETWHEELSCROLLLINES:
        if (!pvParam)
            return FALSE;
        *static_cast<UINT*>(pvParam) =
            QCoreApplication::instance() ? static_cast<UINT>(QApplication::wheelScrollLines()) : 3;
        return TRUE;
    default: return FALSE;
    }
}

// Shrinks first, then moves. In a work area of 1920 by 1040, the rectangle 1800,900,2200,1200
// keeps its size of 400 by 300 and moves to 1520,740,1920,1040.
RECT platform::ui::FitIntoWorkArea(const RECT& rect) {
    RECT area{0, 0, 0, 0};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const LONG width = std::min(rect.right - rect.left, area.right - area.left);
    const LONG height = std::min(rect.bottom - rect.top, area.bottom - area.top);
    // The upper limit can't fall below the lower one because width was cut to the area's width
    // before. std::clamp requires this; the same goes for the height in the next line.
    const LONG x = std::clamp(rect.left, area.left, area.right - width);
    const LONG y = std::clamp(rect.top, area.top, area.bottom - height);
    return RECT{x, y, x + width, y + height};
}

// ---- CWnd's visible members ----

BOOL CWnd::ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
BOOL CWnd::IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
BOOL CWnd::IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
BOOL CWnd::EnableWindow(BOOL bEnable) { return ::EnableWindow(m_hWnd, bEnable); }
// Read from the widget's window state, so it also follows when the user minimises the window
// through the system.
BOOL CWnd::IsIconic() const {
    return OnPeer(m_hWnd, [](WndPeer& peer) { return peer.Widget() && peer.Widget()->isMinimized(); }) ? TRUE : FALSE;
}
BOOL CWnd::IsZoomed() const {
    return OnPeer(m_hWnd, [](WndPeer& peer) { return peer.Widget() && peer.Widget()->isMaximized(); }) ? TRUE : FALSE;
}
void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}
// lpRect holds edges while the free function takes a size, hence the differences. It must not be
// null.
void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint) {
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                 bRepaint);
}
BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // The special handles (HWND_TOP, HWND_TOPMOST ...) arrive as CWnd pointers with their values.
    HWND after = reinterpret_cast<HWND>(const_cast<CWnd*>(pWndInsertAfter));
    if (pWndInsertAfter && ::IsWindow(pWndInsertAfter->m_hWnd))
        after = pWndInsertAfter->m_hWnd;
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, nFlags);
}
void CWnd::GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
void CWnd::GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
void CWnd::ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
// Converts the two corners separately. It relies on left, top and right, bottom lying next to each
// other in RECT in the layout of a POINT.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}
void CWnd::ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&lpRect->right));
}

// Looks for something to centre on in this order: the given window, the parent of a child window,
// the owner, and last the work area. The size stays as it is.
void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    CRect outer;
    GetWindowRect(&outer);
    CRect area;
    HWND around = pAlternateOwner ? pAlternateOwner->m_hWnd : nullptr;
    if (!around && (GetStyle() & WS_CHILD))
        around = GetParentHwnd();
    if (!around)
        if (WndPeer* peer = PeerOf(m_hWnd); peer && peer->Owner())
            around = peer->Owner();
    // A hidden window is no useful reference, so the work area is taken instead.
    if (around && ::IsWindowVisible(around)) {
        ::GetWindowRect(around, &area);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    }
    // Half of the spare room goes to each side. A window of 400 by 300 on a work area of 1920 by
    // 1040 lands at 760,370. If the window is larger than the area, the difference is negative and
    // it sticks out evenly.
    int x = area.left + (area.Width() - outer.Width()) / 2;
    int y = area.top + (area.Height() - outer.Height()) / 2;
    // The sums above are in screen coordinates, but a child is placed relative to its parent's
    // client area.
    if (GetStyle() & WS_CHILD) {
        CPoint origin(x, y);
        ::ScreenToClient(GetParentHwnd(), &origin);
        x = origin.x;
        y = origin.y;
    }
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Gives the state and the rectangle the window has when neither minimised nor maximised.
// SetWindowPlacement takes the same structure back, so the two must agree on the coordinates: with
// the frame for top-level windows, relative to the parent for children.
BOOL CWnd::GetWindowPlacement(tagWINDOWPLACEMENT* lpwndpl) const {
    if (!lpwndpl || !PeerOf(m_hWnd))
        return FALSE;
    lpwndpl->flags = 0;
    // Minimised is tested first and visibility last, so a hidden window that is maximised reports
    // SW_SHOWMAXIMIZED and not SW_HIDE.
    lpwndpl->showCmd = IsIconic()   ? SW_SHOWMINIMIZED
                       : IsZoomed() ? SW_SHOWMAXIMIZED
                                    : (IsWindowVisible() ? SW_SHOWNORMAL : SW_HIDE);
    lpwndpl->ptMinPosition = POINT{-1, -1};
    lpwndpl->ptMaxPosition = POINT{-1, -1};
    RECT normal{0, 0, 0, 0};
    OnPeer(m_hWnd, [&](WndPeer& peer) {
        QWidget* widget = peer.Widget();
        // Maximised, the system's frame is another: the normal one is the one last known.
        if (widget->isWindow() && peer.NormalFrame().isValid() &&
            (peer.PlacedBeforeFramed() || widget->windowState() != Qt::WindowNoState)) {
            normal = platform::ui::FromQRect(peer.NormalFrame());
            return;
        }
        const QRect inner = widget->isWindow() ? widget->normalGeometry() : widget->geometry();
        const QRect frame = widget->frameGeometry();
        // normalGeometry() leaves out the frame, so each edge is shifted by the distance between
        // the present frame and the present inner area. With the frame at 100 and the inner area
        // at 108, a normal left edge of 208 becomes 200.
        const QRect geometry =
            widget->isWindow() && inner.isValid()
                ? inner.adjusted(frame.left() - widget->geometry().left(), frame.top() - widget->geometry().top(),
                                 frame.right() - widget->geometry().right(),
                                 frame.bottom() - widget->geometry().bottom())
                : widget->geometry();
        normal = platform::ui::FromQRect(geometry);
    });
    lpwndpl->rcNormalPosition = normal;
    return TRUE;
}

// Sets the normal rectangle before the show state, so a window that is to be maximised has a
// normal position to return to.
BOOL CWnd::SetWindowPlacement(const tagWINDOWPLACEMENT* lpwndpl) {
    if (!lpwndpl || !PeerOf(m_hWnd))
        return FALSE;
    // A top-level window comes onto the work area there is now, as the system puts a placement
    // of another screen; a child keeps its place in its parent.
    const RECT r =
        (GetStyle() & WS_CHILD) ? lpwndpl->rcNormalPosition : platform::ui::FitIntoWorkArea(lpwndpl->rcNormalPosition);
    ::SetWindowPos(m_hWnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(static_cast<int>(lpwndpl->showCmd));
    return TRUE;
}

void CWnd::Invalidate(BOOL bErase) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
void CWnd::ValidateRect(LPCRECT lpRect) {
    OnPeer(m_hWnd, [&](WndPeer& peer) { peer.Validate(lpRect ? platform::ui::ToQRect(*lpRect) : QRect()); });
}
void CWnd::UpdateWindow() { ::UpdateWindow(m_hWnd); }

// Marks this window first, then the children, and paints last. The flags are handed down
// unchanged, so with RDW_UPDATENOW the children are painted before the parent. They get a null
// rectangle because lpRectUpdate is in the parent's coordinates.
BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN__*, UINT flags) {
    if (!PeerOf(m_hWnd))
        return FALSE;
    if (flags & RDW_INVALIDATE)
        ::InvalidateRect(m_hWnd, lpRectUpdate, (flags & RDW_ERASE) ? TRUE : FALSE);
    if (flags & RDW_VALIDATE)
        ValidateRect(lpRectUpdate);
    if (flags & RDW_ALLCHILDREN)
        for (HWND child : ChildrenOf(m_hWnd))
            if (CWnd* wnd = WndOrTemporary(child))
                wnd->RedrawWindow(nullptr, nullptr, flags);
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
        ::UpdateWindow(m_hWnd);
    return TRUE;
}

void CWnd::SetRedraw(BOOL bRedraw) {
    OnPeer(m_hWnd, [&](WndPeer& peer) { peer.SetRedraw(bRedraw != FALSE); });
}

// The object returned here and by the next functions may be one made by WndOrTemporary. It belongs
// to this layer, so use it at once and don't delete it.
CWnd* CWnd::SetFocus() { return WndOrTemporary(::SetFocus(m_hWnd)); }
CWnd* CWnd::GetFocus() { return WndOrTemporary(::GetFocus()); }
CWnd* CWnd::SetCapture() { return WndOrTemporary(::SetCapture(m_hWnd)); }
CWnd* CWnd::GetCapture() { return WndOrTemporary(::GetCapture()); }
CWnd* CWnd::SetActiveWindow() {
    // Must be asked before the activation below changes the answer.
    CWnd* previous = GetActiveWindow();
    OnPeer(m_hWnd, [](WndPeer& peer) {
        if (peer.Widget())
            peer.Widget()->window()->activateWindow();
    });
    return previous;
}
CWnd* CWnd::GetActiveWindow() { return WndOrTemporary(::GetActiveWindow()); }
// Acts on the top-level window that contains this one. TRUE says that the window exists, not that
// the system really brought it to the front.
BOOL CWnd::SetForegroundWindow() {
    OnPeer(m_hWnd, [](WndPeer& peer) {
        if (QWidget* widget = peer.Widget()) {
            widget->window()->raise();
            widget->window()->activateWindow();
        }
    });
    return PeerOf(m_hWnd) ? TRUE : FALSE;
}
// Raises the widget itself among its siblings, unlike SetForegroundWindow, and doesn't activate
// anything.
void CWnd::BringWindowToTop() {
    OnPeer(m_hWnd, [](WndPeer& peer) {
        if (peer.Widget())
            peer.Widget()->raise();
    });
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent) {
    const HWND previous = ::SetParent(m_hWnd, pWndNewParent ? pWndNewParent->m_hWnd : nullptr);
    // A null previous parent is normal for a top-level window, so the last error decides whether
    // the call failed. Nothing is done to the widget in that case.
    if (!previous && GetLastError() != ERROR_SUCCESS)
        return nullptr;
    WndPeer* parentPeer = pWndNewParent ? PeerOf(pWndNewParent->m_hWnd) : nullptr;
    OnPeer(m_hWnd, [&](WndPeer& peer) {
        QWidget* widget = peer.Widget();
        // Qt's setParent() hides the widget and resets its position, so both are saved here and
        // restored after it. Passing the present window flags keeps them from being reset as well.
        const bool visible = widget->isVisible();
        const QPoint pos = widget->pos();
        widget->setParent(parentPeer ? parentPeer->ClientWidget() : nullptr, widget->windowFlags());
        widget->move(pos);
        widget->setVisible(visible);
    });
    return CWnd::FromHandle(previous);
}

// Climbs as long as the window is a child and has a parent, so it stops at the first popup or
// overlapped window. A window that is itself top-level gives its own object.
CWnd* CWnd::GetTopLevelParent() const {
    HWND hwnd = m_hWnd;
    while (hwnd && (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) && ::GetParent(hwnd))
        hwnd = ::GetParent(hwnd);
    return WndOrTemporary(hwnd);
}

// A window without an owner of its own falls back to its parent.
CWnd* CWnd::GetOwner() const {
    WndPeer* peer = PeerOf(m_hWnd);
    if (peer && peer->Owner())
        return WndOrTemporary(peer->Owner());
    return GetParent();
}

void CWnd::SetOwner(CWnd* pOwnerWnd) {
    if (WndPeer* peer = PeerOf(m_hWnd))
        peer->SetOwner(pOwnerWnd ? pOwnerWnd->m_hWnd : nullptr);
}

// Follows the chain of parents up from pWnd, so grandchildren count too. The walk starts at the
// parent, which means a window isn't a child of itself.
BOOL CWnd::IsChild(const CWnd* pWnd) const {
    if (!pWnd)
        return FALSE;
    for (HWND hwnd = ::GetParent(pWnd->m_hWnd); hwnd; hwnd = ::GetParent(hwnd))
        if (hwnd == m_hWnd)
            return TRUE;
    return FALSE;
}

CWnd* CWnd::GetWindow(UINT nCmd) const {
    switch (nCmd) {
    case GW_CHILD: {
        const std::vector<HWND> children = ChildrenOf(m_hWnd);
        return children.empty() ? nullptr : WndOrTemporary(children.front());
    }
    case GW_OWNER: {
        WndPeer* peer = PeerOf(m_hWnd);
        return peer && peer->Owner() ? WndOrTemporary(peer->Owner()) : nullptr;
    }
    case GW_HWNDFIRST:
    case GW_HWNDLAST:
    case GW_HWNDNEXT:
    case GW_HWNDPREV: {
        // Siblings are the children of the same parent. A window that isn't in that list gets null
        // for all four commands.
        const std::vector<HWND> siblings = ChildrenOf(GetParentHwnd());
        auto self = std::find(siblings.begin(), siblings.end(), m_hWnd);
        if (self == siblings.end())
            return nullptr;
        if (nCmd == GW_HWNDFIRST)
            return WndOrTemporary(siblings.front());
        if (nCmd == GW_HWNDLAST)
            return WndOrTemporary(siblings.back());
        // Next and previous stop at the ends with null and don't wrap, unlike GetNextDlgTabItem.
        if (nCmd == GW_HWNDNEXT)
            return self + 1 == siblings.end() ? nullptr : WndOrTemporary(*(self + 1));
        return self == siblings.begin() ? nullptr : WndOrTemporary(*(self - 1));
    }
    default: return nullptr;
    }
}

CWnd* CWnd::GetDlgItem(int nID) const { return WndOrTemporary(::GetDlgItem(m_hWnd, nID)); }

// Collects the children that can take the Tab key, then steps forwards or backwards with
// wrap-around. With the stops A, B and C, the one after C is A and the one before A is C. The
// tests use the children's own style bits, so groups nested in a child aren't entered.
CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const {
    std::vector<HWND> stops;
    for (HWND child : ChildrenOf(m_hWnd)) {
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            stops.push_back(child);
    }
    if (stops.empty())
        return nullptr;
    // A null pWndCtl, or a control that is no stop itself, isn't found. The search then starts at
    // the end that fits the direction.
    auto at = std::find(stops.begin(), stops.end(), pWndCtl ? pWndCtl->m_hWnd : nullptr);
    if (at == stops.end())
        return WndOrTemporary(bPrevious ? stops.back() : stops.front());
    if (bPrevious)
        return WndOrTemporary(at == stops.begin() ? stops.back() : *(at - 1));
    return WndOrTemporary(at + 1 == stops.end() ? stops.front() : *(at + 1));
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(::GetDlgItem(m_hWnd, nID), message, wParam, lParam);
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetWindowTextW(::GetDlgItem(m_hWnd, nID), lpszString); }

int CWnd::GetDlgItemText(int nID, LPTSTR lpStr, int nMaxCount) const {
    return ::GetWindowTextW(::GetDlgItem(m_hWnd, nID), lpStr, nMaxCount);
}

// The string is emptied first, so a missing control gives an empty text and 0, the same as a
// control without text.
int CWnd::GetDlgItemText(int nID, CString& rString) const {
    rString.Empty();
    CWnd* item = GetDlgItem(nID);
    if (!item)
        return 0;
    item->GetWindowText(rString);
    return rString.GetLength();
}

// The same 32 bits are written either way: 0xFFFFFFFF becomes -1 when signed and 4294967295 when
// not.
void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned) {
    CString text;
    if (bSigned)
        text.Format(L"%d", static_cast<int>(nValue));
    else
        text.Format(L"%u", nValue);
    SetDlgItemText(nID, text);
}

// Reads the whole text as one decimal number, with blanks or tabs allowed around it. Since 0 is
// returned for both failure and a real zero, lpTrans is the way to tell them apart. It is set to
// FALSE first, so each early return already reports failure.
UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const {
    if (lpTrans)
        *lpTrans = FALSE;
    CString text;
    if (!GetDlgItem(nID))
        return 0;
    GetDlgItemText(nID, text);
    const wchar_t* p = text.GetString();
    while (*p == L' ' || *p == L'\t')
        ++p;
    bool negative = false;
    // Without bSigned the minus stays unread, and the digit test below then refuses the text.
    if (bSigned && *p == L'-') {
        negative = true;
        ++p;
    }
    // Catches an empty text, a lone minus and text that starts with a letter.
    if (!std::iswdigit(static_cast<wint_t>(*p)))
        return 0;
    unsigned long long value = 0;
    for (; std::iswdigit(static_cast<wint_t>(*p)); ++p) {
        value = value * 10 + static_cast<unsigned>(*p - L'0');
        // Tested after each digit, so value can't grow far enough to overflow its 64 bits. The
        // limits are 2147483647, or 2147483648 after a minus, and 4294967295 when unsigned.
        if (value > (bSigned ? static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0) : UINT_MAX))
            return 0;
    }
    while (*p == L' ' || *p == L'\t')
        ++p;
    // Anything left after the number makes the whole text invalid: "12a" fails and doesn't give
    // 12.
    if (*p != L'\0')
        return 0;
    if (lpTrans)
        *lpTrans = TRUE;
    // Negated as a 64-bit number because 2147483648 has no positive int. For " -12 " the value is
    // 12 and the result 0xFFFFFFF4, which the caller casts back to -12.
    return negative ? static_cast<UINT>(-static_cast<long long>(value)) : static_cast<UINT>(value);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck) {
    SendDlgItemMessage(nIDButton, 0x00F1 /*BM_SETCHECK*/, nCheck, 0);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const {
    return static_cast<UINT>(::SendMessageW(::GetDlgItem(m_hWnd, nIDButton), 0x00F0 /*BM_GETCHECK*/, 0, 0));
}

// Both ends of the range belong to it. IDs without a control are skipped, so the range may have
// gaps, and an nIDCheckButton outside the range clears the whole group.
void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::GetDlgItem(m_hWnd, id))
            CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}

// If more than one is checked, the lowest ID wins. 0 means that none is.
int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (::GetDlgItem(m_hWnd, id) && IsDlgButtonChecked(id))
            return id;
    return 0;
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    HFONT font = pFont ? platform::ui::FontHandle(pFont) : nullptr;
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), bRedraw);
}

CFont* CWnd::GetFont() const {
    HFONT font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    return font ? platform::ui::FontObject(font) : nullptr;
}

HICON__* CWnd::SetIcon(HICON__* hIcon, BOOL bBigIcon) {
    return reinterpret_cast<HICON>(
        SendMessage(WM_SETICON, bBigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(hIcon)));
}

HICON__* CWnd::GetIcon(BOOL bBigIcon) const {
    return reinterpret_cast<HICON>(::SendMessageW(m_hWnd, WM_GETICON, bBigIcon ? ICON_BIG : ICON_SMALL, 0));
}

namespace {

// With SB_CTL the window itself is the scroll bar, and the cast gives null if it is some other
// widget. Otherwise the bar belongs to the window's peer.
QScrollBar* BarOf(HWND hwnd, int nBar) {
    WndPeer* peer = PeerOf(hwnd);
    if (!peer)
        return nullptr;
    if (nBar == SB_CTL)
        return qobject_cast<QScrollBar*>(peer->Widget());
    return peer->ScrollBar(nBar);
}

}  // namespace

// Fields that fMask doesn't name keep their present value, which is read back from the bar first.
// The range and page as the caller gave them are stored in two properties, because Qt's own
// maximum has to be smaller.
BOOL CWnd::SetScrollInfo(int nBar, tagSCROLLINFO* info, BOOL) {
    if (!info || !BarOf(m_hWnd, nBar))
        return FALSE;
    bool changedVisibility = false;
    RunOnGuiThread([&] {
        QScrollBar* bar = BarOf(m_hWnd, nBar);
        // Keeps the bar from emitting its signals, so a position set by the program isn't reported
        // back as if the user had scrolled.
        QSignalBlocker block(bar);
        int minimum = bar->minimum();
        // The property is missing until the first call; until then Qt's maximum is the real one.
        // The page has no such fallback and starts at 0.
        int maximum = bar->property("sonvaraMax").isValid() ? bar->property("sonvaraMax").toInt() : bar->maximum();
        int page = bar->property("sonvaraPage").toInt();
        if (info->fMask & SIF_RANGE) {
            minimum = info->nMin;
            maximum = info->nMax;
        }
        if (info->fMask & SIF_PAGE)
            page = static_cast<int>(info->nPage);
        bar->setProperty("sonvaraMax", maximum);
        bar->setProperty("sonvaraPage", page);
        // Windows counts the range inclusively and lets the page reach its end.
        const int top = std::max(minimum, maximum - std::max(page - 1, 0));
        // With a range of 0 to 99 and a page of 10, top is 99 - 9 = 90, so the last page shows 90
        // to 99. A page of 0 or 1 leaves top at 99, and a page larger than the range makes it
        // equal to minimum.
        bar->setRange(minimum, top);
        bar->setPageStep(std::max(page, 1));
        // Comes after setRange because Qt limits setValue() to the range in force.
        if (info->fMask & SIF_POS)
            bar->setValue(std::clamp(info->nPos, minimum, top));
        if (nBar != SB_CTL && !(info->fMask & SIF_DISABLENOSCROLL)) {
            // A bar is needed when the range holds more than one page. For 0 to 99, a page of 99
            // needs it and a page of 100 doesn't.
            const bool needed = maximum - minimum + 1 > page && maximum > minimum;
            // Equal values mean the bar is in the wrong state: hidden but needed, or shown but not
            // needed. isHidden() reads the bar's own setting, while isVisible() would also be
            // false when the window isn't shown yet.
            if (bar->isHidden() == needed) {
                bar->setVisible(needed);
                changedVisibility = true;
            }
        }
    });
    // Brings WS_HSCROLL or WS_VSCROLL in line with the bar, once the work on the GUI thread is
    // done.
    if (changedVisibility) {
        const DWORD flag = nBar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
        const bool shown = OnPeer(m_hWnd, [&](WndPeer& peer) { return !peer.ScrollBar(nBar)->isHidden(); });
        ModifyStyle(shown ? 0 : flag, shown ? flag : 0);
    }
    return TRUE;
}

// The mask in info comes first and nMask stands in when it is 0. Fields outside the mask aren't
// written.
BOOL CWnd::GetScrollInfo(int nBar, tagSCROLLINFO* info, UINT nMask) {
    if (!info || !BarOf(m_hWnd, nBar))
        return FALSE;
    const UINT mask = info->fMask ? info->fMask : nMask;
    RunOnGuiThread([&] {
        QScrollBar* bar = BarOf(m_hWnd, nBar);
        if (mask & SIF_RANGE) {
            info->nMin = bar->minimum();
            // Gives back the maximum as it was set, 99 in the example of SetScrollInfo and not
            // Qt's 90.
            info->nMax = bar->property("sonvaraMax").isValid() ? bar->property("sonvaraMax").toInt() : bar->maximum();
        }
        if (mask & SIF_PAGE)
            info->nPage = static_cast<UINT>(bar->property("sonvaraPage").toInt());
        if (mask & SIF_POS)
            info->nPos = bar->value();
        // While the user drags, this can run ahead of value(), if the bar doesn't track the
        // slider.
        if (mask & SIF_TRACKPOS)
            info->nTrackPos = bar->sliderPosition();
    });
    return TRUE;
}

// Returns the old position, so it is read first. Range and page stay, and a position outside the
// range is limited by SetScrollInfo.
int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw) {
    const int previous = GetScrollPos(nBar);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, nPos, 0};
    SetScrollInfo(nBar, &info, bRedraw);
    return previous;
}

// The position starts at 0, which is the answer when the window has no such bar. The const_cast is
// needed because GetScrollInfo isn't const.
int CWnd::GetScrollPos(int nBar) const {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, 0, 0};
    const_cast<CWnd*>(this)->GetScrollInfo(nBar, &info, SIF_POS);
    return info.nPos;
}

// The page size stays as it was, so the reachable end is worked out again from the new maximum and
// the old page.
void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
    SetScrollInfo(nBar, &info, bRedraw);
}

void CWnd::GetScrollRange(int nBar, int* lpMinPos, int* lpMaxPos) const {
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
    const_cast<CWnd*>(this)->GetScrollInfo(nBar, &info, SIF_RANGE);
    if (lpMinPos)
        *lpMinPos = info.nMin;
    if (lpMaxPos)
        *lpMaxPos = info.nMax;
}

// Works through the style bits. A value other than the three bar constants leaves flags at 0 and
// so changes no bit.
void CWnd::ShowScrollBar(UINT nBar, BOOL bShow) {
    DWORD flags = 0;
    if (nBar == static_cast<UINT>(SB_HORZ) || nBar == static_cast<UINT>(SB_BOTH))
        flags |= WS_HSCROLL;
    if (nBar == static_cast<UINT>(SB_VERT) || nBar == static_cast<UINT>(SB_BOTH))
        flags |= WS_VSCROLL;
    ModifyStyle(bShow ? 0 : flags, bShow ? flags : 0);
}

// Changes the style bit together with the actual acceptance of drops, so that the two agree.
void CWnd::DragAcceptFiles(BOOL bAccept) {
    ModifyStyleEx(bAccept ? 0 : WS_EX_ACCEPTFILES, bAccept ? WS_EX_ACCEPTFILES : 0);
    platform::ui::AcceptFileDrops(m_hWnd, bAccept != FALSE);
}

// Ties this object to an existing window. It must not have a window yet, and the window must be
// free or held by a replaceable object. On success that object is deleted, so pointers to it from
// an earlier GetDlgItem or GetFocus are no longer valid.
BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (m_hWnd || !::IsWindow(hWnd))
        return FALSE;
    if (CWnd* current = CWnd::FromHandlePermanent(hWnd)) {
        {
            // The lock covers the test and the erase together, so two threads can't both claim the
            // same object. Its block ends before Detach and delete, which may come back to the set
            // and lock it again.
            std::lock_guard guard(g_tempLock);
            // Only the stand-in objects of this layer give way; a real object keeps its window.
            if (!Temporaries().count(current))
                return FALSE;
            Temporaries().erase(current);
        }
        // The stand-in is this layer's: it goes with the window it gave away.
        current->Detach();
        delete current;
    }
    if (!Attach(hWnd))
        return FALSE;
    // Called after Attach, so an override already finds m_hWnd set.
    PreSubclassWindow();
    return TRUE;
}

// If there is no control with this ID, GetDlgItem gives null and SubclassWindow refuses it.
BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    if (!pParent)
        return FALSE;
    return SubclassWindow(::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)));
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::ExecuteDlgInit(LPCTSTR) { return TRUE; }

int CWnd::MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) {
    return ::MessageBoxW(m_hWnd, lpszText, lpszCaption, nType);
}

// Needs WS_EX_LAYERED to be set beforehand. Alpha is scaled from bytes to Qt's range of 0 to 1:
// 255 is opaque and 51 gives 0.2.
BOOL CWnd::SetLayeredWindowAttributes(COLORREF, BYTE bAlpha, DWORD dwFlags) {
    if (!(GetExStyle() & WS_EX_LAYERED))
        return FALSE;
    OnPeer(m_hWnd, [&](WndPeer& peer) {
        if (peer.Widget() && (dwFlags & LWA_ALPHA))
            peer.Widget()->setWindowOpacity(bAlpha / 255.0);
    });
    return TRUE;
}

// Each child gets the message before its own children do. With bOnlyPerm, children without an
// attached object are passed over, though with bDeep the walk still goes through them to their
// children.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    for (HWND child : ChildrenOf(m_hWnd)) {
        CWnd* wnd = CWnd::FromHandlePermanent(child);
        if (!bOnlyPerm || wnd)
            ::SendMessageW(child, message, wParam, lParam);
        if (bDeep)
            if (CWnd* deeper = wnd ? wnd : WndOrTemporary(child))
                deeper->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

// Offers a child's notification to the child itself, through its own command handling with ID 0.
// The result says whether a handler took it, so the caller can go on to the parent when it is
// FALSE.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (message == WM_COMMAND) {
        // The low word holds the notification code and the high word WM_REFLECT_BASE plus the
        // message. That sum keeps reflected codes apart from ordinary ones.
        const int code = static_cast<int>(MAKELONG(HIWORD(wParam), WM_REFLECT_BASE + WM_COMMAND));
        return OnCmdMsg(0, code, nullptr, nullptr);
    }
    if (message == WM_NOTIFY && lParam) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        // Gives the handler somewhere to write its result when the caller passes no pResult.
        LRESULT ignored = 0;
        AFX_NOTIFY notify{pResult ? pResult : &ignored, header};
        // MAKELONG keeps the lower 16 bits of the code: a code of -2 becomes 0xFFFE in the low
        // word.
        const int code = static_cast<int>(MAKELONG(header->code, WM_REFLECT_BASE + WM_NOTIFY));
        return OnCmdMsg(0, code, &notify, nullptr);
    }
    return FALSE;
}

// ---- Default handlers ----

void CWnd::OnPaint() { Default(); }
// Default() takes no arguments in these handlers, so changing a parameter in an override and
// calling the base doesn't pass the new value on. An override that doesn't call the base leaves
// out the default processing.
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
// The brush travels as the message's LRESULT, so it is cast back to a handle here. The other
// handlers with a result convert it in the same way.
HBRUSH__* CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH__*>(Default()); }
void CWnd::OnGetMinMaxInfo(tagMINMAXINFO*) { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
BOOL CWnd::OnHelpInfo(tagHELPINFO*) { return static_cast<BOOL>(Default()); }
void CWnd::OnChildActivate() { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnWindowPosChanging(tagWINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanged(tagWINDOWPOS*) { Default(); }
void CWnd::OnDrawItem(int, tagDRAWITEMSTRUCT*) { Default(); }
void CWnd::OnMeasureItem(int, tagMEASUREITEMSTRUCT*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSettingChange(UINT, LPCTSTR) { Default(); }
