// The menu bar: a pane over the frame's menu, or a bar of its own that docks and floats, with
// personalised (shortened) menus.

#include "platform/ui/MFCMenuBar.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/PlatformUiTextIds.h"
#include "platform/ui/internal/FramePeers.h"
#include "platform/ui/internal/QtPeer.h"

#include "platform/core/LibraryStrings.h"

#include <QAction>
#include <QMenu>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <cwchar>
#include <sstream>

// With these defaults shortening is on, yet nothing is hidden until a list of basic commands is
// set (see IsCommandRarelyUsed).
BOOL CMFCMenuBar::s_showAll = FALSE;
BOOL CMFCMenuBar::s_recentlyUsed = TRUE;

namespace {

// The list is shared by all menu bars. It is allocated once and not freed, so it stays usable
// while other static objects are being destroyed; Usage works the same way.
std::vector<UINT>& BasicCommands() {
    static auto* commands = new std::vector<UINT>;
    return *commands;
}

// Command -> how often it was chosen from a bar's menus.
std::map<UINT, int>& Usage() {
    static auto* usage = new std::map<UINT, int>;
    return *usage;
}

int TotalUsage() {
    int total = 0;
    for (const auto& entry : Usage())
        total += entry.second;
    return total;
}

// The dynamic property that marks the expand entry, so that it can be told from the menu's own
// items.
constexpr const char* kExpandProperty = "sonvaraExpand";
// DropAt indexes this array with the position of the smallest distance, so the order here and in
// its distances array must match.
constexpr DWORD kSides[] = {CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM, CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT};
// How near a frame's side (pixels) a dropped bar docks there.
constexpr int kDockZone = 32;
// How far the pointer moves on the gripper before the bar is being dragged.
constexpr int kDragStart = 4;

bool IsExpandEntry(const QAction* action) { return action->property(kExpandProperty).toBool(); }

// Separators and the expand entry do not count, so a submenu holding nothing else is treated as
// empty.
bool ShowsAnItem(const QMenu& menu) {
    for (const QAction* action : menu.actions())
        if (action->isVisible() && !action->isSeparator() && !IsExpandEntry(action))
            return true;
    return false;
}

// The window a floating bar sits in: the bar fills it; closing it docks the bar again.
class MenuBarFloatWnd : public CWnd {
public:
    explicit MenuBarFloatWnd(CMFCMenuBar& bar) : m_bar(bar) {}

protected:
    void OnSize(UINT, int cx, int cy) {
        // WM_SIZE can arrive while the window is being created, before FloatPane has moved the bar
        // into it; the parent test ignores that one.
        if (!m_bar.m_hWnd || m_bar.GetParent() != this)
            return;
        m_bar.MoveWindow(0, 0, cx, cy);
        // A window manager that frames the window later takes its caption off the client area:
        // the window grows to take the entries again.
        if (!m_fitting) {
            // FitFloatWindow may resize this window and so bring another WM_SIZE in here. The flag
            // lets that nested call place the bar without starting a second fit.
            m_fitting = true;
            m_bar.FitFloatWindow();
            m_fitting = false;
        }
    }
    void OnClose() { m_bar.DockToFrameWindow(m_bar.GetLastDockSide()); }
    DECLARE_MESSAGE_MAP()

private:
    CMFCMenuBar& m_bar;
    bool m_fitting = false;
};

BEGIN_MESSAGE_MAP(MenuBarFloatWnd, CWnd)
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

}  // namespace

namespace platform::ui {
namespace {

// The bar's widget: one entry per top-level item of the menu, each opening its popup.
class MenuBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;
    ~MenuBarPeer() override {
        // The shortcuts are children of the frame's window, not of the bar, so they would stay
        // behind and keep the key taken. The QPointer is null where the window has already deleted
        // them.
        for (const QPointer<QShortcut>& shortcut : m_shortcuts)
            delete shortcut.data();
    }
    QToolBar* Bar() const { return m_bar; }

