// The slider (trackbar) over QSlider, and CSliderCtrl.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"

#include <QSignalBlocker>
#include <QSlider>

namespace platform::ui {
namespace {

// Runs a track bar window on a QSlider and lets CSliderCtrl drive it by messages. Programs go from
// CSliderCtrl through TBM_ messages to ControlMessage, which reads or changes the QSlider. Users
// go the other way: Qt's signals reach Action, which settles the new position and then sends the
// parent WM_HSCROLL or WM_VSCROLL. The QSlider holds the range, position and steps, so both paths
// see the same state. Positions set by message are not reported to the parent.
class SliderPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD style = static_cast<DWORD>(cs.style);
        m_slider = new QSlider((style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        // Windows' vertical track bars have their minimum at the top.
        m_slider->setInvertedAppearance(style & TBS_VERT);
        // Range and steps until the program sets its own. The page step is a fifth of this range
        // and stays at 20 when the range changes later.
        m_slider->setRange(0, 100);
        m_slider->setPageStep(20);
        m_slider->setSingleStep(1);
        // The order decides when styles are combined: TBS_NOTICKS wins over TBS_BOTH, and that
        // over TBS_TOP. TBS_BOTTOM is zero, so it is what remains. On a vertical slider Qt takes
        // above as left, which fits TBS_LEFT having the value of TBS_TOP.
        m_slider->setTickPosition((style & TBS_NOTICKS) ? QSlider::NoTicks
                                  : (style & TBS_BOTH)  ? QSlider::TicksBothSides
                                  : (style & TBS_TOP)   ? QSlider::TicksAbove
                                                        : QSlider::TicksBelow);
        m_slider->setTickInterval(1);
        // Mouse moves reach the window with no button held too.
        m_slider->setMouseTracking(true);
        QObject::connect(m_slider, &QAbstractSlider::actionTriggered, m_slider, [this](int action) { Action(action); });
        // Qt's action values start at 0, so -1 can stand for the release of the thumb.
        QObject::connect(m_slider, &QAbstractSlider::sliderReleased, m_slider, [this] { Action(-1); });
        return m_slider;
    }

    // Turns one Qt action into the parent's scroll messages. A step down sends TB_LINEDOWN, then
    // TB_ENDTRACK. A drag sends TB_THUMBTRACK for each move, and on release TB_THUMBPOSITION, then
    // TB_ENDTRACK.
    void Action(int action) {
        UINT code = TB_ENDTRACK;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = TB_LINEDOWN; break;
        case QAbstractSlider::SliderSingleStepSub: code = TB_LINEUP; break;
        case QAbstractSlider::SliderPageStepAdd: code = TB_PAGEDOWN; break;
        case QAbstractSlider::SliderPageStepSub: code = TB_PAGEUP; break;
        case QAbstractSlider::SliderToMinimum: code = TB_TOP; break;
        case QAbstractSlider::SliderToMaximum: code = TB_BOTTOM; break;
        case QAbstractSlider::SliderMove: code = TB_THUMBTRACK; break;
        case -1: code = TB_THUMBPOSITION; break;
        default: return;
        }
        // The new position is in place before the parent hears of it (the control moves itself).
        const int pos = m_slider->sliderPosition();
        {
            // Qt emits actionTriggered when sliderPosition has moved but value has not. Without
            // this write, a parent that asks for TBM_GETPOS in its handler would get the old
            // position.
            QSignalBlocker block(m_slider);
            m_slider->setValue(pos);
        }
        HWND parent = ::GetParent(m_hwnd);
        const UINT message = m_slider->orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
        // Only the two thumb codes carry the position, cut to 16 bits; for the others the parent
        // has to ask the control. A drag to 42 sends 42 in the high word and TB_THUMBTRACK in the
        // low word.
        const WORD thumb = (code == TB_THUMBTRACK || code == TB_THUMBPOSITION) ? static_cast<WORD>(pos) : 0;
        Deliver(parent, message, MAKEWPARAM(static_cast<WORD>(code), thumb), reinterpret_cast<LPARAM>(m_hwnd));
        if (code != TB_THUMBTRACK)
            Deliver(parent, message, MAKEWPARAM(TB_ENDTRACK, 0), reinterpret_cast<LPARAM>(m_hwnd));
    }

