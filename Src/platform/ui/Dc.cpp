// CDC and its kinds over the GDI functions.

#include "platform/ui/Dc.h"
#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/Icons.h"
#include "platform/ui/Window.h"
#include "platform/ui/internal/WindowPeer.h"

#include "platform/core/Wnd.h"

#include <cmath>

using namespace platform::ui;

// CMemDC has no entry among these four: it wraps a pair of DCs and is not a CObject itself.
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
    // Attach sets m_bOwnsDC for whatever handle it takes, so a DC still held through Attach,
    // CreateCompatibleDC or CreateDC is deleted here. FromHandle's wrappers and the window DCs
    // leave the flag false.
    if (m_bOwnsDC)
        DeleteDC();
}

// Gives the one wrapper kept inside the DC object, made at the first request, so repeated calls
// for a handle return the same pointer. A handle LookupDc does not know gives null.
CDC* CDC::FromHandle(HDC hDC) {
    auto dc = LookupDc(hDC);
    if (!dc)
        return nullptr;
    if (!dc->wrapper) {
        dc->wrapper = std::make_unique<CDC>();
        dc->wrapper->m_hDC = dc->wrapper->m_hAttribDC = hDC;
        // A printer's wrapper must answer IsPrinting with true, as CMemDC::Build relies on it to
        // skip buffering.
        dc->wrapper->m_bPrinting = dc->printer != nullptr;
    }
    return dc->wrapper.get();
}

// The window side hands message handlers (OnEraseBkgnd, OnCtlColor) their CDC through this.
CDC* platform::ui::DcObject(HDC dc) { return CDC::FromHandle(dc); }

BOOL CDC::Attach(HDC hDC) {
    // Refused while another DC is held, since overwriting m_hDC would lose the handle that is to
    // be deleted.
    if (!hDC || m_hDC || !LookupDc(hDC))
        return FALSE;
    m_hDC = m_hAttribDC = hDC;
    m_bOwnsDC = true;
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    m_hDC = m_hAttribDC = nullptr;
    m_bOwnsDC = false;
    return hdc;
}

CWnd* CDC::GetWindow() const { return CWnd::FromHandle(::WindowFromDC(m_hDC)); }

BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData) {
    if (!Attach(::CreateDCW(lpszDriverName, lpszDeviceName, lpszOutput, lpInitData)))
        return FALSE;
    // CreateDCW makes printer DCs and nothing else, so success here means printing.
    m_bPrinting = TRUE;
    return TRUE;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC)
        return FALSE;
    // Detach runs before the delete, so the object is empty and no longer an owner whatever
    // ::DeleteDC answers, and the destructor cannot delete the handle a second time.
    return ::DeleteDC(Detach());
}

namespace {

// The cast is unchecked. It holds because ::SelectObject swaps like for like: selecting a pen
// hands back a pen, so the caller's T fits the object that was replaced.
template <class T>
T* WrapperOf(HGDIOBJ handle) {
    return static_cast<T*>(CGdiObject::FromHandle(handle));
}

}  // namespace

CPen* CDC::SelectObject(CPen* pPen) { return pPen ? WrapperOf<CPen>(::SelectObject(m_hDC, pPen->m_hObject)) : nullptr; }

CBrush* CDC::SelectObject(CBrush* pBrush) {
    return pBrush ? WrapperOf<CBrush>(::SelectObject(m_hDC, pBrush->m_hObject)) : nullptr;
}

CFont* CDC::SelectObject(CFont* pFont) {
    return pFont ? WrapperOf<CFont>(::SelectObject(m_hDC, pFont->m_hObject)) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    return pBitmap ? WrapperOf<CBitmap>(::SelectObject(m_hDC, pBitmap->m_hObject)) : nullptr;
}

// A region is copied into the clip and not held as an object, so the answer is the clip's
// complexity code and no previous region.
int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(*pRgn) : nullptr); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    return pObject ? WrapperOf<CGdiObject>(::SelectObject(m_hDC, pObject->m_hObject)) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    HGDIOBJ stock = ::GetStockObject(nIndex);
    return stock ? WrapperOf<CGdiObject>(::SelectObject(m_hDC, stock)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return WrapperOf<CPen>(::GetCurrentObject(m_hDC, OBJ_PEN)); }
CBrush* CDC::GetCurrentBrush() const { return WrapperOf<CBrush>(::GetCurrentObject(m_hDC, OBJ_BRUSH)); }
CFont* CDC::GetCurrentFont() const { return WrapperOf<CFont>(::GetCurrentObject(m_hDC, OBJ_FONT)); }
CBitmap* CDC::GetCurrentBitmap() const { return WrapperOf<CBitmap>(::GetCurrentObject(m_hDC, OBJ_BITMAP)); }

CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground) {
    return pPalette ? WrapperOf<CPalette>(::SelectPalette(m_hDC, *pPalette, bForceBackground)) : nullptr;
}

