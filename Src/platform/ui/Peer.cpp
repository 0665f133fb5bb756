// The peer of a visible window: its QWidget, its backing image, and the translation of Qt's
// events into window messages.

#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/Activation.h"
#include "platform/ui/PlatformUiExport.h"

#include "platform/core/Thread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QScrollBar>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QRegion>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QWheelEvent>

#include <atomic>
#include <cwctype>
#include <map>
#include <mutex>
#include <unordered_map>

namespace platform::ui {
namespace {

// How often and for how long a window just shown waits for the window manager's frame.
constexpr int kFrameWaitStep = 20;
// Counted in steps of 20 ms: the wait for a frame gives up after about 2 seconds, and a restored
// window's place is held for about 3.
constexpr int kFrameWaitTicks = 100;
constexpr int kFrameSettleTicks = 150;

// The frame the window manager puts around a top-level window: as the widget knows it, or,
// before the widget has heard of it, as the platform knows it now.
QMargins SystemFrame(const QWidget* widget) {
    const QRect outer = widget->frameGeometry();
    const QRect inner = widget->geometry();
    // QRect's right and bottom are one less than left plus width and top plus height, but on both
    // rectangles, so the difference is exact: an outer width of 210 at 100 and an inner one of 200
    // at 105 give 5 on each side.
    const QMargins known(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    if (!known.isNull())
        return known;
    const QWindow* handle = widget->windowHandle();
    // Null margins can mean that there is no frame or that it is not known yet; Place tells the
    // two apart with IsFramedBySystem.
    return handle && handle->handle() ? handle->frameMargins() : known;
}

// Whether the window manager puts a frame of its own around the top-level window.
bool IsFramedBySystem(const QWidget* widget) {
    const Qt::WindowType type = widget->windowType();
    return !IsHeadless() && !(widget->windowFlags() & Qt::FramelessWindowHint) && type != Qt::Popup &&
           type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The icons of WM_SETICON stay as properties of the window's widget (a pane's caption shows the
// small one); the window shows both, so the window manager has each size it asks for.
LRESULT IconMessage(QWidget* widget, UINT message, WPARAM which, LPARAM icon) {
    if (widget == nullptr)
        return 0;
    const auto stored = [widget](bool big) {
        // An icon not set before reads as 0, which is also what WM_GETICON answers then.
        const QVariant value = widget->property(big ? "sonvaraBigIcon" : "sonvaraSmallIcon");
        return value.isValid() ? value.value<quintptr>() : quintptr(0);
    };
    if (message == WM_GETICON) {
        const quintptr small = stored(false);
        // ICON_SMALL2 falls back to the big icon when there is no small one; ICON_SMALL does not.
        if (which == ICON_BIG || (which == ICON_SMALL2 && small == 0))
            return static_cast<LRESULT>(stored(true));
        return which == ICON_SMALL || which == ICON_SMALL2 ? static_cast<LRESULT>(small) : 0;
    }
    if (which != ICON_BIG && which != ICON_SMALL)
        return 0;
    const bool big = which == ICON_BIG;
    // Read before the property is overwritten, because WM_SETICON answers with the icon it
    // replaces.
    const quintptr previous = stored(big);
    widget->setProperty(big ? "sonvaraBigIcon" : "sonvaraSmallIcon", QVariant::fromValue(static_cast<quintptr>(icon)));
    // At a size both have, the big icon's picture.
    QIcon shown;
    // The big icon goes first and sizes already present are skipped: a big icon with 16 and 32 and
    // a small one with 16 and 24 give 16 and 32 from the big one and 24 from the small.
    for (const bool kind : {true, false}) {
        const QIcon part = IconOfHandle(reinterpret_cast<HICON>(stored(kind)));
        for (const QSize& size : part.availableSizes())
            if (!shown.availableSizes().contains(size))
                shown.addPixmap(part.pixmap(size));
    }
    widget->setWindowIcon(shown);
    return static_cast<LRESULT>(previous);
}

// Guards the peer table. The change counter is raised under this lock too, after each entry or
// removal.
std::mutex g_peersLock;
// Counts the changes of the peer table: a thread's last answer of PeerOf holds while it stands.
std::atomic<uint64_t> g_peersChanges{0};
// The table is never deleted, so a peer destroyed while the program's static objects go can still
// take itself out of it.
std::unordered_map<HWND, WndPeer*>& Peers() {
    static auto* peers = new std::unordered_map<HWND, WndPeer*>;
    return *peers;
}

// Orders class names without regard to case, so "Button" and "BUTTON" are one key of the factory
// table.
struct NoCaseLess {
    bool operator()(const std::wstring& a, const std::wstring& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](wchar_t x, wchar_t y) {
            return std::towlower(static_cast<wint_t>(x)) < std::towlower(static_cast<wint_t>(y));
        });
    }
};
struct ControlClass {
    PeerFactory peer;
    ObjectFactory object;
};
// Not covered by the peer lock: registering a class must not overlap with creating windows on
// another thread.
std::map<std::wstring, ControlClass, NoCaseLess>& Factories() {
    static auto* factories = new std::map<std::wstring, ControlClass, NoCaseLess>;
    return *factories;
}

constexpr const wchar_t* kDialogClass = L"#32770";
const char* const kHandleProperty = "sonvaraHwnd";

// The ranges include the wheel and the character messages, so DefWindowProc treats those as input
// as well.
bool IsInputMessage(UINT message) {
    return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) || (message >= WM_KEYFIRST && message <= WM_KEYLAST);
}

}  // namespace

// ---- Conversions ----

QString ToQString(LPCWSTR text) { return text ? QString::fromWCharArray(text) : QString(); }
// Passes the length on, so characters after an embedded null are kept; the overload for a plain
// pointer stops at the first null.
QString ToQString(const CString& text) { return QString::fromWCharArray(text.GetString(), text.GetLength()); }
CString FromQString(const QString& text) { return CString(text.toStdWString().c_str()); }

// Drops the single ampersands that mark an access key and turns a doubled one into a literal
// ampersand: "Save && &Exit" becomes "Save & Exit". A lone ampersand at the end is dropped as
// well.
QString WithoutMnemonics(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                plain += QLatin1Char('&'), ++i;
            continue;
        }
        plain += text[i];
    }
    return plain;
}

// A RECT's right and bottom lie just outside it, a QRect's are its last column and row: RECT 0, 0,
// 10, 5 becomes a QRect of 10 x 5 whose bottom right is 9, 4. FromQRect goes through width and
// height to undo this.
QRect ToQRect(const RECT& rect) { return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1)); }
RECT FromQRect(const QRect& rect) {
    return RECT{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}
QColor ToQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

WPARAM MouseKeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

UINT VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    // The keypad modifier alone tells the two sets of digits apart: 5 on the keypad gives
    // VK_NUMPAD0 + 5, in the upper row the character code of '5'.
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>(((event.modifiers() & Qt::KeypadModifier) ? VK_NUMPAD0 : '0') + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; Windows has one Tab key and tells the direction by
    // the state of Shift.
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Asterisk: return VK_MULTIPLY;
    case Qt::Key_Plus: return VK_ADD;
    case Qt::Key_Minus: return VK_SUBTRACT;
    case Qt::Key_Period: return VK_DECIMAL;
    case Qt::Key_Slash: return VK_DIVIDE;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    default: return static_cast<UINT>(key & 0xFF);
    }
}

