// The print preview of views: pages rendered in preview mode into a window of their own.

#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace print_preview_tests {

// A job of `pages` pages (0xFFFF: ends itself after `endsAfter`); records each OnPrint. Like the
// views that print a job in order, a page goes on where the one before ended (`next`).
class PreviewedView : public CView {
public:
    UINT pages = 2;
    UINT endsAfter = 3;
    UINT next = 0;
    BOOL prepare = TRUE;
    short orientation = 0;
    struct Call {
        UINT page;
        BOOL preview;
        BOOL printing;
        CRect draw;
    };
    std::vector<Call> calls;

    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->SetMaxPage(pages);
        pInfo->m_nOrientation = orientation;
        return prepare && DoPreparePrinting(pInfo);
    }
    void OnPrepareDC(CDC* pDC, void* pInfo) override {
        CView::OnPrepareDC(pDC, pInfo);
        if (auto* info = static_cast<CPrintInfo*>(pInfo); info && pages == 0xFFFF)
            info->m_bContinuePrinting = info->m_nCurPage == 1 || next < endsAfter;
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { next = 0; }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        EXPECT_EQ(next + 1, pInfo->m_nCurPage) << "pages in order";
        next = pInfo->m_nCurPage;
        calls.push_back({pInfo->m_nCurPage, pInfo->m_bPreview, pDC->IsPrinting(), pInfo->m_rectDraw});
        // The left half of each page black.
        pDC->FillSolidRect(0, 0, pInfo->m_rectDraw.Width() / 2, pInfo->m_rectDraw.Height(), RGB(0, 0, 0));
    }
    void OnDraw(CDC*) override {}
    // Commands that reach the view, and whether a preview was open when each came.
    std::vector<std::pair<UINT, bool>> commands;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override {
        if (nCode == CN_COMMAND && !pHandlerInfo && nID == ID_FILE_PRINT) {
            commands.emplace_back(nID, platform::ui::PrintPreviewWindow() != nullptr);
            return TRUE;
        }
        return CView::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    }
};

class PrintPreview : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        frame.CreateEx(0, nullptr, L"frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr);
        view = new PreviewedView;  // deletes itself with its window
        ASSERT_TRUE(view->Create(nullptr, L"Curves", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 1));
    }
    void TearDown() override {
        platform::ui::SetDefaultPrinterOutput(CString());
        if (HWND preview = platform::ui::PrintPreviewWindow())
            ::DestroyWindow(preview);
        frame.DestroyWindow();
    }
    CWnd frame;
    PreviewedView* view = nullptr;
};

// The window (900 by 700) shows two portrait pages or one landscape page at a time.
TEST_F(PrintPreview, RendersTheShownPagesInPreviewModeIntoItsWindow) {
    struct Case {
        UINT pages;
        UINT endsAfter;
        short orientation;
        size_t rendered;
        int count;
        CRect draw;
    };
    for (const Case& c : {Case{2, 0, DMORIENT_PORTRAIT, 2, 2, CRect(0, 0, 794, 1123)},
                          Case{1, 0, DMORIENT_LANDSCAPE, 1, 1, CRect(0, 0, 1123, 794)},
                          Case{0xFFFF, 1, DMORIENT_PORTRAIT, 1, 1, CRect(0, 0, 794, 1123)},
                          Case{0xFFFF, 3, DMORIENT_PORTRAIT, 2, 2, CRect(0, 0, 794, 1123)}}) {
        SCOPED_TRACE(c.pages == 0xFFFF ? c.endsAfter : c.pages);
        view->calls.clear();
        view->pages = c.pages;
        view->endsAfter = c.endsAfter;
        view->orientation = c.orientation;
        view->OnFilePrintPreview();
        ASSERT_EQ(view->calls.size(), c.rendered);
        for (size_t i = 0; i < c.rendered; ++i) {
            EXPECT_EQ(view->calls[i].page, i + 1);
            EXPECT_TRUE(view->calls[i].preview);
            EXPECT_TRUE(view->calls[i].printing);
            EXPECT_EQ(view->calls[i].draw, c.draw);
        }
        ASSERT_TRUE(::IsWindow(platform::ui::PrintPreviewWindow()));
        EXPECT_EQ(platform::ui::PrintPreviewPageCount(), c.count);
    }
}