CPoint CDC::SetWindowOrg(int x, int y) {
    POINT old{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::SetViewportOrg(int x, int y) {
    POINT old{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
    POINT old{0, 0};
    ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &old);
    return old;
}

CSize CDC::SetWindowExt(int cx, int cy) {
    SIZE old{0, 0};
    ::SetWindowExtEx(m_hDC, cx, cy, &old);
    return old;
}

CSize CDC::SetViewportExt(int cx, int cy) {
    SIZE old{0, 0};
    ::SetViewportExtEx(m_hDC, cx, cy, &old);
    return old;
}

// A size has no position, so the scale applies and the origins are left out; the absolute value
// keeps it positive where y grows upwards. In MM_LOENGLISH at 96 dpi the scales are 0.96 and
// -0.96, so 100 by 50 becomes 96 by 48.
void CDC::LPtoDP(LPSIZE lpSize) const {
    auto dc = LookupDc(m_hDC);
    if (!dc || !lpSize)
        return;
    lpSize->cx = static_cast<LONG>(std::lround(std::fabs(lpSize->cx * dc->ScaleX())));
    lpSize->cy = static_cast<LONG>(std::lround(std::fabs(lpSize->cy * dc->ScaleY())));
}

void CDC::DPtoLP(LPSIZE lpSize) const {
    auto dc = LookupDc(m_hDC);
    if (!dc || !lpSize)
        return;
    lpSize->cx = static_cast<LONG>(std::lround(std::fabs(lpSize->cx / dc->ScaleX())));
    lpSize->cy = static_cast<LONG>(std::lround(std::fabs(lpSize->cy / dc->ScaleY())));
}

CPoint CDC::MoveTo(int x, int y) {
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

CPoint CDC::GetCurrentPosition() const {
    auto dc = LookupDc(m_hDC);
    return dc ? CPoint(dc->state.current) : CPoint();
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount) {
    if (!lpPoints || !lpPolyCounts || nCount < 1)
        return FALSE;
    // One shape, so overlapping parts follow the fill mode across polygons.
    ::BeginPath(m_hDC);
    // lpPoints walks through one flat array: counts of {3, 4} take points 0 to 2, then 3 to 6.
    for (int i = 0; i < nCount; ++i) {
        ::Polygon(m_hDC, lpPoints, lpPolyCounts[i]);
        lpPoints += lpPolyCounts[i];
    }
    ::EndPath(m_hDC);
    return ::StrokeAndFillPath(m_hDC);
}

BOOL CDC::PolyPolyline(const POINT* lpPoints, const DWORD* lpPolyPoints, int nCount) {
    if (!lpPoints || !lpPolyPoints)
        return FALSE;
    // Stops at the first polyline that fails; those before it stay drawn.
    for (int i = 0; i < nCount; ++i) {
        if (!::Polyline(m_hDC, lpPoints, static_cast<int>(lpPolyPoints[i])))
            return FALSE;
        lpPoints += lpPolyPoints[i];
    }
    return TRUE;
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

// The top and left strips stop one pixel short while the right and bottom ones run the full
// length, so the top-right and bottom-left corners take clrBottomRight. For 10 by 6 at (0, 0) the
// top covers x 0 to 8 and the right column is x = 9 over the full height.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen, CBrush*) {
    if (!lpszText)
        return FALSE;
    // A length of 0 or less means the text runs to its null character; below, a zero width or
    // height means the text is measured instead.
    const int length = nTextLen > 0 ? nTextLen : static_cast<int>(std::wcslen(lpszText));
    if (size.cx == 0 || size.cy == 0)
        size = GetTextExtent(lpszText, length);
    RECT r{pt.x, pt.y, pt.x + size.cx, pt.y + size.cy};
    const UINT format = DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP |
                        ((bPrefixText || (nFlags & 0x0F) == DST_PREFIXTEXT) ? 0 : DT_NOPREFIX);
    // Transparent mode matters for the embossed case: an opaque background under the second copy
    // would cover the highlight.
    const int oldMode = SetBkMode(TRANSPARENT);
    const COLORREF oldColor = GetTextColor();
    if (nFlags & DSS_DISABLED) {
        // Embossed: a highlight copy one pixel down and right under a shadow copy.
        RECT lower{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        SetTextColor(::GetSysColor(COLOR_3DHILIGHT));
        DrawText(lpszText, length, &lower, format);
        SetTextColor(::GetSysColor(COLOR_3DSHADOW));
    }
    DrawText(lpszText, length, &r, format);
    SetTextColor(oldColor);
    SetBkMode(oldMode);
    return TRUE;
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush*) {
    return ::DrawIconEx(m_hDC, pt.x, pt.y, hIcon, size.cx, size.cy, 0, nullptr,
                        (nFlags & DSS_DISABLED) ? DI_NORMAL | DI_DISABLED : DI_NORMAL);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hAttribDC ? m_hAttribDC : m_hDC, lpszString, nCount, &size);
    return size;
}

int CDC::GetTextFace(CString& rString) const {
    wchar_t face[LF_FACESIZE] = {};
    const int n = ::GetTextFaceW(m_hDC, LF_FACESIZE, face);
    rString = face;
    return n;
}

int CDC::StartDoc(LPDOCINFO lpDocInfo) { return ::StartDocW(m_hDC, lpDocInfo); }

int CDC::StartDoc(LPCTSTR lpszDocName) {
    DOCINFOW info{};
    info.cbSize = sizeof(info);
    // lpszOutput stays null, and StartDocW refuses a PDF printer without an output file.
    info.lpszDocName = lpszDocName;
    return StartDoc(&info);
}

// ---- Window DCs ----

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) {
    // BeginPaint gives null when there is no update area to take or no backing image; the
    // destructor then skips EndPaint.
    m_hDC = m_hAttribDC = ::BeginPaint(m_hWnd, &m_ps);
}

CPaintDC::~CPaintDC() {
    if (m_hDC)
        ::EndPaint(m_hWnd, &m_ps);
    m_hDC = m_hAttribDC = nullptr;
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) {
    // A null window gives the information DC, which serves for measuring; what is drawn there is
    // not shown.
    m_hDC = m_hAttribDC = ::GetDC(m_hWnd);
}

CClientDC::~CClientDC() {
    // ReleaseDC and not DeleteDC, because it also shows the backing image. It refuses a window
    // other than the one the DC came from.
    if (m_hDC)
        ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = m_hAttribDC = nullptr;
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr) {
    m_hDC = m_hAttribDC = ::GetWindowDC(m_hWnd);
}

CWindowDC::~CWindowDC() {
    if (m_hDC)
        ::ReleaseDC(m_hWnd, m_hDC);
    m_hDC = m_hAttribDC = nullptr;
}

// ---- Double buffering ----

CMemDC::CMemDC(CDC& dc, CWnd* pWnd) : m_dc(dc) {
    const SIZE client = pWnd ? ClientSize(pWnd->GetSafeHwnd()) : SIZE{0, 0};
    Build(CRect(0, 0, client.cx, client.cy));
}

CMemDC::CMemDC(CDC& dc, const CRect& rect) : m_dc(dc) { Build(rect); }

// m_bMemDC is raised at the very end. An early return for an empty area, a printer or a failed
// creation leaves it FALSE: GetDC then hands out the target and the destructor copies nothing.
void CMemDC::Build(const CRect& rect) {
    m_rect = rect;
    m_rect.NormalizeRect();
    if (m_rect.IsRectEmpty() || m_dc.IsPrinting())
        return;
    // The bitmap is sized in device pixels while m_rect stays logical. In MM_TEXT the rectangle
    // (10, 20)-(110, 70) needs 100 by 50 pixels.
    CRect device = m_rect;
    m_dc.LPtoDP(&device);
    device.NormalizeRect();
    if (!m_dcMem.CreateCompatibleDC(&m_dc) ||
        !m_bmp.CreateCompatibleBitmap(&m_dc, std::max(1, device.Width()), std::max(1, device.Height())))
        return;
    m_pOldBmp = m_dcMem.SelectObject(&m_bmp);
    // The memory DC maps like the target, with the area's corner at the bitmap's origin.
    auto target = LookupDc(m_dc.m_hDC);
    // The mode goes first, since extents are ignored outside the scalable modes. The viewport
    // origin stays at (0, 0), so in MM_TEXT the logical corner (10, 20) lands on bitmap pixel (0,
    // 0). Font, text colour and background colour are carried over; pen and brush start as the
    // stock black pen and white brush.
    if (target) {
        ::SetMapMode(m_dcMem, target->state.mapMode);
        ::SetWindowExtEx(m_dcMem, target->state.windowExt.cx, target->state.windowExt.cy, nullptr);
        ::SetViewportExtEx(m_dcMem, target->state.viewportExt.cx, target->state.viewportExt.cy, nullptr);
        ::SetWindowOrgEx(m_dcMem, m_rect.left, m_rect.top, nullptr);
        if (target->state.font)
            ::SelectObject(m_dcMem, target->state.fontHandle);
        ::SetTextColor(m_dcMem, target->state.textColor);
        ::SetBkColor(m_dcMem, target->state.bkColor);
    }
    // Start from what the target shows, so parts left undrawn keep it.
    m_dcMem.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dc, m_rect.left, m_rect.top, SRCCOPY);
    m_bMemDC = TRUE;
}

CMemDC::~CMemDC() {
    if (!m_bMemDC)
        return;
    m_dc.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_dcMem, m_rect.left, m_rect.top, SRCCOPY);
    // m_bmp is declared after m_dcMem and so destroyed before it; putting the old bitmap back
    // means m_bmp is no longer selected by then.
    m_dcMem.SelectObject(m_pOldBmp);
}
