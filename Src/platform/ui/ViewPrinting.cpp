// Printing of views over QPrinter: the default printer, printer DCs with a job orientation, and
// the standard print command of CView.

#include "platform/ui/ViewPrinting.h"
#include "platform/ui/WinApp.h"

#include "platform/ui/internal/GdiObjects.h"
#include "platform/ui/internal/Peer.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

#include <mutex>

namespace {

// Carries a print command of a view from preparation through its pages to the end of the document.
// PrintJob lets the view prepare, which may ask the user for a printer, then opens a DC through
// CreateDefaultPrinterDC and runs the pages on it. The PDF file and the orientation are shared by
// the whole process and accessed under g_printerLock; the printer chosen in the dialog belongs to
// the calling thread, so preparation and DC creation must run on the same one. The getters lock
// for themselves, and std::mutex is not recursive: never call them while holding the lock.
std::mutex g_printerLock;
CString g_printerOutput;
short g_printerOrientation = DMORIENT_PORTRAIT;

// The device a print dialog chose for the next job, if any.
thread_local QString t_chosenPrinter;

}  // namespace

namespace platform::ui {

void SetDefaultPrinterOutput(const CString& pdfFile) {
    std::lock_guard<std::mutex> lock(g_printerLock);
    g_printerOutput = pdfFile;
}

CString DefaultPrinterOutput() {
    std::lock_guard<std::mutex> lock(g_printerLock);
    return g_printerOutput;
}

void SetDefaultPrinterOrientation(short orientation) {
    std::lock_guard<std::mutex> lock(g_printerLock);
    // Whatever is not landscape is stored as portrait, so 0 becomes 1. The getter therefore never
    // returns 0, and CreateDefaultPrinterDC can rely on it to resolve a job's 0.
    g_printerOrientation = orientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

short DefaultPrinterOrientation() {
    std::lock_guard<std::mutex> lock(g_printerLock);
    return g_printerOrientation;
}

bool SetPrinterOrientation(HDC hdc, short orientation) {
    auto dc = LookupDc(hdc);
    // Refuses an unknown DC, one without a printer, and one whose document has started.
    if (!dc || !dc->printer || dc->docStarted)
        return false;
    // An orientation of 0 would mean portrait here, not the default; callers resolve it first.
    dc->printer->setPageOrientation(orientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

CSize PrinterPaperSize(HDC hdc) {
    return CSize(::GetDeviceCaps(hdc, PHYSICALWIDTH), ::GetDeviceCaps(hdc, PHYSICALHEIGHT));
}

HDC CreateDefaultPrinterDC(short orientation) {
    // The output file wins over the printer chosen in the dialog, and that one over the system's
    // default.
    const CString output = DefaultPrinterOutput();
    HDC hdc = nullptr;
    if (!output.IsEmpty()) {
        hdc = ::CreateDCW(nullptr, L"PDF", nullptr, nullptr);
    } else {
        const QString name = !t_chosenPrinter.isEmpty() ? t_chosenPrinter : QPrinterInfo::defaultPrinterName();
        if (!name.isEmpty())
            hdc = ::CreateDCW(nullptr, reinterpret_cast<const wchar_t*>(name.toStdWString().c_str()), nullptr, nullptr);
    }
    // A job's own orientation goes first: with 0 and a landscape default the DC gets 2, with 1 it
    // stays portrait.
    if (hdc)
        SetPrinterOrientation(hdc, orientation ? orientation : DefaultPrinterOrientation());
    return hdc;
}

short DefaultPrinterQuality() {
    // A DC is opened just to be asked, so the answer comes from the same device that a job started
    // now would use.
    HDC hdc = CreateDefaultPrinterDC(0);
    if (hdc == nullptr)
        return 0;
    const int dpi = ::GetDeviceCaps(hdc, LOGPIXELSX);
    ::DeleteDC(hdc);
    return static_cast<short>(dpi);
}

}  // namespace platform::ui

// ---- CView ----

BOOL CView::OnPreparePrinting(CPrintInfo* pInfo) { return DoPreparePrinting(pInfo); }

// This and OnEndPrinting run once per print job, but the preview calls the pair for each rendering
// pass, so overrides must bear being repeated.
void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

// The page number is not passed on to OnDraw: a view of several pages moves the origin in
// OnPrepareDC or overrides this.
void CView::OnPrint(CDC* pDC, CPrintInfo*) { OnDraw(pDC); }

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo) {
    // Forgets the choice of an earlier job on this thread, so that jobs that skip the dialog, and
    // the preview's paper, use the default printer.
    t_chosenPrinter.clear();
    if (pInfo->m_bDirect || pInfo->m_bPreview || platform::ui::IsHeadless() ||
        !platform::ui::DefaultPrinterOutput().IsEmpty())
        return TRUE;
    QPrinter printer;
    QPrintDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return FALSE;
    t_chosenPrinter = printer.printerName();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        platform::ui::SetDefaultPrinterOutput(
            CString(reinterpret_cast<const wchar_t*>(printer.outputFileName().toStdWString().c_str())));
    return TRUE;
}

void CView::OnFilePrint() { PrintJob(FALSE); }

void CView::OnFilePrintDirect() { PrintJob(TRUE); }

void CView::PrintJob(BOOL direct) {
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info))
        return;
    CDC dc;
    if (!dc.Attach(platform::ui::CreateDefaultPrinterDC(info.m_nOrientation)))
        return;
    // The view's drawing tells the page from the screen by it.
    dc.m_bPrinting = TRUE;
    const CString output = platform::ui::DefaultPrinterOutput();
    CString title;
    GetWindowText(title);
    // The structure only points into title and output, so both must live until StartDoc has
    // returned. A null file name sends the job to the device itself.
    DOCINFOW doc{sizeof(DOCINFOW), title, output.IsEmpty() ? nullptr : static_cast<const wchar_t*>(output), nullptr, 0};
    // The view has not been told of the job yet, so on failure OnBeginPrinting and OnEndPrinting
    // are both left out.
    if (dc.StartDoc(&doc) <= 0) {
        ::DeleteDC(dc.Detach());
        return;
    }
    OnBeginPrinting(&dc, &info);
    for (info.m_nCurPage = info.GetMinPage(); info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
        // Without a known page count the view's OnPrepareDC keeps the job going page by page.
        info.m_bContinuePrinting = info.GetMaxPage() != 0xFFFF || info.m_nCurPage == info.GetMinPage();
        info.m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
        // Whatever OnPrepareDC and OnPrint change in the DC, such as the origin or the mapping
        // mode, is undone after each page; the early exit has to restore as well.
        dc.SaveDC();
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) {
            dc.RestoreDC(-1);
            break;
        }
        // Starts only after OnPrepareDC has let the job go on, so a job that ends there leaves no
        // blank sheet.
        dc.StartPage();
        OnPrint(&dc, &info);
        dc.EndPage();
        dc.RestoreDC(-1);
    }
    OnEndPrinting(&dc, &info);
    dc.EndDoc();
    ::DeleteDC(dc.Detach());
}

// ---- CWinApp ----

// The print set-up: the page layout of the default printer, whose orientation becomes the
// default of every job. Without a display nobody is asked and nothing changes.
void CWinApp::OnFilePrintSetup() {
    if (platform::ui::IsHeadless())
        return;
    QPrinter printer;
    // A new QPrinter knows nothing of the stored default, so the dialog is given it to start from.
    printer.setPageOrientation(platform::ui::DefaultPrinterOrientation() == DMORIENT_LANDSCAPE ? QPageLayout::Landscape
                                                                                               : QPageLayout::Portrait);
    QPageSetupDialog dialog(&printer);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Jobs that set their own m_nOrientation are not affected by this.
    platform::ui::SetDefaultPrinterOrientation(
        printer.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT);
}
