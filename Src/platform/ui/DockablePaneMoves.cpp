// Docking panes that float, are dragged by their caption to another side and auto-hide at a
// side of their frame; the docking mode; the frame's auto-hide strips.

#include "platform/ui/Frame.h"
#include "platform/ui/Dc.h"
#include "platform/ui/Icons.h"
#include "platform/ui/internal/AutoHide.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/QtPeer.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <atomic>

namespace {

// Holds the mode as a plain int behind an atomic, so it can be set and read from different threads
// without a lock. It starts as DT_IMMEDIATE, so markers appear only once a mode with the DT_SMART
// bit has been set.
std::atomic<int> g_dockingMode{DT_IMMEDIATE};
// The drag now under way, for PaneDrag::Current. Not owned: the pane's m_drag holds the object,
// whose constructor sets this pointer and whose destructor clears it.
platform::ui::PaneDrag* g_currentDrag = nullptr;

// Unpacks a point from a message parameter. The casts to short keep the sign, since screen
// coordinates can be negative on a monitor left of or above the primary one: a low word of 0xFFF6
// gives -10, not 65526.
CPoint PointOf(LPARAM lParam) {
    return CPoint(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                  static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))));
}

// The order matters: OneSide takes the first match, Layout lets earlier sides take the corners,
// and SideAt resolves a point near two sides in favour of the earlier one.
constexpr DWORD kSides[] = {CBRS_ALIGN_LEFT, CBRS_ALIGN_RIGHT, CBRS_ALIGN_TOP, CBRS_ALIGN_BOTTOM};

// One side of an alignment set: the first of left, right, top, bottom that it has.
DWORD OneSide(DWORD alignment) {
    // For CBRS_ALIGN_LEFT | CBRS_ALIGN_TOP this gives CBRS_ALIGN_LEFT. A set with no side bit
    // gives 0, which callers treat as a refusal.
    for (DWORD side : kSides)
        if (alignment & side)
            return side;
    return 0;
}

bool Vertical(DWORD side) { return side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_RIGHT; }

// The client area in screen coordinates, the same system as the mouse points of a caption drag, so
// the two can be compared directly.
CRect ScreenClient(CWnd& wnd) {
    CRect client;
    wnd.GetClientRect(&client);
    wnd.ClientToScreen(&client);
    return client;
}

// The window a floating pane sits in: the pane fills it; closing it hides the pane.
class PaneFloatWnd : public CWnd {
public:
    // Keeps a reference to the pane, which in turn owns this window through m_floatWnd, so the
    // pane must outlive it.
    explicit PaneFloatWnd(CDockablePane& pane) : m_pane(pane) {}

protected:
    void OnSize(UINT, int cx, int cy) {
        // Size messages already arrive while the window is being created, before FloatPane has
        // made the pane its child. Without the parent test the pane would be resized inside the
        // frame it still belongs to.
        if (m_pane.m_hWnd && m_pane.GetParent() == this)
            m_pane.MoveWindow(0, 0, cx, cy);
    }
    // Does not pass the message on to the base class, whose handling would destroy the window; it
    // stays owned by the pane's m_floatWnd.
    void OnClose() { m_pane.ShowPane(FALSE, FALSE, FALSE); }
    DECLARE_MESSAGE_MAP()

private:
    CDockablePane& m_pane;
};

BEGIN_MESSAGE_MAP(PaneFloatWnd, CWnd)
ON_WM_SIZE()
ON_WM_CLOSE()
END_MESSAGE_MAP()

}  // namespace

// ---- Docking mode ----

void CDockingManager::SetDockingMode(AFX_DOCK_TYPE dockMode, AFX_SMARTDOCK_THEME) { g_dockingMode = dockMode; }

AFX_DOCK_TYPE CDockingManager::GetDockingMode() { return static_cast<AFX_DOCK_TYPE>(g_dockingMode.load()); }

// ---- The frame's auto-hide sides ----

BOOL CFrameWnd::EnableAutoHidePanes(DWORD dwDockStyle) {
    // Keeps just the side bits. Each dockable pane then gets its pin state again, because
    // CanAutoHide depends on this set. Panes already auto-hidden at a side that is no longer in
    // the set are left as they are.
    m_autoHideSides = dwDockStyle & CBRS_ALIGN_ANY;
    for (CBasePane* pane : m_panes)
        if (auto* docking = dynamic_cast<CDockablePane*>(pane))
            docking->ShowPin();
    return TRUE;
}

