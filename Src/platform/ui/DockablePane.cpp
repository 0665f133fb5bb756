// Docking panes with a caption (CDockablePane).

#include "platform/ui/Frame.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/internal/AutoHide.h"
#include "platform/ui/internal/FramePeers.h"
#include "platform/ui/internal/QtPeer.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace platform::ui {
namespace {

// The size small icons are drawn at (captions and tabs).
int SmallIconSize() { return GetSystemMetrics(SM_CXSMICON); }

// The icon handle travels as a number in a dynamic property of the widget; a widget without the
// property counts as handle 0.
QIcon SmallIconOf(const QWidget& widget) {
    const QVariant handle = widget.property("sonvaraSmallIcon");
    return IconOfHandle(reinterpret_cast<HICON>(handle.isValid() ? handle.value<quintptr>() : 0));
}

// The Qt side of a pane: a frame widget with a caption label along its top, which in turn carries
// the icon and the pin button. Mouse input on the caption goes to the pane as non-client messages,
// and changes of the frame's dynamic properties update icon and pin.
class PanePeer : public InsetPeer {
public:
    using InsetPeer::InsetPeer;
    QLabel* Caption() const { return m_caption; }

protected:
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW& cs) override {
        QWidget* frame = WndPeer::MakeWidget(parent, cs);
        frame->installEventFilter(&m_iconChanges);
        m_caption = new QLabel(frame);
        m_caption->installEventFilter(&m_captionInput);
        // Icon and pin are children of the caption label, so they move with it and their positions
        // count from its corner.
        m_pin = new QToolButton(m_caption);
        m_pin->setAutoRaise(true);
        // A click on the pin must not take the keyboard focus away from the window that has it.
        m_pin->setFocusPolicy(Qt::NoFocus);
        m_pin->hide();
        QObject::connect(m_pin, &QToolButton::clicked, m_pin, [this] {
            const QPoint at = QCursor::pos();
            // The click is delivered as a button release over HTMAXBUTTON. The message map sends
            // it to OnCaptionUp, the same handler as a release on the caption, and the hit code
            // tells the two apart.
            Deliver(Handle(), WM_NCLBUTTONUP, static_cast<WPARAM>(HTMAXBUTTON),
                    MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
        });
        m_caption->setText(ToQString(cs.lpszName));
        m_caption->setAutoFillBackground(true);
        m_caption->setContentsMargins(4, 2, 4, 2);
        QPalette palette = m_caption->palette();
        palette.setColor(QPalette::Window, ToQColor(GetSysColor(COLOR_INACTIVECAPTION)));
        palette.setColor(QPalette::WindowText, ToQColor(GetSysColor(COLOR_INACTIVECAPTIONTEXT)));
        m_caption->setPalette(palette);
        m_icon = new QLabel(m_caption);
        m_icon->hide();
        return frame;
    }
    int TopInset() const override {
        // The taller of the text and the icon with a pixel above and below; 0 until MakeWidget has
        // made the caption.
        return m_caption ? std::max(m_caption->sizeHint().height(), SmallIconSize() + 2) : 0;
    }
    void LayoutChrome(int width) override {
        if (!m_caption)
            return;
        const int height = TopInset();
        m_caption->setGeometry(0, 0, width, height);
        const int size = SmallIconSize();
        m_icon->setGeometry(kIconMargin, (height - size) / 2, size, size);
        // The pin keeps to the right edge: at width 200 it starts at 200 - 16 - 4 = 180.
        m_pin->setGeometry(width - kPinSize - kIconMargin, (height - kPinSize) / 2, kPinSize, kPinSize);
    }
    void ApplyText(const QString& text) override {
        if (m_caption)
            m_caption->setText(text);
    }
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }

private:
    static constexpr int kIconMargin = 4;
    static constexpr int kPinSize = 16;

