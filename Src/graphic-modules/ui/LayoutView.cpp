/*
 * Shows a layout container in a scrolling window, prints it, and turns mouse, keys and menu
 * commands into calls on the modules in it. Points arrive in device pixels and are converted
 * through the same OnPrepareDC() mapping that drawing uses, then hit-tested in the container.
 * Outside edit mode button presses go to the modules; in edit mode they mark or drag a module with
 * a tracker, whose rectangle is kept in device units. A right click stores its logical position in
 * m_lastClick, and the menu commands look up their module from that position. Printing passes
 * through OnPreparePrinting(), OnPrint() and OnDraw(), with m_preview telling a preview from a
 * real job.
 */
#include "graphic-modules/ui/LayoutView.h"

#include "graphic-modules/OrbelleStrings.h"
#include "graphic-modules/ui/LayoutViewPage.h"
#include "graphic-modules/ui/OrbelleUiImages.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/ReihenfolgeDialog.h"
#include "graphic-modules/ui/SelectGraphmodDialog.h"

#include "Bellcove/ResourceSea.h"
#include "Fundrel/LibMgr.h"

#include "platform/ui/Dc.h"
#include "platform/ui/GdiClasses.h"
#include "platform/ui/GdiPlus.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Menu.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace {

using V = CLayoutView;

// The texts are the library's string table entries.
const std::vector<MenuTemplateItem> kLayoutMenuItems{
    {MF_POPUP,
     0,
     MAKEINTRESOURCEW(41300),
     {
         {MF_STRING, V::IdProperties, MAKEINTRESOURCEW(41301), {}},
         {MF_STRING, V::IdLayout, MAKEINTRESOURCEW(41302), {}},
         {MF_POPUP,
          0,
          MAKEINTRESOURCEW(41303),
          {
              {MF_STRING, V::IdMoveResize, MAKEINTRESOURCEW(41304), {}},
              {MF_STRING, V::IdUndoMove, MAKEINTRESOURCEW(41305), {}},
              {MF_SEPARATOR, 0, nullptr, {}},
              {MF_STRING, V::IdNewModule, MAKEINTRESOURCEW(41306), {}},
              {MF_STRING, V::IdCopyModule, MAKEINTRESOURCEW(41307), {}},
              {MF_STRING, V::IdOrder, MAKEINTRESOURCEW(41308), {}},
              {MF_STRING, V::IdDeleteModule, MAKEINTRESOURCEW(41309), {}},
          }},
         {MF_STRING, V::IdSpecial, MAKEINTRESOURCEW(41310), {}},
         {MF_SEPARATOR, 0, nullptr, {}},
         {MF_POPUP,
          0,
          MAKEINTRESOURCEW(41311),
          {
              {MF_STRING, V::IdExportFile, MAKEINTRESOURCEW(41312), {}},
              {MF_STRING, V::IdExportClipboard, MAKEINTRESOURCEW(41313), {}},
              {MF_STRING, V::IdExportHtml, MAKEINTRESOURCEW(41314), {}},
          }},
         {MF_POPUP,
          0,
          MAKEINTRESOURCEW(41315),
          {
              {MF_STRING, V::IdPrintView, MAKEINTRESOURCEW(41316), {}},
              {MF_STRING | MF_GRAYED, V::IdAutoPrint, MAKEINTRESOURCEW(41317), {}},
          }},
     }}};
// Built during static initialisation, so kLayoutMenuItems must stay above it.
const platform::ui::MenuTemplateRegistration g_layoutMenu(V::kMenuId, kLayoutMenuItems);

constexpr int kTrackerHandleSize = 6;
// Positions of the context menu's entries.
constexpr UINT kPositionProperties = 0;
// The submenu has no command id of its own and can be addressed only by position. These numbers
// count the entries of the popup in kLayoutMenuItems, so inserting one there shifts them.
constexpr UINT kPositionEdit = 2;
constexpr UINT kPositionSpecial = 3;
// The smallest and largest print scaling and zoom the view maps with.
constexpr int kMinPrintScale = 5;
constexpr int kMaxPrintScale = 200;
constexpr int kMaxZoom = 1000;

}  // namespace

IMPLEMENT_DYNCREATE(CLayoutView, CScrollView)

BEGIN_MESSAGE_MAP(CLayoutView, CScrollView)
ON_WM_CREATE()
ON_WM_KEYDOWN()
ON_WM_KEYUP()
ON_WM_RBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_MOUSEWHEEL()
ON_WM_ERASEBKGND()
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_COMMAND(CLayoutView::IdLayout, OnContainerAufruf)
ON_COMMAND(CLayoutView::IdProperties, OnGraphmodAufruf)
ON_COMMAND(CLayoutView::IdSpecial, OnGraphmodSpeziell)
ON_COMMAND(CLayoutView::IdMoveResize, OnBewegenZiehen)
ON_COMMAND(CLayoutView::IdUndoMove, OnBewegenRevert)
ON_COMMAND(CLayoutView::IdNewModule, OnNeuesGraphmod)
ON_COMMAND(CLayoutView::IdCopyModule, OnGraphmodKlonen)
ON_COMMAND(CLayoutView::IdOrder, OnGraphmodReihenfolge)
ON_COMMAND(CLayoutView::IdDeleteModule, OnGraphmodLoeschen)
ON_COMMAND(CLayoutView::IdPrintView, OnDirektDrucken)
ON_COMMAND(CLayoutView::IdAutoPrint, OnAutoDrucken)
ON_COMMAND(CLayoutView::IdExportFile, OnGrafikWmfExport)
ON_COMMAND(CLayoutView::IdExportClipboard, OnGrafikClipboardExport)
ON_COMMAND(CLayoutView::IdExportHtml, OnGrafikHtmlExport)
ON_UPDATE_COMMAND_UI(CLayoutView::IdExportHtml, OnUpdateGrafikHtmlExport)
END_MESSAGE_MAP()