// Null until a pane is first auto-hidden, as SetAutoHideMode creates the strips on demand, and
// null again for a side without open panes.
CWnd* CFrameWnd::GetAutoHideStrip(DWORD dwAlignment) const {
    return m_autoHide ? m_autoHide->Strip(dwAlignment & CBRS_ALIGN_ANY) : nullptr;
}

// ---- Floating ----

BOOL CDockablePane::FloatPane(CRect rectFloat, AFX_DOCK_METHOD, bool bShow) {
    // Needs a created pane that has a dock site and the float style; otherwise nothing changes and
    // the caller gets FALSE. PaneDrag::Drop relies on this for panes that may not float.
    if (!m_hWnd || !m_pDockSite || !(m_dwControlBarStyle & AFX_CBRS_FLOAT))
        return FALSE;
    // With no rectangle given, as on the first double click of the caption, the pane floats a
    // little off its present place at its docking size. A pane at (100, 50) with the default 200
    // by 200 goes to (120, 70)-(320, 270).
    if (rectFloat.IsRectEmpty()) {
        CRect now;
        GetWindowRect(&now);
        rectFloat = CRect(now.TopLeft() + CPoint(20, 20), m_sizeDefault);
    }
    // Takes the pane off its strip first, so that it has no button there while it floats.
    if (m_autoHide) {
        if (m_pDockSite->m_autoHide)
            m_pDockSite->m_autoHide->Remove(*this);
        m_autoHide = false;
    }
    // Creates the window just for a pane that does not float yet; a floating one has its window
    // moved. The side is noted before the pane leaves its place, so that a later double click can
    // dock it there again.
    if (!m_floatWnd) {
        m_lastDockSide = GetCurrentAlignment();
        DetachFromTabWnd();
        auto wnd = std::make_unique<PaneFloatWnd>(*this);
        CString caption;
        GetWindowText(caption);
        // A window of its own with a title bar, above its frame only: message boxes and
        // dialogs of the frame come above it.
        if (!wnd->CreateEx(0, nullptr, caption, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN,
                           rectFloat, m_pDockSite, 0))
            return FALSE;
        // Ownership passes to the pane before the reparenting, so from here on IsFloating and
        // GetParentMiniFrame already report the floating state.
        m_floatWnd = std::move(wnd);
        SetParent(m_floatWnd.get());
    } else {
        m_floatWnd->MoveWindow(&rectFloat);
    }
    m_floatRect = rectFloat;
    // Fits the pane to the window explicitly, because the size messages sent during creation came
    // before the pane was its child and were ignored.
    CRect client;
    m_floatWnd->GetClientRect(&client);
    MoveWindow(&client);
    // The pane itself may have been hidden, for instance while auto-hidden, so it is shown in any
    // case; bShow decides about the window around it.
    ShowWindow(SW_SHOW);
    m_floatWnd->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    ShowPin();
    m_pDockSite->RecalcLayout();
    return TRUE;
}

// Brings the pane back from either state, or moves a docked pane to another side. If dwAlignment
// names several sides, the first in the order left, right, top, bottom is used; if it names none,
// the call fails before anything changes.
BOOL CDockablePane::DockToFrameWindow(DWORD dwAlignment) {
    const DWORD side = OneSide(dwAlignment);
    if (!m_hWnd || !m_pDockSite || side == 0)
        return FALSE;
    if (m_autoHide) {
        if (m_pDockSite->m_autoHide)
            m_pDockSite->m_autoHide->Remove(*this);
        m_autoHide = false;
    }
    if (m_floatWnd) {
        // The pane must go back to the frame before the floating window is destroyed, since
        // destroying a window destroys its children too. Moving the pointer out first means the
        // pane already counts as not floating while the destruction runs.
        SetParent(m_pDockSite);
        std::unique_ptr<CWnd> wnd = std::move(m_floatWnd);
        wnd->DestroyWindow();
    }
    // Swaps the side bits and keeps the other style bits, so the pane carries exactly one side
    // when the frame lays out again.
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | side;
    m_lastDockSide = side;
    ShowWindow(SW_SHOW);
    ShowPin();
    m_pDockSite->RecalcLayout();
    return TRUE;
}

CWnd* CDockablePane::GetParentMiniFrame() const { return m_floatWnd.get(); }

// ---- Auto-hide ----

bool CDockablePane::CanAutoHide() const {
    // A side counts only if the pane's style allows auto-hiding and the frame has enabled that
    // side. A floating pane has no side to hide at, so it gets no pin.
    return (m_dwControlBarStyle & AFX_CBRS_AUTOHIDE) && m_pDockSite && !m_floatWnd &&
           (m_pDockSite->m_autoHideSides & GetCurrentAlignment());
}

