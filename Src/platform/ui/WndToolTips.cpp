// Tool tips of windows that enabled them (CWnd::EnableToolTips): one tool-tip control of the
// program shows the tool that the window's OnToolHitTest finds under the mouse. Mouse events
// are watched at the Qt application, so moves over child widgets and child windows count too.

#include "platform/ui/ToolTip.h"
#include "platform/ui/UiTesting.h"

#include "platform/ui/internal/Peer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <set>

namespace platform::ui {
namespace {

class TipFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

struct TipState {
    std::set<HWND> enabled;
    HWND tip = nullptr;  // the control's window (its object deletes itself with it)
    TipFilter* filter = nullptr;
    // The tool registered with the control: the window whose hit test found it, and the tool.
    bool hasTool = false;
    HWND owner = nullptr;
    HWND toolHwnd = nullptr;
    UINT_PTR toolId = 0;
    INT_PTR hit = -1;
    std::wstring text;  // a text given by the hit test, kept while the tool lives
};

// Used on the Qt thread only.
TipState& State() {
    static TipState state;
    return state;
}

HWND TipControl() {
    TipState& state = State();
    if (state.tip && !::IsWindow(state.tip)) {
        state.tip = nullptr;
        state.hasTool = false;
    }
    if (!state.tip) {
        auto* tip = new AutoDeleteWnd<CToolTipCtrl>;
        // A failed creation may have deleted the object already: it is not touched again.
        if (tip->Create(nullptr, TTS_ALWAYSTIP))
            state.tip = tip->m_hWnd;
    }
    return state.tip;
}

TTTOOLINFOW ToolKey(const TipState& state) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = state.toolHwnd;
    info.uId = state.toolId;
    return info;
}

// Takes the tool away, which hides its tip.
void ClearTool() {
    TipState& state = State();
    if (!state.hasTool)
        return;
    state.hasTool = false;
    if (state.tip && ::IsWindow(state.tip)) {
        TTTOOLINFOW key = ToolKey(state);
        ::SendMessageW(state.tip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&key));
    }
}

// Mouse buttons, keys and the wheel hide the tip, as they do for every tool.
void HideTip() {
    TipState& state = State();
    if (!state.hasTool || !state.tip || !::IsWindow(state.tip))
        return;
    MSG msg{state.toolHwnd, WM_LBUTTONDOWN, 0, 0, 0, POINT{0, 0}};
    ::SendMessageW(state.tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// A tool found by a hit test: registered with the control unless it is the one already there,
// then a move over it starts the control's delay.
void TakeTool(HWND owner, INT_PTR hit, const TTTOOLINFOW& found, QPoint global) {
    TipState& state = State();
    const HWND toolHwnd = found.hwnd ? found.hwnd : owner;
    if (state.hasTool && state.owner == owner && state.hit == hit && state.toolHwnd == toolHwnd &&
        state.toolId == found.uId && ::IsWindow(toolHwnd))
        return;
    ClearTool();
    const HWND tip = TipControl();
    if (!tip)
        return;
    TTTOOLINFOW add = found;
    add.cbSize = sizeof(add);
    add.hwnd = toolHwnd;
    if (!(add.uFlags & TTF_IDISHWND) && add.rect.left >= add.rect.right && add.rect.top >= add.rect.bottom)
        ::GetClientRect(toolHwnd, &add.rect);
    // The control keeps its own copy of a text, so the hit test's text need not outlive the call.
    if (!add.lpszText || add.lpszText == LPSTR_TEXTCALLBACKW) {
        add.lpszText = LPSTR_TEXTCALLBACKW;
        state.text.clear();
    } else if (IS_INTRESOURCE(add.lpszText)) {
        state.text.clear();
    } else {
        state.text = add.lpszText;
        add.lpszText = state.text.data();
    }
    if (!::SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&add)))
        return;
    state.hasTool = true;
    state.owner = owner;
    state.hit = hit;
    state.toolHwnd = toolHwnd;
    state.toolId = found.uId;
    const HWND at = (add.uFlags & TTF_IDISHWND) ? reinterpret_cast<HWND>(add.uId) : toolHwnd;
    POINT point{global.x(), global.y()};
    ::ScreenToClient(at, &point);
    MSG msg{at, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y), 0, POINT{global.x(), global.y()}};
    ::SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

// The mouse moved over a widget: the innermost window with tool tips enabled, from the widget's
// window outwards, that has a tool under the mouse shows it.
void MouseMoved(QWidget* widget, QPoint global) {
    TipState& state = State();
    for (HWND hwnd = HandleOf(widget); hwnd; hwnd = ::GetParent(hwnd)) {
        if (!state.enabled.count(hwnd))
            continue;
        CWnd* wnd = CWnd::FromHandle(hwnd);
        if (!wnd)
            continue;
        POINT point{global.x(), global.y()};
        ::ScreenToClient(hwnd, &point);
        TTTOOLINFOW found{};
        found.cbSize = sizeof(found);
        const INT_PTR hit = wnd->OnToolHitTest(CPoint(point.x, point.y), &found);
        if (hit == -1 || !::IsWindow(hwnd))
            continue;
        TakeTool(hwnd, hit, found, global);
        return;
    }
    ClearTool();
}

bool TipFilter::eventFilter(QObject* watched, QEvent* event) {
    if (State().enabled.empty() || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseMove:
        MouseMoved(widget, static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress: HideTip(); return false;
    case QEvent::Leave:
        // Leaving the window whose tool shows (not into one of its children).
        if (State().hasTool && widget == WidgetOf(State().owner))
            ClearTool();
        return false;
    default: return false;
    }
}

// Mouse moves reach the window's widgets without a button held.
void TrackMouse(HWND hwnd) {
    QWidget* widget = WidgetOf(hwnd);
    if (!widget)
        return;
    widget->setMouseTracking(true);
    for (QWidget* child : widget->findChildren<QWidget*>())
        if (HandleOf(child) == hwnd)
            child->setMouseTracking(true);
}

}  // namespace

HWND ToolTipWindowForTests() {
    HWND hwnd = nullptr;
    RunOnGuiThread([&] {
        if (State().tip && ::IsWindow(State().tip))
            hwnd = State().tip;
    });
    return hwnd;
}

}  // namespace platform::ui

using namespace platform::ui;

BOOL CWnd::EnableToolTips(BOOL bEnable) {
    const HWND hwnd = m_hWnd;
    if (!hwnd || !::IsWindow(hwnd) || IsMessageOnly() || !EnsureApplication())
        return FALSE;
    BOOL done = FALSE;
    RunOnGuiThread([&] {
        TipState& state = State();
        if (!bEnable) {
            state.enabled.erase(hwnd);
            if (state.hasTool && state.owner == hwnd)
                ClearTool();
            done = TRUE;
            return;
        }
        if (!state.filter) {
            state.filter = new TipFilter;
            state.filter->setParent(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(state.filter);
        }
        // Handles are never reused: entries of destroyed windows never match again.
        std::erase_if(state.enabled, [](HWND h) { return !::IsWindow(h); });
        state.enabled.insert(hwnd);
        TrackMouse(hwnd);
        done = TRUE;
    });
    return done;
}
