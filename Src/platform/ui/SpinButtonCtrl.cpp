// The spin button (up-down control) over two QToolButtons, and CSpinButtonCtrl.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"

#include <algorithm>

#include <QToolButton>
#include <QVBoxLayout>

namespace platform::ui {
namespace {

// Builds an up-down control from two arrow buttons and keeps its range, position and buddy window
// itself. A click runs Step, which asks the parent first, then moves, writes the buddy's text and
// sends the scroll messages. CSpinButtonCtrl reaches the same state through the UDM_ messages in
// ControlMessage. Both paths bring the position into the range before they call SetPos, which does
// no checking. Only Step notifies the parent.
class SpinPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        auto* box = new QWidget(parent);
        // The arrow for +1 is added first, so it lands on top in a vertical control and, with the
        // right-to-left layout, on the right in a horizontal one.
        auto* layout = new QBoxLayout(
            (static_cast<DWORD>(cs.style) & UDS_HORZ) ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        const bool horizontal = static_cast<DWORD>(cs.style) & UDS_HORZ;
        for (int step : {1, -1}) {
            auto* arrow = new QToolButton(box);
            arrow->setArrowType(horizontal ? (step > 0 ? Qt::RightArrow : Qt::LeftArrow)
                                           : (step > 0 ? Qt::UpArrow : Qt::DownArrow));
            // A held button keeps emitting clicked, and each repeat is a complete step with its
            // own notifications.
            arrow->setAutoRepeat(true);
            arrow->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            layout->addWidget(arrow);
            QObject::connect(arrow, &QToolButton::clicked, arrow, [this, step] { Step(step); });
        }
        // The buddy is picked once, at creation, as the last window in the parent's list of
        // children. UDM_SETBUDDY can replace it later.
        if (static_cast<DWORD>(cs.style) & UDS_AUTOBUDDY) {
            const std::vector<HWND> siblings = ChildWindows(cs.hwndParent);
            if (!siblings.empty())
                m_buddy = siblings.back();
        }
        return box;
    }

    // The arrow towards the upper end moves towards it (the range may run backwards).
    void Step(int direction) {
        // With lower 0 and upper 100 the up arrow gives +1. With the initial range, lower 100 and
        // upper 0, it gives -1, so 5 becomes 4.
        const int delta = (m_upper >= m_lower ? 1 : -1) * direction;
        NMUPDOWN change{{}, m_pos, delta};
        change.hdr.code = UDN_DELTAPOS;
        // The parent can refuse the step with a nonzero answer, or change iDelta, which is read
        // again below. Position and range are also read after this call, so changes made in the
        // handler count.
        if (NotifyParent(m_hwnd, change.hdr) != 0)
            return;
        const int low = std::min(m_lower, m_upper);
        const int high = std::max(m_lower, m_upper);
        int pos = m_pos + change.iDelta;
        // In a range of 0 to 100, a step up from 100 gives 101, which becomes 0 with UDS_WRAP and
        // stays at 100 without it.
        if (pos > high)
            pos = (Style() & UDS_WRAP) ? low : high;
        if (pos < low)
            pos = (Style() & UDS_WRAP) ? high : low;
        SetPos(pos);
        HWND parent = ::GetParent(m_hwnd);
        const UINT message = (Style() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        Deliver(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(pos)),
                reinterpret_cast<LPARAM>(m_hwnd));
        Deliver(parent, message, MAKEWPARAM(SB_ENDSCROLL, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(m_hwnd));
    }

    // Stores the position and, with UDS_SETBUDDYINT, shows it in the buddy as plain decimal
    // digits.
    void SetPos(int pos) {
        m_pos = pos;
        if (m_buddy && (Style() & UDS_SETBUDDYINT)) {
            const std::wstring text = std::to_wstring(pos);
            ::SetWindowTextW(m_buddy, text.c_str());
        }
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case UDM_SETRANGE:
            // The upper end is in the low word and the lower end in the high word, both signed. A
            // new range leaves the position alone; the next step or set brings it inside.
            m_upper = static_cast<SHORT>(LOWORD(lParam));
            m_lower = static_cast<SHORT>(HIWORD(lParam));
            return true;
        case UDM_SETRANGE32:
            m_lower = static_cast<int>(wParam);
            m_upper = static_cast<int>(lParam);
            return true;
        case UDM_GETRANGE: *result = MAKELONG(static_cast<WORD>(m_upper), static_cast<WORD>(m_lower)); return true;
        case UDM_GETRANGE32:
            // Either pointer may be null when the caller wants only one end.
            if (wParam)
                *reinterpret_cast<int*>(wParam) = m_lower;
            if (lParam)
                *reinterpret_cast<int*>(lParam) = m_upper;
            return true;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            *result = m_pos;
            // std::clamp needs its bounds in order, and the range may run backwards, as the
            // initial one does.
            const int low = std::min(m_lower, m_upper);
            const int high = std::max(m_lower, m_upper);
            // The older message carries a signed 16-bit position: 40000 would arrive as -25536.
            // UDM_SETPOS32 takes the full int.
            const int pos = message == UDM_SETPOS ? static_cast<SHORT>(LOWORD(lParam)) : static_cast<int>(lParam);
            SetPos(std::clamp(pos, low, high));
            return true;
        }
        // The high word is the error flag, zero for none, so only 16 bits are left for the
        // position.
        case UDM_GETPOS: *result = MAKELONG(static_cast<WORD>(m_pos), 0); return true;
        case UDM_GETPOS32:
            if (lParam)
                *reinterpret_cast<BOOL*>(lParam) = FALSE;
            *result = m_pos;
            return true;
        case UDM_SETBUDDY:
            *result = reinterpret_cast<LRESULT>(m_buddy);
            // The new buddy's text isn't written here; it changes with the next SetPos.
            m_buddy = reinterpret_cast<HWND>(wParam);
            return true;
        case UDM_GETBUDDY: *result = reinterpret_cast<LRESULT>(m_buddy); return true;
        default: return false;
        }
    }

