// The print preview of views: pages rendered in preview mode into a window of their own.

#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/testing/TempFolder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <string>
#include <vector>

namespace print_preview_tests {

// A job of `pages` pages (0xFFFF: ends itself after three); records each OnPrint.
class PreviewedView : public CView {
public:
    UINT pages = 2;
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
            info->m_bContinuePrinting = info->m_nCurPage <= 3;
    }
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        calls.push_back({pInfo->m_nCurPage, pInfo->m_bPreview, pDC->IsPrinting(), pInfo->m_rectDraw});
        // The left half of each page black.
        pDC->FillSolidRect(0, 0, pInfo->m_rectDraw.Width() / 2, pInfo->m_rectDraw.Height(), RGB(0, 0, 0));
    }
    void OnDraw(CDC*) override {}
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
        if (HWND preview = platform::ui::PrintPreviewWindow())
            ::DestroyWindow(preview);
        frame.DestroyWindow();
    }
    CWnd frame;
    PreviewedView* view = nullptr;
};

TEST_F(PrintPreview, RendersEveryPageInPreviewModeIntoItsWindow) {
    struct Case {
        UINT pages;
        short orientation;
        size_t expected;
        CRect draw;
    };
    for (const Case& c :
         {Case{2, DMORIENT_PORTRAIT, 2, CRect(0, 0, 794, 1123)}, Case{1, DMORIENT_LANDSCAPE, 1, CRect(0, 0, 1123, 794)},
          Case{0xFFFF, DMORIENT_PORTRAIT, 3, CRect(0, 0, 794, 1123)}}) {
        view->calls.clear();
        view->pages = c.pages;
        view->orientation = c.orientation;
        view->OnFilePrintPreview();
        ASSERT_EQ(view->calls.size(), c.expected);
        for (size_t i = 0; i < c.expected; ++i) {
            EXPECT_EQ(view->calls[i].page, i + 1);
            EXPECT_TRUE(view->calls[i].preview);
            EXPECT_TRUE(view->calls[i].printing);
            EXPECT_EQ(view->calls[i].draw, c.draw);
        }
        ASSERT_TRUE(::IsWindow(platform::ui::PrintPreviewWindow()));
        EXPECT_EQ(platform::ui::PrintPreviewPageCount(), static_cast<int>(c.expected));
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
    // The page stands 10 pixels in from the top left, as high as the window allows.
    const int height = client.Height() - 20;
    const int width = 794 * height / 1123;
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(128, 128, 128));
    EXPECT_EQ(shown.pixelColor(10 + width / 4, 10 + height / 2), QColor(0, 0, 0));
    EXPECT_EQ(shown.pixelColor(10 + width * 3 / 4, 10 + height / 2), QColor(255, 255, 255));
    EXPECT_EQ(shown.pixelColor(10 + width + 5, 10 + height / 2), QColor(128, 128, 128));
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

TEST_F(PrintPreview, ACancelledPreparationShowsNothing) {
    view->prepare = FALSE;
    view->OnFilePrintPreview();
    EXPECT_TRUE(view->calls.empty());
    EXPECT_EQ(platform::ui::PrintPreviewWindow(), nullptr);
}

}  // namespace print_preview_tests
