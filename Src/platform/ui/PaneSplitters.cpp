// The bars along the inner edges of a frame's docked panes: a drag across one resizes its pane.

#include "platform/ui/internal/PaneSplitters.h"

#include "platform/ui/Dc.h"
#include "platform/ui/internal/QtPeer.h"

#include <QCursor>
#include <QWidget>

#include <algorithm>

namespace platform::ui {

namespace {

bool Vertical(DWORD side) { return side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_RIGHT; }

}  // namespace

// A child window of the frame that turns a drag into a new dock size for its pane. It holds plain
// references, so the frame and the pane must outlive it.
class PaneSplitterBar : public CWnd {
public:
    PaneSplitterBar(CFrameWnd& frame, CDockablePane& pane) : m_frame(frame), m_pane(pane) {}
    // Destroys the window while this object is still whole, before the base class is torn down.
    ~PaneSplitterBar() override {
        if (m_hWnd)
            DestroyWindow();
    }

    void SetSide(DWORD side) {
        if (side == m_side)
            return;
        m_side = side;
        if (QWidget* widget = WidgetOf(m_hWnd))
            widget->setCursor(Vertical(side) ? Qt::SplitHCursor : Qt::SplitVCursor);
    }
    // Whether the layout running now gave the bar a place.
    bool m_placed = false;

protected:
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, ::GetSysColor(COLOR_3DFACE));
    }
    void OnLButtonDown(UINT, CPoint point) {
        // Kept in screen coordinates, since the layout moves the bar itself during the drag and
        // client coordinates would shift with it.
        ClientToScreen(&point);
        m_start = point;
        m_startSize = m_pane.GetDockSize();
        m_tracking = true;
        SetCapture();
    }
    void OnMouseMove(UINT, CPoint point) {
        if (!m_tracking)
            return;
        ClientToScreen(&point);
        CRect client;
        m_frame.GetClientRect(&client);
        CSize size = m_startSize;
        // The bar follows the pointer: a left or top pane grows with it, a right or bottom one
        // against it.
        const int moved = Vertical(m_side) ? point.x - m_start.x : point.y - m_start.y;
        const int grows = (m_side == CBRS_ALIGN_LEFT || m_side == CBRS_ALIGN_TOP) ? moved : -moved;
        const int extent = Vertical(m_side) ? client.Width() : client.Height();
        // Leaves room for a smallest pane and a bar beside this one. In a small frame the limit is
        // raised to the smallest size, as std::clamp needs its lower bound not above its upper
        // one.
        const int largest = std::max(kSmallestDockedPane, extent - kSmallestDockedPane - kPaneSplitterThickness);
        int& across = Vertical(m_side) ? size.cx : size.cy;
        // Counted from the size at the button press, so steps do not add up: from 200 with the
        // pointer 40 to the right, a left pane becomes 240 and a right one 160.
        across = std::clamp(across + grows, kSmallestDockedPane, largest);
        m_pane.SetDockSize(size);
        m_frame.RecalcLayout();
    }
    void OnLButtonUp(UINT nFlags, CPoint point) {
        if (!m_tracking)
            return;
        OnMouseMove(nFlags, point);
        // Cleared before the capture goes, so a message caused by the release finds the drag over.
        m_tracking = false;
        ReleaseCapture();
    }
    void OnCaptureChanged(CWnd* pWnd) {
        // Capture taken by another window ends the drag and keeps the size reached.
        if (pWnd != this)
            m_tracking = false;
    }
    DECLARE_MESSAGE_MAP()

private:
    CFrameWnd& m_frame;
    CDockablePane& m_pane;
    DWORD m_side = 0;
    bool m_tracking = false;
    CPoint m_start;
    CSize m_startSize;
};

BEGIN_MESSAGE_MAP(PaneSplitterBar, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
END_MESSAGE_MAP()

PaneSplitters::PaneSplitters(CFrameWnd& frame) : m_frame(frame) {}

PaneSplitters::~PaneSplitters() = default;

void PaneSplitters::Place(CDockablePane& pane, DWORD side, const CRect& place) {
    std::unique_ptr<PaneSplitterBar>& bar = m_bars[&pane];
    if (!bar) {
        bar = std::make_unique<PaneSplitterBar>(m_frame, pane);
        // On failure the map keeps an empty entry: the other methods skip it, and the next Place
        // tries again.
        if (!bar->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), &m_frame, 0)) {
            bar.reset();
            return;
        }
    }
    bar->SetSide(side);
    // The bar lies over the pane's inner edge, above it.
    CRect strip = place;
    // A pane narrower than the bar is covered whole, and the strip does not reach outside it.
    const int thickness = std::min(kPaneSplitterThickness, Vertical(side) ? place.Width() : place.Height());
    switch (side) {
    // With a place from 0 to 200 and a thickness of 4, the strip runs from 196 to 200.
    case CBRS_ALIGN_LEFT: strip.left = strip.right - thickness; break;
    case CBRS_ALIGN_RIGHT: strip.right = strip.left + thickness; break;
    case CBRS_ALIGN_TOP: strip.top = strip.bottom - thickness; break;
    default: strip.bottom = strip.top + thickness; break;
    }
    bar->MoveWindow(&strip);
    bar->ShowWindow(SW_SHOWNA);
    if (QWidget* widget = WidgetOf(bar->m_hWnd))
        widget->raise();
    bar->m_placed = true;
}

// A layout calls BeginLayout, then Place for the panes that get a bar, then EndLayout, which hides
// the bars left unplaced.
void PaneSplitters::BeginLayout() {
    for (auto& [pane, bar] : m_bars)
        if (bar)
            bar->m_placed = false;
}

void PaneSplitters::EndLayout() {
    for (auto& [pane, bar] : m_bars)
        if (bar && !bar->m_placed && bar->m_hWnd)
            bar->ShowWindow(SW_HIDE);
}

CWnd* PaneSplitters::BarOf(const CDockablePane& pane) const {
    const auto found = m_bars.find(&pane);
    if (found == m_bars.end() || !found->second || !found->second->m_hWnd || !found->second->IsWindowVisible())
        return nullptr;
    return found->second.get();
}

// Destroys the bar with its window; needed before the pane goes, as the bar refers to it.
void PaneSplitters::Forget(const CDockablePane& pane) { m_bars.erase(&pane); }

}  // namespace platform::ui