    // Lower is above upper at first, so the up arrow counts down until the program sets a range.
    int m_lower = 100;
    int m_upper = 0;
    int m_pos = 0;
    // A plain handle that isn't owned; null when there is no buddy.
    HWND m_buddy = nullptr;
};

const bool g_spinButtonCtrlRegistered = [] {
    RegisterControlClass(UPDOWN_CLASS, &MakePeer<SpinPeer>, &MakeAutoDelete<CSpinButtonCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

using namespace platform::ui::control;

BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(UPDOWN_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CSpinButtonCtrl::GetPos() const { return static_cast<int>(SEND(UDM_GETPOS, 0, 0)); }
int CSpinButtonCtrl::SetPos(int nPos) { return static_cast<int>(SEND(UDM_SETPOS, 0, MAKELPARAM(nPos, 0))); }
int CSpinButtonCtrl::GetPos32(BOOL* lpbError) const {
    return static_cast<int>(SEND(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(lpbError)));
}
int CSpinButtonCtrl::SetPos32(int nPos) { return static_cast<int>(SEND(UDM_SETPOS32, 0, nPos)); }
// The upper end goes first, matching the word order that UDM_SETRANGE unpacks.
void CSpinButtonCtrl::SetRange(short nLower, short nUpper) { SEND(UDM_SETRANGE, 0, MAKELPARAM(nUpper, nLower)); }
void CSpinButtonCtrl::SetRange32(int nLower, int nUpper) { SEND(UDM_SETRANGE32, Index(nLower), nUpper); }
void CSpinButtonCtrl::GetRange(int& lower, int& upper) const { GetRange32(lower, upper); }
// The peer writes through the addresses passed in the message, so both ends keep their full int
// width.
void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    SEND(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
}
// Null removes the buddy. The return value stands for the window that was the buddy before.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* pWndBuddy) {
    HWND previous = reinterpret_cast<HWND>(
        SEND(UDM_SETBUDDY, reinterpret_cast<WPARAM>(pWndBuddy ? pWndBuddy->m_hWnd : nullptr), 0));
    return platform::ui::TemporaryWindow(previous);
}
CWnd* CSpinButtonCtrl::GetBuddy() const {
    return platform::ui::TemporaryWindow(reinterpret_cast<HWND>(SEND(UDM_GETBUDDY, 0, 0)));
}