// Pins or unpins the pane. Turning the mode off ignores dwAlignment: the pane docks at the side of
// its strip. Turning it on for a pane already auto-hidden does nothing, even with another side; it
// has to be docked first.
void CDockablePane::SetAutoHideMode(BOOL bMode, DWORD dwAlignment) {
    if (!m_hWnd || !m_pDockSite)
        return;
    if (!bMode) {
        // The side is looked up while the arguments are evaluated, before DockToFrameWindow
        // removes the pane from the strips; afterwards SideOf would return 0 and the docking would
        // fail.
        if (m_autoHide)
            DockToFrameWindow(m_pDockSite->m_autoHide ? m_pDockSite->m_autoHide->SideOf(*this) : m_lastDockSide);
        return;
    }
    const DWORD side = OneSide(dwAlignment);
    if (m_autoHide || m_floatWnd || side == 0 || !(m_dwControlBarStyle & AFX_CBRS_AUTOHIDE) ||
        !(m_pDockSite->m_autoHideSides & side))
        return;
    // The pane leaves its tab group while it is still an ordinary docked pane; a strip button
    // stands for one pane, not for a group.
    DetachFromTabWnd();
    if (!m_pDockSite->m_autoHide)
        m_pDockSite->m_autoHide = std::make_unique<platform::ui::AutoHideBars>(*m_pDockSite);
    m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | side;
    m_lastDockSide = side;
    // Set before ShowPin and RecalcLayout, which both have to see the new state: the pin turns to
    // its pinned-away form and the frame lays out with the pane auto-hidden. The pane stays hidden
    // until Slide or its button shows it.
    m_autoHide = true;
    ShowWindow(SW_HIDE);
    m_pDockSite->m_autoHide->Add(*this, side);
    ShowPin();
    m_pDockSite->RecalcLayout();
}

BOOL CDockablePane::IsAutoHideMode() const { return m_autoHide ? TRUE : FALSE; }

// Does nothing for a pane that is not auto-hidden. Sliding in is limited to the pane that is out,
// because SlideIn takes no pane and would otherwise close a different one.
void CDockablePane::Slide(BOOL bSlideOut) {
    if (!m_autoHide || !m_pDockSite || !m_pDockSite->m_autoHide)
        return;
    if (bSlideOut)
        m_pDockSite->m_autoHide->SlideOut(*this);
    else if (IsSlidOut())
        m_pDockSite->m_autoHide->SlideIn();
}

BOOL CDockablePane::IsSlidOut() const {
    return m_autoHide && m_pDockSite && m_pDockSite->m_autoHide && m_pDockSite->m_autoHide->SlidOut() == this;
}

void CDockablePane::ShowPin() {
    if (!m_hWnd)
        return;
    // 2 for an auto-hidden pane, 1 for one that could be, 0 for no pin at all. The auto-hidden
    // state is tested first, so such a pane keeps its pin even if the frame has since disabled its
    // side.
    const int pin = m_autoHide ? 2 : CanAutoHide() ? 1 : 0;
    // The handle and the value are copied into the block, which looks the widget up on the GUI
    // thread and skips a window that has none.
    const HWND hwnd = m_hWnd;
    platform::ui::RunOnGuiThread([hwnd, pin] {
        if (QWidget* widget = platform::ui::WidgetOf(hwnd))
            widget->setProperty("sonvaraPin", pin);
    });
}

// ---- The caption's input ----

LRESULT CDockablePane::OnCaptionDown(WPARAM wParam, LPARAM lParam) {
    // Ends any earlier drag before a new one starts, which also takes down its preview and
    // markers. An auto-hidden pane cannot be dragged.
    m_drag.reset();
    if (wParam == static_cast<WPARAM>(HTCAPTION) && !m_autoHide)
        m_drag = std::make_unique<platform::ui::PaneDrag>(*this, PointOf(lParam));
    return 0;
}

LRESULT CDockablePane::OnCaptionMove(WPARAM, LPARAM lParam) {
    if (m_drag)
        m_drag->Move(PointOf(lParam));
    return 0;
}

LRESULT CDockablePane::OnCaptionUp(WPARAM wParam, LPARAM lParam) {
    // A release on the pin switches the mode and drops the drag without docking or floating.
    if (wParam == static_cast<WPARAM>(HTMAXBUTTON)) {
        m_drag.reset();
        if (m_autoHide)
            SetAutoHideMode(FALSE, 0);
        else
            SetAutoHideMode(TRUE, GetCurrentAlignment());
        return 0;
    }
    // Takes the drag out of the member first: docking or floating the pane can cause further
    // messages, and OnCaptionMove then finds no drag. The local keeps the object alive until Drop
    // returns. A press without enough movement is just a click.
    std::unique_ptr<platform::ui::PaneDrag> drag = std::move(m_drag);
    if (drag && drag->Started())
        drag->Drop(PointOf(lParam));
    return 0;
}

