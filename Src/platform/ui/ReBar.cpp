// The rebar (CReBar): bars as bands in rows, over a plain window that draws the grippers.

#include "platform/ui/ReBar.h"

#include "platform/ui/Dc.h"
#include "platform/ui/Frame.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/internal/Peer.h"

#include <algorithm>

namespace platform::ui {
namespace {

// Stacks child windows as bands in rows inside one control bar and answers questions about them.
// AddBand takes a window over and appends it to m_bands; LayoutBands then gives the band its row
// and place, MoveToDockPlace moves the windows to match, and OnPaint draws borders and grippers
// around them. CReBarCtrl reads the same vector, so the places and rows it reports are those of
// the last layout. LayoutBands, MoveToDockPlace and OnPaint each work out anew which bands have a
// gripper; the three tests must stay the same, or windows and grippers drift apart.
class ReBarPeer : public WndPeer {
public:
    using WndPeer::WndPeer;

protected:
    COLORREF Background() const override { return GetSysColor(COLOR_BTNFACE); }
};

// Runs during static initialisation: CReBar::Create asks for this class name, so the registration
// has to come first.
const bool g_reBarRegistered = [] {
    RegisterControlClass(L"ReBarWindow32", &MakePeer<ReBarPeer>, nullptr);
    return true;
}();

}  // namespace
}  // namespace platform::ui

IMPLEMENT_DYNAMIC(CReBar, CControlBar)

BEGIN_MESSAGE_MAP(CReBar, CControlBar)
ON_WM_PAINT()
END_MESSAGE_MAP()

CReBar::CReBar() = default;
CReBar::~CReBar() = default;

BOOL CReBar::Create(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // Kept before the window is created, because layout and painting read the border style from
    // here and not from the window.
    m_ctrlStyle = dwCtrlStyle;
    return CreateBar(pParentWnd, L"ReBarWindow32", dwCtrlStyle, dwStyle, nID);
}

BOOL CReBar::AddBar(CWnd* pBar, LPCTSTR pszText, CBitmap*, DWORD dwStyle) {
    return AddBand(pBar, pszText, dwStyle, GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_BTNFACE));
}

BOOL CReBar::AddBar(CWnd* pBar, COLORREF clrFore, COLORREF clrBack, LPCTSTR pszText, DWORD dwStyle) {
    return AddBand(pBar, pszText, dwStyle, clrFore, clrBack);
}

BOOL CReBar::AddBand(CWnd* pBar, LPCTSTR pszText, DWORD dwStyle, COLORREF fore, COLORREF back) {
    if (!m_hWnd || !pBar || !pBar->m_hWnd || pBar == this)
        return FALSE;
    for (const Band& band : m_bands)
        if (band.hwnd == pBar->m_hWnd)
            return FALSE;
    // The rebar lays the bar out from now on, not the frame.
    if (auto* pane = dynamic_cast<CBasePane*>(pBar); pane && pane->m_pDockSite)
        pane->m_pDockSite->RemovePane(pane);
    // Band places are in the rebar's client coordinates and MoveWindow takes them relative to the
    // parent, so the window has to be the rebar's child before the layout below.
    pBar->SetParent(this);
    Band band;
    band.hwnd = pBar->m_hWnd;
    band.style = dwStyle;
    band.text = pszText ? pszText : L"";
    band.fore = fore;
    band.back = back;
    m_bands.push_back(band);
    // The band is in m_bands by now, so either path counts it. A docked rebar has the frame lay
    // out again, since a new row changes its height; otherwise it sizes itself at the top left of
    // its parent.
    if (m_pDockSite)
        m_pDockSite->RecalcLayout();
    else
        MoveToDockPlace(CRect(CPoint(0, 0), CalcFixedLayout(TRUE, TRUE)));
    return TRUE;
}

// A control bar is asked for its unstretched horizontal size; another window asks for the size it
// has at the moment.
CSize CReBar::ChildSize(const Band& band) const {
    CWnd* window = band.Window();
    if (!window)
        return CSize(0, 0);
    if (auto* bar = dynamic_cast<CControlBar*>(window))
        return bar->CalcFixedLayout(FALSE, TRUE);
    CRect rect;
    window->GetWindowRect(&rect);
    return rect.Size();
}

