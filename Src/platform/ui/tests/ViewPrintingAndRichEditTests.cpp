// Printing of views to PDF (pages, job orientation, default printer), the list, edit and rich
// edit views, the reader of the RTF subset, icon buttons, pictures from files, and the GUI-thread
// helpers.

#include "platform/core/FileSystem.h"
#include "platform/ui/EditView.h"
#include "platform/ui/GuiThread.h"
#include "platform/ui/Icons.h"
#include "platform/ui/ImageFiles.h"
#include "platform/ui/ListView.h"
#include "platform/ui/MFCButton.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/WinApp.h"
#include "platform/testing/Waiting.h"
#include "platform/testing/TempFolder.h"

#include "platform/testing/Processes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

namespace view_printing_tests {

using platform::testing::CommandOutput;

// Prints "Page n" on each of `pages` pages; records what it was given.
class PageView : public CView {
public:
    int pages = 3;
    short orientation = 0;
    std::vector<CRect> drawRects;
    std::vector<BOOL> printing;
    // Direct printing needs nobody to answer a dialog. No last page is set here, so the job's
    // length is left to OnPrepareDC. An orientation of 0 asks for none in particular and leaves
    // the printer's default.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        pInfo->m_bDirect = TRUE;
        pInfo->m_nOrientation = orientation;
        return DoPreparePrinting(pInfo);
    }
    // Ends the job from the second page on: with 3 pages, page 3 gives 3 <= 3 and continues, page
    // 4 stops before it is printed. The base class runs first because it sets m_bContinuePrinting
    // itself, and the value written last must be this one. There is no print info when the DC is
    // for the screen.
    void OnPrepareDC(CDC* pDC, void* pInfo) override {
        CView::OnPrepareDC(pDC, pInfo);
        if (auto* info = static_cast<CPrintInfo*>(pInfo); info && info->m_nCurPage > 1)
            info->m_bContinuePrinting = static_cast<int>(info->m_nCurPage) <= pages;
    }
    // Replaces the base class's way through OnDraw, so each printed page leaves one entry in both
    // vectors and one line of text for pdftotext to find.
    void OnPrint(CDC* pDC, CPrintInfo* pInfo) override {
        drawRects.push_back(pInfo->m_rectDraw);
        printing.push_back(pDC->IsPrinting());
        CString text;
        text.Format(L"Page %u", pInfo->m_nCurPage);
        pDC->TextOut(100, 100, text);
    }
    void OnDraw(CDC*) override {}
};

class Host : public CWnd {};

class ViewPrinting : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ui::StartForTests();
        ASSERT_TRUE(host.CreateEx(0, nullptr, L"Host", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 500, 400, nullptr, nullptr));
    }
    // The printer output is a setting outside the fixture, so it is cleared here to keep one
    // test's file from receiving the next test's job.
    void TearDown() override {
        platform::ui::SetDefaultPrinterOutput(L"");
        host.DestroyWindow();
    }
    // Does by hand what a frame would do for its view: create it as a child and then call
    // OnInitialUpdate. The views come from new and are not deleted in the tests, because a CView
    // deletes itself when its window is destroyed. The pointer must not be used after
    // DestroyWindow.
    template <class V>
    V* Place(V* view) {
        EXPECT_TRUE(view->Create(nullptr, L"view", WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 300), &host, 1, nullptr));
        view->OnInitialUpdate();
        return view;
    }
    Host host;
};

