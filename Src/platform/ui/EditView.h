#pragma once
// The edit view (CEditView): a view whose window is a multi-line edit control. It prints its text
// line by line in the drawing rectangle of each page, with the control's font scaled to the
// printer, on as many pages as the lines need.

#include "platform/ui/Controls.h"
#include "platform/ui/CtrlView.h"

#include <vector>
#include "platform/ui/PlatformUiExport.h"

class PLATFORMUI_EXPORT CEditView : public CCtrlView {
    DECLARE_DYNCREATE(CEditView)
public:
    CEditView();
    ~CEditView() override;

    CEdit& GetEditCtrl() const;
    void OnPrepareDC(CDC* pDC, void* pInfo = nullptr) override;
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;

private:
    mutable CEdit m_edit;
    std::vector<CString> m_printLines;
    size_t m_nextLine = 0;
};