    void Fill(HMENU menu, HWND frame) {
        if (!m_bar)
            return;
        // An open popup belongs to the entries about to be removed, so it is closed first.
        CloseOpen();
        m_bar->clear();
        for (const QPointer<QShortcut>& shortcut : m_shortcuts)
            delete shortcut.data();
        m_shortcuts.clear();
        m_open = nullptr;
        if (!menu)
            return;
        const int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count; ++i) {
            // A popup's state carries its item count in the high byte.
            const HMENU popup = ::GetSubMenu(menu, i);
            // The mask matters because the item count overlaps the flag bits: a popup of 8 items
            // reports 0x0810, and its 0x0800 would read as MF_SEPARATOR and drop the entry.
            // Masked, it is 0x10, which is MF_POPUP alone.
            const UINT state = ::GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION) & (popup ? 0xFFu : ~0u);
            if (state & MF_SEPARATOR)
                continue;
            wchar_t text[256] = {};
            ::GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
            const bool enabled = !(state & (MF_GRAYED | MF_DISABLED));
            if (!popup) {
                const UINT id = ::GetMenuItemID(menu, i);
                QAction* action = m_bar->addAction(ToQString(CString(text)));
                action->setData(id);
                action->setEnabled(enabled);
                QObject::connect(action, &QAction::triggered, action, [this, frame, id] { Choose(frame, id); });
                continue;
            }
            // The menu stays empty until it is about to show; the handler below fills it.
            auto* sub = new QMenu(m_bar);
            sub->setTitle(ToQString(CString(text)));
            QAction* action = m_bar->addAction(ToQString(CString(text)));
            action->setMenu(sub);
            action->setEnabled(enabled);
            if (auto* button = qobject_cast<QToolButton*>(m_bar->widgetForAction(action))) {
                button->setPopupMode(QToolButton::InstantPopup);
                button->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
                // Alt and the entry's marked letter open it from the frame, as from a menu row.
                const QKeySequence mnemonic = QKeySequence::mnemonic(ToQString(CString(text)));
                // An entry without a marked letter gets no shortcut.
                if (QWidget* window = WidgetOf(frame); window && !mnemonic.isEmpty()) {
                    auto* shortcut = new QShortcut(mnemonic, window);
                    QPointer<QToolButton> target(button);
                    QObject::connect(shortcut, &QShortcut::activated, button, [target] {
                        // A hidden bar or a disabled entry does not react to its key.
                        if (target && target->isVisible() && target->isEnabled())
                            target->showMenu();
                    });
                    m_shortcuts.push_back(shortcut);
                }
            }
            QPointer<QMenu> guarded(sub);
            QObject::connect(sub, &QMenu::aboutToShow, sub, [this, guarded, popup, frame, i] {
                if (!guarded)
                    return;
                // Each opening starts out shortened again.
                m_expanded = false;
                m_open = guarded;
                // Sent, not posted, and before the filling: the frame can change the popup's items
                // or their state in its handler, and FillQMenu then reads the result. The low word
                // is the entry's position; the high word 0 says it is not the system menu.
                if (::IsWindow(frame))
                    ::SendMessageW(frame, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), MAKELPARAM(i, 0));
                FillQMenu(
                    *guarded, popup, frame, [this, frame](UINT id) { Choose(frame, id); },
                    [this](QMenu& filled) { Shape(filled); });
                // The number ties the timer to this opening. If the menu opens as 5, closes and
                // opens again as 6 within the delay, the first timer finds 6 in m_openings and
                // leaves the menu short.
                const int opening = ++m_openings;
                QTimer::singleShot(CMFCMenuBar::kExpandDelayMs, guarded.data(), [this, guarded, opening] {
                    if (guarded && guarded == m_open && opening == m_openings && guarded->isVisible())
                        Expand();
                });
            });
            QObject::connect(sub, &QMenu::aboutToHide, sub, [this, guarded] {
                // When another menu has already taken over m_open, the hiding of the old one must
                // not clear it.
                if (m_open == guarded)
                    m_open = nullptr;
            });
        }
    }

    // Shows or hides the items of a filled menu for what is shortened now, its submenus first.
    void Shape(QMenu& menu) {
        // Set once an item of this menu is hidden; it decides whether the expand entry shows.
        bool left = false;
        QAction* expand = nullptr;
        for (QAction* action : menu.actions()) {
            if (IsExpandEntry(action)) {
                expand = action;
                continue;
            }
            if (action->isSeparator())
                continue;
            bool show = true;
            if (QMenu* sub = action->menu()) {
                Shape(*sub);
                // A submenu with no actions at all stays, since there is nothing in it to judge
                // by. One whose items are all hidden is hidden too.
                show = sub->actions().isEmpty() || ShowsAnItem(*sub);
            } else if (action->data().isValid()) {
                show = m_expanded || Keeps(action->data().toUInt());
            }
            action->setVisible(show);
            left = left || !show;
        }
        // Separators only between shown items, one at a time.
        QAction* pending = nullptr;
        bool shownBefore = false;
        for (QAction* action : menu.actions()) {
            if (IsExpandEntry(action))
                continue;
            if (action->isSeparator()) {
                // Every separator is hidden first, and the first one after a shown item waits in
                // pending until another shown item follows. For A, separator, hidden B, separator,
                // C just the first separator appears; leading and trailing ones stay hidden.
                action->setVisible(false);
                if (shownBefore && !pending)
                    pending = action;
                continue;
            }
            if (!action->isVisible())
                continue;
            if (pending)
                pending->setVisible(true);
            pending = nullptr;
            shownBefore = true;
        }
        // The entry is made the first time it is needed and then only shown or hidden, so shaping
        // a menu again adds no second one.
        if (left && !expand)
            expand = AddExpandEntry(menu);
        if (expand)
            expand->setVisible(left);
    }

    void Expand() {
        QMenu* menu = m_open.data();
        if (!menu)
            return;
        // Shape reads this flag through all submenus, so one expansion opens up the whole tree
        // under the open menu.
        m_expanded = true;
        Shape(*menu);
        // The popup is already on screen and has to grow for the items that came back.
        menu->adjustSize();
    }

    QMenu* OpenMenu() const { return m_open.data(); }
    void Open(int index) {
        if (!m_bar)
            return;
        const QList<QAction*> actions = m_bar->actions();
        // The index counts the bar's entries without separators, which Fill leaves out. An entry
        // that is a plain command opens nothing.
        if (index < 0 || index >= actions.size() || !actions[index]->menu())
            return;
        QWidget* button = m_bar->widgetForAction(actions[index]);
        const QPoint at = button ? button->mapToGlobal(QPoint(0, button->height())) : m_bar->mapToGlobal(QPoint());
        // popup returns at once; the aboutToShow handler fills the menu and sets m_open.
        actions[index]->menu()->popup(at);
    }
    void CloseOpen() {
        if (QMenu* menu = m_open.data())
            menu->close();
        m_open = nullptr;
    }
    // The margin keeps the gripper free of entries: at the left of a horizontal bar, at the top of
    // a vertical one. InGripper tests the same strip.
    void SetOrientation(bool horizontal) {
        if (!m_bar)
            return;
        m_bar->setOrientation(horizontal ? Qt::Horizontal : Qt::Vertical);
        m_bar->setContentsMargins(horizontal ? QMargins(CMFCMenuBar::kGripper, 0, 0, 0)
                                             : QMargins(0, CMFCMenuBar::kGripper, 0, 0));
    }

