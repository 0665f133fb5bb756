// Views: CView, CScrollView and CFormView.

#include "platform/ui/View.h"

#include "platform/ui/Document.h"
#include "platform/ui/internal/Peer.h"

#include <algorithm>
#include <cmath>

// ---- CView ----

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() = default;

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CLIPSIBLINGS;
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs) {
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (auto* context = static_cast<CCreateContext*>(lpcs->lpCreateParams); context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    if (CFrameWnd* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy() { delete this; }

void CView::OnPaint() {
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC*, void*) {}

void CView::OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

void CView::OnUpdate(CView* pSender, LPARAM, CObject*) {
    if (pSender != this)
        Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView* pActivateView, CView*) {
    if (bActivate && pActivateView == this && m_hWnd)
        SetFocus();
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// ---- CScrollView ----

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

CScrollView::CScrollView() = default;

namespace {

// A size in logical units of a fixed mapping mode as screen pixels (96 per inch).
CSize LogicalToScreen(int mapMode, SIZE size) {
    int unitsPerInch = 0;
    switch (mapMode) {
    case MM_LOMETRIC: unitsPerInch = 254; break;
    case MM_HIMETRIC: unitsPerInch = 2540; break;
    case MM_LOENGLISH: unitsPerInch = 100; break;
    case MM_HIENGLISH: unitsPerInch = 1000; break;
    case MM_TWIPS: unitsPerInch = 1440; break;
    default: return CSize(size);
    }
    const auto pixels = [&](LONG units) {
        return static_cast<LONG>(std::lround(static_cast<double>(units) * 96.0 / unitsPerInch));
    };
    return CSize(pixels(size.cx), pixels(size.cy));
}

}  // namespace

void CScrollView::SetScaleToFitSize(SIZE sizeTotal) {
    m_nMapMode = MM_SCALETOFIT;
    m_totalLog = CSize(std::max<LONG>(sizeTotal.cx, 1), std::max<LONG>(sizeTotal.cy, 1));
    m_scroll = CPoint(0, 0);
    if (m_hWnd) {
        ShowScrollBar(SB_HORZ, FALSE);
        ShowScrollBar(SB_VERT, FALSE);
    }
}

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotalLogical, const SIZE& sizePageLogical,
                                 const SIZE& sizeLineLogical) {
    m_nMapMode = nMapMode;
    const CSize sizeTotal = LogicalToScreen(nMapMode, sizeTotalLogical);
    const CSize sizePage = LogicalToScreen(nMapMode, sizePageLogical);
    const CSize sizeLine = LogicalToScreen(nMapMode, sizeLineLogical);
    m_totalLog = CSize(std::max<LONG>(sizeTotal.cx, 0), std::max<LONG>(sizeTotal.cy, 0));
    m_pageDev = CSize(sizePage.cx ? sizePage.cx : m_totalLog.cx / 10, sizePage.cy ? sizePage.cy : m_totalLog.cy / 10);
    m_lineDev = CSize(sizeLine.cx ? sizeLine.cx : std::max<LONG>(m_pageDev.cx / 10, 1),
                      sizeLine.cy ? sizeLine.cy : std::max<LONG>(m_pageDev.cy / 10, 1));
    if (m_hWnd)
        UpdateBars();
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalLog;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetScrollPosition() const { return m_scroll; }

void CScrollView::UpdateBars() {
    if (m_nMapMode == MM_SCALETOFIT)
        return;
    CRect client;
    GetClientRect(&client);
    // Bars appear only where the document is larger than the window.
    const bool needH = m_totalLog.cx > client.Width();
    const bool needV = m_totalLog.cy > client.Height();
    ShowScrollBar(SB_HORZ, needH);
    ShowScrollBar(SB_VERT, needV);
    GetClientRect(&client);
    const LONG maxX = std::max<LONG>(0, m_totalLog.cx - client.Width());
    const LONG maxY = std::max<LONG>(0, m_totalLog.cy - client.Height());
    m_scroll.x = std::clamp<LONG>(m_scroll.x, 0, maxX);
    m_scroll.y = std::clamp<LONG>(m_scroll.y, 0, maxY);
    for (int bar : {SB_HORZ, SB_VERT}) {
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
        info.nMax = bar == SB_HORZ ? m_totalLog.cx - 1 : m_totalLog.cy - 1;
        info.nPage = static_cast<UINT>(bar == SB_HORZ ? client.Width() : client.Height());
        info.nPos = bar == SB_HORZ ? m_scroll.x : m_scroll.y;
        SetScrollInfo(bar, &info, TRUE);
    }
}

void CScrollView::ScrollToPosition(POINT pt) {
    CRect client;
    GetClientRect(&client);
    const POINT previous = m_scroll;
    m_scroll.x = std::clamp<LONG>(pt.x, 0, std::max<LONG>(0, m_totalLog.cx - client.Width()));
    m_scroll.y = std::clamp<LONG>(pt.y, 0, std::max<LONG>(0, m_totalLog.cy - client.Height()));
    if (m_hWnd) {
        SetScrollPos(SB_HORZ, m_scroll.x);
        SetScrollPos(SB_VERT, m_scroll.y);
        if (m_scroll != previous)
            Invalidate(TRUE);
    }
}

void CScrollView::ScrollBy(int bar, int delta) {
    CPoint target = m_scroll;
    (bar == SB_HORZ ? target.x : target.y) += delta;
    ScrollToPosition(target);
}

void CScrollView::OnPrepareDC(CDC* pDC, void* pInfo) {
    CView::OnPrepareDC(pDC, pInfo);
    if (pDC == nullptr)
        return;
    if (m_nMapMode == MM_SCALETOFIT) {
        CRect client;
        GetClientRect(&client);
        pDC->SetMapMode(MM_ANISOTROPIC);
        pDC->SetWindowExt(m_totalLog);
        pDC->SetViewportExt(std::max(client.Width(), 1), std::max(client.Height(), 1));
        return;
    }
    if (m_nMapMode != MM_TEXT && m_nMapMode > 0)
        pDC->SetMapMode(m_nMapMode);
    pDC->SetViewportOrg(-m_scroll.x, -m_scroll.y);
}

BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    // Low byte: horizontal code, high byte: vertical code (0xFF: none).
    bool scrolled = false;
    for (int bar : {SB_HORZ, SB_VERT}) {
        const UINT code = bar == SB_HORZ ? (nScrollCode & 0xFF) : ((nScrollCode >> 8) & 0xFF);
        if (code == 0xFF)
            continue;
        const int line = bar == SB_HORZ ? m_lineDev.cx : m_lineDev.cy;
        const int page = bar == SB_HORZ ? m_pageDev.cx : m_pageDev.cy;
        const int total = bar == SB_HORZ ? m_totalLog.cx : m_totalLog.cy;
        const int current = bar == SB_HORZ ? m_scroll.x : m_scroll.y;
        int delta = 0;
        switch (code) {
        case SB_LINEUP: delta = -line; break;
        case SB_LINEDOWN: delta = line; break;
        case SB_PAGEUP: delta = -page; break;
        case SB_PAGEDOWN: delta = page; break;
        case SB_TOP: delta = -current; break;
        case SB_BOTTOM: delta = total - current; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: delta = static_cast<int>(nPos) - current; break;
        default: break;
        }
        if (delta != 0 && bDoScroll)
            ScrollBy(bar, delta);
        scrolled = scrolled || delta != 0;
    }
    return scrolled ? TRUE : FALSE;
}

void CScrollView::OnSize(UINT, int, int) { UpdateBars(); }

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) { OnScroll(MAKEWORD(nSBCode, 0xFF), nPos); }

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) { OnScroll(MAKEWORD(0xFF, nSBCode), nPos); }

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    if (m_totalLog.cy <= 0 || m_nMapMode == MM_SCALETOFIT)
        return FALSE;
    ScrollBy(SB_VERT, -zDelta / WHEEL_DELTA * 3 * m_lineDev.cy);
    return TRUE;
}

