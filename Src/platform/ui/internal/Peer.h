#pragma once
// The window side's own machinery behind the visible windows: the peer of a window (which owns
// its QWidget and turns Qt's events into window messages), the Qt application and its thread.
// Internal to platform/ui.

#include "platform/core/Resources.h"
#include "platform/ui/internal/QtPeer.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/Window.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QEvent;
class QScrollBar;
class QKeyEvent;
class QMouseEvent;

namespace platform::ui {

// ---- The Qt application and its thread ----

// Creates the Qt application on the calling thread when none exists (the offscreen platform
// when no display is named). False when it cannot exist (called off the main thread first).
bool EnsureApplication();
// Whether the program runs without a display (offscreen or minimal platform).
bool IsHeadless();
bool OnGuiThread();

// Sends a message to a window from an event of the Qt thread: directly when the window belongs
// to this thread, posted otherwise (a window of another thread must not block Qt).
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A control's notification to its parent: WM_COMMAND (code, id, control) or WM_NOTIFY; the
// control's own reflection entries are tried first.
LRESULT NotifyParentCommand(HWND control, UINT code);
LRESULT NotifyParent(HWND control, NMHDR& header);

// Windows key codes of Qt keys, and the modifier state of the MK_ flags.
UINT VirtualKeyOf(const QKeyEvent& event);
// The modifier keys as the latest key event reported them. Without a display GetKeyState
// reports these (the platform knows no keyboard there).
Qt::KeyboardModifiers KeyEventModifiers();
WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
QString ToQString(LPCWSTR text);
QString ToQString(const CString& text);
CString FromQString(const QString& text);
// Mnemonic markers: "&&" -> "&", single '&' dropped (for widgets that show the text as is).
QString WithoutMnemonics(const QString& text);
QRect ToQRect(const RECT& rect);
RECT FromQRect(const QRect& rect);
QColor ToQColor(COLORREF color);

// A scroll bar's action (QAbstractSlider::SliderAction, or kThumbReleased) reported as
// WM_HSCROLL/WM_VSCROLL to the target window, lParam the scroll-bar control (null for a
// window's own bar). The bar keeps its position: the window sets it, as on Windows.
constexpr int kThumbReleased = -1;
void ReportScroll(QScrollBar& scroll, int action, HWND target, HWND control);

// ---- Peers ----

// Where a window created at CW_USEDEFAULT goes, by its window style.
QRect DefaultWindowRect(DWORD style);

class WndPeer;

// Relays the widget's events to its peer; destroyed with the peer, which cuts all connections.
class EventRelay : public QObject {
public:
    explicit EventRelay(WndPeer& peer) : m_peer(peer) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WndPeer& m_peer;
};

class WndPeer : public platform::WindowPeer {
public:
    WndPeer(CWnd& wnd, const CREATESTRUCTW& cs);
    ~WndPeer() override;

    // Makes the widget (main thread); called once right after construction.
    void Build(const CREATESTRUCTW& cs);
    bool DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

