// The tool-tip control: a frameless label window that shows the text of the tool under the
// mouse after the initial delay.

#include "platform/ui/ToolTip.h"

#include "platform/ui/internal/Peer.h"

#include "platform/core/Resources.h"

#include <QCursor>
#include <QLabel>
#include <QTimer>

#include <algorithm>

namespace platform::ui {
namespace {

// One registered tool, identified by the pair hwnd and id, which Find compares. With TTF_IDISHWND
// the id is itself a window handle and rect plays no part in hit testing; otherwise rect is in
// client coordinates of hwnd. When callback is set, text is empty and TextFor asks hwnd for it.
struct Tool {
    UINT flags = 0;
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    HINSTANCE hinst = nullptr;
    QString text;
    bool callback = false;
    LPARAM param = 0;
};

// Turns the text argument of a tool into a string. The callback marker is a special pointer value,
// so it is compared and never read; callback is written on every path, and a caller can pass the
// tool's own field.
QString TextOf(LPCWSTR text, HINSTANCE module, bool* callback) {
    *callback = text == LPSTR_TEXTCALLBACKW;
    // Null has to be caught here, because IS_INTRESOURCE also accepts a zero pointer and would
    // look up string 0.
    if (*callback || !text)
        return QString();
    // A pointer made by MAKEINTRESOURCE carries the id in its low 16 bits: MAKEINTRESOURCE(130)
    // arrives here as id 130. A string that cannot be loaded gives an empty text, which ShowTip
    // treats as nothing to show.
    if (IS_INTRESOURCE(text)) {
        CStringW loaded;
        const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text));
        if (module ? platform::LoadStringResource(module, id, loaded) : platform::LoadStringResource(id, loaded))
            return ToQString(loaded);
        return QString();
    }
    return ToQString(text);
}