TEST_F(ViewPrinting, PagesRunUntilTheViewStopsAndTheJobKeepsItsOrientation) {
    auto* view = Place(new PageView);
    platform::testing::TempFolder folder;
    const std::string pdf = (folder / "pages.pdf").string();
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf));
    view->orientation = DMORIENT_LANDSCAPE;
    view->OnFilePrint();
    // The PDF is checked with pdfinfo and pdftotext, which must be installed, so the result does
    // not rest on the code that wrote it. The blanks in the searched text are pdfinfo's own column
    // layout.
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    EXPECT_NE(std::string::npos, info.find("Pages:           3")) << info;
    // A4 in points is 595 x 842, so landscape has the larger number first.
    EXPECT_NE(std::string::npos, info.find("842 x 595")) << info;
    const std::string text = CommandOutput("pdftotext '" + pdf + "' -");
    for (const char* page : {"Page 1", "Page 2", "Page 3"})
        EXPECT_NE(std::string::npos, text.find(page));
    ASSERT_EQ(3u, view->drawRects.size());
    EXPECT_GT(view->drawRects[0].Width(), view->drawRects[0].Height());
    EXPECT_EQ(view->printing, (std::vector<BOOL>{TRUE, TRUE, TRUE})) << "the page's DC says it prints";
    // The default stays portrait for the next job.
    EXPECT_EQ(DMORIENT_PORTRAIT, platform::ui::DefaultPrinterOrientation());
    // The second job asks for no orientation and must come out upright, which shows that landscape
    // belonged to the first job alone. drawRects grows with each job and is emptied so that index
    // 0 is the new page.
    view->orientation = 0;
    view->pages = 1;
    view->drawRects.clear();
    view->OnFilePrint();
    ASSERT_EQ(1u, view->drawRects.size());
    EXPECT_LT(view->drawRects[0].Width(), view->drawRects[0].Height());
    view->DestroyWindow();
}

// Records whether the job came without the print dialog.
class DirectnessView : public CView {
public:
    std::vector<BOOL> direct;
    // Notes the flag before DoPreparePrinting sees it, so the value is the one set by the print
    // command. The page limit of 1 keeps the job to a single page.
    BOOL OnPreparePrinting(CPrintInfo* pInfo) override {
        direct.push_back(pInfo->m_bDirect);
        pInfo->SetMaxPage(1);
        return DoPreparePrinting(pInfo);
    }
    void OnDraw(CDC*) override {}
};

TEST_F(ViewPrinting, TheDirectCommandSkipsTheDialogAndTheSetUpLeavesHeadlessDefaultsAlone) {
    // Menus and other resources refer to these commands by number, so the values must stay those
    // of MFC.
    EXPECT_EQ(57606u, ID_FILE_PRINT_SETUP);
    EXPECT_EQ(57607u, ID_FILE_PRINT);
    EXPECT_EQ(57608u, ID_FILE_PRINT_DIRECT);
    EXPECT_EQ(57609u, ID_FILE_PRINT_PREVIEW);
    auto* view = Place(new DirectnessView);
    platform::testing::TempFolder folder;
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath((folder / "direct.pdf").string()));
    view->OnFilePrint();
    view->OnFilePrintDirect();
    EXPECT_EQ((std::vector<BOOL>{FALSE, TRUE}), view->direct);
    view->DestroyWindow();
    // Landscape differs from the usual default, so a set-up command that put the default back
    // would be noticed.
    platform::ui::SetDefaultPrinterOrientation(DMORIENT_LANDSCAPE);
    CWinApp app(L"PrintSetUp");
    app.OnFilePrintSetup();
    EXPECT_EQ(DMORIENT_LANDSCAPE, platform::ui::DefaultPrinterOrientation()) << "nobody to ask, nothing changes";
    // TearDown clears the printer's output but not its orientation, so the test has to restore
    // this itself.
    platform::ui::SetDefaultPrinterOrientation(DMORIENT_PORTRAIT);
}

TEST_F(ViewPrinting, EditViewsPrintTheirLinesOnAsManyPagesAsNeeded) {
    auto* view = Place(new CEditView);
    CString text;
    // The fixed width of three digits keeps the first and the last line, 000 and 199, unmistakable
    // in the printed text.
    for (int i = 0; i < 200; ++i)
        text.AppendFormat(L"line %03d\r\n", i);
    view->SetWindowText(text);
    platform::testing::TempFolder folder;
    const std::string pdf = (folder / "edit.pdf").string();
    platform::ui::SetDefaultPrinterOutput(platform::FromNativePath(pdf));
    view->OnFilePrint();
    const std::string printed = CommandOutput("pdftotext '" + pdf + "' -");
    EXPECT_NE(std::string::npos, printed.find("line 000"));
    EXPECT_NE(std::string::npos, printed.find("line 199"));
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    const size_t at = info.find("Pages:");
    ASSERT_NE(std::string::npos, at);
    // Skips the 6 characters of "Pages:", and stoi passes over the blanks before the number. The
    // exact count depends on font and page size, so the test asks only for more than one page.
    EXPECT_GE(std::stoi(info.substr(at + 6)), 2);
    view->DestroyWindow();
}

