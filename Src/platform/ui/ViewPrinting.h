#pragma once
// Printing of views: what a print job knows (CPrintInfo), the process-wide default printer
// (where direct printing goes, and its orientation), and the job orientation of a printer DC.
// A view prints through its standard print command (CView::OnFilePrint): OnPreparePrinting,
// then per page OnPrepareDC and OnPrint between StartPage and EndPage.

#include "platform/ui/View.h"
#include "platform/ui/PlatformUiExport.h"

constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
// Commands of the open print preview window (also its bar's buttons): close it; show the next or
// the previous page; close it and print its job on the view; zoom in and out.
constexpr UINT AFX_ID_PREVIEW_CLOSE = 0xE300;
constexpr UINT AFX_ID_PREVIEW_NEXT = 0xE302;
constexpr UINT AFX_ID_PREVIEW_PREV = 0xE303;
constexpr UINT AFX_ID_PREVIEW_PRINT = 0xE304;
constexpr UINT AFX_ID_PREVIEW_ZOOMIN = 0xE305;
constexpr UINT AFX_ID_PREVIEW_ZOOMOUT = 0xE306;
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;

class PLATFORMUI_EXPORT CPrintInfo {
public:
    // No print dialog: the default printer as it is.
    BOOL m_bDirect = FALSE;
    BOOL m_bPreview = FALSE;
    // Cleared by the view's OnPrepareDC to end a job whose page count is unknown.
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
    // The printable area of the page in device units; views may narrow it.
    CRect m_rectDraw;
    // The orientation of this job (DMORIENT_...); 0 takes the default printer's.
    short m_nOrientation = 0;

    void SetMinPage(UINT nMinPage) { m_nMinPage = nMinPage; }
    void SetMaxPage(UINT nMaxPage) { m_nMaxPage = nMaxPage; }
    UINT GetMinPage() const { return m_nMinPage; }
    // 0xFFFF: unknown, the view ends the job by clearing m_bContinuePrinting.
    UINT GetMaxPage() const { return m_nMaxPage; }
    UINT GetFromPage() const { return m_nMinPage; }
    UINT GetToPage() const { return m_nMaxPage; }

private:
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 0xFFFF;
};

namespace platform::ui {

// The default printer. A non-empty output file makes it a PDF writer into that file; empty
// means the system's default printer. The orientation is the default of every job.
PLATFORMUI_EXPORT void SetDefaultPrinterOutput(const CString& pdfFile);
PLATFORMUI_EXPORT CString DefaultPrinterOutput();
PLATFORMUI_EXPORT void SetDefaultPrinterOrientation(short orientation);
PLATFORMUI_EXPORT short DefaultPrinterOrientation();
// The default printer's print quality in dots per inch (the PDF writer's resolution); 0 when
// there is no printer.
PLATFORMUI_EXPORT short DefaultPrinterQuality();
// A DC on the default printer with the given orientation (0: the default's); null when there is
// no printer. The caller deletes it (DeleteDC).
PLATFORMUI_EXPORT HDC CreateDefaultPrinterDC(short orientation);
// Paper of a printer DC, in its device units, as the job's orientation lays it out.
PLATFORMUI_EXPORT CSize PrinterPaperSize(HDC hdc);
// Sets the orientation of a printer DC before its document starts; false otherwise.
PLATFORMUI_EXPORT bool SetPrinterOrientation(HDC hdc, short orientation);
// The open print-preview window of CView::OnFilePrintPreview, null when none; the number of
// pages of its job; and the number of pages it holds rendered (the pages are rendered as the
// window shows them, a few are kept). Its bar's buttons, the left and right arrow, page and
// Home/End keys and the mouse wheel move through the pages; zoomed, the wheel and the up and
// down arrows move the page.
PLATFORMUI_EXPORT HWND PrintPreviewWindow();
// The view whose job the open preview shows; null when none is open or the view is gone.
PLATFORMUI_EXPORT CView* PrintPreviewView();
PLATFORMUI_EXPORT int PrintPreviewPageCount();
PLATFORMUI_EXPORT int PrintPreviewRenderedPageCount();
// The open preview's zoom (1: the pages fit the window; 0 without a preview), the index of its
// first shown page (0 the job's first; -1 without a preview), and the height of its button bar,
// above which no page is drawn.
PLATFORMUI_EXPORT int PrintPreviewZoom();
PLATFORMUI_EXPORT int PrintPreviewFirstShownPage();
PLATFORMUI_EXPORT int PrintPreviewBarHeight();

}  // namespace platform::ui