protected:
    QWidget* MakeWidget(QWidget* parent, const CREATESTRUCTW&) override {
        m_bar = new QToolBar(parent);
        // Qt's own moving and floating are off, because CMFCMenuBar does the dragging and docking
        // itself.
        m_bar->setMovable(false);
        m_bar->setFloatable(false);
        m_bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        SetOrientation(true);
        return m_bar;
    }
    bool NativePaint() const override { return true; }
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }

private:
    // The choice is counted first, then posted rather than sent, so the command runs after the
    // menu's signal has returned and not inside it.
    static void Choose(HWND frame, UINT id) {
        CMFCMenuBar::AddCommandUsage(id);
        if (::IsWindow(frame))
            ::PostMessageW(frame, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    // Items the frame makes itself (its panes, the windows dialog) stand for basic entries.
    bool Keeps(UINT id) const {
        if (!CMFCMenuBar::IsCommandRarelyUsed(id))
            return true;
        auto* frame = dynamic_cast<CFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(m_hwnd)));
        auto* bar = dynamic_cast<CMFCMenuBar*>(CWnd::FromHandlePermanent(m_hwnd));
        // A floating bar's parent is its floating window, so the dock site's frame is preferred
        // over the parent found above.
        if (bar && bar->GetDockSiteFrameWnd())
            frame = bar->GetDockSiteFrameWnd();
        return frame && frame->IsFrameMenuItem(id);
    }
    QAction* AddExpandEntry(QMenu& menu) {
        // A widget action is used because a click on its button leaves the menu open, while
        // choosing an ordinary action would close it.
        auto* action = new QWidgetAction(&menu);
        auto* button = new QToolButton(&menu);
        button->setAutoRaise(true);
        button->setText(ToQString(platform::LoadLibraryString(platform_ui_text::ExpandMenuEntry)));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QObject::connect(button, &QToolButton::clicked, button, [this] { Expand(); });
        action->setDefaultWidget(button);
        action->setProperty(kExpandProperty, true);
        menu.addAction(action);
        return action;
    }
    QPointer<QToolBar> m_bar;
    std::vector<QPointer<QShortcut>> m_shortcuts;
    QPointer<QMenu> m_open;
    bool m_expanded = false;
    // Counts openings over all menus of the bar; a pending timer compares its own number with it.
    int m_openings = 0;
};

