/*
 * Makes the viewer's document, view and child frame classes creatable at run time and routes the
 * print commands to the framework's handlers, with DoPreparePrinting setting up each print job.
 */
#include "presentation/ui/PresentationDoc.h"

IMPLEMENT_DYNCREATE(CPresentationDoc, CDocument)

void CPresentationDoc::Serialize(CFile&, BOOL) {}

IMPLEMENT_DYNCREATE(CPresentationView, CView)

BEGIN_MESSAGE_MAP(CPresentationView, CView)
ON_COMMAND(ID_FILE_PRINT, CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, CView::OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, CView::OnFilePrintPreview)
END_MESSAGE_MAP()

void CPresentationView::OnDraw(CDC*) {}

BOOL CPresentationView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

IMPLEMENT_DYNCREATE(CChildFrame, CMDIChildWnd)
