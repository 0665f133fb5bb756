// The program's empty view.

#include "main-application/ui/SonvaraView.h"

IMPLEMENT_DYNCREATE(CSonvaraView, CView)

BEGIN_MESSAGE_MAP(CSonvaraView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

CSonvaraDoc* CSonvaraView::GetDocument() const {
    ASSERT(!m_pDocument || m_pDocument->IsKindOf(RUNTIME_CLASS(CSonvaraDoc)));
    return static_cast<CSonvaraDoc*>(m_pDocument);
}

void CSonvaraView::OnDraw(CDC*) {}

BOOL CSonvaraView::OnPreparePrinting(CPrintInfo* pInfo) {
    pInfo->SetMaxPage(1);
    return DoPreparePrinting(pInfo);
}

void CSonvaraView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CSonvaraView::OnEndPrinting(CDC*, CPrintInfo*) {}
