// What a frame window shows around its client area: the menu bar, and for a child frame (in an
// MDI client) the caption and border the system would draw, which move and size it.

#include "platform/core/Thread.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/FramePeers.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace platform::ui {

namespace {

// With a thick frame this is also the width of the band where a press starts sizing, because
// EdgesAt tests against m_border.
constexpr int kThickBorder = 4;
// Where the pointer sizes two sides at once, along each side from the corner.
constexpr int kCornerReach = 16;
// What stays of a window that is made small, besides its border.
constexpr int kSmallestWidth = 80;

}  // namespace

// One object filters the events of both the frame's widget and the caption label, so a drag
// started on either ends up in Follow. The style decides which parts exist, and the peer asks for
// the resulting sizes when it lays out.
class FramePeer::ChildChrome : public QObject {
public:
    explicit ChildChrome(FramePeer& peer) : m_peer(peer) {}

    // Can run again on every style change: the caption and button are created once, on the first
    // style with a caption, and afterwards only shown or hidden. A style without frame bits brings
    // border, sizing and caption back to nothing.
    void Apply(DWORD style) {
        QWidget* widget = m_peer.Widget();
        if (!widget)
            return;
        // The thick frame wins over the plain border. WS_CAPTION contains the WS_BORDER bit, so a
        // captioned window without WS_THICKFRAME still gets a border of 1.
        m_border = (style & WS_THICKFRAME) ? kThickBorder : (style & WS_BORDER) ? 1 : 0;
        m_sizing = (style & WS_THICKFRAME) != 0;
        // WS_CAPTION is two bits, one of them WS_BORDER. Testing for non-zero would give a caption
        // to a window that only has a border.
        const bool caption = (style & WS_CAPTION) == WS_CAPTION;
        if (caption && !m_caption) {
            m_caption = new QLabel(widget);
            m_caption->setObjectName(QStringLiteral("sonvaraCaption"));
            m_caption->setAutoFillBackground(true);
            // Uses the state kept in m_active, which ShowActive records even while there is no
            // label to colour.
            ShowActive(m_active);
            QFont bold = m_caption->font();
            bold.setBold(true);
            m_caption->setFont(bold);
            m_caption->setContentsMargins(4, 2, 4, 2);
            // SetText drops a text that comes before the label exists, so the current one is read
            // from the window here.
            m_caption->setText(ToQString(CaptionText()));
            m_caption->installEventFilter(this);
            // Beside the caption's text, not inside the label: a part of the window of its own.
            m_close = new QToolButton(widget);
            m_close->setObjectName(QStringLiteral("sonvaraCaptionClose"));
            m_close->setIcon(widget->style()->standardIcon(QStyle::SP_TitleBarCloseButton));
            m_close->setAutoRaise(true);
            m_close->setFocusPolicy(Qt::NoFocus);
            // The lambda captures the handle by value, not this, so a click doesn't touch the
            // chrome object. Closing goes through WM_SYSCOMMAND, as with a system caption, instead
            // of closing the widget directly.
            const HWND hwnd = m_peer.Handle();
            QObject::connect(m_close, &QToolButton::clicked, m_close,
                             [hwnd] { Deliver(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
        }
        // The button is created together with the label, so this test covers both pointers.
        if (m_caption) {
            m_caption->setVisible(caption);
            m_close->setVisible(caption && (style & WS_SYSMENU));
        }
        if (!m_watching) {
            widget->installEventFilter(this);
            // Without tracking, Qt sends moves only while a button is held, and the cursor could
            // not change as the pointer passes over the border.
            widget->setMouseTracking(true);
            m_watching = true;
        }
        widget->update();
    }

    // The caption in the active or the inactive caption's colours.
    void ShowActive(bool active) {
        m_active = active;
        if (!m_caption)
            return;
        QPalette colours = m_caption->palette();
        colours.setColor(QPalette::Window, ToQColor(GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION)));
        colours.setColor(QPalette::WindowText,
                         ToQColor(GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT)));
        m_caption->setPalette(colours);
    }

    // isHidden, unlike isVisible, stays false for a shown caption whose frame is not on screen
    // yet, so the height is already right for a layout done before the first show.
    int CaptionHeight() const {
        if (!m_caption || m_caption->isHidden())
            return 0;
        return std::max(m_caption->sizeHint().height(), 18);
    }
    int BorderWidth() const { return m_border; }

    // The width excludes the borders. With border 4, width 200 and caption height 18 the button is
    // 16 square at (187, 5), leaving one pixel of caption above, below and to its right.
    void Layout(int width) {
        if (!m_caption || m_caption->isHidden())
            return;
        const int height = CaptionHeight();
        m_caption->setGeometry(m_border, m_border, width, height);
        const int button = height - 2;
        m_close->setGeometry(m_border + width - button - 1, m_border + 1, button, button);
        m_close->raise();
    }

    void SetText(const QString& text) {
        if (m_caption)
            m_caption->setText(text);
    }

    // Returning true consumes the event; false lets the watched widget handle it as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        QWidget* widget = m_peer.Widget();
        if (!widget)
            return false;
        const bool onCaption = watched == m_caption;
        // The filter runs before the widget's own paint handling, so the border goes underneath
        // whatever the widget then draws.
        if (watched == widget && event->type() == QEvent::Paint) {
            PaintBorder(*widget);
            return false;
        }
        if (!onCaption && watched != widget)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() != Qt::LeftButton)
                return false;
            const QPoint at = widget->mapFromGlobal(mouse->globalPosition().toPoint());
            // Empty edges mean "move the whole window" once a drag runs. Only the caption may
            // start such a drag; a press inside the frame's widget but off the border is passed
            // on.
            m_edges = onCaption ? Qt::Edges() : EdgesAt(*widget, at);
            if (!onCaption && !m_edges)
                return false;
            m_dragging = true;
            // The drag is measured in global coordinates from the press, since positions relative
            // to the widget would shift as the window moves under the pointer.
            m_pressedAt = mouse->globalPosition().toPoint();
            m_startPlace = widget->geometry();
            widget->raise();
            Deliver(m_peer.Handle(), WM_CHILDACTIVATE, 0, 0);
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (!m_dragging) {
                if (!onCaption)
                    widget->setCursor(
                        CursorFor(EdgesAt(*widget, widget->mapFromGlobal(mouse->globalPosition().toPoint()))));
                return false;
            }
            Follow(*widget, mouse->globalPosition().toPoint() - m_pressedAt);
            return true;
        }
        case QEvent::MouseButtonRelease:
            if (!m_dragging || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
                return false;
            m_dragging = false;
            return true;
        // Qt reports the second press of a double click as this event, so it starts no drag; on
        // the caption it is swallowed.
        case QEvent::MouseButtonDblClick: return onCaption;
        case QEvent::Leave:
            if (!onCaption && !m_dragging)
                widget->unsetCursor();
            return false;
        default: return false;
        }
    }