// ---- Registry ----

void RegisterControlClass(const wchar_t* className, PeerFactory peerFactory, ObjectFactory objectFactory) {
    // Registering a name again, in whatever case, replaces the factories stored for it.
    Factories()[className] = ControlClass{peerFactory, objectFactory};
}

CWnd* NewControlObject(const wchar_t* className) {
    // A class may be given as an atom, a small number in place of the pointer, which must not be
    // read as text.
    if (className && !IS_INTRESOURCE(className)) {
        auto found = Factories().find(className);
        if (found != Factories().end() && found->second.object)
            return found->second.object();
    }
    // Classes without an object factory, and those given by atom, get a plain CWnd.
    return MakeAutoDelete<CWnd>();
}

// A peer looked up earlier may be used again as long as this number has not changed.
uint64_t PeerTableChanges() { return g_peersChanges.load(std::memory_order_acquire); }

// Controls are asked many times in a row (a list filled cell by cell): the thread keeps its last
// answer while the table is unchanged.
WndPeer* PeerOf(HWND hwnd) {
    struct Last {
        HWND hwnd = nullptr;
        WndPeer* peer = nullptr;
        // A count the table does not reach, so the empty cache matches no window.
        uint64_t changes = ~uint64_t{0};
    };
    thread_local Last last;
    // A null answer is cached too. That holds because Build raises the counter when it enters a
    // peer, which makes the next call look again.
    if (hwnd && hwnd == last.hwnd && last.changes == g_peersChanges.load(std::memory_order_acquire))
        return last.peer;
    std::lock_guard guard(g_peersLock);
    auto found = Peers().find(hwnd);
    WndPeer* peer = found == Peers().end() ? nullptr : found->second;
    // The counter changes only under the lock held here, so a relaxed read gives the number that
    // belongs to the answer just found.
    last = Last{hwnd, peer, g_peersChanges.load(std::memory_order_relaxed)};
    return peer;
}

WndPeer* CreatePeerFor(CWnd& wnd, const CREATESTRUCTW& cs) {
    WndPeer* peer = nullptr;
    if (cs.lpszClass && !IS_INTRESOURCE(cs.lpszClass)) {
        auto found = Factories().find(cs.lpszClass);
        if (found != Factories().end())
            peer = found->second.peer(wnd, cs);
    }
    if (!peer)
        peer = new WndPeer(wnd, cs);
    // A step apart from construction, because virtual calls in the base constructor would not
    // reach a derived peer. It also enters the peer in the table: until then PeerOf does not find
    // it.
    peer->Build(cs);
    return peer;
}

// The tests of the windowed layer look at windows' widgets and backing images.
PLATFORMUI_EXPORT QImage* BackingImage(HWND hwnd);
PLATFORMUI_EXPORT QWidget* WidgetOf(HWND hwnd);

QImage* BackingImage(HWND hwnd) {
    WndPeer* peer = PeerOf(hwnd);
    return peer ? peer->Backing() : nullptr;
}

QWidget* WidgetOf(HWND hwnd) {
    WndPeer* peer = PeerOf(hwnd);
    return peer ? peer->Widget() : nullptr;
}

// Walks up from the widget to the nearest one that stands for a window. The inner client area and
// the scroll bars carry no handle of their own and so lead to the frame around them.
HWND HandleOf(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant handle = w->property(kHandleProperty);
        if (handle.isValid())
            return reinterpret_cast<HWND>(handle.value<quintptr>());
    }
    return nullptr;
}

QFont WidgetFont(HWND hwnd) {
    WndPeer* peer = PeerOf(hwnd);
    if (peer && peer->Widget())
        return peer->Widget()->font();
    return QApplication::font();
}

// Fills both outputs even without a peer, so the caller gets an empty area rather than leftover
// values.
bool TakeUpdateArea(HWND hwnd, RECT* area, bool* erase) {
    WndPeer* peer = PeerOf(hwnd);
    if (!peer) {
        *area = RECT{0, 0, 0, 0};
        *erase = false;
        return false;
    }
    return peer->TakeUpdate(area, erase);
}

void ShowBacking(HWND hwnd, const RECT* changed) {
    WndPeer* peer = PeerOf(hwnd);
    if (!peer)
        return;
    const QRect rect = changed ? ToQRect(*changed) : QRect();
    // The lambda refers to this function's locals, so it relies on RunOnGuiThread finishing the
    // work before it returns.
    RunOnGuiThread([&] { peer->Show(rect); });
}

SIZE ClientSize(HWND hwnd) {
    RECT rect{0, 0, 0, 0};
    if (PeerOf(hwnd))
        ::GetClientRect(hwnd, &rect);
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height; without
    // a peer both stay 0.
    return SIZE{rect.right, rect.bottom};
}

COLORREF BackgroundColor(HWND hwnd) {
    WndPeer* peer = PeerOf(hwnd);
    return peer ? peer->Background() : GetSysColor(COLOR_WINDOW);
}

CDC* DcFromParam(WPARAM handle) {
    HDC dc = reinterpret_cast<HDC>(handle);
    return dc ? DcObject(dc) : nullptr;
}

// Sends the message when the window belongs to this thread, else posts it. A posted message
// answers 0 at once, so a caller cannot tell from 0 that it was handled; a window that is gone
// gets nothing.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD owner = GetWindowThreadProcessId(hwnd, nullptr);
    if (owner == 0)
        return 0;
    if (owner == GetCurrentThreadId())
        return ::SendMessageW(hwnd, message, wParam, lParam);
    ::PostMessageW(hwnd, message, wParam, lParam);
    return 0;
}

LRESULT NotifyParentCommand(HWND control, UINT code) {
    CWnd* wnd = CWnd::FromHandle(control);
    HWND parent = ::GetParent(control);
    // The control's id goes in the low word and the code in the high one: id 5 with EN_CHANGE
    // (0x0300) gives 0x03000005.
    const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(::GetDlgCtrlID(control)), static_cast<WORD>(code));
    const LPARAM lParam = reinterpret_cast<LPARAM>(control);
    LRESULT result = 0;
    // The control's own object is asked first, then its reflected handlers; the parent hears of it
    // only if both decline. This is done only on the control's own thread, where its handlers may
    // be called directly.
    if (wnd && GetWindowThreadProcessId(control, nullptr) == GetCurrentThreadId() &&
        (wnd->OnChildNotify(WM_COMMAND, wParam, lParam, &result) ||
         wnd->ReflectChildNotify(WM_COMMAND, wParam, lParam, &result)))
        return result;
    return parent ? Deliver(parent, WM_COMMAND, wParam, lParam) : 0;
}