// The initialiser registers the class as the program loads, before Create asks for a window of
// that class. The variable itself is only there to run it.
const bool g_menuBarRegistered = [] {
    RegisterControlClass(L"AfxMenuBar", &MakePeer<MenuBarPeer>, nullptr);
    return true;
}();

}  // namespace
}  // namespace platform::ui

using platform::ui::MenuBarPeer;
using platform::ui::PeerAs;
using platform::ui::RunOnGuiThread;

IMPLEMENT_DYNAMIC(CMFCMenuBar, CControlBar)

BEGIN_MESSAGE_MAP(CMFCMenuBar, CControlBar)
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CMFCMenuBar::CMFCMenuBar() = default;

CMFCMenuBar::~CMFCMenuBar() {
    // The floating window outlives the bar only when the bar went by itself.
    if (m_floatWnd && m_floatWnd->m_hWnd)
        m_floatWnd->DestroyWindow();
}

BOOL CMFCMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The gripper style chooses between the two kinds: with it the bar has its own widget and can
    // dock and float, without it the pane stays hidden and only controls the frame's menu.
    m_ownBar = (dwStyle & CBRS_GRIPPER) != 0;
    if (m_ownBar) {
        if (!CreateBar(pParentWnd, L"AfxMenuBar", 0, dwStyle, nID))
            return FALSE;
        m_shown = (dwStyle & WS_VISIBLE) != 0;
        SetWindowText(platform::LoadLibraryString(platform_ui_text::MenuBarTitle));
        if (CFrameWnd* frame = GetDockSiteFrameWnd()) {
            // The callback holds the window handle and looks the bar up on each call, so a call
            // after the bar object is gone finds nothing and does nothing.
            const HWND self = m_hWnd;
            m_hostFrame = frame->m_hWnd;
            platform::ui::SetMenuHost(frame->m_hWnd, [self](HMENU menu) {
                if (auto* bar = dynamic_cast<CMFCMenuBar*>(CWnd::FromHandlePermanent(self)))
                    bar->ShowMenu(menu);
            });
            m_defaultMenu = frame->m_hMenuDefault ? frame->m_hMenuDefault : ::GetMenu(frame->m_hWnd);
            // The frame may be showing another menu than its default at this moment; the bar
            // starts with the one shown.
            ShowMenu(::GetMenu(frame->m_hWnd) ? ::GetMenu(frame->m_hWnd) : m_defaultMenu);
        }
        ShowWindow(m_shown ? SW_SHOW : SW_HIDE);
        return TRUE;
    }
    if (!CreateBar(pParentWnd, nullptr, 0, dwStyle & ~WS_VISIBLE, nID))
        return FALSE;
    // The pane's window was created hidden, so the requested visibility lives on in m_shown, from
    // which Apply decides whether the frame has a menu.
    m_shown = (dwStyle & WS_VISIBLE) != 0;
    if (CFrameWnd* frame = GetDockSiteFrameWnd())
        CreateFromMenu(frame->m_hMenuDefault ? frame->m_hMenuDefault : ::GetMenu(frame->m_hWnd), TRUE);
    return TRUE;
}

void CMFCMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu, BOOL) {
    m_menu = hMenu;
    if (bDefaultMenu)
        m_defaultMenu = hMenu;
    Apply();
}

void CMFCMenuBar::ResetAll() {
    m_menu = m_defaultMenu;
    Apply();
}

void CMFCMenuBar::ShowPane(BOOL bShow, BOOL, BOOL) {
    m_shown = bShow;
    if (m_ownBar) {
        // While floating, the surrounding window has to follow, or an empty frame would stay on
        // screen.
        if (m_floatWnd)
            m_floatWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        ShowWindow(bShow ? SW_SHOW : SW_HIDE);
        if (m_pDockSite)
            m_pDockSite->RecalcLayout();
        return;
    }
    Apply();
}

