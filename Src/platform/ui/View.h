#pragma once
// Views: the window that shows a document inside a frame (CView, drawn through OnDraw), the
// scrolling view (CScrollView) and the view made from a dialog template (CFormView).

#include "platform/ui/Dc.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/Frame.h"
#include "platform/ui/PlatformUiExport.h"

class CDocument;
class CPrintInfo;

// Mapping modes of CScrollView::SetScrollSizes.
#ifndef MM_TEXT
constexpr int MM_TEXT = 1;
#endif
// The scroll view's mode that fits its size into the client area.
constexpr int MM_SCALETOFIT = -1;

class PLATFORMUI_EXPORT CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void PostNcDestroy() override;

    // Drawing: WM_PAINT prepares a CPaintDC (OnPrepareDC) and calls OnDraw.
    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnPrepareDC(CDC* pDC, void* pInfo = nullptr);
    virtual void OnInitialUpdate();
    // pSender: the view that changed the document (not told); lHint/pHint: what changed.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Printing (platform/ui/ViewPrinting.h). OnPrint draws through OnDraw by default.
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    // With m_bDirect the default printer is taken as it is; otherwise the print dialog asks
    // where a display exists. False when the user cancels or no printer exists.
    BOOL DoPreparePrinting(CPrintInfo* pInfo);
    // The standard print command: prepares, then prints every page on the chosen printer.
    void OnFilePrint();
    // The same without the print dialog (m_bDirect set): the default printer as it is.
    void OnFilePrintDirect();
    // The standard print preview command: the pages of the job (m_bPreview set) are rendered
    // at 96 dots per inch on the default printer's paper, drawn into its printable area as the
    // printer has it (A4 to its edges without a printer), and shown in a preview window of their
    // own, which replaces an earlier one (platform/ui/ViewPrinting.h: PrintPreviewWindow).
    void OnFilePrintPreview();

    CDocument* m_pDocument = nullptr;

protected:
    int OnCreate(LPCREATESTRUCT lpcs);
    void PrintJob(BOOL direct);
    void OnDestroy();
    void OnPaint();
    LRESULT OnInitialUpdateMessage(WPARAM, LPARAM);
    void OnMouseActivateFocus();
    DECLARE_MESSAGE_MAP()

    friend class CDocument;
    friend class CFrameWnd;
};

class PLATFORMUI_EXPORT CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    CScrollView();

    // The document's size and the scroll steps (0: a tenth and a line of the defaults), in
    // logical units of the mapping mode (the fixed modes are converted at 96 pixels per inch).
    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = CSize(0, 0),
                        const SIZE& sizeLine = CSize(0, 0));
    // No scrolling: the size in logical units is stretched over the client area.
    void SetScaleToFitSize(SIZE sizeTotal);
    bool IsScaleToFit() const { return m_nMapMode == MM_SCALETOFIT; }
    CPoint GetScrollPosition() const;
    void ScrollToPosition(POINT pt);
    CSize GetTotalSize() const { return m_totalLog; }
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    void OnPrepareDC(CDC* pDC, void* pInfo = nullptr) override;
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE);

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void UpdateBars();
    void ScrollBy(int bar, int delta);
    DECLARE_MESSAGE_MAP()

    int m_nMapMode = 0;
    CSize m_totalLog{0, 0};
    CSize m_pageDev{0, 0};
    CSize m_lineDev{0, 0};
    CPoint m_scroll{0, 0};
};

class PLATFORMUI_EXPORT CFormView : public CScrollView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT nIDTemplate);
    explicit CFormView(LPCTSTR lpszTemplateName);

    // Creates the view and the template's controls; the scroll size is the template's size.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    void OnInitialUpdate() override;
    void OnDraw(CDC*) override {}
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE) { return CWnd::UpdateData(bSaveAndValidate); }

    LPCTSTR m_lpszTemplateName = nullptr;
    UINT m_nIDTemplate = 0;
};
