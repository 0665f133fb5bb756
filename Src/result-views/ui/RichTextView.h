#pragma once
// A read-only rich-text view for result listings built as RTF: shows a document (plain text when
// it is not RTF), prints it on one landscape page (turning the program's printer defaults
// landscape for later jobs too), and offers a simpler header, footer and two headline forms of
// its own. Main thread only.

#include "dialog-toolkit/ui/StandaloneFrame.h"

#include "platform/ui/RichEdit.h"
#include "result-views/RavelinExport.h"

class CPrintInfo;

class RAVELIN_EXPORT CRichTextView : public CRichEditView {
    DECLARE_DYNCREATE(CRichTextView)
public:
    ~CRichTextView() override;

    // Read as RTF when it starts with "{\rtf".
    void SetRtfContent(const CString& rtf);
    void EmptyContent();
    void BenutzerAnbinden(CStandaloneFrameUser* benutzer) { m_user = benutzer; }

    static const CString& GenerateRtfHeader();
    static const CString& GenerateRtfFooter();
    static const CString& FormatHeadline(const wchar_t* text);
    static const CString& FormatTabbedHeadline(const wchar_t* a, const wchar_t* b, const wchar_t* c);

    void OnInitialUpdate() override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;

protected:
    CRichTextView();
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CStandaloneFrameUser* m_user = nullptr;
};