BOOL CMFCMenuBar::IsVisible() const { return m_shown; }

// A floating bar, or a pane over the frame's menu, must not reserve room along the frame's sides.
bool CMFCMenuBar::TakesDockPlace() const { return m_ownBar && !m_floatWnd && CControlBar::TakesDockPlace(); }

CSize CMFCMenuBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    if (!m_ownBar)
        return CSize(0, 0);
    auto* peer = PeerAs<MenuBarPeer>(m_hWnd);
    QSize hint(0, 0);
    if (peer)
        RunOnGuiThread([&] {
            // The size hint depends on the orientation, so it is set first. The call therefore
            // also turns the bar: measuring with bHorz makes a bar docked at the side lie flat
            // again for floating.
            peer->SetOrientation(bHorz != FALSE);
            if (QToolBar* bar = peer->Bar())
                hint = bar->sizeHint();
        });
    CSize size(hint.width(), hint.height());
    // Stretching replaces only the length along the docked side; the thickness stays what the
    // entries need.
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

// A hidden pane takes the menu off the frame by setting null. A bar of its own leaves it set even
// when hidden.
void CMFCMenuBar::Apply() {
    CFrameWnd* frame = GetDockSiteFrameWnd();
    if (!frame || !frame->m_hWnd)
        return;
    ::SetMenu(frame->m_hWnd, m_shown || m_ownBar ? m_menu : nullptr);
}

void CMFCMenuBar::ShowMenu(HMENU menu) {
    m_menu = menu;
    CFrameWnd* frame = GetDockSiteFrameWnd();
    auto* peer = PeerAs<MenuBarPeer>(m_hWnd);
    if (!peer || !frame)
        return;
    // Commands go to the frame even while the bar sits in its floating window.
    const HWND owner = frame->m_hWnd;
    RunOnGuiThread([&] { peer->Fill(menu, owner); });
    FitFloatWindow();
    // A menu change that arrives during the frame's layout must not start another layout inside
    // it.
    if (!frame->m_inRecalc)
        frame->RecalcLayout();
}

