#pragma once
// CSonvaraView: the view of the program's document template. It draws nothing; printing it
// gives one empty page.

#include "main-application/ui/SonvaraDoc.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewPrinting.h"
#include "main-application/SonvaraMainExport.h"

class SONVARAMAIN_EXPORT CSonvaraView : public CView {
    DECLARE_DYNCREATE(CSonvaraView)
public:
    CSonvaraView() = default;
    CSonvaraDoc* GetDocument() const;
    void OnDraw(CDC* pDC) override;
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override;
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;

protected:
    DECLARE_MESSAGE_MAP()
};
