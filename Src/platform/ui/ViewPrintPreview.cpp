// The print preview of views: the job's pages shown as pictures in a window of their own, each
// rendered when it is shown; a few stay rendered. A page is the default printer's paper, and the
// view draws into its printable area, as on the printer. A bar of buttons above the pages prints,
// turns the pages, zooms and closes.

#include "platform/ui/Button.h"
#include "platform/ui/Dc.h"
#include "platform/ui/ViewPrinting.h"

#include "platform/core/UiLanguage.h"

#include "platform/ui/internal/GdiObjects.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The preview's resolution; without a printer the paper is A4, printable to its edges.
constexpr int PreviewDpi = 96;
constexpr int PageWidth = 794;
constexpr int PageHeight = 1123;
// A job whose view never ends it stops here.
constexpr int MaxPreviewPages = 1000;
// Pages are rendered when they are shown; this many stay rendered, or as many as are shown.
constexpr size_t KeptPages = 4;
constexpr int Gap = 10;
// The button bar above the pages.
constexpr int BarHeight = 30;
constexpr int ButtonWidth = 110;
constexpr int ButtonHeight = 24;
// Zoom 1 fits the pages into the window; each step above shows one page larger by this much.
constexpr int MaxZoom = 4;
constexpr int ScrollStep = 60;

struct BarButton {
    UINT id;
    const wchar_t* german;
    const wchar_t* english;
};
constexpr BarButton BarButtons[] = {
    {AFX_ID_PREVIEW_PRINT, L"&Drucken...", L"&Print..."},
    {AFX_ID_PREVIEW_PREV, L"&Vorherige Seite", L"Pre&v Page"},
    {AFX_ID_PREVIEW_NEXT, L"&N\u00e4chste Seite", L"&Next Page"},
    {AFX_ID_PREVIEW_ZOOMIN, L"Ver&gr\u00f6\u00dfern", L"Zoom &In"},
    {AFX_ID_PREVIEW_ZOOMOUT, L"Ver&kleinern", L"Zoom &Out"},
    {AFX_ID_PREVIEW_CLOSE, L"S&chlie\u00dfen", L"&Close"},
};

// The paper of a job and its printable area on it, in preview pixels.
struct Paper {
    QSize size;
    QRect printable;
};

// The default printer's paper in the job's orientation.
Paper PaperOf(short orientation) {
    const bool landscape = orientation == DMORIENT_LANDSCAPE;
    const QSize a4 = landscape ? QSize(PageHeight, PageWidth) : QSize(PageWidth, PageHeight);
    Paper paper{a4, QRect(QPoint(0, 0), a4)};
    HDC hdc = platform::ui::CreateDefaultPrinterDC(orientation);
    if (hdc == nullptr)
        return paper;
    const int dpi = ::GetDeviceCaps(hdc, LOGPIXELSX);
    const auto scaled = [&](int index) { return ::MulDiv(::GetDeviceCaps(hdc, index), PreviewDpi, dpi); };
    if (dpi > 0) {
        const QSize size(scaled(PHYSICALWIDTH), scaled(PHYSICALHEIGHT));
        const QRect printable(scaled(PHYSICALOFFSETX), scaled(PHYSICALOFFSETY), scaled(HORZRES), scaled(VERTRES));
        if (!size.isEmpty() && !printable.isEmpty() && QRect(QPoint(0, 0), size).contains(printable))
            paper = Paper{size, printable};
    }
    ::DeleteDC(hdc);
    return paper;
}

class PreviewWindow : public CWnd {
public:
    PreviewWindow(CView* view, const CPrintInfo& info, const Paper& paper)
        : m_view(view), m_viewWindow(view->m_hWnd), m_info(info), m_paper(paper) {
        if (info.GetMaxPage() != 0xFFFF)
            m_pageCount =
                info.GetMaxPage() < info.GetMinPage()
                    ? 0
                    : static_cast<int>(std::min<UINT>(info.GetMaxPage() - info.GetMinPage() + 1, MaxPreviewPages));
    }