    HWND Handle() const { return m_hwnd; }
    QWidget* Widget() const { return m_widget; }
    // The widget that receives input and paints the client area (a scroll area's viewport).
    virtual QWidget* ClientWidget() const { return m_client ? m_client.data() : m_widget.data(); }
    // The window's own scroll bars (SB_HORZ, SB_VERT); null when it has none.
    QScrollBar* ScrollBar(int bar) const;
    HWND Owner() const { return m_owner; }
    void SetOwner(HWND owner) { m_owner = owner; }
    // Client-area size in pixels (the window less its own scroll bars). Peers with chrome
    // around the client area (menu bar, pane caption) override both.
    virtual QSize ClientSize() const;
    virtual void LayoutFrame();
    QImage* Backing();
    void Invalidate(const QRect& rect, bool erase);
    void Validate(const QRect& rect);
    bool TakeUpdate(RECT* area, bool* erase);
    void Show(const QRect& changed);
    virtual COLORREF Background() const;
    HFONT Font() const { return m_font; }
    void SetFont(HFONT font, bool redraw);
    // WM_SETREDRAW: while off the widget does not paint; controls may also hold back changes.
    virtual void SetRedraw(bool on);
    DWORD Style() const;
    int ControlId() const;
    bool IsDialog() const { return m_dialog; }
    // Sets the window's position from parent-client (child) or screen (top-level) pixels.
    virtual void Place(int x, int y, int cx, int cy, bool move, bool size);
    // While WM_MOVING or WM_SIZING is being handled: the outer rectangle before the user's
    // move or resize, which GetWindowRect answers; null otherwise.
    const RECT* TrackingFrom() const { return m_tracking ? &m_trackingFrom : nullptr; }
    // The outer rectangle last placed while the system's frame was not known yet, which the
    // window gets once it is; null otherwise.
    const QRect* PlacedBeforeFramed() const { return m_frameUnknown ? &m_knownFrame : nullptr; }
    // The outer rectangle of a top-level window in its normal state, as last placed or moved
    // there; invalid when unknown.
    QRect NormalFrame() const { return m_knownFrame; }
    HWND m_hwnd;

protected:
    // Control classes make their own widget; the base makes a plain window.
    virtual QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs);
    // Style change (WM_STYLECHANGED) and text change of the control behind the widget.
    virtual void ApplyStyle(DWORD style);
    virtual void ApplyText(const QString& text);
    // Controls whose text lives in the widget answer WM_GETTEXT from it.
    virtual bool TextFromWidget(QString* text) const;
    // Whether Qt paints this widget itself when no WM_PAINT handler took over.
    virtual bool NativePaint() const { return false; }
    virtual bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // The control's own notifications when it gains or loses the focus.
    virtual void FocusChanged(bool) {}
    // Before Qt paints a natively painted control: controls that ask their parent for colours
    // (WM_CTLCOLOR...) do it here.
    virtual void BeforeNativePaint() {}

    friend class EventRelay;
    bool HandleEvent(QObject* watched, QEvent* event);
    bool HandlePaint(QWidget* target, QEvent* event);
    bool HandleMouse(QWidget* target, QMouseEvent* event);
    bool HandleKey(QKeyEvent* event, bool down);
    bool PreTranslate(UINT message, WPARAM wParam, LPARAM lParam);
    // Sends an input message; true when the window's default handling was reached (the
    // control's own behaviour may then go on).
    bool SendInput(UINT message, WPARAM wParam, LPARAM lParam);

    void ScrollAction(int bar, int action);
    // A top-level window moved or resized by the user (not by Place): WM_MOVING or WM_SIZING
    // with the new outer rectangle; a rectangle changed by the handler is applied instead.
    void TrackUserPlacement();
    // Gives the window the place m_knownFrame once the window manager has framed it; restored
    // from maximised, again for a while.
    void AwaitSystemFrame(bool restored);

    // The object that created the window; it may have given way to a subclassing object since
    // (CWnd::FromHandlePermanent gives the current one).
    CWnd* m_wnd;
    QPointer<QWidget> m_widget;
    QPointer<QWidget> m_client;
    QPointer<QScrollBar> m_bars[2];
    HWND m_owner = nullptr;
    EventRelay* m_relay = nullptr;
    QImage m_backing;
    QRect m_update;
    bool m_erase = false;
    bool m_paintedByHandler = false;
    bool m_defaultReached = false;
    bool m_dialog = false;
    // A child made with WS_EX_TRANSPARENT: no background, its backing starts clear and the
    // parent shows through wherever it does not draw.
    bool m_clear = false;
    bool m_topLevel = false;
    HFONT m_font = nullptr;
    QRect m_paintArea;
    bool m_inPaint = false;
    // The outer rectangle of a top-level window as the program last placed or accepted it.
    QRect m_knownFrame;
    // m_knownFrame was placed while the system's frame around the window was not known yet.
    bool m_frameUnknown = false;
    bool m_awaitingFrame = false;
    RECT m_trackingFrom{};
    bool m_tracking = false;
    bool m_placing = false;
};

