#pragma once
// The classes of the viewer's two document templates (project base files and archives). The
// program never creates a document: the project lives in the seas and the presentation. A view
// that exists draws nothing and prints through the framework's printing and print preview.

#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewPrinting.h"

#include "presentation/RevoraraduzoUiExport.h"

class REVORARADUZOUI_EXPORT CPresentationDoc : public CDocument {
    DECLARE_DYNCREATE(CPresentationDoc)
public:
    CPresentationDoc() = default;
    // Stores and loads nothing.
    void Serialize(CFile& file, BOOL storing) override;
};

class REVORARADUZOUI_EXPORT CPresentationView : public CView {
    DECLARE_DYNCREATE(CPresentationView)
public:
    CPresentationView() = default;
    void OnDraw(CDC* dc) override;
    BOOL OnPreparePrinting(CPrintInfo* info) override;

protected:
    DECLARE_MESSAGE_MAP()
};

class REVORARADUZOUI_EXPORT CChildFrame : public CMDIChildWnd {
    DECLARE_DYNCREATE(CChildFrame)
public:
    CChildFrame() = default;
};