LRESULT CDockablePane::OnCaptionDoubleClick(WPARAM wParam, LPARAM) {
    m_drag.reset();
    if (wParam != static_cast<WPARAM>(HTCAPTION) || m_autoHide)
        return 0;
    // m_lastDockSide is 0 for a pane that never went through a float, dock or auto-hide call; its
    // current alignment serves then. An empty m_floatRect makes FloatPane choose the place.
    if (m_floatWnd)
        DockToFrameWindow(m_lastDockSide ? m_lastDockSide : GetCurrentAlignment());
    else
        FloatPane(m_floatRect);
    return 0;
}

namespace platform::ui {

// ---- Auto-hide strips ----

AutoHideBars::AutoHideBars(CFrameWnd& frame) : m_frame(frame) {}

AutoHideBars::~AutoHideBars() {
    for (auto& [side, strip] : m_strips)
        if (strip->m_hWnd)
            strip->DestroyWindow();
}

// Returns a pointer into m_entries, valid only until an entry is added or removed.
const AutoHideBars::Entry* AutoHideBars::Find(const CDockablePane& pane) const {
    for (const Entry& entry : m_entries)
        if (entry.pane == &pane)
            return &entry;
    return nullptr;
}

// A pane already listed keeps its entry and side. The list does not own panes, so a pane has to be
// removed before it is destroyed. The strip of a side is created with its first pane, with no size
// until Layout places it, and is kept when its panes leave.
void AutoHideBars::Add(CDockablePane& pane, DWORD side) {
    if (Find(pane))
        return;
    m_entries.push_back({&pane, side, true});
    auto& strip = m_strips[side];
    if (!strip) {
        strip = std::make_unique<AutoHideStrip>(*this, side);
        strip->CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(0, 0, 0, 0), &m_frame, 0);
    }
    strip->Invalidate();
}

void AutoHideBars::Remove(CDockablePane& pane) {
    // Forgets the slid-out pane without hiding it, because FloatPane and DockToFrameWindow go on
    // to show it in its new place.
    if (m_slid == &pane)
        m_slid = nullptr;
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.pane == &pane; }),
        m_entries.end());
    for (auto& [side, strip] : m_strips)
        if (strip->m_hWnd)
            strip->Invalidate();
}

bool AutoHideBars::Contains(const CDockablePane& pane) const { return Find(pane) != nullptr; }

DWORD AutoHideBars::SideOf(const CDockablePane& pane) const {
    const Entry* entry = Find(pane);
    return entry ? entry->side : 0;
}

// Closes or reopens a pane without taking it off the list, so it keeps its side and its position
// among the buttons. Reopening brings back the button alone; the pane itself appears when it is
// slid out.
void AutoHideBars::SetOpen(CDockablePane& pane, bool open) {
    for (Entry& entry : m_entries)
        if (entry.pane == &pane)
            entry.open = open;
    if (!open && m_slid == &pane)
        SlideIn();
    if (!open && pane.m_hWnd)
        pane.ShowWindow(SW_HIDE);
}

bool AutoHideBars::IsOpen(const CDockablePane& pane) const {
    const Entry* entry = Find(pane);
    return entry && entry->open;
}

// Panes in the order they were added, leaving out closed ones and those without a window. Layout,
// Strip and the painting all go by this list, so an empty result means the side has no visible
// strip.
std::vector<CDockablePane*> AutoHideBars::Buttons(DWORD side) const {
    std::vector<CDockablePane*> panes;
    for (const Entry& entry : m_entries)
        if (entry.side == side && entry.open && entry.pane->m_hWnd)
            panes.push_back(entry.pane);
    return panes;
}

CWnd* AutoHideBars::Strip(DWORD side) const {
    const auto found = m_strips.find(side);
    if (found == m_strips.end() || !found->second->m_hWnd || Buttons(side).empty())
        return nullptr;
    return found->second.get();
}

