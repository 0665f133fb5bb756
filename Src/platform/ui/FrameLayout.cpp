// A frame's layout kept in the application's settings: the window's place and its docking
// panes' sides, sizes, floating windows and whether they are open.

#include "platform/ui/Frame.h"
#include "platform/ui/MFCMenuBar.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/internal/PaneSplitters.h"
#include "platform/ui/internal/Peer.h"
#include "platform/ui/internal/QtPeer.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

constexpr const wchar_t* kPlacementEntry = L"Placement";
constexpr const wchar_t* kUsageEntry = L"CommandsUsage";

CString BarEntry(UINT id) {
    CString entry;
    entry.Format(L"Bar-%u", id);
    return entry;
}

// The menu bars of the frame that are bars of their own.
std::vector<CMFCMenuBar*> MenuBarsOf(const std::vector<CBasePane*>& panes) {
    std::vector<CMFCMenuBar*> bars;
    for (CBasePane* pane : panes)
        if (auto* bar = dynamic_cast<CMFCMenuBar*>(pane); bar && bar->m_hWnd && bar->IsDockingBar())
            bars.push_back(bar);
    return bars;
}

CString PaneEntry(UINT id) {
    CString entry;
    entry.Format(L"Pane-%u", id);
    return entry;
}

bool OneSide(DWORD side) {
    return side == CBRS_ALIGN_LEFT || side == CBRS_ALIGN_RIGHT || side == CBRS_ALIGN_TOP || side == CBRS_ALIGN_BOTTOM;
}

// Whether a good part of the rectangle (screen) lies on one of the screens there are now.
bool OnAScreen(const CRect& rect) {
    if (rect.Width() <= 0 || rect.Height() <= 0)
        return false;
    const QRect wanted(rect.left, rect.top, rect.Width(), rect.Height());
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->availableGeometry().intersected(wanted);
        if (common.width() >= std::min(wanted.width(), 100) && common.height() >= std::min(wanted.height(), 50))
            return true;
    }
    return false;
}

void Warn(const CString& section, const CString& entry, const CString& value) {
    std::fprintf(stderr, "Window layout: settings %ls\\%ls: cannot read \"%ls\"; the default is kept\n",
                 section.GetString(), entry.GetString(), value.GetString());
}

}  // namespace

CRect CFrameWnd::FrameMargins() const {
    CRect margins(0, 0, 0, 0);
    if (const QWidget* widget = platform::ui::WidgetOf(m_hWnd); widget && widget->isWindow()) {
        const QRect outer = widget->frameGeometry();
        const QRect inner = widget->geometry();
        margins = CRect(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                        outer.bottom() - inner.bottom());
    }
    return margins;
}

CString CFrameWnd::LayoutSection() const {
    CString section;
    section.Format(L"Workspace\\Frame-%u", m_nIDHelp);
    return section;
}

BOOL CFrameWnd::SaveLayout(LPCTSTR lpszSection) {
    CWinApp* app = AfxGetApp();
    if (!app || !m_hWnd || !lpszSection)
        return FALSE;
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(&placement))
        return FALSE;
    if (!IsZoomed() && !IsIconic())
        RememberNormalRect();
    const RECT normal = m_normalRect.IsRectEmpty() ? placement.rcNormalPosition : static_cast<RECT>(m_normalRect);
    // With the frame's margins: a window placed before it is shown gets them on top.
    const CRect margins = FrameMargins();
    CString text;
    text.Format(L"%d %d %d %d %u %d %d %d %d", static_cast<int>(normal.left), static_cast<int>(normal.top),
                static_cast<int>(normal.right), static_cast<int>(normal.bottom),
                placement.showCmd == SW_SHOWMAXIMIZED ? 1u : 0u, static_cast<int>(margins.left),
                static_cast<int>(margins.top), static_cast<int>(margins.right), static_cast<int>(margins.bottom));
    BOOL written = app->WriteProfileString(lpszSection, kPlacementEntry, text);
    for (CBasePane* pane : m_panes) {
        auto* docking = dynamic_cast<CDockablePane*>(pane);
        if (!docking || !docking->m_hWnd || docking->GetDlgCtrlID() == 0)
            continue;
        const CSize size = docking->GetDockSize();
        const CRect floating = docking->m_floatRect;
        const DWORD side =
            docking->IsFloating() && docking->m_lastDockSide ? docking->m_lastDockSide : docking->GetCurrentAlignment();
        text.Format(L"%u %d %d %d %d %d %d %d %d", static_cast<unsigned>(side), static_cast<int>(size.cx),
                    static_cast<int>(size.cy), docking->IsFloating() ? 1 : 0, static_cast<int>(floating.left),
                    static_cast<int>(floating.top), static_cast<int>(floating.right), static_cast<int>(floating.bottom),
                    docking->IsPaneOpen() ? 1 : 0);
        written = app->WriteProfileString(lpszSection, PaneEntry(static_cast<UINT>(docking->GetDlgCtrlID())), text) &&
                  written;
    }
    // Menu bars: the side (the last one while floating), whether and where they float; and the
    // counts behind the shortened menus.
    const std::vector<CMFCMenuBar*> menuBars = MenuBarsOf(m_panes);
    for (CMFCMenuBar* bar : menuBars) {
        CRect floating = bar->GetFloatRect();
        if (CWnd* window = bar->GetParentMiniFrame())
            window->GetWindowRect(&floating);
        text.Format(L"%u %d %d %d %d %d", static_cast<unsigned>(bar->GetLastDockSide()), bar->IsFloating() ? 1 : 0,
                    static_cast<int>(floating.left), static_cast<int>(floating.top), static_cast<int>(floating.right),
                    static_cast<int>(floating.bottom));
        written =
            app->WriteProfileString(lpszSection, BarEntry(static_cast<UINT>(bar->GetDlgCtrlID())), text) && written;
    }
    if (!menuBars.empty())
        written = app->WriteProfileString(lpszSection, kUsageEntry, CMFCMenuBar::UsageText()) && written;
    return written;
}