    // The pin: upright while the pane is docked, lying while it is auto-hidden.
    void ShowPinButton() {
        if (!m_pin || !Widget())
            return;
        // An unset property reads as 0 and hides the pin; 1 draws it upright, any other value
        // lying.
        const int pin = Widget()->property("sonvaraPin").toInt();
        m_pin->setVisible(pin != 0);
        if (pin == 0)
            return;
        QPixmap picture(12, 12);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setPen(ToQColor(GetSysColor(COLOR_INACTIVECAPTIONTEXT)));
        if (pin == 1) {
            painter.drawRect(3, 1, 5, 6);
            painter.drawLine(1, 7, 10, 7);
            painter.drawLine(6, 8, 6, 11);
        } else {
            painter.drawRect(5, 3, 6, 5);
            painter.drawLine(4, 1, 4, 10);
            painter.drawLine(0, 6, 3, 6);
        }
        // The painter has to finish before the picture is copied into the icon.
        painter.end();
        m_pin->setIcon(QIcon(picture));
        m_pin->setToolTip(pin == 1 ? QStringLiteral("Auto Hide") : QStringLiteral("Dock"));
    }

    // Presses, moves, releases and double clicks on the caption go to the pane as
    // non-client messages at the caption, with screen points.
    class CaptionInput : public QObject {
    public:
        explicit CaptionInput(PanePeer& peer) : m_peer(peer) {}
        bool eventFilter(QObject*, QEvent* event) override {
            UINT message = 0;
            switch (event->type()) {
            case QEvent::MouseButtonPress: message = WM_NCLBUTTONDOWN; break;
            case QEvent::MouseButtonRelease: message = WM_NCLBUTTONUP; break;
            case QEvent::MouseButtonDblClick: message = WM_NCLBUTTONDBLCLK; break;
            case QEvent::MouseMove: message = WM_NCMOUSEMOVE; break;
            default: return false;
            }
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Qt reports no changed button for a move, so moves are judged by the buttons held
            // down and the other events by the button that caused them.
            const bool left = message == WM_NCMOUSEMOVE ? (mouse->buttons() & Qt::LeftButton) != 0
                                                        : mouse->button() == Qt::LeftButton;
            if (!left)
                return false;
            const QPoint at = mouse->globalPosition().toPoint();
            // Screen points left of or above the main monitor are negative; the cast keeps their
            // low 16 bits, so -20 travels as 0xFFEC and must be read back as a signed value.
            Deliver(m_peer.Handle(), message, static_cast<WPARAM>(HTCAPTION),
                    MAKELPARAM(static_cast<WORD>(at.x()), static_cast<WORD>(at.y())));
            // The event ends here; the label does not handle it as well.
            return true;
        }

    private:
        PanePeer& m_peer;
    };

    // The small icon (SetIcon with bBigIcon false) stands before the caption text.
    void ShowSmallIcon() {
        if (!m_caption || !Widget())
            return;
        const QIcon icon = SmallIconOf(*Widget());
        const int size = SmallIconSize();
        m_icon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(size, size));
        m_icon->setVisible(!icon.isNull());
        // The text starts behind the icon: with a 16-pixel icon the left margin is 2 * 4 + 16 =
        // 24, without one it is 4.
        m_caption->setContentsMargins(icon.isNull() ? kIconMargin : 2 * kIconMargin + size, 2, kIconMargin, 2);
    }

    // Watches the frame for the two properties, so whoever sets an icon or a pin state needs only
    // the widget and not this class.
    class IconChanges : public QObject {
    public:
        explicit IconChanges(PanePeer& peer) : m_peer(peer) {}
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::DynamicPropertyChange) {
                const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
                if (name == "sonvaraSmallIcon")
                    m_peer.ShowSmallIcon();
                else if (name == "sonvaraPin")
                    m_peer.ShowPinButton();
            }
            // The frame still gets the event itself.
            return false;
        }

    private:
        PanePeer& m_peer;
    };

    // Qt's parent widgets own these three; they are null until MakeWidget runs.
    QLabel* m_caption = nullptr;
    QLabel* m_icon = nullptr;
    QToolButton* m_pin = nullptr;
    IconChanges m_iconChanges{*this};
    CaptionInput m_captionInput{*this};
};

// Runs during static initialisation, so the class is known before a pane calls CreateEx with
// kPaneClass.
const bool g_dockablePaneRegistered = [] {
    RegisterControlClass(kPaneClass, &MakePeer<PanePeer>, nullptr);
    return true;
}();

}  // namespace
}  // namespace platform::ui