// The floating window's client area takes the bar's entries in one row.
void CMFCMenuBar::FitFloatWindow() {
    if (!m_floatWnd || !m_floatWnd->m_hWnd)
        return;
    const CSize size = CalcFixedLayout(FALSE, TRUE);
    CRect outer;
    m_floatWnd->GetWindowRect(&outer);
    CRect client;
    m_floatWnd->GetClientRect(&client);
    // An exact fit stops here, which also ends the round of resizing and WM_SIZE.
    if (client.Size() == size)
        return;
    // The difference between outer and client size is the window's border and caption. With 310 by
    // 60 outside, 300 by 30 inside and a bar of 200 by 24, the window becomes 210 by 54.
    m_floatWnd->SetWindowPos(nullptr, 0, 0, outer.Width() - client.Width() + size.cx,
                             outer.Height() - client.Height() + size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMFCMenuBar::OnDestroy() {
    // The frame shows its menu itself again.
    if (const HWND frame = m_hostFrame) {
        m_hostFrame = nullptr;
        // The frame may already be gone when both are torn down together. An empty function takes
        // the callback out.
        if (::IsWindow(frame))
            platform::ui::SetMenuHost(frame, {});
    }
    CControlBar::OnDestroy();
}

// ---- Floating and docking ----

BOOL CMFCMenuBar::FloatPane(CRect rectFloat) {
    if (!m_ownBar || !m_hWnd || !m_pDockSite)
        return FALSE;
    const CSize size = CalcFixedLayout(FALSE, TRUE);
    // With no place given, the window opens 20 pixels right of and below where the bar is now.
    if (rectFloat.IsRectEmpty()) {
        CRect now;
        GetWindowRect(&now);
        rectFloat = CRect(now.TopLeft() + CPoint(20, 20), size);
    }
    if (!m_floatWnd) {
        // The side is noted only on the way from docked to floating; moving a bar that already
        // floats keeps it for the way back.
        m_lastDockSide = GetCurrentAlignment();
        auto wnd = std::make_unique<MenuBarFloatWnd>(*this);
        CString caption;
        GetWindowText(caption);
        if (!wnd->CreateEx(0, nullptr, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, rectFloat,
                           m_pDockSite, 0))
            return FALSE;
        // The window is taken over only after it was created, so a failure leaves the bar docked
        // as it was.
        m_floatWnd = std::move(wnd);
        SetParent(m_floatWnd.get());
    } else {
        m_floatWnd->MoveWindow(&rectFloat);
    }
    m_floatRect = rectFloat;
    CRect client;
    m_floatWnd->GetClientRect(&client);
    MoveWindow(&client);
    if (m_shown) {
        ShowWindow(SW_SHOW);
        m_floatWnd->ShowWindow(SW_SHOW);
    }
    FitFloatWindow();
    // The bar no longer takes a dock place, so the frame can give its room to the client area.
    m_pDockSite->RecalcLayout();
    return TRUE;
}

BOOL CMFCMenuBar::DockToFrameWindow(DWORD dwAlignment) {
    DWORD side = 0;
    // When several sides are given the first in the order of kSides counts, so CBRS_ALIGN_ANY
    // docks at the top.
    for (DWORD each : kSides)
        if (dwAlignment & each) {
            side = each;
            break;
        }
    // Both the bar and the frame must allow the side; a dock style of 0 on either means no limit
    // from it.
    const DWORD allowed = (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY) &
                          (m_pDockSite && m_pDockSite->m_dwDockStyle ? m_pDockSite->m_dwDockStyle : CBRS_ALIGN_ANY);
    if (!m_ownBar || !m_hWnd || !m_pDockSite || side == 0 || !(allowed & side))
        return FALSE;
    if (m_floatWnd) {
        CRect now;
        m_floatWnd->GetWindowRect(&now);
        // Remembered so that a double click on the gripper floats the bar at this place again.
        m_floatRect = now;
        // The bar moves out before the window is destroyed, since destroying a parent window
        // destroys its children with it.
        SetParent(m_pDockSite);
        std::unique_ptr<CWnd> wnd = std::move(m_floatWnd);
        wnd->DestroyWindow();
    }
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | side;
    m_lastDockSide = side;
    if (m_shown)
        ShowWindow(SW_SHOW);
    m_pDockSite->RecalcLayout();
    return TRUE;
}

// The gripper is the top strip of a bar docked left or right, and the left strip of any other, a
// floating one included.
bool CMFCMenuBar::InGripper(CPoint point) const {
    const bool across =
        !m_floatWnd && (GetCurrentAlignment() == CBRS_ALIGN_LEFT || GetCurrentAlignment() == CBRS_ALIGN_RIGHT);
    return across ? point.y < kGripper : point.x < kGripper;
}

void CMFCMenuBar::OnLButtonDown(UINT, CPoint point) {
    m_pressed = m_ownBar && InGripper(point);
    m_dragging = false;
    if (!m_pressed)
        return;
    m_pressAt = point;
    // Kept in screen coordinates, as OnMouseMove converts its point too before comparing.
    ClientToScreen(&m_pressAt);
    // Capture keeps the moves and the release coming when the pointer leaves the narrow bar.
    SetCapture();
}

void CMFCMenuBar::OnMouseMove(UINT, CPoint point) {
    if (!m_pressed)
        return;
    ClientToScreen(&point);
    // A move of 3 pixels is still a click, 4 in either direction is a drag. Once set the flag
    // stays, even if the pointer comes back.
    if (std::abs(point.x - m_pressAt.x) >= kDragStart || std::abs(point.y - m_pressAt.y) >= kDragStart)
        m_dragging = true;
}

void CMFCMenuBar::OnLButtonUp(UINT, CPoint point) {
    // Read before the flags are cleared. The bar itself stays put during the drag and moves only
    // on the drop.
    const bool dropped = m_pressed && m_dragging;
    m_pressed = m_dragging = false;
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!dropped)
        return;
    ClientToScreen(&point);
    DropAt(point);
}

void CMFCMenuBar::OnLButtonDblClk(UINT, CPoint point) {
    m_pressed = m_dragging = false;
    if (!m_ownBar || !InGripper(point))
        return;
    if (m_floatWnd)
        DockToFrameWindow(GetLastDockSide());
    else
        FloatPane(m_floatRect);
}

// Near a side of the frame's client area the bar docks there; anywhere else it floats, its
// gripper under the pointer.
void CMFCMenuBar::DropAt(CPoint screen) {
    if (!m_pDockSite)
        return;
    CRect client;
    m_pDockSite->GetClientRect(&client);
    m_pDockSite->ClientToScreen(&client);
    if (client.PtInRect(screen)) {
        // In the order of kSides. A point 10 pixels below the top and 5 from the left edge gives 5
        // as the smallest and docks left; on a tie the earlier side wins.
        const int distances[] = {screen.y - client.top, client.bottom - screen.y, screen.x - client.left,
                                 client.right - screen.x};
        int nearest = 0;
        for (int i = 1; i < 4; ++i)
            if (distances[i] < distances[nearest])
                nearest = i;
        // If the dock styles refuse the nearest side, the bar floats at the drop point instead.
        if (distances[nearest] <= kDockZone && DockToFrameWindow(kSides[nearest]))
            return;
    }
    const CSize size = CalcFixedLayout(FALSE, TRUE);
    FloatPane(CRect(CPoint(screen.x - kGripper / 2, screen.y - kGripper / 2), size));
}

// ---- Personalised menus ----

void CMFCMenuBar::SetBasicCommands(const std::vector<UINT>& commands) { BasicCommands() = commands; }

const std::vector<UINT>& CMFCMenuBar::GetBasicCommands() { return BasicCommands(); }

bool CMFCMenuBar::IsBasicCommand(UINT nID) {
    const std::vector<UINT>& basic = BasicCommands();
    return std::find(basic.begin(), basic.end(), nID) != basic.end();
}

bool CMFCMenuBar::IsCommandRarelyUsed(UINT nID) {
    // Without a basic list, with shortening off, or with all items asked for, no command is rare.
    // A basic command never is, however seldom it is used.
    if (BasicCommands().empty() || !s_recentlyUsed || s_showAll || nID == 0 || IsBasicCommand(nID))
        return false;
    const int used = GetCommandUsage(nID);
    const int total = TotalUsage();
    // Compares the command's share of all choices in whole numbers: 2 of 50 gives 200 against 50 *
    // kFrequentPercent, so it is rare when that limit is above 4 percent. The test for 0 also
    // covers an empty table, where both products are 0.
    return used == 0 || used * 100 < total * kFrequentPercent;
}

void CMFCMenuBar::AddCommandUsage(UINT nID) {
    if (nID != 0)
        ++Usage()[nID];
}

int CMFCMenuBar::GetCommandUsage(UINT nID) {
    // Looked up with find, because operator[] would add an entry with count 0, which UsageText
    // would write and ReadUsageText refuses.
    const auto found = Usage().find(nID);
    return found == Usage().end() ? 0 : found->second;
}

void CMFCMenuBar::ResetUsageData() { Usage().clear(); }

// Writes pairs in ascending command order, such as "100:3 205:1"; an empty table gives an empty
// text.
CString CMFCMenuBar::UsageText() {
    CString text;
    for (const auto& [id, count] : Usage()) {
        CString entry;
        entry.Format(L"%s%u:%d", text.IsEmpty() ? L"" : L" ", id, count);
        text += entry;
    }
    return text;
}

bool CMFCMenuBar::ReadUsageText(const CString& text) {
    // Parsed into a separate map, so the table is replaced only when the whole text is good. An id
    // that appears twice keeps its last count.
    std::map<UINT, int> read;
    std::wistringstream in(std::wstring(text.GetString()));
    std::wstring entry;
    while (in >> entry) {
        unsigned id = 0;
        int count = 0;
        wchar_t rest = 0;
        // The extra character catches trailing text: "100:3" converts two fields and passes,
        // "100:3x" converts three and "100" one, and both fail. One bad entry clears the usage
        // table, including what it held before.
        if (std::swscanf(entry.c_str(), L"%u:%d%lc", &id, &count, &rest) != 2 || id == 0 || count <= 0) {
            Usage().clear();
            return false;
        }
        read[id] = count;
    }
    Usage() = std::move(read);
    return true;
}

// ---- The open menu ----

BOOL CMFCMenuBar::OpenMenu(int nIndex) {
    auto* peer = PeerAs<MenuBarPeer>(m_hWnd);
    if (!peer)
        return FALSE;
    BOOL open = FALSE;
    RunOnGuiThread([&] {
        peer->Open(nIndex);
        // aboutToShow has set the open menu by now, so this tells whether a menu is open after the
        // call.
        open = peer->OpenMenu() != nullptr;
    });
    return open;
}

namespace {
// Lists what the user sees, in order: 0 for a separator, -1 for a submenu, otherwise the command.
// The expand entry is left out.
std::vector<UINT> ShownEntries(const QMenu* menu) {
    std::vector<UINT> items;
    if (!menu)
        return items;
    for (const QAction* action : menu->actions()) {
        if (!action->isVisible() || IsExpandEntry(action))
            continue;
        if (action->isSeparator())
            items.push_back(0);
        else if (action->menu())
            items.push_back(static_cast<UINT>(-1));
        else
            items.push_back(action->data().toUInt());
    }
    return items;
}

// Counts the same entries as ShownEntries, separators included, so a position in OpenMenuItems can
// be passed to OpenSubmenuItems.
QAction* ShownEntry(const QMenu* menu, int index) {
    int at = 0;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || IsExpandEntry(action))
            continue;
        if (at++ == index)
            return action;
    }
    return nullptr;
}