// The window behind a CToolTipCtrl. The control's methods arrive as TTM_ messages in
// ControlMessage; relayed mouse moves pick m_current and start m_showTimer, whose timeout calls
// ShowTip, which in turn starts m_popTimer to hide the tip again. Tracking tips skip the first
// timer and come straight from TTM_TRACKACTIVATE.
class TipPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

    // In the order of adding, which also decides which tool wins where rectangles overlap.
    // m_current and m_shown are indices into this vector, not keys.
    std::vector<Tool> m_tools;
    QPointer<QLabel> m_label;
    QTimer* m_showTimer = nullptr;
    QTimer* m_popTimer = nullptr;
    bool m_active = true;
    int m_maxWidth = -1;
    // Milliseconds, indexed by the TTDT_ constants: reshow 100, autopop 5000, initial 500. The two
    // timers read the initial and autopop entries.
    int m_delays[4] = {500, 100, 5000, 500};
    COLORREF m_bk = RGB(255, 255, 225);
    COLORREF m_fg = RGB(0, 0, 0);
    RECT m_margin{};
    int m_current = -1;  // the tool under the mouse
    int m_shown = -1;    // the tool whose tip shows
    // Kept from the last TTM_TRACKPOSITION, so a position sent before TTM_TRACKACTIVATE is where
    // the tip appears.
    QPoint m_trackAt;

    bool NativePaint() const override { return true; }

    void ApplyStyle(DWORD style) override {
        WndPeer::ApplyStyle(style);
        // A tip never takes the activation from the window it explains.
        if (m_label && m_label->isWindow() && m_label->windowType() != Qt::ToolTip)
            m_label->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW&) override {
        m_label = new QLabel(parent);
        m_label->setAttribute(Qt::WA_ShowWithoutActivating);
        m_label->setMargin(2);
        m_label->setAutoFillBackground(true);
        // Both timers are children of the label and use it as the connection's context, so neither
        // can call back into this object once the label is gone.
        m_showTimer = new QTimer(m_label);
        m_showTimer->setSingleShot(true);
        // The tool and the mouse position are read when the timer fires, not when it starts: the
        // tip appears 20 pixels below where the mouse is by then. If the mouse has left all tools
        // meanwhile, m_current is -1 and ShowTip returns at once.
        QObject::connect(m_showTimer, &QTimer::timeout, m_label,
                         [this] { ShowTip(m_current, QCursor::pos() + QPoint(0, 20)); });
        m_popTimer = new QTimer(m_label);
        m_popTimer->setSingleShot(true);
        QObject::connect(m_popTimer, &QTimer::timeout, m_label, [this] { Hide(); });
        Colours();
        return m_label;
    }

    // Pushes m_bk and m_fg into the label's palette; needs the label, so MakeWidget calls it only
    // after creating one.
    void Colours() {
        QPalette palette = m_label->palette();
        palette.setColor(QPalette::Window, ToQColor(m_bk));
        palette.setColor(QPalette::WindowText, ToQColor(m_fg));
        m_label->setPalette(palette);
    }

    // Looks a tool up by its key; -1 when there is none. For a whole-window tool the key is the
    // one MakeToolInfo builds: the parent (or the window itself when it has no parent) and the
    // window's handle as id.
    int Find(HWND hwnd, UINT_PTR id) const {
        for (size_t i = 0; i < m_tools.size(); ++i)
            if (m_tools[i].hwnd == hwnd && m_tools[i].id == id)
                return static_cast<int>(i);
        return -1;
    }

    // The tool under a point of a window (client coordinates).
    int ToolAt(HWND hwnd, POINT pt) const {
        for (size_t i = 0; i < m_tools.size(); ++i) {
            const Tool& tool = m_tools[i];
            // A whole-window tool matches on the handle alone, wherever the point lies.
            if (tool.flags & TTF_IDISHWND) {
                if (reinterpret_cast<HWND>(tool.id) == hwnd)
                    return static_cast<int>(i);
            } else if (tool.hwnd == hwnd && pt.x >= tool.rect.left && pt.x < tool.rect.right && pt.y >= tool.rect.top &&
                       pt.y < tool.rect.bottom) {
                // Right and bottom are exclusive: a rectangle from 10 to 20 is hit at 10 to 19, so
                // adjoining rectangles do not both claim their shared edge.
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // The text to show: the stored one, or the owner's answer to TTN_GETDISPINFO.
    QString TextFor(int index) {
        // This reference must not be used after the notification below, because the owner's
        // handler may add or delete tools and so move the vector's elements.
        Tool& tool = m_tools[static_cast<size_t>(index)];
        if (!tool.callback)
            return tool.text;
        NMTTDISPINFOW info{};
        info.hdr.code = TTN_GETDISPINFOW;
        info.hdr.hwndFrom = m_hwnd;
        info.hdr.idFrom = tool.id;
        info.uFlags = tool.flags;
        info.lParam = tool.param;
        // For a whole-window tool this is normally the parent, and idFrom is then the window's
        // handle rather than a small id.
        HWND target = tool.hwnd;
        if (!target)
            return QString();
        ::SendMessageW(target, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
        QString text;
        // The handler may point lpszText at a text or a string id, or leave it null and fill
        // szText instead. A callback marker as the answer counts as no pointer, so the tool is not
        // asked again in a loop.
        if (info.lpszText && info.lpszText != LPSTR_TEXTCALLBACKW) {
            bool callback = false;
            text = TextOf(info.lpszText, info.hinst, &callback);
        } else {
            // Forces an end on the buffer for a handler that filled all 80 characters.
            info.szText[79] = L'\0';
            text = QString::fromWCharArray(info.szText);
        }
        // With TTF_DI_SETITEM the answer is stored and the owner is not asked again. The index is
        // checked anew because the handler may have shortened the list.
        if ((info.uFlags & TTF_DI_SETITEM) && index < static_cast<int>(m_tools.size())) {
            m_tools[static_cast<size_t>(index)].text = text;
            m_tools[static_cast<size_t>(index)].callback = false;
        }
        return text;
    }

    // Shows the tip of a tool at a screen position, or refreshes it when it is already up. An
    // inactive control or an index out of range leaves everything as it is, while an empty text
    // hides the tip on display.
    void ShowTip(int index, QPoint at) {
        if (!m_active || index < 0 || index >= static_cast<int>(m_tools.size()) || !m_label)
            return;
        const QString text = TextFor(index);
        // TextFor may have run the owner's code, which can destroy this window; hence the check
        // after the call.
        if (text.isEmpty() || !::IsWindow(m_hwnd)) {
            Hide();
            return;
        }
        const QString shown = (Style() & TTS_NOPREFIX) ? text : WithoutMnemonics(text);
        m_label->setText(shown);
        m_label->setWordWrap(m_maxWidth > 0);
        if (m_maxWidth > 0)
            m_label->setMaximumWidth(m_maxWidth);
        m_label->setContentsMargins(m_margin.left, m_margin.top, m_margin.right, m_margin.bottom);
        m_label->adjustSize();
        m_label->move(at);
        m_shown = index;
        const std::wstring wide = shown.toStdWString();
        // The control's window text follows the tip, so reading the window text gives what the
        // label shows.
        if (CWnd* wnd = CWnd::FromHandlePermanent(m_hwnd))
            wnd->SetWindowText(wide.c_str());
        m_label->show();
        // A tracking tip stays until the program hides it. For the others, showing again restarts
        // the full autopop time.
        if (!(m_tools[static_cast<size_t>(index)].flags & TTF_TRACK))
            m_popTimer->start(m_delays[TTDT_AUTOPOP]);
    }

    // Stops both timers as well, so a tip still waiting for its delay is cancelled too. m_current
    // stays, which keeps the tip from returning while the mouse remains on the same tool.
    void Hide() {
        m_showTimer->stop();
        m_popTimer->stop();
        if (m_label)
            m_label->hide();
        m_shown = -1;
    }

    // Handles a mouse message of a tool's window. It only reads the message and neither changes
    // nor swallows it.
    void Relay(const MSG& msg) {
        if (!m_active)
            return;
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            // The halves are signed: with the mouse captured, a point left of the window arrives
            // as 0xFFFF and must become -1, not 65535.
            const POINT pt{static_cast<SHORT>(LOWORD(msg.lParam)), static_cast<SHORT>(HIWORD(msg.lParam))};
            const int at = ToolAt(msg.hwnd, pt);
            // Moves within one tool end here, so the initial delay counts from entering the tool
            // and is not restarted by each move.
            if (at == m_current)
                return;
            m_current = at;
            if (m_shown >= 0)
                Hide();
            // Has to follow Hide, which would stop the timer again.
            if (at >= 0)
                m_showTimer->start(m_delays[TTDT_INITIAL]);
            return;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
        case WM_MOUSELEAVE:
            // A click removes the tip, and it stays away until the mouse reaches another tool or
            // leaves. Only leaving forgets m_current, so that coming back to the same tool counts
            // as entering it.
            Hide();
            if (msg.message == WM_MOUSELEAVE)
                m_current = -1;
            return;
        default: return;
        }
    }

    // Carries out the TTM_ messages. True means the message was handled here; false leaves it to
    // the caller.
    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        // Only meaningful for the messages that carry a TTTOOLINFOW; for others lParam is a number
        // or a different pointer, so info must not be read outside those cases.
        auto* info = reinterpret_cast<TTTOOLINFOW*>(lParam);
        switch (message) {
        case TTM_ADDTOOLW: {
            if (!info) {
                *result = FALSE;
                return true;
            }
            Tool tool;
            tool.flags = info->uFlags;
            tool.hwnd = info->hwnd;
            tool.id = info->uId;
            tool.rect = info->rect;
            tool.hinst = info->hinst;
            tool.text = TextOf(info->lpszText, info->hinst, &tool.callback);
            tool.param = info->lParam;
            // Adding a key that exists replaces that tool in place: the count stays the same and
            // indices held elsewhere still fit.
            const int existing = Find(tool.hwnd, tool.id);
            if (existing >= 0)
                m_tools[static_cast<size_t>(existing)] = tool;
            else
                m_tools.push_back(tool);
            *result = TRUE;
            return true;
        }
        case TTM_DELTOOLW:
            if (info) {
                const int at = Find(info->hwnd, info->uId);
                if (at >= 0) {
                    if (at == m_shown)
                        Hide();
                    m_tools.erase(m_tools.begin() + at);
                    // Erasing shifts the later indices down, so the tool under the mouse is
                    // forgotten and found afresh by the next move. A show timer still running then
                    // finds -1 and does nothing.
                    m_current = -1;
                }
            }
            return true;
        case TTM_UPDATETIPTEXTW:
            if (info) {
                const int at = Find(info->hwnd, info->uId);
                if (at >= 0) {
                    Tool& tool = m_tools[static_cast<size_t>(at)];
                    tool.hinst = info->hinst;
                    tool.text = TextOf(info->lpszText, info->hinst, &tool.callback);
                    // A visible tip takes the new text at once and where it stands; an empty new
                    // text hides it.
                    if (at == m_shown)
                        ShowTip(at, m_label->pos());
                }
            }
            return true;
        case TTM_NEWTOOLRECTW:
            if (info) {
                const int at = Find(info->hwnd, info->uId);
                if (at >= 0)
                    m_tools[static_cast<size_t>(at)].rect = info->rect;
            }
            return true;
        case TTM_GETTOOLINFOW:
        case TTM_GETTEXTW: {
            const int at = info ? Find(info->hwnd, info->uId) : -1;
            if (at < 0) {
                *result = FALSE;
                return true;
            }
            const Tool& tool = m_tools[static_cast<size_t>(at)];
            // Both messages return the text, but only TTM_GETTOOLINFOW fills the other fields.
            if (message == TTM_GETTOOLINFOW) {
                info->uFlags = tool.flags;
                info->rect = tool.rect;
                info->hinst = tool.hinst;
                info->lParam = tool.param;
                if (tool.callback)
                    info->lpszText = LPSTR_TEXTCALLBACKW;
            }
            // The text buffer, when given, holds at most 80 characters as on Windows.
            if (info->lpszText && info->lpszText != LPSTR_TEXTCALLBACKW && !tool.callback) {
                // 79 characters and the terminator fill the 80 that the caller's buffer must have
                // room for. A null lpszText asks for no text.
                const std::wstring wide = tool.text.left(79).toStdWString();
                std::copy(wide.begin(), wide.end(), info->lpszText);
                info->lpszText[wide.size()] = L'\0';
            }
            *result = TRUE;
            return true;
        }
        case TTM_SETTOOLINFOW:
            if (info) {
                const int at = Find(info->hwnd, info->uId);
                if (at >= 0) {
                    // Replaces everything but the key. The text is part of that, so a null
                    // lpszText leaves the tool with an empty one.
                    Tool& tool = m_tools[static_cast<size_t>(at)];
                    tool.flags = info->uFlags;
                    tool.rect = info->rect;
                    tool.hinst = info->hinst;
                    tool.param = info->lParam;
                    tool.text = TextOf(info->lpszText, info->hinst, &tool.callback);
                }
            }
            return true;
        case TTM_GETTOOLCOUNT: *result = static_cast<LRESULT>(m_tools.size()); return true;
        case TTM_RELAYEVENT:
            if (const auto* msg = reinterpret_cast<const MSG*>(lParam))
                Relay(*msg);
            return true;
        case TTM_ACTIVATE:
            m_active = wParam != 0;
            if (!m_active)
                Hide();
            return true;
        case TTM_TRACKACTIVATE: {
            const int at = info ? Find(info->hwnd, info->uId) : -1;
            // Needs no mouse and no delay: the tip appears at m_trackAt. Switching off, or naming
            // an unknown tool, hides whatever tip is showing.
            if (wParam && at >= 0)
                ShowTip(at, m_trackAt);
            else
                Hide();
            return true;
        }
        case TTM_TRACKPOSITION:
            // Signed halves again, since screens left of or above the primary one have negative
            // coordinates.
            m_trackAt = QPoint(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            if (m_shown >= 0 && m_label)
                m_label->move(m_trackAt);
            return true;
        case TTM_SETMAXTIPWIDTH:
            *result = m_maxWidth;
            // The previous width is the answer, so it is read before this line. Zero or less, such
            // as the initial -1, means no wrapping.
            m_maxWidth = static_cast<int>(lParam);
            return true;
        case TTM_GETMAXTIPWIDTH: *result = m_maxWidth; return true;
        case TTM_SETDELAYTIME: {
            // Only the low 16 bits count and they are signed: the longest delay is 32767 ms, and a
            // negative value asks for the default.
            const int time = static_cast<int>(static_cast<SHORT>(LOWORD(lParam)));
            // One value sets all three: 500 gives initial 500, reshow 100 and autopop 5000, the
            // same as the starting values. -1 gives these too.
            if (wParam == TTDT_AUTOMATIC) {
                const int initial = time < 0 ? 500 : time;
                m_delays[TTDT_INITIAL] = initial;
                m_delays[TTDT_RESHOW] = initial / 5;
                m_delays[TTDT_AUTOPOP] = initial * 10;
            } else if (wParam <= TTDT_INITIAL) {
                m_delays[wParam] = time < 0 ? (wParam == TTDT_AUTOPOP ? 5000 : 500) : time;
            }
            return true;
        }
        case TTM_GETDELAYTIME: *result = wParam <= TTDT_INITIAL ? m_delays[wParam] : 0; return true;
        case TTM_SETTIPBKCOLOR:
            m_bk = static_cast<COLORREF>(wParam);
            Colours();
            return true;
        case TTM_SETTIPTEXTCOLOR:
            m_fg = static_cast<COLORREF>(wParam);
            Colours();
            return true;
        case TTM_GETTIPBKCOLOR: *result = m_bk; return true;
        case TTM_GETTIPTEXTCOLOR: *result = m_fg; return true;
        case TTM_SETMARGIN:
            if (auto* margin = reinterpret_cast<RECT*>(lParam))
                m_margin = *margin;
            return true;
        case TTM_GETMARGIN:
            if (auto* margin = reinterpret_cast<RECT*>(lParam))
                *margin = m_margin;
            return true;
        case TTM_POP: Hide(); return true;
        case TTM_UPDATE:
            // Goes through ShowTip, so a callback tool is asked for its text again.
            if (m_shown >= 0)
                ShowTip(m_shown, m_label->pos());
            return true;
        default: return false;
        }
    }
};

// Runs while the program or library loads, so the window class is known before a CToolTipCtrl is
// created.
const bool g_toolTipRegistered = [] {
    RegisterControlClass(TOOLTIPS_CLASS, &MakePeer<TipPeer>, &MakeAutoDelete<CToolTipCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

// Works only inside the control's methods, since it reads m_hWnd.
#define SEND(message, wParam, lParam) ::SendMessageW(m_hWnd, message, wParam, lParam)

IMPLEMENT_DYNAMIC(CToolTipCtrl, CWnd)

namespace {
// Builds the key by which the peer finds a tool, so adding, changing and deleting must pass the
// same window and id. Id 0 stands for the window itself; another id names a part of pWnd.
TOOLINFO MakeToolInfo(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info{};
    info.cbSize = sizeof(TOOLINFO);
    if (nIDTool == 0 && pWnd) {
        // The window itself is the tool; its parent hears the requests.
        info.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        // A top-level window has no parent and hears its own requests.
        info.hwnd = ::GetParent(pWnd->m_hWnd) ? ::GetParent(pWnd->m_hWnd) : pWnd->m_hWnd;
        info.uId = reinterpret_cast<UINT_PTR>(pWnd->m_hWnd);
    } else {
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = pWnd ? pWnd->m_hWnd : nullptr;
        info.uId = nIDTool;
    }
    return info;
}
}  // namespace

BOOL CToolTipCtrl::Create(CWnd* pParentWnd, DWORD dwStyle) { return CreateEx(pParentWnd, dwStyle, 0); }

// The tip is always a popup, created hidden: WS_CHILD and WS_VISIBLE are stripped from the
// caller's style, and pParentWnd does not clip it.
BOOL CToolTipCtrl::CreateEx(CWnd* pParentWnd, DWORD dwStyle, DWORD dwStyleEx) {
    return CWnd::CreateEx(dwStyleEx | WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASS, nullptr,
                          (dwStyle & ~(WS_CHILD | WS_VISIBLE)) | WS_POPUP, 0, 0, 0, 0,
                          pParentWnd ? pParentWnd->m_hWnd : nullptr, nullptr);
}

BOOL CToolTipCtrl::AddTool(CWnd* pWnd, LPCTSTR lpszText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    if (!pWnd)
        return FALSE;
    // With a rectangle, an id of 0 is passed as -1 to keep MakeToolInfo from choosing the
    // whole-window form; the real id is put back below.
    TOOLINFO info = MakeToolInfo(pWnd, lpRectTool ? (nIDTool ? nIDTool : static_cast<UINT_PTR>(-1)) : nIDTool);
    if (lpRectTool) {
        info.uFlags &= ~TTF_IDISHWND;
        info.hwnd = pWnd->m_hWnd;
        info.uId = nIDTool;
        info.rect = *lpRectTool;
    }
    info.lpszText = const_cast<LPWSTR>(lpszText);
    return static_cast<BOOL>(SEND(TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info)));
}

// The id travels as a pseudo-pointer and TextOf loads the string when the tool is added, not when
// the tip shows.
BOOL CToolTipCtrl::AddTool(CWnd* pWnd, UINT nIDText, LPCRECT lpRectTool, UINT_PTR nIDTool) {
    return AddTool(pWnd, MAKEINTRESOURCE(nIDText), lpRectTool, nIDTool);
}

void CToolTipCtrl::DelTool(CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = MakeToolInfo(pWnd, nIDTool);
    SEND(TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(LPCTSTR lpszText, CWnd* pWnd, UINT_PTR nIDTool) {
    TOOLINFO info = MakeToolInfo(pWnd, nIDTool);
    info.lpszText = const_cast<LPWSTR>(lpszText);
    SEND(TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
}

void CToolTipCtrl::UpdateTipText(UINT nIDText, CWnd* pWnd, UINT_PTR nIDTool) {
    UpdateTipText(MAKEINTRESOURCE(nIDText), pWnd, nIDTool);
}

void CToolTipCtrl::GetText(CString& str, CWnd* pWnd, UINT_PTR nIDTool) const {
    TOOLINFO info = MakeToolInfo(pWnd, nIDTool);
    // Zeroed, so an unknown tool or one with a callback text gives an empty string. The size
    // matches the most the peer writes.
    WCHAR buffer[80] = {};
    info.lpszText = buffer;
    SEND(TTM_GETTEXTW, 80, reinterpret_cast<LPARAM>(&info));
    str = buffer;
}

void CToolTipCtrl::SetToolRect(CWnd* pWnd, UINT_PTR nIDTool, LPCRECT lpRect) {
    if (!lpRect)
        return;
    TOOLINFO info = MakeToolInfo(pWnd, nIDTool);
    info.rect = *lpRect;
    SEND(TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
}

BOOL CToolTipCtrl::GetToolInfo(TOOLINFO* lpToolInfo, CWnd* pWnd, UINT_PTR nIDTool) const {
    if (!lpToolInfo)
        return FALSE;
    // Saved because the next assignment overwrites the whole structure. On entry lpszText must be
    // null or a buffer of 80 characters; for a callback tool it comes back as LPSTR_TEXTCALLBACK
    // instead.
    LPWSTR buffer = lpToolInfo->lpszText;
    *lpToolInfo = MakeToolInfo(pWnd, nIDTool);
    lpToolInfo->lpszText = buffer;
    return static_cast<BOOL>(SEND(TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(lpToolInfo)));
}

// Unlike the methods above, takes the tool's key from the structure's own hwnd and uId. One filled
// by GetToolInfo already has them.
void CToolTipCtrl::SetToolInfo(TOOLINFO* lpToolInfo) {
    SEND(TTM_SETTOOLINFOW, 0, reinterpret_cast<LPARAM>(lpToolInfo));
}
int CToolTipCtrl::GetToolCount() const { return static_cast<int>(SEND(TTM_GETTOOLCOUNT, 0, 0)); }
void CToolTipCtrl::RelayEvent(LPMSG lpMsg) { SEND(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(lpMsg)); }
void CToolTipCtrl::Activate(BOOL bActivate) { SEND(TTM_ACTIVATE, static_cast<WPARAM>(bActivate), 0); }
int CToolTipCtrl::SetMaxTipWidth(int iWidth) { return static_cast<int>(SEND(TTM_SETMAXTIPWIDTH, 0, iWidth)); }
int CToolTipCtrl::GetMaxTipWidth() const { return static_cast<int>(SEND(TTM_GETMAXTIPWIDTH, 0, 0)); }
void CToolTipCtrl::SetDelayTime(UINT nDelay) { SEND(TTM_SETDELAYTIME, TTDT_AUTOMATIC, static_cast<LPARAM>(nDelay)); }
// Sets a single delay; a negative iTime restores that delay's default, 5000 for autopop and 500
// for the others.
void CToolTipCtrl::SetDelayTime(DWORD dwDuration, int iTime) {
    SEND(TTM_SETDELAYTIME, dwDuration, MAKELPARAM(iTime, 0));
}
int CToolTipCtrl::GetDelayTime(DWORD dwDuration) const {
    return static_cast<int>(SEND(TTM_GETDELAYTIME, dwDuration, 0));
}
void CToolTipCtrl::SetTipBkColor(COLORREF clr) { SEND(TTM_SETTIPBKCOLOR, clr, 0); }
void CToolTipCtrl::SetTipTextColor(COLORREF clr) { SEND(TTM_SETTIPTEXTCOLOR, clr, 0); }
COLORREF CToolTipCtrl::GetTipBkColor() const { return static_cast<COLORREF>(SEND(TTM_GETTIPBKCOLOR, 0, 0)); }
COLORREF CToolTipCtrl::GetTipTextColor() const { return static_cast<COLORREF>(SEND(TTM_GETTIPTEXTCOLOR, 0, 0)); }
void CToolTipCtrl::SetMargin(LPRECT lprc) { SEND(TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(lprc)); }
void CToolTipCtrl::Pop() { SEND(TTM_POP, 0, 0); }
void CToolTipCtrl::Update() { SEND(TTM_UPDATE, 0, 0); }