namespace {

CString DockablePaneCaption(const CWnd& pane) {
    CString caption;
    pane.GetWindowText(caption);
    return caption;
}

// Each tab shows its pane's small icon.
void ShowTabIcons(CWnd& strip, const std::vector<CDockablePane*>& panes) {
    // The handles are gathered on the calling thread; only the Qt widgets are touched on the GUI
    // thread.
    std::vector<HWND> windows;
    for (const CDockablePane* pane : panes)
        windows.push_back(pane->m_hWnd);
    platform::ui::RunOnGuiThread([&] {
        QWidget* widget = platform::ui::WidgetOf(strip.m_hWnd);
        QTabBar* bar = widget ? widget->findChild<QTabBar*>() : nullptr;
        if (!bar)
            return;
        const int size = platform::ui::SmallIconSize();
        bar->setIconSize(QSize(size, size));
        // Tab i takes the icon of panes[i], so callers pass the open panes in tab order. The two
        // bounds cover a strip and a list of different lengths.
        for (int i = 0; i < bar->count() && i < static_cast<int>(windows.size()); ++i) {
            QWidget* pane = platform::ui::WidgetOf(windows[static_cast<size_t>(i)]);
            bar->setTabIcon(i, pane ? platform::ui::SmallIconOf(*pane) : QIcon());
        }
    });
}

}  // namespace