// Searches depth first and passes over hidden items, so a command left out of a shortened menu is
// not found until the menu is expanded.
QAction* CommandEntry(const QMenu* menu, UINT id) {
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || IsExpandEntry(action) || action->isSeparator())
            continue;
        if (QMenu* sub = action->menu()) {
            if (QAction* found = CommandEntry(sub, id))
                return found;
        } else if (action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}
}  // namespace

std::vector<UINT> CMFCMenuBar::OpenMenuItems() const {
    auto* peer = PeerAs<MenuBarPeer>(m_hWnd);
    std::vector<UINT> items;
    if (peer)
        RunOnGuiThread([&] { items = ShownEntries(peer->OpenMenu()); });
    return items;
}

std::vector<UINT> CMFCMenuBar::OpenSubmenuItems(int nIndex) const {
    auto* peer = PeerAs<MenuBarPeer>(m_hWnd);
    std::vector<UINT> items;
    if (peer)
        RunOnGuiThread([&] {
            if (QMenu* menu = peer->OpenMenu())
                if (QAction* entry = ShownEntry(menu, nIndex); entry && entry->menu())
                    items = ShownEntries(entry->menu());
        });
    return items;
}

bool CMFCMenuBar::OpenMenuCanExpand() const {
    auto* peer = PeerAs<MenuBarPeer>(m_hWnd);
    bool can = false;
    if (peer)
        RunOnGuiThread([&] {
            if (QMenu* menu = peer->OpenMenu())
                for (const QAction* action : menu->actions())
                    can = can || (IsExpandEntry(action) && action->isVisible());
        });
    return can;
}