LRESULT NotifyParent(HWND control, NMHDR& header) {
    // The sender's handle and id are filled in here; the notification code and whatever follows
    // the header are the caller's to set.
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(::GetDlgCtrlID(control));
    CWnd* wnd = CWnd::FromHandle(control);
    const WPARAM wParam = header.idFrom;
    const LPARAM lParam = reinterpret_cast<LPARAM>(&header);
    LRESULT result = 0;
    if (wnd && GetWindowThreadProcessId(control, nullptr) == GetCurrentThreadId() &&
        (wnd->OnChildNotify(WM_NOTIFY, wParam, lParam, &result) ||
         wnd->ReflectChildNotify(WM_NOTIFY, wParam, lParam, &result)))
        return result;
    HWND parent = ::GetParent(control);
    // The header lives on this stack: across threads the call must wait for its answer.
    return parent ? ::SendMessageW(parent, WM_NOTIFY, wParam, lParam) : 0;
}

// ---- The event relay ----

bool EventRelay::eventFilter(QObject* watched, QEvent* event) { return m_peer.HandleEvent(watched, event); }

// ---- WndPeer ----

WndPeer::WndPeer(CWnd& wnd, const CREATESTRUCTW& cs) : m_hwnd(wnd.m_hWnd), m_wnd(&wnd) {
    m_dialog = cs.lpszClass && !IS_INTRESOURCE(cs.lpszClass) && std::wstring(cs.lpszClass) == kDialogClass;
    // Whatever lacks WS_CHILD counts as top-level, owned popups and dialogs included.
    m_topLevel = (static_cast<DWORD>(cs.style) & WS_CHILD) == 0;
    // Only a child can be see-through: its backing starts transparent instead of filled with the
    // background color.
    m_clear = !m_topLevel && (static_cast<DWORD>(cs.dwExStyle) & WS_EX_TRANSPARENT) != 0;
}

WndPeer::~WndPeer() {
    {
        // Leaves the table first, so code that runs during the rest of the destruction no longer
        // finds this peer through PeerOf.
        std::lock_guard guard(g_peersLock);
        Peers().erase(m_hwnd);
        g_peersChanges.fetch_add(1, std::memory_order_release);
    }
    // Deleting the relay also removes it as an event filter, so the hide below does not come back
    // into HandleEvent of a peer half gone.
    delete m_relay;
    if (QWidget* widget = m_widget.data()) {
        // Without this HandleOf would give out the dead handle until the widget is really deleted.
        widget->setProperty(kHandleProperty, QVariant());
        if (m_topLevel)
            TopLevelLeaving(widget);
        widget->hide();
        // Deferred, since the window may be destroyed from a handler of one of this widget's own
        // events, with Qt still using the widget further up the stack.
        widget->deleteLater();
    }
}

void WndPeer::Build(const CREATESTRUCTW& cs) {
    const DWORD style = static_cast<DWORD>(cs.style);
    QWidget* parent = nullptr;
    if (cs.hwndParent) {
        if (WndPeer* parentPeer = PeerOf(cs.hwndParent)) {
            // A child lives inside the client area of its parent. An owned window is attached to
            // the top-level window around its owner instead, even when the owner is itself a
            // child.
            parent = (style & WS_CHILD) ? parentPeer->ClientWidget() : parentPeer->Widget();
            if (parent && !(style & WS_CHILD))
                parent = parent->window();
        }
    }
    m_widget = MakeWidget(parent, cs);
    QWidget* widget = m_widget.data();
    widget->setProperty(kHandleProperty, QVariant::fromValue(reinterpret_cast<quintptr>(m_hwnd)));
    if (!(style & WS_CHILD)) {
        Qt::WindowFlags flags = Qt::Window;
        if (cs.dwExStyle & WS_EX_TOOLWINDOW)
            flags = Qt::Tool;
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME. This test needs both absent, the one
        // for the title bar below needs both present, so a popup with only WS_BORDER stays framed
        // without getting the title flags.
        if ((style & WS_POPUP) && !(style & WS_CAPTION))
            flags |= Qt::FramelessWindowHint;
        if (cs.dwExStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
        if (m_dialog || (style & WS_CAPTION) == WS_CAPTION) {
            // CustomizeWindowHint switches off the buttons Qt would add by default, leaving those
            // the style asks for.
            flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
            if (style & WS_SYSMENU)
                flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (style & WS_MINIMIZEBOX)
                flags |= Qt::WindowMinimizeButtonHint;
            if (style & WS_MAXIMIZEBOX)
                flags |= Qt::WindowMaximizeButtonHint;
        }
        // Changing the flags hides a widget, so this has to come before the show at the end.
        widget->setWindowFlags(flags);
        widget->setWindowTitle(ToQString(cs.lpszName));
    }
    // CW_USEDEFAULT in x stands for x and y together, in cx for cx and cy; place and size are
    // defaulted independently of each other.
    const bool defaultPos = cs.x == CW_USEDEFAULT;
    const bool defaultSize = cs.cx == CW_USEDEFAULT;
    const QRect defaultRect = DefaultWindowRect(style);
    const int cx = defaultSize ? defaultRect.width() : std::max(cs.cx, 0);
    const int cy = defaultSize ? defaultRect.height() : std::max(cs.cy, 0);
    Place(defaultPos ? defaultRect.x() : cs.x, defaultPos ? defaultRect.y() : cs.y, cx, cy, true, true);
    widget->setEnabled(!(style & WS_DISABLED));
    ApplyStyle(style);
    if (!NativePaint() || widget == ClientWidget())
        m_backing = QImage();
    // The filter goes on after the first placement, so events raised while the widget is being
    // built are not turned into messages.
    m_relay = new EventRelay(*this);
    widget->installEventFilter(m_relay);
    if (ClientWidget() != widget)
        ClientWidget()->installEventFilter(m_relay);
    {
        // Entered before the widget is shown: showing brings events whose handlers look this peer
        // up.
        std::lock_guard guard(g_peersLock);
        Peers()[m_hwnd] = this;
        g_peersChanges.fetch_add(1, std::memory_order_release);
    }
    if (style & WS_VISIBLE)
        widget->show();
    else if (!m_topLevel)
        // A child made without WS_VISIBLE stays hidden when its parent is shown, until shown.
        widget->hide();
}

QRect DefaultWindowRect(DWORD style) {
    // A window of its own takes three quarters of the screen's free area, an eighth in from its
    // top left corner; a child 640 x 480 at 100, 100.
    if (style & WS_CHILD)
        return QRect(100, 100, 640, 480);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen this gives 639 x 480 at 106, 80, as the divisions drop the fractions.
    const QRect free = screen ? screen->availableGeometry() : QRect(0, 0, 853, 640);
    return QRect(free.x() + free.width() / 8, free.y() + free.height() / 8, free.width() * 3 / 4,
                 free.height() * 3 / 4);
}

QWidget* WndPeer::MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) {
    // A frame holding the client area and the window's own scroll bars.
    auto* frame = new QWidget(parent);
    m_client = new QWidget(frame);
    // The backing covers the client area, so Qt need not paint behind it. A transparent child must
    // leave this off, or what lies beneath it would not show through.
    if (!m_clear)
        m_client->setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking Qt reports moves only while a button is down, and WM_MOUSEMOVE would be
    // missing in between.
    m_client->setMouseTracking(true);
    for (int bar : {SB_HORZ, SB_VERT}) {
        auto* scroll = new QScrollBar(bar == SB_HORZ ? Qt::Horizontal : Qt::Vertical, frame);
        // The bars exist from the start but stay out of the layout until ApplyStyle finds
        // WS_HSCROLL or WS_VSCROLL.
        scroll->setRange(0, 0);
        scroll->hide();
        QObject::connect(scroll, &QAbstractSlider::actionTriggered, scroll,
                         [this, bar](int action) { ScrollAction(bar, action); });
        // Letting go of the thumb is no action in Qt's list, so it is passed on under a code of
        // its own.
        QObject::connect(scroll, &QAbstractSlider::sliderReleased, scroll,
                         [this, bar] { ScrollAction(bar, kThumbReleased); });
        m_bars[bar] = scroll;
    }
    // A click gives the focus to a child window, but not to a dialog or a top-level window.
    if (!m_dialog && (static_cast<DWORD>(cs.style) & WS_CHILD))
        frame->setFocusPolicy(Qt::ClickFocus);
    return frame;
}