// ---- CFormView ----

IMPLEMENT_DYNAMIC(CFormView, CScrollView)

CFormView::CFormView(UINT nIDTemplate)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDTemplate(nIDTemplate) {}
CFormView::CFormView(LPCTSTR lpszTemplateName) : m_lpszTemplateName(lpszTemplateName) {}

BOOL CFormView::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CCreateContext* pContext) {
    const UINT id = m_nIDTemplate ? m_nIDTemplate
                                  : (IS_INTRESOURCE(m_lpszTemplateName)
                                         ? static_cast<UINT>(reinterpret_cast<UINT_PTR>(m_lpszTemplateName))
                                         : 0);
    const DialogTemplate* dialogTemplate = platform::ui::FindDialogTemplate(id);
    if (!dialogTemplate)
        return FALSE;
    if (!CScrollView::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext))
        return FALSE;
    // The controls at their dialog-unit places, in tab order, in the template's font.
    const SIZE units = platform::ui::DialogBaseUnits(dialogTemplate->fontName, dialogTemplate->pointSize);
    auto toPixels = [&](int value, bool horizontal) {
        return horizontal ? value * units.cx / 4 : value * units.cy / 8;
    };
    for (const DialogItemTemplate& item : dialogTemplate->items) {
        CWnd* control = platform::ui::NewControlObject(item.className);
        platform::ui::MarkReplaceable(control);
        const CRect place(toPixels(item.x, true), toPixels(item.y, false), toPixels(item.x + item.cx, true),
                          toPixels(item.y + item.cy, false));
        const CString text = platform::ui::DialogTemplateText(*dialogTemplate, item.text);
        if (!control->CreateEx(item.exStyle, item.className, text, item.style | WS_CHILD, place, this, item.id)) {
            delete control;
            return FALSE;
        }
    }
    SetScrollSizes(MM_TEXT, CSize(toPixels(dialogTemplate->cx, true), toPixels(dialogTemplate->cy, false)));
    return TRUE;
}

void CFormView::OnInitialUpdate() {
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}