private:
    CString CaptionText() const {
        CWnd* wnd = CWnd::FromHandlePermanent(m_peer.Handle());
        CString text;
        if (wnd)
            wnd->GetWindowText(text);
        return text;
    }

    // Only points within the border band count, and only with a thick frame. In a 200 by 100
    // window with border 4, (1, 50) gives the left edge, while (10, 1) gives top and left because
    // 10 is below kCornerReach.
    Qt::Edges EdgesAt(const QWidget& widget, QPoint at) const {
        if (!m_sizing || m_border <= 0)
            return {};
        const QRect all = widget.rect();
        const bool nearLeft = at.x() < m_border, nearRight = at.x() >= all.width() - m_border;
        const bool nearTop = at.y() < m_border, nearBottom = at.y() >= all.height() - m_border;
        if (!nearLeft && !nearRight && !nearTop && !nearBottom)
            return {};
        // On a side near a corner the pointer takes both sides of the corner.
        const bool cornerX = at.x() < kCornerReach || at.x() >= all.width() - kCornerReach;
        const bool cornerY = at.y() < kCornerReach || at.y() >= all.height() - kCornerReach;
        Qt::Edges edges;
        if (nearLeft || ((nearTop || nearBottom) && cornerX && at.x() < kCornerReach))
            edges |= Qt::LeftEdge;
        if (nearRight || ((nearTop || nearBottom) && cornerX && at.x() >= all.width() - kCornerReach))
            edges |= Qt::RightEdge;
        if (nearTop || ((nearLeft || nearRight) && cornerY && at.y() < kCornerReach))
            edges |= Qt::TopEdge;
        if (nearBottom || ((nearLeft || nearRight) && cornerY && at.y() >= all.height() - kCornerReach))
            edges |= Qt::BottomEdge;
        return edges;
    }

    static Qt::CursorShape CursorFor(Qt::Edges edges) {
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        // Left with top, or right with bottom, makes the two comparisons equal and gives the
        // falling diagonal; mixed corners give the rising one.
        if (horizontal && vertical)
            return ((edges & Qt::LeftEdge) != 0) == ((edges & Qt::TopEdge) != 0) ? Qt::SizeFDiagCursor
                                                                                 : Qt::SizeBDiagCursor;
        return horizontal ? Qt::SizeHorCursor : vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
    }

    // The window follows the pointer moved by offset since the press: all of it (the caption),
    // or the sides grabbed; the caption stays within the parent, so the window can be grabbed again.
    void Follow(QWidget& widget, QPoint offset) {
        // Each move starts again from the geometry at the press, so limits applied on the way
        // leave no lasting offset when the pointer comes back.
        QRect place = m_startPlace;
        const int smallestWidth = kSmallestWidth + 2 * m_border;
        const int smallestHeight = CaptionHeight() + 2 * m_border;
        if (!m_edges) {
            place.translate(offset);
            if (const QWidget* parent = widget.parentWidget(); parent && !parent->size().isEmpty()) {
                // A window 200 wide in a parent 500 wide can have its left side between -120 and
                // 420, so 80 pixels stay reachable. The max with 0 keeps the upper bound from
                // falling below the lower one, which std::clamp requires.
                const int keep = std::min(place.width(), kSmallestWidth);
                place.moveLeft(std::clamp(place.left(), keep - place.width(), std::max(parent->width() - keep, 0)));
                place.moveTop(std::clamp(place.top(), 0, std::max(parent->height() - smallestHeight, 0)));
            }
        } else {
            // QRect::right() is left + width - 1, hence the ones here. With left 100, width 200
            // and a smallest width of 88, the left side stops at 300 - 88 = 212 and the right side
            // doesn't move.
            if (m_edges & Qt::LeftEdge)
                place.setLeft(std::min(place.left() + offset.x(), place.right() + 1 - smallestWidth));
            if (m_edges & Qt::RightEdge)
                place.setRight(std::max(place.right() + offset.x(), place.left() + smallestWidth - 1));
            // The top also stops at 0, or sizing could push the caption above the parent.
            if (m_edges & Qt::TopEdge)
                place.setTop(std::max(std::min(place.top() + offset.y(), place.bottom() + 1 - smallestHeight), 0));
            if (m_edges & Qt::BottomEdge)
                place.setBottom(std::max(place.bottom() + offset.y(), place.top() + smallestHeight - 1));
        }
        if (place == widget.geometry())
            return;
        const HWND hwnd = m_peer.Handle();
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (m_edges ? 0 : SWP_NOSIZE);
        // SetWindowPos is called only on the thread that owns the window. When the pointer events
        // arrive on another thread, the peer places the widget instead.
        if (GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId())
            ::SetWindowPos(hwnd, nullptr, place.x(), place.y(), place.width(), place.height(), flags);
        else
            m_peer.Place(place.x(), place.y(), place.width(), place.height(), true, m_edges != 0);
    }

    void PaintBorder(QWidget& widget) const {
        if (m_border <= 0)
            return;
        QPainter painter(&widget);
        const QRect all = widget.rect();
        // Fills the whole widget, not just the band; the shadow outline and the highlight are
        // drawn over it.
        painter.fillRect(all, ToQColor(GetSysColor(COLOR_BTNFACE)));
        painter.setPen(ToQColor(GetSysColor(COLOR_BTNSHADOW)));
        // A one pixel pen draws the right and bottom lines one pixel beyond the rectangle's size,
        // so it is shrunk by one to stay inside the widget.
        painter.drawRect(all.adjusted(0, 0, -1, -1));
        if (m_border > 1) {
            painter.setPen(ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT)));
            painter.drawLine(1, 1, all.width() - 2, 1);
            painter.drawLine(1, 1, 1, all.height() - 2);
        }
    }

    FramePeer& m_peer;
    // The label and button are children of the frame's widget, which owns them through Qt's parent
    // relation; both are null until a style first asks for a caption.
    QLabel* m_caption = nullptr;
    QToolButton* m_close = nullptr;
    int m_border = 0;
    bool m_sizing = false;
    bool m_watching = false;
    bool m_dragging = false;
    bool m_active = true;
    Qt::Edges m_edges;
    QPoint m_pressedAt;
    QRect m_startPlace;
};