// With width 300, band borders and grippers, children of 100x22 and 220x24 need 8+100+2=110 and
// 8+220+2=230. Together that exceeds 300, so they take two rows: the places become (0,0)-(300,24)
// and (0,24)-(300,50), and the result is 50.
int CReBar::LayoutBands(int width) {
    const int border = (m_ctrlStyle & RBS_BANDBORDERS) ? 2 : 0;
    int visible = 0;
    for (const Band& band : m_bands)
        if (!(band.style & RBBS_HIDDEN) && band.Window())
            ++visible;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    int row = -1;
    std::vector<Band*> rowBands;
    auto closeRow = [&] {
        if (rowBands.empty())
            return;
        // The last band of a row takes what is left of it.
        rowBands.back()->place.right = std::max(rowBands.back()->place.right, width);
        // A shorter band is stretched to the height of its row, so the borders in a row line up.
        for (Band* band : rowBands)
            band->place.bottom = band->place.top + rowHeight;
        y += rowHeight;
        rowBands.clear();
    };
    for (Band& band : m_bands) {
        if ((band.style & RBBS_HIDDEN) || !band.Window()) {
            // The empty place makes OnPaint pass the band over. Its row keeps an old value, so
            // readers of row have to skip such bands.
            band.place.SetRectEmpty();
            continue;
        }
        const CSize child = ChildSize(band);
        const bool gripper = (band.style & RBBS_GRIPPERALWAYS) || (!(band.style & RBBS_NOGRIPPER) && visible > 1);
        const int bandWidth = (gripper ? kGripper : 0) + child.cx + border;
        // The test x > 0 keeps a band wider than the rebar from leaving an empty row above it: the
        // first band of a row stays there however wide it is.
        if (row < 0 || (band.style & RBBS_BREAK) || (x > 0 && x + bandWidth > width)) {
            // Needs the old rowHeight to set the bottoms and move y on, so it goes before the
            // reset.
            closeRow();
            ++row;
            x = 0;
            rowHeight = 0;
        }
        band.row = row;
        band.place = CRect(x, y, x + bandWidth, y);
        rowHeight = std::max<int>(rowHeight, child.cy + border);
        x += bandWidth;
        rowBands.push_back(&band);
    }
    // No band follows the last row to close it; without this call its height would be missing from
    // y.
    closeRow();
    m_rows = row + 1;
    return y;
}

// Takes the full client width of the dock site, or else of the parent, whatever the arguments say.
// As a side effect it rewrites the bands' places.
CSize CReBar::CalcFixedLayout(BOOL, BOOL) {
    CRect frame(0, 0, 0, 0);
    if (m_pDockSite)
        m_pDockSite->GetClientRect(&frame);
    else if (CWnd* parent = GetParent())
        parent->GetClientRect(&frame);
    return CSize(frame.Width(), LayoutBands(frame.Width()));
}

void CReBar::MoveToDockPlace(const CRect& place) {
    MoveWindow(&place);
    LayoutBands(place.Width());
    // Half of the 2 that LayoutBands adds: one pixel on each side of the child.
    const int border = (m_ctrlStyle & RBS_BANDBORDERS) ? 1 : 0;
    int visible = 0;
    for (const Band& band : m_bands)
        if (!(band.style & RBBS_HIDDEN) && band.Window())
            ++visible;
    for (const Band& band : m_bands) {
        CWnd* window = band.Window();
        if (!window)
            continue;
        if (band.style & RBBS_HIDDEN) {
            window->ShowWindow(SW_HIDE);
            continue;
        }
        const bool gripper = (band.style & RBBS_GRIPPERALWAYS) || (!(band.style & RBBS_NOGRIPPER) && visible > 1);
        const CSize child = ChildSize(band);
        const int left = band.place.left + (gripper ? kGripper : 0) + border;
        // A band from 0 to 300 with gripper and borders puts its window at 0+8+1=9, with a width
        // of 300-1-9=290. The height is the child's own, not the row's.
        window->MoveWindow(left, band.place.top + border, std::max(0, band.place.right - border - left), child.cy);
        window->ShowWindow(SW_SHOWNOACTIVATE);
    }
    Invalidate();
}

void CReBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // The cast gives null for a window that is gone as well as for one that is no pane, so both
    // are passed over.
    for (const Band& band : m_bands)
        if (auto* bar = dynamic_cast<CBasePane*>(band.Window()))
            bar->OnUpdateCmdUI(pTarget, bDisableIfNoHndler);
}