// Cuts the visible strips off the area and returns what is left for the frame. Left and right come
// first and take the full height; top and bottom then fit between them. With a left strip of
// thickness t in an area 800 wide, the top strip runs from t to 800.
CRect AutoHideBars::Layout(const CRect& area) {
    CRect rest = area;
    for (DWORD side : kSides) {
        const auto found = m_strips.find(side);
        if (found == m_strips.end() || !found->second->m_hWnd)
            continue;
        AutoHideStrip& strip = *found->second;
        if (Buttons(side).empty()) {
            strip.ShowWindow(SW_HIDE);
            continue;
        }
        CRect place = rest;
        switch (side) {
        case CBRS_ALIGN_LEFT:
            // The limit keeps the rest from turning inside out: in an area narrower than the
            // strip, the strip ends at the right edge and the rest has zero width. The other sides
            // do the same.
            place.right = std::min(rest.right, rest.left + kAutoHideStripThickness);
            rest.left = place.right;
            break;
        case CBRS_ALIGN_RIGHT:
            place.left = std::max(rest.left, rest.right - kAutoHideStripThickness);
            rest.right = place.left;
            break;
        case CBRS_ALIGN_TOP:
            place.bottom = std::min(rest.bottom, rest.top + kAutoHideStripThickness);
            rest.top = place.bottom;
            break;
        default:
            place.top = std::max(rest.top, rest.bottom - kAutoHideStripThickness);
            rest.bottom = place.top;
            break;
        }
        strip.MoveWindow(&place);
        strip.ShowWindow(SW_SHOW);
        strip.Invalidate();
    }
    // Remembered so that PlaceSlid can position a pane later without a new layout. The slid-out
    // pane is not taken off it, as it lies over the view instead of pushing it aside.
    m_rest = rest;
    PlaceSlid();
    return rest;
}

void AutoHideBars::PlaceSlid() {
    if (!m_slid || !m_slid->m_hWnd)
        return;
    const DWORD side = SideOf(*m_slid);
    // Asks for the size as a horizontal bar at top and bottom, as a vertical one at left and
    // right. Only the extent across the side is used; along the side the pane fills m_rest. With
    // m_rest from 20 to 800 and a width of 200, a left pane covers 20 to 220.
    const CSize size = m_slid->CalcFixedLayout(FALSE, !Vertical(side));
    CRect place = m_rest;
    switch (side) {
    case CBRS_ALIGN_LEFT: place.right = std::min(m_rest.right, m_rest.left + size.cx); break;
    case CBRS_ALIGN_RIGHT: place.left = std::max(m_rest.left, m_rest.right - size.cx); break;
    case CBRS_ALIGN_TOP: place.bottom = std::min(m_rest.bottom, m_rest.top + size.cy); break;
    default: place.top = std::max(m_rest.top, m_rest.bottom - size.cy); break;
    }
    m_slid->MoveWindow(&place);
    m_slid->ShowWindow(SW_SHOW);
    // The pane overlaps the frame's other children, so it has to be above them to be seen.
    m_slid->BringWindowToTop();
}

void AutoHideBars::SlideOut(CDockablePane& pane) {
    const Entry* entry = Find(pane);
    if (!entry || !entry->open)
        return;
    // One pane is out at a time, so the previous one is hidden before the new one takes over.
    if (m_slid && m_slid != &pane && m_slid->m_hWnd)
        m_slid->ShowWindow(SW_HIDE);
    m_slid = &pane;
    // Until the mouse has been over the pane or its strip once, CheckHover does not close it.
    // Without the reset, a pane slid out by a call while the mouse is elsewhere could vanish at
    // the first tick.
    m_mouseWasOver = false;
    m_frame.RecalcLayout();
    PlaceSlid();
    // The strip polls the mouse every 300 ms through timer 1, which ends in CheckHover.
    if (CWnd* strip = Strip(entry->side))
        strip->SetTimer(1, 300, nullptr);
}

void AutoHideBars::SlideIn() {
    CDockablePane* pane = m_slid;
    // Cleared before the window is hidden, so a layout that happens meanwhile does not show the
    // pane again through PlaceSlid.
    m_slid = nullptr;
    if (pane && pane->m_hWnd)
        pane->ShowWindow(SW_HIDE);
    // Stops the timer on all strips, not just one: moving from a pane at one side to a pane at
    // another starts a timer on the second strip while the first still runs.
    for (auto& [side, strip] : m_strips)
        if (strip->m_hWnd)
            strip->KillTimer(1);
}

void AutoHideBars::CheckHover() {
    // A tick can still come after Remove has cleared m_slid, which does not stop the timer.
    if (!m_slid || !m_slid->m_hWnd)
        return;
    POINT cursor{};
    if (!::GetCursorPos(&cursor))
        return;
    CRect pane;
    m_slid->GetWindowRect(&pane);
    CRect strip;
    if (CWnd* wnd = Strip(SideOf(*m_slid)))
        wnd->GetWindowRect(&strip);
    // The strip counts as part of the pane, so the mouse can travel between button and pane
    // without closing it. If there is no strip, its rectangle stays empty and contains no point.
    const bool over = pane.PtInRect(cursor) || strip.PtInRect(cursor);
    if (over)
        m_mouseWasOver = true;
    else if (m_mouseWasOver)
        SlideIn();
}

