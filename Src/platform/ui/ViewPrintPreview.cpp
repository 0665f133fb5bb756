// The print preview of views: the job's pages rendered as pictures and shown in a window of
// their own.

#include "platform/ui/Dc.h"
#include "platform/ui/ViewPrinting.h"

#include "platform/ui/internal/GdiObjects.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace {

// A4 at 96 dots per inch.
constexpr int PageWidth = 794;
constexpr int PageHeight = 1123;
// A job whose view never ends it stops here.
constexpr UINT MaxPreviewPages = 1000;

class PreviewWindow : public CWnd {
public:
    std::vector<QImage> pages;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_PAINT) {
            Paint();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override;

private:
    // The pages side by side, each as high as the client area allows.
    void Paint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(128, 128, 128));
        constexpr int gap = 10;
        int x = gap;
        for (const QImage& page : pages) {
            const int height = std::max(1, client.Height() - 2 * gap);
            const int width = std::max(1, page.width() * height / std::max(1, page.height()));
            const CRect target(x, gap, x + width, gap + height);
            platform::ui::DrawImageOnDc(dc.m_hDC, page, target, false);
            x += width + gap;
        }
    }
};

PreviewWindow* g_preview = nullptr;

void PreviewWindow::PostNcDestroy() {
    if (g_preview == this)
        g_preview = nullptr;
    delete this;
}

}  // namespace

namespace platform::ui {

HWND PrintPreviewWindow() { return g_preview ? g_preview->m_hWnd : nullptr; }

int PrintPreviewPageCount() { return g_preview ? static_cast<int>(g_preview->pages.size()) : 0; }

}  // namespace platform::ui

void CView::OnFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    const short orientation = info.m_nOrientation ? info.m_nOrientation : platform::ui::DefaultPrinterOrientation();
    const bool landscape = orientation == DMORIENT_LANDSCAPE;
    std::vector<QImage> pages;
    QImage page(landscape ? PageHeight : PageWidth, landscape ? PageWidth : PageHeight, QImage::Format_RGB32);
    CDC dc;
    page.fill(Qt::white);
    if (!dc.Attach(platform::ui::CreateDcOnImage(&page)))
        return;
    dc.m_bPrinting = TRUE;
    OnBeginPrinting(&dc, &info);
    for (info.m_nCurPage = info.GetMinPage();
         info.m_nCurPage <= info.GetMaxPage() && info.m_nCurPage < info.GetMinPage() + MaxPreviewPages;
         ++info.m_nCurPage) {
        info.m_bContinuePrinting = info.GetMaxPage() != 0xFFFF || info.m_nCurPage == info.GetMinPage();
        info.m_rectDraw.SetRect(0, 0, page.width(), page.height());
        dc.SaveDC();
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) {
            dc.RestoreDC(-1);
            break;
        }
        page.fill(Qt::white);
        OnPrint(&dc, &info);
        dc.RestoreDC(-1);
        pages.push_back(page.copy());
    }
    OnEndPrinting(&dc, &info);
    ::DeleteDC(dc.Detach());

    if (g_preview)
        g_preview->DestroyWindow();
    auto* window = new PreviewWindow;  // deletes itself with its window
    window->pages = std::move(pages);
    CString title;
    GetWindowText(title);
    title = title.IsEmpty() ? CString(L"Print preview") : title + L" - Print preview";
    if (!window->CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 900, 700, nullptr, nullptr)) {
        delete window;
        return;
    }
    g_preview = window;
}
