// The text box with the window library: drawn offscreen in its font (the lines that fit and no
// further), its display lines counted from the real font, its text copied to the platform's
// clipboard and read back.

#include "graphic-modules/GTextBox.h"
#include "graphic-modules/LayoutViewContainer.h"
#include "graphic-modules/ui/OrbelleUiLibrary.h"

#include "PageRendering.h"

#include "Bellcove/ResourceSea.h"
#include "SeaTestSupport.h"
#include "dialog-toolkit/ui/Clipboard.h"

#include "platform/testing/Processes.h"
#include "platform/ui/UiTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class TextBoxWindow : public ::testing::Test {
protected:
    void SetUp() override {
        page = orbelleuitest::TenCentimetrePage(sea, folder.Path());
        box = dynamic_cast<CGTextBox*>(page->CreateSubModule(L"CGTextBox", L"T", L"T", 12));
        ASSERT_NE(box, nullptr);
        box->SetPos(1, 1);
        box->SetSize(8, 4);
        box->SetTransparent(1);
        CString text;
        for (int i = 1; i <= 10; ++i)
            text += CString(std::to_wstring(i).c_str()) + (i < 10 ? L" Zeile\\n" : L" Zeile");
        box->SetTextStr(text);
    }
    void TearDown() override { page->PreDestroy(); }

    seatest::ScopedSeas seas;
    seatest::TempFolder folder;
    CResourceSea sea;
    std::unique_ptr<CLayoutViewContainer> page;
    CGTextBox* box = nullptr;
};

// Rows 100..500 hold the box; the script prints the lowest row with a dark pixel.
char const kLowestDarkRow[] = R"(
import os, sys
sys.path.insert(0, os.path.join(os.environ['SONVARA_TESTDATA'], '..', '..', 'platform', 'ui', 'tests'))
import png_pixels
width, height, channels, rows = png_pixels.read_png(sys.argv[1])
lowest = -1
for y in range(height):
    row = rows[y]
    if any(sum(row[x * channels:x * channels + 3]) < 200 for x in range(width)):
        lowest = y
print(lowest)
)";

TEST_F(TextBoxWindow, DrawsTheLinesThatFitAndCountsThemFromTheFont) {
    std::string const png = orbelleuitest::RenderPage(*page, 1000, 1000, folder.Path(), "text-box.png");
    unsigned int const lines = box->DisplayLineCount();
    EXPECT_GE(lines, 5U);
    EXPECT_LE(lines, 9U);
    EXPECT_EQ(box->PrintCountPages(), (10 + lines - 1) / lines);
    std::string output;
    ASSERT_EQ(platform::testing::RunPythonScript(kLowestDarkRow, {png}, output), 0) << output;
    int const lowest = std::stoi(output);
    EXPECT_GT(lowest, 100 + 400 / 2) << "several lines are drawn";
    EXPECT_LE(lowest, 500) << "nothing is drawn below the box";
    // Printing page 2 shows the lines after the first page.
    box->PrintGotoPage(2);
    EXPECT_EQ(box->GetTextStr().Left(CString(std::to_wstring(lines + 1).c_str()).GetLength() + 1),
              CString(std::to_wstring(lines + 1).c_str()) + L" ");
}

TEST_F(TextBoxWindow, CopiesItsTextToTheClipboard) {
    box->OnSpecial(CPoint());
    CString read;
    ASSERT_TRUE(Clipboard::StringFromClipboard(read));
    EXPECT_EQ(read, box->Text());
    EXPECT_EQ(read.Left(9), CString(L"1 Zeile\r\n"));
}

}  // namespace