CLayoutView::CLayoutView() : m_savedCursor(::LoadCursor(nullptr, IDC_ARROW)) {
    // Uses the member's initial colour; SetBackgroundColour() replaces brush and colour together.
    m_background.CreateSolidBrush(m_backgroundColour);
}

CLayoutView::~CLayoutView() = default;

int CLayoutView::OnCreate(LPCREATESTRUCT cs) { return CScrollView::OnCreate(cs) == -1 ? -1 : 0; }

// The marked module, the one under the pointer and a running drag belong to the former container.
// They are dropped without a call on them, as those modules may be gone.
void CLayoutView::ConnectToContainer(CLayoutViewContainer* container) {
    m_container = container;
    m_marked = nullptr;
    m_underPointer = nullptr;
    m_drag = Drag();
}

void CLayoutView::DirektDrucken(int withoutDialog) {
    if (withoutDialog == 0) {
        OnFilePrint();
        return;
    }
    // OnPreparePrinting() reads the flag during OnFilePrint(), so it is set only around that call.
    m_printWithoutDialog = true;
    OnFilePrint();
    m_printWithoutDialog = false;
}

// ---- Mapping ----

void CLayoutView::OnPrepareDC(CDC* dc, void* infoPointer) {
    // Null means drawing for the window; printing and preview pass their CPrintInfo here.
    auto* info = static_cast<CPrintInfo*>(infoPointer);
    if (dc == nullptr || m_container == nullptr) {
        CScrollView::OnPrepareDC(dc, infoPointer);
        return;
    }
    if (info != nullptr || dc->IsPrinting()) {
        // A preview renders its pages while it is shown, between other jobs of this view (and of
        // the multi-page assistant): each page says what it is drawn for.
        if (info != nullptr)
            m_preview = info->m_bPreview != 0;
        // The unit mode is set only to learn the window and viewport extents that the device gives
        // it. The isotropic mode below takes over both, with the viewport scaled.
        dc->SetMapMode(m_container->TheUnitMode());
        CSize const window = dc->GetWindowExt();
        CSize const viewport = dc->GetViewportExt();
        dc->SetMapMode(MM_ISOTROPIC);
        // In an isotropic mapping the window extent has to be set before the viewport extent,
        // because Windows fits the viewport to it.
        dc->SetWindowExt(window);
        // A scaling the page's edit let through (0 prints nothing, a negative one mirrors) is
        // held within the spin's range.
        int const percent = std::clamp(m_container->PrintScale(), kMinPrintScale, kMaxPrintScale);
        float const s = static_cast<float>(percent) * 0.01F;
        m_printScale = s;
        int const vx = static_cast<int>(static_cast<float>(viewport.cx) * s + 0.5F);
        int const vy = static_cast<int>(static_cast<float>(viewport.cy) * s + 0.5F);
        // The unit mode's viewport height is negative, with y pointing up; the minus sign makes y
        // grow down the page.
        dc->SetViewportExt(vx, -vy);
        // Right and down by 30 % of the space the shrunken page frees (the device's viewport
        // extent, y negative).
        if (percent != 100)
            dc->SetViewportOrg(static_cast<int>(static_cast<float>(viewport.cx) * (1.0F - s) * 0.3F),
                               static_cast<int>(static_cast<float>(viewport.cy) * (1.0F - s) * -0.3F));
        return;
    }
    CSize const margin = m_container->Druckrand();
    if (IsScaleToFit()) {
        CRect client;
        GetClientRect(&client);
        // An empty client area, as in a minimised window, leaves no extent to scale to, and the
        // device context keeps its mapping.
        if (client.Width() <= 0 || client.Height() <= 0) {
            AfxTrace(L"WARNING:  Client Area scaled to Zero!!!\n");
            return;
        }
        CScrollView::OnPrepareDC(dc, infoPointer);
        CSize const window = dc->GetWindowExt();
        CSize const viewport = dc->GetViewportExt();
        // The margin is in pixels: it narrows the viewport only.
        int const vx = std::max(1, static_cast<int>(viewport.cx) - 2 * static_cast<int>(margin.cx));
        int const vy = std::max(1, static_cast<int>(viewport.cy) - 2 * static_cast<int>(margin.cy));
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(window);
        dc->SetViewportExt(vx, vy);
        // Moves the page in by one margin; the other one is left over at the far side.
        dc->OffsetViewportOrg(margin.cx, margin.cy);
        return;
    }
    // OnUpdate() treats zoom 0 as fitting the page to the window. On this path the value is at
    // least 1, so the extents are not multiplied by 0.
    int const zoom = std::clamp(m_container->Zoom(), 1, kMaxZoom);
    CScrollView::OnPrepareDC(dc, infoPointer);
    CSize const window = dc->GetWindowExt();
    CSize const viewport = dc->GetViewportExt();
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(window);
    // Extents are scaled by percent in integers, and y is turned to point down as in printing.
    dc->SetViewportExt(viewport.cx * zoom / 100, -(viewport.cy * zoom / 100));
    dc->OffsetViewportOrg(margin.cx, margin.cy);
}

void CLayoutView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) {
    if (m_container != nullptr) {
        int const w = m_container->P(m_container->PaperWidth());
        int const h = m_container->P(m_container->PaperHeight());
        // The lower bound is 0 here, unlike in OnPrepareDC(), because 0 selects the branch that
        // fits the page to the window.
        int const zoom = std::clamp(m_container->Zoom(), 0, kMaxZoom);
        if (zoom != 0) {
            // At a zoom of 150 a width of 2100 units becomes 3150, with page steps of 630 and line
            // steps of 63.
            CSize const total(w * zoom / 100, h * zoom / 100);
            SetScrollSizes(m_container->TheUnitMode(), total, CSize(total.cx / 5, total.cy / 5),
                           CSize(total.cx / 50, total.cy / 50));
        } else {
            SetScaleToFitSize(CSize(w, h));
        }
    }
    CScrollView::OnUpdate(sender, hint, hintObject);
}

