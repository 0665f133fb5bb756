// The program's empty document.

#include "main-application/ui/SonvaraDoc.h"

IMPLEMENT_DYNCREATE(CSonvaraDoc, CDocument)

BOOL CSonvaraDoc::OnNewDocument() { return CDocument::OnNewDocument(); }

void CSonvaraDoc::Serialize(CFile&, BOOL) {}
