#include "result-views/ui/RichTextView.h"

#include "result-views/RichTextAssistent.h"

#include "platform/ui/ViewPrinting.h"

IMPLEMENT_DYNCREATE(CRichTextView, CRichEditView)

BEGIN_MESSAGE_MAP(CRichTextView, CRichEditView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

CRichTextView::CRichTextView() = default;

CRichTextView::~CRichTextView() = default;

void CRichTextView::SetRtfContent(const CString& rtf) { GetRichEditCtrl().SetWindowText(rtf); }

void CRichTextView::EmptyContent() { GetRichEditCtrl().SetWindowText(L""); }

const CString& CRichTextView::GenerateRtfHeader() {
    static const CString header = [] {
        CString h = L"{\\rtf1\\ansi\n";
        h += L"{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}"
             L"{\\f2\\fswiss\\fcharset0\\fprq2 Tahoma;}{\\f3\\fmodern\\fcharset0\\fprq1 Lucida Console;}"
             L"{\\f4\\fmodern\\fcharset0\\fprq1 Courier New;}{\\f5\\froman\\fcharset2\\fprq2 Symbol;}}\\deff11\n";
        h += CRichTextAssistent::ColourTable();
        h += L"\n{\\stylesheet\n{\\s0\\fs20\\snext0 Normal;}\n"
             L"{\\s1\\qc\\sb240\\sa60\\keepn\\f0\\b\\fs40 \\sbasedon0\\snext2 part;}\n"
             L"{\\s2\\ql\\sb240\\sa60\\keepn\\f2\\b\\fs40 \\sbasedon0\\snext3 heading 1;}\n"
             L"{\\s3\\ql\\sb240\\sa60\\keepn\\f2\\b\\fs32 \\sbasedon0\\snext0 heading 2;}}\n";
        return h;
    }();
    return header;
}

const CString& CRichTextView::GenerateRtfFooter() {
    static const CString footer = L"\n\\par}\n";
    return footer;
}

const CString& CRichTextView::FormatHeadline(const wchar_t* text) {
    static CString result;
    result.Format(L"{\\s2\\sb0\\f2\\b\\fs30 %s}\\par\n", CRichTextAssistent::Escape(text).GetString());
    return result;
}

const CString& CRichTextView::FormatTabbedHeadline(const wchar_t* a, const wchar_t* b, const wchar_t* c) {
    static CString result;
    result.Format(L"{\\s2\\sb0\\f2\\b\\fs30\\tx2000\\tx5000 %s\\tab %s\\tab %s}\\par\n",
                  CRichTextAssistent::Escape(a).GetString(), CRichTextAssistent::Escape(b).GetString(),
                  CRichTextAssistent::Escape(c).GetString());
    return result;
}

void CRichTextView::OnInitialUpdate() {
    CRichEditView::OnInitialUpdate();
    GetRichEditCtrl().SetReadOnly(TRUE);
}

BOOL CRichTextView::OnPreparePrinting(CPrintInfo* pInfo) {
    pInfo->SetMaxPage(1);
    // The program's printer defaults turn landscape, for this and every later job.
    platform::ui::SetDefaultPrinterOrientation(DMORIENT_LANDSCAPE);
    const CSize paper = GetPaperSize();
    if (paper.cx < paper.cy) {
        SetPaperSize(CSize(paper.cy, paper.cx));
        SetMargins(CRect(720, 720, 720, 720));
        WrapChanged();
    }
    return DoPreparePrinting(pInfo);
}

void CRichTextView::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (m_user) {
        m_user->MenueKommando(-1);
        return;
    }
    CRichEditView::OnLButtonDblClk(nFlags, point);
}