// Rounds a logical coordinate to the nearest grid line and returns it in the unit of the grid
// width. Besides positions it also serves for distances, so negative input is normal.
float CLayoutView::Point2cm(int logical) const {
    float grid = m_container != nullptr ? m_container->Gitterweite() : 0.1F;
    // A layout file may hold a grid width of 0 (only the page's Apply makes it 0.01).
    if (!(grid > 0.0F) || !std::isfinite(grid))
        grid = 0.01F;
    // The number of logical units in one grid step.
    double const f = static_cast<double>(grid) * CGraphMod::s_globalScaleFactor;
    double const a = logical;
    // Rounds halves away from zero, so that moves to the left and to the right snap alike. If a
    // step were 50 units at a grid of 0.5, then 130 would give 2.6, hence 3 steps and 1.5, and
    // -130 would give -1.5.
    double const q = a > 0 ? std::trunc(a / f + 0.5) : std::trunc(a / f - 0.5);
    return static_cast<float>(q * grid);
}

// Prepares a client device context exactly as for drawing, so scroll position, zoom and margin are
// all part of the conversion.
CPoint CLayoutView::PunktUmrechnen(CPoint point, bool toLogical) {
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    if (toLogical)
        dc.DPtoLP(&point);
    else
        dc.LPtoDP(&point);
    return point;
}

CRect CLayoutView::LogicalToDevice(CRect rect) {
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    dc.LPtoDP(&rect);
    // The mapping may reverse an axis, which swaps top and bottom. PtInRect() and InflateRect()
    // need them in order.
    rect.NormalizeRect();
    return rect;
}

CRect CLayoutView::DeviceToLogical(CRect rect) {
    CClientDC dc(this);
    OnPrepareDC(&dc, nullptr);
    dc.DPtoLP(&rect);
    // Needed here for the same reason as in LogicalToDevice().
    rect.NormalizeRect();
    return rect;
}

// Takes logical units, unlike the CWnd function of the same name that it hides. Code that has a
// device rectangle, such as the tracker's, must call CWnd::InvalidateRect() by its full name.
void CLayoutView::InvalidateRect(RECT const* logicalRect, BOOL erase) {
    if (logicalRect == nullptr) {
        CWnd::InvalidateRect(nullptr, erase);
        return;
    }
    CRect const device = LogicalToDevice(CRect(*logicalRect));
    CWnd::InvalidateRect(&device, erase);
}

void CLayoutView::Invalidate(BOOL erase) { CWnd::Invalidate(erase); }

void CLayoutView::SetBackgroundColour(COLORREF colour) {
    // A brush object holds one GDI handle, so the old one is released before the new one is
    // created.
    m_background.DeleteObject();
    m_background.CreateSolidBrush(colour);
    m_backgroundColour = colour;
}

BOOL CLayoutView::OnEraseBkgnd(CDC* dc) {
    if (dc == nullptr || m_background.GetSafeHandle() == nullptr)
        return CScrollView::OnEraseBkgnd(dc);
    CRect client;
    GetClientRect(&client);
    dc->FillRect(&client, &m_background);
    return TRUE;
}

// Forgets a module that is leaving, so that later mouse and key events make no call on it. The
// result tells whether it was the one under the pointer.
bool CLayoutView::ObjectLeaves(CGRectangle const* module) {
    if (module == nullptr || module != m_underPointer)
        return false;
    m_underPointer = nullptr;
    return true;
}

// ---- Drawing ----