QScrollBar* WndPeer::ScrollBar(int bar) const {
    // The check also keeps other values, such as SB_CTL, from being used as an index into m_bars.
    return bar == SB_HORZ || bar == SB_VERT ? m_bars[bar].data() : nullptr;
}

void WndPeer::ScrollAction(int bar, int action) {
    if (QScrollBar* scroll = m_bars[bar].data())
        ReportScroll(*scroll, action, m_hwnd, nullptr);
}

// Translates an action of a Qt scroll bar into WM_HSCROLL or WM_VSCROLL. The line, page, top and
// bottom codes have the same numbers as their horizontal counterparts, so one switch serves both
// directions.
void ReportScroll(QScrollBar& scroll, int action, HWND target, HWND control) {
    UINT code = SB_ENDSCROLL;
    // Read before the slider is put back below, so the message carries the position Qt proposed.
    const int pos = scroll.sliderPosition();
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINEDOWN; break;
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINEUP; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGEDOWN; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGEUP; break;
    case QAbstractSlider::SliderToMinimum: code = SB_TOP; break;
    case QAbstractSlider::SliderToMaximum: code = SB_BOTTOM; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    case kThumbReleased: code = SB_THUMBPOSITION; break;
    default: return;
    }
    // The window sets the position itself in its handler, as on Windows.
    if (code != SB_THUMBTRACK && code != SB_THUMBPOSITION) {
        QSignalBlocker block(&scroll);
        scroll.setSliderPosition(scroll.value());
    }
    // What the second message needs is taken out before the first delivery, as the handler may
    // destroy the window along with its scroll bar.
    const UINT message = scroll.orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
    const LPARAM from = reinterpret_cast<LPARAM>(control);
    Deliver(target, message, MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)), from);
    // A finished action is closed with SB_ENDSCROLL. A thumb being dragged is not: its end comes
    // when it is released, as SB_THUMBPOSITION followed by SB_ENDSCROLL. If the target is gone by
    // then, Deliver drops the message.
    if (code != SB_THUMBTRACK)
        Deliver(target, message, MAKEWPARAM(SB_ENDSCROLL, 0), from);
}

void WndPeer::ApplyStyle(DWORD style) {
    if (m_bars[SB_HORZ])
        m_bars[SB_HORZ]->setVisible(style & WS_HSCROLL);
    if (m_bars[SB_VERT])
        m_bars[SB_VERT]->setVisible(style & WS_VSCROLL);
    LayoutFrame();
}

QSize WndPeer::ClientSize() const {
    QWidget* widget = m_widget.data();
    if (!widget)
        return QSize();
    // Peers that build their widget otherwise have no m_client: their client area is a separate
    // widget if there is one and it is not hidden, else the whole widget.
    if (!m_client)
        return ClientWidget()->isHidden() || ClientWidget() == widget ? widget->size() : ClientWidget()->size();
    QSize size = widget->size();
    // Asks isHidden, not isVisible: before its parent is shown a bar is not visible yet, but
    // already has to take its room. A widget of 300 x 200 with a vertical bar 16 wide leaves 284 x
    // 200.
    if (m_bars[SB_VERT] && !m_bars[SB_VERT]->isHidden())
        size.rwidth() -= m_bars[SB_VERT]->sizeHint().width();
    if (m_bars[SB_HORZ] && !m_bars[SB_HORZ]->isHidden())
        size.rheight() -= m_bars[SB_HORZ]->sizeHint().height();
    // A window smaller than its bars would otherwise get a negative size.
    return size.expandedTo(QSize(0, 0));
}

void WndPeer::LayoutFrame() {
    if (!m_client || !m_widget)
        return;
    const QSize client = ClientSize();
    // With both bars 16 thick, 300 x 200 splits into a client area of 284 x 184, a vertical bar at
    // 284, 0 and a horizontal one at 0, 184; the corner stays free.
    m_client->setGeometry(0, 0, client.width(), client.height());
    if (m_bars[SB_VERT] && !m_bars[SB_VERT]->isHidden())
        m_bars[SB_VERT]->setGeometry(client.width(), 0, m_widget->width() - client.width(), client.height());
    if (m_bars[SB_HORZ] && !m_bars[SB_HORZ]->isHidden())
        m_bars[SB_HORZ]->setGeometry(0, client.height(), client.width(), m_widget->height() - client.height());
}
void WndPeer::ApplyText(const QString& text) {
    // Only a window of its own has a title to show; a child's text is left to the core, which
    // keeps it.
    if (m_widget && m_widget->isWindow())
        m_widget->setWindowTitle(text);
}
// This and ControlMessage answer false for "not mine", upon which DefWindowProc carries on with
// the common handling.
bool WndPeer::TextFromWidget(QString*) const { return false; }
bool WndPeer::ControlMessage(UINT, WPARAM, LPARAM, LRESULT*) { return false; }

DWORD WndPeer::Style() const {
    CWnd* wnd = CWnd::FromHandlePermanent(m_hwnd);
    return wnd ? wnd->GetStyle() : GetWindowLong(m_hwnd, GWL_STYLE);
}
int WndPeer::ControlId() const { return ::GetDlgCtrlID(m_hwnd); }

COLORREF WndPeer::Background() const { return GetSysColor(m_dialog ? COLOR_BTNFACE : COLOR_WINDOW); }