BEGIN_MESSAGE_MAP(AutoHideStrip, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_TIMER()
END_MESSAGE_MAP()

std::vector<std::pair<CDockablePane*, CRect>> AutoHideStrip::Layout() {
    // Worked out anew on each call, so that painting, ButtonRect and mouse clicks share the same
    // rectangles and nothing has to be updated when captions or panes change.
    std::vector<std::pair<CDockablePane*, CRect>> buttons;
    CClientDC dc(this);
    CGdiObject* old = dc.SelectStockObject(DEFAULT_GUI_FONT);
    const int icon = GetSystemMetrics(SM_CXSMICON);
    int at = 2;
    for (CDockablePane* pane : m_bars.Buttons(m_side)) {
        CString caption;
        pane->GetWindowText(caption);
        // The text width is the button's length on vertical strips too, where the text is drawn
        // turned. Room for the icon is included even if the pane has none. With a 60 pixel caption
        // and a 16 pixel icon the length is 88: the first button spans 2 to 90 and the next starts
        // at 94.
        const int length = dc.GetTextExtent(caption).cx + icon + 12;
        const CRect button = Vertical(m_side) ? CRect(1, at, kAutoHideStripThickness - 1, at + length)
                                              : CRect(at, 1, at + length, kAutoHideStripThickness - 1);
        buttons.emplace_back(pane, button);
        at += length + 4;
    }
    if (old)
        dc.SelectObject(old);
    return buttons;
}

// Empty for a pane that has no button on this strip.
CRect AutoHideStrip::ButtonRect(const CDockablePane& pane) {
    for (const auto& [each, rect] : Layout())
        if (each == &pane)
            return rect;
    return CRect();
}

void AutoHideStrip::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    const int iconSize = GetSystemMetrics(SM_CXSMICON);
    LOGFONT log{};
    if (CFont* gui = CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))))
        gui->GetLogFont(&log);
    // Angles are in tenths of a degree, counterclockwise, so 2700 is three quarters of a turn.
    if (Vertical(m_side))
        log.lfEscapement = log.lfOrientation = 2700;  // reads downwards
    CFont font;
    font.CreateFontIndirect(&log);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_BTNTEXT));
    for (const auto& [pane, button] : Layout()) {
        const bool slid = m_bars.SlidOut() == pane;
        dc.FillSolidRect(&button, GetSysColor(slid ? COLOR_BTNHIGHLIGHT : COLOR_WINDOW));
        dc.Draw3dRect(&button, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        CPoint at = button.TopLeft() + CPoint(3, 3);
        if (HICON icon = pane->GetIcon(FALSE)) {
            ::DrawIconEx(dc.GetSafeHdc(), at.x, at.y, icon, iconSize, iconSize, 0, nullptr, DI_NORMAL);
            at += Vertical(m_side) ? CPoint(0, iconSize + 3) : CPoint(iconSize + 3, 0);
        }
        CString caption;
        pane->GetWindowText(caption);
        // With the text turned downwards, its top faces right and the lines extend to the left of
        // the starting point, so it starts near the button's right edge. Horizontal text starts at
        // the top left, after the icon.
        if (Vertical(m_side))
            dc.TextOut(button.right - 3, at.y, caption);
        else
            dc.TextOut(at.x, button.top + 2, caption);
    }
    // The font has to be out of the device context before it is deleted, and it is destroyed
    // before dc, being declared later.
    dc.SelectObject(old);
}

// A click on the button of the pane that is out slides it in; on another button it switches to
// that pane. The repaint moves the highlight.
void AutoHideStrip::OnLButtonDown(UINT, CPoint point) {
    for (const auto& [pane, button] : Layout())
        if (button.PtInRect(point)) {
            if (m_bars.SlidOut() == pane)
                m_bars.SlideIn();
            else
                m_bars.SlideOut(*pane);
            Invalidate();
            return;
        }
}

void AutoHideStrip::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == 1)
        m_bars.CheckHover();
}

// ---- Caption drags ----