// A long job: only the shown pages are rendered and a few stay rendered, however far the pages
// are turned; a job of unknown length shows its end when it is reached.
TEST_F(PrintPreview, ALongJobRendersOnlyTheShownPagesAndKeepsAFew) {
    for (const UINT pages : {1000u, 0xFFFFu}) {
        SCOPED_TRACE(pages);
        view->pages = pages;
        view->endsAfter = 600;
        view->calls.clear();
        view->OnFilePrintPreview();
        const HWND preview = platform::ui::PrintPreviewWindow();
        ASSERT_TRUE(::IsWindow(preview));
        EXPECT_EQ(view->calls.size(), 2u) << "the two pages shown";
        EXPECT_EQ(platform::ui::PrintPreviewPageCount(), pages == 1000 ? 1000 : 2);
        for (int turn = 0; turn < 10; ++turn) {
            ::SendMessage(preview, WM_KEYDOWN, VK_NEXT, 0);
        }
        EXPECT_LE(platform::ui::PrintPreviewRenderedPageCount(), 4);
        view->calls.clear();
        ::SendMessage(preview, WM_KEYDOWN, VK_PRIOR, 0);
        EXPECT_TRUE(view->calls.empty()) << "a page shown a moment ago is kept";
        ::SendMessage(preview, WM_KEYDOWN, VK_END, 0);
        EXPECT_EQ(platform::ui::PrintPreviewPageCount(), pages == 1000 ? 1000 : 600);
        EXPECT_LE(platform::ui::PrintPreviewRenderedPageCount(), 4);
        ASSERT_FALSE(view->calls.empty());
        EXPECT_EQ(view->calls.back().page, pages == 1000 ? 1000u : 600u) << "the last page is shown";
    }
}