void WndPeer::Place(int x, int y, int cx, int cy, bool move, bool size) {
    QWidget* widget = m_widget.data();
    if (!widget)
        return;
    if (!widget->isWindow()) {
        // For a child the rectangle is relative to its parent widget and has no system frame to
        // subtract.
        const QRect now = widget->geometry();
        widget->setGeometry(move ? x : now.x(), move ? y : now.y(), size ? cx : now.width(), size ? cy : now.height());
        LayoutFrame();
        return;
    }
    // Top-level windows: the rectangle is the outer one; the frame is what the system adds.
    const QMargins margins = SystemFrame(widget);
    const QRect inner = widget->geometry();
    const QRect frame = inner.marginsAdded(margins);
    const int extraW = margins.left() + margins.right();
    const int extraH = margins.top() + margins.bottom();
    // The outer rectangle is remembered, not the client's. With margins of 5 left, right and below
    // and 30 above, a place of 100, 100 and 400 x 300 puts the client at 105, 130 with 390 x 265.
    // A size smaller than the frame is raised to it.
    m_knownFrame = QRect(move ? x : frame.x(), move ? y : frame.y(), size ? std::max(cx, extraW) : frame.width(),
                         size ? std::max(cy, extraH) : frame.height());
    // Before the window manager has framed the window its frame is unknown: the place is given
    // again once it is, else the frame would come on top of it. Dialogs size themselves by
    // their contents, which they measure before they are shown: they keep the size so given.
    m_frameUnknown = margins.isNull() && IsFramedBySystem(widget) && !m_dialog;
    // The steps between pass as the program's, not the user's.
    const bool wasPlacing = m_placing;
    // TrackUserPlacement returns while this is set. The former value is put back rather than
    // false, so a Place running inside another does not end the outer one's protection.
    m_placing = true;
    if (move && !margins.isNull()) {
        // The client area's place: the frame's is taken for the client's by some platforms.
        widget->setGeometry(m_knownFrame.x() + margins.left(), m_knownFrame.y() + margins.top(),
                            std::max(m_knownFrame.width() - extraW, 0), std::max(m_knownFrame.height() - extraH, 0));
    } else {
        // Reached when only the size changes or the margins are null; in the latter case nothing
        // is subtracted and the client gets the outer size for now.
        if (size)
            widget->resize(std::max(cx - extraW, 0), std::max(cy - extraH, 0));
        if (move)
            widget->move(x, y);
    }
    m_placing = wasPlacing;
    LayoutFrame();
    // A window still hidden is not waited for here; its Show event starts the wait.
    if (m_frameUnknown && widget->isVisible())
        AwaitSystemFrame(false);
}

void WndPeer::AwaitSystemFrame(bool restored) {
    QWidget* widget = m_widget.data();
    if (!widget || m_awaitingFrame)
        return;
    m_awaitingFrame = true;
    // The window manager frames a window shown moments ago; Qt tells of it by no event.
    auto* timer = new QTimer(widget);
    // Copied for the timer, which can fire after this peer is gone and then must not read its
    // members.
    const HWND hwnd = m_hwnd;
    // The state of the wait lives in the closure: ticks counts the steps without a frame, settling
    // counts down the steps during which the place is defended, begun tells that the place was
    // given once, and moved that another place turned up.
    auto settle = [this, hwnd, timer, restored, ticks = 0, settling = 0, moved = false, begun = false]() mutable {
        // The table is asked before any member is read: if another peer or none answers for the
        // handle, this one no longer exists.
        QWidget* window = PeerOf(hwnd) == this ? m_widget.data() : nullptr;
        const bool framed = window && !SystemFrame(window).isNull();
        // First phase: keep waiting while the frame is unknown, up to the tick limit; then the
        // wait ends without placing the window again.
        if (window && settling == 0 && !framed && m_frameUnknown && ++ticks < kFrameWaitTicks)
            return;
        const bool normal = window && window->windowState() == Qt::WindowNoState;
        if (window && framed && normal && (m_frameUnknown || settling > 0 || (restored && !begun))) {
            begun = true;
            // Restoring from maximised, the window manager may still apply a place of its own
            // (one it noted before the frame was known: the frame's rectangle taken for the
            // client's), late on a busy machine: that one is undone a while; any other place is
            // the user's and ends the wait.
            m_frameUnknown = false;
            if (window->frameGeometry() != m_knownFrame) {
                const QRect wanted = m_knownFrame;
                // A client area standing exactly where the outer frame should be is the window
                // manager's mix-up and is undone by Place. A different place is accepted: settling
                // is set to 1 so that the countdown below reaches 0 and the timer ends.
                if (settling > 0 && window->geometry() != wanted) {
                    settling = 1;
                    moved = true;
                } else {
                    Place(wanted.x(), wanted.y(), wanted.width(), wanted.height(), true, true);
                }
            }
            // The first pass sets the countdown for a restored window and 0 for one just shown,
            // which is done after a single placement; later passes count down.
            settling = settling == 0 ? (restored ? kFrameSettleTicks : 0) : settling - 1;
            if (settling > 0)
                return;
        }
        timer->deleteLater();
        // Without a window the peer may be gone, so its member is left alone. The flag must fall
        // before TrackUserPlacement, which returns while it is set.
        if (window)
            m_awaitingFrame = false;
        if (window && moved)
            TrackUserPlacement();
        // Maximised, the window gets the place when it is restored (WindowStateChange).
    };
    QObject::connect(timer, &QTimer::timeout, timer, settle);
    timer->start(kFrameWaitStep);
}