void CLayoutView::OnDraw(CDC* dc) {
    if (m_container == nullptr)
        return;
    int const w = m_container->P(m_container->PaperWidth());
    int const h = m_container->P(m_container->PaperHeight());
    // The outline is for the screen only; on paper the edge of the sheet takes its place.
    if (!dc->IsPrinting() && m_container->ShowsPageBorders()) {
        CPen pen(PS_SOLID, 4, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        dc->MoveTo(0, 0);
        dc->LineTo(w, 0);
        dc->LineTo(w, h);
        dc->LineTo(0, h);
        dc->LineTo(0, 0);
        // The old pen goes back before the local one is destroyed, because a GDI object must not
        // be deleted while it is selected.
        dc->SelectObject(old);
    }
    // The container draws twice, first with GDI and then with GDI+, so the second pass lies on top
    // of the first.
    m_container->OnDraw(dc);
    Gdiplus::Graphics graphics(dc->GetSafeHdc());
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    if (dc->IsPrinting() && !m_preview) {
        short const quality = platform::ui::DefaultPrinterQuality();
        // A draft quality (0 or negative) has no resolution: the last page scale stays.
        if (quality > 0)
            m_gdiPlusPageScale = 300.0F / static_cast<float>(quality);
        // A document unit is 1/300 inch, so a scale of 300 / quality makes one unit equal to one
        // printer dot: at 600 dpi the scale is 0.5.
        graphics.SetPageUnit(Gdiplus::UnitDocument);
        graphics.SetPageScale(m_gdiPlusPageScale);
    }
    // The second pass draws in the page's logical units, as the first (a GDI+ graphics on a
    // device context keeps only its origin).
    CPoint origin(0, 0);
    // Measures the mapping with a distance of 1000 units, because LPtoDP() returns whole pixels.
    // If it covers 378 pixels the scale is 0.378, and subtracting the mapped origin removes the
    // offset.
    CPoint unit(1000, 1000);
    dc->LPtoDP(&origin);
    dc->LPtoDP(&unit);
    graphics.ScaleTransform(static_cast<float>(unit.x - origin.x) / 1000.0F,
                            static_cast<float>(unit.y - origin.y) / 1000.0F);
    m_container->OnDrawPlus(&graphics, 1.0F);
    // Drawn last, so that the tracker lies above both passes.
    if (!dc->IsPrinting())
        DrawTracker(dc);
}

// The part must be 1 to 8, as it indexes the table directly. The handles lie outside the
// rectangle: for one from (100, 100) to (200, 180), part 1 starts at (94, 94) and part 5 at (147,
// 94).
CRect CLayoutView::HandleRect(int part) const {
    CRect const& r = m_trackerRect;
    // Corners first (top-left, top-right, bottom-right, bottom-left), then the sides' middles.
    int const midX = (r.left + r.right) / 2;
    int const midY = (r.top + r.bottom) / 2;
    POINT const corners[8] = {{r.left - kTrackerHandleSize, r.top - kTrackerHandleSize},
                              {r.right, r.top - kTrackerHandleSize},
                              {r.right, r.bottom},
                              {r.left - kTrackerHandleSize, r.bottom},
                              {midX - kTrackerHandleSize / 2, r.top - kTrackerHandleSize},
                              {r.right, midY - kTrackerHandleSize / 2},
                              {midX - kTrackerHandleSize / 2, r.bottom},
                              {r.left - kTrackerHandleSize, midY - kTrackerHandleSize / 2}};
    POINT const origin = corners[part - 1];
    return CRect(origin.x, origin.y, origin.x + kTrackerHandleSize, origin.y + kTrackerHandleSize);
}

// Returns 1 to 8 for a handle, 0 for the inside and -1 for a miss; FollowDrag() uses the same
// numbers. Only the ResizeOutside style has handles, so a hatched tracker can be moved but not
// resized.
int CLayoutView::TrackerHit(CPoint device) const {
    if (m_trackerStyle & ResizeOutside)
        for (int part = 1; part <= 8; ++part)
            if (HandleRect(part).PtInRect(device))
                return part;
    return m_trackerRect.PtInRect(device) ? 0 : -1;
}

void CLayoutView::DrawTracker(CDC* dc) {
    // During a drag m_marked is already null, since OnLButtonDown() clears it, and the active flag
    // keeps the tracker visible.
    if (m_marked == nullptr && !m_drag.active)
        return;
    // The tracker lives in device units.
    int const saved = dc->SaveDC();
    // The page's mapping is switched off, so that logical units are pixels; RestoreDC() brings it
    // back for the caller.
    dc->SetMapMode(MM_TEXT);
    dc->SetViewportOrg(0, 0);
    dc->SetWindowOrg(0, 0);
    CRect const r = m_trackerRect;
    if (m_trackerStyle & Hatched) {
        CBrush hatch(HS_BDIAGONAL, RGB(0, 0, 0));
        // Four strips of 4 pixels around the outside. The top and bottom ones cover the corners
        // and the side ones end at them, so no area is hatched twice.
        CRect const sides[4] = {
            CRect(r.left - 4, r.top - 4, r.right + 4, r.top), CRect(r.left - 4, r.bottom, r.right + 4, r.bottom + 4),
            CRect(r.left - 4, r.top, r.left, r.bottom), CRect(r.right, r.top, r.right + 4, r.bottom)};
        for (CRect const& side : sides)
            dc->FillRect(&side, &hatch);
    } else {
        CPen pen(PS_DOT, 1, RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        // An empty brush leaves the module inside the frame visible.
        CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&r);
        dc->SelectObject(oldBrush);
        dc->SelectObject(old);
    }
    if (m_trackerStyle & ResizeOutside)
        for (int part = 1; part <= 8; ++part) {
            CRect const handle = HandleRect(part);
            dc->FillSolidRect(&handle, RGB(0, 0, 0));
        }
    dc->RestoreDC(saved);
}

// ---- Tracker ----

void CLayoutView::GraphmodMarkieren(CGRectangle const* module, bool withSubModules) {
    if (module == nullptr)
        return;
    CRect const bounds = module->BoundingRect(withSubModules);
    // A module without area gets no mark, and an existing mark stays as it is.
    if (bounds.IsRectEmpty())
        return;
    m_trackerRect = LogicalToDevice(bounds);
    m_trackerStyle = Hatched;
    m_marked = const_cast<CGRectangle*>(module);
    CRect outer = m_trackerRect;
    // The repainted area reaches past the rectangle, to take in the handles or the hatched frame
    // around it.
    outer.InflateRect(kTrackerHandleSize, kTrackerHandleSize);
    CWnd::InvalidateRect(&outer, FALSE);
}

void CLayoutView::TrackerLoeschen() {
    if (m_marked == nullptr)
        return;
    // Cleared before the repaint, so that DrawTracker() finds nothing left to draw.
    m_marked = nullptr;
    CRect outer = m_trackerRect;
    outer.InflateRect(kTrackerHandleSize, kTrackerHandleSize);
    CWnd::InvalidateRect(&outer, TRUE);
}

void CLayoutView::TrackerNeuePosition(CRect& oldRect, CGRectangle* module) {
    if (module == nullptr)
        return;
    // The tracker is in pixels, the module's bounds are logical, and the difference between them
    // is what gets snapped to the grid.
    CRect const tracker = DeviceToLogical(m_trackerRect);
    CRect const bounds = module->BoundingRect(false);
    float const dx = Point2cm(tracker.left - bounds.left);
    float const dy = Point2cm(tracker.top - bounds.top);
    float const w = Point2cm(tracker.Width());
    float const h = Point2cm(tracker.Height());
    CRect outer = oldRect;
    outer.InflateRect(kTrackerHandleSize, kTrackerHandleSize);
    CWnd::InvalidateRect(&outer, TRUE);
    // The shift and the size were both computed above from the old bounds, so moving the module
    // first does not alter the size.
    module->ShiftPos(dx, dy, false);
    module->SetSize(w, h, false);
    Invalidate(TRUE);
}

// Expects m_trackerRect to be set already. Its value is kept as the start rectangle, from which
// FollowDrag() computes each position.
void CLayoutView::BeginDrag(CGRectangle* module, int part, CPoint point, bool ctrlDrag) {
    m_drag.active = true;
    m_drag.ctrlDrag = ctrlDrag;
    m_drag.part = part;
    m_drag.start = point;
    m_drag.startRect = m_trackerRect;
    m_drag.oldRect = m_trackerRect;
    m_drag.module = module;
    // With the mouse captured, moves and the button's release still arrive when the pointer leaves
    // the window.
    SetCapture();
    m_savedCursor = ::SetCursor(
        orbelle_images::Cursor(ctrlDrag ? orbelle_images::GrabbingHandCursor : orbelle_images::GrippingHandCursor));
}

void CLayoutView::FollowDrag(CPoint point) {
    // Measured from the start of the drag and not from the last move, so rounding or a flipped
    // edge cannot add up.
    CPoint const d = point - m_drag.start;
    CRect r = m_drag.startRect;
    // Part 0 moves the whole rectangle, 1 to 4 pull a corner and 5 to 8 a side, numbered as in
    // HandleRect().
    switch (m_drag.part) {
    case 0: r.OffsetRect(d); break;
    case 1: r.left += d.x, r.top += d.y; break;
    case 2: r.right += d.x, r.top += d.y; break;
    case 3: r.right += d.x, r.bottom += d.y; break;
    case 4: r.left += d.x, r.bottom += d.y; break;
    case 5: r.top += d.y; break;
    case 6: r.right += d.x; break;
    case 7: r.bottom += d.y; break;
    case 8: r.left += d.x; break;
    default: break;
    }
    // An edge may be pulled past its opposite: with left at 100 and right at 200, moving left by
    // 150 gives 200 to 250 instead of a negative width.
    r.NormalizeRect();
    CRect before = m_trackerRect;
    before.InflateRect(kTrackerHandleSize, kTrackerHandleSize);
    m_trackerRect = r;
    CRect after = r;
    after.InflateRect(kTrackerHandleSize, kTrackerHandleSize);
    // The old area is erased and the new one painted, each including its frame.
    CWnd::InvalidateRect(&before, TRUE);
    CWnd::InvalidateRect(&after, FALSE);
}

void CLayoutView::EndDrag() {
    // Works on a copy, so that the drag is already over when the capture is released and the
    // module is changed.
    Drag const drag = m_drag;
    m_drag = Drag();
    ReleaseCapture();
    ::SetCursor(m_savedCursor);
    CRect old = drag.oldRect;
    // A press and release without movement must leave the module alone, since
    // TrackerNeuePosition() would snap its size to the grid. Only the tracker is erased then.
    if (m_trackerRect != drag.startRect && drag.module != nullptr) {
        TrackerNeuePosition(old, drag.module);
    } else {
        old.InflateRect(kTrackerHandleSize, kTrackerHandleSize);
        CWnd::InvalidateRect(&old, TRUE);
    }
}

// ---- Mouse and keys ----

std::vector<CGRectangle*> CLayoutView::ModulesAt(CPoint logical) {
    // Collects the rectangles among the hits in the order of the container's list; other types are
    // passed over. Without a container the result is empty.
    std::vector<CGRectangle*> modules;
    if (m_container == nullptr)
        return modules;
    CObList list;
    m_container->HitTestFindAll(logical, &list);
    POSITION position = list.GetHeadPosition();
    while (position != nullptr)
        if (auto* module = dynamic_cast<CGRectangle*>(list.GetNext(position)))
            modules.push_back(module);
    return modules;
}

void CLayoutView::OnMouseMove(UINT flags, CPoint point) {
    // A drag takes all moves, so modules get no enter, leave or move events while one runs.
    if (m_drag.active) {
        FollowDrag(point);
        return;
    }
    if (m_container == nullptr)
        return;
    CPoint const logical = PunktUmrechnen(point, true);
    // The coordinates shown are snapped to the grid, like those a module receives when it is
    // placed.
    if (m_container->EditMode() != 0)
        if (CLayoutViewPP* page = CLayoutViewPP::Of(m_container))
            page->ShowPosition(Point2cm(logical.x), Point2cm(logical.y));
    CGRectangle* module = m_container->HitTest(logical);
    // Over empty page m_underPointer stays on the last module, which goes on receiving keys in
    // OnKeyDown().
    if (module == nullptr)
        return;
    if (module != m_underPointer) {
        // The old module is told to leave before the new one is entered, so the two never count as
        // entered together.
        if (m_underPointer != nullptr)
            m_underPointer->OnMouseLeave(flags);
        m_underPointer = module;
        module->OnMouseEnter(flags);
    }
    // Enter and leave concern the one module that HitTest() returns, but the move goes to all
    // rectangles at the point.
    for (CGRectangle* each : ModulesAt(logical))
        each->OnMouseMove(flags, logical);
}

void CLayoutView::OnLButtonDown(UINT flags, CPoint point) {
    if (m_container == nullptr)
        return;
    if (m_marked != nullptr) {
        CGRectangle* module = m_marked;
        // A mark lasts for one press only. On the tracker the press starts a drag; anywhere else
        // it removes the mark and has no other effect.
        m_marked = nullptr;
        int const part = TrackerHit(point);
        if (part < 0) {
            CRect outer = m_trackerRect;
            outer.InflateRect(kTrackerHandleSize, kTrackerHandleSize);
            CWnd::InvalidateRect(&outer, TRUE);
            return;
        }
        BeginDrag(module, part, point, false);
        return;
    }
    CPoint const logical = PunktUmrechnen(point, true);
    CGRectangle* module = m_container->HitTest(logical);
    if (module == nullptr)
        return;
    bool const edit = m_container->EditMode() != 0;
    bool const ctrl = (flags & MK_CONTROL) != 0;
    bool const shift = (flags & MK_SHIFT) != 0;
    // Ctrl starts a move at once, without a mark beforehand. Part 0 is passed, so the size cannot
    // change during this drag.
    if (edit && ctrl) {
        CRect const bounds = module->BoundingRect(false);
        if (bounds.IsRectEmpty())
            return;
        m_trackerRect = LogicalToDevice(bounds);
        m_trackerStyle = Hatched;
        BeginDrag(module, 0, point, true);
        return;
    }
    if (edit && shift) {
        GraphmodMarkieren(module, false);
        return;
    }
    // In edit mode a press without Ctrl or Shift does nothing, so the modules do not react while
    // the layout is being edited.
    if (edit)
        return;
    for (CGRectangle* each : ModulesAt(logical))
        each->OnBtnDown(flags, logical);
}

void CLayoutView::OnLButtonUp(UINT flags, CPoint point) {
    // The tracker takes the button's release of its drag.
    if (m_drag.active) {
        // Takes in the final point before ending, as the release may come at a place for which no
        // move was reported.
        FollowDrag(point);
        EndDrag();
        return;
    }
    // Also removes the mark that a Shift press has set, which therefore shows only while the
    // button is down.
    TrackerLoeschen();
    if (m_container == nullptr)
        return;
    CPoint const logical = PunktUmrechnen(point, true);
    for (CGRectangle* each : ModulesAt(logical))
        each->OnBtnUp(flags, logical);
}

void CLayoutView::OnLButtonDblClk(UINT flags, CPoint point) {
    TrackerLoeschen();
    if (m_container == nullptr)
        return;
    CPoint const logical = PunktUmrechnen(point, true);
    // With Shift in edit mode all modules at the point get the double click, which also reaches
    // those lying beneath others. Otherwise only the one from HitTest() does, and over empty page
    // the container's dialog opens.
    if (m_container->EditMode() != 0 && (flags & MK_SHIFT) != 0) {
        std::vector<CGRectangle*> const modules = ModulesAt(logical);
        for (CGRectangle* each : modules)
            each->OnDlbClick(flags, logical);
        if (modules.empty())
            m_container->OnPopupDialog();
        return;
    }
    if (CGRectangle* module = m_container->HitTest(logical))
        module->OnDlbClick(flags, logical);
    else
        m_container->OnPopupDialog();
}

BOOL CLayoutView::OnMouseWheel(UINT flags, short delta, CPoint screenPoint) {
    if (m_container == nullptr || m_container->EditMode() != 0)
        return CScrollView::OnMouseWheel(flags, delta, screenPoint);
    // Wheel messages carry screen coordinates, while the other mouse messages use client ones.
    CPoint client = screenPoint;
    ScreenToClient(&client);
    CPoint const logical = PunktUmrechnen(client, true);
    bool consumed = false;
    // Every module at the point is asked, even after one has used the wheel. The view scrolls only
    // if none of them did.
    for (CGRectangle* each : ModulesAt(logical))
        if (each->OnMouseWheel(flags, delta, logical) != 0)
            consumed = true;
    return consumed ? TRUE : CScrollView::OnMouseWheel(flags, delta, screenPoint);
}

void CLayoutView::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    // The open hand announces that a press with Ctrl will move a module.
    if (key == VK_CONTROL && m_container != nullptr && m_container->EditMode() != 0)
        m_savedCursor = ::SetCursor(orbelle_images::Cursor(orbelle_images::OpenHandCursor));
    SendMessageToDescendants(WM_KEYDOWN, key, MAKELPARAM(repeat, flags));
    if (m_underPointer != nullptr) {
        bool handled = false;
        // The range runs over Page Up, Page Down, End, Home and the four arrows. A key that
        // OnArrowKey() does not handle is offered to OnKeyDown() next.
        if (key >= VK_PRIOR && key <= VK_DOWN)
            handled = m_underPointer->OnArrowKey(key, flags);
        if (!handled)
            handled = m_underPointer->OnKeyDown(key, flags);
        // A key that the module has used does not reach the default handling.
        if (handled)
            return;
    }
    Default();
}