// The tabs along the bottom of a group of tabbed panes; a chosen tab shows its pane.
class CDockablePaneTabStrip : public CTabCtrl {
public:
    explicit CDockablePaneTabStrip(CDockablePane* host) : m_host(host) {}
    // Not owned. When the first pane leaves its group, DetachFromTabWnd points this at the next
    // one.
    CDockablePane* m_host;

protected:
    void OnSelChange(NMHDR*, LRESULT* result) {
        *result = 0;
        // Tabs stand for the open panes only.
        const std::vector<CDockablePane*> open = m_host->OpenTabPanes();
        const int chosen = GetCurSel();
        // GetCurSel gives -1 when no tab is chosen.
        if (chosen < 0 || chosen >= static_cast<int>(open.size()))
            return;
        // The tab number counts open panes, SetActiveTab counts all of them. With A, B, C and B
        // closed, tab 1 is C, which is index 2 in the group.
        const std::vector<CDockablePane*> all = m_host->GetTabGroup();
        m_host->SetActiveTab(
            static_cast<int>(std::find(all.begin(), all.end(), open[static_cast<size_t>(chosen)]) - all.begin()));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CDockablePaneTabStrip, CTabCtrl)
ON_NOTIFY_REFLECT(TCN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

IMPLEMENT_DYNAMIC(CDockablePane, CBasePane)

BEGIN_MESSAGE_MAP(CDockablePane, CBasePane)
ON_WM_SIZE()
ON_WM_CONTEXTMENU()
ON_WM_DESTROY()
ON_MESSAGE(WM_NCLBUTTONDOWN, OnCaptionDown)
ON_MESSAGE(WM_NCMOUSEMOVE, OnCaptionMove)
ON_MESSAGE(WM_NCLBUTTONUP, OnCaptionUp)
ON_MESSAGE(WM_NCLBUTTONDBLCLK, OnCaptionDoubleClick)
END_MESSAGE_MAP()

CDockablePane::CDockablePane() = default;

CDockablePane::~CDockablePane() {
    m_drag.reset();
    // Takes the pane out of the group's list, which holds plain pointers and would otherwise keep
    // one to a dead pane.
    DetachFromTabWnd();
    if (m_floatWnd) {
        // The pane goes before the window it floats in, while it is still whole.
        if (m_hWnd)
            DestroyWindow();
        if (m_floatWnd->m_hWnd)
            m_floatWnd->DestroyWindow();
    }
}

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, const RECT& rect, BOOL bHasGripper, UINT nID,
                           DWORD dwStyle, DWORD dwTabbedStyle, DWORD dwControlBarStyle, CCreateContext*) {
    // Only the size of the rectangle is used; its position is dropped.
    const CRect area(rect);
    return Create(lpszCaption, pParentWnd, CSize(area.Width(), area.Height()), bHasGripper, nID, dwStyle, dwTabbedStyle,
                  dwControlBarStyle);
}

BOOL CDockablePane::Create(LPCTSTR lpszCaption, CWnd* pParentWnd, CSize sizeDefault, BOOL, UINT nID, DWORD dwStyle,
                           DWORD, DWORD dwControlBarStyle) {
    if (!pParentWnd)
        return FALSE;
    m_sizeDefault = sizeDefault;
    m_dwControlBarStyle = dwControlBarStyle;
    // The low part of dwStyle carries the bar's styles. A pane without a side is given the left
    // one, so that it has a place to dock.
    m_dwStyle = dwStyle & CBRS_ALL;
    if (!(m_dwStyle & CBRS_ALIGN_ANY))
        m_dwStyle |= CBRS_ALIGN_LEFT;
    // The high word holds the window styles. CBRS_GRIPPER lies there too and is removed, as
    // CreateEx would read it as a window style.
    const DWORD windowStyle = (dwStyle & 0xFFFF0000 & ~CBRS_GRIPPER) | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (!CWnd::CreateEx(0, platform::ui::kPaneClass, lpszCaption, windowStyle,
                        CRect(0, 0, sizeDefault.cx, sizeDefault.cy), pParentWnd, nID))
        return FALSE;
    JoinDockSite();
    ShowPin();
    return TRUE;
}

// A pane is in one of four states, tested in this order: floating, auto-hidden, in a tab group, or
// docked alone. Each has its own meaning of shown.
void CDockablePane::ShowPane(BOOL bShow, BOOL, BOOL bActivate) {
    if (m_floatWnd) {
        // The pane itself stays shown inside its floating window, and that window is shown or
        // hidden. IsPaneOpen therefore asks the floating window.
        ShowWindow(SW_SHOW);
        m_floatWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    } else if (m_autoHide) {
        if (m_pDockSite && m_pDockSite->m_autoHide) {
            m_pDockSite->m_autoHide->SetOpen(*this, bShow != FALSE);
            m_pDockSite->RecalcLayout();
        }
    } else if (CDockablePane* host = m_tabHost) {
        // Closing a tab only sets this flag. The strip is then refilled without it, and
        // ShowTabGroup moves on to the first open pane if the closed one was on top.
        m_closedInGroup = !bShow;
        if (bShow) {
            const auto found = std::find(host->m_tabPanes.begin(), host->m_tabPanes.end(), this);
            host->m_activeTab = static_cast<int>(found - host->m_tabPanes.begin());
        }
        host->RefillTabStrip();
        host->ShowTabGroup();
    } else {
        ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        if (m_pDockSite)
            m_pDockSite->RecalcLayout();
    }
    if (bShow && bActivate && m_hWnd)
        SetFocus();
}

CDockablePane* CDockablePane::Containing(CWnd* child) {
    // The search starts at the parent, so a pane passed in is not its own answer.
    CWnd* parent = child != nullptr ? child->GetParent() : nullptr;
    while (parent != nullptr && dynamic_cast<CDockablePane*>(parent) == nullptr)
        parent = parent->GetParent();
    // The loop ends at null or at a window that passed the dynamic_cast, so the static cast holds.
    return static_cast<CDockablePane*>(parent);
}

bool CDockablePane::IsPaneOpen() const {
    if (!m_hWnd)
        return false;
    if (m_floatWnd)
        return m_floatWnd->m_hWnd && m_floatWnd->IsWindowVisible();
    if (m_autoHide)
        return m_pDockSite && m_pDockSite->m_autoHide && m_pDockSite->m_autoHide->IsOpen(*this);
    if (!m_tabHost)
        return IsWindowVisible() != FALSE;
    // A pane hidden behind another tab still counts as open, so its own visibility is not asked
    // here.
    return !m_closedInGroup && m_tabHost->TakesDockPlace();
}

HICON CDockablePane::SetIcon(HICON hIcon, BOOL bBigIcon) {
    HICON previous = CWnd::SetIcon(hIcon, bBigIcon);
    // The tab shows the same icon as the caption. A strip exists only within a group, so m_tabHost
    // is set here.
    if (CWnd* strip = GetTabStrip(); strip && strip->m_hWnd)
        ShowTabIcons(*strip, m_tabHost->OpenTabPanes());
    return previous;
}

BOOL CDockablePane::IsVisible() const { return IsWindowVisible(); }

CSize CDockablePane::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size = m_sizeDefault;
    if (bStretch && m_pDockSite) {
        CRect client;
        m_pDockSite->GetClientRect(&client);
        if (bHorz)
            size.cx = client.Width();
        else
            size.cy = client.Height();
    }
    return size;
}

// The difference between window and client height, so any border of the window counts as well.
int CDockablePane::GetCaptionHeight() const {
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    return window.Height() - client.Height();
}