    // The job's pages: its page range; for a job of unknown length the pages reached so far
    // until its view ends it.
    int PageCount() const { return m_pageCount >= 0 ? m_pageCount : m_reached; }
    int Zoom() const { return m_zoom; }
    int FirstShown() const { return m_first; }

    // The bar's buttons, in the user's language (German or English).
    void CreateBar() {
        const bool german = PRIMARYLANGID(GetThreadUILanguage()) == LANG_GERMAN;
        int x = Gap / 2;
        for (const BarButton& b : BarButtons) {
            auto button = std::make_unique<CButton>();
            const CRect rect(x, (BarHeight - ButtonHeight) / 2, x + ButtonWidth, (BarHeight + ButtonHeight) / 2);
            if (button->Create(german ? b.german : b.english, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, this, b.id))
                m_buttons.push_back(std::move(button));
            x += ButtonWidth + Gap / 2;
        }
        UpdateBar();
    }
    int KeptPageCount() const { return static_cast<int>(m_kept.size()); }
    CView* View() const { return ::IsWindow(m_viewWindow) ? m_view : nullptr; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_PAINT: Paint(); return 0;
        case WM_KEYDOWN:
            switch (wParam) {
            case VK_UP: ScrollBy(-ScrollStep); return 0;
            case VK_DOWN: ScrollBy(ScrollStep); return 0;
            case VK_RIGHT:
            case VK_NEXT: ShowFrom(m_first + 1); return 0;
            case VK_LEFT:
            case VK_PRIOR: ShowFrom(m_first - 1); return 0;
            case VK_HOME: ShowFrom(0); return 0;
            case VK_END: ShowFrom(MaxPreviewPages); return 0;
            default: break;
            }
            break;
        case WM_MOUSEWHEEL: {
            // A zoomed page scrolls; pages that fit turn.
            const int step = static_cast<short>(HIWORD(wParam)) < 0 ? 1 : -1;
            if (m_zoom > 1)
                ScrollBy(step * ScrollStep);
            else
                ShowFrom(m_first + step);
            return 0;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
            case AFX_ID_PREVIEW_NEXT: ShowFrom(m_first + 1); return 0;
            case AFX_ID_PREVIEW_PREV: ShowFrom(m_first - 1); return 0;
            case AFX_ID_PREVIEW_ZOOMIN: ZoomTo(m_zoom + 1); return 0;
            case AFX_ID_PREVIEW_ZOOMOUT: ZoomTo(m_zoom - 1); return 0;
            default: break;
            }
            // Printing from the preview closes it first; the window is gone before the view prints.
            if (LOWORD(wParam) == AFX_ID_PREVIEW_CLOSE || LOWORD(wParam) == AFX_ID_PREVIEW_PRINT) {
                const HWND view = m_viewWindow;
                const bool print = LOWORD(wParam) == AFX_ID_PREVIEW_PRINT;
                DestroyWindow();
                if (print && ::IsWindow(view))
                    ::SendMessage(view, WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT, 0), 0);
                return 0;
            }
            break;
        default: break;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
    void PostNcDestroy() override;

private:
    struct Kept {
        int page;
        QImage image;
    };

    // Pages beyond the end of a job of unknown length are found when they are shown.
    void ShowFrom(int first) {
        const int last = m_pageCount >= 0 ? m_pageCount - 1 : MaxPreviewPages - 1;
        first = std::clamp(first, 0, std::max(0, last));
        if (first == m_first)
            return;
        m_first = first;
        m_scroll = 0;
        RenderShown();
        UpdateBar();
        Invalidate(FALSE);
    }

    void ZoomTo(int zoom) {
        zoom = std::clamp(zoom, 1, MaxZoom);
        if (zoom == m_zoom)
            return;
        m_zoom = zoom;
        m_scroll = 0;
        RenderShown();
        UpdateBar();
        Invalidate(FALSE);
    }