// Called after a top-level window has moved or changed size. It lets the window correct the new
// rectangle through WM_SIZING or WM_MOVING, then records or applies the result; changes made by
// Place are left out.
void WndPeer::TrackUserPlacement() {
    QWidget* widget = m_widget.data();
    if (!widget || m_tracking || m_placing || widget->windowState() != Qt::WindowNoState || !widget->isVisible())
        return;
    // The program's place is being given (AwaitSystemFrame): not the user's doing.
    if (m_awaitingFrame)
        return;
    if (m_frameUnknown && !SystemFrame(widget).isNull()) {
        // The system's frame is known now: the outer rectangle placed before is given again.
        m_frameUnknown = false;
        const QRect wanted = m_knownFrame;
        Place(wanted.x(), wanted.y(), wanted.width(), wanted.height(), true, true);
        return;
    }
    const QRect now = widget->frameGeometry();
    // Nothing to report: either no rectangle was recorded yet, or the window stands where it was
    // put.
    if (!m_knownFrame.isValid() || now == m_knownFrame) {
        m_knownFrame = now;
        return;
    }
    const bool sized = now.size() != m_knownFrame.size();
    UINT side = 0;
    // The dragged edge is inferred from the edges that differ. From 100, 100 and 400 x 300 to 80,
    // 100 and 420 x 300 only the left one moved, which gives WMSZ_LEFT; a plain move leaves the
    // side at 0.
    if (sized) {
        const bool left = now.left() != m_knownFrame.left();
        const bool top = now.top() != m_knownFrame.top();
        side = top ? (left                                  ? WMSZ_TOPLEFT
                      : now.right() != m_knownFrame.right() ? WMSZ_TOPRIGHT
                                                            : WMSZ_TOP)
                   : (left ? (now.bottom() != m_knownFrame.bottom() ? WMSZ_BOTTOMLEFT : WMSZ_LEFT)
                           : (now.bottom() != m_knownFrame.bottom()
                                  ? (now.right() != m_knownFrame.right() ? WMSZ_BOTTOMRIGHT : WMSZ_BOTTOM)
                                  : WMSZ_RIGHT));
    }
    RECT proposed = FromQRect(now);
    m_trackingFrom = FromQRect(m_knownFrame);
    // The handler may move the window itself; the events this causes must not start another round.
    m_tracking = true;
    const HWND hwnd = m_hwnd;
    Deliver(hwnd, sized ? WM_SIZING : WM_MOVING, side, reinterpret_cast<LPARAM>(&proposed));
    // The handler may have destroyed the window and this peer with it, so no member is touched
    // before this check.
    if (!PeerOf(hwnd))
        return;
    m_tracking = false;
    const QRect wanted = ToQRect(proposed);
    if (wanted == now) {
        m_knownFrame = now;
        return;
    }
    // Only what the handler changed is given again: if it shifted the rectangle but kept its size,
    // the window is moved and not resized.
    Place(wanted.x(), wanted.y(), wanted.width(), wanted.height(), wanted.topLeft() != now.topLeft(),
          wanted.size() != now.size());
}

QImage* WndPeer::Backing() {
    if (!m_widget)
        return nullptr;
    // At least one pixel, so that there is an image to paint on even when the client area is
    // empty.
    const QSize size = ClientSize().expandedTo(QSize(1, 1));
    if (m_backing.size() != size) {
        QImage grown(size, QImage::Format_ARGB32_Premultiplied);
        grown.fill(m_clear ? QColor(Qt::transparent) : ToQColor(Background()));
        // The old picture stays at the top left, and a larger image shows the background in the
        // new parts until they are painted; a smaller one cuts it off.
        if (!m_backing.isNull()) {
            QPainter painter(&grown);
            painter.drawImage(0, 0, m_backing);
        }
        m_backing = std::move(grown);
    }
    return &m_backing;
}

void WndPeer::Invalidate(const QRect& rect, bool erase) {
    QWidget* client = ClientWidget();
    if (!client)
        return;
    const QRect area = (rect.isNull() ? client->rect() : rect).intersected(client->rect());
    // The pending area is one rectangle, so separate parts grow into their common bounds: 10 x 10
    // at 0, 0 and 10 x 10 at 90, 90 give 100 x 100.
    m_update = m_update.united(area);
    m_erase = m_erase || erase;
    client->update(area);
}

void WndPeer::Validate(const QRect& rect) {
    // A single rectangle cannot have a part taken out of it, so validating less than the whole
    // pending area changes nothing.
    if (rect.isNull() || rect.contains(m_update))
        m_update = QRect();
}

bool WndPeer::TakeUpdate(RECT* area, bool* erase) {
    // Kept beyond the reset below, because WM_ERASEBKGND fills this area.
    m_paintArea = m_update;
    *area = m_update.isEmpty() ? RECT{0, 0, 0, 0} : FromQRect(m_update);
    *erase = m_erase;
    // Cleared before the painting starts, so whatever is invalidated during it counts for the next
    // paint.
    m_update = QRect();
    m_erase = false;
    m_paintedByHandler = true;
    return true;
}

namespace {

// The area of the paint event a peer is handling on this thread (its backing is drawn over that
// area when the handler returns).
struct PaintEventArea {
    const WndPeer* peer = nullptr;
    QRect area;
};
thread_local PaintEventArea t_paintEvent;

}  // namespace

void WndPeer::Show(const QRect& changed) {
    QWidget* client = ClientWidget();
    if (!client)
        return;
    const QRect area = changed.isNull() ? client->rect() : changed;
    // Painted inside this peer's paint event: only what lies outside the event's area needs
    // another paint. Asking again for the area being painted would repaint without end.
    if (m_inPaint && t_paintEvent.peer == this) {
        // If the event covers columns 0 to 49 and the drawing reached column 79, only 50 to 79 are
        // asked for again.
        const QRegion rest = QRegion(area).subtracted(t_paintEvent.area);
        if (!rest.isEmpty())
            client->update(rest);
        return;
    }
    client->update(area);
}

void WndPeer::SetFont(HFONT font, bool redraw) {
    // Remembered even when the widget is gone, as WM_GETFONT answers from it.
    m_font = font;
    if (m_widget)
        m_widget->setFont(FontOfHandle(font));
    if (redraw && m_widget)
        m_widget->update();
}

void WndPeer::SetRedraw(bool on) {
    if (m_widget)
        m_widget->setUpdatesEnabled(on);
}