TEST_F(PrintPreview, TheWindowShowsThePagesAsPrinted) {
    view->pages = 1;
    view->OnFilePrintPreview();
    CWnd* preview = CWnd::FromHandle(platform::ui::PrintPreviewWindow());
    ASSERT_NE(preview, nullptr);
    CRect client;
    preview->GetClientRect(&client);
    platform::testing::TempFolder temp;
    const std::string png = (temp / "preview.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(*preview, CString(png.c_str())));
    QImage shown(QString::fromStdString(png));
    ASSERT_FALSE(shown.isNull());
    // The page stands 10 pixels in from the left and below the button bar, as high as the window
    // allows.
    const int bar = platform::ui::PrintPreviewBarHeight();
    const int height = client.Height() - bar - 20;
    const int width = 794 * height / 1123;
    EXPECT_EQ(shown.pixelColor(5, bar + 5), QColor(128, 128, 128));
    EXPECT_EQ(shown.pixelColor(10 + width / 4, bar + 10 + height / 2), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(10 + width * 3 / 4, bar + 10 + height / 2), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(10 + width + 5, bar + 10 + height / 2), QColor(128, 128, 128));
}

// With a printer the page is its paper in the job's orientation, and the view draws into the
// printable area where the printer has it; the preview writes nothing to the printer's file.
TEST_F(PrintPreview, APageIsThePrintersPaperWithThePrintableAreaWhereThePrinterHasIt) {
    platform::testing::TempFolder temp;
    const std::filesystem::path pdf = temp / "job.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    for (const short orientation : {DMORIENT_PORTRAIT, DMORIENT_LANDSCAPE}) {
        SCOPED_TRACE(orientation);
        CDC printer;
        ASSERT_TRUE(printer.Attach(platform::ui::CreateDefaultPrinterDC(orientation)));
        const double dpi = printer.GetDeviceCaps(LOGPIXELSX);
        const double paperWidth = printer.GetDeviceCaps(PHYSICALWIDTH) * 96 / dpi;
        const double paperHeight = printer.GetDeviceCaps(PHYSICALHEIGHT) * 96 / dpi;
        const double left = printer.GetDeviceCaps(PHYSICALOFFSETX) * 96 / dpi;
        const double top = printer.GetDeviceCaps(PHYSICALOFFSETY) * 96 / dpi;
        const CSize printable(printer.GetDeviceCaps(HORZRES) * 96 / static_cast<int>(dpi),
                              printer.GetDeviceCaps(VERTRES) * 96 / static_cast<int>(dpi));
        ::DeleteDC(printer.Detach());
        ASSERT_GT(left, 10.0) << "a printer with a margin";
        ASSERT_GT(top, 10.0) << "a printer with a margin";

        view->calls.clear();
        view->pages = 1;
        view->orientation = orientation;
        view->OnFilePrintPreview();
        ASSERT_EQ(view->calls.size(), 1U);
        EXPECT_NEAR(view->calls[0].draw.Width(), printable.cx, 1);
        EXPECT_NEAR(view->calls[0].draw.Height(), printable.cy, 1);
        CWnd* preview = CWnd::FromHandle(platform::ui::PrintPreviewWindow());
        ASSERT_NE(preview, nullptr);
        CRect client;
        preview->GetClientRect(&client);
        const std::string png = (temp / "preview.png").string();
        ASSERT_TRUE(platform::ui::RenderToPng(*preview, CString(png.c_str())));
        QImage shown(QString::fromStdString(png));
        ASSERT_FALSE(shown.isNull());
        // The page is as high as the window allows, or as wide (landscape); the black half of the
        // printable area begins at the printer's margins, the paper left of and above it is white.
        const int bar = platform::ui::PrintPreviewBarHeight();
        const double scale = std::min((client.Height() - bar - 20) / paperHeight, (client.Width() - 20) / paperWidth);
        const int pageRight = 10 + static_cast<int>(paperWidth * scale);
        const int x0 = 10 + static_cast<int>(left * scale);
        const int y0 = bar + 10 + static_cast<int>(top * scale);
        const int middleY = bar + 10 + static_cast<int>((top + printable.cy / 2.0) * scale);
        EXPECT_EQ(shown.pixelColor(x0 - 3, middleY), QColor(255, 255, 255));
        EXPECT_EQ(shown.pixelColor(x0 + 3, middleY), QColor(0, 0, 0));
        EXPECT_EQ(shown.pixelColor(x0 + 3, y0 - 3), QColor(255, 255, 255));
        EXPECT_EQ(shown.pixelColor(x0 + 3, y0 + 3), QColor(0, 0, 0));
        EXPECT_EQ(shown.pixelColor(pageRight - 3, middleY), QColor(255, 255, 255));
        EXPECT_EQ(shown.pixelColor(pageRight + 3, middleY), QColor(128, 128, 128));
        ::DestroyWindow(preview->m_hWnd);
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST_F(PrintPreview, ANewPreviewReplacesTheOpenOneAndClosingForgetsIt) {
    view->OnFilePrintPreview();
    const HWND first = platform::ui::PrintPreviewWindow();
    ASSERT_TRUE(::IsWindow(first));
    view->OnFilePrintPreview();
    const HWND second = platform::ui::PrintPreviewWindow();
    EXPECT_TRUE(::IsWindow(second));
    EXPECT_FALSE(::IsWindow(first));
    ::DestroyWindow(second);
    EXPECT_EQ(platform::ui::PrintPreviewWindow(), nullptr);
    EXPECT_EQ(platform::ui::PrintPreviewPageCount(), 0);
}

// The preview's own commands: close shuts it; print shuts it, then the view prints its job.
TEST_F(PrintPreview, ItsCloseAndPrintCommandsCloseItAndPrintTheJobOnTheView) {
    struct Case {
        UINT command;
        std::vector<std::pair<UINT, bool>> reached;
    } cases[] = {{AFX_ID_PREVIEW_CLOSE, {}}, {AFX_ID_PREVIEW_PRINT, {{ID_FILE_PRINT, false}}}, {57602, {}}};
    for (const Case& c : cases) {
        view->commands.clear();
        view->OnFilePrintPreview();
        const HWND preview = platform::ui::PrintPreviewWindow();
        ASSERT_TRUE(::IsWindow(preview));
        EXPECT_EQ(platform::ui::PrintPreviewView(), view);
        ::SendMessage(preview, WM_COMMAND, MAKEWPARAM(c.command, 0), 0);
        EXPECT_EQ(view->commands, c.reached) << c.command;
        const bool stays = c.command == 57602;
        EXPECT_EQ(::IsWindow(preview) != FALSE, stays) << c.command;
        EXPECT_EQ(platform::ui::PrintPreviewView(), stays ? view : nullptr);
        if (stays)
            ::DestroyWindow(preview);
    }
}

// The bar's buttons print, turn the pages, zoom and close; each is enabled while it can act.
TEST_F(PrintPreview, ItsBarsButtonsPrintTurnZoomAndClose) {
    view->pages = 4;
    view->OnFilePrintPreview();
    CWnd* preview = CWnd::FromHandle(platform::ui::PrintPreviewWindow());
    ASSERT_NE(preview, nullptr);
    // The preview of the moment: Print closes it and a new one is opened below.
    auto button = [&preview](UINT id) { return preview->GetDlgItem(static_cast<int>(id)); };
    auto enabled = [&](UINT id) { return button(id) != nullptr && button(id)->IsWindowEnabled() != FALSE; };
    auto click = [&](UINT id) {
        CRect r;
        button(id)->GetClientRect(&r);
        platform::ui::SendClick(button(id)->m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
        platform::ui::PumpPending();
    };
    for (UINT id : {AFX_ID_PREVIEW_PRINT, AFX_ID_PREVIEW_PREV, AFX_ID_PREVIEW_NEXT, AFX_ID_PREVIEW_ZOOMIN,
                    AFX_ID_PREVIEW_ZOOMOUT, AFX_ID_PREVIEW_CLOSE}) {
        ASSERT_NE(button(id), nullptr) << id;
        CRect r;
        button(id)->GetWindowRect(&r);
        preview->ScreenToClient(&r);
        EXPECT_LE(r.bottom, platform::ui::PrintPreviewBarHeight()) << id << ": in the bar";
    }
    // Two pages of four shown: no page before, more after.
    EXPECT_FALSE(enabled(AFX_ID_PREVIEW_PREV));
    EXPECT_TRUE(enabled(AFX_ID_PREVIEW_NEXT));
    EXPECT_FALSE(enabled(AFX_ID_PREVIEW_ZOOMOUT));
    click(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(platform::ui::PrintPreviewFirstShownPage(), 1);
    click(AFX_ID_PREVIEW_NEXT);
    EXPECT_EQ(platform::ui::PrintPreviewFirstShownPage(), 2);
    EXPECT_FALSE(enabled(AFX_ID_PREVIEW_NEXT)) << "the last two pages shown";
    click(AFX_ID_PREVIEW_PREV);
    EXPECT_EQ(platform::ui::PrintPreviewFirstShownPage(), 1);
    // Zoomed, one page larger than the window; the last zoom step disables Zoom In.
    for (int zoom = 2; zoom <= 4; ++zoom) {
        click(AFX_ID_PREVIEW_ZOOMIN);
        EXPECT_EQ(platform::ui::PrintPreviewZoom(), zoom);
    }
    EXPECT_FALSE(enabled(AFX_ID_PREVIEW_ZOOMIN));
    EXPECT_TRUE(enabled(AFX_ID_PREVIEW_NEXT)) << "one page shown at a time";
    click(AFX_ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(platform::ui::PrintPreviewZoom(), 3);
    HWND const printed = preview->m_hWnd;
    click(AFX_ID_PREVIEW_PRINT);
    EXPECT_FALSE(::IsWindow(printed));
    EXPECT_EQ(view->commands, (std::vector<std::pair<UINT, bool>>{{ID_FILE_PRINT, false}}));
    view->OnFilePrintPreview();
    preview = CWnd::FromHandle(platform::ui::PrintPreviewWindow());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(platform::ui::PrintPreviewZoom(), 1) << "a new preview fits";
    click(AFX_ID_PREVIEW_CLOSE);
    EXPECT_EQ(platform::ui::PrintPreviewWindow(), nullptr);
}

// Lines a pixel wide and a pixel apart stay visible on the smaller page as grey, not dropped or
// doubled as they would be picked pixel by pixel; zoomed in, the page is drawn larger.
TEST_F(PrintPreview, ThinLinesStayVisibleAndZoomingShowsThePageLarger) {
    class LinedView : public PreviewedView {
    public:
        void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
            for (int y = 0; y < pInfo->m_rectDraw.Height(); y += 2)
                pDC->FillSolidRect(0, y, pInfo->m_rectDraw.Width(), 1, RGB(0, 0, 0));
        }
    };
    auto* lined = new LinedView;  // deletes itself with its window
    ASSERT_TRUE(lined->Create(nullptr, L"Lines", WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 2));
    lined->pages = 1;
    lined->OnFilePrintPreview();
    CWnd* preview = CWnd::FromHandle(platform::ui::PrintPreviewWindow());
    ASSERT_NE(preview, nullptr);
    platform::testing::TempFolder temp;
    auto picture = [&](const char* name) {
        const std::string png = (temp / name).string();
        EXPECT_TRUE(platform::ui::RenderToPng(*preview, CString(png.c_str())));
        return QImage(QString::fromStdString(png));
    };
    CRect client;
    preview->GetClientRect(&client);
    const int bar = platform::ui::PrintPreviewBarHeight();
    const int height = client.Height() - bar - 20;
    const int width = 794 * height / 1123;
    QImage shown = picture("fit.png");
    ASSERT_FALSE(shown.isNull());
    int grey = 0;
    int rows = 0;
    for (int y = bar + 10 + height / 4; y < bar + 10 + height * 3 / 4; ++y, ++rows) {
        const int value = qGray(shown.pixel(10 + width / 2, y));
        grey += value > 40 && value < 215 ? 1 : 0;
    }
    EXPECT_GT(grey, rows * 8 / 10) << "rows of grey, not of black or white";
    EXPECT_EQ(shown.pixelColor(client.Width() - 5, bar + 15), QColor(128, 128, 128)) << "the page fits, narrower";
    // Zoomed, the page fills the window below the bar from side to side.
    ::SendMessage(preview->m_hWnd, WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_ZOOMIN, 0), 0);
    shown = picture("zoomed.png");
    ASSERT_FALSE(shown.isNull());
    EXPECT_NE(shown.pixelColor(15, bar + 15), QColor(128, 128, 128)) << "the page from the window's left";
    EXPECT_NE(shown.pixelColor(client.Width() - 5, bar + 15), QColor(128, 128, 128)) << "and its right";
}

// A view that goes while its preview is open is not printed on.
TEST_F(PrintPreview, APreviewWhoseViewIsGoneNamesNoViewAndPrintsNothing) {
    view->OnFilePrintPreview();
    const HWND preview = platform::ui::PrintPreviewWindow();
    ASSERT_TRUE(::IsWindow(preview));
    view->DestroyWindow();
    view = nullptr;
    EXPECT_EQ(platform::ui::PrintPreviewView(), nullptr);
    ::SendMessage(preview, WM_COMMAND, MAKEWPARAM(AFX_ID_PREVIEW_PRINT, 0), 0);
    EXPECT_FALSE(::IsWindow(preview));
}

TEST_F(PrintPreview, ACancelledPreparationShowsNothing) {
    view->prepare = FALSE;
    view->OnFilePrintPreview();
    EXPECT_TRUE(view->calls.empty());
    EXPECT_EQ(platform::ui::PrintPreviewWindow(), nullptr);
}

}  // namespace print_preview_tests