    // A zoomed page taller than the window moves up and down.
    void ScrollBy(int delta) {
        CRect client;
        GetClientRect(&client);
        const int room = client.Height() - BarHeight - 2 * Gap;
        const int scroll = std::clamp(m_scroll + delta, 0, std::max(0, Layout().height - room));
        if (scroll == m_scroll)
            return;
        m_scroll = scroll;
        Invalidate(FALSE);
    }

public:
    // Enables each button while it can act.
    void UpdateBar() {
        const int shown = Layout().shown;
        const bool more = m_pageCount < 0 || m_first + shown < m_pageCount;
        for (const auto& button : m_buttons) {
            const UINT id = static_cast<UINT>(button->GetDlgCtrlID());
            bool enabled = true;
            if (id == AFX_ID_PREVIEW_PREV)
                enabled = m_first > 0;
            else if (id == AFX_ID_PREVIEW_NEXT)
                enabled = more;
            else if (id == AFX_ID_PREVIEW_ZOOMIN)
                enabled = m_zoom < MaxZoom;
            else if (id == AFX_ID_PREVIEW_ZOOMOUT)
                enabled = m_zoom > 1;
            button->EnableWindow(enabled ? TRUE : FALSE);
        }
    }

private:
    QSize PageSize() const { return m_paper.size; }

public:
    // Renders the pages that the window shows and that are not kept.
    void RenderShown() {
        const int shown = Layout().shown;
        Render(m_first, m_first + shown - 1);
        // A job of unknown length that ended before the first page asked for: its last page.
        if (m_pageCount > 0 && m_first >= m_pageCount) {
            m_first = m_pageCount - 1;
            Render(m_first, m_first + shown - 1);
        }
    }

private:
    struct PageLayout {
        int width;
        int height;
        int shown;
    };

    // Below the bar the pages side by side, each as high as the client area allows, or as wide
    // when a page of that height would not fit; zoomed, one page that much larger.
    PageLayout Layout() {
        CRect client;
        GetClientRect(&client);
        int height = std::max(1, client.Height() - BarHeight - 2 * Gap);
        int width = std::max(1, PageSize().width() * height / std::max(1, PageSize().height()));
        if (width > client.Width() - 2 * Gap) {
            width = std::max(1, client.Width() - 2 * Gap);
            height = std::max(1, PageSize().height() * width / std::max(1, PageSize().width()));
        }
        if (m_zoom > 1)
            return {width * m_zoom, height * m_zoom, 1};
        return {width, height, std::max(1, (client.Width() - Gap + width + Gap - 1) / (width + Gap))};
    }