void CDockablePane::OnSize(UINT, int, int) { AdjustLayout(); }

void CDockablePane::OnContextMenu(CWnd*, CPoint) {}

// Puts this pane at the end of the target's group and makes that group first if the target stands
// alone. Returns the pane that leads the group, or null when it did not join.
CDockablePane* CDockablePane::AttachToTabWnd(CDockablePane* pTabControlBarAttachTo, AFX_DOCK_METHOD, BOOL bSetActive,
                                             CDockablePane** ppTabbedControlBar) {
    if (ppTabbedControlBar)
        *ppTabbedControlBar = nullptr;
    if (!pTabControlBarAttachTo || !m_hWnd || !pTabControlBarAttachTo->m_hWnd)
        return nullptr;
    CDockablePane* host = pTabControlBarAttachTo->GetTabGroupHost();
    if (host == GetTabGroupHost())
        return nullptr;  // already in that group, or attached to itself
    // The strip is a child of the host's parent and the site lays out the group, so both panes
    // need the same parent and the host a dock site.
    if (!host->m_pDockSite || GetParent() != host->GetParent())
        return nullptr;
    DetachFromTabWnd();
    if (!host->m_tabStrip) {
        auto strip = std::make_unique<CDockablePaneTabStrip>(host);
        if (!strip->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | TCS_BOTTOM, CRect(0, 0, 0, 0), host->GetParent(),
                           0))
            return nullptr;
        // Narrow, the tabs cut their captions short at the end: each tab fits the strip and
        // reads from its start.
        if (QWidget* panel = platform::ui::WidgetOf(strip->m_hWnd))
            if (auto* bar = panel->findChild<QTabBar*>())
                bar->setElideMode(Qt::ElideRight);
        host->m_tabStrip = std::move(strip);
        // The host is the first member of its own list and its own m_tabHost; TakesDockPlace
        // recognises the leader by that. The list, strip and active index of a group live in the
        // leader alone.
        host->m_tabPanes = {host};
        host->m_activeTab = 0;
        host->m_tabHost = host;
        host->m_closedInGroup = false;
    }
    host->m_tabPanes.push_back(this);
    m_tabHost = host;
    m_tabPanes.clear();
    m_closedInGroup = false;
    const int index = static_cast<int>(host->m_tabPanes.size()) - 1;
    // The new tab has to exist before ShowTabGroup can select it.
    host->RefillTabStrip();
    // The group sits where its first pane sits.
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | (host->m_dwStyle & CBRS_ALIGN_ANY);
    if (m_pDockSite != host->m_pDockSite) {
        if (m_pDockSite)
            m_pDockSite->RemovePane(this);
        host->m_pDockSite->AddPane(this);
    }
    // Without bSetActive the former tab stays on top, and ShowTabGroup hides the new pane behind
    // it.
    if (bSetActive)
        host->m_activeTab = index;
    host->ShowTabGroup();
    if (ppTabbedControlBar)
        *ppTabbedControlBar = host;
    return host;
}