void CLayoutView::OnKeyUp(UINT key, UINT repeat, UINT flags) {
    ::SetCursor(m_savedCursor);
    SendMessageToDescendants(WM_KEYUP, key, MAKELPARAM(repeat, flags));
    Default();
}

// ---- Context menu ----

CGRectangle* CLayoutView::ModuleAtLastClick() {
    // Looks the module up anew for each command instead of keeping a pointer, which could outlive
    // a deletion. Null means empty page or no container.
    return m_container != nullptr ? m_container->HitTest(m_lastClick) : nullptr;
}

void CLayoutView::OnRButtonDown(UINT flags, CPoint point) {
    TrackerLoeschen();
    if (m_container == nullptr)
        return;
    // Kept in logical units, so the position stays valid for the commands even if the view scrolls
    // or zooms in between.
    m_lastClick = PunktUmrechnen(point, true);
    CGRectangle* module = ModuleAtLastClick();
    // Shift with the right button is a shortcut: it copies the picture to the clipboard and marks
    // its module, and no menu appears.
    if ((flags & MK_SHIFT) != 0) {
        OnGrafikClipboardExport();
        if (module != nullptr)
            GraphmodMarkieren(module, true);
        return;
    }
    CMenu menu;
    {
        // The block limits the lifetime of this object to the loading of the menu.
        CSwitchResourceDefault resources(OrbelleUiDLL.hModule);
        if (!menu.LoadMenu(kMenuId))
            return;
    }
    CMenu* popup = menu.GetSubMenu(0);
    if (popup == nullptr)
        return;
    popup->EnableMenuItem(IdAutoPrint, m_container->AutoDruckMoeglich() ? MF_ENABLED : MF_GRAYED);
    popup->CheckMenuItem(IdAutoPrint, m_container->AutoDrucken() != 0 ? MF_CHECKED : MF_UNCHECKED);
    if (module != nullptr) {
        // The module may supply its own text for the special entry; an id of 0 means that it has
        // none, and the entry is greyed.
        if (unsigned int const id = module->SpecialMenuTextIDS(); id != 0)
            popup->ModifyMenu(kPositionSpecial, MF_BYPOSITION | MF_STRING, IdSpecial, OrbelleOrLibraryString(id));
        else
            popup->EnableMenuItem(kPositionSpecial, MF_BYPOSITION | MF_GRAYED);
        // By command id the call also finds entries inside submenus, so these two need no
        // position.
        popup->EnableMenuItem(IdUndoMove, module->RevertAvailable() ? MF_ENABLED : MF_GRAYED);
        popup->EnableMenuItem(IdExportHtml, module->ExportDatenAlsHtmlVerfuegbar() ? MF_ENABLED : MF_GRAYED);
    } else {
        // Over empty page two entries change their meaning: the first lets the user pick a module,
        // see OnGraphmodAufruf(), and the special one switches edit mode, see
        // OnGraphmodSpeziell().
        popup->ModifyMenu(kPositionProperties, MF_BYPOSITION | MF_STRING, IdProperties,
                          OrbelleLoadString(orbelle_text::PropertiesOf));
        UINT const special = MF_BYPOSITION | MF_STRING | (m_container->EditMode() != 0 ? MF_CHECKED : MF_UNCHECKED) |
                             (m_container->EditModeAllowed() ? MF_ENABLED : MF_GRAYED);
        popup->ModifyMenu(kPositionSpecial, special, IdSpecial, OrbelleLoadString(orbelle_text::EditMode));
        // These commands need a module. IdNewModule is left out because it falls back on the
        // container as parent.
        for (UINT id : {IdMoveResize, IdUndoMove, IdCopyModule, IdOrder, IdDeleteModule})
            popup->EnableMenuItem(id, MF_GRAYED);
        popup->EnableMenuItem(IdExportHtml, MF_GRAYED);
    }
    // Greying the submenu by its position bars all its commands at once.
    if (m_container->EditMode() == 0)
        popup->EnableMenuItem(kPositionEdit, MF_BYPOSITION | MF_GRAYED);
    CPoint screen = point;
    // TrackPopupMenu() expects screen coordinates.
    ClientToScreen(&screen);
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    menu.DestroyMenu();
    CScrollView::OnRButtonDown(flags, point);
}

