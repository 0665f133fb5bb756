// Several layout pages printed as one PDF job through the assistant: the open ones or all (the
// closed one opened and left open), in the orientation of the first, one printer page per
// layout page, each showing its frame where its page has it.

#include "graphic-modules/GFrame.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"
#include "graphic-modules/ui/PrintMultipage.h"

#include "Bellcove/ResourceSea.h"
#include "FacettaTestSupport.h"
#include "SeaTestSupport.h"

#include "platform/testing/Processes.h"
#include "platform/ui/Frame.h"
#include "platform/ui/UiTesting.h"
#include "platform/ui/ViewPrinting.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Writes small layout files, builds a page from each and lets the assistant print them to a PDF,
// which outside tools then measure. AddPage comes first and leaves its sea and page with the
// fixture; the tests hand the pages to the assistant, point the default printer at a PDF file and
// start the job. PageSizes counts and measures the printed sheets, and the Python script finds the
// red frame on them. The printer's output and orientation are settings outside the fixture, so
// TearDown sets them back.
class PrintMultipage : public ::testing::Test {
protected:
    void SetUp() override {
        facettatest::StartWindowsAndSeas();
        ASSERT_NE(OrbelleUiDLL.hModule, nullptr);
        main = new CMDIFrameWnd;
        ASSERT_TRUE(main->Create(nullptr, L"Main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700)));
        AfxSetMainWnd(main);
        // Kept apart from the pointer so that TearDown can ask whether the window still exists
        // without touching the frame object.
        mainHwnd = main->m_hWnd;
    }
    void TearDown() override {
        platform::ui::SetDefaultPrinterOutput(CString());
        platform::ui::SetDefaultPrinterOrientation(DMORIENT_PORTRAIT);
        for (auto& page : pages)
            page->PreDestroy();
        pages.clear();
        AfxSetMainWnd(nullptr);
        if (::IsWindow(mainHwnd))
            ::DestroyWindow(mainHwnd);
        platform::ui::PumpPending();
    }

    // A page of the size with a red frame F of 2 x 2 cm at (x, 1).
    CLayoutViewContainer* AddPage(char const* name, float width, float height, int x) {
        // Held by pointer: the page is given the sea's address, which must stay the same when a
        // later AddPage makes the vector grow.
        seas.emplace_back(std::make_unique<CResourceSea>());
        CString const path = CString((folder.Path() / (std::string(name) + ".sea")).c_str());
        seatest::WriteBytes(
            path, seatest::SeaText({"PageFormat: " + std::to_string(width) + " " + std::to_string(height) + " 0 0 100",
                                    "Page.Modules: {", "\tCGFrame F F 12", "}",
                                    "F_CGRectangle: " + std::to_string(x) + " 1 2 2 0", "F_CGRectangle_RGB: 255 0 0",
                                    "LayoutName: " + std::string(name)}));
        EXPECT_TRUE(seas.back()->Create(path));
        pages.emplace_back(std::make_unique<CLayoutViewContainer>());
        CLayoutViewContainer* page = pages.back().get();
        page->TheSea(seas.back().get());
        page->TheProjectSea(seas.back().get());
        page->Create(CString(name), nullptr);
        auto* frame = dynamic_cast<CGFrame*>(page->GraphSubModules().at(0));
        frame->SetTransparent(0);
        return page;
    }

    seatest::ScopedSeas scoped;
    seatest::TempFolder folder;
    // Members are destroyed from the last to the first, so the seas outlive the pages that were
    // given their addresses.
    std::vector<std::unique_ptr<CResourceSea>> seas;
    std::vector<std::unique_ptr<CLayoutViewContainer>> pages;
    CMDIFrameWnd* main = nullptr;
    HWND mainHwnd = nullptr;
};

// Asks pdfinfo for pages 1 to 9 and keeps the text after the colon of each page's size line, so
// the length of the result is the number of pages. A job of more than nine pages would still count
// as nine.
std::vector<std::string> PageSizes(fs::path const& pdf) {
    std::vector<std::string> sizes;
    for (std::string const& line : platform::testing::CommandOutputLines("pdfinfo -f 1 -l 9 '" + pdf.string() +
                                                                         "' | grep '^Page  *[0-9][0-9]* size:'"))
        sizes.push_back(line.substr(line.find(':') + 1));
    return sizes;
}

// The left edge of the red pixels of each page picture, as a fraction of the width.
char const kRedLeft[] = R"(
import glob, os, sys
sys.path.insert(0, os.path.join(os.environ['SONVARA_TESTDATA'], '..', '..', 'platform', 'ui', 'tests'))
import png_pixels
for name in sorted(glob.glob(sys.argv[1] + '*.png')):
    width, height, channels, rows = png_pixels.read_png(name)
    xs = [x for y in range(height) for x in range(width)
          if rows[y][x * channels] > 200 and rows[y][x * channels + 1] < 80 and rows[y][x * channels + 2] < 80]
    print('%.3f' % (min(xs) / width) if xs else 'none')
)";

TEST_F(PrintMultipage, TheOpenPagesPrintInOrderAndAllPagesOpenTheClosedOne) {
    CLayoutViewContainer* first = AddPage("A", 29.7F, 21.0F, 1);
    CLayoutViewContainer* second = AddPage("B", 21.0F, 29.7F, 5);
    CLayoutViewContainer* third = AddPage("C", 21.0F, 29.7F, 9);
    first->ShowView();
    third->ShowView();
    ASSERT_NE(first->View(), nullptr);
    ASSERT_EQ(second->View(), nullptr);
    CPrintMultipageAssistent assistant;
    // Open views alone do not count: before a page is handed over there is nothing to print.
    EXPECT_EQ(assistant.AlleOffenenDrucken(true), 0);
    for (CLayoutViewContainer* page : {first, second, third})
        assistant.LayoutHinzunehmen(page);

    fs::path const open = folder.Path() / "open.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(open.c_str()));
    // Of the three, B has no view, so A and C print and B stays closed.
    EXPECT_EQ(assistant.AlleOffenenDrucken(true), 2);
    EXPECT_FALSE(assistant.WindowOpen());
    EXPECT_EQ(second->View(), nullptr);
    // The first page is landscape: the whole job is.
    std::vector<std::string> sizes = PageSizes(open);
    // 29.7 cm is 29.7 / 2.54 * 72 = 842 points and 21 cm is 595. C is portrait itself, yet its
    // sheet is landscape like A's.
    ASSERT_EQ(sizes.size(), 2U);
    for (std::string const& size : sizes)
        EXPECT_NE(size.find("842 x 595"), std::string::npos) << size;
    std::string const stem = (folder.Path() / "open").string();
    // At 20 dots per inch a sheet is about 234 pixels wide, so one pixel is roughly 0.004 of the
    // width, well inside the tolerance below. The pictures take the stem as prefix, which is what
    // the script searches for.
    platform::testing::CommandOutput("pdftoppm -r 20 -png '" + open.string() + "' '" + stem + "'");
    std::string output;
    ASSERT_EQ(platform::testing::RunPythonScript(kRedLeft, {stem}, output), 0) << output;
    // Frames at 1 and 9 cm of pages 29.7 cm wide, beyond the printable area's margin.
    std::vector<std::string> lines;
    for (size_t at = 0, end; (end = output.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(output.substr(at, end - at));
    ASSERT_EQ(lines.size(), 2U) << output;
    // 1 / 29.7 + 0.011 is 0.045 and 9 / 29.7 + 0.011 is 0.314. B's frame at 5 cm would stand near
    // 0.18, so the two values also show that A came first and that C, not B, followed.
    EXPECT_NEAR(std::stod(lines[0]), 1 / 29.7 + 0.011, 0.012) << output;
    EXPECT_NEAR(std::stod(lines[1]), 9 / 29.7 + 0.011, 0.012) << output;

    fs::path const all = folder.Path() / "all.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(all.c_str()));
    EXPECT_EQ(assistant.AllesDrucken(true), 3);
    EXPECT_EQ(PageSizes(all).size(), 3U);
    EXPECT_NE(second->View(), nullptr);

    // A page added twice prints twice; a new start forgets them.
    assistant.LayoutHinzunehmen(second);
    fs::path const twice = folder.Path() / "twice.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(twice.c_str()));
    // The list is now A, B, C, B, and each entry makes a sheet.
    EXPECT_EQ(assistant.AllesDrucken(true), 4);
    EXPECT_EQ(PageSizes(twice).size(), 4U);
    assistant.Neubeginn();
    EXPECT_EQ(assistant.AllesDrucken(true), 0);
}

TEST_F(PrintMultipage, APortraitFirstPageMakesThePortraitJob) {
    CLayoutViewContainer* first = AddPage("A", 21.0F, 29.7F, 1);
    CLayoutViewContainer* second = AddPage("B", 29.7F, 21.0F, 5);
    CPrintMultipageAssistent assistant;
    assistant.LayoutHinzunehmen(first);
    assistant.LayoutHinzunehmen(second);
    fs::path const pdf = folder.Path() / "p.pdf";
    platform::ui::SetDefaultPrinterOutput(CString(pdf.c_str()));
    // Neither page was shown beforehand; both are printed all the same.
    EXPECT_EQ(assistant.AllesDrucken(true), 2);
    std::vector<std::string> const sizes = PageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2U);
    // B is landscape, but its sheet follows A: 21 cm by 29.7 cm is 595 x 842 points.
    for (std::string const& size : sizes)
        EXPECT_NE(size.find("595 x 842"), std::string::npos) << size;
}

}  // namespace