// Takes this pane out of its group, hands the group on if this pane led it, and dissolves it when
// one pane is left. Without a group it does nothing, so OnDestroy and the destructor may both call
// it.
void CDockablePane::DetachFromTabWnd() {
    if (!m_tabHost)
        return;
    CDockablePane* host = m_tabHost;
    std::vector<CDockablePane*>& panes = host->m_tabPanes;
    const auto found = std::find(panes.begin(), panes.end(), this);
    const int index = found == panes.end() ? -1 : static_cast<int>(found - panes.begin());
    if (index >= 0)
        panes.erase(found);
    const bool wasClosed = m_closedInGroup;
    m_closedInGroup = false;
    // Taken out of the host for now: it goes to the next leader or back to the host, and is
    // destroyed at the end when no pane remains.
    std::unique_ptr<CDockablePaneTabStrip> strip = std::move(host->m_tabStrip);
    int active = host->m_activeTab;
    // Keeps the same pane active: if index 0 leaves while 2 is active, that pane is now at 1.
    if (index >= 0 && index < active)
        --active;
    m_tabHost = nullptr;
    if (this == host) {
        // The next pane carries the group on.
        std::vector<CDockablePane*> rest = std::move(panes);
        // `panes` is this pane's own list here; clearing it gives the moved-from vector a definite
        // empty state.
        panes.clear();
        if (!rest.empty()) {
            CDockablePane* next = rest.front();
            next->m_tabPanes = rest;
            next->m_tabStrip = std::move(strip);
            // Without this a click on a tab would still go to the pane that has left.
            next->m_tabStrip->m_host = next;
            next->m_dwStyle = (next->m_dwStyle & ~CBRS_ALIGN_ANY) | (m_dwStyle & CBRS_ALIGN_ANY);
            for (CDockablePane* pane : rest)
                pane->m_tabHost = next;
            host = next;
        } else {
            host = nullptr;
        }
    } else {
        host->m_tabStrip = std::move(strip);
    }
    if (wasClosed && m_hWnd)
        ShowWindow(SW_HIDE);  // a closed pane stays hidden on its own
    if (host) {
        // A group reaching this point has at least one pane, so the range is valid. If the active
        // pane was the last of three, 2 is cut to 1 and its left neighbour takes over.
        host->m_activeTab = std::clamp(active, 0, static_cast<int>(host->m_tabPanes.size()) - 1);
        if (host->m_tabPanes.size() == 1) {
            // One pane left: no group any more, shown unless it was closed.
            if (host->m_tabStrip && host->m_tabStrip->m_hWnd)
                host->m_tabStrip->DestroyWindow();
            host->m_tabStrip.reset();
            host->m_tabPanes.clear();
            host->m_tabHost = nullptr;
            host->m_activeTab = 0;
            // The closed flag has a meaning only inside a group, so it is turned into plain window
            // visibility and then reset.
            if (host->m_hWnd)
                host->ShowWindow(host->m_closedInGroup ? SW_HIDE : SW_SHOW);
            host->m_closedInGroup = false;
        } else {
            host->RefillTabStrip();
        }
        // ShowTabGroup lays out the site itself; a pane whose group was just dissolved needs the
        // explicit call.
        if (host->m_hWnd && host->m_tabHost)
            host->ShowTabGroup();
        else if (host->m_pDockSite)
            host->m_pDockSite->RecalcLayout();
    }
    if (strip && strip->m_hWnd)
        strip->DestroyWindow();
}

// A copy, so the caller's list stays intact when panes join or leave; the pointers in it are not
// owned.
std::vector<CDockablePane*> CDockablePane::GetTabGroup() const {
    return m_tabHost ? m_tabHost->m_tabPanes : std::vector<CDockablePane*>{};
}

int CDockablePane::GetActiveTab() const { return m_tabHost ? m_tabHost->m_activeTab : -1; }

// May be called on any pane of the group. nTab counts closed panes too, and choosing a closed one
// is refused.
BOOL CDockablePane::SetActiveTab(int nTab) {
    CDockablePane* host = m_tabHost;
    if (!host || nTab < 0 || nTab >= static_cast<int>(host->m_tabPanes.size()) ||
        host->m_tabPanes[static_cast<size_t>(nTab)]->m_closedInGroup)
        return FALSE;
    host->m_activeTab = nTab;
    host->ShowTabGroup();
    return TRUE;
}

// Reads this pane's own list, which is filled only in the group's leader; on other panes the
// result is empty.
std::vector<CDockablePane*> CDockablePane::OpenTabPanes() const {
    std::vector<CDockablePane*> open;
    for (CDockablePane* pane : m_tabPanes)
        if (!pane->m_closedInGroup)
            open.push_back(pane);
    return open;
}

// Tab i stands for the i-th open pane, so this has to run whenever the list or a closed flag
// changes. Removing the items loses the selection, which ShowTabGroup sets again.
void CDockablePane::RefillTabStrip() {
    if (!m_tabStrip || !m_tabStrip->m_hWnd)
        return;
    m_tabStrip->DeleteAllItems();
    int item = 0;
    for (CDockablePane* pane : OpenTabPanes())
        m_tabStrip->InsertItem(item++, DockablePaneCaption(*pane));
    ShowTabIcons(*m_tabStrip, OpenTabPanes());
}

CWnd* CDockablePane::GetTabStrip() const { return m_tabHost ? m_tabHost->m_tabStrip.get() : nullptr; }

