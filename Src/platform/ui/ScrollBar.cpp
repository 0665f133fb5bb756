// The scroll bar control (and the size box) over QScrollBar, and CScrollBar.

#include "platform/ui/Controls.h"
#include "platform/ui/internal/ControlHelpers.h"

#include <QScrollBar>
#include <QSizeGrip>

namespace platform::ui {
namespace {

class ScrollBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    bool NativePaint() const override { return true; }

    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        const DWORD style = static_cast<DWORD>(cs.style);
        if (style & (SBS_SIZEGRIP | SBS_SIZEBOX))
            return new QSizeGrip(parent);
        auto* bar = new QScrollBar((style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
        bar->setRange(0, 0);
        QObject::connect(bar, &QAbstractSlider::actionTriggered, bar, [this](int action) { Action(action); });
        QObject::connect(bar, &QAbstractSlider::sliderReleased, bar, [this] { Action(kThumbReleased); });
        return bar;
    }

    void Action(int action) {
        if (auto* bar = qobject_cast<QScrollBar*>(m_widget.data()))
            ReportScroll(*bar, action, ::GetParent(m_hwnd), m_hwnd);
    }
};

const bool g_scrollBarRegistered = [] {
    RegisterControlClass(WC_SCROLLBAR, &MakePeer<ScrollBarPeer>, &MakeAutoDelete<CScrollBar>);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

using namespace platform::ui::control;

BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_SCROLLBAR, nullptr, dwStyle, rect, pParentWnd, nID);
}