LRESULT CReBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // What a band's window reports goes to the rebar's owner, as if the band were its child.
    if (message == WM_COMMAND || message == WM_NOTIFY) {
        LRESULT result = 0;
        // The rebar's own message map comes first; what it leaves goes to the owner, whose answer
        // returns to the sender.
        if (OnWndMsg(message, wParam, lParam, &result))
            return result;
        CWnd* owner = GetOwner();
        return owner ? owner->SendMessage(message, wParam, lParam) : 0;
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

void CReBar::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    int visible = 0;
    for (const Band& band : m_bands)
        if (!(band.style & RBBS_HIDDEN) && band.Window())
            ++visible;
    for (const Band& band : m_bands) {
        if ((band.style & RBBS_HIDDEN) || band.place.IsRectEmpty() || !band.Window())
            continue;
        if (m_ctrlStyle & RBS_BANDBORDERS)
            dc.Draw3dRect(&band.place, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        const bool gripper = (band.style & RBBS_GRIPPERALWAYS) || (!(band.style & RBBS_NOGRIPPER) && visible > 1);
        if (gripper) {
            // Runs from 3 to 6 within the 8 pixels of kGripper, which keeps it clear of the child.
            const CRect grip(band.place.left + 3, band.place.top + 3, band.place.left + 6, band.place.bottom - 3);
            dc.Draw3dRect(&grip, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
        }
    }
}

UINT CReBarCtrl::GetBandCount() const { return static_cast<UINT>(m_bar.Bands().size()); }

UINT CReBarCtrl::GetRowCount() const {
    // Rows count from 0, hence the + 1 below; without a visible band the answer is 0.
    int rows = 0;
    for (const CReBar::Band& band : m_bar.Bands())
        if (!(band.style & RBBS_HIDDEN) && band.Window())
            rows = std::max(rows, band.row + 1);
    return static_cast<UINT>(rows);
}

UINT CReBarCtrl::GetBarHeight() const {
    CRect client;
    m_bar.GetClientRect(&client);
    return static_cast<UINT>(client.Height());
}

BOOL CReBarCtrl::GetRect(UINT uBand, LPRECT prc) const {
    if (!prc || uBand >= m_bar.Bands().size())
        return FALSE;
    *prc = m_bar.Bands()[uBand].place;
    return TRUE;
}

BOOL CReBarCtrl::GetBandInfo(UINT uBand, REBARBANDINFOW* pbbi) const {
    if (!pbbi || uBand >= m_bar.Bands().size())
        return FALSE;
    const CReBar::Band& band = m_bar.Bands()[uBand];
    if (pbbi->fMask & RBBIM_STYLE)
        pbbi->fStyle = band.style;
    if (pbbi->fMask & RBBIM_COLORS) {
        pbbi->clrFore = band.fore;
        pbbi->clrBack = band.back;
    }
    // cch counts the terminator: with cch 5, "Address" comes back as "Addr" and a null. The test
    // for cch > 0 also keeps cch - 1 from wrapping round.
    if ((pbbi->fMask & RBBIM_TEXT) && pbbi->lpText && pbbi->cch > 0) {
        const UINT length = std::min<UINT>(static_cast<UINT>(band.text.GetLength()), pbbi->cch - 1);
        std::copy_n(static_cast<LPCWSTR>(band.text), length, pbbi->lpText);
        pbbi->lpText[length] = L'\0';
    }
    if (pbbi->fMask & RBBIM_CHILD)
        pbbi->hwndChild = band.hwnd;
    if (pbbi->fMask & RBBIM_CHILDSIZE) {
        const CSize child = m_bar.ChildSizeOf(uBand);
        pbbi->cxMinChild = static_cast<UINT>(child.cx);
        pbbi->cyMinChild = static_cast<UINT>(child.cy);
    }
    // The width of the whole band, with gripper, borders and stretch, unlike cxMinChild.
    if (pbbi->fMask & RBBIM_SIZE)
        pbbi->cx = static_cast<UINT>(band.place.Width());
    if (pbbi->fMask & RBBIM_ID)
        pbbi->wID = static_cast<UINT>(::GetDlgCtrlID(band.hwnd));
    return TRUE;
}