void CDockablePane::ShowTabGroup() {
    // The shown tab is an open one (the first open when the chosen one was closed).
    const std::vector<CDockablePane*> open = OpenTabPanes();
    if (!open.empty() && m_tabPanes[static_cast<size_t>(m_activeTab)]->m_closedInGroup)
        m_activeTab =
            static_cast<int>(std::find(m_tabPanes.begin(), m_tabPanes.end(), open.front()) - m_tabPanes.begin());
    if (m_tabStrip && m_tabStrip->m_hWnd) {
        // Translates the group index into a tab number: with A closed and C active at index 2, C
        // is tab 1.
        const auto shown = std::find(open.begin(), open.end(), m_tabPanes[static_cast<size_t>(m_activeTab)]);
        if (shown != open.end())
            m_tabStrip->SetCurSel(static_cast<int>(shown - open.begin()));
        m_tabStrip->ShowWindow(open.empty() ? SW_HIDE : SW_SHOW);
    }
    // At most one pane of the group is shown; the others are hidden, as all of them share the same
    // rectangle.
    for (size_t i = 0; i < m_tabPanes.size(); ++i)
        if (m_tabPanes[i]->m_hWnd)
            m_tabPanes[i]->ShowWindow(static_cast<int>(i) == m_activeTab && !m_tabPanes[i]->m_closedInGroup ? SW_SHOW
                                                                                                            : SW_HIDE);
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
}

bool CDockablePane::TakesDockPlace() const {
    if (m_floatWnd || m_autoHide)
        return false;
    if (!m_tabHost)
        return CBasePane::TakesDockPlace();
    // If each member asked for a place of its own, the group would be laid out several times.
    if (m_tabHost != this)
        return false;  // the group's first pane places the group
    return std::any_of(m_tabPanes.begin(), m_tabPanes.end(), [](const CDockablePane* pane) {
        // Tests the style bit and not IsWindowVisible, which would also be false while a parent
        // window is hidden.
        return pane->m_hWnd && !pane->m_closedInGroup && (pane->GetStyle() & WS_VISIBLE) != 0;
    });
}

void CDockablePane::MoveToDockPlace(const CRect& place) {
    if (!m_tabHost || !m_tabStrip || !m_tabStrip->m_hWnd) {
        CBasePane::MoveToDockPlace(place);
        return;
    }
    CRect tab;
    // Used until there is a tab to measure; a tab 20 high gives a strip of 22.
    int stripHeight = 24;
    if (m_tabStrip->GetItemCount() > 0 && m_tabStrip->GetItemRect(0, &tab) && tab.Height() > 0)
        stripHeight = tab.Height() + 2;
    CRect panes = place;
    // The maximum keeps the height from going negative when the place is lower than the strip.
    panes.bottom = std::max(panes.top, panes.bottom - stripHeight);
    // The tabs follow the panes' captions (a language change sets them again).
    const std::vector<CDockablePane*> open = OpenTabPanes();
    for (size_t i = 0; i < open.size(); ++i) {
        const CString caption = DockablePaneCaption(*open[i]);
        TCHAR buffer[256] = {};
        TCITEM item{};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 255;
        if (m_tabStrip->GetItem(static_cast<int>(i), &item) && caption != buffer) {
            // TCITEM has one text pointer for reading and writing, hence the const_cast; SetItem
            // only reads through it.
            item.pszText = const_cast<LPTSTR>(static_cast<LPCTSTR>(caption));
            m_tabStrip->SetItem(static_cast<int>(i), &item);
        }
    }
    // The hidden panes are moved as well, so each one already has the right size when its tab is
    // chosen.
    for (CDockablePane* pane : m_tabPanes)
        pane->MoveWindow(&panes);
    ShowTabIcons(*m_tabStrip, open);
    // The strip takes what is left below: of a place 300 high with a strip of 22, the panes get
    // the top 278.
    m_tabStrip->MoveWindow(place.left, panes.bottom, place.Width(), place.bottom - panes.bottom);
}

// Undoes each tie while the window still exists: the drag, the auto-hide entry, the floating
// window and the tab group. The base class comes last.
void CDockablePane::OnDestroy() {
    m_drag.reset();
    if (m_autoHide && m_pDockSite && m_pDockSite->m_autoHide)
        m_pDockSite->m_autoHide->Remove(*this);
    m_autoHide = false;
    if (m_floatWnd && m_floatWnd->m_hWnd)
        m_floatWnd->ShowWindow(SW_HIDE);
    DetachFromTabWnd();
    CBasePane::OnDestroy();
}