TEST_F(ViewPrinting, WithoutAPrinterNothingIsPrinted) {
    auto* view = Place(new PageView);
    platform::ui::SetDefaultPrinterOutput(L"");
    // With no output set, a default printer may still be found. The job is started only when there
    // is none, so the test does not print on a real one.
    if (platform::ui::CreateDefaultPrinterDC(0) == nullptr) {
        view->OnFilePrint();
        EXPECT_TRUE(view->drawRects.empty());
    }
    view->DestroyWindow();
}

TEST_F(ViewPrinting, ListViewsAreListControls) {
    auto* view = Place(new CListView);
    view->ModifyStyle(0, LVS_REPORT);
    CListCtrl& list = view->GetListCtrl();
    EXPECT_EQ(0, list.InsertColumn(0, L"Name", LVCFMT_LEFT, 120));
    EXPECT_EQ(0, list.InsertItem(0, L"Speed"));
    EXPECT_EQ(CString(L"Speed"), list.GetItemText(0, 0));
    // The view and its list control share one window, so styles set on the view apply to the list.
    EXPECT_EQ(view->GetSafeHwnd(), list.GetSafeHwnd());
    view->DestroyWindow();
}

TEST(RtfReader, ReadsTheSubsetOfReportBuilders) {
    const CString rtf =
        L"{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times New Roman;}{\\f1\\fswiss Tahoma;}}\\deff0"
        L"{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}\n"
        L"{\\f1\\b\\fs30 Head}\\par\nplain\\tab {\\i it}\\line {\\cf2\\highlight1 red} M\\'fcller \\u937?x \\\\\\{\\}}";
    // The string mixes nested groups, tables that must not show up as text, escaped characters and
    // formatting that ends with its group.
    const std::vector<RichTextRun> runs = platform::ui::ReadRtf(rtf);
    CString all;
    for (const RichTextRun& r : runs)
        all += r.text;
    EXPECT_EQ(CString(L"Head\nplain\tit\u2028red M\u00fcller \u03a9x \\{}"), all);
    ASSERT_GE(runs.size(), 4u);
    EXPECT_EQ(CString(L"Head"), runs[0].text);
    EXPECT_TRUE(runs[0].bold);
    // \fs counts half points, so 30 means 15 points.
    EXPECT_EQ(30, runs[0].halfPoints);
    EXPECT_EQ(CString(L"Tahoma"), runs[0].face);
    for (const RichTextRun& r : runs) {
        if (r.text == L"it") {
            EXPECT_TRUE(r.italic);
        }
        if (r.text == L"red") {
            // The colour table opens with an empty entry 0, so \cf2 is the second written colour,
            // red, and \highlight1 is the first, black.
            EXPECT_EQ(RGB(255, 0, 0), r.colour);
            EXPECT_EQ(RGB(0, 0, 0), r.highlight);
        }
    }
}

TEST_F(ViewPrinting, RichEditShowsRtfAndPlainText) {
    auto* view = Place(new CRichEditView);
    CRichEditCtrl& edit = view->GetRichEditCtrl();
    edit.SetWindowText(L"{\\rtf1 {\\b fett} normal\\par zwei}");
    // The control separates paragraphs with \r, where ReadRtf gives \n for the same \par.
    EXPECT_EQ(CString(L"fett normal\rzwei"), edit.GetPlainText());
    const std::vector<RichTextRun> runs = edit.GetRuns();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(CString(L"fett"), runs[0].text);
    EXPECT_TRUE(runs[0].bold);
    // RTF is recognised at the start of the text. Here the marker comes later, so the text is kept
    // letter by letter.
    edit.SetWindowText(L"no {\\rtf here");
    EXPECT_EQ(CString(L"no {\\rtf here"), edit.GetPlainText());
    view->DestroyWindow();
}