// Makes the peer of a window being created (a control's peer by its class name).
WndPeer* CreatePeerFor(CWnd& wnd, const CREATESTRUCTW& cs);
// The peer of a window; null for invalid or message-only windows.
WndPeer* PeerOf(HWND hwnd);
// Copies what fits of text into a buffer of `capacity` characters (capacity > 0) and ends it
// with a terminator; the number of characters copied.
inline size_t CopyTruncated(const std::wstring& text, wchar_t* buffer, size_t capacity) {
    const size_t copied = std::min(text.size(), capacity - 1);
    std::copy_n(text.data(), copied, buffer);
    buffer[copied] = L'\0';
    return copied;
}

// Counts the changes of the table of peers (a peer made or gone).
uint64_t PeerTableChanges();

// The peer of a window as a P; null when it has none or another. A thread keeps its last answer
// while the table of peers is unchanged (a control asked many times in a row).
template <class P>
P* PeerAs(HWND hwnd) {
    struct Last {
        HWND hwnd = nullptr;
        uint64_t changes = ~uint64_t{0};
        P* peer = nullptr;
    };
    thread_local Last last;
    const uint64_t changes = PeerTableChanges();
    if (hwnd && hwnd == last.hwnd && changes == last.changes)
        return last.peer;
    P* peer = dynamic_cast<P*>(PeerOf(hwnd));
    last = Last{hwnd, changes, peer};
    return peer;
}
// Runs fn on the window's peer of type P on the Qt thread; `fallback` when it has no such peer.
template <class P, class R, class Fn>
R OnPeerAs(HWND hwnd, R fallback, Fn&& fn) {
    P* peer = PeerAs<P>(hwnd);
    if (!peer)
        return fallback;
    // On the Qt thread at once, without the call object a hand-over needs (a list's cells are
    // set thousands of times in a row).
    if (OnGuiThread())
        return fn(*peer);
    R result = fallback;
    RunOnGuiThread([&] { result = fn(*peer); });
    return result;
}

// Control classes by window class name (case-insensitive): how their peer is made, and the
// C++ object a dialog template gives them.
using PeerFactory = WndPeer* (*)(CWnd& wnd, const CREATESTRUCTW& cs);
using ObjectFactory = CWnd* (*)();
void RegisterControlClass(const wchar_t* className, PeerFactory peerFactory, ObjectFactory objectFactory);

// Forgets an object marked replaceable (below): it is going, and a later object at its address
// is no stand-in.
void ForgetReplaceable(CWnd* wnd);
// An object of a control class that deletes itself when its window goes.
template <class T>
class AutoDeleteWnd : public T {
public:
    void PostNcDestroy() override {
        ForgetReplaceable(this);
        delete this;
    }
};
template <class T>
CWnd* MakeAutoDelete() {
    return new AutoDeleteWnd<T>;
}
template <class P>
WndPeer* MakePeer(CWnd& wnd, const CREATESTRUCTW& cs) {
    return new P(wnd, cs);
}

// The CWnd of a window, or a stand-in object for a window without one (replaced when a real
// object subclasses the window).
CWnd* TemporaryWindow(HWND hwnd);
// Marks an object this layer made for a window (dialog items) as one that gives way to a
// subclassing object.
void MarkReplaceable(CWnd* wnd);
// The child windows of a window in creation order.
std::vector<HWND> ChildWindows(HWND hwnd);

// A new object of the control class behind a window class name ("Button" -> CButton ...),
// deleting itself when its window goes; a plain window object for other classes.
CWnd* NewControlObject(const wchar_t* className);

// The font of a window's widget (its WM_SETFONT font, else the default GUI font).
QFont WidgetFont(HWND hwnd);

}  // namespace platform::ui