void CLayoutView::OnContainerAufruf() {
    if (m_container != nullptr)
        m_container->OnPopupDialog();
}

void CLayoutView::OnGraphmodAufruf() {
    if (CGRectangle* module = ModuleAtLastClick()) {
        module->OnPopupDialog();
        return;
    }
    if (m_container == nullptr)
        return;
    // Reached only over empty page: the dialog offers the modules below the container and opens
    // the properties of the one chosen.
    CSelectGraphmodDialog dialog(this);
    dialog.root = m_container;
    if (dialog.DoModal() == IDOK && dialog.selected != nullptr)
        dialog.selected->OnPopupDialog();
}

// Follows the two meanings that the menu entry gets in OnRButtonDown(): the module's own action,
// or the edit mode switch over empty page.
void CLayoutView::OnGraphmodSpeziell() {
    if (CGRectangle* module = ModuleAtLastClick())
        module->OnSpecial(m_lastClick);
    else if (m_container != nullptr)
        m_container->SetEditMode(m_container->EditMode() == 0 ? 1 : 0);
}

void CLayoutView::OnBewegenZiehen() {
    CGRectangle* module = ModuleAtLastClick();
    if (module == nullptr)
        return;
    CRect const bounds = module->BoundingRect(false);
    if (bounds.IsRectEmpty())
        return;
    m_trackerRect = LogicalToDevice(bounds);
    // This style has handles, so the next left press can resize as well as move. OnLButtonDown()
    // starts that drag from m_marked.
    m_trackerStyle = ResizeOutside;
    m_marked = module;
    CRect outer = m_trackerRect;
    outer.InflateRect(kTrackerHandleSize, kTrackerHandleSize);
    CWnd::InvalidateRect(&outer, FALSE);
}