TEST_F(ViewPrinting, IconButtonsKeepImageAndTooltip) {
    CMFCButton button;
    ASSERT_TRUE(button.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 40, 20), &host, 5));
    button.SetTooltip(L"Home View");
    EXPECT_EQ(CString(L"Home View"), button.GetTooltip());
    HICON icon = ::LoadIcon(nullptr, IDI_INFORMATION);
    // FALSE keeps the button from destroying the icon, which is a shared system icon and does not
    // belong to it.
    button.SetImage(icon, FALSE);
    EXPECT_EQ(icon, button.GetImageIcon());
    // The icon shows on the button.
    platform::testing::TempFolder folder;
    const std::string png = (folder / "button.png").string();
    ASSERT_TRUE(platform::ui::RenderToPng(button, platform::FromNativePath(png)));
    const QImage shown(QString::fromStdString(png));
    // A null image has no pixels, so the loops below would not run and the failure would look like
    // a missing icon.
    ASSERT_FALSE(shown.isNull());
    bool coloured = false;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QColor c = shown.pixelColor(x, y);
            // Grey pixels have equal channels and give differences of 0, as the plain button face
            // does. A pixel such as (0, 120, 215) differs by 215 and counts as coloured.
            coloured = coloured || std::abs(c.red() - c.blue()) > 40 || std::abs(c.green() - c.blue()) > 40;
        }
    EXPECT_TRUE(coloured);
    button.DestroyWindow();
}

TEST(ImageFiles, BitmapsComeFromFilesInTheirStoredSize) {
    platform::ui::StartForTests();
    platform::testing::TempFolder folder;
    const std::string path = (folder / "picture.bmp").string();
    // Two unequal, odd sides make a swapped, rounded or scaled size show up.
    QImage image(17, 9, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP"));
    HBITMAP bitmap = LoadBitmapFromFile(platform::FromNativePath(path));
    ASSERT_NE(nullptr, bitmap);
    BITMAP info{};
    ASSERT_TRUE(::GetObject(bitmap, sizeof info, &info));
    EXPECT_EQ(17, info.bmWidth);
    EXPECT_EQ(9, info.bmHeight);
    ::DeleteObject(bitmap);
    EXPECT_EQ(nullptr, LoadBitmapFromFile(L"/no/such/file.bmp"));
    // The error code is read straight after the call, before another call can change it. It tells
    // a missing file from one that exists but holds no picture.
    EXPECT_EQ(DWORD(ERROR_FILE_NOT_FOUND), ::GetLastError());
    const std::string text = (folder / "not-a-picture.bmp").string();
    // Creates an empty file, so the path exists and the failure must come from its content.
    fclose(fopen(text.c_str(), "w"));
    EXPECT_EQ(nullptr, LoadBitmapFromFile(platform::FromNativePath(text)));
    EXPECT_EQ(DWORD(ERROR_INVALID_DATA), ::GetLastError());
}

TEST(GuiThread, WorkersRunCodeOnTheGuiThread) {
    platform::ui::StartForTests();
    EXPECT_TRUE(platform::ui::IsGuiThread());
    // The flags are written on one thread and read on another while the GUI thread is still
    // waiting, so they have to be atomic.
    std::atomic<bool> ranOnGui{false}, posted{false}, done{false};
    std::thread worker([&] {
        EXPECT_FALSE(platform::ui::IsGuiThread());
        platform::ui::RunOnGuiThread([&] { ranOnGui = platform::ui::IsGuiThread(); });
        platform::ui::PostToGuiThread([&] { posted = platform::ui::IsGuiThread(); });
        done = true;
    });
    // The GUI thread must keep handling events here, since the worker's code runs on it; joining
    // first could leave both threads waiting. ranOnGui is not part of the condition: done is set
    // after RunOnGuiThread has returned, and the test expects its code to have run by then.
    platform::testing::PumpUntil([&] { return done && posted; });
    worker.join();
    EXPECT_TRUE(ranOnGui);
    EXPECT_TRUE(posted);
    // A plain bool is enough, as the call is made from the GUI thread itself.
    bool direct = false;
    platform::ui::PostToGuiThread([&] { direct = true; });
    EXPECT_TRUE(direct);  // on the GUI thread at once
    platform::ui::HandlePendingEvents();
}

}  // namespace view_printing_tests