BOOL CFrameWnd::RestoreLayout(LPCTSTR lpszSection) {
    CWinApp* app = AfxGetApp();
    if (!app || !m_hWnd || !lpszSection)
        return FALSE;
    const CString section(lpszSection);
    bool restored = false;
    const CString placement = app->GetProfileString(lpszSection, kPlacementEntry, L"");
    if (!placement.IsEmpty()) {
        int left = 0, top = 0, right = 0, bottom = 0, maximised = 0;
        CRect margins;
        wchar_t rest = 0;
        if (std::swscanf(placement.GetString(), L"%d %d %d %d %d %d %d %d %d %lc", &left, &top, &right, &bottom,
                         &maximised, &margins.left, &margins.top, &margins.right, &margins.bottom, &rest) != 9 ||
            (maximised != 0 && maximised != 1) || margins.left < 0 || margins.top < 0 || margins.right < 0 ||
            margins.bottom < 0 || !OnAScreen(CRect(left, top, right, bottom))) {
            Warn(section, kPlacementEntry, placement);
        } else {
            // The outer rectangle, on the work area there is now. A window the window manager
            // frames later gets it once framed; where the frame only comes with the first show,
            // it comes around the size placed now (its corner stays).
            CRect outer = platform::ui::FitIntoWorkArea(CRect(left, top, right, bottom));
            MoveWindow(&outer);
            const platform::ui::WndPeer* peer = platform::ui::PeerOf(m_hWnd);
            if (FrameMargins().IsRectNull() && peer && !peer->PlacedBeforeFramed() && !margins.IsRectNull()) {
                outer.right -= margins.left + margins.right;
                outer.bottom -= margins.top + margins.bottom;
                MoveWindow(&outer);
            }
            // The program shows its main frame as the settings say.
            if (maximised && app->m_nCmdShow != SW_HIDE && app->m_nCmdShow != SW_SHOWMINIMIZED)
                app->m_nCmdShow = SW_SHOWMAXIMIZED;
            restored = true;
        }
    }
    const std::vector<CBasePane*> panes = m_panes;
    for (CBasePane* pane : panes) {
        auto* docking = dynamic_cast<CDockablePane*>(pane);
        if (!docking || !docking->m_hWnd || docking->GetDlgCtrlID() == 0)
            continue;
        const CString entry = PaneEntry(static_cast<UINT>(docking->GetDlgCtrlID()));
        const CString value = app->GetProfileString(lpszSection, entry, L"");
        if (value.IsEmpty())
            continue;
        unsigned side = 0;
        int cx = 0, cy = 0, floating = 0, fl = 0, ft = 0, fr = 0, fb = 0, open = 0;
        wchar_t rest = 0;
        if (std::swscanf(value.GetString(), L"%u %d %d %d %d %d %d %d %d %lc", &side, &cx, &cy, &floating, &fl, &ft,
                         &fr, &fb, &open, &rest) != 9 ||
            !OneSide(side) || cx < 0 || cy < 0 || (floating != 0 && floating != 1) || (open != 0 && open != 1)) {
            Warn(section, entry, value);
            continue;
        }
        docking->SetDockSize(
            CSize(std::max(cx, platform::ui::kSmallestDockedPane), std::max(cy, platform::ui::kSmallestDockedPane)));
        const DWORD allowed = (docking->m_dwDockStyle ? docking->m_dwDockStyle : CBRS_ALIGN_ANY) &
                              (m_dwDockStyle ? m_dwDockStyle : CBRS_ALIGN_ANY);
        if ((allowed & side) && !docking->IsFloating() && !docking->IsAutoHideMode() &&
            docking->GetTabGroupHost() == docking)
            docking->m_dwStyle = (docking->m_dwStyle & ~CBRS_ALIGN_ANY) | side;
        const CRect floatRect(fl, ft, fr, fb);
        if (floating && OnAScreen(floatRect))
            docking->FloatPane(floatRect, DM_UNKNOWN, open != 0);
        if (!open)
            docking->ShowPane(FALSE, FALSE, FALSE);
        restored = true;
    }
    const std::vector<CMFCMenuBar*> menuBars = MenuBarsOf(m_panes);
    for (CMFCMenuBar* bar : menuBars) {
        const CString entry = BarEntry(static_cast<UINT>(bar->GetDlgCtrlID()));
        const CString value = app->GetProfileString(lpszSection, entry, L"");
        if (value.IsEmpty())
            continue;
        unsigned side = 0;
        int floating = 0, fl = 0, ft = 0, fr = 0, fb = 0;
        wchar_t rest = 0;
        if (std::swscanf(value.GetString(), L"%u %d %d %d %d %d %lc", &side, &floating, &fl, &ft, &fr, &fb, &rest) !=
                6 ||
            !OneSide(side) || (floating != 0 && floating != 1)) {
            Warn(section, entry, value);
            continue;
        }
        const CRect floatRect(fl, ft, fr, fb);
        // A side the bar may not take leaves it where it is.
        bar->DockToFrameWindow(side);
        if (floating && OnAScreen(floatRect))
            bar->FloatPane(floatRect);
        restored = true;
    }
    if (!menuBars.empty()) {
        const CString usage = app->GetProfileString(lpszSection, kUsageEntry, L"");
        if (!CMFCMenuBar::ReadUsageText(usage))
            Warn(section, kUsageEntry, usage);
    }
    RecalcLayout();
    return restored ? TRUE : FALSE;
}