void CLayoutView::OnBewegenRevert() {
    if (CGRectangle* module = ModuleAtLastClick())
        module->Revert();
}

void CLayoutView::OnNeuesGraphmod() {
    // The new module goes into the one that was clicked, or directly into the container over empty
    // page.
    CGraphMod* parent = ModuleAtLastClick();
    if (parent == nullptr)
        parent = m_container;
    if (parent == nullptr)
        return;
    CGraphMod* made = parent->NeuesSubmodul2();
    // Placed at the click, snapped to the grid. The cast gives null if nothing was made or if it
    // is no rectangle, and then no position is set.
    if (auto* rectangle = dynamic_cast<CGRectangle*>(made))
        rectangle->SetPos(Point2cm(m_lastClick.x), Point2cm(m_lastClick.y), true);
    Invalidate(TRUE);
}

void CLayoutView::OnGraphmodKlonen() {
    CGRectangle* module = ModuleAtLastClick();
    if (module == nullptr)
        return;
    GraphmodMarkieren(module, true);
    CGraphMod* copy = module->Klonen(nullptr);
    if (auto* rectangle = dynamic_cast<CGRectangle*>(copy)) {
        // Moved by 1.0 in both directions, so that the copy does not lie exactly on the original.
        rectangle->ShiftPos(1.0F, 1.0F, false);
        rectangle->RepaintTreeView();
    }
    // The original was marked only for the time of the copying.
    TrackerLoeschen();
    Invalidate(TRUE);
}

// Operation 1 puts a inside b, 2 and 3 put it after or before b, and 4 and 5 move a to the tail or
// head of its own list. Only the first three can break the tree, so 4 and 5 are refused for a null
// module alone.
bool CLayoutView::OrderRefused(int operation, CGraphMod const* a, CGraphMod const* b, CGraphMod const* top) {
    if (a == nullptr || b == nullptr)
        return true;
    if (operation >= 1 && operation <= 3) {
        // Starts at b itself, so a equal to b is refused too. If a contains b, the walk goes b,
        // then a, and stops the move, which would otherwise make a its own ancestor.
        for (CModule const* up = b; up != nullptr; up = up->ContainerModule())
            if (up == a)
                return true;
    }
    // Nothing may be placed beside the top module, as that place lies outside the page.
    return (operation == 2 || operation == 3) && b == top;
}