// Defined here because ChildChrome is a complete type only in this file, and delete needs that to
// run its destructor.
FramePeer::~FramePeer() { delete m_chrome; }

// Menu bar plus caption, without the border, which Border reports separately.
int FramePeer::TopInset() const {
    const int menu = m_menuBar && !m_menuBar->isHidden() ? m_menuBar->sizeHint().height() : 0;
    return menu + (m_chrome ? m_chrome->CaptionHeight() : 0);
}

QMargins FramePeer::Border() const {
    const int border = m_chrome ? m_chrome->BorderWidth() : 0;
    return QMargins(border, border, border, border);
}

// The width is that between the borders. The menu bar sits directly under the caption: with border
// 4 and caption 18 it starts at y 22, and a hidden caption counts as 0.
void FramePeer::LayoutChrome(int width) {
    const int border = m_chrome ? m_chrome->BorderWidth() : 0;
    const int caption = m_chrome ? m_chrome->CaptionHeight() : 0;
    if (m_chrome)
        m_chrome->Layout(width);
    if (m_menuBar && !m_menuBar->isHidden())
        m_menuBar->setGeometry(border, border + caption, width, m_menuBar->sizeHint().height());
}

void FramePeer::ApplyStyle(DWORD style) {
    // Either bit of WS_CAPTION is enough here, so a child with just WS_BORDER also gets chrome,
    // drawn as a thin border without caption.
    const bool framed = (style & WS_CHILD) && (style & (WS_CAPTION | WS_THICKFRAME));
    if (framed && !m_chrome)
        m_chrome = new ChildChrome(*this);
    // Existing chrome is kept when the window stops being framed; passing at most WS_CHILD makes
    // Apply clear the border and hide the caption.
    if (m_chrome)
        m_chrome->Apply(framed ? style : style & WS_CHILD);
    InsetPeer::ApplyStyle(style);
}

void FramePeer::ShowCaptionActive(bool active) {
    if (m_chrome)
        m_chrome->ShowActive(active);
}

// Measured from the widget's top, border included, such as 4 + 18 = 22. Without a visible caption
// it is 0 even when there is a border.
int FramePeer::CaptionBottom() const {
    return m_chrome && m_chrome->CaptionHeight() > 0 ? m_chrome->BorderWidth() + m_chrome->CaptionHeight() : 0;
}

void FramePeer::ApplyText(const QString& text) {
    InsetPeer::ApplyText(text);
    if (m_chrome)
        m_chrome->SetText(text);
}

}  // namespace platform::ui
