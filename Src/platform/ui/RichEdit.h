#pragma once
// The rich edit control (CRichEditCtrl) and the rich edit view (CRichEditView) over a text
// document. Text set on the control that starts with "{\rtf" is read as RTF, any other text is
// shown plain. The reader takes the subset that report builders write: font and colour tables,
// style sheet, \par, \line, \tab, \b, \i, \f, \fs, \cf, \highlight, \'hh, \uN and escaped
// characters; other control words and destinations are skipped.

#include "platform/ui/CtrlView.h"

#include <vector>
#include "platform/ui/PlatformUiExport.h"

#define RICHEDIT_CLASS L"RichEdit20W"

// One stretch of equally formatted text; paragraphs end in "\n", line breaks are U+2028.
struct PLATFORMUI_EXPORT RichTextRun {
    CString text;
    bool bold = false;
    bool italic = false;
    int halfPoints = 24;
    CString face;
    COLORREF colour = CLR_INVALID;     // none: the automatic colour
    COLORREF highlight = CLR_INVALID;  // none: no highlight
};

namespace platform::ui {
// The runs of an RTF text in document order.
PLATFORMUI_EXPORT std::vector<RichTextRun> ReadRtf(const CString& rtf);
}  // namespace platform::ui

class PLATFORMUI_EXPORT CRichEditCtrl : public CWnd {
    DECLARE_DYNAMIC(CRichEditCtrl)
public:
    CRichEditCtrl();
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
    // The text as shown, paragraphs ending in "\r".
    CString GetPlainText() const;
    // The formatted runs as shown.
    std::vector<RichTextRun> GetRuns() const;
};

class PLATFORMUI_EXPORT CRichEditView : public CCtrlView {
    DECLARE_DYNCREATE(CRichEditView)
public:
    CRichEditView();
    ~CRichEditView() override;

    CRichEditCtrl& GetRichEditCtrl() const;
    // Paper and margins of printing, in twips (portrait A4 and one inch at first).
    CSize GetPaperSize() const { return m_paper; }
    void SetPaperSize(CSize size) { m_paper = size; }
    CRect GetMargins() const { return m_margins; }
    void SetMargins(const CRect& margins) { m_margins = margins; }
    // Lays the text out again for the paper width.
    void WrapChanged() {}
    // Prints the text into the drawing rectangle less the margins.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;

private:
    mutable CRichEditCtrl m_edit;
    CSize m_paper{11906, 16838};
    CRect m_margins{1440, 1440, 1440, 1440};
};