// Keeps two records in step: the list that holds a and the parent that a refers to. The rules of
// OrderRefused() are not repeated here, and a must not be null.
void CLayoutView::ApplyOrder(int operation, CGraphMod* a, CGraphMod* b) {
    CModule* pa = a->ContainerModule();
    if (pa == nullptr)
        return;
    CModuleList& listA = pa->SubModules();
    auto remove = [&]() {
        if (POSITION at = listA.Find(a))
            listA.RemoveAt(at);
    };
    switch (operation) {
    case 1:
        // Already inside b; going on would only move a to the tail of the list.
        if (pa == b)
            return;
        remove();
        b->SubModules().AddTail(a);
        a->SetParent(b);
        break;
    case 2:
    case 3: {
        CModule* pb = b->ContainerModule();
        // Tested before the removal, so that a is never taken out without a place to go.
        if (pb == nullptr)
            return;
        remove();
        CModuleList& listB = pb->SubModules();
        // Looked up after the removal, because both modules may share one list. If b is not in it,
        // a goes to the tail.
        POSITION at = listB.Find(b);
        if (at == nullptr)
            listB.AddTail(a);
        else if (operation == 2)
            listB.InsertAfter(at, a);
        else
            listB.InsertBefore(at, a);
        a->SetParent(pb);
        break;
    }
    // The parent stays the same for 4 and 5, so only the place in the list changes.
    case 4:
        remove();
        listA.AddTail(a);
        break;
    case 5:
        remove();
        listA.AddHead(a);
        break;
    default: break;
    }
}

void CLayoutView::OnGraphmodReihenfolge() {
    if (m_container == nullptr)
        return;
    std::vector<CGRectangle*> const candidates = ModulesAt(m_lastClick);
    if (candidates.empty())
        return;
    CReihenfolgeGMDialog dialog(this);
    dialog.candidates.assign(candidates.begin(), candidates.end());
    dialog.top = m_container;
    // Operation 0 means that the dialog was closed without a choice, and nothing is moved.
    if (dialog.DoModal() != IDOK || dialog.operation == 0)
        return;
    ApplyOrder(dialog.operation, dialog.moduleA, dialog.moduleB);
    Invalidate(TRUE);
}

void CLayoutView::OnGraphmodLoeschen() {
    CGRectangle* module = ModuleAtLastClick();
    // The deletion is done by the parent, so a module without one cannot be deleted here.
    if (module == nullptr || module->ContainerModule() == nullptr)
        return;
    GraphmodMarkieren(module, true);
    // The module under the pointer may be the deleted one or lie inside it. It gets its leave
    // event while it still exists, and the pointer is dropped before the deletion.
    if (m_underPointer != nullptr)
        m_underPointer->OnMouseLeave(0);
    m_underPointer = nullptr;
    if (auto* parent = dynamic_cast<CGraphMod*>(module->ContainerModule())) {
        // Cleared first, so that m_marked never refers to a deleted module; the full repaint below
        // removes the frame from the screen.
        m_marked = nullptr;
        parent->SubmodulLoeschen(module, false);
        TrackerLoeschen();
        Invalidate(TRUE);
    }
}

void CLayoutView::OnDirektDrucken() { DirektDrucken(0); }

void CLayoutView::OnAutoDrucken() {
    if (m_container != nullptr)
        m_container->AutoDrucken(m_container->AutoDrucken() == 0 ? 1 : 0);
}

void CLayoutView::ExportPicture(bool toFile) {
    if (m_container == nullptr)
        return;
    // The format stays 0 without a project. The key is the one that the colours and lines page
    // writes.
    int format = 0;
    if (CResourceSea* project = m_container->TheProjectSea())
        project->Lookup(lookup::read, L"GraphicsExportFormat", L"%d", &format);
    CGraphMod* module = ModuleAtLastClick();
    // Over empty page the whole container is exported.
    if (module == nullptr)
        module = m_container;
    module->ExportAlsGrafikDatei(format, toFile, nullptr);
}

void CLayoutView::OnGrafikWmfExport() { ExportPicture(true); }

void CLayoutView::OnGrafikClipboardExport() { ExportPicture(false); }

void CLayoutView::OnGrafikHtmlExport() {
    if (CGRectangle* module = ModuleAtLastClick())
        module->ExportDatenAlsHtmlAusfuehren();
}

// Repeats the test from OnRButtonDown() for the framework's own update of menu entries.
void CLayoutView::OnUpdateGrafikHtmlExport(CCmdUI* cmdUI) {
    CGRectangle* module = ModuleAtLastClick();
    cmdUI->Enable(module != nullptr && module->ExportDatenAlsHtmlVerfuegbar());
}

// ---- Printing ----

BOOL CLayoutView::OnPreparePrinting(CPrintInfo* info) {
    // The caller's value is kept and put back at the end, so printing without a dialog changes the
    // print info only for DoPreparePrinting().
    BOOL const direct = info->m_bDirect;
    if (m_printWithoutDialog)
        info->m_bDirect = TRUE;
    unsigned int pages = 1;
    // Without a default printer its defaults stay as they are, and so does the page scale.
    short const quality = platform::ui::DefaultPrinterQuality();
    if (m_container != nullptr) {
        // At least one page is announced, even if the container counts none.
        if (m_container->MultipagePrintOK())
            pages = std::max(1U, m_container->PrintCountPagesAll());
        short const orientation = m_container->IsLandscape() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        // Without a usable resolution the default printer's orientation is left alone, but the
        // print info still gets it below.
        if (quality > 0)
            platform::ui::SetDefaultPrinterOrientation(orientation);
        info->m_nOrientation = orientation;
    }
    if (quality > 0)
        m_gdiPlusPageScale = 300.0F / static_cast<float>(quality);
    // The page range has to be set before DoPreparePrinting(), whose dialog offers it.
    info->SetMinPage(1);
    info->SetMaxPage(pages);
    // OnDraw() needs this to leave out the printer's page scale in a preview; OnPrepareDC() renews
    // it for each page.
    m_preview = info->m_bPreview != 0;
    BOOL const result = DoPreparePrinting(info);
    info->m_bDirect = direct;
    return result;
}

void CLayoutView::OnPrint(CDC* dc, CPrintInfo* info) {
    // The container turns to the page first, because the base class then calls OnDraw(), which
    // draws the container as it stands.
    if (m_container != nullptr)
        m_container->PrintGotoPageAll(info->m_nCurPage);
    CScrollView::OnPrint(dc, info);
}

void CLayoutView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    CScrollView::OnEndPrinting(dc, info);
    // The job and the window draw the same container, so the window is repainted when the job
    // ends.
    Invalidate(TRUE);
}