BOOL CMFCMenuBar::ExpandOpenMenu() {
    auto* peer = PeerAs<MenuBarPeer>(m_hWnd);
    BOOL expanded = FALSE;
    if (peer)
        RunOnGuiThread([&] {
            if (QMenu* menu = peer->OpenMenu())
                for (QAction* action : menu->actions())
                    if (IsExpandEntry(action) && action->isVisible())
                        if (auto* button =
                                qobject_cast<QToolButton*>(static_cast<QWidgetAction*>(action)->defaultWidget())) {
                            // Clicking the real button takes the same path as the user's click,
                            // through Expand. The cast to QWidgetAction holds because only
                            // AddExpandEntry sets the marking property.
                            button->click();
                            expanded = TRUE;
                        }
        });
    return expanded;
}

BOOL CMFCMenuBar::ChooseFromOpenMenu(UINT nID) {
    auto* peer = PeerAs<MenuBarPeer>(m_hWnd);
    BOOL chosen = FALSE;
    if (peer)
        RunOnGuiThread([&] {
            QMenu* menu = peer->OpenMenu();
            QAction* action = menu ? CommandEntry(menu, nID) : nullptr;
            // A command that is hidden, disabled or not in the open menu is not run, and the menu
            // stays open.
            if (!action || !action->isEnabled())
                return;
            action->trigger();
            // Triggering an action from code does not close its popup, so it is closed here.
            peer->CloseOpen();
            chosen = TRUE;
        });
    return chosen;
}

void CMFCMenuBar::CloseOpenMenu() {
    if (auto* peer = PeerAs<MenuBarPeer>(m_hWnd))
        RunOnGuiThread([&] { peer->CloseOpen(); });
}
