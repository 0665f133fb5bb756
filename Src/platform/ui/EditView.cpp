/*
 * Wraps a multi-line edit control as a view and prints its text. OnBeginPrinting splits the text
 * into m_printLines, and OnPrint consumes them through m_nextLine, which carries over from page to
 * page. OnPrepareDC ends the job when no lines are left, so pages have to be printed in ascending
 * order.
 */
#include "platform/ui/EditView.h"

#include "platform/ui/Dc.h"
#include "platform/ui/ViewPrinting.h"

IMPLEMENT_DYNCREATE(CEditView, CCtrlView)

CEditView::CEditView()
    : CCtrlView(WC_EDIT, AFX_WS_DEFAULT_VIEW | WS_HSCROLL | WS_VSCROLL | ES_AUTOHSCROLL | ES_AUTOVSCROLL |
                             ES_MULTILINE | ES_NOHIDESEL) {}

// m_edit only borrows the view's handle; clearing it leaves no window for the member's own
// destructor to act on.
CEditView::~CEditView() { m_edit.m_hWnd = nullptr; }

CEdit& CEditView::GetEditCtrl() const {
    m_edit.m_hWnd = m_hWnd;
    return m_edit;
}

void CEditView::OnBeginPrinting(CDC*, CPrintInfo*) {
    CString text;
    GetWindowText(text);
    text.Replace(L"\r\n", L"\n");
    m_printLines.clear();
    int start = 0;
    // Runs one step past the text so that the last line is stored without a trailing break. An
    // empty text gives one empty line.
    for (int i = 0; i <= text.GetLength(); ++i)
        if (i == text.GetLength() || text[i] == L'\n') {
            m_printLines.push_back(text.Mid(start, i - start));
            start = i + 1;
        }
    m_nextLine = 0;
}

void CEditView::OnPrepareDC(CDC* pDC, void* pInfo) {
    CCtrlView::OnPrepareDC(pDC, pInfo);
    if (auto* info = static_cast<CPrintInfo*>(pInfo); info && info->m_nCurPage > info->GetMinPage())
        info->m_bContinuePrinting = m_nextLine < m_printLines.size();
}

void CEditView::OnPrint(CDC* pDC, CPrintInfo* pInfo) {
    // The control's font, scaled from the screen to the printer.
    LOGFONT log{};
    CFont* font = GetFont();
    if (font && font->GetLogFont(&log)) {
        // A height of -16 at 96 dpi becomes -100 on a 600 dpi printer.
        log.lfHeight = ::MulDiv(log.lfHeight, pDC->GetDeviceCaps(LOGPIXELSY), 96);
        log.lfWidth = 0;
    } else {
        log.lfHeight = -::MulDiv(10, pDC->GetDeviceCaps(LOGPIXELSY), 72);
        wcscpy(log.lfFaceName, L"Courier New");
    }
    CFont printerFont;
    printerFont.CreateFontIndirect(&log);
    CFont* previous = pDC->SelectObject(&printerFont);
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    const int lineHeight = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
    const CRect& area = pInfo->m_rectDraw;
    int y = area.top;
    // The first line is printed even if it is taller than the area; otherwise such a page would
    // consume nothing and printing would not end.
    while (m_nextLine < m_printLines.size() && (y == area.top || y + lineHeight <= area.bottom)) {
        const CString& line = m_printLines[m_nextLine++];
        pDC->TextOut(area.left, y, line);
        y += lineHeight;
    }
    // Deselects printerFont before it is destroyed at the end of the scope.
    pDC->SelectObject(previous);
}
