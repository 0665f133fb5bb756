// The progress bar over QProgressBar, and CProgressCtrl.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"

#include <QProgressBar>

namespace platform::ui {
namespace {

// Keeps the range, position and step in its own fields and uses the Qt bar as a display of them,
// because the messages need values the bar cannot always hold, such as the position during marquee
// mode. Messages arrive in ControlMessage, and each change of position goes through SetPos.
class ProgressPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        // The starting range and value match the defaults of m_min, m_max and m_pos, so peer and
        // widget agree before the first message.
        m_bar = new QProgressBar(parent);
        m_bar->setTextVisible(false);
        m_bar->setRange(0, 100);
        m_bar->setValue(0);
        m_bar->setOrientation((static_cast<DWORD>(cs.style) & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
        return m_bar;
    }

    // Clamps before storing: 120 in a range of 0 to 100 is kept as 100. In marquee mode only the
    // field changes, and the bar catches up when the mode ends.
    void SetPos(int pos) {
        m_pos = std::clamp(pos, m_min, m_max);
        if (!m_marquee)
            m_bar->setValue(m_pos);
    }

    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        switch (message) {
        case PBM_SETRANGE:
        case PBM_SETRANGE32:
            *result = MAKELONG(static_cast<WORD>(m_min), static_cast<WORD>(m_max));
            // PBM_SETRANGE packs two 16-bit limits into lParam, while PBM_SETRANGE32 gives each
            // limit a parameter of its own.
            m_min = message == PBM_SETRANGE ? LOWORD(lParam) : static_cast<int>(wParam);
            m_max = message == PBM_SETRANGE ? HIWORD(lParam) : static_cast<int>(lParam);
            if (!m_marquee)
                m_bar->setRange(m_min, m_max);
            // Fits the position to the new limits: 80 becomes 50 when the range shrinks to 0 to
            // 50. It has to follow setRange, since QProgressBar resets itself when its value falls
            // outside a new range.
            SetPos(m_pos);
            return true;
        case PBM_GETRANGE:
            // The array is optional. The return value depends on wParam alone: the lower limit if
            // it is nonzero, otherwise the upper.
            if (lParam) {
                auto* range = reinterpret_cast<int*>(lParam);
                range[0] = m_min;
                range[1] = m_max;
            }
            *result = wParam ? m_min : m_max;
            return true;
        case PBM_SETPOS:
            *result = m_pos;
            SetPos(static_cast<int>(wParam));
            return true;
        case PBM_GETPOS: *result = m_pos; return true;
        case PBM_DELTAPOS:
            *result = m_pos;
            // Unlike PBM_STEPIT this stops at the limits: 95 plus 10 gives 100.
            SetPos(m_pos + static_cast<int>(wParam));
            return true;
        case PBM_SETSTEP:
            *result = m_step;
            m_step = static_cast<int>(wParam);
            return true;
        case PBM_STEPIT: {
            *result = m_pos;
            // With a range of 0 to 100 and a step of 10, position 95 leads to 105 and wraps to 5.
            // With a step of -10, position 5 leads to -5 and wraps to 95. SetPos clamps what a
            // single wrap leaves outside: 0 with a step of 250 becomes 150, then 100.
            int next = m_pos + m_step;
            // Past the end the bar starts over from the beginning.
            if (next > m_max)
                next = m_min + (next - m_max);
            if (next < m_min)
                next = m_max - (m_min - next);
            SetPos(next);
            return true;
        }
        case PBM_SETBARCOLOR:
        case PBM_SETBKCOLOR: {
            // This is a copy, so the change shows only once setPalette hands it back. The old
            // colour is read first because it is the result.
            QPalette palette = m_bar->palette();
            const QPalette::ColorRole role = message == PBM_SETBARCOLOR ? QPalette::Highlight : QPalette::Base;
            *result = static_cast<LRESULT>(
                RGB(palette.color(role).red(), palette.color(role).green(), palette.color(role).blue()));
            palette.setColor(role, ToQColor(static_cast<COLORREF>(lParam)));
            m_bar->setPalette(palette);
            return true;
        }
        case PBM_SETMARQUEE:
            m_marquee = wParam != 0;
            // QProgressBar shows a busy bar when both limits are 0. The real limits stay in m_min
            // and m_max.
            if (m_marquee)
                m_bar->setRange(0, 0);
            else {
                // The range goes back before the value, so that the value is judged against the
                // real limits. m_pos includes any moves made during marquee mode.
                m_bar->setRange(m_min, m_max);
                m_bar->setValue(m_pos);
            }
            *result = TRUE;
            return true;
        default: return false;
        }
    }

    QPointer<QProgressBar> m_bar;
    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_step = 10;
    bool m_marquee = false;
};

// The initializer of this constant does the registration, so it runs during static initialization
// without a call from elsewhere. The lambda returns a value only to give the constant something to
// hold.
const bool g_progressCtrlRegistered = [] {
    RegisterControlClass(PROGRESS_CLASS, &MakePeer<ProgressPeer>, &MakeAutoDelete<CProgressCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

using namespace platform::ui::control;

BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(PROGRESS_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
void CProgressCtrl::SetRange(short nLower, short nUpper) { SEND(PBM_SETRANGE, 0, MAKELPARAM(nLower, nUpper)); }
void CProgressCtrl::SetRange32(int nLower, int nUpper) { SEND(PBM_SETRANGE32, Index(nLower), nUpper); }
// Both limits come from the array, as the return value carries just one of them. The zeros remain
// if nothing fills the array.
void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
    int range[2] = {0, 0};
    SEND(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(range));
    nLower = range[0];
    nUpper = range[1];
}
int CProgressCtrl::GetPos() const { return static_cast<int>(SEND(PBM_GETPOS, 0, 0)); }
int CProgressCtrl::SetPos(int nPos) { return static_cast<int>(SEND(PBM_SETPOS, Index(nPos), 0)); }
int CProgressCtrl::OffsetPos(int nPos) { return static_cast<int>(SEND(PBM_DELTAPOS, Index(nPos), 0)); }
int CProgressCtrl::SetStep(int nStep) { return static_cast<int>(SEND(PBM_SETSTEP, Index(nStep), 0)); }
int CProgressCtrl::StepIt() { return static_cast<int>(SEND(PBM_STEPIT, 0, 0)); }
COLORREF CProgressCtrl::SetBarColor(COLORREF clrBar) { return static_cast<COLORREF>(SEND(PBM_SETBARCOLOR, 0, clrBar)); }
COLORREF CProgressCtrl::SetBkColor(COLORREF clrNew) { return static_cast<COLORREF>(SEND(PBM_SETBKCOLOR, 0, clrNew)); }
BOOL CProgressCtrl::SetMarquee(BOOL fMarqueeMode, int nInterval) {
    return static_cast<BOOL>(SEND(PBM_SETMARQUEE, fMarqueeMode, nInterval));
}