    // The pages from the first shown one.
    void Paint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(128, 128, 128));
        RenderShown();
        const auto [width, height, shown] = Layout();
        // A zoomed page wider than the window stands at its left; one that fits, in the middle.
        const int left = m_zoom > 1 ? std::max(Gap, (client.Width() - width) / 2) : Gap;
        const int top = BarHeight + Gap - m_scroll;
        for (int i = 0; i < shown; ++i)
            if (const QImage* image = KeptPage(m_first + i)) {
                const int x = left + i * (width + Gap);
                // Scaled smoothly: thin lines and small texts stay visible on a smaller page.
                const QImage scaled = image->scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                platform::ui::DrawImageOnDc(dc.m_hDC, scaled, CRect(x, top, x + width, top + height), false);
            }
    }

    const QImage* KeptPage(int page) const {
        for (const Kept& kept : m_kept)
            if (kept.page == page)
                return &kept.image;
        return nullptr;
    }

    // Renders the pages first … last (0 the job's first) that are not kept. The view prints a job
    // in order (a page may go on where the one before ended), so the job runs from its first page
    // into one picture of the printable area, and only the pages asked for are kept, each on its
    // paper.
    void Render(int first, int last) {
        if (m_pageCount >= 0)
            last = std::min(last, m_pageCount - 1);
        bool missing = false;
        for (int page = first; page <= last; ++page)
            missing = missing || KeptPage(page) == nullptr;
        if (!missing || !::IsWindow(m_viewWindow) || CWnd::FromHandle(m_viewWindow) != m_view)
            return;
        QImage image(m_paper.printable.size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        if (!dc.Attach(platform::ui::CreateDcOnImage(&image)))
            return;
        dc.m_bPrinting = TRUE;
        CPrintInfo info = m_info;
        m_view->OnBeginPrinting(&dc, &info);
        for (int page = 0; page <= last; ++page) {
            info.m_nCurPage = info.GetMinPage() + static_cast<UINT>(page);
            info.m_bContinuePrinting = m_pageCount >= 0 || page == 0;
            info.m_rectDraw.SetRect(0, 0, image.width(), image.height());
            dc.SaveDC();
            m_view->OnPrepareDC(&dc, &info);
            if (!info.m_bContinuePrinting) {
                dc.RestoreDC(-1);
                m_pageCount = page;
                break;
            }
            image.fill(Qt::white);
            m_view->OnPrint(&dc, &info);
            dc.RestoreDC(-1);
            m_reached = std::max(m_reached, page + 1);
            if (page >= first && KeptPage(page) == nullptr)
                Keep(page, OnPaper(image), static_cast<size_t>(last - first + 1));
        }
        if (m_pageCount < 0 && m_reached >= MaxPreviewPages)
            m_pageCount = MaxPreviewPages;
        m_view->OnEndPrinting(&dc, &info);
        ::DeleteDC(dc.Detach());
    }

    QImage OnPaper(const QImage& printable) const {
        QImage page(m_paper.size, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.drawImage(m_paper.printable.topLeft(), printable);
        return page;
    }

    // The most recently rendered first; the oldest go beyond the limit.
    void Keep(int page, QImage image, size_t shown) {
        m_kept.insert(m_kept.begin(), Kept{page, std::move(image)});
        m_kept.resize(std::min(m_kept.size(), std::max(KeptPages, shown)));
    }

    CView* m_view;
    HWND m_viewWindow;
    CPrintInfo m_info;
    Paper m_paper;
    // -1 while a job of unknown length has not ended.
    int m_pageCount = -1;
    int m_reached = 0;
    int m_first = 0;
    int m_zoom = 1;
    int m_scroll = 0;
    std::vector<Kept> m_kept;
    std::vector<std::unique_ptr<CButton>> m_buttons;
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

CView* PrintPreviewView() { return g_preview ? g_preview->View() : nullptr; }

int PrintPreviewPageCount() { return g_preview ? g_preview->PageCount() : 0; }

int PrintPreviewRenderedPageCount() { return g_preview ? g_preview->KeptPageCount() : 0; }

int PrintPreviewZoom() { return g_preview ? g_preview->Zoom() : 0; }

int PrintPreviewFirstShownPage() { return g_preview ? g_preview->FirstShown() : -1; }

int PrintPreviewBarHeight() { return BarHeight; }

}  // namespace platform::ui

void CView::OnFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info))
        return;
    const short orientation = info.m_nOrientation ? info.m_nOrientation : platform::ui::DefaultPrinterOrientation();
    if (g_preview)
        g_preview->DestroyWindow();
    auto* window = new PreviewWindow(this, info, PaperOf(orientation));  // deletes itself with its window
    CString title;
    GetWindowText(title);
    title = title.IsEmpty() ? CString(L"Print preview") : title + L" - Print preview";
    if (!window->CreateEx(0, nullptr, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 900, 700, nullptr, nullptr)) {
        delete window;
        return;
    }
    g_preview = window;
    window->CreateBar();
    // The first pages are ready as the window appears.
    window->RenderShown();
    window->UpdateBar();
}