bool WndPeer::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    *result = 0;
    // The control comes first and can replace any default below. True means that the result is
    // final; false leaves the message to the core.
    if (ControlMessage(message, wParam, lParam, result))
        return true;
    if (IsInputMessage(message)) {
        // Tells SendInput that the window's handlers let the message through to the default.
        m_defaultReached = true;
        if (message == WM_RBUTTONUP) {
            // The coordinates are signed 16-bit numbers: a release 5 pixels left of the client
            // area arrives as 0xFFFB and must read as -5.
            POINT pt{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
            ::ClientToScreen(m_hwnd, &pt);
            ::SendMessageW(m_hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hwnd), MAKELPARAM(pt.x, pt.y));
        }
        // An unused wheel message climbs from child to parent and stops at the top-level window.
        if (message == WM_MOUSEWHEEL && !m_topLevel)
            if (HWND parent = ::GetParent(m_hwnd))
                *result = ::SendMessageW(parent, message, wParam, lParam);
        return true;
    }
    switch (message) {
    case WM_SETREDRAW: SetRedraw(wParam != 0); return true;
    case WM_CONTEXTMENU:
        if (HWND parent = ::GetParent(m_hwnd); parent && !m_topLevel)
            *result = ::SendMessageW(parent, message, wParam, lParam);
        return true;
    case WM_PAINT:
        if (NativePaint()) {
            m_defaultReached = true;
            // The widget draws itself, so nothing is left for the window's own painting.
            m_update = QRect();
            m_erase = false;
            return true;
        }
        {
            // A paint that no handler took must still take the update area, or the next paint
            // event would send WM_PAINT for it again.
            PAINTSTRUCT ps{};
            ::BeginPaint(m_hwnd, &ps);
            ::EndPaint(m_hwnd, &ps);
        }
        return true;
    case WM_ERASEBKGND: {
        QImage* backing = Backing();
        if (backing) {
            QPainter painter(backing);
            // Drawn the usual way, a transparent color would change nothing; this mode replaces
            // the old pixels with it.
            if (m_clear)
                painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(m_paintArea.isEmpty() ? backing->rect() : m_paintArea,
                             m_clear ? QColor(Qt::transparent) : ToQColor(Background()));
        }
        *result = 1;
        return true;
    }
    case WM_SETTEXT: {
        const QString text = ToQString(reinterpret_cast<LPCWSTR>(lParam));
        RunOnGuiThread([&] { ApplyText(text); });
        return false;  // the core keeps the text as well
    }
    case WM_GETTEXTLENGTH:
    case WM_GETTEXT: {
        QString text;
        bool fromWidget = false;
        RunOnGuiThread([&] { fromWidget = TextFromWidget(&text); });
        // False here lets the core answer with the text it keeps.
        if (!fromWidget)
            return false;
        const std::wstring wide = text.toStdWString();
        if (message == WM_GETTEXTLENGTH) {
            *result = static_cast<LRESULT>(wide.size());
            return true;
        }
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        // Without room for a single character nothing is written and the length answered is 0.
        if (!buffer || wParam == 0)
            return true;
        const size_t copied = CopyTruncated(wide, buffer, static_cast<size_t>(wParam));
        *result = static_cast<LRESULT>(copied);
        return true;
    }
    case WM_SETFONT:
        RunOnGuiThread([&] { SetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0); });
        return true;
    case WM_GETFONT: *result = reinterpret_cast<LRESULT>(m_font); return true;
    case WM_SETICON:
    case WM_GETICON: RunOnGuiThread([&] { *result = IconMessage(m_widget, message, wParam, lParam); }); return true;
    case WM_STYLECHANGED:
        // Changes of the extended style end here without effect on the widget.
        if (wParam == static_cast<WPARAM>(GWL_STYLE)) {
            const DWORD style = reinterpret_cast<const STYLESTRUCT*>(lParam)->styleNew;
            RunOnGuiThread([&] { ApplyStyle(style); });
        }
        return true;
    case WM_CLOSE:
        // A dialog is told to cancel, as if its Cancel button had been pressed; other windows go
        // on to the core's default.
        if (m_dialog) {
            ::SendMessageW(m_hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
            return true;
        }
        return false;
    case WM_SYSCOMMAND:
        // The low four bits are used by the system itself, so they are masked off: 0xF063 still
        // means SC_CLOSE. Other system commands end here without effect.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            ::SendMessageW(m_hwnd, WM_CLOSE, 0, 0);
        return true;
    case WM_NCHITTEST: *result = HTCLIENT; return true;
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
        // Unhandled by the parent: the control draws or measures itself (OnChildNotify).
        HWND item = nullptr;
        // A draw request names its control by handle, a measure request only by id, which has to
        // be looked up among the children.
        if (message == WM_DRAWITEM && lParam)
            item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem;
        else if (lParam)
            item = ::GetDlgItem(m_hwnd, static_cast<int>(reinterpret_cast<const MEASUREITEMSTRUCT*>(lParam)->CtlID));
        CWnd* control = item ? CWnd::FromHandle(item) : nullptr;
        if (control && control->OnChildNotify(message, wParam, lParam, result))
            return true;
        if (control)
            control->ReflectChildNotify(message, wParam, lParam, result);
        return true;
    }
    // The answer stays 0, so the parent supplies no brush.
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return true;
    default: return false;
    }
}

// Delivers an input message and tells whether its default was reached. False means that a handler
// kept it or that the window is gone; the caller must then touch no member before it has checked
// PeerOf.
bool WndPeer::SendInput(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND self = m_hwnd;
    m_defaultReached = false;
    Deliver(self, message, wParam, lParam);
    // The window may have destroyed itself, and this peer with it, while handling the message.
    if (PeerOf(self) != this)
        return false;
    // A window of another thread got the message posted: its default cannot be awaited.
    return m_defaultReached || GetWindowThreadProcessId(self, nullptr) != GetCurrentThreadId();
}

// The answer goes back to Qt's event filter: true keeps the event from the widget, false lets the
// widget handle it as well. The frame and the client area share this filter, so most cases first
// check which of them is meant.
bool WndPeer::HandleEvent(QObject* watched, QEvent* event) {
    QWidget* widget = m_widget.data();
    if (!widget || !::IsWindow(m_hwnd))
        return false;
    const bool onClient = watched == ClientWidget();
    const bool onWidget = watched == widget;
    switch (event->type()) {
    case QEvent::Paint: return onClient && HandlePaint(ClientWidget(), event);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: return onClient && HandleMouse(ClientWidget(), static_cast<QMouseEvent*>(event));
    case QEvent::Wheel: {
        if (!onClient)
            return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint global = wheel->globalPosition().toPoint();
        // A notch is 120 in Qt's angle as in WHEEL_DELTA, so the number is passed on unscaled. The
        // position is in screen coordinates, unlike that of the other mouse messages.
        const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags(wheel->buttons(), wheel->modifiers())),
                                         static_cast<WORD>(static_cast<SHORT>(wheel->angleDelta().y())));
        const HWND self = m_hwnd;
        const bool defaulted = SendInput(WM_MOUSEWHEEL, wParam, MAKELPARAM(global.x(), global.y()));
        // The peer is checked first, since NativePaint may only be asked of one that still exists.
        // The event reaches the widget only if it paints itself and no handler kept the message.
        return PeerOf(self) != this || !NativePaint() || !defaulted;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return onWidget && HandleKey(static_cast<QKeyEvent*>(event), event->type() == QEvent::KeyPress);
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        if (!onWidget)
            return false;
        HWND other = HandleOf(QApplication::focusWidget());
        if (other == m_hwnd)
            other = nullptr;
        const bool gained = event->type() == QEvent::FocusIn;
        const HWND self = m_hwnd;
        Deliver(self, gained ? WM_SETFOCUS : WM_KILLFOCUS, reinterpret_cast<WPARAM>(other), 0);
        // A window that ends itself on losing the focus (an in-place editor) takes this peer along.
        if (PeerOf(self) == this)
            FocusChanged(gained);
        return false;
    }
    case QEvent::Hide:
        if (onWidget && m_topLevel)
            TopLevelLeaving(widget);
        return false;
    case QEvent::Show:
        if (onWidget && m_topLevel)
            TopLevelShown();
        [[fallthrough]];
    case QEvent::WindowStateChange:
        // Shown, or back from maximised: a place given before the frame was known is due; back
        // from maximised the window manager may restore a place it noted before the frame was
        // known, so the kept place is given again in any case.
        if (onWidget && m_topLevel && widget->windowState() == Qt::WindowNoState &&
            (m_frameUnknown || event->type() == QEvent::WindowStateChange))
            AwaitSystemFrame(event->type() == QEvent::WindowStateChange);
        return false;
    case QEvent::Resize: {
        if (onClient && !NativePaint())
            Invalidate(QRect(), true);
        if (!onWidget)
            return false;
        // The client area is laid out before it is measured, so that WM_SIZE reports its new size.
        LayoutFrame();
        RECT client{0, 0, 0, 0};
        ::GetClientRect(m_hwnd, &client);
        const WPARAM kind = widget->isMaximized()   ? SIZE_MAXIMIZED
                            : widget->isMinimized() ? SIZE_MINIMIZED
                                                    : SIZE_RESTORED;
        Deliver(m_hwnd, WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
        // The WM_SIZE handler may have destroyed the window, which takes this peer along; the move
        // below needs the same check.
        if (m_topLevel && ::IsWindow(m_hwnd))
            TrackUserPlacement();
        return false;
    }
    case QEvent::Move:
        if (!onWidget)
            return false;
        Deliver(m_hwnd, WM_MOVE, 0, MAKELPARAM(widget->x(), widget->y()));
        if (m_topLevel && ::IsWindow(m_hwnd))
            TrackUserPlacement();
        return false;
    case QEvent::Close:
        if (!onWidget)
            return false;
        // The window decides: WM_CLOSE's default destroys it (a dialog cancels).
        event->ignore();
        Deliver(m_hwnd, WM_CLOSE, 0, 0);
        return true;
    case QEvent::Leave:
        if (onClient)
            Deliver(m_hwnd, WM_MOUSELEAVE, 0, 0);
        return false;
    // Qt's own event is stopped here for a window that paints itself into the backing, as
    // WM_CONTEXTMENU already comes from the default of WM_RBUTTONUP.
    case QEvent::ContextMenu: return !NativePaint();
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (onWidget && m_topLevel)
            Deliver(m_hwnd, WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0);
        return false;
    default: return false;
    }
}