    // Answers the track bar messages; false means that the message isn't handled here. The blocker
    // keeps the slider from emitting signals for changes the program makes.
    bool ControlMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override {
        QSignalBlocker block(m_slider);
        switch (message) {
        case TBM_GETPOS: *result = m_slider->value(); return true;
        // Qt keeps the value within the range: 150 in a range of 0 to 100 becomes 100.
        case TBM_SETPOS: m_slider->setValue(static_cast<int>(lParam)); return true;
        case TBM_GETRANGEMIN: *result = m_slider->minimum(); return true;
        case TBM_GETRANGEMAX: *result = m_slider->maximum(); return true;
        // Both ends are packed as signed 16-bit words, so 0xFFF6 is -10. Wider ranges need the two
        // separate messages, which take a full int.
        case TBM_SETRANGE:
            m_slider->setRange(static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam)));
            return true;
        case TBM_SETRANGEMIN: m_slider->setMinimum(static_cast<int>(lParam)); return true;
        case TBM_SETRANGEMAX: m_slider->setMaximum(static_cast<int>(lParam)); return true;
        case TBM_SETPAGESIZE:
            *result = m_slider->pageStep();
            // The old step is already in the result, so the caller gets the former size back.
            m_slider->setPageStep(static_cast<int>(lParam));
            return true;
        case TBM_GETPAGESIZE: *result = m_slider->pageStep(); return true;
        case TBM_SETLINESIZE:
            *result = m_slider->singleStep();
            m_slider->setSingleStep(static_cast<int>(lParam));
            return true;
        case TBM_GETLINESIZE: *result = m_slider->singleStep(); return true;
        // At least 1, because Qt takes an interval of 0 as leave to choose the spacing itself.
        case TBM_SETTICFREQ: m_slider->setTickInterval(std::max(1, static_cast<int>(wParam))); return true;
        case TBM_SETTIC: *result = TRUE; return true;
        case TBM_CLEARTICS: return true;
        // Asks the dialog to leave the arrow keys to the slider instead of moving the focus with
        // them.
        case WM_GETDLGCODE: *result = DLGC_WANTARROWS; return true;
        default: return false;
        }
    }

    // The same widget that MakeWidget returns; it becomes null by itself when Qt deletes the
    // slider.
    QPointer<QSlider> m_slider;
};

const bool g_sliderCtrlRegistered = [] {
    RegisterControlClass(TRACKBAR_CLASS, &MakePeer<SliderPeer>, &MakeAutoDelete<CSliderCtrl>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)

using namespace platform::ui::control;

BOOL CSliderCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(TRACKBAR_CLASS, nullptr, dwStyle, rect, pParentWnd, nID);
}
int CSliderCtrl::GetPos() const { return static_cast<int>(SEND(TBM_GETPOS, 0, 0)); }
void CSliderCtrl::SetPos(int nPos) { SEND(TBM_SETPOS, TRUE, nPos); }
// Sends the ends separately to keep full ints. Qt moves the other end if they would cross: going
// from 0..100 to 200..300, the first message gives 200..200 and the second 200..300.
void CSliderCtrl::SetRange(int nMin, int nMax, BOOL bRedraw) {
    SEND(TBM_SETRANGEMIN, FALSE, nMin);
    SEND(TBM_SETRANGEMAX, bRedraw, nMax);
}
void CSliderCtrl::GetRange(int& nMin, int& nMax) const {
    nMin = GetRangeMin();
    nMax = GetRangeMax();
}
int CSliderCtrl::GetRangeMin() const { return static_cast<int>(SEND(TBM_GETRANGEMIN, 0, 0)); }
int CSliderCtrl::GetRangeMax() const { return static_cast<int>(SEND(TBM_GETRANGEMAX, 0, 0)); }
// The redraw flag travels in wParam but ControlMessage doesn't read it; QSlider repaints itself
// when its range changes.
void CSliderCtrl::SetRangeMin(int nMin, BOOL bRedraw) { SEND(TBM_SETRANGEMIN, bRedraw, nMin); }
void CSliderCtrl::SetRangeMax(int nMax, BOOL bRedraw) { SEND(TBM_SETRANGEMAX, bRedraw, nMax); }
// Returns the page size that was in force before the call.
int CSliderCtrl::SetPageSize(int nSize) { return static_cast<int>(SEND(TBM_SETPAGESIZE, 0, nSize)); }
int CSliderCtrl::GetPageSize() const { return static_cast<int>(SEND(TBM_GETPAGESIZE, 0, 0)); }
int CSliderCtrl::SetLineSize(int nSize) { return static_cast<int>(SEND(TBM_SETLINESIZE, 0, nSize)); }
int CSliderCtrl::GetLineSize() const { return static_cast<int>(SEND(TBM_GETLINESIZE, 0, 0)); }
void CSliderCtrl::SetTicFreq(int nFreq) { SEND(TBM_SETTICFREQ, Index(nFreq), 0); }
BOOL CSliderCtrl::SetTic(int nTic) { return static_cast<BOOL>(SEND(TBM_SETTIC, 0, nTic)); }
void CSliderCtrl::ClearTics(BOOL bRedraw) { SEND(TBM_CLEARTICS, bRedraw, 0); }