PaneDrag::PaneDrag(CDockablePane& pane, CPoint press) : m_pane(pane), m_press(press) {
    // A floating pane is measured by its window including the title bar, a docked one by its own
    // rectangle.
    CRect rect;
    CWnd* outer = pane.GetParentMiniFrame() ? pane.GetParentMiniFrame() : &pane;
    outer->GetWindowRect(&rect);
    m_offset = press - rect.TopLeft();
    // A docked pane is dragged at its docking size, which can be much smaller than its present
    // one. The offset is therefore limited to that size, to keep the pointer inside the rectangle:
    // pressed 500 pixels in on a wide top pane with a 200 pixel docking size, the offset becomes
    // 199.
    m_size = pane.IsFloating() ? rect.Size() : pane.m_sizeDefault;
    m_offset.x = std::clamp(m_offset.x, 0, std::max(0, static_cast<int>(m_size.cx) - 1));
    m_offset.y = std::clamp(m_offset.y, 0, std::max(0, static_cast<int>(m_size.cy) - 1));
    g_currentDrag = this;
}

PaneDrag::~PaneDrag() {
    // Ending a drag in any way, also without a drop, takes the preview and markers down.
    HideFeedback();
    // The test keeps an older drag that ends late from clearing the pointer of a newer one.
    if (g_currentDrag == this)
        g_currentDrag = nullptr;
}

PaneDrag* PaneDrag::Current() { return g_currentDrag; }

DWORD PaneDrag::AllowedSides() const {
    CFrameWnd* frame = m_pane.m_pDockSite;
    if (!frame)
        return 0;
    // A style of 0 counts as no restriction, on the pane as on the frame; otherwise a side must be
    // allowed by both.
    const DWORD pane = m_pane.m_dwDockStyle ? m_pane.m_dwDockStyle : CBRS_ALIGN_ANY;
    const DWORD site = frame->m_dwDockStyle ? frame->m_dwDockStyle : CBRS_ALIGN_ANY;
    return pane & site & CBRS_ALIGN_ANY;
}

// A 32 pixel square, 8 pixels in from the middle of a side. For a client area of (0, 0)-(800, 600)
// the left marker is (8, 284)-(40, 316) and the right one (752, 284)-(792, 316).
CRect PaneDrag::MarkerRect(CFrameWnd& frame, DWORD side) {
    constexpr int kSize = 32;
    constexpr int kInset = 8;
    const CRect client = ScreenClient(frame);
    const CPoint middle = client.CenterPoint();
    switch (side) {
    case CBRS_ALIGN_LEFT:
        return CRect(client.left + kInset, middle.y - kSize / 2, client.left + kInset + kSize, middle.y + kSize / 2);
    case CBRS_ALIGN_RIGHT:
        return CRect(client.right - kInset - kSize, middle.y - kSize / 2, client.right - kInset, middle.y + kSize / 2);
    case CBRS_ALIGN_TOP:
        return CRect(middle.x - kSize / 2, client.top + kInset, middle.x + kSize / 2, client.top + kInset + kSize);
    default:
        return CRect(middle.x - kSize / 2, client.bottom - kInset - kSize, middle.x + kSize / 2,
                     client.bottom - kInset);
    }
}

// The side a drop at this point would dock at, 0 for none. Move and Drop both ask here, so the
// preview and the result agree.
DWORD PaneDrag::SideAt(CPoint screen) const {
    CFrameWnd* frame = m_pane.m_pDockSite;
    if (!frame || !frame->m_hWnd)
        return 0;
    const DWORD allowed = AllowedSides();
    const bool smart = CDockingManager::GetDockingMode() & DT_SMART;
    const CRect client = ScreenClient(*frame);
    constexpr int kNear = 24;
    for (DWORD side : kSides) {
        if (!(allowed & side))
            continue;
        // With markers on, only a point on a marker docks; being close to the frame's edge is not
        // enough.
        if (smart) {
            if (MarkerRect(*frame, side).PtInRect(screen))
                return side;
            continue;
        }
        if (!client.PtInRect(screen))
            continue;
        // The last 24 pixels inside each edge count: in a client area from 0 to 800, x from 0 to
        // 23 is left and from 776 to 799 is right. A corner such as (10, 10) gives left, or top if
        // left is not allowed.
        const bool near = side == CBRS_ALIGN_LEFT    ? screen.x < client.left + kNear
                          : side == CBRS_ALIGN_RIGHT ? screen.x >= client.right - kNear
                          : side == CBRS_ALIGN_TOP   ? screen.y < client.top + kNear
                                                     : screen.y >= client.bottom - kNear;
        if (near)
            return side;
    }
    return 0;
}

// Keeps the point where the caption was grabbed under the pointer.
CRect PaneDrag::FloatRectAt(CPoint screen) const {
    return CRect(CPoint(screen.x - m_offset.x, screen.y - m_offset.y), m_size);
}