bool WndPeer::HandlePaint(QWidget* target, QEvent* event) {
    const QRect rect = static_cast<QPaintEvent*>(event)->rect();
    if (m_inPaint)
        return false;
    // Kept so that a paint event handled inside another one gives the outer area back when it
    // returns, whichever way it leaves.
    const PaintEventArea outer = t_paintEvent;
    t_paintEvent = target == ClientWidget() ? PaintEventArea{this, rect} : PaintEventArea{};
    struct Restore {
        const PaintEventArea& outer;
        ~Restore() { t_paintEvent = outer; }
    } restore{outer};
    if (NativePaint()) {
        BeforeNativePaint();
        // Qt decides what a native widget repaints, so the event's area is added to the pending
        // one before the handler runs.
        m_update = m_update.united(rect);
        m_erase = true;
        m_defaultReached = false;
        m_inPaint = true;
        Deliver(m_hwnd, WM_PAINT, 0, 0);
        m_inPaint = false;
        // No handler kept WM_PAINT, so the widget draws itself; otherwise the handler's picture in
        // the backing is shown in its place.
        if (m_defaultReached)
            return false;
    } else if (!m_update.isEmpty()) {
        // The window paints only if something was invalidated. A part merely uncovered is copied
        // from the backing without any message.
        m_inPaint = true;
        Deliver(m_hwnd, WM_PAINT, 0, 0);
        m_inPaint = false;
    }
    // Asked for after the handler, since that may have changed the window's size and so the image.
    QImage* backing = Backing();
    QPainter painter(target);
    painter.drawImage(rect, *backing, rect);
    return true;
}

bool WndPeer::HandleMouse(QWidget*, QMouseEvent* event) {
    UINT message = WM_MOUSEMOVE;
    const Qt::MouseButton button = event->button();
    const bool left = button == Qt::LeftButton;
    const bool right = button == Qt::RightButton;
    switch (event->type()) {
    case QEvent::MouseButtonPress: message = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN; break;
    case QEvent::MouseButtonRelease: message = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : WM_MBUTTONUP; break;
    case QEvent::MouseButtonDblClick:
        message = left ? WM_LBUTTONDBLCLK : right ? WM_RBUTTONDBLCLK : WM_MBUTTONDBLCLK;
        break;
    default: break;
    }
    const QPoint client = event->position().toPoint();
    const HWND self = m_hwnd;
    const bool defaulted =
        SendInput(message, MouseKeyFlags(event->buttons(), event->modifiers()), MAKELPARAM(client.x(), client.y()));
    // Also true when the handler destroyed the window: the event is then consumed and no member is
    // read.
    if (PeerOf(self) != this || !NativePaint()) {
        event->accept();
        return true;
    }
    // A native widget sees the mouse event only if the window's handlers passed it on to the
    // default.
    return !defaulted;
}

bool WndPeer::PreTranslate(UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{m_hwnd, message, wParam, lParam, 0, POINT{0, 0}};
    // Offers the message to the window itself, then to each parent, until one takes it. The walk
    // stops at a window of another thread, whose object must not be called from here.
    for (HWND hwnd = m_hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId())
            break;
        CWnd* wnd = CWnd::FromHandle(hwnd);
        if (wnd && wnd->PreTranslateMessage(&msg))
            return true;
    }
    return false;
}

namespace {
// The modifiers of the latest key event, shared by all windows. They stay set after that event
// until the next one replaces them.
std::atomic<int> g_keyEventModifiers{0};
}  // namespace

Qt::KeyboardModifiers KeyEventModifiers() { return Qt::KeyboardModifiers(g_keyEventModifiers.load()); }

bool WndPeer::HandleKey(QKeyEvent* event, bool down) {
    // Set before any message goes out, so handlers of the key and character messages can already
    // ask for them.
    g_keyEventModifiers = static_cast<int>(event->modifiers().toInt());
    const UINT vk = VirtualKeyOf(*event);
    const bool alt = event->modifiers() & Qt::AltModifier;
    // A repeat count of 1; the bits above it follow Windows: 29 for Alt, 30 for a key that was
    // down before, 31 for a release. Releasing F4 with Alt held gives 0xE0000001.
    LPARAM lParam = 1;
    if (event->isAutoRepeat() || !down)
        lParam |= LPARAM{1} << 30;
    if (!down)
        lParam |= static_cast<LPARAM>(0x80000000u);
    if (alt)
        lParam |= LPARAM{1} << 29;
    const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    if (PreTranslate(message, vk, lParam))
        return true;
    // Either a handler kept the key or the window is gone. In both cases no character message may
    // follow and Qt must not handle the key again.
    if (!SendInput(message, vk, lParam))
        return true;
    // Releases and keys without text, such as the arrows, end here and go on to the widget.
    if (!down || event->text().isEmpty())
        return false;
    // One message per UTF-16 unit, so a character outside the basic plane arrives as two. The
    // first one kept by a handler ends the loop and consumes the whole key event.
    for (QChar ch : event->text()) {
        if (PreTranslate(alt ? WM_SYSCHAR : WM_CHAR, ch.unicode(), lParam))
            return true;
        if (!SendInput(alt ? WM_SYSCHAR : WM_CHAR, ch.unicode(), lParam))
            return true;
    }
    return false;
}

}  // namespace platform::ui