// The preview of a docked pane, cut to the client area if the pane is larger. It is measured from
// the frame's edge and takes no account of panes already there. Needs a dock site, which a side
// found by SideAt guarantees.
CRect PaneDrag::DockPlace(DWORD side) const {
    const CRect client = ScreenClient(*m_pane.m_pDockSite);
    const CSize size = m_pane.m_sizeDefault;
    CRect place = client;
    switch (side) {
    case CBRS_ALIGN_LEFT: place.right = std::min(client.right, client.left + size.cx); break;
    case CBRS_ALIGN_RIGHT: place.left = std::max(client.left, client.right - size.cx); break;
    case CBRS_ALIGN_TOP: place.bottom = std::min(client.bottom, client.top + size.cy); break;
    default: place.top = std::max(client.top, client.bottom - size.cy); break;
    }
    return place;
}

std::vector<DWORD> PaneDrag::MarkerSides() const {
    std::vector<DWORD> sides;
    for (const auto& [side, widget] : m_markers)
        sides.push_back(side);
    return sides;
}

void PaneDrag::Move(CPoint screen) {
    if (!m_started) {
        const int dx = std::abs(screen.x - m_press.x);
        const int dy = std::abs(screen.y - m_press.y);
        // The drag starts once either direction reaches the system's drag distance; after that it
        // stays started, even if the pointer returns to where it was pressed.
        if (dx < GetSystemMetrics(SM_CXDRAG) && dy < GetSystemMetrics(SM_CYDRAG))
            return;
        m_started = true;
    }
    const DWORD side = SideAt(screen);
    const bool canFloat = (m_pane.GetControlBarStyle() & AFX_CBRS_FLOAT) != 0;
    // Over no side, a pane that may not float gets an empty rectangle, which hides the preview.
    m_preview = side ? DockPlace(side) : canFloat ? FloatRectAt(screen) : CRect();
    ShowFeedback();
}

void PaneDrag::Drop(CPoint screen) {
    // Takes the feedback down before the pane moves. As this also clears m_preview, the target is
    // worked out again from the drop point.
    HideFeedback();
    if (!m_started || !m_pane.m_hWnd)
        return;
    if (const DWORD side = SideAt(screen)) {
        m_pane.DockToFrameWindow(side);
        return;
    }
    m_pane.FloatPane(FloatRectAt(screen));
}

void PaneDrag::ShowFeedback() {
    const bool smart = CDockingManager::GetDockingMode() & DT_SMART;
    std::vector<std::pair<DWORD, QRect>> markers;
    if (smart && m_pane.m_pDockSite)
        for (DWORD side : kSides)
            if (AllowedSides() & side) {
                const CRect r = MarkerRect(*m_pane.m_pDockSite, side);
                markers.emplace_back(side, QRect(r.left, r.top, r.Width(), r.Height()));
            }
    const QRect preview(m_preview.left, m_preview.top, m_preview.Width(), m_preview.Height());
    const QColor highlight = ToQColor(GetSysColor(COLOR_HIGHLIGHT));
    // The block uses locals by reference, so it has to be finished before this function returns.
    RunOnGuiThread([&] {
        const auto make = [&](double opacity) {
            // The feedback windows let mouse input through and take no focus, so the drag goes on
            // undisturbed beneath them.
            auto* widget = new QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                                    Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
            widget->setAttribute(Qt::WA_ShowWithoutActivating);
            widget->setAutoFillBackground(true);
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, highlight);
            widget->setPalette(palette);
            widget->setWindowOpacity(opacity);
            return widget;
        };
        if (!m_previewWidget)
            m_previewWidget = make(0.35);
        m_previewWidget->setGeometry(preview);
        m_previewWidget->setVisible(!preview.isEmpty());
        // The markers are made at the first call that has any and reused for the rest of the drag,
        // while the preview moves with each call. Raising them keeps them above the preview, which
        // may cover them.
        if (m_markers.empty())
            for (const auto& [side, rect] : markers) {
                QWidget* marker = make(0.8);
                marker->setGeometry(rect);
                marker->show();
                m_markers.emplace_back(side, marker);
            }
        for (const auto& [side, marker] : m_markers)
            marker->raise();
    });
}

void PaneDrag::HideFeedback() {
    if (!m_previewWidget && m_markers.empty())
        return;
    // The widgets are deleted on the GUI thread, as Qt requires. The members are cleared after
    // that, so a second call, such as the destructor's after Drop, returns at once.
    RunOnGuiThread([&] {
        delete m_previewWidget;
        for (const auto& [side, marker] : m_markers)
            delete marker;
    });
    m_previewWidget = nullptr;
    m_markers.clear();
    m_preview = CRect();
}

}  // namespace platform::ui
